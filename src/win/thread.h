#pragma once

#include "win/windows.h"

#include <atomic>
#include <functional>

#include "win/event.h"

namespace ostrel::win {

/// The exit code of a thread that had to be terminated.
constexpr DWORD kTerminatedExitCode = 0xFFFFFFFF;

/// Runs one function at a time on a thread of its own, in a way that can be ended from DllMain.
///
/// While DllMain holds the loader lock, no thread can begin and none can finish exiting. So a
/// plain thread can neither be waited for there nor be kept from entering code that is about to
/// be unmapped. This one belongs to a private thread pool: a function that has not begun can be
/// withdrawn, and "done" is signalled by the system after the thread has left our code.
///
/// `Start`, `Stop` and the destructor belong to the owner, one call at a time. The other
/// operations are safe from any thread.
class Thread {
 public:
  Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  /// Stops without a time limit. Must not run on the thread itself.
  ~Thread();

  /// False when the previous function is still running or the system refuses. An exception ends
  /// the function and nothing else.
  bool Start(std::function<void()> body);

  /// Waits until the function has been entered.
  bool WaitUntilBegun(Milliseconds limit) const { return begun_.Wait(limit); }

  /// Waits until the function has returned. True at once when none was started.
  bool Wait(Milliseconds limit) const { return done_.Wait(limit); }
  bool IsRunning() const { return !Wait(Milliseconds::zero()); }

  /// The id of the thread while it runs the function, otherwise 0.
  DWORD Id() const { return id_; }

  /// Withdraws a function that has not begun; otherwise waits for it, and as the last resort
  /// terminates the thread when the limit has passed. Asking the function to return is the
  /// caller's job. False after a termination: what the function was using may be half changed.
  bool Stop(Milliseconds limit);

 private:
  static void CALLBACK Enter(PTP_CALLBACK_INSTANCE instance, void* context, PTP_WORK work);
  void Terminate();

  std::function<void()> body_;
  /// Whoever takes this first, the thread or `Stop`, decides whether the function runs.
  std::atomic<PTP_WORK> queued_ = nullptr;
  std::atomic<DWORD> id_ = 0;
  Event begun_;
  Event done_;
};

/// What can be known of a thread by its id. The system gives an id to another thread once the
/// thread that had it has ended, in this process or in another.
enum class ThreadState {
  kRunning,
  kEnded,
  /// The system would not say.
  kUnknown,
};

/// A thread of this process by that id; with `created`, only the one made at that moment counts,
/// and any other one that has the id is taken for its successor. Any thread.
ThreadState StateOfThread(DWORD id, const FILETIME* created = nullptr);

/// When the thread was made, which tells it from a later one with the same id; zero when the
/// system would not say.
FILETIME CreationTimeOf(HANDLE thread);

/// The last resort; waits briefly for the thread to be gone. True once it has ended; false when
/// there is no such thread, or when it is still ending at the end of the wait.
bool TerminateThreadById(DWORD id);

}  // namespace ostrel::win
