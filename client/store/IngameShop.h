// The store manager, as far as the game login fills it: the base address of
// the store's image downloads and the smallest number of coins a transfer
// may move.
#pragma once

#include <cstdint>
#include <string>

#include "protocol/Singleton.h"

class TIngameShopManager : public TSingleton<TIngameShopManager> {
 public:
  TIngameShopManager() = default;
  ~TIngameShopManager() override = default;

  void setImageBaseAddress(const std::string& Address) { ImageBaseAddress = Address; }
  const std::string& getImageBaseAddress() const { return ImageBaseAddress; }
  void setCoinTransferStep(uint16_t Step) { CoinTransferStep = Step; }
  uint16_t getCoinTransferStep() const { return CoinTransferStep; }
  // A transfer below the step is refused with "You don't have enough coins
  // to transfer.".
  bool isTransferAllowed(uint32_t Coins) const { return Coins >= CoinTransferStep; }

 private:
  std::string ImageBaseAddress;
  uint16_t CoinTransferStep = 0;
};
