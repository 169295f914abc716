#include "download/closing_threads.h"

#include <atomic>
#include <span>

#include "download/status_callback.h"
#include "util/text.h"
#include "win/lazy.h"
#include "win/process_block.h"
#include "win/thread.h"

namespace ostrel::download {
namespace {

/// Characters of a host name that tell servers apart, with the NUL.
constexpr size_t kHostCapacity = 256;

/// A thread that waits on a server, known by its id and its moment of creation: an id may be given
/// to another thread once this one has ended. A free place has the id 0.
struct WaitingThread {
  DWORD thread_id;
  BOOL held;
  /// One of WinINet's, which goes back to its work once the server lets go.
  BOOL borrowed;
  FILETIME created;
  INTERNET_PORT port;
  wchar_t host[kHostCapacity];
};

/// What the loads of the library share. Zeroed is empty, and free to take.
struct WaitingThreads {
  /// The thread that has the block to itself, or 0. Not a lock of the system's: a thread that the
  /// unload terminates while it has the block would hold that for the rest of the process.
  LONG holder;
  /// How many of the threads are borrowed; read without the lock.
  LONG borrowed;
  /// The tick count when the threads were last asked whether they have ended.
  DWORD swept_at;
  WaitingThread threads[kMostClosingThreadsEver];
};

/// A thread that has ended may be counted for this long: a choice among many mirrors asks for
/// each, and the threads need not be asked each time.
constexpr DWORD kSweepMilliseconds = 20;

/// The layout is in the name.
constexpr wchar_t kBlockName[] = L"Ostrel.WaitingThreads.2";

class SharedBlock : public win::ProcessBlock {
 public:
  SharedBlock() : ProcessBlock(kBlockName, sizeof(WaitingThreads)) {}
};

win::Lazy<SharedBlock> shared_block;
/// Where the counts live when the system gives no shared block: they then last one load.
WaitingThreads own_block;

WaitingThreads& Block() {
  void* const shared = shared_block.Get().Memory();
  return shared ? *static_cast<WaitingThreads*>(shared) : own_block;
}

/// A place is freed unless its thread surely still runs: one that the system will not say of would
/// otherwise keep its place for good.
bool HasEnded(const WaitingThread& counted) {
  return win::StateOfThread(counted.thread_id, &counted.created) != win::ThreadState::kRunning;
}

bool IsOn(const WaitingThread& thread, const UrlRecord& server) {
  // The block is open to others: its text is measured, never taken to end in a NUL.
  const std::wstring_view host(thread.host, wcsnlen(thread.host, kHostCapacity));
  return thread.port == server.port &&
         util::EqualsNoCase(host, util::CutText(server.host, kHostCapacity));
}

/// A thread has the block for a few calls to the system at a time. One that waits longer than this
/// for it goes on without it, as if the block were full.
constexpr DWORD kBlockPatienceMilliseconds = 100;

/// Has the block to itself until the scope ends, unless another thread keeps it past the patience.
/// A thread that ended while it had the block has let go of it.
class LockedBlock {
 public:
  LockedBlock() : block_(Block()), held_(Acquire()) {}
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  ~LockedBlock() {
    if (held_) std::atomic_ref(block_.holder).store(0);
  }

  /// Whether the block is this thread's; nothing else may be used otherwise.
  explicit operator bool() const { return held_; }

  /// The threads that may still wait; the places of those that have ended are set free, unless
  /// that was done a moment ago.
  std::span<WaitingThread> Sweep(bool now = false) {
    if (!now && GetTickCount() - block_.swept_at < kSweepMilliseconds) return block_.threads;
    block_.swept_at = GetTickCount();
    for (WaitingThread& thread : block_.threads) {
      if (thread.thread_id != 0 && HasEnded(thread)) Free(thread);
    }
    return block_.threads;
  }

  std::span<WaitingThread> All() { return block_.threads; }

  /// The place for a thread, and counts it in.
  WaitingThread* Take(DWORD thread_id, const UrlRecord& server, LetGo how, bool borrowed) {
    for (WaitingThread& place : Sweep(true)) {
      if (place.thread_id != 0) continue;
      place = {.thread_id = thread_id,
               .held = how == LetGo::kHeld,
               .borrowed = borrowed,
               .port = server.port};
      util::CopyText(server.host, place.host, kHostCapacity);
      if (borrowed) std::atomic_ref(block_.borrowed).fetch_add(1);
      return &place;
    }
    return nullptr;
  }

  void Free(WaitingThread& thread) {
    if (thread.borrowed) std::atomic_ref(block_.borrowed).fetch_sub(1);
    thread = {};
  }

 private:
  bool Acquire() {
    const auto self = static_cast<LONG>(GetCurrentThreadId());
    const std::atomic_ref holder(block_.holder);
    const DWORD start = GetTickCount();
    for (;;) {
      LONG seen = 0;
      if (holder.compare_exchange_strong(seen, self)) return true;
      if (win::StateOfThread(static_cast<DWORD>(seen)) != win::ThreadState::kRunning &&
          holder.compare_exchange_strong(seen, self)) {
        return true;
      }
      if (GetTickCount() - start >= kBlockPatienceMilliseconds) return false;
      Sleep(0);
    }
  }

  WaitingThreads& block_;
  const bool held_;
};

}  // namespace

void CloseOnSystemThread(HINTERNET handle, const UrlRecord& server, LetGo how) {
  if (!handle) return;
  IgnoreStatus(handle);
  LockedBlock block;
  // Rather than a thread more, the handle stays open for good: it holds no thread, and nothing of
  // ours is called from it.
  WaitingThread* const place = block ? block.Take(0, server, how, false) : nullptr;
  if (!place) return;
  // The thread begins in WinINet, and returns from there to the system, which ends it.
  const auto close = reinterpret_cast<void (*)()>(InternetCloseHandle);
  const win::UniqueHandle thread(CreateThread(nullptr, 0,
                                              reinterpret_cast<LPTHREAD_START_ROUTINE>(close),
                                              handle, CREATE_SUSPENDED, &place->thread_id));
  if (!thread) {
    block.Free(*place);
    return;
  }
  place->created = win::CreationTimeOf(thread.Get());
  ResumeThread(thread.Get());
}

void CountWaitingThread(DWORD thread_id, const UrlRecord& server, LetGo how) {
  const win::UniqueHandle thread(OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, thread_id));
  if (!thread) return;
  LockedBlock block;
  if (WaitingThread* const place = block ? block.Take(thread_id, server, how, true) : nullptr) {
    place->created = win::CreationTimeOf(thread.Get());
  }
}

void OnThreadAtWork() {
  if (std::atomic_ref(Block().borrowed).load() == 0) return;
  const DWORD id = GetCurrentThreadId();
  LockedBlock block;
  if (!block) return;
  for (WaitingThread& thread : block.All()) {
    if (thread.borrowed && thread.thread_id == id) block.Free(thread);
  }
}

bool MayAskServer(const UrlRecord& server, ServerLoad ours) {
  ServerLoad load = ours;
  // Without the block, by what this load counts: it makes no closing thread meanwhile either.
  if (LockedBlock block; block) {
    for (const WaitingThread& thread : block.Sweep()) {
      if (thread.thread_id == 0) continue;
      ++load.everywhere;
      if (!IsOn(thread, server)) continue;
      ++load.here;
      if (thread.held) ++load.held;
    }
  }
  if (load.held >= kMostHeldPerServer) return false;
  return load.everywhere < kMostClosingThreads ||
         (load.here == 0 && load.everywhere < kMostClosingThreads + kClosingThreadsForIdleServers);
}

}  // namespace ostrel::download
