/*
 * Lays children out in a row or a column. Both take the same path: collect the children that take
 * room with the sizes that they ask for, let PlaceAlong share the free room and line them up, let
 * PlaceAcross align them the other way, then give each child its rectangle. A column measures its
 * content first, because the scroll bar and the scroll offset depend on the height. That
 * measurement lives in the estimate cache, which EstimateSize also returns, and measurement_due_
 * remembers that it is out of date.
 */
#include "ui/controls/containers/linear_layout.h"

#include <algorithm>

#include "ui/controls/containers/linear_layout_axis.h"

namespace ostrel::ui {
namespace {

LayoutSpan SpanBetween(int64_t start, int64_t end) { return {start, end, end - start}; }

/// Moves a pair of edges into a range, which may be inverted.
void ClampEdges(LONG& low, LONG& high, LONG least, LONG most) {
  // An edge below the range goes to `least`, one above it to `most`: 10 and 80 in a range of 20 to
  // 60 become 20 and 60. In an inverted range both end at `most`.
  low = std::min(std::max(low, least), most);
  high = std::min(std::max(high, least), most);
}

RECT KeepWithin(const RECT& bounds, const LinearLayoutItem& item) {
  const DSAttributeStore& store = item.child->GetAttributeStore();
  RECT rect = RectAt(item.origin, item.size);
  if (store.GetBoolAttribute(L"layout_width_wrapparent")) {
    ClampEdges(rect.left, rect.right, bounds.left, bounds.right);
  }
  if (store.GetBoolAttribute(L"layout_height_wrapparent")) {
    ClampEdges(rect.top, rect.bottom, bounds.top, bounds.bottom);
  }
  return rect;
}

}  // namespace

void* DSLinearLayout::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, L"dslinearlayout") ? this : DSContainerUI::GetInterfaceByName(name);
}

bool DSLinearLayout::IsHorizontal() const {
  return GetAttributeStore().GetAttribute(L"orientation") == L"horizontal";
}

int DSLinearLayout::GetSpace() const {
  return GetAttributeStore().GetCoordinateAttribute(L"layout_space");
}

std::vector<LinearLayoutItem> DSLinearLayout::CollectItems() const {
  std::vector<LinearLayoutItem> items;
  items.reserve(GetCount());
  for (int index = 0; index < GetCount(); ++index) {
    DSControl* const child = GetItemAt(index);
    const DSAttributeStore& store = child->GetAttributeStore();
    // A hidden child takes no room unless "layout_miss_visible" is set, which keeps its place
    // open.
    if (!child->IsVisible() && !store.GetBoolAttribute(L"layout_miss_visible")) continue;
    items.push_back({.child = child,
                     .flags = GetLayoutFlags(store),
                     .offset = {store.GetCoordinateAttribute(L"layout_x"),
                                store.GetCoordinateAttribute(L"layout_y")},
                     .weight = store.GetIntAttribute(L"layout_weight")});
  }
  return items;
}

std::vector<LinearLayoutItem> DSLinearLayout::CollectItemsFor(SIZE box) const {
  std::vector<LinearLayoutItem> items = CollectItems();
  for (LinearLayoutItem& item : items) {
    item.size = GetLayoutSize(*item.child.Get(), item.flags, box);
  }
  return items;
}

void DSLinearLayout::MeasureContent() {
  // The flag is cleared as it is read, so one measurement settles it; while the layout is dirty,
  // each call measures again.
  if (!std::exchange(measurement_due_, false) && !IsLayoutDirty()) return;
  std::vector<LinearLayoutItem> items = CollectItems();
  for (LinearLayoutItem& item : items) {
    const DSAttributeStore& store = item.child->GetAttributeStore();
    const SIZE available = {store.GetCoordinateAttribute(kHorizontalAxis.maximum_attribute),
                            store.GetCoordinateAttribute(kVerticalAxis.maximum_attribute)};
    // With nothing to fill, a "fill_parent" child counts only by its minimum size, as its real
    // size depends on the layout that is still being measured.
    item.size = GetLayoutSize(*item.child.Get(), item.flags, {}, available);
  }

  const LayoutAxis& along = IsHorizontal() ? kHorizontalAxis : kVerticalAxis;
  const LayoutAxis& across = IsHorizontal() ? kVerticalAxis : kHorizontalAxis;
  const int64_t gaps = int64_t{std::max(GetCount() - 1, 0)} * GetSpace();
  SIZE content{};
  content.*along.length = ClampCoordinate(MeasureAlong(along, items) + gaps);
  content.*across.length = ClampCoordinate(MeasureAcross(across, items));
  SetEstimateCache(PaddedSize(content, GetAttributeStore().GetPadding()));
}

