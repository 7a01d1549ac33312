/*
 * Builds the three report dialogs, which work on one TReport by pointer. Step 1 writes the
 * reason's index into it, step 2 the comment and translation after each key, and step 3 shows
 * everything read-only and sends it. A step does not open its neighbour: it queues a message with
 * the step number and sets the action state to none. Because the choices live in the report and
 * not in the dialogs, each constructor can show them again after "Previous".
 */
#include "dialogs/DialogsReportPlayer.h"

#include <cstring>
#include <string>

#include "gui/ActionState.h"
#include "platform/sys/Clock.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/Stores.h"
#include "support/MyException.h"
#include "support/Utils.h"

// The header's extern declaration must be seen first: a const at namespace scope would otherwise
// stay local to this source.
const char* const REPORT_WAIT_TEXT =
    "Report failed. Please wait a few minutes before you report again as your previous report is currently still "
    "processed.";

namespace {

constexpr int KEY_TAB = 9;
constexpr int TITLE_HEIGHT = 28;
constexpr int LINE_Y = 31;
constexpr int BODY_Y = 36;
constexpr int LABEL_HEIGHT = 14;
constexpr int GAP = 4;
constexpr int EXPLANATION_HEIGHT = 146;

void AddTitle(CGUIComposite* Dialog, const char* Text) {
  auto* Title = new CGUITextRectangle(SkinProperties.MessageText, Text, false, 0, 0, Dialog->getWidth(), TITLE_HEIGHT);
  Dialog->addChildLast(Title);
  Dialog->setChildGeometry(Title, 0, 0, 0, TITLE_HEIGHT);
  auto* Line = new CGUIDecorateLine(true);
  Dialog->addChildLast(Line);
  Dialog->setChildGeometry(Line, 0, LINE_Y, 0, 2);
}

CGUITextRectangle* AddLabel(CGUIComposite* Dialog, const char* Text, int Y, const TTextStyle& Style) {
  auto* Label = new CGUITextRectangle(Style, Text, false, 0, Y, Dialog->getWidth(), LABEL_HEIGHT);
  Dialog->addChildLast(Label);
  Dialog->setChildGeometry(Label, 0, Y, 0, LABEL_HEIGHT);
  return Label;
}

CGUIEditArea* AddArea(CGUIComposite* Dialog, int Limit, bool ReadOnly, const char* Text, int Y, int Height) {
  auto* Area = new CGUIEditArea(Limit, ReadOnly);
  Dialog->addChildLast(Area);
  Dialog->setChildGeometry(Area, 0, Y, 0, Height);
  Area->setText(Text != nullptr ? Text : "");
  return Area;
}

void PostStep(int Step) { GUIMessageQueue.PushMessage({MSG_REPORT_DIALOG, Step, 0}); }

// "%d characters left"
std::string CharactersLeft(int Left) {
  // The longest number has 11 characters and the rest 16, so with the terminator at most 28 of the
  // 40 bytes are used.
  char Text[40];
  FormatText(Text, sizeof Text, "%d characters left", Left);
  return Text;
}

}  // namespace

const char* ReportCaption(int Kind) {
  switch (Kind) {
    case TReport::NAME_REPORT: return "Report Name";
    case TReport::STATEMENT_REPORT: return "Report Statement";
    case TReport::BOT_REPORT: return "Report Bot/Macro";
    default: return "Report Rule Violation";
  }
}

// ---------------------------------------------------------------------------
// Step 1.

