// The login road through the real dialogs, headless: the frame on a scripted
// window gets window events as the platform layer delivers them (clicks,
// typed characters), the message pump runs as the loop's idle handler, and
// the client talks to the loopback login and game servers over real
// sockets. A wrong password gets "Sorry" and the enter-game dialog again;
// the demo account with "Stay logged in" unticked reaches the login server
// as typed; the message of the day and the character list follow, and Down
// and Enter take "Demo Druid" into the world, where two server dialogs
// arrive back to back. The token request and its Cancel run their own road.
// Account and password are drawn as stars and written to no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TestMain.h"
#include "dialogs/DialogsEnterExitGame.h"
#include "dialogs/ServerModalDialog.h"
#include "protocol/AccountManager.h"
#include "protocol/HostManager.h"
#include "protocol/MessagePayloads.h"
#include "protocol/Network.h"
#include "shell/FrameTick.h"
#include "shell/MainFrm.h"
#include "shell/MessagePump.h"
#include "shell/SettingsFile.h"
#include "shell/ShellFixture.h"
#include "shell/TitleWindow.h"
#include "support/InstallSettings.h"
#include "support/SysInc.h"
#include "tools/game/ClientCommands.h"
#include "tools/game/GameServer.h"
#include "tools/login/LoginServer.h"
#include "world/Automap.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace {

namespace game = tools::game;
namespace login = tools::login;
namespace w = tools::dat::world;
using platform::window::MouseButton;
using platform::window::WindowEvent;

const tools::keys::TKeyPair& TestKey() {
  static const tools::keys::TKeyPair Key = tools::keys::GenerateKeyPair(3141);
  return Key;
}

constexpr const char* ACCOUNT = "demo";
constexpr const char* PASSWORD = "loopback";
constexpr const char* SESSION_KEY = "demo-session";
constexpr uint32_t PLAYER = 0x10000001;

// Every text a window tree shows: labels, wrapped and formatted texts,
// buttons, list lines, and the edits as they draw (stars for the masked
// ones).
void CollectTexts(CGUIComponent* Component, std::vector<std::string>& Texts) {
  if (Component == nullptr) return;
  if (auto* Masked = dynamic_cast<CGUIPasswordEdit*>(Component))
    Texts.push_back(Masked->MaskedText.get());
  else if (auto* Edit = dynamic_cast<CGUIEdit*>(Component))
    Texts.push_back(Edit->getText());
  if (auto* Text = dynamic_cast<CGUITextRectangle*>(Component)) Texts.push_back(Text->getFullText());
  if (auto* Wrapped = dynamic_cast<CGUIWrappingTextRectangle*>(Component))
    Texts.insert(Texts.end(), Wrapped->Lines.begin(), Wrapped->Lines.end());
  if (auto* Formatted = dynamic_cast<CGUIFormatTextRectangle*>(Component)) Texts.push_back(Formatted->Text);
  if (auto* Button = dynamic_cast<CGUITextButton*>(Component)) Texts.push_back(Button->Text);
  if (auto* List = dynamic_cast<CGUIListbox*>(Component))
    for (int i = 0; i < int(List->LineList.size()); ++i) Texts.push_back(List->getLineText(i));
  if (auto* Composite = dynamic_cast<CGUIComposite*>(Component))
    for (CGUIComponent* Child = Composite->FirstChild; Child != nullptr; Child = Child->Next)
      CollectTexts(Child, Texts);
}

// The centre of the first component under Root whose texts include Text,
// in the root's coordinates.
template <typename T>
bool FindCentre(CGUIComponent* Root, const std::string& Text, int X, int Y, int& CX, int& CY) {
  if (Root == nullptr) return false;
  X += Root->OffsetX;
  Y += Root->OffsetY;
  if (auto* Found = dynamic_cast<T*>(Root)) {
    std::vector<std::string> Texts;
    CollectTexts(Found, Texts);
    for (const std::string& T2 : Texts)
      if (T2 == Text) {
        CX = X + Root->Width / 2;
        CY = Y + Root->Height / 2;
        return true;
      }
  }
  if (auto* Composite = dynamic_cast<CGUIComposite*>(Root))
    for (CGUIComponent* Child = Composite->FirstChild; Child != nullptr; Child = Child->Next)
      if (FindCentre<T>(Child, Text, X, Y, CX, CY)) return true;
  return false;
}

class DialogRoadTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Clock.setMilliseconds(GetProgramStartTime() + 1000);
    Settings.OpenChannel.clear();
    LoadGraphics();
    // Sprites for every picture of the world.
    tools::dat::SaveBytes(
        GetFilePath(SPRITE_FILE, false),
        tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(tools::dat::world::SpriteCount())));
    LoadSpriteFile();
    InitObjects();
    ObjectTypeSignature = w::Signature;
    AnimationClock = 1000;
    InitMap();
    InitPlayerData();
    TAccountManager& Account = TAccountManager::getInstance();
    Account.clearCharacters();
    Account.setLogin("");
    Account.setPassword("");
    Account.setToken("");
    Frame = std::make_unique<CMainFrame>(false);
    auto Made = std::make_unique<CScriptWindow>();
    Made->Width = 600;
    Made->Height = 500;
    Frame->Create(std::move(Made));
    GetCurrentSurface();
    Loop.SetIdleHandler([] { ProcessGUIMessage(); });
    SetHostLookupWindow(&CMainFrame::OnHostResolved);
    InitNetwork(EventConnectionEstablished, EventPacketReceived, EventConnectionFailed);
  }
  void TearDown() override {
    ExitNetwork();
    SetHostLookupWindow(nullptr);
    Loop.SetIdleHandler({});
    CloseModalWindow();
    CheckErrorReportsLeft();  // before the frame's end clears them
    Frame.reset();
    LoginServer.reset();
    GameServer.reset();
    SetInstallSettings(GetDefaultInstallSettings());
    TAccountManager::getInstance().clearCharacters();
    ShellFixture::TearDown();
    InitGUILookRecords();
  }

  void StartLogin(login::LoginServer::TChooser Choose) {
    LoginServer = std::make_unique<login::LoginServer>(TestKey(), std::move(Choose));
    TInstallSettings Install;
    Install.PublicModulus = TestKey().Modulus;
    Install.LoginHosts.push_back({"127.0.0.1", LoginServer->Port()});
    SetInstallSettings(Install);
    InitHostList();
  }

  void Send(const WindowEvent& Event) { Frame->HandleWindowEvent(Event); }
  void Click(int X, int Y) {
    WindowEvent E;
    E.button = MouseButton::Left;
    E.x = X;
    E.y = Y;
    E.type = WindowEvent::Type::ButtonDown;
    Send(E);
    E.type = WindowEvent::Type::ButtonUp;
    Send(E);
  }
  void Type(const std::string& Text) {
    for (char C : Text) {
      WindowEvent E;
      E.type = WindowEvent::Type::Character;
      E.character = static_cast<unsigned char>(C);
      Send(E);
    }
  }
  void Press(int Character) { Type(std::string(1, char(Character))); }
  void ArrowDown() {
    WindowEvent E;
    E.type = WindowEvent::Type::KeyDown;
    E.key = platform::window::Key::Down;
    Send(E);
    E.type = WindowEvent::Type::KeyUp;
    Send(E);
  }
  // Clicks the text button labelled Label, wherever it is on the screen.
  void ClickButton(const char* Label) {
    int X = 0, Y = 0;
    ASSERT_TRUE(FindCentre<CGUITextButton>(MainWindow, Label, 0, 0, X, Y) ||
                FindCentre<CGUITextButton>(ModalWindow, Label, 0, 0, X, Y))
        << Label;
    Click(X, Y);
  }
  bool WaitFor(const std::function<bool()>& Done) { return Loop.RunUntil(Done, 30000); }
  bool WaitForDialog(const std::string& Caption) {
    return WaitFor([&] { return ModalCaption() == Caption && GetActionState() == ACTIONSTATE_MODAL_DIALOG; });
  }
  static std::vector<std::string> ModalTexts() {
    std::vector<std::string> Texts;
    CollectTexts(ModalWindow, Texts);
    return Texts;
  }
  static bool Shows(const std::string& Text) {
    for (const std::string& T : ModalTexts())
      if (T.find(Text) != std::string::npos) return true;
    return false;
  }
  // Types the account data into the open enter-game dialog.
  void EnterAccount(const std::string& Account, const std::string& Password) {
    Type(Account);
    Press('\t');
    Type(Password);
  }
  // From the title screen: "Enter Game", the account and its password,
  // Enter.
  void SubmitAccount() {
    ProcessGUIMessage();
    ClickButton("Enter Game");
    ASSERT_TRUE(WaitForDialog("Enter Game"));
    EnterAccount(ACCOUNT, PASSWORD);
    Press('\r');
  }

  // The game script of "Demo Druid" entering a world of grass: the pending
  // state, then the world, after which the server holds.
  static game::TGameScript GrassWorldScript() {
    const game::TTypeTable Types = game::TTypeTable::TestWorld();
    game::TGameScript Script;
    Script.Login.SessionKey = SESSION_KEY;
    Script.Login.Character = "Demo Druid";
    Script.WaitForClientClose = true;
    game::TWorldMap World;
    const game::TPosition Player{32100, 32200, 7};
    for (int dx = -12; dx <= 12; ++dx)
      for (int dy = -10; dy <= 10; ++dy)
        World.At({uint16_t(Player.X + dx), uint16_t(Player.Y + dy), 7}).Things = {game::Object(w::Grass)};
    World.At(Player).Things.push_back(game::NewCreature(PLAYER, "Demo Druid", w::Human));
    game::TLoginSuccess Success;
    Success.PlayerId = PLAYER;
    Script.Steps.push_back({"pending",
                            {game::LoginSuccess(Success), game::PendingStateEntered()},
                            {game::Command(game::CMD_ENTER_WORLD)}});
    game::TStep Entered{
        "entered", {game::WorldEntered(), game::FullMap(World, Player, Types)}, {game::SetTactics(2, 0, 1, 0)}};
    Entered.Hold = true;
    Script.Steps.push_back(Entered);
    return Script;
  }

  // Logs "Demo Druid" in through the dialogs and enters a world of grass;
  // the game server then holds before each of Then.
  void EnterTheWorld(std::vector<game::TStep> Then) {
    game::TGameScript Script = GrassWorldScript();
    for (game::TStep& Step : Then) Script.Steps.push_back(std::move(Step));
    GameServer = std::make_unique<game::TLoopbackGameServer>(TestKey(), Script);
    const uint16_t GamePort = GameServer->Port();
    StartLogin([GamePort](const login::TLoginRequest&, int) {
      login::TScenario Answer;
      Answer.Frames = {
          {login::SessionKey(SESSION_KEY),
           login::CharacterList({{0, "Loopback", "127.0.0.1", GamePort, 0}}, {{0, "Demo Druid"}}, 0, 0, 0)}};
      return Answer;
    });
    ASSERT_NO_FATAL_FAILURE(SubmitAccount());
    ASSERT_TRUE(WaitForDialog("Select Character"));
    Press('\r');
    ASSERT_TRUE(WaitFor([&] { return GameServer->StepsDone() >= 1 || !GameServer->Failures().empty(); }));
    GameServer->Go();
    ASSERT_TRUE(WaitFor([&] { return GameServer->StepsDone() >= 2 || !GameServer->Failures().empty(); }));
    ASSERT_EQ(ConnectionState, GAME_RUNNING);
  }

  std::unique_ptr<CMainFrame> Frame;
  std::unique_ptr<login::LoginServer> LoginServer;
  std::unique_ptr<game::TLoopbackGameServer> GameServer;
};

