#include "chat/Buddies.h"

#include <algorithm>
#include <cstdint>

#include "shell/Preferences.h"
#include "support/MyException.h"
#include "support/Utils.h"

namespace {

// Whether A goes before B by Method.
bool Before(int Method, const TBuddyData& A, const TBuddyData& B) {
  switch (Method) {
    case BUDDYSORT_NAME:
      return A.Name.compare(B.Name) < 0;  // bytes as unsigned values
    case BUDDYSORT_TYPE:
      return A.Type < B.Type;
    case BUDDYSORT_STATUS:
      return A.State == BUDDYSTATE_ONLINE && B.State != BUDDYSTATE_ONLINE;
    default:
      return true;
  }
}

// A settings reset creates the manager and empties its list.
void ClearBuddies() { TBuddyManager::getInstance().clear(); }

struct TBuddyResetStep {
  TBuddyResetStep() { AddSettingsResetStep(ClearBuddies); }
} BuddyResetStep;

}  // namespace

TBuddyManager& TBuddyManager::getInstance() {
  static TBuddyManager Manager;
  return Manager;
}

void TBuddyManager::clear() { BuddyList.clear(); }

bool TBuddyManager::hasBuddy(uint32_t CharacterID) const {
  if (CharacterID == 0) return false;
  return std::any_of(BuddyList.begin(), BuddyList.end(),
                     [&](const TBuddyData& Buddy) { return Buddy.CharacterID == CharacterID; });
}

bool TBuddyManager::hasBuddyNamed(const char* Name) const {
  if (Name == nullptr) return false;
  return std::any_of(BuddyList.begin(), BuddyList.end(), [&](const TBuddyData& Buddy) {
    return CompareTextNoCase(Buddy.Name.c_str(), Name, INT32_MAX) == 0;
  });
}

TBuddyData* TBuddyManager::addBuddy(uint32_t CharacterID) {
  if (hasBuddy(CharacterID)) return nullptr;
  BuddyList.emplace_back(CharacterID);
  return &BuddyList.back();
}

int TBuddyManager::getSortMethod(unsigned Position) const {
  ORVEK_CHECK1(Position < unsigned(NUMBER_OF_SORT_METHODS), Position);
  return SortMethods[Position];
}

void TBuddyManager::setSortMethod(int Method) {
  std::stable_partition(std::begin(SortMethods), std::end(SortMethods),
                        [&](int Element) { return Element != Method; });
  sortBuddies();
}

void TBuddyManager::sortByMethod(int Method) {
  // std::list::sort is a stable merge sort.
  if (BuddyList.size() >= 2)
    BuddyList.sort([&](const TBuddyData& A, const TBuddyData& B) { return Before(Method, A, B); });
}

void TBuddyManager::sortBuddies() {
  for (int Method : SortMethods) sortByMethod(Method);
  if (HideOffline) sortByMethod(BUDDYSORT_STATUS);
}
