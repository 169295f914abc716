#include "update/update_thread.h"

#include <imm.h>

#include <tuple>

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
  if (win::IsProcessExiting()) std::ignore = window_.release();
}

bool UpdateThread::StartUpdate(const UpdateRequest& request) {
  if (!StartThread(request)) return false;
  // Making the first window loads system libraries. An unload that came meanwhile would hold the
  // loader lock, and could only terminate the thread; while we are in an export, none can come.
  opened_.Wait(kOpenLimit);
  return true;
}

bool UpdateThread::StartThread(const UpdateRequest& request) {
  const win::Locked locked(lock_);
  if (window_ || unloading_) return false;
  std::erase_if(ending_threads_, [](const auto& thread) { return !thread->IsRunning(); });
  // The thread of an update that has just finished may not quite have returned.
  if (thread_->IsRunning()) {
    ending_threads_.push_back(std::exchange(thread_, std::make_unique<win::Thread>()));
  }
  auto window = std::make_unique<UpdateWindow>(request, decision_);
  opened_.Reset();
  if (!thread_->Start([this, &started = *window] { UpdateThreadProc(started); })) return false;
  window_ = std::move(window);
  return true;
}

void UpdateThread::UpdateThreadProc(UpdateWindow& window) {
  // Nothing is typed here, and an input method would load its libraries when the window shows.
  ImmDisableIME(GetCurrentThreadId());
  win::AtBoundary([&] { window.Open(); });
  opened_.Set();
  win::AtBoundary([&] { window.Run(); });
  std::unique_ptr<UpdateWindow> finished;
  const win::Locked locked(lock_);
  if (!unloading_ && window_.get() == &window) finished = std::move(window_);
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
  if (const DWORD id = thread_->Id()) PostThreadMessageW(id, WM_QUIT, 0, 0);
  const win::Deadline threads_deadline(std::min(kThreadEndLimit, deadline.Left() - kWorkersShare));
  bool thread_ended = thread_->Stop(threads_deadline.Left());
  // What these destroy is theirs alone: a terminated one leaves nothing that anybody would free.
  for (const auto& ending : ending_threads_) ending->Stop(threads_deadline.Left());
  if (!window_) return;
  const bool workers_ended = window_->StopWorkers(deadline);
  // What a terminated thread was changing cannot be destroyed safely.
  if (!thread_ended || !workers_ended) std::ignore = window_.release();
  window_.reset();
}

}  // namespace ostrel::update
