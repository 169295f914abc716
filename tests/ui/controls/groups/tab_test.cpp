/*
 * Checks the placing, looks and selection of a tab strip. A strip hands its size, spacing,
 * colours, fonts and mask to the tabs it creates, and turns their check changes into one current
 * selection that it reports itself. Most tests start from a painted strip of three tabs and then
 * click or select by index. The last one lets a listener remove the strip during each kind of
 * notification.
 */
#include "ui/controls/buttons/button_stage.h"
#include "ui/controls/buttons/tab_button.h"
#include "ui/controls/groups/tab.h"
#include "ui/probe.h"

namespace ostrel::ui {
namespace {

using namespace rig;

class Tab : public ButtonStage {
 protected:
  // Tabs are 80 wide with gaps of 5, so they start at 0, 85 and 170; the click points in the tests
  // rely on this. Painting lays them out before the first click.
  DSTab& AddStrip() {
    auto& strip = stage.Add<DSTab>(L"name=strip;pos=0 0 300 30;tabsize=80,24");
    for (const wchar_t* name : {L"t0", L"t1", L"t2"}) {
      strip.AddTab(L"", L"", name);
    }
    stage.Paint();
    return strip;
  }

  std::string TakeChanges() { return stage.TakeHeard({"checkchange", "selectchange"}); }
};

TEST_F(Tab, PlacesItsTabsAtTheTabSizeOrAtTheirOwn) {
  DSTab& fixed = AddStrip();
  EXPECT_EQ(ToText(fixed.GetItemAt(2)->GetPos()), "170 0 250 24");
  EXPECT_EQ(ToText(fixed.EstimateSize({})), "250 x 0");

  // Under this spelling of the attribute the children keep their own sizes. The third starts at 10
  // + 3 + 40 + 5 + 50 + 5 = 113, and the estimate is 150 for the children, 10 for the gaps and 6
  // for the padding.
  auto& free = stage.Add<DSTab>(L"padding=3 2;TabSize=9 9");
  EXPECT_EQ(free.EstimateSize({}).cx, 6);
  for (const wchar_t* size : {L"estimate=40 10", L"estimate=50 10", L"estimate=60 20"}) {
    Stage::AddTo<Probe>(free, size);
  }
  free.SetPos({10, 50, 300, 80});
  EXPECT_EQ(ToText(free.GetItemAt(2)->GetPos()), "113 52 173 72");
  EXPECT_EQ(free.EstimateSize({}).cx, 166);
}

TEST_F(Tab, GivesNewTabsItsLooksAndAMask) {
  // Only the third frame is black, so a selected tab can be told from an idle one, and white marks
  // the tab that fell back on this default mask.
  stage.AddImage(L"CONTROL_TABMASK", StripPicture(26, 26, {kWhite, kWhite, kBlack, kWhite}));
  auto& strip = stage.Add<DSTab>(L"pos=0 0 300 30;tabsize=80 30");
  strip.SetTabItemSpace(10);
  strip.SetTabTextColors(RGB(255, 0, 255), 0, RGB(0, 255, 255));
  strip.SetTabFonts(kThickFont, 575);
  EXPECT_EQ(strip.AddTab(L"H", L"tip", L"plain"), 0);
  EXPECT_EQ(strip.AddTabByMaskName(L"", nullptr, L"named", L"strip"), 1);
  EXPECT_EQ(strip.AddTab(L"", nullptr, L"given", strip.LoadSkinImage(L"strip")), 2);
  EXPECT_EQ(BoundsOf(kWhite), "0 0 80 30");
  // Both tabs with a mask of their own are red, so these bounds span them together: 90 to 170 and
  // 180 to 260.
  EXPECT_EQ(BoundsOf(kRed), "90 0 260 30");
  EXPECT_EQ(strip.FindItemByName(L"plain")->GetToolTip(), L"tip");

  const auto centred = [&](int font) {
    return TextBounds(L"H", {(80 - TextSize(L"H", font).cx) / 2, 0, 80, 30}, kLeftLine, font);
  };
  EXPECT_EQ(BoundsOf(kMagenta), centred(kThickFont));
  strip.SelectTab(0);
  // Selecting switches both the colour and the font, so the text has to be centred by the width it
  // has in the second font.
  EXPECT_EQ(BoundsOf(kCyan), centred(575));
}

TEST_F(Tab, SelectsTheTabThatWasCheckedLast) {
  DSTab& strip = AddStrip();
  stage.Click({40, 10});
  EXPECT_EQ(TakeChanges(), "strip:selectchange(-1,0) t0:checkchange(1,0)");
  stage.Click({200, 10});
  EXPECT_EQ(TakeChanges(), "t0:checkchange strip:selectchange(0,2) t2:checkchange(1,0)");
  stage.Click({200, 10});
  // A further click unchecks the tab but leaves the selection alone, so no selectchange is heard
  // and GetCurSel still returns 2.
  EXPECT_EQ(TakeChanges(), "t2:checkchange");

  // Indices outside 0 to 2 are ignored without a message.
  strip.SelectTab(3);
  strip.SelectTab(-1);
  EXPECT_EQ(strip.GetCurSel(), 2);
  strip.SelectTab(1);
  // Selecting by index reports the same change twice, whereas a click reports it once.
  EXPECT_EQ(stage.TakeHeard({"selectchange"}), "strip:selectchange(2,1) strip:selectchange(2,1)");
  EXPECT_EQ(strip.GetCurSel(), 1);
  EXPECT_TRUE(strip.GetItemAt(1)->HasState(kStateChecked));
}

TEST_F(Tab, MayBeDestroyedByAListener) {
  for (const wchar_t* name : {L"checkchange", L"selectchange"}) {
    for (const bool by_click : {true, false}) {
      // The listener of the round before would otherwise remove the new strip while it is being
      // set up.
      stage.on_notify = nullptr;
      DSTab& strip = AddStrip();
      strip.SelectTab(0);
      stage.on_notify = [&](NotifyMessage& message) {
        if (message.Is(name)) stage.Root().RemoveAll();
      };
      by_click ? stage.Click({200, 10}) : strip.SelectTab(2);
      EXPECT_EQ(stage.Root().GetCount(), 0);
      // Once the strip is gone, the rest of the click must not report anything more.
      EXPECT_EQ(stage.TakeHeard({"click"}), "");
    }
  }
}

}  // namespace
}  // namespace ostrel::ui
