// What the main window makes of SDL's events for its owner, its geometry and
// the program's own pointer and icon images.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <utility>

#include "platform/window/Cursors.h"
#include "platform/window/MainWindow.h"
#include "platform/window/MessageBox.h"

namespace {

using platform::window::Key;
using platform::window::MainWindow;
using platform::window::MouseButton;
using platform::window::WindowEvent;
using Type = WindowEvent::Type;

// Gives each test a fresh window and feeds it hand-built SDL events, so that what the owner would
// receive can be checked without real input.
class WindowEventsTest : public ::testing::Test {
 protected:
  // A skip or a failed assertion here keeps the test body from running, so the tests may use
  // Window without checking it for null. A window that cannot be made on a display is a failure,
  // not a skip.
  void SetUp() override {
    if (!platform::window::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::string Error;
    Window = MainWindow::Create("Orvek", 600, 500, &Error);
    ASSERT_TRUE(Window) << Error;
  }
  // Out starts empty on every call, so its size is the exact number of events that this one SDL
  // event produced.
  std::vector<WindowEvent> Translate(const SDL_Event& Event) {
    std::vector<WindowEvent> Out;
    Window->translate(Event, Out);
    return Out;
  }
  // The remaining fields stay zero, so a press counts as a first press unless the test sets
  // repeat. The window's own id is needed, because events that carry another id are dropped.
  SDL_Event KeyEvent(Uint32 EventType, SDL_Scancode Code, SDL_Keycode Sym, Uint16 Mod = KMOD_NONE) {
    SDL_Event Event{};
    Event.type = EventType;
    Event.key.windowID = Window->id();
    Event.key.keysym.scancode = Code;
    Event.key.keysym.sym = Sym;
    Event.key.keysym.mod = Mod;
    return Event;
  }

  // Null until SetUp has made the window; each test has its own, so capture, title and pointer
  // position do not carry over.
  std::unique_ptr<MainWindow> Window;
};

// Releases are used because a release adds no typed character: Enter on a press would give two
// events, and the size check of one would not hold for all the cases.
TEST_F(WindowEventsTest, KeysByTheirPlaceAndNumLock) {
  // Keypad 7 appears twice with only KMOD_NUM differing: without it the key is KeypadHome, with it
  // Other, since the digit then reaches the owner as a character. Keypad 8 without Num Lock is
  // plain Up, not a keypad value of its own.
  const struct {
    SDL_Scancode Code;
    SDL_Keycode Sym;
    Uint16 Mod;
    Key Expected;
  } Cases[] = {
      {SDL_SCANCODE_F1, SDLK_F1, 0, Key::F1},
      {SDL_SCANCODE_F12, SDLK_F12, 0, Key::F12},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, Key::Shift},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0, Key::Control},
      {SDL_SCANCODE_LALT, SDLK_LALT, 0, Key::Alt},
      {SDL_SCANCODE_MODE, SDLK_MODE, 0, Key::AltGr},
      {SDL_SCANCODE_HOME, SDLK_HOME, 0, Key::Home},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, 0, Key::KeypadHome},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, Key::Other},
      {SDL_SCANCODE_KP_3, SDLK_KP_3, 0, Key::KeypadPageDown},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, 0, Key::Up},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, Key::Delete},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, Key::Enter},
      {SDL_SCANCODE_A, SDLK_a, 0, Key::Other},
  };
  for (const auto& Case : Cases) {
    const auto Out = Translate(KeyEvent(SDL_KEYUP, Case.Code, Case.Sym, Case.Mod));
    ASSERT_EQ(Out.size(), 1u) << SDL_GetScancodeName(Case.Code);
    EXPECT_EQ(Out[0].type, Type::KeyUp);
    EXPECT_EQ(Out[0].key, Case.Expected) << SDL_GetScancodeName(Case.Code);
  }
}

