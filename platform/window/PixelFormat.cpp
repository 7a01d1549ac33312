/*
 * Finds out which OpenGL driver a window gets by making a short-lived context, reading the vendor
 * and renderer names and deleting it again. A renderer with a known software name counts as
 * generic unless the environment allows it. Without OpenGL support or a context, the answer keeps
 * its defaults.
 */
#include "platform/window/PixelFormat.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/window/MainWindow.h"

namespace platform::window {

namespace {

constexpr unsigned GL_VENDOR_NAME = 0x1F00;
constexpr unsigned GL_RENDERER_NAME = 0x1F01;
using GetStringFunction = const unsigned char* (*)(unsigned);

std::string GetText(GetStringFunction GetString, unsigned Name) {
  const unsigned char* Text = GetString(Name);
  return Text != nullptr ? std::string(reinterpret_cast<const char*>(Text)) : std::string();
}

}  // namespace

bool SoftwareOpenGLAllowed() {
  const char* Value = std::getenv("ORVEK_SOFTWARE_GL");
  return Value != nullptr && std::strcmp(Value, "1") == 0;
}

bool IsSoftwareRenderer(const std::string& Renderer) {
  std::string Lower = Renderer;
  // Lowers ASCII letters only, whatever the locale, so "SWRAST" matches "swrast".
  for (char& C : Lower) C = static_cast<char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
  for (const char* Name : {"llvmpipe", "softpipe", "swrast"})
    if (Lower.find(Name) != std::string::npos) return true;
  return false;
}

PixelFormatAnswer ChooseOpenGLPixelFormat(MainWindow& Window) {
  PixelFormatAnswer Answer;
  if (!Window.openGLSupport()) return Answer;
  // Clears what earlier code asked for; the attributes must be set before the context is created.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GLContext Context = SDL_GL_CreateContext(Window.sdlWindow());
  if (Context == nullptr) return Answer;
  // glGetString needs a current context, which SDL_GL_CreateContext has just made current.
  auto GetString = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
  if (GetString != nullptr) {
    Answer.Found = true;
    Answer.Vendor = GetText(GetString, GL_VENDOR_NAME);
    Answer.Renderer = GetText(GetString, GL_RENDERER_NAME);
    Answer.Generic = IsSoftwareRenderer(Answer.Renderer) && !SoftwareOpenGLAllowed();
  }
  SDL_GL_MakeCurrent(Window.sdlWindow(), nullptr);
  SDL_GL_DeleteContext(Context);
  return Answer;
}

}  // namespace platform::window
