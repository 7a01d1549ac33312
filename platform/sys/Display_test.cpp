/*
 * Checks the display queries against whatever display the test machine has. Without one, both
 * tests first check the failure results, a zero size or an empty list, and then skip.
 */
#include "platform/sys/Display.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace {

TEST(Display, DesktopModeWhenADisplayIsThere) {
  platform::sys::DisplayMode Mode;
  if (!platform::sys::ReadDesktopDisplayMode(Mode)) {
    EXPECT_EQ(Mode.Width, 0);
    EXPECT_EQ(Mode.Height, 0);
    GTEST_SKIP() << "no display";
  }
  EXPECT_GT(Mode.Width, 0);
  EXPECT_GT(Mode.Height, 0);
  // 0 is accepted because a display may not report its rate.
  EXPECT_GE(Mode.RefreshRate, 0);
  // A true-colour desktop stores a pixel in 4 bytes (Xvfb's depth 24 too).
  EXPECT_TRUE(Mode.BitsPerPixel == 16 || Mode.BitsPerPixel == 32) << Mode.BitsPerPixel;
}

// The list holds the desktop's own size among real modes.
TEST(Display, FullscreenModesListTheDesktop) {
  platform::sys::DisplayMode Desktop;
  std::vector<platform::sys::DisplayMode> Modes;
  if (!platform::sys::ReadDesktopDisplayMode(Desktop)) {
    EXPECT_FALSE(platform::sys::ListFullscreenModes(Modes));
    EXPECT_TRUE(Modes.empty());
    GTEST_SKIP() << "no display";
  }
  ASSERT_TRUE(platform::sys::ListFullscreenModes(Modes));
  bool Found = false;
  for (const auto& Mode : Modes) {
    EXPECT_GT(Mode.Width, 0);
    EXPECT_GT(Mode.BitsPerPixel, 0);
    // Only the size is compared, since the desktop's size may be listed several times with other
    // rates or depths.
    Found = Found || (Mode.Width == Desktop.Width && Mode.Height == Desktop.Height);
  }
  EXPECT_TRUE(Found);
}

}  // namespace
