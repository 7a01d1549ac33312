/*
 * Checks the help texts, the tutorial hints and their highlight deadlines by setting the shared
 * globals and reading back what the functions return or store. The expected handles, titles and
 * skin numbers are written out a second time here, so a change to the tables has to be made in
 * both places. A fake clock stands still during a test, which allows deadlines to be compared
 * exactly. The last test lays some of the texts out in the real text component to see that they
 * fit the lens window.
 */
#include "gui/Help.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gui/DialogElements.h"
#include "gui/GUIFixture.h"
#include "platform/sys/Clock.h"
#include "support/SysInc.h"
#include "world/Automap.h"

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// Googletest creates a new fixture object for each test, but the help state is global and would
// carry over. That is why it is reset on both sides of a test.
class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock.setMilliseconds(GetProgramStartTime() + 1000);
    InitHelp();
  }
  // Leaves handle 1 and no highlights behind for whatever test runs next in the same program.
  void TearDown() override { InitHelp(); }

  // Every "<" in Text begins a tag of the format markup.
  static void ExpectOnlyKnownTags(const char* Text, const std::string& Name) {
    // Starts each search one character behind the last "<", so every one is tested once. A text
    // without any passes.
    for (const char* p = std::strchr(Text, '<'); p != nullptr; p = std::strchr(p + 1, '<')) {
      int Type, Data, Length;
      // The three outputs are required by the call but not looked at; only the recognition counts.
      // On failure the message shows up to 20 characters from the offending "<".
      EXPECT_TRUE(ReadFormatTag(p, Type, Data, Length)) << Name << ": " << std::string(p).substr(0, 20);
    }
  }

  platform::sys::FakeClock Clock;
};

// Copies the text into a string because the next GetHelpText call overwrites the buffer; only so
// can the texts of two handles be compared in one expression. "(none)" replaces null, from which a
// string must not be built. The handle stays set afterwards.
std::string HelpFor(int Handle) {
  SetHelpContext(Handle);
  const char* Text = GetHelpText();
  return Text != nullptr ? Text : "(none)";
}

TEST_F(HelpTest, SetHelpContextMarksChangesOnly) {
  HelpContextChanged = false;
  EXPECT_FALSE(SetHelpContext(1));  // InitHelp set 1
  EXPECT_TRUE(SetHelpContext(5));
  // Plays the part of the controller that reads and clears the flag. Without it the next call
  // would return true, although 5 is already the current handle.
  HelpContextChanged = false;
  EXPECT_FALSE(SetHelpContext(5));
  EXPECT_FALSE(HelpContextChanged);
}

