// The road from the login into the world, end to end: the client logs in to
// the loopback login server, takes a character from the list, connects to
// the loopback game server, answers its challenge with the game login,
// enters the world and follows what the game server sends: the full map,
// rows as the player walks, creature moves and object changes, containers,
// the inventory and a trade, pings, and finally the character's death. At
// each stop the map window, the creature table and the automap must hold
// what the server sent. Real sockets, host lookup and event loop throughout.
// The test queues what the login and character dialogs post and lets the
// message pump run it; the GUI messages the road posts then wait in the
// queue and the test reads them. The store's road runs against the demo
// world's server and a loopback image server: the store opens, offers are
// bought (with the confirmation, a failed one, a name change), the history
// is paged and coins are gifted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>

#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "chat/Talkboxes.h"
#include "dialogs/DialogsImbuing.h"
#include "dialogs/DialogsPrey.h"
#include "dialogs/DialogsSelectOutfit.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsFixture.h"
#include "graphics/ImageProvider.h"
#include "gui/ActionState.h"
#include "gui/DialogStack.h"
#include "platform/events/EventLoop.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/GamePackets.h"
#include "protocol/HostManager.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/Stores.h"
#include "shell/Control.h"
#include "shell/GameControl.h"
#include "shell/InputRouting.h"
#include "shell/MainFrm.h"
#include "shell/MainWindow.h"
#include "shell/MessagePump.h"
#include "shell/WorldWindowFixture.h"
#include "sidepanel/ContentWindows.h"
#include "store/DialogsIngameShop.h"
#include "store/DialogsMarket.h"
#include "store/Market.h"
#include "support/ErrorReports.h"
#include "support/Hotkeys.h"
#include "support/InstallSettings.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/TimerTicks.h"
#include "support/Utils.h"
#include "support/tsysteminformation.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/DemoMarket.h"
#include "tools/game/DemoWorld.h"
#include "tools/game/GameServer.h"
#include "tools/game/OwnCharacter.h"
#include "tools/image/StoreImages.h"
#include "tools/login/LoginServer.h"
#include "tools/net/HttpsTestServer.h"
#include "world/Automap.h"
#include "world/Creatures.h"
#include "world/Inventory.h"
#include "world/Light.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"
#include "world/tcontainerview.h"

