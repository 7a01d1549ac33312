// The GUI messages that act without opening a window: for every type, the
// queue, the state and the payloads before and after one pass, with the
// console and the side column of the game screen and without them (ASan and
// LeakSanitizer watch every payload); and the sequences they form on a fake
// clock: the login pair, a reconnect while connected, the wait for a
// disconnect and a failed install.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "chat/Buddies.h"
#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "graphics/Graphics.h"
#include "graphics/SpriteFile.h"
#include "protocol/AccountManager.h"
#include "protocol/HostManager.h"
#include "protocol/MessagePayloads.h"
#include "protocol/PremiumManager.h"
#include "protocol/Stores.h"
#include "shell/MessagePump.h"
#include "shell/Modules.h"
#include "shell/ShellFixture.h"
#include "sidepanel/ContentWindows.h"
#include "sidepanel/DialogWindow.h"
#include "support/SysInc.h"
#include "world/Player.h"

namespace {

using TMessage = CMessageQueue::TMessageData;

// The frame's callbacks as the pump calls them.
std::vector<std::string> Callbacks;

// Where a row's action runs: the game screen's console and side column
// present, the root window alone, or no root window at all.
enum EWindows { WITH_WINDOWS, ROOT_ONLY, NO_ROOT };
// The name goes into the trace of the action table, so a failing check shows which arrangement it
// ran in.
const char* WindowsName(EWindows Windows) {
  return Windows == WITH_WINDOWS ? "with windows" : Windows == ROOT_ONLY ? "root window only" : "no root window";
}

// The pump, its queue, the talk and buddy lists, the premium manager and the frame's callbacks are
// globals or singletons that outlive a test. SetUp therefore puts them into a known state after
// the base fixture is up, and TearDown puts the replaced callbacks back. The helpers below build
// the window arrangements and look into the queue and the windows without changing what a check
// sees.
class MessageActionsTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // The clock stands a second after the program's start.
    Clock.setMilliseconds(GetProgramStartTime() + 1000);
    GetCurrentSurface();
    LoadGraphics();  // the frames draw the console's skins
    // The real callbacks are saved before the three below are replaced; TearDown writes them back,
    // otherwise later tests would go on recording into Callbacks.
    SavedCallbacks = FrameCallbacks;
    FrameCallbacks.CloseCallback = [] { Callbacks.push_back("close"); };
    FrameCallbacks.ExitForPatchCallback = [] { Callbacks.push_back("exit for patch"); };
    // The address is copied into a new string at once, so the record stays readable after the
    // message's text has been freed.
    FrameCallbacks.OpenURLCallback = [](const char* Address) { Callbacks.push_back(std::string("open ") + Address); };
    Callbacks.clear();
    InitTalk();
    ClearVIPNameList();
    ClearHostList();
    TAccountManager::getInstance().clearCharacters();
    TBuddyManager::getInstance().clear();
    // A start of 0 means that no highlight is running. Together with the player having no premium
    // this is the state from which hiding the widget starts one.
    TPremiumManager::getInstance()->setReminderStart(0);
    SetPlayerPremium(false, 0);
    ReconnectPending = false;
    ReconnectDeadline = 0;
  }
  void TearDown() override {
    FrameCallbacks = SavedCallbacks;
    ReconnectPending = false;
    TMessageStorage::destroyInstance();
    ShellFixture::TearDown();
    ExitTalk();
    ClearHostList();
    InitGUILookRecords();
  }

  // Replaces the global MainWindow by a fresh one, so tabs and side windows of an earlier row do
  // not carry over. An open dialog is closed and the action state reset first, while the old
  // window still exists. With NO_ROOT the pointer stays null, which is what the null checks in
  // Console and NPCTrade rely on.
  void MakeWindows(EWindows Windows) {
    CloseModalWindow();
    SetActionState(ACTIONSTATE_NONE);
    delete MainWindow;
    MainWindow = nullptr;
    if (Windows == NO_ROOT) return;
    MainWindow = new CEmptyMainWindow;
    if (Windows == ROOT_ONLY) {
      MainWindow->deleteChild(MainWindow->ConsoleWindow);
      // Cleared by hand because the row setups take a null console pointer to mean that there is
      // no console; a stale one would send them into a deleted window.
      MainWindow->ConsoleWindow = nullptr;
      return;
    }
    // The side windows measure their texts; the closable column has room.
    if (!GraphicsLoaded) LoadGraphics();
    // The main window starts without these two side columns here, so both are created and added as
    // its children. Rows that need the trade or battle window depend on DialogWindow.
    MainWindow->DialogWindow = new CDialogWindow;
    MainWindow->addChildLast(MainWindow->DialogWindow);
    MainWindow->DialogWindow->setSize(SkinProperties.ContentWindowWidth, 400);
    MainWindow->FixedDialogWindow = new CDialogWindow;
    MainWindow->addChildLast(MainWindow->FixedDialogWindow);
  }

  // The queued messages, front first; the queue keeps them.
  static std::vector<TMessage> Queued() {
    // The queue is emptied into copies and filled again in the same order. The copies hold the
    // same data words, so texts and records are shared with the queue, not duplicated: they may be
    // read while the messages wait, but must not be freed by the caller.
    std::vector<TMessage> Messages;
    while (!GUIMessageQueue.IsEmpty()) {
      TMessage* Message = GUIMessageQueue.PopMessage();
      Messages.push_back(*Message);
      // This frees the popped message alone. Its payload must live on, since the copy with the
      // same pointers is pushed back below.
      delete Message;
    }
    for (const TMessage& Message : Messages) GUIMessageQueue.PushMessage(Message);
    return Messages;
  }

  CConsoleWindow* Console() const { return MainWindow != nullptr ? MainWindow->ConsoleWindow : nullptr; }
  CNPCTradeWindow* NPCTrade() const {
    // Without a root window, a side column or a trade window the answer is null, and so it is when
    // the body has another type. Rows can therefore ask for "no trade window" in all three
    // arrangements with one check.
    if (MainWindow == nullptr || MainWindow->DialogWindow == nullptr) return nullptr;
    CGenericContentWindow* Window = MainWindow->DialogWindow->FindContentWindow(NPCTRADE_WINDOW);
    return Window != nullptr ? dynamic_cast<CNPCTradeWindow*>(Window->getBody()) : nullptr;
  }

  TFrameCallbacks SavedCallbacks;
};

