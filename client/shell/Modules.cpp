#include "shell/Modules.h"

#include "chat/Talk.h"
#include "graphics/Graphics.h"
#include "graphics/SpriteFile.h"
#include "gui/ActionState.h"
#include "gui/GUI.h"
#include "gui/Help.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "shell/Control.h"
#include "shell/InputRouting.h"
#include "shell/MainFrm.h"
#include "shell/MainWindow.h"
#include "shell/SettingsFile.h"
#include "shell/Status.h"
#include "store/Market.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "world/Automap.h"
#include "world/Inventory.h"
#include "world/Objects.h"
#include "world/Player.h"

TWindowHandle ControlWindow = nullptr;

const char* const NEWER_CONFIGURATION_TEXT =
    "Orvek could not load the configuration file as it\nbelongs to a Orvek client newer than this one.\n\n"
    "All settings in the options menu such as your\nhotkeys have been reset.";
const char* const BROKEN_CONFIGURATION_TEXT =
    "Orvek could not load the configuration file.\n\nAll settings in the options menu such as your\n"
    "hotkeys have been reset.";

namespace {

constexpr uint32_t CLIPBOARD_BUFFER_SIZE = 1024;

void QueueConfigurationBox(int Version) {
  const char* Text =
      Version != 0 && Version > SETTINGS_FILE_VERSION ? NEWER_CONFIGURATION_TEXT : BROKEN_CONFIGURATION_TEXT;
  GUIMessageQueue.PushMessage(MessageBoxMessage(LOADING_CONFIGURATION_FAILED, Text));
}

void ClearShortcuts() {
  while (GetNumberOfShortcuts() > 0) UnregisterShortcut(GetShortcutList().at(0).Key);
}

}  // namespace

void InitControl(bool Gamemaster) {
  ORVEK_TRY {
    try {
      GrowClipboardBuffer(CLIPBOARD_BUFFER_SIZE);
      SeedRandomWithTime();
      InitObjects();
      LoadSpriteFile();
      InitMap();
      InitInventory();
      InitPlayerData();
      InitStatus(Gamemaster);
      InitHelp();
      int Version = 0;
      if (!LoadSettings(Version)) QueueConfigurationBox(Version);
      InitTalk();
      LoadPictureFile();
      InitGuiImageRects();
      InitGUILook();
      InitNetwork(EventConnectionEstablished, EventPacketReceived, EventConnectionFailed);
      FreePatchData();
      ClearShortcuts();
    } catch (PROGRAM_ERROR) {
      try {
        ExitControl();
      } catch (...) {
        // The start-up error is what the user learns about.
      }
      throw;
    }
  }
  ORVEK_CATCH1(Gamemaster)
}

void InitControlWindow(TWindowHandle Window) {
  ORVEK_TRY {
    ControlWindow = Window;
    InstallFrameCallbacks();
    DefaultCursorKind = CURSOR_ARROW;
    ReconnectPending = false;
    ClearPacketTypes();
  }
  ORVEK_CATCH0()
}

void ExitControl() {
  ORVEK_TRY {
    delete MainWindow;
    MainWindow = nullptr;
    if (ModalWindow != nullptr) {
      DeleteComponent(ModalWindow);
      SetActionState(ACTIONSTATE_NONE);
    }
    ModalWindow = nullptr;
    ExitNetwork();
    FreeGuiImageRects();
    FreeGraphics();
    if (curSurface != nullptr) curSurface->ExitSurfaces();
    SurfaceExitInstance();
    FreeMessageOfTheDay();
    SaveSettings();
    ExitTalk();
    ExitStatus();
    ResetMarket();
    SaveAutomap();
    ExitObjects();
    FreeClipboardBuffer();
  }
  ORVEK_CATCH0()
}

namespace {

// One step of the switch: a TMyException becomes Text with it as reason;
// anything else (not a numbered error) becomes Text "with unknown
// exception".
template <typename Step>
void SwitchStep(const char* Text, const char* Name, int Value, Step&& Run) {
  try {
    Run();
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__, Text, Name, Value, "", 0, Error);
  } catch (...) {
    throw TMyException(__FILE__, __LINE__, std::string(Text) + " with unknown exception", Name, Value, "", 0,
                       std::string());
  }
}

}  // namespace

void ChangeEngine(int Engine) {
  ORVEK_TRY {
    if (Engine == curEngine) return;
    const int OldEngine = curEngine;
    curEngine = Engine;
    SwitchStep("ExitSurfaces failed", "oldEngine", OldEngine, [] {
      if (curSurface != nullptr) curSurface->ExitSurfaces();
    });
    SwitchStep("SurfaceExitInstance failed", "curEngine", curEngine, [] { SurfaceExitInstance(); });
    bool Works = false;
    SwitchStep("TestEngine failed", "curEngine", curEngine, [&] {
      CSurface* Surface = GetCurrentSurface();
      Works = Surface != nullptr && Surface->TestEngine();
    });
    if (!Works) {
      curEngine = OldEngine;
      SwitchStep("SurfaceExitInstance after test failed", "curEngine", curEngine, [] { SurfaceExitInstance(); });
    }
    SwitchStep("InitSurfaces failed", "", 0, [] { GetCurrentSurface()->InitSurfaces(); });
    Settings.Engine = curEngine;
  }
  ORVEK_CATCH1(Engine)
}
