// Packets that change the look of the map without moving anything: the
// ambient light, graphical effects and missiles, and the state of one
// creature. Each reads all of its fields, whether or not the creature is
// known; an unknown creature id is no error.
#include "protocol/GamePackets.h"
#include "protocol/Network.h"
#include "protocol/PacketPosition.h"
#include "support/MyException.h"
#include "world/Creatures.h"
#include "world/Effects.h"
#include "world/Light.h"
#include "world/Map.h"
#include "world/Player.h"

void ReceiveAmbiente() {
  ORVEK_TRY {
    const int Intensity = GetByte();
    const int Color = GetByte();
    SetAmbientLight(Intensity, Color);
  }
  ORVEK_CATCH0()
}

// ReadWindowPosition turns the map position of the packet into a field of the visible window, and
// the error report shows that field. With the player at 100, 100 the map field 101, 100 becomes rx
// 9 and ry 6.
void ReceiveGraphicalEffect() {
  int rx = 0;
  int ry = 0;
  ORVEK_TRY {
    int rz = 0;
    ReadWindowPosition(rx, ry, rz);
    const int Type = GetByte();
    AddGraphicalEffect(rx, ry, rz, Type);
  }
  ORVEK_CATCH2(rx, ry)
}

// Both ends are window fields, but only the start goes into the error report. The type is not
// checked here; AddMissile refuses one above the highest known.
void ReceiveMissileEffect() {
  int sx = 0;
  int sy = 0;
  ORVEK_TRY {
    int sz = 0;
    ReadWindowPosition(sx, sy, sz);
    int tx = 0, ty = 0, tz = 0;
    ReadWindowPosition(tx, ty, tz);
    const int Type = GetByte();
    AddMissile(sx, sy, sz, tx, ty, tz, Type);
  }
  ORVEK_CATCH2(sx, sy)
}

// An unknown creature gives a null pointer and is skipped, but an ID of 0 is an error raised by
// the lookup.
void ReceiveCreatureHealth() {
  // Declared before the try block so that the error report can name the creature.
  uint32_t CreatureID = 0;
  ORVEK_TRY {
    CreatureID = GetU32();
    TCreature* Creature = GetCreature(CreatureID);
    const int Health = GetByte();
    if (Creature != nullptr) Creature->Health = Health;
  }
  ORVEK_CATCH1(CreatureID)
}

void ReceiveCreatureLight() {
  uint32_t CreatureID = 0;
  ORVEK_TRY {
    CreatureID = GetU32();
    TCreature* Creature = GetCreature(CreatureID);
    const int Brightness = GetByte();
    const int Color = GetByte();
    if (Creature != nullptr) {
      Creature->LightBrightness = Brightness;
      Creature->LightColor = Color;
    }
  }
  ORVEK_CATCH1(CreatureID)
}

// The outfit has two forms, and the type tells which bytes follow: four colors and the add-ons for
// a type other than 0, else one 16-bit object type. The mount ends both. Everything is read into
// locals and checked before the creature is touched, so a refused outfit leaves the old one whole.
// The check also runs for a creature that is not known.
void ReceiveCreatureOutfit() {
  uint32_t CreatureID = 0;
  ORVEK_TRY {
    CreatureID = GetU32();
    TCreature* Creature = GetCreature(CreatureID);
    const int OutfitType = GetU16();
    int OutfitData[4] = {};
    int AddOns = 0;
    if (OutfitType != 0) {
      for (int& Color : OutfitData) Color = GetByte();
      AddOns = GetByte();
    } else {
      // Two bytes stand here in place of five. The other three entries and the add-ons keep their
      // 0, which clears what an earlier colored outfit left in the creature.
      OutfitData[0] = GetU16();
    }
    const int Mount = GetU16();
    CheckCreatureOutfit(OutfitType, OutfitData[0], Mount);
    if (Creature != nullptr) {
      Creature->OutfitType = OutfitType;
      for (int i = 0; i < 4; ++i) Creature->OutfitData[i] = OutfitData[i];
      Creature->AddOns = AddOns;
      Creature->Mount = Mount;
      // Comes last so that it works from the new type, colors, add-ons and mount together.
      Creature->RebuildAnimations();
    }
  }
  ORVEK_CATCH1(CreatureID)
}

