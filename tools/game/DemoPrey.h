// The demo world's prey, imbuing, outfits and mounts: three prey slots (an
// active prey, a monster list to choose from and a locked slot), the list
// reroll price, the character's money and the bonus rerolls, sent on
// entering the world; a shrine whose use offers the rope for imbuing, with
// three slots, two groups of imbuements and the player's astral sources;
// and the answers to the imbuing, prey, outfit and mount commands: new
// data, result messages, the new balances and the changed outfit (mounting
// rides the character's mount, the one last chosen with the outfit).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/game/DemoCharacter.h"
#include "tools/game/GameServer.h"
#include "tools/game/GameWire.h"
#include "tools/game/PreyWire.h"

namespace tools::game {

class TDemoPrey {
 public:
  // The shrine stands on Shrine; the player's creature is Player, whose
  // sheet Sheet pays and keeps the mount.
  TDemoPrey(TPosition Shrine, uint32_t PlayerId, TDemoCharacter& Sheet);

  // The prey slots, the reroll price, both balances and the bonus rerolls.
  std::vector<TBytes> Enter() const;
  // The answer to an imbuing, prey, outfit or mount command, or to a use of
  // the shrine; Handled is false for other commands. Own is the player's
  // creature on the map, whose outfit a set-outfit or mount command changes.
  std::vector<TBytes> Answer(const TCommand& Command, TCreatureThing& Own, bool& Handled);

  uint32_t BonusRerolls = 2;
  uint32_t ListRerollPrice = 1500;
  std::array<TPreySlotWire, 3> Slots;
  std::array<TImbuingSlotWire, 3> ImbuingSlots;
  std::vector<std::pair<uint16_t, uint16_t>> Sources;

 private:
  TBytes Imbuing() const;
  std::vector<TBytes> Imbue(const TApplyImbuement& Apply);
  std::vector<TBytes> Clear(uint8_t Slot);
  std::vector<TBytes> PreyAction(const TPreyAction& Action);
  TBytes OutfitOffer(const TCreatureThing& Own) const;
  const TImbuementWire* FindImbuement(uint32_t Id) const;

  TPosition Shrine;
  uint32_t PlayerId;
  TDemoCharacter& Sheet;
  std::vector<TImbuementWire> Imbuements;
  uint32_t Rolls = 0;
};

// "imbue S ID P", "clear imbuement S", "prey action S A I", "prey open",
// "request outfit", "set outfit T H P S D A M", "mount 1" or "mount 0", and
// the dialogs' way into the store, "store open R"; "" for other commands.
std::string DescribeDialogCommand(const TCommand& Command);

}  // namespace tools::game
