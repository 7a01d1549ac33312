#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <memory>
#include <string>
#include <vector>

#include "gui/ActionState.h"
#include "gui/DialogElements.h"
#include "gui/GUIFixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class ListboxTest : public LookFixture {
 protected:
  // A 200 x 100 box with a scroll bar in a root, reporting select (1) and
  // confirm (2) to the owner.
  CGUIListbox* makeList(const std::vector<std::string>& Texts, bool HasScrollbar = true) {
    auto* List = new CGUIListbox(HasScrollbar, 10, 20, 200, 100, &Owner, 1, &Owner, 2);
    for (const std::string& Text : Texts) List->addLine(Text.c_str(), SkinProperties.Text, boost::any(Text));
    Root.addChildLast(List);
    return List;
  }
  // The owner's events, in order.
  std::vector<int> events() const { return J.eventsOf("O"); }
  // The root coordinates of line Row (0 = the first visible) of a list.
  static int rowY(const CGUIListbox& List, int Row) { return List.OffsetY + 3 + Row * 14 + 5; }

  TJournal J;
  CProbeElement Owner{J, "O", 0, 0, 1, 1};
  CProbeComposite Root{0, 0, 600, 400};
};

std::vector<std::string> Numbered(int Count) {
  std::vector<std::string> Texts;
  for (int i = 0; i < Count; ++i) Texts.push_back("line " + std::to_string(i));
  return Texts;
}

TEST_F(ListboxTest, Geometry) {
  CGUIListbox* List = makeList(Numbered(10));
  EXPECT_EQ(List->getLineHeight(), 14);
  EXPECT_EQ(List->VisibleLines, (100 - 6) / 14);
  EXPECT_EQ(List->TextWidth, 200 - 6 - 12);
  EXPECT_EQ(List->Scrollbar->getRect(), (TRect{200 - 1 - 12, 1, 12, 98}));
  EXPECT_EQ(List->Scrollbar->Bar->Max, 10 - 6);
  EXPECT_EQ(List->Scrollbar->Bar->PageSize, 6);
  EXPECT_EQ(List->DrawingList[0], TDrawingListEntry(10, 0, 0, 200, 1));
  EXPECT_EQ(List->DrawingList[3], TDrawingListEntry(9, 1, 99, 198, 1));
  // Everything fits: no scrolling.
  CGUIListbox* Short = makeList(Numbered(6));
  EXPECT_EQ(Short->Scrollbar->Bar->Max, 0);
  EXPECT_FALSE(Short->Scrollbar->Bar->Enabled);
  // setVisibleLines: the height of N lines and the insets; 0 counts as 1.
  List->setVisibleLines(3);
  EXPECT_EQ(List->getHeight(), 3 * 14 + 6);
  EXPECT_EQ(List->VisibleLines, 3);
  List->setVisibleLines(0);
  EXPECT_EQ(List->getHeight(), 14 + 6);
  EXPECT_NE(ErrorOf([&] { List->setVisibleLines(-2); }), "");
  // Without a scroll bar the text takes the width; an unsized box takes
  // lines before its owner sizes it.
  CGUIListbox* Bare = makeList(Numbered(3), false);
  EXPECT_EQ(Bare->TextWidth, 194);
  EXPECT_EQ(Bare->getFirstVisibleLine(), 0);
  CGUIListbox Unsized(&Owner, 1, &Owner, 2);
  Unsized.addLine("x", SkinProperties.Text, boost::any());
  Unsized.setSize(100, 48);
  EXPECT_EQ(Unsized.VisibleLines, 3);
  EXPECT_EQ(Unsized.getMinimumWidth(), 0);
}

TEST_F(ListboxTest, DrawingCutsLinesAndHighlightsTheSelection) {
  const std::string Long(60, 'W');
  CGUIListbox* List = makeList({"short", Long});
  List->select(1);
  Surface->clear();
  List->draw(SCREEN_SURFACE, 10, 20);
  ASSERT_GE(Surface->Calls.size(), 2u);
  EXPECT_EQ(Surface->Calls[0], "FillRectangle(1, {10,20,200,100}, 64, 64, 64, 255)");
  const std::string Highlight = "FillRectangle(1, {12," + std::to_string(20 + 3 + 14 - 1) + ",184," +
                                std::to_string(GetFontHeight(4) + 2) + "}, 88, 88, 88, 255)";
  EXPECT_NE(std::find(Surface->Calls.begin(), Surface->Calls.end(), Highlight), Surface->Calls.end());
  int Glyphs = 0;
  for (const auto& C : Surface->Copies) Glyphs += C.Clipped ? 1 : 0;
  const int Fit = GetTextIndexAtWidth(4, Long.c_str(), 182);
  EXPECT_LT(Fit, 60);
  EXPECT_EQ(Glyphs, 5 + Fit);
  // Hovering a cut line shows its whole text; a line with its own tooltip
  // shows that, even when it fits; other lines show nothing.
  List->handleMouseIdle(5, 3 + 14 + 5);
  EXPECT_THAT(TooltipLines, ElementsAre(Long));
  SetTooltipText("");
  List->handleMouseIdle(5, 3 + 5);
  EXPECT_TRUE(TooltipLines.empty());
  List->setLineTooltip(0, "a short line");
  List->handleMouseIdle(5, 3 + 5);
  EXPECT_THAT(TooltipLines, ElementsAre("a short line"));
  List->setLineTooltip(7, "ignored");
}

