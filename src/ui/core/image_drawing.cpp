/*
 * Puts an image's pixels on a device context, and splits nearly every path on `premultiplied_`:
 * such an image is blended with the caller's alpha, any other is drawn opaque. `DrawFrame` and
 * `DrawPart` only choose a source rectangle and pass it to `DrawNineGrid`, and stretched tiling
 * goes there through `DrawPart`. Nothing here changes the image.
 */
#include "ui/core/image.h"
#include "ui/draw/geometry.h"
#include "ui/draw/nine_grid.h"

namespace ostrel::ui {

// Only the right edge is tested, so `{}` means the whole image, whatever the other three sides
// hold.
RECT DSImage::PartOrWhole(const RECT& part) const {
  return part.right == 0 ? RectOfSize(GetSize()) : part;
}

// The DC may belong to `scratch`, so the caller has to keep that surface until it has finished
// drawing.
HDC DSImage::GetBlendSource(DibSurface& scratch) const {
  if (premultiplied_) return GetDC();
  scratch = OpaqueCopy(surface_);
  return scratch.GetDC();
}

void DSImage::ComputeDrawRect(RECT* target, int x, int y, const DrawOptions* options,
                              RECT* source) const {
  const DrawRects rects = ComputeDrawRects(GetSize(), {x, y}, options);
  if (target) *target = rects.target;
  if (source) *source = rects.source;
}

void DSImage::Draw(HDC dc, int x, int y, const DrawOptions* options) const {
  DrawSurface(dc, {x, y}, surface_, premultiplied_, options);
}

void DSImage::DrawDIBits(HDC dc, int x, int y) const {
  if (!IsValid()) return;
  const BITMAPINFO format = {surface_.GetHeader()};
  SetDIBitsToDevice(dc, x, y, GetWidth(), GetHeight(), 0, 0, 0, GetHeight(),
                    surface_.GetPixels().data(), &format, DIB_RGB_COLORS);
}

void DSImage::DrawStretched(HDC dc, const RECT& target, const RECT& source, BYTE alpha) const {
  if (premultiplied_) {
    util::BlendRect(dc, target, GetDC(), PartOrWhole(source), alpha);
  } else if (IsValid()) {
    CopyRectOfDc(dc, target, GetDC(), PartOrWhole(source));
  }
}

void DSImage::DrawNineGrid(HDC dc, const RECT& target, const RECT& corners, const RECT& source,
                           BYTE alpha) const {
  if (!IsValid()) return;
  DibSurface scratch;
  RECT margins = corners;
  // A plain image comes as an opaque copy and at full alpha, so blending it amounts to copying it.
  ui::DrawNineGrid(dc, target, GetBlendSource(scratch), source, premultiplied_ ? alpha : kOpaque,
                   &margins);
}

void DSImage::DrawPart(HDC dc, const RECT& target, const RECT& source, const RECT& corners,
                       BYTE alpha) const {
  DrawNineGrid(dc, target, corners, PartOrWhole(source), alpha);
}

void DSImage::DrawFrame(HDC dc, const RECT& target, int frame_index, int frame_count, BYTE alpha,
                        const RECT& corners) const {
  DrawNineGrid(dc, target, corners, util::StripFrame(GetSize(), frame_index, frame_count), alpha);
}

void DSImage::DrawTiled(HDC dc, const RECT& target, TileMode mode) const {
  // The empty source selects the whole image, and without margins the nine-grid is a single
  // stretch.
  if (mode == TileMode::kStretch) return DrawPart(dc, target, {}, kNoMargins, kOpaque);
  DibSurface scratch;
  if (IsValid()) TileSource(dc, target, GetBlendSource(scratch), GetSize(), mode);
}

}  // namespace ostrel::ui
