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
  // Looked up at every call: the runtime calls this before it has set up static variables.
  const auto real = reinterpret_cast<decltype(VirtualProtect)*>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "VirtualProtect")));
  return real(address, size, protection, previous);
}

}  // namespace ostrel::rig
