// The controller's connection callbacks without a socket: frames are placed
// in the receive buffer as the socket layer cuts them, and what is sent goes
// to a frame sink. And the data export.
#include "shell/Control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>

#include "chat/Talk.h"
#include "graphics/RecordingSurface.h"
#include "gui/ActionState.h"
#include "platform/sys/Clock.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/PacketTables.h"
#include "shell/GameControl.h"
#include "shell/InputRouting.h"
#include "shell/SettingsFixture.h"
#include "shell/Status.h"
#include "shell/UserFolderFixture.h"
#include "support/ErrorReports.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "tools/codec/FrameCodec.h"
#include "tools/login/LoginServer.h"
#include "world/Automap.h"

namespace {

using tools::login::TBytes;

// The same bytes go to SetSymmetricKey in SetUp and to the encoder in Receive; if the two
// differed, an encrypted frame would not decode.
const uint8_t KEY_BYTES[16] = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

// The packet types that Record was called with, in order. It lies outside the fixture because
// Record is a plain function without access to one.
std::vector<int> Dispatched;

// Every test works on program-wide state (receive buffer, message queue, error reports, hooks), so
// SetUp clears what an earlier test may have left and TearDown puts back what others rely on.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() / ("orvek-control-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(Folder);
    InitPaths(Folder.c_str());
    // The public modulus goes into the install settings used for sending, while the whole pair
    // stays in Key so that a test can decode the login request.
    Key = tools::keys::GenerateKeyPair(77);
    TInstallSettings Install = GetDefaultInstallSettings();
    Install.PublicModulus = Key.Modulus;
    SetInstallSettings(Install);
    // Returning Length reports the whole frame as sent. The sink captures this fixture, so
    // TearDown has to remove it before the fixture is destroyed.
    SetFrameSink([this](const uint8_t* Frame, int Length) {
      Sent.emplace_back(Frame, Frame + Length);
      return Length;
    });
    SetSymmetricKey(KEY_BYTES);
    // These indices are globals; bytes counted here from an earlier test would be read as frames
    // of this one.
    NextToWrite = CompleteBytes = CurrentFrameEnd = 0;
    FrameReader.Size = FrameReader.Position = 0;
    GUIMessageQueue.ClearMessages();
    ClearErrorReports();
    ClearPacketTypes();
    Dispatched.clear();
    // A flag left set would make EventConnectionFailed queue connect messages that the test does
    // not expect.
    ReconnectPending = false;
    // With the last run forgotten, the first unforced pump call goes through whatever time has
    // passed since another test's run.
    ResetPumpThrottle();
    // The pump draws a frame: with the settings of the program's start (a
    // whole-client run leaves the drawn pointer on), without a window, an
    // overlay or a tooltip that an earlier test left, on a surface of the
    // test's own.
    ResetSettingsToProgramStart();
    ResetInputRouting();
    SetTooltipText("");
    SurfaceExitInstance();
    // The handlers must be saved before the test body can replace them.
    for (int Type : RECORDED_TYPES) SavedHandlers[Type] = GetGamePacketHandler(Type);
  }
  void TearDown() override {
    SetFrameSink(nullptr);
    // Put the real game phase back for the tests that run after these.
    for (int Type : RECORDED_TYPES) SetGamePacketHandler(Type, SavedHandlers[Type]);
    // Hooks set by a test capture its local variables by reference, so they must not be called
    // once the test has returned.
    RegisterGamePhase();
    GUIMessageQueue.ClearMessages();
    SetConnectionState(OFFLINE);
    SetInstallSettings(GetDefaultInstallSettings());
    std::filesystem::remove_all(Folder);
  }
  // A new connection in State: nothing buffered.
  static void NewConnection(int State) {
    NextToWrite = CompleteBytes = CurrentFrameEnd = 0;
    FrameReader.Size = FrameReader.Position = 0;
    SetConnectionState(State);
  }
  // The game server's first frame comes unencrypted.
  void Receive(const TBytes& Payload, bool Encrypted = true) {
    const TBytes Frame = Encrypted ? tools::codec::EncodeFrame(tools::codec::KeyFromBytes(KEY_BYTES), Payload)
                                   : tools::codec::EncodeUnencryptedFrame(Payload);
    // The frame is appended behind what is already buffered, and CompleteBytes then covers all of
    // it, so the callback sees only whole frames. One payload may hold several packets: {20, 10,
    // 20} is one frame with three, all handled within the single call.
    std::memcpy(ReceiveBuffer + NextToWrite, Frame.data(), Frame.size());
    NextToWrite += static_cast<int>(Frame.size());
    CompleteBytes = NextToWrite;
    EventPacketReceived();
  }
  // Empties the queue, so a second call returns only what was queued since.
  std::vector<std::pair<int, intptr_t>> Queue() {
    std::vector<std::pair<int, intptr_t>> Out;
    while (!GUIMessageQueue.IsEmpty()) {
      auto* M = GUIMessageQueue.PopMessage();
      // A box's Data1 is a pointer to its caption, which has no value a test could compare, so 0
      // is returned for it.
      Out.emplace_back(M->Type, M->Type == MSG_MESSAGE_BOX ? 0 : M->Data1);
      // A popped message belongs to the caller: its data is released first, then the message
      // itself. Type and Data1 were copied before that.
      M->FreeMessageData();
      delete M;
    }
    return Out;
  }

  std::filesystem::path Folder;
  tools::keys::TKeyPair Key;
  std::vector<TBytes> Sent;
  // The game-phase slots that a test may point at Record.
  static constexpr int RECORDED_TYPES[] = {10, 20};
  std::map<int, TPacketHandler> SavedHandlers;
};

