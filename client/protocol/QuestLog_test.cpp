#include "protocol/QuestLog.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/Compiler.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Utils.h"

namespace {

class QuestLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearQuestLines();
    ClearQuestFlags();
    // The room of the program's start, which the growth test counts from
    // (the work test grows it by thousands).
    QuestLines = TGrowableArray<TQuestLine>(0, 24, 25, TQuestLine());
    QuestFlags = TGrowableArray<TQuestFlag>(0, 24, 25, TQuestFlag());
  }
};

TEST_F(QuestLogTest, QuestLinesAreSortedByNameWithoutCase) {
  AddQuestLine(1, "beta", false);
  AddQuestLine(2, "Alpha", true);
  AddQuestLine(3, "alpha", false);
  ASSERT_EQ(GetNumberOfQuestLines(), 3);
  EXPECT_EQ(GetQuestLineName(0), "Alpha");
  EXPECT_EQ(GetQuestLineName(1), "alpha");
  EXPECT_EQ(GetQuestLineName(2), "beta");
  EXPECT_EQ(GetQuestLineID(0), 2);
  EXPECT_TRUE(IsQuestLineCompleted(0));
  EXPECT_FALSE(IsQuestLineCompleted(2));
}

TEST_F(QuestLogTest, TheChangedFlagIsSetByChangesAndClearedByReads) {
  EXPECT_TRUE(QuestLinesChanged);
  EXPECT_EQ(GetNumberOfQuestLines(), 0);
  EXPECT_TRUE(QuestLinesChanged);  // counting is not a read of a line
  EXPECT_EQ(GetQuestLineID(0), 0);
  EXPECT_FALSE(QuestLinesChanged);
  AddQuestLine(5, "x", false);
  EXPECT_TRUE(QuestLinesChanged);
  GetQuestLineName(0);
  EXPECT_FALSE(QuestLinesChanged);
  ClearQuestLines();
  EXPECT_TRUE(QuestLinesChanged);
  EXPECT_EQ(GetNumberOfQuestLines(), 0);
}

TEST_F(QuestLogTest, TheListGrowsByTwentyFiveAndIndicesOutsideAreEmpty) {
  // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
  ORVEK_GCC_IGNORE("-Wrestrict")
  for (int I = 0; I < 25; ++I) AddQuestLine(100 + I, ("q" + std::to_string(10 + I)).c_str(), false);
  ORVEK_GCC_RESTORE
  EXPECT_EQ(QuestLines.getSpace(), 25);
  AddQuestLine(99, "a", false);
  EXPECT_EQ(QuestLines.getSpace(), 50);
  EXPECT_EQ(GetNumberOfQuestLines(), 26);
  EXPECT_EQ(GetQuestLineName(0), "a");
  EXPECT_EQ(GetQuestLineName(30), "");
  EXPECT_EQ(GetQuestLineID(-1), 0);
  EXPECT_EQ(GetQuestLineID(60), 0);
  EXPECT_FALSE(IsQuestLineCompleted(60));
  EXPECT_THROW(GetQuestLineName(-1), TMyException);
  EXPECT_THROW(IsQuestLineCompleted(-1), TMyException);
  try {
    GetQuestLineName(-1);
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("QuestLineIndex >= 0"), std::string::npos);
  }
}

TEST_F(QuestLogTest, LongNamesAreCutAndAnIdZeroIsOverwritten) {
  const std::string Long(60, 'n');
  AddQuestLine(0, Long.c_str(), false);
  EXPECT_EQ(GetQuestLineName(0), std::string(49, 'n'));
  EXPECT_EQ(GetNumberOfQuestLines(), 1);
  AddQuestLine(7, "z", false);  // takes the free slot of id 0
  EXPECT_EQ(GetNumberOfQuestLines(), 1);
  EXPECT_EQ(GetQuestLineID(0), 7);
}

// Lines added in any number between reads come out as if each had been
// sorted into place on arrival: by name without case, equal names in their
// order of arrival. (Within the array's first 25 entries, whose room the
// growth test below counts.)
TEST_F(QuestLogTest, ReadsSeeTheOrderOfSortingEachLineIntoPlace) {
  std::mt19937 Random(54);
  std::vector<std::pair<std::string, int>> Expected;  // name, id
  const char* const Names[] = {"alpha", "Alpha", "beta", "BETA", "gamma", "delta", "", "Zeta"};
  for (int Id = 1; Id <= 25; ++Id) {
    const std::string Name = Names[Random() % 8];
    AddQuestLine(Id, Name.c_str(), false);
    auto Place = Expected.end();
    while (Place != Expected.begin() &&
           CompareTextNoCase(Name.c_str(), std::prev(Place)->first.c_str(), QUEST_NAME_SIZE) < 0)
      --Place;
    Expected.insert(Place, {Name, Id});
    if (Random() % 3 != 0) continue;
    // Unnamed lines sort first; they are counted once a named one follows.
    ASSERT_EQ(GetNumberOfQuestLines(), Expected.back().first.empty() ? 0 : int(Expected.size()));
    for (int i = 0; i < int(Expected.size()); ++i) ASSERT_EQ(GetQuestLineID(i), Expected[size_t(i)].second) << i;
  }
  for (int i = 0; i < int(Expected.size()); ++i) {
    EXPECT_EQ(GetQuestLineName(i), Expected[size_t(i)].first) << i;
    EXPECT_EQ(GetQuestLineID(i), Expected[size_t(i)].second) << i;
  }
}

