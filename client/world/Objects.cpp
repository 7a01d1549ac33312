#include "world/Objects.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include "support/BinaryFile.h"
#include "support/MyException.h"
#include "support/Paths.h"

TBoundedVector<TObjectType>* ObjectProperties = nullptr;
TBoundedVector<TObjectType>* OutfitProperties = nullptr;
TBoundedVector<TObjectType>* EffectProperties = nullptr;
TBoundedVector<TObjectType>* MissileProperties = nullptr;
uint32_t ObjectTypeSignature = 0;
std::vector<int> MarketObjectTypes;

namespace object_type_storage {

TStore Store;

namespace {

struct TBlock {
  char* Begin;
  char* End;
};
std::vector<TBlock> Blocks;
// Size of each lane's next block; the first is what the loader expects to
// need.
size_t NextBlockSize[2] = {};
constexpr size_t SMALLEST_BLOCK = 16 << 10;

}  // namespace

void* AllocateMore(TLane Lane, size_t Bytes) {
  const size_t Size = std::max({Bytes, NextBlockSize[Lane], SMALLEST_BLOCK});
  Blocks.reserve(Blocks.size() + 1);
  char* Block = static_cast<char*>(::operator new(Size));
  Blocks.push_back({Block, Block + Size});
  Close(Block, Size);
  NextBlockSize[Lane] = Size * 2;
  const auto Begin = reinterpret_cast<uintptr_t>(Block);
  Store.Low = Blocks.size() == 1 ? Begin : std::min(Store.Low, Begin);
  Store.High = std::max(Store.High, Begin + Size);
  Store.Next[Lane] = Block + Bytes;
  Store.End[Lane] = Block + Size;
  return Block;
}

void Open([[maybe_unused]] void* Piece, [[maybe_unused]] size_t Bytes) { ASAN_UNPOISON_MEMORY_REGION(Piece, Bytes); }
void Close([[maybe_unused]] void* Piece, [[maybe_unused]] size_t Bytes) { ASAN_POISON_MEMORY_REGION(Piece, Bytes); }

bool InBlock(const void* Pointer) {
  const auto Address = reinterpret_cast<uintptr_t>(Pointer);
  for (const TBlock& Block : Blocks)
    if (Address >= reinterpret_cast<uintptr_t>(Block.Begin) && Address < reinterpret_cast<uintptr_t>(Block.End))
      return true;
  return false;
}

namespace {

// Hands out the store's room while it lives; its blocks stay until Release.
class TLoadingScope {
 public:
  TLoadingScope(size_t ExpectedGroupBytes, size_t ExpectedSpriteBytes) {
    if (Blocks.empty()) {
      NextBlockSize[GROUPS] = ExpectedGroupBytes;
      NextBlockSize[SPRITES] = ExpectedSpriteBytes;
    }
    Store.Loading = true;
  }
  ~TLoadingScope() { Store.Loading = false; }
  TLoadingScope(const TLoadingScope&) = delete;
  TLoadingScope& operator=(const TLoadingScope&) = delete;
};

// After the tables that used them are gone.
void Release() {
  for (const TBlock& Block : Blocks) {
    Open(Block.Begin, static_cast<size_t>(Block.End - Block.Begin));
    ::operator delete(Block.Begin);
  }
  Blocks.clear();
  Store = TStore();
  NextBlockSize[GROUPS] = NextBlockSize[SPRITES] = 0;
}

}  // namespace
}  // namespace object_type_storage

namespace {

// Start-up errors of the object-type file: missing, and unreadable.
constexpr PROGRAM_ERROR OBJECT_FILE_MISSING = static_cast<PROGRAM_ERROR>(1);
constexpr PROGRAM_ERROR OBJECT_FILE_BAD = static_cast<PROGRAM_ERROR>(4);

// Longest market name, without its terminator.
constexpr int MAX_NAME_LENGTH = static_cast<int>(sizeof(TObjectType::Name)) - 1;

TAnimationRef CopyAnimation(const TAnimationRef& Source) {
  return Source ? TAnimationRef(new TAnimation(*Source)) : TAnimationRef();
}

void DeleteTable(TBoundedVector<TObjectType>*& Table) {
  delete Table;
  Table = nullptr;
}

// Little-endian 32-bit numbers in a run of bytes, so that a list is filled
// in one pass, without being zeroed first.
class TQuadIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = uint32_t;
  using difference_type = std::ptrdiff_t;
  using pointer = const uint32_t*;
  using reference = uint32_t;

