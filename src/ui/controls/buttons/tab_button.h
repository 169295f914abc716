#pragma once

#include "ui/controls/buttons/button.h"

namespace ostrel::ui {

constexpr wchar_t kTabButtonInterface[] = L"dstabbutton";

/// A toggle button that a tab strip recognises as one of its tabs.
class DSTabButton : public DSButton {
 public:
  DSTabButton() { SetToggle(true); }

  void* GetInterfaceByName(const wchar_t* name) override {
    return NamesInterface(name, kTabButtonInterface) ? this : DSButton::GetInterfaceByName(name);
  }
};

}  // namespace ostrel::ui
