/*
 * Paints and measures the button by its type. Paint resolves the state, draws the background the
 * type asks for and leaves icon, logo and text to PaintContent. GetContentLook picks logo, font
 * and colour for a state, and both PaintContent and MeasureContent rely on it, so that what is
 * measured matches what is drawn. MeasureText serves the layout instead: it uses the normal font
 * and logo, whatever the state. Plain and rich text part ways in DrawCaption and MeasureCaption.
 */
#include "ui/controls/buttons/button.h"
#include "ui/controls/buttons/button_geometry.h"
#include "ui/core/control_painting.h"
#include "ui/core/rich_text.h"
#include "ui/draw/skin_fonts.h"
#include "ui/draw/skin_text.h"

namespace ostrel::ui {
namespace {

constexpr int kNormalSkinColor = 1;
constexpr int kHotSkinColor = 2;

constexpr int kCheckIconInset = 2;
// The icon and the gap after it; PaintIconCheck indents by it and MeasureByType adds it, so the
// two stay in step.
constexpr int kCheckIconWidth = kSmallIconSize + kDefaultButtonSpace;

constexpr int kCaptionIndent = 6;
constexpr int kCaptionExtraWidth = 22;
constexpr COLORREF kCaptionColor = RGB(48, 116, 179);

void DrawSmallIcon(HDC dc, POINT origin, const UniqueIcon& icon) {
  DrawIconEx(dc, origin.x, origin.y, icon.Get(), kSmallIconSize, kSmallIconSize, 0, nullptr,
             DI_NORMAL);
}

}  // namespace

/// What the content looks like in one state. It owns whatever was fetched for that.
struct DSButton::ContentLook {
  SkinImage logo;
  HFONT font;
  COLORREF color;
  // Owns the handle that `font` may hold, so the look must outlive all drawing and measuring with
  // that font.
  win::UniqueFont underlined_font;
};

const TextColors& DSButton::EnsureTextColors() {
  return CompleteTextColors(*this, kNormalSkinColor, kHotSkinColor);
}

int DSButton::GetButtonSpace() const {
  const std::wstring space = GetAttributeStore().GetAttribute(L"button_space");
  // A missing or empty attribute gives the default gap of 2.
  return space.empty() ? kDefaultButtonSpace : ParseCoordinateAttr(space);
}

PaintState DSButton::GetPaintStateUnderCursor() const {
  // Both flags are tied to the cursor here, whereas Paint ties the hot flag alone and lets a
  // pushed button stay pushed.
  return PaintStateOf(GetStateAtCursor(*this, kStateHot | kStatePushed));
}

void DSButton::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  // Fills in missing colours before anything below reads them from the store.
  const TextColors& colors = EnsureTextColors();
  SetBkMode(dc, TRANSPARENT);
  const PaintState state =
      IsEnabled() ? PaintStateOf(GetStateAtCursor(*this, kStateHot)) : PaintState::kDisabled;
  const RECT rect = GetPos();
  const SkinImage& mask = GetAttributeStore().GetMask();
  switch (type_) {
    case ButtonType::kLink:
    case ButtonType::kPlainLink:
      // Links test the flag itself instead of `state`, so a link that is hot and pushed keeps the
      // hot colour.
      return DrawPlainText(dc, rect, text_format_,
                           HasState(kStateHot) && IsEnabled() ? colors.hot : colors.normal);
    case ButtonType::kFlat:
      return PaintContent(dc, state);
    case ButtonType::kIconCheck:
      return PaintIconCheck(dc);
    case ButtonType::kFramed:
      DrawState(dc, rect, state);
      return PaintContent(dc, state);
    case ButtonType::kStrip:
      return mask.DrawFrame(dc, rect, kNoMargins, FrameOf(state), kStateFrameCount);
    case ButtonType::kFramedCaption:
      DrawState(dc, rect, state);
      return DrawPlainText(dc, Indented(rect, kCaptionIndent), text_format_, kCaptionColor);
    case ButtonType::kPicture:
      return mask.DrawNineGrid(dc, rect);
  }
}

void DSButton::PaintIconCheck(HDC dc) const {
  RECT area = Indented(GetPos(), kCheckIconInset);
  // With either icon missing neither is drawn, and the text starts at the inset of 2.
  if (icon_ && checked_icon_) {
    DrawSmallIcon(dc, {area.left, AddClamped(area.top, kCheckIconInset)},
                  shows_checked_icon_ ? checked_icon_ : icon_);
    area = Indented(area, kCheckIconWidth);
  }
  DrawPlainText(dc, area, kLeftLine, GetAttributeStore().Colors().normal);
}

void DSButton::DrawState(HDC dc, const RECT& rect, PaintState state) {
  fade_.Draw(dc, GetAttributeStore().GetMask(), rect, kStateCorners, state);
}

DSButton::ContentLook DSButton::GetContentLook(PaintState state) const {
  const DSAttributeStore& store = GetAttributeStore();
  const TextColors& colors = store.Colors();
  ContentLook look{store.GetLogo(), GetNormalFont(), colors.normal, {}};
  const auto replace_logo = [&](const wchar_t* attribute) {
    // A state logo replaces an existing one and does not introduce one. With an icon set the logo
    // is not drawn, so nothing is loaded.
    if (!look.logo || icon_) return;
    // An attribute that yields no image leaves the normal logo in place.
    if (SkinImage logo = LoadSkinImage(store.GetAttribute(attribute).c_str())) {
      look.logo = std::move(logo);
    }
  };

  if (state == PaintState::kDisabled) {
    look.color = colors.disable;
  } else if (state == PaintState::kPushed) {
    replace_logo(L"logcheckbmp");
    if (colors.check != kNoColor) look.color = colors.check;
    if (const HFONT font = GetSkinFont(store.GetFontCheck())) look.font = font;
  } else if (state == PaintState::kHot) {
    replace_logo(L"loghotbmp");
    // Types other than these two keep the normal colour and font when hot, though their logo may
    // already have been exchanged.
    if (type_ != ButtonType::kFramed && type_ != ButtonType::kFlat) return look;
    look.color = colors.hot;
    // The underline marks a hot button that has no state image to show it. If the font cannot be
    // made, the plain one stays.
    if (!store.GetMask()) look.underlined_font = CreateUnderlinedFont(look.font);
    if (look.underlined_font) look.font = look.underlined_font.Get();
  }
  return look;
}

