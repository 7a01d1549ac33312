// The whole program on loopback: PelmarisProxy fetches its configuration over
// HTTPS, starts a fake client, carries a session over a WebSocket and a TCP
// link, and ends when the client ends.
#include <gtest/gtest.h>

#include <boost/asio.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "PacketConversion.h"
#include "ProxySettings.h"
#include "platform/sys/ChildProcess.h"
#include "tools/fakeclient/FakeClientControl.h"
#include "tools/net/HttpsTestServer.h"
#include "tools/relay/FarSideServer.h"
#include "tools/relay/GameLogin.h"
#include "tools/relay/WebsocketFarSide.h"

namespace fs = std::filesystem;
namespace asio = boost::asio;
using namespace std::chrono_literals;
using platform::sys::ChildProcess;
using tools::HttpsTestServer;

namespace {

uint16_t FreePort() {
  asio::io_context io;
  asio::ip::tcp::acceptor probe(io, {asio::ip::make_address("127.0.0.1"), 0});
  return probe.local_endpoint().port();
}

std::string Text(const tools::relay::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class Program : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_ = new Shared;
    shared_->dir = fs::temp_directory_path() /
                   ("pelmaris-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(shared_->dir / "pki");
    fs::create_directories(shared_->dir / "other");
    shared_->pki = tools::MakeTestPki((shared_->dir / "pki").string(), {"localhost"});
    shared_->otherPki = tools::MakeTestPki((shared_->dir / "other").string(), {"elsewhere.test"});
    shared_->keys = tools::relay::GenerateKeyPair(77);
    shared_->keyFile = (shared_->dir / "relay.key").string();
    std::ofstream(shared_->keyFile) << "# test primes\n" << shared_->keys.p << "\n" << shared_->keys.q << "\n";
    fs::permissions(shared_->keyFile, fs::perms::owner_read | fs::perms::owner_write);
  }
  static void TearDownTestSuite() {
    fs::remove_all(shared_->dir);
    delete shared_;
  }

  void SetUp() override {
    folder_ = shared_->dir / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder_ / "bin");
    // The client watch goes by executable name over the whole process list, so
    // each test's fake client has a name of its own.
    clientName_ = "client-test-" + std::to_string(std::random_device{}());
    fs::copy_file(fs::path(ORVEK_BINARY_DIR) / "proxy" / "FakeClient", folder_ / "bin" / clientName_);
    fs::permissions(folder_ / "bin" / clientName_, fs::perms::owner_all);
  }

  // The configuration server answers with `config` and acknowledges announces.
  void serveConfig(const std::string& config, const tools::TestPki& pki) {
    https_ = std::make_unique<HttpsTestServer>(pki, [config](const HttpsTestServer::Request& request) {
      if (request.target == "/game/proxy_list") return HttpsTestServer::Response{200, config};
      if (request.target == "/game/enable_proxy") return HttpsTestServer::Response{200, "enabled"};
      return HttpsTestServer::Response{404, "no"};
    });
  }

  // `descriptors`: the relay's soft and hard limits on open descriptors
  // ({0, 0}: ours).
  std::unique_ptr<ChildProcess> startProxy(std::vector<std::string> extra = {}, std::pair<int, int> descriptors = {}) {
    ChildProcess::Options options;
    options.workingFolder = folder_.string();
    options.environment = {
        "PELMARIS_WEB_HOST=localhost",
        "PELMARIS_WEB_PORT=" + std::to_string(https_->port()),
        "PELMARIS_CA_FILE=" + shared_->pki.caFile,
        "PELMARIS_LOCK_FILE=" + (folder_ / "instance.lock").string(),
        "PELMARIS_PRIVATE_KEY_FILE=" + shared_->keyFile,
        "PELMARIS_PROXY_HOST=127.0.0.1",
        "PELMARIS_WEBSOCKET_PORTS=" + std::to_string(websocket_.port()),
        "SDL_VIDEODRIVER=offscreen",
        "FAKE_CLIENT_CONTROL=" + std::to_string(control_.port()),
    };
    options.environment.insert(options.environment.end(), extra.begin(), extra.end());
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
    const std::string program = (fs::path(ORVEK_BINARY_DIR) / "proxy" / "PelmarisProxy").string();
    const std::string limit =
        "--nofile=" + std::to_string(descriptors.first) + ":" + std::to_string(descriptors.second);
    auto proxy = descriptors.second > 0 ? ChildProcess::Start("/usr/bin/prlimit", {limit, "--", program}, options)
                                        : ChildProcess::Start(program, {}, options);
    EXPECT_NE(proxy, nullptr);
    return proxy;
  }

