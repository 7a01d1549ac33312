/*
 * Checks the buddy manager's sort order, lookups, visible range and login notice against the one
 * shared instance. The fixture puts that instance back to an empty list and the default order
 * before and after each test. Entries are mostly written straight into their fields, which asks
 * for no sort, so the tests sort explicitly before they compare the order. The login test steps a
 * test clock to reach both sides of the highlight's end.
 */
#include "chat/Buddies.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chat/TalkFixture.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Stopwatch.h"

namespace {

// Returns an empty text when Call throws nothing, so a search for the expected condition then
// fails the test. Exceptions of other types pass through.
std::string MessageOf(const std::function<void()>& Call) {
  try {
    Call();
  } catch (const TMyException& Error) {
    return Error.getErrorMessage();
  }
  return "";
}

// The manager outlives a test, so what one leaves in it would reach the next; hence the reset on
// both sides.
class BuddyTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    TBuddyManager& Buddies = TBuddyManager::getInstance();
    Buddies.clear();
    Buddies.HideOffline = false;
    // Each call moves its method to the last place, so these three in turn end as {1, 0, 2}
    // whatever order stood before.
    for (int Method : {BUDDYSORT_TYPE, BUDDYSORT_NAME, BUDDYSORT_STATUS}) Buddies.setSortMethod(Method);
  }
  static void Add(uint32_t Id, const char* Name, uint8_t Type, int State) {
    TBuddyData& Buddy = TBuddyManager::getInstance().addBuddy(Id);
    // Stops Add before it writes when the id is a duplicate; otherwise the fields below would
    // change the shared NULL_BUDDY.
    ASSERT_EQ(Buddy.CharacterID, Id);
    Buddy.Name = Name;
    Buddy.Type = Type;
    // Set directly and not through setState, so no login time starts and any state can be given.
    Buddy.State = State;
  }
  static std::vector<std::string> Order() {
    std::vector<std::string> Names;
    // getBuddies runs a pending sort first, so the names come in the up-to-date order.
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
  // Name (0) leaves the middle and goes last; type (1) and status (2) keep their order to each
  // other.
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
  EXPECT_EQ(&Buddies.addBuddy(2), &NULL_BUDDY.get());
  Buddies.sortBuddies();  // status, then name (upper case first), then type
  EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Cid", "ann", "eve"}));
  Buddies.setSortMethod(BUDDYSORT_TYPE);
  // The methods now stand as {0, 2, 1}: type 1 holds Bob and ann, type 2 Cid and eve, and within a
  // type the online one leads.
  EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "ann", "Cid", "eve"}));
  Buddies.HideOffline = true;
  Buddies.sortBuddies();
  // The extra status pass puts Bob and Cid in front although type is primary, and each group stays
  // ordered by type.
  EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Cid", "ann", "eve"}));
  EXPECT_TRUE(Buddies.hasBuddy(3));
  // Id 0 is that of NULL_BUDDY, so it reads as absent.
  EXPECT_FALSE(Buddies.hasBuddy(0));
  EXPECT_FALSE(Buddies.hasBuddy(9));
}

TEST_F(BuddyTest, TheSettingsResetEmptiesTheListAndKeepsTheOrder) {
  TBuddyManager& Buddies = TBuddyManager::getInstance();
  Add(5, "Ann", 0, BUDDYSTATE_ONLINE);
  Buddies.setSortMethod(BUDDYSORT_NAME);
  Buddies.HideOffline = true;
  // Reaches the manager through the reset step that Buddies.cpp registers. It empties the list,
  // while the sort order and the switch survive.
  SetDefaultSettings();
  EXPECT_FALSE(Buddies.hasBuddy(5));
  EXPECT_TRUE(Buddies.getBuddies().empty());
  EXPECT_EQ(Methods(), (std::vector<int>{1, 2, 0}));
  EXPECT_TRUE(Buddies.HideOffline);
}

TEST_F(BuddyTest, OnlineByNameInByteOrderThenTheOthers) {
  TBuddyManager& Buddies = TBuddyManager::getInstance();
  Add(1, "bob", 0, BUDDYSTATE_ONLINE);
  Add(2, "Al", 0, BUDDYSTATE_OFFLINE);
  Add(3, "al", 0, BUDDYSTATE_ONLINE);
  Buddies.sortBuddies();
  EXPECT_EQ(Order(), (std::vector<std::string>{"al", "bob", "Al"}));
  // By name first: equal names would stay ordered by status, then type.
  Buddies.setSortMethod(BUDDYSORT_NAME);
  // Upper case sorts first because the bytes are compared: 'A' is 65 and 'a' is 97. That Al is
  // offline no longer matters.
  EXPECT_EQ(Order(), (std::vector<std::string>{"Al", "al", "bob"}));
  EXPECT_TRUE(Buddies.hasBuddyNamed("al"));
  EXPECT_FALSE(Buddies.hasBuddyNamed("AL"));
  // Only the leading online run is visible with HideOffline.
  Buddies.HideOffline = true;
  Buddies.sortBuddies();
  EXPECT_EQ(Buddies.getNumberOfVisibleBuddies(), 2u);
  EXPECT_EQ(Buddies.getVisibleBuddy(1).Name, "bob");
  // Index 2 equals the visible count, so it is the first one out of range, although the list has a
  // third entry.
  EXPECT_EQ(&Buddies.getVisibleBuddy(2), &NULL_BUDDY.get());
  EXPECT_EQ(std::distance(Buddies.getBuddies().begin(), Buddies.getVisibleEnd()), 2);
  Buddies.HideOffline = false;
  EXPECT_EQ(Buddies.getNumberOfVisibleBuddies(), 3u);
  EXPECT_EQ(Buddies.getVisibleEnd(), Buddies.getBuddies().end());
  Buddies.removeBuddy(9);  // absent: nothing
  Buddies.removeBuddy(2);
  EXPECT_EQ(Order(), (std::vector<std::string>{"al", "bob"}));
  EXPECT_EQ(&Buddies.getBuddy(2), &NULL_BUDDY.get());
  EXPECT_EQ(&Buddies.getOrAddBuddy(3), &Buddies.getBuddy(3));
  EXPECT_EQ(Buddies.getOrAddBuddy(4).CharacterID, 4u);
}

