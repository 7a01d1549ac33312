/*
 * Checks adding, deleting, saving and exporting markers against real block files in the folder of
 * a TTempWorld. Markers are read back through Flags, which shows the slots as they are, emptied
 * ones included. Reload sends them through the file, which keeps live markers alone. The export is
 * taken apart with a base64 decoder and a string search of the tests' own, so that an error in the
 * JSON writer is not repeated in the check.
 */
#include "world/Markers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "world/MapTestWorld.h"

using namespace maptest;

namespace {

// An independent reader of the export's base64.
std::vector<uint8_t> DecodeBase64(const std::string& Text) {
  static const std::string Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<uint8_t> Bytes;
  uint32_t Bits = 0;
  int Count = 0;
  for (char c : Text) {
    if (c == '=') break;
    // Adds six bits per character and gives off a byte as soon as eight are there: two characters
    // make 12 bits, so one byte goes out and 4 bits wait. Count stays at 12 or less, so the old
    // bits shifted out at the top of Bits are already used.
    Bits = Bits << 6 | uint32_t(Alphabet.find(c));
    Count += 6;
    if (Count >= 8) {
      Count -= 8;
      Bytes.push_back(uint8_t(Bits >> Count));
    }
  }
  return Bytes;
}

// The string value of a top-level key of the export line.
std::string StringMember(const std::string& Json, const std::string& Key) {
  // Reads up to the next quote, so it suits values without escaped quotes, such as base64. A
  // missing key gives an empty string.
  const std::string Start = "\"" + Key + "\":\"";
  const size_t From = Json.find(Start);
  if (From == std::string::npos) return "";
  const size_t Begin = From + Start.size();
  return Json.substr(Begin, Json.find('"', Begin) - Begin);
}

class MarkersTest : public ::testing::Test {
 protected:
  static std::vector<TAutomapMarker> Flags(int bx, int by, int bz) {
    TGrowableArray<TAutomapMarker> Markers(0, 0, 10);
    // Starts at 0 because GetAutomapFlags leaves it alone for a negative block, which then yields
    // an empty list.
    int Count = 0;
    GetAutomapFlags(bx, by, bz, Markers, Count);
    std::vector<TAutomapMarker> Result;
    for (int i = 0; i < Count; ++i) Result.push_back(Markers.at(i));
    return Result;
  }
  // Saving comes first, since the reset drops the blocks in memory. Block references from before
  // are not used again: the tests fetch their block anew.
  static void Reload() {
    SaveAutomapCache();
    ResetAutomapCache();
  }

  TTempWorld World;
};

TEST_F(MarkersTest, AddDeleteAndReadBack) {
  AddAutomapFlag({1000, 1000, 7}, "Temple", 3);
  AddAutomapFlag({1000, 1000, 7}, "Also here", 4);
  const TAutomapMarker Odd = AddAutomapFlag({1001, 1002, 7}, std::string(150, 'x').c_str(), 25);
  EXPECT_EQ(Odd.type, 9);
  EXPECT_EQ(std::string(Odd.description), std::string(99, 'x'));
  EXPECT_EQ(AddAutomapFlag({1003, 1002, 7}, "", -1).type, 9);
  EXPECT_TRUE(GetAutomapBlock(3, 3, 7).Dirty);

  // Both markers on this field go in one call, which empties slots 0 and 1.
  DeleteAutomapFlag(TMapCoordinate{1000, 1000, 7}, 7);
  AddAutomapFlag({1010, 1010, 7}, "New", 1);
  // Emptied slots stay and are reported; the new marker takes a new slot.
  std::vector<TAutomapMarker> Markers = Flags(3, 3, 7);
  // Four markers added before the deletion and one after it: the count includes the two emptied
  // slots.
  ASSERT_EQ(Markers.size(), 5u);
  EXPECT_EQ(Markers[0].x, 0);
  EXPECT_EQ(Markers[1].y, 0);
  EXPECT_STREQ(Markers[4].description, "New");

  // Only the live markers are written; read back they sit in slots 0, 1, ...
  Reload();
  Markers = Flags(3, 3, 7);
  ASSERT_EQ(Markers.size(), 3u);
  EXPECT_EQ(Markers[0].x, 1001);
  EXPECT_EQ(std::string(Markers[0].description), std::string(99, 'x'));
  EXPECT_EQ(Markers[1].x, 1003);
  EXPECT_STREQ(Markers[2].description, "New");

  // Deleting through a marker record, and deleting where nothing stands.
  GetAutomapBlock(3, 3, 7).Dirty = false;
  DeleteAutomapFlag(TMapCoordinate{1020, 1020, 7}, 7);
  // Dirty was cleared by hand just before, so this shows that a deletion without a hit does not
  // mark the block as changed.
  EXPECT_FALSE(GetAutomapBlock(3, 3, 7).Dirty);
  DeleteAutomapFlag(Markers[2], 7);
  EXPECT_EQ(Flags(3, 3, 7)[2].x, 0);

  // All deleted: the file holds a count of 0 and no records.
  DeleteAutomapFlag(Markers[0], 7);
  DeleteAutomapFlag(Markers[1], 7);
  SaveAutomapCache();
  // The two layers take 65536 bytes each, 131072 together, which leaves four bytes for the count.
  EXPECT_EQ(std::filesystem::file_size(GetAutomapFileName(3, 3, 7)), 131076u);
}

// A block takes as many live marks as its file may hold, and no more: the
// block written then reads back whole. At the limit the emptied slots go, so
// that a mark can still be moved or edited.
TEST_F(MarkersTest, ABlockTakesAsManyMarksAsItsFileHoldsAndRefusesMore) {
  // Spreads the marks over different fields of block (3, 3), which starts at 3 * 256 = 768: i =
  // 255 is (1023, 768) and i = 256 is (768, 769).
  const auto At = [](uint32_t i) { return TMapCoordinate{768 + int(i % 256), 768 + int(i / 256), 7}; };
  for (uint32_t i = 0; i < AUTOMAP_MARKERS_LIMIT; ++i) AddAutomapFlag(At(i), "m", 1);
  // No slot is emptied yet, so compacting gains nothing here. The same field on floor 6 belongs to
  // another block and has room.
  EXPECT_FALSE(HasRoomForAutomapFlag({800, 800, 7}));
  EXPECT_TRUE(HasRoomForAutomapFlag({800, 800, 6}));
  try {
    AddAutomapFlag({800, 800, 7}, "one too many", 1);
    ADD_FAILURE() << "taken";
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("too many automap marks in one block"), std::string::npos);
  }
  // Empties slot 5 but leaves the count at the limit. The question that follows compacts the
  // block, which moves mark 6 into slot 5, and "last" then takes the final slot.
  DeleteAutomapFlag(At(5), 7);
  ASSERT_TRUE(HasRoomForAutomapFlag({800, 800, 7}));
  AddAutomapFlag({800, 800, 7}, "last", 2);
  TAutomapBlock& Block = GetAutomapBlock(3, 3, 7);
  ASSERT_EQ(uint32_t(Block.MarkerCount), AUTOMAP_MARKERS_LIMIT);
  EXPECT_EQ(Block.Markers.at(5).x, At(6).x);
  EXPECT_STREQ(Block.Markers.at(Block.MarkerCount - 1).description, "last");