TEST_F(DialogRoadTest, FromTheTitleScreenThroughTheDialogsIntoTheWorld) {
  // The world: the player on grass; then two server dialogs back to back.
  game::TGameScript Script = GrassWorldScript();
  game::TServerDialog First{501, "Ferry", "Where to?", {{"Go", 1}, {"Stay", 2}}, {}, 2, 1, 0};
  game::TServerDialog Second{502, "Bank", "Deposit all?", {{"Yes", 7}, {"No", 8}}, {{"Gold", 3}, {"All", 4}}, 8, 7, 0};
  game::TStep ShowFirst{"first dialog", {game::ShowModalDialog(First)}, {}};
  ShowFirst.Hold = true;
  Script.Steps.push_back(ShowFirst);
  // The second arrives while the first is open; only it is answered: Enter,
  // its first choice.
  game::TStep ShowSecond{"second dialog",
                         {game::ShowModalDialog(Second)},
                         {game::Command(game::CMD_MODAL_DIALOG_ANSWER, {0xF6, 0x01, 0x00, 0x00, 7, 3})}};
  ShowSecond.Hold = true;
  Script.Steps.push_back(ShowSecond);
  GameServer = std::make_unique<game::TLoopbackGameServer>(TestKey(), Script);
  const uint16_t GamePort = GameServer->Port();
  StartLogin([GamePort](const login::TLoginRequest& Request, int) {
    login::TScenario Answer;
    if (Request.Account == ACCOUNT && Request.Password == PASSWORD)
      Answer.Frames = {{login::MessageOfTheDay("1\nWelcome to the loopback world."), login::SessionKey(SESSION_KEY),
                        login::CharacterList({{0, "Loopback", "127.0.0.1", GamePort, 0}},
                                             {{0, "Demo Knight"}, {0, "Demo Druid"}}, 0, 0, 0)}};
    else
      Answer.Frames = {{login::LoginErrorMessage("Account name or password is not correct.")}};
    return Answer;
  });

  // The title screen's "Enter Game".
  ProcessGUIMessage();
  ClickButton("Enter Game");
  ASSERT_TRUE(WaitForDialog("Enter Game"));
  auto* Enter = dynamic_cast<CEnterGameDialog*>(static_cast<CGUIModalDialog*>(ModalWindow)->Dialog);
  ASSERT_NE(Enter, nullptr);
  for (const char* Label :
       {"Account name:", "Password:", "Stay logged in for session", "Create Account", "Ok", "Cancel", "Auth."})
    EXPECT_TRUE(Shows(Label)) << Label;

  // A wrong password: "Sorry", then the dialog again.
  EnterAccount(ACCOUNT, "wrong");
  Press('\r');
  ASSERT_TRUE(WaitForDialog("Sorry"));
  EXPECT_TRUE(Shows("Account name or password is not correct."));
  Press('\r');
  ASSERT_TRUE(WaitForDialog("Enter Game"));

  // The demo account with "Stay logged in" unticked; drawn, both edits show
  // stars only.
  EnterAccount(ACCOUNT, PASSWORD);
  {
    int X = 0, Y = 0;
    ASSERT_TRUE(FindCentre<CGUICheckbox>(ModalWindow, "Stay logged in for session", 0, 0, X, Y));
    Click(X, Y);
  }
  RenderFrame(false);
  Enter = dynamic_cast<CEnterGameDialog*>(static_cast<CGUIModalDialog*>(ModalWindow)->Dialog);
  ASSERT_NE(Enter, nullptr);
  EXPECT_FALSE(Enter->StayLoggedIn->isChecked());
  EXPECT_FALSE(Settings.StayLoggedDefault);
  for (const std::string& Text : ModalTexts()) {
    EXPECT_EQ(Text.find(PASSWORD), std::string::npos) << Text;
    EXPECT_NE(Text, ACCOUNT);
  }
  EXPECT_TRUE(Shows("****"));
  EXPECT_TRUE(Shows("********"));
  Press('\r');

  // The login server saw exactly what was typed.
  ASSERT_TRUE(WaitForDialog("Message of the Day"));
  const auto Requests = LoginServer->Requests();
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[0].Password, "wrong");
  EXPECT_EQ(Requests[1].Account, ACCOUNT);
  EXPECT_EQ(Requests[1].Password, PASSWORD);
  EXPECT_EQ(Requests[1].Token, "");
  EXPECT_EQ(Requests[1].StayLoggedIn, 0);
  EXPECT_TRUE(Shows("Welcome to the loopback world."));
  Press('\r');

  // The character list: its lines and the account status; Down and Enter.
  ASSERT_TRUE(WaitForDialog("Select Character"));
  EXPECT_TRUE(Shows("Demo Knight (Loopback)"));
  EXPECT_TRUE(Shows("Demo Druid (Loopback)"));
  EXPECT_TRUE(Shows("Account Status:\nFree Account"));
  ArrowDown();
  Press('\r');
  ASSERT_TRUE(WaitFor([&] { return GameServer->StepsDone() >= 1 || !GameServer->Failures().empty(); }));
  ASSERT_TRUE(GameServer->LastLogin());
  EXPECT_EQ(GameServer->LastLogin()->Character, "Demo Druid");
  GameServer->Go();
  ASSERT_TRUE(WaitFor([&] { return GameServer->StepsDone() >= 2 || !GameServer->Failures().empty(); }));
  EXPECT_EQ(ConnectionState, GAME_RUNNING);

  // Two server dialogs: the first closes unanswered, the second is open.
  GameServer->Go();
  ASSERT_TRUE(WaitForDialog("Ferry"));
  GameServer->Go();
  ASSERT_TRUE(WaitForDialog("Bank"));
  EXPECT_TRUE(Shows("Deposit all?"));
  EXPECT_TRUE(Shows("Gold"));
  Press('\r');
  ASSERT_TRUE(WaitFor([&] { return GameServer->StepsDone() >= 4 || !GameServer->Failures().empty(); }));
  EXPECT_EQ(GameServer->Failures(), std::vector<std::string>());
  EXPECT_EQ(GetNumberOfErrorReports(), 0) << GetErrorReportText(0);

  // Nothing the client wrote holds the account or the password.
  SaveSettings();
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(Folder)) {
    if (!Entry.is_regular_file()) continue;
    std::ifstream In(Entry.path(), std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Bytes.find(PASSWORD), std::string::npos) << Entry.path();
    EXPECT_EQ(Bytes.find("wrong"), std::string::npos) << Entry.path();
  }
}

