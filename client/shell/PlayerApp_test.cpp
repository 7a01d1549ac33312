// The program as a whole: started in a folder of its own under Xvfb it shows
// its window "Orvek" with the pointer it draws itself (a screenshot goes to
// test-output/client_shell/Orvek-window.png) and shuts down when asked;
// started without its data files or without a display it ends with a
// message and exit code 1.
#include "shell/PlayerApp.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "graphics/GraphicsFixture.h"
#include "graphics/MapWindow.h"
#include "graphics/Surface.h"
#include "gui/GUI.h"
#include "platform/sys/ChildProcess.h"
#include "platform/window/MainWindow.h"
#include "platform/window/MessageBox.h"
#include "shell/AppFolderFixture.h"
#include "shell/GameControl.h"
#include "shell/MainFrm.h"
#include "shell/MainWindow.h"
#include "shell/SettingsFile.h"
#include "shell/Status.h"
#include "shell/TitleWindow.h"
#include "support/CommandLineHelper.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"
#include "tools/image/PngWriter.h"

namespace {

namespace fs = std::filesystem;

class PlayerAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = MakeAppFolder("orvek-app-");
    // The client draws its own pointer.
    std::ofstream(Root / "user" / "Orvek.cfg") << "Version = 1100\nWindowsMousepointer = no\n";
    Previous = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(Previous);
    std::error_code Ignored;
    fs::remove_all(Root, Ignored);
  }
  std::string ReadUserFile(const std::string& Name) const {
    std::ifstream In(Root / "user" / Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }
  // The program itself, in the application folder, without a display.
  std::unique_ptr<platform::sys::ChildProcess> StartProgram(std::vector<std::string> Unset) {
    platform::sys::ChildProcess::Options Options;
    Options.workingFolder = (Root / "app").string();
    Options.unset = std::move(Unset);
    return platform::sys::ChildProcess::Start(fs::path(ORVEK_BINARY_DIR) / "client" / "Orvek",
                                              {"path", (Root / "user").string()}, Options);
  }

  fs::path Root;
  fs::path Previous;
};

TEST_F(PlayerAppTest, StartsInItsFolderShowsOrvekAndShutsDownWhenClosed) {
  if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
  fs::current_path(Root / "app");
  CPlayerApp App;
  ASSERT_TRUE(App.InitInstance("path " + (Root / "user").string()));
  CMainFrame* Frame = App.getFrame();
  ASSERT_NE(Frame, nullptr);
  auto* Window = static_cast<platform::window::MainWindow*>(Frame->getWindow()->handle());
  ASSERT_NE(Window, nullptr);
  EXPECT_EQ(Window->title(), "Orvek");
  EXPECT_TRUE(Window->shown());
  EXPECT_EQ(std::string(ApplicationFolder), (Root / "app").string());
  EXPECT_EQ(std::string(UserFolder), (Root / "user").string());

  // The title screen: the title picture scaled into the window between two
  // bands of the title's dark blue, the logo, the six buttons; the drawn
  // pointer (white inside) stands where the window system has the pointer.
  constexpr TRGBColor Band{4, 16, 32};
  platform::window::RgbImage Shot;
  int PointerX = 0, PointerY = 0;
  auto At = [&](int X, int Y) {
    const size_t i = (static_cast<size_t>(Y) * Shot.width + X) * 3;
    return TRGBColor{Shot.rgb[i], Shot.rgb[i + 1], Shot.rgb[i + 2]};
  };
  // The white pixels of the drawn pointer around where the window system
  // has the pointer.
  auto PointerWhite = [&] {
    int White = 0;
    if (PointerX < 8 || PointerY < 8 || PointerX + 8 >= Shot.width || PointerY + 8 >= Shot.height) return White;
    for (int dy = -8; dy <= 8; ++dy)
      for (int dx = -8; dx <= 8; ++dx) White += At(PointerX + dx, PointerY + dy) == TRGBColor{255, 255, 255};
    return White;
  };
  // Until both bands show in the corners and the pointer where it is: another
  // test's window on the same display may cover part of this one for a
  // while, and another test may move the pointer.
  App.getLoop().RunUntil(
      [&] {
        Window->cursorPosition(&PointerX, &PointerY);
        return curSurface != nullptr && curSurface->FrameRateMeter.getCount() > 3 && Window->capture(Shot) &&
               Shot.width >= 600 && Shot.height >= 500 && At(2, 2) == Band &&
               At(Shot.width - 3, Shot.height - 3) == Band && PointerWhite() > 10;
      },
      60000);
  if (Shot.width == 0) GTEST_SKIP() << "the window system cannot be read back";
  const fs::path Output = fs::path(ORVEK_BINARY_DIR) / "test-output" / "client_shell";
  fs::create_directories(Output);
  EXPECT_TRUE(tools::image::WritePng((Output / "Orvek-window.png").string(), Shot.width, Shot.height, Shot.rgb));
  const TRect Picture = GetTitlePictureRect(Shot.width, Shot.height);
  ASSERT_GT(Picture.y + Picture.x, 0) << "the window is exactly as wide as the picture's ratio";
  EXPECT_EQ(At(2, 2), Band);
  EXPECT_EQ(At(Shot.width - 3, Shot.height - 3), Band);
  EXPECT_FALSE(At(Shot.width / 3, Shot.height / 3) == Band);  // the picture
  ASSERT_TRUE(PointerX >= 0 && PointerY >= 0 && PointerX + 8 < Shot.width && PointerY + 8 < Shot.height);
  EXPECT_GT(PointerWhite(), 10) << "no pointer at " << PointerX << "," << PointerY;

  // The game screen as entering the world builds it: map, separator bar,
  // console and the two columns on the right.
  EnterGame();
  ASSERT_TRUE(MainWindow->GameMode);
  const unsigned Frames = curSurface->FrameRateMeter.getCount();
  platform::window::RgbImage Game;
  App.getLoop().RunUntil(
      [&] {
        return curSurface->FrameRateMeter.getCount() > Frames + 3 && Window->capture(Game) && Game.width >= 600 &&
               !(TRGBColor{Game.rgb[0], Game.rgb[1], Game.rgb[2]} == Band);
      },
      60000);
  ASSERT_EQ(Game.width, Shot.width);
  EXPECT_TRUE(tools::image::WritePng((Output / "Orvek-game-screen.png").string(), Game.width, Game.height, Game.rgb));
  EXPECT_EQ(MainWindow->MapFrame->getRect().width, Game.width - 176);

  RequestClose();
  EXPECT_EQ(App.Run(), 0);
  EXPECT_EQ(App.getFrame(), nullptr);
  const std::string Saved = ReadUserFile("Orvek.cfg");
  EXPECT_NE(Saved.find("WindowsMousepointer = no"), std::string::npos);
  EXPECT_NE(Saved.find("WindowedMode = ("), std::string::npos);
  EXPECT_TRUE(fs::is_directory(Root / "user" / "Automap"));
}

