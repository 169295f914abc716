#pragma once

#include "win/deadline.h"

namespace ostrel::win {

/// Waits for a condition that nobody can signal. False when the deadline passes first.
template <typename Condition>
bool PollUntil(const Deadline& deadline, Condition condition) {
  constexpr DWORD kPollMilliseconds = 1;
  while (!condition()) {
    if (deadline.HasPassed()) return false;
    Sleep(kPollMilliseconds);
  }
  return true;
}

}  // namespace ostrel::win
