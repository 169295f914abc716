#include <gtest/gtest.h>

#include "ui/builder/layout_builder.h"
#include "ui/controls/lists/drop_combo.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

TEST(ListTags, GiveAComboTheItemsThatHaveAText) {
  rig::Stage stage;
  DSLayoutBuilder().BuildFromNarrowText(
      "<dstable><dropitem text='stray'/><dssubitem><DSDropCombo name='combo'>"
      "<dropitem text='a'/><dropitem text=''/><dropitem/><DropItem text='x' TEXT='b'/>"
      "</DSDropCombo></dssubitem></dstable>",
      &stage.GetHost(), &stage.Root());

  const auto* const combo =
      InterfaceOf<DSDropCombo>(stage.GetHost().FindControlByName(L"combo"), kDropComboInterface);
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->GetItems(), (std::vector<std::wstring>{L"a", L"b"}));
  EXPECT_STREQ(combo->GetParent()->GetClassName(), L"dssubitem");
  EXPECT_STREQ(combo->GetParent()->GetParent()->GetClassName(), L"dstable");
}

}  // namespace
}  // namespace ostrel::ui
