#include "tools/datfile/DatWriter.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tools::dat {

int FlagValueCount(uint8_t Flag) {
  switch (Flag) {
    case FLAG_BANK:
    case FLAG_WRITE:
    case FLAG_WRITEONCE:
    case FLAG_HEIGHT:
    case FLAG_AUTOMAP:
    case FLAG_LENSHELP:
    case FLAG_CLOTHES:
    case FLAG_DISCARDED_VALUE: return 1;
    case FLAG_LIGHT:
    case FLAG_DISPLACEMENT: return 2;
    case FLAG_MARKET: return 5;
    default: return 0;
  }
}

Flag MakeFlag(uint8_t Number, std::vector<uint16_t> Values) {
  Flag Result;
  Result.Number = Number;
  Result.Values = std::move(Values);
  return Result;
}

Flag MakeMarket(uint16_t Category, uint16_t TradeAs, uint16_t ShowAs, std::string Name, uint16_t Professions,
                uint16_t MinimumLevel) {
  Flag Result;
  Result.Number = FLAG_MARKET;
  MarketValues M;
  M.Category = Category;
  M.TradeAs = TradeAs;
  M.ShowAs = ShowAs;
  M.Name = std::move(Name);
  M.Professions = Professions;
  M.MinimumLevel = MinimumLevel;
  Result.Market = M;
  return Result;
}

uint64_t FrameGroup::SpriteCount() const {
  return uint64_t{Width} * Height * Layers * PatternWidth * PatternHeight * PatternDepth * Phases;
}

bool Entry::HasFlag(uint8_t Number) const {
  for (const auto& F : Flags)
    if (F.Number == Number) return true;
  return false;
}

Entry& ObjectEntry(File& F, int Id) {
  if (Id < 100 || Id >= 100 + static_cast<int>(F.Objects.size()))
    throw std::out_of_range("no object entry " + std::to_string(Id));
  return F.Objects[static_cast<size_t>(Id - 100)];
}

namespace {

class Encoder {
 public:
  explicit Encoder(uint32_t FirstSprite) : NextSprite(FirstSprite) {}

  void U8(uint8_t V) { Out.push_back(V); }
  void U16(uint16_t V) {
    Out.push_back(static_cast<uint8_t>(V));
    Out.push_back(static_cast<uint8_t>(V >> 8));
  }
  void U32(uint32_t V) {
    for (int Shift = 0; Shift < 32; Shift += 8) Out.push_back(static_cast<uint8_t>(V >> Shift));
  }

  void WriteFlags(const Entry& E) {
    for (const Flag& F : E.Flags) {
      if (F.Number == FLAG_END) throw std::invalid_argument("flag 255 is the end mark");
      U8(F.Number);
      if (F.Number == FLAG_MARKET) {
        if (!F.Market) throw std::invalid_argument("market flag without market values");
        const MarketValues& M = *F.Market;
        if (M.Name.size() > 0xFFFF) throw std::invalid_argument("market name too long to encode");
        U16(M.Category);
        U16(M.TradeAs);
        U16(M.ShowAs);
        U16(static_cast<uint16_t>(M.Name.size()));
        for (char C : M.Name) U8(static_cast<uint8_t>(C));
        U16(M.Professions);
        U16(M.MinimumLevel);
        continue;
      }
      if (static_cast<int>(F.Values.size()) != FlagValueCount(F.Number))
        throw std::invalid_argument("flag " + std::to_string(F.Number) + " takes " +
                                    std::to_string(FlagValueCount(F.Number)) + " values");
      for (uint16_t V : F.Values) U16(V);
    }
    U8(FLAG_END);
  }

  void WriteGroup(const FrameGroup& G, bool WithId) {
    if (WithId) U8(G.Id);
    U8(G.Width);
    U8(G.Height);
    if (G.Width > 1 || G.Height > 1) U8(G.ExactSize);
    U8(G.Layers);
    U8(G.PatternWidth);
    U8(G.PatternHeight);
    U8(G.PatternDepth);
    U8(G.Phases);
    if (G.Phases > 1) {
      const AnimationValues& A = G.Animation;
      U8(A.Type);
      U32(static_cast<uint32_t>(A.LoopCount));
      U8(static_cast<uint8_t>(A.StartByte));
      for (int Phase = 0; Phase < G.Phases; ++Phase) {
        if (static_cast<size_t>(Phase) < A.Durations.size()) {
          U32(A.Durations[static_cast<size_t>(Phase)].first);
          U32(A.Durations[static_cast<size_t>(Phase)].second);
        } else {
          U32(A.DefaultDuration);
          U32(A.DefaultDuration);
        }
      }
    }
    if (G.OmitSprites) return;
    if (!G.Sprites.empty()) {
      for (uint32_t S : G.Sprites) U32(S);
      return;
    }
    const uint64_t Count = G.SpriteCount();
    if (Count > (uint64_t{1} << 20)) throw std::invalid_argument("too many generated sprites in one group");
    for (uint64_t I = 0; I < Count; ++I) U32(NextSprite++);
  }

