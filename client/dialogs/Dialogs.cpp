/*
 * Builds the client's modal dialogs. Most openers create a content component, wrap it in a
 * CGUIModalDialog and connect the frame's button slots to pairs of target and event number:
 * RootWindow for session-wide actions, the content for its own logic, the frame itself to close.
 * Nothing is shown here; the window is returned for the message pump to install, and a null return
 * means that nothing opens. The OK and Cancel slots also decide what Enter and Escape do, through
 * OkTarget and CancelTarget, so code that wants other keys overwrites those after the set...Button
 * calls. Skin, settings, callbacks and RootWindow are read when a dialog is opened, so they have
 * to be set up before.
 */
#include "dialogs/Dialogs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "chat/Talk.h"
#include "chat/Talkboxes.h"
#include "dialogs/DialogsBugreport.h"
#include "dialogs/DialogsEnterExitGame.h"
#include "dialogs/DialogsErrorReport.h"
#include "dialogs/DialogsHelp.h"
#include "dialogs/DialogsImbuing.h"
#include "dialogs/DialogsPrey.h"
#include "dialogs/DialogsReportPlayer.h"
#include "dialogs/DialogsSelectOutfit.h"
#include "dialogs/DialogsTutorialHint.h"
#include "dialogs/DialogsWait.h"
#include "dialogs/EnterTextDialog.h"
#include "dialogs/InstallerDownload.h"
#include "dialogs/ServerModalDialog.h"
#include "dialogs/YesNoDialog.h"
#include "gui/DialogElements.h"
#include "gui/DialogsGeneric.h"
#include "gui/GUI.h"
#include "gui/Help.h"
#include "gui/ScreenHooks.h"
#include "platform/sys/Clock.h"
#include "protocol/Connection.h"
#include "protocol/MessagePayloads.h"
#include "protocol/Stores.h"
#include "protocol/TalkModes.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Utils.h"

// The base of the plain message box. A null Text becomes an empty string, while Caption is handed
// to the frame as it comes.
CGUIComponent* OpenMessageBoxWithEvent(const char* Caption, const char* Text, CGUIComponent* Target, int EventID) {
  ORVEK_TRY {
    auto* Content = new CGUIWrappingTextRectangle(Text != nullptr ? Text : "", SkinProperties.MessageText,
                                                  MESSAGE_TEXT_WIDTH, MESSAGE_TEXT_HEIGHT);
    auto* Frame = new CGUIModalDialog(Caption, Content);
    Frame->setOkButton("Ok", 13, 14, Target, EventID);
    // Without a Cancel button Escape just closes the box.
    Frame->setCancelButton(nullptr, nullptr, 0);
    return Frame;
  }
  ORVEK_CATCH1(EventID)
}

// The frame cannot be its own target before it exists, so the box is first built with a null
// target and its Ok button is then set again with the frame as target. The cast relies on
// OpenMessageBoxWithEvent returning the CGUIModalDialog it creates; changing that function's
// return object breaks this one.
CGUIComponent* OpenMessageBox(const char* Caption, const char* Text) {
  ORVEK_TRY {
    auto* Frame = static_cast<CGUIModalDialog*>(OpenMessageBoxWithEvent(Caption, Text, nullptr, 1));
    Frame->setOkButton("Ok", 13, 14, Frame, 1);
    return Frame;
  }
  ORVEK_CATCH0()
}

// Example with the limits 400 x 340 and two parts, one at (0, 0) of 120 x 14 and one at (0, 20) of
// 260 x 14: Right becomes 260 and Bottom 34, so the content ends up 260 x 34.
void FitFormattedText(CGUIFormatTextRectangle* Content, int Width, int Height) {
  // The full size has to be set before measuring, because the loop reads the rectangles that this
  // layout gives the parts.
  Content->setSize(Width, Height);
  // Starting at 1 rather than 0 keeps a text without parts from shrinking to an empty rectangle.
  int Right = 1, Bottom = 1;
  // Only direct children are measured; what lies deeper counts only as far as its parent's
  // rectangle covers it.
  for (CGUIComponent* Part = Content->getFirstChild(); Part != nullptr; Part = Part->Next) {
    const TRect Rect = Part->getRect();
    Right = std::max(Right, Rect.x + Rect.width);
    Bottom = std::max(Bottom, Rect.y + Rect.height);
  }
  // The limits are applied last, so a part reaching to 500 in a width of 400 leaves the content
  // 400 wide.
  Content->setSize(std::min(Right, Width), std::min(Bottom, Height));
}

