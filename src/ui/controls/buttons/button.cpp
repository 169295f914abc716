/*
 * Keeps the button's configuration, its state word and the timing of its fade. State changes run
 * through SetButtonState, which records the old look for the fade, changes the flags, updates
 * linked siblings and repaints. Click and SetChecked share ApplyRelease for the flags that a
 * finished press leaves behind. Listeners can destroy the button during a change, so the bool
 * results must be checked before the object is used again. SetState bypasses all this and writes
 * the word directly.
 */
#include "ui/controls/buttons/button.h"

#include "ui/controls/containers/container.h"
#include "ui/core/attribute_table.h"
#include "ui/core/control_host.h"

namespace ostrel::ui {
namespace {

/// No button sets this flag itself; a caller can, to take the hot state away.
constexpr int kStateInactive = 32;

constexpr UINT kFadeTickMs = 50;
constexpr DWORD kLongestFadeMs = 300;

}  // namespace

void* DSButton::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, L"dsbutton") ? this : DSControl::GetInterfaceByName(name);
}

void DSButton::OnNotify(NotifyMessage& message) {
  if (GetParent()) GetParent()->OnNotify(message);
}

void DSButton::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<DSButton> kRules[] = {
      {L"type", [](auto& self, auto text) { self.SetType(ButtonType{ParseIntAttr(text)}); }},
      {L"align_style", [](auto& self, auto text) { self.SetTextFormat(ParseIntAttr(text)); }},
      {L"minixml", [](auto& self, auto text) { self.SetRichText(IsTrueNoCase(text)); }},
      {L"cursorhand", [](auto& self, auto text) { self.SetHandCursor(IsTrueNoCase(text)); }},
      {L"checkbtn", [](auto& self, auto text) { self.SetToggle(IsTrueNoCase(text)); }},
  };
  if (!ApplyAttribute(*this, kRules, name, value)) DSControl::SetAttribute(name, value);
}

void DSButton::Init(ButtonType type, const wchar_t* text, const wchar_t* tip, UniqueIcon icon) {
  SetType(type);
  if (type == ButtonType::kFlat) SetHandCursor(true);
  if (text) GetAttributeStore().SetAttribute(L"text", text);
  SetToolTip(tip);
  icon_ = std::move(icon);
}

void DSButton::SetIcons(UniqueIcon icon, UniqueIcon checked_icon, bool checked) {
  // Goes through SetMeasured because having an icon alters the measured size. The checked icon is
  // drawn at the same fixed size, so it does not mark the layout dirty.
  if (icon) SetMeasured(icon_, std::move(icon));
  if (checked_icon) checked_icon_ = std::move(checked_icon);
  shows_checked_icon_ = checked;
}

void DSButton::SetMask(const wchar_t* image_name) {
  if (image_name) GetAttributeStore().SetAttribute(L"mask", image_name);
}

void DSButton::SetMaskBitmap(SkinImage image) {
  GetAttributeStore().SetMaskBitmap(std::move(image));
}

void DSButton::SetFonts(int normal, int check) {
  SetFont(normal);
  GetAttributeStore().SetFontCheck(check);
}

void DSButton::SetAllTextColors(COLORREF normal, COLORREF hot, COLORREF check, COLORREF disabled) {
  GetAttributeStore().Colors() = {normal, hot, check, disabled};
  Invalidate();
}

void DSButton::SetTextColors(COLORREF normal, COLORREF hot, COLORREF check) {
  SetAllTextColors(normal, hot, check, GetAttributeStore().Colors().disable);
}

bool DSButton::SetButtonState(int add, int remove) {
  const Weak self(this);
  // Must come before the flags change, or the fade would have the new look as its starting point.
  fade_.SetPrevious(PaintStateOf(GetState()));
  if (!ChangeStateFlags(*this, add, remove)) return false;
  if (GetHost() && ((add | remove) & kStateChecked)) EnableLinkedSiblings();
  // Enabling siblings runs other controls' code, which may destroy this button, hence the second
  // look at `self`.
  if (self) Invalidate();
  return static_cast<bool>(self);
}

void DSButton::EnableLinkedSiblings() {
  const std::wstring name = GetAttributeStore().GetAttribute(L"group_name");
  DSContainerUI* const parent = ContainerOf(GetParent());
  if (!parent || name.empty() || GetAttributeStore().GetAttribute(L"group_type") != L"enable") {
    return;
  }
  const bool checked = HasState(kStateChecked);
  parent->ForEachChild([&](DSControl& child) {
    // The button itself carries the group name too and must be passed over, or unchecking it would
    // disable it.
    if (&child != this && child.GetAttributeStore().GetAttribute(L"group_name") == name) {
      child.SetEnabled(checked);
    }
  });
}

void DSButton::UncheckGroup(DSControl* sender, const wchar_t* group) {
  if (toggle_ && IsOtherGroupMember(*this, sender, group)) SetButtonState(0, kStateChecked);
}

bool DSButton::ApplyRelease(bool checked) {
  // Zero for a plain button, so that its release touches the hot and pushed flags and leaves the
  // checked flag as it was.
  const int check = toggle_ ? kStateChecked : 0;
  return checked ? SetButtonState(kStateHot | check, kStatePushed)
                 : SetButtonState(kStateHot, kStatePushed | check);
}

void DSButton::SetChecked(bool checked) {
  shows_checked_icon_ = checked;
  ApplyRelease(checked);
}

void DSButton::Click() {
  const bool checked = toggle_ && !HasState(kStateChecked);
  // Written before ApplyRelease, because a "checkchange" listener may destroy the button. The
  // click itself is sent last, and only if the button survived.
  if (toggle_) shows_checked_icon_ = checked;
  if (ApplyRelease(checked)) SendNotify(L"click", 0, checked);
}

void DSButton::SetState(int state) {
  GetAttributeStore().SetState(state);
  if (HasState(kStateDisabled | kStateInactive)) SetHot(false);
  Invalidate();
}

void DSButton::StartFade() {
  DSControlHost* const host = GetHost();
  // A running fade already has its timer. If a new one cannot be set there is no fade, and the
  // state shows at once.
  if (!host || (!fade_.IsRunning() && !host->SetTimer(this, kCrossFadeTimerId, kFadeTickMs))) {
    return;
  }
  fade_start_ = GetTickCount();
  // Stopping before the first step makes a fade that is already running start over.
  fade_.Stop();
  fade_.Advance();
}

void DSButton::OnFadeTimer() {
  // Late ticks cannot stretch the fade: the first one past 300 ms ends it, whatever step it has
  // reached. The unsigned difference also holds when the tick count wraps: from 0xFFFFFFF0 to 0x10
  // is 32 ms.
  if (!fade_.Advance() || GetTickCount() - fade_start_ > kLongestFadeMs) {
    fade_.Stop();
    if (GetHost()) GetHost()->KillTimer(this, kCrossFadeTimerId);
  }
  Invalidate();
}

}  // namespace ostrel::ui
