/*
 * Runs three dialogs: the list of hints seen before, a single hint and a survey invitation. They
 * do not call each other but work through the GUI message queue and Settings; choosing a list
 * entry, for example, queues the hint and then the list again. Closing a hint copies its text into
 * the default text buffer and starts the hint timer. The invitation keeps its outcome in
 * Settings.Survey.State, and its destructor settles the case in which no event arrived. Each
 * dialog ends by setting the action state to none.
 */
#include "dialogs/DialogsTutorialHint.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "chat/Talk.h"
#include "dialogs/Dialogs.h"
#include "gui/ActionState.h"
#include "gui/Help.h"
#include "protocol/HttpDownload.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/TalkModes.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Utils.h"

namespace {

bool IsKnownHint(int Hint) {
  auto& Known = Settings.KnownTutorialHints;
  // The bounds are tested first, so that at() is asked only for ids the array has; ids outside
  // them count as not known.
  return Hint >= Known.low() && Hint <= Known.high() && Known.at(Hint);
}

// "%B %d, %Y" with the English month name, whatever the locale.
std::string FormatEndDate(int64_t Seconds) {
  static const char* const MONTHS[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  const std::time_t Time = static_cast<std::time_t>(Seconds);
  // Where time_t is narrower than 64 bits the cast can change the value; comparing it back finds
  // that out.
  if (static_cast<int64_t>(Time) != Seconds) return "?";
  const std::tm* Converted = std::localtime(&Time);
  if (Converted == nullptr || Converted->tm_mon < 0 || Converted->tm_mon > 11) return "?";
  // localtime returns storage that a later call may overwrite, so the fields are copied before
  // use.
  const std::tm Local = *Converted;
  char Text[64];
  // tm_year counts from 1900 and is widened before the addition, so the sum cannot overflow an
  // int. Month 0, day 5 and year 126 give "January 05, 2026".
  FormatText(Text, sizeof Text, "%s %02d, %lld", MONTHS[Local.tm_mon], Local.tm_mday,
             static_cast<long long>(Local.tm_year) + 1900);
  return Text;
}

}  // namespace

// ---------------------------------------------------------------------------
// The hints menu.

CTutorialHintMenuDialog::CTutorialHintMenuDialog(int Selected) {
  ORVEK_TRY {
    const TSize& Size = SkinProperties.TutorialHintMenuDialog.Size;
    setSize(Size.width, Size.height);
    auto* Text =
        new CGUITextRectangle(SkinProperties.MessageText, "Previous tutorial hints:", false, 0, 0, Size.width, 14);
    addChildLast(Text);
    setChildGeometry(Text, 0, 0, 0, 14);
    Hints = new CGUIListbox(nullptr, 0, this, 1);
    addChildLast(Hints);
    setChildGeometry(Hints, 0, 15, 0, 0);
    const TTextStyle Style{4, 176, 176, 176, LEFT_ALIGN};
    int Line = -1;
    for (int Hint = TUTORIAL_HINT_FIRST; Hint <= TUTORIAL_HINT_LAST; ++Hint) {
      const char* Title = GetTutorialHintTitle(Hint);
      // Skipped hints leave no gap in the list, so a line number is not a hint id.
      if (Title == nullptr || !IsKnownHint(Hint)) continue;
      Hints->addLine(Title, Style, Hint);
      // Lines already counts the line just added, hence the - 1. If Selected is not in the list,
      // Line stays -1 and the last line is chosen below; for an empty list that is -1 again.
      if (Hint == Selected) Line = Hints->Lines - 1;
    }
    if (Line < 0) Line = Hints->Lines - 1;
    Hints->select(Line);
  }
  ORVEK_CATCH1(Selected)
}

void CTutorialHintMenuDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER)
      handleEvent(1);
    else if (Key == GUIKEY_ESCAPE)
      handleEvent(2);
    else
      Hints->handleKey(Key);
  }
  ORVEK_CATCH1(Key)
}

void CTutorialHintMenuDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    const int Line = Hints->getSelection();
    if (EventID == 1 && Line >= 0) {
      // The id is found again through the title, ignoring case. The first match wins, so two
      // titles that differ only in case would lead to the same hint.
      const std::string Title = Hints->getLineText(Line);
      int SelectedHint = -1;
      for (int Hint = TUTORIAL_HINT_FIRST; Hint <= TUTORIAL_HINT_LAST && SelectedHint == -1; ++Hint) {
        const char* Other = GetTutorialHintTitle(Hint);
        if (Other != nullptr && CompareTextNoCase(Title.c_str(), Other, -1) == 0) SelectedHint = Hint;
      }
      ORVEK_CHECK(SelectedHint != -1);
      // Each push goes to the very front, so the message pushed last is taken first: the hint
      // opens, and the menu follows with that hint selected. Swapping the two lines would reverse
      // this.
      GUIMessageQueue.PushMessageFront({MSG_TUTORIAL_HINTS_MENU, SelectedHint, 0});
      GUIMessageQueue.PushMessageFront({MSG_TUTORIAL_HINT, SelectedHint, 0});
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

// ---------------------------------------------------------------------------
// One hint.

CTutorialHintDialog::CTutorialHintDialog(int _Hint) : Hint(_Hint) {
  // The limit of 400 x 340 is only the space offered for fitting; the dialog then shrinks to the
  // size of the fitted text. A hint without text gets an empty one.
  ORVEK_TRY {
    setSize(400, 340);
    const char* Text = GetTutorialHintText(Hint);
    auto* Formatted = new CGUIFormatTextRectangle(Text != nullptr ? Text : "");
    addChildLast(Formatted);
    FitFormattedText(Formatted, 400, 340);
    setSize(Formatted->getWidth(), Formatted->getHeight());
  }
  ORVEK_CATCH1(_Hint)
}

void CTutorialHintDialog::handleKey(int Key) {
  // Both keys take the way of event 2, so closing by key also copies the text and starts the
  // timer.
  if (Key == GUIKEY_ENTER || Key == GUIKEY_ESCAPE) handleEvent(2);
}

void CTutorialHintDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID != 2) return;
    const char* Text = GetTutorialHintText(Hint);
    if (Text != nullptr && DefaultTextBuffer != nullptr) {
      // The next two calls edit the text in place, so they get a copy; the + 1 takes the
      // terminating zero along.
      std::vector<char> Line(Text, Text + std::strlen(Text) + 1);
      RemoveTags(Line.data());
      ReplaceLineBreaks(Line.data());
      AppendToTextBuffer(DefaultTextBuffer, 0, Line.data(), TALK_EVENT_NOTICE, nullptr, 0);
      ConsoleChanged = true;
      GUIMessageQueue.PushMessage({MSG_SHOW_DEFAULT_TAB, 0, 0});
    }
    StartHintTimer(Hint);
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

// ---------------------------------------------------------------------------
// The survey invitation.

std::string SurveyInvitationText(const TSurveyInvitationData& Invitation) {
  return Invitation.Text + "\n\nIf you want to take the survey later, you can access it via your account page until " +
         FormatEndDate(Invitation.EndDate) + ".\n\nDo you want to take this survey right now?";
}

std::string SurveyAddress(uint32_t SurveyId, const std::string& Token) {
  const std::string Address =
      MakeOperatorAddress("/?") + std::to_string(SurveyId) + "/lang-en?token=" + EncodePathSegment(Token);
  // The empty string is the sign on which handleEvent opens nothing.
  return IsOperatorWebAddress(Address) ? Address : std::string();
}

CSurveyInvitationDialog::CSurveyInvitationDialog(const TSurveyInvitationData& Invitation, TURLCallback _OpenURL)
    : SurveyId(Invitation.SurveyId), Token(Invitation.Link), OpenURL(_OpenURL) {
  ORVEK_TRY {
    const TSize& Limit = SkinProperties.SurveyInvitationDialog.Size;
    const std::string Text = SurveyInvitationText(Invitation);
    auto* Wrapped = new CGUIWrappingTextRectangle(Text.c_str(), SkinProperties.MessageText, Limit.width, Limit.height);
    setSize(std::max(1, std::min(Wrapped->getWidth(), Limit.width)),
            std::max(1, std::min(Wrapped->getHeight(), Limit.height)));
    addChildLast(Wrapped);
  }
  ORVEK_CATCH0()
}

CSurveyInvitationDialog::~CSurveyInvitationDialog() {
  // Only an untouched state is changed, so an earlier answer stays as it was. Answered is set by
  // every event, whose own result must not be overwritten here.
  if (!Answered && Settings.Survey.State == SURVEY_NOT_ANSWERED) Settings.Survey.State = SURVEY_ASK_LATER;
}

void CSurveyInvitationDialog::handleKey(int Key) {
  if (Key == GUIKEY_ENTER)
    handleEvent(12);
  else if (Key == GUIKEY_ESCAPE)
    handleEvent(Settings.Survey.State != SURVEY_NOT_ANSWERED ? 13 : 1000);
}

void CSurveyInvitationDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 12) {
      // Stored before the address is built, so the survey counts as answered even when no page can
      // be opened.
      Settings.Survey.State = SURVEY_ANSWERED;
      const std::string Address = SurveyAddress(SurveyId, Token);
      if (!Address.empty() && OpenURL != nullptr) OpenURL(Address.c_str());
    } else if (EventID == 13) {
      Settings.Survey.State = SURVEY_ANSWERED;
    } else if (EventID == 1000) {
      Settings.Survey.State = SURVEY_ASK_LATER;
    }
    Answered = true;
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}
