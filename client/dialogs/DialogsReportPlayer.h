// The three steps of a rule-violation report: choose the violated rule, add
// the details (translation and comment), verify and send. Each step works
// on the current report (not owned) and queues the next or previous step.
#pragma once

#include "gui/DialogElements.h"

class TReport;

// The text a report request gets while the previous report is processed.
extern const char* const REPORT_WAIT_TEXT;
// Seconds after a sent report during which no new report opens.
constexpr int64_t REPORT_WAIT_SECONDS = 600;

class CReportStep1Dialog : public CGUIComposite {
 public:
  explicit CReportStep1Dialog(TReport* Report);
  void handleKey(int Key) override;
  // 11 a reason chosen, 405 "Next", 2 "Cancel"; others do nothing.
  void handleEvent(int EventID) override;

  TReport* Report;
  CGUIListbox* Reasons = nullptr;
  CGUIEditArea* Explanation = nullptr;
  CGUITextRectangle* Hint = nullptr;

 private:
  void update();
};

class CReportStep2Dialog : public CGUIComposite {
 public:
  explicit CReportStep2Dialog(TReport* Report);
  // To the focused area; a white-space key into an empty area is dropped.
  // The areas' texts then go into the report.
  void handleKey(int Key) override;
  // 405 "Next", 804 "Previous", 2 "Cancel"; others do nothing.
  void handleEvent(int EventID) override;

  TReport* Report;
  CGUIEditArea* Statement = nullptr;
  CGUIEditArea* Translation = nullptr;
  CGUITextRectangle* TranslationHint = nullptr;
  CGUIEditArea* Comment = nullptr;
  CGUITextRectangle* CommentHint = nullptr;
  TFocusGroup FocusGroup;

 private:
  void update();
};

class CReportStep3Dialog : public CGUIComposite {
 public:
  explicit CReportStep3Dialog(TReport* Report);
  void handleKey(int Key) override;
  // 405 "Send", 804 "Previous"; any other event ends the dialog.
  void handleEvent(int EventID) override;

  TReport* Report;
};

// The caption of a report dialog by report kind.
const char* ReportCaption(int Kind);