// Reads nothing from the frame, so the byte after a recorded type is taken as the next packet's
// type.
void Record(int Type) { Dispatched.push_back(Type); }

TEST_F(ControlTest, LoginConnectSendsTheStoredCredentials) {
  TAccountManager& Account = TAccountManager::getInstance();
  Account.setLogin("player");
  Account.setPassword("pass");
  Account.setToken("1234");
  // An old session key is set so that the check for an empty one proves that connecting cleared
  // it.
  Account.setSessionKey("old");
  SetConnectionState(CONNECTING_ADMIN);
  EventConnectionEstablished();
  EXPECT_EQ(ConnectionState, CONNECTED_ADMIN);
  EXPECT_EQ(Account.getSessionKey(), "");
  ASSERT_EQ(Sent.size(), 1u);
  const auto Frame = tools::codec::DecodePlainFrame(Sent[0]);
  ASSERT_TRUE(Frame.Frame);
  const auto Request = tools::login::DecodeLoginRequest(Key, Frame.Frame->Payload);
  ASSERT_TRUE(Request);
  EXPECT_EQ(Request->Account, "player");
  EXPECT_EQ(Request->Password, "pass");
  EXPECT_EQ(Request->Token, "1234");
  // The credentials stay for a retry on the next host.
  EXPECT_EQ(Account.getPassword(), "pass");
  EXPECT_EQ(Account.getToken(), "1234");
}

TEST_F(ControlTest, GameConnectNeedsAnActiveCharacter) {
  int Hooked = 0;
  // The hooks are given in the order BeforePacket, ConnectionEstablished, LeaveGame; the empty
  // ones do nothing.
  SetGamePhaseHooks({{}, [&] { ++Hooked; }, {}});
  // Without characters the active one equals charactersEnd(), which is what the check rejects.
  TAccountManager::getInstance().clearCharacters();
  SetConnectionState(CONNECTING_GAME);
  try {
    EventConnectionEstablished();
    ADD_FAILURE() << "no error";
  } catch (const TMyException& E) {
    // The text names the state before the call, CONNECTING_GAME, although ConnectionState has
    // already moved on when the check fails.
    EXPECT_NE(E.getErrorMessage().find("(OldConnectionState = 6), reason:\n"
                                       "TAccountManager::getInstance().getActiveCharacter() != "
                                       "TAccountManager::getInstance().charactersEnd()"),
              std::string::npos);
  }
  // The state change and the hook come before the check, so both have taken effect even though the
  // call threw.
  EXPECT_EQ(ConnectionState, CONNECTED_GAME);
  EXPECT_EQ(Hooked, 1);
  EXPECT_TRUE(Sent.empty());
  // A connect that nobody expects.
  SetConnectionState(OFFLINE);
  // OFFLINE falls into the default branch, which disconnects without sending a login.
  EventConnectionEstablished();
  EXPECT_EQ(ConnectionState, OFFLINE);
  EXPECT_TRUE(Sent.empty());
}

