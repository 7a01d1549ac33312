// The whole road in this process under Xvfb: the application starts in a
// folder of its own and runs its loop; the test posts what the login dialog
// would post through the loop's post target and chooses in the character
// dialog with the keys; the client
// logs in to the loopback login server, connects to the loopback game
// server, enters the world (the window's title names the character) and
// takes steps east: the first as the arrow key sends it, the second planned
// while the first is still running and sent by the message pump when that
// step ends. The game server decodes both. Then the server's talk lands in
// the console's tabs, and a line typed with the keys goes out as a say that
// the server decodes. The game's clock is a fake one
// that moves only when the test moves it (and by the renderer's unpaced
// waits, a millisecond now and then).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "chat/ConsoleWindow.h"
#include "dialogs/DialogsReportPlayer.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsFixture.h"
#include "graphics/SpriteFile.h"
#include "gui/DialogElements.h"
#include "gui/DialogsGeneric.h"
#include "gui/GUI.h"
#include "platform/sys/Clock.h"
#include "platform/window/MainWindow.h"
#include "platform/window/MessageBox.h"
#include "protocol/AccountManager.h"
#include "protocol/Commands.h"
#include "protocol/Connection.h"
#include "protocol/HostManager.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "shell/AppFolderFixture.h"
#include "shell/InputRouting.h"
#include "shell/MainFrm.h"
#include "shell/MainWindow.h"
#include "shell/PlayerApp.h"
#include "support/InstallSettings.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "support/tsysteminformation.h"
#include "tools/codec/FrameCodec.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/GameServer.h"
#include "tools/login/LoginServer.h"
#include "world/Creatures.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"
#include "world/Walking.h"

namespace {

namespace fs = std::filesystem;
namespace game = tools::game;
namespace login = tools::login;
namespace w = tools::dat::world;

const tools::keys::TKeyPair& TestKey() {
  static const tools::keys::TKeyPair Key = tools::keys::GenerateKeyPair(1618);
  return Key;
}

constexpr uint32_t PLAYER = 0x10000042;
constexpr const char* SESSION_KEY = "e2e5e55";
// The single-step command east.
constexpr uint8_t STEP_EAST = 0x66;

enum EStep { STEP_PENDING, STEP_ENTERED, STEP_FIRST_WALK, STEP_SECOND_WALK, STEP_TALK, STEP_SAY };

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = MakeAppFolder("orvek-e2e-");
    // No frame pacing: the renderer does not wait, so the fake clock stands.
    std::ofstream(Root / "user" / "Orvek.cfg") << "Version = 1100\nWindowsMousepointer = no\nConfineFramerate = 250\n";
    // The login host is set once the login server runs.
    TInstallSettings Install;
    Install.PublicModulus = TestKey().Modulus;
    Install.LoginHosts.push_back({"127.0.0.1", 1});
    SetInstallSettings(Install);
    Previous = fs::current_path();
    fs::current_path(Root / "app");
  }
  void TearDown() override {
    fs::current_path(Previous);
    SetInstallSettings(GetDefaultInstallSettings());
    TAccountManager::getInstance().clearCharacters();
    // The program ends its network without leaving the game state.
    SetConnectionState(OFFLINE);
    GUIMessageQueue.ClearMessages();
    std::error_code Ignored;
    fs::remove_all(Root, Ignored);
  }

  // The game server's script: login success and the pending state, the
  // world with the player on grass, then two steps east, each answered by
  // the player's move and the row that comes into view.
  static game::TGameScript Script(int OpenChannels) {
    const game::TTypeTable Types = game::TTypeTable::TestWorld();
    game::TGameScript Script;
    Script.Login.SessionKey = SESSION_KEY;
    Script.Login.Character = "Lady Test";
    Script.Login.Signature = uint16_t(w::Signature);
    Script.Login.CheckSignature = true;
    Script.WaitForClientClose = true;
    auto World = std::make_shared<game::TWorldMap>();
    game::TPosition Player{32100, 32200, 7};
    for (int dx = -12; dx <= 16; ++dx)
      for (int dy = -10; dy <= 10; ++dy)
        World->At({uint16_t(Player.X + dx), uint16_t(Player.Y + dy), 7}).Things = {game::Object(w::Grass)};
    World->At(Player).Things.push_back(game::NewCreature(PLAYER, "Lady Test", w::Human));

    game::TLoginSuccess Success;
    Success.PlayerId = PLAYER;
    game::TStep Pending;
    Pending.Name = "pending";
    Pending.Packets = {game::LoginSuccess(Success), game::PendingStateEntered()};
    Pending.Expected = {game::Command(game::CMD_ENTER_WORLD)};
    for (int i = 0; i < OpenChannels; ++i) Pending.Expected.push_back({game::CMD_JOIN_CHANNEL, {}});
    Script.Steps.push_back(Pending);
    game::TStep Entered;
    Entered.Name = "entered";
    Entered.Packets = {game::WorldEntered(), game::FullMap(*World, Player, Types)};
    Entered.Expected = {game::SetTactics(2, 0, 1, 0)};
    Entered.Hold = true;
    Script.Steps.push_back(Entered);
    auto Position = std::make_shared<game::TPosition>(Player);
    for (const char* Name : {"first walk", "second walk"}) {
      game::TStep Walk;
      Walk.Name = Name;
      Walk.Expected = {game::Command(STEP_EAST)};
      // The server lets the step happen.
      Walk.Action = [World, Types, Position](game::TGameSession& Session) {
        const game::TPosition From = *Position;
        const game::TPosition To{uint16_t(From.X + 1), From.Y, From.Z};
        game::TField& Here = World->At(From);
        const game::TThing Own = Here.Things.back();
        const uint8_t Stack = uint8_t(Here.Things.size() - 1);
        Here.Things.pop_back();
        game::TCreatureThing Known = std::get<game::TCreatureThing>(Own);
        Known.Form = game::KNOWN_CREATURE;
        game::AddThing(World->At(To), Known, Types);
        *Position = To;
        Session.Send({game::MoveCreature(From, Stack, To), game::RightRow(*World, To, Types)});
      };
      Script.Steps.push_back(Walk);
    }
    // Talk for the console: another player's say and an event notice; then
    // the say the player types.
    game::TStep Talk;
    Talk.Name = "talk";
    game::TTalk Say;
    Say.Statement = 5;
    Say.Speaker = "Bob";
    Say.Level = 12;
    Say.Code = 1;
    Say.Position = Player;
    Say.Text = "hi there";
    game::TMessage Notice;
    Notice.Code = 17;
    Notice.Text = "The gates open at dawn.";
    Talk.Packets = {game::Talk(Say), game::Message(Notice)};
    Talk.Hold = true;
    Script.Steps.push_back(Talk);
    game::TStep Typed;
    Typed.Name = "typed say";
    Typed.Expected = {game::Command(game::CMD_TALK, {game::WIRE_TALK_SAY, 5, 0, 'h', 'e', 'l', 'l', 'o'})};
    Script.Steps.push_back(Typed);
    return Script;
  }

  fs::path Root;
  fs::path Previous;
};

TEST_F(EndToEndTest, LogsInEntersTheWorldAndThePumpSendsThePlannedStep) {
  if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
  // The game's clock: it starts now and moves only when the test says so.
  platform::sys::FakeClock Clock(platform::sys::MonotonicNanoseconds());
  std::unique_ptr<login::LoginServer> LoginServer;
  std::unique_ptr<game::TLoopbackGameServer> GameServer;
  CPlayerApp App;
  // Start-up measures the processor's clock against the clock: here time
  // moves with every read.
  Clock.setStepPerRead(1000000);
  ASSERT_TRUE(App.InitInstance("engine 0 path " + (Root / "user").string()));
  Clock.setStepPerRead(0);
  platform::EventLoop& Loop = App.getLoop();
  auto* Window = static_cast<platform::window::MainWindow*>(App.getFrame()->getWindow()->handle());
  ASSERT_NE(Window, nullptr);
  EXPECT_EQ(Window->title(), "Orvek");

  // The servers, expecting what this machine's client sends.
  GameServer = std::make_unique<game::TLoopbackGameServer>(TestKey(), Script(int(Settings.OpenChannel.size())));
  const TSystemInformation& Info = GetSystemInformation();
  login::TExpectedLogin Expected;
  Expected.Account = "orvek";
  Expected.Password = "correct horse";
  Expected.SystemInformation.resize(login::SYSTEM_INFORMATION_SIZE);
  WriteSystemInformation(Expected.SystemInformation.data());
  Expected.FeaturesEDX = Info.m_FeaturesEDX;
  Expected.FeaturesECX = Info.m_FeaturesECX;
  Expected.ObjectTypeSignature = ObjectTypeSignature;
  Expected.SpriteSignature = SpriteSignature;
  Expected.PictureSignature = PictureSignature;
  Expected.Direct3D9Usable = Info.m_Direct3D9Usable ? 1 : 0;
  Expected.OpenGLUsable = Info.m_OpenGLUsable ? 1 : 0;
  Expected.Renderer = Info.m_GLRenderer;
  Expected.Version = Info.m_GLVersion;
  const login::TWorld World{3, "Orvania", "127.0.0.1", GameServer->Port(), 0};
  LoginServer = std::make_unique<login::LoginServer>(
      TestKey(), Expected,
      std::vector<login::TScenario>{{{{login::SessionKey(SESSION_KEY),
                                       login::CharacterList({World}, {{3, "Sir Test"}, {3, "Lady Test"}}, 0, 1, 0)}}}});
  TInstallSettings Install = GetInstallSettings();
  Install.LoginHosts = {{"127.0.0.1", LoginServer->Port()}};
  SetInstallSettings(Install);
  InitHostList();

  // The enter-game dialog: the account, then the login pair.
  auto Target = Loop.GetPostTarget();
  ASSERT_TRUE(Target->Post([] {
    TAccountManager& Account = TAccountManager::getInstance();
    Account.setLogin("orvek");
    Account.setPassword("correct horse");
    Account.setToken("");
    GUIMessageQueue.PushMessage({MSG_CONNECT_LOGIN_SERVER, 0, 0});
    GUIMessageQueue.PushMessage({MSG_CONNECTING_LOGIN, 0, 0});
  }));
  ASSERT_TRUE(Loop.RunUntil(
      [&] {
        return LoginServer->FinishedCount() >= 1 && ConnectionState == OFFLINE &&
               TAccountManager::getInstance().getCharacters().size() == 2;
      },
      60000))
      << "state " << ConnectionState;
  EXPECT_EQ(LoginServer->Failures(), std::vector<std::string>());
  EXPECT_EQ(TAccountManager::getInstance().getSessionKey(), SESSION_KEY);

  // The character dialog opens once the "Connecting" box has given way: Down
  // and Enter choose the second character, and the dialog posts the game pair.
  ASSERT_TRUE(Loop.RunUntil(
      [] {
        auto* Dialog = dynamic_cast<CGUIModalDialog*>(ModalWindow);
        return Dialog != nullptr && std::string(Dialog->Caption) == "Select Character";
      },
      60000));
  HandleKey(GUIKEY_DOWN);
  HandleKey(13);
  auto StepsDone = [&](int Steps) {
    return Loop.RunUntil([&] { return GameServer->StepsDone() >= Steps || !GameServer->Failures().empty(); }, 60000) &&
           GameServer->Failures().empty();
  };
  ASSERT_TRUE(StepsDone(STEP_PENDING + 1)) << testing::PrintToString(GameServer->Failures());
  ASSERT_TRUE(GameServer->LastLogin());
  EXPECT_EQ(GameServer->LastLogin()->Character, "Lady Test");
  EXPECT_EQ(Window->title(), "Orvek - Lady Test");

  GameServer->Go();
  ASSERT_TRUE(StepsDone(STEP_ENTERED + 1)) << testing::PrintToString(GameServer->Failures());
  EXPECT_EQ(ConnectionState, GAME_RUNNING);
  EXPECT_TRUE(MainWindow->GameMode);
  EXPECT_TRUE(MainWindow->InGame);
  ASSERT_EQ(PlayerPositionX, 32100);
  TCreature* Own = GetCreature(PLAYER);
  ASSERT_NE(Own, nullptr);

  // The arrow key, through the controller's key routing to the game
  // screen: a planned step, sent at once.
  ASSERT_TRUE(Target->Post([] { HandleKey(GUIKEY_RIGHT); }));
  ASSERT_TRUE(StepsDone(STEP_FIRST_WALK + 1)) << testing::PrintToString(GameServer->Failures());
  EXPECT_EQ(PlayerPositionX, 32101);
  // While that step runs, the key asks for the next field: nothing is sent
  // yet.
  ASSERT_TRUE(Own->Moving);
  ClearLastKey();
  HandleKey(GUIKEY_RIGHT);
  EXPECT_EQ(WalkStepCount, 1);
  // The step ends: the pump plans the next one and sends it.
  Clock.advanceMilliseconds(5000);
  ASSERT_TRUE(StepsDone(STEP_SECOND_WALK + 1)) << testing::PrintToString(GameServer->Failures());
  EXPECT_EQ(PlayerPositionX, 32102);
  EXPECT_EQ(Window->title(), "Orvek - Lady Test");

  // The server's talk lands in the console's tabs: the say in "Local Chat",
  // the notice in "Server Log".
  GameServer->Go();
  ASSERT_TRUE(StepsDone(STEP_TALK + 1)) << testing::PrintToString(GameServer->Failures());
  ASSERT_NE(DefaultTextBuffer->last, nullptr);
  EXPECT_STREQ(DefaultTextBuffer->last->Text, "hi there");
  EXPECT_STREQ(DefaultTextBuffer->last->Speaker, "Bob");
  ASSERT_NE(ServerMessagesTextBuffer->last, nullptr);
  EXPECT_STREQ(ServerMessagesTextBuffer->last->Text, "The gates open at dawn.");
  // Typed keys reach the console's input line; Enter sends a say, which
  // the server decodes.
  MainWindow->ConsoleWindow->showDefaultTab();
  for (int Key : {int('h'), int('e'), int('l'), int('l'), int('o'), 13}) HandleKey(Key);
  ASSERT_TRUE(StepsDone(STEP_SAY + 1)) << testing::PrintToString(GameServer->Failures());
  EXPECT_STREQ(MainWindow->ConsoleWindow->Input->getText(), "");

  // Closed, the client ends the connection and writes its settings.
  RequestClose();
  EXPECT_EQ(App.Run(), 0);
  // The server's thread sees the close on its own time.
  EXPECT_TRUE(GameServer->WaitFinished(30000));
  EXPECT_EQ(GameServer->Failures(), std::vector<std::string>());
  EXPECT_TRUE(fs::exists(Root / "user" / "Orvek.cfg"));
}

