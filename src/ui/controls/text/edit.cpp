#include "ui/controls/text/edit.h"

#include "ui/controls/text/input_frame.h"
#include "ui/draw/skin_provider.h"

namespace ostrel::ui {

void* DSEdit::GetInterfaceByName(const wchar_t* name) {
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): it must not pass for a container.
  return NamesInterface(name, L"dsedit") ? this : DSControl::GetInterfaceByName(name);
}

void DSEdit::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  PaintFrame(dc, GetPos());
  if (!GetEditorWindow()) PaintText(dc, kInputTextIndent, DT_EDITCONTROL);
}

void DSEdit::OpenEditor(const EditorOptions& options) {
  KeepEditor(std::make_unique<DSEditWnd>()).Create(*this, options);
}

void DSEditWnd::Create(DSEdit& owner, const EditorOptions& options) {
  if (!CreateOver(owner, options.style, 0)) return;
  LoadText(owner, owner.GetUnscaledSkinFont(kDefaultFont));
  SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
              MAKELPARAM(kInputTextMargin, kInputTextMargin));
  StartEditing(owner, options);
}

LRESULT DSEditWnd::ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_KILLFOCUS:
      DefWindowProcW(GetHWND(), message, wparam, lparam);
      Close();
      return 0;
    case kReflectedCommandMessage:
      if (HIWORD(wparam) != EN_CHANGE) break;
      ReportChangeTo(GetOwner());
      return 0;
    case WM_KEYDOWN:
      if (!OnKeyDown(wparam)) return 0;
      break;
    case WM_MOUSEWHEEL:
      PostToHost(message, wparam, lparam);
      return 0;
    default:
      break;
  }
  return NativeEdit::ProcessMessage(message, wparam, lparam);
}

bool DSEditWnd::OnKeyDown(WPARAM key) {
  if (key != VK_RETURN && key != VK_TAB) return true;
  const Weak self(this);
  if (key == VK_RETURN) {
    AnnounceReturn();
  } else if (GetOwner()) {
    GetOwner()->SendNotify(L"keydown_tab");
  }
  if (self) PostToHost(WM_KEYDOWN, key);
  return static_cast<bool>(self);
}

}  // namespace ostrel::ui
