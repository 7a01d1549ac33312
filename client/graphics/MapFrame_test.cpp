// The map frame: where the map window goes in the area the frame is given,
// the frame's own height, and the eight pieces of its drawing list.
#include <gtest/gtest.h>

#include <vector>

#include "chat/Talkboxes.h"
#include "graphics/MapWindow.h"
#include "support/Preferences.h"
#include "support/StaticObjects.h"

namespace {

class MapFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConstructStaticObjects();  // before the look is filled
    SetDefaultSettings();
    InitGuiImageRects();
    InitGUILook();
  }
  void TearDown() override {
    InitGUILookRecords();
    FreeGuiImageRects();
    SetDefaultSettings();
  }
  static TRect MapRect(const CMapFrame& Frame) { return Frame.getMapWindow()->getRect(); }
  static std::vector<TDrawingListEntry> Pieces(const CMapFrame& Frame) {
    return std::vector<TDrawingListEntry>(Frame.DrawingList.get(), Frame.DrawingList.get() + Frame.DrawingListLength);
  }
};

TEST_F(MapFrameTest, TheMapKeepsItsAspectInsideTheArea) {
  struct TCase {
    const char* Name;
    int NoStretching;
    int Width, Height;
    TRect Map;
    int FrameHeight;
  };
  const TCase Cases[] = {
      {"wide: the map fills the height, centred, one pixel higher", 2, 600, 352, {66, 5, 468, 343}, 353},
      {"tall: the map fills the width, the frame shrinks", 2, 1000, 800, {5, 5, 990, 726}, 736},
      {"without stretching at most 480 wide", 1, 1000, 800, {260, 5, 480, 352}, 362},
      {"without stretching, just large enough", 1, 490, 361, {5, 5, 480, 352}, 362},
      {"without stretching, one pixel short", 1, 490, 360, {5, 5, 479, 351}, 361},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Settings.NoStretching = C.NoStretching;
    CMapFrame Frame;
    MapViewChanged = false;
    Frame.setSize(C.Width, C.Height);
    EXPECT_EQ(MapRect(Frame), C.Map);
    EXPECT_EQ(Frame.getWidth(), C.Width);
    EXPECT_EQ(Frame.getHeight(), C.FrameHeight);
    EXPECT_TRUE(MapViewChanged);  // the talk boxes are laid out for the new size
  }
  CMapFrame Frame;
  EXPECT_EQ(Frame.getMinimumWidth(), 250);
  EXPECT_EQ(Frame.getMinimumHeight(), 186);
  EXPECT_EQ(Frame.getFirstChild(), Frame.getMapWindow());
  EXPECT_EQ(Frame.getMapWindow()->getNext(), nullptr);
}

// Strips of 1 pixel (skins 9 to 12) and a background tile of 96 x 96
// (skin 7), whose pattern continues across the four background pieces.
TEST_F(MapFrameTest, TheEightPiecesOfTheDrawingList) {
  const auto E = [](int Skin, int x, int y, int w, int h, int srcx, int srcy) {
    TDrawingListEntry Entry(Skin, x, y, w, h);
    Entry.srcx = srcx;
    Entry.srcy = srcy;
    return Entry;
  };
  CMapFrame Frame;
  Frame.setSize(600, 352);  // map 468 x 343 at (66, 5); frame 600 x 353
  EXPECT_EQ(Pieces(Frame), (std::vector<TDrawingListEntry>{
                               E(10, 65, 4, 470, 1, 0, 0),     // top strip
                               E(12, 65, 5, 1, 344, 0, 0),     // left strip
                               E(11, 534, 5, 1, 344, 0, 0),    // right strip
                               E(9, 66, 348, 468, 1, 0, 0),    // bottom strip
                               E(7, 0, 0, 600, 4, 0, 0),       // background above
                               E(7, 0, 4, 65, 349, 0, 4),      // left
                               E(7, 535, 4, 65, 349, 55, 4),   // right
                               E(7, 65, 349, 470, 4, 65, 61),  // below
                           }));
  Frame.setSize(1000, 800);  // map 990 x 726 at (5, 5); frame 1000 x 736
  EXPECT_EQ(Pieces(Frame), (std::vector<TDrawingListEntry>{
                               E(10, 4, 4, 992, 1, 0, 0),
                               E(12, 4, 5, 1, 727, 0, 0),
                               E(11, 995, 5, 1, 727, 0, 0),
                               E(9, 5, 731, 990, 1, 0, 0),
                               E(7, 0, 0, 1000, 4, 0, 0),
                               E(7, 0, 4, 4, 732, 0, 4),
                               E(7, 996, 4, 4, 732, 36, 4),
                               E(7, 4, 732, 992, 4, 4, 60),
                           }));
}

}  // namespace
