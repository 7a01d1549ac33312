// The automap window of the fixed column: a 106 x 106 picture of the
// explored world around the player (one colour per field, the markers, the
// player's cross), four zoom levels, the floors above and below, a compass
// rose and Alt keys to scroll, a click to walk, a right click for the marker
// menu. The picture is rendered into AUTOMAP_SURFACE only when something
// changed and copied to the screen on every draw.
#pragma once

#include <cstdint>

#include "gui/DialogElements.h"
#include "sidepanel/DialogWindow.h"
#include "world/Automap.h"

constexpr int AUTOMAP_PICTURE_SIZE = 106;
constexpr int AUTOMAP_ROSE_SKIN = 66;
constexpr int AUTOMAP_MARKER_SKIN_BASE = 79;
constexpr int AUTOMAP_HIGHLIGHT_SKIN = 99;

enum EAutomapEvent : int {
  AUTOMAP_FLOOR_UP = 3,
  AUTOMAP_FLOOR_DOWN = 4,
  AUTOMAP_CENTRE = 106,
  AUTOMAP_ZOOM_IN = 107,
  AUTOMAP_ZOOM_OUT = 108,
  AUTOMAP_SCROLL_NORTH = 109,
  AUTOMAP_SCROLL_EAST = 110,
  AUTOMAP_SCROLL_SOUTH = 111,
  AUTOMAP_SCROLL_WEST = 112,
};

class CAutomapWindow;

class CAutomapDisplay : public CGUIElement {
 public:
  void draw(int Surface, int X, int Y) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  bool handleMouseAction(int X, int Y, int Action) override;
  // The marker near the point (relative to the display); x = y = 0 when none.
  virtual TAutomapMarker getMarkerAt(int X, int Y);

  // The field under the point on the view's floor.
  void fieldAt(int X, int Y, int& x, int& y, int& z);

  bool LastHighlight = true;
  // Picture rebuilds so far.
  int Rebuilds = 0;

 private:
  CAutomapWindow* window() const;
};

class CAutomapRose : public CGUIElement {
 public:
  CAutomapRose();
  void draw(int Surface, int X, int Y) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  void handleMouseIdle(int X, int Y) override;

  int _RoseSkin = AUTOMAP_ROSE_SKIN;
};

class CAutomapWindow : public CSimpleContentWindow {
 public:
  CAutomapWindow();
  // Stores the zoom and removes the shortcuts.
  ~CAutomapWindow() override;

  void updateDrawingList() override;
  void handleMouseIdle(int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;
  void handleEvent(int EventID) override;
  // 0 centre, 1 north, 2 south, 3 west, 4 east.
  void scroll(int Direction);
  // The view stops following the player at the player's position.
  void leavePlayer();
  // While centred, the view takes the player's position.
  void followPlayer();

  CAutomapDisplay* Display = nullptr;
  CGUITextButton* CentreButton = nullptr;
  CGUIButton* FloorUpButton = nullptr;
  CGUIButton* FloorDownButton = nullptr;
  CGUIButton* ZoomInButton = nullptr;
  CGUIButton* ZoomOutButton = nullptr;
  CAutomapRose* Rose = nullptr;
  bool Dirty = true;
  bool Centred = true;
  int ViewX = 0, ViewY = 0, ViewZ = 0;
  int DetachX = 0, DetachY = 0, DetachZ = 0;
  int Zoom = 2;
};
