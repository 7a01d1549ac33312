// Test support of the shell's frame, routing, tick and pump tests: an
// application folder with the three data files written by the tools, a user
// folder, the GUI thread's event loop on a fake clock, the recording surface
// as the renderer, fatal exits turned into a C++ exception, a window that
// logs what reaches it, and a scripted frame window. Used by tests only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "dialogs/Dialogs.h"
#include "graphics/FakeFonts.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsFixture.h"
#include "graphics/RecordingSurface.h"
#include "graphics/SpriteFile.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "gui/GUI.h"
#include "gui/Help.h"
#include "platform/events/EventLoop.h"
#include "platform/sys/Clock.h"
#include "protocol/Connection.h"
#include "protocol/MessageQueue.h"
#include "shell/AppFolderFixture.h"
#include "shell/Control.h"
#include "shell/FrameWindow.h"
#include "shell/GameControl.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"
#include "shell/SettingsFile.h"
#include "shell/Status.h"
#include "sidepanel/ContextMenus.h"
#include "support/ErrorReports.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/StaticObjects.h"
#include "support/Utils.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"
#include "world/Automap.h"

// A fatal exit as the tests see it: the box's text and the exit code.
struct TFatalExit {
  std::string Text;
  int Code;
};

// A window that logs every event it gets ("slot(x,y,extra)"), and can end
// itself (set the action state) when it gets one.
class CRecordingWindow : public CGUIComposite {
 public:
  CRecordingWindow(std::vector<std::string>& Log, int W = 200, int H = 100) : Log(Log) { setSize(W, H); }

  bool handleMouseMove(int X, int Y) override { return add("move", X, Y, 0); }
  bool handleLeftButtonDown(int X, int Y, int M) override { return add("down", X, Y, M); }
  bool handleLeftButtonUp(int X, int Y, int M) override { return add("up", X, Y, M); }
  bool handleLeftButtonDoubleClick(int X, int Y, int M) override { return add("double", X, Y, M); }
  bool handleRightButtonUp(int X, int Y, int M) override { return add("right", X, Y, M); }
  bool handleMouseAction(int X, int Y, int A) override { return add("action", X, Y, A); }
  void handleMouseIdle(int X, int Y) override {
    add("idle", X, Y, 0);
    if (!Tooltip.empty()) SetTooltipText(Tooltip);
  }
  bool handleHelpRequest(int X, int Y) override {
    add("help", X, Y, 0);
    SetHelpContext(HelpHandle);
    return true;
  }
  void handleKey(int Key) override { add("key", Key, 0, 0); }

  std::vector<std::string>& Log;
  // The action state the window sets after each event (-1: none).
  int EndState = -1;
  std::string Tooltip;
  int HelpHandle = 0;

 private:
  bool add(const char* Slot, int X, int Y, int Extra) {
    Log.push_back(std::string(Slot) + "(" + std::to_string(X) + "," + std::to_string(Y) + "," + std::to_string(Extra) +
                  ")");
    if (EndState >= 0) SetActionState(EndState);
    return true;
  }
};

// A root window of 600 x 500 in title mode without the title screen (which
// needs the picture file), holding only a console of no size whose input
// flag the controller sets.
class CEmptyMainWindow : public CMainWindow {
 public:
  CEmptyMainWindow() : CMainWindow(600, 500) {
    while (FirstChild != nullptr) deleteChild(FirstChild);
    TitleWindow = nullptr;
    ConsoleWindow = new CConsoleWindow;
    ConsoleWindow->QuietUntilTick = 0;  // past the quiet period
    addChildLast(ConsoleWindow);
  }
};

// The root window, logging the keys that reach it.
class CKeyLoggingMainWindow : public CEmptyMainWindow {
 public:
  CKeyLoggingMainWindow(std::vector<std::string>& Log) : Log(Log) {}
  void handleKey(int Key) override { Log.push_back("root key(" + std::to_string(Key) + ")"); }
  std::vector<std::string>& Log;
};

