/*
 * Tests the main window on a real display: creation, ownership of events and full screen, and also
 * the choice of an OpenGL pixel format. Tests that open a window skip themselves when
 * DisplayAvailable says no, then get the window from Open and assert it before use.
 */
#include "platform/window/MainWindow.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include "platform/events/EventLoop.h"
#include "platform/window/MessageBox.h"
#include "platform/window/PixelFormat.h"

namespace {

using platform::window::MainWindow;

// Reports a failure with Create's reason but still returns the null pointer, because a fatal
// assertion needs a function returning void. Each caller therefore asserts the result itself.
std::unique_ptr<MainWindow> Open(int Width, int Height) {
  std::string Error;
  auto Window = MainWindow::Create("Orvek \xE4", Width, Height, &Error);
  EXPECT_TRUE(Window) << Error;
  return Window;
}

TEST(MainWindow, CreatedHiddenWithOpenGLSupport) {
  if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
  auto Window = Open(600, 500);
  ASSERT_TRUE(Window);
  EXPECT_FALSE(Window->shown());
  EXPECT_TRUE(Window->openGLSupport());
  EXPECT_TRUE(SDL_GetWindowFlags(Window->sdlWindow()) & SDL_WINDOW_OPENGL);
  EXPECT_STREQ(SDL_GetWindowTitle(Window->sdlWindow()), "Orvek \xC3\xA4");  // Latin-1 to UTF-8
  int Width = 0, Height = 0;
  Window->clientSize(&Width, &Height);
  EXPECT_EQ(Width, 600);
  EXPECT_EQ(Height, 500);
  std::string Error;
  // A width of 0 is refused before any window is made, and the reason must be filled in.
  EXPECT_FALSE(MainWindow::Create("x", 0, 10, &Error));
  EXPECT_FALSE(Error.empty());
}

TEST(MainWindow, OwnsItsEventsOnly) {
  if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
  auto Window = Open(100, 100);
  ASSERT_TRUE(Window);
  SDL_Event Event{};
  Event.type = SDL_MOUSEBUTTONDOWN;
  Event.button.windowID = Window->id();
  EXPECT_TRUE(Window->ownsEvent(Event));
  // Any number other than the window's own will do; no second window is needed.
  Event.button.windowID = Window->id() + 1;
  EXPECT_FALSE(Window->ownsEvent(Event));
  Event.type = SDL_QUIT;
  EXPECT_FALSE(Window->ownsEvent(Event));
}

TEST(MainWindow, FullscreenAndBack) {
  if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
  auto Window = Open(300, 200);
  ASSERT_TRUE(Window);
  Window->show();
  ASSERT_TRUE(Window->enterFullscreen(platform::sys::DisplayMode{640, 480, 0, 32}));
  EXPECT_TRUE(Window->fullscreen());
  Window->leaveFullscreen();
  EXPECT_FALSE(Window->fullscreen());
}

// A software rasteriser counts as generic unless ORVEK_SOFTWARE_GL is 1.
TEST(PixelFormat, SoftwareRasterisersAreGenericUnlessAllowed) {
  // These name checks need no display, so they run before the test can skip.
  EXPECT_TRUE(platform::window::IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(platform::window::IsSoftwareRenderer("Software Rasterizer SWRAST"));
  EXPECT_FALSE(platform::window::IsSoftwareRenderer("Mesa Intel(R) UHD Graphics 620"));
  if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
  auto Window = Open(64, 64);
  ASSERT_TRUE(Window);
  // Cleared first, since a value from the surrounding environment would change the strict answer.
  unsetenv("ORVEK_SOFTWARE_GL");
  const auto Strict = platform::window::ChooseOpenGLPixelFormat(*Window);
  ASSERT_TRUE(Strict.Found);
  EXPECT_FALSE(Strict.Renderer.empty());
  // ChooseOpenGLPixelFormat does not set this field, so its default has to be false.
  EXPECT_FALSE(Strict.GenericAccelerated);
  setenv("ORVEK_SOFTWARE_GL", "1", 1);
  const auto Allowed = platform::window::ChooseOpenGLPixelFormat(*Window);
  unsetenv("ORVEK_SOFTWARE_GL");
  // Holds with either kind of driver: the strict answer is generic exactly when the renderer's
  // name is a software one.
  EXPECT_EQ(Strict.Generic, platform::window::IsSoftwareRenderer(Strict.Renderer));
  EXPECT_FALSE(Allowed.Generic);
}

}  // namespace
