// A stand-in for the Direct3D 9 interface that the client's third renderer
// was written for, drawn with OpenGL on a context of the main window
// (platform/gl): textures of one level in 8-bit A8R8G8B8, render-target
// textures as framebuffer objects, dynamic textures written through locks of
// a CPU copy, a back buffer that Present copies into the window, colour fills
// as scissored clears (alpha written, not blended), and triangle lists of
// pre-transformed vertices with one diffuse colour and one texture, blended
// and modulated as the fixed-function stages say, sampled by the point or
// linearly.
//
// Positions are Direct3D 9's: pixel centres sit at whole coordinates, so the
// texture coordinate (x + 0.5) / width reaches the centre of texel x. A
// triangle covers the pixels whose centres lie inside it (an edge through a
// centre takes the pixel on its right and below), and its colour and texture
// coordinates are the values at those centres.
//
// One device exists at a time: it owns the window's OpenGL context. The
// loader reports the library missing when a switch says so. A hardware
// device needs a graphics driver; a software rasteriser (Mesa's llvmpipe)
// counts as one only when the environment allows software OpenGL
// (ORVEK_SOFTWARE_GL=1), as for the OpenGL renderer.
//
// Tests steer it through the process-wide Faults and the two switches that
// lose every device and let lost devices be reset; they may also put an
// object of their own in place of the library's (a recorder around the real
// one). Results that the real interface leaves undefined are defined here:
// fills and locks are cut to the surface, new textures are transparent black.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::window {
class MainWindow;
}