CReportStep1Dialog::CReportStep1Dialog(TReport* _Report) : Report(_Report) {
  // Laid out from the bottom: hint 14, gap 4, explanation 146, and the list takes what is left. At
  // a height of 300 the explanation starts at 136 and the list gets 136 - 4 - 36 = 96; 204 or less
  // leaves it nothing. Reasons are added in the report's order, so a row number is the
  // ReasonIndex, and a valid earlier choice is selected again.
  ORVEK_TRY {
    ORVEK_CHECK(Report!=NULL);
    const TSize& Size = SkinProperties.ReportStep1Dialog.Size;
    setSize(Size.width, Size.height);
    AddTitle(this, "Step 1 of 3:\nPlease select the Orvek Rule which is violated.");
    const int ExplanationY = Size.height - LABEL_HEIGHT - GAP - EXPLANATION_HEIGHT;
    Reasons = new CGUIListbox(this, 11, nullptr, 0);
    addChildLast(Reasons);
    setChildGeometry(Reasons, 0, BODY_Y, 0, ExplanationY - GAP - BODY_Y);
    const TTextStyle Style = GetDefaultListboxLineStyle();
    for (int i = 0; i < Report->getNumberOfReasons(); ++i) Reasons->addLine(Report->getReasons()[i].Title, Style, i);
    Explanation = AddArea(this, 1024, true, "", ExplanationY, EXPLANATION_HEIGHT);
    Hint = AddLabel(this, "", Size.height - LABEL_HEIGHT, SkinProperties.WarningText);
    if (Report->hasValidReason()) Reasons->select(Report->ReasonIndex);
    update();
  }
  ORVEK_CATCH0()
}

// Must follow each change of ReasonIndex, as explanation and hint are derived from it.
void CReportStep1Dialog::update() {
  const TReportReason* Reason = Report->getSelectedReason();
  Explanation->setText(Reason != nullptr ? Reason->Explanation : "");
  Hint->setText(Report->hasValidReason() ? "" : "Please select a reason.", false);
}

// Keys that arrive here are dropped, so Enter cannot go on to step 2 through this method.
void CReportStep1Dialog::handleKey(int) {}

void CReportStep1Dialog::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      // Copied even when the selection is cleared, so that hasValidReason judges what the list
      // shows.
      case 11:
        Report->ReasonIndex = Reasons->getSelection();
        update();
        break;
      case 405:
        if (!Report->hasValidReason()) break;
        PostStep(2);
        SetActionState(ACTIONSTATE_NONE);
        break;
      case 2: SetActionState(ACTIONSTATE_NONE); break;
      default: break;
    }
  }
  ORVEK_CATCH1(EventID)
}

// ---------------------------------------------------------------------------
// Step 2.

CReportStep2Dialog::CReportStep2Dialog(TReport* _Report) : Report(_Report) {
  // Each area has a label, and the comment and the translation have a hint below as well: with a
  // statement and a translation that makes 3 areas and 5 labels. At a height of 400, 400 - 36 - 5
  // * 14 - 8 * 2 = 278 is free and each area gets 92; the remainder stays empty at the bottom. The
  // focus starts in the translation when there is one.
  ORVEK_TRY {
    ORVEK_CHECK(Report!=NULL);
    const TSize& Size = SkinProperties.ReportStep2Dialog.Size;
    setSize(Size.width, Size.height);
    const bool IsStatement = Report->getKind() == TReport::STATEMENT_REPORT;
    const bool HasTranslation = Report->Translation != nullptr;
    char Title[400];
    if (IsStatement) {
      CopyText(Title, "Step 2 of 3:\nAdd details on the statement report.", sizeof Title);
    } else {
      // At most 255 characters of name and 45 of text fit the 400 bytes of Title.
      char Name[256];
      CopyText(Name, Report->Data != nullptr ? Report->Data->Name : "", sizeof Name);
      FormatText(Title, sizeof Title, "Step 2 of 3:\nAdd details on the report of \"%s\".", Name);
    }
    AddTitle(this, Title);
    // Labels, counters and areas from top to bottom; the areas share what
    // the labels leave.
    const int Areas = 1 + (IsStatement ? 1 : 0) + (HasTranslation ? 1 : 0);
    const int Labels = Areas + 1 + (HasTranslation ? 1 : 0);
    const int Free = Size.height - BODY_Y - Labels * LABEL_HEIGHT - (Labels + Areas) * 2;
    const int AreaHeight = Free / Areas;
    int Y = BODY_Y;
    auto Next = [&](int Height) {
      // Hands out the current Y and moves on by the height and a gap of 2: a label at 36, its area
      // at 52. The calls below must stay in visual order, with one Next per call, since C++ does
      // not fix the order in which arguments are evaluated.
      const int At = Y;
      Y += Height + 2;
      return At;
    };
    const TTextStyle& LabelStyle = SkinProperties.LabelText;
    if (IsStatement) {
      AddLabel(this, "Statement:", Next(LABEL_HEIGHT), LabelStyle);
      Statement =
          AddArea(this, 255, true, Report->Data != nullptr ? Report->Data->Text : "", Next(AreaHeight), AreaHeight);
      Statement->setFocusGroup(&FocusGroup);
    }
    if (HasTranslation) {
      AddLabel(this, "Please give a translation if you report something that is not in English:", Next(LABEL_HEIGHT),
               LabelStyle);
      // Translation and TranslationHint exist only together, which update() relies on when it
      // tests just the hint.
      Translation = AddArea(this, Report->TranslationLimit, false, Report->Translation, Next(AreaHeight), AreaHeight);
      Translation->setFocusGroup(&FocusGroup);
      TranslationHint = AddLabel(this, "", Next(LABEL_HEIGHT), LabelStyle);
    }
    AddLabel(this, "Please give us more details about your report:", Next(LABEL_HEIGHT), LabelStyle);
    Comment = AddArea(this, TReport::COMMENT_LENGTH, false, Report->Comment, Next(AreaHeight), AreaHeight);
    Comment->setFocusGroup(&FocusGroup);
    CommentHint = AddLabel(this, "", Next(LABEL_HEIGHT), LabelStyle);
    FocusGroup.setActive(Translation != nullptr ? Translation : Comment);
    update();
  }
  ORVEK_CATCH0()
}

