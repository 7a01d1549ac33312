#include "world/Automap.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "support/BinaryFile.h"
#include "support/Paths.h"
#include "support/StaticObjects.h"
#include "support/TextSink.h"
#include "support/Utils.h"
#include "world/Creatures.h"
#include "world/FieldQueries.h"
#include "world/Light.h"
#include "world/Map.h"

namespace {

TStaticObject<std::array<TAutomapBlock, AUTOMAP_BLOCKS>> AutomapCache(EStaticSource::Map, 4);

// Bytes of the smallest marker record: x, y, type and the length word.
constexpr uint64_t MARKER_RECORD_MINIMUM = 4 + 4 + 4 + 2;

// Suffix of the file a block is written to before it replaces the block file.
constexpr const char* AUTOMAP_TEMP_SUFFIX = ".tmp";

// What the Automap folder holds: counted when a block is first written into
// the folder (the files in it of every kind and their bytes) and kept up to
// date by the writes that follow. An empty Folder: not counted yet.
struct TAutomapFolderUse {
  std::string Folder;
  uint64_t Files = 0;
  uint64_t Bytes = 0;
  bool FullReported = false;  // the server log said that the folder is full
};

TAutomapFolderUse& FolderUse() {
  static TAutomapFolderUse Use;
  return Use;
}

// A line of the server log about a block file, when the log exists: the
// text before the path, the path, the text after it.
void LogAutomapLine(const char* Before, const std::string& Path, const char* After) {
  const std::string Line = Before + Path + After;
  AddServerLogText(Line.c_str());
}

// Step 2 of loading: the block's coordinates, empty layers and markers.
void ResetBlock(TAutomapBlock& Block, int bx, int by, int bz) {
  Block.bx = bx;
  Block.by = by;
  Block.bz = bz;
  std::memset(Block.Colors, 0, sizeof Block.Colors);
  std::memset(Block.Waypoints, AUTOMAP_COST_UNKNOWN, sizeof Block.Waypoints);
  Block.Dirty = false;
  Block.FileUnreadable = false;
  // The room a slot's earlier block needed for its markers goes with it.
  Block.Markers.Clear();
  Block.MarkerCount = 0;
}

uint64_t FileSize(const char* Path) {
  std::error_code Error;
  const auto Size = std::filesystem::file_size(Path, Error);
  return Error ? 0 : static_cast<uint64_t>(Size);
}

// The folder's use, counted now when the folder was not counted yet.
TAutomapFolderUse& CountedFolderUse() {
  TAutomapFolderUse& Use = FolderUse();
  const std::string Folder = GetAutomapFolder();
  if (Use.Folder == Folder) return Use;
  Use = TAutomapFolderUse{Folder};
  std::error_code Error;
  for (std::filesystem::directory_iterator Entry(Folder, Error), End; !Error && Entry != End; Entry.increment(Error)) {
    std::error_code Ignored;
    if (!Entry->is_regular_file(Ignored)) continue;
    ++Use.Files;
    Use.Bytes += FileSize(Entry->path().c_str());
  }
  return Use;
}

// Whether the folder has room to write Size bytes over a file of OldSize
// bytes, or as a new file.
bool FolderHasRoom(const TAutomapFolderUse& Use, bool NewFile, uint64_t Size, uint64_t OldSize) {
  if (NewFile && Use.Files >= uint64_t{AUTOMAP_FOLDER_FILES}) return false;
  return Size <= OldSize || Use.Bytes + (Size - OldSize) <= AUTOMAP_FOLDER_BYTES;
}

// Counts a write of Size bytes over a file of OldSize bytes, or as a new file.
void CountWrite(TAutomapFolderUse& Use, bool NewFile, uint64_t Size, uint64_t OldSize) {
  if (NewFile) ++Use.Files;
  Use.Bytes = Size >= OldSize ? Use.Bytes + (Size - OldSize) : Use.Bytes - std::min(Use.Bytes, OldSize - Size);
}

bool IsLiveMarker(const TAutomapMarker& Marker) { return Marker.x != 0 || Marker.y != 0; }

// The bytes of the block's file as WriteBlockFile writes it.
uint64_t BlockFileSize(TAutomapBlock& Block) {
  uint64_t Size = 2 * uint64_t{AUTOMAP_LAYER_SIZE} + 4;
  for (int i = 0; i < Block.MarkerCount; ++i) {
    const TAutomapMarker& Marker = Block.Markers.at(i);
    if (IsLiveMarker(Marker))
      Size += MARKER_RECORD_MINIMUM + strnlen(Marker.description, AUTOMAP_MARKER_DESCRIPTION - 1);
  }
  return Size;
}

// No field with a colour or one that can be entered, and no marker: what a
// map of empty fields leaves, and what the block held before it was seen.
bool HoldsNothingSeen(TAutomapBlock& Block) {
  for (const uint8_t Color : Block.Colors)
    if (Color != 0) return false;
  for (const uint8_t Cost : Block.Waypoints)
    if (Cost < AUTOMAP_COST_UNKNOWN) return false;
  for (int i = 0; i < Block.MarkerCount; ++i)
    if (IsLiveMarker(Block.Markers.at(i))) return false;
  return true;
}

bool IsWorldBlock(int bx, int by, int bz) {
  return In(bx, 0, AUTOMAP_WORLD_BLOCKS - 1) && In(by, 0, AUTOMAP_WORLD_BLOCKS - 1) &&
         In(bz, 0, AUTOMAP_WORLD_FLOORS - 1);
}

// Reads the file into the block; any failure is a TMyException.
void ReadBlockFile(TAutomapBlock& Block, const char* Path) {
  TBinaryReader Reader;
  try {
    Reader.Open(Path);
  } catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__, "failed to open file", "", 0, "", 0, Error);
  }
  try {
    Reader.ReadBytes(Block.Colors, AUTOMAP_LAYER_SIZE);
    Reader.ReadBytes(Block.Waypoints, AUTOMAP_LAYER_SIZE);
  } catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__, "failed to write colors", "", 0, "", 0, Error);
  }
  int i = 0;
  try {
    if (Reader.Eof()) {
      Block.MarkerCount = 0;
    } else {
      const uint32_t Count = Reader.ReadQuad();
      // The count is outside input: it must fit the bytes that are left
      // before the array grows for it.
      const uint64_t Size = FileSize(Path);
      const uint64_t Position = static_cast<uint64_t>(Reader.Tell());
      const uint64_t Left = Size > Position ? Size - Position : 0;
      if (Count > AUTOMAP_MARKERS_LIMIT || uint64_t{Count} * MARKER_RECORD_MINIMUM > Left)
        throw TMyException(__FILE__, __LINE__, "marker list runs past the end of the file", "Count", Count, "Left",
                           Left, "");
      for (i = 0; i < static_cast<int>(Count); ++i) {
        TAutomapMarker Marker;
        Marker.x = static_cast<int>(Reader.ReadQuad());
        Marker.y = static_cast<int>(Reader.ReadQuad());
        Marker.type = static_cast<int>(Reader.ReadQuad());
        std::unique_ptr<char[]> Text(Reader.ReadString());
        CopyText(Marker.description, Text.get(), AUTOMAP_MARKER_DESCRIPTION);
        Block.Markers.at(i) = Marker;
      }
      Block.MarkerCount = static_cast<int>(Count);
    }
  } catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__, "failed to load flags", "i", i, "", 0, Error);
  }
  Reader.Close();
}

