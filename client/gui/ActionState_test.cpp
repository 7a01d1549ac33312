/*
 * Checks the blink phase, cursor choice, drag threshold, pick records and tooltip splitting
 * through the same globals that the windows read. As that state outlives a test, the fixture puts
 * back what the tests change and later ones could trip over.
 */
#include "gui/ActionState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/GameControl.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ActionStateTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetActionState(ACTIONSTATE_NONE);
    DefaultCursorKind = CURSOR_ARROW;
    ClearPickedObjects();
    SetTooltipText("");
    TimerTicks = 0;
  }
};

TEST_F(ActionStateTest, BlinkPhaseFlipsEveryThreeTicks) {
  const int Expected[] = {0, 0, 0, 1, 1, 1, 0, 0};
  for (int Tick = 0; Tick < 8; ++Tick) {
    TimerTicks = Tick;
    EXPECT_EQ(GetBlinkPhase(), Expected[Tick]) << Tick;
  }
  // A count beyond 32 bits: divided by 3 it is 2^40 + 1, which is odd, so the phase is 1.
  TimerTicks = 3 * ((int64_t{1} << 40) + 1);
  EXPECT_EQ(GetBlinkPhase(), 1);
}

TEST_F(ActionStateTest, CursorKindByState) {
  DefaultCursorKind = CURSOR_RESIZE_VERTICAL;
  // Indexed by state number, so a state added up to the loop's bound needs an entry here. The 2s
  // are the default kind set above, which differs from the arrow to show that the variable is
  // read.
  const int Expected[] = {2, 2, 2, 2, 2, 2, 5, 4, 4, 4, 6, 2, 2};
  for (int State = 0; State <= ACTIONSTATE_POPUP_MENU; ++State) {
    SetActionState(State);
    EXPECT_EQ(GetMouseCursorKind(), Expected[State]) << State;
  }
}

TEST_F(ActionStateTest, DragThreshold) {
  struct TCase {
    int X, Y;
    bool Drags;
  };
  // Offsets from the press at (100, 200): exactly 3 on both axes does not drag, 4 on one axis
  // does, in either direction.
  const TCase Cases[] = {
      {103, 203, false}, {97, 197, false}, {104, 200, true}, {100, 196, true}, {96, 203, true},
  };
  const TObjectInstance Coat(3000, 1);
  for (const TCase& Case : Cases) {
    // Set again for each case, since UpdateDragState does nothing once a drag has begun.
    SetActionState(ACTIONSTATE_LEFT_BUTTON);
    ResetDragSource(100, 200);
    SetDraggedObject(Coat, 0xFFFF, 64 + 2, 5, 5);
    UpdateDragState(Case.X, Case.Y);
    EXPECT_EQ(GetActionState(), Case.Drags ? ACTIONSTATE_DRAG : ACTIONSTATE_LEFT_BUTTON) << Case.X << "," << Case.Y;
  }
}

TEST_F(ActionStateTest, APressOnNothingNeverDrags) {
  const TObjectInstance Coat(3000, 1);
  SetDraggedObject(Coat, 1, 2, 7, 0);
  SetActionState(ACTIONSTATE_LEFT_BUTTON);
  ResetDragSource(10, 10);  // the next press forgets the object, not its place
  UpdateDragState(400, 400);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_LEFT_BUTTON);
  int X, Y, Z, StackPos;
  EXPECT_EQ(GetDraggedObject(X, Y, Z, StackPos).Type, 0);
  EXPECT_EQ(X, 1);
  EXPECT_EQ(Z, 7);
  EXPECT_EQ(DragStartX, 10);
}

TEST_F(ActionStateTest, LookedAndUsedRecordsKeepTheirPlaces) {
  SetLookedObject(TObjectInstance(100, 0), 32000, 32001, 7, 2);
  SetUsedObject(TObjectInstance(200, 3), 0xFFFF, 3, 0, 0);
  int X, Y, Z, StackPos;
  EXPECT_EQ(GetLookedObject(X, Y, Z, StackPos).Type, 100);
  EXPECT_EQ((std::vector<int>{X, Y, Z, StackPos}), (std::vector<int>{32000, 32001, 7, 2}));
  EXPECT_EQ(GetUsedObject(X, Y, Z, StackPos).Data, 3);
  EXPECT_EQ(X, 0xFFFF);
  ClearPickedObjects();
  EXPECT_EQ(GetUsedObject(X, Y, Z, StackPos).Type, 0);
  EXPECT_EQ(GetLookedObject(X, Y, Z, StackPos).Type, 0);
}

// Each call starts with the lines of the one before, so the checks also show that old lines are
// replaced.
TEST_F(ActionStateTest, TooltipLines) {
  SetTooltipText("one\ntwo");
  EXPECT_THAT(TooltipLines, ElementsAre("one", "two"));
  SetTooltipText("one\n\ntwo");
  EXPECT_THAT(TooltipLines, ElementsAre("one", "", "two"));
  SetTooltipText("one\n");
  EXPECT_THAT(TooltipLines, ElementsAre("one"));
  SetTooltipText("");
  EXPECT_THAT(TooltipLines, IsEmpty());
}

}  // namespace
