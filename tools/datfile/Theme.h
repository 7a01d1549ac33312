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
  Default,       // a skin no code names: a small bevelled stone plate
  Pointer,       // Kind: the pointer kind 1 to 6
  Texture,       // Kind: TEXTURE_*
  Line,          // Kind: 0 the light, 1 the dark line colour, 2 to 4 the store box's bronze
  FramePiece,    // Kind: frame set x 16 + piece (FRAME_*)
  Button,        // Kind: BUTTON_*; State
  IconButton,    // Kind: the icon; State
  Icon,          // Kind: the icon, drawn on a transparent ground
  CheckMark,     // Kind: 1 checked, 0 empty
  Track,         // Kind: 1 vertical, 0 horizontal
  Thumb,         // Kind: 1 vertical, 0 horizontal; State: 0 start, 1 middle, 2 end
  Tab,           // Kind: 1 active, 0 inactive
  BarTrough,     // the groove behind a status or unjustified-points bar
  BarFill,       // Kind: BAR_*
  ProgressFrame, // State: 0 left, 1 middle, 2 right
  ProgressFill,  // State: 0 left, 1 middle, 2 right
  SlotFrame,     // a sunken 34 x 34 slot (also the object boxes)
  EmptySlot,     // Kind: the silhouette icon of the equipment slot
  Plaque,        // the capacity and soul boxes, the states strip
  Highlight,     // a glowing ring drawn over a slot or a marker
  Blessing,      // the golden glints drawn over every slot while blessed
  Rose,          // the automap's compass rose
  Grip,          // a content window's resize grip
  Spell,         // Kind: the spell's number of the icon row
  Marker,        // Kind: the automap mark type 0 to 19
  Picture,       // Kind: the premium feature 0 to 15
  StoreLabel,    // a button with its word drawn in (Kind: STORE_*; State)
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
