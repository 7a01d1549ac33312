// A pool of worker threads for tasks that must not hold up the GUI thread
// (downloads). A task's result is a Pending value that the GUI thread tests
// without waiting; dropping it does not wait for the task either: the task
// runs to its end and its result is thrown away.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace platform::sys {

// The result of a task, handed over once.
template <typename T>
class Pending {
 public:
  Pending() = default;
  bool valid() const { return State != nullptr; }
  // Whether the task has finished (never blocks).
  bool ready() const {
    if (!State) return false;
    std::lock_guard<std::mutex> Lock(State->Mutex);
    return State->Value.has_value();
  }
  // The result of a finished task; the Pending is empty afterwards.
  T take() {
    std::shared_ptr<Shared> Taken = std::move(State);
    std::lock_guard<std::mutex> Lock(Taken->Mutex);
    return std::move(*Taken->Value);
  }
  // Forgets the task without waiting for it.
  void reset() { State.reset(); }

 private:
  friend class TaskPool;
  struct Shared {
    std::mutex Mutex;
    std::optional<T> Value;
  };
  std::shared_ptr<Shared> State;
};

class TaskPool {
 public:
  explicit TaskPool(size_t Workers);
  // Stops as stop() does.
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  // Queues Task; its result arrives in the Pending. A task that throws gives
  // the value-initialised result.
  template <typename F>
  auto submit(F Task) -> Pending<decltype(Task())> {
    using T = decltype(Task());
    Pending<T> Result;
    Result.State = std::make_shared<typename Pending<T>::Shared>();
    std::weak_ptr<typename Pending<T>::Shared> Target = Result.State;
    enqueue([Task = std::move(Task), Target]() mutable {
      T Value{};
      try {
        Value = Task();
      } catch (...) {
        Value = T{};
      }
      if (auto State = Target.lock()) {
        std::lock_guard<std::mutex> Lock(State->Mutex);
        State->Value = std::move(Value);
      }
    });
    return Result;
  }

  // Asks running tasks to end (StopRequested), drops the queued ones and
  // waits for the workers. The pool starts its workers again on the next
  // submit.
  void stop();
  // Tasks queued or running.
  size_t busy() const;

  // Inside a task: whether the pool is being stopped, so that a long task
  // ends early.
  static bool StopRequested();

 private:
  void enqueue(std::function<void()> Job);
  void work();

  const size_t WorkerCount;
  mutable std::mutex Mutex;
  std::condition_variable Wake;
  std::deque<std::function<void()>> Queue;
  std::vector<std::thread> Threads;
  size_t Running = 0;
  bool Stopping = false;
};

// The program's pool of download tasks (4 workers).
TaskPool& SharedTaskPool();

}  // namespace platform::sys
