// The relay against socat as a plain TCP relay, on loopback, in one run:
// the round trip of one small frame, and the throughput of 2 KiB frames,
// over one and over two upstream links. A direct connection to the echo
// server gives the floor that both relays add to.
#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/process.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "Proxy.h"
#include "ProxyClientServer.h"
#include "Session.h"
#include "tools/relay/FarSideServer.h"

namespace asio = boost::asio;
namespace bp = boost::process;
namespace tr = tools::relay;
using asio::ip::tcp;

namespace {

constexpr size_t kSmallFrame = 64;
constexpr size_t kLargeFrame = 2048;
constexpr int kWindow = 16;

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

uint16_t FreePort() {
  asio::io_context io;
  tcp::acceptor a(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  return a.local_endpoint().port();
}

bool CanConnect(uint16_t port) {
  asio::io_context io;
  tcp::socket s(io);
  boost::system::error_code ec;
  s.connect(tcp::endpoint(asio::ip::address_v4::loopback(), port), ec);
  return !ec;
}

// One path from a client socket to an echo: direct, through socat, or through
// the relay and the far side.
class Path {
 public:
  virtual ~Path() = default;
  virtual uint16_t port() const = 0;
  // Called once the client is connected and has sent its first frame.
  virtual bool ready() { return true; }
};

class DirectPath : public Path {
 public:
  uint16_t port() const override { return echo.port(); }

 private:
  tr::EchoServer echo;
};

class SocatPath : public Path {
 public:
  SocatPath() : listen(FreePort()) {
    auto socat = bp::search_path("socat");
    if (socat.empty()) return;
    child.emplace(socat, "TCP-LISTEN:" + std::to_string(listen) + ",bind=127.0.0.1,reuseaddr,fork,nodelay",
                  "TCP:127.0.0.1:" + std::to_string(echo.port()) + ",nodelay", bp::std_out > bp::null,
                  bp::std_err > bp::null);
    started = WaitUntil([&] { return CanConnect(listen); });
  }
  ~SocatPath() override {
    if (child && child->running()) child->terminate();
  }
  uint16_t port() const override { return listen; }
  bool ok() const { return started; }

 private:
  tr::EchoServer echo;
  uint16_t listen;
  std::optional<bp::child> child;
  bool started = false;
};

class RelayPath : public Path {
 public:
  explicit RelayPath(uint16_t links) : links(links) {
    far.setEcho(true);
    far.setRecording(false);
    relay.init({0});
    relay.setLinksPerSession(links);
    for (uint16_t i = 0; i < links; ++i) relay.addProxy("127.0.0.1", far.port(), 0);
    relay.start();
    WaitUntil([&] {
      auto all = LinkRegistry::snapshot();
      if (all.size() != links) return false;
      for (auto& l : all)
        if (!l->isReady()) return false;
      return true;
    });
  }
  ~RelayPath() override { relay.stop(); }
  uint16_t port() const override { return relay.listeningPorts()[0]; }
  bool ready() override {
    return WaitUntil([&] {
      auto ids = far.sessions();
      return ids.size() == 1 && far.linksOfSession(ids[0]) == links;
    });
  }

 private:
  uint16_t links;
  tr::FarSideServer far;
  ProxyClientServer relay{"web.example"};
};

// A frame of `size` bytes whose checksum field stays below the compressed mark.
tr::Bytes Frame(size_t size) {
  tr::Bytes body(size - 6);
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i);
  return tr::PlainFrame(body, 1);
}

void ReadFrame(tcp::socket& s, tr::Bytes& buffer) {
  uint8_t header[2];
  asio::read(s, asio::buffer(header));
  buffer.resize(tr::Get16(header));
  asio::read(s, asio::buffer(buffer));
}

std::unique_ptr<Path> MakePath(int kind, benchmark::State& state) {
  std::unique_ptr<Path> path;
  switch (kind) {
    case 0: path = std::make_unique<DirectPath>(); break;
    case 1: {
      auto socat = std::make_unique<SocatPath>();
      if (!socat->ok()) {
        state.SkipWithError("socat is not available");
        return nullptr;
      }
      path = std::move(socat);
      break;
    }
    default: path = std::make_unique<RelayPath>(static_cast<uint16_t>(kind - 1));
  }
  return path;
}

const char* KindName(int kind) {
  static const char* names[] = {"direct", "socat", "relay_1_link", "relay_2_links"};
  return names[kind];
}

void BM_RoundTrip(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  state.SetLabel(KindName(kind));
  auto path = MakePath(kind, state);
  if (!path) return;
  asio::io_context io;
  tcp::socket s(io);
  s.connect(tcp::endpoint(asio::ip::address_v4::loopback(), path->port()));
  s.set_option(tcp::no_delay(true));
  const tr::Bytes frame = Frame(kSmallFrame);
  tr::Bytes reply;
  asio::write(s, asio::buffer(frame));
  ReadFrame(s, reply);
  if (!path->ready()) {
    state.SkipWithError("the path did not become ready");
    return;
  }
  for (auto _ : state) {
    asio::write(s, asio::buffer(frame));
    ReadFrame(s, reply);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Throughput2KiB(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  state.SetLabel(KindName(kind));
  auto path = MakePath(kind, state);
  if (!path) return;
  asio::io_context io;
  tcp::socket s(io);
  s.connect(tcp::endpoint(asio::ip::address_v4::loopback(), path->port()));
  s.set_option(tcp::no_delay(true));
  const tr::Bytes frame = Frame(kLargeFrame);
  tr::Bytes reply;
  // A short first frame, as the game's login is: a long one would read as a
  // text line.
  asio::write(s, asio::buffer(Frame(kSmallFrame)));
  ReadFrame(s, reply);
  if (!path->ready()) {
    state.SkipWithError("the path did not become ready");
    return;
  }
  // Keeps a window of frames in flight, well inside what a session holds
  // unacknowledged.
  for (int i = 0; i < kWindow; ++i) asio::write(s, asio::buffer(frame));
  for (auto _ : state) {
    ReadFrame(s, reply);
    asio::write(s, asio::buffer(frame));
  }
  for (int i = 0; i < kWindow; ++i) ReadFrame(s, reply);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLargeFrame));
}

}  // namespace

BENCHMARK(BM_RoundTrip)->DenseRange(0, 3)->Iterations(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Throughput2KiB)->DenseRange(0, 3)->Iterations(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
