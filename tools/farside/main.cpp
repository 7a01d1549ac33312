// orvek-farside: a far side of the relay protocol (a stand-in for one of an
// operator's proxy servers), for trying a relay on one machine.
//
//   orvek-farside [PORT]
//
// Listens on 127.0.0.1:PORT (a free port when none is given), answers the
// relay's pings and echoes every client frame back to its session, on all of
// the session's links to this far side. Like an operator's proxy servers,
// which share their sessions, it takes up a session that another far side
// began at the first frame it is given. It prints "far side on
// 127.0.0.1:<port>", then a line for each link and session that comes or
// goes, and when it is stopped (SIGINT, SIGTERM) the number of data messages
// each session sent it.
// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

#include "tools/relay/FarSideServer.h"

int main(int argc, char** argv) {
  unsigned long port = 0;
  if (argc > 2) {
    std::cerr << "usage: " << argv[0] << " [PORT]\n";
    return 2;
  }
  if (argc == 2) {
    char* end = nullptr;
    port = std::strtoul(argv[1], &end, 10);
    if (*argv[1] == 0 || *end != 0 || port > 65535) {
      std::cerr << "not a port: " << argv[1] << "\n";
      return 2;
    }
  }
  try {
    std::mutex printing;
    auto print = [&](const std::string& line) {
      std::lock_guard<std::mutex> lock(printing);
      std::cout << line << std::endl;
    };
    tools::relay::FarSideServer server(static_cast<uint16_t>(port));
    // Only the order and the acknowledgements matter over a long run.
    server.setRecording(false);
    server.setJoinMidStream(true);
    server.setEcho(true);
    print("far side on 127.0.0.1:" + std::to_string(server.port()));
    server.setEventLog(print);

    boost::asio::io_context io;
    boost::asio::signal_set stop(io, SIGINT, SIGTERM);
    stop.async_wait([](const boost::system::error_code&, int) {});
    io.run();
    server.setEventLog({});
    for (uint32_t session : server.sessions()) {
      print("session " + std::to_string(session) + ": " + std::to_string(server.dataMessages(session)) +
            " data messages");
    }
  } catch (const std::exception& failure) {
    std::cerr << "far side: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