  Reload();
  const std::vector<TAutomapMarker> Read = Flags(3, 3, 7);
  ASSERT_EQ(Read.size(), AUTOMAP_MARKERS_LIMIT);
  EXPECT_EQ(Read[4].x, At(4).x);
  EXPECT_EQ(Read[5].x, At(6).x);
  EXPECT_STREQ(Read.back().description, "last");
  EXPECT_EQ(World.ServerLog.LineCount, 0);

  // The writer never writes more than the reader takes: the file stays.
  const auto Size = std::filesystem::file_size(GetAutomapFileName(3, 3, 7));
  TAutomapBlock& Again = GetAutomapBlock(3, 3, 7);
  // Goes around AddAutomapFlag, which would refuse, to give the writer one marker too many.
  Again.Markers.at(Again.MarkerCount++) = Read.back();
  Again.Dirty = true;
  // This block is the one fetched since Reload reset the cache, so it is the cache's head. The
  // save must fail, add one line to the log and leave the file's size alone.
  EXPECT_FALSE(SaveAutomapBlock(AutomapCacheHead));
  EXPECT_EQ(std::filesystem::file_size(GetAutomapFileName(3, 3, 7)), Size);
  EXPECT_EQ(World.ServerLog.LineCount, 1);
}

TEST_F(MarkersTest, Checks) {
  EXPECT_THROW(AddAutomapFlag({1000, 1000, 7}, nullptr, 1), TMyException);
  EXPECT_THROW(AddAutomapFlag({0, 1000, 7}, "x", 1), TMyException);
  EXPECT_THROW(AddAutomapFlag({1000, 0, 7}, "x", 1), TMyException);
  EXPECT_THROW(Flags(0, 0, 16), TMyException);
  TGrowableArray<TAutomapMarker> Markers(0, 0, 10);
  // An arbitrary value that must survive: the negative block returns before Count is written.
  int Count = 77;
  GetAutomapFlags(-1, 3, 7, Markers, Count);
  EXPECT_EQ(Count, 77);
  // 256 and 16 are the first block numbers beyond the ranges 0..255 and 0..15.
  EXPECT_THROW(ExportMapData(256, 0, 0), TMyException);
  EXPECT_THROW(ExportMapData(0, 0, 16), TMyException);
}