  explicit TQuadIterator(const uint8_t* At) : At(At) {}
  uint32_t operator*() const {
    return uint32_t{At[0]} | uint32_t{At[1]} << 8 | uint32_t{At[2]} << 16 | uint32_t{At[3]} << 24;
  }
  uint32_t operator[](difference_type Index) const { return *(*this + Index); }
  TQuadIterator& operator++() { return *this += 1; }
  TQuadIterator operator++(int) { return std::exchange(*this, *this + 1); }
  TQuadIterator& operator--() { return *this -= 1; }
  TQuadIterator operator--(int) { return std::exchange(*this, *this - 1); }
  TQuadIterator& operator+=(difference_type Count) {
    At += 4 * Count;
    return *this;
  }
  TQuadIterator& operator-=(difference_type Count) { return *this += -Count; }
  friend TQuadIterator operator+(TQuadIterator It, difference_type Count) { return It += Count; }
  friend TQuadIterator operator-(TQuadIterator It, difference_type Count) { return It -= Count; }
  friend difference_type operator-(const TQuadIterator& Left, const TQuadIterator& Right) {
    return (Left.At - Right.At) / 4;
  }
  friend bool operator==(const TQuadIterator&, const TQuadIterator&) = default;

 private:
  const uint8_t* At;
};

void ReadSprites(TBinaryReader& Reader, TSpriteList& Sprites, size_t Count) {
  if (Count == 0) return;
  if (const uint8_t* Numbers = Reader.TakeBytes(Count * 4)) {
    Sprites.assign(TQuadIterator(Numbers), TQuadIterator(Numbers + Count * 4));
    return;
  }
  // A reader on the file itself, or fewer bytes left than the numbers need
  // (read as far as they go, to the reader's error): one block read straight
  // into the list, decoded in place on machines that are not little-endian.
  Sprites.resize(Count);
  Reader.ReadBytes(Sprites.data(), static_cast<int>(Count * 4));
  if constexpr (std::endian::native != std::endian::little) {
    for (uint32_t& Sprite : Sprites) {
      uint8_t B[4];
      std::memcpy(B, &Sprite, 4);
      Sprite = *TQuadIterator(B);
    }
  }
}

void ReadFrameGroup(TBinaryReader& Reader, TFrameGroup& Group) {
  Group.Width = Reader.ReadByte();
  Group.Height = Reader.ReadByte();
  Group.ExactSize = Group.Width > 1 || Group.Height > 1 ? Reader.ReadByte() : 32;
  Group.Layers = Reader.ReadByte();
  Group.PatternWidth = Reader.ReadByte();
  Group.PatternHeight = Reader.ReadByte();
  Group.PatternDepth = Reader.ReadByte();
  Group.Phases = Reader.ReadByte();
  if (Group.Phases > 1) {
    const int AnimationType = Reader.ReadByte();
    ORVEK_CHECK_TEXT(AnimationType == ANIMATION_ASYNCHRON || AnimationType == ANIMATION_SYNCHRON,
                     "AnimationType == ANIMATION_ASYNCHRON || AnimationType == ANIMATION_SYNCHRON", "AnimationType",
                     AnimationType, "", 0);
    const auto LoopCount = static_cast<int32_t>(Reader.ReadQuad());
    const int StartPhase = static_cast<int8_t>(Reader.ReadByte()) + 1;
    // Handed to the animation, which keeps a copy: one list serves every group.
    static std::vector<TFrameDuration> Durations;
    Durations.resize(Group.Phases);
    for (TFrameDuration& Duration : Durations) {
      Duration.first = Reader.ReadQuad();
      Duration.second = Reader.ReadQuad();
    }
    Group.Animation = new TAnimation(Group.Phases, StartPhase, LoopCount, AnimationType, Durations);
  }
  // Seven bytes multiplied: computed in 64 bits, where the product cannot wrap.
  const uint64_t Count = uint64_t{Group.Width} * Group.Height * Group.Layers * Group.PatternWidth *
                         Group.PatternHeight * Group.PatternDepth * Group.Phases;
  if (Count > MAX_FRAME_GROUP_SPRITES) throw OBJECT_FILE_BAD;
  ReadSprites(Reader, Group.Sprites, static_cast<size_t>(Count));
}

// Signature and four counts.
constexpr int HEADER_SIZE = 12;

// Whether the bytes after the header can hold the entries its counts name:
// an entry is at least its flag list's end and, but for an outfit, one frame
// group's seven dimension bytes; an outfit is at least that end and a group
// count.
bool HoldsEntries(const TBinaryReader& Reader, int HighestObject, int Outfits, int Effects, int Missiles) {
  const int64_t Least = 8 * (int64_t{HighestObject} - 99 + Effects + Missiles) + 2 * int64_t{Outfits};
  return Least <= static_cast<int64_t>(Reader.BytesLeft());
}

