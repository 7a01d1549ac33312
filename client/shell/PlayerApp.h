// The application object: the start-up sequence, the main loop with its idle
// pass (one frame a pass) and, after the loop, the start of the patcher. It
// is the last catcher of errors: a numbered start-up error ends in the
// start-up error box, any other error in the crash report; both end the
// process with exit code 1.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "graphics/Geometry.h"
#include "platform/events/EventLoop.h"
#include "shell/FrameWindow.h"
#include "support/CommandLineHelper.h"

class CMainFrame;

class CPlayerApp {
 public:
  // Installs the translation of hardware faults for the process and makes
  // the GUI thread's event loop (on the clock given; tests give a fake one).
  explicit CPlayerApp(platform::MillisecondClock Clock = platform::SteadyMilliseconds);
  ~CPlayerApp();
  CPlayerApp(const CPlayerApp&) = delete;
  CPlayerApp& operator=(const CPlayerApp&) = delete;

  // The start-up sequence for the command line's arguments after the
  // program's path. False only when the frame's window cannot be made (the
  // reason went to standard error); start-up errors and crashes end the
  // process instead.
  bool InitInstance(const std::string& CommandLine);
  // The loop until the frame's window is destroyed, then the shut-down of
  // the modules and, when asked for, the start of the patcher. The exit
  // code.
  int Run();
  // One idle pass: the pointer, its shape, the GUI messages and a frame.
  void OnIdle();

  platform::EventLoop& getLoop() { return *Loop; }
  CMainFrame* getFrame() const { return Frame.get(); }

  // Makes the frame's window (the program's own SDL window by default).
  using TWindowMaker =
      std::function<std::unique_ptr<CFrameWindow>(const std::string& Title, int Width, int Height, std::string* Error)>;
  TWindowMaker WindowMaker = CreateFrameWindow;

  // Set when the program quits to run the patcher.
  bool RunPatcher = false;

 private:
  void Startup(const std::string& CommandLine, bool& WindowMade);
  void StartPatcher();

  std::unique_ptr<platform::EventLoop> Loop;
  std::unique_ptr<CMainFrame> Frame;
};

// The one application object, or null.
extern CPlayerApp* PlayerApplication;

// The pointer position the idle pass saw last, and the cursor kind it handed
// to the frame last.
extern TPoint LastMousePosition;
extern int LastCursorKind;

// The program: the application object's start-up and loop.
int PlayerMain(int argc, const char* const* argv);
