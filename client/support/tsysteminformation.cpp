/*
 * Collects facts about the computer the client runs on (system version, memory, processor, clock,
 * display) into a TSystemInformation record, then packs that record into a fixed byte block or
 * turns it into readable text. GatherSystemInformation asks a TSystemInformationSources object for
 * raw values, so the same logic works with the real machine or with any other implementation of
 * that interface. Processor and adapter names are reduced to a bit mask of known family names plus
 * a rest of at most nine characters, and the description functions rebuild a text from those two.
 * The overloads without a record argument share one static record, which has to be gathered before
 * it is written or described.
 */
#include "support/tsysteminformation.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <utility>

#include "platform/sys/Clock.h"
#include "platform/sys/Display.h"
#include "platform/sys/Locale.h"
#include "platform/sys/Machine.h"
#include "support/MyException.h"
#include "support/StaticObjects.h"

// The renderer facts keep their places among the surface module's statics.
uint8_t RendererCapabilities = 0;
TStaticObject<std::string> OpenGLRendererText(EStaticSource::Surface, 1);
TStaticObject<std::string> OpenGLVersionText(EStaticSource::Surface, 2);
TStaticObject<std::string> OpenGLExtensionsText(EStaticSource::Surface, 3);
TStaticObject<std::string> Direct3DAdapterText(EStaticSource::Surface, 4);
int Direct3DVideoMemoryMiB = 0;

