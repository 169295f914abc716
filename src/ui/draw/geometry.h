#pragma once

#include "win/windows.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "win/rect.h"

// Paddings and nine-grid corners are RECTs that hold four widths, not coordinates.

namespace ostrel::ui {

constexpr RECT kNoMargins = {};

constexpr RECT UniformMargins(int width) { return {width, width, width, width}; }

/// A sum that stops at the ends of the range: layouts can hold any number.
constexpr int AddClamped(int64_t a, int64_t b) {
  return static_cast<int>(std::clamp<int64_t>(a + b, INT_MIN, INT_MAX));
}

constexpr RECT RectAt(POINT origin, SIZE size) {
  return {origin.x, origin.y, AddClamped(origin.x, size.cx), AddClamped(origin.y, size.cy)};
}

constexpr RECT RectOfSize(SIZE size) { return {0, 0, size.cx, size.cy}; }

constexpr SIZE SizeOf(const RECT& rect) {
  return {AddClamped(rect.right, -int64_t{rect.left}), AddClamped(rect.bottom, -int64_t{rect.top})};
}

/// The rectangle moved in by the padding; inverted when the padding does not fit.
constexpr RECT PaddedRect(const RECT& rect, const RECT& padding) {
  return {AddClamped(rect.left, padding.left), AddClamped(rect.top, padding.top),
          AddClamped(rect.right, -int64_t{padding.right}),
          AddClamped(rect.bottom, -int64_t{padding.bottom})};
}

/// The size of some content with the padding around it.
constexpr SIZE PaddedSize(SIZE content, const RECT& padding) {
  return {AddClamped(content.cx, int64_t{padding.left} + padding.right),
          AddClamped(content.cy, int64_t{padding.top} + padding.bottom)};
}

/// Where something of that size starts in the middle of the area, which it may overhang.
constexpr POINT CenteredOrigin(const RECT& area, SIZE size) {
  const SIZE room = SizeOf(area);
  return {AddClamped(area.left, (int64_t{room.cx} - size.cx) / 2),
          AddClamped(area.top, (int64_t{room.cy} - size.cy) / 2)};
}

/// A rectangle of the size in the middle of the area. One that is too large starts at the area's
/// left or top edge.
constexpr RECT CenteredRect(const RECT& area, SIZE size) {
  const POINT origin = CenteredOrigin(area, size);
  return RectAt({std::max(origin.x, area.left), std::max(origin.y, area.top)}, size);
}

/// What both rectangles cover; all zero when they do not meet.
inline RECT Intersection(const RECT& a, const RECT& b) {
  RECT common = {};
  IntersectRect(&common, &a, &b);
  return common;
}

/// Grows `total` to cover `rect`. Unlike UnionRect, it counts an empty rectangle too.
constexpr void UnionRectInto(RECT* total, const RECT& rect) {
  *total = {std::min(total->left, rect.left), std::min(total->top, rect.top),
            std::max(total->right, rect.right), std::max(total->bottom, rect.bottom)};
}

}  // namespace ostrel::ui
