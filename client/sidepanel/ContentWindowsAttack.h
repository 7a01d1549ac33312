// The battle list: one line for every creature in battle range, in the order
// in which they came into range, with outfit, name, marks and health bar. A
// click attacks (or stops attacking), Shift looks, a right click opens the
// attack menu. The list keeps nothing of its own: every draw and hit test
// asks the world model.
#pragma once

#include <cstdint>

#include "gui/DialogElements.h"
#include "sidepanel/DialogWindow.h"

class TCreature;

constexpr int BATTLE_LINE_HEIGHT = 22;
constexpr int BATTLE_NAME_WIDTH = 122;

// The width that the creature's marks take: 11 per mark, 2 between them.
int GetCreatureMarksWidth(const TCreature& Creature);
// The characters of the name that fit beside the marks in font 4.
int GetBattleNameLength(const TCreature& Creature);

class CAttackWindow : public CGUIContentBody {
 public:
  CAttackWindow();
  // The map stops framing the creature.
  ~CAttackWindow() override;

  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumHeight() override;
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  // A plain click acts as Alt: it toggles the attack.
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  bool handleMouseAction(int X, int Y, int Action) override;
  // The full name of an abbreviated line as tooltip.
  void handleMouseIdle(int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;
  // The height stored for the window, else the content's.
  int getDefaultHeight() override;
  int getContentHeight() override;

  // The line under the point, or -1.
  int lineAt(int X, int Y);

  CGUIButtonScrollbar* Scrollbar;
  int ShownCount = -1;
  char TooltipName[30] = {};

 private:
  TCreature* creatureAt(int X, int Y);
};
