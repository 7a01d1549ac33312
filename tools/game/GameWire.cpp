/*
 * Builds the payloads the loopback game server sends to a client, and holds the object type table,
 * field stacking and window geometry those payloads depend on. A packet builder starts with a type
 * byte and appends its fields in wire order through the codec's Put functions; framing and
 * encryption happen elsewhere. Map packets turn window cells into world positions, look the fields
 * up in a TWorldMap and encode them with runs of empty fields folded together. The type table
 * decides which optional bytes follow an object, so both ends need the same table. Little on the
 * wire marks where a packet ends, so an extra or lacking byte shifts all that follows.
 */
#include "tools/game/GameWire.h"

#include <stdexcept>

#include "tools/codec/FrameCodec.h"
#include "tools/datfile/TestWorld.h"

namespace tools::game {

using tools::codec::PutString;
using tools::codec::PutU16;
using tools::codec::PutU32;
using tools::codec::PutU64;
using tools::codec::PutU8;

// ---------------------------------------------------------------------------
// Object types.

TTypeTable::TTypeTable(const tools::dat::File& File) {
  // The position in Types is the object's type less 100, so entries must be pushed in file order
  // with none skipped. The first entry becomes type 100, the third type 102.
  for (const tools::dat::Entry& Entry : File.Objects) {
    TInfo Info;
    // Stackable objects, liquid containers and liquid pools share one extra byte on the wire, a
    // count or a liquid. PutObject writes it when this is set.
    Info.Data = Entry.HasFlag(tools::dat::FLAG_CUMULATIVE) || Entry.HasFlag(tools::dat::FLAG_LIQUIDCONTAINER) ||
                Entry.HasFlag(tools::dat::FLAG_LIQUIDPOOL);
    // Phases come from the first group alone. More than one phase makes PutObject append a phase
    // byte.
    if (!Entry.Groups.empty()) Info.Phases = Entry.Groups[0].Phases;
    // The flags build Class as a bit sum, 8 for a bank and then 4, 2 and 1, so that AddThing can
    // compare two classes as plain numbers. A bank outranks any mix of the other three, which
    // reach 7 at most. An object with none of these flags keeps class 0, the class creatures get
    // too.
    for (const tools::dat::Flag& Flag : Entry.Flags) {
      if (Flag.Number == tools::dat::FLAG_BANK) {
        Info.Bank = true;
        Info.Class |= 8;
        if (!Flag.Values.empty()) Info.Speed = Flag.Values[0];
      }
      if (Flag.Number == tools::dat::FLAG_STACKCLASS1) Info.Class |= 4;
      if (Flag.Number == tools::dat::FLAG_STACKCLASS2) Info.Class |= 2;
      if (Flag.Number == tools::dat::FLAG_STACKCLASS3) Info.Class |= 1;
      if (Flag.Number == tools::dat::FLAG_BLOCKWALK) Info.Blocks = true;
    }
    Types.push_back(Info);
  }
}

// Builds the whole table anew on each call and returns it by value, so a caller that encodes many
// packets does better to keep one.
TTypeTable TTypeTable::TestWorld() { return TTypeTable(tools::dat::world::BuildTestWorld()); }

// Guards the lookups below, which index Types with Type - 100. With three entries the types 100 to
// 102 are known; 99 and 103 are not and get the neutral answers: no data byte, one phase, no
// ground, speed 0, not blocking, class 0.
bool TTypeTable::Known(int Type) const { return Type >= 100 && Type - 100 < static_cast<int>(Types.size()); }

bool TTypeTable::HasData(int Type) const { return Known(Type) && Types[static_cast<size_t>(Type - 100)].Data; }

// An unknown type counts as having one phase, so it is encoded without a phase byte.
bool TTypeTable::HasPhase(int Type) const { return Phases(Type) > 1; }

int TTypeTable::Phases(int Type) const { return Known(Type) ? Types[static_cast<size_t>(Type - 100)].Phases : 1; }

bool TTypeTable::IsBank(int Type) const { return Known(Type) && Types[static_cast<size_t>(Type - 100)].Bank; }

uint16_t TTypeTable::GroundSpeed(int Type) const {
  return Known(Type) ? Types[static_cast<size_t>(Type - 100)].Speed : 0;
}

bool TTypeTable::BlocksWalk(int Type) const { return Known(Type) && Types[static_cast<size_t>(Type - 100)].Blocks; }

int TTypeTable::StackClass(int Type) const { return Known(Type) ? Types[static_cast<size_t>(Type - 100)].Class : 0; }

// ---------------------------------------------------------------------------
// Things.

size_t AddThing(TField& Field, const TThing& Thing, const TTypeTable& Types) {
  // Creatures take class 0, the same as objects without a stacking flag. The walk below tells the
  // two apart when classes are equal.
  auto ClassOf = [&](const TThing& T) {
    const auto* Obj = std::get_if<TObjectThing>(&T);
    return Obj != nullptr ? Types.StackClass(Obj->Type) : 0;
  };
  const int New = ClassOf(Thing);
  size_t Position = 0;
  // Higher classes come first. Among equals the new thing goes behind the creatures but in front
  // of the first object. On a field with ground (8) and a torch (0), a creature passes the ground
  // and stops at the torch, giving position 1. A further class 0 object then passes the creature
  // and lands at 2, with the torch moved to 3.
  for (; Position < Field.Things.size(); ++Position) {
    const TThing& Old = Field.Things[Position];
    const int OldClass = ClassOf(Old);
    if (New > OldClass) break;
    if (New < OldClass) continue;
    if (!std::holds_alternative<TCreatureThing>(Old)) break;
  }
  Field.Things.insert(Field.Things.begin() + static_cast<std::ptrdiff_t>(Position), Thing);
  // This index is the stack position the change packets need. It holds until something is added or
  // removed in front of it.
  return Position;
}

TObjectThing Object(uint16_t Type, uint8_t Data) {
  TObjectThing Thing;
  Thing.Type = Type;
  Thing.Data = Data;
  return Thing;
}

// For a creature the client has not been told of: PutCreature writes this form in full, with the
// name, and with ForgetId ahead of the creature's own id. Fields not set here keep the defaults of
// TCreatureThing.
TCreatureThing NewCreature(uint32_t Id, const std::string& Name, uint16_t OutfitType, uint32_t ForgetId) {
  TCreatureThing Creature;
  Creature.Form = UNKNOWN_CREATURE;
  Creature.Id = Id;
  Creature.ForgetId = ForgetId;
  Creature.Name = Name;
  Creature.Outfit.Type = OutfitType;
  return Creature;
}

// For a creature whose state is sent again without its name. PutCreature leaves out ForgetId, the
// name and the guild byte in this form, so setting them would have no effect.
TCreatureThing OutdatedCreature(uint32_t Id, uint16_t OutfitType) {
  TCreatureThing Creature;
  Creature.Form = OUTDATED_CREATURE;
  Creature.Id = Id;
  Creature.Outfit.Type = OutfitType;
  return Creature;
}

// The short form: PutCreature writes just the id, the direction and the passability, so changes to
// the outfit, health or speed of such a creature do not reach the wire.
TCreatureThing KnownCreature(uint32_t Id, uint8_t Direction, uint8_t Unpassable) {
  TCreatureThing Creature;
  Creature.Form = KNOWN_CREATURE;
  Creature.Id = Id;
  Creature.Direction = Direction;
  Creature.Unpassable = Unpassable;
  return Creature;
}

// Returns a pointer into the map, not a copy, so it must not outlive the entry. A position without
// an entry gives null, which PutFields encodes as an empty field.
const TField* TWorldMap::Find(TPosition Position) const {
  auto Found = Fields.find(Position);
  return Found == Fields.end() ? nullptr : &Found->second;
}

// ---------------------------------------------------------------------------
// Geometry.

int PlayerWindowZ(int PlayerZ) { return PlayerZ <= 7 ? 7 - PlayerZ : 2; }

// The order is the wire order. At depth 7 or above, window floors 0 to 7 are the world floors 7
// down to 0. Below that they run from two floors above the player to two below, cut off at world
// floor 15: at depth 14 the list is 4, 3, 2, 1 for the floors 12 to 15, since window floor 0 would
// be 16.
std::vector<int> ReadFloors(int PlayerZ) {
  std::vector<int> Floors;
  if (PlayerZ <= 7) {
    for (int RZ = 0; RZ <= 7; ++RZ) Floors.push_back(RZ);
  } else {
    for (int RZ = 4; RZ >= 0; --RZ) {
      if (PlayerZ + 2 - RZ > 15) break;
      Floors.push_back(RZ);
    }
  }
  return Floors;
}

// D is how many floors the cell lies above the player. Each floor up shifts the view by one field
// in x and y. For a player at (100, 100, 7), the cell PLAYER_RX, PLAYER_RY on window floor 2 has D
// = 2 and is the world field (102, 102, 5). The casts wrap near the zero edge: -1 becomes 65535.
TPosition WindowToWorld(TPosition Player, int RX, int RY, int RZ) {
  const int D = RZ - PlayerWindowZ(Player.Z);
  TPosition Result;
  Result.X = static_cast<uint16_t>(RX + Player.X - PLAYER_RX + D);
  Result.Y = static_cast<uint16_t>(RY + Player.Y - PLAYER_RY + D);
  Result.Z = static_cast<uint8_t>(Player.Z - D);
  return Result;
}

// The inverse of WindowToWorld: for a player at (100, 100, 7), the field (102, 102, 5) has E = 2
// and comes back as PLAYER_RX, PLAYER_RY on window floor 2. The three outputs are written even
// when the result is false, and are then outside the window.
bool WorldToWindow(TPosition Player, TPosition Position, int* RX, int* RY, int* RZ) {
  const int E = Player.Z - Position.Z;
  *RX = Position.X - Player.X + PLAYER_RX - E;
  *RY = Position.Y - Player.Y + PLAYER_RY - E;
  *RZ = PlayerWindowZ(Player.Z) + E;
  return *RX >= 0 && *RX < MAP_X && *RY >= 0 && *RY < MAP_Y && *RZ >= 0 && *RZ < MAP_FLOORS;
}

// ---------------------------------------------------------------------------
// Encodings.

void PutPosition(TBytes& Out, TPosition Position) {
  PutU16(Out, Position.X);
  PutU16(Out, Position.Y);
  PutU8(Out, Position.Z);
}

// An object takes three to five bytes, and nothing in them tells which optional bytes follow. The
// reader must work that out from the type, so the data byte has to come before the phase byte and
// both tables must agree.
void PutObject(TBytes& Out, const TObjectThing& Object, const TTypeTable& Types) {
  PutU16(Out, Object.Type);
  PutU8(Out, Object.Mark);
  if (Types.HasData(Object.Type)) PutU8(Out, Object.Data);
  if (Types.HasPhase(Object.Type)) PutU8(Out, Object.Phase);
}

namespace {

void PutOutfit(TBytes& Out, const TOutfit& Outfit) {
  PutU16(Out, Outfit.Type);
  // Type 0 means the creature looks like an object: the object's type replaces the five colour and
  // addon bytes. The mount follows in both cases.
  if (Outfit.Type != 0) {
    PutU8(Out, Outfit.Head);
    PutU8(Out, Outfit.Body);
    PutU8(Out, Outfit.Legs);
    PutU8(Out, Outfit.Feet);
    PutU8(Out, Outfit.Addons);
  } else {
    PutU16(Out, Outfit.ObjectType);
  }
  PutU16(Out, Outfit.Mount);
}

}  // namespace

// The marker stands where an object has its type, which is how a reader tells the two kinds of
// thing apart. It also selects one of three layouts, so the order of the writes and their
// conditions must change together.
void PutCreature(TBytes& Out, const TCreatureThing& C) {
  PutU16(Out, C.Form);
  if (C.Form == KNOWN_CREATURE) {
    PutU32(Out, C.Id);
    PutU8(Out, C.Direction);
    PutU8(Out, C.Unpassable);
    return;
  }
  // The marker is already in Out when this throws, so the buffer cannot be used afterwards.
  if (C.Form != UNKNOWN_CREATURE && C.Form != OUTDATED_CREATURE) throw std::invalid_argument("not a creature marker");
  const bool Full = C.Form == UNKNOWN_CREATURE;
  // ForgetId goes before the creature's own id; swapped, the reader would take one for the other,
  // since both are 32 bits wide.
  if (Full) PutU32(Out, C.ForgetId);
  PutU32(Out, C.Id);
  if (Full) {
    PutU8(Out, C.Unused);
    PutString(Out, C.Name);
  }
  PutU8(Out, C.Health);
  PutU8(Out, C.Direction);
  PutOutfit(Out, C.Outfit);
  PutU8(Out, C.LightBrightness);
  PutU8(Out, C.LightColor);
  PutU16(Out, C.Speed);
  PutU8(Out, C.Skull);
  PutU8(Out, C.Party);
  if (Full) PutU8(Out, C.Guild);
  PutU8(Out, C.CreatureType);
  PutU8(Out, C.Speech);
  PutU8(Out, C.Mark);
  PutU16(Out, C.PvpHelper);
  PutU8(Out, C.Unpassable);
}

void PutThing(TBytes& Out, const TThing& Thing, const TTypeTable& Types) {
  if (const auto* Obj = std::get_if<TObjectThing>(&Thing))
    PutObject(Out, *Obj, Types);
  else
    PutCreature(Out, std::get<TCreatureThing>(Thing));
}

// Encodes a list of fields, null or empty ones included, as contents followed by an end marker
// that also counts the empty fields skipped after it. For A, empty, empty, B it writes A,
// FIELD_END + 2, B, FIELD_END + 0. An empty list writes nothing.
void PutFields(TBytes& Out, const std::vector<const TField*>& Fields, const TTypeTable& Types) {
  auto IsEmpty = [](const TField* F) { return F == nullptr || F->Empty(); };
  size_t I = 0;
  while (I < Fields.size()) {
    // An empty field can only be met here at the start of the list or after a full run of 255. It
    // writes no contents, and its marker stands for itself plus the run behind it: two empty
    // fields and then A start with FIELD_END + 1.
    if (!IsEmpty(Fields[I])) {
      PutU16(Out, Fields[I]->Header);
      for (const TThing& Thing : Fields[I]->Things) PutThing(Out, Thing, Types);
    }
    // Run counts the empty fields after the current one, so one marker covers up to 256 fields
    // when the current one is empty too. 300 empty fields become FIELD_END + 255 and then
    // FIELD_END + 43, that is 256 and 44 fields.
    size_t Run = 0;
    while (Run < 255 && I + 1 + Run < Fields.size() && IsEmpty(Fields[I + 1 + Run])) ++Run;
    PutU16(Out, static_cast<uint16_t>(FIELD_END + Run));
    I += 1 + Run;
  }
}

// The bounds are window cells and inclusive. The same rectangle is read on each floor of
// ReadFloors, with x as the outer loop and y as the inner one. The reader has to walk the cells in
// this very order, as no field carries its position.
void PutMapArea(TBytes& Out, const TWorldMap& Map, TPosition Player, int XMin, int YMin, int XMax, int YMax,
                const TTypeTable& Types) {
  std::vector<const TField*> Fields;
  for (int RZ : ReadFloors(Player.Z)) {
    for (int RX = XMin; RX <= XMax; ++RX) {
      for (int RY = YMin; RY <= YMax; ++RY) Fields.push_back(Map.Find(WindowToWorld(Player, RX, RY, RZ)));
    }
  }
  // One call for all floors, so a run of empty fields may carry on from the end of one floor into
  // the next.
  PutFields(Out, Fields, Types);
}

void PutFloors(TBytes& Out, const TWorldMap& Map, TPosition Player, const std::vector<int>& WindowFloors,
               const TTypeTable& Types) {
  for (int RZ : WindowFloors) {
    std::vector<const TField*> Fields;
    for (int RX = 0; RX < MAP_X; ++RX) {
      for (int RY = 0; RY < MAP_Y; ++RY) Fields.push_back(Map.Find(WindowToWorld(Player, RX, RY, RZ)));
    }
    // Unlike PutMapArea, each floor is encoded by itself, so a run of empty fields ends with its
    // floor. An entirely empty floor still writes its markers.
    PutFields(Out, Fields, Types);
  }
}

// Sends a signed value as an unsigned one by adding 2147483647: 0 becomes 2147483647 and -1
// becomes 2147483646. ScaledValue must lie between -2147483647 and 2147483648, or the cast wraps.
// The caller does the scaling; Places is merely written in front.
void PutDecimal(TBytes& Out, uint8_t Places, int64_t ScaledValue) {
  PutU8(Out, Places);
  PutU32(Out, static_cast<uint32_t>(ScaledValue + 2147483647LL));
}

// ---------------------------------------------------------------------------
// Connection phase.

namespace {

TBytes Packet(uint8_t Type) { return TBytes{Type}; }

TBytes TextPacket(uint8_t Type, const std::string& Text) {
  TBytes Out = Packet(Type);
  PutString(Out, Text);
  return Out;
}

}  // namespace

// The client has to repeat both values inside the encrypted part of its login.
TBytes LoginChallenge(uint32_t Value, uint8_t Byte) {
  TBytes Out = Packet(LOGIN_CHALLENGE);
  PutU32(Out, Value);
  PutU8(Out, Byte);
  return Out;
}

TBytes LoginSuccess(const TLoginSuccess& V) {
  TBytes Out = Packet(LOGIN_SUCCESS);
  PutU32(Out, V.PlayerId);
  PutU16(Out, V.Beat);
  // The three numbers share one Places, so they must be scaled alike.
  PutDecimal(Out, V.Places, V.M);
  PutDecimal(Out, V.Places, V.A);
  PutDecimal(Out, V.Places, V.K);
  PutU8(Out, V.BugReports);
  PutU8(Out, V.PvpFrames);
  PutU8(Out, V.ExpertPvp);
  PutString(Out, V.StoreImageBase);
  PutU16(Out, V.CoinStep);
  return Out;
}

TBytes LoginError(const std::string& Text) { return TextPacket(LOGIN_ERROR, Text); }
TBytes LoginAdvice(const std::string& Text) { return TextPacket(LOGIN_ADVICE, Text); }

TBytes LoginWait(const std::string& Text, uint8_t Seconds) {
  TBytes Out = TextPacket(LOGIN_WAIT, Text);
  PutU8(Out, Seconds);
  return Out;
}

TBytes PendingStateEntered() { return Packet(PENDING_STATE_ENTERED); }
TBytes WorldEntered() { return Packet(WORLD_ENTERED); }
TBytes Ping() { return Packet(PING); }
TBytes PingBack() { return Packet(PING_BACK); }

// No flag tells whether the penalty is there, so the caller must give it exactly when the client
// expects one for this reason.
TBytes Dead(uint8_t Reason, std::optional<uint8_t> Penalty) {
  TBytes Out = Packet(DEAD);
  PutU8(Out, Reason);
  if (Penalty) PutU8(Out, *Penalty);
  return Out;
}

// ---------------------------------------------------------------------------
// Map packets.

TBytes FullMap(const TWorldMap& Map, TPosition Player, const TTypeTable& Types) {
  // The position comes first because the reader needs it to place the fields that follow.
  TBytes Out = Packet(FULL_MAP);
  PutPosition(Out, Player);
  PutMapArea(Out, Map, Player, 0, 0, MAP_X - 1, MAP_Y - 1, Types);
  return Out;
}

// NewPlayer is the position after the step; the packet itself does not carry it, so the move has
// to be sent first. A diagonal step takes two strips: going north-east, this row is built for the
// old x and the new y, and then RightRow for the final position.
TBytes TopRow(const TWorldMap& Map, TPosition NewPlayer, const TTypeTable& Types) {
  TBytes Out = Packet(TOP_ROW);
  PutMapArea(Out, Map, NewPlayer, 0, 0, MAP_X - 1, 0, Types);
  return Out;
}

// A single window column over the full height: both x bounds are MAP_X - 1. LeftRow does the same
// with column 0.
TBytes RightRow(const TWorldMap& Map, TPosition NewPlayer, const TTypeTable& Types) {
  TBytes Out = Packet(RIGHT_ROW);
  PutMapArea(Out, Map, NewPlayer, MAP_X - 1, 0, MAP_X - 1, MAP_Y - 1, Types);
  return Out;
}

TBytes BottomRow(const TWorldMap& Map, TPosition NewPlayer, const TTypeTable& Types) {
  TBytes Out = Packet(BOTTOM_ROW);
  PutMapArea(Out, Map, NewPlayer, 0, MAP_Y - 1, MAP_X - 1, MAP_Y - 1, Types);
  return Out;
}

TBytes LeftRow(const TWorldMap& Map, TPosition NewPlayer, const TTypeTable& Types) {
  TBytes Out = Packet(LEFT_ROW);
  PutMapArea(Out, Map, NewPlayer, 0, 0, 0, MAP_Y - 1, Types);
  return Out;
}

TBytes FieldData(TPosition Position, const TField& Field, const TTypeTable& Types) {
  TBytes Out = Packet(FIELD_DATA);
  PutPosition(Out, Position);
  // A list of one, so the field ends with a plain FIELD_END, and an empty field consists of that
  // marker alone.
  PutFields(Out, {&Field}, Types);
  return Out;
}

// Sends the floors that come into view on going up; NewPlayer is already on the new floor.
// Underground that is the floor two above, window floor 4. On reaching 7 from 8, the floors 6 to
// 10 were in view, so world floors 5 to 0 are new, window floors 2 to 7. Above 7 all eight surface
// floors are known and only the type byte goes out.
TBytes TopFloor(const TWorldMap& Map, TPosition NewPlayer, const TTypeTable& Types) {
  TBytes Out = Packet(TOP_FLOOR);
  if (NewPlayer.Z > 7)
    PutFloors(Out, Map, NewPlayer, {4}, Types);
  else if (NewPlayer.Z == 7)
    PutFloors(Out, Map, NewPlayer, {2, 3, 4, 5, 6, 7}, Types);
  return Out;
}

// The counterpart for going down. Arriving at 8 brings the floors 8, 9 and 10, window floors 2, 1
// and 0. Deeper down, the floor two below is new: 11 for a player at 9. From 14 on that floor
// would be 16 or more, so just the type byte is sent.
TBytes BottomFloor(const TWorldMap& Map, TPosition NewPlayer, const TTypeTable& Types) {
  TBytes Out = Packet(BOTTOM_FLOOR);
  if (NewPlayer.Z > 8) {
    if (NewPlayer.Z < 14) PutFloors(Out, Map, NewPlayer, {0}, Types);
  } else if (NewPlayer.Z == 8) {
    PutFloors(Out, Map, NewPlayer, {2, 1, 0}, Types);
  }
  return Out;
}

// ---------------------------------------------------------------------------
// Changes on the map.

TBytes CreateOnMap(TPosition Position, uint8_t StackPosition, const TThing& Thing, const TTypeTable& Types) {
  // StackPosition should be the index AddThing returned for the same thing, so that the client's
  // stack matches the server's.
  TBytes Out = Packet(CREATE_ON_MAP);
  PutPosition(Out, Position);
  PutU8(Out, StackPosition);
  PutThing(Out, Thing, Types);
  return Out;
}

TBytes ChangeOnMap(TPosition Position, uint8_t StackPosition, const TThing& Thing, const TTypeTable& Types) {
  TBytes Out = Packet(CHANGE_ON_MAP);
  PutPosition(Out, Position);
  PutU8(Out, StackPosition);
  PutThing(Out, Thing, Types);
  return Out;
}

// BY_ID stands where the x coordinate would be and tells the reader that a creature id follows
// instead of the rest of the position and the stack index. Both forms take six bytes before the
// thing. The delete and move packets use the same scheme.
TBytes ChangeOnMapById(uint32_t Id, const TCreatureThing& Creature) {
  TBytes Out = Packet(CHANGE_ON_MAP);
  PutU16(Out, BY_ID);
  PutU32(Out, Id);
  PutCreature(Out, Creature);
  return Out;
}

TBytes DeleteOnMap(TPosition Position, uint8_t StackPosition) {
  TBytes Out = Packet(DELETE_ON_MAP);
  PutPosition(Out, Position);
  PutU8(Out, StackPosition);
  return Out;
}

TBytes DeleteOnMapById(uint32_t Id) {
  TBytes Out = Packet(DELETE_ON_MAP);
  PutU16(Out, BY_ID);
  PutU32(Out, Id);
  return Out;
}

// StackPosition is the creature's index on the field it leaves, taken before the move. The target
// carries no index.
TBytes MoveCreature(TPosition From, uint8_t StackPosition, TPosition To) {
  TBytes Out = Packet(MOVE_CREATURE);
  PutPosition(Out, From);
  PutU8(Out, StackPosition);
  PutPosition(Out, To);
  return Out;
}

TBytes MoveCreatureById(uint32_t Id, TPosition To) {
  TBytes Out = Packet(MOVE_CREATURE);
  PutU16(Out, BY_ID);
  PutU32(Out, Id);
  PutPosition(Out, To);
  return Out;
}

// ---------------------------------------------------------------------------
// Containers, inventory and trade.

TBytes Container(const TContainerPacket& P, const TTypeTable& Types) {
  TBytes Out = Packet(CONTAINER);
  PutU8(Out, P.Id);
  PutObject(Out, P.Icon, Types);
  PutString(Out, P.Name);
  PutU8(Out, P.SlotsPerPage);
  PutU8(Out, P.HasParent);
  PutU8(Out, P.AcceptsDrops);
  PutU8(Out, P.Pagination);
  PutU16(Out, P.Total);
  PutU16(Out, P.FirstIndex);
  // Objects holds the part of the contents being sent, while Total and FirstIndex are written as
  // given. The count is one byte, so at most 255 objects may be passed.
  PutU8(Out, static_cast<uint8_t>(P.Objects.size()));
  for (const TObjectThing& Obj : P.Objects) PutObject(Out, Obj, Types);
  return Out;
}

TBytes CloseContainer(uint8_t Id) {
  TBytes Out = Packet(CLOSE_CONTAINER);
  PutU8(Out, Id);
  return Out;
}

// Serves the packets that create, change and delete in a container; Type selects which. Without an
// object a zero is written in place of the object's type, as when a deletion has nothing to move
// up into view.
TBytes ContainerObject(uint8_t Type, uint8_t Id, uint16_t Index, const std::optional<TObjectThing>& Object,
                       const TTypeTable& Types) {
  TBytes Out = Packet(Type);
  PutU8(Out, Id);
  PutU16(Out, Index);
  if (Object)
    PutObject(Out, *Object, Types);
  else
    PutU16(Out, 0);
  return Out;
}

TBytes SetInventory(uint8_t Position, const TObjectThing& Object, const TTypeTable& Types) {
  TBytes Out = Packet(SET_INVENTORY);
  PutU8(Out, Position);
  PutObject(Out, Object, Types);
  return Out;
}

TBytes DeleteInventory(uint8_t Position) {
  TBytes Out = Packet(DELETE_INVENTORY);
  PutU8(Out, Position);
  return Out;
}

TBytes NpcOffer(const std::string& Name, const std::vector<TWare>& Wares) {
  TBytes Out = Packet(NPC_OFFER);
  PutString(Out, Name);
  PutU16(Out, static_cast<uint16_t>(Wares.size()));
  for (const TWare& W : Wares) {
    PutU16(Out, W.Type);
    PutU8(Out, W.Data);
    PutString(Out, W.Name);
    PutU32(Out, W.Weight);
    PutU32(Out, W.BuyPrice);
    PutU32(Out, W.SellPrice);
  }
  return Out;
}

TBytes PlayerGoods(uint64_t Money, const std::vector<std::pair<uint16_t, uint8_t>>& Goods) {
  TBytes Out = Packet(PLAYER_GOODS);
  PutU64(Out, Money);
  // Both this count and the single amounts are one byte, so a list may hold at most 255 entries.
  PutU8(Out, static_cast<uint8_t>(Goods.size()));
  for (const auto& [Type, Amount] : Goods) {
    PutU16(Out, Type);
    PutU8(Out, Amount);
  }
  return Out;
}

TBytes CloseNpcTrade() { return Packet(CLOSE_NPC_TRADE); }

namespace {

TBytes Offer(uint8_t Type, const std::string& Partner, const std::vector<TObjectThing>& Objects,
             const TTypeTable& Types) {
  TBytes Out = Packet(Type);
  PutString(Out, Partner);
  PutU8(Out, static_cast<uint8_t>(Objects.size()));
  for (const TObjectThing& Obj : Objects) PutObject(Out, Obj, Types);
  return Out;
}

}  // namespace

TBytes OwnOffer(const std::string& Partner, const std::vector<TObjectThing>& Objects, const TTypeTable& Types) {
  return Offer(OWN_OFFER, Partner, Objects, Types);
}

TBytes CounterOffer(const std::string& Partner, const std::vector<TObjectThing>& Objects, const TTypeTable& Types) {
  return Offer(COUNTER_OFFER, Partner, Objects, Types);
}

TBytes CloseTrade() { return Packet(CLOSE_TRADE); }

// ---------------------------------------------------------------------------
// Effects and creature states.

TBytes Ambiente(uint8_t Intensity, uint8_t Color) {
  TBytes Out = Packet(AMBIENTE);
  PutU8(Out, Intensity);
  PutU8(Out, Color);
  return Out;
}

TBytes GraphicalEffect(TPosition Position, uint8_t Effect) {
  TBytes Out = Packet(GRAPHICAL_EFFECT);
  PutPosition(Out, Position);
  PutU8(Out, Effect);
  return Out;
}

TBytes MissileEffect(TPosition From, TPosition To, uint8_t Missile) {
  TBytes Out = Packet(MISSILE_EFFECT);
  PutPosition(Out, From);
  PutPosition(Out, To);
  PutU8(Out, Missile);
  return Out;
}

namespace {

TBytes CreaturePacket(uint8_t Type, uint32_t Id) {
  TBytes Out = Packet(Type);
  PutU32(Out, Id);
  return Out;
}

}  // namespace

TBytes CreatureHealth(uint32_t Id, uint8_t Health) {
  TBytes Out = CreaturePacket(CREATURE_HEALTH, Id);
  PutU8(Out, Health);
  return Out;
}

TBytes CreatureLight(uint32_t Id, uint8_t Intensity, uint8_t Color) {
  TBytes Out = CreaturePacket(CREATURE_LIGHT, Id);
  PutU8(Out, Intensity);
  PutU8(Out, Color);
  return Out;
}

TBytes CreatureOutfit(uint32_t Id, const TOutfit& Outfit) {
  TBytes Out = CreaturePacket(CREATURE_OUTFIT, Id);
  PutOutfit(Out, Outfit);
  return Out;
}

TBytes CreatureSpeed(uint32_t Id, uint16_t BaseSpeed, uint16_t Speed) {
  TBytes Out = CreaturePacket(CREATURE_SPEED, Id);
  PutU16(Out, BaseSpeed);
  PutU16(Out, Speed);
  return Out;
}

TBytes CreatureSkull(uint32_t Id, uint8_t Skull) {
  TBytes Out = CreaturePacket(CREATURE_SKULL, Id);
  PutU8(Out, Skull);
  return Out;
}

TBytes CreatureParty(uint32_t Id, uint8_t Party) {
  TBytes Out = CreaturePacket(CREATURE_PARTY, Id);
  PutU8(Out, Party);
  return Out;
}

TBytes CreatureUnpass(uint32_t Id, uint8_t Unpassable) {
  TBytes Out = CreaturePacket(CREATURE_UNPASS, Id);
  PutU8(Out, Unpassable);
  return Out;
}

TBytes CreatureMarks(uint32_t Id, uint8_t Kind, uint8_t Color) {
  TBytes Out = CreaturePacket(CREATURE_MARKS, Id);
  PutU8(Out, Kind);
  PutU8(Out, Color);
  return Out;
}

TBytes CreaturePvpHelpers(uint32_t Id, uint16_t Value) {
  TBytes Out = CreaturePacket(CREATURE_PVP_HELPERS, Id);
  PutU16(Out, Value);
  return Out;
}

TBytes CreatureType(uint32_t Id, uint8_t Type) {
  TBytes Out = CreaturePacket(CREATURE_TYPE, Id);
  PutU8(Out, Type);
  return Out;
}

TBytes SnapBack(uint8_t Direction) {
  TBytes Out = Packet(SNAP_BACK);
  PutU8(Out, Direction);
  return Out;
}

TBytes Wait(uint16_t Milliseconds) {
  TBytes Out = Packet(WAIT);
  PutU16(Out, Milliseconds);
  return Out;
}

TBytes ShowModalDialog(const TServerDialog& Dialog) {
  TBytes Out = Packet(SHOW_MODAL_DIALOG);
  PutU32(Out, Dialog.Id);
  PutString(Out, Dialog.Title);
  PutString(Out, Dialog.Message);
  // Buttons first, then choices, each with its own count and the text ahead of the id. Swapping
  // them would still parse, but show choices as buttons.
  for (const auto* List : {&Dialog.Buttons, &Dialog.Choices}) {
    PutU8(Out, static_cast<uint8_t>(List->size()));
    for (const auto& [Text, Id] : *List) {
      PutString(Out, Text);
      PutU8(Out, Id);
    }
  }
  // Written as given: nothing here checks that these ids belong to a button in the list above.
  PutU8(Out, Dialog.EscapeButton);
  PutU8(Out, Dialog.EnterButton);
  PutU8(Out, Dialog.Priority);
  return Out;
}

TBytes Talk(const TTalk& T) {
  TBytes Out = Packet(TALK);
  PutU32(Out, T.Statement);
  PutString(Out, T.Speaker);
  PutU16(Out, T.Level);
  PutU8(Out, T.Code);
  // The talk code alone tells the reader what stands before the text: five bytes of position, two
  // bytes of channel, or nothing. A new code that carries either must be added here, or its text
  // would be read from the wrong place. Fields of T that the code does not use are ignored.
  switch (T.Code) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 10:
    case 36:
    case 37: PutPosition(Out, T.Position); break;
    case 7:
    case 8:
    case 14: PutU16(Out, T.Channel); break;
    default: break;
  }
  PutString(Out, T.Text);
  return Out;
}

