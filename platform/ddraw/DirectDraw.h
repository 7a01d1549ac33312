// A software stand-in for the display driver interface that the client's
// pixel-copying renderer was written for: surfaces of pixels in the
// display's format (16-bit 5-6-5 or 32-bit XRGB; an 8-bit display only so
// that it can be refused), blits (plain, scaled, colour fill, source colour
// key), locks with the row pitch, a window clipper, presentation in the
// window or as a full-screen flip through SDL, and a small rasteriser that
// multiplies a surface by shaded colours (the light).
//
// Everything that touches pixels is clipped to the memory that a surface
// really has, whatever rectangle the caller passes.
//
// Tests steer it through the process-wide Faults: refusals of each set-up
// step, a busy blitter, lost surfaces, an exclusive mode held by another
// program, and the budgets of video and system memory. It is also the
// pixel-exact reference of the drawing tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sys/Display.h"

namespace platform::window {
class MainWindow;
}

namespace platform::ddraw {

enum class Result {
  Ok,
  Busy,                // the surface or the blitter is at work: ask again
  StillDrawing,        // a flip waits for the one before it
  Lost,                // the surface's memory is gone: release it and make it anew
  ExclusiveElsewhere,  // another program holds the display exclusively
  OutOfVideoMemory,
  OutOfMemory,
  Refused,            // the driver will not do it
  InvalidParameters,  // a rectangle with its right left of its left, say
  Unsupported,
};

struct PixelFormat {
  int BitsPerPixel = 0;
  uint32_t RedMask = 0;
  uint32_t GreenMask = 0;
  uint32_t BlueMask = 0;

  static PixelFormat Indexed8() { return {8, 0, 0, 0}; }
  static PixelFormat Rgb565() { return {16, 0xF800, 0x07E0, 0x001F}; }
  static PixelFormat Xrgb8888() { return {32, 0xFF0000, 0x00FF00, 0x0000FF}; }
  // The format of a display of that depth (8, 16, or 32 for anything above).
  static PixelFormat ForDepth(int BitsPerPixel);
  int bytesPerPixel() const { return BitsPerPixel / 8; }
  bool operator==(const PixelFormat&) const = default;
};

// Left and top inside, right and bottom just outside.
struct Rect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int width() const { return Right - Left; }
  int height() const { return Bottom - Top; }
};

// What a lock gives: the surface's memory, Height rows of Pitch bytes, each
// row holding Width pixels.
struct LockedMemory {
  uint8_t* Bits = nullptr;
  int Pitch = 0;
  int Width = 0;
  int Height = 0;
  PixelFormat Format;
};

// Where a new off-screen surface may go.
enum class Memory {
  VideoOnly,  // in video memory or not at all
  Anywhere,   // video memory while the budget lasts, else system memory
};
enum class Placement { Video, System, Display };

struct Capabilities {
  bool StretchX = false;
  bool StretchY = false;
  bool ShrinkX = false;
  bool ShrinkY = false;
};

// The switches of the tests. ResetFaults puts every one back.
struct Faults {
  bool NoDriver = false;                // Device::Create fails
  bool CapabilitiesUnreadable = false;  // Device::capabilities fails
  bool NoHardwareScaling = false;       // the capabilities offer no scaling
  int DisplayBitsPerPixel = 0;          // 0: the desktop's own depth; else 8, 16 or 32
  int ScreenWidth = 0;                  // 0: the desktop's own size
  int ScreenHeight = 0;
  bool RefuseCooperativeLevel = false;
  bool RefuseDisplayMode = false;
  bool NoPrimary = false;
  bool NoBackBuffer = false;
  bool NoClipper = false;
  bool ModeListFails = false;
  // Replaces the display's own list of full-screen modes.
  std::optional<std::vector<sys::DisplayMode>> ModeList;
  uint64_t VideoMemoryBudget = 64ULL << 20;  // bytes of surface memory
  uint64_t SystemMemoryBudget = UINT64_MAX;
  int BusyAnswers = 0;          // the next this many locks, blits and blit-status calls answer Busy
  int StillDrawingAnswers = 0;  // the next this many flips answer StillDrawing
  bool ExclusiveElsewhere = false;
  // The light: no rasteriser at all; no device on the surface; no multiply
  // blend among its capabilities; no scene; a rasteriser that draws nothing
  // (its self-test fails).
  bool NoLight = false;
  bool NoLightDevice = false;
  bool NoMultiplyBlend = false;
  bool NoScene = false;
  bool LightDrawsNothing = false;
};
Faults& GetFaults();
void ResetFaults();
// Every surface that exists now reports itself lost (the display mode
// changed behind the program's back).
void LoseAllSurfaces();
// Another program takes the display exclusively (all surfaces are lost) or
// gives it back.
void SetExclusiveElsewhere(bool Held);

class Presenter;

// Holds the window in which a windowed primary surface shows what is blitted
// onto it.
class Clipper {
 public:
  void setWindow(window::MainWindow* Window) { Target = Window; }
  window::MainWindow* getWindow() const { return Target; }

 private:
  window::MainWindow* Target = nullptr;
};

class Surface {
 public:
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int width() const { return Width; }
  int height() const { return Height; }
  int pitch() const { return Pitch; }
  const PixelFormat& format() const { return Format; }
  Placement placement() const { return Where; }

  // Lost or Ok.
  Result isLost() const;
  // Locks the whole surface. The windowed primary (the desktop) has no
  // memory of its own to lock.
  Result lock(LockedMemory& Out);
  void unlock();

