#pragma once

#include "win/windows.h"

#include <string>
#include <string_view>

#include "util/signature.h"
#include "win/event.h"

namespace ostrel::util {

constexpr size_t kLongestCommand = 780;
constexpr win::Milliseconds kDoNotWait{0};

/// Starts a command line, cut to `kLongestCommand`, from a worker thread. Safe from any thread.
///
/// With `kDoNotWait` it returns as soon as the worker is under way, and is true even when the
/// program turns out not to exist. With a limit it is true only when the program started and
/// ended within it, whatever its exit code. Setting the event `cancel` ends either wait.
/// A program that is no longer waited for runs on. A `program` that is held is the one that runs,
/// whatever the command line's first word says, and is held until the system has opened it.
bool RunProcessInThread(std::wstring_view command, WORD show, win::Milliseconds limit = kDoNotWait,
                        HANDLE cancel = nullptr, HeldFile program = {});

/// ShellExecuteW from a worker thread, each text cut to 259 characters; any may be null. False
/// only when there is no thread to be had.
bool ShellExecuteInThread(const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                          const wchar_t* directory, int show);

/// For unloading, once the threads that start programs have been stopped: afterwards no worker
/// runs this library's code. Those still busy when the limit has passed are terminated, and the
/// result is then false. Safe in DllMain; waits for nothing when the process is exiting.
bool StopProcessThreads(win::Milliseconds limit);

/// Starts a command line on the calling thread, with `program` as its program file when that is
/// not null. No handle when that fails.
win::UniqueHandle StartProcess(std::wstring command, STARTUPINFOW startup, bool inherit_handles,
                               const wchar_t* program = nullptr);

/// Opens a file through the shell; a name that is not absolute lies beside the host program.
void OpenBesideHost(const std::wstring& name, const wchar_t* parameters, bool absolute);

/// Terminates the thread and closes the handle.
void KillThread(HANDLE thread, DWORD exit_code);

/// The first top-level window of that class and name, either of which may be null for any, that
/// belongs to the process. An id of 0 means this process.
HWND FindProcessWindow(const wchar_t* class_name, const wchar_t* window_name, DWORD process_id);

}  // namespace ostrel::util
