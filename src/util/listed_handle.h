#pragma once

#include "win/windows.h"

namespace ostrel::util {

/// Sole owner of a kernel handle, like `win::UniqueHandle`, that also stands in a list of this
/// library's for as long as it is open, beside the thread that holds it. A thread that the unload
/// has to terminate never closes what it holds; `CloseHandlesLeftByEndedThreads` does.
///
/// The thread that holds the handle is the one that made this owner, or the last one to call
/// `HoldOnThisThread`: whoever takes the owner over to another thread that outlives it calls that
/// there. When the list is full, the handle is only closed by its owner.
class ListedHandle {
 public:
  ListedHandle() = default;
  /// Null, or a handle that the calling thread now holds.
  explicit ListedHandle(HANDLE handle);
  ListedHandle(ListedHandle&& other) noexcept;
  ListedHandle& operator=(ListedHandle&& other) noexcept;
  ListedHandle(const ListedHandle&) = delete;
  ListedHandle& operator=(const ListedHandle&) = delete;
  ~ListedHandle() { Reset(); }

  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

  /// Closes the handle, unless the unload has closed it already.
  void Reset();

  /// From now on the calling thread holds the handle.
  void HoldOnThisThread();

  /// Forgets the handle without closing it, for an owner whose thread was terminated while it may
  /// have been using it. It stays listed, so `CloseHandlesLeftByEndedThreads` closes it once that
  /// thread has ended.
  void Abandon() {
    handle_ = nullptr;
    entry_ = nullptr;
  }

  struct Entry;

 private:
  HANDLE handle_ = nullptr;
  /// Null when the handle is not listed.
  Entry* entry_ = nullptr;
};

/// For unloading, once the library's threads have returned or been terminated: closes the listed
/// handles of every thread that has ended. Those of a thread that still runs, or whose end cannot
/// be told, are left alone. Safe in DllMain.
void CloseHandlesLeftByEndedThreads();

}  // namespace ostrel::util
