// The main frame driven by scripts of window events on a scripted window:
// the key table, Ctrl with letters and AltGr, the wheel's remainder, the
// mouse capture, the window's placement, the close paths, full screen, the
// title, the pointer and the web pages it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestMain.h"
#include "shell/FrameTick.h"
#include "shell/MainFrm.h"
#include "shell/MessagePump.h"
#include "shell/Modules.h"
#include "shell/ShellFixture.h"
#include "support/InstallSettings.h"
#include "world/Creatures.h"
#include "world/Player.h"

namespace {

using platform::window::Key;
using platform::window::MouseButton;
using platform::window::WindowEvent;
using Type = WindowEvent::Type;

// Modifiers are not part of an event. A script holds Shift, Ctrl or Alt by sending the key's own
// KeyDown first, and has to send the KeyUp too, or the bit stays in ModifierKeys for the next
// script.
WindowEvent KeyDown(Key K) {
  WindowEvent E;
  E.type = Type::KeyDown;
  E.key = K;
  return E;
}
WindowEvent KeyUp(Key K) {
  WindowEvent E = KeyDown(K);
  E.type = Type::KeyUp;
  return E;
}
// LetterKey says that the character came from a letter key. OnChar looks at it only while Ctrl is
// held without Alt, so the other scripts can leave it out.
WindowEvent Typed(uint32_t Character, bool LetterKey = false) {
  WindowEvent E;
  E.type = Type::Character;
  E.character = Character;
  E.letterKey = LetterKey;
  return E;
}
// Double counts only for a left ButtonDown; the frame takes a right double click as a plain right
// press.
WindowEvent Button(Type T, MouseButton B, int X, int Y, bool Double = false) {
  WindowEvent E;
  E.type = T;
  E.button = B;
  E.x = X;
  E.y = Y;
  E.doubleClick = Double;
  return E;
}
WindowEvent Wheel(int Delta) {
  WindowEvent E;
  E.type = Type::Wheel;
  E.wheelDelta = Delta;
  return E;
}
// For Resized and DisplayChanged, X and Y carry a width and a height, not a position. FocusLost,
// Minimized, Close and CaptureLost need neither.
WindowEvent Plain(Type T, int X = 0, int Y = 0) {
  WindowEvent E;
  E.type = T;
  E.x = X;
  E.y = Y;
  return E;
}

// Owns the frame, which in turn owns the scripted window; Window is only a borrowed pointer and
// dangles once the frame is reset.
class MainFrameScriptTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // These are globals of the shell and outlive a single test. A button left down would swallow
    // the next test's press, and a wheel remainder would shift its steps.
    ForceClose = LeftButtonDown = RightButtonDown = DisplayChanged = false;
    WheelRemainder = 0;
    WriteDataFiles();
    Frame = std::make_unique<CMainFrame>(false);
  }
  void TearDown() override {
    CheckErrorReportsLeft();  // before the frame's end clears them
    // The frame's destructor runs ExitControl, so it has to go while the fixture below it still
    // stands.
    Frame.reset();
    // An opener set by a test may hold references to that test's locals, so it is dropped here.
    SetWebOpener({});
    SetInstallSettings(GetDefaultInstallSettings());
    ShellFixture::TearDown();
  }
  // The frame's window, made with the placement of the settings.
  CScriptWindow& Create() {
    // The raw pointer is taken before the move, since Made is empty afterwards. Frame->Create
    // places the window at once, so Settings.WindowedMode must hold the wanted placement before
    // this is called.
    auto Made = std::make_unique<CScriptWindow>();
    Window = Made.get();
    Frame->Create(std::move(Made));
    GetCurrentSurface();
    return *Window;
  }
  // Feeds the events straight to HandleWindowEvent, past the translation of native events, so each
  // script says exactly what the frame sees.
  void Send(const std::vector<WindowEvent>& Script) {
    for (const WindowEvent& E : Script) Frame->HandleWindowEvent(E);
  }
  // The key codes that reached the open dialog.
  std::vector<int> Keys() {
    std::vector<int> Codes;
    for (const std::string& Line : Log) {
      int Code = 0;
      // Log also holds mouse and action lines; sscanf reads no number from those, so they are
      // skipped and the key codes keep their order.
      if (std::sscanf(Line.c_str(), "key(%d,", &Code) == 1) Codes.push_back(Code);
    }
    return Codes;
  }

  std::unique_ptr<CMainFrame> Frame;
  CScriptWindow* Window = nullptr;
};