// Unlike the plain box, which takes a fixed text size, this one shrinks around its text, with 400
// x 340 as the upper limit. Ok fires event 1 at the frame itself, as in OpenMessageBox.
CGUIComponent* OpenFormattedMessageBox(const char* Caption, const char* Text) {
  ORVEK_TRY {
    auto* Content = new CGUIFormatTextRectangle(Text != nullptr ? Text : "");
    FitFormattedText(Content, 400, 340);
    auto* Frame = new CGUIModalDialog(Caption, Content);
    Frame->setOkButton("Ok", 13, 14, Frame, 1);
    Frame->setCancelButton(nullptr, nullptr, 0);
    return Frame;
  }
  ORVEK_CATCH0()
}

// CancelTarget is assigned after setCancelButton, which without a button would leave Escape merely
// closing the box. In this order Escape aborts the connection just as the button does, so the user
// cannot dismiss the box and leave the attempt running unnoticed.
CGUIComponent* OpenWaitDialog(const char* Caption, const char* Text) {
  ORVEK_TRY {
    // Closes itself for the next dialog; "Abort" goes to the root window.
    auto* Content = new CWaitDialog(Text, true, false);
    auto* Frame = new CGUIModalDialog(Caption, Content);
    Frame->setOkButton("Abort", 13, 14, RootWindow, ROOT_EVENT_ABORT_CONNECTION);
    Frame->setCancelButton(nullptr, nullptr, 0);
    Frame->CancelTarget = TGUIEventTarget{RootWindow, ROOT_EVENT_ABORT_CONNECTION};
    return Frame;
  }
  ORVEK_CATCH0()
}

// The yes/no content has no target for yes, and the OK slot is emptied to match. The no answer and
// the Abort button in the Cancel slot carry the same root event, so every wired way out aborts the
// connection.
CGUIComponent* OpenConnectionLostDialog() {
  ORVEK_TRY {
    auto* Content = new CYesNoDialog(SkinProperties.MessageText, "Connection lost. Please wait.", nullptr, 0,
                                     RootWindow, ROOT_EVENT_ABORT_CONNECTION);
    auto* Frame = new CGUIModalDialog("Warning", Content);
    Frame->setOkButton(nullptr, 0, 0, nullptr, 0);
    Frame->setCancelButton("Abort", RootWindow, ROOT_EVENT_ABORT_CONNECTION);
    return Frame;
  }
  ORVEK_CATCH0()
}
// The record is checked before it is dereferenced for the content. Abort and Escape both send
// event 29 to the content, not to RootWindow as in OpenWaitDialog, so the content handles leaving
// the queue.
CGUIComponent* OpenLoginQueueDialog(TLoginWaitData* WaitRecord) {
  ORVEK_TRY {
    ORVEK_CHECK(WaitRecord!=NULL);
    auto* Content = new CLoginQueueWaitDialog(*WaitRecord);
    auto* Frame = new CGUIModalDialog("Please wait", Content);
    Frame->setOkButton("Abort", 13, 14, Content, 29);
    Frame->setCancelButton(nullptr, nullptr, 0);
    Frame->CancelTarget = TGUIEventTarget{Content, 29};
    return Frame;
  }
  ORVEK_CATCH0()
}
// Both answers go to the one Target and are told apart only by their event numbers. The pairs are
// given twice, to the content and to the frame's buttons, and must stay equal, or the same answer
// would have a different effect depending on where it was given.
CGUIComponent* OpenYesNoDialog(const char* Caption, const char* Text, CGUIComponent* Target, int YesEvent,
                               int NoEvent) {
  ORVEK_TRY {
    auto* Content =
        new CYesNoDialog(SkinProperties.MessageText, Text != nullptr ? Text : "", Target, YesEvent, Target, NoEvent);
    auto* Frame = new CGUIModalDialog(Caption, Content);
    Frame->setOkButton("Yes", 13, 14, Target, YesEvent);
    Frame->setCancelButton("No", Target, NoEvent);
    return Frame;
  }
  ORVEK_CATCH2(YesEvent, NoEvent)
}
// Logout takes the OK slot and Exit the third one; the content receives the same two root events
// and they have to agree with the buttons. Cancel also reports to RootWindow, with an event of its
// own, instead of closing the frame directly.
CGUIComponent* OpenExitDialog() {
  ORVEK_TRY {
    auto* Content =
        new CExitDialog(SkinProperties.MessageText, RootWindow, ROOT_EVENT_LOGOUT, RootWindow, ROOT_EVENT_EXIT);
    auto* Frame = new CGUIModalDialog("Warning", Content);
    Frame->setOkButton("Logout", 13, 14, RootWindow, ROOT_EVENT_LOGOUT);
    Frame->setCancelButton("Cancel", RootWindow, ROOT_EVENT_CANCEL);
    Frame->setThirdButton("Exit", 13, 14, RootWindow, ROOT_EVENT_EXIT);
    return Frame;
  }
  ORVEK_CATCH0()
}
// The authenticator setting is read once, so the content and the third button's label start from
// the same state. The label names the opposite of the current mode: with a linked authenticator it
// reads "No Auth.", otherwise "Auth.". The button sends event 1000 to the content in both cases.
CGUIComponent* OpenEnterGameDialog() {
  ORVEK_TRY {
    const bool Token = Settings.LinkedAuthenticator;
    auto* Content = new CEnterGameDialog(FrameCallbacks.OpenURLCallback, Token);
    auto* Frame = new CGUIModalDialog("Enter Game", Content);
    Frame->setOkButton("Ok", 13, 14, Content, 1);
    Frame->setCancelButton("Cancel", Content, 2);
    Frame->setThirdButton(Token ? "No Auth." : "Auth.", 13, 14, Content, 1000);
    return Frame;
  }
  ORVEK_CATCH0()
}

