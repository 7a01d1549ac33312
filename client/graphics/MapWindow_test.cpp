// The map window's frame on the recording surface: what it draws, where and
// through which surface, for the scenes of the map fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/MapFixture.h"
#include "shell/Control.h"
#include "support/ErrorReports.h"

namespace {

using namespace maptest;

class MapWindowTest : public TMapScenes<RecordingFixture> {
 protected:
  void SetUp() override {
    RecordingFixture::SetUp();
    SetUpWorld();
    Load();
    InitGUILook();  // after the static start-up that the loading ran
    Map = std::make_unique<CMapWindow>();
    Map->setSize(MAP_VIEW_WIDTH, MAP_VIEW_HEIGHT);
  }
  void TearDown() override {
    Map.reset();
    TearDownWorld();
    RecordingFixture::TearDown();
  }
  void Frame(int X = 0, int Y = 0) {
    Surface->clear();
    Map->draw(SCREEN_SURFACE, X, Y);
  }
  bool Called(const std::string& Call) const {
    return std::find(Surface->Calls.begin(), Surface->Calls.end(), Call) != Surface->Calls.end();
  }
  // The sprites of the keyed copies onto a surface, in drawing order.
  std::vector<int> SpritesOnto(int To) const {
    std::vector<int> Result;
    for (const CCopyRecorder::TCopy& C : Surface->Copies)
      if (C.Keyed && C.To == To && C.From >= SPRITE_SURFACE) Result.push_back(SpriteOf(C));
    return Result;
  }
  static int Count(const std::vector<int>& List, int Sprite) {
    return static_cast<int>(std::count(List.begin(), List.end(), Sprite));
  }
  int KeyedCopiesOnto(int To) const {
    int n = 0;
    for (const CCopyRecorder::TCopy& C : Surface->Copies) n += C.Keyed && C.To == To;
    return n;
  }
  int CellCopies() const {
    int n = 0;
    for (const CCopyRecorder::TCopy& C : Surface->Copies) n += !C.Keyed && C.From == CACHE_SURFACE;
    return n;
  }
  std::vector<int> CellSprites(int x, int y) {
    const TFieldCacheCell& Cell = Map->getCacheCell(x, y);
    std::vector<int> Result;
    for (int i = 0; i < Cell.CachedCount; ++i) Result.push_back(Cell.Entries[i].SpriteNumber);
    return Result;
  }
  // The skins drawn onto the screen, by their top-left corner: a skin's
  // first tile copy starts at the skin's origin in the skin picture.
  std::vector<std::tuple<int, int, int>> SkinsDrawn() const {
    std::vector<std::tuple<int, int, int>> Result;
    for (const CCopyRecorder::TCopy& C : Surface->Copies) {
      if (C.To != SCREEN_SURFACE || C.From < SPRITE_SURFACE) continue;
      const TVideoCacheSlot& Cell = CellOf(C);
      if (Cell.Item.Type != PICTURE_ITEM || Cell.Item.PictureNumber != SKIN_PICTURE) continue;
      const int SX = Cell.Item.TileX * 32 + C.FromRect.x % 32, SY = Cell.Item.TileY * 32 + C.FromRect.y % 32;
      for (int Skin = 297; Skin <= 323; ++Skin)
        if (Skins[Skin].x == SX && Skins[Skin].y == SY) Result.emplace_back(Skin, C.ToX, C.ToY);
    }
    return Result;
  }
  // The leftmost and topmost glyph of font 2 drawn onto the screen within
  // the rows [Top, Bottom).
  std::pair<int, int> TextCorner(int Top, int Bottom) const {
    int Left = INT_MAX, Up = INT_MAX;
    for (const CCopyRecorder::TCopy& C : Surface->Copies) {
      if (C.To != SCREEN_SURFACE || C.From < SPRITE_SURFACE) continue;
      const TVideoCacheSlot& Cell = CellOf(C);
      if (Cell.Item.PictureNumber != FONT2_PICTURE || C.ToY < Top || C.ToY >= Bottom) continue;
      Left = std::min(Left, C.ToX);
      Up = std::min(Up, C.ToY);
    }
    return {Left, Up};
  }
  struct TBoxPlace {
    int x, y, Alignment, Flags;
  };
  static TBoxPlace Place(int Number) {
    TBoxPlace P{};
    GetTalkboxRectangle(Number, P.x, P.y, P.Alignment, P.Flags);
    return P;
  }
  static int BoxWidth(int Number) {
    int W = 0;
    for (int k = 0; k < GetNumberOfTalkboxLines(Number); ++k)
      W = std::max(W, GetTextWidth(2, GetTalkboxLine(Number, k), INT_MAX, false));
    return W;
  }
  static int BoxHeight(int Number) { return GetNumberOfTalkboxLines(Number) * GetFontLineHeight(2); }
  // The world position of a window field on the player's floor.
  static void World(int x, int y, int& wx, int& wy, int& wz) {
    wx = x, wy = y, wz = GetPlayerWindowZ();
    WindowToWorld(wx, wy, wz);
  }

