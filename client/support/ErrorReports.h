// The error reports: the records of the previous run's crash report, read
// back at start-up, and those of errors that ended a connection in this run,
// which the error report dialog offers for sending.
#pragma once

#include <string>
#include <vector>

struct TErrorReport {
  char Title[64];
  char Date[26];
  char Lines[2048];
  char Comment[512];
  // The player agreed in the "Error Report" dialog that it is sent.
  bool Agreed;
};

// Empties every record; the table does not shrink.
void ClearErrorReports();
// Starts a new report after the last one.
void SetErrorReportTitle(const char* Title);
// The last report's date; nothing when there is no report.
void SetErrorReportDate(const char* Date);
// Appends a line to the last report (line feeds between lines, 2047
// characters in all; what does not fit is dropped).
void AddErrorReportLine(const char* Line);
// The last report's comment: "Comment: " and the text.
void AddErrorReportComment(const char* Comment);
void DeleteLastErrorReport();
// Index of the last report + 1; 0 when there is none.
int GetNumberOfErrorReports();
// The record at Index; an empty record outside the table.
const TErrorReport& GetErrorReport(int Index);
std::string GetErrorReportDate(int Index);
std::string GetErrorReportText(int Index);
// Deletes the crash report file; a missing file is no error.
void DeleteErrorFile();
// "Send" in the "Error Report" dialog, which showed the first Count
// reports: they may be sent, the last of them with the comment.
void AgreeToErrorReports(int Count, const char* Comment);
// "Cancel" there: the first Count reports go from the table and from the
// crash report file; the later ones stay in both.
void DeclineErrorReports(int Count);
// After they were sent: the reports the player agreed to go from the table
// and from the crash report file.
void RemoveAgreedErrorReports();
// The index of the first report with the title, date and lines of Report;
// -1 when there is none.
int FindErrorReport(const TErrorReport& Report);
// The report at Index goes from the table and from the crash report file.
void RemoveErrorReport(int Index);
// The crash report file holds the reports of the table and nothing else
// (written beside it and renamed over it); without reports it is deleted.
// False when it could not be written.
bool WriteErrorFile();

// The first and the last line of a record of the crash report file.
extern const char* const CRASH_RECORD_START;
extern const char* const CRASH_RECORD_END;
// A line of a record as it is written, whatever its text came from: every
// control character (a line break among them) becomes '?', and a line that
// begins with '+' or '-', which the reader takes for the start or the end of
// a record, gets a blank before it. No text can so start, end or split a
// record.
std::string CrashReportLine(const std::string& Line);
// The record of Lines (title, date, the rest) as it stands in the file, each
// line written as CrashReportLine makes it.
std::string FormatCrashReportRecord(const std::vector<std::string>& Lines);
