#pragma once

#include "ui/controls/buttons/button.h"

namespace ostrel::ui {

/// An icon image, a text that is underlined under the mouse, and a count as a badge after it.
class DSPretteyBtn : public DSButton {
 public:
  DSPretteyBtn();

  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dspretteybtn"; }
  SIZE EstimateSize(SIZE available) override;

  /// The badge image is the nine-grid behind the count.
  void SetContent(const wchar_t* text, const wchar_t* tip, SkinImage icon_image,
                  SkinImage badge_image);
  /// 0 shows the count in white on the badge image; any other shows it in red, in brackets.
  void SetBadgeStyle(int style) { bracketed_ = style != 0; }
  /// Without its own colours the badge has that of the text, and no image.
  void SetBadgeColored(bool colored) { badge_colored_ = colored; }
  /// There is a badge only for a count above 0.
  void SetCount(int count);

 private:
  void PaintBadge(HDC dc, const RECT& area) const;

  int count_ = 0;
  bool bracketed_ = false;
  bool badge_colored_ = true;
  SkinImage icon_image_;
  SkinImage badge_image_;
};

}  // namespace ostrel::ui
