/*
 * Collects processor, memory and clock facts from x86 instructions and from the text files under
 * /proc and /sys. Files are loaded by ReadTextFile and then parsed by functions that share one
 * bounded number reader, so overlong numbers are refused instead of wrapping. Unreadable or
 * malformed input becomes zero, false or an empty list, which callers treat as unknown. No state
 * is kept between calls.
 */
#include "platform/sys/Machine.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
// Defined as 0 or 1 on either branch and tested with #if, so the functions exist on other
// processors too and report false there.
#define ORVEK_HAVE_X86 1
#else
#define ORVEK_HAVE_X86 0
#endif

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <tuple>

namespace platform::sys {

bool HasCpuid() {
#if ORVEK_HAVE_X86
  return __get_cpuid_max(0, nullptr) != 0;
#else
  return false;
#endif
}

bool Cpuid(uint32_t Leaf, CpuidResult& Result) {
  // Cleared first, so a refused leaf leaves zeros and not the values of an earlier call.
  Result = CpuidResult{};
#if ORVEK_HAVE_X86
  unsigned A = 0, B = 0, C = 0, D = 0;
  if (__get_cpuid(Leaf, &A, &B, &C, &D) == 0) return false;
  Result.Eax = A;
  Result.Ebx = B;
  Result.Ecx = C;
  Result.Edx = D;
  return true;
#else
  (void)Leaf;
  return false;
#endif
}

bool ReadTimeStampCounter(uint64_t& Value) {
#if ORVEK_HAVE_X86
  Value = __rdtsc();
  return true;
#else
  Value = 0;
  return false;
#endif
}

bool ReadTextFile(const std::string& Path, std::string& Text) {
  Text.clear();
  std::ifstream In(Path, std::ios::binary);
  if (!In) return false;
  char Chunk[4096];
  // Reads until the end without asking for a size, since /proc files report a size of zero. The
  // limit is 256 chunks of 4096 bytes; a longer file is cut there and still counts as success.
  while (In && Text.size() < (1u << 20)) {
    In.read(Chunk, sizeof Chunk);
    // The last read usually comes up short and sets the fail bit, but gcount still tells how many
    // bytes arrived.
    Text.append(Chunk, static_cast<size_t>(In.gcount()));
  }
  // Reaching the end is normal; only a real read error counts as failure.
  return !In.bad();
}

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

// Reads an unsigned decimal number at Pos (after optional blanks). Refuses
// numbers above Limit.
bool ReadNumber(std::string_view Text, size_t& Pos, uint64_t Limit, uint64_t& Value) {
  while (Pos < Text.size() && (Text[Pos] == ' ' || Text[Pos] == '\t')) ++Pos;
  if (Pos >= Text.size() || !IsDigit(Text[Pos])) return false;
  Value = 0;
  while (Pos < Text.size() && IsDigit(Text[Pos])) {
    const uint64_t Digit = static_cast<uint64_t>(Text[Pos] - '0');
    // Tested before multiplying, so Value cannot overflow. With Limit 1048576 and Value 104857, a
    // digit 6 passes (1048570 / 10 = 104857) and a 7 is refused (1048569 / 10 = 104856). Limit
    // must be at least 9, or the subtraction wraps.
    if (Value > (Limit - Digit) / 10) return false;
    Value = Value * 10 + Digit;
    ++Pos;
  }
  return true;
}

// The text of the line starting with Key ("MemTotal:"), or nothing.
bool FindLine(std::string_view Text, std::string_view Key, std::string_view& Rest) {
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find('\n', Start);
    if (End == std::string_view::npos) End = Text.size();
    const std::string_view Line = Text.substr(Start, End - Start);
    // substr shortens itself to the line's length, so lines shorter than Key just do not match.
    if (Line.substr(0, Key.size()) == Key) {
      Rest = Line.substr(Key.size());
      return true;
    }
    Start = End + 1;
  }
  return false;
}

// The file must hold one number and nothing else but blanks. Value may already be changed when
// this returns false, so callers must reset it.
bool ReadSmallNumberFile(const std::string& Path, uint64_t& Value) {
  std::string Text;
  if (!ReadTextFile(Path, Text)) return false;
  size_t Pos = 0;
  if (!ReadNumber(Text, Pos, UINT64_MAX / 2, Value)) return false;
  while (Pos < Text.size() && IsBlank(Text[Pos])) ++Pos;
  return Pos == Text.size();
}

}  // namespace

uint64_t ParseMemTotalBytes(std::string_view MeminfoText) {
  std::string_view Rest;
  if (!FindLine(MeminfoText, "MemTotal:", Rest)) return 0;
  size_t Pos = 0;
  uint64_t Kib = 0;
  // This limit keeps the multiplication by 1024 below from overflowing.
  if (!ReadNumber(Rest, Pos, UINT64_MAX / 1024, Kib)) return 0;
  while (Pos < Rest.size() && (Rest[Pos] == ' ' || Rest[Pos] == '\t')) ++Pos;
  const std::string_view Unit = Rest.substr(Pos);
  if (Unit != "kB" && Unit != "kB\r") return 0;
  return Kib * 1024;
}

uint64_t PhysicalMemoryBytes(const std::string& ProcRoot) {
  std::string Text;
  if (!ReadTextFile(ProcRoot + "/meminfo", Text)) return 0;
  return ParseMemTotalBytes(Text);
}

