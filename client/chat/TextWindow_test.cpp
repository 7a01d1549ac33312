#include "chat/TextWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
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
  // The display lines at Width (DisplayLines).
  std::vector<std::string> Wrapped(int Width) {
    View.setSize(Width, 200);
    View.updateDrawingList();
    if (View.getLastLineNumber() >= 0) View.setCurrentLineNumber(View.getLastLineNumber());
    return DisplayLines(View);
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

int64_t CharactersOfLast(const CTextBuffer& Buffer, int Count) { return DisplayCharacters(Buffer, Count); }
int64_t CharactersOfAll(const CTextBuffer& Buffer) { return DisplayCharacters(Buffer, Buffer.LineCount); }

TEST_F(TextViewTest, ALayoutWrapsWhatChangedAndShowsWhatAFreshWrapShows) {
  Buffer->LineLimit = 6;
  int Width = 120;  // 20 characters
  auto Long = [](int n) {
    std::string Text;
    for (int i = 0; i < n; ++i) Text += "word" + std::to_string(i) + " ";
    return Text;
  };
  // Each step changes the buffer, the options or the width and names the
  // characters the next layout pass must wrap.
  const struct {
    const char* Name;
    std::function<int64_t()> Step;
  } Steps[] = {
      {"five lines",
       [&] {
         for (int i = 1; i <= 5; ++i) Add(Long(i * 3).c_str(), i == 3 ? TALK_INFO_MESSAGE : TALK_SAY);
         return CharactersOfAll(*Buffer);
       }},
      {"nothing changed", [&] { return int64_t{0}; }},
      {"one more line",
       [&] {
         Add("one more line that wraps twice over here");
         return CharactersOfLast(*Buffer, 1);
       }},
      {"past the line limit: the oldest goes",
       [&] {
         Add(Long(7).c_str());
         Add("\nafter a line break\n\nand an empty line");
         return CharactersOfLast(*Buffer, 2);
       }},
      {"the oldest line removed",
       [&] {
         Buffer->removeLine(Buffer->first);
         return int64_t{0};
       }},
      {"a line without display lines",
       [&] {
         Add("   ");
         return CharactersOfLast(*Buffer, 1);
       }},
      {"cleared and refilled",
       [&] {
         Buffer->clear();
         Add(Long(4).c_str());
         Add(Long(5).c_str());
         return CharactersOfAll(*Buffer);
       }},
      {"a line in the middle removed: all again",
       [&] {
         Add(Long(6).c_str());
         Buffer->removeLineAt(1);
         return CharactersOfAll(*Buffer);
       }},
      {"time stamps: all again",
       [&] {
         Settings.TimeStamps = true;
         return CharactersOfAll(*Buffer);
       }},
      {"a new width: all again",
       [&] {
         Width = 200;
         return CharactersOfAll(*Buffer);
       }},
  };
  for (const auto& Step : Steps) {
    SCOPED_TRACE(Step.Name);
    const int64_t Before = View.WrappedCharacters;
    const int64_t Expected = Step.Step();
    const std::vector<std::string> Shown = Wrapped(Width);
    EXPECT_EQ(View.WrappedCharacters - Before, Expected);
    EXPECT_EQ(Shown, WrappedAfresh(Buffer.get(), Width));
    EXPECT_EQ(View.getTalkLine(View.getLastLineNumber()), Buffer->last);
  }
}

TEST_F(TextViewTest, ABufferShownAgainIsNotWrappedAgain) {
  CTextBuffer Other(TALK_SAY);
  for (int i = 0; i < 50; ++i) {
    Add(("a line of the first buffer, number " + std::to_string(i)).c_str());
    Other.addText(TALK_SAY, ("a line of the second buffer, number " + std::to_string(i)).c_str(), 0);
  }
  View.setSize(90, 200);
  View.setTextBuffer(Buffer.get());
  View.setTextBuffer(&Other);
  const int64_t Both = View.WrappedCharacters;
  EXPECT_EQ(Both, CharactersOfAll(*Buffer) + CharactersOfAll(Other));
  for (int i = 0; i < 100; ++i) View.setTextBuffer(i % 2 == 0 ? Buffer.get() : &Other);
  EXPECT_EQ(View.WrappedCharacters, Both);
  Add("new");
  View.setTextBuffer(Buffer.get());
  EXPECT_EQ(View.WrappedCharacters, Both + 3);
  EXPECT_EQ(DisplayLines(View), WrappedAfresh(Buffer.get(), 90));
  View.setTextBuffer(nullptr);
}

TEST_F(TextViewTest, LinesThatOtherBuffersPushOutTakeOnlyTheirOwnDisplayLines) {
  const std::string Tail(3000, 'y');
  for (int i = 0; i < 20; ++i) Add(("an early line, number " + std::to_string(i) + " " + Tail).c_str());
  Wrapped(120);
  // Other buffers' long lines fill what all buffers may hold (more than
  // three full buffers): the shown buffer's lines are the oldest of all and
  // go first.
  std::vector<std::unique_ptr<CTextBuffer>> Others;
  for (int i = 0; i < 4; ++i) Others.push_back(std::make_unique<CTextBuffer>(TALK_SAY));
  const std::string Longest(TALK_TEXT_LENGTH, 'x');
  for (int i = 0; Buffer->LineCount == 20 && i < 4 * CTextBuffer::LINE_LIMIT; ++i)
    Others[size_t(i % 4)]->addText(TALK_SAY, Longest.c_str(), 0);
  ASSERT_LT(Buffer->LineCount, 20);
  ASSERT_GE(Buffer->LineCount, 18);
  EXPECT_EQ(std::string(Buffer->first->Text).find("an early line, number " + std::to_string(20 - Buffer->LineCount)),
            0u);
  const int64_t Before = View.WrappedCharacters;
  const std::vector<std::string> Shown = Wrapped(120);
  EXPECT_EQ(View.WrappedCharacters, Before);
  EXPECT_EQ(Shown, WrappedAfresh(Buffer.get(), 120));
  EXPECT_EQ(Shown.front(), "0|an early line,|");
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
