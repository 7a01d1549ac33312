#include "platform/events/EventLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

EventLoop* CurrentLoop = nullptr;

// The loop's own SDL event type, registered once per process.
uint32_t WakeEventType() {
  static const uint32_t Type = SDL_RegisterEvents(1);
  return Type;
}

}  // namespace

uint64_t SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool PostTarget::Post(std::function<void()> Task) {
  std::lock_guard<std::mutex> Guard(Lock);
  if (Closed) return false;
  Tasks.push_back(std::move(Task));
  // The event only wakes the loop; the task list is what counts, so a full
  // SDL queue loses nothing.
  SDL_Event Wake{};
  Wake.type = WakeEventType;
  SDL_PushEvent(&Wake);
  return true;
}

std::deque<std::function<void()>> PostTarget::TakeAll() {
  std::lock_guard<std::mutex> Guard(Lock);
  std::deque<std::function<void()>> Taken;
  Taken.swap(Tasks);
  return Taken;
}

void PostTarget::PutBack(std::deque<std::function<void()>> Earlier) {
  std::lock_guard<std::mutex> Guard(Lock);
  if (Closed) return;
  while (!Earlier.empty()) {
    Tasks.push_front(std::move(Earlier.back()));
    Earlier.pop_back();
  }
}

void PostTarget::Close() {
  std::deque<std::function<void()>> Dropped;
  {
    std::lock_guard<std::mutex> Guard(Lock);
    Closed = true;
    Dropped.swap(Tasks);
  }
}

EventLoop::EventLoop(MillisecondClock Clock) : Clock(std::move(Clock)) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start the SDL event subsystem: ") + SDL_GetError());
  }
  const uint32_t Type = WakeEventType();
  if (Type == static_cast<uint32_t>(-1)) {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    throw std::runtime_error("no SDL user event type left");
  }
  Target.reset(new PostTarget(Type));
  NextTickDue = this->Clock() + TICK_PERIOD_MS;
  Previous = CurrentLoop;
  CurrentLoop = this;
}

EventLoop::~EventLoop() {
  Target->Close();
  if (CurrentLoop == this) CurrentLoop = Previous;
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

EventLoop* EventLoop::Current() { return CurrentLoop; }

uint64_t EventLoop::MillisecondsToNextTick() const {
  const uint64_t Now = Clock();
  return NextTickDue > Now ? NextTickDue - Now : 0;
}

void EventLoop::RunPostedTasks() {
  auto Tasks = Target->TakeAll();
  while (!Tasks.empty()) {
    std::function<void()> Task = std::move(Tasks.front());
    Tasks.pop_front();
    try {
      Task();
    } catch (...) {
      // The error goes to the caller of the pass; the tasks behind the
      // failed one stay queued for the next pass.
      Target->PutBack(std::move(Tasks));
      throw;
    }
  }
}

void EventLoop::DispatchEvents(bool Wait) {
  SDL_Event Event;
  bool Have = false;
  if (Wait) {
    const uint64_t Timeout = std::min<uint64_t>(MillisecondsToNextTick(), MAX_WAIT_MS);
    Have = SDL_WaitEventTimeout(&Event, static_cast<int>(Timeout)) == 1;
  } else {
    Have = SDL_PollEvent(&Event) == 1;
  }
  // Events that arrive while these are handled wait for the next pass, so
  // that a steady stream cannot starve the tick and the idle handler.
  int Budget = 256;
  while (Have) {
    if (Event.type == Target->WakeEventType) {
      // only wakes the loop: the posted tasks run below
    } else if (Event.type == SDL_QUIT) {
      if (QuitHandler) {
        QuitHandler();
      } else {
        Quit();
      }
    } else if (NativeHandler) {
      NativeHandler(Event);
    }
    if (--Budget == 0) break;
    Have = SDL_PollEvent(&Event) == 1;
  }
  RunPostedTasks();
}

void EventLoop::FireTickIfDue() {
  const uint64_t Now = Clock();
  if (Now < NextTickDue) return;
  // Like a window timer: however many periods went by, one tick is fired and
  // the next one is due at the next whole period.
  const uint64_t Missed = (Now - NextTickDue) / TICK_PERIOD_MS;
  NextTickDue += (Missed + 1) * TICK_PERIOD_MS;
  ++TickCount;
  if (TickHandler) TickHandler();
}

void EventLoop::RunOnce(bool Wait) {
  DispatchEvents(Wait && !IdleHandler);
  FireTickIfDue();
  if (IdleHandler) IdleHandler();
}

bool EventLoop::RunUntil(const std::function<bool()>& Done, uint64_t GuardMs) {
  const uint64_t GiveUp = SteadyMilliseconds() + GuardMs;
  while (!Done()) {
    if (QuitFlag || SteadyMilliseconds() > GiveUp) return false;
    RunOnce(true);
  }
  return true;
}

void EventLoop::Run() {
  while (!QuitFlag) RunOnce(true);
}

}  // namespace platform
