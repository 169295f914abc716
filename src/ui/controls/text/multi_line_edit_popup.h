#pragma once

#include "win/windows.h"

#include "ui/controls/text/edit_popup.h"

namespace ostrel::ui {

/// Posted to its parent by a `DSMultiLineEditCtrl` that loses the focus. `wparam` is its window.
constexpr UINT DS_MSG_EDIT_CLOSE = 0x500;

/// An edit control that keeps the size it was given, and its text one pixel inside.
class DSMultiLineEditCtrl : public NativeEdit {
 public:
  static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                            LRESULT& result, DWORD map_id) override;
  const wchar_t* WindowClassName() const override { return L"DSMultiLineEditCtrl"; }

  /// Null on failure.
  HWND Create(HWND parent, const RECT& rect, DWORD style = kDefaultStyle);

  /// Only the size counts. It may be set before there is a window.
  void SetClientRect(const RECT& rect);
  /// That of the last WM_SETFONT.
  HFONT GetFont() const { return font_; }

 private:
  void ApplyFormatRect();

  RECT client_rect_{};
  RECT format_rect_{};
  HFONT font_ = nullptr;
};

/// The editor of a `DSMultiLineEditEx`. Its edit control has a fixed style and takes no options.
class DSMultiLineEditWndEx final : public EditPopup {
 public:
  DSMultiLineEditWndEx() : EditPopup(L"DSMULTIEDITWndEx_prop_name") {}
  ~DSMultiLineEditWndEx() override { DestroyQuietly(); }

  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                            LRESULT& result, DWORD map_id) override;
  const wchar_t* WindowClassName() const override { return L"DSMultiLine EditWndEx"; }

 private:
  NativeEdit& GetChild() override { return child_; }
  void OpenChild(DSControl& owner, const RECT& client, const EditorOptions& options) override;

  DSMultiLineEditCtrl child_;
};

}  // namespace ostrel::ui