// A Tenths of zero or less starts no countdown, and the box then waits without limit. The
// countdown is given event 31, apart from the 29 of Abort and Escape, so the content can tell a
// run-out countdown from a user who gives up.
CGUIComponent* OpenCharacterListWaitDialog(int Tenths) {
  ORVEK_TRY {
    // Stays over the queued character list; "Abort" drops it.
    auto* Content = new CWaitDialog("Please wait for your character list.", false, true);
    if (Tenths > 0) Content->setCountdown(Tenths, Content, 31);
    auto* Frame = new CGUIModalDialog("Please wait", Content);
    Frame->setOkButton("Abort", 13, 14, Content, 29);
    Frame->setCancelButton(nullptr, nullptr, 0);
    Frame->CancelTarget = TGUIEventTarget{Content, 29};
    return Frame;
  }
  ORVEK_CATCH1(Tenths)
}

// A TimeOut of zero or less sets none. No setCancelButton call is made, so the Cancel side stays
// as the frame's constructor left it.
CGUIComponent* OpenSelectCharacterDialog(int TimeOut) {
  ORVEK_TRY {
    auto* Content = new CSelectCharacterDialog;
    if (TimeOut > 0) Content->setTimeout(TimeOut);
    auto* Frame = new CGUIModalDialog("Select Character", Content);
    Frame->setOkButton("Ok", 13, 14, Content, 1);
    return Frame;
  }
  ORVEK_CATCH1(TimeOut)
}
// Kind 1 formats the reduced penalty, 2 and 3 have fixed texts, and any other number gets the
// plain one. For kind 1 a Value of 60 reads "reduced by 40%". Value is not clamped: 150 gives -50,
// and the lowest int gives 2147483748, which needs the 64-bit subtraction. Only REDUCED passes
// through the formatter, hence its doubled percent sign; the single one in BLESSED is right
// because that text is returned as it stands.
std::string DeathText(int Kind, int Value) {
  ORVEK_TRY {
    static const char* const REDUCED =
        "Alas! Brave adventurer, you have met a sad fate.\nBut do not despair, for the gods will bring you back\n"
        "into the world in exchange for a small sacrifice.\n\nThis death penalty has been reduced by %lld%%\n"
        "because it was an unfair fight.\n\nSimply click on 'Ok' to resume your journeys in Orvek\nor on 'Cancel' "
        "to get to your character list!\n\nClick on 'Store' to resume your journeys\nand to shop blessings to ease "
        "the pain\nif you are unfortunate enough to lose another fight!";
    static const char* const BLESSED =
        "Alas! Brave adventurer, you have met a sad fate.\nBut do not despair, for the gods will bring you back into "
        "the world.\n\nThe death penalty has been reduced by 100%\nbecause you are blessed with the Adventurer's "
        "Blessing.\n\nSimply click on 'Ok' to resume your journeys in Orvek\nor on 'Cancel' to get to your "
        "character list!\n\nClick on 'Store' to resume your journeys\nand to shop blessings to ease the pain\nif you "
        "are unfortunate enough to lose another fight!";
    static const char* const FREE =
        "Alas! Brave adventurer, you have met a sad fate.\nBut in this dark hour fortune smiled on you and the "
        "gods\nwill bring you back into the world for free.\n\nYou lost the battle, but you did not lose any items, "
        "experience\nor skill points. You also kept any possible blessings\nor an Amulet of Loss you may have "
        "worn.\n\nSimply click on 'Ok' to resume your journeys in Orvek\nor on 'Cancel' to get to your character "
        "list!\n\nIf you are not protected by any blessings but like to get some\nin case you are unfortunate "
        "enough to lose another fight,\nclick on 'Store' to shop for them and to resume your journeys!";
    static const char* const PLAIN =
        "Alas! Brave adventurer, you have met a sad fate.\nBut do not despair, for the gods will bring you back\n"
        "into the world in exchange for a small sacrifice.\n\nSimply click on 'Ok' to resume your journeys in "
        "Orvek\nor on 'Cancel' to get to your character list!\n\nClick on 'Store' to resume your journeys\nand to "
        "shop blessings to ease the pain\nif you are unfortunate enough to lose another fight!";
    if (Kind == 2) return BLESSED;
    if (Kind == 3) return FREE;
    if (Kind != 1) return PLAIN;
    // The value is the server's: computed wide and formatted bounded, with
    // room for any such number in place of the conversion.
    std::vector<char> Buffer(std::strlen(REDUCED) + 24);
    FormatText(Buffer.data(), static_cast<unsigned>(Buffer.size()), REDUCED, 100 - static_cast<long long>(Value));
    return Buffer.data();
  }
  ORVEK_CATCH2(Kind, Value)
}

