/*
 * Joins the window to the game's controller: events go in as keys, mouse actions and size changes,
 * and the controller's wishes for closing, full screen, title and web pages come back out. A
 * native event is translated by the window, passed one by one to HandleWindowEvent and handled
 * inside RunAtGUIBoundary, except for a close, which enters that boundary itself. The handlers
 * share ModifierKeys, the two button flags, WheelRemainder and Settings.ViewMode, so each depends
 * on what earlier events left there. The frame is constructed first and given its window by Create
 * afterwards; the free functions and the posted callbacks reach it through MainFrame.
 */
#include "shell/MainFrm.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/GUI.h"
#include "platform/events/EventLoop.h"
#include "platform/sys/Process.h"
#include "platform/window/MessageBox.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/HostManager.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "shell/Control.h"
#include "shell/FrameTick.h"
#include "shell/GameControl.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"
#include "shell/Modules.h"
#include "shell/PlayerApp.h"
#include "shell/Status.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "world/Creatures.h"
#include "world/Player.h"

// Set by the constructor and cleared by the destructor. Callbacks run from the event loop test it
// first, since the frame may be gone by then.
CMainFrame* MainFrame = nullptr;
// Makes OnClose skip the controller's question. RequestClose and ExitForPatch set it before they
// post the close.
bool ForceClose = false;
// Whether the controller has been told of a press that is still unreleased. The two flags also
// govern the mouse capture: the first press takes it, the last release gives it back.
bool LeftButtonDown = false;
bool RightButtonDown = false;
// Wheel movement that did not yet make a whole notch, from -119 to 119, with the sign of its
// direction.
int WheelRemainder = 0;

namespace {

using platform::window::Key;
using platform::window::MouseButton;
using platform::window::WindowEvent;

constexpr int WHEEL_NOTCH = 120;

// While this is empty, OpenURL uses the desktop's own opener.
TWebOpener WebOpener;

// The main frame's lines of a crash record: where the player stands. No
// bytes of any packet are written there.
void OutputErrorInformations(std::vector<std::string>& Lines) {
  const uint32_t PlayerID = GetPlayerID();
  if (PlayerID == 0) return;
  // This runs while a crash record is being put together, so no second exception may leave it.
  try {
    const TCreature* Player = GetCreature(PlayerID);
    if (Player == nullptr) return;
    Lines.push_back("Player Position: [" + std::to_string(Player->RealX) + "," + std::to_string(Player->RealY) + "," +
                    std::to_string(Player->RealZ) + "]");
  } catch (...) {
    // The position is left out.
  }
}

// Registered by the constructor for fatal errors. Each step has its own try block, so that a
// failure in one still lets the next run: the socket is shut down, full screen is left, and the
// window is hidden.
void PrepareFatalExit() {
  try {
    ShutdownPlayerSocket();
  } catch (...) {
  }
  try {
    if (Settings.ViewMode != WINDOWED_MODE) SetFullScreen(WINDOWED_MODE);
  } catch (...) {
  }
  try {
    if (MainFrame != nullptr && MainFrame->getWindow() != nullptr) MainFrame->getWindow()->hide();
  } catch (...) {
  }
}

// Posts a close request to the frame, as the system's close message.
void PostClose() {
  platform::EventLoop* Loop = platform::EventLoop::Current();
  ORVEK_CHECK(platform::EventLoop::Current()!=NULL);
  // The close runs from the loop and not inside the caller, which may be deep in the controller.
  // The frame is looked up only when it runs, as it may have ended meanwhile.
  Loop->Post([] {
    if (MainFrame != nullptr) MainFrame->OnClose();
  });
}

// Compares whole codes, so a combination such as Shift with F1 is no modifier.
bool IsModifier(int Code) { return Code == GUIKEY_SHIFT || Code == GUIKEY_CTRL || Code == GUIKEY_ALT; }

}  // namespace

// ---------------------------------------------------------------------------
// Construction and the window.

