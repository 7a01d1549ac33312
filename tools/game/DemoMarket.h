// The demo world's market: market types of several categories (a stackable
// one, one- and two-handed weapons, level and vocation limits, the store's
// coins), a depot and a market stand beside it, and the market server:
// using the stand enters the market with the character's money; browsing
// answers with other traders' offers, the type's details and statistics;
// accepting, creating and cancelling answer with a market message, the
// changed state and the character's new balances; leaving answers with the
// leave packet.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/datfile/DatWriter.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/DemoCharacter.h"
#include "tools/game/GameServer.h"
#include "tools/game/GameWire.h"

namespace tools::game {

// The market's types follow the test world's own.
namespace demo_market {
constexpr int Depot = tools::dat::world::HighestObject + 1;   // the depot chest
constexpr int Stand = tools::dat::world::HighestObject + 2;   // the market stand; using it opens the market
constexpr int Sword = tools::dat::world::HighestObject + 3;   // Weapons: Swords, one-handed, level 8, knights
constexpr int Axe = tools::dat::world::HighestObject + 4;     // Weapons: Axes, two-handed
constexpr int Helmet = tools::dat::world::HighestObject + 5;  // Helmets and Hats
constexpr int Potion = tools::dat::world::HighestObject + 6;  // Potions, stackable
constexpr int Wand = tools::dat::world::HighestObject + 7;    // Weapons: Wands, one-handed, level 20, sorcerers
constexpr int Armor = tools::dat::world::HighestObject + 8;   // Armors
constexpr int Coins = 22118;                                  // Orvek Coins, stackable
}  // namespace demo_market

// The test world's object types with the demo market's types added (the ids
// up to the coins are filled with types that have no sprites).
tools::dat::File DemoWorldTypes();

class TDemoMarket {
 public:
  // Now: the time the offers' end times count from; Sheet: the character,
  // whose money the market trades with.
  TDemoMarket(uint32_t Now, TDemoCharacter& Sheet);

  // Puts the depot and the stand two fields east of Player.
  void Furnish(TWorldMap& World, TPosition Player);
  // The answer to a market command or a use of the stand; none for other
  // commands. Handled tells whether the command was the market's.
  std::vector<TBytes> Answer(const TCommand& Command, bool& Handled);
  // The command's line for the server's log; "" for other commands.
  static std::string Describe(const TCommand& Command);

  uint32_t Coins = 1200;
  std::map<int, uint16_t> DepotItems;

 private:
  struct TOffer {
    uint32_t Timestamp = 0;
    uint16_t Counter = 0;
    int Type = 0;
    uint16_t Amount = 0;
    uint32_t Price = 0;
    bool Buy = false;
    std::string Trader;
    uint8_t State = 0;  // history only
  };
  TBytes Enter() const;
  // Packets with the character's balances put before the last one (the
  // market message).
  std::vector<TBytes> WithBalances(std::vector<TBytes> Packets) const;
  TBytes Browse(uint16_t Request) const;
  TBytes Detail(int Type) const;
  std::vector<TBytes> Accept(uint32_t Timestamp, uint16_t Counter, uint16_t Amount);
  std::vector<TBytes> Create(bool Buy, int Type, uint16_t Amount, uint32_t Price);
  std::vector<TBytes> Cancel(uint32_t Timestamp, uint16_t Counter);
  static TBytes Text(const std::string& Line);

  uint32_t Now;
  TDemoCharacter& Sheet;
  uint16_t NextCounter = 1;
  TPosition StandPosition;
  std::vector<TOffer> Offers;   // other traders'
  std::vector<TOffer> Own;      // the player's current offers
  std::vector<TOffer> History;  // the player's past offers
};

}  // namespace tools::game
