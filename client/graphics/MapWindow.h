// The map window: the GUI component that shows the game world. One frame
// draws the eight floors of the map window of fields from the lowest visible
// one up into TEMP_SURFACE (480 x 352 view pixels, 15 x 11 fields), every
// field with its objects, creatures, effects and missiles, multiplies the
// view by the light of the ambient and of the light sources, copies it to
// the screen (centred, or stretched over the component) and draws over it
// the creatures' names, health bars and icons, the talk boxes, the status
// line and the rising texts.
//
// Static sprites go through a cache of one 32 x 32 cell per field on
// CACHE_SURFACE: a cell keeps the bottom-up sequence of the sprites its field
// showed last frame and is redrawn only when that sequence changes, so that a
// still field costs one copy a frame. Everything dynamic (animated objects,
// outfits, missiles, frames) goes straight to the view after the cell was
// copied there.
//
// View pixel (0, 0) is window pixel (view offset): window field (x, y) starts
// at view pixel (32x - ViewOffsetX, 32y - ViewOffsetY), with the view offset
// the player's walk offset plus 32.
#pragma once

#include <cstdint>

#include "gui/GUI.h"
#include "world/Map.h"
#include "world/ObjectInstance.h"

class TCreature;

// View size in fields and pixels.
constexpr int MAP_WIDTH = 15;
constexpr int MAP_HEIGHT = 11;
constexpr int MAP_VIEW_WIDTH = MAP_WIDTH * 32;
constexpr int MAP_VIEW_HEIGHT = MAP_HEIGHT * 32;

// The field cache: 16 x 12 cells of at most 10 sprite pieces.
constexpr int FIELD_CACHE_X = 16;
constexpr int FIELD_CACHE_Y = 12;
constexpr int FIELD_CACHE_ENTRIES = 10;
// Creatures collected for one field, and the creature information list.
constexpr int CREATURES_PER_FIELD = 10;
constexpr int CREATURE_INFO_ENTRIES = 1300;
// Elevation of a field's objects is capped here.
constexpr int MAX_ELEVATION = 24;

// Event numbers of the map window's key shortcuts: Ctrl+N cycles the
// creature information, Ctrl+W deletes the oldest talk box.
constexpr int MAP_EVENT_CREATURE_INFO = 600;
constexpr int MAP_EVENT_DELETE_TALKBOX = 601;

// The creature under the mouse in the battle list, 0 when none; reset each
// time the battle list draws. The map marks it.
extern uint32_t BattleListHoverID;

// A creature drawn on the player's floor: x, y is the top centre of its
// drawn square in view pixels.
struct TCreatureInfoEntry {
  uint32_t CreatureID = 0;
  int x = 0;
  int y = 0;
};

// A rising text to draw after the copy: its place in view pixels and its
// field.
struct TTextEffectEntry {
  int EffectNumber = 0;
  int x = 0;
  int y = 0;
  int WindowX = 0;
  int WindowY = 0;
  int WindowZ = 0;
};

// One piece drawn into a cache cell: a sprite at (cell x + dx, cell y + dy),
// clipped to the cell; sprite 0 is the empty-field filler (the 32 x 32 part
// at (0, 0) of picture 8).
struct TFieldCacheEntry {
  int SpriteNumber = 0;
  int dx = 0;
  int dy = 0;
  bool operator==(const TFieldCacheEntry&) const = default;
};

struct TFieldCacheCell {
  int x = 0;  // the cell's top-left pixel on CACHE_SURFACE
  int y = 0;
  int CachedCount = 0;  // entries drawn into the cell
  TFieldCacheEntry Entries[FIELD_CACHE_ENTRIES];
  int UsedCount = 0;     // entries confirmed in the current frame
  bool Flushed = false;  // copied to the view in the current frame
};

class CMapWindow : public CGUIComposite {
 public:
  // Registers Ctrl+N and Ctrl+W for this window; every cell invalid.
  CMapWindow();
  // Unregisters both keys.
  ~CMapWindow() override;