  std::unique_ptr<CMapWindow> Map;
};

// ---------------------------------------------------------------------------
// Floors.

TEST_F(MapWindowTest, TheRoofAndTheTopFloor) {
  struct TCase {
    const char* Name;
    int x, y, z, Type;
    int TopFloor;
  };
  const TCase Cases[] = {
      {"open sky", 0, 0, 0, 0, 7},
      {"roof over the player", 7, 5, 1, ROOF, 0},
      {"glass roof over the player", 7, 5, 1, GLASS_ROOF, 7},
      {"roof over a neighbour", 8, 5, 1, ROOF, 0},
      {"roof over a diagonal field", 6, 4, 1, ROOF, 7},
      {"stairs covering the player on screen", 8, 6, 1, STAIRS, 0},
      {"stairs straight above", 7, 5, 1, STAIRS, 7},
      {"roof three floors up", 5, 3, 3, ROOF, 2},
  };
  for (const TCase& C : Cases) {
    ClearMap();
    Ground(0, GROUND);
    Put(8, 6, 0, CREATURE, static_cast<int>(PLAYER_ID));
    if (C.Type != 0) Put(C.x, C.y, C.z, C.Type);
    Frame();
    EXPECT_EQ(Map->TopFloor, C.TopFloor) << C.Name;
    // What lies above the top floor is not drawn.
    const bool Drawn = Count(SpritesOnto(CACHE_SURFACE), C.Type - ROOF + 3) > 0;
    if (C.Type == ROOF || C.Type == GLASS_ROOF) {
      EXPECT_EQ(Drawn, C.TopFloor >= C.z) << C.Name;
    }
  }
  // A player's field that skips the floor view does not look up.
  ClearMap();
  Ground(0, GROUND);
  Put(8, 6, 0, SKIP);
  Put(8, 6, 0, CREATURE, static_cast<int>(PLAYER_ID));
  Put(7, 5, 1, ROOF);
  Frame();
  EXPECT_EQ(Map->TopFloor, 7);
}

TEST_F(MapWindowTest, TheFloorLimits) {
  Put(3, 3, 2, COVER);  // covers field (3, 3) from floor 2 up
  ClearField(4, 4, 0, false);
  Put(4, 4, 0, COVER);  // a covering ground on floor 0: no filler under it
  Frame();
  EXPECT_EQ(Map->FloorLimits[3][3], 2);
  EXPECT_EQ(Map->FloorLimits[4][4], 0);
  EXPECT_TRUE(Map->isAboveFloorLimit(3, 3, 2));
  EXPECT_FALSE(Map->isAboveFloorLimit(3, 3, 1));
  EXPECT_FALSE(Map->isAboveFloorLimit(-1, 3, 7));
  EXPECT_EQ(CellSprites(3, 3), (std::vector<int>{5}));  // neither filler nor floor-0 ground
  EXPECT_EQ(CellSprites(4, 4), (std::vector<int>{5}));
  EXPECT_EQ(CellSprites(6, 6), (std::vector<int>{0, 1}));  // filler, ground
}

// ---------------------------------------------------------------------------
// Light.

TEST_F(MapWindowTest, LightOfTheAmbientAndOfKnownSources) {
  Surface->LightAnswer = true;
  AmbienteActualBrightness = 100;
  AmbienteActualColor = TRGBColor{204, 102, 0};
  Put(3, 3, 0, TORCH);
  ClearField(5, 3, 0, false);
  Frame();
  EXPECT_TRUE(Called("ModulateRectangles(2, 285)"));
  const std::vector<std::tuple<int, int, TRGBColor>> Expected = {
      {12, 10, {97, 57, 21}},   // the ambient at brightness 100: the red term scales all three
      {3, 3, {255, 255, 255}},  // the torch's own field
      {4, 3, {204, 204, 204}},  // 32 px away
      {4, 4, {183, 183, 183}},  // 45 px away
      {5, 3, {122, 122, 122}},  // 64 px away, a field without ground: 4/5
      {7, 3, {97, 57, 51}},     // the larger of ambient and torch in each channel
  };
  for (const auto& [x, y, Light] : Expected) EXPECT_EQ(Map->getFieldLight(x, y), Light) << x << "," << y;
  EXPECT_EQ(Map->getFieldLight(-3, 20), Map->getFieldLight(0, 13));
  EXPECT_EQ(Map->getFieldBrightness(3, 3), 255);
  EXPECT_EQ(Map->getFieldBrightness(12, 10), 58);
  AmbienteActualColor = TRGBColor{255, 255, 255};

  // In the dark the player still lights its surroundings with brightness 2.
  AmbienteActualBrightness = 0;
  Frame();
  EXPECT_EQ(Map->getFieldLight(8, 6), (TRGBColor{102, 102, 102}));
  EXPECT_EQ(Map->getFieldLight(9, 6), (TRGBColor{51, 51, 51}));
  EXPECT_EQ(Map->getFieldLight(9, 7), (TRGBColor{30, 30, 32}));
  EXPECT_EQ(Map->getFieldLight(10, 6), (TRGBColor{25, 25, 32}));

  // Without light effects nothing is modulated and every field counts as
  // bright.
  Settings.LightEffects = false;
  Frame();
  EXPECT_FALSE(Called("ModulateRectangles(2, 285)"));
  EXPECT_EQ(Map->getFieldBrightness(10, 6), 255);
}

TEST_F(MapWindowTest, LightBelowGround) {
  Surface->LightAnswer = true;
  AmbienteActualBrightness = 100;
  MovePlayer(PLAYER_X, PLAYER_Y, 8);  // window floor 2 shows world floor 8
  Ground(2, GROUND);
  Put(5, 5, 3, PILLAR);  // stops the daylight of field (6, 6)
  Frame();
  EXPECT_EQ(Map->TopFloor, 7);
  // Grey at the basic brightness, and daylight minus one where floor 7 has
  // an opening.
  EXPECT_EQ(Map->getFieldLight(0, 5), (TRGBColor{32, 32, 32}));
  EXPECT_EQ(Map->getFieldLight(6, 6), (TRGBColor{32, 32, 32}));
  EXPECT_EQ(Map->getFieldLight(5, 5), (TRGBColor{118, 118, 118}));
}

// ---------------------------------------------------------------------------
// The field cache.

TEST_F(MapWindowTest, TheCacheHitsAndRebuildsItsCells) {
  Frame();
  // Every ground of the window counts for the statistics, seen or not.
  EXPECT_EQ(Map->ObjectsDrawn, MAPSIZE_X * MAPSIZE_Y);
  EXPECT_EQ(FrameCountStatistics.Count, 1u);
  EXPECT_EQ(FrameCountStatistics.Maximum, MAPSIZE_X * MAPSIZE_Y);
  EXPECT_GE(KeyedCopiesOnto(CACHE_SURFACE), 2 * MAP_WIDTH * MAP_HEIGHT);
  // The same world again: every visible cell is copied once, nothing is
  // drawn into the cache.
  Frame();
  EXPECT_EQ(KeyedCopiesOnto(CACHE_SURFACE), 0);
  EXPECT_EQ(CellCopies(), MAP_WIDTH * MAP_HEIGHT);

  // One more object: only its piece is drawn into the cell.
  Put(5, 5, 0, ITEM);
  Frame();
  EXPECT_EQ(SpritesOnto(CACHE_SURFACE), (std::vector<int>{6}));
  EXPECT_EQ(CellSprites(5, 5), (std::vector<int>{0, 1, 6}));
  // A changed ground makes the cell stale from there: filler and new ground.
  ChangeFieldObject(6, 6, 0, 0, TObjectInstance(GROUND2, 0));
  Frame();
  EXPECT_EQ(SpritesOnto(CACHE_SURFACE), (std::vector<int>{0, 2}));
  EXPECT_EQ(CellSprites(6, 6), (std::vector<int>{0, 2}));
  // A removed object: the cell is cut back when it is shown.
  DeleteFieldObject(5, 5, 0, 1);
  Frame();
  EXPECT_EQ(KeyedCopiesOnto(CACHE_SURFACE), 2);
  EXPECT_EQ(CellSprites(5, 5), (std::vector<int>{0, 1}));

  // An eleventh piece shows the full cell first and goes to the view.
  for (int i = 0; i < 9; ++i) Put(4, 4, 0, ITEM);
  for (int Pass = 0; Pass < 2; ++Pass) {
    Frame();
    EXPECT_EQ(CellSprites(4, 4).size(), 10u);
    ASSERT_EQ(SpritesOnto(TEMP_SURFACE).size(), 2u);  // that piece and the player
    const CCopyRecorder::TCopy* Direct = nullptr;
    for (const CCopyRecorder::TCopy& C : Surface->Copies)
      if (C.Keyed && C.To == TEMP_SURFACE && C.Clipped) Direct = &C;
    ASSERT_NE(Direct, nullptr);
    EXPECT_EQ(SpriteOf(*Direct), 6);
    EXPECT_EQ(Direct->Clip, (TRect{96, 96, 32, 32}));
  }
  EXPECT_EQ(KeyedCopiesOnto(CACHE_SURFACE), 0);

  // Surfaces made anew: every cell is drawn again.
  Surface->ResetAnswer = true;
  Frame();
  EXPECT_GE(KeyedCopiesOnto(CACHE_SURFACE), 2 * MAP_WIDTH * MAP_HEIGHT);
}

// ---------------------------------------------------------------------------
// Creatures.

TEST_F(MapWindowTest, CreatureOrderAndTheEleventhCreature) {
  // Two creatures on one field: the one whose bottom edge lies higher
  // (stepping in from the north) is drawn first, though the field lists it
  // last (a field shows its newest creature first).
  TCreature* Stepping = AddCreature(0x40000002, "Stepping", 5, 5, 0, 0, ITEM3);
  Stepping->DeltaY = -8;
  AddCreature(0x40000001, "Standing", 5, 5, 0, 0, ITEM2);
  // Eleven creatures that the field (6, 7) draws: five on it, six stepping
  // in from the east. The eleventh (the oldest of (7, 7), listed last) is not
  // drawn.
  for (int i = 0; i < 5; ++i) AddCreature(0x40000010 + i, "Rat", 6, 7, 0, 0, ITEM);
  for (int i = 0; i < 6; ++i) {
    TCreature* C = AddCreature(0x40000020 + i, "Rat", 7, 7, 0, 0, i > 0 ? ITEM : TORCH);
    C->DeltaX = -32;
  }
  Frame();
  std::vector<int> Looks;
  for (int Sprite : SpritesOnto(CACHE_SURFACE))
    if (Sprite == 27 || Sprite == 28) Looks.push_back(Sprite);
  EXPECT_EQ(Looks, (std::vector<int>{28, 28, 27}));  // the stepping one covers two fields
  EXPECT_EQ(Count(SpritesOnto(CACHE_SURFACE), 6) + Count(SpritesOnto(TEMP_SURFACE), 6), 10);
  EXPECT_EQ(Count(SpritesOnto(CACHE_SURFACE), 7), 0);  // the eleventh's look
  // The information list holds everything drawn on the player's floor.
  EXPECT_EQ(Map->CreatureInfoCount, 13);
}

TEST_F(MapWindowTest, ObjectsOnTopAndLargeObjectsOverTheirNeighbours) {
  // Two objects on top: only the one listed later is drawn, after the
  // creature.
  Put(5, 5, 0, TOP);
  Put(5, 5, 0, TOP2);
  AddCreature(0x40000001, "Rat", 5, 5, 0, 0, ITEM);
  // A large object covers its neighbours up and left: their creatures are
  // drawn again over it.
  AddCreature(0x40000002, "Cat", 10, 9, 0, 0, ITEM3);
  Put(11, 10, 0, BIG);
  Frame();
  EXPECT_EQ(CellSprites(5, 5), (std::vector<int>{0, 1, 6, 10}));
  EXPECT_EQ(CellSprites(10, 9), (std::vector<int>{0, 1, 28, 14, 28}));  // tile (2, 2) lies up left
  EXPECT_EQ(Map->CreatureInfoCount, 3);                                 // drawn again, listed once
}

TEST_F(MapWindowTest, TargetFramesAndMarks) {
  TCreature* Bob = AddCreature(0x40000001, "Bob", 5, 5, 0, HUMAN);
  struct TCase {
    uint32_t Attack, Follow, Hover;
    TRGBColor Colour;
  };
  const TCase Cases[] = {{Bob->CreatureID, 0, 0, {224, 64, 64}},
                         {Bob->CreatureID, 0, Bob->CreatureID, {248, 164, 164}},
                         {0, Bob->CreatureID, 0, {64, 224, 64}},
                         {Bob->CreatureID, Bob->CreatureID, Bob->CreatureID, {180, 248, 180}},
                         {0, 0, Bob->CreatureID, {248, 248, 248}}};
  for (const TCase& C : Cases) {
    AttackTarget = C.Attack;
    FollowTarget = C.Follow;
    BattleListHoverID = C.Hover;
    Frame();
    const std::string Want = "DrawFrameClipped(2, {128,128,32,32}, 2, " + std::to_string(C.Colour.Red) + ", " +
                             std::to_string(C.Colour.Green) + ", " + std::to_string(C.Colour.Blue) + ", {0,0,480,352})";
    EXPECT_TRUE(Called(Want)) << Want;
  }
  // The permanent mark frames inside the target frame.
  AttackTarget = FollowTarget = BattleListHoverID = 0;
  Bob->SetPermanentMark(5);
  Frame();
  EXPECT_TRUE(Called("DrawFrameClipped(2, {128,128,32,32}, 2, 0, 0, 255, {0,0,480,352})"));
  AttackTarget = Bob->CreatureID;
  Frame();
  EXPECT_TRUE(Called("DrawFrameClipped(2, {130,130,28,28}, 2, 0, 0, 255, {0,0,480,352})"));
  Settings.CreaturePvPFrames = false;
  Frame();
  EXPECT_FALSE(Called("DrawFrameClipped(2, {130,130,28,28}, 2, 0, 0, 255, {0,0,480,352})"));
  // A mark past the colour cube is drawn with its channels cut to 255.
  Settings.CreaturePvPFrames = true;
  AttackTarget = 0;
  Bob->SetPermanentMark(254);
  Frame();
  EXPECT_TRUE(Called("DrawFrameClipped(2, {128,128,32,32}, 2, 255, 0, 102, {0,0,480,352})"));
}

TEST_F(MapWindowTest, TheIconSkins) {
  TCreature* Bob = AddCreature(0x40000001, "Bob", 5, 5, 0, HUMAN);
  Bob->PARTYFlag = 2;
  Bob->PKFlag = 3;
  Bob->GUILDFlag = 1;
  Bob->PvpHelper = 5;
  Bob->SpeechFlag = 1;
  TCreature* Cat = AddCreature(0x40000002, "Cat", 10, 5, 0, HUMAN);
  Cat->CreatureType = 3;
  Frame();
  const int px = 144, py = 128;  // Bob's square: top centre
  const auto X = [&](int Skin) { return px - Skins[Skin].width + 20; };
  const int Half = Skins[304].width / 2 + 1;
  const std::vector<std::tuple<int, int, int>> Expected = {
      {320, X(320), py + 1},      {304, X(304) - Half, py + 1}, {299, X(304) + Half, py + 1},
      {312, X(312), py + 1 + 13}, {317, X(317), py + 1 + 26},   {318, 304 - Skins[318].width + 20, py + 1}};
  std::vector<std::tuple<int, int, int>> Drawn = SkinsDrawn();
  for (const auto& Icon : Expected)
    EXPECT_NE(std::find(Drawn.begin(), Drawn.end(), Icon), Drawn.end()) << std::get<0>(Icon);
  EXPECT_EQ(Drawn.size(), Expected.size());

  // A guild emblem alone takes the first row.
  Bob->PARTYFlag = Bob->PKFlag = 0;
  Bob->PvpHelper = 0;
  Frame();
  Drawn = SkinsDrawn();
  EXPECT_NE(std::find(Drawn.begin(), Drawn.end(), std::make_tuple(312, X(312), py + 1)), Drawn.end());
  Settings.CreatureMarks = false;
  Settings.CreatureIcons = false;
  Frame();
  EXPECT_TRUE(SkinsDrawn().empty());
}

TEST_F(MapWindowTest, NamesAndHealthBars) {
  TCreature* Bob = AddCreature(0x40000001, "Bob", 5, 5, 0, HUMAN);
  Bob->Health = 50;
  Bob->CreatureType = 2;  // no health bar
  Frame(10, 20);
  const int h = GetFontHeight(2);
  // The player: bar at its square's top centre, its name above it.
  EXPECT_TRUE(Called("FillRectangle(1, {" + std::to_string(10 + 240 - 14) + "," + std::to_string(20 + 160 - 4) +
                     ",27,4}, 0, 0, 0, 255)"));
  EXPECT_TRUE(Called("FillRectangle(1, {" + std::to_string(10 + 240 - 13) + "," + std::to_string(20 + 160 - 3) +
                     ",25,2}, 0, 192, 0, 255)"));
  EXPECT_FALSE(Called("FillRectangle(1, {" + std::to_string(10 + 144 - 14) + "," + std::to_string(20 + 128 - 4) +
                      ",27,4}, 0, 0, 0, 255)"));
  EXPECT_NE(TextCorner(20 + 128 - 4 - h, 20 + 128 - 4).first, INT_MAX);  // Bob's name is drawn
  // Bars only.
  Settings.CreatureInfo = 1;
  Bob->CreatureType = 0;
  Frame(10, 20);
  EXPECT_TRUE(Called("FillRectangle(1, {" + std::to_string(10 + 144 - 13) + "," + std::to_string(20 + 128 - 3) +
                     ",12,2}, 192, 192, 0, 255)"));
  EXPECT_EQ(TextCorner(20 + 128 - 4 - h, 20 + 128 - 4).first, INT_MAX);
}

// The health byte is kept as the server sent it; above 100 the bar is full
// and stays inside its 27-pixel frame.
TEST_F(MapWindowTest, AHealthBarNeverLeavesItsFrame) {
  TCreature* Bob = AddCreature(0x40000001, "Bob", 5, 5, 0, HUMAN);
  Settings.CreatureInfo = 1;
  const struct { int Health, Width; } Cases[] = {{7, 1}, {99, 24}, {100, 25}, {101, 25}, {180, 25}, {255, 25}};
  const int FrameX = 10 + 144 - 14, FrameY = 20 + 128 - 4;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Health);
    Bob->Health = Case.Health;
    Frame(10, 20);
    const TRGBColor C = Bob->GetHealthColor();
    EXPECT_TRUE(
        Called("FillRectangle(1, {" + std::to_string(FrameX) + "," + std::to_string(FrameY) + ",27,4}, 0, 0, 0, 255)"));
    EXPECT_TRUE(Called("FillRectangle(1, {" + std::to_string(FrameX + 1) + "," + std::to_string(FrameY + 1) + "," +
                       std::to_string(Case.Width) + ",2}, " + std::to_string(C.Red) + ", " + std::to_string(C.Green) +
                       ", " + std::to_string(C.Blue) + ", 255)"));
  }
}

