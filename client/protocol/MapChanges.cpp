// One thing created, replaced or removed on a field, and creatures moving
// from field to field, checked against the client's own picture of the
// fields.
#include <cstdlib>
#include <string>

#include "protocol/GamePackets.h"
#include "protocol/Network.h"
#include "protocol/PacketPosition.h"
#include "support/MyException.h"
#include "world/Automap.h"
#include "world/Creatures.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"
#include "world/Walking.h"

namespace {

// These three values announce a creature record where an object type would otherwise stand in the
// packet.
bool IsCreatureMarker(int Value) { return Value == UNKNOWNCREATURE || Value == OUTDATEDCREATURE || Value == CREATURE; }

// Takes window coordinates. A change on a floor other than the player's leaves the automap as it
// is.
void UpdateAutomap(int rx, int ry, int rz) {
  if (rz == GetPlayerWindowZ()) UpdateAutomapField(rx, ry);
}

// Clears the flag only: the creature's record stays, and so does its object on the field. An
// unknown id is ignored.
void ClearOnMap(uint32_t CreatureID) {
  if (TCreature* Creature = GetCreature(CreatureID)) Creature->OnMap = false;
}

// For an object of type CREATURE, Data holds the creature's id.
void MarkOffMap(const TObjectInstance& Object) {
  if (Object.Type != CREATURE) return;
  ClearOnMap(uint32_t(Object.Data));
}

// The rest of a field position whose x is already read, and the stack
// position of an object on that field; the field is converted to window
// coordinates after all of it is read.
void ReadFieldSlot(int& rx, int& ry, int& rz, int& Position) {
  // Packet order is x, y, z, stack position. The range check needs world coordinates, so it comes
  // before WorldToWindow overwrites all three in place. With the player at 1000, 1000, 7, the
  // position 1002, 1000, 7 becomes 10, 6, 0.
  ry = GetU16();
  rz = GetByte();
  CheckMapPosition(rx, ry, rz);
  Position = GetByte();
  WorldToWindow(rx, ry, rz);
}

// A thing of a create or change packet: a creature object or an object with
// its details.
TObjectInstance ReadThing(int rx, int ry, int rz) {
  // Whichever marker was read, the field gets an object of type CREATURE with the id as its data,
  // so later code has to compare with CREATURE only. Any other value is the object type itself,
  // and its details follow in the packet.
  const int Value = GetU16();
  if (IsCreatureMarker(Value)) return TObjectInstance(CREATURE, int(ReadCreature(Value, rx, ry, rz)));
  TObjectInstance Object(Value, 0);
  Object.ReadDetails();
  return Object;
}

std::string ObjectText(const TObjectInstance& Object) {
  return " (" + std::to_string(Object.Type) + "," + std::to_string(Object.Data) + ")";
}

// The objects of a field in display order up to the first empty one, and
// its ten slots in stack order.
std::string CylinderLines(int rx, int ry, int rz, const char* First, const char* Second) {
  std::string Text = First;
  // GetNextFieldObject takes no arguments and continues the walk begun by GetFirstFieldObject, so
  // no other walk may start inside this loop.
  TObjectInstance Object = GetFirstFieldObject(rx, ry, rz);
  for (int i = 0; i < OBJECTS_PER_POINT && Object.Type != 0; ++i) {
    Text += ObjectText(Object);
    Object = GetNextFieldObject();
  }
  Text += "\n";
  Text += Second;
  const int Count = GetMapPoint(rx, ry, rz).getObjectCount();
  for (int i = 0; i < OBJECTS_PER_POINT; ++i) {
    // Unused slots are written as "(-)", so a field with three objects ends in seven of them.
    if (i < Count)
      Text += ObjectText(GetFieldObject(rx, ry, rz, i));
    else
      Text += "(-)";
  }
  return Text;
}

// A negative Position means that no stack position is involved, and it is left out of the text.
std::string FieldDump(int rx, int ry, int rz, int Position) {
  std::string Text = " hx: " + std::to_string(rx) + " hy: " + std::to_string(ry) + " hz: " + std::to_string(rz);
  if (Position >= 0) Text += " Pos: " + std::to_string(Position);
  Text += "\n";
  return Text + CylinderLines(rx, ry, rz, " Cylinder (1): ", " Cylinder (2): ");
}

// The dump reads the fields at the moment of the throw, so callers have to call this before they
// change anything.
[[noreturn]] void ThrowMisplaced(const char* What, int rx, int ry, int rz, int Position) {
  throw TMyException(__FILE__, __LINE__, What, "", 0, "", 0, FieldDump(rx, ry, rz, Position).c_str());
}

// The object a change or delete packet names must be there; a creature
// object leaves the map with it.
void TakeNamedObject(int rx, int ry, int rz, int Position) {
  // Only checks and clears OnMap; the caller then changes or deletes the object. A Position within
  // the slots but above the last object gives type 0 and is reported here, while one outside the
  // slots already fails in GetFieldObject.
  const TObjectInstance Old = GetFieldObject(rx, ry, rz, Position);
  if (Old.Type == 0) ThrowMisplaced("Object is not where it should be", rx, ry, rz, Position);
  MarkOffMap(Old);
}

// Diagonal neighbours count as a step, and so does no movement at all. A change of floor never
// does.
bool IsStep(int dx, int dy, int dz) { return dz == 0 && std::abs(dx) <= 1 && std::abs(dy) <= 1; }

// East and west win over north and south: a move by 2, -2 looks east (1). With both differences 0
// the direction stays.
void LookTowards(TCreature& Creature, int dx, int dy) {
  if (dx > 0)
    Creature.LookDirection = 1;
  else if (dx < 0)
    Creature.LookDirection = 3;
  else if (dy < 0)
    Creature.LookDirection = 0;
  else if (dy > 0)
    Creature.LookDirection = 2;
}

// A jump: the creature stands at once at its destination, turned towards it.
void Jump(TCreature& Creature, int dx, int dy) {
  // The own creature has its walk cancelled, while another gets a step of no length that replaces
  // the one it may be in. The real position and the fields are left to the caller.
  const bool Own = Creature.CreatureID == GetPlayerID();
  if (Own) CancelPlayerWalk();
  LookTowards(Creature, dx, dy);
  if (!Own) Creature.StartCreatureStep(0, 0, 0);
}

// Starts a step onto the destination; false when its first object is no
// ground.
bool Step(TCreature& Creature, int dx, int dy, int rx, int ry, int rz) {
  // The ground is checked before the step starts, so a refused step leaves the creature's movement
  // untouched. The speed is that of the destination's ground.
  const TObjectInstance Ground = GetFirstFieldObject(rx, ry, rz);
  if (Ground.Type == 0 || !GetTypeFlag(Ground.Type, BANK)) return false;
  Creature.StartCreatureStep(dx, dy, int(GetGroundSpeed(Ground.Type)));
  return true;
}

const char* const NO_CREATURE_TEXT =
    "MoveCreature has been received for a coordinate where there is no creature anymore [bug0000017]";
const char* const NO_BANK_TEXT =
    "MoveCreature has been received for a coordinate where there is no bank as first object [bug0000484]";

}  // namespace

