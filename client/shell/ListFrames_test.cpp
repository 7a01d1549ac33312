// The dispatch fuzz target's seeds of the list frames are the frames of
// shell/ListFrames.h, each arriving eight times in a row on the game screen
// of a running game. ORVEK_WRITE_FUZZ_SEEDS=1 writes them anew.
#include "shell/ListFrames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

// State GAME_RUNNING (0), the game screen (bit 2), eight arrivals (bits 3 to 5).
constexpr uint8_t SEED_SELECTOR = 0x04 | (7 << 3);
// The fuzz target takes inputs of up to this many bytes.
constexpr size_t FUZZ_INPUT_LIMIT = 60000;

std::string SeedName(const std::string& Frame) {
  std::string Name = "list-";
  for (char Character : Frame) {
    if (std::isalnum(static_cast<unsigned char>(Character)))
      Name += static_cast<char>(std::tolower(static_cast<unsigned char>(Character)));
    else if (Name.back() != '-')
      Name += '-';
  }
  while (Name.back() == '-') Name.pop_back();
  return Name;
}

// The selector, the packets made ready, then as many of the frame's packets
// as the input takes.
tools::game::TBytes Seed(const list_frames::TListFrame& Frame) {
  tools::game::TBytes Seed = {SEED_SELECTOR};
  for (const auto& Packets : Frame.Before)
    for (const auto& Packet : Packets) Seed.insert(Seed.end(), Packet.begin(), Packet.end());
  for (const auto& Packet : Frame.Frame) {
    if (Seed.size() + Packet.size() > FUZZ_INPUT_LIMIT) break;
    Seed.insert(Seed.end(), Packet.begin(), Packet.end());
  }
  return Seed;
}

TEST(ListFrames, TheDispatchFuzzSeedsAreTheListFrames) {
  const std::filesystem::path Folder =
      std::filesystem::path(ORVEK_SOURCE_DIR) / "client" / "shell" / "fuzz-seeds" / "GameDispatch_fuzz";
  const bool Write = std::getenv("ORVEK_WRITE_FUZZ_SEEDS") != nullptr;
  std::set<std::string> Names;
  for (const list_frames::TListFrame& Frame : list_frames::ListFrames()) {
    SCOPED_TRACE(Frame.Name);
    const std::string Name = SeedName(Frame.Name);
    EXPECT_TRUE(Names.insert(Name).second) << Name;
    const tools::game::TBytes Bytes = Seed(Frame);
    // Each seed holds at least one packet of its frame.
    EXPECT_GT(Bytes.size(), 1 + Frame.Before.size());
    if (Write) {
      std::ofstream(Folder / Name, std::ios::binary)
          .write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
      continue;
    }
    std::ifstream In(Folder / Name, std::ios::binary);
    ASSERT_TRUE(In) << Name << " is missing: run with ORVEK_WRITE_FUZZ_SEEDS=1";
    const tools::game::TBytes Stored((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Stored == Bytes) << Name << " is stale: run with ORVEK_WRITE_FUZZ_SEEDS=1";
  }
  // No seed of a frame that is gone.
  for (const auto& Entry : std::filesystem::directory_iterator(Folder)) {
    const std::string Name = Entry.path().filename().string();
    if (Name.rfind("list-", 0) == 0) {
      EXPECT_TRUE(Names.count(Name) != 0) << Name << " names no frame";
    }
  }
}

}  // namespace