// Reads "0-1,4,6-7" as three items, giving 0, 1, 4, 6, 7. An empty text and a malformed one both
// give an empty list, and one bad item discards the numbers before it.
std::vector<int> ParseCpuList(std::string_view Text) {
  constexpr uint64_t MaxNumber = 1u << 20;
  constexpr size_t MaxCount = 65536;
  std::vector<int> Result;
  while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
  if (Text.empty()) return Result;
  size_t Pos = 0;
  for (;;) {
    uint64_t First = 0, Last = 0;
    if (!ReadNumber(Text, Pos, MaxNumber, First)) return {};
    Last = First;
    if (Pos < Text.size() && Text[Pos] == '-') {
      ++Pos;
      if (!ReadNumber(Text, Pos, MaxNumber, Last) || Last < First) return {};
    }
    // Checked before the range is expanded, so "0-70000" is refused without storing its 70001
    // numbers.
    if (Result.size() + (Last - First + 1) > MaxCount) return {};
    for (uint64_t N = First; N <= Last; ++N) Result.push_back(static_cast<int>(N));
    if (Pos == Text.size()) return Result;
    if (Text[Pos] != ',') return {};
    // After a comma another number must follow, so "0," fails at the next ReadNumber.
    ++Pos;
  }
}

ProcessorTopology ReadProcessorTopology(const std::string& SysRoot) {
  ProcessorTopology Result;
  const std::string CpuRoot = SysRoot + "/devices/system/cpu";
  std::string Text;
  if (!ReadTextFile(CpuRoot + "/online", Text)) return Result;
  const std::vector<int> Online = ParseCpuList(Text);
  if (Online.empty()) return Result;

  std::set<uint64_t> Packages;
  // Core numbers may repeat in different packages or dies, so a core is identified by all three;
  // threads of one core collapse into a single entry.
  std::set<std::tuple<uint64_t, uint64_t, uint64_t>> Cores;
  for (int Cpu : Online) {
    const std::string Topology = CpuRoot + "/cpu" + std::to_string(Cpu) + "/topology/";
    uint64_t Package = 0, Die = 0, Core = 0;
    const bool HavePackage = ReadSmallNumberFile(Topology + "physical_package_id", Package);
    const bool HaveCore = ReadSmallNumberFile(Topology + "core_id", Core);
    // A failed read may have left part of a number behind, hence the explicit reset here and for
    // Package.
    if (!ReadSmallNumberFile(Topology + "die_id", Die)) Die = 0;
    if (!HavePackage) Package = 0;
    // Without a core number every logical processor counts as a core.
    if (!HaveCore) Core = (1ULL << 40) + static_cast<uint64_t>(Cpu);
    Packages.insert(Package);
    Cores.insert({Package, Die, Core});
  }
  Result.LogicalProcessors = static_cast<int>(Online.size());
  Result.Cores = static_cast<int>(Cores.size());
  Result.Packages = static_cast<int>(Packages.size());

  // A kernel without NUMA support has no node folder: one node holds all.
  Result.NumaNodes = 1;
  if (ReadTextFile(SysRoot + "/devices/system/node/online", Text)) {
    const std::vector<int> Nodes = ParseCpuList(Text);
    if (!Nodes.empty()) Result.NumaNodes = static_cast<int>(Nodes.size());
  }
  return Result;
}

int ParseCpuInfoMHz(std::string_view CpuinfoText) {
  size_t Start = 0;
  while (Start < CpuinfoText.size()) {
    size_t End = CpuinfoText.find('\n', Start);
    if (End == std::string_view::npos) End = CpuinfoText.size();
    std::string_view Line = CpuinfoText.substr(Start, End - Start);
    Start = End + 1;
    if (Line.substr(0, 7) != "cpu MHz") continue;
    const size_t Colon = Line.find(':');
    if (Colon == std::string_view::npos) continue;
    Line.remove_prefix(Colon + 1);
    size_t Pos = 0;
    uint64_t Whole = 0;
    // The first line with a colon decides: if its value is unreadable the result is 0, and later
    // processors are not tried.
    if (!ReadNumber(Line, Pos, 10000000, Whole)) return 0;
    // Round by the first decimal.
    if (Pos + 1 < Line.size() && Line[Pos] == '.' && IsDigit(Line[Pos + 1]) && Line[Pos + 1] >= '5') ++Whole;
    return static_cast<int>(Whole);
  }
  return 0;
}

int NominalProcessorClockMHz(const std::string& SysRoot, const std::string& ProcRoot) {
  const std::string Freq = SysRoot + "/devices/system/cpu/cpu0/cpufreq/";
  for (const char* Name : {"base_frequency", "cpuinfo_max_freq"}) {
    uint64_t Khz = 0;
    // The upper bound keeps the result within int. Adding 500 rounds to the nearest MHz, so
    // 1999600 kHz gives 2000.
    if (ReadSmallNumberFile(Freq + Name, Khz) && Khz > 0 && Khz < 1000000000ULL)
      return static_cast<int>((Khz + 500) / 1000);
  }
  std::string Text;
  if (!ReadTextFile(ProcRoot + "/cpuinfo", Text)) return 0;
  return ParseCpuInfoMHz(Text);
}

}  // namespace platform::sys
