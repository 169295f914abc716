#include <gtest/gtest.h>

#include <algorithm>

#include "rig/leaks.h"
#include "ui/draw/geometry.h"
#include "ui/draw/glow_text.h"
#include "ui/draw/painted.h"
#include "ui/draw/pixel.h"
#include "ui/draw/skin_resources.h"
#include "ui/draw/skin_text.h"
#include "ui/draw/text_compositor.h"
#include "ui/draw/text_contrast.h"

namespace ostrel::ui {
namespace {

using namespace rig;

constexpr COLORREF kRedInk = RGB(255, 0, 0);

class SkinText : public testing::Test {
 protected:
  DSSkinResources skin_;
  HFONT font_ = skin_.GetFont(870, false);
};

TEST(TextContrast, PassesThroughItsSamplesAndNeverFallsOrWraps) {
  const struct {
    int row, coverage, base, slope;
  } samples[] = {{1, 64, 59, 11}, {1, 128, 121, 15}, {1, 192, 186, 11},
                 {5, 64, 45, 49}, {5, 128, 95, 67},  {5, 192, 161, 51},
                 {9, 64, 36, 80}, {9, 128, 74, 108}, {9, 192, 140, 83}};
  for (const auto& sample : samples) {
    const TextContrast entry = GetTextContrastTable()[sample.row - 1][sample.coverage];
    EXPECT_EQ(entry.base, sample.base);
    EXPECT_EQ(entry.slope, sample.slope);
  }
  for (int brightness = 0; brightness <= 255; ++brightness) {
    ASSERT_EQ(CorrectCoverage(0, brightness), 0);
    ASSERT_EQ(CorrectCoverage(255, brightness), 255);
    for (int coverage = 1; coverage <= 255; ++coverage) {
      const int step =
          CorrectCoverage(coverage, brightness) - CorrectCoverage(coverage - 1, brightness);
      ASSERT_TRUE(step >= 0 && step <= 3) << brightness << " " << coverage;
    }
  }
}

TEST(TextCompositor, MovesPixelsTowardTheColourByTheCorrectedCoverage) {
  const auto composed = [](COLORREF color, uint32_t background) {
    std::vector<uint32_t> text = {0x000000, 0xFFFFFF, 0x7F7F7F, 0x000000, 0x000000};
    std::vector<uint32_t> target(3, background);
    ComposeTextPixels({target.data(), 3, 1}, {-1, 0}, {text.data(), 5, 1}, color);
    return target;
  };
  using Row = std::vector<uint32_t>;
  EXPECT_EQ(composed(RGB(0, 0, 0), kClear), (Row{kClear, 0x80000000, kBlack}));
  EXPECT_EQ(composed(RGB(0, 0, 0), kRed), (Row{kRed, 0xFF7F0000, kBlack}));
  EXPECT_EQ(composed(RGB(255, 255, 255), kClear), (Row{kClear, 0xB5B5B5B5, kWhite}));
}

TEST_F(SkinText, IsPremultipliedOnAClearSurfaceAndLeavesAnOpaqueOneOpaque) {
  const auto paint = [&](HDC dc) {
    DrawSkinText(dc, L"Hello 下载失败", -1, {0, 0, 200, 40}, kCentredLine, font_, kRedInk);
  };
  const Picture clear = Painted(200, 40, paint);
  SavePicture(L"skin_text", clear);
  EXPECT_GT(clear.Count(kRed), 50);
  EXPECT_TRUE(std::ranges::all_of(clear.pixels, [](uint32_t pixel) {
    return pixel == MakePixel(AlphaOf(pixel), AlphaOf(pixel), 0, 0);
  }));
  const Picture opaque = Painted(200, 40, paint, kBlue);
  EXPECT_EQ(ToText(opaque.InkBounds(kBlue)), ToText(clear.InkBounds()));
  EXPECT_TRUE(std::ranges::all_of(opaque.pixels, [](uint32_t p) { return AlphaOf(p) == 255; }));
}

TEST_F(SkinText, LosesNothingToItsSmallScratchSurface) {
  const RECT rect = {10, 10, 290, 190};
  const wchar_t* const kTexts[] = {L"jiffy &W",
                                   L"first line\nand\ta second one that is far too long",
                                   L"请检查网络连接后重试，请检查网络连接后重试"};
  const UINT kFormats[] = {0,
                           kCentredLine,
                           DT_RIGHT | DT_BOTTOM | DT_SINGLELINE,
                           DT_CENTER | DT_VCENTER,
                           DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS,
                           kLeftLine | DT_END_ELLIPSIS | DT_MODIFYSTRING,
                           DT_EDITCONTROL | DT_NOPREFIX | DT_WORDBREAK};
  for (const wchar_t* text : kTexts) {
    for (const UINT format : kFormats) {
      const Picture direct = Painted(300, 200, [&](HDC dc) {
        const win::Selection selection(dc, font_);
        RECT area = rect;
        EXPECT_EQ(DrawGlowTextWhite(dc, text, -1, &area, format, kRedInk, 0), S_OK);
      });
      const Picture shifted = Painted(300, 200, [&](HDC dc) {
        SetViewportOrgEx(dc, -500, -700, nullptr);
        DrawSkinText(dc, text, -1, RectAt({510, 710}, SizeOf(rect)), format, font_, kRedInk);
      });
      EXPECT_GT(direct.Count(kRed), 0);
      EXPECT_TRUE(shifted == direct) << text << " in format " << format;
    }
  }
}

TEST_F(SkinText, MeasuresWhatItDrawsAndLeavesTheContextAsItWas) {
  SIZE size = {};
  const auto paint = [&](HDC dc) {
    const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    size = MeasureSkinText(dc, L"Measure", kMeasureLine, font_);
    DrawSkinText(dc, L"Measure", -1, kUnboundedRect, 0, font_, kRedInk);
    DrawSkinText(dc, L"inverted", -1, {200, 40, 0, 0}, 0, font_, kRedInk);
    DrawSkinText(dc, nullptr, -1, kUnboundedRect, 0, font_, kRedInk);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  };
  const RECT ink = Painted(200, 40, paint).InkBounds();
  EXPECT_EQ(size.cy, 24);
  EXPECT_NEAR(ink.right, size.cx, 3);
  const int objects = CountGdiObjects();
  Painted(200, 40, paint);
  EXPECT_EQ(CountGdiObjects(), objects);
}

TEST_F(SkinText, GlowsEvenlyAroundTheText) {
  const auto glowing = [&](int size, bool premultiplied) {
    return Painted(160, 50, [&](HDC dc) {
      const win::Selection selection(dc, font_);
      SetViewportOrgEx(dc, 10, 10, nullptr);
      RECT rect = {0, 0, 140, 30};
      DrawGlowText(dc, L"Glow 光", -1, &rect, 0, kRedInk, RGB(0, 0, 255), size, 250, premultiplied);
    });
  };
  const RECT text = glowing(0, true).InkBounds();
  const Picture picture = glowing(4, true);
  SavePicture(L"glow_text", picture);
  const RECT glow = picture.InkBounds();
  for (const int reach : {text.left - glow.left, text.top - glow.top, glow.right - text.right,
                          glow.bottom - text.bottom}) {
    EXPECT_NEAR(reach, 3, 1);
  }
  EXPECT_EQ(picture.Count(kRed), glowing(0, true).Count(kRed));

  const uint32_t rim = picture.At(text.left - 1, (text.top + text.bottom) / 2);
  EXPECT_GT(AlphaOf(rim), 0);
  EXPECT_EQ(rim, MakePixel(AlphaOf(rim), 0, 0, AlphaOf(rim)));
  EXPECT_EQ(glowing(4, false).At(text.left - 1, (text.top + text.bottom) / 2),
            MakePixel(AlphaOf(rim), 0, 0, 255));
}

TEST_F(SkinText, GlowMeasuresOnAnyContextButDrawsOnlyOnASurface) {
  const win::UniqueDc dc(CreateCompatibleDC(nullptr));
  const win::Selection selection(dc.Get(), font_);
  RECT rect = {0, 0, 100, 100};
  EXPECT_EQ(DrawGlowTextWhite(dc.Get(), L"x", -1, &rect, 0, kRedInk, 0), E_INVALIDARG);
  EXPECT_EQ(DrawGlowTextWhite(nullptr, L"x", -1, &rect, 0, kRedInk, 0), E_FAIL);
  EXPECT_EQ(DrawGlowTextWhite(dc.Get(), L"x", -1, &rect, DT_CALCRECT, kRedInk, 3), S_OK);
  const SIZE bare = MeasureSkinText(dc.Get(), L"x", 0, font_);
  EXPECT_EQ(ToText(rect), ToText(RectOfSize(PaddedSize(bare, UniformMargins(3)))));
}

}  // namespace
}  // namespace ostrel::ui