namespace {

// The record lives with the controller's statics, after its stopwatch.
TStaticObject<TSystemInformation> SystemInformation(EStaticSource::Control, 2);

// The position in this table is the version number kept in m_OSVersion and written to the block as
// one byte, so inserting or reordering entries changes the meaning of stored numbers. Number 1,
// "Error", is what remains when the system query throws.
const char* const WindowsVersionNames[] = {
    "Unaquired",
    "Error",
    "Unknown",
    "Windows Unknown",
    "Windows Old Family",
    "Windows 95",
    "Windows 98",
    "Windows ME",
    "Windows Current Family",
    "Windows NT 3.5",
    "Windows NT 4",
    "Windows 2000/XP Family",
    "Windows 2000",
    "Windows 2000 Professional",
    "Windows 200 Datacenter Server",
    "Windows 2000 Advanced Server",
    "Windows 2000 Server",
    "Windows XP",
    "Windows XP Home Edition",
    "Windows XP Professional",
    "Windows Server 2003 Family",
    "Windows Server 2003 R2",
    "Windows Storage Server 2003",
    "Windows Home Server 2003",
    "Windows XP Professional x64 Edition",
    "Windows Server 2003",
    "Windows Server 2003 Datacenter Edition for Itanium-based Systems",
    "Windows Server 2003 Enterprise Edition for Itanium-based Systems",
    "Windows Server 2003 Datacenter x64 Edition",
    "Windows Server 2003 Enterprise x64 Edition",
    "Windows Server 2003 Standard x64 Edition",
    "Windows Server 2003 Compute Cluster Edition",
    "Windows Server 2003 Datacenter Edition",
    "Windows Server 2003 Enterprise Edition",
    "Windows Server 2003 Web Edition",
    "Windows Server 2003 Standard Edition",
    "Windows Vista Family",
    "Windows Vista",
    "Windows Server 2008",
    "Windows Vista Ultimate Edition 32 Bit",
    "Windows Vista Ultimate Edition 64 Bit",
    "Windows Vista Home Premium Edition 32 Bit",
    "Windows Vista Home Premium Edition 64 Bit",
    "Windows Vista Home Basic Edition 32 Bit",
    "Windows Vista Home Basic Edition 64 Bit",
    "Windows Vista Enterprise Edition 32 Bit",
    "Windows Vista Enterprise Edition 64 Bit",
    "Windows Vista Business Edition 32 Bit",
    "Windows Vista Business Edition 64 Bit",
    "Windows Vista Starter Edition 32 Bit",
    "Windows Vista Starter Edition 64 Bit",
    "Windows Server 2008 Cluster Server Edition 32 Bit",
    "Windows Server 2008 Cluster Server Edition 64 Bit",
    "Windows Server 2008 Datacenter Edition 32 Bit",
    "Windows Server 2008 Datacenter Edition 64 Bit",
    "Windows Server 2008 Datacenter Core Edition 32 Bit",
    "Windows Server 2008 Datacenter Core Edition 64 Bit",
    "Windows Server 2008 Enterprise Edition 32 Bit",
    "Windows Server 2008 Enterprise Edition 64 Bit",
    "Windows Server 2008 Enterprise Core Edition 32 Bit",
    "Windows Server 2008 Enterprise Core Edition 64 Bit",
    "Windows Server 2008 Enterprise Edition for Itanium-based Systems",
    "Windows Server 2008 Small Business Server 32 Bit",
    "Windows Server 2008 Small Business Server 64 Bit",
    "Windows Server 2008 Small Business Server Premium Edition 32 Bit",
    "Windows Server 2008 Small Business Server Premium Edition 64 Bit",
    "Windows Server 2008 Standard Edition 32 Bit",
    "Windows Server 2008 Standard Edition 64 Bit",
    "Windows Server 2008 Standard Core Edition 32 Bit",
    "Windows Server 2008 Standard Core Edition 64 Bit",
    "Windows Server 2008 Web Server Edition 32 Bit",
    "Windows Server 2008 Web Server Edition 64 Bit",
    "Windows 7",
    "Windows Server 2008 R2",
    "Windows 7 Ultimate Edition 32 Bit",
    "Windows 7 Ultimate Edition 64 Bit",
    "Windows 7 Home Premium Edition 32 Bit",
    "Windows 7 Home Premium Edition 64 Bit",
    "Windows 7 Home Basic Edition 32 Bit",
    "Windows 7 Home Basic Edition 64 Bit",
    "Windows 7 Enterprise Edition 32 Bit",
    "Windows 7 Enterprise Edition 64 Bit",
    "Windows 7 Business Edition 32 Bit",
    "Windows 7 Business Edition 64 Bit",
    "Windows 7 Starter Edition 32 Bit",
    "Windows 7 Starter Edition 64 Bit",
    "Windows Server 2008 R2 Cluster Server Edition 32 Bit",
    "Windows Server 2008 R2 Cluster Server Edition 64 Bit",
    "Windows Server 2008 R2 Datacenter Edition 32 Bit",
    "Windows Server 2008 R2 Datacenter Edition 64 Bit",
    "Windows Server 2008 R2 Datacenter Core Edition 32 Bit",
    "Windows Server 2008 R2 Datacenter Core Edition 64 Bit",
    "Windows Server 2008 R2 Enterprise Edition 32 Bit",
    "Windows Server 2008 R2 Enterprise Edition 64 Bit",
    "Windows Server 2008 R2 Enterprise Core Edition 32 Bit",
    "Windows Server 2008 R2 Enterprise Core Edition 64 Bit",
    "Windows Server 2008 R2 Enterprise Edition for Itanium-based Systems",
    "Windows Server 2008 R2 Small Business Server 32 Bit",
    "Windows Server 2008 R2 Small Business Server 64 Bit",
    "Windows Server 2008 R2 Small Business Server Premium Edition 32 Bit",
    "Windows Server 2008 R2 Small Business Server Premium Edition 64 Bit",
    "Windows Server 2008 R2 Standard Edition 32 Bit",
    "Windows Server 2008 R2 Standard Edition 64 Bit",
    "Windows Server 2008 R2 Standard Core Edition 32 Bit",
    "Windows Server 2008 R2 Standard Core Edition 64 Bit",
    "Windows Server 2008 R2 Web Server Edition 32 Bit",
    "Windows Server 2008 R2 Web Server Edition 64 Bit",
    "Windows Future Family",
    "Windows CE Family",
    "Linux Unknown",
};

// The position is the bit number in m_ProcessorFamilies, and the maker rules in
// GetProcessorDescription use the same numbers, so the order is fixed. Entry 0 is neither searched
// for nor described, because those loops begin at bit 1.
const char* const ProcessorFamilyNames[] = {
    "Error",  "Mobile",  "Dual Core", "Quad Core", "Intel",   "Pentium", "Extreme Edition", "Celeron", "Atom",
    "Xeon",   "Itanium", "Core 2",    "Core i7",   "Core i5", "AMD",     "Alchemy",         "Geode",   "Duron",
    "Athlon", "Sempron", "Phenom",    "Turion",    "Opteron", "Fusion",  "Transmeta",       "Crusoe",  "Efficeon",
    "VIA",    "Cyrix",   "Eden",
};

// The position is the bit number in m_VideoFamilies. Longer names stand before the names they
// contain: were "Radeon" looked for before "Radeon HD", the text "RADEON HD 4800" would set the
// wrong bit and leave "HD 4800" behind. Entry 30 lies outside the loops over bits 1 to 29.
const char* const VideoCardFamilyNames[] = {
    "Error",    "ATI",         "Mobility",         "3D Rage",  "Rage",     "Radeon HD",  "Radeon",      "NVIDIA",
    "Riva",     "GeForce GTX", "GeForce FX",       "GeForce4", "GeForce3", "GeForce2",   "GeForce",     "Quadro",
    "Mobile",   "Intel",       "Extreme Graphics", "Matrox",   "Marvel",   "Millennium", "Parhelia",    "Voodoo",
    "Velocity", "Virge",       "Savage",           "Chrome",   "Xabre",    "Volari",     "Beyond Last",
};

// N is deduced from the array, so the bound follows the table when it grows. The sign is tested
// before the conversion to size_t, which would turn a negative number into a huge one.
template <size_t N>
std::string TableName(const char* const (&Table)[N], int Number) {
  return Number >= 0 && static_cast<size_t>(Number) < N ? Table[Number] : "Undefined";
}

// Changes only the ASCII letters a to z, independent of the locale; all other bytes stay as they
// are.
std::string UpperCase(std::string Text) {
  for (char& C : Text)
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
  return Text;
}

// Replaces the first occurrence of What by With; false when there is none.
bool ReplaceFirst(std::string& Text, const std::string& What, const std::string& With) {
  const size_t Found = Text.find(What);
  if (Found == std::string::npos) return false;
  Text.replace(Found, What.size(), With);
  return true;
}

// Erases the first occurrence of each family name 1 to 29 (in this order, so
// that earlier names go before later ones are looked for) and sets its bit.
template <size_t N>
uint32_t TakeFamilies(std::string& Text, const char* const (&Names)[N]) {
  uint32_t Families = 0;
  for (int Bit = 1; Bit <= 29; ++Bit) {
    // The table holds mixed case, so the name is raised here, and Text must already be upper case
    // to match. "INTEL ATOM N270" loses INTEL (bit 4) and ATOM (bit 8), which gives the mask 0x110
    // and leaves "  N270".
    const std::string Name = UpperCase(Names[Bit]);
    const size_t Found = Text.find(Name);
    if (Found == std::string::npos) continue;
    // Only the name itself goes; the blanks around it remain, which is why the callers collapse
    // blanks afterwards.
    Text.erase(Found, Name.size());
    Families |= 1u << Bit;
  }
  return Families;
}

// Keeps at most nine characters, so the tenth byte stays zero as terminator. Clearing the whole
// array first matters because the block copies all nine bytes, whatever the length of the text.
void SetName(char (&Name)[10], const std::string& Text) {
  std::memset(Name, 0, sizeof Name);
  std::memcpy(Name, Text.data(), std::min<size_t>(Text.size(), 9));
}

// The names of the set bits 1 to 29, each followed by a blank, then Name.
std::string Describe(uint32_t Families, const char (&Name)[10], const char* const* Names) {
  std::string Text;
  for (int Bit = 1; Bit <= 29; ++Bit) {
    if ((Families & (1u << Bit)) == 0) continue;
    Text += Names[Bit];
    Text += ' ';
  }
  // strnlen keeps the read inside the array even if no zero byte is found in it.
  Text.append(Name, strnlen(Name, sizeof Name));
  return Text;
}

// One rule: any of the bits in Models implies the bit Maker.
struct TMakerRule {
  std::initializer_list<int> Models;
  int Maker;
};

// Adds the maker's bit for every set model bit.
uint32_t WithMakers(uint32_t Families, std::initializer_list<TMakerRule> Rules) {
  // The rules test the original mask and write to a copy, so a maker bit added by one rule cannot
  // trigger another, and the order of the rules does not matter.
  uint32_t Result = Families;
  for (const TMakerRule& Rule : Rules)
    for (int Bit : Rule.Models)
      if ((Families & (1u << Bit)) != 0) Result |= 1u << Rule.Maker;
  return Result;
}

// Fills vendor, type and feature words from CPUID and hands the upper-case brand text back in
// Brand for CleanProcessorBrand. Vendor and type start as 2, the number for an unrecognised
// processor, and keep it when CPUID is missing or a query throws before they are set.
void DetectProcessor(TSystemInformation& Info, TSystemInformationSources& Sources, std::string& Brand) {
  Info.m_ProcessorVendor = 2;
  Info.m_ProcessorType = 2;
  Brand.clear();
  if (!Sources.hasCpuid()) return;

  // CPUID returns the twelve vendor characters in the order EBX, EDX, ECX, so copying in register
  // order would scramble them. The thirteenth byte stays zero and ends the text.
  const TCpuidRegisters Leaf0 = Sources.cpuid(0);
  char Vendor[13] = {};
  std::memcpy(Vendor + 0, &Leaf0.Ebx, 4);
  std::memcpy(Vendor + 4, &Leaf0.Edx, 4);
  std::memcpy(Vendor + 8, &Leaf0.Ecx, 4);

  // The brand text comes in three leaves of sixteen characters each: i = 1, for example, fills
  // bytes 16 to 31. Byte 48 remains zero, so the text ends even when all 48 characters are used.
  char BrandText[49] = {};
  for (uint32_t i = 0; i < 3; ++i) {
    const TCpuidRegisters Part = Sources.cpuid(0x80000002u + i);
    std::memcpy(BrandText + 16 * i + 0, &Part.Eax, 4);
    std::memcpy(BrandText + 16 * i + 4, &Part.Ebx, 4);
    std::memcpy(BrandText + 16 * i + 8, &Part.Ecx, 4);
    std::memcpy(BrandText + 16 * i + 12, &Part.Edx, 4);
  }
  const TCpuidRegisters Leaf1 = Sources.cpuid(1);
  const TCpuidRegisters Leaf8 = Sources.cpuid(0x80000008u);
  const uint32_t HighestExtended = Sources.cpuid(0x80000000u).Eax;
  // The top four bits of EBX, or 0 when the processor reports no extended leaves.
  // ClassifyProcessor looks at them only for vendor 4 with family 15 and extended family 1.
  const uint32_t BrandField = HighestExtended >= 0x80000000u ? (Sources.cpuid(0x80000001u).Ebx >> 28) & 15 : 0;

  Info.m_ProcessorVendor = GetProcessorVendor(Vendor);
  // Upper case is needed because the later replacements and the family search compare upper-case
  // text.
  Brand = UpperCase(BrandText);
  Info.m_FeaturesEDX = Leaf1.Edx;
  Info.m_FeaturesECX = Leaf1.Ecx;
  // Only vendors 3 to 13 have a classification; for the numbers 1 and 2 the type stays 2.
  if (In(Info.m_ProcessorVendor, 3, 13)) {
    const uint32_t Signature = Leaf1.Eax;
    // Splits the signature into its bit fields without merging base and extended parts. The
    // signature 0x000106A5 gives family 6, extended family 0, model 10 and extended model 1, which
    // for vendor 3 becomes type 44.
    Info.m_ProcessorType =
        ClassifyProcessor(static_cast<int>((Signature >> 8) & 15), static_cast<int>((Signature >> 20) & 255),
                          static_cast<int>((Signature >> 4) & 15), static_cast<int>((Signature >> 16) & 15),
                          static_cast<int>(BrandField), static_cast<int>(Leaf8.Ecx & 255), Info.m_ProcessorVendor);
  }
}

// Clears every display field first, so nothing from an earlier gathering survives. Without a
// display the sizes stay 0 and the name empty; if the query throws, the sizes stay 0 and the name
// becomes "Error". It catches that exception itself, so the caller needs no Step around it.
void DetectDisplayAdapter(TSystemInformation& Info, TSystemInformationSources& Sources) {
  Info.m_VideoFamilies = 0;
  std::memset(Info.m_VideoName, 0, sizeof Info.m_VideoName);
  Info.m_ScreenWidth = Info.m_ScreenHeight = Info.m_RefreshRate = 0;
  TDisplayAdapter Adapter;
  try {
    if (!Sources.displayAdapter(Adapter)) return;
  } catch (...) {
    SetName(Info.m_VideoName, "Error");
    return;
  }
  Info.m_ScreenWidth = Adapter.Width;
  Info.m_ScreenHeight = Adapter.Height;
  Info.m_RefreshRate = Adapter.RefreshRate;
  // The cut to 127 characters comes before the cleaning, so a family name beyond that point is not
  // recognised.
  CleanVideoCardName(Info, Adapter.Name.substr(0, 127));
}

// Runs one step of the gathering; a failing step keeps what it had set.
template <typename F>
void Step(F&& Function) {
  try {
    Function();
  } catch (...) {
  }
}

// Field writers of the block: out-of-range values become 0.
void PutByte(uint8_t*& Out, int Value) { *Out++ = In(Value, 0, 255) ? static_cast<uint8_t>(Value) : 0; }

// Writes the low byte first and moves Out on by two. 1920 (0x0780) becomes 80 07, and 70000
// becomes 00 00 rather than being cut to its low 16 bits.
void PutWord(uint8_t*& Out, int Value) {
  const uint32_t V = In(Value, 0, 65535) ? static_cast<uint32_t>(Value) : 0;
  *Out++ = static_cast<uint8_t>(V);
  *Out++ = static_cast<uint8_t>(V >> 8);
}

// Shifting instead of copying memory gives low byte first on any processor. All 32-bit values are
// allowed, since the family masks use the whole field as bits.
void PutQuad(uint8_t*& Out, uint32_t Value) {
  for (int i = 0; i < 4; ++i) *Out++ = static_cast<uint8_t>(Value >> (8 * i));
}

// Copies exactly Count bytes and adds no terminator, so a reader has to know the field's width.
void PutBytes(uint8_t*& Out, const char* Data, size_t Count) {
  std::memcpy(Out, Data, Count);
  Out += Count;
}

// The facts of this machine.
class TMachineSources final : public TSystemInformationSources {
 public:
  int operatingSystem() override { return OS_LINUX_UNKNOWN; }
  std::string countryCode() override { return platform::sys::LocaleCountryCode(); }
  uint64_t physicalMemoryBytes() override { return platform::sys::PhysicalMemoryBytes(); }
  bool hasCpuid() override { return platform::sys::HasCpuid(); }
  TCpuidRegisters cpuid(uint32_t Leaf) override {
    platform::sys::CpuidResult R;
    platform::sys::Cpuid(Leaf, R);
    return {R.Eax, R.Ebx, R.Ecx, R.Edx};
  }
  bool processorCounts(TProcessorCounts& Counts) override {
    const platform::sys::ProcessorTopology T = platform::sys::ReadProcessorTopology();
    Counts = {T.NumaNodes, T.Packages, T.Cores, T.LogicalProcessors};
    // A topology without logical processors counts as a failed query; the caller then leaves its
    // four counts at 0.
    return T.LogicalProcessors > 0;
  }
  int nominalClockMHz() override { return platform::sys::NominalProcessorClockMHz(); }
  bool timeStampCounter(uint64_t& Ticks) override { return platform::sys::ReadTimeStampCounter(Ticks); }
  uint64_t nanoseconds() override { return platform::sys::MonotonicNanoseconds(); }
  // The display's mode, and the adapter's name as the renderers saw it.
  bool displayAdapter(TDisplayAdapter& Adapter) override {
    platform::sys::DisplayMode Mode;
    if (!platform::sys::ReadDesktopDisplayMode(Mode)) return false;
    // The mode comes from the platform layer but the name from the renderer statics, so the name
    // is only as good as what has been stored there by the time of the call.
    Adapter = TDisplayAdapter{renderCapabilities().AdapterName, Mode.Width, Mode.Height, Mode.RefreshRate};
    return true;
  }
  int videoMemoryMiB() override { return renderCapabilities().VideoMemoryMiB; }
  // What the renderer choice found.
  TRenderCapabilities renderCapabilities() override {
    // The values are passed by position, so their order has to match the declaration of
    // TRenderCapabilities. Bit 1 of RendererCapabilities gives the first flag and bit 0 the
    // second.
    return TRenderCapabilities{(RendererCapabilities & 2) != 0,
                               (RendererCapabilities & 1) != 0,
                               *OpenGLRendererText,
                               *OpenGLVersionText,
                               *OpenGLExtensionsText,
                               *Direct3DAdapterText,
                               Direct3DVideoMemoryMiB};
  }
};

// The number for Model from a list of {model, number} pairs, else Other.
int ByModel(int Model, std::initializer_list<std::pair<int, int>> List, int Other) {
  // The first matching pair wins, and a model that is not listed falls back to Other, so every
  // family has a number for models it does not know.
  for (const auto& [M, Number] : List)
    if (M == Model) return Number;
  return Other;
}

}  // namespace

