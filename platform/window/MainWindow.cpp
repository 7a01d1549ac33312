/*
 * Wraps one SDL window and turns SDL's events into WindowEvents for its owner. Create starts SDL's
 * video and makes the hidden window, so the other methods can count on a non-null Window.
 * Placement has two forms, the client area that SDL works with and the whole frame around it, and
 * noteNormalRect keeps the last frame rectangle worth going back to. translate is the input path:
 * it filters by window, updates the noted pointer, rectangle and capture state, and appends the
 * results. cursorPosition weighs that noted pointer against SDL's global one, and capture reads
 * the window's pixels back through Xlib.
 */
#include "platform/window/MainWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/window/Clipboard.h"
#include "platform/window/Cursors.h"
// Xlib last: it defines macros with common names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/keysym.h>

namespace platform::window {

namespace {

// SDL's video, once started for a main window, stays started until the
// program ends: closing it closes the display connection and unloads the
// OpenGL driver, whose memory then looks leaked, and a later window would
// load the driver again.
bool StartVideo(std::string* Error) {
  // Set only after a successful start, so a failed call leaves it false and the next caller tries
  // again. Once it is true, later calls return without raising SDL's count of subsystem users.
  static bool Started = false;
  // The program decides itself what closing its window means.
  if (!Started) SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (!Started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *Error = SDL_GetError();
    return false;
  }
  Started = true;
  return true;
}

}  // namespace

std::unique_ptr<MainWindow> MainWindow::Create(const std::string& Title, int ClientWidth, int ClientHeight,
                                               std::string* Error) {
  // Checked before the video is started, so a bad size is reported even on a machine without a
  // display.
  if (ClientWidth <= 0 || ClientHeight <= 0) {
    *Error = "the client area must have a size";
    return nullptr;
  }
  if (!StartVideo(Error)) return nullptr;
  // Without a display SDL falls back to a driver that draws nowhere; a
  // window there is only made when that was asked for (tests).
  const char* Driver = SDL_GetCurrentVideoDriver();
  const char* Asked = std::getenv("SDL_VIDEODRIVER");
  // The name must match exactly what the variable asks for: with SDL_VIDEODRIVER unset and SDL on
  // "dummy", creation fails, while SDL_VIDEODRIVER=dummy lets it go on.
  if (Driver != nullptr && (std::strcmp(Driver, "offscreen") == 0 || std::strcmp(Driver, "dummy") == 0) &&
      (Asked == nullptr || std::strcmp(Asked, Driver) != 0)) {
    *Error = "no display (DISPLAY is not set)";
    return nullptr;
  }
  // std::make_unique cannot reach the private constructor. From here on an early return destroys
  // Made, and the destructor accepts a null Window.
  std::unique_ptr<MainWindow> Made(new MainWindow);
  const std::string Utf8 = Latin1ToUtf8(Title);
  const Uint32 Flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  Made->Window = SDL_CreateWindow(Utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ClientWidth,
                                  ClientHeight, Flags | SDL_WINDOW_OPENGL);
  // Recorded between the two attempts, because after the second one a non-null Window no longer
  // tells whether OpenGL came with it.
  Made->OpenGL = Made->Window != nullptr;
  if (Made->Window == nullptr) {
    Made->Window = SDL_CreateWindow(Utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ClientWidth,
                                    ClientHeight, Flags);
  }
  if (Made->Window == nullptr) {
    *Error = SDL_GetError();
    return nullptr;
  }
  return Made;
}

// The capture is released while the window still exists. SDL's video is left running for a later
// window, and pointers that setCursor never made are null and skipped.
MainWindow::~MainWindow() {
  if (Captured) SDL_CaptureMouse(SDL_FALSE);
  if (Window != nullptr) SDL_DestroyWindow(Window);
  for (SDL_Cursor* Cursor : Cursors)
    if (Cursor != nullptr) SDL_FreeCursor(Cursor);
}

void MainWindow::show() {
  SDL_ShowWindow(Window);
  SDL_RaiseWindow(Window);
}

void MainWindow::hide() { SDL_HideWindow(Window); }

bool MainWindow::shown() const { return (SDL_GetWindowFlags(Window) & SDL_WINDOW_SHOWN) != 0; }

void MainWindow::setTitle(const std::string& Title) { SDL_SetWindowTitle(Window, Latin1ToUtf8(Title).c_str()); }

std::string MainWindow::title() const { return Utf8ToLatin1(SDL_GetWindowTitle(Window)); }

uint32_t MainWindow::id() const { return SDL_GetWindowID(Window); }

// The event type decides which member of the SDL_Event union is valid, so the window number must
// be read through the matching one. Types without a case, such as SDL_QUIT and display events,
// belong to no window here. Text editing events are owned, yet translate gives nothing for them.
bool MainWindow::ownsEvent(const SDL_Event& Event) const {
  const Uint32 Id = id();
  switch (Event.type) {
    case SDL_WINDOWEVENT: return Event.window.windowID == Id;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return Event.key.windowID == Id;
    case SDL_TEXTINPUT: return Event.text.windowID == Id;
    case SDL_TEXTEDITING: return Event.edit.windowID == Id;
    case SDL_MOUSEMOTION: return Event.motion.windowID == Id;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return Event.button.windowID == Id;
    case SDL_MOUSEWHEEL: return Event.wheel.windowID == Id;
    default: return false;
  }
}

void MainWindow::clientSize(int* Width, int* Height) const { SDL_GetWindowSize(Window, Width, Height); }

void MainWindow::clientOrigin(int* X, int* Y) const { SDL_GetWindowPosition(Window, X, Y); }

// Does nothing in full screen. It does not note the normal rectangle itself; that follows when the
// size and move events pass through translate.
void MainWindow::setClientRect(int X, int Y, int Width, int Height) {
  if (fullscreen()) return;
  SDL_SetWindowSize(Window, Width, Height);
  SDL_SetWindowPosition(Window, X, Y);
}

// The mode is stored in the window first, because switching to SDL_WINDOW_FULLSCREEN uses the mode
// stored there. If storing it fails, the && leaves the window as it was. The zeroed pixel format
// leaves the colour depth to SDL.
bool MainWindow::enterFullscreen(const sys::DisplayMode& Mode) {
  SDL_DisplayMode Wanted{};
  Wanted.w = Mode.Width;
  Wanted.h = Mode.Height;
  Wanted.refresh_rate = Mode.RefreshRate;
  return SDL_SetWindowDisplayMode(Window, &Wanted) == 0 && SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN) == 0;
}

