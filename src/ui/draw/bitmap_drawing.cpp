#include "ui/draw/bitmap_drawing.h"

#include "ui/draw/clip_scope.h"
#include "ui/draw/pixel.h"

namespace ostrel::ui {

void DrawBitmapInRect(HDC dc, const RECT& target, HBITMAP bitmap, const RECT& corners) {
  MemoryBitmap(bitmap).DrawNineGrid(dc, target, corners);
}

void DrawBitmapFrame(HDC dc, const RECT& target, HBITMAP bitmap, const RECT& corners,
                     int frame_index, int frame_count, BYTE alpha) {
  MemoryBitmap(bitmap).DrawFrame(dc, target, corners, frame_index, frame_count, alpha);
}

void DrawBitmapSplitFrame(HDC dc, const RECT& target, HBITMAP bitmap, const RECT& corners,
                          int frame_index, int frame_count, bool on_arm, int arm_width) {
  MemoryBitmap(bitmap).DrawSplitFrame(dc, target, corners, frame_index, frame_count, on_arm,
                                      arm_width);
}

void DrawBitmapPart(HDC dc, const RECT& target, HBITMAP bitmap, const RECT& source) {
  MemoryBitmap(bitmap).DrawPart(dc, target, source, kNoMargins);
}

void DrawBitmapFromRow(HDC dc, const RECT& target, HBITMAP bitmap, const RECT& corners, int row) {
  const MemoryBitmap image(bitmap);
  image.DrawPart(dc, target, {0, row, image.GetSize().cx, image.GetSize().cy}, corners);
}

void StretchBitmap(HDC dc, const RECT& target, HBITMAP bitmap) {
  MemoryBitmap(bitmap).Draw(dc, target);
}

void TileBitmap(HDC dc, const RECT& target, HBITMAP bitmap, TileMode mode) {
  MemoryBitmap(bitmap).DrawTiled(dc, target, mode);
}

void FillOpaque(HDC dc, const RECT& rect, COLORREF color) {
  const RECT visible = VisiblePart(dc, rect);
  if (IsRectEmpty(&visible)) return;
  const uint32_t pixel = PixelFromColor(color);
  const BITMAPINFO format = util::Dib32Info(1, 1);
  // This mode copies the pixel whole; the one that averages would drop its alpha.
  const int previous_mode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, visible.left, visible.top, win::Width(visible), win::Height(visible), 0, 0, 1,
                1, &pixel, &format, DIB_RGB_COLORS, SRCCOPY);
  SetStretchBltMode(dc, previous_mode);
}

void CenterFrameRect(HBITMAP bitmap, int frame_count, RECT* rect) {
  *rect = CenteredRect(*rect, SizeOf(StripFrame(GetBitmapSize(bitmap), 0, frame_count)));
}

}  // namespace ostrel::ui
