#pragma once

#include <memory>
#include <vector>

#include "update/decision.h"
#include "update/update_window.h"
#include "win/deadline.h"
#include "win/lock.h"
#include "win/thread.h"

namespace ostrel::update {

/// Owns the one update that may exist at a time, and the thread that it runs on. A finished
/// update goes away by itself. A failed one stays, and so rules out a second attempt, until
/// `StopUpdateThread`.
class UpdateThread {
 public:
  explicit UpdateThread(UpdateDecision& decision) : decision_(decision) {}
  UpdateThread(const UpdateThread&) = delete;
  UpdateThread& operator=(const UpdateThread&) = delete;
  ~UpdateThread();

  /// Returns as soon as the update has its windows, before anything is fetched. False, with
  /// nothing changed, while an update exists. Safe from any thread.
  bool StartUpdate(const UpdateRequest& request);

  /// Turns a silent update into a visible one. Safe from any thread.
  void RevealUpdate();

  /// The two halves of unloading, fit for DllMain. The first tells the update to stop and closes
  /// its windows. After the second none of its threads runs, though by the deadline that may
  /// have taken termination.
  void CancelUpdateWindow();
  void StopUpdateThread(const win::Deadline& deadline);

 private:
  bool StartThread(const UpdateRequest& request);
  void UpdateThreadProc(UpdateWindow& window);
  /// Null while there is no update. For whoever holds `lock_`, or is unloading.
  UpdateWindow* GetUpdateWindow() const { return window_.get(); }

  UpdateDecision& decision_;
  win::Lock lock_;
  std::unique_ptr<UpdateWindow> window_;
  /// Once set, `window_` belongs to the unloading thread.
  bool unloading_ = false;
  win::Event opened_;
  /// The thread of the update in `window_`, or of the last one.
  std::unique_ptr<win::Thread> thread_ = std::make_unique<win::Thread>();
  /// Threads of finished updates that are still tearing their windows down. An update that has
  /// finished counts no more, so a new one does not wait for them.
  std::vector<std::unique_ptr<win::Thread>> ending_threads_;
};

}  // namespace ostrel::update