// One row of the action table: the message, what is set before, and what
// must hold after one pass in which the message is followed by the enter-game
// dialog (it opens a window and ends the pass). Opened and Queue are the
// expectations without the trailing dialog.
struct TActionRow {
  const char* Name;
  // Called once for each arrangement, so that every run gets payloads of its own; the pump
  // disposes of them or hands them to a window.
  std::function<TMessage()> Make;
  // May be empty; the loop tests it before calling. It runs ahead of Make, on the windows just
  // built.
  std::function<void()> Before;
  // Gets a copy of the message made before the pass. Its payload may be freed by now, so a row may
  // compare the pointers in it but must not read through them.
  std::function<void(EWindows, const TMessage&)> After;
  // Captions of the dialogs that the action itself opens. An action that opens one ends the pass,
  // so its Queue then starts with the exit dialog that was not reached.
  std::vector<std::string> Opened;
  // What is still queued after After has run. MSG_EXIT_DIALOG at the front means that the pass
  // ended before the trailing dialog, so no "Warning" is expected.
  std::vector<int> Queue;
};

// Each row runs in the three arrangements. Where the window it needs is missing, many rows check
// no more than that nothing is reported and the pass goes on; a payload that nobody took and
// nobody freed then shows up as a leak.
TEST_F(MessageActionsTest, EveryActionWithAndWithoutItsWindows) {
  // Set by Make and read by After in the two channel rows, which is why their lambdas capture by
  // reference. It holds the buffer of the latest run.
  CTextBuffer* ChannelBuffer = nullptr;
  const std::vector<TActionRow> Rows = {
      {"show the premium widget",
       [] {
         return TMessage{MSG_SHOW_PREMIUM_WIDGET, 0, 0};
       },
       {},
       [](EWindows, const TMessage&) {},
       {},
       {}},
      {"add a VIP name",
       [] {
         return TMessage{MSG_ADD_VIP_NAME, MessageText("Ann"), 0};
       },
       [] { AddVIPName("ann"); },
       [](EWindows, const TMessage&) { EXPECT_NE(FindConsoleFilter(TALK_NONE, "Ann", -1, VIPNameList), -1); },
       {},
       {}},
      {"remove a VIP name",
       [] {
         return TMessage{MSG_REMOVE_VIP_NAME, MessageText("ANN"), 0};
       },
       [] { AddVIPName("Ann"); },
       [](EWindows, const TMessage&) { EXPECT_EQ(FindConsoleFilter(TALK_NONE, "Ann", -1, VIPNameList), -1); },
       {},
       {}},
      {"export",
       [] {
         return TMessage{MSG_EXPORT_DATA, 0, 0};
       },
       {},
       [this](EWindows, const TMessage&) { EXPECT_TRUE(UserFileExists("Orvek.exp")); },
       {"Export successful"},
       {MSG_EXIT_DIALOG}},
      {"use with",
       [] {
         return TMessage{MSG_START_USE_WITH, 0, 0};
       },
       {},
       [](EWindows, const TMessage&) {},
       {},
       {}},
      {"lens help",
       [] {
         return TMessage{MSG_START_LENS_HELP, 0, 0};
       },
       [] { SetHelpContext(7); },
       [](EWindows, const TMessage&) { EXPECT_EQ(HelpContext, 0); },
       {},
       {}},
      {"NPC message tick ends the pass",
       [] {
         return TMessage{MSG_NPC_MESSAGE_TICK, 0, 0};
       },
       [] {
         TMessageStorage::getInstance()->startBlock("Sam", {0, 0, 0}, "Hello.");
         // Whatever starting the block queued is dropped, so that the tick is the first message of
         // the pass and the expected queue holds nothing but the row's own messages.
         GUIMessageQueue.ClearMessages();
       },
       [](EWindows, const TMessage&) {},
       {},
       {MSG_EXIT_DIALOG}},
      {"private channel",
       [] {
         return TMessage{MSG_OPEN_PRIVATE_CHANNEL, 0, MessageText("Bob")};
       },
       {},
       [this](EWindows W, const TMessage&) {
         if (W != WITH_WINDOWS) return;
         // An assertion, not an expectation, because the next lines index the first tab.
         ASSERT_EQ(Console()->TabWindow->getTabs().size(), 1u);
         EXPECT_EQ(std::string(Console()->TabWindow->getTabs()[0]->getCaption()), "Bob");
         EXPECT_EQ(Console()->TabWindow->getTabs()[0]->TextBuffer->getReceiveMode(), TALK_PRIVATE_MESSAGE);
         EXPECT_EQ(Console()->TabWindow->getTabs()[0]->TextBuffer->getChannelID(), -1);
       },
       {},
       {}},
      {"a channel",
       [&] {
         ChannelBuffer = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 8);
         auto* Channel = new TChannelData(7, "Help", ChannelBuffer);
         Channel->m_Participants = {"Ann", "Bob"};
         return TMessage{MSG_OPEN_CHANNEL, 0, MessageWord(Channel)};
       },
       {},
       [&](EWindows W, const TMessage&) {
         if (W != WITH_WINDOWS) {
           // The channel's buffer belongs to talk, not to the message.
           CloseChannelBuffer(ChannelBuffer);
           return;
         }
         EXPECT_EQ(Console()->getCurrentTextBuffer(), ChannelBuffer);
         EXPECT_EQ(std::string(Console()->TabWindow->getTabs()[0]->getCaption()), "Help");
         ASSERT_EQ(ChannelBuffer->LineCount, 1);
         // The participants appear in the order of the vector, joined by a comma and a space and
         // closed by a full stop, in a single line of the buffer.
         EXPECT_STREQ(ChannelBuffer->first->Text, "Channel participants: Ann, Bob.");
         EXPECT_FALSE(ChannelBuffer->isOwnChannel());
       },
       {},
       {}},
      {"the own channel",
       [&] {
         ChannelBuffer = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, 10);
         return TMessage{MSG_OPEN_OWN_CHANNEL, 0, MessageWord(new TChannelData(10, "Ann's Channel", ChannelBuffer))};
       },
       {},
       [&](EWindows W, const TMessage&) {
         if (W != WITH_WINDOWS) {
           CloseChannelBuffer(ChannelBuffer);
           return;
         }
         EXPECT_EQ(Console()->getCurrentTextBuffer(), ChannelBuffer);
         EXPECT_TRUE(ChannelBuffer->isOwnChannel());
         // No participants were set on this record, so no line announces them; compare the channel
         // row above, where two names give one line.
         EXPECT_EQ(ChannelBuffer->LineCount, 0);
       },
       {},
       {}},
      {"the NPC channel",
       [] {
         return TMessage{MSG_OPEN_NPC_CHANNEL, 0, 0};
       },
       {},
       [this](EWindows W, const TMessage&) {
         if (W != WITH_WINDOWS) return;
         ASSERT_EQ(Console()->TabWindow->getTabs().size(), 1u);
         EXPECT_EQ(std::string(Console()->TabWindow->getTabs()[0]->getCaption()), "NPCs");
         EXPECT_EQ(Console()->TabWindow->getTabs()[0]->TextBuffer->getChannelID(), NPC_CHANNEL_ID);
         EXPECT_EQ(Console()->TabWindow->getTabs()[0]->TextBuffer->getReceiveMode(), TALK_FROM_NPC);
       },
       {},
       {}},
      {"show the NPC channel's buffer",
       [] {
         return TMessage{MSG_SHOW_NPC_CHANNEL,
                         MessageWord(OpenChannelBuffer(TALK_FROM_NPC, TALK_TO_NPC, nullptr, NPC_CHANNEL_ID)), 0};
       },
       {},
       [this](EWindows W, const TMessage& M) {
         // With the console the buffer is its tab's; without, the queue
         // closed it.
         if (W != WITH_WINDOWS) return;
         ASSERT_EQ(Console()->TabWindow->getTabs().size(), 1u);
         // Compares addresses and reads nothing through the message: the tab must have taken over
         // the very buffer that was sent, not opened another one.
         EXPECT_EQ(Console()->TabWindow->getTabs()[0]->TextBuffer, MessagePointer<CTextBuffer>(M.Data1));
         EXPECT_EQ(std::string(Console()->TabWindow->getTabs()[0]->getCaption()), "NPCs");
       },
       {},
       {}},
      {"show the NPC tab",
       [] {
         // The same type as in the row before, but with no buffer in its first word: it then
         // brings the existing NPC tab to the front and adds none.
         return TMessage{MSG_SHOW_NPC_CHANNEL, 0, 0};
       },
       [this] {
         if (Console() == nullptr) return;
         Console()->openTab(GetServerMessagesTextBuffer(), "Server Log");
         Console()->openPrivateChannel(TALK_FROM_NPC, TALK_TO_NPC, nullptr, NPC_CHANNEL_ID, "NPCs");
         // Moves the view away from the NPC tab; otherwise that tab could already be the current
         // one and the check would hold without the action.
         Console()->showServerLogTab();
       },
       [this](EWindows W, const TMessage&) {
         if (W != WITH_WINDOWS) return;
         ASSERT_EQ(Console()->TabWindow->getTabs().size(), 2u);
         EXPECT_EQ(Console()->getCurrentTextBuffer(), SelectConsoleBuffer(TALK_FROM_NPC, nullptr, NPC_CHANNEL_ID));
       },
       {},
       {}},
      {"show the server log",
       [] {
         return TMessage{MSG_SHOW_SERVER_LOG_TAB, 0, 0};
       },
       [this] {
         if (Console() == nullptr) return;
         // The tab under test is opened first and another one after it, so the expected buffer is
         // not simply the one opened last. The next row does the same the other way round.
         Console()->openTab(GetServerMessagesTextBuffer(), "Server Log");
         Console()->openTab(DefaultTextBuffer, "Local Chat");
       },
       [this](EWindows W, const TMessage&) {
         if (W == WITH_WINDOWS) {
           EXPECT_EQ(Console()->getCurrentTextBuffer(), GetServerMessagesTextBuffer());
         }
       },
       {},
       {}},
      {"show the default tab",
       [] {
         return TMessage{MSG_SHOW_DEFAULT_TAB, 0, 0};
       },
       [this] {
         if (Console() == nullptr) return;
         Console()->openTab(DefaultTextBuffer, "Local Chat");
         Console()->openTab(GetServerMessagesTextBuffer(), "Server Log");
       },
       [this](EWindows W, const TMessage&) {
         if (W == WITH_WINDOWS) {
           EXPECT_EQ(Console()->getCurrentTextBuffer(), DefaultTextBuffer);
         }
       },
       {},
       {}},
      {"the NPC's wares",
       [] {
         // The first word is the number of wares and the second the array. The trade window keeps
         // the array itself, hence the comparison of pointers below; without the side column no
         // window takes it and the pump has to free it.
         return TMessage{MSG_NPC_TRADE_OPEN, 2, MessageWord(new TNPCWare[2])};
       },
       {},
       [this](EWindows W, const TMessage& M) {
         if (W != WITH_WINDOWS) return;
         ASSERT_NE(NPCTrade(), nullptr);
         EXPECT_EQ(NPCTrade()->WaresPane->Count, 2);
         EXPECT_EQ(NPCTrade()->WaresPane->Wares.get(), MessagePointer<TNPCWare>(M.Data2));
       },
       {},
       {}},
      {"no wares",
       [] {
         return TMessage{MSG_NPC_TRADE_OPEN, 0, 0};
       },
       {},
       [this](EWindows, const TMessage&) { EXPECT_EQ(NPCTrade(), nullptr); },
       {},
       {}},
      {"the player's goods with the window open",
       [] {
         auto* Goods = new TNPCGoodsData;
         // Larger than 32 bits can hold (4294967295), so an amount cut down on its way to the
         // panes would show: 5000000000 would arrive as 705032704.
         Goods->Money = 5000000000ULL;
         Goods->Count = 3;
         return TMessage{MSG_NPC_TRADE_GOODS, MessageWord(Goods), MessageWord(new TNPCGood[3])};
       },
       [] {
         // The window can open only where there is a side column. The array is created inside the
         // condition because without the window nobody would take it.
         if (MainWindow != nullptr && MainWindow->DialogWindow != nullptr) OpenNPCTradeWindow(1, new TNPCWare[1]);
       },
       [this](EWindows W, const TMessage& M) {
         if (W != WITH_WINDOWS) return;
         EXPECT_EQ(NPCTrade()->DealPane->Money, 5000000000ULL);
         EXPECT_EQ(NPCTrade()->WaresPane->Money, 5000000000ULL);
       },
       {},
       {}},
      {"the player's goods without the trade window",
       [] {
         // Two payloads and no window to take them, in any arrangement: both must be freed by the
         // pump, and no trade window may open because of them.
         return TMessage{MSG_NPC_TRADE_GOODS, MessageWord(new TNPCGoodsData), MessageWord(new TNPCGood[1])};
       },
       {},
       [this](EWindows, const TMessage&) { EXPECT_EQ(NPCTrade(), nullptr); },
       {},
       {}},
      {"goods without their record",
       [] {
         // Without the record there is neither a sum nor a count to apply. The panes keep a money
         // of 0, and the array of goods still has to be freed.
         return TMessage{MSG_NPC_TRADE_GOODS, 0, MessageWord(new TNPCGood[1])};
       },
       [] {
         if (MainWindow != nullptr && MainWindow->DialogWindow != nullptr) OpenNPCTradeWindow(1, new TNPCWare[1]);
       },
       [this](EWindows W, const TMessage&) {
         if (W == WITH_WINDOWS) {
           EXPECT_EQ(NPCTrade()->DealPane->Money, 0u);
         }
       },
       {},
       {}},
      {"refresh the wares",
       [] {
         return TMessage{MSG_NPC_TRADE_REFRESH, 0, 0};
       },
       {},
       [](EWindows, const TMessage&) {},
       {},
       {}},
      {"close the NPC trade",
       [] {
         return TMessage{MSG_NPC_TRADE_CLOSE, 0, 0};
       },
       [] {
         if (MainWindow != nullptr && MainWindow->DialogWindow != nullptr) OpenNPCTradeWindow(1, new TNPCWare[1]);
       },
       [this](EWindows W, const TMessage&) {
         EXPECT_EQ(NPCTrade(), nullptr);
         // The closed window asks for the side panel to be arranged again.
         if (W == WITH_WINDOWS) {
           // The request was queued behind the trailing dialog, which ended the pass, so it is
           // still waiting. It is checked and removed here because the row's Queue is shared by
           // all arrangements and the other two queue nothing.
           EXPECT_EQ(QueuedTypes(), std::vector<int>{MSG_REARRANGE_SIDE_PANEL});
           GUIMessageQueue.ClearMessages();
         }
       },
       {},
       {}},
      {"rearrange the side panel",
       [] {
         return TMessage{MSG_REARRANGE_SIDE_PANEL, 0, 0};
       },
       {},
       [](EWindows, const TMessage&) {},
       {},
       {}},
      {"the battle list hint",
       [] {
         return TMessage{MSG_TUTORIAL_HINT, 7, 0};
       },
       {},
       [](EWindows W, const TMessage&) {
         if (W == WITH_WINDOWS) {
           EXPECT_TRUE(MainWindow->DialogWindow->hasContentWindow(BATTLE_WINDOW));
         }
       },
       {},
       {}},
      {"the server dialog's end marker",
       [] {
         return TMessage{MSG_SERVER_MODAL_DIALOG_END, 1, 0};
       },
       {},
       [](EWindows, const TMessage&) {},
       {},
       {}},
      {"patch and restart",
       [] {
         return TMessage{MSG_PATCH_AND_RESTART, 0, 0};
       },
       {},
       [](EWindows, const TMessage&) {
         // Queued leaves the messages in place, so the texts can be read here and the loop can
         // still compare the types afterwards.
         const std::vector<TMessage> Rest = Queued();
         // Both messages were pushed behind the exit dialog. That dialog was therefore reached and
         // opened, which is why the loop expects "Warning" for this row too.
         ASSERT_EQ(Rest.size(), 2u);
         EXPECT_STREQ(MessagePointer<const char>(Rest[0].Data1), "Updating");
         EXPECT_STREQ(MessagePointer<const char>(Rest[0].Data2),
                      "Orvek will shut down now and run an external patching program.\n\n"
                      "When this program has finished, please restart Orvek and log in again.");
       },
       {},
       {MSG_MESSAGE_BOX, MSG_EXIT_FOR_PATCH}},
      {"exit for the patcher",
       [] {
         return TMessage{MSG_EXIT_FOR_PATCH, 0, 0};
       },
       {},
       [](EWindows, const TMessage&) { EXPECT_EQ(Callbacks, std::vector<std::string>{"exit for patch"}); },
       {},
       {}},
      {"exit",
       [] {
         return TMessage{MSG_EXIT_CLIENT, 0, 0};
       },
       {},
       [](EWindows, const TMessage&) { EXPECT_EQ(Callbacks, std::vector<std::string>{"close"}); },
       {},
       {}},
      {"open an address",
       [] {
         return TMessage{MSG_OPEN_URL, MessageText("https://www.orvek.example/account"), 0};
       },
       {},
       [](EWindows, const TMessage&) {
         EXPECT_EQ(Callbacks, std::vector<std::string>{"open https://www.orvek.example/account"});
       },
       {},
       {}},
  };
  for (EWindows Windows : {WITH_WINDOWS, ROOT_ONLY, NO_ROOT}) {
    for (const TActionRow& Row : Rows) {
      SCOPED_TRACE(std::string(Row.Name) + ", " + WindowsName(Windows));
      MakeWindows(Windows);
      Callbacks.clear();
      if (Row.Before) Row.Before();
      // Copied before the push, since After needs the data words once the pump has consumed the
      // message.
      const TMessage Message = Row.Make();
      GUIMessageQueue.PushMessage(Message);
      // Stands for the next message in the queue: if it opens, the row's action let the pass go
      // on; if it stays queued, the action ended the pass.
      GUIMessageQueue.PushMessage({MSG_EXIT_DIALOG, 0, 0});
      ProcessGUIMessage();
      EXPECT_EQ(GetNumberOfErrorReports(), 0) << GetErrorReportText(0);
      // The dialog that opened, by its caption; the trailing exit dialog is
      // "Warning".
      std::vector<std::string> WantOpened = Row.Opened;
      // The front may be read only when the list is not empty. Export has MSG_EXIT_DIALOG in front
      // and expects "Export successful" alone; patch and restart has MSG_MESSAGE_BOX in front and
      // expects "Warning".
      if (Row.Queue.empty() || Row.Queue.front() != MSG_EXIT_DIALOG) WantOpened.push_back("Warning");
      std::vector<std::string> Seen;
      if (!ModalCaption().empty()) Seen.push_back(ModalCaption());
      EXPECT_EQ(Seen, WantOpened);
      // Must come before the comparison of the queue, because a row may remove messages there that
      // belong to one arrangement only.
      Row.After(Windows, Message);
      EXPECT_EQ(QueuedTypes(), Row.Queue);
      // Left-over messages, reports or pass state would otherwise be counted against the next row.
      GUIMessageQueue.ClearMessages();
      ClearErrorReports();
      ResetGUIBoundary();
    }
  }
}

