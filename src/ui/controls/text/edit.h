#pragma once

#include "win/windows.h"

#include "ui/controls/text/edit_box.h"
#include "ui/controls/text/native_edit.h"

namespace ostrel::ui {

/// A one-line edit box whose editor is a bare edit control. It gets the text on Enter, which leaves
/// the editor open, and when the editor closes. It is placed like a container, but takes no
/// children.
class DSEdit : public EditBox<DSContainerUI> {
 public:
  void* GetInterfaceByName(const wchar_t* name) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dsedit"; }

 protected:
  void OpenEditor(const EditorOptions& options) override;
};

/// The editor of a `DSEdit`. It has its owner send "keydown_return" and "keydown_tab", and passes
/// both keys and the wheel on to the host's window.
class DSEditWnd : public NativeEdit {
 public:
  /// WM_COMMAND as a window sends it back to the control that it came from. With a host window that
  /// does so, the owner gets every change at once.
  static constexpr UINT kReflectedCommandMessage = 0x2000 + WM_COMMAND;

  const wchar_t* WindowClassName() const override { return L"DSEditWnd"; }
  LRESULT ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Dismiss() override { SendMessage(WM_KILLFOCUS); }

  /// Opens nothing over an owner without a window.
  void Create(DSEdit& owner, const EditorOptions& options);

 private:
  /// False when this object is gone afterwards.
  bool OnKeyDown(WPARAM key);
};

}  // namespace ostrel::ui
