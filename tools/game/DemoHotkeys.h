// The demo world's answer to an object used on a creature (what the hotkeys
// "use on yourself" and "use on target" send): a sparkle on the creature's
// field when it stands in the player's view.
#pragma once

#include <vector>

#include "tools/game/GameServer.h"
#include "tools/game/GameWire.h"

namespace tools::game {

std::vector<TBytes> AnswerUseOnCreature(const TWorldMap& World, TPosition Player, const TCommand& Command);

}  // namespace tools::game
