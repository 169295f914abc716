#pragma once

#include "win/windows.h"

#include "ui/controls/containers/container.h"
#include "ui/core/state_flags.h"

namespace ostrel::ui {

/// A stack of controls that behaves like one button: it takes its children's mouse messages as its
/// own, and keeps the flags of `state_flags.h` in its state word. A click checks a check item, and
/// only its group or a caller unchecks it.
///
/// It sends "down", "click" (`lparam`: `kStateChecked` from a check item), "btnleave", "btnhover",
/// "clickrbuttondown" and "checkchange". Any listener may destroy it.
class DSSubItem : public DSContainerUI {
 public:
  DSSubItem();

  void* GetInterfaceByName(const wchar_t* name) override;
  /// Keeps right presses from the children, and all messages while it is hidden or not enabled.
  bool FilterChildEvent(UINT message, WPARAM wparam, LPARAM lparam) override;
  /// The frame of "mask" lies under the background and the children.
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dssubitem"; }
  /// Takes "checkitem", and none of the container's own.
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;
  SIZE EstimateSize(SIZE available) override;
  /// Not passed on to the children.
  void UncheckGroup(DSControl* sender, const wchar_t* group) override;

  /// False when a listener destroyed the item.
  bool SetItemState(int add, int remove) { return ChangeStateAndRepaint(*this, add, remove); }

 protected:
  /// It leaves scrolling to its parent.
  EventFlow OnEvent(const ControlEvent& /*event*/) override { return EventFlow::kBubble; }

 private:
  void OnMouse(UINT message, POINT point);
  void OnLeave();

  bool check_item_ = false;
};

}  // namespace ostrel::ui
