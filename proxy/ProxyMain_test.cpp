#include "ProxyMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ClientWatch.h"
#include "ProxyWindow.h"
#include "RelayTestSupport.h"

namespace fs = std::filesystem;
using platform::sys::InstanceLock;

namespace {

// Records what the start-up does, in order.
class FakeHost : public ProxyHost {
 public:
  std::string fetched;
  bool clientStarts = true;
  InstanceLock::Result lock = InstanceLock::Result::Acquired;
  std::string windowFailure;
  bool serverStarts = true;
  std::vector<std::string> steps;

  std::string fetchConfig() override {
    steps.push_back("fetch");
    return fetched;
  }
  bool startClient(const std::string& path) override {
    steps.push_back("start " + path);
    return clientStarts;
  }
  InstanceLock::Result lockInstance() override {
    steps.push_back("lock");
    return lock;
  }
  void unlockInstance() override { steps.push_back("unlock"); }
  void messageBox(const std::string& caption, const std::string& text) override {
    steps.push_back("box " + caption + ": " + text);
  }
  std::string createWindow(const ProxyConfig&) override {
    steps.push_back("window");
    return windowFailure;
  }
  bool startServer(const ProxyConfig& config) override {
    steps.push_back("server " + portList(config.listenPorts));
    return serverStarts;
  }
  void runMessageLoop() override { steps.push_back("loop"); }
  void stopServer() override { steps.push_back("stop"); }
};

// A current folder with a client "./bin/Orvek".
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("startup-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir_ / "bin");
    std::ofstream(dir_ / "bin" / "Orvek") << "client";
    fs::current_path(dir_);
    settings_.defaultProxyHost = "p.test";
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  int run() {
    ProxyConfig config;
    return runProxy(host_, settings_, config);
  }
  using Steps = std::vector<std::string>;
  fs::path old_, dir_;
  FakeHost host_;
  ProxySettings settings_;
};

TEST_F(StartUp, FullRunInOrder) {
  host_.fetched = "7000 7001\nOrvek.exe\nh 1\n";
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(host_.steps,
            (Steps{"fetch", "start ./bin/Orvek", "lock", "window", "server 7000,7001", "loop", "unlock", "stop"}));
}

TEST_F(StartUp, EmptyFetchUsesTheDefaultText) {
  fs::rename(dir_ / "bin" / "Orvek", dir_ / "bin" / "client-pelmaris");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(host_.steps[1], "start ./bin/client-pelmaris");
  EXPECT_EQ(host_.steps[4], "server 7161,7162,7165");
}

TEST_F(StartUp, ExitCodesAndMessages) {
  struct Case {
    const char* name;
    std::string fetched;
    bool clientStarts;
    InstanceLock::Result lock;
    std::string windowFailure;
    bool serverStarts;
    int code;
    Steps steps;
  } cases[] = {
      {"no ports",
       "x\n",
       true,
       InstanceLock::Result::Acquired,
       "",
       true,
       1,
       {"fetch", "box Proxy critical error: Wrong proxy.config file: Didn't find any port to bind in config"}},
      {"no proxies",
       "1\nOrvek\n",
       true,
       InstanceLock::Result::Acquired,
       "",
       true,
       1,
       {"fetch", "box Proxy critical error: Wrong proxy.config file: Didn't find any proxy in config"}},
      {"no client found",
       "1\nclient.exe\nh 1\n",
       true,
       InstanceLock::Result::Acquired,
       "",
       true,
       0,
       {"fetch", "box Error: Error, cannot find client .exe file"}},
      {"client does not start",
       "1\nOrvek\nh 1\n",
       false,
       InstanceLock::Result::Acquired,
       "",
       true,
       0,
       {"fetch", "start ./bin/Orvek", "box Error: Error, cannot find client .exe file"}},
      {"another instance runs",
       "1\nOrvek\nh 1\n",
       true,
       InstanceLock::Result::HeldElsewhere,
       "",
       true,
       0,
       {"fetch", "start ./bin/Orvek", "lock"}},
      {"lock fails",
       "1\nOrvek\nh 1\n",
       true,
       InstanceLock::Result::Failed,
       "",
       true,
       0,
       {"fetch", "start ./bin/Orvek", "lock"}},
      {"window fails",
       "1\nOrvek\nh 1\n",
       true,
       InstanceLock::Result::Acquired,
       "Invalid logo size",
       true,
       1,
       {"fetch", "start ./bin/Orvek", "lock", "window", "box Proxy critical error: Invalid logo size"}},
      {"cannot listen",
       "7171 7000\nOrvek\nh 1\n",
       true,
       InstanceLock::Result::Acquired,
       "",
       false,
       0,
       {"fetch", "start ./bin/Orvek", "lock", "window", "server 7000,7171",
        "box Error: Proxy initialization error. Check if ports 7000,7171 are used by other program."}},
  };
  for (const Case& c : cases) {
    host_ = FakeHost();
    host_.fetched = c.fetched;
    host_.clientStarts = c.clientStarts;
    host_.lock = c.lock;
    host_.windowFailure = c.windowFailure;
    host_.serverStarts = c.serverStarts;
    EXPECT_EQ(run(), c.code) << c.name;
    EXPECT_EQ(host_.steps, c.steps) << c.name;
  }
}

TEST(TipText, ReadyLinksCountedAndLinksWithSessionsListed) {
  EXPECT_EQ(buildTipText({}), "Pelmaris Proxy system\r\nConnections: 0\r\n");
  EXPECT_EQ(buildTipText({{true, false, "a.test", 10}, {false, true, "b.test", 2000}, {true, true, "c.test", 35}}),
            "Pelmaris Proxy system\r\nConnections: 2\r\nb.test 2000 ms\r\nc.test 35 ms\r\n");
}

TEST(TipText, CutToExactly127Characters) {
  std::vector<LinkStatus> links(10, LinkStatus{true, true, "proxy-number.example", 123});
  std::string tip = buildTipText(links);
  ASSERT_EQ(tip.size(), 127u);
  std::string full = "Pelmaris Proxy system\r\nConnections: 10\r\n";
  for (int i = 0; i < 10; ++i) full += "proxy-number.example 123 ms\r\n";
  EXPECT_EQ(tip, full.substr(0, 127));
  // Exactly at the limit nothing is cut.
  std::string head = "Pelmaris Proxy system\r\nConnections: 1\r\n";
  std::string name(127 - head.size() - std::string(" 5 ms\r\n").size(), 'n');
  EXPECT_EQ(buildTipText({{true, true, name, 5}}), head + name + " 5 ms\r\n");
}

using platform::sys::ProgramState;

ClientProbe Probe(std::set<std::string> running, std::set<std::string> unknown = {}) {
  return [running, unknown](const std::string& name) {
    if (running.count(name)) return ProgramState::Running;
    return unknown.count(name) ? ProgramState::Unknown : ProgramState::NotRunning;
  };
}

TEST(ClientWatch, EndsOnlyWhenNoConfiguredClientRuns) {
  EXPECT_FALSE(noClientRuns({"a.exe", "b.exe"}, Probe({"b.exe"})));
  EXPECT_TRUE(noClientRuns({"a.exe", "b.exe"}, Probe({})));
  EXPECT_TRUE(noClientRuns({}, Probe({})));
  // A watch that cannot see does not end the relay.
  EXPECT_FALSE(noClientRuns({"a.exe", "b.exe"}, Probe({}, {"a.exe", "b.exe"})));
  EXPECT_FALSE(noClientRuns({"a.exe", "b.exe"}, Probe({}, {"b.exe"})));
}

TEST(ClientWatch, ComparesTheBareExecutableName) {
  EXPECT_EQ(isProcessRunning("proxy_test.exe"), ProgramState::Running);  // this test, by its full name
  EXPECT_EQ(isProcessRunning("PROXY_TEST"), ProgramState::Running);
  EXPECT_EQ(isProcessRunning("../proxy_test"), ProgramState::NotRunning);
  EXPECT_EQ(isProcessRunning("no-such-client.exe"), ProgramState::NotRunning);
}

TEST(WindowTicks, FirstTickHidesTheLogoThenTipAndWatch) {
  platform::tray::RecordingTrayIcon tray({"PelmarisProxy", "Pelmaris Proxy", {}, kFirstTip});
  int hidden = 0;
  bool clientRuns = true;
  ProxyWindowTicks ticks(
      {"Orvek.exe"}, tray, [&] { ++hidden; },
      [] {
        return std::vector<LinkStatus>{{true, true, "h", 7}};
      },
      [&](const std::string&) { return clientRuns ? ProgramState::Running : ProgramState::NotRunning; });
  EXPECT_TRUE(ticks.logoVisible());
  EXPECT_TRUE(ticks.onTimer());
  EXPECT_FALSE(ticks.logoVisible());
  EXPECT_TRUE(ticks.onTimer());
  EXPECT_EQ(hidden, 1);
  clientRuns = false;
  EXPECT_FALSE(ticks.onTimer());
  EXPECT_EQ(tray.tips(), (std::vector<std::string>{kFirstTip, "Pelmaris Proxy system\r\nConnections: 1\r\nh 7 ms\r\n",
                                                   "Pelmaris Proxy system\r\nConnections: 1\r\nh 7 ms\r\n",
                                                   "Pelmaris Proxy system\r\nConnections: 1\r\nh 7 ms\r\n"}));
}

TEST(WindowTicks, ClientGoneWithinTheFirstTicksEndsAtTheFirstTickAfterHidingTheLogo) {
  platform::tray::RecordingTrayIcon tray({"PelmarisProxy", "Pelmaris Proxy", {}, kFirstTip});
  int hidden = 0;
  ProxyWindowTicks ticks(
      {"Orvek.exe"}, tray, [&] { ++hidden; }, [] { return std::vector<LinkStatus>{}; }, Probe({}));
  EXPECT_FALSE(ticks.onTimer());
  EXPECT_EQ(hidden, 1);
}

// With every descriptor taken the process list cannot be read: the relay
// goes on, says so once, and looks again at each tick until it can tell.
TEST(WindowTicks, AWatchThatCannotLookKeepsTheRelayAndLooksAgain) {
  RelayTestEnvironment env{ManualTicks()};
  platform::tray::RecordingTrayIcon tray({"PelmarisProxy", "Pelmaris Proxy", {}, kFirstTip});
  ProgramState state = ProgramState::Unknown;
  int looks = 0;
  ProxyWindowTicks ticks(
      {"Orvek.exe"}, tray, [] {}, [] { return std::vector<LinkStatus>{}; },
      [&](const std::string&) {
        ++looks;
        return state;
      });
  EXPECT_TRUE(ticks.onTimer());
  EXPECT_TRUE(ticks.onTimer());
  EXPECT_EQ(looks, 2);
  EXPECT_EQ(
      env.logLines(),
      (std::vector<std::pair<RelayLogStream, std::string>>{
          {RelayLogStream::Err, "Client watch: the process list cannot be read; the relay goes on and looks again"}}));
  state = ProgramState::NotRunning;
  EXPECT_FALSE(ticks.onTimer());
}

TEST(Logo, SidesFrom10To1000Pixels) {
  auto image = [](int w, int h) {
    return platform::window::RgbImage{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 3), 0)};
  };
  EXPECT_EQ(checkLogo(image(10, 10)), "");
  EXPECT_EQ(checkLogo(image(1000, 1000)), "");
  EXPECT_EQ(checkLogo(image(9, 10)), "Invalid logo size");
  EXPECT_EQ(checkLogo(image(10, 1001)), "Invalid logo size");
  EXPECT_EQ(checkLogo(platform::window::RgbImage{}), "Can't load logo");
  platform::window::RgbImage logo = proxyLogo();
  EXPECT_EQ(checkLogo(logo), "");
  EXPECT_EQ(logo.width, 600);
  EXPECT_EQ(logo.rgb[0], 255);  // a white corner, cut out of the window
  std::vector<platform::tray::TrayImage> icons = proxyIconImages();
  ASSERT_EQ(icons.size(), 3u);
  EXPECT_EQ(icons[2].width, 48);
  EXPECT_EQ(icons[0].argb[0] >> 24, 0u);  // transparent corner
}

}  // namespace
