/*
 * Runs a small game world for one player: it builds the map, sends the entry packets and turns
 * each client command into a change of the world and the packets that show it. The map, the
 * player's position, the equipment and the backpack are kept here, while market, prey, social and
 * store commands go to their own classes. TDemoWorld::Answer tries the handlers in a fixed order,
 * and some rely on an earlier one having passed the command on. ServeDemoWorld wraps this in a
 * connection: challenge, login, then one command at a time until a logout or a failed read or
 * send.
 */
#include "tools/game/DemoWorld.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "platform/Compiler.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/DemoHotkeys.h"
#include "tools/game/OwnCharacter.h"
#include "tools/game/ReportCommands.h"

namespace tools::game {

namespace w = tools::dat::world;

namespace {

// The offsets of the step codes 1 to 8 and the direction the player faces
// after them (0 north, 1 east, 2 south, 3 west).
struct TStepOffset {
  int DX, DY;
  uint8_t Facing;
};
// Entry 0 is a filler, so that a step code is its own index. The codes run counter-clockwise from
// east: 1 is east, 3 north, 5 west, 7 south. The even codes are the diagonals, after which the
// player faces east or west.
constexpr TStepOffset Steps[9] = {{0, 0, 2},  {1, 0, 1},  {1, -1, 1}, {0, -1, 0}, {-1, -1, 3},
                                  {-1, 0, 3}, {-1, 1, 3}, {0, 1, 2},  {1, 1, 1}};

// The single-step commands by step code.
constexpr uint8_t STEP_COMMANDS[9] = {0, 0x66, 0x6A, 0x65, 0x6D, 0x68, 0x6C, 0x67, 0x6B};
constexpr uint8_t CMD_WALK_PATH = 0x64;
constexpr uint8_t CMD_STOP_WALK = 0x69;
// Turn north, east, south, west.
constexpr uint8_t CMD_TURN_NORTH = 0x6F;
// The four turn commands are one unbroken range, and the facing is the distance from its start:
// 0x71 - 0x6F = 2, south.
constexpr uint8_t CMD_TURN_WEST = 0x72;

// The demo's object types: the test world's with the market's.
const TTypeTable& DemoTypes() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for every world that uses it.
  static const TTypeTable Types(DemoWorldTypes());
  return Types;
}

// The people on the map, told apart by their outfits (colours of the
// outfit palette, add-ons).
TCreatureThing Person(uint32_t Id, const std::string& Name, uint8_t Head, uint8_t Body, uint8_t Legs, uint8_t Feet,
                      uint8_t Addons) {
  TCreatureThing Creature = NewCreature(Id, Name, w::Human);
  Creature.Outfit.Head = Head;
  Creature.Outfit.Body = Body;
  Creature.Outfit.Legs = Legs;
  Creature.Outfit.Feet = Feet;
  Creature.Outfit.Addons = Addons;
  return Creature;
}

}  // namespace