// Each case gives the events and the full list of codes the dialog must see. Modifier bits are
// ORed onto the key: Ctrl and Alt with Home is 0x400 | 0x800 | 0x112 = 0xD12. Enter alone gives no
// code here, because it arrives as the character 13.
TEST_F(MainFrameScriptTest, TheKeyTable) {
  Create();
  OpenRecordingDialog();
  const struct {
    std::vector<WindowEvent> Script;
    std::vector<int> Codes;
  } Cases[] = {
      {{KeyDown(Key::F1), KeyDown(Key::F4), KeyDown(Key::F12)}, {0x100, 0x103, 0x10B}},
      {{KeyDown(Key::Up), KeyDown(Key::Left), KeyDown(Key::Right), KeyDown(Key::Down)}, {0x10C, 0x10D, 0x10E, 0x10F}},
      {{KeyDown(Key::Insert), KeyDown(Key::Delete)}, {0x110, 0x111}},
      {{KeyDown(Key::Home), KeyDown(Key::End), KeyDown(Key::PageUp), KeyDown(Key::PageDown)},
       {0x112, 0x113, 0x114, 0x115}},
      {{KeyDown(Key::KeypadHome), KeyDown(Key::KeypadEnd), KeyDown(Key::KeypadPageUp), KeyDown(Key::KeypadPageDown)},
       {0x118, 0x116, 0x119, 0x117}},
      {{KeyDown(Key::Enter), KeyDown(Key::Other), KeyUp(Key::F1)}, {}},
      // A modifier alone is a key event; its release is none.
      {{KeyDown(Key::Shift), KeyUp(Key::Shift), KeyDown(Key::Control), KeyUp(Key::Control)}, {0x200, 0x400}},
      {{KeyDown(Key::Shift), KeyDown(Key::F1), KeyUp(Key::Shift), KeyDown(Key::F1)}, {0x200, 0x300, 0x100}},
      {{KeyDown(Key::Alt), KeyDown(Key::Enter), KeyUp(Key::Alt)}, {0x800, 0x80D}},
      {{KeyDown(Key::Control), KeyDown(Key::Alt), KeyDown(Key::Home), KeyUp(Key::Alt), KeyUp(Key::Control)},
       {0x400, 0xC00, 0xD12}},
  };
  for (const auto& Case : Cases) {
    Log.clear();
    Send(Case.Script);
    EXPECT_EQ(Keys(), Case.Codes);
    // A modifier left over would be ORed into every code of the next case.
    EXPECT_EQ(Frame->ModifierKeys, 0);
  }
  // Alt+F8 toggles the overlay and reaches nobody.
  Log.clear();
  // The frame passes Alt+F8 to HandleKey like other keys, and it is taken there, before the
  // dialog. Only the press of Alt itself shows up in the log.
  Send({KeyDown(Key::Alt), KeyDown(Key::F8), KeyUp(Key::Alt)});
  EXPECT_EQ(Keys(), std::vector<int>{0x800});
  EXPECT_TRUE(ShowPerformanceOverlay);
}

