#include "ui/controls/containers/container.h"

#include "ui/controls/containers/layout_flags.h"
#include "ui/core/attribute_table.h"
#include "ui/draw/clip_scope.h"
#include "util/text.h"

namespace ostrel::ui {

DSContainerUI::DSContainerUI() { GetAttributeStore().SetBoolAttribute(L"scrollarrow", true); }

DSContainerUI::~DSContainerUI() { DestroyChildren(); }

void* DSContainerUI::GetInterfaceByName(const wchar_t* name) {
  if (util::TextOrEmpty(name) == kChildListInterface) return static_cast<DSChildList*>(this);
  if (util::TextOrEmpty(name) == kContainerInterface) return this;
  return DSControl::GetInterfaceByName(name);
}

void DSContainerUI::SetHost(DSControlHost* host, DSControl* parent) {
  if (GetHost() || !host) return;
  DSControl::SetHost(host, parent);
  ForEachChild([&](DSControl& child) { child.SetHost(host, this); });
}

void DSContainerUI::SetEnabled(bool enabled) {
  const Weak self(this);
  DSControl::SetEnabled(enabled);
  if (self) ForEachChild([enabled](DSControl& child) { child.SetEnabled(enabled); });
}

void DSContainerUI::UncheckGroup(DSControl* sender, const wchar_t* group) {
  ForEachChild([&](DSControl& child) { child.UncheckGroup(sender, group); });
}

void DSContainerUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<DSContainerUI> kRules[] = {
      {L"scrollpos", [](auto& self, auto text) { self.SetScrollBarRect(ParseRectList(text)); }},
      {L"scrollpadding", [](auto& self, auto text) { self.SetScrollPadding(ParseSizeList(text)); }},
  };
  if (!ApplyAttribute(*this, kRules, name, value, NameMatch::kExact)) {
    DSControl::SetAttribute(name, value);
  }
}

std::wstring DSContainerUI::Serialize() const {
  return DSControl::Serialize() + util::FormatWide(L"scrollpos=\"%s\" scrollpadding=\"%d %d\" ",
                                                   RectText(scroll_bar_insets_).c_str(),
                                                   scroll_padding_.cx, scroll_padding_.cy);
}

void DSContainerUI::SetBackground(COLORREF color, SkinImage image) {
  GetAttributeStore().SetBkColor(color);
  if (image) GetAttributeStore().SetBkBitmap(std::move(image));
}

void DSContainerUI::SetItemSpace(int space) {
  GetAttributeStore().SetIntAttribute(L"itemspace", space);
}

SIZE DSContainerUI::EstimateSize(SIZE available) {
  const bool fills_parent = GetParent() && FillsBothWays(GetLayoutFlags(GetAttributeStore()));
  return fills_parent ? GetParentInnerSize() : available;
}

EventFlow DSContainerUI::OnEvent(const ControlEvent& event) {
  const Weak self(this);
  ProcessMessage(event.message, event.wparam, event.lparam);
  // The tick is this container's own: it must not hurry the fades of those around it.
  const bool own_tick = event.message == WM_TIMER && event.wparam == kFadeTimerId;
  return BubbleUnless(!self || scroll_bar_ || own_tick);
}

DSControl* DSContainerUI::FindControlByName(const wchar_t* name) {
  for (const auto& child : children_) {
    if (DSControl* const found = child->FindControlByName(name)) return found;
  }
  return DSControl::FindControlByName(name);
}

DSControl* DSContainerUI::FindControl(const FindCallback& callback, const POINT* point,
                                      UINT flags) {
  if (!PassesFindFlags(point, flags)) return nullptr;
  DSControl* found = flags & kFindMeFirst ? callback(this, point) : nullptr;
  if (!found && scroll_bar_ && IsScrollEnabled()) {
    found = scroll_bar_->FindControl(callback, point, flags);
  }
  const RECT padded = GetPaddedRect();
  if (!point || PtInRect(&padded, *point)) {
    const bool only_at_point = point && scroll_position_ != 0 && IsScrollEnabled();
    for (auto child = children_.rbegin(); !found && child != children_.rend(); ++child) {
      if (only_at_point && !(*child)->Contains(*point)) continue;
      found = (*child)->FindControl(callback, point, flags);
    }
  }
  return found ? found : callback(this, point);
}

void DSContainerUI::BeginLayout(const RECT& rect) {
  SetLayoutDirty(false);
  DSControl::SetPos(rect);
}

void DSContainerUI::RequestLayout() {
  SetLayoutDirty(true);
  Invalidate();
}

bool DSContainerUI::UpdateLayout() {
  const Weak self(this);
  if (IsLayoutDirty()) SetPos(GetPos());
  return static_cast<bool>(self);
}

void DSContainerUI::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area) || !UpdateLayout()) return;
  PaintBackground(dc);
  PaintChildren(dc, paint_area);
}

void DSContainerUI::PaintChildren(HDC dc, const RECT& paint_area) {
  const RECT padded = GetPaddedRect();
  if (!children_.empty() && !IsRectEmpty(&padded)) {
    const ClipRectScope clip(dc, padded);
    const bool alive = ForEachChild([&](DSControl& child) {
      const RECT rect = child.GetPos();
      if (&child != scroll_bar_ && rect.top <= padded.bottom && rect.bottom >= padded.top) {
        child.Paint(dc, paint_area);
      }
    });
    if (!alive) return;
  }
  if (scroll_bar_) scroll_bar_->Paint(dc, paint_area);
}

}  // namespace ostrel::ui
