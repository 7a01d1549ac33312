#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/DialogElements.h"
#include "gui/GUIFixture.h"
#include "platform/Compiler.h"
#include "shell/GameControl.h"
#include "support/SysInc.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class EditAreaTest : public EditFixture {
 protected:
  // An area whose text field is FieldWidth pixels wide and Lines lines
  // high (font 4: 14-pixel lines).
  static CGUIEditArea* makeArea(int FieldWidth, int Lines, bool ReadOnly = false, int MaxLength = 500) {
    auto* Area = new CGUIEditArea(MaxLength, ReadOnly);
    Area->setSize(FieldWidth + 6 + 12, Lines * 14 + 6);
    return Area;
  }
  static std::string lines(const CGUIEditArea& Area) {
    std::string Out;
    for (int Line = 0; Line < Area.LineCount; ++Line) {
      const int Start = Area.LineStarts[static_cast<size_t>(Line)],
                End = Area.LineStarts[static_cast<size_t>(Line) + 1];
      // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
      ORVEK_GCC_IGNORE("-Wrestrict")
      Out += "[" + std::string(Area.getText() + Start, Area.getText() + End) + "]";
      ORVEK_GCC_RESTORE
    }
    return Out;
  }
  static std::string tenLines() {
    std::string Text;
    // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
    ORVEK_GCC_IGNORE("-Wrestrict")
    for (int Line = 0; Line < 10; ++Line) Text += (Line > 0 ? "\n" : "") + std::string("line") + char('0' + Line);
    ORVEK_GCC_RESTORE
    return Text;
  }
};

TEST_F(EditAreaTest, Wrapping) {
  const int Hello = GetTextWidth(4, "hello ");
  struct TCase {
    const char* Text;
    int FieldWidth;
    const char* Lines;
  };
  const TCase Cases[] = {
      // The blank stays at the end of the first line.
      {"hello world", Hello + 1, "[hello ][world]"},
      // A word longer than the line is cut where it stops fitting.
      {"hellohellohello", GetTextWidth(4, "hello"), "[hello][hello][hello]"},
      // An apostrophe and digits belong to the word; other characters break.
      {"a'bc", GetTextWidth(4, "a'b"), "[a'b][c]"},
      {"a1bc", GetTextWidth(4, "a1b"), "[a1b][c]"},
      {"a-bc", GetTextWidth(4, "a-b"), "[a-][bc]"},
      {"ab\ncd", 500, "[ab\n][cd]"},
      {"ab\n", 500, "[ab\n][]"},  // a final line feed: an empty last line
      {"", 500, "[]"},
      {"\n\n", 500, "[\n][\n][]"},
      // Not even one character fits: one a line, and the wrapping ends.
      {"abc", 1, "[a][b][c]"},
      {"a b", 1, "[a][ ][b]"},
  };
  for (const TCase& C : Cases) {
    std::unique_ptr<CGUIEditArea> Area(makeArea(C.FieldWidth, 3));
    Area->setText(C.Text);
    EXPECT_EQ(lines(*Area), C.Lines) << C.Text << " in " << C.FieldWidth;
    EXPECT_EQ(Area->LineStarts.back(), Area->getTextLength());
  }
  std::unique_ptr<CGUIEditArea> Narrow(new CGUIEditArea(10, false));
  EXPECT_THAT(ErrorOf([&] { Narrow->setText("x"); }), HasSubstr("FieldWidth>0"));
  EXPECT_EQ(Narrow->getMinimumWidth(), 12);
  EXPECT_EQ(Narrow->getMinimumHeight(), 38);
}

TEST_F(EditAreaTest, LayoutAndScrollRange) {
  std::unique_ptr<CGUIEditArea> Area(makeArea(200, 3));
  EXPECT_EQ(Area->getRect(), (TRect{0, 0, 218, 48}));
  EXPECT_EQ(Area->ScrollBar->getRect(), (TRect{218 - 12 - 1, 1, 12, 46}));
  EXPECT_EQ(Area->FieldWidth, 200);
  EXPECT_EQ(Area->VisibleLines, 3);
  // Fewer lines than fit: no scrolling, and the wheel does nothing.
  Area->setText("one\ntwo");
  EXPECT_FALSE(Area->ScrollBar->Bar->Enabled);
  Area->handleMouseAction(20, 20, 2);
  EXPECT_EQ(Area->getFirstVisibleLine(), 0);
  // Ten lines, three shown: 0 .. 7.
  Area->setTextAndScroll(tenLines().c_str(), false);
  EXPECT_EQ(Area->ScrollBar->Bar->Max, 7);
  EXPECT_EQ(Area->getFirstVisibleLine(), 7);  // the last page
  Area->handleMouseAction(20, 20, 1);
  EXPECT_EQ(Area->getFirstVisibleLine(), 6);
  Area->setTextAndScroll((tenLines() + "\nmore").c_str(), true);
  EXPECT_EQ(Area->getFirstVisibleLine(), 6);  // stays
  Area->setTextAndScroll("short", true);
  EXPECT_EQ(Area->getFirstVisibleLine(), 0);  // limited to the new range
  EXPECT_THAT(ErrorOf([&] { Area->setTextAndScroll(nullptr, true); }), HasSubstr("_Text!=NULL"));
}

