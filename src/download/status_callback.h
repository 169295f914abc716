#pragma once

#include <memory>
#include <string_view>

#include "win/deadline.h"
#include "win/internet.h"

namespace ostrel::download {

// The way from WinINet's threads into this library, made so that the library can be unloaded
// while they go on. A context is a number that is never given out twice, not an address, so a
// status that comes late finds nobody instead of somebody else.

class StatusListener {
 public:
  virtual ~StatusListener() = default;

  /// On any thread, and on several at once.
  virtual void OnStatus(DWORD status, std::string_view information) = 0;
};

/// The context under which the listener hears statuses, and is kept alive, until it is removed.
/// Calls that have begun by then still run to their end.
DWORD_PTR AddStatusListener(std::shared_ptr<StatusListener> listener);
void RemoveStatusListener(DWORD_PTR context);

/// Has the statuses of a session, and of the handles made from it, passed to the listeners.
bool WatchStatus(HINTERNET session);

/// Takes our callback off a handle, which may be null. Once the handle is closed that can no
/// longer be done, and WinINet may call back for as long as an operation on it lasts.
void IgnoreStatus(HINTERNET handle);

void CloseWatchedHandle(HINTERNET handle);
using WatchedHandle = win::Unique<HINTERNET, CloseWatchedHandle>;

/// Waits for a moment at which no thread is inside the callback. Gives the callbacks a brief turn
/// even when the deadline has passed. False when one is still inside then.
bool WaitForStatusCallbacks(const win::Deadline& deadline);

/// For the last moment before the library goes: from now on a status that comes, through any
/// handle and however late, reaches none of its code; then as `WaitForStatusCallbacks`, for the
/// threads that came before. What WinINet holds as our callback is an address outside the
/// library, which costs two pages of memory per load of the library, never returned. Where the
/// host lets no code be made, it is an entry inside the library, counted and shut the same way;
/// a status that comes after the library has gone would then enter where it was.
bool ShutStatusCallbacks(const win::Deadline& deadline);

/// The last resort for a thread that is stuck inside `StatusListener::OnStatus`, and that stays
/// there until it is ended. It is counted out once it has ended; one that is not known to have
/// ended stays counted in.
void TerminateStatusCallback(DWORD thread_id);

/// Keeps WinINet loaded for good: its threads outlive this library, which may be all that holds
/// it. Takes the loader lock the first time.
void PinWinInet();

}  // namespace ostrel::download