TEST_F(ListboxTest, Keys) {
  CGUIListbox* List = makeList({"apple", "Mango", "melon", "\xE4pfel", "nut", "olive", "pear", "quince", "x"});
  // Down without a selection selects the first line; Up on line 0 keeps it.
  List->handleKey(GUIKEY_DOWN);
  EXPECT_EQ(List->getSelection(), 0);
  List->handleKey(GUIKEY_UP);
  EXPECT_EQ(List->getSelection(), 0);
  // Unselectable lines are skipped.
  List->setLineSelectable(1, false);
  List->setLineSelectable(2, false);
  List->handleKey(GUIKEY_DOWN | GUIKEY_SHIFT);  // by the low bits
  EXPECT_EQ(List->getSelection(), 3);
  List->handleKey(GUIKEY_UP);
  EXPECT_EQ(List->getSelection(), 0);
  // A letter selects the first line at or after it, whatever its case and
  // selectability; an accented first letter counts below every letter.
  List->handleKey('m');
  EXPECT_EQ(List->getSelection(), 1);
  List->handleKey('N');
  EXPECT_EQ(List->getSelection(), 4);
  List->handleKey('b');
  EXPECT_EQ(List->getSelection(), 1);
  List->handleKey('z');
  EXPECT_EQ(List->getSelection(), 1);  // none: unchanged
  // The selection is scrolled into view.
  List->handleKey('x');
  EXPECT_EQ(List->getSelection(), 8);
  EXPECT_EQ(List->getFirstVisibleLine(), 8 - 6 + 1);
  List->handleKey('a');
  EXPECT_EQ(List->getFirstVisibleLine(), 0);
  // Every key fires the select event, even one that changes nothing.
  J.Lines.clear();
  List->handleKey('z');
  List->handleKey(GUIKEY_F1);
  EXPECT_THAT(events(), ElementsAre(1, 1));
  // select: no event; -1 clears; an unselectable line changes nothing.
  J.Lines.clear();
  List->select(4);
  List->select(2);
  EXPECT_EQ(List->getSelection(), 4);
  List->select(-1);
  EXPECT_EQ(List->getSelection(), -1);
  EXPECT_TRUE(events().empty());
  EXPECT_THAT(ErrorOf([&] { List->select(9); }), HasSubstr("(Number = 9) (Lines = 9), reason:\nIn(Number,0,Lines-1)"));
}

TEST_F(ListboxTest, MouseSelectionConfirmAndTheWheel) {
  CGUIListbox* List = makeList(Numbered(10));
  Root.handleLeftButtonDown(50, rowY(*List, 2), 0);
  EXPECT_EQ(List->getSelection(), 2);
  Root.handleLeftButtonDown(50, rowY(*List, 2), 0);  // already selected: fires again
  EXPECT_THAT(events(), ElementsAre(1, 1));
  // An unselectable line takes no click.
  List->setLineSelectable(3, false);
  Root.handleLeftButtonDown(50, rowY(*List, 3), 0);
  EXPECT_EQ(List->getSelection(), 2);
  // The wheel scrolls by one line; the lines under the mouse follow.
  Root.handleMouseAction(50, 50, 2);
  Root.handleMouseAction(50, 50, 2);
  EXPECT_EQ(List->getFirstVisibleLine(), 2);
  Root.handleLeftButtonDown(50, rowY(*List, 0), 0);
  EXPECT_EQ(List->getSelection(), 2);
  // A double click below the last line confirms the selection unchanged.
  J.Lines.clear();
  CGUIListbox* Short = makeList(Numbered(2));
  Short->setPosition(250, 20);
  Short->select(1);
  Root.handleLeftButtonDoubleClick(300, rowY(*Short, 4), 0);
  EXPECT_EQ(Short->getSelection(), 1);
  EXPECT_THAT(events(), ElementsAre(2));
  // After clear and the same number of lines, the index counts again.
  Short->clear();
  EXPECT_EQ(Short->getSelection(), -1);
  Short->addLine("a", SkinProperties.Text, boost::any());
  Short->addLine("b", SkinProperties.Text, boost::any());
  EXPECT_EQ(Short->getSelection(), 1);
}