CMainFrame::CMainFrame(bool Gamemaster) {
  // Registers the frame and its callbacks before InitControl runs. The placement of -1, -1 stands
  // for none saved: OnCreate takes a negative position as a reason to centre the window.
  ORVEK_TRY {
    MainFrame = this;
    ModifierKeys = 0;
    SetHostLookupWindow(&CMainFrame::OnHostResolved);
    SetFatalErrorHandlers(
        {PrepareFatalExit,
         [](const char* Text, const char* Caption) { platform::window::ShowMessageBox(Caption, Text); },
         {}});
    SetMainFrameErrorInformation(OutputErrorInformations);
    SetWindowedMode(-1, -1, 0, 0, false);
    try {
      InitControl(Gamemaster);
    } catch (...) {
      // The destructor does not run for an object whose constructor throws, so these registrations
      // are taken back here; MainFrame would otherwise point to a dead frame.
      MainFrame = nullptr;
      SetHostLookupWindow(nullptr);
      SetMainFrameErrorInformation({});
      throw;
    }
    Settings.ViewMode = WINDOWED_MODE;
  }
  ORVEK_CATCH1(Gamemaster)
}

// The controller is ended while the window still exists, and only then is the window released. An
// exception leaving a destructor would end the program, so it is swallowed.
CMainFrame::~CMainFrame() {
  try {
    ExitControl();
  } catch (...) {
    // Nothing is left to tell at the end.
  }
  Window.reset();
  // Another frame may have registered itself since; its entries must stay.
  if (MainFrame == this) {
    MainFrame = nullptr;
    SetHostLookupWindow(nullptr);
    SetMainFrameErrorInformation({});
  }
}

// Takes over the window, which must not be null. It is stored before OnCreate, since every step
// there works on it.
void CMainFrame::Create(std::unique_ptr<CFrameWindow> Made) {
  ORVEK_TRY {
    ORVEK_CHECK(Made != nullptr);
    Window = std::move(Made);
    OnCreate();
  }
  ORVEK_CATCH0()
}

// Makes the main window from the client size as it is now, then moves the window to the saved
// placement or centres it. A negative corner, or a rectangle beyond the right or bottom edge,
// leads to centring: on a screen 1280 wide, 581 + 700 = 1281 is one too many. The sums are taken
// in 64 bits, so large saved values cannot overflow.
int CMainFrame::OnCreate() {
  ORVEK_TRY {
    Window->setMinimumClientSize(MINIMUM_CLIENT_WIDTH, MINIMUM_CLIENT_HEIGHT);
    int Width = 0, Height = 0;
    Window->clientSize(&Width, &Height);
    CreateMainWindow(Width, Height);
    InitControlWindow(Window->handle());
    const TWindowedMode& Saved = Settings.WindowedMode;
    int ScreenWidth = 0, ScreenHeight = 0;
    Window->screenSize(&ScreenWidth, &ScreenHeight);
    if (Saved.x < 0 || Saved.y < 0 || int64_t{Saved.x} + Saved.Width > ScreenWidth ||
        int64_t{Saved.y} + Saved.Height > ScreenHeight)
      ResetWindowPlacement();
    else
      Window->setWindowRect(Saved.x, Saved.y, Saved.Width, Saved.Height);
    if (platform::EventLoop* Loop = platform::EventLoop::Current()) {
      Loop->SetTickHandler([] {
        if (MainFrame != nullptr) MainFrame->OnTimer();
      });
      // Set only if a loop took the handler, so that OnDestroy knows whether there is one to
      // remove.
      TimerRunning = true;
    }
    return 0;
  }
  ORVEK_CATCH0()
}

// Full screen is left first, so that the window has its normal rectangle back when OnDestroy
// stores it. The window is only hidden; the destructor releases it after the loop has ended.
void CMainFrame::DestroyWindow() {
  ORVEK_TRY {
    if (Settings.ViewMode == FULLSCREEN_MODE) SetFullScreen(WINDOWED_MODE);
    OnDestroy();
    if (Window) Window->hide();
    if (platform::EventLoop* Loop = platform::EventLoop::Current()) Loop->Quit();
  }
  ORVEK_CATCH0()
}

