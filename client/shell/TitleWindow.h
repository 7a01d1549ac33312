// Two components of the main window. The title window is the whole screen in
// title mode: the title picture scaled into the window, the logo in the top
// right corner and a framed panel of six buttons in the lower left (enter
// the game, the shop page, the account page, options, information, exit).
// The separator bar lies between the map and the console in game mode;
// dragging it changes the console's height.
#pragma once

#include "gui/GUI.h"

class CGUIFrameWindow;

// The title picture's size.
constexpr int TITLE_PICTURE_WIDTH = 550;
constexpr int TITLE_PICTURE_HEIGHT = 440;

// Where the title picture goes in a window of W x H: scaled to the window's
// height or width, whichever keeps it inside, and centred.
TRect GetTitlePictureRect(int W, int H);

class CTitleWindow : public CGUIComposite {
 public:
  CTitleWindow();

  // Places the button panel 25 pixels from the left, its top 226 above the
  // bottom edge.
  void setSize(int NewWidth, int NewHeight) override;
  // The background is drawn at the surface's origin.
  void draw(int Surface, int X, int Y) override;
  // Feeds the pointer to the random seed; the panel does not see moves.
  bool handleMouseMove(int X, int Y) override;
  // Any event first ends a connection that is being made.
  void handleEvent(int Event) override;

  CGUIFrameWindow* ButtonPanel;
};

// The address of the operator's account page.
const char* GetAccountPagePath();

class CSeparatorBar : public CGUIElement {
 public:
  CSeparatorBar();

  // Top edge (skin 9), the tiled middle (7), the bottom edge (10).
  void updateDrawingList() override;
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  void releaseMouse(CGUIComponent* Component) override;
  // The parent took the capture away: the drag ends.
  void cancelCapture() override;

  bool Dragging = false;
  int GrabX = 0;
  int GrabY = 0;
};
