/*
 * Checks the gathering of the machine's facts, the cleaning of processor and video card names and
 * the 47-byte block, without depending on the hardware for most cases. A fake source answers with
 * fixed facts, GatherSystemInformation turns them into a record, and the record is compared field
 * by field or written out and compared byte by byte. The smaller steps are also called directly
 * with tables of inputs and results. Near the end, one test gathers from the real machine and can
 * check only ranges and relations. The last test changes program-wide renderer variables and puts
 * them back.
 */
#include "support/tsysteminformation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "graphics/Surface.h"
#include "support/MyException.h"

namespace {

// A machine made of fixed facts.
class FakeSources : public TSystemInformationSources {
 public:
  // The processor leaf 0 below copies bytes 0 to 11 of this text, so a replacement needs at least
  // 12 characters.
  std::string Vendor = "GenuineIntel";
  std::string Brand = "       Intel(R) Core(TM) i7-2600 CPU @ 3.40GHz";
  uint32_t Signature = 0x000206A7;  // family 6, extended model 2, model 10
  uint32_t FeaturesEDX = 0xBFEBFBFF, FeaturesECX = 0x7FFAFBFF;
  // 200 ms are 200000 microseconds, and 680000000 / 200000 gives 3400 ticks per microsecond, which
  // is 3400 MHz.
  uint64_t TscStart = 0, TscTicks = 680000000;  // 3400 MHz over 0.2 s
  // 1 ms in nanoseconds; it divides the fifth of a second evenly, so the measurement ends without
  // overshoot.
  uint64_t NanosecondsPerRead = 1000000;
  // Makes every source that calls fail() throw. hasCpuid and nanoseconds do not call it and keep
  // answering.
  bool Throw = false;
  bool Cpuid = true;
  TDisplayAdapter Adapter{"", 1920, 1080, 60};

  // Runs first in the sources that use it, so an output argument is still untouched when the
  // exception leaves.
  void fail() {
    if (Throw) throw std::runtime_error("source failed");
  }
  int operatingSystem() override {
    fail();
    return OS_LINUX_UNKNOWN;
  }
  std::string countryCode() override {
    fail();
    return "DEU";
  }
  uint64_t physicalMemoryBytes() override {
    fail();
    return 16ULL << 30;
  }
  bool hasCpuid() override { return Cpuid; }
  TCpuidRegisters cpuid(uint32_t Leaf) override {
    fail();
    TCpuidRegisters R;
    // Copies four characters into a register value, first character in the lowest byte on a
    // little-endian machine, as CPUID delivers text. memcpy avoids an unaligned read; the text
    // must reach at least to At + 4.
    auto Word = [](const std::string& Text, size_t At) {
      uint32_t W = 0;
      std::memcpy(&W, Text.data() + At, 4);
      return W;
    };
    if (Leaf == 0) {
      R.Eax = 13;
      // CPUID spreads the vendor over EBX, EDX, ECX in that order: "Genu", "ineI", "ntel". Filling
      // ECX before EDX would give "GenuntelineI".
      R.Ebx = Word(Vendor, 0);
      R.Edx = Word(Vendor, 4);
      R.Ecx = Word(Vendor, 8);
    } else if (Leaf == 1) {
      // The members are declared Eax, Ebx, Ecx, Edx, so the ECX features come before the EDX ones
      // here.
      R = {Signature, 0, FeaturesECX, FeaturesEDX};
    } else if (Leaf == 0x80000000u) {
      // The highest extended leaf on offer; it covers the three brand leaves and 0x80000008.
      R.Eax = 0x80000008u;
    } else if (Leaf >= 0x80000002u && Leaf <= 0x80000004u) {
      std::string Padded = Brand;
      // Three leaves of four registers carry 3 * 16 = 48 bytes. Padding with zeros keeps the last
      // copies inside the string, and a longer brand is cut.
      Padded.resize(48, '\0');
      // Leaf 0x80000003, for example, starts at byte 16 and delivers bytes 16 to 31.
      const size_t At = 16 * (Leaf - 0x80000002u);
      R = {Word(Padded, At), Word(Padded, At + 4), Word(Padded, At + 8), Word(Padded, At + 12)};
    } else if (Leaf == 0x80000008u) {
      R.Ecx = 7;
    }
    // A leaf not handled above answers with four zeros.
    return R;
  }
  bool processorCounts(TProcessorCounts& Counts) override {
    fail();
    // In the order of the struct: one NUMA node, one package, four cores, eight logical
    // processors.
    Counts = {1, 1, 4, 8};
    return true;
  }
  int nominalClockMHz() override {
    fail();
    // One more than the measured 3400, so that mixing up the two clock fields would show.
    return 3401;
  }
  bool timeStampCounter(uint64_t& Ticks) override {
    fail();
    // The first read gives the start value and each later one the start plus TscTicks, however
    // often the counter is read. TscReads is not reset, so an object serves one measurement; a
    // second would see no difference between its reads.
    Ticks = TscStart + (TscReads++ == 0 ? 0 : TscTicks);
    return true;
  }
  uint64_t nanoseconds() override {
    // Time passes only by being read, so waiting on this clock costs no real fifth of a second. A
    // step of 0 would make it stand still.
    Now += NanosecondsPerRead;
    return Now;
  }
  bool displayAdapter(TDisplayAdapter& A) override {
    fail();
    A = Adapter;
    return true;
  }
  int videoMemoryMiB() override {
    fail();
    return 0;
  }
  TRenderCapabilities renderCapabilities() override {
    fail();
    return {};
  }

