// The shared encoding of things and map fields, and the map packets built on
// it: the full map, the four rows and one field.
#include <bitset>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "protocol/GamePackets.h"
#include "protocol/Network.h"
#include "protocol/PacketPosition.h"
#include "support/MyException.h"
#include "support/Utils.h"
#include "world/Automap.h"
#include "world/Creatures.h"
#include "world/FieldFiller.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"
#include "world/Walking.h"

// Decodes the server's map descriptions into the window's fields and the creature records. Full
// map and row packets settle the player position, clear or shift the window, then have ReadMapArea
// call ReadField field by field; a single field packet calls ReadField directly. ReadField takes
// things until an end value, handing creatures to ReadCreature and objects to ReadObjectDetails.
// FieldSkipCount is shared between those calls: it holds how many coming fields are empty and have
// no bytes of their own. It runs on across columns and floors, so it must be 0 before a new
// description starts.
int FieldSkipCount = 0;

namespace {

// Values from here up end a field instead of naming a thing, and the amount above 0xFF00 counts
// the empty fields that follow. 0xFF03 ends the current field and skips the next three.
constexpr int FIELD_END = 0xFF00;

}  // namespace

// ---------------------------------------------------------------------------
// Things.

namespace {

// TObjectInstance::ReadDetails, which also gives the record of the object's
// type (null when the type is not in the table, where the checked queries
// fail with their errors).
const TObjectType* ReadObjectDetails(TObjectInstance& Object) {
  // The bytes come in a fixed order: the mark, one data byte if the type has at least one of the
  // three flags, then a phase byte if it has more than one phase. One byte too many or too few
  // would shift everything after it in the packet.
  const int Type = Object.Type;
  ORVEK_TRY {
    Object.SetMark(GetByte());
    // A type of the table answers its questions from one lookup; any other
    // takes the checked queries below, which fail with their errors.
    if (const TObjectType* Known = Type != CREATURE ? FindObjectType(Type) : nullptr) {
      const std::bitset<256>& Flags = Known->Flags;
      if (Flags.test(LIQUIDCONTAINER) || Flags.test(LIQUIDPOOL) || Flags.test(CUMULATIVE)) Object.Data = GetByte();
      // Frame group 0 gives the phase count and, with more than one phase,
      // the animation. Group 0 is the first group unless a group of a
      // negative id comes before it.
      const auto& Groups = Known->FrameGroups;
      auto Group = Groups.begin();
      // Ids ascend, so a first id above 0 means that there is no group 0, while one below 0 leaves
      // it possible further on and needs the lookup.
      if (Group != Groups.end() && Group->first != 0) Group = Group->first < 0 ? Groups.find(0) : Groups.end();
      if (Group != Groups.end() && Group->second.Phases > 1) {
        Object.SetAnimation(Group->second.Animation, false);
        // The phase is read even when no animation was set, to keep the stream in step.
        const uint8_t Phase = GetByte();
        if (Object.Animation) Object.Animation->SetPhase(Phase);
      }
      return Known;
    }
    if (GetTypeFlag(Type, LIQUIDCONTAINER) || GetTypeFlag(Type, LIQUIDPOOL) || GetTypeFlag(Type, CUMULATIVE))
      Object.Data = GetByte();
    if (GetObjectPhases(Type) > 1) {
      Object.SetAnimation(GetObjectTypeAnimation(Type), false);
      const uint8_t Phase = GetByte();
      if (Object.Animation) Object.Animation->SetPhase(Phase);
    }
    return nullptr;
  }
  ORVEK_CATCH0()
}

}  // namespace

void TObjectInstance::ReadDetails() { ReadObjectDetails(*this); }

namespace {

// Fields 5 to 19 of a creature description, into Creature or dropped when it
// is null. Guild: the full form only.
void ReadCreatureDetails(TCreature* Creature, bool Guild) {
  // Built only when there is no record to fill: the bytes must still be read to reach the next
  // thing, and this spare creature takes them.
  std::optional<TCreature> Dropped;
  TCreature& C = Creature != nullptr ? *Creature : Dropped.emplace();
  C.Health = GetByte();
  C.LookDirection = GetByte();
  // The look and the emblems are checked before they are stored: a value
  // the map cannot show ends the connection and never reaches a frame.
  const int OutfitType = GetU16();
  int OutfitData[4] = {};
  int AddOns = 0;
  // A nonzero outfit is followed by four colours and the add-ons, five bytes in all; outfit 0 is
  // followed by a two-byte item type instead.
  if (OutfitType != 0) {
    for (int& Color : OutfitData) Color = GetByte();
    AddOns = GetByte();
  } else {
    OutfitData[0] = GetU16();
  }
  const int Mount = GetU16();
  CheckCreatureOutfit(OutfitType, OutfitData[0], Mount);
  C.OutfitType = OutfitType;
  if (OutfitType != 0) {
    for (int i = 0; i < 4; ++i) C.OutfitData[i] = OutfitData[i];
    C.AddOns = AddOns;
  } else {
    C.OutfitData[0] = OutfitData[0];
  }
  C.Mount = Mount;
  C.LightBrightness = GetByte();
  C.LightColor = GetByte();
  C.Speed = GetU16();
  const int PKFlag = GetByte();
  const int PARTYFlag = GetByte();
  // The short form has no guild byte, so the stored flag is checked and written back unchanged.
  const int GUILDFlag = Guild ? GetByte() : C.GUILDFlag;
  CheckCreatureEmblems(PARTYFlag, PKFlag, GUILDFlag);
  C.PKFlag = PKFlag;
  C.PARTYFlag = PARTYFlag;
  C.GUILDFlag = GUILDFlag;
  C.CreatureType = GetByte();
  const int Speech = GetByte();
  if (Creature != nullptr) C.SetSpeechFlag(Speech);
  C.SetPermanentMark(GetByte());
  C.PvpHelper = GetU16();
  C.Unpassable = GetByte() != 0;
  if (Creature != nullptr) C.RebuildAnimations();
}

}  // namespace

