/*
 * Runs a window around a control host. Messages go to the host first, and what it leaves is
 * handled here. A layered window collects repaint requests in `redraw_pending_` and answers them
 * on a timer with a whole new image, while an ordinary one paints through a buffer on WM_PAINT.
 * Painting and host handlers may destroy the window, so a `Weak` on the host is checked before
 * members are used again.
 */
#include "ui/core/layered_window.h"

#include <algorithm>
#include <tuple>

#include "ui/core/layered_image.h"
#include "ui/core/window_region.h"

namespace ostrel::ui {
namespace {

constexpr UINT kRedrawIntervalMs = 40;

// These reach the host with their own parameters. Wheel and position messages are translated
// separately.
constexpr UINT kForwardedMessages[] = {
    WM_MOUSEMOVE,  WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,  WM_RBUTTONUP, WM_MOUSELEAVE,
    WM_MOUSEHOVER, WM_KEYDOWN,     WM_KEYUP,     WM_SYSKEYDOWN,   WM_SYSKEYUP,  WM_NOTIFY,
    WM_VSCROLL,    WM_TIMER,       WM_SIZE,      kDumpTreeMessage};

}  // namespace

bool DSLayeredWindow::ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                           LRESULT& result, DWORD map_id) {
  if (map_id != 0) return false;
  result = 0;
  const Weak alive(&host_);
  // If a handler destroyed this object, returning true ends the processing without touching a
  // member.
  if (ForwardToHost(window, message, wparam, lparam) || !alive) return true;
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return false;
    case WM_ERASEBKGND:
      // Nothing is erased, which avoids flicker: the buffer covers the whole client area.
      return true;
    case kRepaintRequestMessage:
      // Only notes the request. In layered mode the next timer tick draws, so many requests
      // between two ticks cost one image.
      redraw_pending_ = true;
      host_.OnRepaintRequestTaken();
      return true;
    case WM_PAINT:
      if (layered_) return false;
      PaintBuffered();
      return true;
    case WM_SIZE:
      if (!IsIconic(window)) ApplyRegion({LOWORD(lparam), HIWORD(lparam)});
      return false;
    case WM_TIMER:
      if (redraw_pending_) UpdateLayered();
      return false;
    default:
      return false;
  }
}

bool DSLayeredWindow::ForwardToHost(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  bool handled = false;
  if (message == WM_MOUSEWHEEL || message == kForwardedWheelMessage) {
    // The host gets the wheel's parameters in another order: the cursor position as `wparam` and
    // the distance as `lparam`. The message counts as handled whatever the host says.
    host_.HandleWindowMessage(window, WM_MOUSEWHEEL, static_cast<DWORD>(lparam),
                              GET_WHEEL_DELTA_WPARAM(wparam), handled);
    return true;
  }
  if (message == WM_WINDOWPOSCHANGED) {
    const auto* position = reinterpret_cast<const WINDOWPOS*>(lparam);
    if (position && !(position->flags & SWP_NOSIZE)) {
      // Tells the host the outer size of the window. The message itself is not consumed, so
      // default handling can still send the real WM_SIZE.
      host_.HandleWindowMessage(window, WM_SIZE, wparam, MAKELPARAM(position->cx, position->cy),
                                handled);
    }
    return false;
  }
  if (std::ranges::count(kForwardedMessages, message) > 0) {
    host_.HandleWindowMessage(window, message, wparam, lparam, handled);
  }
  return handled;
}

void DSLayeredWindow::OnCreate() {
  const Weak alive(&host_);
  // Records the mode that the window started in. `UpdateLayered` needs both flags, so layered mode
  // switched on later has no effect there.
  created_layered_ = layered_;
  if (layered_) {
    SetTimer(GetHWND(), kRedrawTimerId, kRedrawIntervalMs, nullptr);
    UpdateLayered();
  }
  if (alive) ApplyRegion(default_size_);
}

bool DSLayeredWindow::UpdateLayered() {
  // Cleared before painting, so that a request made while painting survives until the next tick.
  redraw_pending_ = false;
  if (!GetHWND()) return false;
  if (layered_ && created_layered_) {
    return ShowLayeredImage(GetHWND(), AlphaFromPercent(alpha_percent_),
                            [this](HDC dc) { PaintContent(dc); });
  }
  InvalidateRect(GetHWND(), nullptr, TRUE);
  return false;
}

void DSLayeredWindow::PaintBuffered() {
  const win::PaintDc target(GetHWND());
  const RECT client = GetClientArea();
  const win::UniqueBitmap bitmap(CreateCompatibleBitmap(target.Get(), client.right, client.bottom));
  const win::MemoryDc buffer(target.Get(), bitmap.Get());
  if (!buffer) return;

  const Weak alive(&host_);
  PaintContent(buffer.Get());
  // Background, controls and overlay go on top of each other in this order, and any of them may
  // end the window. The final copy uses only locals, so it needs no check.
  if (alive) host_.PaintRoot(buffer.Get(), target.GetArea());
  if (alive) PaintOverlay(buffer.Get());
  BitBlt(target.Get(), 0, 0, client.right, client.bottom, buffer.Get(), 0, 0, SRCCOPY);
}

void DSLayeredWindow::SetRegionMask(win::UniqueBitmap mask, const RECT& margins) {
  region_mask_ = std::move(mask);
  region_margins_ = margins;
}

void DSLayeredWindow::ApplyRegion(SIZE size) {
  // Without a mask the window keeps the shape it has.
  if (!region_mask_) return;
  win::UniqueRegion region =
      CreateSkinWindowRegion(region_mask_.Get(), region_margins_, RectOfSize(size));
  // The window owns a region that it has accepted.
  if (region && SetWindowRgn(GetHWND(), region.Get(), TRUE)) std::ignore = region.Release();
}

}  // namespace ostrel::ui
