// A frame of the side panel at its fullest on the pixel-copying engine in a
// real window (needs a display; Xvfb will do): 16 container windows, each a
// full page of 20 objects (stacks with their counts), and the battle list
// with 50 creatures in view, against a frame of 16.7 ms. Drawn with and
// without presenting the frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/SurfaceDX.h"
#include "gui/GUI.h"
#include "platform/window/MainWindow.h"
#include "sidepanel/ContentWindows.h"
#include "sidepanel/ContentWindowsAttack.h"
#include "sidepanel/DialogWindow.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/StaticObjects.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/DemoSprites.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"
#include "world/Creatures.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"
#include "world/tcontainerview.h"

namespace {

namespace w = tools::dat::world;

constexpr int WIDTH = 1280, HEIGHT = 1024;
constexpr int CONTAINERS = 16, CREATURES = 50;
constexpr uint32_t PLAYER_ID = 0x10000001;

// The constructor brings up the paths, the picture files, the window, the engine and the scene in
// that order; the destructor takes them down again. After a failed window creation the object
// still exists, with Ok false and Engine null, and the destructor has to cope with that half-built
// state.
class TSidePanelBench {
 public:
  TSidePanelBench() {
    ConstructStaticObjects();
    // Saved before the folder is redirected below, because the destructor puts the old path back.
    FormatText(SavedFolder, PATH_BUFFER_SIZE, "%s", ApplicationFolder);
    // The process id in the name keeps two benchmarks running at once from writing into, or
    // removing, the same folder.
    Root = std::filesystem::temp_directory_path() / ("orvek-side-frame-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(Root / "user");
    InitPaths((Root / "user").c_str());
    FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", Root.c_str());
    // The skin rectangles must exist first: the loop below lays out the picture file from them.
    InitGuiImageRects();
    std::vector<tools::gfx::SkinRect> Rects;
    for (int Skin = 0; Skin < LASTSKIN; ++Skin)
      Rects.push_back({Skins[Skin].x, Skins[Skin].y, Skins[Skin].width, Skins[Skin].height});
    tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false),
                          tools::gfx::EncodePictures(tools::gfx::BuildPictureFile(Rects)));
    tools::dat::SaveBytes(GetFilePath(SPRITE_FILE, false),
                          tools::gfx::EncodeSprites(tools::gfx::BuildDemoSprites(w::BuildTestWorld())));
    w::SaveTestWorld(GetFilePath(OBJECTDATA_FILE, false));

    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", WIDTH, HEIGHT, &Error);
    // Leaves before the engine and the scene exist; BM_SidePanelFrame sees Ok still false and
    // skips.
    if (!Window) return;
    Window->show();
    Handle = Window.get();
    SetDefaultSettings();
    Settings.ConfineFramerate = 250;  // no limit: Present does not wait
    // The surface maker hands out this same object whatever it is asked for, so Frame can call the
    // engine directly while the windows draw through the program's own surface calls.
    Engine = new CSurfaceDX;
    SetSurfaceMaker([this](int) { return Engine; });
    Engine->InitSurfaces();
    Engine->InitDevice(&Handle, WINDOWED_MODE, nullptr, false);
    LoadSpriteFile();
    LoadPictureFile();
    InitVideoCaches();
    InitGUILook();
    LoadObjectTypes(GetFilePath(OBJECTDATA_FILE, false));
    Build();
    // Set last, so that it is true only when the whole setup has run.
    Ok = true;
  }
  ~TSidePanelBench() {
    // The windows go first, while the container views and creatures they show still exist.
    Windows.clear();
    TContainerViewManager::getInstance()->CloseAllViews();
    ClearCreatureTable();
    ResetPlayerData();
    FreeObjectTypes();
    // Null when no window could be opened; then there are no surfaces or graphics to release.
    if (Engine != nullptr) {
      Engine->ExitSurfaces();
      FreeGraphics();
      SurfaceExitInstance();
      SetSurfaceMaker(nullptr);
    }
    FreeGuiImageRects();
    Window.reset();
    FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", SavedFolder);
    std::error_code Ignored;
    // The overload with an error code does not throw when the folder can't be removed, as a
    // destructor must not.
    std::filesystem::remove_all(Root, Ignored);
  }

