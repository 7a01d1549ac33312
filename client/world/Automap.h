// The automap: the client's lasting record of every world field the player
// has seen, a colour and a walking cost per field and a list of markers per
// block. The world is cut into blocks of 256 x 256 fields of one floor; ten of
// them are cached with least-recently-used replacement, and each lives on disk
// as one file "%03d%03d%02d.map" in the "Automap" folder of the user folder.
// This module also holds InitMap, the start-up of the map module.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "support/Container.h"
#include "world/ObjectInstance.h"

constexpr int AUTOMAP_BLOCKS = 10;
constexpr int AUTOMAP_BLOCK_SIZE = 256;
constexpr int AUTOMAP_LAYER_SIZE = AUTOMAP_BLOCK_SIZE * AUTOMAP_BLOCK_SIZE;
// Walking cost of a field never seen, and of a field that cannot be entered.
constexpr uint8_t AUTOMAP_COST_UNKNOWN = 250;
constexpr uint8_t AUTOMAP_COST_BLOCKED = 255;
// Room of a marker's description, terminator included.
constexpr int AUTOMAP_MARKER_DESCRIPTION = 100;
// Marker icons are 0 .. AUTOMAP_MARKER_TYPES - 1.
constexpr int AUTOMAP_MARKER_TYPES = 20;
// Markers of one block file: at most one a field. A file that claims more is
// damaged.
constexpr uint32_t AUTOMAP_MARKERS_LIMIT = AUTOMAP_LAYER_SIZE;
// A block file that cannot be read is renamed to its name with this suffix
// (or, when that is taken, with the suffix and a number 2 to
// AUTOMAP_UNREADABLE_COPIES) before the block is written anew.
constexpr const char* AUTOMAP_UNREADABLE_SUFFIX = ".unreadable";
constexpr int AUTOMAP_UNREADABLE_COPIES = 9;
// The world's blocks: x and y 0..65535 make blocks 0..255, on floors 0..15.
// A block outside them is never written.
constexpr int AUTOMAP_WORLD_BLOCKS = 256;
constexpr int AUTOMAP_WORLD_FLOORS = 16;
// The Automap folder's budget, files of every kind in it counted: with as
// many files in it, a block that has no file yet is not written; a write
// that would take its bytes past the budget is not made either. 4,096
// blocks are sixteen floors of a world of 4,096 x 4,096 fields.
constexpr int AUTOMAP_FOLDER_FILES = 4096;
constexpr uint64_t AUTOMAP_FOLDER_BYTES = uint64_t{1} << 30;
// The server log's line, once a run, after "Automap folder '" and the folder.
constexpr const char* AUTOMAP_FOLDER_FULL_TEXT = "' is full: newly seen areas and new marks are not saved!";

struct TAutomapMarker {
  int x = 0, y = 0;  // world coordinates; both 0 marks an empty slot
  int type = 0;      // icon 0..19
  char description[AUTOMAP_MARKER_DESCRIPTION] = {};
};

// The markers of one block, in chunks that never move: adding one costs the
// same however many the block holds. (One array that grew by half moved them
// all at once, and the frame of marks that made it grow paid for every marker
// before it.)
class TMarkerList {
 public:
  static constexpr int CHUNK = 256;
  // Slot i (0 or more); the chunks up to it are added with empty slots.
  TAutomapMarker& at(int i) {
    ORVEK_CHECK_TEXT(i >= 0, "i>=0", "i", i, "", 0);
    const size_t Chunk = static_cast<size_t>(i) / CHUNK;
    while (Chunks.size() <= Chunk) Chunks.push_back(std::make_unique<TAutomapMarker[]>(CHUNK));
    return Chunks[Chunk][static_cast<size_t>(i) % CHUNK];
  }
  // The slots held.
  int Room() const { return static_cast<int>(Chunks.size()) * CHUNK; }
  // Frees every slot.
  void Clear() { Chunks.clear(); }

 private:
  std::vector<std::unique_ptr<TAutomapMarker[]>> Chunks;
};

struct TAutomapBlock {
  TAutomapBlock();

  int bx = -1, by = -1, bz = -1;          // bx -1: free slot
  int Prev = -1, Next = -1;               // recency list, towards the head and the tail
  uint8_t Colors[AUTOMAP_LAYER_SIZE];     // colour-cube index per field; 0 none
  uint8_t Waypoints[AUTOMAP_LAYER_SIZE];  // walking cost per field
  bool Dirty = false;
  // The block's file could not be read: before the block is written, that
  // file is kept aside beside it (AUTOMAP_UNREADABLE_SUFFIX), never overwritten.
  bool FileUnreadable = false;
  TMarkerList Markers;
  int MarkerCount = 0;  // slots in use, emptied ones included
};

// The index of world field (x, y), both 0 or more, inside its block's layers:
// one column of 256 bytes per x.
inline int GetAutomapLayerIndex(int x, int y) {
  return (x % AUTOMAP_BLOCK_SIZE) * AUTOMAP_BLOCK_SIZE + (y % AUTOMAP_BLOCK_SIZE);
}

// The cache slots and the two ends of the recency list.
TAutomapBlock& GetAutomapCacheSlot(int Slot);
extern int AutomapCacheHead;
extern int AutomapCacheTail;
// Set whenever a field, a marker or the cache changes; the automap window
// tests and clears it.
extern bool AutomapChanged;
// Until when (the program's millisecond clock) the automap window is
// highlighted (a tutorial hint, a new automap flag); 0: not. The window
// reads it when it draws and clears it once it has passed.
extern int64_t AutomapHighlightUntil;

TAutomapBlock& GetAutomapBlock(int bx, int by, int bz);
void LoadAutomapBlock(int Slot, int bx, int by, int bz);
// Writes the slot's block when it is in use and changed. True when nothing
// was left unsaved; false when the write failed, in which case the block
// keeps its changes (and stays dirty) and the console says so. A file that
// could not be read is renamed aside first; when no free name is left for
// it, the block is not written.
//
// Some changed blocks are never written and count as saved, what they held
// given up (lost at the next start, as with a full disk): a block outside
// the world, a block without a file that holds nothing seen (no colour, no
// field that can be entered, no marker), and one that the folder's budget
// has no room for (a block without a file, or a file that new markers
// grow); the server log says so once.
bool SaveAutomapBlock(int Slot);
void SaveAutomapCache();
void SaveAutomap();

void UpdateAutomapField(int rx, int ry);
TRGBColor GetAutomapColor(int x, int y, int z);
bool IsAutomapFieldBlocked(int x, int y, int z);
int GetAutomapFieldCost(int x, int y, int z);

// Empties the cache without saving: every slot free, in recency order 0..9.
// The Automap folder is counted again before a block is next written.
void ResetAutomapCache();

void InitMap();
