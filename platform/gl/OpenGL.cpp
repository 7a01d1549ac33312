/*
 * Sets up OpenGL on the main window in a fixed order: SetPixelFormat, Context::Create,
 * LoadOffscreenExtensions, then OffscreenBuffer::Create. Each step leaves its result in the
 * file-wide variables below, and the next one refuses to go on without it. These variables have no
 * lock, and ending the context resets those that belong to it. The display-mode functions stand
 * apart and pass their work to the window or to platform/sys, unless a switch in Faults steps in
 * first.
 */
#include "platform/gl/OpenGL.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/window/MainWindow.h"

namespace platform::gl {

namespace {

Faults Switches;

// The window whose pixel format was set, and its colour bits.
const window::MainWindow* FormatWindow = nullptr;
int FormatColourBits = 0;
// The one context that exists.
Context* Existing = nullptr;

// The framebuffer-object entry points, loaded by LoadOffscreenExtensions.
struct Entries {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  // True only when all nine pointers above are set, so one check of it covers every call through
  // them.
  bool Loaded = false;
} Fbo;

// The framebuffer bound for drawing and reading: 0 the window's.
unsigned BoundFramebuffer = 0;

// glGetString gives null when no context is current, and a std::string must not be built from
// null.
std::string Text(GLenum Name) {
  const GLubyte* Value = glGetString(Name);
  return Value != nullptr ? std::string(reinterpret_cast<const char*>(Value)) : std::string();
}

template <typename F>
bool Load(F& Entry, const char* Name) {
  Entry = reinterpret_cast<F>(SDL_GL_GetProcAddress(Name));
  return Entry != nullptr;
}

}  // namespace

Faults& GetFaults() { return Switches; }
void ResetFaults() { Switches = Faults(); }

bool SetPixelFormat(window::MainWindow& Window, int ColourBits) {
  // Cleared first, so that after a failed call Context::Create refuses instead of using a format
  // from an earlier one.
  FormatWindow = nullptr;
  if (Switches.NoPixelFormat || !Window.openGLSupport()) return false;
  FormatWindow = &Window;
  FormatColourBits = ColourBits;
  return true;
}

// Error must point to a string: every refusal writes through it without a check.
std::unique_ptr<Context> Context::Create(window::MainWindow& Window, std::string* Error) {
  if (FormatWindow != &Window) {
    *Error = "no pixel format was set on the window";
    return nullptr;
  }
  if (Existing != nullptr) {
    *Error = "another OpenGL context exists";
    return nullptr;
  }
  if (SDL_GetRenderer(Window.sdlWindow()) != nullptr) {
    *Error = "an SDL renderer still draws into the window";
    return nullptr;
  }
  if (Switches.NoContext) {
    *Error = "the driver refused the context";
    return nullptr;
  }
  // The attributes go back to SDL's defaults afterwards: SDL's own renderer
  // would otherwise make the window anew for its context.
  SDL_GL_ResetAttributes();
  // 24 and 32 bits ask for 8-8-8, 16 bits for 5-6-5.
  const bool Deep = FormatColourBits > 16;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, Deep ? 8 : 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, Deep ? 8 : 6);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, Deep ? 8 : 5);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GLContext Handle = SDL_GL_CreateContext(Window.sdlWindow());
  // Comes before the check of Handle, so a refused context leaves the defaults in place too.
  SDL_GL_ResetAttributes();
  if (Handle == nullptr) {
    *Error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Context> Made(new Context);
  Made->Window = &Window;
  Made->Handle = Handle;
  // SDL_GL_CreateContext has made the new context current, which glGetString needs.
  Made->Vendor = Text(GL_VENDOR);
  Made->Renderer = Text(GL_RENDERER);
  Made->Version = Text(GL_VERSION);
  Made->Extensions = Text(GL_EXTENSIONS);
  Existing = Made.get();
  BoundFramebuffer = 0;
  // Entry points belong to the context they were loaded for, so LoadOffscreenExtensions must be
  // called again for each new one.
  Fbo = Entries();
  return Made;
}

// The window must still exist here. Emptying Fbo also tells an OffscreenBuffer destroyed after the
// context that it has nothing left to delete.
Context::~Context() {
  SDL_GL_MakeCurrent(Window->sdlWindow(), nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(Handle));
  Existing = nullptr;
  BoundFramebuffer = 0;
  Fbo = Entries();
}

bool Context::makeCurrent() { return SDL_GL_MakeCurrent(Window->sdlWindow(), Handle) == 0; }
void Context::releaseCurrent() { SDL_GL_MakeCurrent(Window->sdlWindow(), nullptr); }
bool Context::current() const { return SDL_GL_GetCurrentContext() == Handle; }
void Context::swapBuffers() { SDL_GL_SwapWindow(Window->sdlWindow()); }