  int TscReads = 0;
  // Starts at 5 s and not at 0, so a measurement has to work with differences.
  uint64_t Now = 5000000000ULL;
};

std::vector<uint8_t> Block(const TSystemInformation& Info) {
  // The filler is not zero, so a byte that the writer skips inside the block shows up as 0xEE
  // instead of passing for an empty field.
  std::vector<uint8_t> Bytes(SYSTEM_INFORMATION_SIZE + 3, 0xEE);
  WriteSystemInformation(Info, Bytes.data());
  EXPECT_EQ(Bytes[47], 0xEE);  // nothing written behind the block
  Bytes.resize(SYSTEM_INFORMATION_SIZE);
  return Bytes;
}

void SetText(char (&Field)[10], const char* Text) {
  // Clears what an earlier text left, since the bytes behind a short name also go into the block.
  // Text may have at most nine characters if the field is to keep a terminator.
  std::memset(Field, 0, sizeof Field);
  std::memcpy(Field, Text, std::strlen(Text));
}

TEST(SystemInformationBlock, LayoutOfAHandFilledRecord) {
  TSystemInformation Info;
  Info.m_OSVersion = 109;
  std::memcpy(Info.m_CountryCode, "DEU", 4);
  Info.m_PhysicalMemory = 0x1234;
  Info.m_ProcessorVendor = 3;
  Info.m_ProcessorType = 45;
  Info.m_ProcessorFamilies = 0x04030201;
  SetText(Info.m_ProcessorName, "-2600 @ 3");  // nine characters: no terminator
  Info.m_NumaNodes = 2;
  Info.m_ProcessorPackages = 1;
  Info.m_ProcessorCores = 16;     // low four bits: 0
  Info.m_LogicalProcessors = 17;  // low four bits: 1
  Info.m_RegistryClock = 3401;
  Info.m_MeasuredClock = 3399;
  Info.m_VideoFamilies = 0x80000280;
  SetText(Info.m_VideoName, "970");
  Info.m_VideoMemory = 4096;
  Info.m_ScreenWidth = 1920;
  Info.m_ScreenHeight = 1080;
  Info.m_RefreshRate = 60;

  // Numbers are stored low byte first: 3401 is 0x0D49 and appears as 0x49, 0x0D at offset 23. Four
  // counts share two bytes, high half first: nodes 2 and packages 1 make 0x21, cores 16 and
  // logical processors 17 keep only their low four bits and make 0x01. Each name takes nine bytes,
  // without the tenth of its field.
  const std::vector<uint8_t> Expected = {109,  'D',  'E',  'U',  0x34, 0x12, 3,    45,   0x01, 0x02, 0x03, 0x04,
                                         '-',  '2',  '6',  '0',  '0',  ' ',  '@',  ' ',  '3',  0x21, 0x01, 0x49,
                                         0x0D, 0x47, 0x0D, 0x80, 0x02, 0x00, 0x80, '9',  '7',  '0',  0,    0,
                                         0,    0,    0,    0,    0x00, 0x10, 0x80, 0x07, 0x38, 0x04, 60};
  ASSERT_EQ(Expected.size(), 47u);
  EXPECT_EQ(Block(Info), Expected);
}

TEST(SystemInformationBlock, OutOfRangeValuesBecomeZero) {
  const struct {
    // A pointer to member lets one table run over different int fields of the record.
    int TSystemInformation::*Field;
    int Value;
    size_t Offset;
    size_t Size;
    std::vector<uint8_t> Bytes;
  } Cases[] = {
      {&TSystemInformation::m_OSVersion, 255, 0, 1, {255}},
      {&TSystemInformation::m_OSVersion, 256, 0, 1, {0}},
      {&TSystemInformation::m_OSVersion, -1, 0, 1, {0}},
      {&TSystemInformation::m_PhysicalMemory, 65535, 4, 2, {0xFF, 0xFF}},
      {&TSystemInformation::m_PhysicalMemory, 80000, 4, 2, {0, 0}},
      {&TSystemInformation::m_ProcessorVendor, 300, 6, 1, {0}},
      {&TSystemInformation::m_ProcessorType, 126, 7, 1, {126}},
      {&TSystemInformation::m_RegistryClock, 70000, 23, 2, {0, 0}},
      {&TSystemInformation::m_MeasuredClock, -5, 25, 2, {0, 0}},
      {&TSystemInformation::m_VideoMemory, 65536, 40, 2, {0, 0}},
      {&TSystemInformation::m_ScreenWidth, -1920, 42, 2, {0, 0}},
      {&TSystemInformation::m_ScreenHeight, 1440, 44, 2, {0xA0, 0x05}},
      {&TSystemInformation::m_RefreshRate, 256, 46, 1, {0}},
  };
  for (const auto& C : Cases) {
    // A new record for each case, so that no value of an earlier case remains.
    TSystemInformation Info;
    Info.*C.Field = C.Value;
    const std::vector<uint8_t> Bytes = Block(Info);
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin() + C.Offset, Bytes.begin() + C.Offset + C.Size), C.Bytes)
        << C.Value << " at " << C.Offset;
  }
}