TEST_F(HelpTest, EveryHandleHasItsTitleAndSkins) {
  struct THandle {
    int Handle;
    const char* Title;
    std::vector<int> Skins;
  };
  // Handles are plain numbers rather than the enumerators, so a changed enumerator value shows up
  // as a failure. The skins stand in the order in which the text shows them; 178 for handles 3, 7
  // and 9 comes from the inserted paragraph.
  const THandle Handles[] = {
      {1, "Status Bars", {}},
      {2, "Inventory", {176}},
      {3, "Minimised Inventory", {178}},
      {4, "Store Buttons", {413, 417}},
      {5, "Adventurer's Blessing", {}},
      {6, "Soul Points", {}},
      {7, "Soul Points", {178}},
      {8, "Capacity", {}},
      {9, "Capacity", {178}},
      {10, "Player States", {}},
      {11, "Combat Controls", {115, 117, 119, 121, 123, 130, 131}},
      {12, "PvP Controls", {132, 133, 134, 135, 136, 137, 138, 139}},
      {13, "Control Buttons", {148, 140, 144, 142, 152, 150, 146}},
      {14, "Skills", {}},
      {15, "Battle", {}},
      {16, "VIP", {}},
      {17, "Open Containers", {161}},
      {18, "Trade", {}},
      {19, "NPC Trade", {}},
      {20, "Console", {239, 241, 243}},
      {21, "Console Channels", {237, 234, 230, 232}},
      {22, "Cooldown Bar", {}},
      {23, "Unjustified Widget", {}},
      {24, "Expert Button", {}},
      {1000, "Creatures", {}},
      {1001, "Your Character", {}},
      {1002, "Containers", {}},
      {1100, "Ladders", {}},
      {1101, "Sewer Grates", {}},
      {1102, "Dungeon Floor", {}},
      {1103, "Levers", {}},
      {1104, "Doors", {}},
      {1105, "Special Doors", {}},
      {1106, "Stairs", {}},
      {1107, "Mailboxes", {}},
      {1108, "Depot boxes", {}},
      {1109, "Dustbins", {}},
      {1110, "Stone Piles", {}},
      {1111, "Signs", {}},
      {1112, "Books and Scrolls", {}},
  };
  for (const THandle& H : Handles) {
    const std::string Text = HelpFor(H.Handle);
    const std::string Name = std::to_string(H.Handle);
    EXPECT_THAT(Text, StartsWith(std::string("<B>") + H.Title + "<N>\n<br=5>")) << Name;
    std::string Skins;
    // Collects the numbers behind "<SKIN=", which is 6 characters long. In "<SKIN=413>" at
    // position 0 the ">" is at 9, so 9 - 0 - 6 = 3 characters are taken. Handle 4 gives "413 417
    // ".
    for (size_t p = Text.find("<SKIN="); p != std::string::npos; p = Text.find("<SKIN=", p + 1))
      Skins += Text.substr(p + 6, Text.find('>', p) - p - 6) + " ";
    std::string Expected;
    for (int Skin : H.Skins) Expected += std::to_string(Skin) + " ";
    EXPECT_EQ(Skins, Expected) << Name;
    // A remaining "%" would mean a placeholder that found no skin number.
    EXPECT_THAT(Text, Not(HasSubstr("%"))) << Name;
    ExpectOnlyKnownTags(Text.c_str(), Name);
    EXPECT_LT(Text.size(), static_cast<size_t>(HELP_TEXT_SIZE));
  }
  EXPECT_EQ(HelpFor(1106), "<B>Stairs<N>\n<br=5>To climb stairs just move your character onto them.");
  EXPECT_EQ(HelpFor(1111),
            "<B>Signs<N>\n<br=5>To read a sign right-click on it and select 'Look' from the context menu.");
  // The small inventory's soul points end in the paragraph of handle 3.
  const std::string Paragraph = HelpFor(3).substr(std::strlen("<B>Minimised Inventory<N>\n<br=5>"));
  // The paragraph is taken from the output of handle 3, not written out again, so its wording can
  // change without touching this test.
  EXPECT_THAT(HelpFor(7), HasSubstr(Paragraph));
  EXPECT_THAT(HelpFor(9), HasSubstr(Paragraph));
  EXPECT_THAT(HelpFor(6), Not(HasSubstr("178")));
  // Both handles use the same template with "%s" at its end, so the small version must begin with
  // the whole of the normal one.
  EXPECT_EQ(HelpFor(7).substr(0, HelpFor(6).size()), HelpFor(6));
}

TEST_F(HelpTest, AHandleWithoutATextGivesNone) {
  // No help (0), numbers between the tables, and anything else an object
  // type's lens-help value may hold.
  for (int Handle : {0, -1, 25, 999, 1003, 1099, 1113, 0x7FFFFFFF, static_cast<int>(0xFFFFFFFFu)}) {
    // Calls the two functions directly, since HelpFor would turn the null into a string.
    SetHelpContext(Handle);
    EXPECT_EQ(GetHelpText(), nullptr) << Handle;
  }
}

