#pragma once

#include "ui/draw/bitmap_drawing.h"

// The state word of the attribute store as the button-like controls use it.

namespace ostrel::ui {

class DSControl;

constexpr int kStatePushed = 1;
constexpr int kStateDisabled = 4;
constexpr int kStateChecked = 8;
constexpr int kStateHot = 64;

/// The `kStateFrameCount` frames of a state image, in their order.
enum class PaintState { kNormal, kHot, kPushed, kDisabled };

/// The nine-grid corners of a state image.
constexpr RECT kStateCorners = UniformMargins(5);

constexpr int FrameOf(PaintState state) { return static_cast<int>(state); }

constexpr bool IsLit(PaintState state) {
  return state == PaintState::kHot || state == PaintState::kPushed;
}

/// Disabled wins over pushed, and pushed over hot.
constexpr PaintState ChoosePaintState(bool hot, bool pushed, bool disabled) {
  if (disabled) return PaintState::kDisabled;
  if (pushed) return PaintState::kPushed;
  return hot ? PaintState::kHot : PaintState::kNormal;
}

/// A checked control looks pushed.
constexpr PaintState PaintStateOf(int flags) {
  return ChoosePaintState((flags & kStateHot) != 0, (flags & (kStatePushed | kStateChecked)) != 0,
                          (flags & kStateDisabled) != 0);
}

/// The control's state word, less those of the flags that hold only while the real cursor is over
/// it: the word can lag behind the mouse.
int GetStateAtCursor(const DSControl& control, int flags_under_cursor);

/// Adds and then removes flags; a disabled control stops being hot. Naming `kStateChecked` sends
/// "checkchange" even when the flag does not change, and adding it unchecks the rest of the
/// control's "group". Does not repaint. False when a listener destroyed the control.
[[nodiscard]] bool ChangeStateFlags(DSControl& control, int add, int remove);

/// The same with a repaint.
bool ChangeStateAndRepaint(DSControl& control, int add, int remove);

/// Ends a press and sends "click". A checkable control is checked first, never unchecked, and its
/// `lparam` is `kStateChecked`.
void ClickAndCheck(DSControl& control, bool checkable);

/// For `UncheckGroup`: whether the control is in exactly that "group", and is not the sender.
bool IsOtherGroupMember(const DSControl& control, const DSControl* sender, const wchar_t* group);

}  // namespace ostrel::ui