void MainWindow::leaveFullscreen() { SDL_SetWindowFullscreen(Window, 0); }

// Tells SDL's full screen only; the borderless popup style does not set this flag.
bool MainWindow::fullscreen() const { return (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0; }

void MainWindow::frameBorders(int* Left, int* Top, int* Right, int* Bottom) const {
  // SDL gives the borders in the order top, left, bottom, right, unlike this method's own
  // parameters.
  int T = 0, L = 0, B = 0, R = 0;
  // A failure, as without a window manager, counts as no frame, so windowRect then equals the
  // client area.
  if (SDL_GetWindowBordersSize(Window, &T, &L, &B, &R) != 0) T = L = B = R = 0;
  *Left = L, *Top = T, *Right = R, *Bottom = B;
}

// Grows the client area by the borders. With borders of 4 left, right and bottom and 24 on top, a
// 600 x 500 client area at (104, 124) gives a window of 608 x 528 at (100, 100).
void MainWindow::windowRect(int* X, int* Y, int* Width, int* Height) const {
  int L, T, R, B;
  frameBorders(&L, &T, &R, &B);
  int CX, CY, CW, CH;
  clientOrigin(&CX, &CY);
  clientSize(&CW, &CH);
  *X = CX - L, *Y = CY - T, *Width = CW + L + R, *Height = CH + T + B;
}

// The reverse of windowRect: the borders are taken off the size and added to the corner, since SDL
// places the client area. With the same borders, 608 x 528 at (100, 100) becomes a client area of
// 600 x 500 at (104, 124).
void MainWindow::setWindowRect(int X, int Y, int Width, int Height) {
  if (fullscreen()) return;
  int L, T, R, B;
  frameBorders(&L, &T, &R, &B);
  // A rectangle smaller than its own frame would give a size of zero or less, which SDL refuses,
  // so each side stays at least 1.
  SDL_SetWindowSize(Window, std::max(1, Width - L - R), std::max(1, Height - T - B));
  SDL_SetWindowPosition(Window, X + L, Y + T);
  // Noted at once, so normalRect need not wait for the size and move events.
  noteNormalRect();
}

void MainWindow::noteNormalRect() {
  const Uint32 Flags = SDL_GetWindowFlags(Window);
  // In these states the current rectangle is not one to go back to, so the previously noted one is
  // kept.
  if ((Flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) != 0) return;
  if ((Flags & SDL_WINDOW_BORDERLESS) != 0) return;  // the program's own full screen
  windowRect(&NormalX, &NormalY, &NormalWidth, &NormalHeight);
}

void MainWindow::normalRect(int* X, int* Y, int* Width, int* Height) const {
  // A width of 0 means that nothing has been noted yet; the current rectangle is then the best
  // answer, whatever state the window is in.
  if (NormalWidth == 0) {
    windowRect(X, Y, Width, Height);
    return;
  }
  *X = NormalX, *Y = NormalY, *Width = NormalWidth, *Height = NormalHeight;
}

void MainWindow::setMinimumClientSize(int Width, int Height) { SDL_SetWindowMinimumSize(Window, Width, Height); }

void MainWindow::maximize() { SDL_MaximizeWindow(Window); }

bool MainWindow::maximized() const { return (SDL_GetWindowFlags(Window) & SDL_WINDOW_MAXIMIZED) != 0; }

bool MainWindow::minimized() const { return (SDL_GetWindowFlags(Window) & SDL_WINDOW_MINIMIZED) != 0; }

void MainWindow::setPopupStyle(bool Popup) {
  if (!Popup) noteNormalRect();
  SDL_SetWindowBordered(Window, Popup ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(Window, Popup ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowAlwaysOnTop(Window, Popup ? SDL_TRUE : SDL_FALSE);
}

// Needs no window, since it starts the video itself. Both sizes are zeroed first, so a failure
// leaves 0 x 0, which is also what translate then reports in DisplayChanged.
bool MainWindow::screenSize(int* Width, int* Height) {
  *Width = *Height = 0;
  std::string Error;
  if (!StartVideo(&Error)) return false;
  SDL_Rect Bounds;
  if (SDL_GetDisplayBounds(0, &Bounds) != 0) return false;
  *Width = Bounds.w, *Height = Bounds.h;
  return true;
}

void MainWindow::cursorPosition(int* X, int* Y) const {
  int GX = 0, GY = 0;
  SDL_GetGlobalMouseState(&GX, &GY);
  // A changed global state is newer than any noted position and replaces it; an unchanged one
  // leaves the noted position in force. If the global x stays 500 while a mouse event notes 120,
  // the pointer stays at 120 until SDL reports something other than 500. The first call has
  // nothing to compare with and takes the global state.
  if (!GlobalRead || GX != GlobalX || GY != GlobalY) {
    GlobalX = GX, GlobalY = GY;
    GlobalRead = true;
    PointerX = GX, PointerY = GY;
  }
  int CX = 0, CY = 0;
  clientOrigin(&CX, &CY);
  *X = PointerX - CX, *Y = PointerY - CY;
}

// Stored in screen coordinates, like SDL's global state, so that cursorPosition can treat both
// alike and subtract the client origin as it is when asked.
void MainWindow::notePointer(int ClientX, int ClientY) {
  int CX = 0, CY = 0;
  clientOrigin(&CX, &CY);
  PointerX = ClientX + CX, PointerY = ClientY + CY;
}

void MainWindow::captureMouse(bool Capture) {
  // Repeated requests do not reach SDL. translate clears Captured when the focus is lost, so a
  // later request captures again.
  if (Capture == Captured) return;
  // Without a window system that grabs (offscreen), only the state is kept.
  SDL_CaptureMouse(Capture ? SDL_TRUE : SDL_FALSE);
  Captured = Capture;
}

namespace {

SDL_Cursor* OwnCursor(const PointerImage& Image) {
  // The surface borrows the image's pixels without copying them, so the image must outlive it.
  // Each row is Size * 4 bytes, four per pixel. The const_cast only satisfies SDL's signature;
  // nothing is drawn into the surface.
  SDL_Surface* Pixels = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(Image.Rgba.data()), Image.Size,
                                                           Image.Size, 32, Image.Size * 4, SDL_PIXELFORMAT_RGBA32);
  if (Pixels == nullptr) return nullptr;
  SDL_Cursor* Cursor = SDL_CreateColorCursor(Pixels, Image.HotX, Image.HotY);
  // The cursor has its own copy of the picture, so the surface can go at once.
  SDL_FreeSurface(Pixels);
  return Cursor;
}

}  // namespace

void MainWindow::setCursor(PointerShape Shape) {
  const int Index = static_cast<int>(Shape);
  // Cursors has five places, one for each PointerShape; a new shape needs a larger array, this
  // limit and a case below.
  if (Index < 0 || Index >= 5) return;
  // Each pointer is made on first use and kept until the window is destroyed. If making it fails,
  // the place stays null, the present pointer stays in use and the next call tries again.
  if (Cursors[Index] == nullptr) {
    switch (Shape) {
      case PointerShape::Arrow: Cursors[Index] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW); break;
      case PointerShape::ResizeVertical: Cursors[Index] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENS); break;
      case PointerShape::Busy: Cursors[Index] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT); break;
      case PointerShape::Target: Cursors[Index] = OwnCursor(TargetCrossImage()); break;
      case PointerShape::Magnifier: Cursors[Index] = OwnCursor(MagnifierImage()); break;
    }
  }
  if (Cursors[Index] != nullptr) SDL_SetCursor(Cursors[Index]);
}

