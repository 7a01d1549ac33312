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

}  // namespace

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