// Stores the normal rectangle, the one a maximised window returns to, with the flag beside it. It
// must be called while still in windowed mode, or the full-screen rectangle would replace the one
// to return to.
void CMainFrame::SavePlacement() {
  Window->normalRect(&WindowPlacement.X, &WindowPlacement.Y, &WindowPlacement.Width, &WindowPlacement.Height);
  WindowPlacement.Maximized = Window->maximized();
  WindowPlacement.Saved = true;
}

// Writes the placement to the settings and stops the timer. Without a window there is nothing to
// store. In full screen the placement saved on entry is used.
void CMainFrame::OnDestroy() {
  ORVEK_TRY {
    if (!Window) return;
    if (Settings.ViewMode == WINDOWED_MODE) SavePlacement();
    SetWindowedMode(WindowPlacement.X, WindowPlacement.Y, WindowPlacement.Width, WindowPlacement.Height,
                    Window->maximized());
    if (TimerRunning) {
      // An empty handler ends the ticks.
      if (platform::EventLoop* Loop = platform::EventLoop::Current()) Loop->SetTickHandler({});
      TimerRunning = false;
    }
  }
  ORVEK_CATCH0()
}

// The controller may refuse the close, or ask the player first, unless ForceClose is set. The
// answer is carried out of the boundary, and DestroyWindow runs after it has been left.
void CMainFrame::OnClose() {
  ORVEK_TRY {
    bool Close = ForceClose;
    if (!Close) RunAtGUIBoundary(BOUNDARY_EVENT, [&] { Close = HandleCloseRequest(); });
    if (Close) DestroyWindow();
  }
  ORVEK_CATCH0()
}

void CMainFrame::OnTimer() {
  ORVEK_TRY { RunAtGUIBoundary(BOUNDARY_EVENT, EventTimer); }
  ORVEK_CATCH0()
}

// Centres a window whose client area has the minimum size, and stores that placement in the
// settings too. With borders of 8 and 24 on a 1280 x 1024 screen, 608 x 524 lands at (336, 250).
void CMainFrame::ResetWindowPlacement() {
  ORVEK_TRY {
    int Width = MINIMUM_CLIENT_WIDTH, Height = MINIMUM_CLIENT_HEIGHT;
    AddFrameBorders(Width, Height);
    int ScreenWidth = 0, ScreenHeight = 0;
    Window->screenSize(&ScreenWidth, &ScreenHeight);
    const int X = (ScreenWidth - Width) / 2;
    const int Y = (ScreenHeight - Height) / 2;
    SetWindowedMode(X, Y, Width, Height, false);
    Window->setWindowRect(X, Y, Width, Height);
  }
  ORVEK_CATCH0()
}

// Turns a client size into an outer size by adding the present difference between the two: a
// window of 908 x 724 with a client area of 900 x 700 turns 600 x 500 into 608 x 524.
void CMainFrame::AddFrameBorders(int& Width, int& Height) {
  int X = 0, Y = 0, WindowWidth = 0, WindowHeight = 0, ClientWidth = 0, ClientHeight = 0;
  Window->windowRect(&X, &Y, &WindowWidth, &WindowHeight);
  Window->clientSize(&ClientWidth, &ClientHeight);
  Width += WindowWidth - ClientWidth;
  Height += WindowHeight - ClientHeight;
}

// A client area below the minimum is raised side by side, so 500 x 700 becomes 600 x 700. The main
// window gets the client size, and only then are the borders added for the outer rectangle, whose
// corner stays.
void CMainFrame::OnSize(bool Minimized, int Width, int Height) {
  ORVEK_TRY {
    if (Minimized || (Width >= MINIMUM_CLIENT_WIDTH && Height >= MINIMUM_CLIENT_HEIGHT)) {
      // A minimised window has no useful size, so the main window keeps its last one.
      if (!Minimized) ResizeMainWindow(Width, Height);
      return;
    }
    Width = std::max(Width, MINIMUM_CLIENT_WIDTH);
    Height = std::max(Height, MINIMUM_CLIENT_HEIGHT);
    ResizeMainWindow(Width, Height);
    AddFrameBorders(Width, Height);
    int X = 0, Y = 0, OldWidth = 0, OldHeight = 0;
    Window->windowRect(&X, &Y, &OldWidth, &OldHeight);
    Window->setWindowRect(X, Y, Width, Height);
  }
  ORVEK_CATCH2(Width, Height)
}

