// The "Unjustified Points" window: how close the player is to the next
// skull, as three bars for the last 24 hours, 7 days and 30 days, the open
// PvP situations, and while the player has a red or black skull, that skull
// with its remaining days. The main window updates it after the server's
// unjustified-points and PvP-situations packets.
#pragma once

#include "sidepanel/DialogWindow.h"

// One bar ending in a skull.
class CUnjustPointsBar : public CGUIElement {
 public:
  CUnjustPointsBar(TRect Place, int _TimeFrame);
  void draw(int Surface, int X, int Y) override;
  void handleMouseIdle(int X, int Y) override;
  // 0 skin 445, 1 446, 2 447; others fail "Invalid bar color".
  void setBarColor(int BarColor);
  // The bar's hover text for the kills left of its time frame.
  std::string getHoverText(int KillsLeft) const;

  int Minimum = 0;
  int Maximum = 100;
  int Value = 0;
  int TimeFrame;
  int LeftSkin = 0;
  int RightSkin = 300;
  int FillSkin = 445;
};

class CUnjustPointsWindowBody : public CGUIContentBody {
 public:
  CUnjustPointsWindowBody();
  int getMinimumHeight() override;
  void draw(int Surface, int X, int Y) override;
  void handleMouseIdle(int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;
  // Re-reads the unjustified points and the player's skull; without a
  // player in the game nothing changes.
  void update();
  // Skin 0 removes the skull display.
  void setSkull(int Skin, int Days);

  CGUISkinDisplay* SkullIcon = nullptr;
  CGUITextRectangle* SkullTime = nullptr;
  CGUITextRectangle* OpenText = nullptr;
  CUnjustPointsBar* Bars[3] = {};
};

// Identifier 13, not resizable.
class CUnjustPointsWindow : public CContentWindow {
 public:
  CUnjustPointsWindow();
};
