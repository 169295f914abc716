/*
 * Checks progress bars, lines and step buttons by painting them on a stage and measuring the
 * colours that appear. Each part of a control gets an image in its own colour, so bounds and pixel
 * counts show where it was drawn. Values, padding and image sizes are chosen so that rounding,
 * clamping and overhang become visible.
 */
#include <gtest/gtest.h>

#include "ui/controls/indicators/line.h"
#include "ui/controls/indicators/progress.h"
#include "ui/controls/indicators/step_button.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

TEST(Progress, CoversItsShareOfThePaddedTrack) {
  Stage stage;
  stage.AddImage(L"track", SolidPicture(12, 12, kBlue));
  stage.AddImage(L"bar", SolidPicture(8, 8, kGreen));
  auto& progress = stage.Add<DSProgress>(L"pos=7 9 327 13;padding=3 1;bg=track;logbmp=bar");
  // The control is 320 x 4, and its padding leaves a track of 314 x 2. Widths are rounded down:
  // 314 * 99 / 100 = 310.86 gives 310. Values outside 0 to 100 are held to the nearer end.
  const struct {
    int given, kept, width;
  } cases[] = {{0, 0, 0},       {1, 1, 3},       {50, 50, 157}, {99, 99, 310},
               {100, 100, 314}, {150, 100, 314}, {-5, 0, 0}};
  for (const auto& [given, kept, width] : cases) {
    SCOPED_TRACE(given);
    // A repaint is expected even when the kept value does not change, as from 100 to 150. The
    // lambda takes a copy because given is a structured binding, which C++17 does not let it
    // capture directly.
    EXPECT_TRUE(stage.Repaints([&, value = given] { progress.SetValue(value); }));
    const Picture picture = stage.Paint();
    EXPECT_EQ(ToText(picture.BoundsOf(kGreen)),
              ToText(width > 0 ? RectAt({10, 10}, {width, 2}) : RECT{}));
    EXPECT_EQ(picture.Count(kBlue), 320 * 4 - width * 2);
    EXPECT_EQ(progress.GetValue(), kept);
  }

  progress.SetValue(50);
  // The bar's image becomes the track and the missing one the bar, so green covers the whole
  // control, padding included.
  progress.SetImages(progress.LoadSkinImage(L"bar"), progress.LoadSkinImage(L"missing"));
  EXPECT_EQ(stage.Paint().Count(kGreen), 320 * 4);
}

TEST(Line, TilesItsImageOrFillsOpaquelyWithinItsPadding) {
  Stage stage({.size = {7, 2}});
  stage.AddImage(L"dash", SketchedPicture("RG BY"));
  // Of the 7 pixels, a padding of 1 on each side leaves 5, over which the 2 x 2 image repeats. An
  // image with a state out of range draws nothing, not even the plain colour, and neither does a
  // padding wider than the line.
  const std::pair<const wchar_t*, const char*> cases[] = {
      {L"", ".KKKKK. .KKKKK."},
      {L"color_normal=#FF0000", ".RRRRR. .RRRRR."},
      {L"bg=dash;state=1", ".RGRGR. .BYBYB."},
      {L"bg=dash;state=9", "....... ......."},
      {L"padding=5 0", "....... ......."},
  };
  for (const auto& [attributes, sketch] : cases) {
    stage.Root().RemoveAll();
    stage.Add<DSLine>(L"pos=0 0 7 2;padding=1 0").ApplyAttributeList(attributes);
    EXPECT_EQ(stage.Paint().Sketch(), sketch) << Narrow(attributes);
  }
}

TEST(Line, DoesNotGrowWithEachLayout) {
  Stage stage;
  stage.AddImage(L"dash", SolidPicture(6, 4, kRed));
  auto& line = stage.Add<DSLine>(L"padding=2 3");
  // Estimating twice shows that the padding is not added to the previous size. Without an image
  // the line itself is 1 high: 3 + 1 + 3 = 7. With one it is 6 + 4 wide and 4 + 6 high.
  for (int layout = 0; layout < 2; ++layout) {
    line.SetAttribute(L"estimatepos", L"0 0");
    EXPECT_EQ(ToText(line.GetPos()), "0 0 4 7");
  }
  line.ApplyAttributeList(L"bg=dash;estimatepos=0 0");
  EXPECT_EQ(ToText(line.GetPos()), "0 0 10 10");
}

TEST(StepButton, CentresItsImageEvenWhenThatOverhangs) {
  Stage stage;
  stage.AddImage(L"step", SolidPicture(9, 5, kRed));
  auto& step = stage.Add<DSStepButton>(L"pos=20 20 40 22;padding=6 0 0 0");
  // Without an image the button returns the offered size unchanged.
  EXPECT_EQ(ToText(step.EstimateSize({3, 4})), ToText(SIZE{3, 4}));
  EXPECT_EQ(ToText(stage.Paint().InkBounds()), ToText(RECT{}));

  step.SetLogoBitmap(step.LoadSkinImage(L"step"));
  EXPECT_EQ(ToText(step.EstimateSize({3, 4})), ToText(SIZE{9, 5}));
  // The image is centred in the whole button, regardless of the left padding of 6: 20 + (20 - 9) /
  // 2 = 25. Vertically (2 - 5) / 2 is cut to -1, so it starts at 19 and hangs over both edges.
  EXPECT_EQ(ToText(stage.Paint().BoundsOf(kRed)), "25 19 34 24");
}

}  // namespace
}  // namespace ostrel::ui
