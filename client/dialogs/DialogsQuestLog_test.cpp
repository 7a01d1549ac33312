// The quest log dialogs: the 62-byte lines with " (completed)", the line to
// select, "Show" (nothing without a selection or for id 0), the quest
// line's missions and descriptions, "Back" and Enter against Escape, and
// the refill when the server's lists change while a dialog is open.
#include "dialogs/DialogsQuestLog.h"

#include <gtest/gtest.h>

#include "dialogs/DialogFixture.h"
#include "protocol/QuestLog.h"

namespace {

// The quest stores are global, so they are emptied before and after each test; a line left over
// would shift the rows of the next.
class QuestLogTest : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    ClearQuestLines();
    ClearQuestFlags();
  }
  void TearDown() override {
    ClearQuestLines();
    ClearQuestFlags();
    GameDialogFixture::TearDown();
  }
  static std::vector<std::string> Lines(CGUIListbox* List) {
    std::vector<std::string> Texts;
    for (int i = 0; i < List->Lines; ++i) Texts.push_back(List->getLineText(i));
    return Texts;
  }
  // An open dialog notices a changed store only when it is drawn, so a test that adds lines or
  // missions draws before it looks at the list.
  void Draw() { ModalWindow->draw(0, 0, 0); }
};

// The empty third entry is the OkTarget the opener clears; the last sends event 2 to the content,
// like "Close".
const GameDialogFixture::TFrameRow LOG_ROW = {
    "Quest Log",
    {{"Show", GameDialogFixture::CONTENT, 1}, {"Close", GameDialogFixture::CONTENT, 2}, {}, {}},
    {nullptr, GameDialogFixture::NONE, 0},
    {nullptr, GameDialogFixture::CONTENT, 2}};
// The last entry names the frame: CQuestLineDialog does not know event 2 and would throw on it.
const GameDialogFixture::TFrameRow LINE_ROW = {"Quest Line",
                                               {{"Back", GameDialogFixture::CONTENT, 1}, {}, {}, {}},
                                               {nullptr, GameDialogFixture::NONE, 0},
                                               {nullptr, GameDialogFixture::FRAME, 2}};

TEST_F(QuestLogTest, TheQuestLinesWithTheirStateAndTheLineToSelect) {
  // The longest name that stays whole: 49 and the 12 of the suffix are 61, one below the buffer.
  const std::string Long(49, 'L');
  // The rows come out sorted by name, so neither the order of adding nor the ids 5, 9 and 2 decide
  // them.
  AddQuestLine(5, "The Rat Plague", false);
  AddQuestLine(9, Long.c_str(), true);
  AddQuestLine(2, "Ferry Tickets", true);
  // With three lines, 3 is the first index past the end.
  const struct { int Selected, Shown; } Cases[] = {{1, 1}, {-1, -1}, {3, -1}, {99, -1}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Selected);
    ExpectFrame(Open({MSG_QUEST_LOG_DIALOG, Case.Selected, 0}), LOG_ROW);
    auto* C = Content<CQuestLogDialog>();
    ASSERT_NE(C, nullptr) << ErrorReports();
    EXPECT_EQ(Lines(C->QuestLinesList),
              (std::vector<std::string>{"Ferry Tickets (completed)", Long + " (completed)", "The Rat Plague"}));
    EXPECT_EQ(C->QuestLinesList->getSelection(), Case.Shown);
    CloseModalWindow();
  }
  // A line cut to its 62 bytes.
  ClearQuestLines();
  // The name gives way, not the suffix: 11 of the 60 characters go.
  AddQuestLine(1, std::string(60, 'x').c_str(), true);
  ASSERT_NE(Open({MSG_QUEST_LOG_DIALOG, 0, 0}), nullptr);
  EXPECT_EQ(Content<CQuestLogDialog>()->QuestLinesList->getLineText(0), std::string(49, 'x') + " (completed)");
}