// A file too short for its header's counts: the same checks of the counts
// and the same reads as the load, into one scratch entry instead of tables
// sized by the header, fail where the load would.
void ReadShortFile(TBinaryReader& Reader, int HighestObject, int Outfits, int Effects, int Missiles) {
  TBoundedVector<TObjectType>::CheckedSize(100, HighestObject);
  TBoundedVector<TObjectType>::CheckedSize(1, Outfits);
  TBoundedVector<TObjectType>::CheckedSize(1, Effects);
  TBoundedVector<TObjectType>::CheckedSize(1, Missiles);
  TObjectType Scratch;
  const int Counts[4] = {HighestObject - 99, Outfits, Effects, Missiles};
  for (int Kind = 0; Kind < 4; ++Kind) {
    for (int Number = 0; Number < Counts[Kind]; ++Number) {
      Scratch = TObjectType();
      ReadObjectTypeEntry(Kind, Reader, Scratch);
    }
  }
}

// Room for the frame groups of a file whose counts fit, one with its map node
// per entry, and for its sprite lists, which hold at most the numbers in it.
constexpr size_t GROUP_ROOM = 96;
constexpr size_t LIST_ROOM = 16;
size_t Entries(int HighestObject, int Outfits, int Effects, int Missiles) {
  return static_cast<size_t>(HighestObject - 99 + Outfits + Effects + Missiles);
}

// A market type's place in the order of ObjectTypeNameLess: its name folded
// to lower case up to its first NUL and padded with zeros, as four numbers
// whose order is that of the bytes (the padding, 0, is below any byte of a
// longer name). Made while the entry is at hand; a stable sort of the keys
// keeps ascending ids among equal names.
struct TMarketKey {
  std::array<uint64_t, 4> Name;
  int Id;
};

TMarketKey MarketKey(const TObjectType& Type, int Id) {
  uint8_t Folded[32] = {};
  for (size_t At = 0; At < sizeof(TObjectType::Name) && Type.Name[At] != 0; ++At) {
    const auto C = static_cast<uint8_t>(Type.Name[At]);
    Folded[At] = C >= 'A' && C <= 'Z' ? static_cast<uint8_t>(C + 32) : C;
  }
  TMarketKey Key{{}, Id};
  for (size_t Part = 0; Part < 4; ++Part)
    for (size_t At = 0; At < 8; ++At) Key.Name[Part] = Key.Name[Part] << 8 | Folded[Part * 8 + At];
  return Key;
}

std::vector<int> SortedMarketObjectTypes(std::vector<TMarketKey>& Keys) {
  std::stable_sort(Keys.begin(), Keys.end(),
                   [](const TMarketKey& Left, const TMarketKey& Right) { return Left.Name < Right.Name; });
  std::vector<int> Ids(Keys.size());
  for (size_t Index = 0; Index < Keys.size(); ++Index) Ids[Index] = Keys[Index].Id;
  return Ids;
}

}  // namespace

TFrameGroup::TFrameGroup(const TFrameGroup& Other)
    : Width(Other.Width),
      Height(Other.Height),
      ExactSize(Other.ExactSize),
      Layers(Other.Layers),
      PatternWidth(Other.PatternWidth),
      PatternHeight(Other.PatternHeight),
      PatternDepth(Other.PatternDepth),
      Phases(Other.Phases),
      Animation(CopyAnimation(Other.Animation)),
      Sprites(Other.Sprites) {}

TFrameGroup& TFrameGroup::operator=(const TFrameGroup& Other) {
  if (this != &Other) *this = TFrameGroup(Other);
  return *this;
}