  // Reads the relay's standard output up to the announce's first line.
  static bool waitAnnounce(ChildProcess& proxy) {
    std::string line;
    while (proxy.readLine(&line, 30s)) {
      if (line.rfind("Enable proxy response body: enabled shared use count: ", 0) == 0) return true;
    }
    return false;
  }

  struct Shared {
    fs::path dir;
    tools::TestPki pki, otherPki;
    tools::relay::KeyPair keys;
    std::string keyFile;
  };
  static Shared* shared_;
  fs::path folder_;
  std::string clientName_;
  tools::FakeClientControl control_;
  tools::relay::FarSideServer tcpFarSide_;
  tools::relay::WebsocketFarSide websocket_;
  std::unique_ptr<HttpsTestServer> https_;
};
Program::Shared* Program::shared_;

// The game login of the client, its own checksum kept below the compressed mark.
tools::relay::Bytes Login(const tools::relay::Key& key, const std::string& modulus) {
  tools::relay::GameLoginFields fields;
  fields.key = key;
  fields.sessionKey = "session-key-from-login";
  fields.characterName = "Tester";
  fields.challengeValue = 0x12345678;
  fields.challengeByte = 0x9A;
  fields.objectTypeSignature = 0xABCD1234;
  return tools::relay::EchoableGameLogin(fields, modulus);
}

