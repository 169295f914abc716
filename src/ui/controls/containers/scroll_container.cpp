#include "ui/controls/containers/scroll_container.h"

#include "ui/core/control_host.h"

namespace ostrel::ui {

std::wstring DSScrollContainer::GetToolTip() const {
  const DSControl* const child = GetHost() ? FindChildAt(GetHost()->GetCursorPoint()) : nullptr;
  return child ? child->GetToolTip() : DSContainerUI::GetToolTip();
}

DSControl* DSScrollContainer::FindControl(const FindCallback& callback, const POINT* point,
                                          UINT flags) {
  return DSControl::FindControl(callback, point, flags);  // NOLINT(bugprone-parent-virtual-call)
}

RECT DSScrollContainer::GetScrolledRect(const DSControl& child) const {
  RECT rect = child.GetPos();
  if (&child != GetScrollBar()) OffsetRect(&rect, 0, -GetPendingScroll());
  return rect;
}

DSControl* DSScrollContainer::FindChildAt(POINT point) const {
  for (int index = 0; index < GetCount(); ++index) {
    const RECT rect = GetScrolledRect(*GetItemAt(index));
    if (PtInRect(&rect, point)) return GetItemAt(index);
  }
  return nullptr;
}

EventFlow DSScrollContainer::OnEvent(const ControlEvent& event) {
  if (spreading_ == event.message) return EventFlow::kStop;
  const Weak self(this);
  ProcessMessage(event.message, event.wparam, event.lparam);
  if (!self) return EventFlow::kStop;
  if (event.message == WM_MOUSEMOVE && GetHost() && !FindChildAt(event.Point())) {
    GetHost()->SetToolTipText(nullptr);
  }
  const std::optional<UINT> outer = std::exchange(spreading_, event.message);
  if (ForEachChild([&](DSControl& child) { HandToChild(child, event); })) spreading_ = outer;
  return EventFlow::kStop;
}

void DSScrollContainer::HandToChild(DSControl& child, const ControlEvent& event) {
  const Weak alive(&child);
  const RECT laid_out = child.GetPos();
  const RECT scrolled = GetScrolledRect(child);
  const bool shifted = scrolled.top != laid_out.top;
  if (shifted) child.SetPos(scrolled);
  if (alive) child.HandleEvent(event.message, event.wparam, event.lparam, event.handled);
  if (alive && shifted) child.SetPos(laid_out);
}

}  // namespace ostrel::ui
