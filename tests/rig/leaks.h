#pragma once

#include "win/windows.h"

#include <vector>

#include "win/unique.h"

namespace ostrel::rig {

// Wine answers 0 to GetGuiResources and GetProcessHandleCount, so these probe every value that
// a handle of this process can have.

int CountGdiObjects();
int CountKernelHandles();

int CountThreads();

/// Holds on to every thread that this process runs now, to tell later how they ended.
class ThreadWatch {
 public:
  ThreadWatch();
  /// Those that have ended with the exit code of a termination.
  int CountTerminated() const;

 private:
  std::vector<win::UniqueHandle> threads_;
};

/// The top-level and message-only windows of this process.
int CountWindows();

/// Makes the system's memory stream, and holds a reference of its own to the last one made. A test
/// program that puts it in place of the system's function, as its import,
///   auto* memory_stream_import asm("__imp_SHCreateMemStream") = rig::CreateWatchedStream;
/// can tell whether the code that asked for a stream has let go of it.
IStream* WINAPI CreateWatchedStream(const BYTE* bytes, UINT size);

/// Lets go of the last stream made, and tells how many references to it others still hold; 0 when
/// it is gone now. ULONG_MAX when no stream was made since the last call.
ULONG ReleaseWatchedStream();

}  // namespace ostrel::rig
