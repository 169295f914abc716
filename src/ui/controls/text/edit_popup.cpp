#include "ui/controls/text/edit_popup.h"

namespace ostrel::ui {

void EditPopup::CreatePopupOverControl(DSControl& control, const EditorOptions& options) {
  SetOwner(&control);
  options_ = options;
  CreateOver(control, WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

bool EditPopup::ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                     LRESULT& result, DWORD /*map_id*/) {
  const auto dc = reinterpret_cast<HDC>(wparam);
  result = 0;
  switch (message) {
    case WM_CREATE:
      SetPropW(window, property_, this);
      if (GetOwner()) OpenChild(*GetOwner(), GetClientArea(), options_);
      return false;
    case WM_CTLCOLOREDIT:
      if (!IsChild(lparam)) return false;
      ::SetTextColor(dc, text_color_);
      SetBkColor(dc, text_background_);
      result = reinterpret_cast<LRESULT>(brush_.Get());
      return true;
    case WM_COMMAND:
      if (!IsChild(lparam)) return false;
      GetChild().ReportChangeTo(GetOwner());
      return true;
    case WM_ERASEBKGND:
      if (const RECT client = GetClientArea(); dc && brush_) FillRect(dc, &client, brush_.Get());
      return true;
    default:
      return false;
  }
}

void EditPopup::OnFinalMessage(HWND window) {
  brush_.Reset();
  EditorWindow::OnFinalMessage(window);
}

void EditPopup::Resume() {
  ShowWindow(true, false);
  EditorWindow::Resume();
}

void EditPopup::DestroyQuietly() {
  SetOwner(nullptr);
  if (GetHWND()) DestroyWindow(GetHWND());
}

bool EditPopup::IsChild(LPARAM window) {
  return window && reinterpret_cast<HWND>(window) == GetChild().GetHWND();
}

}  // namespace ostrel::ui
