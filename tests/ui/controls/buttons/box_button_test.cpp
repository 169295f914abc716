#include "rig/leaks.h"
#include "rig/wait.h"
#include "ui/controls/buttons/box_button.h"
#include "ui/controls/buttons/button_stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

class BoxButton : public ButtonStage {
 protected:
  DSBoxButton& AddBox(const std::wstring& attributes = {}) {
    return Add<DSBoxButton>(L"pos=10 10 110 110;" + attributes);
  }

  static constexpr POINT kOnIcon{30, 30};
};

TEST_F(BoxButton, ReadsItsAttributesEachByItsOwnCaseRule) {
  auto& box = AddBox(L"IconSize=1 1;DefaultSize=1 1;InnerSize=1 1;ALPHA=True;text=t");
  EXPECT_EQ(ToText(box.GetIconRect()), "10 10 58 58");
  EXPECT_EQ(ToText(box.EstimateSize({9, 9})), "0 x 0");
  EXPECT_EQ(Narrow(box.Serialize()),
            R"(pos="10 10 110 110" name="b" text="t" alpha="false" showtext="true" )");

  box.ApplyAttributeList(L"iconsize=30,20;defaultsize=70x80;innersize=5 6");
  EXPECT_EQ(ToText(box.GetIconRect()), "15 16 45 36");
  EXPECT_EQ(ToText(box.EstimateSize({})), "70 x 80");
  box.SetAttribute(L"MaskAll", L"true");
  EXPECT_EQ(ToText(box.GetIconRect()), "10 10 110 110");
}

TEST_F(BoxButton, FollowsTheMouseOnlyInItsIconArea) {
  auto& box = AddBox(L"Mask=strip");
  stage.Click({80, 80});
  EXPECT_EQ(BoundsOf(kRed), "10 10 58 58");
  stage.Move(kOnIcon);
  EXPECT_TRUE(ShowsHand());
  EXPECT_EQ(PixelAt(kOnIcon), kGreen);
  stage.Press(kOnIcon);
  EXPECT_EQ(PixelAt(kOnIcon), kBlue);
  stage.Release(kOnIcon);
  EXPECT_EQ(PixelAt(kOnIcon), kGreen);

  bool handled = false;
  EXPECT_EQ(box.HandleEvent(WM_LBUTTONDOWN, 0, MAKELPARAM(30, 30), handled), 1);
  EXPECT_TRUE(handled);
  stage.Move({80, 80});
  stage.Release({80, 80});
  EXPECT_EQ(PixelAt(kOnIcon), kRed);

  box.SetState(kStateDisabled, 0);
  stage.Click(kOnIcon);
  EXPECT_EQ(PixelAt(kOnIcon), kYellow);
  EXPECT_EQ(stage.TakeHeard({"down", "click", "btnleave"}), "b:click");
}

TEST_F(BoxButton, IsUncheckedOnlyByItsGroup) {
  auto& box = AddBox(L"checkbtn=true;group=g");
  stage.Add<DSBoxButton>(L"name=old;checkbtn=true;group=g;state=8");
  stage.Add<DSBoxButton>(L"name=plain;group=g;state=8");
  const char* const expected = "b:checkchange(1,0) old:checkchange b:click(0,8)";
  stage.Click(kOnIcon);
  EXPECT_EQ(stage.TakeHeard({"checkchange", "click"}), expected);
  stage.Press(kOnIcon);
  stage.Release(kOnIcon);
  EXPECT_EQ(stage.TakeHeard({"checkchange", "click"}), expected);
  EXPECT_TRUE(box.HasState(kStateChecked));
}

TEST_F(BoxButton, CentresItsIconOrFitsItIntoTheArea) {
  stage.AddImage(L"wide", SolidPicture(60, 40, kCyan));
  stage.AddImage(L"clear", SolidPicture(40, 40, kClear));
  auto& box = AddBox(L"mask=strip;icon=wide");
  EXPECT_EQ(BoundsOf(kCyan), "10 14 58 54");
  box.SetAttribute(L"icon", L"clear");
  EXPECT_EQ(PixelAt(kOnIcon), kRed);
  box.SetAttribute(L"alpha", L"false");
  EXPECT_EQ(stage.Paint().Count(kRed), 48 * 48 - 40 * 40);
}

