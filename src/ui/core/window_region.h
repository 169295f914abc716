#pragma once

#include "win/windows.h"

#include "win/gdi.h"

// Window shapes from mask bitmaps, whose top-left pixel gives the transparent colour.

namespace ostrel::ui {

/// The mask's shape at the size of `target`: the margins keep their size and the middle is solid.
/// Null when the target is empty or smaller than the margins, or the mask cannot be read.
win::UniqueRegion CreateSkinWindowRegion(HBITMAP mask, const RECT& margins, const RECT& target);

/// The mask's opaque pixels, moved by (x, y). Null when the mask cannot be read.
win::UniqueRegion CreateBitmapRegion(HBITMAP mask, int x, int y);

}  // namespace ostrel::ui
