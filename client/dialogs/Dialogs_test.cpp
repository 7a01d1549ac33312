// The openers (caption, content, every button slot with its label, skins,
// target and event, the Enter and Escape targets) and the pump with the
// stacked dialog: back-to-back dialogs, messages posted to the front, null
// openers, stacking while stacked, pop and end with nothing stacked, and a
// stacked box that ends itself.
#include "dialogs/Dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs/DialogFixture.h"
#include "dialogs/ServerModalDialog.h"
#include "dialogs/YesNoDialog.h"
#include "graphics/Graphics.h"
#include "gui/ActionState.h"
#include "gui/DialogElements.h"
#include "gui/DialogStack.h"
#include "gui/DialogsGeneric.h"
#include "protocol/CommandCapture.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "shell/InputRouting.h"
#include "shell/MessagePump.h"
#include "shell/ShellFixture.h"
#include "tools/game/ClientCommands.h"

namespace {

// Records the events fired at it.
class CEventSink : public CGUIComposite {
 public:
  // Stores the event and does nothing else, so a test sees which events came, in what order and
  // how often.
  void handleEvent(int EventID) override { Events.push_back(EventID); }
  std::vector<int> Events;
};

// Names the target of an event, so that a table can state it before the dialog exists. Kind()
// turns the real pointers into these values.
enum ETargetKind { NONE, FRAME, ROOT, CONTENT };

// What a button should look like and fire. For the Enter and Escape entries only Target and
// EventID are compared; their labels are left empty.
struct TSlot {
  const char* Label;  // null: no button in the slot
  ETargetKind Target;
  int EventID;
};

// One message for the pump and the frame it should produce. ContentClass selects which cast the
// test tries on the content; a word other than the three would check nothing.
struct TOpenerCase {
  const char* Name;
  CMessageQueue::TMessageData Message;
  const char* Caption;
  const char* ContentClass;  // "wrap", "format", "yesno"
  TSlot Slots[4];            // OK, Cancel, third, fourth
  TSlot Enter;
  TSlot Escape;
};

class DialogsTest : public ShellFixture, public TDialogAccess {
 protected:
  // The base fixture comes first. MainWindow is the object that ROOT stands for in the tables, so
  // it has to exist before a dialog is opened.
  void SetUp() override {
    ShellFixture::SetUp();
    LoadGraphics();
    MainWindow = new CEmptyMainWindow;
  }
  void TearDown() override {
    ShellFixture::TearDown();
    InitGUILookRecords();
  }

  static ETargetKind Kind(CGUIModalDialog* Dialog, CGUIComponent* Target) {
    // Null has to be tested first: with MainWindow or the content also null, a missing target
    // would otherwise count as ROOT or CONTENT. A pointer to anything else gives NONE too, and so
    // fails a slot that expects a real target.
    if (Target == nullptr) return NONE;
    if (Target == Dialog) return FRAME;
    if (Target == MainWindow) return ROOT;
    if (Target == Dialog->Dialog) return CONTENT;
    return NONE;
  }

