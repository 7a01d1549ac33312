// Readers of the player's reports as the client sends them: the bug report
// (0xE6), the error report of a crash (0xE8) and the rule-violation report
// (0xF2), each decoded from a whole payload (type byte first).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/game/ClientCommands.h"

namespace tools::game {

struct TBugReport {
  uint8_t Category = 0;
  std::string Comment;
  uint16_t X = 0, Y = 0;  // category 0
  uint8_t Z = 0;
  std::string Speaker, Text;  // category 1
};
std::optional<TBugReport> DecodeBugReport(const TBytes& Payload);

struct TErrorReportCommand {
  std::string Title, Date, Lines, Comment;
};
std::optional<TErrorReportCommand> DecodeErrorReport(const TBytes& Payload);

struct TRuleViolationReport {
  uint8_t Kind = 0;  // 0 name, 1 statement, 2 bot
  uint8_t Reason = 0;
  std::string Name, Comment;
  std::string Translation;   // kinds 0 and 1
  uint32_t StatementId = 0;  // kind 1
};
std::optional<TRuleViolationReport> DecodeRuleViolationReport(const TBytes& Payload);

// One line for the demo server's log; empty for other commands, "(damaged)"
// for a report that does not decode.
std::string DescribeReportCommand(const TBytes& Payload);

}  // namespace tools::game