TEST_F(QuestLogTest, ShowOpensTheQuestLineAndBackReturnsWithTheSameLine) {
  AddQuestLine(5, "Ferry", false);
  // Row 1 with id 300 keeps index and id apart, and 300 does not fit one byte: cut, it would be
  // 44.
  AddQuestLine(300, "Rats", false);
  ASSERT_NE(Open({MSG_QUEST_LOG_DIALOG, -1, 0}), nullptr);
  // Nothing selected: "Show" keeps the dialog open.
  Frame()->OkButton->EventTarget.fire();
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  // From no selection the first key reaches row 0, the second row 1.
  Key(GUIKEY_DOWN);
  Key(GUIKEY_DOWN);
  EXPECT_EQ(Content<CQuestLogDialog>()->SelectedLine, 1);
  Key(13);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(SentCommands(), (std::vector<std::string>{"quest line 300"}));
  // The missions arrive while the quest line dialog is open.
  Pass();
  ExpectFrame(Frame(), LINE_ROW);
  auto* Line = Content<CQuestLineDialog>();
  ASSERT_NE(Line, nullptr);
  EXPECT_EQ(Line->Title->getFullText(), "Rats");
  EXPECT_TRUE(Lines(Line->QuestFlagsList).empty());
  // Sorted by name, "Clear the cellar" takes row 0 although it is added second, so row 1 below is
  // "Find the nest".
  AddQuestFlag("Find the nest", "Somewhere below the well.");
  AddQuestFlag("Clear the cellar", "Ten rats.");
  Draw();
  EXPECT_EQ(Lines(Line->QuestFlagsList), (std::vector<std::string>{"Clear the cellar", "Find the nest"}));
  Key(GUIKEY_DOWN);
  EXPECT_EQ(Line->QuestFlagsList->getSelection(), 0);
  Line->QuestFlagsList->select(1);
  Line->handleEvent(11);
  EXPECT_EQ(std::string(Line->Description->getText()), "Somewhere below the well.");
  EXPECT_TRUE(Line->Description->ReadOnly);
  // A refill clears the visible selection.
  AddQuestFlag("Report", "To Mira.");
  Draw();
  EXPECT_EQ(Line->QuestFlagsList->getSelection(), -1);
  // Enter goes back with the line selected, without a new request.
  Frames.clear();
  // "Back" queues QuestLine, which is 1, and the log takes it as its SelectedLine.
  Key(13);
  Pass();
  ExpectFrame(Frame(), LOG_ROW);
  EXPECT_EQ(Content<CQuestLogDialog>()->QuestLinesList->getSelection(), 1);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(QuestLogTest, EscapeOnlyClosesAndAQuestOfIdZeroShowsNothing) {
  AddQuestLine(5, "Ferry", false);
  ClearQuestFlags();
  // Queued directly, since "Show" would send a request first.
  GUIMessageQueue.PushMessage({MSG_QUEST_LINE_DIALOG, 0, 0});
  ProcessGUIMessage();
  ASSERT_NE(Content<CQuestLineDialog>(), nullptr);
  Key(27);
  Pass();
  EXPECT_EQ(ModalWindow, nullptr);
  // The empty queue shows that the log was not asked for, as event 1 would have done.
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());

  ASSERT_NE(Open({MSG_QUEST_LOG_DIALOG, 0, 0}), nullptr);
  Key(27);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  Pass();
  // An id of 0 from the server: "Show" does nothing.
  ClearQuestLines();
  AddQuestLine(0, "Broken", false);
  ASSERT_NE(Open({MSG_QUEST_LOG_DIALOG, 0, 0}), nullptr);
  Frame()->OkButton->EventTarget.fire();
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  EXPECT_TRUE(Sent().empty());
  EXPECT_THROW(Content<CQuestLogDialog>()->handleEvent(77), TMyException);
}

TEST_F(QuestLogTest, TheQuestLogRefillsWhenItsListChanges) {
  ASSERT_NE(Open({MSG_QUEST_LOG_DIALOG, 0, 0}), nullptr);
  auto* C = Content<CQuestLogDialog>();
  EXPECT_TRUE(Lines(C->QuestLinesList).empty());
  Frame()->OkButton->EventTarget.fire();
  EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  // SelectedLine was 0 while the list was empty and still is, so the first line to arrive is
  // selected.
  AddQuestLine(5, "Ferry", true);
  Draw();
  EXPECT_EQ(Lines(C->QuestLinesList), (std::vector<std::string>{"Ferry (completed)"}));
  EXPECT_EQ(C->QuestLinesList->getSelection(), 0);
  // If the flag stayed up, each draw would refill the list.
  EXPECT_FALSE(QuestLinesChanged);
}

}  // namespace