// The rectangle of a component in the root's coordinates.
TRect OnScreen(const CGUIComponent* Component) {
  TRect Rect = Component->getRect();
  for (const CGUIComposite* Parent = Component->Parent; Parent != nullptr; Parent = Parent->Parent)
    Rect.x += Parent->OffsetX, Rect.y += Parent->OffsetY;
  return Rect;
}

TEST_F(DialogRoadTest, AServerDialogOfTheLongestMessageAndTenChoicesIsOnScreenAndAnsweredWithTheMouse) {
  // A message far longer than the box holds, and ten choices; answered in
  // the 600 x 500 window with choice 9 and "Go", then in a 640 x 480 mode
  // with choice 1 and "Stay".
  std::string Message;
  for (int i = 0; i < 900; ++i) Message += i % 9 == 8 ? "harbour\n" : "harbour ";
  game::TServerDialog Ferry{601, "Ferry", Message, {{"Go", 1}, {"Stay", 2}}, {}, 2, 1, 0};
  for (uint8_t i = 0; i < 10; ++i) Ferry.Choices.push_back({"Harbour " + std::to_string(i), uint8_t(20 + i)});
  game::TServerDialog Again = Ferry;
  Again.Id = 602;
  game::TStep InTheWindow{"in the window",
                          {game::ShowModalDialog(Ferry)},
                          {game::Command(game::CMD_MODAL_DIALOG_ANSWER, {0x59, 0x02, 0x00, 0x00, 1, 29})}};
  InTheWindow.Hold = true;
  game::TStep InFullScreen{"in full screen",
                           {game::ShowModalDialog(Again)},
                           {game::Command(game::CMD_MODAL_DIALOG_ANSWER, {0x5A, 0x02, 0x00, 0x00, 2, 21})}};
  InFullScreen.Hold = true;
  ASSERT_NO_FATAL_FAILURE(EnterTheWorld({InTheWindow, InFullScreen}));

  // The choice list's line Row as it is shown now, and a click on it.
  auto ClickChoice = [&](int Row) {
    auto* Dialog = dynamic_cast<TGUIServerModalDialog*>(static_cast<CGUIModalDialog*>(ModalWindow)->Dialog);
    ASSERT_NE(Dialog, nullptr);
    const TRect List = OnScreen(Dialog->Choices);
    const int LineHeight = Dialog->Choices->getLineHeight();
    Click(List.x + 20, List.y + SkinProperties.ListBox.Inset + Row * LineHeight + LineHeight / 2);
  };
  for (const bool FullScreen : {false, true}) {
    SCOPED_TRACE(FullScreen ? "640 x 480" : "600 x 500");
    if (FullScreen) {
      Settings.FullscreenMode = TGraphicsMode{640, 480, 16, 60};
      SetFullScreen(FULLSCREEN_MODE);
      // A pop-up window has no frame: the client area begins at the screen's corner.
      auto* Window = static_cast<CScriptWindow*>(Frame->getWindow());
      Window->Border = Window->TitleBar = 0;
      WindowEvent Resized;
      Resized.type = WindowEvent::Type::Resized;
      Resized.x = 1280;
      Resized.y = 1024;
      Send(Resized);
    }
    const int W = FullScreen ? 640 : 600, H = FullScreen ? 480 : 500;
    ASSERT_EQ(MainWindow->getRect(), (TRect{0, 0, W, H}));
    GameServer->Go();
    ASSERT_TRUE(WaitForDialog("Ferry"));
    // Wholly on the screen, and drawn: the frame is presented.
    const TRect R = ModalWindow->getRect();
    EXPECT_TRUE(R.x >= 0 && R.y >= 0 && R.x + R.width <= W && R.y + R.height <= H)
        << R.x << "," << R.y << " " << R.width << "x" << R.height;
    auto* Dialog = dynamic_cast<TGUIServerModalDialog*>(static_cast<CGUIModalDialog*>(ModalWindow)->Dialog);
    ASSERT_NE(Dialog, nullptr);
    EXPECT_GE(Dialog->Choices->VisibleLines, 3);
    EXPECT_TRUE(Shows("Harbour 9"));
    Surface->clearCalls();
    RenderFrame(false);
    EXPECT_EQ(Presents(), 1);
    if (!FullScreen) {
      // The scroll bar's arrow brings the last choice into view.
      const TRect Down = OnScreen(Dialog->Choices->Scrollbar->DownButton);
      for (int i = 0; i < 10; ++i) Click(Down.x + Down.width / 2, Down.y + Down.height / 2);
      ClickChoice(Dialog->Choices->VisibleLines - 1);
      ClickButton("Go");
    } else {
      ClickChoice(1);
      ClickButton("Stay");
    }
    ASSERT_TRUE(
        WaitFor([&] { return GameServer->StepsDone() >= (FullScreen ? 4 : 3) || !GameServer->Failures().empty(); }));
    EXPECT_EQ(GameServer->Failures(), std::vector<std::string>());
    EXPECT_EQ(ModalWindow, nullptr);
  }
  EXPECT_EQ(GetNumberOfErrorReports(), 0) << GetErrorReportText(0);
}