  void WriteEntry(const Entry& E, bool Outfit) {
    WriteFlags(E);
    if (Outfit) {
      if (E.Groups.size() > 255) throw std::invalid_argument("more than 255 frame groups");
      U8(static_cast<uint8_t>(E.Groups.size()));
      for (const FrameGroup& G : E.Groups) WriteGroup(G, true);
      return;
    }
    if (E.Groups.empty()) throw std::invalid_argument("entry without a frame group");
    WriteGroup(E.Groups.front(), false);
  }

  std::vector<uint8_t> Out;
  uint32_t NextSprite;
};

uint16_t Count16(size_t Size, const char* What) {
  if (Size > 0xFFFF) throw std::invalid_argument(std::string("too many ") + What);
  return static_cast<uint16_t>(Size);
}

}  // namespace

std::vector<uint8_t> Encode(const File& F) {
  Encoder E(F.FirstSprite);
  E.U32(F.Signature);
  if (F.Objects.size() > 0xFFFF - 99) throw std::invalid_argument("too many objects");
  E.U16(F.HighestObjectId.value_or(static_cast<uint16_t>(99 + F.Objects.size())));
  E.U16(F.OutfitCount.value_or(Count16(F.Outfits.size(), "outfits")));
  E.U16(F.EffectCount.value_or(Count16(F.Effects.size(), "effects")));
  E.U16(F.MissileCount.value_or(Count16(F.Missiles.size(), "missiles")));
  for (const Entry& X : F.Objects) E.WriteEntry(X, false);
  for (const Entry& X : F.Outfits) E.WriteEntry(X, true);
  for (const Entry& X : F.Effects) E.WriteEntry(X, false);
  for (const Entry& X : F.Missiles) E.WriteEntry(X, false);
  return std::move(E.Out);
}

uint32_t HighestSprite(const File& F) {
  uint64_t Next = F.FirstSprite;
  uint32_t Highest = 0;
  const auto Count = [&](const FrameGroup& G) {
    if (G.OmitSprites) return;
    if (!G.Sprites.empty()) {
      for (uint32_t S : G.Sprites) Highest = std::max(Highest, S);
      return;
    }
    Next += G.SpriteCount();
    if (G.SpriteCount() > 0) Highest = std::max(Highest, static_cast<uint32_t>(Next - 1));
  };
  for (const auto* Entries : {&F.Objects, &F.Outfits, &F.Effects, &F.Missiles})
    for (const Entry& E : *Entries) {
      if (Entries == &F.Outfits) {
        for (const FrameGroup& G : E.Groups) Count(G);
      } else if (!E.Groups.empty()) {
        Count(E.Groups.front());
      }
    }
  return Highest;
}

void SaveBytes(const std::string& Path, const std::vector<uint8_t>& Bytes) {
  std::unique_ptr<FILE, int (*)(FILE*)> Out(std::fopen(Path.c_str(), "wb"), &std::fclose);
  if (!Out) throw std::runtime_error("cannot create " + Path);
  if (!Bytes.empty() && std::fwrite(Bytes.data(), 1, Bytes.size(), Out.get()) != Bytes.size())
    throw std::runtime_error("cannot write " + Path);
  if (std::fclose(Out.release()) != 0) throw std::runtime_error("cannot write " + Path);
}

void Save(const std::string& Path, const File& F) { SaveBytes(Path, Encode(F)); }

FrameGroup SimpleGroup(uint8_t PatternWidth, uint8_t PatternHeight, uint8_t PatternDepth) {
  FrameGroup G;
  G.PatternWidth = PatternWidth;
  G.PatternHeight = PatternHeight;
  G.PatternDepth = PatternDepth;
  return G;
}

