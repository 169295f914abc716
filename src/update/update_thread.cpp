#include "update/update_thread.h"

#include <imm.h>

#include <tuple>

#include "download/status_callback.h"
#include "win/boundary.h"
#include "win/module.h"

namespace ostrel::update {
namespace {

constexpr win::Milliseconds kOpenLimit{500};
constexpr win::Milliseconds kCloseLimit{500};
constexpr win::Milliseconds kThreadEndLimit{1000};

/// Kept back from a deadline for the threads that are stopped after the update thread.
constexpr win::Milliseconds kWorkersShare{200};

}  // namespace

UpdateThread::~UpdateThread() {
  // An exiting process has killed the threads that the window's destructor would wait for.
  if (!win::IsProcessExiting()) return;
  std::ignore = current_.window.release();
  for (Update& ending : ending_) std::ignore = ending.window.release();
}

UpdateStart UpdateThread::StartUpdate(const UpdateRequest& request) {
  const UpdateStart start = StartThread(request);
  // Making the first window loads system libraries. An unload that came meanwhile would hold the
  // loader lock, and could only terminate the thread; while we are in an export, none can come.
  if (start == UpdateStart::kStarted) opened_.Wait(kOpenLimit);
  return start;
}

UpdateStart UpdateThread::StartThread(const UpdateRequest& request) {
  const win::Locked locked(lock_);
  if (unloading_) return UpdateStart::kRefused;
  if (current_.window && !current_.window->HasEnded()) {
    return current_.window->HasStopped() ? UpdateStart::kHeldByStoppedUpdate
                                         : UpdateStart::kRefused;
  }
  // An update that has ended may still be tearing its windows down, and its thread returning.
  if (current_.window || current_.thread->IsRunning()) {
    ending_.push_back(std::exchange(current_, {}));
  }
  // The window of one whose thread is gone is destroyed here once nothing of it is at work.
  std::erase_if(ending_, [](Update& update) {
    return !update.thread->IsRunning() && (!update.window || !update.window->HoldsWorkers());
  });
  auto window = std::make_unique<UpdateWindow>(request, decision_);
  opened_.Reset();
  if (!current_.thread->Start([this, &started = *window] { UpdateThreadProc(started); })) {
    return UpdateStart::kRefused;
  }
  current_.window = std::move(window);
  return UpdateStart::kStarted;
}

void UpdateThread::UpdateThreadProc(UpdateWindow& window) {
  // Nothing is typed here, and an input method would load its libraries when the window shows.
  ImmDisableIME(GetCurrentThreadId());
  win::AtBoundary([&] { window.Open(); });
  opened_.Set();
  win::AtBoundary([&] { window.Run(); });
  {
    const win::Locked locked(lock_);
    // The unload ends the workers itself, within its limit.
    if (unloading_) return;
  }
  win::AtBoundary([&] { window.EndWorkers(); });
  std::unique_ptr<UpdateWindow> finished;
  const win::Locked locked(lock_);
  // A window that still holds a worker is left where the next update, or the unload, finds it.
  if (unloading_ || window.HoldsWorkers()) return;
  if (current_.window.get() == &window) finished = std::move(current_.window);
  for (Update& ending : ending_) {
    if (ending.window.get() == &window) finished = std::move(ending.window);
  }
}

void UpdateThread::RevealUpdate() {
  const win::Locked locked(lock_);
  if (UpdateWindow* window = GetUpdateWindow()) window->Reveal();
}

void UpdateThread::CancelUpdateWindow() {
  {
    const win::Locked locked(lock_);
    unloading_ = true;
  }
  UpdateWindow* const window = GetUpdateWindow();
  if (!window) return;
  window->Cancel();
  if (const HWND handle = window->SharedHandle()) {
    SendMessageTimeoutW(handle, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                        win::ToTimeout(kCloseLimit), nullptr);
  }
}

void UpdateThread::StopUpdateThread(const win::Deadline& deadline) {
  if (const DWORD id = current_.thread->Id()) PostThreadMessageW(id, WM_QUIT, 0, 0);
  const win::Deadline threads_deadline(std::min(kThreadEndLimit, deadline.Left() - kWorkersShare));
  StopUpdate(current_, threads_deadline, deadline);
  for (Update& ending : ending_) StopUpdate(ending, threads_deadline, deadline);
  // An update that has gone altogether may still have a status of WinINet's on its way through,
  // and a handle that we never learnt of may bring one at any time.
  download::ShutStatusCallbacks(deadline);
}

bool UpdateThread::StopUpdate(Update& update, const win::Deadline& threads_deadline,
                              const win::Deadline& deadline) {
  const bool thread_ended = update.thread->Stop(threads_deadline.Left());
  if (!update.window) return thread_ended;
  const bool workers_ended = update.window->StopWorkers(deadline);
  // What a terminated thread was changing cannot be destroyed safely.
  if (!thread_ended || !workers_ended) std::ignore = update.window.release();
  update.window.reset();
  return thread_ended && workers_ended;
}

}  // namespace ostrel::update
