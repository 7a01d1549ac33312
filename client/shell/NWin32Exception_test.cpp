/*
 * Checks crash records in three steps: the formatters on small fixed buffers, a whole record built
 * in this process and read back, and real faults in a child process. The child is this program
 * started again with ORVEK_CRASH_CHILD set; a global test environment sees the variable, installs
 * the handler and faults during set-up. The parent then checks the exit code, the error output and
 * the report in the folder both share.
 */
#include "shell/NWin32Exception.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "graphics/Surface.h"
#include "platform/sys/ChildProcess.h"
#include "platform/sys/CrashSignals.h"
#include "shell/Status.h"
#include "shell/UserFolderFixture.h"
#include "support/ErrorReports.h"
#include "support/Preferences.h"
#include "support/Utils.h"

namespace {

using namespace platform::sys;

// Address and Write show up just in access violations, so the table cases leave them at their
// defaults. The returned string is a copy, as Buffer ends with the call.
std::string Reason(int Signal, int Code, uint64_t Address = 0, bool Write = false) {
  char Buffer[128];
  TFixedText Out(Buffer, sizeof Buffer);
  FormatCrashReason(Out, Signal, Code, Address, Write);
  return Out.c_str();
}

// The number in "unknown" is the signal, not the code: SIGBUS with code 99 gives "unknown (7)".
TEST(Win32Exception, ReasonsOfTheSignals) {
  const struct {
    int Signal, Code;
    const char* Expected;
  } Cases[] = {
      {CRASH_SIGILL, CRASH_ILL_ILLOPN, "illegal instruction"},
      {CRASH_SIGILL, CRASH_ILL_PRVOPC, "priviledged instruction"},
      {CRASH_SIGTRAP, CRASH_TRAP_BRKPT, "breakpoint"},
      {CRASH_SIGTRAP, CRASH_SI_KERNEL, "breakpoint"},
      {CRASH_SIGTRAP, CRASH_TRAP_TRACE, "single step"},
      {CRASH_SIGFPE, CRASH_FPE_INTDIV, "integer divide by zero"},
      {CRASH_SIGFPE, CRASH_FPE_INTOVF, "integer overflow"},
      {CRASH_SIGFPE, CRASH_FPE_FLTDIV, "float divide by zero"},
      {CRASH_SIGFPE, CRASH_FPE_FLTOVF, "float overflow"},
      {CRASH_SIGFPE, CRASH_FPE_FLTUND, "float underflow"},
      {CRASH_SIGFPE, CRASH_FPE_FLTRES, "float inexact result"},
      {CRASH_SIGFPE, CRASH_FPE_FLTINV, "float invalid operation"},
      {CRASH_SIGFPE, CRASH_FPE_FLTSUB, "array bounds exceeded"},
      {CRASH_SIGBUS, CRASH_BUS_ADRALN, "datatype misalignment"},
      {CRASH_SIGBUS, CRASH_BUS_OBJERR, "in page error"},
      {CRASH_SIGFPE, 0, "unknown (8)"},
      {CRASH_SIGSEGV, 0, "unknown (11)"},  // sent by a process, not a fault
      {CRASH_SIGBUS, 99, "unknown (7)"},
      {6, 0, "unknown (6)"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Reason(Case.Signal, Case.Code), Case.Expected) << Case.Signal << "/" << Case.Code;
  EXPECT_EQ(Reason(CRASH_SIGSEGV, CRASH_SEGV_MAPERR, 0, true), "access violation (write attempt at 0000000000000000)");
  EXPECT_EQ(Reason(CRASH_SIGSEGV, CRASH_SEGV_ACCERR, 0x7FFFDEADBEEF, false),
            "access violation (read attempt at 00007FFFDEADBEEF)");
  // SI_KERNEL on a SIGSEGV still counts as an access violation, while code 0 in the table above
  // does not.
  EXPECT_EQ(Reason(CRASH_SIGSEGV, CRASH_SI_KERNEL, ~uint64_t{0}, false),
            "access violation (read attempt at FFFFFFFFFFFFFFFF)");
}

// The C library supplies the expected text. FormatCrashDate takes seconds that are already local,
// so gmtime is the match: it adds no second offset.
TEST(Win32Exception, DatesInTheCtimeForm) {
  // The samples sit on calendar edges: 951782400 is 29 February 2000, 4102444799 the last second
  // of 2099, -86400 the day before 1970 and 253402300799 the last second with a four-digit year.
  for (int64_t Seconds : {int64_t{0}, int64_t{951782400}, int64_t{1700000040}, int64_t{4102444799}, int64_t{-86400},
                          int64_t{253402300799}}) {
    char Buffer[64];
    TFixedText Out(Buffer, sizeof Buffer);
    FormatCrashDate(Out, Seconds);
    const std::time_t Time = std::time_t(Seconds);
    std::string Expected = std::asctime(std::gmtime(&Time));
    // asctime ends its text with a newline, which FormatCrashDate does not write.
    Expected.pop_back();
    EXPECT_EQ(std::string(Out.c_str()), Expected) << Seconds;
  }
}

TEST(Win32Exception, FixedTextsAreCut) {
  char Buffer[6];
  TFixedText Out(Buffer, sizeof Buffer);
  // Uncut, this would read "abc-1200AB". Six bytes hold five characters and the terminator, so the
  // cut falls inside the number and the hex digits add nothing.
  Out.text("abc").decimal(-12).hex(0xAB, 4);
  EXPECT_STREQ(Out.c_str(), "abc-1");
  EXPECT_EQ(Out.size(), 5u);
}

// Reports, packet types and the prepared crash data belong to the process, not to a test. They are
// cleared beforehand so that a record holds just what the test put in, and the last two again
// afterwards so that a later test does not inherit them.
class CrashRecordTest : public UserFolderTest {
 protected:
  void SetUp() override {
    UserFolderTest::SetUp();
    ClearErrorReports();
    ClearPacketTypes();
    ResetCrashReportPreparation();
  }
  void TearDown() override {
    ClearPacketTypes();
    ResetCrashReportPreparation();
    UserFolderTest::TearDown();
  }
};

TEST_F(CrashRecordTest, RecordReadsBackAsAReport) {
  // The record names the engine that runs, whatever the setting says.
  Settings.Engine = -1;
  curEngine = 2;
  PrepareCrashReportFile();
  // The newest type comes first in the record: 100 and then 30 read "030 100", and the unused
  // places of the ten read "000".
  RecordPacketType(100);
  RecordPacketType(30);
  CrashSignal Signal;
  Signal.Number = CRASH_SIGFPE;
  Signal.Code = CRASH_FPE_INTDIV;
  char Buffer[4096];
  TFixedText Out(Buffer, sizeof Buffer);
  // The formatter adds the local offset again, so the expected date holds in any time zone. With
  // an offset of 3600 it gets 1699996440 and still prints 22:14:00.
  const int64_t Noon = 1700000040 - LocalUtcOffsetSeconds();  // local time of the record
  FormatCrashRecord(Out, Signal, Noon);
  const std::string Record = Out.c_str();
  // The source position is cut out of the record itself, so the test does not depend on a line
  // number; the comparison below still requires the same position in both places.
  const std::string Location =
      Record.substr(Record.find("NWin32Exception.cpp "),
                    Record.find('\n', Record.find("Assertion")) - Record.find("NWin32Exception.cpp "));
  EXPECT_EQ(Record, "\n+" + std::string(63, '-') + "\nDebug Assertion 1100 " + Location +
                        "\nTue Nov 14 22:14:00 2023"
                        "\nGraphic Engine: DirectX9 (2)"
                        "\nLast Packet Types: 030 100 000 000 000 000 000 000 000 000\n" +
                        Location + ": win32 exception occurred, reason:\ninteger divide by zero\n" +
                        std::string(64, '-'));
  WriteFile("Error.txt", Record);
  ReadErrorReportFile(PathOf("Error.txt"));
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_EQ(std::string(GetErrorReport(0).Title), "Debug Assertion 1100 " + Location);
  EXPECT_EQ(GetErrorReportText(0).substr(0, 15), "Graphic Engine:");
  ClearErrorReports();
  curEngine = 0;
}

// The fault of a child process, chosen by ORVEK_CRASH_CHILD: the tests
// below run this program again, and it faults before its first test.
__attribute__((no_sanitize("address", "undefined"), noinline)) void Fault(const std::string& Kind) {
  if (Kind == "null-write") {
    // volatile keeps the compiler from dropping a store whose result nobody reads.
    volatile int* Pointer = nullptr;
    *Pointer = 1;
  } else if (Kind == "trap") {
    // On x86 this raises SIGILL, hence the "illegal instruction" that the parent expects.
    __builtin_trap();
  }
}

class CrashChildEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* Kind = std::getenv("ORVEK_CRASH_CHILD");
    // An ordinary test run has no such variable and goes on to its tests.
    if (Kind == nullptr) return;
    // The order matters: the report's path can be prepared only once the folders are known, and
    // the fault must come last, when handler, path, system lines and packet type are all in place.
    InitPaths(std::getenv("ORVEK_CRASH_FOLDER"));
    InstallWin32ExceptionTranslator();
    PrepareCrashReportFile();
    PrepareCrashReportSystemLines();
    RecordPacketType(15);
    Fault(Kind);
  }
};
// Registered during static initialisation, before main runs the tests. GoogleTest takes ownership
// of the object; the variable is there just to make the call happen.
[[maybe_unused]] ::testing::Environment* const CrashChild =
    ::testing::AddGlobalTestEnvironment(new CrashChildEnvironment);

