/*
 * Pins the markup tokenizer and the basic dialog widgets down to exact numbers. Most tests build a
 * widget on the stack, size it, and compare its rectangles and DrawingList entries; the drawing
 * tests clear Surface, call draw with absolute coordinates and read back the recorded Copies or
 * Calls. The format tests go through Placed, which turns the children of a layout into comparable
 * values. Error cases use ErrorOf and match the value and condition in its message. TooltipLines
 * and DefaultCursorKind outlive a single widget, so several tests reset them after use.
 */
#include "gui/DialogElements.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

#include "graphics/GraphicsFixture.h"
#include "gui/ActionState.h"
#include "gui/GUIFixture.h"
#include "shell/MainWindow.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using WidgetTest = LookFixture;

// ---------------------------------------------------------------------------
// Markup tokenizer.

TEST(FormatTagTest, Table) {
  // Length counts both angle brackets, so "<BR=12>" is 7, and it stops at the closing one:
  // "<B>Stairs" gives 3. In rows with IsTag false the last three numbers are placeholders that the
  // loop does not compare.
  struct TCase {
    const char* Text;
    bool IsTag;
    int Type, Data, Length;
  };
  const TCase Cases[] = {
      {"<b>", true, TOKEN_BOLD, 0, 3},
      {"<B>Stairs", true, TOKEN_BOLD, 0, 3},
      {"<N>", true, TOKEN_NORMAL, 0, 3},
      {"<h>", true, TOKEN_HIGHLIGHT, 0, 3},
      {"<>", true, TOKEN_BOLD, 0, 2},  // an empty name takes the first keyword
      {"<bold>", false, 0, 0, 0},      // longer than its keyword
      {"<x>", false, 0, 0, 0},
      {"<br=5>", true, TOKEN_BREAK, 5, 6},
      {"<BR=12>", true, TOKEN_BREAK, 12, 7},
      {"<b=3>", true, TOKEN_BREAK, 3, 5},  // b with a value: the first value keyword it begins
      {"<c=215>", true, TOKEN_COLOR, 215, 7},
      {"<font=1>", true, TOKEN_FONT, 1, 8},
      {"<f=>", true, TOKEN_FONT, 0, 4},  // an empty number is 0
      {"<=7>", true, TOKEN_FONT, 7, 4},
      {"<h=9>", true, TOKEN_HSPACE, 9, 5},
      {"<hspace=86>", true, TOKEN_HSPACE, 86, 11},
      {"<INDENT=71>", true, TOKEN_INDENT, 71, 11},
      {"<SKIN=178>", true, TOKEN_SKIN, 178, 10},
      {"<red=10>", true, TOKEN_RED, 10, 8},
      {"<g=20>", true, TOKEN_GREEN, 20, 6},
      {"<blue=30>", true, TOKEN_BLUE, 30, 9},
      {"<t=13>", true, TOKEN_TUTORIALHINTIMAGE, 13, 6},
      {"<tutorialhintimage=28>", true, TOKEN_TUTORIALHINTIMAGE, 28, 22},
      {"<br=5", false, 0, 0, 0},
      {"<br=5x>", false, 0, 0, 0},
      {"<b", false, 0, 0, 0},
      {"<", false, 0, 0, 0},
      {"< b>", false, 0, 0, 0},
      {"<fonts=1>", false, 0, 0, 0},
      {"b>", false, 0, 0, 0},
  };
  for (const TCase& Case : Cases) {
    // Zero is a legitimate Data value, as in "<f=>", so the outputs start at -1 to tell "written"
    // from "left alone". For rejected text the loop requires that Type still holds that -1.
    int Type = -1, Data = -1, Length = -1;
    EXPECT_EQ(ReadFormatTag(Case.Text, Type, Data, Length), Case.IsTag) << Case.Text;
    if (!Case.IsTag) {
      EXPECT_EQ(Type, -1) << Case.Text;
      continue;
    }
    EXPECT_EQ(Type, Case.Type) << Case.Text;
    EXPECT_EQ(Data, Case.Data) << Case.Text;
    EXPECT_EQ(Length, Case.Length) << Case.Text;
  }
}

// ---------------------------------------------------------------------------
// Separator lines, frames and resize handles.

TEST_F(WidgetTest, SeparatorLines) {
  // A separator is two one-pixel lines side by side, given as skin, x, y, width, height. The
  // horizontal one stacks them at y 0 and 1, the vertical one puts them at x 0 and 1 with a
  // different pair of skins.
  CGUIDecorateLine Horizontal(true);
  Horizontal.setSize(200, 2);
  EXPECT_EQ(Horizontal.DrawingList[0], TDrawingListEntry(10, 0, 0, 200, 1));
  EXPECT_EQ(Horizontal.DrawingList[1], TDrawingListEntry(9, 0, 1, 200, 1));
  CGUIDecorateLine Vertical(false);
  Vertical.setSize(2, 50);
  EXPECT_EQ(Vertical.DrawingList[0], TDrawingListEntry(12, 0, 0, 1, 50));
  EXPECT_EQ(Vertical.DrawingList[1], TDrawingListEntry(11, 1, 0, 1, 50));
}

