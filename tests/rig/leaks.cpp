#include "rig/leaks.h"

#include "win/windows.h"

#include <shlwapi.h>
#include <tlhelp32.h>

#include <atomic>

#include "win/thread.h"
#include "win/unique.h"

namespace ostrel::rig {

int CountGdiObjects() {
  int count = 0;
  for (UINT_PTR value = 1; value <= 0xFFFF; ++value) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(value))) ++count;
  }
  return count;
}

int CountKernelHandles() {
  // Handles are given out from the lowest free value, so a leak shows long before this one.
  constexpr UINT_PTR kHighestValue = 0x2000;
  int count = 0;
  for (UINT_PTR value = 4; value <= kHighestValue; value += 4) {
    DWORD flags;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  }
  return count;
}

int CountThreads() {
  const auto snapshot = win::AdoptHandle(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 entry{.dwSize = sizeof(entry)};
  int count = 0;
  for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
       more = Thread32Next(snapshot.Get(), &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  return count;
}

ThreadWatch::ThreadWatch() {
  const auto snapshot = win::AdoptHandle(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 entry{.dwSize = sizeof(entry)};
  for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
       more = Thread32Next(snapshot.Get(), &entry)) {
    if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
    win::UniqueHandle thread(
        OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID));
    if (thread) threads_.push_back(std::move(thread));
  }
}

int ThreadWatch::CountTerminated() const {
  int count = 0;
  for (const win::UniqueHandle& thread : threads_) {
    DWORD code = STILL_ACTIVE;
    if (GetExitCodeThread(thread.Get(), &code) && code == win::kTerminatedExitCode) ++count;
  }
  return count;
}

int CountWindows() {
  int count = 0;
  for (const HWND parent : {HWND{}, HWND_MESSAGE}) {
    for (HWND window = nullptr; (window = FindWindowExW(parent, window, nullptr, nullptr));) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      if (process == GetCurrentProcessId()) ++count;
    }
  }
  return count;
}

namespace {

std::atomic<IStream*> watched_stream;

}  // namespace

IStream* WINAPI CreateWatchedStream(const BYTE* bytes, UINT size) {
  // Asked of the system by name: the import of this program may be this very function.
  static const auto create = reinterpret_cast<decltype(&SHCreateMemStream)>(
      reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"shlwapi.dll"), "SHCreateMemStream")));
  IStream* stream = create(bytes, size);
  if (stream) stream->AddRef();
  if (IStream* last = watched_stream.exchange(stream)) last->Release();
  return stream;
}

ULONG ReleaseWatchedStream() {
  IStream* stream = watched_stream.exchange(nullptr);
  return stream ? stream->Release() : ULONG_MAX;
}

}  // namespace ostrel::rig
