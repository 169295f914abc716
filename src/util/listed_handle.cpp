#include "util/listed_handle.h"

#include <array>
#include <atomic>
#include <utility>

#include "win/thread.h"
#include "win/unique.h"

namespace ostrel::util {

/// The list has no lock: a thread may be terminated at any moment, and would leave a lock taken.
/// A thread claims an entry by writing its id into it, and only then publishes the handle there.
/// Whoever takes the handle out of the entry first closes it.
struct ListedHandle::Entry {
  std::atomic<DWORD> holder = 0;
  std::atomic<HANDLE> handle = nullptr;
};

namespace {

/// A held file and each folder on its path take one, and few files are held at a time.
constexpr size_t kListLength = 256;

constinit std::array<ListedHandle::Entry, kListLength> list;

}  // namespace

ListedHandle::ListedHandle(HANDLE handle) : handle_(handle) {
  if (!handle) return;
  const DWORD holder = GetCurrentThreadId();
  for (Entry& entry : list) {
    DWORD unclaimed = 0;
    if (entry.holder.compare_exchange_strong(unclaimed, holder)) {
      entry.handle = handle;
      entry_ = &entry;
      return;
    }
  }
}

ListedHandle::ListedHandle(ListedHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      entry_(std::exchange(other.entry_, nullptr)) {}

ListedHandle& ListedHandle::operator=(ListedHandle&& other) noexcept {
  if (this != &other) {
    Reset();
    handle_ = std::exchange(other.handle_, nullptr);
    entry_ = std::exchange(other.entry_, nullptr);
  }
  return *this;
}

void ListedHandle::Reset() {
  const HANDLE handle = std::exchange(handle_, nullptr);
  if (!handle) return;
  if (Entry* const entry = std::exchange(entry_, nullptr)) {
    // Out of the list before it is closed, since the system may give its number to the next
    // handle. An entry that is empty already was closed by the unload.
    if (entry->handle.exchange(nullptr) != handle) return;
    entry->holder = 0;
  }
  CloseHandle(handle);
}

void ListedHandle::HoldOnThisThread() {
  if (entry_) entry_->holder = GetCurrentThreadId();
}

void CloseHandlesLeftByEndedThreads() {
  for (ListedHandle::Entry& entry : list) {
    HANDLE left = entry.handle;
    const DWORD holder = entry.holder;
    // Only once the holder has surely ended: a live thread by its id may be another one, whose
    // handles are left alone.
    if (!left || holder == 0 || win::StateOfThread(holder) != win::ThreadState::kEnded) continue;
    // Unless its owner has closed it meanwhile, and the entry has gone to another handle.
    if (entry.handle.compare_exchange_strong(left, nullptr)) CloseHandle(left);
  }
}

}  // namespace ostrel::util
