// The prey, imbuing and resource packets: the prey slots' states and times,
// the list reroll price, the imbuing data with the close and result
// messages, and the player's gold and bonus rerolls. The prey data goes to
// the prey store slot by slot in packet order; the imbuing data reaches the
// imbuing store only once the whole packet has been read.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/GamePackets.h"
#include "protocol/ImbuingStorage.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/Stores.h"
#include "support/ActionStateWord.h"
#include "support/MyException.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace {

std::string TakeString() {
  std::unique_ptr<char[]> Text(GetNewString());
  return Text ? std::string(Text.get()) : std::string();
}

bool IsCapitalisable(unsigned char Character) {
  return (Character >= 'a' && Character <= 'z') || (Character >= 0xE0 && Character <= 0xFE && Character != 0xF7);
}

}  // namespace

std::string CapitalisePreyName(std::string Name) {
  bool WordStart = true;
  for (char& Character : Name) {
    const auto Byte = static_cast<unsigned char>(Character);
    if (WordStart && IsCapitalisable(Byte)) Character = static_cast<char>(Byte - 0x20);
    WordStart = Byte == ' ';
  }
  return Name;
}

TPreyMonster ReadPreyMonster() {
  TPreyMonster Monster;
  Monster.Name = CapitalisePreyName(TakeString());
  Monster.OutfitType = GetU16();
  if (Monster.OutfitType != 0) {
    // The prey dialog shows the outfit (and nothing for type 0).
    CheckOutfitType(Monster.OutfitType, "Monster.OutfitType");
    for (int& Value : Monster.Values) Value = GetByte();
  } else {
    Monster.Values[0] = GetU16();
  }
  return Monster;
}

TImbuement ReadImbuement() {
  TImbuement Imbuement;
  Imbuement.Id = GetU32();
  Imbuement.Name = TakeString();
  Imbuement.Description = TakeString();
  Imbuement.Group = TakeString();
  Imbuement.Value16 = GetU16();
  Imbuement.Value32 = GetU32();
  Imbuement.PremiumOnly = GetByte() != 0;
  // Each item is appended as it is read: the count alone reserves nothing.
  for (int Count = GetByte(); Count > 0; --Count) {
    TImbuementItem Item;
    Item.ObjectType = GetU16();
    // The imbuing dialog shows each required item (none for type 0).
    if (Item.ObjectType != 0) CheckObjectType(Item.ObjectType, "Item.ObjectType");
    Item.Name = TakeString();
    Item.Count = GetU16();
    Imbuement.RequiredItems.push_back(std::move(Item));
  }
  Imbuement.BasePrice = GetU32();
  Imbuement.SuccessRate = GetByte();
  Imbuement.ProtectionPrice = GetU32();
  return Imbuement;
}

void ReceiveIgnoredFlags() {
  ORVEK_TRY {
    GetByte();
    GetByte();
  }
  ORVEK_CATCH0()
}

void ReceivePreyFreeRerollTime() {
  ORVEK_TRY {
    const uint8_t Slot = GetByte();
    const uint16_t Time = GetU16();
    TPreyStorage::getInstance()->setFreeRerollTime(Slot, Time);
  }
  ORVEK_CATCH0()
}

void ReceivePreyTimeLeft() {
  ORVEK_TRY {
    const uint8_t Slot = GetByte();
    const uint16_t Time = GetU16();
    TPreyStorage::getInstance()->setTimeLeft(Slot, Time);
  }
  ORVEK_CATCH0()
}

std::vector<TPreyMonster> ReadPreyMonsterList() {
  std::vector<TPreyMonster> List;
  for (int Count = GetByte(); Count > 0; --Count) List.push_back(ReadPreyMonster());
  return List;
}

