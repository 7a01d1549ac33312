// Loads arbitrary bytes as "Orvek.dat". A load either succeeds or ends in a
// TMyException or a start-up error; after a successful load, every type's
// queries and animations are exercised.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "support/MyException.h"
#include "support/ScratchUserFolder.h"
#include "world/Objects.h"

namespace {

// One file for the whole run, removed at exit.
struct TScratchFile {
  // Random numbers in the name keep fuzzers running side by side off each other's file.
  TScratchFile() {
    std::random_device Random;
    Path =
        (GetScratchBase() / ("orvek-objecttypes-fuzz-" + std::to_string(Random()) + std::to_string(Random()))).string();
  }
  ~TScratchFile() {
    std::error_code Ignored;
    std::filesystem::remove(Path, Ignored);
  }
  std::string Path;
};

// Asks for the last sprite of each group by passing every dimension's upper bound. A group with a
// zero dimension fails the range check, which is an accepted result.
void Exercise(const TObjectType& Type, int Number) {
  for (const auto& [Id, Group] : Type.FrameGroups) {
    try {
      GetSpriteNumber(Type, Id, Group.Width, Group.Height, Group.Layers, Group.PatternWidth, Group.PatternHeight,
                      Group.PatternDepth, Group.Phases);
    } catch (const TMyException&) {
    }
    if (Group.Animation) {
      // The long run of updates works on a copy, leaving the loaded animation as it was until the
      // single update below.
      TAnimation Copy(*Group.Animation);
      // The cast wraps, so type 300 sets phase 44, whatever the animation's phase count.
      Copy.SetPhase(static_cast<uint8_t>(Number));
      for (int64_t Now = 1; Now < 5000; Now += 700) Copy.Update(Now, Number % 3 == 0 ? 0 : 200);
      Group.Animation->Update(AnimationClock + 1000, 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TScratchFile Scratch;
  if (FILE* File = std::fopen(Scratch.Path.c_str(), "wb")) {
    // Empty input may come with a null pointer, so nothing is written and the file stays empty.
    if (Size > 0) std::fwrite(Data, 1, Size, File);
    std::fclose(File);
  } else {
    std::abort();
  }
  // Reset so that a run depends on its input alone, not on earlier ones.
  AnimationClock = 0;
  bool Loaded = false;
  try {
    LoadObjectTypes(Scratch.Path.c_str());
    Loaded = true;
  } catch (const TMyException&) {
  } catch (PROGRAM_ERROR Error) {
    // LoadObjectTypes itself raises only 4, for an unreadable file; error 1 comes from
    // InitObjects, which is not called here.
    if (Error != 4) std::abort();
  }
  if (Loaded) {
    for (int Id = ObjectProperties->low(); Id <= ObjectProperties->high(); ++Id) {
      Exercise(ObjectProperties->at(Id), Id);
      // Contents from 0 to 119 reach past the highest stack step, 50, and past the last fluid, 19.
      TObjectInstance Obj(Id, Id % 120);
      Obj.HangDirection = Id % 2 == 0 ? HOOK1 : HOOK2;
      int X = 0, Y = 0;
      try {
        if (GetObjectFlag(Obj, CUMULATIVE)) GetCumulativePattern(Obj, X, Y);
        if (GetObjectFlag(Obj, LIQUIDCONTAINER) || GetObjectFlag(Obj, LIQUIDPOOL)) GetLiquidPattern(Obj, X, Y);
        if (GetObjectFlag(Obj, HANG)) GetHangPattern(Obj, X, Y);
        // Without a pattern flag X and Y are still 0, below the first pattern, so the call throws
        // and is ignored.
        GetObjectSpriteNumber(Id, 1, 1, 1, X, Y, 1, 1);
      } catch (const TMyException&) {
      }
    }
    for (TBoundedVector<TObjectType>* Table : {OutfitProperties, EffectProperties, MissileProperties}) {
      for (int Number = Table->low(); Number <= Table->high(); ++Number) Exercise(Table->at(Number), Number);
    }
    for (int Direction = 0; Direction < 8; ++Direction) {
      try {
        GetMissileSpriteNumber(1, 1, 1, 1, Direction);
      } catch (const TMyException&) {
      }
    }
  }
  // Needed after a failed load too, since the tables filled so far stay in place.
  FreeObjectTypes();
  return 0;
}
