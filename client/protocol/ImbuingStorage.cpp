/*
 * Holds the latest imbuing data as one set and answers lookups on it by linear search. setData
 * replaces the whole set and then signals; the other methods only read, and all but findImbuement
 * return copies.
 */
#include "protocol/ImbuingStorage.h"

#include <algorithm>
#include <utility>

void TImbuingStorage::setData(uint16_t ItemType, std::vector<TImbuementSlot> Slots, std::vector<TImbuement> Imbuements,
                              std::vector<TImbuementItem> Items) {
  m_ItemType = ItemType;
  m_Slots = std::move(Slots);
  m_Imbuements = std::move(Imbuements);
  m_Items = std::move(Items);
  // Comes last so that listeners reading the storage find the new set complete. Pointers from
  // findImbuement must not be kept across this call.
  m_UpdateSignal();
}

std::vector<std::string> TImbuingStorage::getGroupNames() const {
  std::vector<std::string> Names;
  // Names keep the order in which their groups first appear.
  for (const TImbuement& Imbuement : m_Imbuements)
    if (std::find(Names.begin(), Names.end(), Imbuement.Group) == Names.end()) Names.push_back(Imbuement.Group);
  return Names;
}

std::vector<TImbuement> TImbuingStorage::getImbuementsOfGroup(const std::string& Group) const {
  std::vector<TImbuement> Found;
  for (const TImbuement& Imbuement : m_Imbuements)
    if (Imbuement.Group == Group) Found.push_back(Imbuement);
  return Found;
}

const TImbuement* TImbuingStorage::findImbuement(uint32_t Id) const {
  for (const TImbuement& Imbuement : m_Imbuements)
    if (Imbuement.Id == Id) return &Imbuement;
  return nullptr;
}

std::vector<TImbuementItem> TImbuingStorage::getRequiredItems(uint32_t Id, bool& AllPresent) const {
  std::vector<TImbuementItem> Owned;
  const TImbuement* Imbuement = findImbuement(Id);
  // An unknown Id gives false and an empty list; an imbuement that needs nothing gives true and an
  // empty list.
  AllPresent = Imbuement != nullptr;
  if (Imbuement == nullptr) return Owned;
  for (const TImbuementItem& Required : Imbuement->RequiredItems) {
    const auto Stack = std::find_if(m_Items.begin(), m_Items.end(),
                                    [&](const TImbuementItem& Item) { return Item.ObjectType == Required.ObjectType; });
    if (Stack == m_Items.end()) {
      AllPresent = false;
      continue;
    }
    // The entry carries the owned count, not the required one: with 10 owned of 25 needed it is
    // returned with 10 and AllPresent turns false.
    Owned.push_back(*Stack);
    if (Stack->Count < Required.Count) AllPresent = false;
  }
  return Owned;
}

TImbuementItem TImbuingStorage::getItem(uint16_t ObjectType) const {
  for (const TImbuementItem& Item : m_Items)
    if (Item.ObjectType == ObjectType) return Item;
  return TImbuementItem{ObjectType, 0, ""};
}