  // One frame with the view's top-left corner at (X, Y) of Surface. Without
  // the player's creature (before the first map description, or after its
  // record went to another creature) only the background is drawn.
  void draw(int Surface, int X, int Y) override;
  // Stores the size and has the talk boxes laid out anew.
  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumWidth() override { return 240; }
  int getMinimumHeight() override { return 176; }
  // The map window has no drawing list of its own.
  void updateDrawingList() override {}

  // The parts of a frame.
  // One window field of one floor at view pixel (PX, PY); Mode 0 draws it,
  // Mode 1 draws again the moving parts of a field that a large object of a
  // neighbour covered.
  void DrawField(int PX, int PY, int FieldX, int FieldY, int FloorZ, int Mode);
  // One object; the world position chooses the pattern.
  void drawObject(int PX, int PY, int FloorZ, const TObjectInstance& Object, int WorldX, int WorldY, int WorldZ);
  // Mount and outfit of a creature that has an outfit; an outfit or mount
  // that lacks four directions (or the outfit its mounted pattern) draws
  // nothing.
  void drawCreature(int PX, int PY, int FloorZ, TCreature& Creature);
  // One 32 x 32 sprite at view pixel (PX, PY): into the field cache, unless
  // Direct or recoloured.
  void drawSprite(int PX, int PY, int FloorZ, bool Direct, int SpriteNumber, int MaskNumber = 0,
                  const TRGBColor* Colours = nullptr);
  // One piece of a sprite for one field's cell.
  void cacheFieldSprite(int FieldX, int FieldY, int SpriteNumber, int DX, int DY);
  // Copies a field's cell to the view (once a frame).
  void drawCachedField(int FieldX, int FieldY);
  // FloorZ >= the field's floor limit; false outside the window.
  bool isAboveFloorLimit(int FieldX, int FieldY, int FloorZ) const;

  // The light map.
  void setFieldAmbientLight(int FieldX, int FieldY, int Brightness);
  // A source of Brightness (fields) at view pixel (PX, PY) on FloorZ.
  void addLightSource(int PX, int PY, int FloorZ, int Brightness, TRGBColor Colour);
  // Coordinates are clamped into the window.
  TRGBColor getFieldLight(int FieldX, int FieldY) const;
  // (r + g + b) / 3, or 255 with the LightEffects setting off.
  int getFieldBrightness(int FieldX, int FieldY) const;

  // Places every shown talk box.
  void layoutTalkboxes();

  // Input: the mouse on the map, the key shortcuts and the help lens. A
  // point is in component coordinates.
  // The window field and floor under a point: the highest floor of the
  // last frame that shows a ground or a flag-2 object there, 0 when none
  // does. False (nothing found) without the player's creature or without an
  // area.
  bool screenToField(int MouseX, int MouseY, int& FieldX, int& FieldY, int& FloorZ);
  // The creature of the last frame whose drawn square holds the point (the
  // one drawn last wins), or 0.
  uint32_t getCreatureAt(int MouseX, int MouseY);
  // The children first; otherwise the object under the point becomes the
  // one a drag takes. Always handled.
  bool handleLeftButtonDown(int X, int Y, int Flags) override;
  // The children first; otherwise by the action state: a drop, the target
  // of a use-with, the partner of a trade, or a click (walk, or with a
  // modifier the same as a right click).
  bool handleLeftButtonUp(int X, int Y, int Flags) override;
  // Look, use, attack or the context menu, by the modifiers and the
  // ClassicControl setting.
  bool handleRightButtonUp(int X, int Y, int Flags) override;
  // The help context of the creature or object under the lens, with the
  // field's rectangle in HelpAnchor.
  bool handleHelpRequest(int X, int Y) override;
  // MAP_EVENT_CREATURE_INFO cycles the CreatureInfo setting,
  // MAP_EVENT_DELETE_TALKBOX deletes the oldest talk box.
  void handleEvent(int EventID) override;

  TFieldCacheCell& getCacheCell(int FieldX, int FieldY);

