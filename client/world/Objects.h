// The object types read from "Orvek.dat": how every object, outfit, effect
// and missile is drawn (frame groups with sizes, patterns, phases, animation
// and sprite numbers) and how the world treats it (flags and their values),
// held in four tables, and the queries on them.
#pragma once

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/Container.h"
#include "world/Animation.h"
#include "world/ObjectInstance.h"

class TBinaryReader;

// Flag numbers of the object-type file.
enum OBJECT_FLAG : int {
  BANK = 0,
  STACKCLASS1 = 1,
  STACKCLASS2 = 2,
  STACKCLASS3 = 3,
  CONTAINER = 4,
  CUMULATIVE = 5,
  USEPRIORITY = 6,
  USEWITH = 7,
  WRITE = 8,
  WRITEONCE = 9,
  LIQUIDCONTAINER = 10,
  LIQUIDPOOL = 11,
  BLOCKWALK = 12,
  UNMOVABLE = 13,
  FLOORVIEWSKIP = 14,
  BLOCKPATH = 15,
  AVOIDWALK = 16,
  TRADEABLE = 17,
  HANG = 18,
  HOOK1 = 19,
  HOOK2 = 20,
  ROTATABLE = 21,
  LIGHT = 22,
  FLOORVIEWTHROUGH = 23,
  LIGHTSTOP = 24,
  DISPLACEMENT = 25,
  HEIGHT = 26,
  REDRAWNEIGHBOURS = 27,
  AUTOMAP = 29,
  LENSHELP = 30,
  FLOORCOVER = 31,
  LOOKTHROUGH = 32,
  CLOTHES = 33,
  MARKET = 34,
  WRAPPABLE = 36,
  UNWRAPPABLE = 37,
  APPENDEFFECT = 38,
  FLAGS = 255,
};

// Largest number of sprites one frame group may hold.
constexpr uint64_t MAX_FRAME_GROUP_SPRITES = 0x4000;

// Storage of the frame groups and sprite lists of the types. While a file is
// being loaded they come from a block store, which is kept until the tables
// are freed and then released at once (what the load gives back goes nowhere
// until then); at any other time from the heap. Groups and sprite lists fill
// blocks of their own, so that the groups lie close together for the walk
// that frees them. GUI thread only, as the tables are.
#if defined(__SANITIZE_ADDRESS__)
#define ORVEK_STORE_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEK_STORE_POISONED 1
#endif
#endif

