// The own character's belongings: the objects at the twelve body positions,
// the two sides of a player trade, and the counts of every kind of object
// carried, as the server reports them.
#pragma once

#include <vector>

#include "support/Singleton.h"
#include "world/ObjectInstance.h"

constexpr int BODY_POSITIONS = 12;
constexpr int OBJECTS_PER_OFFER = 100;
#include "world/CharacterName.h"

struct TTradeOffer {
  char Name[32] = {};  // the character on the other side; not read while Count is 0
  int Count = 0;       // 0 = no offer
  TObjectInstance Objects[OBJECTS_PER_OFFER];
};

// The two offers: the own one and the trade partner's.
TTradeOffer& GetOwnOffer();
TTradeOffer& GetCounterOffer();

// Every body position gets the empty object.
void ClearInventory();
// Position 1 .. BODY_POSITIONS.
void SetInventoryObject(const TObjectInstance& Obj, int Position);
void DeleteInventoryObject(int Position);
TObjectInstance& GetInventoryObject(int Position);

// Starts the own offer; the previous one must have been closed.
bool InitOwnOffer(const char* Name);
// Replaces the counter offer shown, if any.
void InitCounterOffer(const char* Name);
void AddOwnOfferObject(const TObjectInstance& Obj);
void AddCounterOfferObject(const TObjectInstance& Obj);
const char* GetOwnOfferName();
const char* GetCounterOfferName();
// Position is 0-based.
TObjectInstance GetOwnOfferObject(int Position);
TObjectInstance GetCounterOfferObject(int Position);
// Ends both offers (the names stay).
void CloseTradeOffers();

struct TInventoryItem {
  int Type = 0;   // object type (16 bits on the wire)
  int Data = 0;   // data value (8 bits on the wire)
  int Count = 0;  // amount carried
};

class TInventoryStorage : public TSingleton<TInventoryStorage> {
 public:
  TInventoryStorage() = default;
  ~TInventoryStorage() override = default;

  // Replaces the whole list. The list is kept in ascending order of
  // Type x 256 + Data, which the lookup relies on, whatever order it came in.
  void SetItems(std::vector<TInventoryItem> NewItems);
  void Clear() { Items.clear(); }
  const std::vector<TInventoryItem>& GetItems() const { return Items; }
  // The amount carried of that type and data value; 0 when not listed.
  int GetCount(int ObjectType, int Data) const;

 private:
  std::vector<TInventoryItem> Items;
};

// Body positions cleared, every container view closed, both offers ended,
// the item counts emptied.
void ResetInventory();
// ResetInventory at start-up.
void InitInventory();
