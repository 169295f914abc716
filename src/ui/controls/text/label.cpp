#include "ui/controls/text/label.h"

#include "ui/core/attribute_table.h"
#include "ui/core/cursor.h"
#include "ui/core/rich_text.h"
#include "ui/draw/skin_text.h"
#include "win/gdi.h"

namespace ostrel::ui {
namespace {

constexpr wchar_t kLineSpacingAttribute[] = L"font_distance";
constexpr COLORREF kWarningColor = RGB(0x70, 0x70, 0x70);

/// The room in which a text is measured when nothing limits it.
constexpr SIZE kOneLongLine = {kUnboundedExtent, 20};

constexpr LONG PositiveOr(LONG extent, LONG fallback) { return extent > 0 ? extent : fallback; }

}  // namespace

DSLabel::DSLabel() {
  GetAttributeStore().SetState(kNoLink);
  GetAttributeStore().SetIntAttribute(kLineSpacingAttribute, kDefaultLineSpacing);
}

void* DSLabel::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, L"dslabel") ? this : DSControl::GetInterfaceByName(name);
}

void DSLabel::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<DSLabel> kRules[] = {
      {L"align_style", [](auto& self, auto text) { self.align_style_ = ParseIntAttr(text); }},
  };
  if (!ApplyAttribute(*this, kRules, name, value)) DSControl::SetAttribute(name, value);
}

RichTextStyle DSLabel::GetTextStyle() const {
  const DSAttributeStore& store = GetAttributeStore();
  return {.color = store.Colors().normal,
          .format = align_style_,
          .font = GetSkinFont(store.GetFontNormal()),
          .line_spacing = store.GetCoordinateAttribute(kLineSpacingAttribute),
          .dpi_scaled = IsFontScaled()};
}

void DSLabel::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  PaintBackground(dc);
  PaintText(dc);
}

void DSLabel::PaintText(HDC dc) { PaintRichText(dc, GetTextStyle()); }

void DSLabel::PaintRichText(HDC dc, const RichTextStyle& style) {
  RECT rect = GetPaddedRect();
  link_count_ = DrawRichText(dc, &rect, GetText().c_str(), GetHost(), style, links_);
}

SIZE DSLabel::EstimateSize(SIZE available) {
  return MeasureOnce([&] {
    const win::ClientDc dc(GetHostWindow());
    return PaddedSize(MeasureText(dc.Get(), available), GetAttributeStore().GetPadding());
  });
}

SIZE DSLabel::MeasureText(HDC dc, SIZE available) const {
  const SIZE room = {PositiveOr(available.cx, kOneLongLine.cx),
                     PositiveOr(available.cy, kOneLongLine.cy)};
  return MeasureRichText(dc, GetText().c_str(), GetHost(), GetTextStyle(), RectOfSize(room));
}

int DSLabel::FindLinkAt(POINT point) const {
  for (int link = 0; link < link_count_; ++link) {
    if (PtInRect(&links_[link], point)) return link;
  }
  return kNoLink;
}

void DSLabel::SetHotLink(int link) {
  if (link != kNoLink) ShowSystemCursor(IDC_HAND);
  if (link == GetAttributeStore().GetState()) return;
  GetAttributeStore().SetState(link);
  Invalidate();
}

EventFlow DSLabel::OnEvent(const ControlEvent& event) {
  if (event.message == WM_MOUSEMOVE) {
    SetHotLink(FindLinkAt(event.Point()));
  } else if (event.message == WM_LBUTTONDOWN) {
    if (const int link = FindLinkAt(event.Point()); link != kNoLink) {
      event.handled = true;
      SendNotify(L"click", link);
    }
  } else if (event.message == WM_MOUSELEAVE) {
    const Weak self(this);
    SetHotLink(kNoLink);
    if (self) SendNotify(L"mouseleave");
  }
  return BubbleUnless(event.handled);
}

void DSWarningPane::PaintText(HDC dc) {
  PaintRichText(dc, {.color = kWarningColor, .format = kLeftLine});
}

void DSTextLabel::PaintText(HDC dc) {
  const DSAttributeStore& store = GetAttributeStore();
  DrawSkinText(dc, GetText().c_str(), -1, GetPaddedRect(), GetAlignStyle(),
               GetSkinFont(store.GetFontNormal()), store.Colors().normal);
}

SIZE DSTextLabel::MeasureText(HDC dc, SIZE /*available*/) const {
  const DSAttributeStore& store = GetAttributeStore();
  const int width = store.GetCoordinateAttribute(L"layout_width");
  const bool wraps = width > 0 && !(GetAlignStyle() & DT_SINGLELINE);
  SIZE room = wraps ? SIZE{width, kUnboundedExtent} : kOneLongLine;
  room.cy = PositiveOr(store.GetCoordinateAttribute(L"layout_height"), room.cy);
  return MeasureSkinText(dc, GetText().c_str(), GetAlignStyle(),
                         GetUnscaledSkinFont(store.GetFontNormal()), RectOfSize(room));
}

}  // namespace ostrel::ui