namespace {

namespace game = tools::game;
namespace login = tools::login;
namespace w = tools::dat::world;
using game::TBytes;
using game::TPosition;

const tools::keys::TKeyPair& TestKey() {
  static const tools::keys::TKeyPair Key = tools::keys::GenerateKeyPair(2718);
  return Key;
}

constexpr uint32_t PLAYER = 0x10000077;
constexpr uint32_t RAT = 0x40000001;
constexpr uint32_t WOLF = 0x40000002;
constexpr const char* SESSION_KEY = "5e551011";

// The stops of the road, in the order of the script's steps.
enum EStop { STOP_PENDING, STOP_ENTERED, STOP_WALKED, STOP_CHANGED, STOP_CONTAINERS, STOP_PINGED, STOP_DEAD, STOPS };

// The server's side of the road: the script and the world as it is after
// each stop.
struct TRoad {
  game::TGameScript Script;
  std::vector<game::TWorldMap> Worlds;  // per stop
  std::vector<TPosition> Players;       // per stop
};

TRoad BuildRoad() {
  const game::TTypeTable Types = game::TTypeTable::TestWorld();
  TRoad Road;
  Road.Script.ChallengeValue = 0x61C8A4E1;
  Road.Script.ChallengeByte = 0x9D;
  Road.Script.Login.SessionKey = SESSION_KEY;
  Road.Script.Login.Character = "Lady Test";
  Road.Script.Login.Gamemaster = 0;
  Road.Script.Login.Signature = uint16_t(w::Signature);
  Road.Script.Login.CheckSignature = true;

  // Grass all around on the ground floor, stone on the floor above, a
  // stack here and there, the player and a rat.
  game::TWorldMap World;
  TPosition Player{32100, 32200, 7};
  for (int dx = -12; dx <= 12; ++dx) {
    for (int dy = -10; dy <= 10; ++dy) {
      const uint16_t x = uint16_t(Player.X + dx), y = uint16_t(Player.Y + dy);
      World.At({x, y, 7}).Things = {game::Object(w::Grass)};
      if ((dx + dy) % 4 == 0) World.At({uint16_t(x + 1), uint16_t(y + 1), 6}).Things = {game::Object(w::StoneFloor)};
      if ((dx * 3 + dy) % 7 == 0) World.At({x, y, 7}).Things.push_back(game::Object(w::GoldCoin, uint8_t(dx + 20)));
    }
  }
  World.At(Player).Things.push_back(game::NewCreature(PLAYER, "Lady Test", w::Human));
  const TPosition RatAt{32102, 32200, 7};
  World.At(RatAt).Things = {game::Object(w::Grass), game::NewCreature(RAT, "rat", w::Rat)};

  auto Step = [&](const char* Name, std::vector<TBytes> Packets, std::vector<game::TCommand> Expected = {}) {
    game::TStep S;
    S.Name = Name;
    S.Packets = std::move(Packets);
    S.Expected = std::move(Expected);
    S.Hold = !Road.Script.Steps.empty();
    Road.Script.Steps.push_back(std::move(S));
    Road.Worlds.push_back(World);
    Road.Players.push_back(Player);
  };
  auto Known = [](const game::TCreatureThing& C) -> game::TThing {
    game::TCreatureThing K = C;
    K.Form = game::KNOWN_CREATURE;
    return K;
  };

  // Success and the pending state: enter world and the saved channels.
  game::TLoginSuccess Success;
  Success.PlayerId = PLAYER;
  Step("pending", {game::LoginSuccess(Success), game::PendingStateEntered()},
       {game::Command(game::CMD_ENTER_WORLD), game::JoinChannel(7), game::JoinChannel(5)});
  // The world entered, the tactics, the full map.
  Step("entered", {game::WorldEntered(), game::FullMap(World, Player, Types)}, {game::SetTactics(2, 0, 1, 0)});

  // The player walks north, then east: a move and the row that comes into view.
  {
    std::vector<TBytes> Packets;
    const game::TCreatureThing Own = std::get<game::TCreatureThing>(World.At(Player).Things.back());
    using TRow = TBytes (*)(const game::TWorldMap&, TPosition, const game::TTypeTable&);
    struct TWalk {
      int dx, dy;
      TRow Row;
    };
    for (const TWalk& Walk : {TWalk{0, -1, game::TopRow}, TWalk{1, 0, game::RightRow}}) {
      const int dx = Walk.dx, dy = Walk.dy;
      const TRow Row = Walk.Row;
      const TPosition To{uint16_t(Player.X + dx), uint16_t(Player.Y + dy), 7};
      const uint8_t From = uint8_t(World.At(Player).Things.size() - 1);
      World.At(Player).Things.pop_back();
      game::AddThing(World.At(To), Known(Own), Types);
      Packets.push_back(game::MoveCreature(Player, From, To));
      Player = To;
      Packets.push_back(Row(World, Player, Types));
    }
    Step("walked", Packets);
  }

  // Creatures move and objects change.
  {
    std::vector<TBytes> Packets;
    // The rat steps west onto grass (stack position 1).
    const TPosition RatTo{32101, 32200, 7};
    World.At(RatAt).Things.pop_back();
    game::AddThing(World.At(RatTo), game::KnownCreature(RAT), Types);
    Packets.push_back(game::MoveCreature(RatAt, 1, RatTo));
    // A wolf appears, then moves by id; a parcel is created, changed, deleted.
    const TPosition WolfAt{32104, 32197, 7};
    const size_t WolfSlot = game::AddThing(World.At(WolfAt), game::NewCreature(WOLF, "wolf", w::Rat), Types);
    Packets.push_back(game::CreateOnMap(WolfAt, 255, World.At(WolfAt).Things[WolfSlot], Types));
    const TPosition WolfTo{32104, 32198, 7};
    World.At(WolfAt).Things.erase(World.At(WolfAt).Things.begin() + std::ptrdiff_t(WolfSlot));
    game::AddThing(World.At(WolfTo), game::KnownCreature(WOLF), Types);
    Packets.push_back(game::MoveCreatureById(WOLF, WolfTo));
    const TPosition ParcelAt{32098, 32196, 7};
    const uint8_t ParcelSlot = uint8_t(game::AddThing(World.At(ParcelAt), game::Object(w::Parcel), Types));
    Packets.push_back(game::CreateOnMap(ParcelAt, 255, game::Object(w::Parcel), Types));
    World.At(ParcelAt).Things[ParcelSlot] = game::Object(w::Vial, 4);
    Packets.push_back(game::ChangeOnMap(ParcelAt, ParcelSlot, game::Object(w::Vial, 4), Types));
    const TPosition Coins{32101, 32204, 7};  // grass and coins
    World.At(Coins).Things.pop_back();
    Packets.push_back(game::DeleteOnMap(Coins, 1));
    Packets.push_back(game::CreatureHealth(RAT, 30));
    Packets.push_back(game::CreatureSkull(WOLF, 3));
    game::TField Stone;
    Stone.Things = {game::Object(w::StoneFloor), game::Object(w::Torch)};
    World.Set({32099, 32203, 7}, Stone);
    Packets.push_back(game::FieldData({32099, 32203, 7}, Stone, Types));
    Step("changed", Packets);
  }

  // A backpack opens, its contents change; inventory and a trade.
  {
    game::TContainerPacket Bag;
    Bag.Id = 0;
    Bag.Icon = game::Object(w::Backpack);
    Bag.Name = "backpack";
    Bag.SlotsPerPage = 8;
    Bag.Total = 2;
    Bag.Objects = {game::Object(w::Rope), game::Object(w::GoldCoin, 12)};
    Step("containers",
         {game::SetInventory(3, game::Object(w::Backpack), Types), game::Container(Bag, Types),
          game::ContainerObject(game::CREATE_IN_CONTAINER, 0, 0, game::Object(w::Vial, 1), Types),
          game::OwnOffer("Sir Test", {game::Object(w::Arrow, 30)}, Types),
          game::CounterOffer("Sir Test", {game::Object(w::GoldCoin, 100), game::Object(w::Rope)}, Types)},
         // The trade window takes the container window's room in the
         // column; the closed window tells the server.
         {game::Command(game::CMD_CLOSE_CONTAINER, {0})});
  }
  // The server pings; the client must answer at once.
  Step("pinged", {game::Ping(), game::Ping()},
       {game::Command(game::CMD_PING_BACK), game::Command(game::CMD_PING_BACK)});
  // The character dies.
  Step("dead", {game::Dead(0, 80)});
  // Released once more, the server ends the connection.
  game::TStep Close;
  Close.Name = "close";
  Close.Hold = true;
  Close.Sync = false;
  Road.Script.Steps.push_back(Close);
  return Road;
}

constexpr uint32_t SPRITE_FILE_SIGNATURE = 0x5350524F;

class GameRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() / ("orvek-game-road-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(Folder / "user");
    std::filesystem::create_directories(Folder / "app");
    ::setenv("XDG_CACHE_HOME", (Folder / "cache").c_str(), 1);
    InitPaths((Folder / "user").c_str());
    FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", (Folder / "app").c_str());
    SetDefaultSettings();
    // The wait boxes that the pump opens on the way, and the game screen's
    // windows, measure their texts.
    tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false),
                          tools::gfx::EncodePictures(GraphicsFixture::StandardPictures()));
    LoadPictureFile();
    InitGUILook();
    Settings.OpenChannel = {7, 5};
    GUIMessageQueue.ClearMessages();
    ClearErrorReports();
    ReconnectPending = false;  // a reconnection that an earlier test left waiting
    w::SaveTestWorld(GetFilePath(OBJECTDATA_FILE, false));
    InitObjects();
    ObjectTypeSignature = w::Signature;
    // The sprite file that entering the game reads again.
    tools::gfx::SpriteFile Sprites;
    Sprites.Signature = SPRITE_FILE_SIGNATURE;
    Sprites.Sprites.emplace_back(tools::gfx::PlainSprite({0, 0, 0}, {200, 40, 40}, {90, 10, 10}));
    tools::dat::SaveBytes(GetFilePath(SPRITE_FILE, false), tools::gfx::EncodeSprites(Sprites));
    ObjectTypesReloaded = false;
    SpritesReloaded = false;
    AnimationClock = 1000;
    InitMap();
    InitInventory();
    InitPlayerData();
    InitGUILook();
    InitGuiImageRects();
    MainWindow = new CMainWindow(600, 500);

    TAccountManager& Account = TAccountManager::getInstance();
    Account.clearCharacters();
    Account.setLogin("orvek");
    Account.setPassword("correct horse");
    Account.setToken("");
    Expected.Account = "orvek";
    Expected.Password = "correct horse";
    // The machine as the login request describes it.
    TSystemInformation& Info = GetSystemInformation();
    Info = TSystemInformation{};  // not what an earlier test gathered
    Info.m_OSVersion = OS_LINUX_UNKNOWN;
    Info.m_FeaturesEDX = 0xBFEBFBFF;
    Info.m_FeaturesECX = 0x7FFAFBBF;
    Info.m_OpenGLUsable = true;
    Info.m_GLRenderer = "Mesa llvmpipe";
    Info.m_GLVersion = "4.5 (Core Profile)";
    SpriteSignature = 0;
    PictureSignature = 0;
    Expected.SystemInformation.resize(SYSTEM_INFORMATION_SIZE);
    WriteSystemInformation(Expected.SystemInformation.data());
    Expected.FeaturesEDX = 0xBFEBFBFF;
    Expected.FeaturesECX = 0x7FFAFBBF;
    Expected.ObjectTypeSignature = w::Signature;
    Expected.OpenGLUsable = 1;
    Expected.Renderer = "Mesa llvmpipe";
    Expected.Version = "4.5 (Core Profile)";

    Loop = std::make_unique<platform::EventLoop>();
    SetHostLookupWindow(&CMainFrame::OnHostResolved);
  }

  void TearDown() override {
    ExitNetwork();
    SetHostLookupWindow(nullptr);
    Loop.reset();
    LoginServer.reset();
    GameServer.reset();
    GUIMessageQueue.ClearMessages();
    SetConnectionState(OFFLINE);
    delete MainWindow;
    MainWindow = nullptr;
    FreeGuiImageRects();
    FreeGraphics();
    ClearMap();
    ResetInventory();
    ClearCreatureTable();
    ResetAutomapCache();
    ExitObjects();
    SetInstallSettings(GetDefaultInstallSettings());
    TAccountManager::getInstance().clearCharacters();
    std::filesystem::remove_all(Folder);
  }

  // The pump runs the queued messages (no dialog opens: the openers open
  // nothing yet).
  // The dialog that posted the messages has ended: a wait box the pump
  // opened before is gone with it.
  static void Pump(std::vector<CMessageQueue::TMessageData> Messages) {
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    for (const CMessageQueue::TMessageData& Message : Messages) GUIMessageQueue.PushMessage(Message);
    ProcessGUIMessage();
    EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  }

  // The queued message types; payloads are freed.
  static std::vector<int> Messages() {
    std::vector<int> Types;
    while (!GUIMessageQueue.IsEmpty()) {
      std::unique_ptr<CMessageQueue::TMessageData> M(GUIMessageQueue.PopMessage());
      Types.push_back(M->Type);
      M->FreeMessageData();
    }
    return Types;
  }

  void RunUntilStep(int Steps) {
    ASSERT_TRUE(Loop->RunUntil([&] { return GameServer->StepsDone() >= Steps || !GameServer->Failures().empty(); }))
        << "state " << ConnectionState << ", steps " << GameServer->StepsDone();
    ASSERT_EQ(GameServer->Failures(), std::vector<std::string>());
  }

  // Plays Script on the loopback game server behind the loopback login
  // server: the login, the character list, and the connection to the game
  // server with the second character, as the dialogs post them.
  void StartRoad(const game::TGameScript& Script) {
    GameServer = std::make_unique<game::TLoopbackGameServer>(TestKey(), Script);
    const login::TWorld World{3, "Orvania", "127.0.0.1", GameServer->Port(), 0};
    LoginServer = std::make_unique<login::LoginServer>(
        TestKey(), Expected,
        std::vector<login::TScenario>{
            {{{login::SessionKey(SESSION_KEY),
               login::CharacterList({World}, {{3, "Sir Test"}, {3, "Lady Test"}}, 0, 1, 0)}}}});
    TInstallSettings Install;
    Install.PublicModulus = TestKey().Modulus;
    Install.LoginHosts.push_back({"127.0.0.1", LoginServer->Port()});
    SetInstallSettings(Install);
    InitNetwork(EventConnectionEstablished, EventPacketReceived, EventConnectionFailed);

    // Login and character list: what the enter-game dialog posts, run by the
    // pump.
    Pump({{MSG_CONNECT_LOGIN_SERVER, 0, 0}, {MSG_CONNECTING_LOGIN, 0, 0}});
    ASSERT_TRUE(Loop->RunUntil([&] { return LoginServer->FinishedCount() >= 1 && ConnectionState == OFFLINE; }));
    EXPECT_EQ(LoginServer->Failures(), std::vector<std::string>());
    EXPECT_EQ(Messages(), (std::vector<int>{MSG_SELECT_CHARACTER_DIALOG}));

    // The character selection: the second character, whose world is the
    // loopback game server; then what the dialog posts, run by the pump.
    TAccountManager::getInstance().setActiveCharacter(1);
    Pump({{MSG_CONNECT_GAME_SERVER, 0, 0}, {MSG_CONNECTING_GAME, 0, 0}});
  }

  // Starts the demo world's game server (its login naming ImageBase; with
  // or without the market stand; Decoded hears the commands it names) and a
  // login server for it, logs in with the certificate authority CaFile and
  // enters the game.
  void EnterDemoWorld(std::unique_ptr<tools::net::LoopbackServer>& Demo, const std::string& ImageBase,
                      const std::string& CaFile, bool WithMarket,
                      std::function<void(const std::string& Command)> Decoded = {}) {
    Demo = std::make_unique<tools::net::LoopbackServer>(
        [&Demo, ImageBase, WithMarket, Decoded](tools::net::TConnection& Connection, int) {
          game::ServeDemoWorld(Connection, *Demo, TestKey(), {}, Decoded, ImageBase, WithMarket);
        });
    const login::TWorld World{3, "Orvania", "127.0.0.1", Demo->Port(), 0};
    LoginServer = std::make_unique<login::LoginServer>(
        TestKey(), Expected,
        std::vector<login::TScenario>{
            {{{login::SessionKey("demo-session"), login::CharacterList({World}, {{3, "Demo Knight"}}, 0, 1, 0)}}}});
    TInstallSettings Install;
    Install.PublicModulus = TestKey().Modulus;
    Install.LoginHosts.push_back({"127.0.0.1", LoginServer->Port()});
    Install.CaFile = CaFile;
    Install.WebHost = "web.example";
    SetInstallSettings(Install);
    InitNetwork(EventConnectionEstablished, EventPacketReceived, EventConnectionFailed);
    TIngameShopManager::destroyInstance();
    // The demo world greets the player on entry. A new player's: no channels
    // saved from an earlier game, which the demo world would open.
    InitTalk();
    Settings.OpenChannel.clear();

    Pump({{MSG_CONNECT_LOGIN_SERVER, 0, 0}, {MSG_CONNECTING_LOGIN, 0, 0}});
    ASSERT_TRUE(Loop->RunUntil([&] { return LoginServer->FinishedCount() >= 1 && ConnectionState == OFFLINE; }));
    Messages();
    TAccountManager::getInstance().setActiveCharacter(0);
    Pump({{MSG_CONNECT_GAME_SERVER, 0, 0}, {MSG_CONNECTING_GAME, 0, 0}});
    ASSERT_TRUE(Loop->RunUntil([&] { return ConnectionState == GAME_RUNNING; }));
  }
  // No error on the way; the client leaves and everything of the game goes.
  void LeaveDemoWorld(std::unique_ptr<tools::net::LoopbackServer>& Demo) {
    EXPECT_EQ(GetNumberOfErrorReports(), 0);
    for (int i = 0; i < GetNumberOfErrorReports(); ++i) ADD_FAILURE() << GetErrorReportText(i);
    // The demo world takes any character; it only notes the name.
    for (const std::string& Failure : Demo->Failures())
      EXPECT_EQ(Failure.rfind("game login: character", 0), 0u) << Failure;
    // The client leaves, so the demo world's connection ends at once.
    Disconnect(true);
    SetConnectionState(OFFLINE);
    ExitNetwork();
    Demo.reset();
    TIngameShopManager::destroyInstance();
    StoreImageBase.clear();
    // The game screen's console goes before the talk it shows.
    delete MainWindow;
    MainWindow = nullptr;
    TMessageStorage::destroyInstance();
    ExitTalk();
    FreeGraphics();
  }

  std::filesystem::path Folder;
  login::TExpectedLogin Expected;
  std::unique_ptr<platform::EventLoop> Loop;
  std::unique_ptr<login::LoginServer> LoginServer;
  std::unique_ptr<game::TLoopbackGameServer> GameServer;
};

