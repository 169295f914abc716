#pragma once

#include <memory>
#include <vector>

#include "update/decision.h"
#include "update/update_window.h"
#include "win/deadline.h"
#include "win/lock.h"
#include "win/thread.h"

namespace ostrel::update {

/// What a call to `UpdateThread::StartUpdate` came to.
enum class UpdateStart {
  kStarted,
  /// An update is under way, and starts the notifier at its end; or the library is unloading, or
  /// no thread could be had.
  kRefused,
  /// An update that stopped short stays until the unload, and no other may start meanwhile.
  kHeldByStoppedUpdate,
};

/// Owns the one update that may exist at a time, and the thread that it runs on. A finished
/// update goes away by itself. A failed one stays, and so rules out a second attempt, until
/// `StopUpdateThread`.
class UpdateThread {
 public:
  explicit UpdateThread(UpdateDecision& decision) : decision_(decision) {}
  UpdateThread(const UpdateThread&) = delete;
  UpdateThread& operator=(const UpdateThread&) = delete;
  ~UpdateThread();

  /// Returns as soon as the update has its windows, before anything is fetched. Nothing changes
  /// while an update exists. Safe from any thread.
  UpdateStart StartUpdate(const UpdateRequest& request);

  /// Turns a silent update into a visible one. Safe from any thread.
  void RevealUpdate();

  /// The two halves of unloading, fit for DllMain. The first tells the update to stop and closes
  /// its windows. After the second none of its threads runs, though by the deadline that may
  /// have taken termination, and no status of WinINet's reaches the library.
  void CancelUpdateWindow();
  void StopUpdateThread(const win::Deadline& deadline);

 private:
  UpdateStart StartThread(const UpdateRequest& request);
  void UpdateThreadProc(UpdateWindow& window);
  /// One update's window and the thread that runs it.
  struct Update {
    std::unique_ptr<win::Thread> thread = std::make_unique<win::Thread>();
    /// Taken by the thread when it is done with it and nothing of it is at work any more, unless
    /// the library is being unloaded. Otherwise destroyed by a later `StartUpdate`.
    std::unique_ptr<UpdateWindow> window;
  };

  /// Null while there is no update. For whoever holds `lock_`, or is unloading.
  UpdateWindow* GetUpdateWindow() const { return current_.window.get(); }
  /// Stops the thread, and then destroys the window unless the thread had to be terminated.
  static bool StopUpdate(Update& update, const win::Deadline& threads_deadline,
                         const win::Deadline& deadline);

  UpdateDecision& decision_;
  win::Lock lock_;
  Update current_;
  /// Updates that have ended and whose threads are tearing them down, or whose workers are still
  /// at work. They count no more, so a new update does not wait for them. There are few: an FTP
  /// connection that a server holds up is the longest such work, and few of those are opened.
  std::vector<Update> ending_;
  /// Once set, the windows belong to the unloading thread.
  bool unloading_ = false;
  win::Event opened_;
};

}  // namespace ostrel::update
