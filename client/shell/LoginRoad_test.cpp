// The login road end to end: the client logs in to the loopback login server
// through the real socket, host lookup and event loop. The test queues what
// the login dialogs post and lets the message pump run it; the GUI messages
// that the road posts then wait in the queue (a dialog stands open, as the
// download dialog would) and the test reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "graphics/Graphics.h"
#include "graphics/GraphicsFixture.h"
#include "gui/ActionState.h"
#include "gui/GUI.h"
#include "platform/events/EventLoop.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/HostManager.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "shell/Control.h"
#include "shell/InputRouting.h"
#include "shell/MainFrm.h"
#include "shell/MessagePump.h"
#include "support/ErrorReports.h"
#include "support/InstallSettings.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/Utils.h"
#include "support/tsysteminformation.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/login/LoginServer.h"
#include "world/Objects.h"

namespace {

namespace login = tools::login;
using login::TBytes;

const tools::keys::TKeyPair& TestKey() {
  static const tools::keys::TKeyPair Key = tools::keys::GenerateKeyPair(4242);
  return Key;
}

struct TQueued {
  int Type;
  intptr_t Data1;
  std::string Text;
  bool operator==(const TQueued&) const = default;
};
std::ostream& operator<<(std::ostream& Out, const TQueued& M) {
  return Out << "{" << M.Type << ", " << M.Data1 << ", \"" << M.Text << "\"}";
}

class LoginRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() / ("orvek-road-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(Folder / "user");
    std::filesystem::create_directories(Folder / "app");
    ::setenv("XDG_CACHE_HOME", (Folder / "cache").c_str(), 1);
    InitPaths((Folder / "user").c_str());
    FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", (Folder / "app").c_str());
    SetDefaultSettings();
    // The wait boxes that the pump opens on the way measure their texts.
    tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false),
                          tools::gfx::EncodePictures(GraphicsFixture::StandardPictures()));
    LoadPictureFile();
    InitGUILook();
    InitGuiImageRects();
    GUIMessageQueue.ClearMessages();
    ClearErrorReports();
    ReconnectPending = false;  // a reconnection that an earlier test left waiting
    // A dialog stands open, as the download dialog would: the pump, which
    // the patch download runs, takes no message, and the test reads them.
    ModalWindow = new CGUIComposite;
    SetActionState(ACTIONSTATE_MODAL_DIALOG);

    TSystemInformation& Info = GetSystemInformation();
    Info = TSystemInformation{};  // not what an earlier test gathered
    Info.m_OSVersion = OS_LINUX_UNKNOWN;
    Info.m_PhysicalMemory = 2048;
    Info.m_FeaturesEDX = 0xBFEBFBFF;
    Info.m_FeaturesECX = 0x7FFAFBBF;
    Info.m_OpenGLUsable = true;
    Info.m_GLRenderer = "Mesa llvmpipe";
    Info.m_GLVersion = "4.5 (Core Profile)";
    ObjectTypeSignature = 0x5A5A0001;
    SpriteSignature = 0x5A5A0002;
    PictureSignature = 0x5A5A0003;

    TAccountManager& Account = TAccountManager::getInstance();
    Account.clearCharacters();
    Account.setLogin("orvek");
    Account.setPassword("correct horse");
    Account.setToken("");

    Expected.Account = "orvek";
    Expected.Password = "correct horse";
    Expected.Token = "";
    Expected.SystemInformation.resize(SYSTEM_INFORMATION_SIZE);
    WriteSystemInformation(Expected.SystemInformation.data());
    Expected.StayLoggedIn = 1;
    Expected.FeaturesEDX = 0xBFEBFBFF;
    Expected.FeaturesECX = 0x7FFAFBBF;
    Expected.ObjectTypeSignature = 0x5A5A0001;
    Expected.SpriteSignature = 0x5A5A0002;
    Expected.PictureSignature = 0x5A5A0003;
    Expected.OpenGLUsable = 1;
    Expected.Renderer = "Mesa llvmpipe";
    Expected.Version = "4.5 (Core Profile)";

    Loop = std::make_unique<platform::EventLoop>();
    SetHostLookupWindow(&CMainFrame::OnHostResolved);
  }

  void TearDown() override {
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    ExitNetwork();
    SetHostLookupWindow(nullptr);
    Loop.reset();
    Server.reset();
    GUIMessageQueue.ClearMessages();
    FreePatchData();
    SetConnectionState(OFFLINE);
    SetInstallSettings(GetDefaultInstallSettings());
    std::filesystem::remove_all(Folder);
  }

  // The server, the installation pointing the login-host table at it, and
  // the network started.
  void Start(std::vector<login::TScenario> Scenarios, int HostRows = 1) {
    Server = std::make_unique<login::LoginServer>(TestKey(), Expected, std::move(Scenarios));
    TInstallSettings Install;
    Install.PublicModulus = TestKey().Modulus;
    for (int i = 0; i < HostRows; ++i) Install.LoginHosts.push_back({"127.0.0.1", Server->Port()});
    SetInstallSettings(Install);
    InitNetwork(EventConnectionEstablished, EventPacketReceived, EventConnectionFailed);
  }

  // The standing dialog closes, the pump runs the queued messages, and a
  // dialog stands open again.
  static void Pump(std::vector<CMessageQueue::TMessageData> Messages) {
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    for (const CMessageQueue::TMessageData& Message : Messages) GUIMessageQueue.PushMessage(Message);
    ProcessGUIMessage();
    EXPECT_TRUE(GUIMessageQueue.IsEmpty());
    // The wait box the pump opened gives way to the stand-in dialog.
    CloseModalWindow();
    ModalWindow = new CGUIComposite;
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
  }
  // What the enter-game dialog posts.
  static void ConnectLogin() { Pump({{MSG_CONNECT_LOGIN_SERVER, 0, 0}, {MSG_CONNECTING_LOGIN, 0, 0}}); }

  // Runs the loop until the server has finished Connections connections and
  // the client is offline again.
  void RunUntilOffline(int Connections) {
    ASSERT_TRUE(Loop->RunUntil([&] {
      return Server->FinishedCount() >= Connections && ConnectionState == OFFLINE && PlayerSocket == nullptr;
    })) << "state "
        << ConnectionState << ", finished " << Server->FinishedCount();
    EXPECT_EQ(Server->Failures(), std::vector<std::string>());
  }

  // Takes the queued messages; payload records stay for the caller in Taken.
  std::vector<TQueued> Messages() {
    std::vector<TQueued> Out;
    while (!GUIMessageQueue.IsEmpty()) {
      std::unique_ptr<CMessageQueue::TMessageData> M(GUIMessageQueue.PopMessage());
      std::string Text;
      if (M->Type == MSG_MESSAGE_BOX)
        Text = std::string(MessagePointer<const char>(M->Data1)) + "|" + MessagePointer<const char>(M->Data2);
      if (M->Type == MSG_SURVEY_INVITATION_DIALOG) Text = MessagePointer<TSurveyInvitationData>(M->Data1)->Text;
      Out.push_back(
          {M->Type, M->Type == MSG_MESSAGE_BOX || M->Type == MSG_SURVEY_INVITATION_DIALOG ? 0 : M->Data1, Text});
      M->FreeMessageData();
    }
    return Out;
  }

  static TBytes ReadFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(In), {});
  }

  std::filesystem::path Folder;
  login::TExpectedLogin Expected;
  std::unique_ptr<platform::EventLoop> Loop;
  std::unique_ptr<login::LoginServer> Server;
};

