#pragma once

#include "win/windows.h"

#include "ui/controls/text/native_edit.h"
#include "win/gdi.h"

namespace ostrel::ui {

/// The editor of an extended edit box: a popup that an edit control fills. It gives that child its
/// colours, and the owner the text after every notification of the child. A property of the window
/// holds the address of this object.
class EditPopup : public EditorWindow {
 public:
  static constexpr COLORREF kDefaultTextBackground = RGB(0xFF, 0xFF, 0xFF);

  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                            LRESULT& result, DWORD map_id) override;
  void OnFinalMessage(HWND window) override;
  void Resume() override;

  /// Makes the control the owner. Opens nothing over one without a window.
  void CreatePopupOverControl(DSControl& control, const EditorOptions& options);

  void SetBackgroundBrush(win::UniqueBrush brush) { brush_ = std::move(brush); }
  void SetTextColor(COLORREF color) { text_color_ = color; }
  void SetTextBackground(COLORREF color) { text_background_ = color; }

 protected:
  explicit EditPopup(const wchar_t* property) : property_(property) {}

  virtual NativeEdit& GetChild() = 0;
  /// Creates the child over the client area, with the owner's text and the keyboard focus.
  virtual void OpenChild(DSControl& owner, const RECT& client, const EditorOptions& options) = 0;

  /// For the destructor of the class that holds the child, which the window must not outlive.
  void DestroyQuietly();

 private:
  bool IsChild(LPARAM window);

  const wchar_t* property_;
  EditorOptions options_;
  win::UniqueBrush brush_;
  COLORREF text_color_ = 0;
  COLORREF text_background_ = kDefaultTextBackground;
};

}  // namespace ostrel::ui
