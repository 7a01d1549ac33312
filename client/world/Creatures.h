// Seam: the least of the creature table that the map needs (finding a record
// by id, its unpassable and on-map flags, placing a creature and marking it
// off the map). The creature table proper replaces this file.
#pragma once

#include <cstdint>

constexpr int CREATURES = 1300;

class TCreature {
 public:
  uint32_t CreatureID = 0;  // 0: free record
  bool Unpassable = true;
  bool OnMap = false;
};

// The record to store NewCreatureID in: the first regular record that holds
// OldCreatureID or NewCreatureID or is free; the overflow record when none.
TCreature* AssignCreatureSlot(uint32_t OldCreatureID, uint32_t NewCreatureID);
// The regular record of that creature, or null.
TCreature* GetCreature(uint32_t CreatureID);
// Clears the on-map flag of that creature's record when it exists.
void MarkCreatureOffMap(uint32_t CreatureID);
