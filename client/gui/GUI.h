// Skins: every image of the GUI is a numbered rectangle of the skin picture
// (picture 5 of the picture file). The table Skins holds them; DrawSkin and
// DrawSkinClipped draw a skin into a rectangle of any size, repeating it
// (never stretching) when the rectangle is larger and showing its top left
// part when it is smaller.
#pragma once

#include "graphics/Geometry.h"

// Skin numbers 0 to LASTSKIN - 1; skin 0 is no skin, row 194 is unused.
constexpr int LASTSKIN = 463;

// Bounds skin numbers elsewhere; LASTSKIN once the table is built.
extern int NumberOfSkins;
// LASTSKIN rows {x, y, width, height} in the skin picture; null before
// InitGuiImageRects and after FreeGuiImageRects.
extern TRect* Skins;

// Builds the table from its built-in list (once, at start-up, after the
// picture file and the fonts are loaded).
void InitGuiImageRects();
// Frees the table at shut-down.
void FreeGuiImageRects();

// Draws skin Skin into (X, Y, Width, Height) of Surface, tiled; SrcX and SrcY
// shift the pattern (the first column of tiles starts SrcX pixels into the
// skin, the first row SrcY pixels), reduced modulo the skin's size; a
// negative offset counts as 0. Skin 0 or an empty rectangle draws nothing;
// otherwise X and Y must not be negative and the skin must exist.
void DrawSkin(int Surface, int X, int Y, int Width, int Height, int Skin, int SrcX = 0, int SrcY = 0);
// As DrawSkin without offsets, only inside ClipRect; X and Y may be
// negative.
void DrawSkinClipped(int Surface, int X, int Y, int Width, int Height, int Skin, TRect ClipRect);
