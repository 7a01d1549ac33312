/*
 * Tests both inventory forms against a recording surface and captured output, without a real
 * screen or server. Each test sets the world model directly, calls draw or a mouse handler, and
 * then compares the recorded drawing calls, the commands sent or the messages posted. Reading
 * Commands() or Posted() also empties it, so each expectation covers only what came since the last
 * one. The action state, the dragged object and the timer are global, which is why the fixture and
 * some tests set them back.
 */
#include "sidepanel/ContentWindowsInventory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/ActionState.h"
#include "shell/InputRouting.h"
#include "sidepanel/SidePanelFixture.h"

namespace {

using namespace sidepanel_test;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using TStrings = std::vector<std::string>;
using TPosts = std::vector<std::vector<intptr_t>>;

// The player's creature is placed in slot 0 under the known player id, so that HoldingStates finds
// it and the tests can set its skull through Player.
class InventoryWindowTest : public SidePanelTest {
 protected:
  void SetUp() override {
    SidePanelTest::SetUp();
    Player = AssignCreatureSlot(0, protocol_test::PLAYER_ID);
  }
  void TearDown() override {
    // These globals outlive a single test. A drag state or classic control left behind would
    // change what the next test's clicks do.
    SetActionState(ACTIONSTATE_NONE);
    ClearPickedObjects();
    Settings.ClassicControl = false;
    SidePanelTest::TearDown();
  }
  static CRecordingSurface& Surface() { return *static_cast<CRecordingSurface*>(GetCurrentSurface()); }
  // The skins that a draw of Component at (0, 0) put down, in order.
  static std::vector<std::string> Draw(CGUIComponent& Component) {
    // The record is cleared first, so the result holds the calls of this one draw. It is returned
    // as a copy, which stays valid when a later draw clears the record again.
    Surface().Calls.clear();
    Component.draw(SCREEN_SURFACE, 0, 0);
    return Surface().Calls;
  }
  TCreature* Player = nullptr;
};

TEST_F(InventoryWindowTest, StateIconsComeInTableOrderUpToTheRowsLimit) {
  CPlayerStates Large(true), Small(false);
  struct TCase {
    int Bits, Skull;
    std::vector<int> Skins;
  };
  // The first row shows that 0x2 comes before 0x1, as in the table. The second adds 0x2000, which
  // replaces the fight icon 287 by 288. The third puts a skull behind the conditions.
  const TCase Cases[] = {
      {0x1 | 0x2 | 0x80, 0, {274, 275, 287}},
      {0x1 | 0x2 | 0x80 | 0x2000, 0, {274, 275, 288}},
      {0x4000, 3, {289, 292}},
      {0, 7, {}},  // a skull the server names outside 1..6 shows nothing
      {0, -1, {}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Bits);
    PlayerData.ConditionFlags = uint16_t(C.Bits);
    Player->PKFlag = C.Skull;
    std::vector<int> Skins;
    // The count is asked again on each pass, but the flags do not change inside the loop, so it
    // stays the same.
    for (int n = 0; n < Large.getNumberOfIcons(); ++n) Skins.push_back(Large.getIconSkin(n));
    EXPECT_EQ(Skins, C.Skins);
  }
  // Eleven conditions: ten in the large row, nine in the small one.
  PlayerData.ConditionFlags = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x100 | 0x200 | 0x400 | 0x800;
  Player->PKFlag = 0;
  EXPECT_EQ(Large.getNumberOfIcons(), 10);
  EXPECT_EQ(Small.getNumberOfIcons(), 9);
  // The row starts at x 2 with 10 pixels per icon. Point 87 lies in icon 8, which covers 82 to 92.
  EXPECT_EQ(Small.getIconAt(2 + 8 * 10 + 5, 5), 8);
  EXPECT_EQ(Small.getIconAt(2 + 9 * 10 + 1, 5), -1);  // the tenth is not shown
  EXPECT_EQ(Large.getIconAt(2 + 9 * 10 + 1, 5), 9);
  // Position 9 is valid in the large row but one too many for the small one, whose last is 8, so
  // the check must report it.
  EXPECT_THAT(protocol_test::TProtocolTest::MessageOf([&] { Small.getIconSkin(9); }),
              HasSubstr("In(Position, 0, MaxStates-1)"));
  // Point (3, 3) lies in the first icon, and 0x2 is the first row of the table.
  Large.handleMouseIdle(3, 3);
  EXPECT_EQ(TooltipLines, (TStrings{"You are burning"}));
  EXPECT_EQ(CPlayerStates::getIconText(296), std::string("You are involved in a guild war"));
}

TEST_F(InventoryWindowTest, CapacityRoundsHalvesUp) {
  CCapacity Capacity(true);
  // The text drawn for a capacity in hundredths.
  const auto Shown = [&](uint32_t Stored) {
    // The digits are compared through the glyph copies that they cause, so two capacities are
    // equal here when they draw the same text.
    SetPlayerCapacity(Stored);
    std::vector<std::string> Glyphs;  // the copies, without the glyph cache's fills
    for (const std::string& Call : Draw(Capacity))
      if (Call.rfind("Copy", 0) == 0) Glyphs.push_back(Call);
    return Glyphs;
  };
  // 123450 and 123500 both show 1235, while 123449 and 123400 both show 1234.
  EXPECT_EQ(Shown(123450), Shown(123500));
  EXPECT_EQ(Shown(123449), Shown(123400));
  EXPECT_NE(Shown(123450), Shown(123449));
  // Both values round to 42949673. In 32 bits the first would wrap and show 0, which the next line
  // rules out.
  EXPECT_EQ(Shown(4294967295u), Shown(4294967250u));
  EXPECT_NE(Shown(4294967295u), Shown(0));  // no wrap in the rounding
}

TEST_F(InventoryWindowTest, SlotsHitOnTheirRectanglesEdgesIncluded) {
  // (71, 34) is the last point of slot 1, and 72 is one past it. (108, 122) is the far corner of
  // slot 10, (36, 60) lies in the gap between two columns and (50, 150) below the lowest slot.
  const struct {
    int x, y, Position;
  } Cases[] = {{37, 0, 1}, {71, 34, 1},  {72, 0, 0},     {0, 14, 2},  {74, 51, 5},
               {0, 51, 6}, {37, 111, 8}, {108, 122, 10}, {36, 60, 0}, {50, 150, 0}};
  for (const auto& C : Cases) EXPECT_EQ(CInventoryWindow::getSlotAt(C.x, C.y), C.Position) << C.x << "," << C.y;
}

TEST_F(InventoryWindowTest, TheBlessingCoversEverySlotAndShowsItsIcon) {
  CInventoryWindow Inventory(MainWindow);
  // The pictures put down at an object position: the empty-slot skin, then
  // the overlay or the highlight.
  const auto At = [](const std::vector<std::string>& Calls, int x, int y) {
    // The search text ends after the y value and its comma, so 38 does not match 380. The slot
    // frames start one pixel further out and are not counted.
    const std::string To = "(1, " + std::to_string(x) + ", " + std::to_string(y) + ", ";
    return std::count_if(Calls.begin(), Calls.end(),
                         [&](const std::string& C) { return C.find(To) != std::string::npos; });
  };
  InventoryHighlightUntil = GetElapsedMilliseconds() + 5000;
  // The highlight is drawn only when the blink phase is not 0, so the timer is fixed to keep the
  // count at the body slot from depending on the moment of the test.
  TimerTicks = 3;  // the blink's "on" phase
  PlayerData.Blessings = 0;
  std::vector<std::string> Calls = Draw(Inventory);
  EXPECT_FALSE(Inventory.isChild(Inventory.BlessingIcon));
  EXPECT_EQ(Inventory.BlessingIcon->Skin, 424);
  EXPECT_EQ(At(Calls, 38, 1), 1);
  EXPECT_EQ(At(Calls, 38, 38), 2);  // the empty body slot blinks
  PlayerData.Blessings = BLESSING_ADVENTURER;
  Calls = Draw(Inventory);
  EXPECT_TRUE(Inventory.isChild(Inventory.BlessingIcon));
  EXPECT_EQ(Inventory.BlessingIcon->Skin, 423);
  // Each slot gets its empty skin and the overlay. The highlight time is still running, so the
  // count of 2 at the body slot also shows that the overlay replaces the highlight.
  for (const TInventorySlot& S : InventorySlots) EXPECT_EQ(At(Calls, S.Object.x, S.Object.y), 2) << S.BodyPosition;
  Inventory.BlessingIcon->handleMouseIdle(0, 0);
  EXPECT_EQ(TooltipLines.size(), 3u);
  PlayerData.Blessings = 0;
  InventoryHighlightUntil = 0;
  Calls = Draw(Inventory);
  EXPECT_FALSE(Inventory.isChild(Inventory.BlessingIcon));
  EXPECT_EQ(At(Calls, 38, 38), 1);
  TimerTicks = 0;
}

TEST_F(InventoryWindowTest, SlotsMoveUseAndLookAsContainersDo) {
  CInventoryWindow Inventory(MainWindow);
  // The backpack goes into position 3, whose area from (74, 14) contains the point (80, 20).
  // Position 1 stays empty for the drops.
  SetInventoryObject(TObjectInstance(w::Backpack, 0), 3);
  const int Body3x = 80, Body3y = 20, Head1x = 40, Head1y = 5;
  // A right click on the backpack uses it in the lowest free window.
  Settings.ClassicControl = true;
  EXPECT_TRUE(Inventory.handleRightButtonUp(Body3x, Body3y, 0));
  EXPECT_EQ(Commands(), (TStrings{"use (65535,3,0) 111/0 in window 0"}));
  // With the ids 0 to 15 taken, the next free window is 16.
  for (int Id = 0; Id < 16; ++Id) OpenBag(Id, 8, 0, 0, 0);
  Inventory.handleRightButtonUp(Body3x, Body3y, 0);
  Inventory.handleRightButtonUp(Body3x, Body3y, GUIKEY_SHIFT);
  EXPECT_EQ(Commands(), (TStrings{"use (65535,3,0) 111/0 in window 16", "look (65535,3,0) 111/0"}));
  TContainerViewManager::getInstance()->CloseAllViews();
  Settings.ClassicControl = false;
  // Without classic control the same click posts the context menu and sends no command.
  Inventory.handleRightButtonUp(Body3x, Body3y, 0);
  EXPECT_EQ(Posted(), (TPosts{{MSG_OBJECT_CONTEXT_MENU, 0, 0}}));
  // Outside every slot the release is not taken.
  EXPECT_FALSE(Inventory.handleRightButtonUp(36, 60, 0));

  // Drops onto the empty head slot.
  const auto Drop = [&](int Type, int Count, int Modifiers) {
    // The source is off the map too, but its second value 66 is not slot 1, so the test for a drop
    // on the own slot does not apply.
    SetDraggedObject(TObjectInstance(Type, Count), 0xFFFF, 66, 2, 2);
    SetActionState(ACTIONSTATE_DRAG);
    Inventory.handleLeftButtonUp(Head1x, Head1y, Modifiers);
  };
  Drop(w::GoldCoin, 3, 0);
  EXPECT_EQ(Posted(), (TPosts{{MSG_MOVE_OBJECTS_DIALOG, 0, 0}}));
  EXPECT_EQ(DropDestination.Y, 1);
  // A single rope moves at once, and with the control key the whole stack of three goes without a
  // dialog.
  Drop(w::Rope, 0, 0);
  Drop(w::GoldCoin, 3, GUIKEY_CTRL);
  EXPECT_EQ(Commands(),
            (TStrings{"move (65535,66,2) 115/2 to (65535,1,0) x1", "move (65535,66,2) 106/2 to (65535,1,0) x3"}));
  // From the slot to itself: nothing; from the backpack slot to the map.
  EXPECT_TRUE(Inventory.handleLeftButtonDown(Body3x, Body3y, 0));
  int x = 0, y = 0, z = 0, s = 0;
  EXPECT_EQ(GetDraggedObject(x, y, z, s).Type, w::Backpack);
  EXPECT_EQ(y, 3);
  // The press above recorded slot 3 as the source, so the release on the same slot must send
  // nothing.
  SetActionState(ACTIONSTATE_DRAG);
  Inventory.handleLeftButtonUp(Body3x, Body3y, 0);
  EXPECT_EQ(Commands(), TStrings{});
}

// A stack: on its own slot nothing, whatever the keys; onto the small
// form's drop zone by the count rule, the whole inventory (0xFFFF, 0, 0) as
// the destination.
TEST_F(InventoryWindowTest, StacksOnTheirOwnSlotAndOnTheDropZone) {
  CInventoryWindow Inventory(MainWindow);
  SetInventoryObject(TObjectInstance(w::GoldCoin, 5), 3);
  // The own slot must be recognised before the modifier keys are looked at, or shift and control
  // would send a move of the stack.
  for (int Modifiers : {0, int(GUIKEY_SHIFT), int(GUIKEY_CTRL)}) {
    SCOPED_TRACE(Modifiers);
    SetDraggedObject(TObjectInstance(w::GoldCoin, 5), 0xFFFF, 3, 0, 0);
    SetActionState(ACTIONSTATE_DRAG);
    Inventory.handleLeftButtonUp(80, 20, Modifiers);
    EXPECT_EQ(Commands(), TStrings{});
    EXPECT_EQ(Posted(), TPosts{});
  }
  std::unique_ptr<CBaseInventoryWidget> Area(CreateSmallInventoryArea(MainWindow));
  auto& Small = static_cast<CSmallInventoryWindow&>(*Area);
  // For seven coins no key asks for the count, shift moves one and control moves all seven.
  const struct {
    int Modifiers;
    TStrings Sent;
    bool Dialog;
  } Cases[] = {{0, {}, true},
               {GUIKEY_SHIFT, {"move (100,100,7) 106/1 to (65535,0,0) x1"}, false},
               {GUIKEY_CTRL, {"move (100,100,7) 106/1 to (65535,0,0) x7"}, false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Modifiers);
    SetDraggedObject(TObjectInstance(w::GoldCoin, 7), 100, 100, 7, 1);
    SetActionState(ACTIONSTATE_DRAG);
    EXPECT_TRUE(Small.handleLeftButtonUp(22 + 16, 4 + 20, C.Modifiers));
    EXPECT_EQ(Commands(), C.Sent);
    const TPosts Want = C.Dialog ? TPosts{{MSG_MOVE_OBJECTS_DIALOG, 0, 0}} : TPosts{};
    EXPECT_EQ(Posted(), Want);
    if (C.Dialog) {
      EXPECT_EQ(DropDestination.X, 0xFFFF);
      EXPECT_EQ(DropDestination.Y, 0);
      EXPECT_EQ(DropDestination.Z, 0);
    }
  }
}

TEST_F(InventoryWindowTest, TheSmallFormsDropZoneSendsToTheWholeInventory) {
  std::unique_ptr<CBaseInventoryWidget> Area(CreateSmallInventoryArea(MainWindow));
  auto& Small = static_cast<CSmallInventoryWindow&>(*Area);
  SetDraggedObject(TObjectInstance(w::Rope, 0), 100, 100, 7, 1);
  SetActionState(ACTIONSTATE_DRAG);
  // The point (53, 45) is the last one inside the zone. The next release at x 54 is one column
  // outside, so the single command expected must come from the first.
  EXPECT_TRUE(Small.handleLeftButtonUp(22 + 31, 4 + 41, 0));
  Small.handleLeftButtonUp(22 + 32, 10, 0);  // beside it
  EXPECT_EQ(Commands(), (TStrings{"move (100,100,7) 115/1 to (65535,0,0) x1"}));
  // The frame needs both the mouse over the zone and the drag state, which neither release above
  // has ended.
  MouseX = 30;
  MouseY = 10;
  EXPECT_THAT(Draw(Small), Contains(HasSubstr("DrawFrame(1, {22,4,32,42}, 1, 255, 255, 255)")));
  // The draw itself attaches the icon, so it must run before the child test.
  PlayerData.Blessings = BLESSING_ADVENTURER;
  Draw(Small);
  EXPECT_TRUE(Small.isChild(Small.BlessingIcon));
}

}  // namespace
