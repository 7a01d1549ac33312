// The console's line and tab menus: their entries by the kind of line and
// tab, and what the entries do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/Buddies.h"
#include "chat/ConsoleFixture.h"
#include "gui/DialogElements.h"
#include "gui/GUIFixture.h"
#include "protocol/GamePackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "sidepanel/ContextMenus.h"

namespace {

// Lists the menu from the first child to the last; a child that is not a menu action becomes "-",
// so the expected lists also check where the separators stand.
std::vector<std::string> Entries(CGUIComposite& Menu) {
  std::vector<std::string> Out;
  for (CGUIComponent* Child = Menu.getFirstChild(); Child != nullptr; Child = Child->getNext())
    if (auto* Entry = dynamic_cast<CGUIContextMenuAction*>(Child))
      Out.push_back(Entry->Text);
    else
      Out.push_back("-");
  return Out;
}

// The buddy list and the login values outlive a test, so both are reset before and after it; a
// test that needs bug reports allowed sets that itself.
class ConsoleMenuTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    TBuddyManager::getInstance().clear();
    GameLoginValues = TGameLoginValues();
  }
  void TearDown() override {
    TBuddyManager::getInstance().clear();
    GameLoginValues = TGameLoginValues();
    ConsoleFixture::TearDown();
  }
  // Shows Buffer with one line in it and opens the line menu on that line.
  std::unique_ptr<CConsoleContextMenu> MenuOn(CTextBuffer* Buffer, TTalkLine* Line) {
    // The order counts: opening the tab makes Buffer's window the one View() returns, and the
    // drawing list is rebuilt after the append so that the last line number is that of the new
    // line.
    Console->openTab(Buffer, nullptr);
    Buffer->appendLine(Line);
    View()->updateDrawingList();
    return std::make_unique<CConsoleContextMenu>(View(), View()->getLastLineNumber(), 10, 10, 800, 600);
  }
  CGUITextWindow* View() { return Console->CurrentConsole->TextWindow; }
  // The line is marked for a name report, which the menus below answer with "Report Name"; the NPC
  // line is built without this mark and gets "Report Message". The caller passes the new line on
  // to a buffer.
  static TTalkLine* Said(const char* Speaker, int Level, uint32_t Statement, const char* Text, int Mode = TALK_SAY) {
    auto* Line = new TTalkLine(Statement, Mode, Speaker, Level, Text);
    Line->setType(TALKTYPE_REPORT_NAME);
    return Line;
  }
  CTextBuffer* Channel(int Id) {
    CTextBuffer* Buffer = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, Id);
    Console->openTab(Buffer, "Channel");
    return Buffer;
  }
};

TEST_F(ConsoleMenuTest, LineMenuEntriesByKindOfLine) {
  GameLoginValues.BugReportsAllowed = true;
  {
    auto Menu = MenuOn(DefaultTextBuffer, Said("Anna", 30, 77, "hello"));
    EXPECT_EQ(Entries(*Menu),
              (std::vector<std::string>{"Message to Anna", "Add to VIP list", "Ignore Anna", "-", "Select all",
                                        "Copy Message", "-", "Report Name", "-", "Copy Name"}));
  }
  {
    // A line of the player's own: the three entries that act on another player are gone, while the
    // report and copy entries stay.
    auto Menu = MenuOn(DefaultTextBuffer, Said("Knight", 20, 78, "mine"));
    EXPECT_EQ(Entries(*Menu),
              (std::vector<std::string>{"Select all", "Copy Message", "-", "Report Name", "-", "Copy Name"}));
  }
  {
    CTextBuffer* Npc = Console->openPrivateChannel(TALK_FROM_NPC, TALK_TO_NPC, nullptr, NPC_CHANNEL_ID, "NPCs");
    auto Menu = MenuOn(Npc, new TTalkLine(0, TALK_FROM_NPC, "Sam", 0, "Buy {bread}?"));
    EXPECT_EQ(Entries(*Menu),
              (std::vector<std::string>{"Select all", "Copy Message", "-", "Report Message", "-", "Copy Name"}));
    CFakeClipboard Clipboard;
    // "Copy Message" puts the text on the clipboard without the braces around the keyword.
    Menu->handleEvent(10205);
    EXPECT_EQ(Clipboard.Text, std::optional<std::string>("Buy bread?"));
  }
  {
    auto Menu = MenuOn(Channel(7), Said("Anna", 30, 79, "help me"));
    EXPECT_EQ(Entries(*Menu).back(), "Copy Name");
    // Counted from the end, because the entries in front of it are not what this case checks.
    EXPECT_EQ(Entries(*Menu)[Entries(*Menu).size() - 3], "Thank You!");
  }
  {
    // Below the last line: no line.
    Console->showDefaultTab();
    CConsoleContextMenu Menu(View(), 500, 10, 10, 800, 600);
    EXPECT_EQ(Entries(Menu), std::vector<std::string>{"Select all"});
    Menu.handleEvent(10100);  // nothing to act on
    EXPECT_TRUE(Chat().empty());
  }
}

