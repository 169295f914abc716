#include "ui/controls/text/multi_line_edit_popup.h"

namespace ostrel::ui {
namespace {

constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_WANTRETURN | ES_MULTILINE;
constexpr RECT kTextInset = UniformMargins(1);

}  // namespace

HWND DSMultiLineEditCtrl::Create(HWND parent, const RECT& rect, DWORD style) {
  return CreateInRect(parent, nullptr, style, 0, rect);
}

bool DSMultiLineEditCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam, LRESULT& result, DWORD /*map_id*/) {
  if (message == WM_SETFONT) font_ = reinterpret_cast<HFONT>(wparam);
  if (message == WM_KILLFOCUS) {
    ::PostMessageW(GetParent(window), DS_MSG_EDIT_CLOSE, reinterpret_cast<WPARAM>(window), 0);
  }
  if (message != WM_CREATE && message != WM_SIZE) return false;

  const Weak self(this);
  result = ProcessMessage(message, wparam, lparam);
  if (self) ApplyFormatRect();
  if (message == WM_CREATE) InvalidateRect(window, nullptr, TRUE);
  return true;
}

void DSMultiLineEditCtrl::SetClientRect(const RECT& rect) {
  client_rect_ = rect;
  format_rect_ = PaddedRect(RectOfSize(SizeOf(rect)), kTextInset);
  ApplyFormatRect();
}

void DSMultiLineEditCtrl::ApplyFormatRect() {
  constexpr RECT kUnset{};
  const HWND window = GetHWND();
  const RECT format = format_rect_;
  if (!window || EqualRect(&format, &kUnset)) return;
  SetWindowPos(window, nullptr, 0, 0, win::Width(client_rect_), win::Height(client_rect_),
               SWP_NOMOVE | SWP_NOZORDER);
  ::SendMessageW(window, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
}

bool DSMultiLineEditWndEx::ProcessWindowMessage(HWND window, UINT message, WPARAM wparam,
                                                LPARAM lparam, LRESULT& result, DWORD map_id) {
  if (message != DS_MSG_EDIT_CLOSE) {
    return EditPopup::ProcessWindowMessage(window, message, wparam, lparam, result, map_id);
  }
  Close();
  result = 0;
  return true;
}

void DSMultiLineEditWndEx::OpenChild(DSControl& owner, const RECT& client,
                                     const EditorOptions& /*options*/) {
  child_.SetClientRect(client);
  if (!child_.Create(GetHWND(), client, kChildStyle)) return;
  child_.LoadText(owner, owner.GetUnscaledSkinFont(owner.GetAttributeStore().GetFontNormal()));
  SetFocus(child_.GetHWND());
}

}  // namespace ostrel::ui
