/*
 * Checks the countdown of object timers, the table of key shortcuts and the numbers of shared
 * event codes. Timer tests advance a fake clock and call TickObjectTimers, which sends each
 * running timer's event to a probe element; the probe writes it to the journal J. Shortcut tests
 * register a key for a probe window and dispatch key codes, which are folded before the lookup.
 * Both the timer list and the shortcut table live outside the fixtures, so each fixture brings the
 * shared state into order itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "gui/GUIFixture.h"
#include "gui/ScreenHooks.h"
#include "platform/sys/Clock.h"

using platform::sys::FakeClock;
using ::testing::ElementsAre;

namespace {

// ---------------------------------------------------------------------------
// Object timers on a fake clock, ticked every 100 ms.

class TimerTest : public ::testing::Test {
 protected:
  // Without this first call, the first tick of a test would also count the distance from the clock
  // reading that an earlier test left behind.
  void SetUp() override {
    TickObjectTimers();  // anchors the previous clock value
  }
  void tick(uint64_t Ms = 100) {
    Clock.advanceMilliseconds(Ms);
    TickObjectTimers();
  }
  FakeClock Clock;
  // Has to stand before Owner, whose initialiser uses it: members are built in the order of their
  // declaration.
  TJournal J;
  CProbeElement Owner{J, "O", 0, 0, 1, 1};
};

// The timer is finished from the start and never becomes active, so the tick has nothing to
// report.
TEST_F(TimerTest, ZeroTenthsNeverFires) {
  CObjectTimer Timer(0, &Owner, 5);
  EXPECT_TRUE(Timer.isFinished());
  EXPECT_FALSE(Timer.Active);
  tick();
  EXPECT_TRUE(J.Lines.empty());
}

// Three tenths are 300 ms. Ticks of 100 ms leave 200, 100 and 0, with one event each; the fourth
// and fifth tick find the timer inactive and stay silent.
TEST_F(TimerTest, CountsDownAndFiresOnEveryTickUntilZero) {
  CObjectTimer Timer(3, &Owner, 5);
  std::vector<int> Remaining;
  std::vector<bool> Finished;
  Owner.OnEvent = [&](int) {
    Remaining.push_back(Timer.RemainingMs);
    Finished.push_back(Timer.isFinished());
  };
  for (int i = 0; i < 5; ++i) tick();
  // The last event comes with 0 and isFinished already true.
  EXPECT_THAT(Remaining, ElementsAre(200, 100, 0));
  EXPECT_THAT(Finished, ElementsAre(false, false, true));
  EXPECT_FALSE(Timer.Active);
}

// 250 ms pass on a timer of 100 ms: the rest stops at 0 instead of -150, and the long tick brings
// one event, not one for every tenth that passed.
TEST_F(TimerTest, ALongTickLeavesExactlyZero) {
  CObjectTimer Timer(1, &Owner, 5);
  tick(250);
  EXPECT_EQ(Timer.RemainingMs, 0);
  EXPECT_EQ(J.Lines.size(), 1u);
}

TEST_F(TimerTest, ElapsedTimeIsMeasuredInSixtyFourBits) {
  // A clock beyond 2^31 ms (24.8 days) counts on like any other.
  Clock.setMilliseconds(uint64_t{1} << 33);
  // Takes up the jump of the clock before the timer exists. The next tick then measures only its
  // own 300 ms, which leaves 700 of the timer's 1000.
  TickObjectTimers();
  CObjectTimer Timer(10, &Owner, 5);
  tick(300);
  EXPECT_EQ(Timer.RemainingMs, 700);
}

// A duration of -1 is stored as -100 ms and is not counted down: after four ticks there are four
// events and the value is unchanged.
TEST_F(TimerTest, ANegativeDurationFiresForEverAndNeverFinishes) {
  CObjectTimer Timer(-1, &Owner, 5);
  for (int i = 0; i < 4; ++i) tick();
  EXPECT_EQ(J.Lines.size(), 4u);
  EXPECT_FALSE(Timer.isFinished());
  EXPECT_EQ(Timer.RemainingMs, -100);
}

TEST_F(TimerTest, FreedSlotsAreReusedBeforeTheListGrows) {
  auto& List = GetObjectTimerList();
  auto First = std::make_unique<CObjectTimer>(5, &Owner, 1);
  auto Second = std::make_unique<CObjectTimer>(5, &Owner, 2);
  // Looks the slot up by address, since the list is shared and the timer may stand anywhere
  // between min and max.
  const int SlotOfFirst = [&] {
    for (int i = List.min; i <= List.max; ++i)
      if (List.at(i) == First.get()) return i;
    return -1;
  }();
  ASSERT_GE(SlotOfFirst, 0);
  const int High = List.max;
  First.reset();
  // A freed slot stays in the list as null, so a walk from min to max has to expect gaps.
  EXPECT_EQ(List.at(SlotOfFirst), nullptr);
  CObjectTimer Third(5, &Owner, 3);
  EXPECT_EQ(List.at(SlotOfFirst), &Third);
  EXPECT_EQ(List.max, High);
}

TEST_F(TimerTest, ATimerDeletedInItsOwnEventIsSafe) {
  auto* Timer = new CObjectTimer(5, &Owner, 1);
  CObjectTimer Other(5, &Owner, 2);
  // Runs inside TickObjectTimers. The tick must not touch a timer again after sending its event,
  // and must still reach the timers behind it, here Other.
  Owner.OnEvent = [&](int EventID) {
    if (EventID == 1) {
      delete Timer;
      Timer = nullptr;
    }
  };
  tick();
  tick();
  // The deleted timer fired once; the other goes on.
  EXPECT_THAT(J.Lines, ElementsAre("O:event(1,0,0)", "O:event(2,0,0)", "O:event(2,0,0)"));
  EXPECT_EQ(Timer, nullptr);
}

// Starter ends in the first tick and its event creates a timer of 200 ms. The second tick leaves
// 100; had the first tick counted for the new timer as well, 0 would be left.
TEST_F(TimerTest, ATimerCreatedInAnEventIsTickedFromTheNextTickOn) {
  std::unique_ptr<CObjectTimer> Created;
  CObjectTimer Starter(1, &Owner, 1);
  Owner.OnEvent = [&](int EventID) {
    if (EventID == 1) Created = std::make_unique<CObjectTimer>(2, &Owner, 2);
  };
  tick();
  ASSERT_NE(Created, nullptr);
  tick();
  EXPECT_EQ(Created->RemainingMs, 100);
}

// ---------------------------------------------------------------------------
// Key shortcuts.

class ShortcutTest : public ::testing::Test {
 protected:
  // The entries point at Window, which goes with the fixture, so none may stay for the next test.
  // Removing index 0 works until the table is empty, because the last entry fills the gap.
  void TearDown() override {
    while (GetNumberOfShortcuts() > 0) UnregisterShortcut(GetShortcutList().at(0).Key);
  }
  TJournal J;
  CProbeElement Window{J, "W", 0, 0, 1, 1};
};

TEST_F(ShortcutTest, FoldingTable) {
  struct TCase {
    int Key, Folded;
  };
  // The characters '{' and '`' lie directly beside 'z' and 'a', so they catch a letter range that
  // is one too wide at either end.
  const TCase Cases[] = {
      {GUIKEY_CTRL + 'f', GUIKEY_CTRL + 'F'},                 // Ctrl+F as the main frame builds it
      {GUIKEY_CTRL + GUIKEY_SHIFT + 'f', GUIKEY_CTRL + 'F'},  // Shift is ignored
      {GUIKEY_ALT + 'a', GUIKEY_ALT + 'A'},
      {GUIKEY_ALT + 13, 0x80D},  // Alt+Enter
      {GUIKEY_ALT + GUIKEY_UP, 0x90C},
      {GUIKEY_SHIFT + GUIKEY_F1, GUIKEY_F1},
      {GUIKEY_SPECIAL + 100, GUIKEY_SPECIAL + 100},  // a special key is never folded
      {'z', 'Z'},
      {'{', '{'},
      {'`', '`'},
      {27, 27},
      {0xE4, 0xE4},  // Latin-1 letters stay
  };
  for (const TCase& Case : Cases) EXPECT_EQ(FoldShortcutKey(Case.Key), Case.Folded) << std::hex << Case.Key;
}

// Ctrl+Shift+f folds to 0x446 and finds its entry. A plain f folds to 0x46, and with Alt and Ctrl
// it becomes 0xC46; neither is registered, so the dispatch returns false and sends nothing.
TEST_F(ShortcutTest, DispatchFiresTheFoldedKeysTarget) {
  RegisterShortcut(0x446, &Window, 10);  // Ctrl+F
  RegisterShortcut(GUIKEY_ALT + 'A', &Window, 11);
  EXPECT_TRUE(DispatchShortcut(GUIKEY_CTRL + GUIKEY_SHIFT + 'f'));
  EXPECT_TRUE(DispatchShortcut(GUIKEY_ALT + 'a'));
  EXPECT_FALSE(DispatchShortcut('f'));
  EXPECT_FALSE(DispatchShortcut(GUIKEY_ALT + GUIKEY_CTRL + 'f'));
  EXPECT_THAT(J.Lines, ElementsAre("W:event(10,0,0)", "W:event(11,0,0)"));
}

// The key alone identifies an entry: the second call replaces both the target and the event
// number, and the first window hears nothing.
TEST_F(ShortcutTest, RegisteringTwiceKeepsOneEntryWithTheSecondTarget) {
  CProbeElement Other(J, "X", 0, 0, 1, 1);
  RegisterShortcut(GUIKEY_CTRL + 'N', &Window, 600);
  RegisterShortcut(GUIKEY_CTRL + 'N', &Other, 601);
  EXPECT_EQ(GetNumberOfShortcuts(), 1);
  DispatchShortcut(GUIKEY_CTRL + 'n');
  EXPECT_THAT(J.Lines, ElementsAre("X:event(601,0,0)"));
}

// Removal does not keep the order: of 1, 2, 3 without 2, key 3 moves to index 1. An unknown key
// such as 99 changes nothing.
TEST_F(ShortcutTest, UnregisterMovesTheLastEntryIntoTheGap) {
  RegisterShortcut(1, &Window, 1);
  RegisterShortcut(2, &Window, 2);
  RegisterShortcut(3, &Window, 3);
  UnregisterShortcut(2);
  ASSERT_EQ(GetNumberOfShortcuts(), 2);
  EXPECT_EQ(GetShortcutList().at(0).Key, 1);
  EXPECT_EQ(GetShortcutList().at(1).Key, 3);
  UnregisterShortcut(99);
  EXPECT_EQ(GetNumberOfShortcuts(), 2);
}

// Dispatches the 52nd key, the one entry that does not fit into the first 51.
TEST_F(ShortcutTest, TheTableGrowsBeyondItsFirst51Entries) {
  for (int Key = 0; Key < 52; ++Key) RegisterShortcut(0x1000 + Key, &Window, Key);
  EXPECT_EQ(GetNumberOfShortcuts(), 52);
  EXPECT_TRUE(DispatchShortcut(0x1000 + 51));
  EXPECT_THAT(J.Lines, ElementsAre("W:event(51,0,0)"));
}

// The entry is stored under 'Q' (81), but the error names 113, the 'q' that was dispatched before
// folding. The handler's own text stays in the message.
TEST_F(ShortcutTest, AHandlerErrorCarriesTheKey) {
  Window.OnEvent = [](int) { throw TMyException("x.cpp", 1, "broken"); };
  RegisterShortcut('Q', &Window, 1);
  EXPECT_THAT(ErrorOf([] { DispatchShortcut('q'); }),
              ::testing::AllOf(::testing::HasSubstr("(Key = 113) (Index = 0)"), ::testing::HasSubstr("broken")));
}

// ---------------------------------------------------------------------------
// The codes that the frame, the senders and the main window share.

TEST(SharedCodes, EnterEscapeAndTheRootWindowsEventsKeepTheirNumbers) {
  EXPECT_EQ(GUIKEY_ENTER, 13);
  EXPECT_EQ(GUIKEY_ESCAPE, 27);
  // Each enumerator stands beside its number written out, so that renumbering one in the header
  // fails here.
  const std::pair<int, int> Events[] = {
      {ROOT_EVENT_CANCEL, 2},
      {ROOT_EVENT_EXIT, 7},
      {ROOT_EVENT_OPTIONS_MENU, 8},
      {ROOT_EVENT_TOGGLE_SKILLS, 14},
      {ROOT_EVENT_TOGGLE_BATTLE, 15},
      {ROOT_EVENT_TOGGLE_VIP, 22},
      {ROOT_EVENT_MINIMIZE_INVENTORY, 23},
      {ROOT_EVENT_EXPAND_INVENTORY, 24},
      {ROOT_EVENT_ABORT_CONNECTION, 29},
      {ROOT_EVENT_STOP, 32},
      {ROOT_EVENT_COPY_TAINTED_TEXT, 33},
      {ROOT_EVENT_QUEST_LOG, 39},
      {ROOT_EVENT_SHOW_PREMIUM_WIDGET, 44},
      {ROOT_EVENT_OPEN_STORE, 45},
      {ROOT_EVENT_EXPORT_DATA, 409},
      {ROOT_EVENT_TOGGLE_FULLSCREEN, 504},
      {ROOT_EVENT_BUG_REPORT, 505},
      {ROOT_EVENT_LOGOUT, 506},
      {ROOT_EVENT_CONFIRM_LEAVE_GAME, 507},
      {ROOT_EVENT_SELECT_CHARACTER, 509},
      {ROOT_EVENT_ENTER_WORLD, 510},
      {ROOT_EVENT_TOGGLE_MOUNT, 511},
      {ROOT_EVENT_RECONNECT, 512},
      {ROOT_EVENT_TOGGLE_UNJUST_POINTS, 603},
      {ROOT_EVENT_HELP_MENU, 701},
      {ROOT_EVENT_LENS_HELP, 702},
      {ROOT_EVENT_JOIN_HELP_CHANNEL, 704},
      {ROOT_EVENT_ENTER_WORLD_AND_STORE, 920},
      {ROOT_EVENT_PREY_DIALOG, 921},
  };
  for (const auto& [Name, Number] : Events) EXPECT_EQ(Name, Number);
}

}  // namespace