TBytes Message(const TMessage& M) {
  TBytes Out = Packet(MESSAGE);
  PutU8(Out, M.Code);
  // As with Talk, the code fixes the layout. Codes 23 to 29 and 43 carry a position with a value
  // and colour, and 23, 24 and 27 a second pair. Codes 6 and 33 to 35 carry a channel. Others,
  // such as 17 or 21, go straight to the text.
  if ((M.Code >= 23 && M.Code <= 29) || M.Code == 43) {
    PutPosition(Out, M.Position);
    PutU32(Out, M.Value);
    PutU8(Out, M.Color);
    if (M.Code == 23 || M.Code == 24 || M.Code == 27) {
      PutU32(Out, M.SecondValue);
      PutU8(Out, M.SecondColor);
    }
  } else if (M.Code == 6 || (M.Code >= 33 && M.Code <= 35)) {
    PutU16(Out, M.Channel);
  }
  PutString(Out, M.Text);
  return Out;
}

TBytes StatusLine(const std::string& Text) {
  TMessage Line;
  Line.Code = 21;
  Line.Text = Text;
  return Message(Line);
}

TBytes Channels(const std::vector<std::pair<uint16_t, std::string>>& List) {
  TBytes Out = Packet(CHANNELS);
  PutU8(Out, static_cast<uint8_t>(List.size()));
  for (const auto& [Id, Name] : List) {
    PutU16(Out, Id);
    PutString(Out, Name);
  }
  return Out;
}

