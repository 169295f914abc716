#include "rig/leaks.h"
#include "rig/wait.h"
#include "ui/controls/buttons/button.h"
#include "ui/controls/buttons/button_stage.h"
#include "ui/probe.h"

namespace ostrel::ui {
namespace {

using namespace rig;
using Button = ButtonStage;

TEST_F(Button, ShowsAndReportsEachStepOfAClick) {
  auto& button = Add<DSButton>(L"mask=strip");
  EXPECT_EQ(BoundsOf(kRed), "10 10 110 50");
  EXPECT_TRUE(stage.Repaints([&] { stage.Move(kInside); }));
  EXPECT_EQ(PixelAt(kCorner), kGreen);
  stage.Press(kInside);
  EXPECT_EQ(PixelAt(kCorner), kBlue);
  stage.Release(kInside);
  EXPECT_EQ(PixelAt(kCorner), kGreen);
  stage.Hover(kInside);
  stage.RightClick(kInside);
  EXPECT_EQ(stage.TakeHeard({"down", "click", "btnhover", "clickrbuttondown", "btnleave"}),
            "b:down b:click b:btnhover b:clickrbuttondown");

  SetCursorPos(0, 0);
  EXPECT_TRUE(button.HasState(kStateHot));
  EXPECT_EQ(PixelAt(kCorner), kRed);
}

TEST_F(Button, ClicksOnlyWhenReleasedInsideWhileHot) {
  auto& button = Add<DSButton>();
  stage.Move(kInside);
  stage.Press(kInside);
  stage.Release(kOutside);
  EXPECT_EQ(button.GetState(), 0);
  stage.Press(kInside);
  stage.Release(kInside);
  EXPECT_EQ(stage.TakeHeard({"down", "click", "btnleave"}), "b:down b:btnleave");
}

TEST_F(Button, TakesNoClickWhileDisabled) {
  for (const wchar_t* disabled : {L"state=4", L"enable=false"}) {
    stage.Root().RemoveAll();
    Add<DSButton>(std::wstring(L"mask=strip;text=H;color_disable=#FFFFFF;") + disabled);
    stage.Click(kInside);
    EXPECT_EQ(stage.TakeHeard({"down", "click"}), "");
    EXPECT_EQ(PixelAt(kCorner), kYellow);
    EXPECT_GT(stage.Paint().Count(kWhite), 0);
  }
}

TEST_F(Button, PassesEventsOnExceptARightPress) {
  auto& parent = stage.Add<Probe>();
  auto& button = Add<DSButton>();
  button.SetParent(&parent);
  stage.Click(kInside);
  EXPECT_EQ(parent.TakeEvents(), "move down up");

  bool handled = false;
  button.HandleEvent(WM_RBUTTONDOWN, 0, 0, handled);
  EXPECT_TRUE(handled);
  button.SetEnabled(false);
  stage.Click(kInside);
  EXPECT_EQ(parent.TakeEvents(), "");
}

TEST_F(Button, UnchecksTheTogglesOfItsGroupAnywhereInTheTree) {
  auto& first = Add<DSButton>(L"name=first;checkbtn=TRUE;group=g;state=8");
  auto& inner = stage.Add<DSContainerUI>(L"pos=0 60 200 120");
  auto& second =
      Stage::AddTo<DSButton>(inner, L"name=second;pos=10 60 110 100;checkbtn=true;group=g");
  stage.Add<DSButton>(L"name=other;checkbtn=true;group=G;state=8");
  stage.Add<DSButton>(L"name=plain;group=g;state=8");

  stage.Click(CenterOf(second));
  EXPECT_EQ(stage.TakeHeard({"checkchange", "click"}),
            "second:checkchange(1,0) first:checkchange second:click(0,1)");
  stage.Click(CenterOf(first));
  EXPECT_EQ(stage.TakeHeard({"checkchange", "click"}),
            "first:checkchange(1,0) second:checkchange first:click(0,1)");
  stage.Click(CenterOf(first));
  EXPECT_EQ(stage.TakeHeard({"checkchange", "click"}), "");
  EXPECT_EQ(first.GetState(), kStateChecked);

  first.SetChecked(true);
  EXPECT_EQ(stage.TakeHeard(), "first:checkchange(1,0) second:checkchange");
}

TEST_F(Button, EnablesItsLinkedSiblingsWhileChecked) {
  Add<DSButton>(L"checkbtn=true;group_type=enable;group_name=n");
  auto& linked = stage.Add<Probe>(L"group_name=n;enable=false");
  auto& unlinked = stage.Add<Probe>(L"group_name=N;enable=false");
  stage.Click(kInside);
  EXPECT_TRUE(linked.IsEnabled());
  EXPECT_FALSE(unlinked.IsEnabled());
  stage.Click(kInside);
  EXPECT_FALSE(linked.IsEnabled());
  stage.Click(kInside);
  EXPECT_EQ(stage.TakeHeard({"click"}), "b:click(0,1) b:click b:click(0,1)");
}

TEST_F(Button, ShowsTheHandFromTheSecondMoveWhereItsTypeHasOne) {
  const struct {
    const wchar_t* attributes;
    POINT point;
    bool hand;
  } cases[] = {
      {L"type=0", kInside, true},
      {L"type=0", kCorner, false},
      {L"type=0;align_style=36", kCorner, true},
      {L"type=7;cursorhand=true", kInside, false},
      {L"", kInside, false},
      {L"cursorhand=true;padding=5", kInside, true},
      {L"cursorhand=true;padding=5", kCorner, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(Narrow(test.attributes));
    Add<DSButton>(std::wstring(L"text=H;") + test.attributes);
    stage.Move(test.point);
    EXPECT_FALSE(ShowsHand());
    stage.Move(test.point);
    EXPECT_EQ(ShowsHand(), test.hand);
    stage.Move(kOutside);
    EXPECT_FALSE(ShowsHand());
    stage.Root().RemoveAll();
  }
}

TEST_F(Button, PlacesLogoAndText) {
  const int text = TextSize(L"HH").cx;
  const int centred = 10 + (100 - 12 - text) / 2;
  const struct {
    const wchar_t* attributes;
    int logo_left, text_left;
  } cases[] = {
      {L"", centred, centred + 12},
      {L"align_style=36;padding=4 0", 14, 26},
      {L"align_style=36;button_space=", 10, 22},
      {L"type=1;align_style=36;button_space=0", 10, 20},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(Narrow(test.attributes));
    stage.Root().RemoveAll();
    Add<DSButton>(std::wstring(L"text=HH;logbmp=logo;") + test.attributes);
    EXPECT_EQ(BoundsOf(kCyan), ToText(RectAt({test.logo_left, 26}, {10, 9})));
    EXPECT_EQ(BoundsOf(kMagenta), TextBounds(L"HH", {test.text_left, 10, 110, 50}));
  }
}

TEST_F(Button, DrawsByItsType) {
  auto& button = Add<DSButton>(L"text=HH;mask=strip;color_hot=#FFFFFF;type=0");
  stage.Move(kInside);
  EXPECT_EQ(BoundsOf(kWhite), TextBounds(L"HH", button.GetPos(), kCentredLine));
  EXPECT_EQ(PixelAt(kCorner), kClear);

  button.SetType(ButtonType::kStrip);
  EXPECT_EQ(stage.Paint().Count(kGreen), 100 * 40);

  button.SetType(ButtonType::kFramedCaption);
  button.SetTextFormat(kLeftLine);
  EXPECT_EQ(BoundsOf(0xFF3074B3), TextBounds(L"HH", {16, 10, 110, 50}));
  EXPECT_EQ(PixelAt(kCorner), kGreen);

  button.SetType(ButtonType::kPicture);
  EXPECT_EQ(PixelAt(kCorner), kRed);
  EXPECT_EQ(PixelAt({108, 48}), kYellow);

  button.SetAttribute(L"TYPE", L"99");
  EXPECT_EQ(ToText(stage.Paint().InkBounds()), "0 0 0 0");
}

TEST_F(Button, DrawsItsIcons) {
  auto& button = Add<DSButton>(L"align_style=0;padding=3;checkbtn=true");
  button.Init(ButtonType::kFlat, L"HH", L"tip", MakeIcon(kRed));
  EXPECT_EQ(BoundsOf(kRed), "13 13 29 29");
  EXPECT_EQ(BoundsOf(kMagenta), TextBounds(L"HH", {31, 13, 107, 47}));
  EXPECT_EQ(button.MeasureText().cx, 18 + TextSize(L"HH").cx + 6);

  button.SetType(ButtonType::kIconCheck);
  EXPECT_EQ(BoundsOf(kMagenta), TextBounds(L"HH", {12, 10, 110, 50}));
  button.SetIcons({}, MakeIcon(kBlue), false);
  EXPECT_EQ(BoundsOf(kRed), "12 12 28 28");
  stage.Click(kInside);
  EXPECT_EQ(BoundsOf(kBlue), "12 12 28 28");
  EXPECT_EQ(BoundsOf(kMagenta), TextBounds(L"HH", {30, 10, 110, 50}));
}

TEST_F(Button, ChangesLogoColourAndFontWithItsStateWithoutLeaking) {
  constexpr int kUnderlinedThickFont = kThickFont + 100;
  stage.AddImage(L"hot", SolidPicture(10, 9, kGreen));
  stage.AddImage(L"checked", SolidPicture(10, 9, kBlue));
  auto& button = Add<DSButton>(
      L"text=HH;align_style=36;logbmp=logo;loghotbmp=hot;logcheckbmp=checked;"
      L"color_hot=#FFFFFF;color_check=none;font_check=580");
  const RECT text_rect{22, 10, 110, 50};
  const auto check_states = [&] {
    stage.Move(kInside);
    EXPECT_EQ(BoundsOf(kGreen), "10 26 20 35");
    EXPECT_EQ(BoundsOf(kWhite), TextBounds(L"HH", text_rect, kLeftLine, kUnderlinedThickFont));
    stage.Press(kInside);
    EXPECT_EQ(BoundsOf(kBlue), "10 26 20 35");
    EXPECT_EQ(BoundsOf(kMagenta), TextBounds(L"HH", text_rect, kLeftLine, 580));
    stage.Release(kInside);
  };
  check_states();
  const int objects = CountGdiObjects();
  check_states();
  EXPECT_EQ(CountGdiObjects(), objects);

  button.ApplyAttributeList(L"loghotbmp=missing;mask=strip");
  EXPECT_EQ(BoundsOf(kCyan), "10 26 20 35");
  EXPECT_EQ(BoundsOf(kWhite), TextBounds(L"HH", text_rect));
}

TEST_F(Button, TakesTheSkinsColoursForABadOneAndReadsRichText) {
  auto& button = Add<DSButton>(L"color_normal=blue;minixml=True;text=H<c #FF0000>H</c>");
  const Picture picture = stage.Paint();
  EXPECT_GT(picture.Count(0xFF3074B3), 0);
  EXPECT_GT(picture.Count(kRed), 0);
  EXPECT_EQ(button.MeasureText().cx, 2 * TextSize(L"H").cx);
}

TEST_F(Button, MeasuresByItsType) {
  const struct {
    const wchar_t* attributes;
    const char* size;
  } cases[] = {
      {L"type=0", "4 x 6"}, {L"type=1", "16 x 15"}, {L"type=2", "22 x 6"}, {L"type=3", "16 x 15"},
      {L"type=4", "0 x 0"}, {L"type=5", "26 x 6"},  {L"type=6", "0 x 0"},
  };
  auto& button = Add<DSButton>(L"logbmp=logo;padding=1 2 3 4");
  for (const auto& test : cases) {
    button.ApplyAttributeList(test.attributes);
    EXPECT_EQ(ToText(button.EstimateSize({500, 500})), test.size);
  }
  button.ApplyAttributeList(L"type=3;text=HH");
  const SIZE text = TextSize(L"HH");
  EXPECT_EQ(ToText(button.MeasureText()), ToText(SIZE{text.cx + 16, text.cy + 6}));

  DSButton alone;
  alone.ApplyAttributeList(L"text=HH;padding=2;checkbtn=true");
  alone.SetChecked(true);
  EXPECT_EQ(ToText(alone.MeasureText()), "4 x 4");
  EXPECT_EQ(alone.GetState(), kStateChecked | kStateHot);
}

TEST_F(Button, FadesFromOneFrameToTheNext) {
  auto& button = Add<DSButton>(L"mask=strip");
  button.SetButtonState(kStatePushed, 0);
  button.StartFade();
  EXPECT_EQ(PixelAt(kCorner), kRed);
  EXPECT_TRUE(WaitUntil([&] { return PixelAt(kCorner) == kBlue; }));
  EXPECT_TRUE(WaitUntil([&] { return !stage.Repaints([&] { stage.RunTicks(3); }); }));
  EXPECT_FALSE(stage.GetHost().KillTimer(&button, kCrossFadeTimerId));
}

}  // namespace
}  // namespace ostrel::ui