void ReceiveCreateOnMap() {
  int rx = 0;
  int ry = 0;
  // Stack position 255 lets AddFieldObject choose the place; another value is the exact slot to
  // insert at. When the thing is the own creature, the server has placed it anew and a predicted
  // walk no longer holds.
  ORVEK_TRY {
    rx = GetU16();
    int rz = 0, Position = 0;
    ReadFieldSlot(rx, ry, rz, Position);
    const TObjectInstance Object = ReadThing(rx, ry, rz);
    if (Position == 255)
      AddFieldObject(rx, ry, rz, Object);
    else
      InsertFieldObject(rx, ry, rz, Position, Object);
    if (Object.Type == CREATURE && uint32_t(Object.Data) == GetPlayerID()) CancelPlayerWalk();
    UpdateAutomap(rx, ry, rz);
  }
  ORVEK_CATCH2(rx, ry)
}

void ReceiveChangeOnMap() {
  int rx = 0;
  int ry = 0;
  // In both forms OnMap is cleared before the new record is read. When the record is for the same
  // creature, reading it can set the flag again; the other order would leave a visible creature
  // marked as off the map.
  ORVEK_TRY {
    rx = GetU16();
    if (rx == 0xFFFF) {
      ClearOnMap(GetU32());
      const int Value = GetU16();
      if (!IsCreatureMarker(Value))
        throw TMyException(__FILE__, __LINE__, "Received an object when a creature was expected.", "", 0, "", 0, "");
      // The packet names no field: the creature keeps its field and its
      // position.
      ReadCreature(Value, NO_FIELD, 0, 0);
      return;
    }
    int rz = 0, Position = 0;
    ReadFieldSlot(rx, ry, rz, Position);
    TakeNamedObject(rx, ry, rz, Position);
    const TObjectInstance Object = ReadThing(rx, ry, rz);
    ChangeFieldObject(rx, ry, rz, Position, Object);
    UpdateAutomap(rx, ry, rz);
  }
  ORVEK_CATCH2(rx, ry)
}

