// The market's words that the market commands send and the market packets
// carry: the three offer lists and an offer's id. The market model
// (store/Market.h) keeps the offers themselves.
#pragma once

#include <cstdint>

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
