#include "graphics/MapWindow.h"

#include "support/MyException.h"

CMapFrame::CMapFrame() { allocateDrawingList(1); }

int CMapFrame::getMinimumWidth() { return MAP_VIEW_MINIMUM_WIDTH + 2 * SkinProperties.MapFrame.Border; }

int CMapFrame::getMinimumHeight() { return MAP_VIEW_MINIMUM_HEIGHT + 2 * SkinProperties.MapFrame.Border; }

void CMapFrame::updateDrawingList() {
  ORVEK_TRY {
    allocateDrawingList(1);
    DrawingList[0] = TDrawingListEntry(1, 0, 0, Width, Height);
  }
  ORVEK_CATCH0()
}
