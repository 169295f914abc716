#pragma once

#include "win/windows.h"

namespace ostrel::win {

/// Registers a window class of this module and remembers it for `UnregisterWindowClasses`. Size
/// and instance are filled in here. True as well when the class exists already.
bool RegisterModuleClass(WNDCLASSEXW description);

/// Describes an existing class, a system class or else one of this module's, to build on.
bool FindWindowClass(const wchar_t* name, WNDCLASSEXW& description);

/// The system keeps a DLL's classes after it unloads, their procedures dangling. Call this once
/// every window is gone.
void UnregisterWindowClasses();

}  // namespace ostrel::win
