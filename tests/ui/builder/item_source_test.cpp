#include <gtest/gtest.h>

#include "ui/builder/item_attr_data_source.h"
#include "ui/builder/item_data_source.h"
#include "ui/builder/text_table.h"
#include "ui/controls/containers/linear_layout.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

class ItemSource : public testing::Test {
 protected:
  std::wstring WriteFile(const wchar_t* name, std::string_view xml) {
    WriteBytes(folder_.Path(name), xml);
    return folder_.Path(name);
  }

  void UseTemplate(DSItemSource& source) {
    source.SetTemplateFile(
        WriteFile(L"row.xml",
                  "<dslinearlayout name='row' layout_width='fill_parent' layout_height='20'>"
                  "<dsline name='title' text='-' layout_width='30' layout_height='5'/>"
                  "<dscontainerui><dsline name='deep' text='-'/></dscontainerui></dslinearlayout>")
            .c_str());
  }

  /// As in "item_0:title item_1:title", with the text of each item's control of that name.
  std::string Texts(const wchar_t* name) const {
    std::wstring texts;
    for (int index = 0; index < list_.GetCount(); ++index) {
      DSControl* const item = list_.GetItemAt(index);
      texts += (index > 0 ? L" " : L"") + item->GetName() + L":";
      if (const DSControl* const control = item->FindControlByName(name)) {
        texts += control->GetText();
      }
    }
    return Narrow(texts);
  }

  TempFolder folder_;
  Stage stage_;
  DSLinearLayout& list_ = stage_.Add<DSLinearLayout>(L"pos=0 0 100 100");
};

TEST_F(ItemSource, TextsGoToTheDirectChildrenOfEachCopy) {
  DSItemDataSource source;
  source.Items() = {{{L"title", L"one"}, {L"deep", L"x"}, {L"absent", L"x"}}, {{L"title", L""}}};
  source.Bind(&list_, L"item", false);
  EXPECT_EQ(list_.GetCount(), 0) << "there is no template yet";

  UseTemplate(source);
  source.Bind(&list_, L"a", false);
  source.Bind(&list_, nullptr, true);
  source.Bind(&list_, L"%s", false);
  EXPECT_EQ(Texts(L"title"), "a_0:one a_1: %s_0:one %s_1:");
  source.Bind(&list_, L"b", true);
  EXPECT_EQ(Texts(L"deep"), "b_0:- b_1:-");

  stage_.Root().RemoveAll();
  EXPECT_EQ(source.CreateItem(0), nullptr);
}

TEST_F(ItemSource, ATextTableLoadsItsRowsAndStylesAnyControl) {
  DSTextTable table;
  UseTemplate(table);
  const std::wstring data = WriteFile(
      L"data.xml",
      "<data><item><e name='deep' text='one'/><e text='nameless'/></item>"
      "<item><e name='title' style='color_normal=#00FF00;layout_width=50'/></item></data>");
  ASSERT_TRUE(table.LoadDataXml(data.c_str()));
  EXPECT_FALSE(table.LoadDataXml(folder_.Path(L"row.xml").c_str()));
  EXPECT_FALSE(table.LoadDataXml(folder_.Path(L"missing.xml").c_str()));
  EXPECT_EQ(table.Items()[0].size(), 1U);

  table.Bind(&list_, L"item", true);
  table.Apply(&list_, 2);
  EXPECT_EQ(Texts(L"deep"), "item_0:one item_1:-");
  EXPECT_EQ(Texts(L"title"), "item_0:- item_1:-");
  EXPECT_EQ(ToText(stage_.Paint().BoundsOf(kGreen)), "0 20 50 25");
}

TEST_F(ItemSource, AttributesReachTheItemByItsTemplateNameAndStayWhole) {
  DSItemAttrDataSource source;
  source.SetTemplateResource(L"xml", MAKEINTRESOURCEW(7));
  source.Items() = {{{L"row", {{L"tip", L"mine"}}}, {L"title", {{L"text", L"a;visible=false"}}}}};
  source.Bind(&list_, L"item", true);
  EXPECT_EQ(Texts(L"title"), "item_0:a;visible=false");
  EXPECT_EQ(list_.GetItemAt(0)->GetToolTip(), L"mine");

  UseTemplate(source);
  source.Bind(&list_, L"file", true);
  EXPECT_EQ(Texts(L"deep"), "file_0:-");
}

}  // namespace
}  // namespace ostrel::ui
