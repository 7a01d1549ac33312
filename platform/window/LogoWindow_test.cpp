#include "platform/window/LogoWindow.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/window/MessageBox.h"

using platform::window::LogoWindow;
using platform::window::RgbImage;

namespace {

// Puts an environment variable back as it was when the object was made.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    if (value != nullptr) value_ = value;
    set_ = value != nullptr;
  }
  ~SavedVariable() {
    if (set_)
      setenv(name_, value_.c_str(), 1);
    else
      unsetenv(name_);
  }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  const char* name_;
  std::string value_;
  bool set_ = false;
};

class Offscreen : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  SavedVariable driver_{"SDL_VIDEODRIVER"};
};

RgbImage Picture(int width, int height) {
  RgbImage image;
  image.width = width;
  image.height = height;
  image.rgb.assign(static_cast<size_t>(width * height * 3), 255);
  for (size_t i = 0; i < image.rgb.size() / 2; i += 3) image.rgb[i] = 20;
  return image;
}

TEST_F(Offscreen, WindowIsBorderlessOnTopCentredAndHiddenUntilShown) {
  std::string error;
  std::unique_ptr<LogoWindow> window = LogoWindow::Create("Pelmaris Proxy", Picture(64, 32), &error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_FALSE(window->shown());
  EXPECT_FALSE(window->bordered());
  EXPECT_TRUE(window->alwaysOnTop());
  EXPECT_FALSE(window->inTaskBar());
  int width = 0, height = 0;
  window->size(&width, &height);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 32);
  SDL_Rect desktop;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0);
  int x = 0, y = 0;
  window->position(&x, &y);
  EXPECT_EQ(x, desktop.x + (desktop.w - 64) / 2);
  EXPECT_EQ(y, desktop.y + (desktop.h - 32) / 2);
  window->show();
  EXPECT_TRUE(window->shown());
  window->hide();
  EXPECT_FALSE(window->shown());
}

TEST_F(Offscreen, PictureOfTheWrongSizeIsRefused) {
  RgbImage broken = Picture(10, 10);
  broken.rgb.pop_back();
  std::string error;
  EXPECT_EQ(LogoWindow::Create("x", broken, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(LogoWindow::Create("x", RgbImage{}, &error), nullptr);
}

TEST_F(Offscreen, LoopEndsWhenTheTimerSaysSoOrOnACloseRequest) {
  std::string error;
  std::unique_ptr<LogoWindow> window = LogoWindow::Create("x", Picture(10, 10), &error);
  ASSERT_NE(window, nullptr) << error;
  int ticks = 0;
  EXPECT_EQ(window->run(1, [&] { return ++ticks < 3; }), LogoWindow::LoopEnd::TimerEnded);
  EXPECT_EQ(ticks, 3);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(window->run(60000, [] { return true; }), LogoWindow::LoopEnd::CloseRequested);
}

// The loop sleeps on a wait of its own on the offscreen driver: what another
// thread pushes, and SIGTERM, still end it long before its next deadline.
TEST_F(Offscreen, CloseRequestsFromOtherThreadsAndSignalsEndTheWait) {
  std::string error;
  std::unique_ptr<LogoWindow> window = LogoWindow::Create("x", Picture(10, 10), &error);
  ASSERT_NE(window, nullptr) << error;
  // SDL tells the loop of a pushed event before the event is in its queue:
  // many rounds give the push every chance to land between the two.
  for (int round = 0; round < 200; ++round) {
    std::thread pusher([] {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
    ASSERT_EQ(window->run(600000, [] { return true; }), LogoWindow::LoopEnd::CloseRequested) << "round " << round;
    pusher.join();
  }

  // Before the loop catches it, SDL's own handler turns the signal into an
  // SDL_QUIT, so the signal ends the loop whenever it comes.
  std::thread signaller([] { kill(getpid(), SIGTERM); });
  EXPECT_EQ(window->run(600000, [] { return true; }), LogoWindow::LoopEnd::CloseRequested);
  signaller.join();
}

TEST_F(Offscreen, NoDisplayMeansMessagesGoToStandardError) {
  EXPECT_FALSE(platform::window::DisplayAvailable());
  ::testing::internal::CaptureStderr();
  platform::window::ShowMessageBox("Error", "Error, cannot find client .exe file");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: Error, cannot find client .exe file\n");
}

TEST(Display, NamedDisplayCountsUnlessTheDriverDrawsNowhere) {
  SavedVariable display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
  setenv("DISPLAY", ":99", 1);
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_TRUE(platform::window::DisplayAvailable());
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EXPECT_FALSE(platform::window::DisplayAvailable());
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_FALSE(platform::window::DisplayAvailable());
}

}  // namespace

// On a real X11 display the white pixels are cut out of the window.
TEST(X11Display, LogoWindowIsColourKeyed) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!platform::window::DisplayAvailable() || std::getenv("DISPLAY") == nullptr ||
      (driver != nullptr && std::string(driver) != "x11")) {
    GTEST_SKIP() << "no X11 display";
  }
  std::string error;
  std::unique_ptr<LogoWindow> window = LogoWindow::Create("Pelmaris Proxy", Picture(40, 40), &error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_TRUE(window->colourKeyed());
  window->show();
  EXPECT_TRUE(window->shown());
  EXPECT_TRUE(window->alwaysOnTop());
}