TEST_F(PlayerAppTest, AMissingDataFileEndsWithItsStartUpErrorAndWritesNoSettings) {
  fs::remove(Root / "user" / "Orvek.cfg");
  fs::remove(Root / "app" / "Orvek.dat");
  auto Program = StartProgram({"DISPLAY", "WAYLAND_DISPLAY"});
  ASSERT_NE(Program, nullptr);
  const auto Code = Program->wait(std::chrono::seconds(60));
  ASSERT_TRUE(Code.has_value());
  EXPECT_EQ(*Code, 1);
  const std::string Error = Program->errorOutput();
  EXPECT_NE(Error.find("Orvek Error: Cannot find file '" + (Root / "app" / "Orvek.dat").string() +
                       "'. (Error Code 1)\n\nPlease re-install the program."),
            std::string::npos)
      << Error;
  EXPECT_FALSE(fs::exists(Root / "user" / "Orvek.cfg"));
}

TEST_F(PlayerAppTest, WithoutADisplayItSaysSoAndEnds) {
  auto Program = StartProgram({"DISPLAY", "WAYLAND_DISPLAY"});
  ASSERT_NE(Program, nullptr);
  const auto Code = Program->wait(std::chrono::seconds(60));
  ASSERT_TRUE(Code.has_value());
  EXPECT_EQ(*Code, 1);
  EXPECT_NE(Program->errorOutput().find("Orvek: cannot create the main window"), std::string::npos)
      << Program->errorOutput();
}

// After quitting for the patcher the installed "Patch" is started, without
// a shell and without waiting for it; without one the start-up error 25
// ends the program.
TEST_F(PlayerAppTest, QuittingForThePatcherStartsTheInstalledPatch) {
  if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
  fs::current_path(Root / "app");
  std::ofstream(Root / "app" / "Patch") << "#!/bin/sh\nprintf 'patching %s' \"$#\"\n";
  fs::permissions(Root / "app" / "Patch", fs::perms::owner_all);
  for (bool Installed : {true, false}) {
    if (!Installed) fs::remove(Root / "app" / "Patch");
    CPlayerApp App;
    ASSERT_TRUE(App.InitInstance("path " + (Root / "user").string()));
    std::string Shown;
    SetFatalErrorHandlers({{}, [&](const char* Text, const char*) { Shown = Text; }, [](int Code) { throw Code; }});
    App.RunPatcher = true;
    RequestClose();
    // The patcher writes to the program's standard output, caught here.
    int Pipe[2];
    ASSERT_EQ(pipe(Pipe), 0);
    const int SavedOut = dup(1);
    dup2(Pipe[1], 1);
    close(Pipe[1]);
    int Exit = -1;
    try {
      Exit = App.Run();
    } catch (int Code) {
      Exit = 100 + Code;
    }
    dup2(SavedOut, 1);
    close(SavedOut);
    std::string Out;
    char Buffer[64];
    ssize_t Count;
    while ((Count = read(Pipe[0], Buffer, sizeof Buffer)) > 0) Out.append(Buffer, static_cast<size_t>(Count));
    close(Pipe[0]);
    SetFatalErrorHandlers({});
    if (Installed) {
      EXPECT_EQ(Exit, 0);
      EXPECT_EQ(Out, "patching 0");
    } else {
      EXPECT_EQ(Exit, 101);
      EXPECT_EQ(Shown.rfind("Cannot execute file '" + (Root / "app" / "Patch").string() + "'. (Error Code 25)", 0), 0u)
          << Shown;
    }
  }
}

// The "engine" option as the start-up reads it: a decimal value, 0 without
// digits, -1 when it is not given. The renderer choice decides what an
// out-of-range value means.
TEST(EngineOptionTest, ReadsTheDecimalValueOrMinusOne) {
  const struct {
    const char* CommandLine;
    int Expected;
  } Cases[] = {
      {"", -1},        {"gamemaster", -1}, {"engine 2", 2},  {"engine 1 gamemaster", 1},
      {"engine 7", 7}, {"engine x", 0},    {"engine 1x", 1},
  };
  for (const auto& Case : Cases) {
    ParseCommandLine(Case.CommandLine);
    ReadEngineOption();
    EXPECT_EQ(EngineOption, Case.Expected) << Case.CommandLine;
  }
  ParseCommandLine("");
  EngineOption = -1;
}

}  // namespace
