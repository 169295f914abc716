#include "download/status_callback.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "win/boundary.h"
#include "win/callback_gate.h"
#include "win/lazy.h"
#include "win/lock.h"
#include "win/poll.h"
#include "win/thread.h"

namespace ostrel::download {
namespace {

/// A callback takes no time to speak of, but it needs a turn even when the limit is used up.
constexpr win::Milliseconds kCallbackGrace{50};

win::Lock listeners_lock;
std::map<DWORD_PTR, std::shared_ptr<StatusListener>> listeners;
DWORD_PTR last_context = 0;

std::atomic<bool> wininet_pinned;

std::shared_ptr<StatusListener> FindListener(DWORD_PTR context) {
  const win::Locked locked(listeners_lock);
  const auto found = listeners.find(context);
  return found == listeners.end() ? nullptr : found->second;
}

void CALLBACK OnInternetStatus(HINTERNET handle, DWORD_PTR context, DWORD status, void* information,
                               DWORD length) {
  // Some statuses arrive in the middle of a call whose last error is still to be read.
  const DWORD last_error = GetLastError();
  win::AtBoundary([&] {
    if (const auto listener = FindListener(context)) {
      listener->OnStatus(status, {static_cast<const char*>(information), information ? length : 0});
    } else if (context != 0) {
      // A handle that WinINet made for a listener that has gone, which therefore never learnt of
      // it, would otherwise go on calling into us for as long as it lives. A new handle is
      // announced through its parent, in the first word of the result, which is all that some
      // implementations send.
      const bool created =
          status == INTERNET_STATUS_HANDLE_CREATED && information && length >= sizeof(HINTERNET);
      IgnoreStatus(created ? *static_cast<const HINTERNET*>(information) : handle);
    }
  });
  SetLastError(last_error);
}

/// What WinINet holds as our callback: made with the first session that is watched, and shut
/// when the library goes.
win::Lazy<win::CallbackGate> gate;
std::atomic<bool> gate_made;

win::CallbackGate& Gate() {
  return gate.Get([] {
    gate_made = true;
    return win::CallbackGate(OnInternetStatus);
  });
}

bool WaitForEmptyGate(const win::Deadline& limit) {
  if (!gate_made) return true;
  const win::Deadline deadline(std::max(limit.Left(), kCallbackGrace));
  return win::PollUntil(deadline, [] { return Gate().ThreadsInside() == 0; });
}

}  // namespace

DWORD_PTR AddStatusListener(std::shared_ptr<StatusListener> listener) {
  const win::Locked locked(listeners_lock);
  listeners[++last_context] = std::move(listener);
  return last_context;
}

void RemoveStatusListener(DWORD_PTR context) {
  const win::Locked locked(listeners_lock);
  listeners.erase(context);
}

bool WatchStatus(HINTERNET session) {
  const win::CallbackGate::Target callback = Gate().Address();
  return callback &&
         InternetSetStatusCallbackW(session, callback) != INTERNET_INVALID_STATUS_CALLBACK;
}

void IgnoreStatus(HINTERNET handle) {
  // The replacement must outlive this library, and WinINet may just have checked that it is not
  // null. On x64 a system function that takes no arguments can be called with any.
  const auto do_nothing = reinterpret_cast<void (*)()>(GetCurrentProcessId);
  if (!handle) return;
  InternetSetStatusCallbackW(handle, reinterpret_cast<INTERNET_STATUS_CALLBACK>(do_nothing));
}

void CloseWatchedHandle(HINTERNET handle) {
  IgnoreStatus(handle);
  InternetCloseHandle(handle);
}

bool WaitForStatusCallbacks(const win::Deadline& deadline) { return WaitForEmptyGate(deadline); }

bool ShutStatusCallbacks(const win::Deadline& deadline) {
  if (gate_made) Gate().Shut();
  return WaitForEmptyGate(deadline);
}

void TerminateStatusCallback(DWORD thread_id) {
  // Counting out a thread that might still be running would let the unload go on under it.
  if (win::TerminateThreadById(thread_id)) Gate().CountOut();
}

void PinWinInet() {
  HMODULE module = nullptr;
  if (wininet_pinned) return;
  wininet_pinned = GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, L"wininet.dll", &module);
}

}  // namespace ostrel::download
