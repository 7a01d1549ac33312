// The demo world's game server: a meadow with trees, a pond and a stone
// square around the player, with an NPC two fields west of the player,
// entered with the login success and the pending state, then the map, the
// daylight, the character's data from its sheet (statistics, skills, state,
// blessing, combat settings, unjustified points, premium hints, equipment),
// a greeting (an event notice) and the NPC's line. A say, and talk in a
// channel the player has joined, come back as the player's own. The walk is
// answered as a game server walks: each step, straight or diagonal, each
// step of a path, with the move and the rows that come into view; a step
// onto a field that holds an object whose type blocks the walk (a tree, the
// water, the market stand) or a creature snaps back with "Sorry, not
// possible." in the status line (a path ends there); objects that do not
// block (a torch, a book) are walked over. A turn is answered with the
// turned player, a stop with a snap back where the player stands, mounting
// with the outfit on the mount or off it. The client's pings are answered.
// Its login names the store's image base with a coin step of 25, and it
// answers the store's commands.
//
// The character wears a backpack (body position 3) that holds a few
// objects, and rats stand nearby. Using the backpack opens its container;
// whole objects move between the map, the backpack and the equipment with
// the packets that show the move.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/game/DemoCharacter.h"
#include "tools/game/DemoMarket.h"
#include "tools/game/DemoPrey.h"
#include "tools/game/DemoSocial.h"
#include "tools/game/DemoStore.h"
#include "tools/game/GameServer.h"
#include "tools/game/GameWire.h"

namespace tools::game {

class TDemoWorld {
 public:
  static constexpr uint32_t PLAYER_ID = 0x10000001;
  static constexpr uint32_t NPC_ID = 0x40000001;
  static constexpr const char* NPC_NAME = "Mira";
  static constexpr const char* GREETING = "Welcome to the demo world of Orvek!";
  static constexpr const char* NPC_LINE = "Hello, traveller! Mind the pond.";
  // What a refused step shows in the status line.
  static constexpr const char* REFUSED_STEP = "Sorry, not possible.";
  // Noon: the brightness and the colour (white) of the daylight.
  static constexpr uint8_t DAYLIGHT = 250;
  static constexpr uint8_t DAYLIGHT_COLOR = 215;
  static constexpr uint32_t RAT_ID = 0x40000011;
  // A player on the square whose name the demo reports.
  static constexpr uint32_t REPORTED_PLAYER_ID = 0x10000021;
  static constexpr const char* REPORTED_PLAYER_NAME = "Bad Name";
  // Where it stands: on the stone square, clear of the shrine and the paths,
  // on a row that the demo's walk does not take. The creatures stand so that
  // no name over the map runs into another, and the lines said on entering
  // (Mira's three rows above the player's, this player's below them) cover
  // no name.
  static constexpr int REPORTED_DX = -1, REPORTED_DY = 2;
  // The VIP list: two friends online, one offline who logs in with the
  // answer to the player's first step.
  static constexpr uint32_t LATE_VIP_ID = 0x10000013;
  static constexpr const char* LATE_VIP_NAME = "Tamo";
  // The mark the server puts on the automap: two fields north of the start,
  // on the free floor.
  static constexpr int MARK_DX = 0, MARK_DY = -2;
  static constexpr const char* MARK_TEXT = "Well";
  // The book and the guest list on the stone square, from the start.
  static constexpr int BOOK_DX = -2, BOOK_DY = 1;
  static constexpr int GUEST_LIST_DX = 2, GUEST_LIST_DY = 2;
  // The imbuing shrine: on the stone square, two fields east and two north
  // of the start.
  static constexpr int SHRINE_DX = 2, SHRINE_DY = -2;

  // The player's creature carries the name of the character that logged in
  // and the look of its sheet; ImageBase: the store images' base address that the login names.
  // WithMarket: the depot and the market stand stand east of the player
  // (the client then needs the market's object types).
  explicit TDemoWorld(const std::string& Character = "Demo Knight", std::string ImageBase = "",
                      uint32_t Now = 1700000000, bool WithMarket = false);

