#include "support/ErrorReports.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "support/Container.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/Utils.h"

namespace {

TGrowableArray<TErrorReport>& Reports() {
  static TGrowableArray<TErrorReport> Table(0, 0, 1, TErrorReport{});
  return Table;
}

void Empty(TErrorReport& Report) { Report = TErrorReport{}; }

// Index of the last used record, -1 when there is none.
int LastReport() {
  auto& Table = Reports();
  for (int i = Table.max; i >= Table.min; --i)
    if (Table.at(i).Title[0] != 0) return i;
  return -1;
}

// Keeps the used records for which Keep holds, in their order from index 0,
// then rewrites the crash report file.
template <typename TKeep>
void KeepErrorReports(TKeep Keep) {
  auto& Table = Reports();
  const int Count = LastReport() + 1;
  int To = 0;
  for (int i = 0; i < Count; ++i) {
    if (!Keep(i, Table.at(i))) continue;
    if (To != i) Table.at(To) = Table.at(i);
    ++To;
  }
  for (int i = To; i < Count; ++i) Empty(Table.at(i));
  WriteErrorFile();
}

}  // namespace

const char* const CRASH_RECORD_START = "+---------------------------------------------------------------";
const char* const CRASH_RECORD_END = "----------------------------------------------------------------";

void ClearErrorReports() {
  auto& Table = Reports();
  for (int i = Table.min; i <= Table.max; ++i) Empty(Table.at(i));
}

void SetErrorReportTitle(const char* Title) {
  ORVEK_CHECK_TEXT(Title != nullptr, "Title != NULL", "", 0, "", 0);
  TErrorReport& Report = Reports().at(LastReport() + 1);
  Empty(Report);
  CopyText(Report.Title, Title, sizeof Report.Title);
}

void SetErrorReportDate(const char* Date) {
  ORVEK_CHECK_TEXT(Date != nullptr, "Date != NULL", "", 0, "", 0);
  const int Last = LastReport();
  if (Last < 0) return;
  TErrorReport& Report = Reports().at(Last);
  CopyText(Report.Date, Date, sizeof Report.Date);
}

void AddErrorReportLine(const char* Line) {
  ORVEK_CHECK_TEXT(Line != nullptr, "Line != NULL", "", 0, "", 0);
  const int Last = LastReport();
  if (Last < 0) return;
  TErrorReport& Report = Reports().at(Last);
  constexpr size_t Limit = sizeof Report.Lines - 1;
  size_t Length = std::strlen(Report.Lines);
  if (Length >= Limit) return;
  if (Length > 0) Report.Lines[Length++] = '\n';
  const size_t Take = std::min(std::strlen(Line), Limit - Length);
  std::memcpy(Report.Lines + Length, Line, Take);
  Report.Lines[Length + Take] = 0;
}

void AddErrorReportComment(const char* Comment) {
  ORVEK_CHECK_TEXT(Comment != nullptr, "Comment != NULL", "", 0, "", 0);
  const int Last = LastReport();
  if (Last < 0) return;
  TErrorReport& Report = Reports().at(Last);
  FormatText(Report.Comment, sizeof Report.Comment, "Comment: %s", Comment);
}

void DeleteLastErrorReport() {
  const int Last = LastReport();
  if (Last >= 0) Empty(Reports().at(Last));
}

int GetNumberOfErrorReports() { return LastReport() + 1; }

const TErrorReport& GetErrorReport(int Index) {
  static const TErrorReport EmptyReport{};
  auto& Table = Reports();
  if (Index < Table.min || Index > Table.max) return EmptyReport;
  return Table.at(Index);
}

std::string GetErrorReportDate(int Index) { return GetErrorReport(Index).Date; }

std::string GetErrorReportText(int Index) { return GetErrorReport(Index).Lines; }

void DeleteErrorFile() {
  std::error_code Ignored;
  std::filesystem::remove(GetFilePath(ERRORLOG_FILE, false), Ignored);
}

void AgreeToErrorReports(int Count, const char* Comment) {
  ORVEK_CHECK_TEXT(Comment != nullptr, "Comment != NULL", "", 0, "", 0);
  Count = std::min(Count, GetNumberOfErrorReports());
  if (Count <= 0) return;
  auto& Table = Reports();
  for (int i = 0; i < Count; ++i) Table.at(i).Agreed = true;
  TErrorReport& Last = Table.at(Count - 1);
  FormatText(Last.Comment, sizeof Last.Comment, "Comment: %s", Comment);
}

void DeclineErrorReports(int Count) {
  KeepErrorReports([Count](int Index, const TErrorReport&) { return Index >= Count; });
}

void RemoveAgreedErrorReports() {
  KeepErrorReports([](int, const TErrorReport& Report) { return !Report.Agreed; });
}

int FindErrorReport(const TErrorReport& Report) {
  for (int i = 0; i < GetNumberOfErrorReports(); ++i) {
    const TErrorReport& Other = GetErrorReport(i);
    if (std::strcmp(Other.Title, Report.Title) == 0 && std::strcmp(Other.Date, Report.Date) == 0 &&
        std::strcmp(Other.Lines, Report.Lines) == 0)
      return i;
  }
  return -1;
}

void RemoveErrorReport(int Index) {
  if (Index < 0 || Index >= GetNumberOfErrorReports()) return;
  KeepErrorReports([Index](int i, const TErrorReport&) { return i != Index; });
}

std::string CrashReportLine(const std::string& Line) {
  std::string Safe;
  Safe.reserve(Line.size() + 1);
  if (!Line.empty() && (Line[0] == '+' || Line[0] == '-')) Safe += ' ';
  for (char C : Line) Safe += IsControlCharacter(C) ? '?' : C;
  return Safe;
}

std::string FormatCrashReportRecord(const std::vector<std::string>& Lines) {
  std::string Record = "\n";
  Record += CRASH_RECORD_START;
  Record += '\n';
  for (const std::string& Line : Lines) {
    Record += CrashReportLine(Line);
    Record += '\n';
  }
  Record += CRASH_RECORD_END;
  return Record;
}

bool WriteErrorFile() {
  const int Count = GetNumberOfErrorReports();
  if (Count == 0) {
    DeleteErrorFile();
    return true;
  }
  std::string Content;
  for (int i = 0; i < Count; ++i) {
    const TErrorReport& Report = GetErrorReport(i);
    std::vector<std::string> Lines = {Report.Title, Report.Date};
    if (Report.Lines[0] != 0)
      for (const std::string& Line : SplitString(Report.Lines, '\n')) Lines.push_back(Line);
    Content += FormatCrashReportRecord(Lines);
  }
  return WriteFileSafely(GetFilePath(ERRORLOG_FILE, false), Content);
}
