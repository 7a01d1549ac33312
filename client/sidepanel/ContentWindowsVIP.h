// The VIP list: one row per shown buddy, an optional icon and the name in
// the colour of the buddy's state (white for the first second after a
// login). A double click opens a private conversation, a right click the VIP
// menu, a resting mouse the whole of a shortened name. The window keeps no
// copy of the list: every draw and hit test asks the buddy manager.
#pragma once

#include "gui/DialogElements.h"
#include "sidepanel/DialogWindow.h"

// The icon skins stand at 263 + Type for Type 1 to 10; higher types have none.
constexpr int VIP_ICON_SKIN_BASE = 263;
constexpr int VIP_HIGHEST_ICON_TYPE = 10;

class TBuddyData;
// The colour of the entry's name: white for a second after its login, else
// by its state.
TRGBColor GetBuddyNameColor(const TBuddyData& Entry);

class CBuddylistWindow : public CGUIContentBody {
 public:
  CBuddylistWindow();
  ~CBuddylistWindow() override;

  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumHeight() override;
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  bool handleLeftButtonDoubleClick(int X, int Y, int Modifiers) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  bool handleMouseAction(int X, int Y, int Action) override;
  void handleMouseIdle(int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;
  int getDefaultHeight() override;
  int getContentHeight() override;

  // The shown entry's index under the point (relative to the body), or -1.
  int rowAt(int X, int Y);

  CGUIButtonScrollbar* Scrollbar;
  int ShownCount = -1;
  char* TooltipText = nullptr;  // 36 bytes (new[]) while a tooltip is shown
};
