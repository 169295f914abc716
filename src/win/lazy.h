#pragma once

#include <optional>

#include "win/lock.h"

namespace ostrel::win {

/// A global that is made on first use, from any thread, and destroyed when the library unloads.
/// It stands in for a function's static variable, whose guard in this compiler's runtime leaves
/// four kernel handles in the host at every unload.
template <typename T>
class Lazy {
 public:
  /// Makes the value from what `make` returns.
  template <typename Make>
  T& Get(const Make& make) {
    const Locked locked(lock_);
    return value_ ? *value_ : value_.emplace(make());
  }

  T& Get() {
    const Locked locked(lock_);
    return value_ ? *value_ : value_.emplace();
  }

 private:
  Lock lock_;
  std::optional<T> value_;
};

}  // namespace ostrel::win