// Writes the block through an open writer and closes it; any failure is a
// TMyException.
void WriteBlockFile(TAutomapBlock& Block, TBinaryWriter& Writer) {
  try {
    Writer.WriteBytes(Block.Colors, AUTOMAP_LAYER_SIZE);
    Writer.WriteBytes(Block.Waypoints, AUTOMAP_LAYER_SIZE);
  } catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__, "failed to write colors", "", 0, "", 0, Error);
  }
  uint32_t Live = 0;
  for (int i = 0; i < Block.MarkerCount; ++i)
    if (IsLiveMarker(Block.Markers.at(i))) ++Live;
  try {
    // What the reader would refuse is not written.
    if (Live > AUTOMAP_MARKERS_LIMIT)
      throw TMyException(__FILE__, __LINE__, "too many markers", "Live", Live, "", 0, "");
    Writer.WriteQuad(Live);
  } catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__, "failed to write flag count", "", 0, "", 0, Error);
  }
  for (int i = 0; i < Block.MarkerCount; ++i) {
    const TAutomapMarker Marker = Block.Markers.at(i);
    if (!IsLiveMarker(Marker)) continue;
    try {
      Writer.WriteQuad(static_cast<uint32_t>(Marker.x));
      Writer.WriteQuad(static_cast<uint32_t>(Marker.y));
      Writer.WriteQuad(static_cast<uint32_t>(Marker.type));
      char Description[AUTOMAP_MARKER_DESCRIPTION];
      CopyText(Description, Marker.description, AUTOMAP_MARKER_DESCRIPTION);
      Writer.WriteString(Description);
    } catch (const TMyException& Error) {
      throw TMyException(__FILE__, __LINE__, "failed to write flag", "i", i, "", 0, Error);
    }
  }
  Writer.Close();
}

