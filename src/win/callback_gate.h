#pragma once

#include "win/windows.h"

#include <cstdint>

namespace ostrel::win {

/// An address for the system to call back at, in memory that outlives this module. A call there
/// goes on to the target while the gate is open, and returns doing nothing once it is shut, so
/// that a thread that read the address at whatever moment enters the gate, never the module once
/// it has gone. The call passes four arguments in registers and a fifth on the stack, as a
/// WinINet status callback takes them.
///
/// Each gate costs two pages of memory (its code with its unwind data, and its count and target)
/// in 64 KiB of address space, and a function table registered with the system; none is ever
/// returned. So make one per load of the module. Copies share the gate. Safe from any thread.
///
/// Where no code can be made, as in a host that forbids code made at run time, the gate is an
/// entry inside the module instead, which counts threads in and out, calls on and shuts in the
/// same way. Its guarantee is weaker: a thread that read the address just before the module went
/// can still enter the module after it has gone. The module has one such entry, so only the first
/// gate that needs it gets it.
class CallbackGate {
 public:
  using Target = void(CALLBACK*)(void*, ULONG_PTR, DWORD, void*, DWORD);

  /// Open at once. When neither memory for the code nor the entry inside the module can be had,
  /// `Address` is null.
  explicit CallbackGate(Target target);

  Target Address() const;

  /// Threads that have entered and not yet left: about to look at the target, inside it, or
  /// unwinding out of it.
  int64_t ThreadsInside() const;

  /// From now on, a thread that enters returns without calling the target. Those that saw it
  /// before are still counted in `ThreadsInside` until they return.
  void Shut();

  /// For a thread that was terminated while it was inside.
  void CountOut();

 private:
  struct Data;

  static void CALLBACK EnterModule(void* handle, ULONG_PTR context, DWORD status, void* information,
                                   DWORD length);
  static Data module_data_;

  Data* data_ = nullptr;
};

}  // namespace ostrel::win