TEST_F(ControlTest, PhaseIsChosenPerPacket) {
  SetGamePacketHandler(20, Record);
  SetGamePacketHandler(10, Record);
  // 0x0B ends the login connection: the packets behind it belong to nobody.
  SetConnectionState(CONNECTED_ADMIN);
  // One frame carries three packets: the flag (0x0C), the login error (0x0B) and type 20. After
  // the second the state is OFFLINE, so the loop stops before it reads the 20.
  TBytes Frame = tools::login::PerformanceReportFlag(0);
  for (const TBytes& P : {tools::login::LoginErrorMessage("x"), TBytes{20}})
    Frame.insert(Frame.end(), P.begin(), P.end());
  Receive(Frame);
  EXPECT_TRUE(Dispatched.empty());
  EXPECT_EQ(ConnectionState, OFFLINE);
  // The latest type comes first. The 20 is missing here as well, since a type is recorded only
  // after GetCommand has returned it.
  EXPECT_EQ(GetRecentPacketTypes()[0], 0x0B);
  EXPECT_EQ(GetRecentPacketTypes()[1], 0x0C);
  // Drops what the login error queued, so that the message count further down sees only the later
  // box.
  Queue();

  // The game phase: 20 is the game server's packet there.
  NewConnection(CONNECTED_GAME);
  int Before = 0;
  SetGamePhaseHooks({[&](int) { ++Before; }, {}, {}});
  // The first packet moves CONNECTED_GAME to GAME_RECEIVED before the hook's states are compared,
  // so BeforePacket is skipped for all three.
  Receive(TBytes{20, 10, 20}, false);
  EXPECT_EQ(Dispatched, (std::vector<int>{20, 10, 20}));
  EXPECT_EQ(ConnectionState, GAME_RECEIVED);
  EXPECT_EQ(Before, 0);  // the liveness check runs in the pending and game states only
  SetConnectionState(GAME_RUNNING);
  Receive(TBytes{10});
  EXPECT_EQ(Before, 1);
  // A type without a receive function.
  Receive(TBytes{26});
  EXPECT_EQ(ConnectionState, OFFLINE);
  const auto Messages = Queue();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].first, MSG_MESSAGE_BOX);
  // Both texts stand in the same report: the error thrown on dispatch, and the context that
  // EventPacketReceived adds around it while rethrowing.
  EXPECT_NE(GetErrorReportText(0).find("unknown packet type during game (Type = 26)"), std::string::npos);
  EXPECT_NE(GetErrorReportText(0).find("exception occurred (Type = 26) (MainWindow = "), std::string::npos);
  EXPECT_EQ(GetNumberOfErrorReports(), 1);
  ClearErrorReports();
}

TEST_F(ControlTest, DamagedFrameEndsTheConnection) {
  SetConnectionState(CONNECTED_ADMIN);
  TBytes Frame = tools::codec::EncodeFrame(tools::codec::KeyFromBytes(KEY_BYTES), TBytes{0x0C, 1});
  Frame[3] ^= 0xFF;  // checksum
  // Receive would encode an intact frame of its own, so the damaged one is placed by hand, at the
  // buffer's start because SetUp reset the indices.
  std::memcpy(ReceiveBuffer, Frame.data(), Frame.size());
  NextToWrite = CompleteBytes = static_cast<int>(Frame.size());
  EventPacketReceived();
  EXPECT_EQ(ConnectionState, OFFLINE);
  ASSERT_EQ(GUIMessageQueue.GetMessageCount(), 1u);
  // Only looked at, not popped: the queue still owns the box, and TearDown clears it.
  auto* Box = GUIMessageQueue.GetFirstMessage();
  EXPECT_STREQ(MessagePointer<const char>(Box->Data1), "Connection failed");
  EXPECT_NE(std::string(MessagePointer<const char>(Box->Data2)).find("checksum is not correct"), std::string::npos);
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_NE(GetErrorReportText(0).find("checksum is not correct"), std::string::npos);
  ClearErrorReports();
}

