// The loopback game server against a hand-made client built from the test
// codec: the challenge, the checks of the game login, steps with expected
// commands and syncs, and the answers to client pings.
#include "tools/game/GameServer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/net/StreamSocket.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/DemoWorld.h"

namespace {

using namespace tools::game;
namespace codec = tools::codec;

const tools::keys::TKeyPair& TestKey() {
  static const tools::keys::TKeyPair Key = tools::keys::GenerateKeyPair(7);
  return Key;
}

class TRawClient {
 public:
  explicit TRawClient(uint16_t Port) { Connected = Socket.Connect("127.0.0.1", Port, 5000) == 0; }

  std::optional<TBytes> ReadFrame() {
    uint8_t Head[2];
    if (!Socket.ReceiveExactly(Head, 2, 5000)) return std::nullopt;
    TBytes Frame = {Head[0], Head[1]};
    Frame.resize(2 + (Head[0] | (Head[1] << 8)));
    if (!Socket.ReceiveExactly(Frame.data() + 2, Frame.size() - 2, 5000)) return std::nullopt;
    return Frame;
  }
  std::optional<TBytes> ReadPayload(bool Encrypted) {
    auto Frame = ReadFrame();
    if (!Frame) return std::nullopt;
    auto Decoded = Encrypted ? codec::DecodeFrame(Key, *Frame) : codec::DecodeUnencryptedFrame(*Frame);
    if (!Decoded.Frame) return std::nullopt;
    return Decoded.Frame->Payload;
  }
  void SendLogin(const std::string& Session, const std::string& Character, uint8_t Gamemaster, uint32_t Value,
                 uint8_t Byte) {
    TBytes Plain = {0};
    for (uint8_t I = 0; I < 16; ++I) Plain.push_back(static_cast<uint8_t>(0x30 + I));
    Plain.push_back(Gamemaster);
    codec::PutString(Plain, Session);
    codec::PutString(Plain, Character);
    codec::PutU32(Plain, Value);
    codec::PutU8(Plain, Byte);
    Plain.resize(128, 0xEE);
    tools::keys::TBlock Block{};
    std::copy(Plain.begin(), Plain.end(), Block.begin());
    const tools::keys::TBlock Encrypted = tools::keys::EncryptBlock(TestKey(), Block);
    TBytes Payload = {0x0A};
    codec::PutU16(Payload, 2);
    codec::PutU16(Payload, 1100);
    codec::PutU32(Payload, 1100);
    codec::PutU16(Payload, 0x535A);
    codec::PutU8(Payload, 0);
    Payload.insert(Payload.end(), Encrypted.begin(), Encrypted.end());
    Send(codec::EncodePlainFrame(Payload));
    Key = codec::KeyFromBytes(Plain.data() + 1);
  }
  void SendCommand(const TBytes& Payload) { Send(codec::EncodeFrame(Key, Payload, {9, 9, 9, 9, 9, 9, 9})); }
  void Send(const TBytes& Bytes) { Socket.SendAll(Bytes.data(), Bytes.size(), 5000); }

