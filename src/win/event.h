#pragma once

#include "win/windows.h"

#include <algorithm>
#include <chrono>

#include "win/unique.h"

namespace ostrel::win {

using Milliseconds = std::chrono::milliseconds;

constexpr Milliseconds kForever{INFINITE};

/// A time limit as the system's wait functions take it; a negative one is 0.
constexpr DWORD ToTimeout(Milliseconds limit) {
  return static_cast<DWORD>(std::clamp(limit, Milliseconds::zero(), kForever).count());
}

/// An unnamed event that starts out not signalled.
class Event {
 public:
  enum class Kind { kManualReset, kAutoReset };

  explicit Event(Kind kind = Kind::kManualReset)
      : handle_(CreateEventW(nullptr, kind == Kind::kManualReset, FALSE, nullptr)) {}

  HANDLE Get() const { return handle_.Get(); }
  void Set() const { SetEvent(Get()); }
  void Reset() const { ResetEvent(Get()); }
  bool Wait(Milliseconds limit) const {
    return WaitForSingleObject(Get(), ToTimeout(limit)) == WAIT_OBJECT_0;
  }

 private:
  UniqueHandle handle_;
};

}  // namespace ostrel::win
