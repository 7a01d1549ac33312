/*
 * Tests the effect pool through its public functions: the flight of missiles, the merging of
 * numbers, lifetimes, a full pool and the order of field chains. Time passes only where a test
 * moves AnimationClock or calls ProcessEffects or MoveMissiles, so lifetimes can be checked to the
 * millisecond or tick. Several tests rely on the pool being empty at the start, so that the first
 * effect becomes record 0.
 */
#include "world/Effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/MapTestWorld.h"

using namespace maptest;

namespace {

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPositionX = 32000;
    PlayerPositionY = 32000;
    PlayerPositionZ = 7;  // player window floor 0
  }

  // Collects the record numbers of a field from head to end. It uses the program's one effect
  // iteration and so replaces any walk in progress.
  static std::vector<int> Chain(int rx, int ry, int rz) {
    std::vector<int> Numbers;
    for (int n = GetFirstFieldEffect(rx, ry, rz); n != -1; n = GetNextFieldEffect()) Numbers.push_back(n);
    return Numbers;
  }
  static int CountInUse() {
    int Count = 0;
    for (int i = 0; i < EFFECTS; ++i) Count += GetEffectStatus(i) != EFFECT_FREE;
    return Count;
  }

  TTempWorld World;
};

TEST_F(EffectsTest, MissileDirectionsAndDurations) {
  struct Case {
    int tx, ty, Direction, Duration;
  } Cases[] = {
      {9, 6, 2, 150}, {8, 2, 0, 300}, {10, 7, 3, 150}, {5, 6, 6, 150}, {8, 9, 4, 150},  {9, 5, 1, 150},  {7, 7, 5, 150},
      {7, 5, 7, 150}, {9, 9, 4, 150}, {11, 5, 2, 150}, {8, 6, 0, 0},   {17, 6, 2, 450}, {8, 15, 4, 450}, {2, 0, 7, 300},
  };
  for (const Case& C : Cases) {
    // All cases start at (8, 6). The target (11, 5) lies one row up but three columns away: -256
    // is above -318, so it still counts as east, 2.
    EXPECT_EQ(GetMissileDirectionOf(8, 6, C.tx, C.ty), C.Direction) << C.tx << "," << C.ty;
    EXPECT_EQ(GetMissileDuration(8, 6, C.tx, C.ty), C.Duration) << C.tx << "," << C.ty;
  }
  // Positions far outside the window stay exact.
  EXPECT_EQ(GetMissileDirectionOf(0, 0, 60000, 0), 2);
  // The distance is about 84853 fields; its square root, about 291.3, is cut to 291.
  EXPECT_EQ(GetMissileDuration(0, 0, 60000, 60000), 291 * 150);
}

TEST_F(EffectsTest, MissileFliesFieldByFieldAndEnds) {
  AnimationClock = (int64_t{1} << 40);  // far past 24.8 days of running time
  AddMissile(8, 6, 0, 12, 6, 0, 1);
  const int Missile = GetFirstFieldEffect(8, 6, 0);
  ASSERT_NE(Missile, -1);
  EXPECT_EQ(GetMissileType(Missile), 1);
  EXPECT_EQ(GetMissileDirection(Missile), 2);
  EXPECT_EQ(GetMissileOffsetX(Missile), 0);
  EXPECT_EQ(GetMissileOffsetY(Missile), 0);
  // Four fields take 300 ms. After 50 ms 106 of the 128 pixels are left: the
  // missile is over the next field, 10 pixels short of it.
  AnimationClock += 50;
  MoveMissiles();
  EXPECT_EQ(GetFirstFieldEffect(8, 6, 0), -1);
  EXPECT_EQ(GetFirstFieldEffect(9, 6, 0), Missile);
  EXPECT_EQ(GetMissileOffsetX(Missile), -10);
  AnimationClock += 100;
  MoveMissiles();
  // With 150 of 300 ms left, 64 of the 128 pixels remain. That is exactly two fields before the
  // target, hence field 10 and offset 0.
  EXPECT_EQ(GetFirstFieldEffect(10, 6, 0), Missile);
  EXPECT_EQ(GetMissileOffsetX(Missile), 0);
  AnimationClock += 150;
  MoveMissiles();
  EXPECT_EQ(GetFirstFieldEffect(12, 6, 0), Missile);
  // It ends at the first frame after its arrival time.
  MoveMissiles();
  // The clock stands exactly at the arrival time, which is not yet past it, so a second call at
  // the same time changes nothing.
  EXPECT_EQ(GetEffectStatus(Missile), EFFECT_MISSILE);
  AnimationClock += 1;
  MoveMissiles();
  EXPECT_EQ(GetEffectStatus(Missile), EFFECT_FREE);
  EXPECT_EQ(GetFirstFieldEffect(12, 6, 0), -1);
}

