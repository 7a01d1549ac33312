/*
 * Tests the page arithmetic of a container view, the checks of its constructor and the replacement
 * of views in the manager. The page tests start from a full first page and compare the object
 * types in page order together with the total, since an operation may change one without the
 * other. Refused calls are expected to throw TMyException and to leave the counts alone. The
 * manager tests share one singleton, which their fixture empties around each test.
 */
#include "world/tcontainerview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MyException.h"

namespace {

constexpr int Bag = 111;

TObjectInstance Obj(int Type) { return TObjectInstance(Type, 0); }

// The types of the page objects, in page order.
std::vector<int> PageTypes(const TContainerView& View) {
  std::vector<int> Types;
  for (int i = 0; i < View.getNumberOfObjects(); ++i)
    Types.push_back(View.GetObject(View.getIndexOfFirstObject() + i).Type);
  return Types;
}

// Takes a plain function pointer, so the lambdas in the table of cases must not capture anything.
// An exception of another type passes through and fails the test.
std::string ErrorText(void (*Action)()) {
  try {
    Action();
  } catch (const TMyException& Error) {
    return Error.getErrorMessage();
  }
  return "";
}

// A page of 8 slots showing objects 0..7 (types 1000..1007) of a container of
// 20, on its first page.
class FullPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each index equals the current page size, which InsertObject accepts as an append.
    for (int i = 0; i < 8; ++i) View.InsertObject(i, Obj(1000 + i));
  }
  // The total starts at 12 because the eight inserts of SetUp are counted as well, which makes 20.
  TContainerView View{3, Obj(Bag), "bag", false, true, true, 8, 12, 0};
};

TEST_F(FullPage, InsertOnThePageShiftsAndDropsTheLastObject) {
  View.InsertObject(3, Obj(2000));
  EXPECT_EQ(PageTypes(View), (std::vector<int>{1000, 1001, 1002, 2000, 1003, 1004, 1005, 1006}));
  EXPECT_EQ(View.getNumberOfTotalObjects(), 21);
}

TEST_F(FullPage, InsertRightAfterAFullPageLeavesThePage) {
  // Index 8 is one past the last object, the highest index an insert accepts here; the page grows
  // to nine and loses the new object again.
  View.InsertObject(8, Obj(2000));
  EXPECT_EQ(PageTypes(View), (std::vector<int>{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007}));
  EXPECT_EQ(View.getNumberOfTotalObjects(), 21);
}

TEST_F(FullPage, InsertOfAnObjectOffThePageOnlyCounts) {
  // Type 0 skips the page range checks, so index 15 is accepted although the page ends at 7.
  View.InsertObject(15, Obj(0));
  EXPECT_EQ(View.getNumberOfObjects(), 8);
  EXPECT_EQ(View.getNumberOfTotalObjects(), 21);
}

TEST_F(FullPage, DeleteOnThePage) {
  struct Case {
    int FollowUp;  // type of the object that moves up, 0 for none
    std::vector<int> Page;
  };
  for (const Case& C : {Case{0, {1000, 1002, 1003, 1004, 1005, 1006, 1007}},
                        Case{3000, {1000, 1002, 1003, 1004, 1005, 1006, 1007, 3000}}}) {
    // A copy for each case lets both start from the same eight objects and a total of 20.
    TContainerView Copy = View;
    Copy.DeleteObject(1, Obj(C.FollowUp));
    EXPECT_EQ(PageTypes(Copy), C.Page) << C.FollowUp;
    EXPECT_EQ(Copy.getNumberOfTotalObjects(), 19);
  }
}

TEST_F(FullPage, ChangeReplacesThePageObject) {
  View.ChangeObject(7, Obj(4000));
  EXPECT_EQ(View.GetObject(7).Type, 4000);
  // Unlike an insert, a change needs an object already at the index, so the end of the page is
  // refused.
  EXPECT_THROW(View.ChangeObject(8, Obj(4000)), TMyException);
  EXPECT_THROW(View.ChangeObject(2, Obj(0)), TMyException);
}

TEST_F(FullPage, RefusedOperationsChangeNothing) {
  EXPECT_THROW(View.InsertObject(9, Obj(2000)), TMyException);
  // Index 20 equals the total, the first value past the last object.
  EXPECT_THROW(View.DeleteObject(20, Obj(0)), TMyException);
  EXPECT_THROW(View.DeleteObject(-1, Obj(0)), TMyException);
  EXPECT_THROW(View.GetObject(8), TMyException);
  EXPECT_EQ(View.getNumberOfTotalObjects(), 20);
  EXPECT_EQ(View.getNumberOfObjects(), 8);
}

