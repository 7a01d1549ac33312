// Sleeping until a deadline or a wake-up, without polling: the parts of a
// message loop that must stay quiet while nothing happens (a program that
// runs beside the game all day, such as the relay).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace platform {

// Wakes the process's idle wait. From any thread, and from a signal handler.
void WakeIdleWait();

// Sleeps at most `ms`, or until WakeIdleWait() is called or `fd` (when it is
// not -1) becomes readable. A wake-up that came before the call ends the next
// wait at once. True when something woke it before the time ran out. One
// thread waits at a time.
bool IdleWait(uint64_t ms, int fd = -1);

// While an object of this class exists, SIGINT and SIGTERM do not end the
// process: they count as close requests and wake the idle wait. The earlier
// handlers come back when it is destroyed. One exists at a time.
class CloseSignals {
 public:
  CloseSignals();
  ~CloseSignals();
  CloseSignals(const CloseSignals&) = delete;
  CloseSignals& operator=(const CloseSignals&) = delete;
  // True once for the close requests that came since the last call.
  bool take();
};

// Events that a queue announces before they are in it (SDL calls its event
// watches before it adds the event): the announcements counted against what
// the loop takes out. While more were announced than taken, one is on its way
// and the loop looks again within a millisecond instead of sleeping until its
// deadline. Counts that never meet (an event dropped after its announcement)
// are forgotten after a second.
class ArrivingEvents {
 public:
  // Events that were in the queue, unannounced, when counting began.
  void alreadyQueued(int64_t count) {
    if (count > 0) taken_ -= count;
  }
  void announced() { announced_.fetch_add(1); }  // from any thread
  void taken() { ++taken_; }
  // The longest the loop may sleep, for a wait of `ms` at `nowMs`.
  uint64_t sleepFor(uint64_t ms, uint64_t nowMs);

 private:
  std::atomic<int64_t> announced_{0};
  int64_t taken_ = 0;
  bool looking_ = false;
  uint64_t lookingSince_ = 0;
};

enum class DeadlineLoopEnd { TimerEnded, CloseRequested };

// A loop that calls `onTimer` every `periodMs` on the monotonic clock
// (platform/sys) until it returns false. A tick that is late is not made up
// for: the next one is due a whole period after the late one. Before each
// deadline is checked, `handleEvents` takes what is waiting and returns false
// for a close request, which ends the loop; between deadlines `wait` sleeps
// for at most the milliseconds it is given, and returns early when events may
// be waiting.
DeadlineLoopEnd RunDeadlineLoop(uint64_t periodMs, const std::function<bool()>& onTimer,
                                const std::function<bool()>& handleEvents, const std::function<void(uint64_t)>& wait);

}  // namespace platform
