// The battle list's part that the map view reads: the creature that the
// list highlights under the mouse. The list itself is not built yet; until
// it is, nothing is highlighted.
#pragma once

#include <cstdint>

// The creature under the mouse in the battle list, 0 when none; reset each
// time the battle list draws.
extern uint32_t BattleListHoverID;
