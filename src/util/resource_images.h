#pragma once

#include "win/windows.h"

#include "win/gdi.h"

// Compositing of the library's PNG resources, by name. A missing image draws nothing.

namespace ostrel::util {

/// The base with the overlay stretched over it; null without a base.
win::UniqueBitmap ComposeResourceImages(const wchar_t* base_name, const wchar_t* overlay_name);

/// Stretches the image over the base's columns from `left` to `right`. Returns the base.
HBITMAP OverlayResourceImage(HBITMAP base, const wchar_t* name, int left, int right);

/// At the image's own size. A null type is that of the library's images.
void DrawResourceImage(HDC dc, POINT point, const wchar_t* name, const wchar_t* type = nullptr);

/// A new bitmap of that part of the image; null for a missing image or an empty rectangle.
win::UniqueBitmap CutResourceImage(const wchar_t* name, const RECT& part);

}  // namespace ostrel::util