namespace platform::d3d9 {

enum class Result {
  Ok,
  DeviceLost,      // the device is lost and cannot be reset yet
  DeviceNotReset,  // the device is lost and can be reset now
  NotAvailable,    // no such device or format on this machine
  InvalidCall,     // a call the interface does not allow (bad arguments, wrong state)
  OutOfVideoMemory,
};

// The version the client was built against; Create refuses any other.
constexpr unsigned SDK_VERSION = 32;

enum class Format { Unknown, A8R8G8B8, X8R8G8B8 };
enum class Pool { Default, SystemMemory };
enum class DeviceType { Hardware, Reference };
enum class SwapEffect { Discard, Flip, Copy };
enum class PrimitiveType { TriangleList };

// Usage of textures and vertex buffers.
constexpr unsigned USAGE_RENDERTARGET = 0x1;
constexpr unsigned USAGE_DYNAMIC = 0x200;
constexpr unsigned USAGE_WRITEONLY = 0x8;
// Locks.
constexpr unsigned LOCK_DISCARD = 0x2000;
constexpr unsigned LOCK_NOSYSLOCK = 0x800;
// Behaviour of a device.
constexpr unsigned CREATE_FPU_PRESERVE = 0x2;
constexpr unsigned CREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr unsigned CREATE_HARDWARE_VERTEXPROCESSING = 0x40;
// Clears.
constexpr unsigned CLEAR_TARGET = 0x1;

// The one vertex format: a position already in pixels (x, y, z, reciprocal
// w), a diffuse colour 0xAARRGGBB and one pair of texture coordinates.
constexpr unsigned FVF_XYZRHW = 0x004;
constexpr unsigned FVF_DIFFUSE = 0x040;
constexpr unsigned FVF_TEX1 = 0x100;
constexpr unsigned SCREEN_VERTEX_FVF = FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1;
struct ScreenVertex {
  float X, Y, Z, Rhw;
  uint32_t Diffuse;
  float U, V;
};
static_assert(sizeof(ScreenVertex) == 28);

enum class RenderState { AlphaBlendEnable, SrcBlend, DestBlend, Lighting, ZEnable, ZWriteEnable };
enum Blend : uint32_t {
  BLEND_ZERO = 1,
  BLEND_ONE,
  BLEND_SRCCOLOR,
  BLEND_INVSRCCOLOR,
  BLEND_SRCALPHA,
  BLEND_INVSRCALPHA,
  BLEND_DESTALPHA,
  BLEND_INVDESTALPHA,
  BLEND_DESTCOLOR,
  BLEND_INVDESTCOLOR,
};
enum class TextureStageState { ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2 };
enum TextureOp : uint32_t { TOP_DISABLE = 1, TOP_SELECTARG1, TOP_SELECTARG2, TOP_MODULATE };
// TA_CURRENT is the diffuse colour at stage 0, the only stage. Without a
// texture the stage passes the diffuse colour on.
enum TextureArg : uint32_t { TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2 };
enum class SamplerState { MagFilter, MinFilter, AddressU, AddressV };
enum TextureFilter : uint32_t { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2 };
enum TextureAddress : uint32_t { TADDRESS_WRAP = 1, TADDRESS_CLAMP = 3 };

// Left and top inside, right and bottom just outside.
struct Rect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

struct LockedRect {
  int Pitch = 0;         // bytes from one row to the next
  void* Bits = nullptr;  // the first pixel of the locked area, 0xAARRGGBB each
};

struct PresentParameters {
  int BackBufferWidth = 0;  // 0 in a window: the window's client area
  int BackBufferHeight = 0;
  Format BackBufferFormat = Format::Unknown;  // Unknown in a window: the device chooses
  int BackBufferCount = 1;
  int MultiSampleType = 0;
  SwapEffect Swap = SwapEffect::Discard;
  window::MainWindow* DeviceWindow = nullptr;
  bool Windowed = true;
  bool EnableAutoDepthStencil = false;
  bool LockableBackBuffer = false;
  int FullScreenRefreshRate = 0;  // 0: the display's default
  bool PresentImmediate = false;  // no wait for the vertical retrace
};

struct DeviceCaps {
  unsigned VertexProcessingCaps = 0;  // non-zero: the device transforms vertices itself
  int MaxTextureWidth = 0;
  int MaxTextureHeight = 0;
};

struct AdapterIdentifier {
  std::string Description;  // the driver's vendor and renderer, a blank between
  std::string Driver;       // the driver's version text
  int VideoMemoryMiB = 0;   // 0 when the driver does not say
};

class Surface {
 public:
  virtual ~Surface() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

class Texture {
 public:
  virtual ~Texture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The surface of a level; owned by the texture. Only level 0 exists.
  virtual Result surfaceLevel(int Level, Surface** Out) = 0;
  // Dynamic textures only: Area (null: all) of the level, cut to the
  // texture, as 32-bit pixels in memory; Unlock hands them to the device.
  virtual Result lockRect(int Level, LockedRect& Out, const Rect* Area, unsigned Flags) = 0;
  virtual Result unlockRect(int Level) = 0;
};

class VertexBuffer {
 public:
  virtual ~VertexBuffer() = default;
  // Size 0: from Offset to the end.
  virtual Result lock(unsigned Offset, unsigned Size, void** Data, unsigned Flags) = 0;
  virtual Result unlock() = 0;
};

class Device {
 public:
  virtual ~Device() = default;

