/*
 * Builds a message, an optional choice list and a dividing line from the server's record, then
 * turns keys and events into one answer. The constructor creates the children and layout() stacks
 * them by their current heights, so layout() has to run again after the list or the message
 * changes height. Event 11 only stores the id of the chosen line in SelectedChoice. Other events
 * go through ServerDialogButtonFor, and the answer carries the button id found there together with
 * the stored choice.
 */
#include "dialogs/ServerModalDialog.h"

#include <algorithm>

#include "gui/ActionState.h"
#include "protocol/Commands.h"
#include "support/MyException.h"

namespace {

constexpr int MINIMUM_WIDTH = 212;
constexpr int MINIMUM_HEIGHT = 68;
constexpr TTextStyle CHOICE_STYLE{4, 176, 176, 176, LEFT_ALIGN};

}  // namespace

// Events 1000 to 4000 in steps of 1000 stand for the entries of Buttons: with two buttons, 2000
// gives Buttons[1].Id, while 3000 gives SERVER_DIALOG_NONE, as an unknown event does.
uint8_t ServerDialogButtonFor(const TServerModalDialogData& Record, int EventID) {
  if (EventID == 2) return Record.EscapeButton;
  if (EventID == 1) return Record.EnterButton;
  for (size_t i = 0; i < 4; ++i)
    if (EventID == static_cast<int>(1000 * (i + 1)))
      return i < Record.Buttons.size() ? Record.Buttons[i].Id : SERVER_DIALOG_NONE;
  return SERVER_DIALOG_NONE;
}

TGUIServerModalDialog::TGUIServerModalDialog(TServerModalDialogData* _Record) {
  ORVEK_TRY {
    ORVEK_CHECK(_Record!=NULL);
    // Taken over only once built: a failed construction leaves the record
    // to the caller (the pump frees it).
    const TServerModalDialogData* Data = _Record;
    setSize(MINIMUM_WIDTH, MINIMUM_HEIGHT);
    Message = new CGUIWrappingTextRectangle(Data->Message.c_str(), SkinProperties.MessageText, MESSAGE_TEXT_WIDTH,
                                            MESSAGE_TEXT_HEIGHT);
    addChildLast(Message);
    if (!Data->Choices.empty()) {
      Choices = new CGUIListbox(this, 11, this, 1);
      addChildLast(Choices);
      for (const TServerModalDialogData::TEntry& Choice : Data->Choices)
        Choices->addLine(Choice.Text.c_str(), CHOICE_STYLE, boost::any());
      Choices->setSize(std::max(MINIMUM_WIDTH, Message->getWidth()), 0);
      Choices->setVisibleLines(fullChoiceLines(*Data));
      Choices->select(0);
      // Matches the line selected above, so Enter pressed at once answers with the first choice.
      SelectedChoice = Data->Choices[0].Id;
    }
    Line = new CGUIDecorateLine(true);
    addChildLast(Line);
    layout();
    Record.reset(_Record);
  }
  ORVEK_CATCH0()
}

// With a message 100 high and a list 60 high, the list goes to 104, the line to 168 and the dialog
// becomes 170 high.
void TGUIServerModalDialog::layout() {
  const int Right = std::max(MINIMUM_WIDTH, Message->getWidth());
  int Bottom = Message->getHeight();
  if (Choices != nullptr) {
    Choices->setSize(Right, Choices->getHeight());
    Choices->setPosition(0, Bottom + 4);
    Bottom += 4 + Choices->getHeight();
  }
  Line->setPosition(0, Bottom + 4);
  Line->setSize(Right, 2);
  Bottom += 6;
  setSize(Right, std::max(Bottom, MINIMUM_HEIGHT));
}

int TGUIServerModalDialog::fullChoiceLines(const TServerModalDialogData& Data) {
  const auto& Look = SkinProperties.ServerModalDialog;
  // Two choices still get three lines, and 25 get ten.
  return std::clamp(static_cast<int>(Data.Choices.size()), Look.MinimumLines, Look.MaximumLines);
}

void TGUIServerModalDialog::fitToHeight(int MaximumHeight) {
  ORVEK_TRY {
    // The full size first: what was shrunk before takes back what fits.
    Message->fitToHeight(Message->MaximumHeight);
    if (Choices != nullptr && Record != nullptr) Choices->setVisibleLines(fullChoiceLines(*Record));
    layout();
    int Excess = Height - MaximumHeight;
    if (Excess <= 0) return;
    if (Choices != nullptr) {
      const int LineHeight = Choices->getLineHeight();
      const int Lines = Choices->VisibleLines;
      const int Spare = Lines - SkinProperties.ServerModalDialog.MinimumLines;
      // Rounds up to whole lines: 20 pixels too many at 12 a line take two lines, if Spare allows.
      // Excess then ends at -4 and the message keeps its height.
      const int Fewer = LineHeight > 0 ? std::min((Excess + LineHeight - 1) / LineHeight, Spare) : 0;
      if (Fewer > 0) {
        Choices->setVisibleLines(Lines - Fewer);
        Excess -= Fewer * LineHeight;
      }
    }
    if (Excess > 0) Message->fitToHeight(Message->getHeight() - Excess);
    layout();
  }
  ORVEK_CATCH1(MaximumHeight)
}

void TGUIServerModalDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ESCAPE)
      handleEvent(2);
    else if (Key == GUIKEY_ENTER)
      handleEvent(1);
    else if ((Key == GUIKEY_UP || Key == GUIKEY_DOWN) && Choices != nullptr)
      Choices->handleKey(Key);
  }
  ORVEK_CATCH1(Key)
}

void TGUIServerModalDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 11) {
      const int Line = Choices != nullptr ? Choices->getSelection() : -1;
      // The sign is tested before the cast, which would turn -1 into a huge index.
      if (Line >= 0 && static_cast<size_t>(Line) < Record->Choices.size())
        SelectedChoice = Record->Choices[static_cast<size_t>(Line)].Id;
      return;
    }
    const uint8_t Button = ServerDialogButtonFor(*Record, EventID);
    SetActionState(ACTIONSTATE_NONE);
    SendModalDialogAnswer(Record->DialogId, Button, Record->Choices.empty() ? SERVER_DIALOG_NONE : SelectedChoice);
  }
  ORVEK_CATCH1(EventID)
}
