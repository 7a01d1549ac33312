/*
 * Draws one frame of the map: the floors are painted field by field, from the lowest up, into an
 * off-screen view of fixed size, which is then lit and copied, stretched or cut, to the component.
 * Plain sprites pass through a cache with one cell per field; outfits, missiles and animated
 * objects go straight to the view, and the cells beneath them must be copied there first. Names
 * and rising texts are collected while the fields are drawn and painted after the copy, in
 * component pixels. Talk boxes are laid out again when MapViewChanged is set.
 */
#include "graphics/MapWindow.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chat/Talk.h"
#include "chat/Talkboxes.h"
#include "graphics/Graphics.h"
#include "graphics/Surface.h"
#include "gui/DialogElements.h"
#include "support/FrameStatistics.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "support/TimerTicks.h"
#include "support/Utils.h"
#include "world/Creatures.h"
#include "world/Effects.h"
#include "world/FieldQueries.h"
#include "world/Light.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace {

// The clip rectangle for frames drawn straight onto TEMP_SURFACE, in view pixels.
constexpr TRect VIEW{0, 0, MAP_VIEW_WIDTH, MAP_VIEW_HEIGHT};
// The effect whose first sprite stands for a creature shown as nothing.
constexpr int INVISIBILITY_EFFECT = 13;
// Effects that always shine at their full brightness.
constexpr int STEADY_LIGHT_EFFECT1 = 56;
constexpr int STEADY_LIGHT_EFFECT2 = 57;
constexpr int TEXT_FONT = 2;

// Key codes of the two shortcuts (Ctrl+N, Ctrl+W).
constexpr int KEY_CREATURE_INFO = GUIKEY_CTRL + 'N';
constexpr int KEY_DELETE_TALKBOX = GUIKEY_CTRL + 'W';

// Skins of the creature icons.
constexpr int SKIN_SPEECH[] = {0, 320, 321, 322, 321, 323};
constexpr int SKIN_SPEECH_BLINK = 322;
// Indexed by PARTYFlag, with 0 for no icon. If LAST_PARTY_FLAG grows without a new entry here, the
// added flags silently get skin 0.
constexpr int SKIN_PARTY[LAST_PARTY_FLAG + 1] = {0, 303, 304, 305, 306, 307, 308, 309, 310, 309, 310, 311};
constexpr int SKIN_CREATURE_TYPE3 = 318;
constexpr int SKIN_CREATURE_TYPE4 = 319;
// Skulls and guild marks are runs of consecutive skins: flag 1 takes the first one, flag 3 the
// first plus 2.
constexpr int SKIN_FIRST_SKULL = 297;
constexpr int SKIN_FIRST_GUILD = 312;
constexpr int SKIN_RISKINESS = 317;

// The pattern index (1-based) of a coordinate: coordinates below 0 (a
// player near the world's edge) wrap like any other. A type without
// patterns gives 1, which its sprite query refuses.
int PatternOf(int Coordinate, int Size) {
  // The result runs from 1 to Size. C++ keeps the sign of the dividend, so with Size 4 the
  // coordinate -1 gives r = -1, then -1 + 4 + 1 = 4, the pattern just before that of coordinate 0.
  if (Size <= 0) return 1;
  const int r = Coordinate % Size;
  return (r < 0 ? r + Size : r) + 1;
}

// Multiplies before dividing, so little is lost to integer arithmetic: 255 becomes 204, while 1
// becomes 0.
TRGBColor Scaled45(TRGBColor C) { return TRGBColor{C.Red * 4 / 5, C.Green * 4 / 5, C.Blue * 4 / 5}; }

// Type 0 is an empty slot and is tested first, so that no flag is queried for it.
bool HasFlag(const TObjectInstance& Object, int Flag) { return Object.Type != 0 && GetTypeFlag(Object.Type, Flag); }

// The first object (in display order) of a window field.
const TObjectInstance* FirstObject(int x, int y, int z) {
  // The order table is read only once the field is known to hold something. The pointer leads into
  // the map itself, so it is meant for immediate use, not for keeping.
  TMapPoint& Point = GetMapPoint(x, y, z);
  if (Point.getObjectCount() == 0) return nullptr;
  return &Point.getObject(Point.getOrder(0));
}

bool FirstObjectHasFlag(int x, int y, int z, int Flag) {
  const TObjectInstance* Object = FirstObject(x, y, z);
  return Object != nullptr && HasFlag(*Object, Flag);
}

// The drawing displacement of a type with flag 25, else (0, 0).
void ObjectDisplacement(int Type, int& dx, int& dy) {
  dx = dy = 0;
  // CREATURE is a marker and not an object type with data of its own; a creature's shift comes
  // from CreatureDisplacement.
  if (Type != 0 && Type != CREATURE && GetTypeFlag(Type, DISPLACEMENT)) {
    dx = static_cast<int>(GetObjectDisplacementX(Type));
    dy = static_cast<int>(GetObjectDisplacementY(Type));
  }
}

void OutfitDisplacement(int Outfit, int& dx, int& dy) {
  dx = dy = 0;
  if (Outfit > 0 && GetOutfitFlag(Outfit, DISPLACEMENT)) {
    dx = static_cast<int>(GetOutfitDisplacementX(Outfit));
    dy = static_cast<int>(GetOutfitDisplacementY(Outfit));
  }
}

// The creature's displacement: its mount's or outfit's, or its look item's;
// false when it is drawn by no field (a creature other than a player shown
// as nothing).
bool CreatureDisplacement(const TCreature& Creature, int& dx, int& dy) {
  dx = dy = 0;
  if (Creature.OutfitType == 0) {
    if (Creature.OutfitData[0] == 0) {
      // IDs below FIRST_NONPLAYER_ID belong to players. A player shown as nothing is still drawn,
      // with the invisibility sprite.
      if (Creature.CreatureID >= FIRST_NONPLAYER_ID) return false;
      // Must match the 8 pixels that drawCreatures subtracts when it draws the invisibility
      // sprite; otherwise the body would leave its marked square.
      dx = dy = 8;
      return true;
    }
    ObjectDisplacement(Creature.OutfitData[0], dx, dy);
    return true;
  }
  // The mount takes precedence because drawCreature shifts mount and rider together by the mount's
  // displacement.
  OutfitDisplacement(Creature.Mount != 0 ? Creature.Mount : Creature.OutfitType, dx, dy);
  return true;
}

// OffX and OffY lead from the corner of the drawing field to the creature's square, displacement
// already subtracted. DispX and DispY are kept so that sorting and body drawing can add it back.
struct TCollectedCreature {
  TCreature* Creature;
  int OffX, OffY, DispX, DispY;
};

}  // namespace

// The creature under the mouse in the battle list, 0 for none; drawCreatures picks the hover
// variants of the target marks by it.
uint32_t BattleListHoverID = 0;

// ---------------------------------------------------------------------------
// Construction and size.

CMapWindow::CMapWindow() {
  // Gives each cell its fixed 32 x 32 place on the cache surface; cell (2, 3) lies at (64, 96).
  // These places are not changed afterwards.
  for (int c = 0; c < FIELD_CACHE_X; ++c)
    for (int r = 0; r < FIELD_CACHE_Y; ++r) {
      FieldCache[c][r].x = 32 * c;
      FieldCache[c][r].y = 32 * r;
    }
  // The shortcuts hold a pointer to this window, so the destructor has to remove them before the
  // window is gone.
  RegisterShortcut(KEY_CREATURE_INFO, this, MAP_EVENT_CREATURE_INFO);
  RegisterShortcut(KEY_DELETE_TALKBOX, this, MAP_EVENT_DELETE_TALKBOX);
}

CMapWindow::~CMapWindow() {
  UnregisterShortcut(KEY_CREATURE_INFO);
  UnregisterShortcut(KEY_DELETE_TALKBOX);
}

// Beyond resizing, this sets MapViewChanged, since talk box positions are computed from Width and
// Height; the next full frame lays them out again.
void CMapWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    MapViewChanged = true;
    CGUIComponent::setSize(NewWidth, NewHeight);
    updateDrawingList();
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

// Finds the cache cell of a window field. The field must lie inside the window, otherwise the
// checks throw.
TFieldCacheCell& CMapWindow::getCacheCell(int FieldX, int FieldY) {
  ORVEK_CHECK1(In(FieldX,0,MAPSIZE_X-1), FieldX);
  ORVEK_CHECK1(In(FieldY,0,MAPSIZE_Y-1), FieldY);
  // The cell follows the world position and not the window position, so a field keeps its cell and
  // its cached picture while the player walks. The second modulo handles negative sums: with a
  // cache 20 wide, -3 gives (-3 + 20) % 20 = 17. The cache must be at least as large as the window
  // in both directions, or two visible fields would share a cell.
  const int c = ((FieldX + PlayerX) % FIELD_CACHE_X + FIELD_CACHE_X) % FIELD_CACHE_X;
  const int r = ((FieldY + PlayerY) % FIELD_CACHE_Y + FIELD_CACHE_Y) % FIELD_CACHE_Y;
  return FieldCache[c][r];
}

// Only the value 1 turns stretching off; any other setting, such as 2, stretches.
bool CMapWindow::stretched() const { return Settings.NoStretching != 1; }

// Maps a view pixel to a component pixel and has to agree with copyToTarget. With a view 480 wide,
// VX 240 becomes 240 * 990 / 480 = 495 in a stretched width of 990, and 240 - 5 = 235 in an
// unstretched width of 470.
int CMapWindow::viewToComponentX(int VX) const {
  return stretched() ? VX * Width / MAP_VIEW_WIDTH : VX - (MAP_VIEW_WIDTH - Width) / 2;
}

int CMapWindow::viewToComponentY(int VY) const {
  return stretched() ? VY * Height / MAP_VIEW_HEIGHT : VY - (MAP_VIEW_HEIGHT - Height) / 2;
}

// ---------------------------------------------------------------------------
// The frame.

