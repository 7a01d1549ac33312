/*
 * Turns a report payload into a struct and, for a log, into a line of text. Each decoder checks
 * the type byte, reads its fields in wire order from offset 1 and accepts the payload only if the
 * reader then stands at its end. DescribeReportCommand picks the decoder by that same byte, so a
 * null result there means a body that did not decode, not a wrong type. Nothing is kept between
 * calls.
 */
#include "tools/game/ReportCommands.h"

namespace tools::game {

std::optional<TBugReport> DecodeBugReport(const TBytes& Payload) {
  if (Payload.empty() || Payload[0] != CMD_BUG_REPORT) return std::nullopt;
  TPayloadReader Read(Payload, 1);
  TBugReport Report;
  Report.Category = Read.U8();
  Report.Comment = Read.String();
  // The category decides what follows the comment. For a value other than 0 or 1 nothing more is
  // read, so such a report must end here to be accepted.
  if (Report.Category == 0) {
    Report.X = Read.U16();
    Report.Y = Read.U16();
    Report.Z = Read.U8();
  } else if (Report.Category == 1) {
    Report.Speaker = Read.String();
    Report.Text = Read.String();
  }
  if (!Read.AtEnd()) return std::nullopt;
  return Report;
}

std::optional<TErrorReportCommand> DecodeErrorReport(const TBytes& Payload) {
  if (Payload.empty() || Payload[0] != CMD_ERROR_REPORT) return std::nullopt;
  TPayloadReader Read(Payload, 1);
  TErrorReportCommand Report;
  Report.Title = Read.String();
  Report.Date = Read.String();
  Report.Lines = Read.String();
  Report.Comment = Read.String();
  if (!Read.AtEnd()) return std::nullopt;
  return Report;
}

std::optional<TRuleViolationReport> DecodeRuleViolationReport(const TBytes& Payload) {
  if (Payload.empty() || Payload[0] != CMD_RULE_VIOLATION) return std::nullopt;
  TPayloadReader Read(Payload, 1);
  TRuleViolationReport Report;
  Report.Kind = Read.U8();
  Report.Reason = Read.U8();
  Report.Name = Read.String();
  Report.Comment = Read.String();
  // Checked before the optional fields because the kind decides which of them follow: kind 0 has a
  // translation, kind 1 a translation and then a statement number, kind 2 neither.
  if (Report.Kind > 2) return std::nullopt;
  if (Report.Kind <= 1) Report.Translation = Read.String();
  if (Report.Kind == 1) Report.StatementId = Read.U32();
  if (!Read.AtEnd()) return std::nullopt;
  return Report;
}

std::string DescribeReportCommand(const TBytes& Payload) {
  if (Payload.empty()) return "";
  switch (Payload[0]) {
    case CMD_BUG_REPORT: {
      const auto R = DecodeBugReport(Payload);
      if (!R) return "bug report (damaged)";
      std::string Text = "bug report category " + std::to_string(R->Category) + " \"" + R->Comment + "\"";
      if (R->Category == 0)
        Text += " at " + std::to_string(R->X) + "," + std::to_string(R->Y) + "," + std::to_string(R->Z);
      if (R->Category == 1) Text += " on " + R->Speaker + ": \"" + R->Text + "\"";
      return Text;
    }
    case CMD_ERROR_REPORT: {
      const auto R = DecodeErrorReport(Payload);
      if (!R) return "error report (damaged)";
      return "error report \"" + R->Title + "\" of " + R->Date + " \"" + R->Comment + "\"";
    }
    case CMD_RULE_VIOLATION: {
      const auto R = DecodeRuleViolationReport(Payload);
      if (!R) return "rule violation report (damaged)";
      std::string Text = "rule violation report kind " + std::to_string(R->Kind) + " reason " +
                         std::to_string(R->Reason) + " on " + R->Name + " \"" + R->Comment + "\"";
      // The same conditions as in the decoder, so a field is printed only if it was read.
      if (R->Kind <= 1) Text += " translation \"" + R->Translation + "\"";
      if (R->Kind == 1) Text += " statement " + std::to_string(R->StatementId);
      return Text;
    }
    default: return "";
  }
}

}  // namespace tools::game
