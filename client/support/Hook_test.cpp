/*
 * Exercises hooks as entries of a table and alone: unregistered ones answer false, null or
 * nothing, registered ones pass their arguments on, and nullptr or {} empties them again. The
 * plain hook reports through the global Called, because a lambda with captures does not convert to
 * a function pointer; the stateful hook keeps its captures.
 */
#include "support/Hook.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Called;

int Twice(int Value) { return 2 * Value; }

struct TTable {
  THook<bool()> Shown;
  THook<const char*(int)> Name;
  THook<void(const char*)> Show;
  TStatefulHook<void(int)> Count;
};

TEST(Hook, UnregisteredHooksDoNothingAndAnswerTheDefault) {
  const TTable Table;
  EXPECT_FALSE(Table.Shown());
  EXPECT_EQ(Table.Name(3), nullptr);
  Table.Show("nothing");
  Table.Count(1);
  EXPECT_EQ(Table.Shown, nullptr);
  EXPECT_EQ(Table.Name, nullptr);
}

TEST(Hook, RegisteredFunctionsAreCalledUntilReset) {
  Called.clear();
  TTable Table{[] { return true; }, [](int) { return "named"; }, [](const char* Text) { Called = Text; }, {}};
  EXPECT_TRUE(Table.Shown());
  EXPECT_STREQ(Table.Name(1), "named");
  Table.Show("shown");
  EXPECT_EQ(Called, "shown");
  Table.Shown = nullptr;
  EXPECT_FALSE(Table.Shown());
  EXPECT_EQ(Table.Shown, nullptr);
  // Assigning {} puts the members back to empty hooks, so Name, still registered until here,
  // answers null.
  Table = {};
  EXPECT_EQ(Table.Name(1), nullptr);
}

TEST(Hook, AFunctionPointerIsHandedOnAsItIs) {
  THook<int(int)> Hook;
  Hook = Twice;
  EXPECT_EQ(Hook, &Twice);
  int (*HandedOn)(int) = Hook;
  EXPECT_EQ(HandedOn(4), 8);
  EXPECT_EQ(Hook(5), 10);
}

TEST(Hook, AStatefulHookKeepsItsCaptures) {
  int Total = 0;
  TStatefulHook<void(int)> Hook = [&Total](int Value) { Total += Value; };
  Hook(2);
  Hook(3);
  EXPECT_EQ(Total, 5);
  Hook = {};
  Hook(4);
  EXPECT_EQ(Total, 5);
}

}  // namespace
