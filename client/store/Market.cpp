#include "store/Market.h"

void ResetMarket() {}
