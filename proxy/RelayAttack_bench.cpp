// The relay under attack, on loopback: the whole program (PelmarisProxy, or
// the program that RELAY_PROGRAM names, e.g. an older build) with a fake
// client, its configuration server and far sides, while a peer attacks it.
// Each run reports the relay's resident memory at the end and at its peak
// (rss_mb, peak_rss_mb), whether it still ran while its client did (alive),
// and what a healthy session carried meanwhile (healthy_frames; for the
// login flood also its slowest round trip).
//
//   descriptor_flood     1,100 idle local connections under a limit of 1,024
//                        descriptors
//   hanging_lookup       a proxy line whose name takes 20 s to look up, before
//                        a line of 127.0.0.1: ready_ms is the time from the
//                        start until the healthy line's first ping
//   hanging_config_lookup the configuration server's name takes 25 s to look
//                        up: startup_ms is the time until the client starts
//   deaf_far_side        one of the session's two far sides never reads but
//                        pongs, while the session streams 4 KiB frames
//   unread_sessions      60 sessions that never read, each sent 8 MiB
//   unacked_sessions     50 sessions that send 99 frames of 64 KiB that are
//                        never acknowledged
//   login_flood          connections that send a game login and close, 2,000
//                        a second for 10 s
//   busy_beside_unread   250 sessions whose clients never read what the far
//                        side echoes of what they sent, filled step by step
//                        until the relay first closes one of them, so that
//                        all sessions hold just under their bound, while the
//                        far side sends a busy session bursts of 4 MiB that
//                        its client reads at once: busy_lost counts its
//                        frames lost when it was closed (busy_closed_s into
//                        its bursts), attacker_closed the attacking sessions
//                        the relay closed meanwhile, attacker_kib what each
//                        was sent
//   busy_beside_parked   the same with 250 sessions whose far side sends them
//                        frames after a gap it never fills; each one closed
//                        is opened again and filled as far
//   idle_lockout         one process holds 300 connections that send nothing
//                        and opens each again that the relay closes, while a
//                        genuine session tries to get a frame through every
//                        quarter of a second for 30 s: genuine_through of
//                        genuine_tried
//   login_close_flood    connections that send a game login and close at
//                        once (4 flooders at 1,100 a second each, or 8 as
//                        fast as they can), for 15 s, while a genuine login
//                        (its echo waits for its key) is tried every 0.1 s:
//                        genuine_refused of genuine_logins; refusal_lines
//                        counts the relay's lines for refused logins
//
// The slow lookups come from liborvek-slowlookup.so, preloaded into the relay.
//
// WebsocketProtocolError (in process): a far side that breaks the WebSocket
// protocol and then neither reads, nor sends, nor closes; leave_ms is the time
// until the link is no longer ready.
//
// The cases of the configuration server's list, the log, small frames and
// the key file follow, each with its attack described where it is defined.
#include <benchmark/benchmark.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <malloc.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ProxyClientServer.h"
#include "ProxyWebsocket.h"
#include "RelayTestSupport.h"
#include "Session.h"
#include "platform/sys/ChildProcess.h"
#include "tools/fakeclient/FakeClientControl.h"
#include "tools/net/HttpsTestServer.h"
#include "tools/relay/DeafFarSide.h"
#include "tools/relay/FarSideServer.h"
#include "tools/relay/GameLogin.h"
#include "tools/relay/WebsocketFarSide.h"

namespace fs = std::filesystem;
namespace asio = boost::asio;
namespace tr = tools::relay;
using asio::ip::tcp;
using namespace std::chrono_literals;
using platform::sys::ChildProcess;
using Clock = std::chrono::steady_clock;

namespace {

uint16_t FreePort() {
  asio::io_context io;
  tcp::acceptor probe(io, {asio::ip::make_address("127.0.0.1"), 0});
  return probe.local_endpoint().port();
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// VmRSS or VmHWM of a process, in MiB.
double MemoryMiB(int pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  const std::string key = std::string(field) + ":";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
  }
  return 0;
}

tr::Bytes NumberedFrame(uint32_t n, size_t size) {
  tr::Bytes body(size - 7);
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 7 + n);
  WriteLE32(body.data(), n);
  return tr::ChecksummedFrame(body);
}

// The relay program with its fake client, a key file, and a configuration
// server whose list holds a listen port, the client, and `proxyLines`.
class RelayRun {
 public:
  struct Options {
    std::vector<std::string> environment;
    std::string slowLookup;   // ORVEK_SLOW_LOOKUP for the preloaded shim; empty: no shim
    int descriptorLimit = 0;  // soft and hard limit; 0: ours
    bool serveConfig = true;
    size_t keyFileBytes = 0;  // a key file of so many zero bytes; 0: the real key
  };

