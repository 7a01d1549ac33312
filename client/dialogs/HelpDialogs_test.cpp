// The openers of the exit, download, error report, export, tutorial hint,
// survey and help dialogs with their captions and button slots, and each
// dialog's keys, texts and effects: the exit keys, the download's text and
// progress, the joined error reports with the comment and the discarded
// file, the export path on the clipboard, the hints menu and a closed
// hint's console line, the survey's text, answer states and address, and
// the help menu's six rows.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "TestMain.h"
#include "chat/Talk.h"
#include "dialogs/DialogFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/DialogsEnterExitGame.h"
#include "dialogs/DialogsErrorReport.h"
#include "dialogs/DialogsHelp.h"
#include "dialogs/DialogsTutorialHint.h"
#include "dialogs/DialogsWait.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "gui/GUIFixture.h"
#include "gui/Help.h"
#include "protocol/CommandCapture.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "shell/GameControl.h"
#include "shell/MessagePump.h"
#include "shell/Modules.h"
#include "shell/ShellFixture.h"
#include "shell/Status.h"
#include "support/ErrorReports.h"
#include "support/InstallSettings.h"
#include "tools/game/ClientCommands.h"
#include "tools/game/ReportCommands.h"

namespace {

// Records the events fired at it.
class CEventSink : public CGUIComposite {
 public:
  void handleEvent(int EventID) override { Events.push_back(EventID); }
  std::vector<int> Events;
};

// The opener callback receives nothing but the address, so the record has to live outside the
// fixture. The tests share it, hence the clearing in SetUp and between table rows.
std::vector<std::string> OpenedAddresses;
void RecordAddress(const char* Address) { OpenedAddresses.push_back(Address); }

// Brings up the shell with status, talk and skins, and swaps the address opener for RecordAddress,
// so that a test can read which addresses would have been opened. The callbacks and the install
// settings are program-wide; a test may change them because TearDown puts both back.
class HelpDialogsTest : public TCommandCapture<ShellFixture>, public TDialogAccess {
 protected:
  void SetUp() override {
    TCommandCapture<ShellFixture>::SetUp();
    InitStatus(false);
    InitTalk();
    // The exit dialog's buttons are expected to point at this window, which TargetOf reports as
    // ROOT.
    MainWindow = new CEmptyMainWindow;
    LoadGraphics();
    // Must be saved before the opener is replaced, or TearDown would restore the recorder.
    SavedCallbacks = FrameCallbacks;
    FrameCallbacks.OpenURLCallback = RecordAddress;
    OpenedAddresses.clear();
    SavedInstall = GetInstallSettings();
  }
  // Reports still stored at this point reach the check, so a test that creates error reports on
  // purpose has to clear, send or discard them itself.
  void TearDown() override {
    SetInstallSettings(SavedInstall);
    FrameCallbacks = SavedCallbacks;
    CheckErrorReportsLeft();  // before the status's end clears them
    ExitStatus();
    TCommandCapture<ShellFixture>::TearDown();
    ExitTalk();
    InitGUILookRecords();
  }
  // Takes the open frame down without answering it. SurveyAnswerStates relies on this for its
  // dialogs deleted unanswered.
  static void Close() {
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
  }
  // Returns a heap record that the tests never delete: they hand the pointer over in the message's
  // data word. A new one is therefore needed for each opening.
  static TSurveyInvitationData* Invitation(int64_t EndDate = 1700000000, const std::string& Token = "t") {
    auto* Record = new TSurveyInvitationData;
    Record->SurveyId = 4021;
    Record->Text = "Tell us!";
    Record->Link = Token;
    Record->EndDate = EndDate;
    return Record;
  }

