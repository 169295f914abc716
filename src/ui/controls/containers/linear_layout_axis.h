#pragma once

#include "win/windows.h"

#include <cstdint>
#include <span>

#include "ui/controls/containers/layout_flags.h"

// The arithmetic of a linear layout, which is the same for a row and for a column.

namespace ostrel::ui {

/// A child during one pass of measuring or laying out.
struct LinearLayoutItem {
  Weak<DSControl> child;
  SIZE size{};
  LayoutFlags flags = 0;
  /// "layout_x" and "layout_y". A positive one places the child, outside the flow.
  POINT offset{};
  int weight = 0;
  /// Where the pass has put it.
  POINT origin{};
};

/// One of the two directions.
struct LayoutAxis {
  LONG SIZE::*length;
  LONG POINT::*position;
  LayoutFlags center_flag;
  LayoutFlags end_flag;
  const wchar_t* maximum_attribute;
};

constexpr LayoutAxis kHorizontalAxis = {&SIZE::cx, &POINT::x, kLayoutCenter, kLayoutRight,
                                        L"layout_max_width"};
constexpr LayoutAxis kVerticalAxis = {&SIZE::cy, &POINT::y, kLayoutVCenter, kLayoutBottom,
                                      L"layout_max_height"};

/// The layout's room along one axis. A scroll bar shortens `length` and leaves `end`.
struct LayoutSpan {
  int64_t start;
  int64_t end;
  int64_t length;
};

using LinearLayoutItems = std::span<LinearLayoutItem>;

/// How long the items are end to end, or how far a placed one reaches when that is more.
int64_t MeasureAlong(const LayoutAxis& axis, LinearLayoutItems items);
/// How far the items reach side by side.
int64_t MeasureAcross(const LayoutAxis& axis, LinearLayoutItems items);

/// The direction in which a layout lines its items up.
struct LinearFlow {
  LayoutAxis axis;
  LayoutSpan span;
  int space;
  /// The bar is one of the items, and no gap is kept for it.
  bool has_scroll_bar;
  /// Each unit of weight gets the same whole number of pixels, and the first weighted item the
  /// rest. Otherwise each share is rounded down by itself, and the rest stays free.
  bool whole_units;
};

/// Stretches the items by their weights up to their maximum lengths, and places them.
void PlaceAlong(const LinearFlow& flow, LinearLayoutItems items);
/// Places each item by its offset or its gravity.
void PlaceAcross(const LayoutAxis& axis, const LayoutSpan& span, LinearLayoutItems items);

}  // namespace ostrel::ui