// Wares and goods that the NPC trade window took stay its own when filling
// its list fails after that (a ware of a type that the object table lacks,
// bought with backpacks): the pump does not free them a second time (ASan).
TEST_F(MessageActionsTest, WaresAndGoodsTheTradeWindowTookAreFreedOnceWhenItsListFails) {
  MakeWindows(WITH_WINDOWS);
  // Puts the setting back in its destructor, so it is restored even when one of the assertions
  // below leaves the test early.
  struct TRestore {
    bool Saved = Settings.BuyWithBackpacks;
    ~TRestore() { Settings.BuyWithBackpacks = Saved; }
  } Restore;
  Settings.BuyWithBackpacks = true;
  auto* Wares = new TNPCWare[1];
  Wares[0].ObjectType = 0xFFF0;
  Wares[0].BuyPrice = 10;
  std::strcpy(Wares[0].Name, "ghost");
  auto* Record = new TNPCGoodsData;
  Record->Money = 100;
  Record->Count = 1;
  // The order matters: the wares open the window, and the goods then find it open. Both messages
  // are built before the first pass, so Wares and Record are already spoken for by then.
  for (const TMessage& Message : {TMessage{MSG_NPC_TRADE_OPEN, 1, MessageWord(Wares)},
                                  TMessage{MSG_NPC_TRADE_GOODS, MessageWord(Record), MessageWord(new TNPCGood[1])}}) {
    SCOPED_TRACE(Message.Type);
    GUIMessageQueue.PushMessage(Message);
    ProcessGUIMessage();
    // The window is there although filling its list failed; that is the case in which the payload
    // already has an owner when the error reaches the pump.
    ASSERT_NE(NPCTrade(), nullptr);
    ASSERT_EQ(GetNumberOfErrorReports(), 1);
    // The report has to come from the object lookup. A failure elsewhere would also give one
    // report but would not test the hand-over.
    EXPECT_NE(GetErrorReportText(0).find("ObjectQueries.cpp"), std::string::npos) << GetErrorReportText(0);
    // Cleared so that the second message is again expected to give exactly one report.
    ClearErrorReports();
    ResetGUIBoundary();
  }
  // The window still holds the array sent with the first message, and the money of 100 from the
  // second arrived before the list failed.
  EXPECT_EQ(NPCTrade()->WaresPane->Wares.get(), Wares);
  EXPECT_EQ(NPCTrade()->WaresPane->Money, 100u);
  // Deletes the window with what it owns inside the test; had the pump freed the wares as well,
  // this would be the second time.
  MakeWindows(NO_ROOT);
}