TSystemInformation& GetSystemInformation() { return SystemInformation.get(); }

// The object is created on the first call and holds no data of its own, so all callers can share
// it.
TSystemInformationSources& GetMachineSystemInformationSources() {
  static TMachineSources Sources;
  return Sources;
}

std::string GetWindowsVersionName(int Number) { return TableName(WindowsVersionNames, Number); }
std::string GetProcessorFamilyName(int Bit) { return TableName(ProcessorFamilyNames, Bit); }
std::string GetVideoCardFamilyName(int Bit) { return TableName(VideoCardFamilyNames, Bit); }

// Returns 1 for an empty text, 2 for an unrecognised one and 3 to 13 for a known vendor. The
// comparison is exact, including blanks: "UMC UMC UMC " needs its trailing blank to match.
int GetProcessorVendor(const std::string& VendorText) {
  // Cuts the text at its first zero byte, because a std::string may carry zeros that would make
  // the comparison below fail.
  const std::string Text = VendorText.substr(0, std::strlen(VendorText.c_str()));
  if (Text.empty()) return 1;
  static const struct {
    const char* Text;
    int Vendor;
  } Vendors[] = {
      {"GenuineIntel", 3},  {"AMDisbetter!", 4},  {"AMD ISBETTER", 4},  {"AuthenticAMD", 4},  {"CyrixInstead", 5},
      {"GenuineTMx86", 6},  {"TransmetaCPU", 6},  {"UMC UMC UMC ", 7},  {"NexGenDriven", 8},  {"CentaurHauls", 9},
      {"RiseRiseRise", 10}, {"Geode By NSC", 11}, {"SiS SiS SiS ", 12}, {"VIA VIA VIA ", 13},
  };
  for (const auto& V : Vendors)
    if (Text == V.Text) return V.Vendor;
  return 2;
}

