// The modules' start-up and shut-down in their order, with start-up errors
// injected by missing and damaged files, and the renderer switch.
#include "shell/Modules.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "chat/Talk.h"
#include "graphics/SpriteFile.h"
#include "protocol/Network.h"
#include "shell/ShellFixture.h"
#include "support/SysInc.h"
#include "world/Objects.h"

namespace {

class ModulesTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    SettingsLoaded = false;
    WriteDataFiles();
  }
  void TearDown() override {
    ExitObjects();
    FreeGraphics();
    NumberOfSprites = 0;
    ShellFixture::TearDown();
  }
  // The start-up error InitControl raises; 0 for none.
  static int StartupError() {
    try {
      InitControl(false);
    } catch (PROGRAM_ERROR Code) {
      return static_cast<int>(Code);
    }
    return 0;
  }
  void WriteUserFile(const std::string& Name, const std::string& Content) {
    std::ofstream(Folder / "user" / Name, std::ios::binary) << Content;
  }
};

TEST_F(ModulesTest, AStartUpErrorShutsDownWhatCameUpAndSavesOnlyLoadedSettings) {
  const struct {
    EFileNumber Missing;
    int Error;
    bool SettingsWritten;
  } Cases[] = {
      {OBJECTDATA_FILE, 1, false},  // before the settings were read: nothing is written
      {SPRITE_FILE, 2, false},
      {PICTURE_FILE, 3, true},  // after: the shut-down writes them
  };
  for (const auto& Case : Cases) {
    WriteDataFiles();
    SettingsLoaded = false;
    std::filesystem::remove(Folder / "user" / "Orvek.cfg");
    std::filesystem::remove(GetFilePath(Case.Missing, false));
    EXPECT_EQ(StartupError(), Case.Error);
    EXPECT_EQ(UserFileExists("Orvek.cfg"), Case.SettingsWritten) << Case.Error;
    // Everything that had come up is down again.
    EXPECT_EQ(ObjectProperties, nullptr) << Case.Error;
    EXPECT_EQ(Skins, nullptr) << Case.Error;
    EXPECT_EQ(PlayerSocket, nullptr) << Case.Error;
    EXPECT_EQ(ClipboardBuffer, nullptr) << Case.Error;
  }
}

TEST_F(ModulesTest, AFailedSettingsLoadQueuesItsBoxAndGoesOnWithTheDefaults) {
  const struct {
    const char* File;
    const char* Text;
  } Cases[] = {
      {"Version = 1101\nEngine = 1\nShinyNewKey = yes\n", NEWER_CONFIGURATION_TEXT},
      {"Version = 1100\nEngine = \"one\"\n", BROKEN_CONFIGURATION_TEXT},
      {"Engine = \n", BROKEN_CONFIGURATION_TEXT},
  };
  for (const auto& Case : Cases) {
    WriteUserFile("Orvek.cfg", Case.File);
    ASSERT_EQ(StartupError(), 0) << Case.File;
    ASSERT_EQ(GUIMessageQueue.GetMessageCount(), 1u);
    const CMessageQueue::TMessageData* Box = GUIMessageQueue.GetFirstMessage();
    EXPECT_EQ(Box->Type, MSG_MESSAGE_BOX);
    EXPECT_STREQ(MessagePointer<const char>(Box->Data1), "Loading configuration failed");
    EXPECT_STREQ(MessagePointer<const char>(Box->Data2), Case.Text);
    EXPECT_EQ(Settings.Engine, -1);
    EXPECT_TRUE(UserFileExists("Orvek.cfg.unreadable"));
    GUIMessageQueue.ClearMessages();
    ExitControl();
  }
}

TEST_F(ModulesTest, TheModulesComeUpAndTheShutDownWritesTheSettings) {
  ASSERT_EQ(StartupError(), 0);
  EXPECT_NE(ObjectProperties, nullptr);
  EXPECT_GT(NumberOfSprites, 0);
  EXPECT_NE(Skins, nullptr);
  EXPECT_NE(ClipboardBuffer, nullptr);
  EXPECT_EQ(HelpContext, 1);
  EXPECT_NE(ServerMessagesTextBuffer, nullptr);
  EXPECT_EQ(GetNumberOfShortcuts(), 0);
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());  // no settings file yet is no failure
  CreateMainWindow(600, 500);
  OpenRecordingDialog();
  GetCurrentSurface();
  ExitControl();
  EXPECT_EQ(MainWindow, nullptr);
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(curSurface, nullptr);
  EXPECT_EQ(ObjectProperties, nullptr);
  EXPECT_EQ(ServerMessagesTextBuffer, nullptr);
  EXPECT_NE(ReadUserFile("Orvek.cfg").find("Version = 1100"), std::string::npos);
  Surface = nullptr;
}