TEST(SystemInformationBlock, NullArrayIsAnError) {
  TSystemInformation Info;
  try {
    WriteSystemInformation(Info, nullptr);
    FAIL();
  } catch (const TMyException& E) {
    const std::string M = E.getErrorMessage();
    // Two nested messages are expected, the failed write outside and the failed check inside. The
    // searched parts begin at the colon, which leaves open what stands in front of it.
    EXPECT_NE(M.find(": failed to write to byte array, reason:\n"), std::string::npos) << M;
    EXPECT_NE(M.find(": assertion failed, reason:\nByteArray != NULL"), std::string::npos) << M;
  }
}

TEST(SystemInformation, ProcessorBrandCleaning) {
  // Bits are the family numbers that GetProcessorFamilyName names. Recognised words and marks
  // leave the text and the rest is cut to nine characters: "-2600 @ 3.40GHZ" becomes "-2600 @ 3".
  const struct {
    const char* Brand;  // as the processor gives it
    std::vector<int> Bits;
    const char* Name;
  } Cases[] = {
      {"Intel(R) Core(TM) i7-2600 CPU @ 3.40GHz", {4, 12}, "-2600 @ 3"},
      {"       Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz", {4, 9}, "E5-2680 V"},
      {"Intel(R) Pentium(R) Dual-Core  CPU      E5200  @ 2.50GHz", {2, 4, 5}, "E5200 @ 2"},
      {"AMD Athlon(tm) 64 X2 Dual Core Processor 4200+", {2, 14, 18}, "64 X2 420"},
      {"AMD Phenom(tm) II X4 965 Processor", {14, 20}, "II X4 965"},
      {"Intel(R) Core(TM)2 Quad-Core CPU Q6600", {3, 4, 11}, "Q6600"},
      {"VIA Eden Processor 1200MHz", {27, 29}, "1200MHZ"},
      {"Intel(R)(R) Atom(TM)(TM) N270", {4, 8}, "N270"},
      {"", {}, ""},
      {"     ", {}, ""},
  };
  for (const auto& C : Cases) {
    std::string Upper = C.Brand;
    // CleanProcessorBrand expects upper-case text. The cast matters because toupper is undefined
    // for negative char values.
    for (char& Ch : Upper) Ch = static_cast<char>(std::toupper(static_cast<unsigned char>(Ch)));
    TSystemInformation Info;
    CleanProcessorBrand(Info, Upper);
    uint32_t Bits = 0;
    for (int B : C.Bits) Bits |= 1u << B;
    EXPECT_EQ(Info.m_ProcessorFamilies, Bits) << C.Brand;
    // Bounded by the size of the field, so a missing terminator cannot make the comparison read
    // past it; the next check then reports it.
    EXPECT_EQ(std::string(Info.m_ProcessorName, strnlen(Info.m_ProcessorName, 10)), C.Name) << C.Brand;
    EXPECT_EQ(Info.m_ProcessorName[9], 0);
  }
}

