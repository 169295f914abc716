#pragma once

#include "win/windows.h"

#include <functional>
#include <vector>

#include "ui/core/weak.h"

namespace ostrel::ui {

class DSControl;

struct TimerEntry {
  Weak<DSControl> control;
  /// The id that the control chose.
  UINT control_timer_id;
  HWND window;
  UINT window_timer_id;
};

/// Runs the timers of windowless controls on their window, under ids from 0 to 254.
class ControlTimers {
 public:
  ControlTimers() = default;
  ControlTimers(const ControlTimers&) = delete;
  ControlTimers& operator=(const ControlTimers&) = delete;
  ~ControlTimers();

  /// False when the system refuses or every id is in use.
  bool Start(HWND window, DSControl* control, UINT control_timer_id, UINT elapse_ms);
  /// Ends the oldest such timer; false when there is none.
  bool Stop(HWND window, const DSControl* control, UINT control_timer_id);
  void StopIf(const std::function<bool(const TimerEntry&)>& condition);

  /// Null for an id that is no control's. Valid until a timer starts or stops.
  const TimerEntry* Find(UINT_PTR window_timer_id) const;

 private:
  std::vector<TimerEntry> entries_;
  UINT last_id_ = 1;
};

}  // namespace ostrel::ui