// Prey keeps a reference to Sheet, and Market is handed it too, so Sheet must be constructed
// before them; the order of declaration in the class decides that, not this list. The start
// position is written twice, once in the shrine's place for Prey and once in Position. The chest
// below is placed from Position, so the two must agree, or a use of the chest would not count as a
// use of the shrine.
TDemoWorld::TDemoWorld(const std::string& _Character, std::string _ImageBase, uint32_t Now, bool WithMarket)
    : Sheet(DemoCharacter(_Character)),
      ImageBase(std::move(_ImageBase)),
      Store(Now),
      Social(_Character, Now),
      Prey({32100 + SHRINE_DX, 32200 + SHRINE_DY, 7}, PLAYER_ID, Sheet),
      Market(Now, Sheet),
      Types(DemoTypes()),
      Position{32100, 32200, 7},
      NpcPosition{32098, 32197, 7} {
  for (int DX = -30; DX <= 30; ++DX) {
    for (int DY = -25; DY <= 25; ++DY) {
      const TPosition Field{uint16_t(Position.X + DX), uint16_t(Position.Y + DY), 7};
      TField& Ground = World.At(Field);
      const bool Square = std::abs(DX) <= 2 && std::abs(DY) <= 2;
      // The pond's centre is 6 east and 3 north of the start, and a field belongs to it up to a
      // squared distance of 6: (8, -2) has 4 + 1 = 5 and is water, (8, -1) has 4 + 4 = 8 and is
      // not.
      const bool Pond = (DX - 6) * (DX - 6) + (DY + 3) * (DY + 3) <= 6;
      Ground.Things = {Object(Pond ? w::Water : Square ? w::StoneFloor : w::Grass)};
      // The two remainders scatter the trees in a fixed pattern, the same on every run. The field
      // 4 east and 8 south gets one: 28 + 104 = 132 is a multiple of 11, and 4 + 8 = 12 a multiple
      // of 3.
      if (!Square && !Pond && (DX * 7 + DY * 13) % 11 == 0 && (DX + DY) % 3 == 0)
        Ground.Things.push_back(Object(w::Tree));
    }
  }
  World.At({uint16_t(Position.X + 1), uint16_t(Position.Y + 1), 7}).Things.push_back(Object(w::Torch));
  TCreatureThing Own = NewCreature(PLAYER_ID, Sheet.Name, w::Human);
  Own.Outfit = Sheet.Outfit;
  // The player's creature lives in the map itself, and Own() finds it there by its id. Its field
  // must hold the ground first, because thing 0 is taken for the ground everywhere else.
  World.At(Position).Things.push_back(Own);
  // Mira in a red dress, fair-haired; the reported player all in black with
  // a hat.
  World.At(NpcPosition).Things.push_back(Person(NPC_ID, NPC_NAME, 79, 112, 112, 116, 0));
  World.At({uint16_t(Position.X + REPORTED_DX), uint16_t(Position.Y + REPORTED_DY), 7})
      .Things.push_back(Person(REPORTED_PLAYER_ID, REPORTED_PLAYER_NAME, 114, 132, 114, 114, 1));
  // The rats, each turned towards the square (1 east, 3 west).
  const int Rats[3][3] = {{3, -2, 3}, {-4, 3, 1}, {4, 3, 3}};
  for (uint32_t i = 0; i < 3; ++i) {
    const TPosition Field{uint16_t(Position.X + Rats[i][0]), uint16_t(Position.Y + Rats[i][1]), 7};
    TCreatureThing Rat = NewCreature(RAT_ID + i, "Rat", w::Rat);
    Rat.Direction = uint8_t(Rats[i][2]);
    // The field's things are replaced, not added to, so the rat stands on plain grass whatever the
    // loop above put there.
    World.At(Field).Things = {Object(w::Grass), Rat};
  }
  World.At({uint16_t(Position.X - 2), uint16_t(Position.Y - 2), 7}).Things.push_back(Object(w::Vial, 2));
  World.At({uint16_t(Position.X + BOOK_DX), uint16_t(Position.Y + BOOK_DY), 7}).Things.push_back(Object(w::Book));
  World.At({uint16_t(Position.X + GUEST_LIST_DX), uint16_t(Position.Y + GUEST_LIST_DY), 7})
      .Things.push_back(Object(w::GuestList));
  // The shrine has the chest's look: the test world's object list stays as
  // the tests know it.
  World.At({uint16_t(Position.X + SHRINE_DX), uint16_t(Position.Y + SHRINE_DY), 7}).Things.push_back(Object(w::Chest));
  Equipment[BACKPACK_POSITION] = Object(w::Backpack);
  Equipment[6] = Object(w::Rope);
  Equipment[10] = Object(w::Arrow, 30);
  // The contents are kept apart from the backpack object in Equipment; slot numbers in commands
  // and packets are indices into this list.
  Backpack = {Object(w::GoldCoin, 25), Object(w::Candle), Object(w::Parcel)};
  if (WithMarket) Market.Furnish(World, Position);
}

std::vector<TBytes> TDemoWorld::Login() const {
  TLoginSuccess Success;
  Success.PlayerId = PLAYER_ID;
  // Without an image base the field keeps its default.
  if (!ImageBase.empty()) Success.StoreImageBase = ImageBase;
  Success.CoinStep = 25;
  return {LoginSuccess(Success), PendingStateEntered()};
}

