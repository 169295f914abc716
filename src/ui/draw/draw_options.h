#pragma once

#include "win/windows.h"

#include <cstdint>

#include "ui/draw/dib_surface.h"
#include "util/compositing.h"

namespace ostrel::ui {

/// How an image or a sprite is drawn. Each flag brings fields into play, and of those that give a
/// size the later one wins. A null record has no flags.
struct DrawOptions {
  enum Flags : uint32_t {
    kUseAlpha = 1,
    kUseSource = 2,
    kScale = 4,
    /// `width` and `height`.
    kUseExtent = 8,
    /// Only for pixels that are not blended.
    kUseColorKey = 16,
    /// `size` is the width, reached by repeating the middle of the source instead of stretching.
    /// Each end keeps the source's width divided by `size`.
    kSizeIsWidth = 32,
    kSizeIsHeight = 64,
  };

  bool Has(uint32_t any_of) const { return (flags & any_of) != 0; }

  uint32_t flags = 0;
  float scale_x = 1;
  float scale_y = 1;
  int width = 0;
  int height = 0;
  int size = 0;
  BYTE alpha = util::kOpaque;
  RECT source = {};
  COLORREF color_key = 0;
};

/// Where a picture of the given size lands, and which part of it shows.
struct DrawRects {
  RECT target;
  RECT source;
};
DrawRects ComputeDrawRects(SIZE picture, POINT origin, const DrawOptions* options);

/// Premultiplied pixels are blended; others are copied unless the options ask for more.
void DrawSurface(HDC dc, POINT origin, const DibSurface& surface, bool premultiplied,
                 const DrawOptions* options);

/// Blending this gives the colours that copying the surface would.
DibSurface OpaqueCopy(const DibSurface& surface);

/// Copies without blending, stretching when the sizes differ.
void CopyRectOfDc(HDC dc, const RECT& target, HDC source_dc, const RECT& source);

}  // namespace ostrel::ui
