#include "ui/controls/containers/scroll_bar.h"

#include <algorithm>

#include "ui/core/control_host.h"

namespace ostrel::ui {
namespace {

constexpr int kMinThumbLength = 15;
constexpr UINT kUpTimerId = 100;
constexpr UINT kDownTimerId = 101;
constexpr UINT kRepeatIntervalMs = 300;

int Truncate(double value) { return ClampCoordinate(static_cast<long long>(value)); }

}  // namespace

DSScroll::DSScroll() { GetAttributeStore().SetPaddingSize(kDefaultPadding); }

void DSScroll::SetPos(const RECT& rect) {
  DSControl::SetPos(rect);
  up_arrow_ = arrows_shown_ ? RECT{rect.left, rect.top, rect.right, GetTrackTop()} : RECT{};
  down_arrow_ = arrows_shown_ ? RECT{rect.left, GetTrackBottom(), rect.right, rect.bottom} : RECT{};
  if (!UpdateThumb()) return;
  LayoutThumb();
  Invalidate();
}

void DSScroll::SetScrollRange(int range) {
  range_ = std::max(range, 0);
  if (UpdateThumb()) Invalidate();
}

void DSScroll::SetPageSize(int page) {
  page_ = std::max(page, 1);
  if (UpdateThumb()) Invalidate();
}

void DSScroll::SetScrollPos(int position) {
  position = std::clamp(position, 0, GetLastPosition());
  if (position == position_ && position != 0) return;
  position_ = position;
  LayoutThumb();
  Invalidate();
}

void DSScroll::ShowArrows(bool show) {
  arrows_shown_ = show;
  if (!show) arrow_size_ = {};
  SetPos(GetPos());
}

bool DSScroll::UpdateThumb() {
  const Weak self(this);
  if (page_ >= range_) {
    thumb_length_ = 0;
    ratio_ = 0;
    SetEnabled(false);
  } else if (page_ > 0) {
    const int track = ClampCoordinate(int64_t{GetTrackBottom()} - GetTrackTop());
    const int proportional = static_cast<int>(int64_t{page_} * track / range_);
    ratio_ = static_cast<float>(track - proportional) / static_cast<float>(range_ - page_);
    thumb_length_ = std::max(proportional, kMinThumbLength);
    SetEnabled(true);
  }
  return static_cast<bool>(self);
}

void DSScroll::LayoutThumb() {
  const RECT bar = GetPos();
  if (IsRectEmpty(&bar)) return;
  const int track_bottom = ClampCoordinate(GetTrackBottom());
  int top = Truncate(static_cast<float>(position_) * ratio_ + static_cast<float>(GetTrackTop()));
  int bottom = top + thumb_length_;
  if (bottom > track_bottom || position_ == range_ - page_) {
    bottom = track_bottom;
    top = bottom - thumb_length_;
  }
  const RECT padded = GetPaddedRect();
  thumb_ = {padded.left, std::min(top, bottom - kMinThumbLength), padded.right, bottom};
}

DSScroll::Element DSScroll::ElementAt(POINT point) const {
  if (PtInRect(&up_arrow_, point)) return Element::kUpArrow;
  if (PtInRect(&down_arrow_, point)) return Element::kDownArrow;
  return PtInRect(&thumb_, point) ? Element::kThumb : Element::kNone;
}

EventFlow DSScroll::OnEvent(const ControlEvent& event) {
  // The content can shrink during a press. The bar must let go of the mouse all the same.
  if (event.message == WM_LBUTTONUP && pressed_) {
    OnLButtonUp();
    return EventFlow::kStop;
  }
  if (!IsVisibleAndEnabled()) return EventFlow::kStop;
  switch (event.message) {
    case WM_TIMER:
      OnTimer(event.wparam);
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(event.Point());
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(event.Point());
      break;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      break;
    default:
      break;
  }
  return BubbleUnless(event.message != WM_MOUSEWHEEL);
}

bool DSScroll::HoldsCapture() const { return GetHost() && GetHost()->GetCapture() == this; }

bool DSScroll::Send(int code) {
  const Weak self(this);
  if (GetParent()) {
    GetParent()->ProcessMessage(WM_VSCROLL, code, 0);
  } else if (const HWND window = notify_window_ ? notify_window_ : GetHostWindow()) {
    PostMessageW(window, WM_VSCROLL, code, 0);
  }
  return static_cast<bool>(self);
}

void DSScroll::OnTimer(WPARAM id) {
  if (pressed_ && (id == kUpTimerId || id == kDownTimerId)) {
    Send(id == kUpTimerId ? SB_LINEUP : SB_LINEDOWN);
  }
}

void DSScroll::OnLButtonDown(POINT point) {
  if (!IsHot()) return;
  const Weak self(this);
  pressed_ = true;
  press_point_ = point;

  const Element element = ElementAt(point);
  const bool on_track = element == Element::kNone;
  const bool up = element == Element::kUpArrow || (on_track && point.y < thumb_.top);
  const bool down = element == Element::kDownArrow || (on_track && point.y > thumb_.bottom);
  if (DSControlHost* const host = GetHost(); host && !on_track) {
    if (up || down) host->SetTimer(this, up ? kUpTimerId : kDownTimerId, kRepeatIntervalMs);
    host->SetCapture(this);
  }
  if (self && (up || down)) Send(up ? SB_LINEUP : SB_LINEDOWN);
  if (self) Invalidate();
}

void DSScroll::OnLButtonUp() {
  const Weak self(this);
  EndPress();
  if (GetHost()) GetHost()->SetCapture(nullptr);
  if (self) Invalidate();
}

void DSScroll::EndPress() {
  pressed_ = false;
  if (!GetHost()) return;
  for (const UINT id : {kDownTimerId, kUpTimerId}) {
    // A release that went to another window leaves a second press with a second timer.
    while (GetHost()->KillTimer(this, id)) {
    }
  }
}

void DSScroll::OnMouseMove(POINT point) {
  const bool captured = HoldsCapture();
  if (!captured && !Contains(point)) return OnMouseLeave();
  SetHot(true);
  const Element before = hovered_;
  if (!captured) hovered_ = ElementAt(point);

  if (pressed_ && hovered_ == Element::kThumb && !horizontal_ && point.y != press_point_.y) {
    const int distance = point.y - std::exchange(press_point_, point).y;
    if (DragThumb(distance)) Invalidate();
  } else if (hovered_ != before) {
    Invalidate();
  }
}

bool DSScroll::DragThumb(int distance) {
  const int track_top = ClampCoordinate(GetTrackTop());
  const int track_bottom = ClampCoordinate(GetTrackBottom());
  const int before = position_;
  RECT moved = thumb_;
  OffsetRect(&moved, 0, distance);
  if (moved.top < track_top) {
    moved = {moved.left, track_top, moved.right, track_top + thumb_length_};
    position_ = 0;
  } else if (moved.bottom > track_bottom) {
    moved = {moved.left, track_bottom - thumb_length_, moved.right, track_bottom};
    position_ = GetLastPosition();
  } else if (ratio_ > 0) {
    const int pixels = moved.top - Truncate(static_cast<float>(before) * ratio_) - track_top;
    const int wanted = AddClamped(before, Truncate(static_cast<float>(pixels) / ratio_));
    position_ = std::clamp(wanted, 0, GetLastPosition());
  }
  if (position_ != before && !Send(SB_THUMBTRACK)) return false;
  thumb_ = moved;
  return true;
}

void DSScroll::OnMouseLeave() {
  if (HoldsCapture() || !IsHot()) return;
  SetHot(false);
  EndPress();
  if (std::exchange(hovered_, Element::kNone) != Element::kNone) Invalidate();
}

}  // namespace ostrel::ui
