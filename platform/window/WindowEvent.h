// What the main window tells its owner, one event at a time, in the shape
// the client's frame handles: the window's own changes, mouse buttons and
// wheel, key presses and releases, and typed characters. SDL's events are
// translated by MainWindow::translate; tests build these records directly.
#pragma once

#include <cstdint>

namespace platform::window {

// The keys that have a meaning of their own to the client. Letters, digits
// and punctuation reach it as characters; every other key is Other.
enum class Key : int {
  None = 0,
  Shift,
  Control,
  Alt,
  // The right Alt key of a layout that uses it as AltGr: to the client it is
  // Ctrl and Alt at once, as the system of the original reports it.
  AltGr,
  Enter,
  F1,  // F1 + n - 1 for Fn, up to F12
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Up,
  Left,
  Right,
  Down,
  Insert,
  Delete,
  // The navigation block.
  Home,
  End,
  PageUp,
  PageDown,
  // The numeric keypad with Num Lock off (its arrows are Up, Left, Right,
  // Down, its 0 Insert and its decimal point Delete).
  KeypadHome,
  KeypadEnd,
  KeypadPageUp,
  KeypadPageDown,
  Other,
};

enum class MouseButton : int { None = 0, Left = 1, Middle = 2, Right = 3 };

struct WindowEvent {
  enum class Type : int {
    Close,    // the user asked to close the window
    Resized,  // the client area is now X x Y pixels
    Minimized,
    FocusGained,  // the program became the active one
    FocusLost,
    MouseEntered,  // the pointer came over the client area
    ButtonDown,    // at (X, Y) in client coordinates
    ButtonUp,
    Wheel,  // WheelDelta at the pointer
    KeyDown,
    KeyUp,
    Character,       // Character typed (a Unicode code point)
    CaptureLost,     // the mouse capture was taken away
    DisplayChanged,  // the desktop is now X x Y pixels
  };

  Type type = Type::Close;
  int x = 0;
  int y = 0;
  MouseButton button = MouseButton::None;
  // ButtonDown: the second press of a double click (the fourth of four ...).
  bool doubleClick = false;
  // 120 a notch, forward (away from the user) positive; a smooth wheel gives
  // parts of a notch.
  int wheelDelta = 0;
  Key key = Key::None;
  // KeyDown: the system's repetition of a held key.
  bool repeat = false;
  uint32_t character = 0;
  // Character: it came from a letter key A to Z of the current layout (the
  // control characters 1 to 26 of Ctrl and a letter).
  bool letterKey = false;
};

}  // namespace platform::window
