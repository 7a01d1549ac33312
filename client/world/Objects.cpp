#include "world/Objects.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "support/BinaryFile.h"
#include "support/Paths.h"
#include "support/MyException.h"

TBoundedVector<TObjectType>* ObjectProperties = nullptr;
TBoundedVector<TObjectType>* OutfitProperties = nullptr;
TBoundedVector<TObjectType>* EffectProperties = nullptr;
TBoundedVector<TObjectType>* MissileProperties = nullptr;
uint32_t ObjectTypeSignature = 0;
std::vector<int> MarketObjectTypes;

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

void ReadSprites(TBinaryReader& Reader, std::vector<uint32_t>& Sprites, size_t Count) {
  // One block read straight into the vector; the numbers are little-endian in
  // the file, which the decoding below turns into no work on such machines.
  Sprites.resize(Count);
  if (Count == 0) return;
  Reader.ReadBytes(Sprites.data(), static_cast<int>(Count * 4));
  for (uint32_t& Sprite : Sprites) {
    uint8_t B[4];
    std::memcpy(B, &Sprite, 4);
    Sprite = uint32_t{B[0]} | uint32_t{B[1]} << 8 | uint32_t{B[2]} << 16 | uint32_t{B[3]} << 24;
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
                     "AnimationType == ANIMATION_ASYNCHRON || AnimationType == ANIMATION_SYNCHRON",
                     "AnimationType", AnimationType, "", 0);
    const auto LoopCount = static_cast<int32_t>(Reader.ReadQuad());
    const int StartPhase = static_cast<int8_t>(Reader.ReadByte()) + 1;
    std::vector<TFrameDuration> Durations(Group.Phases);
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
      Type.FrameGroups[GroupID] = std::move(Group);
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
      ReadShortFile(Reader, HighestObject, Outfits, Effects, Missiles);
      Reader.Seek(HEADER_SIZE);
    }
    ObjectProperties = new TBoundedVector<TObjectType>(100, HighestObject);
    OutfitProperties = new TBoundedVector<TObjectType>(1, Outfits);
    EffectProperties = new TBoundedVector<TObjectType>(1, Effects);
    MissileProperties = new TBoundedVector<TObjectType>(1, Missiles);
    for (int Id = 100; Id <= HighestObject; ++Id) ReadObjectTypeEntry(0, Reader, ObjectProperties->at(Id));
    for (int Id = 1; Id <= Outfits; ++Id) ReadObjectTypeEntry(1, Reader, OutfitProperties->at(Id));
    for (int Id = 1; Id <= Effects; ++Id) ReadObjectTypeEntry(2, Reader, EffectProperties->at(Id));
    for (int Id = 1; Id <= Missiles; ++Id) ReadObjectTypeEntry(3, Reader, MissileProperties->at(Id));
    Reader.Close();
    for (int Id = 100; Id <= HighestObject; ++Id) {
      const TObjectType& Type = ObjectProperties->at(Id);
      if (GetEntryFlag(Type, MARKET) && Type.MarketTradeAs == static_cast<uint32_t>(Id))
        MarketObjectTypes.push_back(Id);
    }
    if (MarketObjectTypes.size() >= 2)
      std::stable_sort(MarketObjectTypes.begin(), MarketObjectTypes.end(), ObjectTypeNameLess);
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
