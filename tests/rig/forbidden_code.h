#pragma once

#include "win/windows.h"

#include <atomic>

namespace ostrel::rig {

/// Whether `ProtectUnlessCodeIsForbidden` refuses executable memory: once set, as in a host that
/// forbids code made at run time. Each module that takes the stand-in has its own.
inline std::atomic<bool> code_forbidden = false;

/// The system's `VirtualProtect` for a module that puts it in place of the system's, as its import:
///   auto* virtual_protect_import asm("__imp_VirtualProtect") = rig::ProtectUnlessCodeIsForbidden;
inline BOOL WINAPI ProtectUnlessCodeIsForbidden(void* address, SIZE_T size, DWORD protection,
                                                DWORD* previous) {
  constexpr DWORD kExecutable =
      PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  if (code_forbidden && (protection & kExecutable)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The same call by another name, which the module still imports from the system. Looking the
  // system's up by name would wait for the loader, which may be unloading this very module on a
  // thread that waits for this one.
  return VirtualProtectEx(GetCurrentProcess(), address, size, protection, previous);
}

}  // namespace ostrel::rig
