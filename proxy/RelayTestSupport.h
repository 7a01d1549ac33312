#pragma once
// Helpers shared by the relay's tests and benchmarks: a clock that only moves
// when told, shortened or stretched intervals, and driving an I/O context
// until something has happened.
#include <boost/asio/io_context.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "NameLookup.h"
#include "PacketConversion.h"
#include "RelayClock.h"
#include "RelayLimits.h"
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
// object, and catches the log lines (each kind's count of lines starts
// afresh); the limits that a test changes are restored at its end.
class RelayTestEnvironment {
 public:
  explicit RelayTestEnvironment(RelayTimes times) : saved(GetRelayTimes()), savedLimits(GetRelayLimits()) {
    GetRelayTimes() = times;
    SetRelayClock(&clock);
    ResetRelayLogKinds();
    SetRelayLogSink([this](RelayLogStream stream, const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex);
      lines.emplace_back(stream, line);
      if (onLine) onLine();
    });
  }
  ~RelayTestEnvironment() {
    SetRelayLogSink({});
    ResetRelayLogKinds();
    SetRelayClock(nullptr);
    GetRelayTimes() = saved;
    GetRelayLimits() = savedLimits;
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
  // Called as each line is logged, on the thread that logs it.
  std::function<void()> onLine;

 private:
  RelayTimes saved;
  RelayLimits savedLimits;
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
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// A name server for tests, in place of the system's while it lives: a name
// given with `answer` has that address, a name given with `hang` holds its
// lookup until `release` (then it is not found), any other is not found.
class TestResolver {
 public:
  TestResolver() {
    std::lock_guard<std::mutex> lock(data().mutex);
    data().addresses.clear();
    data().hanging.clear();
    data().asked.clear();
    data().released = false;
    NameLookup::setResolver(&Resolve);
  }
  ~TestResolver() {
    release();
    std::unique_lock<std::mutex> lock(data().mutex);
    data().changed.wait(lock, [] { return data().waiting == 0; });
    NameLookup::setResolver(nullptr);
  }
  void answer(const std::string& name, const std::string& address) {
    std::lock_guard<std::mutex> lock(data().mutex);
    data().addresses[name] = boost::asio::ip::make_address(address);
  }
  void hang(const std::string& name) {
    std::lock_guard<std::mutex> lock(data().mutex);
    data().hanging.insert(name);
  }
  void release() {
    std::lock_guard<std::mutex> lock(data().mutex);
    data().released = true;
    data().changed.notify_all();
  }
  // Every name asked for, in the order asked; the lookups that hang now.
  std::vector<std::string> asked() {
    std::lock_guard<std::mutex> lock(data().mutex);
    return data().asked;
  }
  size_t waiting() {
    std::lock_guard<std::mutex> lock(data().mutex);
    return data().waiting;
  }

 private:
  struct Data {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, boost::asio::ip::address> addresses;
    std::set<std::string> hanging;
    std::vector<std::string> asked;
    size_t waiting = 0;
    bool released = false;
  };
  static Data& data() {
    static Data d;
    return d;
  }
  static std::vector<boost::asio::ip::address> Resolve(const std::string& host, boost::system::error_code& error) {
    Data& d = data();
    std::unique_lock<std::mutex> lock(d.mutex);
    d.asked.push_back(host);
    if (d.hanging.count(host)) {
      ++d.waiting;
      d.changed.notify_all();
      d.changed.wait(lock, [&] { return d.released; });
      --d.waiting;
      d.changed.notify_all();
    }
    auto it = d.addresses.find(host);
    if (it == d.addresses.end()) {
      error = boost::asio::error::host_not_found;
      return {};
    }
    return {it->second};
  }
};
