// orvek-datwriter: writes object-type files for tests, benchmarks and the demo.
//   orvek-datwriter testworld FILE
//   orvek-datwriter large FILE [OBJECTS OUTFITS EFFECTS MISSILES]
//   orvek-datwriter seeds FOLDER
//   orvek-datwriter graphicseeds FOLDER
//   orvek-datwriter sprites FILE [COUNT]
//   orvek-datwriter demosprites FILE
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/datfile/DatWriter.h"
#include "tools/datfile/DemoSprites.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"

namespace {

// Returns the exit status 2 so that main can end with one return statement; a std::exception gives
// 1 instead, which lets scripts tell a wrong command line from a failed run.
int Usage() {
  std::fprintf(stderr,
               "usage: orvek-datwriter testworld FILE\n"
               "       orvek-datwriter large FILE [OBJECTS OUTFITS EFFECTS MISSILES]\n"
               "       orvek-datwriter seeds FOLDER\n"
               "       orvek-datwriter graphicseeds FOLDER\n"
               "       orvek-datwriter sprites FILE [COUNT]\n"
               "       orvek-datwriter demosprites FILE\n");
  return 2;
}

// Reads a whole decimal number from Low to High, both included. Out is written only on success, so
// a caller's default survives a refusal.
bool ParseCount(const char* Text, int Low, int High, int& Out) {
  char* End = nullptr;
  const long Value = std::strtol(Text, &End, 10);
  // End == Text refuses text without digits, and *End != 0 refuses a tail such as the x in 12x. A
  // number too large for long comes back from strtol as LONG_MAX, which the test against High
  // refuses.
  if (End == Text || *End != 0 || Value < Low || Value > High) return false;
  Out = static_cast<int>(Value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string Command = argv[1];
  const std::string Target = argv[2];
  try {
    if (Command == "testworld" && argc == 3) {
      tools::dat::world::SaveTestWorld(Target);
    } else if (Command == "large" && (argc == 3 || argc == 7)) {
      // These defaults stand when argc is 3, as the loop then never runs. With argc 7 all four are
      // replaced: OBJECTS may reach 65436, the others 65535, and 0 is refused.
      int Counts[4] = {30000, 1000, 200, 60};
      for (int I = 0; I < 4 && argc == 7; ++I)
        if (!ParseCount(argv[3 + I], 1, I == 0 ? 65535 - 99 : 65535, Counts[I])) return Usage();
      tools::dat::Save(Target, tools::dat::BuildLargeFile(Counts[0], Counts[1], Counts[2], Counts[3]));
    } else if (Command == "seeds" && argc == 3) {
      for (const auto& [Name, Bytes] : tools::dat::world::SeedFiles())
        tools::dat::SaveBytes(Target + "/" + Name, Bytes);
    } else if (Command == "graphicseeds" && argc == 3) {
      for (const auto& [Name, Bytes] : tools::gfx::GraphicsSeedFiles())
        tools::dat::SaveBytes(Target + "/" + Name, Bytes);
    } else if (Command == "sprites" && (argc == 3 || argc == 4)) {
      int Count = 1000;
      // Unlike the counts of large, 0 is accepted here; the upper limit is 1048576.
      if (argc == 4 && !ParseCount(argv[3], 0, 1 << 20, Count)) return Usage();
      tools::dat::SaveBytes(Target, tools::gfx::EncodeSprites(tools::gfx::BuildLargeSpriteFile(Count)));
    } else if (Command == "demosprites" && argc == 3) {
      tools::dat::SaveBytes(
          Target, tools::gfx::EncodeSprites(tools::gfx::BuildDemoSprites(tools::dat::world::BuildTestWorld())));
    } else {
      // Also reached by a known command with the wrong number of arguments: large FILE 5 has argc
      // 4, which matches no branch.
      return Usage();
    }
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "orvek-datwriter: %s\n", Error.what());
    return 1;
  }
  return 0;
}