// Runs on gaining as well as losing the focus. A key released while another window had the focus
// sends no KeyUp here, so a held Ctrl or Alt would otherwise stick.
void CMainFrame::OnActivateApp() {
  ORVEK_TRY {
    ClearLastKey();
    ModifierKeys = 0;
    if (Settings.ViewMode == FULLSCREEN_MODE) SetFullScreen(WINDOWED_MODE);
  }
  ORVEK_CATCH0()
}

// Only a window too large for the new screen is placed anew; one that still fits stays where it
// is. In full screen the change is ignored and DisplayChanged is left alone.
void CMainFrame::OnDisplayChange(int ScreenWidth, int ScreenHeight) {
  ORVEK_TRY {
    if (Settings.ViewMode != WINDOWED_MODE) return;
    int X = 0, Y = 0, Width = 0, Height = 0;
    Window->windowRect(&X, &Y, &Width, &Height);
    if (Width > ScreenWidth || Height > ScreenHeight) ResetWindowPlacement();
    DisplayChanged = true;
  }
  ORVEK_CATCH2(ScreenWidth, ScreenHeight)
}

void CMainFrame::OnSetCursor() {
  ORVEK_TRY { UpdateCursor(); }
  ORVEK_CATCH0()
}

void CMainFrame::UpdateCursor() {
  ORVEK_TRY {
    using platform::window::PointerShape;
    if (!Settings.WindowsMousepointer) {
      // With this setting off the game draws its own pointer, and the system's would show on top
      // of it.
      Window->showCursor(false);
      return;
    }
    Window->showCursor(true);
    switch (GetMouseCursorKind()) {
      case CURSOR_ARROW: Window->setCursor(PointerShape::Arrow); break;
      case CURSOR_RESIZE_VERTICAL: Window->setCursor(PointerShape::ResizeVertical); break;
      case CURSOR_BUSY: Window->setCursor(PointerShape::Busy); break;
      case CURSOR_TARGET:
      case CURSOR_DRAG: Window->setCursor(PointerShape::Target); break;
      case CURSOR_HELP: Window->setCursor(PointerShape::Magnifier); break;
      // Any other kind leaves the pointer's last shape.
      default: break;
    }
  }
  ORVEK_CATCH0()
}

// Gives the pointer in the same coordinates as the mouse handlers use, full screen included.
void CMainFrame::GetPointerPosition(int* X, int* Y) {
  Window->cursorPosition(X, Y);
  ToControllerPoint(*X, *Y);
}

// In full screen the controller works with screen coordinates: with the client origin at (4, 20),
// the event's (60, 50) becomes (64, 70). In windowed mode the point stays as it is.
void CMainFrame::ToControllerPoint(int& X, int& Y) {
  if (Settings.ViewMode != FULLSCREEN_MODE) return;
  int OriginX = 0, OriginY = 0;
  Window->clientOrigin(&OriginX, &OriginY);
  X += OriginX;
  Y += OriginY;
}

// ---------------------------------------------------------------------------
// Mouse.

void CMainFrame::OnLButtonDown(int X, int Y) {
  // A second press without a release is ignored. The flag is set after the controller's handler,
  // so a press that failed there does not count. If the right button is down, the capture is
  // already held.
  ORVEK_TRY {
    if (LeftButtonDown) return;
    ToControllerPoint(X, Y);
    HandleLeftButtonDown(X, Y, ModifierKeys);
    LeftButtonDown = true;
    if (!RightButtonDown) Window->captureMouse(true);
  }
  ORVEK_CATCH2(X, Y)
}

// Counts as a press, so the following release goes through OnLButtonUp and gives back the capture.
void CMainFrame::OnLButtonDblClk(int X, int Y) {
  ORVEK_TRY {
    if (LeftButtonDown) return;
    ToControllerPoint(X, Y);
    HandleLeftButtonDoubleClick(X, Y, ModifierKeys);
    LeftButtonDown = true;
    if (!RightButtonDown) Window->captureMouse(true);
  }
  ORVEK_CATCH2(X, Y)
}

