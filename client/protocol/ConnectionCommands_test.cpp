// The connection, report and quest commands as the server receives them.
#include "protocol/ConnectionCommands.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "protocol/MessagePayloads.h"
#include "protocol/ProtocolFixture.h"
#include "protocol/QuestLog.h"
#include "support/FrameStatistics.h"

namespace {

using protocol_test::TBytes;

// The tests rely on Sent() giving only the frames sent since its previous call: they expect a
// single frame after each command without clearing in between.
class ConnectionCommandsTest : public protocol_test::TProtocolTest {};

TEST_F(ConnectionCommandsTest, CommandLayouts) {
  struct TCase {
    const char* Name;
    std::function<void()> Send;
    TBytes Payload;
  };
  // Numbers are little-endian and strings carry a 16-bit length: 32000 is 0x7D00 and appears as 00
  // 7D, "ab" as 2, 0, 'a', 'b'. The category 3 case passes a position and texts on purpose, to
  // show that they are left out.
  const TCase Cases[] = {
      {"enter world", SendEnterWorld, {0x0F}},
      {"logout", SendLogout, {0x14}},
      {"ping", SendPing, {0x1D}},
      {"ping back", SendPingBack, {0x1E}},
      {"map bug",
       [] { SendBugReport(0, "ab", 32000, 32000, 7, nullptr, nullptr); },
       {0xE6, 0, 2, 0, 'a', 'b', 0x00, 0x7D, 0x00, 0x7D, 0x07}},
      {"typo bug", [] { SendBugReport(1, "", 0, 0, 0, "x", "yz"); }, {0xE6, 1, 0, 0, 1, 0, 'x', 2, 0, 'y', 'z'}},
      {"other bug", [] { SendBugReport(3, "c", 1, 2, 3, "x", "y"); }, {0xE6, 3, 1, 0, 'c'}},
      {"error report", [] { SendErrorReport("T", "D", "L", ""); }, {0xE8, 1, 0, 'T', 1, 0, 'D', 1, 0, 'L', 0, 0}},
  };
  for (const TCase& Case : Cases) {
    Case.Send();
    const auto Payloads = Sent();
    ASSERT_EQ(Payloads.size(), 1u) << Case.Name;
    EXPECT_EQ(Payloads[0], Case.Payload) << Case.Name;
  }
}

TEST_F(ConnectionCommandsTest, PerformanceReportTruncatesTowardZero) {
  // The third value of each set, 120, is not part of the report; the others are minimum, maximum
  // and mean.
  FrameCountStatistics = {10.9, 250.2, 120, 99.99};
  FrameRateStatistics = {-1.5, 60.0, 120, 59.9};
  SendPerformanceReport(60);
  auto Payloads = Sent();
  ASSERT_EQ(Payloads.size(), 1u);
  EXPECT_EQ(Payloads[0], (TBytes{0x1F, 10, 0, 250, 0, 99, 0, 0xFF, 0xFF, 60, 0, 59, 0, 60, 0}));
  // Not-a-number and 1e300 must both become 0, while 70000 is 0x11170 and keeps 0x1170, sent as 70
  // 11.
  FrameRateStatistics = {std::nan(""), 1e300, 1, 70000.0};
  SendPerformanceReport(0);
  Payloads = Sent();
  ASSERT_EQ(Payloads.size(), 1u);
  // Skips the type byte and the three frame-count values, 7 bytes, to compare only the frame rates
  // and the limit.
  EXPECT_EQ(TBytes(Payloads[0].begin() + 7, Payloads[0].end()), (TBytes{0, 0, 0, 0, 0x70, 0x11, 0, 0}));
  // The statistics are globals, so they are emptied for the tests that follow.
  FrameCountStatistics.clear();
  FrameRateStatistics.clear();
}

TEST_F(ConnectionCommandsTest, QuestLogRequestIsGuardedUntilAnswered) {
  QuestLogRequestPending = false;
  // Gives the request something to clear; otherwise the count of 0 below would prove nothing.
  AddQuestLine(1, "old", false);
  SendRequestQuestLog();
  EXPECT_EQ(GetNumberOfQuestLines(), 0);
  // Still unanswered, so this call adds no second frame.
  SendRequestQuestLog();
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0xF0}}));
  QuestLogRequestPending = false;  // what the quest-log packet does
  SendRequestQuestLog();
  EXPECT_EQ(Sent().size(), 1u);
  QuestLogRequestPending = false;
}

