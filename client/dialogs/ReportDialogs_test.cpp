// The bug report and the rule-violation reports: the categories with their
// preselection and what each sends (decoded with the game server's reader),
// the report records with their reason tables, kinds, names and limits, and
// the three steps through the pump with their hints, counters, moves and the
// wait after a sent report.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestMain.h"
#include "chat/Talk.h"
#include "dialogs/DialogFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/DialogsBugreport.h"
#include "dialogs/DialogsReportPlayer.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "protocol/CommandCapture.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/Stores.h"
#include "protocol/TalkModes.h"
#include "shell/MessagePump.h"
#include "shell/ShellFixture.h"
#include "shell/Status.h"
#include "support/ErrorReports.h"
#include "tools/game/ReportCommands.h"
#include "world/Map.h"

namespace {

namespace game = tools::game;

// Runs the dialogs both ways: through the message pump, as the client opens them, and as plain
// objects on the stack whose events are called by hand. The commands sent are captured in Frames,
// which is not emptied by reading, so tests clear it before the step they want to count.
class ReportDialogsTest : public TCommandCapture<ShellFixture>, public TDialogAccess {
 protected:
  void SetUp() override {
    TCommandCapture<ShellFixture>::SetUp();
    // Talk and status first: their start-up also resets the look record.
    InitStatus(false);
    InitTalk();
    MainWindow = new CEmptyMainWindow;
    LoadGraphics();
    SetConnectionState(GAME_RUNNING);
    // The player's own position, which a map bug report falls back to when it was opened without
    // one.
    PlayerPositionX = 32100;
    PlayerPositionY = 32200;
    PlayerPositionZ = 7;
  }
  void TearDown() override {
    CheckErrorReportsLeft();  // before the status's end clears them
    ExitStatus();
    TCommandCapture<ShellFixture>::TearDown();
    ExitTalk();
    InitGUILookRecords();
  }

  // Sends the text key by key, so it lands in whatever field has the focus and passes the filters
  // and limits of that field. The cast keeps characters above 127 from turning into negative key
  // codes.
  static void Type(CGUIComponent* Dialog, const std::string& Text) {
    for (char c : Text) Dialog->handleKey(static_cast<unsigned char>(c));
  }