// A line with id 0 counts as free: the next line takes its place, also once
// a read has sorted it in.
TEST_F(QuestLogTest, TheNextLineTakesThePlaceOfALineWithIdZero) {
  AddQuestLine(1, "b", false);
  AddQuestLine(0, "c", false);
  EXPECT_EQ(GetNumberOfQuestLines(), 2);
  AddQuestLine(2, "a", true);
  ASSERT_EQ(GetNumberOfQuestLines(), 2);
  EXPECT_EQ(GetQuestLineName(0), "a");
  EXPECT_EQ(GetQuestLineName(1), "b");
  EXPECT_EQ(GetQuestLineName(2), "");
  AddQuestLine(0, "z", false);
  AddQuestLine(0, "y", false);  // the free one before it is taken
  AddQuestLine(3, "x", false);
  ASSERT_EQ(GetNumberOfQuestLines(), 3);
  EXPECT_EQ(GetQuestLineName(2), "x");
  EXPECT_EQ(GetQuestLineID(2), 3);
}

// A line that takes the place of a free one (id 0) is sorted in by its name
// like any other, wherever the free line stood: B, then A with id 0, then C
// read B, C. (Overwriting the free line where it stood, in front of B, and
// moving it only towards the front would read C, B: a list out of order.)
// The same holds for a mission in the place of a free mission.
TEST_F(QuestLogTest, ALineInTheFreeLinesPlaceIsSortedInByItsName) {
  for (const bool ReadBetween : {false, true}) {
    SCOPED_TRACE(ReadBetween ? "read after each line" : "read at the end");
    ClearQuestLines();
    const std::pair<int, const char*> Arriving[] = {{5, "B"}, {0, "A"}, {7, "C"}};
    for (const auto& [Id, Name] : Arriving) {
      AddQuestLine(Id, Name, false);
      if (ReadBetween) GetQuestLineName(0);
    }
    ASSERT_EQ(GetNumberOfQuestLines(), 2);
    EXPECT_EQ(GetQuestLineName(0), "B");
    EXPECT_EQ(GetQuestLineName(1), "C");
    EXPECT_EQ(GetQuestLineID(1), 7);
    // Missions alike: a free mission has neither name nor description.
    ClearQuestFlags();
    for (const char* Name : {"B", "", "C"}) {
      AddQuestFlag(Name, *Name != 0 ? "to do" : "");
      if (ReadBetween) GetQuestFlag(0);
    }
    ASSERT_EQ(GetNumberOfQuestFlags(), 2);
    EXPECT_STREQ(GetQuestFlag(0).Name, "B");
    EXPECT_STREQ(GetQuestFlag(1).Name, "C");
  }
}

// The work is counted in copied records. Lines that arrive one by one, each
// sorting before every line that came before it, and are then read cost a
// few copies each, however many came before; sorting each line into place
// as it arrives would copy a share of the whole list for every line.
TEST_F(QuestLogTest, EachLineCostsAFewRecordCopiesHoweverManyCameBefore) {
  constexpr int Count = 4000;
  const uint64_t Before = QuestRecordCopies();
  for (int i = 0; i < Count; ++i) {
    char Name[16];
    FormatText(Name, sizeof Name, "q%05d", Count - i);
    AddQuestLine(i + 1, Name, false);
  }
  ASSERT_EQ(GetNumberOfQuestLines(), Count);
  EXPECT_EQ(GetQuestLineName(0), "q00001");
  EXPECT_EQ(GetQuestLineName(Count - 1), "q04000");
  const uint64_t Copies = QuestRecordCopies() - Before;
  EXPECT_LE(Copies, 10u * Count) << Copies / Count << " copies a line";
}

TEST_F(QuestLogTest, MissionsAreSortedAndAnUnnamedMissionKeepsItsSlot) {
  AddQuestFlag("", "only a description");
  AddQuestFlag("b mission", "second");
  AddQuestFlag("A mission", "first");
  EXPECT_EQ(GetNumberOfQuestFlags(), 3);
  EXPECT_STREQ(GetQuestFlag(0).Name, "");
  EXPECT_STREQ(GetQuestFlag(1).Name, "A mission");
  EXPECT_EQ(GetQuestFlagDescription(2), "second");
  EXPECT_FALSE(QuestFlagsChanged);
  EXPECT_STREQ(GetQuestFlag(40).Name, "");
  EXPECT_THROW(GetQuestFlag(-1), TMyException);
  EXPECT_THROW(GetQuestFlagDescription(-1), TMyException);
  const std::string Long(250, 'd');
  AddQuestFlag("c", Long.c_str());
  EXPECT_EQ(GetQuestFlagDescription(3), std::string(199, 'd'));
  ClearQuestFlags();
  EXPECT_EQ(GetNumberOfQuestFlags(), 0);
  EXPECT_TRUE(QuestFlagsChanged);
}

TEST_F(QuestLogTest, ASettingsResetEmptiesBothLists) {
  AddQuestLine(1, "a", false);
  AddQuestFlag("m", "d");
  SetDefaultSettings();
  EXPECT_EQ(GetNumberOfQuestLines(), 0);
  EXPECT_EQ(GetNumberOfQuestFlags(), 0);
}

TEST(QuestRecords, AssignmentChecks) {
  TQuestLine Line;
  EXPECT_THROW(Line.assign(1, nullptr, false), TMyException);
  TQuestLine& Same = Line;
  EXPECT_THROW(Line = Same, TMyException);
  TQuestFlag Flag;
  EXPECT_THROW(Flag.assign("a", nullptr), TMyException);
  EXPECT_THROW(Flag.assign(nullptr, "a"), TMyException);
}

}  // namespace
