#include "world/Creatures.h"

#include "support/MyException.h"

namespace {

// The regular records and one overflow record.
TCreature CreatureTable[CREATURES + 1];

}  // namespace

TCreature* AssignCreatureSlot(uint32_t OldCreatureID, uint32_t NewCreatureID) {
  ORVEK_TRY {
    ORVEK_CHECK(NewCreatureID!=0);
    TCreature* Slot = &CreatureTable[CREATURES];
    for (int i = 0; i < CREATURES; ++i) {
      const uint32_t ID = CreatureTable[i].CreatureID;
      if (ID == OldCreatureID || ID == NewCreatureID) {
        Slot = &CreatureTable[i];
        break;
      }
    }
    Slot->Unpassable = true;
    Slot->CreatureID = NewCreatureID;
    return Slot;
  }
  ORVEK_CATCH2(NewCreatureID, OldCreatureID)
}

TCreature* GetCreature(uint32_t CreatureID) {
  ORVEK_CHECK(CreatureID!=0);
  for (int i = 0; i < CREATURES; ++i)
    if (CreatureTable[i].CreatureID == CreatureID) return &CreatureTable[i];
  return nullptr;
}

void MarkCreatureOffMap(uint32_t CreatureID) {
  ORVEK_TRY {
    if (CreatureID == 0) return;
    TCreature* Creature = GetCreature(CreatureID);
    if (Creature != nullptr) Creature->OnMap = false;
  }
  ORVEK_CATCH1(CreatureID)
}