  // Ok, DeviceLost (not yet restorable) or DeviceNotReset (reset now).
  virtual Result testCooperativeLevel() = 0;
  // Needs every texture and vertex buffer of the device released first.
  virtual Result reset(PresentParameters& Parameters) = 0;
  // Copies Source (null: the whole back buffer) of the back buffer into the
  // window's client area (Destination, null: all of it), scaled when the
  // sizes differ, and shows it.
  virtual Result present(const Rect* Source, const Rect* Destination) = 0;
  // Owned by the device.
  virtual Result backBuffer(int Index, Surface** Out) = 0;
  virtual Result createTexture(int Width, int Height, int Levels, unsigned Usage, Format Format, Pool Pool,
                               std::unique_ptr<Texture>& Out) = 0;
  virtual Result createVertexBuffer(unsigned Length, unsigned Usage, unsigned FVF, Pool Pool,
                                    std::unique_ptr<VertexBuffer>& Out) = 0;
  // Area (null: all) of a render target or the back buffer, cut to it.
  virtual Result colorFill(Surface* Target, const Rect* Area, uint32_t Color) = 0;
  // Count 0 and no rectangles: the whole render target.
  virtual Result clear(int Count, const Rect* Rects, unsigned Flags, uint32_t Color, float Z, uint32_t Stencil) = 0;
  virtual Result setRenderTarget(int Index, Surface* Target) = 0;
  virtual Result setRenderState(RenderState State, uint32_t Value) = 0;
  virtual Result setTextureStageState(int Stage, TextureStageState Type, uint32_t Value) = 0;
  virtual Result setSamplerState(int Sampler, SamplerState Type, uint32_t Value) = 0;
  virtual Result setTexture(int Stage, Texture* Texture) = 0;
  virtual Result setFVF(unsigned FVF) = 0;
  virtual Result setStreamSource(int Stream, VertexBuffer* Buffer, unsigned Offset, unsigned Stride) = 0;
  virtual Result beginScene() = 0;
  virtual Result endScene() = 0;
  // From the vertex buffer of stream 0.
  virtual Result drawPrimitive(PrimitiveType Type, unsigned StartVertex, unsigned PrimitiveCount) = 0;
  // From memory.
  virtual Result drawPrimitiveUP(PrimitiveType Type, unsigned PrimitiveCount, const void* Vertices,
                                 unsigned Stride) = 0;
  // Area of a render target, the back buffer or a dynamic texture as the
  // device holds it now, as 0xAARRGGBB rows from the top (what
  // GetRenderTargetData gives; tests read the pixels with it).
  virtual Result readPixels(Surface* Source, const Rect& Area, std::vector<uint32_t>& Out) = 0;
};

class Direct3D {
 public:
  virtual ~Direct3D() = default;
  virtual Result deviceCaps(int Adapter, DeviceType Type, DeviceCaps& Out) = 0;
  // Parameters get the chosen size and format back.
  virtual Result createDevice(int Adapter, DeviceType Type, window::MainWindow* FocusWindow, unsigned Behavior,
                              PresentParameters& Parameters, std::unique_ptr<Device>& Out) = 0;
  // What the adapter's driver said when a device was last made on it in
  // this process; NotAvailable before that.
  virtual Result adapterIdentifier(int Adapter, AdapterIdentifier& Out) = 0;
};

// The library's creation entry.
using CreateEntry = std::unique_ptr<Direct3D> (*)(unsigned SdkVersion);

// The loader: the library's creation entry, or null when the library or the
// entry is missing.
CreateEntry LoadLibrary();

// The object over OpenGL that the entry makes when no test replaced it;
// null for another SDK version.
std::unique_ptr<Direct3D> CreateOverOpenGL(unsigned SdkVersion);

// The switches of the tests. ResetFaults puts every one back.
struct Faults {
  bool NoLibrary = false;                   // LoadLibrary finds no library
  bool NoCreateEntry = false;               // the library lacks its creation entry
  bool NoDirect3D = false;                  // the entry makes no object
  bool NoDeviceCaps = false;                // deviceCaps fails
  bool DeviceLostOnCreate = false;          // createDevice answers DeviceLost
  bool RefuseDevice = false;                // createDevice answers NotAvailable
  uint64_t VideoMemoryBudget = UINT64_MAX;  // bytes of textures a device may hold
  // Made by the entry in place of the library's own object.
  std::function<std::unique_ptr<Direct3D>(unsigned SdkVersion)> Replacement;
};
Faults& GetFaults();
void ResetFaults();

// Every device that exists now is lost (another program took the display,
// say); testCooperativeLevel answers DeviceLost until they may be reset.
void LoseAllDevices();
// Every lost device may be reset now (DeviceNotReset).
void LetLostDevicesReset();

}  // namespace platform::d3d9