// Without a margin argument the frame is two pixels thick on each side, so a 100 x 60 window gives
// 104 x 64 and the window moves to (2, 2).
TEST_F(WidgetTest, StandardFrameAroundItsWindow) {
  TJournal J;
  auto* Inner = new CProbeElement(J, "I", 0, 0, 100, 60);
  CGUIFrameWindow Frame(Inner);
  Frame.fitToWindow();
  EXPECT_EQ(Frame.getRect(), (TRect{0, 0, 104, 64}));
  EXPECT_EQ(Frame.InnerRect, (TRect{2, 2, 100, 60}));
  EXPECT_EQ(Inner->getRect(), (TRect{2, 2, 100, 60}));
  // The slots run row by row: top left corner, top edge, top right corner, left and right edge,
  // then the bottom row. Corners carry no size, edges stretch over the inner width or height. Slot
  // 8 is kept for a background and stays empty here; BorderedTextRectangle shows it filled.
  EXPECT_EQ(Frame.DrawingList[0], TDrawingListEntry(31, 0, 0));
  EXPECT_EQ(Frame.DrawingList[1], TDrawingListEntry(37, 2, 0, 100, 2));
  EXPECT_EQ(Frame.DrawingList[2], TDrawingListEntry(32, 102, 0));
  EXPECT_EQ(Frame.DrawingList[3], TDrawingListEntry(35, 0, 2, 2, 60));
  EXPECT_EQ(Frame.DrawingList[4], TDrawingListEntry(36, 102, 2, 2, 60));
  EXPECT_EQ(Frame.DrawingList[5], TDrawingListEntry(33, 0, 62));
  EXPECT_EQ(Frame.DrawingList[6], TDrawingListEntry(38, 2, 62, 100, 2));
  EXPECT_EQ(Frame.DrawingList[7], TDrawingListEntry(34, 102, 62));
  EXPECT_EQ(Frame.DrawingList[8], TDrawingListEntry());
  // The size is checked before it is stored: after the refused width of 3 the frame still has its
  // 104.
  EXPECT_THAT(ErrorOf([&] { Frame.setSize(3, 10); }), HasSubstr("(Width = 3), reason:\nWidth>=getMinimumWidth()"));
  EXPECT_EQ(Frame.getWidth(), 104);
  // Drawn as the drawing list, then the inner window.
  Surface->clear();
  Frame.draw(SCREEN_SURFACE, 10, 20);
  EXPECT_FALSE(Surface->Copies.empty());
  EXPECT_THAT(ErrorOf([] { CGUIFrameWindow Broken(nullptr); }), HasSubstr("_Window!=NULL"));
}

TEST_F(WidgetTest, ThinFrameWithAMargin) {
  TJournal J;
  auto* Inner = new CProbeElement(J, "I", 0, 0, 100, 60);
  // With a margin the border is one pixel, so each side takes 1 + 3 = 4. That gives the minimum
  // width of 8, the outer size 100 + 8 by 60 + 8, and the inner position (4, 4).
  CGUIFrameWindow Frame(Inner, 3);
  EXPECT_EQ(Frame.getMinimumWidth(), 8);
  Frame.fitToWindow();
  EXPECT_EQ(Frame.getRect(), (TRect{0, 0, 108, 68}));
  EXPECT_EQ(Inner->getRect(), (TRect{4, 4, 100, 60}));
  // No corners: the edges run from corner to corner.
  EXPECT_EQ(Frame.DrawingList[1], TDrawingListEntry(10, 0, 0, 108, 1));
  // The edges use the same slots as in the standard frame, 1 for the top and 6 for the bottom,
  // here at y 68 - 1 = 67. The corner slot 0 keeps skin 0.
  EXPECT_EQ(Frame.DrawingList[6], TDrawingListEntry(9, 0, 67, 108, 1));
  EXPECT_EQ(Frame.DrawingList[0].skin, 0);
}