TEST_F(GameRoadTest, FromTheLoginIntoTheWorldAndOut) {
  const TRoad Road = BuildRoad();
  StartRoad(Road.Script);

  // Success and pending: the game login was checked by the server, enter
  // world and the channel joins came.
  RunUntilStep(STOP_PENDING + 1);
  ASSERT_TRUE(GameServer->LastLogin());
  EXPECT_EQ(GameServer->LastLogin()->Character, "Lady Test");
  EXPECT_EQ(ConnectionState, CONNECTED_PENDING);
  EXPECT_EQ(GetPlayerID(), PLAYER);
  EXPECT_EQ(GetWindowTitle(), "Orvek - Lady Test");
  EXPECT_TRUE(ObjectTypesReloaded);
  EXPECT_TRUE(SpritesReloaded);
  EXPECT_EQ(SpriteSignature, SPRITE_FILE_SIGNATURE);
  EXPECT_EQ(NumberOfSprites, 1);

  // Entered: the game screen, tactics, the full map with its creatures.
  GameServer->Go();
  RunUntilStep(STOP_ENTERED + 1);
  EXPECT_EQ(ConnectionState, GAME_RUNNING);
  EXPECT_TRUE(MainWindow->GameMode);
  EXPECT_EQ(GetPlayerID(), PLAYER);
  EXPECT_EQ(CompareWindowWithWorld(Road.Worlds[STOP_ENTERED], Road.Players[STOP_ENTERED]), 0);
  TCreature* Own = GetCreature(PLAYER);
  ASSERT_NE(Own, nullptr);
  EXPECT_STREQ(Own->Name, "Lady Test");
  EXPECT_TRUE(Own->OnMap);
  TCreature* Rat = GetCreature(RAT);
  ASSERT_NE(Rat, nullptr);
  EXPECT_STREQ(Rat->Name, "Rat");
  EXPECT_EQ(Rat->RealX, 32102);
  // The automap knows the player's floor: grass has automap colour 24.
  EXPECT_EQ(GetAutomapColor(32100, 32200, 7), GetCubeColor(24));
  EXPECT_EQ(GetAutomapColor(32108, 32206, 7), GetCubeColor(24));

  // Walked north and east: the rows followed.
  GameServer->Go();
  RunUntilStep(STOP_WALKED + 1);
  EXPECT_EQ(CompareWindowWithWorld(Road.Worlds[STOP_WALKED], Road.Players[STOP_WALKED]), 0);
  EXPECT_EQ(Own->RealX, 32101);
  EXPECT_EQ(Own->RealY, 32199);
  EXPECT_EQ(GetAutomapColor(32110, 32193, 7), GetCubeColor(24));  // came into view with the rows

  // Creature moves and object changes.
  GameServer->Go();
  RunUntilStep(STOP_CHANGED + 1);
  EXPECT_EQ(CompareWindowWithWorld(Road.Worlds[STOP_CHANGED], Road.Players[STOP_CHANGED]), 0);
  EXPECT_EQ(Rat->RealX, 32101);
  EXPECT_EQ(Rat->Health, 30);
  TCreature* Wolf = GetCreature(WOLF);
  ASSERT_NE(Wolf, nullptr);
  EXPECT_EQ(Wolf->RealY, 32198);
  EXPECT_EQ(Wolf->PKFlag, 3);
  EXPECT_EQ(GetAutomapColor(32099, 32203, 7), GetCubeColor(86));  // stone floor now

  // Containers, inventory and trade.
  GameServer->Go();
  RunUntilStep(STOP_CONTAINERS + 1);
  EXPECT_EQ(GetInventoryObject(3).Type, w::Backpack);
  TContainerView* Bag = TContainerViewManager::getInstance()->FindView(0);
  ASSERT_NE(Bag, nullptr);
  EXPECT_EQ(Bag->getName(), "Backpack");
  EXPECT_EQ(Bag->getNumberOfTotalObjects(), 3);
  EXPECT_EQ(Bag->GetObject(0).Type, w::Vial);
  EXPECT_EQ(Bag->GetObject(2).Data, 12);
  // The trade window, opened after it, took the container window's room in
  // the 500-high window's side column.
  EXPECT_FALSE(MainWindow->DialogWindow->hasContentWindow(CONTAINER_WINDOW + 0));
  EXPECT_EQ(GetOwnOffer().Count, 1);
  EXPECT_EQ(GetCounterOffer().Count, 2);
  CGenericContentWindow* Trade = MainWindow->DialogWindow->FindContentWindow(TRADE_WINDOW);
  ASSERT_NE(Trade, nullptr);
  EXPECT_NE(dynamic_cast<CTradeWindow*>(Trade->getBody())->AcceptPane->AcceptButton, nullptr);

  // Pings answered.
  GameServer->Go();
  RunUntilStep(STOP_PINGED + 1);
  EXPECT_EQ(ConnectionState, GAME_RUNNING);

  // Death.
  GameServer->Go();
  RunUntilStep(STOP_DEAD + 1);
  EXPECT_EQ(ConnectionState, CHARACTER_DEAD);
  EXPECT_EQ(Messages(), (std::vector<int>{MSG_DEATH_DIALOG}));
  EXPECT_EQ(CompareWindowWithWorld(Road.Worlds[STOP_CHANGED], Road.Players[STOP_CHANGED]), 0);

  // The server closes: the game is left, the character list comes again.
  GameServer->Go();
  ASSERT_TRUE(Loop->RunUntil([&] { return ConnectionState == OFFLINE && PlayerSocket == nullptr; }));
  EXPECT_FALSE(MainWindow->GameMode);
  EXPECT_EQ(Messages(), (std::vector<int>{MSG_SELECT_CHARACTER_DIALOG}));
  EXPECT_EQ(GetWindowTitle(), "Orvek");
  EXPECT_EQ(GameServer->Failures(), std::vector<std::string>());
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
}

