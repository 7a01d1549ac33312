// The side windows drawn on the pixel-copying engine: the status bars, the
// unjustified-points bars and the premium features' separator, read back
// pixel by pixel. Each skin of the test sheet has a colour of its own (its
// one-pixel border darker), so a pixel tells which skin drew it.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/SurfaceDX.h"
#include "gui/ActionState.h"
#include "gui/GUIFixture.h"
#include "gui/Help.h"
#include "gui/PixelWindowFixture.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/sys/Clock.h"
#include "platform/window/MainWindow.h"
#include "protocol/MessageQueue.h"
#include "protocol/PremiumManager.h"
#include "sidepanel/ContentWindows.h"
#include "support/Preferences.h"
#include "tools/datfile/Pictures.h"
#include "tools/image/PngWriter.h"
#include "world/Creatures.h"
#include "world/Player.h"

namespace {

class SidePanelPixelsTest : public PixelWindowFixture {
 protected:
  void SetUp() override {
    OpenPixelWindow();
    if (!PixelWindowOpen()) return;
    tools::gfx::SpriteFile Sprites;
    Sprites.Sprites.emplace_back(tools::gfx::PlainSprite({255, 0, 255}, {10, 10, 10}, {1, 2, 3}));
    WriteSprites(Sprites);
    LoadSpriteFile();
    LoadPictureFile();
    InitVideoCaches();
    // The player data first: its first use builds the program's static
    // objects, the look among them.
    InitPlayerData();
    InitGUILook();
    MainWindowWidth = 600;
    MainWindowHeight = 500;
    Engine->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 600, 500}, 0, 48, 0, 255);
  }
  void TearDown() override {
    StatusHighlightUntil = 0;
    MainWindowWidth = MainWindowHeight = 0;
    ClearCreatureTable();
    InitPlayerData();
    InitGUILookRecords();
    GUIMessageQueue.ClearMessages();
    ClosePixelWindow();
  }
  // Within 8 a channel of the fill colour of Skin (a 16-bit screen rounds).
  bool IsSkin(int X, int Y, int Skin) {
    const TRGBColor Got = At(X, Y);
    const tools::gfx::Rgb Want = tools::gfx::SkinColor(Skin);
    return std::abs(Got.Red - Want.R) <= 8 && std::abs(Got.Green - Want.G) <= 8 && std::abs(Got.Blue - Want.B) <= 8;
  }
  bool IsOrange(int X, int Y) {
    const TRGBColor C = At(X, Y);
    return C.Red > 240 && std::abs(C.Green - 160) <= 8 && C.Blue < 8;
  }
  // The fill or the darker border of Skin.
  bool IsSkinOrBorder(int X, int Y, int Skin) {
    const TRGBColor Got = At(X, Y);
    const tools::gfx::Rgb Fill = tools::gfx::SkinColor(Skin);
    const auto Near = [&](int R, int G, int B) {
      return std::abs(Got.Red - R) <= 8 && std::abs(Got.Green - G) <= 8 && std::abs(Got.Blue - B) <= 8;
    };
    return Near(Fill.R, Fill.G, Fill.B) || Near(Fill.R / 2, Fill.G / 2, Fill.B / 2);
  }
  // The columns of row Y from X on that Skin covers, up to the first that
  // it does not.
  int Run(int X, int Y, int Skin) {
    int N = 0;
    while (X + N < 600 && IsSkinOrBorder(X + N, Y, Skin)) ++N;
    return N;
  }
};

TEST_F(SidePanelPixelsTest, TheStatusBarsFollowTheValuesAndBlinkForTenSeconds) {
  CStatusWindow Status;
  struct TCase {
    int HitPoints, MaxHitPoints, Mana, MaxMana;
    int HitWidth, ManaWidth;
  };
  for (const TCase& Case :
       {TCase{50, 150, 90, 90, 30, 90}, TCase{0, 100, 200, 100, 0, 90}, TCase{99, 100, 1, 3, 89, 30}}) {
    SetPlayerHitPoints(Case.HitPoints);
    SetPlayerMaxHitPoints(Case.MaxHitPoints);
    SetPlayerMana(Case.Mana);
    SetPlayerMaxMana(Case.MaxMana);
    Engine->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 600, 500}, 0, 48, 0, 255);
    Status.draw(SCREEN_SURFACE, 100, 50);
    // The hit-point bar from (126, 54), the mana bar from (126, 67); the
    // row in the middle of each.
    EXPECT_EQ(Run(126, 59, 156), Case.HitWidth) << Case.HitPoints;
    EXPECT_EQ(Run(126, 72, 159), Case.ManaWidth) << Case.Mana;
    if (Case.HitWidth < 90) {
      EXPECT_TRUE(IsSkinOrBorder(126 + Case.HitWidth, 59, 155));
    }
  }
  Save("client_sidepanel", "Status-bars.png");
  // The "Status Bars" hint's highlight: an orange frame in the blink phase,
  // for ten seconds.
  platform::sys::FakeClock Clock;
  Clock.setMilliseconds(GetProgramStartTime() + (int64_t{1} << 32));
  StatusHighlightUntil = GetElapsedMilliseconds() + 10000;
  TimerTicks = 3;
  Status.draw(SCREEN_SURFACE, 100, 50);
  EXPECT_TRUE(IsOrange(100, 50));
  EXPECT_TRUE(IsOrange(275, 81));
  Engine->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 600, 500}, 0, 48, 0, 255);
  TimerTicks = 6;
  Status.draw(SCREEN_SURFACE, 100, 50);
  EXPECT_FALSE(IsOrange(100, 50));
  Clock.advanceMilliseconds(10001);
  TimerTicks = 3;
  Status.draw(SCREEN_SURFACE, 100, 50);
  EXPECT_FALSE(IsOrange(100, 50));
  EXPECT_EQ(StatusHighlightUntil, 0);
}

TEST_F(SidePanelPixelsTest, TheUnjustifiedBarsFillTheirTrack) {
  // A day progress of 50 on a 99-pixel bar with 11-pixel skulls: the track
  // is 99 - 22 - 6 = 71 wide, the fill (69 x 0.5) = 34.
  CUnjustPointsBar Bar(TRect{0, 0, 99, 11}, 0);
  Bar.LeftSkin = 300;
  Bar.Value = 50;
  Bar.setBarColor(1);
  Bar.draw(SCREEN_SURFACE, 200, 100);
  // The fill starts one right of the track (200 + 11 + 3 + 1) and is 3 high
  // from the track's top (100 + 5 - 2 + 1).
  EXPECT_EQ(Run(215, 105, 446), 34);
  EXPECT_TRUE(IsSkinOrBorder(215, 106, 446));
  EXPECT_FALSE(IsSkinOrBorder(215, 107, 446));
  EXPECT_TRUE(IsSkin(205, 105, 300));  // left skull
  EXPECT_TRUE(IsSkin(293, 105, 300));  // right skull at 200 + 99 - 11
  // Empty and full bars; the colours by kills left.
  Bar.Value = 0;
  Bar.draw(SCREEN_SURFACE, 200, 130);
  EXPECT_EQ(Run(215, 135, 446), 0);
  Bar.Value = 100;
  Bar.setBarColor(2);
  Bar.draw(SCREEN_SURFACE, 200, 160);
  EXPECT_EQ(Run(215, 165, 447), 69);
  Save("client_sidepanel", "Unjustified-bars.png");
  Bar.RightSkin = 0;
  EXPECT_NE(ErrorOf([&] { Bar.draw(SCREEN_SURFACE, 200, 100); }).find("RightSkull != EMPTY"), std::string::npos);
}

}  // namespace
