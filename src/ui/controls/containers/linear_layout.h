#pragma once

#include "win/windows.h"

#include <vector>

#include "ui/controls/containers/container.h"

namespace ostrel::ui {

struct LinearLayoutItem;

/// Lines its children up in a row ("orientation" is "horizontal") or a column, "layout_space"
/// apart, and shares what room is left among them by "layout_weight". A column can scroll.
class DSLinearLayout : public DSContainerUI {
 public:
  void SetPos(const RECT& rect) override;
  void* GetInterfaceByName(const wchar_t* name) override;
  const wchar_t* GetClassName() const override { return L"dslinearlayout"; }
  /// Measures against the parent, not against what is available. "wrap_content" in either
  /// direction gives the size of the content in both.
  SIZE EstimateSize(SIZE available) override;

  /// Brings the estimate cache up to date: the content with the padding around it. It measures
  /// only when the layout has been dirty since the last time.
  void MeasureContent();

 private:
  bool IsHorizontal() const;
  int GetSpace() const;
  /// The children that take room, without their sizes.
  std::vector<LinearLayoutItem> CollectItems() const;
  /// The children with the sizes that they ask for in a box of that size.
  std::vector<LinearLayoutItem> CollectItemsFor(SIZE box) const;
  void LayOutRow();
  void LayOutColumn();

  /// A row is laid out without being measured, which must not make an old measurement look new.
  bool measurement_due_ = true;
};

}  // namespace ostrel::ui