TEST_F(BuddyTest, EveryPermutationReadsBackFromAnyStart) {
  TBuddyManager& Buddies = TBuddyManager::getInstance();
  const std::vector<std::vector<int>> Permutations = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto& Start : Permutations) {
    for (const auto& Wanted : Permutations) {
      // Three calls with a permutation rewrite every place, so the 36 pairs need no reset between
      // them.
      for (int Method : Start) Buddies.setSortMethod(Method);
      ASSERT_EQ(Methods(), Start);
      for (int Method : Wanted) Buddies.setSortMethod(Method);
      EXPECT_EQ(Methods(), Wanted);
    }
  }
  // Position 3 is the first one past the three methods.
  EXPECT_NE(MessageOf([&] { Buddies.getSortMethod(3); }).find("index < NUMBER_OF_SORT_METHODS"), std::string::npos);
}

TEST_F(BuddyTest, TheLoginNoticeAndItsHighlight) {
  talk_test::TTalkState Talk;
  TBuddyManager& Buddies = TBuddyManager::getInstance();
  Add(1, "Ann", 0, BUDDYSTATE_OFFLINE);
  Add(2, "Bob", 0, BUDDYSTATE_OFFLINE);
  Buddies.getBuddy(1).NotifyLogin = true;
  Buddies.setBuddyState(1, BUDDYSTATE_ONLINE);
  EXPECT_STREQ(GetStatusMessage(), "Ann has logged in.");
  EXPECT_EQ(talk_test::Messages(ServerMessagesTextBuffer), std::vector<std::string>{"Ann has logged in."});
  EXPECT_EQ(ServerMessagesTextBuffer->last->Mode, TALK_STATUS_MESSAGE);
  EXPECT_TRUE(Buddies.getBuddy(1).hasJustLoggedIn());
  // The clock stands 999 ms after the login, the last moment of the highlight.
  Talk.Clock.advanceMilliseconds(999);
  Buddies.setBuddyState(1, BUDDYSTATE_ONLINE);  // within the second: again
  EXPECT_EQ(ServerMessagesTextBuffer->LineCount, 2);
  // Exactly 1000 ms after the login. The repeated report did not move LoginTime, because the entry
  // was online already.
  Talk.Clock.advanceMilliseconds(1);
  EXPECT_FALSE(Buddies.getBuddy(1).hasJustLoggedIn());
  Buddies.setBuddyState(1, BUDDYSTATE_ONLINE);
  EXPECT_EQ(ServerMessagesTextBuffer->LineCount, 2);
  // Without NotifyLogin the highlight runs, the notice does not.
  Buddies.setBuddyState(2, BUDDYSTATE_ONLINE);
  EXPECT_TRUE(Buddies.getBuddy(2).hasJustLoggedIn());
  EXPECT_EQ(ServerMessagesTextBuffer->LineCount, 2);
  // Pending to online keeps the old login time; data of the server never
  // notifies.
  TBuddyData& Cid = Buddies.addBuddy(3);
  Cid.setState(BUDDYSTATE_PENDING, true);
  Cid.setState(BUDDYSTATE_ONLINE, true);
  EXPECT_EQ(Cid.LoginTime, 0u);
  TBuddyData& Dan = Buddies.addBuddy(4);
  Dan.setState(BUDDYSTATE_ONLINE, false);
  // LoginTime is still 0, and the clock has advanced by 1000 ms in this test, so the highlight
  // does not apply.
  EXPECT_FALSE(Dan.hasJustLoggedIn());
  Buddies.setBuddyState(9, BUDDYSTATE_ONLINE);  // absent: nothing
  EXPECT_NE(MessageOf([&] { Dan.setState(3, true); }).find("In(BuddyState, BUDDYSTATE_OFFLINE, BUDDYSTATE_PENDING)"),
            std::string::npos);
  // The check fails before State is assigned, so the old state stands.
  EXPECT_EQ(Dan.State, BUDDYSTATE_ONLINE);
  Dan.setDescription(std::string(128, 'd').c_str());
  EXPECT_NE(MessageOf([&] {
              Dan.setDescription(std::string(129, 'd').c_str());
            }).find("strlen(Description)<TBuddyData::MAX_DESCRIPTION_LENGTH"),
            std::string::npos);
  // The refused text of 129 characters left the earlier one of 128 in place.
  EXPECT_EQ(Dan.Description.size(), 128u);
}

}  // namespace