  // A window that the pump would open, for stacking by hand.
  CGUIComponent* Box(const char* Caption) { return OpenMessageBox(Caption, "text"); }
  static std::string CaptionOf(CGUIComponent* Window) {
    // The cast of a null window gives null, so a closed dialog has the caption "" and can be
    // compared like an open one.
    auto* Dialog = dynamic_cast<CGUIModalDialog*>(Window);
    return Dialog != nullptr ? Dialog->Caption : "";
  }
};

// Each case takes the client's own road: the message is queued, one pump pass opens the dialog,
// and a second pass after the state has been set to none removes it. The next case therefore
// starts with no window.
TEST_F(DialogsTest, EveryBuiltOpenerSetsItsCaptionContentAndSlots) {
  const char* const Export =
      "Use this option to export your VIP list and Automap\ninto a single file, which can then be processed by\n"
      "the Orvek Migration Tool.\nPlease note that this process may take some time to\ncomplete. We strongly "
      "recommend you do not start it\nunless your character is safely located in a secure\narea such as a "
      "protection zone.Would you like to continue?";
  // Two patterns recur. Plain boxes have one "Ok" and aim at their own frame, with Escape firing
  // event 2 although there is no Cancel button. The yes/no cases aim at the main window, where
  // Enter fires the same event as the first button and Escape the same as the second.
  const TOpenerCase Cases[] = {
      {"message box",
       {MSG_MESSAGE_BOX, MessageWord("Sorry"), MessageText("Wrong password.")},
       "Sorry",
       "wrap",
       {{"Ok", FRAME, 1}, {nullptr, NONE, 0}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       {"", FRAME, 1},
       {"", FRAME, 2}},
      {"formatted box",
       {MSG_FORMATTED_MESSAGE_BOX, MessageWord("Info"), MessageText("<b>Hello</b> world")},
       "Info",
       "format",
       {{"Ok", FRAME, 1}, {nullptr, NONE, 0}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       {"", FRAME, 1},
       {"", FRAME, 2}},
      {"leave game",
       {MSG_CONFIRM_LEAVE_GAME, 0, 0},
       "Warning",
       "yesno",
       {{"Yes", ROOT, 506}, {"No", ROOT, 2}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       {"", ROOT, 506},
       {"", ROOT, 2}},
      {"link copy",
       {MSG_LINK_COPY_WARNING, 0, 0},
       "Link Copy Warning",
       "yesno",
       {{"Yes", ROOT, 33}, {"No", ROOT, 2}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       {"", ROOT, 33},
       {"", ROOT, 2}},
      {"account data",
       {MSG_ACCOUNT_DATA_WARNING, 0, 0},
       "Account Data Warning",
       "wrap",
       {{"Ok", FRAME, 1}, {nullptr, NONE, 0}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       {"", FRAME, 1},
       {"", FRAME, 2}},
      {"message of the day",
       {MSG_MESSAGE_OF_THE_DAY, 0, 0},
       "Message of the Day",
       "wrap",
       {{"Ok", FRAME, 1}, {nullptr, NONE, 0}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       {"", FRAME, 1},
       {"", FRAME, 2}},
      {"death",
       {MSG_DEATH_DIALOG, 1, 40},
       "You are dead",
       "yesno",
       {{"Ok", ROOT, 510}, {"Cancel", ROOT, 506}, {"Store", ROOT, 920}, {nullptr, NONE, 0}},
       {"", ROOT, 510},
       {"", ROOT, 506}},
      {"export",
       {MSG_EXPORT_DATA_DIALOG, 0, 0},
       "Export Data",
       "yesno",
       {{"Yes", ROOT, 409}, {"No", ROOT, 2}, {nullptr, NONE, 0}, {nullptr, NONE, 0}},
       {"", ROOT, 409},
       {"", ROOT, 2}},
  };
  for (const TOpenerCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    GUIMessageQueue.PushMessage(Case.Message);
    ProcessGUIMessage();
    CGUIModalDialog* Dialog = Frame();
    // This check is fatal because the lines after it dereference the pointer.
    ASSERT_NE(Dialog, nullptr);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
    EXPECT_STREQ(Dialog->Caption, Case.Caption);
    const std::string Class = Case.ContentClass;
    if (Class == "wrap") {
      EXPECT_NE(dynamic_cast<CGUIWrappingTextRectangle*>(Dialog->Dialog), nullptr);
    }
    if (Class == "format") {
      EXPECT_NE(dynamic_cast<CGUIFormatTextRectangle*>(Dialog->Dialog), nullptr);
    }
    if (Class == "yesno") {
      EXPECT_NE(dynamic_cast<CYesNoDialog*>(Dialog->Dialog), nullptr);
    }
    // The order has to match that of Slots: Ok, Cancel, third, fourth.
    CGUITextButton* Buttons[4] = {Dialog->OkButton, Dialog->CancelButton, Dialog->ThirdButton, Dialog->FourthButton};
    for (int i = 0; i < 4; ++i) {
      const TSlot& Slot = Case.Slots[i];
      // A null label demands that the button does not exist; a button without a text would fail.
      if (Slot.Label == nullptr) {
        EXPECT_EQ(Buttons[i], nullptr) << "slot " << i;
        continue;
      }
      ASSERT_NE(Buttons[i], nullptr) << "slot " << i;
      EXPECT_STREQ(Buttons[i]->Text, Slot.Label) << "slot " << i;
      EXPECT_EQ(Buttons[i]->ButtonUp, 13);
      EXPECT_EQ(Buttons[i]->ButtonDown, 14);
      EXPECT_EQ(Kind(Dialog, Buttons[i]->EventTarget.Target), Slot.Target) << "slot " << i;
      EXPECT_EQ(Buttons[i]->EventTarget.EventID, Slot.EventID) << "slot " << i;
    }
    // The key targets are checked apart from the buttons, since a frame without a Cancel button
    // still has a cancel target.
    EXPECT_EQ(Kind(Dialog, Dialog->OkTarget.Target), Case.Enter.Target);
    EXPECT_EQ(Dialog->OkTarget.EventID, Case.Enter.EventID);
    EXPECT_EQ(Kind(Dialog, Dialog->CancelTarget.Target), Case.Escape.Target);
    EXPECT_EQ(Dialog->CancelTarget.EventID, Case.Escape.EventID);
    if (Case.Message.Type == MSG_EXPORT_DATA_DIALOG) {
      EXPECT_EQ(static_cast<CYesNoDialog*>(Dialog->Dialog)->getFullText(), Export);
    }
    // The message carries no text, only two zeros, and the box is expected to show this single
    // line instead.
    if (Case.Message.Type == MSG_MESSAGE_OF_THE_DAY) {
      EXPECT_EQ(static_cast<CGUIWrappingTextRectangle*>(Dialog->Dialog)->Lines,
                std::vector<std::string>{"No current information."});
    }
    // Centred in the 600 x 500 root window.
    EXPECT_EQ(ModalWindow->getRect().x, 300 - ModalWindow->getWidth() / 2);
    EXPECT_EQ(ModalWindow->getRect().y, 250 - ModalWindow->getHeight() / 2);
    // Setting the state only marks the dialog as ended; the pump pass removes it. A null
    // ModalWindow then also shows that the case left no further dialog in the queue.
    SetActionState(ACTIONSTATE_NONE);
    ProcessGUIMessage();
    EXPECT_EQ(ModalWindow, nullptr);
  }
}

TEST_F(DialogsTest, DeathTextsByKindWithTheServersValueBounded) {
  // Kind 1 shows 100 - Value: 40 gives 60, 255 gives -155, and -2147483647 gives 2147483747. The
  // last does not fit a 32-bit int, so the subtraction needs a wider type. Kind 2 shows 100%
  // although the value is 40. Kinds 0 and 9 share the general text.
  const struct {
    int Kind, Value;
    const char* Contains;
  } Cases[] = {
      {1, 40, "This death penalty has been reduced by 60%\nbecause it was an unfair fight."},
      {1, 255, "This death penalty has been reduced by -155%\nbecause"},
      {1, -2147483647, "reduced by 2147483747%"},
      {2, 40, "reduced by 100%\nbecause you are blessed"},
      {3, 0, "for free."},
      {0, 40, "in exchange for a small sacrifice.\n\nSimply click"},
      {9, 40, "in exchange for a small sacrifice.\n\nSimply click"},
  };
  for (const auto& Case : Cases) {
    const std::string Text = DeathText(Case.Kind, Case.Value);
    EXPECT_NE(Text.find(Case.Contains), std::string::npos) << Case.Kind << " " << Case.Value << ": " << Text;
    // A "%l" left in the text would mean that a number's placeholder was never replaced.
    EXPECT_EQ(Text.find("%l"), std::string::npos);
    EXPECT_NE(Text.find("lose another fight"), std::string::npos);
  }
}

TEST_F(DialogsTest, TheConnectionLostBoxOnlyAborts) {
  CGUIModalDialog* Dialog = static_cast<CGUIModalDialog*>(OpenConnectionLostDialog());
  // The opener is called directly and not through the pump, so the test itself makes the result
  // the modal window.
  ModalWindow = Dialog;
  EXPECT_STREQ(Dialog->Caption, "Warning");
  EXPECT_EQ(Dialog->OkButton, nullptr);
  ASSERT_NE(Dialog->CancelButton, nullptr);
  EXPECT_STREQ(Dialog->CancelButton->Text, "Abort");
  EXPECT_EQ(Dialog->CancelTarget.Target, MainWindow);
  EXPECT_EQ(Dialog->CancelTarget.EventID, 29);
  auto* Content = dynamic_cast<CYesNoDialog*>(Dialog->Dialog);
  ASSERT_NE(Content, nullptr);
  EXPECT_EQ(Content->getFullText(), "Connection lost. Please wait.");
  // Without a target for Yes, an agreeing key has nothing to fire at; No leads to the same event
  // 29 as the "Abort" button.
  EXPECT_EQ(Content->YesTarget.Target, nullptr);
  EXPECT_EQ(Content->NoTarget.Target, MainWindow);
  EXPECT_EQ(Content->NoTarget.EventID, 29);
}

TEST_F(DialogsTest, TheBoxWithAnEventAimsOnlyOkAtIt) {
  // The dialog keeps a pointer to this local object, so the dialog must be closed before the test
  // returns; the last line does that.
  CEventSink Target;
  auto* Dialog = static_cast<CGUIModalDialog*>(OpenMessageBoxWithEvent("Prey", "No.", &Target, 77));
  ModalWindow = Dialog;
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  ASSERT_NE(Dialog->OkButton, nullptr);
  EXPECT_STREQ(Dialog->OkButton->Text, "Ok");
  EXPECT_EQ(Dialog->CancelButton, nullptr);
  EXPECT_EQ(Dialog->OkTarget.Target, &Target);
  EXPECT_EQ(Dialog->OkTarget.EventID, 77);
  // Escape closes the box without the event.
  Dialog->handleKey(27);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_TRUE(Target.Events.empty());
  // Escape has only set the state. No pump pass has run since, so the same frame still exists and
  // can be given Enter as well.
  Dialog->handleKey(13);
  EXPECT_EQ(Target.Events, std::vector<int>{77});
  CloseModalWindow();
}

// A test that asks for a dialog which is not open fails, naming it, and the
// program goes on to the next test.
TEST_F(DialogsTest, AskingForADialogThatIsNotOpenFailsAndNamesIt) {
  // Two expectations are nested here. The inner one catches the exception, the outer one demands
  // exactly one recorded failure containing the text. Shown must therefore both record a failure
  // and throw; doing only one of them fails this test.
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW(Shown<CYesNoDialog>(), std::runtime_error),
                          "no CYesNoDialog is open; open: nothing");
  Open(MSG_MESSAGE_BOX, MessageWord("Sorry"), MessageText("No."));
  // With a dialog open, the message has to name its caption and the class of its content in place
  // of "nothing".
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW(Shown<CYesNoDialog>(), std::runtime_error),
                          "no CYesNoDialog is open; open: \"Sorry\" (CGUIWrappingTextRectangle)");
  CloseModalWindow();
  SetActionState(ACTIONSTATE_NONE);
}

TEST_F(DialogsTest, YesNoLettersAndKeys) {
  CEventSink Target;
  // The content is used without a frame, so the keys reach it directly. Both answers go to the
  // same sink, and the event number alone tells them apart: 5 for yes, 6 for no.
  CYesNoDialog Dialog(SkinProperties.MessageText, "Sure?", &Target, 5, &Target, 6);
  const struct {
    int Key;
    int Event;  // 0: none
  } Cases[] = {{'Y', 5}, {'y', 5}, {13, 5}, {'N', 6}, {'n', 6}, {27, 6}, {'x', 0}, {' ', 0}};
  for (const auto& Case : Cases) {
    // The sink keeps everything it was sent, so it is emptied before each key; otherwise the
    // second case would see two events.
    Target.Events.clear();
    Dialog.handleKey(Case.Key);
    EXPECT_EQ(Target.Events, Case.Event == 0 ? std::vector<int>{} : std::vector<int>{Case.Event}) << Case.Key;
  }
}

TEST_F(DialogsTest, BackToBackDialogsAndFrontPostsOpenInOrder) {
  GUIMessageQueue.PushMessage({MSG_MESSAGE_BOX, MessageWord("First"), MessageText("1")});
  GUIMessageQueue.PushMessage({MSG_MESSAGE_BOX, MessageWord("Second"), MessageText("2")});
  ProcessGUIMessage();
  EXPECT_EQ(CaptionOf(ModalWindow), "First");
  ProcessGUIMessage();  // open: nothing is taken
  EXPECT_EQ(CaptionOf(ModalWindow), "First");
  // The ending dialog posts two messages to the front: the later one opens first.
  GUIMessageQueue.PushMessageFront({MSG_ACCOUNT_DATA_WARNING, 0, 0});
  // The queue now holds "Link Copy Warning", "Account Data Warning" and "Second", in that order.
  GUIMessageQueue.PushMessageFront({MSG_LINK_COPY_WARNING, 0, 0});
  SetActionState(ACTIONSTATE_NONE);
  std::vector<std::string> Seen;
  for (int i = 0; i < 3; ++i) {
    // One pass does both jobs: it removes the dialog that has ended and opens the next one
    // waiting.
    ProcessGUIMessage();
    Seen.push_back(CaptionOf(ModalWindow));
    SetActionState(ACTIONSTATE_NONE);
  }
  // The third dialog has ended but is still there, so it takes one more pass, with an empty queue,
  // to remove it.
  ProcessGUIMessage();
  EXPECT_EQ(Seen, (std::vector<std::string>{"Link Copy Warning", "Account Data Warning", "Second"}));
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
}

TEST_F(DialogsTest, ANullOpenerLetsThePumpTakeTheNextMessage) {
  // A report step without report data opens nothing: the box behind it
  // opens in the same pass.
  SetActionState(ACTIONSTATE_NONE);
  GUIMessageQueue.PushMessage({MSG_REPORT_DIALOG, 0, 0});
  GUIMessageQueue.PushMessage({MSG_MESSAGE_BOX, MessageWord("After"), MessageText("x")});
  ProcessGUIMessage();
  EXPECT_EQ(CaptionOf(ModalWindow), "After");
  // An empty queue after a single pass shows that both messages were taken: the one that opened
  // nothing and the box after it.
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

TEST_F(DialogsTest, StackingPoppingAndEnding) {
  GUIMessageQueue.PushMessage({MSG_MESSAGE_BOX, MessageWord("Under"), MessageText("u")});
  ProcessGUIMessage();
  // Kept as a pointer, so that the checks below prove the very same window comes back and not a
  // newly built one.
  CGUIComponent* Under = ModalWindow;
  CGUIModalDialog* Owner = Frame();

  // Pop and end with nothing stacked.
  PopStackedModalDialog();
  // With nothing stacked, the pop must leave both the open dialog and the state untouched.
  EXPECT_EQ(ModalWindow, Under);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);

  // The owner given here is the content of the lower dialog, not its frame, and StackedDialogOwner
  // has to report that same object.
  ShowStackedModalDialog(Owner->Dialog, Box("One"));
  EXPECT_EQ(CaptionOf(ModalWindow), "One");
  EXPECT_EQ(UnderlyingModalWindow, Under);
  EXPECT_EQ(StackedDialogOwner, Owner->Dialog);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  EXPECT_EQ(ModalWindow->getRect().x, 300 - ModalWindow->getWidth() / 2);
  // Stacking while stacked replaces the stacked box; the one under stays.
  ShowStackedModalDialog(Owner->Dialog, Box("Two"));
  EXPECT_EQ(CaptionOf(ModalWindow), "Two");
  // Still the first dialog and not box "One": the stack is one level deep, so a replaced box never
  // becomes the window underneath.
  EXPECT_EQ(UnderlyingModalWindow, Under);
  PopStackedModalDialog();
  EXPECT_EQ(ModalWindow, Under);
  // Both globals must be cleared by the pop; a leftover pointer would make the lower dialog look
  // as if something were still stacked on it.
  EXPECT_EQ(UnderlyingModalWindow, nullptr);
  EXPECT_EQ(StackedDialogOwner, nullptr);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);

  // Ending a stacked box ends the dialog under it at the next pass.
  ShowStackedModalDialog(Owner->Dialog, Box("Three"));
  // Unlike the pop, this also sets the state to none. The lower dialog is the modal window again
  // for a moment, and the next pass removes it.
  EndStackedModalDialog();
  EXPECT_EQ(ModalWindow, Under);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  ProcessGUIMessage();
  EXPECT_EQ(ModalWindow, nullptr);

  // Ending with nothing stacked ends the open dialog.
  GUIMessageQueue.PushMessage({MSG_ACCOUNT_DATA_WARNING, 0, 0});
  ProcessGUIMessage();
  // Here there is nothing to take off, so only the state changes, and the open dialog goes at the
  // next pass.
  EndStackedModalDialog();
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  ProcessGUIMessage();
  EXPECT_EQ(ModalWindow, nullptr);
}

TEST_F(DialogsTest, AStackedBoxThatEndsItselfLeavesTheDialogUnderItOpen) {
  GUIMessageQueue.PushMessage({MSG_MESSAGE_BOX, MessageWord("Under"), MessageText("u")});
  // Queued behind the first box as a probe: it may open only after the lower dialog itself has
  // ended.
  GUIMessageQueue.PushMessage({MSG_ACCOUNT_DATA_WARNING, 0, 0});
  ProcessGUIMessage();
  CGUIComponent* Under = ModalWindow;
  ShowStackedModalDialog(Frame()->Dialog, Box("Stacked"));
  // Escape on the box without Cancel: its frame ends it.
  ModalWindow->handleKey(27);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  // The state reads none, as after any ended dialog, yet this pass must remove just the stacked
  // box, restore the state and leave the queue alone.
  ProcessGUIMessage();
  EXPECT_EQ(ModalWindow, Under);
  EXPECT_FALSE(IsModalDialogStacked());
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  // The queued box still waits for the dialog under it.
  EXPECT_FALSE(GUIMessageQueue.IsEmpty());
  // The same step as before, but with nothing stacked: now it ends the lower dialog, and the
  // waiting message opens in the same pass.
  SetActionState(ACTIONSTATE_NONE);
  ProcessGUIMessage();
  EXPECT_EQ(CaptionOf(ModalWindow), "Account Data Warning");
}

TEST_F(DialogsTest, StackingReleasesTheOwnersMouseCapture) {
  auto* Owner = new CRecordingWindow(Log);
  auto* Inner = new CRecordingWindow(Log, 50, 50);
  auto* Leaf = new CRecordingWindow(Log, 10, 10);
  Owner->addChildLast(Inner);
  Inner->addChildLast(Leaf);
  // Capturing on the inner window also makes its parent capture it, so there is a chain from Owner
  // through Inner to Leaf. A release that starts at Owner has to clear every link of it.
  Inner->captureMouse(Leaf);  // Owner captures Inner with it
  ASSERT_EQ(Owner->getCapture(), Inner);
  ReleaseMouseCaptureChain(Owner);
  EXPECT_EQ(Inner->getCapture(), nullptr);
  EXPECT_EQ(Owner->getCapture(), nullptr);
  ReleaseMouseCaptureChain(Owner);  // no capture: nothing happens
  ReleaseMouseCaptureChain(nullptr);
  // These windows were never opened as a dialog, so no pump pass removes them and the test does it
  // itself.
  DeleteComponent(Owner);
}

// ---------------------------------------------------------------------------
// The server dialog.

class ServerDialogTest : public TCommandCapture<DialogsTest> {
 protected:
  // Builds a record whose ids tell where they came from: buttons count from 10 and choices from
  // 20, so 11 is the second button and 21 the second choice. The enter id is that of the first
  // button and stays 10 even when the record has no buttons.
  static TServerModalDialogData* Record(int Buttons, int Choices, const std::string& Title = "Ferry") {
    auto* R = new TServerModalDialogData;
    R->DialogId = 77;
    R->Title = Title;
    R->Message = "Where to?";
    for (int i = 0; i < Buttons; ++i) R->Buttons.push_back({"Button " + std::to_string(i), uint8_t(10 + i)});
    for (int i = 0; i < Choices; ++i) R->Choices.push_back({"Choice " + std::to_string(i), uint8_t(20 + i)});
    R->EscapeButton = 99;  // no button carries it
    R->EnterButton = 10;
    return R;
  }
  // Opens the dialog through the pump.
  CGUIModalDialog* Open(TServerModalDialogData* R) {
    // This overload hides the inherited Open, so the base has to be named for the call to find the
    // version that takes a message.
    return TDialogAccess::Open(MSG_SERVER_MODAL_DIALOG, MessageWord(R));
  }
  static TGUIServerModalDialog* Content(CGUIModalDialog* F) { return dynamic_cast<TGUIServerModalDialog*>(F->Dialog); }
  std::vector<tools::game::TModalDialogAnswer> Answers() {
    std::vector<tools::game::TModalDialogAnswer> List;
    for (const TBytes& Payload : Sent()) {
      // A payload that is no dialog answer fails the test here but does not stop the loop, so the
      // remaining answers are still collected.
      const auto Answer = tools::game::DecodeModalDialogAnswer(Payload);
      EXPECT_TRUE(Answer.has_value());
      if (Answer) List.push_back(*Answer);
    }
    return List;
  }
};

TEST_F(ServerDialogTest, ButtonsAndChoicesAreLaidOutByCount) {
  // Six buttons are cut to the four slots of the frame. The list shows at least 3 and at most 10
  // lines: one choice still gives 3, and twelve give 10. Without choices no list is built.
  const struct {
    int Buttons, Choices;
    int Shown;         // buttons in the frame
    int VisibleLines;  // 0: no list
  } Cases[] = {{0, 0, 0, 0}, {4, 1, 4, 3}, {6, 3, 4, 3}, {1, 12, 1, 10}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Buttons) + " buttons, " + std::to_string(Case.Choices) + " choices");
    CGUIModalDialog* F = Open(Record(Case.Buttons, Case.Choices));
    ASSERT_NE(F, nullptr);
    EXPECT_STREQ(F->Caption, "Ferry");
    CGUITextButton* Slots[4] = {F->OkButton, F->CancelButton, F->ThirdButton, F->FourthButton};
    for (int i = 0; i < 4; ++i) {
      if (i >= Case.Shown) {
        EXPECT_EQ(Slots[i], nullptr) << i;
        continue;
      }
      ASSERT_NE(Slots[i], nullptr) << i;
      EXPECT_EQ(std::string(Slots[i]->Text), "Button " + std::to_string(i));
      EXPECT_EQ(Slots[i]->EventTarget.Target, F->Dialog);
      // Slot 0 fires 1000 and slot 3 fires 4000. Enter and Escape use 1 and 2, so the content can
      // tell a key from a button.
      EXPECT_EQ(Slots[i]->EventTarget.EventID, 1000 * (i + 1));
    }
    EXPECT_EQ(F->OkTarget.Target, F->Dialog);
    EXPECT_EQ(F->OkTarget.EventID, 1);
    EXPECT_EQ(F->CancelTarget.Target, F->Dialog);
    EXPECT_EQ(F->CancelTarget.EventID, 2);
    TGUIServerModalDialog* C = Content(F);
    ASSERT_NE(C, nullptr);
    EXPECT_GE(C->getWidth(), 212);
    EXPECT_GE(C->getHeight(), 68);
    if (Case.VisibleLines == 0) {
      EXPECT_EQ(C->Choices, nullptr);
      EXPECT_EQ(C->SelectedChoice, SERVER_DIALOG_NONE);
    } else {
      ASSERT_NE(C->Choices, nullptr);
      EXPECT_EQ(C->Choices->VisibleLines, Case.VisibleLines);
      // The first choice is selected from the start, so an answer given without touching the list
      // carries its id, 20.
      EXPECT_EQ(C->SelectedChoice, 20);
    }
    SetActionState(ACTIONSTATE_NONE);
    ProcessGUIMessage();
  }
  EXPECT_TRUE(Answers().empty());  // closing from outside answers nothing
}

TEST_F(ServerDialogTest, EachWayOfAnsweringSendsOneAnswer) {
  // Each case acts once on an open dialog; Button and Choice are the ids expected in the answer.
  // Event 2000 is the second button, so it sends 11. The escape and enter ids are sent as the
  // record gives them, even if no button has them. An event without a usable button behind it
  // still sends an answer, with 255 as the button.
  const struct {
    const char* Name;
    int Buttons, Choices;
    std::function<void(CGUIModalDialog*)> Act;
    uint8_t Button, Choice;
  } Cases[] = {
      {"no choices: choice 255", 2, 0, [](CGUIModalDialog* F) { F->Dialog->handleEvent(2000); }, 11, 255},
      {"Escape: the escape id no button has", 2, 0, [](CGUIModalDialog* F) { F->handleKey(27); }, 99, 255},
      {"Enter: the enter id", 2, 3, [](CGUIModalDialog* F) { F->handleKey(13); }, 10, 20},
      {"Enter without buttons", 0, 0, [](CGUIModalDialog* F) { F->handleKey(13); }, 10, 255},
      {"Down, then the fourth button", 4, 3,
       [](CGUIModalDialog* F) {
         // Down moves the selection from choice 20 to 21, and event 4000 stands for the fourth
         // button, whose id is 13.
         F->handleKey(GUIKEY_DOWN);
         F->Dialog->handleEvent(4000);
       },
       13, 21},
      {"a fifth button's event cannot be chosen", 6, 0, [](CGUIModalDialog* F) { F->Dialog->handleEvent(5000); }, 255,
       255},
      {"a third button the record lacks", 2, 0, [](CGUIModalDialog* F) { F->Dialog->handleEvent(3000); }, 255, 255},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Drops what earlier cases sent, so that the count of one below belongs to this case alone.
    Frames.clear();
    CGUIModalDialog* F = Open(Record(Case.Buttons, Case.Choices));
    ASSERT_NE(F, nullptr);
    // Set explicitly, so that the state of none after the action can only come from the action.
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
    Case.Act(F);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    const auto List = Answers();
    // Fatal, because the next lines read the first element.
    ASSERT_EQ(List.size(), 1u);
    EXPECT_EQ(List[0].Dialog, 77u);
    EXPECT_EQ(List[0].Button, Case.Button);
    EXPECT_EQ(List[0].Choice, Case.Choice);
    ProcessGUIMessage();
    EXPECT_EQ(ModalWindow, nullptr);
  }
}

TEST_F(ServerDialogTest, LongTitlesAndButtonTextsAreCutNotRefused) {
  // Of 120 title letters 99 must remain, and of 80 button letters 49.
  TServerModalDialogData* R = Record(1, 0, std::string(120, 'T'));
  R->Buttons[0].Text = std::string(80, 'B');
  CGUIModalDialog* F = Open(R);
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(std::string(F->Caption), std::string(99, 'T'));
  EXPECT_EQ(std::string(F->OkButton->Text), std::string(49, 'B'));
  // Cutting must happen quietly: an overlong text from the server is not to be reported as an
  // error.
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
  // The dialog must still work after the cutting, so Enter has to send its one answer as usual.
  F->handleKey(13);
  ASSERT_EQ(Answers().size(), 1u);
}

}  // namespace
