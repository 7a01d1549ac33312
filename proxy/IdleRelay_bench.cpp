// Wake-ups of an idle relay: the program runs with its logo gone, its tray
// icon up, two links to far sides pinging and its client running, and has
// nothing to relay. Counted are the voluntary context switches of all its
// threads (from /proc) over 10 s, per second; "gui_per_s" is the GUI thread's
// share. Runs under the offscreen video driver, and under X11 when a display
// is set (Xvfb: xvfb-run -a scripts/bench.sh --benchmark_filter=Idle); the
// "_bus" variants give it a session bus of its own, so that the tray icon is
// a real status-notifier item.
#include <benchmark/benchmark.h>

#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "platform/sys/ChildProcess.h"
#include "tools/fakeclient/FakeClientControl.h"
#include "tools/net/HttpsTestServer.h"
#include "tools/relay/FarSideServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::sys::ChildProcess;

namespace {

constexpr auto kWindow = 10s;

uint16_t FreePort() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor probe(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  return probe.local_endpoint().port();
}

uint64_t VoluntarySwitches(const fs::path& status) {
  std::ifstream in(status);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stoull(line.substr(24));
  }
  return 0;
}

// All threads' switches, and the main thread's.
std::pair<uint64_t, uint64_t> Switches(int pid) {
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  uint64_t all = 0;
  std::error_code error;
  for (const auto& task : fs::directory_iterator(tasks, error)) all += VoluntarySwitches(task.path() / "status");
  return {all, VoluntarySwitches(tasks / std::to_string(pid) / "status")};
}

void IdleRelayWakeups(benchmark::State& state, const char* driver, bool bus) {
  const bool x11 = std::string(driver) == "x11";
  if (x11 && std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no X11 display (run under xvfb-run)");
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("pelmaris-idle-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir / "bin");
  const std::string client = "client-idle-" + std::to_string(std::random_device{}());
  fs::copy_file(fs::path(ORVEK_BINARY_DIR) / "proxy" / "FakeClient", dir / "bin" / client);
  fs::permissions(dir / "bin" / client, fs::perms::owner_all);
  const tools::TestPki pki = tools::MakeTestPki(dir.string(), {"localhost"});
  tools::relay::FarSideServer first, second;
  const std::string config = std::to_string(FreePort()) + "\n" + client + ".exe\n127.0.0.1 " +
                             std::to_string(first.port()) + "\n127.0.0.1 " + std::to_string(second.port()) + "\n";
  tools::HttpsTestServer web(pki, [&](const tools::HttpsTestServer::Request& request) {
    if (request.target == "/game/proxy_list") return tools::HttpsTestServer::Response{200, config};
    return tools::HttpsTestServer::Response{200, "enabled"};
  });
  tools::FakeClientControl control;

  std::unique_ptr<ChildProcess> daemon;
  std::string busAddress;
  if (bus) {
    daemon = ChildProcess::Start(
        "/usr/bin/dbus-daemon",
        {"--session", "--nofork", "--print-address=1", "--address=unix:path=" + (dir / "bus").string()}, {});
    if (!daemon || !daemon->readLine(&busAddress, 10s)) {
      state.SkipWithError("no dbus-daemon");
      fs::remove_all(dir);
      return;
    }
  }

  ChildProcess::Options options;
  options.workingFolder = dir.string();
  options.environment = {
      "PELMARIS_WEB_HOST=localhost",
      "PELMARIS_WEB_PORT=" + std::to_string(web.port()),
      "PELMARIS_CA_FILE=" + pki.caFile,
      "PELMARIS_LOCK_FILE=" + (dir / "instance.lock").string(),
      "FAKE_CLIENT_CONTROL=" + std::to_string(control.port()),
      std::string("SDL_VIDEODRIVER=") + driver,
  };
  options.unset = {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"};
  if (bus) options.environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress);
  if (!x11) options.unset.push_back("DISPLAY");
  auto relay = ChildProcess::Start((fs::path(ORVEK_BINARY_DIR) / "proxy" / "PelmarisProxy").string(), {}, options);
  bool up = relay && control.waitClients(1);
  std::string line;
  while (up && relay->readLine(&line, 30s) && line.rfind("Enable proxy response body:", 0) != 0) {
  }
  up = up && line.rfind("Enable proxy response body:", 0) == 0;
  if (!up) {
    state.SkipWithError("the relay did not come up");
  } else {
    // The logo goes at the first tick, 2 s after the window came.
    std::this_thread::sleep_for(3s);
    for (auto _ : state) {
      const auto start = Switches(relay->pid());
      const auto began = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(kWindow);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
      const auto end = Switches(relay->pid());
      state.SetIterationTime(seconds);
      state.counters["wakeups_per_s"] = static_cast<double>(end.first - start.first) / seconds;
      state.counters["gui_per_s"] = static_cast<double>(end.second - start.second) / seconds;
    }
  }
  control.release(0);
  if (relay && relay->wait(30s) != 0) state.SkipWithError("the relay did not end cleanly");
  daemon.reset();
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK_CAPTURE(IdleRelayWakeups, offscreen, "offscreen", false)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(IdleRelayWakeups, x11, "x11", false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(IdleRelayWakeups, offscreen_bus, "offscreen", true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(IdleRelayWakeups, x11_bus, "x11", true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