TEST_F(BoxButton, DrawsItsTextInTheBandAndItselfElsewhere) {
  auto& box = AddBox(L"text=<f 570>HH</f>;hotheight=60;icon=logo;maskall=true");
  const RECT text = stage.Paint().BoundsOf(kMagenta);
  EXPECT_NEAR((text.left + text.right) / 2.0, 60, 2);
  EXPECT_NEAR((text.top + text.bottom) / 2.0, 90, 3);

  const DibSurface surface(nullptr, 400, -300);
  box.DrawContent(surface.GetDC(), {210, 110, 310, 210});
  const Picture dragged = ReadPicture(surface.GetDC());
  EXPECT_EQ(ToText(dragged.BoundsOf(kCyan)), "229 129 239 138");
  EXPECT_EQ(ToText(dragged.BoundsOf(kBlack)),
            ToText(RectAt({text.left + 200, text.top + 100}, SizeOf(text))));

  box.SetText(L"<f 570>HHHHHHHHHHHH</f>");
  EXPECT_GT(stage.Paint().Count(kMagenta), 0);
  box.SetAttribute(L"ShowText", L"false");
  EXPECT_EQ(stage.Paint().Count(kMagenta), 0);
}

TEST_F(BoxButton, PlaysItsAnimationRoundAndRound) {
  stage.AddImage(L"film", StripPicture(8, 6, {kRed, kGreen}));
  auto& box = AddBox(L"AnimateBmp=2,film");
  EXPECT_EQ(stage.Paint().Count(kRed), 0);
  box.StartAnimation();
  box.StartAnimation();
  EXPECT_EQ(BoundsOf(kRed), "50 52 58 58");
  for (const uint32_t frame : {kGreen, kRed}) {
    EXPECT_TRUE(WaitUntil([&] { return PixelAt({55, 55}) == frame; }));
  }
  box.StopAnimation();
  EXPECT_EQ(PixelAt({55, 55}), kClear);
  EXPECT_FALSE(stage.GetHost().KillTimer(&box, 256));
}

TEST_F(BoxButton, ShowsEachOfManyTimedImagesUntilItsTimeIsUp) {
  auto& box = AddBox();
  box.AddTimedImage(SkinImage(MakeBitmap(SolidPicture(20, 20, kBlue))), 1'000'000);
  const SkinImage logo = box.LoadSkinImage(L"logo");
  // More in all than the host has timers, and than there are ids below the animation's.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 250; ++i) {
      box.AddTimedImage(logo, 10);
    }
    box.AddTimedImage(SkinImage(MakeBitmap(SolidPicture(4, 4, kRed))), 10);
    EXPECT_EQ(BoundsOf(kCyan), "48 49 58 58");
    EXPECT_EQ(BoundsOf(kRed), "54 54 58 58");
    ASSERT_TRUE(WaitUntil([&] { return stage.Paint().Count(kBlue) == 20 * 20; }));
  }
}

TEST(BoxButtonImages, AreFreedWhenReplacedUnlessTheSkinIsShared) {
  for (const bool shared : {false, true}) {
    Stage stage({.shared_skin = shared});
    stage.AddImage(L"a", StripPicture(8, 8));
    stage.AddImage(L"b", StripPicture(8, 8));
    auto& box = stage.Add<DSBoxButton>(L"mask=a;icon=a;animatebmp=4 a");
    const int objects = CountGdiObjects();
    box.ApplyAttributeList(L"mask=b;icon=b;animatebmp=4 b");
    EXPECT_EQ(CountGdiObjects(), objects + (shared ? 1 : 0));
  }
}

}  // namespace
}  // namespace ostrel::ui
