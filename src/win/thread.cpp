#include "win/thread.h"

#include <tuple>

#include "win/boundary.h"
#include "win/module.h"

namespace ostrel::win {
namespace {

constexpr DWORD kTerminatedExitCode = 0xFFFFFFFF;
constexpr Milliseconds kTerminationLimit{100};

}  // namespace

Thread::Thread() { done_.Set(); }

Thread::~Thread() { Stop(kForever); }

bool Thread::Start(std::function<void()> body) {
  if (!begun_.Get() || IsRunning()) return false;
  Stop(kForever);

  pool_.Reset(CreateThreadpool(nullptr));
  if (!pool_) return false;
  SetThreadpoolThreadMaximum(pool_.Get(), 1);
  // A minimum makes the thread now, so that failing to get one is reported here.
  if (!SetThreadpoolThreadMinimum(pool_.Get(), 1)) return false;
  TP_CALLBACK_ENVIRON environment;
  InitializeThreadpoolEnvironment(&environment);
  SetThreadpoolCallbackPool(&environment, pool_.Get());
  work_.Reset(CreateThreadpoolWork(Enter, this, &environment));
  if (!work_) return false;

  body_ = std::move(body);
  begun_.Reset();
  done_.Reset();
  phase_ = Phase::kQueued;
  SubmitThreadpoolWork(work_.Get());
  return true;
}

bool Thread::Stop(Milliseconds limit) {
  if (IsProcessExiting()) {
    // The pool's functions must not be called any more, and its thread is gone anyway.
    std::ignore = work_.Release();
    std::ignore = pool_.Release();
    return true;
  }
  bool ended = true;
  if (phase_.exchange(Phase::kIdle) == Phase::kQueued) {
    WaitForThreadpoolWorkCallbacks(work_.Get(), TRUE);
  } else if (!Wait(limit)) {
    Terminate();
    ended = false;
  }
  work_.Reset();
  pool_.Reset();
  body_ = nullptr;
  done_.Set();
  return ended;
}

void CALLBACK Thread::Enter(PTP_CALLBACK_INSTANCE instance, void* context, PTP_WORK /*work*/) {
  auto& self = *static_cast<Thread*>(context);
  Phase queued = Phase::kQueued;
  if (!self.phase_.compare_exchange_strong(queued, Phase::kBegun)) return;
  self.id_ = GetCurrentThreadId();
  SetEventWhenCallbackReturns(instance, self.done_.Get());
  self.begun_.Set();
  AtBoundary(self.body_);
  self.id_ = 0;
}

void Thread::Terminate() {
  const UniqueHandle thread(OpenThread(THREAD_TERMINATE | SYNCHRONIZE, FALSE, id_.exchange(0)));
  // Without a thread to open, the function is just returning.
  const HANDLE end = thread ? thread.Get() : done_.Get();
  if (thread) TerminateThread(thread.Get(), kTerminatedExitCode);
  WaitForSingleObject(end, ToTimeout(kTerminationLimit));
}

}  // namespace ostrel::win
