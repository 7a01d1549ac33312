// The bar of side buttons in the fixed column: skills, battle list, VIP
// list, quest log, unjustified points, options and leave the game. The four
// window buttons look pressed while their window is open in the closable
// column.
#pragma once

#include "sidepanel/DialogWindow.h"

class CButtonWindow : public CSimpleContentWindow {
 public:
  // The buttons report to Target (the main window) with the root window's
  // events (gui/ScreenHooks.h): the three window toggles, ROOT_EVENT_QUEST_LOG,
  // ROOT_EVENT_TOGGLE_UNJUST_POINTS, ROOT_EVENT_OPTIONS_MENU and
  // ROOT_EVENT_CONFIRM_LEAVE_GAME. _CheckObject is the closable column
  // ("_CheckObject!=NULL").
  CButtonWindow(CDialogWindow* _CheckObject, CGUIComponent* Target);
  void draw(int Surface, int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;

  CDialogWindow* CheckObject;
  CGUIButton* SkillsButton = nullptr;
  CGUIButton* BattleButton = nullptr;
  CGUIButton* VIPButton = nullptr;
  CGUIButton* QuestLogButton = nullptr;
  CGUIButton* UnjustPointsButton = nullptr;
  CGUIButton* OptionsButton = nullptr;
  CGUIButton* LeaveButton = nullptr;
  CGUIDecorateLine* Separator = nullptr;
};