TEST_F(WidgetTest, ResizeHandleDragsTheHeight) {
  TJournal J;
  CProbeComposite Column(0, 0, 200, 400);
  auto* Window = new CProbeComposite(0, 0, 176, 100);
  Column.addChildLast(Window);
  auto* Handle = new CGUIResizer(Window, false);
  Window->addChildLast(Handle);
  Handle->setPosition(3, 84);
  Handle->setSize(13, 13);
  EXPECT_EQ(Handle->DrawingList[0], TDrawingListEntry(47, 0, 0, 13, 13));
  EXPECT_TRUE(Column.handleLeftButtonDown(8, 90, 0));  // 5, 6 on the handle
  // A composite captures its direct child: the column holds the window, although the press landed
  // on the handle inside it.
  EXPECT_EQ(Column.getCapture(), Window);
  // The handle moves with the window's bottom edge; each move adds only the
  // new distance.
  for (int Step = 1; Step <= 3; ++Step) {
    // The probe window does no layout of its own, so the test keeps the handle 16 pixels above the
    // bottom edge. In the first step the pointer goes to y 100, which is 16 on a handle grabbed at
    // 6, so the height grows by 10 to 110 and the handle has to follow to 94. Left at 84, it would
    // count those 10 pixels again in the next step.
    Handle->setPosition(3, Window->getHeight() - 16);
    Column.handleMouseMove(8, 90 + 10 * Step);
    Handle->setPosition(3, Window->getHeight() - 16);
  }
  EXPECT_EQ(DefaultCursorKind, CURSOR_RESIZE_VERTICAL);
  // The release is at y 120, where the last move ended, so it adds nothing to 100 + 3 * 10 = 130.
  Column.handleLeftButtonUp(8, 120, 0);
  EXPECT_EQ(Window->getRect(), (TRect{0, 0, 176, 130}));
  EXPECT_FALSE(Handle->Dragging);
  EXPECT_EQ(Column.getCapture(), nullptr);
  // The cursor kind is not part of any widget here and would otherwise stay on the resize shape
  // for whatever runs next.
  DefaultCursorKind = CURSOR_ARROW;
  CGUIResizer Invisible(Window, true);
  Invisible.setSize(100, 4);
  EXPECT_EQ(Invisible.DrawingList[0], TDrawingListEntry());
}

// ---------------------------------------------------------------------------
// Text rectangles.

TEST_F(WidgetTest, TextRectangleLines) {
  // With no rectangle given, the size comes from the text: line count times line height, and the
  // width of the widest line.
  CGUITextRectangle TwoLines(4, 224, 224, 224, LEFT_ALIGN, "a\nb");
  EXPECT_EQ(TwoLines.getLineCount(), 2);
  const int LineHeight = GetFontLineHeight(4);
  EXPECT_EQ(TwoLines.getHeight(), 2 * LineHeight);
  EXPECT_EQ(TwoLines.getWidth(), std::max(GetTextWidth(4, "a"), GetTextWidth(4, "b")));
  // An empty text still counts as one empty line, and a newline at the end opens another. The
  // wrapping rectangle differs on both points: it has no lines for "" and ignores the final
  // newline.
  CGUITextRectangle Empty(4, 224, 224, 224, LEFT_ALIGN, "");
  EXPECT_EQ(Empty.getLineCount(), 1);
  EXPECT_STREQ(Empty.getLine(0), "");
  CGUITextRectangle Trailing(4, 224, 224, 224, LEFT_ALIGN, "ab\n");
  ASSERT_EQ(Trailing.getLineCount(), 2);
  EXPECT_STREQ(Trailing.getLine(1), "");
  EXPECT_THAT(ErrorOf([] { CGUITextRectangle Bad(4, 0, 0, 0, LEFT_ALIGN, nullptr); }), HasSubstr("_Text!=NULL"));
  // Drawing: two lines from the top, one line centred.
  Surface->clear();
  TwoLines.setPosition(0, 0);
  TwoLines.setSize(100, 40);
  TwoLines.draw(SCREEN_SURFACE, 10, 20);
  // The set sorts the target rows, so its first element is the highest glyph and its last the
  // lowest, whatever order the glyphs were copied in.
  std::set<int> Tops;
  for (const auto& Copy : Surface->Copies) Tops.insert(Copy.ToY);
  ASSERT_FALSE(Tops.empty());
  EXPECT_EQ(*Tops.begin(), 20);                // the block starts at the top
  EXPECT_GE(*Tops.rbegin(), 20 + LineHeight);  // the second line one line lower
  Surface->clear();
  // The false switches cutting off; the last four numbers are x, y, width and height. The box is
  // 40 high for a single line, so the expected top comes from GetTextOrigin with the same box and
  // style.
  CGUITextRectangle One(4, 224, 224, 224, LEFT_ALIGN, "ab", false, 0, 0, 100, 40);
  One.draw(SCREEN_SURFACE, 10, 20);
  ASSERT_FALSE(Surface->Copies.empty());
  EXPECT_EQ(Surface->Copies[0].ToY, GetTextOrigin(10, 20, 100, 40, One.TextStyle).y);
  EXPECT_FALSE(One.handleLeftButtonDown(1, 1, 0));
}

