// The market's work per frame, against the frame of 20 ms at the default
// limit of 50 frames a second: the browse dialog's object-type list rebuilt
// for one search key over 30,000 market types, and 10,000 offers a side
// received into list 2 and sorted.
#include "store/Market.h"

#include <benchmark/benchmark.h>

#include <string>

#include "gui/BenchLook.h"
#include "store/DialogsMarket.h"
#include "store/IngameShop.h"
#include "tools/datfile/DatWriter.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace {

constexpr int MARKET_TYPES = 30000;
constexpr int OFFERS_PER_SIDE = 10000;

void UseMarketTypes() {
  static const bool Loaded = [] {
    // Before the look: the first use of the player data builds the static
    // objects, which resets the look record.
    InitPlayerData();
    static const bench::TLook Look("orvek-market-bench");
    const char* Words[] = {"sword", "axe", "helmet", "potion", "ring", "amulet", "boots", "shield", "wand", "rune"};
    const char* Kinds[] = {"iron", "steel", "golden", "crystal", "ancient", "dragon", "frozen", "fiery"};
    tools::dat::File F;
    for (int i = 0; i < MARKET_TYPES; ++i) {
      tools::dat::Entry E;
      E.Groups.push_back(tools::dat::SimpleGroup());
      E.Groups[0].Sprites = {0};
      const std::string Name = std::string(Kinds[i % 8]) + " " + Words[(i / 8) % 10] + " " + std::to_string(i);
      E.Flags.push_back(tools::dat::MakeMarket(static_cast<uint16_t>(1 + i % 21), static_cast<uint16_t>(100 + i), 0,
                                               Name, static_cast<uint16_t>(i % 3 == 0 ? 2 : 0),
                                               static_cast<uint16_t>(i % 50)));
      F.Objects.push_back(E);
    }
    tools::dat::Entry Plain;
    Plain.Groups.push_back(tools::dat::SimpleGroup());
    F.Outfits = F.Effects = F.Missiles = {Plain};
    const std::string Path = std::string(GetFilePath(OBJECTDATA_FILE, false));
    tools::dat::Save(Path, F);
    LoadObjectTypes(Path.c_str());
    return true;
  }();
  (void)Loaded;
}

// One key typed into the search: "s" becomes "st", which a quarter of the
// names contain.
void BM_SearchKeyRebuild(benchmark::State& State) {
  UseMarketTypes();
  ResetMarket();
  for (int i = 0; i < 500; ++i) AddMarketDepotItem(100 + i * 7, static_cast<uint16_t>(1 + i));
  CMarketBrowseOffersDialog Dialog;
  for (auto _ : State) {
    Dialog.SearchEdit->setText("s");
    Dialog.handleKey('t');
    benchmark::DoNotOptimize(Dialog.ObjectList->Lines);
  }
  State.counters["lines"] = Dialog.ObjectList->Lines;
  State.SetItemsProcessed(State.iterations() * MARKET_TYPES);
}
BENCHMARK(BM_SearchKeyRebuild)->Unit(benchmark::kMillisecond);

// A browse answer of 10,000 new offers a side: each added, then each side
// sorted.
void BM_InsertAndSortOffers(benchmark::State& State) {
  UseMarketTypes();
  ResetMarket();
  for (auto _ : State) {
    ClearMarketOfferList(MARKETOFFERTYPE_BROWSEOFFER, MARKET_BUY);
    ClearMarketOfferList(MARKETOFFERTYPE_BROWSEOFFER, MARKET_SELL);
    for (bool Side : {MARKET_BUY, MARKET_SELL}) {
      for (int i = 0; i < OFFERS_PER_SIDE; ++i)
        AddMarketOffer(MARKETOFFERTYPE_BROWSEOFFER, Side, 1700000000u + static_cast<uint32_t>(i * 37 % 5000),
                       static_cast<uint16_t>(i), 100, static_cast<uint16_t>(1 + i % 100),
                       static_cast<uint32_t>(1 + (i * 7919) % 100000), 4, "Trader");
      SortMarketOffers(MARKETOFFERTYPE_BROWSEOFFER, Side);
    }
    // The sorts are made when the lists are read.
    for (bool Side : {MARKET_BUY, MARKET_SELL})
      benchmark::DoNotOptimize(GetMarketOfferList(MARKETOFFERTYPE_BROWSEOFFER, Side).data());
  }
  State.SetItemsProcessed(State.iterations() * 2 * OFFERS_PER_SIDE);
}
BENCHMARK(BM_InsertAndSortOffers)->Unit(benchmark::kMillisecond);

}  // namespace
