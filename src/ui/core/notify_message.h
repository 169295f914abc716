#pragma once

#include "win/windows.h"

#include <string>
#include <string_view>

#include "util/text.h"

namespace ostrel::ui {

class DSControl;

/// A named notification from a control.
struct NotifyMessage {
  /// Names are compared without regard to case.
  bool Is(std::wstring_view other_name) const { return util::EqualsNoCase(name, other_name); }

  /// At most 258 characters.
  std::wstring name;
  DSControl* sender = nullptr;
  /// The tick count, and the cursor on the screen, when the notification was dispatched.
  DWORD time = 0;
  int x = 0;
  int y = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
};

/// Hears what happens in a host. It must be removed from a host that outlives it.
class DSNotifyListener {
 public:
  /// Called after the sender's own `OnNotify`. It may remove the sender or close the window;
  /// once the sender is gone, the later listeners are not told.
  virtual void Notify(NotifyMessage& message) = 0;

  /// Sees every window message before the host does; true consumes it.
  virtual bool FilterMessage(UINT /*message*/, WPARAM /*wparam*/, LPARAM /*lparam*/) {
    return false;
  }

 protected:
  ~DSNotifyListener() = default;
};

}  // namespace ostrel::ui