// A part of the game screen whose drawing fails every time.
class CFailingDrawing : public CGUIElement {
 public:
  explicit CFailingDrawing(int& Draws) : Draws(Draws) { setSize(10, 10); }
  void draw(int, int, int) override {
    ++Draws;
    throw TMyException("Outfits.cpp", 77, "outfit 9999 has no directions");
  }
  int& Draws;
};

TEST_F(DialogRoadTest, ADrawingFaultOnAHundredFramesInARowEndsTheGameConnectionWithItsBox) {
  ASSERT_NO_FATAL_FAILURE(EnterTheWorld({}));
  int Draws = 0;
  MainWindow->ConsoleWindow->addChildLast(new CFailingDrawing(Draws));
  const int Presented = Presents();
  // The frame loop runs on: every frame fails, the picture stands still.
  ASSERT_TRUE(WaitFor([&] { return ConnectionState == OFFLINE; }));
  EXPECT_EQ(Draws, FAILED_FRAMES_LIMIT);
  EXPECT_EQ(Presents(), Presented);
  // The game screen is gone with the fault; the server saw the connection
  // end, and the user the error's own text.
  ASSERT_TRUE(WaitForDialog(CONNECTION_FAILED_CAPTION));
  EXPECT_TRUE(Shows("outfit 9999 has no directions"));
  EXPECT_FALSE(MainWindow->GameMode);
  ASSERT_TRUE(WaitFor([&] { return GameServer->Finished(); }));
  EXPECT_EQ(GameServer->Failures(), std::vector<std::string>());
  EXPECT_EQ(Draws, FAILED_FRAMES_LIMIT);
  EXPECT_GT(Presents(), Presented);
  // The fault is recorded once, at its first frame.
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_NE(GetErrorReportText(0).find("outfit 9999 has no directions"), std::string::npos);
  ClearErrorReports();
}

