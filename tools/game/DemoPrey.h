// The demo world's prey, imbuing and outfits: three prey slots (an active
// prey, a monster list to choose from and a locked slot), the list reroll
// price, the gold and the bonus rerolls, sent on entering the world; a
// shrine whose use offers the rope for imbuing, with three slots, two groups
// of imbuements and the player's astral sources; and the answers to the
// imbuing, prey and outfit commands: new data, result messages, the new
// balances and the changed outfit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/game/GameServer.h"
#include "tools/game/GameWire.h"
#include "tools/game/PreyWire.h"

namespace tools::game {

class TDemoPrey {
 public:
  // The shrine stands on Shrine; the player's creature is Player.
  TDemoPrey(TPosition Shrine, uint32_t PlayerId);

  // The prey slots, the reroll price, both balances and the bonus rerolls.
  std::vector<TBytes> Enter() const;
  // The answer to an imbuing, prey or outfit command, or to a use of the
  // shrine; Handled is false for other commands. Own is the player's
  // creature on the map, whose outfit a set-outfit command changes.
  std::vector<TBytes> Answer(const TCommand& Command, TCreatureThing& Own, bool& Handled);

  uint64_t Bank = 30000;
  uint64_t Gold = 2500;
  uint32_t BonusRerolls = 2;
  uint32_t ListRerollPrice = 1500;
  std::array<TPreySlotWire, 3> Slots;
  std::array<TImbuingSlotWire, 3> ImbuingSlots;
  std::vector<std::pair<uint16_t, uint16_t>> Sources;

 private:
  TBytes Imbuing() const;
  std::vector<TBytes> Balances() const;
  bool Pay(uint64_t Amount);
  std::vector<TBytes> Imbue(const TApplyImbuement& Apply);
  std::vector<TBytes> Clear(uint8_t Slot);
  std::vector<TBytes> PreyAction(const TPreyAction& Action);
  TBytes OutfitOffer(const TCreatureThing& Own) const;
  const TImbuementWire* FindImbuement(uint32_t Id) const;

  TPosition Shrine;
  uint32_t PlayerId;
  std::vector<TImbuementWire> Imbuements;
  uint32_t Rolls = 0;
};

// "imbue S ID P", "clear imbuement S", "prey action S A I", "prey open",
// "request outfit", "set outfit T H P S D A M", and the dialogs' way into
// the store, "store open R"; "" for other commands.
std::string DescribeDialogCommand(const TCommand& Command);

}  // namespace tools::game
