#pragma once

#include "win/windows.h"

#include <optional>

#include "ui/core/control.h"

// What a child asks of the linear or relative layout that holds it.

namespace ostrel::ui {

constexpr wchar_t kLayoutWidth[] = L"layout_width";
constexpr wchar_t kLayoutHeight[] = L"layout_height";
constexpr wchar_t kFillParent[] = L"fill_parent";
constexpr wchar_t kWrapContent[] = L"wrap_content";

using LayoutFlags = UINT;

constexpr LayoutFlags kLayoutLeft = 1;
constexpr LayoutFlags kLayoutRight = 2;
constexpr LayoutFlags kLayoutTop = 4;
constexpr LayoutFlags kLayoutBottom = 8;
constexpr LayoutFlags kLayoutCenter = 16;
constexpr LayoutFlags kLayoutVCenter = 32;
constexpr LayoutFlags kLayoutWrapWidth = 64;
constexpr LayoutFlags kLayoutWrapHeight = 128;
constexpr LayoutFlags kLayoutFillHeight = 256;
constexpr LayoutFlags kLayoutFillWidth = 512;

/// From "layout_width", "layout_height" and "layout_gravity". Each direction has exactly one
/// gravity: the first that is named, else left or top.
LayoutFlags GetLayoutFlags(const DSAttributeStore& store);

/// The size that a child asks for, at least its "layout_minisize". In each direction it is `fill`
/// for "fill_parent", the child's estimate within `available` for "wrap_content", or the number.
SIZE GetLayoutSize(DSControl& child, LayoutFlags flags, SIZE fill, SIZE available = {});

/// "layout_width" and "layout_height" as numbers; 0 for a keyword.
SIZE GetFixedLayoutSize(const DSAttributeStore& store);

constexpr bool FillsBothWays(LayoutFlags flags) {
  return (flags & kLayoutFillWidth) && (flags & kLayoutFillHeight);
}

/// The size of a control that fills `room` in one direction and is a positive number of pixels in
/// the other; nothing for any other control.
std::optional<SIZE> GetBandSize(const DSAttributeStore& store, SIZE room);

}  // namespace ostrel::ui
