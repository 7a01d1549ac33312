#include "sidepanel/DialogWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/GUIFixture.h"
#include "sidepanel/ContentWindows.h"
#include "support/Preferences.h"

namespace {

using ::testing::HasSubstr;

// A window of the column with a minimum height, removable or not; it keeps
// no less than its minimum and tells when it goes.
class CFakeWindow : public CGenericContentWindow {
 public:
  CFakeWindow(int Id, int Height, int _Minimum, bool _Removable = true)
      : CGenericContentWindow(Id), Minimum(_Minimum), Removable(_Removable) {
    CGUIComponent::setSize(176, Height);
  }
  ~CFakeWindow() override {
    if (Destroyed != nullptr) *Destroyed = true;
  }
  void setSize(int W, int H) override { CGUIComponent::setSize(W, std::max(H, Minimum)); }
  int getMinimumHeight() override { return Minimum; }
  bool isRemovable() override { return Removable; }

  int Minimum;
  bool Removable;
  bool* Destroyed = nullptr;
};

// The (identifier, y, height) of the column's windows from the top.
struct TSlot {
  int Id, Y, Height;
  bool operator==(const TSlot&) const = default;
};
std::vector<TSlot> Slots(CDialogWindow& Column) {
  std::vector<TSlot> Found;
  for (CGUIComponent* W = Column.FirstChild; W != nullptr; W = W->Next)
    Found.push_back({dynamic_cast<CGenericContentWindow*>(W)->Identifier, W->OffsetY, W->Height});
  return Found;
}
void PrintTo(const TSlot& S, std::ostream* Out) { *Out << "{" << S.Id << "," << S.Y << "," << S.Height << "}"; }

class ColumnTest : public LookFixture {
 protected:
  void SetUp() override {
    LookFixture::SetUp();
    Settings.ContentWindowCount = 0;
  }
  // The windows go first: a closing trade window asks for a new arrangement,
  // which the fixture then clears from the queue.
  void TearDown() override {
    while (CGUIComponent* Child = Column.getFirstChild()) Column.deleteChild(Child);
    LookFixture::TearDown();
  }
  // A column of Height with the windows appended in order.
  void Fill(int Height, std::vector<CFakeWindow*> Windows) {
    Column.setSize(176, Height);
    for (CFakeWindow* W : Windows) Column.addChildLast(W);
    Column.arrange(ARRANGE_RESTACK, nullptr);
  }
  // Presses the left button at (X, Y) of the column and releases it at
  // (ToX, ToY), with one move between.
  void Drag(int X, int Y, int ToX, int ToY, bool Release = true) {
    Column.handleLeftButtonDown(X, Y, 0);
    Column.handleMouseMove(ToX, ToY);
    if (Release) Column.handleLeftButtonUp(ToX, ToY, 0);
  }

