#pragma once
// Time for the relay: a steady clock for every elapsed time and a wall clock
// for identifiers, both replaceable in tests, and the relay's intervals and
// limits, which tests may shorten or stretch.
#include <chrono>
#include <cstdint>

class RelayClock {
 public:
  virtual ~RelayClock() = default;
  // Monotonic nanoseconds; the origin is arbitrary.
  virtual int64_t steadyNanoseconds() const;
  // Nanoseconds since 1970-01-01 UTC.
  virtual int64_t wallNanoseconds() const;
};

// The clock in force. SetRelayClock(nullptr) restores the system clock; the
// clock given must outlive its use.
const RelayClock& GetRelayClock();
void SetRelayClock(const RelayClock* clock);

// Whole milliseconds elapsed on the steady clock since `stampNs`; 0 when the
// clock appears to have gone backwards.
int64_t ElapsedMilliseconds(int64_t stampNs);

struct RelayTimes {
  std::chrono::milliseconds linkTick{1000};
  std::chrono::milliseconds sessionTick{500};
  // Delay before a listener arms its accept again after a failed accept.
  std::chrono::milliseconds acceptRetry{100};
  int64_t connectTimeoutMs = 4950;
  int64_t pongLimitConnectedMs = 5000;
  int64_t pongLimitReadyMs = 3000;
  int64_t serverSilenceMs = 30000;
  // A connection whose client has sent no whole frame (its login) by then
  // is closed.
  int64_t loginDeadlineMs = 10000;
};

// The intervals in force; set them before the relay starts.
RelayTimes& GetRelayTimes();
