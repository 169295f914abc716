/*
 * Checks DSImage pixel by pixel: loading, alpha, effects, filters, regions and the ways of
 * drawing. Small pictures are written as sketches, one letter per pixel with a space between rows,
 * where "." is clear. Load turns a sketch into an image, and Drawn lets a callback draw on a
 * prepared canvas and reads the result back. Many tests run a table of cases against one image
 * that is loaded afresh for each, so no case depends on the one before.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "rig/files.h"
#include "rig/leaks.h"
#include "rig/pixels.h"
#include "ui/core/image.h"
#include "ui/draw/geometry.h"

namespace ostrel::ui {
namespace {

using namespace rig;
using enum DrawOptions::Flags;

// The premultiplied flag decides how later calls treat the alpha of the image, and several tests
// run the same sketch both ways.
void Load(DSImage& image, std::string_view sketch, bool premultiplied = true) {
  const Picture picture = SketchedPicture(sketch);
  image.CreateBlank(picture.width, picture.height, 0, premultiplied);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      image.SetPixel(x, y, picture.At(x, y));
    }
  }
}

std::string SketchOf(const DSImage& image) { return ReadPicture(image.GetDC()).Sketch(); }

/// What drawing leaves on a ground of the expected sketch's size.
Picture Drawn(std::string_view expected, uint32_t ground, const std::function<void(HDC)>& draw) {
  // The expected sketch supplies the size alone, so anything drawn beyond it is clipped. Comparing
  // is left to the caller.
  const Picture shape = SketchedPicture(expected);
  DibSurface canvas(nullptr, shape.width, -shape.height);
  canvas.Fill(ground);
  draw(canvas.GetDC());
  return ReadPicture(canvas.GetDC());
}

TEST(Image, LoadsFromFileMemoryAndResourceAndIsEmptyAfterAFailure) {
  Picture picture = SketchedPicture("RG B.");
  picture.pixels[1] = 0x8000FF00;
  const std::string png = EncodePng(picture);
  const TempFolder folder;
  WriteBytes(folder.Path(L"good.png"), png);
  WriteBytes(folder.Path(L"corrupt.png"), png.substr(0, 20));
  const win::UniqueGlobal block(GlobalAlloc(GMEM_FIXED, png.size()));
  std::memcpy(block.Get(), png.data(), png.size());
  // Loading premultiplies: green 0xFF at alpha 0x80 becomes 0x80.
  picture.pixels[1] = 0x80008000;

  DSImage image;
  ASSERT_TRUE(image.LoadFromFile(folder.Path(L"good.png").c_str()));
  EXPECT_EQ(ReadPicture(image.GetDC()), picture);
  EXPECT_TRUE(image.IsPremultiplied());
  ASSERT_TRUE(image.LoadFromResourceId(7, nullptr));
  EXPECT_EQ(ToText(image.GetSize()), ToText(SIZE{36, 36}));
  ASSERT_TRUE(image.LoadFromHGlobal(block.Get()));
  EXPECT_EQ(ReadPicture(image.GetDC()), picture);
  // The first pixel in memory is the B of the lower row, so the bits are stored from the bottom
  // row up.
  EXPECT_EQ(image.GetBits()[0], kBlue);

  const win::UniqueBitmap monochrome(CreateBitmap(2, 2, 1, 1, nullptr));
  const win::MemoryDc shallow(nullptr, monochrome.Get());
  // The last entries test sizes: 0x8000 by 0x8001 pixels of 4 bytes come to 4,295,098,368 bytes,
  // just past what 32 bits can hold.
  const std::function<bool()> failures[] = {
      [&] { return image.LoadFromFile(folder.Path(L"corrupt.png").c_str()); },
      [&] { return image.LoadFromFile(folder.Path(L"missing.png").c_str()); },
      [&] { return image.LoadFromFile(nullptr); },
      [&] { return image.LoadFromHGlobal(nullptr); },
      [&] { return image.LoadFromResource(L"MISSING", nullptr, L"PNG"); },
      [&] { return image.CopyFromDC(shallow.Get(), 0, 0, 2, 2, true); },
      [&] { return image.CopyFrom(DSImage()); },
      [&] { return image.CreateBlank(0, 4, kRed, true); },
      [&] { return image.CreateBlank(4, -4, kRed, true); },
      [&] { return image.CreateBlank(0x8000, 0x8001, kRed, true); },
      [&] { return image.CreateBlank(INT_MAX, INT_MAX, kRed, true); }};
  // The baseline is counted with the image empty, so that the final count shows whether a failed
  // load left a GDI object behind.
  image.Release();
  const int objects = CountGdiObjects();
  for (const auto& failure : failures) {
    SCOPED_TRACE(&failure - failures);
    // Each round begins with a valid image, so the checks show that a failure empties it and does
    // not keep the old picture.
    Load(image, "R");
    EXPECT_FALSE(failure());
    EXPECT_FALSE(image.IsValid() || image.IsPremultiplied() || image.GetDC());
  }
  EXPECT_EQ(CountGdiObjects(), objects);
}

TEST(Image, KeepsTrackOfAlpha) {
  DSImage image, copy;
  image.CreateBlank(2, 1, 0x80FF4000, true);
  image.SetPixel(1, 0, 0x40000080);
  // Column 2 lies outside this image of width 2, so the write is ignored.
  image.SetPixel(2, 0, kWhite);
  // The key equals the colour of the first pixel, yet the pixel stays: an image that is already
  // premultiplied ignores colour keys.
  image.SetColorKey(0x7F2000);
  copy.CopyFrom(image);
  EXPECT_TRUE(copy.IsPremultiplied());
  // A colour is scaled by its alpha as it is stored: 0xFF at 0x80 gives 0x7F, 0x40 gives 0x20, and
  // 0x80 at 0x40 gives 0x20.
  EXPECT_EQ(ReadPicture(copy.GetDC()).pixels, (std::vector<uint32_t>{0x807F2000, 0x40000020}));
  for (const POINT outside : {POINT{-1, 0}, {2, 0}, {0, -1}, {0, 1}}) {
    EXPECT_EQ(copy.GetPixel(outside.x, outside.y), 0U);
  }

  image.CreateBlank(3, 1, 0x80FF4000, false);
  image.SetPixel(1, 0, 0x000000FF);
  image.SetPixel(2, 0, kGreen);
  // On an image that is not premultiplied the key does three things: green pixels become clear,
  // the blue with alpha 0 becomes opaque, and the half transparent pixel is multiplied by its
  // alpha.
  image.SetColorKey(0x00FF00);
  EXPECT_TRUE(image.IsPremultiplied());
  EXPECT_EQ(ReadPicture(image.GetDC()).pixels, (std::vector<uint32_t>{0x807F2000, kBlue, kClear}));

  image.ClearAlpha();
  ASSERT_TRUE(copy.CopyFromDC(image.GetDC(), 1, 0, 2, 1, false));
  EXPECT_FALSE(copy.IsPremultiplied());
  copy.SetGlobalAlpha(0x40);
  // The alpha is set without scaling the blue, since this copy is not premultiplied.
  EXPECT_EQ(copy.GetPixel(0, 0), 0x400000FFU);
  // The source DC belongs to the image being replaced, so its pixels have to be read before the
  // old bitmap goes.
  ASSERT_TRUE(image.CopyFromDC(image.GetDC(), 1, 0, 2, 1, true));
  EXPECT_EQ(SketchOf(image), "BK");
}

TEST(Image, EffectsMoveAndChangeThePixels) {
  // Positive angles turn clockwise, and 540 acts as 180. A 0 passed to Scale keeps that side. A
  // refused Resize leaves the picture as it was.
  const struct {
    const char* expected;
    std::function<void(DSImage&)> apply;
  } cases[] = {
      {"BGR .CY", [](DSImage& image) { image.FlipHorizontal(); }},
      {"YC. RGB", [](DSImage& image) { image.FlipVertical(); }},
      {"YR CG .B", [](DSImage& image) { image.Rotate(90, nullptr); }},
      {".CY BGR", [](DSImage& image) { image.Rotate(540, nullptr); }},
      {"B. GC RY", [](DSImage& image) { image.Rotate(-90, nullptr); }},
      {"RRGGBB RRGGBB YYCC..", [](DSImage& image) { image.Resize(6, 3); }},
      {"RG YC", [](DSImage& image) { image.Scale(2, 0); }},
      {"RGB", [](DSImage& image) { image.Scale(0, 1); }},
      {"RGB YC.", [](DSImage& image) { EXPECT_FALSE(image.Resize(2, -2)); }},
      {"RGB YC.", [](DSImage& image) { EXPECT_FALSE(image.Resize(0x10000, 0x10000)); }},
      {"GBR CM.", [](DSImage& image) { image.AdjustHsl(120, 0, 0); }},
      {"WWW WW.", [](DSImage& image) { image.AdjustHsl(0, 0, 255); }},
      {"... ...", [](DSImage& image) { image.Clear(); }},
  };
  for (const auto& [expected, apply] : cases) {
    DSImage image;
    Load(image, "RGB YC.");
    // The DC is fetched before the effect and read after it, so an effect that swaps the bitmap
    // must keep the same DC.
    const HDC dc = image.GetDC();
    apply(image);
    EXPECT_EQ(ReadPicture(dc).Sketch(), expected);
    image.Release();
    // On an empty image an effect must do nothing. The two refused resizes, known by their
    // unchanged sketch, sit out this second run.
    if (std::string_view(expected) != "RGB YC.") apply(image);
    EXPECT_FALSE(image.IsValid());
  }
}

TEST(Image, AnObliqueRotationKeepsTheAreaAndLeavesTheCornersClear) {
  DSImage image;
  image.CreateBlank(40, 20, kRed, true);
  SIZE size;
  ASSERT_TRUE(image.Rotate(30, &size));
  // The bounding box is 40 cos 30 + 20 sin 30 = 44.6 wide and 40 sin 30 + 20 cos 30 = 37.3 high,
  // each rounded up.
  EXPECT_EQ(ToText(size), ToText(SIZE{45, 38}));
  const Picture picture = ReadPicture(image.GetDC());
  EXPECT_NEAR(picture.Count(kRed), 800, 8);
  // The old top left corner ends up at about x = 10 on the top edge, so the pixel just below it is
  // red while the one at 34 is outside the turned shape.
  EXPECT_EQ(picture.At(10, 2), kRed);
  EXPECT_EQ(picture.At(34, 2), kClear);
}

TEST(Image, FiltersReadFromACopyAndSpareTheBorder) {
  // The weighted filter gives the dot 4/16 of 255, or 0x3F, and its neighbour 2/16, or 0x1F. The
  // box gives both 255 / 9, or 0x1C. Filtering in place would spoil the second pixel, which would
  // then see the dot already darkened. An unknown mode changes nothing.
  const struct {
    FilterMode mode;
    uint32_t on_the_dot, beside_it;
  } cases[] = {{FilterMode::kWeighted, 0xFF3F003F, 0xFF1F001F},
               {FilterMode::kBox, 0xFF1C001C, 0xFF1C001C},
               {FilterMode{2}, kMagenta, kClear}};
  for (const auto& [mode, on_the_dot, beside_it] : cases) {
    DSImage image;
    Load(image, ".... .M.. ....");
    image.Filter3x3(mode);
    EXPECT_EQ(ReadPicture(image.GetDC()).pixels,
              (std::vector<uint32_t>{0, 0, 0, 0, 0, on_the_dot, beside_it, 0, 0, 0, 0, 0}));
  }
}

TEST(Image, ARegionFollowsTheRowsAsTheyShow) {
  DSImage image;
  Load(image, "RRG GRR GGG");
  // The region takes in the pixels that differ from the key, or those that match it when inverted.
  // It is moved right by 1, so the picture is made 4 wide.
  const auto shape = [&](const RECT* part, bool invert) {
    const win::UniqueRegion region = image.CreateRegion(0xFF0000, 1, 0, part, invert);
    return MakePicture(
               4, 3, [&](int x, int y) { return PtInRegion(region.Get(), x, y) ? kWhite : kClear; })
        .Sketch();
  };
  EXPECT_EQ(shape(nullptr, false), "...W .W.. .WWW");
  EXPECT_EQ(shape(nullptr, true), ".WW. ..WW ....");
  // The part is cut to the image, and positions count from its corner: image row 2 shows up in row
  // 1.
  const RECT overhanging = {1, 1, 9, 9};
  EXPECT_EQ(shape(&overhanging, false), ".... .WW. ....");
}

TEST(Image, DrawsWithEachOption) {
  // Drawing starts at x = 1, so the first column keeps the white ground. With a size, a quarter of
  // the image, rounded down, is kept at both ends and the middle is tiled: 8 pixels at size 4 give
  // RG and KR. At 3 pixels the quarter is 0, so the whole image repeats. A scale of 2.4 makes 2
  // pixels 4 wide, and an extent overrides the scale.
  const struct {
    const char* image;
    bool premultiplied;
    DrawOptions options;
    const char* expected;
  } cases[] = {
      {"R. GB", true, {}, "WRWW WGBW"},
      {"R. GB", false, {}, "WRKW WGBW"},
      {"RG BY", true, {.flags = kUseSource, .source = {0, 1, 2, 2}}, "WBYW WWWW"},
      {"RG", false, {.flags = kScale, .scale_x = 2.4F, .scale_y = 2}, "WRRGGW WRRGGW"},
      {"RG", true, {.flags = kScale | kUseExtent, .scale_x = 9, .width = 4, .height = 1}, "WRRGGW"},
      {"RG", true, {.flags = kScale, .scale_x = NAN}, "WWW"},
      {"RG", false, {.flags = kUseExtent, .width = -1, .height = 1}, "WWW"},
      {"RGB", false, {.flags = kUseColorKey, .color_key = RGB(255, 0, 0)}, "WWGB"},
      {"RGB", true, {.flags = kUseColorKey, .color_key = RGB(255, 0, 0)}, "WRGB"},
      {"RGBYCMKR", true, {.flags = kSizeIsWidth, .size = 4}, "WRGKRW"},
      {"RGBYCM", false, {.flags = kSizeIsWidth, .size = 5}, "WRGBYMW"},
      {"RGB", true, {.flags = kSizeIsWidth, .size = 7}, "WRGBRGBRW"},
      {"R G B Y", true, {.flags = kSizeIsHeight, .size = 3}, "WR WG WY WW"},
      // No middle is left between the ends, or far more is asked for than can show.
      {"RGBY", true, {.flags = kSizeIsWidth, .size = 2}, "WRYW"},
      {"RGBY", true, {.flags = kSizeIsWidth, .size = 1}, "WRWW"},
      {"RGBY", true, {.flags = kSizeIsWidth, .size = 0}, "WWWW"},
      {"R", true, {.flags = kSizeIsWidth | kSizeIsHeight, .size = 100'000'000}, "WRR WRR"},
  };
  DSImage image;
  for (const auto& test : cases) {
    SCOPED_TRACE(&test - cases);
    Load(image, test.image, test.premultiplied);
    const Picture drawn =
        Drawn(test.expected, kWhite, [&](HDC dc) { image.Draw(dc, 1, 0, &test.options); });
    EXPECT_EQ(drawn.Sketch(), test.expected);
  }

  Load(image, "R", false);
  const DrawOptions half = {.flags = kUseAlpha, .alpha = 128};
  // Red at 128 of 255 gives 0x80, and the blue ground keeps the other 127, or 0x7F.
  EXPECT_EQ(Drawn("B", kBlue, [&](HDC dc) { image.Draw(dc, 0, 0, &half); }).At(0, 0), 0xFF80007FU);
}

TEST(Image, DrawsGridsFramesAndTilesWithOrWithoutAlpha) {
  constexpr RECT kTarget = {0, 0, 6, 4};
  constexpr RECT kCorners = UniformMargins(1);
  constexpr RECT kRight = {3, 0, 6, 3};
  constexpr char kNothing[] = "...... ...... ...... ......";
  constexpr char kRightGrid[] = "YKKKKC KWWWWK KWWWWK MKKKKY";
  DSImage image;
  // The image is two 3 by 3 frames side by side. DrawFrame with index 1 of 2 therefore matches the
  // nine grid of kRight, and a count of 0 draws nothing. An empty source in DrawPart means the
  // whole image. Two sketches are smaller than the target, so just its visible corner is compared.
  const struct {
    const char* expected;
    std::function<void(HDC)> draw;
  } cases[] = {
      {kRightGrid, [&](HDC dc) { image.DrawNineGrid(dc, kTarget, kCorners, kRight, 255); }},
      {kRightGrid, [&](HDC dc) { image.DrawFrame(dc, kTarget, 1, 2, 255, kCorners); }},
      {kNothing, [&](HDC dc) { image.DrawFrame(dc, kTarget, 0, 0, 255, kCorners); }},
      {"RGBYKC GGGKWK GGGKWK BGRMKY",
       [&](HDC dc) { image.DrawPart(dc, kTarget, {}, kCorners, 255); }},
      {"YYKKCC KKWWKK",
       [&](HDC dc) {
         image.DrawStretched(dc, {0, 0, 6, 3}, kRight, 255);
       }},
      {"RGBYKCRG GGGKWKGG BGRMKYBG RGBYKCRG",
       [&](HDC dc) {
         image.DrawTiled(dc, {0, 0, 8, 4}, TileMode::kBoth);
       }},
      {"RRGGBB",
       [&](HDC dc) {
         image.DrawTiled(dc, {0, 0, 12, 3}, TileMode::kStretch);
       }},
      {"... .RG .GG", [&](HDC dc) { image.DrawDIBits(dc, 1, 1); }},
  };
  for (const auto& [expected, draw] : cases) {
    for (const bool premultiplied : {true, false}) {
      Load(image, "RGBYKC GGGKWK BGRMKY", premultiplied);
      if (!premultiplied) image.ClearAlpha();
      Picture drawn = Drawn(expected, kClear, draw);
      Picture wanted = SketchedPicture(expected);
      for (Picture* picture : {&drawn, &wanted}) {
        for (uint32_t& pixel : picture->pixels) {
          // Without premultiplied alpha the alpha byte on the canvas carries no meaning, so it is
          // set in both pictures and the colours alone are compared.
          pixel |= premultiplied ? 0 : kBlack;
        }
      }
      EXPECT_EQ(drawn.Sketch(), wanted.Sketch()) << premultiplied;
    }
    image.Release();
    // The same call on a released image must leave the canvas untouched.
    EXPECT_EQ(Drawn(kNothing, kClear, draw).Sketch(), kNothing);
  }
}

}  // namespace
}  // namespace ostrel::ui
