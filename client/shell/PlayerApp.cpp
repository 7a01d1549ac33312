#include "shell/PlayerApp.h"

#include <cstdio>
#include <exception>

#include "graphics/Graphics.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "platform/sys/Process.h"
#include "protocol/MessageQueue.h"
#include "shell/Control.h"
#include "shell/FrameTick.h"
#include "shell/InputRouting.h"
#include "shell/MainFrm.h"
#include "shell/MessagePump.h"
#include "shell/NWin32Exception.h"
#include "shell/Status.h"
#include "support/CommandLineHelper.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/tsysteminformation.h"

CPlayerApp* PlayerApplication = nullptr;
TPoint LastMousePosition;
int LastCursorKind = CURSOR_ARROW;

namespace {

// The error that reached the application object, as one TMyException.
[[noreturn]] void Crash(const TMyException& Error) {
  WriteCrashReport(TMyException(__FILE__, __LINE__, "exception occurred", "", 0, "", 0, Error));
}

// Runs Body as the application object's outermost catcher: a numbered
// start-up error shows its box, anything else writes the crash report; both
// end the process.
template <typename Body>
void AtTheTop(Body&& Run) {
  try {
    Run();
  } catch (PROGRAM_ERROR Code) {
    ShowStartupError(static_cast<int>(Code));
  } catch (const TMyException& Error) {
    Crash(Error);
  } catch (const std::exception& Error) {
    WriteCrashReport(TMyException(__FILE__, __LINE__, "exception occurred", "", 0, "", 0, std::string(Error.what())));
  } catch (...) {
    WriteCrashReport(TMyException(__FILE__, __LINE__, "unknown exception occurred"));
  }
}

}  // namespace

CPlayerApp::CPlayerApp(platform::MillisecondClock Clock) {
  InstallWin32ExceptionTranslator();
  Loop = std::make_unique<platform::EventLoop>(std::move(Clock));
  PlayerApplication = this;
}

CPlayerApp::~CPlayerApp() {
  Loop->SetIdleHandler({});
  Loop->SetNativeEventHandler({});
  Loop->SetQuitHandler({});
  Frame.reset();
  if (PlayerApplication == this) PlayerApplication = nullptr;
}

bool CPlayerApp::InitInstance(const std::string& CommandLine) {
  bool WindowMade = true;
  AtTheTop([&] { Startup(CommandLine, WindowMade); });
  return WindowMade;
}

void CPlayerApp::Startup(const std::string& CommandLine, bool& WindowMade) {
  ParseCommandLine(CommandLine);
  const TCommandLineKeys& Keys = GetCommandLineKeys();
  const bool Gamemaster = HasCommandLineParameter(Keys.GameMaster);
  const std::string UserPath = HasCommandLineParameter(Keys.Path) ? GetCommandLineParameter(Keys.Path) : "";
  try {
    InitPaths(UserPath.c_str());
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__, "failed to provide paths", "", 0, "", 0, Error);
  }
  PrepareCrashReportFile();
  ReadEngineOption();
  ReadPreviousErrorReport();

  Frame = std::make_unique<CMainFrame>(Gamemaster);
  std::string Error;
  std::unique_ptr<CFrameWindow> Window = WindowMaker("Orvek", MINIMUM_CLIENT_WIDTH, MINIMUM_CLIENT_HEIGHT, &Error);
  if (!Window) {
    std::fprintf(stderr, "Orvek: cannot create the main window: %s\n", Error.c_str());
    Frame.reset();
    WindowMade = false;
    return;
  }
  Frame->Create(std::move(Window));
  // Several clients may run at the same time: there is no single-instance
  // test.
  try {
    TWindowHandle Handle = Frame->getWindow()->handle();
    SelectRenderEngine(&Handle);
    GetCurrentSurface()->InitSurfaces();
    InitVideoCaches();
  } catch (...) {
    throw static_cast<PROGRAM_ERROR>(13);
  }
  RenderFrame(false);
  Frame->getWindow()->setIcon();
  Frame->getWindow()->show(Settings.WindowedMode.Maximised);
  int X = 0, Y = 0;
  Frame->GetPointerPosition(&X, &Y);
  LastMousePosition = TPoint{X, Y};
  RunAtGUIBoundary(BOUNDARY_EVENT, [&] { HandleMouseMove(X, Y); });
  GUIMessageQueue.PushMessage({MSG_ERROR_REPORT_DIALOG, 0, 0});
  GatherSystemInformation();
  PrepareCrashReportSystemLines();

  Loop->SetIdleHandler([this] { OnIdle(); });
  Loop->SetNativeEventHandler([this](const SDL_Event& Event) {
    if (Frame) Frame->HandleNativeEvent(Event);
  });
  // A request to quit from outside (a signal) is a close request.
  Loop->SetQuitHandler([this] {
    if (Frame) Frame->OnClose();
  });
}

void CPlayerApp::OnIdle() {
  ORVEK_TRY {
    if (!Frame || !Frame->getWindow()) return;
    int X = 0, Y = 0;
    Frame->GetPointerPosition(&X, &Y);
    if (X != LastMousePosition.x || Y != LastMousePosition.y) {
      LastMousePosition = TPoint{X, Y};
      RunAtGUIBoundary(BOUNDARY_EVENT, [&] { HandleMouseMove(X, Y); });
    }
    const int Kind = GetMouseCursorKind();
    if (Kind != LastCursorKind) {
      Frame->UpdateCursor();
      LastCursorKind = Kind;
    }
    ProcessGUIMessage();
  }
  ORVEK_CATCH0()
}

int CPlayerApp::Run() {
  // The whole run already has a fine timer on this system: the loop's waits
  // and the renderer's pacing sleep with millisecond precision.
  AtTheTop([&] { Loop->Run(); });
  Loop->SetIdleHandler({});
  Loop->SetNativeEventHandler({});
  Loop->SetQuitHandler({});
  // The frame's window is gone; the modules go with the frame.
  AtTheTop([&] { Frame.reset(); });
  if (RunPatcher) AtTheTop([&] { StartPatcher(); });
  return 0;
}

// The installed patcher: nothing downloaded is renamed into place here, as
// only a verified download may become a program.
void CPlayerApp::StartPatcher() {
  const std::string Patcher = GetFilePath(PATCHER_FILE, false);
  platform::sys::StartResult Started;
  try {
    Started = platform::sys::StartProgram(Patcher);
  } catch (...) {
    throw static_cast<PROGRAM_ERROR>(25);
  }
  if (!Started.started) throw static_cast<PROGRAM_ERROR>(25);
}

int PlayerMain(int argc, const char* const* argv) {
  CPlayerApp App;
  if (!App.InitInstance(JoinCommandLine(argc, argv))) return 1;
  return App.Run();
}
