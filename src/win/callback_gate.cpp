#include "win/callback_gate.h"

#include <atomic>
#include <cstddef>
#include <cstring>

// The gate's code and its function table, as callback_gate.S lays them out.
extern "C" const unsigned char ostrel_gate_code[];
extern "C" const unsigned char ostrel_gate_function_table[];
extern "C" const unsigned char ostrel_gate_code_end[];

namespace ostrel::win {

/// What the code finds one page after its first byte.
struct CallbackGate::Data {
  Target entry;
  int64_t count;
};

namespace {

/// Where the code looks for its data. A page of x64 Windows is always this size.
constexpr size_t kPageSize = 4096;

}  // namespace

CallbackGate::CallbackGate(Target target) {
  static_assert(offsetof(Data, entry) == 0 && offsetof(Data, count) == 8,
                "the gate's code reads them there");
  const size_t code_size = ostrel_gate_code_end - ostrel_gate_code;
  auto* const block = static_cast<unsigned char*>(
      VirtualAlloc(nullptr, 2 * kPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (!block) return;
  std::memcpy(block, ostrel_gate_code, code_size);
  auto* const data = reinterpret_cast<Data*>(block + kPageSize);
  data->entry = target;
  DWORD writable = 0;
  auto* const table =
      reinterpret_cast<PRUNTIME_FUNCTION>(block + (ostrel_gate_function_table - ostrel_gate_code));
  // Nothing has the address yet, so the memory can still go back.
  if (!VirtualProtect(block, kPageSize, PAGE_EXECUTE_READ, &writable) ||
      !FlushInstructionCache(GetCurrentProcess(), block, code_size) ||
      !RtlAddFunctionTable(table, 1, reinterpret_cast<DWORD64>(block))) {
    VirtualFree(block, 0, MEM_RELEASE);
    return;
  }
  data_ = data;
}

CallbackGate::Target CallbackGate::Address() const {
  return data_ ? reinterpret_cast<Target>(reinterpret_cast<unsigned char*>(data_) - kPageSize)
               : nullptr;
}

int64_t CallbackGate::ThreadsInside() const {
  return data_ ? std::atomic_ref(data_->count).load() : 0;
}

void CallbackGate::Shut() {
  // An exchange, not a store: the count must not be read before the cleared entry is seen by all.
  if (data_) std::atomic_ref(data_->entry).exchange(nullptr);
}

void CallbackGate::CountOut() {
  if (data_) std::atomic_ref(data_->count).fetch_sub(1);
}

}  // namespace ostrel::win
