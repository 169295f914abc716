#pragma once

#include <chrono>
#include <functional>

namespace ostrel::rig {

/// How long a test waits for something that must happen. Only a failing test takes that long.
constexpr std::chrono::seconds kPatience{30};

/// Dispatches the messages that are waiting for this thread.
void PumpMessages();

/// Dispatches this thread's messages until the condition holds. False when it never did.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

}  // namespace ostrel::rig