// Checks that one press can yield two events, KeyDown first and then the control character, while
// keys whose text SDL delivers separately yield KeyDown alone.
TEST_F(WindowEventsTest, PressesTypeTheCharactersTheSystemGivesNoTextFor) {
  // Ctrl and a letter give the letter's place in the alphabet: A is 1 and Z is 26, also with Shift
  // held. Ctrl with Alt gives nothing, as AltGr counts as both and types characters of its own.
  // The Letter flag tells Ctrl+H, which is 8, from Backspace, which is 8 too.
  const struct {
    SDL_Scancode Code;
    SDL_Keycode Sym;
    Uint16 Mod;
    uint32_t Character;  // 0: none
    bool Letter;
  } Cases[] = {
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 13, false},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, 10, false},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 8, false},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_RCTRL, 127, false},
      {SDL_SCANCODE_TAB, SDLK_TAB, 0, 9, false},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 27, false},
      {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, 1, true},
      {SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, 26, true},
      {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LALT, 0, false},
      {SDL_SCANCODE_A, SDLK_a, 0, 0, false},  // its text comes as text
      {SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, 0, false},
  };
  for (const auto& Case : Cases) {
    SDL_Event Press = KeyEvent(SDL_KEYDOWN, Case.Code, Case.Sym, Case.Mod);
    // Every press is marked as a repetition, which shows that a held key goes on typing its
    // character and that KeyDown passes the mark on.
    Press.key.repeat = 1;
    const auto Out = Translate(Press);
    ASSERT_EQ(Out.size(), Case.Character != 0 ? 2u : 1u) << SDL_GetScancodeName(Case.Code);
    EXPECT_EQ(Out[0].type, Type::KeyDown);
    EXPECT_TRUE(Out[0].repeat);
    // Without a character there is no second event, so reading Out[1] would run past the end.
    if (Case.Character == 0) continue;
    EXPECT_EQ(Out[1].type, Type::Character);
    EXPECT_EQ(Out[1].character, Case.Character);
    EXPECT_EQ(Out[1].letterKey, Case.Letter);
  }
  // Typed text, as code points; a stray byte stands for itself.
  SDL_Event Text{};
  Text.type = SDL_TEXTINPUT;
  Text.text.windowID = Window->id();
  // The literal is split before the b because b is a hex digit and would otherwise be taken into
  // the escape \xA4. The bytes are C3 A4 for U+00E4, then b, then E2 82 AC for U+20AC, and last a
  // lone C3 that has no continuation byte and so comes out as 0xC3.
  std::strcpy(Text.text.text,
              "\xC3\xA4"
              "b\xE2\x82\xAC\xC3");
  const auto Out = Translate(Text);
  ASSERT_EQ(Out.size(), 4u);
  EXPECT_EQ(Out[0].character, 0xE4u);
  EXPECT_EQ(Out[1].character, uint32_t{'b'});
  EXPECT_EQ(Out[2].character, 0x20ACu);
  EXPECT_EQ(Out[3].character, 0xC3u);
}

TEST_F(WindowEventsTest, MouseButtonsWheelAndOtherWindows) {
  SDL_Event Down{};
  Down.type = SDL_MOUSEBUTTONDOWN;
  Down.button.windowID = Window->id();
  Down.button.button = SDL_BUTTON_LEFT;
  Down.button.x = 12;
  Down.button.y = 34;
  // SDL counts the presses of a series, and each even count is a double click: the presses 1, 2,
  // 3, 4 give false, true, false, true.
  const struct {
    Uint8 Clicks;
    bool Double;
  } Clicks[] = {{1, false}, {2, true}, {3, false}, {4, true}};
  for (const auto& C : Clicks) {
    Down.button.clicks = C.Clicks;
    const auto Out = Translate(Down);
    ASSERT_EQ(Out.size(), 1u);
    EXPECT_EQ(Out[0].type, Type::ButtonDown);
    EXPECT_EQ(Out[0].button, MouseButton::Left);
    EXPECT_EQ(Out[0].x, 12);
    EXPECT_EQ(Out[0].y, 34);
    EXPECT_EQ(Out[0].doubleClick, C.Double) << int{C.Clicks};
  }
  // An id that is not this window's must yield no event at all.
  Down.button.windowID = Window->id() + 1;
  EXPECT_TRUE(Translate(Down).empty());

  SDL_Event Wheel{};
  Wheel.type = SDL_MOUSEWHEEL;
  Wheel.wheel.windowID = Window->id();
  // Half a notch gives 0.5 * 120 = 60. The whole-number field y is 0 here, so a translation that
  // read it would lose the movement of a smooth wheel.
  Wheel.wheel.preciseY = 0.5f;
  Wheel.wheel.y = 0;
  auto Out = Translate(Wheel);
  ASSERT_EQ(Out.size(), 1u);
  EXPECT_EQ(Out[0].wheelDelta, 60);
  Wheel.wheel.preciseY = 2.0f;
  // A flipped direction reverses the sign: 2 notches are 240, reported as -240.
  Wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Out = Translate(Wheel);
  ASSERT_EQ(Out.size(), 1u);
  EXPECT_EQ(Out[0].wheelDelta, -240);
}

