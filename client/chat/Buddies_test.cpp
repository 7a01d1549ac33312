#include "chat/Buddies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/Preferences.h"

namespace {

class BuddyTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    TBuddyManager& Buddies = TBuddyManager::getInstance();
    Buddies.clear();
    Buddies.HideOffline = false;
    for (int Method : {BUDDYSORT_TYPE, BUDDYSORT_NAME, BUDDYSORT_STATUS}) Buddies.setSortMethod(Method);
  }
  static void Add(uint32_t Id, const char* Name, uint8_t Type, int State) {
    TBuddyData* Buddy = TBuddyManager::getInstance().addBuddy(Id);
    ASSERT_NE(Buddy, nullptr);
    Buddy->Name = Name;
    Buddy->Type = Type;
    Buddy->State = State;
  }
  static std::vector<std::string> Order() {
    std::vector<std::string> Names;
    for (const TBuddyData& Buddy : TBuddyManager::getInstance().getBuddies()) Names.push_back(Buddy.Name);
    return Names;
  }
  static std::vector<int> Methods() {
    const TBuddyManager& Buddies = TBuddyManager::getInstance();
    return {Buddies.getSortMethod(0), Buddies.getSortMethod(1), Buddies.getSortMethod(2)};
  }
};

TEST_F(BuddyTest, SortMethodsMoveToThePrimaryPlace) {
  TBuddyManager& Buddies = TBuddyManager::getInstance();
  EXPECT_EQ(Methods(), (std::vector<int>{1, 0, 2}));
  Buddies.setSortMethod(BUDDYSORT_NAME);
  EXPECT_EQ(Methods(), (std::vector<int>{1, 2, 0}));
  Buddies.setSortMethod(BUDDYSORT_TYPE);
  EXPECT_EQ(Methods(), (std::vector<int>{2, 0, 1}));
  Buddies.setSortMethod(7);  // not a method: unchanged
  EXPECT_EQ(Methods(), (std::vector<int>{2, 0, 1}));
  // Three calls with a permutation restore exactly that order.
  for (int Method : {0, 2, 1}) Buddies.setSortMethod(Method);
  EXPECT_EQ(Methods(), (std::vector<int>{0, 2, 1}));
}

TEST_F(BuddyTest, SortingIsStableAndHideOfflineGathersTheOnline) {
  TBuddyManager& Buddies = TBuddyManager::getInstance();
  Add(1, "eve", 2, BUDDYSTATE_OFFLINE);
  Add(2, "Bob", 1, BUDDYSTATE_ONLINE);
  Add(3, "ann", 1, BUDDYSTATE_PENDING);
  Add(4, "Cid", 2, BUDDYSTATE_ONLINE);
  EXPECT_EQ(Buddies.addBuddy(2), nullptr);
  Buddies.sortBuddies();  // status, then name (upper case first), then type
  EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Cid", "ann", "eve"}));
  Buddies.setSortMethod(BUDDYSORT_TYPE);
  EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "ann", "Cid", "eve"}));
  Buddies.HideOffline = true;
  Buddies.sortBuddies();
  EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Cid", "ann", "eve"}));
  EXPECT_TRUE(Buddies.hasBuddy(3));
  EXPECT_FALSE(Buddies.hasBuddy(0));
  EXPECT_FALSE(Buddies.hasBuddy(9));
}

TEST_F(BuddyTest, TheSettingsResetEmptiesTheListAndKeepsTheOrder) {
  TBuddyManager& Buddies = TBuddyManager::getInstance();
  Add(5, "Ann", 0, BUDDYSTATE_ONLINE);
  Buddies.setSortMethod(BUDDYSORT_NAME);
  Buddies.HideOffline = true;
  SetDefaultSettings();
  EXPECT_FALSE(Buddies.hasBuddy(5));
  EXPECT_TRUE(Buddies.getBuddies().empty());
  EXPECT_EQ(Methods(), (std::vector<int>{1, 2, 0}));
  EXPECT_TRUE(Buddies.HideOffline);
}

}  // namespace
