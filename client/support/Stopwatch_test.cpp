/*
 * Checks the clock's rounding, the stopwatch and the frame-rate meter. A fake clock, which starts
 * at one second and moves only when told, makes each expected tick exact.
 */
#include "support/Stopwatch.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/sys/Clock.h"

namespace {

using platform::sys::FakeClock;

TEST(Clock, UnitsRoundHalfUp) {
  FakeClock Clock;
  // Each unit is rounded from the nanoseconds, not from the next finer unit: 1499999999 ns give
  // 1500 ms but only 1 s, since adding half a second yields 1999999999.
  const struct {
    uint64_t Ns, Us, Ms, S;
  } Cases[] = {
      {1000000000ULL, 1000000, 1000, 1}, {1499999999ULL, 1500000, 1500, 1}, {1500000000ULL, 1500000, 1500, 2},
      {2000000499ULL, 2000000, 2000, 2}, {2000000500ULL, 2000001, 2000, 2}, {2000499999ULL, 2000500, 2000, 2},
      {2000500000ULL, 2000500, 2001, 2},
  };
  for (const auto& C : Cases) {
    Clock.setNanoseconds(C.Ns);
    EXPECT_EQ(GetNanosecondTime(), C.Ns);
    EXPECT_EQ(GetMicrosecondTime(), C.Us) << C.Ns;
    EXPECT_EQ(GetClockMilliseconds(), C.Ms) << C.Ns;
    EXPECT_EQ(GetClockSeconds(), C.S) << C.Ns;
  }
}

TEST(Stopwatch, StartStopAndReset) {
  FakeClock Clock;
  CStopwatch Watch;  // milliseconds
  EXPECT_FALSE(Watch.isRunning());
  EXPECT_EQ(Watch.stop(), 0u);  // never ran: nothing changes
  EXPECT_FALSE(Watch.isRunning());

  EXPECT_EQ(Watch.start(), 1000u);
  Clock.advanceMilliseconds(250);
  EXPECT_TRUE(Watch.isRunning());
  EXPECT_EQ(Watch.getElapsed(), 250u);
  EXPECT_EQ(Watch.stop(), 250u);
  Clock.advanceMilliseconds(100);
  EXPECT_EQ(Watch.stop(), 250u);  // stopping twice gives the same interval
  EXPECT_EQ(Watch.getElapsed(), 250u);

  Watch.start();
  Clock.advanceMilliseconds(10);
  // Drops the 10 ms already running, so only the following 5 count.
  Watch.start();  // restarts
  Clock.advanceMilliseconds(5);
  EXPECT_EQ(Watch.stop(), 5u);

  Watch.reset();
  EXPECT_FALSE(Watch.isRunning());
  EXPECT_EQ(Watch.getElapsed(), 0u);
}

TEST(Stopwatch, ResolutionsAndFactory) {
  FakeClock Clock(5000000000ULL);
  for (uint32_t R : {1u, 1000u, 1000000u}) {
    std::unique_ptr<CStopwatch> Watch(CreateStopwatch(R));
    ASSERT_NE(Watch, nullptr) << R;
    EXPECT_EQ(Watch->getResolution(), R);
    EXPECT_FALSE(Watch->isRunning());
    EXPECT_EQ(Watch->getElapsed(), 0u);
    // R is ticks per second, so 1000000000 / R is the nanoseconds in one tick; 5 seconds give 5,
    // 5000 and 5000000.
    EXPECT_EQ(Watch->getResolutionTick(), 5000000000ULL / (1000000000ULL / R));
  }
  // The factory refuses nanoseconds, while the constructor used below accepts them.
  EXPECT_EQ(CreateStopwatch(1000000000u), nullptr);
  EXPECT_EQ(CreateStopwatch(10u), nullptr);
  CStopwatch Nano(STOPWATCH_NANOSECONDS);
  EXPECT_EQ(Nano.getResolutionTick(), 5000000000ULL);

  // The constructor takes an invalid unit without complaint; the error comes with the first
  // reading of the clock.
  CStopwatch Invalid(static_cast<EStopwatchResolution>(7));
  try {
    Invalid.getResolutionTick();
    FAIL();
  } catch (const char* Text) {
    EXPECT_STREQ(Text, "getResolutionTick failed due to invalid EStopwatchResolution value");
  }
}

TEST(FrameRateMeter, KeepsTheLast200Frames) {
  FakeClock Clock;
  TFrameRateMeter Meter;
  EXPECT_EQ(Meter.getCapacity(), 200u);
  Meter.update();  // the first frame after a reset has nothing to measure
  EXPECT_EQ(Meter.getCount(), 0u);

  // Frame n takes n microseconds, as the renderer drives it.
  for (uint64_t Frame = 1; Frame <= 250; ++Frame) {
    Meter.getStopwatch().start();
    Clock.advanceMicroseconds(Frame);
    Meter.update();
    EXPECT_FALSE(Meter.getStopwatch().isRunning());
  }
  EXPECT_EQ(Meter.getCount(), 200u);
  EXPECT_EQ(Meter.getNext(), 50u);
  uint64_t Sum = 0;
  for (uint64_t Frame = 51; Frame <= 250; ++Frame) Sum += Frame;
  EXPECT_EQ(Meter.getTotal(), Sum);
  // Slot 49 has the newest frame, 250; slot 50, the next to be overwritten, has the oldest, 51.
  EXPECT_EQ(Meter.getSample(49), 250u);
  EXPECT_EQ(Meter.getSample(50), 51u);

  Meter.reset();
  EXPECT_EQ(Meter.getCount(), 0u);
  EXPECT_EQ(Meter.getTotal(), 0u);
  EXPECT_EQ(Meter.getNext(), 0u);
  // The slots must be cleared along with the counters, because update() subtracts the old slot
  // from the total.
  EXPECT_EQ(Meter.getSample(50), 0u);
}

}  // namespace
