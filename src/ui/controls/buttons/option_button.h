#pragma once

#include "ui/controls/buttons/button.h"

namespace ostrel::ui {

constexpr wchar_t kOptionButtonInterface[] = L"dsoptionbutton";

/// A radio button: a toggle button that shows a glyph before its text. The logo is a strip of
/// eight glyphs: the four states unchecked, then the four checked.
class DSOptionButton : public DSButton {
 public:
  DSOptionButton();

  void* GetInterfaceByName(const wchar_t* name) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dsoptionbutton"; }
  SIZE EstimateSize(SIZE available) override;

  virtual bool IsChecked() const { return HasState(kStateChecked); }
};

/// A check box. It does not answer as an option button, so no radio group unchecks it, and it
/// takes a release even when it is not hot.
class DSCheckButton : public DSOptionButton {
 public:
  void* GetInterfaceByName(const wchar_t* name) override;
  const wchar_t* GetClassName() const override { return L"dscheckbutton"; }
  void OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
};

}  // namespace ostrel::ui
