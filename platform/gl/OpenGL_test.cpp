/*
 * Drives GL contexts, the off-screen buffer and display-mode switches on a real 64x48 window, and
 * skips where there is no display or no OpenGL window. The two drawing tests follow the order the
 * calls depend on: pixel format, context, loaded off-screen entry points, then buffer; a step
 * tried too early is expected to fail. Failures that a working machine would not produce are
 * switched on through the shared state behind GetFaults, which the fixture clears before and after
 * a test.
 */
#include "platform/gl/OpenGL.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include "platform/window/MainWindow.h"
#include "platform/window/MessageBox.h"

namespace {

namespace gl = platform::gl;

// Owns the window for a test. Contexts and buffers are locals of the test bodies, so they are
// destroyed before this member is.
class OpenGLTest : public ::testing::Test {
 protected:
  // GTEST_SKIP here returns from SetUp and keeps the test body from running, so the bodies can use
  // Window without a null check. TearDown still runs after a skip.
  void SetUp() override {
    gl::ResetFaults();
    if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", 64, 48, &Error);
    if (!Window || !Window->openGLSupport()) GTEST_SKIP() << "no OpenGL window: " << Error;
  }
  void TearDown() override { gl::ResetFaults(); }
  std::unique_ptr<platform::window::MainWindow> Window;
};

// One context at a time, only after the pixel format, and never while an SDL
// renderer still draws into the window.
TEST_F(OpenGLTest, ContextsOnTheMainWindow) {
  std::string Error;
  EXPECT_FALSE(gl::Context::Create(*Window, &Error));
  EXPECT_NE(Error.find("pixel format"), std::string::npos);
  ASSERT_TRUE(gl::SetPixelFormat(*Window, 32));

  SDL_Renderer* Renderer = SDL_CreateRenderer(Window->sdlWindow(), -1, 0);
  ASSERT_NE(Renderer, nullptr) << SDL_GetError();
  EXPECT_FALSE(gl::Context::Create(*Window, &Error));
  EXPECT_NE(Error.find("SDL renderer"), std::string::npos);
  SDL_DestroyRenderer(Renderer);

  // This create succeeds because the pixel format is set and the renderer is destroyed; the two
  // refusals above each had one of these conditions unmet.
  auto Context = gl::Context::Create(*Window, &Error);
  ASSERT_TRUE(Context) << Error;
  EXPECT_TRUE(Context->current());
  EXPECT_FALSE(Context->renderer().empty());
  EXPECT_FALSE(Context->version().empty());
  // The first context still exists, so a second one for the same window is refused.
  EXPECT_FALSE(gl::Context::Create(*Window, &Error));
  Context->releaseCurrent();
  EXPECT_FALSE(Context->current());
  EXPECT_FALSE(gl::LoadOffscreenExtensions());  // no context current
  // Releasing does not destroy the context: the same object can be made current again.
  ASSERT_TRUE(Context->makeCurrent());
  Context.reset();

  // After the context an SDL renderer can draw into the window again.
  Renderer = SDL_CreateRenderer(Window->sdlWindow(), -1, 0);
  EXPECT_NE(Renderer, nullptr) << SDL_GetError();
  SDL_DestroyRenderer(Renderer);

  gl::GetFaults().NoPixelFormat = true;
  EXPECT_FALSE(gl::SetPixelFormat(*Window, 32));
}

// The off-screen buffer keeps what is drawn into it, bottom row first, apart
// from the window's back buffer.
TEST_F(OpenGLTest, OffscreenBufferDrawsApartFromTheWindow) {
  ASSERT_TRUE(gl::SetPixelFormat(*Window, 32));
  std::string Error;
  auto Context = gl::Context::Create(*Window, &Error);
  ASSERT_TRUE(Context) << Error;
  EXPECT_FALSE(gl::OffscreenBuffer::Create(640, 480));  // entry points not loaded yet
  ASSERT_TRUE(gl::LoadOffscreenExtensions());
  EXPECT_FALSE(gl::OffscreenBuffer::Create(0, 480));
  auto Buffer = gl::OffscreenBuffer::Create(640, 480);
  ASSERT_TRUE(Buffer);
  EXPECT_FALSE(Buffer->bound());

  // Blue marks the window's own buffer, so the later reads can tell it from the red and green
  // drawn off-screen.
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Buffer->bind();
  EXPECT_TRUE(Buffer->bound());
  glViewport(0, 0, 640, 480);
  glClearColor(1, 0, 0, 0.5f);
  glClear(GL_COLOR_BUFFER_BIT);
  // glClear ignores the viewport but obeys the scissor box, so the green clear touches just the
  // pixel at (0,0) and the rest stays red.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // Room for two RGBA pixels: bytes 0 to 3 are the green one at x=0, bytes 4 to 7 the red one at
  // x=1.
  uint8_t Pixel[8];
  glReadPixels(0, 0, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE, Pixel);
  EXPECT_EQ(Pixel[1], 255);  // row 0, the bottom one
  EXPECT_EQ(Pixel[4], 255);
  // The red clear had alpha 0.5, and 0.5 * 255 = 127.5, which may be stored as 127 or 128.
  EXPECT_NEAR(Pixel[7], 128, 1);  // 8 bits of alpha
  // The far corner is red, which shows that the buffer really spans 640x480 and not the 64x48 of
  // the window.
  glReadPixels(639, 479, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, Pixel);
  EXPECT_EQ(Pixel[0], 255);

  gl::BindWindowBuffer();
  EXPECT_FALSE(Buffer->bound());
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, Pixel);
  EXPECT_EQ(Pixel[2], 255);
  Buffer->bind();
  Buffer.reset();  // gives drawing back to the window
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, Pixel);
  EXPECT_EQ(Pixel[2], 255);

  gl::GetFaults().NoOffscreenBuffer = true;
  EXPECT_FALSE(gl::OffscreenBuffer::Create(640, 480));
  gl::GetFaults().NoOffscreenSupport = true;
  EXPECT_FALSE(gl::LoadOffscreenExtensions());
}

TEST_F(OpenGLTest, DisplayModesAndTheirSwitches) {
  gl::GetFaults().ModeList = std::vector<platform::sys::DisplayMode>{{800, 600, 60, 32}};
  std::vector<platform::sys::DisplayMode> Modes;
  ASSERT_TRUE(gl::EnumerateDisplayModes(Modes));
  ASSERT_EQ(Modes.size(), 1u);
  // Modes still holds the entry from the call before, so this also checks that a failed
  // enumeration empties the list.
  gl::GetFaults().ModeListFails = true;
  EXPECT_FALSE(gl::EnumerateDisplayModes(Modes));
  EXPECT_TRUE(Modes.empty());
  gl::GetFaults().DesktopBitsPerPixel = 16;
  platform::sys::DisplayMode Desktop;
  ASSERT_TRUE(gl::ReadDesktopMode(Desktop));
  EXPECT_EQ(Desktop.BitsPerPixel, 16);
  gl::GetFaults().RefuseDisplayMode = true;
  EXPECT_FALSE(gl::ChangeDisplayMode(*Window, platform::sys::DisplayMode{640, 480, 0, 32}));
  // A refused switch must leave the window out of fullscreen.
  EXPECT_FALSE(Window->fullscreen());
  gl::GetFaults().RefuseDesktopMode = true;
  EXPECT_FALSE(gl::RestoreDisplayMode(*Window));
}

}  // namespace
