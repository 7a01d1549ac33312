// The timer tick on a fake clock and the frame on the recording surface.
#include "shell/FrameTick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "chat/Talk.h"
#include "graphics/SpriteFile.h"
#include "protocol/Liveness.h"
#include "shell/GameControl.h"
#include "shell/MessagePump.h"
#include "shell/Modules.h"
#include "shell/ShellFixture.h"
#include "shell/Status.h"
#include "shell/TitleWindow.h"

namespace {

class FrameTickTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    MainWindow = new CEmptyMainWindow;
    Root = new CRecordingWindow(Log, 600, 500);
    MainWindow->addChildLast(Root);
  }
  void TearDown() override {
    TimerList->remove_if([](const TTimer& Timer) { return Timer.Period == 1; });
    LagIndicatorRect = TRect{};
    Liveness.Latency = 0;
    ShellFixture::TearDown();
  }
  void Ticks(int Count) {
    for (int i = 0; i < Count; ++i) EventTimer();
  }

  CRecordingWindow* Root = nullptr;
};

TEST_F(FrameTickTest, TheHoverTextIsAskedForOnTheTenthTickAfterAMove) {
  Root->Tooltip = "Knight";
  TimerTicks = 5;
  HandleMouseMove(120, 130);
  Log.clear();
  Ticks(9);
  EXPECT_TRUE(Log.empty());
  Ticks(1);
  EXPECT_EQ(Log, (std::vector<std::string>{"idle(120,130,0)"}));
  EXPECT_EQ(TooltipLines, (std::vector<std::string>{"Knight"}));
  EXPECT_EQ(TooltipX, 120);
  EXPECT_EQ(TooltipY, 130);
  Ticks(30);  // not again until the pointer moves
  EXPECT_EQ(Log.size(), 1u);
  // A button disarms the hover.
  HandleMouseMove(121, 130);
  HandleRightButtonDown();
  Log.erase(Log.begin() + 1, Log.end());
  Ticks(20);
  EXPECT_EQ(Log.size(), 1u);
}

TEST_F(FrameTickTest, TheLagIndicatorNamesTheLag) {
  const struct {
    int Latency;
    const char* Text;
    int Skin;
  } Cases[] = {{0, "Low lag", 408},
               {199, "Low lag", 408},
               {200, "Medium lag", 409},
               {499, "Medium lag", 409},
               {500, "Heavy lag", 410}};
  LagIndicatorRect = TRect{4, 4, 20, 10};
  for (const auto& Case : Cases) {
    Liveness.Latency = Case.Latency;
    TimerTicks = 100;
    HandleMouseMove(24, 14);  // the far corner counts as inside
    Ticks(10);
    EXPECT_EQ(TooltipLines, std::vector<std::string>{Case.Text}) << Case.Latency;
    EXPECT_EQ(GetLagSkin(Case.Latency), Case.Skin);
  }
  // The component under the pointer was not asked.
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "idle(24,14,0)"), 0);
}

TEST_F(FrameTickTest, AHeldButtonRepeatsFromTheSeventhTickAndHoldsTheLaterStepsBefore) {
  int TimerRuns = 0;
  TimerList->push_back(TTimer{1, 0, [&](TTimer&) { ++TimerRuns; }, false});
  TimerTicks = 50;
  HandleMouseMove(200, 210);
  HandleLeftButtonDown(200, 210, 0);
  Log.clear();
  Ticks(6);
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(TimerRuns, 0);
  Ticks(2);
  EXPECT_EQ(Log, (std::vector<std::string>{"action(200,210,6)", "action(200,210,6)"}));
  EXPECT_EQ(TimerRuns, 2);
  HandleLeftButtonUp(200, 210, 0);
  Log.clear();
  Ticks(3);
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(TimerRuns, 5);
}

TEST_F(FrameTickTest, TheStatusLineAndEveryTenthTickStepTheirClocks) {
  SetStatusMessage("Sorry, not possible.");
  Ticks(49);
  EXPECT_STREQ(GetStatusMessage(), "Sorry, not possible.");
  Ticks(1);
  EXPECT_STREQ(GetStatusMessage(), "");
  EXPECT_EQ(TimerTicks, 50);
}