// The messages go in alone here, without the exit dialog of the action table, so the state that
// was set can be read before another window opens.
TEST_F(MessageActionsTest, ThePickModesSetTheirActionStates) {
  for (const auto& [Type, State] :
       {std::pair{MSG_START_USE_WITH, ACTIONSTATE_USE_WITH}, std::pair{MSG_START_TRADE_WITH, ACTIONSTATE_TRADE_WITH},
        std::pair{MSG_START_LENS_HELP, ACTIONSTATE_LENS_HELP}}) {
    // Reset in each round, so a state left by the previous type cannot satisfy the check.
    SetActionState(ACTIONSTATE_NONE);
    GUIMessageQueue.PushMessage({Type, 0, 0});
    ProcessGUIMessage();
    EXPECT_EQ(GetActionState(), State) << Type;
  }
}

TEST_F(MessageActionsTest, ConnectingToTheGameServerResetsTheVIPListAndTheFightSettings) {
  LoadGraphics();  // the box measures its text
  TBuddyManager::getInstance().addBuddy(17);
  // The three settings are given values other than those expected after the connect; if the reset
  // were skipped, each check would fail.
  Settings.ExpertMode = true;
  Settings.PvPMode = 3;
  Settings.SecureMode = false;
  GUIMessageQueue.PushMessage({MSG_CONNECT_GAME_SERVER, 0, 0});
  ProcessGUIMessage();
  EXPECT_FALSE(TBuddyManager::getInstance().hasBuddy(17));
  EXPECT_FALSE(Settings.ExpertMode);
  EXPECT_EQ(Settings.PvPMode, 0);
  EXPECT_TRUE(Settings.SecureMode);
  // No character is active: the connect says so and offers the list again.
  EXPECT_NE(ModalCaption(), "");
  EXPECT_EQ(QueuedTypes(), std::vector<int>{MSG_SELECT_CHARACTER_DIALOG});
  // One frame before the connect, one at the end of the pass.
  EXPECT_EQ(Presents(), 2);
}