// ---------------------------------------------------------------------------
// Effects and texts.

TEST_F(MapWindowTest, EffectsMissilesAndRisingTexts) {
  AddGraphicalEffect(5, 5, 0, SPARKLE);
  AddMissile(2, 2, 0, 4, 2, 0, ARROW);
  // Four texts on one field, one a tick older than the next; the chain
  // holds the newest first.
  const char* Words[] = {"aaaaaaaaa", "bbb", "cc", "d"};
  for (int i = 0; i < 4; ++i) {
    AddAnimatedText(9, 9, 0, 180, Words[i]);
    GetEffects()[GetFirstFieldEffect(9, 9, 0)].Counter = 3 - i;
  }
  Frame();
  EXPECT_EQ(Count(SpritesOnto(CACHE_SURFACE), 40) + Count(SpritesOnto(CACHE_SURFACE), 41), 1);
  EXPECT_EQ(Count(SpritesOnto(TEMP_SURFACE), 44), 1);  // drawn directly
  // Columns: each text starts one pixel right of the widest of the column
  // before; a text starting more than 48 pixels right of the field ends the
  // field's effects.
  const TPoint Field = FieldPixel(9, 9);
  std::vector<int> Expected;
  int Shift = 0, Width = 0;
  for (int i = 3; i >= 0; --i) {
    Shift += 1 + Width;
    Width = GetTextWidth(2, Words[i]);
    if (Shift + 16 > 48) break;
    Expected.push_back(Field.x + Shift + 16);
  }
  ASSERT_LT(Expected.size(), 4u);
  ASSERT_EQ(Map->TextCount, static_cast<int>(Expected.size()));
  for (int i = 0; i < Map->TextCount; ++i) {
    EXPECT_EQ(Map->Texts[i].x, Expected[static_cast<size_t>(i)]);
    EXPECT_EQ(Map->Texts[i].y, Field.y - 2 * i);
  }
  // Without textual effects nothing of them is drawn.
  Settings.TextualEffects = false;
  Frame();
  EXPECT_EQ(TextCorner(Field.y - 20, Field.y + 32).first, INT_MAX);
}