TEST_F(FrameTickTest, TheFrameRateText) {
  char Text[25];
  FormatFrameRateText(Text, 0, 59.876);
  EXPECT_STREQ(Text, "DX5 59.88 fps");
  FormatFrameRateText(Text, 2, 0);
  EXPECT_STREQ(Text, "DX9 0.00 fps");
  FormatFrameRateText(Text, 7, 12.5);
  EXPECT_STREQ(Text, "<?> 12.50 fps");
  FormatFrameRateText(Text, 1, 1e30);  // cut to 24 characters
  EXPECT_EQ(std::string(Text), std::string("OGL 1000000000000000019884624838656.00 fps").substr(0, 24));
}

// A frame: the device first, then the root window, the modal window at its
// place, the tooltip and the pointer, then the presentation.
// The records of a crash report file.
size_t CrashRecords(const std::string& Report) {
  size_t Records = 0;
  for (size_t At = Report.find(CRASH_RECORD_START); At != std::string::npos;
       At = Report.find(CRASH_RECORD_START, At + 1))
    ++Records;
  return Records;
}

class FrameDrawingTest : public FrameTickTest {
 protected:
  void SetUp() override {
    FrameTickTest::SetUp();
    LoadGraphics();
    Surface->clearCalls();
  }
  void TearDown() override {
    Settings.WindowsMousepointer = true;
    FrameTickTest::TearDown();
  }
  // The calls of the last frame that drew into SCREEN_SURFACE's pointer area.
  int DrawCalls() const {
    int Count = 0;
    for (const std::string& Call : Surface->Calls)
      Count += Call.rfind("Copy", 0) == 0 || Call.rfind("Fill", 0) == 0 || Call.rfind("WritePixels", 0) == 0;
    return Count;
  }
};

TEST_F(FrameDrawingTest, TheDrawnPointerOnlyWithoutTheSystemsAndInsideTheClientArea) {
  MouseX = 10, MouseY = 10;
  RenderFrame(false);
  EXPECT_EQ(Surface->Calls.front(), "InitDevice(1, 0)");
  // The first frame also lays the console out.
  Surface->clearCalls();
  RenderFrame(false);
  const int WithoutPointer = DrawCalls();
  EXPECT_EQ(Surface->Calls.back(), "Present()");
  Settings.WindowsMousepointer = false;
  Surface->clearCalls();
  RenderFrame(false);
  EXPECT_GT(DrawCalls(), WithoutPointer);
  // Near the top left corner the pointer is cut, not refused.
  MouseX = 0, MouseY = 0;
  Surface->clearCalls();
  RenderFrame(false);
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
  EXPECT_EQ(Surface->Calls.back(), "Present()");
  MouseX = -1;
  Surface->clearCalls();
  RenderFrame(false);
  EXPECT_EQ(DrawCalls(), WithoutPointer);
}

TEST_F(FrameDrawingTest, ALostDeviceDrawsNothingAndWaitsTenMilliseconds) {
  Surface->Lost = true;
  const uint64_t Slept = Clock.sleptNanoseconds();
  RenderFrame(false);
  EXPECT_EQ(Clock.sleptNanoseconds() - Slept, 10000000u);
  EXPECT_EQ(Presents(), 0);
  EXPECT_TRUE(Log.empty());
  Surface->Lost = false;
}

TEST_F(FrameDrawingTest, AFailingDrawDropsThatFrameOnly) {
  struct CFaulty : CRecordingWindow {
    using CRecordingWindow::CRecordingWindow;
    void draw(int, int, int) override {
      if (Fail) throw std::runtime_error("outfit 9999 has no directions");
    }
    bool Fail = true;
  };
  auto* Dialog = new CFaulty(Log);
  ModalWindow = Dialog;
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  RenderFrame(false);
  RenderFrame(false);
  EXPECT_EQ(Presents(), 0);
  ASSERT_EQ(GetNumberOfErrorReports(), 1);  // failing frames in a row count once
  EXPECT_NE(GetErrorReportText(0).find("outfit 9999 has no directions"), std::string::npos);
  ClearErrorReports();
  Dialog->Fail = false;
  RenderFrame(false);
  EXPECT_EQ(Presents(), 1);
}

