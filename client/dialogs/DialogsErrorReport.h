// Two housekeeping dialogs: the crash reports of the last run offered for
// sending with a comment, and the notice that the data export was written,
// with its path for the clipboard and a link to the account page.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // The reports the dialog lists, from the first on: as many whole ones as
  // its area holds. "Send" and "Cancel" act on these alone; the later ones
  // wait for the next offer.
  int Shown = 0;
};
// The characters the dialog's area holds.
constexpr size_t ERROR_REPORT_AREA_LENGTH = 4096;
// The stored reports as the dialog lists them: title, date and text, an
// empty line between two reports; as many whole reports from the first on
// as Limit characters hold. Count, when given, takes how many.
std::string JoinErrorReports(size_t Limit = SIZE_MAX, int* Count = nullptr);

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