  // Expects each captured payload to be a bug report: a command of another kind fails the test
  // instead of being passed over.
  std::vector<game::TBugReport> BugReports() {
    std::vector<game::TBugReport> List;
    for (const TBytes& Payload : Sent()) {
      const auto Report = game::DecodeBugReport(Payload);
      EXPECT_TRUE(Report.has_value());
      if (Report) List.push_back(*Report);
    }
    return List;
  }
  // The same for rule-violation reports, decoded with the reader of the game server, so the tests
  // check the bytes sent and not just the dialog's fields.
  std::vector<game::TRuleViolationReport> Reports() {
    std::vector<game::TRuleViolationReport> List;
    for (const TBytes& Payload : Sent()) {
      const auto Report = game::DecodeRuleViolationReport(Payload);
      EXPECT_TRUE(Report.has_value());
      if (Report) List.push_back(*Report);
    }
    return List;
  }
  // The last line of the server log, or "".
  static std::string LastServerLogLine() {
    CTextBuffer* Log = ServerMessagesTextBuffer;
    return Log != nullptr && Log->last != nullptr ? Log->last->Text : "";
  }
};

// ---------------------------------------------------------------------------
// The bug report.

TEST_F(ReportDialogsTest, TheBugReportPreselectsByWhatItWasOpenedWith) {
  // What the dialog was opened with decides the category: a position wins over a message, as the
  // first case has both, and a message counts only if it has a text, so a speaker alone ends in
  // category 3 like nothing at all. Texts that do not belong to the category are not sent: the
  // first case expects an empty speaker and text.
  const struct {
    const char* Name;
    TCoordinate* Position;
    TBugReportText* Texts;
    int Category;
    game::TBugReport Sent;
  } Cases[] = {
      {"a position",
       new TCoordinate{32000, 32001, 6},
       new TBugReportText{"Ann", "a line"},
       0,
       {0, "broken", 32000, 32001, 6, "", ""}},
      {"a message pair", nullptr, new TBugReportText{"Ann", "teh line"}, 1, {1, "broken", 0, 0, 0, "Ann", "teh line"}},
      {"a speaker without text", nullptr, new TBugReportText{"Ann", ""}, 3, {3, "broken", 0, 0, 0, "", ""}},
      {"neither", nullptr, nullptr, 3, {3, "broken", 0, 0, 0, "", ""}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Frames.clear();
    // The position and the texts travel as raw pointers in the message words. The test does not
    // touch them again, so each case needs objects of its own.
    GUIMessageQueue.PushMessage({MSG_BUG_REPORT_DIALOG, MessageWord(Case.Position), MessageWord(Case.Texts)});
    Pass();
    // On failure this prints the first error report, since an error while opening would otherwise
    // show up as a missing window and nothing more.
    ASSERT_NE(Frame(), nullptr) << GetErrorReportText(0);
    ASSERT_EQ(std::string(Frame()->Caption), "Reporting");
    auto* Dialog = Content<CBugreportDialog>();
    ASSERT_NE(Dialog, nullptr);
    EXPECT_EQ(Dialog->Categories->getSelection(), Case.Category);
    EXPECT_STREQ(Frame()->OkButton->Text, "Send");
    // Enter reaches the comment as a line break.
    Type(Frame(), "broken");
    Frame()->handleKey(13);
    EXPECT_STREQ(Dialog->Comment->getText(), "broken\n");
    // Takes the line break from the Enter check out again, so that the comment sent is plain
    // "broken".
    Dialog->Comment->setText("broken");
    Frame()->OkButton->EventTarget.fire();
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    const auto List = BugReports();
    ASSERT_EQ(List.size(), 1u);
    EXPECT_EQ(List[0].Category, Case.Sent.Category);
    EXPECT_EQ(List[0].Comment, "broken");
    EXPECT_EQ(List[0].X, Case.Sent.X);
    EXPECT_EQ(List[0].Y, Case.Sent.Y);
    EXPECT_EQ(List[0].Z, Case.Sent.Z);
    EXPECT_EQ(List[0].Speaker, Case.Sent.Speaker);
    EXPECT_EQ(List[0].Text, Case.Sent.Text);
    Pass();
    EXPECT_EQ(ModalWindow, nullptr);
  }
}

TEST_F(ReportDialogsTest, EveryCategorySendsItsFieldsAndMapWithoutPositionTheOwn) {
  for (int Category = 0; Category < BUG_CATEGORY_COUNT; ++Category) {
    SCOPED_TRACE(BUG_CATEGORIES[Category]);
    Frames.clear();
    // Built on the stack without the pump and without a position, so category 0 has nothing but
    // the player's own position to send.
    CBugreportDialog Dialog;
    // Speaker and message are set for each category on purpose: the checks below show that they
    // are sent with category 1 and left out of the others.
    Dialog.Speaker = "Bob";
    Dialog.Message = "a line";
    Dialog.Categories->select(Category);
    Dialog.Comment->setText("see here");
    // Event 1 is called directly here in place of a click on "Send".
    Dialog.handleEvent(1);
    const auto List = BugReports();
    ASSERT_EQ(List.size(), 1u);
    EXPECT_EQ(List[0].Category, Category);
    EXPECT_EQ(List[0].Comment, "see here");
    if (Category == 0) {
      // These are the coordinates that SetUp() gave the player.
      EXPECT_EQ(List[0].X, 32100);
      EXPECT_EQ(List[0].Y, 32200);
      EXPECT_EQ(List[0].Z, 7);
    }
    EXPECT_EQ(List[0].Speaker, Category == 1 ? "Bob" : "");
    EXPECT_EQ(List[0].Text, Category == 1 ? "a line" : "");
  }
  // An empty comment sends nothing; the dialog still ends.
  Frames.clear();
  // A dialog on the stack has not gone through the pump, so the modal state is set by hand;
  // otherwise the check that the dialog ends would hold without it doing anything.
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  CBugreportDialog Empty;
  Empty.handleEvent(1);
  EXPECT_TRUE(Frames.empty());
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
}

// ---------------------------------------------------------------------------
// The report records.

TEST_F(ReportDialogsTest, ReasonTablesByKindWithTheirCodes) {
  // One record for each kind: the flag makes the difference between a name and a bot, and the id
  // with a text makes a statement.
  TReportData Name("Bob", false), Statement(9, "Bob", "text"), Bot("Bob", true);
  const struct {
    TReportData* Data;
    int Kind;
    int Count;
    uint32_t RacistCode;
  } Cases[] = {{&Name, 0, 15, 0}, {&Statement, 1, 28, 5}, {&Bot, 2, 1, 13}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Kind);
    TReport* Report = Case.Data->createReport();
    ASSERT_NE(Report, nullptr);
    EXPECT_EQ(Report->getKind(), Case.Kind);
    ASSERT_EQ(Report->getNumberOfReasons(), Case.Count);
    // The bot table has a single row, so its row 0 is checked; the other two tables have "racist"
    // in row 1, with code 0 for names and 5 for statements.
    EXPECT_EQ(Report->getReasons()[Case.Kind == 2 ? 0 : 1].Code, Case.RacistCode);
    for (int i = 0; i < Case.Count; ++i) {
      const TReportReason& Reason = Report->getReasons()[i];
      EXPECT_NE(std::strlen(Reason.Title), 0u);
      if (Case.Kind == 0) {
        EXPECT_NE(std::strstr(Reason.Explanation, "Examples:"), nullptr) << Reason.Title;
      }
      if (Case.Kind == 1) {
        EXPECT_EQ(std::string(Reason.Explanation).rfind("Statements can be reported if", 0), 0u) << Reason.Title;
      }
    }
    EXPECT_EQ(Report->TranslationLimit, Case.Kind == 2 ? 0 : 300);
    // A limit of 0 means that there is no translation buffer at all, not an empty one.
    EXPECT_EQ(Report->Translation == nullptr, Case.Kind == 2);
    EXPECT_FALSE(Report->hasValidReason());
    // One past the last row is the first index that must be refused, and the selected reason must
    // then be null; the last row itself is valid.
    Report->ReasonIndex = Case.Count;
    EXPECT_FALSE(Report->hasValidReason());
    EXPECT_EQ(Report->getSelectedReason(), nullptr);
    Report->ReasonIndex = Case.Count - 1;
    EXPECT_TRUE(Report->hasValidReason());
  }
  // The reports are still alive here because their records own them.
  EXPECT_STREQ(Name.Report->getReasons()[1].Title, "racist");
  EXPECT_STREQ(Statement.Report->getReasons()[1].Title, "racist");
  EXPECT_EQ(Name.Report->getReasons()[0].Code, 0u);
  EXPECT_EQ(Statement.Report->getReasons()[0].Code, 5u);
}

TEST_F(ReportDialogsTest, KindsNamesAndTranslationLimits) {
  const struct {
    const char* Name;
    TReportData* Data;
    int Kind;
    // Null where the exact name is not compared; the length check below still applies, so a
    // speaker of 40 characters has to end up with fewer than 30.
    const char* Stored;
  } Cases[] = {
      {"a name", new TReportData("  Bob  ", false), 0, "Bob"},
      {"a bot", new TReportData("Bob", true), 2, "Bob"},
      {"no name", new TReportData(nullptr, true), -1, ""},
      {"a name of 30 characters", new TReportData(std::string(30, 'a').c_str(), false), -1, ""},
      {"a name of 29 characters", new TReportData(std::string(29, 'a').c_str(), false), 0, nullptr},
      {"a statement", new TReportData(5, "Bob", "hello"), 1, "Bob"},
      {"a statement without id", new TReportData(0, "Bob", "hello"), 0, "Bob"},
      {"a statement without text", new TReportData(5, "Bob", ""), 0, "Bob"},
      {"a long speaker", new TReportData(5, std::string(40, 's').c_str(), "x"), 1, nullptr},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(Case.Data->getReportKind(), Case.Kind);
    if (Case.Stored != nullptr) {
      EXPECT_STREQ(Case.Data->Name, Case.Stored);
    }
    EXPECT_LT(std::strlen(Case.Data->Name), 30u);
    // Kind -1 and a null report go together: no name, or a name too long to store, leaves nothing
    // to report.
    EXPECT_EQ(Case.Data->createReport() == nullptr, Case.Kind == -1);
    // Deletes the report just created as well, since the record owns it.
    delete Case.Data;
  }
  TReportData Data("Bob", false);
  TReport* Report = Data.createReport();
  // The blanks around the word are trimmed before it is stored. The limit is exact: 301 characters
  // are refused and 300 are taken.
  Report->setTranslation("  hallo  ");
  EXPECT_STREQ(Report->Translation, "hallo");
  Report->setTranslation(std::string(301, 'x').c_str());  // too long: kept as it was
  EXPECT_STREQ(Report->Translation, "hallo");
  Report->setTranslation(std::string(300, 'x').c_str());
  EXPECT_EQ(std::strlen(Report->Translation), 300u);
  TReportData BotData("Bob", true);
  BotData.createReport()->setTranslation("ignored");
  // Bot reports have no buffer, so the text is ignored without an error.
  EXPECT_EQ(BotData.Report->Translation, nullptr);
}

// ---------------------------------------------------------------------------
// The steps.

TEST_F(ReportDialogsTest, ThreeStepsWithHintsCountersAndMovesSendTheReport) {
  // The last word of the message carries the record. Statement id 77 with a speaker and a text
  // makes it a statement report, and the id has to come out unchanged at the end.
  GUIMessageQueue.PushMessage({MSG_REPORT_DIALOG, 0, MessageWord(new TReportData(77, "Bob", "you fool"))});
  Pass();
  ASSERT_STREQ(Frame()->Caption, "Report Statement");
  EXPECT_STREQ(Frame()->OkButton->Text, "Next");
  EXPECT_STREQ(Frame()->CancelButton->Text, "Cancel");
  EXPECT_EQ(Frame()->ThirdButton, nullptr);
  auto* Step1 = Content<CReportStep1Dialog>();
  ASSERT_NE(Step1, nullptr);
  // One line for each row of the statement table, so a line number is also the index of the
  // reason.
  EXPECT_EQ(Step1->Reasons->Lines, 28);
  EXPECT_EQ(Step1->Hint->getFullText(), "Please select a reason.");
  Frame()->OkButton->EventTarget.fire();  // no reason: nothing happens
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  Step1->Reasons->select(1);
  // Event 11 is called by hand after select(); the step then clears its hint and shows the
  // explanation of the chosen reason.
  Step1->handleEvent(11);
  EXPECT_EQ(Step1->Hint->getFullText(), "");
  EXPECT_EQ(std::string(Step1->Explanation->getText()).rfind("Statements can be reported if", 0), 0u);
  Frame()->handleKey(13);  // Enter does not go on
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  Frame()->OkButton->EventTarget.fire();
  // Moving between steps goes through the queue, so each move needs a Pass() before the next step
  // exists. The content is then fetched anew, because the old step is gone.
  Pass();

  auto* Step2 = Content<CReportStep2Dialog>();
  ASSERT_NE(Step2, nullptr);
  EXPECT_STREQ(Frame()->ThirdButton->Text, "Previous");
  ASSERT_NE(Step2->Statement, nullptr);
  EXPECT_STREQ(Step2->Statement->getText(), "you fool");
  ASSERT_NE(Step2->Translation, nullptr);
  // The translation has the focus first, so the typing below goes there until the focus is moved
  // to the comment.
  EXPECT_EQ(Step2->FocusGroup.Active, Step2->Translation);
  EXPECT_EQ(Step2->TranslationHint->getFullText(), "300 characters left");
  Type(Frame(), "du Narr");
  // "du Narr" has 7 characters, and 300 - 7 leaves 293.
  EXPECT_EQ(Step2->TranslationHint->getFullText(), "293 characters left");
  EXPECT_EQ(Step2->CommentHint->getFullText(), "Please enter a comment.");
  Step2->FocusGroup.setActive(Step2->Comment);
  Type(Frame(), "  rude  ");  // the leading blanks are dropped
  EXPECT_STREQ(Step2->Comment->getText(), "rude  ");
  // The field keeps the two blanks at the end, while the report stores the trimmed text. The hint
  // counts the field: "rude  " is 6 characters, which leaves 294.
  EXPECT_STREQ(CurrentReportData->Report->Comment, "rude");
  EXPECT_EQ(Step2->CommentHint->getFullText(), "294 characters left");
  Frame()->OkButton->EventTarget.fire();
  Pass();

  auto* Step3 = Content<CReportStep3Dialog>();
  ASSERT_NE(Step3, nullptr);
  EXPECT_STREQ(Frame()->OkButton->Text, "Send");
  // Back to step 1 and forward again: the reason and the texts stay.
  Frame()->ThirdButton->EventTarget.fire();
  Pass();
  ASSERT_NE(Content<CReportStep2Dialog>(), nullptr);
  // The step is filled from the report when it opens again, so the comment comes back trimmed,
  // without the blanks typed at its end.
  EXPECT_STREQ(Content<CReportStep2Dialog>()->Comment->getText(), "rude");
  EXPECT_STREQ(Content<CReportStep2Dialog>()->Translation->getText(), "du Narr");
  Frame()->ThirdButton->EventTarget.fire();
  Pass();
  ASSERT_NE(Content<CReportStep1Dialog>(), nullptr);
  // The choice is restored from the report's ReasonIndex, so going on does not need a new
  // selection.
  EXPECT_EQ(Content<CReportStep1Dialog>()->Reasons->getSelection(), 1);
  Frame()->OkButton->EventTarget.fire();
  Pass();
  Frame()->OkButton->EventTarget.fire();
  Pass();
  ASSERT_NE(Content<CReportStep3Dialog>(), nullptr);
  // Drops whatever was captured on the way through the steps, so that the single report below is
  // the one sent by this click.
  Frames.clear();
  Frame()->OkButton->EventTarget.fire();
  const auto List = Reports();
  ASSERT_EQ(List.size(), 1u);
  EXPECT_EQ(List[0].Kind, 1);
  EXPECT_EQ(List[0].Reason, 5);
  EXPECT_EQ(List[0].Name, "Bob");
  EXPECT_EQ(List[0].Comment, "rude");
  EXPECT_EQ(List[0].Translation, "du Narr");
  EXPECT_EQ(List[0].StatementId, 77u);
  // Sending a report records the time, and the wait before the next report counts from there.
  EXPECT_EQ(LastReportTime, platform::sys::WallClockSeconds());
  Pass();
  EXPECT_EQ(ModalWindow, nullptr);
}

TEST_F(ReportDialogsTest, NameAndBotReportsSendTheirKinds) {
  const struct {
    bool Bot;
    int Reason;
    const char* Caption;
    game::TRuleViolationReport Sent;
  } Cases[] = {{false, 1, "Report Name", {0, 0, "Cid", "bad name", "", 0}},
               {true, 0, "Report Bot/Macro", {2, 13, "Cid", "bad name", "", 0}}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Caption);
    // The first case sends a report and so starts the wait; without this reset the second request
    // would be refused.
    LastReportTime = 0;
    Frames.clear();
    GUIMessageQueue.PushMessage({MSG_REPORT_DIALOG, 0, MessageWord(new TReportData("Cid", Case.Bot))});
    Pass();
    ASSERT_STREQ(Frame()->Caption, Case.Caption);
    // An index into the table of the kind: row 1 of the name reasons has code 0, and the only bot
    // reason has code 13.
    Content<CReportStep1Dialog>()->Reasons->select(Case.Reason);
    Content<CReportStep1Dialog>()->handleEvent(11);
    Frame()->OkButton->EventTarget.fire();
    Pass();
    auto* Step2 = Content<CReportStep2Dialog>();
    ASSERT_NE(Step2, nullptr);
    EXPECT_EQ(Step2->Statement, nullptr);
    EXPECT_EQ(Step2->Translation != nullptr, !Case.Bot);
    // A bot report has no translation field, so the focus starts in the comment. For a name report
    // it has to be moved there before typing.
    EXPECT_EQ(Step2->FocusGroup.Active, Case.Bot ? Step2->Comment : Step2->Translation);
    Step2->FocusGroup.setActive(Step2->Comment);
    Type(Step2, "bad name");
    Frame()->OkButton->EventTarget.fire();
    Pass();
    // This is the "Send" button of step 3; the click before it only moved on from step 2.
    Frame()->OkButton->EventTarget.fire();
    const auto List = Reports();
    ASSERT_EQ(List.size(), 1u);
    EXPECT_EQ(List[0].Kind, Case.Sent.Kind);
    EXPECT_EQ(List[0].Reason, Case.Sent.Reason);
    EXPECT_EQ(List[0].Name, "Cid");
    EXPECT_EQ(List[0].Comment, "bad name");
    Pass();
  }
}