// With Ctrl a letter arrives as a control character, and OnChar adds 0x60: 1 becomes 0x61, 'a',
// and 26 becomes 0x7A, 'z'. The same 1 without the letter flag is dropped, as is '1', whose code
// 49 lies beyond 26. 0x20AC is dropped for being 256 or more.
TEST_F(MainFrameScriptTest, CharactersCtrlWithLettersAndAltGr) {
  Create();
  OpenRecordingDialog();
  const struct {
    const char* Name;
    std::vector<WindowEvent> Script;
    std::vector<int> Codes;
  } Cases[] = {
      {"plain characters", {Typed('a'), Typed(0xFF), Typed(0x20AC)}, {'a', 0xFF}},
      {"shifted", {KeyDown(Key::Shift), Typed('A'), KeyUp(Key::Shift)}, {0x200, 0x200 | 'A'}},
      {"Ctrl with a letter",
       {KeyDown(Key::Control), Typed(1, true), Typed(26, true), KeyUp(Key::Control)},
       {0x400, 0x400 | 'a', 0x400 | 'z'}},
      {"Ctrl with other keys",
       {KeyDown(Key::Control), Typed(1, false), Typed('1'), Typed(10), KeyUp(Key::Control)},
       {0x400}},
      {"Alt types nothing", {KeyDown(Key::Alt), Typed('a'), KeyUp(Key::Alt)}, {0x800}},
      {"AltGr: Ctrl and Alt, then the character",
       {KeyDown(Key::AltGr), Typed('@'), KeyUp(Key::AltGr), Typed('x')},
       {0x400, 0xC00, 0xC00 | '@', 'x'}},
      {"Enter, Backspace, Escape", {Typed(13), Typed(8), Typed(27)}, {13, 8, 27}},
  };
  for (const auto& Case : Cases) {
    Log.clear();
    Send(Case.Script);
    EXPECT_EQ(Keys(), Case.Codes) << Case.Name;
    EXPECT_EQ(Frame->ModifierKeys, 0) << Case.Name;
  }
}

TEST_F(MainFrameScriptTest, TheWheelCarriesItsRemainder) {
  Create();
  OpenRecordingDialog();
  // The wheel event has no position of its own; its steps go to MouseX and MouseY, so the pointer
  // is moved first. The dialog logs positions less (50,40), which makes (60,60) into (10,20).
  HandleMouseMove(60, 60);
  Log.clear();
  // Half a notch: 60 / 120 gives no step and the 60 is kept. The next 60 completes the notch.
  Send({Wheel(60)});
  EXPECT_TRUE(Log.empty());
  Send({Wheel(60)});
  EXPECT_EQ(Log, std::vector<std::string>{"action(10,20,1)"});
  Log.clear();
  // 240 gives two steps of action 1 and -120 gives one of action 2. Then -50 gives no step and
  // stays as the remainder, which the +50 brings back to 0.
  Send({Wheel(240), Wheel(-120), Wheel(-50), Wheel(50)});
  EXPECT_EQ(Log, (std::vector<std::string>{"action(10,20,1)", "action(10,20,1)", "action(10,20,2)"}));
  EXPECT_EQ(WheelRemainder, 0);
}

TEST_F(MainFrameScriptTest, OneCaptureForBothButtonsAndALostCaptureEndsThePresses) {
  CScriptWindow& W = Create();
  OpenRecordingDialog();
  // The second left press is ignored because the button already counts as down. The right press
  // finds the capture taken, and the left release keeps it for the right button, so the window
  // sees a single change.
  Send({Button(Type::ButtonDown, MouseButton::Left, 60, 50), Button(Type::ButtonDown, MouseButton::Left, 61, 50),
        Button(Type::ButtonDown, MouseButton::Right, 60, 50), Button(Type::ButtonUp, MouseButton::Left, 60, 50)});
  EXPECT_EQ(W.CaptureChanges, std::vector<bool>{true});
  // The first release gives the capture back; the second finds no press and does nothing. A right
  // press logs nothing itself, its line comes with the release.
  Send({Button(Type::ButtonUp, MouseButton::Right, 62, 52), Button(Type::ButtonUp, MouseButton::Right, 62, 52)});
  EXPECT_EQ(W.CaptureChanges, (std::vector<bool>{true, false}));
  EXPECT_EQ(Log, (std::vector<std::string>{"down(10,10,0)", "up(10,10,0)", "right(12,12,0)"}));
  // A double click presses as well; losing the capture releases both.
  Log.clear();
  // CaptureLost carries no position, so the frame asks the window for the pointer: (70,80) is
  // logged as (20,40), not where the presses were.
  W.PointerX = 70;
  W.PointerY = 80;
  Send({Button(Type::ButtonDown, MouseButton::Left, 60, 50, true), Button(Type::ButtonDown, MouseButton::Right, 60, 50),
        Plain(Type::CaptureLost)});
  // The left button is released first, then the right one, and only after the second is the
  // capture given up.
  EXPECT_EQ(Log, (std::vector<std::string>{"double(10,10,0)", "up(20,40,0)", "right(20,40,0)"}));
  EXPECT_FALSE(LeftButtonDown);
  EXPECT_FALSE(RightButtonDown);
  EXPECT_FALSE(W.Captured);
}

