#include "shell/NWin32Exception.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/CrashSignals.h"
#include "platform/sys/RawFiles.h"
#include "shell/Status.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/Utils.h"

using namespace platform::sys;

// ---------------------------------------------------------------------------
// Fixed texts.

TFixedText::TFixedText(char* Buffer_, size_t Size_) : Buffer(Buffer_), Size(Size_) {
  if (Size > 0) Buffer[0] = 0;
}

TFixedText& TFixedText::character(char Character) {
  if (Length + 1 < Size) {
    Buffer[Length++] = Character;
    Buffer[Length] = 0;
  }
  return *this;
}

TFixedText& TFixedText::text(const char* Text) {
  if (Text != nullptr)
    for (; *Text != 0; ++Text) character(*Text);
  return *this;
}

TFixedText& TFixedText::unsignedDecimal(uint64_t Value, int Digits) {
  char Reversed[24];
  int Count = 0;
  do {
    Reversed[Count++] = static_cast<char>('0' + Value % 10);
    Value /= 10;
  } while (Value != 0 && Count < 24);
  while (Count < Digits && Count < 24) Reversed[Count++] = '0';
  while (Count > 0) character(Reversed[--Count]);
  return *this;
}

TFixedText& TFixedText::decimal(int64_t Value) {
  if (Value < 0) {
    character('-');
    return unsignedDecimal(0 - static_cast<uint64_t>(Value));
  }
  return unsignedDecimal(static_cast<uint64_t>(Value));
}

TFixedText& TFixedText::hex(uint64_t Value, int Digits) {
  for (int Shift = (Digits - 1) * 4; Shift >= 0; Shift -= 4) character("0123456789ABCDEF"[(Value >> Shift) & 0xF]);
  return *this;
}

// ---------------------------------------------------------------------------
// Reasons and dates.

void FormatCrashReason(TFixedText& Out, int Signal, int Code, uint64_t Address, bool WriteAccess) {
  const char* Reason = nullptr;
  switch (Signal) {
    case CRASH_SIGSEGV:
      // Every fault the kernel reports; a signal sent by a process is not one.
      if (Code > 0) {
        Out.text("access violation (").text(WriteAccess ? "write" : "read").text(" attempt at ");
        Out.hex(Address, 16).character(')');
        return;
      }
      break;
    case CRASH_SIGILL:
      switch (Code) {
        case CRASH_ILL_ILLOPC:
        case CRASH_ILL_ILLOPN:
        case CRASH_ILL_ILLADR:
        case CRASH_ILL_ILLTRP:
        case CRASH_ILL_COPROC:
        case CRASH_ILL_BADSTK: Reason = "illegal instruction"; break;
        case CRASH_ILL_PRVOPC:
        case CRASH_ILL_PRVREG: Reason = "priviledged instruction"; break;
      }
      break;
    case CRASH_SIGTRAP:
      switch (Code) {
        case CRASH_TRAP_BRKPT:
        case CRASH_TRAP_HWBKPT:
        case CRASH_SI_KERNEL: Reason = "breakpoint"; break;
        case CRASH_TRAP_TRACE:
        case CRASH_TRAP_BRANCH: Reason = "single step"; break;
      }
      break;
    case CRASH_SIGFPE:
      switch (Code) {
        case CRASH_FPE_INTDIV: Reason = "integer divide by zero"; break;
        case CRASH_FPE_INTOVF: Reason = "integer overflow"; break;
        case CRASH_FPE_FLTDIV: Reason = "float divide by zero"; break;
        case CRASH_FPE_FLTOVF: Reason = "float overflow"; break;
        case CRASH_FPE_FLTUND: Reason = "float underflow"; break;
        case CRASH_FPE_FLTRES: Reason = "float inexact result"; break;
        case CRASH_FPE_FLTINV: Reason = "float invalid operation"; break;
        case CRASH_FPE_FLTSUB: Reason = "array bounds exceeded"; break;
      }
      break;
    case CRASH_SIGBUS:
      switch (Code) {
        case CRASH_BUS_ADRALN: Reason = "datatype misalignment"; break;
        case CRASH_BUS_ADRERR:
        case CRASH_BUS_OBJERR:
        case CRASH_BUS_MCEERR_AR:
        case CRASH_BUS_MCEERR_AO: Reason = "in page error"; break;
      }
      break;
  }
  if (Reason != nullptr)
    Out.text(Reason);
  else
    Out.text("unknown (").decimal(Signal).character(')');
}