TBytes OpenChannel(uint8_t Type, uint16_t Id, const std::string& Name, const std::vector<std::string>& Participants,
                   const std::vector<std::string>& Invited) {
  TBytes Out = Packet(Type);
  PutU16(Out, Id);
  PutString(Out, Name);
  // Both lists are written even when empty, as a zero count, so the reader can rely on finding
  // two.
  for (const auto* List : {&Participants, &Invited}) {
    PutU16(Out, static_cast<uint16_t>(List->size()));
    for (const std::string& Player : *List) PutString(Out, Player);
  }
  return Out;
}

TBytes PrivateChannel(const std::string& Partner) { return TextPacket(PRIVATE_CHANNEL, Partner); }

TBytes CloseChannel(uint16_t Id) {
  TBytes Out = Packet(CLOSE_CHANNEL);
  PutU16(Out, Id);
  return Out;
}

TBytes ChannelEvent(uint16_t Id, const std::string& Player, uint8_t Event) {
  TBytes Out = Packet(CHANNEL_EVENT);
  PutU16(Out, Id);
  PutString(Out, Player);
  PutU8(Out, Event);
  return Out;
}

namespace {

// The leading byte tells whether the two amounts follow, so a balance takes nine bytes and a
// missing one takes one.
void PutBalance(TBytes& Out, const std::optional<TShopBalance>& Balance) {
  PutU8(Out, Balance ? 1 : 0);
  if (!Balance) return;
  PutU32(Out, Balance->Total);
  PutU32(Out, Balance->Transferable);
}

void PutNames(TBytes& Out, const std::vector<std::string>& Names) {
  PutU8(Out, static_cast<uint8_t>(Names.size()));
  for (const std::string& Name : Names) PutString(Out, Name);
}

}  // namespace

