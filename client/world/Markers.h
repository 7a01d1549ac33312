// Map markers (an icon and a short text at a world field, kept in the automap
// block of the field) and the export of automap blocks as JSON lines.
#pragma once

#include <functional>
#include <string>

#include "world/Automap.h"

// A world position.
struct TMapCoordinate {
  int x = 0, y = 0, z = 0;
};

// Adds a marker at Coordinate (x and y above 0) to its block; a Type outside
// 0..19 becomes 9, the text is cut to 99 characters. Returns the marker. A
// block holds at most AUTOMAP_MARKERS_LIMIT live markers, as many as its file
// may: once its slots reach that number its emptied slots are dropped, and a
// marker beyond it is refused with an exception.
TAutomapMarker AddAutomapFlag(const TMapCoordinate& Coordinate, const char* Text, int Type);
// True when AddAutomapFlag would take a marker at Coordinate.
bool HasRoomForAutomapFlag(const TMapCoordinate& Coordinate);
// Empties every marker of the block of (x, y, z) that stands at (x, y).
void DeleteAutomapFlag(const TMapCoordinate& Coordinate, int z);
void DeleteAutomapFlag(const TAutomapMarker& Coordinate, int z);
// Copies the marker slots 0 .. MarkerCount - 1 of block (bx, by, bz),
// emptied ones included, into Markers and their number into Count.
void GetAutomapFlags(int bx, int by, int bz, TGrowableArray<TAutomapMarker>& Markers, int& Count);

// The JSON text of one block: its origin, its colours and costs in row order
// (base64) and its live markers.
std::string ExportMapData(int BlockX, int BlockY, int BlockZ);
// The automap part of the data export: saves the cache, then hands the
// ExportMapData text of every block file of the "Automap" folder to
// WriteLine, in the order of the folder listing. Only names of the form
// "%03d%03d%02d.map" with x and y 0..255 and z 0..15 are block files.
void ExportAutomapData(const std::function<void(const std::string&)>& WriteLine);
