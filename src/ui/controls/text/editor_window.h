#pragma once

#include "win/windows.h"

#include "ui/core/control.h"
#include "ui/core/weak.h"
#include "ui/core/window_base.h"

namespace ostrel::ui {

constexpr int kNoTextLimit = -1;
/// A black circle.
constexpr wchar_t kPasswordCharacter = 0x25CF;

/// How an edit box wants its text edited.
struct EditorOptions {
  /// The ES_ styles.
  DWORD style = 0;
  bool read_only = false;
  int text_limit = kNoTextLimit;
};

/// A native window that edits the text of a control, its owner. When the window is gone, the owner
/// is unfocused.
///
/// The owner holds this object, and its listeners may destroy it: whatever notifies, or moves the
/// keyboard focus, is followed by a look at a `Weak`.
class EditorWindow : public DSWindowBase, public Watchable {
 public:
  void OnFinalMessage(HWND window) override;

  /// Null cuts the window off from the control.
  virtual void SetOwner(DSControl* owner) { owner_ = owner; }
  DSControl* GetOwner() const { return owner_.Get(); }

  /// The owner has been focused while this window is open.
  virtual void Resume() { SendMessage(WM_SETFOCUS); }
  /// The owner has been unfocused: the window closes when messages are next dispatched.
  virtual void Dismiss() { Close(); }

 protected:
  /// Creates a popup of the control's window that covers its padded rectangle. False when that
  /// fails, and when this object was destroyed meanwhile.
  bool CreateOver(const DSControl& control, DWORD style, DWORD extended_style);

 private:
  Weak<DSControl> owner_;
};

}  // namespace ostrel::ui
