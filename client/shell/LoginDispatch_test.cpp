// The login server's packets, dispatched as the socket layer hands them over:
// frames encrypted by the test codec in the receive buffer, then the
// controller's receive callback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "graphics/Graphics.h"
#include "gui/ActionState.h"
#include "gui/GUI.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "shell/Control.h"
#include "shell/InputRouting.h"
#include "shell/Status.h"
#include "support/ErrorReports.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/Utils.h"
#include "tools/codec/FrameCodec.h"
#include "tools/login/LoginServer.h"

namespace {

using tools::login::TBytes;
namespace login = tools::login;

// SetUp gives these bytes both to the client, through SetSymmetricKey, and to the codec that
// builds the frames; the two must agree or no frame of Receive could be read.
const uint8_t KEY_BYTES[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// A queued message reduced to plain values, so it can still be compared after the message itself
// is freed. Data2 is kept only as the second half of a box's text.
struct TMessage {
  int Type;
  intptr_t Data1;
  std::string Text;  // the owned text of a message box
  bool operator==(const TMessage&) const = default;
};

// Lets a failed comparison print the queue readably. GoogleTest finds the operator through the
// type's namespace, so it stays beside TMessage.
std::ostream& operator<<(std::ostream& Out, const TMessage& M) {
  return Out << "{" << M.Type << ", " << M.Data1 << ", \"" << M.Text << "\"}";
}

// The client keeps its connection, patch, queue and settings state in globals and singletons, so
// SetUp resets each piece that these tests read. A test then calls Receive, which runs the
// dispatch synchronously, and looks at the globals and at what Messages takes from the queue.
// After an error the connection is offline, and NewConnection must come before the next Receive.
class LoginPacketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders.
    Folder = std::filesystem::temp_directory_path() / ("orvek-login-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(Folder / "user");
    std::filesystem::create_directories(Folder / "app");
    ::setenv("XDG_CACHE_HOME", (Folder / "cache").c_str(), 1);
    InitPaths((Folder / "user").c_str());
    FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", (Folder / "app").c_str());

    SetSymmetricKey(KEY_BYTES);
    Key = tools::codec::KeyFromBytes(KEY_BYTES);
    // Positions left over from an earlier test would make the dispatch read old bytes as part of
    // the first frame.
    NextToWrite = CompleteBytes = CurrentFrameEnd = 0;
    FrameReader.Size = FrameReader.Position = 0;
    GUIMessageQueue.ClearMessages();
    ClearErrorReports();
    FreePatchData();
    PatchProgress = -1;
    SurveyInvitationPosted = false;
    SetDefaultSettings();
    TAccountManager::getInstance().clearCharacters();
    // A preselected name left behind would make a character list connect at once instead of
    // opening the selection dialog.
    TAccountManager::getInstance().setPreselectedCharacter("");
    TAccountManager::getInstance().clearSessionKey();
    // A dialog stands open, as the download dialog would: the pump that the
    // patch packets run takes no message, and the test reads them.
    ModalWindow = new CGUIComposite;
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
    NewConnection();
  }
  // A new login connection: nothing buffered, nothing received yet.
  static void NewConnection() {
    NextToWrite = CompleteBytes = CurrentFrameEnd = 0;
    FrameReader.Size = FrameReader.Position = 0;
    // The state in which the dispatch expects the first packet of a login; that packet moves it on
    // to ADMIN_RECEIVED.
    SetConnectionState(CONNECTED_ADMIN);
  }
  void TearDown() override {
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    GUIMessageQueue.ClearMessages();
    // A test may end with its download still running, as the one that announces a gigabyte does.
    FreePatchData();
    SetConnectionState(OFFLINE);
    std::filesystem::remove_all(Folder);
  }

  // One frame of packets, dispatched.
  void Receive(std::initializer_list<TBytes> Packets) {
    // The packets are joined without separators into one payload, so the dispatch has to find each
    // packet's end by reading it. This is how a test shows whether packets behind a failing one
    // are still read.
    TBytes Payload;
    for (const TBytes& P : Packets) Payload.insert(Payload.end(), P.begin(), P.end());
    const TBytes Frame = tools::codec::EncodeFrame(Key, Payload);
    // A failing ASSERT leaves only Receive, not the test that called it: the frame is then not
    // delivered and the test goes on.
    ASSERT_LE(NextToWrite + static_cast<int>(Frame.size()), RECEIVE_BUFFER_SIZE);
    std::memcpy(ReceiveBuffer + NextToWrite, Frame.data(), Frame.size());
    NextToWrite += static_cast<int>(Frame.size());
    // The whole frame counts as arrived before the callback runs, so these tests do not cover
    // frames that come in pieces.
    CompleteBytes = NextToWrite;
    EventPacketReceived();
  }

  // Takes every queued message.
  std::vector<TMessage> Messages() {
    std::vector<TMessage> Out;
    while (!GUIMessageQueue.IsEmpty()) {
      // The popped message belongs to the caller, which frees first its payload and then the
      // message itself.
      CMessageQueue::TMessageData* M = GUIMessageQueue.PopMessage();
      std::string Text;
      // In a box both data fields point to texts, caption and body, joined here as "Sorry|Account
      // disabled.". They must be copied before FreeMessageData releases them.
      if (M->Type == MSG_MESSAGE_BOX) {
        Text = std::string(MessagePointer<const char>(M->Data1)) + "|" + MessagePointer<const char>(M->Data2);
      }
      // The Data1 of a box is a pointer that differs from run to run, so 0 stands in for it and
      // expected values can be written down.
      Out.push_back({M->Type, M->Type == MSG_MESSAGE_BOX ? 0 : M->Data1, Text});
      M->FreeMessageData();
      delete M;
    }
    return Out;
  }

  // The box that an error in a packet leaves, with the connection ended.
  void ExpectConnectionFailed(const std::string& Text) {
    EXPECT_EQ(ConnectionState, OFFLINE);
    // The comparison covers the whole queue: a message left beside the box fails it too.
    EXPECT_EQ(Messages(), (std::vector<TMessage>{{MSG_MESSAGE_BOX, 0, "Connection failed|" + Text}}));
    EXPECT_EQ(GetNumberOfErrorReports(), 1);
    // The report is searched for the text up to its first " (": "unknown patch file number (Number
    // = 6)" is looked up as "unknown patch file number". Without a parenthesis, find returns npos
    // and substr keeps the whole text.
    EXPECT_NE(GetErrorReportText(0).find(Text.substr(0, Text.find(" ("))), std::string::npos);
    // The count above must be exactly one, so a test that provokes several errors has to start
    // each from zero.
    ClearErrorReports();
  }

  // The values repeat after 256 bytes, which is no divisor of the block sizes used here, so
  // swapped blocks show: byte 0 is 0, while byte 300 is 900 mod 256 = 132.
  static TBytes Bytes(size_t Count, uint8_t Offset = 0) {
    TBytes B(Count);
    for (size_t i = 0; i < Count; ++i) B[i] = uint8_t(i * 3 + Offset);
    return B;
  }
  // A missing file reads as empty, so comparing with expected content also checks that the file
  // exists.
  static TBytes ReadFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(In), {});
  }

  std::filesystem::path Folder;
  tools::codec::TKey Key{};
};

