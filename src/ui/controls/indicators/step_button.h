#pragma once

#include "win/windows.h"

#include "ui/core/control.h"

namespace ostrel::ui {

/// Shows the image "logbmp" at its own size in the middle of its rectangle, which the image may
/// overhang. For all its name, it does not react to the mouse.
class DSStepButton : public DSControl {
 public:
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dsstepbutton"; }
  /// The image, or else what was available when it was first asked.
  SIZE EstimateSize(SIZE available) override;

  virtual void SetLogoBitmap(SkinImage logo) { GetAttributeStore().SetLogoBitmap(std::move(logo)); }
};

}  // namespace ostrel::ui