TEST_F(MessageActionsTest, HidingThePremiumWidgetTwiceStartsThenStopsTheHighlight) {
  TPremiumManager* Premium = TPremiumManager::getInstance();
  MakeWindows(ROOT_ONLY);
  // Since 0 stands for "not running", the clock is moved on so that the start time can be told
  // from it.
  Clock.advanceMilliseconds(12345);
  GUIMessageQueue.PushMessage({MSG_HIDE_PREMIUM_WIDGET, 0, 0});
  ProcessGUIMessage();
  EXPECT_EQ(Premium->getReminderStart(), GetElapsedMilliseconds());
  EXPECT_GT(Premium->getReminderStart(), 0);
  EXPECT_EQ(Premium->getReminderDuration(), 5000);
  GUIMessageQueue.PushMessage({MSG_HIDE_PREMIUM_WIDGET, 0, 0});
  ProcessGUIMessage();
  // The second request finds the highlight running and stops it instead of starting it afresh.
  EXPECT_EQ(Premium->getReminderStart(), 0);
  // Without the root window nothing starts; with premium the window closes.
  MakeWindows(NO_ROOT);
  GUIMessageQueue.PushMessage({MSG_HIDE_PREMIUM_WIDGET, 0, 0});
  ProcessGUIMessage();
  EXPECT_EQ(Premium->getReminderStart(), 0);
  LoadGraphics();
  MakeWindows(ROOT_ONLY);
  MainWindow->setGameMode(true);
  ShowPremiumWindow();
  // Premium runs 30 days from now. In this state the same message closes the open window and
  // leaves the highlight at 0, as the last two checks show.
  SetPlayerPremium(true, platform::sys::WallClockSeconds() + 30 * 86400);
  GUIMessageQueue.PushMessage({MSG_HIDE_PREMIUM_WIDGET, 0, 0});
  ProcessGUIMessage();
  EXPECT_FALSE(IsPremiumWindowOpen());
  EXPECT_EQ(Premium->getReminderStart(), 0);
}