// Maps vendor and signature fields to one type number. The numbers lie in blocks by vendor: 3 to
// 60 for Intel, 61 to 97 for AMD, 98 to 112 for Cyrix, 113 to 119 for Transmeta, then one each up
// to 126. Each family has a fallback for unlisted models and each vendor one for unlisted
// families. The number is written as one byte, so new ones must stay below 256.
int ClassifyProcessor(int Family, int ExtendedFamily, int Model, int ExtendedModel, int BrandField, int CoreField,
                      int Vendor) {
  switch (Vendor) {
    case 3:  // Intel
      switch (Family) {
        case 0:
          if (ExtendedFamily == 2) return Model == 0 ? 3 : 5;
          return 6;
        case 3: return 7;
        case 4:
          return ByModel(Model, {{0, 8}, {1, 9}, {2, 10}, {3, 11}, {4, 12}, {5, 13}, {7, 14}, {8, 15}, {9, 16}}, 17);
        case 5: return ByModel(Model, {{0, 18}, {1, 19}, {2, 20}, {3, 21}, {4, 22}, {7, 23}, {8, 24}}, 25);
        case 6:
          // The same base model means different processors under different extended models: model
          // 7 is 31 with extended model 0 but 41 with 1. Higher extended models all share 45.
          if (ExtendedModel == 0)
            return ByModel(Model,
                           {{0, 26},
                            {1, 27},
                            {3, 28},
                            {5, 29},
                            {6, 30},
                            {7, 31},
                            {8, 32},
                            {9, 35},
                            {10, 33},
                            {11, 34},
                            {13, 36},
                            {14, 37},
                            {15, 38}},
                           39);
          if (ExtendedModel == 1) {
            // The only case that depends on CoreField: a value up to 2 gives 42, a larger one 43.
            if (Model == 12) return CoreField <= 2 ? 42 : 43;
            return ByModel(Model, {{6, 40}, {7, 41}}, 44);
          }
          return 45;
        case 7: return Model == 0 ? 46 : 47;
        case 15:
          if (ExtendedFamily == 0) return ByModel(Model, {{0, 48}, {1, 49}, {2, 50}, {3, 51}, {4, 52}, {6, 53}}, 54);
          if (ExtendedFamily == 1) return ByModel(Model, {{0, 55}, {1, 56}, {2, 57}}, 58);
          return 59;
        default: return 60;
      }
    case 4:  // AMD
      switch (Family) {
        case 4: return ByModel(Model, {{3, 61}, {7, 62}, {8, 63}, {9, 64}, {10, 65}, {14, 66}, {15, 67}}, 68);
        case 5:
          return ByModel(Model, {{0, 69}, {1, 70}, {2, 71}, {3, 72}, {6, 73}, {7, 74}, {8, 75}, {9, 76}, {13, 77}}, 78);
        case 6: return ByModel(Model, {{1, 79}, {2, 80}, {3, 81}, {4, 82}, {6, 83}, {7, 84}, {8, 85}, {10, 86}}, 87);
        case 15:
          // Only the low two bits of the model count, so model 5 gives 88 + 1 = 89 and the result
          // stays within 88 to 91.
          if (ExtendedFamily == 0) return 88 + (Model & 3);
          if (ExtendedFamily == 1) return BrandField == 0 ? 93 : BrandField == 1 ? 94 : 95;
          return 96;
        default: return 97;
      }
    case 5:  // Cyrix
      switch (Family) {
        case 4: return ByModel(Model, {{4, 98}, {9, 99}}, 100);
        case 5: return ByModel(Model, {{2, 101}, {4, 102}}, 103);
        case 6: return ByModel(Model, {{0, 104}, {5, 105}, {6, 106}, {7, 107}, {8, 108}, {9, 109}, {10, 110}}, 111);
        default: return 112;
      }
    case 6:  // Transmeta
      switch (Family) {
        case 5: return Model == 4 ? 113 : 114;
        case 15:
          if (ExtendedFamily == 0) return ByModel(Model, {{2, 115}, {3, 116}}, 117);
          return 118;
        default: return 119;
      }
    // From here on the vendor alone decides; family and model are ignored.
    case 7: return 120;   // UMC
    case 8: return 121;   // NexGen
    case 9: return 122;   // Centaur
    case 10: return 123;  // Rise
    case 11: return 124;  // Geode by NSC
    case 12: return 125;  // SiS
    case 13: return 126;  // VIA
    default: return 2;
  }
}