TEST_F(WidgetTest, TextCutToTheWidthShowsTheWholeTextOnHover) {
  const char* Long = "A rather long caption that does not fit";
  const int Width = GetTextWidth(4, "A rather lo");
  CGUITextRectangle Label(4, 224, 224, 224, LEFT_ALIGN, Long, true, 0, 0, Width, 20);
  EXPECT_TRUE(Label.isCut());
  const std::string Shown = Label.getLine(0);
  EXPECT_EQ(Shown.substr(Shown.size() - 3), "...");
  // The dots replace characters and are not appended: the shown text is as long as the number of
  // characters that fit. If 11 fit, 8 come from the caption and 3 are dots.
  EXPECT_EQ(static_cast<int>(Shown.size()), GetTextIndexAtWidth(4, Long, Width));
  Label.handleMouseIdle(1, 1);
  EXPECT_THAT(TooltipLines, ElementsAre(Long));
  // A tooltip set by hand wins over the whole text of a cut line.
  Label.Tooltip = "explicit";
  Label.handleMouseIdle(1, 1);
  EXPECT_THAT(TooltipLines, ElementsAre("explicit"));
  // Clears the tooltip left by the hover above; the check for empty TooltipLines at the end of
  // this test depends on it.
  SetTooltipText("");
  // Lines of one or two characters that do not fit are shortened within
  // their own characters; the next line stays whole.
  CGUITextRectangle Short(4, 224, 224, 224, LEFT_ALIGN, "WW\nab", true, 0, 0, 1, 20);
  // Three dots would be longer than the two characters of the line, so it becomes two dots.
  // getFullText still returns the original, newline included.
  EXPECT_STREQ(Short.getLine(0), "..");
  EXPECT_STREQ(Short.getLine(1), "..");
  EXPECT_EQ(Short.getFullText(), "WW\nab");
  CGUITextRectangle Fits(4, 224, 224, 224, LEFT_ALIGN, "ab", true, 0, 0, 500, 20);
  EXPECT_FALSE(Fits.isCut());
  // Text that is shown whole needs no help, so hovering sets no tooltip.
  Fits.handleMouseIdle(1, 1);
  EXPECT_TRUE(TooltipLines.empty());
}

TEST_F(WidgetTest, WrapTextLines) {
  const TTextStyle Style = STANDARD_TEXT_STYLE;
  // A width that holds "abc", the blank and one letter more.
  const int Width = GetTextWidth(4, "abc d") + 1;
  std::vector<std::string> Lines{"abc def"};
  WrapTextLines(Lines, Style, Width);
  EXPECT_THAT(Lines, ElementsAre("abc", "def"));
  // Without a blank the break falls between characters: ten letters at four a line give 4, 4 and
  // 2.
  Lines = {"abcdefghij"};
  WrapTextLines(Lines, Style, GetTextWidth(4, "abcd") + 1);
  EXPECT_THAT(Lines, ElementsAre("abcd", "efgh", "ij"));
  // Leading blanks are kept and are not used as the break, which would leave a first line without
  // any text.
  Lines = {"  abc def"};
  WrapTextLines(Lines, Style, GetTextWidth(4, "  abc d") + 1);
  EXPECT_THAT(Lines, ElementsAre("  abc", "def"));
  Lines = {"W"};
  WrapTextLines(Lines, Style, 1);  // not even one character: the line stays
  EXPECT_THAT(Lines, ElementsAre("W"));
}

