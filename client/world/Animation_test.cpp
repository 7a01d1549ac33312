/*
 * Checks how animations step through their phases, and how two integer helpers bound and round a
 * value. Time is simulated: the fixture puts the global AnimationClock on a fixed value, tests
 * move it by hand, and updates receive their time as an argument, so no test waits. Asynchronous
 * animations advance by the time passed since their last update, while synchronous ones take their
 * phase from the clock modulo the cycle length. Expected phases and remaining times therefore
 * follow by arithmetic from the durations each test passes in.
 */
#include "world/Animation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <type_traits>

#include "platform/Compiler.h"
#include "support/MyException.h"

namespace {

// Both ends of each range are equal, which leaves nothing to chance in the duration of a phase.
std::vector<TFrameDuration> Fixed(int Phases, uint32_t Duration) {
  return std::vector<TFrameDuration>(static_cast<size_t>(Phases), {Duration, Duration});
}

// The phases shown by successive updates, one full phase duration apart.
std::vector<int> Play(TAnimation& Animation, int Updates, int64_t Step) {
  // The phase before the first update is included, so the result has Updates + 1 entries.
  std::vector<int> Phases{Animation.GetCurrentPhase()};
  // Time continues from the animation's own last update, not from AnimationClock, so the steps
  // also fit a copy or an animation already played.
  int64_t Now = Animation.GetLastUpdate();
  for (int I = 0; I < Updates; ++I) {
    Now += Step;
    Animation.Update(Now, 0);
    Phases.push_back(Animation.GetCurrentPhase());
  }
  return Phases;
}

// An empty result means that nothing was thrown. Exceptions of other types pass through and fail
// the test.
std::string FailureOf(void (*Make)()) {
  try {
    Make();
  } catch (const TMyException& Error) {
    return Error.getErrorMessage();
  }
  return "";
}

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is global and keeps what the previous test left in it; it must be set before an
    // animation is constructed, because construction reads it.
    AnimationClock = 1000;
    std::srand(7);
  }
};

// Deleting a derived strategy through a base pointer would be undefined behaviour without the
// virtual destructor.
static_assert(std::has_virtual_destructor_v<TNextFrameStrategy>);

TEST_F(AnimationTest, LoopStrategies) {
  // The third argument is the loop count: a positive number plays that many loops and then holds
  // the last phase, 0 repeats endlessly, and -1 runs back and forth.
  TAnimation Once(3, 1, 1, ANIMATION_ASYNCHRON, Fixed(3, 100));
  EXPECT_EQ(Play(Once, 4, 100), (std::vector<int>{1, 2, 3, 3, 3}));
  EXPECT_TRUE(Once.IsFinished());

  TAnimation Endless(3, 1, 0, ANIMATION_ASYNCHRON, Fixed(3, 100));
  EXPECT_EQ(Play(Endless, 7, 100), (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2}));
  EXPECT_FALSE(Endless.IsFinished());

  TAnimation Twice(2, 1, 2, ANIMATION_ASYNCHRON, Fixed(2, 100));
  EXPECT_EQ(Play(Twice, 5, 100), (std::vector<int>{1, 2, 1, 2, 2, 2}));

  TAnimation PingPong(4, 1, -1, ANIMATION_ASYNCHRON, Fixed(4, 100));
  // The end phases are not shown twice at a turn, so a full round of 4 phases takes 6 steps.
  EXPECT_EQ(Play(PingPong, 9, 100), (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 2, 3, 4}));
}

TEST_F(AnimationTest, UpdateTiming) {
  TAnimation A(3, 1, 0, ANIMATION_ASYNCHRON, Fixed(3, 100));
  A.Update(1000, 0);  // not later than the last update
  A.Update(900, 0);
  EXPECT_EQ(A.GetRemaining(), 100u);
  A.Update(1040, 0);
  EXPECT_EQ(A.GetCurrentPhase(), 1);
  EXPECT_EQ(A.GetRemaining(), 60u);
  // 90 ms have passed since 1040: 60 finish phase 1 and the other 30 come off the 100 of phase 2,
  // leaving 70.
  A.Update(1130, 0);  // 30 ms into phase 2
  EXPECT_EQ(A.GetCurrentPhase(), 2);
  EXPECT_EQ(A.GetRemaining(), 70u);
  A.Update(5000, 0);  // several phases late: one step, nothing left
  EXPECT_EQ(A.GetCurrentPhase(), 3);
  EXPECT_EQ(A.GetRemaining(), 0u);
  A.Update(5001, 0);
  EXPECT_EQ(A.GetCurrentPhase(), 1);
}

