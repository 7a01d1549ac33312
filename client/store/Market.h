// What the market commands need of the market model: the offer id and the
// kinds of offer lists a browse request asks for.
#pragma once

#include <cstdint>

// The store's OpenStore, which the callers of this header also use.
#include "store/IngameShop.h"

// The lists of the market: the player's own offer history, the player's own
// current offers, the offers of one object type.
enum EMarketOfferType : int {
  MARKETOFFERTYPE_OWNHISTORY = 0,
  MARKETOFFERTYPE_OWNOFFER = 1,
  MARKETOFFERTYPE_BROWSEOFFER = 2,
};

// A market offer's id: its end time (seconds since 1970) and a counter that
// tells apart offers of the same end time. Both 0 is the null id.
struct TMarketOfferID {
  uint32_t Timestamp = 0;
  uint16_t Counter = 0;

  uint32_t getTimestamp() const { return Timestamp; }
  uint16_t getCounter() const { return Counter; }
  bool isNull() const { return Timestamp == 0 && Counter == 0; }
};

// The market dialog that is open.
enum EMarketDialog : int {
  MARKETDIALOG_NONE = 0,
  MARKETDIALOG_BROWSE = 1,
  MARKETDIALOG_OWN_OFFERS = 2,
};
// Set by the market dialogs when they send a request, cleared by the
// server's answer; and the open market dialog.
extern bool MarketRequestPending;
extern int MarketDialog;

// Clears the market state (counters, depot items, offer lists, details) at
// shut-down. There is no market model yet.
void ResetMarket();
