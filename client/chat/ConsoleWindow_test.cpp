/*
 * Drives a console through typed lines, keys, events and direct calls, and checks the talk
 * commands, the input line, the tabs, the hotkeys and the saved logs that result. Type() enters a
 * line, Chat() hands over the commands sent since its last call, and InputText() reads what the
 * input line then holds. Because Chat() also takes the commands away, each check sees new ones
 * only. Settings, tick count, inventory and hotkeys live outside the console, so the tests that
 * change them reset them before they end.
 */
#include "chat/ConsoleWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "chat/ConsoleFixture.h"
#include "shell/GameControl.h"
#include "shell/InputRouting.h"
#include "support/Hotkeys.h"
#include "support/SysInc.h"
#include "world/Inventory.h"

namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

class ConsoleTest : public ConsoleFixture {
 protected:
  // Outside a quiet period the new tab also becomes the current one, which several tests rely on.
  // Id comes back in the commands: 8 gives "talk channel call in 8" and closing 9 gives "leave
  // channel 9".
  CTextBuffer* OpenChannel(int Id, const char* Name) {
    CTextBuffer* Buffer = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, Id);
    Console->openTab(Buffer, Name);
    return Buffer;
  }
  // Binary mode keeps line ends as they are on disk, so the search for '\r' in the save test means
  // something. A file that cannot be opened reads as an empty string.
  static std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }
};

TEST_F(ConsoleTest, PrefixesAndTheTabChooseTheTalkCommand) {
  enum ETab { LOCAL, CHANNEL, PRIVATE, NPC };
  // Sent is the exact list of commands, empty when the line must send nothing; InputAfter is what
  // the input line holds once the line is handled.
  struct TCase {
    ETab Tab;
    const char* Line;
    std::vector<std::string> Sent;
    const char* InputAfter;
  };
  // A name between stars stays in the input line for the next message unless the tab already talks
  // to that person: on Anna's tab "*Anna* hi" leaves nothing, while "*Bob* hi" leaves "*Bob* ".
  // Blanks around the prefix are dropped, a name without its closing star sends nothing, and a
  // name without text sends nothing but is kept. An unknown word after # is cut off and the rest
  // goes out as ordinary talk, so "#hello x" sends "x" to the channel.
  const std::vector<TCase> Cases = {
      {LOCAL, "hello", {"talk say \"hello\""}, ""},
      {LOCAL, "#w meet at noon", {"talk whisper \"meet at noon\""}, ""},
      {LOCAL, "#Yell hey", {"talk yell \"hey\""}, ""},
      {LOCAL, "#b news", {"talk broadcast \"news\""}, ""},
      {LOCAL, "   *Anna*   hi", {"talk private to Anna \"hi\""}, "*Anna* "},
      {LOCAL, "*Anna hi", {}, ""},
      {LOCAL, "*Anna*", {}, "*Anna* "},
      {LOCAL, "**", {}, ""},
      {LOCAL, "@Gm@ report", {"talk gamemaster private to Gm \"report\""}, ""},
      {LOCAL, "#c hi", {}, ""},
      {CHANNEL, "plain", {"talk channel call in 8 \"plain\""}, ""},
      {CHANNEL, "#hello x", {"talk channel call in 8 \"x\""}, ""},
      {CHANNEL, "#c hi", {"talk gamemaster channel call in 8 \"hi\""}, ""},
      {PRIVATE, "hi", {"talk private to Anna \"hi\""}, ""},
      {PRIVATE, "*Anna* hi", {"talk private to Anna \"hi\""}, ""},
      {PRIVATE, "*Bob* hi", {"talk private to Bob \"hi\""}, "*Bob* "},
      {NPC, "trade", {"talk to npc \"trade\""}, ""},
      {NPC, "#c hi", {}, ""},
      {LOCAL, "*kNIGHT* hi", {}, "*kNIGHT* "},  // to oneself: shown, not sent
  };
  CTextBuffer* Channel = OpenChannel(8, "Trade");
  CTextBuffer* Private = Console->openPrivateChannel(TALK_PRIVATE_MESSAGE, TALK_PRIVATE_MESSAGE, "Anna", -1, "Anna");
  CTextBuffer* Npc = Console->openPrivateChannel(TALK_FROM_NPC, TALK_TO_NPC, nullptr, NPC_CHANNEL_ID, "NPCs");
  // Case.Tab indexes this array, so its order must match the enumerators of ETab.
  CTextBuffer* Buffers[] = {DefaultTextBuffer, Channel, Private, Npc};
  Chat();
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Line);
    // The status text outlasts a line, so without this the message of one "#c hi" case would still
    // stand when the next case expects an empty text.
    SetStatusMessage(nullptr);
    Console->openTab(Buffers[Case.Tab], nullptr);
    Type(Case.Line);
    EXPECT_EQ(Chat(), Case.Sent);
    EXPECT_EQ(InputText(), Case.InputAfter);
    const bool NotAChannel = std::string(Case.Line) == "#c hi" && Case.Tab != CHANNEL;
    EXPECT_EQ(std::string(GetStatusMessage()), NotAChannel ? "This is not a chat channel." : "");
  }
  // Private and NPC talk is echoed into its tab; a message to oneself too.
  EXPECT_EQ(talk_test::Messages(Npc).back(), "trade");
  EXPECT_EQ(talk_test::LastLine(DefaultTextBuffer) != nullptr, true);
}

