// A description of the machine, gathered once at start-up and sent to the
// login server as a 47-byte block: operating system, locale country, memory,
// processor, display and which renderers work. Every source of the gathering
// can be replaced, so that the block and the name cleaning can be checked
// with fixed machines.
#pragma once

#include <cstdint>
#include <string>

#include "support/StaticObjects.h"

constexpr int OS_LINUX_UNKNOWN = 109;
constexpr int SYSTEM_INFORMATION_SIZE = 47;

struct TSystemInformation {
  int m_OSVersion = 0;
  char m_CountryCode[4] = {};
  int m_PhysicalMemory = 0;  // MiB
  int m_ProcessorVendor = 0;
  int m_ProcessorType = 0;
  uint32_t m_ProcessorFamilies = 0;
  char m_ProcessorName[10] = {};
  int m_NumaNodes = 0;
  int m_ProcessorPackages = 0;
  int m_ProcessorCores = 0;
  int m_LogicalProcessors = 0;
  int m_RegistryClock = 0;  // MHz
  int m_MeasuredClock = 0;  // MHz
  uint32_t m_FeaturesEDX = 0;
  uint32_t m_FeaturesECX = 0;
  uint32_t m_VideoFamilies = 0;
  char m_VideoName[10] = {};
  int m_VideoMemory = 0;  // MiB
  int m_ScreenWidth = 0;
  int m_ScreenHeight = 0;
  int m_RefreshRate = 0;
  bool m_Direct3D9Usable = false;
  bool m_OpenGLUsable = false;
  std::string m_GLRenderer;
  std::string m_GLVersion;
  std::string m_GLExtensions;
};

// The record of the program, a static object: all zero until gathered.
TSystemInformation& GetSystemInformation();

struct TCpuidRegisters {
  uint32_t Eax = 0, Ebx = 0, Ecx = 0, Edx = 0;
};

struct TProcessorCounts {
  int NumaNodes = 0;
  int Packages = 0;
  int Cores = 0;
  int LogicalProcessors = 0;
};

struct TDisplayAdapter {
  std::string Name;  // the primary adapter's description; may be empty
  int Width = 0;
  int Height = 0;
  int RefreshRate = 0;
};

// What the renderer choice and the engines found, filled by them and read
// by the machine's source below. Bit 0: OpenGL usable, bit 1: Direct3D 9
// usable (the engine choice).
extern uint8_t RendererCapabilities;
// Filled by the OpenGL probe: vendor, a blank and renderer; GL_VERSION;
// GL_EXTENSIONS.
extern TStaticObject<std::string> OpenGLRendererText;
extern TStaticObject<std::string> OpenGLVersionText;
extern TStaticObject<std::string> OpenGLExtensionsText;
// Filled by the Direct3D 9 engine when it makes a device (its probe
// included): the adapter's description and its video memory in MiB (0 not
// known).
extern TStaticObject<std::string> Direct3DAdapterText;
extern int Direct3DVideoMemoryMiB;

// What the render layer found out about its renderers.
struct TRenderCapabilities {
  bool Direct3D9Usable = false;
  bool OpenGLUsable = false;
  std::string GLRenderer;  // vendor, a blank, renderer
  std::string GLVersion;
  std::string GLExtensions;
  // The display adapter as the Direct3D 9 engine's device saw it.
  std::string AdapterName;
  int VideoMemoryMiB = 0;
};

// Where the gathering takes its facts from. A source that fails throws or
// returns its "unknown" value; the gathering then keeps zeros.
class TSystemInformationSources {
 public:
  virtual ~TSystemInformationSources() = default;
  virtual int operatingSystem() = 0;
  // Three upper-case letters, or empty.
  virtual std::string countryCode() = 0;
  virtual uint64_t physicalMemoryBytes() = 0;
  virtual bool hasCpuid() = 0;
  virtual TCpuidRegisters cpuid(uint32_t Leaf) = 0;
  // False when the counts are not known.
  virtual bool processorCounts(TProcessorCounts& Counts) = 0;
  virtual int nominalClockMHz() = 0;
  // The processor's time-stamp counter; false when there is none.
  virtual bool timeStampCounter(uint64_t& Ticks) = 0;
  // A monotonic clock in nanoseconds for the clock measurement.
  virtual uint64_t nanoseconds() = 0;
  // False when no display is there.
  virtual bool displayAdapter(TDisplayAdapter& Adapter) = 0;
  virtual int videoMemoryMiB() = 0;
  virtual TRenderCapabilities renderCapabilities() = 0;
};

// The facts of this machine, read through platform::sys.
TSystemInformationSources& GetMachineSystemInformationSources();

// Fills Info from Sources; never throws (a failing step leaves zeros).
void GatherSystemInformation(TSystemInformation& Info, TSystemInformationSources& Sources);
// Fills the program's record from this machine.
void GatherSystemInformation();

// Writes the 47-byte block of Info to ByteArray.
void WriteSystemInformation(const TSystemInformation& Info, uint8_t* ByteArray);
// Writes the block of the program's record.
void WriteSystemInformation(uint8_t* ByteArray);

std::string GetWindowsVersionName(int Number);
std::string GetProcessorFamilyName(int Bit);
std::string GetVideoCardFamilyName(int Bit);
// The set family names (with their makers) and the cleaned name, for the
// crash report.
std::string GetProcessorDescription(const TSystemInformation& Info);
std::string GetVideoCardDescription(const TSystemInformation& Info);
std::string GetProcessorDescription();
std::string GetVideoCardDescription();

// The steps of the gathering, for tests.
int GetProcessorVendor(const std::string& VendorText);
int ClassifyProcessor(int Family, int ExtendedFamily, int Model, int ExtendedModel, int BrandField, int CoreField,
                      int Vendor);
std::string CollapseBlanks(const std::string& Text);
// The upper-case brand text to families and the 9-character name.
void CleanProcessorBrand(TSystemInformation& Info, const std::string& Brand);
// The adapter's description to families and the 9-character name.
void CleanVideoCardName(TSystemInformation& Info, const std::string& Description);
// The processor clock in MHz from the time-stamp counter over a fifth of a
// second of the sources' clock; 0 without a counter.
int MeasureProcessorClock(TSystemInformationSources& Sources);
