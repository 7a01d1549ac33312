/*
 * Checks the battle list against a small made-up world. The fixture puts the player at 1000, 1000,
 * 7, places creatures by offset from there and reads drawing calls as text from a recording
 * surface. The tests call draw and the mouse handlers directly, then compare clips, sent commands,
 * posted messages and globals such as FollowTarget and BattleListHoverID. A draw has to come
 * before clicks, because it refreshes the line count that hit tests use.
 */
#include "sidepanel/ContentWindowsAttack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/MapWindow.h"
#include "gui/ActionState.h"
#include "shell/InputRouting.h"
#include "sidepanel/SidePanelFixture.h"

namespace {

using namespace sidepanel_test;
using ::testing::Contains;
using ::testing::HasSubstr;
using TStrings = std::vector<std::string>;
using TPosts = std::vector<std::vector<intptr_t>>;

class BattleListTest : public SidePanelTest {
 protected:
  void SetUp() override {
    SidePanelTest::SetUp();
    PlayerPositionX = 1000;
    PlayerPositionY = 1000;
    PlayerPositionZ = 7;
    // The player's own creature is on the map too, yet the tests expect no line for it.
    AssignCreatureSlot(0, protocol_test::PLAYER_ID)->OnMap = true;
    List = std::make_unique<CAttackWindow>();
  }
  void TearDown() override {
    // The list goes first, while the fixture's world still exists. The globals below would
    // otherwise carry over into the next test.
    List.reset();
    SetActionState(ACTIONSTATE_NONE);
    ClearPickedObjects();
    AttackTarget = FollowTarget = 0;
    SidePanelTest::TearDown();
  }
  static TCreature* Place(uint32_t ID, int dx, int dy, const char* Name = "Rat") {
    TCreature* C = AssignCreatureSlot(0, ID);
    C->SetPosition(1000 + dx, 1000 + dy, 7);
    C->OnMap = true;
    C->Health = 100;
    C->OutfitType = 1;
    snprintf(C->Name, sizeof C->Name, "%s", Name);
    return C;
  }
  // The ids of the lines, as the list draws them.
  std::vector<uint32_t> Lines() {
    // Drawing updates ShownCount, so the loop below sees the current lines.
    List->draw(SCREEN_SURFACE, 0, 0);
    std::vector<uint32_t> IDs;
    for (int i = 0; i < List->ShownCount; ++i) IDs.push_back(GetBattleListCreature(i)->CreatureID);
    return IDs;
  }
  static CRecordingSurface& Surface() { return *static_cast<CRecordingSurface*>(GetCurrentSurface()); }
  std::unique_ptr<CAttackWindow> List;
};

TEST_F(BattleListTest, LinesKeepTheirOrderAndNewcomersComeLast) {
  List->setSize(176, 110);
  // The higher identifier comes first, so a list sorted by identifier would fail.
  Place(0x40000005, 1, 0);
  Place(0x40000003, 2, 0);
  EXPECT_EQ(Lines(), (std::vector<uint32_t>{0x40000005, 0x40000003}));
  // Nine fields east of the player is out of battle range.
  GetCreature(0x40000005)->SetPosition(1009, 1000, 7);  // walks out
  EXPECT_EQ(Lines(), (std::vector<uint32_t>{0x40000003}));
  GetCreature(0x40000005)->SetPosition(1001, 1000, 7);  // and back in
  EXPECT_EQ(Lines(), (std::vector<uint32_t>{0x40000003, 0x40000005}));
  // Ten lines in 110 pixels: 221 high, scrolled 0 .. 111.
  for (uint32_t i = 0; i < 8; ++i) Place(0x40000010 + i, -3 + int(i), 1);
  EXPECT_EQ(Lines().size(), 10u);
  EXPECT_EQ(List->getContentHeight(), 221);
  EXPECT_EQ(List->Scrollbar->Bar->Max, 111);
  // Scrolled by 5, the lines cut at the top and at the bottom are clipped to
  // the body.
  List->Scrollbar->Bar->setValue(5);
  // Drops the earlier calls, so the checks below see a single draw.
  Surface().Calls.clear();
  List->draw(SCREEN_SURFACE, 0, 0);
  EXPECT_THAT(Surface().Calls, Contains(HasSubstr("{0,0,164,17})")));
  EXPECT_THAT(Surface().Calls, Contains(HasSubstr("{0,105,164,5})")));
  EXPECT_THAT(Surface().Calls, ::testing::Not(Contains(HasSubstr("{0,127,"))));
}

TEST_F(BattleListTest, MarksTakeElevenPixelsEachAndHealthFillsAtMostTheBar) {
  TCreature* C = Place(0x40000001, 1, 0);
  C->PKFlag = 3;
  C->PARTYFlag = 2;
  EXPECT_EQ(GetCreatureMarksWidth(*C), 24);
  C->GUILDFlag = 1;
  C->PvpHelper = 5;
  C->CreatureType = 3;
  EXPECT_EQ(GetCreatureMarksWidth(*C), 5 * 11 + 4 * 2);
  C->PKFlag = C->PARTYFlag = C->GUILDFlag = C->PvpHelper = C->CreatureType = 0;
  EXPECT_EQ(GetCreatureMarksWidth(*C), 0);
  List->setSize(176, 100);
  // Health 1 must still fill a pixel, and 250 must stop at the bar's full 120.
  const struct { int Health, Fill; } Cases[] = {{100, 120}, {50, 60}, {1, 1}, {250, 120}};
  for (const auto& H : Cases) {
    C->Health = H.Health;
    Surface().Calls.clear();
    List->draw(SCREEN_SURFACE, 0, 0);
    EXPECT_THAT(Surface().Calls, Contains(HasSubstr("FillRectangle(1, {24,15," + std::to_string(H.Fill) + ",3}")))
        << H.Health;
  }
}

TEST_F(BattleListTest, ClicksAttackLookAndOpenTheMenu) {
  List->setSize(176, 100);
  Place(0x40000001, 1, 0);
  Place(0x40000002, 2, 0);
  // Without this draw ShownCount would still be -1 and no click would find a line.
  Lines();
  const int Line0 = 5, Line1 = 22 + 5;
  struct TCase {
    bool Left;
    int y, Modifiers;
    TStrings Sent;
    TPosts Posts;
  };
  // The rows build on one another: the second stops the attack that the first began. 1073741825 is
  // 0x40000001 in decimal.
  const TCase Cases[] = {
      {true, Line0, 0, {"attack 1073741825"}, {}},
      {true, Line0, 0, {"attack 0"}, {}},  // the same again stops
      {false, Line1, GUIKEY_ALT, {"attack 1073741826"}, {}},
      {true, Line1, GUIKEY_SHIFT, {"look at creature 1073741826"}, {}},
      {false, Line0, GUIKEY_SHIFT, {"look at creature 1073741825"}, {}},
      {false, Line0, 0, {}, {{MSG_ATTACK_CONTEXT_MENU, 0x40000001, 0}}},
      {true, Line0, GUIKEY_CTRL, {}, {{MSG_ATTACK_CONTEXT_MENU, 0x40000001, 0}}},
      {true, 22 * 2 + 5, 0, {}, {}},  // below the last line
      {true, Line0, 0, {}, {}},       // ... and on the scroll bar (x below)
  };
  int Row = 0;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(Row++);
    // Row was already raised by the trace above, so 9 means the ninth and last row. Its x of 170
    // lies past the 164 pixels of the lines.
    const int x = Row == 9 ? 170 : 40;
    // Set anew for each row, so the check below proves that this row's attack command ended the
    // following.
    FollowTarget = 0x40000002;
    if (C.Left)
      EXPECT_TRUE(List->handleLeftButtonUp(x, C.y, C.Modifiers));
    else
      EXPECT_TRUE(List->handleRightButtonUp(x, C.y, C.Modifiers));
    EXPECT_EQ(Commands(), C.Sent);
    EXPECT_EQ(Posted(), C.Posts);
    if (!C.Sent.empty() && C.Sent[0].rfind("attack", 0) == 0) {
      EXPECT_EQ(FollowTarget, 0u);
    }
  }
  // Trade with a monster: the status text; with the offered object gone too.
  SetActionState(ACTIONSTATE_TRADE_WITH);
  // The identifier 0x40000001 belongs to a monster, so no trade request may be sent.
  List->handleLeftButtonUp(40, Line0, 0);
  EXPECT_EQ(Commands(), TStrings{});
  EXPECT_EQ(std::string(GetStatusMessage()), "Select a player to trade with.");
}

TEST_F(BattleListTest, TheHoveredLineIsFramedOnTheMapAndLongNamesShowInFull) {
  List->setSize(176, 100);
  Place(0x40000001, 1, 0, "Grandmaster Necromancer Zed");
  Place(0x40000002, 2, 0);
  MouseX = 40;
  MouseY = 22 + 5;
  List->draw(SCREEN_SURFACE, 0, 0);
  EXPECT_EQ(BattleListHoverID, 0x40000002u);
  MouseX = 170;  // over the scroll bar
  List->draw(SCREEN_SURFACE, 0, 0);
  EXPECT_EQ(BattleListHoverID, 0u);
  TooltipLines.clear();
  List->handleMouseIdle(40, 22 + 5);
  EXPECT_TRUE(TooltipLines.empty());
  List->handleMouseIdle(40, 5);
  EXPECT_EQ(TooltipLines, (TStrings{"Grandmaster Necromancer Zed"}));
  MouseX = 40;
  MouseY = 5;
  List->draw(SCREEN_SURFACE, 0, 0);
  List.reset();
  EXPECT_EQ(BattleListHoverID, 0u);
}

}  // namespace