TEST_F(WidgetTest, WrappingTextRectangle) {
  // 20 is the smallest limit accepted in either direction, so 19 is the nearest value that must be
  // refused.
  EXPECT_THAT(ErrorOf([] { CGUIWrappingTextRectangle Bad("x", STANDARD_TEXT_STYLE, 19, 100); }),
              HasSubstr("(MaximumWidth = 19), reason:\nMaximumWidth >= 20"));
  EXPECT_THAT(ErrorOf([] { CGUIWrappingTextRectangle Bad("x", STANDARD_TEXT_STYLE, 100, 19); }),
              HasSubstr("MaximumHeight >= 20"));
  const int LineHeight = GetFontLineHeight(4);
  std::string Ten;
  for (int i = 0; i < 10; ++i) Ten += "line\n";
  // Ten lines where three and a bit fit: three whole lines beside a scroll
  // bar, which the wheel over the text turns down to the last line.
  CGUIWrappingTextRectangle Text(Ten.c_str(), STANDARD_TEXT_STYLE, 200, 3 * LineHeight + 2);
  EXPECT_EQ(Text.Lines.size(), 10u);
  EXPECT_EQ(Text.getHeight(), 3 * LineHeight);
  ASSERT_NE(Text.Scrollbar, nullptr);
  // The 16 extra pixels are the 12 of the scroll bar at the right edge plus a gap of 4 beside the
  // text.
  EXPECT_EQ(Text.getWidth(), GetTextWidth(4, "line") + 16);
  EXPECT_EQ(Text.Scrollbar->getRect(), (TRect{Text.getWidth() - 12, 0, 12, 3 * LineHeight}));
  // Returns the rows, counted from the top of the rectangle, in which text was drawn. Copies in
  // the last 12 pixels are left out because they belong to the scroll bar.
  auto DrawnRows = [&] {
    Surface->clear();
    Text.draw(SCREEN_SURFACE, 0, 0);
    std::set<int> Rows;
    for (const auto& Copy : Surface->Copies)
      if (Copy.ToX < Text.getWidth() - 12) Rows.insert(Copy.ToY / LineHeight);
    return Rows;
  };
  EXPECT_EQ(DrawnRows(), (std::set<int>{0, 1, 2}));
  // Ten turns are more than needed: with ten lines and three visible, the first visible line stops
  // at 10 - 3 = 7. The surplus turns are still reported as handled. The scrolled lines are drawn
  // from row 0 again.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Text.handleMouseAction(2, 2, 2));
  EXPECT_EQ(Text.getFirstVisibleLine(), 7);
  EXPECT_EQ(DrawnRows(), (std::set<int>{0, 1, 2}));
  // Room for every line again: all of them, and no scroll bar.
  Text.fitToHeight(10 * LineHeight);
  EXPECT_EQ(Text.getHeight(), 3 * LineHeight);  // never above its own maximum
  // The larger maximum leaves room for all ten lines, so this one can lose its scroll bar and get
  // it back. Scrollbar becomes null when everything fits, and the width shrinks by the same 16
  // pixels; callers must read the pointer anew after fitToHeight.
  CGUIWrappingTextRectangle Tall(Ten.c_str(), STANDARD_TEXT_STYLE, 200, 404);
  Tall.fitToHeight(3 * LineHeight);
  EXPECT_NE(Tall.Scrollbar, nullptr);
  Tall.fitToHeight(404);
  EXPECT_EQ(Tall.Scrollbar, nullptr);
  EXPECT_EQ(Tall.getHeight(), 10 * LineHeight);
  EXPECT_EQ(Tall.getWidth(), GetTextWidth(4, "line"));
  // One line keeps its height however little room there is.
  CGUIWrappingTextRectangle One("line", STANDARD_TEXT_STYLE, 200, 404);
  One.fitToHeight(LineHeight / 2);
  EXPECT_EQ(One.getHeight(), LineHeight);
  // A word wider than the rectangle breaks inside.
  CGUIWrappingTextRectangle Word(std::string(120, 'm').c_str(), STANDARD_TEXT_STYLE, 100, 404);
  EXPECT_GT(Word.Lines.size(), 1u);
  EXPECT_LE(Word.getWidth(), 100);
  CGUIWrappingTextRectangle Empty("", STANDARD_TEXT_STYLE, 100, 100);
  EXPECT_TRUE(Empty.Lines.empty());
  EXPECT_EQ(Empty.getHeight(), 0);
}

// The text rectangles of a format layout, by (x, y, text, colour).
struct TPlaced {
  int X, Y;
  std::string Text;
  TRGBColor Color;
  // ElementsAre compares with this operator, so a piece matches when position, text and colour all
  // agree.
  bool operator==(const TPlaced&) const = default;
};
// Lets a failed expectation print the pieces in readable form; without it the test library would
// fall back to dumping bytes.
std::ostream& operator<<(std::ostream& Out, const TPlaced& P) {
  return Out << "(" << P.X << "," << P.Y << ",\"" << P.Text << "\",(" << P.Color.Red << "," << P.Color.Green << ","
             << P.Color.Blue << "))";
}
// Pictures are skipped, since they are not text rectangles. The text is the full one, so a piece
// that was cut for display still appears whole in the result.
std::vector<TPlaced> Placed(CGUIFormatTextRectangle& Format) {
  std::vector<TPlaced> Result;
  for (CGUIComponent* Child = Format.getFirstChild(); Child != nullptr; Child = Child->getNext())
    if (auto* Text = dynamic_cast<CGUITextRectangle*>(Child))
      Result.push_back({Child->OffsetX,
                        Child->OffsetY,
                        Text->getFullText(),
                        {Text->TextStyle.Red, Text->TextStyle.Green, Text->TextStyle.Blue}});
  std::reverse(Result.begin(), Result.end());  // children are added at the head
  return Result;
}

