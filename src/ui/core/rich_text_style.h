#pragma once

#include "win/windows.h"

#include "ui/draw/text_format.h"

namespace ostrel::ui {

/// What of a rich text is drawn. Icons and rules always are.
enum class RichTextSelector { kEverything = -1, kTextOnly = 0, kImagesOnly = 1 };

struct RichTextStyle {
  COLORREF color = 0;
  /// DT_WORDBREAK, DT_SINGLELINE, DT_CALCRECT, DT_NOPREFIX and DT_END_ELLIPSIS count; on a single
  /// line, so do DT_CENTER, DT_RIGHT and DT_VCENTER.
  UINT format = 0;
  /// Null for the skin's default font.
  HFONT font = nullptr;
  int line_spacing = kDefaultLineSpacing;
  RichTextSelector selector = RichTextSelector::kEverything;
  /// For the fonts that are taken from the skin.
  bool dpi_scaled = false;
};

}  // namespace ostrel::ui
