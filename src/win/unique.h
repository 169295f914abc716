#pragma once

#include "win/windows.h"

#include <utility>

namespace ostrel::win {

/// Sole owner of a handle that `Close` releases. Null means "none"; see `AdoptHandle` for the
/// calls that report failure as INVALID_HANDLE_VALUE.
template <typename Handle, auto Close>
class Unique {
 public:
  Unique() = default;
  explicit Unique(Handle handle) : handle_(handle) {}
  Unique(Unique&& other) noexcept : handle_(other.Release()) {}
  Unique& operator=(Unique&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  ~Unique() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }

  /// Hands the handle over to the caller.
  [[nodiscard]] Handle Release() { return std::exchange(handle_, Handle{}); }

  void Reset(Handle handle = Handle{}) {
    if (const Handle old = std::exchange(handle_, handle)) Close(old);
  }

  /// For a call that writes a new handle through a pointer.
  Handle* Put() {
    Reset();
    return &handle_;
  }

 private:
  Handle handle_{};
};

using UniqueHandle = Unique<HANDLE, CloseHandle>;
using UniqueFind = Unique<HANDLE, FindClose>;
using UniqueModule = Unique<HMODULE, FreeLibrary>;
using UniqueLocal = Unique<HLOCAL, LocalFree>;
using UniqueGlobal = Unique<HGLOBAL, GlobalFree>;
using UniqueKey = Unique<HKEY, RegCloseKey>;
using UniqueWindow = Unique<HWND, DestroyWindow>;

/// Owns the result of CreateFileW, FindFirstFileW and their kin.
template <typename Owner = UniqueHandle>
Owner AdoptHandle(HANDLE handle) {
  return Owner(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

}  // namespace ostrel::win