  CDialogWindow Column;
};

TEST_F(ColumnTest, AnInsertShrinksAndDeletesUpwardsUntilTheNewWindowFits) {
  bool CGone = false;
  auto* A = new CFakeWindow(6, 100, 50);
  auto* B = new CFakeWindow(7, 100, 50, false);
  auto* C = new CFakeWindow(9, 100, 80);
  C->Destroyed = &CGone;
  Fill(300, {A, B, C});
  // C goes (only 20 to spare), B is not removable and gives 50, which is
  // enough for the new window's minimum.
  Column.arrange(ARRANGE_INSERT, new CFakeWindow(13, 150, 150));
  EXPECT_TRUE(CGone);
  EXPECT_EQ(Slots(Column), (std::vector<TSlot>{{6, 0, 100}, {7, 100, 50}, {13, 150, 150}}));
  EXPECT_EQ(Column.getFreeHeight(), 0);
  // Enough room: nothing changes but the new window at the bottom.
  CDialogWindow Roomy;
  Roomy.setSize(176, 300);
  Roomy.addChildLast(new CFakeWindow(6, 100, 50));
  Roomy.arrange(ARRANGE_INSERT, new CFakeWindow(7, 120, 50));
  EXPECT_EQ(Slots(Roomy), (std::vector<TSlot>{{6, 0, 100}, {7, 100, 120}}));
}

TEST_F(ColumnTest, AShrinkingColumnKeepsTheTopShrinksTheFirstMisfitAndDeletesWhatFindsNoRoom) {
  bool Gone[2] = {};
  auto* C = new CFakeWindow(9, 100, 50);
  auto* D = new CFakeWindow(10, 40, 20);
  C->Destroyed = &Gone[0];
  D->Destroyed = &Gone[1];
  Fill(400, {new CFakeWindow(6, 100, 50), new CFakeWindow(7, 100, 60), C, D});
  // The successor of a deleted window is still visited: both C and D go.
  Column.setSize(176, 180);
  EXPECT_TRUE(Gone[0]);
  EXPECT_TRUE(Gone[1]);
  EXPECT_EQ(Slots(Column), (std::vector<TSlot>{{6, 0, 100}, {7, 100, 80}}));
  // A window that is neither removable nor able to shrink overflows.
  CDialogWindow Fixed;
  Fixed.setSize(176, 200);
  Fixed.addChildLast(new CFakeWindow(1, 150, 150, false));
  Fixed.addChildLast(new CFakeWindow(4, 40, 40, false));
  Fixed.setSize(176, 100);
  EXPECT_EQ(Slots(Fixed), (std::vector<TSlot>{{1, 0, 150}, {4, 150, 40}}));
  EXPECT_EQ(Fixed.getFreeHeight(), -90);
}

TEST_F(ColumnTest, TheColumnsResizeWalkSkipsWindowsThatANestedArrangeDeleted) {
  // Real titled windows: the first one's resize fits the column, which
  // deletes the windows below it while the column's walk goes on.
  Column.setSize(176, 500);
  // Skills and VIP bodies of the stored height 100.
  for (int Id : {SKILLS_WINDOW, VIP_WINDOW}) SetContentWindowHeight(Id, 100);
  for (int Id : {SKILLS_WINDOW, NPCTRADE_WINDOW, VIP_WINDOW}) Column.arrange(ARRANGE_INSERT, CreateContentWindow(Id));
  ASSERT_EQ(Column.getMinimumHeight(), (100 + 19) + (142 + 19) + (100 + 19));
  Column.setSize(176, 140);
  EXPECT_EQ(Slots(Column), (std::vector<TSlot>{{SKILLS_WINDOW, 0, 119}}));
}

TEST_F(ColumnTest, AWindowMadeLowerGivesItsHeightToTheWindowsBelowOnly) {
  auto* A = new CFakeWindow(6, 100, 50);
  auto* B = new CFakeWindow(7, 100, 50);
  auto* C = new CFakeWindow(9, 50, 20);
  Fill(300, {A, B, C});
  ASSERT_EQ(Column.getFreeHeight(), 50);
  B->setSize(176, 60);
  Column.arrange(ARRANGE_SHRUNK, B);
  // The 40 that B released go to C; the 50 that were free stay free.
  EXPECT_EQ(Slots(Column), (std::vector<TSlot>{{6, 0, 100}, {7, 100, 60}, {9, 160, 90}}));
  EXPECT_EQ(Column.getFreeHeight(), 50);
  EXPECT_THAT(ErrorOf([&] { Column.arrange(ARRANGE_SHRUNK, nullptr); }), HasSubstr("Work!=NULL"));
  EXPECT_THAT(ErrorOf([&] { Column.arrange(3, nullptr); }), HasSubstr("unknown strategy"));
  EXPECT_FALSE(Column.Arranging);
}

TEST_F(ColumnTest, TheCloseButtonDeletesItsWindowAfterTheClickAndTheWindowsBelowMoveUp) {
  Column.setSize(176, 400);
  // Skills and VIP bodies of the stored height 100.
  for (int Id : {SKILLS_WINDOW, VIP_WINDOW}) SetContentWindowHeight(Id, 100);
  for (int Id : {SKILLS_WINDOW, NPCTRADE_WINDOW, VIP_WINDOW}) Column.arrange(ARRANGE_INSERT, CreateContentWindow(Id));
  CGenericContentWindow* Lower = Column.FindContentWindow(NPCTRADE_WINDOW);
  auto* Close = static_cast<CContentWindow*>(Lower)->CloseButton;
  // A click on the close button, routed from the column: the window goes
  // with the event (ASan watches the button and window after their handler).
  const int X = Lower->OffsetX + Close->OffsetX + 2, Y = Lower->OffsetY + Close->OffsetY + 2;
  Column.handleLeftButtonDown(X, Y, 0);
  Column.handleLeftButtonUp(X, Y, 0);
  EXPECT_EQ(Column.FindContentWindow(NPCTRADE_WINDOW), nullptr);
  EXPECT_EQ(GetNumberOfDeferredDeletions(), 0);
  EXPECT_EQ(Slots(Column), (std::vector<TSlot>{{SKILLS_WINDOW, 0, 119}, {VIP_WINDOW, 119, 119}}));
  EXPECT_EQ(Column.getFreeHeight(), 400 - 2 * 119);
}

TEST_F(ColumnTest, ADragPaintsTheSlotBlackSwapsPastTheMiddleAndClampsToTheColumn) {
  Fill(300, {new CFakeWindow(6, 100, 50), new CFakeWindow(7, 100, 50)});
  // Windows without title bar: any press drags them. The lower one moves up
  // past the middle of the upper one.
  auto* Lower = new CStatusWindow;
  Column.addChildLast(Lower);
  Column.arrange(ARRANGE_RESTACK, nullptr);
  ASSERT_EQ(Lower->OffsetY, 200);
  Drag(10, 210, 10, 140, false);
  EXPECT_EQ(Lower->OffsetY, 130);
  EXPECT_EQ(Column.DraggedWindow, Lower);
  EXPECT_EQ(Slots(Column)[1].Id, STATUS_WINDOW);
  Surface->clear();
  Column.draw(SCREEN_SURFACE, 600, 0);
  // Its new slot (below window 6) is black; the window floats at its own
  // place, drawn last.
  EXPECT_NE(std::find(Surface->Calls.begin(), Surface->Calls.end(), "FillRectangle(1, {600,100,176,32}, 0, 0, 0, 255)"),
            Surface->Calls.end());
  // Upwards no further than the top, and the release drops it into its slot.
  Column.handleMouseMove(10, -500);
  EXPECT_EQ(Lower->OffsetY, 0);
  Column.handleLeftButtonUp(10, -500, 0);
  EXPECT_EQ(Column.DraggedWindow, nullptr);
  EXPECT_EQ(Slots(Column), (std::vector<TSlot>{{STATUS_WINDOW, 0, 32}, {6, 32, 100}, {7, 132, 100}}));
  // Downwards no lower than where its bottom meets the column's bottom; each
  // move passes one window.
  Column.handleLeftButtonDown(10, 5, 0);
  Column.handleMouseMove(10, 900);
  EXPECT_EQ(Lower->OffsetY, 300 - 32);
  Column.handleMouseMove(10, 900);
  Column.handleLeftButtonUp(10, 900, 0);
  EXPECT_EQ(Slots(Column).back().Id, STATUS_WINDOW);
  EXPECT_EQ(Lower->OffsetY, 200);
}

TEST_F(ColumnTest, TheFreeAreaIsFramedBelowTheWindows) {
  Fill(300, {new CFakeWindow(6, 100, 50)});
  // 200 free from y 100: corners 2 x 2, edges, the tiled background.
  const TDrawingListEntry* E = Column.DrawingList.get();
  EXPECT_EQ(E[0], TDrawingListEntry(31, 0, 100, 2, 2));
  EXPECT_EQ(E[1], TDrawingListEntry(37, 2, 100, 172, 2));
  EXPECT_EQ(E[3], TDrawingListEntry(33, 0, 298, 2, 2));
  EXPECT_EQ(E[6], TDrawingListEntry(35, 0, 102, 2, 196));
  TDrawingListEntry Background(7, 2, 102, 172, 196);
  Background.srcy = 100 % 96;
  EXPECT_EQ(E[7], Background);
  // A full column has no free area.
  Column.arrange(ARRANGE_INSERT, new CFakeWindow(7, 200, 50));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Column.DrawingList[i].skin, 0);
  CDialogWindow Empty;
  Empty.setSize(176, 50);
  EXPECT_EQ(Empty.getMinimumHeight(), 0);
  EXPECT_EQ(Empty.DrawingList[0], TDrawingListEntry(31, 0, 0, 2, 2));
}

