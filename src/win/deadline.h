#pragma once

#include <algorithm>
#include <chrono>

#include "win/event.h"

namespace ostrel::win {

/// One time limit that several waits in a row share.
class Deadline {
 public:
  explicit Deadline(Milliseconds limit) : end_(std::chrono::steady_clock::now() + limit) {}

  Milliseconds Left() const {
    return std::max(std::chrono::ceil<Milliseconds>(end_ - std::chrono::steady_clock::now()),
                    Milliseconds::zero());
  }
  bool HasPassed() const { return Left() == Milliseconds::zero(); }

 private:
  std::chrono::steady_clock::time_point end_;
};

}  // namespace ostrel::win