// The scripted screen is 1280 x 1024 and the borders add 8 and 24, so 600 x 500 becomes 608 x 524
// at ((1280 - 608) / 2, (1024 - 524) / 2) = (336, 250). A rectangle fits while x + width is at
// most 1280: 580 + 700 does, 581 + 700 does not. 500 + 600 = 1100 runs below the bottom.
TEST_F(MainFrameScriptTest, PlacementOfTheWindow) {
  const struct {
    const char* Name;
    TWindowedMode Saved;
    TRect Placed;
  } Cases[] = {
      {"first run: the centred 600 x 500 client area", {-1, -1, 0, 0, false}, {336, 250, 608, 524}},
      {"a saved rectangle that fits", {100, 50, 700, 600, false}, {100, 50, 700, 600}},
      {"reaching exactly to the right edge", {580, 0, 700, 600, false}, {580, 0, 700, 600}},
      {"one pixel more", {581, 0, 700, 600, false}, {336, 250, 608, 524}},
      {"below the bottom", {0, 500, 700, 600, false}, {336, 250, 608, 524}},
  };
  for (const auto& Case : Cases) {
    // Every case starts from a new frame. The old one goes first, so that its ExitControl still
    // finds the main window and the surface, and these are then taken down by hand.
    Frame.reset();
    delete MainWindow;
    MainWindow = nullptr;
    if (curSurface != nullptr) SurfaceExitInstance();
    Frame = std::make_unique<CMainFrame>(false);
    // Set after the frame is made, because its constructor stores -1, -1 as the placement, and
    // before Create, which reads it.
    Settings.WindowedMode = Case.Saved;
    CScriptWindow& W = Create();
    ASSERT_FALSE(W.Moves.empty()) << Case.Name;
    EXPECT_EQ(W.Moves.back(), Case.Placed) << Case.Name;
    EXPECT_EQ(W.MinimumSize, (TSize{600, 500}));
    // OnCreate reads the client size before it moves the window. The scripted window reports no
    // Resized after the move, so the size stays at 640.
    EXPECT_EQ(MainWindowWidth, 640);  // the window's client area when it was made
  }
  // Destroying the window stores its normal rectangle.
  Window->setWindowRect(10, 20, 808, 624);
  // The flag is stored beside the normal rectangle, not instead of it, so the window can later be
  // restored to 808 x 624.
  Window->Maximised = true;
  Frame->DestroyWindow();
  EXPECT_EQ(Settings.WindowedMode.x, 10);
  EXPECT_EQ(Settings.WindowedMode.y, 20);
  EXPECT_EQ(Settings.WindowedMode.Width, 808);
  EXPECT_EQ(Settings.WindowedMode.Height, 624);
  EXPECT_TRUE(Settings.WindowedMode.Maximised);
  EXPECT_TRUE(Loop.QuitRequested());
}

TEST_F(MainFrameScriptTest, ASmallerWindowSnapsBackAndTheDisplayChangeRecentres) {
  CScriptWindow& W = Create();
  // 908 x 724 less the borders of 8 and 24 is a client area of 900 x 700.
  W.setWindowRect(10, 10, 908, 724);
  // 500 x 400 is below the minimum: the main window gets 600 x 500, and the outer rectangle
  // becomes 608 x 524 with its corner kept at (10,10).
  Send({Plain(Type::Resized, 500, 400)});
  EXPECT_EQ(W.Moves.back(), (TRect{10, 10, 608, 524}));
  EXPECT_EQ(MainWindowWidth, 600);
  EXPECT_EQ(MainWindowHeight, 500);
  Send({Plain(Type::Resized, 900, 700)});
  EXPECT_EQ(MainWindowWidth, 900);
  // Minimising must not shrink the main window, so the last width stays.
  Send({Plain(Type::Minimized)});
  EXPECT_EQ(MainWindowWidth, 900);
  // The 608 x 524 window is larger than 600 x 480, so it is placed anew. The scripted window still
  // reports its own 1280 x 1024 screen, and the centring uses that.
  Send({Plain(Type::DisplayChanged, 600, 480)});
  EXPECT_TRUE(DisplayChanged);
  EXPECT_EQ(W.Moves.back(), (TRect{(1280 - 608) / 2, (1024 - 524) / 2, 608, 524}));
}

