#pragma once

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

}  // namespace ostrel::rig