TEST_F(DialogRoadTest, ATokenRequestTakesTheTypedTokenAndCancelConnectsNoMore) {
  for (bool Cancel : {false, true}) {
    SCOPED_TRACE(Cancel ? "cancel" : "token");
    Settings.LinkedAuthenticator = false;
    StartLogin([](const login::TLoginRequest& Request, int Index) {
      login::TScenario Answer;
      if (Index == 0)
        Answer.Frames = {{login::LoginInformationRequest(0)}};
      else if (Request.Token == "493817")
        Answer.Frames = {{login::SessionKey(SESSION_KEY), login::CharacterList({{0, "Loopback", "127.0.0.1", 7172, 0}},
                                                                               {{0, "Demo Knight"}}, 0, 0, 0)}};
      else
        Answer.Frames = {{login::LoginErrorMessage("Wrong token.")}};
      return Answer;
    });
    ASSERT_NO_FATAL_FAILURE(SubmitAccount());
    ASSERT_TRUE(WaitForDialog("Two-Factor Authentication"));
    EXPECT_TRUE(Shows("Please enter a new, valid token:"));
    EXPECT_TRUE(Settings.LinkedAuthenticator);
    if (!Cancel) {
      Press('\r');  // empty: the dialog stays
      EXPECT_EQ(ModalCaption(), "Two-Factor Authentication");
      Type("493817");
      Press('\r');
      ASSERT_TRUE(WaitForDialog("Select Character"));
      const auto Requests = LoginServer->Requests();
      ASSERT_EQ(Requests.size(), 2u);
      EXPECT_EQ(Requests[1].Token, "493817");
      EXPECT_EQ(TAccountManager::getInstance().getToken(), "493817");
    } else {
      Press(27);
      ASSERT_TRUE(WaitFor([] { return ModalWindow == nullptr && GUIMessageQueue.IsEmpty(); }));
      for (int i = 0; i < 20; ++i) Loop.RunOnce(false);
      EXPECT_EQ(LoginServer->AcceptedCount(), 1);
      EXPECT_EQ(ConnectionState, OFFLINE);
      EXPECT_EQ(TAccountManager::getInstance().getToken(), "");
      // The next "Enter Game" has the token row.
      ClickButton("Enter Game");
      ASSERT_TRUE(WaitForDialog("Enter Game"));
      EXPECT_TRUE(Shows("Token:"));
    }
    EXPECT_EQ(GetNumberOfErrorReports(), 0) << GetErrorReportText(0);
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    GUIMessageQueue.ClearMessages();
    LoginServer.reset();
  }
}

}  // namespace