TEST_F(EditAreaTest, EnterAndLineMoves) {
  std::unique_ptr<CGUIEditArea> Area(makeArea(200, 3, false, 12));
  Area->setText("ab");
  Area->handleKey(13);
  EXPECT_STREQ(Area->getText(), "ab\n");
  EXPECT_EQ(Area->Cursor, 3);
  EXPECT_EQ(Area->LineCount, 2);
  EXPECT_EQ(Area->getLineOf(Area->Cursor), 1);  // on the empty last line
  Area->handleKey('c');
  EXPECT_EQ(lines(*Area), "[ab\n][c]");
  Area->handleKey(GUIKEY_UP);
  // The same horizontal place: "c" is wider than "a", narrower than "ab".
  EXPECT_EQ(Area->Cursor, GetTextIndexAtWidth(4, "ab", GetTextWidth(4, "c")));
  Area->handleKey(GUIKEY_END);
  EXPECT_EQ(Area->Cursor, 2);  // before the line feed
  Area->handleKey(GUIKEY_DOWN);
  EXPECT_EQ(Area->Cursor, 3);  // the last line has one character: before it
  Area->handleKey(GUIKEY_END);
  EXPECT_EQ(Area->Cursor, 4);  // the end of the text
  Area->handleKey(GUIKEY_HOME);
  EXPECT_EQ(Area->Cursor, 3);
  // A modifier sends the six keys to the one-line table: Shift+Home goes to 0.
  Area->handleKey(GUIKEY_HOME | GUIKEY_SHIFT);
  EXPECT_EQ(Area->Cursor, 0);
  // Enter at the maximum length does nothing.
  Area->setText("0123456789ab");
  Area->handleKey(13);
  EXPECT_STREQ(Area->getText(), "0123456789ab");
}

TEST_F(EditAreaTest, PagesAndTheViewFollowingTheCursor) {
  std::unique_ptr<CGUIEditArea> Area(makeArea(200, 3));
  const std::string Text = tenLines();  // lines of "lineN" and their line feeds: 6 characters each
  Area->setText(Text.c_str());
  Area->setCursor(2 * 6 + 3);  // line 2, after "lin"
  Area->handleKey(GUIKEY_PAGEDOWN);
  EXPECT_EQ(Area->Cursor, 5 * 6 + 3);         // line 5, same place
  EXPECT_EQ(Area->getFirstVisibleLine(), 3);  // the view follows: line 5 is its last
  Area->handleKey(GUIKEY_PAGEUP);
  EXPECT_EQ(Area->Cursor, 2 * 6 + 3);
  EXPECT_EQ(Area->getFirstVisibleLine(), 2);
  // On one of the first lines PageUp goes to 0, on one of the last PageDown
  // to the end.
  Area->handleKey(GUIKEY_PAGEUP);
  EXPECT_EQ(Area->Cursor, 0);
  Area->setCursor(7 * 6 + 1);
  Area->handleKey(GUIKEY_PAGEDOWN);
  EXPECT_EQ(Area->Cursor, static_cast<int>(Text.size()));
  EXPECT_EQ(Area->getFirstVisibleLine(), 7);
  Area->handleKey(GUIKEY_UP);
  EXPECT_EQ(Area->Cursor, 8 * 6 + 5);  // "line9" ended: before line 8's line feed
  // A click lands on the character under it, on the line under it.
  Area->ScrollBar->Bar->setValue(2);
  const int X = 3 + GetTextWidth(4, "li") + 1;
  EXPECT_EQ(Area->getCharIndexAt(X, 3 + 14 + 2), 3 * 6 + 2);
  EXPECT_EQ(Area->getCharIndexAt(-5, 20), 2 * 6);                   // left of the text: the first visible line's start
  EXPECT_EQ(Area->getCharIndexAt(500, 20), 5 * 6);                  // beyond the field: the line after the page
  EXPECT_EQ(Area->getCharIndexAt(3 + 150, 3 + 2 * 14 + 1), 5 * 6);  // right of line 4: after its line feed
}

