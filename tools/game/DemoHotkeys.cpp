/*
 * Scans the 18 by 14 fields around the player, column by column, for the creature id that the
 * command names, and answers from the first match.
 */
#include "tools/game/DemoHotkeys.h"

#include <variant>

#include "tools/datfile/TestWorld.h"

namespace tools::game {

std::vector<TBytes> AnswerUseOnCreature(const TWorldMap& World, TPosition Player, const TCommand& Command) {
  const auto Use = DecodeObjectCommand(Command.Payload);
  // A payload cut short fails to decode and ends here, as does an object command of another type.
  if (!Use || Use->Type != CMD_USE_ON_CREATURE) return {};
  // The fields of the view on the player's floor.
  for (int dx = -8; dx <= 9; ++dx)
    for (int dy = -6; dy <= 7; ++dy) {
      const TPosition Field{uint16_t(Player.X + dx), uint16_t(Player.Y + dy), Player.Z};
      const TField* Found = World.Find(Field);
      if (Found == nullptr) continue;
      for (const TThing& Thing : Found->Things) {
        const auto* Creature = std::get_if<TCreatureThing>(&Thing);
        if (Creature != nullptr && Creature->Id == Use->Creature)
          return {GraphicalEffect(Field, uint8_t(tools::dat::world::Sparkle))};
      }
    }
  return {};
}

}  // namespace tools::game