FrameGroup AnimatedGroup(uint8_t Phases, uint8_t Type, int32_t LoopCount, int8_t StartByte, uint32_t Duration) {
  FrameGroup G;
  G.Phases = Phases;
  G.Animation.Type = Type;
  G.Animation.LoopCount = LoopCount;
  G.Animation.StartByte = StartByte;
  G.Animation.DefaultDuration = Duration;
  return G;
}

namespace {

// A small linear congruential generator: the same file for the same seed on
// every platform.
class Lcg {
 public:
  explicit Lcg(uint32_t Seed) : State(Seed * 2654435761u + 1) {}
  uint32_t Next() {
    State = State * 1664525u + 1013904223u;
    return State >> 8;
  }
  uint32_t Below(uint32_t N) { return Next() % N; }

 private:
  uint32_t State;
};

}  // namespace

File BuildLargeFile(int Objects, int Outfits, int Effects, int Missiles, uint32_t Seed) {
  Lcg R(Seed);
  File F;
  F.Objects.resize(static_cast<size_t>(Objects));
  for (int I = 0; I < Objects; ++I) {
    Entry& E = F.Objects[static_cast<size_t>(I)];
    const uint32_t Kind = R.Below(10);
    if (Kind == 0) {  // ground
      E.Flags.push_back(MakeFlag(FLAG_BANK, {static_cast<uint16_t>(100 + R.Below(400))}));
      E.Flags.push_back(MakeFlag(FLAG_AUTOMAP, {static_cast<uint16_t>(R.Below(216))}));
    } else if (Kind == 1) {  // wall
      E.Flags.push_back(MakeFlag(FLAG_STACKCLASS2));
      E.Flags.push_back(MakeFlag(FLAG_BLOCKWALK));
      E.Flags.push_back(MakeFlag(FLAG_UNMOVABLE));
      E.Flags.push_back(MakeFlag(FLAG_AUTOMAP, {186}));
    } else if (Kind == 2) {  // stackable, offered by the market
      E.Flags.push_back(MakeFlag(FLAG_CUMULATIVE));
      E.Flags.push_back(MakeMarket(static_cast<uint16_t>(1 + R.Below(30)), static_cast<uint16_t>(100 + I),
                                   static_cast<uint16_t>(100 + I), "item " + std::to_string(R.Below(5000))));
    } else if (Kind == 3) {  // light source
      E.Flags.push_back(MakeFlag(FLAG_LIGHT, {static_cast<uint16_t>(R.Below(8)), static_cast<uint16_t>(R.Below(216))}));
    } else {  // plain items
      E.Flags.push_back(MakeFlag(FLAG_TRADEABLE));
      if (R.Below(3) == 0) E.Flags.push_back(MakeFlag(FLAG_CLOTHES, {static_cast<uint16_t>(R.Below(10))}));
    }
    FrameGroup G;
    if (Kind == 2) {
      G = SimpleGroup(4, 2);
    } else if (Kind == 3 && R.Below(2) == 0) {
      G = AnimatedGroup(static_cast<uint8_t>(2 + R.Below(4)), static_cast<uint8_t>(R.Below(2)), 0, -1, 200);
    } else if (R.Below(8) == 0) {
      G.Width = 2;
      G.Height = 2;
      G.ExactSize = 64;
    }
    E.Groups.push_back(G);
  }
  F.Outfits.resize(static_cast<size_t>(Outfits));
  for (Entry& E : F.Outfits) {
    for (uint8_t Id = 0; Id < 3; ++Id) {
      FrameGroup G = Id == 1 ? AnimatedGroup(8, 0, 0, 0, 100) : AnimatedGroup(2, 1, 0, -1, 400);
      G.Id = Id;
      G.Width = R.Below(4) == 0 ? 2 : 1;
      G.Height = G.Width;
      G.ExactSize = G.Width == 2 ? 64 : 32;
      G.Layers = 2;
      G.PatternWidth = 4;
      G.PatternHeight = 3;
      G.PatternDepth = 2;
      E.Groups.push_back(G);
    }
  }
  F.Effects.resize(static_cast<size_t>(Effects));
  for (Entry& E : F.Effects) {
    FrameGroup G = AnimatedGroup(static_cast<uint8_t>(3 + R.Below(8)), 0, 1, 0, 75);
    E.Groups.push_back(G);
  }
  F.Missiles.resize(static_cast<size_t>(Missiles));
  for (Entry& E : F.Missiles) E.Groups.push_back(SimpleGroup(3, 3));
  return F;
}

}  // namespace tools::dat
