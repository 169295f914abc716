#pragma once

#include "win/windows.h"

#include "ui/controls/text/edit_popup.h"

namespace ostrel::ui {

/// The edit control of a `DSEditWndEx`, which it closes when it loses the focus and, without
/// ES_MULTILINE, on Enter. That Enter and Tab go on to the host's window. It has no context menu.
class DSEditExWnd : public NativeEdit {
 public:
  const wchar_t* WindowClassName() const override { return L"DSEditExWnd"; }
  LRESULT ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

  void CreateChild(DSControl& owner, HWND parent, const RECT& rect, const EditorOptions& options);

 private:
  void ClosePopup() const;

  DWORD edit_style_ = 0;
};

/// The editor of a `DSEditEx`.
class DSEditWndEx final : public EditPopup {
 public:
  DSEditWndEx() : EditPopup(L"DseditWndEx_prop_name") {}
  ~DSEditWndEx() override { DestroyQuietly(); }

  const wchar_t* WindowClassName() const override { return L"DSEditWndEx"; }
  /// Also cuts the child off from the owner that it had.
  void SetOwner(DSControl* owner) override;

 private:
  NativeEdit& GetChild() override { return child_; }
  void OpenChild(DSControl& owner, const RECT& client, const EditorOptions& options) override {
    child_.CreateChild(owner, GetHWND(), client, options);
  }

  DSEditExWnd child_;
};

}  // namespace ostrel::ui
