#pragma once

#include "ui/controls/containers/container.h"

namespace ostrel::ui {

/// One row of children, each as wide as it estimates and as high as the padded area.
class DSToolBar : public DSContainerUI {
 public:
  DSToolBar();

  void SetPos(const RECT& rect) override;
  const wchar_t* GetClassName() const override { return L"dstoolbar"; }
};

}  // namespace ostrel::ui
