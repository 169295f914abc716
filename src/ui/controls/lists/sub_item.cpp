#include "ui/controls/lists/sub_item.h"

#include "ui/controls/containers/layout_flags.h"
#include "ui/core/attribute_table.h"

namespace ostrel::ui {

DSSubItem::DSSubItem() { GetAttributeStore().SetBoolAttribute(L"scroll", true); }

void* DSSubItem::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, L"dssubitem") ? this : DSContainerUI::GetInterfaceByName(name);
}

void DSSubItem::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<DSSubItem> kRules[] = {
      {L"checkitem", [](auto& self, auto text) { self.check_item_ = IsTrueNoCase(text); }},
  };
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): the scroll bar's attributes are only stored.
  if (!ApplyAttribute(*this, kRules, name, value)) DSControl::SetAttribute(name, value);
}

void DSSubItem::UncheckGroup(DSControl* sender, const wchar_t* group) {
  if (check_item_ && IsOtherGroupMember(*this, sender, group)) SetItemState(0, kStateChecked);
}

bool DSSubItem::FilterChildEvent(UINT message, WPARAM /*wparam*/, LPARAM lparam) {
  if (!IsVisibleAndEnabled()) return true;
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      OnMouse(message, win::PointFromParam(lparam));
      return false;
    case WM_RBUTTONDOWN:
      SendNotify(L"clickrbuttondown");
      return true;
    case WM_MOUSEHOVER:
      SendNotify(L"btnhover");
      return false;
    case WM_MOUSELEAVE:
      OnLeave();
      return false;
    default:
      return false;
  }
}

void DSSubItem::OnMouse(UINT message, POINT point) {
  if (!Contains(point) || HasState(kStateDisabled)) return OnLeave();
  if (message == WM_LBUTTONDOWN) {
    if (SetItemState(kStatePushed, 0)) SendNotify(L"down");
  } else if (message == WM_LBUTTONUP) {
    ClickAndCheck(*this, check_item_);
  } else if (HasState(kStateChecked)) {
    OnLeave();
  } else if (!HasState(kStateHot)) {
    SetItemState(kStateHot, 0);
  }
}

void DSSubItem::OnLeave() {
  if (HasState(kStateDisabled) || SetItemState(0, kStateHot | kStatePushed)) {
    SendNotify(L"btnleave");
  }
}

void DSSubItem::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  const PaintState state = PaintStateOf(GetStateAtCursor(*this, kStateHot));
  GetAttributeStore().GetMask().DrawFrame(dc, GetPos(), kStateCorners, FrameOf(state),
                                          kStateFrameCount);
  DSContainerUI::Paint(dc, paint_area);
}

SIZE DSSubItem::EstimateSize(SIZE available) {
  if (!GetParent()) return available;
  const DSAttributeStore& store = GetAttributeStore();
  const LayoutFlags flags = GetLayoutFlags(store);
  if (FillsBothWays(flags)) return GetParentInnerSize();
  if (const auto band = GetBandSize(store, GetParentInnerSize())) return *band;
  return flags & (kLayoutWrapWidth | kLayoutWrapHeight) ? available : GetFixedLayoutSize(store);
}

}  // namespace ostrel::ui
