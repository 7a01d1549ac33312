// Frames of each packet that fills a list, at their largest: as many
// entries as the list's bound and one frame allow, a frame's packets
// staying within FRAME_ROOM bytes (the fuzz target's inputs take them
// whole). The dispatch benchmark receives each ten times in a row; the
// dispatch fuzz target starts from them (client/shell/fuzz-seeds).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chat/Buddies.h"
#include "chat/Talk.h"
#include "protocol/MessageQueue.h"
#include "protocol/QuestLog.h"
#include "store/IngameShop.h"
#include "store/Market.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/GameWire.h"
#include "tools/game/PreyWire.h"
#include "world/Map.h"

namespace list_frames {

namespace game = tools::game;
namespace w = tools::dat::world;
using game::TBytes;

// The packets of a frame take at most this many bytes.
constexpr size_t FRAME_ROOM = 59000;

struct TListFrame {
  const char* Name;
  // Frames received once before the ten (the list's owner made ready).
  std::vector<std::vector<TBytes>> Before;
  // The frame received ten times.
  std::vector<TBytes> Frame;
};

// Copies of Packet that fit into one frame (at least one).
inline std::vector<TBytes> FillFrame(const TBytes& Packet, size_t Limit = SIZE_MAX) {
  const size_t Copies = std::min(Limit, std::max<size_t>(1, FRAME_ROOM / Packet.size()));
  return std::vector<TBytes>(Copies, Packet);
}

inline std::string Text(size_t Length, char Letter = 'a') { return std::string(Length, Letter); }

inline std::vector<TBytes> Buddies() {
  std::vector<TBytes> Packets;
  for (uint32_t Id = 1; Id <= TBuddyManager::MAX_BUDDIES; ++Id)
    Packets.push_back(game::BuddyData({Id, "Buddy " + std::to_string(Id), Text(60), Id % 11, 0, uint8_t(Id % 3)}));
  return Packets;
}

inline TBytes MarketOffers(uint16_t Request, int Count, const std::string& Trader = "") {
  std::vector<game::TMarketOfferWire> Sides[2];
  for (int i = 0; i < Count; ++i)
    Sides[i % 2].push_back({1700000000u + uint32_t(i), uint16_t(i), w::Rope, uint16_t(1 + i % 50),
                            uint32_t(1 + (i * 7919) % 100000), uint8_t(1 + i % 3), Trader});
  return game::MarketBrowse(Request, Sides[0], Sides[1]);
}

inline std::vector<TBytes> Channels() {
  std::vector<TBytes> Packets;
  const std::vector<std::string> Members(8, "Member name");
  for (int Id = 0; Id < CHANNEL_BUFFER_LIMIT; ++Id)
    Packets.push_back(
        game::OpenChannel(game::OPEN_CHANNEL, uint16_t(10000 + Id), "Channel " + std::to_string(Id), Members, {}));
  return Packets;
}

inline TBytes TalkOf(uint8_t Code, const std::string& Speaker, const std::string& Line) {
  game::TTalk Talk;
  Talk.Statement = 1;
  Talk.Speaker = Speaker;
  Talk.Code = Code;
  Talk.Position = {32000, 32000, 7};
  Talk.Text = Line;
  return game::Talk(Talk);
}

inline std::vector<TBytes> NpcAnswer() {
  std::vector<TBytes> Packets = {TalkOf(10, "Mira", Text(200))};
  for (size_t i = 1; i < TMessageBlock::STATEMENT_LIMIT; ++i) Packets.push_back(TalkOf(11, "Mira", Text(200)));
  return Packets;
}

inline game::TWorldMap Crowd(game::TPosition Player, int Creatures) {
  game::TWorldMap World;
  int Placed = 0;
  for (int rx = 0; rx < MAPSIZE_X; ++rx)
    for (int ry = 0; ry < MAPSIZE_Y; ++ry) {
      game::TField& F = World.At(game::WindowToWorld(Player, rx, ry, game::PlayerWindowZ(Player.Z)));
      F.Things.push_back(game::Object(w::Grass));
      for (int i = 0; i < 5 && Placed < Creatures; ++i, ++Placed)
        F.Things.push_back(game::NewCreature(0x40000001u + uint32_t(Placed), "creature " + std::to_string(Placed),
                                             uint16_t(w::Human)));
    }
  return World;
}

inline game::TContainerPacket Backpack() {
  game::TContainerPacket Container;
  Container.Icon = game::Object(w::Backpack);
  Container.Name = "backpack";
  Container.SlotsPerPage = 36;
  return Container;
}

inline game::TImbuementWire Imbuement(uint32_t Id) {
  game::TImbuementWire I;
  I.Id = Id;
  I.Name = "Imbuement";
  I.Description = Text(40);
  I.Group = "Group";
  I.Required = {{w::Rope, "rope", 2}};
  return I;
}

inline std::vector<TListFrame> ListFrames() {
  const game::TTypeTable Types = game::TTypeTable::TestWorld();
  const game::TPosition Player{32000, 32000, 7};
  std::vector<TListFrame> List;
  List.push_back({"VIP list (SBUDDYDATA)", {}, Buddies()});
  {
    std::vector<TBytes> Changes;
    for (uint32_t i = 0; Changes.size() * 6 < FRAME_ROOM; ++i)
      Changes.push_back(game::BuddyStatusChange(1 + i % TBuddyManager::MAX_BUDDIES, uint8_t(i % 2)));
    List.push_back({"VIP states (SBUDDYSTATUSCHANGE)", {Buddies()}, Changes});
  }
  List.push_back(
      {"market history (SMARKETBROWSE)", {}, {MarketOffers(game::MARKET_REQUEST_HISTORY, MARKET_OFFER_LIMITS[0])}});
  List.push_back({"own market offers (SMARKETBROWSE)",
                  {},
                  FillFrame(MarketOffers(game::MARKET_REQUEST_OWN_OFFERS, MARKET_OFFER_LIMITS[1]))});
  List.push_back({"browsed market offers (SMARKETBROWSE)", {}, {MarketOffers(w::Rope, 4200)}});
  List.push_back({"market depot (SMARKETENTER)", {}, [] {
                    std::vector<game::TDepotCount> Depot;
                    for (int i = 0; i < 14500; ++i) Depot.push_back({uint16_t(w::Grass + i % 20), uint16_t(1 + i)});
                    return std::vector<TBytes>{game::MarketEnter(1000, 5, Depot)};
                  }()});
  List.push_back({"market details (SMARKETDETAIL)",
                  {},
                  FillFrame(game::MarketDetail(w::Rope, std::vector<std::string>(16, Text(30)),
                                               std::vector<game::TMarketRecord>(10, {5, 500, 200, 50}),
                                               std::vector<game::TMarketRecord>(10, {5, 500, 200, 50})))});
  List.push_back({"chat channels (SOPENCHANNEL)", {}, Channels()});
  List.push_back(
      {"channel list (SCHANNELS)",
       {},
       FillFrame(game::Channels(std::vector<std::pair<uint16_t, std::string>>(255, {uint16_t(7), "Channel name"})))});
  List.push_back({"NPC answer (STALK)", {}, NpcAnswer()});
  List.push_back({"console and talk boxes (STALK)", {}, FillFrame(TalkOf(1, "Speaker", Text(120)))});
  List.push_back({"server log (SMESSAGE)", {}, FillFrame(game::Message({22, {}, 0, 0, 0, 0, 0, Text(120)}))});
  List.push_back(
      {"animated numbers (SMESSAGE)", {}, FillFrame(game::Message({24, Player, 17, 180, 23, 30, 0, "hit"}))});
  List.push_back({"graphical effects (SGRAPHICALEFFECT)", {}, FillFrame(game::GraphicalEffect(Player, w::Sparkle))});
  List.push_back(
      {"missiles (SMISSILEEFFECT)", {}, FillFrame(game::MissileEffect(Player, {32003, 32002, 7}, w::ArrowMissile))});
  List.push_back({"creature table (SFULLMAP)", {}, {game::FullMap(Crowd(Player, 1000), Player, Types)}});
  List.push_back({"container (SCREATEINCONTAINER)",
                  {{game::Container(Backpack(), Types)}},
                  FillFrame(game::ContainerObject(game::CREATE_IN_CONTAINER, 0, 0, game::Object(w::Rope), Types))});
  List.push_back({"inventory counts (SPLAYERINVENTORY)", {}, [] {
                    std::vector<game::TItemCount> Items;
                    for (int i = 0; i < 11700; ++i)
                      Items.push_back({uint16_t(w::Grass + i / 256), uint8_t(i % 256), 1});
                    return std::vector<TBytes>{game::PlayerInventory(Items)};
                  }()});
  List.push_back({"NPC wares (SNPCOFFER)", {}, [] {
                    std::vector<game::TWare> Wares(2500, {uint16_t(w::Rope), 0, "rope", 100, 5, 2});
                    return std::vector<TBytes>{game::NpcOffer("Mira", Wares)};
                  }()});
  List.push_back({"outfits (SOUTFIT)", {}, [] {
                    game::TOutfitChoice Choice;
                    Choice.Type = w::Human;
                    Choice.Outfits.assign(255, {uint16_t(w::Human), "Outfit", 3});
                    Choice.Mounts.assign(255, {uint16_t(w::Human), "Mount", 0});
                    return FillFrame(game::OutfitChoice(Choice), 5);
                  }()});
  {
    std::vector<game::TShopCategory> Tree;
    for (int i = 0; i < TIngameShopManager::CATEGORY_LIMIT; ++i)
      Tree.push_back({"Category " + std::to_string(i), Text(20), 0, {"icon.png"}, ""});
    List.push_back({"store categories (SPREMIUMSHOP)", {}, {game::PremiumShop(std::nullopt, Tree)}});
    std::vector<game::TShopOffer> Offers;
    for (uint32_t i = 0; i < 1100; ++i) {
      game::TShopOffer Offer;
      Offer.Id = i;
      Offer.Name = "Offer " + std::to_string(i);
      Offer.Description = Text(10);
      Offer.Price = 100;
      Offer.Products = {{"Product", "", {}, ""}};
      Offers.push_back(Offer);
    }
    List.push_back({"store offers (SPREMIUMSHOPOFFERS)",
                    {{game::PremiumShop(std::nullopt, {{"Category 0", "", 0, {}, ""}})}},
                    {game::PremiumShopOffers("Category 0", Offers)}});
  }
  List.push_back({"coin history (STRANSACTIONHISTORY)",
                  {},
                  FillFrame(game::TransactionHistory(
                      0, 10, std::vector<game::TShopHistoryEntry>(255, {1700000000u, 0, 25, Text(20)})))});
  List.push_back({"prey lists (SPREYDATA)", {}, [] {
                    std::vector<TBytes> Packets;
                    for (uint8_t Slot = 0; Packets.size() < 12; Slot = uint8_t((Slot + 1) % 3)) {
                      game::TPreySlotWire Data;
                      Data.Slot = Slot;
                      Data.State = 3;
                      Data.Monsters.assign(255, {"rotworm", uint16_t(w::Human), {1, 2, 3, 4, 0}, 0});
                      Packets.push_back(game::PreyData(Data));
                    }
                    return Packets;
                  }()});
  List.push_back(
      {"imbuing data (SIMBUINGDATA)", {}, [] {
         std::vector<game::TImbuementWire> Imbuements;
         for (uint32_t i = 0; i < 450; ++i) Imbuements.push_back(Imbuement(i));
         std::vector<std::pair<uint16_t, uint16_t>> Items(3000, {uint16_t(w::Rope), 3});
         return std::vector<TBytes>{game::ImbuingData(w::Backpack, {{Imbuement(1000)}, {}}, Imbuements, Items)};
       }()});
  List.push_back({"GUI queue (SCLOSENPCTRADE)", {}, FillFrame(game::CloseNpcTrade(), GUI_MESSAGE_LIMIT)});
  {
    std::vector<TBytes> Marks;
    for (int i = 0; Marks.size() * 13 < FRAME_ROOM; ++i)
      Marks.push_back(game::AutomapFlag({uint16_t(32000 + i % 200), uint16_t(32000 + i / 200), 7}, 1, "mark"));
    List.push_back({"automap marks (SAUTOMAPFLAG)", {}, Marks});
    // The quest log keeps what every frame adds: ten frames stay within its
    // bound.
    std::vector<game::TQuest> Quests;
    for (int i = 0; Quests.size() * 8 < FRAME_ROOM && Quests.size() < QUEST_LINES_LIMIT / 10; ++i)
      Quests.push_back({uint16_t(i), "Q" + std::to_string(i % 100), 0});
    List.push_back({"quest log (SQUESTLOG)", {}, {game::QuestLog(Quests)}});
  }
  return List;
}

}  // namespace list_frames