TEST_F(MainFrameScriptTest, ClosePaths) {
  Create();
  // In the game: the exit dialog instead, or nothing while a dialog is open;
  // Alt+F4 asks the same way and is no key event.
  SetConnectionState(GAME_RUNNING);
  // While the game runs, the close request is answered with a queued exit dialog and the window
  // stays.
  Send({Plain(Type::Close)});
  EXPECT_FALSE(Loop.QuitRequested());
  EXPECT_EQ(QueuedTypes(), std::vector<int>{MSG_EXIT_DIALOG});
  GUIMessageQueue.ClearMessages();
  OpenRecordingDialog();
  // Both requests, Alt+F4 and Close, find a dialog open: nothing is queued, and of the keys only
  // Alt reaches the dialog.
  Send({KeyDown(Key::Alt), KeyDown(Key::F4), KeyUp(Key::Alt), Plain(Type::Close)});
  EXPECT_EQ(Keys(), std::vector<int>{0x800});
  EXPECT_FALSE(Loop.QuitRequested());
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
  // The controller's own close does not ask.
  RequestClose();
  EXPECT_FALSE(Loop.QuitRequested());  // posted, as the system's close message
  Loop.RunOnce(false);
  EXPECT_TRUE(Loop.QuitRequested());
  // The window is hidden, not destroyed, so the pointer can still be used here.
  EXPECT_FALSE(Window->Shown);
}

TEST_F(MainFrameScriptTest, OutsideTheGameTheWindowClosesAtOnceEvenWithADialog) {
  Create();
  OpenRecordingDialog();
  // No game is running, so the request is granted directly, without going through the loop as
  // RequestClose does.
  Send({Plain(Type::Close)});
  EXPECT_TRUE(Loop.QuitRequested());
}

TEST_F(MainFrameScriptTest, QuittingForThePatcherNeedsThePatcher) {
  Create();
  // The inner catch checks the code and throws again, since EXPECT_THROW itself sees only the
  // type.
  EXPECT_THROW(
      {
        try {
          ExitForPatch();
        } catch (PROGRAM_ERROR Code) {
          EXPECT_EQ(Code, 24);
          throw;
        }
      },
      PROGRAM_ERROR);
  // The throw comes before the flag is set, so a missing patcher leaves the game open as it was.
  EXPECT_FALSE(ForceClose);
  // Only the file's presence is checked, so its content does not matter.
  std::ofstream(GetFilePath(PATCHER_FILE, false)) << "#!/bin/sh\n";
  ExitForPatch();
  EXPECT_TRUE(ForceClose);
  Loop.RunOnce(false);
  EXPECT_TRUE(Loop.QuitRequested());
}

TEST_F(MainFrameScriptTest, FullScreenAndBackAndTheFocus) {
  CScriptWindow& W = Create();
  W.setWindowRect(100, 100, 708, 624);
  // Gives the loss of focus something to forget: a last key, and below a held Shift.
  HandleKey(GUIKEY_UP);
  Frame->ModifierKeys = GUIKEY_SHIFT;
  SetFullScreen(FULLSCREEN_MODE);
  EXPECT_EQ(Settings.ViewMode, FULLSCREEN_MODE);
  EXPECT_TRUE(W.Popup);
  EXPECT_EQ(W.Moves.back(), (TRect{0, 0, 1280, 1024}));
  EXPECT_NE(std::find(Surface->Calls.begin(), Surface->Calls.end(), "InitDevice(2, 1)"), Surface->Calls.end());
  // In full screen the controller gets screen coordinates.
  OpenRecordingDialog();
  Send({Button(Type::ButtonDown, MouseButton::Left, 60, 50)});
  // The client origin (4,20) is added: 60 + 4 - 50 = 14 and 50 + 20 - 40 = 30. 512 is 0x200, the
  // held Shift.
  EXPECT_EQ(Log.back(), "down(14,30,512)");
  // No ButtonUp was sent, so the dialog, the action state and the press are cleared by hand.
  CloseModalWindow();
  SetActionState(ACTIONSTATE_NONE);
  LeftButtonDown = false;
  // Losing the focus leaves full screen and forgets the keys.
  Send({Plain(Type::FocusLost)});
  EXPECT_EQ(Settings.ViewMode, WINDOWED_MODE);
  EXPECT_FALSE(W.Popup);
  EXPECT_EQ(W.Moves.back(), (TRect{100, 100, 708, 624}));
  EXPECT_EQ(Frame->ModifierKeys, 0);
  EXPECT_EQ(LastKeyCode, 0);
}

