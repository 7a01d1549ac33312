// The cost of one incoming line: routed past five open channel filters into
// the local chat at its limit of 1000 lines (the oldest line goes with each
// new one), against appending to a buffer that is still filling; the ignore
// decision with full lists; and one status change of a buddy list of 100
// entries, which sorts the whole list four times.
#include <benchmark/benchmark.h>

#include <string>

#include "chat/Buddies.h"
#include "chat/TalkFixture.h"

namespace {

void BM_RouteSayIntoAFullBuffer(benchmark::State& State) {
  talk_test::TTalkState Talk;
  for (int Channel = 10; Channel < 15; ++Channel)
    OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, Channel);
  for (int i = 0; i < CTextBuffer::LINE_LIMIT; ++i)
    AddTextToConsole(1, "an old line of local talk", TALK_SAY, "Ann", 20, -1, false);
  for (auto _ : State) AddTextToConsole(2, "Selling a fire sword, ask me!", TALK_SAY, "Bob", 40, -1, false);
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_RouteSayIntoAFullBuffer);

void BM_AppendWhileFilling(benchmark::State& State) {
  talk_test::TTalkState Talk;
  for (auto _ : State) {
    State.PauseTiming();
    ClearConsoleBuffers();
    State.ResumeTiming();
    for (int i = 0; i < 100; ++i)
      AppendToTextBuffer(DefaultTextBuffer, 2, "Selling a fire sword, ask me!", TALK_SAY, "Bob", 40);
  }
  State.SetItemsProcessed(State.iterations() * 100);
}
BENCHMARK(BM_AppendWhileFilling);

void BM_IsIgnoredWithFullLists(benchmark::State& State) {
  talk_test::TTalkState Talk;
  VIPsAllowed = true;
  for (int i = 0; i < 100; ++i) {
    AddToIgnoreList(("Ignored " + std::to_string(i)).c_str(), false);
    AddToWhiteList(("White " + std::to_string(i)).c_str(), false);
    AddVIPName(("Friend " + std::to_string(i)).c_str());
  }
  for (auto _ : State) benchmark::DoNotOptimize(IsIgnored(TALK_SAY, "Ignored 99"));
}
BENCHMARK(BM_IsIgnoredWithFullLists);

void BM_BuddyLoginResorts(benchmark::State& State) {
  talk_test::TTalkState Talk;
  TBuddyManager& Buddies = TBuddyManager::getInstance();
  Buddies.clear();
  for (uint32_t Id = 1; Id <= 100; ++Id) {
    TBuddyData& Buddy = Buddies.addBuddy(Id);
    Buddy.Name = "Buddy " + std::to_string((Id * 37) % 101);
    Buddy.Type = uint8_t(Id % 11);
  }
  Buddies.HideOffline = true;
  uint32_t Id = 1;
  // Each change read back as the VIP window draws it: the list sorts once.
  for (auto _ : State) {
    Buddies.setBuddyState(Id, BUDDYSTATE_ONLINE);
    benchmark::DoNotOptimize(Buddies.getVisibleEnd());
    Buddies.setBuddyState(Id, BUDDYSTATE_OFFLINE);
    benchmark::DoNotOptimize(Buddies.getVisibleEnd());
    Id = Id % 100 + 1;
  }
  State.SetItemsProcessed(State.iterations() * 2);
  Buddies.clear();
  Buddies.HideOffline = false;
}
BENCHMARK(BM_BuddyLoginResorts);

}  // namespace