TEST_F(AnimationTest, ClockBeyond32Bits) {
  // The first factor is 64 bits wide because the product, 3,456,000,000, does not fit an int.
  const int64_t Late = int64_t{40} * 24 * 3600 * 1000;  // 40 days
  AnimationClock = Late;
  TAnimation A(2, 1, 0, ANIMATION_ASYNCHRON, Fixed(2, 100));
  EXPECT_EQ(A.GetLastUpdate(), Late);
  A.Update(Late + 150, 0);
  EXPECT_EQ(A.GetCurrentPhase(), 2);
  EXPECT_EQ(A.GetRemaining(), 50u);

  TAnimation S(4, 0, 0, ANIMATION_SYNCHRON, Fixed(4, 250));
  // The cycle lasts 1000 ms, so 600 lies 100 ms into phase 3. A time cut to 32 bits would land on
  // 304 instead, in phase 2.
  S.Synchronize(int64_t{5'000'000'000} + 600);  // a multiple of 1000 plus 600
  EXPECT_EQ(S.GetCurrentPhase(), 3);
  EXPECT_EQ(S.GetRemaining(), 150u);
}

TEST_F(AnimationTest, SetPhase) {
  // Start phase 2 tells the fallback apart from phase 1: 0, 5 and 200 name no phase and give 2,
  // while 255 gives 1.
  TAnimation A(4, 2, 0, ANIMATION_ASYNCHRON, Fixed(4, 100));
  const struct {
    uint8_t Value;
    int Phase;
  } Cases[] = {{255, 1}, {3, 3}, {4, 4}, {0, 2}, {5, 2}, {200, 2}};
  for (const auto& C : Cases) {
    A.SetPhase(C.Value);
    // The cast prints a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(A.GetCurrentPhase(), C.Phase) << int(C.Value);
    EXPECT_EQ(A.GetRemaining(), 100u);
  }
  TAnimation Random(4, 0, 0, ANIMATION_ASYNCHRON, Fixed(4, 100));
  for (uint8_t Value : {254, 0, 5}) {
    Random.SetPhase(Value);
    EXPECT_TRUE(In(Random.GetCurrentPhase(), 1, 4));
  }
  TAnimation Once(2, 1, 1, ANIMATION_ASYNCHRON, Fixed(2, 100));
  Play(Once, 3, 100);
  ASSERT_TRUE(Once.IsFinished());
  Once.SetPhase(1);
  EXPECT_FALSE(Once.IsFinished());

  // A synchronous animation follows the clock whatever the value.
  TAnimation S(4, 0, 0, ANIMATION_SYNCHRON, Fixed(4, 100));
  // 10,250 is 25 cycles of 400 ms plus 250, which is halfway through phase 3.
  AnimationClock = 10'250;
  S.SetPhase(1);
  EXPECT_EQ(S.GetCurrentPhase(), 3);
  EXPECT_EQ(S.GetRemaining(), 50u);
}

TEST_F(AnimationTest, PhaseDurations) {
  TAnimation A(2, 1, 0, ANIMATION_ASYNCHRON, {{100, 100}, {100, 200}});
  for (int I = 0; I < 200; ++I) {
    EXPECT_EQ(A.GetPhaseDuration(1, 0), 100u);
    // A drawn duration lies above the minimum and reaches up to the maximum, so 100 itself would
    // fail here.
    EXPECT_TRUE(In(A.GetPhaseDuration(2, 0), 101u, 200u));
  }
  TAnimation Walk(8, 1, 0, ANIMATION_ASYNCHRON, Fixed(8, 999));
  // A nonzero step replaces the 999 ms of the phase. The expected values lie on a line from 35 at
  // step 100 to 90 at step 550 and stay flat outside it: 325 gives 35 + 225 * 55 / 450 = 62.5, cut
  // to 62.
  const struct {
    int Step;
    uint32_t Duration;
  } Cases[] = {{100, 35}, {50, 35}, {325, 62}, {550, 90}, {900, 90}, {190, 46}};
  for (const auto& C : Cases) EXPECT_EQ(Walk.GetPhaseDuration(3, C.Step), C.Duration) << C.Step;
  // Phases count from 1, so 0 and 9 are the nearest invalid numbers on either side of 8 phases.
  EXPECT_THROW(Walk.GetPhaseDuration(0, 0), TMyException);
  EXPECT_THROW(Walk.GetPhaseDuration(9, 0), TMyException);
}

TEST_F(AnimationTest, ConstructionChecks) {
  EXPECT_NE(FailureOf([] {
              TAnimation(3, 1, 0, 0, Fixed(2, 1));
            }).find("(FrameDurations.size() = 2) (PhaseCount = 3), reason:\nFrameDurations.size() == PhaseCount"),
            std::string::npos);
  EXPECT_NE(FailureOf([] {
              TAnimation(3, 4, 0, 0, Fixed(3, 1));
            }).find("(StartPhase = 4) (PhaseCount = 3), reason:\nIn(StartPhase, 0, PhaseCount)"),
            std::string::npos);
  // A bad range in any phase is refused at once, not when that phase comes.
  EXPECT_NE(FailureOf([] {
              TAnimation(3, 1, 0, 0, {{1, 1}, {1, 1}, {9, 8}});
            }).find("reason:\nPhaseDuration.first <= PhaseDuration.second"),
            std::string::npos);
  EXPECT_NE(FailureOf([] { TAnimation(0, 0, 0, 0, {}); }), "");
}

TEST_F(AnimationTest, AllZeroDurationsNeverDivide) {
  // The cycle length is 0 here, and taking the clock modulo that would divide by zero.
  TAnimation S(3, 0, 0, ANIMATION_SYNCHRON, Fixed(3, 0));
  EXPECT_EQ(S.GetCurrentPhase(), 1);
  S.Update(5000, 0);
  S.Synchronize(123456);
  EXPECT_EQ(S.GetCurrentPhase(), 1);
  TAnimation A(3, 1, 0, ANIMATION_ASYNCHRON, Fixed(3, 0));
  EXPECT_EQ(Play(A, 3, 1), (std::vector<int>{1, 2, 3, 1}));
  TAnimation PingPong(3, 0, -1, ANIMATION_SYNCHRON, Fixed(3, 0));
  PingPong.Update(2000, 0);
  PingPong.Reset();
  EXPECT_EQ(PingPong.GetCurrentPhase(), 1);
}

TEST_F(AnimationTest, SynchronousFollowsTheClock) {
  AnimationClock = 10'000;  // a multiple of the 300 ms cycle plus 100
  TAnimation S(3, 0, 0, ANIMATION_SYNCHRON, Fixed(3, 100));
  EXPECT_EQ(S.GetCurrentPhase(), 2);
  EXPECT_EQ(S.GetRemaining(), 100u);
  S.Update(10'050, 0);
  EXPECT_EQ(S.GetCurrentPhase(), 2);
  S.Update(10'100, 0);
  EXPECT_EQ(S.GetCurrentPhase(), 3);
  // Far behind: put back onto the clock instead of stepping.
  S.Update(10'000 + 300 * 50 + 20, 0);
  // 25,020 leaves 120 in the 300 ms cycle, 20 ms into phase 2. A single step from phase 3 would
  // have shown phase 1.
  EXPECT_EQ(S.GetCurrentPhase(), 2);
  EXPECT_EQ(S.GetRemaining(), 80u);
}

TEST_F(AnimationTest, CopiesAreIndependentAndRestarted) {
  TAnimation A(3, 2, 2, ANIMATION_ASYNCHRON, Fixed(3, 100));
  Play(A, 4, 100);  // 2, 3, 1 (one loop done), 2, 3
  ASSERT_EQ(A.GetCurrentPhase(), 3);
  AnimationClock = 9000;
  TAnimation Copy(A);
  EXPECT_EQ(Copy.GetCurrentPhase(), 2);
  EXPECT_EQ(Copy.GetLastUpdate(), 9000);
  EXPECT_EQ(Copy.GetReferenceCount(), 0);
  // The clone keeps the loops already done: one more cycle ends it.
  EXPECT_EQ(Play(Copy, 3, 100), (std::vector<int>{2, 3, 3, 3}));
  EXPECT_EQ(A.GetCurrentPhase(), 3);

  TAnimation PingPong(3, 1, -1, ANIMATION_ASYNCHRON, Fixed(3, 100));
  Play(PingPong, 3, 100);  // 1, 2, 3, 2: now going backwards
  TAnimation Back(PingPong);
  // The static_cast relies on loop count -1 having selected the ping-pong strategy. Direction 1
  // shows that the copy runs forwards again.
  EXPECT_EQ(static_cast<const TPingPongFrameStrategy&>(Back.GetStrategy()).GetDirection(), 1);

  AnimationClock = 1000;
  TAnimation S(3, 0, 0, ANIMATION_SYNCHRON, Fixed(3, 100));
  S.Update(1234, 0);
  AnimationClock = 2050;
  TAnimation SyncCopy(S);
  // Unlike the asynchronous copy, a synchronous one keeps the last update time of its source, yet
  // its phase comes from the current clock: 1234 would give phase 1.
  EXPECT_EQ(SyncCopy.GetLastUpdate(), 1234);
  EXPECT_EQ(SyncCopy.GetCurrentPhase(), 3);  // 2050 mod 300 = 250
}

TEST_F(AnimationTest, ReferenceCounting) {
  AnimationClock = 0;
  TAnimationRef Type(new TAnimation(3, 0, 0, ANIMATION_SYNCHRON, Fixed(3, 100)));
  EXPECT_EQ(Type->GetReferenceCount(), 1);
  {
    TAnimationRef Instance = Type;
    TAnimationRef Other(Instance);
    EXPECT_EQ(Type->GetReferenceCount(), 3);
    // The self-assignment is what is tested: it keeps the count.
    ORVEK_CLANG_IGNORE("-Wself-assign-overloaded")
    Other = Other;
    ORVEK_CLANG_RESTORE
    EXPECT_EQ(Type->GetReferenceCount(), 3);
    Instance->Update(150, 0);
    EXPECT_EQ(Type->GetCurrentPhase(), 2);
    // This must happen before the block ends, since releasing the references there triggers the
    // restart. The 99 ms left afterwards prove that the clock was read.
    AnimationClock = 1;  // the restart reads the clock
  }
  // Back to the type's single reference: restarted on the clock.
  EXPECT_EQ(Type->GetReferenceCount(), 1);
  EXPECT_EQ(Type->GetCurrentPhase(), 1);
  EXPECT_EQ(Type->GetRemaining(), 99u);

  TAnimationRef Async(new TAnimation(3, 1, 0, ANIMATION_ASYNCHRON, Fixed(3, 100)));
  TAnimationRef Holder = Async;
  // The clock still stands at 1, so 149 ms have passed and phase 2 is reached.
  Holder->Update(150, 0);
  Holder.reset();
  EXPECT_EQ(Async->GetCurrentPhase(), 2);  // no restart for asynchronous ones
  // Moving hands the reference over without raising the count, and leaves the source empty.
  TAnimationRef Moved = std::move(Async);
  EXPECT_FALSE(Async);
  EXPECT_EQ(Moved->GetReferenceCount(), 1);
  EXPECT_THROW(*Async, TMyException);
  Moved = nullptr;  // freed here; the sanitizer reports a leak otherwise
  EXPECT_FALSE(Moved);
}

TEST(Clamp, BoundsInEitherOrder) {
  const struct {
    int Value, A, B, Result;
  } Cases[] = {{5, 1, 10, 5}, {5, 10, 1, 5}, {-3, 1, 10, 1}, {30, 10, 1, 10}, {7, 7, 7, 7}};
  for (const auto& C : Cases) {
    int V = C.Value;
    Clamp(V, C.A, C.B);
    EXPECT_EQ(V, C.Result);
  }
}

TEST(RoundToStep, NearestMultipleThenIntoTheRange) {
  const struct {
    int Value, Min, Max, Step, Result;
  } Cases[] = {
      {6, 0, 100, 5, 5},   // remainder 1 < 5 / 2 (integer division) rounds down
      {7, 0, 100, 5, 10},  // remainder 2 does not
      {8, 0, 100, 5, 10},
      {12, 0, 100, 4, 12},                        // a multiple stays
      {6, 0, 100, 4, 8},                          // remainder 2 = 4 / 2 rounds up
      {-7, -100, 100, 5, -5},                     // a negative remainder always moves towards 0
      {103, 0, 100, 5, 100},                      // rounded to 105, then one step down
      {-3, 2, 100, 5, 5},                         // rounded to 0, then one step up
      {13, 1, 9, 1, 9},                           // step 1 only clamps
      {0, 1, 2, 5, 0},                            // a range narrower than a step: raised to 5, lowered to 0
      {INT32_MAX, 0, INT32_MAX, 10, 2147483640},  // rounding up would pass INT_MAX
      {INT32_MIN, INT32_MIN, 0, 7, -2147483646},
      {-2000000000, 0, 10, 1, 0},  // many steps at once
  };
  for (const auto& C : Cases) {
    int V = C.Value;
    // The value is changed in place. With a step above 1 the result is a multiple of the step,
    // even where the range contains none.
    RoundToStep(V, C.Min, C.Max, C.Step);
    EXPECT_EQ(V, C.Result) << C.Value << " " << C.Min << ".." << C.Max << " step " << C.Step;
  }
  for (int Step : {0, -5}) {
    int V = 3;
    try {
      RoundToStep(V, 0, 10, Step);
      ADD_FAILURE() << "step " << Step << " accepted";
    } catch (const TMyException& E) {
      EXPECT_NE(E.getErrorMessage().find("Step>0"), std::string::npos);
    }
    // A refused step must leave the value as it was; ADD_FAILURE does not end the test, so this is
    // checked either way.
    EXPECT_EQ(V, 3);
  }
}

}  // namespace