TEST_F(ConsoleTest, TheVolumeLastsOneLine) {
  // A click on the button in its first state: yell, shown as yell.
  Console->handleEvent(Console->VolumeButton->EventTarget.EventID);
  // The click is played as two calls, the button's event and its step to the next state; the
  // volume and the shown state must agree after both.
  Console->VolumeButton->advanceState();
  EXPECT_EQ(Console->TalkVolume, TALK_YELL);
  EXPECT_EQ(Console->VolumeButton->CurrentState, 1);
  Type("HEY");
  EXPECT_EQ(Chat(), std::vector<std::string>{"talk yell \"HEY\""});
  EXPECT_EQ(Console->TalkVolume, TALK_SAY);
  EXPECT_EQ(Console->VolumeButton->CurrentState, 0);
  // Enter on an empty line sends nothing but resets the volume too.
  Console->handleEvent(CONSOLE_EVENT_VOLUME_WHISPER);
  Type("");
  EXPECT_TRUE(Chat().empty());
  EXPECT_EQ(Console->TalkVolume, TALK_SAY);
}

TEST_F(ConsoleTest, ALineHoldingThePasswordIsRefusedAndKeptNowhere) {
  TAccountManager::getInstance().setPassword("s3cret");
  // The password sits inside the text, between the stars of a name, right after # and behind
  // leading blanks, so the refusal has to look at the raw line before any prefix is cut off.
  for (const char* Line : {"my s3cret is", "*s3cret* hi", "#s3cret", "  s3cret"}) {
    SCOPED_TRACE(Line);
    Type(Line);
    EXPECT_TRUE(Chat().empty());
    EXPECT_EQ(InputText(), "");
    EXPECT_EQ(talk_test::QueuedTypes(), std::vector<int>{MSG_ACCOUNT_DATA_WARNING});
    // Emptied on each round, because the check above expects exactly one warning in the queue.
    GUIMessageQueue.ClearMessages();
  }
  EXPECT_EQ(Console->History->LineCount, 0);
  Type("harmless");
  EXPECT_EQ(Chat(), std::vector<std::string>{"talk say \"harmless\""});
  // An empty password refuses nothing.
  TAccountManager::getInstance().setPassword("");
  Type("s3cret");
  EXPECT_EQ(Chat(), std::vector<std::string>{"talk say \"s3cret\""});
}