// The frame's window for the frame's tests: a window of a given screen and
// border that only records what the frame asks of it.
class CScriptWindow : public CFrameWindow {
 public:
  TWindowHandle handle() override { return nullptr; }
  void translate(const SDL_Event&, std::vector<platform::window::WindowEvent>&) override {}
  void setTitle(const std::string& NewTitle) override { Title = NewTitle; }
  void setIcon() override { IconSet = true; }
  void show(bool Maximized) override {
    Shown = true;
    Maximised = Maximized;
  }
  void hide() override { Shown = false; }
  void clientSize(int* W, int* H) override { *W = Width, *H = Height; }
  void clientOrigin(int* OX, int* OY) override { *OX = X + Border, *OY = Y + TitleBar; }
  void windowRect(int* OX, int* OY, int* W, int* H) override {
    *OX = X, *OY = Y, *W = Width + 2 * Border, *H = Height + TitleBar + Border;
  }
  void setWindowRect(int NX, int NY, int W, int H) override {
    X = NX, Y = NY, Width = W - 2 * Border, Height = H - TitleBar - Border;
    Moves.push_back({NX, NY, W, H});
  }
  void normalRect(int* OX, int* OY, int* W, int* H) override { windowRect(OX, OY, W, H); }
  bool maximized() override { return Maximised; }
  void setMinimumClientSize(int W, int H) override { MinimumSize = TSize{W, H}; }
  void screenSize(int* W, int* H) override { *W = ScreenWidth, *H = ScreenHeight; }
  void setPopupStyle(bool Style) override { Popup = Style; }
  void cursorPosition(int* PX, int* PY) override { *PX = PointerX, *PY = PointerY; }
  void captureMouse(bool Capture) override {
    if (Capture != Captured) CaptureChanges.push_back(Capture);
    Captured = Capture;
  }
  void setCursor(platform::window::PointerShape Shape) override { Pointer = Shape; }
  void showCursor(bool Visible) override { CursorVisible = Visible; }

  // The window manager's frame: Border on three sides, TitleBar above.
  int Border = 4;
  int TitleBar = 20;
  int X = 0, Y = 0, Width = 640, Height = 480;
  int ScreenWidth = 1280, ScreenHeight = 1024;
  int PointerX = -1, PointerY = -1;
  std::string Title;
  bool Shown = false, Maximised = false, IconSet = false, Popup = false, Captured = false;
  bool CursorVisible = true;
  platform::window::PointerShape Pointer = platform::window::PointerShape::Arrow;
  TSize MinimumSize;
  std::vector<TRect> Moves;
  std::vector<bool> CaptureChanges;
};

class ShellFixture : public ::testing::Test {
 protected:
  // The console measures its captions (LoadGraphics loads real fonts).
  TFakeFonts FakeFonts;

  ShellFixture() : Loop([this] { return Now; }) {}

