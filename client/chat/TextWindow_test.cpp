#include "chat/TextWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/ConsoleFixture.h"
#include "chat/ConsoleTabs.h"
#include "platform/Compiler.h"
#include "shell/GameControl.h"

namespace {

// Every character of the fake fonts is 6 pixels wide; lines are 14 apart,
// glyphs 10 high.
class TextViewTest : public ConsoleBase {
 protected:
  void SetUp() override {
    ConsoleBase::SetUp();
    Settings.TimeStamps = false;
    Settings.Levels = false;
    Buffer = std::make_unique<CTextBuffer>(TALK_SAY);
    View.setTextBuffer(Buffer.get());
  }
  void Add(const char* Text, int Mode = TALK_SAY) { Buffer->appendLine(new TTalkLine(0, Mode, Text, 0)); }
  // The display lines as "indent|text|" plus "\n" when they end a line.
  std::vector<std::string> Wrapped(int Width) {
    View.setSize(Width, 200);
    View.updateDrawingList();
    if (View.getLastLineNumber() >= 0) View.setCurrentLineNumber(View.getLastLineNumber());
    std::vector<std::string> Out;
    for (int i = 0; i <= View.getLastLineNumber(); ++i) {
      const TWrappedLine* Line = View.getDisplayLine(i);
      Out.push_back(std::to_string(Line->Indent) + "|" + std::string(Line->LineText, size_t(Line->LineLength)) + "|" +
                    (Line->EndsTextLine ? "\\n" : ""));
    }
    return Out;
  }

