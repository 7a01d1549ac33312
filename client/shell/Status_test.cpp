#include "shell/Status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/Clipboard.h"
#include "platform/window/Clipboard.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/GamePackets.h"
#include "protocol/Login.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/Stores.h"
#include "shell/GameControl.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/Preferences.h"

namespace {

class ErrorReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearErrorReports();
    ClearPacketTypes();
    Folder = std::filesystem::temp_directory_path() / ("orvek-status-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(Folder);
    Path = (Folder / "Error.txt").string();
  }
  void TearDown() override {
    ClearPacketTypes();
    std::filesystem::remove_all(Folder);
  }
  void WriteFile(const std::string& Text) { std::ofstream(Path, std::ios::binary) << Text; }
  std::string ReadFile() {
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
  }

  std::filesystem::path Folder;
  std::string Path;
};

TEST_F(ErrorReportTest, PacketRingPrintsNewestFirst) {
  for (int Type = 1; Type <= 11; ++Type) RecordPacketType(uint8_t(Type));
  const std::array<uint8_t, 10> Expected{11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
  EXPECT_EQ(GetRecentPacketTypes(), Expected);
}

TEST_F(ErrorReportTest, RecordLayoutWithGuardedSections) {
  const TMyException Inner(__FILE__, 42, "assertion failed", "Count", 3, "", 0, "Count<2");
  const TMyException Outer("Control.cpp", 7, "exception occurred", "Type", 100, "", 0, Inner);
  TCrashReportSections Sections;
  Sections.Engine = [] { return 7; };
  Sections.ControlLines = [](std::vector<std::string>& L) {
    L.push_back("Operating System: Linux Unknown in DEU");
    L.push_back("Last Packet Types: 100 020");
  };
  Sections.MainFrameLines = [](std::vector<std::string>& L) {
    L.push_back("half written");
    throw std::runtime_error("no creature");
  };
  const auto Lines = BuildCrashReportLines(Outer, "Mon Jan  1 00:00:00 2024", Sections);
  const std::vector<std::string> Expected = {
      "Debug Assertion 1100 Status_test.cpp 42",
      "Mon Jan  1 00:00:00 2024",
      "Graphic Engine: 7 (7)",
      "Operating System: Linux Unknown in DEU",
      "Last Packet Types: 100 020",
      "OutputErrorInformations: (exception)",
      "Control.cpp 7: exception occurred (Type = 100), reason:",
      "Status_test.cpp 42: assertion failed (Count = 3), reason:",
      "Count<2",
  };
  EXPECT_EQ(Lines, Expected);
  const std::string Record = FormatCrashReportRecord({"a", "b"});
  EXPECT_EQ(Record, "\n+" + std::string(63, '-') + "\na\nb\n" + std::string(64, '-'));

  TCrashReportSections Engines;
  for (const auto& [Number, Name] : {std::pair{0, "DirectX5"}, {1, "OpenGL"}, {2, "DirectX9"}}) {
    Engines.Engine = [N = Number] { return N; };
    EXPECT_EQ(BuildCrashReportLines(Inner, "", Engines)[2],
              std::string("Graphic Engine: ") + Name + " (" + std::to_string(Number) + ")");
  }
}

TEST_F(ErrorReportTest, AppendKeepsEarlierRecordsAndReadsBack) {
  const TMyException First(__FILE__, 1, "first error");
  const TMyException Second(__FILE__, 2, "second error");
  ASSERT_TRUE(AppendCrashReport(Path, FormatCrashReportRecord(BuildCrashReportLines(First, "D1", {}))));
  ASSERT_TRUE(AppendCrashReport(Path, FormatCrashReportRecord(BuildCrashReportLines(Second, "D2", {}))));
  EXPECT_FALSE(std::filesystem::exists(Path + ".tmp"));

  ReadErrorReportFile(Path);
  ASSERT_EQ(GetNumberOfErrorReports(), 2);
  EXPECT_EQ(std::string(GetErrorReport(0).Title), "Debug Assertion 1100 Status_test.cpp 1");
  EXPECT_EQ(GetErrorReportDate(1), "D2");
  EXPECT_EQ(GetErrorReportText(1), "Status_test.cpp 2: second error");
  ClearErrorReports();

  // A folder that cannot hold the temporary file keeps the report unchanged.
  EXPECT_FALSE(AppendCrashReport((Folder / "missing" / "Error.txt").string(), "x"));
}

TEST_F(ErrorReportTest, ReaderDropsUnterminatedRecordsBeforeAnother) {
  WriteFile(
      "\r\n+---\r\nTitle one\r\nDate one\r\nline\r\n"  // no dash line
      "+---\r\nTitle two\r\nDate two\r\nPlayer Position: [\r\nmore\r\n----\r\n"
      "ignored outside a record\r\n"
      "+---\nTitle three\nDate three\n");  // open at the end of the file: stays
  ReadErrorReportFile(Path);
  ASSERT_EQ(GetNumberOfErrorReports(), 2);
  EXPECT_EQ(std::string(GetErrorReport(0).Title), "Title two");
  EXPECT_EQ(GetErrorReportText(0), "Player Position: [ (truncated input line)\nmore");
  EXPECT_EQ(std::string(GetErrorReport(1).Title), "Title three");
  EXPECT_EQ(GetErrorReportDate(1), "Date three");
  ClearErrorReports();
  // The file stays on disk.
  EXPECT_TRUE(std::filesystem::exists(Path));
}

TEST_F(ErrorReportTest, ErrorTextIsTheInnermostMessage) {
  const TMyException Inner("LoginPackets.cpp", 10, "unknown patch file number", "Number", 9, "", 0, "");
  const TMyException Middle("LoginPackets.cpp", 20, "exception occurred", "BlockSize", 5, "", 0, Inner);
  const TMyException Outer("Control.cpp", 30, "exception occurred", "", 0, "", 0, Middle);
  EXPECT_EQ(GetErrorText(Outer), "unknown patch file number (Number = 9)");
  EXPECT_EQ(GetErrorText(Inner), "unknown patch file number (Number = 9)");
  const TMyException Check("A.cpp", 1, "assertion failed", "", 0, "", 0, "PatchData!=NULL");
  EXPECT_EQ(GetErrorText(TMyException("B.cpp", 2, "exception occurred", "", 0, "", 0, Check)),
            "assertion failed, reason:\nPatchData!=NULL");
}

TEST_F(ErrorReportTest, FatalErrorExitShowsTheBoxAndExitsWithOne) {
  std::string Shown;
  int Code = -1;
  struct TExited {};
  SetFatalErrorHandlers({[] { throw std::runtime_error("ignored"); },
                         [&](const char* Text, const char* Caption) { Shown = std::string(Caption) + "|" + Text; },
                         [&](int ExitCode) {
                           Code = ExitCode;
                           throw TExited{};
                         }});
  EXPECT_THROW(FatalErrorExit("text", "caption"), TExited);
  EXPECT_EQ(Shown, "caption|text");
  EXPECT_EQ(Code, 1);
  SetFatalErrorHandlers({});
}

TEST_F(ErrorReportTest, StartupErrorTexts) {
  InitPaths(Folder.string().c_str());
  EXPECT_EQ(GetStartupErrorText(1), "Cannot find file '" + std::string(GetApplicationFilePath("Orvek.dat")) + "'.");
  EXPECT_EQ(GetStartupErrorText(12), "Cannot initialize video graphics mode.");
  EXPECT_NE(GetStartupErrorAdvice(23).find("'" + Folder.string() + "'"), std::string::npos);
  for (int Code : {0, 37, -1}) {
    EXPECT_EQ(GetStartupErrorText(Code), "Unknown error.");
    EXPECT_NE(GetStartupErrorAdvice(Code).find("error code number"), std::string::npos);
  }
  std::string Shown;
  struct TExited {};
  SetFatalErrorHandlers({{}, [&](const char* Text, const char*) { Shown = Text; }, [](int) { throw TExited{}; }});
  EXPECT_THROW(ShowStartupError(29), TExited);
  EXPECT_EQ(Shown,
            "A Orvek client is already running. (Error Code 29)\n\n"
            "You can run only one Orvek client at once.");
  SetFatalErrorHandlers({});
}

TEST_F(ErrorReportTest, RecordedErrorsGoToTheFileAndTheReports) {
  InitPaths(Folder.string().c_str());
  for (int Type : {10, 20, 100}) RecordPacketType(uint8_t(Type));
  RecordErrorReport(TMyException("Control.cpp", 5, "unknown packet type during login", "Type", 1, "", 0, ""));
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_EQ(std::string(GetErrorReport(0).Title), "Debug Assertion 1100 Control.cpp 5");
  const std::string Lines = GetErrorReportText(0);
  EXPECT_NE(Lines.find("Last Packet Types: 100 020 010 000"), std::string::npos) << Lines;
  EXPECT_NE(Lines.find("Control.cpp 5: unknown packet type during login (Type = 1)"), std::string::npos);
  // The next start reads the same report back.
  ClearErrorReports();
  ReadPreviousErrorReport();
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_EQ(GetErrorReportText(0), Lines);
  ClearErrorReports();
  DeleteErrorFile();
  EXPECT_FALSE(std::filesystem::exists(Path));
  DeleteErrorFile();  // a missing file is no error
}

TEST_F(ErrorReportTest, PlayerLinesNameTheActiveCharacter) {
  TAccountManager& Account = TAccountManager::getInstance();
  Account.clearCharacters();
  std::vector<std::string> Lines;
  OutputPlayerInformations(Lines);
  EXPECT_TRUE(Lines.empty());
  THostData Host;
  Host.setAddress(127, 0, 0, 1);
  Host.setPort(7172);
  Account.addCharacter("Ann", "Orvania", 0, Host);
  Account.setActiveCharacter(0);
  OutputPlayerInformations(Lines);
  EXPECT_EQ(Lines,
            (std::vector<std::string>{"Player Name: Ann (Orvania)",
                                      "Player Action: 049 050 055 046 048 046 048 046 049 058 055 049 055 050"}));
  Account.clearCharacters();
}

// The crash report names the engine that runs, not the one the settings ask
// for.
TEST(CrashReportSections, EngineIsTheRunningOne) {
  Settings.Engine = 2;
  curEngine = 0;
  EXPECT_EQ(GetCrashReportSections().Engine(), 0);
  curEngine = 1;
  EXPECT_EQ(GetCrashReportSections().Engine(), 1);
  curEngine = 0;
  Settings.Engine = -1;
}

// ---------------------------------------------------------------------------
// Client status.

class FakeClipboard : public platform::window::ClipboardDevice {
 public:
  FakeClipboard() : Previous(platform::window::SetClipboardDevice(this)) {}
  ~FakeClipboard() override { platform::window::SetClipboardDevice(Previous); }
  std::optional<std::string> readUtf8() override { return Text; }
  bool writeUtf8(const std::string& Value) override {
    Text = Value;
    ++Writes;
    return true;
  }
  std::string Text;
  int Writes = 0;
  platform::window::ClipboardDevice* Previous;
};

class ClientStatusTest : public ::testing::Test {
 protected:
  void SetUp() override { GUIMessageQueue.ClearMessages(); }
  void TearDown() override {
    GUIMessageQueue.ClearMessages();
    InitStatus(false);
  }
  FakeClipboard Clipboard;
};

TEST_F(ClientStatusTest, InitStatusSetsEveryValueWhereItLives) {
  SetConnectionState(GAME_RUNNING);
  SetActionState(ACTIONSTATE_DRAG);
  TimerTicks = 77;
  PatchProgress = 40;
  GameLoginValues.BugReportsAllowed = true;
  RightClickCreature = 0x10000001;
  AutoRepeatAction = 6;
  AutoRepeatStartTick = 70;
  LastReportTime = 1700000000;
  // Made current as the client does, which frees one an earlier test left.
  (new TReportData("Bob", false))->makeCurrent();
  CurrentReportData->createReport();
  linkwarningeventhandler = nullptr;
  CopyStringToClipboard("kept");
  InitStatus(true);
  EXPECT_EQ(ConnectionState, OFFLINE);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(TimerTicks, 0);
  EXPECT_EQ(PatchProgress, -1);
  EXPECT_TRUE(GamemasterFlag);
  EXPECT_FALSE(GameLoginValues.BugReportsAllowed);
  EXPECT_EQ(RightClickCreature, 0u);
  EXPECT_EQ(AutoRepeatAction, 0);
  EXPECT_EQ(AutoRepeatStartTick, 0);
  EXPECT_EQ(LastReportTime, 0);
  EXPECT_EQ(CurrentReportData, nullptr);
  EXPECT_EQ(linkwarningeventhandler, ShowLinkCopyWarning);
  EXPECT_EQ(GetTaintedClipboardText(), nullptr);

  (new TReportData("Bob", false))->makeCurrent();
  SetErrorReportTitle("a report");
  CopyStringToClipboard("kept");
  ExitStatus();
  EXPECT_EQ(CurrentReportData, nullptr);
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
  EXPECT_EQ(GetTaintedClipboardText(), nullptr);
  InitStatus(false);
  EXPECT_FALSE(GamemasterFlag);
}

}  // namespace