namespace {

// A premium account (granted, without an end) of the sheet's vocation.
TPlayerDataBasic DemoBasicData(const TDemoCharacter& Sheet) {
  TPlayerDataBasic Basic;
  Basic.Vocation = Sheet.Vocation;
  Basic.Premium = 1;
  Basic.PreyAllowed = 1;
  return Basic;
}

}  // namespace

// Builds the entry sequence from the present state and changes nothing. The full map comes before
// the talk and map mark packets that refer to places on it.
std::vector<TBytes> TDemoWorld::Enter() const {
  std::vector<TBytes> Packets = {WorldEntered(),
                                 FullMap(World, Position, Types),
                                 Ambiente(DAYLIGHT, DAYLIGHT_COLOR),
                                 PlayerDataBasic(DemoBasicData(Sheet)),
                                 Sheet.CurrentData(),
                                 PlayerSkills(Sheet.Skills),
                                 PlayerState(0),
                                 Blessings(1),
                                 SetTacticsPacket(2, 0, 1, 0),
                                 UnjustifiedPoints({}),
                                 PvpSituations(0),
                                 PremiumTrigger({1, 2})};
  // Body positions count from 1. Position 0 is no place on the body: as the target of a move it
  // means the whole inventory.
  for (uint8_t Body = 1; Body <= 10; ++Body)
    if (Equipment[Body]) Packets.push_back(SetInventory(Body, *Equipment[Body], Types));
  TMessage Greeting;
  Greeting.Code = 17;  // an event notice: the status line and the server log
  Greeting.Text = GREETING;
  TTalk Npc;
  Npc.Speaker = NPC_NAME;
  Npc.Code = 1;  // a say: the talk box over the NPC and "Local Chat"
  Npc.Position = NpcPosition;
  Npc.Text = NPC_LINE;
  const TBuddy Friend{0x10000011, "Ilse", "from the guild", 1, 1, 1};
  const TBuddy Trader{0x10000012, "Bram", "sells vials", 4, 0, 1};
  // This VIP's last field is 0, unlike the other two; the first step command sends the status
  // change to 1.
  const TBuddy Late{LATE_VIP_ID, LATE_VIP_NAME, "", 2, 1, 0};
  const TPosition Mark{uint16_t(Position.X + MARK_DX), uint16_t(Position.Y + MARK_DY), Position.Z};
  for (const TBuddy* Buddy : {&Friend, &Trader, &Late}) Packets.push_back(BuddyData(*Buddy));
  Packets.push_back(AutomapFlag(Mark, 4, MARK_TEXT));
  // The player on the square says a line that the console can report.
  TTalk Reported;
  Reported.Statement = 0x5EED;
  Reported.Speaker = REPORTED_PLAYER_NAME;
  Reported.Level = 8;
  Reported.Code = 1;
  Reported.Position = {uint16_t(Position.X + REPORTED_DX), uint16_t(Position.Y + REPORTED_DY), Position.Z};
  Reported.Text = "Give me your gold!";
  Packets.push_back(Talk(Reported));
  for (TBytes& Packet : Prey.Enter()) Packets.push_back(std::move(Packet));
  Packets.push_back(Message(Greeting));
  Packets.push_back(Talk(Npc));
  return Packets;
}

// Call this only while BackpackWindow holds a window number, since -1 would be cast to 255. It
// sends the whole contents, so changes made while the window was closed show up here.
TBytes TDemoWorld::BackpackContainer() const {
  TContainerPacket Packet;
  Packet.Id = uint8_t(BackpackWindow);
  Packet.Icon = Object(w::Backpack);
  Packet.Name = "Backpack";
  Packet.SlotsPerPage = 20;
  Packet.Total = uint16_t(Backpack.size());
  Packet.Objects = Backpack;
  return Container(Packet, Types);
}