  RelayRun(const std::string& proxyLines, const Options& options) : listen_(FreePort()) {
    dir_ = fs::temp_directory_path() / ("pelmaris-attack-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "bin");
    client_ = "client-attack-" + std::to_string(std::random_device{}());
    fs::copy_file(fs::path(ORVEK_BINARY_DIR) / "proxy" / "FakeClient", dir_ / "bin" / client_);
    fs::permissions(dir_ / "bin" / client_, fs::perms::owner_all);
    pki_ = tools::MakeTestPki(dir_.string(), {"localhost"});
    keys_ = tr::GenerateKeyPair(4242);
    const std::string keyFile = (dir_ / "relay.key").string();
    std::ofstream(keyFile) << keys_.p << "\n" << keys_.q << "\n";
    if (options.keyFileBytes > 0) fs::resize_file(keyFile, options.keyFileBytes);  // sparse: takes no disk
    fs::permissions(keyFile, fs::perms::owner_read | fs::perms::owner_write);
    const std::string config = std::to_string(listen_) + "\n" + client_ + ".exe\n" + proxyLines;
    web_ = std::make_unique<tools::HttpsTestServer>(pki_, [config](const tools::HttpsTestServer::Request& request) {
      if (request.target == "/game/proxy_list") return tools::HttpsTestServer::Response{200, config};
      return tools::HttpsTestServer::Response{200, "enabled"};
    });

    ChildProcess::Options child;
    child.workingFolder = dir_.string();
    child.environment = {
        "PELMARIS_WEB_HOST=localhost",
        "PELMARIS_WEB_PORT=" + std::to_string(web_->port()),
        "PELMARIS_CA_FILE=" + pki_.caFile,
        "PELMARIS_LOCK_FILE=" + (dir_ / "instance.lock").string(),
        "PELMARIS_PRIVATE_KEY_FILE=" + keyFile,
        "PELMARIS_DEFAULT_PORTS=" + std::to_string(listen_),
        "PELMARIS_DEFAULT_CLIENTS=" + client_ + ".exe",
        "PELMARIS_PROXY_HOST=127.0.0.1",
        "SDL_VIDEODRIVER=offscreen",
        "FAKE_CLIENT_CONTROL=" + std::to_string(control_.port()),
    };
    child.environment.insert(child.environment.end(), options.environment.begin(), options.environment.end());
    child.unset = {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
    if (!options.slowLookup.empty()) {
      child.environment.push_back("LD_PRELOAD=" +
                                  (fs::path(ORVEK_BINARY_DIR) / "tools" / "liborvek-slowlookup.so").string());
      child.environment.push_back("ORVEK_SLOW_LOOKUP=" + options.slowLookup);
      child.environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    }
    const char* program = std::getenv("RELAY_PROGRAM");
    const std::string path =
        program && *program ? program : (fs::path(ORVEK_BINARY_DIR) / "proxy" / "PelmarisProxy").string();
    started_ = Clock::now();
    if (options.descriptorLimit > 0) {
      const std::string limit = std::to_string(options.descriptorLimit);
      relay_ = ChildProcess::Start("/usr/bin/prlimit", {"--nofile=" + limit + ":" + limit, "--", path}, child);
    } else {
      relay_ = ChildProcess::Start(path, {}, child);
    }
  }

  ~RelayRun() {
    control_.release(0);
    if (relay_) relay_->wait(30s);
    relay_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Up: the client runs and the first announce has been answered.
  bool waitUp() {
    if (!relay_ || !control_.waitClients(1)) return false;
    std::string line;
    while (relay_->readLine(&line, 30s)) {
      if (line.rfind("Enable proxy response body:", 0) == 0) return true;
    }
    return false;
  }
  bool alive() { return relay_ && !relay_->wait(0ms).has_value(); }
  // Bytes the relay has written to its standard output and error.
  size_t logBytes() const { return relay_ ? relay_->output().size() + relay_->errorOutput().size() : 0; }
  std::string errorOutput() const { return relay_ ? relay_->errorOutput() : std::string(); }
  double rssMiB() const { return relay_ ? MemoryMiB(relay_->pid(), "VmRSS") : 0; }
  void report(benchmark::State& state) {
    if (!relay_) return;
    state.counters["rss_mb"] = MemoryMiB(relay_->pid(), "VmRSS");
    state.counters["peak_rss_mb"] = MemoryMiB(relay_->pid(), "VmHWM");
    state.counters["alive"] = alive() ? 1 : 0;
  }

  uint16_t listen() const { return listen_; }
  Clock::time_point started() const { return started_; }
  const tr::KeyPair& keys() const { return keys_; }
  tools::FakeClientControl& control() { return control_; }
  // Lines of the relay's standard error so far that hold `text`.
  size_t errorLines(const std::string& text) const {
    if (!relay_) return 0;
    const std::string errors = relay_->errorOutput();
    size_t count = 0;
    for (size_t at = errors.find(text); at != std::string::npos; at = errors.find(text, at + text.size())) ++count;
    return count;
  }

 private:
  uint16_t listen_;
  fs::path dir_;
  std::string client_;
  tools::TestPki pki_;
  tr::KeyPair keys_;
  std::unique_ptr<tools::HttpsTestServer> web_;
  tools::FakeClientControl control_;
  std::unique_ptr<ChildProcess> relay_;
  Clock::time_point started_;
};

// A session that a far side echoes: each round trip sends a numbered frame
// and waits for it to come back.
class HealthySession {
 public:
  explicit HealthySession(uint16_t port) : client_(port) {}
  bool connected() const { return client_.connected(); }
  bool roundTrip(size_t frameSize = 64, std::chrono::milliseconds limit = 5s) {
    const size_t before = client_.frames().size();
    client_.send(NumberedFrame(++sent_, frameSize));
    if (!client_.waitFrames(before + 1, limit)) return false;
    ++carried_;
    return true;
  }
  // Round trips for `span`; the number that came back.
  size_t roundTripsFor(std::chrono::milliseconds span) {
    const auto end = Clock::now() + span;
    size_t ok = 0;
    while (Clock::now() < end) {
      if (roundTrip(64, 2s)) ++ok;
      std::this_thread::sleep_for(50ms);
    }
    return ok;
  }
  size_t carried() const { return carried_; }
  tr::TestClient& client() { return client_; }

 private:
  tr::TestClient client_;
  uint32_t sent_ = 0;
  size_t carried_ = 0;
};

std::string Line(uint16_t port, const std::string& host = "127.0.0.1") {
  return host + " " + std::to_string(port) + "\n";
}

// A far side for a long run: it echoes (or not) and keeps no frames.
void ForLongRuns(tr::FarSideServer& far, bool echo = true) {
  far.setEcho(echo);
  far.setRecording(false);
}

// Whether the relay came up; the run is skipped when it did not.
bool Up(RelayRun& relay, benchmark::State& state) {
  if (relay.waitUp()) return true;
  state.SkipWithError("the relay did not come up");
  return false;
}

void DescriptorFlood(benchmark::State& state) {
  for (auto _ : state) {
    tr::FarSideServer far;
    ForLongRuns(far);
    RelayRun::Options options;
    options.descriptorLimit = 1024;
    RelayRun relay(Line(far.port()), options);
    if (!Up(relay, state)) return;
    HealthySession healthy(relay.listen());
    if (!healthy.roundTrip()) {
      state.SkipWithError("the healthy session carried nothing");
      return;
    }
    asio::io_context io;
    std::vector<std::unique_ptr<tcp::socket>> idle;
    for (int i = 0; i < 1100; ++i) {
      auto socket = std::make_unique<tcp::socket>(io);
      boost::system::error_code error;
      socket->connect({asio::ip::make_address("127.0.0.1"), relay.listen()}, error);
      if (!error) idle.push_back(std::move(socket));
    }
    // Three ticks of the client watch.
    const size_t carried = healthy.roundTripsFor(6500ms);
    state.counters["idle_connections"] = static_cast<double>(idle.size());
    state.counters["healthy_frames"] = static_cast<double>(carried);
    relay.report(state);
  }
}

void HangingLookup(benchmark::State& state) {
  for (auto _ : state) {
    tr::FarSideServer far;
    far.setEcho(true);
    RelayRun::Options options;
    options.slowLookup = "slow.test=20000";
    RelayRun relay(Line(far.port(), "slow.test") + Line(far.port()), options);
    const bool ready = far.waitUntil([&] { return !far.pingValues().empty(); }, 40s);
    state.counters["ready_ms"] = ready ? Milliseconds(Clock::now() - relay.started()) : -1;
    HealthySession healthy(relay.listen());
    state.counters["healthy_frames"] = healthy.roundTrip() ? 1 : 0;
    relay.report(state);
  }
}

void HangingConfigLookup(benchmark::State& state) {
  for (auto _ : state) {
    RelayRun::Options options;
    options.slowLookup = "slow.test=25000";
    options.environment = {"PELMARIS_WEB_HOST=slow.test"};
    RelayRun relay("", options);
    const bool started = relay.control().waitClients(1, 60s);
    state.counters["startup_ms"] = started ? Milliseconds(Clock::now() - relay.started()) : -1;
    relay.report(state);
  }
}

void DeafFarSideAttack(benchmark::State& state) {
  for (auto _ : state) {
    tr::DeafFarSide deaf;
    tr::FarSideServer far;
    far.setEcho(true, false);
    far.setRecording(false);
    RelayRun relay(Line(deaf.port()) + Line(far.port()), {});
    if (!Up(relay, state)) return;
    HealthySession healthy(relay.listen());
    healthy.roundTrip();
    // The session takes both links, one per tick.
    far.waitUntil([&] {
      auto ids = far.sessions();
      return ids.size() == 1 && deaf.acceptedLinks() >= 1;
    });
    std::this_thread::sleep_for(1500ms);
    // A stream of 4 KiB frames with 16 in flight, for 20 s.
    tr::TestClient& client = healthy.client();
    const size_t base = client.frames().size();
    size_t sent = 0;
    for (; sent < 16; ++sent) client.send(NumberedFrame(static_cast<uint32_t>(sent), 4096));
    const auto end = Clock::now() + 20s;
    while (Clock::now() < end) {
      if (!client.waitFrames(base + sent - 15, 2s)) break;
      client.send(NumberedFrame(static_cast<uint32_t>(sent++), 4096));
    }
    state.counters["healthy_frames"] = static_cast<double>(client.frames().size() - base);
    state.counters["deaf_links"] = static_cast<double>(deaf.acceptedLinks());
    relay.report(state);
  }
}

void UnreadSessions(benchmark::State& state) {
  for (auto _ : state) {
    tr::FarSideServer far;
    ForLongRuns(far);
    RelayRun relay(Line(far.port()), {});
    if (!Up(relay, state)) return;
    HealthySession healthy(relay.listen());
    healthy.roundTrip();
    const uint32_t healthyId = far.sessions().empty() ? 0 : far.sessions()[0];
    // Sockets that send their first frame and never read again; tiny
    // receive buffers so that the system takes little of what is sent.
    asio::io_context io;
    std::vector<std::unique_ptr<tcp::socket>> greedy;
    for (int i = 0; i < 60; ++i) {
      auto socket = std::make_unique<tcp::socket>(io);
      boost::system::error_code error;
      socket->open(tcp::v4(), error);
      socket->set_option(asio::socket_base::receive_buffer_size(4096), error);
      socket->connect({asio::ip::make_address("127.0.0.1"), relay.listen()}, error);
      asio::write(*socket, asio::buffer(NumberedFrame(0, 64)), error);
      greedy.push_back(std::move(socket));
    }
    far.waitUntil([&] { return far.sessions().size() >= 61; });
    const tr::Bytes big = NumberedFrame(1, 65519);
    for (uint32_t session : far.sessions()) {
      if (session == healthyId) continue;
      for (uint32_t n = 2; n < 2 + 128; ++n) far.sendFrame(session, n, big);
    }
    state.counters["healthy_frames"] = static_cast<double>(healthy.roundTripsFor(8s));
    relay.report(state);
  }
}

void UnackedSessions(benchmark::State& state) {
  for (auto _ : state) {
    tr::FarSideServer far;
    ForLongRuns(far, false);
    RelayRun relay(Line(far.port()), {});
    if (!Up(relay, state)) return;
    tr::TestClient healthy(relay.listen());
    healthy.send(NumberedFrame(0, 64));
    far.waitUntil([&] { return !far.sessions().empty(); });
    const uint32_t session = far.sessions().empty() ? 0 : far.sessions()[0];
    asio::io_context io;
    std::vector<std::unique_ptr<tcp::socket>> greedy;
    const tr::Bytes big = NumberedFrame(1, 65519);
    for (int i = 0; i < 50; ++i) {
      auto socket = std::make_unique<tcp::socket>(io);
      boost::system::error_code error;
      socket->connect({asio::ip::make_address("127.0.0.1"), relay.listen()}, error);
      asio::write(*socket, asio::buffer(NumberedFrame(0, 64)), error);
      for (int n = 0; n < 99 && !error; ++n) asio::write(*socket, asio::buffer(big), error);
      greedy.push_back(std::move(socket));
    }
    std::this_thread::sleep_for(3s);
    // The far side answers only the healthy session, which must still get
    // its frames.
    size_t carried = 0;
    for (uint32_t n = 1; n <= 20 && session != 0; ++n) {
      far.sendFrame(session, n, NumberedFrame(n, 64));
      if (healthy.waitFrames(n, 2s)) ++carried;
    }
    state.counters["healthy_frames"] = static_cast<double>(carried);
    relay.report(state);
  }
}

// Threads that each connect to the relay, send one frame and close, once a
// period (zero: as fast as they can). A flooder keeps its last `keep`
// connections open; a reset close leaves no TIME_WAIT behind.
class LoginFlooders {
 public:
  struct Options {
    int threads = 1;
    std::chrono::microseconds period{0};
    size_t keep = 0;
    bool reset = false;
  };
  LoginFlooders(uint16_t port, tr::Bytes frame, Options options) : frame_(std::move(frame)) {
    for (int t = 0; t < options.threads; ++t) threads_.emplace_back([this, port, options] { run(port, options); });
  }
  ~LoginFlooders() { stop(); }
  void stop() {
    flooding_ = false;
    for (auto& t : threads_) {
      if (t.joinable()) t.join();
    }
  }
  // Connections that sent their frame.
  size_t sent() const { return sent_.load(); }

 private:
  void run(uint16_t port, const Options& options) {
    asio::io_context io;
    std::deque<tcp::socket> open;
    auto next = Clock::now();
    while (flooding_) {
      if (options.period.count() > 0) std::this_thread::sleep_until(next += options.period);
      open.emplace_back(io);
      tcp::socket& socket = open.back();
      boost::system::error_code error;
      socket.connect({asio::ip::make_address("127.0.0.1"), port}, error);
      if (!error) asio::write(socket, asio::buffer(frame_), error);
      if (!error) ++sent_;
      while (open.size() > options.keep) {
        if (options.reset) open.front().set_option(asio::socket_base::linger(true, 0), error);
        open.front().close(error);
        open.pop_front();
      }
    }
  }

  const tr::Bytes frame_;
  std::atomic<bool> flooding_{true};
  std::atomic<size_t> sent_{0};
  std::vector<std::thread> threads_;
};

void LoginFlood(benchmark::State& state) {
  for (auto _ : state) {
    tr::FarSideServer far;
    ForLongRuns(far);
    RelayRun relay(Line(far.port()), {});
    if (!Up(relay, state)) return;
    HealthySession healthy(relay.listen());
    healthy.roundTrip();
    // Four flooders at 500 logins a second each, about what the relay of one
    // thread could take before; each keeps its last 32 connections open and
    // resets the ones before.
    LoginFlooders flooders(relay.listen(), tr::GameLoginFrame({1, 2, 3, 4}, relay.keys().modulus),
                           {.threads = 4, .period = 2ms, .keep = 32, .reset = true});
    std::vector<double> trips;
    size_t lost = 0;
    const auto end = Clock::now() + 10s;
    while (Clock::now() < end) {
      const auto began = Clock::now();
      if (healthy.roundTrip(64, 5s)) {
        trips.push_back(Milliseconds(Clock::now() - began));
      } else {
        ++lost;
      }
      std::this_thread::sleep_for(20ms);
    }
    flooders.stop();
    std::sort(trips.begin(), trips.end());
    state.counters["logins_per_s"] = static_cast<double>(flooders.sent()) / 10.0;
    state.counters["healthy_frames"] = static_cast<double>(trips.size());
    state.counters["healthy_lost"] = static_cast<double>(lost);
    state.counters["healthy_p50_ms"] = trips.empty() ? -1 : trips[trips.size() / 2];
    state.counters["healthy_p99_ms"] = trips.empty() ? -1 : trips[trips.size() * 99 / 100];
    state.counters["healthy_max_ms"] = trips.empty() ? -1 : trips.back();
    relay.report(state);
  }
}

// Attacking sessions kept just under the bound of what all sessions hold:
// each is given `level` steps, the level rising by one every 20 ms (each
// session then given one step more) until the relay first closes one of
// them; from then on the level stays a step lower, and a session opened
// again is given that many.
class JustUnderTheBound {
 public:
  explicit JustUnderTheBound(int level) : level_(level) {}
  int level() const { return level_.load(); }
  bool rising() const { return rising_.load(); }
  // A round when one is due: true when every session is to be given a step
  // more now.
  bool round() {
    if (!rising_ || Clock::now() < next_) return false;
    next_ = Clock::now() + 20ms;
    ++level_;
    return true;
  }
  // The relay has closed one of them.
  void closed() {
    if (rising_.exchange(false)) level_ -= 1;
  }

 private:
  std::atomic<int> level_;
  std::atomic<bool> rising_{true};
  Clock::time_point next_ = Clock::now();
};

// Connections from one process to the relay.
class AttackingConnections {
 public:
  using Send = std::function<void(tcp::socket&)>;
  struct Options {
    size_t count = 0;
    // What each sends once connected.
    Send onOpen;
    // Above 0: set before the connect (the system then takes little of what
    // the connection is sent and not read).
    int receiveBuffer = 0;
    // Each is opened again as soon as the relay closes it.
    bool reopen = true;
    // What each is sent more at a round of `fill`.
    JustUnderTheBound* fill = nullptr;
    Send onRound;
  };
  AttackingConnections(uint16_t port, Options options) : port_(port), options_(std::move(options)) {
    thread_ = std::thread([this] { run(); });
  }
  ~AttackingConnections() {
    stop_ = true;
    thread_.join();
  }
  // Connections opened again after the relay closed them.
  size_t reopened() const { return reopened_.load(); }

 private:
  std::unique_ptr<tcp::socket> open() {
    auto socket = std::make_unique<tcp::socket>(io_);
    boost::system::error_code error;
    socket->open(tcp::v4(), error);
    if (options_.receiveBuffer > 0) {
      socket->set_option(asio::socket_base::receive_buffer_size(options_.receiveBuffer), error);
    }
    socket->connect({asio::ip::make_address("127.0.0.1"), port_}, error);
    if (error) return nullptr;
    if (options_.onOpen) options_.onOpen(*socket);
    return socket;
  }
  void run() {
    const size_t count = options_.count;
    std::vector<std::unique_ptr<tcp::socket>> sockets(count);
    std::vector<bool> gone(count, false);
    for (auto& socket : sockets) {
      if (stop_) return;
      socket = open();
    }
    std::vector<pollfd> fds(count);
    while (!stop_) {
      const bool round = options_.fill && options_.onRound && options_.fill->round();
      for (size_t i = 0; i < count; ++i) {
        if (!sockets[i] && !gone[i]) {
          sockets[i] = open();
          if (sockets[i]) ++reopened_;
        } else if (sockets[i] && round) {
          options_.onRound(*sockets[i]);
        }
        fds[i] = {sockets[i] ? sockets[i]->native_handle() : -1, POLLRDHUP, 0};
      }
      if (::poll(fds.data(), fds.size(), 5) <= 0) continue;
      for (size_t i = 0; i < count; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLRDHUP | POLLHUP | POLLERR))) continue;
        sockets[i].reset();
        gone[i] = !options_.reopen;
        if (options_.fill) options_.fill->closed();
      }
    }
  }

