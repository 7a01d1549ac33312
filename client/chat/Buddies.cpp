/*
 * Keeps the buddy entries in a list and indexes them by character id through a map of list
 * iterators, so adding and removing have to keep both in step. A server report enters through
 * setBuddyState, which updates the entry, announces a login and merely marks the order as
 * outdated. The methods that hand out the order run the pending sort first. Lookups that find
 * nothing return the shared NULL_BUDDY, which callers recognise by its id.
 */
#include "chat/Buddies.h"

#include <algorithm>
#include <cstring>

#include "chat/Talk.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Stopwatch.h"
#include "support/Utils.h"

TStaticObject<TBuddyData> NULL_BUDDY(EStaticSource::Buddies, 1, [] { return TBuddyData(0); });

namespace {

// A login is highlighted this long.
constexpr uint64_t LOGIN_HIGHLIGHT_MS = 1000;

// Whether A goes before B by Method.
bool Before(int Method, const TBuddyData& A, const TBuddyData& B) {
  switch (Method) {
    case BUDDYSORT_NAME: return A.Name.compare(B.Name) < 0;  // bytes as unsigned values
    case BUDDYSORT_TYPE: return A.Type < B.Type;
    // Pending and offline tie here, so among them the order of the earlier passes stays.
    case BUDDYSORT_STATUS: return A.State == BUDDYSTATE_ONLINE && B.State != BUDDYSTATE_ONLINE;
    default: return true;
  }
}

// A settings reset creates the manager and empties its list.
void ClearBuddies() { TBuddyManager::getInstance().clear(); }

struct TBuddyResetStep {
  TBuddyResetStep() { AddSettingsResetStep(ClearBuddies); }
} BuddyResetStep;

}  // namespace

void TBuddyData::setDescription(const char* Text) {
  // Null is refused before strlen reads the text. 128 characters pass; 129 fail and leave the old
  // description in place.
  ORVEK_CHECK(Text != nullptr);
  ORVEK_CHECK_TEXT(strlen(Text) < TBuddyData::MAX_DESCRIPTION_LENGTH,
                   "strlen(Description)<TBuddyData::MAX_DESCRIPTION_LENGTH", "strlen(Description)", strlen(Text), "",
                   0);
  Description = Text;
}

void TBuddyData::setState(int BuddyState, bool Notify) {
  ORVEK_CHECK_TEXT(In(BuddyState, BUDDYSTATE_OFFLINE, BUDDYSTATE_PENDING),
                   "In(BuddyState, BUDDYSTATE_OFFLINE, BUDDYSTATE_PENDING)", "BuddyState", BuddyState, "", 0);
  // Tested before State is overwritten, since it needs the former state. Going from offline over
  // pending to online therefore leaves LoginTime alone.
  if (BuddyState == BUDDYSTATE_ONLINE && Notify && State == BUDDYSTATE_OFFLINE) LoginTime = GetClockMilliseconds();
  State = BuddyState;
}

bool TBuddyData::hasJustLoggedIn() const {
  // A login at 5000 ms is highlighted through 5999 and no longer at 6000.
  return State == BUDDYSTATE_ONLINE && GetClockMilliseconds() < LoginTime + LOGIN_HIGHLIGHT_MS;
}

TBuddyManager& TBuddyManager::getInstance() {
  static TBuddyManager Manager;
  return Manager;
}

void TBuddyManager::clear() {
  // ByID holds iterators into BuddyList, so both have to be emptied together.
  BuddyList.clear();
  ByID.clear();
  SortDue = false;
}

TBuddyData& TBuddyManager::getBuddy(uint32_t CharacterID) {
  const auto Found = ByID.find(CharacterID);
  return Found != ByID.end() ? *Found->second : NULL_BUDDY.get();
}

bool TBuddyManager::hasBuddy(uint32_t CharacterID) {
  return getBuddy(CharacterID).CharacterID != NULL_BUDDY->CharacterID;
}

bool TBuddyManager::hasBuddyNamed(const char* Name) const {
  if (Name == nullptr) return false;
  return std::any_of(BuddyList.begin(), BuddyList.end(), [&](const TBuddyData& Buddy) { return Buddy.Name == Name; });
}

bool TBuddyManager::hasBuddyNamedInAnyCase(const char* Name) const {
  if (Name == nullptr) return false;
  return std::any_of(BuddyList.begin(), BuddyList.end(), [&](const TBuddyData& Buddy) {
    return CompareTextNoCase(Buddy.Name.c_str(), Name, TALK_NAME_SIZE - 1) == 0;
  });
}