// Returns the id even when no record exists for it, so that ReadField can still put the creature
// on the field. A marker that is none of the three forms reads nothing and gives 0.
uint32_t ReadCreature(int Marker, int rx, int ry, int rz) {
  uint32_t CreatureID = 0;
  int Type = Marker;
  ORVEK_TRY {
    TCreature* Creature = nullptr;
    switch (Marker) {
      case UNKNOWNCREATURE: {
        const uint32_t Forget = GetU32();
        CreatureID = GetU32();
        GetByte();
        Creature = AssignCreatureSlot(Forget, CreatureID);
        ORVEK_CHECK1(Creature!=NULL, CreatureID);
        GetString(Creature->Name, CREATURE_NAME_LENGTH);
        if (CreatureID >= FIRST_NONPLAYER_ID) CapitalizeWords(Creature->Name);
        ReadCreatureDetails(Creature, true);
        break;
      }
      case OUTDATEDCREATURE:
        CreatureID = GetU32();
        Creature = GetCreature(CreatureID);
        ReadCreatureDetails(Creature, false);
        break;
      case CREATURE: {
        CreatureID = GetU32();
        Creature = GetCreature(CreatureID);
        const int Direction = GetByte();
        const bool Unpassable = GetByte() != 0;
        if (Creature != nullptr) {
          Creature->LookDirection = Direction;
          Creature->Unpassable = Unpassable;
        }
        break;
      }
      default: return 0;
    }
    if (Creature != nullptr) {
      // A creature changed by id names no field and keeps its position.
      if (rx != NO_FIELD) {
        // Copies, because WindowToWorld turns its arguments into world coordinates in place.
        int x = rx, y = ry, z = rz;
        WindowToWorld(x, y, z);
        Creature->SetPosition(x, y, z);
      }
      Creature->OnMap = true;
      if (CreatureID == GetPlayerID()) PlayerData.Speed = Creature->Speed;
    }
    return CreatureID;
  }
  ORVEK_CATCH2(CreatureID, Type)
}

// ---------------------------------------------------------------------------
// Fields.

void ReadField(int rx, int ry, int rz) {
  // Things are added to what the field already holds, so the packet functions clear or shift the
  // window first. Type and OldType keep the last two values read for the catch below.
  int Type = 0;
  int OldType = 0;
  ORVEK_TRY {
    if (FieldSkipCount > 0) {
      // A skipped field reads nothing, yet still reaches the automap update below.
      --FieldSkipCount;
    } else {
      TFieldFiller Field(rx, ry, rz);
      int n = 0;
      bool Header = true;
      for (;;) {
        OldType = Type;
        Type = GetU16();
        if (Type >= FIELD_END) {
          FieldSkipCount = Type - FIELD_END;
          break;
        }
        // The first value below FIELD_END is a header and is dropped whatever it is. A 0 is
        // therefore accepted here but is an error in a later place.
        if (Header) {
          Header = false;
          continue;
        }
        if (Type == 0) {
          throw TMyException(__FILE__, __LINE__,
                             ("client recieved field with type 0 (" + std::to_string(rx) + "," + std::to_string(ry) +
                              "," + std::to_string(rz) + ")")
                                 .c_str(),
                             "", 0, "", 0, "");
        }
        if (Type == UNKNOWNCREATURE || Type == OUTDATEDCREATURE || Type == CREATURE) {
          const uint32_t CreatureID = ReadCreature(Type, rx, ry, rz);
          // A creature past the last place is still read and its record updated, but it is not put
          // on the field. An object in that position is an error.
          if (n < OBJECTS_PER_POINT) {
            TObjectInstance Creature(CREATURE, int(CreatureID));
            if (!Field.Append(Creature, nullptr)) AppendFieldObject(rx, ry, rz, Creature);
          }
          ++n;
        } else {
          TObjectInstance Object(Type, 0);
          const TObjectType* Known = ReadObjectDetails(Object);
          if (n >= OBJECTS_PER_POINT) {
            throw TMyException(__FILE__, __LINE__,
                               ("creature expected but got " + std::to_string(Type) + " at (" + std::to_string(rx) +
                                "," + std::to_string(ry) + "," + std::to_string(rz) + ")")
                                   .c_str(),
                               "", 0, "", 0, "");
          }
          if (!Field.Append(Object, Known)) AppendFieldObject(rx, ry, rz, Object);
          ++n;
        }
      }
    }
    if (rz == GetPlayerWindowZ()) UpdateAutomapField(rx, ry);
  }
  ORVEK_CATCH2(Type, OldType)
}