TEST_F(LoginPacketTest, FirstPacketSwitchesToTheLoginPhase) {
  Receive({login::PerformanceReportFlag(1)});
  EXPECT_EQ(ConnectionState, ADMIN_RECEIVED);
  EXPECT_TRUE(PerformanceReportAllowed);
  // Index 0 is the packet type read last.
  EXPECT_EQ(GetRecentPacketTypes()[0], 0x0C);
}

TEST_F(LoginPacketTest, PatchOfAThousandBytesInFourBlocks) {
  const TBytes File = Bytes(1000);
  Receive({login::PatchFileBegin(login::PATCH_SPRITES_NUMBER, 1000, true)});
  EXPECT_EQ(PatchProgress, 0);
  // Percent of the announced size: 300 of 1000 bytes give 30. The fourth block completes the file,
  // which frees the buffer and sets the progress back to -1.
  const int Expected[] = {30, 60, 90};
  for (int i = 0; i < 3; ++i) {
    Receive({login::PatchBlock(TBytes(File.begin() + 300 * i, File.begin() + 300 * (i + 1)))});
    EXPECT_EQ(PatchProgress, Expected[i]);
    EXPECT_NE(PatchData, nullptr);
  }
  Receive({login::PatchBlock(TBytes(File.begin() + 900, File.end()))});
  EXPECT_EQ(PatchData, nullptr);
  EXPECT_EQ(PatchProgress, -1);
  // With true, GetFilePath names the temporary file that a download writes; with false, the file
  // in use. The installation is left to the queued message.
  EXPECT_EQ(ReadFile(GetFilePath(SPRITE_FILE, true)), File);
  // The queue: wait for the disconnection, install, reload, reconnect.
  EXPECT_EQ(Messages(), (std::vector<TMessage>{{MSG_WAIT_FOR_DISCONNECT, 0, ""},
                                               {MSG_INSTALL_SPRITE_FILE, 0, ""},
                                               {MSG_RELOAD_SPRITES, 0, ""},
                                               {MSG_RECONNECT_LOGIN_SERVER, 0, ""}}));
  // A further block: no download runs.
  Receive({login::PatchBlock(Bytes(10))});
  ExpectConnectionFailed("assertion failed, reason:\nPatchData!=NULL");
}