void CMapWindow::draw(int Surface, int X, int Y) {
  // Entry point of each frame. Without a player creature there is no position to draw around, so
  // the area turns black and just the child components are drawn.
  ORVEK_TRY {
    // Asked first, so that a frame that ends early still learns that the
    // cache surface was made anew.
    if (GetCurrentSurface()->TakeResetFlag(2))
      for (auto& Column : FieldCache)
        for (TFieldCacheCell& Cell : Column) Cell.CachedCount = 0;

    const uint32_t PlayerID = GetPlayerID();
    TCreature* Player = PlayerID != 0 ? GetCreature(PlayerID) : nullptr;
    if (Player == nullptr) {
      GetCurrentSurface()->FillRectangle(Surface, TRect{X, Y, Width, Height}, 0, 0, 0, 255);
      CGUIComposite::draw(Surface, X, Y);
      return;
    }
    drawFrame(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

void CMapWindow::drawFrame(int Surface, int X, int Y) {
  CSurface* S = GetCurrentSurface();
  // 1. Clocks, effects and the settings of the frame.
  AnimationClock = GetElapsedMilliseconds();
  // Counts the objects of this frame; drawObject raises it and the frame statistics take it at the
  // end.
  ObjectsDrawn = 0;
  ProcessEffects(true, false);
  // Decides only whether the light is painted. LightMap is filled in either case, because names
  // and health bars are dimmed by it.
  DrawLight = Settings.LightEffects && S->CanDrawLight();
  ShowTexts = Settings.TextualEffects;
  InfoMode = Settings.CreatureInfo;
  MoveMissiles();

  // 2. The view follows the player's step.
  TCreature* Player = GetCreature(GetPlayerID());
  ORVEK_CHECK(Player!=NULL);
  // The 32 skips the window's first column, which lies left of the view while the player stands
  // still: field 1 then starts at view pixel 0. The walk offset scrolls the picture between two
  // fields. Everything below converts between window and view with these two values.
  ViewOffsetX = Player->GetWalkOffsetX() + 32;
  ViewOffsetY = Player->GetWalkOffsetY() + 32;

  // 3. to 6.
  S->Clear(TEMP_SURFACE, 255, 255, 0, 255);
  const int PlayerRZ = GetPlayerWindowZ();
  // Has to come before computeFloorLimits, which searches down from TopFloor.
  computeTopFloor(PlayerRZ);
  computeFloorLimits();
  CreatureInfoCount = 0;
  TextCount = 0;
  // getCacheCell and lightFloor read these members, so they must be current before the first field
  // is drawn.
  GetPlayerPosition(PlayerX, PlayerY, PlayerZ);
  for (auto& Column : FieldCache)
    for (TFieldCacheCell& Cell : Column) {
      // CachedCount and the entries stay: they describe what the cell's picture shows from the
      // last frame, and this frame's pieces are compared with them one by one.
      Cell.UsedCount = 0;
      Cell.Flushed = false;
    }

  // 7. The floors from the lowest up.
  for (int n = 0; n <= TopFloor; ++n) {
    // The ambient light of a floor is set before its fields are drawn, because drawing them adds
    // their light sources on top. The other way round, fields with ground would lose those
    // sources.
    lightFloor(n, PlayerRZ);
    for (int x = 0; x < MAPSIZE_X; ++x)
      for (int y = 0; y < MAPSIZE_Y; ++y) DrawField(32 * x - ViewOffsetX, 32 * y - ViewOffsetY, x, y, n, 0);
  }
  // 8. Every cell not yet shown.
  for (int x = 0; x < MAPSIZE_X; ++x)
    for (int y = 0; y < MAPSIZE_Y; ++y) drawCachedField(x, y);
  // 9. to 12.
  if (DrawLight) drawLight();
  // From here on drawing goes to the target in component pixels, so texts and icons are neither
  // stretched nor darkened along with the map.
  copyToTarget(Surface, X, Y);
  drawCreatureInformation(Surface, X, Y);
  if (MapViewChanged) {
    MapViewChanged = false;
    layoutTalkboxes();
  }
  drawTalkboxes(Surface, X, Y);
  drawStatusLine(Surface, X, Y);
  if (ShowTexts) drawAnimatedTexts(Surface, X, Y);
  // 13., 14.
  FrameCountStatistics.add(ObjectsDrawn);
  FrameRateStatistics.add(S->MeasuredFrameRate);
  // The children come last and so lie above the map, the names and the texts.
  CGUIComposite::draw(Surface, X, Y);
}

// Finds the highest floor to draw, so that a roof does not hide the player. Window floors count
// upwards, and a roof on floor l limits the view to l - 1. The result never falls below PlayerRZ,
// as the search starts one floor above it.
void CMapWindow::computeTopFloor(int PlayerRZ) {
  TopFloor = 7;
  for (int x = 7; x <= 9; ++x)
    for (int y = 5; y <= 7; ++y) {
      // Leaves five fields: the player's own at (8, 6) and its four direct neighbours, so that a
      // roof already opens when the player stands next to it.
      if (std::abs(x - 8) + std::abs(y - 6) > 1) continue;
      // A neighbour that fails this test on the player's floor is not looked through, so what lies
      // above it does not limit the view.
      if (!IsFieldFreeOfFlag14(x, y, PlayerRZ)) continue;
      for (int l = PlayerRZ + 1; l <= 7; ++l) {
        // Each floor up is shifted by one field in the window. With PlayerRZ 2 and floor 4, the
        // field above (8, 6) in the world is found at (6, 4).
        const int ax = x + PlayerRZ - l, ay = y + PlayerRZ - l;
        if (ax < 0 || ay < 0) break;
        // A floor that could not lower the limit any further needs no look.
        if (l - 1 >= TopFloor) continue;
        // The field directly above in the world roofs the player.
        const TObjectInstance* Above = FirstObject(ax, ay, l);
        if (Above != nullptr && HasFlag(*Above, BANK) && !HasFlag(*Above, FLOORVIEWTHROUGH)) TopFloor = l - 1;
        // The field that covers it on screen.
        const TObjectInstance* Cover = FirstObject(x, y, l);
        // Here a STACKCLASS2 object counts as well as a BANK one. TopFloor is compared again
        // because the test of the field above may just have lowered it.
        if (Cover != nullptr && (HasFlag(*Cover, BANK) || HasFlag(*Cover, STACKCLASS2)) &&
            !HasFlag(*Cover, FLOORVIEWTHROUGH) && l - 1 < TopFloor)
          TopFloor = l - 1;
      }
    }
}

// Stores for each window column the highest visible floor whose first object has FLOORCOVER, or 0.
// Sprites of floors below it are dropped there, since they would be painted over anyway.
void CMapWindow::computeFloorLimits() {
  for (int x = 0; x < MAPSIZE_X; ++x)
    for (int y = 0; y < MAPSIZE_Y; ++y) {
      int Limit = 0;
      for (int n = TopFloor; n >= 1; --n)
        if (FirstObjectHasFlag(x, y, n, FLOORCOVER)) {
          Limit = n;
          break;
        }
      FloorLimits[x][y] = Limit;
    }
}

bool CMapWindow::isAboveFloorLimit(int FieldX, int FieldY, int FloorZ) const {
  if (!In(FieldX, 0, MAPSIZE_X - 1) || !In(FieldY, 0, MAPSIZE_Y - 1)) return false;
  // The limiting floor itself passes: with a limit of 3, floors 3 and up are drawn and 0 to 2 are
  // not.
  return FloorZ >= FloorLimits[FieldX][FieldY];
}

// Tells whether a drawn floor above FloorZ has ground in the same window column. FieldX and FieldY
// must be inside the window, which callers check beforehand; a FloorZ below 0 starts the search at
// floor 0.
bool CMapWindow::isCovered(int FieldX, int FieldY, int FloorZ) const {
  for (int k = std::max(FloorZ + 1, 0); k <= TopFloor; ++k)
    if (FirstObjectHasFlag(FieldX, FieldY, k, BANK)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Light.

void CMapWindow::lightFloor(int n, int PlayerRZ) {
  // Dims what the floors below have gathered, once, as the player's floor is reached. Floor 0 is
  // left out since nothing lies beneath it.
  if (n != 0 && n == PlayerRZ)
    for (auto& Column : LightMap)
      for (TRGBColor& Light : Column) Light = Scaled45(Light);
  // With PlayerZ above 7 a field starts without ambient light, and daylight enters only through
  // the opening handled at the end of the loop. That case applies to world floor 8: with PlayerZ 9
  // and PlayerRZ 2 it is window floor 9 + 2 - 8 = 3.
  const int Ambient = PlayerZ > 7 ? 0 : GetAmbientBrightness();
  for (int x = 0; x < MAPSIZE_X; ++x)
    for (int y = 0; y < MAPSIZE_Y; ++y) {
      // Floor 0 resets every field, so LightMap needs no clearing between frames. Higher floors
      // replace the light only where they have ground; elsewhere the light from below stays.
      if (n == 0 || FirstObjectHasFlag(x, y, n, BANK)) {
        const TRGBColor Old = LightMap[x][y];
        setFieldAmbientLight(x, y, Ambient);
        // Four fifths of the light from below remain as a minimum, unless the field holds an
        // object with flag 24. The old value was saved above because setFieldAmbientLight
        // overwrites it.
        if (n > 0 && !FieldHasFlag24Object(x, y, n)) LightMap[x][y].Max(Scaled45(Old));
      }
      // Daylight through an opening onto the first floor below ground.
      if (n == PlayerZ + PlayerRZ - 8 && n < 7 && x > 0 && y > 0 && !FieldHasFlag24Object(x - 1, y - 1, n + 1))
        setFieldAmbientLight(x, y, GetAmbientBrightness() - 1);
    }
}

// Sets a field's light from the ambient colour plus the player's basic brightness, which fills
// part of the gap up to 255. With a white ambient colour, brightness 100, BasicBrightness 64 and
// the player above ground, red is 100 + 200 * 64 / 255 * 155 / 255 = 100 + 30 = 130, and blue is
// 100 + 38 = 138.
void CMapWindow::setFieldAmbientLight(int FieldX, int FieldY, int Brightness) {
  int d = Brightness;
  // Needed for the daylight case of lightFloor, which passes the ambient brightness minus 1 and so
  // reaches -1 when it is 0.
  Clamp(d, 0, 255);
  int B = Settings.BasicBrightness;
  Clamp(B, 0, 128);
  const TRGBColor& Colour = AmbienteActualColor;
  const int ar = Colour.Red * d / 255, ag = Colour.Green * d / 255, ab = Colour.Blue * d / 255;
  const TRGBColor Base = PlayerZ > 7 ? TRGBColor{255, 255, 255} : TRGBColor{200, 200, 255};
  // All three channels take the red ambient component in the factor.
  TRGBColor Light{ar + Base.Red * B / 255 * (255 - ar) / 255, ag + Base.Green * B / 255 * (255 - ar) / 255,
                  ab + Base.Blue * B / 255 * (255 - ar) / 255};
  Clamp(Light.Red, 0, 255);
  Clamp(Light.Green, 0, 255);
  Clamp(Light.Blue, 0, 255);
  LightMap[FieldX][FieldY] = Light;
}

// Adds a light whose centre is given in view pixels. It fades with the distance to each field's
// centre and reaches at most Brightness - 1 fields to either side. A brightness of 0 or less is no
// light, so callers need not test for it.
void CMapWindow::addLightSource(int PX, int PY, int FloorZ, int Brightness, TRGBColor Colour) {
  if (Brightness <= 0) return;
  int fx = 0, fy = 0;
  ORVEK_TRY {
    const int ax = PX + ViewOffsetX, ay = PY + ViewOffsetY;
    const int cx = ax / 32, cy = ay / 32;
    for (fx = std::max(0, cx - Brightness + 1); fx <= std::min(MAPSIZE_X - 1, cx + Brightness - 1); ++fx)
      for (fy = std::max(0, cy - Brightness + 1); fy <= std::min(MAPSIZE_Y - 1, cy + Brightness - 1); ++fy) {
        const float ddx = static_cast<float>(ax - (32 * fx + 16));
        const float ddy = static_cast<float>(ay - (32 * fy + 16));
        const int d = static_cast<int>(std::sqrt(ddx * ddx + ddy * ddy));
        // At brightness 5 the colour is unchanged at the source's centre (160 / 160). At
        // brightness 2 a white light gives 255 * 64 / 160 = 102 there and 255 * 32 / 160 = 51 one
        // field away.
        const int i = 32 * Brightness - d;
        TRGBColor c{Colour.Red * i / 160, Colour.Green * i / 160, Colour.Blue * i / 160};
        const TObjectInstance Ground = GetFieldObject(fx, fy, FloorZ, 0);
        // Fields without ground on the source's floor take four fifths of the light.
        if (!HasFlag(Ground, BANK)) c = Scaled45(c);
        // The corners of the square can lie beyond the light's reach: at brightness 5, four fields
        // away on the diagonal, i is 160 - 181 = -21. Strong lights exceed 255 near the centre.
        Clamp(c.Red, 0, 255);
        Clamp(c.Green, 0, 255);
        Clamp(c.Blue, 0, 255);
        LightMap[fx][fy].Max(c);
      }
  }
  ORVEK_CATCH("posx", fx, "posy", fy)
}

// Coordinates outside the window give the light of the nearest edge field. drawLight depends on
// this, as its outer corners lie beyond the window.
TRGBColor CMapWindow::getFieldLight(int FieldX, int FieldY) const {
  Clamp(FieldX, 0, MAPSIZE_X - 1);
  Clamp(FieldY, 0, MAPSIZE_Y - 1);
  return LightMap[FieldX][FieldY];
}

// The mean of the three channels, used to dim names and bars; 255, which dims nothing, while light
// effects are switched off.
int CMapWindow::getFieldBrightness(int FieldX, int FieldY) const {
  if (!Settings.LightEffects) return 255;
  const TRGBColor Light = getFieldLight(FieldX, FieldY);
  return (Light.Red + Light.Green + Light.Blue) / 3;
}

// Multiplies the view by the light. The rectangles are shifted by half a field so that their
// corners lie on field centres; each corner takes the light of its field, which gives soft
// transitions. All cells must have been copied by now, or a later copy would bring back unlit
// fields.
void CMapWindow::drawLight() {
  constexpr int Columns = MAP_WIDTH + 4, Rows = MAP_HEIGHT + 4;
  TRect Rects[Columns * Rows];
  TRGBColor Colours[Columns * Rows * 4];
  int n = 0;
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Columns; ++j, ++n) {
      Rects[n] = TRect{32 * j - ViewOffsetX - 16, 32 * i - ViewOffsetY - 16, 32, 32};
      // The corners go top left, top right, bottom left, bottom right, four colours to a
      // rectangle.
      Colours[4 * n + 0] = getFieldLight(j - 1, i - 1);
      Colours[4 * n + 1] = getFieldLight(j, i - 1);
      Colours[4 * n + 2] = getFieldLight(j - 1, i);
      Colours[4 * n + 3] = getFieldLight(j, i);
    }
  GetCurrentSurface()->ModulateRectangles(TEMP_SURFACE, n, Rects, Colours);
}

// ---------------------------------------------------------------------------
// The copy to the target.

void CMapWindow::copyToTarget(int Surface, int X, int Y) {
  CSurface* S = GetCurrentSurface();
  // Nothing to show, and the statements below would work with an empty rectangle.
  if (Width <= 0 || Height <= 0) return;
  if (stretched()) {
    S->StretchCopy(Surface, TRect{X, Y, Width, Height}, TEMP_SURFACE, VIEW);
    return;
  }
  // An unstretched component larger than the view would make the source rectangle begin at
  // negative coordinates.
  ORVEK_CHECK_TEXT(getWidth() <= MAP_WIDTH * 32, "getWidth()<=MAP_WIDTH*32", "getWidth()", getWidth(), "", 0);
  ORVEK_CHECK_TEXT(getHeight() <= MAP_HEIGHT * 32, "getHeight()<=MAP_HEIGHT*32", "getHeight()", getHeight(), "", 0);
  if (Width == MAP_VIEW_WIDTH && Height == MAP_VIEW_HEIGHT) {
    S->Copy(Surface, X, Y, TEMP_SURFACE, VIEW);
    return;
  }
  // Takes the middle of the view: a width of 470 out of 480 starts at pixel 5. viewToComponentX
  // and viewToComponentY subtract the same margins.
  const int ox = (MAP_VIEW_WIDTH - Width) / 2, oy = (MAP_VIEW_HEIGHT - Height) / 2;
  S->Copy(Surface, X, Y, TEMP_SURFACE, TRect{ox, oy, Width, Height});
}

// ---------------------------------------------------------------------------
// One field.

void CMapWindow::DrawField(int PX, int PY, int x, int y, int z, int Mode) {
  // Converted to world coordinates for drawObject, so that a ground pattern stays with its place
  // in the world as the player walks. The window coordinates are still needed for the neighbours.
  int wx = x, wy = y, wz = z;
  ORVEK_TRY {
    WindowToWorld(wx, wy, wz);
    // 1. The filler under an empty ground.
    if (z == 0 && Mode == 0 && FloorLimits[x][y] == 0 && !FirstObjectHasFlag(x, y, 0, FLOORCOVER))
      drawSprite(PX, PY, 0, false, 0);

    // 2. The objects in display order.
    TMapPoint& Point = GetMapPoint(x, y, z);
    int E = 0;
    bool RedrawNeighbours = false;
    TObjectInstance SetAside;
    for (int i = 0; i < Point.getObjectCount(); ++i) {
      const TObjectInstance Object = Point.getObject(Point.getOrder(i));
      if (Object.Type == 0) continue;
      if (Object.Type != CREATURE) {
        if (Mode == 0 && GetTypeFlag(Object.Type, LIGHT)) {
          // The light is centred on the object as it appears, with its displacement and the
          // elevation reached so far.
          int dx = 0, dy = 0;
          ObjectDisplacement(Object.Type, dx, dy);
          addLightSource(PX - dx - E + 16, PY - dy - E + 16, z, static_cast<int>(GetObjectLightBrightness(Object.Type)),
                         GetCubeColor(static_cast<int>(GetObjectLightColor(Object.Type))));
        }
        // Such an object waits until creatures and effects are drawn and then covers them, placed
        // without elevation. If a field holds several, the last one is kept.
        if (GetTypeFlag(Object.Type, STACKCLASS3)) {
          SetAside = Object;
        } else if (Mode == 0) {
          drawObject(PX - E, PY - E, z, Object, wx, wy, wz);
          // Set in mode 0 only, so a redrawn neighbour cannot start further redraws and the
          // recursion ends after one level.
          if (GetTypeFlag(Object.Type, REDRAWNEIGHBOURS)) RedrawNeighbours = true;
        }
        // The elevation is raised after the object has been drawn, so it moves what lies on top
        // and not the object itself. It is summed in mode 1 too; otherwise redrawn creatures would
        // stand too low.
        if (GetTypeFlag(Object.Type, HEIGHT))
          E = std::min(E + static_cast<int>(GetObjectElevation(Object.Type)), MAX_ELEVATION);
      }
    }
    // 3. Neighbours whose moving parts the large object covered.
    if (RedrawNeighbours) {
      // Upper left first, then left, then above. A sprite reaches up and to the left of its field,
      // so these are the fields a large object paints over.
      if (x > 0 && y > 0) DrawField(PX - 32, PY - 32, x - 1, y - 1, z, 1);
      if (x > 0) DrawField(PX - 32, PY, x - 1, y, z, 1);
      if (y > 0) DrawField(PX, PY - 32, x, y - 1, z, 1);
    }
    // 4. to 6.
    drawCreatures(PX, PY, x, y, z, Mode, E);
    drawEffects(PX, PY, x, y, z, Mode, E);
    if (SetAside.Type != 0) drawObject(PX, PY, z, SetAside, wx, wy, wz);
  }
  ORVEK_CATCH("FieldX", x, "FieldY", y)
}

// Draws the creatures whose square ends in this field. They are collected from the nine fields
// around it, since a walking or displaced creature can appear in a field other than its own; they
// are then sorted, drawn and, in mode 0, recorded with their lights.
void CMapWindow::drawCreatures(int PX, int PY, int x, int y, int z, int Mode, int E) {
  TCollectedCreature Collected[CREATURES_PER_FIELD];
  int Count = 0;
  uint32_t CreatureID = 0;
  ORVEK_TRY {
    for (int fx = x - 1; fx <= x + 1; ++fx)
      for (int fy = y - 1; fy <= y + 1; ++fy) {
        if (!In(fx, 0, MAPSIZE_X - 1) || !In(fy, 0, MAPSIZE_Y - 1)) continue;
        TMapPoint& Point = GetMapPoint(fx, fy, z);
        for (int i = 0; i < Point.getObjectCount() && Count < CREATURES_PER_FIELD; ++i) {
          const TObjectInstance& Object = Point.getObject(Point.getOrder(i));
          // Data holds the creature's ID; 0 means none.
          if (Object.Type != CREATURE || Object.Data == 0) continue;
          CreatureID = static_cast<uint32_t>(Object.Data);
          TCreature* Creature = GetCreature(CreatureID);
          if (Creature == nullptr) continue;
          int DispX = 0, DispY = 0;
          if (!CreatureDisplacement(*Creature, DispX, DispY)) continue;
          const int OffX = Creature->GetWalkOffsetX() + 32 * (fx - x) - DispX;
          const int OffY = Creature->GetWalkOffsetY() + 32 * (fy - y) - DispY;
          // The square's lower right pixel must lie in this field. Since neighbouring fields
          // differ by exactly 32, at most one field of a row or column accepts a creature. At walk
          // offset 10 without displacement its own field sees 10 and refuses, while the field to
          // the right sees 10 - 32 = -22 and draws it.
          if (OffX < -31 || OffX > 0 || OffY < -31 || OffY > 0) continue;
          // The inner loop stops at CREATURES_PER_FIELD, so further creatures are left out and the
          // array cannot overflow.
          Collected[Count++] = {Creature, OffX, OffY, DispX, DispY};
        }
      }
    // Ascending by the bottom edge, then the right edge; equal ones keep
    // their order.
    std::stable_sort(Collected, Collected + Count, [](const TCollectedCreature& A, const TCollectedCreature& B) {
      // The displacement is added back so that the order depends on where the creatures stand and
      // not on how far their pictures are shifted.
      if (A.OffY + A.DispY != B.OffY + B.DispY) return A.OffY + A.DispY < B.OffY + B.DispY;
      return A.OffX + A.DispX < B.OffX + B.DispX;
    });
  }
  ORVEK_CATCH1(CreatureID)

  const uint32_t PlayerID = GetPlayerID();
  // Declared outside the block so that the error report can name the creature being drawn; it
  // checks i against Count first.
  int i = 0;
  ORVEK_TRY {
    for (i = 0; i < Count; ++i) {
      TCreature& Creature = *Collected[i].Creature;
      const int DispX = Collected[i].DispX, DispY = Collected[i].DispY;
      // The elevation is that of the field that draws the creature, even when the creature belongs
      // to a neighbouring one.
      const int cx = PX + Collected[i].OffX - E, cy = PY + Collected[i].OffY - E;
      TRect Square{cx, cy, 32, 32};
      // 1. to 3. The target frame and the marks.
      // A mark colour past the cube is drawn with its channels cut to 255.
      const auto Frame = [&](const TRGBColor& Mark) {
        const TRGBColor Colour = ClampColor(Mark);
        // The frame goes straight to the view, so the cells beneath must be copied first; copied
        // later, they would cover it.
        flushFieldsUnder(Square.x, Square.y);
        GetCurrentSurface()->DrawFrameClipped(TEMP_SURFACE, Square, 2, Colour.Red, Colour.Green, Colour.Blue, VIEW);
        // The next frame fits inside this one: the first is 32 pixels wide, the second 28, the
        // third 24. Target, player mark and temporary mark can thus be seen together.
        Square = TRect{Square.x + 2, Square.y + 2, Square.width - 4, Square.height - 4};
      };
      const auto& Marks = SkinProperties.TargetMarks;
      const bool Hovered = BattleListHoverID != 0 && Creature.CreatureID == BattleListHoverID;
      const TRGBColor* Target = Hovered ? &Marks.Hover : nullptr;
      // The later test wins: a creature that is both attacked and followed shows the follow mark.
      // Without either, a hovered creature gets the plain hover mark.
      if (AttackTarget != 0 && Creature.CreatureID == AttackTarget)
        Target = Hovered ? &Marks.AttackedHover : &Marks.Attacked;
      if (FollowTarget != 0 && Creature.CreatureID == FollowTarget)
        Target = Hovered ? &Marks.FollowedHover : &Marks.Followed;
      if (Target != nullptr) Frame(*Target);
      if (Settings.CreaturePvPFrames && Creature.MarkSet) Frame(Creature.MarkColor);
      TRGBColor Temporary;
      if (Creature.GetTemporaryMark(AnimationClock, Temporary)) Frame(Temporary);

      // 4. The body.
      const int BX = cx + DispX, BY = cy + DispY;
      // BX and BY have the displacement added back, because drawObject and drawCreature subtract
      // it themselves. The invisibility sprite has no such step and subtracts its fixed 8 pixels
      // here.
      if (Creature.OutfitType == 0 && Creature.OutfitData[0] == 0) {
        const TAnimationRef& Animation = GetEffectTypeAnimation(INVISIBILITY_EFFECT);
        int Phase = 1;
        if (Animation) {
          // The phase is read from a local copy set to the frame's clock. Without an animation,
          // phase 1 remains.
          TAnimation Copy(*Animation);
          Copy.Synchronize(AnimationClock);
          Phase = Copy.GetCurrentPhase();
        }
        const int Sprite = static_cast<int>(GetEffectSpriteNumber(INVISIBILITY_EFFECT, 1, 1, 1, 1, 1, Phase));
        flushFieldsUnder(BX - 8, BY - 8);
        DrawSprite(BX - 8, BY - 8, Sprite);
      } else if (Creature.OutfitType == 0) {
        TObjectInstance Look(Creature.OutfitData[0], 0);
        // This instance is built anew for each drawing and carries no animation, so it takes that
        // of its type.
        Look.SetAnimation(GetObjectTypeAnimation(Look.Type), true);
        // World position (0, 0, 0) selects the first pattern, so the item's look does not change
        // as the creature walks.
        drawObject(BX, BY, z, Look, 0, 0, 0);
      } else {
        drawCreature(BX, BY, z, Creature);
      }

      // A repeated neighbour stops here; otherwise names and lights would be entered a second
      // time.
      if (Mode != 0) continue;
      // 5. The information list: creatures in battle range and the player, on
      // the player's floor.
      const bool IsPlayer = Creature.CreatureID == PlayerID;
      // When the list is full, further creatures go without name, bar and icons. The stored
      // position is the middle of the square's top edge in view pixels.
      if ((IsPlayer || IsCreatureInBattleRange(&Creature)) && z == GetPlayerWindowZ() &&
          CreatureInfoCount < CREATURE_INFO_ENTRIES)
        CreatureInfo[CreatureInfoCount++] = {Creature.CreatureID, cx + 16, cy};
      // 6. The creature's lights.
      addLightSource(cx + 16, cy + 16, z, Creature.LightBrightness, GetCubeColor(Creature.LightColor));
      if (Creature.OutfitType > 0 && GetOutfitFlag(Creature.OutfitType, LIGHT))
        addLightSource(cx + 16, cy + 16, z, static_cast<int>(GetOutfitLightBrightness(Creature.OutfitType)),
                       GetCubeColor(static_cast<int>(GetOutfitLightColor(Creature.OutfitType))));
      if (Creature.Mount > 0 && GetOutfitFlag(Creature.Mount, LIGHT))
        addLightSource(cx + 16, cy + 16, z, static_cast<int>(GetOutfitLightBrightness(Creature.Mount)),
                       GetCubeColor(static_cast<int>(GetOutfitLightColor(Creature.Mount))));
      // The player always has at least a white light of brightness 2, so the surroundings are
      // never fully dark.
      if (IsPlayer && Creature.LightBrightness < 2) addLightSource(cx + 16, cy + 16, z, 2, TRGBColor{255, 255, 255});
    }
  }
  ORVEK_CATCH("Creatures[i]->OutfitType", i < Count ? Collected[i].Creature->OutfitType : 0, "i", i)
}

// Draws the effects of a field: graphical effects and missiles at once, while texts are only
// placed and listed for drawAnimatedTexts. GetNextFieldEffect takes no position and continues the
// walk begun by GetFirstFieldEffect, so no other walk may start within the loop.
void CMapWindow::drawEffects(int PX, int PY, int x, int y, int z, int Mode, int E) {
  int EffectNumber = -1;
  int Type = 0;
  ORVEK_TRY {
    int PreviousY = 0, Shift = 0, ColumnWidth = 0;
    for (EffectNumber = GetFirstFieldEffect(x, y, z); EffectNumber != -1; EffectNumber = GetNextFieldEffect()) {
      // The number -1 ends the loop; one past the table is reported with the field and the
      // player's position before it is used.
      if (EffectNumber > EFFECTS - 1) {
        std::string Text = "EffectNumber: " + std::to_string(EffectNumber) + " X: " + std::to_string(x) +
                           " Y: " + std::to_string(y) + " Z: " + std::to_string(z);
        Text += " PlayerX: " + std::to_string(PlayerX) + " PlayerY: " + std::to_string(PlayerY) +
                " PlayerZ: " + std::to_string(PlayerZ);
        throw TMyException(__FILE__, __LINE__, "effect number out of range [bug0000913]", "", 0, "", 0, Text);
      }
      switch (GetEffectStatus(EffectNumber)) {
        case EFFECT_GRAPHICAL: {
          Type = GetGraphicalEffectType(EffectNumber);
          if (Type == -1) break;
          const int Phase = GetGraphicalEffectPhase(EffectNumber);
          const int PatternX = PatternOf(x, GetEffectPatternWidth(Type));
          const int PatternY = PatternOf(y, GetEffectPatternHeight(Type));
          for (int w = 1; w <= GetEffectWidth(Type); ++w)
            for (int h = 1; h <= GetEffectHeight(Type); ++h)
              for (int l = 1; l <= GetEffectLayers(Type); ++l) {
                const int Sprite = static_cast<int>(GetEffectSpriteNumber(Type, w, h, l, PatternX, PatternY, Phase));
                // Sprites of larger effects extend to the left and upwards: w = 1 lies on the
                // field itself and w = 2 lies 32 pixels to its left.
                if (Sprite != 0) drawSprite(PX - 32 * w - E + 32, PY - 32 * h - E + 32, z, false, Sprite);
              }
          if (Mode == 0 && GetEffectFlag(Type, LIGHT)) {
            const int B = static_cast<int>(GetEffectLightBrightness(Type));
            const int Phases = GetEffectPhases(Type);
            // The light swells over the first phases and fades over the last. With B = 6 and 8
            // phases, phases 1, 2 and 3 give 2, 4 and 6, and phase 8 gives 2 again. The + 2 rounds
            // up, so a weak light does not vanish at the ends.
            int Brightness = std::min(B, (B * std::min(Phase, Phases + 1 - Phase) + 2) / 3);
            if (Type == STEADY_LIGHT_EFFECT1 || Type == STEADY_LIGHT_EFFECT2) Brightness = B;
            addLightSource(PX - E + 16, PY - E + 16, z, Brightness,
                           GetCubeColor(static_cast<int>(GetEffectLightColor(Type))));
          }
          break;
        }
        case EFFECT_TEXT: {
          if (Mode != 0) break;
          const char* Text = GetTextEffectText(EffectNumber);
          // The text rises two pixels with each count.
          const int TextY = PY - 2 * GetTextEffectCounter(EffectNumber) - E;
          // A text stays in the column while its bottom edge is no lower than the previous text's
          // top. Otherwise it would overlap, and a new column starts one pixel right of the widest
          // text so far. With a height of 14 and a previous top of 100, a text at 84 fits and one
          // at 90 does not.
          if (TextY + GetFontHeight(TEXT_FONT) > PreviousY) {
            Shift += 1 + ColumnWidth;
            ColumnWidth = 0;
          }
          const int TextX = PX + Shift - E + 16;
          // A text that would start too far right ends the field's effects.
          if (TextX > PX + 48) return;
          PreviousY = TextY;
          ColumnWidth = std::max(ColumnWidth, GetTextWidth(TEXT_FONT, Text, INT_MAX, false));
          // The position is kept in view pixels, as the text is painted only after the copy; the
          // field goes along for the test whether a higher floor covers it.
          if (TextCount < EFFECTS) Texts[TextCount++] = {EffectNumber, TextX, TextY, x, y, z};
          break;
        }
        case EFFECT_MISSILE: {
          Type = GetMissileType(EffectNumber);
          if (Type == -1) break;
          const int Direction = GetMissileDirection(EffectNumber);
          const int mx = GetMissileOffsetX(EffectNumber), my = GetMissileOffsetY(EffectNumber);
          for (int w = 1; w <= GetMissileWidth(Type); ++w)
            for (int h = 1; h <= GetMissileHeight(Type); ++h)
              for (int l = 1; l <= GetMissileLayers(Type); ++l) {
                const int Sprite = static_cast<int>(GetMissileSpriteNumber(Type, w, h, l, Direction));
                // Missiles are drawn directly: their offset changes as they fly, so a cached cell
                // would rarely match the next frame.
                if (Sprite != 0) drawSprite(PX - 32 * w - E + 32 + mx, PY - 32 * h - E + 32 + my, z, true, Sprite);
              }
          if (Mode == 0 && GetMissileLightFlag(Type))
            addLightSource(PX - E + 16 + mx, PY - E + 16 + my, z, static_cast<int>(GetMissileLightBrightness(Type)),
                           GetCubeColor(static_cast<int>(GetMissileLightColor(Type))));
          break;
        }
        default: break;
      }
    }
  }
  ORVEK_CATCH("Type", Type, "EffectNumber", EffectNumber)
}

// ---------------------------------------------------------------------------
// Objects and outfits.

void CMapWindow::drawObject(int PX, int PY, int z, const TObjectInstance& Object, int wx, int wy, int wz) {
  // These variables live outside the try block so that the error text can report how far the
  // drawing came; Step numbers the stages.
  int Step = 0, px = 0, py = 0, pz = 0, Phase = 0, dx = 0, dy = 0, w = 0, h = 0, l = 0, Sprite = 0;
  try {
    ORVEK_CHECK(Object.Type!=0);
    Step = 1;
    ++ObjectsDrawn;
    Step = 2;
    const int Type = Object.Type;
    // The position picks the default pattern. The flag queries further down replace px and py for
    // stacks, liquids and hanging objects, so their look depends on the object and not on its
    // place.
    px = PatternOf(wx, GetObjectPatternWidth(Type));
    py = PatternOf(wy, GetObjectPatternHeight(Type));
    pz = PatternOf(wz, GetObjectPatternDepth(Type));
    TObjectInstance Instance = Object;
    Instance.UpdateAnimation(AnimationClock);
    // Types without an animation have a single phase, number 1.
    Phase = Instance.Animation ? Instance.Animation->GetCurrentPhase() : 1;
    Step = 3;
    if (GetTypeFlag(Type, CUMULATIVE)) GetCumulativePattern(Object, px, py);
    if (GetTypeFlag(Type, LIQUIDPOOL) || GetTypeFlag(Type, LIQUIDCONTAINER)) GetLiquidPattern(Object, px, py);
    if (GetTypeFlag(Type, HANG)) GetHangPattern(Object, px, py);
    Step = 4;
    ObjectDisplacement(Type, dx, dy);
    Step = 5;
    // Objects with several phases bypass the cache, since each change of phase would force their
    // cell to be drawn anew.
    const bool Direct = GetObjectPhases(Type) > 1;
    // The local Width and Height are the object's size in sprites and hide the component's members
    // of the same name.
    const int Width = GetObjectWidth(Type), Height = GetObjectHeight(Type), Layers = GetObjectLayers(Type);
    for (w = 1; w <= Width; ++w)
      for (h = 1; h <= Height; ++h)
        for (l = 1; l <= Layers; ++l) {
          Sprite = static_cast<int>(GetObjectSpriteNumber(Type, w, h, l, px, py, pz, Phase));
          // The object's last sprite position (w = 1, h = 1) lies on the field, the others above
          // and to the left; number 0 means there is no sprite.
          if (Sprite != 0) drawSprite(PX - 32 * w - dx + 32, PY - 32 * h - dy + 32, z, Direct, Sprite);
        }
    Step = 6;
    if (Object.Marked) {
      const TRGBColor Mark = ClampColor(Object.Mark);
      // A cached object may not have reached the view yet, and copying its cell afterwards would
      // cover the frame.
      flushFieldsUnder(PX, PY);
      GetCurrentSurface()->DrawFrameClipped(TEMP_SURFACE, TRect{PX - dx, PY - dy, 32, 32}, 1, Mark.Red, Mark.Green,
                                            Mark.Blue, VIEW);
    }
  } catch (PROGRAM_ERROR) {
    // Program errors pass through unchanged; a TMyException is wrapped in one that adds the
    // drawing state and keeps the first as its cause.
    throw;
  } catch (const TMyException& Error) {
    char Text[400];
    FormatText(Text, sizeof Text,
               "exception occurred (Debug: %d Type: %d Coord: %d/%d/%d PX: %d PY: %d PZ: %d Ph: %d DX: %d DY: %d "
               "W: %d H: %d L: %d X: %d Y: %d L: %d S: %d)",
               Step, Object.Type, wx, wy, wz, px, py, pz, Phase, dx, dy, w, h, l, PX, PY, z, Sprite);
    throw TMyException(__FILE__, __LINE__, Text, "Obj", Object, "", 0, Error);
  }
}

// Draws an outfit, with its mount beneath it. The creature must have an outfit type; an item look
// or an invisible creature is handled by drawCreatures.
void CMapWindow::drawCreature(int PX, int PY, int z, TCreature& Creature) {
  ORVEK_TRY {
    ORVEK_CHECK(Creature.OutfitType!=0);
    const int Outfit = Creature.OutfitType;
    const int Mount = Creature.Mount;
    // The phases choose the frame groups (standing or walking).
    const int Phase = Creature.GetOutfitPhase();
    const int MountPhase = Mount != 0 ? Creature.GetMountPhase() : 1;
    const int Group = Creature.getOutfitFrameGroup();
    const int MountGroup = Creature.getMountFrameGroup();
    const int Direction = Creature.GetDisplayDirection();
    // What the server asks for that the data cannot show draws nothing: an
    // outfit or mount without four directions, a direction beyond them, a
    // mounted outfit without its mounted pattern.
    if (GetOutfitPatternWidth(Outfit, Group) != 4) return;
    if (!In(Direction, 0, 3)) return;
    if (Mount != 0 && (GetOutfitPatternWidth(Mount, MountGroup) != 4 || GetOutfitPatternDepth(Outfit, Group) < 2))
      return;

    // 1. The mount.
    int dx = 0, dy = 0;
    if (Mount != 0) {
      // dx and dy stay in force for the rider below, so mount and rider shift together.
      OutfitDisplacement(Mount, dx, dy);
      for (int r = 1; r <= GetOutfitPatternHeight(Mount, MountGroup); ++r)
        for (int w = 1; w <= GetOutfitWidth(Mount, MountGroup); ++w)
          for (int h = 1; h <= GetOutfitHeight(Mount, MountGroup); ++h) {
            const int Sprite =
                static_cast<int>(GetOutfitSpriteNumber(Mount, MountGroup, w, h, 1, Direction, r, 1, MountPhase));
            if (Sprite != 0) drawSprite(PX - 32 * w - dx + 32, PY - 32 * h - dy + 32, z, true, Sprite);
          }
    } else {
      OutfitDisplacement(Outfit, dx, dy);
    }
    // 2. and 3. The outfit with its add-ons, recoloured.
    TRGBColor Colours[4];
    for (int i = 0; i < 4; ++i) Colours[i] = MakeOutfitColor(Creature.OutfitData[i]);
    const int pz = Mount != 0 ? 2 : 1;
    const int AddOns = Creature.AddOns & GetOutfitAddOnMask(Outfit);
    const bool HasMask = GetOutfitLayers(Outfit, Group) == 2;
    for (int r = 1; r <= GetOutfitPatternHeight(Outfit, Group); ++r) {
      // Row 1 is the outfit itself; row r from 2 on is an add-on and needs bit r - 2. AddOns 2
      // therefore draws rows 1 and 3.
      if (r >= 2 && (AddOns & (1 << (r - 2))) == 0) continue;
      for (int w = 1; w <= GetOutfitWidth(Outfit, Group); ++w)
        for (int h = 1; h <= GetOutfitHeight(Outfit, Group); ++h) {
          const int Sprite = static_cast<int>(GetOutfitSpriteNumber(Outfit, Group, w, h, 1, Direction, r, pz, Phase));
          // The second layer marks the areas to be coloured. With any other number of layers the
          // mask is 0 and the sprite keeps its own colours.
          const int Mask =
              HasMask ? static_cast<int>(GetOutfitSpriteNumber(Outfit, Group, w, h, 2, Direction, r, pz, Phase)) : 0;
          if (Sprite != 0) drawSprite(PX - 32 * w - dx + 32, PY - 32 * h - dy + 32, z, true, Sprite, Mask, Colours);
        }
    }
  }
  ORVEK_CATCH("posx", PX, "posy", PY)
}

// ---------------------------------------------------------------------------
// Sprites and the field cache.

void CMapWindow::drawSprite(int PX, int PY, int z, bool Direct, int SpriteNumber, int MaskNumber,
                            const TRGBColor* Colours) {
  // Adding 32 before dividing and taking one field off afterwards keeps the rounding right for
  // sprites up to 32 pixels left of or above the window. Window pixel 40 gives 72 / 32 - 1 = field
  // 1 with offset 8; pixel -10 gives 22 / 32 - 1 = field -1 with offset 22.
  ORVEK_TRY {
    const int ax = PX + ViewOffsetX + 32, ay = PY + ViewOffsetY + 32;
    const int fx = ax / 32 - 1, fy = ay / 32 - 1;
    const int dx = ax % 32, dy = ay % 32;
    struct {
      // A sprite touches up to four fields, each noted with the sprite's offset from that field's
      // corner; at offset 8 the right neighbour sees it at -24.
      int x, y, dx, dy;
    } Covered[4];
    int Count = 0;
    Covered[Count++] = {fx, fy, dx, dy};
    if (dx != 0) Covered[Count++] = {fx + 1, fy, dx - 32, dy};
    if (dy != 0) Covered[Count++] = {fx, fy + 1, dx, dy - 32};
    if (dx != 0 && dy != 0) Covered[Count++] = {fx + 1, fy + 1, dx - 32, dy - 32};

    if (!Direct && MaskNumber == 0) {
      // Each touched field stores its own part, clipped to its cell. Fields with a covering floor
      // above z are skipped. Coloured sprites cannot take this way, because an entry has no room
      // for mask and colours.
      for (int i = 0; i < Count; ++i)
        if (isAboveFloorLimit(Covered[i].x, Covered[i].y, z))
          cacheFieldSprite(Covered[i].x, Covered[i].y, SpriteNumber, Covered[i].dx, Covered[i].dy);
      return;
    }
    bool Shown = false;
    for (int i = 0; i < Count; ++i)
      if (isAboveFloorLimit(Covered[i].x, Covered[i].y, z)) {
        // All touched fields are copied before the sprite is drawn; a cell copied afterwards would
        // erase part of it. If none passes the floor limit, the sprite is not drawn at all.
        drawCachedField(Covered[i].x, Covered[i].y);
        Shown = true;
      }
    if (!Shown) return;
    if (MaskNumber == 0)
      DrawSprite(PX, PY, SpriteNumber);
    else
      DrawColoredSprite(PX, PY, SpriteNumber, MaskNumber, Colours);
  }
  ORVEK_CATCH1(SpriteNumber)
}

bool CMapWindow::fieldOverlapsView(int FieldX, int FieldY) const {
  const int Left = 32 * FieldX - ViewOffsetX, Top = 32 * FieldY - ViewOffsetY;
  // A field of which a single pixel is visible counts. Fields wholly outside are neither cached
  // nor copied.
  return Left > -32 && Left < MAP_VIEW_WIDTH && Top > -32 && Top < MAP_VIEW_HEIGHT;
}

void CMapWindow::drawCellPiece(int Surface, int X, int Y, const TFieldCacheEntry& Entry, TRect Clip) {
  // Number 0 stands for the fallback picture that DrawField puts under empty ground.
  if (Entry.SpriteNumber == 0)
    DrawPicturePartClipped(Surface, X, Y, FALLBACK_PICTURE, 0, 0, 32, 32, Clip);
  else
    DrawSpriteClipped(Surface, X, Y, Entry.SpriteNumber, Clip);
}

// Repeats the first Count pieces in their stored order, which matters because later ones cover
// earlier ones. The clip keeps neighbouring cells on the cache surface intact.
void CMapWindow::redrawCell(TFieldCacheCell& Cell, int Count) {
  const TRect Clip{Cell.x, Cell.y, 32, 32};
  for (int i = 0; i < Count; ++i)
    drawCellPiece(CACHE_SURFACE, Cell.x + Cell.Entries[i].dx, Cell.y + Cell.Entries[i].dy, Cell.Entries[i], Clip);
}

// Adds a piece to the cell of a field. As long as the pieces match last frame's sequence nothing
// is drawn, which is what makes a still map cheap.
void CMapWindow::cacheFieldSprite(int FieldX, int FieldY, int SpriteNumber, int DX, int DY) {
  ORVEK_TRY {
    if (!fieldOverlapsView(FieldX, FieldY)) return;
    TFieldCacheCell& Cell = getCacheCell(FieldX, FieldY);
    const TFieldCacheEntry Piece{SpriteNumber, DX, DY};
    // 1. A full cell is shown first; 2. what comes after the cell was shown
    // goes straight to the view.
    if (Cell.UsedCount == FIELD_CACHE_ENTRIES) drawCachedField(FieldX, FieldY);
    if (Cell.Flushed) {
      // The cell has already been copied, and a second copy would cover what was drawn directly
      // since. The piece therefore goes to the view, clipped to the visible part of its field.
      const int Left = 32 * FieldX - ViewOffsetX, Top = 32 * FieldY - ViewOffsetY;
      const int ClipLeft = std::max(Left, 0), ClipTop = std::max(Top, 0);
      const TRect Clip{ClipLeft, ClipTop, std::min(Left + 32, MAP_VIEW_WIDTH) - ClipLeft,
                       std::min(Top + 32, MAP_VIEW_HEIGHT) - ClipTop};
      drawCellPiece(TEMP_SURFACE, Left + DX, Top + DY, Piece, Clip);
      return;
    }
    if (Cell.UsedCount == Cell.CachedCount) {
      // 3. Beyond the cached sequence: drawn into the cell and kept.
      drawCellPiece(CACHE_SURFACE, Cell.x + DX, Cell.y + DY, Piece, TRect{Cell.x, Cell.y, 32, 32});
      // The index is within the array: a full cell was copied above and left through the branch
      // for shown cells.
      Cell.Entries[Cell.CachedCount] = Piece;
      ++Cell.CachedCount;
      ++Cell.UsedCount;
    } else if (Cell.Entries[Cell.UsedCount] == Piece) {
      // 4. As last frame.
      ++Cell.UsedCount;
    } else {
      // 5. The sequence differs from here on: the cell is drawn anew.
      redrawCell(Cell, Cell.UsedCount);
      // With A, B, C cached and A, B, D arriving, the third piece differs: A and B are drawn
      // again, then D.
      drawCellPiece(CACHE_SURFACE, Cell.x + DX, Cell.y + DY, Piece, TRect{Cell.x, Cell.y, 32, 32});
      Cell.Entries[Cell.UsedCount] = Piece;
      ++Cell.UsedCount;
      // Forgets the old pieces behind this one, since they are no longer part of the cell's
      // picture.
      Cell.CachedCount = Cell.UsedCount;
    }
  }
  ORVEK_CATCH2(FieldX, FieldY)
}

// Copies a field's cell to the view, once per frame. Fields outside the window or the view are
// ignored, so callers may pass any coordinates.
void CMapWindow::drawCachedField(int FieldX, int FieldY) {
  ORVEK_TRY {
    if (!In(FieldX, 0, MAPSIZE_X - 1) || !In(FieldY, 0, MAPSIZE_Y - 1) || !fieldOverlapsView(FieldX, FieldY)) return;
    TFieldCacheCell& Cell = getCacheCell(FieldX, FieldY);
    if (Cell.Flushed) return;
    if (Cell.UsedCount < Cell.CachedCount) {
      // Fewer pieces came than last frame, so the picture still shows the surplus. With 5 cached
      // and 3 used, the first 3 are drawn again and the count is cut to 3.
      redrawCell(Cell, Cell.UsedCount);
      Cell.CachedCount = Cell.UsedCount;
    }
    Cell.Flushed = true;
    GetCurrentSurface()->Copy(TEMP_SURFACE, 32 * FieldX - ViewOffsetX, 32 * FieldY - ViewOffsetY, CACHE_SURFACE,
                              TRect{Cell.x, Cell.y, 32, 32});
  }
  ORVEK_CATCH2(FieldX, FieldY)
}

// Copies the cells beneath a 32 x 32 square at view pixel (VX, VY). Such a square touches at most
// two fields in each direction, hence the 2 x 2 fields.
void CMapWindow::flushFieldsUnder(int VX, int VY) {
  const int fx = (VX + ViewOffsetX) / 32, fy = (VY + ViewOffsetY) / 32;
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= 1; ++j) drawCachedField(fx + i, fy + j);
}

// ---------------------------------------------------------------------------
// Names, health bars and icons.

void CMapWindow::drawCreatureInformation(int Surface, int X, int Y) {
  CSurface* S = GetCurrentSurface();
  const uint32_t PlayerID = GetPlayerID();
  const int h = GetFontHeight(TEXT_FONT);
  for (int i = 0; i < CreatureInfoCount; ++i) {
    const TCreatureInfoEntry& Entry = CreatureInfo[i];
    const TCreature* Creature = GetCreature(Entry.CreatureID);
    if (Creature == nullptr) continue;
    const int px = viewToComponentX(Entry.x), py = viewToComponentY(Entry.y);
    if (InfoMode > 0) {
      // The field comes from the creature's real position, whereas the place on screen comes from
      // the entry made while drawing and follows the walk.
      int wx = Creature->RealX, wy = Creature->RealY, wz = Creature->RealZ;
      WorldToWindow(wx, wy, wz);
      // isCovered needs coordinates inside the window, so Inside guards the call. A creature
      // outside or covered is shown in grey.
      const bool Inside = In(wx, 0, MAPSIZE_X - 1) && In(wy, 0, MAPSIZE_Y - 1);
      const bool Visible = Inside && !isCovered(wx, wy, wz);
      TRGBColor Colour = Visible ? Creature->GetHealthColor() : TRGBColor{192, 192, 192};
      int b = getFieldBrightness(wx, wy);
      if (Creature->CreatureID == PlayerID) {
        int Own = Creature->LightBrightness;
        // The player's own light sets a lower limit for its name: 2 gives brightness 102 and 5
        // gives 255.
        Clamp(Own, 2, 5);
        b = std::max(b, 51 * Own);
      }
      // Brightness becomes steps from 0 to 51: 255 leaves the colour as it is, and 102 gives 20,
      // which turns a channel of 255 into 100.
      const int f = b / 5;
      Colour = TRGBColor{Colour.Red * f / 51, Colour.Green * f / 51, Colour.Blue * f / 51};
      int bx = px - 14, by = py - 4;
      // Keeps the bar, 27 pixels wide, inside the component. In mode 2 the vertical range also
      // leaves room for the name above it.
      Clamp(bx, 1, Width - 28);
      if (InfoMode == 2)
        Clamp(by, h + 1, Height - h - 5);
      else
        Clamp(by, 1, Height - 5);
      if (Creature->CreatureType != 2) {
        // The server's byte may exceed 100 percent; the bar stays in its frame.
        const int Filled = std::clamp(Creature->Health, 0, 100) / 4;
        // A black frame around at most 25 pixels of colour: full health gives 100 / 4 = 25, the
        // width of 27 less one pixel on each side.
        S->FillRectangle(Surface, TRect{X + bx, Y + by, 27, 4}, 0, 0, 0, 255);
        S->FillRectangle(Surface, TRect{X + bx + 1, Y + by + 1, Filled, 2}, Colour.Red, Colour.Green, Colour.Blue, 255);
      }
      if (InfoMode == 2) {
        const int w = GetTextWidth(TEXT_FONT, Creature->Name, INT_MAX, false);
        // Centres the name over the bar, then keeps it inside the component; near an edge the name
        // and the bar are no longer centred on each other.
        int NameX = bx - w / 2 + 14;
        Clamp(NameX, 1, Width - w - 1);
        PrintText(Surface, X + NameX, Y + by - h,
                  TTextStyle{TEXT_FONT, Colour.Red, Colour.Green, Colour.Blue, LEFT_ALIGN}, Creature->Name);
      }
    }
    // Outside the InfoMode test, so icons appear even when names and bars are switched off.
    drawCreatureIcons(Surface, X, Y, *Creature, px, py);
  }
}

void CMapWindow::drawCreatureIcons(int Surface, int X, int Y, const TCreature& Creature, int px, int py) {
  ORVEK_TRY {
    // An icon at px - its width + 20 and at y, each clamped into the view.
    const auto Icon = [&](int Skin, int x, int y) {
      // The coordinates are the lambda's own copies, so clamping one icon does not move the next.
      const TRect& R = Skins[Skin];
      Clamp(x, 1, Width - R.width - 1);
      Clamp(y, 1, Height - R.height - 1);
      DrawSkin(Surface, X + x, Y + y, R.width, R.height, Skin);
    };
    const auto IconX = [&](int Skin) { return px - Skins[Skin].width + 20; };
    if (Settings.CreatureIcons && In(Creature.SpeechFlag, 1, 5)) {
      // The range test in the condition above guards this table, which has entries for 0 to 5.
      int Skin = SKIN_SPEECH[Creature.SpeechFlag];
      // Flag 4 alternates between two skins: of every 32 ticks, 17 to 31 show the other one.
      if (Creature.SpeechFlag == 4 && TimerTicks % 32 > 16) Skin = SKIN_SPEECH_BLINK;
      Icon(Skin, IconX(Skin), py + 1);
    }
    if (!Settings.CreatureMarks) return;
    int Shield = 0;
    if (Creature.PARTYFlag > LAST_PARTY_FLAG)
      throw TMyException(__FILE__, __LINE__, "unknown creature party flag [bug0001106]", "", 0, "", 0,
                         "Creature->PARTYFlag");
    if (Creature.PARTYFlag > 0)
      Shield = SKIN_PARTY[Creature.PARTYFlag];
    else if (Creature.CreatureType == 3)
      Shield = SKIN_CREATURE_TYPE3;
    else if (Creature.CreatureType == 4)
      Shield = SKIN_CREATURE_TYPE4;
    if (Creature.PKFlag > LAST_PK_FLAG)
      throw TMyException(__FILE__, __LINE__, "unknown creature PK flag", "", 0, "", 0, "Creature->PKFlag");
    const int Skull = Creature.PKFlag > 0 ? SKIN_FIRST_SKULL + Creature.PKFlag - 1 : 0;
    if (Creature.GUILDFlag > LAST_GUILD_FLAG)
      throw TMyException(__FILE__, __LINE__, "unknown creature guild war flag", "", 0, "", 0, "Creature->GUILDFlag");
    const int Guild = Creature.GUILDFlag > 0 ? SKIN_FIRST_GUILD + Creature.GUILDFlag - 1 : 0;
    const int Risk = Creature.getRiskinessFlag() ? SKIN_RISKINESS : 0;

    const int First = Shield != 0 ? Shield : Skull;
    if (Shield != 0 && Skull != 0) {
      // Shield and skull share the first row, moved apart around the usual place: with a shield 11
      // wide, Half is 6, so the shield goes 6 pixels left and the skull 6 right. x is clamped
      // before the shift, and y separately for each, as their heights may differ.
      const TRect& R = Skins[Shield];
      int x = px - R.width + 20;
      Clamp(x, 1, Width - R.width - 1);
      const int Half = R.width / 2 + 1;
      const TRect& K = Skins[Skull];
      int y = py + 1;
      Clamp(y, 1, Height - R.height - 1);
      DrawSkin(Surface, X + x - Half, Y + y, R.width, R.height, Shield);
      y = py + 1;
      Clamp(y, 1, Height - K.height - 1);
      DrawSkin(Surface, X + x + Half, Y + y, K.width, K.height, Skull);
    } else if (First != 0) {
      Icon(First, IconX(First), py + 1);
    }
    int Row = First != 0 ? 1 : 0;
    if (Guild != 0) {
      // Rows are 13 pixels apart. Without a shield or skull the guild mark moves up into the first
      // row, and the risk mark follows directly after whatever is shown.
      Icon(Guild, IconX(Guild), py + 1 + 13 * Row);
      ++Row;
    }
    if (Risk != 0) Icon(Risk, IconX(Risk), py + 1 + 13 * Row);
  }
  ORVEK_CATCH("Creature->CreatureID", Creature.CreatureID, "", 0)
}

// ---------------------------------------------------------------------------
// Talk boxes, the status line and the rising texts.

void CMapWindow::layoutTalkboxes() {
  // AX and AY are the wanted centre, x and y the current one; Min and Max limit how far the
  // relaxation may move it. Flag 1 pins the box horizontally, flag 2 vertically.
  struct TBox {
    int W, H, AX, AY, MinX, MaxX, MinY, MaxY, x, y, Flags;
  };
  const int N = GetNumberOfTalkboxes();
  std::vector<TBox> Boxes(static_cast<size_t>(N));
  // Keeps a strip at the bottom free while a status message is shown.
  const int Reserve = StatusMessageTicks > 0 ? GetFontHeight(TEXT_FONT) + 10 : 0;
  const int ox = (MAP_VIEW_WIDTH - Width) / 2, oy = (MAP_VIEW_HEIGHT - Height) / 2;
  int Number = 0;
  ORVEK_TRY {
    for (Number = 1; Number <= N; ++Number) {
      TBox& B = Boxes[static_cast<size_t>(Number - 1)];
      const int Mode = GetTalkboxMode(Number);
      const int Lines = GetNumberOfTalkboxLines(Number);
      B.W = 0;
      // Lines are measured with the same markup setting that drawTalkboxes uses; otherwise width
      // and picture would disagree.
      for (int k = 0; k < Lines; ++k)
        B.W = std::max(B.W, GetTextWidth(TEXT_FONT, GetTalkboxLine(Number, k), INT_MAX, Mode == TALK_FROM_NPC));
      B.H = Lines * GetFontLineHeight(TEXT_FONT);
      int px = 0, py = 0, pz = 0;
      GetTalkboxPosition(Number, px, py, pz);
      const bool ScreenMode = Mode == TALK_PRIVATE_MESSAGE || Mode == TALK_GAMEMASTER_BROADCAST ||
                              Mode == TALK_GAMEMASTER_MESSAGE || Mode == TALK_ADMIN_MESSAGE ||
                              Mode == TALK_EVENT_MESSAGE || Mode == TALK_INFO_MESSAGE;
      // A speaker at (0, 0, 0) still has its place: only the screen modes
      // lack one.
      if (px != 0 || py != 0 || pz != 0 || !ScreenMode) {
        int wx = px, wy = py, wz = pz;
        WorldToWindow(wx, wy, wz);
        if (!stretched()) {
          // The middle of the speaker's field, with the box's lower edge on the field's top edge;
          // the margins are those of copyToTarget.
          B.AX = 32 * wx - ox - 16;
          B.AY = 32 * wy - oy - 32 - B.H / 2;
        } else {
          // At width 990 the speaker in column 8 is at 990 * 7 / 15 + 66 / 2 = 462 + 33 = 495, the
          // middle.
          B.AX = Width * (wx - 1) / MAP_WIDTH + (Width / MAP_WIDTH) / 2;
          B.AY = (wy - 1) * Height / MAP_HEIGHT - B.H / 2;
        }
        // The lower limit is the wanted place itself, so a speaker's box may be pushed down by up
        // to its height but not up.
        B.MinY = std::max(B.H / 2 + 1, B.AY);
        B.Flags = 0;
      } else {
        B.AX = Width / 2;
        if (Mode == TALK_PRIVATE_MESSAGE)
          B.AY = Height / 4;
        else if (Mode == TALK_INFO_MESSAGE)
          B.AY = Height / 2 - B.H / 2 - 5;
        else
          B.AY = Height / 2 + 5 + B.H / 2;
        B.MinY = std::max(B.H / 2 + 1, B.AY - B.H);
        // Messages without a speaker belong to the screen and do not move when the player walks.
        B.Flags = 3;
      }
      B.MinX = std::max(B.W / 2 + 1, B.AX - B.W / 2);
      B.MaxX = std::min(Width - B.W / 2, B.AX + B.W / 2);
      B.MaxY = std::min(Height - B.H / 2 - Reserve, B.AY + B.H);
      // Into its range, then into the view.
      B.x = B.AX;
      B.y = B.AY;
      Clamp(B.x, B.MinX, B.MaxX);
      Clamp(B.y, B.MinY, B.MaxY);
      // A speaker near or beyond the edge has a range that partly leaves the view, so the first
      // clamping alone is not enough.
      Clamp(B.x, B.W / 2 + 1, Width - B.W / 2);
      Clamp(B.y, B.H / 2 + 1, Height - B.H / 2 - Reserve);
    }
  }
  ORVEK_CATCH1(Number)

  // Relaxation: one pixel a pass for every box, while the overlap shrinks.
  int i = 0;
  // Each pass measures all overlaps and then moves the boxes. The total has to shrink with every
  // pass or the loop ends, so it cannot run forever; without any overlap it stops on the second
  // pass.
  ORVEK_TRY {
    int64_t Previous = INT_MAX;
    for (;;) {
      int64_t Total = 0;
      // The forces are gathered from unchanged positions before any box moves, so the result does
      // not depend on the order of the boxes.
      std::vector<std::pair<int, int>> Forces(Boxes.size(), {0, 0});
      for (i = 0; i < N; ++i) {
        const TBox& A = Boxes[static_cast<size_t>(i)];
        int& Fx = Forces[static_cast<size_t>(i)].first;
        int& Fy = Forces[static_cast<size_t>(i)].second;
        for (int j = 0; j < N; ++j) {
          if (j == i) continue;
          const TBox& B = Boxes[static_cast<size_t>(j)];
          const int dx = B.x - A.x, dy = B.y - A.y;
          const int adx = std::abs(dx), ady = std::abs(dy);
          // Boxes count as apart only with a gap of 10 pixels between them.
          if (adx >= A.W / 2 + B.W / 2 + 10 || ady >= A.H / 2 + B.H / 2 + 10) continue;
          // If one box spans the other, the overlap is the smaller width plus both gaps; otherwise
          // it is the shared part plus one gap. Widths 100 and 60 with centres 70 apart give 50 +
          // 30 - 70 + 10 = 20.
          const int OX = B.W / 2 >= A.W / 2 + adx   ? A.W + 20
                         : A.W / 2 >= B.W / 2 + adx ? B.W + 20
                                                    : A.W / 2 + B.W / 2 - adx + 10;
          const int OY = B.H / 2 >= A.H / 2 + ady   ? A.H + 20
                         : A.H / 2 >= B.H / 2 + ady ? B.H + 20
                                                    : A.H / 2 + B.H / 2 - ady + 10;
          // Widened before multiplying, so that large boxes do not overflow the sum.
          Total += int64_t{OX} * OY;
          if (dx > 0) Fx -= OX;
          if (dx < 0) Fx += OX;
          if (dy > 0) Fy -= OY;
          if (dy < 0) Fy += OY;
          // Boxes on the very same spot have no direction to part in, so the number decides: the
          // lower goes left, the higher right.
          if (dx == 0 && dy == 0) Fx += i - j;
        }
      }
      for (size_t k = 0; k < Boxes.size(); ++k) {
        TBox& B = Boxes[k];
        const int Fx = Forces[k].first, Fy = Forces[k].second;
        // Only the sign of the force counts. Each axis moves by one pixel and stops at the box's
        // own limits.
        if (Fx < 0 && B.x > B.MinX) --B.x;
        if (Fx > 0 && B.x < B.MaxX) ++B.x;
        if (Fy < 0 && B.y > B.MinY) --B.y;
        if (Fy > 0 && B.y < B.MaxY) ++B.y;
      }
      if (Total >= Previous) break;
      Previous = Total;
    }
  }
  ORVEK_CATCH1(i)

  ORVEK_TRY {
    for (Number = 1; Number <= N; ++Number) {
      const TBox& B = Boxes[static_cast<size_t>(Number - 1)];
      int Flags = B.Flags;
      // A box that touches the edge stays there while the player walks, instead of sliding out of
      // view.
      if (B.x == B.W / 2 + 1 || B.x == Width - B.W / 2) Flags |= 1;
      if (B.y == B.H / 2 + 1 || B.y == Height - B.H / 2 - Reserve) Flags |= 2;
      int x = B.x, Alignment = CENTER_ALIGN;
      // A box pushed aside by more than a quarter of its width aligns its lines on the side facing
      // the speaker, and x becomes that edge instead of the centre.
      if (B.x < B.AX - B.W / 4) {
        x = B.x + B.W / 2;
        Alignment = RIGHT_ALIGN;
      } else if (B.x > B.AX + B.W / 4) {
        x = B.x - B.W / 2;
        Alignment = LEFT_ALIGN;
      }
      SetTalkboxRectangle(Number, x, B.y - B.H / 2, Alignment, Flags);
    }
  }
  ORVEK_CATCH1(Number)
}

// Draws the boxes at the places stored by layoutTalkboxes, which must have run for the current
// size.
void CMapWindow::drawTalkboxes(int Surface, int X, int Y) {
  const TCreature* Player = GetCreature(GetPlayerID());
  int WalkX = Player != nullptr ? Player->GetWalkOffsetX() : 0;
  int WalkY = Player != nullptr ? Player->GetWalkOffsetY() : 0;
  if (stretched()) {
    // The walk offset is in view pixels and has to be scaled just as the map is, or the boxes
    // would drift against it.
    WalkX = WalkX * Width / MAP_VIEW_WIDTH;
    WalkY = WalkY * Height / MAP_VIEW_HEIGHT;
  }
  const int LineHeight = GetFontLineHeight(TEXT_FONT);
  const TRect Clip{X, Y, Width, Height};
  for (int Number = 1; Number <= GetNumberOfTalkboxes(); ++Number) {
    int x = 0, y = 0, Alignment = 0, Flags = 0;
    GetTalkboxRectangle(Number, x, y, Alignment, Flags);
    // A box not pinned to an edge moves with the world while the player
    // steps.
    if ((Flags & 1) == 0) x -= WalkX;
    if ((Flags & 2) == 0) y -= WalkY;
    const TRGBColor Colour = GetTalkboxColor(Number);
    const bool Markup = GetTalkboxMode(Number) == TALK_FROM_NPC;
    for (int k = 0; k < GetNumberOfTalkboxLines(Number); ++k)
      DrawFontText(Surface, X + x, Y + y + k * LineHeight, TEXT_FONT, Colour.Red, Colour.Green, Colour.Blue, Markup,
                   GetTalkboxLine(Number, k), INT_MAX, Alignment, Clip);
  }
}

void CMapWindow::drawStatusLine(int Surface, int X, int Y) {
  if (StatusMessageTicks <= 0) return;
  const TTextStyle Style{TEXT_FONT, 255, 255, 255, CENTER_ALIGN};
  std::vector<std::string> Lines{StatusMessageText};
  WrapTextLines(Lines, Style, Width);
  const int FontHeight = GetFontHeight(TEXT_FONT);
  // Starts high enough for the last line to end at the component's lower edge.
  int y = Y + Height - static_cast<int>(Lines.size()) * FontHeight;
  for (const std::string& Line : Lines) {
    // Cuts off whatever is still wider than the component after wrapping.
    PrintTextPart(Surface, X + Width / 2, y, TEXT_FONT, 255, 255, 255, Line.c_str(),
                  GetTextIndexAtWidth(TEXT_FONT, Line.c_str(), Width, false), CENTER_ALIGN);
    y += FontHeight;
  }
}

// Paints the texts collected by drawEffects in this same frame; the entries hold effect numbers,
// so they must not be used after the effects have moved on.
void CMapWindow::drawAnimatedTexts(int Surface, int X, int Y) {
  const int PlayerRZ = GetPlayerWindowZ();
  const int FontHeight = GetFontHeight(TEXT_FONT);
  for (int i = 0; i < TextCount; ++i) {
    const TTextEffectEntry& Entry = Texts[i];
    if (!In(Entry.WindowX, 0, MAPSIZE_X - 1) || !In(Entry.WindowY, 0, MAPSIZE_Y - 1)) continue;
    // Texts on the player's own floor are always shown; those on other floors disappear beneath
    // any drawn floor above them.
    if (Entry.WindowZ != PlayerRZ && isCovered(Entry.WindowX, Entry.WindowY, Entry.WindowZ)) continue;
    const char* Text = GetTextEffectText(Entry.EffectNumber);
    const int tw = GetTextWidth(TEXT_FONT, Text, INT_MAX, false);
    int x = viewToComponentX(Entry.x), y = viewToComponentY(Entry.y);
    // x is the middle of the text, so half its width must fit on either side.
    Clamp(x, tw / 2, Width - tw / 2);
    Clamp(y, 0, Height - FontHeight);
    const TRGBColor Colour = ClampColor(GetCubeColor(GetTextEffectColor(Entry.EffectNumber)));
    PrintText(Surface, X + x, Y + y, TTextStyle{TEXT_FONT, Colour.Red, Colour.Green, Colour.Blue, CENTER_ALIGN}, Text);
  }
}