// The counters measure the areas, not the trimmed report: trailing blanks use up characters too.
void CReportStep2Dialog::update() {
  if (TranslationHint != nullptr)
    TranslationHint->setText(CharactersLeft(Report->TranslationLimit - Translation->getTextLength()).c_str(), false);
  if (Comment->getTextLength() > 0) {
    // The style is set each time because the same label may still wear the warning colours.
    CommentHint->setTextStyle(SkinProperties.LabelText.FontNumber, SkinProperties.LabelText.Red,
                              SkinProperties.LabelText.Green, SkinProperties.LabelText.Blue, LEFT_ALIGN);
    CommentHint->setText(CharactersLeft(TReport::COMMENT_LENGTH - Comment->getTextLength()).c_str(), false);
  } else {
    const TTextStyle& Hint = SkinProperties.WarningText;
    CommentHint->setTextStyle(Hint.FontNumber, Hint.Red, Hint.Green, Hint.Blue, LEFT_ALIGN);
    CommentHint->setText("Please enter a comment.", false);
  }
}

// The range test comes before the cast, or a key code of 288 would be cut to 32 and pass for a
// space. Even after a dropped key the report is brought up to date. A comment "slow " is stored as
// "slow", while the area keeps its blank for the next word.
void CReportStep2Dialog::handleKey(int Key) {
  ORVEK_TRY {
    CGUIEdit* Focused = FocusGroup.Active;
    if (Focused == nullptr) return;
    // Tab moves the focus; other blanks cannot start a text.
    const bool Blank = Key > 0 && Key < 256 && Key != KEY_TAB && IsWhiteSpace(static_cast<char>(Key));
    if (!(Blank && Focused->getTextLength() == 0)) Focused->handleKey(Key);
    if (Comment->getTextLength() <= TReport::COMMENT_LENGTH) {
      // The length check above bounds the text and trimming only shortens it, so one extra byte
      // for the terminator is enough.
      char Trimmed[TReport::COMMENT_LENGTH + 1];
      TrimText(Trimmed, Comment->getText(), sizeof Trimmed);
      CopyText(Report->Comment, Trimmed, sizeof Report->Comment);
    }
    if (Translation != nullptr) Report->setTranslation(Translation->getText());
    update();
  }
  ORVEK_CATCH1(Key)
}

