#include "ui/controls/text/native_edit.h"

#include <string>
#include <utility>

namespace ostrel::ui {

LRESULT NativeEdit::ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  const Weak self(this);
  ++procedure_depth_;
  const LRESULT result = DSWindowBase::ProcessMessage(message, wparam, lparam);
  if (self && --procedure_depth_ == 0) CopyTextTo(std::exchange(awaiting_change_, {}).Get());
  return result;
}

void NativeEdit::OnBeforeNcDestroy() {
  // A listener that destroys the host's window has this one destroyed a second time.
  if (!std::exchange(closing_, true)) CopyTextTo(GetOwner());
}

void NativeEdit::LoadText(const DSControl& control, HFONT font) {
  const std::wstring text = control.GetText();
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SetWindowTextW(GetHWND(), text.c_str());
  SendMessage(EM_SETMODIFY, FALSE);
  SendMessage(EM_SETSEL, text.size(), text.size());
  loaded_ = true;
}

void NativeEdit::ReportChangeTo(DSControl* control) {
  if (!loaded_) return;
  if (procedure_depth_ > 0) {
    awaiting_change_ = control;
  } else {
    CopyTextTo(control);
  }
}

void NativeEdit::StartEditing(DSControl& control, const EditorOptions& options) {
  SetOwner(&control);
  host_window_ = control.GetHostWindow();
  if (options.style & ES_PASSWORD) SendMessage(EM_SETPASSWORDCHAR, kPasswordCharacter);
  SendMessage(EM_SETREADONLY, options.read_only);
  if (options.text_limit != kNoTextLimit) SendMessage(EM_LIMITTEXT, options.text_limit);
  const HWND window = GetHWND();
  EnableWindow(window, control.IsEnabled());
  ::ShowWindow(window, SW_SHOWNOACTIVATE);
  SetFocus(window);
}

bool NativeEdit::AnnounceReturn() {
  const Weak self(this);
  CopyTextTo(GetOwner());
  if (self && GetOwner()) GetOwner()->SendNotify(L"keydown_return");
  return static_cast<bool>(self);
}

void NativeEdit::PostToHost(UINT message, WPARAM wparam, LPARAM lparam) const {
  if (host_window_) ::PostMessageW(host_window_, message, wparam, lparam);
}

void NativeEdit::CopyTextTo(DSControl* control) const {
  const HWND window = GetHWND();
  if (!control || !window) return;
  std::wstring text(GetWindowTextLengthW(window), L'\0');
  GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1);
  control->SetText(text.c_str());
}

}  // namespace ostrel::ui
