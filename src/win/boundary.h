#pragma once

#include <type_traits>

namespace ostrel::win {

/// Runs `body` where the caller is not ours (an export, a window procedure, a system callback,
/// a thread entry). An exception ends there, and the result is then zero, null or false.
template <typename Body>
auto AtBoundary(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return std::invoke_result_t<Body>();
  }
}

}  // namespace ostrel::win
