#include "sidepanel/ContentWindows.h"

#include "sidepanel/ContentWindowsTrade.h"
#include "sidepanel/DialogWindow.h"

CContentWindow* CreateBattleWindow() { return new CContentWindow(BATTLE_WINDOW, nullptr); }

CContentWindow* CreateNPCTradeWindow() { return new CContentWindow(NPCTRADE_WINDOW, new CNPCTradeWindow); }
