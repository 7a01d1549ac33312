// Two housekeeping dialogs: the crash reports of the last run offered for
// sending with a comment, and the notice that the data export was written,
// with its path for the clipboard and a link to the account page.
#pragma once

#include <string>

#include "gui/DialogElements.h"

class CErrorFileEntryDialog : public CGUIComposite {
 public:
  CErrorFileEntryDialog();
  // Enter is event 1, Escape event 2; other keys go to the comment.
  void handleKey(int Key) override;
  // 1 keeps the comment with the last report, 2 discards every report and
  // the crash report file; every event ends the dialog.
  void handleEvent(int EventID) override;

  CGUIEditArea* Reports = nullptr;
  CGUIEdit* Comment = nullptr;
};
// The stored reports as the dialog lists them: title, date and text, an
// empty line between two reports.
std::string JoinErrorReports();

class TExportDataSuccessfulDialog : public CGUIComposite {
 public:
  explicit TExportDataSuccessfulDialog(TURLCallback OpenURL);
  // Moves the copy button to the right edge.
  void updateDrawingList() override;
  // 43 puts the path on the clipboard; others are ignored.
  void handleEvent(int EventID) override;

  CGUIEdit* Path = nullptr;
  CGUITextButton* CopyButton = nullptr;
};
