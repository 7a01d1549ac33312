#include "sidepanel/ContentWindowsContainer.h"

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
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using TStrings = std::vector<std::string>;
using TPosts = std::vector<std::vector<intptr_t>>;

class ContainerWindowTest : public SidePanelTest {
 protected:
  void TearDown() override {
    Window.reset();
    SetActionState(ACTIONSTATE_NONE);
    ClearPickedObjects();
    Settings.ClassicControl = false;
    TContainerViewManager::getInstance()->CloseAllViews();
    SidePanelTest::TearDown();
  }
  // The window of container Id, as the factory builds it.
  TContainerWindow& Open(int Id) {
    Window.reset(CreateContainerWindow(Id));
    Window->setSize(176, 300);
    Sent();
    return *static_cast<TContainerWindow*>(Window->Body);
  }
  std::unique_ptr<CContentWindow> Window;
};

TEST_F(ContainerWindowTest, SlotsAnswerOnThirtyFivePixelsAndNegativeRemaindersCount) {
  OpenBag(2, 20, 7, 0, 7);
  auto& Content = *Open(2).Content;
  struct TCase {
    int x, y;
    bool Filled;
    int Slot;
  };
  const TCase Cases[] = {
      {0, 0, false, 0},  // left of the first column and above the first row
      {7, 4, false, 0},
      {41, 38, false, 0},  // the slot's 34 and the gap's first pixel
      {42, 4, false, -1},
      {43, 4, false, -1},  // the rest of the gap
      {44, 4, false, 1},
      {7, 39, false, -1},
      {7, 40, false, -1},
      {7, 41, false, 4},
      {155, 4, false, -1},  // beyond the fourth column
      {7 + 37 * 3, 4 + 37 * 4, false, 19},
      {7 + 37 * 3, 4 + 37, true, -1},  // slot 7 holds nothing
      {7 + 37 * 2, 4 + 37, true, 6},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.x) + "," + std::to_string(C.y));
    EXPECT_EQ(Content.getSlotAt(C.x, C.y, C.Filled), C.Slot);
  }
}

TEST_F(ContainerWindowTest, HeightsFollowThePageAndTheFooterItsPages) {
  OpenBag(2, 20, 7, 0, 7);
  TContainerWindow& Bag = Open(2);
  EXPECT_EQ(Bag.getDefaultHeight(), 2 * 37 + 7);
  EXPECT_EQ(Bag.getMaximumHeight(), 5 * 37 + 7);
  EXPECT_EQ(Bag.getMinimumHeight(), 41);
  EXPECT_FALSE(Bag.isChild(Bag.Footer));
  // The grid never grows beyond a full page.
  EXPECT_EQ(Bag.getHeight(), 192);

  struct TCase {
    int Total, First;
    const char* Text;
    bool Previous, Next;
  };
  const TCase Pages[] = {{45, 20, "Page 2 of 3", true, true},
                         {45, 0, "Page 1 of 3", false, true},
                         {45, 40, "Page 3 of 3", true, false},
                         {0, 0, "Page 1 of 1", false, false}};
  for (const TCase& P : Pages) {
    SCOPED_TRACE(P.Text);
    OpenBag(3, 20, P.Total, P.First, std::min(20, P.Total - P.First), true);
    TContainerWindow& Paged = Open(3);
    ASSERT_TRUE(Paged.isChild(Paged.Footer));
    EXPECT_EQ(Paged.Footer->PageText->getFullText(), P.Text);
    EXPECT_EQ(Paged.Footer->isChild(Paged.Footer->PreviousButton), P.Previous);
    EXPECT_EQ(Paged.Footer->isChild(Paged.Footer->NextButton), P.Next);
    EXPECT_EQ(Paged.getMaximumHeight(), 192 + 24);
    if (P.Previous) Paged.Footer->handleEvent(5);
    if (P.Next) Paged.Footer->handleEvent(6);
    TStrings Want;
    if (P.Previous) Want.push_back("container page 3 " + std::to_string(P.First - 20));
    if (P.Next) Want.push_back("container page 3 " + std::to_string(P.First + 20));
    EXPECT_EQ(Commands(), Want);
  }
  // Objects the server adds show in the footer at the next draw.
  TContainerWindow& Paged = Open(3);
  TContainerViewManager::getInstance()->FindView(3)->InsertObject(0, TObjectInstance(w::Rope, 0));
  Paged.draw(SCREEN_SURFACE, 0, 0);
  EXPECT_EQ(Paged.Footer->PageText->getFullText(), "Page 1 of 1");
}

