#include "util/failure_handlers.h"

#include "win/windows.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <new>

namespace ostrel::util {

// The C runtime exports these two under their Microsoft C++ names only.
using RuntimeNewHandler = int (*)(size_t);
RuntimeNewHandler SetRuntimeNewHandler(RuntimeNewHandler handler) asm(
    "\"?_set_new_handler@@YAP6AH_K@ZP6AH0@Z@Z\"");
int SetRuntimeNewMode(int mode) asm("\"?_set_new_mode@@YAHH@Z\"");

namespace {

constexpr UINT kFailureExitCode = 1;
constexpr int kMallocCallsNewHandler = 1;

// Virtual tables refer to this weakly: unless something else links it in, a pure virtual call
// jumps to address 0.
[[gnu::used]] constexpr auto kPureCallStub = &abi::__cxa_pure_virtual;

[[noreturn]] void Fail() {
  if (IsDebuggerPresent()) DebugBreak();
  ExitProcess(kFailureExitCode);
}

}  // namespace

void InstallFailureHandlers() {
  _set_invalid_parameter_handler(
      [](const wchar_t*, const wchar_t*, const wchar_t*, unsigned, uintptr_t) { Fail(); });
  _set_purecall_handler(Fail);
  // GCC's own code reports a pure virtual call by terminating.
  std::set_terminate(Fail);
  std::set_new_handler(Fail);
  SetRuntimeNewHandler([](size_t) -> int { Fail(); });
  SetRuntimeNewMode(kMallocCallsNewHandler);
}

}  // namespace ostrel::util
