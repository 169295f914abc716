#pragma once

#include "win/windows.h"

#include "ui/controls/containers/container.h"

namespace ostrel::ui {

/// Places each child against its own padded area or against named siblings, hidden or not. It
/// never scrolls.
///
/// Children are placed by name: of those that share a name, or have none, only the last is moved.
/// Nor is a child moved whose anchors run in a circle or end at a child that is not.
class DSRelativeLayout : public DSContainerUI {
 public:
  void SetPos(const RECT& rect) override;
  void* GetInterfaceByName(const wchar_t* name) override;
  const wchar_t* GetClassName() const override { return L"dsrelativelayout"; }
  /// It does not measure its content: without "fill_parent" it takes what is available.
  SIZE EstimateSize(SIZE available) override;
};

}  // namespace ostrel::ui