TEST(ContainerView, DeleteBeforeTheShownPageChangesOnlyTheTotal) {
  // The total goes from 6 to 8 with the two inserts and to 7 with the delete.
  TContainerView View(0, Obj(Bag), "bag", false, true, true, 4, 6, 4);
  View.InsertObject(4, Obj(1004));
  View.InsertObject(5, Obj(1005));
  View.DeleteObject(1, Obj(0));
  EXPECT_EQ(View.getIndexOfFirstObject(), 4);
  EXPECT_EQ(PageTypes(View), (std::vector<int>{1004, 1005}));
  EXPECT_EQ(View.getNumberOfTotalObjects(), 7);
  // The page starts at 4, so a real object at index 3 has no place in the vector.
  EXPECT_THROW(View.InsertObject(3, Obj(1)), TMyException);
}

TEST(ContainerView, ConstructorRefusesBadValues) {
  struct Case {
    const char* Reason;
    void (*Build)();
  };
  // Each Reason repeats the text of the constructor's condition, so rewording a condition there
  // means changing it here too. The last row fails because 5 % 4 is 1 while pagination is on.
  const Case Cases[] = {
      {"m_ID < TContainerViewManager::MAX_CONTAINER_VIEWS",
       [] { TContainerView(16, Obj(Bag), "bag", false, true, false, 4, 0, 0); }},
      {"m_Icon != 0", [] { TContainerView(0, Obj(0), "bag", false, true, false, 4, 0, 0); }},
      {"static_cast<int>(m_Name.size()) > 0", [] { TContainerView(0, Obj(Bag), "", false, true, false, 4, 0, 0); }},
      {"static_cast<int>(m_Name.size()) < TContainerViewManager::MAX_NAME_LENGTH",
       [] { TContainerView(0, Obj(Bag), std::string(30, 'a'), false, true, false, 4, 0, 0); }},
      {"m_NumberOfSlotsPerPage > 0", [] { TContainerView(0, Obj(Bag), "bag", false, true, false, 0, 0, 0); }},
      {"m_IndexOfFirstObject >= 0", [] { TContainerView(0, Obj(Bag), "bag", false, true, false, 4, 0, -1); }},
      {"m_IndexOfFirstObject <= m_NumberOfTotalObjects",
       [] { TContainerView(0, Obj(Bag), "bag", false, true, false, 4, 3, 4); }},
      {"!m_IsPaginationEnabled || (m_IndexOfFirstObject % m_NumberOfSlotsPerPage == 0)",
       [] { TContainerView(0, Obj(Bag), "bag", false, true, true, 4, 10, 5); }},
  };
  for (const Case& C : Cases) {
    const std::string Text = ErrorText(C.Build);
    EXPECT_NE(Text.find(std::string("reason:\n") + C.Reason), std::string::npos) << Text;
  }
  // A name of 29 characters and a first index off the page grid without
  // pagination are fine.
  EXPECT_NO_THROW(TContainerView(15, Obj(Bag), std::string(29, 'a'), true, false, false, 4, 10, 5));
}

class ContainerViewManagerTest : public ::testing::Test {
 protected:
  // The singleton outlives a test, so views left by an earlier one would change the free ids.
  void SetUp() override { Manager().CloseAllViews(); }
  void TearDown() override { Manager().CloseAllViews(); }
  static TContainerViewManager& Manager() { return *TSingleton<TContainerViewManager>::getInstance(); }
  static TContainerView* Open(int ID, const char* Name) {
    return Manager().OpenView(ID, Obj(Bag), Name, false, true, false, 8, 0, 0);
  }
};

TEST_F(ContainerViewManagerTest, OpenReplacesAndAFailedOpenKeepsTheOldView) {
  Open(2, "first");
  TContainerView* Second = Open(2, "second");
  EXPECT_EQ(Manager().FindView(2), Second);
  EXPECT_EQ(Manager().FindView(2)->getName(), "second");
  // The constructor throws before OpenView erases the entry, which is why the second view is still
  // found.
  EXPECT_THROW(Open(2, ""), TMyException);
  ASSERT_NE(Manager().FindView(2), nullptr);
  EXPECT_EQ(Manager().FindView(2)->getName(), "second");
  EXPECT_EQ(Manager().FindView(3), nullptr);
  Manager().CloseView(2);
  EXPECT_EQ(Manager().FindView(2), nullptr);
}

TEST_F(ContainerViewManagerTest, FreeIDIsTheLowestUnused) {
  EXPECT_EQ(Manager().GetFreeID(), 0);
  for (int ID : {0, 1, 3}) Open(ID, "bag");
  EXPECT_EQ(Manager().GetFreeID(), 2);
  // Ids 0, 1 and 3 are opened again and replaced, so 16 views exist afterwards, not 19.
  for (int ID = 0; ID < TContainerViewManager::MAX_CONTAINER_VIEWS; ++ID) Open(ID, "bag");
  EXPECT_EQ(Manager().GetFreeID(), 16);
}

}  // namespace