TEST_F(ConsoleMenuTest, TheLineMenuActsOnTheLineItWasOpenedOn) {
  auto Menu = MenuOn(DefaultTextBuffer, Said("Anna", 30, 77, "hello"));
  // The line goes (the 1000-line limit, a clear) before the choice.
  ClearTextBuffer(DefaultTextBuffer);
  // Bob's line now stands where Anna's was. A menu that looked its line up again at the choice
  // would act on Bob, so both results below must name Anna.
  AppendToTextBuffer(DefaultTextBuffer, 90, "other", TALK_SAY, "Bob", 10);
  View()->updateDrawingList();
  Menu->handleEvent(10100);
  Menu->handleEvent(10030);
  EXPECT_EQ(Chat(), (std::vector<std::string>{"open private channel Anna", "add buddy Anna"}));

  // Without the own creature record the menu opens; no line is another's.
  ClearCreatureTable();
  auto Plain = MenuOn(DefaultTextBuffer, Said("Anna", 30, 80, "again"));
  // With "Select all" in front, the entries for messaging, adding and ignoring another player are
  // absent.
  EXPECT_EQ(Entries(*Plain).front(), "Select all");
}

// "Report Name" queues the report dialog with the speaker; the queue frees
// its payload as it frees every report (ASan checks the pair).
TEST_F(ConsoleMenuTest, ReportNameQueuesTheReportDialogWithTheSpeaker) {
  GameLoginValues.BugReportsAllowed = true;
  // Messages left in the queue would be popped ahead of the report, so it is emptied first.
  GUIMessageQueue.ClearMessages();
  auto Menu = MenuOn(DefaultTextBuffer, Said("Anna", 30, 77, "hello"));
  Menu->handleEvent(10039);
  CMessageQueue::TMessageData* Message = GUIMessageQueue.PopMessage();
  ASSERT_NE(Message, nullptr);
  EXPECT_EQ(Message->Type, MSG_REPORT_DIALOG);
  EXPECT_STREQ(MessagePointer<TReportData>(Message->Data2)->Name, "Anna");
  EXPECT_EQ(MessagePointer<TReportData>(Message->Data2)->getReportKind(), TReport::NAME_REPORT);
  // The popped message belongs to the test: its payload is freed first, through the message, and
  // then the message itself. The name and kind had to be read before this.
  Message->FreeMessageData();
  delete Message;
}

TEST_F(ConsoleMenuTest, IgnoringAWhiteListedPermanentNameKeepsItPermanent) {
  // Anna is on both lists, permanently on the ignore list and not permanently on the white list.
  // The white list wins, so the menu offers "Ignore"; choosing it must lift the exemption without
  // turning the permanent entry into a passing one.
  AddToIgnoreList("Anna", true);
  AddToWhiteList("Anna", false);
  auto Menu = MenuOn(DefaultTextBuffer, Said("Anna", 30, 77, "hello"));
  ASSERT_EQ(Entries(*Menu)[2], "Ignore Anna");  // the white list exempts her
  Menu->handleEvent(10101);
  EXPECT_TRUE(IsIgnoredPermanently("Anna"));
  EXPECT_EQ(talk_test::Messages(ServerMessagesTextBuffer).back(), "You are now ignoring player Anna.");
  // Not white-listed: "Unignore" removes the entry.
  ClearWhiteList();
  auto Again = MenuOn(DefaultTextBuffer, Said("Anna", 30, 78, "hi"));
  ASSERT_EQ(Entries(*Again)[2], "Unignore Anna");
  // The same event number as above now does the opposite: what it does follows from whether the
  // speaker counts as ignored.
  Again->handleEvent(10101);
  EXPECT_FALSE(IsIgnored(TALK_NONE, "Anna"));
}

