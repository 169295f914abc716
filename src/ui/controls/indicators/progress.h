#pragma once

#include "win/windows.h"

#include "ui/core/control.h"

namespace ostrel::ui {

/// A horizontal progress bar. The background is its track, "logbmp" the bar, and "state" the
/// percentage of the padded width that the bar covers.
class DSProgress : public DSControl {
 public:
  static constexpr int kFullValue = 100;

  void* GetInterfaceByName(const wchar_t* name) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dsprogress"; }

  virtual void SetImages(SkinImage track, SkinImage bar);
  /// Takes any number. The next paint brings it between 0 and `kFullValue`.
  virtual void SetValue(int value);
  virtual int GetValue() const { return GetAttributeStore().GetState(); }
};

}  // namespace ostrel::ui
