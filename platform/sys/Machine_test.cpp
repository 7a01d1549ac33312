/*
 * Checks the parsers with fixed texts, the file readers against a small imitation of /proc and
 * /sys, and finally the real machine. FakeTree provides the temporary root and creates parent
 * folders as files are written. The last test can assert only relations, such as no more cores
 * than logical processors, because the actual numbers differ between machines.
 */
#include "platform/sys/Machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace platform::sys;
namespace fs = std::filesystem;

TEST(Machine, MemTotal) {
  // The zero cases are a wrong unit, a missing number, a number too large for the limit, and a
  // missing line. The second case has no final newline and its key is not on the first line.
  const std::pair<const char*, uint64_t> Cases[] = {
      {"MemTotal:       16303260 kB\nMemFree:  1 kB\n", 16303260ULL * 1024},
      {"MemFree: 1 kB\nMemTotal: 2 kB", 2048},
      {"MemTotal: 2 MB\n", 0},
      {"MemTotal: kB\n", 0},
      {"MemTotal: 99999999999999999999999 kB\n", 0},
      {"", 0},
  };
  for (const auto& [Text, Bytes] : Cases) EXPECT_EQ(ParseMemTotalBytes(Text), Bytes) << Text;
  EXPECT_GT(PhysicalMemoryBytes(), 0u);
}

TEST(Machine, CpuList) {
  // The last two fail for different reasons: 99999999 is above the largest accepted number, while
  // 0-70000 has acceptable ends but names too many processors.
  const std::pair<const char*, std::vector<int>> Cases[] = {
      {"0", {0}},
      {"0-3\n", {0, 1, 2, 3}},
      {"0-1,4,6-7", {0, 1, 4, 6, 7}},
      {"", {}},
      {"3-1", {}},
      {"0,", {}},
      {"a", {}},
      {"0-99999999", {}},
      {"0-70000", {}},
  };
  for (const auto& [Text, List] : Cases) EXPECT_EQ(ParseCpuList(Text), List) << Text;
}

TEST(Machine, CpuInfoMHz) {
  EXPECT_EQ(ParseCpuInfoMHz("processor\t: 0\ncpu MHz\t\t: 3399.906\n"), 3400);
  // The first processor's value wins even though the second differs.
  EXPECT_EQ(ParseCpuInfoMHz("cpu MHz : 2100.000\ncpu MHz : 800.0\n"), 2100);
  EXPECT_EQ(ParseCpuInfoMHz("cpu MHz : 2100.4"), 2100);
  EXPECT_EQ(ParseCpuInfoMHz("model name : x\n"), 0);
}

class FakeTree : public ::testing::Test {
 protected:
  void SetUp() override {
    Root =
        fs::temp_directory_path() / ("orvek-sys-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                     "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name can repeat between runs, so remains of an interrupted run are removed first.
    fs::remove_all(Root);
  }
  void TearDown() override { fs::remove_all(Root); }
  void Write(const std::string& Path, const std::string& Text) {
    const fs::path File = Root / Path;
    fs::create_directories(File.parent_path());
    std::ofstream(File) << Text;
  }
  fs::path Root;
};

TEST_F(FakeTree, Topology) {
  // Two packages of two cores with two threads each; cpu7 is offline.
  Write("devices/system/cpu/online", "0-6\n");
  // Both arrays are indexed by processor number. Processors 0 and 2 share package 0, core 0, and 4
  // and 6 share package 1, core 0. The distinct pairs are (0,0), (0,1), (1,0) and (1,1), so seven
  // processors make four cores. No die_id is written, so the die counts as 0.
  const int Package[] = {0, 0, 0, 0, 1, 1, 1};
  const int Core[] = {0, 1, 0, 1, 0, 1, 0};
  for (int Cpu = 0; Cpu < 7; ++Cpu) {
    const std::string Dir = "devices/system/cpu/cpu" + std::to_string(Cpu) + "/topology/";
    Write(Dir + "physical_package_id", std::to_string(Package[Cpu]) + "\n");
    Write(Dir + "core_id", std::to_string(Core[Cpu]) + "\n");
  }
  Write("devices/system/node/online", "0-1\n");
  const ProcessorTopology T = ReadProcessorTopology(Root.string());
  EXPECT_EQ(T.LogicalProcessors, 7);
  EXPECT_EQ(T.Cores, 4);
  EXPECT_EQ(T.Packages, 2);
  EXPECT_EQ(T.NumaNodes, 2);
}

TEST_F(FakeTree, TopologyWithoutDetails) {
  // With no topology files, each processor becomes its own core in package 0, and the missing node
  // list means one node.
  Write("devices/system/cpu/online", "0-3");
  const ProcessorTopology T = ReadProcessorTopology(Root.string());
  EXPECT_EQ(T.LogicalProcessors, 4);
  EXPECT_EQ(T.Cores, 4);
  EXPECT_EQ(T.Packages, 1);
  EXPECT_EQ(T.NumaNodes, 1);

  // An online list that does not parse is treated like a missing one, so the counts stay zero.
  Write("devices/system/cpu/online", "garbage");
  EXPECT_EQ(ReadProcessorTopology(Root.string()).LogicalProcessors, 0);
  fs::remove_all(Root);
  EXPECT_EQ(ReadProcessorTopology(Root.string()).Cores, 0);
}

TEST_F(FakeTree, NominalClock) {
  // Sources are added from the lowest precedence to the highest, so each new file must override
  // the result before it: 1999.6 rounds to 2000, then 4200000 kHz gives 4200, then 3400000 kHz
  // gives 3400.
  Write("proc/cpuinfo", "cpu MHz\t: 1999.6\n");
  const std::string Sys = (Root / "sys").string(), Proc = (Root / "proc").string();
  EXPECT_EQ(NominalProcessorClockMHz(Sys, Proc), 2000);
  Write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4200000\n");
  EXPECT_EQ(NominalProcessorClockMHz(Sys, Proc), 4200);
  Write("sys/devices/system/cpu/cpu0/cpufreq/base_frequency", "3400000\n");
  EXPECT_EQ(NominalProcessorClockMHz(Sys, Proc), 3400);
  fs::remove_all(Root);
  EXPECT_EQ(NominalProcessorClockMHz(Sys, Proc), 0);
}

TEST(Machine, ThisMachine) {
  const ProcessorTopology T = ReadProcessorTopology();
  EXPECT_GT(T.LogicalProcessors, 0);
  // Holds because one processor adds at most one core, and a package is counted only along with a
  // core in it.
  EXPECT_GE(T.LogicalProcessors, T.Cores);
  EXPECT_GE(T.Cores, T.Packages);
#if defined(__x86_64__)
  ASSERT_TRUE(HasCpuid());
  CpuidResult R;
  EXPECT_TRUE(Cpuid(0, R));
  EXPECT_GT(R.Eax, 0u);
  // The highest value without the top bit, so it is compared with the limit of the basic range and
  // not the extended one.
  EXPECT_FALSE(Cpuid(0x7FFFFFFFu, R));  // beyond the basic range
  EXPECT_EQ(R.Eax, 0u);
  uint64_t A = 0, B = 0;
  EXPECT_TRUE(ReadTimeStampCounter(A));
  EXPECT_TRUE(ReadTimeStampCounter(B));
  EXPECT_GE(B, A);
#endif
}

}  // namespace