// The pointer follows the window's motion events while a button is held, as
// a drag needs, and a pointer that X moved without a device (a warp, as test
// drivers move it) shows too; a later move by SDL's global state holds again.
TEST_F(WindowEventsTest, ThePointerFollowsMotionEventsAndWarps) {
  Window->show();
  int X = 0, Y = 0;
  Window->cursorPosition(&X, &Y);
  SDL_Event Down{};
  Down.type = SDL_MOUSEBUTTONDOWN;
  Down.button.windowID = Window->id();
  Down.button.button = SDL_BUTTON_LEFT;
  Down.button.x = 40;
  Down.button.y = 50;
  // The press itself already sets the position, before any motion event has come.
  EXPECT_EQ(Translate(Down).size(), 1u);
  Window->cursorPosition(&X, &Y);
  EXPECT_EQ(X, 40);
  EXPECT_EQ(Y, 50);
  SDL_Event Motion{};
  Motion.type = SDL_MOUSEMOTION;
  Motion.motion.windowID = Window->id();
  Motion.motion.state = SDL_BUTTON_LMASK;
  // The second point lies left of and below the 600 x 500 client area, as happens when a drag
  // leaves the window; it must be reported as it is, not clamped. Motion gives the owner no event,
  // it only changes what cursorPosition returns.
  for (const auto& [MX, MY] : {std::pair{47, 58}, std::pair{-20, 610}}) {
    Motion.motion.x = MX;
    Motion.motion.y = MY;
    EXPECT_TRUE(Translate(Motion).empty());
    Window->cursorPosition(&X, &Y);
    EXPECT_EQ(X, MX);
    EXPECT_EQ(Y, MY);
  }
  // Another window's motion and a touch's are not this window's pointer.
  Motion.motion.x = 300;
  // The window id is put back before the touch case, so that each of the two events differs from
  // an accepted one in a single field.
  Motion.motion.windowID = Window->id() + 1;
  Translate(Motion);
  Motion.motion.windowID = Window->id();
  Motion.motion.which = SDL_TOUCH_MOUSEID;
  Translate(Motion);
  Window->cursorPosition(&X, &Y);
  EXPECT_EQ(X, -20);

  // A warp: X sends the window a motion event and no device event.
  SDL_PumpEvents();
  // Clears what showing the window has queued, so that the loop below starts with events that
  // follow the warp.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_WarpMouseInWindow(Window->sdlWindow(), 123, 145);
  bool Moved = false;
  // Up to 200 waits of 10 ms, about two seconds when nothing arrives. Every event is translated,
  // not just the awaited one, because the window learns the position through translate.
  for (int Pass = 0; Pass < 200 && !Moved; ++Pass) {
    SDL_Event Event;
    if (SDL_WaitEventTimeout(&Event, 10) == 0) continue;
    Translate(Event);
    Moved = Event.type == SDL_MOUSEMOTION && Event.motion.x == 123 && Event.motion.y == 145;
  }
  if (!Moved) GTEST_SKIP() << "the window system sends no motion for a warp";
  Window->cursorPosition(&X, &Y);
  EXPECT_EQ(X, 123);
  EXPECT_EQ(Y, 145);
}