TEST_F(ConnectionCommandsTest, QuestLineRequestIsSentOncePerQuest) {
  PendingQuestLine = -1;
  AddQuestFlag("m", "d");
  SendRequestQuestLine(300);
  EXPECT_EQ(GetNumberOfQuestFlags(), 0);
  // The same id again sends nothing, but the different id 4 does. 300 is 0x012C, hence 2C 01 in
  // the payload.
  SendRequestQuestLine(300);
  SendRequestQuestLine(4);
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0xF1, 0x2C, 0x01}, {0xF1, 4, 0}}));
  EXPECT_EQ(PendingQuestLine, 4);
  PendingQuestLine = -1;
}

// A report of a kind the command does not know.
class TStrangeReport : public TNameReport {
 public:
  using TNameReport::TNameReport;
  // One above the bot report's kind 2, so just outside the range that is sent.
  int getKind() const override { return 3; }
};

TEST_F(ConnectionCommandsTest, RuleViolationReportIsSentOnlyWhenComplete) {
  // The statement id has four different bytes, so the payload's ending 4, 3, 2, 1 proves the byte
  // order.
  TReportData Data(0x01020304, "Bob", "you fool");
  TReport* Report = Data.createReport();
  ASSERT_NE(Report, nullptr);
  Report->ReasonIndex = 1;  // "racist": code 5 for statements
  std::strcpy(Report->Comment, "c");
  Report->setTranslation("t");
  EXPECT_TRUE(Report->sendReport());
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0xF2, 1, 5, 3, 0, 'B', 'o', 'b', 1, 0, 'c', 1, 0, 't', 4, 3, 2, 1}}));

  Frames.clear();
  TReportData NameData("Bob", false);
  TReport* Name = NameData.createReport();
  // No translation is set, so the payload ends with an empty string (0, 0), and no statement id
  // follows.
  Name->ReasonIndex = 1;  // "racist": code 0 for names
  std::strcpy(Name->Comment, "c");
  EXPECT_TRUE(Name->sendReport());
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0xF2, 0, 0, 3, 0, 'B', 'o', 'b', 1, 0, 'c', 0, 0}}));

  Frames.clear();
  TReportData BotData("Bob", true);
  TReport* Bot = BotData.createReport();
  Bot->ReasonIndex = 0;
  std::strcpy(Bot->Comment, "c");
  EXPECT_TRUE(Bot->sendReport());
  // A bot report stops after the comment: neither a translation nor a statement id is added.
  EXPECT_EQ(Sent(), (std::vector<TBytes>{{0xF2, 2, 13, 3, 0, 'B', 'o', 'b', 1, 0, 'c'}}));

  // Incomplete reports send nothing and raise nothing.
  Frames.clear();
  // Each report below lacks one thing, in turn a comment, a reason, a valid reason index, a known
  // kind and a name, so that each check is met on its own.
  TStatementReport NoComment(&Data);
  NoComment.ReasonIndex = 0;
  TStatementReport NoReason(&Data);
  std::strcpy(NoReason.Comment, "c");
  TStatementReport BadReason(&Data);
  BadReason.ReasonIndex = 28;
  std::strcpy(BadReason.Comment, "c");
  TStrangeReport BadKind(&Data);
  BadKind.ReasonIndex = 0;
  std::strcpy(BadKind.Comment, "c");
  TReportData Nameless("", false);
  TNameReport NoName(&Nameless);
  NoName.ReasonIndex = 0;
  std::strcpy(NoName.Comment, "c");
  for (const TReport* R : std::initializer_list<const TReport*>{&NoComment, &NoReason, &BadReason, &BadKind, &NoName}) {
    // Starts as true, so the false expected below can only come from the call.
    bool SentIt = true;
    EXPECT_NO_THROW(SentIt = R->sendReport());
    EXPECT_FALSE(SentIt);
    EXPECT_TRUE(Sent().empty());
  }
}

}  // namespace
