#include "win/fault_guard.h"

#include "win/windows.h"

#include "win/boundary.h"

extern "C" {

bool OstrelGuardedFrame(const std::function<void()>* body);
void OstrelGuardedFrameEnd();

void OstrelGuardedCall(const std::function<void()>* body) { ostrel::win::AtBoundary(*body); }

EXCEPTION_DISPOSITION OstrelOnFault(EXCEPTION_RECORD* fault, void* frame, CONTEXT* /*context*/,
                                    DISPATCHER_CONTEXT* dispatcher) {
  CONTEXT scratch;
  RtlUnwindEx(frame, reinterpret_cast<void*>(OstrelGuardedFrameEnd), fault, nullptr, &scratch,
              dispatcher->HistoryTable);
  return ExceptionContinueSearch;
}
}

// The compiler has no __try, so the frame that bears the handler is written out. Unwinding
// resumes at its end with 0 as the result.
asm(R"(
  .text
  .seh_proc OstrelGuardedFrame
OstrelGuardedFrame:
  subq $40, %rsp
  .seh_stackalloc 40
  .seh_endprologue
  .seh_handler OstrelOnFault, @except
  call OstrelGuardedCall
  movl $1, %eax
OstrelGuardedFrameEnd:
  addq $40, %rsp
  ret
  .seh_endproc
)");

namespace ostrel::win {

bool RunGuarded(const std::function<void()>& body) { return OstrelGuardedFrame(&body); }

}  // namespace ostrel::win