TEST_F(LoginRoadTest, LogsInOnTheNextHostAfterALoginServerError) {
  const login::TWorld World{7, "Orvania", "127.0.0.1", 7172, 0};
  Start({{{{login::LoginServerError("database offline")}}},
         {{{login::MessageOfTheDay("3\nWelcome to Orvania."), login::SessionKey("4f2a9c"),
            login::PerformanceReportFlag(1)},
           {login::CharacterList({World}, {{7, "Sir Test"}, {7, "Lady Test"}}, 0, 1, 1900000000)}}}},
        2);
  ConnectLogin();
  RunUntilOffline(2);

  // The same credentials went to both hosts; the first is disabled.
  const auto Requests = Server->Requests();
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[1].Account, "orvek");
  EXPECT_EQ(Requests[1].Password, "correct horse");
  EXPECT_NE(Requests[0].Key, Requests[1].Key);
  int Disabled = 0;
  for (auto Host = hostsBegin(); Host != hostsEnd(); ++Host)
    if (!Host->isEnabled()) Disabled += Host->getLastError() == LOGIN_SERVER_ERROR_CODE ? 1 : 100;
  EXPECT_EQ(Disabled, 1);

  // The character list is stored, with its world at the loopback address.
  TAccountManager& Account = TAccountManager::getInstance();
  EXPECT_EQ(Account.getSessionKey(), "4f2a9c");
  const auto Characters = Account.getCharacters();
  ASSERT_EQ(Characters.size(), 2u);
  EXPECT_EQ(Characters[0].Name, "Sir Test");
  EXPECT_EQ(Characters[1].Name, "Lady Test");
  EXPECT_EQ(Characters[1].WorldName, "Orvania");
  EXPECT_TRUE(PerformanceReportAllowed);

  // The messages of the road wait for the pump.
  EXPECT_EQ(Messages(),
            (std::vector<TQueued>{{MSG_MESSAGE_OF_THE_DAY, 0, ""}, {MSG_SELECT_CHARACTER_DIALOG, 300, ""}}));
  // As the pump: the box shows the kept message, the character selection
  // makes a character active, whose world is the loopback game server.
  EXPECT_EQ(GetMessageOfTheDay(), "Welcome to Orvania.");
  Account.setActiveCharacter(1);
  const auto Active = Account.getActiveCharacter();
  ASSERT_NE(Active, Account.charactersEnd());
  EXPECT_EQ(Active->Name, "Lady Test");
  EXPECT_EQ(Active->Host.getHostName(), "127.0.0.1");
  EXPECT_EQ(Active->Host.getPort(), 7172);
  EXPECT_EQ(GetNumberOfErrorReports(), 0) << GetErrorReportText(0);
}