TEST_F(ContainerWindowTest, ThePlayersCloseAndTheUpButtonSendOnce) {
  OpenBag(4, 8, 2, 0, 2, false, true, true);
  TContainerWindow& Bag = Open(4);
  EXPECT_TRUE(Window->isChild(Window->ExtraButton));
  Bag.handleEvent(3);
  Bag.handleEvent(3);
  EXPECT_EQ(Commands(), (TStrings{"container up 4"}));
  Bag.updateDrawingList();  // the next refresh allows one more
  Bag.handleEvent(3);
  EXPECT_EQ(Commands(), (TStrings{"container up 4"}));
  Window.reset();  // the player closed it
  EXPECT_EQ(Commands(), (TStrings{"close container 4"}));
  // The server closed it: the view is gone first, nothing is sent.
  OpenBag(4, 8, 2, 0, 2);
  Open(4);
  EXPECT_FALSE(Window->isChild(Window->ExtraButton));
  TContainerViewManager::getInstance()->CloseView(4);
  Window.reset();
  EXPECT_EQ(Commands(), TStrings{});
}

TEST_F(ContainerWindowTest, DropsMoveByTheCountRule) {
  OpenBag(1, 8, 3, 0, 3);
  OpenBag(5, 8, 0, 0, 0, false, /*Drops=*/false);
  auto& Content = *Open(1).Content;
  // A stack of five coins from slot 4 of container 6.
  const auto Drag = [](int Type, int Count) {
    SetDraggedObject(TObjectInstance(Type, Count), 0xFFFF, 70, 4, 4);
    SetActionState(ACTIONSTATE_DRAG);
  };
  struct TCase {
    int Type, Count, Modifiers, x, y;
    TStrings Sent;
    bool Dialog;
  };
  const int Slot2x = 7 + 2 * 37 + 3, Row0y = 6;
  const TCase Cases[] = {
      {w::GoldCoin, 5, 0, Slot2x, Row0y, {}, true},
      {w::GoldCoin, 5, GUIKEY_SHIFT, Slot2x, Row0y, {"move (65535,70,4) 106/4 to (65535,65,2) x1"}, false},
      {w::GoldCoin, 5, GUIKEY_CTRL, Slot2x, Row0y, {"move (65535,70,4) 106/4 to (65535,65,2) x5"}, false},
      {w::GoldCoin, 1, 0, Slot2x, Row0y, {"move (65535,70,4) 106/4 to (65535,65,2) x1"}, false},
      {w::Rope, 0, 0, 7 + 37 + 1, 4 + 37 * 3, {"move (65535,70,4) 115/4 to (65535,65,13) x1"}, false},
      {w::Rope, 0, 0, 7 + 35, Row0y, {"move (65535,70,4) 115/4 to (65535,65,255) x1"}, false},  // a gap
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Sent.empty() ? "dialog" : C.Sent[0]);
    Drag(C.Type, C.Count);
    EXPECT_TRUE(Content.handleLeftButtonUp(C.x, C.y, C.Modifiers));
    EXPECT_EQ(Commands(), C.Sent);
    const TPosts Want = C.Dialog ? TPosts{{MSG_MOVE_OBJECTS_DIALOG, 0, 0}} : TPosts{};
    EXPECT_EQ(Posted(), Want);
    if (C.Dialog) {
      EXPECT_EQ(DropDestination.X, 0xFFFF);
      EXPECT_EQ(DropDestination.Y, 65);
      EXPECT_EQ(DropDestination.Z, 2);
    }
  }
  // The slot it came from: nothing.
  SetDraggedObject(TObjectInstance(w::Rope, 0), 0xFFFF, 65, 1, 1);
  SetActionState(ACTIONSTATE_DRAG);
  Content.handleLeftButtonUp(7 + 37 + 2, 6, 0);
  EXPECT_EQ(Commands(), TStrings{});
  // A container that takes no drops: nothing, and a red frame while over it.
  Open(5);
  auto& Closed = *static_cast<TContainerWindow*>(Window->Body)->Content;
  Drag(w::Rope, 0);
  Closed.handleLeftButtonUp(10, 10, 0);
  EXPECT_EQ(Commands(), TStrings{});
  auto* Surface = static_cast<CRecordingSurface*>(GetCurrentSurface());
  Surface->Calls.clear();
  MouseX = 100 + 10;
  MouseY = 50 + 10;
  Closed.draw(SCREEN_SURFACE, 100, 50);
  EXPECT_THAT(Surface->Calls, ::testing::Contains(HasSubstr("DrawFrameClipped(1, {107,54,34,34}, 1, 255, 0, 0,")));
}

