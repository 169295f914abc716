#pragma once

#include "win/windows.h"

#include <optional>

#include "win/gdi.h"

// The source stays the caller's, untouched. A failure gives null.

namespace ostrel::ui {

/// The product in single precision, truncated; 0 when no int can hold it.
int ScaleExtent(int extent, float factor);

/// A 32-bit copy whose sides are multiplied by the factor and truncated.
win::UniqueBitmap ScaleBitmap(HBITMAP source, float factor);

/// A copy stretched to `size`, or of the source's size when a side is 0. It has the source's
/// format when `compatible` is set, else 16 bits per pixel.
win::UniqueBitmap CopyBitmap(HBITMAP source, SIZE size, bool compatible);

/// The icon as premultiplied pixels; a side of 0 is taken from the icon. In an icon without an
/// alpha channel, pure magenta turns transparent too.
win::UniqueBitmap IconToArgbBitmap(HICON icon, int width, int height);

/// `IconToArgbBitmap` of one of the library's icon resources.
win::UniqueBitmap LoadIconBitmap(WORD resource_id, int width, int height);

/// Where the first two pixels of the colour lie in the top row (left, right) and in the left
/// column (top, bottom). Nothing unless both hold two.
std::optional<RECT> FindMarkerPixels(HBITMAP bitmap, COLORREF marker);

}  // namespace ostrel::ui