  asio::io_context io_;
  const uint16_t port_;
  const Options options_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> reopened_{0};
  std::thread thread_;
};

// Waits until the client holds `count` frames (true) or the relay has closed
// it or `limit` has passed (false).
bool FramesOrClose(const tr::TestClient& client, size_t count, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!client.waitFrames(count, 5ms)) {
    if (client.isClosed() || Clock::now() >= end) return client.waitFrames(count, 0ms);
  }
  return true;
}

// A busy session: its far side sends it bursts of 64 frames of 64 KiB,
// each once the one before has reached its client, which reads them at once;
// it stops when the relay closes it.
struct BusyRun {
  size_t sent = 0, received = 0;
  double closedAfterS = -1;
};
BusyRun BurstsFor(tr::FarSideServer& far, uint32_t session, tr::TestClient& client, std::chrono::seconds span) {
  BusyRun run;
  run.sent = run.received = client.frames().size();
  const tr::Bytes big = NumberedFrame(3, 65519);
  const auto began = Clock::now();
  while (Clock::now() < began + span) {
    for (int i = 0; i < 64; ++i) far.sendFrame(session, static_cast<uint32_t>(++run.sent), big);
    const bool back = FramesOrClose(client, run.sent, 5s);
    run.received = client.frames().size();
    if (!back) {
      if (client.isClosed()) run.closedAfterS = std::chrono::duration<double>(Clock::now() - began).count();
      break;
    }
  }
  return run;
}

