/*
 * Keeps the markers of the automap blocks and turns blocks into JSON. Deleting does not close the
 * gap: it sets a marker's x and y to 0 and leaves the slot, so code that reads Block.Markers has
 * to expect emptied slots. They are dropped when a block reaches its limit and a place for one
 * more marker is sought. Changes to the markers set the block's Dirty and the global
 * AutomapChanged.
 */
#include "world/Markers.h"

#include <vector>

#include "support/Json.h"
#include "support/Paths.h"
#include "support/Utils.h"

namespace {

// Goes on after a hit because several markers can stand on one field. A negative coordinate
// returns before the division, which would round -1 / 256 to block 0.
void DeleteMarkersAt(int x, int y, int z) {
  // Declared outside the try block so that the handler can report the slot reached.
  int i = 0;
  ORVEK_TRY {
    if (x < 0 || y < 0) return;
    TAutomapBlock& Block = GetAutomapBlock(x / AUTOMAP_BLOCK_SIZE, y / AUTOMAP_BLOCK_SIZE, z);
    for (i = 0; i < Block.MarkerCount; ++i) {
      TAutomapMarker& Marker = Block.Markers.at(i);
      if (Marker.x == x && Marker.y == y) {
        // (0, 0) is the mark of an emptied slot. AddAutomapFlag demands x and y above 0, so no
        // marker it adds can be mistaken for one.
        Marker.x = 0;
        Marker.y = 0;
        Block.Dirty = true;
        AutomapChanged = true;
      }
    }
  }
  ORVEK_CATCH1(i)
}

bool IsLive(const TAutomapMarker& Marker) { return Marker.x != 0 || Marker.y != 0; }

// Drops the emptied slots of a block, keeping the live markers in their
// order, as reading the block back from its file would.
void CompactMarkers(TAutomapBlock& Block) {
  // Kept is the next slot to fill and cannot pass i, so no marker is overwritten before it is
  // read. From A, empty, B, the marker B moves to slot 1, slot 2 is reset and the count becomes 2.
  int Kept = 0;
  for (int i = 0; i < Block.MarkerCount; ++i) {
    const TAutomapMarker Marker = Block.Markers.at(i);
    if (!IsLive(Marker)) continue;
    if (Kept != i) Block.Markers.at(Kept) = Marker;
    ++Kept;
  }
  for (int i = Kept; i < Block.MarkerCount; ++i) Block.Markers.at(i) = TAutomapMarker();
  Block.MarkerCount = Kept;
}

// The block of Coordinate with a free slot for one more marker: at the
// limit, the emptied slots are dropped first. Null when it holds as many
// live markers as a block file may.
TAutomapBlock* BlockWithRoom(const TMapCoordinate& Coordinate) {
  TAutomapBlock& Block =
      GetAutomapBlock(Coordinate.x / AUTOMAP_BLOCK_SIZE, Coordinate.y / AUTOMAP_BLOCK_SIZE, Coordinate.z);
  // Waiting for the limit keeps slot numbers steady until then. If no slot was emptied, compacting
  // frees nothing and the result is null.
  if (uint32_t(Block.MarkerCount) >= AUTOMAP_MARKERS_LIMIT) CompactMarkers(Block);
  return uint32_t(Block.MarkerCount) < AUTOMAP_MARKERS_LIMIT ? &Block : nullptr;
}

}  // namespace

// Asking can itself compact the block, so slot numbers taken from GetAutomapFlags earlier may no
// longer fit afterwards.
bool HasRoomForAutomapFlag(const TMapCoordinate& Coordinate) {
  ORVEK_TRY { return BlockWithRoom(Coordinate) != nullptr; }
  ORVEK_CATCH2(Coordinate.x, Coordinate.y)
}

// The place is looked for before the marker is built, so a refusal loses no live marker. The floor
// is not put in the marker; it follows from the block that holds it.
TAutomapMarker AddAutomapFlag(const TMapCoordinate& Coordinate, const char* Text, int Type) {
  ORVEK_TRY {
    ORVEK_CHECK(Text!=NULL);
    ORVEK_CHECK(Coordinate.x>0);
    ORVEK_CHECK(Coordinate.y>0);
    if (!In(Type, 0, AUTOMAP_MARKER_TYPES - 1)) Type = 9;
    TAutomapBlock* Room = BlockWithRoom(Coordinate);
    if (Room == nullptr)
      throw TMyException(__FILE__, __LINE__, "too many automap marks in one block", "Limit", AUTOMAP_MARKERS_LIMIT, "",
                         0, "");
    TAutomapBlock& Block = *Room;
    TAutomapMarker Marker;
    Marker.x = Coordinate.x;
    Marker.y = Coordinate.y;
    Marker.type = Type;
    CopyText(Marker.description, Text, AUTOMAP_MARKER_DESCRIPTION);
    Block.Markers.at(Block.MarkerCount) = Marker;
    ++Block.MarkerCount;
    Block.Dirty = true;
    AutomapChanged = true;
    return Marker;
  }
  ORVEK_CATCH0()
}

