#pragma once

#include "win/windows.h"

namespace ostrel::win {

/// A lock that is not recursive. Unlike std::mutex it allocates nothing, so a global one needs
/// no start-up and leaves nothing in the host when the library unloads.
class Lock {
 public:
  constexpr Lock() = default;
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  friend class Locked;
  SRWLOCK lock_ = SRWLOCK_INIT;
};

/// Holds a `Lock` until the scope ends.
class Locked {
 public:
  explicit Locked(Lock& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_.lock_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  ~Locked() { ReleaseSRWLockExclusive(&lock_.lock_); }

 private:
  Lock& lock_;
};

}  // namespace ostrel::win