  // The login success and the pending state, sent after the game login.
  std::vector<TBytes> Login() const;
  // The world entered, the full map, the daylight, the character's data, the
  // VIP list, the automap mark, the greeting and the NPC's line, sent on the
  // enter-world command.
  std::vector<TBytes> Enter() const;
  // A path command's steps, up to the first refused one.
  std::vector<TBytes> Path(const TCommand& Command);
  // Facing 0 north, 1 east, 2 south, 3 west.
  std::vector<TBytes> Turn(uint8_t Facing);
  // The answer to one step of the player (step codes 1 east to 8
  // south-east, counted counter-clockwise as the client's walk commands do):
  // the move and the rows, or a snap back with the status line's reason.
  std::vector<TBytes> Step(int StepCode);
  // A use of the backpack opens it in the window the client names.
  std::vector<TBytes> Use(const TCommand& Command);
  std::vector<TBytes> CloseContainerWindow(const TCommand& Command);
  // An object, or part of a stack, moved between the map, the backpack and
  // the equipment; none when the source or the destination does not fit.
  std::vector<TBytes> Move(const TCommand& Command);
  // The answer to one client command; none for commands it ignores. A say
  // comes back as the player's own say, talk in a joined channel as the
  // player's talk in that channel, as a server spreads it.
  std::vector<TBytes> Answer(const TCommand& Command);

  TPosition Player() const { return Position; }
  TPosition Npc() const { return NpcPosition; }
  const TWorldMap& Map() const { return World; }

 private:
  // A field with a ground and no object whose type blocks the walk; with
  // Creatures, also without a creature.
  bool Free(TPosition Field, bool Creatures) const;
  std::vector<TBytes> Refused() const;
  // The player's creature on its field, and its stack position there.
  TCreatureThing& Own();
  size_t OwnStackPosition() const;
  std::vector<TBytes> Echo(const TChatCommand& Chat);
  TBytes BackpackContainer() const;

 public:
  // The character's sheet, which every answer reads.
  TDemoCharacter Sheet;
  static constexpr int BACKPACK_POSITION = 3;
  // Body positions 1 to 10; the backpack's objects, first shown first.
  std::array<std::optional<TObjectThing>, 11> Equipment;
  std::vector<TObjectThing> Backpack;
  // The container window the backpack is open in, -1 when closed.
  int BackpackWindow = -1;

 private:
  std::string ImageBase;
  TDemoStore Store;

 public:
  TDemoSocial Social;

 private:
  TDemoPrey Prey;
  TDemoMarket Market;
  const TTypeTable& Types;
  TWorldMap World;
  TPosition Position;
  TPosition NpcPosition;
  uint32_t Statements = 0;
  uint8_t Direction = 2;
  bool LateVipOnline = false;
};

// What the demo world decodes of a client command: "step N" (step code N),
// "path N N ..." (the step codes), "turn N" (0 north to 3 west), "stop",
// "tactics A C S P", "mount 1" or "mount 0", "enter world", "logout"; "" for
// the commands it does not answer.
std::string DescribeCommand(const TCommand& Command);

// Plays the demo world on one connection until the client leaves or logs
// out (the server then closes the connection, as a game server does), or
// stays silent past the connection's limit. Entered hears the name of each
// character that logged in, Decoded each command that DescribeCommand names.
void ServeDemoWorld(tools::net::TConnection& Connection, tools::net::LoopbackServer& Server,
                    const tools::keys::TKeyPair& Key,
                    const std::function<void(const std::string& Character)>& Entered = {},
                    const std::function<void(const std::string& Command)>& Decoded = {},
                    const std::string& ImageBase = "", bool WithMarket = false);

}  // namespace tools::game
