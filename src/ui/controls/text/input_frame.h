#pragma once

#include "win/windows.h"

#include "ui/draw/geometry.h"

// What the edit boxes and the hot-key control have in common, so that they look alike side by side.

namespace ostrel::ui {

/// The nine-grid corners of the "mask" image.
constexpr RECT kInputFrameCorners = UniformMargins(9);

/// How far a line of text stands from the edge of the padded rectangle.
constexpr int kInputTextMargin = 2;
constexpr RECT kInputTextIndent = {kInputTextMargin, 0, 0, 0};

}  // namespace ostrel::ui
