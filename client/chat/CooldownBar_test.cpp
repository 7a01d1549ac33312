#include "chat/CooldownBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "gui/ActionState.h"
#include "gui/GUIFixture.h"
#include "gui/Help.h"
#include "platform/sys/Clock.h"
#include "support/SysInc.h"
#include "world/Player.h"

namespace {

class CooldownBarTest : public LookFixture {
 protected:
  void SetUp() override {
    // The player data first: their first use builds the program's static
    // objects, the look record's defaults among them.
    At(10000);
    ResetPlayerData();
    LookFixture::SetUp();
    Bar.setSize(600, 30);
  }
  void TearDown() override {
    ResetPlayerData();
    LookFixture::TearDown();
  }
  // Elapsed milliseconds Ms.
  void At(int64_t Ms) { Clock.setMilliseconds(GetProgramStartTime() + static_cast<uint64_t>(Ms)); }
  // The cells drawn, as "x:progress" (x relative to the bar at 0).
  std::vector<std::string> Cells() {
    Surface->clearCalls();
    Bar.draw(0, 0, 0);
    std::vector<std::string> Out;
    const std::vector<std::string>& Calls = Surface->Calls;
    for (size_t i = 0; i < Calls.size(); ++i) {
      // A cell's first white/black row starts at x + 1, y 24.
      int X, Y, Length, R, G, B, S;
      if (std::sscanf(Calls[i].c_str(), "DrawHorizontalLine(%d, %d, %d, %d, %d, %d, %d)", &S, &X, &Y, &Length, &R, &G,
                      &B) != 7 ||
          Y != 24)
        continue;
      const int Progress = R == 255 ? Length : 0;
      if (R == 0 && i > 0 && Calls[i - 1].find(", 24, ") != std::string::npos) continue;  // second half of a row
      Out.push_back(std::to_string(X - 1) + ":" + std::to_string(Progress));
    }
    return Out;
  }
  std::string HoverAt(int X) {
    SetTooltipText("");
    Bar.handleMouseIdle(X, 5);
    return TooltipLines.empty() ? std::string() : TooltipLines[0];
  }

  platform::sys::FakeClock Clock;
  CCooldownBarWindow Bar;
};

TEST_F(CooldownBarTest, TablesNameEveryIconAndFallBackToUnknown) {
  EXPECT_STREQ(GetSpellGroupName(1), "Attack");
  EXPECT_STREQ(GetSpellGroupName(4), "Special");
  EXPECT_STREQ(GetSpellGroupName(0), "Unknown");
  EXPECT_STREQ(GetSpellGroupName(5), "Unknown");
  int Named = 0, Icons = 0;
  std::set<int> Skins;
  for (int Spell = -1; Spell <= 182; ++Spell) {
    const bool HasName = std::string(GetSpellName(Spell)) != "Unknown";
    Named += HasName;
    if (const int Skin = GetSpellIconSkin(Spell)) {
      ++Icons;
      EXPECT_TRUE(HasName) << Spell;
      EXPECT_GE(Skin, 338);
      EXPECT_LE(Skin, 407);
      Skins.insert(Skin);
    }
  }
  EXPECT_EQ(Named, 145);
  EXPECT_EQ(Icons, 69);
  EXPECT_EQ(Skins.size(), 69u);
}

TEST_F(CooldownBarTest, CellsShowGroupsThenSpellsWithShrinkingBars) {
  SetSpellGroupCooldown(2, 2000);
  SetSpellCooldown(1, 4000);  // icon
  SetSpellCooldown(2, 4000);  // no icon: no place
  SetSpellCooldown(3, 1000);  // ends first
  At(11000);
  // Groups at 3, 28, 53, 78; the separator at 103; spells from 108.
  EXPECT_EQ(Cells(), (std::vector<std::string>{"3:0", "28:10", "53:0", "78:0", "108:15", "133:0"}));
  EXPECT_EQ(Bar.GroupIconsX, 3);
  EXPECT_EQ(Bar.SpellIconsX, 108);
  const std::string Separator = "DrawVerticalLine(0, 103, 3, 24, 116, 116, 116)";
  EXPECT_NE(std::find(Surface->Calls.begin(), Surface->Calls.end(), Separator), Surface->Calls.end());
  // The group's cooling-down icon; the frame of the first cell.
  EXPECT_NE(std::find(Surface->Calls.begin(), Surface->Calls.end(), "DrawVerticalLine(0, 24, 4, 22, 32, 32, 32)"),
            Surface->Calls.end());
  EXPECT_EQ(GetSpellCooldowns().size(), 3u);

  // Spell 3 has ended: it is not drawn and is purged; the spell after it
  // moves into its place.
  SetSpellCooldown(5, 9000);
  At(12000);
  EXPECT_EQ(Cells(), (std::vector<std::string>{"3:0", "28:0", "53:0", "78:0", "108:10", "133:17"}));
  EXPECT_EQ(GetSpellCooldowns().size(), 3u);

  // A cooldown that starts after now shows a full bar.
  At(9000);
  EXPECT_EQ(Cells().back(), "133:20");
}

TEST_F(CooldownBarTest, ANarrowBarDrawsOnlyWhatFits) {
  SetSpellCooldown(1, 4000);
  Bar.setSize(60, 30);
  EXPECT_EQ(Cells(), (std::vector<std::string>{"3:0", "28:0"}));
  EXPECT_EQ(Bar.SpellIconsX, 58);
  Bar.setSize(10, 30);
  EXPECT_TRUE(Cells().empty());
  EXPECT_EQ(Bar.SpellIconsX, 8);
}

TEST_F(CooldownBarTest, HoverNamesTheDrawnCellUnderThePointer) {
  SetSpellCooldown(2, 3000);  // no icon
  SetSpellCooldown(1, 2500);
  SetSpellCooldown(3, 700);
  At(10800);  // spell 3 has ended
  Cells();
  EXPECT_EQ(HoverAt(3), "Attack");
  EXPECT_EQ(HoverAt(3 + 21), "Attack");
  EXPECT_EQ(HoverAt(3 + 22), "");  // the gap
  EXPECT_EQ(HoverAt(28), "Healing");
  EXPECT_EQ(HoverAt(78 + 21), "Special");
  EXPECT_EQ(HoverAt(104), "");  // the separator
  // The first drawn spell cell is spell 1, not the first list entry.
  EXPECT_EQ(HoverAt(108), std::string(GetSpellName(1)) + " (2 sec. cooldown)");
  EXPECT_EQ(HoverAt(133), "");

  SetHelpContext(0);
  HelpAnchor = TRect{};
  EXPECT_TRUE(Bar.handleHelpRequest(4, 4));
  EXPECT_EQ(HelpContext, HELP_COOLDOWN_BAR);
  EXPECT_EQ(HelpAnchor.width, 600);
  EXPECT_EQ(HelpAnchor.height, 30);
}

}  // namespace
