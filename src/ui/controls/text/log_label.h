#pragma once

#include "win/windows.h"

#include "ui/core/control.h"
#include "ui/draw/skin_holder.h"

namespace ostrel::ui {

/// One picture: its own icon, or else the image of "logbmp", or else an icon of the skin. The words
/// in "align_style" place the image; without any it is shrunk to fit.
class DSLogLabel : public DSControl {
 public:
  static constexpr int kNoIconIndex = -1;

  void* GetInterfaceByName(const wchar_t* name) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dsloglabel"; }
  /// The size of the image, or else of the icon, with the padding.
  SIZE EstimateSize(SIZE available) override;

  // None of these repaints.
  void SetIcon(UniqueIcon icon);
  void SetIconIndex(int index);
  /// The edge length at which either icon is drawn.
  void SetIconSize(int size);

 private:
  void PaintIcon(HDC dc, HICON icon) const;
  RECT PlaceImage(SIZE size) const;

  UniqueIcon icon_;
  int icon_index_ = kNoIconIndex;
  int icon_size_ = kSmallIconSize;
};

}  // namespace ostrel::ui