TEST_F(ListboxTest, LineOperationsAndData) {
  CGUIListbox* List = makeList(Numbered(3));
  EXPECT_EQ(boost::any_cast<std::string>(List->getLineData(1)), "line 1");
  EXPECT_TRUE(List->getLineData(3).empty());
  EXPECT_TRUE(List->getLineData(-1).empty());
  List->setLineText(1, "renamed", SkinProperties.GreyText);
  EXPECT_EQ(List->getLineText(1), "renamed");
  EXPECT_EQ(List->LineList[1]->getTextStyle().Red, 128);
  List->setLineSelectable(3, false);  // past the lines: ignored
  EXPECT_THAT(ErrorOf([&] { List->setLineSelectable(-1, false); }), HasSubstr("standard exception occurred"));
  EXPECT_THAT(ErrorOf([&] { List->addLine(nullptr, SkinProperties.Text, boost::any()); }), HasSubstr("Text!=NULL"));
  EXPECT_THAT(ErrorOf([&] { List->setLineText(3, "x", SkinProperties.Text); }), HasSubstr("In(Number,0,Lines-1)"));
  EXPECT_THAT(ErrorOf([&] { List->getLineText(-1); }), HasSubstr("In(Number, 0, Lines-1)"));
  EXPECT_THAT(ErrorOf([&] { List->startLineEdit(); }), HasSubstr("In(Number, 0, Lines-1)"));
  // Formatted lines take the default style.
  List->addFormattedLine(TFormattedText({{"red", TRGBColor{255, 0, 0}}, {" plain", std::nullopt}}), boost::any(7));
  EXPECT_EQ(List->getLineText(3), "red plain");
  EXPECT_EQ(List->LineList[3]->getTextStyle().Red, 176);
  EXPECT_EQ(boost::any_cast<int>(List->getLineData(3)), 7);
}

TEST_F(ListboxTest, TextLines) {
  CGUIListbox::TListboxTextLine Line("abc", SkinProperties.GreyText);
  EXPECT_EQ(Line.getLength(), 3);
  EXPECT_EQ(Line.getText(), "abc");
  EXPECT_EQ(Line.getTextStyle().Red, 128);
  EXPECT_TRUE(Line.Selectable);
  EXPECT_FALSE(Line.TooltipSet);
  Line.setFormattedText(TFormattedText(std::string("abcdefgh")));
  EXPECT_EQ(Line.getTextStyle().Red, 176);
  EXPECT_EQ(Line.Parts.size(), 1u);
  // The characters whose right edges stay within the width.
  const int Width = GetTextWidth(4, "abcd");
  EXPECT_EQ(Line.getFittingLength(Width), GetTextIndexAtWidth(4, "abcdefgh", Width));
  EXPECT_EQ(Line.getFittingLength(1000), 8);
  // Without parts: the default font's glyph height, nothing else.
  CGUIListbox::TListboxTextLine Empty;
  EXPECT_EQ(Empty.getHeight(), GetFontHeight(4));
  EXPECT_EQ(Empty.getLength(), 0);
  EXPECT_EQ(Empty.getText(), "");
  EXPECT_EQ(Empty.getFittingLength(100), 0);
  // Data is stored and given as copies.
  Line.setData(boost::any(std::string("value")));
  boost::any Copy = Line.getData();
  boost::any_cast<std::string&>(Copy) = "changed";
  EXPECT_EQ(boost::any_cast<std::string>(Line.getData()), "value");
  // Parts draw one after the other, each limited to what is left.
  Line.Parts.push_back({TFormattedText(std::string("xyz")), SkinProperties.Text});
  EXPECT_EQ(Line.getLength(), 11);
  EXPECT_EQ(Line.getText(), "abcdefghxyz");
  Surface->clear();
  Line.draw(SCREEN_SURFACE, 0, 0, 10);
  int Glyphs = 0;
  for (const auto& C : Surface->Copies) Glyphs += C.Clipped ? 1 : 0;
  EXPECT_EQ(Glyphs, 10);
}

