// The map view inside its frame, as the game screen's main window places it.
// Until the map view's input and its frame are built, the frame is an area of
// the look's background colour with the map view's minimum size; the main
// window sets its size and position and draws it.
#pragma once

#include "gui/GUI.h"

// The smallest map view: 240 x 176 pixels.
constexpr int MAP_VIEW_MINIMUM_WIDTH = 240;
constexpr int MAP_VIEW_MINIMUM_HEIGHT = 176;

class CMapFrame : public CGUIComposite {
 public:
  CMapFrame();

  // The map view's minimum plus the border on both sides: 250 x 186.
  int getMinimumWidth() override;
  int getMinimumHeight() override;
  void updateDrawingList() override;
};