TEST_F(ControlTest, ConnectionFailedByState) {
  const struct {
    int State;
    bool Download;
    std::vector<int> Types;
  } Cases[] = {
      {CONNECTED_ADMIN, false, {MSG_MESSAGE_BOX}},
      {ADMIN_RECEIVED, false, {}},
      {ADMIN_RECEIVED, true, {MSG_MESSAGE_BOX}},
      {CONNECTED_GAME, false, {MSG_MESSAGE_BOX, MSG_SELECT_CHARACTER_DIALOG}},
      {CONNECTING_ADMIN, false, {}},
  };
  for (const auto& C : Cases) {
    // The download can only be begun in the login phase, so every case starts there and takes its
    // own state afterwards.
    SetConnectionState(ADMIN_RECEIVED);
    if (C.Download) Receive(tools::login::PatchFileBegin(1, 100, true));
    // This message was not queued by the event, so the comparison below leaves it out.
    GUIMessageQueue.PushMessage({MSG_MESSAGE_OF_THE_DAY, 0, 0});
    if (C.Download) GUIMessageQueue.ClearMessages();
    SetConnectionState(C.State);
    EventConnectionFailed();
    EXPECT_EQ(ConnectionState, OFFLINE);
    std::vector<int> Types;
    for (const auto& [Type, Data] : Queue())
      if (Type != MSG_MESSAGE_OF_THE_DAY) Types.push_back(Type);
    EXPECT_EQ(Types, C.Types) << C.State;
    // Also holds for the case with a begun download: aborting it must leave no patch data behind.
    EXPECT_EQ(PatchData, nullptr);
  }
}

TEST_F(ControlTest, PendingReconnect) {
  int Left = 0;
  SetGamePhaseHooks({{}, {}, [&] { ++Left; }});
  ReconnectPending = true;
  SetConnectionState(ADMIN_RECEIVED);
  // Outside the game the deadline is not looked at; the login road starts again whatever its
  // value.
  EventConnectionFailed();
  EXPECT_FALSE(ReconnectPending);
  EXPECT_EQ(Queue(), (std::vector<std::pair<int, intptr_t>>{{MSG_CONNECT_LOGIN_SERVER, 0}, {MSG_CONNECTING_LOGIN, 0}}));
  // In the game: only within the deadline.
  ReconnectPending = true;
  ReconnectDeadline = GetElapsedMilliseconds() + 5000;
  SetConnectionState(GAME_RUNNING);
  EventConnectionFailed();
  // LeaveGame runs before the connect messages are queued; as leaving the game empties the queue,
  // the other order would lose them.
  EXPECT_EQ(Left, 1);
  EXPECT_EQ(Queue(), (std::vector<std::pair<int, intptr_t>>{{MSG_CONNECT_GAME_SERVER, 0}, {MSG_CONNECTING_GAME, 0}}));
  ReconnectPending = true;
  // One millisecond past the deadline is too late: the request is dropped and nothing is queued.
  ReconnectDeadline = GetElapsedMilliseconds() - 1;
  SetConnectionState(CHARACTER_DEAD);
  EventConnectionFailed();
  EXPECT_TRUE(Queue().empty());
}

TEST_F(ControlTest, PumpRunsForcedOrThrottled) {
  // Time now moves only when the test advances it, which makes the 50 ms limit exact.
  platform::sys::FakeClock Clock(platform::sys::MonotonicNanoseconds());
  // Every run of the pump draws one frame on the recording surface.
  auto* Surface = new CRecordingSurface;
  SetSurfaceMaker([&](int) { return Surface; });
  GetCurrentSurface();
  auto Runs = [&] { return std::count(Surface->Calls.begin(), Surface->Calls.end(), "Present()"); };
  // The first call runs. At 50 ms the second is still held back, as the gap must exceed 50, so the
  // count stays 1. The forced call makes it 2 and restarts the interval; 51 ms after that an
  // unforced call runs again, giving 3.
  ProcessGUIMessagesThrottled(false);
  Clock.advanceMilliseconds(50);
  ProcessGUIMessagesThrottled(false);
  EXPECT_EQ(Runs(), 1);
  ProcessGUIMessagesThrottled(true);
  EXPECT_EQ(Runs(), 2);
  Clock.advanceMilliseconds(51);
  ProcessGUIMessagesThrottled(false);
  EXPECT_EQ(Runs(), 3);
  SurfaceExitInstance();
  // The maker would hand out the same Surface pointer again, so it must not outlive this test.
  SetSurfaceMaker(nullptr);
}

// ---------------------------------------------------------------------------
// Data export.

