/*
 * Tests that a singleton is created on first request, can be destroyed and created anew, and goes
 * at exit in reverse order of first use.
 */
#include "support/Singleton.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

class TCountStore : public TSingleton<TCountStore> {
 public:
  std::vector<int> Counts;
};

class TShopStore : public TSingleton<TShopStore> {
 public:
  // Written to stderr because that is the stream a death test matches against its pattern.
  ~TShopStore() override { std::fprintf(stderr, "[shop gone]"); }
};

class TPreyStore : public TSingleton<TPreyStore> {
 public:
  ~TPreyStore() override { std::fprintf(stderr, "[prey gone]"); }
};

TEST(Singleton, OneInstanceCreatedOnFirstRequest) {
  TCountStore* First = TCountStore::getInstance();
  EXPECT_TRUE(First->Counts.empty());
  First->Counts.push_back(3);
  EXPECT_EQ(TCountStore::getInstance(), First);
  EXPECT_EQ(TCountStore::getInstance()->Counts, std::vector<int>{3});
  TCountStore::destroyInstance();
  TCountStore::destroyInstance();  // a second time does nothing
  EXPECT_TRUE(TCountStore::getInstance()->Counts.empty());
}

TEST(SingletonDeathTest, ManagersGoAtExitInTheReverseOrderOfFirstUse) {
  // This style runs the test afresh in a new process, so no instance from another test exists
  // there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TShopStore::getInstance();
        TPreyStore::getInstance();
        TShopStore::getInstance();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^\\[prey gone\\]\\[shop gone\\]$");
}

}  // namespace
