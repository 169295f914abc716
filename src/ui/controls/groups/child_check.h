#pragma once

#include "ui/controls/containers/container.h"
#include "ui/core/state_flags.h"

namespace ostrel::ui {

/// Checks or unchecks the child at `index`, if there is one that answers to the name of `Button`.
/// False when a listener destroyed the container.
template <typename Button>
bool SetChildChecked(DSContainerUI& container, int index, const wchar_t* interface_name,
                     bool checked) {
  const Weak alive(&container);
  if (Button* const button = InterfaceOf<Button>(container.GetItemAt(index), interface_name)) {
    button->SetButtonState(checked ? kStateChecked : 0, checked ? 0 : kStateChecked);
  }
  return static_cast<bool>(alive);
}

}  // namespace ostrel::ui
