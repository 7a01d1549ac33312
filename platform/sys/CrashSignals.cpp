/*
 * Turns a hardware fault signal into a CrashSignal and passes it to one process-wide function.
 * InstallCrashHandler stores that function, gives the calling thread the static alternate stack
 * and then registers OnCrashSignal for the numbers in CrashSignalNumbers. When one arrives,
 * OnCrashSignal fills the record from the kernel's data, calls the function and ends the process.
 * The assertions stop the build where the header's numbers differ from the system's.
 */
#include "platform/sys/CrashSignals.h"

#include <signal.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

namespace platform::sys {

static_assert(CRASH_SIGILL == SIGILL && CRASH_SIGTRAP == SIGTRAP && CRASH_SIGBUS == SIGBUS && CRASH_SIGFPE == SIGFPE &&
              CRASH_SIGSEGV == SIGSEGV);
static_assert(CRASH_SI_KERNEL == SI_KERNEL);
static_assert(CRASH_ILL_ILLOPC == ILL_ILLOPC && CRASH_ILL_ILLOPN == ILL_ILLOPN && CRASH_ILL_ILLADR == ILL_ILLADR &&
              CRASH_ILL_ILLTRP == ILL_ILLTRP && CRASH_ILL_PRVOPC == ILL_PRVOPC && CRASH_ILL_PRVREG == ILL_PRVREG &&
              CRASH_ILL_COPROC == ILL_COPROC && CRASH_ILL_BADSTK == ILL_BADSTK);
static_assert(CRASH_FPE_INTDIV == FPE_INTDIV && CRASH_FPE_INTOVF == FPE_INTOVF && CRASH_FPE_FLTDIV == FPE_FLTDIV &&
              CRASH_FPE_FLTOVF == FPE_FLTOVF && CRASH_FPE_FLTUND == FPE_FLTUND && CRASH_FPE_FLTRES == FPE_FLTRES &&
              CRASH_FPE_FLTINV == FPE_FLTINV && CRASH_FPE_FLTSUB == FPE_FLTSUB);
static_assert(CRASH_SEGV_MAPERR == SEGV_MAPERR && CRASH_SEGV_ACCERR == SEGV_ACCERR);
static_assert(CRASH_BUS_ADRALN == BUS_ADRALN && CRASH_BUS_ADRERR == BUS_ADRERR && CRASH_BUS_OBJERR == BUS_OBJERR &&
              CRASH_BUS_MCEERR_AR == BUS_MCEERR_AR && CRASH_BUS_MCEERR_AO == BUS_MCEERR_AO);
static_assert(CRASH_TRAP_BRKPT == TRAP_BRKPT && CRASH_TRAP_TRACE == TRAP_TRACE && CRASH_TRAP_BRANCH == TRAP_BRANCH &&
              CRASH_TRAP_HWBKPT == TRAP_HWBKPT);

namespace {

CrashHandler InstalledHandler = nullptr;

// Room for the handler's frames, whatever the main stack's state.
alignas(16) char AlternateStack[64 * 1024];

const int CrashSignalNumbers[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};

void OnCrashSignal(int Number, siginfo_t* Info, void* Context) {
  CrashSignal Signal;
  Signal.Number = Number;
  if (Info != nullptr) {
    Signal.Code = Info->si_code;
    Signal.Address = reinterpret_cast<uintptr_t>(Info->si_addr);
  }
#if defined(__x86_64__)
  // Bit 1 of the page fault's error code is set for a write.
  if (Number == SIGSEGV && Context != nullptr)
    Signal.WriteAccess = (static_cast<ucontext_t*>(Context)->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#else
  (void)Context;
#endif
  if (InstalledHandler != nullptr) InstalledHandler(Signal);
  // Reached when the handler returns or none is set. Returning from here would run the faulting
  // instruction again; _exit also skips exit handlers and stdio flushing, which could touch broken
  // state.
  _exit(1);
}

}  // namespace

bool InstallCrashHandler(CrashHandler Handler) {
  // Stored before the first sigaction, so that a signal arriving right after it already finds the
  // handler.
  InstalledHandler = Handler;
  stack_t Stack{};
  Stack.ss_sp = AlternateStack;
  Stack.ss_size = sizeof AlternateStack;
  if (sigaltstack(&Stack, nullptr) != 0) return false;
  struct sigaction Action {};
  Action.sa_sigaction = OnCrashSignal;
  Action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  // The empty mask leaves the other crash signals unblocked while the handler runs.
  sigemptyset(&Action.sa_mask);
  bool Installed = true;
  // sigaction stands left of the && so that the remaining signals are still registered after one
  // was refused.
  for (int Number : CrashSignalNumbers) Installed = sigaction(Number, &Action, nullptr) == 0 && Installed;
  return Installed;
}

int64_t CurrentUnixSeconds() { return static_cast<int64_t>(time(nullptr)); }

void ExitImmediately(int Code) { _exit(Code); }

int64_t LocalUtcOffsetSeconds() {
  const time_t Now = time(nullptr);
  struct tm Local {};
  // A failed conversion gives 0, which a caller cannot tell from UTC.
  if (localtime_r(&Now, &Local) == nullptr) return 0;
  return Local.tm_gmtoff;
}

}  // namespace platform::sys
