#pragma once

#include "ui/controls/buttons/button.h"

// The buttons that show images and no text.

namespace ostrel::ui {

/// The mask's frame for the state, scaled smoothly into the padded area. As large as one frame.
class DSBitmapButton : public DSButton {
 public:
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dsbitmapbutton"; }
  SIZE EstimateSize(SIZE available) override;
};

/// The logo at its own size in the middle of the background; the same in every state.
class DSSimpleBmpButton : public DSButton {
 public:
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dssimplebmpbutton"; }
  SIZE EstimateSize(SIZE available) override;
};

/// The logo stretched over the padded area, on the mask's frame; always with the hand cursor.
class DSBitmapMaskButton : public DSButton {
 public:
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dsbitmapmaskbutton"; }
  SIZE EstimateSize(SIZE available) override;

 protected:
  EventFlow OnEvent(const ControlEvent& event) override;
};

}  // namespace ostrel::ui
