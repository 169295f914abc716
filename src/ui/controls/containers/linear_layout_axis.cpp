/*
 * Does the arithmetic of a linear layout for either direction, with member pointers in the axis
 * choosing between x and y. The measuring functions return the extent of the content without gaps,
 * which the caller adds. The placing functions write lengths and origins into the items but move
 * no control; that is left to the caller. Positions are worked out in 64 bits and clamped as they
 * are stored.
 */
#include "ui/controls/containers/linear_layout_axis.h"

#include <algorithm>

#include "util/dpi.h"

namespace ostrel::ui {
namespace {

// Children with an offset overlie the others instead of adding to them. Lengths of 100 and 50 with
// a space of 10, and a child of 30 at offset 200, use max(150, 230) + 10 = 240 when there is no
// scroll bar.
int64_t GetUsedLength(const LinearFlow& flow, LinearLayoutItems items) {
  int64_t flowing_length = 0;
  int64_t flowing_count = 0;
  int64_t reach = 0;
  for (const LinearLayoutItem& item : items) {
    const int64_t length = item.size.*flow.axis.length;
    if (const int offset = item.offset.*flow.axis.position) {
      reach = std::max(reach, offset + length);
    } else {
      flowing_length += length;
      ++flowing_count;
    }
  }
  const int64_t gaps = flowing_count == 0 ? 0 : flowing_count - (flow.has_scroll_bar ? 2 : 1);
  return std::max(flowing_length, reach) + gaps * flow.space;
}

void ShareFreeRoom(const LinearFlow& flow, LinearLayoutItems items) {
  int64_t total_weight = 0;
  for (const LinearLayoutItem& item : items) {
    total_weight += item.weight;
  }
  const int free_room = ClampCoordinate(flow.span.length - GetUsedLength(flow, items));
  if (free_room <= 0 || total_weight <= 0) return;

  // With whole units, 100 to share among three weights of 1 leaves a rest of 1 and a unit of 33.
  // The first weighted child takes the rest as well, which gives 34, 33 and 33.
  int64_t rest = flow.whole_units ? free_room % total_weight : 0;
  const double unit = static_cast<double>(free_room - rest) / static_cast<double>(total_weight);
  for (LinearLayoutItem& item : items) {
    int64_t share = util::ScaleBy(item.weight, unit);
    if (item.weight > 0) share += std::exchange(rest, 0);
    item.size.*flow.axis.length = ClampCoordinate(item.size.*flow.axis.length + share);
  }
}

// Can only shorten, and an empty attribute means no limit. It runs after the sharing, so room that
// a limit cuts off is not given to other children.
void LimitLength(const LinearFlow& flow, LinearLayoutItem& item) {
  const std::wstring text =
      item.child->GetAttributeStore().GetAttribute(flow.axis.maximum_attribute);
  if (text.empty()) return;
  int64_t limit = ParseIntAttr(text);
  if (text == kFillParent) limit = flow.span.length;
  if (text == kWrapContent) limit = item.child->EstimateSize({}).*flow.axis.length;
  LONG& length = item.size.*flow.axis.length;
  length = ClampCoordinate(std::min<int64_t>(length, limit));
}

}  // namespace

int64_t MeasureAlong(const LayoutAxis& axis, LinearLayoutItems items) {
  int64_t total = 0;
  int64_t reach = 0;
  for (const LinearLayoutItem& item : items) {
    const int64_t length = item.size.*axis.length;
    const int offset = item.offset.*axis.position;
    total += length;
    if (offset > 0) reach = std::max(reach, offset + length);
  }
  return std::max(total, reach);
}

int64_t MeasureAcross(const LayoutAxis& axis, LinearLayoutItems items) {
  int64_t reach = 0;
  for (const LinearLayoutItem& item : items) {
    reach = std::max<int64_t>(reach, item.offset.*axis.position + item.size.*axis.length);
  }
  return reach;
}

void PlaceAlong(const LinearFlow& flow, LinearLayoutItems items) {
  const LayoutAxis& axis = flow.axis;
  // The centred run is measured before the weights stretch it, and without its gaps.
  int64_t centred_length = 0;
  for (const LinearLayoutItem& item : items) {
    if (item.flags & axis.center_flag) centred_length += item.size.*axis.length;
  }
  ShareFreeRoom(flow, items);

  int64_t next_at_start = flow.span.start;
  int64_t next_in_centre = flow.span.start + (flow.span.length - centred_length) / 2;
  int64_t next_at_end = flow.span.end;
  for (LinearLayoutItem& item : items) {
    LimitLength(flow, item);
    const int64_t length = item.size.*axis.length;
    int64_t position = 0;
    if (item.offset.*axis.position > 0) {
      // An offset beats the gravity and leaves the three running positions alone.
      position = flow.span.start + item.offset.*axis.position;
    } else if (item.flags & axis.end_flag) {
      // The end run grows backwards, so the first such child is the outermost: with the end at
      // 300, a space of 10 and lengths of 50 and 40, they start at 250 and 200.
      position = next_at_end - length;
      next_at_end = position - flow.space;
    } else {
      int64_t& next = item.flags & axis.center_flag ? next_in_centre : next_at_start;
      position = std::exchange(next, next + length + flow.space);
    }
    item.origin.*axis.position = ClampCoordinate(position);
  }
}

void PlaceAcross(const LayoutAxis& axis, const LayoutSpan& span, LinearLayoutItems items) {
  for (LinearLayoutItem& item : items) {
    const int64_t length = item.size.*axis.length;
    int64_t position = span.start;
    if (item.offset.*axis.position > 0) {
      position += item.offset.*axis.position;
    } else if (item.flags & axis.end_flag) {
      position = span.end - length;
    } else if (item.flags & axis.center_flag) {
      // A child longer than the span sticks out equally on both sides: 140 in a span of 100 starts
      // 20 before it.
      position += (span.length - length) / 2;
    }
    item.origin.*axis.position = ClampCoordinate(position);
  }
}

}  // namespace ostrel::ui
