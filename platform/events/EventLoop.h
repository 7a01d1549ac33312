// The GUI thread's event loop on SDL2 events. One pass handles the waiting
// events, then the 100 ms tick when it is due, then the idle handler; with an
// idle handler the passes run back to back, without one the loop sleeps until
// the next event or tick. Work posted from other threads (socket readiness,
// host-lookup results, finished tasks) runs on the GUI thread during a pass.
// Runs headless: only SDL's event subsystem is started here.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

union SDL_Event;

namespace platform {

// A monotonic millisecond clock; tests hand the loop a clock of their own.
using MillisecondClock = std::function<uint64_t()>;
uint64_t SteadyMilliseconds();

// The receiving end of work posted to one loop. It outlives the loop when a
// poster still holds it; posts made after the loop ended are dropped.
class PostTarget {
 public:
  // From any thread. Returns false when the loop has ended (the task is dropped).
  bool Post(std::function<void()> Task);

 private:
  friend class EventLoop;
  explicit PostTarget(uint32_t WakeEventType) : WakeEventType(WakeEventType) {}
  std::deque<std::function<void()>> TakeAll();
  // Returns tasks taken but not run to the front, in their order.
  void PutBack(std::deque<std::function<void()>> Earlier);
  void Close();

  std::mutex Lock;
  std::deque<std::function<void()>> Tasks;
  bool Closed = false;
  uint32_t WakeEventType;
};

class EventLoop {
 public:
  static constexpr uint64_t TICK_PERIOD_MS = 100;
  // The longest a pass waits for an event when nothing else is due.
  static constexpr uint64_t MAX_WAIT_MS = 100;

  explicit EventLoop(MillisecondClock Clock = SteadyMilliseconds);
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // The loop of the GUI thread, or null when none exists.
  static EventLoop* Current();

  // GUI thread only. An empty function removes the handler.
  void SetIdleHandler(std::function<void()> Handler) { IdleHandler = std::move(Handler); }
  void SetTickHandler(std::function<void()> Handler) { TickHandler = std::move(Handler); }
  void SetQuitHandler(std::function<void()> Handler) { QuitHandler = std::move(Handler); }
  // Every SDL event that is not the loop's own (window, mouse, keys).
  void SetNativeEventHandler(std::function<void(const SDL_Event&)> Handler) { NativeHandler = std::move(Handler); }

  // From any thread: runs Task on the GUI thread during a later pass.
  void Post(std::function<void()> Task) { Target->Post(std::move(Task)); }
  std::shared_ptr<PostTarget> GetPostTarget() const { return Target; }

  // One pass. With Wait and no idle handler it first waits (at most
  // MAX_WAIT_MS, and never past the next tick) for an event to arrive.
  void RunOnce(bool Wait = true);
  // Passes until Done() answers true (checked after every pass) or Quit() was
  // called. GuardMs of real time is a safety net against a hang: when it runs
  // out the result is false.
  bool RunUntil(const std::function<bool()>& Done, uint64_t GuardMs = 20000);
  // Passes until Quit().
  void Run();
  void Quit() { QuitFlag = true; }
  bool QuitRequested() const { return QuitFlag; }

  // Ticks fired since the loop started.
  uint64_t GetTickCount() const { return TickCount; }
  uint64_t Now() const { return Clock(); }

 private:
  void DispatchEvents(bool Wait);
  void RunPostedTasks();
  void FireTickIfDue();
  uint64_t MillisecondsToNextTick() const;

  MillisecondClock Clock;
  std::shared_ptr<PostTarget> Target;
  std::function<void()> IdleHandler;
  std::function<void()> TickHandler;
  std::function<void()> QuitHandler;
  std::function<void(const SDL_Event&)> NativeHandler;
  uint64_t NextTickDue = 0;
  uint64_t TickCount = 0;
  bool QuitFlag = false;
  EventLoop* Previous = nullptr;
};

}  // namespace platform