// An X of 0xFFFF marks a place on the body or in a container, any other X a field of the map. An
// empty result does not end the command: Answer then offers it to the prey class, which is how a
// use of the shrine's chest gets through.
std::vector<TBytes> TDemoWorld::Use(const TCommand& Command) {
  const auto Use = DecodeObjectCommand(Command.Payload);
  if (Use && Use->From.X != 0xFFFF) {
    // The book and the guest list are read where they lie.
    const TField* Field = World.Find(TPosition{Use->From.X, Use->From.Y, Use->From.Z});
    // The stack position comes from the client, so it is checked before it is used as an index.
    if (Field == nullptr || Use->StackPos >= Field->Things.size()) return {};
    const auto* Thing = std::get_if<TObjectThing>(&Field->Things[Use->StackPos]);
    if (Thing != nullptr && Thing->Type == w::Book) return {Social.ReadBook(Types)};
    if (Thing != nullptr && Thing->Type == w::GuestList) return {Social.ReadGuestList()};
    return {};
  }
  if (!Use || Use->From != TWirePlace{0xFFFF, BACKPACK_POSITION, 0} || !Equipment[BACKPACK_POSITION]) return {};
  // For the backpack, Count carries the window number that the client wants. Using the backpack
  // again with another number moves the window there, as just one number is remembered.
  if (Use->Count >= 16) return {};
  BackpackWindow = Use->Count;
  return {BackpackContainer()};
}

// Closing a window other than the backpack's gets no answer and leaves the state alone.
std::vector<TBytes> TDemoWorld::CloseContainerWindow(const TCommand& Command) {
  const auto Close = DecodeObjectCommand(Command.Payload);
  if (!Close || Close->Container != BackpackWindow) return {};
  BackpackWindow = -1;
  return {CloseContainer(Close->Container)};
}