bool LoadOffscreenExtensions() {
  Fbo = Entries();
  if (Switches.NoOffscreenSupport || Existing == nullptr || !Existing->current()) return false;
  // atoi stops at the first character that is no digit: a version starting "4.5" gives 4 and
  // passes, "2.1" gives 2 and needs the extension. The check cannot be left to the loading below,
  // because a driver library may return an address for a function the context does not support.
  const int Major = std::atoi(Existing->version().c_str());
  if (Major < 3 && !NameInList(Existing->extensions(), "GL_ARB_framebuffer_object")) return false;
  // Filled on the side and copied only when complete, so a missing entry leaves Fbo unloaded
  // rather than half set.
  Entries Found;
  const bool All =
      Load(Found.GenFramebuffers, "glGenFramebuffers") && Load(Found.DeleteFramebuffers, "glDeleteFramebuffers") &&
      Load(Found.BindFramebuffer, "glBindFramebuffer") && Load(Found.GenRenderbuffers, "glGenRenderbuffers") &&
      Load(Found.DeleteRenderbuffers, "glDeleteRenderbuffers") && Load(Found.BindRenderbuffer, "glBindRenderbuffer") &&
      Load(Found.RenderbufferStorage, "glRenderbufferStorage") &&
      Load(Found.FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
      Load(Found.CheckFramebufferStatus, "glCheckFramebufferStatus");
  if (!All) return false;
  Found.Loaded = true;
  Fbo = Found;
  return true;
}

std::unique_ptr<OffscreenBuffer> OffscreenBuffer::Create(int Width, int Height) {
  if (!Fbo.Loaded || Switches.NoOffscreenBuffer || Width <= 0 || Height <= 0) return nullptr;
  std::unique_ptr<OffscreenBuffer> Made(new OffscreenBuffer);
  Made->Width = Width;
  Made->Height = Height;
  Fbo.GenFramebuffers(1, &Made->Framebuffer);
  Fbo.GenRenderbuffers(1, &Made->Colour);
  Fbo.BindRenderbuffer(GL_RENDERBUFFER, Made->Colour);
  Fbo.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
  Fbo.BindRenderbuffer(GL_RENDERBUFFER, 0);
  Fbo.BindFramebuffer(GL_FRAMEBUFFER, Made->Framebuffer);
  // Colour is the only attachment: there is no depth or stencil buffer, so depth and stencil tests
  // have no effect while drawing here.
  Fbo.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Made->Colour);
  const bool Complete = Fbo.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Binds again what was bound before, so making a buffer does not redirect the drawing in
  // progress.
  Fbo.BindFramebuffer(GL_FRAMEBUFFER, BoundFramebuffer);
  if (!Complete) return nullptr;  // the destructor deletes the names
  return Made;
}

OffscreenBuffer::~OffscreenBuffer() {
  if (!Fbo.Loaded) return;  // the context is gone, and its names with it
  // OpenGL itself falls back to framebuffer 0 when the bound one is deleted, but BoundFramebuffer
  // would keep the dead name, and Create would later bind it again.
  if (bound()) BindWindowBuffer();
  Fbo.DeleteFramebuffers(1, &Framebuffer);
  Fbo.DeleteRenderbuffers(1, &Colour);
}

// Needs loaded entry points. BoundFramebuffer follows only the binds made in this file, so a
// direct OpenGL bind elsewhere would make bound() answer wrongly.
void OffscreenBuffer::bind() {
  Fbo.BindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
  BoundFramebuffer = Framebuffer;
}

// A buffer without a name holds 0, which is also the window's number, so 0 must not count as
// bound.
bool OffscreenBuffer::bound() const { return Framebuffer != 0 && BoundFramebuffer == Framebuffer; }

void BindWindowBuffer() {
  if (Fbo.Loaded) Fbo.BindFramebuffer(GL_FRAMEBUFFER, 0);
  BoundFramebuffer = 0;
}

bool ReadDesktopMode(sys::DisplayMode& Mode) {
  if (!sys::ReadDesktopDisplayMode(Mode)) return false;
  // Only the depth is replaced; the rest of the mode stays as it was read.
  if (Switches.DesktopBitsPerPixel != 0) Mode.BitsPerPixel = Switches.DesktopBitsPerPixel;
  return true;
}

bool EnumerateDisplayModes(std::vector<sys::DisplayMode>& Modes) {
  // Callers get an empty list on a forced failure, never old entries. ModeListFails wins over
  // ModeList, and a ModeList that is set but empty still replaces the display's own.
  Modes.clear();
  if (Switches.ModeListFails) return false;
  if (Switches.ModeList) {
    Modes = *Switches.ModeList;
    return true;
  }
  return sys::ListFullscreenModes(Modes);
}

bool ChangeDisplayMode(window::MainWindow& Window, const sys::DisplayMode& Mode) {
  if (Switches.RefuseDisplayMode) return false;
  return Window.enterFullscreen(Mode);
}

bool RestoreDisplayMode(window::MainWindow& Window) {
  // On this refusal the window is left as it is, still in full screen if it was.
  if (Switches.RefuseDesktopMode) return false;
  Window.leaveFullscreen();
  return true;
}

// Matches whole names only. Looking for GL_EXT_texture in "GL_EXT_texture3D GL_EXT_texture", the
// hit at 0 is followed by 3 and is passed over; the hit at 17 follows a blank and ends the list,
// so the answer is true.
bool NameInList(const std::string& List, const char* Name) {
  const size_t Length = std::strlen(Name);
  for (size_t At = List.find(Name); At != std::string::npos; At = List.find(Name, At + 1)) {
    const bool Starts = At == 0 || List[At - 1] == ' ';
    const bool Ends = At + Length == List.size() || List[At + Length] == ' ';
    if (Starts && Ends) return true;
  }
  return false;
}

void DebugOutput(const std::string& Line) { std::fprintf(stderr, "%s\n", Line.c_str()); }

}  // namespace platform::gl
