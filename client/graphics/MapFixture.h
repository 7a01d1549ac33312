// Test support of the map window: a small object-type table and sprite file
// written by the tools, the map module with the player standing on window
// field (8, 6) of world floor 7, and the scenes that the recording-surface
// tests and the pixel tests both draw.
//
// Sprite n is filled with MapColor(n) all over (keyed with MAP_KEY), so a
// pixel tells which sprite it came from.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "chat/Talk.h"
#include "chat/Talkboxes.h"
#include "graphics/GraphicsFixture.h"
#include "graphics/MapWindow.h"
#include "platform/sys/Clock.h"
#include "sidepanel/ContentWindowsAttack.h"
#include "support/FrameStatistics.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "world/Automap.h"
#include "world/Creatures.h"
#include "world/Effects.h"
#include "world/Light.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"
#include "world/Walking.h"

namespace maptest {

// Object types.
enum : int {
  GROUND = 100,  // BANK; sprite 1
  GROUND2,       // BANK; sprite 2
  ROOF,          // BANK; sprite 3
  GLASS_ROOF,    // BANK, FLOORVIEWTHROUGH; sprite 4
  COVER,         // BANK, FLOORCOVER; sprite 5
  ITEM,          // sprite 6
  TORCH,         // LIGHT 5, colour 215 (white); sprite 7
  FLAME,         // two phases of 100 ms, synchronous; sprites 8, 9
  TOP,           // STACKCLASS3: drawn after the creatures; sprite 10
  BIG,           // 2 x 2 tiles, REDRAWNEIGHBOURS; sprites 11 (1, 1), 12 (2, 1), 13 (1, 2), 14 (2, 2)
  COINS,         // CUMULATIVE, 4 x 2 patterns; sprites 15 to 22
  PARCEL,        // HEIGHT 8; sprite 23
  PILLAR,        // LIGHTSTOP; sprite 24
  STAIRS,        // STACKCLASS2; sprite 25
  SKIP,          // FLOORVIEWSKIP; sprite 26
  ITEM2,         // sprite 27
  ITEM3,         // 2 x 2 patterns; sprite 28
  TOP2,          // STACKCLASS3; sprite 29
};
// Outfits.
enum : int {
  HUMAN = 1,   // groups 0 and 1 (2 phases), four directions (sprites 30 + direction), mounted pattern, mask 34
  ONEWAY = 2,  // one direction only; sprite 35
  STEED = 3,   // a mount: groups 0 and 1, four directions; sprite 36
  FLAT = 4,    // four directions without a mounted pattern; sprite 37
};
// Effects 1 to 13; missiles 1 and 2.
constexpr int SPARKLE = 1;     // LIGHT 3 white, two phases of 100 ms; sprites 40, 41
constexpr int INVISIBLE = 13;  // sprite 43 (2 to 12: sprite 42)
constexpr int ARROW = 1;       // sprite 44 in every direction
constexpr int FIREBALL = 2;    // LIGHT 4 white; sprite 45
constexpr int SPRITES = 50;

constexpr uint32_t PLAYER_ID = 0x10000001;
constexpr int PLAYER_X = 100, PLAYER_Y = 100, PLAYER_Z = 7;
constexpr tools::gfx::Rgb MAP_KEY{255, 0, 255};
// The clock of the scenes: far beyond any machine's uptime.
constexpr uint64_t CLOCK_START = 1000000000ULL * 3600 * 24 * 1000;

inline tools::gfx::Rgb MapColor(int Sprite) {
  return {static_cast<uint8_t>(30 + Sprite * 37 % 200), static_cast<uint8_t>(30 + Sprite * 71 % 200),
          static_cast<uint8_t>(30 + Sprite * 113 % 200)};
}

inline tools::dat::File BuildMapTypes() {
  namespace dat = tools::dat;
  dat::File F;
  const auto Add = [&](std::vector<dat::Flag> Flags, dat::FrameGroup Group) {
    dat::Entry E;
    E.Flags = std::move(Flags);
    E.Groups = {std::move(Group)};
    F.Objects.push_back(std::move(E));
  };
  const auto One = [](uint32_t Sprite) {
    dat::FrameGroup G = dat::SimpleGroup();
    G.Sprites = {Sprite};
    return G;
  };
  Add({dat::MakeFlag(dat::FLAG_BANK, {100})}, One(1));
  Add({dat::MakeFlag(dat::FLAG_BANK, {100})}, One(2));
  Add({dat::MakeFlag(dat::FLAG_BANK, {100})}, One(3));
  Add({dat::MakeFlag(dat::FLAG_BANK, {100}), dat::MakeFlag(dat::FLAG_FLOORVIEWTHROUGH)}, One(4));
  Add({dat::MakeFlag(dat::FLAG_BANK, {100}), dat::MakeFlag(dat::FLAG_FLOORCOVER)}, One(5));
  Add({}, One(6));
  Add({dat::MakeFlag(dat::FLAG_LIGHT, {5, 215})}, One(7));
  dat::FrameGroup Flame = dat::AnimatedGroup(2, 1, 0, 0, 100);
  Flame.Sprites = {8, 9};
  Add({}, Flame);
  Add({dat::MakeFlag(dat::FLAG_STACKCLASS3)}, One(10));
  dat::FrameGroup Big;
  Big.Width = Big.Height = 2;
  Big.ExactSize = 64;
  Big.Sprites = {11, 12, 13, 14};
  Add({dat::MakeFlag(dat::FLAG_REDRAWNEIGHBOURS)}, Big);
  dat::FrameGroup Coins = dat::SimpleGroup(4, 2);
  Coins.Sprites = {15, 16, 17, 18, 19, 20, 21, 22};
  Add({dat::MakeFlag(dat::FLAG_CUMULATIVE)}, Coins);
  Add({dat::MakeFlag(dat::FLAG_HEIGHT, {8})}, One(23));
  Add({dat::MakeFlag(dat::FLAG_LIGHTSTOP)}, One(24));
  Add({dat::MakeFlag(dat::FLAG_STACKCLASS2)}, One(25));
  Add({dat::MakeFlag(dat::FLAG_FLOORVIEWSKIP)}, One(26));
  Add({}, One(27));
  dat::FrameGroup Patterned = dat::SimpleGroup(2, 2);
  Patterned.Sprites = std::vector<uint32_t>(4, 28);
  Add({}, Patterned);
  Add({dat::MakeFlag(dat::FLAG_STACKCLASS3)}, One(29));

  // Outfits: Phases x PatternDepth x 4 directions x Layers sprites.
  const auto Outfit = [](uint8_t Id, uint8_t Directions, uint8_t Depth, uint8_t Phases, uint32_t Base, bool Mask) {
    dat::FrameGroup G = Phases > 1 ? dat::AnimatedGroup(Phases, 0, 0, 0, 100) : dat::SimpleGroup();
    G.Id = Id;
    G.PatternWidth = Directions;
    G.PatternDepth = Depth;
    G.Layers = Mask ? 2 : 1;
    for (int p = 0; p < Phases * Depth; ++p)
      for (int d = 0; d < Directions; ++d)
        for (int l = 0; l < G.Layers; ++l) G.Sprites.push_back(l == 1 ? 34 : Base + (Directions > 1 ? d : 0));
    return G;
  };
  dat::Entry Human, OneWay, Steed, Flat;
  Human.Groups = {Outfit(0, 4, 2, 1, 30, true), Outfit(1, 4, 2, 2, 30, true)};
  OneWay.Groups = {Outfit(0, 1, 1, 1, 35, false)};
  Steed.Groups = {Outfit(0, 4, 1, 1, 36, false), Outfit(1, 4, 1, 2, 36, false)};
  for (dat::FrameGroup& G : Steed.Groups) std::fill(G.Sprites.begin(), G.Sprites.end(), 36);
  Flat.Groups = {Outfit(0, 4, 1, 1, 37, false)};
  for (dat::FrameGroup& G : Flat.Groups) std::fill(G.Sprites.begin(), G.Sprites.end(), 37);
  F.Outfits = {Human, OneWay, Steed, Flat};

  dat::Entry Sparkle;
  Sparkle.Flags = {dat::MakeFlag(dat::FLAG_LIGHT, {3, 215})};
  Sparkle.Groups = {dat::AnimatedGroup(2, 0, 0, 0, 100)};
  Sparkle.Groups[0].Sprites = {40, 41};
  F.Effects.push_back(Sparkle);
  for (int i = 2; i <= 12; ++i) {
    dat::Entry E;
    E.Groups = {One(42)};
    F.Effects.push_back(E);
  }
  dat::Entry Invisible;
  Invisible.Groups = {One(43)};
  F.Effects.push_back(Invisible);

  dat::Entry Arrow, Fireball;
  Arrow.Groups = {dat::SimpleGroup(3, 3)};
  Arrow.Groups[0].Sprites = std::vector<uint32_t>(9, 44);
  Fireball.Flags = {dat::MakeFlag(dat::FLAG_LIGHT, {4, 215})};
  Fireball.Groups = {dat::SimpleGroup(3, 3)};
  Fireball.Groups[0].Sprites = std::vector<uint32_t>(9, 45);
  F.Missiles = {Arrow, Fireball};
  return F;
}

inline tools::gfx::SpriteFile BuildMapSprites() {
  tools::gfx::SpriteFile File;
  for (int n = 1; n <= SPRITES; ++n) {
    tools::gfx::Sprite S;
    S.Key = MAP_KEY;
    S.Pixels = tools::gfx::Image(32, 32, n == 34 ? tools::gfx::Rgb{255, 255, 0} : MapColor(n));
    File.Sprites.emplace_back(S);
  }
  return File;
}

// The world side of the map tests: types, map module, the player and the
// helpers that build scenes. Derives from a graphics fixture that provides
// the application folder and the render surface; the test fills the look
// record (InitGUILook) once the graphics are loaded.
template <typename TBase>
class TMapScenes : public TBase {
 protected:
  void SetUpWorld() {
    SetDefaultSettings();
    Settings.NoStretching = 1;
    tools::dat::Save(GetFilePath(OBJECTDATA_FILE, false), BuildMapTypes());
    LoadObjectTypes(GetFilePath(OBJECTDATA_FILE, false));
    this->WriteSprites(BuildMapSprites());
    AnimationClock = GetElapsedMilliseconds();
    InitMap();
    ResetPlayerData();
    ClearTalkboxes();
    RegisterTalkTextSink();
    SetStatusMessage(nullptr);
    AttackTarget = FollowTarget = 0;
    BattleListHoverID = 0;
    AmbienteTargetBrightness = AmbienteActualBrightness = 255;
    AmbienteActualColor = AmbienteTargetColor = TRGBColor{255, 255, 255};
    PlayerPositionX = PLAYER_X;
    PlayerPositionY = PLAYER_Y;
    PlayerPositionZ = PLAYER_Z;
    Ground(0, GROUND);
    SetPlayerID(PLAYER_ID);
    Player = AddCreature(PLAYER_ID, "Lady Test", PLAYER_WINDOW_X, PLAYER_WINDOW_Y, GetPlayerWindowZ(), HUMAN);
  }
  void TearDownWorld() {
    InitGUILookRecords();
    FrameCountStatistics.clear();
    FrameRateStatistics.clear();
    ClearTalkboxes();
    SetStatusMessage(nullptr);
    ClearMap();
    ResetPlayerData();
    FreeObjectTypes();
  }