class CrashChildTest : public CrashRecordTest {
 protected:
  // Runs the child with ASan's own fault handlers off; its exit code.
  int Run(const std::string& Kind, std::string& ErrorOutput) {
    ChildProcess::Options Options;
    Options.environment = {"ORVEK_CRASH_CHILD=" + Kind, "ORVEK_CRASH_FOLDER=" + Folder.string(),
                           "ASAN_OPTIONS=handle_segv=0:handle_sigill=0:handle_sigbus=0:handle_sigfpe=0:"
                           "handle_abort=0:allow_user_segv_handler=1:detect_leaks=0"};
    // The link is resolved here, in the parent, to get this program's own path. The filter matters
    // if the fault does not end the child: it then runs one small test instead of starting
    // children of its own, and its exit code is not the expected 1.
    auto Child = ChildProcess::Start(std::filesystem::read_symlink("/proc/self/exe").string(),
                                     {"--gtest_filter=Win32Exception.FixedTextsAreCut"}, Options);
    EXPECT_NE(Child, nullptr);
    // EXPECT_NE does not leave the function, so a failed start returns here. Like a timeout below,
    // it gives -1, which cannot pass for the handler's exit code 1.
    if (Child == nullptr) return -1;
    const auto Code = Child->wait(std::chrono::seconds(60));
    ErrorOutput = Child->errorOutput();
    return Code.value_or(-1);
  }
};