TBytes PremiumShop(const std::optional<TShopBalance>& Balance, const std::vector<TShopCategory>& Categories) {
  TBytes Out = Packet(PREMIUM_SHOP);
  PutBalance(Out, Balance);
  PutU16(Out, static_cast<uint16_t>(Categories.size()));
  for (const TShopCategory& Category : Categories) {
    PutString(Out, Category.Name);
    PutString(Out, Category.Description);
    PutU8(Out, Category.State);
    PutNames(Out, Category.Icons);
    PutString(Out, Category.Parent);
  }
  return Out;
}

TBytes PremiumShopOffers(const std::string& Category, const std::vector<TShopOffer>& Offers) {
  TBytes Out = Packet(PREMIUM_SHOP_OFFERS);
  PutString(Out, Category);
  PutU16(Out, static_cast<uint16_t>(Offers.size()));
  for (const TShopOffer& Offer : Offers) {
    PutU32(Out, Offer.Id);
    PutString(Out, Offer.Name);
    PutString(Out, Offer.Description);
    PutU32(Out, Offer.Price);
    PutU8(Out, Offer.Badge);
    // Badge 2 adds the end of the sale and the price before it. Other badges write nothing here,
    // so the reader must test the same value.
    if (Offer.Badge == 2) {
      PutU32(Out, Offer.SaleEnd);
      PutU32(Out, Offer.OriginalPrice);
    }
    PutU8(Out, Offer.Availability);
    // The reason goes out for availability 1 alone; in other states the text is dropped, not sent
    // empty.
    if (Offer.Availability == 1) PutString(Out, Offer.Reason);
    PutNames(Out, Offer.Icons);
    PutU16(Out, static_cast<uint16_t>(Offer.Products.size()));
    for (const TShopProduct& Product : Offer.Products) {
      PutString(Out, Product.Name);
      PutString(Out, Product.Description);
      PutNames(Out, Product.Icons);
      PutString(Out, Product.Extra);
    }
  }
  return Out;
}