TEST_F(FrameDrawingTest, OnTheTitleScreenAHundredFailingFramesInARowEndInTheCrashReport) {
  struct CFaulty : CRecordingWindow {
    using CRecordingWindow::CRecordingWindow;
    void draw(int, int, int) override {
      ++Draws;
      if (Draws != 100) throw std::runtime_error("outfit 9999 has no directions");
    }
    int Draws = 0;
  };
  auto* Dialog = new CFaulty(Log);
  ModalWindow = Dialog;
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  ASSERT_EQ(ConnectionState, OFFLINE);
  // The frame loop: one frame per idle pass.
  Loop.SetIdleHandler([] { ProcessGUIMessage(); });
  // 99 failing frames, one that goes through, 99 failing again: never 100
  // in a row.
  for (int i = 0; i < 199; ++i) ASSERT_NO_THROW(Loop.RunOnce(false)) << i;
  EXPECT_EQ(Presents(), 1);
  EXPECT_FALSE(UserFileExists("Error.txt") && ReadUserFile("Error.txt").find("consecutive") != std::string::npos);
  try {
    Loop.RunOnce(false);
    ADD_FAILURE() << "the program went on";
  } catch (const TFatalExit& Exit) {
    EXPECT_EQ(Exit.Code, 1);
    EXPECT_NE(Exit.Text.find("The Orvek client encountered a critical error and had to be stopped."),
              std::string::npos);
  }
  Loop.SetIdleHandler({});
  EXPECT_EQ(Dialog->Draws, 200);
  // The crash report holds the fault under the reason the client stopped,
  // and it is the fault's one record: the record of its first frame went.
  const std::string Report = ReadUserFile("Error.txt");
  EXPECT_NE(Report.find("drawing failed on consecutive frames (Frames = 100), reason:"), std::string::npos) << Report;
  EXPECT_NE(Report.find("outfit 9999 has no directions"), std::string::npos);
  EXPECT_EQ(CrashRecords(Report), 1u) << Report;
  // The next start offers that one record.
  ClearErrorReports();
  ReadPreviousErrorReport();
  ASSERT_EQ(GetNumberOfErrorReports(), 1);
  EXPECT_NE(GetErrorReportText(0).find("drawing failed on consecutive frames"), std::string::npos);
  ClearErrorReports();
}

// The crash report takes the place of the record of the streak's first
// frame only when that frame failed with the same fault: a first frame that
// failed otherwise keeps its record, its fault's only one.
TEST_F(FrameDrawingTest, OnTheTitleScreenTheCrashReportTakesThePlaceOfARecordOfItsOwnFaultOnly) {
  struct CFaulty : CRecordingWindow {
    using CRecordingWindow::CRecordingWindow;
    void draw(int, int, int) override {
      if (Draws++ == 0) throw std::runtime_error("look item 77 is unknown");
      throw std::runtime_error("outfit 9999 has no directions");
    }
    int Draws = 0;
  };
  ModalWindow = new CFaulty(Log);
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  Loop.SetIdleHandler([] { ProcessGUIMessage(); });
  for (int i = 0; i < 99; ++i) ASSERT_NO_THROW(Loop.RunOnce(false)) << i;
  EXPECT_THROW(Loop.RunOnce(false), TFatalExit);
  Loop.SetIdleHandler({});
  const std::string Report = ReadUserFile("Error.txt");
  EXPECT_EQ(CrashRecords(Report), 2u) << Report;
  // The next start offers both: the first frame's fault and the crash.
  ClearErrorReports();
  ReadPreviousErrorReport();
  ASSERT_EQ(GetNumberOfErrorReports(), 2);
  const std::string Both = GetErrorReportText(0) + GetErrorReportText(1);
  EXPECT_NE(Both.find("look item 77 is unknown"), std::string::npos) << Both;
  EXPECT_NE(Both.find("drawing failed on consecutive frames"), std::string::npos) << Both;
  ClearErrorReports();
}

TEST_F(FrameDrawingTest, TheOverlayOutsideTheGameHasNoLagIndicator) {
  LagIndicatorRect = TRect{4, 4, 9, 9};
  ShowPerformanceOverlay = true;
  RenderFrame(false);
  EXPECT_EQ(LagIndicatorRect, TRect{});
  SetConnectionState(GAME_RUNNING);
  Liveness.Latency = 300;
  RenderFrame(false);
  EXPECT_EQ(LagIndicatorRect.x, 4);
  EXPECT_EQ(LagIndicatorRect.width, Skins[409].width);
  EXPECT_EQ(LagIndicatorRect.height, Skins[409].height);
  ShowPerformanceOverlay = false;
}

