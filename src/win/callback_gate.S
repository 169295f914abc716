// The code of a callback gate (callback_gate.h), kept as data: it runs only from the copy that
// each gate makes in memory of its own. It finds its data one page after its first byte, relative
// to itself, and holds no address that would need relocating, so a copy works wherever it lies.
//
// Its data: the target (8 bytes, null once the gate is shut), then the count of threads inside.

#define PAGE_SIZE 4096
#define ENTRY (PAGE_SIZE + 0)
#define COUNT (PAGE_SIZE + 8)

#define UNWIND_VERSION 1
#define UNW_FLAG_UHANDLER 2
#define UWOP_PUSH_NONVOL 0
#define UWOP_SET_FPREG 3
#define RBP 5
// EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND, at offset 4 of an EXCEPTION_RECORD.
#define EXCEPTION_UNWIND 6
#define EXCEPTION_FLAGS 4
#define EXCEPTION_CONTINUE_SEARCH 1

        .section .rdata,"dr"
        .p2align 4
        .globl ostrel_gate_code
        .globl ostrel_gate_function_table
        .globl ostrel_gate_code_end

// void gate(rcx, rdx, r8, r9, fifth on the stack): the target gets all five as they came.
ostrel_gate_code:
        push %rbp
.Lpushed:
        mov %rsp, %rbp
.Lframed:
        // Aligned at the call even if the caller was not.
        and $-16, %rsp
        sub $48, %rsp
        // A locked instruction is a full barrier on x64: the count is raised before the entry is
        // read. The unload clears the entry with one too before it reads the count, so either
        // it sees this thread and waits for it, or this thread sees the cleared entry.
        lock incq ostrel_gate_code + COUNT(%rip)
        mov ostrel_gate_code + ENTRY(%rip), %rax
        test %rax, %rax
        jz .Lcounted
        mov 48(%rbp), %r10
        mov %r10, 32(%rsp)
        call *%rax
.Lcounted:
        lock decq ostrel_gate_code + COUNT(%rip)
        lea 0(%rbp), %rsp
        pop %rbp
        ret
.Lgate_end:

// The gate's handler for an exception that unwinds through it: it counts the thread out. It
// returns "continue search" whenever it is called.
.Lunwinding:
        testl $EXCEPTION_UNWIND, EXCEPTION_FLAGS(%rcx)
        jz .Lsearching
        lock decq ostrel_gate_code + COUNT(%rip)
.Lsearching:
        mov $EXCEPTION_CONTINUE_SEARCH, %eax
        ret

// Unwind data, so that an exception or a stack walk passes through the gate: it pushed the
// caller's frame register and set its own. Offsets are from the first byte of the code.
        .p2align 2
.Lunwind_info:
        .byte UNWIND_VERSION | (UNW_FLAG_UHANDLER << 3)
        .byte .Lframed - ostrel_gate_code
        .byte 2
        .byte RBP
        .byte .Lframed - ostrel_gate_code, UWOP_SET_FPREG
        .byte .Lpushed - ostrel_gate_code, UWOP_PUSH_NONVOL | (RBP << 4)
        .long .Lunwinding - ostrel_gate_code

        .p2align 2
ostrel_gate_function_table:
        .long 0
        .long .Lgate_end - ostrel_gate_code
        .long .Lunwind_info - ostrel_gate_code
ostrel_gate_code_end:
