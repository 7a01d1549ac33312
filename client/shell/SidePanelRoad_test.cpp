// The side panel on the whole road under Xvfb: the application starts in a
// folder of its own, the player clicks "Enter Game" and types the demo
// account into the real login dialogs as window events, chooses the
// character, and enters the demo world of the loopback game server, which
// sends the character's data. The status window's bars show the server's
// hit points and mana on the screen; the arrow key, a click on the map and a
// click on a combat button send commands that the server decodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "chat/Buddies.h"
#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "dialogs/DialogsChannelManagement.h"
#include "dialogs/DialogsEditText.h"
#include "dialogs/DialogsMoveObject.h"
#include "dialogs/DialogsQuestLog.h"
#include "graphics/GraphicsFixture.h"
#include "graphics/MapWindow.h"
#include "gui/ActionState.h"
#include "gui/DialogElements.h"
#include "gui/DialogsGeneric.h"
#include "platform/sys/Clock.h"
#include "platform/window/MainWindow.h"
#include "platform/window/MessageBox.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/HostManager.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/QuestLog.h"
#include "shell/AppFolderFixture.h"
#include "shell/FrameTick.h"
#include "shell/GameControl.h"
#include "shell/InputRouting.h"
#include "shell/MainFrm.h"
#include "shell/MainWindow.h"
#include "shell/PlayerApp.h"
#include "shell/WorldWindowFixture.h"
#include "sidepanel/ContentWindows.h"
#include "support/ErrorReports.h"
#include "support/InstallSettings.h"
#include "support/Preferences.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/DemoWorld.h"
#include "tools/login/LoginServer.h"
#include "world/Inventory.h"
#include "world/Player.h"

namespace {

namespace fs = std::filesystem;
namespace game = tools::game;
namespace login = tools::login;
namespace w = tools::dat::world;
using platform::window::MouseButton;
using platform::window::WindowEvent;

const tools::keys::TKeyPair& TestKey() {
  static const tools::keys::TKeyPair Key = tools::keys::GenerateKeyPair(2718);
  return Key;
}

// The fixture's read-back of the screen.
struct TReadBack : GraphicsFixture {
  using GraphicsFixture::ReadScreenRgb;
};

// The absolute position of Part on the screen.
TPoint ScreenPosition(const CGUIComponent* Part) {
  TPoint P{0, 0};
  for (const CGUIComponent* C = Part; C != nullptr; C = C->Parent) {
    P.x += C->OffsetX;
    P.y += C->OffsetY;
  }
  return P;
}

// The first text button labelled Label under Root, or null.
CGUIComponent* FindTextButton(CGUIComponent* Root, const std::string& Label) {
  if (Root == nullptr) return nullptr;
  if (auto* Button = dynamic_cast<CGUITextButton*>(Root); Button != nullptr && Label == Button->Text) return Button;
  if (auto* Composite = dynamic_cast<CGUIComposite*>(Root))
    for (CGUIComponent* Child = Composite->FirstChild; Child != nullptr; Child = Child->Next)
      if (CGUIComponent* Found = FindTextButton(Child, Label)) return Found;
  return nullptr;
}

std::string ModalCaption() {
  auto* Dialog = dynamic_cast<CGUIModalDialog*>(ModalWindow);
  return Dialog != nullptr ? Dialog->Caption : "";
}

class SidePanelRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClientRun();
    Root = fs::temp_directory_path() / ("orvek-side-road-" + std::to_string(std::random_device()()));
    fs::create_directories(Root / "app");
    fs::create_directories(Root / "user");
    ::setenv("XDG_CACHE_HOME", (Root / "cache").c_str(), 1);
    ::unsetenv("ORVEK_INSTALL_CONFIG");
    w::SaveTestWorld((Root / "app" / "Orvek.dat").string());
    tools::dat::SaveBytes((Root / "app" / "Orvek.spr").string(),
                          tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(1000)));
    tools::dat::SaveBytes((Root / "app" / "Orvek.pic").string(),
                          tools::gfx::EncodePictures(tools::gfx::BuildDemoPictureFile(GraphicsFixture::SkinRects())));
    std::ofstream(Root / "user" / "Orvek.cfg") << "Version = 1100\nWindowsMousepointer = no\nConfineFramerate = 250\n";
    Previous = fs::current_path();
    fs::current_path(Root / "app");
  }
  void TearDown() override {
    fs::current_path(Previous);
    SetInstallSettings(GetDefaultInstallSettings());
    TAccountManager::getInstance().clearCharacters();
    std::error_code Ignored;
    fs::remove_all(Root, Ignored);
  }

  void Send(CMainFrame& Frame, const WindowEvent& Event) { Frame.HandleWindowEvent(Event); }
  void Click(CMainFrame& Frame, int X, int Y) {
    WindowEvent E;
    E.button = MouseButton::Left;
    E.x = X;
    E.y = Y;
    E.type = WindowEvent::Type::ButtonDown;
    Send(Frame, E);
    E.type = WindowEvent::Type::ButtonUp;
    Send(Frame, E);
  }
  void ClickOn(CMainFrame& Frame, const CGUIComponent* Part) {
    const TPoint P = ScreenPosition(Part);
    Click(Frame, P.x + Part->Width / 2, P.y + Part->Height / 2);
  }
  void Type(CMainFrame& Frame, const std::string& Text) {
    for (char C : Text) {
      WindowEvent E;
      E.type = WindowEvent::Type::Character;
      E.character = static_cast<unsigned char>(C);
      Send(Frame, E);
    }
  }
  void Key(CMainFrame& Frame, platform::window::Key Which) {
    WindowEvent E;
    E.type = WindowEvent::Type::KeyDown;
    E.key = Which;
    Send(Frame, E);
    E.type = WindowEvent::Type::KeyUp;
    Send(Frame, E);
  }
  // The commands that the game server decoded so far.
  std::vector<std::string> Decoded() {
    std::lock_guard<std::mutex> Hold(Lock);
    return Commands;
  }
  bool HasDecoded(const std::string& Prefix) {
    for (const std::string& C : Decoded())
      if (C.rfind(Prefix, 0) == 0) return true;
    return false;
  }

  // The demo world, which tells what it decodes, behind the loopback login
  // server with the demo account.
  void ServeDemoWorld() {
    GameServer = std::make_unique<tools::net::LoopbackServer>([this](tools::net::TConnection& Connection, int) {
      game::ServeDemoWorld(Connection, *GameServer, TestKey(), {}, [this](const std::string& Command) {
        std::lock_guard<std::mutex> Hold(Lock);
        Commands.push_back(Command);
      });
    });
    const uint16_t GamePort = GameServer->Port();
    LoginServer = std::make_unique<login::LoginServer>(TestKey(), [GamePort](const login::TLoginRequest& Request, int) {
      login::TScenario Answer;
      if (Request.Account == "demo" && Request.Password == "loopback")
        Answer.Frames = {
            {login::SessionKey("demo-session"),
             login::CharacterList({{0, "Loopback", "127.0.0.1", GamePort, 0}}, {{0, "Demo Knight"}}, 0, 0, 0)}};
      else
        Answer.Frames = {{login::LoginErrorMessage("Account name or password is not correct.")}};
      return Answer;
    });
    TInstallSettings Install;
    Install.PublicModulus = TestKey().Modulus;
    Install.LoginHosts.push_back({"127.0.0.1", LoginServer->Port()});
    SetInstallSettings(Install);
  }
  // Starts the client and enters the demo world through the title screen's
  // "Enter Game", the account typed into the login dialog and the character
  // chosen.
  void EnterDemoWorld(CPlayerApp& App, platform::sys::FakeClock& Clock) {
    Clock.setStepPerRead(1000000);
    ASSERT_TRUE(App.InitInstance("engine 0 path " + (Root / "user").string()));
    Clock.setStepPerRead(0);
    InitHostList();
    platform::EventLoop& Loop = App.getLoop();
    CMainFrame& Frame = *App.getFrame();
    const auto WaitFor = [&](const std::function<bool()>& Done) { return Loop.RunUntil(Done, 60000); };
    ASSERT_TRUE(WaitFor([] { return FindTextButton(MainWindow, "Enter Game") != nullptr; }));
    ClickOn(Frame, FindTextButton(MainWindow, "Enter Game"));
    ASSERT_TRUE(WaitFor([] { return ModalCaption() == "Enter Game"; }));
    Type(Frame, "demo\tloopback\r");
    ASSERT_TRUE(WaitFor([] { return ModalCaption() == "Select Character"; }));
    Type(Frame, "\r");
    ASSERT_TRUE(WaitFor([&] {
      return ConnectionState == GAME_RUNNING && MainWindow->InGame && GetPlayerMaxHitPoints() > 0;
    })) << "state "
        << ConnectionState;
  }
  // Until the dialogs of the way in have closed.
  static bool NoDialog() { return ModalWindow == nullptr && GUIMessageQueue.IsEmpty(); }

  fs::path Root;
  fs::path Previous;
  std::mutex Lock;
  std::vector<std::string> Commands;
  std::unique_ptr<tools::net::LoopbackServer> GameServer;
  std::unique_ptr<login::LoginServer> LoginServer;
};