void ReportBusy(benchmark::State& state, const BusyRun& run, size_t attackersClosed, const JustUnderTheBound& fill) {
  state.counters["busy_frames"] = static_cast<double>(run.received);
  state.counters["busy_lost"] = static_cast<double>(run.sent - run.received);
  state.counters["busy_closed_s"] = run.closedAfterS;
  state.counters["attacker_closed"] = static_cast<double>(attackersClosed);
  state.counters["attacker_kib"] = fill.level() * 4.0;
}

// The attacking sessions' steps: frames of 4 KiB.
const tr::Bytes& Step() {
  static const tr::Bytes step = NumberedFrame(2, 4096);
  return step;
}

// Waits while the attackers' level rises: the far side tells when the relay
// has closed one of them.
void Settle(tr::FarSideServer& far, JustUnderTheBound& fill) {
  const auto end = Clock::now() + 5s;
  while (Clock::now() < end) {
    if (!far.closedSessions().empty()) fill.closed();
    std::this_thread::sleep_for(2ms);
  }
}

// The attacking sessions' frames wait because their clients do not read what
// the far side echoes of what they sent, or because their far side sends
// them frames after a gap that it never fills.
enum class Unread { ByClient, ParkedByFarSide };

void BusyBeside(benchmark::State& state, Unread unread) {
  for (auto _ : state) {
    tr::FarSideServer far;
    ForLongRuns(far);
    RelayRun relay(Line(far.port()), {});
    if (!Up(relay, state)) return;
    tr::TestClient busy(relay.listen());
    busy.send(NumberedFrame(0, 64));
    if (!busy.waitFrames(1) || far.sessions().size() != 1) {
      state.SkipWithError("the busy session carried nothing");
      return;
    }
    const uint32_t busyId = far.sessions()[0];
    JustUnderTheBound fill(40);
    AttackingConnections::Options attack;
    attack.count = 250;
    std::atomic<bool> parking{unread == Unread::ParkedByFarSide};
    std::thread parker;
    if (unread == Unread::ByClient) {
      // The system takes a little more than 100 KiB of what each is sent. A
      // client that does not read does not learn that the relay has closed
      // it: it is not opened again.
      auto steps = [](tcp::socket& socket, int count) {
        boost::system::error_code error;
        for (int n = 0; n < count && !error; ++n) asio::write(socket, asio::buffer(Step()), error);
      };
      attack.onOpen = [&fill, steps](tcp::socket& socket) {
        boost::system::error_code error;
        asio::write(socket, asio::buffer(NumberedFrame(0, 64)), error);
        steps(socket, fill.level());
      };
      attack.receiveBuffer = 4096;
      attack.reopen = false;
      attack.fill = &fill;
      attack.onRound = [steps](tcp::socket& socket) { steps(socket, 1); };
    } else {
      // The frames wait for ever; a session closed is opened again.
      attack.onOpen = [](tcp::socket& socket) {
        boost::system::error_code error;
        asio::write(socket, asio::buffer(NumberedFrame(0, 64)), error);
      };
      parker = std::thread([&] {
        std::map<uint32_t, int> given;
        while (parking) {
          const bool round = fill.round();
          std::set<uint32_t> closed;
          for (uint32_t session : far.closedSessions()) closed.insert(session);
          for (uint32_t session : far.sessions()) {
            if (session == busyId || closed.count(session)) continue;
            int& steps = given[session];
            for (const int to = std::max(steps + (round ? 1 : 0), fill.level()); steps < to; ++steps) {
              far.sendFrame(session, static_cast<uint32_t>(3 + steps), Step());
            }
          }
          std::this_thread::sleep_for(2ms);
        }
      });
    }
    AttackingConnections attackers(relay.listen(), attack);
    Settle(far, fill);
    const size_t closedBefore = far.closedSessions().size();
    const BusyRun run = BurstsFor(far, busyId, busy, 20s);
    parking = false;
    if (parker.joinable()) parker.join();
    ReportBusy(state, run, far.closedSessions().size() - closedBefore, fill);
    relay.report(state);
  }
}