void FormatCrashDate(TFixedText& Out, int64_t LocalSeconds) {
  static const char* const Days[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
  static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int64_t DaysSinceEpoch = LocalSeconds / 86400;
  int64_t Second = LocalSeconds % 86400;
  if (Second < 0) {
    Second += 86400;
    --DaysSinceEpoch;
  }
  // The civil date of a day count (proleptic Gregorian calendar).
  const int64_t Z = DaysSinceEpoch + 719468;
  const int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const int64_t DayOfEra = Z - Era * 146097;
  const int64_t YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
  const int64_t DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
  const int64_t MonthIndex = (5 * DayOfYear + 2) / 153;
  const int64_t Day = DayOfYear - (153 * MonthIndex + 2) / 5 + 1;
  const int64_t Month = MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9;
  const int64_t Year = YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0);
  const int64_t Weekday = ((DaysSinceEpoch % 7) + 7) % 7;

  Out.text(Days[Weekday]).character(' ').text(Months[Month - 1]).character(' ');
  if (Day < 10) Out.character(' ');
  Out.decimal(Day).character(' ');
  Out.unsignedDecimal(uint64_t(Second / 3600), 2).character(':');
  Out.unsignedDecimal(uint64_t(Second / 60 % 60), 2).character(':');
  Out.unsignedDecimal(uint64_t(Second % 60), 2).character(' ');
  Out.decimal(Year);
}

// ---------------------------------------------------------------------------
// The prepared parts and the handler.

namespace {

// The error's place: this file and the line of the fault's text.
const TMyException FaultPlace(__FILE__, __LINE__, WIN32_EXCEPTION_TEXT);

char ReportPath[PATH_BUFFER_SIZE];
char Location[64];
// The location is formatted once, before any fault.
[[maybe_unused]] const bool LocationReady =
    (CopyText(Location, FaultPlace.getErrorLocation().c_str(), sizeof Location), true);
char SystemLines[4096];
int64_t UtcOffset = 0;
std::function<int()> EngineNumber;

// The handler's record; static so that a deep stack does not hold it.
char Record[16384];

}  // namespace

void FormatCrashRecord(TFixedText& Out, const CrashSignal& Signal, int64_t UnixSeconds) {
  Out.character('\n').text(CRASH_RECORD_START).character('\n');
  Out.text("Debug Assertion 1100 ").text(Location).character('\n');
  FormatCrashDate(Out, UnixSeconds + UtcOffset);
  Out.character('\n');
  if (EngineNumber) {
    AppendEngineLine(Out, EngineNumber());
    Out.character('\n');
  }
  Out.text(SystemLines);
  if (AppendPacketTypesLine(Out)) Out.character('\n');
  Out.text(Location).text(": ").text(WIN32_EXCEPTION_TEXT).text(", reason:\n");
  FormatCrashReason(Out, Signal.Number, Signal.Code, Signal.Address, Signal.WriteAccess);
  Out.character('\n').text(CRASH_RECORD_END);
}

void HandleCrashSignal(const CrashSignal& Signal) {
  TFixedText Out(Record, sizeof Record);
  FormatCrashRecord(Out, Signal, CurrentUnixSeconds());
  bool Written = false;
  if (ReportPath[0] != 0) {
    const int File = OpenForAppend(ReportPath);
    if (File >= 0) {
      Written = WriteAll(File, Out.c_str(), Out.size());
      CloseFile(File);
    }
  }
  char LineBuffer[PATH_BUFFER_SIZE + 256];
  TFixedText Line(LineBuffer, sizeof LineBuffer);
  Line.text("Orvek: ").text(WIN32_EXCEPTION_TEXT).text(" (");
  FormatCrashReason(Line, Signal.Number, Signal.Code, Signal.Address, Signal.WriteAccess);
  Line.character(')');
  if (Written) Line.text("; the report is in ").text(ReportPath);
  Line.character('\n');
  WriteStandardError(Line.c_str(), Line.size());
  ExitImmediately(1);
}

void InstallWin32ExceptionTranslator() {
  EngineNumber = GetCrashReportSections().Engine;
  UtcOffset = LocalUtcOffsetSeconds();
  InstallCrashHandler(HandleCrashSignal);
}

void PrepareCrashReportFile() {
  EngineNumber = GetCrashReportSections().Engine;
  CopyText(ReportPath, GetFilePath(ERRORLOG_FILE, false), sizeof ReportPath);
  UtcOffset = LocalUtcOffsetSeconds();
}

void PrepareCrashReportSystemLines() {
  std::vector<std::string> Lines;
  OutputSystemInformationLines(Lines);
  TFixedText Out(SystemLines, sizeof SystemLines);
  for (const std::string& Text : Lines) Out.text(CrashReportLine(Text).c_str()).character('\n');
}

void ResetCrashReportPreparation() {
  ReportPath[0] = 0;
  SystemLines[0] = 0;
  UtcOffset = 0;
}