// A release without a known press is ignored, as when the button went down outside the window or
// the capture was lost in between. The capture stays while the right button is still down.
void CMainFrame::OnLButtonUp(int X, int Y) {
  ORVEK_TRY {
    if (!LeftButtonDown) return;
    ToControllerPoint(X, Y);
    HandleLeftButtonUp(X, Y, ModifierKeys);
    LeftButtonDown = false;
    if (!RightButtonDown) Window->captureMouse(false);
  }
  ORVEK_CATCH2(X, Y)
}

// The press has no position; the controller gets one with the release.
void CMainFrame::OnRButtonDown() {
  ORVEK_TRY {
    if (RightButtonDown) return;
    HandleRightButtonDown();
    RightButtonDown = true;
    if (!LeftButtonDown) Window->captureMouse(true);
  }
  ORVEK_CATCH0()
}

void CMainFrame::OnRButtonUp(int X, int Y) {
  ORVEK_TRY {
    if (!RightButtonDown) return;
    ToControllerPoint(X, Y);
    HandleRightButtonUp(X, Y, ModifierKeys);
    RightButtonDown = false;
    if (!LeftButtonDown) Window->captureMouse(false);
  }
  ORVEK_CATCH2(X, Y)
}

// No releases will come once the capture is lost, so they are made up here at the pointer's
// present position. With both buttons held, the first block still sees the right one down, and
// only the second gives up the capture.
void CMainFrame::OnCaptureChanged() {
  ORVEK_TRY {
    int X = 0, Y = 0;
    GetPointerPosition(&X, &Y);
    if (LeftButtonDown) {
      HandleLeftButtonUp(X, Y, ModifierKeys);
      LeftButtonDown = false;
      if (!RightButtonDown) Window->captureMouse(false);
    }
    if (RightButtonDown) {
      HandleRightButtonUp(X, Y, ModifierKeys);
      RightButtonDown = false;
      if (!LeftButtonDown) Window->captureMouse(false);
    }
  }
  ORVEK_CATCH0()
}

// Division truncates towards zero, so the remainder keeps its sign: a sum of -130 gives one step
// of action 2 and leaves -10. A sum of 0 also selects action 2, but with no steps to send. The
// steps go to the controller's last mouse position, as the event has none.
void CMainFrame::OnMouseWheel(int Delta) {
  ORVEK_TRY {
    const int Sum = WheelRemainder + Delta;
    const int Action = Sum > 0 ? 1 : 2;
    const int Steps = Sum / WHEEL_NOTCH;
    WheelRemainder = Sum - Steps * WHEEL_NOTCH;
    for (int i = 0; i < std::abs(Steps); ++i) HandleMouseWheel(MouseX, MouseY, Action);
  }
  ORVEK_CATCH1(Delta)
}

// ---------------------------------------------------------------------------
// Keys.

int CMainFrame::TranslateKey(Key Pressed) const {
  // Returns the code without modifier bits, or 0 for a key the game does not take as a key press.
  switch (Pressed) {
    case Key::Shift: return GUIKEY_SHIFT;
    case Key::Control: return GUIKEY_CTRL;
    case Key::Alt: return GUIKEY_ALT;
    case Key::Up: return GUIKEY_UP;
    case Key::Left: return GUIKEY_LEFT;
    case Key::Right: return GUIKEY_RIGHT;
    case Key::Down: return GUIKEY_DOWN;
    case Key::Insert: return GUIKEY_INSERT;
    case Key::Delete: return GUIKEY_DELETE;
    case Key::Home: return GUIKEY_HOME;
    case Key::End: return GUIKEY_END;
    case Key::PageUp: return GUIKEY_PAGEUP;
    case Key::PageDown: return GUIKEY_PAGEDOWN;
    case Key::KeypadHome: return GUIKEY_KEYPAD_HOME;
    case Key::KeypadEnd: return GUIKEY_KEYPAD_END;
    case Key::KeypadPageUp: return GUIKEY_KEYPAD_PAGEUP;
    case Key::KeypadPageDown: return GUIKEY_KEYPAD_PAGEDOWN;
    // Plain Enter arrives as the character 13, and a code here would report it twice. With Alt,
    // OnChar drops the character, so the key press has to stand for it.
    case Key::Enter: return (ModifierKeys & GUIKEY_ALT) != 0 ? GUIKEY_ENTER : 0;
    default: break;
  }
  // Relies on F1 to F12 being consecutive both in Key and in the codes: F4 has index 3. Keys
  // outside that range fall through to 0.
  const int Index = static_cast<int>(Pressed) - static_cast<int>(Key::F1);
  if (Index >= 0 && Index < 12) return GUIKEY_F1 + Index;
  return 0;
}

