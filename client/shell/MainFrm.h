// The program's one top-level window. It draws nothing itself: the client
// area belongs to the renderer and to the GUI tree under the root main
// window. Its construction and destruction bracket the life of every module
// (InitControl, ExitControl); its handlers turn the window's events into
// controller calls with client coordinates and the GUI key code's modifier
// bits; it keeps the window rectangle, the switch between window and full
// screen, the pointer shape, the 100 ms timer and the result of the host-name
// lookup; and it offers the callbacks through which the controller and the
// main window act on it: close, quit for the patcher, full screen, open a web
// page, window title.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/WindowEvent.h"
#include "shell/FrameWindow.h"

union SDL_Event;

// The smallest client area.
constexpr int MINIMUM_CLIENT_WIDTH = 600;
constexpr int MINIMUM_CLIENT_HEIGHT = 500;

// The placement saved before the switch to full screen and at the end: the
// whole window's normal rectangle and whether it was maximised.
struct TWindowPlacement {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  bool Maximized = false;
  bool Saved = false;
};

class CMainFrame {
 public:
  // Becomes the one frame, installs its error handlers and starts every
  // module (InitControl); a numbered start-up error passes on.
  explicit CMainFrame(bool Gamemaster);
  // Shuts the modules down (ExitControl) and releases the window.
  virtual ~CMainFrame();
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  // Takes the window and runs the creation handler: the root main window at
  // the client size, the controller's window, the saved rectangle (or the
  // centred 600 x 500 client area) and the 100 ms timer of the current event
  // loop.
  void Create(std::unique_ptr<CFrameWindow> Window);
  // Leaves full screen, runs the destruction handler and ends the event
  // loop; the window is released with the frame.
  void DestroyWindow();
  CFrameWindow* getWindow() const { return Window.get(); }

  // Routes an SDL event of the window to the handlers.
  void HandleNativeEvent(const SDL_Event& Event);
  // Routes one of the window's events to its handler, inside the event
  // boundary.
  void HandleWindowEvent(const platform::window::WindowEvent& Event);

  // The handlers.
  int OnCreate();
  void OnDestroy();
  void OnClose();
  void OnTimer();
  void OnSize(bool Minimized, int Width, int Height);
  void OnActivateApp();
  void OnDisplayChange(int ScreenWidth, int ScreenHeight);
  void OnSetCursor();
  void OnLButtonDown(int X, int Y);
  void OnLButtonDblClk(int X, int Y);
  void OnLButtonUp(int X, int Y);
  void OnRButtonDown();
  void OnRButtonUp(int X, int Y);
  void OnMouseWheel(int Delta);
  void OnCaptureChanged();
  void ProcessKeyDown(platform::window::Key Key);
  void ProcessKeyUp(platform::window::Key Key);
  void OnChar(uint32_t Character, bool LetterKey);
  // The result of the host-name lookup LookupHandle (0 = found); a result of
  // any other lookup than the running one is dropped.
  static void OnHostResolved(uint64_t LookupHandle, int Error);

  // The GUI key code of a key (0: no key event); Enter is one only with Alt.
  int TranslateKey(platform::window::Key Key) const;
  // The centred 600 x 500 client area.
  void ResetWindowPlacement();
  // Grows a client size to the whole window's.
  void AddFrameBorders(int& Width, int& Height);
  // The pointer of the current cursor kind, or none when the program draws
  // its own.
  void UpdateCursor();
  // The pointer in client coordinates (window) or screen coordinates (full
  // screen).
  void GetPointerPosition(int* X, int* Y);

  void SavePlacement();

  int ModifierKeys = 0;
  TWindowPlacement WindowPlacement;

 private:
  // A point of the client area as the controller takes it.
  void ToControllerPoint(int& X, int& Y);

  std::unique_ptr<CFrameWindow> Window;
  bool TimerRunning = false;
};

// The one frame, or null.
extern CMainFrame* MainFrame;

extern bool ForceClose;
extern bool LeftButtonDown;
extern bool RightButtonDown;
extern int WheelRemainder;

// The callbacks.
// The frame closes without asking the controller.
void RequestClose();
// Start-up error 24 without "Patch" in the application folder; otherwise the
// patcher runs after the loop and the frame closes.
void ExitForPatch();
// WINDOWED_MODE or FULLSCREEN_MODE.
void SetFullScreen(int Mode);
// Opens an http or https address of the configured web host in the browser
// (leaving full screen first); any other address is refused and nothing
// happens. The browser is started without a shell and without waiting for
// it. A browser that cannot be started is told in one line on standard
// error, and nothing else happens.
void OpenURL(const char* Address);
// "Orvek", or "Orvek - " and Text.
void SetWindowTitle(const char* Text);

// OpenURL opens only what IsOperatorWebAddress (support/InstallSettings.h)
// accepts.
// What starts the browser for OpenURL; true when it started. Tests put in
// their own; an empty one restores the system's (xdg-open).
using TWebOpener = std::function<bool(const std::string& Address)>;
void SetWebOpener(TWebOpener Opener);
