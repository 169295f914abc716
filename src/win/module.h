#pragma once

#include "win/windows.h"

namespace ostrel::win {

/// The module that this code is linked into: the DLL, or a test program.
HMODULE ThisModule();

/// The module from which layouts and images are loaded; `ThisModule` until another is set.
HMODULE GetResourceModule();
void SetResourceModule(HMODULE module);

/// The module's export of that name as a function of the given type; null when it has none.
template <typename Function>
Function* FindExport(HMODULE module, const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

/// True once the process has begun to exit. Its other threads are gone by then, possibly with
/// locks held, so whatever runs afterwards must not wait for any of them.
bool IsProcessExiting();
void MarkProcessExiting();

}  // namespace ostrel::win
