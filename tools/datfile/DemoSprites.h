// The demo's sprite file: pictures drawn for the object types of the test
// world (grass, stone, water, walls, trees, torches, coins, people, rats,
// sparkles, arrows and fireballs), numbered as the test world's file numbers
// its sprites, so that the demo world draws as a map a person can read.
#pragma once

#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"

namespace tools::gfx {

// One sprite for every sprite number that Types hands out (its groups
// without sprite lists, numbered from Types.FirstSprite on). Types the
// painter does not know get a framed square of their own colour.
SpriteFile BuildDemoSprites(const dat::File& Types);

}  // namespace tools::gfx