// The box over the store and its content.
CGUIModalDialog* StoreBox() {
  return StoreStackedDialogOwner != nullptr ? dynamic_cast<CGUIModalDialog*>(ModalWindow) : nullptr;
}
std::string StoreBoxCaption() { return StoreBox() != nullptr ? StoreBox()->Caption : ""; }
void StoreEvent(CGUIComponent* Target, int EventID) {
  TGUIEventScope Scope;
  Target->handleEvent(EventID);
}
void StoreChoose(CGUIListbox* List, int Line) {
  List->select(Line);
  TGUIEventScope Scope;
  List->SelectTarget.fire();
}
void StoreType(const std::string& Text) {
  for (char Key : Text) StoreBox()->handleKey(Key);
}

// "Logout" in the exit dialog sends the logout; the demo world's server
// closes the connection as a game server does, and the client leaves the
// game screen for the title screen and the character list.
TEST_F(GameRoadTest, LogoutInTheExitDialogEndsTheGameAtTheServer) {
  std::mutex Lock;
  std::vector<std::string> Commands;
  std::unique_ptr<tools::net::LoopbackServer> Demo;
  ASSERT_NO_FATAL_FAILURE(EnterDemoWorld(Demo, "", "", false, [&](const std::string& Command) {
    std::lock_guard<std::mutex> Guard(Lock);
    Commands.push_back(Command);
  }));
  Messages();
  CloseModalWindow();
  SetActionState(ACTIONSTATE_NONE);
  ASSERT_TRUE(MainWindow->GameMode);
  Pump({{MSG_EXIT_DIALOG, 0, 0}});
  auto* Exit = dynamic_cast<CGUIModalDialog*>(ModalWindow);
  ASSERT_NE(Exit, nullptr);
  ASSERT_STREQ(Exit->OkButton->Text, "Logout");
  Exit->OkButton->EventTarget.fire();
  ASSERT_TRUE(Loop->RunUntil([&] { return ConnectionState == OFFLINE; }));
  {
    std::lock_guard<std::mutex> Guard(Lock);
    EXPECT_EQ(Commands.back(), "logout");
  }
  EXPECT_FALSE(MainWindow->GameMode);
  EXPECT_NE(MainWindow->TitleWindow, nullptr);
  EXPECT_EQ(Messages(), std::vector<int>{MSG_SELECT_CHARACTER_DIALOG});
  LeaveDemoWorld(Demo);
}

TEST_F(GameRoadTest, TheStoreRoad) {
  const tools::TestPki Pki = tools::MakeTestPki(Folder.string(), {"127.0.0.1"});
  tools::HttpsTestServer Images(Pki, [](const tools::HttpsTestServer::Request& Request) {
    const auto Name = tools::image::StoreImageName(Request.target, "/store/");
    if (!Name) return tools::HttpsTestServer::Response{404, "not found"};
    const std::vector<uint8_t> Png = tools::image::StoreImagePng(*Name);
    return tools::HttpsTestServer::Response{200, std::string(Png.begin(), Png.end())};
  });
  const std::string ImageBase = Images.origin() + "/store/";
  std::unique_ptr<tools::net::LoopbackServer> Demo;
  ASSERT_NO_FATAL_FAILURE(EnterDemoWorld(Demo, ImageBase, Pki.caFile, false));
  TIngameShopManager* Shop = TIngameShopManager::getInstance();
  EXPECT_EQ(StoreImageBase, ImageBase);
  EXPECT_EQ(Shop->m_CoinStep, 25);
  Messages();

  // The wait box of the way in is gone with the game screen; the store
  // button's call: the tree arrives and the store opens on it.
  CloseModalWindow();
  SetActionState(ACTIONSTATE_NONE);
  OpenStore(true, 0, nullptr);
  ASSERT_TRUE(Loop->RunUntil([&] {
    if (!GUIMessageQueue.IsEmpty()) ProcessGUIMessage();
    return ModalWindow != nullptr;
  }));
  auto* Frame = dynamic_cast<CGUIModalDialog*>(ModalWindow);
  ASSERT_NE(Frame, nullptr);
  auto* Store = dynamic_cast<CIngameShopDialog*>(Frame->Dialog);
  ASSERT_NE(Store, nullptr);
  EXPECT_EQ(Store->m_Sidebar->m_BalanceText->getFullText(), "Your current balance:\n1,000 Coins");
  ASSERT_EQ(Store->m_Sidebar->m_CategoryList->LineList.size(), 3u);
  EXPECT_EQ(Store->m_Sidebar->m_CategoryList->getLineText(1), "Items");

  // Offers packets that have arrived: closing a result box asks for them
  // again, and their arrival shows the offer list.
  int OffersArrived = 0;
  boost::signals2::scoped_connection Arrivals =
      Shop->m_CategorySignal.connect([&](const TIngameShopCategory&) { ++OffersArrived; });
  auto CloseAndRefresh = [&] {
    const int Before = OffersArrived;
    StoreEvent(StoreBox()->Dialog, 0);
    ASSERT_TRUE(Loop->RunUntil([&] { return OffersArrived > Before; }));
  };

  // "Items": its offers, its subcategory, and the pictures of its offers
  // from the image server.
  StoreChoose(Store->m_Sidebar->m_CategoryList, 1);
  COfferListPage* Page = Store->m_OfferListPage;
  ASSERT_TRUE(Loop->RunUntil([&] { return Page->m_List->LineList.size() == 6; }));
  EXPECT_TRUE(Store->m_Sidebar->m_SubcategoryList->isShown());
  EXPECT_EQ(Page->m_List->getLineText(0), "New Golden Cape | 250 Coins");
  TImageProvider* Provider = TImageProvider::getInstance();
  ASSERT_TRUE(Loop->RunUntil([&] {
    if (Provider->getImageState("cape.png").State == TImageProvider::IMAGESTATE_READY) return true;
    Provider->requestImage("cape.png");
    return false;
  }));

  bool Asked = false;
  for (const auto& Request : Images.requests()) Asked = Asked || Request.target == "/store/64/cape.png";
  EXPECT_TRUE(Asked);

  // A buy with the confirmation, whose box is ticked off; the balance falls.
  StoreChoose(Page->m_List, 0);
  StoreEvent(Page, 0);
  auto* Confirm = StoreBox() != nullptr ? dynamic_cast<CIngameShopConfirmationDialog*>(StoreBox()->Dialog) : nullptr;
  ASSERT_NE(Confirm, nullptr);
  Confirm->m_CheckBox->setChecked(true);
  StoreEvent(Confirm, 1);
  EXPECT_EQ(StoreBoxCaption(), "Processing purchase");
  ASSERT_TRUE(Loop->RunUntil([&] { return StoreBoxCaption() == "Purchase completed successfully"; }));
  EXPECT_EQ(Store->m_Sidebar->m_BalanceText->getFullText(), "Your current balance:\n750 Coins");
  CloseAndRefresh();
  ASSERT_EQ(Page->m_List->LineList.size(), 6u);

  // A buy the server refuses.
  StoreChoose(Page->m_List, 5);
  StoreEvent(Page, 0);
  ASSERT_TRUE(Loop->RunUntil([&] { return StoreBoxCaption() == "Purchase failed"; }));
  CloseAndRefresh();
  EXPECT_EQ(ModalWindow, Frame);

  // The name change asks for the new name.
  StoreChoose(Store->m_Sidebar->m_CategoryList, 2);
  ASSERT_TRUE(Loop->RunUntil([&] { return Page->getShownCategory().m_Name == "Extras"; }));
  StoreChoose(Page->m_List, 0);
  StoreEvent(Page, 0);
  ASSERT_TRUE(Loop->RunUntil([&] { return StoreBoxCaption() == "Enter New Character Name"; }));
  StoreType("Sir Renamed");
  StoreEvent(StoreBox()->Dialog, 1);
  ASSERT_TRUE(Loop->RunUntil([&] { return StoreBoxCaption() == "Purchase completed successfully"; }));
  EXPECT_EQ(dynamic_cast<CIngameShopMessageDialog*>(StoreBox()->Dialog)->m_Text->getFullText(),
            "Your character is now called Sir Renamed.");
  CloseAndRefresh();
  EXPECT_EQ(Shop->m_TotalCoins, 500u);

  // The history in two pages.
  StoreEvent(Store->m_Sidebar, 3);
  CTransactionHistoryPage* History = Store->m_HistoryPage;
  ASSERT_TRUE(Loop->RunUntil([&] { return History->m_PageLabel->getFullText() == "Page 1/2"; }));
  EXPECT_EQ(History->m_List->LineList.size(), 16u);
  EXPECT_THAT(History->m_List->getLineText(0), ::testing::EndsWith("-250 Character Name Change bought"));
  StoreEvent(History, 0);
  ASSERT_TRUE(Loop->RunUntil([&] { return History->m_PageLabel->getFullText() == "Page 2/2"; }));
  EXPECT_FALSE(History->m_NextButton->isShown());
  EXPECT_TRUE(History->m_PreviousButton->isShown());

  // A gift; its "Success!" box ended with Escape asks for the history again
  // and ends the store.
  StoreEvent(Store->m_Sidebar, 4);
  ASSERT_EQ(StoreBoxCaption(), "Gift Orvek Coins");
  StoreType("Friend");
  StoreEvent(StoreBox()->Dialog, 1);
  ASSERT_TRUE(Loop->RunUntil([&] { return StoreBoxCaption() == "Success!"; }));
  EXPECT_EQ(Shop->m_TransferableCoins, 475u);
  std::vector<std::string> Pages;
  boost::signals2::scoped_connection Watch = Shop->m_HistorySignal.connect(
      [&](uint32_t P, uint32_t, bool, const std::vector<TIngameShopHistoryEntry>& Entries) {
        Pages.push_back(std::to_string(P) + " " + Entries.at(0).m_Description);
      });
  StoreBox()->handleKey(27);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  // The pump's next pass deletes the store; the history page still comes.
  ASSERT_TRUE(Loop->RunUntil([&] {
    ProcessGUIMessage();
    return ModalWindow == nullptr && !Pages.empty();
  }));
  EXPECT_THAT(Pages, ::testing::ElementsAre("0 Gift to Friend"));
  EXPECT_EQ(StoreUnderlyingModalWindow, nullptr);
  LeaveDemoWorld(Demo);
}

