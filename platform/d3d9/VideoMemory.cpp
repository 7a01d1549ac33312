// The adapter's video memory as its OpenGL driver tells it: through
// GL_NVX_gpu_memory_info, GL_ATI_meminfo or, on Mesa under X11,
// GLX_MESA_query_renderer. Apart from the rest of the stand-in because the
// GLX and Xlib headers bring their own macros. Our own headers come first,
// before Xlib's macros (None among them) are defined.
// clang-format off
#include "platform/gl/OpenGL.h"
#include "platform/window/MainWindow.h"
// clang-format on

#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <string>

namespace platform::d3d9 {

namespace {

constexpr GLenum GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX = 0x9048;  // KiB
constexpr GLenum TEXTURE_FREE_MEMORY_ATI = 0x87FC;                     // KiB, the first of four
constexpr int RENDERER_VIDEO_MEMORY_MESA = 0x8187;                     // MiB

int FromGlx(window::MainWindow& Window) {
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (SDL_GetWindowWMInfo(Window.sdlWindow(), &Info) != SDL_TRUE || Info.subsystem != SDL_SYSWM_X11) return 0;
  Display* X = Info.info.x11.display;
  // SDL may draw through EGL instead; then there is no GLX context to ask.
  if (X == nullptr || glXGetCurrentContext() == nullptr) return 0;
  const char* Extensions = glXQueryExtensionsString(X, DefaultScreen(X));
  if (Extensions == nullptr || !gl::NameInList(Extensions, "GLX_MESA_query_renderer")) return 0;
  using Query = Bool (*)(int, unsigned int*);
  auto Ask = reinterpret_cast<Query>(
      glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXQueryCurrentRendererIntegerMESA")));
  unsigned int MiB = 0;
  if (Ask == nullptr || !Ask(RENDERER_VIDEO_MEMORY_MESA, &MiB)) return 0;
  return static_cast<int>(MiB);
}

}  // namespace

int QueryVideoMemoryMiB(window::MainWindow& Window, const std::string& Extensions) {
  GLint Values[4] = {};
  if (gl::NameInList(Extensions, "GL_NVX_gpu_memory_info")) {
    glGetIntegerv(GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX, Values);
    return Values[0] / 1024;
  }
  if (gl::NameInList(Extensions, "GL_ATI_meminfo")) {
    glGetIntegerv(TEXTURE_FREE_MEMORY_ATI, Values);
    return Values[0] / 1024;
  }
  return FromGlx(Window);
}

}  // namespace platform::d3d9
