/*
 * Checks the pool with tasks that are held at a Gate, so that a test knows a task is running
 * before it looks at results, drops them or stops the pool. Polling and waiting for a task to
 * arrive give up after 60 seconds, so a fault there fails the test instead of hanging it.
 */
#include "platform/sys/TaskPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

using platform::sys::Pending;
using platform::sys::TaskPool;

namespace {

// A gate that tasks wait at until the test opens it.
struct Gate {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Open = false;
  int Waiting = 0;
  // Counts itself and notifies before it blocks, so that awaitWaiting() can tell that the task has
  // started.
  void wait() {
    std::unique_lock<std::mutex> Lock(Mutex);
    ++Waiting;
    Changed.notify_all();
    Changed.wait(Lock, [this] { return Open; });
  }
  void open() {
    std::lock_guard<std::mutex> Lock(Mutex);
    Open = true;
    Changed.notify_all();
  }
  // False when fewer than Count tasks have arrived in time.
  bool awaitWaiting(int Count) {
    std::unique_lock<std::mutex> Lock(Mutex);
    return Changed.wait_for(Lock, std::chrono::seconds(60), [&] { return Waiting >= Count; });
  }
};

template <typename T>
bool AwaitReady(const Pending<T>& Result) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Result.ready())
    if (std::chrono::steady_clock::now() > Deadline) return false;
  return true;
}

}  // namespace

TEST(TaskPool, ResultIsHandedOverOnceWithoutBlocking) {
  TaskPool Pool(2);
  Gate G;
  Pending<std::string> Result = Pool.submit([&] {
    G.wait();
    return std::string("done");
  });
  ASSERT_TRUE(G.awaitWaiting(1));
  EXPECT_TRUE(Result.valid());
  EXPECT_FALSE(Result.ready());
  G.open();
  ASSERT_TRUE(AwaitReady(Result));
  EXPECT_EQ(Result.take(), "done");
  EXPECT_FALSE(Result.valid());
  EXPECT_FALSE(Result.ready());
}

TEST(TaskPool, DroppingAPendingResultDoesNotWait) {
  TaskPool Pool(1);
  Gate G;
  bool Finished = false;
  {
    Pending<int> Result = Pool.submit([&] {
      G.wait();
      Finished = true;
      return 1;
    });
    ASSERT_TRUE(G.awaitWaiting(1));
  }  // dropped while the task waits
  // The task still counts as running although nobody holds its result.
  EXPECT_EQ(Pool.busy(), 1u);
  G.open();
  // stop() joins the worker, so Finished can be read afterwards without a lock.
  Pool.stop();
  EXPECT_TRUE(Finished);
}

TEST(TaskPool, StopAsksRunningTasksToEndAndDropsQueuedOnes) {
  TaskPool Pool(1);
  Gate G;
  Pending<bool> Running = Pool.submit([&] {
    G.wait();
    // Ends only once stop() has set the flag, which shows that the request reaches the running
    // task.
    while (!TaskPool::StopRequested()) {
    }
    return true;
  });
  bool QueuedRan = false;
  Pending<int> Queued = Pool.submit([&] {
    QueuedRan = true;
    return 2;
  });
  // The only worker is now held by the first task, so the second one must still be queued.
  ASSERT_TRUE(G.awaitWaiting(1));
  G.open();
  Pool.stop();
  EXPECT_TRUE(Running.ready());
  EXPECT_TRUE(Running.take());
  EXPECT_FALSE(QueuedRan);
  EXPECT_FALSE(Queued.ready());
  EXPECT_FALSE(TaskPool::StopRequested());  // outside a task
  // The pool works again after a stop.
  Pending<int> Again = Pool.submit([] { return 3; });
  ASSERT_TRUE(AwaitReady(Again));
  EXPECT_EQ(Again.take(), 3);
}

TEST(TaskPool, ATaskThatThrowsGivesTheEmptyResult) {
  TaskPool Pool(1);
  // The exception must stay inside the task: leaving a worker thread with it would end the
  // program.
  Pending<std::string> Result = Pool.submit([]() -> std::string { throw std::runtime_error("no"); });
  ASSERT_TRUE(AwaitReady(Result));
  EXPECT_EQ(Result.take(), "");
}