TEST_F(SidePanelRoadTest, TheDemoWorldsCharacterDataShowsAndTheWalkAndCombatCommandsReachTheServer) {
  if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
  platform::sys::FakeClock Clock(platform::sys::MonotonicNanoseconds());
  ServeDemoWorld();
  CPlayerApp App;
  EnterDemoWorld(App, Clock);
  if (HasFatalFailure()) return;
  platform::EventLoop& Loop = App.getLoop();
  CMainFrame& Frame = *App.getFrame();
  const auto WaitFor = [&](const std::function<bool()>& Done) { return Loop.RunUntil(Done, 60000); };
  const game::TDemoCharacter Knight = game::DemoCharacter("Demo Knight");
  EXPECT_EQ(GetPlayerHitPoints(), 120);
  EXPECT_EQ(GetPlayerMaxHitPoints(), Knight.MaxHitPoints);
  EXPECT_EQ(GetPlayerMana(), 45);
  EXPECT_EQ(GetPlayerMaxMana(), Knight.MaxMana);

  // The status bars on the screen: 90 x 120 / 150 = 72 and 90 x 45 / 90 =
  // 45 pixels of the bar skins.
  auto* Status = MainWindow->FixedDialogWindow->FindContentWindow(STATUS_WINDOW);
  ASSERT_NE(Status, nullptr);
  RenderFrame(true);
  CSurface* Screen = GetCurrentSurface();
  const std::vector<uint8_t> Rgb = TReadBack::ReadScreenRgb(*Screen, MainWindowWidth, MainWindowHeight);
  ASSERT_EQ(Rgb.size(), size_t(MainWindowWidth) * MainWindowHeight * 3);
  // A pixel of the bar skin drawn from the bar's left edge at BarX, in row
  // Row of the skin: the skin's own pixels from the demo's skin sheet.
  const tools::gfx::Picture Sheet = tools::gfx::BuildDemoPictureFile(GraphicsFixture::SkinRects()).Pictures[4];
  const auto IsSkin = [&](int X, int Y, int BarX, int Row, int Skin) {
    const size_t At = (size_t(Y) * MainWindowWidth + X) * 3;
    const TRect R = Skins[Skin];
    const tools::gfx::Rgb Want = Sheet.Pixels.At(R.x + (X - BarX) % R.width, R.y + Row);
    return std::abs(Rgb[At] - Want.R) <= 8 && std::abs(Rgb[At + 1] - Want.G) <= 8 &&
           std::abs(Rgb[At + 2] - Want.B) <= 8;
  };
  const auto Run = [&](int X, int Y, int Row, int Skin) {
    int N = 0;
    while (X + N < MainWindowWidth && IsSkin(X + N, Y, X, Row, Skin)) ++N;
    return N;
  };
  const TPoint S = ScreenPosition(Status);
  EXPECT_EQ(Run(S.x + 26, S.y + 9, 5, 156), 72);
  EXPECT_EQ(Run(S.x + 26, S.y + 22, 5, 159), 45);

  // The arrow key: a step east.
  Key(Frame, platform::window::Key::Right);
  ASSERT_TRUE(WaitFor([&] { return HasDecoded("step 1"); }));
  Clock.advanceMilliseconds(5000);
  ASSERT_TRUE(WaitFor([] { return PlayerPositionX == 32101; }));

  // A click on the map two fields west of the player: a path.
  Clock.advanceMilliseconds(5000);
  Loop.RunUntil([] { return false; }, 100);
  CMapWindow* Map = MainWindow->MapFrame->getMapWindow();
  const TPoint M = ScreenPosition(Map);
  const int FieldWidth = Map->Width / MAP_WIDTH, FieldHeight = Map->Height / MAP_HEIGHT;
  Click(Frame, M.x + FieldWidth * 5 + FieldWidth / 2, M.y + FieldHeight * 5 + FieldHeight / 2);
  ASSERT_TRUE(WaitFor([&] { return HasDecoded("path"); })) << testing::PrintToString(Decoded());

  // A combat button: one tactics command.
  CCombatButtonWindow* Combat = MainWindow->getCombatButtonWindow();
  ASSERT_NE(Combat, nullptr);
  ClickOn(Frame, Combat->OffensiveButton);
  ASSERT_TRUE(WaitFor([&] { return HasDecoded("tactics 1 "); })) << testing::PrintToString(Decoded());
  EXPECT_EQ(Settings.AttackMode, 1);

  // Out of the game, a close request ends the client.
  Disconnect(false);
  LeaveGame();
  SetConnectionState(OFFLINE);
  RequestClose();
  EXPECT_EQ(App.Run(), 0);
}

