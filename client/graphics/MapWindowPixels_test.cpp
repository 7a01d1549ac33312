// The map window on the pixel-copying engine, pixel by pixel, in a real
// window; and a screenshot of the demo world's map for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/MapFixture.h"
#include "graphics/SurfaceDX.h"
#include "graphics/SurfaceGL.h"
#include "graphics/surfaceDX9.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/window/MainWindow.h"
#include "tools/datfile/DemoSprites.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"
#include "tools/image/PngWriter.h"

namespace {

using namespace maptest;
namespace gfx = tools::gfx;

class MapPixelsTest : public TMapScenes<GraphicsFixture> {
 protected:
  virtual TSize WindowSize() const { return TSize{600, 500}; }
  // The engine that draws; null when the window cannot have it.
  virtual CSurface* MakeEngine() { return new CSurfaceDX; }

  // The data files and the world; the light is off unless a test asks.
  virtual void SetUpData() {
    WritePictures(StandardPictures());
    SetUpWorld();
    Settings.LightEffects = false;
  }

  void SetUp() override {
    GraphicsFixture::SetUp();
    InitGuiImageRects();
    SetUpData();
    if (IsSkipped()) return;
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", WindowSize().width, WindowSize().height, &Error);
    if (!Window) GTEST_SKIP() << "no window: " << Error;
    Handle = Window.get();
    Engine = MakeEngine();
    if (Engine == nullptr) GTEST_SKIP() << "no OpenGL window";
    SetSurfaceMaker([this](int) { return Engine; });
    Engine->InitSurfaces();
    ASSERT_TRUE(Engine->InitDevice(&Handle, WINDOWED_MODE, nullptr, false));
    ASSERT_EQ(GetCurrentSurface(), Engine);
    LoadSpriteFile();
    LoadPictureFile();
    InitVideoCaches();
    InitGUILook();
    Map = std::make_unique<CMapWindow>();
    Map->setSize(MAP_VIEW_WIDTH, MAP_VIEW_HEIGHT);
  }
  void TearDown() override {
    Map.reset();
    if (Engine != nullptr) Engine->ExitSurfaces();
    FreeGraphics();
    SurfaceExitInstance();  // deletes the engine
    SetSurfaceMaker(nullptr);
    curEngine = ENGINE_DIRECTX5;
    FreeGuiImageRects();
    TearDownWorld();
    GraphicsFixture::TearDown();
    Window.reset();
  }

  void Frame(int X, int Y) {
    Engine->FillRectangle(SCREEN_SURFACE, TRect{0, 0, WindowSize().width, WindowSize().height}, 10, 20, 30, 255);
    Map->draw(SCREEN_SURFACE, X, Y);
  }
  // A pixel of the screen surface as red, green and blue.
  TRGBColor At(int X, int Y) const {
    const platform::ddraw::Surface* Screen = dynamic_cast<CSurfaceDX&>(*Engine).GetDirectDrawSurface(SCREEN_SURFACE);
    const platform::ddraw::PixelFormat& Format = Screen->format();
    const uint32_t P = Screen->pixelAt(X, Y);
    const auto Channel = [P](uint32_t Mask) {
      int Shift = 0;
      while (Mask != 0 && (Mask & 1) == 0) Mask >>= 1, ++Shift;
      return Mask == 0 ? 0 : static_cast<int>(((P >> Shift) & Mask) * 255 / Mask);
    };
    return TRGBColor{Channel(Format.RedMask), Channel(Format.GreenMask), Channel(Format.BlueMask)};
  }
  // Equal within the rounding of the surface's channels.
  static bool Near(TRGBColor A, TRGBColor B, int Tolerance = 8) {
    return std::abs(A.Red - B.Red) <= Tolerance && std::abs(A.Green - B.Green) <= Tolerance &&
           std::abs(A.Blue - B.Blue) <= Tolerance;
  }
  static TRGBColor Sprite(int n) {
    const gfx::Rgb C = MapColor(n);
    return TRGBColor{C.R, C.G, C.B};
  }
  std::vector<TRGBColor> Snapshot(TRect R) const {
    std::vector<TRGBColor> Result;
    for (int y = R.y; y < R.y + R.height; ++y)
      for (int x = R.x; x < R.x + R.width; ++x) Result.push_back(At(x, y));
    return Result;
  }
  int CountNear(TRect R, TRGBColor C) const {
    int n = 0;
    for (const TRGBColor& P : Snapshot(R)) n += Near(P, C, 2);
    return n;
  }