// The market's road against the demo world: the stand by the depot opens
// "Market Offers"; browsing a type brings its offers, details and
// statistics; an accept and a new offer come back as a "Market Message"
// box that reopens the browse dialog; "My Offers" lists the new offer and
// the history and cancels the offer; "Close" leaves the market.
CMarketBrowseOffersDialog* BrowseDialog() {
  auto* Frame = dynamic_cast<CGUIModalDialog*>(ModalWindow);
  return Frame != nullptr ? dynamic_cast<CMarketBrowseOffersDialog*>(Frame->Dialog) : nullptr;
}
CMarketOwnOffersDialog* OwnOffersDialog() {
  auto* Frame = dynamic_cast<CGUIModalDialog*>(ModalWindow);
  return Frame != nullptr ? dynamic_cast<CMarketOwnOffersDialog*>(Frame->Dialog) : nullptr;
}
std::string ModalCaption() {
  auto* Frame = dynamic_cast<CGUIModalDialog*>(ModalWindow);
  return Frame != nullptr ? Frame->Caption : "";
}
void MarketEvent(CGUIComponent* Target, int EventID) {
  TGUIEventScope Scope;
  Target->handleEvent(EventID);
}
void MarketChoose(CGUIListbox* List, int Line) {
  List->select(Line);
  TGUIEventScope Scope;
  List->SelectTarget.fire();
}
// Runs the pump until the predicate holds.
bool PumpUntil(platform::EventLoop& Loop, const std::function<bool()>& Done) {
  return Loop.RunUntil([&] {
    ProcessGUIMessage();
    return Done();
  });
}

TEST_F(GameRoadTest, TheMarketRoad) {
  namespace m = game::demo_market;
  // The client knows the market's object types.
  tools::dat::Save(GetFilePath(OBJECTDATA_FILE, false), game::DemoWorldTypes());
  ExitObjects();
  InitObjects();
  ResetMarket();
  std::unique_ptr<tools::net::LoopbackServer> Demo;
  ASSERT_NO_FATAL_FAILURE(EnterDemoWorld(Demo, "", "", true));
  Messages();
  CloseModalWindow();
  SetActionState(ACTIONSTATE_NONE);

  // The stand two fields east of the player, above the stone floor.
  SendUseObject(32102, 32200, 7, m::Stand, 1, 0);
  ASSERT_TRUE(PumpUntil(*Loop, [] { return BrowseDialog() != nullptr; }));
  CMarketBrowseOffersDialog* Browse = BrowseDialog();
  EXPECT_EQ(ModalCaption(), "Market Offers");
  EXPECT_EQ(MarketAccountBalance, game::DemoCharacter("Demo Knight").Money());
  MarketChoose(Browse->CategoryList, 20);  // "Weapons: Swords"
  ASSERT_EQ(Browse->ObjectList->Lines, 1);
  EXPECT_EQ(Browse->ObjectList->getLineText(0), "Knight Sword (2)");
  MarketChoose(Browse->ObjectList, 0);
  ASSERT_TRUE(Loop->RunUntil([&] {
    Browse->updateFrame();
    return Browse->SideList[0]->Lines == 3 && Browse->SideList[1]->Lines == 2;
  }));
  EXPECT_THAT(Browse->SideList[0]->getLineText(0), ::testing::StartsWith("amount 1 / 4,500 gold each"));
  EXPECT_THAT(Browse->SideList[1]->getLineText(0), ::testing::StartsWith("amount 3 / 3,800 gold each"));
  // The details came with the offers.
  MarketEvent(Browse, CMarketBrowseOffersDialog::EVENT_DETAILS);
  EXPECT_THAT(Browse->SideList[0]->getLineText(0), "Attack: 24");
  EXPECT_EQ(Browse->SideList[1]->getLineText(0), "Buy Offers:");
  MarketEvent(Browse, CMarketBrowseOffersDialog::EVENT_OFFERS);

  // Buying the cheapest sword: the market message, then the dialog again
  // with the new balance and depot.
  MarketChoose(Browse->SideList[0], 0);
  MarketEvent(Browse, CMarketBrowseOffersDialog::EVENT_ACCEPT_SELL);
  ASSERT_TRUE(PumpUntil(*Loop, [] { return ModalCaption() == "Market Message"; }));
  EXPECT_EQ(MarketAccountBalance, game::DemoCharacter("Demo Knight").Money() - 4500);
  EXPECT_EQ(GetMarketAvailableAmount(m::Sword), 3u);
  SetActionState(ACTIONSTATE_NONE);
  ASSERT_TRUE(PumpUntil(*Loop, [] { return BrowseDialog() != nullptr; }));
  Browse = BrowseDialog();
  EXPECT_EQ(Browse->getSelectedObjectType(), m::Sword);
  EXPECT_EQ(Browse->ObjectList->getLineText(0), "Knight Sword (3)");
  ASSERT_TRUE(Loop->RunUntil([&] {
    Browse->updateFrame();
    return Browse->SideList[0]->Lines == 2;
  }));

  // A sell offer of two swords at 6,000 each.
  Browse->PriceEdit->setText("6000");
  MarketEvent(Browse, CMarketBrowseOffersDialog::EVENT_CREATE_SELL);
  Browse->CreateSlider->Slider->setValue(2);
  EXPECT_EQ(Browse->FeeLine->getFullText(), "Fee: 120");
  ASSERT_TRUE(Browse->CreateButton->Enabled);
  MarketEvent(Browse, CMarketBrowseOffersDialog::EVENT_CREATE);
  ASSERT_TRUE(PumpUntil(*Loop, [] { return ModalCaption() == "Market Message"; }));
  EXPECT_EQ(GetMarketActiveOfferCount(), 1);
  EXPECT_EQ(GetMarketAvailableAmount(m::Sword), 1u);
  EXPECT_FALSE(MarketRequestPending);
  SetActionState(ACTIONSTATE_NONE);
  ASSERT_TRUE(PumpUntil(*Loop, [] { return BrowseDialog() != nullptr; }));

  // "My Offers": the new offer, then the history, then back and cancel.
  MarketEvent(BrowseDialog(), CMarketBrowseOffersDialog::EVENT_OWN_OFFERS);
  ASSERT_TRUE(PumpUntil(*Loop, [] { return OwnOffersDialog() != nullptr; }));
  CMarketOwnOffersDialog* Own = OwnOffersDialog();
  ASSERT_TRUE(Loop->RunUntil([&] {
    Own->updateFrame();
    return Own->List[0]->Lines == 1;
  }));
  EXPECT_THAT(Own->List[0]->getLineText(0),
              ::testing::StartsWith("Knight Sword: amount 2 / 6,000 gold each / 12,000 gold total"));
  MarketEvent(Own, CMarketOwnOffersDialog::EVENT_HISTORY);
  ASSERT_TRUE(Loop->RunUntil([&] {
    Own->updateFrame();
    return Own->Caption[0]->getFullText() == "Sell Offers (1):" && Own->Caption[1]->getFullText() == "Buy Offers (1):";
  }));
  EXPECT_THAT(Own->List[0]->getLineText(0), ::testing::EndsWith(" / sold"));
  EXPECT_THAT(Own->List[1]->getLineText(0), ::testing::EndsWith(" / expired"));
  MarketEvent(Own, CMarketOwnOffersDialog::EVENT_CURRENT_OFFERS);
  ASSERT_TRUE(Loop->RunUntil([&] {
    Own->updateFrame();
    return Own->List[0]->Lines == 1;
  }));
  Own->List[0]->select(0);
  MarketEvent(Own, CMarketOwnOffersDialog::EVENT_CANCEL_SELL);
  ASSERT_TRUE(PumpUntil(*Loop, [] { return ModalCaption() == "Market Message"; }));
  EXPECT_EQ(GetMarketOfferCount(MARKETOFFERTYPE_OWNOFFER, MARKET_SELL), 0);
  EXPECT_EQ(GetMarketAvailableAmount(m::Sword), 3u);
  // The box gives way to "My Offers" again; "Market" goes back.
  SetActionState(ACTIONSTATE_NONE);
  ASSERT_TRUE(PumpUntil(*Loop, [] { return OwnOffersDialog() != nullptr; }));
  MarketEvent(OwnOffersDialog(), CMarketOwnOffersDialog::EVENT_MARKET);
  ASSERT_TRUE(PumpUntil(*Loop, [] { return BrowseDialog() != nullptr; }));

  // "Close" leaves the market; the server's answer empties the lists.
  AddMarketOffer(MARKETOFFERTYPE_BROWSEOFFER, MARKET_BUY, 1, 1, m::Sword, 1, 1, 4, "");
  MarketEvent(BrowseDialog(), CMarketBrowseOffersDialog::EVENT_CLOSE);
  ASSERT_TRUE(PumpUntil(*Loop, [] { return ModalWindow == nullptr && GetBrowsedObjectType() == 0; }));
  EXPECT_EQ(MarketDialog, MARKETDIALOG_NONE);
  LeaveDemoWorld(Demo);
  ResetMarket();
}