TEST_F(ColumnTest, MinimisingKeepsTheReleasedHeightFreeAndADoubleClickOnTheBarRestoresIt) {
  Column.setSize(176, 400);
  SetContentWindowHeight(SKILLS_WINDOW, 100);
  Column.arrange(ARRANGE_INSERT, CreateContentWindow(SKILLS_WINDOW));
  Column.arrange(ARRANGE_INSERT, CreateContentWindow(NPCTRADE_WINDOW));
  auto* Skills = static_cast<CContentWindow*>(Column.FindContentWindow(SKILLS_WINDOW));
  auto* Lower = Column.FindContentWindow(NPCTRADE_WINDOW);
  Skills->handleEvent(9);
  EXPECT_TRUE(Skills->IsMinimized);
  EXPECT_EQ(Skills->getHeight(), 19);
  EXPECT_EQ(Skills->MinimizeButton->ButtonUp, MAXIMIZE_SKIN_UP);
  EXPECT_EQ(Lower->OffsetY, 19);
  EXPECT_EQ(Lower->getHeight(), 161);  // nothing grows
  EXPECT_FALSE(Skills->isChild(Skills->Body));
  Column.handleLeftButtonDoubleClick(60, 5, 0);
  EXPECT_FALSE(Skills->IsMinimized);
  EXPECT_EQ(Skills->getHeight(), 119);
  EXPECT_EQ(Lower->OffsetY, 119);
  EXPECT_THAT(ErrorOf([&] { Skills->maximize(); }), HasSubstr("IsMinimized==true"));
}

