#pragma once

#include "win/windows.h"

#include "ui/core/control.h"

namespace ostrel::ui {

/// A separator within its padding: the background image, tiled in the mode that "state" numbers,
/// or else the colour "color_normal".
class DSLine : public DSControl {
 public:
  void* GetInterfaceByName(const wchar_t* name) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dsline"; }
  /// The image, or else the line's size when it is first asked (at least 1 high), with the padding.
  SIZE EstimateSize(SIZE available) override;

  /// Does not repaint.
  virtual void SetTileMode(TileMode mode) { GetAttributeStore().SetState(static_cast<int>(mode)); }
};

}  // namespace ostrel::ui
