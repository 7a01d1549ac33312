/*
 * Encodes the server's prey, imbuing and resource packets and decodes four client commands. The
 * builders append fields in wire order; lists go out as a count followed by their entries, and a
 * state, outfit type or presence byte tells the reader which fields come next. The decoders go the
 * other way: they check the type byte, read the fields and return nothing if the length does not
 * fit the command. Commands and server packets are numbered separately, so 0xEB is imbuing data in
 * one direction and a prey action in the other.
 */
#include "tools/game/PreyWire.h"

#include "tools/codec/FrameCodec.h"
#include "tools/game/ClientCommands.h"

namespace tools::game {

using tools::codec::PutString;
using tools::codec::PutU16;
using tools::codec::PutU32;
using tools::codec::PutU64;
using tools::codec::PutU8;

namespace {

void PutMonster(TBytes& Out, const TPreyMonsterWire& Monster) {
  PutString(Out, Monster.Name);
  PutU16(Out, Monster.OutfitType);
  // Type 0 is the switch between the two forms: five bytes of colours and add-ons follow any other
  // type, two bytes of object type follow 0. Filled colours are dropped when the type is 0.
  if (Monster.OutfitType != 0) {
    for (uint8_t Value : Monster.Colors) PutU8(Out, Value);
  } else {
    PutU16(Out, Monster.ObjectType);
  }
}

// The one-byte count limits a list to 255 monsters; an empty list is a single 0.
void PutMonsters(TBytes& Out, const std::vector<TPreyMonsterWire>& Monsters) {
  PutU8(Out, static_cast<uint8_t>(Monsters.size()));
  for (const auto& Monster : Monsters) PutMonster(Out, Monster);
}

}  // namespace

TBytes IgnoredFlags(uint8_t First, uint8_t Second) { return {IGNORED_FLAGS, First, Second}; }

TBytes PreyFreeRerollTime(uint8_t Slot, uint16_t Minutes) {
  TBytes Out{PREY_FREE_REROLL_TIME, Slot};
  PutU16(Out, Minutes);
  return Out;
}

TBytes PreyTimeLeft(uint8_t Slot, uint16_t Seconds) {
  TBytes Out{PREY_TIME_LEFT, Slot};
  PutU16(Out, Seconds);
  return Out;
}

TBytes PreyData(const TPreySlotWire& S) {
  TBytes Out{PREY_DATA, S.Slot, S.State};
  // Only the fields of the current state are sent, whatever else the slot holds. State 4 puts the
  // bonus before the list and, unlike state 2, sends no time left.
  switch (S.State) {
    case 0: PutU8(Out, S.UnlockOption); break;
    case 2:
      PutMonster(Out, S.Monster);
      PutU8(Out, S.BonusType);
      PutU16(Out, S.BonusValue);
      PutU8(Out, S.BonusGrade);
      PutU16(Out, S.TimeLeft);
      break;
    case 3: PutMonsters(Out, S.Monsters); break;
    case 4:
      PutU8(Out, S.BonusType);
      PutU16(Out, S.BonusValue);
      PutU8(Out, S.BonusGrade);
      PutMonsters(Out, S.Monsters);
      break;
    // State 1 and unknown values add nothing, which leaves five bytes: type, slot, state and the
    // reroll time below.
    default: break;
  }
  PutU16(Out, S.FreeRerollTime);
  return Out;
}

TBytes PreyRerollPrice(uint32_t Price) {
  TBytes Out{PREY_REROLL_PRICE};
  PutU32(Out, Price);
  return Out;
}

// Shared by the occupied slots and the list of available imbuements, so a change here alters both
// parts of the imbuing packet.
void PutImbuement(TBytes& Out, const TImbuementWire& I) {
  PutU32(Out, I.Id);
  PutString(Out, I.Name);
  PutString(Out, I.Description);
  PutString(Out, I.Group);
  PutU16(Out, I.Value16);
  PutU32(Out, I.Value32);
  PutU8(Out, I.PremiumOnly ? 1 : 0);
  PutU8(Out, static_cast<uint8_t>(I.Required.size()));
  for (const auto& Item : I.Required) {
    PutU16(Out, Item.Type);
    PutString(Out, Item.Name);
    PutU16(Out, Item.Count);
  }
  PutU32(Out, I.BasePrice);
  PutU8(Out, I.SuccessRate);
  PutU32(Out, I.ProtectionPrice);
}

TBytes ImbuingData(uint16_t ItemType, const std::vector<TImbuingSlotWire>& Slots,
                   const std::vector<TImbuementWire>& Imbuements,
                   const std::vector<std::pair<uint16_t, uint16_t>>& Items) {
  // The three counts differ in width: one byte for slots, two for imbuements, four for items. With
  // all lists empty the packet is 1 + 2 + 1 + 2 + 4 = 10 bytes.
  TBytes Out{IMBUING_DATA};
  PutU16(Out, ItemType);
  PutU8(Out, static_cast<uint8_t>(Slots.size()));
  for (const auto& Slot : Slots) {
    PutU8(Out, Slot.Imbuement ? 1 : 0);
    // An empty slot is the 0 byte alone; its time and cost are left out, and the optional is not
    // dereferenced.
    if (!Slot.Imbuement) continue;
    PutImbuement(Out, *Slot.Imbuement);
    PutU32(Out, Slot.RemainingTime);
    PutU32(Out, Slot.ClearingCost);
  }
  PutU16(Out, static_cast<uint16_t>(Imbuements.size()));
  for (const auto& Imbuement : Imbuements) PutImbuement(Out, Imbuement);
  PutU32(Out, static_cast<uint32_t>(Items.size()));
  for (const auto& [Type, Count] : Items) {
    PutU16(Out, Type);
    PutU16(Out, Count);
  }
  return Out;
}

TBytes CloseImbuingWindow() { return {CLOSE_IMBUING_WINDOW}; }

TBytes ImbuingOrPreyMessage(uint8_t Kind, const std::string& Text) {
  TBytes Out{IMBUING_OR_PREY_MESSAGE, Kind};
  PutString(Out, Text);
  return Out;
}

TBytes ResourceBalance(uint8_t Kind, uint64_t Amount) {
  TBytes Out{RESOURCE_BALANCE, Kind};
  PutU64(Out, Amount);
  return Out;
}

std::optional<TApplyImbuement> DecodeApplyImbuement(const TBytes& Payload) {
  // The test for empty has to come first, as it guards the access to the type byte.
  if (Payload.empty() || Payload[0] != CMD_APPLY_IMBUEMENT) return std::nullopt;
  TPayloadReader Read(Payload, 1);
  TApplyImbuement Apply;
  Apply.Slot = Read.U8();
  Apply.Id = Read.U32();
  // Any value but 0 counts as protection.
  Apply.Protection = Read.U8() != 0;
  // A whole command is 7 bytes. The length is judged only here, after the reads, so bytes left
  // over reject the command.
  if (!Read.AtEnd()) return std::nullopt;
  return Apply;
}

std::optional<uint8_t> DecodeClearImbuement(const TBytes& Payload) {
  // Slot 0 is a valid result, so callers must test whether a value is present and not the value
  // itself.
  if (Payload.size() != 2 || Payload[0] != CMD_CLEAR_IMBUEMENT) return std::nullopt;
  return Payload[1];
}

std::optional<TPreyAction> DecodePreyAction(const TBytes& Payload) {
  if (Payload.size() < 3 || Payload[0] != CMD_PREY_ACTION) return std::nullopt;
  TPreyAction Action{Payload[1], Payload[2], 0};
  // Only action 2 has a fourth byte: slot 1, action 2, index 4 is accepted, but the same bytes
  // with action 0 are refused. Other action numbers pass with three bytes, leaving their meaning
  // to the caller.
  if (Action.Action == 2) {
    if (Payload.size() != 4) return std::nullopt;
    Action.Index = Payload[3];
  } else if (Payload.size() != 3) {
    return std::nullopt;
  }
  return Action;
}

std::optional<TSetOutfit> DecodeSetOutfit(const TBytes& Payload) {
  if (Payload.empty() || Payload[0] != CMD_SET_OUTFIT) return std::nullopt;
  TPayloadReader Read(Payload, 1);
  TSetOutfit Outfit;
  Outfit.Type = Read.U16();
  // The reference is needed to store into the array. Add-ons are read apart from these four
  // colours, whereas a prey monster keeps them as its fifth colour byte.
  for (uint8_t& Color : Outfit.Colors) Color = Read.U8();
  Outfit.Addons = Read.U8();
  Outfit.Mount = Read.U16();
  if (!Read.AtEnd()) return std::nullopt;
  return Outfit;
}

}  // namespace tools::game
