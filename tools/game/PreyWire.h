// The server packets of prey, imbuing and the player's resources (0x19,
// 0xE6 to 0xE9, 0xEB to 0xEE), and readers of the client's imbuing, prey and
// outfit commands, written from the wire format alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/game/GameWire.h"

namespace tools::game {

enum : uint8_t {
  IGNORED_FLAGS = 0x19,
  PREY_FREE_REROLL_TIME = 0xE6,
  PREY_TIME_LEFT = 0xE7,
  PREY_DATA = 0xE8,
  PREY_REROLL_PRICE = 0xE9,
  IMBUING_DATA = 0xEB,
  CLOSE_IMBUING_WINDOW = 0xEC,
  IMBUING_OR_PREY_MESSAGE = 0xED,
  RESOURCE_BALANCE = 0xEE,
};

// Client commands.
enum : uint8_t {
  CMD_SET_OUTFIT = 0xD3,
  CMD_APPLY_IMBUEMENT = 0xD5,
  CMD_CLEAR_IMBUEMENT = 0xD6,
  CMD_PREY_ACTION = 0xEB,
  CMD_OPEN_PREY_DIALOG = 0xED,
};

struct TPreyMonsterWire {
  std::string Name;
  uint16_t OutfitType = 0;
  // With an outfit: head, primary, secondary, detail, add-ons.
  uint8_t Colors[5] = {};
  // Without: the object shown.
  uint16_t ObjectType = 0;
};

// One slot's state packet; the fields each state carries are taken from it.
struct TPreySlotWire {
  uint8_t Slot = 0;
  uint8_t State = 1;  // 0 locked, 1 inactive, 2 active, 3 selection, 4 selection with bonus
  uint8_t UnlockOption = 0;
  TPreyMonsterWire Monster;
  uint8_t BonusType = 0;
  uint16_t BonusValue = 0;
  uint8_t BonusGrade = 0;
  uint16_t TimeLeft = 0;
  std::vector<TPreyMonsterWire> Monsters;
  uint16_t FreeRerollTime = 0;  // minutes
};

struct TImbuementWire {
  uint32_t Id = 0;
  std::string Name, Description, Group;
  uint16_t Value16 = 0;
  uint32_t Value32 = 0;
  bool PremiumOnly = false;
  struct TItem {
    uint16_t Type = 0;
    std::string Name;
    uint16_t Count = 0;
  };
  std::vector<TItem> Required;
  uint32_t BasePrice = 0;
  uint8_t SuccessRate = 0;
  uint32_t ProtectionPrice = 0;
};

struct TImbuingSlotWire {
  std::optional<TImbuementWire> Imbuement;  // none: an empty slot
  uint32_t RemainingTime = 0;
  uint32_t ClearingCost = 0;
};

TBytes IgnoredFlags(uint8_t First, uint8_t Second);
TBytes PreyFreeRerollTime(uint8_t Slot, uint16_t Minutes);
TBytes PreyTimeLeft(uint8_t Slot, uint16_t Seconds);
TBytes PreyData(const TPreySlotWire& Slot);
TBytes PreyRerollPrice(uint32_t Price);
void PutImbuement(TBytes& Out, const TImbuementWire& Imbuement);
TBytes ImbuingData(uint16_t ItemType, const std::vector<TImbuingSlotWire>& Slots,
                   const std::vector<TImbuementWire>& Imbuements,
                   const std::vector<std::pair<uint16_t, uint16_t>>& Items);
TBytes CloseImbuingWindow();
TBytes ImbuingOrPreyMessage(uint8_t Kind, const std::string& Text);
TBytes ResourceBalance(uint8_t Kind, uint64_t Amount);

// The client's commands, read from their payloads (type byte first); none
// when the payload is not that command whole.
struct TApplyImbuement {
  uint8_t Slot = 0;
  uint32_t Id = 0;
  bool Protection = false;
};
std::optional<TApplyImbuement> DecodeApplyImbuement(const TBytes& Payload);
std::optional<uint8_t> DecodeClearImbuement(const TBytes& Payload);
struct TPreyAction {
  uint8_t Slot = 0;
  uint8_t Action = 0;  // 0 list reroll, 1 bonus reroll, 2 choose
  uint8_t Index = 0;   // action 2 only
};
std::optional<TPreyAction> DecodePreyAction(const TBytes& Payload);
struct TSetOutfit {
  uint16_t Type = 0;
  uint8_t Colors[4] = {};
  uint8_t Addons = 0;
  uint16_t Mount = 0;
};
std::optional<TSetOutfit> DecodeSetOutfit(const TBytes& Payload);

}  // namespace tools::game
