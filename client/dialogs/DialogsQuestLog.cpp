/*
 * Fills and drives the two quest log windows and builds their frames. Each dialog copies the
 * global quest lists into its listbox in fill(), which runs in the constructor and again from
 * draw() when a changed flag is up. Buttons, keys and list selections end in handleEvent. The
 * dialogs do not open one another: they set the action state to none and queue a message with the
 * line's index, so "Back" returns to the same line.
 */
#include "dialogs/DialogsQuestLog.h"

#include "dialogs/Dialogs.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/MessageQueue.h"
#include "protocol/QuestLog.h"
#include "support/MyException.h"
#include "support/Utils.h"

namespace {

// 49 characters of name, the 12 of " (completed)" and the terminator.
constexpr unsigned QUEST_LINE_TEXT_SIZE = 62;
constexpr int DESCRIPTION_LENGTH = 200;

bool IsListKey(int Key) { return Key == GUIKEY_UP || Key == GUIKEY_DOWN; }

}  // namespace

// ---------------------------------------------------------------------------
// The quest lines.

CQuestLogDialog::CQuestLogDialog(int _SelectedLine) : SelectedLine(_SelectedLine) {
  ORVEK_TRY {
    const TSize& Size = SkinProperties.QuestLogDialog.Size;
    setSize(Size.width, Size.height);
    QuestLinesList = new CGUIListbox(this, 11, nullptr, 0);
    addChildLast(QuestLinesList);
    setChildGeometry(QuestLinesList, 0, 0, 0, 273);
    fill();
  }
  ORVEK_CATCH1(_SelectedLine)
}

// A row number is also the index into the store. SelectedLine outlives the refill and is selected
// again when its row exists; with three lines, 3 or -1 selects nothing.
void CQuestLogDialog::fill() {
  ORVEK_CHECK(QuestLinesList != NULL);
  QuestLinesList->clear();
  QuestLinesList->select(-1);
  const TTextStyle Style = GetDefaultListboxLineStyle();
  const int Count = GetNumberOfQuestLines();
  for (int i = 0; i < Count; ++i) {
    char Line[QUEST_LINE_TEXT_SIZE];
    const std::string Name = GetQuestLineName(i);
    FormatText(Line, sizeof Line, "%s%s", Name.c_str(), IsQuestLineCompleted(i) ? " (completed)" : "");
    QuestLinesList->addLine(Line, Style, boost::any());
    if (i == SelectedLine) QuestLinesList->select(i);
  }
}

void CQuestLogDialog::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    if (QuestLinesChanged) fill();
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

bool CQuestLogDialog::handleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    const bool Taken = CGUIComposite::handleLeftButtonDoubleClick(X, Y, Modifiers);
    bool OnScrollbar = false;
    if (CGUIButtonScrollbar* Bar = QuestLinesList->Scrollbar) {
      // The click counts from the dialog, isPointInChild from the list: with the list at 0, 10 a
      // click at 5, 30 becomes 5, 20.
      const int LX = X - QuestLinesList->OffsetX, LY = Y - QuestLinesList->OffsetY;
      OnScrollbar = QuestLinesList->isPointInChild(LX, LY, Bar);
    }
    if (!OnScrollbar) handleEvent(1);
    return Taken;
  }
  ORVEK_CATCH2(X, Y)
}

void CQuestLogDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER)
      handleEvent(1);
    else if (Key == GUIKEY_ESCAPE)
      handleEvent(2);
    else if (IsListKey(Key))
      QuestLinesList->handleKey(Key);
  }
  ORVEK_CATCH1(Key)
}

void CQuestLogDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    ORVEK_CHECK(QuestLinesList != NULL);
    switch (EventID) {
      // No selection, an empty list and an id of 0 give no positive id, and the window stays open.
      // The request takes the server's id, the message the row: id 300 in row 1 sends 300 and
      // queues 1.
      case 1: {
        const int Id = GetQuestLineID(SelectedLine);
        if (Id <= 0) return;
        SetActionState(ACTIONSTATE_NONE);
        SendRequestQuestLine(Id);
        GUIMessageQueue.PushMessage({MSG_QUEST_LINE_DIALOG, SelectedLine, 0});
        return;
      }
      case 2: SetActionState(ACTIONSTATE_NONE); return;
      case 11:
        // A cleared selection must not overwrite SelectedLine, or fill() would lose the row to
        // restore.
        if (QuestLinesList->getSelection() >= 0) SelectedLine = QuestLinesList->getSelection();
        return;
      default: throw TMyException(__FILE__, __LINE__, "unknown event", "Event", EventID, "", 0, "");
    }
  }
  ORVEK_CATCH1(EventID)
}

