/*
 * Runs queued jobs on threads that are started on demand, up to WorkerCount. Mutex guards the
 * queue, the threads and the counters, and is released while a job runs. Two thread-local pointers
 * lead a job back to the pool whose worker runs it.
 */
#include "platform/sys/TaskPool.h"

namespace platform::sys {

namespace {
thread_local const TaskPool* CurrentPool = nullptr;
thread_local const bool* CurrentStopping = nullptr;
}  // namespace

TaskPool::TaskPool(size_t Workers) : WorkerCount(Workers == 0 ? 1 : Workers) {}

TaskPool::~TaskPool() { stop(); }

void TaskPool::enqueue(std::function<void()> Job) {
  std::lock_guard<std::mutex> Lock(Mutex);
  Queue.push_back(std::move(Job));
  // Adds a thread only when jobs outnumber threads: with 1 idle thread and 1 queued job, 1 < 1 is
  // false.
  if (Threads.size() < WorkerCount && Threads.size() < Queue.size() + Running) Threads.emplace_back([this] { work(); });
  Wake.notify_one();
}

void TaskPool::work() {
  CurrentPool = this;
  CurrentStopping = &Stopping;
  std::unique_lock<std::mutex> Lock(Mutex);
  for (;;) {
    Wake.wait(Lock, [this] { return Stopping || !Queue.empty(); });
    if (Stopping) return;
    std::function<void()> Job = std::move(Queue.front());
    Queue.pop_front();
    ++Running;
    Lock.unlock();
    Job();
    // Destroys what the job captured before the lock is taken again.
    Job = nullptr;
    Lock.lock();
    --Running;
  }
}

void TaskPool::stop() {
  std::vector<std::thread> Joining;
  {
    std::lock_guard<std::mutex> Lock(Mutex);
    Stopping = true;
    Queue.clear();
    Joining.swap(Threads);
    Wake.notify_all();
  }
  // Joined without the lock, which the workers need to finish.
  for (std::thread& Thread : Joining) Thread.join();
  std::lock_guard<std::mutex> Lock(Mutex);
  Stopping = false;
}

size_t TaskPool::busy() const {
  std::lock_guard<std::mutex> Lock(Mutex);
  return Queue.size() + Running;
}

bool TaskPool::StopRequested() {
  if (CurrentPool == nullptr) return false;
  std::lock_guard<std::mutex> Lock(CurrentPool->Mutex);
  return *CurrentStopping;
}

TaskPool& SharedTaskPool() {
  static TaskPool Pool(4);
  return Pool;
}

}  // namespace platform::sys
