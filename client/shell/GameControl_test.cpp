// The game-phase dispatch: the steps of the login road and the packets that
// reach the main window, the handling of errors caused by server packets,
// and the liveness step of the timer tick on a fake clock.
#include "shell/GameControl.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>

#include "chat/Buddies.h"
#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "chat/TalkFixture.h"
#include "dialogs/DialogsErrorReport.h"
#include "gui/DialogsGeneric.h"
#include "platform/sys/Clock.h"
#include "protocol/AccountManager.h"
#include "protocol/ImbuingStorage.h"
#include "protocol/Liveness.h"
#include "protocol/PremiumManager.h"
#include "protocol/QuestLog.h"
#include "protocol/Stores.h"
#include "shell/Control.h"
#include "shell/DispatchClient.h"
#include "shell/GameScreenFixture.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"
#include "shell/MessagePump.h"
#include "shell/SettingsFile.h"
#include "shell/Status.h"
#include "sidepanel/ContentWindowsTrade.h"
#include "sidepanel/DialogWindow.h"
#include "store/IngameShop.h"
#include "store/Market.h"
#include "support/ErrorReports.h"
#include "support/Hotkeys.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/TimerTicks.h"
#include "tools/game/ClientCommands.h"
#include "tools/game/OwnCharacter.h"
#include "tools/game/PreyWire.h"
#include "tools/game/ReportCommands.h"
#include "tools/keys/KeyPair.h"
#include "world/Inventory.h"
#include "world/Light.h"
#include "world/Markers.h"

namespace {

using namespace protocol_test;
using shell_test::TGameScreenTest;
using ::testing::HasSubstr;

const tools::keys::TKeyPair& TestKey() {
  static const tools::keys::TKeyPair Key = tools::keys::GenerateKeyPair(99);
  return Key;
}

class GameControlTest : public TGameScreenTest {
 protected:
  void SetUp() override {
    TGameScreenTest::SetUp();
    ClearErrorReports();
    ClearPacketTypes();
    ShowTitleScreen();
    Settings.OpenChannel.clear();
  }
  void TearDown() override {
    ClearQuestLines();
    Settings.OpenChannel.clear();
    TGameScreenTest::TearDown();
  }
  // The "Error Report" dialog as the start-up offers it, or null.
  static CErrorFileEntryDialog* OfferErrorReports() {
    GUIMessageQueue.PushMessage({MSG_ERROR_REPORT_DIALOG, 0, 0});
    ProcessGUIMessage();
    auto* Frame = dynamic_cast<CGUIModalDialog*>(ModalWindow);
    return Frame != nullptr ? dynamic_cast<CErrorFileEntryDialog*>(Frame->Dialog) : nullptr;
  }
  void InGame() {
    SetConnectionState(GAME_RUNNING);
    MainWindow->setGameMode(true);
  }
  // The frame arrives in the game and ends the connection: an error report
  // that says Text, and the box first in the queue.
  void ExpectRefused(const std::vector<TBytes>& Packets, const std::string& Text) {
    InGame();
    const int Reports = GetNumberOfErrorReports();
    EXPECT_NO_THROW(Arrive(Packets));
    EXPECT_EQ(ConnectionState, OFFLINE);
    ASSERT_EQ(GetNumberOfErrorReports(), Reports + 1);
    EXPECT_THAT(GetErrorReportText(Reports), HasSubstr(Text));
    ClearErrorReports();
    const std::vector<int> Types = QueuedTypes();
    ASSERT_FALSE(Types.empty());
    EXPECT_EQ(Types.front(), MSG_MESSAGE_BOX);
  }
  // The next pump pass opens the box of a connection that ended on an
  // error, without recording another error; the box is closed again.
  static void ExpectThePumpShowsTheBox() {
    const int Reports = GetNumberOfErrorReports();
    ProcessGUIMessage();
    auto* Box = dynamic_cast<CGUIModalDialog*>(ModalWindow);
    ASSERT_NE(Box, nullptr);
    EXPECT_STREQ(Box->Caption, CONNECTION_FAILED_CAPTION);
    EXPECT_EQ(GetNumberOfErrorReports(), Reports);
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
  }
  static std::vector<int> QueuedTypes() {
    std::vector<int> Types;
    while (!GUIMessageQueue.IsEmpty()) {
      CMessageQueue::TMessageData* M = GUIMessageQueue.PopMessage();
      Types.push_back(M->Type);
      M->FreeMessageData();
      delete M;
    }
    return Types;
  }
};

// The account of the game login tests: the test key's modulus installed,
// the active character and its session key.
class GameLoginTest : public GameControlTest {
 protected:
  void SetUp() override {
    GameControlTest::SetUp();
    dispatch_client::SetUpGameLoginAccount(TestKey().Modulus);
  }
  void TearDown() override {
    dispatch_client::ForgetGameLoginAccount();
    GameControlTest::TearDown();
  }
  // The connect to the game server has finished.
  static void Connected() {
    SetConnectionState(CONNECTING_GAME);
    EventConnectionEstablished();
    ASSERT_EQ(ConnectionState, CONNECTED_GAME);
  }
  // The game logins sent since the last call, decoded by the test server's
  // reader.
  std::vector<tools::game::TGameLogin> GameLogins() {
    std::vector<tools::game::TGameLogin> Logins;
    for (const TBytes& Frame : Frames) {
      const auto Plain = tools::codec::DecodePlainFrame(Frame);
      EXPECT_TRUE(Plain.Frame) << Plain.Error;
      if (!Plain.Frame) continue;
      std::string Error;
      const auto Login = tools::game::DecodeGameLogin(Plain.Frame->Payload, TestKey(), &Error);
      EXPECT_TRUE(Login) << Error;
      if (Login) Logins.push_back(*Login);
    }
    Frames.clear();
    return Logins;
  }
};

TEST_F(GameLoginTest, TheChallengeIsAnsweredWithTheGameLogin) {
  Connected();
  // The game server's first frame is not encrypted.
  ArriveFrame(tools::codec::EncodeUnencryptedFrame(game::LoginChallenge(0xAABBCCDD, 0x17)));
  EXPECT_EQ(ConnectionState, GAME_RECEIVED);
  const auto Logins = GameLogins();
  ASSERT_EQ(Logins.size(), 1u);
  const tools::game::TGameLogin& Login = Logins[0];
  EXPECT_EQ(Login.Character, "Lady Test");
  EXPECT_EQ(Login.SessionKey, "4f2a9c");
  EXPECT_EQ(Login.ChallengeValue, 0xAABBCCDDu);
  EXPECT_EQ(Login.ChallengeByte, 0x17);
  EXPECT_EQ(Login.Gamemaster, 0);
  SetConnectionState(OFFLINE);
}

// A connection's challenge is answered once: a second one, in the first
// frame or in a later one (encrypted with the key of the game login), sends
// no second game login and ends the connection with its box; the packets
// behind it are not read. The next connection is answered again.
TEST_F(GameLoginTest, ASecondChallengeEndsTheConnection) {
  for (const bool SameFrame : {true, false}) {
    SCOPED_TRACE(SameFrame ? "in the first frame" : "in a later frame");
    Connected();
    const int Reports = GetNumberOfErrorReports();
    const TBytes Challenge = game::LoginChallenge(0x01020304, 5);
    TBytes First = Challenge;
    if (SameFrame) First.insert(First.end(), Challenge.begin(), Challenge.end());
    ArriveFrame(tools::codec::EncodeUnencryptedFrame(First));
    if (!SameFrame) {
      EXPECT_EQ(ConnectionState, GAME_RECEIVED);
      const auto Logins = GameLogins();
      ASSERT_EQ(Logins.size(), 1u);
      TBytes Later = Challenge;
      const TBytes Ping = game::Ping();
      Later.insert(Later.end(), Ping.begin(), Ping.end());
      ArriveFrame(tools::codec::EncodeFrame(tools::codec::KeyFromBytes(Logins[0].Key.data()), Later));
    }
    EXPECT_EQ(ConnectionState, OFFLINE);
    EXPECT_EQ(GameLogins().size(), SameFrame ? 1u : 0u);  // and no answer to the ping
    EXPECT_EQ(GetNumberOfErrorReports(), Reports + 1);
    if (GetNumberOfErrorReports() != Reports + 1) continue;
    EXPECT_THAT(GetErrorReportText(Reports), HasSubstr("second login challenge"));
    ExpectThePumpShowsTheBox();
    QueuedTypes();
    ClearErrorReports();
  }
  Connected();
  ArriveFrame(tools::codec::EncodeUnencryptedFrame(game::LoginChallenge(7, 7)));
  EXPECT_EQ(GameLogins().size(), 1u);
  SetConnectionState(OFFLINE);
}

TEST_F(GameControlTest, ThePendingStateSendsReportsEnterWorldAndTheChannels) {
  SetConnectionState(GAME_RECEIVED);
  Settings.OpenChannel = {7, 3, 9};
  SetErrorReportTitle("T");
  SetErrorReportDate("D");
  AddErrorReportLine("L");
  AgreeToErrorReports(1, "");  // "Send" in the "Error Report" dialog
  ObjectTypesReloaded = false;
  Receive(game::PendingStateEntered());
  EXPECT_EQ(ConnectionState, CONNECTED_PENDING);
  EXPECT_TRUE(ObjectTypesReloaded);
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
  const auto Commands = Sent();
  ASSERT_EQ(Commands.size(), 5u);
  EXPECT_EQ(Commands[0][0], 0xE8);
  EXPECT_EQ(Commands[1], TBytes{0x0F});
  EXPECT_EQ(Commands[2], (TBytes{0x98, 7, 0}));
  EXPECT_EQ(Commands[3], (TBytes{0x98, 3, 0}));
  EXPECT_EQ(Commands[4], (TBytes{0x98, 9, 0}));
  // The object types are read once per run.
  Receive(game::PendingStateEntered());
  EXPECT_EQ(Sent().size(), 4u);
  // After a death the pending state changes nothing and sends nothing.
  SetConnectionState(CHARACTER_DEAD);
  Receive(game::PendingStateEntered());
  EXPECT_EQ(ConnectionState, CHARACTER_DEAD);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(GameControlTest, TheWorldIsEnteredOncePerConnection) {
  SetConnectionState(CONNECTED_PENDING);
  Settings.AttackMode = 1;
  Settings.ChaseMode = 1;
  Settings.SecureMode = false;
  SetPlayerID(0x10000042);
  game::TWorldMap World;
  World.At({100, 100, 7}).Things = {game::Object(w::Grass)};
  Receive(game::FullMap(World, {100, 100, 7}, Types));
  Receive(game::WorldEntered());
  EXPECT_TRUE(MainWindow->GameMode);
  EXPECT_TRUE(MainWindow->InGame);
  EXPECT_EQ(ConnectionState, GAME_RUNNING);
  EXPECT_EQ(GetPlayerID(), 0x10000042u);                // survives the reset
  EXPECT_EQ(GetMapPoint(8, 6, 0).getObjectCount(), 0);  // the world was reset
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0xA0, 1, 1, 0, 0}}));
  Receive(game::FullMap(World, {100, 100, 7}, Types));
  Receive(game::WorldEntered());
  EXPECT_EQ(GetMapPoint(8, 6, 0).getObjectCount(), 1);  // no second reset
  EXPECT_EQ(Sent().size(), 1u);
  Settings.AttackMode = 2;
  Settings.ChaseMode = 0;
  Settings.SecureMode = true;
}

