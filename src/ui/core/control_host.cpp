#include "ui/core/control_host.h"

#include <algorithm>

#include "ui/core/tool_tip_helper.h"
#include "ui/draw/skin_resources.h"
#include "util/text.h"

namespace ostrel::ui {
namespace {

constexpr size_t kNotifyNameCapacity = 259;

}  // namespace

DSControlHost::~DSControlHost() {
  // The listeners are often parts of the object that holds this host, and are gone already.
  listeners_.clear();
  paint_enabled_ = false;
  root_.reset();
  ToolTipHelper::GetInstance()->RemoveTool(GetToolTipWindow());
}

void DSControlHost::AttachWindow(HWND window) {
  if (window != paint_window_) {
    timers_.StopIf([](const TimerEntry& entry) { return !IsWindow(entry.window); });
    layout_dirty_ = true;
  }
  paint_window_ = window;
  if (!skin_) SetSkin(std::make_unique<DSSkinResourceHolder>(std::make_unique<DSSkinResources>()));
  if (const HWND tool = GetToolTipWindow()) {
    ToolTipHelper::GetInstance()->AddTool(tool, skin_->GetFont(kDefaultFont, true), 0);
  }
}

void DSControlHost::SetSkin(std::unique_ptr<DSSkinResourceHolder> skin) {
  skin_ = std::move(skin);
  if (!skin_) return;
  skin_->SetShared(shared_);
  skin_->GetProvider().SetWindow(paint_window_);
}

void DSControlHost::SetShared(bool shared) {
  shared_ = shared;
  if (skin_) skin_->SetShared(shared);
}

DSControl* DSControlHost::AttachRoot(std::unique_ptr<DSControl> root) {
  default_control_name_.clear();
  tab_order_.clear();
  layout_dirty_ = true;
  const Weak attached(root.get());
  root_.swap(root);
  if (root_) root_->SetHost(this, nullptr);
  if (root) ForgetControl(root.get());
  root.reset();
  return attached.Get();
}

void DSControlHost::ForgetControl(const DSControl* control) {
  const auto is_forgotten = [control](const Weak<DSControl>& held) {
    return held && (!control || held->IsWithin(control));
  };
  if (control) timers_.StopIf([&](const TimerEntry& entry) { return is_forgotten(entry.control); });
  if (is_forgotten(hot_)) hot_ = nullptr;
  if (is_forgotten(focus_)) focus_ = nullptr;
  if (is_forgotten(capture_)) SetCapture(nullptr);
}

void DSControlHost::SetCapture(DSControl* control) {
  const Weak self(this);
  const bool release = capture_ && !keep_capture_;
  capture_ = control;
  if (release) ReleaseCapture();
  if (self && control && capture_) ::SetCapture(paint_window_);
}

bool DSControlHost::SetTimer(DSControl* control, UINT id, UINT elapse_ms) {
  return timers_.Start(paint_window_, control, id, elapse_ms);
}

bool DSControlHost::KillTimer(DSControl* control, UINT id) {
  return timers_.Stop(paint_window_, control, id);
}

void DSControlHost::KillTimersBelow(const DSControl* control) {
  timers_.StopIf([control](const TimerEntry& entry) {
    return entry.control && entry.control.Get() != control && entry.control->IsWithin(control);
  });
}

void DSControlHost::AddListener(DSNotifyListener* listener) {
  if (listener && std::ranges::find(listeners_, listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void DSControlHost::RemoveListener(DSNotifyListener* listener) { std::erase(listeners_, listener); }

template <typename Visit>
bool DSControlHost::VisitListeners(Visit visit) {
  const Weak self(this);
  for (size_t index = 0; index < listeners_.size();) {
    DSNotifyListener* const listener = listeners_[index];
    if (visit(*listener) || !self) return true;
    // When the listener has removed itself, the next one has moved into its place.
    if (index < listeners_.size() && listeners_[index] == listener) ++index;
  }
  return false;
}

bool DSControlHost::IsConsumedByListener(UINT message, WPARAM wparam, LPARAM lparam) {
  return VisitListeners(
      [&](DSNotifyListener& listener) { return listener.FilterMessage(message, wparam, lparam); });
}

void DSControlHost::SendNotify(DSControl* sender, const wchar_t* name, WPARAM wparam,
                               LPARAM lparam) {
  NotifyMessage message{.name = util::CutText(util::TextOrEmpty(name), kNotifyNameCapacity),
                        .sender = sender,
                        .wparam = wparam,
                        .lparam = lparam};
  DispatchNotify(message);
}

void DSControlHost::DispatchNotify(NotifyMessage& message) {
  const POINT cursor = win::PointFromParam(GetMessagePos());
  message.x = cursor.x;
  message.y = cursor.y;
  message.time = GetTickCount();

  const Weak self(this);
  const Weak sender(message.sender);
  if (!sender) return;
  if (message.Is(L"FocusChange") && message.lparam == 1) {
    if (focus_ && focus_.Get() != sender.Get() && focus_->IsWithin(GetRoot())) {
      focus_->SetFocus(false);
      if (!self || !sender) return;
    }
    focus_ = sender;
  }
  sender->OnNotify(message);
  if (!self || !sender) return;
  // A listener may destroy the sender. The others are told all the same, without it.
  VisitListeners([&](DSNotifyListener& listener) {
    if (!sender) message.sender = nullptr;
    listener.Notify(message);
    return false;
  });
}

void DSControlHost::PostNotify(NotifyMessage& message) {
  auto copy = std::make_unique<NotifyMessage>(message);
  if (paint_window_ &&
      PostMessageW(paint_window_, kQueuedNotifyMessage, reinterpret_cast<WPARAM>(copy.get()), 0)) {
    std::ignore = copy.release();
  }
}

void DSControlHost::PostRepaintRequest(HWND window) {
  if (repaint_requested_from_ != window &&
      PostMessageW(window, kRepaintRequestMessage, 0, kOpaquePercent)) {
    repaint_requested_from_ = window;
  }
}

RECT DSControlHost::GetClientArea() const {
  RECT client{};
  GetClientRect(paint_window_, &client);
  return client;
}

bool DSControlHost::LayOutRoot() {
  const Weak self(this);
  if (std::exchange(layout_dirty_, false)) root_->SetPos(GetClientArea());
  return static_cast<bool>(self);
}

void DSControlHost::PaintRoot(HDC dc, const RECT& paint_area) {
  OnRepaintRequestTaken();
  if (!root_ || !LayOutRoot() || !root_) return;
  hot_ = FindControlAt(mouse_point_);
  root_->Paint(dc, paint_area);
}

DSControl* DSControlHost::FindControlByName(const wchar_t* name) const {
  return root_ ? root_->FindControlByName(name) : nullptr;
}

DSControl* DSControlHost::FindControlAt(POINT point) const {
  return root_ ? root_->FindControl(HitTestControl, &point, kFindVisible | kFindHitTest) : nullptr;
}

DSControl* DSControlHost::HitTestControl(DSControl* control, const POINT* point) {
  const RECT rect = control->GetPos();
  return point && PtInRect(&rect, *point) ? control : nullptr;
}

bool DSControlHost::ContainsControl(const DSControl* control) const {
  return root_ && root_->ContainsControl(control);
}

void DSControlHost::UncheckGroup(DSControl* sender, const wchar_t* group) {
  if (root_) root_->UncheckGroup(sender, group);
}

bool DSControlHost::ScreenToClient(POINT* point) const {
  POINT origin{};
  if (!point) return false;
  if (IsWindow(paint_window_)) return ::ScreenToClient(paint_window_, point);
  if (!ClientToScreen(&origin)) return false;
  *point = {point->x - origin.x, point->y - origin.y};
  return true;
}

bool DSControlHost::ClientToScreen(POINT* point) const {
  if (!point) return false;
  if (IsWindow(paint_window_)) return ::ClientToScreen(paint_window_, point);
  if (!windowless_site_) return false;
  const POINT origin = windowless_site_->GetOrigin();
  *point = {point->x + origin.x, point->y + origin.y};
  return true;
}

POINT DSControlHost::GetCursorPoint() const {
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  return cursor;
}

HWND DSControlHost::GetToolTipWindow() const {
  return paint_window_ ? paint_window_ : tooltip_fallback_window_;
}

void DSControlHost::SetToolTipText(const wchar_t* text) {
  tip_text_ = util::TextOrEmpty(text);
  ToolTipHelper::GetInstance()->UpdateToolTip(GetToolTipWindow(), text);
}

}  // namespace ostrel::ui