// Works in three stages: find the object and its source, check the target, then change the world
// and collect the packets. Nothing is changed before both ends are accepted, so a refused move
// leaves no trace and gets an empty answer. The removal from the source comes before the insertion
// at the target, in the state as well as in the packets, so the client's indices match at each
// packet.
std::vector<TBytes> TDemoWorld::Move(const TCommand& Command) {
  const auto Move = DecodeObjectCommand(Command.Payload);
  if (!Move) return {};
  const TWirePlace From = Move->From, To = Move->To;
  // Container places are addressed as 64 plus the window number: with window 3 open, a Y of 67
  // means the backpack and Z the slot. With no window open, -1 matches no place.
  const int Window = BackpackWindow >= 0 ? 64 + BackpackWindow : -1;
  // Where the object comes from.
  enum { MAP, BODY, BAG } Source, Target;
  TObjectThing Moved;
  const TPosition FromField{From.X, From.Y, From.Z};
  if (From.X != 0xFFFF) {
    const TField* Field = World.Find(FromField);
    // Thing 0 is the ground, which cannot be picked up. Creatures are turned away below, since
    // they are not objects.
    if (Field == nullptr || Move->StackPos == 0 || Move->StackPos >= Field->Things.size()) return {};
    const auto* Thing = std::get_if<TObjectThing>(&Field->Things[Move->StackPos]);
    if (Thing == nullptr) return {};
    Moved = *Thing;
    Source = MAP;
  } else if (From.Y >= 1 && From.Y <= 10 && Equipment[From.Y]) {
    Moved = *Equipment[From.Y];
    Source = BODY;
  } else if (From.Y == Window && From.Z < Backpack.size()) {
    Moved = Backpack[From.Z];
    Source = BAG;
  } else {
    return {};
  }
  // Where it goes: a free field, an empty body position, or the backpack
  // (its window, the body position that holds it, or the whole inventory).
  const TPosition ToField{To.X, To.Y, To.Z};
  if (To.X != 0xFFFF) {
    // Creatures do not stand in the way of an object, so it may be put on a field where somebody
    // stands.
    if (!Free(ToField, false)) return {};
    Target = MAP;
  } else if (To.Y == Window || To.Y == 0 || (To.Y == BACKPACK_POSITION && Equipment[BACKPACK_POSITION])) {
    // The backpack cannot go into itself, and 20 is the number of slots that BackpackContainer
    // announces.
    if (Moved.Type == w::Backpack || Backpack.size() >= 20) return {};
    Target = BAG;
  } else if (To.Y >= 1 && To.Y <= 10 && !Equipment[To.Y]) {
    Target = BODY;
  } else {
    return {};
  }
  // Moves within the backpack are not carried out; its order changes only when something is added
  // or taken out.
  if (Source == Target && Source == BAG) return {};
  std::vector<TBytes> Packets;
  // Part of a stack: the rest stays where it was.
  const bool Stackable = Moved.Type == w::GoldCoin || Moved.Type == w::Arrow;
  // Of 25 coins with a Count of 10, the source keeps 15 and 10 move on. A Count of 0, or one that
  // reaches the whole stack, moves the object as a whole.
  if (Stackable && Move->Count >= 1 && Move->Count < Moved.Data) {
    TObjectThing Rest = Moved;
    Rest.Data = uint8_t(Moved.Data - Move->Count);
    Moved.Data = Move->Count;
    switch (Source) {
      case MAP:
        World.At(FromField).Things[Move->StackPos] = Rest;
        Packets.push_back(ChangeOnMap(FromField, Move->StackPos, Rest, Types));
        break;
      case BODY:
        Equipment[From.Y] = Rest;
        Packets.push_back(SetInventory(uint8_t(From.Y), Rest, Types));
        break;
      case BAG:
        Backpack[From.Z] = Rest;
        Packets.push_back(ContainerObject(CHANGE_IN_CONTAINER, uint8_t(BackpackWindow), From.Z, Rest, Types));
        break;
    }
  } else {
    switch (Source) {
      case MAP:
        // Erasing shifts the later things down by one, and the delete packet names the same index,
        // so the client's stack shifts alike.
        World.At(FromField).Things.erase(World.At(FromField).Things.begin() + Move->StackPos);
        Packets.push_back(DeleteOnMap(FromField, Move->StackPos));
        break;
      case BODY:
        Equipment[From.Y].reset();
        Packets.push_back(DeleteInventory(uint8_t(From.Y)));
        break;
      case BAG:
        Backpack.erase(Backpack.begin() + From.Z);
        Packets.push_back(ContainerObject(DELETE_IN_CONTAINER, uint8_t(BackpackWindow), From.Z, std::nullopt, Types));
        break;
    }
  }
  switch (Target) {
    case MAP: {
      // AddThing chooses the place in the stack, and the packet has to name the index it returns.
      const size_t At = AddThing(World.At(ToField), Moved, Types);
      Packets.push_back(CreateOnMap(ToField, uint8_t(At), Moved, Types));
      break;
    }
    case BODY:
      Equipment[To.Y] = Moved;
      Packets.push_back(SetInventory(uint8_t(To.Y), Moved, Types));
      break;
    case BAG:
      // New objects go in front and push the others back by one slot, hence the fixed slot 0 in
      // the packet. With the window closed no packet is needed, because opening it sends the full
      // list.
      Backpack.insert(Backpack.begin(), Moved);
      if (BackpackWindow >= 0)
        Packets.push_back(ContainerObject(CREATE_IN_CONTAINER, uint8_t(BackpackWindow), 0, Moved, Types));
      break;
  }
  return Packets;
}

// Find is used without a null check: Position is the start field or one that Free accepted, so the
// field exists. If the creature were not there, the size is returned, and at() in Own() would
// throw.
size_t TDemoWorld::OwnStackPosition() const {
  const std::vector<TThing>& Here = World.Find(Position)->Things;
  for (size_t i = 0; i < Here.size(); ++i)
    if (const auto* Creature = std::get_if<TCreatureThing>(&Here[i]); Creature != nullptr && Creature->Id == PLAYER_ID)
      return i;
  return Here.size();
}

// The reference points into the field's list of things and holds only until that list changes, for
// instance by a step or a move of an object.
TCreatureThing& TDemoWorld::Own() { return std::get<TCreatureThing>(World.At(Position).Things.at(OwnStackPosition())); }