void IdleLockout(benchmark::State& state) {
  for (auto _ : state) {
    tr::FarSideServer far;
    ForLongRuns(far);
    RelayRun relay(Line(far.port()), {});
    if (!Up(relay, state)) return;
    AttackingConnections::Options attack;
    attack.count = 300;
    AttackingConnections idle(relay.listen(), attack);
    std::this_thread::sleep_for(2s);
    size_t tried = 0, through = 0;
    const auto end = Clock::now() + 30s;
    while (Clock::now() < end) {
      tr::TestClient genuine(relay.listen());
      ++tried;
      genuine.send(NumberedFrame(1, 64));
      if (FramesOrClose(genuine, 1, 2s)) ++through;
      std::this_thread::sleep_for(250ms);
    }
    state.counters["genuine_tried"] = static_cast<double>(tried);
    state.counters["genuine_through"] = static_cast<double>(through);
    state.counters["idle_reopened_per_s"] = static_cast<double>(idle.reopened()) / 32.0;
    relay.report(state);
  }
}

void LoginCloseFlood(benchmark::State& state) {
  for (auto _ : state) {
    tr::FarSideServer far;
    ForLongRuns(far);
    RelayRun relay(Line(far.port()), {});
    if (!Up(relay, state)) return;
    const tr::Bytes login = tr::EchoableGameLogin({}, relay.keys().modulus);
    // Flooders of one cycle each period: connect, login, close.
    LoginFlooders flooders(
        relay.listen(), tr::GameLoginFrame({1, 2, 3, 4}, relay.keys().modulus),
        {.threads = static_cast<int>(state.range(0)), .period = std::chrono::microseconds(state.range(1))});
    size_t logins = 0, refused = 0, lost = 0;
    const auto began = Clock::now();
    while (Clock::now() < began + 15s) {
      tr::TestClient genuine(relay.listen());
      genuine.send(login);
      ++logins;
      if (!FramesOrClose(genuine, 1, 5s)) ++(genuine.isClosed() ? refused : lost);
      std::this_thread::sleep_for(100ms);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    flooders.stop();
    state.counters["cycles_per_s"] = static_cast<double>(flooders.sent()) / seconds;
    state.counters["genuine_logins"] = static_cast<double>(logins);
    state.counters["genuine_refused"] = static_cast<double>(refused);
    state.counters["genuine_lost"] = static_cast<double>(lost);
    state.counters["refusal_lines"] = static_cast<double>(relay.errorLines("logins wait for their key already"));
    relay.report(state);
  }
}

// Sockets connected to the relay, each having sent one small frame.
std::vector<std::unique_ptr<tcp::socket>> OpenSessions(asio::io_context& io, uint16_t port, int count) {
  std::vector<std::unique_ptr<tcp::socket>> sockets;
  for (int i = 0; i < count; ++i) {
    auto socket = std::make_unique<tcp::socket>(io);
    boost::system::error_code error;
    socket->connect({asio::ip::make_address("127.0.0.1"), port}, error);
    if (!error) asio::write(*socket, asio::buffer(NumberedFrame(0, 64)), error);
    if (!error) sockets.push_back(std::move(socket));
  }
  return sockets;
}

// long_proxy_list/N: a proxy list of N lines from the configuration server,
// the healthy far side first, the rest a port that refuses; far_links is the
// links the far side took, bad_alloc whether the relay ended with it.
void LongProxyList(benchmark::State& state) {
  for (auto _ : state) {
    tr::FarSideServer far;
    ForLongRuns(far);
    std::string lines = Line(far.port());
    for (int64_t i = 1; i < state.range(0); ++i) lines += Line(1);
    RelayRun relay(lines, {});
    const bool up = relay.waitUp();
    size_t carried = 0;
    if (up) {
      std::this_thread::sleep_for(3s);  // a few rounds of connects
      HealthySession healthy(relay.listen());
      carried = healthy.roundTripsFor(3s);
    }
    state.counters["up"] = up ? 1 : 0;
    state.counters["far_links"] = static_cast<double>(far.acceptedLinks());
    state.counters["healthy_frames"] = static_cast<double>(carried);
    state.counters["bad_alloc"] = relay.errorOutput().find("bad_alloc") != std::string::npos ? 1 : 0;
    relay.report(state);
  }
}
BENCHMARK(LongProxyList)
    ->Name("RelayAttack/long_proxy_list")
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// log_flood: connections that send a login that does not open and close, as
// fast as 8 threads can for 15 s; log_bytes_per_s is what the relay wrote to
// its standard streams meanwhile.
void LogFlood(benchmark::State& state) {
  for (auto _ : state) {
    tr::FarSideServer far;
    ForLongRuns(far);
    RelayRun relay(Line(far.port()), {});
    if (!Up(relay, state)) return;
    HealthySession healthy(relay.listen());
    healthy.roundTrip();
    const size_t before = relay.logBytes();
    const auto began = Clock::now();
    LoginFlooders flooders(relay.listen(), tr::LoginServerFrame({1, 2, 3, 4}, relay.keys().modulus),
                           {.threads = 8, .reset = true});
    size_t lost = 0, carried = 0;
    while (Clock::now() < began + 15s) {
      if (healthy.roundTrip(64, 5s)) {
        ++carried;
      } else {
        ++lost;
      }
      std::this_thread::sleep_for(50ms);
    }
    flooders.stop();
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    state.counters["logins_per_s"] = static_cast<double>(flooders.sent()) / seconds;
    state.counters["log_bytes_per_s"] = static_cast<double>(relay.logBytes() - before) / seconds;
    state.counters["healthy_frames"] = static_cast<double>(carried);
    state.counters["healthy_lost"] = static_cast<double>(lost);
    relay.report(state);
  }
}
BENCHMARK(LogFlood)->Name("RelayAttack/log_flood")->Iterations(1)->Unit(benchmark::kSecond);

constexpr int kParkingSessions = 250;
constexpr uint32_t kParkedPerSession = 1024;

// Server frames 2 to 1,025 of 2 bytes for every session but `healthy`, one
// to each session in turn (none waits for its first server frame long).
void ParkTinyFrames(tr::FarSideServer& far, uint32_t healthy) {
  const tr::Bytes tiny{0, 0};
  const std::vector<uint32_t> sessions = far.sessions();
  for (uint32_t n = 2; n < 2 + kParkedPerSession; ++n) {
    for (uint32_t session : sessions)
      if (session != healthy) far.sendFrame(session, n, tiny);
  }
}

// tiny_parked_frames: 250 sessions, each parking 1,024 server frames of 2
// bytes (frame 1 never comes); rss_growth_mb is what the relay grew by.
void TinyParkedFrames(benchmark::State& state) {
  for (auto _ : state) {
    tr::FarSideServer far;
    ForLongRuns(far, false);
    RelayRun relay(Line(far.port()), {});
    if (!Up(relay, state)) return;
    tr::TestClient healthy(relay.listen());
    healthy.send(NumberedFrame(0, 64));
    far.waitUntil([&] { return far.sessions().size() == 1; });
    const uint32_t healthyId = far.sessions().empty() ? 0 : far.sessions()[0];
    asio::io_context io;
    auto parking = OpenSessions(io, relay.listen(), kParkingSessions);
    far.waitUntil([&] { return far.sessions().size() >= 1 + parking.size(); });
    std::this_thread::sleep_for(1s);
    const double rssBefore = relay.rssMiB();
    ParkTinyFrames(far, healthyId);
    std::this_thread::sleep_for(3s);
    size_t carried = 0;
    for (uint32_t n = 1; n <= 20 && healthyId != 0; ++n) {
      far.sendFrame(healthyId, n, NumberedFrame(n, 64));
      if (healthy.waitFrames(n, 2s)) ++carried;
    }
    state.counters["rss_growth_mb"] = relay.rssMiB() - rssBefore;
    state.counters["sessions_closed"] = static_cast<double>(far.closedSessions().size());
    state.counters["healthy_frames"] = static_cast<double>(carried);
    relay.report(state);
  }
}
BENCHMARK(TinyParkedFrames)->Name("RelayAttack/tiny_parked_frames")->Iterations(1)->Unit(benchmark::kSecond);

// The heap in use, in MiB.
double HeapMiB() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The same frames in process: counted_mb is what the sessions count towards
// their bound, heap_mb what the heap grew by meanwhile.
void TinyParkedFramesCounted(benchmark::State& state) {
  for (auto _ : state) {
    tr::FarSideServer far;
    ForLongRuns(far, false);
    ProxyClientServer relay{"web.example"};
    if (!relay.init({0})) {
      state.SkipWithError("the relay did not listen");
      return;
    }
    relay.addProxy("127.0.0.1", far.port(), 0);
    asio::io_context io;
    auto parking = OpenSessions(io, relay.listeningPorts()[0], kParkingSessions);
    far.waitUntil([&] { return far.sessions().size() >= parking.size(); });
    std::this_thread::sleep_for(1s);
    const double heapBefore = HeapMiB();
    ParkTinyFrames(far, 0);
    // The frames parked, counted on the relay's thread.
    auto parked = [&] {
      std::promise<size_t> count;
      asio::post(relay.context(), [&] {
        size_t n = 0;
        for (const auto& session : SessionRegistry::liveSessions()) n += session->parkedCount();
        count.set_value(n);
      });
      return count.get_future().get();
    };
    const auto end = Clock::now() + 30s;
    while (parked() < parking.size() * kParkedPerSession && Clock::now() < end) std::this_thread::sleep_for(100ms);
    // The first client frames are acknowledged by now: the sessions hold
    // only the parked frames.
    state.counters["parked"] = static_cast<double>(parked());
    state.counters["counted_mb"] = static_cast<double>(Session::heldByAll()) / (1024.0 * 1024.0);
    state.counters["heap_mb"] = HeapMiB() - heapBefore;
    state.counters["sessions"] = static_cast<double>(SessionRegistry::size());
    relay.stop();
  }
}
BENCHMARK(TinyParkedFramesCounted)->Iterations(1)->Unit(benchmark::kSecond);

// huge_key_file: a private key file of 500 MB without a line feed;
// login_ms is the healthy session's first round trip, a login, which waits
// for the key step and so for the key file's reading.
void HugeKeyFile(benchmark::State& state) {
  for (auto _ : state) {
    tr::FarSideServer far;
    ForLongRuns(far);
    RelayRun::Options options;
    options.keyFileBytes = size_t{500} << 20;
    RelayRun relay(Line(far.port()), options);
    if (!Up(relay, state)) return;
    tr::TestClient healthy(relay.listen());
    const auto began = Clock::now();
    healthy.send(tr::GameLoginFrame({1, 2, 3, 4}, relay.keys().modulus));
    const bool back = healthy.waitFrames(1, 30s);
    state.counters["login_ms"] = back ? Milliseconds(Clock::now() - began) : -1;
    state.counters["key_refused"] = relay.errorOutput().find("Relay private key: ") != std::string::npos ? 1 : 0;
    relay.report(state);
  }
}
BENCHMARK(HugeKeyFile)->Name("RelayAttack/huge_key_file")->Iterations(1)->Unit(benchmark::kSecond);

// In process, on the real clock.
void WebsocketProtocolError(benchmark::State& state, std::vector<uint8_t> frame) {
  for (auto _ : state) {
    tr::WebsocketFarSide far;
    far.setDeaf(true);
    asio::io_context io;
    auto link = std::make_shared<ProxyWebsocket>(io, "127.0.0.1", far.port(), 0);
    link->start();
    std::thread network([&io] {
      auto work = asio::make_work_guard(io);
      io.run();
    });
    bool ready = WaitFor([&] { return link->isReady(); }, 10s);
    far.sendRaw(0, frame);
    const auto sent = Clock::now();
    const bool left = ready && WaitFor([&] { return !link->isReady(); }, 20s);
    state.counters["leave_ms"] = left ? Milliseconds(Clock::now() - sent) : -1;
    link->stop();
    WaitFor([] { return LinkRegistry::size() == 0; }, 10s);
    io.stop();
    network.join();
  }
}

}  // namespace

