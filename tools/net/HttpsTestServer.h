// An HTTPS (or plain HTTP) server on the loopback interface for tests: it
// answers each GET with what the test's handler returns and records the
// requests. A response can also misbehave: claim another length, send only
// part of its body, or stall.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/net/TestPki.h"

namespace tools {

class HttpsTestServer {
 public:
  struct Request {
    std::string method;
    std::string target;
    std::string version;                  // "1.1"
    std::vector<std::string> fieldNames;  // in the order sent
    std::string host;                     // the Host field
    std::string userAgent;                // the User-Agent field
  };
  struct Response {
    int status = 200;
    std::string body;
    // Further header fields, e.g. {"Location", "/elsewhere"}.
    std::vector<std::pair<std::string, std::string>> fields = {};
    // The Content-Length sent in place of the body's size.
    std::optional<uint64_t> claimedLength = std::nullopt;
    // No Content-Length: the body ends when the connection closes.
    bool endByClose = false;
    // Only this many bytes of the body are sent.
    size_t sendBytes = std::string::npos;
    // After sending, the connection stays open and silent instead of closing.
    bool stall = false;
    // Called (on the server's thread) before anything is sent; a test waits
    // here to hold the answer back.
    std::function<void()> before = nullptr;
  };
  enum class Mode {
    Answer,  // TLS handshake, then the handler's response
    Silent,  // accepts the TCP connection and never sends a byte
  };

  // Listens on 127.0.0.1:`port`; 0 takes a free port. Throws when the port
  // cannot be had.
  HttpsTestServer(const TestPki& pki, std::function<Response(const Request&)> handler, Mode mode = Mode::Answer,
                  uint16_t port = 0);
  // The same over plain HTTP.
  explicit HttpsTestServer(std::function<Response(const Request&)> handler, Mode mode = Mode::Answer,
                           uint16_t port = 0);
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  // "https://127.0.0.1:<port>" or "http://...", without a trailing '/'.
  std::string origin() const;

  // From now on offers no TLS version above 1.1.
  void offerOnlyOldTls();

  uint16_t port() const;
  std::vector<Request> requests() const;
  int connections() const;  // TCP connections accepted so far

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tools
