#pragma once

namespace ostrel::rig {

// Wine answers 0 to GetGuiResources and GetProcessHandleCount, so these probe every value that
// a handle of this process can have.

int CountGdiObjects();
int CountKernelHandles();

int CountThreads();

/// The top-level and message-only windows of this process.
int CountWindows();

}  // namespace ostrel::rig
