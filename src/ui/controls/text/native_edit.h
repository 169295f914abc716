#pragma once

#include "win/windows.h"

#include "ui/controls/text/editor_window.h"

namespace ostrel::ui {

/// The system's edit control under a class name of ours. Its owner gets the text when it closes.
class NativeEdit : public EditorWindow {
 public:
  const wchar_t* SuperclassName() const override { return L"Edit"; }
  /// The edit control's own procedure.
  LRESULT ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnBeforeNcDestroy() override;

  /// Shows the control's text, with the caret at its end.
  void LoadText(const DSControl& control, HFONT font);

  /// The answer to a notification of this window: sets the control's text as soon as the edit
  /// control's own procedure has returned, which would not survive a listener that destroys it.
  /// Before `LoadText` there is nothing to report.
  void ReportChangeTo(DSControl* control);

 protected:
  /// Makes the control the owner, applies the options and takes the keyboard focus.
  void StartEditing(DSControl& control, const EditorOptions& options);

  /// Sets the owner's text and sends "keydown_return". False when this object is gone afterwards.
  bool AnnounceReturn();

  /// Posts to the window that shows the owner.
  void PostToHost(UINT message, WPARAM wparam, LPARAM lparam = 0) const;

 private:
  void CopyTextTo(DSControl* control) const;

  HWND host_window_ = nullptr;
  int procedure_depth_ = 0;
  Weak<DSControl> awaiting_change_;
  bool loaded_ = false;
  bool closing_ = false;
};

}  // namespace ostrel::ui