// Cancel is not harmless here: it fires ROOT_EVENT_LOGOUT, which is what the text announces as the
// way to the character list. The content knows only the events of Ok and Cancel; the one for
// entering the world with the store open is on the third button alone.
CGUIComponent* OpenDeathDialog(int Kind, int Value) {
  ORVEK_TRY {
    const std::string Text = DeathText(Kind, Value);
    auto* Content = new CYesNoDialog(SkinProperties.MessageText, Text.c_str(), RootWindow, ROOT_EVENT_ENTER_WORLD,
                                     RootWindow, ROOT_EVENT_LOGOUT);
    auto* Frame = new CGUIModalDialog("You are dead", Content);
    Frame->setOkButton("Ok", 13, 14, RootWindow, ROOT_EVENT_ENTER_WORLD);
    Frame->setCancelButton("Cancel", RootWindow, ROOT_EVENT_LOGOUT);
    Frame->setThirdButton("Store", 13, 14, RootWindow, ROOT_EVENT_ENTER_WORLD_AND_STORE);
    return Frame;
  }
  ORVEK_CATCH2(Kind, Value)
}
// A null record fails the check, while an empty list is an ordinary case that returns null. The
// list is tested before anything is built, so on that path the record has not been passed on to a
// dialog.
CGUIComponent* OpenSelectOutfitDialog(TOutfitData* Outfits) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Outfits != nullptr, "Data!=NULL", "", 0, "", 0);
    // An offer without outfits has nothing to choose from: nothing opens.
    if (Outfits->Outfits.empty()) return nullptr;
    auto* Content = new CSelectOutfitDialog(Outfits);
    auto* Frame = new CGUIModalDialog("Select Outfit", Content);
    Frame->setOkButton("Ok", 13, 14, Content, 1);
    return Frame;
  }
  ORVEK_CATCH0()
}
// A position takes precedence over a quoted message, and an x above 0 is what marks it as given.
// With x at 0 and a non-empty text, speaker and text are preset; with neither, the form opens
// blank. OkTarget is emptied after setOkButton, so Enter does not send a half-written report; the
// Send button keeps its own target and still fires event 1.
CGUIComponent* OpenBugreportDialog(const TCoordinate& Position, const TBugReportText& Texts) {
  ORVEK_TRY {
    auto* Content = new CBugreportDialog;
    auto* Frame = new CGUIModalDialog("Reporting", Content);
    if (Position.x > 0)
      Content->presetPosition(Position.x, Position.y, Position.z);
    else if (!Texts.Text.empty())
      Content->presetMessage(Texts.Speaker, Texts.Text);
    Frame->setOkButton("Send", 13, 14, Content, 1);
    Frame->OkTarget = TGUIEventTarget();
    return Frame;
  }
  ORVEK_CATCH0()
}
// The content is assembled by hand from a text, a separator and a link inside a framed composite,
// then put into the modal frame like any other content.
CGUIComponent* OpenInfoDialog() {
  ORVEK_TRY {
    const TSize& Size = SkinProperties.InfoDialog.Size;
    auto* Inner = new CGUIComposite;
    auto* Framed = new CGUIFrameWindow(Inner);
    try {
      const TTextStyle& Style = SkinProperties.MessageText;
      // The help module's About text is longer than the box's lines: the box
      // grows to hold it whole rather than cut it.
      auto* About = new CGUIWrappingTextRectangle(AboutText, Style, Size.width - 8, 404);
      // The 42 covers the 4 above the text and the strip below it for the separator and the link.
      // With a text 300 high and a skin height of 320, the box becomes 342 high; with a text of
      // 200 it stays at 320.
      Inner->setSize(Size.width, std::max(Size.height, About->getHeight() + 42));
      Inner->addChildLast(About);
      // The text was wrapped at the box width less 8, so starting at 4 leaves the same margin of 4
      // on the right.
      About->setPosition(4, 4);
      auto* Line = new CGUIDecorateLine(true);
      Inner->addChildLast(Line);
      Inner->setChildGeometry(Line, 4, -34, -4, 2);
      const std::string& Site = GetInstallSettings().WebHost;
      const std::string Home = MakeOperatorAddress("/");
      auto* Link = new CGUILink("Official Website", Site.c_str(), Home.c_str(), FrameCallbacks.OpenURLCallback, Style);
      Inner->addChildLast(Link);
      Inner->setChildGeometry(Link, 4, -28, -4, 24);
      // This comes last because the frame window is to fit the composite at its final size.
      Framed->fitToWindow();
    } catch (...) {
      // Until the modal frame receives it, Framed has no other owner, so a failure while the parts
      // are built must delete it here before the exception goes on.
      delete Framed;
      throw;
    }
    auto* Frame = new CGUIModalDialog("Info", Framed);
    Frame->setOkButton("Ok", 13, 14, Frame, 1);
    Frame->setCancelButton(nullptr, nullptr, 0);
    return Frame;
  }
  ORVEK_CATCH0()
}
CGUIComponent* OpenHelpMenu() {
  ORVEK_TRY {
    auto* Frame = new CGUIModalDialog("Help", new CHelpMenu(FrameCallbacks.OpenURLCallback));
    Frame->setOkButton("Ok", 13, 14, Frame, 1);
    Frame->setCancelButton(nullptr, nullptr, 0);
    return Frame;
  }
  ORVEK_CATCH0()
}
// Ok asks the content, with event 1, while Cancel goes straight to the frame, so the content is
// not consulted when the menu is dismissed.
CGUIComponent* OpenTutorialHintMenuDialog(int Selected) {
  ORVEK_TRY {
    auto* Content = new CTutorialHintMenuDialog(Selected);
    auto* Frame = new CGUIModalDialog("Tutorial Hints", Content);
    Frame->setOkButton("Ok", 13, 14, Content, 1);
    Frame->setCancelButton("Cancel", Frame, 2);
    return Frame;
  }
  ORVEK_CATCH1(Selected)
}
// Answers are identified by event number and not by slot: 12 is yes and 13 is no in both layouts,
// though the buttons change places. When moving a button, keep its event with its label.
CGUIComponent* OpenSurveyInvitationDialog(TSurveyInvitationData* Invitation,
                                          void (*OpenUrlCallback)(const char* Address)) {
  ORVEK_TRY {
    ORVEK_CHECK(Invitation!=NULL);
    auto* Content = new CSurveyInvitationDialog(*Invitation, OpenUrlCallback);
    auto* Frame = new CGUIModalDialog("Survey Invitation", Content);
    if (Settings.Survey.State == SURVEY_NOT_ANSWERED) {
      // As long as the survey is unanswered there is a third choice. "Ask later" takes the Cancel
      // slot, which pushes No into the OK slot and Yes into the third.
      Frame->setThirdButton("Yes", 23, 24, Content, 12);
      Frame->setOkButton("No", 13, 14, Content, 13);
      Frame->setCancelButton("Ask later", Content, 1000);
    } else {
      // In any other state postponing is not offered, and Yes and No return to the usual OK and
      // Cancel slots.
      Frame->setOkButton("Yes", 23, 24, Content, 12);
      Frame->setCancelButton("No", Content, 13);
    }
    return Frame;
  }
  ORVEK_CATCH0()
}
CGUIComponent* OpenExportSuccessfulDialog() {
  ORVEK_TRY {
    auto* Frame =
        new CGUIModalDialog("Export successful", new TExportDataSuccessfulDialog(FrameCallbacks.OpenURLCallback));
    Frame->setOkButton("Ok", 13, 14, Frame, 1);
    Frame->setCancelButton(nullptr, nullptr, 0);
    return Frame;
  }
  ORVEK_CATCH0()
}
// Abort sends event 2 to the content, which is the way to stop the download.
// OpenClientDownloadDialog differs: there Escape aborts as well.
CGUIComponent* OpenDownloadDialog(int Kind) {
  ORVEK_TRY {
    auto* Content = new CDownloadDialog(Kind);
    auto* Frame = new CGUIModalDialog("Updating ... Please wait", Content);
    Frame->setOkButton("Abort", 13, 14, Content, 2);
    // Escape closes the box only; the download goes on.
    Frame->setCancelButton(nullptr, nullptr, 0);
    return Frame;
  }
  ORVEK_CATCH1(Kind)
}
// Both buttons report to the content, so Cancel also passes through it before the dialog goes.
CGUIComponent* OpenErrorReportDialog() {
  ORVEK_TRY {
    auto* Content = new CErrorFileEntryDialog;
    auto* Frame = new CGUIModalDialog("Error Report", Content);
    Frame->setOkButton("Send", 13, 14, Content, 1);
    Frame->setCancelButton("Cancel", Content, 2);
    return Frame;
  }
  ORVEK_CATCH0()
}
// The only button sits in the Cancel slot, with the OK slot explicitly emptied. Close goes to the
// content as event 2, so the content learns that the hint was dismissed.
CGUIComponent* OpenTutorialHintDialog(int Hint) {
  ORVEK_TRY {
    auto* Content = new CTutorialHintDialog(Hint);
    auto* Frame = new CGUIModalDialog("Tutorial Hint", Content);
    Frame->setOkButton(nullptr, 0, 0, nullptr, 0);
    Frame->setCancelButton("Close", Content, 2);
    return Frame;
  }
  ORVEK_CATCH1(Hint)
}
// Runs the three-page report. Step 0 with a record starts a new report and goes on as step 1;
// steps 1 to 3 work on CurrentReportData, which therefore has to survive between pages. Step 0
// without a record, a step out of range, or no current data gives null. Page 2, for example, gets
// Previous (804), Next (405) and Cancel (2); page 3 has Send in place of Next with the same 405.
// OkTarget is emptied after setOkButton, so Enter does not turn the page.
CGUIComponent* OpenReportDialog(int Step, TReportData* Report) {
  ORVEK_TRY {
    if (Step == 0 && Report != nullptr) {
      // This happens before the waiting time is checked, so the record is already the current one
      // even when the request is then turned down and null is returned.
      Report->makeCurrent();
      Step = 1;
    }
    const int64_t Since = platform::sys::WallClockSeconds() - LastReportTime;
    if (Since < REPORT_WAIT_SECONDS && Since > -REPORT_WAIT_SECONDS) {
      // The waiting time applies to every step, not just the first. A Since exactly equal to the
      // limit passes. Slightly negative values, from a clock set back a little, still count as
      // waiting, but the lower bound lets a clock set back further through instead of blocking
      // reports until it catches up. The refusal appears both on screen and in the console.
      SetMessageTalkbox(TALK_INFO_MESSAGE, REPORT_WAIT_TEXT);
      AddTextToConsole(0, REPORT_WAIT_TEXT, TALK_INFO_MESSAGE, nullptr, 0, -1, false);
      return nullptr;
    }
    if (CurrentReportData == nullptr || Step < 1 || Step > 3) return nullptr;
    TReport* Current =
        CurrentReportData->Report != nullptr ? CurrentReportData->Report : CurrentReportData->createReport();
    if (Current == nullptr) return nullptr;
    CGUIComponent* Content = nullptr;
    if (Step == 1) Content = new CReportStep1Dialog(Current);
    if (Step == 2) Content = new CReportStep2Dialog(Current);
    if (Step == 3) Content = new CReportStep3Dialog(Current);
    auto* Frame = new CGUIModalDialog(ReportCaption(Current->getKind()), Content);
    if (Step > 1) Frame->setThirdButton("Previous", 13, 14, Content, 804);
    Frame->setOkButton(Step == 3 ? "Send" : "Next", 13, 14, Content, 405);
    Frame->OkTarget = TGUIEventTarget();
    Frame->setCancelButton("Cancel", Content, 2);
    Frame->CancelTarget = TGUIEventTarget{Content, 2};
    return Frame;
  }
  ORVEK_CATCH1(Step)
}
// The cut title and labels are copied out before the record is handed to the content, so the
// frame's setup no longer reads the record afterwards. At most four buttons are used, one for each
// slot; further ones are left out. A record without buttons still opens, and Enter and Escape
// still reach the content.
CGUIComponent* OpenServerModalDialog(TServerModalDialogData* Record) {
  ORVEK_TRY {
    ORVEK_CHECK(Record!=NULL);
    // The frame refuses a title of 100 characters or more and a button
    // refuses 50: the server's are cut so that the dialog opens and is
    // answered.
    const std::string Title = Record->Title.substr(0, SERVER_DIALOG_TITLE_LENGTH);
    std::vector<std::string> Labels;
    for (size_t i = 0; i < Record->Buttons.size() && i < 4; ++i)
      Labels.push_back(Record->Buttons[i].Text.substr(0, SERVER_DIALOG_BUTTON_LENGTH));
    auto* Content = new TGUIServerModalDialog(Record);
    auto* Frame = new CGUIModalDialog(Title.c_str(), Content);
    Frame->setOkButton(nullptr, 0, 0, nullptr, 0);
    Frame->setCancelButton(nullptr, nullptr, 0);
    for (size_t i = 0; i < Labels.size(); ++i) {
      // The event encodes the button's position: the first button sends 1000, the third 3000.
      // These stay clear of 1 and 2, which are set after the loop for Enter and Escape, so the
      // content can tell a key from a click on the first or second button.
      const int Event = static_cast<int>(1000 * (i + 1));
      const char* Label = Labels[i].c_str();
      // Slots are filled in the server's order, whatever the labels say, so the second button
      // always lands in the Cancel slot.
      if (i == 0) Frame->setOkButton(Label, 13, 14, Content, Event);
      if (i == 1) Frame->setCancelButton(Label, Content, Event);
      if (i == 2) Frame->setThirdButton(Label, 13, 14, Content, Event);
      // This setter takes the target and event before the two picture numbers, unlike setOkButton
      // and setThirdButton.
      if (i == 3) Frame->setFourthButton(Label, Content, Event, 13, 14);
    }
    Frame->OkTarget = TGUIEventTarget{Content, 1};
    Frame->CancelTarget = TGUIEventTarget{Content, 2};
    return Frame;
  }
  ORVEK_CATCH0()
}
std::string ClientNoticeText(int Variant) {
  const std::string& Site = GetInstallSettings().WebHost;
  // Only variant 0 has its own wording; every other value shares the text below.
  if (Variant == 0)
    return "The client version you are using is no longer supported. To play Orvek, please \"Install\" the new "
           "client. You can also download it from the download section of " +
           Site + ".";
  return "The client version you are using is outdated and no longer supported. Click on \"Install\" to download "
         "and enjoy the features of the new Orvek 11 client! Please install the updated version from the download "
         "section of " +
         Site + ".";
}