TBytes TransactionHistory(uint32_t Page, uint32_t PageCount, const std::vector<TShopHistoryEntry>& Entries) {
  TBytes Out = Packet(TRANSACTION_HISTORY);
  PutU32(Out, Page);
  PutU32(Out, PageCount);
  PutU8(Out, static_cast<uint8_t>(Entries.size()));
  for (const TShopHistoryEntry& Entry : Entries) {
    PutU32(Out, Entry.Time);
    PutU8(Out, Entry.Kind);
    PutU32(Out, Entry.Amount);
    PutString(Out, Entry.Description);
  }
  return Out;
}

TBytes ShopSuccess(uint8_t Kind, const std::string& Message, TShopBalance Balance) {
  TBytes Out = Packet(SHOP_SUCCESS);
  PutU8(Out, Kind);
  PutString(Out, Message);
  // The balance is mandatory here and has no presence byte, so PutBalance would not fit.
  PutU32(Out, Balance.Total);
  PutU32(Out, Balance.Transferable);
  return Out;
}

TBytes CreditBalance(const std::optional<TShopBalance>& Balance) {
  TBytes Out = Packet(CREDIT_BALANCE);
  PutBalance(Out, Balance);
  return Out;
}

TBytes ShopError(uint8_t Kind, const std::string& Message) {
  TBytes Out = Packet(SHOP_ERROR);
  PutU8(Out, Kind);
  PutString(Out, Message);
  return Out;
}