// A stack dropped onto the slot it came from moves nothing and asks for no
// count, whatever the keys.
TEST_F(ContainerWindowTest, AStackOnItsOwnSlotMovesNothingWhateverTheKeys) {
  OpenBag(1, 8, 3, 0, 3);
  auto& Content = *Open(1).Content;
  for (int Modifiers : {0, int(GUIKEY_SHIFT), int(GUIKEY_CTRL), GUIKEY_SHIFT | GUIKEY_CTRL}) {
    SCOPED_TRACE(Modifiers);
    SetDraggedObject(TObjectInstance(w::GoldCoin, 2), 0xFFFF, 65, 1, 1);
    SetActionState(ACTIONSTATE_DRAG);
    Content.handleLeftButtonUp(7 + 37 + 2, 6, Modifiers);
    EXPECT_EQ(Commands(), TStrings{});
    EXPECT_EQ(Posted(), TPosts{});
  }
}

TEST_F(ContainerWindowTest, RightClicksFollowClassicControl) {
  TContainerView* View = OpenBag(6, 8, 0, 0, 0);
  View->InsertObject(0, TObjectInstance(w::Backpack, 0));
  View->InsertObject(1, TObjectInstance(w::Rope, 0));
  auto& Content = *Open(6).Content;
  const int BackpackX = 10, RopeX = 10 + 37, Y = 10;
  struct TCase {
    bool Classic;
    int x, Modifiers;
    TStrings Sent;
    TPosts Posts;
  };
  const TCase Cases[] = {
      {true, BackpackX, 0, {"use (65535,70,0) 111/0 in window 6"}, {}},
      {true, BackpackX, GUIKEY_SHIFT, {"look (65535,70,0) 111/0"}, {}},
      {true, BackpackX, GUIKEY_CTRL, {}, {{MSG_OBJECT_CONTEXT_MENU, 0, 0}}},
      {true, RopeX, 0, {}, {{MSG_START_USE_WITH, 0, 0}}},
      {false, BackpackX, 0, {}, {{MSG_OBJECT_CONTEXT_MENU, 0, 0}}},
      {false, BackpackX, GUIKEY_CTRL, {"use (65535,70,0) 111/0 in window 6"}, {}},
      {false, BackpackX, GUIKEY_SHIFT, {"look (65535,70,0) 111/0"}, {}},
      {false, 10 + 74, 0, {}, {}},  // an empty slot
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Classic) + " " + std::to_string(C.x) + " " + std::to_string(C.Modifiers));
    Settings.ClassicControl = C.Classic;
    EXPECT_TRUE(Content.handleRightButtonUp(C.x, Y, C.Modifiers));
    EXPECT_EQ(Commands(), C.Sent);
    EXPECT_EQ(Posted(), C.Posts);
  }
  // The right click stored the object as looked at and used.
  int x = 0, y = 0, z = 0, s = 0;
  EXPECT_EQ(GetUsedObject(x, y, z, s).Type, w::Backpack);
  EXPECT_EQ(y, 70);
  // A left click with a modifier is a right click; without one, nothing.
  Settings.ClassicControl = true;
  Content.handleLeftButtonUp(BackpackX, Y, GUIKEY_SHIFT);
  Content.handleLeftButtonUp(BackpackX, Y, 0);
  EXPECT_EQ(Commands(), (TStrings{"look (65535,70,0) 111/0"}));

  // "Use with": a hotkey's object names its data as stack position.
  SetUsedObject(TObjectInstance(w::Rope, 7), 0xFFFF, 0, 0, 0);
  SetActionState(ACTIONSTATE_USE_WITH);
  Content.handleLeftButtonUp(BackpackX, Y, 0);
  Content.handleLeftButtonUp(10 + 74, Y, 0);  // no object: nothing
  EXPECT_EQ(Commands(), (TStrings{"use (65535,0,0) 115/7 with (65535,70,0) 111/0"}));
  SetActionState(ACTIONSTATE_SELECT_HOTKEY_OBJECT);
  Content.handleLeftButtonUp(RopeX, Y, 0);
  EXPECT_EQ(Posted(), (TPosts{{MSG_HOTKEY_OPTIONS_DIALOG, w::Rope, 0}}));
}

