/*
 * Turns skin attributes, mouse messages and timers into the state of a tile. HandleEvent offers
 * each message to the parent's filter, passes it to one handler and reports it as handled if the
 * box is hot afterwards. The handlers change the state word through SetState, whose listeners may
 * destroy the box. Timers drive both the looping animation and the removal of timed images, and
 * the timer id tells them apart. The painting code reads the resulting frame number and image map.
 */
#include "ui/controls/buttons/box_button.h"

#include <cwchar>

#include "ui/core/attribute_table.h"
#include "ui/core/control_host.h"
#include "ui/core/cursor.h"
#include "util/text.h"

namespace ostrel::ui {
namespace {

constexpr UINT kAnimationTimerId = 256;
constexpr UINT kAnimationFrameMs = 200;

}  // namespace

void DSBoxButton::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<DSBoxButton> kRules[] = {
      {L"alpha", [](auto& self, auto text) { self.alpha_ = IsTrueAttr(text); }},
      {L"showtext", [](auto& self, auto text) { self.SetShowText(IsTrueAttr(text)); }},
      {L"animatebmp", [](auto& self, auto text) { self.SetAnimationText(text); }},
      {L"mask", [](auto& self, auto text) { self.SetMaskBitmap(self.LoadSkinImage(text)); }},
      {L"hotheight", [](auto& self, auto text) { self.SetHotHeight(ParseIntAttr(text)); }},
      {L"maskall", [](auto& self, auto text) { self.mask_all_ = IsTrueAttr(text); }},
      {L"checkbtn", [](auto& self, auto text) { self.checkable_ = IsTrueAttr(text); }},
      {L"icon", [](auto& self, auto text) { self.SetIconBitmap(self.LoadSkinImage(text)); }},
  };
  // Tried when no rule above took the name, and matched with NameMatch::kExact. A name found in
  // neither table goes on to DSControl.
  static constexpr AttributeRule<DSBoxButton> kExactRules[] = {
      {L"iconsize", [](auto& self, auto text) { self.SetIconSize(ParseSizeList(text)); }},
      {L"defaultsize", [](auto& self, auto text) { self.SetDefaultSize(ParseSizeList(text)); }},
      {L"innersize", [](auto& self, auto text) { self.SetInnerOffset(ParseSizeList(text)); }},
  };
  if (!ApplyAttribute(*this, kRules, name, value) &&
      !ApplyAttribute(*this, kExactRules, name, value, NameMatch::kExact)) {
    DSControl::SetAttribute(name, value);
  }
}

std::wstring DSBoxButton::Serialize() const {
  return DSControl::Serialize() +
         util::FormatWide(L"alpha=\"%s\" showtext=\"%s\" ", BoolText(alpha_), BoolText(show_text_));
}

void DSBoxButton::UncheckGroup(DSControl* sender, const wchar_t* group) {
  if (checkable_ && IsOtherGroupMember(*this, sender, group)) SetState(0, kStateChecked);
}

LRESULT DSBoxButton::HandleEvent(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) {
  // The parent's filter and the listeners can destroy the box, so `self` is tested before members
  // are touched again after either has run.
  const Weak self(this);
  if (GetParent() && GetParent()->FilterChildEvent(message, wparam, lparam)) return 0;
  if (!self || !IsVisibleAndEnabled()) return 0;
  switch (message) {
    case WM_TIMER:
      OnTimer(static_cast<UINT>(wparam));
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(wparam, lparam);
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(wparam, lparam);
      break;
    case WM_LBUTTONUP:
      OnLButtonUp(wparam, lparam);
      break;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      break;
    default:
      return 0;
  }
  if (!self || !IsHot()) return 0;
  handled = true;
  return 1;
}

bool DSBoxButton::AcceptsMouse(LPARAM lparam) const {
  // The hit area is the icon rectangle, which is the whole box with `mask_all_`. A click on the
  // caption alone otherwise counts as outside.
  const RECT icon_area = GetIconRect();
  return PtInRect(&icon_area, win::PointFromParam(lparam)) && !HasState(kStateDisabled);
}

void DSBoxButton::OnMouseMove(WPARAM /*wparam*/, LPARAM lparam) {
  // Moving over a checked box counts as leaving it. It loses its hot state, and without that a
  // press or release does nothing.
  if (!AcceptsMouse(lparam) || HasState(kStateChecked)) return OnMouseLeave();
  ShowSystemCursor(IDC_HAND);
  if (IsHot()) return;
  SetHot(true);
  SetState(kStateHot, 0);
}

void DSBoxButton::OnMouseLeave() {
  SetHot(false);
  ShowSystemCursor(IDC_ARROW);
  // The release of a press that is dragged away never comes here.
  if (!HasState(kStateDisabled)) SetState(0, kStateHot | kStatePushed);
}

void DSBoxButton::OnLButtonDown(WPARAM /*wparam*/, LPARAM lparam) {
  if (!AcceptsMouse(lparam)) return OnMouseLeave();
  if (IsHot()) SetState(kStatePushed, 0);
}

void DSBoxButton::OnLButtonUp(WPARAM /*wparam*/, LPARAM lparam) {
  if (!AcceptsMouse(lparam) || !IsHot()) return OnMouseLeave();
  ClickAndCheck(*this, checkable_);
}

void DSBoxButton::SetAnimationText(const wchar_t* value) {
  wchar_t* separator = nullptr;
  // wcstol leaves `separator` at the first character after the number, and whatever stands there
  // is skipped. "8,strip" gives 8 frames and the image "strip"; a plain "8" gives a null image
  // name.
  const int frame_count = std::wcstol(value, &separator, 10);
  SetAnimation(LoadSkinImage(*separator ? separator + 1 : nullptr), frame_count);
}

void DSBoxButton::SetAnimation(SkinImage strip, int frame_count) {
  animation_ = std::move(strip);
  frame_count_ = frame_count;
}

void DSBoxButton::StartAnimation() {
  // The exchange makes a second call return early, so a running animation keeps its timer and its
  // place.
  if (std::exchange(animating_, true) || !GetHost() || !animation_ || frame_count_ < 1) return;
  current_frame_ = 0;
  GetHost()->SetTimer(this, kAnimationTimerId, kAnimationFrameMs);
}

void DSBoxButton::StopAnimation() {
  if (!std::exchange(animating_, false)) return;
  if (GetHost()) GetHost()->KillTimer(this, kAnimationTimerId);
  Invalidate();
}

void DSBoxButton::AddTimedImage(SkinImage image, UINT elapse_ms) {
  if (!image || elapse_ms == 0 || !GetHost()) return;
  // The animation's id is left out: after 255 comes 257. Otherwise OnTimer would take the image's
  // timer for an animation tick and never remove the image.
  if (next_image_id_ == kAnimationTimerId) ++next_image_id_;
  const UINT id = next_image_id_++;
  // The timer comes first, since an image stored without one would stay on show for good.
  if (!GetHost()->SetTimer(this, id, elapse_ms)) return;
  timed_images_[id] = std::move(image);
  Invalidate();
}

void DSBoxButton::OnTimer(UINT id) {
  if (id == kAnimationTimerId) {
    // Wraps to the first frame: with 4 frames the numbers run 0, 1, 2, 3, 0.
    if (++current_frame_ >= frame_count_) current_frame_ = 0;
  } else if (timed_images_.erase(id) == 0) {
    return;
  } else if (GetHost()) {
    // A window timer repeats until it is killed, and this one has done its work once the image is
    // erased.
    GetHost()->KillTimer(this, id);
  }
  Invalidate();
}

}  // namespace ostrel::ui
