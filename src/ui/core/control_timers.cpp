#include "ui/core/control_timers.h"

#include <algorithm>

#include "ui/core/control.h"

namespace ostrel::ui {
namespace {

constexpr UINT kTimerIdCount = 255;

}  // namespace

ControlTimers::~ControlTimers() {
  StopIf([](const TimerEntry&) { return true; });
}

bool ControlTimers::Start(HWND window, DSControl* control, UINT control_timer_id, UINT elapse_ms) {
  if (!window || !control || entries_.size() >= kTimerIdCount) return false;
  do {
    last_id_ = (last_id_ + 1) % kTimerIdCount;
  } while (Find(last_id_));
  entries_.push_back({control, control_timer_id, window, last_id_});
  if (SetTimer(window, last_id_, elapse_ms, nullptr)) return true;
  entries_.pop_back();
  return false;
}

bool ControlTimers::Stop(HWND window, const DSControl* control, UINT control_timer_id) {
  const auto found = std::ranges::find_if(entries_, [&](const TimerEntry& entry) {
    return entry.control.Get() == control && entry.window == window &&
           entry.control_timer_id == control_timer_id;
  });
  if (found == entries_.end()) return false;
  KillTimer(found->window, found->window_timer_id);
  entries_.erase(found);
  return true;
}

void ControlTimers::StopIf(const std::function<bool(const TimerEntry&)>& condition) {
  std::erase_if(entries_, [&](const TimerEntry& entry) {
    const bool stop = condition(entry);
    if (stop) KillTimer(entry.window, entry.window_timer_id);
    return stop;
  });
}

const TimerEntry* ControlTimers::Find(UINT_PTR window_timer_id) const {
  const auto found = std::ranges::find(entries_, window_timer_id, &TimerEntry::window_timer_id);
  return found == entries_.end() ? nullptr : &*found;
}

}  // namespace ostrel::ui
