// A full frame of the map view on the pixel-copying engine in a real window
// (needs a display; Xvfb will do): the demo world's types and sprites, ten
// objects on every field, 50 creatures, effects, missiles, rising texts,
// talk boxes and light. The map alone unstretched, the map stretched over
// most of a 1280 x 1024 window, each with and without presenting, and a
// frame whose field cache starts empty.
#include "graphics/MapWindow.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chat/Talk.h"
#include "chat/Talkboxes.h"
#include "graphics/Graphics.h"
#include "graphics/SurfaceDX.h"
#include "gui/GUI.h"
#include "platform/sys/Clock.h"
#include "platform/window/MainWindow.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "tools/datfile/DemoSprites.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"
#include "world/Animation.h"
#include "world/Automap.h"
#include "world/Creatures.h"
#include "world/Effects.h"
#include "world/Light.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace {

namespace w = tools::dat::world;

constexpr uint32_t PLAYER_ID = 0x10000001;

void Put(int x, int y, int Type, int Data = 0) {
  TObjectInstance Object(Type, Data);
  if (Type != CREATURE && GetObjectPhases(Type) > 1) Object.SetAnimation(GetObjectTypeAnimation(Type), false);
  AppendFieldObject(x, y, 0, Object);
}

TCreature* AddCreature(uint32_t ID, int x, int y, int Outfit) {
  TCreature* C = AssignCreatureSlot(0, ID);
  CopyText(C->Name, ID == PLAYER_ID ? "Lady Test" : "Rat of the Sewers", CREATURE_NAME_LENGTH);
  int wx = x, wy = y, wz = 0;
  WindowToWorld(wx, wy, wz);
  C->SetPosition(wx, wy, wz);
  C->OnMap = true;
  C->Health = 20 + static_cast<int>(ID % 80);
  C->LookDirection = static_cast<int>(ID % 4);
  C->OutfitType = Outfit;
  C->OutfitData[1] = static_cast<int>(ID % 133);
  C->AddOns = Outfit == w::Human ? 3 : 0;
  C->PKFlag = static_cast<int>(ID % 3);
  C->RebuildAnimations();
  AppendFieldObject(x, y, 0, TObjectInstance(CREATURE, static_cast<int>(ID)));
  return C;
}