  void SetUp() override {
    // The program's static objects before anything that they reset when
    // their first use builds them (the GUI look among them).
    ConstructStaticObjects();
    Folder = std::filesystem::temp_directory_path() /
             ("orvek-shell-" + std::to_string(std::random_device()()) + "-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(Folder / "user");
    std::filesystem::create_directories(Folder / "app");
    ::setenv("XDG_CACHE_HOME", (Folder / "cache").c_str(), 1);
    InitPaths((Folder / "user").c_str());
    FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", (Folder / "app").c_str());
    // What an earlier test or run of the client left behind.
    ResetClientRun();
    // The automap cache as the program's start links it up: the game
    // screen's automap window reads it.
    ResetAutomapCache();
    Settings.ViewMode = WINDOWED_MODE;
    // The client's status as the program starts it (the time of the last
    // report that an earlier test sent among it), and no renderer yet.
    InitStatus(false);
    SurfaceExitInstance();
    InitGuiImageRects();
    // The renderer's surface, made when GetCurrentSurface first asks.
    SetSurfaceMaker([this](int) { return Surface = new CRecordingSurface; });
    SetFatalErrorHandlers({{},
                           [this](const char* Text, const char*) { FatalText = Text; },
                           [this](int Code) {
                             throw TFatalExit{FatalText, Code};
                           }});
  }

  void TearDown() override {
    if (GraphicsLoaded) FreeGraphics();
    GraphicsLoaded = false;
    CloseModalWindow();
    delete MainWindow;
    MainWindow = nullptr;
    if (curSurface != nullptr) SurfaceExitInstance();
    SetSurfaceMaker(nullptr);
    SetFatalErrorHandlers({});
    FreeGuiImageRects();
    GUIMessageQueue.ClearMessages();
    ResetGUIBoundary();
    ResetInputRouting();
    SetActionState(ACTIONSTATE_NONE);
    SetConnectionState(OFFLINE);
    std::error_code Ignored;
    std::filesystem::remove_all(Folder, Ignored);
  }

  // The three data files in the application folder.
  void WriteDataFiles() {
    tools::dat::world::SaveTestWorld(GetFilePath(OBJECTDATA_FILE, false));
    tools::dat::SaveBytes(
        GetFilePath(SPRITE_FILE, false),
        tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(tools::dat::world::SpriteCount())));
    tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false),
                          tools::gfx::EncodePictures(GraphicsFixture::StandardPictures()));
  }

  // The data files loaded and the look set: the title and game screens draw
  // from them, and the dialogs measure their texts with the fonts.
  void LoadGraphics() {
    if (GraphicsLoaded) return;
    WriteDataFiles();
    LoadSpriteFile();
    LoadPictureFile();
    InitGUILook();
    GetCurrentSurface()->InitSurfaces();
    InitVideoCaches();
    GraphicsLoaded = true;
  }
  bool GraphicsLoaded = false;

  // The caption of the open modal dialog ("" when none is open).
  static std::string ModalCaption() {
    auto* Dialog = dynamic_cast<CGUIModalDialog*>(ModalWindow);
    return Dialog != nullptr ? Dialog->Caption : "";
  }

  std::string ReadUserFile(const std::string& Name) const {
    std::ifstream In(Folder / "user" / Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }
  bool UserFileExists(const std::string& Name) const { return std::filesystem::exists(Folder / "user" / Name); }

  // The root window at 600 x 500 and a recording window opened as the modal
  // dialog (state 11) at (50, 40).
  CRecordingWindow* OpenRecordingDialog(int State = ACTIONSTATE_MODAL_DIALOG) {
    if (MainWindow == nullptr) MainWindow = new CEmptyMainWindow;
    auto* Window = new CRecordingWindow(Log);
    Window->setPosition(50, 40);
    ModalWindow = Window;
    SetActionState(State);
    return Window;
  }

  // The types of the queued messages, front first.
  std::vector<int> QueuedTypes() {
    std::vector<int> Types;
    std::vector<CMessageQueue::TMessageData> Kept;
    while (!GUIMessageQueue.IsEmpty()) {
      CMessageQueue::TMessageData* Message = GUIMessageQueue.PopMessage();
      Types.push_back(Message->Type);
      Kept.push_back(*Message);
      delete Message;
    }
    for (const auto& Message : Kept) GUIMessageQueue.PushMessage(Message);
    return Types;
  }

  int Presents() const {
    int Count = 0;
    if (Surface == nullptr) return 0;
    for (const std::string& Call : Surface->Calls) Count += Call == "Present()";
    return Count;
  }

  std::filesystem::path Folder;
  uint64_t Now = 100000;
  platform::EventLoop Loop;
  platform::sys::FakeClock Clock;
  CRecordingSurface* Surface = nullptr;
  std::string FatalText;
  std::vector<std::string> Log;
};