// ---------------------------------------------------------------------------
// The copy to the target.

TEST_F(MapWindowTest, TheCopySizes) {
  AddCreature(0x40000001, "Bob", 5, 5, 0, HUMAN);
  Map->setSize(400, 300);
  Frame(10, 20);
  EXPECT_TRUE(Called("Copy(1, 10, 20, 2, {40,26,400,300})"));
  // Bob's bar, moved with the view.
  EXPECT_TRUE(Called("FillRectangle(1, {" + std::to_string(10 + 144 - 40 - 14) + "," +
                     std::to_string(20 + 128 - 26 - 4) + ",27,4}, 0, 0, 0, 255)"));
  Map->setSize(480, 352);
  Frame();
  EXPECT_TRUE(Called("Copy(1, 0, 0, 2, {0,0,480,352})"));
  // Stretched to twice the size, the bars stay at screen resolution.
  Settings.NoStretching = 0;
  Map->setSize(960, 704);
  Frame();
  EXPECT_TRUE(Called("StretchCopy(1, {0,0,960,704}, 2, {0,0,480,352})"));
  EXPECT_TRUE(Called("FillRectangle(1, {" + std::to_string(288 - 14) + "," + std::to_string(256 - 4) +
                     ",27,4}, 0, 0, 0, 255)"));
  // Without stretching a larger window is refused.
  Settings.NoStretching = 1;
  EXPECT_NE(ErrorText([&] { Frame(); }).find("getWidth()<=MAP_WIDTH*32"), std::string::npos);
}