void CReportStep2Dialog::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      // The checks read the report, not the areas, so they depend on handleKey having copied the
      // text after the last key.
      case 405:
        if (!Report->hasComment() || !Report->isComplete()) break;
        PostStep(3);
        SetActionState(ACTIONSTATE_NONE);
        break;
      // No check on the way back: unfinished texts are already in the report and reappear with the
      // next step 2.
      case 804:
        PostStep(1);
        SetActionState(ACTIONSTATE_NONE);
        break;
      case 2: SetActionState(ACTIONSTATE_NONE); break;
      default: break;
    }
  }
  ORVEK_CATCH1(EventID)
}

// ---------------------------------------------------------------------------
// Step 3.

CReportStep3Dialog::CReportStep3Dialog(TReport* _Report) : Report(_Report) {
  // The name and reason rows take 16 + 4 each and the areas share the rest: at a height of 300
  // with two areas, 300 - 36 - 40 - 8 = 216 gives 108 each. A report without data shows an empty
  // name and statement.
  ORVEK_TRY {
    ORVEK_CHECK(Report!=NULL);
    const TSize& Size = SkinProperties.ReportStep3Dialog.Size;
    setSize(Size.width, Size.height);
    const int Kind = Report->getKind();
    const char* What = Kind == TReport::NAME_REPORT        ? "character name"
                       : Kind == TReport::STATEMENT_REPORT ? "statement"
                                                           : "bot/macro";
    char Title[400];
    char Kinds[200];
    CopyText(Kinds, What, sizeof Kinds);
    FormatText(Title, sizeof Title,
               "Step 3 of 3:\nPlease verify your %s report. If everything is correct, click on \"Send\"\nto forward "
               "the report to customer support.",
               Kinds);
    AddTitle(this, Title);
    const bool IsStatement = Kind == TReport::STATEMENT_REPORT;
    const bool HasTranslation = Report->Translation != nullptr;
    const int LabelWidth = 80;
    const int Areas = 1 + (IsStatement ? 1 : 0) + (HasTranslation ? 1 : 0);
    const int Free = Size.height - BODY_Y - 2 * (16 + GAP) - Areas * GAP;
    const int AreaHeight = Free / Areas;
    int Y = BODY_Y;
    auto Row = [&](const char* Label, CGUIEdit* Field, int Height) {
      // The label sits 2 lower than its field, so its 14 end level with the 16 of a single-line
      // field. Y then moves past the field and a gap of 4.
      auto* Text = new CGUITextRectangle(SkinProperties.LabelText, Label, false, 0, Y, LabelWidth, LABEL_HEIGHT);
      addChildLast(Text);
      setChildGeometry(Text, 0, Y + 2, LabelWidth, LABEL_HEIGHT);
      addChildLast(Field);
      setChildGeometry(Field, LabelWidth, Y, 0, Height);
      Y += Height + GAP;
    };
    const TReportReason* Reason = Report->getSelectedReason();
    auto* Name = new CGUIEdit(29, true);
    Name->setText(Report->Data != nullptr ? Report->Data->Name : "");
    Row("Name:", Name, 16);
    auto* ReasonField = new CGUIEdit(512, true);
    ReasonField->setText(Reason != nullptr ? Reason->Title : "");
    Row("Reason:", ReasonField, 16);
    auto Area = [&](const char* Label, int Limit, const char* Text) {
      auto* Field = new CGUIEditArea(Limit, true);
      Row(Label, Field, AreaHeight);
      Field->setText(Text);
    };
    if (IsStatement) Area("Statement:", 255, Report->Data != nullptr ? Report->Data->Text : "");
    if (HasTranslation) Area("Translation:", Report->TranslationLimit, Report->Translation);
    Area("Comment:", TReport::COMMENT_LENGTH, Report->Comment);
  }
  ORVEK_CATCH0()
}

void CReportStep3Dialog::handleKey(int) {}

void CReportStep3Dialog::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      // A failed send closes the dialog too, since the action state is set after the switch
      // whatever the event was.
      case 405:
        // Only a report that went out starts the wait.
        if (Report->sendReport()) LastReportTime = platform::sys::WallClockSeconds();
        break;
      case 804: PostStep(2); break;
      default: break;
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}