namespace object_type_storage {
// The blocks of groups, and of sprite lists.
enum TLane : int { GROUPS = 0, SPRITES = 1 };
struct TStore {
  char* Next[2] = {};  // free room of each lane's newest block
  char* End[2] = {};
  bool Loading = false;
  uintptr_t Low = 0;  // all blocks lie in Low .. High - 1
  uintptr_t High = 0;
};
extern TStore Store;
// A new block of the lane that holds at least the bytes, the first of them
// handed out.
void* AllocateMore(TLane Lane, size_t Bytes);
// Whether the pointer lies in a block of the store.
bool InBlock(const void* Pointer);
// Under AddressSanitizer only the pieces in use are open, so that overruns
// and uses after a piece was given back are still caught.
void Open(void* Piece, size_t Bytes);
void Close(void* Piece, size_t Bytes);

inline void* Allocate(TLane Lane, size_t Bytes) {
  if (!Store.Loading) return ::operator new(Bytes);
  // Every block and every piece of one is aligned for any of the types here.
  const size_t Room = (Bytes + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
  void* Piece = static_cast<size_t>(Store.End[Lane] - Store.Next[Lane]) >= Room
                    ? std::exchange(Store.Next[Lane], Store.Next[Lane] + Room)
                    : AllocateMore(Lane, Room);
#ifdef ORVEK_STORE_POISONED
  Open(Piece, Bytes);
#endif
  return Piece;
}
inline void Deallocate(void* Pointer, size_t Bytes) {
  const auto Address = reinterpret_cast<uintptr_t>(Pointer);
  if (Address >= Store.Low && Address < Store.High && InBlock(Pointer)) {
#ifdef ORVEK_STORE_POISONED
    Close(Pointer, Bytes);
#endif
    return;
  }
  ::operator delete(Pointer);
}
}  // namespace object_type_storage

template <typename T>
struct TObjectTypeAllocator {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  using value_type = T;
  TObjectTypeAllocator() noexcept = default;
  template <typename U>
  TObjectTypeAllocator(const TObjectTypeAllocator<U>&) noexcept {}
  T* allocate(size_t Count) {
    if (Count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    constexpr auto Lane = std::is_same_v<T, uint32_t> ? object_type_storage::SPRITES : object_type_storage::GROUPS;
    return static_cast<T*>(object_type_storage::Allocate(Lane, Count * sizeof(T)));
  }
  void deallocate(T* Pointer, size_t Count) noexcept { object_type_storage::Deallocate(Pointer, Count * sizeof(T)); }
  friend bool operator==(const TObjectTypeAllocator&, const TObjectTypeAllocator&) noexcept { return true; }
};

// Sprite numbers of a frame group; compares with a plain vector of numbers.
using TSpriteList = std::vector<uint32_t, TObjectTypeAllocator<uint32_t>>;
inline bool operator==(const TSpriteList& Left, const std::vector<uint32_t>& Right) {
  return std::equal(Left.begin(), Left.end(), Right.begin(), Right.end());
}

// One way of drawing a type.
struct TFrameGroup {
  uint8_t Width = 0;
  uint8_t Height = 0;
  uint8_t ExactSize = 0;
  uint8_t Layers = 0;
  uint8_t PatternWidth = 0;
  uint8_t PatternHeight = 0;
  uint8_t PatternDepth = 0;
  uint8_t Phases = 0;
  TAnimationRef Animation;  // only when Phases >= 2
  TSpriteList Sprites;      // in file order, x varying fastest

  TFrameGroup() = default;
  // A copy gets its own copy of the animation state.
  TFrameGroup(const TFrameGroup& Other);
  TFrameGroup& operator=(const TFrameGroup& Other);
  // A move hands over the animation reference and the sprites; the group
  // moved from is left without either.
  TFrameGroup(TFrameGroup&& Other) noexcept = default;
  TFrameGroup& operator=(TFrameGroup&& Other) noexcept = default;
};

// One type record.
struct TObjectType {
  char Name[30] = "unknown";
  std::map<int, TFrameGroup, std::less<int>, TObjectTypeAllocator<std::pair<const int, TFrameGroup>>> FrameGroups;
  std::bitset<256> Flags;
  uint32_t GroundSpeed = 0;
  uint32_t WriteValue = 0;
  uint32_t LightBrightness = 0;
  uint32_t LightColor = 0;
  uint32_t DisplacementX = 0;
  uint32_t DisplacementY = 0;
  uint32_t Elevation = 0;
  uint32_t AutomapColor = 0;
  uint32_t LensHelp = 0;
  uint32_t ClothSlot = 0;
  uint32_t MarketCategory = 21;
  uint32_t MarketTradeAs = 0;
  uint32_t MarketShowAs = 0;
  uint32_t MarketProfessions = 0;
  uint32_t MarketMinimumLevel = 0;

  // Every member has its default above; a constructor of our own keeps a
  // table of types from being zeroed before each entry is set.
  TObjectType() {}

