/*
 * Turns connection, report and quest requests into single messages: a command starts with its type
 * byte, appends its fields in wire order and is finished with FinishCommand(true). The two quest
 * requests also keep globals that suppress repeats and empty the stored quest data before a new
 * answer. A rule-violation report is checked for completeness before its message is begun.
 */
#include "protocol/ConnectionCommands.h"

#include <cmath>

#include "protocol/MessagePayloads.h"
#include "protocol/Network.h"
#include "protocol/QuestLog.h"
#include "support/FrameStatistics.h"
#include "support/MyException.h"

bool QuestLogRequestPending = false;
int PendingQuestLine = -1;

namespace {

enum : int {
  CENTERWORLD = 0x0F,
  CLOGOUT = 0x14,
  CPING = 0x1D,
  CPINGBACK = 0x1E,
  CPERFORMANCEREPORT = 0x1F,
  CBUGREPORT = 0xE6,
  CERRORREPORT = 0xE8,
  CREQUESTQUESTLOG = 0xF0,
  CREQUESTQUESTLINE = 0xF1,
  CRULEVIOLATIONREPORT = 0xF2,
};

void SendTypeOnly(int Type) {
  BeginCommand(Type);
  FinishCommand(true);
}

// A statistic truncated toward zero; its low 16 bits go on the wire. Values
// that no 64-bit integer holds (also not-a-number) count as 0.
int TruncatedStatistic(double Value) {
  // The range has to be tested before the cast, since converting a double that the integer type
  // cannot hold is undefined in C++.
  if (!std::isfinite(Value) || Value >= 9.2e18 || Value <= -9.2e18) return 0;
  // The mask keeps the two's complement low bits: -1.5 becomes -1 and goes out as 0xFFFF, 70000
  // becomes 0x1170.
  return static_cast<int>(static_cast<int64_t>(Value) & 0xFFFF);
}

}  // namespace

void SendEnterWorld() {
  ORVEK_TRY { SendTypeOnly(CENTERWORLD); }
  ORVEK_CATCH0()
}

void SendLogout() {
  ORVEK_TRY { SendTypeOnly(CLOGOUT); }
  ORVEK_CATCH0()
}

void SendPing() {
  ORVEK_TRY { SendTypeOnly(CPING); }
  ORVEK_CATCH0()
}

void SendPingBack() {
  ORVEK_TRY { SendTypeOnly(CPINGBACK); }
  ORVEK_CATCH0()
}

// Seven 16-bit values follow the type byte, 15 bytes in all. The limit is passed on as it is,
// without the truncation helper.
void SendPerformanceReport(int FrameRateLimit) {
  ORVEK_TRY {
    BeginCommand(CPERFORMANCEREPORT);
    AddU16(TruncatedStatistic(FrameCountStatistics.Minimum));
    AddU16(TruncatedStatistic(FrameCountStatistics.Maximum));
    AddU16(TruncatedStatistic(FrameCountStatistics.Mean));
    AddU16(TruncatedStatistic(FrameRateStatistics.Minimum));
    AddU16(TruncatedStatistic(FrameRateStatistics.Maximum));
    AddU16(TruncatedStatistic(FrameRateStatistics.Mean));
    AddU16(FrameRateLimit);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// The category decides which arguments are read, so the texts may be null unless it is 1, and the
// position is ignored unless it is 0.
void SendBugReport(int Category, const char* Comment, int X, int Y, int Z, const char* Text1, const char* Text2) {
  ORVEK_TRY {
    BeginCommand(CBUGREPORT);
    AddByte(Category);
    AddString(Comment);
    if (Category == 0) {
      AddU16(X);
      AddU16(Y);
      AddByte(Z);
    } else if (Category == 1) {
      AddString(Text1);
      AddString(Text2);
    }
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendErrorReport(const char* Title, const char* Date, const char* Lines, const char* Comment) {
  ORVEK_TRY {
    BeginCommand(CERRORREPORT);
    AddString(Title);
    AddString(Date);
    AddString(Lines);
    AddString(Comment);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// A repeated call returns before the quest lines are cleared, so it cannot wipe an answer that is
// being filled in. Nothing here resets the flag.
void SendRequestQuestLog() {
  ORVEK_TRY {
    if (QuestLogRequestPending) return;
    QuestLogRequestPending = true;
    ClearQuestLines();
    SendTypeOnly(CREQUESTQUESTLOG);
  }
  ORVEK_CATCH0()
}

// Only a repeat of the latest id is held back: 300, 300, 4 sends two requests, and 300 after that
// would be sent again. An id of -1 sends nothing while no quest line is pending.
void SendRequestQuestLine(int QuestID) {
  ORVEK_TRY {
    if (QuestID == PendingQuestLine) return;
    PendingQuestLine = QuestID;
    ClearQuestFlags();
    BeginCommand(CREQUESTQUESTLINE);
    AddU16(QuestID);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// Returns false without starting a message when the kind is out of range or the name, reason or
// comment is lacking. The tail depends on the kind: a name report adds the translation, a
// statement report the translation and the statement id, a bot report nothing.
bool TReport::sendReport() const {
  ORVEK_TRY {
    const int ReportKind = getKind();
    if (ReportKind < NAME_REPORT || ReportKind > BOT_REPORT) return false;
    const TReportReason* Reason = getSelectedReason();
    if (!hasName() || Reason == nullptr || !hasComment()) return false;
    BeginCommand(CRULEVIOLATIONREPORT);
    AddByte(ReportKind);
    AddByte(static_cast<int>(Reason->Code));
    AddString(Data->Name);
    AddString(Comment);
    if (ReportKind == NAME_REPORT) {
      // A missing translation is sent as an empty string, so the field is present in the message
      // either way.
      AddString(Translation != nullptr ? Translation : "");
    } else if (ReportKind == STATEMENT_REPORT) {
      AddString(Translation != nullptr ? Translation : "");
      AddU32(Data->StatementId);
    }
    FinishCommand(true);
    return true;
  }
  ORVEK_CATCH0()
}