// The facing is kept in two places, Direction for the snap-back packets and the creature on the
// map for later map packets, so both are set.
std::vector<TBytes> TDemoWorld::Turn(uint8_t Facing) {
  Direction = Facing;
  Own().Direction = Facing;
  return {ChangeOnMap(Position, uint8_t(OwnStackPosition()), KnownCreature(PLAYER_ID, Facing), Types)};
}

std::vector<TBytes> TDemoWorld::Path(const TCommand& Command) {
  // Payload: the type, the number of steps, the step codes.
  std::vector<TBytes> Packets;
  if (Command.Payload.size() < 2) return Packets;
  // The announced count is capped by the bytes that came: a count of 3 with two step codes walks
  // two steps.
  const size_t Count = std::min<size_t>(Command.Payload[1], Command.Payload.size() - 2);
  for (size_t i = 0; i < Count; ++i) {
    std::vector<TBytes> Moved = Step(Command.Payload[2 + i]);
    // A step with an invalid code gives no packets, and a refused one starts with a snap-back.
    // Either ends the path, as the remaining steps were planned from a field the player did not
    // reach.
    const bool Refused = Moved.empty() || Moved[0][0] == SNAP_BACK;
    Packets.insert(Packets.end(), Moved.begin(), Moved.end());
    if (Refused) break;
  }
  return Packets;
}

// A field is free if it exists, its first thing is a ground that can be walked on, and nothing on
// it blocks the way. Creatures tells whether a creature counts as blocking: yes for a step, no for
// a moved object.
bool TDemoWorld::Free(TPosition Field, bool Creatures) const {
  const TField* Found = World.Find(Field);
  if (Found == nullptr || Found->Things.empty()) return false;
  const auto* Ground = std::get_if<TObjectThing>(&Found->Things[0]);
  if (Ground == nullptr || !Types.IsBank(Ground->Type)) return false;
  for (const TThing& Thing : Found->Things) {
    const auto* Lying = std::get_if<TObjectThing>(&Thing);
    // The first branch is for objects; for a creature the flag alone decides.
    if (Lying != nullptr ? Types.BlocksWalk(Lying->Type) : Creatures) return false;
  }
  return true;
}

std::vector<TBytes> TDemoWorld::Refused() const { return {SnapBack(Direction), StatusLine(REFUSED_STEP)}; }

// Moves the player by one field. The packets need the old position and the old stack index, so
// Position is set last, after the map strips have been built from the changed world.
std::vector<TBytes> TDemoWorld::Step(int StepCode) {
  if (StepCode < 1 || StepCode > 8) return {};
  const TStepOffset& Offset = Steps[StepCode];
  // Set before the check, so that the snap-back of a refused step already carries the new facing.
  Direction = Offset.Facing;
  const TPosition To{uint16_t(Position.X + Offset.DX), uint16_t(Position.Y + Offset.DY), Position.Z};
  if (!Free(To, true)) return Refused();
  TField& From = World.At(Position);
  const size_t StackPosition = OwnStackPosition();
  TThing Moved = From.Things[StackPosition];
  From.Things.erase(From.Things.begin() + static_cast<std::ptrdiff_t>(StackPosition));
  auto& Creature = std::get<TCreatureThing>(Moved);
  // The client got the creature in full with the entry map, so from now on the short form for
  // known creatures is enough.
  Creature.Form = KNOWN_CREATURE;
  Creature.Direction = Direction;
  AddThing(World.At(To), Moved, Types);
  std::vector<TBytes> Packets = {MoveCreature(Position, uint8_t(StackPosition), To)};
  // The client moves its window one row, then one column: the row comes
  // for the old column, the column for the new position.
  const TPosition RowMoved{Position.X, To.Y, To.Z};
  // For a step to the north-east from (32100, 32200), the top row is built for (32100, 32199) and
  // the right column for (32101, 32199). A straight step sends just one strip.
  if (Offset.DY < 0) Packets.push_back(TopRow(World, RowMoved, Types));
  if (Offset.DY > 0) Packets.push_back(BottomRow(World, RowMoved, Types));
  if (Offset.DX > 0) Packets.push_back(RightRow(World, To, Types));
  if (Offset.DX < 0) Packets.push_back(LeftRow(World, To, Types));
  Position = To;
  return Packets;
}