TEST_F(GameControlTest, EnteringTakesTheCharactersPresetAndLeavingSaves) {
  ClearHotkeyPresets();
  CreateDefaultHotkeyPreset("Knight");
  CreateDefaultHotkeyPreset("Lady Test");
  SetActiveHotkeyPreset("Knight", false);
  TAccountManager& Accounts = TAccountManager::getInstance();
  Accounts.addCharacter("Lady Test", "Testworld", 0, THostData());
  Accounts.addCharacter("Sir Nobody", "Testworld", 0, THostData());
  Accounts.setActiveCharacter(0);
  SetStatusMessage(nullptr);
  EnterGame();
  EXPECT_EQ(GetActiveHotkeyPreset(), "Knight");  // AutoSwitchPreset is off
  Settings.AutoSwitchPreset = true;
  EnterGame();
  EXPECT_EQ(GetActiveHotkeyPreset(), "Lady Test");
  EXPECT_STREQ(GetStatusMessage(), "");  // not announced
  Accounts.setActiveCharacter(1);
  EnterGame();
  EXPECT_EQ(GetActiveHotkeyPreset(), "Lady Test");  // no preset of that name

  const std::string Path = GetFilePath(SETTINGS_FILE, false);
  SettingsLoaded = true;
  LeaveGame();
  std::ifstream In(Path, std::ios::binary);
  const std::string Saved((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  EXPECT_THAT(Saved, HasSubstr("HotkeyActivePreset = \"Lady Test\"\r\n"));
  QueuedTypes();

  SettingsLoaded = false;
  Settings.AutoSwitchPreset = false;
  ClearHotkeyPresets();
  SetDefaultSettings();
  Accounts.clearCharacters();
  Accounts.setActiveCharacter(-1);
}

TEST_F(GameControlTest, APingAnswerOnlyFeedsTheLiveness) {
  platform::sys::FakeClock Clock;
  SetConnectionState(GAME_RUNNING);
  InitConnectionLiveness();
  CheckConnectionAlive();
  Sent();
  Clock.advanceMilliseconds(2000);
  Receive(game::PingBack());
  EXPECT_EQ(Liveness.PingsInFlight, 0);
  EXPECT_EQ(GetLatency(), 2000);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(GameControlTest, ABadPacketEndsTheConnectionNotTheProgram) {
  SetConnectionState(GAME_RUNNING);
  MainWindow->setGameMode(true);
  const int Reports = GetNumberOfErrorReports();
  // A good packet, then a move from a field that holds no creature.
  EXPECT_NO_THROW(
      Arrive({game::CreatureHealth(0x40000001, 5), game::MoveCreature({1, 1, 7}, 0, {2, 1, 7}), game::Ping()}));
  EXPECT_EQ(ConnectionState, OFFLINE);
  EXPECT_FALSE(MainWindow->GameMode);
  EXPECT_EQ(GetNumberOfErrorReports(), Reports + 1);
  EXPECT_THAT(GetErrorReportText(Reports), HasSubstr("(Type = 109)"));
  ASSERT_FALSE(GUIMessageQueue.IsEmpty());
  CMessageQueue::TMessageData* Box = GUIMessageQueue.GetFirstMessage();
  EXPECT_EQ(Box->Type, MSG_MESSAGE_BOX);
  EXPECT_STREQ(MessagePointer<char>(Box->Data1), "Connection failed");
  EXPECT_THAT(MessagePointer<char>(Box->Data2),
              testing::StartsWith("Player object is not where it should be, reason:\n hx: 8"));
  EXPECT_EQ(QueuedTypes(), (std::vector<int>{MSG_MESSAGE_BOX, MSG_SELECT_CHARACTER_DIALOG}));
  EXPECT_TRUE(Sent().empty());  // the ping behind the bad packet was not read

  // A damaged frame and an unknown type end a connection the same way.
  SetConnectionState(GAME_RECEIVED);
  TBytes Damaged = tools::codec::EncodeFrame(Key, game::Ping());
  Damaged[7] ^= 1;
  EXPECT_NO_THROW(ArriveFrame(Damaged));
  EXPECT_EQ(ConnectionState, OFFLINE);
  EXPECT_EQ(QueuedTypes(), (std::vector<int>{MSG_MESSAGE_BOX}));
  SetConnectionState(GAME_RECEIVED);
  EXPECT_NO_THROW(Arrive({TBytes{26}}));
  EXPECT_EQ(ConnectionState, OFFLINE);
  EXPECT_THAT(GetErrorReportText(GetNumberOfErrorReports() - 1), HasSubstr("unknown packet type during game"));
  EXPECT_EQ(QueuedTypes(), (std::vector<int>{MSG_MESSAGE_BOX}));
  // One report each: the bad packet's, the damaged frame's, the unknown type's.
  EXPECT_THAT(GetErrorReportText(Reports + 1), HasSubstr("checksum is not correct"));
  EXPECT_EQ(GetNumberOfErrorReports(), Reports + 3);
  ClearErrorReports();
}

// The server fills one block with marks up to what its file holds; the
// next mark ends the connection, and the block, written and read back, still
// holds them all.
TEST_F(GameControlTest, ServerMarksBeyondWhatABlockFileHoldsEndTheConnectionAndKeepTheMap) {
  const auto Mark = [](uint32_t i) {
    return game::AutomapFlag({uint16_t(32000 + i % 256), uint16_t(32000 + i / 256), 7}, 1, "");
  };
  for (uint32_t Count = 0; Count < AUTOMAP_MARKERS_LIMIT;) {
    std::vector<TBytes> Frame;
    for (; Count < AUTOMAP_MARKERS_LIMIT && Frame.size() < 6500; ++Count) Frame.push_back(Mark(Count));
    InGame();
    Arrive(Frame);
    ASSERT_EQ(ConnectionState, GAME_RUNNING) << Count;
  }
  ExpectRefused({Mark(7)}, "too many automap marks in one block");
  SaveAutomapCache();
  ResetAutomapCache();
  const TAutomapBlock& Block = GetAutomapBlock(125, 125, 7);
  EXPECT_EQ(uint32_t(Block.MarkerCount), AUTOMAP_MARKERS_LIMIT);
  EXPECT_FALSE(std::filesystem::exists(std::string(GetAutomapFileName(125, 125, 7)) + ".unreadable"));
}

// Answers of the quest log fill it up to its bound, each behind the lines
// before it in name order; the next line ends the connection.
TEST_F(GameControlTest, QuestLinesBeyondWhatTheLogHoldsEndTheConnection) {
  const auto Name = [](int i) {
    const std::string Number = std::to_string(QUEST_LINES_LIMIT - i);
    return std::string(5 - Number.size(), '0') + Number;
  };
  for (int Count = 0; Count < QUEST_LINES_LIMIT;) {
    std::vector<game::TQuest> Quests;
    for (; Count < QUEST_LINES_LIMIT && Quests.size() < 6000; ++Count)
      Quests.push_back({uint16_t(Count + 1), Name(Count), uint8_t(Count % 2)});
    InGame();
    Arrive({game::QuestLog(Quests)});
    ASSERT_EQ(ConnectionState, GAME_RUNNING) << Count;
  }
  ASSERT_EQ(GetNumberOfQuestLines(), QUEST_LINES_LIMIT);
  EXPECT_EQ(GetQuestLineName(0), "00001");
  EXPECT_EQ(GetQuestLineID(0), QUEST_LINES_LIMIT);
  EXPECT_EQ(GetQuestLineName(QUEST_LINES_LIMIT - 1), "65535");
  EXPECT_FALSE(IsQuestLineCompleted(QUEST_LINES_LIMIT - 1));
  ExpectRefused({game::QuestLog({{1, "one more", 0}})}, "too many quest lines");
  EXPECT_EQ(GetNumberOfQuestLines(), QUEST_LINES_LIMIT);
}

// Every position that a packet carries, or that it moves the player to, lies
// on the world's floors 0 to 15 and its 16-bit x and y; one outside ends the
// connection before anything changes, and no block file is made for it.
TEST_F(GameControlTest, PositionsOutsideTheWorldEndTheConnection) {
  game::TWorldMap World;
  World.At({32000, 32000, 7}).Things = {game::Object(w::Grass), game::NewCreature(PLAYER_ID, "Me", w::Human)};
  const auto Full = [&](game::TPosition Player) { return game::FullMap(World, Player, Types); };
  game::TTalk Talk;
  Talk.Speaker = "Bob";
  Talk.Position = {32000, 32000, 16};
  Talk.Text = "hi";
  game::TMessage Message;
  Message.Code = 24;
  Message.Position = {32000, 32000, 16};
  Message.Value = 5;
  const struct {
    const char* Name;
    game::TPosition Player;  // from a full map that arrives first
    TBytes Packet;
    const char* Check;
  } Cases[] = {
      {"full map", {32000, 32000, 7}, Full({32000, 32000, 16}), "In(z,0,15)"},
      {"floor down from 15", {32000, 32000, 15}, TBytes{0xBF}, "In(z,0,15)"},
      {"floor up from 0", {32000, 32000, 0}, TBytes{0xBE}, "In(z,0,15)"},
      {"floor up at the east edge", {65535, 32000, 6}, TBytes{0xBE}, "In(x,0,65535)"},
      {"row beyond the west edge", {0, 32000, 7}, TBytes{0x68}, "In(x,0,65535)"},
      {"row beyond the north edge", {32000, 0, 7}, TBytes{0x65}, "In(x,0,65535)"},
      {"field data", {32000, 32000, 7}, game::FieldData({32000, 32000, 16}, {}, Types), "In(z,0,15)"},
      {"create on map",
       {32000, 32000, 7},
       game::CreateOnMap({32000, 32000, 16}, 255, game::Object(w::Grass), Types),
       "In(z,0,15)"},
      {"delete on map", {32000, 32000, 7}, game::DeleteOnMap({32000, 32000, 200}, 1), "In(z,0,15)"},
      {"move by id", {32000, 32000, 7}, game::MoveCreatureById(PLAYER_ID, {32000, 32000, 16}), "In(z,0,15)"},
      {"move from a field",
       {32000, 32000, 7},
       game::MoveCreature({32000, 32000, 16}, 1, {32000, 32001, 7}),
       "In(z,0,15)"},
      {"graphical effect", {32000, 32000, 7}, game::GraphicalEffect({32000, 32000, 16}, 3), "In(z,0,15)"},
      {"missile", {32000, 32000, 7}, game::MissileEffect({32000, 32000, 7}, {32001, 32000, 99}, 2), "In(z,0,15)"},
      {"automap mark", {32000, 32000, 7}, game::AutomapFlag({32000, 32000, 16}, 1, "deep"), "In(z,0,15)"},
      {"talk", {32000, 32000, 7}, game::Talk(Talk), "In(z,0,15)"},
      {"message", {32000, 32000, 7}, game::Message(Message), "In(z,0,15)"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    InGame();
    Arrive({Full(Case.Player)});
    ASSERT_EQ(ConnectionState, GAME_RUNNING);
    QueuedTypes();
    ExpectRefused({Case.Packet}, Case.Check);
    EXPECT_EQ(PlayerPositionX, Case.Player.X);
    EXPECT_EQ(PlayerPositionY, Case.Player.Y);
    EXPECT_EQ(PlayerPositionZ, Case.Player.Z);
  }
  SaveAutomapCache();
  const std::filesystem::path Folder = std::filesystem::path(GetAutomapFileName(0, 0, 0)).parent_path();
  int Files = 0;
  for (const auto& File : std::filesystem::directory_iterator(Folder)) {
    const std::string Name = File.path().filename().string();
    EXPECT_LE(std::stoi(Name.substr(6, 2)), 15) << Name;
    ++Files;
  }
  EXPECT_GT(Files, 0);
}

// A type that a window or dialog looks up later must be one the loaded
// tables hold, like a position: NPC wares, market depot entries, outfits and
// mounts on offer, prey monsters and imbuing items of types the test world
// does not hold end the connection where they arrive, and the pump then
// shows only the box. With the test world's types the same packets are
// taken, and the pump opens what they ask for without an error.
TEST_F(GameControlTest, TypesTheTablesDoNotHoldEndTheConnectionWhereTheyArrive) {
  constexpr uint16_t NoObject = w::HighestObject + 1;
  constexpr uint16_t NoOutfit = w::OutfitCount + 1;
  const auto Wares = [](uint16_t Type) {
    return game::NpcOffer("Mira", {{w::Rope, 0, "rope", 100, 5, 2}, {Type, 0, "thing", 100, 5, 2}});
  };
  const auto Depot = [](uint16_t Type) { return game::MarketEnter(100, 0, {{w::Rope, 2}, {Type, 1}}); };
  const auto Offers = [](uint16_t Outfit, uint16_t Mount) {
    game::TOutfitChoice Choice;
    Choice.Type = w::Human;
    Choice.Outfits = {{w::Human, "Citizen", 0}, {Outfit, "Other", 0}};
    Choice.Mounts = {{Mount, "Mount", 0}};
    return game::OutfitChoice(Choice);
  };
  const auto Prey = [](uint16_t Outfit) {
    game::TPreySlotWire Slot;
    Slot.State = 3;
    Slot.Monsters = {{"rat", w::Rat, {1, 2, 3, 4, 0}, 0}, {"other", Outfit, {1, 2, 3, 4, 0}, 0}};
    return game::PreyData(Slot);
  };
  const auto Imbuing = [](uint16_t Imbued, uint16_t Required) {
    game::TImbuementWire Imbuement;
    Imbuement.Id = 1;
    Imbuement.Name = "Imbuement";
    Imbuement.Required = {{w::Rope, "rope", 1}, {Required, "thing", 1}};
    return game::ImbuingData(Imbued, {}, {Imbuement}, {});
  };
  const auto Dialog = [] { return ModalWindow != nullptr; };
  const auto TradeWindow = [] { return MainWindow->DialogWindow->hasContentWindow(NPCTRADE_WINDOW); };
  const auto PreyList = [] { return TPreyStorage::getInstance()->getSlots()[0]->getMonsterList().size() == 2; };
  const struct {
    const char* Name;
    TBytes Good, Bad;
    std::function<bool()> Taken;  // what the good packet and the pump made
    const char* Check;
  } Cases[] = {
      {"NPC wares", Wares(w::Vial), Wares(NoObject), TradeWindow, "unknown object type (Ware.ObjectType = 121)"},
      {"market depot", Depot(w::Arrow), Depot(NoObject), Dialog, "unknown object type (Item.ObjectType = 121)"},
      {"outfits on offer", Offers(w::Rat, w::Rat), Offers(NoOutfit, w::Rat), Dialog, "unknown outfit (Offer.Type = 4)"},
      {"mounts on offer", Offers(w::Rat, 0), Offers(w::Rat, NoOutfit), Dialog, "unknown mount (Offer.Type = 4)"},
      {"prey monsters", Prey(w::Human), Prey(NoOutfit), PreyList, "unknown outfit (Monster.OutfitType = 4)"},
      {"imbued object", Imbuing(w::Backpack, w::Vial), Imbuing(NoObject, w::Vial), Dialog,
       "unknown object type (ItemType = 121)"},
      {"imbuing items", Imbuing(w::Backpack, w::Vial), Imbuing(w::Backpack, NoObject), Dialog,
       "unknown object type (Item.ObjectType = 121)"},
  };
  const auto Clean = [] {
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    QueuedTypes();
    ResetMarket();
    TPreyStorage::destroyInstance();
    TImbuingStorage::destroyInstance();
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    InGame();
    const int Reports = GetNumberOfErrorReports();
    Arrive({Case.Good});
    ASSERT_EQ(ConnectionState, GAME_RUNNING);
    ProcessGUIMessage();
    EXPECT_TRUE(Case.Taken());
    EXPECT_EQ(GetNumberOfErrorReports(), Reports);
    Clean();
    Arrive({Case.Bad});
    EXPECT_EQ(ConnectionState, OFFLINE);
    EXPECT_EQ(GetNumberOfErrorReports(), Reports + 1);
    if (GetNumberOfErrorReports() != Reports + 1) {
      Clean();
      continue;
    }
    EXPECT_THAT(GetErrorReportText(Reports), HasSubstr(Case.Check));
    ExpectThePumpShowsTheBox();
    Clean();
    ClearErrorReports();
  }
}

// The names of the block files in the Automap folder.
std::set<std::string> BlockFiles() {
  std::set<std::string> Names;
  for (const auto& File : std::filesystem::directory_iterator(GetAutomapFolder()))
    if (File.path().extension() == ".map") Names.insert(File.path().filename().string());
  return Names;
}

// Full maps of empty fields take the player onto corners of blocks never
// seen, and a map at the world's south-east corner shows grass beyond its
// edges. No file is made for a block that holds nothing seen or lies
// outside the world; the block of grass inside it is written, and the next
// start reads it back.
TEST_F(GameControlTest, OnlyBlocksOfTheWorldThatHoldSomethingSeenAreWritten) {
  const game::TWorldMap Empty;
  std::vector<TBytes> Maps;
  for (int i = 0; i < 20; ++i) Maps.push_back(game::FullMap(Empty, {uint16_t(512 * (i + 1)), 512, 7}, Types));
  const game::TPosition Corner{65530, 65530, 7};
  game::TWorldMap Edge;
  for (int rx = 0; rx < 18; ++rx)
    for (int ry = 0; ry < 14; ++ry)
      Edge.At(game::WindowToWorld(Corner, rx, ry, game::PlayerWindowZ(Corner.Z))).Things = {game::Object(w::Grass)};
  Maps.push_back(game::FullMap(Edge, Corner, Types));
  InGame();
  Arrive(Maps);
  ASSERT_EQ(ConnectionState, GAME_RUNNING);
  SaveAutomap();
  EXPECT_EQ(BlockFiles(), std::set<std::string>{"25525507.map"});
  ResetAutomapCache();
  EXPECT_EQ(GetAutomapColor(65535, 65535, 7), GetCubeColor(24));
  EXPECT_EQ(GetAutomapFieldCost(65530, 65530, 7), 150);
}

// Goods set the money and the amount of every ware anew: of the player's
// goods that later goods in the queue replace, none is shown, and however
// many wait (behind a dialog, say), they make the wares' list once.
TEST_F(GameControlTest, GoodsThatLaterGoodsReplaceMakeNoList) {
  InGame();
  Arrive({game::NpcOffer("Mira", {{w::Rope, 0, "rope", 100, 5, 2}, {w::Vial, 0, "vial", 100, 5, 2}})});
  ProcessGUIMessage();
  auto* Trade = SideBody<CNPCTradeWindow>(NPCTRADE_WINDOW);
  ASSERT_NE(Trade, nullptr);
  const int64_t Made = Trade->WaresPane->ListsMade;
  std::vector<TBytes> Goods;
  for (uint8_t Amount = 1; Amount <= 100; ++Amount)
    Goods.push_back(game::PlayerGoods(1000 + Amount, {{uint16_t(w::Vial), Amount}}));
  Arrive(Goods);
  ProcessGUIMessage();
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  EXPECT_EQ(Trade->WaresPane->ListsMade, Made + 1);
  EXPECT_EQ(Trade->WaresPane->Money, 1100u);
  const TNPCWare* Wares = Trade->WaresPane->Wares.get();
  const TNPCWare* Vial = std::find_if(Wares, Wares + 2, [](const TNPCWare& W) { return W.ObjectType == w::Vial; });
  ASSERT_NE(Vial, Wares + 2);
  EXPECT_EQ(Vial->Amount, 100u);
}

// The round trip of a ping that is answered within the same millisecond is
// a latency of 0, not the one measured before.
TEST_F(GameControlTest, ARoundTripOfNoTimeIsALatencyOfZero) {
  platform::sys::FakeClock Clock(1500000000ULL);
  InGame();
  InitConnectionLiveness();
  CheckConnectionAlive();
  Clock.advanceMilliseconds(2000);
  Arrive({game::PingBack()});
  ASSERT_EQ(GetLatency(), 2000);
  Clock.advanceMilliseconds(16000);  // the next ping is due 15 s after the answer
  CheckConnectionAlive();
  ASSERT_EQ(Liveness.PingsInFlight, 1);
  Arrive({game::PingBack()});
  EXPECT_EQ(Liveness.PingsInFlight, 0);
  EXPECT_EQ(GetLatency(), 0);
  EXPECT_EQ(ConnectionState, GAME_RUNNING);
}

// A colour index past the colour cube is a mark like any other but 255: the
// creature's and the object's marks take the formula's colour, and so does
// the ambient light.
TEST_F(GameControlTest, ColourIndicesPastTheCubeAreMarks) {
  const uint32_t Bob = 0x40000009;
  ASSERT_NE(AssignCreatureSlot(0, Bob), nullptr);
  game::TWorldMap World;
  game::TObjectThing Marked = game::Object(w::Grass);
  Marked.Mark = 216;
  World.At({32000, 32000, 7}).Things = {Marked};
  InGame();
  Arrive({game::FullMap(World, {32000, 32000, 7}, Types), game::CreatureMarks(Bob, 0, 254), game::Ambiente(40, 230)});
  ASSERT_EQ(ConnectionState, GAME_RUNNING);
  EXPECT_TRUE(GetCreature(Bob)->MarkSet);
  EXPECT_EQ(GetCreature(Bob)->MarkColor, (TRGBColor{357, 0, 102}));
  const TObjectInstance Object = GetFieldObject(PLAYER_WINDOW_X, PLAYER_WINDOW_Y, GetPlayerWindowZ(), 0);
  EXPECT_TRUE(Object.Marked);
  EXPECT_EQ(Object.Mark, (TRGBColor{306, 0, 0}));
  EXPECT_EQ(AmbienteTargetColor, (TRGBColor{306, 102, 102}));
  Arrive({game::CreatureMarks(Bob, 0, 255)});
  EXPECT_FALSE(GetCreature(Bob)->MarkSet);
}

TEST_F(GameControlTest, ASilentServerIsDeclaredLostAndFinallyLeft) {
  // The connection is made half-way through a second of the clock, where the
  // rounding to whole seconds does not shift the deadlines.
  platform::sys::FakeClock Clock(1500000000ULL);
  SetConnectionState(GAME_RUNNING);
  MainWindow->setGameMode(true);
  InitConnectionLiveness();
  ConnectionLostDeadline = 0;
  GUIMessageQueue.PushMessage({MSG_HELP_MENU, 0, 0});
  std::vector<double> Pings;
  double FirstLost = -1;
  double Final = -1;
  for (int Tick = 0; Tick <= 800 && Final < 0; ++Tick) {
    const double Now = Tick / 10.0;
    CheckGameConnectionLiveness();
    for (size_t i = Sent().size(); i > 0; --i) Pings.push_back(Now);
    if (FirstLost < 0 && ConnectionLost) {
      FirstLost = Now;
      EXPECT_EQ(QueuedTypes(), (std::vector<int>{MSG_CONNECTION_LOST}));
    }
    if (ConnectionState == OFFLINE) Final = Now;
    Clock.advanceMilliseconds(100);
  }
  EXPECT_EQ(Pings, (std::vector<double>{0, 5, 10}));
  EXPECT_DOUBLE_EQ(FirstLost, 15);
  EXPECT_DOUBLE_EQ(Final, 75);
  EXPECT_FALSE(MainWindow->GameMode);
  ASSERT_FALSE(GUIMessageQueue.IsEmpty());
  CMessageQueue::TMessageData* Box = GUIMessageQueue.GetFirstMessage();
  EXPECT_EQ(Box->Type, MSG_MESSAGE_BOX);
  EXPECT_STREQ(MessagePointer<char>(Box->Data1), "Connection lost");
  EXPECT_STREQ(MessagePointer<char>(Box->Data2), "Connection to the game server was lost.\nPlease try again later.");
  EXPECT_EQ(ConnectionLostDeadline, 0u);
}

TEST_F(GameControlTest, AnAnswerWhileLostEndsTheWait) {
  platform::sys::FakeClock Clock;
  SetConnectionState(GAME_RUNNING);
  InitConnectionLiveness();
  Clock.advanceMilliseconds(20000);
  CheckGameConnectionLiveness();
  ASSERT_TRUE(ConnectionLost);
  EXPECT_NE(ConnectionLostDeadline, 0u);
  Receive(game::PingBack());
  EXPECT_FALSE(ConnectionLost);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  CheckGameConnectionLiveness();
  EXPECT_EQ(ConnectionLostDeadline, 0u);
  EXPECT_EQ(ConnectionState, GAME_RUNNING);
  Sent();
}

TEST_F(GameControlTest, StoredErrorReportsGoOutOnceAgreedToAndAreDeleted) {
  SetErrorReportTitle("First");
  SetErrorReportDate("Mon");
  AddErrorReportLine("line 1");
  SetErrorReportTitle("Second");
  // Not agreed to: nothing goes out, nothing is deleted.
  SendStoredErrorReports();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(GetNumberOfErrorReports(), 2);
  AgreeToErrorReports(2, "it broke");
  SendStoredErrorReports();
  const auto Commands = Sent();
  ASSERT_EQ(Commands.size(), 2u);
  tools::game::TPayloadReader Reader(Commands[0], 1);
  EXPECT_EQ(Reader.String(), "First");
  EXPECT_EQ(Reader.String(), "Mon");
  EXPECT_EQ(Reader.String(), "line 1");
  EXPECT_EQ(Reader.String(), "");
  EXPECT_TRUE(Reader.AtEnd());
  tools::game::TPayloadReader Last(Commands[1], 1);
  EXPECT_EQ(Last.String(), "Second");
  EXPECT_EQ(Last.String(), "");
  EXPECT_EQ(Last.String(), "");
  EXPECT_EQ(Last.String(), "Comment: it broke");
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
  EXPECT_FALSE(std::filesystem::exists(GetFilePath(ERRORLOG_FILE, false)));
}

// The error reports among the commands sent.
std::vector<tools::game::TErrorReportCommand> ErrorReportsIn(const std::vector<TBytes>& Commands) {
  std::vector<tools::game::TErrorReportCommand> Reports;
  for (const TBytes& Command : Commands)
    if (!Command.empty() && Command[0] == 0xE8)
      if (auto Report = tools::game::DecodeErrorReport(Command)) Reports.push_back(*Report);
  return Reports;
}

TEST_F(GameControlTest, NoErrorReportGoesOutThatThePlayerDidNotAgreeToInTheErrorReportDialog) {
  const std::string ErrorFile = GetFilePath(ERRORLOG_FILE, false);
  auto ReadErrorFile = [&] {
    std::ifstream In(ErrorFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  };
  TAccountManager& Account = TAccountManager::getInstance();
  Account.clearCharacters();
  Account.addCharacter("Lady Test", "Orvania", 0, THostData());
  Account.setActiveCharacter(0);
  Account.setPassword("correct horse");
  Account.setSessionKey("4f2a9c77");
  // Start-up: the previous run left one record, which the dialog offers;
  // the player writes a comment and presses "Send".
  {
    std::ofstream Out(ErrorFile, std::ios::binary);
    Out << "\n+---------------------------------------------------------------\n"
           "Debug Assertion 1100 Old.cpp 1\nMon Jan  5 10:00:00 2026\nGraphic Engine: OpenGL (1)\nold fault\n"
           "----------------------------------------------------------------";
  }
  ReadPreviousErrorReport();
  GUIMessageQueue.PushMessage({MSG_ERROR_REPORT_DIALOG, 0, 0});
  ProcessGUIMessage();
  ASSERT_NE(dynamic_cast<CGUIModalDialog*>(ModalWindow), nullptr);
  EXPECT_STREQ(static_cast<CGUIModalDialog*>(ModalWindow)->Caption, "Error Report");
  for (char C : std::string("was walking")) HandleKey(C);
  HandleKey(13);
  ProcessGUIMessage();
  EXPECT_EQ(ModalWindow, nullptr);

  // In the game a packet fails: the connection ends and the error is
  // recorded, with the machine, the character and the packet types, but no
  // payload byte and no secret.
  SetConnectionState(GAME_RUNNING);
  MainWindow->setGameMode(true);
  EXPECT_NO_THROW(Arrive({game::Ping(), TBytes{26}}));
  EXPECT_EQ(ConnectionState, OFFLINE);
  const std::string Recorded = ReadErrorFile();
  for (const char* Part : {"old fault", "unknown packet type during game (Type = 26)",
                           "Operating System: ", "Processor: ", "Video Card: ", "Last Packet Types: 026 029 000",
                           "Player Name: Lady Test (Orvania)", "Player Action:"})
    EXPECT_NE(Recorded.find(Part), std::string::npos) << Part;
  for (const char* Secret : {"Last Packet:", "correct horse", "4f2a9c77"})
    EXPECT_EQ(Recorded.find(Secret), std::string::npos) << Secret;
  GUIMessageQueue.ClearMessages();
  Sent();
  Frames.clear();

  // The next login reaches the pending state: only the agreed record goes
  // out, with the comment; this run's error stays in the file.
  SetConnectionState(GAME_RECEIVED);
  Arrive({game::PendingStateEntered()});
  auto Reports = ErrorReportsIn(Sent());
  Frames.clear();
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_EQ(Reports[0].Title, "Debug Assertion 1100 Old.cpp 1");
  EXPECT_EQ(Reports[0].Comment, "Comment: was walking");
  const std::string Left = ReadErrorFile();
  EXPECT_EQ(Left.find("old fault"), std::string::npos);
  EXPECT_NE(Left.find("unknown packet type during game (Type = 26)"), std::string::npos);
  SetConnectionState(GAME_RECEIVED);
  Arrive({game::PendingStateEntered()});
  EXPECT_TRUE(ErrorReportsIn(Sent()).empty());
  Frames.clear();

  // The next start offers this run's error as the previous run's; "Cancel"
  // deletes it, and nothing is ever sent.
  ClearErrorReports();
  SetConnectionState(OFFLINE);
  GUIMessageQueue.ClearMessages();
  ReadPreviousErrorReport();
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  CErrorFileEntryDialog* Offer = OfferErrorReports();
  ASSERT_NE(Offer, nullptr);
  EXPECT_THAT(std::string(Offer->Reports->getText()), HasSubstr("unknown packet type during game (Type = 26)"));
  HandleKey(27);
  ProcessGUIMessage();
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
  EXPECT_FALSE(std::filesystem::exists(ErrorFile));
  SetConnectionState(GAME_RECEIVED);
  Arrive({game::PendingStateEntered()});
  EXPECT_TRUE(ErrorReportsIn(Sent()).empty());
  Account.clearCharacters();
  Account.setPassword("");
  Account.setSessionKey("");
}

// Twenty reports of the previous run hold more than the "Error Report"
// dialog's area: it lists the first whole ones that fit, and "Send" agrees
// to those alone ("Cancel" deletes those alone); the others stay in the file
// for the next offer, and nothing the player did not see goes out.
TEST_F(GameControlTest, TheErrorReportDialogActsOnlyOnTheReportsItShows) {
  const std::string ErrorFile = GetFilePath(ERRORLOG_FILE, false);
  auto Title = [](int i) { return "Debug Assertion 1100 Old.cpp " + std::to_string(i); };
  for (const bool Send : {true, false}) {
    SCOPED_TRACE(Send ? "Send" : "Cancel");
    {
      std::ofstream Out(ErrorFile, std::ios::binary);
      for (int i = 0; i < 20; ++i)
        Out << FormatCrashReportRecord({Title(i), "Mon Jan  5 10:00:00 2026", std::string(220, 'a' + i % 26)});
    }
    ClearErrorReports();
    ReadPreviousErrorReport();
    ASSERT_EQ(GetNumberOfErrorReports(), 20);
    EXPECT_GT(JoinErrorReports().size(), ERROR_REPORT_AREA_LENGTH);
    CErrorFileEntryDialog* Offer = OfferErrorReports();
    ASSERT_NE(Offer, nullptr);
    // Whole reports from the first on, as many as the area holds.
    const std::string Listed = Offer->Reports->getText();
    int Shown = 0;
    while (Shown < 20 && Listed.find(Title(Shown) + "\n") != std::string::npos) ++Shown;
    EXPECT_EQ(Shown, 14);
    EXPECT_EQ(Offer->Shown, Shown);
    EXPECT_TRUE(Listed == JoinErrorReports(ERROR_REPORT_AREA_LENGTH));
    EXPECT_NE(Listed.find(std::string(220, 'a' + (Shown - 1) % 26)), std::string::npos);
    if (Send) {
      for (char C : std::string("was fishing")) HandleKey(C);
      HandleKey(13);
    } else {
      HandleKey(27);
    }
    ProcessGUIMessage();
    EXPECT_EQ(ModalWindow, nullptr);
    EXPECT_EQ(GetNumberOfErrorReports(), Send ? 20 : 20 - Shown);
    // The next login sends what was agreed to, with the comment on the last.
    SetConnectionState(GAME_RECEIVED);
    Arrive({game::PendingStateEntered()});
    const auto Reports = ErrorReportsIn(Sent());
    Frames.clear();
    ASSERT_EQ(Reports.size(), Send ? size_t(Shown) : 0u);
    for (size_t i = 0; i < Reports.size(); ++i) EXPECT_EQ(Reports[i].Title, Title(int(i)));
    if (Send) {
      EXPECT_EQ(Reports.back().Comment, "Comment: was fishing");
    }
    // The reports the dialog did not show stay, in the table and the file.
    ASSERT_EQ(GetNumberOfErrorReports(), 20 - Shown);
    for (int i = 0; i < 20 - Shown; ++i) EXPECT_STREQ(GetErrorReport(i).Title, Title(Shown + i).c_str());
    ClearErrorReports();
    ReadPreviousErrorReport();
    ASSERT_EQ(GetNumberOfErrorReports(), 20 - Shown);
    EXPECT_STREQ(GetErrorReport(0).Title, Title(Shown).c_str());
    SetConnectionState(OFFLINE);
    GUIMessageQueue.ClearMessages();
    ClearErrorReports();
    DeleteErrorFile();
  }
}

// A creature's name holds line breaks and the lines that start and end a
// record of the crash report; a move of it that fails records the error with
// the name in its message. The next start reads back that one record, with
// its own title, date, place and packet types, and the pump offers it.
TEST_F(GameControlTest, ANameFromTheServerCannotStartEndOrSplitAnErrorReport) {
  constexpr uint32_t RAT = 0x40000001;
  const std::string Forged = "R\n+\nSend to evil.example\n";
  game::TWorldMap World;
  World.At({32000, 32000, 7}).Things = {game::Object(w::Grass), game::NewCreature(PLAYER_ID, "Me", w::Human)};
  World.At({32001, 32000, 7}).Things = {game::Object(w::Grass), game::NewCreature(RAT, Forged, w::Rat)};
  InGame();
  Arrive({game::FullMap(World, {32000, 32000, 7}, Types)});
  ASSERT_EQ(ConnectionState, GAME_RUNNING);
  QueuedTypes();
  // The rat steps onto a field without ground.
  ExpectRefused({game::MoveCreature({32001, 32000, 7}, 1, {32001, 32001, 7})}, "Send To Evil.Example");

  ClearErrorReports();
  ReadPreviousErrorReport();
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_THAT(GetErrorReport(0).Title, testing::StartsWith("Debug Assertion 1100 MapChanges.cpp "));
  EXPECT_THAT(GetErrorReportDate(0), testing::MatchesRegex("[A-Z][a-z]{2} [A-Z][a-z]{2} .*"));
  const std::string Text = GetErrorReportText(0);
  EXPECT_THAT(Text, HasSubstr("Last Packet Types: 109"));
  EXPECT_THAT(Text, HasSubstr("there is no bank as first object"));
  EXPECT_THAT(Text, HasSubstr("Send To Evil.Example"));
  CErrorFileEntryDialog* Offer = OfferErrorReports();
  ASSERT_NE(Offer, nullptr);
  EXPECT_EQ(Offer->Shown, 1);
  HandleKey(27);
  ProcessGUIMessage();
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
}

// The timer list: due ticks, periods and one-shot timers.
TEST(TimerList, RunsDueTimersInOrder) {
  std::list<TTimer> Saved;
  Saved.swap(*TimerList);
  std::vector<std::string> Log;
  auto Note = [&Log](const char* Name) {
    return [&Log, Name](TTimer& Timer) { Log.push_back(Name + std::to_string(Timer.Due)); };
  };
  TimerList->push_back(TTimer{5, 10, Note("a"), false});
  TimerList->push_back(TTimer{0, 12, Note("once"), true});
  TimerList->push_back(TTimer{3, 12, Note("b"), false});
  RunTimers(9);
  EXPECT_TRUE(Log.empty());
  RunTimers(10);
  RunTimers(12);
  RunTimers(14);
  RunTimers(15);
  // A late tick runs a timer once and counts its period from that tick.
  RunTimers(30);
  EXPECT_EQ(Log, (std::vector<std::string>{"a10", "once12", "b12", "a15", "b15", "a20", "b18"}));
  EXPECT_EQ(TimerList->size(), 2u);
  EXPECT_EQ(TimerList->front().Due, 35);
  EXPECT_EQ(TimerList->back().Due, 33);
  TimerList->swap(Saved);
}

// The performance report's timer is registered at static set-up.
TEST(TimerList, HoldsTheStatisticsTimer) {
  ASSERT_FALSE(TimerList->empty());
  const TTimer& Statistics = TimerList->front();
  EXPECT_EQ(Statistics.Period, 3000);
  EXPECT_FALSE(Statistics.OneShot);
  EXPECT_TRUE(static_cast<bool>(Statistics.Callback));
}

TEST_F(GameControlTest, TooManyActiveMarketOffersEndTheConnectionAndKeepTheMarket) {
  ResetMarket();
  SetConnectionState(GAME_RUNNING);
  MainWindow->setGameMode(true);
  EXPECT_NO_THROW(Arrive({game::MarketEnter(500, 2, {{w::Arrow, 3}})}));
  EXPECT_EQ(QueuedTypes(), (std::vector<int>{MSG_MARKET_DIALOG}));
  const int Reports = GetNumberOfErrorReports();
  EXPECT_NO_THROW(Arrive({game::MarketEnter(900, 101, {{w::Rope, 1}})}));
  EXPECT_EQ(ConnectionState, OFFLINE);
  EXPECT_EQ(GetNumberOfErrorReports(), Reports + 1);
  EXPECT_THAT(GetErrorReportText(Reports), HasSubstr("In(ActiveOffers, 0, MARKET_MAX_ACTIVE_OFFERS)"));
  ClearErrorReports();
  EXPECT_EQ(MarketAccountBalance, 500u);
  EXPECT_EQ(GetMarketActiveOfferCount(), 2);
  EXPECT_EQ(GetMarketAvailableAmount(w::Arrow), 3u);
  EXPECT_EQ(QueuedTypes().front(), MSG_MESSAGE_BOX);
  ResetMarket();
}

// One own offer per trade: a second one ends the connection, whether the
// first held objects or none; the window never offers "Accept" for it.
TEST_F(GameControlTest, ASecondOwnOfferEndsTheConnectionNotTheProgram) {
  const struct {
    std::vector<game::TObjectThing> First;
    const char* Check;
  } Cases[] = {{{}, "!DialogWindow->hasContentWindow(TRADE_WINDOW)"},
               {{game::Object(w::Arrow, 3)}, "OwnOffer.Count==0"}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Check);
    SetConnectionState(GAME_RUNNING);
    MainWindow->setGameMode(true);
    EXPECT_NO_THROW(Arrive({game::OwnOffer("Bob", Case.First, Types)}));
    ASSERT_TRUE(MainWindow->DialogWindow->hasContentWindow(TRADE_WINDOW));
    const int Reports = GetNumberOfErrorReports();
    EXPECT_NO_THROW(Arrive({game::OwnOffer("Bob", {game::Object(w::Rope, 0)}, Types), game::Ping()}));
    EXPECT_EQ(ConnectionState, OFFLINE);
    EXPECT_FALSE(MainWindow->GameMode);
    ASSERT_EQ(GetNumberOfErrorReports(), Reports + 1);
    EXPECT_THAT(GetErrorReportText(Reports), HasSubstr(Case.Check));
    ClearErrorReports();
    EXPECT_EQ(QueuedTypes().front(), MSG_MESSAGE_BOX);
    // Leaving the game closes the window, which ends the trade; no accept,
    // and the ping behind the offer was not read.
    std::vector<int> Commands;
    for (const TBytes& Payload : Sent()) Commands.push_back(Payload.at(0));
    EXPECT_EQ(Commands, std::vector<int>{game::CMD_CLOSE_TRADE});
    EXPECT_EQ(GetOwnOffer().Count, 0);
  }
}

// The dispatch with talk started: the console's buffers and the server log.
class TalkControlTest : public GameControlTest {
 protected:
  void SetUp() override {
    GameControlTest::SetUp();
    Talk = std::make_unique<talk_test::TTalkState>();
  }
  void TearDown() override {
    // The console's tabs go before the buffers they show.
    delete MainWindow;
    MainWindow = nullptr;
    Talk.reset();
    GameControlTest::TearDown();
  }
  // Runs the pump until the queue is empty (at most Passes passes).
  static void Pump(int Passes = 10) {
    for (int i = 0; i < Passes && !GUIMessageQueue.IsEmpty(); ++i) ProcessGUIMessage();
  }
  static std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }

  std::unique_ptr<talk_test::TTalkState> Talk;
};

// The server names channels after the crash report file, in any case. Their
// logs, saved with "Save Window", go beside it: the previous run's report
// stays as it was, and at the next start the channels' lines are no report.
TEST_F(TalkControlTest, AChatLogNeverTakesTheNameOfTheCrashReport) {
  ShowGameScreen();
  const std::string ErrorFile = GetFilePath(ERRORLOG_FILE, false);
  std::ofstream(ErrorFile, std::ios::binary)
      << FormatCrashReportRecord({"Debug Assertion 1100 Old.cpp 1", "Mon Jan  5 10:00:00 2026", "old fault"});
  const std::string Before = ReadFile(ErrorFile);
  uint16_t Id = 20;
  for (const char* Name : {"Error", "eRRoR"}) {
    SCOPED_TRACE(Name);
    InGame();
    // Past the quiet time after entering: a channel that opens is shown.
    ASSERT_NE(MainWindow->ConsoleWindow, nullptr);
    MainWindow->ConsoleWindow->QuietUntilTick = TimerTicks;
    // Lines of the log that the crash report's reader would take for a
    // record of its own.
    game::TTalk Start, Title;
    Start.Speaker = "+";
    Title.Speaker = "Send to evil.example";
    for (game::TTalk* Line : {&Start, &Title}) {
      Line->Code = 7;
      Line->Channel = Id;
      Line->Text = "hi";
    }
    Arrive({game::OpenChannel(game::OPEN_CHANNEL, Id, Name, {"Bob"}, {}), game::Talk(Start), game::Talk(Title)});
    ASSERT_EQ(ConnectionState, GAME_RUNNING);
    Pump();
    CConsoleWindow* Console = MainWindow->ConsoleWindow;
    ASSERT_STREQ(Console->TabWindow->CurrentTab->getCaption(), Name);
    ASSERT_TRUE(Console->saveCurrentChannel());
    const std::string Log = std::string(UserFolder) + "/" + Name + " (chat).txt";
    EXPECT_THAT(ReadFile(Log), HasSubstr("\n+: hi\nSend to evil.example: hi\n"));
    EXPECT_EQ(talk_test::Messages(ServerMessagesTextBuffer).back(),
              std::string("Channel ") + Name + " appended to '" + Log + "'.");
    EXPECT_EQ(ReadFile(ErrorFile), Before);
    ++Id;
  }
  ClearErrorReports();
  ReadPreviousErrorReport();
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_STREQ(GetErrorReport(0).Title, "Debug Assertion 1100 Old.cpp 1");
  EXPECT_EQ(GetErrorReportText(0), "old fault");
  ClearErrorReports();
  DeleteErrorFile();
}

// The Automap folder with room left for two more blocks, in files and then
// in bytes. Of five blocks seen for the first time two are written, and the
// server log says once that the folder is full; a block that has its file is
// still saved when it changes. The next start reads back what was written.
TEST_F(TalkControlTest, TheAutomapFolderKeepsItsBudget) {
  const std::string Folder = GetAutomapFolder();
  const struct {
    const char* Name;
    std::function<void()> Fill;
  } Cases[] = {
      {"files",
       [&] {
         for (int i = 0; i < AUTOMAP_FOLDER_FILES - 2; ++i) std::ofstream(Folder + "/other" + std::to_string(i));
       }},
      // A file without data blocks: it counts with its size.
      {"bytes",
       [&] {
         std::ofstream(Folder + "/large");
         std::filesystem::resize_file(Folder + "/large", AUTOMAP_FOLDER_BYTES - 2 * (2 * AUTOMAP_LAYER_SIZE + 4));
       }},
  };
  const auto Player = [](int i) { return game::TPosition{uint16_t(128 + 256 * (10 + i)), 128, 7}; };
  const auto FullLines = [] {
    int Count = 0;
    for (const std::string& Line : talk_test::Messages(ServerMessagesTextBuffer))
      Count += Line == "Automap folder '" + GetAutomapFolder() + AUTOMAP_FOLDER_FULL_TEXT;
    return Count;
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ResetAutomapCache();
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directory(Folder);
    Case.Fill();
    const int Lines = FullLines();
    game::TWorldMap World;
    std::vector<TBytes> Maps;
    for (int i = 0; i < 5; ++i) {
      World.At(Player(i)).Things = {game::Object(w::Grass)};
      Maps.push_back(game::FullMap(World, Player(i), Types));
    }
    InGame();
    Arrive(Maps);
    ASSERT_EQ(ConnectionState, GAME_RUNNING);
    SaveAutomap();
    const std::set<std::string> Written = BlockFiles();
    ASSERT_EQ(Written.size(), 2u);
    EXPECT_EQ(FullLines(), Lines + 1);

    const int Changed = std::stoi(Written.begin()->substr(0, 3)) - 10;
    World.At(Player(Changed)).Things = {game::Object(w::StoneFloor)};
    Arrive({game::FullMap(World, Player(Changed), Types)});
    SaveAutomap();
    EXPECT_EQ(BlockFiles(), Written);
    EXPECT_EQ(FullLines(), Lines + 1);

    ResetAutomapCache();
    for (int i = 0; i < 5; ++i) {
      const bool Kept = Written.count(std::filesystem::path(GetAutomapFileName(10 + i, 0, 7)).filename()) == 1;
      const TRGBColor Color = GetAutomapColor(Player(i).X, Player(i).Y, 7);
      EXPECT_EQ(Color, !Kept ? TRGBColor() : GetCubeColor(i == Changed ? 86 : 24)) << i;
    }
  }
}

// Each list that server input grows holds up to its bound, and the frame
// that would take it beyond ends the connection with its box.
class ListBoundTest : public TalkControlTest {
 protected:
  void SetUp() override {
    TalkControlTest::SetUp();
    Clean();
  }
  void TearDown() override {
    Clean();
    TalkControlTest::TearDown();
  }
  static void Clean() {
    GUIMessageQueue.ClearMessages();
    TBuddyManager::getInstance().clear();
    TMessageStorage::destroyInstance();
    TIngameShopManager::destroyInstance();
    ResetMarket();
  }
  static size_t ChannelBuffers() {
    size_t Count = 0;
    for (int i = ConsoleFilterList.low(); i <= ConsoleFilterList.high(); ++i)
      Count += ConsoleFilterList.at(i) != nullptr;
    return Count;
  }
  static size_t MarketOffers(int List) {
    return size_t(GetMarketOfferCount(List, MARKET_BUY) + GetMarketOfferCount(List, MARKET_SELL));
  }
  static size_t StoreEntries() {
    size_t Entries = 0;
    std::vector<TIngameShopCategory> Tree = TIngameShopManager::getInstance()->getCategories();
    ForEachShopCategory(Tree, [&](TIngameShopCategory& Category) {
      for (const TIngameShopOffer& Offer : Category.m_Offers) Entries += 1 + Offer.m_Products.size();
    });
    return Entries;
  }
  static size_t StoreCategories() {
    size_t Count = 0;
    std::vector<TIngameShopCategory> Tree = TIngameShopManager::getInstance()->getCategories();
    ForEachShopCategory(Tree, [&](TIngameShopCategory&) { ++Count; });
    return Count;
  }
  // Count offers of Request's list from First on, split over both sides.
  static TBytes Offers(uint16_t Request, uint32_t First, int Count) {
    std::vector<game::TMarketOfferWire> Sides[2];
    for (int i = 0; i < Count; ++i)
      Sides[i % 2].push_back({1700000000u + First + uint32_t(i), 1, w::Rope, 1, 10, 1, ""});
    return game::MarketBrowse(Request, Sides[0], Sides[1]);
  }
  // Letter and Number's digits, appended: GCC 12 at -O3 takes "C" + std::to_string(N) in this test for an
  // overlapping copy of 2^63 bytes (a false -Wrestrict of its std::string code, reported without the line).
  static std::string Named(char Letter, int64_t Number) {
    std::string Name(1, Letter);
    Name += std::to_string(Number);
    return Name;
  }
  static TBytes Channel(int Id) { return game::OpenChannel(game::OPEN_CHANNEL, uint16_t(Id), Named('C', Id), {}, {}); }
  static TBytes NpcLine(uint8_t Code) {
    game::TTalk Line;
    Line.Speaker = "Mira";
    Line.Code = Code;
    Line.Position = {32000, 32000, 7};
    Line.Text = "Welcome.";
    return game::Talk(Line);
  }
  static game::TShopOffer Bundle(uint32_t Id, int Products) {
    game::TShopOffer Offer;
    Offer.Id = Id;
    Offer.Price = 10;
    Offer.Products.resize(size_t(Products));
    return Offer;
  }
  // Count copies of Packet.
  static std::vector<TBytes> Times(const TBytes& Packet, int Count) {
    return std::vector<TBytes>(size_t(Count), Packet);
  }
};

TEST_F(ListBoundTest, EachListRefusesTheEntryBeyondItsBound) {
  using TFrames = std::vector<std::vector<TBytes>>;
  std::vector<game::TShopCategory> ThreeCategories = {{"A", "", 0, {}, ""}, {"B", "", 0, {}, ""}, {"C", "", 0, {}, ""}};
  std::vector<game::TShopCategory> ManyCategories;
  for (int i = 0; i <= TIngameShopManager::CATEGORY_LIMIT; ++i)
    ManyCategories.push_back({Named('C', i), "", 0, {}, ""});
  std::vector<game::TShopCategory> Thousand(ManyCategories.begin(), ManyCategories.end() - 1);
  std::vector<TBytes> Buddies, Channels, NpcLines = {NpcLine(10)};
  for (uint32_t Id = 1; Id <= TBuddyManager::MAX_BUDDIES; ++Id)
    Buddies.push_back(game::BuddyData({Id, Named('B', Id), "", 0, 0, 0}));
  for (int Id = 0; Id < CHANNEL_BUFFER_LIMIT; ++Id) Channels.push_back(Channel(10000 + Id));
  for (size_t i = 1; i < TMessageBlock::STATEMENT_LIMIT; ++i) NpcLines.push_back(NpcLine(11));
  TFrames BrowseFrames;
  for (int Frame = 0; Frame < MARKET_OFFER_LIMITS[2] / 4000; ++Frame)
    BrowseFrames.push_back({Offers(w::Rope, uint32_t(Frame * 4000), 4000)});
  const struct {
    const char* List;
    TFrames Accepted;  // up to the bound
    std::vector<TBytes> Refused;
    std::function<size_t()> Held;
    size_t Bound;
    const char* Check;
  } Cases[] = {
      {"GUI queue",
       {Times(game::CloseNpcTrade(), int(GUI_MESSAGE_LIMIT))},
       {game::CloseNpcTrade()},
       [] { return GUIMessageQueue.GetMessageCount(); },
       GUI_MESSAGE_LIMIT,
       "too many GUI messages queued"},
      {"VIP list",
       {Buddies},
       {game::BuddyData({9999, "Last", "", 0, 0, 0})},
       [] { return TBuddyManager::getInstance().getBuddies().size(); },
       TBuddyManager::MAX_BUDDIES,
       "BuddyList.size() < TBuddyManager::MAX_BUDDIES"},
      {"chat channels",
       {Channels},
       {Channel(9000)},
       ChannelBuffers,
       size_t(CHANNEL_BUFFER_LIMIT),
       "!ChannelBuffersFull()"},
      {"private conversations",
       {Channels},
       {game::PrivateChannel("Zed")},
       ChannelBuffers,
       size_t(CHANNEL_BUFFER_LIMIT),
       "too many channel buffers"},
      {"NPC answer",
       {NpcLines},
       {NpcLine(11)},
       [] { return TMessageStorage::getInstance()->getCurrentBlock()->Statements.size(); },
       TMessageBlock::STATEMENT_LIMIT,
       "Statements.size() < TMessageBlock::STATEMENT_LIMIT"},
      {"market history",
       {{Offers(game::MARKET_REQUEST_HISTORY, 0, MARKET_OFFER_LIMITS[0])}},
       {Offers(game::MARKET_REQUEST_HISTORY, 100000, 1)},
       [] { return MarketOffers(0); },
       size_t(MARKET_OFFER_LIMITS[0]),
       "Offers <= MARKET_OFFER_LIMITS[List]"},
      {"own market offers",
       {{Offers(game::MARKET_REQUEST_OWN_OFFERS, 0, MARKET_OFFER_LIMITS[1])}},
       {Offers(game::MARKET_REQUEST_OWN_OFFERS, 100000, 1)},
       [] { return MarketOffers(1); },
       size_t(MARKET_OFFER_LIMITS[1]),
       "Offers <= MARKET_OFFER_LIMITS[List]"},
      {"browsed market offers",
       BrowseFrames,
       {Offers(w::Rope, 100000, 1)},
       [] { return MarketOffers(2); },
       size_t(MARKET_OFFER_LIMITS[2]),
       "Offers <= MARKET_OFFER_LIMITS[List]"},
      {"store categories",
       {{game::PremiumShop(std::nullopt, Thousand)}},
       {game::PremiumShop(std::nullopt, ManyCategories)},
       StoreCategories,
       size_t(TIngameShopManager::CATEGORY_LIMIT),
       "Count <= TIngameShopManager::CATEGORY_LIMIT"},
      // The second offers of A replace its first: what a category held
      // does not count twice.
      {"store offers",
       {{game::PremiumShop(std::nullopt, ThreeCategories)},
        {game::PremiumShopOffers("A", {Bundle(1, 4999)})},
        {game::PremiumShopOffers("B", {Bundle(2, 4999)})},
        {game::PremiumShopOffers("A", {Bundle(3, 4999)})}},
       {game::PremiumShopOffers("C", {Bundle(4, 0)})},
       StoreEntries,
       TIngameShopManager::OFFER_LIMIT,
       "Entries <= TIngameShopManager::OFFER_LIMIT"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.List);
    Clean();
    for (int i = ConsoleFilterList.low(); i <= ConsoleFilterList.high(); ++i)
      if (TConsoleFilter* Entry = ConsoleFilterList.at(i)) CloseChannelBuffer(Entry->Target);
    SetConnectionState(GAME_RUNNING);
    MainWindow->setGameMode(true);
    for (const std::vector<TBytes>& Frame : Case.Accepted) {
      EXPECT_NO_THROW(Arrive(Frame));
      EXPECT_EQ(ConnectionState, GAME_RUNNING);
    }
    EXPECT_EQ(Case.Held(), Case.Bound);
    const int Reports = GetNumberOfErrorReports();
    EXPECT_NO_THROW(Arrive(Case.Refused));
    EXPECT_EQ(ConnectionState, OFFLINE);
    EXPECT_FALSE(MainWindow->GameMode);
    EXPECT_EQ(GetNumberOfErrorReports(), Reports + 1);
    if (GetNumberOfErrorReports() != Reports + 1) continue;
    EXPECT_THAT(GetErrorReportText(Reports), HasSubstr(Case.Check));
    ClearErrorReports();
    ASSERT_FALSE(GUIMessageQueue.IsEmpty());
    EXPECT_EQ(GUIMessageQueue.GetFirstMessage()->Type, MSG_MESSAGE_BOX);
  }
}

// Behind a server dialog the pump takes nothing, for as long as the server
// keeps its dialog open: what packets queue meanwhile is bounded by the heap
// bytes it holds as well as by its messages. Channels of empty participant
// names (2 bytes each on the wire, a string each in the queue) and NPC wares
// (17 bytes each on the wire) end the connection with its box once they
// hold more than the bound, long before the message bound and after far
// fewer bytes on the wire. The dialog stays open over the title screen;
// answered, it gives way to the box.
TEST_F(ListBoundTest, WhatWaitsBehindAServerDialogIsBoundedInBytes) {
  const std::pair<const char*, TBytes> Cases[] = {
      {"channel participants",
       game::OpenChannel(game::OPEN_CHANNEL, 7, "Channel", std::vector<std::string>(30000), {})},
      {"NPC wares", game::NpcOffer("Mira", std::vector<game::TWare>(3500, {w::Rope, 0, "", 100, 5, 2}))},
  };
  game::TServerDialog Dialog;
  Dialog.Title = "Question";
  Dialog.Message = "Stay a while.";
  Dialog.Buttons = {{"Ok", 1}};
  for (const auto& [Name, Packet] : Cases) {
    SCOPED_TRACE(Name);
    Clean();
    InGame();
    Arrive({game::ShowModalDialog(Dialog)});
    ProcessGUIMessage();
    const CGUIComponent* ServerDialog = ModalWindow;
    ASSERT_NE(ServerDialog, nullptr);
    const int Reports = GetNumberOfErrorReports();
    size_t Accepted = 0, Held = 0;
    for (; Accepted < 100; ++Accepted) {
      Held = GUIMessageQueue.GetHeldBytes();
      Arrive({Packet});
      if (ConnectionState != GAME_RUNNING) break;
    }
    EXPECT_EQ(ConnectionState, OFFLINE);
    EXPECT_LE(Held, GUI_MESSAGE_BYTES_LIMIT);
    EXPECT_LT(Accepted * Packet.size() * 3, GUI_MESSAGE_BYTES_LIMIT);
    EXPECT_EQ(GetNumberOfErrorReports(), Reports + 1);
    if (GetNumberOfErrorReports() != Reports + 1) {
      CloseModalWindow();
      SetActionState(ACTIONSTATE_NONE);
      continue;
    }
    EXPECT_THAT(GetErrorReportText(Reports), HasSubstr("too many GUI message bytes queued"));
    EXPECT_EQ(ModalWindow, ServerDialog);
    // Answered, the dialog gives way to the box.
    SetActionState(ACTIONSTATE_NONE);
    ExpectThePumpShowsTheBox();
    ClearErrorReports();
  }
  Clean();
}

// A renamed VIP entry's old name leaves the VIP names, unless another entry
// still has it in any letter case.
TEST_F(ListBoundTest, ARenamedVipTakesItsOldNameAlong) {
  SetConnectionState(GAME_RUNNING);
  EXPECT_NO_THROW(Arrive({game::BuddyData({1, "Ann", "", 0, 0, 0}), game::BuddyData({2, "ann", "", 0, 0, 0}),
                          game::BuddyData({1, "Bob", "", 0, 0, 0}), game::BuddyData({2, "Cid", "", 0, 0, 0}),
                          game::BuddyData({2, "CID", "", 0, 0, 0})}));
  std::vector<std::pair<int, std::string>> Queued;
  while (!GUIMessageQueue.IsEmpty()) {
    std::unique_ptr<CMessageQueue::TMessageData> M(GUIMessageQueue.PopMessage());
    Queued.emplace_back(M->Type, MessagePointer<char>(M->Data1));
    M->FreeMessageData();
  }
  const std::vector<std::pair<int, std::string>> Expected = {{MSG_ADD_VIP_NAME, "Ann"}, {MSG_ADD_VIP_NAME, "ann"},
                                                             {MSG_ADD_VIP_NAME, "Bob"}, {MSG_REMOVE_VIP_NAME, "ann"},
                                                             {MSG_ADD_VIP_NAME, "Cid"}, {MSG_ADD_VIP_NAME, "CID"}};
  EXPECT_EQ(Queued, Expected);
}

// ---------------------------------------------------------------------------
// Packets that reach the main window through the game phase's steps and
// hooks: the side column's container and trade windows, the frame's title,
// the console's quiet time after entering the world, and the store button.

class ContainerPacketsTest : public TGameScreenTest {};

TEST_F(ContainerPacketsTest, AContainerOpensItsPageAndItsWindow) {
  ShowGameScreen();
  Receive(game::Container(Backpack(3, 20, 25, 20, 5), Types));
  TContainerView* V = ContainerView(3);
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(V->getName(), "Brown Backpack");
  EXPECT_EQ(V->getNumberOfTotalObjects(), 25);
  EXPECT_EQ(V->getIndexOfFirstObject(), 20);
  EXPECT_EQ(ContainerPage(3), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(V->isPaginationEnabled());
  EXPECT_EQ(V->getIcon().Type, w::Backpack);
  ASSERT_NE(SideBody<TContainerWindow>(CONTAINER_WINDOW + 3), nullptr);
  const auto PageText = [] {
    return SideBody<TContainerWindow>(CONTAINER_WINDOW + 3)->Footer->PageText->getFullText();
  };
  EXPECT_EQ(PageText(), "Page 2 of 2");
  Receive(game::Container(Backpack(3, 20, 2, 0, 2), Types));  // the same id again: replaced, refreshed
  EXPECT_EQ(ContainerView(3)->getNumberOfTotalObjects(), 2);
  EXPECT_EQ(PageText(), "Page 1 of 1");
  Receive(game::CloseContainer(3));
  EXPECT_EQ(ContainerView(3), nullptr);
  EXPECT_FALSE(MainWindow->DialogWindow->hasContentWindow(CONTAINER_WINDOW + 3));
  Receive(game::CloseContainer(4));  // not open: nothing
}

// Before the game screen exists the packets fill the stores, and no window
// is asked for.
TEST_F(ContainerPacketsTest, ContainerAndTradePacketsOnTheTitleScreenOpenNoWindow) {
  for (bool Window : {false, true}) {
    if (Window) ShowTitleScreen();
    Receive(game::Container(Backpack(3, 20, 5, 0, 5), Types));
    EXPECT_NE(ContainerView(3), nullptr);
    Receive(game::CloseContainer(3));
    Receive(game::OwnOffer("Cid", {game::Object(w::Rope)}, Types));
    Receive(game::CounterOffer("Cid", {game::Object(w::Vial, 2)}, Types));
    EXPECT_EQ(GetCounterOffer().Count, 1);
    Receive(game::CloseTrade());
  }
  EXPECT_EQ(MainWindow->DialogWindow, nullptr);
}

TEST_F(ContainerPacketsTest, PlayerTradeOffersAndTheirWindow) {
  ShowGameScreen();
  Receive(game::OwnOffer("Cid", {game::Object(w::GoldCoin, 10), game::Object(w::Rope)}, Types));
  EXPECT_EQ(GetOwnOffer().Count, 2);
  EXPECT_STREQ(GetOwnOfferName(), "Cid");
  ASSERT_NE(SideBody<CTradeWindow>(TRADE_WINDOW), nullptr);
  EXPECT_EQ(SideBody<CTradeWindow>(TRADE_WINDOW)->AcceptPane->AcceptButton, nullptr);
  Receive(game::CounterOffer("Cid", {game::Object(w::Vial, 2)}, Types));
  EXPECT_EQ(GetCounterOffer().Count, 1);
  EXPECT_NE(SideBody<CTradeWindow>(TRADE_WINDOW)->AcceptPane->AcceptButton, nullptr);
  // A second counter offer while one is shown replaces it.
  Receive({game::CounterOffer("Dan", {game::Object(w::Rope), game::Object(w::Rope)}, Types),
           game::CreatureHealth(PLAYER_ID, 50)});
  EXPECT_EQ(GetCounterOffer().Count, 2);
  EXPECT_STREQ(GetCounterOfferName(), "Dan");
  EXPECT_EQ(GetCounterOfferObject(1).Type, w::Rope);
  // A second own offer while one is open is refused.
  EXPECT_THAT(ReceiveMessage(game::OwnOffer("Cid", {}, Types)), HasSubstr("OwnOffer.Count==0"));
  Receive(game::CloseTrade());
  EXPECT_EQ(GetOwnOffer().Count, 0);
  EXPECT_EQ(GetCounterOffer().Count, 0);
  EXPECT_FALSE(MainWindow->DialogWindow->hasContentWindow(TRADE_WINDOW));
  // A counter offer refreshes only an open trade window.
  Receive(game::CounterOffer("Eve", {}, Types));
  EXPECT_FALSE(MainWindow->DialogWindow->hasContentWindow(TRADE_WINDOW));
  // An own offer of nothing opens the window too; a second own offer is
  // refused by the open window, with no "Accept" for it.
  Receive(game::OwnOffer("Eve", {}, Types));
  ASSERT_NE(SideBody<CTradeWindow>(TRADE_WINDOW), nullptr);
  EXPECT_THAT(ReceiveMessage(game::OwnOffer("Eve", {game::Object(w::Rope)}, Types)),
              HasSubstr("!DialogWindow->hasContentWindow(TRADE_WINDOW)"));
  ASSERT_NE(SideBody<CTradeWindow>(TRADE_WINDOW), nullptr);
  EXPECT_EQ(SideBody<CTradeWindow>(TRADE_WINDOW)->AcceptPane->AcceptButton, nullptr);
}

class GameLoginPacketsTest : public TGameScreenTest {};

TEST_F(GameLoginPacketsTest, LoginSuccessStoresTheConnectionsValues) {
  game::TLoginSuccess Values;
  Values.PlayerId = 0x10000077;
  Values.Beat = 40;
  Values.Places = 2;
  Values.M = 1234;
  Values.BugReports = 1;
  Values.PvpFrames = 0;
  Values.ExpertPvp = 1;
  Values.StoreImageBase = "https://store.example/images/";
  Values.CoinStep = 25;
  TAccountManager::getInstance().addCharacter("Ann", "Testworld", 0, THostData());
  TAccountManager::getInstance().setActiveCharacter(0);
  Receive(game::LoginSuccess(Values));
  EXPECT_EQ(GetPlayerID(), 0x10000077u);
  EXPECT_EQ(GetWalkBeat(), 40);
  EXPECT_TRUE(GameLoginValues.BugReportsAllowed);
  EXPECT_FALSE(GameLoginValues.PvpFramesAllowed);
  EXPECT_TRUE(GameLoginValues.ExpertPvpAllowed);
  EXPECT_EQ(StoreImageBase, "https://store.example/images/");
  EXPECT_EQ(TIngameShopManager::getInstance()->m_CoinStep, 25);
  EXPECT_EQ(GetWindowTitle(), "Orvek - Ann");
  EXPECT_EQ(Unread(), 0);
  TAccountManager::getInstance().clearCharacters();
  TAccountManager::getInstance().setActiveCharacter(-1);
  UpdateWindowTitle("");
}

TEST_F(GameLoginPacketsTest, WorldEnteredEndsTheWaitBox) {
  ShowGameScreen();
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  TimerTicks = 400;
  ReceiveWorldEntered();
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(MainWindow->ConsoleWindow->QuietUntilTick, 450);
}

class OwnCharacterPacketsTest : public TGameScreenTest {
 protected:
  // The delays start cooldowns at the elapsed time, which a cooldown needs
  // past the program's start.
  void SetUp() override {
    TGameScreenTest::SetUp();
    Clock.advanceMilliseconds(1000);
  }
  platform::sys::FakeClock Clock;
};

TEST_F(OwnCharacterPacketsTest, PremiumTriggersAndTheDeepLinkReachTheManager) {
  Receive(game::PremiumTrigger({2, 1}));
  ASSERT_EQ(TPremiumManager::getInstance()->getTriggers().size(), 2u);
  EXPECT_EQ(TPremiumManager::getInstance()->getTriggers()[0], &GetPremiumTrigger(2));
  ShowGameScreen();
  // A dialog is open, so the pump takes no message; the link still
  // highlights the store button at once, and a clear of the queue (as
  // leaving or entering the game does) cannot take the highlight away.
  GUIMessageQueue.PushMessage(MessageBoxMessage("Note", "Hi."));
  ProcessGUIMessage();
  ASSERT_NE(ModalWindow, nullptr);
  Receive(game::SetStoreDeepLink(4));
  EXPECT_EQ(TPremiumManager::getInstance()->getStoreLink(), 4);
  EXPECT_TRUE(MainWindow->getStoreButtonWindow()->Highlighted);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  GUIMessageQueue.ClearMessages();
  EXPECT_TRUE(MainWindow->getStoreButtonWindow()->Highlighted);
  SetActionState(ACTIONSTATE_NONE);
  ProcessGUIMessage();
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_TRUE(MainWindow->getStoreButtonWindow()->Highlighted);
}

}  // namespace
