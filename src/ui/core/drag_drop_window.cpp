#include "ui/core/drag_drop_window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/core/control_host.h"
#include "ui/core/layered_image.h"
#include "win/gdi.h"

namespace ostrel::ui {
namespace {

constexpr COLORREF kPlainBackground = RGB(0x7E, 0x78, 0x78);
/// A hair less than 2.55 as a double, so that even 100 per cent stays just translucent.
constexpr double kAlphaPerPercent = 2.55;

}  // namespace

DragResult DSDragDropWnd::StartDrag(const RECT& screen_rect, DSControl* dragged, POINT cursor) {
  dragged_ = dragged;
  last_point_ = cursor;
  drag_rect_ = screen_rect;
  Create(screen_rect);
  return RunDragLoop();
}

void DSDragDropWnd::Create(const RECT& screen_rect) {
  dragging_ = Window::Create(nullptr, screen_rect, L"", WS_POPUP | WS_VISIBLE,
                             WS_EX_TOPMOST | WS_EX_TOOLWINDOW) != nullptr;
  if (dragging_) SetCapture(Handle());
}

DragResult DSDragDropWnd::RunDragLoop() {
  MSG message{};
  while (dragging_ && Handle() && dragged_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) break;
    if (got == -1) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  EndDragLoop();
  if (Handle()) DestroyWindow(Handle());
  if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
  return result_;
}

void DSDragDropWnd::EndDragLoop() {
  LeaveTarget();
  // The capture may have been lost while the loop waits for a message.
  if (std::exchange(dragging_, false) && Handle()) PostMessageW(Handle(), WM_NULL, 0, 0);
}

bool DSDragDropWnd::ProcessWindowMessage(HWND /*window*/, UINT message, WPARAM wparam,
                                         LPARAM lparam, LRESULT& result, DWORD /*map_id*/) {
  switch (message) {
    case WM_CREATE:
      UpdateDragImage(kOpaquePercent);
      break;
    case WM_PAINT:
      OnPaint();
      break;
    case WM_MOUSEMOVE:
      OnMove(ScreenPointOf(lparam));
      break;
    case WM_LBUTTONUP:
      OnDrop(ScreenPointOf(lparam));
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      Finish(DragResult::kCancelled);
      break;
    case WM_KEYDOWN:
      if (wparam == VK_ESCAPE) Finish(DragResult::kCancelled);
      break;
    case WM_CAPTURECHANGED:
      EndDragLoop();
      break;
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
      break;
    default:
      return false;
  }
  result = 0;
  return true;
}

void DSDragDropWnd::DrawDragged(HDC dc) {
  RECT client;
  if (dragged_ && GetClientRect(Handle(), &client)) dragged_->DrawContent(dc, client);
}

void DSDragDropWnd::UpdateDragImage(int percent) {
  alpha_ = AlphaFromPercent(percent, kAlphaPerPercent);
  ShowLayeredImage(Handle(), alpha_, [this](HDC dc) { DrawDragged(dc); });
}

void DSDragDropWnd::OnPaint() {
  const win::PaintDc dc(Handle());
  RECT client;
  GetClientRect(Handle(), &client);
  FillRect(dc.Get(), &client, win::UniqueBrush(CreateSolidBrush(kPlainBackground)).Get());
  DrawDragged(dc.Get());
}

POINT DSDragDropWnd::ScreenPointOf(LPARAM lparam) const {
  POINT point = win::PointFromParam(lparam);
  ClientToScreen(Handle(), &point);
  return point;
}

template <typename Visit>
void DSDragDropWnd::VisitListeners(Visit visit) {
  if (!dragged_) return;
  // A listener may remove listeners, or the control.
  const std::vector<DSDragListener*> listeners = dragged_->GetListeners();
  for (DSDragListener* listener : listeners) {
    if (!dragged_) return;
    if (listener && std::ranges::count(dragged_->GetListeners(), listener) > 0 &&
        visit(*listener)) {
      return;
    }
  }
}

void DSDragDropWnd::OnMove(POINT point) {
  if (point.x == last_point_.x && point.y == last_point_.y) return;
  RECT rect;
  GetWindowRect(Handle(), &rect);
  OffsetRect(&rect, point.x - last_point_.x, point.y - last_point_.y);
  last_point_ = point;
  MoveWindow(Handle(), rect.left, rect.top, win::Width(drag_rect_), win::Height(drag_rect_), TRUE);
  FollowTarget();
  VisitListeners([&](DSDragListener& listener) { return listener.OnDragMove(&point); });
}

void DSDragDropWnd::OnDrop(POINT point) {
  last_point_ = point;
  Tell(current_target_, &DSDropTarget::Drop);
  VisitListeners(
      [&](DSDragListener& listener) { return listener.OnDragDrop(&point, drag_data_.get()); });
  Finish(DragResult::kDropped);
}

void DSDragDropWnd::Finish(DragResult result) {
  result_ = result;
  if (GetCapture() == Handle()) ReleaseCapture();
  EndDragLoop();
}

void DSDragDropWnd::FollowTarget() {
  RECT area;
  if (!IsWindowVisible(target_window_) || !GetWindowRect(target_window_, &area) ||
      !PtInRect(&area, last_point_)) {
    return LeaveTarget();
  }
  auto* const target = static_cast<DSDropTarget*>(GetPropW(target_window_, kDropTargetProperty));
  if (!target) return;
  if (target == current_target_) return Tell(target, &DSDropTarget::DragOver);
  LeaveTarget();
  current_target_ = target;
  Tell(target, &DSDropTarget::DragEnter);
}

void DSDragDropWnd::LeaveTarget() {
  Tell(std::exchange(current_target_, nullptr), &DSDropTarget::DragLeave);
}

void DSDragDropWnd::Tell(DSDropTarget* target, TargetEvent event) {
  if (target) (target->*event)(&blocks_.front(), &blocks_.back(), 0, last_point_);
}

}  // namespace ostrel::ui
