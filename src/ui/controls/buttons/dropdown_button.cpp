#include "ui/controls/buttons/dropdown_button.h"

#include "ui/controls/buttons/button_geometry.h"
#include "ui/core/attribute_table.h"
#include "ui/core/control_host.h"

namespace ostrel::ui {
namespace {

constexpr int kDividerWidth = 4;
constexpr wchar_t kDefaultArrowImage[] = L"CONTROL_ARROW";

}  // namespace

void DSDropdownButton::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<DSDropdownButton> kRules[] = {
      {L"drop_step", [](auto& self, auto text) { self.divider_ = self.LoadSkinImage(text); }},
      {L"drop_arrow", [](auto& self, auto text) { self.arrow_ = self.LoadSkinImage(text); }},
      {L"drop_arrow_width", [](auto& self, auto text) { self.SetArrowWidth(ParseIntAttr(text)); }},
  };
  if (!ApplyAttribute(*this, kRules, name, value)) DSButton::SetAttribute(name, value);
}

void DSDropdownButton::SetDropArrow(SkinImage divider, SkinImage arrow, int arrow_width) {
  divider_ = std::move(divider);
  arrow_ = std::move(arrow);
  SetArrowWidth(arrow_width);
}

SIZE DSDropdownButton::EstimateSize(SIZE /*available*/) {
  return MeasureOnce([this] {
    const DSAttributeStore& store = GetAttributeStore();
    SIZE content = MeasureOnWindow(GetText());
    if (store.GetLogo() || HasIcon()) {
      const SIZE image = store.GetLogo() ? store.GetLogo().GetSize() : kButtonIconSize;
      content = SideBySide(image, content, kDefaultButtonSpace);
    }
    content.cx += kDividerWidth + arrow_width_;
    return PaddedSize(content, store.GetPadding());
  });
}

RECT DSDropdownButton::GetArrowArea() const {
  RECT area = GetPaddedRect();
  area.left = AddClamped(area.right, -arrow_width_);
  return area;
}

bool DSDropdownButton::IsArrowActive(PaintState state) const {
  RECT main_part = GetPos();
  main_part.right = AddClamped(GetArrowArea().left, -kDividerWidth);
  return IsLit(state) && GetHost() && !PtInRect(&main_part, GetHost()->GetMousePoint());
}

void DSDropdownButton::OnMouseMove(WPARAM /*wparam*/, LPARAM lparam) {
  if (HasState(kStateChecked)) return OnMouseLeave();
  if (AcceptMouse(lparam)) EnterHot();
}

void DSDropdownButton::OnLButtonUp(WPARAM /*wparam*/, LPARAM lparam) {
  if (!AcceptMouse(lparam) || !IsHot()) return;
  if (SetButtonState(kStateHot | (IsToggle() ? kStateChecked : 0), kStatePushed)) {
    SendNotify(L"click", IsArrowActive(GetPaintStateUnderCursor()));
  }
}

void DSDropdownButton::Paint(HDC dc, const RECT& paint_area) {
  const TextColors& colors = EnsureTextColors();
  if (!IsVisible()) return;
  PaintBackground(dc);
  if (!NeedsPaint(paint_area)) return;
  const PaintState state = GetPaintStateUnderCursor();
  const bool main_part_pushed = state == PaintState::kPushed && !(divider_ && IsArrowActive(state));
  DrawState(dc, GetPos(), state);
  PaintMainPart(dc, main_part_pushed && !IsRichText() ? colors.hot : colors.normal);
  PaintArrowPart(dc, state);
}

void DSDropdownButton::PaintMainPart(HDC dc, COLORREF text_color) const {
  RECT area = GetPaddedRect();
  area.right = GetArrowArea().left;
  if (HasIcon()) {
    DrawIconAt(dc, {area.left, AtLeftMiddle(area, kButtonIconSize).top});
    area = Indented(area, kButtonIconSize.cx + GetButtonSpace());
  } else if (const SkinImage& logo = GetAttributeStore().GetLogo()) {
    logo.DrawNineGrid(dc, AtLeftMiddle(area, logo.GetSize()));
    area = Indented(area, logo.GetSize().cx + GetButtonSpace());
  }
  const UINT format = IsRichText() && !HasIcon() ? GetTextFormat() : kLeftLine;
  DrawCaption(dc, area, format, GetNormalFont(), text_color);
}

void DSDropdownButton::PaintArrowPart(HDC dc, PaintState state) {
  if (!arrow_) arrow_ = LoadSkinImage(kDefaultArrowImage);
  const bool divided = divider_ && IsLit(state);
  const RECT area = GetArrowArea();
  RECT arrow_rect = area;
  CenterFrameRect(arrow_.Get(), kStateFrameCount, &arrow_rect);
  const PaintState arrow_state = divided && !IsArrowActive(state) ? PaintState::kNormal : state;
  arrow_.DrawFrame(dc, arrow_rect, kNoMargins, FrameOf(arrow_state), kStateFrameCount);
  if (divided) {
    divider_.DrawNineGrid(
        dc, AtLeftMiddle(Indented(area, -kDividerWidth), {kDividerWidth, divider_.GetSize().cy}));
  }
}

}  // namespace ostrel::ui
