/*
 * Checks how object instances share, clone and release animation state, how mark bytes become
 * colours, and how an instance prints in an exception. The animation tests build a three-phase
 * type state, hand it to instances through SetAnimation, advance them, and compare pointers,
 * phases and reference counts. They depend on the global AnimationClock, which the fixture sets
 * back to 0 before each test.
 */
#include "world/ObjectInstance.h"

#include <gtest/gtest.h>

#include "support/MyException.h"

namespace {

class ObjectInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override { AnimationClock = 0; }
  // Each phase lasts exactly 100, as both bounds are equal, so an update to 150 from a start at 0
  // lands in the next phase with 50 left.
  static TAnimationRef TypeAnimation(int Type, int StartPhase = 1) {
    return TAnimationRef(new TAnimation(3, StartPhase, 0, Type, {{100, 100}, {100, 100}, {100, 100}}));
  }
};

TEST_F(ObjectInstanceTest, Construction) {
  const TObjectInstance Empty;
  EXPECT_EQ(Empty.Type, 0);
  EXPECT_EQ(Empty.Data, 0);
  EXPECT_EQ(Empty.HangDirection, 0);
  EXPECT_FALSE(Empty.Marked);
  EXPECT_EQ(Empty.Mark, TRGBColor());
  EXPECT_FALSE(Empty.Animation);
  const TObjectInstance Coins(3031, 57);
  EXPECT_EQ(Coins.Type, 3031);
  EXPECT_EQ(Coins.Data, 57);
  EXPECT_FALSE(Coins.Animation);
}

TEST_F(ObjectInstanceTest, CopiesShareOneState) {
  const TAnimationRef Type = TypeAnimation(ANIMATION_ASYNCHRON);
  TObjectInstance A(100, 0);
  A.SetAnimation(Type, false);
  TObjectInstance B = A;
  TObjectInstance C;
  C = B;
  EXPECT_EQ(A.Animation.get(), C.Animation.get());
  EXPECT_NE(A.Animation.get(), Type.get());
  // A, B and C hold the private clone together. Type is a separate object and adds nothing to this
  // count.
  EXPECT_EQ(A.Animation->GetReferenceCount(), 3);
  C.UpdateAnimation(150);
  EXPECT_EQ(A.Animation->GetCurrentPhase(), 2);
  EXPECT_EQ(Type->GetCurrentPhase(), 1);
}

TEST_F(ObjectInstanceTest, ShareAndSynchronousUseTheTypeState) {
  const TAnimationRef Async = TypeAnimation(ANIMATION_ASYNCHRON);
  TObjectInstance Own1(100, 0), Own2(100, 0), Shared1(100, 0), Shared2(100, 0);
  Own1.SetAnimation(Async, false);
  Own2.SetAnimation(Async, false);
  Shared1.SetAnimation(Async, true);
  Shared2.SetAnimation(Async, true);
  EXPECT_NE(Own1.Animation.get(), Own2.Animation.get());
  EXPECT_EQ(Shared1.Animation.get(), Async.get());
  EXPECT_EQ(Shared2.Animation.get(), Async.get());
  Own1.UpdateAnimation(150);
  EXPECT_EQ(Own1.Animation->GetCurrentPhase(), 2);
  EXPECT_EQ(Own2.Animation->GetCurrentPhase(), 1);

  const TAnimationRef Sync = TypeAnimation(ANIMATION_SYNCHRON, 0);
  TObjectInstance S(101, 0);
  S.SetAnimation(Sync, false);
  EXPECT_EQ(S.Animation.get(), Sync.get());

  S.SetAnimation(TAnimationRef(), true);  // a type of one phase
  EXPECT_FALSE(S.Animation);
  // Replacing the state with an empty reference has released S's share, so the local Sync is the
  // sole holder.
  EXPECT_EQ(Sync->GetReferenceCount(), 1);
}

TEST_F(ObjectInstanceTest, AssigningAnEmptyInstanceReleasesAndResets) {
  const TAnimationRef Sync = TypeAnimation(ANIMATION_SYNCHRON, 0);
  TObjectInstance Target(102, 0);
  Target.SetAnimation(Sync, true);
  Target.UpdateAnimation(150);
  ASSERT_EQ(Sync->GetCurrentPhase(), 2);
  AnimationClock = 0;
  Target = TObjectInstance(103, 0);
  EXPECT_FALSE(Target.Animation);
  // The temporary carries no animation, so the assignment drops Target's reference and leaves the
  // one held by Sync.
  EXPECT_EQ(Sync->GetReferenceCount(), 1);
  EXPECT_EQ(Sync->GetCurrentPhase(), 1);  // restarted on the clock

  TObjectInstance Self(104, 0);
  Self.SetAnimation(Sync, true);
  Self = *&Self;
  EXPECT_EQ(Self.Animation.get(), Sync.get());
  EXPECT_EQ(Sync->GetReferenceCount(), 2);
}

TEST_F(ObjectInstanceTest, UpdateWithLateClockAndWithoutAnimation) {
  TObjectInstance None(100, 0);
  None.UpdateAnimation(5);  // nothing to do
  // 2^33 does not fit in 32 bits, so a time cut to 32 bits on the way would become 0 and miss the
  // expected phase.
  const int64_t Late = int64_t{1} << 33;
  AnimationClock = Late;
  TObjectInstance A(100, 0);
  A.SetAnimation(TypeAnimation(ANIMATION_ASYNCHRON), false);
  A.UpdateAnimation(Late + 150);
  EXPECT_EQ(A.Animation->GetCurrentPhase(), 2);
  EXPECT_EQ(A.Animation->GetRemaining(), 50u);
}

TEST_F(ObjectInstanceTest, MarkBytes) {
  // An index splits in base 6 with steps of 51: 43 = 36 + 6 + 1 gives 51 for each component. Above
  // 215 the red digit runs past 5, so 240 = 6 * 36 + 4 * 6 gives red 306 and green 204. Byte 255
  // leaves the preset 9, 9, 9.
  const struct {
    int Byte;
    bool Marked;
    TRGBColor Color;
  } Cases[] = {
      {0, true, {0, 0, 0}},     {1, true, {0, 0, 51}},      {215, true, {255, 255, 255}}, {43, true, {51, 51, 51}},
      {216, true, {306, 0, 0}}, {240, true, {306, 204, 0}}, {254, true, {357, 0, 102}},   {255, false, {9, 9, 9}},
  };
  for (const auto& C : Cases) {
    TObjectInstance Obj(100, 0);
    Obj.Mark = {9, 9, 9};
    Obj.SetMark(static_cast<uint8_t>(C.Byte));
    EXPECT_EQ(Obj.Marked, C.Marked) << C.Byte;
    EXPECT_EQ(Obj.Mark, C.Color) << C.Byte;
  }
}

TEST_F(ObjectInstanceTest, ExceptionTextsShowTheTypeId) {
  // The line number is a literal, so the expected text stays the same when the test moves.
  const TMyException Error(__FILE__, 10, "bad object", "Count", 3, "Obj", TObjectInstance(-5, 7), "");
  EXPECT_EQ(Error.getErrorMessage(), "ObjectInstance_test.cpp 10: bad object (Count = 3) (Obj = -5)");
  // A pair with an empty name is left out of the text.
  const TMyException Other(__FILE__, 11, "x", "Obj", TObjectInstance(3031, 1), "", 0, "");
  EXPECT_EQ(Other.getErrorMessage(), "ObjectInstance_test.cpp 11: x (Obj = 3031)");
}

}  // namespace
