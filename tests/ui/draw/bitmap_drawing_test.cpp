/*
 * Draws tiny bitmaps onto a cleared or coloured surface and compares what is left there with a
 * sketch, one letter per pixel and a space between rows. Sources are a few pixels wide, so a wrong
 * margin, frame or tile offset shows up as a wrong letter. The tests go from nine-grids and frame
 * strips to tiling and partial copies, and end with input that has to leave the surface untouched.
 */
#include <gtest/gtest.h>

#include "rig/leaks.h"
#include "ui/draw/bitmap_drawing.h"
#include "ui/draw/painted.h"

namespace ostrel::ui {
namespace {

using namespace rig;

win::UniqueBitmap Bitmap(std::string_view sketch) { return MakeBitmap(SketchedPicture(sketch)); }

/// The sketch of a surface after `draw` got the whole of it.
std::string Drawn(int width, int height, const std::function<void(HDC, const RECT&)>& draw) {
  return Painted(width, height, [&](HDC dc) { draw(dc, {0, 0, width, height}); }).Sketch();
}

TEST(NineGrid, KeepsTheCornersAndStretchesWhatLiesBetween) {
  const win::UniqueBitmap grid = Bitmap("RGBB YWCC YWCC MKRR");
  const Picture picture = Painted(8, 7, [&](HDC dc) {
    // The margins are widths in the order left, top, right, bottom. Of the 6 x 5 target, 6 - 1 - 2
    // = 3 columns and 5 - 1 - 1 = 3 rows remain for the stretched middle.
    DrawBitmapInRect(dc, {1, 1, 7, 6}, grid.Get(), {1, 1, 2, 1});
  });
  EXPECT_EQ(picture.Sketch(), "........ .RGGGBB. .YWWWCC. .YWWWCC. .YWWWCC. .MKKKRR. ........");
}

TEST(NineGrid, StretchesTheWholeSourceWhenTheMarginsDoNotFit) {
  const win::UniqueBitmap bitmap = Bitmap("RRGB");
  const MemoryBitmap source(bitmap.Get());
  // The source is 4 x 1. Margins that are negative or add up to more than the source are zeroed
  // per axis: 3 + 2 > 4 clears left and right, and 1 + 1 > 1 clears top and bottom. INT_MAX twice
  // checks that the sum does not wrap. Margins of {2, 1, 1, 0} fit and are kept, but leave a
  // middle of height 0, so the whole source is stretched.
  const struct {
    int width;
    RECT corners;
    const char* corners_after;
    const char* sketch;
  } cases[] = {
      {8, {3, 1, 2, 1}, "0 0 0 0", "RRRRGGBB"},
      {8, {INT_MAX, 0, INT_MAX, 0}, "0 0 0 0", "RRRRGGBB"},
      {8, {-3, 0, INT_MIN, 0}, "0 0 0 0", "RRRRGGBB"},
      {8, {2, 1, 1, 1}, "2 0 1 0", "RRGGGGGB"},
      {8, {2, 1, 1, 0}, "2 1 1 0", "RRRRGGBB"},
      {4, {2, 0, 2, 0}, "2 0 2 0", "RRGB"},
  };
  // Taken by value because DrawNineGrid writes the corrected margins back through the pointer.
  for (auto test : cases) {
    SCOPED_TRACE(ToText(test.corners));
    EXPECT_EQ(Drawn(test.width, 1,
                    [&](HDC dc, const RECT& all) {
                      DrawNineGrid(dc, all, source.GetDC(), {0, 0, 4, 1}, kOpaque, &test.corners);
                    }),
              test.sketch);
    EXPECT_EQ(ToText(test.corners), test.corners_after);
  }
}

TEST(NineGrid, CanKeepACentreUnscaled) {
  const win::UniqueBitmap bitmap = Bitmap("KKKKK KGGGK KGRGK KGGGK KKKKK");
  RECT corners = UniformMargins(1);
  const Picture picture = Painted(11, 9, [&](HDC dc) {
    DrawNineGridWithCenter(dc, {0, 0, 11, 9}, MemoryBitmap(bitmap.Get()).GetDC(), {0, 0, 5, 5},
                           kOpaque, &corners, {1, 1});
  });
  // The red centre stays one pixel, at ((11 - 1) / 2, (9 - 1) / 2) = (5, 4), while the green
  // around it stretches right up to the border.
  EXPECT_EQ(ToText(picture.BoundsOf(kRed)), "5 4 6 5");
  EXPECT_EQ(ToText(picture.BoundsOf(kGreen)), "1 1 10 8");
  EXPECT_EQ(picture.Count(kClear), 0);
}

TEST(Frames, ComeFromEqualColumnsAndBlendWithTheirAlpha) {
  // Ten columns in four frames give 10 / 4 = 2 per frame, and the last two columns belong to none.
  // Frame 3 is thus "YC".
  const win::UniqueBitmap strip = Bitmap("RRGGBBYCMM");
  const auto frame = [&](int index, BYTE alpha, uint32_t background) {
    return Painted(
        4, 1,
        [&](HDC dc) {
          DrawBitmapFrame(dc, {0, 0, 4, 1}, strip.Get(), kNoMargins, index, 4, alpha);
        },
        background);
  };
  EXPECT_EQ(frame(3, kOpaque, kClear).Sketch(), "YYCC");
  // Alpha 51 is a fifth of 255: red fades to 0x33, and over blue 0xCC of the blue remains.
  EXPECT_EQ(frame(0, 51, kClear).At(0, 0), 0x33330000u);
  EXPECT_EQ(frame(0, 51, kBlue).At(0, 0), 0xFF3300CC);

  RECT area = {10, 10, 17, 10};
  // Centres a 2 x 1 frame in an area 7 wide and 0 high. (7 - 2) / 2 truncates to 2, so left is 12;
  // (0 - 1) / 2 truncates to 0, so top stays 10.
  CenterFrameRect(strip.Get(), 4, &area);
  EXPECT_EQ(ToText(area), "12 10 14 11");
}

TEST(Frames, OfASplitButtonShowOnTheArmOrOnTheBody) {
  const win::UniqueBitmap strip = MakeBitmap(StripPicture(10, 1));
  const auto button = [&](int frame, bool on_arm) {
    return Drawn(8, 1, [&](HDC dc, const RECT& all) {
      // The arm is the rightmost 3 pixels. The part that is not addressed shows frame 0, except
      // that the last frame covers both.
      DrawBitmapSplitFrame(dc, all, strip.Get(), {1, 0, 1, 0}, frame, 4, on_arm, 3);
    });
  };
  EXPECT_EQ(button(1, true), "RRRRRGGG");
  EXPECT_EQ(button(2, false), "BBBBBRRR");
  EXPECT_EQ(button(3, true), "YYYYYYYY");
}

TEST(Frames, AreSmoothedOnTheHighQualityPath) {
  const win::UniqueBitmap strip = MakeBitmap(
      MakePicture(16, 8, [](int x, int y) { return x < 8 ? kGreen : (y < 4 ? kRed : kBlue); }));
  const Picture picture = Painted(32, 32, [&](HDC dc) {
    MemoryBitmap(strip.Get()).DrawFrameHQ(dc, {0, 0, 32, 32}, 1, 2);
  });
  // Frame 1 is red above blue and grows fourfold, so the edge lies at y = 16. Rows 6 and 22 are
  // far enough away to stay pure, while row 14 has to hold some of both; without smoothing it
  // would be plain red.
  EXPECT_EQ(picture.At(16, 6), kRed);
  EXPECT_EQ(picture.At(16, 22), kBlue);
  EXPECT_GT(picture.At(16, 14) & 0x00FF0000, 0u);
  EXPECT_GT(picture.At(16, 14) & 0x000000FF, 0u);
}

TEST(Tiling, RepeatsInTheDirectionsOfItsModeAndCutsTheLastTile) {
  const win::UniqueBitmap tile = Bitmap("RG BY");
  const struct {
    TileMode mode;
    SIZE size;
    const char* sketch;
  } cases[] = {
      {TileMode::kStretch, {4, 2}, "RRGG BBYY"},
      {TileMode::kHorizontal, {3, 4}, "RGR RGR BYB BYB"},
      {TileMode::kVertical, {4, 3}, "RRGG BBYY RRGG"},
      {TileMode::kBoth, {5, 3}, "RGRGR BYBYB RGRGR"},
      {TileMode{4}, {2, 1}, ".."},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Drawn(test.size.cx, test.size.cy,
                    [&](HDC dc, const RECT& all) { TileBitmap(dc, all, tile.Get(), test.mode); }),
              test.sketch);
  }
  // Covers 10^12 tiles, so drawing has to start near the visible part. The left edge is odd, so x
  // = 0 is 1'000'001 columns into the pattern and shows the second column, G.
  const RECT vast = {-1'000'001, -1'000'000, 1'000'000, 1'000'000};
  EXPECT_EQ(
      Painted(3, 1, [&](HDC dc) { TileBitmap(dc, vast, tile.Get(), TileMode::kBoth); }).Sketch(),
      "GRG");
}

TEST(BitmapDrawing, DrawsPartsSplitsAndUnblendedCopies) {
  const win::UniqueBitmap bitmap = Bitmap("RGB.MC KKKKKK");
  // It holds the bitmap, which must not keep the free functions from drawing it.
  const MemoryBitmap image(bitmap.Get());
  const auto top_row = [](int width, const std::function<void(HDC, const RECT&)>& draw) {
    return Drawn(width, 2, draw).substr(0, width);
  };
  const RECT sides = {1, 0, 1, 0};
  // Columns 0 to 2 and 3 to 5 each fill half the width as a strip of their own, with one pixel
  // kept at either end. A split at 6, the full width, leaves a single strip.
  EXPECT_EQ(top_row(12, [&](HDC dc, RECT all) { image.DrawSplit(dc, all, sides, 3); }),
            "RGGGGB.MMMMC");
  EXPECT_EQ(top_row(10, [&](HDC dc, RECT all) { image.DrawSplit(dc, all, sides, 6); }),
            "RGGBB..MMC");
  EXPECT_EQ(top_row(5, [&](HDC dc, RECT all) { image.DrawLeftPart(dc, all, sides, 3); }), "RGGGB");
  EXPECT_EQ(top_row(4,
                    [&](HDC dc, RECT all) {
                      DrawBitmapPart(dc, all, bitmap.Get(), {4, 0, 6, 1});
                    }),
            "MMCC");
  EXPECT_EQ(top_row(2, [&](HDC dc, RECT all) { DrawBitmapFromRow(dc, all, bitmap.Get(), {}, 1); }),
            "KK");
  // The transparent pixel replaces the white background instead of letting it through, which shows
  // that this copy does not blend.
  EXPECT_EQ(Painted(
                6, 1,
                [&](HDC dc) {
                  StretchBitmap(dc, {0, 0, 6, 2}, bitmap.Get());
                },
                kWhite)
                .Sketch(),
            "RGB.MC");
  EXPECT_EQ(Painted(
                60, 20,
                [&](HDC dc) {
                  image.Draw(dc, {0, 0, 60, 20});
                }).At(0, 0) &
                0xFFFFFF,
            0xFF0000u);
}

TEST(BitmapDrawing, DrawsNothingAndLeaksNothingOnBadInput) {
  const win::UniqueBitmap strip = MakeBitmap(StripPicture(2, 2));
  const auto draw = [&](HDC dc) {
    const RECT all = {0, 0, 8, 8};
    // Zero and negative counts, and indices just outside 0 to 3.
    for (const auto& [index, count] : {std::pair(0, 0), {0, -1}, {1, 9}, {4, 4}, {-1, 4}}) {
      DrawBitmapFrame(dc, all, strip.Get(), kNoMargins, index, count);
      DrawBitmapSplitFrame(dc, all, strip.Get(), kNoMargins, index, count, true, 2);
      MemoryBitmap(strip.Get()).DrawFrameHQ(dc, all, index, count);
    }
    const auto draw_each_way = [dc](const RECT& rect, HBITMAP bitmap) {
      DrawBitmapInRect(dc, rect, bitmap, UniformMargins(1));
      StretchBitmap(dc, rect, bitmap);
      TileBitmap(dc, rect, bitmap, TileMode::kBoth);
      MemoryBitmap(bitmap).DrawSplit(dc, rect, kNoMargins, 2);
    };
    draw_each_way(all, nullptr);
    // An empty rectangle, an inverted one and one whose width does not fit an int.
    for (const RECT rect : {RECT{}, {8, 8, 0, 0}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}}) {
      draw_each_way(rect, strip.Get());
    }
  };
  EXPECT_EQ(Painted(8, 8, draw).Count(kClear), 64);
  // Counted after a first round, so that objects created once and kept are not taken for leaks.
  const int objects = CountGdiObjects();
  Painted(8, 8, draw);
  EXPECT_EQ(CountGdiObjects(), objects);
}

}  // namespace
}  // namespace ostrel::ui