  TFrameCallbacks SavedCallbacks;
  TInstallSettings SavedInstall;
};

// Names an event target by its role, since the addresses differ with each dialog opened.
enum ETarget { NONE, FRAME, ROOT, CONTENT };
// The expected state of one button position. Skin is compared with the button's ButtonUp, and 13
// is what the rows expect unless they say otherwise.
struct TSlot {
  const char* Label;  // null: no button
  ETarget Target;
  int Event;
  int Skin = 13;
};

// A null target and a target that is none of the three known components both give NONE.
ETarget TargetOf(CGUIModalDialog* Dialog, CGUIComponent* Target) {
  if (Target == nullptr) return NONE;
  if (Target == Dialog) return FRAME;
  if (Target == MainWindow) return ROOT;
  return Target == Dialog->Dialog ? CONTENT : NONE;
}

// Opens each dialog through its queued message and compares caption, four button slots and the
// target of Enter with a table row. A slot without a label is a check too: the dialog must have no
// button there.
TEST_F(HelpDialogsTest, TheOpenerRows) {
  // Gives the error report row a stored report to offer; the known hint below does the same for
  // the hints menu.
  SetErrorReportTitle("Debug Assertion 1100 Control.cpp 10");
  SetErrorReportDate("Thu Jan  1 00:00:00 1970");
  Settings.KnownTutorialHints.at(1) = true;
  const struct {
    const char* Name;
    // A function instead of a ready message, because some rows set the survey state or allocate a
    // record, and this must happen right before their own dialog opens.
    std::function<CMessageQueue::TMessageData()> Message;
    const char* Caption;
    TSlot Slots[4];  // OK, Cancel, third, fourth
    ETarget Enter;
  } Cases[] = {
      {"exit",
       [] {
         return CMessageQueue::TMessageData{MSG_EXIT_DIALOG, 0, 0};
       },
       "Warning",
       {{"Logout", ROOT, 506}, {"Cancel", ROOT, 2}, {"Exit", ROOT, 7}, {nullptr, NONE, 0}},
       ROOT},
      {"bug report",
       [] {
         return CMessageQueue::TMessageData{MSG_BUG_REPORT_DIALOG, 0, 0};
       },
       "Reporting",
       {{"Send", CONTENT, 1}, {"Cancel", FRAME, 2}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       NONE},
      {"help",
       [] {
         return CMessageQueue::TMessageData{MSG_HELP_MENU, 0, 0};
       },
       "Help",
       {{"Ok", FRAME, 1}, {nullptr, NONE, 0}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       FRAME},
      {"hints",
       [] {
         return CMessageQueue::TMessageData{MSG_TUTORIAL_HINTS_MENU, -1, 0};
       },
       "Tutorial Hints",
       {{"Ok", CONTENT, 1}, {"Cancel", FRAME, 2}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       CONTENT},
      {"export",
       [] {
         return CMessageQueue::TMessageData{MSG_EXPORT_SUCCESSFUL, 0, 0};
       },
       "Export successful",
       {{"Ok", FRAME, 1}, {nullptr, NONE, 0}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       FRAME},
      {"download",
       [] {
         // Data1 is the file number that DownloadText turns into the text: 3 is the object data, 4
         // in the download test the object graphics.
         return CMessageQueue::TMessageData{MSG_DOWNLOAD_DIALOG, 3, 0};
       },
       "Updating ... Please wait",
       {{"Abort", CONTENT, 2}, {nullptr, NONE, 0}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       CONTENT},
      {"error report",
       [] {
         return CMessageQueue::TMessageData{MSG_ERROR_REPORT_DIALOG, 0, 0};
       },
       "Error Report",
       {{"Send", CONTENT, 1}, {"Cancel", CONTENT, 2}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       CONTENT},
      {"hint",
       [] {
         return CMessageQueue::TMessageData{MSG_TUTORIAL_HINT, 1, 0};
       },
       "Tutorial Hint",
       {{nullptr, NONE, 0}, {"Close", CONTENT, 2}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       NONE},
      {"survey, state 0",
       [] {
         // The state decides the layout. The first invitation has "No" in the OK slot and "Ask
         // later" in the Cancel slot; from state 1 on, "Yes" takes the OK slot and "No" the Cancel
         // slot. Enter therefore changes its meaning between the first and a later invitation.
         Settings.Survey.State = SURVEY_NOT_ANSWERED;
         return CMessageQueue::TMessageData{MSG_SURVEY_INVITATION_DIALOG, MessageWord(Invitation()), 0};
       },
       "Survey Invitation",
       {{"No", CONTENT, 13}, {"Ask later", CONTENT, 1000}, {"Yes", CONTENT, 12, 23}, {nullptr, NONE, 0}},
       CONTENT},
      {"survey, state 1",
       [] {
         Settings.Survey.State = SURVEY_ASK_LATER;
         return CMessageQueue::TMessageData{MSG_SURVEY_INVITATION_DIALOG, MessageWord(Invitation()), 0};
       },
       "Survey Invitation",
       {{"Yes", CONTENT, 12, 23}, {"No", CONTENT, 13}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       CONTENT},
      {"survey, state 2",
       [] {
         Settings.Survey.State = SURVEY_ANSWERED;
         return CMessageQueue::TMessageData{MSG_SURVEY_INVITATION_DIALOG, MessageWord(Invitation()), 0};
       },
       "Survey Invitation",
       {{"Yes", CONTENT, 12, 23}, {"No", CONTENT, 13}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       CONTENT},
      {"report",
       [] {
         return CMessageQueue::TMessageData{MSG_REPORT_DIALOG, 0, MessageWord(new TReportData("Bob", false))};
       },
       "Report Name",
       {{"Next", CONTENT, 405}, {"Cancel", CONTENT, 2}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       NONE},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Open(Case.Message());
    CGUIModalDialog* Dialog = Frame();
    // If no dialog came up, the last stored error report is printed to help find the reason.
    ASSERT_NE(Dialog, nullptr) << GetErrorReportText(GetNumberOfErrorReports() - 1);
    EXPECT_STREQ(Dialog->Caption, Case.Caption);
    CGUITextButton* Buttons[4] = {Dialog->OkButton, Dialog->CancelButton, Dialog->ThirdButton, Dialog->FourthButton};
    for (int i = 0; i < 4; ++i) {
      const TSlot& Slot = Case.Slots[i];
      if (Slot.Label == nullptr) {
        EXPECT_EQ(Buttons[i], nullptr) << i;
        continue;
      }
      ASSERT_NE(Buttons[i], nullptr) << i;
      EXPECT_STREQ(Buttons[i]->Text, Slot.Label);
      EXPECT_EQ(Buttons[i]->ButtonUp, Slot.Skin);
      EXPECT_EQ(TargetOf(Dialog, Buttons[i]->EventTarget.Target), Slot.Target) << i;
      EXPECT_EQ(Buttons[i]->EventTarget.EventID, Slot.Event) << i;
    }
    // Enter has its own target, which need not be that of the OK button: "Send" in the bug report
    // goes to the content, yet the expected Enter target is NONE.
    EXPECT_EQ(TargetOf(Dialog, Dialog->OkTarget.Target), Case.Enter);
    Close();
  }
  ClearErrorReports();  // the one the error report dialog offers
}

TEST_F(HelpDialogsTest, ExitKeys) {
  CEventSink Logout, Exit;
  // Enter and L in either case fire the logout event and end the dialog; E fires the exit event
  // but leaves the action state alone; Escape and C end it without an event; another key does
  // nothing.
  const struct {
    int Key;
    std::vector<int> Logout, Exit;
    bool Ends;
  } Cases[] = {{13, {506}, {}, true}, {'L', {506}, {}, true}, {'l', {506}, {}, true},
               {'E', {}, {7}, false}, {'e', {}, {7}, false},  {27, {}, {}, true},
               {'C', {}, {}, true},   {'c', {}, {}, true},    {'x', {}, {}, false}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Key);
    Logout.Events.clear();
    Exit.Events.clear();
    // Set anew for each key, because Ends is read off as the change from this state to none.
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
    // Built directly, without a frame, so the keys tested are the ones the content handles itself.
    CExitDialog Dialog(SkinProperties.MessageText, &Logout, 506, &Exit, 7);
    Dialog.handleKey(Case.Key);
    EXPECT_EQ(Logout.Events, Case.Logout);
    EXPECT_EQ(Exit.Events, Case.Exit);
    EXPECT_EQ(GetActionState() == ACTIONSTATE_NONE, Case.Ends);
  }
  // Null targets are enough here, as only the text is read and no event is fired.
  CExitDialog Dialog(SkinProperties.MessageText, nullptr, 0, nullptr, 0);
  EXPECT_EQ(Dialog.getFullText(), EXIT_DIALOG_TEXT);
}

TEST_F(HelpDialogsTest, DownloadTextsAndProgress) {
  // Indexed by file number, so the order of the texts matters.
  const char* const Texts[] = {"Downloading new program version", "Downloading new patcher",
                               "Downloading new error dialog",    "Downloading new object data",
                               "Downloading new object graphics", "Downloading new pictures"};
  for (int File = 0; File < 6; ++File) EXPECT_EQ(DownloadText(File), Texts[File]);
  // A file beyond the first six has no text of its own and is named by its path.
  EXPECT_EQ(DownloadText(EXPORT_FILE), std::string("Downloading ") + GetFilePath(EXPORT_FILE, false));

  // The box takes its progress from this global when it is drawn, which is why each new value
  // below is followed by a draw.
  PatchProgress = 40;
  Open({MSG_DOWNLOAD_DIALOG, 4, 0});
  auto* Box = Content<CDownloadDialog>();
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Box->Text->getFullText(), "Downloading new object graphics");
  Frame()->draw(0, 0, 0);
  EXPECT_EQ(Box->Progress->Current, 40);
  // A value above the maximum is cut to it: 150 shows as 100.
  PatchProgress = 150;
  Frame()->draw(0, 0, 0);
  EXPECT_EQ(Box->Progress->Current, 100);
  EXPECT_EQ(Box->Progress->Current, Box->Progress->Maximum);
  // Escape closes the box only: the download goes on.
  Frame()->handleKey(27);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(PatchProgress, 150);
  Close();
  Open({MSG_DOWNLOAD_DIALOG, 4, 0});
  // A negative progress makes the next draw close the box.
  PatchProgress = -1;
  Frame()->draw(0, 0, 0);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  Close();
  // "Abort" goes offline and empties the queue.
  PatchProgress = 10;
  // Starts from a connected state so that going offline is a visible change; the message pushed
  // below likewise gives "Abort" something to remove.
  SetConnectionState(CONNECTED_ADMIN);
  Open({MSG_DOWNLOAD_DIALOG, 4, 0});
  GUIMessageQueue.PushMessage({MSG_SELECT_CHARACTER_DIALOG, 0, 0});
  Frame()->OkButton->EventTarget.fire();
  EXPECT_EQ(ConnectionState, OFFLINE);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  // The progress outlives the test, so it is left at the value that closes a download box.
  PatchProgress = -1;
}

TEST_F(HelpDialogsTest, ErrorReportsJoinedSentWithTheCommentOrDiscarded) {
  // Setting a title begins a new report; the date and line that follow belong to it.
  auto Add = [](const char* Title, const char* Line) {
    SetErrorReportTitle(Title);
    SetErrorReportDate("Thu Jan  1 00:00:00 1970");
    AddErrorReportLine(Line);
  };
  Add("one", "first line");
  EXPECT_EQ(JoinErrorReports(), "one\nThu Jan  1 00:00:00 1970\nfirst line");
  Add("two", "second line");
  Add("three", "third line");
  // Lines within a report are parted by one line break, reports by a blank line, and nothing
  // follows the last one.
  EXPECT_EQ(JoinErrorReports(),
            "one\nThu Jan  1 00:00:00 1970\nfirst line\n\ntwo\nThu Jan  1 00:00:00 1970\nsecond line\n\n"
            "three\nThu Jan  1 00:00:00 1970\nthird line");
  Open({MSG_ERROR_REPORT_DIALOG, 0, 0});
  auto* Dialog = Content<CErrorFileEntryDialog>();
  ASSERT_NE(Dialog, nullptr);
  EXPECT_EQ(std::string(Dialog->Reports->getText()), JoinErrorReports());
  // Typed through the frame as a user would, so this also checks that letters reach the comment
  // field.
  for (char c : std::string("walking")) Frame()->handleKey(c);
  Frame()->handleKey(13);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  // The comment is stored with a prefix and goes to the last report only, index 2 of three; the
  // first keeps an empty one.
  EXPECT_STREQ(GetErrorReport(2).Comment, "Comment: walking");
  EXPECT_STREQ(GetErrorReport(0).Comment, "");
  Close();
  // At the next login the reports go out with their comments.
  SendStoredErrorReports();
  const auto Payloads = Sent();
  // One payload for each report, in stored order, so index 2 is the report that carries the
  // comment.
  ASSERT_EQ(Payloads.size(), 3u);
  const auto Last = tools::game::DecodeErrorReport(Payloads[2]);
  ASSERT_TRUE(Last.has_value());
  EXPECT_EQ(Last->Title, "three");
  EXPECT_EQ(Last->Comment, "Comment: walking");

  // "Cancel" discards the reports and the crash report file.
  Add("one", "first line");
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // next line looks for it.
  std::ofstream(GetFilePath(ERRORLOG_FILE, false)) << "a record\n";
  // Without this check, the later one that the file is gone could pass on a file that was never
  // there.
  ASSERT_TRUE(UserFileExists("Error.txt"));
  Open({MSG_ERROR_REPORT_DIALOG, 0, 0});
  Frame()->handleKey(27);
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
  EXPECT_FALSE(UserFileExists("Error.txt"));
  Close();
}

TEST_F(HelpDialogsTest, TheExportBoxShowsThePathCopiesItAndKeepsTheButtonRight) {
  // Has to exist before the copy button fires, and takes the text in place of the system's
  // clipboard.
  CFakeClipboard Clipboard;
  Open({MSG_EXPORT_SUCCESSFUL, 0, 0});
  auto* Dialog = Content<TExportDataSuccessfulDialog>();
  ASSERT_NE(Dialog, nullptr);
  EXPECT_STREQ(Dialog->Path->getText(), GetFilePath(EXPORT_FILE, false));
  Dialog->CopyButton->EventTarget.fire();
  EXPECT_EQ(Clipboard.Text, GetFilePath(EXPORT_FILE, false));
  Dialog->handleEvent(99);  // ignored
  const TRect Button = Dialog->CopyButton->getRect();
  // The button ends flush with the dialog's right edge, whatever width the path needs.
  EXPECT_EQ(Button.x + Button.width, Dialog->getWidth());
  EXPECT_EQ(Button.y, 30);
  // A dialog no wider than the button refuses the layout.
  Dialog->setSize(Button.width, Dialog->getHeight());
  EXPECT_THROW(Dialog->updateDrawingList(), TMyException);
  Close();
}

TEST_F(HelpDialogsTest, TheHintsMenuListsKnownHintsAndOpensTheChosenOne) {
  for (int Hint : {1, 2, 5}) Settings.KnownTutorialHints.at(Hint) = true;
  const struct {
    int Select;
    int Line;
  } Cases[] = {{2, 1}, {5, 2}, {-1, 2}, {3, 2}};
  for (const auto& Case : Cases) {
    CTutorialHintMenuDialog Menu(Case.Select);
    ASSERT_EQ(Menu.Hints->Lines, 3);
    EXPECT_EQ(Menu.Hints->getLineText(0), GetTutorialHintTitle(1));
    EXPECT_EQ(Menu.Hints->getSelection(), Case.Line) << Case.Select;
  }
  // The title is matched without regard to case.
  CTutorialHintMenuDialog Menu(1);
  std::string Upper = GetTutorialHintTitle(5);
  for (char& c : Upper) c = ToUpperLatin1(c);
  Menu.Hints->setLineText(0, Upper.c_str(), GetDefaultListboxLineStyle());
  Menu.handleKey(13);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  // The hint is queued ahead of the menu, so the menu comes back after the hint.
  ASSERT_EQ(QueuedTypes(), (std::vector<int>{MSG_TUTORIAL_HINT, MSG_TUTORIAL_HINTS_MENU}));
  // A popped message belongs to the caller, hence the delete.
  auto* First = GUIMessageQueue.PopMessage();
  EXPECT_EQ(First->Data1, 5);
  delete First;
  GUIMessageQueue.ClearMessages();
  // No known hints: an empty list, and "Ok" only closes.
  for (int Hint = 0; Hint < TUTORIAL_HINT_COUNT; ++Hint) Settings.KnownTutorialHints.at(Hint) = false;
  CTutorialHintMenuDialog Empty(-1);
  EXPECT_EQ(Empty.Hints->Lines, 0);
  Empty.handleEvent(1);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

TEST_F(HelpDialogsTest, AClosedHintLeavesOneConsoleLineWithoutTags) {
  Open({MSG_TUTORIAL_HINT, 1, 0});
  ASSERT_NE(Content<CTutorialHintDialog>(), nullptr);
  EXPECT_LE(Frame()->Dialog->getWidth(), 400);
  // Enter closes the hint even though its frame has no OK button.
  Frame()->handleKey(13);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  ASSERT_NE(DefaultTextBuffer->last, nullptr);
  EXPECT_EQ(DefaultTextBuffer->LineCount, 1);
  const std::string Line = DefaultTextBuffer->last->Text;
  // The hint's text holds markup and line breaks for the dialog; the console gets it as one plain
  // line that still starts with the hint's first words.
  EXPECT_EQ(Line.find('<'), std::string::npos) << Line;
  EXPECT_EQ(Line.find('\n'), std::string::npos) << Line;
  EXPECT_EQ(Line.rfind("Welcome, adventurer!", 0), 0u) << Line;
  EXPECT_EQ(QueuedTypes(), std::vector<int>{MSG_SHOW_DEFAULT_TAB});
  Close();
  GUIMessageQueue.ClearMessages();
  // Other events are ignored.
  CTutorialHintDialog Hint(1);
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  // The hint's "Close" button uses event 2, so event 1 must leave the state set above untouched.
  Hint.handleEvent(1);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
}

TEST_F(HelpDialogsTest, TheSurveyTextTellsTheEndDateInEnglishLocalTime) {
  const char* SavedZone = std::getenv("TZ");
  // Copied because setenv may invalidate what getenv returned. Later the pointer is only compared
  // with null, to tell a variable that was unset from one that was empty.
  const std::string Zone = SavedZone != nullptr ? SavedZone : "";
  ::setenv("TZ", "America/New_York", 1);
  ::tzset();
  // A copy as well, since a later setlocale call may overwrite the returned string.
  const std::string SavedLocale = std::setlocale(LC_TIME, nullptr);
  // A non-English locale where one is installed; the month stays English.
  for (const char* Locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
    if (std::setlocale(LC_TIME, Locale) != nullptr) break;
  // 2023-11-15 02:00 UTC is November 14 in New York.
  TSurveyInvitationData Record;
  Record.Text = "Tell us!";
  Record.EndDate = 1700013600;
  EXPECT_EQ(SurveyInvitationText(Record),
            "Tell us!\n\nIf you want to take the survey later, you can access it via your account page until "
            "November 14, 2023.\n\nDo you want to take this survey right now?");
  // Morning of the same day in New York, so the zone does not shift the date here; the day is
  // written with its leading zero.
  Record.EndDate = 1704110400;  // 2024-01-01 12:00 UTC
  EXPECT_NE(SurveyInvitationText(Record).find("until January 01, 2024."), std::string::npos);
  // Beyond what local time converts: "?" for the date.
  Record.EndDate = INT64_MAX;
  EXPECT_NE(SurveyInvitationText(Record).find("until ?."), std::string::npos);
  // The checks above are EXPECTs, which continue after a failure, so locale and zone are restored
  // after a failed check too.
  std::setlocale(LC_TIME, SavedLocale.c_str());
  if (SavedZone != nullptr)
    ::setenv("TZ", Zone.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

// Covers the ways out of an invitation: a key at the frame, a key at the content, a button, and
// deletion. Escape means "later" at state 0 but "no" at state 1. Deletion without an answer turns
// state 0 into 1 and leaves 1 and 2 as they are.
TEST_F(HelpDialogsTest, SurveyAnswerStates) {
  const struct {
    const char* Name;
    int Before;
    // An empty action leaves the dialog unanswered, so that Close below is what ends it.
    std::function<void(CGUIModalDialog*)> Act;
    int After;
    bool Opens;
  } Cases[] = {
      {"Enter on the first invitation: no", 0, [](CGUIModalDialog* F) { F->handleKey(13); }, 2, false},
      {"Escape on the first invitation: later", 0, [](CGUIModalDialog* F) { F->handleKey(27); }, 1, false},
      {"Yes on the first invitation", 0, [](CGUIModalDialog* F) { F->ThirdButton->EventTarget.fire(); }, 2, true},
      {"Enter later: yes", 1, [](CGUIModalDialog* F) { F->handleKey(13); }, 2, true},
      {"Escape later: no", 1, [](CGUIModalDialog* F) { F->handleKey(27); }, 2, false},
      {"deleted unanswered at state 0", 0, [](CGUIModalDialog*) {}, 1, false},
      {"deleted unanswered at state 1", 1, [](CGUIModalDialog*) {}, 1, false},
      {"deleted unanswered at state 2", 2, [](CGUIModalDialog*) {}, 2, false},
      {"the content's own Escape at state 0", 0, [](CGUIModalDialog* F) { F->Dialog->handleKey(27); }, 1, false},
      {"the content's own Escape at state 1", 1, [](CGUIModalDialog* F) { F->Dialog->handleKey(27); }, 2, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    OpenedAddresses.clear();
    Settings.Survey.State = Case.Before;
    Open({MSG_SURVEY_INVITATION_DIALOG, MessageWord(Invitation()), 0});
    ASSERT_NE(Frame(), nullptr);
    Case.Act(Frame());
    // Comes before the checks because deleting an unanswered dialog may itself change the survey
    // state.
    Close();
    EXPECT_EQ(Settings.Survey.State, Case.After);
    EXPECT_EQ(OpenedAddresses.size(), Case.Opens ? 1u : 0u);
  }
}

TEST_F(HelpDialogsTest, TheSurveyAddressIsBuiltOnTheWebHostWithTheTokenEncoded) {
  TInstallSettings Install = GetInstallSettings();
  Install.WebHost = "www.orvek.example";
  SetInstallSettings(Install);
  // At this state "Yes" is in the OK slot, so Enter opens the address.
  Settings.Survey.State = SURVEY_ASK_LATER;
  Open({MSG_SURVEY_INVITATION_DIALOG, MessageWord(Invitation(1700000000, "a&b/c d e")), 0});
  Frame()->handleKey(13);
  ASSERT_EQ(OpenedAddresses.size(), 1u);
  // 4021 is the record's survey number. In the token, the ampersand becomes %26, the slash %2F and
  // each blank %20, so none of them can split the address.
  EXPECT_EQ(OpenedAddresses[0], "https://www.orvek.example/?4021/lang-en?token=a%26b%2Fc%20d%20e");
  Close();
  // A web host that makes no http or https address of the host opens
  // nothing.
  for (const char* Host : {"javascript:alert(1)//", "evil.example@x", "bad host"}) {
    SCOPED_TRACE(Host);
    OpenedAddresses.clear();
    Install.WebHost = Host;
    SetInstallSettings(Install);
    EXPECT_EQ(SurveyAddress(1, "t"), "");
    Open({MSG_SURVEY_INVITATION_DIALOG, MessageWord(Invitation()), 0});
    // The first Enter leaves the state at answered. That layout also has "Yes" in the OK slot, so
    // Enter keeps meaning yes for the remaining hosts.
    Frame()->handleKey(13);
    EXPECT_TRUE(OpenedAddresses.empty());
    EXPECT_EQ(Settings.Survey.State, SURVEY_ANSWERED);
    Close();
  }
}

TEST_F(HelpDialogsTest, TheHelpMenusSixRows) {
  TInstallSettings Install = GetInstallSettings();
  Install.WebHost = "www.orvek.example";
  SetInstallSettings(Install);
  const struct {
    int Row;
    const char* Button;
    // The message types expected after the click, in order. "Tutorial Hints" queues the help menu
    // behind the hints menu, so the user returns to it afterwards.
    std::vector<int> Queue;
    bool JoinsChannel;
    bool OpensPage;
  } Cases[] = {
      {0, "Client Help", {MSG_START_LENS_HELP}, false, false},
      {1, "Tutorial Hints", {MSG_TUTORIAL_HINTS_MENU, MSG_HELP_MENU}, false, false},
      {2, "Tutor Help", {}, true, false},
      {3, "Rule Violations", {MSG_MESSAGE_BOX}, false, false},
      {4, "Manual", {}, false, true},
      {5, "FAQ", {}, false, true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Button);
    // Drops what the previous row sent, so the payload count below belongs to this row alone.
    Frames.clear();
    OpenedAddresses.clear();
    Open({MSG_HELP_MENU, 0, 0});
    auto* Menu = Content<CHelpMenu>();
    ASSERT_NE(Menu, nullptr);
    EXPECT_EQ(Menu->getWidth(), 226);
    EXPECT_EQ(Menu->getHeight(), 185);
    CGUITextButton* Button = Menu->Buttons[Case.Row];
    EXPECT_STREQ(Button->Text, Case.Button);
    // Rows lie 33 apart: the last of the six starts at 165, which leaves 20 of the menu's height
    // of 185.
    EXPECT_EQ(Button->getRect().y, 33 * Case.Row);
    EXPECT_EQ(Button->ButtonUp, 21);
    Button->EventTarget.fire();
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    EXPECT_EQ(QueuedTypes(), Case.Queue);
    const auto Payloads = Sent();
    if (Case.JoinsChannel) {
      ASSERT_EQ(Payloads.size(), 1u);
      // The join command is one byte followed by the channel number in two; the end check rules
      // out trailing bytes.
      tools::game::TPayloadReader Read(Payloads[0]);
      EXPECT_EQ(Read.U8(), tools::game::CMD_JOIN_CHANNEL);
      EXPECT_EQ(Read.U16(), 7);
      EXPECT_TRUE(Read.AtEnd());
    } else {
      EXPECT_TRUE(Payloads.empty());
    }
    EXPECT_EQ(OpenedAddresses,
              Case.OpensPage ? std::vector<std::string>{"https://www.orvek.example/?"} : std::vector<std::string>{});
    if (Case.Row == 1) {
      auto* Hints = GUIMessageQueue.PopMessage();
      // No particular hint is asked for, so the menu will select its last line.
      EXPECT_EQ(Hints->Data1, -1);
      delete Hints;
    }
    if (Case.Row == 3) {
      // The box comes with the explanation, which the message owns.
      Close();
      // With the help menu's frame closed, this pass opens the queued message box, and Frame() can
      // only mean that box.
      ProcessGUIMessage();
      EXPECT_STREQ(Frame()->Caption, RULE_VIOLATIONS_CAPTION);
    }
    Close();
    GUIMessageQueue.ClearMessages();
  }
  CHelpMenu Menu(nullptr);
  // Unlike the hint and export dialogs, the help menu refuses an event it does not know with an
  // exception.
  EXPECT_THROW(Menu.handleEvent(708), TMyException);
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  Menu.handleKey(27);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
}

}  // namespace
