#include "ui/draw/pixel_runs.h"

#include <algorithm>

#include "ui/draw/hsl.h"
#include "ui/draw/pixel.h"

namespace ostrel::ui {
namespace {

const bool has_sse2 = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE);

void Fill(PixelRun run, uint32_t value) {
  for (uint32_t& pixel : run) {
    pixel = value;
  }
}

void Copy(PixelRun target, ConstPixelRun source) {
  const size_t count = std::min(target.size(), source.size());
  for (size_t i = 0; i < count; ++i) {
    target[i] = source[i];
  }
}

void XorWith(PixelRun run, uint32_t value) {
  for (uint32_t& pixel : run) {
    pixel ^= value;
  }
}

void OrWith(PixelRun run, uint32_t value) {
  for (uint32_t& pixel : run) {
    pixel |= value;
  }
}

void AndWith(PixelRun run, uint32_t value) {
  for (uint32_t& pixel : run) {
    pixel &= value;
  }
}

void Grey(PixelRun run) {
  for (uint32_t& pixel : run) {
    const int average = (RedOf(pixel) + GreenOf(pixel) + BlueOf(pixel)) / 3;
    pixel = MakePixel(AlphaOf(pixel), average, average, average);
  }
}

void SwapAlpha(PixelRun run) {
  for (uint32_t& pixel : run) {
    pixel = AlphaOf(pixel) == 0 ? pixel | kAlphaMask : 0;
  }
}

void ColorKey(PixelRun run, uint32_t key) {
  for (uint32_t& pixel : run) {
    if ((pixel & kColorMask) == (key & kColorMask)) pixel = 0;
  }
}

void Premultiply(PixelRun run) {
  for (uint32_t& pixel : run) {
    const int alpha = AlphaOf(pixel);
    if (alpha == kChannelMax) continue;
    pixel = MakePixel(alpha, RedOf(pixel) * alpha >> 8, GreenOf(pixel) * alpha >> 8,
                      BlueOf(pixel) * alpha >> 8);
  }
}

void AdjustHsl(PixelRun run, const HslAdjustment& adjustment) {
  const HslAdjuster<float> adjuster(adjustment);
  for (uint32_t& pixel : run) {
    const auto [alpha, red, green, blue] =
        adjuster.Adjust({static_cast<float>(AlphaOf(pixel)), static_cast<float>(RedOf(pixel)),
                         static_cast<float>(GreenOf(pixel)), static_cast<float>(BlueOf(pixel))});
    pixel = MakePixel(AlphaOf(pixel), static_cast<int>(red), static_cast<int>(green),
                      static_cast<int>(blue));
  }
}

void Reverse(PixelRun run) { std::ranges::reverse(run); }

void Exchange(PixelRun a, PixelRun b) { std::ranges::swap_ranges(a, b); }

void Stretch(PixelRun target, ConstPixelRun source) {
  if (!source.empty()) StretchFrom(target, source, 0, StretchStep(source.size(), target.size()));
}

}  // namespace

void StretchFrom(PixelRun target, ConstPixelRun source, uint64_t position, uint64_t step) {
  for (uint32_t& pixel : target) {
    pixel = source[position >> kFixedPointBits];
    position += step;
  }
}

const PixelOperations kScalarPixelOperations = {
    Fill,     Copy,        XorWith,   OrWith,  AndWith,  Grey,   SwapAlpha,
    ColorKey, Premultiply, AdjustHsl, Reverse, Exchange, Stretch};

const PixelOperations& Pixels() { return has_sse2 ? kSse2PixelOperations : kScalarPixelOperations; }

}  // namespace ostrel::ui
