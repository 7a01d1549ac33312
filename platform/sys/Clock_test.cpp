#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::sys;

TEST(Clock, SystemClockMovesForward) {
  const uint64_t First = MonotonicNanoseconds();
  const uint64_t Second = MonotonicNanoseconds();
  EXPECT_GT(First, 0u);
  EXPECT_GE(Second, First);
  EXPECT_GT(WallClockSeconds(), 1600000000);  // after 2020
}

TEST(Clock, FakeClockInstallsAndRestores) {
  {
    FakeClock Outer(7000000000ULL);
    EXPECT_EQ(MonotonicNanoseconds(), 7000000000ULL);
    {
      FakeClock Inner;
      EXPECT_EQ(MonotonicMilliseconds(), 1000u);  // starts at one second
      Inner.advanceMicroseconds(1500);
      EXPECT_EQ(MonotonicMicroseconds(), 1001500u);
      EXPECT_EQ(MonotonicMilliseconds(), 1001u);
    }
    EXPECT_EQ(MonotonicNanoseconds(), 7000000000ULL);
    Outer.setStepPerRead(10);
    EXPECT_EQ(MonotonicNanoseconds(), 7000000000ULL);
    EXPECT_EQ(MonotonicNanoseconds(), 7000000010ULL);
    EXPECT_EQ(Outer.reads(), 4u);
  }
  EXPECT_GT(WallClockSeconds(), 1600000000);
}

// Every installation is a run of its own, numbered anew, that began at the
// fake clock's start however far the clock moved; the system clocks began
// before anything read them.
TEST(Clock, EachInstallationIsARunOfItsOwn) {
  const ClockRun System = CurrentClockRun();
  EXPECT_LE(System.StartNanoseconds, MonotonicNanoseconds());
  ClockRun Fake{};
  {
    FakeClock Clock(7000000000ULL);
    Clock.advanceMilliseconds(30);
    Fake = CurrentClockRun();
    EXPECT_NE(Fake.Serial, System.Serial);
    EXPECT_EQ(Fake.StartNanoseconds, 7000000000ULL);
  }
  const ClockRun Back = CurrentClockRun();
  EXPECT_NE(Back.Serial, Fake.Serial);
  EXPECT_NE(Back.Serial, System.Serial);
  EXPECT_EQ(Back.StartNanoseconds, System.StartNanoseconds);
  FakeClock Same(7000000000ULL);
  EXPECT_NE(CurrentClockRun().Serial, Fake.Serial);  // the same start, yet another run
}

TEST(Clock, WallClockSecondsRoundDown) {
  FakeClock Clock;
  const std::pair<int64_t, int64_t> Cases[] = {{1999999999LL, 1}, {2000000000LL, 2},   {0, 0},
                                               {-1, -1},          {-1000000000LL, -1}, {-1000000001LL, -2}};
  for (const auto& [Ns, Seconds] : Cases) {
    Clock.setWallClockNanoseconds(Ns);
    EXPECT_EQ(WallClockNanoseconds(), Ns);
    EXPECT_EQ(WallClockSeconds(), Seconds) << Ns;
  }
}

// Under a fake clock a sleep waits for nothing: the time moves on by it, and
// a zero sleep is counted but moves nothing.
TEST(Clock, SleepAdvancesAFakeClock) {
  FakeClock Clock;
  const int64_t Wall = WallClockNanoseconds();
  SleepMilliseconds(15);
  SleepMilliseconds(0);
  EXPECT_EQ(MonotonicMilliseconds(), 1015u);
  EXPECT_EQ(WallClockNanoseconds(), Wall + 15000000LL);
  EXPECT_EQ(Clock.sleeps(), 2u);
  EXPECT_EQ(Clock.sleptNanoseconds(), 15000000u);
}

}  // namespace