  // Copies SourceRect of Source onto Destination of this surface, scaled
  // (nearest pixel) when the sizes differ; with SourceKey, source pixels
  // whose value lies in the source's colour key range are left out. A null
  // rectangle stands for the whole surface. Onto the windowed primary the
  // copy is shown in the clipper's window, Destination in screen coordinates.
  Result blit(const Rect* Destination, Surface& Source, const Rect* SourceRect, bool SourceKey);
  // Fills Destination (null: all) with a pixel value.
  Result colorFill(const Rect* Destination, uint32_t Pixel);
  // Busy while a blit still runs, else Ok.
  Result blitStatus();
  void setSourceColorKey(uint32_t Low, uint32_t High);
  void setClipper(std::shared_ptr<Clipper> Attached) { AttachedClipper = std::move(Attached); }
  const std::shared_ptr<Clipper>& getClipper() const { return AttachedClipper; }

  // The front of a flipping chain: its back buffer, and the flip that shows
  // the back buffer full screen and makes the old front the new back buffer.
  Result getBackBuffer(std::shared_ptr<Surface>& Out);
  Result flip();

  // The pixel value at (X, Y), for tests; 0 outside the memory.
  uint32_t pixelAt(int X, int Y) const;

 private:
  friend class Device;
  friend class LightDevice;
  friend class Presenter;
  friend class LightSystem;
  enum class Kind { OffScreen, DesktopPrimary, FlipFront, FlipBack };
  struct Pool;
  Surface(Kind What, int Width, int Height, PixelFormat Format, Placement Where, std::shared_ptr<Pool> Owner);
  bool lostNow() const;

  Kind What;
  int Width;
  int Height;
  PixelFormat Format;
  int Pitch = 0;
  Placement Where;
  std::vector<uint8_t> Pixels;
  uint32_t KeyLow = 0;
  uint32_t KeyHigh = 0;
  bool Keyed = false;
  bool LightTarget = false;
  uint64_t Generation = 0;
  std::shared_ptr<Pool> Owner;
  std::shared_ptr<Clipper> AttachedClipper;
  std::shared_ptr<Surface> BackBuffer;  // of a flipping chain's front
  window::MainWindow* FullscreenWindow = nullptr;
  std::unique_ptr<Presenter> Shown;  // of a primary
};

// One corner of a shaded rectangle: a position in pixels (already
// transformed) and a colour.
struct LightVertex {
  float X = 0;
  float Y = 0;
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  uint8_t Alpha = 0;
};

struct LightCapabilities {
  bool SourceBlendZero = false;
  bool DestinationBlendSourceColor = false;
};

// The rasteriser bound to one surface that was made as a light target.
class LightDevice {
 public:
  LightCapabilities capabilities() const;
  Result setViewport(int X, int Y, int Width, int Height);
  // Source factor zero, destination factor the source colour: what is drawn
  // multiplies what the surface holds (c / 255 a channel). Off, it replaces.
  void setMultiplyBlend(bool On) { Multiply = On; }
  Result beginScene();
  Result endScene();
  // A triangle strip of four corners: (0, 1, 2) and (1, 2, 3), colours
  // shaded across each triangle at the pixel centres, pixels inside the
  // viewport and the surface only. Outside a scene nothing is drawn.
  Result drawStrip(const LightVertex (&Corners)[4]);

 private:
  friend class LightSystem;
  explicit LightDevice(std::shared_ptr<Surface> Target) : Target(std::move(Target)) {}
  void shadeTriangle(const LightVertex& A, const LightVertex& B, const LightVertex& C);

  std::shared_ptr<Surface> Target;
  Rect Viewport;
  bool Multiply = false;
  bool InScene = false;
};

class LightSystem {
 public:
  // A device on Target, which must have been made as a light target.
  Result createDevice(const std::shared_ptr<Surface>& Target, std::unique_ptr<LightDevice>& Out);
};

// The display driver: the display's mode and format, the program's claim on
// the display, and the factory of surfaces, clippers and the light.
class Device {
 public:
  static Result Create(std::unique_ptr<Device>& Out);
  ~Device();
  // How many devices exist in the process now.
  static int liveCount();

  Result capabilities(Capabilities& Out) const;
  // The display's current mode (the desktop's, or the full-screen mode set)
  // and its pixel format.
  Result displayMode(sys::DisplayMode& Mode, PixelFormat& Format) const;
  // Normal (the window on the desktop) or exclusive full screen in Window.
  Result setCooperativeLevel(window::MainWindow* Window, bool ExclusiveFullscreen);
  // Needs the exclusive level; the depth decides the format of surfaces made
  // afterwards.
  Result setDisplayMode(int Width, int Height, int BitsPerPixel, int RefreshRate);
  // Ok, or ExclusiveElsewhere while another program holds the display.
  Result testCooperativeLevel() const;
  Result enumerateDisplayModes(std::vector<sys::DisplayMode>& Modes) const;

  // BackBuffers 0: the desktop as the primary surface (windowed); 1: a
  // flipping chain in the full-screen mode.
  Result createPrimary(int BackBuffers, std::shared_ptr<Surface>& Out);
  Result createSurface(int Width, int Height, Memory Where, bool LightTarget, std::shared_ptr<Surface>& Out);
  Result createClipper(std::shared_ptr<Clipper>& Out);
  Result openLight(std::unique_ptr<LightSystem>& Out);

  uint64_t videoMemoryInUse() const;
  uint64_t systemMemoryInUse() const;

 private:
  Device();
  std::shared_ptr<Surface::Pool> Budget;
  sys::DisplayMode Desktop;
  sys::DisplayMode Current;
  PixelFormat CurrentFormat;
  window::MainWindow* CooperativeWindow = nullptr;
  bool Exclusive = false;
};

}  // namespace platform::ddraw
