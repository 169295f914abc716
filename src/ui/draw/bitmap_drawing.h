#pragma once

#include "win/windows.h"

#include "ui/draw/geometry.h"
#include "ui/draw/memory_bitmap.h"
#include "util/compositing.h"

// Drawing a bitmap once; `MemoryBitmap` describes each operation. A null or empty bitmap draws
// nothing. One that a `MemoryBitmap` holds is drawn all the same, at the price of a copy.

namespace ostrel::ui {

using util::GetBitmapSize;
using util::StripFrame;

/// A state image is a strip of this many frames: normal, hot, pushed, disabled.
constexpr int kStateFrameCount = 4;

void DrawBitmapInRect(HDC dc, const RECT& target, HBITMAP bitmap, const RECT& corners = kNoMargins);
void DrawBitmapFrame(HDC dc, const RECT& target, HBITMAP bitmap, const RECT& corners,
                     int frame_index, int frame_count, BYTE alpha = kOpaque);
void DrawBitmapSplitFrame(HDC dc, const RECT& target, HBITMAP bitmap, const RECT& corners,
                          int frame_index, int frame_count, bool on_arm, int arm_width);
void DrawBitmapPart(HDC dc, const RECT& target, HBITMAP bitmap, const RECT& source);
/// The rows from `row` down as a nine-grid.
void DrawBitmapFromRow(HDC dc, const RECT& target, HBITMAP bitmap, const RECT& corners, int row);
void StretchBitmap(HDC dc, const RECT& target, HBITMAP bitmap);
void TileBitmap(HDC dc, const RECT& target, HBITMAP bitmap, TileMode mode);

/// A brush or a pen would leave alpha at 0, and so cut a hole into a layered window.
void FillOpaque(HDC dc, const RECT& rect, COLORREF color);

/// Shrinks `rect` to the size of one frame, centred as by `CenteredRect`.
void CenterFrameRect(HBITMAP bitmap, int frame_count, RECT* rect);

}  // namespace ostrel::ui