  // Sixteen full containers in four columns of four, the battle list in a
  // fifth column as tall as the window.
  void Build() {
    ResetPlayerData();
    PlayerPositionX = PlayerPositionY = 1000;
    PlayerPositionZ = 7;
    SetPlayerID(PLAYER_ID);
    AssignCreatureSlot(0, PLAYER_ID)->OnMap = true;
    const int Things[] = {w::GoldCoin, w::Arrow, w::Vial, w::Parcel, w::Rope, w::Backpack, w::Candle};
    for (int Id = 0; Id < CONTAINERS; ++Id) {
      TContainerView* View = TContainerViewManager::getInstance()->OpenView(
          Id, TObjectInstance(w::Backpack, 0), "backpack " + std::to_string(Id), Id > 0, true, false, 20, 0, 0);
      for (int i = 0; i < 20; ++i) {
        // Shifts the seven types by one per container: slot 5 of container 3 holds Things[8 % 7],
        // an arrow.
        const int Type = Things[(Id + i) % 7];
        // Stackable types get a count from 1 to 100, so that the numbers are drawn too: slot 8 has
        // 1 + 104 % 100 = 5. The others get 0.
        View->InsertObject(i, TObjectInstance(Type, GetTypeFlag(Type, CUMULATIVE) ? 1 + (i * 13) % 100 : 0));
      }
      Windows.emplace_back(CreateContainerWindow(Id));
      Windows.back()->setSize(176, 192 + GetContentWindowFrameHeight());
      // Must be pushed once per window, in the same order, since Frame pairs the two lists by
      // index. Container 6 goes to column 2, row 1, at x = 360.
      Places.push_back({(Id % 4) * 180, (Id / 4) * (192 + GetContentWindowFrameHeight() + 4)});
    }
    for (int i = 0; i < CREATURES; ++i) {
      TCreature* C = AssignCreatureSlot(0, 0x40000000u + static_cast<uint32_t>(i));
      char Name[CREATURE_NAME_LENGTH + 1];
      std::snprintf(Name, sizeof Name, "%s %d", i % 2 ? "Rat of the Sewers" : "Wandering Knight", i);
      CopyText(C->Name, Name, CREATURE_NAME_LENGTH);
      // Spreads the creatures over x 993 to 1007 and y 995 to 998, around the player but never on
      // his field: creature 49 stands at (997, 998).
      C->SetPosition(1000 - 7 + i % 15, 1000 - 5 + i / 15, 7);
      C->OnMap = true;
      C->Health = 10 + i % 90;
      C->OutfitType = i % 2 ? w::Rat : w::Human;
      C->PKFlag = i % 3;
      C->RebuildAnimations();
    }
    Windows.emplace_back(CreateBattleWindow());
    Windows.back()->setSize(176, HEIGHT - 8);
    // The fourth container column ends at 3 * 180 + 176 = 716, so the list at 720 overlaps none; 4
    // + 1016 leaves 4 pixels below it.
    Places.push_back({4 * 180, 4});
  }

  void Frame(bool Present) {
    // Runs in each frame and so counts in the measured time, as does the fill of the whole screen.
    Engine->InitDevice(&Handle, WINDOWED_MODE, nullptr, false);
    Engine->FillRectangle(SCREEN_SURFACE, TRect{0, 0, WIDTH, HEIGHT}, 40, 36, 32, 255);
    for (size_t i = 0; i < Windows.size(); ++i) Windows[i]->draw(SCREEN_SURFACE, Places[i].x, Places[i].y);
    if (Present) Engine->Present();
  }

  bool Ok = false;

 private:
  char SavedFolder[PATH_BUFFER_SIZE] = {};
  std::filesystem::path Root;
  std::unique_ptr<platform::window::MainWindow> Window;
  // A member and not a local, because InitDevice is given its address, again in each frame.
  TWindowHandle Handle = nullptr;
  CSurfaceDX* Engine = nullptr;
  std::vector<std::unique_ptr<CContentWindow>> Windows;
  std::vector<TPoint> Places;
};

// Arg: presented.
void BM_SidePanelFrame(benchmark::State& State) {
  // Built outside the timed loop, so the setup does not count.
  TSidePanelBench Bench;
  if (!Bench.Ok) {
    State.SkipWithError("no display");
    return;
  }
  const bool Present = State.range(0) != 0;
  for (auto _ : State) Bench.Frame(Present);
  // Only reported beside the measured time; nothing compares the two.
  State.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_SidePanelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