  // Values of flags; those marked "needs" fail their check without the flag.
  uint32_t GetGroundSpeed() const;      // needs BANK
  uint32_t GetLightBrightness() const;  // needs LIGHT
  uint32_t GetLightColor() const;       // needs LIGHT
  uint32_t GetDisplacementX() const { return DisplacementX; }
  uint32_t GetDisplacementY() const { return DisplacementY; }
  uint32_t GetElevation() const;     // needs HEIGHT
  uint32_t GetAutomapColor() const;  // needs AUTOMAP
  uint32_t GetLensHelp() const;      // needs LENSHELP
  uint32_t GetClothSlot() const { return ClothSlot; }
  uint32_t GetMarketCategory() const { return MarketCategory; }
  uint32_t GetMarketTradeAs() const { return MarketTradeAs; }
  uint32_t GetMarketShowAs() const { return MarketShowAs; }
  uint32_t GetMarketProfession() const { return MarketProfessions; }
  uint32_t GetMarketMinimumLevel() const { return MarketMinimumLevel; }
  // Of frame group 0; 0 when the type has none.
  int GetExactSize() const;
  int GetPatternDepth() const;
  int GetPhases() const;
};

// The four tables: objects 100..highest id, outfits, effects and missiles
// 1..count. Null before InitObjects and after ExitObjects.
extern TBoundedVector<TObjectType>* ObjectProperties;
extern TBoundedVector<TObjectType>* OutfitProperties;
extern TBoundedVector<TObjectType>* EffectProperties;
extern TBoundedVector<TObjectType>* MissileProperties;
// The file's signature, sent to the servers at login.
extern uint32_t ObjectTypeSignature;
// The object types that the market offers, sorted by name.
extern std::vector<int> MarketObjectTypes;

// ---------------------------------------------------------------------------
// Loading.

// Loads "Orvek.dat" from the application folder: PROGRAM_ERROR 1 when it is
// missing, 4 when it cannot be read.
void InitObjects();
void ExitObjects();
void ReloadObjects();
// Replaces all tables by the file's content. A TMyException or PROGRAM_ERROR
// 4 when the file is bad.
void LoadObjectTypes(const char* FileName);
// Reads one entry of kind 0 (object), 1 (outfit), 2 (effect) or 3 (missile).
void ReadObjectTypeEntry(int Kind, TBinaryReader& Reader, TObjectType& Type);
void FreeObjectTypes();

// ---------------------------------------------------------------------------
// Flag tests.

bool GetEntryFlag(const TObjectType& Entry, int Flag);
// For CREATURE only BLOCKPATH; else Type must be an object type id.
bool GetTypeFlag(int Type, int Flag);
bool GetObjectFlag(const TObjectInstance& Obj, int Flag);
bool GetOutfitFlag(int Number, int Flag);
bool GetEffectFlag(int Number, int Flag);
bool GetMissileLightFlag(int Number);

// ---------------------------------------------------------------------------
// Values by id. A missing id is the table's range error.

const TObjectType& GetObjectType(int Type);
// The record of an object type id of the loaded table; nullptr when no table
// is loaded or the id is not in it (never throws, for the fast paths).
inline const TObjectType* FindObjectType(int Type) {
  const TBoundedVector<TObjectType>* Objects = ObjectProperties;
  if (Objects == nullptr || Type < Objects->low() || Type > Objects->high()) return nullptr;
  return &Objects->at(Type);
}
// Whether the loaded tables hold an object type or an outfit of that id.
inline bool IsObjectType(int Type) { return FindObjectType(Type) != nullptr; }
bool IsOutfitType(int Number);
// A type that a packet names for a list or record that a window or dialog
// looks up later: one the loaded tables do not hold is the server's fault
// and fails where it arrives, "unknown object type", "unknown outfit" or
// "unknown mount" with Name and the value. A mount of 0 is none.
void CheckObjectType(int Type, const char* Name);
void CheckOutfitType(int Number, const char* Name);
void CheckMountType(int Number, const char* Name);
uint32_t GetGroundSpeed(int Type);
uint32_t GetObjectLightBrightness(int Type);
uint32_t GetObjectLightColor(int Type);
uint32_t GetOutfitLightBrightness(int Number);
uint32_t GetOutfitLightColor(int Number);
uint32_t GetEffectLightBrightness(int Number);
uint32_t GetEffectLightColor(int Number);
uint32_t GetMissileLightBrightness(int Number);
uint32_t GetMissileLightColor(int Number);
uint32_t GetObjectDisplacementX(int Type);
uint32_t GetObjectDisplacementY(int Type);
uint32_t GetOutfitDisplacementX(int Number);
uint32_t GetOutfitDisplacementY(int Number);
uint32_t GetObjectElevation(int Type);
uint32_t GetObjectAutomapColor(int Type);
uint32_t GetObjectLensHelp(int Type);
uint32_t GetObjectClothSlot(int Type);
uint32_t GetObjectMarketCategory(int Type);
uint32_t GetObjectMarketTradeAs(int Type);
uint32_t GetObjectMarketShowAs(int Type);
uint32_t GetObjectMarketProfession(int Type);
uint32_t GetObjectMarketMinimumLevel(int Type);

// Frame-group sizes: 0 for a group the type lacks.
int GetObjectWidth(int Type);
int GetObjectHeight(int Type);
int GetObjectLayers(int Type);
int GetObjectPatternWidth(int Type);
int GetObjectPatternHeight(int Type);
int GetObjectPatternDepth(int Type);
int GetObjectExactSize(int Type);
int GetObjectPhases(int Type);
int GetOutfitWidth(int Number, int FrameGroupID);
int GetOutfitHeight(int Number, int FrameGroupID);
int GetOutfitLayers(int Number, int FrameGroupID);
int GetOutfitPatternWidth(int Number, int FrameGroupID);
int GetOutfitPatternHeight(int Number, int FrameGroupID);
int GetOutfitPatternDepth(int Number, int FrameGroupID);
int GetOutfitExactSize(int Number);
int GetEffectWidth(int Number);
int GetEffectHeight(int Number);
int GetEffectLayers(int Number);
int GetEffectPatternWidth(int Number);
int GetEffectPatternHeight(int Number);
int GetEffectPhases(int Number);
int GetMissileWidth(int Number);
int GetMissileHeight(int Number);
int GetMissileLayers(int Number);

// The counted animation reference of a frame group (empty for one phase), to
// share or copy. A missing group is the standard out-of-range error.
const TAnimationRef& GetObjectTypeAnimation(int Type);
const TAnimationRef& GetOutfitAnimation(int Number, int FrameGroupID);
const TAnimationRef& GetEffectTypeAnimation(int Number);

// ---------------------------------------------------------------------------
// Sprite numbers; all coordinates 1-based.

uint32_t GetSpriteNumber(const TObjectType& Entry, int FrameGroupID, int X, int Y, int Layer, int PatternX,
                         int PatternY, int PatternZ, int Phase);
uint32_t GetObjectSpriteNumber(int Type, int X, int Y, int Layer, int PatternX, int PatternY, int PatternZ, int Phase);
// Direction is 0-based and selects PatternX = Direction + 1.
uint32_t GetOutfitSpriteNumber(int Number, int FrameGroupID, int X, int Y, int Layer, int Direction, int PatternY,
                               int PatternZ, int Phase);
uint32_t GetEffectSpriteNumber(int Number, int X, int Y, int Layer, int PatternX, int PatternY, int Phase);
// Direction 0..7 picks a cell of the 3 x 3 pattern grid.
uint32_t GetMissileSpriteNumber(int Number, int X, int Y, int Layer, int Direction);

// ---------------------------------------------------------------------------
// Patterns of object instances (1-based out-arguments).

void GetCumulativePattern(const TObjectInstance& Obj, int& PatternX, int& PatternY);
void GetLiquidPattern(const TObjectInstance& Obj, int& PatternX, int& PatternY);
void GetHangPattern(const TObjectInstance& Obj, int& PatternX, int& PatternY);
// Colour index 0..7 of a fluid type.
int GetFluidColor(int FluidType);

// ---------------------------------------------------------------------------
// Outfits and market.

// One bit for each add-on pattern row after the first (of group 0).
int GetOutfitAddOnMask(int Number);
// The outfit's frame-group ids, ascending.
std::vector<int> GetOutfitFrameGroups(int Number);
// Names compared over at most 30 characters, A to Z without regard to case.
bool ObjectTypeNameLess(int Left, int Right);
std::vector<int> GetMarketObjectTypes();
