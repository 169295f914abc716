#include "win/thread.h"

#include "win/boundary.h"
#include "win/module.h"

namespace ostrel::win {
namespace {

using UniqueWork = Unique<PTP_WORK, CloseThreadpoolWork>;

constexpr Milliseconds kTerminationLimit{100};

}  // namespace

Thread::Thread() { done_.Set(); }

Thread::~Thread() { Stop(kForever); }

bool Thread::Start(std::function<void()> body) {
  if (!begun_.Get() || IsRunning()) return false;

  // The work object keeps the pool alive, and the pool's thread exits when both are closed.
  const Unique<PTP_POOL, CloseThreadpool> pool(CreateThreadpool(nullptr));
  if (!pool) return false;
  SetThreadpoolThreadMaximum(pool.Get(), 1);
  // A minimum makes the thread now, so that failing to get one is reported here.
  if (!SetThreadpoolThreadMinimum(pool.Get(), 1)) return false;
  TP_CALLBACK_ENVIRON environment;
  InitializeThreadpoolEnvironment(&environment);
  SetThreadpoolCallbackPool(&environment, pool.Get());
  const PTP_WORK work = CreateThreadpoolWork(Enter, this, &environment);
  if (!work) return false;

  body_ = std::move(body);
  begun_.Reset();
  done_.Reset();
  queued_ = work;
  SubmitThreadpoolWork(work);
  return true;
}

bool Thread::Stop(Milliseconds limit) {
  if (IsProcessExiting()) return true;
  bool ended = true;
  if (const UniqueWork withdrawn{queued_.exchange(nullptr)}) {
    WaitForThreadpoolWorkCallbacks(withdrawn.Get(), TRUE);
  } else if (!Wait(limit)) {
    Terminate();
    ended = false;
  }
  body_ = nullptr;
  done_.Set();
  return ended;
}

void CALLBACK Thread::Enter(PTP_CALLBACK_INSTANCE instance, void* context, PTP_WORK /*work*/) {
  auto& self = *static_cast<Thread*>(context);
  // First of all, so that a `Stop` that comes too late to withdraw always finds the thread.
  self.id_ = GetCurrentThreadId();
  if (UniqueWork(self.queued_.exchange(nullptr))) {
    SetEventWhenCallbackReturns(instance, self.done_.Get());
    self.begun_.Set();
    AtBoundary(self.body_);
  }
  self.id_ = 0;
}

void Thread::Terminate() {
  // Without a thread to open, the function is just returning; one that is still ending has left
  // our code already.
  if (!TerminateThreadById(id_.exchange(0))) done_.Wait(kTerminationLimit);
}

ThreadState StateOfThread(DWORD id, const FILETIME* created) {
  const UniqueHandle thread(OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, id));
  if (!thread) {
    return GetLastError() == ERROR_INVALID_PARAMETER ? ThreadState::kEnded : ThreadState::kUnknown;
  }
  if (GetProcessIdOfThread(thread.Get()) != GetCurrentProcessId()) return ThreadState::kEnded;
  if (created) {
    const FILETIME made = CreationTimeOf(thread.Get());
    if (CompareFileTime(&made, created) != 0) return ThreadState::kEnded;
  }
  switch (WaitForSingleObject(thread.Get(), 0)) {
    case WAIT_OBJECT_0:
      return ThreadState::kEnded;
    case WAIT_TIMEOUT:
      return ThreadState::kRunning;
    default:
      return ThreadState::kUnknown;
  }
}

FILETIME CreationTimeOf(HANDLE thread) {
  FILETIME created{};
  FILETIME unused[3];
  if (!GetThreadTimes(thread, &created, &unused[0], &unused[1], &unused[2])) return {};
  return created;
}

bool TerminateThreadById(DWORD id) {
  const UniqueHandle thread(OpenThread(THREAD_TERMINATE | SYNCHRONIZE, FALSE, id));
  if (!thread) return false;
  TerminateThread(thread.Get(), kTerminatedExitCode);
  return WaitForSingleObject(thread.Get(), ToTimeout(kTerminationLimit)) == WAIT_OBJECT_0;
}

}  // namespace ostrel::win
