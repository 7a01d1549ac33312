#include "RelayClock.h"

#include <atomic>

namespace {
const RelayClock systemClock;
std::atomic<const RelayClock*> currentClock{&systemClock};
RelayTimes relayTimes;
}  // namespace

int64_t RelayClock::steadyNanoseconds() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t RelayClock::wallNanoseconds() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

const RelayClock& GetRelayClock() { return *currentClock.load(std::memory_order_acquire); }

void SetRelayClock(const RelayClock* clock) {
  currentClock.store(clock ? clock : &systemClock, std::memory_order_release);
}

int64_t ElapsedMilliseconds(int64_t stampNs) {
  int64_t now = GetRelayClock().steadyNanoseconds();
  if (now <= stampNs) return 0;
  return (now - stampNs) / 1000000;
}

RelayTimes& GetRelayTimes() { return relayTimes; }