TBytes RequestPurchaseData(uint32_t OfferId, uint8_t ServiceType) {
  TBytes Out = Packet(REQUEST_PURCHASE_DATA);
  PutU32(Out, OfferId);
  PutU8(Out, ServiceType);
  return Out;
}

TBytes UpdatingBalance(uint8_t State) {
  TBytes Out = Packet(UPDATING_BALANCE);
  PutU8(Out, State);
  return Out;
}

TBytes EditText(uint32_t TextId, const TObjectThing& Object, uint16_t MaxLength, const std::string& Text,
                const std::string& Author, const std::string& Date, const TTypeTable& Types) {
  TBytes Out = Packet(EDIT_TEXT);
  PutU32(Out, TextId);
  PutObject(Out, Object, Types);
  PutU16(Out, MaxLength);
  PutString(Out, Text);
  PutString(Out, Author);
  PutString(Out, Date);
  return Out;
}

TBytes EditList(uint8_t ListType, uint32_t Id, const std::string& Text) {
  TBytes Out = Packet(EDIT_LIST);
  PutU8(Out, ListType);
  PutU32(Out, Id);
  PutString(Out, Text);
  return Out;
}

TBytes SimpleEditText(const std::string& Text) {
  TBytes Out = Packet(SIMPLE_EDIT_TEXT);
  PutString(Out, Text);
  return Out;
}