// ---------------------------------------------------------------------------
// The road of talk: everything said and announced after entering the world
// reaches its buffer, talk box, status line or NPC block through the real
// dispatch, and a refused code ends the connection, not the program.

enum ETalkStop { TALK_PENDING, TALK_ENTERED, TALK_EVERY_CODE, TALK_IGNORED, TALK_MARKET, TALK_CHANNEL, TALK_STOPS };

// The texts of a buffer's lines, the first first.
std::vector<std::string> Texts(CTextBuffer* Buffer) {
  std::vector<std::string> Result;
  for (const TTalkLine* Line = Buffer->first; Line != nullptr; Line = Line->next) Result.emplace_back(Line->Text);
  return Result;
}

game::TTalk Said(const char* Speaker, uint8_t Code, const std::string& Text, TPosition At = {32101, 32200, 7}) {
  game::TTalk T;
  T.Statement = 1000 + Code;
  T.Speaker = Speaker;
  T.Level = 20;
  T.Code = Code;
  T.Position = At;
  T.Channel = 8;
  T.Text = Text;
  return T;
}

game::TMessage Announced(uint8_t Code, const std::string& Text, uint32_t Value = 0) {
  game::TMessage M;
  M.Code = Code;
  M.Position = {32101, 32200, 7};
  M.Value = Value;
  M.Color = 180;
  M.Channel = 8;
  M.Text = Text;
  return M;
}

// A road into a meadow: "Lady Test" logs in and enters grass all around her
// at 32100,32200,7. Every step after the first holds until the test lets
// the server go on.
struct TMeadowRoad {
  const game::TTypeTable Types = game::TTypeTable::TestWorld();
  const TPosition Player{32100, 32200, 7};
  game::TGameScript Script;
  game::TWorldMap World;

  TMeadowRoad() {
    Script.ChallengeValue = 0x61C8A4E1;
    Script.ChallengeByte = 0x9D;
    Script.Login.SessionKey = SESSION_KEY;
    Script.Login.Character = "Lady Test";
    Script.Login.Signature = uint16_t(w::Signature);
    Script.Login.CheckSignature = true;
    for (int dx = -9; dx <= 9; ++dx)
      for (int dy = -7; dy <= 7; ++dy)
        World.At({uint16_t(Player.X + dx), uint16_t(Player.Y + dy), 7}).Things = {game::Object(w::Grass)};
    World.At(Player).Things.push_back(game::NewCreature(PLAYER, "Lady Test", w::Human));
  }
  void Step(const char* Name, std::vector<TBytes> Packets, std::vector<game::TCommand> Expected = {}) {
    game::TStep S;
    S.Name = Name;
    S.Packets = std::move(Packets);
    S.Expected = std::move(Expected);
    S.Hold = !Script.Steps.empty();
    Script.Steps.push_back(std::move(S));
  }
  // The login's success, the pending state and the world as it is now.
  void Enter() {
    game::TLoginSuccess Success;
    Success.PlayerId = PLAYER;
    Step("pending", {game::LoginSuccess(Success), game::PendingStateEntered()},
         {game::Command(game::CMD_ENTER_WORLD), game::JoinChannel(7), game::JoinChannel(5)});
    Step("entered", {game::WorldEntered(), game::FullMap(World, Player, Types)}, {game::SetTactics(2, 0, 1, 0)});
  }
};

game::TGameScript BuildTalkRoad() {
  TMeadowRoad Road;
  Road.World.At({32102, 32200, 7}).Things.push_back(game::NewCreature(RAT, "Mira", w::Human));
  Road.Enter();
  // Every code that a speaker's talk or a message may carry.
  std::vector<TBytes> Every;
  for (uint8_t Code : {1, 2, 3, 4, 9, 13, 15, 36, 37})
    Every.push_back(game::Talk(Said("Bob", Code, "talk " + std::to_string(Code))));
  Every.push_back(game::Talk(Said("Mira", 10, "Welcome, traveller.", {32102, 32200, 7})));
  Every.push_back(game::Talk(Said("Mira", 11, "Ask me anything.")));
  for (uint8_t Code = 0; Code < 44; ++Code) {
    if (Code == 5 || Code == 12 || Code == 16 || Code == 40) continue;
    Every.push_back(
        game::Message(Announced(Code, "message " + std::to_string(Code), Code >= 23 && Code <= 29 ? 7 : 0)));
  }
  Road.Step("every code", Every);
  // An ignored speaker, numbers of value 0, an ignored inviter.
  game::TMessage Zero = Announced(23, "You are not hurt.");
  Road.Step("ignored", {game::Talk(Said("Eve", 1, "you cannot hear me")), game::Message(Zero),
                        game::Message(Announced(6, "Eve invites you to her private chat channel.")),
                        game::Message(Announced(6, "Bob invites you to his private chat channel."))});
  Road.Step("market", {game::Message(Announced(42, "Your offer was accepted."))});
  Road.Step("channel", {game::OpenChannel(game::OPEN_CHANNEL, 8, "Trade", {"Ann", "Bob"}, {"Cid"}),
                        game::Talk(Said("Ann", 7, "selling a sword")), game::ChannelEvent(8, "Dan", 0),
                        game::ChannelEvent(8, "Ann", 1), game::CloseChannel(8)});
  // A channel record posted, then a refused talk code: the connection ends.
  game::TStep Refused;
  Refused.Name = "refused";
  Refused.Hold = true;
  Refused.Sync = false;
  Refused.Packets = {game::OpenChannel(game::OPEN_CHANNEL, 9, "Quiet", {"Ann"}, {}), game::Talk(Said("Bob", 6, "no"))};
  Road.Script.Steps.push_back(Refused);
  Road.Script.WaitForClientClose = true;
  return Road.Script;
}