TEST_F(ContainerWindowTest, AViewClosedInBetweenShowsNoSlots) {
  OpenBag(7, 8, 3, 0, 3, true);
  TContainerWindow& Bag = Open(7);
  TContainerViewManager::getInstance()->CloseView(7);
  Bag.draw(SCREEN_SURFACE, 0, 0);
  EXPECT_FALSE(Bag.isChild(Bag.Footer));
  EXPECT_EQ(Bag.getDefaultHeight(), 41);
  EXPECT_EQ(Bag.Content->getSlotAt(10, 10, true), -1);
  EXPECT_TRUE(Bag.Content->handleRightButtonUp(10, 10, 0));
  // A drop is still sent to the slot under the point.
  SetDraggedObject(TObjectInstance(w::Rope, 0), 100, 100, 7, 1);
  SetActionState(ACTIONSTATE_DRAG);
  Bag.Content->handleLeftButtonUp(10, 10, 0);
  EXPECT_EQ(Commands(), (TStrings{"move (100,100,7) 115/1 to (65535,71,0) x1"}));
}

}  // namespace

namespace {

// Presses, moves and releases through the controller's routing, at the
// positions of the main window: a slot of a container in the side column is
// dragged onto another slot.
TEST_F(ContainerWindowTest, ARoutedDragMovesBetweenSlots) {
  OpenBag(0, 20, 3, 0, 3);
  OpenContainerWindow(0);
  CGenericContentWindow* Frame = MainWindow->DialogWindow->FindContentWindow(CONTAINER_WINDOW + 0);
  ASSERT_NE(Frame, nullptr);
  auto* Body = static_cast<TContainerWindow*>(Frame->getBody());
  int X = 0, Y = 0;
  for (CGUIComponent* C = Body->Content; C != nullptr; C = C->Parent) {
    X += C->OffsetX;
    Y += C->OffsetY;
  }
  Sent();
  const int FromX = X + 7 + 37 + 10, FromY = Y + 4 + 10, ToX = X + 7 + 3 * 37 + 10;
  HandleMouseMove(FromX, FromY);
  HandleLeftButtonDown(FromX, FromY, 0);
  HandleMouseMove(FromX + 10, FromY);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_DRAG);
  HandleMouseMove(ToX, FromY);
  HandleLeftButtonUp(ToX, FromY, GUIKEY_SHIFT);
  EXPECT_EQ(Commands(), (TStrings{"move (65535,64,1) 106/1 to (65535,64,3) x1"}));
}

}  // namespace