  std::unique_ptr<platform::window::MainWindow> Window;
  TWindowHandle Handle = nullptr;
  CSurface* Engine = nullptr;
  std::unique_ptr<CMapWindow> Map;
};

// The map at (60, 74) of the window: view pixel (vx, vy) at (60 + vx, 74 + vy).
constexpr int MX = 60, MY = 74;

TEST_F(MapPixelsTest, ARoofHidesItselfAndAGlassRoofShows) {
  // The centre of window field (7, 5), where a floor-1 field above the
  // player's neighbour lies on screen.
  const int X = MX + 7 * 32 - 32 + 16, Y = MY + 5 * 32 - 32 + 16;
  Settings.CreatureInfo = 0;  // the player's name would lie there
  Put(7, 5, 1, ROOF);
  Frame(MX, MY);
  EXPECT_TRUE(Near(At(X, Y), Sprite(1)));
  ClearField(7, 5, 1, false);
  Put(7, 5, 1, GLASS_ROOF);
  Frame(MX, MY);
  EXPECT_TRUE(Near(At(X, Y), Sprite(4)));
  // The filler shows nowhere under a ground; the ground fills its field.
  EXPECT_TRUE(Near(At(MX, MY), Sprite(1)));
  EXPECT_TRUE(Near(At(MX + 479, MY + 351), Sprite(1)));
}

TEST_F(MapPixelsTest, TheLightMultipliesTheView) {
  if (!Engine->CanDrawLight()) GTEST_SKIP() << "the engine draws no light";
  Settings.LightEffects = true;
  AmbienteActualBrightness = 100;
  Put(3, 3, 0, TORCH);
  Frame(MX, MY);
  const auto Lit = [](TRGBColor C, TRGBColor L) {
    return TRGBColor{(C.Red * L.Red + 127) / 255, (C.Green * L.Green + 127) / 255, (C.Blue * L.Blue + 127) / 255};
  };
  // Field centres carry their own light.
  const auto Centre = [](int x, int y) { return TPoint{MX + 32 * x - 32 + 16, MY + 32 * y - 32 + 16}; };
  const TPoint Far = Centre(12, 10), Torch = Centre(3, 3), Near4 = Centre(4, 3);
  EXPECT_TRUE(Near(At(Far.x, Far.y), Lit(Sprite(1), Map->getFieldLight(12, 10)), 3));
  EXPECT_TRUE(Near(At(Torch.x, Torch.y), Sprite(7), 3));
  EXPECT_TRUE(Near(At(Near4.x, Near4.y), Lit(Sprite(1), TRGBColor{204, 204, 204}), 3));
  // Between two centres the light is shaded.
  const TRGBColor Between = At(Torch.x + 16, Torch.y);
  EXPECT_GT(Between.Red, Lit(Sprite(1), TRGBColor{204, 204, 204}).Red);
}

TEST_F(MapPixelsTest, CreaturesInTheirOrderAndTheEleventhLeftOut) {
  Settings.CreatureInfo = 0;
  // A creature stepping in from the north lies under the one standing on the
  // field, though the field lists it last.
  AddCreature(0x40000002, "Stepping", 5, 5, 0, 0, ITEM3)->DeltaY = -8;
  AddCreature(0x40000001, "Standing", 5, 5, 0, 0, ITEM2);
  // Eleven creatures that field (6, 7) draws, all at one place: the eleventh
  // (a torch, the oldest of (7, 7)) would lie on top.
  for (int i = 0; i < 5; ++i) AddCreature(0x40000010 + i, "Rat", 6, 7, 0, 0, ITEM);
  for (int i = 0; i < 6; ++i) AddCreature(0x40000020 + i, "Rat", 7, 7, 0, 0, i > 0 ? ITEM : TORCH)->DeltaX = -32;
  Frame(MX, MY);
  const TPoint F55 = FieldPixel(5, 5), F67 = FieldPixel(6, 7);
  EXPECT_TRUE(Near(At(MX + F55.x + 16, MY + F55.y - 8), Sprite(28)));  // the stepping one's top
  EXPECT_TRUE(Near(At(MX + F55.x + 16, MY + F55.y), Sprite(27)));      // the standing one over it
  EXPECT_TRUE(Near(At(MX + F55.x + 16, MY + F55.y + 23), Sprite(27)));
  EXPECT_EQ(CountNear(TRect{MX + F67.x, MY + F67.y, 32, 32}, Sprite(6)), 32 * 32);
  EXPECT_EQ(CountNear(TRect{MX, MY, MAP_VIEW_WIDTH, MAP_VIEW_HEIGHT}, Sprite(7)), 0);
}

TEST_F(MapPixelsTest, TheCentrePartIsCopiedWithoutStretching) {
  Put(5, 5, 0, ITEM);
  Map->setSize(400, 300);
  Frame(MX, MY);
  // View pixels 128 to 159 of the item's field, less (40, 26).
  EXPECT_TRUE(Near(At(MX + 88, MY + 102), Sprite(6)));
  EXPECT_TRUE(Near(At(MX + 87, MY + 102), Sprite(1)));
  EXPECT_TRUE(Near(At(MX + 119, MY + 133), Sprite(6)));
  EXPECT_TRUE(Near(At(MX + 120, MY + 133), Sprite(1)));
  // Nothing of the map beyond the component.
  EXPECT_TRUE(Near(At(MX - 1, MY), TRGBColor{10, 20, 30}));
  EXPECT_TRUE(Near(At(MX + 400, MY + 299), TRGBColor{10, 20, 30}));
}

TEST_F(MapPixelsTest, CellsFromTheCacheLookLikeFreshOnes) {
  Put(5, 5, 0, ITEM);
  Put(6, 6, 0, COINS, 3);
  AddCreature(0x40000001, "Rat", 9, 4, 0, 0, ITEM2);
  Frame(MX, MY);
  // Changes: a new object, a changed ground, a removed one, a creature that
  // moved off its field.
  Put(4, 4, 0, ITEM3);
  ChangeFieldObject(7, 7, 0, 0, TObjectInstance(GROUND2, 0));
  DeleteFieldObject(5, 5, 0, 1);
  DeleteFieldObject(9, 4, 0, 1);
  Frame(MX, MY);
  const TRect Whole{MX, MY, MAP_VIEW_WIDTH, MAP_VIEW_HEIGHT};
  const std::vector<TRGBColor> Cached = Snapshot(Whole);
  Map = std::make_unique<CMapWindow>();  // every cell empty
  Map->setSize(MAP_VIEW_WIDTH, MAP_VIEW_HEIGHT);
  Frame(MX, MY);
  EXPECT_TRUE(Cached == Snapshot(Whole));
  EXPECT_TRUE(Near(At(MX + 4 * 32 - 16, MY + 4 * 32 - 16), Sprite(28)));
  EXPECT_TRUE(Near(At(MX + 5 * 32 - 16, MY + 5 * 32 - 16), Sprite(1)));
  EXPECT_TRUE(Near(At(MX + 7 * 32 - 16, MY + 7 * 32 - 16), Sprite(2)));
}

TEST_F(MapPixelsTest, TalkBoxesAndTheStatusLineOnScreen) {
  SetMessageTalkbox(TALK_INFO_MESSAGE, "Sorry, not possible.");
  SetStatusMessage("You are exhausted.");
  Frame(MX, MY);
  int x = 0, y = 0, Alignment = 0, Flags = 0;
  GetTalkboxRectangle(1, x, y, Alignment, Flags);
  const int H = GetFontLineHeight(2);
  // Glyph ink in the box colour (0, 240, 0), scaled by the glyphs' white.
  EXPECT_GT(CountNear(TRect{MX + 100, MY + y, 280, H}, TRGBColor{0, 239, 0}), 20);
  EXPECT_EQ(CountNear(TRect{MX, MY, 480, y}, TRGBColor{0, 239, 0}), 0);
  // The status line's white ink in the bottom rows.
  const int Fh = GetFontHeight(2);
  EXPECT_GT(CountNear(TRect{MX + 100, MY + 352 - Fh, 280, Fh}, TRGBColor{254, 254, 254}), 20);
}

class MapStretchPixelsTest : public MapPixelsTest {
 protected:
  TSize WindowSize() const override { return TSize{1000, 750}; }
};

TEST_F(MapStretchPixelsTest, StretchingDoublesEveryViewPixel) {
  Settings.NoStretching = 0;
  Put(5, 5, 0, ITEM);
  Map->setSize(960, 704);
  Frame(20, 20);
  // The item covers view pixels 128 to 159: screen pixels 256 to 319.
  EXPECT_TRUE(Near(At(20 + 255, 20 + 256), Sprite(1)));
  EXPECT_TRUE(Near(At(20 + 256, 20 + 256), Sprite(6)));
  EXPECT_TRUE(Near(At(20 + 319, 20 + 319), Sprite(6)));
  EXPECT_TRUE(Near(At(20 + 320, 20 + 319), Sprite(1)));
  EXPECT_TRUE(Near(At(20 + 959, 20 + 703), Sprite(1)));
}

// ---------------------------------------------------------------------------
// The demo world's map drawn by every engine: 0 the pixel copier, 1 OpenGL, 2
// Direct3D 9 (on Mesa's software rasteriser as its hardware device). Each
// frame is read back from the engine and lands in the test's output folder
// for a person to look at.

const char* EngineName(int Number) {
  return Number == ENGINE_OPENGL ? "OpenGL" : Number == ENGINE_DIRECTX9 ? "Direct3D9" : "DirectDraw";
}

class DemoMapTest : public MapPixelsTest, public ::testing::WithParamInterface<int> {
 protected:
  CSurface* MakeEngine() override { return MakeEngineOf(GetParam()); }
  // Null when the window cannot have the engine.
  CSurface* MakeEngineOf(int Number) {
    curEngine = Number;  // the caches key their pages for it
    if (Number == ENGINE_DIRECTX5) return new CSurfaceDX;
    if (!Window->openGLSupport()) return nullptr;
    if (Number == ENGINE_OPENGL) return new CSurfaceGL;
    setenv("ORVEK_SOFTWARE_GL", "1", 1);
    return new CSurfaceDX9;
  }
  void TearDown() override {
    MapPixelsTest::TearDown();
    unsetenv("ORVEK_SOFTWARE_GL");
  }

