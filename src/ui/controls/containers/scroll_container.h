#pragma once

#include "win/windows.h"

#include <optional>

#include "ui/controls/containers/container.h"

namespace ostrel::ui {

/// A container that hides its children from the host. It is the hot and the focus control for all
/// of them, hands each of them every message, and lets none go on to its parent.
class DSScrollContainer : public DSContainerUI {
 public:
  /// The tip of the child under the cursor, or else the container's own.
  std::wstring GetToolTip() const override;
  /// Never gives a child.
  DSControl* FindControl(const FindCallback& callback, const POINT* point, UINT flags) override;

 protected:
  EventFlow OnEvent(const ControlEvent& event) override;

 private:
  /// Where the child is with the present scroll position, even before the next layout.
  RECT GetScrolledRect(const DSControl& child) const;
  DSControl* FindChildAt(POINT point) const;
  void HandToChild(DSControl& child, const ControlEvent& event);

  /// The message that the children are being given. It bubbles back here from each of them.
  std::optional<UINT> spreading_;
};

}  // namespace ostrel::ui