// Strips blanks at both ends and shortens each inner run to one, so "  INTEL   ATOM " becomes
// "INTEL ATOM". Only the space character counts, not tabs. The first character copied is never a
// blank, so Result.back() is not reached while Result is still empty.
std::string CollapseBlanks(const std::string& Text) {
  const size_t First = Text.find_first_not_of(' ');
  if (First == std::string::npos) return {};
  const size_t Last = Text.find_last_not_of(' ');
  std::string Result;
  for (size_t i = First; i <= Last; ++i)
    if (Text[i] != ' ' || Result.back() != ' ') Result += Text[i];
  return Result;
}

// Splits an upper-case brand into family bits and a short rest. "INTEL(R) CORE(TM)2 DUO CPU E8400
// @ 3.00GHZ" is reduced to "INTEL CORE 2 DUO E8400 @ 3.00GHZ"; INTEL and CORE 2 then set bits 4
// and 11 (0x810), and the rest is cut to "DUO E8400". An empty brand gives no bits and an empty
// name.
void CleanProcessorBrand(TSystemInformation& Info, const std::string& Brand) {
  try {
    Info.m_ProcessorFamilies = 0;
    std::memset(Info.m_ProcessorName, 0, sizeof Info.m_ProcessorName);
    std::string Text = CollapseBlanks(Brand);
    // The marks become a blank rather than nothing, so that "CORE(TM)2" turns into "CORE 2" and
    // matches the table. The loop ends because the blank put in cannot form a new mark.
    while (ReplaceFirst(Text, "(R)", " ")) {
    }
    while (ReplaceFirst(Text, "(TM)", " ")) {
    }
    ReplaceFirst(Text, "PROCESSOR", " ");
    ReplaceFirst(Text, "CPU", " ");
    // The table spells these names with a blank, so the hyphenated forms would not be found.
    ReplaceFirst(Text, "DUAL-CORE", "DUAL CORE");
    ReplaceFirst(Text, "QUAD-CORE", "QUAD CORE");
    // The replacements can leave double blanks, as in "CORE  I7" from "CORE(TM) I7". Names of two
    // words are searched with a single blank, so this has to happen before TakeFamilies.
    Text = CollapseBlanks(Text);
    Info.m_ProcessorFamilies = TakeFamilies(Text, ProcessorFamilyNames);
    SetName(Info.m_ProcessorName, CollapseBlanks(Text));
  } catch (...) {
    // A failure may come after the bits were set, so they are dropped again and the name alone
    // shows the error.
    Info.m_ProcessorFamilies = 0;
    SetName(Info.m_ProcessorName, "Error");
  }
}

