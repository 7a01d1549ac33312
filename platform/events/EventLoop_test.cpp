/*
 * Drives real EventLoop objects through single passes, RunUntil or Run and checks what ran, how
 * often and in which order. The timing tests replace the clock with one that moves only when the
 * test moves it, so a tick falls due at an exact pass. Handlers and tasks count or append letters,
 * and the record is compared afterwards. Every loop here runs its passes on the test's own thread.
 */
#include "platform/events/EventLoop.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The function it hands out keeps a pointer to this object, so the clock must be declared before
// the loop that uses it and outlive it. Starting at 1000 puts the first tick at 1100.
struct FakeClock {
  uint64_t Now = 1000;
  platform::MillisecondClock Function() {
    return [this] { return Now; };
  }
};

TEST(EventLoop, TasksPostedFromOtherThreadsRunOnTheLoopThreadInOrder) {
  platform::EventLoop Loop;
  const auto LoopThread = std::this_thread::get_id();
  std::vector<int> Seen;
  std::atomic<bool> WrongThread{false};
  std::thread Poster([&] {
    for (int I = 0; I < 100; ++I) {
      Loop.Post([&, I] {
        if (std::this_thread::get_id() != LoopThread) WrongThread = true;
        Seen.push_back(I);
      });
    }
  });
  // Joining first means all 100 posts are made before the first pass. The ASSERT that follows also
  // guards the indexing of Seen below, which would run past its end if tasks were missing.
  Poster.join();
  ASSERT_TRUE(Loop.RunUntil([&] { return Seen.size() == 100; }));
  EXPECT_FALSE(WrongThread);
  for (int I = 0; I < 100; ++I) EXPECT_EQ(Seen[I], I);
}

TEST(EventLoop, TickCoalescesLikeAWindowTimer) {
  FakeClock Clock;
  platform::EventLoop Loop(Clock.Function());
  int Ticks = 0;
  Loop.SetTickHandler([&] { ++Ticks; });
  // A no-op idle handler keeps the passes from waiting for real time.
  Loop.SetIdleHandler([] {});

  struct TStep {
    uint64_t Advance;
    int TicksAfter;
  };
  const TStep Steps[] = {
      {99, 0},   // 1099: not yet due (first tick at 1100)
      {1, 1},    // 1100: due
      {50, 1},   // 1150
      {450, 2},  // 1600: five periods missed, one tick only
      {99, 2},   // 1699: the next is due at 1700, the period keeps its phase
      {1, 3},    // 1700
      {0, 3},    // same time again: nothing
  };
  for (const auto& Step : Steps) {
    Clock.Now += Step.Advance;
    Loop.RunOnce();
    // A second pass at the same clock reading must add no tick.
    Loop.RunOnce();
    EXPECT_EQ(Ticks, Step.TicksAfter) << "at " << Clock.Now;
  }
  EXPECT_EQ(Loop.GetTickCount(), 3u);
}

TEST(EventLoop, IdleRunsBackToBackAndTheTickComesBetweenIdlePasses) {
  FakeClock Clock;
  platform::EventLoop Loop(Clock.Function());
  std::vector<char> Order;
  Loop.SetIdleHandler([&] {
    Order.push_back('i');
    // Each of the five passes adds one i. The third moves the clock from 1000 to 1100 after its
    // own tick check, so the t appears in the fourth pass, ahead of that pass's i.
    if (Order.size() == 3) Clock.Now += 100;  // the tick falls due during the third pass
  });
  Loop.SetTickHandler([&] { Order.push_back('t'); });
  for (int I = 0; I < 5; ++I) Loop.RunOnce(true);  // never waits: there is idle work
  EXPECT_EQ(std::string(Order.begin(), Order.end()), "iiitii");
}

TEST(EventLoop, PostedTaskRunsBeforeTheTickAndTheIdlePassOfItsPass) {
  FakeClock Clock;
  platform::EventLoop Loop(Clock.Function());
  std::string Order;
  Loop.SetIdleHandler([&] { Order += 'i'; });
  Loop.SetTickHandler([&] { Order += 't'; });
  Loop.Post([&] { Order += 'p'; });
  Clock.Now += 100;
  Loop.RunOnce();
  EXPECT_EQ(Order, "pti");
}

TEST(EventLoop, PostsAfterTheLoopEndedAreDropped) {
  std::shared_ptr<platform::PostTarget> Target;
  int Runs = 0;
  {
    platform::EventLoop Loop;
    Target = Loop.GetPostTarget();
    EXPECT_EQ(platform::EventLoop::Current(), &Loop);
    Target->Post([&] { ++Runs; });  // never taken: the loop ends first
  }
  EXPECT_EQ(platform::EventLoop::Current(), nullptr);
  EXPECT_FALSE(Target->Post([&] { ++Runs; }));
  EXPECT_EQ(Runs, 0);
}

TEST(EventLoop, NativeEventsAndQuitRequestsReachTheirHandlers) {
  platform::EventLoop Loop;
  // SDL hands out each user event type once, so this event cannot pass for one of the loop's own.
  const uint32_t OwnType = SDL_RegisterEvents(1);
  int Native = 0;
  bool QuitAsked = false;
  Loop.SetNativeEventHandler([&](const SDL_Event& Event) {
    if (Event.type == OwnType && Event.user.code == 7) ++Native;
  });
  Loop.SetQuitHandler([&] { QuitAsked = true; });
  SDL_Event Event{};
  Event.type = OwnType;
  Event.user.code = 7;
  SDL_PushEvent(&Event);
  SDL_Event Quit{};
  Quit.type = SDL_QUIT;
  SDL_PushEvent(&Quit);
  ASSERT_TRUE(Loop.RunUntil([&] { return Native == 1 && QuitAsked; }));
  EXPECT_FALSE(Loop.QuitRequested());  // the handler decides
  Loop.SetQuitHandler(nullptr);
  // With no quit handler left, the same kind of event ends Run by itself.
  SDL_PushEvent(&Quit);
  Loop.Run();  // returns once the quit request arrives
  EXPECT_TRUE(Loop.QuitRequested());
}

}  // namespace

namespace {

TEST(EventLoop, AFailingTaskLeavesTheTasksBehindItQueued) {
  platform::EventLoop Loop;
  std::string Order;
  Loop.Post([&] { Order += 'a'; });
  Loop.Post([] { throw std::runtime_error("handler failed"); });
  Loop.Post([&] { Order += 'c'; });
  EXPECT_THROW(Loop.RunOnce(false), std::runtime_error);
  EXPECT_EQ(Order, "a");
  // The task that threw is used up: if it were queued again, this pass would throw too instead of
  // reaching c.
  Loop.RunOnce(false);
  EXPECT_EQ(Order, "ac");
}

}  // namespace