// A download larger than the buffer's first block arrives whole, and one
// that announces a gigabyte starts like any other.
TEST_F(LoginPacketTest, PatchLargerThanItsFirstBufferArrivesWhole) {
  const TBytes File = Bytes(300000);
  Receive({login::PatchFileBegin(login::PATCH_SPRITES_NUMBER, 300000, true)});
  // Forty blocks of 7500 bytes. The size must stay a multiple of the step, or the last slice would
  // run past the end of File.
  for (size_t At = 0; At < File.size(); At += 7500)
    Receive({login::PatchBlock(TBytes(File.begin() + long(At), File.begin() + long(At + 7500)))});
  EXPECT_EQ(PatchData, nullptr);
  EXPECT_EQ(ReadFile(GetFilePath(SPRITE_FILE, true)), File);
  // No NewConnection is needed, since the finished download has left PatchData null and a new one
  // may begin on the same connection.
  Receive({login::PatchFileBegin(login::PATCH_PICTURES_NUMBER, 1u << 30, true), login::PatchBlock(Bytes(300))});
  EXPECT_EQ(PatchDataSize, 1 << 30);
  EXPECT_EQ(PatchDataCount, 300);
  // 300 bytes of 1073741824 are far below one percent, which rounds down to 0.
  EXPECT_EQ(PatchProgress, 0);
}

TEST_F(LoginPacketTest, PatchBlockBeyondTheAnnouncedSize) {
  Receive({login::PatchFileBegin(login::PATCH_PICTURES_NUMBER, 1000, true), login::PatchBlock(Bytes(300)),
           login::PatchBlock(Bytes(300)), login::PatchBlock(Bytes(200))});
  // 300 + 300 + 200 = 800 of 1000 bytes. The next 300 would make 1100, so that block is refused
  // whole and the download is dropped.
  EXPECT_EQ(PatchProgress, 80);
  Receive({login::PatchBlock(Bytes(300))});
  ExpectConnectionFailed("assertion failed, reason:\nPatchDataCount+BlockSize<=PatchDataSize");
  EXPECT_EQ(PatchData, nullptr);
  EXPECT_EQ(PatchProgress, -1);
}