TEST_F(HelpTest, TutorialHintTitlesAndTexts) {
  for (int Hint : {0, 33, 40, -1, 1000}) {
    EXPECT_EQ(GetTutorialHintTitle(Hint), nullptr) << Hint;
    EXPECT_EQ(GetTutorialHintText(Hint), nullptr) << Hint;
  }
  const std::pair<int, const char*> Titles[] = {
      {1, "Welcome to Orvek"},
      {2, "Moving with Mouse"},
      {3, "Quests Button"},
      {5, "Taking Object from Chest"},
      {12, "Selecting Outfit"},
      {19, "Status Bars"},
      {26, "Magic"},
      {27, "Distance Fighting"},
      {29, "Opening Hotkeys Menu for Attack Spell"},
      {35, "Opening the Hotkeys Menu for Healing Spell"},
      {39, "Looting Monsters"},
  };
  for (const auto& [Hint, Title] : Titles) EXPECT_STREQ(GetTutorialHintTitle(Hint), Title) << Hint;
  // These hints show no dialog, yet their text is still a valid string that contains the hint's
  // own number.
  for (int Hint : {3, 7, 12, 15, 17, 18, 19})
    EXPECT_EQ(std::string(GetTutorialHintText(Hint)), "Tutorial hint " + std::to_string(Hint) + " has no dialog.");
  EXPECT_STREQ(GetTutorialHintText(21),
               "Use the <b>arrow keys<n> to walk on stairs.\n<br=12><hspace=86><tutorialhintimage=0>");
  EXPECT_STREQ(GetTutorialHintText(22),
               "Type 'hi' in your <b>Local Chat<n> window.\n<br=12><hspace=21><tutorialhintimage=13>");
  EXPECT_STREQ(GetTutorialHintText(23),
               "<b>Right-click exactly<n> here to use <b>ladders<n>.\n<br=12><hspace=20><tutorialhintimage=14>");
  EXPECT_THAT(GetTutorialHintText(31),
              StartsWith("Press <b>F1<n> to cast the new spell.\n<br=12><tutorialhintimage=21>"));
  EXPECT_THAT(GetTutorialHintText(37), StartsWith("Press <b>F2<n> to cast the new spell.\n<br=12><hspace="));
  // The two hints differ in title only, so a change to one text must be made to the other as well.
  EXPECT_STREQ(GetTutorialHintText(26), GetTutorialHintText(27));
  // Every text is markup the formatted text rectangle reads; every picture
  // follows a line break and a 12-pixel break, and a space that centres it
  // (not in hint 31).
  for (int Hint = TUTORIAL_HINT_FIRST; Hint <= TUTORIAL_HINT_LAST; ++Hint) {
    // Hint 33 returns null, and building a string from it is not allowed.
    if (Hint == 33) continue;
    const std::string Text = GetTutorialHintText(Hint);
    ExpectOnlyKnownTags(Text.c_str(), "hint " + std::to_string(Hint));
    const size_t Picture = Text.find("<tutorialhintimage=");
    // Hints such as 9 and 14 have no picture, and nothing more is checked for them.
    if (Picture == std::string::npos) continue;
    const size_t Break = Text.rfind("\n<br=12>", Picture);
    // Has to be an ASSERT: after a failed search the additions below would work on npos and give a
    // meaningless range.
    ASSERT_NE(Break, std::string::npos) << Hint;
    // The break "\n<br=12>" is 8 characters long, so this is what stands between it and the first
    // picture; for hint 2 that is "<hspace=52>".
    const std::string Between = Text.substr(Break + 8, Picture - Break - 8);
    if (Hint == 31)
      EXPECT_EQ(Between, "") << Hint;
    else
      EXPECT_THAT(Between, StartsWith("<hspace=")) << Hint;
  }
}

