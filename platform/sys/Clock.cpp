/*
 * Provides the time, sleeping and local-time functions of the program and routes them through one
 * replaceable clock source. Current picks the installed source, or the system clock when none is
 * installed, and the free functions forward to it. A FakeClock installs itself for its lifetime,
 * so code under test can run on controlled time without being changed. Each switch of source also
 * raises a serial number that CurrentClockRun reports.
 */
#include "platform/sys/Clock.h"

#include <errno.h>
#include <time.h>

#include <atomic>
#include <thread>

namespace platform::sys {

namespace {

class SystemClockSource final : public ClockSource {
 public:
  uint64_t monotonicNanoseconds() override {
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<uint64_t>(Now.tv_sec) * 1000000000ULL + static_cast<uint64_t>(Now.tv_nsec);
  }
  int64_t wallClockNanoseconds() override {
    timespec Now{};
    clock_gettime(CLOCK_REALTIME, &Now);
    return static_cast<int64_t>(Now.tv_sec) * 1000000000LL + static_cast<int64_t>(Now.tv_nsec);
  }
  void sleepNanoseconds(uint64_t Duration) override {
    // A zero sleep still gives up the processor, so a loop that polls with it lets other threads
    // run.
    if (Duration == 0) {
      std::this_thread::yield();
      return;
    }
    // 1,500,000,000 ns become 1 s and 500,000,000 ns, as tv_nsec must stay below one second.
    timespec Left{static_cast<time_t>(Duration / 1000000000ULL), static_cast<long>(Duration % 1000000000ULL)};
    // A signal cuts the sleep short; the rest is slept on.
    while (nanosleep(&Left, &Left) != 0 && errno == EINTR) {
    }
  }
  uint64_t startNanoseconds() override { return ProcessStart; }

 private:
  // Read once when the process sets up its static data: before any reading
  // of the clocks that a caller keeps.
  static inline const uint64_t ProcessStart = [] {
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<uint64_t>(Now.tv_sec) * 1000000000ULL + static_cast<uint64_t>(Now.tv_nsec);
  }();
};

SystemClockSource SystemClock;
// Null stands for the system clock. The source is not owned here, so it must live as long as it is
// installed.
std::atomic<ClockSource*> Installed{nullptr};
std::atomic<uint64_t> Serial{0};

ClockSource& Current() {
  ClockSource* Source = Installed.load(std::memory_order_acquire);
  return Source != nullptr ? *Source : SystemClock;
}

}  // namespace

uint64_t MonotonicNanoseconds() { return Current().monotonicNanoseconds(); }
uint64_t MonotonicMicroseconds() { return MonotonicNanoseconds() / 1000ULL; }
uint64_t MonotonicMilliseconds() { return MonotonicNanoseconds() / 1000000ULL; }
int64_t WallClockNanoseconds() { return Current().wallClockNanoseconds(); }
int64_t WallClockSeconds() {
  // For -1 ns the formula gives -(1,000,000,000 / 1,000,000,000) = -1, where plain division would
  // give 0. Exactly -1,000,000,000 ns also gives -1.
  const int64_t Ns = WallClockNanoseconds();
  // Floor division, so that times before 1970 round down as well.
  return Ns >= 0 ? Ns / 1000000000LL : -((-Ns + 999999999LL) / 1000000000LL);
}

bool LocalTimeOfDay(int64_t Seconds, int& Hour, int& Minute) { return Current().localTimeOfDay(Seconds, Hour, Minute); }

bool LocalDateTime(int64_t Seconds, std::tm& Result) { return Current().localDateTime(Seconds, Result); }

bool ClockSource::localDateTime(int64_t Seconds, std::tm& Result) {
  const time_t When = static_cast<time_t>(Seconds);
  return localtime_r(&When, &Result) != nullptr;
}

// Goes through the virtual localDateTime, so a source that overrides only that one changes this
// result too. On failure Hour and Minute keep their values.
bool ClockSource::localTimeOfDay(int64_t Seconds, int& Hour, int& Minute) {
  tm Local{};
  if (!localDateTime(Seconds, Local)) return false;
  Hour = Local.tm_hour;
  Minute = Local.tm_min;
  return true;
}

void SleepMilliseconds(uint64_t Milliseconds) { Current().sleepNanoseconds(Milliseconds * 1000000ULL); }

// Returns the source replaced, so the caller can put it back; passing null returns to the system
// clock.
ClockSource* SetClockSource(ClockSource* Source) {
  ClockSource* Previous = Installed.exchange(Source, std::memory_order_acq_rel);
  Serial.fetch_add(1, std::memory_order_acq_rel);
  return Previous;
}

// The number tells apart two runs whose start times happen to be equal, for example two fakes
// built with the same start.
ClockRun CurrentClockRun() {
  const uint64_t Number = Serial.load(std::memory_order_acquire);
  return {Number, Current().startNanoseconds()};
}

FakeClock::FakeClock(uint64_t StartNanoseconds, int64_t WallNanoseconds)
    : Start(StartNanoseconds), Monotonic(StartNanoseconds), Wall(WallNanoseconds), Previous(SetClockSource(this)) {}

// Reinstates what was installed at construction, so nested fakes have to end in reverse order.
FakeClock::~FakeClock() { SetClockSource(Previous); }

// Returns the time before adding Step: from 100 with a Step of 10, successive reads give 100 and
// 110.
uint64_t FakeClock::monotonicNanoseconds() {
  ++Reads;
  const uint64_t Value = Monotonic;
  Monotonic += Step;
  return Value;
}

// Does not block; the duration is recorded and handed to advanceNanoseconds.
void FakeClock::sleepNanoseconds(uint64_t Duration) {
  ++Sleeps;
  Slept += Duration;
  advanceNanoseconds(Duration);
}

// Uses UTC as local time, so results do not depend on the machine's time zone. LocalTimeFails
// simulates a failed conversion.
bool FakeClock::localDateTime(int64_t Seconds, std::tm& Result) {
  if (LocalTimeFails) return false;
  const time_t When = static_cast<time_t>(Seconds);
  return gmtime_r(&When, &Result) != nullptr;
}

}  // namespace platform::sys