// Works like CleanProcessorBrand but raises the case itself. "ATI Radeon HD 4800 Series" sets bits
// 1 and 5 (0x22), and the rest "4800 SERIES" is cut to "4800 SERI".
void CleanVideoCardName(TSystemInformation& Info, const std::string& Description) {
  try {
    Info.m_VideoFamilies = 0;
    std::memset(Info.m_VideoName, 0, sizeof Info.m_VideoName);
    std::string Text = UpperCase(Description);
    // Has to come before the family search: "CORPORATION" contains the letters "ATI" and would
    // otherwise set the ATI bit for another maker's card.
    ReplaceFirst(Text, "CORPORATION", " ");
    Info.m_VideoFamilies = TakeFamilies(Text, VideoCardFamilyNames);
    SetName(Info.m_VideoName, CollapseBlanks(Text));
  } catch (...) {
    SetName(Info.m_VideoName, "Error");
  }
}

// Returns the clock in MHz, or 0 when the counter cannot be read or the result does not fit an
// int. It waits in a busy loop, so the calling thread is held for at least 200 ms. The source's
// nanoseconds must keep advancing, or the loop does not end.
int MeasureProcessorClock(TSystemInformationSources& Sources) {
  // Counter ticks over a fifth of a second, divided by the microseconds that
  // really passed; all in 64-bit integers, so that large counter values keep
  // their precision.
  constexpr uint64_t PERIOD_NS = 1000000000ULL / 5;
  uint64_t StartTicks = 0, EndTicks = 0;
  const uint64_t Start = Sources.nanoseconds();
  if (!Sources.timeStampCounter(StartTicks)) return 0;
  uint64_t Now = Start;
  while (Now - Start < PERIOD_NS) Now = Sources.nanoseconds();
  if (!Sources.timeStampCounter(EndTicks)) return 0;
  // At least 200000 once the loop has ended, so the division below cannot be by zero. 480000000
  // ticks in 200000 microseconds give 2400 MHz.
  const uint64_t Microseconds = (Now - Start) / 1000ULL;
  const uint64_t MHz = (EndTicks - StartTicks) / Microseconds;
  return MHz <= 0x7FFFFFFFULL ? static_cast<int>(MHz) : 0;
}

