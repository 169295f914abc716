#pragma once

#include "win/windows.h"

#include "util/compositing.h"

// Sources hold premultiplied pixels. Empty or inverted rectangles draw nothing.

namespace ostrel::ui {

using util::kOpaque;

/// Stretches the source over `target` with the corners at their own size. A pair of margins that
/// the source cannot hold becomes 0, in `*corners` too; a target no larger than the margins takes
/// the source stretched whole. False when nothing was drawn.
bool DrawNineGrid(HDC dc, const RECT& target, HDC source_dc, const RECT& source, BYTE alpha,
                  RECT* corners);

/// As `DrawNineGrid`, but the middle of the source, of size `center`, keeps its size too and
/// lands in the middle of the target. Only the bands between it and the margins stretch.
bool DrawNineGridWithCenter(HDC dc, const RECT& target, HDC source_dc, const RECT& source,
                            BYTE alpha, RECT* corners, SIZE center);

}  // namespace ostrel::ui