// The game dialogs against the demo world: the quest log and one quest line,
// the book written and read again, a channel joined from the channel list,
// a VIP added and edited, and part of a stack of arrows moved to the map.
TEST_F(SidePanelRoadTest, TheGameDialogsTalkToTheDemoWorld) {
  if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
  platform::sys::FakeClock Clock(platform::sys::MonotonicNanoseconds());
  ServeDemoWorld();
  CPlayerApp App;
  EnterDemoWorld(App, Clock);
  if (HasFatalFailure()) return;
  platform::EventLoop& Loop = App.getLoop();
  CMainFrame& Frame = *App.getFrame();
  const auto WaitFor = [&](const std::function<bool()>& Done) { return Loop.RunUntil(Done, 60000); };
  const auto Closed = [] { return ModalWindow == nullptr; };
  ASSERT_TRUE(WaitFor(NoDialog)) << ModalCaption();
  const auto Content = [] {
    auto* Dialog = dynamic_cast<CGUIModalDialog*>(ModalWindow);
    return Dialog != nullptr ? Dialog->Dialog : nullptr;
  };

  // The quest log, then the missions of its first line.
  MainWindow->handleEvent(39);
  ASSERT_TRUE(WaitFor([&] {
    auto* Log = dynamic_cast<CQuestLogDialog*>(Content());
    return Log != nullptr && Log->QuestLinesList->Lines == 3;
  })) << ModalCaption()
      << " " << GetNumberOfQuestLines() << " " << testing::PrintToString(Decoded()) << " " << ConnectionState << " "
      << (GetNumberOfErrorReports() > 1 ? GetErrorReport(GetNumberOfErrorReports() - 1).Lines : "");
  auto* Log = dynamic_cast<CQuestLogDialog*>(Content());
  EXPECT_EQ(Log->QuestLinesList->getLineText(1), "Ferry Tickets (completed)");
  Key(Frame, platform::window::Key::Down);
  Type(Frame, "\r");
  ASSERT_TRUE(WaitFor([&] {
    auto* Line = dynamic_cast<CQuestLineDialog*>(Content());
    return Line != nullptr && Line->QuestFlagsList->Lines == 1;
  })) << ModalCaption()
      << " " << GetNumberOfQuestFlags() << " " << testing::PrintToString(Decoded()) << " "
      << (GetNumberOfErrorReports() > 0 ? GetErrorReport(0).Lines : "");
  EXPECT_TRUE(HasDecoded("quest line 3"));
  auto* Line = dynamic_cast<CQuestLineDialog*>(Content());
  EXPECT_EQ(Line->Title->getFullText(), "A Letter for Mira");
  Type(Frame, "\x1b");
  ASSERT_TRUE(WaitFor(Closed));

  // The book on the square: written once, then read.
  const int BookX = 32100 + game::TDemoWorld::BOOK_DX, BookY = 32200 + game::TDemoWorld::BOOK_DY;
  SendUseObject(BookX, BookY, 7, w::Book, 1, 0);
  ASSERT_TRUE(WaitFor([] { return ModalCaption() == "Edit Text"; }));
  Type(Frame, "Dear diary,\rthe rats are gone.");
  ClickOn(Frame, FindTextButton(ModalWindow, "Ok"));
  ASSERT_TRUE(WaitFor([&] { return HasDecoded("edit text"); })) << testing::PrintToString(Decoded());
  ASSERT_TRUE(WaitFor(Closed));
  SendUseObject(BookX, BookY, 7, w::Book, 1, 0);
  ASSERT_TRUE(WaitFor([] { return ModalCaption() == "Show Text"; }));
  auto* Book = dynamic_cast<CEditTextDialog*>(Content());
  ASSERT_NE(Book, nullptr);
  EXPECT_EQ(std::string(Book->TextArea->getText()), "Dear diary,\nthe rats are gone.");
  EXPECT_EQ(Book->HeaderText->getLine(1), std::string("Demo Knight"));
  Type(Frame, "\r");
  Type(Frame, "\x1b");
  ASSERT_TRUE(WaitFor(Closed));

  // Ctrl+O: the channel list; "Help" joined.
  DispatchShortcut(GUIKEY_CTRL | 'O');
  ASSERT_TRUE(WaitFor([] { return ModalCaption() == "New Channel"; }));
  auto* Channels = dynamic_cast<CChannelDialog*>(Content());
  ASSERT_NE(Channels, nullptr);
  ASSERT_EQ(Channels->Channels->Lines, 4);
  EXPECT_EQ(Channels->Channels->getLineText(1), "Help");
  Channels->Channels->select(1);
  Type(Frame, "\r");
  ASSERT_TRUE(WaitFor([&] { return HasDecoded("join channel 7"); }));
  ASSERT_TRUE(WaitFor([] {
    for (int i = ConsoleFilterList.low(); i <= ConsoleFilterList.high(); ++i)
      if (const TConsoleFilter* Entry = ConsoleFilterList.at(i);
          Entry != nullptr && Entry->Target != nullptr && Entry->Target->getChannelID() == 7)
        return true;
    return false;
  }));

  // A VIP added by name, then given a description.
  GUIMessageQueue.PushMessage({MSG_ADD_VIP_DIALOG, 0, 0});
  ASSERT_TRUE(WaitFor([] { return ModalCaption() == "Add to VIP list"; }));
  Type(Frame, "Nadia\r");
  ASSERT_TRUE(WaitFor([] { return TBuddyManager::getInstance().hasBuddyNamed("Nadia"); }));
  const uint32_t Nadia = game::TDemoSocial::FIRST_ADDED_VIP;
  GUIMessageQueue.PushMessage({MSG_EDIT_VIP_DIALOG, Nadia, 0});
  ASSERT_TRUE(WaitFor([] { return ModalCaption() == "Change player in VIP list"; }));
  Type(Frame, "met at\rthe pond");
  ClickOn(Frame, FindTextButton(ModalWindow, "Ok"));
  ASSERT_TRUE(WaitFor([&] { return HasDecoded("edit buddy"); }));
  EXPECT_EQ(TBuddyManager::getInstance().getBuddy(Nadia).Description, "met at\nthe pond");
  ASSERT_TRUE(WaitFor(Closed));

  // Seven of the 30 arrows dropped one field east of the player.
  ASSERT_EQ(GetInventoryObject(10).Data, 30);
  SetDraggedObject(GetInventoryObject(10), 0xFFFF, 10, 0, 0);
  DropDraggedObject(32101, 32200, 7, 0);
  ASSERT_TRUE(WaitFor([] { return ModalCaption() == "Move Objects"; }));
  Type(Frame, "7\r");
  ASSERT_TRUE(WaitFor([&] { return HasDecoded("move (65535,10,0) 107/0 to (32101,32200,7) x7"); }))
      << testing::PrintToString(Decoded());
  ASSERT_TRUE(WaitFor([] { return GetInventoryObject(10).Data == 23; }));
  EXPECT_EQ(GetNumberOfErrorReports(), 0) << GetErrorReport(0).Lines;

  Disconnect(false);
  LeaveGame();
  SetConnectionState(OFFLINE);
  RequestClose();
  EXPECT_EQ(App.Run(), 0);
}