void ReadObjectTypeEntry(int Kind, TBinaryReader& Reader, TObjectType& Type) {
  ORVEK_TRY {
    for (;;) {
      const int Flag = Reader.ReadByte();
      if (Flag == 0xFF) break;
      Type.Flags.set(static_cast<size_t>(Flag));
      switch (Flag) {
        case BANK: Type.GroundSpeed = Reader.ReadWord(); break;
        case WRITE:
        case WRITEONCE: Type.WriteValue = Reader.ReadWord(); break;
        case LIGHT:
          Type.LightBrightness = Reader.ReadWord();
          Type.LightColor = Reader.ReadWord();
          break;
        case DISPLACEMENT:
          Type.DisplacementX = Reader.ReadWord();
          Type.DisplacementY = Reader.ReadWord();
          break;
        case HEIGHT: Type.Elevation = Reader.ReadWord(); break;
        case AUTOMAP: Type.AutomapColor = Reader.ReadWord(); break;
        case LENSHELP: Type.LensHelp = Reader.ReadWord(); break;
        case CLOTHES: Type.ClothSlot = Reader.ReadWord(); break;
        case MARKET: {
          Type.MarketCategory = Reader.ReadWord();
          Type.MarketTradeAs = Reader.ReadWord();
          Type.MarketShowAs = Reader.ReadWord();
          const int Length = Reader.ReadWord();
          if (Length > MAX_NAME_LENGTH) throw OBJECT_FILE_BAD;
          if (Length > 0) Reader.ReadBytes(Type.Name, Length);
          Type.Name[Length] = 0;
          Type.MarketProfessions = Reader.ReadWord();
          Type.MarketMinimumLevel = Reader.ReadWord();
          break;
        }
        case 35: Reader.ReadWord(); break;  // a value nothing uses
        default: break;                     // flags without values
      }
    }
    const int GroupCount = Kind == 1 ? Reader.ReadByte() : 1;
    for (int Index = 0; Index < GroupCount; ++Index) {
      const int GroupID = Kind == 1 ? Reader.ReadByte() : 0;
      TFrameGroup Group;
      ReadFrameGroup(Reader, Group);
      if (GroupID == 1) {
        const auto Zero = Type.FrameGroups.find(0);
        if (Zero == Type.FrameGroups.end() || Zero->second.Phases == 0) Type.FrameGroups[0] = Group;
      }
      // Stored under its id, replacing an earlier group of that id.
      const auto Place = Type.FrameGroups.lower_bound(GroupID);
      if (Place != Type.FrameGroups.end() && Place->first == GroupID)
        Place->second = std::move(Group);
      else
        Type.FrameGroups.emplace_hint(Place, GroupID, std::move(Group));
    }
  }
  ORVEK_CATCH("Kind", Kind, "", 0)
}

void FreeObjectTypes() {
  DeleteTable(ObjectProperties);
  DeleteTable(OutfitProperties);
  DeleteTable(EffectProperties);
  DeleteTable(MissileProperties);
  MarketObjectTypes.clear();
  object_type_storage::Release();
}

void LoadObjectTypes(const char* FileName) {
  ORVEK_TRY {
    ORVEK_CHECK(FileName!=NULL);
    FreeObjectTypes();
    TBinaryReader Reader;
    Reader.OpenWhole(FileName);
    ObjectTypeSignature = Reader.ReadQuad();
    const int HighestObject = Reader.ReadWord();
    const int Outfits = Reader.ReadWord();
    const int Effects = Reader.ReadWord();
    const int Missiles = Reader.ReadWord();
    if (!HoldsEntries(Reader, HighestObject, Outfits, Effects, Missiles)) {
      const object_type_storage::TLoadingScope Loading(0, 0);
      ReadShortFile(Reader, HighestObject, Outfits, Effects, Missiles);
      Reader.Seek(HEADER_SIZE);
    }
    const size_t Count = Entries(HighestObject, Outfits, Effects, Missiles);
    const object_type_storage::TLoadingScope Loading(Count * GROUP_ROOM, Reader.BytesLeft() + Count * LIST_ROOM);
    ObjectProperties = new TBoundedVector<TObjectType>(100, HighestObject);
    OutfitProperties = new TBoundedVector<TObjectType>(1, Outfits);
    EffectProperties = new TBoundedVector<TObjectType>(1, Effects);
    MissileProperties = new TBoundedVector<TObjectType>(1, Missiles);
    // The market's types are noted as their entries are read, and kept only
    // when the whole file has loaded.
    std::vector<TMarketKey> Market;
    for (int Id = 100; Id <= HighestObject; ++Id) {
      TObjectType& Type = ObjectProperties->at(Id);
      ReadObjectTypeEntry(0, Reader, Type);
      if (Type.Flags.test(MARKET) && Type.MarketTradeAs == static_cast<uint32_t>(Id))
        Market.push_back(MarketKey(Type, Id));
    }
    for (int Id = 1; Id <= Outfits; ++Id) ReadObjectTypeEntry(1, Reader, OutfitProperties->at(Id));
    for (int Id = 1; Id <= Effects; ++Id) ReadObjectTypeEntry(2, Reader, EffectProperties->at(Id));
    for (int Id = 1; Id <= Missiles; ++Id) ReadObjectTypeEntry(3, Reader, MissileProperties->at(Id));
    Reader.Close();
    MarketObjectTypes = SortedMarketObjectTypes(Market);
  }
  ORVEK_CATCH("FileName", FileName, "", 0)
}

void InitObjects() {
  const char* FileName = GetFilePath(OBJECTDATA_FILE, false);
  if (!FileExists(FileName)) throw OBJECT_FILE_MISSING;
  try {
    LoadObjectTypes(FileName);
  } catch (const TMyException&) {
    throw OBJECT_FILE_BAD;
  }
}

void ExitObjects() {
  ORVEK_TRY { FreeObjectTypes(); }
  ORVEK_CATCH0()
}

void ReloadObjects() {
  ExitObjects();
  InitObjects();
}
