#pragma once

#include <cstddef>

#include "download/url_record.h"
#include "win/internet.h"

namespace ostrel::download {

// A connection that has been let go is closed on a thread of its own, which may wait for the
// server for as long as the server likes: to read the rest of a response, or the reply that ends
// a transfer. What one server holds up so, and what all of them hold together, is bounded, and
// counted for the whole process: the threads outlive the load of the library that made them, and
// so do their counts. A thread is counted out once it has ended, whatever has loaded or unloaded
// meanwhile; none of our code runs on it for that.

/// A server may hold up this many threads before a further connection to it is passed over.
constexpr size_t kMostHeldPerServer = 4;
/// Once this many threads wait on servers in all, only a server that has none is asked...
constexpr size_t kMostClosingThreads = 32;
/// ...until this many more wait, so that those that hold threads up never shut it out alone.
constexpr size_t kClosingThreadsForIdleServers = 8;
/// The threads that are counted at once in the process: those above, and those of the connections
/// that were open when the last of them came. A connection that is let go beyond it is left open
/// for good instead of given a thread.
constexpr size_t kMostClosingThreadsEver = 64;
static_assert(kMostClosingThreadsEver >= kMostClosingThreads + kClosingThreadsForIdleServers);

/// Whether the server holds up the thread that waits for it once its connection is let go.
enum class LetGo {
  /// It kept the connection without sending: whatever waits on it now, it holds.
  kHeld,
  /// It was sending a response that runs on, and closing reads the rest as fast as it comes; or
  /// the thread waits for another that is at work on the connection, and is counted itself.
  kNotHeld,
};

/// The threads that wait on one server, and on all of them.
struct ServerLoad {
  /// Those that the server holds up.
  size_t held = 0;
  /// Held up, or reading the rest of a response.
  size_t here = 0;
  size_t everywhere = 0;
};

/// Takes our callback off a handle, which may be null, and closes it on a thread that runs none
/// of our code, counted against the server until it ends: the handles made from it go with it.
/// Returns at once.
void CloseOnSystemThread(HINTERNET handle, const UrlRecord& server, LetGo how);

/// Counts against the server a thread of WinINet's that was at work on a connection that has been
/// let go: WinINet may go on waiting there for the server. It is counted out when it ends, or when
/// it reports for a connection of ours again.
void CountWaitingThread(DWORD thread_id, const UrlRecord& server, LetGo how);

/// On a thread of WinINet's that reports for a connection of ours: it waits on no server now.
void OnThreadAtWork();

/// Whether a further connection to the server may be made now, by the bounds above. A thread that
/// reads the rest of a response that the server is still sending is not held up by that server,
/// so a download of its own never meets the server's bound. `ours` are the threads of this load
/// that wait on servers, which the caller counts. Any thread.
bool MayAskServer(const UrlRecord& server, ServerLoad ours);

}  // namespace ostrel::download
