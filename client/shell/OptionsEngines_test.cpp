// The advanced graphics options on the real engines in the program's one
// window (under Xvfb, Mesa's software rasteriser counting for OpenGL and
// Direct3D 9): the engine buttons switch the renderer at run time and follow
// it, are disabled in full screen and without their probe bit, the frame-rate
// limit acts on the running engine at once and "Cancel" restores it while
// the engine change stays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "dialogs/DialogsOptions.h"
#include "graphics/GraphicsFixture.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "platform/window/MainWindow.h"
#include "platform/window/MessageBox.h"
#include "protocol/MessageQueue.h"
#include "shell/AppFolderFixture.h"
#include "shell/FrameTick.h"
#include "shell/InputRouting.h"
#include "shell/MainFrm.h"
#include "shell/MainWindow.h"
#include "shell/MessagePump.h"
#include "shell/Modules.h"
#include "shell/PlayerApp.h"
#include "support/Preferences.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"

namespace {

namespace fs = std::filesystem;

class OptionsEnginesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
    Root = MakeAppFolder("orvek-engines-");
    ::setenv("ORVEK_SOFTWARE_GL", "1", 1);
    // The stored engine: the probes run, and the pixel copier starts.
    std::ofstream(Root / "user" / "Orvek.cfg") << "Version = 1100\nEngine = 0\nConfineFramerate = 40\n";
    Previous = fs::current_path();
    fs::current_path(Root / "app");
  }
  void TearDown() override {
    ::unsetenv("ORVEK_SOFTWARE_GL");
    if (Root.empty()) return;
    fs::current_path(Previous);
    std::error_code Ignored;
    fs::remove_all(Root, Ignored);
  }

  static CAdvancedGraphicsOptionsDialog* Open() {
    GUIMessageQueue.PushMessage({MSG_ADVANCED_GRAPHICS_OPTIONS_DIALOG, 0, 0});
    ProcessGUIMessage();
    auto* Frame = dynamic_cast<CGUIModalDialog*>(ModalWindow);
    return Frame != nullptr ? dynamic_cast<CAdvancedGraphicsOptionsDialog*>(Frame->Dialog) : nullptr;
  }
  // One frame with the dialog over the title screen.
  static void Frame() { RenderFrame(true); }

  fs::path Root;
  fs::path Previous;
};

TEST_F(OptionsEnginesTest, EngineButtonsSwitchTheRendererAndTheFrameRateLimitActsAtOnce) {
  CPlayerApp App;
  ASSERT_TRUE(App.InitInstance("path " + (Root / "user").string()));
  auto* Window = static_cast<platform::window::MainWindow*>(App.getFrame()->getWindow()->handle());
  if (!Window->openGLSupport()) GTEST_SKIP() << "no OpenGL window";
  ASSERT_EQ(curEngine, ENGINE_DIRECTX5);
  ASSERT_EQ(Settings.ConfineFramerate, 40);
  const uint8_t Probed = RendererCapabilities;
  ASSERT_EQ(Probed & 3, 3) << "both probes pass on Mesa's software rasteriser";

  CAdvancedGraphicsOptionsDialog* Dialog = Open();
  ASSERT_NE(Dialog, nullptr);
  EXPECT_EQ(Dialog->brightnessText(), "Set ambient light: 25 %");
  EXPECT_EQ(GetCurrentSurface()->FrameRateLimit, 40);
  Frame();
  EXPECT_EQ(Dialog->EngineGroup.Current, Dialog->EngineButtons[0]);
  EXPECT_FALSE(Dialog->Antialiasing->Enabled);
  for (CGUITextButton* Button : Dialog->EngineButtons) EXPECT_TRUE(Button->Enabled);

  // The slider acts on the running engine; the engine buttons carry it to
  // the new one.
  Dialog->FrameRate->Slider->setValue(120);
  EXPECT_EQ(GetCurrentSurface()->FrameRateLimit, 120);
  struct TCase {
    int Button;
    int Engine;
  } Cases[] = {{2, ENGINE_OPENGL}, {1, ENGINE_DIRECTX9}, {0, ENGINE_DIRECTX5}, {1, ENGINE_DIRECTX9}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Engine);
    Dialog->EngineButtons[Case.Button]->EventTarget.fire();
    ASSERT_EQ(curEngine, Case.Engine);
    EXPECT_EQ(Settings.Engine, Case.Engine);
    EXPECT_EQ(GetCurrentSurface()->FrameRateLimit, 120);
    Frame();
    ASSERT_EQ(curEngine, Case.Engine) << "the engine's device did not start";
    EXPECT_EQ(Dialog->EngineGroup.Current, Dialog->EngineButtons[Case.Button]);
    EXPECT_EQ(Dialog->Antialiasing->Enabled, Case.Engine != ENGINE_DIRECTX5);
    EXPECT_EQ(GetActionState(), ACTIONSTATE_MODAL_DIALOG);
  }
  // "Cancel": the stored limit comes back, the engine stays.
  HandleKey(27);
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_EQ(curEngine, ENGINE_DIRECTX9);
  EXPECT_EQ(Settings.Engine, ENGINE_DIRECTX9);
  EXPECT_EQ(GetCurrentSurface()->FrameRateLimit, 40);
  EXPECT_EQ(Settings.ConfineFramerate, 40);

  // Without a probe bit its button is disabled; in full screen all three.
  RendererCapabilities = Probed & ~2;
  Dialog = Open();
  ASSERT_NE(Dialog, nullptr);
  Frame();
  EXPECT_TRUE(Dialog->EngineButtons[0]->Enabled);
  EXPECT_FALSE(Dialog->EngineButtons[1]->Enabled);
  EXPECT_TRUE(Dialog->EngineButtons[2]->Enabled);
  Settings.ViewMode = FULLSCREEN_MODE;
  Frame();
  for (CGUITextButton* Button : Dialog->EngineButtons) EXPECT_FALSE(Button->Enabled);
  Settings.ViewMode = WINDOWED_MODE;
  RendererCapabilities = Probed;
  // "Ok" keeps the new limit.
  Dialog->FrameRate->Slider->setValue(60);
  HandleKey(13);
  EXPECT_EQ(Settings.ConfineFramerate, 60);
  EXPECT_EQ(GetCurrentSurface()->FrameRateLimit, 60);

  ChangeEngine(ENGINE_DIRECTX5);
  RequestClose();
  EXPECT_EQ(App.Run(), 0);
}

}  // namespace