// ---------------------------------------------------------------------------
// Sequences.

TEST_F(MessageActionsTest, AReconnectWhileOfflineQueuesTheLoginPairBehindWhatWaits) {
  // The first pass handles the reconnect, which appends the login pair at the back, and then the
  // box, which opens and ends the pass. The export question was queued earlier, so it is now in
  // front of the pair.
  LoadGraphics();
  GUIMessageQueue.PushMessage({MSG_RECONNECT_LOGIN_SERVER, 0, 0});
  // The caption is a string literal, so the queue must not free the first word of a message box;
  // the text is passed through MessageText.
  GUIMessageQueue.PushMessage({MSG_MESSAGE_BOX, MessageWord("Info"), MessageText("first")});
  GUIMessageQueue.PushMessage({MSG_EXPORT_DATA_DIALOG, 0, 0});
  ProcessGUIMessage();
  EXPECT_FALSE(ReconnectPending);
  EXPECT_EQ(QueuedTypes(), (std::vector<int>{MSG_EXPORT_DATA_DIALOG, MSG_CONNECT_LOGIN_SERVER, MSG_CONNECTING_LOGIN}));

  // The pair: every login host usable again from the first, a frame, the
  // connect; then the wait box.
  for (int i = 0; i < 2; ++i) AddHost()->setHostName("login" + std::to_string(i) + ".orvek.example");
  // Start from the worst case: all hosts are disabled with an error and the current one is past
  // the end. The connect has to undo all of this, as the loop and the check after the pass show.
  for (auto Host = hostsBegin(); Host != hostsEnd(); ++Host) Host->disable(10061);
  m_CurrentHost = hostsEnd();
  // Ends the open dialog, without which the next pass would not get on to the following message;
  // the same is done again for the export question.
  SetActionState(ACTIONSTATE_NONE);
  ProcessGUIMessage();  // the box closes, the export question opens
  SetActionState(ACTIONSTATE_NONE);
  // Taken after the first two passes, so the count below covers the pass with the login pair
  // alone.
  const int Frames = Presents();
  ProcessGUIMessage();
  for (auto Host = hostsBegin(); Host != hostsEnd(); ++Host) {
    EXPECT_TRUE(Host->isEnabled());
    EXPECT_EQ(Host->getLastError(), 0);
  }
  EXPECT_EQ(m_CurrentHost, hostsBegin());
  // The network is not started here: the host lookup cannot begin, and its
  // box waits behind the wait dialog.
  EXPECT_EQ(ModalCaption(), "Connecting");
  // The failed lookup queued its box while the pair was being handled, so it landed behind the
  // wait dialog, which opened first and ended the pass.
  EXPECT_EQ(QueuedTypes(), std::vector<int>{MSG_MESSAGE_BOX});
  EXPECT_EQ(Presents(), Frames + 3);  // the closed box's, the connect's and the pass's
}