TBuddyData& TBuddyManager::addBuddy(uint32_t CharacterID) {
  // A known id is answered before the size check, so even a full list returns NULL_BUDDY for it
  // instead of failing.
  if (hasBuddy(CharacterID)) return NULL_BUDDY.get();
  ORVEK_CHECK_TEXT(BuddyList.size() < MAX_BUDDIES, "BuddyList.size() < TBuddyManager::MAX_BUDDIES", "CharacterID",
                   CharacterID, "", 0);
  BuddyList.emplace_back(CharacterID);
  // The null id never counts as present: it is not indexed.
  if (CharacterID != NULL_BUDDY->CharacterID) ByID[CharacterID] = std::prev(BuddyList.end());
  return BuddyList.back();
}

TBuddyData& TBuddyManager::getOrAddBuddy(uint32_t CharacterID) {
  TBuddyData& Present = getBuddy(CharacterID);
  return Present.CharacterID != NULL_BUDDY->CharacterID ? Present : addBuddy(CharacterID);
}

void TBuddyManager::removeBuddy(uint32_t CharacterID) {
  BuddyList.remove_if([&](const TBuddyData& Buddy) { return Buddy.CharacterID == CharacterID; });
  ByID.erase(CharacterID);
}

const std::list<TBuddyData>& TBuddyManager::getBuddies() {
  sortIfDue();
  return BuddyList;
}

unsigned TBuddyManager::getNumberOfVisibleBuddies() {
  if (!HideOffline) return static_cast<unsigned>(BuddyList.size());
  return static_cast<unsigned>(std::distance(BuddyList.cbegin(), getVisibleEnd()));
}

TBuddyData& TBuddyManager::getVisibleBuddy(unsigned Index) {
  if (Index >= getNumberOfVisibleBuddies()) return NULL_BUDDY.get();
  // Without HideOffline the count above comes from the list's size and sorts nothing, so a pending
  // sort has to run here.
  sortIfDue();
  auto Position = BuddyList.begin();
  std::advance(Position, Index);
  return *Position;
}

std::list<TBuddyData>::const_iterator TBuddyManager::getVisibleEnd() {
  sortIfDue();
  if (!HideOffline) return BuddyList.end();
  // Relies on sortBuddies having gathered the online entries in front. Setting HideOffline asks
  // for no sort by itself, so whoever switches it on has to sort.
  return std::find_if(BuddyList.cbegin(), BuddyList.cend(),
                      [](const TBuddyData& Buddy) { return Buddy.State != BUDDYSTATE_ONLINE; });
}

int TBuddyManager::getSortMethod(unsigned Position) const {
  ORVEK_CHECK_TEXT(Position < unsigned(NUMBER_OF_SORT_METHODS), "index < NUMBER_OF_SORT_METHODS", "index", Position, "",
                   0);
  return SortMethods[Position];
}

void TBuddyManager::setSortMethod(int Method) {
  // Method moves to the last place and the others close up: {1, 0, 2} with method 0 becomes {1, 2,
  // 0}. A value that is not in the array moves nothing.
  std::stable_partition(std::begin(SortMethods), std::end(SortMethods), [&](int Element) { return Element != Method; });
  sortBuddies();
}

void TBuddyManager::sortByMethod(int Method) {
  // std::list::sort is a stable merge sort; it moves no entry, so the index
  // stays right.
  if (BuddyList.size() >= 2)
    BuddyList.sort([&](const TBuddyData& A, const TBuddyData& B) { return Before(Method, A, B); });
}

void TBuddyManager::sortBuddies() {
  SortDue = false;
  // Each pass is stable, so the last one decides first and the earlier ones break its ties: type,
  // name, status gives an order by status, then name, then type.
  for (int Method : SortMethods) sortByMethod(Method);
  if (HideOffline) sortByMethod(BUDDYSORT_STATUS);
}

void TBuddyManager::sortIfDue() {
  if (SortDue) sortBuddies();
}

void TBuddyManager::setBuddyState(uint32_t CharacterID, int BuddyState) {
  ORVEK_TRY {
    TBuddyData& Buddy = getBuddy(CharacterID);
    if (Buddy.CharacterID == NULL_BUDDY->CharacterID) return;
    Buddy.setState(BuddyState, true);
    if (Buddy.State == BUDDYSTATE_ONLINE && Buddy.hasJustLoggedIn() && Buddy.NotifyLogin) {
      // hasJustLoggedIn stays true for the whole highlight, so a second online report within it is
      // announced again.
      char Text[100];
      FormatText(Text, sizeof Text, "%s has logged in.", Buddy.getName());
      SetStatusMessage(Text);
      AddTextToConsole(0, Text, TALK_STATUS_MESSAGE, nullptr, 0, -1, false);
    }
    sortBuddiesLater();
  }
  ORVEK_CATCH("CharacterID", CharacterID, "", 0)
}