  // Ends the running engine and starts engine Number on the window, with the
  // video caches laid out over its pages; the map's cells are drawn anew.
  void SwitchTo(int Number) {
    Engine->ExitSurfaces();
    SurfaceExitInstance();  // deletes the engine
    Engine = MakeEngineOf(Number);
    ASSERT_NE(Engine, nullptr);
    SetSurfaceMaker([this](int) { return Engine; });
    Engine->InitSurfaces();
    ASSERT_TRUE(Engine->InitDevice(&Handle, WINDOWED_MODE, nullptr, false));
    ASSERT_EQ(GetCurrentSurface(), Engine);
    ASSERT_TRUE(Engine->TakeResetFlag(1));
    ResetVideoCaches();
    InitVideoCaches();
  }

  // The demo's data: the test world's types, the sprites drawn for them, the
  // demo pictures; the player in the middle of world floor 7.
  void SetUpData() override {
    try {
      WritePictures(gfx::BuildDemoPictureFile(SkinRects()));
    } catch (const std::exception& Error) {
      GTEST_SKIP() << Error.what();
    }
    WriteSprites(gfx::BuildDemoSprites(tools::dat::world::BuildTestWorld()));
    tools::dat::world::SaveTestWorld(GetFilePath(OBJECTDATA_FILE, false));
    SetDefaultSettings();
    Settings.NoStretching = 1;
    Settings.Antialiasing = false;
    LoadObjectTypes(GetFilePath(OBJECTDATA_FILE, false));
    AnimationClock = GetElapsedMilliseconds();
    InitMap();
    ResetPlayerData();
    ClearTalkboxes();
    SetStatusMessage(nullptr);
    PlayerPositionX = 1000;
    PlayerPositionY = 1000;
    PlayerPositionZ = 7;
  }

