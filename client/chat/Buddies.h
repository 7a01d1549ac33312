// The buddy (VIP) list: one entry per character whose login state the
// server reports, kept by one manager that sorts the list by up to three
// sort methods, can hide the entries that are not online, and announces a
// buddy's login.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "support/StaticObjects.h"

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

class TBuddyData {
 public:
  static constexpr size_t MAX_DESCRIPTION_LENGTH = 129;

  explicit TBuddyData(uint32_t CharacterID_ = 0) : CharacterID(CharacterID_) {}
  virtual ~TBuddyData() = default;

  // A text of 129 characters or more fails its check.
  void setDescription(const char* Description);
  // BuddyState 0 to 2. A change from offline to online with Notify starts
  // the login highlight.
  void setState(int BuddyState, bool Notify);
  // Online, and within 1000 ms of the last login.
  bool hasJustLoggedIn() const;
  const char* getName() const { return Name.c_str(); }

  uint32_t CharacterID;
  uint8_t Type = 0;  // the icon, 0 none
  bool NotifyLogin = false;
  std::string Name;
  std::string Description;
  int State = BUDDYSTATE_OFFLINE;
  uint64_t LoginTime = 0;  // GetClockMilliseconds at the last login
};

// What every lookup that finds nothing returns; its character id is 0, so
// that id never counts as present. It is never changed.
extern TStaticObject<TBuddyData> NULL_BUDDY;

class TBuddyManager {
 public:
  static constexpr int NUMBER_OF_SORT_METHODS = 3;
  // The list holds at most this many entries; addBuddy fails beyond it.
  static constexpr size_t MAX_BUDDIES = 500;

  // The one manager, created on first use.
  static TBuddyManager& getInstance();

  // Deletes every entry; the sort order and the switch stay.
  void clear();
  TBuddyData& getBuddy(uint32_t CharacterID);
  bool hasBuddy(uint32_t CharacterID);
  // Exactly that name, letter case included.
  bool hasBuddyNamed(const char* Name) const;
  // That name as the VIP names of the talk module compare it: in any letter
  // case, cut to 29 characters.
  bool hasBuddyNamedInAnyCase(const char* Name) const;
  // A new entry at the end of the list; NULL_BUDDY when the id is present.
  // A list that holds MAX_BUDDIES entries fails its check.
  TBuddyData& addBuddy(uint32_t CharacterID);
  TBuddyData& getOrAddBuddy(uint32_t CharacterID);
  void removeBuddy(uint32_t CharacterID);

  // With HideOffline only the leading run of online entries is shown.
  unsigned getNumberOfVisibleBuddies();
  TBuddyData& getVisibleBuddy(unsigned Index);
  std::list<TBuddyData>::const_iterator getVisibleEnd();
  const std::list<TBuddyData>& getBuddies();

  // The method at Position (0 to 2); position 2 decides first.
  int getSortMethod(unsigned Position) const;
  // Makes Method the primary order (the others keep theirs), then sorts.
  void setSortMethod(int Method);
  // Stable sorts by the methods at positions 0, 1 and 2; with HideOffline
  // the online entries are gathered at the front.
  void sortBuddies();
  void sortByMethod(int Method);
  // The sort of sortBuddies, done before the order is next read: a frame of
  // buddy packets sorts once, not once a packet.
  void sortBuddiesLater() { SortDue = true; }
  // A state change from the server: a login of an entry that asks for it is
  // announced in the status line and the console; the order follows later.
  void setBuddyState(uint32_t CharacterID, int BuddyState);

  bool HideOffline = false;

 private:
  TBuddyManager() = default;
  // The sort asked for by sortBuddiesLater; every reader of the order
  // calls it.
  void sortIfDue();

  std::list<TBuddyData> BuddyList;
  bool SortDue = false;
  // Each entry by its character id.
  std::unordered_map<uint32_t, std::list<TBuddyData>::iterator> ByID;
  int SortMethods[NUMBER_OF_SORT_METHODS] = {BUDDYSORT_TYPE, BUDDYSORT_NAME, BUDDYSORT_STATUS};
};