// A speaker whose name holds a line break (the lists hand their names out
// one a line) is ignored as the menu says, and "Unignore" ends it.
TEST_F(ConsoleMenuTest, ASpeakerWhoseNameHoldsALineBreakIsIgnoredAsTheMenuSays) {
  auto Menu = MenuOn(DefaultTextBuffer, Said("Mal\nory", 30, 77, "buy my gold"));
  ASSERT_EQ(Entries(*Menu)[2], "Ignore Mal\nory");
  Menu->handleEvent(10101);
  EXPECT_EQ(talk_test::Messages(ServerMessagesTextBuffer).back(), "You are now ignoring player Mal\nory.");
  EXPECT_TRUE(IsIgnored(TALK_SAY, "Mal\nory"));
  // A list that split the name at the line break would hold "Mal" as an entry of its own and
  // ignore the wrong player.
  EXPECT_FALSE(IsIgnored(TALK_SAY, "Mal"));
  auto Again = MenuOn(DefaultTextBuffer, Said("Mal\nory", 30, 78, "cheap gold"));
  ASSERT_EQ(Entries(*Again)[2], "Unignore Mal\nory");
  Again->handleEvent(10101);
  EXPECT_EQ(talk_test::Messages(ServerMessagesTextBuffer).back(), "You are no longer ignoring player Mal\nory.");
  EXPECT_FALSE(IsIgnored(TALK_SAY, "Mal\nory"));
}

// The blocks share one console and build on each other: the second opens the guild channel's tab
// and switches the server messages on, and the third finds both as they were left.
TEST_F(ConsoleMenuTest, TabMenuEntriesByKindOfTabAndTheirActions) {
  {
    CConsoleTabContextMenu Menu(Console.get(), 0, 0, 800, 600);
    EXPECT_EQ(Entries(Menu), (std::vector<std::string>{"Save Window", "Clear Window"}));
    AppendToTextBuffer(DefaultTextBuffer, 0, "gone", TALK_SAY, nullptr, 0);
    Menu.handleEvent(10105);
    EXPECT_EQ(DefaultTextBuffer->LineCount, 0);
    // The file takes its name from the tab and lands in the user folder. The buffer was cleared
    // just before, so an empty window is saved too.
    Menu.handleEvent(10102);
    EXPECT_TRUE(std::filesystem::exists(std::string(UserFolder) + "/Local Chat.txt"));
  }
  CTextBuffer* Guild = Channel(10001);
  Guild->setOwnChannel(true);
  {
    CConsoleTabContextMenu Menu(Console.get(), 0, 0, 800, 600);
    EXPECT_EQ(Entries(Menu),
              (std::vector<std::string>{"Invite player", "Exclude player", "-", "Edit guild message", "-", "Close",
                                        "Show server messages", "-", "Save Window", "Clear Window"}));
    // Event numbers belong to their menu: 10100 switches the server messages here, while in the
    // line menu it opens a private channel.
    Menu.handleEvent(10100);
    EXPECT_TRUE(Console->areServerMessagesShown());
    Menu.handleEvent(10043);
    Menu.handleEvent(10031);
    // The two choices leave by different ways: the invitation queues a dialog for the client, and
    // the guild message goes out as a request.
    EXPECT_EQ(talk_test::QueuedTypes(), std::vector<int>{MSG_INVITE_TO_CHANNEL_DIALOG});
    EXPECT_EQ(Chat(), std::vector<std::string>{"edit guild message"});
  }
  {
    CConsoleTabContextMenu Menu(Console.get(), 0, 0, 800, 600);
    EXPECT_EQ(Entries(Menu)[6], "Hide server messages");
    Menu.handleEvent(10103);
    // Closing the channel's tab leaves the server messages as the current one.
    EXPECT_EQ(Console->getCurrentTextBuffer(), ServerMessagesTextBuffer);
    // The earlier "edit guild message" is not expected again, so this check relies on Chat()
    // giving just what was sent since it was last called.
    EXPECT_EQ(Chat(), std::vector<std::string>{"leave channel 10001"});
  }
}

}  // namespace