// Modifier keys set their bit before the controller is called, so their own event carries it.
// Codes of 0 are dropped, and the rest go out with the modifiers held at the time.
void CMainFrame::ProcessKeyDown(Key Pressed) {
  ORVEK_TRY {
    if (Pressed == Key::AltGr) {
      // Ctrl and Alt at once, pressed in this order.
      ProcessKeyDown(Key::Control);
      ProcessKeyDown(Key::Alt);
      return;
    }
    const int Code = TranslateKey(Pressed);
    if (IsModifier(Code)) {
      ModifierKeys |= Code;
      HandleKey(ModifierKeys | Code);
    } else if (Code == GUIKEY_F1 + 3) {
      // With Alt, F4 asks to close and is not reported as a key; without it, F4 is a key like the
      // others.
      if ((ModifierKeys & GUIKEY_ALT) != 0)
        OnClose();
      else
        HandleKey(ModifierKeys | Code);
    } else if (Code != 0) {
      HandleKey(ModifierKeys | Code);
    }
  }
  ORVEK_CATCH1(static_cast<int>(Pressed))
}

// Any release forgets the last key, while only modifiers change ModifierKeys. AltGr clears both of
// the bits its press had set.
void CMainFrame::ProcessKeyUp(Key Released) {
  ORVEK_TRY {
    ClearLastKey();
    if (Released == Key::AltGr) {
      ModifierKeys &= ~(GUIKEY_CTRL | GUIKEY_ALT);
      return;
    }
    const int Code = TranslateKey(Released);
    if (IsModifier(Code)) ModifierKeys &= ~Code;
  }
  ORVEK_CATCH1(static_cast<int>(Released))
}

void CMainFrame::OnChar(uint32_t Character, bool LetterKey) {
  // Ctrl and Alt together are AltGr, whose characters pass with both bits set. Codes from 256 up
  // name special keys such as F1, so larger characters must be dropped.
  ORVEK_TRY {
    const bool Ctrl = (ModifierKeys & GUIKEY_CTRL) != 0;
    const bool Alt = (ModifierKeys & GUIKEY_ALT) != 0;
    // With Alt alone a key types a system character, for which the frame
    // has no handler.
    if (Alt && !Ctrl) return;
    if (Ctrl && !Alt) {
      // Ctrl with A types 1, and 1 + 0x60 is 'a'. The letter flag is needed because other keys can
      // type the same control characters, as Ctrl with Enter may give 10, the same as Ctrl with J.
      if (Character >= 1 && Character <= 26 && LetterKey) HandleKey(ModifierKeys | static_cast<int>(Character + 0x60));
      return;
    }
    if (Character < 256) HandleKey(ModifierKeys | static_cast<int>(Character));
  }
  ORVEK_CATCH1(static_cast<int>(Character))
}

// ---------------------------------------------------------------------------
// The events of the window.

void CMainFrame::HandleNativeEvent(const SDL_Event& Event) {
  if (!Window) return;
  // One native event may yield several window events, or none; they are handled in the order
  // given.
  std::vector<WindowEvent> Events;
  Window->translate(Event, Events);
  for (const WindowEvent& One : Events) HandleWindowEvent(One);
}

