/*
 * Draws GUI elements and the tooltip on a recording surface and compares the logged fills, frames
 * and skin copies with expected text and coordinates. CPainted turns a list of entries into an
 * element that can be drawn, and ErrorOf hands back the message when an entry is refused. The
 * tooltip box depends on globals for text, mouse and window size, so these are set before
 * DrawTooltip; LookFixture puts back the text and window size afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/GraphicsFixture.h"
#include "gui/ActionState.h"
#include "gui/GUIFixture.h"
#include "platform/Compiler.h"
#include "shell/MainWindow.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using LookTest = LookFixture;

// A leaf with a drawing list of its own.
class CPainted : public CGUIElement {
 public:
  explicit CPainted(std::vector<TDrawingListEntry> Entries) {
    allocateDrawingList(static_cast<int>(Entries.size()));
    for (size_t i = 0; i < Entries.size(); ++i) DrawingList[i] = Entries[i];
  }
};

TEST_F(LookTest, DrawingListEntries) {
  // Entry positions are relative to the origin given to draw: the fill at -5, -6 lands at 10 - 5 =
  // 5 and 20 - 6 = 14. The leading skin 0 logs nothing, so the fill is Calls[0].
  CPainted Piece({TDrawingListEntry(0, 1, 1, 50, 50), TDrawingListEntry(1, -5, -6, 7, 8), TDrawingListEntry(31, 2, 3),
                  TDrawingListEntry(37, 4, 5, 20, 2)});
  Piece.draw(SCREEN_SURFACE, 10, 20);
  // The background fill (no position check), skin 31 once, then 37 tiled.
  ASSERT_FALSE(Surface->Calls.empty());
  EXPECT_EQ(Surface->Calls[0], "FillRectangle(1, {5,14,7,8}, 64, 64, 64, 255)");
  ASSERT_GE(Surface->Copies.size(), 2u);
  EXPECT_EQ(Surface->Copies[0].ToX, 12);
  EXPECT_EQ(Surface->Copies[0].ToY, 23);
  EXPECT_EQ(Surface->Copies[0].FromRect.width, 2);
  EXPECT_EQ(Surface->Copies.back().ToY, 25);
  // Empty lists draw nothing.
  Surface->clear();
  CPainted Empty({});
  Empty.draw(SCREEN_SURFACE, -100, -100);
  EXPECT_TRUE(Surface->Calls.empty());
}

TEST_F(LookTest, ASizedSkinOutsideTheWindowNamesItsEntry) {
  // An entry without a width and height may lie at -5, -5 and raises no error; the sized entries
  // below are checked.
  CPainted Natural({TDrawingListEntry(31, -5, -5)});
  EXPECT_EQ(ErrorOf([&] { Natural.draw(SCREEN_SURFACE, 0, 0); }), "");
  CPainted Console({TDrawingListEntry(0, 0, 0), TDrawingListEntry(212, -3, 0, 10, 10)});
  // What fails is the sum 1 - 3 = -2, but the message gives the origin and the entry's offset
  // separately. i counts from 0, so the second entry is i: 1.
  EXPECT_THAT(ErrorOf([&] { Console.draw(SCREEN_SURFACE, 1, 2); }),
              HasSubstr("dialog origin outside main window (surface: 1 x: 1 y: 2 DrawingListLength: 2 i: 1 "
                        "DrawingList.Skin: 212 (CONSOLETEXT_CORNER_TOPRIGHT) DrawingList.x: -3 DrawingList.y: 0 "
                        "DrawingList.width: 10 DrawingList.height: 10 DrawingList.srcx: 0 DrawingList.srcy: 0)"));
  // Here y fails, at 0 - 30. Skin 37 is reported by number alone, without a name in brackets as
  // for 212.
  CPainted Other({TDrawingListEntry(37, 0, -30, 10, 2)});
  const std::string Text = ErrorOf([&] { Other.draw(SCREEN_SURFACE, 0, 0); });
  EXPECT_THAT(Text, HasSubstr("DrawingList.Skin: 37 DrawingList.x"));
  EXPECT_THAT(Text, HasSubstr("(Surface = 1) (i = 0)"));
  // 463 equals NumberOfSkins, the first number past the table.
  CPainted Beyond({TDrawingListEntry(463, 0, 0)});
  EXPECT_THAT(ErrorOf([&] { Beyond.draw(SCREEN_SURFACE, 0, 0); }),
              HasSubstr("(DrawingList[i].skin = 463), reason:\nDrawingList[i].skin<NumberOfSkins"));
}

TEST_F(LookTest, CompositesDrawTheirChildrenAtTheirOffsets) {
  CProbeComposite Root(0, 0, 300, 300);
  auto* Child = new CPainted({TDrawingListEntry(1, 0, 0, 5, 5)});
  Child->setPosition(10, 20);
  Root.addChildLast(Child);
  // Offsets add up on the way down: 100 + 10 and 200 + 20. ElementsAre also demands that the
  // composite itself logs nothing.
  Root.draw(SCREEN_SURFACE, 100, 200);
  EXPECT_THAT(Surface->Calls, ElementsAre("FillRectangle(1, {110,220,5,5}, 64, 64, 64, 255)"));
}

TEST_F(LookTest, RecordsThatOtherPartsCountOn) {
  // A reference, not a copy: the InitGUILookRecords call at the end changes what L shows too.
  const TSkinProperties& L = SkinProperties;
  EXPECT_EQ(L.ContentWindowWidth, 176);
  EXPECT_EQ(L.ContentWindow.MinimizedHeight, 19);
  EXPECT_EQ(L.ModalDialog.MinimumWidth, 162);
  EXPECT_EQ(L.ModalDialog.Content, (TRect{18, 32, -18, -60}));
  EXPECT_EQ(L.StatusWindow.HitpointsBar, (TRect{26, 4, 90, 11}));
  EXPECT_EQ(L.ChannelDialog.List, (TRect{0, 15, 0, 104}));
  for (const TDialogSize* Step : {&L.ReportStep1Dialog, &L.ReportStep2Dialog, &L.ReportStep3Dialog})
    EXPECT_EQ(Step->Size, (TSize{512, 356}));
  EXPECT_EQ(L.MousePointer.Hotspot[2 - 1], (TPoint{4, 9}));
  EXPECT_EQ(L.MarketBrowseOffersDialog.LabelText.Red, 192);
  // Placed by the child placement: a content window's close button lies 15
  // pixels in from the right edge, the body inside the frame.
  TJournal J;
  CProbeComposite Window(0, 0, L.ContentWindowWidth, 200);
  auto* Close = new CProbeElement(J, "C", 0, 0, 12, 12);
  auto* Body = new CProbeElement(J, "B", 0, 0, 1, 1);
  Window.addChildLast(Close);
  Window.addChildLast(Body);
  Window.setChildPosition(Close, L.ContentWindow.CloseButton.x, L.ContentWindow.CloseButton.y);
  Window.setChildGeometry(Body, L.ContentWindow.Body.x, L.ContentWindow.Body.y, L.ContentWindow.Body.width,
                          L.ContentWindow.Body.height);
  EXPECT_EQ(Close->getRect(), (TRect{161, 2, 12, 12}));
  // The body leaves 4 pixels free on the right (176 - 4 - 168) and at the bottom (200 - 15 - 181).
  EXPECT_EQ(Body->getRect(), (TRect{4, 15, 168, 181}));
  // Before InitGUILook every text style is the standard one.
  InitGUILookRecords();
  EXPECT_EQ(SkinProperties.Tooltip.TextStyle.Red, 224);
  EXPECT_EQ(SkinProperties.ContentWindowWidth, 0);
}

// ---------------------------------------------------------------------------
// Tooltip.

TEST_F(LookTest, TooltipBoxStandsAboveTheMouseInsideTheMainWindow) {
  MainWindowWidth = 600;
  MainWindowHeight = 500;
  SetTooltipText("one\ntwo\nthree");
  const int Line = GetTextHeight(1, "one");
  // Three lines of text and four gaps of 4 pixels: above, below and between the lines. The width
  // is the longest line plus 4 on each side.
  const int Height = 3 * Line + 4 * 4;
  const int Width = GetTextWidth(1, "three") + 2 * 4;
  struct TCase {
    int MouseX, MouseY;
    int X, Y;
  };
  // With the mouse at y 0 the box would start at -Height, so it is held at 0. At x 599 it would
  // run past the right edge, so it is shifted to end at column 598.
  const TCase Cases[] = {
      {100, 200, 100, 200 - Height},
      {0, 0, 0, 0},                               // moved down, not above the mouse
      {599, 300, 600 - Width - 1, 300 - Height},  // one column stays free on the right
      {300, 499, 300, 499 - Height},
  };
  for (const TCase& Case : Cases) {
    TooltipX = Case.MouseX;
    TooltipY = Case.MouseY;
    Surface->clear();
    DrawTooltip();
    ASSERT_GE(Surface->Calls.size(), 2u);
    EXPECT_EQ(Surface->Calls[0], "FillRectangle(1, {" + std::to_string(Case.X) + "," + std::to_string(Case.Y) + "," +
                                     std::to_string(Width) + "," + std::to_string(Height) + "}, 192, 192, 192, 255)")
        << Case.MouseX << "," << Case.MouseY;
    // The black line has the same rectangle as the fill and must come second, or the fill would
    // cover it.
    EXPECT_EQ(Surface->Calls[1], "DrawFrame(1, {" + std::to_string(Case.X) + "," + std::to_string(Case.Y) + "," +
                                     std::to_string(Width) + "," + std::to_string(Height) + "}, 1, 0, 0, 0)");
  }
  // Too wide for the window: the box is cut to its width and starts at 0.
  MainWindowWidth = 10;
  // Shifting left would give 10 - Width - 1, below 0, so x becomes 0. The height and the place
  // above the mouse do not change.
  TooltipX = 5;
  TooltipY = 300;
  Surface->clear();
  DrawTooltip();
  EXPECT_EQ(Surface->Calls[0], "FillRectangle(1, {0," + std::to_string(300 - Height) + ",10," + std::to_string(Height) +
                                   "}, 192, 192, 192, 255)");
  SetTooltipText("");
  Surface->clear();
  DrawTooltip();
  EXPECT_TRUE(Surface->Calls.empty());
}

TEST_F(LookTest, ThreeTooltipLinesInATwelvePixelFont) {
  // 12 x 3 + 4 x 4, with the line height taken from the first line.
  SetTooltipText("a\nb\nc");
  // Measured from the loaded font rather than fixed; at 12 pixels a line the box is 52 high.
  const int Line = GetTextHeight(1, "a");
  MainWindowWidth = 600;
  MainWindowHeight = 500;
  TooltipX = 50;
  TooltipY = 400;
  DrawTooltip();
  const int Height = 3 * Line + 16;
  // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
  ORVEK_GCC_IGNORE("-Wrestrict")
  EXPECT_THAT(Surface->Calls[0], HasSubstr("," + std::to_string(Height) + "}"));
  ORVEK_GCC_RESTORE
}

}  // namespace