  platform::StreamSocket Socket;
  bool Connected = false;
  codec::TKey Key{};
};

TGameScript Script() {
  TGameScript S;
  S.ChallengeValue = 0x11223344;
  S.ChallengeByte = 0x55;
  S.Login.SessionKey = "session-1";
  S.Login.Character = "Ann";
  TStep Pending;
  Pending.Name = "pending";
  Pending.Packets = {PendingStateEntered()};
  Pending.Expected = {Command(CMD_ENTER_WORLD), JoinChannel(7)};
  S.Steps.push_back(Pending);
  return S;
}

// Plays the client's side of the login and of the pending step.
void PlayClient(TRawClient& Client, const std::string& Session, uint32_t Echo) {
  auto Challenge = Client.ReadPayload(false);
  ASSERT_TRUE(Challenge);
  ASSERT_EQ(*Challenge, LoginChallenge(0x11223344, 0x55));
  Client.SendLogin(Session, "Ann", 0, Echo, 0x55);
  auto Pending = Client.ReadPayload(true);
  if (!Pending) return;  // the server gave up after a bad login
  EXPECT_EQ(*Pending, PendingStateEntered());
  Client.SendCommand({CMD_PING});  // a ping on the way is answered and skipped
  EXPECT_EQ(Client.ReadPayload(true), PingBack());
  Client.SendCommand({CMD_ENTER_WORLD});
  Client.SendCommand({CMD_JOIN_CHANNEL, 7, 0});
  EXPECT_EQ(Client.ReadPayload(true), Ping());  // the sync
  Client.SendCommand({CMD_PING_BACK});
}

TEST(GameServer, PlaysTheLoginAndTheScript) {
  TLoopbackGameServer Server(TestKey(), Script());
  TRawClient Client(Server.Port());
  ASSERT_TRUE(Client.Connected);
  PlayClient(Client, "session-1", 0x11223344);
  // The server closes once its script is played.
  ASSERT_TRUE(Client.Socket.WaitForClose(5000));
  EXPECT_EQ(Server.Failures(), std::vector<std::string>{});
  EXPECT_EQ(Server.StepsDone(), 1);
  auto Login = Server.LastLogin();
  ASSERT_TRUE(Login);
  EXPECT_EQ(Login->Character, "Ann");
  EXPECT_EQ(Login->Signature, 0x535A);
  EXPECT_EQ(Login->Key[0], 0x30);
}

TEST(GameServer, RecordsAWrongSessionKeyAndChallengeEcho) {
  TLoopbackGameServer Server(TestKey(), Script());
  TRawClient Client(Server.Port());
  ASSERT_TRUE(Client.Connected);
  PlayClient(Client, "session-2", 0x11223345);
  Client.Socket.WaitForClose(5000);
  const auto Failures = Server.Failures();
  auto Has = [&](const std::string& Text) {
    return std::any_of(Failures.begin(), Failures.end(),
                       [&](const std::string& F) { return F.find(Text) != std::string::npos; });
  };
  EXPECT_TRUE(Has("session key"));
  EXPECT_TRUE(Has("challenge value"));
  EXPECT_FALSE(Has("challenge byte"));
}

TEST(GameServer, RecordsAnUnexpectedCommand) {
  TLoopbackGameServer Server(TestKey(), Script());
  TRawClient Client(Server.Port());
  ASSERT_TRUE(Client.Connected);
  ASSERT_TRUE(Client.ReadPayload(false));
  Client.SendLogin("session-1", "Ann", 0, 0x11223344, 0x55);
  ASSERT_TRUE(Client.ReadPayload(true));
  Client.SendCommand({CMD_LOGOUT});
  Client.Socket.WaitForClose(5000);
  const auto Failures = Server.Failures();
  ASSERT_FALSE(Failures.empty());
  EXPECT_NE(Failures[0].find("expected command 15"), std::string::npos) << Failures[0];
}

// The demo world answers a step onto grass with the move and the new row,
// a diagonal step with the move, the row for the old column and the column
// for the new position, and a step onto a creature with a snap back and the
// reason in the status line.
TEST(DemoWorld, StepsAndSnapBacks) {
  TDemoWorld World;
  const TPosition Start = World.Player();
  const TTypeTable Types = TTypeTable::TestWorld();
  std::vector<TBytes> North = World.Step(3);
  ASSERT_EQ(North.size(), 2u);
  EXPECT_EQ(North[0], MoveCreature(Start, 1, {Start.X, uint16_t(Start.Y - 1), 7}));
  EXPECT_EQ(North[1], TopRow(World.Map(), World.Player(), Types));
  // East: the move and the right row, and with this first stepping command
  // the late VIP's login.
  const std::vector<TBytes> East = World.Answer(Command(0x66));
  ASSERT_EQ(East.size(), 3u);
  EXPECT_EQ(East[2], BuddyStatusChange(TDemoWorld::LATE_VIP_ID, 1));
  EXPECT_EQ(World.Answer(Command(0x68)).size(), 2u);  // back west: no second login
  EXPECT_EQ(World.Answer(Command(0x66)).size(), 2u);
  const TPosition From{uint16_t(Start.X + 1), uint16_t(Start.Y - 1), 7};
  EXPECT_EQ(World.Player(), From);
  // North-east, onto the shrine's field: the shrine does not block.
  const std::vector<TBytes> Diagonal = World.Answer(Command(0x6A));
  const TPosition To{uint16_t(From.X + 1), uint16_t(From.Y - 1), 7};
  EXPECT_EQ(World.Player(), To);
  EXPECT_EQ(Diagonal, (std::vector<TBytes>{MoveCreature(From, 1, To), TopRow(World.Map(), {From.X, To.Y, 7}, Types),
                                           RightRow(World.Map(), To, Types)}));
  // East of the shrine stands a rat.
  EXPECT_EQ(World.Step(1), (std::vector<TBytes>{SnapBack(1), StatusLine(TDemoWorld::REFUSED_STEP)}));
  EXPECT_EQ(World.Player(), To);
}

// Objects whose types do not block the walk are walked over (the torch
// south-east of the start, the depot); the water and the market stand
// refuse the step; a path ends at its first refused step.
TEST(DemoWorld, ObjectsThatDoNotBlockAreWalkedOverTheOthersRefuse) {
  TDemoWorld World("Demo Knight", "", 1700000000, true);
  const TPosition Start = World.Player();
  ASSERT_EQ(World.Step(8).size(), 3u);
  const TPosition Torch{uint16_t(Start.X + 1), uint16_t(Start.Y + 1), 7};
  ASSERT_EQ(World.Player(), Torch);
  // The player stands below the torch in the field's stack order.
  const std::vector<TThing>& Things = World.Map().Find(Torch)->Things;
  ASSERT_EQ(Things.size(), 3u);
  EXPECT_EQ(std::get<TCreatureThing>(Things[1]).Id, TDemoWorld::PLAYER_ID);
  EXPECT_EQ(std::get<TObjectThing>(Things[2]).Type, tools::dat::world::Torch);
  // A turn and the next step find the player there.
  EXPECT_EQ(World.Turn(0), std::vector<TBytes>{ChangeOnMap(Torch, 1, KnownCreature(TDemoWorld::PLAYER_ID, 0),
                                                           TTypeTable::TestWorld())});
  // East onto the market stand (two east of the start): refused.
  World.Step(3);
  EXPECT_EQ(World.Step(1), (std::vector<TBytes>{SnapBack(1), StatusLine(TDemoWorld::REFUSED_STEP)}));
  // A path east, over the depot: its steps up to the pond's edge, then the
  // refused one.
  World.Step(3);
  const std::vector<TBytes> Path = World.Path(Command(0x64, {10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  ASSERT_GE(Path.size(), 2u);
  EXPECT_EQ(Path[Path.size() - 2], SnapBack(1));
  EXPECT_EQ(Path.back(), StatusLine(TDemoWorld::REFUSED_STEP));
  const TPosition Edge = World.Player();
  EXPECT_GT(Edge.X, Start.X + 1);
  EXPECT_EQ(World.Step(1), (std::vector<TBytes>{SnapBack(1), StatusLine(TDemoWorld::REFUSED_STEP)}));
  EXPECT_EQ(World.Player(), Edge);
}

// The demo world's backpack opens in the window the client names, and whole
// objects move between the map, the backpack and the equipment.
TEST(DemoWorld, TheBackpackOpensAndObjectsMove) {
  TDemoWorld World;
  const TPosition P = World.Player();
  const TTypeTable Types = TTypeTable::TestWorld();
  const auto U16 = [](TBytes& Out, int V) {
    Out.push_back(uint8_t(V));
    Out.push_back(uint8_t(V >> 8));
  };
  const auto Place = [&](TBytes& Out, int X, int Y, int Z) {
    U16(Out, X);
    U16(Out, Y);
    Out.push_back(uint8_t(Z));
  };
  // Count 100: the whole of any stack.
  const auto Move = [&](int X, int Y, int Z, int Type, int Stack, int ToX, int ToY, int ToZ, int Count = 100) {
    TBytes F;
    Place(F, X, Y, Z);
    U16(F, Type);
    F.push_back(uint8_t(Stack));
    Place(F, ToX, ToY, ToZ);
    F.push_back(uint8_t(Count));
    return World.Answer(Command(CMD_MOVE_OBJECT, F));
  };
  TBytes Use;
  Place(Use, 0xFFFF, 3, 0);
  U16(Use, tools::dat::world::Backpack);
  Use.push_back(0);
  Use.push_back(2);  // window 2
  const std::vector<TBytes> Opened = World.Answer(Command(CMD_USE_OBJECT, Use));
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0][0], 0x6E);
  EXPECT_EQ(World.BackpackWindow, 2);
  // The coins from the backpack onto the square, and back.
  const int Coin = tools::dat::world::GoldCoin;
  EXPECT_EQ(Move(0xFFFF, 66, 0, Coin, 0, P.X + 1, P.Y, 7),
            (std::vector<TBytes>{ContainerObject(DELETE_IN_CONTAINER, 2, 0, std::nullopt, Types),
                                 CreateOnMap({uint16_t(P.X + 1), P.Y, 7}, 1, Object(Coin, 25), Types)}));
  EXPECT_EQ(World.Backpack.size(), 2u);
  EXPECT_EQ(Move(P.X + 1, P.Y, 7, Coin, 1, 0xFFFF, 66, 255),
            (std::vector<TBytes>{DeleteOnMap({uint16_t(P.X + 1), P.Y, 7}, 1),
                                 ContainerObject(CREATE_IN_CONTAINER, 2, 0, Object(Coin, 25), Types)}));
  // Part of the stack: the rest stays in the backpack.
  EXPECT_EQ(Move(0xFFFF, 66, 0, Coin, 0, P.X + 1, P.Y, 7, 5),
            (std::vector<TBytes>{ContainerObject(CHANGE_IN_CONTAINER, 2, 0, Object(Coin, 20), Types),
                                 CreateOnMap({uint16_t(P.X + 1), P.Y, 7}, 1, Object(Coin, 5), Types)}));
  EXPECT_EQ(World.Backpack.size(), 3u);
  EXPECT_EQ(Move(P.X + 1, P.Y, 7, Coin, 1, 0xFFFF, 66, 255).size(), 2u);
  // The rope from the hand to the head, then into the inventory as a whole.
  EXPECT_EQ(Move(0xFFFF, 6, 0, tools::dat::world::Rope, 0, 0xFFFF, 1, 0).size(), 2u);
  EXPECT_TRUE(World.Equipment[1].has_value());
  EXPECT_EQ(Move(0xFFFF, 1, 0, tools::dat::world::Rope, 0, 0xFFFF, 0, 0).size(), 2u);
  EXPECT_EQ(World.Backpack.size(), 5u);
  // Onto the worn backpack: into it.
  EXPECT_EQ(Move(0xFFFF, 10, 0, tools::dat::world::Arrow, 0, 0xFFFF, 3, 0).size(), 2u);
  // From an empty slot, or within the backpack: nothing.
  EXPECT_TRUE(Move(0xFFFF, 9, 0, Coin, 0, 0xFFFF, 66, 0).empty());
  EXPECT_TRUE(Move(0xFFFF, 66, 0, Coin, 0, 0xFFFF, 3, 0).empty());
  TBytes Close = {2};
  EXPECT_EQ(World.Answer(Command(CMD_CLOSE_CONTAINER, Close)), std::vector<TBytes>{CloseContainer(2)});
}

// Entering greets the player with an event notice and the NPC beside the
// player, whose field the player cannot enter, says its line.
TEST(DemoWorld, TheGreetingAndTheNPCsLine) {
  TDemoWorld World;
  const std::vector<TBytes> Enter = World.Enter();
  // The world, the map and the character's data come first, the greeting
  // and the NPC's line last.
  ASSERT_GE(Enter.size(), 4u);
  const size_t Last = Enter.size() - 1;
  TMessage Greeting;
  Greeting.Code = 17;
  Greeting.Text = TDemoWorld::GREETING;
  EXPECT_EQ(Enter[Last - 1], Message(Greeting));
  TTalk Line;
  Line.Speaker = TDemoWorld::NPC_NAME;
  Line.Code = 1;
  Line.Position = World.Npc();
  Line.Text = TDemoWorld::NPC_LINE;
  EXPECT_EQ(Enter[Last], Talk(Line));
  // Two fields west and three north of the player; a step onto her field
  // snaps back.
  EXPECT_EQ(World.Npc().X + 2, World.Player().X);
  EXPECT_EQ(World.Npc().Y + 3, World.Player().Y);
  for (int North = 0; North < 3; ++North) World.Step(3);
  EXPECT_EQ(World.Step(5).size(), 2u);  // west, next to the NPC
  EXPECT_EQ(World.Step(5), (std::vector<TBytes>{SnapBack(3), StatusLine(TDemoWorld::REFUSED_STEP)}));
}

// A say comes back as the player's say, with the level of the character's
// sheet.
TEST(DemoWorld, ASayComesBackAsThePlayersSay) {
  TDemoWorld World("Demo Druid");
  TBytes Say = {CMD_TALK, WIRE_TALK_SAY, 2, 0, 'h', 'i'};
  TTalk Echo;
  Echo.Statement = 1;
  Echo.Speaker = "Demo Druid";
  Echo.Level = 12;
  Echo.Code = WIRE_TALK_SAY;
  Echo.Position = World.Player();
  Echo.Text = "hi";
  EXPECT_EQ(World.Answer({CMD_TALK, Say}), std::vector<TBytes>{Talk(Echo)});
  // Other talk is not answered.
  EXPECT_TRUE(World.Answer({CMD_TALK, {CMD_TALK, WIRE_TALK_YELL, 2, 0, 'h', 'i'}}).empty());
}

// The channels are numbered as the client's keys expect ("Help" is the help
// channel 7); talk in a joined channel comes back to its members, the
// speaker among them, until the channel is left; talk in a channel not
// joined does not.
TEST(DemoWorld, ChannelTalkComesBackToTheChannelsMembers) {
  TDemoWorld World("Demo Knight");
  const auto TalkIn = [&](uint8_t Channel) {
    return World.Answer({CMD_TALK, {CMD_TALK, WIRE_TALK_CHANNEL_CALL, Channel, 0, 2, 0, 'h', 'i'}});
  };
  EXPECT_TRUE(TalkIn(7).empty());
  EXPECT_EQ(World.Answer(JoinChannel(7)),
            std::vector<TBytes>{OpenChannel(OPEN_CHANNEL, 7, "Help", {"Demo Knight"}, {})});
  TTalk Echo;
  Echo.Statement = 1;
  Echo.Speaker = "Demo Knight";
  Echo.Level = 8;
  Echo.Code = WIRE_TALK_CHANNEL_CALL;
  Echo.Channel = 7;
  Echo.Text = "hi";
  EXPECT_EQ(TalkIn(7), std::vector<TBytes>{Talk(Echo)});
  EXPECT_TRUE(TalkIn(5).empty());
  EXPECT_EQ(World.Answer(JoinChannel(5)),
            std::vector<TBytes>{OpenChannel(OPEN_CHANNEL, 5, "Trade", {"Demo Knight"}, {})});
  EXPECT_EQ(TalkIn(5).size(), 1u);
  EXPECT_TRUE(World.Answer(Command(CMD_LEAVE_CHANNEL, {7, 0})).empty());
  EXPECT_TRUE(TalkIn(7).empty());
  // The own channel, opened from the channel list.
  World.Answer(Command(CMD_OPEN_OWN_CHANNEL));
  Echo.Statement = 3;
  Echo.Channel = TDemoSocial::OWN_CHANNEL_ID;
  EXPECT_EQ(World.Answer({CMD_TALK, {CMD_TALK, WIRE_TALK_CHANNEL_CALL, 0x00, 0x02, 2, 0, 'h', 'i'}}),
            std::vector<TBytes>{Talk(Echo)});
  // No channel 1 or 2 any more.
  EXPECT_TRUE(World.Answer(JoinChannel(2)).empty());
}

// Entering the world: the daylight after the map, the character's data and
// the look of its sheet, and people told apart by their outfits.
TEST(DemoWorld, EnteringSendsTheDaylightAndTheCharactersSheet) {
  for (const char* Name : {"Demo Knight", "Demo Druid"}) {
    TDemoWorld World(Name);
    const TDemoCharacter Sheet = DemoCharacter(Name);
    const std::vector<TBytes> Enter = World.Enter();
    ASSERT_GE(Enter.size(), 6u);
    EXPECT_EQ(Enter[2], Ambiente(TDemoWorld::DAYLIGHT, TDemoWorld::DAYLIGHT_COLOR));
    EXPECT_EQ(Enter[4], Sheet.CurrentData());
    EXPECT_EQ(Enter[5], PlayerSkills(Sheet.Skills));
    const auto& Own = std::get<TCreatureThing>(World.Map().Find(World.Player())->Things.back());
    EXPECT_EQ(Own.Name, Name);
    EXPECT_EQ(Own.Outfit.Body, Sheet.Outfit.Body);
  }
  const TDemoCharacter Knight = DemoCharacter("Demo Knight"), Druid = DemoCharacter("Demo Druid");
  EXPECT_NE(Knight.Vocation, Druid.Vocation);
  EXPECT_NE(Knight.Level, Druid.Level);
  EXPECT_NE(Knight.Money(), Druid.Money());
  // Any other name plays the knight's sheet under that name.
  EXPECT_EQ(DemoCharacter("Ann").Level, Knight.Level);
  EXPECT_EQ(DemoCharacter("Ann").Name, "Ann");
  // The player, Mira and the reported player wear outfits of their own.
  TDemoWorld World;
  std::vector<std::array<int, 5>> Looks;
  for (TPosition At : {World.Player(), World.Npc(),
                       TPosition{uint16_t(World.Player().X + TDemoWorld::REPORTED_DX),
                                 uint16_t(World.Player().Y + TDemoWorld::REPORTED_DY), 7}}) {
    const TOutfit& O = std::get<TCreatureThing>(World.Map().Find(At)->Things.back()).Outfit;
    Looks.push_back({O.Head, O.Body, O.Legs, O.Feet, O.Addons});
  }
  EXPECT_NE(Looks[0], Looks[1]);
  EXPECT_NE(Looks[0], Looks[2]);
  EXPECT_NE(Looks[1], Looks[2]);
}

// The market and prey pay from the one purse of the sheet: the market's
// balance is the character's money, and what it costs there comes back as
// the character's balances.
TEST(DemoWorld, TheMarketAndPreyShareTheCharactersMoney) {
  namespace m = demo_market;
  TDemoWorld World("Demo Knight", "", 1700000000, true);
  const uint64_t Money = World.Sheet.Money();
  const int X = World.Player().X + 2, Y = World.Player().Y;
  const TBytes Use = {
      uint8_t(X), uint8_t(X >> 8), uint8_t(Y), uint8_t(Y >> 8), 7, uint8_t(m::Stand), uint8_t(m::Stand >> 8), 1, 0};
  const std::vector<TBytes> Entered = World.Answer(Command(CMD_USE_OBJECT, Use));
  ASSERT_EQ(Entered.size(), 1u);
  EXPECT_EQ(
      Entered[0],
      MarketEnter(Money, 0, {{uint16_t(tools::dat::world::Rope), 3}, {m::Sword, 2}, {m::Helmet, 1}, {m::Potion, 150}}));
  // A buy offer of one helmet at 1,000 gold (fee 20).
  const std::vector<TBytes> Created = World.Answer(
      Command(CMD_CREATE_MARKET_OFFER, {0, uint8_t(m::Helmet), uint8_t(m::Helmet >> 8), 1, 0, 0xE8, 3, 0, 0, 0}));
  EXPECT_EQ(World.Sheet.Money(), Money - 1020);
  ASSERT_EQ(Created.size(), 4u);
  EXPECT_EQ(Created[1], ResourceBalance(0, World.Sheet.Bank));
  EXPECT_EQ(Created[2], ResourceBalance(1, World.Sheet.Gold));
}

// The demo world over a connection: the login, the world entered with its
// map, a ping and a step.
TEST(DemoWorld, ServesALoginAndAStep) {
  tools::net::LoopbackServer Server(
      [&](tools::net::TConnection& Connection, int) { ServeDemoWorld(Connection, Server, TestKey()); });
  TRawClient Client(Server.Port());
  ASSERT_TRUE(Client.Connected);
  auto Challenge = Client.ReadPayload(false);
  ASSERT_TRUE(Challenge);
  EXPECT_EQ(*Challenge, LoginChallenge(0x5EED0001, 0x42));
  Client.SendLogin("demo-session", "Demo Knight", 0, 0x5EED0001, 0x42);
  TDemoWorld World;
  auto Joined = [](const std::vector<TBytes>& Packets) {
    TBytes All;
    for (const TBytes& P : Packets) All.insert(All.end(), P.begin(), P.end());
    return All;
  };
  EXPECT_EQ(Client.ReadPayload(true), Joined(World.Login()));
  Client.SendCommand({CMD_ENTER_WORLD});
  EXPECT_EQ(Client.ReadPayload(true), Joined(World.Enter()));
  Client.SendCommand({CMD_PING});
  EXPECT_EQ(Client.ReadPayload(true), PingBack());
  Client.SendCommand({0x65});
  std::vector<TBytes> North = World.Step(3);
  North.push_back(BuddyStatusChange(TDemoWorld::LATE_VIP_ID, 1));
  EXPECT_EQ(Client.ReadPayload(true), Joined(North));
  Client.Socket.Close();
}

}  // namespace