TEST_F(EditAreaTest, DrawingLinesSelectionAndCursor) {
  std::unique_ptr<CGUIEditArea> Area(makeArea(200, 3));
  Area->setText("ab\ncd\nef\ngh");
  Area->requestFocus(true);
  Area->setSelectionAnchor(1);
  Area->setSelectionEnd(4);  // "b\nc": runs on from line 0 into line 1
  Area->setCursor(4);
  Surface->clear();
  Area->draw(SCREEN_SURFACE, 10, 20);
  std::vector<std::string> Fills, Cursors;
  for (const std::string& Call : Surface->Calls) {
    if (Call.rfind("FillRectangle", 0) == 0) Fills.push_back(Call);
    if (Call.rfind("DrawVerticalLine", 0) == 0) Cursors.push_back(Call);
  }
  const int B = 10 + 3 + GetTextWidth(4, "a");
  const int C = 10 + 3;
  ASSERT_GE(Fills.size(), 3u);
  EXPECT_EQ(Fills[0], "FillRectangle(1, {10,20,218,48}, 54, 54, 54, 255)");
  // Line 0 from "b" through its line feed, a whole line high; line 1 its
  // "c", one glyph cell high.
  EXPECT_EQ(Fills[Fills.size() - 2], "FillRectangle(1, {" + std::to_string(B) + ",23," +
                                         std::to_string(GetTextWidth(4, "b\n")) + ",14}, 128, 128, 128, 255)");
  EXPECT_EQ(Fills.back(), "FillRectangle(1, {" + std::to_string(C) + ",37," + std::to_string(GetTextWidth(4, "c")) +
                              "," + std::to_string(GetFontHeight(4)) + "}, 128, 128, 128, 255)");
  ASSERT_EQ(Cursors.size(), 1u);
  EXPECT_THAT(Cursors[0], HasSubstr("DrawVerticalLine(1, " + std::to_string(C + GetTextWidth(4, "c")) + ", 37,"));
  // A read-only area never takes the focus this way, and draws no cursor.
  std::unique_ptr<CGUIEditArea> Shown(makeArea(200, 3, true));
  Shown->setText("text");
  Shown->requestFocus(true);
  EXPECT_FALSE(Shown->HasFocus);
  Shown->setFocus(true);
  Surface->clear();
  Shown->draw(SCREEN_SURFACE, 0, 0);
  for (const std::string& Call : Surface->Calls) EXPECT_EQ(Call.rfind("DrawVerticalLine", 0), std::string::npos);
}

TEST_F(EditAreaTest, ReadOnlyAreaScrollsAndCopies) {
  std::unique_ptr<CGUIEditArea> Area(makeArea(200, 3, true));
  Area->setText(tenLines().c_str());
  const int Cursor = Area->Cursor;
  Area->handleKey(GUIKEY_DOWN);
  Area->handleKey(GUIKEY_DOWN);
  EXPECT_EQ(Area->getFirstVisibleLine(), 2);
  Area->handleKey(GUIKEY_PAGEDOWN);
  Area->handleKey(GUIKEY_PAGEDOWN);
  EXPECT_EQ(Area->getFirstVisibleLine(), 7);  // at most the last page
  Area->handleKey(GUIKEY_PAGEUP);
  Area->handleKey(GUIKEY_UP);
  EXPECT_EQ(Area->getFirstVisibleLine(), 3);
  Area->handleKey(GUIKEY_PAGEUP);
  Area->handleKey(GUIKEY_PAGEUP);
  EXPECT_EQ(Area->getFirstVisibleLine(), 0);
  EXPECT_EQ(Area->Cursor, Cursor);  // no cursor moves
  Area->handleKey('x');
  Area->handleKey(13);
  EXPECT_EQ(Area->getText(), tenLines());
  // A mouse selection copies with Ctrl+c.
  Area->setSelectionAnchor(6);
  Area->setSelectionEnd(11);
  Area->handleKey('c' | GUIKEY_CTRL);
  EXPECT_EQ(Clipboard.Text, "line1");
  // Paste keeps line feeds in an area.
  std::unique_ptr<CGUIEditArea> Editable(makeArea(200, 3));
  Clipboard.Text = "a\nb";
  Editable->handleKey('v' | GUIKEY_CTRL);
  EXPECT_STREQ(Editable->getText(), "a\nb");
  EXPECT_EQ(Editable->LineCount, 2);
}

}  // namespace
