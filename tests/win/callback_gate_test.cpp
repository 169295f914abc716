#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <thread>

#include "rig/forbidden_code.h"
#include "rig/wait.h"
#include "win/callback_gate.h"
#include "win/event.h"

auto* virtual_protect_import asm("__imp_VirtualProtect") =
    ostrel::rig::ProtectUnlessCodeIsForbidden;

/// The stack pointer with which the last call reached the recording target.
extern "C" {
uintptr_t ostrel_test_entry_stack = 0;
}
extern "C" void CALLBACK ostrel_test_record(void* first, ULONG_PTR second, DWORD third,
                                            void* fourth, DWORD fifth);
extern "C" void CALLBACK ostrel_test_recording_target(void*, ULONG_PTR, DWORD, void*, DWORD);
/// Calls `callback` with the five arguments, as a caller that has the stack 8 bytes off its
/// alignment would. The return address of that call is `ostrel_test_after_call`.
extern "C" void ostrel_test_call_misaligned(ostrel::win::CallbackGate::Target callback,
                                            const ULONG_PTR (*arguments)[5]);
extern "C" const unsigned char ostrel_test_after_call[];

asm(R"(
        .text
        .globl ostrel_test_recording_target
ostrel_test_recording_target:
        movq %rsp, ostrel_test_entry_stack(%rip)
        jmp ostrel_test_record

        .globl ostrel_test_call_misaligned
        .globl ostrel_test_after_call
        .seh_proc ostrel_test_call_misaligned
ostrel_test_call_misaligned:
        push %rbp
        .seh_pushreg %rbp
        mov %rsp, %rbp
        .seh_setframe %rbp, 0
        .seh_endprologue
        sub $56, %rsp
        mov %rcx, %rax
        mov 32(%rdx), %r10
        mov %r10, 32(%rsp)
        mov (%rdx), %rcx
        mov 16(%rdx), %r8
        mov 24(%rdx), %r9
        mov 8(%rdx), %rdx
        call *%rax
ostrel_test_after_call:
        nop
        lea 0(%rbp), %rsp
        pop %rbp
        ret
        .seh_endproc
)");

namespace ostrel::win {
namespace {

using Arguments = std::array<ULONG_PTR, 5>;

/// What the target saw of its last call.
struct Call {
  Arguments arguments{};
  uintptr_t stack = 0;
  int64_t threads_inside = 0;
  std::array<void*, 16> frames{};
};

const CallbackGate* gate_under_test = nullptr;
Call last_call;
int calls = 0;

/// Each value fills its register or slot, so that a half that went missing shows.
constexpr Arguments kArguments = {0x1111'2222'3333'4444, 0x5555'6666'7777'8888, 0x9999'AAAA,
                                  0xBBBB'CCCC'DDDD'EEEE, 0xF0F0'0F0F};

void CallDirectly(CallbackGate::Target callback, const Arguments& arguments) {
  callback(reinterpret_cast<void*>(arguments[0]), arguments[1], static_cast<DWORD>(arguments[2]),
           reinterpret_cast<void*>(arguments[3]), static_cast<DWORD>(arguments[4]));
}

void CallMisaligned(CallbackGate::Target callback, const Arguments& arguments) {
  const ULONG_PTR words[5] = {arguments[0], arguments[1], arguments[2], arguments[3], arguments[4]};
  ostrel_test_call_misaligned(callback, &words);
}

class Gate : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gate_.Address());
    gate_under_test = &gate_;
    calls = 0;
  }

  CallbackGate gate_{ostrel_test_recording_target};
};

TEST_F(Gate, PassesAllFiveArgumentsOnAnAlignedStackWhileOpen) {
  for (const auto call : {CallDirectly, CallMisaligned}) {
    SCOPED_TRACE(call == CallDirectly ? "aligned caller" : "misaligned caller");
    const int earlier = calls;
    last_call = {};
    call(gate_.Address(), kArguments);
    EXPECT_EQ(calls, earlier + 1);
    EXPECT_EQ(last_call.arguments, kArguments);
    // The return address lies where a call from an aligned stack puts it.
    EXPECT_EQ(last_call.stack % 16, 8U);
    EXPECT_EQ(last_call.threads_inside, 1);
    EXPECT_EQ(gate_.ThreadsInside(), 0);
  }
}

