/*
 * Reads the monotonic clock in four units and times intervals with it. A stopwatch stores its
 * start as a tick of its own unit and subtracts it from the current tick. The frame-rate meter
 * owns a microsecond stopwatch, which the renderer starts and update() stops, and keeps the
 * results in a ring with a running sum.
 */
#include "support/Stopwatch.h"

#include "platform/sys/Clock.h"

uint64_t GetNanosecondTime() { return platform::sys::MonotonicNanoseconds(); }

uint64_t GetMicrosecondTime() { return (GetNanosecondTime() + 500ULL) / 1000ULL; }

uint64_t GetClockMilliseconds() { return (GetNanosecondTime() + 500000ULL) / 1000000ULL; }

uint64_t GetClockSeconds() { return (GetNanosecondTime() + 500000000ULL) / 1000000000ULL; }

void CStopwatch::reset() {
  StartTime = 0;
  LastElapsed = 0;
}

uint64_t CStopwatch::start() {
  StartTime = getResolutionTick();
  return StartTime;
}

uint64_t CStopwatch::stop() {
  if (isRunning()) {
    // Must come before StartTime is cleared: getElapsed would then return the previous interval.
    LastElapsed = getElapsed();
    StartTime = 0;
  }
  return getElapsed();
}

uint64_t CStopwatch::getElapsed() {
  if (isRunning()) return getResolutionTick() - StartTime;
  return LastElapsed;
}

uint64_t CStopwatch::getResolutionTick() const {
  switch (Resolution) {
    case STOPWATCH_SECONDS: return GetClockSeconds();
    case STOPWATCH_MILLISECONDS: return GetClockMilliseconds();
    case STOPWATCH_MICROSECONDS: return GetMicrosecondTime();
    case STOPWATCH_NANOSECONDS: return GetNanosecondTime();
  }
  throw "getResolutionTick failed due to invalid EStopwatchResolution value";
}

CStopwatch* CreateStopwatch(uint32_t Resolution) {
  switch (Resolution) {
    case STOPWATCH_SECONDS:
    case STOPWATCH_MILLISECONDS:
    case STOPWATCH_MICROSECONDS: return new CStopwatch(static_cast<EStopwatchResolution>(Resolution));
    default: return nullptr;
  }
}

TFrameRateMeter::TFrameRateMeter() : Stopwatch(CreateStopwatch(STOPWATCH_MICROSECONDS)) { reset(); }

void TFrameRateMeter::reset() {
  for (uint64_t& Sample : Samples) Sample = 0;
  Count = 0;
  Next = 0;
  Total = 0;
  Stopwatch->reset();
}

void TFrameRateMeter::update() {
  if (!Stopwatch->isRunning()) return;
  const uint64_t Sample = Stopwatch->stop();
  // The slot holds the oldest sample, or 0 while the ring is filling, so Total stays the sum of
  // the slots: 900 with 5 replaced by 7 gives 902.
  Total = Total - Samples[Next] + Sample;
  Samples[Next] = Sample;
  Next = (Next + 1) % Capacity;
  if (Count < Capacity) ++Count;
  Stopwatch->reset();
}
