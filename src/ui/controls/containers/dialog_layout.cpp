/*
 * Places children by their designed rectangles and hands the room beyond the designed area to
 * entries that ask to move or grow. The first layout fixes the area, registers the children that
 * have no entry yet and makes the entry rectangles relative to the area; later layouts only add
 * the container's corner, the shares and the push. The order of the entries matters, since growing
 * entries push those after them.
 */
#include "ui/controls/containers/dialog_layout.h"

#include <algorithm>
#include <set>

#include "util/text.h"

namespace ostrel::ui {
namespace {

constexpr UINT kStretchSize = kStretchSizeX | kStretchSizeY;
constexpr RECT kAreaSeed{9999, 9999, 0, 0};

}  // namespace

void* DSDialogLayout::GetInterfaceByName(const wchar_t* name) {
  if (util::TextOrEmpty(name) == L"DialogLayout") return this;
  return DSContainerUI::GetInterfaceByName(name);
}

void DSDialogLayout::SetStretchMode(DSControl* control, UINT flags) {
  if (control) entries_.push_back({control, flags, control->GetPos()});
}

void DSDialogLayout::RecalcArea() {
  if (!std::exchange(needs_recalc_, false)) return;
  std::set<const DSControl*> registered;
  for (const StretchEntry& entry : entries_) {
    registered.insert(entry.control.Get());
  }
  area_ = kAreaSeed;
  ForEachChild([&](DSControl& child) {
    // Without a move or size flag the child keeps its designed place, and as a new group it ends
    // the count of the group before it.
    if (!registered.contains(&child)) SetStretchMode(&child, kStretchNewGroup);
    UnionRectInto(&area_, child.GetPos());
  });
  for (StretchEntry& entry : entries_) {
    OffsetRect(&entry.rect, -area_.left, -area_.top);
  }
}

int DSDialogLayout::CountSizedAfter(size_t first) const {
  int count = 0;
  for (size_t index = first + 1; index < entries_.size(); ++index) {
    if (entries_[index].flags & (kStretchNewGroup | kStretchNewLine)) break;
    if (entries_[index].flags & kStretchSize) ++count;
  }
  return std::max(count, 1);
}

void DSDialogLayout::SetPos(const RECT& rect) {
  BeginLayout(rect);
  RecalcArea();
  // Never negative: in a container smaller than the area the children keep their designed sizes.
  const SIZE spare{std::max(AddClamped(SizeOf(rect).cx, -SizeOf(area_).cx), 0),
                   std::max(AddClamped(SizeOf(rect).cy, -SizeOf(area_).cy), 0)};
  const Weak self(this);
  SIZE share{};
  POINT push{};
  for (size_t index = 0; self && index < entries_.size(); ++index) {
    // Copied, because SetPos on a child may lead to new entries, which can move the vector's
    // storage.
    const auto [control, flags, designed] = entries_[index];
    if (index == 0 || (flags & kStretchNewGroup)) {
      const int count = CountSizedAfter(index);
      share = {spare.cx / count, spare.cy / count};
    }
    if (flags & (kStretchNewGroup | kStretchNewLine)) push = {};

    RECT place = designed;
    OffsetRect(&place, rect.left, rect.top);
    OffsetRect(&place, flags & kStretchMoveX ? push.x : 0, flags & kStretchMoveY ? push.y : 0);
    if (flags & kStretchSizeX) place.right = AddClamped(place.right, share.cx);
    if (flags & kStretchSizeY) place.bottom = AddClamped(place.bottom, share.cy);
    // With 60 to spare and two entries that size in x after the group's start, a share is 30: the
    // first grows by 30, and the second, if it also moves in x, shifts by 30 and grows by 30.
    if (flags & kStretchSize) push = {AddClamped(push.x, share.cx), AddClamped(push.y, share.cy)};
    if (control) control->SetPos(place);
  }
}

}  // namespace ostrel::ui
