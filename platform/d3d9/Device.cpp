/*
 * Implements a Direct3D 9 style device on OpenGL's fixed-function pipeline. LoadLibrary hands out
 * the create function, whose Direct3D object makes the context and the device in createDevice.
 * State setters record values, and draw turns them into OpenGL state just before it draws into the
 * target's framebuffer; present copies the back buffer into the window. Device and resources share
 * one Core, which holds the context, the bindings and what is currently drawn with. Drawing has to
 * lie between beginScene and endScene, present comes after endScene, and reset needs textures and
 * vertex buffers released first.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/d3d9/Direct3D9.h"
#include "platform/gl/OpenGL.h"
#include "platform/window/MainWindow.h"
#include "platform/window/PixelFormat.h"

namespace platform::d3d9 {

int QueryVideoMemoryMiB(window::MainWindow& Window, const std::string& Extensions);

namespace {

// Read at the moment of each call, not copied into a device, so a changed video memory budget also
// applies to devices that already exist.
Faults Switches;

// OpenGL samples at half-integer pixel centres. A triangle is drawn moved by
// (0.5 - EDGE_OFFSET) in x and y, so that OpenGL's centre of pixel j stands
// for the Direct3D point j + EDGE_OFFSET: an edge through a Direct3D centre
// then lies clear of every OpenGL centre, on the side that Direct3D's rule
// gives it. The colours and texture coordinates are shifted back by their
// slope over EDGE_OFFSET, so that every pixel gets the values at its
// Direct3D centre. 1/16 survives any sub-pixel grid a rasteriser snaps to.
constexpr double EDGE_OFFSET = 1.0 / 16;
// Limits textures and back buffers and is what deviceCaps reports; the driver is not asked for its
// own limit.
constexpr int MAX_TEXTURE_SIZE = 4096;

// The entry points beyond OpenGL 1.1, loaded when a device is made.
struct Functions {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
  PFNGLCLAMPCOLORPROC ClampColor = nullptr;  // optional: colours beyond 0..1 between vertices
};

template <typename F>
bool Load(F& Entry, const char* Name) {
  // A failed lookup still writes null to Entry, so an optional function can be tested by its
  // pointer later.
  Entry = reinterpret_cast<F>(SDL_GL_GetProcAddress(Name));
  return Entry != nullptr;
}

// LoseAllDevices moves a device to Lost, LetLostDevicesReset moves it on to NotReset, and a
// completed reset makes it Operational again. Reset refuses a device that is still Lost.
enum class Level { Operational, Lost, NotReset };

class GLSurface;
class GLTexture;
class GLVertexBuffer;

// What a device and the resources it made share; the resources keep it, so
// that one released after its device knows that the context is gone.
struct Core {
  std::unique_ptr<gl::Context> Context;
  // Not owned: the device uses the window up to its own destructor, so the window has to outlive
  // it.
  window::MainWindow* Window = nullptr;
  Functions Gl;
  Level State = Level::Operational;
  // Turns false when the device deletes the context. Resources that live longer then skip their
  // OpenGL calls.
  bool Alive = true;
  // The back buffer is a bare GLSurface and is not counted, so it does not block a reset.
  int Resources = 0;  // textures and vertex buffers that exist
  uint64_t TextureBytes = 0;
  // What the device draws with, cleared when the resource goes.
  GLSurface* BackBuffer = nullptr;
  GLSurface* Target = nullptr;
  GLTexture* Stage0 = nullptr;
  GLVertexBuffer* Stream = nullptr;
  // OpenGL's bindings as last set (-1 not known).
  int64_t BoundFramebuffer = -1;
  // Wider than an OpenGL name, so that -1 differs from every 32-bit name and forces the next bind.
  int64_t BoundTexture = -1;

  void makeCurrent() {
    if (!Context->current()) Context->makeCurrent();
  }
  // The cached name is right only while binds go through here. Code that binds directly, as
  // present does, has to set BoundFramebuffer to -1 afterwards, or a later call would skip a bind
  // that is needed.
  void bindFramebuffer(GLuint Name) {
    if (BoundFramebuffer == Name) return;
    Gl.BindFramebuffer(GL_FRAMEBUFFER, Name);
    BoundFramebuffer = Name;
  }
  void bindTexture(GLuint Name) {
    if (BoundTexture == Name) return;
    glBindTexture(GL_TEXTURE_2D, Name);
    BoundTexture = Name;
  }
};

// Plain pointers, added by the device's constructor and removed by its destructor. A Core that
// resources keep after their device is no longer listed, so the loss functions do not reach it.
std::vector<Core*> LiveCores;
// Filled in by createDevice as soon as a context exists, so it is known even when the device is
// refused after that point.
AdapterIdentifier LastAdapter;
bool AdapterKnown = false;

// Area cut to a Width x Height surface; false when nothing is left or the
// rectangle is upside down.
bool Cut(const Rect* Area, int Width, int Height, Rect& Out) {
  // Null means the whole surface. On a 100 x 200 surface, {-5, 10, 50, 300} becomes {0, 10, 50,
  // 200}. Out is written even when the result is false, so callers must look at the result first.
  Out = Area != nullptr ? *Area : Rect{0, 0, Width, Height};
  if (Out.Right < Out.Left || Out.Bottom < Out.Top) return false;
  Out.Left = std::max(Out.Left, 0);
  Out.Top = std::max(Out.Top, 0);
  Out.Right = std::min(Out.Right, Width);
  Out.Bottom = std::min(Out.Bottom, Height);
  return Out.Left < Out.Right && Out.Top < Out.Bottom;
}

void ClearColor(uint32_t Color) {
  glClearColor(static_cast<float>((Color >> 16) & 255) / 255.0f, static_cast<float>((Color >> 8) & 255) / 255.0f,
               static_cast<float>(Color & 255) / 255.0f, static_cast<float>(Color >> 24) / 255.0f);
}

// One texture level, the back buffer, or any surface the device draws into.
// Surface row 0 is row 0 of the OpenGL texture and of its framebuffer, so
// nothing is flipped until Present copies the back buffer into the window.
class GLSurface final : public Surface {
 public:
  // Stores sizes and flags only. No OpenGL object exists until make has run.
  GLSurface(std::shared_ptr<Core> Owner, int Width, int Height, bool RenderTarget, bool Dynamic, bool Opaque)
      : Owner(std::move(Owner)), W(Width), H(Height), RenderTarget(RenderTarget), Dynamic(Dynamic), Opaque(Opaque) {}
  ~GLSurface() override { release(); }

  int width() const override { return W; }
  int height() const override { return H; }

  // The texture, transparent black, and for a render target its framebuffer.
  bool make() {
    Owner->makeCurrent();
    GLuint Made = 0;
    glGenTextures(1, &Made);
    // Stored at once, so that the destructor deletes the texture when a later step fails.
    Name = Made;
    Owner->bindTexture(Name);
    // OpenGL's default minifying filter expects mipmaps, and a texture with one level would count
    // as incomplete and not be sampled. The four values also match what MinFilter, MagFilter,
    // WrapS and WrapT start with, which sampleWith relies on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Passing no pixels to glTexImage2D would leave the contents undefined.
    const std::vector<uint32_t> Zeros(static_cast<size_t>(W) * static_cast<size_t>(H), 0);
    // Errors left by earlier calls are drained, so that the test after the upload speaks for this
    // allocation alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    // BGRA with the reversed packed type reads each pixel as one 32-bit number 0xAARRGGBB,
    // whatever the byte order of the machine.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, W, H, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, Zeros.data());
    if (glGetError() != GL_NO_ERROR) return false;
    if (!RenderTarget) return true;
    GLuint Buffer = 0;
    Owner->Gl.GenFramebuffers(1, &Buffer);
    Framebuffer = Buffer;
    Owner->bindFramebuffer(Framebuffer);
    Owner->Gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Name, 0);
    return Owner->Gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  void release() {
    // Tested before BackBuffer is cleared, because the choice depends on it. When a render target
    // texture goes, drawing falls back to the back buffer; when the back buffer itself goes, no
    // target is left.
    if (Owner->Target == this) Owner->Target = Owner->BackBuffer != this ? Owner->BackBuffer : nullptr;
    if (Owner->BackBuffer == this) Owner->BackBuffer = nullptr;
    if (!Owner->Alive) return;  // the context is gone, and its names with it
    Owner->makeCurrent();
    if (Framebuffer != 0) {
      // OpenGL may give a deleted name out again. A cache that still held it would take the new
      // framebuffer for bound and skip the bind.
      if (Owner->BoundFramebuffer == Framebuffer) Owner->bindFramebuffer(0);
      Owner->Gl.DeleteFramebuffers(1, &Framebuffer);
    }
    if (Name != 0) {
      // Deleting a bound texture makes OpenGL bind 0, so the cached name would be wrong, and a new
      // texture could get the same name.
      if (Owner->BoundTexture == Name) Owner->BoundTexture = -1;
      glDeleteTextures(1, &Name);
    }
    Framebuffer = Name = 0;
  }

  // The sampler's filters and addressing, set on the texture when they
  // differ from what it has.
  void sampleWith(GLint Min, GLint Mag, GLint S, GLint T) {
    // The caller must have bound this texture, as draw does. Direct3D keeps these settings in the
    // device's sampler while OpenGL keeps them in the texture, so each surface remembers what its
    // own texture was given.
    if (MinFilter != Min) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter = Min);
    if (MagFilter != Mag) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MagFilter = Mag);
    if (WrapS != S) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapS = S);
    if (WrapT != T) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapT = T);
  }

  std::shared_ptr<Core> Owner;
  int W, H;
  bool RenderTarget, Dynamic;
  bool Opaque;  // X8R8G8B8: its alpha reads as 255
  GLuint Name = 0;
  GLuint Framebuffer = 0;
  GLint MinFilter = GL_NEAREST, MagFilter = GL_NEAREST, WrapS = GL_REPEAT, WrapT = GL_REPEAT;
  // A dynamic texture's pixels as the program wrote them.
  std::vector<uint32_t> Shadow;
  bool Locked = false;
  // The locked rectangle after cutting; unlockRect uploads just this part.
  Rect LockArea;
};

class GLTexture final : public Texture {
 public:
  GLTexture(std::shared_ptr<Core> Owner, int Width, int Height, bool RenderTarget, bool Dynamic, bool Opaque)
      : Level0(std::move(Owner), Width, Height, RenderTarget, Dynamic, Opaque) {
    // Counted before any OpenGL memory is made. If make then fails, destroying the texture takes
    // both counts back.
    ++Level0.Owner->Resources;
    Level0.Owner->TextureBytes += bytes();
  }
  ~GLTexture() override {
    // This body runs before Level0 is destroyed, so the Core can still be reached here; the
    // surface's own destructor then deletes the OpenGL names.
    Core& C = *Level0.Owner;
    if (C.Stage0 == this) C.Stage0 = nullptr;
    --C.Resources;
    C.TextureBytes -= bytes();
  }

  // Four bytes for a pixel whatever the format: 4096 x 4096 comes to 67108864 bytes.
  uint64_t bytes() const { return static_cast<uint64_t>(Level0.W) * static_cast<uint64_t>(Level0.H) * 4; }
  int width() const override { return Level0.W; }
  int height() const override { return Level0.H; }

  // The surface is a member of the texture, so the pointer ends with the texture and must not be
  // deleted by the caller.
  Result surfaceLevel(int Level, Surface** Out) override {
    if (Out == nullptr || Level != 0) return Result::InvalidCall;
    *Out = &Level0;
    return Result::Ok;
  }

  Result lockRect(int Level, LockedRect& Out, const Rect* Area, unsigned) override {
    Out = LockedRect();
    Rect Locked;
    if (Level != 0 || !Level0.Dynamic || Level0.Locked || !Cut(Area, Level0.W, Level0.H, Locked))
      return Result::InvalidCall;
    // Made on the first lock, zeroed to match the transparent black that make uploaded.
    if (Level0.Shadow.empty()) Level0.Shadow.assign(static_cast<size_t>(Level0.W) * static_cast<size_t>(Level0.H), 0);
    // The pitch spans the whole surface, not the locked part. In a texture 256 wide it is 1024
    // bytes, and a lock at left 10, top 2 starts at pixel 2 * 256 + 10 = 522.
    Out.Pitch = Level0.W * 4;
    Out.Bits = &Level0.Shadow[static_cast<size_t>(Locked.Top) * static_cast<size_t>(Level0.W) +
                              static_cast<size_t>(Locked.Left)];
    Level0.Locked = true;
    Level0.LockArea = Locked;
    return Result::Ok;
  }

  Result unlockRect(int Level) override {
    if (Level != 0 || !Level0.Locked) return Result::InvalidCall;
    Level0.Locked = false;
    Core& C = *Level0.Owner;
    // Without a context the unlock still succeeds, and the pixels stay in the shadow copy.
    if (!C.Alive) return Result::Ok;
    C.makeCurrent();
    C.bindTexture(Level0.Name);
    const Rect& A = Level0.LockArea;
    // The area may be narrower than the surface, so OpenGL has to step a full surface row from one
    // line to the next. The value goes back to 0 afterwards, because make uploads tightly packed
    // rows and would be read with the wrong step.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, Level0.W);
    glTexSubImage2D(
        GL_TEXTURE_2D, 0, A.Left, A.Top, A.Right - A.Left, A.Bottom - A.Top, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
        &Level0.Shadow[static_cast<size_t>(A.Top) * static_cast<size_t>(Level0.W) + static_cast<size_t>(A.Left)]);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return Result::Ok;
  }

  GLSurface Level0;
};

// Keeps its vertices in ordinary memory. No OpenGL buffer is involved, so locking needs no current
// context, and draw converts the bytes anew on each call.
class GLVertexBuffer final : public VertexBuffer {
 public:
  GLVertexBuffer(std::shared_ptr<Core> Owner, unsigned Length) : Owner(std::move(Owner)), Bytes(Length, 0) {
    ++this->Owner->Resources;
  }
  ~GLVertexBuffer() override {
    if (Owner->Stream == this) Owner->Stream = nullptr;
    --Owner->Resources;
  }

  Result lock(unsigned Offset, unsigned Size, void** Data, unsigned) override {
    if (Data == nullptr) return Result::InvalidCall;
    *Data = nullptr;
    // Size 0 asks for the rest of the buffer: with 100 bytes and offset 40 it becomes 60.
    if (Size == 0 && Offset <= Bytes.size()) Size = static_cast<unsigned>(Bytes.size()) - Offset;
    // The offset is compared first, so the subtraction after it cannot wrap below zero.
    if (Locked || Offset > Bytes.size() || Size > Bytes.size() - Offset) return Result::InvalidCall;
    Locked = true;
    *Data = Bytes.data() + Offset;
    return Result::Ok;
  }
  Result unlock() override {
    if (!Locked) return Result::InvalidCall;
    Locked = false;
    return Result::Ok;
  }

  std::shared_ptr<Core> Owner;
  std::vector<uint8_t> Bytes;
  bool Locked = false;
};

// GL_INVALID_ENUM marks a value without a counterpart. setRenderState refuses such a value by that
// mark, so draw passes only real factors to glBlendFunc.
GLenum BlendFactor(uint32_t Value) {
  switch (Value) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_ONE: return GL_ONE;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA: return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_INVALID_ENUM;
  }
}

// Accepted values other than TEXF_LINEAR sample the nearest texel.
GLint Filter(uint32_t Value) { return Value == TEXF_LINEAR ? GL_LINEAR : GL_NEAREST; }
GLint Address(uint32_t Value) { return Value == TADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT; }

// Holds the Direct3D states as plain values and checks them when they are set, so that draw can
// apply them without failing. What is drawn with lives in the Core instead, where the resources'
// destructors can clear it.
class GLDevice final : public Device {
 public:
  explicit GLDevice(std::shared_ptr<Core> Shared) : C(std::move(Shared)) { LiveCores.push_back(C.get()); }

  ~GLDevice() override {
    LiveCores.erase(std::remove(LiveCores.begin(), LiveCores.end(), C.get()), LiveCores.end());
    // The back buffer goes while the context still exists, since its names are deleted through it.
    // Alive turns false after that, for the textures that outlast the device.
    Back.reset();
    C->Context.reset();  // no context current, then deleted
    C->Alive = false;
    C->Target = nullptr;
    C->Stage0 = nullptr;
    C->Stream = nullptr;
    if (!Params.Windowed && C->Window != nullptr) C->Window->leaveFullscreen();
  }

  // The back buffer and the states a new or reset device starts with.
  Result start(PresentParameters& Parameters) {
    window::MainWindow& Window = *C->Window;
    if (Parameters.BackBufferCount > 1 || Parameters.MultiSampleType != 0) return Result::InvalidCall;
    if (Parameters.Windowed) {
      // Back is set only once a back buffer has been made, so this is a reset from fullscreen to
      // windowed. Leaving comes before the size is asked for, so that a missing width and height
      // are taken from the window and not from the screen.
      if (Params.Windowed == false && Back) Window.leaveFullscreen();
      int Width = 0, Height = 0;
      Window.clientSize(&Width, &Height);
      // The chosen values are written into the caller's parameters: 0 x 0 in a client area of 800
      // x 600 returns as 800 x 600.
      if (Parameters.BackBufferWidth <= 0) Parameters.BackBufferWidth = Width;
      if (Parameters.BackBufferHeight <= 0) Parameters.BackBufferHeight = Height;
      if (Parameters.BackBufferFormat == Format::Unknown) Parameters.BackBufferFormat = Format::X8R8G8B8;
    } else {
      if (Parameters.BackBufferFormat == Format::Unknown || Parameters.BackBufferWidth <= 0 ||
          Parameters.BackBufferHeight <= 0)
        return Result::InvalidCall;
      const sys::DisplayMode Mode{Parameters.BackBufferWidth, Parameters.BackBufferHeight,
                                  Parameters.FullScreenRefreshRate, 32};
      if (!Window.enterFullscreen(Mode)) return Result::NotAvailable;
    }
    const Result Made = makeBackBuffer(Parameters);
    // Fullscreen was entered before the back buffer was tried, so a failure has to undo it.
    if (Made != Result::Ok && !Parameters.Windowed) Window.leaveFullscreen();
    return Made;
  }

  Result makeBackBuffer(PresentParameters& Parameters) {
    if (Parameters.BackBufferWidth > MAX_TEXTURE_SIZE || Parameters.BackBufferHeight > MAX_TEXTURE_SIZE)
      return Result::NotAvailable;
    C->makeCurrent();
    SDL_GL_SetSwapInterval(Parameters.PresentImmediate ? 0 : 1);
    // The old back buffer is freed before the new one is allocated, so both need not fit in memory
    // together. Its release also clears the Core's pointers to it, which are set again below.
    Back.reset();
    Back = std::make_unique<GLSurface>(C, Parameters.BackBufferWidth, Parameters.BackBufferHeight, true, false,
                                       Parameters.BackBufferFormat == Format::X8R8G8B8);
    if (!Back->make()) return Result::NotAvailable;
    Params = Parameters;
    C->BackBuffer = C->Target = Back.get();
    C->Stage0 = nullptr;
    C->Stream = nullptr;
    // From here the states return to their starting values, so a program has to set its own again
    // after a reset. Its texture and vertex stream are unbound as well.
    AlphaBlend = false;
    SrcBlend = BLEND_ONE;
    DestBlend = BLEND_ZERO;
    ColorOp = TOP_MODULATE;
    ColorArg1 = TA_TEXTURE;
    ColorArg2 = TA_CURRENT;
    AlphaOp = TOP_SELECTARG1;
    AlphaArg1 = TA_TEXTURE;
    AlphaArg2 = TA_CURRENT;
    MagFilter = MinFilter = TEXF_POINT;
    AddressU = AddressV = TADDRESS_WRAP;
    FVF = 0;
    InScene = false;
    // No surface has this size, so the next draw sets the viewport and projection.
    ViewportWidth = ViewportHeight = -1;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glShadeModel(GL_SMOOTH);
    // The arrays stay enabled for the life of the context, and draw supplies just the pointers.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The shift in draw can move a vertex colour slightly outside 0..1. Clamping it there would
    // change the slope across the triangle.
    if (C->Gl.ClampColor != nullptr) C->Gl.ClampColor(GL_CLAMP_VERTEX_COLOR, GL_FALSE);
    // The settings that Combine makes take effect only in this mode.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    C->State = Level::Operational;
    return Result::Ok;
  }

  Result testCooperativeLevel() override {
    switch (C->State) {
      case Level::Lost: return Result::DeviceLost;
      case Level::NotReset: return Result::DeviceNotReset;
      default: return Result::Ok;
    }
  }

  Result reset(PresentParameters& Parameters) override {
    if (C->State == Level::Lost) return Result::DeviceLost;
    // Counts textures and vertex buffers that still exist, bound or not. Unbinding them is not
    // enough; they have to be destroyed.
    if (C->Resources > 0 || InScene) return Result::InvalidCall;
    if (Parameters.DeviceWindow != nullptr && Parameters.DeviceWindow != C->Window) return Result::InvalidCall;
    return start(Parameters);
  }

  Result present(const Rect* Source, const Rect* Destination) override {
    if (C->State != Level::Operational) return Result::DeviceLost;
    if (InScene || !Back) return Result::InvalidCall;
    Rect From;
    // A source that lies wholly outside the back buffer copies nothing and swaps nothing, yet
    // counts as success.
    if (!Cut(Source, Back->W, Back->H, From)) return Result::Ok;
    int Width = 0, Height = 0;
    // Asks for pixels, which can outnumber the window's own units on a high-density display.
    SDL_GL_GetDrawableSize(C->Window->sdlWindow(), &Width, &Height);
    const Rect To = Destination != nullptr ? *Destination : Rect{0, 0, Width, Height};
    C->makeCurrent();
    // Reading and drawing need different framebuffers here, which the cached bind cannot express.
    // In the blit below, a window 600 pixels high turns destination rows 0 to 100 into 600 to 500,
    // which flips the picture.
    C->Gl.BindFramebuffer(GL_READ_FRAMEBUFFER, Back->Framebuffer);
    C->Gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The back buffer's row 0 is the top; the window's is the bottom.
    C->Gl.BlitFramebuffer(From.Left, From.Top, From.Right, From.Bottom, To.Left, Height - To.Top, To.Right,
                          Height - To.Bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    C->BoundFramebuffer = -1;
    C->Context->swapBuffers();
    return Result::Ok;
  }

  Result backBuffer(int Index, Surface** Out) override {
    if (Out == nullptr || Index != 0 || !Back) return Result::InvalidCall;
    *Out = Back.get();
    return Result::Ok;
  }

  Result createTexture(int Width, int Height, int Levels, unsigned Usage, Format Kind, Pool Where,
                       std::unique_ptr<Texture>& Out) override {
    Out.reset();
    if (Width <= 0 || Height <= 0 || Levels != 1 || Where != Pool::Default || Kind == Format::Unknown)
      return Result::InvalidCall;
    const bool RenderTarget = (Usage & USAGE_RENDERTARGET) != 0;
    const bool Dynamic = (Usage & USAGE_DYNAMIC) != 0;
    if (RenderTarget && Dynamic) return Result::InvalidCall;
    if (Width > MAX_TEXTURE_SIZE || Height > MAX_TEXTURE_SIZE) return Result::NotAvailable;
    const uint64_t Bytes = static_cast<uint64_t>(Width) * static_cast<uint64_t>(Height) * 4;
    // The first test covers a budget lowered below what is already in use, where the subtraction
    // would wrap to a huge number. Comparing with what remains also avoids adding two large sizes.
    if (C->TextureBytes > Switches.VideoMemoryBudget || Bytes > Switches.VideoMemoryBudget - C->TextureBytes)
      return Result::OutOfVideoMemory;
    auto Made = std::make_unique<GLTexture>(C, Width, Height, RenderTarget, Dynamic, Kind == Format::X8R8G8B8);
    if (!Made->Level0.make()) return Result::OutOfVideoMemory;
    Out = std::move(Made);
    return Result::Ok;
  }

  Result createVertexBuffer(unsigned Length, unsigned, unsigned Format, Pool Where,
                            std::unique_ptr<VertexBuffer>& Out) override {
    Out.reset();
    if (Length == 0 || Where != Pool::Default || (Format != 0 && Format != SCREEN_VERTEX_FVF))
      return Result::InvalidCall;
    Out = std::make_unique<GLVertexBuffer>(C, Length);
    return Result::Ok;
  }

  Result colorFill(Surface* Target, const Rect* Area, uint32_t Color) override {
    GLSurface* S = Mine(Target);
    if (S == nullptr || !S->RenderTarget) return Result::InvalidCall;
    Rect Fill;
    // Cut returns false both for an upside-down rectangle and for one off the surface. This test
    // separates them: the first is an invalid call, the second succeeds without filling.
    if (Area != nullptr && (Area->Right < Area->Left || Area->Bottom < Area->Top)) return Result::InvalidCall;
    if (C->State != Level::Operational || !Cut(Area, S->W, S->H, Fill)) return Result::Ok;
    C->makeCurrent();
    C->bindFramebuffer(S->Framebuffer);
    Scissored(Fill, Color);
    return Result::Ok;
  }

  Result clear(int Count, const Rect* Rects, unsigned Flags, uint32_t Color, float, uint32_t) override {
    if (Flags != CLEAR_TARGET || Count < 0 || (Count > 0 && Rects == nullptr)) return Result::InvalidCall;
    GLSurface* S = C->Target;
    if (C->State != Level::Operational || S == nullptr) return Result::Ok;
    C->makeCurrent();
    C->bindFramebuffer(S->Framebuffer);
    // No rectangles means the whole target. In the loop below, a rectangle with nothing left after
    // cutting is skipped and the others are still cleared.
    if (Count == 0) {
      Scissored(Rect{0, 0, S->W, S->H}, Color);
      return Result::Ok;
    }
    for (int i = 0; i < Count; ++i) {
      Rect Area;
      if (Cut(&Rects[i], S->W, S->H, Area)) Scissored(Area, Color);
    }
    return Result::Ok;
  }

  Result setRenderTarget(int Index, Surface* Target) override {
    // Mine returns null for a null surface as well, so the target cannot be unset through this
    // call.
    GLSurface* S = Mine(Target);
    if (Index != 0 || S == nullptr || !S->RenderTarget) return Result::InvalidCall;
    C->Target = S;
    return Result::Ok;
  }

  Result setRenderState(RenderState State, uint32_t Value) override {
    switch (State) {
      case RenderState::AlphaBlendEnable: AlphaBlend = Value != 0; return Result::Ok;
      case RenderState::SrcBlend:
      case RenderState::DestBlend:
        if (BlendFactor(Value) == GL_INVALID_ENUM) return Result::InvalidCall;
        (State == RenderState::SrcBlend ? SrcBlend : DestBlend) = Value;
        return Result::Ok;
      case RenderState::Lighting:
      case RenderState::ZEnable:
      case RenderState::ZWriteEnable:
        // Pre-transformed vertices are not lit, and there is no depth buffer.
        return Result::Ok;
    }
    return Result::InvalidCall;
  }

  Result setTextureStageState(int Stage, TextureStageState Type, uint32_t Value) override {
    // Operations and arguments have separate ranges, so the kind of state decides which limit
    // applies.
    const bool Op = Type == TextureStageState::ColorOp || Type == TextureStageState::AlphaOp;
    if (Stage != 0 || (Op && (Value < TOP_DISABLE || Value > TOP_MODULATE)) || (!Op && Value > TA_TEXTURE))
      return Result::InvalidCall;
    switch (Type) {
      case TextureStageState::ColorOp: ColorOp = Value; break;
      case TextureStageState::ColorArg1: ColorArg1 = Value; break;
      case TextureStageState::ColorArg2: ColorArg2 = Value; break;
      case TextureStageState::AlphaOp: AlphaOp = Value; break;
      case TextureStageState::AlphaArg1: AlphaArg1 = Value; break;
      case TextureStageState::AlphaArg2: AlphaArg2 = Value; break;
    }
    return Result::Ok;
  }

  Result setSamplerState(int Sampler, SamplerState Type, uint32_t Value) override {
    if (Sampler != 0) return Result::InvalidCall;
    switch (Type) {
      case SamplerState::MagFilter:
      case SamplerState::MinFilter:
        if (Value > TEXF_LINEAR) return Result::InvalidCall;
        (Type == SamplerState::MagFilter ? MagFilter : MinFilter) = Value;
        return Result::Ok;
      case SamplerState::AddressU:
      case SamplerState::AddressV:
        if (Value != TADDRESS_WRAP && Value != TADDRESS_CLAMP) return Result::InvalidCall;
        (Type == SamplerState::AddressU ? AddressU : AddressV) = Value;
        return Result::Ok;
    }
    return Result::InvalidCall;
  }

  Result setTexture(int Stage, Texture* Bound) override {
    if (Stage != 0) return Result::InvalidCall;
    if (Bound == nullptr) {
      C->Stage0 = nullptr;
      return Result::Ok;
    }
    auto* T = dynamic_cast<GLTexture*>(Bound);
    // A texture of another device is refused, because its name could mean a different texture in
    // this context.
    if (T == nullptr || T->Level0.Owner != C) return Result::InvalidCall;
    C->Stage0 = T;
    return Result::Ok;
  }

  Result setFVF(unsigned Format) override {
    if (Format != SCREEN_VERTEX_FVF) return Result::InvalidCall;
    FVF = Format;
    return Result::Ok;
  }

  Result setStreamSource(int Stream, VertexBuffer* Buffer, unsigned Offset, unsigned Stride) override {
    if (Stream != 0) return Result::InvalidCall;
    if (Buffer == nullptr) {
      C->Stream = nullptr;
      return Result::Ok;
    }
    auto* B = dynamic_cast<GLVertexBuffer*>(Buffer);
    // draw reads the vertices as ScreenVertex, so another stride would misplace every one after
    // the first. The offset is not checked here; drawPrimitive checks it together with the length
    // it needs.
    if (B == nullptr || B->Owner != C || Stride != sizeof(ScreenVertex)) return Result::InvalidCall;
    C->Stream = B;
    StreamOffset = Offset;
    return Result::Ok;
  }

  Result beginScene() override {
    if (InScene) return Result::InvalidCall;
    InScene = true;
    return Result::Ok;
  }
  Result endScene() override {
    if (!InScene) return Result::InvalidCall;
    InScene = false;
    return Result::Ok;
  }

  Result drawPrimitive(PrimitiveType, unsigned StartVertex, unsigned PrimitiveCount) override {
    GLVertexBuffer* B = C->Stream;
    if (B == nullptr || B->Locked) return Result::InvalidCall;
    // Computed in 64 bits, so that large counts cannot wrap and pass the range test. The primitive
    // type is ignored: three vertices are read for each primitive.
    const uint64_t First = StreamOffset + static_cast<uint64_t>(StartVertex) * sizeof(ScreenVertex);
    const uint64_t Length = static_cast<uint64_t>(PrimitiveCount) * 3 * sizeof(ScreenVertex);
    if (First > B->Bytes.size() || Length > B->Bytes.size() - First) return Result::InvalidCall;
    return draw(B->Bytes.data() + First, PrimitiveCount);
  }

  Result drawPrimitiveUP(PrimitiveType, unsigned PrimitiveCount, const void* Vertices, unsigned Stride) override {
    // No length comes with the pointer, so the caller must provide three vertices for each
    // primitive.
    if (Vertices == nullptr || Stride != sizeof(ScreenVertex)) return Result::InvalidCall;
    return draw(static_cast<const uint8_t*>(Vertices), PrimitiveCount);
  }

  Result readPixels(Surface* Source, const Rect& Area, std::vector<uint32_t>& Out) override {
    Out.clear();
    GLSurface* S = Mine(Source);
    // The area is not cut to fit; one that reaches past an edge is refused, so Out has exactly the
    // requested size.
    if (S == nullptr || Area.Left < 0 || Area.Top < 0 || Area.Right > S->W || Area.Bottom > S->H ||
        Area.Left >= Area.Right || Area.Top >= Area.Bottom)
      return Result::InvalidCall;
    const int Width = Area.Right - Area.Left, Height = Area.Bottom - Area.Top;
    Out.resize(static_cast<size_t>(Width) * static_cast<size_t>(Height));
    // Dynamic pixels come from the shadow copy without touching OpenGL. A texture that was not
    // locked yet has none, and the zeros from resize stand for its transparent black.
    if (S->Dynamic) {
      if (S->Shadow.empty()) return Result::Ok;
      for (int y = 0; y < Height; ++y)
        std::copy_n(
            &S->Shadow[static_cast<size_t>(Area.Top + y) * static_cast<size_t>(S->W) + static_cast<size_t>(Area.Left)],
            Width, &Out[static_cast<size_t>(y) * static_cast<size_t>(Width)]);
      return Result::Ok;
    }
    // Other textures have no framebuffer to read from.
    if (!S->RenderTarget) return Result::InvalidCall;
    C->makeCurrent();
    C->bindFramebuffer(S->Framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(Area.Left, Area.Top, Width, Height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, Out.data());
    if (S->Opaque)
      for (uint32_t& P : Out) P |= 0xFF000000u;
    return Result::Ok;
  }

 private:
  GLSurface* Mine(Surface* S) const {
    // The cast gives null for a null pointer, and the owner test turns away surfaces of another
    // device.
    auto* G = dynamic_cast<GLSurface*>(S);
    return G != nullptr && G->Owner == C ? G : nullptr;
  }

  void Scissored(const Rect& Area, uint32_t Color) {
    // glClear ignores the viewport but obeys the scissor rectangle. The test is switched off again
    // at the end, because it would also cut later draws and the blit in present.
    glEnable(GL_SCISSOR_TEST);
    glScissor(Area.Left, Area.Top, Area.Right - Area.Left, Area.Bottom - Area.Top);
    ClearColor(Color);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  // The fixed-function stage: colour and alpha each select or multiply the
  // texture and the diffuse colour.
  void Combine(GLenum Mode, GLenum Source0, GLenum Source1, uint32_t Op, uint32_t Arg1, uint32_t Arg2) {
    // Every argument other than TA_TEXTURE reads the diffuse colour, since stage 0 has no earlier
    // stage whose result it could use.
    auto From = [](uint32_t Arg) -> GLint { return Arg == TA_TEXTURE ? GL_TEXTURE : GL_PRIMARY_COLOR; };
    switch (Op) {
      case TOP_MODULATE:
        glTexEnvi(GL_TEXTURE_ENV, Mode, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, Source0, From(Arg1));
        glTexEnvi(GL_TEXTURE_ENV, Source1, From(Arg2));
        break;
      case TOP_SELECTARG1:
      case TOP_SELECTARG2:
        glTexEnvi(GL_TEXTURE_ENV, Mode, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, Source0, From(Op == TOP_SELECTARG1 ? Arg1 : Arg2));
        break;
      default:
        // A disabled operation lets the diffuse colour pass unchanged.
        glTexEnvi(GL_TEXTURE_ENV, Mode, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, Source0, GL_PRIMARY_COLOR);
        break;
    }
  }

  Result draw(const uint8_t* Vertices, unsigned Triangles) {
    if (!InScene || FVF != SCREEN_VERTEX_FVF || Triangles == 0) return Result::InvalidCall;
    // A lost device draws nothing, without complaint.
    GLSurface* Target = C->Target;
    if (C->State != Level::Operational || Target == nullptr) return Result::Ok;
    C->makeCurrent();
    C->bindFramebuffer(Target->Framebuffer);
    // The projection depends on nothing but the target's size, so it is set again only when that
    // changes.
    if (ViewportWidth != Target->W || ViewportHeight != Target->H) {
      ViewportWidth = Target->W;
      ViewportHeight = Target->H;
      glViewport(0, 0, Target->W, Target->H);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      // Bottom is 0 and top is the height, so y = 0 falls on framebuffer row 0, the surface's
      // first row, and no flip is needed.
      glOrtho(0, Target->W, 0, Target->H, -1, 1);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
    }
    if (AlphaBlend) {
      glEnable(GL_BLEND);
      glBlendFunc(BlendFactor(SrcBlend), BlendFactor(DestBlend));
    } else {
      glDisable(GL_BLEND);
    }
    if (GLTexture* T = C->Stage0) {
      glEnable(GL_TEXTURE_2D);
      C->bindTexture(T->Level0.Name);
      T->Level0.sampleWith(Filter(MinFilter), Filter(MagFilter), Address(AddressU), Address(AddressV));
      Combine(GL_COMBINE_RGB, GL_SOURCE0_RGB, GL_SOURCE1_RGB, ColorOp, ColorArg1, ColorArg2);
      Combine(GL_COMBINE_ALPHA, GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, AlphaOp, AlphaArg1, AlphaArg2);
    } else {
      glDisable(GL_TEXTURE_2D);  // the diffuse colour passes
    }

    const size_t Count = static_cast<size_t>(Triangles) * 3;
    // The three arrays are members, so their memory is reused from one draw to the next.
    Positions.resize(Count * 2);
    Colors.resize(Count * 4);
    Coordinates.resize(Count * 2);
    // 0.5 - 0.0625 = 0.4375 of a pixel.
    const double Shift = 0.5 - EDGE_OFFSET;
    for (size_t t = 0; t < Triangles; ++t) {
      ScreenVertex V[3];
      // Copied out because the bytes need not be aligned for a ScreenVertex.
      std::memcpy(V, Vertices + t * 3 * sizeof(ScreenVertex), sizeof V);
      // Each attribute's slope over the triangle, from its plane through the
      // three corners.
      double A[3][6];
      for (int k = 0; k < 3; ++k) {
        const uint32_t D = V[k].Diffuse;
        A[k][0] = ((D >> 16) & 255) / 255.0;
        A[k][1] = ((D >> 8) & 255) / 255.0;
        A[k][2] = (D & 255) / 255.0;
        A[k][3] = (D >> 24) / 255.0;
        A[k][4] = V[k].U;
        A[k][5] = V[k].V;
      }
      const double X1 = V[1].X - V[0].X, Y1 = V[1].Y - V[0].Y;
      const double X2 = V[2].X - V[0].X, Y2 = V[2].Y - V[0].Y;
      // Twice the signed area. It is 0 when the corners lie on one line; no slope exists then, and
      // Back stays 0.
      const double Area = X1 * Y2 - X2 * Y1;
      double Back[6] = {};
      if (Area != 0) {
        for (int a = 0; a < 6; ++a) {
          const double D1 = A[1][a] - A[0][a], D2 = A[2][a] - A[0][a];
          // For corners (0,0), (16,0), (0,16) with U of 0, 1, 0, Area is 256, PerX is 16 / 256 =
          // 0.0625 and PerY is 0, so Back is 0.0625 / 16 = 0.00390625. Pixel 3 is then sampled at
          // 3.0625 / 16 - 0.00390625 = 3 / 16, the value at its Direct3D centre.
          const double PerX = (D1 * Y2 - D2 * Y1) / Area;
          const double PerY = (X1 * D2 - X2 * D1) / Area;
          Back[a] = (PerX + PerY) * EDGE_OFFSET;
        }
      }
      for (int k = 0; k < 3; ++k) {
        const size_t i = t * 3 + static_cast<size_t>(k);
        Positions[i * 2] = static_cast<float>(V[k].X + Shift);
        Positions[i * 2 + 1] = static_cast<float>(V[k].Y + Shift);
        for (int c = 0; c < 4; ++c) Colors[i * 4 + static_cast<size_t>(c)] = static_cast<float>(A[k][c] - Back[c]);
        Coordinates[i * 2] = static_cast<float>(A[k][4] - Back[4]);
        Coordinates[i * 2 + 1] = static_cast<float>(A[k][5] - Back[5]);
      }
    }
    // OpenGL reads these arrays during glDrawArrays, so the vectors may be refilled by the next
    // call.
    glVertexPointer(2, GL_FLOAT, 0, Positions.data());
    glColorPointer(4, GL_FLOAT, 0, Colors.data());
    glTexCoordPointer(2, GL_FLOAT, 0, Coordinates.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(Count));
    return Result::Ok;
  }

  std::shared_ptr<Core> C;
  // Copied from the caller only after a back buffer was made.
  PresentParameters Params;
  std::unique_ptr<GLSurface> Back;
  bool AlphaBlend = false;
  uint32_t SrcBlend = BLEND_ONE, DestBlend = BLEND_ZERO;
  uint32_t ColorOp = TOP_MODULATE, ColorArg1 = TA_TEXTURE, ColorArg2 = TA_CURRENT;
  uint32_t AlphaOp = TOP_SELECTARG1, AlphaArg1 = TA_TEXTURE, AlphaArg2 = TA_CURRENT;
  uint32_t MagFilter = TEXF_POINT, MinFilter = TEXF_POINT;
  uint32_t AddressU = TADDRESS_WRAP, AddressV = TADDRESS_WRAP;
  unsigned FVF = 0;
  unsigned StreamOffset = 0;
  bool InScene = false;
  int ViewportWidth = -1, ViewportHeight = -1;
  std::vector<float> Positions, Colors, Coordinates;
};

class GLDirect3D final : public Direct3D {
 public:
  Result deviceCaps(int Adapter, DeviceType, DeviceCaps& Out) override {
    Out = DeviceCaps();
    if (Adapter != 0) return Result::InvalidCall;
    if (Switches.NoDeviceCaps) return Result::NotAvailable;
    Out = DeviceCaps{1, MAX_TEXTURE_SIZE, MAX_TEXTURE_SIZE};
    return Result::Ok;
  }

  Result createDevice(int Adapter, DeviceType Type, window::MainWindow* FocusWindow, unsigned,
                      PresentParameters& Parameters, std::unique_ptr<Device>& Out) override {
    Out.reset();
    // The window named in the parameters wins over the focus window.
    window::MainWindow* Window = Parameters.DeviceWindow != nullptr ? Parameters.DeviceWindow : FocusWindow;
    if (Adapter != 0 || Window == nullptr) return Result::InvalidCall;
    if (Switches.DeviceLostOnCreate) return Result::DeviceLost;
    // The tests run from left to right, so the pixel format is set only on a window that supports
    // OpenGL.
    if (Switches.RefuseDevice || !Window->openGLSupport() || !gl::SetPixelFormat(*Window, 32))
      return Result::NotAvailable;
    // Every early return below drops this Core, and the context with it.
    auto Shared = std::make_shared<Core>();
    Shared->Window = Window;
    std::string Error;
    Shared->Context = gl::Context::Create(*Window, &Error);
    if (!Shared->Context) return Result::NotAvailable;
    const gl::Context& Made = *Shared->Context;
    LastAdapter = AdapterIdentifier{Made.vendor() + " " + Made.renderer(), Made.version(),
                                    QueryVideoMemoryMiB(*Window, Made.extensions())};
    AdapterKnown = true;
    // A software rasteriser is no hardware device unless software OpenGL is
    // allowed.
    if (Type == DeviceType::Hardware && window::IsSoftwareRenderer(Made.renderer()) && !window::SoftwareOpenGLAllowed())
      return Result::NotAvailable;
    // atoi stops at the first character that is not a digit, so a version text starting with 3.3
    // gives 3.
    const int Major = std::atoi(Made.version().c_str());
    Functions& F = Shared->Gl;
    // The version or extension is tested before the lookups, because on some platforms a lookup
    // returns a pointer even for a function that the context does not support.
    const bool Loaded =
        (Major >= 3 || gl::NameInList(Made.extensions(), "GL_ARB_framebuffer_object")) &&
        Load(F.GenFramebuffers, "glGenFramebuffers") && Load(F.DeleteFramebuffers, "glDeleteFramebuffers") &&
        Load(F.BindFramebuffer, "glBindFramebuffer") && Load(F.FramebufferTexture2D, "glFramebufferTexture2D") &&
        Load(F.CheckFramebufferStatus, "glCheckFramebufferStatus") && Load(F.BlitFramebuffer, "glBlitFramebuffer");
    if (!Loaded) return Result::NotAvailable;
    // Its result is ignored: the pointer stays null on failure, and makeBackBuffer then leaves the
    // clamping as it is.
    if (Major >= 3) Load(F.ClampColor, "glClampColor");
    auto Device = std::make_unique<GLDevice>(Shared);
    const Result Started = Device->start(Parameters);
    // Returning here destroys the device, whose destructor takes its Core off the live list and
    // deletes the context.
    if (Started != Result::Ok) return Started;
    Out = std::move(Device);
    return Result::Ok;
  }

  Result adapterIdentifier(int Adapter, AdapterIdentifier& Out) override {
    Out = AdapterIdentifier();
    if (Adapter != 0) return Result::InvalidCall;
    // Nothing is known until some createDevice call has got as far as making a context.
    if (!AdapterKnown) return Result::NotAvailable;
    Out = LastAdapter;
    return Result::Ok;
  }
};

std::unique_ptr<Direct3D> Direct3DCreate(unsigned SdkVersion) {
  if (Switches.NoDirect3D) return nullptr;
  if (Switches.Replacement) return Switches.Replacement(SdkVersion);
  return CreateOverOpenGL(SdkVersion);
}

}  // namespace

Faults& GetFaults() { return Switches; }
void ResetFaults() { Switches = Faults(); }

CreateEntry LoadLibrary() {
  // A missing library and a missing entry look the same to the caller: a null pointer.
  if (Switches.NoLibrary || Switches.NoCreateEntry) return nullptr;
  return &Direct3DCreate;
}

std::unique_ptr<Direct3D> CreateOverOpenGL(unsigned SdkVersion) {
  if (SdkVersion != SDK_VERSION) return nullptr;
  return std::make_unique<GLDirect3D>();
}

void LoseAllDevices() {
  // Only the state changes; context and textures stay. From then on present reports the loss,
  // while draws and clears return Ok and do nothing.
  for (Core* C : LiveCores) C->State = Level::Lost;
}

void LetLostDevicesReset() {
  for (Core* C : LiveCores)
    if (C->State == Level::Lost) C->State = Level::NotReset;
}

}  // namespace platform::d3d9
