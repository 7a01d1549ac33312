// The system clocks: a monotonic clock in nanoseconds, microseconds and
// milliseconds, and the wall clock. Tests replace both with a FakeClock, so
// that no test waits for real time to pass.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform::sys {

// Monotonic time since an arbitrary point before the program started (the
// machine's start on Linux). Never goes backwards.
uint64_t MonotonicNanoseconds();
uint64_t MonotonicMicroseconds();  // nanoseconds / 1000, truncated
uint64_t MonotonicMilliseconds();  // nanoseconds / 1000000, truncated

// Wall-clock time: nanoseconds and whole seconds since 1970-01-01 00:00 UTC.
int64_t WallClockNanoseconds();
int64_t WallClockSeconds();

// The local hour and minute, and the whole local date and time, of a
// wall-clock time in seconds; false when the time cannot be converted.
bool LocalTimeOfDay(int64_t Seconds, int& Hour, int& Minute);
bool LocalDateTime(int64_t Seconds, std::tm& Result);

// Sleeps the calling thread. 0 gives up the rest of its time slice. Under a
// FakeClock nothing waits: the fake time moves on by the duration instead.
void SleepMilliseconds(uint64_t Milliseconds);

// Where the clocks above read their time and where a sleep goes.
// SystemClockSource is the default.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual uint64_t monotonicNanoseconds() = 0;
  virtual int64_t wallClockNanoseconds() = 0;
  virtual void sleepNanoseconds(uint64_t Duration) = 0;
  // The monotonic time at which this source's time began.
  virtual uint64_t startNanoseconds() = 0;
  // The system's local time zone.
  virtual bool localDateTime(int64_t Seconds, std::tm& Result);
  bool localTimeOfDay(int64_t Seconds, int& Hour, int& Minute);
};

// Installs Source in place of the system clocks; nullptr restores them.
// Returns the source that was installed before.
ClockSource* SetClockSource(ClockSource* Source);

// The clocks in force: a number that changes with every SetClockSource, and
// the monotonic time at which their time began (a FakeClock's start time; for
// the system clocks, the time the process set them up). A time taken from one
// source means nothing under another: a reader can tell by the number.
struct ClockRun {
  uint64_t Serial;
  uint64_t StartNanoseconds;
};
ClockRun CurrentClockRun();

// A clock that moves only when told to. It installs itself on construction
// and puts the previous source back on destruction. It starts at 1 s of
// monotonic time, because a time of 0 means "not started" to some callers.
class FakeClock : public ClockSource {
 public:
  explicit FakeClock(uint64_t StartNanoseconds = 1000000000ULL, int64_t WallNanoseconds = 1700000000LL * 1000000000LL);
  ~FakeClock() override;
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  void setNanoseconds(uint64_t Value) { Monotonic = Value; }
  void setMilliseconds(uint64_t Value) { Monotonic = Value * 1000000ULL; }
  void advanceNanoseconds(uint64_t Delta) {
    Monotonic += Delta;
    Wall += static_cast<int64_t>(Delta);
  }
  void advanceMicroseconds(uint64_t Delta) { advanceNanoseconds(Delta * 1000ULL); }
  void advanceMilliseconds(uint64_t Delta) { advanceNanoseconds(Delta * 1000000ULL); }
  void setWallClockNanoseconds(int64_t Value) { Wall = Value; }
  // Moves the monotonic time by this much after every read (0: stands still),
  // for code that waits for the clock to pass a point.
  void setStepPerRead(uint64_t Nanoseconds) { Step = Nanoseconds; }
  uint64_t reads() const { return Reads; }
  // The sleeps asked for, zero sleeps included, and their sum.
  uint64_t sleeps() const { return Sleeps; }
  uint64_t sleptNanoseconds() const { return Slept; }

  uint64_t monotonicNanoseconds() override;
  int64_t wallClockNanoseconds() override { return Wall; }
  // Advances both clocks by the duration.
  void sleepNanoseconds(uint64_t Duration) override;
  // The start time given on construction, wherever the clock was moved since.
  uint64_t startNanoseconds() override { return Start; }
  // The fake local time is UTC, so that tests read the same everywhere;
  // with setLocalTimeFails no time converts.
  bool localDateTime(int64_t Seconds, std::tm& Result) override;
  void setLocalTimeFails(bool Fails) { LocalTimeFails = Fails; }

 private:
  uint64_t Start;
  uint64_t Monotonic;
  int64_t Wall;
  uint64_t Step = 0;
  uint64_t Reads = 0;
  uint64_t Sleeps = 0;
  uint64_t Slept = 0;
  bool LocalTimeFails = false;
  ClockSource* Previous;
};

}  // namespace platform::sys
