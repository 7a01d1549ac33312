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
  // 1 ("Send"): the shown reports may be sent, the last with the comment;
  // 2 ("Cancel"): they are deleted, from the crash report file too. Every
  // event ends the dialog.
  void handleEvent(int EventID) override;

  CGUIEditArea* Reports = nullptr;
  CGUIEdit* Comment = nullptr;
  // The reports the dialog lists, from the first on.
  int Shown = 0;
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
