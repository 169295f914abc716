#include <gtest/gtest.h>

#include "ui/builder/layout_builder.h"
#include "ui/builder/xml_document.h"
#include "ui/probe.h"
#include "ui/stage.h"
#include "win/module.h"

namespace ostrel::ui {
namespace {

using namespace rig;

/// The names of a control and those below it, as in "root(a(b) c)".
std::string Outline(DSControl* control) {
  if (!control) return "null";
  std::string below;
  const DSChildList* const children = ChildListOf(control);
  for (int index = 0; children && index < children->GetCount(); ++index) {
    below += (index > 0 ? " " : "") + Outline(children->GetItemAt(index));
  }
  return Narrow(control->GetName()) + (below.empty() ? "" : "(" + below + ")");
}

class LayoutBuilder : public testing::Test {
 protected:
  DSControl* Build(const std::string& xml) {
    stage_.Root().RemoveAll();
    return builder_.BuildFromNarrowText(xml.c_str(), &stage_.GetHost(), &stage_.Root());
  }

  Stage stage_;
  DSLayoutBuilder builder_;
};

TEST_F(LayoutBuilder, BuildsWhatItCanOfADocument) {
  const struct {
    const char *xml, *result, *tree;
  } cases[] = {
      {"<dsline name='a'/><DSLINE name='b'/>", "b", "root(a b)"},
      {"<dsline name='a'/><unknown/>", "null", "root(a)"},
      {"\xEF\xBB\xBF<?xml version='1.0'?><!-- c --><dsline name='a' bg='missing'/>", "a",
       "root(a)"},
      {"<dslinearlayout name='a'><what><dsline name='b'/></what>text<tabitem name='t'/>"
       "<dropitem text='d'/><dsprogress name='c'><dsline name='d'/></dsprogress></dslinearlayout>",
       "a(c)", "root(a(c))"},
      {"<dscontainerui name='a'><dsline name='b'/></wrong><dsline name='c'/>", "a(b)",
       "root(a(b))"},
      {"", "null", "root"},
      {"no markup", "null", "root"},
      {"<>", "null", "root"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.xml);
    EXPECT_EQ(Outline(Build(test.xml)), test.result);
    EXPECT_EQ(Outline(&stage_.Root()), test.tree);
  }
}

TEST_F(LayoutBuilder, ReplacesTheRootForARootElementOrWithoutAParent) {
  DSControlHost& host = stage_.GetHost();
  DSControl* built = Build("<ROOT name='ignored'><dsline name='a'/></ROOT><dsline name='b'/>");
  EXPECT_EQ(built, host.GetRoot());
  EXPECT_EQ(Outline(built), "(a)");

  built = builder_.BuildFromText(L"<dsline name='知道了' defaultcontrol='true'/>", &host, nullptr);
  EXPECT_EQ(built, host.GetRoot());
  EXPECT_EQ(host.GetDefaultControlName(), L"知道了");

  EXPECT_EQ(builder_.BuildFromText(L"<dsline/>", &host, built), nullptr) << "it takes no children";
  EXPECT_EQ(builder_.BuildFromText(L"<dsline/>", nullptr, nullptr), nullptr);
  EXPECT_EQ(builder_.BuildFromText(nullptr, &host, nullptr), nullptr);
}

TEST_F(LayoutBuilder, AppliesAttributesInOrderToAnAttachedControlAndSkipsEmptyOnes) {
  stage_.AddImage(L"step", SolidPicture(9, 5, kRed));
  const DSControl* const step =
      Build("<dsstepbutton logbmp='step' estimatepos='10 20' visible=''/>");
  EXPECT_EQ(ToText(step->GetPos()), "10 20 19 25");
  EXPECT_EQ(stage_.Paint().Count(kRed), 9 * 5);
}

TEST_F(LayoutBuilder, LetsADerivedBuilderTakeOverTagsAtAnyDepth) {
  struct ProbeBuilder : DSLayoutBuilder {
    std::unique_ptr<DSControl> CreateCustomControl(const std::wstring& tag) override {
      return tag == L"dsline" ? std::make_unique<Probe>() : nullptr;
    }
  };
  ProbeBuilder().BuildFromText(L"<root><dscontainerui><dsline name='a'/></dscontainerui></root>",
                               &stage_.GetHost(), nullptr);
  EXPECT_STREQ(stage_.GetHost().FindControlByName(L"a")->GetClassName(), L"probe");
}

TEST_F(LayoutBuilder, ReadsFilesAndResources) {
  DSControlHost* const host = &stage_.GetHost();
  const TempFolder folder;
  const std::wstring path = folder.Path(L"布局.xml");
  EXPECT_EQ(builder_.BuildFromFile(path.c_str(), host, &stage_.Root()), nullptr);
  WriteBytes(path, "<dscontainerui name='cut'><dsline/>");
  EXPECT_EQ(builder_.BuildFromFile(path.c_str(), host, &stage_.Root()), nullptr);
  WriteBytes(path, "<dsline name='file' text='一\r\n二'/>");
  const DSControl* const line = builder_.BuildFromFile(path.c_str(), host, &stage_.Root());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetText(), L"一\n二");

  for (const auto& [id, result] : {std::pair{7, "row(title)"}, {8, "null"}, {9, "null"}}) {
    EXPECT_EQ(Outline(builder_.BuildFromResource(win::ThisModule(), L"xml", MAKEINTRESOURCEW(id),
                                                 host, &stage_.Root())),
              result);
  }
  EXPECT_EQ(Outline(&stage_.Root()), "root(file row(title))");
}

TEST_F(LayoutBuilder, SurvivesADocumentThatIsCutAnywhere) {
  const std::string xml =
      "<?xml version='1.0' encoding=\"UTF-8\"?><!DOCTYPE a><dslinearlayout name='a' pos='0 0 9 9'>"
      "<!-- c --><![CDATA[x]]>\xF0\x9F\x98\x80<dsline text='知&#x41;&amp;' name=b "
      "/></dslinearlayout>";
  for (size_t length = 0; length < xml.size(); ++length) {
    Build(xml.substr(0, length));
    stage_.Paint();
  }
  EXPECT_EQ(Outline(Build(xml)), "a(b)");
}

TEST_F(LayoutBuilder, RefusesNestingThatWouldExhaustTheStack) {
  const auto nested = [](int depth) {
    std::string xml;
    for (int level = 0; level < depth; ++level) {
      xml += "<dsline/><dsline></dsline><!-- </a> --><dslinearlayout text='/>'>";
    }
    return xml;
  };
  EXPECT_NE(Build(nested(kMaxXmlDepth)), nullptr);
  EXPECT_EQ(Build(nested(100'000)), nullptr);
}

TEST(LayoutBuilderWithoutAWindow, StopsBelowAControlThatAListenerRemoved) {
  struct Remover : DSNotifyListener {
    void Notify(NotifyMessage& message) override {
      DSControl* const sender = message.sender;
      if (sender->IsNamed(L"doomed")) ChildListOf(sender->GetParent())->Remove(sender);
    }
  } remover;
  DSControlHost host;
  host.AddListener(&remover);
  DSLayoutBuilder().BuildFromText(
      L"<root><dscontainerui name='doomed'><dsline name='a'/><dsline/></dscontainerui>"
      L"<dsline name='next'/></root>",
      &host, nullptr);
  EXPECT_EQ(Outline(host.GetRoot()), "(next)");
}

}  // namespace
}  // namespace ostrel::ui
