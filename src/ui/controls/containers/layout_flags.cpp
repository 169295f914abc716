/*
 * Turns a child's layout attributes into flag bits and sizes. GetLayoutFlags maps the keywords
 * through small tables, GetLayoutSize combines those flags with numbers, estimates and the
 * minimum, and GetBandSize picks out controls that fill one direction and are fixed in the other.
 * A width or height that is not a known keyword yields no flag, and its number is used instead.
 */
#include "ui/controls/containers/layout_flags.h"

#include <algorithm>
#include <span>

namespace ostrel::ui {
namespace {

struct Keyword {
  std::wstring_view text;
  LayoutFlags flag;
};

constexpr Keyword kWidths[] = {{kFillParent, kLayoutFillWidth}, {kWrapContent, kLayoutWrapWidth}};
constexpr Keyword kHeights[] = {{kFillParent, kLayoutFillHeight},
                                {kWrapContent, kLayoutWrapHeight}};
// Left and top come first in their tables because FirstGravity falls back on the first entry.
constexpr Keyword kHorizontalGravities[] = {
    {L"left", kLayoutLeft}, {L"right", kLayoutRight}, {L"center", kLayoutCenter}};
constexpr Keyword kVerticalGravities[] = {
    {L"top", kLayoutTop}, {L"bottom", kLayoutBottom}, {L"vcenter", kLayoutVCenter}};

LayoutFlags FlagOf(std::wstring_view text, std::span<const Keyword> keywords) {
  const auto found = std::ranges::find(keywords, text, &Keyword::text);
  return found == keywords.end() ? 0 : found->flag;
}

/// The first keyword is the default.
LayoutFlags FirstGravity(std::span<const std::wstring> words, std::span<const Keyword> gravities) {
  for (const std::wstring& word : words) {
    // A word of the other direction yields 0 here and is passed over, so "center;bottom" gives
    // kLayoutCenter from one table and kLayoutBottom from the other.
    if (const LayoutFlags flag = FlagOf(word, gravities)) return flag;
  }
  return gravities.front().flag;
}

}  // namespace

LayoutFlags GetLayoutFlags(const DSAttributeStore& store) {
  const auto gravity = SplitString(store.GetAttribute(L"layout_gravity"), L";", true);
  return FlagOf(store.GetAttribute(kLayoutWidth), kWidths) |
         FlagOf(store.GetAttribute(kLayoutHeight), kHeights) |
         FirstGravity(gravity, kHorizontalGravities) | FirstGravity(gravity, kVerticalGravities);
}

SIZE GetFixedLayoutSize(const DSAttributeStore& store) {
  return {store.GetCoordinateAttribute(kLayoutWidth), store.GetCoordinateAttribute(kLayoutHeight)};
}

SIZE GetLayoutSize(DSControl& child, LayoutFlags flags, SIZE fill, SIZE available) {
  const DSAttributeStore& store = child.GetAttributeStore();
  SIZE size = GetFixedLayoutSize(store);
  if (!FillsBothWays(flags)) {
    // Asked even when both are numbers: some controls arrange their content as they measure it.
    const SIZE estimate = child.EstimateSize(available);
    if (flags & kLayoutWrapWidth) size.cx = estimate.cx;
    if (flags & kLayoutWrapHeight) size.cy = estimate.cy;
  }
  if (flags & kLayoutFillWidth) size.cx = fill.cx;
  if (flags & kLayoutFillHeight) size.cy = fill.cy;
  // Applied last, so the minimum beats even a fill: 80 to fill with a minimum of 100 gives 100.
  const SIZE least = store.GetSizeAttribute(L"layout_minisize");
  return {ClampCoordinate(std::max(size.cx, least.cx)),
          ClampCoordinate(std::max(size.cy, least.cy))};
}

std::optional<SIZE> GetBandSize(const DSAttributeStore& store, SIZE room) {
  const LayoutFlags flags = GetLayoutFlags(store);
  const SIZE fixed = GetFixedLayoutSize(store);
  // In a room of 300 by 200, "fill_parent" by 40 gives 300 by 40. With both directions filled the
  // numbers are 0, so neither case applies.
  if ((flags & kLayoutFillWidth) && fixed.cy > 0) return SIZE{room.cx, fixed.cy};
  if ((flags & kLayoutFillHeight) && fixed.cx > 0) return SIZE{fixed.cx, room.cy};
  return std::nullopt;
}

}  // namespace ostrel::ui
