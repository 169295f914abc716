#pragma once

#include "win/windows.h"

#include <array>

#include "ui/core/control.h"
#include "ui/core/rich_text_style.h"

namespace ostrel::ui {

/// Rich text whose links can be pressed: a press sends "click" with the link's index, and the
/// mouse leaving the label sends "mouseleave". Links are where the last paint put them.
///
/// The state word holds the index of the link under the mouse.
class DSLabel : public DSControl {
 public:
  /// Further links are drawn, but do not answer to the mouse.
  static constexpr int kMaxLinks = 10;
  static constexpr int kNoLink = -1;

  DSLabel();

  void* GetInterfaceByName(const wchar_t* name) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dslabel"; }
  /// Takes "align_style", the DT_ flags as a decimal number.
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;
  /// Measures once after each change of text or padding, with what is available at that time.
  SIZE EstimateSize(SIZE available) override;

 protected:
  EventFlow OnEvent(const ControlEvent& event) override;

  /// Draws the text into the padded rectangle.
  virtual void PaintText(HDC dc);
  /// The size of the text without the padding.
  virtual SIZE MeasureText(HDC dc, SIZE available) const;

  void PaintRichText(HDC dc, const RichTextStyle& style);
  UINT GetAlignStyle() const { return align_style_; }

 private:
  RichTextStyle GetTextStyle() const;
  int FindLinkAt(POINT point) const;
  void SetHotLink(int link);

  UINT align_style_ = 0;
  std::array<RECT, kMaxLinks> links_{};
  int link_count_ = 0;
};

/// A label that paints one grey line in the default font, whatever its attributes say. It is still
/// measured by them.
class DSWarningPane : public DSLabel {
 public:
  const wchar_t* GetClassName() const override { return L"dswarningpane"; }

 protected:
  void PaintText(HDC dc) override;
};

/// A label of plain text, laid out as DrawText does. It is measured within its own "layout_width"
/// and "layout_height", in the unscaled font.
class DSTextLabel : public DSLabel {
 public:
  const wchar_t* GetClassName() const override { return L"DSTextLabel"; }

 protected:
  void PaintText(HDC dc) override;
  SIZE MeasureText(HDC dc, SIZE available) const override;
};

}  // namespace ostrel::ui