TEST_F(ModulesTest, TheControllersWindowTakesTheCallbacksAndClearsItsState) {
  ReconnectPending = true;
  RecordPacketType(100);
  DefaultCursorKind = CURSOR_HELP;
  InitControlWindow(nullptr);
  EXPECT_FALSE(ReconnectPending);
  EXPECT_EQ(GetRecentPacketTypes()[0], 0);
  EXPECT_EQ(DefaultCursorKind, CURSOR_ARROW);
  EXPECT_NE(FrameCallbacks.CloseCallback, nullptr);
  EXPECT_NE(FrameCallbacks.ExitForPatchCallback, nullptr);
  EXPECT_NE(FrameCallbacks.FullScreenCallback, nullptr);
  EXPECT_NE(FrameCallbacks.OpenURLCallback, nullptr);
}

// ---------------------------------------------------------------------------
// The renderer switch.

class CFailingExitSurface : public CRecordingSurface {
 public:
  explicit CFailingExitSurface(bool Standard) : Standard(Standard) {}
  void ExitSurfaces() override {
    if (Standard) throw TMyException(__FILE__, __LINE__, "device gone");
    throw 42;
  }
  bool Standard;
};

class ChangeEngineTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    SetSurfaceMaker([this](int Engine) -> CSurface* {
      CRecordingSurface* Made = MakeFailing >= 0 && Engine == 0 && Made_.empty()
                                    ? new CFailingExitSurface(MakeFailing == 1)
                                    : new CRecordingSurface;
      Made->TestAnswer = Engine != FailingEngine;
      Made_.push_back({Engine, Made});
      return Made;
    });
    curEngine = 0;
    Settings.Engine = 0;
    GetCurrentSurface();
  }
  void TearDown() override {
    SurfaceExitInstance();
    curEngine = 0;
    ShellFixture::TearDown();
  }
  std::vector<std::string> CallsOf(size_t Index) const { return Made_.at(Index).second->Calls; }

  int FailingEngine = -1;
  int MakeFailing = -1;
  std::vector<std::pair<int, CRecordingSurface*>> Made_;
};

TEST_F(ChangeEngineTest, TheSameEngineChangesNothing) {
  Settings.Engine = 7;
  ChangeEngine(0);
  EXPECT_EQ(Made_.size(), 1u);
  EXPECT_TRUE(CallsOf(0).empty());
  EXPECT_EQ(Settings.Engine, 7);
}

TEST_F(ChangeEngineTest, ANewEngineThatWorksReplacesTheOld) {
  ChangeEngine(1);
  ASSERT_EQ(Made_.size(), 2u);
  EXPECT_EQ(curEngine, 1);
  EXPECT_EQ(Settings.Engine, 1);
  EXPECT_EQ(curSurface, Made_[1].second);
  EXPECT_EQ(CallsOf(1), (std::vector<std::string>{"TestEngine()", "InitSurfaces()"}));
}

TEST_F(ChangeEngineTest, AnEngineWhoseTestFailsLeavesTheOldOneRunningAfresh) {
  FailingEngine = 1;
  ChangeEngine(1);
  ASSERT_EQ(Made_.size(), 3u);
  EXPECT_EQ(Made_[2].first, 0);
  EXPECT_EQ(curEngine, 0);
  EXPECT_EQ(Settings.Engine, 0);
  EXPECT_EQ(curSurface, Made_[2].second);
  EXPECT_EQ(Made_[2].second->Calls, std::vector<std::string>{"InitSurfaces()"});
}

TEST_F(ChangeEngineTest, EachFailingStepIsNamed) {
  for (int Standard : {1, 0}) {
    SurfaceExitInstance();
    Made_.clear();
    MakeFailing = Standard;
    GetCurrentSurface();
    try {
      ChangeEngine(1);
      ADD_FAILURE() << "no error";
    } catch (const TMyException& Error) {
      const std::string Text = Error.getErrorMessage();
      EXPECT_NE(Text.find("exception occurred (Engine = 1)"), std::string::npos) << Text;
      EXPECT_NE(Text.find(Standard ? "ExitSurfaces failed (oldEngine = 0), reason:"
                                   : "ExitSurfaces failed with unknown exception (oldEngine = 0)"),
                std::string::npos)
          << Text;
      if (Standard) {
        EXPECT_NE(Text.find("device gone"), std::string::npos);
      }
    }
    // The surface whose exit failed is still the current one.
    EXPECT_EQ(curSurface, Made_[0].second);
    curEngine = 0;
    MakeFailing = -1;
    SurfaceExitInstance();
  }
}

}  // namespace