TEST_F(EffectsTest, MissileOverAFieldOutsideTheWindowHangsOnTheCornerField) {
  AddMissile(8, 6, 0, 30, 6, 0, 1);  // 22 fields: 600 ms
  const int Missile = GetFirstFieldEffect(8, 6, 0);
  AnimationClock += 590;
  MoveMissiles();
  // With 10 of 600 ms left, 704 pixels have shrunk to 11, which puts the missile over column 30,
  // beyond the last window column 17.
  EXPECT_EQ(GetFirstFieldEffect(0, 0, 0), Missile);
  ClearField(0, 0, 0, true);
  EXPECT_EQ(GetEffectStatus(Missile), EFFECT_FREE);
}

TEST_F(EffectsTest, MissilesOnOtherFloorsAreNotShown) {
  AddMissile(8, 6, 1, 9, 6, 1, 1);
  // The start is on the player's floor, but the target is not, which is enough to drop the
  // missile.
  AddMissile(8, 6, 0, 9, 6, 1, 1);
  EXPECT_EQ(CountInUse(), 0);
  EXPECT_THROW(AddMissile(8, 6, 0, 9, 6, 0, 0), TMyException);
}

TEST_F(EffectsTest, NumbersMergeIntoOneText) {
  AddAnimatedText(4, 4, 0, 180, "12");
  AddAnimatedText(4, 4, 0, 180, "30");
  // The second number was added to the first record, so the chain still has one entry.
  ASSERT_EQ(Chain(4, 4, 0).size(), 1u);
  const int Text = Chain(4, 4, 0)[0];
  EXPECT_STREQ(GetTextEffectText(Text), "42");
  EXPECT_EQ(GetTextEffectColor(Text), 180);

  AddAnimatedText(4, 4, 0, 181, "5");    // another colour
  AddAnimatedText(4, 4, 0, 180, "Hit");  // not a number
  AddAnimatedText(4, 4, 0, 180, "Hit");
  // The merged "42", the "5" in the other colour and both "Hit" texts, since words do not merge
  // even when they are equal.
  EXPECT_EQ(Chain(4, 4, 0).size(), 4u);
  ProcessEffects(false, true);
  AddAnimatedText(4, 4, 0, 180, "8");  // the first text has aged one tick
  EXPECT_STREQ(GetTextEffectText(Text), "42");
  EXPECT_EQ(Chain(4, 4, 0).size(), 5u);

  // Sums stay exact at the limits of nine characters.
  AddAnimatedText(5, 5, 0, 1, "999999999");
  AddAnimatedText(5, 5, 0, 1, "999999999");
  // The sum 1999999998 has ten characters, of which the text keeps the first nine.
  EXPECT_STREQ(GetTextEffectText(Chain(5, 5, 0)[0]), "199999999");
  AddAnimatedText(6, 6, 0, 1, "-9999999");
  AddAnimatedText(6, 6, 0, 1, " -9999999");
  // Leading white space is allowed in a number, and the sum fills exactly nine characters.
  EXPECT_STREQ(GetTextEffectText(Chain(6, 6, 0)[0]), "-19999998");
  AddAnimatedText(7, 7, 0, 1, "");
  AddAnimatedText(7, 7, 0, 1, "3");
  // The empty text counts as 0 and so takes part in the merge.
  EXPECT_STREQ(GetTextEffectText(Chain(7, 7, 0)[0]), "3");

  // Ten characters would leave no room for the terminator.
  EXPECT_THROW(AddAnimatedText(4, 4, 0, 1, "1234567890"), TMyException);
  EXPECT_THROW(AddAnimatedText(4, 4, 0, 1, nullptr), TMyException);
}

TEST_F(EffectsTest, MergeScanStopsAtTheFirstFreeRecord) {
  AddGraphicalEffect(1, 1, 0, EFFECT_SPARKLE);  // record 0
  AddAnimatedText(4, 4, 0, 1, "10");            // record 1
  DeleteEffect(0);
  AddAnimatedText(4, 4, 0, 1, "5");
  // Record 0 is free, so the scan ends before it reaches the "10" in record 1, and the "5" takes
  // record 0.
  EXPECT_EQ(Chain(4, 4, 0).size(), 2u);
}

TEST_F(EffectsTest, FullPoolDropsNewEffectsButStillMerges) {
  AddAnimatedText(4, 4, 0, 1, "1");
  // Fills every record behind the text in record 0.
  for (int i = 1; i < EFFECTS; ++i) AddGraphicalEffect(0, 1, 0, EFFECT_STILL);
  EXPECT_EQ(CountInUse(), EFFECTS);
  EXPECT_EQ(NewEffect(EFFECT_TEXT, 0, 0, 0, false), -1);
  AddGraphicalEffect(2, 2, 0, EFFECT_SPARKLE);
  AddMissile(8, 6, 0, 9, 6, 0, 1);
  AddAnimatedText(4, 4, 0, 1, "Hit");
  EXPECT_EQ(CountInUse(), EFFECTS);
  // Merging needs no free record: the scan finds record 0 and turns 1 into 3.
  AddAnimatedText(4, 4, 0, 1, "2");
  EXPECT_STREQ(GetTextEffectText(0), "3");
}