void ReadMapArea(int xmin, int ymin, int xmax, int ymax) {
  ORVEK_TRY {
    FieldSkipCount = 0;
    auto ReadRectangle = [&](int rz) {
      for (int rx = xmin; rx <= xmax; ++rx) {
        for (int ry = ymin; ry <= ymax; ++ry) ReadField(rx, ry, rz);
      }
    };
    if (PlayerPositionZ <= 7) {
      for (int rz = 0; rz <= 7; ++rz) ReadRectangle(rz);
    } else {
      for (int rz = 4; rz >= 0; --rz) {
        // Window floor rz shows world floor PlayerPositionZ + 2 - rz, and 15 is the deepest. From
        // floor 14, rz 4 to 1 give floors 12 to 15, and rz 0 would be 16, so four floors are read.
        if (PlayerPositionZ + 2 - rz > 15) break;
        ReadRectangle(rz);
      }
    }
  }
  ORVEK_CATCH2(xmin, ymin)
}

// Unlike ReadMapArea this leaves FieldSkipCount alone, so a run of empty fields can continue from
// one floor into the next. The caller has to set it to 0 before the first floor.
void ReadFloor(int rz) {
  ORVEK_TRY {
    for (int rx = 0; rx < MAPSIZE_X; ++rx) {
      for (int ry = 0; ry < MAPSIZE_Y; ++ry) ReadField(rx, ry, rz);
    }
  }
  ORVEK_CATCH1(rz)
}

// ---------------------------------------------------------------------------
// Packets.

void ReceiveFullMap() {
  int PlayerX = 0;
  int PlayerY = 0;
  // The position is stored before the fields are read, because ReadMapArea picks the floors by it
  // and creatures get their world position from it. All creatures are marked off the map first;
  // reading then marks those present again.
  ORVEK_TRY {
    PlayerX = GetU16();
    PlayerY = GetU16();
    const int PlayerZ = GetByte();
    CheckMapPosition(PlayerX, PlayerY, PlayerZ);
    PlayerPositionX = PlayerX;
    PlayerPositionY = PlayerY;
    PlayerPositionZ = PlayerZ;
    ClearMap();
    MarkAllCreaturesOffMap();
    ReadMapArea(0, 0, MAPSIZE_X - 1, MAPSIZE_Y - 1);
    MapViewChanged = true;
    CancelPlayerWalk();
  }
  ORVEK_CATCH2(PlayerX, PlayerY)
}

namespace {

void ReceiveRow(int dx, int dy, int xmin, int ymin, int xmax, int ymax) {
  // The window moves dx east, dy south: the player the other way.
  CheckMapPosition(PlayerPositionX - dx, PlayerPositionY - dy, PlayerPositionZ);
  // Shifting comes before reading, or the new row would be moved along with the old fields.
  ShiftMapWindow(dx, dy);
  ReadMapArea(xmin, ymin, xmax, ymax);
  MapViewChanged = true;
}

}  // namespace

// With the player at y 1000, dy 1 moves the contents one field south and the player to y 999,
// which frees row 0 for the new fields.
void ReceiveTopRow() {
  ORVEK_TRY { ReceiveRow(0, 1, 0, 0, MAPSIZE_X - 1, 0); }
  ORVEK_CATCH0()
}

void ReceiveRightRow() {
  ORVEK_TRY { ReceiveRow(-1, 0, MAPSIZE_X - 1, 0, MAPSIZE_X - 1, MAPSIZE_Y - 1); }
  ORVEK_CATCH0()
}

void ReceiveBottomRow() {
  ORVEK_TRY { ReceiveRow(0, -1, 0, MAPSIZE_Y - 1, MAPSIZE_X - 1, MAPSIZE_Y - 1); }
  ORVEK_CATCH0()
}

void ReceiveLeftRow() {
  ORVEK_TRY { ReceiveRow(1, 0, 0, 0, 0, MAPSIZE_Y - 1); }
  ORVEK_CATCH0()
}

void ReceiveFieldData() {
  // The field is cleared before it is read, since ReadField only adds. A position outside the
  // window fails in that clearing, before a thing is read.
  int rx = 0;
  int ry = 0;
  ORVEK_TRY {
    int rz = 0;
    ReadWindowPosition(rx, ry, rz);
    ClearField(rx, ry, rz, false);
    FieldSkipCount = 0;
    ReadField(rx, ry, rz);
    if (rz == GetPlayerWindowZ()) UpdateAutomapField(rx, ry);
  }
  ORVEK_CATCH2(rx, ry)
}