TEST_F(WidgetTest, FormatHeadline) {
  CGUIFormatTextRectangle Format("<B>Stairs<N>\n<br=5>To climb stairs.");
  Format.setSize(300, 200);
  const int Line = GetFontLineHeight(2);
  const TRGBColor Bold{255, 128, 128}, Normal{224, 224, 224};
  // The run between <N> and the newline is empty but still gets a rectangle, placed right after
  // "Stairs" in the normal colour. The break adds its 5 pixels to the line height, hence Line + 5.
  EXPECT_THAT(Placed(Format),
              ElementsAre(TPlaced{0, 0, "Stairs", Bold}, TPlaced{GetTextWidth(2, "Stairs"), 0, "", Normal},
                          TPlaced{0, Line + 5, "To climb stairs.", Normal}));
}

TEST_F(WidgetTest, FormatTagsThatChangeNothingAndTextThatIsNoTag) {
  // The first five tags are well formed but have values out of range, so they vanish without
  // effect. "<bold>" and the unclosed "<x" are no tags at all and stay in the text.
  CGUIFormatTextRectangle Format("<hspace=0><hspace=201><br=51><skin=463><tutorialhintimage=29>a<bold>b<x");
  Format.setSize(300, 200);
  const TRGBColor Normal{224, 224, 224};
  std::vector<TPlaced> P = Placed(Format);
  ASSERT_FALSE(P.empty());
  // Compares height, text and colour; x is taken from the piece itself.
  EXPECT_EQ(P.back(), (TPlaced{P.back().X, 0, "a<bold>b<x", Normal}));
  for (CGUIComponent* Child = Format.getFirstChild(); Child != nullptr; Child = Child->getNext()) {
    EXPECT_EQ(dynamic_cast<CGUISkinDisplay*>(Child), nullptr);
    EXPECT_EQ(Child->OffsetY, 0);
  }
  // A text ending in "<" is read no further than its end.
  CGUIFormatTextRectangle Open("ab<");
  Open.setSize(300, 200);
  EXPECT_EQ(Placed(Open).back().Text, "ab<");
}

TEST_F(WidgetTest, FormatColoursIndentAndPictures) {
  CGUIFormatTextRectangle Format("<c=215>w<red=10><green=20><blue=30>x<indent=40>y\nz<skin=47><h>q");
  Format.setSize(300, 200);
  const int Line = GetFontLineHeight(2);
  std::vector<TPlaced> P = Placed(Format);
  // The pieces are w, x, y, z and q. The three colour tags each set one component, and the mix
  // carries over the indent and the newline until <h> replaces it.
  ASSERT_EQ(P.size(), 5u);
  EXPECT_EQ(P[0].Color, (TRGBColor{255, 255, 255}));
  EXPECT_EQ(P[1].Color, (TRGBColor{10, 20, 30}));
  // The indent takes effect at once when the current x is smaller.
  EXPECT_EQ(P[2].X, 40);
  EXPECT_EQ(P[3], (TPlaced{40, Line, "z", {10, 20, 30}}));
  // The picture is 13 pixels wide and stands directly after "z", so the text following it starts
  // 13 further right.
  const int SkinX = 40 + GetTextWidth(2, "z");
  EXPECT_EQ(P[4], (TPlaced{SkinX + 13, Line, "q", {224, 224, 0}}));
  int Skins = 0;
  for (CGUIComponent* Child = Format.getFirstChild(); Child != nullptr; Child = Child->getNext())
    if (auto* Skin = dynamic_cast<CGUISkinDisplay*>(Child)) {
      ++Skins;
      EXPECT_EQ(Skin->getRect(), (TRect{SkinX, Line, 13, 13}));
    }
  EXPECT_EQ(Skins, 1);
}

TEST_F(WidgetTest, FormatWrapsAtBlanksAndStartsLinesAtTheIndent) {
  CGUIFormatTextRectangle Format("<indent=10>one two three four five six seven eight nine ten");
  const int Width = GetTextWidth(2, "one two thre");
  Format.setSize(Width, 500);
  const int Line = GetFontLineHeight(2);
  // The exact break positions are left open. Joining the pieces with one blank each shows that
  // breaks fell between words: a split word would gain a blank and a lost word would be missing.
  std::string Joined;
  for (const TPlaced& P : Placed(Format)) {
    if (P.Text.empty()) continue;
    EXPECT_EQ(P.X, 10) << P.Text;
    EXPECT_LE(P.X + GetTextWidth(2, P.Text.c_str()), Width) << P.Text;
    EXPECT_EQ(P.Y % Line, 0);
    if (!Joined.empty()) Joined += ' ';
    Joined += P.Text;
  }
  EXPECT_EQ(Joined, "one two three four five six seven eight nine ten");
}

