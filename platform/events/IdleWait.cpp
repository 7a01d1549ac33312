/*
 * Puts a thread to sleep in poll() until a time runs out, a descriptor is readable or an event
 * counter is written to. Other threads and the close-signal handler write that counter; the signal
 * handler first counts its request, which take() later collects. The deadline loop at the end does
 * its sleeping through the wait function it is given.
 */
#include "platform/events/IdleWait.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

#include "platform/sys/Clock.h"

namespace platform {

namespace {

// The wake-up: an event counter that a wait reads empty. Made before any
// signal handler may use it.
int WakeDescriptor() {
  // Non-blocking, so neither the write in a signal handler nor the read after a wait can hang.
  static const int Fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return Fd;
}

std::atomic<int> CloseRequests{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free counter");
struct sigaction SavedInterrupt, SavedTerminate;

void OnCloseSignal(int) {
  // Counted before the wake-up, so that a loop woken by it already finds the request.
  CloseRequests.fetch_add(1);
  WakeIdleWait();
}

}  // namespace

void WakeIdleWait() {
  const uint64_t One = 1;
  const int Fd = WakeDescriptor();
  if (Fd >= 0) {
    const ssize_t Ignored = write(Fd, &One, sizeof One);
    (void)Ignored;
  }
}

bool IdleWait(uint64_t ms, int fd) {
  pollfd Fds[2];
  nfds_t Count = 0;
  const int Wake = WakeDescriptor();
  if (Wake >= 0) Fds[Count++] = {Wake, POLLIN, 0};
  if (fd >= 0) Fds[Count++] = {fd, POLLIN, 0};
  // poll() takes an int: 3000000000 ms is cut to 2147483647, since a plain cast could turn
  // negative and wait without end.
  const int Timeout = ms > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
  const int Ready = poll(Fds, Count, Timeout);
  // A signal counts as a wake-up: its handler may have asked for something.
  if (Ready < 0) return errno == EINTR;
  if (Ready == 0) return false;
  if (Wake >= 0 && (Fds[0].revents & POLLIN) != 0) {
    // One read sets the counter back to zero, so several wake-ups end a single wait. Nothing is
    // read from fd; the caller must empty it, or the next wait returns at once.
    uint64_t Drained;
    const ssize_t Ignored = read(Wake, &Drained, sizeof Drained);
    (void)Ignored;
  }
  return true;
}

CloseSignals::CloseSignals() {
  WakeDescriptor();
  CloseRequests = 0;
  struct sigaction Action {};
  Action.sa_handler = OnCloseSignal;
  sigemptyset(&Action.sa_mask);
  sigaction(SIGINT, &Action, &SavedInterrupt);
  sigaction(SIGTERM, &Action, &SavedTerminate);
}

CloseSignals::~CloseSignals() {
  sigaction(SIGINT, &SavedInterrupt, nullptr);
  sigaction(SIGTERM, &SavedTerminate, nullptr);
}

// Reading and clearing in one step loses no signal that arrives in between.
bool CloseSignals::take() { return CloseRequests.exchange(0) > 0; }

uint64_t ArrivingEvents::sleepFor(uint64_t ms, uint64_t nowMs) {
  if (announced_.load() <= taken_) {
    looking_ = false;
    return ms;
  }
  if (!looking_) {
    looking_ = true;
    lookingSince_ = nowMs;
  }
  // Looking since 100, the wait stays at 1 ms up to 1099; at 1100 the missing events are written
  // off.
  if (nowMs - lookingSince_ >= 1000) {
    taken_ = announced_.load();
    looking_ = false;
    return ms;
  }
  return ms < 1 ? ms : 1;
}

DeadlineLoopEnd RunDeadlineLoop(uint64_t periodMs, const std::function<bool()>& onTimer,
                                const std::function<bool()>& handleEvents, const std::function<void(uint64_t)>& wait) {
  const uint64_t Period = periodMs > 0 ? periodMs : 1;
  uint64_t Next = sys::MonotonicMilliseconds() + Period;
  for (;;) {
    if (!handleEvents()) return DeadlineLoopEnd::CloseRequested;
    const uint64_t Now = sys::MonotonicMilliseconds();
    if (Now >= Next) {
      if (!onTimer()) return DeadlineLoopEnd::TimerEnded;
      Next += Period;
      // With a period of 2000 and a deadline of 5000, a tick at 5100 leaves the next at 7000, but
      // one at 8300 moves it to 10300.
      if (Next <= Now) Next = Now + Period;
      continue;
    }
    wait(Next - Now);
  }
}

}  // namespace platform
