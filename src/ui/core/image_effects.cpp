/*
 * Recolours the pixels in place, without changing the size. Whole-image operations run through the
 * function table that `Pixels()` returns, while the 3x3 filter is worked out here.
 * `SetGlobalAlpha` and `SetColorKey` also set `premultiplied_`, which decides how the image is
 * drawn later.
 */
#include <array>
#include <vector>

#include "ui/core/image.h"
#include "ui/draw/geometry.h"
#include "ui/draw/pixel.h"
#include "ui/draw/pixel_runs.h"

namespace ostrel::ui {
namespace {

struct Kernel {
  std::array<int, 9> weights;
  int total;
};

constexpr Kernel kWeightedKernel = {{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16};
constexpr Kernel kBoxKernel = {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9};

/// `block` starts at the first of the nine pixels, whose rows lie `stride` apart.
uint32_t Filtered(const Kernel& kernel, ConstPixelRun block, size_t stride) {
  const auto mean = [&](int (*channel)(uint32_t)) {
    int sum = 0;
    for (size_t i = 0; i < kernel.weights.size(); ++i) {
      // `i / 3` is the row and `i % 3` the column: with a stride of 10, weight 5 goes to
      // `block[12]`.
      sum += kernel.weights[i] * channel(block[i / 3 * stride + i % 3]);
    }
    // The total is the sum of the weights, so an even area keeps its colour and no mean exceeds
    // the largest channel.
    return sum / kernel.total;
  };
  return MakePixel(kChannelMax, mean(RedOf), mean(GreenOf), mean(BlueOf));
}

}  // namespace

void DSImage::Fill(uint32_t color) { Pixels().fill(surface_.GetPixels(), color); }

void DSImage::ClearAlpha() { Pixels().and_with(surface_.GetPixels(), kColorMask); }

void DSImage::SetGlobalAlpha(BYTE alpha) {
  // An OR can only add alpha bits: 0x80 over 0x40 gives 0xC0. The colour bits stay as they are.
  Pixels().or_with(surface_.GetPixels(), MakePixel(alpha, 0, 0, 0));
  premultiplied_ = IsValid();
}

void DSImage::SetColorKey(uint32_t color) {
  // A second multiplication by alpha would darken the pixels again.
  if (premultiplied_) return;
  // The key goes first, because premultiplying changes colours and they might no longer match it.
  Pixels().color_key(surface_.GetPixels(), color);
  Pixels().premultiply(surface_.GetPixels());
  premultiplied_ = IsValid();
}

void DSImage::AdjustHsl(int hue, int saturation, int lightness) {
  Pixels().adjust_hsl(surface_.GetPixels(), {hue, saturation, lightness, premultiplied_});
}

void DSImage::Filter3x3(FilterMode mode) {
  if (mode != FilterMode::kWeighted && mode != FilterMode::kBox) return;
  const Kernel& kernel = mode == FilterMode::kBox ? kBoxKernel : kWeightedKernel;
  const PixelRun pixels = surface_.GetPixels();
  // Each result needs the old values of its neighbours, some of which the loop has already
  // overwritten.
  const std::vector<uint32_t> before(pixels.begin(), pixels.end());
  const size_t width = GetWidth();
  const size_t height = GetHeight();
  // Written as `y + 1 < height` because the sizes are unsigned: `height - 1` would wrap round for
  // an empty image.
  for (size_t y = 1; y + 1 < height; ++y) {
    for (size_t x = 1; x + 1 < width; ++x) {
      pixels[y * width + x] =
          Filtered(kernel, ConstPixelRun(before).subspan((y - 1) * width + x - 1), width);
    }
  }
}

}  // namespace ostrel::ui
