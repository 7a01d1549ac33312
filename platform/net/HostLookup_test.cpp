/*
 * Checks the system resolver on local names, then the path from Start to callback with stub
 * resolvers in place of the network. The last test holds its workers at a gate, so that cancelling
 * a lookup or destroying the service surely happens before the result exists.
 */
#include "platform/net/HostLookup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/events/EventLoop.h"
#include "tools/net/LoopbackServer.h"

namespace {

using platform::HostLookup;
using platform::THostLookupResult;

// Builds a successful result with one address; Error keeps its default of 0.
THostLookupResult Found(uint8_t A, uint8_t B, uint8_t C, uint8_t D) {
  THostLookupResult Result;
  Result.Addresses.push_back({A, B, C, D});
  return Result;
}

TEST(HostLookup, SystemResolverFindsLocalNamesWithoutTheNetwork) {
  // One name goes through the system's host lookup, the other is a literal address that
  // getaddrinfo merely parses.
  for (const char* Name : {"localhost", "127.0.0.1"}) {
    const auto Result = HostLookup::ResolveWithSystem(Name);
    ASSERT_EQ(Result.Error, 0) << Name;
    ASSERT_FALSE(Result.Addresses.empty()) << Name;
    EXPECT_EQ(Result.Addresses[0], (std::array<uint8_t, 4>{127, 0, 0, 1})) << Name;
  }
}

TEST(HostLookup, ResultArrivesOnTheLoopWithItsHandle) {
  platform::EventLoop Loop;
  HostLookup Lookup(Loop, [](const std::string& Name) {
    return Name == "game.test" ? Found(192, 0, 2, 7) : THostLookupResult{11001, {}};
  });
  std::vector<std::pair<uint64_t, THostLookupResult>> Results;
  auto Keep = [&](uint64_t Handle, const THostLookupResult& Result) { Results.push_back({Handle, Result}); };
  const uint64_t First = Lookup.Start("game.test", Keep);
  const uint64_t Second = Lookup.Start("missing.test", Keep);
  EXPECT_NE(First, 0u);
  EXPECT_NE(First, Second);
  ASSERT_TRUE(Loop.RunUntil([&] { return Results.size() == 2; }));
  // The two workers may finish in either order, so results are matched by handle and not by
  // position.
  for (const auto& [Handle, Result] : Results) {
    if (Handle == First) {
      EXPECT_EQ(Result.Error, 0);
      EXPECT_EQ(Result.Addresses.at(0), (std::array<uint8_t, 4>{192, 0, 2, 7}));
    } else {
      EXPECT_EQ(Handle, Second);
      EXPECT_EQ(Result.Error, 11001);
    }
  }
  EXPECT_FALSE(Lookup.IsRunning(First));
}

TEST(HostLookup, CancelledAndOrphanedResultsAreDropped) {
  platform::EventLoop Loop;
  auto Release = std::make_shared<tools::net::TGate>();
  auto Finished = std::make_shared<std::atomic<int>>(0);
  // The resolver outlives the test on its worker thread: it holds only shared state.
  auto Resolver = [Release, Finished](const std::string&) {
    Release->Wait();
    ++*Finished;
    return Found(127, 0, 0, 1);
  };
  int Delivered = 0;
  // Held by pointer so that the test can destroy the service while a worker is still waiting.
  auto Lookup = std::make_unique<HostLookup>(Loop, Resolver);
  const uint64_t Cancelled = Lookup->Start("a", [&](uint64_t, const THostLookupResult&) { ++Delivered; });
  Lookup->Cancel(Cancelled);
  EXPECT_FALSE(Lookup->IsRunning(Cancelled));
  const uint64_t Kept = Lookup->Start("b", [&](uint64_t, const THostLookupResult&) { ++Delivered; });
  Release->Open(2);
  // Both workers end here: "a" was cancelled and raises DroppedCount to 1, "b" is still wanted and
  // raises Delivered to 1.
  ASSERT_TRUE(Loop.RunUntil([&] { return Delivered == 1 && Lookup->DroppedCount() == 1; }));
  EXPECT_FALSE(Lookup->IsRunning(Kept));

  // A result whose service has gone is dropped without touching it.
  Lookup->Start("c", [&](uint64_t, const THostLookupResult&) { ++Delivered; });
  Lookup.reset();
  Release->Open();
  // The resolver counts its runs whether or not the result is wanted, so "a", "b" and "c" make 3.
  ASSERT_TRUE(Loop.RunUntil([&] { return *Finished == 3; }));
  bool Done = false;
  Loop.Post([&] { Done = true; });
  ASSERT_TRUE(Loop.RunUntil([&] { return Done; }));
  // Still the 1 from "b": the callback of "c" went away with the service.
  EXPECT_EQ(Delivered, 1);
}

}  // namespace