// Sends the same focus loss twice, first without and then with the capture held, so the extra
// event can come only from the capture.
TEST_F(WindowEventsTest, LosingTheFocusEndsTheCapture) {
  SDL_Event Lost{};
  Lost.type = SDL_WINDOWEVENT;
  Lost.window.windowID = Window->id();
  Lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  auto Out = Translate(Lost);
  ASSERT_EQ(Out.size(), 1u);
  EXPECT_EQ(Out[0].type, Type::FocusLost);
  Window->captureMouse(true);
  EXPECT_TRUE(Window->mouseCaptured());
  Out = Translate(Lost);
  ASSERT_EQ(Out.size(), 2u);
  // The owner hears of the lost capture before the lost focus, and the window has already given
  // the capture up by the time translate returns.
  EXPECT_EQ(Out[0].type, Type::CaptureLost);
  EXPECT_EQ(Out[1].type, Type::FocusLost);
  EXPECT_FALSE(Window->mouseCaptured());
  // The copy keeps the event type and the window id; only the kind of window event changes.
  SDL_Event Close = Lost;
  Close.window.event = SDL_WINDOWEVENT_CLOSE;
  Out = Translate(Close);
  ASSERT_EQ(Out.size(), 1u);
  EXPECT_EQ(Out[0].type, Type::Close);
}

TEST_F(WindowEventsTest, GeometryTitleAndPointers) {
  EXPECT_EQ(Window->title(), "Orvek");
  // The byte 0xC4 followed by r is not valid UTF-8, so this checks that a title in a single-byte
  // encoding comes back unchanged.
  Window->setTitle("Orvek - \xC4rger");
  EXPECT_EQ(Window->title(), "Orvek - \xC4rger");
  int ScreenWidth = 0, ScreenHeight = 0;
  ASSERT_TRUE(MainWindow::screenSize(&ScreenWidth, &ScreenHeight));
  EXPECT_GT(ScreenWidth, 0);
  int L, T, R, B;
  Window->frameBorders(&L, &T, &R, &B);
  // The rectangle is that of the whole window, frame included. Adding the borders to 640 x 480
  // must therefore leave a client area of exactly 640 x 480.
  Window->setWindowRect(30, 40, 640 + L + R, 480 + T + B);
  int X, Y, W, H;
  Window->windowRect(&X, &Y, &W, &H);
  EXPECT_EQ(W, 640 + L + R);
  EXPECT_EQ(H, 480 + T + B);
  Window->clientSize(&W, &H);
  EXPECT_EQ(W, 640);
  EXPECT_EQ(H, 480);
  Window->normalRect(&X, &Y, &W, &H);
  EXPECT_EQ(W, 640 + L + R);
  // Nothing is asserted about the pointers and the icon; the calls only have to run through.
  for (auto Shape : {platform::window::PointerShape::Arrow, platform::window::PointerShape::Target,
                     platform::window::PointerShape::Magnifier})
    Window->setCursor(Shape);
  Window->showCursor(false);
  Window->showCursor(true);
  Window->setIcon();
}

// The images of the pointers: hot spots where they point, shapes that show.
TEST(PointerImages, HotSpotsAndShapes) {
  // Four bytes a pixel with alpha last, rows from the top: (16, 5) in a picture 32 wide is byte (5
  // * 32 + 16) * 4 + 3 = 707.
  auto Alpha = [](const platform::window::PointerImage& I, int X, int Y) {
    return I.Rgba[static_cast<size_t>((Y * I.Size + X) * 4 + 3)];
  };
  const auto Target = platform::window::TargetCrossImage();
  EXPECT_EQ(Target.Size, 32);
  EXPECT_EQ(Target.HotX, 16);
  EXPECT_EQ(Target.HotY, 16);
  EXPECT_EQ(Alpha(Target, 16, 16), 0);    // the centre shows what is aimed at
  EXPECT_EQ(Alpha(Target, 16, 5), 255);   // the upper triangle
  EXPECT_EQ(Alpha(Target, 27, 16), 255);  // the right one
  EXPECT_EQ(Alpha(Target, 2, 2), 0);
  const auto Lens = platform::window::MagnifierImage();
  EXPECT_EQ(Lens.HotX, 12);
  EXPECT_EQ(Lens.HotY, 12);
  // Partly transparent, so what lies under the lens stays visible at the hot spot.
  EXPECT_EQ(Alpha(Lens, 12, 12), 160);  // the glass
  EXPECT_EQ(Alpha(Lens, 12, 4), 255);   // the rim
  EXPECT_EQ(Alpha(Lens, 24, 24), 255);  // the handle
  EXPECT_EQ(Alpha(Lens, 30, 2), 0);
  const auto Icon = platform::window::ProgramIconImage();
  EXPECT_EQ(Alpha(Icon, 16, 16), 255);
  EXPECT_EQ(Alpha(Icon, 0, 0), 0);
}

}  // namespace
