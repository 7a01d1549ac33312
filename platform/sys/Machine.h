// Facts about the machine for the system information: the processor's
// identification instruction and time-stamp counter, the physical memory,
// the processor topology and the processor's nominal clock. The readers of
// /proc and /sys take the folder they read from, and their parsers are
// separate, so that tests can give them fixed texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sys {

struct CpuidResult {
  uint32_t Eax = 0, Ebx = 0, Ecx = 0, Edx = 0;
};

// Whether this processor has the identification instruction (x86 only).
bool HasCpuid();
// Runs the identification instruction for Leaf (sub-leaf 0). A leaf above the
// highest one the processor offers (basic or extended range) gives zeros and
// false; so does a machine without the instruction.
bool Cpuid(uint32_t Leaf, CpuidResult& Result);
// The processor's time-stamp counter; false on a machine without one.
bool ReadTimeStampCounter(uint64_t& Value);

// Total physical memory in bytes from /proc/meminfo; 0 when unknown.
uint64_t PhysicalMemoryBytes(const std::string& ProcRoot = "/proc");
// The "MemTotal:" line of a meminfo text in bytes; 0 when it is missing or
// malformed.
uint64_t ParseMemTotalBytes(std::string_view MeminfoText);

struct ProcessorTopology {
  int NumaNodes = 0;
  int Packages = 0;
  int Cores = 0;
  int LogicalProcessors = 0;
};
// Counts from SysRoot/devices/system/{cpu,node}. All zero when the online
// processor list cannot be read.
ProcessorTopology ReadProcessorTopology(const std::string& SysRoot = "/sys");
// A kernel CPU list such as "0-3,8,10-11" as the numbers it names, in order;
// empty when the text is malformed or names more than 65536 numbers.
std::vector<int> ParseCpuList(std::string_view Text);

// The processor's nominal clock in MHz: cpufreq's base_frequency, else its
// cpuinfo_max_freq (both in kHz), else the first "cpu MHz" of /proc/cpuinfo
// rounded; 0 when none is readable.
int NominalProcessorClockMHz(const std::string& SysRoot = "/sys", const std::string& ProcRoot = "/proc");
// The first "cpu MHz" value of a cpuinfo text, rounded to whole MHz; 0 when
// there is none.
int ParseCpuInfoMHz(std::string_view CpuinfoText);

// Reads a small text file whole (at most 1 MiB); false when it cannot be read.
bool ReadTextFile(const std::string& Path, std::string& Text);

}  // namespace platform::sys
