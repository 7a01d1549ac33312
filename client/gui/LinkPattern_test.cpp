#include "gui/LinkPattern.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "gui/Clipboard.h"
#include "support/Regex.h"

namespace {

// ContainsLink on a copy: the result and the text afterwards.
std::pair<bool, std::string> Check(std::string Text) {
  const bool Found = ContainsLink(Text.data());
  return {Found, Text};
}

TEST(ContainsLink, CasesOfTheWebAddressPattern) {
  const struct {
    std::string Text;
    bool Found;
    std::string After;
  } Cases[] = {
      {"no links here, just words.", false, "no links here, just words."},
      {"", false, ""},
      {"Visit WWW.EXAMPLE.COM now!", true, "Visit WWW.EXAMPLE.COM now!"},
      {"see m\xFCnchen.de h\xFC"
       "bsch",
       true,
       "see m?nchen.de h\xFC"
       "bsch"},
      {"\xE4\xF6.b\xFC.org \xE4", true, "??.b?.org \xE4"},
      {"at 1.2.3.400 today", true, "at 1.2.3.400 today"},
      {"10.0.0 is not one", false, "10.0.0 is not one"},
      {"example.community", true, "example.community"},
      {"my*shop.com", true, "my?shop.com"},
      {"a.b", false, "a.b"},
      {"shop.c\xF6m", false, "shop.c\xF6m"},
      {"two: x.net and y.info", true, "two: x.net and y.info"},
  };
  for (const auto& Case : Cases) {
    const auto [Found, After] = Check(Case.Text);
    EXPECT_EQ(Found, Case.Found) << Case.Text;
    EXPECT_EQ(After, Case.After) << Case.Text;
  }
}

// Spans of the matches of the pattern as the scan finds them, one after the
// other, each search starting where the last match ended.
std::vector<std::pair<size_t, size_t>> Spans(const std::string& Text) {
  const TLinkPattern Pattern(Text);
  std::vector<std::pair<size_t, size_t>> Result;
  size_t Position = 0, Begin = 0, End = 0;
  while (Pattern.find(Position, Begin, End)) {
    Result.emplace_back(Begin, End);
    Position = End;
  }
  return Result;
}

TEST(LinkPattern, LeftmostFirstAlternativeGreedy) {
  using Span = std::pair<size_t, size_t>;
  using Spans_ = std::vector<Span>;
  EXPECT_EQ(Spans("www.example.com"), (Spans_{{0, 15}}));
  // The repetition backs off label by label until a listed name fits.
  EXPECT_EQ(Spans("a.com.zz9.q"), (Spans_{{0, 5}}));
  // At one place the first listed name that fits wins: "coop" before "co".
  EXPECT_EQ(Spans("x.cop"), (Spans_{{0, 4}}));
  EXPECT_EQ(Spans("x.coop"), (Spans_{{0, 6}}));
  // Labels win over the digits alternative when both fit.
  EXPECT_EQ(Spans("1.2.3.4.com"), (Spans_{{0, 11}}));
  // Four digits cannot be a group, so the match starts later.
  EXPECT_EQ(Spans("1234.5.6.7"), (Spans_{{1, 10}}));
  EXPECT_EQ(Spans("1.2.3.4567"), (Spans_{{0, 9}}));
  EXPECT_EQ(Spans("x1.2.3.4"), (Spans_{{1, 8}}));
  // A match starts inside a run of label characters as well.
  EXPECT_EQ(Spans("go to ab.de and 9.9.9.9"), (Spans_{{6, 11}, {16, 23}}));
}

// The same pattern for a backtracking matcher of the standard library.
const std::regex& Oracle() {
  static const std::regex Pattern(TLinkPattern::Expression());
  return Pattern;
}

std::vector<std::pair<size_t, size_t>> OracleSpans(const std::string& Text) {
  std::vector<std::pair<size_t, size_t>> Result;
  size_t Position = 0;
  std::smatch Match;
  while (Position < Text.size() && std::regex_search(Text.begin() + long(Position), Text.end(), Match, Oracle())) {
    const size_t Begin = Position + size_t(Match.position(0));
    const size_t End = Begin + size_t(Match.length(0));
    Result.emplace_back(Begin, End);
    Position = End;
  }
  return Result;
}

TEST(LinkPattern, AgreesWithABacktrackingMatcher) {
  const std::vector<std::string> Pieces = {
      "a", "b", "c", "o", "m", "co", "com", "de", "info",       "in",   "1",      "12", "123", "1234", "9", ".",
      ".", ".", "-", "_", "$", "+",  " ",   "/",  "xn--zckzah", "xn--", "museum", "mu", "\n",  "?",    "@"};
  std::mt19937 Random(20240601);
  for (int Round = 0; Round < 3000; ++Round) {
    std::string Text;
    const int Count = int(Random() % 14);
    for (int i = 0; i < Count; ++i) Text += Pieces[Random() % Pieces.size()];
    ASSERT_EQ(Spans(Text), OracleSpans(Text)) << '"' << Text << '"';
  }
}

TEST(LinkPattern, LongTextsInOnePass) {
  // One label of nearly 64 KiB before its name, and the same without one.
  std::string Long(65531, 'a');
  EXPECT_EQ(Check(Long + ".com").first, true);
  EXPECT_EQ(Check(Long + "a.zz").first, false);
  // Many short labels with no name to end them: each start is decided at once.
  std::string Labels;
  while (Labels.size() < 65530) Labels += "q.";
  const auto [Found, After] = Check(Labels + "qqqqq");
  EXPECT_FALSE(Found);
  EXPECT_EQ(After, Labels + "qqqqq");
  const std::string Linked = Labels + "q.com";
  ASSERT_EQ(Linked.size(), 65535u);
  EXPECT_TRUE(Check(Linked).first);
  EXPECT_EQ(Spans(Linked), (std::vector<std::pair<size_t, size_t>>{{0, 65535}}));
}

}  // namespace
