// orvek-configserver: the relay's configuration server, for trying a relay
// on one machine.
//
//   orvek-configserver FOLDER PROXYLIST [PORT]
//
// Makes a certificate authority of its own and a server certificate for
// "localhost" and "127.0.0.1" in FOLDER (ca.pem, server.pem and
// server-key.pem, the key readable by its owner only), serves the text of the
// file PROXYLIST as "/game/proxy_list" over HTTPS on 127.0.0.1:PORT (a free
// port when none is given) and acknowledges the relay's "/game/enable_proxy"
// announces. PROXYLIST is read at every request, so it may be edited while
// the server runs. First it prints the relay's settings for this server, one
// NAME=VALUE line each:
//
//   PELMARIS_WEB_HOST=localhost
//   PELMARIS_WEB_PORT=<port>
//   PELMARIS_CA_FILE=<FOLDER>/ca.pem
//
// then a line for each request. It runs until it is stopped (SIGINT, SIGTERM).
// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

#include "tools/net/HttpsTestServer.h"

namespace {

bool ReadText(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *text = all.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: " << argv[0] << " FOLDER PROXYLIST [PORT]\n";
    return 2;
  }
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::absolute(argv[1], error);
  if (error || !fs::is_directory(folder)) {
    std::cerr << "no folder " << argv[1] << "\n";
    return 1;
  }
  const std::string listFile = fs::absolute(argv[2], error).string();
  std::string unused;
  if (error || !ReadText(listFile, &unused)) {
    std::cerr << "cannot read the proxy list " << argv[2] << "\n";
    return 1;
  }
  unsigned long port = 0;
  if (argc == 4) {
    char* end = nullptr;
    port = std::strtoul(argv[3], &end, 10);
    if (*argv[3] == 0 || *end != 0 || port > 65535) {
      std::cerr << "not a port: " << argv[3] << "\n";
      return 2;
    }
  }

  try {
    const tools::TestPki pki = tools::MakeTestPki(folder.string(), {"localhost", "127.0.0.1"});
    std::mutex printing;
    using Server = tools::HttpsTestServer;
    Server server(
        pki,
        [&](const Server::Request& request) {
          Server::Response response{404, "not found"};
          if (request.method == "GET" && request.target == "/game/proxy_list") {
            response = ReadText(listFile, &response.body) ? Server::Response{200, response.body}
                                                          : Server::Response{500, "proxy list unreadable"};
          } else if (request.method == "GET" && request.target == "/game/enable_proxy") {
            response = {200, "enabled"};
          }
          std::lock_guard<std::mutex> lock(printing);
          std::cout << request.method << " " << request.target << " " << response.status << std::endl;
          return response;
        },
        Server::Mode::Answer, static_cast<uint16_t>(port));
    {
      std::lock_guard<std::mutex> lock(printing);
      std::cout << "PELMARIS_WEB_HOST=localhost\n"
                << "PELMARIS_WEB_PORT=" << server.port() << "\n"
                << "PELMARIS_CA_FILE=" << pki.caFile << std::endl;
    }
    boost::asio::io_context io;
    boost::asio::signal_set stop(io, SIGINT, SIGTERM);
    stop.async_wait([](const boost::system::error_code&, int) {});
    io.run();
  } catch (const std::exception& failure) {
    std::cerr << "configuration server: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