// The floor comes from the argument z; Coordinate.z is not read.
void DeleteAutomapFlag(const TMapCoordinate& Coordinate, int z) { DeleteMarkersAt(Coordinate.x, Coordinate.y, z); }

void DeleteAutomapFlag(const TAutomapMarker& Coordinate, int z) { DeleteMarkersAt(Coordinate.x, Coordinate.y, z); }

void GetAutomapFlags(int bx, int by, int bz, TGrowableArray<TAutomapMarker>& Markers, int& Count) {
  // Tells the error text how far the call came: -2 before the block was found, -1 with the block,
  // 0 with the count, 2 * i + 1 before slot i is copied and 2 * i + 2 after. A failure in slot 3
  // reports 7.
  int DebugProgress = -2;
  int i = 0;
  try {
    ORVEK_CHECK_TEXT(In(bz, 0, 15), "In(z,0,15)", "z", bz, "", 0);
    // Leaves Markers and Count as the caller passed them, so Count needs a value beforehand.
    if (bx < 0 || by < 0) return;
    TAutomapBlock& Block = GetAutomapBlock(bx, by, bz);
    DebugProgress = -1;
    Count = Block.MarkerCount;
    DebugProgress = 0;
    for (i = 0; i < Block.MarkerCount; ++i) {
      DebugProgress = 2 * i + 1;
      Markers.at(i) = Block.Markers.at(i);
      DebugProgress = 2 * i + 2;
    }
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (const TMyException& Error) {
    const std::string Text = "failed to get automap flags for automap block (x: " + std::to_string(bx) +
                             " y: " + std::to_string(by) + " Count: " + std::to_string(Count) +
                             " i: " + std::to_string(i) + " DebugProgress: " + std::to_string(DebugProgress) + ")";
    throw TMyException(__FILE__, __LINE__, Text, "", 0, "", 0, Error);
  }
}

// Bytes serves both layers in turn, and field (x, y) within the block ends up at byte y * 256 + x.
// Block 1 starts at world coordinate 256.
std::string ExportMapData(int BlockX, int BlockY, int BlockZ) {
  ORVEK_TRY {
    ORVEK_CHECK(In(BlockX, 0, 255));
    ORVEK_CHECK(In(BlockY, 0, 255));
    ORVEK_CHECK(In(BlockZ, 0, 15));
    TAutomapBlock& Block = GetAutomapBlock(BlockX, BlockY, BlockZ);
    TJsonObject Object;
    Object.SetNumber("x", BlockX * AUTOMAP_BLOCK_SIZE);
    Object.SetNumber("y", BlockY * AUTOMAP_BLOCK_SIZE);
    Object.SetNumber("z", BlockZ);
    // Memory holds one column per x; the export runs row by row.
    std::vector<uint8_t> Bytes;
    Bytes.reserve(AUTOMAP_LAYER_SIZE);
    for (int y = 0; y < AUTOMAP_BLOCK_SIZE; ++y)
      for (int x = 0; x < AUTOMAP_BLOCK_SIZE; ++x) Bytes.push_back(Block.Colors[GetAutomapLayerIndex(x, y)]);
    Object.SetBase64("colordata", Bytes);
    Bytes.clear();
    for (int y = 0; y < AUTOMAP_BLOCK_SIZE; ++y)
      for (int x = 0; x < AUTOMAP_BLOCK_SIZE; ++x) Bytes.push_back(Block.Waypoints[GetAutomapLayerIndex(x, y)]);
    Object.SetBase64("waypoints", Bytes);

    std::vector<TJsonObject> MarkerObjects;
    for (int i = 0; i < Block.MarkerCount; ++i) {
      const TAutomapMarker Marker = Block.Markers.at(i);
      // Skips emptied slots, which would otherwise be exported as markers at (0, 0).
      if (Marker.x == 0 && Marker.y == 0) continue;
      TJsonObject Entry;
      Entry.SetNumber("x", Marker.x);
      Entry.SetNumber("y", Marker.y);
      Entry.SetNumber("z", BlockZ);
      Entry.SetNumber("type", Marker.type);
      Entry.SetString("description", Marker.description);
      MarkerObjects.push_back(std::move(Entry));
    }
    Object.SetArray("mapmarkers", MarkerObjects);
    return Object.ToString();
  }
  ORVEK_CATCH0()
}

void ExportAutomapData(const std::function<void(const std::string&)>& WriteLine) {
  try {
    // Has to come first: the loop goes by the files in the folder, so a block that exists in
    // memory alone would be left out.
    SaveAutomapCache();
    for (const TAutomapFile& File : ListAutomapFiles()) WriteLine(ExportMapData(File.x, File.y, File.z));
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (const TMyException& Error) {
    // Lines handed to WriteLine before the failure are not taken back.
    throw TMyException(__FILE__, __LINE__, "failed to export automap data", "", 0, "", 0, Error);
  }
}