TEST_F(MapWindowTest, TheShortcutsAndTheSizeTellTheirParts) {
  const auto Registered = [this](int Key, int Event) {
    for (int i = 0; i < GetNumberOfShortcuts(); ++i)
      if (GetShortcutList().at(i).Key == Key)
        return GetShortcutList().at(i).Target.Target == Map.get() && GetShortcutList().at(i).Target.EventID == Event;
    return false;
  };
  EXPECT_TRUE(Registered(GUIKEY_CTRL + 'N', MAP_EVENT_CREATURE_INFO));
  EXPECT_TRUE(Registered(GUIKEY_CTRL + 'W', MAP_EVENT_DELETE_TALKBOX));
  MapViewChanged = false;
  Map->setSize(300, 200);
  EXPECT_TRUE(MapViewChanged);
  EXPECT_EQ(Map->getWidth(), 300);
  EXPECT_EQ(Map->getMinimumWidth(), 240);
  EXPECT_EQ(Map->getMinimumHeight(), 176);
  Map.reset();
  EXPECT_FALSE(Registered(GUIKEY_CTRL + 'N', MAP_EVENT_CREATURE_INFO));
  EXPECT_EQ(GetNumberOfShortcuts(), 0);
}

// ---------------------------------------------------------------------------
// Talk boxes and the status line.