void MoveToFront(int Position) {
  auto& Cache = *AutomapCache;
  if (Position == AutomapCacheHead) return;
  TAutomapBlock& Block = Cache[Position];
  if (Block.Next != -1)
    Cache[Block.Next].Prev = Block.Prev;
  else
    AutomapCacheTail = Block.Prev;
  if (Block.Prev != -1) Cache[Block.Prev].Next = Block.Next;
  Block.Prev = -1;
  Block.Next = AutomapCacheHead;
  if (AutomapCacheHead != -1) Cache[AutomapCacheHead].Prev = Position;
  AutomapCacheHead = Position;
}

// The slot to give up for a new block: the least recently used one whose
// changes are on disk. A block whose save fails keeps its changes and the
// next older one is tried; only when no block can be saved is the least
// recently used one given up with its changes.
int ChooseSlotToReuse() {
  auto& Cache = *AutomapCache;
  for (int Slot = AutomapCacheTail, Steps = 0; Slot != -1 && Steps < AUTOMAP_BLOCKS; Slot = Cache[Slot].Prev, ++Steps) {
    if (SaveAutomapBlock(Slot)) return Slot;
  }
  return AutomapCacheTail;
}

bool IsNegativeField(int x, int y) { return x < 0 || y < 0; }

// Renames a block file that could not be read to the first free name of
// "<file>.unreadable", "<file>.unreadable2" and on; true when it is out of
// the way (renamed, or gone already).
bool KeepUnreadableFile(const std::string& FileName) {
  if (!FileExists(FileName.c_str())) return true;
  for (int Copy = 1; Copy <= AUTOMAP_UNREADABLE_COPIES; ++Copy) {
    const std::string Aside = FileName + AUTOMAP_UNREADABLE_SUFFIX + (Copy > 1 ? std::to_string(Copy) : "");
    if (FileExists(Aside.c_str())) continue;
    return std::rename(FileName.c_str(), Aside.c_str()) == 0;
  }
  return false;
}

}  // namespace

int AutomapCacheHead = 0;
int AutomapCacheTail = AUTOMAP_BLOCKS - 1;
int64_t AutomapHighlightUntil = 0;
bool AutomapChanged = false;

TAutomapBlock::TAutomapBlock() {
  std::memset(Colors, 0, sizeof Colors);
  std::memset(Waypoints, AUTOMAP_COST_UNKNOWN, sizeof Waypoints);
}

TAutomapBlock& GetAutomapCacheSlot(int Slot) { return AutomapCache->at(static_cast<size_t>(Slot)); }

void ResetAutomapCache() {
  auto& Cache = *AutomapCache;
  for (int i = 0; i < AUTOMAP_BLOCKS; ++i) {
    Cache[i].bx = -1;
    Cache[i].Prev = i - 1;
    Cache[i].Next = i + 1 < AUTOMAP_BLOCKS ? i + 1 : -1;
  }
  AutomapCacheHead = 0;
  AutomapCacheTail = AUTOMAP_BLOCKS - 1;
  // The folder is counted again before the next block is written into it.
  FolderUse() = TAutomapFolderUse{};
}