TEST_F(ConsoleTest, TheHistoryIsWalkedWithShiftUpAndDown) {
  const int Up = GUIKEY_SHIFT | GUIKEY_UP, Down = GUIKEY_SHIFT | GUIKEY_DOWN;
  Console->handleKey(Up);  // empty history: nothing
  EXPECT_EQ(InputText(), "");
  for (const char* Line : {"one", "two", "two"}) Type(Line);
  // The second "two" repeats the newest entry and is not stored again, so three typed lines leave
  // two entries and the next Up reaches "one" after a single "two".
  EXPECT_EQ(talk_test::Messages(Console->History.get()), (std::vector<std::string>{"one", "two"}));
  Console->handleKey(Up);
  EXPECT_EQ(InputText(), "two");
  Console->handleKey(Up);
  EXPECT_EQ(InputText(), "one");
  Console->handleKey(Up);  // the oldest stays
  EXPECT_EQ(InputText(), "one");
  Console->handleKey(Down);
  EXPECT_EQ(InputText(), "two");
  Console->handleKey(Down);  // below the newest: empty, nothing kept
  EXPECT_EQ(InputText(), "");
  // Walking down past the newest entry must not store the recalled "two" again as if it were an
  // unsent line.
  EXPECT_EQ(Console->History->LineCount, 2);
  // Down at the bottom keeps an unsent line and empties the input line.
  Console->Input->setText("draft");
  Console->handleKey(Down);
  EXPECT_EQ(InputText(), "");
  EXPECT_EQ(talk_test::Messages(Console->History.get()).back(), "draft");
  Chat();
}

TEST_F(ConsoleTest, TabAndShiftTabWalkTheTabsAndWrap) {
  OpenChannel(8, "Trade");
  // Opening the channel made it current, so the walk is set back to the first tab. The row is then
  // Local Chat, server messages, Trade.
  Console->openTab(DefaultTextBuffer, nullptr);
  EXPECT_EQ(Console->getCurrentTextBuffer(), DefaultTextBuffer);
  Console->handleKey(9);
  EXPECT_EQ(Console->getCurrentTextBuffer(), ServerMessagesTextBuffer);
  Console->handleKey(9);
  EXPECT_EQ(std::string(Console->TabWindow->CurrentTab->getCaption()), "Trade");
  Console->handleKey(9);  // the last: back to the first
  EXPECT_EQ(Console->getCurrentTextBuffer(), DefaultTextBuffer);
  Console->handleKey(GUIKEY_SHIFT | 9);
  EXPECT_EQ(std::string(Console->TabWindow->CurrentTab->getCaption()), "Trade");
}

TEST_F(ConsoleTest, ButtonsFollowTheKindOfTabAndClosingPicksANeighbour) {
  // A button counts as shown while the console is its parent; a hidden one still exists but has
  // another parent or none. The result follows the fixed order of this list, so the expected
  // vectors must use it too.
  auto Children = [&] {
    std::vector<CGUIComponent*> Shown;
    for (CGUIComponent* Button : std::initializer_list<CGUIComponent*>{
             Console->VolumeButton, Console->CloseChannelButton, Console->ServerMessagesButton})
      if (Button->Parent == Console.get()) Shown.push_back(Button);
    return Shown;
  };
  EXPECT_EQ(Children(), std::vector<CGUIComponent*>{Console->VolumeButton});
  EXPECT_EQ(Console->VolumeButton->OffsetX, 5);
  EXPECT_EQ(Console->VolumeButton->OffsetY, 180);
  CTextBuffer* Trade = OpenChannel(8, "Trade");
  OpenChannel(9, "Help");
  EXPECT_EQ(Children(), (std::vector<CGUIComponent*>{Console->CloseChannelButton, Console->ServerMessagesButton}));
  EXPECT_EQ(Console->CloseChannelButton->OffsetX, 600 - 64);
  // Ctrl+M on a channel sets its buffer's switch.
  Console->handleEvent(CONSOLE_EVENT_TOGGLE_SERVER_MESSAGES);
  EXPECT_TRUE(Console->getCurrentTextBuffer()->ShowServerMessages);
  // Closing the last tab of the row selects the one before it; the standing
  // tabs never close.
  Console->openTab(Trade, nullptr);
  // From Trade the next tab is Help, the last of the row, so the close below leaves channel 9 and
  // falls back to Trade.
  Console->handleEvent(CONSOLE_EVENT_NEXT_TAB);
  Console->closeCurrentTab();
  EXPECT_EQ(std::string(Console->TabWindow->CurrentTab->getCaption()), "Trade");
  EXPECT_EQ(Chat(), std::vector<std::string>{"leave channel 9"});
  Console->closeCurrentTab();  // a middle tab: the one after it... none: before
  EXPECT_EQ(Console->getCurrentTextBuffer(), ServerMessagesTextBuffer);
  Console->closeCurrentTab();
  EXPECT_EQ(Console->getCurrentTextBuffer(), ServerMessagesTextBuffer);
  EXPECT_EQ(Console->TabWindow->getTabs().size(), 2u);
  // Ctrl+M on "Local Chat" flips the hidden button into the default buffer.
  Console->showDefaultTab();
  Console->handleEvent(CONSOLE_EVENT_TOGGLE_SERVER_MESSAGES);
  EXPECT_TRUE(DefaultTextBuffer->ShowServerMessages);
}

