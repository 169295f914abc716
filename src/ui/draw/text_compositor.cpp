#include "ui/draw/text_compositor.h"

#include "ui/draw/geometry.h"
#include "ui/draw/pixel.h"
#include "ui/draw/text_contrast.h"

namespace ostrel::ui {
namespace {

constexpr int kBlurPasses = 2;

constexpr int Brightness(uint32_t pixel) {
  return (RedOf(pixel) + 2 * GreenOf(pixel) + BlueOf(pixel)) / 4;
}

constexpr uint32_t PremultiplyRounded(uint32_t pixel) {
  return ScalePixel(pixel | kAlphaMask, AlphaOf(pixel));
}

/// Calls `combine(target pixel, source pixel)` wherever the source at `origin` meets the target.
template <typename Combine>
void ForEachOverlap(const PixelView& target, POINT origin, const PixelView& source,
                    const Combine& combine) {
  const RECT area = Intersection(RectOfSize({target.width, target.height}),
                                 RectAt(origin, {source.width, source.height}));
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      combine(target.At(x, y), source.At(x - origin.x, y - origin.y));
    }
  }
}

/// Replaces each of `count` values, `stride` apart, by the mean of the `box` that follow it.
void BlurLine(uint32_t* line, int count, size_t stride, int box) {
  const auto value = [&](int i) { return i < count ? line[i * stride] : 0; };
  uint32_t sum = 0;
  for (int i = 1; i <= box; ++i) {
    sum += value(i);
  }
  for (int i = 0; i < count; ++i) {
    line[i * stride] = sum / box;
    sum = sum - value(i + 1) + value(i + 1 + box);
  }
}

}  // namespace

void ComposeTextPixels(const PixelView& target, POINT origin, const PixelView& text,
                       COLORREF color) {
  const uint32_t ink = PixelFromColor(color);
  const int brightness = Brightness(ink);
  ForEachOverlap(target, origin, text, [&](uint32_t& pixel, uint32_t drawn) {
    const int raw = kChannelMax - Brightness(drawn);
    if (raw == 0) return;
    const int coverage = CorrectCoverage(raw, brightness);
    const auto mix = [coverage](int from, int to) {
      return from + (to - from) * coverage / kChannelMax;
    };
    pixel = MakePixel(mix(AlphaOf(pixel), kChannelMax), mix(RedOf(pixel), RedOf(ink)),
                      mix(GreenOf(pixel), GreenOf(ink)), mix(BlueOf(pixel), BlueOf(ink)));
  });
}

std::vector<uint32_t> BuildGlowMask(const PixelView& text, const Glow& glow) {
  // The blur looks right and down only, so the marks start that far off to end up centred.
  const int shift = glow.size + 1;
  std::vector<uint32_t> values(static_cast<size_t>(text.width + shift) * (text.height + shift));
  const PixelView mask = {values.data(), text.width + shift, text.height + shift};
  for (const POINT offset : {POINT{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
    ForEachOverlap(mask, {shift - offset.x, shift - offset.y}, text,
                   [&](uint32_t& value, uint32_t drawn) {
                     if ((drawn & kColorMask) != kColorMask) value = glow.alpha;
                   });
  }
  for (int pass = 0; pass < kBlurPasses; ++pass) {
    for (int y = 0; y < mask.height; ++y) {
      BlurLine(&mask.At(0, y), mask.width, 1, glow.size);
    }
    for (int x = 0; x < mask.width; ++x) {
      BlurLine(&mask.At(x, 0), mask.height, mask.width, glow.size);
    }
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(text.width) * text.height);
  ForEachOverlap({pixels.data(), text.width, text.height}, {}, mask,
                 [&](uint32_t& pixel, uint32_t value) {
                   pixel = ScalePixel(PixelFromColor(glow.color), value);
                 });
  return pixels;
}

void BlendGlow(const PixelView& target, POINT origin, const PixelView& glow, bool premultiplied) {
  ForEachOverlap(target, origin, glow, [&](uint32_t& pixel, uint32_t over) {
    if (AlphaOf(over) == 0) return;
    const uint32_t under = premultiplied ? pixel : PremultiplyRounded(pixel);
    // No channel of `over` exceeds its alpha, so none of the sums carries.
    const uint32_t blended = ScalePixel(under, kChannelMax - AlphaOf(over)) + over;
    pixel = premultiplied ? blended : UnpremultiplyPixel(blended);
  });
}

void ApplyTextGlow(const PixelView& target, POINT origin, const PixelView& text, const Glow& glow) {
  std::vector<uint32_t> pixels = BuildGlowMask(text, glow);
  BlendGlow(target, origin, {pixels.data(), text.width, text.height}, glow.premultiplied);
}

}  // namespace ostrel::ui
