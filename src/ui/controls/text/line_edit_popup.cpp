#include "ui/controls/text/line_edit_popup.h"

namespace ostrel::ui {

void DSEditExWnd::CreateChild(DSControl& owner, HWND parent, const RECT& rect,
                              const EditorOptions& options) {
  edit_style_ = options.style;
  if (!CreateInRect(parent, nullptr, (edit_style_ & ~WS_POPUP) | WS_CHILD, 0, rect)) return;
  LoadText(owner, owner.GetUnscaledSkinFont(owner.GetAttributeStore().GetFontNormal()));
  StartEditing(owner, options);
}

LRESULT DSEditExWnd::ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CONTEXTMENU) return 0;
  if (message == WM_KILLFOCUS) {
    DefWindowProcW(GetHWND(), message, wparam, lparam);
    ClosePopup();
    return 0;
  }
  if (message == WM_KEYDOWN && wparam == VK_TAB) PostToHost(message, wparam);
  if (message == WM_KEYDOWN && wparam == VK_RETURN && !(edit_style_ & ES_MULTILINE)) {
    if (!AnnounceReturn()) return 0;
    ClosePopup();
    PostToHost(message, wparam);
  }
  return NativeEdit::ProcessMessage(message, wparam, lparam);
}

void DSEditExWnd::ClosePopup() const {
  if (const HWND popup = GetParent(GetHWND())) ::PostMessageW(popup, WM_CLOSE, 0, 0);
}

void DSEditWndEx::SetOwner(DSControl* owner) {
  child_.SetOwner(nullptr);
  EditPopup::SetOwner(owner);
}

}  // namespace ostrel::ui
