#include "ui/core/control.h"

#include <new>

#include "ui/core/control_host.h"
#include "util/text.h"

namespace ostrel::ui {

void DSControl::SetVisible(bool visible) {
  if (visible == store_.IsVisible()) return;
  store_.SetVisible(visible);
  Invalidate();
}

void DSControl::SetEnabled(bool enabled) {
  if (enabled == store_.IsEnabled()) return;
  store_.SetEnabled(enabled);
  Invalidate();
}

bool DSControl::IsVisibleInTree() const {
  return IsVisible() && (!GetParent() || GetParent()->IsVisibleInTree());
}

bool DSControl::IsEnabledInTree() const {
  return IsEnabled() && (!GetParent() || GetParent()->IsEnabledInTree());
}

bool DSControl::IsWithin(const DSControl* ancestor) const {
  return this == ancestor || (GetParent() && GetParent()->IsWithin(ancestor));
}

SIZE DSControl::GetParentInnerSize() const {
  return GetParent() ? SizeOf(GetParent()->GetPaddedRect()) : SIZE{};
}

void* DSControl::GetInterfaceByName(const wchar_t* name) {
  return util::TextOrEmpty(name) == L"Control" ? this : nullptr;
}

void DSControl::SetHost(DSControlHost* host, DSControl* parent) {
  if (host_ || !host) return;
  host_ = host;
  parent_ = parent;
  if (!host_window_) host_window_ = host->GetPaintWindow();
}

LRESULT DSControl::HandleEvent(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) {
  const Weak self(this);
  if (parent_ && parent_->FilterChildEvent(message, wparam, lparam)) return 0;
  if (!self || OnEvent({message, wparam, lparam, handled}) == EventFlow::kStop) return 0;
  return self && parent_ ? parent_->HandleEvent(message, wparam, lparam, handled) : 0;
}

bool DSControl::SendNotify(const wchar_t* name, WPARAM wparam, LPARAM lparam) {
  const Weak self(this);
  if (host_) host_->SendNotify(this, name, wparam, lparam);
  return static_cast<bool>(self);
}

void DSControl::Invalidate() {
  if (!host_ || !host_->IsPaintEnabled()) return;
  if (!host_window_ || !IsWindow(host_window_)) {
    SendNotify(L"Invalidate");
  } else if (host_->IsPaintDeferred()) {
    host_->PostRepaintRequest(host_window_);
  } else {
    InvalidateRect(host_window_, &pos_, TRUE);
  }
}

void DSControl::SetFocus(bool focused) {
  if (std::exchange(focused_, focused) != focused) SendNotify(L"FocusChange", 0, focused);
}

bool DSControl::IsMouseOver() const { return host_ && Contains(host_->GetMousePoint()); }

DSControl* DSControl::FindControlByName(const wchar_t* name) {
  return name && *name && IsNamed(name) ? this : nullptr;
}

bool DSControl::PassesFindFlags(const POINT* point, UINT flags) const {
  if ((flags & kFindVisible) && !IsVisible()) return false;
  if ((flags & kFindEnabled) && !IsEnabled()) return false;
  return !(flags & kFindHitTest) || (point && Contains(*point));
}

DSControl* DSControl::FindControl(const FindCallback& callback, const POINT* point, UINT flags) {
  return PassesFindFlags(point, flags) ? callback(this, point) : nullptr;
}

std::unique_ptr<DragData> DSControl::CreateDragData() const {
  std::unique_ptr<DragData> data(new (std::nothrow) DragData);
  if (data) CopyName(data->name, std::size(data->name));
  return data;
}

}  // namespace ostrel::ui