TEST_F(ColumnTest, TheListWindowsKeepTheirBodyHeightInTheSettings) {
  Column.setSize(176, 400);
  Column.arrange(ARRANGE_INSERT, CreateContentWindow(VIP_WINDOW));
  auto* VIP = static_cast<CContentWindow*>(Column.FindContentWindow(VIP_WINDOW));
  VIP->setSize(176, 19 + 160);
  EXPECT_EQ(VIP->Body->getHeight(), 160);
  Column.deleteChild(VIP);
  EXPECT_EQ(GetContentWindowHeight(VIP_WINDOW), 160);
  CContentWindow* Again = CreateContentWindow(VIP_WINDOW);
  EXPECT_EQ(Again->getHeight(), 160 + 19);
  delete Again;
  // Below the minimum a stored height counts as the minimum.
  SetContentWindowHeight(SKILLS_WINDOW, 10);
  CContentWindow* Skills = CreateContentWindow(SKILLS_WINDOW);
  EXPECT_EQ(Skills->getHeight(), Skills->Body->getMinimumHeight() + 19);
  delete Skills;
}

TEST_F(ColumnTest, SavingTheLayoutRecordsIdentifiersBelow64) {
  Settings.OpenDialogs.clear();
  Fill(400, {new CFakeWindow(SMALLINVENTORY_WINDOW, 78, 78), new CFakeWindow(CONTAINER_WINDOW + 2, 50, 20),
             new CFakeWindow(SKILLS_WINDOW, 50, 20)});
  Column.SaveContentWindowLayout(true);
  Column.SaveContentWindowLayout(false);
  EXPECT_EQ(Settings.OpenDialogs,
            (std::list<int>{INVENTORY_WINDOW, SKILLS_WINDOW, SMALLINVENTORY_WINDOW, SKILLS_WINDOW}));
  Settings.OpenDialogs.clear();
}

}  // namespace
