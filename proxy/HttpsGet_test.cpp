/*
 * Runs the HTTPS client code against real TLS servers on this machine and checks three things:
 * what the client returns or logs, what the server saw, and how long it took. The tests with
 * httpsGet capture standard error, because the returned text alone cannot tell a failure from an
 * empty answer. The announce tests drive an I/O context by hand, so nothing happens between their
 * run calls, and they end a chain by clearing a shared flag. The last test starts a whole relay,
 * which works by itself while the test polls the server.
 */
#include "HttpsGet.h"

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core/error.hpp>

#include <filesystem>
#include <future>
#include <sstream>

#include "Announce.h"
#include "ProxyClientServer.h"
#include "RelayTestSupport.h"
#include "tools/net/HttpsTestServer.h"

namespace fs = std::filesystem;
using tools::HttpsTestServer;

namespace {

// A test CA, a certificate for "localhost", and one for another name.
class HttpsPeers : public ::testing::Test {
 protected:
  // Runs once for each suite, and the fixtures derived from this one are suites of their own. So
  // each makes its certificates anew in a folder named after the clock, and sets the same static
  // pointers again after the tear-down before it has freed them.
  static void SetUpTestSuite() {
    folder_ = new fs::path(fs::temp_directory_path() /
                           ("https-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())));
    fs::create_directories(*folder_ / "good");
    fs::create_directories(*folder_ / "other");
    good_ = new tools::TestPki(tools::MakeTestPki((*folder_ / "good").string(), {"localhost", "127.0.0.1"}));
    other_ = new tools::TestPki(tools::MakeTestPki((*folder_ / "other").string(), {"other.test"}));
  }
  static void TearDownTestSuite() {
    // The folder goes first, while its path can still be read through the pointer.
    fs::remove_all(*folder_);
    delete good_;
    delete other_;
    delete folder_;
  }

  // The client made from this trusts the good authority, whichever certificate the server holds.
  // The default host is a name in the good certificate and not in the other one.
  static WebServer At(const HttpsTestServer& server, const std::string& host = "localhost") {
    return WebServer{host, server.port(), good_->caFile};
  }

  static fs::path* folder_;
  static tools::TestPki* good_;
  static tools::TestPki* other_;
};
fs::path* HttpsPeers::folder_;
tools::TestPki* HttpsPeers::good_;
tools::TestPki* HttpsPeers::other_;

HttpsTestServer::Response Answer(int status, std::string body) { return {status, std::move(body)}; }

TEST_F(HttpsPeers, FetchSendsAPlainGetAndReturnsTheBody) {
  HttpsTestServer server(*good_, [](const auto&) { return Answer(200, "7161\nOrvek\nhost 7186\n"); });
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(httpsGet(At(server), "/game/proxy_list"), "7161\nOrvek\nhost 7186\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  std::vector<HttpsTestServer::Request> requests = server.requests();
  // An assertion that ends the test, since the lines below index the first request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/game/proxy_list");
  EXPECT_EQ(requests[0].version, "1.1");
  // The whole list is compared, so one more header, or the same two in another order, fails the
  // test.
  EXPECT_EQ(requests[0].fieldNames, (std::vector<std::string>{"Host", "User-Agent"}));
  // The port belongs in the Host field because it is not the default one of HTTPS.
  EXPECT_EQ(requests[0].host, "localhost:" + std::to_string(server.port()));
  EXPECT_EQ(requests[0].userAgent, "Boost.Beast/300");
}

// Only the host differs from the fetch above. The good certificate was made for both the name and
// the address, so it is the address entry that has to match here.
TEST_F(HttpsPeers, AddressLiteralIsCheckedAgainstTheCertificatesAddresses) {
  HttpsTestServer server(*good_, [](const auto&) { return Answer(200, "ok"); });
  EXPECT_EQ(httpsGet(At(server, "127.0.0.1"), "/"), "ok");
}

TEST_F(HttpsPeers, AnswersOtherThan200GiveTheEmptyTextSilently) {
  // The two error answers carry a body, which shows that it is dropped. The third is a success
  // with nothing in it: the caller gets the same empty text for all three.
  for (auto [status, body] : {std::pair{404, "not here"}, std::pair{500, "broken"}, std::pair{200, ""}}) {
    HttpsTestServer server(*good_, [status = status, body = body](const auto&) { return Answer(status, body); });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(httpsGet(At(server), "/game/proxy_list"), "") << status;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << status;
  }
}

// Each failure gives the empty text and one "Error: " line.
class FailedFetch : public HttpsPeers {
 protected:
  // Searching backwards from position 0 can only match at the start, so this is a test for the
  // prefix. The message after it is left open because it differs with the cause; it is printed
  // when the check fails.
  void expectFailure(const WebServer& where, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(httpsGet(where, "/game/proxy_list", limit), "");
    std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(error.rfind("Error: ", 0), 0u) << error;
    EXPECT_EQ(error.back(), '\n');
  }
};

TEST_F(FailedFetch, CertificateForAnotherName) {
  HttpsTestServer server(*other_, [](const auto&) { return Answer(200, "x"); });
  expectFailure(At(server));
  // The client has to give up in the handshake: a recorded request would mean that it sent its GET
  // to a peer it had not verified.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(FailedFetch, CertificateOfAnUntrustedAuthority) {
  HttpsTestServer server(*good_, [](const auto&) { return Answer(200, "x"); });
  expectFailure(WebServer{"localhost", server.port(), other_->caFile});
  expectFailure(WebServer{"localhost", server.port(), ""});  // the system's store knows no test CA
  // Nothing creates this file. A CA file that cannot be read has to fail the fetch like a wrong
  // one.
  expectFailure(WebServer{"localhost", server.port(), (*folder_ / "absent.pem").string()});
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(FailedFetch, ServerOfferingOnlyTls11) {
  HttpsTestServer server(*good_, [](const auto&) { return Answer(200, "x"); });
  // The certificate is the good one, so the protocol version is the one thing left to refuse.
  server.offerOnlyOldTls();
  expectFailure(At(server));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(FailedFetch, ServerThatNeverAnswersHitsTheTimeLimit) {
  HttpsTestServer server(
      *good_, [](const auto&) { return Answer(200, "x"); }, HttpsTestServer::Mode::Silent);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(httpsGet(At(server), "/game/proxy_list", std::chrono::milliseconds(300)), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error: " + boost::beast::make_error_code(boost::beast::error::timeout).message() + "\n");
  // The connection was made, so the limit struck while the client waited for the server and not
  // while it was connecting.
  EXPECT_EQ(server.connections(), 1);
}

// The time limit holds for the whole fetch: a name server that never answers
// is given up at the limit, while its lookup still hangs.
TEST_F(FailedFetch, HangingLookupEndsAtTheTimeLimit) {
  TestResolver names;
  names.hang("hanging.test");
  HttpsTestServer server(*good_, [](const auto&) { return Answer(200, "x"); });
  ::testing::internal::CaptureStderr();
  auto fetch = std::async(std::launch::async, [&] {
    return httpsGet(WebServer{"hanging.test", server.port(), good_->caFile}, "/game/proxy_list",
                    std::chrono::milliseconds(300));
  });
  // The 20 s are a guard far above the limit of 300 ms. Being ready here means that the fetch
  // ended by itself, since the lookup is released only below.
  const bool ended = fetch.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  EXPECT_EQ(names.waiting(), 1u);
  // Comes before the blocking get: had the fetch not ended, it would still wait for this lookup
  // and the test would hang. For the same reason the check above must not be one that returns
  // early.
  names.release();
  EXPECT_TRUE(ended);
  EXPECT_EQ(fetch.get(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error: " + boost::beast::make_error_code(boost::beast::error::timeout).message() + "\n");
  EXPECT_EQ(server.connections(), 0);
}

TEST_F(FailedFetch, NothingListening) {
  uint16_t closedPort;
  {
    // The server lives only in this block. Its port was valid a moment ago and has no listener
    // once the block ends.
    HttpsTestServer gone(*good_, [](const auto&) { return Answer(200, "x"); });
    closedPort = gone.port();
  }
  expectFailure(WebServer{"localhost", closedPort, good_->caFile});
}

TEST_F(FailedFetch, BodyOverEightMebibytes) {
  // 8 * 1024 * 1024 + 1 is 8388609 bytes, one more than the limit.
  HttpsTestServer server(*good_, [](const auto&) { return Answer(200, std::string(8 * 1024 * 1024 + 1, 'x')); });
  expectFailure(At(server));
}

TEST_F(FailedFetch, BodyOverEightMebibytesWithoutALength) {
  HttpsTestServer server(*good_, [](const auto&) {
    HttpsTestServer::Response answer = Answer(200, std::string(8 * 1024 * 1024 + 1, 'x'));
    // The end of the body is marked by closing the connection, so no header gives the size away
    // and the client has to count what it reads.
    answer.endByClose = true;
    return answer;
  });
  expectFailure(At(server));
}

// The announce, on an I/O context of the test's own.
class AnnounceTest : public HttpsPeers {
 protected:
  // The context is set up before a test can hand it to an announce. The certificate file exists by
  // then, since the suite's set-up runs before any fixture is built.
  AnnounceTest() : tls_(boost::asio::ssl::context::tls_client) { configureTlsContext(tls_, good_->caFile); }
  boost::asio::io_context io_;
  boost::asio::ssl::context tls_;
  std::atomic<bool> running_{true};
  std::ostringstream out_;
};

TEST_F(AnnounceTest, WritesTheBodyWhateverTheStatusAndAnnouncesAgainEachPeriod) {
  HttpsTestServer server(*good_, [](const auto&) { return Answer(500, "later"); });
  EnableProxyAnnounce announce(io_, tls_, running_, std::chrono::milliseconds(20));
  announce.setServer(At(server));
  announce.setOutput(out_);
  boost::asio::post(io_, [&] { announce.announce({}); });
  while (server.requests().size() < 2) io_.run_one();
  running_ = false;  // the next step ends the chain
  // The 20 s are only a cap. The context counts as stopped when it has run out of work, which
  // shows that no timer or exchange is left.
  io_.run_for(std::chrono::seconds(20));
  EXPECT_TRUE(io_.stopped());
  std::vector<HttpsTestServer::Request> requests = server.requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/game/enable_proxy");
  EXPECT_EQ(requests[0].fieldNames, (std::vector<std::string>{"Host", "User-Agent"}));
  std::string line = out_.str().substr(0, out_.str().find('\n') + 1);
  // The status was 500 and the body is written all the same, unlike in httpsGet, which drops it.
  EXPECT_EQ(line.rfind("Enable proxy response body: later shared use count: ", 0), 0u) << line;
}

// The answer is the web host's: its line breaks and escapes cannot add lines
// to the log, and a long body is cut.
TEST_F(AnnounceTest, TheAnswerIsWrittenOnOneLineEscapedAndCut) {
  // An answer that tries to forge a second log line and then sends the terminal sequence that
  // clears the screen.
  const std::string head = "ok\nEnable proxy response body: forged\r\n\x1b[2J";
  const std::string body = head + std::string(5000, 'x');
  HttpsTestServer server(*good_, [&](const auto&) { return Answer(200, body); });
  EnableProxyAnnounce announce(io_, tls_, running_);
  announce.setServer(At(server));
  announce.setOutput(out_);
  // Called directly and not posted, which is fine while no thread runs the context.
  announce.announce({});
  while (out_.str().empty()) io_.run_one();
  running_ = false;
  announce.cancel();
  const std::string line = out_.str();
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  EXPECT_EQ(line.find('\r'), std::string::npos);
  EXPECT_EQ(line.find('\x1b'), std::string::npos);
  // The cut counts the bytes of the answer before escaping: the head has 43, so 213 of the x
  // follow to make 256, and the note gives the full size, 5043.
  const std::string logged = "ok\\nEnable proxy response body: forged\\r\\n\\x1b[2J" +
                             std::string(256 - head.size(), 'x') + "... (" + std::to_string(body.size()) + " bytes)";
  EXPECT_EQ(line.rfind("Enable proxy response body: " + logged + " shared use count: ", 0), 0u) << line;
}

TEST_F(AnnounceTest, NotRunningMeansNoExchangeAndNoTimer) {
  HttpsTestServer server(*good_, [](const auto&) { return Answer(200, "x"); });
  running_ = false;
  EnableProxyAnnounce announce(io_, tls_, running_);
  announce.setServer(At(server));
  announce.announce({});
  // This run has no time limit. It returns at once because nothing was started; a timer would keep
  // it here for its whole period.
  io_.run();
  EXPECT_EQ(server.connections(), 0);
}

TEST_F(AnnounceTest, CancelAtShutDownEndsTheRelayAtOnce) {
  HttpsTestServer server(*good_, [](const auto&) { return Answer(200, "yes"); });
  EnableProxyAnnounce announce(io_, tls_, running_);  // 30 s period
  announce.setServer(At(server));
  announce.setOutput(out_);
  announce.announce({});
  while (out_.str().empty()) io_.run_one();
  running_ = false;
  // Posted, so that the cancel runs inside the context like any other handler, while the timer for
  // the next announce is pending.
  boost::asio::post(io_, [&] { announce.cancel(); });
  io_.run_for(std::chrono::seconds(10));  // without the cancel this would wait out the period
  EXPECT_TRUE(io_.stopped());
  EXPECT_EQ(server.connections(), 1);
}

TEST_F(AnnounceTest, SilentServerEndsTheExchangeAtTheTimeLimitWithoutAWord) {
  HttpsTestServer server(
      *good_, [](const auto&) { return Answer(200, "x"); }, HttpsTestServer::Mode::Silent);
  EnableProxyAnnounce announce(io_, tls_, running_, std::chrono::seconds(30), std::chrono::milliseconds(200));
  announce.setServer(At(server));
  announce.setOutput(out_);
  announce.announce({});
  // Cleared only after the announce has begun its exchange; cleared earlier, there would be no
  // exchange to time out.
  running_ = false;
  announce.cancel();
  io_.run_for(std::chrono::seconds(10));  // only the exchange is left, and it ends by its limit
  EXPECT_TRUE(io_.stopped());
  EXPECT_EQ(out_.str(), "");
}

// The relay announces at once when started, and its stop does not wait out
// the 30 s period.
TEST_F(HttpsPeers, RelayAnnouncesOnStartAndStopsAtOnce) {
  HttpsTestServer server(*good_, [](const auto&) { return Answer(200, "ok"); });
  ProxyClientServer relay("localhost");
  // The web server has to be set before the start, because the first announce goes out at once.
  relay.setWebServer(At(server));
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(relay.init({0}));
  relay.start();
  ASSERT_TRUE(WaitFor([&] { return !server.requests().empty(); }));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target, "/game/enable_proxy");
  auto before = std::chrono::steady_clock::now();
  relay.stop();
  // The bound lies below the 30 s period, so a stop that waited for the timer would fail.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(20));
  std::string out = ::testing::internal::GetCapturedStdout();
  // A match at position 0 also shows that the relay printed nothing before this line.
  EXPECT_EQ(out.rfind("Enable proxy response body: ok shared use count: ", 0), 0u) << out;
}

}  // namespace