TEST_F(ConsoleTest, TheCooldownBarMovesEverythingDownAndTheQuietPeriodHoldsTabsBack) {
  EXPECT_EQ(Console->TabWindow->OffsetY, 0);
  EXPECT_EQ(Console->CurrentConsole->OffsetY, 21);
  Settings.CooldownBar = true;
  Console->syncCooldownBar();
  ASSERT_NE(Console->CooldownBarWindow, nullptr);
  EXPECT_EQ(Console->CooldownBarWindow->getRect(), (TRect{0, 0, 600, 30}));
  EXPECT_EQ(Console->TabWindow->OffsetY, 30);
  // Everything moves by the bar's height of 30: the tabs from 0 to 30 and the console text from 21
  // to 51. The setting alone moves nothing until syncCooldownBar() runs.
  EXPECT_EQ(Console->CurrentConsole->OffsetY, 51);
  EXPECT_EQ(Console->IgnoreButton->OffsetY, 30);
  Settings.CooldownBar = false;
  Console->syncCooldownBar();
  EXPECT_EQ(Console->CooldownBarWindow, nullptr);
  EXPECT_EQ(Console->TabWindow->OffsetY, 0);

  // Within the quiet period an opened tab waits unselected.
  TimerTicks = 100;
  // The end is exclusive: with the limit at 150, a tab opened at tick 100 stays in the background,
  // and opening it again at tick 150 selects it.
  Console->QuietUntilTick = TimerTicks + 50;
  CTextBuffer* Trade = OpenChannel(8, "Trade");
  EXPECT_EQ(Console->getCurrentTextBuffer(), DefaultTextBuffer);
  TimerTicks = 150;
  Console->openTab(Trade, "Trade");
  EXPECT_EQ(Console->getCurrentTextBuffer(), Trade);
  TimerTicks = 0;
}

TEST_F(ConsoleTest, HotkeysByKeyAndTheirRepeatGaps) {
  platform::sys::FakeClock Clock;
  // Times are given as milliseconds since the program start, the same scale as the value
  // GetHotkeyLastUseTime() returns.
  auto At = [&](int64_t Ms) { Clock.setMilliseconds(GetProgramStartTime() + static_cast<uint64_t>(Ms)); };
  At(10000);
  ClearHotkeyPresets();
  const std::string Preset = GetActiveHotkeyPreset();
  // Slots 0 and 1 are plain F1 and F2, and slot 12 is Shift+F1, so the shifted keys begin twelve
  // places after the plain ones.
  GetHotkey(Preset, 12).assign("shift f1", true, 0, 0, 0);
  GetHotkey(Preset, 0).assign("plain f1", true, 0, 0, 0);
  GetHotkey(Preset, 1).assign("typed", false, 0, 0, 0);
  // The key table: Shift wins over Ctrl, Alt is not looked at.
  SameKey = false;
  Console->handleKey(GUIKEY_F1 | GUIKEY_SHIFT | GUIKEY_CTRL);
  Console->handleKey(GUIKEY_F1 | GUIKEY_ALT);
  EXPECT_EQ(Chat(), (std::vector<std::string>{"talk say \"shift f1\"", "talk say \"plain f1\""}));
  // Without auto-send the text replaces what was typed.
  Console->Input->setText("half");
  Console->handleKey(GUIKEY_F1 + 1);
  EXPECT_EQ(InputText(), "typed");
  EXPECT_TRUE(Chat().empty());
  // A held auto-send key sends at most once a second; fresh presses always.
  Console->executeHotkey(0, true);
  At(10999);
  Console->executeHotkey(0, true);
  EXPECT_TRUE(Chat().empty());
  Console->executeHotkey(0, false);
  At(11998);
  Console->executeHotkey(0, true);
  EXPECT_EQ(Chat().size(), 1u);
  At(12000);
  Console->executeHotkey(0, true);
  EXPECT_EQ(Chat().size(), 1u);
  // An equip hotkey for an object not carried does nothing, its time stays.
  GetHotkey(Preset, 2).assign("", false, 3031, 1, HOTKEY_EQUIP);
  Console->executeHotkey(2, false);
  EXPECT_TRUE(Chat().empty());
  EXPECT_EQ(GetHotkeyLastUseTime(2), 0);
  TInventoryStorage::getInstance()->SetItems({{3031, 1, 5}});
  // Now that the object is carried, the press at 12000 sends. The held call at 12099 comes 99 ms
  // later and is dropped; the one at 12100 reaches the full 100 ms and sends, which makes two
  // commands.
  Console->executeHotkey(2, false);
  At(12099);
  Console->executeHotkey(2, true);  // within 100 ms of a held key
  At(12100);
  Console->executeHotkey(2, true);
  EXPECT_EQ(Chat().size(), 2u);
  EXPECT_EQ(GetHotkeyLastUseTime(2), 12100);
  TInventoryStorage::getInstance()->Clear();
  ClearHotkeyPresets();
}

