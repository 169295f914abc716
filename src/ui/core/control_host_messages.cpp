#include <utility>

#include "ui/core/control_host.h"
#include "ui/core/drag_drop_window.h"
#include "ui/core/tree_dump.h"
#include "ui/draw/geometry.h"
#include "win/gdi.h"

namespace ostrel::ui {
namespace {

/// As a mouse message's parameter, the point (-1, -1).
constexpr LPARAM kOutsideWindow = -1;

void Deliver(DSControl* target, const ControlEvent& event) {
  if (target) target->HandleEvent(event.message, event.wparam, event.lparam, event.handled);
}

/// For a message whose handling is nothing to the window.
void Tell(DSControl* target, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  bool handled = false;
  Deliver(target, {message, wparam, lparam, handled});
}

}  // namespace

LRESULT DSControlHost::HandleWindowMessage(HWND /*window*/, UINT message, WPARAM wparam,
                                           LPARAM lparam, bool& handled) {
  if (IsConsumedByListener(message, wparam, lparam)) return 0;
  const ControlEvent event{message, wparam, lparam, handled};
  switch (message) {
    case WM_SIZE:
      handled = false;
      layout_dirty_ = true;
      if (paint_window_) InvalidateRect(paint_window_, nullptr, TRUE);
      break;
    case WM_PAINT:
      OnPaint();
      break;
    case WM_KEYDOWN:
      OnKeyDown(event);
      break;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      Deliver(GetKeyTarget(), event);
      break;
    case WM_TIMER:
      OnTimer(event);
      break;
    case WM_VSCROLL:
      OnScroll(event);
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(event);
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(event);
      break;
    case WM_LBUTTONUP:
      drag_pending_ = false;
      Deliver(GetMouseTarget(), event);
      break;
    case WM_MOUSEHOVER:
      OnMouseHover(event);
      break;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      break;
    case kDumpTreeMessage:
      WriteTreeDump(*this, lparam);
      break;
    default:
      Deliver(GetMouseTarget(), event);
  }
  return 0;
}

DSControl* DSControlHost::GetMouseTarget() const { return capture_ ? capture_.Get() : hot_.Get(); }

DSControl* DSControlHost::GetKeyTarget() const { return focus_ ? focus_.Get() : GetMouseTarget(); }

void DSControlHost::OnPaint() {
  if (!root_) return;
  const win::PaintDc dc(paint_window_);
  OnRepaintRequestTaken();
  if (LayOutRoot() && root_) root_->Paint(dc.Get(), GetClientArea());
}

void DSControlHost::OnKeyDown(const ControlEvent& event) {
  if (!default_control_name_.empty()) {
    if (event.wparam == VK_TAB && !tab_order_.empty()) return OnTab();
    if (event.wparam == VK_RETURN) {
      DSControl* const control = FindControlByName(default_control_name_.c_str());
      if (control) return SendNotify(control, L"defaultcontrol");
    }
  }
  Deliver(GetKeyTarget(), event);
}

void DSControlHost::OnTimer(const ControlEvent& event) {
  const TimerEntry* const entry = timers_.Find(event.wparam);
  if (!entry) return;
  if (entry->control && entry->control->IsWithin(GetRoot())) {
    Deliver(entry->control.Get(), {WM_TIMER, entry->control_timer_id, 0, event.handled});
  } else {
    timers_.StopIf([&](const TimerEntry& other) { return other.window_timer_id == event.wparam; });
  }
  event.handled = true;
}

void DSControlHost::OnScroll(const ControlEvent& event) {
  const Weak self(this);
  Deliver(capture_.Get(), event);
  if (self) Deliver(hot_.Get(), event);
}

void DSControlHost::OnMouseMove(const ControlEvent& event) {
  if (capture_) return Deliver(capture_.Get(), event);
  if (!std::exchange(tracking_, true)) {
    TRACKMOUSEEVENT request{sizeof(request), TME_HOVER | TME_LEAVE, paint_window_, hover_time_};
    TrackMouseEvent(&request);
  }
  if (drag_pending_ && focus_ && focus_->IsDragEnabled()) {
    drag_pending_ = false;
    if (hot_) return RunDrag(*hot_.Get());
  }
  mouse_point_ = event.Point();
  DSControl* const candidate = FindControlAt(mouse_point_);
  if (candidate && candidate->GetHost() != this) return;
  if (ChangeHotControl(candidate)) Deliver(hot_.Get(), event);
}

void DSControlHost::RunDrag(DSControl& control) const {
  const RECT rect = control.GetPos();
  POINT corner{rect.left, rect.top};
  ClientToScreen(&corner);
  POINT cursor{};
  GetCursorPos(&cursor);
  DSDragDropWnd(control.CreateDragData()).StartDrag(RectAt(corner, SizeOf(rect)), &control, cursor);
}

bool DSControlHost::ChangeHotControl(DSControl* control) {
  const Weak self(this);
  const Weak entered(control);
  const Weak<DSControl> left = std::exchange(hot_, entered);
  if (!left || left.Get() == control) return true;
  SetToolTipText(nullptr);
  Tell(left.Get(), WM_MOUSELEAVE);
  if (entered) entered->SendNotify(L"hotcontrolchange");
  return static_cast<bool>(self);
}

void DSControlHost::OnLButtonDown(const ControlEvent& event) {
  if (capture_) return Deliver(capture_.Get(), event);
  if (!hot_) return;
  const Weak self(this);
  drag_pending_ = true;
  Deliver(hot_.Get(), event);
  if (self && hot_ && hot_.Get() != focus_.Get() && hot_->IsEnabled()) MoveFocusTo(hot_.Get());
}

void DSControlHost::OnMouseHover(const ControlEvent& event) {
  tracking_ = false;
  if (!FindControlAt(event.Point()) || !hot_ || hot_.Get() == GetRoot()) return;
  const Weak self(this);
  const Weak<DSControl> hovered = hot_;
  if (!hovered->SendNotify(L"mousehover")) return;
  Tell(hovered.Get(), WM_MOUSEHOVER, event.wparam, event.lparam);
  if (!self || !hovered) return;
  const std::wstring tip = hovered->GetToolTip();
  if (!tip.empty() && tip != tip_text_) SetToolTipText(tip.c_str());
}

void DSControlHost::OnMouseLeave() {
  const Weak self(this);
  Tell(hot_.Get(), WM_MOUSELEAVE);
  if (self && tracking_) SendMessageW(paint_window_, WM_MOUSEMOVE, 0, kOutsideWindow);
  if (!self) return;
  tracking_ = false;
  SetToolTipText(nullptr);
}

}  // namespace ostrel::ui