// Sends the player's own line back as talk: a say with the place where the player stands, a
// channel line only if that channel is joined. Other modes get no answer.
std::vector<TBytes> TDemoWorld::Echo(const TChatCommand& Chat) {
  // The talk codes of a say and of a channel's talk are their wire modes.
  TTalk Said;
  Said.Code = Chat.Mode;
  if (Chat.Mode == WIRE_TALK_SAY)
    Said.Position = Position;
  else if ((Chat.Mode == WIRE_TALK_CHANNEL_CALL || Chat.Mode == WIRE_TALK_GAMEMASTER_CHANNELCALL) &&
           Social.Joined(Chat.Channel))
    Said.Channel = Chat.Channel;
  else
    return {};
  Said.Statement = ++Statements;
  Said.Speaker = Sheet.Name;
  Said.Level = Sheet.Level;
  Said.Text = Chat.Text;
  return {Talk(Said)};
}

// The order matters. The market comes first and reports through its flag whether the command was
// its own, so even an empty answer from it is final.
std::vector<TBytes> TDemoWorld::Answer(const TCommand& Command) {
  if (Command.Type == CMD_ENTER_WORLD) return Enter();
  bool MarketCommand = false;
  if (std::vector<TBytes> Packets = Market.Answer(Command, MarketCommand); MarketCommand) return Packets;
  for (int Code = 1; Code <= 8; ++Code) {
    if (Command.Type != STEP_COMMANDS[Code]) continue;
    std::vector<TBytes> Packets = Step(Code);
    // The first step command brings the late VIP online, even if the step itself is refused, and
    // later ones do not repeat it.
    if (!LateVipOnline) {
      LateVipOnline = true;
      Packets.push_back(BuddyStatusChange(LATE_VIP_ID, 1));
    }
    return Packets;
  }
  if (Command.Type == CMD_WALK_PATH) return Path(Command);
  if (Command.Type >= CMD_TURN_NORTH && Command.Type <= CMD_TURN_WEST)
    return Turn(uint8_t(Command.Type - CMD_TURN_NORTH));
  // A stop ends the walk where the player stands.
  if (Command.Type == CMD_STOP_WALK) return {SnapBack(Direction)};
  if (Command.Type == CMD_USE_OBJECT) {
    std::vector<TBytes> Packets = Use(Command);
    // An empty answer means that neither the backpack, the book nor the guest list was used, so
    // the use goes on to the shrine check in Prey.
    if (!Packets.empty()) return Packets;
  }
  if (Command.Type == CMD_USE_ON_CREATURE) return AnswerUseOnCreature(World, Position, Command);
  {
    bool Handled = false;
    // Prey gets the creature on the map itself, not a copy, so a changed outfit or mount stays in
    // the world and shows in later map packets.
    std::vector<TBytes> Packets = Prey.Answer(Command, Own(), Handled);
    if (Handled) return Packets;
  }
  if (Command.Type == CMD_CLOSE_CONTAINER) return CloseContainerWindow(Command);
  if (Command.Type == CMD_MOVE_OBJECT) return Move(Command);
  // Talk must be caught before Social, which decodes the same chat commands but gives no answer to
  // a talk.
  if (const auto Chat = DecodeChatCommand(Command.Payload); Chat && Chat->Type == CMD_TALK) return Echo(*Chat);
  // Social also answers with nothing after storing a text or an edit, so such commands are offered
  // to the store as well.
  if (std::vector<TBytes> Packets = Social.Answer(Command); !Packets.empty()) return Packets;
  return Store.Answer(Command);
}

