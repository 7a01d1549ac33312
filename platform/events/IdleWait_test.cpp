#include "platform/events/IdleWait.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "platform/sys/Clock.h"

namespace {

using platform::DeadlineLoopEnd;
using platform::RunDeadlineLoop;

// The loop on a fake clock: the wait moves the clock by what it is asked to
// sleep (a real wait sleeps at least that long), unless a script cuts it short.
struct FakeLoop {
  platform::sys::FakeClock clock;
  std::vector<uint64_t> waits;  // what each wait was asked for
  std::vector<uint64_t> ticks;  // the clock at each tick, in ms
  std::function<uint64_t(uint64_t)> slept = [](uint64_t asked) { return asked; };
  bool closeNow = false;

  DeadlineLoopEnd run(uint64_t period, size_t tickCount) {
    return RunDeadlineLoop(
        period,
        [&] {
          ticks.push_back(platform::sys::MonotonicMilliseconds());
          return ticks.size() < tickCount;
        },
        [&] { return !closeNow; },
        [&](uint64_t ms) {
          waits.push_back(ms);
          clock.advanceMilliseconds(slept(ms));
        });
  }
};

TEST(DeadlineLoop, SleepsUntilEachDeadlineAndWakesOnlyForIt) {
  FakeLoop loop;
  EXPECT_EQ(loop.run(2000, 3), DeadlineLoopEnd::TimerEnded);
  EXPECT_EQ(loop.ticks, (std::vector<uint64_t>{3000, 5000, 7000}));
  // One wait a period, each for the whole time to the deadline: no polling.
  EXPECT_EQ(loop.waits, (std::vector<uint64_t>{2000, 2000, 2000}));
}

TEST(DeadlineLoop, EarlyWakeUpsWaitOnForTheRestAndLateTicksAreNotMadeUp) {
  FakeLoop loop;
  int call = 0;
  loop.slept = [&](uint64_t asked) {
    switch (call++) {
      case 0: return uint64_t{700};   // an event came: the wait goes on for the rest
      case 2: return uint64_t{5300};  // the machine slept past two deadlines
      default: return asked;
    }
  };
  EXPECT_EQ(loop.run(2000, 3), DeadlineLoopEnd::TimerEnded);
  EXPECT_EQ(loop.waits, (std::vector<uint64_t>{2000, 1300, 2000, 2000}));
  // The late tick fires once, and the next one is a whole period after it.
  EXPECT_EQ(loop.ticks, (std::vector<uint64_t>{3000, 8300, 10300}));
}

TEST(DeadlineLoop, CloseRequestEndsTheWaitAndTheLoopBeforeTheDeadline) {
  FakeLoop loop;
  loop.slept = [&](uint64_t) {
    loop.closeNow = true;  // a close request wakes the wait after 250 ms
    return uint64_t{250};
  };
  EXPECT_EQ(loop.run(2000, 100), DeadlineLoopEnd::CloseRequested);
  EXPECT_TRUE(loop.ticks.empty());
  EXPECT_EQ(loop.waits, (std::vector<uint64_t>{2000}));
  EXPECT_EQ(platform::sys::MonotonicMilliseconds(), 1250u);
}

TEST(IdleWait, EndsForAWakeUpAReadableDescriptorOrItsTime) {
  platform::IdleWait(0);  // takes a wake-up that an earlier test left pending
  EXPECT_FALSE(platform::IdleWait(0));
  // A wake-up that comes first ends the next wait at once, and only that one.
  platform::WakeIdleWait();
  platform::WakeIdleWait();
  EXPECT_TRUE(platform::IdleWait(60000));
  EXPECT_FALSE(platform::IdleWait(0));
  std::thread other([] { platform::WakeIdleWait(); });
  EXPECT_TRUE(platform::IdleWait(60000));
  other.join();

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_FALSE(platform::IdleWait(0, fds[0]));
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  EXPECT_TRUE(platform::IdleWait(60000, fds[0]));
  close(fds[0]);
  close(fds[1]);
}

void CountSignal(int) {}

TEST(IdleWait, TermAndInterruptAreCloseRequestsWhileCaught) {
  struct sigaction mine {};
  mine.sa_handler = CountSignal;
  sigemptyset(&mine.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGTERM, &mine, &before), 0);
  {
    platform::CloseSignals signals;
    EXPECT_FALSE(signals.take());
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_TRUE(platform::IdleWait(60000));
    ASSERT_EQ(raise(SIGINT), 0);
    EXPECT_TRUE(signals.take());
    EXPECT_FALSE(signals.take());
  }
  // The earlier handlers are back.
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGTERM, &before, &now), 0);
  EXPECT_EQ(now.sa_handler, &CountSignal);
  ASSERT_EQ(sigaction(SIGINT, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace

namespace {

// An event announced by another thread but not yet in the queue keeps the
// loop looking every millisecond; events in the queue before counting began
// and dropped announcements do not keep it from sleeping.
TEST(ArrivingEvents, AnnouncedButNotTakenKeepsTheWaitShort) {
  platform::ArrivingEvents arriving;
  EXPECT_EQ(arriving.sleepFor(600000, 10), 600000u);
  arriving.announced();
  EXPECT_EQ(arriving.sleepFor(600000, 20), 1u);
  EXPECT_EQ(arriving.sleepFor(0, 21), 0u);
  arriving.taken();
  EXPECT_EQ(arriving.sleepFor(600000, 22), 600000u);

  arriving.alreadyQueued(2);
  arriving.taken();
  arriving.announced();
  EXPECT_EQ(arriving.sleepFor(600000, 30), 1u);  // one of the three is still on its way
  arriving.taken();
  arriving.taken();
  EXPECT_EQ(arriving.sleepFor(600000, 31), 600000u);

  arriving.announced();  // never arrives
  EXPECT_EQ(arriving.sleepFor(600000, 100), 1u);
  EXPECT_EQ(arriving.sleepFor(600000, 1099), 1u);
  EXPECT_EQ(arriving.sleepFor(600000, 1100), 600000u);
  EXPECT_EQ(arriving.sleepFor(600000, 1101), 600000u);
  arriving.announced();
  EXPECT_EQ(arriving.sleepFor(600000, 1200), 1u);
}

}  // namespace