// Each source is asked in its own Step, so one that throws does not keep the others from being
// read. Defaults are set before the steps, outside them, so that a failed query leaves the default
// instead of a value from an earlier gathering.
void GatherSystemInformation(TSystemInformation& Info, TSystemInformationSources& Sources) {
  Info.m_OSVersion = 1;
  Step([&] { Info.m_OSVersion = Sources.operatingSystem(); });

  std::memset(Info.m_CountryCode, 0, sizeof Info.m_CountryCode);
  Step([&] {
    const std::string Code = Sources.countryCode();
    // Copies at most three characters; a shorter code is padded by the zeros set before.
    std::memcpy(Info.m_CountryCode, Code.data(), std::min<size_t>(Code.size(), 3));
    Info.m_CountryCode[3] = 0;
  });

  Info.m_PhysicalMemory = 0;
  Step([&] {
    // Shifting by 20 turns bytes into MiB: 8589934592 bytes become 8192. An amount too large for
    // an int is stored as 0.
    const uint64_t MiB = Sources.physicalMemoryBytes() >> 20;
    Info.m_PhysicalMemory = MiB <= 0x7FFFFFFFULL ? static_cast<int>(MiB) : 0;
  });

  std::string Brand;
  Step([&] { DetectProcessor(Info, Sources, Brand); });
  // Stands after the processor step because that step fills Brand. It also runs when Brand stayed
  // empty, which clears the families and name of an earlier gathering.
  CleanProcessorBrand(Info, Brand);

  Info.m_NumaNodes = Info.m_ProcessorPackages = Info.m_ProcessorCores = 0;
  Info.m_LogicalProcessors = 0;
  Step([&] {
    TProcessorCounts Counts;
    if (!Sources.processorCounts(Counts)) return;
    Info.m_NumaNodes = Counts.NumaNodes;
    Info.m_ProcessorPackages = Counts.Packages;
    Info.m_ProcessorCores = Counts.Cores;
    Info.m_LogicalProcessors = Counts.LogicalProcessors;
  });

  Info.m_RegistryClock = Info.m_MeasuredClock = 0;
  Step([&] { Info.m_RegistryClock = Sources.nominalClockMHz(); });
  Step([&] { Info.m_MeasuredClock = MeasureProcessorClock(Sources); });

  // Needs no Step, since it handles a failing query itself.
  DetectDisplayAdapter(Info, Sources);

  Info.m_VideoMemory = 0;
  Step([&] { Info.m_VideoMemory = Sources.videoMemoryMiB(); });

  Step([&] {
    const TRenderCapabilities Caps = Sources.renderCapabilities();
    Info.m_Direct3D9Usable = Caps.Direct3D9Usable;
    Info.m_OpenGLUsable = Caps.OpenGLUsable;
    Info.m_GLRenderer = Caps.GLRenderer;
    Info.m_GLVersion = Caps.GLVersion;
    Info.m_GLExtensions = Caps.GLExtensions;
  });
}