void CMainFrame::HandleWindowEvent(const WindowEvent& Event) {
  using Type = WindowEvent::Type;
  if (!Window) return;
  // OnClose enters the boundary itself, and must destroy the window outside it.
  if (Event.type == Type::Close) {
    OnClose();
    return;
  }
  RunAtGUIBoundary(BOUNDARY_EVENT, [&] {
    switch (Event.type) {
      case Type::Resized: OnSize(false, Event.x, Event.y); break;
      case Type::Minimized: OnSize(true, 0, 0); break;
      case Type::FocusGained:
      case Type::FocusLost: OnActivateApp(); break;
      case Type::MouseEntered: OnSetCursor(); break;
      case Type::ButtonDown:
        if (Event.button == MouseButton::Left) {
          if (Event.doubleClick)
            OnLButtonDblClk(Event.x, Event.y);
          else
            OnLButtonDown(Event.x, Event.y);
        } else if (Event.button == MouseButton::Right) {
          // doubleClick is not looked at here, so each press of a fast pair counts as a plain one.
          OnRButtonDown();
        }
        break;
      case Type::ButtonUp:
        if (Event.button == MouseButton::Left)
          OnLButtonUp(Event.x, Event.y);
        else if (Event.button == MouseButton::Right)
          OnRButtonUp(Event.x, Event.y);
        break;
      case Type::Wheel: OnMouseWheel(Event.wheelDelta); break;
      case Type::KeyDown: ProcessKeyDown(Event.key); break;
      case Type::KeyUp: ProcessKeyUp(Event.key); break;
      case Type::Character: OnChar(Event.character, Event.letterKey); break;
      case Type::CaptureLost: OnCaptureChanged(); break;
      case Type::DisplayChanged: OnDisplayChange(Event.x, Event.y); break;
      case Type::Close: break;
    }
  });
}

// ---------------------------------------------------------------------------
// The host-name lookup.

void CMainFrame::OnHostResolved(uint64_t LookupHandle, int Error) {
  // The callback of the host lookup, registered by the constructor. A result with another handle
  // belongs to a lookup already given up and must not touch the present connection. What follows
  // depends on which of the two lookups ConnectionState was waiting for.
  ORVEK_TRY {
    // Only the running lookup's result counts; it ends that lookup.
    if (LookupHandle == 0 || LookupHandle != GetHostLookupHandle()) return;
    CancelHostLookup();
    SetConnectTimeout(0);
    TAccountManager& Accounts = TAccountManager::getInstance();
    if (Error == 0) {
      const std::vector<uint8_t> Address = GetResolvedAddressBytes();
      if (ConnectionState == RESOLVING_ADMIN) {
        ORVEK_CHECK_TEXT(m_CurrentHost != hostsEnd(), "m_CurrentHost != hostsEnd()", "", 0, "", 0);
        m_CurrentHost->setAddress(Address[0], Address[1], Address[2], Address[3]);
        // The state moves on before the connection is started, so that ConnectLoginServer already
        // finds the new one.
        SetConnectionState(CONNECTING_ADMIN);
        ConnectLoginServer();
      } else if (ConnectionState == RESOLVING_GAME) {
        auto Active = Accounts.getActiveCharacter();
        // Without an active character there is no host to give the address to, and no connection
        // is started.
        if (Active != Accounts.charactersEnd()) {
          Active->Host.setAddress(Address[0], Address[1], Address[2], Address[3]);
          ConnectGameServer();
        }
      } else {
        // An address nobody waits for: the connection is ended and the player gets a message.
        SetConnectionState(OFFLINE);
        Disconnect(true);
        char Text[1024];
        FormatNetworkError(Text, -1, 1);
        GUIMessageQueue.PushMessage(MessageBoxMessage("Connection failed", Text));
      }
      return;
    }
    if (ConnectionState == RESOLVING_ADMIN) {
      // The host is marked with the error before ConnectLoginServer is called again, from the
      // offline state.
      SetConnectionState(OFFLINE);
      DisableCurrentHost(Error);
      ConnectLoginServer();
    } else if (ConnectionState == RESOLVING_GAME) {
      SetConnectionState(OFFLINE);
      auto Active = Accounts.getActiveCharacter();
      if (Active != Accounts.charactersEnd()) Active->Host.disable(Error);
      ConnectGameServer();
    }
  }
  ORVEK_CATCH("LookupHandle", LookupHandle, "Error", Error)
}

