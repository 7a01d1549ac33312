// The client status, fatal errors and the crash report.
//
// The client status is a group of values that several subsystems share;
// InitStatus sets each where it lives (the clipboard and the input state in
// gui, the error reports in support, the report values in protocol).
//
// A numbered fatal error (PROGRAM_ERROR) is shown with its message and
// advice, and the program ends. Any other error that reaches the top is
// appended as a record to the crash report "Error.txt" in the user folder
// with the machine, the renderer, the last received packet types and the
// player; at the next start the records are read back as error reports and
// offered for sending. An error caused by server input is recorded the same
// way without ending the program.
//
// The crash report holds packet types only, never payload bytes.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "support/ErrorReports.h"
#include "support/Hook.h"

class TFixedText;
class TMyException;

// ---------------------------------------------------------------------------
// Client status.

// Every status value to its start value: the connection state, the action
// state, the timer ticks, the picked objects, the patch progress, the flags
// of the game login, the right-click creature, the auto-repeat, the report,
// the clipboard text and the tooltip.
void InitStatus(bool Gamemaster);
// Empties the error reports and the tooltip, and frees the clipboard text
// and the report.
void ExitStatus();

// ---------------------------------------------------------------------------
// Received packet types.

constexpr int PACKET_TYPE_RING_SIZE = 10;

// Called by the packet dispatch for every received packet.
void RecordPacketType(uint8_t Type);
void ClearPacketTypes();
// The ring from the most recently received type to the oldest.
std::array<uint8_t, PACKET_TYPE_RING_SIZE> GetRecentPacketTypes();

// ---------------------------------------------------------------------------
// Crash report.

// The parts of a record that come from the rest of the program. Each appends
// its lines; one that throws is replaced by its "(exception)" line and the
// record goes on. An empty function writes nothing.
struct TCrashReportSections {
  std::function<int()> Engine;
  std::function<void(std::vector<std::string>&)> ControlLines;
  std::function<void(std::vector<std::string>&)> MainFrameLines;
  std::function<void(std::vector<std::string>&)> PlayerLines;
};

// The program's sections: the renderer setting, the machine and the packet
// types, the main frame's lines (see SetMainFrameErrorInformation) and the
// active character.
TCrashReportSections GetCrashReportSections();
// The main frame's lines, installed by the main frame while it exists.
void SetMainFrameErrorInformation(std::function<void(std::vector<std::string>&)> Lines);

// The controller's lines: operating system, processor, video card and, when
// any packet was received, the last packet types.
void OutputControlErrorInformations(std::vector<std::string>& Lines);
// The first three of them: the machine.
void OutputSystemInformationLines(std::vector<std::string>& Lines);
// "Graphic Engine: " with the engine's name and number.
void AppendEngineLine(TFixedText& Out, int Engine);
// "Last Packet Types:" with the ring from the newest type; nothing and false
// when no packet was received. Async-signal-safe.
bool AppendPacketTypesLine(TFixedText& Out);

// The character lines, when there is an active character.
void OutputPlayerInformations(std::vector<std::string>& Lines);

// The ctime form of a time without its line break (24 characters).
std::string FormatCrashReportDate(std::time_t Time);

// The lines of one record between its '+' line and its '-' line: the title,
// the date, the sections and the error's message.
std::vector<std::string> BuildCrashReportLines(const TMyException& Error, const std::string& Date,
                                               const TCrashReportSections& Sections);

// Appends a record to the file at Path. The file is rewritten as a temporary
// file beside it and renamed over the old one, so a failed write keeps the
// old reports. False when it could not be written.
bool AppendCrashReport(const std::string& Path, const std::string& Record);
// Reads the records of the file at Path into the error reports.
void ReadErrorReportFile(const std::string& Path);

// Reads "Error.txt" of the user folder at start-up.
void ReadPreviousErrorReport();

// Records an error that ended a connection, a frame or an event, not the
// program: a record in "Error.txt" and an error report of this run. It is
// offered in the "Error Report" dialog at the next start, as the records of
// an earlier run are; nothing is sent before the player agrees there.
void RecordErrorReport(const TMyException& Error);

// The error's own text: the innermost message of its chain without its
// location, for a message box.
std::string GetErrorText(const TMyException& Error);

// Appends the record and ends the program with the critical-error box.
[[noreturn]] void WriteCrashReport(const TMyException& Error);

// ---------------------------------------------------------------------------
// Fatal errors.

std::string GetStartupErrorText(int Code);
std::string GetStartupErrorAdvice(int Code);
[[noreturn]] void ShowStartupError(int Code);

// Shows the box and ends the process with exit code 1.
[[noreturn]] void FatalErrorExit(const char* Text, const char* Caption);

// How FatalErrorExit shows its box and prepares the exit (the platform's
// message box, the socket shut-down); tests replace the exit as well. An
// empty Prepare or Exit does nothing; without ShowBox the text goes to
// standard error.
struct TFatalErrorHandlers {
  TStatefulHook<void()> Prepare;
  std::function<void(const char* Text, const char* Caption)> ShowBox;
  TStatefulHook<void(int ExitCode)> Exit;
};
void SetFatalErrorHandlers(TFatalErrorHandlers Handlers);
