#pragma once

#include "win/windows.h"

#include "util/gdi_plus.h"

namespace ostrel::ui {

/// A GDI+ copy of a 32-bit DIB section; empty for any other bitmap.
util::GdiplusBitmap DibToGdiplusBitmap(HBITMAP bitmap);

/// Scales part of a 32-bit DIB section into the target with bicubic interpolation.
void DrawGdiplusBitmapHQ(HDC dc, const RECT& target, HBITMAP bitmap, const RECT& source);

}  // namespace ostrel::ui
