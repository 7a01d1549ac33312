#include "store/Market.h"

void ResetMarket() {}

CGUIComponent* OpenStoreDialog() { return nullptr; }