TAutomapBlock& GetAutomapBlock(int bx, int by, int bz) {
  int Position = -1;
  ORVEK_TRY {
    ORVEK_CHECK1(bx>=0, bx);
    ORVEK_CHECK1(by>=0, by);
    ORVEK_CHECK1(bz>=0, bz);
    auto& Cache = *AutomapCache;
    for (int Slot = AutomapCacheHead, Steps = 0; Slot != -1 && Steps < AUTOMAP_BLOCKS;
         Slot = Cache[Slot].Next, ++Steps) {
      if (Cache[Slot].bx == bx && Cache[Slot].by == by && Cache[Slot].bz == bz) {
        Position = Slot;
        break;
      }
    }
    if (Position == -1) {
      Position = ChooseSlotToReuse();
      ORVEK_CHECK_TEXT(In(Position, 0, AUTOMAP_BLOCKS - 1), "In(Position , 0, AUTOMAP_BLOCKS - 1)", "Position",
                       Position, "", 0);
      LoadAutomapBlock(Position, bx, by, bz);
      AutomapChanged = true;
    }
    ORVEK_CHECK_TEXT(In(Position, 0, AUTOMAP_BLOCKS - 1), "In(Position , 0, AUTOMAP_BLOCKS - 1)", "Position", Position,
                     "", 0);
    MoveToFront(Position);
    ORVEK_CHECK_TEXT(In(AutomapCacheHead, 0, AUTOMAP_BLOCKS - 1), "In(AutomapCacheHead, 0, AUTOMAP_BLOCKS - 1)",
                     "AutomapCacheHead", AutomapCacheHead, "", 0);
    ORVEK_CHECK_TEXT(In(AutomapCacheTail, 0, AUTOMAP_BLOCKS - 1), "In(AutomapCacheTail, 0, AUTOMAP_BLOCKS - 1)",
                     "AutomapCacheTail", AutomapCacheTail, "", 0);
    return Cache[Position];
  }
  ORVEK_CATCH1(Position)
}

void LoadAutomapBlock(int Slot, int bx, int by, int bz) {
  int Position = Slot;
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(unsigned(bx) <= 999u, "In(bx,0,999)", "bx", bx, "", 0);
    ORVEK_CHECK_TEXT(unsigned(by) <= 999u, "In(by,0,999)", "by", by, "", 0);
    ORVEK_CHECK_TEXT(unsigned(bz) <= 99u, "In(bz,0, 99)", "bz", bz, "", 0);
    TAutomapBlock& Block = GetAutomapCacheSlot(Slot);
    ResetBlock(Block, bx, by, bz);
    const char* Path = GetAutomapFileName(bx, by, bz);
    if (!FileExists(Path)) return;
    const std::string FileName = Path;
    try {
      ReadBlockFile(Block, FileName.c_str());
    } catch (const TMyException&) {
      ResetBlock(Block, bx, by, bz);
      Block.FileUnreadable = true;
      LogAutomapLine("Map file '", FileName, "' was corrupted!");
    }
  }
  ORVEK_CATCH1(Position)
}

bool SaveAutomapBlock(int Slot) {
  int Position = Slot;
  ORVEK_TRY {
    TAutomapBlock& Block = GetAutomapCacheSlot(Slot);
    if (Block.bx == -1 || !Block.Dirty) return true;
    ORVEK_CHECK_TEXT(unsigned(Block.bx) <= 999u, "In(Block.bx,0,999)", "Block.bx", Block.bx, "", 0);
    ORVEK_CHECK_TEXT(unsigned(Block.by) <= 999u, "In(Block.by,0,999)", "Block.by", Block.by, "", 0);
    ORVEK_CHECK_TEXT(unsigned(Block.bz) <= 99u, "In(Block.bz,0, 99)", "Block.bz", Block.bz, "", 0);
    // What lies outside the world, and a block without a file that holds
    // nothing seen, is never written: it is given up as saved.
    if (!IsWorldBlock(Block.bx, Block.by, Block.bz)) {
      Block.Dirty = false;
      return true;
    }
    const std::string FileName = GetAutomapFileName(Block.bx, Block.by, Block.bz);
    const bool HasFile = FileExists(FileName.c_str());
    if (!HasFile && HoldsNothingSeen(Block)) {
      Block.Dirty = false;
      return true;
    }
    // A new file, or one that grows, only while the folder has room; a file
    // that cannot be read stays beside the new one.
    TAutomapFolderUse& Use = CountedFolderUse();
    const bool NewFile = !HasFile || Block.FileUnreadable;
    const uint64_t Size = BlockFileSize(Block);
    const uint64_t OldSize = NewFile ? 0 : FileSize(FileName.c_str());
    if (!FolderHasRoom(Use, NewFile, Size, OldSize)) {
      if (!Use.FullReported) LogAutomapLine("Automap folder '", Use.Folder, AUTOMAP_FOLDER_FULL_TEXT);
      Use.FullReported = true;
      Block.Dirty = false;
      return true;
    }
    // The block goes to a file of its own in the same folder first and
    // replaces the old file only when it is whole, so that a failed save
    // leaves the old file as it was.
    const std::string TempName = FileName + AUTOMAP_TEMP_SUFFIX;
    if (Block.FileUnreadable) {
      if (!KeepUnreadableFile(FileName)) {
        LogAutomapLine("Could not save file '", FileName, "'!");
        return false;
      }
      Block.FileUnreadable = false;
    }
    bool Saved = true;
    {
      TBinaryWriter Writer;
      try {
        Writer.Open(TempName.c_str());
      } catch (const TMyException&) {
        LogAutomapLine("Could not save file '", FileName, "'!");
        return false;
      }
      try {
        WriteBlockFile(Block, Writer);
      } catch (const TMyException&) {
        Saved = false;
      }
    }  // a file left open by a failure is closed here
    if (Saved && std::rename(TempName.c_str(), FileName.c_str()) != 0) Saved = false;
    if (!Saved) {
      std::remove(TempName.c_str());
      LogAutomapLine("Error while saving file '", FileName, "'!");
      return false;
    }
    CountWrite(Use, NewFile, Size, OldSize);
    Block.Dirty = false;
    return true;
  }
  ORVEK_CATCH1(Position)
}