void DSButton::PaintContent(HDC dc, PaintState state) {
  const ContentLook look = GetContentLook(state);
  RECT area = GetPaddedRect();
  const bool centred = text_format_ & DT_CENTER;
  const int content_width = centred ? MeasureLook(dc, look).cx : 0;
  // Centres icon, gap and text as one block: content 60 wide in an area of 100 is indented by 20.
  if (centred) area = Indented(area, AddClamped(SizeOf(area).cx, -int64_t{content_width}) / 2);

  if (icon_) {
    DrawIconAt(dc, {area.left, area.top});
    area = Indented(area, kSmallIconSize + GetButtonSpace());
  } else if (look.logo) {
    const SIZE size = look.logo.GetSize();
    // An odd spare row goes above the logo.
    const RECT band = PaddedRect(area, {0, 0, 0, -1});
    // A logo 15 high in an area 20 high is centred in a band of 21, which leaves 3 rows above it
    // and 2 below.
    look.logo.DrawNineGrid(dc, AtLeftMiddle(band, size));
    area = Indented(area, size.cx + GetButtonSpace());
  }

  // The width still includes the icon or logo already passed, so the rectangle reaches beyond the
  // text and does not cut it off.
  if (centred) area.right = AddClamped(area.left, content_width);
  // The block is already in place, and centring the text again in this wider rectangle would push
  // it to the right. Rich text without an icon keeps its own format.
  const bool from_left = icon_ || (centred && !rich_text_);
  DrawCaption(dc, area, from_left ? kLeftLine : text_format_, look.font, look.color);
}

RECT DSButton::MeasureContent(HDC dc, PaintState state) const {
  return RectOfSize(MeasureLook(dc, GetContentLook(state)));
}

SIZE DSButton::MeasureLook(HDC dc, const ContentLook& look) const {
  const SIZE text = MeasureCaption(dc, kMeasureLine, look.font);
  if (!icon_ && !look.logo) return text;
  // The icon goes before the logo, the same choice as in PaintContent.
  return SideBySide(icon_ ? kButtonIconSize : look.logo.GetSize(), text, GetButtonSpace());
}

SIZE DSButton::MeasureText() {
  return MeasureOnce([this] {
    // Layout may ask for the size before the first paint, so the colours are completed here as
    // well.
    EnsureTextColors();
    const bool only_image = type_ == ButtonType::kStrip || type_ == ButtonType::kPicture;
    // Types that show the image alone ignore the padding, just as Paint gives them the full
    // rectangle.
    return PaddedSize(MeasureByType(), only_image ? kNoMargins : GetAttributeStore().GetPadding());
  });
}

SIZE DSButton::MeasureByType() const {
  SIZE text{};
  // Without a window there is no device context to measure with. The text then counts as zero,
  // while icon and logo still count.
  if (GetHostWindow() && !GetText().empty()) {
    text = MeasureCaption(win::ClientDc(GetHostWindow()).Get(), rich_text_ ? text_format_ : 0,
                          GetNormalFont());
  }
  const SkinImage& logo = GetAttributeStore().GetLogo();
  const bool flat = type_ == ButtonType::kFlat;
  if (flat && icon_) return SideBySide(kButtonIconSize, text, GetButtonSpace());
  if (logo && (flat || type_ == ButtonType::kFramed)) {
    return SideBySide(logo.GetSize(), text, GetButtonSpace());
  }
  if (type_ == ButtonType::kIconCheck) text.cx += kCheckIconWidth;
  if (type_ == ButtonType::kFramedCaption) text.cx += kCaptionExtraWidth;
  return text;
}

void DSButton::DrawIconAt(HDC dc, POINT origin) const { DrawSmallIcon(dc, origin, icon_); }

void DSButton::DrawCaption(HDC dc, RECT rect, UINT format, HFONT font, COLORREF color) const {
  if (!rich_text_) return DrawSkinText(dc, GetText().c_str(), -1, rect, format, font, color);
  DrawRichText(dc, &rect, GetText().c_str(), GetHost(),
               {.color = color, .format = format, .font = font, .dpi_scaled = IsFontScaled()});
}

SIZE DSButton::MeasureCaption(HDC dc, UINT format, HFONT font) const {
  // The string that GetText returns lives until the end of the full expression, so the pointer
  // holds for the whole call.
  if (!rich_text_) return MeasureSkinText(dc, GetText().c_str(), format, font);
  return MeasureRichText(dc, GetText().c_str(), GetHost(),
                         {.format = format, .font = font, .dpi_scaled = IsFontScaled()});
}

void DSButton::DrawPlainText(HDC dc, const RECT& rect, UINT format, COLORREF color) const {
  DrawSkinText(dc, GetText().c_str(), -1, rect, format, GetNormalFont(), color);
}

SIZE DSButton::MeasureOnWindow(const std::wstring& text) const {
  if (!GetHostWindow() || text.empty()) return {};
  // The temporary device context is likewise held until the measuring call has returned.
  return MeasureSkinText(win::ClientDc(GetHostWindow()).Get(), text.c_str(), 0, GetNormalFont());
}

}  // namespace ostrel::ui
