/*
 * Checks how a component tree routes mouse events, keeps its child lists, lays children out and
 * deletes them. The tests build small trees of probe elements and read back the journal, where a
 * line names the probe, the slot and the coordinates relative to that probe, so a routing mistake
 * shows as a wrong name or offset. Calls that must be refused go through ErrorOf and are compared
 * with the text of the failed condition. The later tests cover deletion from inside a running
 * handler and the stacked component, whose members share one place in the tree.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "gui/GUIFixture.h"
#include "gui/Help.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The root of every scenario: a 200 x 100 composite at (0, 0) holding
//   A: a leaf at (10, 10), 30 x 20, that takes the mouse;
//   B: a leaf at (30, 20), 30 x 20, overlapping A, that takes the mouse;
//   P: a composite at (100, 50), 80 x 40, with the leaf C at (5, 5), 20 x 10,
//      and the leaf D at (40, 5), 20 x 10, that refuses the mouse.
class TreeTest : public ::testing::Test {
 protected:
  // The order of the calls matters: a press asks the children in the order they were added, so A
  // comes before B where the two overlap.
  void SetUp() override {
    Root.addChildLast(A = new CProbeElement(Journal, "A", 10, 10, 30, 20));
    Root.addChildLast(B = new CProbeElement(Journal, "B", 30, 20, 30, 20));
    Root.addChildLast(P = new CProbeComposite(100, 50, 80, 40));
    P->addChildLast(C = new CProbeElement(Journal, "C", 5, 5, 20, 10));
    P->addChildLast(D = new CProbeElement(Journal, "D", 40, 5, 20, 10, false));
  }

  // Members are destroyed in reverse order, so Journal, declared first, is still there while Root
  // and the probes go.
  TJournal Journal;
  CProbeComposite Root{0, 0, 200, 100};
  CProbeElement* A = nullptr;
  CProbeElement* B = nullptr;
  CProbeComposite* P = nullptr;
  CProbeElement* C = nullptr;
  CProbeElement* D = nullptr;
};

// The journal shows coordinates after the offsets of the whole path are taken off: (110, 60) less
// P's (100, 50) and C's (5, 5) is (5, 5). The 1024 is GUIKEY_CTRL, handed down unchanged.
TEST_F(TreeTest, RoutingTable) {
  struct TCase {
    int X, Y;
    bool Taken;
    std::vector<std::string> Lines;
  };
  // A covers x 10 to 39 and B covers x 30 to 59, so (35, 25) lies on both and (40, 25) only on B.
  // An empty list of lines means that no probe was asked at all.
  const TCase Cases[] = {
      {15, 15, true, {"A:down(5,5,1024)"}},
      // The overlap: the earlier child is asked first and takes it.
      {35, 25, true, {"A:down(25,15,1024)"}},
      {50, 35, true, {"B:down(20,15,1024)"}},
      // Right and bottom edges belong to the next pixel.
      {40, 25, true, {"B:down(10,5,1024)"}},
      {59, 39, true, {"B:down(29,19,1024)"}},
      {60, 39, false, {}},
      {110, 60, true, {"C:down(5,5,1024)"}},
      // D refuses, so P and the root answer false.
      {145, 60, false, {"D:down(5,5,1024)"}},
      {190, 95, false, {}},
      {-1, -1, false, {}},
  };
  for (const TCase& Case : Cases) {
    // Without this a case would also see the lines of the cases before it.
    Journal.Lines.clear();
    EXPECT_EQ(Root.handleLeftButtonDown(Case.X, Case.Y, GUIKEY_CTRL), Case.Taken) << Case.X << "," << Case.Y;
    EXPECT_EQ(Journal.Lines, Case.Lines) << Case.X << "," << Case.Y;
  }
}

// The point stays the same and only the slot changes, so a difference between the lines comes from
// the slot. Move and idle have no third argument and show 0; the others show the key or action
// code they were given.
TEST_F(TreeTest, EverySlotRoutesWithItsThirdArgument) {
  Root.handleMouseMove(110, 60);
  Root.handleLeftButtonUp(110, 60, GUIKEY_SHIFT);
  Root.handleRightButtonUp(110, 60, GUIKEY_ALT);
  Root.handleMouseAction(110, 60, 6);
  Root.handleLeftButtonDoubleClick(110, 60, GUIKEY_CTRL);  // a leaf's double click is a press
  Root.handleMouseIdle(110, 60);
  EXPECT_THAT(Journal.Lines, ElementsAre("C:move(5,5,0)", "C:up(5,5,512)", "C:right(5,5,2048)", "C:action(5,5,6)",
                                         "C:down(5,5,1024)", "C:idle(5,5,0)"));
}

// (35, 25) also lies on B, at (5, 5) of it, but B hears nothing: the idle event ends at A although
// A refuses the mouse.
TEST_F(TreeTest, IdleGoesToTheFirstChildUnderThePointEvenWhenItRefusesTheMouse) {
  A->Takes = false;
  Root.handleMouseIdle(35, 25);
  EXPECT_THAT(Journal.Lines, ElementsAre("A:idle(25,15,0)"));
}

// C starts at (105, 55) seen from the root, P's (100, 50) plus its own (5, 5). So (15, 15) becomes
// (-90, -40) and (500, 300) becomes (395, 245). The capture is held step by step, by the root for
// P and by P for C, and the release has to clear both.
TEST_F(TreeTest, CaptureChainSendsEveryEventToTheCapturedLeaf) {
  C->captureMouse(nullptr);
  EXPECT_EQ(Root.getCapture(), P);
  EXPECT_EQ(P->getCapture(), C);
  // Far outside C, even over A: coordinates relative to C, possibly negative.
  EXPECT_TRUE(Root.handleMouseMove(15, 15));
  EXPECT_TRUE(Root.handleLeftButtonUp(500, 300, 0));
  C->Takes = false;
  EXPECT_FALSE(Root.handleMouseAction(0, 0, 1));  // the captured child's answer, whatever it is
  EXPECT_THAT(Journal.Lines, ElementsAre("C:move(-90,-40,0)", "C:up(395,245,0)", "C:action(-105,-55,1)"));
  C->releaseMouse(nullptr);
  EXPECT_EQ(Root.getCapture(), nullptr);
  EXPECT_EQ(P->getCapture(), nullptr);
}

TEST_F(TreeTest, CaptureChecksCatchASecondCaptureAndAForeignRelease) {
  C->captureMouse(nullptr);
  // P still holds the capture for C. D can neither take it over nor give it back, and both
  // refusals leave the chain as it was.
  EXPECT_THAT(ErrorOf([&] { D->captureMouse(nullptr); }), HasSubstr("Capture==NULL"));
  EXPECT_THAT(ErrorOf([&] { D->releaseMouse(nullptr); }), HasSubstr("Capture==Component"));
  // cancelCapture from the root clears the chain top down, asking nobody.
  Root.cancelCapture();
  EXPECT_EQ(Root.getCapture(), nullptr);
  EXPECT_EQ(P->getCapture(), nullptr);
  EXPECT_TRUE(Journal.Lines.empty());
}

// A capture left behind would send later mouse events to a component outside the tree. After the
// removal C has no parent that deletes it, so the test does.
TEST_F(TreeTest, RemovingTheCapturedChildReleasesTheChainToTheRoot) {
  C->captureMouse(nullptr);
  P->removeChild(C);
  EXPECT_EQ(P->getCapture(), nullptr);
  EXPECT_EQ(Root.getCapture(), nullptr);
  EXPECT_EQ(C->Parent, nullptr);
  EXPECT_EQ(C->Next, nullptr);
  EXPECT_THAT(ChildNames(*P), ElementsAre("D"));
  delete C;
}

TEST_F(TreeTest, ChildListChecks) {
  // Loose and New live on the stack and must not end up in a list of Root, which would then hold
  // their addresses after the test.
  CProbeElement Loose(Journal, "L", 0, 0, 1, 1);
  EXPECT_THAT(ErrorOf([&] { Root.removeChild(&Loose); }), HasSubstr("Child->Parent==this"));
  // C already hangs in P, and a component can be in one child list only.
  EXPECT_THAT(ErrorOf([&] { Root.addChildFirst(C); }), HasSubstr("Child->Parent==NULL"));
  EXPECT_THAT(ErrorOf([&] { Root.addChildLast(nullptr); }), HasSubstr("Child!=NULL"));
  CProbeElement New(Journal, "N", 0, 0, 1, 1);
  EXPECT_THAT(ErrorOf([&] { Root.insertChildAfter(&Loose, &New); }), HasSubstr("Search!=NULL"));
  EXPECT_EQ(New.Parent, nullptr);
  // A leaf has no children.
  for (auto Call : std::vector<std::function<void()>>{[&] { A->getFirstChild(); }, [&] { A->getLastChild(); },
                                                      [&] { A->addChildFirst(&Loose); },
                                                      [&] { A->removeChild(&Loose); }, [&] { A->isChild(&Loose); }})
    EXPECT_THAT(ErrorOf(Call), HasSubstr(": not possible"));
}

TEST_F(TreeTest, ListOperations) {
  EXPECT_EQ(Root.getLastChild(), P);
  EXPECT_EQ(B->getPrevious(), A);
  EXPECT_EQ(A->getPrevious(), nullptr);
  EXPECT_TRUE(Root.isChild(B));
  EXPECT_FALSE(Root.isChild(C));
  // E goes directly behind A and not to the end. P is a composite without a probe name, so
  // ChildNames shows it as "?".
  auto* E = new CProbeElement(Journal, "E", 0, 0, 1, 1);
  Root.insertChildAfter(A, E);
  EXPECT_THAT(ChildNames(Root), ElementsAre("A", "E", "B", "?"));
}

// The pump's check of a posted component: held at any depth or as a stacked
// member; a removed one is no longer held.
TEST_F(TreeTest, TheTreeHoldsItsComponentsByAddress) {
  // Member hangs in no child list, only in the stack, so it proves that the search looks into
  // stacks as well. The stack itself lies one level down, in P.
  auto* Stack = new CGUIStackedComponent;
  auto* Member = new CProbeElement(Journal, "M", 0, 0, 1, 1);
  Stack->addMember(Member);
  P->addChildLast(Stack);
  for (const CGUIComponent* Held :
       {static_cast<CGUIComponent*>(&Root), static_cast<CGUIComponent*>(A), static_cast<CGUIComponent*>(C),
        static_cast<CGUIComponent*>(Stack), static_cast<CGUIComponent*>(Member)})
    EXPECT_TRUE(TreeHoldsComponent(&Root, Held));
  // The search goes downwards only: A belongs to the root and not to P. A null root or a null
  // component answers false instead of being refused.
  EXPECT_FALSE(TreeHoldsComponent(P, A));
  EXPECT_FALSE(TreeHoldsComponent(&Root, nullptr));
  EXPECT_FALSE(TreeHoldsComponent(nullptr, A));
  // B is still alive at the next check, so the answer changes with the removal and not with the
  // deletion.
  Root.removeChild(B);
  EXPECT_FALSE(TreeHoldsComponent(&Root, B));
  delete B;
}

TEST(ComponentTest, DefaultsAndChecks) {
  TJournal Journal;
  CProbeElement Leaf(Journal, "L", 3, 4, 5, 6);
  EXPECT_EQ(Leaf.getRect(), (TRect{3, 4, 5, 6}));
  EXPECT_THAT(ErrorOf([&] { Leaf.getPrevious(); }), HasSubstr("assertion failed, reason:\nParent!=NULL"));
  // A refused size must leave the rectangle as it was, which the check after the two calls
  // confirms. Zero is allowed, as the next call shows.
  EXPECT_THAT(ErrorOf([&] { Leaf.setSize(-1, 5); }), HasSubstr("assertion failed (_Width = -1)"));
  EXPECT_THAT(ErrorOf([&] { Leaf.setSize(5, -2); }), HasSubstr("(_Height = -2)"));
  EXPECT_EQ(Leaf.getRect(), (TRect{3, 4, 5, 6}));
  Leaf.setSize(0, 0);
  EXPECT_EQ(Leaf.getWidth(), 0);
  // The element's help: no help context, and marked as changed when one
  // was set.
  HelpContext = 7;
  HelpContextChanged = false;
  EXPECT_FALSE(Leaf.handleHelpRequest(0, 0));
  EXPECT_EQ(HelpContext, 0);
  EXPECT_TRUE(HelpContextChanged);
  // A null target fires nothing.
  TGUIEventTarget{}.fire();
  TGUIEventTarget{&Leaf, 17}.fire();
  EXPECT_THAT(Journal.Lines, ElementsAre("L:event(17,0,0)"));
}

// The child starts at (10, 10) but is 0 wide, so it covers no pixel and even its own corner misses
// it. Its height of 5 does not help.
TEST(ComponentTest, ZeroSizedChildIsNeverUnderThePoint) {
  TJournal Journal;
  CProbeComposite Root(0, 0, 100, 100);
  Root.addChildLast(new CProbeElement(Journal, "Z", 10, 10, 0, 5));
  EXPECT_FALSE(Root.handleLeftButtonDown(10, 10, 0));
  EXPECT_TRUE(Journal.Lines.empty());
}

// Children of names "1", "2", "3" in that order.
class SwapTest : public ::testing::Test {
 protected:
  // Child keeps the first order for good, "1" at index 0, while swaps only reorder the list in
  // Root. The table can therefore name children by index whatever was swapped before.
  void SetUp() override {
    for (const char* Name : {"1", "2", "3"})
      Root.addChildLast(Child[Name[0] - '1'] = new CProbeElement(J, Name, 0, 0, 1, 1));
  }
  TJournal J;
  CProbeComposite Root{0, 0, 10, 10};
  CProbeElement* Child[3] = {};
};

// The six pairs cover both neighbours and the two ends, each in both argument orders. Neighbours
// are the delicate case, because their links lead to each other. The same swap done twice restores
// 1, 2, 3, so every case starts from the same list.
TEST_F(SwapTest, Table) {
  struct TCase {
    int First, Second;
    std::vector<std::string> Order;
  };
  const TCase Cases[] = {
      {0, 1, {"2", "1", "3"}}, {1, 0, {"2", "1", "3"}}, {1, 2, {"1", "3", "2"}},
      {2, 1, {"1", "3", "2"}}, {0, 2, {"3", "2", "1"}}, {2, 0, {"3", "2", "1"}},
  };
  for (const TCase& Case : Cases) {
    Root.swapChildren(Child[Case.First], Child[Case.Second]);
    EXPECT_EQ(ChildNames(Root), Case.Order) << Case.First << " " << Case.Second;
    Root.swapChildren(Child[Case.First], Child[Case.Second]);
    EXPECT_THAT(ChildNames(Root), ElementsAre("1", "2", "3"));
  }
  EXPECT_THAT(ErrorOf([&] { Root.swapChildren(Child[1], Child[1]); }), HasSubstr("Before1!=Before2"));
}

// A negative position counts from the owner's far edge: x -10 in a width of 100 is 90. A size of 0
// or less also names a far edge, from which the position is taken off: x 5 with width -5 gives 100
// - 5 - 5 = 90, and y 5 with height 0 gives 50 - 5 = 45.
TEST(LayoutTest, ChildPositionAndGeometryCountNegativesFromTheFarEdge) {
  TJournal J;
  CProbeComposite Owner(0, 0, 100, 50);
  auto* Child = new CProbeElement(J, "C", 0, 0, 7, 7);
  Owner.addChildLast(Child);
  struct TCase {
    int X, Y, W, H;
    TRect Expected;
  };
  const TCase Cases[] = {
      {-10, -20, 7, 7, {90, 30, 7, 7}},  {5, 5, -5, 0, {5, 5, 90, 45}},
      {4, 15, -4, -4, {4, 15, 92, 31}},  // a content window's body
      {-15, 2, 12, 12, {85, 2, 12, 12}}, {0, 0, 0, 0, {0, 0, 100, 50}},
  };
  for (const TCase& Case : Cases) {
    Owner.setChildGeometry(Child, Case.X, Case.Y, Case.W, Case.H);
    EXPECT_EQ(Child->getRect(), Case.Expected) << Case.X << "," << Case.Y << "," << Case.W << "," << Case.H;
  }
  Owner.setChildPosition(Child, -10, -20);
  // The size left by the last case, 100 x 50, stays, although the child now reaches past its
  // owner.
  EXPECT_EQ(Child->getRect(), (TRect{90, 30, 100, 50}));  // the size plays no part
  // An owner without width has no far edge to count from, so it is refused before the child is
  // placed. Orphan then belongs to Empty, which is why Owner refuses it too.
  CProbeComposite Empty(0, 0, 0, 10);
  auto* Orphan = new CProbeElement(J, "O", 0, 0, 1, 1);
  Empty.addChildLast(Orphan);
  EXPECT_THAT(ErrorOf([&] { Empty.setChildPosition(Orphan, 1, 1); }), HasSubstr("Width>0"));
  EXPECT_THAT(ErrorOf([&] { Owner.setChildPosition(Orphan, 1, 1); }), HasSubstr("Child->Parent==this"));
}

// An offset of 5 and a far margin of -5 add room around the child: 40 + 5 + 5 = 50 and 20 + 5 + 5
// = 30. With -5 and 5 nothing is added and the owner takes the child's 40 x 20. The last argument
// decides whether the owner's own setSize runs, which the counter shows.
TEST(LayoutTest, FitToChild) {
  TJournal J;
  CProbeComposite Owner(0, 0, 1, 1);
  auto* Child = new CProbeElement(J, "C", 3, 3, 40, 20);
  Owner.addChildLast(Child);
  Owner.fitToChild(Child, 5, 5, -5, -5, false);
  EXPECT_EQ(Owner.getRect(), (TRect{0, 0, 50, 30}));
  EXPECT_EQ(Owner.VirtualSizeCalls, 1);  // only the constructor's
  Owner.fitToChild(Child, -5, -5, 5, 5, true);
  EXPECT_EQ(Owner.getRect(), (TRect{0, 0, 40, 20}));
  EXPECT_EQ(Owner.VirtualSizeCalls, 2);
  // The minimum wins over the 50 x 30 that the child and the margins alone would give.
  Owner.MinimumWidth = 162;
  Owner.MinimumHeight = 68;
  Owner.fitToChild(Child, 5, 5, -5, -5, false);
  EXPECT_EQ(Owner.getRect(), (TRect{0, 0, 162, 68}));
  EXPECT_EQ(Child->getRect(), (TRect{3, 3, 40, 20}));  // never moved
  Child->setSize(0, 20);
  EXPECT_THAT(ErrorOf([&] { Owner.fitToChild(Child, 0, 0, 0, 0, false); }), HasSubstr("(Child->getWidth() = 0)"));
}

TEST(LayoutTest, FitToChildrenWithMargins) {
  TJournal J;
  CProbeComposite Owner(0, 0, 1, 1);
  Owner.fitToChildrenWithMargins(3, 3, 3, 3, false);  // no children: nothing
  EXPECT_EQ(Owner.getRect(), (TRect{0, 0, 1, 1}));
  auto* Left = new CProbeElement(J, "L", 10, 5, 20, 10);
  auto* Right = new CProbeElement(J, "R", 30, 8, 20, 10);
  Owner.addChildLast(Left);
  Owner.addChildLast(Right);
  // The leftmost child starts at x 10 and the topmost at y 5; both edges go to 3, so Left moves by
  // (-7, -2) and Right goes from (30, 8) to (23, 6). The owner is sized from the old far edges: 50
  // + 3 + 3 = 56 and 18 + 3 + 3 = 24.
  Owner.fitToChildrenWithMargins(3, -3, -3, 3, false);
  EXPECT_EQ(Left->getRect(), (TRect{3, 3, 20, 10}));
  EXPECT_EQ(Right->getRect(), (TRect{23, 6, 20, 10}));
  // Extents measured before the move: the former offsets stay as room.
  EXPECT_EQ(Owner.getRect(), (TRect{0, 0, 56, 24}));
  EXPECT_THAT(J.Lines, ElementsAre());  // no handleParentMoved for the children's own moves
  // Left now ends at x -5 and Right at -30 + 20 = -10. No child reaches a positive width, so there
  // is nothing to fit to.
  Left->setPosition(-5, 3);
  Left->setSize(0, 10);
  Right->setPosition(-30, 0);
  EXPECT_THAT(ErrorOf([&] { Owner.fitToChildren(false); }), HasSubstr("assertion failed (Width = 0)"));
}

TEST(LayoutTest, ClipChildren) {
  TJournal J;
  for (bool RemoveCut : {false, true}) {
    CProbeComposite Owner(0, 0, 100, 50);
    // The probes report their destruction through these flags, so the test can tell what was
    // deleted without touching a freed child.
    bool InsideGone = false, RightGone = false, LeftGone = false, TopGone = false;
    auto* Inside = new CProbeElement(J, "I", 10, 10, 20, 20);
    auto* Right = new CProbeElement(J, "R", 90, 10, 20, 20);
    auto* Left = new CProbeElement(J, "L", -30, 10, 20, 20);
    auto* Top = new CProbeElement(J, "T", 10, -5, 20, 20);
    Inside->Destroyed = &InsideGone;
    Right->Destroyed = &RightGone;
    Left->Destroyed = &LeftGone;
    Top->Destroyed = &TopGone;
    for (CProbeElement* Child : {Inside, Right, Left, Top}) Owner.addChildLast(Child);
    // Right reaches from 90 to 110 in a width of 100 and keeps 10 pixels. Top starts at -5, so it
    // moves to 0 and its height falls from 20 to 15. Left ends at -10 and has no part inside.
    Owner.clipChildren(RemoveCut);
    EXPECT_FALSE(InsideGone);
    EXPECT_TRUE(LeftGone);  // wholly outside: deleted either way
    EXPECT_EQ(RightGone, RemoveCut);
    EXPECT_EQ(TopGone, RemoveCut);
    if (!RemoveCut) {
      EXPECT_EQ(Right->getRect(), (TRect{90, 10, 10, 20}));
      EXPECT_EQ(Top->getRect(), (TRect{10, 0, 20, 15}));
      EXPECT_THAT(ChildNames(Owner), ElementsAre("I", "R", "T"));
    } else {
      EXPECT_THAT(ChildNames(Owner), ElementsAre("I"));
    }
  }
}

TEST(LayoutTest, IsPointInChildCountsTheFarEdgesInside) {
  TJournal J;
  CProbeComposite Owner(0, 0, 100, 50);
  auto* Child = new CProbeElement(J, "C", 10, 10, 20, 20);
  Owner.addChildLast(Child);
  // The child covers 10 to 29 for the routing, but this test accepts 30 as well. Code that uses
  // one of the two must not expect the answer of the other.
  EXPECT_TRUE(Owner.isPointInChild(30, 30, Child));
  EXPECT_FALSE(Owner.handleLeftButtonDown(30, 30, 0));  // the routing does not
  EXPECT_FALSE(Owner.isPointInChild(31, 30, Child));
  EXPECT_FALSE(Owner.isPointInChild(10, 10, nullptr));
  CProbeElement Loose(J, "L", 10, 10, 20, 20);
  // Loose has the right place and size but hangs in another list, none at all, so the answer is
  // false.
  EXPECT_FALSE(Owner.isPointInChild(10, 10, &Loose));
}

TEST(CompositeTest, SetPositionTellsTheChildren) {
  TJournal J;
  CProbeComposite Owner(0, 0, 100, 50);
  Owner.addChildLast(new CProbeElement(J, "A", 1, 2, 3, 4));
  Owner.addChildLast(new CProbeElement(J, "B", 5, 6, 3, 4));
  // The children's positions are relative to the owner and stay the same. They are told because
  // their place on the screen has changed.
  Owner.setPosition(7, 8);
  EXPECT_EQ(Owner.getRect(), (TRect{7, 8, 100, 50}));
  EXPECT_THAT(J.Lines, ElementsAre("A:moved(1,2,0)", "B:moved(5,6,0)"));
}

TEST(CompositeTest, HelpRequestAddsTheOffsetsOfThePathToTheAnchor) {
  // A leaf that answers with handle 14 and its own size as the area.
  class CHelpLeaf : public CGUIElement {
   public:
    bool handleHelpRequest(int, int) override {
      SetHelpContext(14);
      HelpAnchor.width = Width;
      HelpAnchor.height = Height;
      return true;
    }
  };
  CProbeComposite Root(0, 0, 300, 300);
  auto* Window = new CProbeComposite(100, 50, 100, 100);
  auto* Leaf = new CHelpLeaf;
  Leaf->setPosition(10, 20);
  Leaf->setSize(30, 40);
  Root.addChildLast(Window);
  Window->addChildLast(Leaf);
  HelpAnchor = TRect{};
  HelpContext = 0;
  // (115, 75) less the window's (100, 50) and the leaf's (10, 20) is (5, 5), inside its 30 x 40.
  // The leaf fills in only its size; the way back adds 10 + 100 and 20 + 50 to the anchor.
  EXPECT_TRUE(Root.handleHelpRequest(115, 75));
  EXPECT_EQ(HelpContext, 14);
  EXPECT_EQ(HelpAnchor, (TRect{110, 70, 30, 40}));
  HelpContextChanged = false;
  // (5, 5) lies on the root alone, so the handle falls from 14 back to 0, and that counts as a
  // change.
  EXPECT_FALSE(Root.handleHelpRequest(5, 5));
  EXPECT_EQ(HelpContext, 0);
  EXPECT_TRUE(HelpContextChanged);
}

TEST(CompositeTest, HelpContextChangedOnlyOnANewHandle) {
  HelpContext = 3;
  HelpContextChanged = false;
  EXPECT_FALSE(SetHelpContext(3));
  EXPECT_FALSE(HelpContextChanged);
  EXPECT_TRUE(SetHelpContext(4));
  EXPECT_TRUE(SetHelpContext(4));  // stays set until the controller clears it
}

// Rule 2: a component deleted by its own handler goes after the handler
// returns.
TEST(DeferredDeletionTest, AHandlerDeletesItsOwnComponent) {
  TJournal J;
  CProbeComposite Root(0, 0, 100, 100);
  auto* Window = new CProbeComposite(0, 0, 50, 50);
  auto* Close = new CProbeElement(J, "X", 5, 5, 10, 10);
  auto* Behind = new CProbeElement(J, "Y", 5, 5, 10, 10);
  bool WindowGone = false, CloseGone = false;
  Window->Destroyed = &WindowGone;
  Close->Destroyed = &CloseGone;
  Root.addChildLast(Window);
  Root.addChildLast(Behind);
  Window->addChildLast(Close);
  // Close refuses the press, so the answer is false and Behind, which covers the same pixels,
  // would be next unless the walk stops.
  Close->Takes = false;
  Close->OnSlot = [&] {
    // The close button asks for its window to go; both must still be
    // usable until the handler has returned.
    Root.deleteChild(Window);
    EXPECT_FALSE(WindowGone);
    EXPECT_FALSE(CloseGone);
    EXPECT_EQ(Close->Name, "X");
  };
  EXPECT_FALSE(Root.handleLeftButtonDown(7, 7, 0));
  // Both are gone as soon as the outermost call has returned, and nothing is left waiting.
  EXPECT_TRUE(WindowGone);
  EXPECT_TRUE(CloseGone);
  EXPECT_EQ(GetNumberOfDeferredDeletions(), 0);
  // The walk stopped at the removed child: Y, which the press also lay on,
  // heard nothing.
  EXPECT_THAT(J.Lines, ElementsAre("X:down(2,2,0)"));
  EXPECT_THAT(ChildNames(Root), ElementsAre("Y"));
}

TEST(DeferredDeletionTest, AnEventHandlerDeletesItsComponentThroughFire) {
  TJournal J;
  CProbeComposite Root(0, 0, 100, 100);
  auto* Dialog = new CProbeElement(J, "D", 0, 0, 10, 10);
  bool Gone = false;
  Dialog->Destroyed = &Gone;
  Root.addChildLast(Dialog);
  Dialog->OnEvent = [&](int) {
    Root.deleteChild(Dialog);
    EXPECT_FALSE(Gone);
  };
  // Firing an event target counts as an event too: the deletion asked for inside it waits until
  // the handler is done.
  TGUIEventTarget{Dialog, 1}.fire();
  EXPECT_TRUE(Gone);
  // Outside any event a deletion is immediate.
  auto* Other = new CProbeElement(J, "O", 0, 0, 10, 10);
  bool OtherGone = false;
  Other->Destroyed = &OtherGone;
  Root.addChildLast(Other);
  Root.deleteChild(Other);
  EXPECT_TRUE(OtherGone);
}

// ---------------------------------------------------------------------------
// Stacked component.

TEST(StackedTest, ANewStackShowsNothing) {
  CProbeComposite Root(0, 0, 100, 100);
  auto* Stack = new CGUIStackedComponent;
  Root.addChildLast(Stack);
  Stack->setSize(10, 10);
  // The point lies inside the 10 x 10 stack, but no member is selected that could take the press.
  EXPECT_FALSE(Stack->handleLeftButtonDown(1, 1, 0));
  EXPECT_EQ(Stack->getPrevious(), nullptr);
  EXPECT_FALSE(Stack->isRemovable());
  EXPECT_THAT(ErrorOf([&] { Stack->getFirstChild(); }), HasSubstr("not possible"));
}

TEST(StackedTest, MembersSwitchAndAdoptTheirGeometry) {
  TJournal J;
  CProbeComposite Root(0, 0, 200, 200);
  auto* Stack = new CGUIStackedComponent;
  Root.addChildLast(Stack);
  Stack->setPosition(50, 60);
  Stack->setSize(10, 10);
  auto* First = new CProbeElement(J, "F", 1, 2, 30, 40);
  auto* Second = new CProbeElement(J, "S", 3, 4, 50, 60);
  EXPECT_EQ(Stack->addMember(First), 0);
  EXPECT_EQ(Stack->addMember(Second), 1);
  // A member added again is not listed twice; it keeps its first index, and the count stays at 2.
  EXPECT_EQ(Stack->addMember(First), 0);
  EXPECT_EQ(Stack->getNumberOfMembers(), 2);
  // With false the stack keeps its own rectangle. With true, further down, it takes over position
  // and size of the selected member.
  Stack->selectMember(0, false);
  EXPECT_EQ(Stack->getRect(), (TRect{50, 60, 10, 10}));
  EXPECT_TRUE(Stack->handleLeftButtonDown(7, 8, 0));  // points pass on unchanged
  Stack->selectMember(1, true);
  EXPECT_EQ(Stack->getRect(), (TRect{3, 4, 50, 60}));
  Stack->handleMouseIdle(1, 1);
  EXPECT_THAT(J.Lines, ElementsAre("F:down(7,8,0)", "S:idle(1,1,0)"));
  // -1 selects no member. There is no geometry to adopt then, so the rectangle stays even though
  // true was passed.
  Stack->selectMember(-1, true);
  EXPECT_EQ(Stack->getRect(), (TRect{3, 4, 50, 60}));
  EXPECT_FALSE(Stack->handleMouseMove(1, 1));
  // The members take the stack's parent and place, so that their capture
  // goes to the real parent.
  Stack->setPosition(20, 30);
  // Each member takes the stack's parent and position but keeps its own size, so Second is at (20,
  // 30) and still 50 x 60. Its capture then goes straight to Root, past the stack.
  Stack->syncMembers();
  EXPECT_EQ(First->Parent, &Root);
  EXPECT_EQ(Second->getRect(), (TRect{20, 30, 50, 60}));
  Stack->selectMember(1, false);
  Second->captureMouse(nullptr);
  EXPECT_EQ(Root.getCapture(), Second);
  Second->releaseMouse(nullptr);
}

TEST(StackedTest, AnIndexBeyondTheMembersIsRefusedAndChangesNothing) {
  TJournal J;
  CGUIStackedComponent Stack;
  Stack.addMember(new CProbeElement(J, "F", 0, 0, 5, 5));
  Stack.selectMember(0, false);
  // The index is checked before anything changes, so the selected member still gets its events
  // afterwards.
  EXPECT_THAT(ErrorOf([&] { Stack.selectMember(1, true); }), HasSubstr("Index<Count"));
  EXPECT_EQ(Stack.CurrentMember, 0);
  EXPECT_TRUE(Stack.handleLeftButtonUp(1, 1, 0));  // still forwarded to the valid member
}

}  // namespace