void ReceiveDeleteOnMap() {
  int rx = 0;
  int ry = 0;
  ORVEK_TRY {
    rx = GetU16();
    if (rx == 0xFFFF) {
      // An x of 0xFFFF means that an id follows instead of a field. The creature's object stays in
      // its slot, and the automap needs no update.
      ClearOnMap(GetU32());
      return;
    }
    int rz = 0, Position = 0;
    ReadFieldSlot(rx, ry, rz, Position);
    TakeNamedObject(rx, ry, rz, Position);
    DeleteFieldObject(rx, ry, rz, Position);
    UpdateAutomap(rx, ry, rz);
  }
  ORVEK_CATCH2(rx, ry)
}

void ReceiveMoveCreature() {
  // The player's field is checked before a byte of the packet is read, so a client whose fields
  // have gone wrong fails here and not in a later move.
  ORVEK_TRY {
    // The own creature must stand on the player's field, unless that field
    // is full and it was left out.
    const int px = PLAYER_WINDOW_X, py = PLAYER_WINDOW_Y, pz = GetPlayerWindowZ();
    bool Found = false;
    TObjectInstance Object = GetFirstFieldObject(px, py, pz);
    for (int i = 0; i < OBJECTS_PER_POINT && Object.Type != 0 && !Found; ++i) {
      Found = Object.Type == CREATURE && uint32_t(Object.Data) == GetPlayerID();
      Object = GetNextFieldObject();
    }
    if (!Found && GetFieldObject(px, py, pz, OBJECTS_PER_POINT - 1).Type == 0)
      ThrowMisplaced("Player object is not where it should be", px, py, pz, -1);

    const int x = GetU16();
    if (x == 0xFFFF) {
      const uint32_t CreatureID = GetU32();
      // In both branches dx, dy and dz hold the destination in world coordinates, not a
      // difference; the called functions work out the distance.
      int dx = 0, dy = 0, dz = 0;
      ReadMapPosition(dx, dy, dz);
      MoveCreatureById(CreatureID, dx, dy, dz);
    } else {
      const int y = GetU16();
      const int z = GetByte();
      CheckMapPosition(x, y, z);
      const int Position = GetByte();
      int dx = 0, dy = 0, dz = 0;
      ReadMapPosition(dx, dy, dz);
      MoveCreatureFromField(x, y, z, Position, dx, dy, dz);
    }
  }
  ORVEK_CATCH0()
}

