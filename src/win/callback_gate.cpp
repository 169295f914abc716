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

/// Whether a gate has taken the entry inside the module.
std::atomic<bool> module_entry_taken;

/// Counts the thread out however it leaves, as the copied code's unwind handler does.
class Counted {
 public:
  explicit Counted(int64_t& count) : count_(count) { count_.fetch_add(1); }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  ~Counted() { count_.fetch_sub(1); }

 private:
  std::atomic_ref<int64_t> count_;
};

}  // namespace

CallbackGate::Data CallbackGate::module_data_{};

CallbackGate::CallbackGate(Target target) {
  static_assert(offsetof(Data, entry) == 0 && offsetof(Data, count) == 8,
                "the gate's code reads them there");
  const size_t code_size = ostrel_gate_code_end - ostrel_gate_code;
  auto* const block = static_cast<unsigned char*>(
      VirtualAlloc(nullptr, 2 * kPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (block) {
    std::memcpy(block, ostrel_gate_code, code_size);
    auto* const data = reinterpret_cast<Data*>(block + kPageSize);
    data->entry = target;
    DWORD writable = 0;
    auto* const table = reinterpret_cast<PRUNTIME_FUNCTION>(
        block + (ostrel_gate_function_table - ostrel_gate_code));
    // Nothing has the address yet, so the memory can still go back.
    if (VirtualProtect(block, kPageSize, PAGE_EXECUTE_READ, &writable) &&
        FlushInstructionCache(GetCurrentProcess(), block, code_size) &&
        RtlAddFunctionTable(table, 1, reinterpret_cast<DWORD64>(block))) {
      data_ = data;
      return;
    }
    VirtualFree(block, 0, MEM_RELEASE);
  }
  if (module_entry_taken.exchange(true)) return;
  std::atomic_ref(module_data_.entry).store(target);
  data_ = &module_data_;
}

CallbackGate::Target CallbackGate::Address() const {
  if (data_ == &module_data_) return EnterModule;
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

void CALLBACK CallbackGate::EnterModule(void* handle, ULONG_PTR context, DWORD status,
                                        void* information, DWORD length) {
  // As in the copied code, the count is raised before the target is read, and both are ordered
  // with the exchange that shuts the gate and the read of the count that follows it.
  const Counted counted(module_data_.count);
  if (const Target target = std::atomic_ref(module_data_.entry).load()) {
    target(handle, context, status, information, length);
  }
}

}  // namespace ostrel::win
