#pragma once

#include "win/windows.h"

#include <algorithm>
#include <cstdint>

// Single pixels of a 32-bit surface: 0xAARRGGBB, where a COLORREF is 0x00BBGGRR.

namespace ostrel::ui {

constexpr int kChannelMax = 255;
constexpr uint32_t kAlphaMask = 0xFF000000;
constexpr uint32_t kColorMask = 0x00FFFFFF;

constexpr BYTE ClampToByte(int value) { return std::clamp(value, 0, kChannelMax); }

constexpr int AlphaOf(uint32_t pixel) { return static_cast<BYTE>(pixel >> 24); }
constexpr int RedOf(uint32_t pixel) { return static_cast<BYTE>(pixel >> 16); }
constexpr int GreenOf(uint32_t pixel) { return static_cast<BYTE>(pixel >> 8); }
constexpr int BlueOf(uint32_t pixel) { return static_cast<BYTE>(pixel); }

/// Each channel is limited to a byte.
constexpr uint32_t MakePixel(int alpha, int red, int green, int blue) {
  return uint32_t{ClampToByte(alpha)} << 24 | ClampToByte(red) << 16 | ClampToByte(green) << 8 |
         ClampToByte(blue);
}

/// The colour's channels as they are, under the given alpha.
constexpr uint32_t PixelFromColor(COLORREF color, int alpha = kChannelMax) {
  return MakePixel(alpha, GetRValue(color), GetGValue(color), GetBValue(color));
}

/// All four channels times `factor` / 255, rounded.
constexpr uint32_t ScalePixel(uint32_t pixel, BYTE factor) {
  const auto scale = [factor](int value) {
    return (value * factor + kChannelMax / 2) / kChannelMax;
  };
  return MakePixel(scale(AlphaOf(pixel)), scale(RedOf(pixel)), scale(GreenOf(pixel)),
                   scale(BlueOf(pixel)));
}

/// Divides the colour channels by the alpha. A transparent pixel stays as it is.
constexpr uint32_t UnpremultiplyPixel(uint32_t pixel) {
  const int alpha = AlphaOf(pixel);
  if (alpha == 0) return pixel;
  return MakePixel(alpha, RedOf(pixel) * kChannelMax / alpha, GreenOf(pixel) * kChannelMax / alpha,
                   BlueOf(pixel) * kChannelMax / alpha);
}

}  // namespace ostrel::ui
