#pragma once

#include "win/windows.h"

#include <memory>
#include <string>

#include "ui/controls/containers/container.h"
#include "ui/controls/text/edit_colors.h"
#include "ui/controls/text/editor_window.h"
#include "ui/core/state_flags.h"

namespace ostrel::ui {

/// What the edit boxes share, on either base that they have. A box paints itself while it is idle.
/// A press or the focus opens a native editor over it, unless it is read-only or disabled, and the
/// editor closes when either loses the focus. Destroying the box destroys its editor at once.
template <typename Base>
class EditBox : public Base {
 public:
  /// Sends "textchange", even for the same text. An open editor keeps its own.
  void SetText(const wchar_t* text) override;
  /// Takes "readonly", "text_placeholder", "text_limit" and the colours.
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;
  void SetFocus(bool focused) override;
  bool HasSecretText() const override { return (GetEditStyle() & ES_PASSWORD) != 0; }

  /// An open editor stays as it is.
  virtual void SetReadOnly(bool read_only);
  virtual bool IsReadOnly() const { return read_only_; }
  /// Shown while the text is empty. Does not repaint.
  virtual void SetPlaceholder(const wchar_t* text);

  /// The most characters that the user can enter, or `kNoTextLimit`.
  int GetTextLimit() const { return text_limit_; }
  /// Null while the box is idle.
  HWND GetEditorWindow() const { return editor_ ? editor_->GetHWND() : nullptr; }

 protected:
  EditBox();

  EventFlow OnEvent(const ControlEvent& event) override;

  /// Opens the editor that it has given to `KeepEditor`.
  virtual void OpenEditor(const EditorOptions& options) = 0;

  template <typename Editor>
  Editor& KeepEditor(std::unique_ptr<Editor> editor) {
    Editor& kept = *editor;
    editor_ = std::move(editor);
    return kept;
  }

  DWORD GetEditStyle() const;
  const EditColors& GetColors();
  /// The frame of "mask" for the present state.
  void PaintFrame(HDC dc, const RECT& rect) const;
  /// The text, its mask or the placeholder, that far inside the padded rectangle.
  void PaintText(HDC dc, const RECT& indent, UINT format);

 private:
  PaintState GetPaintState() const;
  void OpenEditorIfAllowed();
  void OnPress();

  bool read_only_ = false;
  int text_limit_ = kNoTextLimit;
  EditColors colors_;
  std::wstring placeholder_;
  /// The last one opened; its window may be gone.
  std::unique_ptr<EditorWindow> editor_;
};

extern template class EditBox<DSControl>;
extern template class EditBox<DSContainerUI>;

}  // namespace ostrel::ui
