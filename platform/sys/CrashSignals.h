// Crash signals: one handler for the whole process for the signals of a
// hardware fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP), run on an
// alternate stack so that a stack overflow can be reported too, and the
// time and the exit that such a handler may call. The handler must not allocate and must not return.
#pragma once

#include <cstdint>

namespace platform::sys {

// The Linux numbers of the signals and of their codes (si_code), checked
// against the system's in the source.
constexpr int CRASH_SIGILL = 4;
constexpr int CRASH_SIGTRAP = 5;
constexpr int CRASH_SIGBUS = 7;
constexpr int CRASH_SIGFPE = 8;
constexpr int CRASH_SIGSEGV = 11;

// Sent by the kernel without a more precise code (int3, a general protection
// fault).
constexpr int CRASH_SI_KERNEL = 0x80;

constexpr int CRASH_ILL_ILLOPC = 1;
constexpr int CRASH_ILL_ILLOPN = 2;
constexpr int CRASH_ILL_ILLADR = 3;
constexpr int CRASH_ILL_ILLTRP = 4;
constexpr int CRASH_ILL_PRVOPC = 5;
constexpr int CRASH_ILL_PRVREG = 6;
constexpr int CRASH_ILL_COPROC = 7;
constexpr int CRASH_ILL_BADSTK = 8;
constexpr int CRASH_FPE_INTDIV = 1;
constexpr int CRASH_FPE_INTOVF = 2;
constexpr int CRASH_FPE_FLTDIV = 3;
constexpr int CRASH_FPE_FLTOVF = 4;
constexpr int CRASH_FPE_FLTUND = 5;
constexpr int CRASH_FPE_FLTRES = 6;
constexpr int CRASH_FPE_FLTINV = 7;
constexpr int CRASH_FPE_FLTSUB = 8;
constexpr int CRASH_SEGV_MAPERR = 1;
constexpr int CRASH_SEGV_ACCERR = 2;
constexpr int CRASH_BUS_ADRALN = 1;
constexpr int CRASH_BUS_ADRERR = 2;
constexpr int CRASH_BUS_OBJERR = 3;
constexpr int CRASH_BUS_MCEERR_AR = 4;
constexpr int CRASH_BUS_MCEERR_AO = 5;
constexpr int CRASH_TRAP_BRKPT = 1;
constexpr int CRASH_TRAP_TRACE = 2;
constexpr int CRASH_TRAP_BRANCH = 3;
constexpr int CRASH_TRAP_HWBKPT = 4;

struct CrashSignal {
  int Number = 0;
  int Code = 0;
  uint64_t Address = 0;  // the faulting address (si_addr)
  // For SIGSEGV on x86-64: the write bit of the page fault's error code.
  bool WriteAccess = false;
};

// Runs on the alternate stack of the faulting thread; must not return.
using CrashHandler = void (*)(const CrashSignal& Signal);

// Installs Handler for the five signals, process-wide, with an alternate
// stack for the calling thread; the default action is restored when a
// signal arrives, so a fault inside the handler ends the process. False when
// the system refused.
bool InstallCrashHandler(CrashHandler Handler);

// Async-signal-safe helpers for the handler (files: RawFiles.h).
// Seconds since 1970 (time(2)).
int64_t CurrentUnixSeconds();
[[noreturn]] void ExitImmediately(int Code);

// The local time's offset from UTC now, in seconds (east positive). Not
// async-signal-safe: read it beforehand.
int64_t LocalUtcOffsetSeconds();

}  // namespace platform::sys
