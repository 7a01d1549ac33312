#include "RelayLog.h"

#include <gtest/gtest.h>

#include "RelayTestSupport.h"

namespace {

TEST(LoggableText, EscapesWhatIsNotPrintableAndCutsLongTexts) {
  struct Case {
    std::string text;
    size_t limit;
    std::string logged;
  } cases[] = {
      {"enabled", 256, "enabled"},
      {"", 256, ""},
      {"ok\nInjected line\r\n", 256, "ok\\nInjected line\\r\\n"},
      {"a\tb\\c", 256, "a\\tb\\\\c"},
      {std::string("\x1b[2J\0\x7f\xc3\xa4", 8), 256, "\\x1b[2J\\x00\\x7f\\xc3\\xa4"},
      {"abcdef", 3, "abc... (6 bytes)"},
      {"abc", 3, "abc"},
      {"\n\n\n\n", 2, "\\n\\n... (4 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(LoggableText(c.text, c.limit), c.logged) << c.logged;
  EXPECT_EQ(LoggableText(std::string(10000, 'x')), std::string(256, 'x') + "... (10000 bytes)");
}

// Of each kind of line (those written from one place) the first five of a
// second are written and the rest only counted; once the second is over, one
// line gives their number and the first of them. Each kind counts alone.
TEST(LogKinds, TheFirstLinesOfASecondAreWrittenAndTheRestCounted) {
  RelayTestEnvironment env{ManualTicks()};
  auto refusal = [](int n) { RelayLogLine(RelayLogStream::Err, "[Session " + std::to_string(n) + "] closed"); };
  auto other = [] { RelayLogLine(RelayLogStream::Out, "INVALID RSA DECRYPTION"); };
  for (int n = 0; n < 1000; ++n) refusal(n);
  other();
  using Lines = std::vector<std::pair<RelayLogStream, std::string>>;
  Lines expected;
  for (int n = 0; n < 5; ++n) expected.emplace_back(RelayLogStream::Err, "[Session " + std::to_string(n) + "] closed");
  expected.emplace_back(RelayLogStream::Out, "INVALID RSA DECRYPTION");
  EXPECT_EQ(env.logLines(), expected);
  env.clock.advanceMs(999);
  FlushRelayLog();
  EXPECT_EQ(env.logLines(), expected);
  env.clock.advanceMs(1);
  FlushRelayLog();
  // The other kind left nothing out: no count for it.
  expected.emplace_back(RelayLogStream::Err, "Relay log: 995 more lines like \"[Session 5] closed\" left out in 1 s");
  EXPECT_EQ(env.logLines(), expected);
  // A new second, whose count is written at the end although it is not over.
  for (int n = 1000; n < 1006; ++n) refusal(n);
  for (int n = 1000; n < 1005; ++n)
    expected.emplace_back(RelayLogStream::Err, "[Session " + std::to_string(n) + "] closed");
  EXPECT_EQ(env.logLines(), expected);
  FlushRelayLog(true);
  expected.emplace_back(RelayLogStream::Err, "Relay log: 1 more line like \"[Session 1005] closed\" left out in 1 s");
  EXPECT_EQ(env.logLines(), expected);
}

}  // namespace