class TMapBench {
 public:
  TMapBench(int WindowWidth, int WindowHeight) : Width(WindowWidth), Height(WindowHeight) {
    FormatText(SavedFolder, PATH_BUFFER_SIZE, "%s", ApplicationFolder);
    Root = std::filesystem::temp_directory_path() / ("orvek-map-frame-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(Root / "user");
    InitPaths((Root / "user").c_str());
    FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", Root.c_str());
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
    Window = platform::window::MainWindow::Create("Orvek", Width, Height, &Error);
    if (!Window) return;
    Window->show();
    Handle = Window.get();
    SetDefaultSettings();
    Settings.ConfineFramerate = 250;  // no limit: Present does not wait
    Engine = new CSurfaceDX;
    SetSurfaceMaker([this](int) { return Engine; });
    Engine->InitSurfaces();
    Engine->InitDevice(&Handle, WINDOWED_MODE, nullptr, false);
    LoadSpriteFile();
    LoadPictureFile();
    InitVideoCaches();
    InitGUILook();
    LoadObjectTypes(GetFilePath(OBJECTDATA_FILE, false));
    BuildWorld();
    Ok = Engine->CanDrawLight();
  }
  ~TMapBench() {
    Map.reset();
    ClearTalkboxes();
    SetStatusMessage(nullptr);
    ClearMap();
    ResetPlayerData();
    FreeObjectTypes();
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
    std::filesystem::remove_all(Root, Ignored);
  }

  // Ten objects on every field (a creature standing for one of them on 50
  // fields, a torch or candle on every ninth), effects, missiles, texts,
  // talk boxes and the status line.
  void BuildWorld() {
    AnimationClock = GetElapsedMilliseconds();
    InitMap();
    ResetPlayerData();
    PlayerPositionX = PlayerPositionY = 1000;
    PlayerPositionZ = 7;
    SetPlayerID(PLAYER_ID);
    const int Things[] = {w::Border, w::GoldCoin, w::Arrow,    w::Puddle, w::Vial,
                          w::Parcel, w::Rope,     w::Backpack, w::Picture};
    int Creatures = 0;
    for (int x = 0; x < MAPSIZE_X; ++x)
      for (int y = 0; y < MAPSIZE_Y; ++y) {
        Put(x, y, (x + y) % 5 == 0 ? w::StoneFloor : w::Grass);
        // A field shows its later objects first: an animated one put first
        // lies on top, as a torch on a table does.
        const bool Lit = (x * 5 + y * 3) % 9 == 0;
        if (Lit) Put(x, y, (x + y) % 2 ? w::Torch : w::Candle);
        for (int i = 0; i < (Lit ? 7 : 8); ++i) Put(x, y, Things[(x + y + i) % 9], 1 + (x * y + i) % 40);
        if (x == PLAYER_WINDOW_X && y == PLAYER_WINDOW_Y) {
          AddCreature(PLAYER_ID, x, y, w::Human)->LightBrightness = 3;
          ++Creatures;
        } else if (x >= 1 && x <= 15 && y >= 1 && y <= 11 && (x * 7 + y * 3) % 4 == 0 && Creatures < 50) {
          TCreature* C =
              AddCreature(0x40000000u + static_cast<uint32_t>(x * 16 + y), x, y, (x + y) % 2 ? w::Human : w::Rat);
          C->DeltaX = (x % 3) * -8;  // some between two fields
          ++Creatures;
        } else {
          Put(x, y, Things[(x * 3 + y) % 9], 7);
        }
      }
    for (int i = 0; i < 10; ++i) AddGraphicalEffect(2 + i, 3 + i % 7, 0, w::Sparkle);
    for (int i = 0; i < 5; ++i) AddMissile(2 + i, 2, 0, 12, 9 - i, 0, w::Fireball);
    for (int i = 0; i < 10; ++i) AddAnimatedText(1 + i, 10 - i % 5, 0, 180, "123");
    int wx = 10, wy = 6, wz = 0;
    WindowToWorld(wx, wy, wz);
    SetTalkbox(TALK_SAY, "Sir Reginald", wx, wy, wz, "Welcome to the village, traveller!");
    SetTalkbox(TALK_YELL, "Rat", wx - 3, wy + 2, wz, "SQUEAK!");
    SetMessageTalkbox(TALK_INFO_MESSAGE, "You see a chest.");
    SetStatusMessage("You are hungry.");
    AmbienteActualBrightness = 120;
    AmbienteActualColor = TRGBColor{255, 220, 180};
  }

  void Place(int MapWidth, int MapHeight, bool Stretch) {
    Settings.NoStretching = Stretch ? 0 : 1;
    Map = std::make_unique<CMapWindow>();
    Map->setSize(MapWidth, MapHeight);
  }
  void Frame(bool Present) {
    Engine->InitDevice(&Handle, WINDOWED_MODE, nullptr, false);
    Engine->FillRectangle(SCREEN_SURFACE, TRect{0, 0, Width, Height}, 40, 36, 32, 255);
    Map->draw(SCREEN_SURFACE, 10, 10);
    if (Present) Engine->Present();
  }

  bool Ok = false;
  int Width, Height;
  std::unique_ptr<CMapWindow> Map;
  // Effects keep their phase: the clock stands still between frames.
  platform::sys::FakeClock Clock{1000000000ULL * 3600 * 24 * 1000};

 private:
  char SavedFolder[PATH_BUFFER_SIZE] = {};
  std::filesystem::path Root;
  std::unique_ptr<platform::window::MainWindow> Window;
  TWindowHandle Handle = nullptr;
  CSurfaceDX* Engine = nullptr;
};

// Args: map width, map height, stretched, presented, light.
void BM_MapFrame(benchmark::State& State) {
  const bool Stretch = State.range(2) != 0, Present = State.range(3) != 0;
  TMapBench B(Stretch ? 1280 : 600, Stretch ? 1024 : 500);
  if (!B.Ok) return State.SkipWithError("no display or no light");
  Settings.LightEffects = State.range(4) != 0;
  B.Place(static_cast<int>(State.range(0)), static_cast<int>(State.range(1)), Stretch);
  B.Frame(false);  // the cells fill once
  for (auto _ : State) B.Frame(Present);
  State.counters["objects"] = B.Map->ObjectsDrawn;
  State.counters["creatures"] = B.Map->CreatureInfoCount;
}
BENCHMARK(BM_MapFrame)
    ->Args({480, 352, 0, 0, 1})
    ->Args({480, 352, 0, 0, 0})
    ->Args({480, 352, 0, 1, 1})
    ->Args({1100, 806, 1, 0, 1})
    ->Args({1100, 806, 1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every cell drawn anew: a new map window for every frame.
void BM_MapFrameEmptyCache(benchmark::State& State) {
  TMapBench B(600, 500);
  if (!B.Ok) return State.SkipWithError("no display or no light");
  for (auto _ : State) {
    B.Place(480, 352, false);
    B.Frame(false);
  }
}
BENCHMARK(BM_MapFrameEmptyCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