TEST_F(LoginPacketTest, CompletedDataFileQueuesAroundWhatWasQueued) {
  GUIMessageQueue.PushMessage({MSG_MESSAGE_OF_THE_DAY, 0, 0});
  // A delta patch against the current sprite file, whose signature matches.
  const TBytes Old = {0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4, 5};
  std::ofstream(GetFilePath(SPRITE_FILE, false), std::ios::binary)
      .write(reinterpret_cast<const char*>(Old.data()), long(Old.size()));
  // The first four bytes of the old file read as a little-endian number: 10 20 30 40 gives
  // 0x40302010. A delta is applied only when this matches the signature of the loaded file.
  SpriteSignature = 0x40302010;
  // Copies six bytes of the old file, 10 20 30 40 1 2, then inserts 9 9. The old file's last three
  // bytes are not copied and so are missing from the result.
  TBytes Patch = login::PatchCopy(6);
  const TBytes Insert = login::PatchInsert({9, 9});
  Patch.insert(Patch.end(), Insert.begin(), Insert.end());
  std::vector<TBytes> Packets = login::PatchPackets(login::PATCH_SPRITES_NUMBER, Patch, false);
  Receive({Packets[0]});
  // The dialog stands ahead of the message of the day, although that was queued first. Messages
  // also empties the queue, which is why another message is pushed before the next packet.
  EXPECT_EQ(Messages().front(), (TMessage{MSG_DOWNLOAD_DIALOG, SPRITE_FILE, ""}));
  GUIMessageQueue.PushMessage({MSG_MESSAGE_OF_THE_DAY, 0, 0});
  Receive({Packets[1]});
  EXPECT_EQ(ReadFile(GetFilePath(SPRITE_FILE, true)), (TBytes{0x10, 0x20, 0x30, 0x40, 1, 2, 9, 9}));
  // Waiting and installing go in front of what was queued, reloading and reconnecting behind it.
  EXPECT_EQ(Messages(), (std::vector<TMessage>{{MSG_WAIT_FOR_DISCONNECT, 0, ""},
                                               {MSG_INSTALL_SPRITE_FILE, 0, ""},
                                               {MSG_MESSAGE_OF_THE_DAY, 0, ""},
                                               {MSG_RELOAD_SPRITES, 0, ""},
                                               {MSG_RECONNECT_LOGIN_SERVER, 0, ""}}));
  // Another signature: the file is not patched.
  SpriteSignature = 0x12345678;
  NewConnection();
  Receive({Packets[0], Packets[1]});
  const std::string Temporary = GetFilePath(SPRITE_FILE, true);
  EXPECT_EQ(ConnectionState, OFFLINE);
  // The box stands alone: the download dialog queued by the first packet is gone as well.
  EXPECT_EQ(Messages(),
            (std::vector<TMessage>{{MSG_MESSAGE_BOX, 0, "Error|Cannot create temporary file:\n" + Temporary}}));
}

