#pragma once

#include <functional>

namespace ostrel::win {

/// Runs `body` so that an access violation or another processor fault in it ends the call and
/// not the host. False after a fault: no destructor has run then. An exception only ends `body`.
bool RunGuarded(const std::function<void()>& body);

}  // namespace ostrel::win
