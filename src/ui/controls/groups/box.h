#pragma once

#include <vector>

#include "ui/controls/containers/container.h"

namespace ostrel::ui {

/// Lets its children, hidden ones too, flow from left to right and wrap into rows, which scroll
/// with "scroll". While it has a text, it shows that instead of them.
class DSBox : public DSContainerUI {
 public:
  void SetPos(const RECT& rect) override;
  void* GetInterfaceByName(const wchar_t* name) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dsbox"; }
  /// Acts on "default_item_size" and "item_space", and stores them like any other.
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;

  using DSContainerUI::SetItemSpace;
  /// Between neighbours, and between rows.
  void SetItemSpace(SIZE space) { item_space_ = space; }
  /// From now on every child has this size, whatever it estimates.
  void SetDefaultItemSize(SIZE size);

 private:
  static constexpr SIZE kInitialItemSize = {50, 50};

  struct Item {
    Weak<DSControl> control;
    SIZE size;
    /// From the top-left corner of the content.
    POINT offset;
  };

  /// Gives the items their offsets in rows of that width; the result is the height of all rows.
  int Flow(std::vector<Item>& items, int width) const;

  SIZE item_space_{};
  SIZE item_size_ = kInitialItemSize;
  bool fixed_item_size_ = false;
};

}  // namespace ostrel::ui
