#include "ui/controls/text/editor_window.h"

#include "ui/core/control_host.h"

namespace ostrel::ui {

void EditorWindow::OnFinalMessage(HWND /*window*/) {
  DSControl* const owner = GetOwner();
  SetOwner(nullptr);
  if (owner) owner->SetFocus(false);
}

bool EditorWindow::CreateOver(const DSControl& control, DWORD style, DWORD extended_style) {
  const HWND host_window = control.GetHost() ? control.GetHost()->GetPaintWindow() : nullptr;
  const RECT padded = control.GetPaddedRect();
  POINT from = {padded.left, padded.top};
  POINT to = {padded.right, padded.bottom};
  if (!host_window || !ClientToScreen(host_window, &from)) return false;
  ClientToScreen(host_window, &to);

  const Weak self(this);
  return CreateInRect(host_window, nullptr, style | WS_POPUP | WS_VISIBLE, extended_style,
                      {from.x, from.y, to.x, to.y}) &&
         self;
}

}  // namespace ostrel::ui
