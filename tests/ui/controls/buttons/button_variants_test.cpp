#include <memory>

#include "rig/leaks.h"
#include "ui/controls/buttons/badge_button.h"
#include "ui/controls/buttons/bitmap_buttons.h"
#include "ui/controls/buttons/box_button.h"
#include "ui/controls/buttons/button_stage.h"
#include "ui/controls/buttons/dropdown_button.h"
#include "ui/controls/buttons/option_button.h"
#include "ui/controls/buttons/tab_button.h"

namespace ostrel::ui {
namespace {

using namespace rig;
using ButtonVariants = ButtonStage;

TEST_F(ButtonVariants, BitmapButtonShowsTheFrameOfItsStateAtAnySize) {
  for (const int side : {26, 39}) {
    SCOPED_TRACE(side);
    stage.Root().RemoveAll();
    auto& button = Add<DSBitmapButton>(L"mask=strip;padding=2;text=H");
    button.SetPos(RectAt({10, 10}, {side + 4, side + 4}));
    const POINT middle = CenterOf(button);
    EXPECT_EQ(ToText(button.EstimateSize({})), "26 x 26");
    // Interpolation may leave the first row and column clear.
    const RECT ink = stage.Paint().InkBounds();
    EXPECT_NEAR(ink.left, 12, 1);
    EXPECT_EQ(ink.right, 12 + side);
    EXPECT_EQ(ink.bottom, 12 + side);
    EXPECT_EQ(PixelAt(middle), kRed);
    stage.Move(middle);
    EXPECT_EQ(PixelAt(middle), kGreen);
    stage.Press(middle);
    EXPECT_EQ(PixelAt(middle), kBlue);
    button.SetEnabled(false);
    EXPECT_EQ(PixelAt(middle), kYellow);
  }
}

TEST_F(ButtonVariants, SimpleButtonCentresItsLogoAndCutsOneThatIsTooLarge) {
  auto& button = Add<DSSimpleBmpButton>(L"logbmp=logo;padding=2;bg=#0000FF");
  EXPECT_EQ(ToText(button.EstimateSize({})), "14 x 13");
  EXPECT_EQ(BoundsOf(kCyan), "55 25 65 34");
  EXPECT_EQ(PixelAt(kCorner) & 0xFFFFFF, 0x0000FFu);

  button.ApplyAttributeList(L"logbmp=strip;pos=10 10 44 30;bg=#000000");
  EXPECT_EQ(BoundsOf(kRed), "12 12 38 28");
  EXPECT_EQ(BoundsOf(kGreen), "38 12 42 28");
}

TEST_F(ButtonVariants, MaskButtonStretchesItsLogoOverTheFrameUnderTheCursor) {
  auto& button = Add<DSBitmapMaskButton>(L"mask=strip;logbmp=logo;padding=5");
  EXPECT_EQ(ToText(button.EstimateSize({})), "20 x 19");
  EXPECT_EQ(BoundsOf(kCyan), "15 15 105 45");
  stage.Move(kInside);
  EXPECT_TRUE(ShowsHand());
  stage.Press(kInside);
  EXPECT_EQ(PixelAt(kCorner), kBlue);
  SetCursorPos(0, 0);
  EXPECT_EQ(PixelAt(kCorner), kRed);
  button.SetState(kStateChecked);
  EXPECT_EQ(PixelAt(kCorner), kBlue);
}

TEST_F(ButtonVariants, OptionButtonChoosesAmongEightGlyphs) {
  constexpr uint32_t kGrey = 0xFF808080;
  stage.AddImage(
      L"glyphs",
      StripPicture(16, 16, {kRed, kGreen, kBlue, kYellow, kCyan, kWhite, kBlack, kGrey}));
  auto& option = Add<DSOptionButton>(L"logbmp=glyphs;padding=3 0");
  EXPECT_EQ(ToText(option.EstimateSize({})), "18 x 16");
  option.SetText(L"HH");
  EXPECT_EQ(option.EstimateSize({}).cx, 18 + TextSize(L"HH").cx + 6);
  EXPECT_EQ(BoundsOf(kRed), "13 22 29 38");

  stage.Click(kInside);
  EXPECT_TRUE(option.IsChecked());
  EXPECT_EQ(BoundsOf(kWhite), "13 22 29 38");
  EXPECT_EQ(BoundsOf(kMagenta), TextBounds(L"HH", {31, 10, 107, 50}));
  stage.Press(kInside);
  EXPECT_EQ(PixelAt({20, 30}), kBlack);
  option.SetEnabled(false);
  EXPECT_EQ(PixelAt({20, 30}), kGrey);
  EXPECT_EQ(BoundsOf(0xFF707070), TextBounds(L"HH", {31, 10, 107, 50}));
}

TEST_F(ButtonVariants, CheckButtonTogglesEvenWhenNotHotAndIsNoOptionButton) {
  auto& check = Add<DSCheckButton>(L"group=g");
  stage.Click(kInside);
  stage.Click(kInside);
  EXPECT_EQ(stage.TakeHeard({"down", "click"}), "b:down b:click(0,1) b:click");
  EXPECT_EQ(check.GetInterfaceByName(L"DSCheckButton"), &check);
  EXPECT_EQ(check.GetInterfaceByName(L"DSButton"), &check);
  EXPECT_EQ(check.GetInterfaceByName(L"dsoptionbutton"), nullptr);
}

TEST_F(ButtonVariants, DropdownButtonTellsTheArrowFromTheMainPart) {
  auto& button = Add<DSDropdownButton>();
  stage.Click({93, 30});
  stage.Click({94, 30});
  EXPECT_EQ(stage.TakeHeard({"click"}), "b:click b:click(1,0)");

  button.SetToggle(true);
  stage.Click(kInside);
  stage.Release(kInside);
  stage.Click(kInside);
  EXPECT_EQ(stage.TakeHeard({"click"}), "b:click b:click");
  EXPECT_TRUE(button.HasState(kStateChecked));
}

TEST_F(ButtonVariants, DropdownButtonLightsItsArrowAloneOnlyWithADivider) {
  stage.AddImage(L"CONTROL_ARROW", StripPicture(6, 4));
  stage.AddImage(L"divider", SolidPicture(1, 20, kBlack));
  auto& button = Add<DSDropdownButton>(L"text=HH;logbmp=logo;color_hot=#FFFFFF");
  const std::string arrow = "101 28 107 32";
  const std::string text = TextBounds(L"HH", {22, 10, 98, 50});
  EXPECT_EQ(button.EstimateSize({}).cx, 12 + TextSize(L"HH").cx + 16);
  EXPECT_EQ(BoundsOf(kCyan), "10 25 20 34");
  EXPECT_EQ(BoundsOf(kRed), arrow);
  stage.Move(kInside);
  EXPECT_EQ(BoundsOf(kGreen), arrow);

  button.SetAttribute(L"Drop_Step", L"divider");
  stage.Press(kInside);
  EXPECT_EQ(BoundsOf(kRed), arrow);
  EXPECT_EQ(BoundsOf(kBlack), "94 20 98 40");
  EXPECT_EQ(BoundsOf(kWhite), text);
  stage.Move({100, 30});
  EXPECT_EQ(BoundsOf(kBlue), arrow);
  EXPECT_EQ(BoundsOf(kMagenta), text);
  stage.Move(kOutside);
  EXPECT_EQ(stage.Paint().Count(kBlack), 0);

  button.ApplyAttributeList(L"drop_arrow=strip;drop_arrow_width=30");
  EXPECT_EQ(BoundsOf(kRed), "82 17 108 43");
  EXPECT_EQ(button.EstimateSize({}).cx, 12 + TextSize(L"HH").cx + 34);
}

TEST_F(ButtonVariants, BadgeButtonUnderlinesItsTextAndShowsACount) {
  auto& button = Add<DSPretteyBtn>(L"text=H;padding=1 0;color_hot=#FF00FF");
  const int text = TextSize(L"H").cx;
  EXPECT_EQ(button.EstimateSize({}).cx, 5 + text + 5 + 2);

  button.SetContent(L"H", nullptr, button.LoadSkinImage(L"logo"),
                    SkinImage(MakeBitmap(SolidPicture(12, 30, kBlue))));
  stage.Move(kInside);
  EXPECT_EQ(BoundsOf(kCyan), "11 25 21 34");
  EXPECT_EQ(BoundsOf(kMagenta), TextBounds(L"H", {26, 10, 109, 50}, kLeftLine, kThickFont + 100));
  const int objects = CountGdiObjects();
  EXPECT_EQ(stage.Paint().Count(kBlue), 0);
  EXPECT_EQ(CountGdiObjects(), objects);

  button.SetCount(11);
  const RECT badge{31 + text, 10, 109, 50};
  EXPECT_EQ(button.EstimateSize({}).cx, 15 + TextSize(L"H (11)").cx + 5 + 2);
  EXPECT_GT(stage.Paint().Count(0xFF005EAC), 0);
  EXPECT_EQ(BoundsOf(kBlue), ToText(RECT{badge.left, 15, 109, 45}));
  EXPECT_EQ(BoundsOf(kWhite), TextBounds(L"11", badge, kCentredLine));
  button.SetBadgeStyle(1);
  EXPECT_EQ(stage.Paint().Count(kBlue), 0);
  EXPECT_EQ(BoundsOf(kRed), TextBounds(L"(11)", badge, kCentredLine));
}

using ButtonClasses = ::testing::Types<DSButton, DSBitmapButton, DSSimpleBmpButton,
                                       DSBitmapMaskButton, DSOptionButton, DSCheckButton,
                                       DSDropdownButton, DSPretteyBtn, DSTabButton, DSBoxButton>;

template <typename... Controls, typename Check>
void ForEachClass(::testing::Types<Controls...> /*classes*/, const Check& check) {
  (check(std::make_unique<Controls>()), ...);
}

TEST_F(ButtonVariants, AnyListenerMayDestroyAnyButton) {
  for (const wchar_t* name : {L"down", L"checkchange", L"click", L"btnleave"}) {
    stage.on_notify = [&](NotifyMessage& message) {
      if (message.Is(name)) stage.Root().RemoveAll();
    };
    ForEachClass(ButtonClasses{}, [&](std::unique_ptr<DSControl> made) {
      SCOPED_TRACE(Narrow(made->GetClassName()) + " " + Narrow(name));
      const bool box = !made->GetInterfaceByName(L"dsbutton");
      stage.Root().RemoveAll();
      stage.Root()
          .Add(std::move(made))
          ->ApplyAttributeList(
              L"name=b;pos=10 10 110 50;maskall=true;checkbtn=true;group=g;group_type=enable;"
              L"group_name=n");
      stage.Click(kInside);
      stage.Move(kOutside);
      const std::string heard = stage.TakeHeard({"down", "checkchange", "click", "btnleave"});
      if (box && heard.find(Narrow(name)) == std::string::npos) return;
      EXPECT_EQ(stage.Root().GetCount(), 0);
      EXPECT_TRUE(heard.substr(heard.rfind(':') + 1).starts_with(Narrow(name))) << heard;
    });
  }
}

TEST_F(ButtonVariants, SurviveAbsurdValuesAndFreeTheirImages) {
  const auto exercise = [&](std::unique_ptr<DSControl> made) {
    DSControl& button = *stage.Root().Add(std::move(made));
    button.ApplyAttributeList(
        L"text=H;mask=strip;logbmp=logo;drop_step=logo;drop_arrow=strip;animatebmp=4 strip");
    for (const wchar_t* attributes :
         {L"pos=10 10 110 50;padding=90;font_normal=-1",
          L"padding=-2147483647;button_space=2147483647;drop_arrow_width=-2147483648;"
          L"hotheight=2147483647;iconsize=-5 2147483647;innersize=2147483647 1",
          L"pos=-2147483647 -2147483647 2147483647 2147483647;minixml=true;align_style=-1",
          L"pos=5 5 5 5;mask=missing;logbmp=missing;animatebmp=7"}) {
      button.ApplyAttributeList(attributes);
      button.EstimateSize({});
      stage.Click(kInside);
      stage.Paint();
    }
    stage.Root().RemoveAll();
  };
  ForEachClass(ButtonClasses{}, exercise);
  const int objects = CountGdiObjects();
  ForEachClass(ButtonClasses{}, exercise);
  EXPECT_EQ(CountGdiObjects(), objects);
}

}  // namespace
}  // namespace ostrel::ui
