#pragma once

#include "ui/controls/buttons/button.h"

namespace ostrel::ui {

/// A button with an arrow at its right end. Its "click" has `wparam` 1 when it fell on the arrow.
/// As a toggle button it is checked by a click and never unchecked by one.
class DSDropdownButton : public DSButton {
 public:
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dsdropdownbutton"; }
  /// Takes "drop_step", "drop_arrow" and "drop_arrow_width".
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;
  SIZE EstimateSize(SIZE available) override;
  void OnMouseMove(WPARAM wparam, LPARAM lparam) override;
  void OnLButtonUp(WPARAM wparam, LPARAM lparam) override;

  /// With a divider, the arrow lights up only while the mouse is on it. The arrow is a state image;
  /// without one the skin's is used.
  virtual void SetDropArrow(SkinImage divider, SkinImage arrow, int arrow_width);

 private:
  static constexpr int kDefaultArrowWidth = 12;

  void SetArrowWidth(int width) { SetMeasured(arrow_width_, ClampCoordinate(width)); }
  RECT GetArrowArea() const;
  /// Whether the button looks hot or pushed, with the mouse outside its main part.
  bool IsArrowActive(PaintState state) const;
  void PaintMainPart(HDC dc, COLORREF text_color) const;
  void PaintArrowPart(HDC dc, PaintState state);

  SkinImage divider_;
  SkinImage arrow_;
  int arrow_width_ = kDefaultArrowWidth;
};

}  // namespace ostrel::ui
