// Hardware faults (an access violation, a division by zero, an illegal
// instruction, a breakpoint) end the program with a record in the crash
// report "Error.txt", like any other error that reaches the top: the text
// "win32 exception occurred" and the fault as its reason. The record is
// built inside the signal handler, so everything here that the handler
// runs formats by hand into fixed buffers: no allocation, no stdio. What does
// not change during the run (the report's path, the machine's lines) is
// prepared beforehand. There is no box: one line goes to standard error, and
// the next start offers the report.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::sys {
struct CrashSignal;
}

// A text built in a caller's buffer, cut at its size; it never allocates.
class TFixedText {
 public:
  TFixedText(char* Buffer, size_t Size);
  TFixedText& text(const char* Text);
  TFixedText& character(char Character);
  TFixedText& decimal(int64_t Value);
  // At least Digits digits, zero-padded.
  TFixedText& unsignedDecimal(uint64_t Value, int Digits = 1);
  // Exactly Digits upper-case hex digits.
  TFixedText& hex(uint64_t Value, int Digits);
  const char* c_str() const { return Buffer; }
  size_t size() const { return Length; }

 private:
  char* Buffer;
  size_t Size;
  size_t Length = 0;
};

// The text of a translated fault.
constexpr const char* WIN32_EXCEPTION_TEXT = "win32 exception occurred";

// The reason of a fault: a pure function of the signal, its code, the
// address and (for an access violation) the write bit.
void FormatCrashReason(TFixedText& Out, int Signal, int Code, uint64_t Address, bool WriteAccess);

// The ctime form (24 characters, "Thu Jan  1 00:00:00 1970") of a time given
// in seconds since 1970 in local time.
void FormatCrashDate(TFixedText& Out, int64_t LocalSeconds);

// The record that the handler appends, for a fault at UnixSeconds: the same
// layout as every crash report record.
void FormatCrashRecord(TFixedText& Out, const platform::sys::CrashSignal& Signal, int64_t UnixSeconds);

// Installs the handler for the whole process (first thing at start-up).
void InstallWin32ExceptionTranslator();
// After the folders are set up (InitPaths): the report's path and the local
// time's offset. Before it, a fault leaves no record.
void PrepareCrashReportFile();
// After the system information was gathered: the machine's lines.
void PrepareCrashReportSystemLines();
// Forgets what was prepared (tests).
void ResetCrashReportPreparation();

// What the handler does with a fault: appends the record to the prepared
// file (when there is one), writes one line to standard error and ends the
// process with exit code 1.
[[noreturn]] void HandleCrashSignal(const platform::sys::CrashSignal& Signal);