// ---------------------------------------------------------------------------
// The missions of one quest line.

CQuestLineDialog::CQuestLineDialog(int _QuestLine) : QuestLine(_QuestLine) {
  // Title 0 to 14, list 18 to 141, description 145 to 273, with gaps of 4. A negative line gets an
  // empty title, not a name lookup.
  ORVEK_TRY {
    const TSize& Size = SkinProperties.QuestLineDialog.Size;
    setSize(Size.width, Size.height);
    const std::string Name = QuestLine >= 0 ? GetQuestLineName(QuestLine) : std::string();
    Title = new CGUITextRectangle(SkinProperties.MessageText, Name.c_str(), false, 0, 0, 1, 14);
    addChildLast(Title);
    setChildGeometry(Title, 0, 0, 0, 14);
    QuestFlagsList = new CGUIListbox(this, 11, nullptr, 0);
    addChildLast(QuestFlagsList);
    setChildGeometry(QuestFlagsList, 0, 18, 0, 123);
    Description = new CGUIEditArea(DESCRIPTION_LENGTH, true);
    addChildLast(Description);
    setChildGeometry(Description, 0, 145, 0, 128);
    fill();
  }
  ORVEK_CATCH1(_QuestLine)
}

// SelectedMission starts at -1 and event 11 leaves it so: a refill clears the visible selection,
// while the description keeps its text until the next choice.
void CQuestLineDialog::fill() {
  ORVEK_CHECK(QuestFlagsList != NULL);
  QuestFlagsList->clear();
  const TTextStyle Style = GetDefaultListboxLineStyle();
  const int Count = GetNumberOfQuestFlags();
  for (int i = 0; i < Count; ++i) QuestFlagsList->addLine(GetQuestFlag(i).Name, Style, boost::any());
  QuestFlagsList->select(SelectedMission);
}

void CQuestLineDialog::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    if (QuestFlagsChanged) fill();
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

void CQuestLineDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER || Key == GUIKEY_ESCAPE)
      handleEvent(1);
    else if (IsListKey(Key))
      QuestFlagsList->handleKey(Key);
  }
  ORVEK_CATCH1(Key)
}

void CQuestLineDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    ORVEK_CHECK(QuestFlagsList != NULL);
    switch (EventID) {
      case 1:
        SetActionState(ACTIONSTATE_NONE);
        GUIMessageQueue.PushMessage({MSG_QUEST_LOG_DIALOG, QuestLine, 0});
        return;
      case 11: {
        const int Selected = QuestFlagsList->getSelection();
        if (Selected >= 0) Description->setTextAndScroll(GetQuestFlagDescription(Selected).c_str(), false);
        return;
      }
      default: throw TMyException(__FILE__, __LINE__, "unknown event", "Event", EventID, "", 0, "");
    }
  }
  ORVEK_CATCH1(EventID)
}

// ---------------------------------------------------------------------------
// The openers.

CGUIComponent* OpenQuestLogDialog(int Quest) {
  // With OkTarget emptied, Enter is left to the content's handleKey, which turns it into event 1.
  ORVEK_TRY {
    auto* Content = new CQuestLogDialog(Quest);
    auto* Frame = new CGUIModalDialog("Quest Log", Content);
    Frame->setOkButton("Show", 13, 14, Content, 1);
    Frame->OkTarget = TGUIEventTarget();
    Frame->setCancelButton("Close", Content, 2);
    return Frame;
  }
  ORVEK_CATCH1(Quest)
}

CGUIComponent* OpenQuestLineDialog(int Line) {
  // Without a cancel target Escape ends at the frame: the window closes and the log does not
  // return, unlike with "Back" or Enter.
  ORVEK_TRY {
    auto* Content = new CQuestLineDialog(Line);
    auto* Frame = new CGUIModalDialog("Quest Line", Content);
    Frame->setOkButton("Back", 13, 14, Content, 1);
    Frame->OkTarget = TGUIEventTarget();
    Frame->setCancelButton(nullptr, nullptr, 0);
    return Frame;
  }
  ORVEK_CATCH1(Line)
}