TEST_F(Program, FetchedConfigurationCarriesASessionOverBothLinksAndEndsWithTheClient) {
  uint16_t listen = FreePort();
  tcpFarSide_.setEcho(true);
  serveConfig(std::to_string(listen) + "\n" + clientName_ + ".exe\n127.0.0.1 " + std::to_string(tcpFarSide_.port()) +
                  "\n127.0.0.1 " + std::to_string(websocket_.port()) + " 5\n",
              shared_->pki);
  auto proxy = startProxy();
  ASSERT_TRUE(control_.waitClients(1)) << proxy->errorOutput();  // the client was started
  ASSERT_TRUE(waitAnnounce(*proxy)) << proxy->output() << proxy->errorOutput();
  std::vector<HttpsTestServer::Request> requests = https_->requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/game/proxy_list");
  EXPECT_EQ(requests[1].target, "/game/enable_proxy");

  tools::relay::TestClient client(listen);
  ASSERT_TRUE(client.connected());
  // The session takes both links, one per tick.
  ASSERT_TRUE(tcpFarSide_.waitUntil([&] { return !tcpFarSide_.sessions().empty(); }));
  uint32_t session = tcpFarSide_.sessions()[0];
  auto carriedOverWebsocket = [&](uint32_t sequence, size_t size) {
    for (const auto& message : websocket_.messages()) {
      if (message.bytes.size() == size && tools::relay::Get32(message.bytes.data() + 2) == session &&
          tools::relay::Get32(message.bytes.data() + 6) == sequence) {
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(websocket_.waitUntil([&] { return carriedOverWebsocket(0, 14); }))
      << "no open-session over WebSocket: " << websocket_.messages().size() << " messages";
  EXPECT_EQ(tcpFarSide_.openPort(session), listen);

  // The login goes out over both links, and both far sides echo it.
  const tools::relay::Key key{0x01020304u, 0x05060708u, 0x090A0B0Cu, 0x0D0E0F10u};
  tools::relay::Bytes login = Login(key, shared_->keys.modulus);
  client.send(login);
  ASSERT_TRUE(websocket_.waitUntil([&] { return carriedOverWebsocket(1, 14 + login.size()); }));
  ASSERT_TRUE(client.waitFrames(1));
  EXPECT_EQ(client.frames()[0], login);

  // A compressed frame under the key the relay learned from the login.
  tcpFarSide_.sendCompressed(session, 2, tools::relay::Bytes{'h', 'e', 'l', 'l', 'o'}, key);
  ASSERT_TRUE(client.waitFrames(2));
  tools::relay::DecodedFrame decoded = tools::relay::ReadEncryptedFrame(client.frames()[1], key);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(Text(decoded.payload), "hello");
  EXPECT_EQ(client.frames().size(), 2u);  // the second echo of the login was dropped

  control_.release(0);
  EXPECT_EQ(proxy->wait(30s), 0) << proxy->errorOutput();
  EXPECT_TRUE(client.waitClosed());
  EXPECT_EQ(proxy->output().find("INVALID RSA DECRYPTION"), std::string::npos);
}

// Hundreds of idle connections to a relay with few descriptors: it raises its
// soft limit to the hard one, refuses the connections over its session cap
// (192 below 256 descriptors) with one log line, still watches its client
// (which it could not without a descriptor to read the process list with),
// and the session it had carries on.
TEST_F(Program, DescriptorFloodNeitherEndsTheRelayNorStopsItsSession) {
  if (!fs::exists("/usr/bin/prlimit")) GTEST_SKIP() << "no prlimit";
  const uint16_t listen = FreePort();
  tcpFarSide_.setEcho(true);
  serveConfig(
      std::to_string(listen) + "\n" + clientName_ + ".exe\n127.0.0.1 " + std::to_string(tcpFarSide_.port()) + "\n",
      shared_->pki);
  auto proxy = startProxy({}, {128, 256});
  ASSERT_TRUE(control_.waitClients(1)) << proxy->errorOutput();
  ASSERT_TRUE(waitAnnounce(*proxy)) << proxy->errorOutput();
  tools::relay::TestClient client(listen);
  client.send(tools::relay::ChecksummedFrame(tools::relay::Bytes(12, 1)));
  ASSERT_TRUE(client.waitFrames(1));

  asio::io_context io;
  std::vector<std::unique_ptr<asio::ip::tcp::socket>> idle;
  for (int i = 0; i < 400; ++i) {
    idle.push_back(std::make_unique<asio::ip::tcp::socket>(io));
    boost::system::error_code ignored;
    idle.back()->connect({asio::ip::make_address("127.0.0.1"), listen}, ignored);
  }
  EXPECT_EQ(proxy->wait(4500ms), std::nullopt) << proxy->errorOutput();  // two ticks of the watch
  client.send(tools::relay::ChecksummedFrame(tools::relay::Bytes(12, 2)));
  EXPECT_TRUE(client.waitFrames(2));
  // The idle connections take each other's places; the session that logged
  // in keeps its own.
  const std::string full =
      "Relay: 192 sessions open, the most it takes; each new connection takes the place of the one that has waited "
      "longest for its login\n";
  const std::string errors = proxy->errorOutput();
  EXPECT_NE(errors.find(full), std::string::npos) << errors;
  EXPECT_EQ(errors.find(full), errors.rfind(full)) << errors;
  control_.release(0);
  EXPECT_EQ(proxy->wait(30s), 0) << proxy->errorOutput();
}

TEST_F(Program, SecondInstanceStartsItsClientAndEndsAndTheFirstWatchesBoth) {
  serveConfig(
      std::to_string(FreePort()) + "\n" + clientName_ + ".exe\n127.0.0.1 " + std::to_string(tcpFarSide_.port()) + "\n",
      shared_->pki);
  auto first = startProxy();
  ASSERT_TRUE(waitAnnounce(*first)) << first->errorOutput();
  auto second = startProxy();
  EXPECT_EQ(second->wait(30s), 0) << second->errorOutput();
  EXPECT_EQ(second->errorOutput(), "");
  ASSERT_TRUE(control_.waitClients(2));  // each started a client
  control_.release(0);
  EXPECT_EQ(first->wait(4500ms), std::nullopt);  // two ticks: the other client still runs
  control_.release(1);
  EXPECT_EQ(first->wait(30s), 0) << first->errorOutput();
}

// The default text with the ports and the client name of this test in place
// of the built-in ones, which other programs on the machine may hold or run.
TEST_F(Program, FailedFetchFallsBackToTheDefaultText) {
  serveConfig("unused", shared_->otherPki);  // a certificate for another name
  const uint16_t listen = FreePort();
  auto proxy = startProxy({"PELMARIS_DEFAULT_PORTS=" + std::to_string(listen),
                           "PELMARIS_DEFAULT_CLIENTS=absent.exe " + clientName_ + ".exe"});
  // The default text names the test's client: the client starts, and the
  // relay listens on the default text's port.
  ASSERT_TRUE(control_.waitClients(1)) << proxy->errorOutput();
  bool listening = false;
  for (const auto giveUp = std::chrono::steady_clock::now() + 30s;
       !listening && std::chrono::steady_clock::now() < giveUp;) {
    asio::io_context io;
    asio::ip::tcp::socket probe(io);
    boost::system::error_code error;
    probe.connect({asio::ip::make_address("127.0.0.1"), listen}, error);
    listening = !error;
    if (!listening && proxy->wait(50ms).has_value()) break;
  }
  EXPECT_TRUE(listening) << proxy->errorOutput();
  control_.release(0);
  std::optional<int> code = proxy->wait(30s);
  std::string errors = proxy->errorOutput();
  EXPECT_EQ(errors.rfind("Error: ", 0), 0u) << errors;
  EXPECT_EQ(code, 0) << errors;
  EXPECT_EQ(errors.find("Proxy initialization error"), std::string::npos) << errors;
  EXPECT_EQ(https_->requests().size(), 0u);  // the handshake never got as far
}

TEST_F(Program, ExitCodesAndMessages) {
  uint16_t busy = FreePort();
  asio::io_context io;
  asio::ip::tcp::acceptor holder(io, {asio::ip::make_address("127.0.0.1"), busy});
  uint16_t free = FreePort();
  const std::string proxyLine = "127.0.0.1 " + std::to_string(tcpFarSide_.port()) + "\n";
  struct Case {
    const char* name;
    std::string config;
    std::vector<std::string> env;
    int code;
    std::string message;
    size_t clients;
  } cases[] = {
      {"no ports",
       "none\n",
       {},
       1,
       "Proxy critical error: Wrong proxy.config file: Didn't find any port to bind in config\n",
       0},
      {"no proxies",
       "7161\n" + clientName_ + ".exe\n",
       {},
       1,
       "Proxy critical error: Wrong proxy.config file: Didn't find any proxy in config\n",
       0},
      {"no client",
       std::to_string(free) + "\nOrvek.exe ../bin/client-test\n" + proxyLine,
       {},
       0,
       "Error: Error, cannot find client .exe file\n",
       0},
      {"ports taken",
       std::to_string(free) + " " + std::to_string(busy) + "\n" + clientName_ + ".exe\n" + proxyLine,
       {},
       0,
       "Error: Proxy initialization error. Check if ports " + std::to_string(std::min(free, busy)) + "," +
           std::to_string(std::max(free, busy)) + " are used by other program.\n",
       1},
      {"no window",
       std::to_string(free) + "\n" + clientName_ + ".exe\n" + proxyLine,
       {"SDL_VIDEODRIVER=none-such"},
       1,
       "Proxy critical error: Can't create program window\n",
       2},
  };
  for (const Case& c : cases) {
    serveConfig(c.config, shared_->pki);
    auto proxy = startProxy(c.env);
    EXPECT_EQ(proxy->wait(30s), c.code) << c.name;
    EXPECT_EQ(proxy->errorOutput(), c.message) << c.name;
    EXPECT_TRUE(control_.waitClients(c.clients, 10s)) << c.name;
    EXPECT_EQ(control_.clients(), c.clients) << c.name;
  }
}

// The golden cross-test: the game login built field by field as the client
// builds it, and the relay's key learning reading bytes 18 to 145 of it.
TEST(GameLogin, RelayLearnsTheKeyFromTheClientsLayout) {
  tools::relay::KeyPair keys = tools::relay::GenerateKeyPair(5);
  const tools::relay::Key key{0xDEADBEEFu, 0x01234567u, 0x89ABCDEFu, 0x0BADF00Du};
  tools::relay::Bytes frame = Login(key, keys.modulus);
  ASSERT_EQ(frame.size(), 146u);
  EXPECT_EQ(tools::relay::Get16(frame.data()), 144);
  EXPECT_EQ(tools::relay::Get32(frame.data() + 2), tools::relay::Checksum(frame.data() + 6, 140));
  EXPECT_EQ(frame[6], 0x0A);
  EXPECT_EQ(tools::relay::Get16(frame.data() + 7), 2);
  EXPECT_EQ(tools::relay::Get16(frame.data() + 9), 1100);
  EXPECT_EQ(tools::relay::Get32(frame.data() + 11), 1100u);
  EXPECT_EQ(tools::relay::Get16(frame.data() + 15), 0x1234);
  EXPECT_EQ(frame[17], 0);

  RsaKey relayKey;
  ASSERT_EQ(relayKey.setKey(keys.p, keys.q), "");
  Bytes copy(frame.begin(), frame.end());
  std::optional<XteaKey> learned = LearnSessionKey(copy, relayKey);
  ASSERT_TRUE(learned.has_value());
  EXPECT_EQ(*learned, (XteaKey{key[0], key[1], key[2], key[3]}));

  // A login with a different modulus teaches nothing.
  tools::relay::KeyPair other = tools::relay::GenerateKeyPair(987654321);
  ASSERT_NE(other.modulus, keys.modulus);
  Bytes wrong = [&] {
    tools::relay::Bytes f = Login(key, other.modulus);
    return Bytes(f.begin(), f.end());
  }();
  ::testing::internal::CaptureStdout();
  std::optional<XteaKey> none = LearnSessionKey(wrong, relayKey);
  std::string said = ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(none.has_value());
  EXPECT_EQ(said, "INVALID RSA DECRYPTION\n");
}

// The operator's key pair: orvek-keygen writes the client's modulus and the
// relay's primes from one pair, every private file for its owner only even
// under a permissive umask and over a file that others could read.
TEST(KeyGenerator, RelayKeyFileMatchesTheClientsModulusAndStaysPrivate) {
  const fs::path dir =
      fs::temp_directory_path() /
      ("pelmaris-keygen-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::create_directories(dir);
  const fs::path install = dir / "install.cfg", relayKey = dir / "pelmaris-private.key", loginKey = dir / "login.key";
  std::ofstream(install) << "loginhost = 127.0.0.1:7171\nmodulus = 1234\n";
  std::ofstream(relayKey) << "old\n";
  fs::permissions(relayKey,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  const fs::perms installMode = fs::status(install).permissions();
  const std::string keygen = (fs::path(ORVEK_BINARY_DIR) / "tools" / "orvek-keygen").string();

  ChildProcess::Options permissive;
  permissive.fileCreationMask = 0;
  auto run = ChildProcess::Start(
      keygen, {loginKey.string(), "--relay", relayKey.string(), "--install", install.string()}, permissive);
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(run->wait(60s), 0) << run->errorOutput();
  for (const fs::path& file : {loginKey, relayKey}) {
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
  }
  EXPECT_EQ(fs::status(install).permissions(), installMode);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);  // nothing left over

  // install.cfg keeps its other lines and holds the one new modulus.
  std::ifstream installText(install);
  std::string line, modulus;
  std::vector<std::string> lines;
  while (std::getline(installText, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "loginhost = 127.0.0.1:7171");
  ASSERT_EQ(lines[1].rfind("modulus = ", 0), 0u);
  modulus = lines[1].substr(10);
  EXPECT_EQ(run->output(), lines[1] + "\n");

  // The relay reads its file and learns the key of a login made with that modulus.
  std::string p, q;
  ASSERT_EQ(ReadRelayPrimes(relayKey.string(), p, q), "");
  RsaKey relay;
  ASSERT_EQ(relay.setKey(p, q), "");
  const tools::relay::Key key{0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};
  Bytes login = [&] {
    tools::relay::Bytes f = Login(key, modulus);
    return Bytes(f.begin(), f.end());
  }();
  std::optional<XteaKey> learned = LearnSessionKey(login, relay);
  ASSERT_TRUE(learned.has_value());
  EXPECT_EQ(*learned, (XteaKey{key[0], key[1], key[2], key[3]}));

  // Unknown or incomplete options write nothing.
  for (std::vector<std::string> bad : {std::vector<std::string>{(dir / "x").string(), "--relay"},
                                       std::vector<std::string>{(dir / "x").string(), "--public", "y"},
                                       std::vector<std::string>{"--relay", (dir / "x").string()}}) {
    auto refused = ChildProcess::Start(keygen, bad, {});
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->wait(30s), 2);
    EXPECT_FALSE(fs::exists(dir / "x"));
  }
  fs::remove_all(dir);
}

}  // namespace
