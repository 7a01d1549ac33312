// Effects and the state packets of single creatures.
#include <gmock/gmock.h>

#include <functional>

#include "protocol/GameWorldFixture.h"
#include "world/Light.h"

namespace {

using namespace protocol_test;
using ::testing::AllOf;
using ::testing::HasSubstr;

// The rat stands on the map that SetUp sends. The stranger is never put there, so its packets take
// the path for unknown creatures.
constexpr uint32_t RAT = 0x40000001;
constexpr uint32_t STRANGER = 0x40000444;

class CreaturePacketsTest : public TGameWorldTest {
 protected:
  // Sends a map of 18 by 14 grass fields, from 8 left of the player to 9 right and from 6 above to
  // 7 below. The player thus stands at window field 8, 6 and the rat at 10, 6. The rat's record
  // exists only once the map has been received, so it is looked up last.
  void SetUp() override {
    TGameWorldTest::SetUp();
    game::TWorldMap World;
    for (int dx = -8; dx <= 9; ++dx)
      for (int dy = -6; dy <= 7; ++dy)
        World.At({uint16_t(100 + dx), uint16_t(100 + dy), 7}).Things = {game::Object(w::Grass)};
    World.At({100, 100, 7}).Things.push_back(game::NewCreature(PLAYER_ID, "Ann"));
    World.At({102, 100, 7}).Things.push_back(game::NewCreature(RAT, "rat", w::Rat));
    Receive(game::FullMap(World, {100, 100, 7}, Types));
    Rat = GetCreature(RAT);
    ASSERT_NE(Rat, nullptr);
  }
  // Points to the client's own record, so the tests see what a packet changed without another
  // lookup.
  TCreature* Rat = nullptr;
};

TEST_F(CreaturePacketsTest, StatePacketsStoreTheirValues) {
  struct TCase {
    const char* Name;
    TBytes Packet;
    // Gives back what the packet stored as one number. For light, brightness 5 and color 180
    // become 5 * 1000 + 180 = 5180; a color is below 256, so the two cannot run into each other.
    std::function<int(const TCreature&)> Read;
    // The 513 of the pvp case does not fit into one byte, so it shows that both bytes are read.
    int Value;
  };
  const TCase Cases[] = {
      {"health", game::CreatureHealth(RAT, 37), [](const TCreature& C) { return C.Health; }, 37},
      {"light", game::CreatureLight(RAT, 5, 180),
       [](const TCreature& C) { return C.LightBrightness * 1000 + C.LightColor; }, 5180},
      {"speed", game::CreatureSpeed(RAT, 100, 180), [](const TCreature& C) { return C.Speed; }, 180},
      {"skull", game::CreatureSkull(RAT, 4), [](const TCreature& C) { return C.PKFlag; }, 4},
      {"party", game::CreatureParty(RAT, 3), [](const TCreature& C) { return C.PARTYFlag; }, 3},
      {"unpass", game::CreatureUnpass(RAT, 0), [](const TCreature& C) { return int(C.Unpassable); }, 0},
      {"pvp", game::CreaturePvpHelpers(RAT, 513), [](const TCreature& C) { return C.PvpHelper; }, 513},
      {"type", game::CreatureType(RAT, 2), [](const TCreature& C) { return C.CreatureType; }, 2},
  };
  for (const TCase& C : Cases) {
    // Each packet for an unknown creature is read and dropped, so the packet
    // behind it still arrives.
    TBytes Unknown = C.Packet;
    // The ID follows the packet's first byte, lowest byte first. These two changes turn 0x40000001
    // into 0x40000444, the stranger.
    Unknown[1] = 0x44;
    Unknown[2] = 0x04;
    Receive({Unknown, C.Packet});
    EXPECT_EQ(C.Read(*Rat), C.Value) << C.Name;
  }
}

TEST_F(CreaturePacketsTest, OutfitsOfBothFormsAndTheirLengths) {
  // Item has type 0 and names an object type near its end. Colored has a type, the colors 1 to 4,
  // add-ons 1 and the rat as mount.
  const game::TOutfit Item{0, 0, 0, 0, 0, 0, w::Parcel, 0};
  const game::TOutfit Colored{w::Human, 1, 2, 3, 4, 1, 0, w::Rat};
  // Packet type, ID, outfit type, object type and mount make 11 bytes. In the colored form four
  // colors and the add-ons replace the object type, which makes 14.
  EXPECT_EQ(game::CreatureOutfit(STRANGER, Item).size(), 1u + 4 + 2 + 2 + 2);
  EXPECT_EQ(game::CreatureOutfit(STRANGER, Colored).size(), 1u + 4 + 2 + 5 + 2);
  // Both forms go to the stranger first. If either were read with the wrong length, the rat's
  // packet behind them would be garbled.
  Receive({game::CreatureOutfit(STRANGER, Item), game::CreatureOutfit(STRANGER, Colored),
           game::CreatureOutfit(RAT, Colored)});
  EXPECT_EQ(Rat->OutfitType, w::Human);
  EXPECT_EQ(Rat->OutfitData[0], 1);
  EXPECT_EQ(Rat->OutfitData[3], 4);
  EXPECT_EQ(Rat->AddOns, 1);
  EXPECT_EQ(Rat->Mount, w::Rat);
  EXPECT_FALSE(Rat->OutfitAnimations.GetAnimations().empty());
  // Going back to the item form has to clear the type and the mount as well.
  Receive(game::CreatureOutfit(RAT, Item));
  EXPECT_EQ(Rat->OutfitType, 0);
  EXPECT_EQ(Rat->OutfitData[0], w::Parcel);
  EXPECT_EQ(Rat->Mount, 0);
}

TEST_F(CreaturePacketsTest, ValuesTheMapCannotDrawEndTheConnection) {
  EXPECT_THAT(ReceiveMessage(game::CreatureParty(RAT, 12)), HasSubstr("unknown creature party flag"));
  // The value is checked even when no creature is there to take it.
  EXPECT_THAT(ReceiveMessage(game::CreatureParty(STRANGER, 12)), HasSubstr("unknown creature party flag"));
  EXPECT_THAT(ReceiveMessage(game::CreatureSkull(RAT, 7)), HasSubstr("unknown creature PK flag"));
  // The refused values were not stored: the check comes before the write.
  EXPECT_EQ(Rat->PARTYFlag, 0);
  EXPECT_EQ(Rat->PKFlag, 0);
  // Each of the next three outfits has one value just past its range: the object type, the outfit
  // type and then the mount.
  const game::TOutfit NoType{0, 0, 0, 0, 0, 0, w::HighestObject + 1, 0};
  EXPECT_THAT(ReceiveMessage(game::CreatureOutfit(RAT, NoType)), HasSubstr("unknown look item"));
  const game::TOutfit NoOutfit{w::OutfitCount + 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_THAT(ReceiveMessage(game::CreatureOutfit(RAT, NoOutfit)), HasSubstr("unknown outfit"));
  const game::TOutfit NoMount{w::Rat, 0, 0, 0, 0, 0, 0, w::OutfitCount + 1};
  EXPECT_THAT(ReceiveMessage(game::CreatureOutfit(RAT, NoMount)), HasSubstr("unknown mount"));
  // The look given by the map outlasts all three refusals, since the outfit is checked as a whole
  // before the first field is written.
  EXPECT_EQ(Rat->OutfitType, w::Rat);
  EXPECT_EQ(Rat->Mount, 0);
  // The report shows 3 for MissileCount + 1, so the test world knows two missiles.
  EXPECT_THAT(ReceiveMessage(game::MissileEffect({100, 100, 7}, {103, 101, 7}, w::MissileCount + 1)),
              AllOf(HasSubstr("assertion failed (Type = 3)"), HasSubstr("Type<=MissileProperties->high()")));
  // The largest values that pass: 12 and 7, one more of each, were refused above.
  Receive({game::CreatureParty(RAT, 11), game::CreatureSkull(RAT, 6)});
  EXPECT_EQ(Rat->PARTYFlag, 11);
  EXPECT_EQ(Rat->PKFlag, 6);
}

TEST_F(CreaturePacketsTest, SpeedOfTheOwnPlayerAlsoGoesToThePlayerData) {
  // Neither packet sends a 1, so a write caused by the rat's packet would show.
  PlayerData.BaseSpeed = 1;
  Receive(game::CreatureSpeed(RAT, 150, 160));
  EXPECT_EQ(PlayerData.BaseSpeed, 1);
  Receive(game::CreatureSpeed(PLAYER_ID, 210, 230));
  EXPECT_EQ(PlayerData.BaseSpeed, 210);
  EXPECT_EQ(PlayerData.Speed, 230);
  // The creature record follows along with PlayerData.
  EXPECT_EQ(GetCreature(PLAYER_ID)->Speed, 230);
}

TEST_F(CreaturePacketsTest, Marks) {
  Receive(game::CreatureMarks(RAT, 0, 30));
  EXPECT_TRUE(Rat->MarkSet);
  // Color 255 takes the permanent mark away again.
  Receive(game::CreatureMarks(RAT, 0, 255));
  EXPECT_FALSE(Rat->MarkSet);
  // For a temporary mark 255 is stored like any other color, and the permanent mark stays off.
  Receive(game::CreatureMarks(RAT, 1, 255));
  EXPECT_EQ(Rat->TemporaryMarkColor, 255);
  EXPECT_GT(Rat->TemporaryMarkEnd, 0);
  EXPECT_FALSE(Rat->MarkSet);
  // Passes if nothing is thrown: a mark for an unknown creature is dropped.
  Receive(game::CreatureMarks(STRANGER, 0, 30));
}

// An ID of 0 is not treated like an unknown creature, which would be dropped without an error.
TEST_F(CreaturePacketsTest, ACreatureIdOfZeroIsRefusedAfterItsFields) {
  EXPECT_THAT(ReceiveMessage(game::CreatureHealth(0, 5)), HasSubstr("CreatureID!=0"));
  EXPECT_THAT(ReceiveMessage(game::CreatureType(0, 5)), HasSubstr("CreatureID!=0"));
}

TEST_F(CreaturePacketsTest, AmbientLightEffectsAndMissiles) {
  Receive(game::Ambiente(120, 215));
  EXPECT_EQ(AmbienteTargetBrightness, 120);
  Receive(game::GraphicalEffect({101, 100, 7}, w::Sparkle));
  // The effect lies one field to the right of the player, who stands at window field 8, 6.
  const int Effect = GetFirstFieldEffect(9, 6, 0);
  ASSERT_NE(Effect, -1);
  EXPECT_EQ(GetGraphicalEffectType(Effect), w::Sparkle);
  Receive(game::MissileEffect({100, 100, 7}, {103, 101, 7}, w::Fireball));
  bool Missile = false;
  // The missile may sit in any slot, so the whole array is searched.
  for (int i = 0; i < EFFECTS; ++i) Missile |= GetEffects()[i].Status == EFFECT_MISSILE;
  EXPECT_TRUE(Missile);
  // Effect type 0 is refused, and the report gives the window field, not the map position 101,
  // 100.
  EXPECT_THAT(ReceiveMessage(game::GraphicalEffect({101, 100, 7}, 0)), HasSubstr("(rx = 9) (ry = 6)"));
}

}  // namespace
