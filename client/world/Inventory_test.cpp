/*
 * Exercises the body positions, both trade offers, the item counts and the common reset, including
 * calls that must be refused. Refusals are recognised by the text of the failed condition in the
 * exception, so rewording a check in the inventory code breaks these tests. The inventory state
 * outlives a single test, which is why the fixture resets it before and after each one.
 */
#include "world/Inventory.h"

#include <gtest/gtest.h>

#include <string>

#include "support/MyException.h"
#include "world/tcontainerview.h"

namespace {

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. An action that
// does not throw gives an empty text, which Reason then reports as no match.
std::string ErrorText(void (*Action)()) {
  try {
    Action();
  } catch (const TMyException& Error) {
    return Error.getErrorMessage();
  }
  return "";
}

// The condition must follow directly after the "reason:" line; whatever text comes after it, such
// as values, is ignored.
bool Reason(void (*Action)(), const std::string& Expected) {
  return ErrorText(Action).find("reason:\n" + Expected) != std::string::npos;
}

TInventoryStorage& Storage() { return *TSingleton<TInventoryStorage>::getInstance(); }

class InventoryTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetInventory(); }
  void TearDown() override { ResetInventory(); }
};

TEST_F(InventoryTest, BodyPositionsOneToTwelve) {
  // The two ends of the valid range; 0 and 13 below are the first positions outside it.
  for (int Position : {1, 12}) {
    SetInventoryObject(TObjectInstance(100 + Position, 3), Position);
    EXPECT_EQ(GetInventoryObject(Position).Type, 100 + Position);
  }
  DeleteInventoryObject(12);
  EXPECT_EQ(GetInventoryObject(12).Type, 0);
  // The unary plus turns each lambda into a function pointer. Without it the entries would have
  // different types and could not share one list. Deleting at position 0 reports the same
  // condition because it goes through the same slot check.
  for (auto Action : {+[] { SetInventoryObject(TObjectInstance(100, 0), 0); },
                      +[] { SetInventoryObject(TObjectInstance(100, 0), 13); }, +[] { GetInventoryObject(13); },
                      +[] { DeleteInventoryObject(0); }}) {
    EXPECT_TRUE(Reason(Action, "In(Position, 1, BODY_POSITIONS)")) << ErrorText(Action);
  }
}

// Takes the own offer from empty to full. The order matters: the name can be read only after an
// object is in, and a second start is refused from then on.
TEST_F(InventoryTest, OwnOffer) {
  EXPECT_TRUE(Reason(
      +[] { GetOwnOfferName(); }, "OwnOffer.Count>0"));
  // 29 characters is the longest name accepted; the counter offer test shows that 30 fails.
  EXPECT_TRUE(InitOwnOffer(std::string(29, 'n').c_str()));
  AddOwnOfferObject(TObjectInstance(200, 1));
  EXPECT_EQ(std::string(GetOwnOfferName()), std::string(29, 'n'));
  EXPECT_EQ(GetOwnOfferObject(0).Type, 200);
  EXPECT_TRUE(Reason(
      +[] { GetOwnOfferObject(1); }, "In(Position,0,OwnOffer.Count-1)"));
  EXPECT_TRUE(Reason(
      +[] { InitOwnOffer("again"); }, "OwnOffer.Count==0"));
  // Starts at 1 because one object is already in, so the loop ends with exactly OBJECTS_PER_OFFER.
  for (int i = 1; i < OBJECTS_PER_OFFER; ++i) AddOwnOfferObject(TObjectInstance(200 + i, 0));
  EXPECT_TRUE(Reason(
      +[] { AddOwnOfferObject(TObjectInstance(300, 0)); }, "OwnOffer.Count<OBJECTS_PER_OFFER"));
  // The refused object must not have raised the count.
  EXPECT_EQ(GetOwnOffer().Count, OBJECTS_PER_OFFER);
}

// Unlike the own offer, the counter offer may be started again while it holds objects. The two
// objects for "Partner" must then be gone, so the new one sits at position 0 and the count is 1.
TEST_F(InventoryTest, CounterOffer) {
  EXPECT_TRUE(Reason(
      +[] { InitCounterOffer(std::string(30, 'n').c_str()); }, "strlen(Name)<CHARACTER_NAME_LENGTH"));
  EXPECT_TRUE(Reason(
      +[] { InitCounterOffer(nullptr); }, "Name!=NULL"));
  InitCounterOffer("Partner");
  AddCounterOfferObject(TObjectInstance(201, 0));
  AddCounterOfferObject(TObjectInstance(202, 0));
  // A second counter offer while one is shown replaces it.
  InitCounterOffer("Other");
  AddCounterOfferObject(TObjectInstance(203, 0));
  EXPECT_STREQ(GetCounterOfferName(), "Other");
  EXPECT_EQ(GetCounterOffer().Count, 1);
  EXPECT_EQ(GetCounterOfferObject(0).Type, 203);
  EXPECT_TRUE(Reason(
      +[] { GetCounterOfferObject(-1); }, "In(Position,0,CounterOffer.Count-1)"));
  EXPECT_TRUE(Reason(
      +[] { GetCounterOfferObject(1); }, "In(Position,0,CounterOffer.Count-1)"));
}

// Looks up each listed item, then four that are missing: (300, 3) and (400, 0) lie past the last
// entry, (100, 1) and (150, 0) fall in gaps, where the search stops at a different item.
TEST_F(InventoryTest, CountsAreFoundWhateverTheOrderTheyCameIn) {
  EXPECT_EQ(Storage().GetCount(100, 0), 0);
  // Out of order, as a faulty or hostile server might send it.
  Storage().SetItems({{300, 2, 7}, {100, 0, 5}, {300, 1, 9}, {200, 0, 1}, {120, 255, 4}});
  struct Case {
    int Type, Data, Count;
  };
  for (const Case& C : {Case{100, 0, 5}, Case{120, 255, 4}, Case{200, 0, 1}, Case{300, 1, 9}, Case{300, 2, 7},
                        Case{300, 3, 0}, Case{100, 1, 0}, Case{150, 0, 0}, Case{400, 0, 0}}) {
    EXPECT_EQ(Storage().GetCount(C.Type, C.Data), C.Count) << C.Type << "/" << C.Data;
  }
}

// Fills each kind of state first, so that the zeros after the reset are not just the starting
// values.
TEST_F(InventoryTest, ResetClearsEverything) {
  SetInventoryObject(TObjectInstance(150, 0), 5);
  InitOwnOffer("Me");
  AddOwnOfferObject(TObjectInstance(150, 0));
  InitCounterOffer("You");
  AddCounterOfferObject(TObjectInstance(150, 0));
  Storage().SetItems({{150, 0, 3}});
  TSingleton<TContainerViewManager>::getInstance()->OpenView(1, TObjectInstance(111, 0), "bag", false, true, false, 8,
                                                             0, 0);
  ResetInventory();
  for (int Position = 1; Position <= BODY_POSITIONS; ++Position) EXPECT_EQ(GetInventoryObject(Position).Type, 0);
  EXPECT_EQ(TSingleton<TContainerViewManager>::getInstance()->GetNumberOfViews(), 0);
  EXPECT_EQ(GetOwnOffer().Count, 0);
  EXPECT_EQ(GetCounterOffer().Count, 0);
  EXPECT_EQ(Storage().GetCount(150, 0), 0);
}

}  // namespace