TEST_F(LoginRoadTest, TokenRequestThenLoginWithTheToken) {
  login::TExpectedLogin WithToken = Expected;
  WithToken.Token = "493817";
  Start({{{{login::LoginInformationRequest(0)}}},
         {{{login::SessionKey("k"), login::CharacterList({{1, "W", "127.0.0.1", 7172, 0}}, {{1, "A"}}, 0, 0, 0)}},
          WithToken}});
  ConnectLogin();
  RunUntilOffline(1);
  EXPECT_TRUE(Settings.LinkedAuthenticator);
  EXPECT_EQ(Messages(), (std::vector<TQueued>{{MSG_TOKEN_DIALOG, 92, ""}, {MSG_RECONNECT_LOGIN_SERVER, 0, ""}}));
  // The token dialog stores the token; the pump's reconnect, offline now,
  // starts the login road again.
  EXPECT_TRUE(TokenDialogOk("493817"));
  Pump({{MSG_RECONNECT_LOGIN_SERVER, 0, 0}});
  RunUntilOffline(2);
  EXPECT_EQ(TAccountManager::getInstance().getCharacters().size(), 1u);
  EXPECT_EQ(Messages(), (std::vector<TQueued>{{MSG_SELECT_CHARACTER_DIALOG, 300, ""}}));
}

