#pragma once

#include "win/windows.h"

namespace ostrel::util {

/// Dispatches one waiting message of the window (null: of the thread), when there is one.
void PumpOneMessage(HWND filter, bool translate);

/// Brings the window to the front even while another thread's window has the input. It yields to
/// another foreground window of its own thread.
void ForceForegroundWindow(HWND window);

}  // namespace ostrel::util