// The demo world walks as a game server does, under the real keys: Down,
// Left, then Left onto the book's field (an object that does not block the
// walk), then the keypad's Page Up, a diagonal step whose new row holds a
// tree; after each the player stands where the server put it, below the
// book on its field, and the client's map holds what the server's world
// holds.
TEST_F(SidePanelRoadTest, TheDemoWorldWalksOverAnObjectAndDiagonally) {
  if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
  platform::sys::FakeClock Clock(platform::sys::MonotonicNanoseconds());
  ServeDemoWorld();
  CPlayerApp App;
  EnterDemoWorld(App, Clock);
  if (HasFatalFailure()) return;
  platform::EventLoop& Loop = App.getLoop();
  CMainFrame& Frame = *App.getFrame();
  const auto WaitFor = [&](const std::function<bool()>& Done) { return Loop.RunUntil(Done, 60000); };
  ASSERT_TRUE(WaitFor(NoDialog)) << ModalCaption();

  // The server's world, walked as the server walks it.
  game::TDemoWorld Server("Demo Knight");
  using platform::window::Key;
  const struct {
    Key Pressed;
    int StepCode;
    int X, Y;  // where the step ends, from the start
  } Walk[] = {{Key::Down, 7, 0, 1}, {Key::Left, 5, -1, 1}, {Key::Left, 5, -2, 1}, {Key::KeypadPageUp, 2, -1, 0}};
  for (const auto& Step : Walk) {
    const std::string Command = "step " + std::to_string(Step.StepCode);
    const auto Count = [&] {
      const std::vector<std::string> All = Decoded();
      return std::count(All.begin(), All.end(), Command);
    };
    const auto Before = Count();
    this->Key(Frame, Step.Pressed);
    Server.Step(Step.StepCode);
    ASSERT_EQ(Server.Player(), (game::TPosition{uint16_t(32100 + Step.X), uint16_t(32200 + Step.Y), 7}));
    ASSERT_TRUE(WaitFor([&] { return Count() > Before; })) << Command << ": " << testing::PrintToString(Decoded());
    Clock.advanceMilliseconds(5000);
    ASSERT_TRUE(WaitFor([&] { return PlayerPositionX == Server.Player().X && PlayerPositionY == Server.Player().Y; }))
        << Command << ": at " << PlayerPositionX << "," << PlayerPositionY;
    if (Step.X == game::TDemoWorld::BOOK_DX && Step.Y == game::TDemoWorld::BOOK_DY) {
      std::vector<int> Here;
      for (int i = 0; i < GetMapPoint(8, 6, GetPlayerWindowZ()).getObjectCount(); ++i)
        Here.push_back(GetFieldObject(8, 6, GetPlayerWindowZ(), i).Type);
      EXPECT_EQ(Here, (std::vector<int>{w::StoneFloor, CREATURE, w::Book}));
    }
    Clock.advanceMilliseconds(5000);
    Loop.RunUntil([] { return false; }, 100);
  }
  EXPECT_EQ(CompareWindowWithWorld(Server.Map(), Server.Player()), 0);
  EXPECT_EQ(GetNumberOfErrorReports(), 0);

  Disconnect(false);
  LeaveGame();
  SetConnectionState(OFFLINE);
  RequestClose();
  EXPECT_EQ(App.Run(), 0);
}

}  // namespace