TEST_F(Gate, AStackWalkFromTheTargetFindsTheCallerOfTheGate) {
  CallMisaligned(gate_.Address(), kArguments);
  const auto* const gate_code = reinterpret_cast<const unsigned char*>(gate_.Address());
  const auto through_gate = std::ranges::find_if(last_call.frames, [&](void* frame) {
    const auto* const address = static_cast<const unsigned char*>(frame);
    return address > gate_code && address < gate_code + 4096;
  });
  ASSERT_NE(through_gate, last_call.frames.end());
  ASSERT_NE(through_gate + 1, last_call.frames.end());
  EXPECT_EQ(through_gate[1], ostrel_test_after_call);
}

TEST_F(Gate, AnExceptionFromTheTargetReachesTheCallerAndCountsTheThreadOut) {
  const CallbackGate throwing(
      [](void*, ULONG_PTR, DWORD, void*, DWORD) { throw std::runtime_error("through the gate"); });
  for (int round = 0; round < 2; ++round) {
    EXPECT_THROW(CallDirectly(throwing.Address(), kArguments), std::runtime_error);
    EXPECT_EQ(throwing.ThreadsInside(), 0);
  }
}

TEST_F(Gate, OnceShutItReturnsWithoutCallingAndWaitsForNoOne) {
  gate_.Shut();
  CallDirectly(gate_.Address(), kArguments);
  CallMisaligned(gate_.Address(), kArguments);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(gate_.ThreadsInside(), 0);
}

/// Shuts a gate while a thread is inside its target, and checks that the thread is counted until
/// it returns and that nobody else gets through. Gives the gate's address.
CallbackGate::Target ShutWhileAThreadIsInside() {
  const Event entered;
  const Event release;
  static const Event* entered_event;
  static const Event* release_event;
  static int entries;
  entered_event = &entered;
  release_event = &release;
  entries = 0;
  CallbackGate holding([](void*, ULONG_PTR, DWORD, void*, DWORD) {
    ++entries;
    entered_event->Set();
    release_event->Wait(kForever);
  });
  if (!holding.Address()) return nullptr;
  std::thread caller([&] { CallDirectly(holding.Address(), kArguments); });
  EXPECT_TRUE(entered.Wait(rig::kPatience));
  holding.Shut();
  CallDirectly(holding.Address(), kArguments);
  EXPECT_EQ(holding.ThreadsInside(), 1);
  release.Set();
  caller.join();
  EXPECT_EQ(holding.ThreadsInside(), 0);
  EXPECT_EQ(entries, 1);
  return holding.Address();
}

TEST_F(Gate, AThreadThatEnteredBeforeTheShutIsCountedUntilItReturns) {
  EXPECT_TRUE(ShutWhileAThreadIsInside());
}

TEST(GateWithoutCode, IsTheModulesOwnEntryAndCountsAndShutsAlike) {
  rig::code_forbidden = true;
  const CallbackGate::Target address = ShutWhileAThreadIsInside();
  ASSERT_TRUE(address);
  HMODULE module = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<const wchar_t*>(address), &module));
  EXPECT_EQ(module, GetModuleHandleW(nullptr));
  // The module has one such entry, and it is taken.
  EXPECT_FALSE(CallbackGate(ostrel_test_recording_target).Address());
}

TEST(GateWithoutCode, AnExceptionFromTheTargetCountsTheThreadOut) {
  rig::code_forbidden = true;
  const CallbackGate throwing(
      [](void*, ULONG_PTR, DWORD, void*, DWORD) { throw std::runtime_error("through the gate"); });
  EXPECT_THROW(CallDirectly(throwing.Address(), kArguments), std::runtime_error);
  EXPECT_EQ(throwing.ThreadsInside(), 0);
}

}  // namespace
}  // namespace ostrel::win

extern "C" void CALLBACK ostrel_test_record(void* first, ULONG_PTR second, DWORD third,
                                            void* fourth, DWORD fifth) {
  using namespace ostrel::win;
  ++calls;
  last_call.arguments = {reinterpret_cast<ULONG_PTR>(first), second, third,
                         reinterpret_cast<ULONG_PTR>(fourth), fifth};
  last_call.stack = ostrel_test_entry_stack;
  last_call.threads_inside = gate_under_test->ThreadsInside();
  RtlCaptureStackBackTrace(0, static_cast<DWORD>(last_call.frames.size()), last_call.frames.data(),
                           nullptr);
}