  // A village: grass with a stone square, a pond, a walled house, trees,
  // torches, things on the ground, people and rats, a sparkle, a fireball
  // half way, a rising text, two talk boxes and the status line.
  void BuildVillage() {
    namespace w = tools::dat::world;
    for (int x = 0; x < MAPSIZE_X; ++x)
      for (int y = 0; y < MAPSIZE_Y; ++y) {
        const bool Square = x >= 6 && x <= 11 && y >= 4 && y <= 8;
        const bool Pond = (x - 3) * (x - 3) + (y - 10) * (y - 10) <= 4;
        Put(x, y, 0, Pond ? w::Water : Square ? w::StoneFloor : w::Grass);
        if (!Square && !Pond && (x + 2 * y) % 7 == 0) Put(x, y, 0, w::Border);
      }
    for (int x = 12; x <= 16; ++x) {
      Put(x, 2, 0, w::WallHook1);
      Put(x, 6, 0, w::WallHook1);
    }
    for (int y = 3; y <= 5; ++y) Put(16, y, 0, w::WallHook2);
    Put(13, 4, 0, w::Chest);
    Put(14, 3, 0, w::Picture);
    Put(15, 5, 0, w::Blackboard);
    for (auto [x, y] : {std::pair{3, 3}, {5, 2}, {2, 6}, {15, 10}, {13, 12}}) Put(x, y, 0, w::Tree);
    Put(6, 4, 0, w::Torch);
    Put(11, 8, 0, w::Torch);
    Put(12, 3, 0, w::Candle);
    Put(7, 7, 0, w::GoldCoin, 5);
    Put(10, 5, 0, w::Backpack);
    Put(9, 8, 0, w::Vial, 2);
    Put(5, 8, 0, w::Puddle, 5);
    Put(14, 9, 0, w::Parcel);
    Put(13, 9, 0, w::Rope);
    Put(8, 9, 0, w::Arrow, 12);

    SetPlayerID(PLAYER_ID);
    TCreature* Me = AddCreature(PLAYER_ID, "Lady Test", PLAYER_WINDOW_X, PLAYER_WINDOW_Y, 0, w::Human);
    const int Colours[4] = {78, 94, 114, 76};
    for (int i = 0; i < 4; ++i) Me->OutfitData[i] = Colours[i];
    Me->AddOns = 3;
    Me->LightBrightness = 3;
    Me->LightColor = 215;
    TCreature* Guard = AddCreature(0x10000002, "Sir Reginald", 10, 6, 0, w::Human);
    Guard->OutfitData[1] = 88;
    Guard->OutfitData[2] = 19;
    Guard->LookDirection = 3;
    Guard->Health = 72;
    Guard->PARTYFlag = 3;
    Guard->PKFlag = 1;
    Guard->SpeechFlag = 1;
    TCreature* Walker = AddCreature(0x40000003, "Ghost", 11, 4, 0, w::WalkerOnly);
    Walker->Health = 100;
    for (auto [Id, x, y, Health] :
         {std::tuple{0x40000004u, 4, 7, 100}, {0x40000005u, 12, 9, 35}, {0x40000006u, 7, 11, 8}}) {
      TCreature* Rat = AddCreature(Id, "Rat", x, y, 0, w::Rat);
      Rat->Health = Health;
      Rat->LookDirection = static_cast<int>(Id % 4);
    }
    AttackTarget = 0x40000005;
    AddGraphicalEffect(12, 9, 0, w::Sparkle);
    AddMissile(8, 6, 0, 12, 9, 0, w::Fireball);
    AddAnimatedText(12, 9, 0, 180, "17");
    int wx = 10, wy = 6, wz = 0;
    WindowToWorld(wx, wy, wz);
    SetTalkbox(TALK_SAY, "Sir Reginald", wx, wy, wz, "Welcome to the village, traveller!");
    SetMessageTalkbox(TALK_INFO_MESSAGE, "You see a chest.");
    SetStatusMessage("You are hungry.");
    AmbienteActualBrightness = 180;
    AmbienteActualColor = TRGBColor{255, 220, 180};
    Settings.LightEffects = true;
    Clock.advanceMilliseconds(150);  // the fireball half way
  }