// The login server first sends a data-file patch: its download box stands
// until the file is written, and the client logs in again; then a survey
// invitation, answered "Ask later". In the game a bug report (Ctrl+Z) and a
// name report in three steps reach the game server.
TEST_F(EndToEndTest, PatchBoxSurveyAndReportsOnTheWholeRoad) {
  if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
  platform::sys::FakeClock Clock(platform::sys::MonotonicNanoseconds());
  CPlayerApp App;
  Clock.setStepPerRead(1000000);
  ASSERT_TRUE(App.InitInstance("engine 0 path " + (Root / "user").string()));
  Clock.setStepPerRead(0);
  platform::EventLoop& Loop = App.getLoop();

  game::TGameScript Script;
  Script.Login.SessionKey = SESSION_KEY;
  Script.Login.Character = "Lady Test";
  Script.WaitForClientClose = true;
  const game::TTypeTable Types = game::TTypeTable::TestWorld();
  auto World = std::make_shared<game::TWorldMap>();
  const game::TPosition Player{32100, 32200, 7};
  for (int dx = -9; dx <= 10; ++dx)
    for (int dy = -7; dy <= 8; ++dy)
      World->At({uint16_t(Player.X + dx), uint16_t(Player.Y + dy), 7}).Things = {game::Object(w::Grass)};
  World->At(Player).Things.push_back(game::NewCreature(PLAYER, "Lady Test", w::Human));
  game::TLoginSuccess Success;
  Success.PlayerId = PLAYER;
  game::TStep Pending{
      "pending", {game::LoginSuccess(Success), game::PendingStateEntered()}, {game::Command(game::CMD_ENTER_WORLD)}};
  for (size_t i = 0; i < Settings.OpenChannel.size(); ++i) Pending.Expected.push_back({game::CMD_JOIN_CHANNEL, {}});
  Script.Steps.push_back(Pending);
  game::TStep Entered{
      "entered", {game::WorldEntered(), game::FullMap(*World, Player, Types)}, {game::SetTactics(2, 0, 1, 0)}};
  Script.Steps.push_back(Entered);
  game::TBytes Bug = {3};
  tools::codec::PutString(Bug, "stuck");
  game::TStep BugReport{"bug report", {}, {game::Command(game::CMD_BUG_REPORT, Bug)}};
  Script.Steps.push_back(BugReport);
  game::TBytes Rule = {0, 0};  // a name report, "insulting" (code 0)
  for (const std::string& Part : {std::string("Bob"), std::string("rude"), std::string()})
    tools::codec::PutString(Rule, Part);
  game::TStep NameReport{"name report", {}, {game::Command(game::CMD_RULE_VIOLATION, Rule)}};
  Script.Steps.push_back(NameReport);
  game::TLoopbackGameServer GameServer(TestKey(), Script);

  // The sprite file again, as a patch; then the road.
  const std::string SpritePath = (Root / "app" / "Orvek.spr").string();
  std::ifstream In(SpritePath, std::ios::binary);
  const login::TBytes Sprites((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  login::TScenario Patch;
  // A delta that copies the file over in pieces, sent in small blocks.
  login::TBytes Delta;
  for (size_t Done = 0; Done < Sprites.size(); Done += 1000) {
    const login::TBytes Copy = login::PatchCopy(uint32_t(std::min<size_t>(1000, Sprites.size() - Done)));
    Delta.insert(Delta.end(), Copy.begin(), Copy.end());
  }
  for (const login::TBytes& P : login::PatchPackets(login::PATCH_SPRITES_NUMBER, Delta, false, 20))
    Patch.Frames.push_back({P});
  login::TScenario Road;
  const login::TWorld Orvania{3, "Orvania", "127.0.0.1", GameServer.Port(), 0};
  Road.Frames = {{login::SurveyInvitation(7, "Tell us!", "a&b c", 1900000000), login::SessionKey(SESSION_KEY),
                  login::CharacterList({Orvania}, {{3, "Lady Test"}}, 0, 1, 0)}};
  login::LoginServer LoginServer(TestKey(),
                                 [&](const login::TLoginRequest&, int Index) { return Index == 0 ? Patch : Road; });
  TInstallSettings Install = GetInstallSettings();
  Install.LoginHosts = {{"127.0.0.1", LoginServer.Port()}};
  SetInstallSettings(Install);
  InitHostList();

  auto Target = Loop.GetPostTarget();
  ASSERT_TRUE(Target->Post([] {
    TAccountManager& Account = TAccountManager::getInstance();
    Account.setLogin("orvek");
    Account.setPassword("correct horse");
    Account.setToken("");
    GUIMessageQueue.PushMessage({MSG_CONNECT_LOGIN_SERVER, 0, 0});
    GUIMessageQueue.PushMessage({MSG_CONNECTING_LOGIN, 0, 0});
  }));
  auto Caption = [] {
    auto* Dialog = dynamic_cast<CGUIModalDialog*>(ModalWindow);
    return Dialog != nullptr ? std::string(Dialog->Caption) : std::string();
  };
  // The download box shows while the file arrives and gives way when it is
  // written; the client then logs in again and the survey shows.
  bool BoxSeen = false;
  bool BoxAfterWrite = false;
  ASSERT_TRUE(Loop.RunUntil(
      [&] {
        const bool Box = Caption() == "Updating ... Please wait";
        BoxSeen = BoxSeen || Box;
        BoxAfterWrite = BoxAfterWrite || (Box && LoginServer.AcceptedCount() >= 2);
        return Caption() == "Survey Invitation";
      },
      60000))
      << Caption() << ": " << [] {
           auto* Dialog = dynamic_cast<CGUIModalDialog*>(ModalWindow);
           auto* Text = Dialog != nullptr ? dynamic_cast<CGUIWrappingTextRectangle*>(Dialog->Dialog) : nullptr;
           std::string All;
           if (Text != nullptr)
             for (const std::string& Line : Text->Lines) All += Line + " ";
           return All;
         }();
  EXPECT_TRUE(BoxSeen);
  EXPECT_FALSE(BoxAfterWrite);
  EXPECT_EQ(Settings.Survey.Id, 7);
  HandleKey(27);  // "Ask later"
  ASSERT_TRUE(Loop.RunUntil([&] { return Caption() == "Select Character"; }, 60000)) << Caption();
  EXPECT_EQ(Settings.Survey.State, SURVEY_ASK_LATER);
  HandleKey(13);
  auto StepsDone = [&](int Steps) {
    return Loop.RunUntil([&] { return GameServer.StepsDone() >= Steps || !GameServer.Failures().empty(); }, 60000) &&
           GameServer.Failures().empty();
  };
  ASSERT_TRUE(StepsDone(2)) << testing::PrintToString(GameServer.Failures());
  ASSERT_TRUE(Loop.RunUntil([] { return ConnectionState == GAME_RUNNING && ModalWindow == nullptr; }, 60000));

  // Ctrl+Z, a comment, "Send".
  HandleKey('z' | GUIKEY_CTRL);
  ASSERT_TRUE(Loop.RunUntil([&] { return Caption() == "Reporting"; }, 60000)) << Caption();
  for (int Key : {int('s'), int('t'), int('u'), int('c'), int('k')}) HandleKey(Key);
  static_cast<CGUIModalDialog*>(ModalWindow)->OkButton->EventTarget.fire();
  ASSERT_TRUE(StepsDone(3)) << testing::PrintToString(GameServer.Failures());

  // What "Report Name" posts, then the three steps.
  ASSERT_TRUE(Target->Post([] {
    GUIMessageQueue.PushMessage({MSG_REPORT_DIALOG, 0, MessageWord(new TReportData("Bob", false))});
  }));
  ASSERT_TRUE(Loop.RunUntil([&] { return Caption() == "Report Name"; }, 60000)) << Caption();
  auto Content = [] { return static_cast<CGUIModalDialog*>(ModalWindow)->Dialog; };
  auto* Step1 = dynamic_cast<CReportStep1Dialog*>(Content());
  ASSERT_NE(Step1, nullptr);
  Step1->Reasons->select(0);  // "insulting"
  Step1->handleEvent(11);
  static_cast<CGUIModalDialog*>(ModalWindow)->OkButton->EventTarget.fire();
  ASSERT_TRUE(Loop.RunUntil([&] { return ModalWindow && dynamic_cast<CReportStep2Dialog*>(Content()); }, 60000));
  HandleKey(9);  // from the translation to the comment
  for (int Key : {int('r'), int('u'), int('d'), int('e')}) HandleKey(Key);
  static_cast<CGUIModalDialog*>(ModalWindow)->OkButton->EventTarget.fire();
  ASSERT_TRUE(Loop.RunUntil([&] { return ModalWindow && dynamic_cast<CReportStep3Dialog*>(Content()); }, 60000));
  static_cast<CGUIModalDialog*>(ModalWindow)->OkButton->EventTarget.fire();
  ASSERT_TRUE(StepsDone(4)) << testing::PrintToString(GameServer.Failures());

  // In the game, closing the window asks first: "Exit" leaves without
  // logging out.
  ASSERT_TRUE(Target->Post([] { MainFrame->OnClose(); }));
  ASSERT_TRUE(Loop.RunUntil([&] { return Caption() == "Warning"; }, 60000)) << Caption();
  HandleKey('e');
  EXPECT_EQ(App.Run(), 0);
  EXPECT_TRUE(GameServer.WaitFinished(30000));
  EXPECT_EQ(GameServer.Failures(), std::vector<std::string>());
}

}  // namespace
