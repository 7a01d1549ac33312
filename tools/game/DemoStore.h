// The demo world's store: a category tree (a highlighted category, one with
// a subcategory), offers with badges, a sale, an unavailable offer, a
// bundle, a name change and one that the server refuses, a coin balance
// that purchases and gifts lower, and a coin history in pages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/game/GameServer.h"
#include "tools/game/GameWire.h"

namespace tools::game {

class TDemoStore {
 public:
  static constexpr uint32_t NAME_CHANGE_OFFER = 7;
  static constexpr uint32_t REFUSED_OFFER = 10;

  // Now: the time the sale ends and the history counts from (seconds since
  // 1970).
  explicit TDemoStore(uint32_t Now);

  // The answer to a store command; none for other commands.
  std::vector<TBytes> Answer(const TCommand& Command);

  TShopBalance Balance{1000, 500};
  // Newest first.
  std::vector<TShopHistoryEntry> History;

 private:
  std::vector<TShopCategory> Tree() const;
  std::vector<TShopOffer> Offers(const std::string& Category) const;
  std::optional<TShopOffer> FindOffer(uint32_t Id) const;
  TBytes HistoryPage(uint32_t Page) const;
  std::vector<TBytes> Buy(const TShopOffer& Offer, const std::string& NewName);

  uint32_t Now;
};

}  // namespace tools::game
