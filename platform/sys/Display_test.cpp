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
  EXPECT_GE(Mode.RefreshRate, 0);
}

}  // namespace
