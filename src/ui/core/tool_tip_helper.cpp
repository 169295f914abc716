#include "ui/core/tool_tip_helper.h"

#include "win/windows.h"

#include <commctrl.h>

#include <algorithm>

#include "win/module.h"

namespace ostrel::ui {
namespace {

constexpr COLORREF kBackground = RGB(0xFB, 0xFB, 0xF1);
constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr int kMaxWidth = 300;
constexpr int kInitialDelayMs = 500;
constexpr int kReshowDelayMs = 1500;

TOOLINFOW ToolOf(HWND window) {
  static_assert(sizeof(TOOLINFOW) == 72);
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_TRANSPARENT;
  tool.hwnd = window;
  tool.uId = reinterpret_cast<UINT_PTR>(window);
  tool.hinst = win::ThisModule();
  return tool;
}

}  // namespace

constinit ToolTipHelper ToolTipHelper::instance_;

ToolTipHelper* ToolTipHelper::GetInstance() { return &instance_; }

ToolTipHelper::~ToolTipHelper() {
  if (!win::IsProcessExiting()) Discard();
}

void ToolTipHelper::AddTool(HWND window, HFONT font, LPARAM param) {
  // The tool of no window would never be removed.
  if (!IsWindow(window)) return;
  if (GetToolTipWindow()) {
    SetFont(font);
  } else {
    CreateToolTipWindow(font);
  }
  if (HasTool(window)) return;
  TOOLINFOW tool = ToolOf(window);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  tool.lParam = param;
  Send(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  registered_windows_.push_back(window);
}

void ToolTipHelper::UpdateToolTip(HWND window, const wchar_t* text) {
  TOOLINFOW tool = ToolOf(window);
  tool.lpszText = const_cast<wchar_t*>(text ? text : L"");
  Send(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));

  // A tip that is up may keep its old text until it times out. Deactivating takes it down, and
  // lets the same tool show another without the mouse leaving the window.
  if (!*tool.lpszText && IsWindowVisible(GetToolTipWindow())) {
    Send(TTM_ACTIVATE, FALSE, 0);
    Send(TTM_ACTIVATE, active_, 0);
  }

  // A mouse move makes the control look at the tool again at once.
  MSG move{};
  move.hwnd = window;
  move.message = WM_MOUSEMOVE;
  move.lParam = GetMessagePos();
  Send(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
}

bool ToolTipHelper::HasTool(HWND window) const {
  return thread_id_ == GetCurrentThreadId() && std::ranges::count(registered_windows_, window) > 0;
}

void ToolTipHelper::RemoveTool(HWND window) {
  if (!HasTool(window)) return;
  const TOOLINFOW tool = ToolOf(window);
  Send(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  std::erase(registered_windows_, window);
  if (std::ranges::none_of(registered_windows_, IsWindow)) Discard();
}

void ToolTipHelper::Activate(bool active) {
  active_ = active;
  Send(TTM_ACTIVATE, active, 0);
}

void ToolTipHelper::SetFont(HFONT font) {
  win::UniqueFont copy = win::CopyFont(font);
  Send(WM_SETFONT, reinterpret_cast<WPARAM>(copy.Get()), TRUE);
  font_ = std::move(copy);
}

void ToolTipHelper::CreateToolTipWindow(HFONT font) {
  if (GetToolTipWindow()) return;
  Discard();
  const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  thread_id_ = GetCurrentThreadId();
  tooltip_window_ =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                      WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, win::ThisModule(), nullptr);
  Send(TTM_SETTIPBKCOLOR, kBackground, 0);
  Send(TTM_SETTIPTEXTCOLOR, kTextColor, 0);
  Send(TTM_SETMAXTIPWIDTH, 0, kMaxWidth);
  SetFont(font);
  Activate(active_);
  Send(TTM_SETDELAYTIME, TTDT_INITIAL, kInitialDelayMs);
  Send(TTM_SETDELAYTIME, TTDT_RESHOW, kReshowDelayMs);
}

HWND ToolTipHelper::GetToolTipWindow() const {
  const DWORD caller = GetCurrentThreadId();
  const bool ours =
      thread_id_ == caller && GetWindowThreadProcessId(tooltip_window_, nullptr) == caller;
  return ours ? tooltip_window_ : nullptr;
}

void ToolTipHelper::Send(UINT message, WPARAM wparam, LPARAM lparam) const {
  if (const HWND tooltip = GetToolTipWindow()) SendMessageW(tooltip, message, wparam, lparam);
}

void ToolTipHelper::Discard() {
  if (GetToolTipWindow()) {
    DestroyWindow(tooltip_window_);
  } else if (tooltip_window_ && GetWindowThreadProcessId(tooltip_window_, nullptr) == thread_id_) {
    // Only its own thread can destroy it.
    PostMessageW(tooltip_window_, WM_CLOSE, 0, 0);
  }
  tooltip_window_ = nullptr;
  thread_id_ = 0;
  font_.Reset();
  registered_windows_.clear();
}

}  // namespace ostrel::ui