// The own player's speed is kept in two places. PlayerData takes both values even if the player's
// creature is not known; the creature record takes only the current speed.
void ReceiveCreatureSpeed() {
  uint32_t CreatureID = 0;
  ORVEK_TRY {
    CreatureID = GetU32();
    const int BaseSpeed = GetU16();
    const int Speed = GetU16();
    if (CreatureID == GetPlayerID()) {
      PlayerData.BaseSpeed = BaseSpeed;
      PlayerData.Speed = Speed;
    }
    if (TCreature* Creature = GetCreature(CreatureID)) Creature->Speed = Speed;
  }
  ORVEK_CATCH1(CreatureID)
}

namespace {

// A creature packet of one byte after the id; Check sees the value first,
// whether or not the creature is known.
template <typename TStore>
void ReceiveCreatureByte(uint32_t& CreatureID, TStore Store, void (*Check)(int) = nullptr) {
  // Written through the reference at once, so the caller's error report has the ID if a later step
  // throws.
  CreatureID = GetU32();
  TCreature* Creature = GetCreature(CreatureID);
  const int Value = GetByte();
  // Throws for a bad value, so nothing is stored then. Packets whose every value is allowed, such
  // as the unpass flag, pass no Check.
  if (Check != nullptr) Check(Value);
  if (Creature != nullptr) Store(*Creature, Value);
}

}  // namespace

// CheckCreatureEmblems judges several flags in one call. The skull is its second argument, and the
// zeros stand in for the flags this packet does not carry.
void ReceiveCreatureSkull() {
  uint32_t CreatureID = 0;
  ORVEK_TRY {
    // A skull without picture ends the connection here, not the drawing.
    ReceiveCreatureByte(
        CreatureID, [](TCreature& C, int Value) { C.PKFlag = Value; },
        [](int Value) { CheckCreatureEmblems(0, Value, 0); });
  }
  ORVEK_CATCH1(CreatureID)
}

// The party flag is the first argument of the check. In the skull's place it would be held to the
// skull's limit.
void ReceiveCreatureParty() {
  uint32_t CreatureID = 0;
  ORVEK_TRY {
    ReceiveCreatureByte(
        CreatureID, [](TCreature& C, int Value) { C.PARTYFlag = Value; },
        [](int Value) { CheckCreatureEmblems(Value, 0, 0); });
  }
  ORVEK_CATCH1(CreatureID)
}

void ReceiveCreatureUnpass() {
  uint32_t CreatureID = 0;
  ORVEK_TRY {
    ReceiveCreatureByte(CreatureID, [](TCreature& C, int Value) { C.Unpassable = Value != 0; });
  }
  ORVEK_CATCH1(CreatureID)
}

// Kind 1 starts a temporary mark and every other kind sets the permanent one. Color 255 removes a
// permanent mark but is an ordinary color for a temporary one.
void ReceiveCreatureMarks() {
  ORVEK_TRY {
    const uint32_t CreatureID = GetU32();
    const int Kind = GetByte();
    const int Color = GetByte();
    TCreature* Creature = GetCreature(CreatureID);
    if (Creature == nullptr) return;
    if (Kind == 1)
      Creature->StartTemporaryMark(Color);
    else
      Creature->SetPermanentMark(Color);
  }
  ORVEK_CATCH0()
}

// The value has two bytes, unlike the one-byte flags above.
void ReceiveCreaturePvpHelpers() {
  uint32_t CreatureID = 0;
  ORVEK_TRY {
    CreatureID = GetU32();
    const int Value = GetU16();
    if (TCreature* Creature = GetCreature(CreatureID)) Creature->PvpHelper = Value;
  }
  ORVEK_CATCH1(CreatureID)
}

void ReceiveCreatureType() {
  uint32_t CreatureID = 0;
  ORVEK_TRY {
    CreatureID = GetU32();
    const int Type = GetByte();
    if (TCreature* Creature = GetCreature(CreatureID)) Creature->CreatureType = Type;
  }
  ORVEK_CATCH1(CreatureID)
}