TEST_F(HelpTest, ClassifyingHintsAndTheirDeadlines) {
  // Far past 24.8 days: the deadlines are 64-bit.
  Clock.setMilliseconds(GetProgramStartTime() + (uint64_t{1} << 32));
  // Read once, as the fake clock does not move on by itself during the loops.
  const int64_t Now = GetElapsedMilliseconds();
  // Runs beyond both ends of the table, so -1, 0, 40 and 41 are covered along with the gap at 33.
  for (int Hint = -1; Hint <= 41; ++Hint) {
    // All start as true to prove that the function clears them, even for a number without a hint.
    bool Dialog = true, Outfit = true, Battle = true, Quest = true, Chase = true;
    // Reset in every round; otherwise the deadline from hint 7 would still stand when hint 8 is
    // checked.
    BattleHighlightUntil = StatusHighlightUntil = 0;
    ClassifyTutorialHint(Hint, Dialog, Outfit, Battle, Quest, Chase);
    const bool Known = GetTutorialHintTitle(Hint) != nullptr;
    const std::string Name = "hint " + std::to_string(Hint);
    EXPECT_EQ(Dialog,
              Known && Hint != 3 && Hint != 7 && Hint != 12 && Hint != 15 && Hint != 17 && Hint != 18 && Hint != 19)
        << Name;
    EXPECT_EQ(Outfit, Hint == 12) << Name;
    EXPECT_EQ(Battle, Hint == 7) << Name;
    EXPECT_EQ(Quest, Hint == 3) << Name;
    EXPECT_EQ(Chase, Hint == 18) << Name;
    EXPECT_EQ(BattleHighlightUntil, Hint == 7 ? Now + 10000 : 0) << Name;
    EXPECT_EQ(StatusHighlightUntil, Hint == 19 ? Now + 10000 : 0) << Name;
  }
  // The last three rows must leave all three deadlines alone. Hint 7 is among them because it
  // starts its highlight when shown, not when a dialog closes.
  const struct {
    int Hint;
    bool Automap, Container, Inventory;
  } Timers[] = {{2, true, false, false},  {14, true, false, false}, {5, false, true, true},   {9, false, true, false},
                {1, false, false, false}, {7, false, false, false}, {33, false, false, false}};
  for (const auto& T : Timers) {
    AutomapHighlightUntil = ContainerHighlightUntil = InventoryHighlightUntil = 0;
    StartHintTimer(T.Hint);
    EXPECT_EQ(AutomapHighlightUntil, T.Automap ? Now + 10000 : 0) << T.Hint;
    EXPECT_EQ(ContainerHighlightUntil, T.Container ? Now + 10000 : 0) << T.Hint;
    EXPECT_EQ(InventoryHighlightUntil, T.Inventory ? Now + 10000 : 0) << T.Hint;
  }
  // Confirms that the chosen time really tests the width: the deadline lies above 2147483647, so a
  // 32-bit variable could not have held the values compared above.
  EXPECT_GT(Now + 10000, int64_t{INT32_MAX});
}

TEST_F(HelpTest, InitHelp) {
  // This call and the next one disturb the handle, the flag and two deadlines, so that the checks
  // below show a real reset and not the state left by SetUp.
  SetHelpContext(17);
  StartHintTimer(5);
  InitHelp();
  EXPECT_EQ(HelpContext, 1);
  EXPECT_FALSE(HelpContextChanged);
  EXPECT_EQ(ContainerHighlightUntil, 0);
  EXPECT_EQ(InventoryHighlightUntil, 0);
  EXPECT_THAT(AboutText, StartsWith("Orvek\nClient version 11.00\n"));
  EXPECT_LT(std::strlen(AboutText), static_cast<size_t>(ABOUT_TEXT_SIZE));
}

// The help texts lay out in the formatted text rectangle of the lens pop-up.
class HelpLayoutTest : public LookFixture {};

TEST_F(HelpLayoutTest, TextsLayOutInTheLensWindowsWidth) {
  const TSize Limit = SkinProperties.LenshelpWindow.TextLimit;
  for (int Handle : {2, 7, 11, 12, 13, 21, 1106}) {
    CGUIFormatTextRectangle Text(HelpFor(Handle).c_str());
    // The width is the real limit, while the height is just a tall box; the height actually needed
    // is measured from the pieces.
    Text.setSize(Limit.width, 10000);
    int Bottom = 0, Pieces = 0;
    // Takes the lowest edge of all pieces, not that of the last one, as a piece beside taller ones
    // need not end lowest. A piece at offset 30 with height 12 gives 42.
    for (CGUIComponent* Piece = Text.getFirstChild(); Piece != nullptr; Piece = Piece->getNext(), ++Pieces)
      Bottom = std::max(Bottom, Piece->OffsetY + Piece->getHeight());
    // Guards the height check, which a text without any pieces would pass with Bottom still 0.
    EXPECT_GT(Pieces, 3) << Handle;
    EXPECT_LE(Bottom, Limit.height) << Handle;
  }
  // HelpFor has changed the global handle, and this fixture does not inherit the TearDown of
  // HelpTest, so the reset is done by hand.
  InitHelp();
}

}  // namespace
