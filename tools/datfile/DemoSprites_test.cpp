// The demo's sprites: every type of the demo world's object-type file that
// asks for pictures (its objects, the market's, its outfits, effects and
// missiles) has a drawing of its own, and no creature's picture reaches the
// top or the sides of its field, where the map would cut it off.
#include "tools/datfile/DemoSprites.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tools/datfile/TestWorld.h"
#include "tools/game/DemoMarket.h"

namespace {

using namespace tools::gfx;
namespace dat = tools::dat;

TEST(DemoSprites, EveryTypeTheDemoWorldUsesHasADrawingOfItsOwn) {
  std::vector<DemoSpriteOrigin> Origins;
  const SpriteFile File = BuildDemoSprites(tools::game::DemoWorldTypes(), &Origins);
  ASSERT_EQ(Origins.size(), File.Sprites.size());
  std::set<std::pair<int, int>> Drawn, Plain;
  for (const DemoSpriteOrigin& Origin : Origins) (Origin.Own ? Drawn : Plain).insert({Origin.Kind, Origin.Id});
  EXPECT_EQ(Plain, (std::set<std::pair<int, int>>{}));
  // The market's types among them, and all three outfits.
  namespace m = tools::game::demo_market;
  for (int Type : {m::Depot, m::Stand, m::Sword, m::Axe, m::Helmet, m::Potion, m::Wand, m::Armor, m::Coins})
    EXPECT_EQ(Drawn.count({0, Type}), 1u) << Type;
  for (int Outfit = 1; Outfit <= dat::world::OutfitCount; ++Outfit) EXPECT_EQ(Drawn.count({1, Outfit}), 1u);

  // A type the painter does not know is told: a fourth outfit.
  dat::File Unknown = dat::world::BuildTestWorld();
  Unknown.Outfits.push_back(Unknown.Outfits[dat::world::Rat - 1]);
  Origins.clear();
  BuildDemoSprites(Unknown, &Origins);
  int Fourth = 0;
  for (const DemoSpriteOrigin& Origin : Origins)
    if (Origin.Kind == 1 && Origin.Id == dat::world::OutfitCount + 1) {
      ++Fourth;
      EXPECT_FALSE(Origin.Own);
    }
  EXPECT_GT(Fourth, 0);
}

// Every picture of a creature, on foot, mounted, with its add-ons and in
// every phase, keeps off the top row and the outer columns of its field.
TEST(DemoSprites, CreaturesStayInsideTheirField) {
  std::vector<DemoSpriteOrigin> Origins;
  const SpriteFile File = BuildDemoSprites(dat::world::BuildTestWorld(), &Origins);
  int Creatures = 0;
  for (size_t n = 0; n < Origins.size(); ++n) {
    if (Origins[n].Kind != 1 || !File.Sprites[n]) continue;
    ++Creatures;
    const Sprite& S = *File.Sprites[n];
    int Edge = 0;
    for (int i = 0; i < 32; ++i)
      Edge += !(S.Pixels.At(i, 0) == S.Key) + !(S.Pixels.At(0, i) == S.Key) + !(S.Pixels.At(31, i) == S.Key);
    EXPECT_EQ(Edge, 0) << "sprite " << n + 1 << " of outfit " << Origins[n].Id;
  }
  EXPECT_GT(Creatures, 400);
}

}  // namespace