  static void Put(int x, int y, int z, int Type, int Data = 0) {
    TObjectInstance Object(Type, Data);
    if (Type != CREATURE && GetObjectPhases(Type) > 1) Object.SetAnimation(GetObjectTypeAnimation(Type), false);
    AppendFieldObject(x, y, z, Object);
  }
  // A ground on every field of window floor z.
  static void Ground(int z, int Type) {
    for (int x = 0; x < MAPSIZE_X; ++x)
      for (int y = 0; y < MAPSIZE_Y; ++y) Put(x, y, z, Type);
  }
  // A creature standing on window field (x, y, z) with an outfit (or, with
  // Outfit 0, the look item Look).
  static TCreature* AddCreature(uint32_t ID, const char* Name, int x, int y, int z, int Outfit, int Look = 0) {
    TCreature* C = AssignCreatureSlot(0, ID);
    // A record keeps some values of the creature it held before.
    C->DeltaX = C->DeltaY = 0;
    C->Moving = false;
    C->StepEndTime = 0;
    C->Mount = C->AddOns = 0;
    C->LightBrightness = C->LightColor = 0;
    C->SpeechFlag = C->CreatureType = 0;
    C->TemporaryMarkEnd = 0;
    CopyText(C->Name, Name, CREATURE_NAME_LENGTH);
    int wx = x, wy = y, wz = z;
    WindowToWorld(wx, wy, wz);
    C->SetPosition(wx, wy, wz);
    C->OnMap = true;
    C->Health = 100;
    C->LookDirection = 2;
    C->OutfitType = Outfit;
    C->OutfitData[0] = Outfit == 0 ? Look : 0;
    C->RebuildAnimations();
    AppendFieldObject(x, y, z, TObjectInstance(CREATURE, static_cast<int>(ID)));
    return C;
  }

  // The window field of the player moved to (x, y) of world floor z; the map
  // is emptied and floor 0 gets a ground again.
  void MovePlayer(int X, int Y, int Z) {
    ClearMap();
    PlayerPositionX = X;
    PlayerPositionY = Y;
    PlayerPositionZ = Z;
    Player->SetPosition(X, Y, Z);
    AppendFieldObject(PLAYER_WINDOW_X, PLAYER_WINDOW_Y, GetPlayerWindowZ(),
                      TObjectInstance(CREATURE, static_cast<int>(PLAYER_ID)));
  }

  // View pixel of the top-left corner of window field (x, y) while the player
  // stands.
  static TPoint FieldPixel(int x, int y) { return TPoint{32 * x - 32, 32 * y - 32}; }

  TCreature* Player = nullptr;
  platform::sys::FakeClock Clock{CLOCK_START};
};

}  // namespace maptest