TBytes OutfitChoice(const TOutfitChoice& C) {
  TBytes Out = Packet(OUTFIT_CHOICE);
  PutU16(Out, C.Type);
  // The order of this list is the wire order. Unlike PutOutfit, the five bytes are written even
  // when the type is 0.
  for (uint8_t Value : {C.Head, C.Primary, C.Secondary, C.Detail, C.Addons}) PutU8(Out, Value);
  PutU16(Out, C.Mount);
  PutU8(Out, static_cast<uint8_t>(C.Outfits.size()));
  for (const auto& Offer : C.Outfits) {
    PutU16(Out, Offer.Type);
    PutString(Out, Offer.Name);
    PutU8(Out, Offer.Addons);
  }
  PutU8(Out, static_cast<uint8_t>(C.Mounts.size()));
  for (const auto& Offer : C.Mounts) {
    PutU16(Out, Offer.Type);
    PutString(Out, Offer.Name);
  }
  return Out;
}

TBytes BuddyData(const TBuddy& B) {
  TBytes Out = Packet(BUDDY_DATA);
  PutU32(Out, B.Id);
  PutString(Out, B.Name);
  PutString(Out, B.Description);
  PutU32(Out, B.Icon);
  PutU8(Out, B.Notify);
  PutU8(Out, B.State);
  return Out;
}

