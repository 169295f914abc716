#pragma once

#include "win/windows.h"

#include <algorithm>

#include "ui/draw/bitmap_drawing.h"
#include "ui/draw/geometry.h"
#include "ui/draw/skin_holder.h"

// Content is laid out from the left: each piece is placed in an area, which then starts after it.

namespace ostrel::ui {

constexpr SIZE kButtonIconSize = {kSmallIconSize, kSmallIconSize};
constexpr int kDefaultButtonSpace = 2;

/// The size of each of a strip's frames; zero for a count below 1.
inline SIZE FrameSize(const SkinImage& strip, int frame_count) {
  return SizeOf(StripFrame(strip.GetSize(), 0, frame_count));
}

/// The area with its left edge moved to the right.
constexpr RECT Indented(const RECT& area, int indent) {
  return PaddedRect(area, {indent, 0, 0, 0});
}

/// A rectangle of the size at the area's left edge, halfway down. One that is too high juts out
/// above and below.
constexpr RECT AtLeftMiddle(const RECT& area, SIZE size) {
  return RectAt({area.left, CenteredOrigin(area, size).y}, size);
}

/// The size of two pieces in a row.
constexpr SIZE SideBySide(SIZE first, SIZE second, int gap = 0) {
  return {AddClamped(first.cx, int64_t{gap} + second.cx), std::max(first.cy, second.cy)};
}

}  // namespace ostrel::ui
