// Refilling the NPC trade list of the most wares an offer can name (65,535):
// sorting, formatting and greying every line and keeping the selection, as
// every goods message, mode switch and sort change does; against the frame
// budget of 5 ms. Sorted by name (the default) and by price.
#include "sidepanel/ContentWindowsTrade.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "gui/BenchLook.h"
#include "gui/GUI.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/Utils.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"
#include "world/Player.h"

namespace {

void UseLook() { static const bench::TLook Look("orvek-trade-bench"); }

constexpr int MOST_WARES = 65535;

void BM_FillWaresList(benchmark::State& State) {
  UseLook();
  SetDefaultSettings();
  Settings.SortOrderBuy = static_cast<int>(State.range(0));
  SetPlayerCapacity(500000);
  CNPCTradeWaresWindow Pane(nullptr);
  Pane.setSize(170, 300);
  auto* Wares = new TNPCWare[MOST_WARES];
  for (int i = 0; i < MOST_WARES; ++i) {
    TNPCWare& Ware = Wares[i];
    Ware.ObjectType = static_cast<uint16_t>(100 + i % 3000);
    Ware.Data = static_cast<uint8_t>(i / 3000);
    std::snprintf(Ware.Name, sizeof Ware.Name, "%s ware %05d", i % 2 == 0 ? "Fine" : "plain", (i * 7919) % MOST_WARES);
    Ware.Weight = static_cast<uint32_t>(i % 5000);
    Ware.BuyPrice = static_cast<uint32_t>(1 + (i * 31) % 100000);
    Ware.SellPrice = Ware.BuyPrice / 2;
  }
  Pane.setWares(true, MOST_WARES, Wares);
  Pane.Money = 50000;
  Pane.List->select(MOST_WARES / 2);
  for (auto _ : State) {
    Pane.fillList();
    benchmark::DoNotOptimize(Pane.List->Lines);
  }
  State.counters["lines"] = Pane.List->Lines;
  State.SetItemsProcessed(State.iterations() * MOST_WARES);
}
// 0: by name; 1: by price.
BENCHMARK(BM_FillWaresList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