class ExportTest : public UserFolderTest {
 protected:
  void SetUp() override {
    UserFolderTest::SetUp();
    GUIMessageQueue.ClearMessages();
    // Cached automap blocks find their way into the export; one left by another test would add a
    // line.
    ResetAutomapCache();
    ServerMessagesTextBuffer = &Log;
  }
  void TearDown() override {
    GUIMessageQueue.ClearMessages();
    ResetAutomapCache();
    // The pointer refers to the member Log and must be cleared before the fixture goes.
    ServerMessagesTextBuffer = nullptr;
    UserFolderTest::TearDown();
  }
  // The first queued message; a box's caption and text.
  int FirstType() { return GUIMessageQueue.IsEmpty() ? 0 : GUIMessageQueue.GetFirstMessage()->Type; }
  // Needs a message box at the front of the queue. The caption is checked here for every caller,
  // and the text is returned as a copy.
  std::string BoxText() {
    const CMessageQueue::TMessageData* Box = GUIMessageQueue.GetFirstMessage();
    EXPECT_STREQ(reinterpret_cast<const char*>(Box->Data1), "Export Data");
    return reinterpret_cast<const char*>(Box->Data2);
  }
  CTextBuffer Log{TALK_SAY};
};

TEST_F(ExportTest, NothingToExportStillSucceeds) {
  // With a message already waiting, the test can tell that the success message was put in front of
  // it and not behind.
  GUIMessageQueue.PushMessage({MSG_EXPORT_DATA, 0, 0});
  ExportData();
  EXPECT_TRUE(Exists("Orvek.exp"));
  // No backup and no automap block means no lines, yet the file is still created.
  EXPECT_EQ(ReadFile("Orvek.exp"), "");
  EXPECT_EQ(FirstType(), MSG_EXPORT_SUCCESSFUL);  // at the front
  EXPECT_FALSE(Exists("Orvek.exp.tmp"));
}

TEST_F(ExportTest, TheBackupComesFirstThenEveryBlock) {
  // Line ends, quotes and backslashes all need escaping in JSON, and a carriage return survives
  // only because the backup is read as binary.
  WriteFile("Orvek.cfg.bak", "Version = 900\r\nHotkeyPreset = (\"A\",1,\"x\\\\y\\n\")\r\n");
  GetAutomapBlock(3, 4, 5).Dirty = true;  // saved by the export first
  std::filesystem::create_directories(Folder / "Automap");
  WriteFile("Automap/30000107.map", "outside the coordinates");
  ExportData();
  EXPECT_EQ(FirstType(), MSG_EXPORT_SUCCESSFUL);
  const std::string Text = ReadFile("Orvek.exp");
  const std::vector<std::string> Lines = SplitString(Text, '\n');
  // One line for the backup and one for the block; the stray file in the Automap folder adds none.
  ASSERT_EQ(Lines.size(), 2u) << Text;
  EXPECT_EQ(Lines[0],
            "{\"configbackup\":\"Version = 900\\r\\nHotkeyPreset = (\\\"A\\\",1,\\\"x\\\\\\\\y\\\\n\\\")\\r\\n\"}");
  // Block 3, 4 is written by its position: 3 * 256 = 768 and 4 * 256 = 1024, while z stays 5.
  EXPECT_NE(Lines[1].find("\"x\":768,\"y\":1024,\"z\":5}"), std::string::npos) << Lines[1];
  EXPECT_EQ(Text.back(), '\n');
}

TEST_F(ExportTest, AFolderThatCannotHoldTheFileShowsTheBox) {
  WriteFile("plain-file", "");
  // The user folder now lies below a plain file, so the temporary file cannot be opened and
  // ExportData returns before it writes anything.
  CopyText(UserFolder, PathOf("plain-file/user").c_str(), sizeof UserFolder);
  ExportData();
  ASSERT_EQ(GUIMessageQueue.GetMessageCount(), 1u);
  EXPECT_EQ(FirstType(), MSG_MESSAGE_BOX);
  EXPECT_EQ(BoxText(),
            "The file to export your data could not be saved.\n"
            "Please make sure you have writing permission for the\n"
            "directory where your orvek configuration is saved.");
}

TEST_F(ExportTest, AFailedExportKeepsTheOldFileAndSaysWhy) {
  // A folder in the file's place: the new export cannot replace it.
  std::filesystem::create_directories(Folder / "Orvek.exp" / "old");
  ExportData();
  ASSERT_EQ(GUIMessageQueue.GetMessageCount(), 1u);
  EXPECT_EQ(FirstType(), MSG_MESSAGE_BOX);
  // Writing the temporary file succeeds here; the failure comes only when it is to take the place
  // of a folder that is not empty.
  EXPECT_NE(BoxText().find("failed to replace file"), std::string::npos) << BoxText();
  EXPECT_TRUE(std::filesystem::is_directory(Folder / "Orvek.exp" / "old"));
  // The error path closes and removes the temporary file before it queues the box.
  EXPECT_FALSE(Exists("Orvek.exp.tmp"));
}

}  // namespace