// Only "wrap_content" costs a measurement; the other cases are answered from the attributes and
// the parent. "fill_parent" by 40 in a parent 300 wide gives 300 by 40.
SIZE DSLinearLayout::EstimateSize(SIZE /*available*/) {
  const DSAttributeStore& store = GetAttributeStore();
  const LayoutFlags flags = GetLayoutFlags(store);
  if (FillsBothWays(flags)) return GetParentInnerSize();
  if (const auto band = GetBandSize(store, GetParentInnerSize())) return *band;
  if (!(flags & (kLayoutWrapWidth | kLayoutWrapHeight))) return GetFixedLayoutSize(store);
  MeasureContent();
  return GetEstimateCache();
}

void DSLinearLayout::SetPos(const RECT& rect) {
  // Noted before BeginLayout, so that a dirty state which ends there is not lost to the next
  // measurement.
  measurement_due_ |= IsLayoutDirty();
  BeginLayout(rect);
  if (IsHorizontal()) {
    LayOutRow();
  } else {
    LayOutColumn();
  }
}

void DSLinearLayout::LayOutRow() {
  const RECT bounds = GetPos();
  const RECT box = GetPaddedRect();
  std::vector<LinearLayoutItem> items = CollectItemsFor(SizeOf(box));
  PlaceAlong({.axis = kHorizontalAxis,
              .span = SpanBetween(box.left, box.right),
              .space = GetSpace(),
              .has_scroll_bar = GetScrollBar() != nullptr,
              .whole_units = false},
             items);
  PlaceAcross(kVerticalAxis, SpanBetween(box.top, box.bottom), items);
  for (const LinearLayoutItem& item : items) {
    if (item.child) item.child->SetPos(KeepWithin(bounds, item));
  }
}

void DSLinearLayout::LayOutColumn() {
  MeasureContent();
  // The cached estimate includes the padding, while the view that it is compared with does not.
  const int content_height =
      AddClamped(GetEstimateCache().cy, -int64_t{GetAttributeStore().GetPaddingSum().cy});
  const RECT view = GetPaddedRect();
  const SIZE bar = GetScrollBarSize(content_height, GetPos());
  // The bar shows as soon as the content outgrows the padded view, and then it must scroll it.
  const int64_t scrolled = content_height > SizeOf(view).cy ? GetScrollPos() : 0;
  LayoutSpan width = SpanBetween(view.left, view.right);
  // Children that fill the width or are centred in it thereby make room for the bar.
  width.length -= bar.cx;

  std::vector<LinearLayoutItem> items =
      CollectItemsFor({ClampCoordinate(width.length), SizeOf(view).cy});
  // Scrolling moves the whole span: a view from 10 to 210 that is scrolled by 40 becomes -30 to
  // 170, and the children line up from there.
  PlaceAlong({.axis = kVerticalAxis,
              .span = SpanBetween(view.top - scrolled, view.bottom - scrolled),
              .space = GetSpace(),
              .has_scroll_bar = GetScrollBar() != nullptr,
              .whole_units = true},
             items);
  PlaceAcross(kHorizontalAxis, width, items);
  const Weak self(this);
  for (const LinearLayoutItem& item : items) {
    if (item.child) item.child->SetPos(RectAt(item.origin, item.size));
  }
  // Comes last because it can start another layout, whose rectangles must not be overwritten by
  // the ones from this pass.
  if (self) UpdateScrollBar(view, content_height);
}

}  // namespace ostrel::ui
