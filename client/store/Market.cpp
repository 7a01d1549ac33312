#include "store/Market.h"

#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "shell/MainWindow.h"

bool MarketRequestPending = false;
int MarketDialog = MARKETDIALOG_NONE;

void ResetMarket() {}

CGUIComponent* OpenStoreDialog() { return nullptr; }

void OpenStore(bool Flag, int Reason, const char* CategoryName) {
  if (!Flag) {
    GUIMessageQueue.PushMessage({MSG_STORE_DIALOG, 0, 0});
    return;
  }
  SendOpenPremiumShop(Reason, CategoryName != nullptr ? CategoryName : "");
  StopStoreButtonHighlight();
}