  // Filled by the field drawing, read after the copy.
  int CreatureInfoCount = 0;
  TCreatureInfoEntry CreatureInfo[CREATURE_INFO_ENTRIES];
  int TextCount = 0;
  TTextEffectEntry Texts[EFFECTS];
  TRGBColor LightMap[MAPSIZE_X][MAPSIZE_Y];
  // The player's world position, taken at the start of each frame.
  int PlayerX = 0;
  int PlayerY = 0;
  int PlayerZ = 0;
  // The highest window floor drawn in this frame.
  int TopFloor = 0;
  // Per window field the lowest floor whose sprites are still drawn there.
  int FloorLimits[MAPSIZE_X][MAPSIZE_Y] = {};
  int ViewOffsetX = 32;
  int ViewOffsetY = 32;
  TFieldCacheCell FieldCache[FIELD_CACHE_X][FIELD_CACHE_Y];
  // The objects drawn in the current frame.
  int ObjectsDrawn = 0;

 private:
  void drawFrame(int Surface, int X, int Y);
  void computeTopFloor(int PlayerRZ);
  void computeFloorLimits();
  void lightFloor(int Floor, int PlayerRZ);
  void drawLight();
  void copyToTarget(int Surface, int X, int Y);
  void drawCreatures(int PX, int PY, int FieldX, int FieldY, int FloorZ, int Mode, int Elevation);
  void drawEffects(int PX, int PY, int FieldX, int FieldY, int FloorZ, int Mode, int Elevation);
  void drawCreatureInformation(int Surface, int X, int Y);
  void drawCreatureIcons(int Surface, int X, int Y, const TCreature& Creature, int px, int py);
  void drawTalkboxes(int Surface, int X, int Y);
  void drawStatusLine(int Surface, int X, int Y);
  void drawAnimatedTexts(int Surface, int X, int Y);
  // Flushes the four fields under a rectangle at view pixel (VX, VY).
  void flushFieldsUnder(int VX, int VY);
  // Whether a floor above FloorZ up to the top floor has a ground at the
  // window field (a roof hides what is below it).
  bool isCovered(int FieldX, int FieldY, int FloorZ) const;
  // A view pixel mapped into the component (centred or stretched).
  int viewToComponentX(int VX) const;
  int viewToComponentY(int VY) const;
  bool stretched() const;
  bool fieldOverlapsView(int FieldX, int FieldY) const;
  void drawCellPiece(int Surface, int X, int Y, const TFieldCacheEntry& Entry, TRect Clip);
  void redrawCell(TFieldCacheCell& Cell, int Count);
  // A field away from the player and its neighbours that the last frame
  // left without light cannot be seen.
  bool isDarkField(int FieldX, int FieldY) const;
  void handleDrop(int x, int y, int z, int Flags);
  void handleUseWith(int x, int y, int z);
  void handleTradeWith(int X, int Y);
  void walkTo(int x, int y);
  // Uses the used object, or starts the use-with mode for it.
  void useObject();
  void toggleAttack(uint32_t CreatureID);

  // Read once a frame.
  bool DrawLight = false;
  bool ShowTexts = true;
  int InfoMode = 0;
};

// The map's place in the game-mode main window: keeps the map window at the
// aspect ratio of 15 : 11 fields inside the area it is given, centred
// horizontally, with a skinned border around it and a tiled background in
// the rest. Its height shrinks to fit the map.
class CMapFrame : public CGUIComposite {
 public:
  // The map window is the only child.
  CMapFrame();

  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumWidth() override;
  int getMinimumHeight() override;
  // Eight pieces: the four strips of the border and the background above,
  // left, right and below, whose tiling continues as if laid from the
  // frame's origin.
  void updateDrawingList() override;

  CMapWindow* getMapWindow() const { return MapWindow; }

  int MapX = 0;
  int MapY = 0;
  int MapWidth = 0;
  int MapHeight = 0;

 private:
  CMapWindow* MapWindow = nullptr;
};
