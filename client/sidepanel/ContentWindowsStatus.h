// The status bars of the fixed column: the player's hit points and mana as
// two bars with their numbers, read from the world model on every frame.
#pragma once

#include "sidepanel/DialogWindow.h"

class CStatusWindow : public CSimpleContentWindow {
 public:
  CStatusWindow();
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  bool handleHelpRequest(int X, int Y) override;
};

// The width of a status bar of Width pixels for Value of Maximum: full at or
// above the maximum.
int StatusBarWidth(int Width, int Value, int Maximum);
