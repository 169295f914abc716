#include "ui/controls/text/hot_key.h"

#include <commctrl.h>

#include "ui/controls/text/input_frame.h"
#include "ui/core/control_host.h"
#include "ui/core/state_flags.h"
#include "ui/draw/skin_text.h"

namespace ostrel::ui {
namespace {

constexpr UINT kCaretTimerId = 1;
constexpr UINT kCaretTimerMs = 500;
constexpr DWORD kMinCaretPauseMs = 401;
/// One pixel wide, a pixel after the text, and two short of the line at either end.
constexpr RECT kCaretMargins = {1, 2, -2, 2};

constexpr wchar_t kNoHotKeyText[] = L"无";
constexpr wchar_t kCornersAttribute[] = L"bgconor";

struct Modifier {
  UINT virtual_key;
  BYTE flag;
};

/// In the order in which they are named.
constexpr Modifier kModifiers[] = {
    {VK_CONTROL, HOTKEYF_CONTROL}, {VK_SHIFT, HOTKEYF_SHIFT}, {VK_MENU, HOTKEYF_ALT}};

}  // namespace

void* DSHotKey::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, L"dshotkey") ? this : DSControl::GetInterfaceByName(name);
}

HotKey DSHotKey::GetHotKey() const {
  const int value = GetAttributeStore().GetState();
  return {LOBYTE(value), HIBYTE(value)};
}

std::wstring DSHotKey::GetKeyName(UINT virtual_key, bool extended) {
  const UINT scan_code = MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC);
  wchar_t name[MAX_PATH];
  const int length =
      GetKeyNameTextW(MAKELONG(0, scan_code | (extended ? KF_EXTENDED : 0)), name, MAX_PATH);
  return {name, name + length};
}

std::wstring DSHotKey::GetHotKeyText() const {
  const auto [virtual_key, modifiers] = GetHotKey();
  std::wstring text;
  for (const Modifier& modifier : kModifiers) {
    if (modifiers & modifier.flag) text += GetKeyName(modifier.virtual_key, false) + L" + ";
  }
  if (virtual_key != 0) text += GetKeyName(virtual_key, modifiers & HOTKEYF_EXT);
  return text.empty() ? kNoHotKeyText : text;
}

void DSHotKey::SetEnabled(bool enabled) {
  const Weak self(this);
  DSControl::SetEnabled(enabled);
  if (enabled || !self) return;
  SetFocus(false);
  if (self && GetHost()) GetHost()->ForgetControl(this);
}

void DSHotKey::SetFocus(bool focused) {
  if (focused == IsFocused() || (focused && !IsEnabled())) return;
  if (DSControlHost* const host = GetHost()) {
    if (focused) {
      host->SetTimer(this, kCaretTimerId, kCaretTimerMs);
    } else {
      host->KillTimer(this, kCaretTimerId);
    }
  }
  const Weak self(this);
  DSControl::SetFocus(focused);
  if (self) Invalidate();
}

EventFlow DSHotKey::OnEvent(const ControlEvent& event) {
  const Weak self(this);
  switch (event.message) {
    case WM_LBUTTONDOWN:
      SetFocus(true);
      [[fallthrough]];
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_TIMER:
      if (self) Invalidate();
      return EventFlow::kStop;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Without a focus control, keys come to whatever is under the mouse.
      if (IsEnabled()) OnKeyDown(event.wparam);
      return EventFlow::kStop;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (IsEnabled()) OnKeyUp();
      return EventFlow::kStop;
    default:
      return EventFlow::kBubble;
  }
}

void DSHotKey::OnKeyDown(WPARAM key) {
  if (key == VK_RETURN || key == VK_BACK || key == VK_TAB) return;
  HotKey pressed{.virtual_key = LOBYTE(key)};
  for (const Modifier& modifier : kModifiers) {
    if (GetKeyState(modifier.virtual_key) < 0) pressed.modifiers |= modifier.flag;
    if (key == modifier.virtual_key) pressed.virtual_key = 0;
  }
  if (pressed.modifiers == 0 && (key < VK_F1 || key > VK_F24)) pressed.modifiers = HOTKEYF_ALT;
  ChangeHotKey(pressed);
}

void DSHotKey::OnKeyUp() {
  if (GetHotKey().virtual_key == 0) ChangeHotKey({});
}

void DSHotKey::ChangeHotKey(HotKey hot_key) {
  const Weak self(this);
  SetHotKey(MAKEWORD(hot_key.virtual_key, hot_key.modifiers));
  Invalidate();
  if (self) SendNotify(L"set_hotkey");
}

void DSHotKey::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  const DSAttributeStore& store = GetAttributeStore();
  const PaintState state = ChoosePaintState(IsMouseOver(), IsFocused(), false);
  const RECT corners = store.HasAttribute(kCornersAttribute)
                           ? store.GetRectAttribute(kCornersAttribute)
                           : kInputFrameCorners;
  store.GetMask().DrawFrame(dc, GetPos(), corners, FrameOf(state), kStateFrameCount);

  COLORREF color = state == PaintState::kHot ? store.Colors().hot : store.Colors().normal;
  if (!IsEnabled()) color = store.Colors().disable;
  const std::wstring text = GetHotKeyText();
  const HFONT font = GetUnscaledSkinFont(store.GetFontNormal());
  RECT rect = PaddedRect(GetPaddedRect(), kInputTextIndent);
  DrawSkinText(dc, text.c_str(), -1, rect, kLeftLine, font, color);

  if (!IsFocused() || !TakeCaretTurn()) return;
  DrawSkinText(dc, text.c_str(), -1, &rect, kLeftLine | DT_CALCRECT, font, color);
  rect.left = rect.right;
  store.GetLogo().DrawNineGrid(dc, PaddedRect(rect, kCaretMargins));
}

bool DSHotKey::TakeCaretTurn() {
  const DWORD now = GetTickCount();
  const bool due = caret_armed_ && now - last_caret_tick_ >= kMinCaretPauseMs;
  if (due) last_caret_tick_ = now;
  caret_armed_ = !due;
  return due;
}

}  // namespace ostrel::ui
