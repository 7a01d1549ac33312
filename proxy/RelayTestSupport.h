#pragma once
// Helpers shared by the relay's tests and benchmarks: a clock that only moves
// when told, shortened or stretched intervals, and driving an I/O context
// until something has happened.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "PacketConversion.h"
#include "RelayClock.h"
#include "RelayLog.h"
#include "tools/relay/RelayFrames.h"

class FakeRelayClock : public RelayClock {
 public:
  int64_t steadyNanoseconds() const override { return steady.load(); }
  int64_t wallNanoseconds() const override { return wall.load(); }
  void advanceMs(int64_t ms) { steady += ms * 1000000; }
  std::atomic<int64_t> steady{1'000'000'000'000};
  std::atomic<int64_t> wall{1'700'000'000'000'000'000};
};

// Installs a fake clock and the given intervals for the lifetime of the
// object, and catches the log lines.
class RelayTestEnvironment {
 public:
  explicit RelayTestEnvironment(RelayTimes times) : saved(GetRelayTimes()) {
    GetRelayTimes() = times;
    SetRelayClock(&clock);
    SetRelayLogSink([this](RelayLogStream stream, const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex);
      lines.emplace_back(stream, line);
    });
  }
  ~RelayTestEnvironment() {
    SetRelayLogSink({});
    SetRelayClock(nullptr);
    GetRelayTimes() = saved;
  }
  std::vector<std::pair<RelayLogStream, std::string>> logLines() {
    std::lock_guard<std::mutex> lock(mutex);
    return lines;
  }
  bool logged(RelayLogStream stream, const std::string& line) {
    for (auto& [s, l] : logLines())
      if (s == stream && l == line) return true;
    return false;
  }

  FakeRelayClock clock;

 private:
  RelayTimes saved;
  std::mutex mutex;
  std::vector<std::pair<RelayLogStream, std::string>> lines;
};

// Intervals so long that no timer fires during a test: the test runs the
// ticks itself.
inline RelayTimes ManualTicks() {
  RelayTimes t;
  t.linkTick = std::chrono::hours(1);
  t.sessionTick = std::chrono::hours(1);
  t.acceptRetry = std::chrono::milliseconds(0);
  return t;
}

// Short intervals for end-to-end runs; with the fake clock standing still no
// time-out is ever reached.
inline RelayTimes QuickTicks() {
  RelayTimes t;
  t.linkTick = std::chrono::milliseconds(5);
  t.sessionTick = std::chrono::milliseconds(5);
  t.acceptRetry = std::chrono::milliseconds(0);
  return t;
}

// Runs handlers of `io` on this thread until `done` holds; false when it still
// does not hold after `limit` of real time (a guard against hangs only).
inline bool RunUntil(boost::asio::io_context& io, const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (io.stopped()) io.restart();
    io.run_one_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Runs every handler that is ready now.
inline void RunReady(boost::asio::io_context& io) {
  if (io.stopped()) io.restart();
  io.poll();
}

// One test key pair per process; the program-wide key is set from it.
inline const tools::relay::KeyPair& TestKeyPair() {
  static const tools::relay::KeyPair pair = [] {
    auto p = tools::relay::GenerateKeyPair(20240611);
    RsaKey::instance().setKey(p.p, p.q);
    return p;
  }();
  return pair;
}

// Waits for something another thread does; false when it has not happened
// after `limit` of real time (a guard against hangs only).
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::yield();
  }
  return true;
}
