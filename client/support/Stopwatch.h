// The program's high-resolution clock in four units, the stopwatch that
// measures intervals in one of them, and the frame-rate meter of a renderer.
#pragma once

#include <cstdint>
#include <memory>

// The clock: monotonic time in nanoseconds, and the same time rounded half up
// to microseconds, milliseconds and whole seconds.
uint64_t GetNanosecondTime();
uint64_t GetMicrosecondTime();
uint64_t GetClockMilliseconds();
uint64_t GetClockSeconds();

// Ticks per second of a stopwatch.
enum EStopwatchResolution : uint32_t {
  STOPWATCH_SECONDS = 1,
  STOPWATCH_MILLISECONDS = 1000,
  STOPWATCH_MICROSECONDS = 1000000,
  STOPWATCH_NANOSECONDS = 1000000000,
};

class TStopwatchBase {
 public:
  virtual ~TStopwatchBase() = default;
  virtual void reset() = 0;
  virtual uint64_t start() = 0;
  virtual uint64_t stop() = 0;
  virtual uint64_t getElapsed() = 0;
  virtual bool isRunning() const = 0;
  virtual EStopwatchResolution getResolution() const = 0;
  virtual uint64_t getResolutionTick() const = 0;
};

// A start time of 0 means "not running".
class CStopwatch : public TStopwatchBase {
 public:
  explicit CStopwatch(EStopwatchResolution Resolution = STOPWATCH_MILLISECONDS) : Resolution(Resolution) {}

  // Not running, last elapsed 0.
  void reset() override;
  // Starts timing anew (also when running); returns the start time.
  uint64_t start() override;
  // When running: keeps the elapsed ticks and stops. Returns the elapsed
  // ticks (those of the last interval when not running).
  uint64_t stop() override;
  // The ticks since the start when running, else those of the last interval.
  uint64_t getElapsed() override;
  bool isRunning() const override { return StartTime != 0; }
  EStopwatchResolution getResolution() const override { return Resolution; }
  // The clock in the stopwatch's unit. An invalid resolution throws the
  // plain text "getResolutionTick failed due to invalid EStopwatchResolution
  // value".
  uint64_t getResolutionTick() const override;

 private:
  uint64_t StartTime = 0;
  EStopwatchResolution Resolution;
  uint64_t LastElapsed = 0;
};

// A new stopwatch for seconds, milliseconds or microseconds; null for any
// other resolution (nanoseconds too).
CStopwatch* CreateStopwatch(uint32_t Resolution);

// The durations of a renderer's last 200 frames, in microseconds.
class TFrameRateMeter {
 public:
  static constexpr unsigned CAPACITY = 200;

  TFrameRateMeter();

  // Forgets every sample and resets the stopwatch.
  void reset();
  // Once a frame, before the renderer starts the stopwatch again: keeps the
  // time since the stopwatch was started as a sample.
  void update();

  CStopwatch& getStopwatch() { return *Stopwatch; }
  unsigned getCapacity() const { return Capacity; }
  unsigned getCount() const { return Count; }
  unsigned getNext() const { return Next; }
  uint64_t getTotal() const { return Total; }
  uint64_t getSample(unsigned Index) const { return Samples[Index % CAPACITY]; }

 private:
  uint64_t Samples[CAPACITY] = {};
  std::unique_ptr<CStopwatch> Stopwatch;
  unsigned Capacity = CAPACITY;
  unsigned Count = 0;
  unsigned Next = 0;
  uint64_t Total = 0;
};