void SaveAutomapCache() {
  int i = 0;
  ORVEK_TRY {
    for (i = 0; i < AUTOMAP_BLOCKS; ++i) SaveAutomapBlock(i);
  }
  ORVEK_CATCH1(i)
}

void SaveAutomap() {
  int i = 0;
  ORVEK_TRY {
    for (i = 0; i < AUTOMAP_BLOCKS; ++i) SaveAutomapBlock(i);
  }
  ORVEK_CATCH1(i)
}

void UpdateAutomapField(int rx, int ry) {
  int x = rx, y = ry, z = 0;
  try {
    z = GetPlayerWindowZ();
    const int rz = z;
    WindowToWorld(x, y, z);
    // Fields west or north of the world's edge have no block.
    if (IsNegativeField(x, y)) return;
    TAutomapBlock& Block = GetAutomapBlock(x / AUTOMAP_BLOCK_SIZE, y / AUTOMAP_BLOCK_SIZE, z);
    Block.Dirty = true;
    AutomapChanged = true;
    const int Index = GetAutomapLayerIndex(x, y);
    GetFieldAutomapData(rx, ry, rz, Block.Colors[Index], Block.Waypoints[Index]);
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (const TMyException& Error) {
    const std::string Text = "exception occurred (rx: " + std::to_string(rx) + " ry: " + std::to_string(ry) +
                             " x: " + std::to_string(x) + " y: " + std::to_string(y) + " z: " + std::to_string(z) + ")";
    throw TMyException(__FILE__, __LINE__, Text, "", 0, "", 0, Error);
  }
}

TRGBColor GetAutomapColor(int x, int y, int z) {
  ORVEK_TRY {
    ORVEK_CHECK1(In(z,0,15), z);
    if (IsNegativeField(x, y)) return TRGBColor();
    const TAutomapBlock& Block = GetAutomapBlock(x / AUTOMAP_BLOCK_SIZE, y / AUTOMAP_BLOCK_SIZE, z);
    return GetCubeColor(Block.Colors[GetAutomapLayerIndex(x, y)]);
  }
  ORVEK_CATCH2(x, y)
}

bool IsAutomapFieldBlocked(int x, int y, int z) {
  ORVEK_TRY {
    ORVEK_CHECK1(In(z,0,15), z);
    if (IsNegativeField(x, y)) return true;
    const TAutomapBlock& Block = GetAutomapBlock(x / AUTOMAP_BLOCK_SIZE, y / AUTOMAP_BLOCK_SIZE, z);
    return Block.Waypoints[GetAutomapLayerIndex(x, y)] == AUTOMAP_COST_BLOCKED;
  }
  ORVEK_CATCH2(x, y)
}

int GetAutomapFieldCost(int x, int y, int z) {
  ORVEK_TRY {
    ORVEK_CHECK1(In(z,0,15), z);
    if (IsNegativeField(x, y)) return 1;
    const TAutomapBlock& Block = GetAutomapBlock(x / AUTOMAP_BLOCK_SIZE, y / AUTOMAP_BLOCK_SIZE, z);
    return Block.Waypoints[GetAutomapLayerIndex(x, y)];
  }
  ORVEK_CATCH2(x, y)
}

void InitMap() {
  ORVEK_TRY {
    NumberMapPoints();
    ClearMap();
    PlayerPositionX = PlayerPositionY = PlayerPositionZ = 0;
    ObjectIteratorField = -1;
    ResetAutomapCache();
    AutomapChanged = true;
    CreatureLeftMapCallback = MarkCreatureOffMap;
  }
  ORVEK_CATCH0()
}