void ReceivePreyData() {
  int Slot = -1, State = -1;
  ORVEK_TRY {
    TPreyStorage* Prey = TPreyStorage::getInstance();
    Slot = GetByte();
    State = GetByte();
    const auto Id = static_cast<uint8_t>(Slot);
    switch (State) {
      case PREY_STATE_LOCKED: Prey->setLocked(Id, GetByte()); break;
      case PREY_STATE_INACTIVE: Prey->setInactive(Id); break;
      case PREY_STATE_ACTIVE: {
        const TPreyMonster Monster = ReadPreyMonster();
        const uint8_t Type = GetByte();
        const uint16_t Value = GetU16();
        const uint8_t Grade = GetByte();
        const uint16_t TimeLeft = GetU16();
        Prey->setActive(Id, Type, Value, Grade, Monster);
        Prey->setTimeLeft(Id, TimeLeft);
        break;
      }
      case PREY_STATE_SELECTION: Prey->setSelection(Id, ReadPreyMonsterList()); break;
      case PREY_STATE_SELECTION_CHANGE_MONSTER: {
        const uint8_t Type = GetByte();
        const uint16_t Value = GetU16();
        const uint8_t Grade = GetByte();
        const std::vector<TPreyMonster> List = ReadPreyMonsterList();
        Prey->setSelectionWithBonusChange(Id, Type, Grade, Value, List);
        break;
      }
      default: break;
    }
    const uint16_t FreeReroll = GetU16();
    Prey->setFreeRerollTime(Id, FreeReroll);
    Prey->markSlotReceived(Id);
  }
  ORVEK_CATCH2(Slot, State)
}

void ReceivePreyRerollPrice() {
  ORVEK_TRY {
    // The store keeps a signed price; the dialogs compare it 64-bit wide.
    TPreyStorage::getInstance()->setListRerollPrice(static_cast<int32_t>(GetU32()));
  }
  ORVEK_CATCH0()
}

void ReceiveImbuingData() {
  ORVEK_TRY {
    const uint16_t ItemType = GetU16();
    // The imbuing dialog shows the object imbued (none for type 0).
    if (ItemType != 0) CheckObjectType(ItemType, "ItemType");
    std::vector<TImbuementSlot> Slots;
    for (int Count = GetByte(); Count > 0; --Count) {
      TImbuementSlot Slot;
      if (GetByte() != 0) {
        Slot.Imbuement = ReadImbuement();
        Slot.RemainingTime = GetU32();
        Slot.ClearingCost = GetU32();
        Slot.Empty = false;
      }
      Slots.push_back(std::move(Slot));
    }
    std::vector<TImbuement> Imbuements;
    for (int Count = GetU16(); Count > 0; --Count) Imbuements.push_back(ReadImbuement());
    std::vector<TImbuementItem> Items;
    // A count of up to 2^32 items: each is read before it is stored, so a
    // packet cut short ends the loop with an error, not with memory.
    for (uint32_t Count = GetU32(); Count > 0; --Count) {
      TImbuementItem Item;
      Item.ObjectType = GetU16();
      Item.Count = GetU16();
      Items.push_back(Item);
    }
    TImbuingStorage::getInstance()->setData(ItemType, std::move(Slots), std::move(Imbuements), std::move(Items));
    if (ModalWindow == nullptr) GUIMessageQueue.PushMessage({MSG_IMBUING_DIALOG, 0, 0});
  }
  ORVEK_CATCH0()
}

void ReceiveCloseImbuingWindow() {
  ORVEK_TRY {
    if (TImbuingStorage::getInstance()->m_OpenDialog != nullptr) EndModalDialog();
  }
  ORVEK_CATCH0()
}

void ReceiveImbuingOrPreyMessage() {
  int Kind = -1;
  ORVEK_TRY {
    Kind = GetByte();
    const std::string Message = TakeString();
    switch (Kind) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 10:
      case 11: TImbuingStorage::getInstance()->m_MessageSignal(static_cast<uint8_t>(Kind), Message); break;
      case 20:
      case 21: TPreyStorage::getInstance()->PreyMessage(Message); break;
      default: break;
    }
  }
  ORVEK_CATCH1(Kind)
}

void ReceiveResourceBalance() {
  int Kind = -1;
  ORVEK_TRY {
    Kind = GetByte();
    const uint64_t Amount = GetU64();
    switch (Kind) {
      case 0:
        PlayerData.BankBalance = Amount;
        TPreyStorage::getInstance()->notifyBalanceChanged();
        break;
      case 1:
        PlayerData.Gold = Amount;
        TPreyStorage::getInstance()->notifyBalanceChanged();
        break;
      case 10: TPreyStorage::getInstance()->setBonusRerolls(static_cast<int32_t>(static_cast<uint32_t>(Amount))); break;
      default: break;
    }
  }
  ORVEK_CATCH1(Kind)
}