  std::unique_ptr<CTextBuffer> Buffer;
  CGUITextWindow View;
};

TEST_F(TextViewTest, ReflowCases) {
  struct TCase {
    const char* Text;
    int Mode;
    int Width;
    std::vector<std::string> Lines;
  };
  const std::vector<TCase> Cases = {
      {"short", TALK_SAY, 120, {"0|short|\\n"}},
      // Continuation lines are indented by 10 and have 10 pixels less.
      {"aaa bbb ccc ddd", TALK_SAY, 48, {"0|aaa bbb|", "10|ccc|", "10|ddd|\\n"}},
      {"aaa bbb ccc ddd", TALK_INFO_MESSAGE, 48, {"0|aaa bbb|", "0|ccc ddd|\\n"}},
      // A word longer than the width is cut where it stops fitting.
      {"abcdefghij", TALK_ADMIN_MESSAGE, 24, {"0|abcd|", "0|efgh|", "0|ij|\\n"}},
      // Of two blanks only the one at the break goes.
      {"ab  cd", TALK_ADMIN_MESSAGE, 18, {"0|ab|", "0| cd|\\n"}},
      // Line breaks: the empty line vanishes, the rest ends lines.
      {"one\n\ntwo three", TALK_ADMIN_MESSAGE, 30, {"0|one|\\n", "0|two|\\n", "0|three|\\n"}},
      // Narrower than one glyph: still one character a display line.
      {"abc", TALK_SAY, 3, {"0|a|", "10|b|", "10|c|\\n"}},
      {"x y", TALK_SAY, 0, {"0|x|", "10|y|\\n"}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    Buffer->clear();
    Add(Case.Text, Case.Mode);
    EXPECT_EQ(Wrapped(Case.Width), Case.Lines);
  }
}

TEST_F(TextViewTest, HitsSelectionsAndCopies) {
  Add("hello wide world", TALK_ADMIN_MESSAGE);  // 66 px: "hello wide", "world"
  Add("second");
  Wrapped(66);
  int Line, Character, Length;
  // The bottom line is the last; its glyphs are 10 high, the others' lines
  // 14 apart.
  ASSERT_TRUE(View.hitTest(13, 195, Line, Character, Length));
  EXPECT_EQ(Line, 2);
  EXPECT_EQ(Character, 2);
  ASSERT_TRUE(View.hitTest(0, 185, Line, Character, Length));
  EXPECT_EQ(Line, 1);
  // Above the text: the start of the first display line.
  ASSERT_TRUE(View.hitTest(50, 3, Line, Character, Length));
  EXPECT_EQ(Line, 0);
  EXPECT_EQ(Character, 0);
  // A double click right of the end selects the last word.
  View.handleLeftButtonDoubleClick(59, 172, 0);
  EXPECT_STREQ(View.getSelectedText(), "wide");
  // Two display lines of one text join with a blank, of two texts with a
  // line break.
  View.selectAll();
  EXPECT_STREQ(View.getSelectedText(), "hello wide world\nsecond");
  // Dragging from the first line into the second.
  View.handleLeftButtonDown(0, 172, 0);
  View.handleMouseMove(18, 185);
  View.handleLeftButtonUp(18, 185, 0);
  EXPECT_STREQ(View.getSelectedText(), "hello wide wor");
}

TEST_F(TextViewTest, NPCKeywordsAreMeasuredAndCopiedWithoutBraces) {
  CTextBufferNPCsChannel Npc;
  View.setTextBuffer(&Npc);
  Npc.appendLine(new TTalkLine(0, TALK_FROM_NPC, "Ask for {trade} now", 0));
  Wrapped(600);
  View.selectAll();
  EXPECT_STREQ(View.getSelectedText(), "Ask for trade now");
  int Line, Character, Length;
  // 8 characters in: "Ask for " is 48 px; the brace takes no room.
  ASSERT_TRUE(View.hitTest(49, 195, Line, Character, Length));
  EXPECT_EQ(Character, 9);
  View.setTextBuffer(nullptr);
}

TEST_F(TextViewTest, ALineDroppedBetweenLayoutsIsNeverRead) {
  for (int i = 0; i < 5; ++i) Add(("line " + std::to_string(i)).c_str());
  Wrapped(600);
  View.selectAll();
  Buffer->removeLine(Buffer->first);  // its text is freed
  EXPECT_FALSE(View.hasText());
  EXPECT_EQ(View.getTalkLine(0), nullptr);
  EXPECT_EQ(View.getSelectedText(), nullptr);
  int Line, Character, Length;
  EXPECT_FALSE(View.hitTest(0, 0, Line, Character, Length));
  View.updateDrawingList();
  EXPECT_EQ(View.getLastLineNumber(), 3);
  EXPECT_STREQ(View.getDisplayLine(0)->LineText, "line 1");
  // An emptied buffer shows nothing.
  Buffer->clear();
  EXPECT_FALSE(View.hasText());
  View.setTextBuffer(nullptr);
  EXPECT_EQ(View.getSelectedText(), nullptr);
}

TEST_F(TextViewTest, TheTextAreaFollowsNewTextUnlessScrolledBack) {
  CConsoleTextWindow Area;
  Area.setSize(300, 100);  // the view: 278 x 90, six lines
  Area.TextWindow->setTextBuffer(Buffer.get());
  for (int i = 0; i < 20; ++i) Add(("line " + std::to_string(i)).c_str());
  Area.updateDrawingList();
  EXPECT_EQ(Area.TextWindow->getCurrentLineNumber(), 19);
  Add("line 20");
  Area.updateDrawingList();
  EXPECT_EQ(Area.TextWindow->getCurrentLineNumber(), 20);
  // Scrolled back, new text leaves the view where it is.
  Area.Scrollbar->Bar->setValue(12);
  Area.TextWindow->setCurrentLineNumber(Area.Scrollbar->Bar->Value);  // as the next frame draws it
  Add("line 21");
  Area.updateDrawingList();
  EXPECT_EQ(Area.TextWindow->getCurrentLineNumber(), 12);
  Area.TextWindow->setTextBuffer(nullptr);
}

// ---------------------------------------------------------------------------
// Tabs.

class TabStripTest : public ConsoleBase {
 protected:
  void SetUp() override {
    ConsoleBase::SetUp();
    Strip.setSize(400, 18);
    for (int i = 0; i < 6; ++i) {
      CTextBuffer* Buffer = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 100 + i);
      // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
      ORVEK_GCC_IGNORE("-Wrestrict")
      auto* Tab = new CConsoleTab(("T" + std::to_string(i)).c_str(), Buffer, &Owner, 201);
      ORVEK_GCC_RESTORE
      Tabs.push_back(Tab);
      Strip.addChildLast(Tab);
    }
  }
  static std::vector<std::string> Names(CGUIComposite* List) {
    std::vector<std::string> Out;
    for (CGUIComponent* Tab = List->getFirstChild(); Tab != nullptr; Tab = Tab->getNext())
      Out.push_back(static_cast<CConsoleTab*>(Tab)->getCaption());
    return Out;
  }
  std::vector<std::string> Row() { return Names(&Strip); }

  CGUIComposite Owner;
  CConsoleTabWindow Strip;
  std::vector<CConsoleTab*> Tabs;
};

TEST_F(TabStripTest, SixTabsOn400PixelsScrollAndShow) {
  EXPECT_EQ(Row(), (std::vector<std::string>{"T0", "T1", "T2", "T3"}));
  // Each tab added fell out at once, to the front of the right list.
  EXPECT_EQ(Names(Strip.RightTabs), (std::vector<std::string>{"T5", "T4"}));
  EXPECT_EQ(Tabs[3]->OffsetX, 288);
  Strip.handleEvent(6);
  EXPECT_EQ(Row(), (std::vector<std::string>{"T1", "T2", "T3", "T5"}));
  EXPECT_EQ(Names(Strip.LeftTabs), std::vector<std::string>{"T0"});
  Strip.handleEvent(5);
  EXPECT_EQ(Row(), (std::vector<std::string>{"T0", "T1", "T2", "T3"}));
  // A hidden tab takes the last visible place; the former last goes to the
  // front of the right list.
  Strip.selectTab(Tabs[5]);
  EXPECT_EQ(Row(), (std::vector<std::string>{"T0", "T1", "T2", "T5"}));
  EXPECT_EQ(Names(Strip.RightTabs), (std::vector<std::string>{"T3", "T4"}));
  EXPECT_TRUE(Tabs[5]->Active);
  Strip.handleEvent(26);
  EXPECT_EQ(Names(Strip.RightTabs), std::vector<std::string>{});
  Strip.handleEvent(25);
  EXPECT_EQ(Row().front(), "T0");
  // Narrowing so that two fall out puts them to the right in reverse order.
  Strip.setSize(400, 18);
  Strip.handleEvent(25);
  const std::vector<std::string> Before = Row();
  Strip.setSize(200, 18);
  EXPECT_EQ(Row().size(), 2u);
  EXPECT_EQ(Names(Strip.RightTabs)[0], Before[3]);
  EXPECT_EQ(Names(Strip.RightTabs)[1], Before[2]);
  // A strip narrower than one tab keeps the first tab of its row, and
  // selecting a hidden one puts that one in its place.
  Strip.setSize(50, 18);
  EXPECT_EQ(Row().size(), 1u);
  Strip.selectTab(Tabs[4]);
  EXPECT_EQ(Row(), std::vector<std::string>{"T4"});
  EXPECT_EQ(Strip.getTabs().size(), 6u);
}

TEST_F(TabStripTest, DraggingSwapsPastTheMiddleWithinTheStrip) {
  CConsoleTab* First = Tabs[0];
  First->handleLeftButtonDown(10, 5, 0);
  First->handleMouseMove(10 + 49, 5);  // its left edge past T1's middle
  EXPECT_EQ(Row().front(), "T1");
  // Far to the right: held at the strip's edge, one place further a move.
  First->handleMouseMove(10 + 1000, 5);
  EXPECT_EQ(First->OffsetX, 400 - 96);
  First->handleLeftButtonUp(0, 0, 0);
  EXPECT_EQ(Row(), (std::vector<std::string>{"T1", "T2", "T0", "T3"}));
  EXPECT_EQ(First->OffsetX, 192);
}

TEST_F(TabStripTest, CaptionsCutAndUnreadMarksAtTheLineLimit) {
  CConsoleTab* Tab = Tabs[1];
  Tab->setCaption("  A rather long channel name  ");  // 26 characters: 156 px
  EXPECT_TRUE(Tab->Abbreviated);
  EXPECT_EQ(Tab->Caption, "A rather lo...");  // 14 characters fit in 88 px
  EXPECT_STREQ(Tab->getCaption(), "A rather long channel name");
  Tab->setCaption("Short");
  EXPECT_FALSE(Tab->Abbreviated);

  TimerTicks = 100;
  CTextBuffer* Buffer = Tab->TextBuffer;
  Buffer->addText(TALK_SAY, "new", 0);
  Tab->updateDrawingList();
  EXPECT_TRUE(Tab->UnreadMark);
  EXPECT_EQ(Tab->FlashEnd, 110);
  // A full buffer keeps its count: unread, but no flash.
  for (int i = 0; i < CTextBuffer::LINE_LIMIT; ++i) Buffer->addText(TALK_SAY, "x", 0);
  Tab->updateDrawingList();
  Tab->FlashEnd = 0;
  Buffer->addText(TALK_SAY, "one more", 0);
  Tab->updateDrawingList();
  EXPECT_TRUE(Tab->UnreadMark);
  EXPECT_EQ(Tab->FlashEnd, 0);
  // The hidden tabs tell the arrows.
  Tabs[5]->UnreadMark = true;
  bool Unread = false, Flashing = false;
  Strip.hasAttentionRight(Unread, Flashing);
  EXPECT_TRUE(Unread);
  TimerTicks = 0;
}

}  // namespace
