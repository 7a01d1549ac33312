// The map frame: the map window at 15 : 11 inside a skinned border, the
// rest of the area filled with a tiled background.
#include <algorithm>
#include <cmath>

#include "graphics/MapWindow.h"
#include "support/MyException.h"
#include "support/Preferences.h"

namespace {

// Skins of the border strips and of the background.
constexpr int SKIN_TOP = 10;
constexpr int SKIN_LEFT = 12;
constexpr int SKIN_RIGHT = 11;
constexpr int SKIN_BOTTOM = 9;
constexpr int SKIN_BACKGROUND = 7;

// The tiling offset of a piece that starts Position pixels into the frame;
// 0 while the skin has no size.
int TileOffset(int Position, int SkinSize) { return SkinSize > 0 ? Position % SkinSize : 0; }

}  // namespace

CMapFrame::CMapFrame() {
  MapWindow = new CMapWindow;
  addChildFirst(MapWindow);
  allocateDrawingList(8);
}

void CMapFrame::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    const int b = SkinProperties.MapFrame.Border;
    MapWidth = std::min(NewWidth - 2 * b, (NewHeight - 2 * b) * MAP_WIDTH / MAP_HEIGHT + 2);
    if (Settings.NoStretching == 1) MapWidth = std::min(MapWidth, MAP_VIEW_WIDTH);
    MapHeight = static_cast<int>(std::floor(static_cast<double>(MapWidth) * MAP_HEIGHT / MAP_WIDTH));
    MapX = b + (NewWidth - 2 * b - MapWidth) / 2;
    MapY = b;
    MapWindow->setSize(MapWidth, MapHeight);
    MapWindow->setPosition(MapX, MapY);
    CGUIComponent::setSize(NewWidth, MapHeight + 2 * b);
    updateDrawingList();
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

int CMapFrame::getMinimumWidth() {
  ORVEK_TRY { return MapWindow->getMinimumWidth() + 2 * SkinProperties.MapFrame.Border; }
  ORVEK_CATCH0()
}

int CMapFrame::getMinimumHeight() {
  ORVEK_TRY { return MapWindow->getMinimumHeight() + 2 * SkinProperties.MapFrame.Border; }
  ORVEK_CATCH0()
}

void CMapFrame::updateDrawingList() {
  const int mx = MapWindow->OffsetX, my = MapWindow->OffsetY;
  const int mw = MapWindow->getWidth(), mh = MapWindow->getHeight();
  const int LeftW = SkinWidth(SKIN_LEFT), RightW = SkinWidth(SKIN_RIGHT);
  const int TopH = SkinHeight(SKIN_TOP), BottomH = SkinHeight(SKIN_BOTTOM);
  const int TileW = SkinWidth(SKIN_BACKGROUND), TileH = SkinHeight(SKIN_BACKGROUND);
  const int Left = mx - LeftW;         // the left strip's left edge
  const int Top = my - TopH;           // the top strip's top edge
  const int Right = mx + mw + RightW;  // the right strip's right edge
  const int Below = my + BottomH + mh;
  const TDrawingListEntry Pieces[8] = {
      {SKIN_TOP, Left, Top, LeftW + mw + RightW, TopH},
      {SKIN_LEFT, Left, my, LeftW, mh + BottomH},
      {SKIN_RIGHT, mx + mw, my, RightW, mh + BottomH},
      {SKIN_BOTTOM, mx, my + mh, mw, BottomH},
      {SKIN_BACKGROUND, 0, 0, Width, Top},
      {SKIN_BACKGROUND, 0, Top, Left, Height - Top},
      {SKIN_BACKGROUND, Right, Top, Width - Right, Height - Top},
      {SKIN_BACKGROUND, Left, Below, Right - Left, Height - Below},
  };
  for (int i = 0; i < 8; ++i) DrawingList[static_cast<size_t>(i)] = Pieces[i];
  DrawingList[5].srcy = TileOffset(Top, TileH);
  DrawingList[6].srcx = TileOffset(Right, TileW);
  DrawingList[6].srcy = TileOffset(Top, TileH);
  DrawingList[7].srcx = TileOffset(Left, TileW);
  DrawingList[7].srcy = TileOffset(Below, TileH);
}