void GatherSystemInformation() {
  GatherSystemInformation(GetSystemInformation(), GetMachineSystemInformationSources());
}

// Writes the fields in a fixed order without gaps, so order and widths are the format. They add up
// to 47 bytes: the processor families start at offset 8, the screen width at 42, and the refresh
// rate is the last byte at 46. The caller must provide the whole block beforehand, because the
// size is compared only after everything is written.
void WriteSystemInformation(const TSystemInformation& Info, uint8_t* ByteArray) {
  try {
    ORVEK_CHECK_TEXT(ByteArray != nullptr, "ByteArray != NULL", "", 0, "", 0);
    uint8_t* pByte = ByteArray;
    PutByte(pByte, Info.m_OSVersion);
    PutBytes(pByte, Info.m_CountryCode, 3);
    // The field has 16 bits, so 65535 MiB is the largest amount it can carry; 64 GiB is 65536 MiB
    // and is written as 0.
    PutWord(pByte, Info.m_PhysicalMemory);
    PutByte(pByte, Info.m_ProcessorVendor);
    PutByte(pByte, Info.m_ProcessorType);
    PutQuad(pByte, Info.m_ProcessorFamilies);
    // After the nine name bytes come two bytes with two counts each, the first count in the high
    // four bits: 2 nodes and 1 package give 0x21. Only the low four bits of a count are kept, so
    // 16 logical processors appear as 0.
    PutBytes(pByte, Info.m_ProcessorName, 9);
    *pByte++ = static_cast<uint8_t>((Info.m_NumaNodes & 15) * 16 + (Info.m_ProcessorPackages & 15));
    *pByte++ = static_cast<uint8_t>((Info.m_ProcessorCores & 15) * 16 + (Info.m_LogicalProcessors & 15));
    PutWord(pByte, Info.m_RegistryClock);
    PutWord(pByte, Info.m_MeasuredClock);
    PutQuad(pByte, Info.m_VideoFamilies);
    PutBytes(pByte, Info.m_VideoName, 9);
    PutWord(pByte, Info.m_VideoMemory);
    PutWord(pByte, Info.m_ScreenWidth);
    PutWord(pByte, Info.m_ScreenHeight);
    PutByte(pByte, Info.m_RefreshRate);
    const unsigned Written = static_cast<unsigned>(pByte - ByteArray);
    // Catches a field added or widened here without SYSTEM_INFORMATION_SIZE being changed to
    // match.
    if (Written != SYSTEM_INFORMATION_SIZE)
      throw TMyException(__FILE__, __LINE__, "position in byte array not matching to byte array size",
                         "(unsigned int) (pByte - ByteArray)", Written, "", 0, "");
  } catch (PROGRAM_ERROR) {
    // Passed on unchanged. Handlers are tried in order, so this one has to stand before those that
    // wrap the exception in a new message.
    throw;
  } catch (const TMyException& Error) {
    // Hands the caught exception on as the last argument, so the cause travels with the new
    // message.
    throw TMyException(__FILE__, __LINE__, "failed to write to byte array", "", 0, "", 0, Error);
  } catch (const std::exception& Error) {
    throw TMyException(__FILE__, __LINE__, "failed to write to byte array", "", 0, "", 0, std::string(Error.what()));
  } catch (...) {
    throw TMyException(__FILE__, __LINE__, "failed to write to byte array");
  }
}

void WriteSystemInformation(uint8_t* ByteArray) { WriteSystemInformation(GetSystemInformation(), ByteArray); }

// Adds the maker where the brand named only the model: with bit 18 alone and the name "64", the
// rule for bits 15 to 23 adds bit 14 and the text becomes "AMD Athlon 64". The record itself is
// not changed, so the block still holds only the names that were found.
std::string GetProcessorDescription(const TSystemInformation& Info) {
  try {
    const uint32_t Families = WithMakers(Info.m_ProcessorFamilies, {{{5, 6, 7, 8, 9, 10, 11, 12, 13}, 4},
                                                                    {{15, 16, 17, 18, 19, 20, 21, 22, 23}, 14},
                                                                    {{25, 26}, 24},
                                                                    {{28, 29}, 27}});
    return Describe(Families, Info.m_ProcessorName, ProcessorFamilyNames);
  } catch (...) {
    return "Error";
  }
}

std::string GetVideoCardDescription(const TSystemInformation& Info) {
  try {
    // Works like the processor rules: bit 6 with the name "9600" gains bit 1 and reads "ATI Radeon
    // 9600". Bits 23 to 29 have no rule and appear without a maker.
    const uint32_t Families =
        WithMakers(Info.m_VideoFamilies,
                   {{{2, 3, 4, 5, 6}, 1}, {{8, 9, 10, 11, 12, 13, 14, 15}, 7}, {{16, 18}, 17}, {{20, 21, 22}, 19}});
    return Describe(Families, Info.m_VideoName, VideoCardFamilyNames);
  } catch (...) {
    return "Error";
  }
}

std::string GetProcessorDescription() { return GetProcessorDescription(GetSystemInformation()); }
std::string GetVideoCardDescription() { return GetVideoCardDescription(GetSystemInformation()); }