// Caption and Cancel button depend on the variant separately: 0 is "Error" without Cancel, 1 is
// "Information" with Cancel, and 2 is "Error" with Cancel.
CGUIComponent* OpenClientOutdatedDialog(int Variant) {
  ORVEK_TRY {
    const std::string Text = ClientNoticeText(Variant);
    auto* Notice =
        new COrvek11NagDialog(Text.c_str(), SkinProperties.MessageText, MESSAGE_TEXT_WIDTH, MESSAGE_TEXT_HEIGHT);
    auto* Frame = new CGUIModalDialog(Variant == 1 ? "Information" : "Error", Notice);
    Frame->setOkButton("Install", 13, 14, Notice, 1000);
    if (Variant == 0) {
      // Only "Install" leaves this notice.
      Frame->setCancelButton(nullptr, nullptr, 0);
      // Leaving out the button is not enough, since Escape would still close the box; the empty
      // target takes that way out too and has to be set after setCancelButton.
      Frame->CancelTarget = TGUIEventTarget();
    } else {
      Frame->setCancelButton("Cancel", Notice, 2);
    }
    return Frame;
  }
  ORVEK_CATCH1(Variant)
}

// Escape is given the same event 29 as Abort, so the box cannot be closed while the content
// remains unaware of it.
CGUIComponent* OpenClientDownloadDialog() {
  ORVEK_TRY {
    auto* Content = new CDownloadOrvek11SetupDialog();
    auto* Frame = new CGUIModalDialog("Please Wait", Content);
    Frame->setOkButton("Abort", 13, 14, Content, 29);
    Frame->setCancelButton(nullptr, nullptr, 0);
    Frame->CancelTarget = TGUIEventTarget{Content, 29};
    return Frame;
  }
  ORVEK_CATCH0()
}
namespace {

// A frame whose only button is "Close", aimed at the content with EventID;
// Enter goes to the content, Escape closes the frame.
CGUIComponent* CloseOnlyFrame(const char* Caption, CGUIComponent* Content, int EventID) {
  auto* Frame = new CGUIModalDialog(Caption, Content);
  Frame->setOkButton("Close", 13, 14, Content, EventID);
  // Close occupies the OK slot, which Enter would otherwise trigger; with this off, pressing Enter
  // inside the content does not close the dialog.
  Frame->EnterEnabled = false;
  Frame->setCancelButton(nullptr, nullptr, 0);
  return Frame;
}

}  // namespace

CGUIComponent* OpenPreyDialog() {
  ORVEK_TRY { return CloseOnlyFrame("Prey", new CPreyDialog, 1); }
  ORVEK_CATCH0()
}
// The closing event is 10 here and 1 for the prey dialog: the content interprets the number, so
// each opener has to pass the one its own content expects.
CGUIComponent* OpenImbuingDialog() {
  ORVEK_TRY { return CloseOnlyFrame("Imbuing", new CImbueDialog, 10); }
  ORVEK_CATCH0()
}
// CEnterTextDialog is returned directly, with no CGUIModalDialog put around it here. The callbacks
// are moved into the dialog and set before it is returned, so they are in place when the pump
// shows it; whatever they capture must live as long as the dialog.
CGUIComponent* OpenEnterTextDialog(const char* Caption, const char* Message, const TTextStyle& Style, const char* Label,
                                   TEnterTextCallback Ok, TEnterTextCallback Cancel) {
  ORVEK_TRY {
    auto* Dialog = new CEnterTextDialog(Caption, Message, Style, Label);
    Dialog->setOkCallback(std::move(Ok));
    Dialog->setCancelCallback(std::move(Cancel));
    return Dialog;
  }
  ORVEK_CATCH0()
}