TEST(SystemInformation, VideoCardNameCleaningAndDescriptions) {
  // One row checks both steps: the name is cleaned into the record, then the description is built
  // from that record. Unlike in the processor brands, "(R)" stays and uses up three of the nine
  // characters. With families but no remaining name, the description ends in a blank.
  const struct {
    const char* Name;
    std::vector<int> Bits;
    const char* Cleaned;
    const char* Description;
  } Cases[] = {
      {"NVIDIA Corporation GeForce GTX 970", {7, 9}, "970", "NVIDIA GeForce GTX 970"},
      {"ATI Mobility Radeon HD 5650", {1, 2, 5}, "5650", "ATI Mobility Radeon HD 5650"},
      {"Radeon X1300", {6}, "X1300", "ATI Radeon X1300"},  // the maker is added
      {"Mobile Intel(R) 965 Express Chipset Family", {16, 17}, "(R) 965 E", "Mobile Intel (R) 965 E"},
      {"Matrox Parhelia", {19, 22}, "", "Matrox Parhelia "},
      {"", {}, "", ""},
  };
  for (const auto& C : Cases) {
    TSystemInformation Info;
    CleanVideoCardName(Info, C.Name);
    uint32_t Bits = 0;
    for (int B : C.Bits) Bits |= 1u << B;
    EXPECT_EQ(Info.m_VideoFamilies, Bits) << C.Name;
    EXPECT_STREQ(Info.m_VideoName, C.Cleaned) << C.Name;
    EXPECT_EQ(GetVideoCardDescription(Info), C.Description) << C.Name;
  }
}

TEST(SystemInformation, ProcessorDescriptionAddsTheMaker) {
  TSystemInformation Info;
  // No maker bit is set, yet "Intel" appears in front of "Core i7". The families come in rising
  // bit order, so bit 2 is named first.
  Info.m_ProcessorFamilies = (1u << 12) | (1u << 2);  // Core i7, Dual Core
  SetText(Info.m_ProcessorName, "-2600 @ 3");
  EXPECT_EQ(GetProcessorDescription(Info), "Dual Core Intel Core i7 -2600 @ 3");
  // Each family brings its own maker: bit 19 gives AMD Sempron, bit 25 Transmeta Crusoe, bit 29
  // VIA Eden.
  Info.m_ProcessorFamilies = (1u << 25) | (1u << 29) | (1u << 19);
  EXPECT_EQ(GetProcessorDescription(Info), "AMD Sempron Transmeta Crusoe VIA Eden -2600 @ 3");
}

