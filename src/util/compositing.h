#pragma once

#include "win/windows.h"

#include <cstdint>
#include <optional>
#include <span>

#include "win/gdi.h"

// Blending of premultiplied 32-bit pixels. Margins are RECTs that hold four widths. Whatever is
// null, empty or inverted draws nothing.

namespace ostrel::util {

constexpr BYTE kOpaque = 255;

/// Not empty, and within the coordinates that GDI can address, so that no extent overflows.
constexpr bool IsDrawable(const RECT& rect) {
  constexpr int kLimit = 1 << 27;
  return -kLimit < rect.left && rect.left < rect.right && rect.right < kLimit &&
         -kLimit < rect.top && rect.top < rect.bottom && rect.bottom < kLimit;
}

/// 0 x 0 for what is no bitmap.
SIZE GetBitmapSize(HBITMAP bitmap);

inline RECT GetBitmapRect(HBITMAP bitmap) {
  const SIZE size = GetBitmapSize(bitmap);
  return {0, 0, size.cx, size.cy};
}

/// Where one of a strip's equal side-by-side frames lies; all zero when it has no such frame.
constexpr RECT StripFrame(SIZE strip, int index, int count) {
  if (index < 0 || index >= count) return {};
  const int width = strip.cx / count;
  return {width * index, 0, width * (index + 1), strip.cy};
}

/// Describes 32-bit pixels, in bottom-up rows for a positive height and top-down for a negative.
constexpr BITMAPINFO Dib32Info(int width, int height) {
  return {{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB}};
}

/// A zeroed DIB section as `Dib32Info` describes it; null for a size that is empty or whose bytes
/// cannot be counted in an int. `bits` may be null.
win::UniqueBitmap CreateDib32(HDC dc, int width, int height, uint32_t** bits);

/// The size and pixels of a 32-bit DIB section; nothing for any other bitmap.
std::optional<BITMAP> GetDib32(HBITMAP bitmap);

/// Fills `pixels` with the top-down 32-bit rows of a bitmap of that size, whatever its format.
bool ReadBitmapPixels(HBITMAP bitmap, SIZE size, uint32_t* pixels);

/// One AlphaBlend with per-pixel alpha, stretching when the sizes differ.
bool BlendRect(HDC dc, const RECT& target, HDC source_dc, const RECT& source, BYTE alpha = kOpaque);

/// A grid line: where it runs in the target, and where in the source.
struct GridLine {
  int target;
  int source;
};

/// Blends each cell between neighbouring lines, row by row. False when none was drawn.
bool BlendGrid(HDC dc, HDC source_dc, std::span<const GridLine> columns,
               std::span<const GridLine> rows, BYTE alpha);

/// The corners unscaled, the edges stretched along their length, the centre both ways.
bool DrawNineSlice(HDC dc, const RECT& target, HDC source_dc, const RECT& source, BYTE alpha,
                   const RECT& margins);

void DrawStripFrameNineSlice(HDC dc, const RECT& target, HBITMAP strip, const RECT& margins,
                             int frame_index, int frame_count, BYTE alpha);

void AlphaBlendBitmap(HDC dc, HBITMAP bitmap, const RECT& target, const RECT& source);

/// Blends the overlay, at its own size, onto the base's top-left corner. Returns the base.
HBITMAP OverlayBitmap(HBITMAP base, win::UniqueBitmap overlay);

/// A brush that paints the child with what its parent shows behind it.
win::UniqueBrush CaptureParentBackgroundBrush(HWND child, HWND parent);

}  // namespace ostrel::util