// The message itself sends nothing further while connected: it notes the wait and a deadline. What
// gets queued is decided later, when the connection ends.
TEST_F(MessageActionsTest, AReconnectWhileConnectedWaitsFiveSecondsForTheConnectionToEnd) {
  struct TCase {
    int State;
    // Milliseconds between the reconnect message and the end of the connection. With the deadline
    // 5000 ahead, 4999 is the last moment at which the game case reconnects and 5000 is already
    // too late.
    uint64_t Later;
    // For the connection outside the game the late end at 9000 does not matter: a message box and
    // then the login pair are queued.
    std::vector<int> Queued;
  } Cases[] = {
      {GAME_RUNNING, 4999, {MSG_CONNECT_GAME_SERVER, MSG_CONNECTING_GAME}},
      {GAME_RUNNING, 5000, {}},
      {CONNECTED_ADMIN, 9000, {MSG_MESSAGE_BOX, MSG_CONNECT_LOGIN_SERVER, MSG_CONNECTING_LOGIN}},
  };
  LoadGraphics();
  MakeWindows(ROOT_ONLY);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.State) + " after " + std::to_string(Case.Later));
    // Game mode has to match the connection state of the case, since the window is shared by all
    // cases and would keep the mode of the one before.
    MainWindow->setGameMode(Case.State == GAME_RUNNING);
    SetConnectionState(Case.State);
    GUIMessageQueue.PushMessage({MSG_RECONNECT_LOGIN_SERVER, 0, 0});
    ProcessGUIMessage();
    EXPECT_TRUE(ReconnectPending);
    EXPECT_EQ(ReconnectDeadline, GetElapsedMilliseconds() + 5000);
    // Nothing may be queued yet: the reconnect exists solely as the pending flag and the deadline.
    EXPECT_TRUE(GUIMessageQueue.IsEmpty());
    Clock.advanceMilliseconds(Case.Later);
    EventConnectionFailed();
    EXPECT_FALSE(ReconnectPending);
    EXPECT_EQ(ConnectionState, OFFLINE);
    // Leaving the game shows no character list: the reconnect follows, or
    // (after the deadline) nothing.
    EXPECT_EQ(QueuedTypes(), Case.Queued);
    GUIMessageQueue.ClearMessages();
  }
}

TEST_F(MessageActionsTest, WaitingForADisconnectHoldsEveryPassUntilOffline) {
  WriteDataFiles();
  LoadSpriteFile();
  const int Sprites = NumberOfSprites;
  // The new file has five sprites more than the loaded one, so the count tells afterwards whether
  // the reload read the installed file or the old one.
  tools::dat::SaveBytes(GetFilePath(SPRITE_FILE, true),
                        tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(Sprites + 5)));
  SpritesReloaded = false;
  SetConnectionState(ADMIN_RECEIVED);
  GUIMessageQueue.PushMessage({MSG_WAIT_FOR_DISCONNECT, 0, 0});
  GUIMessageQueue.PushMessage({MSG_INSTALL_SPRITE_FILE, 0, 0});
  GUIMessageQueue.PushMessage({MSG_RELOAD_SPRITES, 0, 0});
  for (int Pass = 0; Pass < 3; ++Pass) {
    ProcessGUIMessage();
    // The wait message stays at the front and holds back all that follows. Three passes show that
    // it is neither used up nor queued twice nor moved behind the others.
    EXPECT_EQ(QueuedTypes(), (std::vector<int>{MSG_WAIT_FOR_DISCONNECT, MSG_INSTALL_SPRITE_FILE, MSG_RELOAD_SPRITES}));
    EXPECT_EQ(LastMessageType, MSG_WAIT_FOR_DISCONNECT);
  }
  // The new file still lies where it was saved, so the install behind the wait has not run.
  EXPECT_TRUE(std::filesystem::exists(GetFilePath(SPRITE_FILE, true)));
  SetConnectionState(OFFLINE);
  // Once offline, a single pass runs all three: the wait is dropped, the install takes the new
  // file away from its place, and the reload then reads it. Reloading before the install would
  // give the old count.
  ProcessGUIMessage();
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(GetFilePath(SPRITE_FILE, true)));
  EXPECT_EQ(NumberOfSprites, Sprites + 5);
  EXPECT_TRUE(SpritesReloaded);
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
  FreeGraphics();
  // The table and its count are globals; they are emptied together so that later tests do not find
  // a count without sprites.
  SpriteTable.clear();
  NumberOfSprites = 0;
}

