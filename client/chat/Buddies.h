// The buddy (VIP) list as far as the settings need it: its entries, the
// order of its three sort methods and the hide-offline switch, with the sort
// that applies them.
#pragma once

#include <cstdint>
#include <list>
#include <string>

enum EBuddyState : int {
  BUDDYSTATE_OFFLINE = 0,
  BUDDYSTATE_ONLINE = 1,
  BUDDYSTATE_PENDING = 2,
};

enum EBuddySortMethod : int {
  BUDDYSORT_NAME = 0,
  BUDDYSORT_TYPE = 1,
  BUDDYSORT_STATUS = 2,
};

struct TBuddyData {
  explicit TBuddyData(uint32_t CharacterID_ = 0) : CharacterID(CharacterID_) {}
  virtual ~TBuddyData() = default;

  uint32_t CharacterID;
  uint8_t Type = 0;
  std::string Name;
  int State = BUDDYSTATE_OFFLINE;
};

class TBuddyManager {
 public:
  static constexpr int NUMBER_OF_SORT_METHODS = 3;

  // The one manager, created on first use.
  static TBuddyManager& getInstance();

  // Deletes every entry; the sort order and the switch stay.
  void clear();
  bool hasBuddy(uint32_t CharacterID) const;
  // Whether an entry has the name, in any Latin-1 letter case.
  bool hasBuddyNamed(const char* Name) const;
  // A new entry at the end of the list; an id already present gives null.
  TBuddyData* addBuddy(uint32_t CharacterID);

  // The method at Position (0 to 2); position 2 decides first.
  int getSortMethod(unsigned Position) const;
  // Makes Method the primary order (the others keep theirs), then sorts.
  void setSortMethod(int Method);
  // Stable sorts by the methods at positions 0, 1 and 2; with HideOffline
  // the online entries are gathered at the front.
  void sortBuddies();

  const std::list<TBuddyData>& getBuddies() const { return BuddyList; }

  bool HideOffline = false;

 private:
  TBuddyManager() = default;
  void sortByMethod(int Method);

  std::list<TBuddyData> BuddyList;
  int SortMethods[NUMBER_OF_SORT_METHODS] = {BUDDYSORT_TYPE, BUDDYSORT_NAME, BUDDYSORT_STATUS};
};