TEST_F(MainFrameScriptTest, TitleAndPointer) {
  CScriptWindow& W = Create();
  UpdateWindowTitle("Lady Test");
  EXPECT_EQ(W.Title, "Orvek - Lady Test");
  UpdateWindowTitle("");
  EXPECT_EQ(W.Title, "Orvek");
  SetActionState(ACTIONSTATE_LENS_HELP);
  Frame->UpdateCursor();
  EXPECT_EQ(W.Pointer, platform::window::PointerShape::Magnifier);
  EXPECT_TRUE(W.CursorVisible);
  SetActionState(ACTIONSTATE_USE_WITH);
  // MouseEntered takes the same path as the direct call above, through OnSetCursor.
  Send({Plain(Type::MouseEntered)});
  EXPECT_EQ(W.Pointer, platform::window::PointerShape::Target);
  SetActionState(ACTIONSTATE_NONE);
  Settings.WindowsMousepointer = false;  // the frame draws its own
  Frame->UpdateCursor();
  EXPECT_FALSE(W.CursorVisible);
  // Settings is global, so the value is put back.
  Settings.WindowsMousepointer = true;
}

TEST_F(MainFrameScriptTest, OnlyTheOperatorsWebPagesAreOpened) {
  TInstallSettings Install = GetDefaultInstallSettings();
  Install.WebHost = "www.example.org";
  SetInstallSettings(Install);
  // The accepted addresses vary in scheme, letter case, port and what follows the host. The
  // refused ones have another scheme or host, a user part before the host, a port that is empty or
  // no number, or a space, line break or backslash.
  const struct {
    const char* Address;
    bool Opened;
  } Cases[] = {
      {"https://www.example.org/account?name=a%20b&x=1", true},
      {"HTTP://WWW.Example.ORG:8080/", true},
      {"https://www.example.org", true},
      {"https://www.example.org#help", true},
      {"ftp://www.example.org/", false},
      {"javascript:alert(1)", false},
      {"https://evil.example/", false},
      {"https://www.example.org.evil.example/", false},
      {"https://www.example.org@evil.example/", false},
      {"https://user@www.example.org/", false},
      {"https://www.example.org:/", false},
      {"https://www.example.org:80a/", false},
      {"https://www.example.org/a b", false},
      {"https://www.example.org/\n--help", false},
      {"https://www.example.org\\@evil.example/", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  std::vector<std::string> Opened;
  // No window exists yet: in windowed mode OpenURL needs none.
  SetWebOpener([&](const std::string& Address) {
    Opened.push_back(Address);
    return true;
  });
  for (const auto& Case : Cases) {
    Opened.clear();
    OpenURL(Case.Address);
    EXPECT_EQ(Opened.size(), Case.Opened ? 1u : 0u) << Case.Address;
    if (Case.Opened) {
      // The address must arrive unchanged, with its own letter case.
      EXPECT_EQ(Opened[0], Case.Address);
    }
  }
  // A browser that cannot be started is no error of ours; full screen is
  // left first.
  CScriptWindow& W = Create();
  SetFullScreen(FULLSCREEN_MODE);
  SetWebOpener([](const std::string&) { return false; });
  EXPECT_NO_THROW(OpenURL("https://www.example.org/"));
  EXPECT_EQ(Settings.ViewMode, WINDOWED_MODE);
  EXPECT_FALSE(W.Popup);
}

TEST_F(MainFrameScriptTest, ABrowserThatCannotStartIsOneLineOnStandardErrorAndNoErrorReport) {
  TInstallSettings Install = GetDefaultInstallSettings();
  Install.WebHost = "www.example.org";
  SetInstallSettings(Install);
  Create();
  LoadGraphics();    // the pump draws its frame
  SetWebOpener({});  // the desktop's own opener from PATH
  // The environment belongs to the whole process, so PATH is kept and put back after the loop.
  // getenv returns null for an unset variable, which must not reach std::string.
  const std::string OldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  // No opener at all, and one that cannot be executed.
  const std::filesystem::path Empty = Folder / "bin-empty", Broken = Folder / "bin-broken";
  std::filesystem::create_directories(Empty);
  std::filesystem::create_directories(Broken);
  {
    // The inner block closes the file before it is run; a file still open for writing cannot be
    // executed on Linux, and the failure would then have another cause than the absent
    // interpreter.
    std::ofstream Opener(Broken / "xdg-open");
    Opener << "#!/nonexistent/interpreter\n";
  }
  std::filesystem::permissions(Broken / "xdg-open", std::filesystem::perms::owner_all);
  for (const std::filesystem::path& Bin : {Empty, Broken}) {
    SCOPED_TRACE(Bin.filename().string());
    ::setenv("PATH", Bin.c_str(), 1);
    testing::internal::CaptureStderr();
    // Sent through the queue, so that an exception or report on the way from the message to
    // OpenURL would show as well.
    GUIMessageQueue.PushMessage({MSG_OPEN_URL, MessageText("https://www.example.org/account/management?"), 0});
    ProcessGUIMessage();
    const std::string Said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(GUIMessageQueue.IsEmpty());
    EXPECT_EQ(std::count(Said.begin(), Said.end(), '\n'), 1) << Said;
    EXPECT_NE(Said.find("the web browser could not be started"), std::string::npos) << Said;
    // The path of the address must not appear in the line on standard error.
    EXPECT_EQ(Said.find("account"), std::string::npos) << Said;
    EXPECT_EQ(GetNumberOfErrorReports(), 0) << GetErrorReportText(0);
    EXPECT_FALSE(UserFileExists("Error.txt"));
  }
  ::setenv("PATH", OldPath.c_str(), 1);
}

// The frame's lines of a crash record tell where the player stands; no byte
// of any packet is written there.
TEST_F(MainFrameScriptTest, CrashRecordsNameThePlayersPlaceAndNoPacketBytes) {
  std::vector<std::string> Lines;
  // With a player id of 0 the section adds no line at all.
  SetPlayerID(0);
  GetCrashReportSections().MainFrameLines(Lines);
  EXPECT_TRUE(Lines.empty());
  TCreature* Player = AssignCreatureSlot(0, 0x10000001);
  Player->SetPosition(32000, 32001, 7);
  SetPlayerID(0x10000001);
  GetCrashReportSections().MainFrameLines(Lines);
  EXPECT_EQ(Lines, std::vector<std::string>{"Player Position: [32000,32001,7]"});
  // 0x64 is 100 in decimal, the form in which the record lists packet types.
  RecordPacketType(0x64);
  const std::vector<std::string> Record = BuildCrashReportLines(TMyException(__FILE__, __LINE__, "a fault"),
                                                                "Thu Jan  1 00:00:00 1970", GetCrashReportSections());
  bool PacketTypes = false;
  for (const std::string& Line : Record) {
    // rfind with position 0 tests whether the line starts with the text. No line may start with
    // "Last Packet:", while the list of types must be there.
    EXPECT_NE(Line.rfind("Last Packet:", 0), 0u) << Line;
    PacketTypes = PacketTypes || Line.rfind("Last Packet Types: 100", 0) == 0;
  }
  EXPECT_TRUE(PacketTypes);
  // The player, the creature table and the packet types are globals, so they are emptied for the
  // next test.
  SetPlayerID(0);
  ClearCreatureTable();
  ClearPacketTypes();
}

}  // namespace