TEST_F(ListboxTest, InPlaceEdit) {
  const std::string Long(40, 'L');
  CGUIListbox* List = makeList({"first", "second", Long, "fourth"});
  List->LineEditable = true;
  // A double click opens the edit over the line, its text selected.
  Root.handleLeftButtonDoubleClick(50, rowY(*List, 1), 0);
  ASSERT_TRUE(List->Editing);
  EXPECT_EQ(List->LineEdit->Parent, List);
  EXPECT_EQ(List->LineEdit->getRect(), (TRect{0, 14, 188, 16}));
  EXPECT_TRUE(List->LineEdit->HasFocus);
  EXPECT_EQ(List->LineEdit->getSelectionCount(), 6);
  EXPECT_THAT(events(), ElementsAre(2));
  // Keys go to the edit; Enter closes it and stores the text, no event.
  List->handleKey('x');
  List->handleKey('y');
  J.Lines.clear();
  List->handleKey(13);
  EXPECT_FALSE(List->Editing);
  EXPECT_EQ(List->LineEdit->Parent, nullptr);
  EXPECT_EQ(List->getLineText(1), "xy");
  EXPECT_THAT(events(), ElementsAre(1));  // the key's select event only
  // An untouched edit writes nothing back: the 40-character line stays.
  List->select(2);
  List->startLineEdit();
  EXPECT_EQ(std::string(List->LineEdit->getText()), Long.substr(0, 30));
  List->handleKey(GUIKEY_DOWN);  // Down closes it
  EXPECT_FALSE(List->Editing);
  EXPECT_EQ(List->getLineText(2), Long);
  // An edited one writes back what the edit holds.
  List->select(2);
  List->startLineEdit();
  List->handleKey(GUIKEY_END);
  List->handleKey(8);
  List->endLineEdit();
  EXPECT_EQ(List->getLineText(2), Long.substr(0, 29));
  // A click on another line closes the edit.
  List->select(0);
  List->startLineEdit();
  List->handleKey('z');
  Root.handleLeftButtonDown(50, rowY(*List, 3), 0);
  EXPECT_FALSE(List->Editing);
  EXPECT_EQ(List->getLineText(0), "z");
  EXPECT_EQ(List->getSelection(), 3);
  // Scrolling while editing closes the edit at the next drawing and stores
  // its text.
  for (int i = 0; i < 6; ++i) List->addLine("more", SkinProperties.Text, boost::any());
  List->select(3);
  List->startLineEdit();
  List->handleKey('q');
  Root.handleMouseAction(50, 50, 2);
  EXPECT_TRUE(List->Editing);
  List->draw(SCREEN_SURFACE, 10, 20);
  EXPECT_FALSE(List->Editing);
  EXPECT_EQ(List->getLineText(3), "q");
  // clear ends an open edit; the list can be deleted with it open.
  List->select(0);
  List->startLineEdit();
  List->clear();
  EXPECT_FALSE(List->Editing);
  List->addLine("again", SkinProperties.Text, boost::any());
  List->select(0);
  List->startLineEdit();
  Root.deleteChild(List);
}

TEST_F(ListboxTest, ImageLines) {
  auto* List = new CGUIImageListbox(true, 0, 0, 300, 200, &Owner, 1, &Owner, 2, 64);
  Root.addChildLast(List);
  EXPECT_EQ(List->getLineHeight(), 64);
  EXPECT_EQ(List->getTextInset(), 0);
  EXPECT_EQ(List->VisibleLines, (200 - 6) / 64);
  List->addLine("offer-17", TFormattedText(std::string("Blue Robe")), boost::any(17));
  List->addLine("offer-18", TFormattedText(std::string("Red Robe")), boost::any(18));
  EXPECT_EQ(List->LineList[0]->getHeight(), 64);  // taller than its text
  EXPECT_EQ(List->LineList[0]->getLength(), 9);   // the image is no character
  auto& Line = static_cast<CGUIImageListbox::TListboxImageLine&>(*List->LineList[0]);
  EXPECT_EQ(Line.Image, "offer-17");
  EXPECT_EQ(Line.getFittingLength(64 + GetTextWidth(4, "Blue Robe")), 9);
  // The placeholder while the image is missing, the text centred beside it.
  Surface->clear();
  Line.draw(SCREEN_SURFACE, 100, 50, 9);
  ASSERT_FALSE(Surface->Copies.empty());
  EXPECT_EQ(Surface->Copies.front().ToX, 100 + 16);
  int TextTop = -1;
  for (const auto& C : Surface->Copies)
    if (C.Clipped) TextTop = C.ToY;
  EXPECT_EQ(TextTop, 50 + (64 - GetFontHeight(4)) / 2);
  // The second line starts 64 pixels lower.
  List->handleLeftButtonDown(50, 3 + 64 + 10, 0);
  EXPECT_EQ(List->getSelection(), 1);
  EXPECT_EQ(boost::any_cast<int>(List->getLineData(List->getSelection())), 18);
}

}  // namespace
