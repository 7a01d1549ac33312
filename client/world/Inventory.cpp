/*
 * Keeps the character's belongings in static objects: the body slots, the two trade offers and the
 * list of carried amounts. Access to a body slot goes through BodySlot, which checks the position.
 * An offer is started with a name, filled object by object, read by index and ended by setting its
 * Count to 0; the old name and objects stay in memory, so the getters check Count first. The item
 * list is sorted when it is set, because GetCount searches it by halves.
 */
#include "world/Inventory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "support/MyException.h"
#include "support/StaticObjects.h"
#include "world/tcontainerview.h"

namespace {

using TBodyPositions = std::array<TObjectInstance, BODY_POSITIONS>;

TStaticObject<TBodyPositions> BodyPositions(EStaticSource::Inventory, 1);
TStaticObject<TTradeOffer> OwnOfferObject(EStaticSource::Inventory, 2);
TStaticObject<TTradeOffer> CounterOfferObject(EStaticSource::Inventory, 3);

// Turns the 1-based position into an array index, 12 becoming 11. The check has to come first:
// position 0 would otherwise become a huge size_t index.
TObjectInstance& BodySlot(int Position) {
  ORVEK_CHECK_TEXT(In(Position, 1, BODY_POSITIONS), "In(Position, 1, BODY_POSITIONS)", "Position", Position, "", 0);
  return BodyPositions.get()[static_cast<size_t>(Position - 1)];
}

// Both checks run before the buffer is touched, so a refused name leaves the offer as it was.
void CopyOfferName(TTradeOffer& Offer, const char* Name) {
  ORVEK_CHECK(Name!=NULL);
  // The count stops at the limit, so a name that is too long yields exactly CHARACTER_NAME_LENGTH
  // and fails the check below.
  const size_t Length = strnlen(Name, CHARACTER_NAME_LENGTH);
  ORVEK_CHECK_TEXT(Length < CHARACTER_NAME_LENGTH, "strlen(Name)<CHARACTER_NAME_LENGTH", "strlen(Name)", strlen(Name),
                   "", 0);
  // The copy below leaves out the terminating zero; clearing the whole buffer supplies it and
  // removes the rest of a longer earlier name.
  std::memset(Offer.Name, 0, sizeof(Offer.Name));
  std::memcpy(Offer.Name, Name, Length);
}

// One sortable number for type and data: (120, 255) gives 30975 and (200, 0) gives 51200. With
// data in 0..255 the keys of two types never overlap. The 64-bit product cannot overflow for any
// int type.
int64_t ItemKey(int Type, int Data) { return int64_t{Type} * 256 + Data; }

}  // namespace

TTradeOffer& GetOwnOffer() { return OwnOfferObject.get(); }
TTradeOffer& GetCounterOffer() { return CounterOfferObject.get(); }

void ClearInventory() {
  for (TObjectInstance& Slot : BodyPositions.get()) Slot = TObjectInstance();
}

void SetInventoryObject(const TObjectInstance& Obj, int Position) {
  ORVEK_TRY { BodySlot(Position) = Obj; }
  ORVEK_CATCH1(Position)
}

void DeleteInventoryObject(int Position) {
  ORVEK_TRY { SetInventoryObject(TObjectInstance(), Position); }
  ORVEK_CATCH1(Position)
}

// Returns the slot itself, not a copy, so a write through the reference changes the inventory.
TObjectInstance& GetInventoryObject(int Position) {
  ORVEK_TRY { return BodySlot(Position); }
  ORVEK_CATCH1(Position)
}

// Leaves Count at 0, so the offer counts as started only once an object is added; until then
// GetOwnOfferName fails its check.
bool InitOwnOffer(const char* Name) {
  TTradeOffer& OwnOffer = GetOwnOffer();
  ORVEK_CHECK1(OwnOffer.Count==0, OwnOffer.Count);
  CopyOfferName(OwnOffer, Name);
  return true;
}

