#include <algorithm>
#include <optional>

#include "ui/core/window_base.h"
#include "ui/draw/geometry.h"
#include "win/module.h"
#include "win/rect.h"

namespace ostrel::ui {
namespace {

DWORD StyleOf(HWND window) { return GetWindowLongW(window, GWL_STYLE); }

struct CentringFrame {
  RECT reference;
  RECT bounds;
};

std::optional<CentringFrame> CentringFrameOf(HWND window) {
  if (StyleOf(window) & WS_CHILD) {
    RECT client{};
    GetClientRect(GetParent(window), &client);
    return CentringFrame{client, client};
  }
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner && (StyleOf(owner) & (WS_VISIBLE | WS_MINIMIZE)) != WS_VISIBLE) owner = nullptr;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTONEAREST),
                       &monitor)) {
    return std::nullopt;
  }
  CentringFrame frame{monitor.rcWork, monitor.rcWork};
  if (owner) GetWindowRect(owner, &frame.reference);
  return frame;
}

/// Where a span starts that is centred on `middle`. One too long for the bounds starts with them.
int CentredStart(int middle, int length, int low, int high) {
  return std::max(low, std::min(middle - length / 2, high - length));
}

void Reactivate(HWND owner) {
  if (!owner) return;
  EnableWindow(owner, TRUE);
  SetFocus(owner);
}

}  // namespace

LRESULT DSWindowBase::SendMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return window_ ? ::SendMessageW(window_, message, wparam, lparam) : 0;
}

bool DSWindowBase::PostMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return window_ && ::PostMessageW(window_, message, wparam, lparam);
}

void DSWindowBase::ShowWindow(bool show, bool activate) {
  const int shown = activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE;
  if (window_) ::ShowWindow(window_, show ? shown : SW_HIDE);
}

bool DSWindowBase::RunModal() {
  // The object may delete itself inside the loop, so only the handles are used.
  const HWND window = window_;
  const HWND owner = GetWindow(window, GW_OWNER);
  ShowWindow();
  if (owner) EnableWindow(owner, FALSE);
  MSG message{};
  while (IsWindow(window) && GetMessageW(&message, nullptr, 0, 0) > 0) {
    // With its owner still disabled, the closing window would hand over to another program.
    if (message.message == WM_CLOSE && message.hwnd == window) Reactivate(owner);
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  Reactivate(owner);
  if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
  return true;
}

void DSWindowBase::Close() { PostMessage(WM_CLOSE); }

void DSWindowBase::CenterWindow() {
  RECT own;
  if (!GetWindowRect(window_, &own)) return;
  const auto frame = CentringFrameOf(window_);
  if (!frame) return;
  const auto& [reference, bounds] = *frame;
  const int x = CentredStart((reference.left + reference.right) / 2, win::Width(own), bounds.left,
                             bounds.right);
  const int y = CentredStart((reference.top + reference.bottom) / 2, win::Height(own), bounds.top,
                             bounds.bottom);
  SetWindowPos(window_, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT DSWindowBase::GetClientArea() const {
  RECT client{};
  GetClientRect(window_, &client);
  return client;
}

void DSWindowBase::ResizeClient(int cx, int cy) {
  RECT rect;
  if (!GetClientRect(window_, &rect)) return;
  if (cx != kKeepExtent) rect.right = cx;
  if (cy != kKeepExtent) rect.bottom = cy;
  const DWORD style = StyleOf(window_);
  const bool has_menu = !(style & WS_CHILD) && GetMenu(window_);
  if (!AdjustWindowRectEx(&rect, style, has_menu, GetWindowLongW(window_, GWL_EXSTYLE))) return;
  SetWindowPos(window_, nullptr, 0, 0, win::Width(rect), win::Height(rect),
               SWP_NOMOVE | SWP_NOZORDER);
}

bool DSWindowBase::SetWindowRect(const RECT& rect, UINT flags, HWND insert_after) {
  const SIZE size = SizeOf(rect);
  return SetWindowPos(window_, insert_after, rect.left, rect.top, size.cx, size.cy, flags);
}

void DSWindowBase::SetIcon(UINT resource_id) {
  const auto set = [&](WPARAM kind, int width_metric, int height_metric) {
    const HANDLE icon =
        LoadImageW(win::ThisModule(), MAKEINTRESOURCEW(resource_id), IMAGE_ICON,
                   GetSystemMetrics(width_metric), GetSystemMetrics(height_metric), 0);
    SendMessage(WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
    return Icon(static_cast<HICON>(icon));
  };
  big_icon_ = set(ICON_BIG, SM_CXICON, SM_CYICON);
  small_icon_ = set(ICON_SMALL, SM_CXSMICON, SM_CYSMICON);
}

}  // namespace ostrel::ui
