// The demo's skin picture drawn as one theme of dark stone and bronze with
// cairo: every skin of the client's skin table is drawn by its role (what
// the client does with it) inside whatever rectangle the table gives it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/datfile/Pictures.h"

namespace tools::gfx {

enum class SkinRole : uint8_t {
  Default,        // a skin no code names: a small bevelled stone plate
  Pointer,        // Kind: the pointer kind 1 to 6
  Texture,        // Kind: TEXTURE_*
  Line,           // Kind: 0 the light, 1 the dark line colour, 2 to 4 the store box's bronze
  FramePiece,     // Kind: frame set x 16 + piece (FRAME_*)
  Button,         // Kind: BUTTON_*; State
  IconButton,     // Kind: the icon; State
  Icon,           // Kind: the icon, drawn on a transparent ground
  CheckMark,      // Kind: 1 checked, 0 empty
  Track,          // Kind: 1 vertical, 0 horizontal
  Thumb,          // Kind: 1 vertical, 0 horizontal; State: 0 start, 1 middle, 2 end
  Tab,            // Kind: 1 active, 0 inactive
  BarTrough,      // the groove behind a status or unjustified-points bar
  BarFill,        // Kind: BAR_*
  ProgressFrame,  // State: 0 left, 1 middle, 2 right
  ProgressFill,   // State: 0 left, 1 middle, 2 right
  SlotFrame,      // a sunken 34 x 34 slot (also the object boxes)
  EmptySlot,      // Kind: the silhouette icon of the equipment slot
  Plaque,         // the capacity and soul boxes, the states strip
  Highlight,      // a glowing ring drawn over a slot or a marker
  Blessing,       // the golden glints drawn over every slot while blessed
  Rose,           // the automap's compass rose
  Grip,           // a content window's resize grip
  Spell,          // Kind: the spell's number of the icon row
  Marker,         // Kind: the automap mark type 0 to 19
  Picture,        // Kind: the premium feature 0 to 15
  StoreLabel,     // a button with its word drawn in (Kind: STORE_*; State)
};

// The icons of the icon roles (SkinLook::Kind), drawn in a 16 x 16 design
// grid scaled to their box.
enum Icon : int {
  ICON_NONE,
  ICON_CLOSE,
  ICON_MINIMISE,
  ICON_MAXIMISE,
  ICON_UP,
  ICON_DOWN,
  ICON_LEFT,
  ICON_RIGHT,
  ICON_PLUS,
  ICON_MINUS,
  ICON_ZOOM_IN,
  ICON_ZOOM_OUT,
  ICON_FLOOR_UP,
  ICON_FLOOR_DOWN,
  ICON_SKILLS,
  ICON_BATTLE,
  ICON_VIP,
  ICON_QUEST,
  ICON_SKULL,
  ICON_OPTIONS,
  ICON_LEAVE,
  ICON_SWORD,
  ICON_SWORD_SHIELD,
  ICON_SHIELD,
  ICON_STAND,
  ICON_CHASE,
  ICON_LOCK,
  ICON_UNLOCK,
  ICON_DOVE,
  ICON_HAND,
  ICON_FIST,
  ICON_BUBBLE,
  ICON_INFO,
  ICON_IGNORE,
  ICON_NEW_CHANNEL,
  ICON_WHISPER,
  ICON_SAY,
  ICON_YELL,
  ICON_COIN,
  ICON_CART,
  ICON_INBOX,
  ICON_GIFT,
  ICON_COINS,
  ICON_BOOST,
  ICON_ANKH,
  ICON_HEART,
  ICON_DROP,
  ICON_FLAME,
  ICON_BOLT,
  ICON_SNOW,
  ICON_SUN,
  ICON_BUBBLES,
  ICON_BOTTLE,
  ICON_SWORDS,
  ICON_STAR,
  ICON_CHECK,
  ICON_QUESTION,
  ICON_EXCLAIM,
  ICON_CROSS,
  ICON_FLAG,
  ICON_BAG,
  ICON_DOLLAR,
  ICON_SCALES,
  ICON_HOURGLASS,
  ICON_CROWN,
  ICON_HOUSE,
  ICON_BOAT,
  ICON_HORSESHOE,
  ICON_BOOK,
  ICON_CHEST,
  ICON_LIST,
  ICON_SPIRAL,
  ICON_CHAIN,
  ICON_BOOT,
  ICON_ARM,
  ICON_EYE,
  ICON_HELMET,
  ICON_AMULET,
  ICON_BACKPACK,
  ICON_ARMOR,
  ICON_LEGS,
  ICON_RING,
  ICON_ARROWS,
  ICON_TRADE,
  ICON_PARENT,
  ICON_TARGET,
  ICON_YINYANG,
  ICON_TRIANGLE,
  ICON_CROSS_MARK,
  ICON_PVP,
  ICON_SIGNAL,
  ICON_PICTURE,
  ICON_LEAF,
  ICON_DOTS,
};

enum : int { BUTTON_UP = 0, BUTTON_DOWN = 1, BUTTON_HIGHLIGHT_UP = 2, BUTTON_HIGHLIGHT_DOWN = 3, BUTTON_DISABLED = 4 };

struct SkinLook {
  SkinRole Role = SkinRole::Default;
  int Kind = 0;
  int State = BUTTON_UP;
};

// The role of skin Number (0 to 462): a specific look for every number the
// client's code draws, SkinRole::Default for the others.
SkinLook LookOfSkin(int Number);
// How many skin numbers have a look of their own.
int NamedSkinCount();

// The skin sheet: every rectangle of Skins with a width and height above 0
// drawn by the role of its number, as large as the rectangles need (at least
// 32 x 32). Its background, SKIN_BACKGROUND, is the transparent colour, kept
// where a skin is meant to be seen through (pointers, icons, the coloured
// button's face). Rectangles that lie inside another one are not drawn
// again: they show the part of the larger skin they share.
Picture ThemedSkinSheet(const std::vector<SkinRect>& Skins);

// A W x H picture that Draw draws with cairo on a transparent ground, as
// the theme's skins are drawn: a pixel at least half covered keeps its
// colour, the others are SKIN_BACKGROUND, the transparent colour.
Image DrawnImage(int W, int H, const std::function<void(cairo_t*)>& Draw);

}  // namespace tools::gfx