TEST_F(FrameDrawingTest, RecreatedSurfacesRebuildTheVideoCachesAndAFailedDeviceFallsBackToEngineZero) {
  Surface->ResetAnswer = true;
  RenderFrame(false);
  EXPECT_NE(std::find(Surface->Calls.begin(), Surface->Calls.end(), "TakeResetFlag(1)"), Surface->Calls.end());
  Surface->ResetAnswer = false;
  // Each engine gets a surface of its own here.
  std::vector<CRecordingSurface*> Made;
  SetSurfaceMaker([&](int Engine) {
    auto* One = new CRecordingSurface;
    One->InitDeviceAnswer = Engine == ENGINE_DIRECTX5;
    Made.push_back(One);
    return One;
  });
  SurfaceExitInstance();
  curEngine = ENGINE_OPENGL;
  GetCurrentSurface();
  RenderFrame(false);
  EXPECT_EQ(curEngine, ENGINE_DIRECTX5);
  EXPECT_EQ(Settings.Engine, ENGINE_DIRECTX5);
  ASSERT_EQ(Made.size(), 2u);
  EXPECT_EQ(curSurface, Made[1]);
  EXPECT_EQ(Made[1]->Calls.back(), "Present()");
  Surface = Made[1];
}

// The title screen's frame on the recording surface, each copy traced back to
// the skin it came from.
class TitleFrameTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    SetSurfaceMaker([this](int) {
      Recorder = new CCopyRecorder;
      return Surface = Recorder;
    });
    LoadGraphics();
    MainWindow = new CMainWindow(600, 500);
  }
  // The skin among First..Last whose copy drew the screen pixel (X, Y); 0
  // when none did.
  int SkinAt(int X, int Y, int First, int Last) const {
    int Found = 0;
    for (const CCopyRecorder::TCopy& C : Recorder->Copies) {
      if (C.To != SCREEN_SURFACE || C.From < SPRITE_SURFACE) continue;
      if (X < C.ToX || X >= C.ToX + C.FromRect.width || Y < C.ToY || Y >= C.ToY + C.FromRect.height) continue;
      for (const TVideoCacheSlot& Slot : VideoCache32.Slots) {
        if (SPRITE_SURFACE + Slot.Page != C.From || Slot.X != C.FromRect.x / 32 * 32 ||
            Slot.Y != C.FromRect.y / 32 * 32 || Slot.Item.Type != PICTURE_ITEM ||
            Slot.Item.PictureNumber != SKIN_PICTURE)
          continue;
        const int SX = Slot.Item.TileX * 32 + C.FromRect.x % 32 + X - C.ToX;
        const int SY = Slot.Item.TileY * 32 + C.FromRect.y % 32 + Y - C.ToY;
        for (int Skin = First; Skin <= Last; ++Skin) {
          const TRect& R = Skins[Skin];
          if (SX >= R.x && SX < R.x + R.width && SY >= R.y && SY < R.y + R.height) Found = Skin;
        }
      }
    }
    return Found;
  }
  CCopyRecorder* Recorder = nullptr;
};

TEST_F(TitleFrameTest, TheButtonPanelsFrameTakesEachSkinAtItsPlace) {
  RenderFrame(false);
  ASSERT_EQ(GetNumberOfErrorReports(), 0);
  TRect P = MainWindow->TitleWindow->ButtonPanel->getRect();
  P.x += MainWindow->TitleWindow->getRect().x;
  P.y += MainWindow->TitleWindow->getRect().y;
  const int Right = P.x + P.width - 1, Bottom = P.y + P.height - 1;
  const int MidX = P.x + P.width / 2, MidY = P.y + P.height / 2;
  const struct {
    const char* Place;
    int X, Y, Skin;
  } Pieces[] = {{"top left", P.x, P.y, 57},    {"top", MidX, P.y, 63},
                {"top right", Right, P.y, 58}, {"left", P.x, MidY, 61},
                {"right", Right, MidY, 62},    {"bottom left", P.x, Bottom, 59},
                {"bottom", MidX, Bottom, 64},  {"bottom right", Right, Bottom, 60}};
  for (const auto& Piece : Pieces) EXPECT_EQ(SkinAt(Piece.X, Piece.Y, 57, 65), Piece.Skin) << Piece.Place;
}

}  // namespace