TEST_F(LoginPacketTest, ProgramUpdatesAreRefused) {
  const struct {
    TBytes Begin;
  } Cases[] = {
      {login::PatchFileBegin(login::PATCH_EXECUTABLE_NUMBER, 100, false)},
      {login::PatchFileBegin(login::PATCH_EXECUTABLE_NUMBER, 100, true)},
      {login::PatchFileBegin(login::PATCH_PATCHER_NUMBER, 100, true)},
  };
  for (const auto& C : Cases) {
    NewConnection();
    GUIMessageQueue.PushMessage({MSG_MESSAGE_OF_THE_DAY, 0, 0});
    // The block and the session key share the frame with the refused start. The empty session key
    // checked after the loop shows that reading stopped at the refusal.
    Receive({C.Begin, login::PatchBlock(Bytes(100)), login::SessionKey("not read")});
    EXPECT_EQ(PatchData, nullptr);
    EXPECT_EQ(ConnectionState, OFFLINE);
    const auto Queued = Messages();
    // Just the box remains, so the message of the day queued before was dropped. The ASSERT also
    // guards the access to Queued[0].
    ASSERT_EQ(Queued.size(), 1u);
    EXPECT_EQ(Queued[0].Text.rfind("Error|The login server offered a new version", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(GetFilePath(EXECUTABLE_FILE, true)));
    EXPECT_FALSE(std::filesystem::exists(GetFilePath(PATCHER_FILE, true)));
    // A refusal is told to the user but files no error report, unlike the failures that
    // ExpectConnectionFailed checks.
    EXPECT_EQ(GetNumberOfErrorReports(), 0);
  }
  EXPECT_EQ(TAccountManager::getInstance().getSessionKey(), "");
}

TEST_F(LoginPacketTest, PatchStartErrors) {
  const struct {
    TBytes Packet;
    std::string Error;
  } Cases[] = {
      {login::PatchFileBegin(login::PATCH_PATCHER_NUMBER, 10, false), "no patch for patch.exe"},
      {login::PatchFileBegin(5, 10, false), "no showerror file under Windows"},
      {login::PatchFileBegin(5, 10, true), "no showerror file under Windows"},
      {login::PatchFileBegin(6, 10, true), "unknown patch file number (Number = 6)"},
      {login::PatchFileBegin(1, (1u << 30) + 1, true), "patch file too large (Size = 1073741825) (Number = 1)"},
  };
  for (const auto& C : Cases) {
    // The case before has left the connection offline.
    NewConnection();
    Receive({C.Packet});
    ExpectConnectionFailed(C.Error);
    EXPECT_EQ(PatchData, nullptr);
  }
  // At the limit the download starts.
  NewConnection();
  // The limit is inclusive: 1073741824 bytes are accepted, while one more was refused above.
  Receive({login::PatchFileBegin(1, 1u << 30, true)});
  EXPECT_NE(PatchData, nullptr);
  // The result tells whether a download was running, so the second call returns false.
  EXPECT_TRUE(AbortPatchDownload());
  EXPECT_FALSE(AbortPatchDownload());
}

TEST_F(LoginPacketTest, SecondBeginWhileADownloadRuns) {
  // 700 of the 1000 bytes are still to come when the second start arrives, which is the figure in
  // the expected text.
  Receive({login::PatchFileBegin(2, 1000, true), login::PatchBlock(Bytes(300))});
  Receive({login::PatchFileBegin(3, 50, true)});
  ExpectConnectionFailed(
      "assertion failed (OldPatchFileNumber = 2) (OldPatchDataSize-OldPatchDataCount = 700), "
      "reason:\nPatchData==NULL");
  NewConnection();
  Receive({login::PatchFileBegin(2, 1000, false)});
  // Discards the dialog that the start of a delta patch queues.
  Messages();
  Receive({login::PatchFileBegin(2, 1000, false)});
  ExpectConnectionFailed("assertion failed, reason:\nPatchData==NULL");
}

TEST_F(LoginPacketTest, CancelEndsTheDownloadAndTheConnection) {
  CancelPatchDownload();  // nothing runs: nothing happens
  EXPECT_EQ(ConnectionState, CONNECTED_ADMIN);
  Receive({login::PatchFileBegin(1, 1000, true)});
  // Queued so that the empty queue below shows that cancelling drops waiting messages too.
  GUIMessageQueue.PushMessage({MSG_MESSAGE_OF_THE_DAY, 0, 0});
  CancelPatchDownload();
  EXPECT_EQ(PatchData, nullptr);
  EXPECT_EQ(ConnectionState, OFFLINE);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(LoginPacketTest, ErrorTextsAndNotices) {
  Receive({login::LoginErrorMessage("Account disabled.")});
  EXPECT_EQ(ConnectionState, OFFLINE);
  EXPECT_EQ(Messages(),
            (std::vector<TMessage>{{MSG_MESSAGE_BOX, 0, "Sorry|Account disabled."}, {MSG_ENTER_GAME_DIALOG, 0, ""}}));
  const struct {
    uint8_t What;
    std::vector<TMessage> Queued;
  } Requests[] = {
      {0, {{MSG_TOKEN_DIALOG, 92, ""}, {MSG_RECONNECT_LOGIN_SERVER, 0, ""}}},
      {1, {{MSG_CLIENT_UPDATE_NOTICE, 0, ""}}},
      {2, {{MSG_CLIENT_UPDATE_NOTICE, 2, ""}}},
  };
  for (const auto& R : Requests) {
    NewConnection();
    // Cleared in each round, so the check below sees the effect of this request alone; request 0
    // is the one that sets it.
    Settings.LinkedAuthenticator = false;
    Receive({login::LoginInformationRequest(R.What)});
    EXPECT_EQ(ConnectionState, OFFLINE);
    EXPECT_EQ(Messages(), R.Queued);
    EXPECT_EQ(Settings.LinkedAuthenticator, R.What == 0);
  }
  NewConnection();
  Receive({login::LoginInformationRequest('A')});
  // One report is expected in total, so this also shows that the error text and the three known
  // requests filed none.
  ExpectConnectionFailed(
      "Login server requested additional information, but client doesn't know how to supply it "
      "(static_cast<Byte>(RequestedInformation) = A)");
}

TEST_F(LoginPacketTest, UnknownLoginPacketEndsTheConnectionWithABox) {
  Receive({login::SessionKey("key-1"), TBytes{0x01}, login::SessionKey("key-2")});
  ExpectConnectionFailed("unknown packet type during login (Type = 1)");
  // The packet before the unknown one has taken effect, the one behind it has not been read.
  EXPECT_EQ(TAccountManager::getInstance().getSessionKey(), "key-1");
  EXPECT_EQ(GetRecentPacketTypes()[0], 0x01);
  // A truncated packet: the reader's error, the same road.
  NewConnection();
  // A session key packet that announces five characters (05 00, low byte first) and carries one.
  Receive({TBytes{0x28, 0x05, 0x00, 'a'}});
  EXPECT_EQ(ConnectionState, OFFLINE);
  EXPECT_EQ(Messages().size(), 1u);
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_NE(GetErrorReportText(0).find("Position<=Size-Length"), std::string::npos) << GetErrorReportText(0);
  ClearErrorReports();
}

TEST_F(LoginPacketTest, MessageOfTheDayAndSurvey) {
  // The number before the line break identifies the message and is stored in Settings.LastMotD;
  // the rest is the text shown. The same number again queues nothing.
  Receive({login::MessageOfTheDay("17\nWelcome")});
  EXPECT_EQ(Messages(), (std::vector<TMessage>{{MSG_MESSAGE_OF_THE_DAY, 0, ""}}));
  EXPECT_EQ(GetMessageOfTheDay(), "Welcome");
  Receive({login::MessageOfTheDay("17\nWelcome")});
  EXPECT_TRUE(Messages().empty());

  // A survey invitation: the record goes with the message, and a message of
  // the day in the same login is dropped unseen.
  Receive({login::SurveyInvitation(5, "Tell us", "tok", 0xFFFFFFF0), login::MessageOfTheDay("18\nNew")});
  // Taken by hand and not through Messages, which would free the record before it could be read.
  auto Queued = GUIMessageQueue.PopMessage();
  ASSERT_EQ(Queued->Type, MSG_SURVEY_INVITATION_DIALOG);
  const auto* Record = MessagePointer<TSurveyInvitationData>(Queued->Data1);
  EXPECT_EQ(Record->SurveyId, 5u);
  EXPECT_EQ(Record->Text, "Tell us");
  EXPECT_EQ(Record->Link, "tok");
  EXPECT_EQ(Record->EndDate, int64_t{0xFFFFFFF0});
  Queued->FreeMessageData();
  delete Queued;
  EXPECT_TRUE(Messages().empty());
  // Still 17: the dropped message 18 does not count as seen.
  EXPECT_EQ(Settings.LastMotD, 17);
  EXPECT_EQ(Settings.Survey.Id, 5);
  EXPECT_EQ(Settings.Survey.State, SURVEY_NOT_ANSWERED);

  // Answered: not shown again for the same id; a new id is.
  Settings.Survey.State = SURVEY_ANSWERED;
  SurveyInvitationPosted = false;
  Receive({login::SurveyInvitation(5, "Tell us", "tok", 1)});
  EXPECT_TRUE(Messages().empty());
  // A new id also sets the stored state back to not answered.
  Receive({login::SurveyInvitation(6, "Again", "tok", 1)});
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Settings.Survey.State, SURVEY_NOT_ANSWERED);
}

TEST_F(LoginPacketTest, CharacterListFillsTheAccount) {
  // Characters refer to their world by its id, not by position, and id 9 is in no entry of the
  // world list.
  Receive({login::SessionKey("abc"),
           login::CharacterList({{1, "Alpha", "127.0.0.1", 7172, 0}, {2, "Beta", "beta.example", 7173, 1}},
                                {{2, "Zed"}, {1, "Ann"}, {2, "Bob"}, {9, "Lost"}}, 0, 1, 1234567)});
  TAccountManager& Account = TAccountManager::getInstance();
  EXPECT_EQ(Account.getSessionKey(), "abc");
  const auto Characters = Account.getCharacters();
  ASSERT_EQ(Characters.size(), 4u);
  // The packet's order is kept, neither sorted by name nor grouped by world.
  EXPECT_EQ(Characters[0].Name, "Zed");
  EXPECT_EQ(Characters[0].WorldName, "Beta");
  EXPECT_EQ(Characters[0].PreviewState, 1);
  EXPECT_EQ(Characters[0].Host.getHostName(), "beta.example");
  EXPECT_EQ(Characters[0].Host.getPort(), 7173);
  EXPECT_EQ(Characters[1].Name, "Ann");
  EXPECT_EQ(Characters[1].Host.getHostName(), "127.0.0.1");
  EXPECT_EQ(Characters[1].Host.getPort(), 7172);
  // The host is stored by name without being looked up, even when the name is a numeric address.
  EXPECT_FALSE(Characters[1].Host.hasAddress());
  // A character of a world the packet did not list cannot be played.
  EXPECT_EQ(Characters[3].WorldName, "");
  // The character still appears in the list, with an empty world name and a preview state that
  // differs from the 0 and 1 of the listed worlds.
  EXPECT_EQ(Characters[3].PreviewState, 2);
  EXPECT_EQ(Account.getActiveCharacter(), Account.charactersEnd());
  EXPECT_EQ(AccountState, 0);
  EXPECT_EQ(Messages(), (std::vector<TMessage>{{MSG_SELECT_CHARACTER_DIALOG, 300, ""}}));

  // A preselected character connects at once.
  NewConnection();
  Account.setPreselectedCharacter("Bob");
  Receive({login::CharacterList({{2, "Beta", "b", 1, 0}}, {{2, "Ann"}, {2, "Bob"}}, 1, 0, 0)});
  ASSERT_NE(Account.getActiveCharacter(), Account.charactersEnd());
  EXPECT_EQ(Account.getActiveCharacter()->Name, "Bob");
  // The preselection is used up by the list that it matched.
  EXPECT_EQ(Account.getPreselectedCharacter(), "");
  EXPECT_EQ(AccountState, 1);
  EXPECT_EQ(Messages(), (std::vector<TMessage>{{MSG_CONNECT_GAME_SERVER, 0, ""}, {MSG_CONNECTING_GAME, 0, ""}}));
}

TEST_F(LoginPacketTest, LongCharacterNamesAreCut) {
  Receive({login::CharacterList({{1, "W", "h", 1, 0}}, {{1, std::string(40, 'x')}}, 0, 0, 0)});
  // Of 40 characters 29 are kept. With at(), an empty list throws instead of being read out of
  // range.
  EXPECT_EQ(TAccountManager::getInstance().getCharacters().at(0).Name, std::string(29, 'x'));
}

}  // namespace
