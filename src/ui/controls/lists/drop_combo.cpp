#include "ui/controls/lists/drop_combo.h"

#include <algorithm>

#include "ui/core/attribute_table.h"
#include "ui/core/control_host.h"
#include "ui/core/control_painting.h"
#include "ui/core/rich_text.h"

namespace ostrel::ui {
namespace {

constexpr int kNormalSkinColor = 6;
constexpr int kHotSkinColor = 7;

}  // namespace

DSDropCombo::~DSDropCombo() {
  if (popup_) popup_->Abandon();
}

void* DSDropCombo::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, kDropComboInterface) ? this : DSContainerUI::GetInterfaceByName(name);
}

void DSDropCombo::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<DSDropCombo> kRules[] = {
      {L"arrow", [](auto& self, auto text) { self.arrow_ = self.LoadSkinImage(text); }},
      {L"arrow_cx", [](auto& self, auto text) { self.arrow_width_ = ParseCoordinateAttr(text); }},
      {L"subItem_mask", [](auto& self, auto text) { self.SetItemMask(self.LoadSkinImage(text)); }},
      {L"subitm_bg",
       [](auto& self, auto text) { self.list_style_.background = self.LoadSkinImage(text); }},
  };
  static constexpr AttributeRule<DropListStyle> kListRules[] = {
      {L"substyle", [](auto& list, auto text) { list.attributes = text; }},
      {L"subitem_popheight",
       [](auto& list, auto text) { list.height = ParseCoordinateAttr(text); }},
      {L"text_subitem_color", [](auto& list, auto text) { AssignColor(list.text_color, text); }},
      {L"text_subitem_hot_color", [](auto& list, auto text) { AssignColor(list.hot_color, text); }},
  };
  static constexpr AttributeRule<DropListStyle> kExactListRules[] = {
      {L"subitem_padding", [](auto& list, auto text) { list.item_padding = ParseRectList(text); }},
      {L"pop_padding", [](auto& list, auto text) { list.padding = ParseRectList(text); }},
      {L"subitem_margin", [](auto& list, auto text) { list.margin = ParseRectList(text); }},
  };
  if (!ApplyAttribute(*this, kRules, name, value) &&
      !ApplyAttribute(list_style_, kListRules, name, value) &&
      !ApplyAttribute(list_style_, kExactListRules, name, value, NameMatch::kExact)) {
    DSContainerUI::SetAttribute(name, value);
  }
}

void DSDropCombo::SetImages(SkinImage mask, SkinImage arrow) {
  GetAttributeStore().SetMaskBitmap(std::move(mask));
  arrow_ = std::move(arrow);
}

void DSDropCombo::SetTextColors(COLORREF normal, COLORREF hot) {
  TextColors& colors = GetAttributeStore().Colors();
  colors.normal = normal;
  colors.hot = hot;
}

void DSDropCombo::SetItemTextColors(COLORREF normal, COLORREF hot) {
  list_style_.text_color = normal;
  list_style_.hot_color = hot;
}

void DSDropCombo::AddItem(const wchar_t* text) {
  if (text) items_.emplace_back(text);
}

void DSDropCombo::SetCurSel(int index) {
  if (index == selection_) return;
  const Weak self(this);
  const int last = static_cast<int>(items_.size()) - 1;
  const int previous = std::exchange(selection_, std::min(std::max(index, 0), last));
  if (selection_ != kNoSelection) SetText(items_[selection_].c_str());
  if (self) SendNotify(L"selectchange", previous, selection_);
}

void DSDropCombo::SetFocus(bool focused) {
  if (!focused && popup_) popup_->Close();
  DSContainerUI::SetFocus(focused);
}

EventFlow DSDropCombo::OnEvent(const ControlEvent& event) {
  switch (event.message) {
    case WM_MOUSEMOVE:
      Invalidate();
      return EventFlow::kBubble;
    case WM_MOUSELEAVE:
      Invalidate();
      return EventFlow::kStop;
    case WM_LBUTTONDOWN:
      if (IsEnabled()) TogglePopup();
      return EventFlow::kStop;
    case WM_TIMER:
      if (event.wparam != kCrossFadeTimerId) return EventFlow::kBubble;
      OnFadeTimer();
      return EventFlow::kStop;
    default:
      return EventFlow::kBubble;
  }
}

void DSDropCombo::TogglePopup() {
  const Weak self(this);
  if (popup_) {
    std::exchange(popup_, {})->Abandon();
  } else {
    // Whoever loses the capture to the popup may destroy this control in turn.
    const Weak opened(DSDropComboPopup::Open(*this));
    if (self) {
      popup_ = opened;
    } else if (opened) {
      opened->Abandon();
    }
  }
  if (self) Invalidate();
}

void DSDropCombo::OnPopupClosed() {
  popup_ = nullptr;
  Invalidate();
}

void DSDropCombo::OnFadeTimer() {
  if (!fade_.Advance()) {
    if (GetHost()) GetHost()->KillTimer(this, kCrossFadeTimerId);
    fade_.SetPrevious(GetPaintState());
  }
  Invalidate();
}

PaintState DSDropCombo::GetPaintState() const {
  return ChoosePaintState(IsMouseOver(), static_cast<bool>(popup_), !IsEnabled());
}

void DSDropCombo::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  DrawStateImage(dc, GetAttributeStore().GetMask(), GetPos(), kStateCorners);
  PaintText(dc);

  RECT arrow_rect = GetPos();
  arrow_rect.left = AddClamped(arrow_rect.right, -arrow_width_);
  CenterFrameRect(arrow_.Get(), kStateFrameCount, &arrow_rect);
  DrawStateImage(dc, arrow_, arrow_rect, kNoMargins);
}

void DSDropCombo::DrawStateImage(HDC dc, const SkinImage& strip, const RECT& target,
                                 const RECT& corners) const {
  (fade_.IsPastFirstStep() ? fade_ : CrossFade()).Draw(dc, strip, target, corners, GetPaintState());
}

void DSDropCombo::PaintText(HDC dc) {
  RECT area = PaddedRect(GetPaddedRect(), {0, 0, arrow_width_, 0});
  DrawRichText(dc, &area, GetText().c_str(), GetHost(),
               {.color = CompleteTextColors(*this, kNormalSkinColor, kHotSkinColor).normal,
                .format = kLeftLine,
                .font = GetUnscaledSkinFont(GetAttributeStore().GetFontNormal())});
}

}  // namespace ostrel::ui