TEST_F(GameRoadTest, TalkReachesItsBufferBoxStatusLineAndNPCBlock) {
  InitTalk();
  AddToIgnoreList("Eve", false);
  StartRoad(BuildTalkRoad());
  RunUntilStep(TALK_PENDING + 1);
  GameServer->Go();
  RunUntilStep(TALK_ENTERED + 1);
  EXPECT_EQ(ConnectionState, GAME_RUNNING);
  Messages();

  GameServer->Go();
  RunUntilStep(TALK_EVERY_CODE + 1);
  EXPECT_EQ(ConnectionState, GAME_RUNNING);
  EXPECT_EQ(
      Texts(DefaultTextBuffer),
      (std::vector<std::string>{"talk 1", "talk 2", "talk 3", "talk 4", "talk 9", "message 1", "message 2", "message 3",
                                "message 4", "message 9", "message 10", "message 11", "message 36", "message 37"}));
  std::vector<std::string> Log = {"talk 13", "talk 15"};
  for (int Code : {6, 13, 15, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 38, 39, 41, 43})
    Log.push_back("message " + std::to_string(Code));
  EXPECT_EQ(Texts(ServerMessagesTextBuffer), Log);
  CTextBuffer* NPCs = SelectConsoleBuffer(TALK_FROM_NPC, nullptr, NPC_CHANNEL_ID);
  ASSERT_NE(NPCs, nullptr);
  EXPECT_EQ(Texts(NPCs), (std::vector<std::string>{"Welcome, traveller.", "Ask me anything."}));
  TMessageBlock* Block = TMessageStorage::getInstance()->findBlock("Mira");
  ASSERT_NE(Block, nullptr);
  EXPECT_EQ(Block->NextLine, 1);  // the second statement waits for its time
  EXPECT_STREQ(GetStatusMessage(), "message 30");
  // Boxes: say, whisper, yell and two creature sounds over Bob's field, the
  // private and gamemaster boxes, the NPC's, the info and event messages.
  std::vector<int> Modes;
  for (int n = 1; n <= GetNumberOfTalkboxes(); ++n) Modes.push_back(GetTalkboxMode(n));
  EXPECT_NE(std::find(Modes.begin(), Modes.end(), int(TALK_FROM_NPC)), Modes.end());
  EXPECT_NE(std::find(Modes.begin(), Modes.end(), int(TALK_SAY)), Modes.end());
  EXPECT_NE(std::find(Modes.begin(), Modes.end(), int(TALK_INFO_MESSAGE)), Modes.end());
  const std::vector<int> Queued = Messages();
  ASSERT_FALSE(Queued.empty());
  EXPECT_EQ(Queued.front(), MSG_SHOW_NPC_CHANNEL);  // before anything else
  EXPECT_NE(std::find(Queued.begin(), Queued.end(), int(MSG_NPC_MESSAGE_TICK)), Queued.end());
  // Taking the messages closed the NPC buffer that no console took.
  EXPECT_EQ(SelectConsoleBuffer(TALK_FROM_NPC, nullptr, NPC_CHANNEL_ID), nullptr);

  GameServer->Go();
  RunUntilStep(TALK_IGNORED + 1);
  const std::vector<std::string> Local = Texts(DefaultTextBuffer);
  EXPECT_EQ(std::find(Local.begin(), Local.end(), "you cannot hear me"), Local.end());
  EXPECT_GT(IgnoreFlashUntil, 0);
  EXPECT_EQ(Texts(ServerMessagesTextBuffer).back(), "Bob invites you to his private chat channel.");
  EXPECT_EQ(Texts(ServerMessagesTextBuffer)[Log.size()], "You are not hurt.");
  EXPECT_EQ(Texts(ServerMessagesTextBuffer).size(), Log.size() + 2);
  Messages();

  MarketDialog = MARKETDIALOG_OWN_OFFERS;
  GameServer->Go();
  RunUntilStep(TALK_MARKET + 1);
  EXPECT_EQ(Messages(), (std::vector<int>{MSG_MESSAGE_BOX, MSG_MARKET_OWN_OFFERS_DIALOG}));
  MarketDialog = MARKETDIALOG_NONE;

  GameServer->Go();
  RunUntilStep(TALK_CHANNEL + 1);
  CTextBuffer* Trade = SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, 8);
  ASSERT_NE(Trade, nullptr);
  EXPECT_EQ(Texts(Trade), (std::vector<std::string>{
                              "selling a sword", "Dan has entered the channel.", "Ann has left the channel.",
                              "The channel has been closed. You need to re-join the channel if you get invited."}));
  ASSERT_FALSE(GUIMessageQueue.IsEmpty());
  const auto* Channel = MessagePointer<const TChannelData>(GUIMessageQueue.GetFirstMessage()->Data2);
  EXPECT_EQ(Channel->m_Participants, (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(Messages(), (std::vector<int>{MSG_OPEN_CHANNEL}));

  // The refused code: the connection ends with an error report; the record
  // of the channel posted before it is freed with the queue.
  const int Reports = GetNumberOfErrorReports();
  GameServer->Go();
  ASSERT_TRUE(Loop->RunUntil([&] { return ConnectionState == OFFLINE; }));
  EXPECT_FALSE(MainWindow->GameMode);
  EXPECT_EQ(GetNumberOfErrorReports(), Reports + 1);
  EXPECT_NE(GetErrorReportText(Reports).find("unknown talk mode"), std::string::npos);
  EXPECT_EQ(Messages(), (std::vector<int>{MSG_MESSAGE_BOX, MSG_SELECT_CHARACTER_DIALOG}));
  CloseChannelBuffer(Trade);
  CloseChannelBuffer(SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, 9));
  ClearIgnoreList();
  TMessageStorage::destroyInstance();
  ExitTalk();
  ClearErrorReports();
}

// The hotkeys on the road: F1 with an auto-sent text says it, Shift+F1 with
// an object used on yourself uses it on the player, and the server's preset
// switch makes "Knight" the active preset.
game::TGameScript BuildHotkeyRoad() {
  TMeadowRoad Road;
  Road.Enter();
  // The say, then the rope used from no place on the player.
  const TBytes UseOnPlayer = {0xFF,
                              0xFF,
                              0,
                              0,
                              0,
                              uint8_t(w::Rope),
                              0,
                              0,
                              uint8_t(PLAYER & 0xFF),
                              uint8_t((PLAYER >> 8) & 0xFF),
                              uint8_t((PLAYER >> 16) & 0xFF),
                              uint8_t(PLAYER >> 24)};
  Road.Step("hotkeys", {},
            {game::Command(game::CMD_TALK, {game::WIRE_TALK_SAY, 5, 0, 'e', 'x', 'u', 'r', 'a'}),
             game::Command(game::CMD_USE_ON_CREATURE, UseOnPlayer)});
  Road.Step("preset switch", {game::SwitchPreset(1)});
  return Road.Script;
}

TEST_F(GameRoadTest, HotkeysSayAndUseAndTheServerSwitchesThePreset) {
  InitTalk();
  ClearHotkeyPresets();
  GetHotkey("Druid", 0).assign("exura", true, 0, 0, HOTKEY_USE_WITH_CROSSHAIRS);
  GetHotkey("Druid", 12).assign("", false, w::Rope, 0, HOTKEY_USE_ON_YOURSELF);
  GetHotkey("Knight", 0).assign("utevo lux", true, 0, 0, HOTKEY_USE_WITH_CROSSHAIRS);
  Settings.HotkeyActivePreset = "Druid";
  StartRoad(BuildHotkeyRoad());
  RunUntilStep(1);
  GameServer->Go();
  RunUntilStep(2);
  ASSERT_EQ(ConnectionState, GAME_RUNNING);
  Messages();
  // The keys as the frame routes them, with no box open: F1, then Shift+F1.
  CloseModalWindow();
  SetActionState(ACTIONSTATE_NONE);
  HandleKey(GUIKEY_F1);
  HandleKey(GUIKEY_F1 | GUIKEY_SHIFT);
  GameServer->Go();
  RunUntilStep(3);
  GameServer->Go();
  RunUntilStep(4);
  EXPECT_EQ(GetActiveHotkeyPreset(), "Knight");
  EXPECT_STREQ(GetStatusMessage(), "Switched to hotkey preset 'Knight'.");
  Messages();
  ClearHotkeyPresets();
  // The console goes before the buffers it shows.
  MainWindow->setGameMode(false);
  ExitTalk();
}

// ---------------------------------------------------------------------------
// The road of prey, imbuing and outfits against the demo world's server: the
// prey slots arrive on entry, a list reroll bought in the prey dialog brings
// the dialog back with the new monster list, the shrine's imbuing data opens
// the imbuing dialog, a slot is imbued and another cleared with their result
// boxes, the outfit offer becomes the dialog whose choice changes the
// player's outfit, and the prey dialog's store button opens the store.

template <typename T>
T* OpenContent() {
  auto* Frame = dynamic_cast<CGUIModalDialog*>(ModalWindow);
  return Frame != nullptr ? dynamic_cast<T*>(Frame->Dialog) : nullptr;
}