void InitCounterOffer(const char* Name) {
  TTradeOffer& CounterOffer = GetCounterOffer();
  CopyOfferName(CounterOffer, Name);
  // A new counter offer replaces the one shown, so that what the player
  // accepts is what the window shows.
  CounterOffer.Count = 0;
}

void AddOwnOfferObject(const TObjectInstance& Obj) {
  TTradeOffer& OwnOffer = GetOwnOffer();
  // Count is both the number of objects and the next free index, so it must be below the capacity
  // before the write.
  ORVEK_CHECK1(OwnOffer.Count<OBJECTS_PER_OFFER, OwnOffer.Count);
  OwnOffer.Objects[OwnOffer.Count] = Obj;
  ++OwnOffer.Count;
}

void AddCounterOfferObject(const TObjectInstance& Obj) {
  TTradeOffer& CounterOffer = GetCounterOffer();
  ORVEK_CHECK1(CounterOffer.Count<OBJECTS_PER_OFFER, CounterOffer.Count);
  CounterOffer.Objects[CounterOffer.Count] = Obj;
  ++CounterOffer.Count;
}

const char* GetOwnOfferName() {
  const TTradeOffer& OwnOffer = GetOwnOffer();
  ORVEK_CHECK(OwnOffer.Count>0);
  return OwnOffer.Name;
}

const char* GetCounterOfferName() {
  const TTradeOffer& CounterOffer = GetCounterOffer();
  ORVEK_CHECK(CounterOffer.Count>0);
  return CounterOffer.Name;
}

TObjectInstance GetOwnOfferObject(int Position) {
  const TTradeOffer& OwnOffer = GetOwnOffer();
  // With no offer the upper bound is -1, and every position is refused.
  ORVEK_CHECK2(In(Position,0,OwnOffer.Count-1), Position, OwnOffer.Count-1);
  return OwnOffer.Objects[Position];
}

TObjectInstance GetCounterOfferObject(int Position) {
  const TTradeOffer& CounterOffer = GetCounterOffer();
  ORVEK_CHECK2(In(Position,0,CounterOffer.Count-1), Position, CounterOffer.Count-1);
  return CounterOffer.Objects[Position];
}

void CloseTradeOffers() {
  GetOwnOffer().Count = 0;
  GetCounterOffer().Count = 0;
}

void TInventoryStorage::SetItems(std::vector<TInventoryItem> NewItems) {
  // The server sends the list in ascending key order; a list that is not is
  // put in order here, so that the lower-bound search of GetCount is right.
  std::stable_sort(NewItems.begin(), NewItems.end(), [](const TInventoryItem& A, const TInventoryItem& B) {
    return ItemKey(A.Type, A.Data) < ItemKey(B.Type, B.Data);
  });
  // Stored only after sorting. Entries with equal keys keep their order of arrival, so the lookup
  // finds the first of them.
  Items = std::move(NewItems);
}

int TInventoryStorage::GetCount(int ObjectType, int Data) const {
  const int64_t Key = ItemKey(ObjectType, ((Data % 256) + 256) % 256);
  const auto Found = std::lower_bound(Items.begin(), Items.end(), Key, [](const TInventoryItem& Item, int64_t Wanted) {
    return ItemKey(Item.Type, Item.Data) < Wanted;
  });
  // The search gives the first entry not below the key, which may be another object: asking for
  // (150, 0) in a list with (100, 0) and (200, 0) stops at (200, 0). Hence the second comparison,
  // and 0 when it fails.
  if (Found != Items.end() && Found->Type == ObjectType && Found->Data == Data) return Found->Count;
  return 0;
}

// Setting the offer counts to 0 here is also what lets InitOwnOffer pass its check afterwards.
void ResetInventory() {
  ORVEK_TRY {
    ClearInventory();
    TSingleton<TContainerViewManager>::getInstance()->CloseAllViews();
    CloseTradeOffers();
    TSingleton<TInventoryStorage>::getInstance()->Clear();
  }
  ORVEK_CATCH0()
}

void InitInventory() {
  ORVEK_TRY { ResetInventory(); }
  ORVEK_CATCH0()
}