TEST_F(ConsoleTest, SaveWindowAppendsBlocksToTheTabsChatLog) {
  AppendToTextBuffer(DefaultTextBuffer, 0, "K\xF6nig: hello", TALK_SAY, nullptr, 0);
  ASSERT_TRUE(Console->saveCurrentChannel());
  ASSERT_TRUE(Console->saveCurrentChannel());
  const std::string Path = std::string(UserFolder) + "/Local Chat.txt";
  const std::string Log = ReadFile(Path);
  const std::string Header =
      "\nChannel Local Chat saved at [A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] "
      "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n";
  // The buffer holds the ö as the single byte F6, and the log must hold it as the two UTF-8 bytes
  // C3 B6.
  const std::string Block = Header + "K\xC3\xB6nig: hello\n";
  // MatchesRegex has to match the whole file, so two saves must give exactly two blocks with
  // nothing before, between or after them.
  EXPECT_THAT(Log, MatchesRegex(Block + Block));
  EXPECT_EQ(Log.find('\r'), std::string::npos);
  EXPECT_EQ(talk_test::Messages(ServerMessagesTextBuffer).back(), "Channel Local Chat appended to '" + Path + "'.");

  // An empty tab writes only the header; a long caption names the file in
  // full; an unsafe one stays in the user folder.
  const std::string Long = "A channel with a very long name indeed";
  for (const std::string& Caption : {Long, std::string("../up/a:b")}) {
    CTextBuffer* Buffer = OpenChannel(Caption == Long ? 8 : 9, Caption.c_str());
    (void)Buffer;
    // The long caption must really be shortened on its tab, or the file name would not prove that
    // the full caption is used.
    EXPECT_TRUE(Console->TabWindow->CurrentTab->Abbreviated || Caption != Long);
    ASSERT_TRUE(Console->saveCurrentChannel());
  }
  EXPECT_THAT(ReadFile(std::string(UserFolder) + "/" + Long + ".txt"),
              MatchesRegex("\nChannel " + Long + " saved at .{24}\n"));
  // Slashes and the colon become underscores while the dots stay, so no path separator is left to
  // lead out of the folder.
  EXPECT_TRUE(std::filesystem::exists(std::string(UserFolder) + "/.._up_a_b.txt"));

  // A save that cannot be written keeps the old log whole.
  Console->showDefaultTab();
  // A directory under the temporary file's name cannot be opened as a file, which makes the save
  // fail before it can touch the log.
  std::filesystem::create_directory(Path + ".tmp");
  EXPECT_FALSE(Console->saveCurrentChannel());
  EXPECT_EQ(ReadFile(Path), Log);
}

}  // namespace
