// The quest log: "Quest Log" lists the quest lines with their completed
// state, "Quest Line" the missions of one quest line with the selected
// mission's description. Both refill themselves when the server's lists
// change while they are open.
#pragma once

#include "gui/DialogElements.h"

class CQuestLogDialog : public CGUIComposite {
 public:
  // The line to select; one outside the list selects nothing.
  explicit CQuestLogDialog(int _SelectedLine);
  // The refill check first, then the children.
  void draw(int Surface, int X, int Y) override;
  // A double click beside the list's scroll bar shows the quest line.
  bool handleLeftButtonDoubleClick(int X, int Y, int Modifiers) override;
  void handleKey(int Key) override;
  // 1 "Show", 2 "Close", 11 a selection.
  void handleEvent(int EventID) override;

  CGUIListbox* QuestLinesList = nullptr;
  int SelectedLine;

 private:
  void fill();
};

class CQuestLineDialog : public CGUIComposite {
 public:
  explicit CQuestLineDialog(int _QuestLine);
  void draw(int Surface, int X, int Y) override;
  void handleKey(int Key) override;
  // 1 "Back" to the quest log, 11 a selection.
  void handleEvent(int EventID) override;

  int QuestLine;
  CGUITextRectangle* Title = nullptr;
  CGUIListbox* QuestFlagsList = nullptr;
  CGUIEditArea* Description = nullptr;
  int SelectedMission = -1;

 private:
  void fill();
};