TEST_F(CrashChildTest, ANullWriteEndsInTheReport) {
  // The earlier record has no final newline. The new one begins with its own, so both must read
  // back, the old one first; a handler that overwrote the file would leave one report.
  WriteFile("Error.txt", "\n+---\nan earlier record\nits date\n----");
  std::string Errors;
  EXPECT_EQ(Run("null-write", Errors), 1);
  EXPECT_NE(Errors.find("Orvek: win32 exception occurred (access violation (write attempt at "
                        "0000000000000000)); the report is in " +
                        PathOf("Error.txt")),
            std::string::npos)
      << Errors;
  ReadErrorReportFile(PathOf("Error.txt"));
  ASSERT_EQ(GetNumberOfErrorReports(), 2);
  EXPECT_EQ(std::string(GetErrorReport(0).Title), "an earlier record");
  const std::string Title = GetErrorReport(1).Title;
  // rfind from position 0 tests for a prefix; the line number after it is left open.
  EXPECT_EQ(Title.rfind("Debug Assertion 1100 NWin32Exception.cpp ", 0), 0u) << Title;
  const std::string Text = GetErrorReportText(1);
  EXPECT_NE(Text.find("Operating System: "), std::string::npos) << Text;
  EXPECT_NE(Text.find("Last Packet Types: 015 000"), std::string::npos) << Text;
  EXPECT_NE(Text.find(": win32 exception occurred, reason:\naccess violation (write attempt at 0000000000000000)"),
            std::string::npos)
      << Text;
  ClearErrorReports();
}

TEST_F(CrashChildTest, ATrapEndsInTheReport) {
  std::string Errors;
  EXPECT_EQ(Run("trap", Errors), 1);
  ReadErrorReportFile(PathOf("Error.txt"));
  // No earlier record was written here, so the single report is the child's.
  ASSERT_EQ(GetNumberOfErrorReports(), 1) << Errors;
  EXPECT_NE(GetErrorReportText(0).find("reason:\nillegal instruction"), std::string::npos) << GetErrorReportText(0);
  ClearErrorReports();
}

}  // namespace