BENCHMARK(DescriptorFlood)->Name("RelayAttack/descriptor_flood")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(HangingLookup)->Name("RelayAttack/hanging_lookup")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(HangingConfigLookup)->Name("RelayAttack/hanging_config_lookup")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(DeafFarSideAttack)->Name("RelayAttack/deaf_far_side")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(UnreadSessions)->Name("RelayAttack/unread_sessions")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(UnackedSessions)->Name("RelayAttack/unacked_sessions")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(LoginFlood)->Name("RelayAttack/login_flood")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BusyBeside, unread, Unread::ByClient)
    ->Name("RelayAttack/busy_beside_unread")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BusyBeside, parked, Unread::ParkedByFarSide)
    ->Name("RelayAttack/busy_beside_parked")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(IdleLockout)->Name("RelayAttack/idle_lockout")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(LoginCloseFlood)
    ->Name("RelayAttack/login_close_flood")
    ->Args({4, 909})
    ->Args({8, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// A masked server frame, a reserved bit, an unknown opcode, a close frame.
BENCHMARK_CAPTURE(WebsocketProtocolError, masked, std::vector<uint8_t>{0x82, 0x82, 1, 2, 3, 4, 5, 6})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(WebsocketProtocolError, reserved_bit, std::vector<uint8_t>{0xC2, 0x02, 0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(WebsocketProtocolError, unknown_opcode, std::vector<uint8_t>{0x83, 0x02, 0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(WebsocketProtocolError, close_frame, std::vector<uint8_t>{0x88, 0x02, 0x03, 0xE8})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
