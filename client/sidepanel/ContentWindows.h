// The content windows' identifiers and the factories of the windows that the
// GUI messages open. Until the side panel is built only the battle list and
// the NPC trade window are made, each an empty frame around its body.
#pragma once

class CContentWindow;

enum EContentWindowID : int {
  BATTLE_WINDOW = 7,
  NPCTRADE_WINDOW = 10,
};

// The battle list, without a body yet.
CContentWindow* CreateBattleWindow();
// The NPC trade window around its body, a CNPCTradeWindow.
CContentWindow* CreateNPCTradeWindow();