TEST_F(MapWindowTest, TwoBoxesOnOneFieldArePushedApart) {
  int wx, wy, wz;
  World(5, 5, wx, wy, wz);
  // Equal widths: the tie rule sends them apart sideways, each as far as it
  // may slide.
  SetTalkbox(TALK_SAY, "Ann", wx, wy, wz, "hello");
  SetTalkbox(TALK_SAY, "nnA", wx, wy, wz, "hello");
  ASSERT_EQ(BoxWidth(1), BoxWidth(2));
  Frame();
  EXPECT_FALSE(MapViewChanged);
  const int AX = 32 * 5 - 16, H = BoxHeight(1);
  const TBoxPlace A = Place(1), B = Place(2);
  EXPECT_EQ(A.x, AX);
  EXPECT_EQ(A.Alignment, RIGHT_ALIGN);  // ends at the speaker's centre
  EXPECT_EQ(B.x, AX);
  EXPECT_EQ(B.Alignment, LEFT_ALIGN);
  EXPECT_EQ(A.y, 32 * 5 - 32 - H / 2 - H / 2);
  EXPECT_EQ(A.y, B.y);
  EXPECT_EQ(A.Flags | B.Flags, 0);
}

TEST_F(MapWindowTest, ABoxAtTheEdgeIsPinnedAndStaysWhileThePlayerSteps) {
  int wx, wy, wz;
  World(1, 6, wx, wy, wz);
  SetTalkbox(TALK_SAY, "Ann", wx, wy, wz, "hello everybody out there");
  World(8, 3, wx, wy, wz);
  SetTalkbox(TALK_SAY, "Bob", wx, wy, wz, "hi");
  Frame();
  const int W = BoxWidth(1);
  const TBoxPlace Pinned = Place(1), Free = Place(2);
  EXPECT_EQ(Pinned.Flags & 1, 1);
  const int Centre = W / 2 + 1;
  EXPECT_EQ(Pinned.x, Pinned.Alignment == LEFT_ALIGN ? Centre - W / 2 : Centre);
  EXPECT_EQ(Free.Flags, 0);
  const auto PinnedLeft = TextCorner(Pinned.y, Pinned.y + BoxHeight(1));
  const auto FreeLeft = TextCorner(Free.y, Free.y + BoxHeight(2));
  // The player steps east: the free box follows the world, the pinned one
  // stays.
  Player->DeltaX = -16;
  Frame();
  EXPECT_EQ(TextCorner(Pinned.y, Pinned.y + BoxHeight(1)), PinnedLeft);
  EXPECT_EQ(TextCorner(Free.y, Free.y + BoxHeight(2)).first, FreeLeft.first + 16);
}

