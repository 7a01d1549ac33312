/*
 * These tests drive the creature table, the single creature record and the battle list through
 * their public functions. The fixture rebuilds the static objects around each of its tests, so a
 * test starts with free records and fills them through AssignCreatureSlot. It then sets fields
 * directly, standing in for the server's description, and reads the result back by id, name,
 * record index or list place. The derived battle fixture adds the own player on a fixed field.
 * Cases that need no table use a TCreature of their own, and the last test builds its own map
 * world.
 */
#include "world/Creatures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sys/Clock.h"
#include "support/MyException.h"
#include "support/StaticObjects.h"
#include "support/SysInc.h"
#include "world/Map.h"
#include "world/MapTestWorld.h"
#include "world/ObjectTypesFixture.h"
#include "world/Objects.h"
#include "world/Player.h"
#include "world/Walking.h"

namespace {

namespace world = tools::dat::world;
using platform::sys::FakeClock;

// Takes a plain function pointer, so callers pass lambdas without captures, turned into pointers
// by the unary plus. When nothing is thrown the result is empty, and a search for an expected
// fragment then fails the test. An exception of another type passes through.
std::string ErrorText(void (*Action)()) {
  try {
    Action();
  } catch (const TMyException& Error) {
    return Error.getErrorMessage();
  }
  return "";
}

bool Contains(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

// Fresh static objects on a fake clock, and the test world's object types.
class CreaturesTest : public ObjectTypesFixture {
 protected:
  void SetUp() override {
    // Destroying first removes whatever state an earlier test left in the statics.
    DestroyStaticObjects();
    ConstructStaticObjects();
    ObjectTypesFixture::SetUp();
    // The data file has to be written before InitObjects sets up the object types from it.
    world::SaveTestWorld(DataFile());
    InitObjects();
  }
  void TearDown() override {
    ObjectTypesFixture::TearDown();
    DestroyStaticObjects();
  }

  // Creatures 1..Count in records 0..Count-1.
  static void Fill(int Count) {
    // Old id 0 asks for the first free record, so the order holds just for an empty table. Ids
    // start at 1 because 0 marks a free record.
    for (int i = 1; i <= Count; ++i) AssignCreatureSlot(0, static_cast<uint32_t>(i));
  }
  // Compares addresses, not ids, and includes the overflow record, which GetCreature does not
  // find. A null pointer or a creature outside the table gives -1.
  static int IndexOf(const TCreature* Creature) {
    for (int i = 0; i <= CREATURE_OVERFLOW; ++i)
      if (&GetCreatureRecord(i) == Creature) return i;
    return -1;
  }
  // Counts the regular records alone. A result above 1 would mean that one creature occupies
  // several records.
  static int RecordsHolding(uint32_t ID) {
    int Count = 0;
    for (int i = 0; i < CREATURES; ++i) Count += GetCreatureRecord(i).CreatureID == ID;
    return Count;
  }

  // As a member it is constructed before SetUp and destroyed after TearDown, so it outlives the
  // static objects built in between.
  FakeClock Clock{1000000000ULL * 7200};
};

TEST_F(CreaturesTest, TheTableStartsWithFreeRecords) {
  for (int i = 0; i <= CREATURE_OVERFLOW; ++i) {
    const TCreature& Record = GetCreatureRecord(i);
    ASSERT_EQ(Record.CreatureID, 0u);
    ASSERT_EQ(Record.MarkColor, (TRGBColor{0, 0, 0}));
    ASSERT_EQ(Record.OutfitAnimations.GetFrameGroup(), 0);
    ASSERT_TRUE(Record.OutfitAnimations.GetAnimations().empty());
  }
  // Index 1300 is the overflow record and still valid; 1301 is the first index refused.
  EXPECT_THROW(GetCreatureRecord(CREATURE_OVERFLOW + 1), TMyException);
}

TEST_F(CreaturesTest, PlacingTakesTheFirstFreeRecord) {
  Fill(3);
  EXPECT_EQ(IndexOf(GetCreature(1)), 0);
  EXPECT_EQ(IndexOf(GetCreature(3)), 2);
  EXPECT_EQ(IndexOf(AssignCreatureSlot(0, 4)), 3);
  EXPECT_EQ(GetCreature(99), nullptr);
}

TEST_F(CreaturesTest, ACreatureWithARecordKeepsIt) {
  Fill(3);
  // Record 0 is free again; creature 2 already has record 1.
  GetCreatureRecord(0).CreatureID = 0;
  // The search for the creature's own record has to come before the search for a free one.
  // Otherwise creature 2 would go to record 0 and be held twice.
  TCreature* Placed = AssignCreatureSlot(0, 2);
  EXPECT_EQ(IndexOf(Placed), 1);
  EXPECT_EQ(RecordsHolding(2), 1);
  EXPECT_EQ(GetCreature(2), Placed);
  // The same when it replaces another creature that comes first.
  Placed = AssignCreatureSlot(1, 3);
  // The own record also wins over the id to be replaced: creature 3 stays in record 2.
  EXPECT_EQ(IndexOf(Placed), 2);
  EXPECT_EQ(RecordsHolding(3), 1);
}

TEST_F(CreaturesTest, ReplacingReusesTheRecordAndItsBattleListPlace) {
  Fill(6);
  TCreature& Old = *GetCreature(5);
  // Links set by hand to values other than the defaults, so that a reset which touched them would
  // show.
  Old.BattleListPrevious = 2;
  Old.BattleListNext = 7;
  Old.SetPermanentMark(12);
  Old.PKFlag = 3;
  Old.PARTYFlag = 2;
  Old.GUILDFlag = 1;
  Old.PvpHelper = 9;
  Old.Unpassable = false;
  Old.Health = 40;
  std::strcpy(Old.Name, "Old");
  TCreature* Placed = AssignCreatureSlot(5, 7);
  EXPECT_EQ(Placed, &Old);
  EXPECT_EQ(Placed->CreatureID, 7u);
  // The new id overwrites the old one in the same record, so the replaced creature can no longer
  // be looked up.
  EXPECT_EQ(GetCreature(5), nullptr);
  EXPECT_EQ(Placed->BattleListPrevious, 2);
  EXPECT_EQ(Placed->BattleListNext, 7);
  EXPECT_FALSE(Placed->MarkSet);
  // A reset leaves the colour of index 255, the one for no mark, and not the (0, 0, 0) of a newly
  // constructed record.
  EXPECT_EQ(Placed->MarkColor, (TRGBColor{357, 0, 153}));
  EXPECT_EQ(Placed->PKFlag, 0);
  EXPECT_EQ(Placed->PARTYFlag, 0);
  EXPECT_EQ(Placed->GUILDFlag, 0);
  EXPECT_EQ(Placed->PvpHelper, 0);
  EXPECT_TRUE(Placed->Unpassable);
  // What the description fills in is left for it.
  EXPECT_EQ(Placed->Health, 40);
  EXPECT_STREQ(Placed->Name, "Old");
}

TEST_F(CreaturesTest, AFreeRecordLeavesTheBattleList) {
  // A free record may still carry an old link. Unlike a replacement, taking a free record must
  // drop it, or the new creature would seem to be in the battle list already.
  GetCreatureRecord(0).BattleListNext = 4;
  EXPECT_EQ(AssignCreatureSlot(0, 1)->BattleListNext, NOT_IN_BATTLE_LIST);
}

TEST_F(CreaturesTest, AFullTableUsesTheOverflowRecord) {
  Fill(CREATURES);
  TCreature* Placed = AssignCreatureSlot(0, 5000);
  EXPECT_EQ(IndexOf(Placed), CREATURE_OVERFLOW);
  // Lookups by id search the regular records, so a creature in the overflow record is reachable
  // just through the returned pointer or the index.
  EXPECT_EQ(GetCreature(5000), nullptr);
  EXPECT_EQ(IndexOf(AssignCreatureSlot(0, 5001)), CREATURE_OVERFLOW);
  // The overflow record holds one creature at a time: 5001 has overwritten 5000.
  EXPECT_EQ(GetCreatureRecord(CREATURE_OVERFLOW).CreatureID, 5001u);
  // A creature that replaces an unknown one goes there too.
  EXPECT_EQ(IndexOf(AssignCreatureSlot(77777, 5002)), CREATURE_OVERFLOW);
  // Entering a world frees the regular records only.
  ClearCreatureTable();
  EXPECT_EQ(GetCreature(1), nullptr);
  EXPECT_EQ(GetCreatureRecord(CREATURE_OVERFLOW).CreatureID, 5002u);
}

TEST_F(CreaturesTest, IdZeroIsRefused) {
  EXPECT_TRUE(Contains(ErrorText(+[] { AssignCreatureSlot(0, 0); }), "reason:\nNewCreatureID!=0"));
  EXPECT_TRUE(Contains(ErrorText(+[] { AssignCreatureSlot(0, 0); }), "(NewCreatureID = 0)"));
  // Id 0 marks free records, so a lookup of 0 would match a free record instead of a creature.
  EXPECT_TRUE(Contains(ErrorText(+[] { GetCreature(0); }), "reason:\nCreatureID!=0"));
}

TEST_F(CreaturesTest, NamesMatchExactlyAndOnlyLiveRecords) {
  Fill(3);
  std::strcpy(GetCreature(2)->Name, "Rat Queen");
  std::strcpy(GetCreature(3)->Name, "Rat Queen");
  // With equal names the lower record wins: creature 2 is in record 1, creature 3 in record 2.
  EXPECT_EQ(FindCreatureByName("Rat Queen"), GetCreature(2));
  EXPECT_EQ(FindCreatureByName("Rat queen"), nullptr);
  EXPECT_EQ(FindCreatureByName("Rat Quee"), nullptr);
  EXPECT_EQ(FindCreatureByName(nullptr), nullptr);
  // A freed record keeps its name but is no creature any more.
  TCreature* Second = GetCreature(3);
  // Writing id 0 is enough to free a record. The search then skips record 1 and finds the same
  // name in record 2.
  GetCreature(2)->CreatureID = 0;
  EXPECT_EQ(FindCreatureByName("Rat Queen"), Second);
  ClearCreatureTable();
  EXPECT_EQ(FindCreatureByName("Rat Queen"), nullptr);
}

TEST(CreatureColors, CubeAndMarks) {
  EXPECT_EQ(GetCubeColor(0), (TRGBColor{0, 0, 0}));
  EXPECT_EQ(GetCubeColor(1), (TRGBColor{0, 0, 51}));
  EXPECT_EQ(GetCubeColor(215), (TRGBColor{255, 255, 255}));
  // The index is read as red * 36 + green * 6 + blue, with 51 per step: 215 is 5, 5, 5. Nothing is
  // clamped, so 255 gives 7, 0, 3 and a red of 357.
  EXPECT_EQ(GetCubeColor(255), (TRGBColor{357, 0, 153}));
  EXPECT_EQ(GetNoMarkColor(), (TRGBColor{357, 0, 153}));
  struct Case {
    int Index;
    bool Marked;
    TRGBColor Color;
  };
  // Indices 216 to 254 lie beyond the cube but still mark the creature; 255 is the one value that
  // clears the mark.
  for (const Case& C : {Case{0, true, {0, 0, 0}}, Case{215, true, {255, 255, 255}}, Case{216, true, {306, 0, 0}},
                        Case{254, true, {357, 0, 102}}, Case{255, false, {357, 0, 153}}}) {
    TCreature Creature;
    Creature.SetPermanentMark(C.Index);
    EXPECT_EQ(Creature.MarkSet, C.Marked) << C.Index;
    EXPECT_EQ(Creature.MarkColor, C.Color) << C.Index;
  }
}

TEST(CreatureColors, HealthBar) {
  struct Case {
    int Health;
    TRGBColor Color;
  };
  // The values stand on both sides of each border: the colour changes at 4, 10, 30, 60 and 95
  // percent.
  for (const Case& C :
       {Case{0, {96, 0, 0}}, Case{3, {96, 0, 0}}, Case{4, {192, 0, 0}}, Case{9, {192, 0, 0}}, Case{10, {192, 48, 48}},
        Case{29, {192, 48, 48}}, Case{30, {192, 192, 0}}, Case{59, {192, 192, 0}}, Case{60, {96, 192, 96}},
        Case{94, {96, 192, 96}}, Case{95, {0, 192, 0}}, Case{100, {0, 192, 0}}}) {
    TCreature Creature;
    Creature.Health = C.Health;
    EXPECT_EQ(Creature.GetHealthColor(), C.Color) << C.Health;
  }
}

TEST_F(CreaturesTest, TemporaryMarkLastsOneSecond) {
  TCreature& Creature = *AssignCreatureSlot(0, 0x40000001);
  Creature.StartTemporaryMark(180);
  const int64_t Start = GetElapsedMilliseconds();
  // The exact comparison needs a clock that stands still between starting the mark and reading the
  // time.
  EXPECT_EQ(Creature.TemporaryMarkEnd, Start + 1000);
  TRGBColor Color;
  EXPECT_TRUE(Creature.GetTemporaryMark(Start + 999, Color));
  EXPECT_EQ(Color, GetCubeColor(180));
  // The end is exclusive: the mark still runs 999 ms after the start and is over at 1000 ms.
  EXPECT_FALSE(Creature.GetTemporaryMark(Start + 1000, Color));
  // Past the cube the formula goes on.
  Creature.StartTemporaryMark(230);
  EXPECT_TRUE(Creature.GetTemporaryMark(Start, Color));
  // 230 is 6 * 36 + 2 * 6 + 2, which gives 306, 102, 102.
  EXPECT_EQ(Color, (TRGBColor{306, 102, 102}));
}

TEST(CreatureRecord, SpeechFlagZeroToFive) {
  TCreature Creature;
  Creature.SetSpeechFlag(5);
  try {
    Creature.SetSpeechFlag(6);
    FAIL();
  } catch (const TMyException& Error) {
    EXPECT_TRUE(Contains(Error.getErrorMessage(), ": Invalid speech flag (SpeechFlag = 6)")) << Error.getErrorMessage();
  }
  EXPECT_THROW(Creature.SetSpeechFlag(-1), TMyException);
  // The check comes before the store, so neither 6 nor -1 has replaced the 5.
  EXPECT_EQ(Creature.SpeechFlag, 5);
}

TEST(CreatureRecord, AChangedPositionEndsTheStep) {
  TCreature Creature;
  // This first call already changes the position from (0, 0, 0) and would end a step, so the step
  // state is set after it.
  Creature.SetPosition(100, 200, 7);
  Creature.DeltaX = -32;
  Creature.DeltaY = 12;
  Creature.Moving = true;
  // Repeating the same coordinates must leave the running step alone; otherwise the walk would
  // jump to its end.
  Creature.SetPosition(100, 200, 7);
  EXPECT_TRUE(Creature.Moving);
  EXPECT_EQ(Creature.DeltaX, -32);
  Creature.SetPosition(101, 200, 7);
  EXPECT_FALSE(Creature.Moving);
  EXPECT_EQ(Creature.DeltaX, 0);
  EXPECT_EQ(Creature.DeltaY, 0);
  EXPECT_EQ(Creature.RealX, 101);
}

TEST_F(CreaturesTest, OffTheMap) {
  Fill(2);
  GetCreature(1)->OnMap = true;
  GetCreature(2)->OnMap = true;
  MarkCreatureOffMap(1);
  EXPECT_FALSE(GetCreature(1)->OnMap);
  EXPECT_TRUE(GetCreature(2)->OnMap);
  // Unknown ids and id 0 name no record.
  EXPECT_NO_THROW(MarkCreatureOffMap(12345));
  // GetCreature throws for id 0, whereas this function has to accept it and do nothing.
  EXPECT_NO_THROW(MarkCreatureOffMap(0));
  MarkAllCreaturesOffMap();
  EXPECT_FALSE(GetCreature(2)->OnMap);
}

TEST_F(CreaturesTest, AnimationsAreSharedOrCopiedAsTheTypeSays) {
  TCreature& Creature = *AssignCreatureSlot(0, 1);
  Creature.OutfitType = world::Rat;  // group 0 synchronous
  Creature.Mount = world::Human;     // group 0 single phase, group 1 asynchronous
  // Assigning the record emptied both maps, and setting the look types does not fill them, so this
  // call is needed.
  Creature.RebuildAnimations();
  ASSERT_EQ(Creature.OutfitAnimations.GetAnimations().size(), 1u);
  // The same pointer as the type's: creatures of this look type share one animation and its
  // progress.
  EXPECT_EQ(Creature.OutfitAnimations.GetAnimations().at(0).get(), GetOutfitAnimation(world::Rat, 0).get());
  // The single-phase standing group gets no entry, so the map holds key 1 alone.
  ASSERT_EQ(Creature.MountAnimations.GetAnimations().size(), 1u);
  const TAnimation* Walking = Creature.MountAnimations.GetAnimations().at(1).get();
  // An asynchronous animation is a copy, so this creature's walking cycle advances apart from
  // others of its type.
  EXPECT_NE(Walking, GetOutfitAnimation(world::Human, 1).get());
  EXPECT_EQ(Walking->GetPhaseCount(), 8);
  // Standing without an animation of its own shows phase 1.
  EXPECT_EQ(Creature.GetMountPhase(), 1);
  Creature.Mount = 0;
  Creature.RebuildAnimations();
  EXPECT_TRUE(Creature.MountAnimations.GetAnimations().empty());
  EXPECT_EQ(Creature.GetMountPhase(), 1);
  // Reset empties both maps and goes back to standing.
  Creature.MountAnimations.SelectFrameGroup(1);
  // The walking group was selected just before, so that the return to group 0 can be seen.
  Creature.Reset();
  EXPECT_TRUE(Creature.OutfitAnimations.GetAnimations().empty());
  EXPECT_EQ(Creature.MountAnimations.GetFrameGroup(), 0);
}

TEST_F(CreaturesTest, WalkingCycleGoesOnWithinOneSecond) {
  // SelectFrameGroup takes no time argument and reads this global, which the test moves by hand.
  AnimationClock = 0;
  TCreatureAnimations Animations;
  Animations.Rebuild(world::Human);  // walking: 8 phases of 100 ms
  // The reference stays usable because selecting a group restarts the animation in place. A
  // Rebuild would replace the map's contents.
  TAnimation& Walking = *Animations.GetAnimations().at(1);
  Animations.SelectFrameGroup(1);
  // Leaves 50 of the 100 ms of the phase and records 50 as the time of the last update.
  Animations.Update(50, 0);
  ASSERT_EQ(Walking.GetRemaining(), 50u);
  // Standing for a while, then walking again 1000 ms after the last update:
  // the cycle goes on.
  Animations.SelectFrameGroup(0);
  // 1050 - 50 is exactly 1000 ms, which still counts as within the second.
  AnimationClock = 1050;
  Animations.SelectFrameGroup(1);
  EXPECT_EQ(Walking.GetRemaining(), 50u);
  // One millisecond more and it starts again.
  Animations.SelectFrameGroup(0);
  // 1051 - 50 is 1001 ms, so the walking group restarts with a full phase of 100 ms.
  AnimationClock = 1051;
  Animations.SelectFrameGroup(1);
  EXPECT_EQ(Walking.GetRemaining(), 100u);
}

TEST_F(CreaturesTest, ThePhaseFollowsTheStep) {
  TCreature& Creature = *AssignCreatureSlot(0, 1);
  Creature.OutfitType = world::Human;
  Creature.RebuildAnimations();
  AnimationClock = 100;
  Creature.Moving = true;
  Creature.StepEndTime = 500;
  Creature.StepDuration = 400;
  const int Phase = Creature.GetOutfitPhase();
  EXPECT_EQ(Creature.OutfitAnimations.GetFrameGroup(), 1);
  EXPECT_TRUE(In(Phase, 1, 8));
  // Moving is still true here; reaching StepEndTime alone switches the creature to standing.
  AnimationClock = 500;  // the step has ended
  EXPECT_EQ(Creature.GetOutfitPhase(), 1);
  EXPECT_EQ(Creature.OutfitAnimations.GetFrameGroup(), 0);
  // The reverse case: the time is before StepEndTime, but without Moving there is no step.
  AnimationClock = 200;
  Creature.Moving = false;
  // The returned phase is not needed. The call is made because the query itself selects the frame
  // group.
  Creature.GetOutfitPhase();
  EXPECT_EQ(Creature.OutfitAnimations.GetFrameGroup(), 0);
}

// A creature in view of the player at (1000, 1000, 7).
class BattleListTest : public CreaturesTest {
 protected:
  void SetUp() override {
    // Must come first, since it rebuilds the static objects; the player's record is assigned in
    // the new table afterwards.
    CreaturesTest::SetUp();
    PlayerPositionX = 1000;
    PlayerPositionY = 1000;
    PlayerPositionZ = 7;
    ClearPredictedPlayerStep();  // a step that an earlier test left predicted
    SetPlayerID(1);
    AssignCreatureSlot(0, 1)->OnMap = true;
  }
  void TearDown() override {
    SetPlayerID(0);
    ClearPredictedPlayerStep();
    CreaturesTest::TearDown();
  }
  // Calling it again with the same id reuses that creature's record. A reset keeps position,
  // health and outfit, so every value the range check reads is set anew here, apart from
  // OutfitData[0].
  static TCreature* Place(uint32_t ID, int dx, int dy) {
    TCreature* Creature = AssignCreatureSlot(0, ID);
    Creature->SetPosition(1000 + dx, 1000 + dy, 7);
    Creature->OnMap = true;
    Creature->Health = 100;
    Creature->OutfitType = 1;
    return Creature;
  }
  static std::vector<uint32_t> List() {
    std::vector<uint32_t> IDs;
    // The list has no length query here; the null past its end stops the loop.
    for (int i = 0; TCreature* Creature = GetBattleListCreature(i); ++i) IDs.push_back(Creature->CreatureID);
    return IDs;
  }
};

TEST_F(BattleListTest, Range) {
  struct Case {
    int dx, dy;
    bool InRange;
  };
  // Both limits are inclusive and checked per axis: (-7, 5) is a corner still in range, while (-8,
  // -5) fails on the east-west distance alone.
  for (const Case& C : {Case{7, 0, true}, Case{8, 0, false}, Case{-7, 5, true}, Case{0, 6, false}, Case{0, -5, true},
                        Case{-8, -5, false}}) {
    EXPECT_EQ(IsCreatureInBattleRange(Place(0x40000002, C.dx, C.dy)), C.InRange) << C.dx << "," << C.dy;
  }
  // The predicted step moves the player's field.
  PredictedStepX = 1;
  // The player counts as standing at 1001: the creature at 1008 is 7 fields away and in range, the
  // one at 993 is 8 away and out.
  EXPECT_TRUE(IsCreatureInBattleRange(Place(0x40000002, 8, 0)));
  EXPECT_FALSE(IsCreatureInBattleRange(Place(0x40000002, -7, 0)));
  ClearPredictedPlayerStep();

  TCreature* Creature = Place(0x40000002, 1, 1);
  Creature->RealZ = 6;
  EXPECT_FALSE(IsCreatureInBattleRange(Creature));
  Creature = Place(0x40000002, 1, 1);
  Creature->OnMap = false;
  EXPECT_FALSE(IsCreatureInBattleRange(Creature));
  Creature = Place(0x40000002, 1, 1);
  Creature->Health = 0;
  EXPECT_FALSE(IsCreatureInBattleRange(Creature));
  // Not shown at all: neither an outfit nor an object.
  Creature = Place(0x40000002, 1, 1);
  // Outfit type 0 means shown as an object. OutfitData[0] is still 0 in this record, so there is
  // no object either.
  Creature->OutfitType = 0;
  EXPECT_FALSE(IsCreatureInBattleRange(Creature));
  Creature->OutfitData[0] = 105;
  EXPECT_TRUE(IsCreatureInBattleRange(Creature));
  // A player character counts without either.
  Creature = Place(0x00000002, 1, 1);
  Creature->OutfitType = 0;
  EXPECT_TRUE(IsCreatureInBattleRange(Creature));
  // Never the own player.
  TCreature* Own = GetCreature(1);
  // The own player meets all the other conditions, so just its id can keep it out.
  Own->SetPosition(1000, 1000, 7);
  Own->Health = 100;
  Own->OutfitType = 1;
  EXPECT_FALSE(IsCreatureInBattleRange(Own));
  EXPECT_TRUE(Contains(ErrorText(+[] { IsCreatureInBattleRange(nullptr); }), "Creature!=NULL"));
}

TEST_F(BattleListTest, CreaturesKeepTheirOrderOfArrival) {
  Place(0x40000005, 1, 0);
  Place(0x40000003, 2, 0);
  Place(0x40000004, 9, 0);  // out of range
  EXPECT_EQ(UpdateBattleList(), 2);
  // Creatures that arrive in the same update are appended in record order, not by id.
  EXPECT_EQ(List(), (std::vector<uint32_t>{0x40000005, 0x40000003}));
  EXPECT_EQ(UpdateBattleList(), 2);
  EXPECT_EQ(List(), (std::vector<uint32_t>{0x40000005, 0x40000003}));
  // One comes into range, the first leaves it: the others keep their order.
  GetCreature(0x40000004)->SetPosition(1003, 1000, 7);
  GetCreature(0x40000005)->OnMap = false;
  EXPECT_EQ(UpdateBattleList(), 2);
  EXPECT_EQ(List(), (std::vector<uint32_t>{0x40000003, 0x40000004}));
  // The last leaves, another comes back.
  GetCreature(0x40000004)->Health = 0;
  GetCreature(0x40000005)->OnMap = true;
  EXPECT_EQ(UpdateBattleList(), 2);
  // Creature 0x40000005 is in a lower record than 0x40000003 but now comes after it: leaving the
  // range gave up its place, and it was appended again.
  EXPECT_EQ(List(), (std::vector<uint32_t>{0x40000003, 0x40000005}));
  // A creature that takes over a record takes its place in the list.
  Place(0x40000006, 1, 1);
  // The replacement keeps the record and its links, so 0x40000007 takes over the first place
  // without being appended.
  TCreature* Replaced = AssignCreatureSlot(0x40000003, 0x40000007);
  Replaced->OnMap = true;
  Replaced->Health = 100;
  Replaced->OutfitType = 1;
  EXPECT_EQ(UpdateBattleList(), 3);
  EXPECT_EQ(List(), (std::vector<uint32_t>{0x40000007, 0x40000005, 0x40000006}));
  EXPECT_EQ(GetBattleListCreature(3), nullptr);
  EXPECT_TRUE(Contains(ErrorText(+[] { GetBattleListCreature(-1); }), "reason:\nNumber>=0"));
  // Entering a world empties it.
  ClearCreatureTable();
  EXPECT_EQ(GetBattleListCreature(0), nullptr);
}

// A player creature that a full field pushes off, or that finds no room on
// one, is off the map like any other creature.
TEST(CreaturesOnFullFields, NoGhostStaysOnTheMap) {
  FakeClock Clock{1000000000ULL * 3600};
  DestroyStaticObjects();
  ConstructStaticObjects();
  {
    // The inner scope ends the temporary world before the static objects are destroyed.
    maptest::TTempWorld World;
    auto Fill = [](int rx, uint32_t FirstID) {
      // One ground and nine creatures fill the ten slots 0 to 9, so the creature with FirstID + 8
      // ends up in slot 9.
      AppendFieldObject(rx, 6, 7, TObjectInstance(maptest::GROUND, 0));
      for (uint32_t i = 0; i < 9; ++i) {
        TCreature* Creature = AssignCreatureSlot(0, FirstID + i);
        // OnMap is set before the object is added, so a flag found cleared later was cleared by
        // the map functions.
        Creature->OnMap = true;
        AddFieldObject(rx, 6, 7, TObjectInstance(CREATURE, static_cast<int>(FirstID + i)));
      }
    };
    // Pushed off: a ground added to a field whose slot 9 holds a player.
    Fill(3, 0x100);
    ASSERT_EQ(GetFieldObject(3, 6, 7, 9).Data, 0x108);
    // The ground pushes the object in slot 9 off the field: creature 0x108 leaves the map, 0x107
    // stays.
    AddFieldObject(3, 6, 7, TObjectInstance(maptest::GROUND, 0));
    EXPECT_FALSE(GetCreature(0x108)->OnMap);
    EXPECT_TRUE(GetCreature(0x107)->OnMap);
    // No room: a player that comes to a full field of creatures.
    Fill(4, 0x200);
    TCreature* Late = AssignCreatureSlot(0, 0x300);
    Late->OnMap = true;
    // Here the newcomer gives way, not the creature in the last slot: 0x300 is taken off the map
    // and 0x208 keeps its place.
    AddFieldObject(4, 6, 7, TObjectInstance(CREATURE, 0x300));
    EXPECT_FALSE(Late->OnMap);
    EXPECT_TRUE(GetCreature(0x208)->OnMap);
  }
  // This test has no fixture to clean up after it, so it removes the static objects itself.
  DestroyStaticObjects();
}

}  // namespace