TEST_F(EffectsTest, TextsLiveElevenTicks) {
  AddAnimatedText(4, 4, 0, 1, "Hi");
  const int Text = Chain(4, 4, 0)[0];
  for (int Tick = 1; Tick <= 10; ++Tick) {
    ProcessEffects(false, true);
    ASSERT_EQ(GetEffectStatus(Text), EFFECT_TEXT);
    EXPECT_EQ(GetTextEffectCounter(Text), Tick);
  }
  ProcessEffects(true, false);  // frames leave texts alone
  EXPECT_EQ(GetEffectStatus(Text), EFFECT_TEXT);
  // The eleventh tick brings the counter to 11, above the limit of 10.
  ProcessEffects(false, true);
  EXPECT_EQ(GetEffectStatus(Text), EFFECT_FREE);
}

TEST_F(EffectsTest, GraphicalEffectsPlayTheirAnimationOnce) {
  AddGraphicalEffect(3, 3, 0, EFFECT_SPARKLE);
  AddGraphicalEffect(3, 3, 0, EFFECT_STILL);
  const std::vector<int> Before = Chain(3, 3, 0);
  ASSERT_EQ(Before.size(), 2u);
  // Both effects went to the head, so the one added first is now second.
  const int Sparkle = Before[1];  // the newer effect is the head
  EXPECT_EQ(GetGraphicalEffectType(Sparkle), EFFECT_SPARKLE);
  EXPECT_EQ(GetGraphicalEffectPhase(Sparkle), 1);
  EXPECT_EQ(GetGraphicalEffectPhase(Before[0]), 1);
  ProcessEffects(true, false);
  // The effect without animation ends at the next frame.
  EXPECT_EQ(Chain(3, 3, 0), (std::vector<int>{Sparkle}));
  ProcessEffects(false, true);  // timer ticks leave graphical effects alone
  for (int Phase = 2; Phase <= 3; ++Phase) {
    AnimationClock += 100;
    ProcessEffects(true, false);
    ASSERT_EQ(GetEffectStatus(Sparkle), EFFECT_GRAPHICAL);
    EXPECT_EQ(GetGraphicalEffectPhase(Sparkle), Phase);
  }
  // The third phase ends here, and the pass that notices it frees the record.
  AnimationClock += 100;
  ProcessEffects(true, false);
  EXPECT_EQ(GetEffectStatus(Sparkle), EFFECT_FREE);
  // A freed record has no kind, so the getters for one kind refuse it.
  EXPECT_THROW(GetGraphicalEffectPhase(Sparkle), TMyException);
  EXPECT_THROW(GetTextEffectText(Sparkle), TMyException);
  EXPECT_THROW(GetEffectStatus(EFFECTS), TMyException);
}

TEST_F(EffectsTest, ChainOrderAndPlacement) {
  AddGraphicalEffect(3, 3, 0, EFFECT_STILL);  // 0
  AddGraphicalEffect(3, 3, 0, EFFECT_TRAIL);  // 1, appended
  AddGraphicalEffect(3, 3, 0, EFFECT_STILL);  // 2, new head
  // The chain grows from 0 to 0, 1 by appending and then to 2, 0, 1 at the head.
  EXPECT_EQ(Chain(3, 3, 0), (std::vector<int>{2, 0, 1}));
  // Removes a record from the middle of the chain; the next deletion removes the head.
  DeleteEffect(0);
  EXPECT_EQ(Chain(3, 3, 0), (std::vector<int>{2, 1}));
  DeleteEffect(2);
  EXPECT_EQ(Chain(3, 3, 0), (std::vector<int>{1}));
  EXPECT_THROW(DeleteEffect(2), TMyException);
  EXPECT_THROW(DeleteEffect(-1), TMyException);

  // Outside the window: texts are clamped, other effects go to (0, 0, 0).
  AddAnimatedText(20, -3, 2, 1, "x");
  // Column 20 is clamped to 17 and row -3 to 0, while the floor stays 2.
  EXPECT_EQ(Chain(17, 0, 2).size(), 1u);
  AddGraphicalEffect(20, -3, 2, EFFECT_STILL);
  EXPECT_EQ(Chain(0, 0, 0).size(), 1u);

  // Clearing a field or the map ends its effects.
  ClearField(3, 3, 0, true);
  EXPECT_TRUE(Chain(3, 3, 0).empty());
  ClearMap();
  EXPECT_EQ(CountInUse(), 0);
  EXPECT_TRUE(Chain(17, 0, 2).empty());
}

}  // namespace