TEST_F(MapWindowTest, BoxesWithoutSpeakerSitAtTheirModesAnchors) {
  SetMessageTalkbox(TALK_INFO_MESSAGE, "You can't see anything.");
  SetTalkbox(TALK_GAMEMASTER_BROADCAST, "GM", 0, 0, 0, "Server save in 5 minutes.");
  SetTalkbox(TALK_PRIVATE_MESSAGE, "Ann", 0, 0, 0, "psst");
  // A say at the origin of the world still has a speaker position.
  SetTalkbox(TALK_SAY, "Nobody", 0, 0, 0, "here");
  Frame();
  const TBoxPlace Info = Place(1), Broadcast = Place(2), Private = Place(3);
  EXPECT_EQ(Info.x, 240);
  EXPECT_EQ(Info.Alignment, CENTER_ALIGN);
  EXPECT_EQ(Info.Flags & 3, 3);
  EXPECT_EQ(Info.y, 176 - BoxHeight(1) / 2 - 5 - BoxHeight(1) / 2);  // just above the middle
  EXPECT_EQ(Broadcast.y, 176 + 5);                                   // just below it
  EXPECT_EQ(Private.y, 88 - BoxHeight(3) / 2);                       // in the upper quarter
  EXPECT_EQ(Place(4).Flags & 3, 3);                                  // pushed into the corner
}