TEST(SystemInformation, NameTables) {
  // The tables are tried at both ends: the first entry, the last one and the number behind it,
  // which must give "Undefined" and not read past the table.
  EXPECT_EQ(GetWindowsVersionName(0), "Unaquired");
  EXPECT_EQ(GetWindowsVersionName(36), "Windows Vista Family");
  EXPECT_EQ(GetWindowsVersionName(107), "Windows Future Family");
  EXPECT_EQ(GetWindowsVersionName(109), "Linux Unknown");
  EXPECT_EQ(GetWindowsVersionName(110), "Undefined");
  EXPECT_EQ(GetWindowsVersionName(-1), "Undefined");
  EXPECT_EQ(GetProcessorFamilyName(0), "Error");
  EXPECT_EQ(GetProcessorFamilyName(29), "Eden");
  EXPECT_EQ(GetProcessorFamilyName(30), "Undefined");
  EXPECT_EQ(GetVideoCardFamilyName(30), "Beyond Last");
  EXPECT_EQ(GetVideoCardFamilyName(31), "Undefined");
}

TEST(SystemInformation, VendorsAndModelClasses) {
  // An empty text is 1 and an unknown one 2. The comparison respects case, so "genuineintel"
  // counts as unknown.
  const std::pair<const char*, int> Vendors[] = {{"", 1},
                                                 {"GenuineIntel", 3},
                                                 {"genuineintel", 2},
                                                 {"AuthenticAMD", 4},
                                                 {"AMD ISBETTER", 4},
                                                 {"TransmetaCPU", 6},
                                                 {"VIA VIA VIA ", 13},
                                                 {"KVMKVMKVM", 2}};
  for (const auto& [Text, Number] : Vendors) EXPECT_EQ(GetProcessorVendor(Text), Number) << Text;

  const struct {
    // The columns follow the parameters of ClassifyProcessor, with the expected type last. The
    // second and third rows differ only in the core field, 2 against 3, and give 42 and 43.
    int Family, ExtFamily, Model, ExtModel, Brand, Core, Vendor, Type;
  } Cases[] = {
      {6, 0, 10, 2, 0, 7, 3, 45}, {6, 0, 12, 1, 0, 2, 3, 42},  {6, 0, 12, 1, 0, 3, 3, 43},  {6, 0, 9, 0, 0, 0, 3, 35},
      {6, 0, 2, 0, 0, 0, 3, 39},  {15, 1, 9, 0, 0, 0, 3, 58},  {0, 2, 0, 0, 0, 0, 3, 3},    {0, 2, 1, 0, 0, 0, 3, 5},
      {0, 1, 0, 0, 0, 0, 3, 6},   {15, 0, 6, 0, 0, 0, 4, 90},  {15, 1, 0, 0, 1, 0, 4, 94},  {15, 8, 1, 0, 0, 0, 4, 96},
      {5, 0, 13, 0, 0, 0, 4, 77}, {6, 0, 10, 0, 0, 0, 5, 110}, {15, 0, 3, 0, 0, 0, 6, 116}, {9, 0, 0, 0, 0, 0, 13, 126},
      {6, 0, 0, 0, 0, 0, 2, 2},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(ClassifyProcessor(C.Family, C.ExtFamily, C.Model, C.ExtModel, C.Brand, C.Core, C.Vendor), C.Type)
        << C.Vendor << " " << C.Family << "/" << C.ExtFamily << "/" << C.Model;
}

TEST(SystemInformation, CollapseBlanks) {
  EXPECT_EQ(CollapseBlanks(""), "");
  EXPECT_EQ(CollapseBlanks("    "), "");
  EXPECT_EQ(CollapseBlanks("  a   b c  "), "a b c");
}

TEST(SystemInformation, GatheredFromFixedSources) {
  FakeSources Sources;
  Sources.TscStart = (1ULL << 60) + 12345;  // far beyond a float's precision
  TSystemInformation Info;
  GatherSystemInformation(Info, Sources);
  EXPECT_EQ(Info.m_OSVersion, 109);
  EXPECT_STREQ(Info.m_CountryCode, "DEU");
  EXPECT_EQ(Info.m_PhysicalMemory, 16384);
  EXPECT_EQ(Info.m_ProcessorVendor, 3);
  // Signature 0x000206A7 splits into family 6, model 10 and extended model 2, as in the first row
  // of the classification table.
  EXPECT_EQ(Info.m_ProcessorType, 45);
  EXPECT_EQ(Info.m_ProcessorFamilies, (1u << 4) | (1u << 12));
  EXPECT_STREQ(Info.m_ProcessorName, "-2600 @ 3");
  EXPECT_EQ(Info.m_FeaturesEDX, 0xBFEBFBFFu);
  EXPECT_EQ(Info.m_FeaturesECX, 0x7FFAFBFFu);
  EXPECT_EQ(Info.m_NumaNodes, 1);
  EXPECT_EQ(Info.m_ProcessorPackages, 1);
  EXPECT_EQ(Info.m_ProcessorCores, 4);
  EXPECT_EQ(Info.m_LogicalProcessors, 8);
  EXPECT_EQ(Info.m_RegistryClock, 3401);
  // Depends only on the difference of the two counter reads, so the huge start value must cancel
  // out before precision is lost.
  EXPECT_EQ(Info.m_MeasuredClock, 3400);
  EXPECT_EQ(Info.m_VideoFamilies, 0u);
  // An adapter without a name gives an empty text; "Error" is kept for a source that throws.
  EXPECT_STREQ(Info.m_VideoName, "");
  EXPECT_EQ(Info.m_VideoMemory, 0);
  EXPECT_EQ(Info.m_ScreenWidth, 1920);
  EXPECT_EQ(Info.m_ScreenHeight, 1080);
  EXPECT_EQ(Info.m_RefreshRate, 60);
  EXPECT_FALSE(Info.m_Direct3D9Usable);
  EXPECT_FALSE(Info.m_OpenGLUsable);
  EXPECT_TRUE(Info.m_GLRenderer.empty() && Info.m_GLVersion.empty() && Info.m_GLExtensions.empty());
}

TEST(SystemInformation, MeasuredClockUsesTheTimeThatPassed) {
  // The clock overshoots the fifth of a second: 7 ms steps end at 203 ms.
  FakeSources Sources;
  // 28 steps reach only 196 ms, so the 29th ends the wait at 203 ms. Dividing the 609000000 ticks
  // by a nominal 200 ms would give 3045 instead of 3000.
  Sources.NanosecondsPerRead = 7000000;
  Sources.TscTicks = 3000ULL * 203000;  // 3000 MHz over 203 ms
  EXPECT_EQ(MeasureProcessorClock(Sources), 3000);
}

TEST(SystemInformation, FailingSourcesLeaveZeros) {
  FakeSources Sources;
  Sources.Throw = true;
  TSystemInformation Info;
  // Values from an earlier gathering, to show that a failing step clears its fields instead of
  // leaving them.
  Info.m_PhysicalMemory = 5;
  Info.m_ProcessorCores = 5;
  GatherSystemInformation(Info, Sources);
  // Not every failure reads as zero: the system becomes 1, vendor and type become 2, and the video
  // name becomes "Error".
  EXPECT_EQ(Info.m_OSVersion, 1);
  EXPECT_EQ(Info.m_CountryCode[0], 0);
  EXPECT_EQ(Info.m_PhysicalMemory, 0);
  EXPECT_EQ(Info.m_ProcessorVendor, 2);
  EXPECT_EQ(Info.m_ProcessorType, 2);
  EXPECT_EQ(Info.m_ProcessorFamilies, 0u);
  EXPECT_STREQ(Info.m_ProcessorName, "");
  EXPECT_EQ(Info.m_ProcessorCores, 0);
  EXPECT_EQ(Info.m_RegistryClock, 0);
  EXPECT_EQ(Info.m_MeasuredClock, 0);
  EXPECT_STREQ(Info.m_VideoName, "Error");
  EXPECT_EQ(Info.m_ScreenWidth, 0);

  FakeSources NoCpuid;
  // cpuid() of this object would still answer, so the unknown vendor and the zero features show
  // that its leaves are not used.
  NoCpuid.Cpuid = false;
  GatherSystemInformation(Info, NoCpuid);
  EXPECT_EQ(Info.m_ProcessorVendor, 2);
  EXPECT_EQ(Info.m_ProcessorType, 2);
  EXPECT_EQ(Info.m_FeaturesEDX, 0u);
  EXPECT_STREQ(Info.m_ProcessorName, "");
}

// This machine's own facts, without the fifth of a second of measuring.
class MachineWithoutMeasuring : public FakeSources {
 public:
  // What is not forwarded below stays with the fake: the nanosecond clock, the video memory and
  // the renderer facts.
  TSystemInformationSources& Machine = GetMachineSystemInformationSources();
  int operatingSystem() override { return Machine.operatingSystem(); }
  std::string countryCode() override { return Machine.countryCode(); }
  uint64_t physicalMemoryBytes() override { return Machine.physicalMemoryBytes(); }
  bool hasCpuid() override { return Machine.hasCpuid(); }
  TCpuidRegisters cpuid(uint32_t Leaf) override { return Machine.cpuid(Leaf); }
  bool processorCounts(TProcessorCounts& C) override { return Machine.processorCounts(C); }
  int nominalClockMHz() override { return Machine.nominalClockMHz(); }
  // Reports no counter, which makes the measured clock 0 and spares the wait.
  bool timeStampCounter(uint64_t&) override { return false; }
  bool displayAdapter(TDisplayAdapter& A) override { return Machine.displayAdapter(A); }
};

TEST(SystemInformation, ThisMachine) {
  MachineWithoutMeasuring Sources;
  TSystemInformation Info;
  GatherSystemInformation(Info, Sources);
  // Ties this test to a Linux build.
  EXPECT_EQ(Info.m_OSVersion, OS_LINUX_UNKNOWN);
  EXPECT_GT(Info.m_PhysicalMemory, 0);
  EXPECT_GT(Info.m_LogicalProcessors, 0);
  // Together with the next two checks: logical processors >= cores >= packages > 0.
  EXPECT_GE(Info.m_LogicalProcessors, Info.m_ProcessorCores);
  EXPECT_GE(Info.m_ProcessorCores, Info.m_ProcessorPackages);
  EXPECT_GT(Info.m_ProcessorPackages, 0);
  EXPECT_EQ(Info.m_MeasuredClock, 0);
  EXPECT_TRUE(In(Info.m_ProcessorVendor, 2, 13));
  // The bound keeps the count inside the four bytes of the field.
  const size_t CountryLength = strnlen(Info.m_CountryCode, 4);
  EXPECT_TRUE(CountryLength == 0 || CountryLength == 3);
  EXPECT_EQ(Block(Info)[0], 109);
}

// The machine's renderer facts are what the renderer choice found.
TEST(SystemInformation, RendererCapabilitiesOfTheChoice) {
  // Bit 1 alone: Direct3D 9 usable, OpenGL not.
  RendererCapabilities = 2;
  *OpenGLRendererText = "Vendor Renderer";
  const TRenderCapabilities Caps = GetMachineSystemInformationSources().renderCapabilities();
  EXPECT_TRUE(Caps.Direct3D9Usable);
  EXPECT_FALSE(Caps.OpenGLUsable);
  EXPECT_EQ(Caps.GLRenderer, "Vendor Renderer");
  EXPECT_EQ(Caps.GLVersion, "");
  // These variables belong to the whole program, so they are put back for the tests that follow.
  // The EXPECT checks above do not end the test when they fail, so these lines still run.
  RendererCapabilities = 0;
  OpenGLRendererText->clear();
}

}  // namespace