TEST_F(WidgetTest, FormatLeftOpenCases) {
  // A character wider than the whole width: one character a line, and the
  // layout ends.
  CGUIFormatTextRectangle Narrow("WWW");
  Narrow.setSize(1, 500);
  std::vector<std::string> Texts;
  for (const TPlaced& P : Placed(Narrow)) Texts.push_back(P.Text);
  // Cut to the width of 1, each keeps its place.
  EXPECT_THAT(Texts, ElementsAre("W", "W", "W"));
  // The only blank of a piece is its first character: the break falls
  // before the character that overflows, nothing lost or doubled.
  CGUIFormatTextRectangle Blank("x<b> abcdefgh");
  Blank.setSize(GetTextWidth(2, "x abcd"), 500);
  std::string All;
  // Joined without separators, so the blank must come from the pieces themselves.
  for (const TPlaced& P : Placed(Blank)) All += P.Text;
  EXPECT_EQ(All, "x abcdefgh");
  // Without a width the text is not wrapped, and not cut away either.
  CGUIFormatTextRectangle Free("a long line that is never wrapped");
  Free.setSize(0, 0);
  EXPECT_TRUE(Free.AutoWidth);
  ASSERT_EQ(Placed(Free).size(), 1u);
  EXPECT_EQ(Placed(Free)[0].Text, "a long line that is never wrapped");
}

// ---------------------------------------------------------------------------
// Displays.

TEST_F(WidgetTest, SkinAndTutorialDisplays) {
  CGUISkinDisplay Skin(47);
  EXPECT_EQ(Skin.getRect(), (TRect{0, 0, 13, 13}));
  EXPECT_FALSE(Skin.handleMouseAction(1, 1, 1));
  // This local hides the function Placed within the test. The rectangle takes its position from
  // the point and its size from the skin.
  CGUISkinDisplay Placed(TPoint{5, 6}, 114);
  EXPECT_EQ(Placed.getRect(), (TRect{5, 6, 34, 34}));
  CGUITutorialHintImageDisplay Picture(10);
  EXPECT_EQ(Picture.getRect(), (TRect{0, 0, 300, 250}));
  // The display refuses 29 with an error, while the tag with the same number is silently ignored.
  // The layout therefore has to check the range before it creates a display.
  EXPECT_THAT(ErrorOf([] { CGUITutorialHintImageDisplay Bad(29); }), HasSubstr("(_TutorialHintImage = 29)"));
  EXPECT_THAT(ErrorOf([&] { Skin.draw(SCREEN_SURFACE, -1, 0); }), HasSubstr("x>=0"));
}

TEST_F(WidgetTest, CreatureDisplayChecks) {
  const int Colors[4] = {1, 2, 3, 4};
  CGUICreatureDisplay Display(0, Colors, 7, TRGBColor{});
  EXPECT_THAT(ErrorOf([&] { Display.setAddOns(8); }), HasSubstr("In(_AddOns,0,7)"));
  EXPECT_THAT(ErrorOf([&] { Display.setOutfitColor(0, 5); }), HasSubstr("(Mask = 0)"));
  EXPECT_THAT(ErrorOf([&] { Display.setOutfitColors(nullptr); }), HasSubstr("ColorData!=NULL"));
  // The first argument counts from 1: 4 writes Colors[3], and 0 is refused above.
  Display.setOutfitColor(4, 9);
  EXPECT_EQ(Display.Colors[3], 9);
  Display.setSize(10, 20);
  Surface->clear();
  Display.draw(SCREEN_SURFACE, 0, 0);  // outfit 0: nothing, not even the check
  EXPECT_TRUE(Surface->Calls.empty());
  Display.Tooltip = "Outfit";
  Display.handleMouseIdle(0, 0);
  EXPECT_THAT(TooltipLines, ElementsAre("Outfit"));
  SetTooltipText("");
  EXPECT_FALSE(Display.handleLeftButtonDown(0, 0, 0));
}

TEST_F(WidgetTest, ObjectDisplayChecksItsShape) {
  CGUIObjectDisplay Display(TObjectInstance(0, 0), TRGBColor{});
  Display.setSize(40, 30);
  // setSize accepts any shape here; draw is what insists on a square, and reports the difference
  // 40 - 30. The check comes before the early exit for type 0, the other way round from the
  // creature display.
  EXPECT_THAT(ErrorOf([&] { Display.draw(SCREEN_SURFACE, 0, 0); }), HasSubstr("(getWidth()-getHeight() = 10)"));
  Display.setSize(40, 40);
  Surface->clear();
  Display.draw(SCREEN_SURFACE, 0, 0);  // type 0 draws nothing
  EXPECT_TRUE(Surface->Calls.empty());
  CGUISpriteResizer Resizer(TObjectInstance(0, 0), TRGBColor{}, true);
  Resizer.setSize(34, 34);
  EXPECT_FALSE(Resizer.handleLeftButtonDown(1, 1, 0));
  EXPECT_TRUE(Resizer.handleMouseAction(1, 1, 1));
}

// ---------------------------------------------------------------------------
// Progress bar and bordered text rectangle.

