#include "store/Market.h"

bool MarketRequestPending = false;
int MarketDialog = MARKETDIALOG_NONE;

void ResetMarket() {}