TEST_F(MarkersTest, ExportOfOneBlock) {
  TAutomapBlock& Block = GetAutomapBlock(1, 2, 7);
  // Gives the first row the values 0 to 255. Memory keeps the layer by columns, so an export that
  // forgot to reorder it would not give byte x the value x.
  for (int x = 0; x < 256; ++x) Block.Colors[GetAutomapLayerIndex(256 + x, 512)] = uint8_t(x);
  Block.Colors[GetAutomapLayerIndex(256, 513)] = 200;
  Block.Waypoints[GetAutomapLayerIndex(257, 512)] = 255;
  const std::string Empty = ExportMapData(1, 2, 7);
  EXPECT_NE(Empty.find("\"mapmarkers\":[]"), std::string::npos);
  EXPECT_EQ(Empty.find(' '), std::string::npos);
  // rfind with position 0 tests for a prefix. With the ending checked next, it fixes the key
  // order: colordata first, and x, y, z last.
  EXPECT_EQ(Empty.rfind("{\"colordata\":\"", 0), 0u);
  EXPECT_NE(Empty.find(",\"x\":256,\"y\":512,\"z\":7}"), std::string::npos);

  const std::vector<uint8_t> Colors = DecodeBase64(StringMember(Empty, "colordata"));
  ASSERT_EQ(Colors.size(), 65536u);
  for (int x = 0; x < 256; ++x) ASSERT_EQ(Colors[size_t(x)], x);
  // Byte 256 opens the second row, which is world field (256, 513).
  EXPECT_EQ(Colors[256], 200);
  const std::vector<uint8_t> Costs = DecodeBase64(StringMember(Empty, "waypoints"));
  ASSERT_EQ(Costs.size(), 65536u);
  // The cost of a field that was not set here; the 255 stored for (257, 512) follows as byte 1.
  EXPECT_EQ(Costs[0], 250);
  EXPECT_EQ(Costs[1], 255);

  AddAutomapFlag({300, 600, 7}, "A \"quoted\" place", 2);
  AddAutomapFlag({300, 600, 7}, "Same field", 5);
  AddAutomapFlag({301, 601, 7}, "Gone", 5);
  // Leaves an emptied slot behind the two live markers, which the export has to skip.
  DeleteAutomapFlag(TMapCoordinate{301, 601, 7}, 7);
  const std::string WithMarkers = ExportMapData(1, 2, 7);
  EXPECT_NE(WithMarkers.find("\"mapmarkers\":[{\"description\":\"A \\\"quoted\\\" place\",\"type\":2,"
                             "\"x\":300,\"y\":600,\"z\":7},{\"description\":\"Same field\",\"type\":5,"
                             "\"x\":300,\"y\":600,\"z\":7}]"),
            std::string::npos)
      << WithMarkers;
  EXPECT_EQ(WithMarkers.find("Gone"), std::string::npos);
}

TEST_F(MarkersTest, ExportTakesEveryBlockFileAndNothingElse) {
  // Two blocks on disk, one changed in memory only.
  GetAutomapBlock(127, 128, 7).Colors[0] = 5;
  GetAutomapBlock(127, 128, 7).Dirty = true;
  GetAutomapBlock(0, 0, 15).Waypoints[0] = 100;
  GetAutomapBlock(0, 0, 15).Dirty = true;
  SaveAutomapCache();
  GetAutomapBlock(3, 4, 5).Colors[9] = 1;
  GetAutomapBlock(3, 4, 5).Dirty = true;
  // Names that only look like block files.
  for (const char* Name :
       {"1271280.map", "127128070.map", "12712807.map.tmp", "abc12807.map", "25612807.map", "12725607.map",
        "12712816.map", "12712807.MAP", "+1271287.map", "12712807.mapx", "-0100007.map"}) {
    // Some names fail by their form, others by their numbers: 25612807 reads as x 256, 12725607 as
    // y 256 and 12712816 as z 16, each one past its range.
    std::ofstream(World.AutomapFolder() / Name) << "not a block";
  }
  std::filesystem::create_directory(World.AutomapFolder() / "00100107.map.d");

  std::vector<std::string> Lines;
  ExportAutomapData([&](const std::string& Line) { Lines.push_back(Line); });
  ASSERT_EQ(Lines.size(), 3u);
  std::vector<std::string> Origins;
  // Cuts out the end of the line from x on. These blocks have no markers, so the first match is
  // the block's own origin and not a marker's.
  for (const std::string& Line : Lines) Origins.push_back(Line.substr(Line.find(",\"x\":")));
  // The folder listing has no fixed order. Sorting goes by text, so 32512 comes before 768; the
  // numbers are 127 * 256 = 32512, 128 * 256 = 32768, 3 * 256 = 768 and 4 * 256 = 1024.
  std::sort(Origins.begin(), Origins.end());
  EXPECT_EQ(Origins, (std::vector<std::string>{",\"x\":0,\"y\":0,\"z\":15}", ",\"x\":32512,\"y\":32768,\"z\":7}",
                                               ",\"x\":768,\"y\":1024,\"z\":5}"}));
  // The block that was only in memory was saved first.
  EXPECT_TRUE(std::filesystem::exists(GetAutomapFileName(3, 4, 5)));
  EXPECT_EQ(World.ServerLog.LineCount, 0);
}

}  // namespace