  // One frame of the map at (MX, MY) of a 600 x 500 screen, read back. The
  // engine was started just before, so the map learns that its cells are
  // new.
  std::vector<uint8_t> DrawVillage() {
    Engine->FillRectangle(SCREEN_SURFACE, TRect{0, 0, 600, 500}, 40, 36, 32, 255);
    Map->draw(SCREEN_SURFACE, MX, MY);
    std::vector<uint8_t> Shot = ReadScreenRgb(*Engine, 600, 500);
    Engine->Present();
    return Shot;
  }
};

TEST_P(DemoMapTest, TheVillageOnScreen) {
  BuildVillage();
  const std::vector<uint8_t> Shot = DrawVillage();
  ASSERT_EQ(Shot.size(), 600u * 500 * 3);
  const std::filesystem::path Folder = std::filesystem::path(ORVEK_BINARY_DIR) / "test-output" / "client_graphics";
  std::filesystem::create_directories(Folder);
  const std::string Name = GetParam() == ENGINE_DIRECTX5
                               ? "MapWindow-demo.png"
                               : std::string("MapWindow-demo-") + EngineName(GetParam()) + ".png";
  EXPECT_TRUE(tools::image::WritePng((Folder / Name).string(), 600, 500, Shot));
  // The world is there: the map's pixels are not the background, and no
  // transparent colour shows anywhere.
  int Background = 0, Keyed = 0;
  for (int y = MY; y < MY + MAP_VIEW_HEIGHT; ++y)
    for (int x = MX; x < MX + MAP_VIEW_WIDTH; ++x) {
      const uint8_t* P = &Shot[(static_cast<size_t>(y) * 600 + x) * 3];
      Background += P[0] == 40 && P[1] == 36 && P[2] == 32;
    }
  for (size_t i = 0; i + 2 < Shot.size(); i += 3) Keyed += Shot[i] > 240 && Shot[i + 1] < 16 && Shot[i + 2] > 240;
  EXPECT_EQ(Background, 0);
  EXPECT_EQ(Keyed, 0);
}

// Without light (where the engines differ by design) the other engines draw
// the village exactly as the pixel copier does: floors, objects, outfits,
// effects, names, bars, icons, talk boxes and the status line.
using DemoMapParityTest = DemoMapTest;

TEST_P(DemoMapParityTest, DrawsTheVillageAsThePixelCopierDoes) {
  BuildVillage();
  Settings.LightEffects = false;
  const std::vector<uint8_t> Other = DrawVillage();
  SwitchTo(ENGINE_DIRECTX5);
  const std::vector<uint8_t> Copier = DrawVillage();
  ASSERT_EQ(Copier.size(), Other.size());
  int Differing = 0;
  for (size_t i = 0; i < Copier.size(); i += 3) {
    int Pixel = 0;
    for (int c = 0; c < 3; ++c) Pixel = std::max(Pixel, std::abs(Copier[i + c] - Other[i + c]));
    if (Pixel > 0 && Differing++ < 5)
      ADD_FAILURE() << "pixel (" << (i / 3) % 600 << ", " << (i / 3) / 600 << ") differs by " << Pixel;
  }
  EXPECT_EQ(Differing, 0);
}

// With light the village differs only where the light shades, by no more
// than the stated tolerance a channel: 2 for OpenGL (rounding), 16 for
// Direct3D 9, whose light splits each rectangle along the other diagonal and
// puts the corner colours on pixel centres; on average less than 1 a pixel
// over the view. Outside the view every pixel is the pixel copier's.
using DemoMapLightParityTest = DemoMapTest;

TEST_P(DemoMapLightParityTest, DrawsTheLitVillageWithinTheLightsTolerance) {
  BuildVillage();
  const std::vector<uint8_t> Other = DrawVillage();
  SwitchTo(ENGINE_DIRECTX5);
  const std::vector<uint8_t> Copier = DrawVillage();
  ASSERT_EQ(Copier.size(), Other.size());
  const int Tolerance = GetParam() == ENGINE_OPENGL ? 2 : 16;
  int Largest = 0, Outside = 0;
  int64_t Sum = 0;
  for (size_t i = 0; i < Copier.size(); i += 3) {
    int Pixel = 0;
    for (int c = 0; c < 3; ++c) Pixel = std::max(Pixel, std::abs(Copier[i + c] - Other[i + c]));
    const int x = static_cast<int>(i / 3) % 600, y = static_cast<int>(i / 3) / 600;
    if (x < MX || y < MY || x >= MX + MAP_VIEW_WIDTH || y >= MY + MAP_VIEW_HEIGHT) {
      Outside += Pixel > 0;
      continue;
    }
    Largest = std::max(Largest, Pixel);
    Sum += Pixel;
  }
  EXPECT_LE(Largest, Tolerance);
  EXPECT_EQ(Outside, 0);
  EXPECT_LT(Sum, int64_t{MAP_VIEW_WIDTH} * MAP_VIEW_HEIGHT);
}

std::string NameOfEngine(const ::testing::TestParamInfo<int>& Info) { return EngineName(Info.param); }
INSTANTIATE_TEST_SUITE_P(Engines, DemoMapTest, ::testing::Values(ENGINE_DIRECTX5, ENGINE_OPENGL, ENGINE_DIRECTX9),
                         NameOfEngine);
INSTANTIATE_TEST_SUITE_P(Engines, DemoMapParityTest, ::testing::Values(ENGINE_OPENGL, ENGINE_DIRECTX9), NameOfEngine);
INSTANTIATE_TEST_SUITE_P(Engines, DemoMapLightParityTest, ::testing::Values(ENGINE_OPENGL, ENGINE_DIRECTX9),
                         NameOfEngine);

}  // namespace
