/*
 * Tests the prey slots alone, then the storage that routes calls to them, then the survey record.
 * The slot tests build their own TPreyData, while the storage test works on the shared instance
 * and needs it fresh: no earlier test in the process may have given its slots a state or set its
 * list reroll price. Signals are checked by counting how often they fire.
 */
#include "protocol/Stores.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Counts the signals of one prey slot by name.
struct TSignalCounts {
  explicit TSignalCounts(TPreyData& Slot) {
    Connect(Slot.StateChanged, "state");
    Connect(Slot.UnlockOptionChanged, "unlock");
    Connect(Slot.TimeLeftChanged, "time");
    Connect(Slot.FreeRerollChanged, "reroll");
    Connect(Slot.BonusChanged, "bonus");
    Connect(Slot.MonsterChanged, "monster");
    Connect(Slot.MonsterListChanged, "list");
  }
  // The lambda keeps this, so the counter object must stay at its address while it is connected.
  void Connect(TSignal& Signal, const char* Name) {
    Connections.emplace_back(Signal.connect([this, Name] { ++Counts[Name]; }));
  }
  std::map<std::string, int> Counts;
  // Declared after Counts and so destroyed before it: the slots are disconnected while the map
  // still exists.
  std::vector<boost::signals2::scoped_connection> Connections;
};

TPreyMonster Monster(const char* Name, int Outfit = 128) {
  TPreyMonster M;
  M.Name = Name;
  M.OutfitType = Outfit;
  return M;
}

TEST(PreyData, SettersFireOnlyOnChange) {
  TPreyData Slot(0);
  TSignalCounts Signals(Slot);
  Slot.setBonus(1, 10, 3);
  Slot.setBonus(1, 10, 7);  // the grade alone is no change
  EXPECT_EQ(Slot.getBonusGrade(), 3);
  Slot.setMonster(Monster("Rat"));
  Slot.setMonster(Monster("Rat", 21));  // same name, other outfit: nothing
  EXPECT_EQ(Slot.getMonster().OutfitType, 128);
  Slot.setTimeLeft(100);
  Slot.setTimeLeft(100);
  Slot.setMonsterList({Monster("A"), Monster("B")});
  Slot.setMonsterList({Monster("A", 1), Monster("B", 2)});  // outfits are not compared
  // Compares the whole map. An entry appears only when its signal fires, so an unexpected "state"
  // or "unlock" would fail here as well.
  EXPECT_EQ(Signals.Counts, (std::map<std::string, int>{{"bonus", 1}, {"monster", 1}, {"time", 1}, {"list", 1}}));
}

TEST(PreyData, StateChanges) {
  TPreyData Slot(1);
  // Option 2 is PREY_UNLOCK_NONE, which leads to the inactive state instead of the locked one.
  Slot.setLocked(2);
  EXPECT_EQ(Slot.getState(), PREY_STATE_INACTIVE);
  Slot.setLocked(0);
  EXPECT_EQ(Slot.getState(), PREY_STATE_LOCKED);
  EXPECT_EQ(Slot.getUnlockOption(), 0);

  Slot.setActive(PREY_BONUS_NONE, 5, 1, Monster("Rat"));
  EXPECT_EQ(Slot.getState(), PREY_STATE_INACTIVE);
  EXPECT_EQ(Slot.getMonster().Name, "");
  Slot.setActive(1, 5, 1, Monster("Rat"));
  EXPECT_EQ(Slot.getState(), PREY_STATE_ACTIVE);
  EXPECT_EQ(Slot.getMonster().Name, "Rat");

  // The slot is active with Rat at this point; the empty list must remove the monster as well as
  // the state.
  Slot.setSelection({});
  EXPECT_EQ(Slot.getState(), PREY_STATE_INACTIVE);
  EXPECT_EQ(Slot.getMonster().Name, "");
  Slot.setSelection({Monster("A")});
  EXPECT_EQ(Slot.getState(), PREY_STATE_SELECTION);

  Slot.setSelectionWithBonusChange(PREY_BONUS_NONE, 1, 1, {Monster("A")});
  EXPECT_EQ(Slot.getState(), PREY_STATE_INACTIVE);
  Slot.setSelectionWithBonusChange(2, 30, 4, {Monster("A")});
  EXPECT_EQ(Slot.getState(), PREY_STATE_SELECTION_CHANGE_MONSTER);
  EXPECT_EQ(Slot.getBonusValue(), 30);
  EXPECT_EQ(Slot.getBonusGrade(), 4);

  // The reset keeps the state and the free-reroll time.
  Slot.setFreeRerollTime(9);
  Slot.reset();
  EXPECT_EQ(Slot.getState(), PREY_STATE_SELECTION_CHANGE_MONSTER);
  EXPECT_EQ(Slot.getFreeRerollTime(), 9);
  EXPECT_EQ(Slot.getBonusType(), PREY_BONUS_NONE);
  EXPECT_TRUE(Slot.getMonsterList().empty());
}

TEST(PreyStorage, CompleteAfterEverySlotSentAState) {
  TPreyStorage* Storage = TPreyStorage::getInstance();
  EXPECT_EQ(TPreyStorage::getInstance(), Storage);
  EXPECT_FALSE(Storage->isComplete());
  // Times do not count as a state, so all three slots are still awaited after these two calls.
  Storage->setTimeLeft(0, 50);
  Storage->setFreeRerollTime(1, 50);
  EXPECT_FALSE(Storage->isComplete());
  Storage->setInactive(0);
  // The repeat must not count for another slot: 1 and 2 are still awaited.
  Storage->setInactive(0);
  Storage->setLocked(1, 0);
  EXPECT_FALSE(Storage->isComplete());
  Storage->setSelection(7, {Monster("ignored")});  // ids of 3 and above are ignored
  EXPECT_FALSE(Storage->isComplete());
  // Grade before value here.
  Storage->setSelectionWithBonusChange(2, 1, 5, 40, {Monster("A")});
  EXPECT_TRUE(Storage->isComplete());
  const auto Slots = Storage->getSlots();
  EXPECT_EQ(Slots[2]->getBonusGrade(), 5);
  EXPECT_EQ(Slots[2]->getBonusValue(), 40);
  EXPECT_EQ(Slots[1]->getState(), PREY_STATE_LOCKED);

  int Prices = 0;
  // The storage outlives this test, so the connection must end before Prices does; C is declared
  // later and is destroyed first.
  boost::signals2::scoped_connection C = Storage->ListRerollPriceChanged.connect([&] { ++Prices; });
  Storage->setListRerollPrice(100);
  Storage->setListRerollPrice(100);
  EXPECT_EQ(Prices, 1);
  EXPECT_EQ(Storage->getListRerollPrice(), 100);
}

TEST(Records, SurveyInvitationWidensTheDate) {
  // The unique_ptr frees the record that the function allocated.
  std::unique_ptr<TSurveyInvitationData> Record(InitSurveyInvitation(3, "text", "link", 0xFFFFFFFFu));
  EXPECT_EQ(Record->EndDate, int64_t{0xFFFFFFFF});
  EXPECT_EQ(Record->Link, "link");
}

}  // namespace