// Makes renames into Folder fail as "not now": a folder without write
// permission for a user, an immutable one for root. False when neither
// refuses a rename on this system.
bool SetImmutable(const std::filesystem::path& Folder, bool Immutable) {
  // The flags belong to the inode, so a handle opened for reading is enough to change them.
  // O_DIRECTORY makes the open fail on anything that is not a folder.
  const int Handle = open(Folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (Handle < 0) return false;
  int Flags = 0;
  // The present flags are read first and a single bit is changed, so the folder's other attributes
  // survive. Where the file system has no such flags or the user lacks the right, the result is
  // false and nothing was changed.
  bool Done = ioctl(Handle, FS_IOC_GETFLAGS, &Flags) == 0;
  if (Done) {
    Flags = Immutable ? (Flags | FS_IMMUTABLE_FL) : (Flags & ~FS_IMMUTABLE_FL);
    Done = ioctl(Handle, FS_IOC_SETFLAGS, &Flags) == 0;
  }
  close(Handle);
  return Done;
}

// Blocking tries both means without looking at their results and then tests the effect with a real
// rename. After a false the folder may still be changed, so the caller has to unblock it in that
// case too.
bool BlockRenamesInto(const std::filesystem::path& Folder, bool Block) {
  namespace fs = std::filesystem;
  // With an error code the file system functions report failure instead of throwing; what goes
  // wrong with the preparations is settled by the probe below.
  std::error_code Ignored;
  if (!Block) {
    // The immutable flag has to go first, because an immutable folder refuses a change of its
    // permissions. Blocking works in the opposite order for the same reason.
    SetImmutable(Folder, false);
    fs::permissions(Folder, fs::perms::owner_write, fs::perm_options::add, Ignored);
    return true;
  }
  fs::permissions(Folder, fs::perms::owner_write, fs::perm_options::remove, Ignored);
  SetImmutable(Folder, true);
  const fs::path Outside = Folder.parent_path() / "probe";
  std::ofstream(Outside) << "x";
  std::error_code Failed;
  fs::rename(Outside, Folder / "probe", Failed);
  // A refused rename leaves the probe outside, and it is removed here. After a successful one
  // there is nothing left at this path, and the copy inside the folder is removed further down.
  fs::remove(Outside, Ignored);
  if (Failed) return true;
  fs::remove(Folder / "probe", Ignored);
  return false;
}

// The install fails at the first of five messages. The four behind it, among them the second
// install and the reconnect, must be discarded, not run on files that were never replaced.
TEST_F(MessageActionsTest, AFailedInstallLeavesOnlyThePatchAndRestartBox) {
  WriteDataFiles();
  tools::dat::SaveBytes(GetFilePath(SPRITE_FILE, true), tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(3)));
  SpritesReloaded = false;
  const std::filesystem::path App = Folder / "app";
  const bool Blocked = BlockRenamesInto(App, true);
  if (!Blocked) {
    // Takes back whatever part of the blocking did succeed; otherwise the skipped test would leave
    // a read-only folder behind.
    BlockRenamesInto(App, false);
    GTEST_SKIP() << "renames into a folder cannot be refused here";
  }
  GUIMessageQueue.PushMessage({MSG_INSTALL_SPRITE_FILE, 0, 0});
  GUIMessageQueue.PushMessage({MSG_INSTALL_PICTURE_FILE, 0, 0});
  GUIMessageQueue.PushMessage({MSG_RELOAD_SPRITES, 0, 0});
  GUIMessageQueue.PushMessage({MSG_RELOAD_PICTURES, 0, 0});
  GUIMessageQueue.PushMessage({MSG_RECONNECT_LOGIN_SERVER, 0, 0});
  LoadGraphics();
  ProcessGUIMessage();
  // The failure box opens; once it ends, the exit for the patcher follows.
  EXPECT_NE(ModalCaption(), "");
  // Ends the failure box, so that the second pass can go on to what was queued in place of the
  // dropped messages.
  SetActionState(ACTIONSTATE_NONE);
  ProcessGUIMessage();
  // Undone before the checks, so the folder is writable again whatever they find.
  BlockRenamesInto(App, false);
  // The box was taken (it opens nothing here) and the exit for the patcher
  // followed; nothing else ran.
  EXPECT_EQ(Callbacks, std::vector<std::string>{"exit for patch"});
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  EXPECT_EQ(LastMessageType, MSG_EXIT_FOR_PATCH);
  EXPECT_FALSE(SpritesReloaded);
  // The new file was not lost in the failed attempt; it still lies at the place from which the
  // install takes it.
  EXPECT_TRUE(std::filesystem::exists(GetFilePath(SPRITE_FILE, true)));
  // A refused rename is an outcome the install handles with its own box, so it must not show up as
  // an error report as well.
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
}

}  // namespace
