#include "sidepanel/ContentWindowsAttack.h"

uint32_t BattleListHoverID = 0;