TEST_F(GameRoadTest, ThePreyImbuingAndOutfitRoad) {
  std::unique_ptr<tools::net::LoopbackServer> Demo;
  std::vector<std::string> Decoded;
  std::mutex DecodedLock;
  auto Heard = [&](const std::string& Command) {
    std::lock_guard<std::mutex> Hold(DecodedLock);
    return std::find(Decoded.begin(), Decoded.end(), Command) != Decoded.end();
  };
  TPreyStorage::destroyInstance();
  TImbuingStorage::destroyInstance();
  ASSERT_NO_FATAL_FAILURE(EnterDemoWorld(Demo, "", "", false, [&](const std::string& Command) {
    std::lock_guard<std::mutex> Hold(DecodedLock);
    Decoded.push_back(Command);
  }));
  ASSERT_TRUE(Loop->RunUntil([&] { return TPreyStorage::getInstance()->isComplete(); }));
  ASSERT_TRUE(Loop->RunUntil([&] { return GetPlayerMoneyTotal() == 32500; }));
  Messages();
  CloseModalWindow();
  SetActionState(ACTIONSTATE_NONE);
  auto RunPump = [&](const std::function<bool()>& Done) {
    return Loop->RunUntil([&] {
      ProcessGUIMessage();
      return Done();
    });
  };

  // Prey: the active, the selecting and the locked slot; a bought list
  // reroll of the active slot brings the dialog back with its new list.
  GUIMessageQueue.PushMessage({MSG_PREY_DIALOG, 0, 0});
  ASSERT_TRUE(RunPump([] { return OpenContent<CPreyDialog>() != nullptr; }));
  CPreyDialog* Prey = OpenContent<CPreyDialog>();
  EXPECT_NE(dynamic_cast<CActivePreyButtonPane*>(Prey->m_Widgets[0]->m_Lower), nullptr);
  EXPECT_NE(dynamic_cast<CMonsterSelectionPane*>(Prey->m_Widgets[1]->m_Upper), nullptr);
  EXPECT_NE(dynamic_cast<CLockedPreyButtonPane*>(Prey->m_Widgets[2]->m_Lower), nullptr);
  EXPECT_EQ(static_cast<CMonsterAndBonusPane*>(Prey->m_Widgets[0]->m_Upper)->m_Title->getFullText(), "Bandit");
  EXPECT_EQ(Prey->m_BalanceBox->Text->getFullText(), "32,500 gold");
  StoreEvent(Prey->m_Widgets[0]->m_Lower, 0);
  ASSERT_NE(dynamic_cast<CGUIModalDialog*>(ModalWindow), nullptr);
  EXPECT_EQ(dynamic_cast<CGUIModalDialog*>(ModalWindow)->Caption, std::string("Prey"));
  StoreEvent(&GetPreyEventHandler(), 0);  // "Yes"
  ASSERT_TRUE(RunPump([&] {
    CPreyDialog* Again = OpenContent<CPreyDialog>();
    return Again != nullptr && dynamic_cast<CMonsterSelectionPane*>(Again->m_Widgets[0]->m_Upper) != nullptr;
  }));
  EXPECT_TRUE(Heard("prey action 0 0 0"));
  ASSERT_TRUE(Loop->RunUntil([&] { return GetPlayerMoneyTotal() == 31000; }));
  // A monster of the new list is chosen.
  Prey = OpenContent<CPreyDialog>();
  StoreChoose(static_cast<CMonsterSelectionPane*>(Prey->m_Widgets[0]->m_Upper)->m_List, 1);
  StoreEvent(Prey->m_Widgets[0]->m_Lower, 0);
  ASSERT_TRUE(
      Loop->RunUntil([&] { return dynamic_cast<CActivePreyButtonPane*>(Prey->m_Widgets[0]->m_Lower) != nullptr; }));
  EXPECT_TRUE(Heard("prey action 0 2 1"));
  StoreEvent(Prey, 1);
  ProcessGUIMessage();
  ASSERT_EQ(ModalWindow, nullptr);

  // The shrine: its imbuing data opens the imbuing dialog.
  SendUseObject(32102, 32198, 7, w::Chest, 1, 0);
  ASSERT_TRUE(RunPump([] { return OpenContent<CImbueDialog>() != nullptr; }));
  CImbueDialog* Imbuing = OpenContent<CImbueDialog>();
  CGUIListbox* Slots = Imbuing->m_ItemDetails->m_SlotList;
  EXPECT_EQ(Slots->getLineText(0), "(empty)");
  EXPECT_EQ(Slots->getLineText(1), "Basic Strike");
  CImbueDetails* Page = Imbuing->m_Details;
  ASSERT_TRUE(Page->m_ImbueMode);
  EXPECT_EQ(Page->m_Imbuement.Name, "Basic Vampirism");
  ASSERT_TRUE(Page->m_ActionButton->m_Button->Enabled);
  StoreEvent(Page, 4000);
  ASSERT_TRUE(IsModalDialogStacked());
  StoreEvent(Page, 924);
  ASSERT_TRUE(Loop->RunUntil([&] { return IsModalDialogStacked(); }));
  EXPECT_TRUE(Heard("imbue 0 1 0"));
  EXPECT_EQ(Slots->getLineText(0), "Basic Vampirism");
  EXPECT_EQ(GetPlayerMoneyTotal(), 23500u);
  StoreEvent(Imbuing, 923);
  EXPECT_FALSE(IsModalDialogStacked());
  // The occupied slot is cleared.
  StoreChoose(Slots, 1);
  ASSERT_FALSE(Page->m_ImbueMode);
  StoreEvent(Page, 4000);
  StoreEvent(Page, 925);
  ASSERT_TRUE(Loop->RunUntil([&] { return IsModalDialogStacked(); }));
  EXPECT_TRUE(Heard("clear imbuement 1"));
  EXPECT_EQ(Slots->getLineText(1), "(empty)");
  EXPECT_EQ(GetPlayerMoneyTotal(), 8500u);
  StoreEvent(Imbuing, 10);
  ProcessGUIMessage();
  ASSERT_EQ(ModalWindow, nullptr);
  EXPECT_EQ(TImbuingStorage::getInstance()->m_OpenDialog, nullptr);

  // The outfit: the offer opens the dialog, the choice changes the outfit.
  SendRequestOutfit();
  ASSERT_TRUE(RunPump([] { return OpenContent<CSelectOutfitDialog>() != nullptr; }));
  CSelectOutfitDialog* Outfit = OpenContent<CSelectOutfitDialog>();
  StoreEvent(Outfit, 6);
  StoreEvent(Outfit, 4);
  StoreEvent(Outfit, 1);
  ASSERT_TRUE(Loop->RunUntil([] {
    const TCreature* Own = GetCreature(game::TDemoWorld::PLAYER_ID);
    return Own != nullptr && Own->OutfitType == w::WalkerOnly;
  }));
  EXPECT_EQ(GetCreature(game::TDemoWorld::PLAYER_ID)->Mount, w::WalkerOnly);
  ProcessGUIMessage();

  // The prey dialog's store button: the open-store command with reason 7,
  // then the store.
  GUIMessageQueue.PushMessage({MSG_PREY_DIALOG, 0, 0});
  ASSERT_TRUE(RunPump([] { return OpenContent<CPreyDialog>() != nullptr; }));
  StoreEvent(OpenContent<CPreyDialog>(), 0);
  ASSERT_TRUE(RunPump([] { return OpenContent<CIngameShopDialog>() != nullptr; }));
  EXPECT_TRUE(Heard("store open 7"));
  CloseModalWindow();
  SetActionState(ACTIONSTATE_NONE);
  LeaveDemoWorld(Demo);
  TPreyStorage::destroyInstance();
  TImbuingStorage::destroyInstance();
}

// ---------------------------------------------------------------------------
// The demo world as a new player meets it: the daylight comes with the
// world; Ctrl+T joins the help channel and a line typed there comes back
// into its tab with the character's level; Ctrl+R mounts the character's
// mount, and dismounts.

TEST_F(GameRoadTest, TheDemoWorldIsDaylitTalksInItsHelpChannelAndMounts) {
  std::unique_ptr<tools::net::LoopbackServer> Demo;
  std::vector<std::string> Decoded;
  std::mutex DecodedLock;
  auto Heard = [&](const std::string& Command) {
    std::lock_guard<std::mutex> Hold(DecodedLock);
    return static_cast<size_t>(std::count(Decoded.begin(), Decoded.end(), Command));
  };
  ASSERT_NO_FATAL_FAILURE(EnterDemoWorld(Demo, "", "", false, [&](const std::string& Command) {
    std::lock_guard<std::mutex> Hold(DecodedLock);
    Decoded.push_back(Command);
  }));
  ASSERT_TRUE(Loop->RunUntil([] { return GetAmbientBrightness() == game::TDemoWorld::DAYLIGHT; }));
  Messages();
  CloseModalWindow();
  SetActionState(ACTIONSTATE_NONE);

  // The help channel, past the console's quiet period after entering.
  TimerTicks += 100;
  HandleKey(GUIKEY_CTRL | 'T');
  ASSERT_TRUE(Loop->RunUntil([&] {
    ProcessGUIMessage();
    return SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, 7) != nullptr &&
           MainWindow->ConsoleWindow->getCurrentTextBuffer() == SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, 7);
  }));
  EXPECT_EQ(Heard("join channel 7"), 1u);
  for (char C : std::string("who can help?")) HandleKey(C);
  HandleKey(13);
  const auto Help = [] { return SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, 7); };
  ASSERT_TRUE(Loop->RunUntil([&] {
    if (Help() == nullptr) return true;
    const std::vector<std::string> Lines = Texts(Help());
    return std::find(Lines.begin(), Lines.end(), "who can help?") != Lines.end();
  }));
  ASSERT_NE(Help(), nullptr);
  ASSERT_STREQ(Help()->last->Text, "who can help?");
  EXPECT_EQ(Heard("talk channel call in 7 \"who can help?\""), 1u);
  EXPECT_STREQ(Help()->last->Speaker, "Demo Knight");
  EXPECT_EQ(Help()->last->SpeakerLevel, game::DemoCharacter("Demo Knight").Level);

  // Mounting and dismounting.
  const TCreature* Own = GetCreature(game::TDemoWorld::PLAYER_ID);
  ASSERT_NE(Own, nullptr);
  ASSERT_EQ(Own->Mount, 0);
  HandleKey(GUIKEY_CTRL | 'R');
  ASSERT_TRUE(Loop->RunUntil([&] { return Own->Mount == game::DemoCharacter("Demo Knight").Mount; }));
  EXPECT_EQ(Heard("mount 1"), 1u);
  HandleKey(GUIKEY_CTRL | 'R');
  ASSERT_TRUE(Loop->RunUntil([&] { return Own->Mount == 0; }));
  EXPECT_EQ(Heard("mount 0"), 1u);
  Messages();
  LeaveDemoWorld(Demo);
}

}  // namespace