TEST_F(WidgetTest, ProgressBarPieces) {
  CGUIProgressbar Bar;
  EXPECT_EQ(Bar.getMinimumWidth(), SkinWidth(324) + SkinWidth(325) + SkinWidth(326));
  EXPECT_EQ(Bar.getMinimumHeight(), 11);
  Bar.setSize(200, 11);
  // L and R are the ends of the frame, FL and FR those of the fill.
  const int L = SkinWidth(324), R = SkinWidth(326), FL = SkinWidth(327), FR = SkinWidth(329);
  // Slots 0 to 2 hold the frame and 3 to 5 the fill, which is rebuilt on each setCurrent.
  const auto Fill = [&](int Current) {
    Bar.setCurrent(Current);
    return std::vector<TDrawingListEntry>{Bar.DrawingList[3], Bar.DrawingList[4], Bar.DrawingList[5]};
  };
  // The frame does not depend on the value.
  Fill(0);
  EXPECT_EQ(Bar.DrawingList[0], TDrawingListEntry(324, 0, 0, L, 11));
  EXPECT_EQ(Bar.DrawingList[1], TDrawingListEntry(325, L, 0, 200 - R - L, 11));
  EXPECT_EQ(Bar.DrawingList[2], TDrawingListEntry(326, 200 - R, 0, R, 11));
  // Current 0 (and -5): the frame alone.
  EXPECT_THAT(Fill(0), ::testing::Each(TDrawingListEntry()));
  EXPECT_THAT(Fill(-5), ::testing::Each(TDrawingListEntry()));
  EXPECT_EQ(Bar.Current, 0);
  // Half: 100 pixels of fill, its left end and middle, no right end.
  EXPECT_THAT(Fill(50), ElementsAre(TDrawingListEntry(327, 0, 0, 100, 11), TDrawingListEntry(328, FL, 0, 100 - FL, 11),
                                    TDrawingListEntry()));
  // Full (and beyond): the right end in its place.
  const auto Full = ElementsAre(TDrawingListEntry(327, 0, 0, 200, 11), TDrawingListEntry(328, FL, 0, 200 - FR - FL, 11),
                                TDrawingListEntry(329, 200 - FR, 0, FR, 11));
  EXPECT_THAT(Fill(100), Full);
  EXPECT_THAT(Fill(1000), Full);
  EXPECT_EQ(Bar.Current, 100);
  // A lower maximum clamps the value, so the fill never passes the bar.
  Bar.setMaximum(40);
  EXPECT_EQ(Bar.Current, 40);
  EXPECT_EQ(Bar.DrawingList[3], TDrawingListEntry(327, 0, 0, 200, 11));
  // The refused maximum leaves the old one of 40 in place.
  EXPECT_THAT(ErrorOf([&] { Bar.setMaximum(0); }), HasSubstr("(maximum = 0), reason:\nmaximum>0"));
  EXPECT_EQ(Bar.Maximum, 40);
  // The product is 64 bits wide: a download of 2 GB.
  Bar.setMaximum(2000000000);
  Bar.setCurrent(1500000000);
  EXPECT_EQ(Bar.DrawingList[3], TDrawingListEntry(327, 0, 0, 150, 11));
}

TEST_F(WidgetTest, BorderedTextRectangle) {
  CGUIBorderedTextRectangle Box(SkinProperties.LabelText, "1,234 gold", 10, 20, 80, 18);
  EXPECT_EQ(Box.getRect(), (TRect{10, 20, 80, 18}));
  // The frame is the sole direct child and the text sits inside it, so its rectangle is relative
  // to the frame.
  auto* Frame = dynamic_cast<CGUIFrameWindow*>(Box.getFirstChild());
  ASSERT_NE(Frame, nullptr);
  EXPECT_EQ(Frame->getNext(), nullptr);
  EXPECT_EQ(Frame->getRect(), (TRect{0, 0, 80, 18}));
  EXPECT_EQ(Box.Text->getRect(), (TRect{1, 1, 78, 16}));                 // inside the one-pixel border
  EXPECT_EQ(Frame->DrawingList[8], TDrawingListEntry(1, 1, 1, 78, 16));  // the background
  Surface->clear();
  Box.draw(SCREEN_SURFACE, 10, 20);
  // The draw position (10, 20) plus the one-pixel border gives (11, 21).
  EXPECT_THAT(Surface->Calls, ::testing::Contains("FillRectangle(1, {11,21,78,16}, 64, 64, 64, 255)"));
  // The tooltip is passed on to the inner text, which is the element that answers the hover.
  Box.setTooltip("in the bank");
  Box.Text->handleMouseIdle(1, 1);
  EXPECT_THAT(TooltipLines, ElementsAre("in the bank"));
}

}  // namespace