TBytes BuddyStatusChange(uint32_t Id, uint8_t State) {
  TBytes Out = Packet(BUDDY_STATUS_CHANGE);
  PutU32(Out, Id);
  PutU8(Out, State);
  return Out;
}

TBytes TutorialHint(uint8_t Hint) {
  TBytes Out = Packet(TUTORIAL_HINT);
  PutU8(Out, Hint);
  return Out;
}

TBytes AutomapFlag(TPosition Position, uint8_t Icon, const std::string& Text) {
  TBytes Out = Packet(AUTOMAP_FLAG);
  PutPosition(Out, Position);
  PutU8(Out, Icon);
  PutString(Out, Text);
  return Out;
}

TBytes QuestLog(const std::vector<TQuest>& Quests) {
  TBytes Out = Packet(QUEST_LOG);
  PutU16(Out, static_cast<uint16_t>(Quests.size()));
  for (const auto& Q : Quests) {
    PutU16(Out, Q.Id);
    PutString(Out, Q.Name);
    PutU8(Out, Q.Completed);
  }
  return Out;
}

TBytes QuestLine(uint16_t Id, const std::vector<std::pair<std::string, std::string>>& Missions) {
  TBytes Out = Packet(QUEST_LINE);
  PutU16(Out, Id);
  // One byte for the missions of a quest, against two for the quests in QuestLog.
  PutU8(Out, static_cast<uint8_t>(Missions.size()));
  for (const auto& [Name, Description] : Missions) {
    PutString(Out, Name);
    PutString(Out, Description);
  }
  return Out;
}

TBytes ObjectInfo(const std::vector<TObjectName>& Names) {
  TBytes Out = Packet(OBJECT_INFO);
  PutU8(Out, static_cast<uint8_t>(Names.size()));
  for (const auto& N : Names) {
    PutU16(Out, N.Type);
    PutU8(Out, N.Data);
    PutString(Out, N.Name);
  }
  return Out;
}

TBytes PlayerInventory(const std::vector<TItemCount>& Items) {
  TBytes Out = Packet(PLAYER_INVENTORY);
  PutU16(Out, static_cast<uint16_t>(Items.size()));
  for (const auto& I : Items) {
    PutU16(Out, I.Type);
    PutU8(Out, I.Data);
    PutU16(Out, I.Amount);
  }
  return Out;
}

// ---------------------------------------------------------------------------
// The market.

TBytes MarketEnter(uint64_t Gold, uint8_t ActiveOffers, const std::vector<TDepotCount>& Depot) {
  TBytes Out = Packet(MARKET_ENTER);
  PutU64(Out, Gold);
  PutU8(Out, ActiveOffers);
  PutU16(Out, static_cast<uint16_t>(Depot.size()));
  for (const TDepotCount& Item : Depot) {
    PutU16(Out, Item.Type);
    PutU16(Out, Item.Amount);
  }
  return Out;
}

TBytes MarketLeave() { return Packet(MARKET_LEAVE); }

TBytes MarketDetail(uint16_t Type, const std::vector<std::string>& Details, const std::vector<TMarketRecord>& Buy,
                    const std::vector<TMarketRecord>& Sell) {
  // Checked before anything is built. The loop below would otherwise drop the surplus silently.
  if (Details.size() > 16) throw std::invalid_argument("more than 16 market details");
  TBytes Out = Packet(MARKET_DETAIL);
  PutU16(Out, Type);
  // The packet has a fixed 16 texts and no count, so missing ones are filled with empty strings:
  // three details are followed by 13 empty texts. The position of a text is what identifies it.
  for (size_t i = 0; i < 16; ++i) PutString(Out, i < Details.size() ? Details[i] : std::string());
  for (const auto* Side : {&Buy, &Sell}) {
    PutU8(Out, static_cast<uint8_t>(Side->size()));
    for (const TMarketRecord& R : *Side) {
      PutU32(Out, R.Transactions);
      PutU32(Out, R.TotalPrice);
      PutU32(Out, R.HighestPrice);
      PutU32(Out, R.LowestPrice);
    }
  }
  return Out;
}

TBytes MarketBrowse(uint16_t Request, const std::vector<TMarketOfferWire>& Buy,
                    const std::vector<TMarketOfferWire>& Sell) {
  // Request is either an object type or one of two special values for the player's own lists.
  // Those lists mix types and have one trader, so each offer carries its type and no name. When
  // browsing a type it is the other way round.
  const bool Own = Request == MARKET_REQUEST_HISTORY || Request == MARKET_REQUEST_OWN_OFFERS;
  TBytes Out = Packet(MARKET_BROWSE);
  PutU16(Out, Request);
  for (const auto* Side : {&Buy, &Sell}) {
    PutU32(Out, static_cast<uint32_t>(Side->size()));
    for (const TMarketOfferWire& O : *Side) {
      PutU32(Out, O.Timestamp);
      PutU16(Out, O.Counter);
      if (Own) PutU16(Out, O.Type);
      PutU16(Out, O.Amount);
      PutU32(Out, O.Price);
      // Completes the three layouts: a history entry takes 15 bytes with its state, an own offer
      // 14 without it, and an offer found by type 12 plus the trader's name.
      if (Request == MARKET_REQUEST_HISTORY) PutU8(Out, O.State);
      if (!Own) PutString(Out, O.Trader);
    }
  }
  return Out;
}

}  // namespace tools::game
