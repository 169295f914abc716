#include "util/process.h"

#include <shellapi.h>

#include <array>
#include <memory>
#include <vector>

#include "util/path.h"
#include "util/text.h"
#include "win/deadline.h"
#include "win/lock.h"
#include "win/module.h"
#include "win/poll.h"
#include "win/thread.h"

namespace ostrel::util {
namespace {

/// Used up only while somebody holds the loader lock, under which no thread can begin.
constexpr win::Milliseconds kBeginLimit{1000};
constexpr win::Milliseconds kCancelCheckInterval{10};

using Worker = std::shared_ptr<win::Thread>;

constinit win::Lock workers_lock;
constinit std::vector<Worker> workers;

/// Shared by the worker and the caller, either of which may be the last to need it.
struct ProcessRequest {
  std::wstring command;
  WORD show = SW_SHOW;
  HeldFile program;
  /// Set once `process` is final.
  win::Event attempted;
  win::UniqueHandle process;
};

/// Null when there is no thread to be had.
Worker StartWorker(std::function<void()> body) {
  Worker worker = std::make_shared<win::Thread>();
  const win::Locked locked(workers_lock);
  std::erase_if(workers, [](const Worker& old) { return !old->IsRunning(); });
  workers.push_back(worker);
  return worker->Start(std::move(body)) ? worker : nullptr;
}

bool IsCancelled(HANDLE cancel) {
  return cancel && WaitForSingleObject(cancel, 0) == WAIT_OBJECT_0;
}

/// Unloading withdraws work that has not begun, so nobody may leave theirs behind before then.
bool LeaveRunning(const Worker& worker, HANDLE cancel = nullptr) {
  if (!worker) return false;
  win::PollUntil(win::Deadline(kBeginLimit), [&] {
    return worker->WaitUntilBegun(kCancelCheckInterval) || IsCancelled(cancel);
  });
  return true;
}

void ProcessThreadProc(ProcessRequest& request) {
  const STARTUPINFOW startup{.dwFlags = STARTF_USESHOWWINDOW | STARTF_FORCEOFFFEEDBACK,
                             .wShowWindow = request.show};
  request.program.HoldOnThisThread();
  // By the held file's path: the first word of a command line that was cut could name another.
  const wchar_t* program = request.program ? request.program.Path().c_str() : nullptr;
  request.process = StartProcess(request.command, startup, /*inherit_handles=*/true, program);
  request.program = {};
  request.attempted.Set();
}

bool WaitFor(HANDLE object, const win::Deadline& deadline, HANDLE cancel) {
  const HANDLE handles[] = {object, cancel};
  return WaitForMultipleObjects(cancel ? 2 : 1, handles, FALSE, win::ToTimeout(deadline.Left())) ==
         WAIT_OBJECT_0;
}

}  // namespace

bool RunProcessInThread(std::wstring_view command, WORD show, win::Milliseconds limit,
                        HANDLE cancel, HeldFile program) {
  if (IsCancelled(cancel)) return false;
  const win::Deadline deadline(limit);
  const auto request = std::make_shared<ProcessRequest>();
  request->command = command.substr(0, kLongestCommand);
  request->show = show;
  request->program = std::move(program);
  // The worker lets go of the request when it is done, not when it is cleared away.
  const Worker worker = StartWorker(
      [share = request]() mutable { ProcessThreadProc(*std::exchange(share, nullptr)); });
  if (limit == kDoNotWait) return LeaveRunning(worker, cancel);
  return worker && WaitFor(request->attempted.Get(), deadline, cancel) && request->process &&
         WaitFor(request->process.Get(), deadline, cancel);
}

bool ShellExecuteInThread(const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                          const wchar_t* directory, int show) {
  const auto keep = [](const wchar_t* text) { return CutText(TextOrEmpty(text), MAX_PATH); };
  const std::array texts = {keep(verb), keep(file), keep(parameters), keep(directory)};
  return LeaveRunning(StartWorker([texts, show] {
    const auto or_null = [](const std::wstring& text) {
      return text.empty() ? nullptr : text.c_str();
    };
    ShellExecuteW(nullptr, or_null(texts[0]), texts[1].c_str(), or_null(texts[2]),
                  or_null(texts[3]), show);
  }));
}

bool StopProcessThreads(win::Milliseconds limit) {
  if (win::IsProcessExiting()) return true;
  const win::Deadline deadline(limit);
  const win::Locked locked(workers_lock);
  bool ended = true;
  for (const Worker& worker : std::exchange(workers, {})) {
    ended &= worker->Stop(deadline.Left());
  }
  return ended;
}

win::UniqueHandle StartProcess(std::wstring command, STARTUPINFOW startup, bool inherit_handles,
                               const wchar_t* program) {
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program, command.data(), nullptr, nullptr, inherit_handles, 0, nullptr,
                      nullptr, &startup, &started)) {
    return {};
  }
  const win::UniqueHandle first_thread(started.hThread);
  return win::UniqueHandle(started.hProcess);
}

void OpenBesideHost(const std::wstring& name, const wchar_t* parameters, bool absolute) {
  const std::wstring path = absolute ? name : GetHostProgramFolder() + name;
  ShellExecuteW(nullptr, nullptr, path.c_str(), parameters, nullptr, SW_SHOWNORMAL);
}

void KillThread(HANDLE thread, DWORD exit_code) {
  const win::UniqueHandle owned(thread);
  SuspendThread(thread);
  TerminateThread(thread, exit_code);
}

HWND FindProcessWindow(const wchar_t* class_name, const wchar_t* window_name, DWORD process_id) {
  if (process_id == 0) process_id = GetCurrentProcessId();
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, class_name, window_name))) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == process_id) break;
  }
  return window;
}

}  // namespace ostrel::util
