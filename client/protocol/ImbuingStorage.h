// The imbuing store: the last imbuing data the server sent (the item being
// imbued, its slots, the imbuements that fit it and the player's stacks of
// ingredients), the queries of the imbuing dialog, and two signals that tell
// an open imbuing dialog of new data and of result messages. The receive
// functions fill it; the data stays until the next imbuing data replaces it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/Signals.h"
#include "support/Singleton.h"

class CGUIComponent;

// An ingredient an imbuement needs (with its name), or a stack the player
// owns (name empty).
struct TImbuementItem {
  uint16_t ObjectType = 0;
  uint32_t Count = 0;
  std::string Name;
};

struct TImbuement {
  uint32_t Id = 0;
  std::string Name;
  std::string Description;
  std::string Group;
  // Carried by the message after the group name; kept, never shown.
  uint16_t Value16 = 0;
  uint32_t Value32 = 0;
  std::vector<TImbuementItem> RequiredItems;
  uint32_t BasePrice = 0;
  // What the protection charm costs on top: the chance becomes 100 %.
  uint32_t ProtectionPrice = 0;
  uint8_t SuccessRate = 0;  // percent
  bool PremiumOnly = false;
};

struct TImbuementSlot {
  TImbuement Imbuement;
  uint32_t RemainingTime = 0;  // seconds
  uint32_t ClearingCost = 0;   // gold
  bool Empty = true;
};

class TImbuingStorage : public TSingleton<TImbuingStorage> {
 public:
  // Replaces the data, then fires the update signal.
  void setData(uint16_t ItemType, std::vector<TImbuementSlot> Slots, std::vector<TImbuement> Imbuements,
               std::vector<TImbuementItem> Items);
  uint16_t getItemType() const { return m_ItemType; }
  std::vector<TImbuementSlot> getSlots() const { return m_Slots; }
  // The distinct group names in the order of their first appearance.
  std::vector<std::string> getGroupNames() const;
  std::vector<TImbuement> getImbuementsOfGroup(const std::string& Group) const;
  // The imbuement of that id, or null.
  const TImbuement* findImbuement(uint32_t Id) const;
  // The player's stacks of the imbuement's required items, in their order
  // (a missing one is left out); AllPresent says whether every one is owned
  // in the needed count. An unknown id: nothing, false.
  std::vector<TImbuementItem> getRequiredItems(uint32_t Id, bool& AllPresent) const;
  // The player's stack of that type, or {type, 0, ""}.
  TImbuementItem getItem(uint16_t ObjectType) const;

  // The open imbuing dialog (its content), set and cleared by the dialog.
  CGUIComponent* m_OpenDialog = nullptr;
  boost::signals2::signal<void()> m_UpdateSignal;
  boost::signals2::signal<void(uint8_t Kind, const std::string& Message)> m_MessageSignal;

 private:
  uint16_t m_ItemType = 0;
  std::vector<TImbuementSlot> m_Slots;
  std::vector<TImbuement> m_Imbuements;
  std::vector<TImbuementItem> m_Items;
};