// Turns a command into a short line of text without touching the world. Read starts at 1, behind
// the type byte, and serves the path and tactics commands; the others go to their own decoders.
std::string DescribeCommand(const TCommand& Command) {
  TPayloadReader Read(Command.Payload, 1);
  if (Command.Type == CMD_ENTER_WORLD) return "enter world";
  for (int Code = 1; Code <= 8; ++Code)
    if (Command.Type == STEP_COMMANDS[Code]) return "step " + std::to_string(Code);
  if (Command.Type == CMD_WALK_PATH) {
    std::string Text = "path";
    const int Count = Read.U8();
    // GCC 12 reports an overlapping copy of 2^63 bytes inside std::string
    // here (a false -Wrestrict of its string code); the copy is a few bytes.
    ORVEK_GCC_IGNORE("-Wrestrict")
    for (int i = 0; i < Count && Read.Ok(); ++i) Text += " " + std::to_string(Read.U8());
    ORVEK_GCC_RESTORE
    return Read.AtEnd() ? Text : "path (damaged)";
  }
  if (Command.Type >= CMD_TURN_NORTH && Command.Type <= CMD_TURN_WEST)
    return "turn " + std::to_string(Command.Type - CMD_TURN_NORTH);
  if (Command.Type == CMD_STOP_WALK) return "stop";
  if (Command.Type == CMD_LOGOUT) return "logout";
  if (const auto Chat = DecodeChatCommand(Command.Payload)) return DescribeChatCommand(*Chat);
  if (Command.Type == CMD_SET_TACTICS) {
    std::string Text = "tactics";
    for (int i = 0; i < 4; ++i) Text += " " + std::to_string(Read.U8());
    return Read.AtEnd() ? Text : "tactics (damaged)";
  }
  if (const auto Chat = DecodeChatCommand(Command.Payload)) return DescribeChatCommand(*Chat);
  if (const auto Object = DecodeObjectCommand(Command.Payload)) return DescribeObjectCommand(*Object);
  if (const auto Text = DecodeTextCommand(Command.Payload))
    return (Text->Type == CMD_EDIT_TEXT ? "edit text " : "edit list ") + std::to_string(Text->Id) + " \"" + Text->Text +
           "\"";
  if (const auto Quest = DecodeQuestLineRequest(Command.Payload)) return "quest line " + std::to_string(*Quest);
  if (Command.Type == CMD_REQUEST_QUEST_LOG) return "quest log";
  if (const std::string Text = DescribeDialogCommand(Command); !Text.empty()) return Text;
  if (std::string Market = TDemoMarket::Describe(Command); !Market.empty()) return Market;
  return DescribeReportCommand(Command.Payload);
}

// Serves one connection to its end and returns on a failed challenge, login or send, or on a
// logout. The world is a local object, so each connection starts with a new map, balance and
// inventory. Both callbacks may be left empty.
void ServeDemoWorld(tools::net::TConnection& Connection, tools::net::LoopbackServer& Server,
                    const tools::keys::TKeyPair& Key, const std::function<void(const std::string& Character)>& Entered,
                    const std::function<void(const std::string& Command)>& Decoded, const std::string& ImageBase,
                    bool WithMarket) {
  TGameSession Session(Connection, Server, Key);
  if (!Session.SendChallenge(0x5EED0001, 0x42)) return;
  TExpectedLogin Expected;
  Expected.SessionKey = "demo-session";
  const auto Login = Session.ReadGameLogin(Expected);
  if (!Login) return;
  // The caller hears of the login before the world is built and before any login packet goes out.
  if (Entered) Entered(Login->Character);
  TDemoWorld World(Login->Character, ImageBase, static_cast<uint32_t>(std::time(nullptr)), WithMarket);
  if (!Session.Send(World.Login())) return;
  while (auto Command = Session.ReadCommand()) {
    if (Decoded) {
      // The description comes before the answer and before the logout check, so a logout is
      // reported too. Commands without a description are passed over here but still answered.
      const std::string Text = DescribeCommand(*Command);
      if (!Text.empty()) Decoded(Text);
    }
    // A logout ends the character's game: the server closes the connection.
    if (Command->Type == CMD_LOGOUT) return;
    const std::vector<TBytes> Packets = World.Answer(*Command);
    // Many commands have no answer, and then nothing is sent; a failed send ends the game.
    if (!Packets.empty() && !Session.Send(Packets)) return;
  }
}

}  // namespace tools::game