// ---------------------------------------------------------------------------
// The callbacks.

void RequestClose() {
  // Closes without asking. The flag is set before the post, and the window goes only when the loop
  // runs next.
  ORVEK_TRY {
    ForceClose = true;
    PostClose();
  }
  ORVEK_CATCH0()
}

void ExitForPatch() {
  // The patcher's presence is checked before anything is changed, so the throw leaves the game
  // running. Without an application object the frame still closes, but no patcher is requested.
  ORVEK_TRY {
    if (!FileExists(GetFilePath(PATCHER_FILE, false))) throw static_cast<PROGRAM_ERROR>(24);
    if (PlayerApplication != nullptr) PlayerApplication->RunPatcher = true;
    ForceClose = true;
    PostClose();
  }
  ORVEK_CATCH0()
}

// Needs a frame with a window. The placement is saved only when coming from windowed mode, so a
// repeated switch to full screen does not overwrite it. ViewMode changes before the window is
// touched, so calls made on the way already see the new mode.
void SetFullScreen(int Mode) {
  ORVEK_TRY {
    ORVEK_CHECK(MainFrame!=NULL);
    CFrameWindow* Window = MainFrame->getWindow();
    ORVEK_CHECK(Window!=NULL);
    if (Settings.ViewMode == WINDOWED_MODE) MainFrame->SavePlacement();
    Settings.ViewMode = Mode;
    if (Mode == FULLSCREEN_MODE) {
      // The style is changed before the rectangle, so that the size applies to a window without
      // its borders.
      Window->setPopupStyle(true);
      RenderFrame(true);
      int ScreenWidth = 0, ScreenHeight = 0;
      Window->screenSize(&ScreenWidth, &ScreenHeight);
      Window->setWindowRect(0, 0, ScreenWidth, ScreenHeight);
      if (curEngine == ENGINE_DIRECTX9) ResizeMainWindow(0, 0);
    } else {
      Window->setPopupStyle(false);
      RenderFrame(false);
      const TWindowPlacement& Placement = MainFrame->WindowPlacement;
      // If no placement was ever saved, the window keeps its present rectangle.
      if (Placement.Saved) Window->setWindowRect(Placement.X, Placement.Y, Placement.Width, Placement.Height);
    }
  }
  ORVEK_CATCH1(Mode)
}

void SetWebOpener(TWebOpener Opener) { WebOpener = std::move(Opener); }

// The address is checked before anything else, so a refused one has no effect, not even on full
// screen. For an accepted one full screen is left first, or the browser would open behind the
// game.
void OpenURL(const char* Address) {
  ORVEK_TRY {
    ORVEK_CHECK(Address!=NULL);
    if (!IsOperatorWebAddress(Address)) return;
    if (Settings.ViewMode == FULLSCREEN_MODE) SetFullScreen(WINDOWED_MODE);
    bool Started = false;
    int Failure = 0;
    if (WebOpener) {
      // An opener set by SetWebOpener tells only whether it worked. Failure then stays 0, and the
      // message carries no reason.
      Started = WebOpener(Address);
    } else {
      const platform::sys::StartResult Result = platform::sys::OpenWebAddress(Address);
      Started = Result.started;
      Failure = Result.error;
    }
    // The browser's own failure is the desktop's business: one line, no
    // error report. The address stays out of it (it may carry a token).
    if (!Started)
      std::cerr << "Orvek: the web browser could not be started"
                << (Failure != 0 ? std::string(": ") + std::strerror(Failure) : std::string()) << std::endl;
  }
  ORVEK_CATCH0()
}

// Does nothing before the window exists, so the title can be set at any time.
void SetWindowTitle(const char* Text) {
  ORVEK_TRY {
    if (MainFrame != nullptr && MainFrame->getWindow() != nullptr)
      MainFrame->getWindow()->setTitle(ComposeWindowTitle(Text));
  }
  ORVEK_CATCH0()
}
