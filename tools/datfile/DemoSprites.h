// The demo's sprite file: pictures drawn with cairo, as the demo's skins
// are, for every type of the test world and of the demo market (grass,
// stone, water, walls, trees, torches, coins, the depot, the market stand
// and its wares, people with their add-ons on foot and mounted, rats and
// wolves, sparkles, arrows and fireballs), numbered as the type file numbers
// its sprites, so that the demo world draws as a map a person can read.
#pragma once

#include <vector>

#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"

namespace tools::gfx {

// What one sprite of the demo's file shows: the kind of thing (0 object
// type, 1 outfit, 2 effect, 3 missile), its type, and whether the painter
// drew it as that type's own picture (not the framed square it gives types
// it does not know).
struct DemoSpriteOrigin {
  int Kind = 0;
  int Id = 0;
  bool Own = false;
};

// One sprite for every sprite number that Types hands out (its groups
// without sprite lists, numbered from Types.FirstSprite on). With Origins,
// Origins[n - 1] tells what sprite n shows.
SpriteFile BuildDemoSprites(const dat::File& Types, std::vector<DemoSpriteOrigin>* Origins = nullptr);

}  // namespace tools::gfx
