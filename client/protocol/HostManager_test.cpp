/*
 * Checks a single host entry, then the shuffled list built from a table of eight made-up hosts.
 * The fixture saves the real table, installs its own and puts the saved rows back afterwards, so
 * each list test starts from known names and ports. The tests fix the seed, which makes the order
 * repeatable, and compare positions rather than names where the order does not matter.
 */
#include "protocol/HostManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/Compiler.h"
#include "support/MyException.h"

namespace {

TEST(HostManager, HostEntry) {
  THostData Host;
  EXPECT_EQ(Host.getAddressText(), "0.0.0.0");
  EXPECT_FALSE(Host.hasAddress());
  EXPECT_TRUE(Host.isEnabled());
  EXPECT_EQ(Host.getLastError(), 0);
  Host.setAddress(192, 0, 2, 1);
  EXPECT_EQ(Host.getAddressText(), "192.0.2.1");
  EXPECT_TRUE(Host.hasAddress());
  Host.setAddress(0, 0, 0, 9);
  EXPECT_TRUE(Host.hasAddress());
  Host.disable(10061);
  EXPECT_FALSE(Host.isEnabled());
  EXPECT_EQ(Host.getLastError(), 10061);
  // The copy has its own state: enabling Host afterwards must leave it disabled.
  THostData Copy = Host;
  Host.enable();
  EXPECT_FALSE(Copy.isEnabled());
  EXPECT_TRUE(Host.isEnabled());
  EXPECT_EQ(Host.getLastError(), 0);
}

class HostListTest : public ::testing::Test {
 protected:
  // GCC 12 at -O3 reports an overlapping copy of 2^63 bytes inside std::string at this function's end (a false
  // -Wrestrict of its string code); the copies are two bytes.
  ORVEK_GCC_IGNORE("-Wrestrict")
  void SetUp() override {
    // Has to be a copy taken before the replacement, because the returned reference points at
    // storage that later calls rewrite.
    Saved = GetLoginHostTable();
    std::vector<TLoginHostRow> Rows;
    // The digit in the name matches the port, h3 with 7003 for example, so a test can tell whether
    // a shuffled entry is still whole.
    for (int I = 0; I < LOGIN_HOST_ROWS; ++I) Rows.push_back({"h" + std::to_string(I), uint16_t(7000 + I)});
    SetLoginHostTable(Rows);
  }
  ORVEK_GCC_RESTORE
  void TearDown() override {
    SetLoginHostTable(Saved);
    ClearHostList();
  }
  static std::vector<std::string> Order() {
    std::vector<std::string> Names;
    for (auto It = hostsBegin(); It != hostsEnd(); ++It) Names.push_back(It->getHostName());
    return Names;
  }
  std::vector<TLoginHostRow> Saved;
};

TEST_F(HostListTest, TheDefaultTableHasEightRowsOnPort7171) {
  // Saved is checked because SetUp has already replaced the table that GetLoginHostTable returns.
  ASSERT_EQ(Saved.size(), 8u);
  for (const auto& Row : Saved) EXPECT_EQ(Row.Port, 7171);
}

TEST_F(HostListTest, ShuffleIsAPermutationThatDependsOnTheSeed) {
  std::set<std::vector<std::string>> Orders;
  for (uint32_t Seed : {1u, 2u, 12345u, 0xFFFFFFFFu}) {
    InitHostList(Seed);
    const auto Names = Order();
    std::vector<std::string> Sorted = Names;
    std::sort(Sorted.begin(), Sorted.end());
    EXPECT_EQ(Sorted, (std::vector<std::string>{"h0", "h1", "h2", "h3", "h4", "h5", "h6", "h7"}));
    EXPECT_EQ(m_CurrentHost, hostsBegin());
    for (auto It = hostsBegin(); It != hostsEnd(); ++It) {
      EXPECT_EQ(It->getPort(), 7000 + (It->getHostName()[1] - '0'));  // name and port stay together
    }
    Orders.insert(Names);
    InitHostList(Seed);
    EXPECT_EQ(Order(), Names);  // the same seed, the same order
  }
  // A single order for all four seeds would mean the seed has no effect. Two seeds may still agree
  // by chance, so more is not demanded.
  EXPECT_GT(Orders.size(), 1u);
}

TEST_F(HostListTest, WalkingThroughTheList) {
  InitHostList(7);
  // Disable the second entry: NextHost from the first skips it.
  auto Second = hostsBegin() + 1;
  Second->disable(10061);
  EXPECT_EQ(NextHost(), hostsBegin() + 2);
  // From the last entry there is nothing left to find, so NextHost gives the end, and disabling
  // there must raise the error.
  m_CurrentHost = hostsEnd() - 1;
  EXPECT_EQ(NextHost(), hostsEnd());
  try {
    DisableCurrentHost(10060);
    ADD_FAILURE() << "no error";
  } catch (const TMyException& Error) {
    const std::string Text = Error.getErrorMessage();
    // The condition is the last line of the error text; without a line break rfind gives npos, and
    // adding 1 wraps to 0, which takes the whole text.
    EXPECT_EQ(Text.substr(Text.rfind('\n') + 1), "m_CurrentHost != hostsEnd()");
    EXPECT_NE(Text.find("HostManager"), std::string::npos);
  }
  // Only the second entry is disabled, so the refused call above changed no host.
  for (auto It = hostsBegin(); It != hostsEnd(); ++It) EXPECT_EQ(It->isEnabled(), It != Second);
  m_CurrentHost = hostsBegin();
  DisableCurrentHost(200005);
  EXPECT_EQ(hostsBegin()->getLastError(), 200005);
  RestartHostList();
  for (auto It = hostsBegin(); It != hostsEnd(); ++It) EXPECT_TRUE(It->isEnabled());
  EXPECT_EQ(m_CurrentHost, hostsBegin());
  // Appending moves the current position back to the first entry.
  m_CurrentHost = hostsEnd();
  AddHost()->setHostName("extra");
  EXPECT_EQ(m_CurrentHost, hostsBegin());
  // The end is asked for again since appending may have moved the entries and made older iterators
  // invalid.
  EXPECT_EQ((hostsEnd() - 1)->getHostName(), "extra");
}

}  // namespace