TEST_F(LoginRoadTest, DataFilePatchesWholeAndDelta) {
  // The current picture file carries the signature the client loaded.
  const TBytes OldPictures = {0x03, 0x00, 0x5A, 0x5A, 10, 11, 12, 13, 14, 15};
  std::ofstream(GetFilePath(PICTURE_FILE, false), std::ios::binary)
      .write(reinterpret_cast<const char*>(OldPictures.data()), long(OldPictures.size()));
  TBytes Sprites(1000);
  for (size_t i = 0; i < Sprites.size(); ++i) Sprites[i] = uint8_t(i * 7);
  TBytes Delta = login::PatchCopy(4);
  for (const TBytes& Part : {login::PatchSkip(2), login::PatchInsert({'n', 'e', 'w'}), login::PatchCopy(4)})
    Delta.insert(Delta.end(), Part.begin(), Part.end());

  std::vector<std::vector<TBytes>> Frames;
  for (const TBytes& P : login::PatchPackets(login::PATCH_SPRITES_NUMBER, Sprites, true, 300)) Frames.push_back({P});
  for (const TBytes& P : login::PatchPackets(login::PATCH_PICTURES_NUMBER, Delta, false)) Frames.push_back({P});
  Start({{Frames}});
  ConnectLogin();
  RunUntilOffline(1);

  EXPECT_EQ(ReadFile(GetFilePath(SPRITE_FILE, true)), Sprites);
  EXPECT_EQ(ReadFile(GetFilePath(PICTURE_FILE, true)), (TBytes{0x03, 0x00, 0x5A, 0x5A, 'n', 'e', 'w', 12, 13, 14, 15}));
  EXPECT_EQ(ReadFile(GetFilePath(PICTURE_FILE, false)), OldPictures);
  EXPECT_EQ(Messages(), (std::vector<TQueued>{{MSG_WAIT_FOR_DISCONNECT, 0, ""},
                                              {MSG_INSTALL_PICTURE_FILE, 0, ""},
                                              {MSG_DOWNLOAD_DIALOG, PICTURE_FILE, ""},
                                              {MSG_WAIT_FOR_DISCONNECT, 0, ""},
                                              {MSG_INSTALL_SPRITE_FILE, 0, ""},
                                              {MSG_RELOAD_SPRITES, 0, ""},
                                              {MSG_RECONNECT_LOGIN_SERVER, 0, ""},
                                              {MSG_RELOAD_PICTURES, 0, ""},
                                              {MSG_RECONNECT_LOGIN_SERVER, 0, ""}}));
}

TEST_F(LoginRoadTest, ErrorMessageAfterASurvey) {
  Start({{{{login::SurveyInvitation(12, "How do you like it?", "a1b2", 1900000000),
            login::MessageOfTheDay("9\nNot shown"), login::LoginErrorMessage("Wrong password.")}}}});
  ConnectLogin();
  RunUntilOffline(1);
  EXPECT_EQ(Messages(), (std::vector<TQueued>{{MSG_SURVEY_INVITATION_DIALOG, 0, "How do you like it?"},
                                              {MSG_MESSAGE_BOX, 0, "Sorry|Wrong password."},
                                              {MSG_ENTER_GAME_DIALOG, 0, ""}}));
  EXPECT_EQ(Settings.LastMotD, 0);
}

TEST_F(LoginRoadTest, ProgramUpdateIsRefusedAndBadInputEndsTheConnection) {
  Start(
      {{{{login::PatchFileBegin(login::PATCH_EXECUTABLE_NUMBER, 100, false)}, {login::PatchBlock(TBytes(100, 0x90))}}},
       {{{login::MessageOfTheDay("1\nHi"), TBytes{0x63}}}}});
  ConnectLogin();
  RunUntilOffline(1);
  auto Queued = Messages();
  ASSERT_EQ(Queued.size(), 1u);
  EXPECT_EQ(Queued[0].Text.rfind("Error|The login server offered a new version", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(GetFilePath(EXECUTABLE_FILE, true)));

  ConnectLogin();
  RunUntilOffline(2);
  EXPECT_EQ(Messages(), (std::vector<TQueued>{
                            {MSG_MESSAGE_OF_THE_DAY, 0, ""},
                            {MSG_MESSAGE_BOX, 0, "Connection failed|unknown packet type during login (Type = 99)"}}));
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_NE(GetErrorReportText(0).find("Last Packet Types: 099 020"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(GetFilePath(ERRORLOG_FILE, false)));
  ClearErrorReports();
}

}  // namespace