void MainWindow::showCursor(bool Visible) { SDL_ShowCursor(Visible ? SDL_ENABLE : SDL_DISABLE); }

void MainWindow::setIcon() {
  // The surface below points into this image, so it has to live until the surface is freed.
  PointerImage Icon = ProgramIconImage();
  SDL_Surface* Pixels = SDL_CreateRGBSurfaceWithFormatFrom(Icon.Rgba.data(), Icon.Size, Icon.Size, 32, Icon.Size * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
  if (Pixels == nullptr) return;
  SDL_SetWindowIcon(Window, Pixels);
  SDL_FreeSurface(Pixels);
}

namespace {

// Whether the right Alt key is the AltGr of the current X keyboard layout:
// the key (evdev code 108) carries the third-level shift or the mode switch.
bool RightAltIsAltGr(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  // SDL checks this version to know the layout of the structure, so it must be filled in before
  // the call.
  SDL_VERSION(&Info.version);
  if (SDL_GetWindowWMInfo(Window, &Info) != SDL_TRUE || Info.subsystem != SDL_SYSWM_X11) return false;
  int PerCode = 0;
  // Asks for one key code and gets PerCode symbols for it; the first is the one without modifiers.
  // Nothing is cached, so a changed layout counts from the next right Alt event.
  KeySym* Syms = XGetKeyboardMapping(Info.info.x11.display, 108, 1, &PerCode);
  if (Syms == nullptr) return false;
  const bool AltGr = PerCode > 0 && (Syms[0] == XK_ISO_Level3_Shift || Syms[0] == XK_Mode_switch);
  XFree(Syms);
  return AltGr;
}

// Goes by the key's place on the keyboard, not by its letter. With Num Lock on, the keypad's
// digits and period give Key::Other, and their characters come as text input. With it off they act
// as movement keys, where 7, 1, 9 and 3 have Key values apart from the main Home, End and page
// keys.
Key KeyOf(const SDL_Keysym& Sym, SDL_Window* Window) {
  const bool NumLock = (Sym.mod & KMOD_NUM) != 0;
  switch (Sym.scancode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return Key::Shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return Key::Control;
    case SDL_SCANCODE_LALT: return Key::Alt;
    case SDL_SCANCODE_RALT: return Sym.sym == SDLK_MODE || RightAltIsAltGr(Window) ? Key::AltGr : Key::Alt;
    case SDL_SCANCODE_MODE: return Key::AltGr;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_KP_8: return NumLock ? Key::Other : Key::Up;
    case SDL_SCANCODE_KP_4: return NumLock ? Key::Other : Key::Left;
    case SDL_SCANCODE_KP_6: return NumLock ? Key::Other : Key::Right;
    case SDL_SCANCODE_KP_2: return NumLock ? Key::Other : Key::Down;
    case SDL_SCANCODE_KP_0: return NumLock ? Key::Other : Key::Insert;
    case SDL_SCANCODE_KP_PERIOD: return NumLock ? Key::Other : Key::Delete;
    case SDL_SCANCODE_KP_7: return NumLock ? Key::Other : Key::KeypadHome;
    case SDL_SCANCODE_KP_1: return NumLock ? Key::Other : Key::KeypadEnd;
    case SDL_SCANCODE_KP_9: return NumLock ? Key::Other : Key::KeypadPageUp;
    case SDL_SCANCODE_KP_3: return NumLock ? Key::Other : Key::KeypadPageDown;
    default: break;
  }
  // Needs Key::F1 to Key::F12 to be consecutive, as SDL's codes are: F5 is four past F1 in both.
  if (Sym.scancode >= SDL_SCANCODE_F1 && Sym.scancode <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (Sym.scancode - SDL_SCANCODE_F1));
  return Key::Other;
}

// The character the system of the original types for a key press that SDL
// gives no text for; 0 for none.
WindowEvent TypedCharacter(const SDL_Keysym& Sym) {
  // Relies on a new WindowEvent having character 0, which translate takes as no character.
  WindowEvent Typed;
  Typed.type = WindowEvent::Type::Character;
  const bool Ctrl = (Sym.mod & KMOD_CTRL) != 0;
  const bool Alt = (Sym.mod & KMOD_LALT) != 0;
  switch (Sym.scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: Typed.character = Ctrl ? 10 : 13; return Typed;
    case SDL_SCANCODE_BACKSPACE: Typed.character = Ctrl ? 127 : 8; return Typed;
    case SDL_SCANCODE_TAB: Typed.character = Ctrl ? 0 : 9; return Typed;
    case SDL_SCANCODE_ESCAPE: Typed.character = 27; return Typed;
    default: break;
  }
  // Uses the layout's letter, not the key's place: Ctrl with C gives 3. Left Alt held as well
  // suppresses it; the right one does not. letterKey tells Ctrl with M, which gives 13, from
  // Enter, which gives 13 too.
  if (Ctrl && !Alt && Sym.sym >= SDLK_a && Sym.sym <= SDLK_z) {
    Typed.character = static_cast<uint32_t>(Sym.sym - SDLK_a + 1);
    Typed.letterKey = true;
  }
  return Typed;
}

// The code points of a UTF-8 text; a malformed byte stands for itself.
void DecodeUtf8(const char* Text, std::vector<uint32_t>& Out) {
  const auto* p = reinterpret_cast<const unsigned char*>(Text);
  while (*p != 0) {
    uint32_t Code = *p;
    int More = 0;
    if (Code >= 0xF0 && Code < 0xF8)
      Code &= 0x07, More = 3;
    else if (Code >= 0xE0)
      Code &= 0x0F, More = 2;
    else if (Code >= 0xC0)
      Code &= 0x1F, More = 1;
    const unsigned char* q = p + 1;
    int i = 0;
    // Stops at the first byte that is not a continuation, and the closing zero is not one, so a
    // cut-off sequence does not read past the text. The bytes C3 A4 give 3, then (3 << 6) | 0x24 =
    // 0xE4.
    for (; i < More && (q[i] & 0xC0) == 0x80; ++i) Code = (Code << 6) | (q[i] & 0x3F);
    if (i < More) {
      // Gives out the lead byte alone and goes on with the byte after it, so whatever follows is
      // decoded afresh.
      Out.push_back(*p);
      ++p;
      continue;
    }
    Out.push_back(Code);
    p = q + More;
  }
}

}  // namespace

void MainWindow::translate(const SDL_Event& Event, std::vector<WindowEvent>& Events) {
  using Type = WindowEvent::Type;
  // Handled before the ownership check, which would turn it away because display events name no
  // window.
  if (Event.type == SDL_DISPLAYEVENT) {
    WindowEvent Changed;
    Changed.type = Type::DisplayChanged;
    screenSize(&Changed.x, &Changed.y);
    Events.push_back(Changed);
    return;
  }
  if (!ownsEvent(Event)) return;
  WindowEvent Out;
  switch (Event.type) {
    case SDL_WINDOWEVENT:
      switch (Event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Out.type = Type::Close; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Noted before the event goes out, so an owner that asks normalRect in response sees the
          // new rectangle.
          noteNormalRect();
          Out.type = Type::Resized;
          Out.x = Event.window.data1;
          Out.y = Event.window.data2;
          break;
        case SDL_WINDOWEVENT_MOVED: noteNormalRect(); return;
        case SDL_WINDOWEVENT_MINIMIZED: Out.type = Type::Minimized; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Out.type = Type::FocusGained; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (Captured) {
            // The system ends a capture when the window loses the focus.
            SDL_CaptureMouse(SDL_FALSE);
            // CaptureLost goes out ahead of FocusLost, and Captured is already false when the
            // owner handles either.
            Captured = false;
            WindowEvent Lost;
            Lost.type = Type::CaptureLost;
            Events.push_back(Lost);
          }
          Out.type = Type::FocusLost;
          break;
        case SDL_WINDOWEVENT_ENTER: Out.type = Type::MouseEntered; break;
        default: return;
      }
      break;
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches; those are dropped here and below so that they
      // do not move the noted pointer.
      if (Event.motion.which != SDL_TOUCH_MOUSEID) notePointer(Event.motion.x, Event.motion.y);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (Event.button.which == SDL_TOUCH_MOUSEID) return;
      // Noted before the button is looked at, so a press of an extra button updates the pointer
      // even though it gives no event.
      notePointer(Event.button.x, Event.button.y);
      Out.type = Event.type == SDL_MOUSEBUTTONDOWN ? Type::ButtonDown : Type::ButtonUp;
      Out.x = Event.button.x;
      Out.y = Event.button.y;
      switch (Event.button.button) {
        case SDL_BUTTON_LEFT: Out.button = MouseButton::Left; break;
        case SDL_BUTTON_RIGHT: Out.button = MouseButton::Right; break;
        case SDL_BUTTON_MIDDLE: Out.button = MouseButton::Middle; break;
        default: return;
      }
      // SDL counts quick clicks on, so each second press is a double click: 2 and 4 are, 1 and 3
      // are not.
      Out.doubleClick = Out.type == Type::ButtonDown && Event.button.clicks >= 2 && Event.button.clicks % 2 == 0;
      break;
    case SDL_MOUSEWHEEL: {
      if (Event.wheel.which == SDL_TOUCH_MOUSEID) return;
      double Notches = Event.wheel.preciseY;
      if (Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) Notches = -Notches;
      Out.type = Type::Wheel;
      // One notch is 120 units, so half a notch gives 60. A movement that rounds to 0 is dropped,
      // and such remainders are not added up.
      Out.wheelDelta = static_cast<int>(std::lround(Notches * 120.0));
      if (Out.wheelDelta == 0) return;
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Out.type = Event.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp;
      Out.key = KeyOf(Event.key.keysym, Window);
      Out.repeat = Event.key.repeat != 0;
      // The key goes out before the character it types. Repeated presses give characters too, and
      // a release gives none.
      Events.push_back(Out);
      if (Event.type == SDL_KEYDOWN) {
        const WindowEvent Typed = TypedCharacter(Event.key.keysym);
        if (Typed.character != 0) Events.push_back(Typed);
      }
      return;
    }
    case SDL_TEXTINPUT: {
      std::vector<uint32_t> Codes;
      DecodeUtf8(Event.text.text, Codes);
      for (uint32_t Code : Codes) {
        WindowEvent Typed;
        Typed.type = Type::Character;
        Typed.character = Code;
        Events.push_back(Typed);
      }
      return;
    }
    default: return;
  }
  Events.push_back(Out);
}

namespace {

// The position of a mask's lowest bit and the mask's width, to scale a
// channel to 8 bits.
void MaskShape(unsigned long Mask, int* Shift, int* Bits) {
  *Shift = 0;
  *Bits = 0;
  // A mask without bits would keep the first loop running for ever. The width of 0 makes Channel
  // return 0.
  if (Mask == 0) return;
  while ((Mask & 1) == 0) {
    Mask >>= 1;
    ++*Shift;
  }
  while ((Mask & 1) != 0) {
    Mask >>= 1;
    ++*Bits;
  }
}

// Scales a channel to 0 to 255. Wider channels drop their low bits, so 1023 of 10 bits gives 255;
// narrower ones are stretched, so 31 of 5 bits gives 255 and 16 gives 16 * 255 / 31 = 131.
uint8_t Channel(unsigned long Pixel, int Shift, int Bits) {
  if (Bits == 0) return 0;
  const unsigned long Value = (Pixel >> Shift) & ((1UL << Bits) - 1);
  return static_cast<uint8_t>(Bits >= 8 ? Value >> (Bits - 8) : (Value * 255) / ((1UL << Bits) - 1));
}

}  // namespace

bool MainWindow::capture(RgbImage& Image) const {
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (SDL_GetWindowWMInfo(Window, &Info) != SDL_TRUE || Info.subsystem != SDL_SYSWM_X11) return false;
  ::Display* X = Info.info.x11.display;
  const ::Window Target = Info.info.x11.window;
  // Tests side by side put their windows on one display, and the X server
  // keeps no picture of what another window covers. Redirected, the window
  // keeps its own picture, whatever lies over it; from the next frame on it
  // reads back whole. Without the extension it is raised instead.
  int CompositeEvent = 0, CompositeError = 0;
  if (!Redirected && XCompositeQueryExtension(X, &CompositeEvent, &CompositeError)) {
    XCompositeRedirectWindow(X, Target, CompositeRedirectAutomatic);
    Redirected = true;
  }
  if (!Redirected) XRaiseWindow(X, Target);
  // Makes the server carry out the redirection or the raising before the window is read.
  XSync(X, False);
  XWindowAttributes Attributes;
  // XGetImage raises an X error for a window that is not viewable, so this has to be known first.
  // The size is the server's own, which keeps the area asked for inside the window.
  if (XGetWindowAttributes(X, Target, &Attributes) == 0 || Attributes.map_state != IsViewable) return false;
  XImage* Pixels = XGetImage(X, Target, 0, 0, static_cast<unsigned>(Attributes.width),
                             static_cast<unsigned>(Attributes.height), AllPlanes, ZPixmap);
  if (Pixels == nullptr) return false;
  int Shift[3];
  int Bits[3];
  MaskShape(Pixels->red_mask, &Shift[0], &Bits[0]);
  MaskShape(Pixels->green_mask, &Shift[1], &Bits[1]);
  MaskShape(Pixels->blue_mask, &Shift[2], &Bits[2]);
  Image.width = Attributes.width;
  Image.height = Attributes.height;
  // Image is changed only from here on, after the last failure, so a false result leaves it as it
  // was. Rows run from the top, three bytes a pixel: the red of (x, y) is at (y * width + x) * 3.
  Image.rgb.assign(static_cast<size_t>(Image.width) * static_cast<size_t>(Image.height) * 3, 0);
  size_t Out = 0;
  for (int y = 0; y < Image.height; ++y) {
    for (int x = 0; x < Image.width; ++x) {
      const unsigned long Pixel = XGetPixel(Pixels, x, y);
      for (int c = 0; c < 3; ++c) Image.rgb[Out++] = Channel(Pixel, Shift[c], Bits[c]);
    }
  }
  XDestroyImage(Pixels);
  return true;
}

}  // namespace platform::window
