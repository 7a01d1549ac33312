/*
 * Offers the crash reports on file with a comment line, and in a second dialog shows where the
 * data export was saved. JoinErrorReports builds the text and tells how many reports went into it;
 * the first dialog keeps that number in Shown and hands it to the agree or decline call, so the
 * answer covers what was on screen. The export dialog sends its copy button's event to itself and
 * reads the path back from its edit.
 */
#include "dialogs/DialogsErrorReport.h"

#include "gui/ActionState.h"
#include "support/ErrorReports.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/SysInc.h"

// Takes whole reports in order and stops at the first that does not fit, even if a later one
// would, so the count also says which reports are in the text. With a Limit of 100 and two reports
// of 60 and 50 characters, the second needs 52 with its separator; 112 is too many, so Count
// becomes 1.
std::string JoinErrorReports(size_t Limit, int* Count) {
  std::string Text;
  int Joined = 0;
  for (; Joined < GetNumberOfErrorReports(); ++Joined) {
    // The separator belongs to the report that follows it, so the limit check below counts it too.
    std::string Report = Joined > 0 ? "\n\n" : "";
    Report += GetErrorReport(Joined).Title;
    Report += "\n";
    Report += GetErrorReportDate(Joined);
    Report += "\n";
    Report += GetErrorReportText(Joined);
    // Leaving before the increment keeps Joined at the number of reports really appended.
    if (Text.size() + Report.size() > Limit) break;
    Text += Report;
  }
  if (Count != nullptr) *Count = Joined;
  return Text;
}

// The same length sizes the area and limits the join, so the joined text fits. The join also fills
// Shown, which handleEvent needs later.
CErrorFileEntryDialog::CErrorFileEntryDialog() {
  ORVEK_TRY {
    const TSize& Size = SkinProperties.ErrorFileEntryDialog.Size;
    setSize(Size.width, Size.height);
    const TTextStyle& Style = SkinProperties.MessageText;
    auto* Intro = new CGUITextRectangle(Style,
                                        "At your last visit in Orvek your client crashed and created a detailed error "
                                        "report.\nPlease help us to improve the game by sending us this report.\n\n"
                                        "Error report:",
                                        false, 0, 0, Size.width, 56);
    addChildLast(Intro);
    setChildGeometry(Intro, 0, 0, 0, 56);
    Reports = new CGUIEditArea(static_cast<int>(ERROR_REPORT_AREA_LENGTH), true);
    addChildLast(Reports);
    setChildGeometry(Reports, 0, 57, 0, 174);
    // A report is shorter than the area (its parts are bounded), so the
    // first one always shows.
    Reports->setTextAndScroll(JoinErrorReports(ERROR_REPORT_AREA_LENGTH, &Shown).c_str(), true);
    auto* Ask = new CGUITextRectangle(Style, "Please tell us what you were doing just before the crash:\n", false, 0,
                                      253, Size.width, 14);
    addChildLast(Ask);
    setChildGeometry(Ask, 0, 253, 0, 14);
    Comment = new CGUIEdit(511, false);
    addChildLast(Comment);
    setChildGeometry(Comment, 0, 268, 0, 16);
    Comment->setFocus(true);
  }
  ORVEK_CATCH0()
}

// Enter and Escape never reach the comment edit.
void CErrorFileEntryDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER)
      handleEvent(1);
    else if (Key == GUIKEY_ESCAPE)
      handleEvent(2);
    else
      Comment->handleKey(Key);
  }
  ORVEK_CATCH1(Key)
}

// Event 1 must read the comment before the action state is reset. Events other than 1 and 2 leave
// the reports untouched.
void CErrorFileEntryDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    // Only the reports the dialog showed: one recorded while it was open
    // waits for the next offer.
    if (EventID == 1)
      AgreeToErrorReports(Shown, Comment->getText());
    else if (EventID == 2)
      DeclineErrorReports(Shown);
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

// The copy button starts at x 0; the closing updateDrawingList call puts it in place, so it has to
// come after setSize and after the button exists.
TExportDataSuccessfulDialog::TExportDataSuccessfulDialog(TURLCallback OpenURL) {
  ORVEK_TRY {
    const TSize& Size = SkinProperties.ExportDataSuccessfulDialog.Size;
    setSize(Size.width, Size.height);
    const TTextStyle& Style = SkinProperties.MessageText;
    auto* Text =
        new CGUITextRectangle(Style, "VIP list and Automap successfully saved to file:\n", false, 0, 0, Size.width, 70);
    addChildLast(Text);
    setChildGeometry(Text, 0, 0, 0, 70);
    const char* File = GetFilePath(EXPORT_FILE, false);
    Path = new CGUIEdit(static_cast<int>(std::string(File).size()), true);
    addChildLast(Path);
    setChildGeometry(Path, 0, 30, 250, 16);
    Path->setText(File);
    CopyButton = new CGUITextButton("Copy to Clipboard", 21, 22, nullptr, 0, 30, this, 43);
    addChildLast(CopyButton);
    auto* Line = new CGUIDecorateLine(true);
    addChildLast(Line);
    setChildGeometry(Line, 0, 74, 0, 2);
    const std::string Account = MakeOperatorAddress("/account/management?");
    auto* Link = new CGUILink("Orvek Migration Tool", "Goto", Account.c_str(), OpenURL, Style);
    addChildLast(Link);
    setChildGeometry(Link, 0, 91, 0, 20);
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

// Right-aligns the button from the current widths and keeps its y: a dialog 300 wide with a button
// 90 wide gives x 210. A dialog no wider than the button fails the check.
void TExportDataSuccessfulDialog::updateDrawingList() {
  ORVEK_TRY {
    const int PositionX = getWidth() - CopyButton->getWidth();
    ORVEK_CHECK(PositionX > 0);
    CopyButton->setPosition(PositionX, CopyButton->getRect().y);
    CGUIComposite::updateDrawingList();
  }
  ORVEK_CATCH0()
}

// 43 is the event the constructor gave the copy button. The action state is not touched, so
// copying does not end the dialog here.
void TExportDataSuccessfulDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 43) SetClipboardText(Path->getText());
  }
  ORVEK_CATCH1(EventID)
}