TEST_F(MapWindowTest, TheStatusLineKeepsTheBottomFree) {
  int wx, wy, wz;
  World(8, 12, wx, wy, wz);
  SetTalkbox(TALK_SAY, "Ann", wx, wy, wz, "at the bottom");
  SetStatusMessage("You are exhausted.");
  Frame();
  const int Reserve = GetFontHeight(2) + 10;
  const TBoxPlace Box = Place(1);
  EXPECT_EQ(Box.y + BoxHeight(1) / 2 * 2, 352 - Reserve);
  EXPECT_EQ(Box.Flags & 2, 2);
  // The status line ends at the bottom edge.
  EXPECT_EQ(TextCorner(352 - GetFontHeight(2), 352).second, 352 - GetFontHeight(2));
  // Gone after its time: the boxes are placed anew without the reserve.
  for (int Tick = 0; Tick < STATUSMESSAGE_TICKS; ++Tick) TickStatusMessage();
  Frame();
  EXPECT_EQ(Place(1).y + BoxHeight(1) / 2 * 2, 352);
}

// ---------------------------------------------------------------------------
// Server values that must not make a frame fail.

TEST_F(MapWindowTest, WithoutThePlayersCreatureOnlyTheBackgroundIsDrawn) {
  SetPlayerID(0);  // before the first map description
  Frame(10, 20);
  EXPECT_EQ(Surface->Calls,
            (std::vector<std::string>{"TakeResetFlag(2)", "FillRectangle(1, {10,20,480,352}, 0, 0, 0, 255)"}));
  // The server gave the player's record to another creature.
  SetPlayerID(PLAYER_ID);
  AssignCreatureSlot(PLAYER_ID, 0x40000077);
  ASSERT_EQ(GetCreature(PLAYER_ID), nullptr);
  Frame(10, 20);
  EXPECT_EQ(Surface->Calls.size(), 2u);
}

TEST_F(MapWindowTest, OutfitsTheDataCannotShowDrawNothing) {
  TCreature* Rider = AddCreature(0x40000001, "Rider", 3, 4, 0, HUMAN);
  Rider->Mount = STEED;
  AddCreature(0x40000002, "One way", 4, 4, 0, ONEWAY);
  AddCreature(0x40000003, "Lost", 5, 4, 0, HUMAN)->LookDirection = 9;
  TCreature* Flat = AddCreature(0x40000004, "Flat rider", 6, 4, 0, FLAT);
  Flat->Mount = STEED;
  TCreature* Odd = AddCreature(0x40000005, "Odd rider", 7, 4, 0, HUMAN);
  Odd->Mount = ONEWAY;
  for (TCreature* C : {Rider, Flat, Odd}) C->RebuildAnimations();
  Frame();
  // The rider: mount, then outfit; the player; nothing of the others.
  EXPECT_EQ(SpritesOnto(TEMP_SURFACE), (std::vector<int>{36, 32, 32}));
}

TEST_F(MapWindowTest, RisingTextColoursStayInsideTheColourRange) {
  AddAnimatedText(5, 5, 0, 255, "12");  // beyond the cube: (357, 0, 153)
  Frame();
  bool Clamped = false;
  for (const TVideoCacheSlot& Slot : VideoCache32.Slots) {
    if (!Slot.Item.Recolored) continue;
    EXPECT_LE(Slot.Item.Color.Red, 255);
    Clamped |= Slot.Item.Color == TRGBColor{255, 0, 153};
  }
  EXPECT_TRUE(Clamped);
}

TEST_F(MapWindowTest, PatternsOfFieldsBeyondTheWorldsEdge) {
  MovePlayer(3, 3, PLAYER_Z);  // window field 0 shows world x -5
  Ground(0, GROUND);
  Put(0, 0, 0, ITEM3);
  Put(1, 2, 0, ITEM3);
  Frame();
  EXPECT_EQ(Count(SpritesOnto(CACHE_SURFACE), 28), 1);  // field (0, 0) lies outside the view
}

// A frame that fails on something else (here a type whose sprite the sprite
// file lacks) is dropped at the frame boundary with an error report; the
// next frame is drawn.
TEST_F(MapWindowTest, AFailingFrameIsDroppedAtTheBoundary) {
  ClearErrorReports();
  ResetGUIBoundary();
  TObjectType& Broken = ObjectProperties->at(ITEM);
  Broken.FrameGroups[0].Sprites = {SPRITES + 1};
  Put(5, 5, 0, ITEM);
  EXPECT_FALSE(RunAtGUIBoundary(BOUNDARY_FRAME, [&] { Frame(); }));
  EXPECT_EQ(GetNumberOfErrorReports(), 1);
  Broken.FrameGroups[0].Sprites = {6};
  EXPECT_TRUE(RunAtGUIBoundary(BOUNDARY_FRAME, [&] { Frame(); }));
  ClearErrorReports();
}

}  // namespace