// The distance is taken in world coordinates, and the window coordinates serve only to reach the
// fields. The fields change last, after the checks: Old is a copy, so it can be added to the
// destination once its slot is deleted.
void MoveCreatureFromField(int sx, int sy, int sz, int Position, int tx, int ty, int tz) {
  ORVEK_TRY {
    const int dx = tx - sx, dy = ty - sy, dz = tz - sz;
    int srx = sx, sry = sy, srz = sz;
    WorldToWindow(srx, sry, srz);
    int trx = tx, try_ = ty, trz = tz;
    WorldToWindow(trx, try_, trz);

    std::string Error;
    const TObjectInstance Old = GetFieldObject(srx, sry, srz, Position);
    TCreature* Creature = nullptr;
    if (Old.Type != CREATURE) {
      Error = NO_CREATURE_TEXT;
      // An empty slot adds nothing to the message, while an object adds its type and data, as in
      // "(114, 0)" for a parcel.
      if (Old.Type != 0) {
        const char* Kind = Old.Type == UNKNOWNCREATURE    ? " (UNKNOWNCREATURE, "
                           : Old.Type == OUTDATEDCREATURE ? " (OUTDATEDCREATURE, "
                                                          : nullptr;
        Error += Kind != nullptr ? std::string(Kind) : " (" + std::to_string(Old.Type) + ", ";
        Error += std::to_string(Old.Data) + ")";
      }
    } else {
      Creature = GetCreature(uint32_t(Old.Data));
      // Without a record there is no step and no position to update, but the object still moves
      // between the fields below.
      if (Creature != nullptr) {
        if (!IsStep(dx, dy, dz))
          Jump(*Creature, dx, dy);
        else if (!Step(*Creature, dx, dy, trx, try_, trz))
          Error = NO_BANK_TEXT;
        // This also runs when Step has refused, so the dump shows the destination as the real
        // position while the fields still hold the creature at its start.
        Creature->RealX += dx;
        Creature->RealY += dy;
        Creature->RealZ += dz;
      }
    }

    if (!Error.empty()) {
      std::string Dump =
          " StartX: " + std::to_string(srx) + " StartY: " + std::to_string(sry) + " StartZ: " + std::to_string(srz) +
          "\n RNum: " + std::to_string(Position) + "\n DestX: " + std::to_string(trx) +
          " DestY: " + std::to_string(try_) + " DestZ: " + std::to_string(trz) + "\n dx: " + std::to_string(dx) +
          " dy: " + std::to_string(dy) + " dz: " + std::to_string(dz) + "\n abs_sx: " + std::to_string(sx) +
          " abs_sy: " + std::to_string(sy) + " abs_sz: " + std::to_string(sz) + "\n abs_zx: " + std::to_string(tx) +
          " abs_zy: " + std::to_string(ty) + " abs_zz: " + std::to_string(tz) + "\n";
      // Listing a field can throw as well. Catching that here keeps the first error as the one
      // reported, with the listings finished so far.
      try {
        Dump += CylinderLines(srx, sry, srz, " Start Cylinder (1): ", " Start Cylinder (2): ") + "\n";
        Dump += CylinderLines(trx, try_, trz, " Destination Cylinder (1): ", " Destination Cylinder (2): ");
      } catch (const TMyException& Listing) {
        Dump += "\nException during cylinder looping: \n" + Listing.getErrorMessage();
      }
      // Set only for the missing ground; when the slot held no creature there is no record to
      // describe.
      if (Creature != nullptr) {
        Dump += "\n ID: " + std::to_string(Creature->CreatureID) + " Name: " + Creature->Name +
                "\n RealX: " + std::to_string(Creature->RealX) + " RealY: " + std::to_string(Creature->RealY) +
                " RealZ: " + std::to_string(Creature->RealZ) + "\n DeltaX: " + std::to_string(Creature->DeltaX) +
                " DeltaY: " + std::to_string(Creature->DeltaY);
      }
      throw TMyException(__FILE__, __LINE__, Error.c_str(), "", 0, "", 0, Dump.c_str());
    }

    DeleteFieldObject(srx, sry, srz, Position);
    UpdateAutomap(srx, sry, srz);
    AddFieldObject(trx, try_, trz, Old);
    UpdateAutomap(trx, try_, trz);
  }
  ORVEK_CATCH0()
}

// The packet gives no source, so the distance comes from the position in the record. An id without
// a record is ignored.
void MoveCreatureById(uint32_t CreatureID, int tx, int ty, int tz) {
  ORVEK_TRY {
    TCreature* Creature = GetCreature(CreatureID);
    if (Creature == nullptr) return;
    const int dx = tx - Creature->RealX, dy = ty - Creature->RealY, dz = tz - Creature->RealZ;
    int trx = tx, try_ = ty, trz = tz;
    WorldToWindow(trx, try_, trz);
    if (IsStep(dx, dy, dz)) {
      // Thrown before the record or a field has changed, so a refused step by id leaves the
      // creature where it was.
      if (!Step(*Creature, dx, dy, trx, try_, trz))
        throw TMyException(__FILE__, __LINE__, NO_BANK_TEXT, "", 0, "", 0, "");
    } else {
      Jump(*Creature, dx, dy);
    }
    // The creature's object leaves the field it stood on, so that it is not
    // shown on two fields.
    int orx = Creature->RealX, ory = Creature->RealY, orz = Creature->RealZ;
    WorldToWindow(orx, ory, orz);
    if (IsInsideWindow(orx, ory, orz)) {
      // RealX, RealY and RealZ still name the old field here, which is why they are set only after
      // this search. An old field outside the window has nothing to remove.
      const int Count = GetMapPoint(orx, ory, orz).getObjectCount();
      for (int i = 0; i < Count; ++i) {
        const TObjectInstance Object = GetFieldObject(orx, ory, orz, i);
        // Both parts are needed, since the data of an ordinary object could equal the id.
        if (Object.Type == CREATURE && uint32_t(Object.Data) == CreatureID) {
          DeleteFieldObject(orx, ory, orz, i);
          UpdateAutomap(orx, ory, orz);
          // The deletion shortens the stack, so Count no longer holds and the loop has to end.
          break;
        }
      }
    }
    Creature->RealX = tx;
    Creature->RealY = ty;
    Creature->RealZ = tz;
    AddFieldObject(trx, try_, trz, TObjectInstance(CREATURE, int(CreatureID)));
    UpdateAutomap(trx, try_, trz);
  }
  ORVEK_CATCH0()
}
