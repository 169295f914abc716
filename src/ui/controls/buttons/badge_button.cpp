#include "ui/controls/buttons/badge_button.h"

#include "ui/controls/buttons/button_geometry.h"
#include "ui/draw/skin_fonts.h"
#include "ui/draw/skin_text.h"
#include "util/text.h"

namespace ostrel::ui {
namespace {

constexpr int kGap = 5;
constexpr RECT kBadgeCorners = UniformMargins(4);

constexpr COLORREF kIdleColor = RGB(120, 155, 190);
constexpr COLORREF kCountingColor = RGB(0, 94, 172);
constexpr COLORREF kBadgeColor = RGB(255, 255, 255);
constexpr COLORREF kBracketedBadgeColor = RGB(255, 0, 0);

}  // namespace

DSPretteyBtn::DSPretteyBtn() {
  SetHandCursor(true);
  TextColors& colors = GetAttributeStore().Colors();
  colors.normal = colors.hot = kIdleColor;
}

void DSPretteyBtn::SetContent(const wchar_t* text, const wchar_t* tip, SkinImage icon_image,
                              SkinImage badge_image) {
  SetMeasured(icon_image_, std::move(icon_image));
  badge_image_ = std::move(badge_image);
  SetToolTip(tip);
  SetText(text);
}

void DSPretteyBtn::SetCount(int count) {
  SetMeasured(count_, count);
  Invalidate();
}

SIZE DSPretteyBtn::EstimateSize(SIZE /*available*/) {
  return MeasureOnce([this] {
    const SIZE icon = icon_image_.GetSize();
    SIZE size{icon.cx + kGap, 0};
    std::wstring label = GetText();
    if (GetHostWindow() && !label.empty()) {
      if (count_ > 0) label += util::FormatWide(L" (%d)", count_);
      size = SideBySide(icon, MeasureOnWindow(label), 2 * kGap);
    }
    return PaddedSize(size, GetAttributeStore().GetPadding());
  });
}

void DSPretteyBtn::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  const TextColors& colors = EnsureTextColors();
  RECT area = GetPaddedRect();
  if (icon_image_) {
    const SIZE size = icon_image_.GetSize();
    icon_image_.DrawNineGrid(dc, RectAt({area.left, CenteredRect(area, size).top}, size));
    area = Indented(area, size.cx + kGap);
  }

  const bool lit = IsLit(PaintStateOf(GetState()));
  const win::UniqueFont underlined = CreateUnderlinedFont(lit ? GetNormalFont() : nullptr);
  const HFONT font = underlined ? underlined.Get() : GetNormalFont();
  const COLORREF idle_color = lit ? colors.hot : colors.normal;
  const std::wstring text = GetText();
  DrawSkinText(dc, text.c_str(), -1, area, kLeftLine, font,
               count_ > 0 ? kCountingColor : idle_color);
  if (count_ > 0) {
    PaintBadge(dc, Indented(area, MeasureSkinText(dc, text.c_str(), 0, font).cx + kGap));
  }
}

void DSPretteyBtn::PaintBadge(HDC dc, const RECT& area) const {
  if (badge_colored_ && !bracketed_) {
    const SIZE size{SizeOf(area).cx, badge_image_.GetSize().cy};
    badge_image_.DrawNineGrid(dc, AtLeftMiddle(area, size), kBadgeCorners);
  }
  const COLORREF own_color = bracketed_ ? kBracketedBadgeColor : kBadgeColor;
  DrawSkinText(dc, util::FormatWide(bracketed_ ? L"(%d)" : L"%d", count_).c_str(), -1, area,
               kCentredLine, GetNormalFont(), badge_colored_ ? own_color : kCountingColor);
}

}  // namespace ostrel::ui
