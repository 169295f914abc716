/*
 * Routes timer and mouse messages to handlers that drive the hot, pushed and checked flags. A move
 * makes the button hot, a press needs it hot, and a release on a hot button becomes a click. A
 * mouse message outside the button, or on a disabled one, is turned into a leave by AcceptMouse.
 * Handlers notify last, since listeners may destroy the button.
 */
#include "ui/controls/buttons/button.h"
#include "ui/core/cursor.h"

namespace ostrel::ui {

EventFlow DSButton::OnEvent(const ControlEvent& event) {
  if (!IsVisibleAndEnabled()) return EventFlow::kStop;
  switch (event.message) {
    case WM_TIMER:
      // Timers with another id are left unhandled and bubble on.
      if (event.wparam != kCrossFadeTimerId) break;
      event.handled = true;
      OnFadeTimer();
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(event.wparam, event.lparam);
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(event.wparam, event.lparam);
      break;
    case WM_LBUTTONUP:
      OnLButtonUp(event.wparam, event.lparam);
      break;
    case WM_MOUSEHOVER:
      OnMouseHover(event.wparam, event.lparam);
      break;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      break;
    case WM_RBUTTONDOWN:
      event.handled = true;
      SendNotify(L"clickrbuttondown");
      break;
    default:
      break;
  }
  return BubbleUnless(event.handled);
}

bool DSButton::AcceptMouse(LPARAM lparam) {
  if (Contains(win::PointFromParam(lparam)) && !HasState(kStateDisabled)) return true;
  OnMouseLeave();
  return false;
}

bool DSButton::EnterHot() {
  if (IsHot()) return false;
  SetHot(true);
  SetButtonState(kStateHot, 0);
  return true;
}

void DSButton::OnMouseMove(WPARAM /*wparam*/, LPARAM lparam) {
  // The chosen one of a group is not offered again.
  if (HasState(kStateChecked) && !GetAttributeStore().GetAttribute(L"group").empty()) {
    return OnMouseLeave();
  }
  // The move that makes the button hot skips the cursor. This also keeps UpdateCursor off a button
  // that a listener has just destroyed in EnterHot.
  if (AcceptMouse(lparam) && !EnterHot()) UpdateCursor(win::PointFromParam(lparam));
}

void DSButton::UpdateCursor(POINT point) {
  constexpr UINT kCentred = DT_CENTER | DT_VCENTER;
  RECT hand_area{};
  if (type_ == ButtonType::kLink) {
    // Both flags are needed; then the hand shows over the measured text rather than the whole
    // control.
    const bool centred = (text_format_ & kCentred) == kCentred;
    hand_area = centred ? CenteredRect(GetPos(), MeasureText()) : GetPos();
  } else if (type_ != ButtonType::kPlainLink) {
    if (!hand_cursor_) return;
    hand_area = GetPaddedRect();
  }
  ShowSystemCursor(PtInRect(&hand_area, point) ? IDC_HAND : IDC_ARROW);
}

void DSButton::OnMouseLeave() {
  SetHot(false);
  // A disabled button keeps its flags but still resets the cursor and sends "btnleave". A false
  // result means that the button is gone, so nothing more may be touched.
  if (!HasState(kStateDisabled) && !SetButtonState(0, kStateHot | kStatePushed)) return;
  ShowSystemCursor(IDC_ARROW);
  SendNotify(L"btnleave");
}

void DSButton::OnLButtonDown(WPARAM /*wparam*/, LPARAM lparam) {
  if (AcceptMouse(lparam) && IsHot() && SetButtonState(kStatePushed, 0)) SendNotify(L"down");
}

void DSButton::OnLButtonUp(WPARAM /*wparam*/, LPARAM lparam) {
  if (AcceptMouse(lparam) && IsHot()) Click();
}

void DSButton::OnMouseHover(WPARAM /*wparam*/, LPARAM /*lparam*/) { SendNotify(L"btnhover"); }

}  // namespace ostrel::ui
