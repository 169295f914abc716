#pragma once

#include "win/windows.h"

#include <cstdint>
#include <vector>

// Turns text that GDI drew black on white into pixels with alpha. Whatever falls outside the
// target is left out.

namespace ostrel::ui {

/// Somebody else's top-down 32-bit pixels.
struct PixelView {
  uint32_t* bits;
  int width;
  int height;

  uint32_t& At(int x, int y) const { return bits[static_cast<size_t>(y) * width + x]; }
};

struct Glow {
  COLORREF color;
  /// How far it reaches beyond the text; at least 1.
  int size;
  BYTE alpha;
  /// Whether the target's pixels are.
  bool premultiplied;
};

/// Moves the target's pixels toward the opaque colour, as far as the text at `origin` covers them.
void ComposeTextPixels(const PixelView& target, POINT origin, const PixelView& text,
                       COLORREF color);

/// The glow around the text as premultiplied pixels, as many as the text has.
std::vector<uint32_t> BuildGlowMask(const PixelView& text, const Glow& glow);

/// Lays premultiplied pixels over the target at `origin`.
void BlendGlow(const PixelView& target, POINT origin, const PixelView& glow, bool premultiplied);

void ApplyTextGlow(const PixelView& target, POINT origin, const PixelView& text, const Glow& glow);

}  // namespace ostrel::ui