TEST_F(ReportDialogsTest, ThreeHundredCharactersLeaveNoneAndABlankCommentCannotStart) {
  // A bot record, so the comment has the focus from the start and Type() reaches it without a
  // change of focus.
  TReportData Data("Bob", true);
  TReport* Report = Data.createReport();
  CReportStep2Dialog Step2(Report);
  Type(&Step2, " \t");
  EXPECT_STREQ(Step2.Comment->getText(), "");
  EXPECT_FALSE(Report->hasComment());
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  // The step has to refuse to go on by itself: the modal state stays and no message for the next
  // step is queued.
  Step2.handleEvent(405);  // no comment: nothing happens
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  // Ten characters more than the limit: the field stops taking keys at 300, and the report holds
  // the same 300.
  Type(&Step2, std::string(310, 'x'));
  EXPECT_EQ(Step2.Comment->getTextLength(), 300);
  EXPECT_EQ(Step2.CommentHint->getFullText(), "0 characters left");
  EXPECT_EQ(std::strlen(Report->Comment), 300u);
}

TEST_F(ReportDialogsTest, TheWaitAfterASentReportAndTheServersClearing) {
  // Handles a single message, so that the test sees the effect of this request alone. Each call
  // needs a new record, because the pump installs it as the current one.
  auto Request = [] {
    GUIMessageQueue.PushMessage({MSG_REPORT_DIALOG, 0, MessageWord(new TReportData("Bob", false))});
    ProcessGUIMessage();
  };
  // The cases are offsets from this one reading of the clock. The wait is 600 seconds and ends
  // exactly there: 599 is refused, 600 opens.
  const int64_t Now = platform::sys::WallClockSeconds();
  const struct {
    const char* Name;
    int64_t LastReport;
    bool Opens;
  } Cases[] = {
      {"599 s after", Now - 599, false},
      {"600 s after", Now - 600, true},
      {"599 s before (a clock set back)", Now + 599, false},
      {"never", 0, true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    LastReportTime = Case.LastReport;
    Request();
    EXPECT_EQ(ModalWindow != nullptr, Case.Opens);
    if (!Case.Opens) {
      // A refused request is answered with a line in the server log instead of a window.
      ASSERT_EQ(LastServerLogLine(), REPORT_WAIT_TEXT);
      EXPECT_EQ(ServerMessagesTextBuffer->last->Mode, TALK_INFO_MESSAGE);
      // Emptied so that a line left by this case cannot satisfy the check of the next one.
      ServerMessagesTextBuffer->clear();
      EXPECT_STREQ(CurrentReportData->Name, "Bob");  // installed, not opened
    }
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
  }
  // A server text of mode 38 sets the time to 0 (the packet tests check
  // that); the next request opens.
  LastReportTime = 0;
  Request();
  EXPECT_NE(ModalWindow, nullptr);
}

TEST_F(ReportDialogsTest, AnIncompleteReportSendsNothingAndLeavesNoWait) {
  TReportData Data("Bob", false);
  TReport* Report = Data.createReport();
  Report->ReasonIndex = 2;  // a reason, but no comment
  CReportStep3Dialog Step3(Report);
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  // Step 3 checks the report once more before sending. Without a comment it sends nothing and
  // leaves LastReportTime alone, so the player can start a new report without waiting; the dialog
  // ends all the same.
  Step3.handleEvent(405);
  EXPECT_TRUE(Frames.empty());
  EXPECT_EQ(LastReportTime, 0);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
}

}  // namespace
