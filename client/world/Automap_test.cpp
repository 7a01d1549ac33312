/*
 * Exercises the automap's block cache, its block files and the field update in a test world,
 * comparing cached fields, file bytes and log lines with expected values. Blocks are changed in
 * the cache or laid down as hand-made files, then saved, pushed out or dropped, and fetched again.
 * Fetching a block puts it at the head of the recency list, so the tests pass AutomapCacheHead to
 * SaveAutomapBlock right after a fetch; fetching another block in between would save the wrong
 * one. Failed writes are provoked with folders that stand where a file has to go.
 */
#include "world/Automap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "world/Creatures.h"
#include "world/Light.h"
#include "world/MapTestWorld.h"
#include "world/Markers.h"

using namespace maptest;

namespace {

// An independent writer of block files: layers, then the marker records.
struct TBlockFile {
  std::vector<uint8_t> Bytes;

  // The sums are cut to a byte, so every column of 256 fields repeats the same values. With the
  // seeds 3 and 9, field 0 has colour 3 and cost 9, field 1 has 4 and 16, and field 256 has 3 and
  // 9 again.
  static TBlockFile Layers(uint8_t ColorSeed, uint8_t CostSeed) {
    TBlockFile F;
    for (int i = 0; i < AUTOMAP_LAYER_SIZE; ++i) F.Bytes.push_back(uint8_t(ColorSeed + i));
    for (int i = 0; i < AUTOMAP_LAYER_SIZE; ++i) F.Bytes.push_back(uint8_t(CostSeed + i * 7));
    return F;
  }
  // Lowest byte first, whatever the machine's own order: 300 becomes 2C 01 00 00. Returning the
  // file itself lets records be chained.
  TBlockFile& U32(uint32_t V) {
    for (int i = 0; i < 4; ++i) Bytes.push_back(uint8_t(V >> (8 * i)));
    return *this;
  }
  // A length of two bytes, low byte first, then the characters without a terminator: "Depot" takes
  // 2 + 5 bytes.
  TBlockFile& Text(const std::string& T) {
    Bytes.push_back(uint8_t(T.size()));
    Bytes.push_back(uint8_t(T.size() >> 8));
    Bytes.insert(Bytes.end(), T.begin(), T.end());
    return *this;
  }
  // Three numbers of four bytes and the length of the text make 14 bytes, plus the text itself.
  TBlockFile& Marker(uint32_t x, uint32_t y, uint32_t Type, const std::string& T) {
    return U32(x).U32(y).U32(Type).Text(T);
  }
};

class AutomapTest : public ::testing::Test {
 protected:
  std::filesystem::path BlockPath(int bx, int by, int bz) const { return GetAutomapFileName(bx, by, bz); }
  void WriteBlock(int bx, int by, int bz, const std::vector<uint8_t>& Bytes) const {
    // Opening empties a file that is already there, and the stream closes on return, so a load
    // right after the call finds exactly these bytes.
    std::ofstream Out(BlockPath(bx, by, bz), std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
  }
  std::vector<uint8_t> ReadBlock(int bx, int by, int bz) const {
    std::ifstream In(BlockPath(bx, by, bz), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(In), {});
  }
  bool LogSays(const std::string& Text) const {
    // The whole line must match, and its mode too; a line that merely contains the text does not
    // count.
    for (const TTalkLine* Line = World.ServerLog.first; Line != nullptr; Line = Line->next)
      if (Line->Text == Text && Line->Mode == TALK_EVENT_NOTICE) return true;
    return false;
  }
  static std::vector<int> RecencyOrder() {
    std::vector<int> Order;
    // Follows the links directly instead of fetching blocks, because a fetch would change the
    // order that is being looked at.
    for (int Slot = AutomapCacheHead; Slot != -1; Slot = GetAutomapCacheSlot(Slot).Next) Order.push_back(Slot);
    return Order;
  }
  // The cached blocks' bx, most recently used first.
  static std::vector<int> RecencyBlocks() {
    std::vector<int> Blocks;
    for (int Slot : RecencyOrder()) Blocks.push_back(GetAutomapCacheSlot(Slot).bx);
    return Blocks;
  }
  // Changes one field of a block so that it is written when it leaves.
  static void Touch(int bx, int by, int bz, uint8_t Value) {
    // The fetch leaves the block at the head of the recency list. The value should not be 0: an
    // otherwise unseen block with no file would then hold nothing worth writing, and no file would
    // appear.
    TAutomapBlock& Block = GetAutomapBlock(bx, by, bz);
    Block.Colors[0] = Value;
    Block.Dirty = true;
  }

  // gtest builds a new fixture for each test, so each starts with a World of its own; its
  // ServerLog is the log that LogSays searches.
  TTempWorld World;
};

TEST_F(AutomapTest, UnseenAndOutsideFields) {
  // Unseen is cost 250 and blocked is 255, so an unseen field does not count as blocked.
  EXPECT_EQ(GetAutomapFieldCost(1000, 1000, 7), AUTOMAP_COST_UNKNOWN);
  EXPECT_FALSE(IsAutomapFieldBlocked(1000, 1000, 7));
  EXPECT_EQ(GetAutomapColor(1000, 1000, 7), TRGBColor());
  const int Head = AutomapCacheHead;
  // Negative coordinates get fixed answers (cost 1, blocked, the default colour) without a block
  // being fetched; the unchanged head shows that.
  EXPECT_EQ(GetAutomapFieldCost(-1, 5, 7), 1);
  EXPECT_TRUE(IsAutomapFieldBlocked(5, -1, 7));
  EXPECT_EQ(GetAutomapColor(-300, -1, 7), TRGBColor());
  EXPECT_EQ(AutomapCacheHead, Head);
  // The field query refuses floor 16 itself. A block of floor 16 can still be fetched, as the test
  // of blocks outside the world does.
  EXPECT_THROW(GetAutomapFieldCost(5, 5, 16), TMyException);
  EXPECT_THROW(GetAutomapBlock(-1, 0, 0), TMyException);
  EXPECT_THROW(LoadAutomapBlock(0, 1000, 0, 0), TMyException);
}

TEST_F(AutomapTest, BlockRoundTripThroughItsFile) {
  TAutomapBlock& Block = GetAutomapBlock(1, 2, 7);
  // 259 and 516 lie at 3 and 4 inside the block, so the index is 3 * 256 + 4 = 772.
  Block.Colors[GetAutomapLayerIndex(256 + 3, 512 + 4)] = 215;
  Block.Waypoints[GetAutomapLayerIndex(256 + 3, 512 + 4)] = 255;
  // 300 / 256 = 1 and 600 / 256 = 2: both markers fall into the block fetched above, so it is
  // still at the head when it is saved.
  AddAutomapFlag({300, 600, 7}, "Depot", 3);
  AddAutomapFlag({301, 601, 7}, "", 19);
  ASSERT_TRUE(SaveAutomapBlock(AutomapCacheHead));
  EXPECT_FALSE(GetAutomapBlock(1, 2, 7).Dirty);
  // Two layers of 65,536 bytes, the marker count, a record with the five letters of "Depot" and
  // one with an empty text: 131,109 bytes.
  EXPECT_EQ(ReadBlock(1, 2, 7).size(), 131072u + 4 + (14 + 5) + 14);
  EXPECT_FALSE(std::filesystem::exists(BlockPath(1, 2, 7).string() + ".tmp"));

  // Drops the cache without saving, so everything checked from here on has come from the file.
  ResetAutomapCache();
  EXPECT_EQ(GetAutomapColor(256 + 3, 512 + 4, 7), GetCubeColor(215));
  EXPECT_TRUE(IsAutomapFieldBlocked(256 + 3, 512 + 4, 7));
  TAutomapBlock& Loaded = GetAutomapBlock(1, 2, 7);
  ASSERT_EQ(Loaded.MarkerCount, 2);
  EXPECT_EQ(Loaded.Markers.at(0).x, 300);
  EXPECT_EQ(Loaded.Markers.at(0).y, 600);
  EXPECT_EQ(Loaded.Markers.at(0).type, 3);
  EXPECT_STREQ(Loaded.Markers.at(0).description, "Depot");
  EXPECT_EQ(Loaded.Markers.at(1).type, 19);
  EXPECT_EQ(World.ServerLog.LineCount, 0);
}

TEST_F(AutomapTest, FileOfExactlyTheTwoLayersHasNoMarkers) {
  // The file ends where the marker count would begin. That is a whole file without markers, while
  // one that breaks off inside the count is damaged (see the next test).
  const TBlockFile File = TBlockFile::Layers(3, 9);
  ASSERT_EQ(File.Bytes.size(), 131072u);
  WriteBlock(4, 5, 6, File.Bytes);
  TAutomapBlock& Block = GetAutomapBlock(4, 5, 6);
  EXPECT_EQ(Block.MarkerCount, 0);
  EXPECT_EQ(std::memcmp(Block.Colors, File.Bytes.data(), AUTOMAP_LAYER_SIZE), 0);
  EXPECT_EQ(std::memcmp(Block.Waypoints, File.Bytes.data() + AUTOMAP_LAYER_SIZE, AUTOMAP_LAYER_SIZE), 0);
  EXPECT_FALSE(Block.Dirty);
  EXPECT_EQ(World.ServerLog.LineCount, 0);
}

TEST_F(AutomapTest, DamagedFilesLoadAsEmptyBlocks) {
  struct Case {
    const char* Name;
    std::vector<uint8_t> Bytes;
  };
  std::vector<Case> Cases;
  Cases.push_back({"short file", std::vector<uint8_t>(1000, 7)});
  Cases.push_back({"empty file", {}});
  {
    TBlockFile F = TBlockFile::Layers(1, 1);
    F.Bytes.push_back(1);
    F.Bytes.push_back(0);
    Cases.push_back({"two bytes of a count", F.Bytes});
  }
  {
    TBlockFile F = TBlockFile::Layers(1, 1);
    // Claims three markers and brings two, so the reader runs out of bytes at the third record.
    F.U32(3).Marker(300, 300, 1, "one").Marker(301, 301, 1, "two");
    Cases.push_back({"markers past the end", F.Bytes});
  }
  {
    TBlockFile F = TBlockFile::Layers(1, 1);
    // The length says nine characters, but after the cut six are left.
    F.U32(1).U32(300).U32(300).U32(1).Text("cut short");
    F.Bytes.erase(F.Bytes.end() - 3, F.Bytes.end());
    Cases.push_back({"text past the end", F.Bytes});
  }
  {
    TBlockFile F = TBlockFile::Layers(1, 1);
    F.U32(0xFFFFFFFF).Marker(300, 300, 1, "x");
    Cases.push_back({"huge count", F.Bytes});
  }
  for (const Case& C : Cases) {
    // Every case uses the same block: without the reset the fetch would be a hit and the new file
    // never read. The log is emptied too, so that a line of the case before cannot pass for this
    // one's.
    ResetAutomapCache();
    World.ServerLog.clear();
    WriteBlock(2, 2, 7, C.Bytes);
    TAutomapBlock& Block = GetAutomapBlock(2, 2, 7);
    EXPECT_EQ(Block.MarkerCount, 0) << C.Name;
    // Whole layers are thrown away as well when the markers are damaged. Had they been kept, field
    // 100 would have colour 1 + 100 = 101 and cost (1 + 700) % 256 = 189 in the last four cases.
    EXPECT_EQ(Block.Colors[100], 0) << C.Name;
    EXPECT_EQ(Block.Waypoints[100], AUTOMAP_COST_UNKNOWN) << C.Name;
    EXPECT_FALSE(Block.Dirty) << C.Name;
    // The count was refused before the markers grew for it.
    EXPECT_LE(Block.Markers.Room(), TMarkerList::CHUNK) << C.Name;
    EXPECT_TRUE(LogSays("Map file '" + BlockPath(2, 2, 7).string() + "' was corrupted!")) << C.Name;
    EXPECT_TRUE(ConsoleChanged);
    // The damaged file stays until the block changes and is written.
    EXPECT_EQ(ReadBlock(2, 2, 7), C.Bytes) << C.Name;
  }
}

// A file that cannot be read is never overwritten: before the block is
// written anew, it is renamed aside under the first free name; with none
// free, the block is not written.
TEST_F(AutomapTest, AnUnreadableFileIsKeptAsideWhenTheBlockIsWritten) {
  const std::string Path = BlockPath(2, 2, 7).string();
  // The first copy has the bare suffix and the second ends in ".unreadable2"; there is no number
  // 1.
  const auto Aside = [&](int Copy) { return Path + ".unreadable" + (Copy > 1 ? std::to_string(Copy) : ""); };
  const auto Bytes = [](const std::string& File) {
    std::ifstream In(File, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(In), {});
  };
  for (int Copy = 1; Copy <= 2; ++Copy) {
    // Each round fills its damaged file with its own number, so the copies can be told apart and
    // the first is seen to survive the second round.
    const std::vector<uint8_t> Damaged(1000, uint8_t(Copy));
    ResetAutomapCache();
    WriteBlock(2, 2, 7, Damaged);
    Touch(2, 2, 7, 33);
    ASSERT_TRUE(SaveAutomapBlock(AutomapCacheHead)) << Copy;
    EXPECT_EQ(Bytes(Aside(Copy)), Damaged) << Copy;
    // The two layers and a marker count of 0.
    EXPECT_EQ(ReadBlock(2, 2, 7).size(), 131076u) << Copy;
    EXPECT_EQ(Bytes(Aside(1)), std::vector<uint8_t>(1000, 1)) << Copy;
  }
  // Written once, the block's file is its own again: no further copy.
  Touch(2, 2, 7, 34);
  ASSERT_TRUE(SaveAutomapBlock(AutomapCacheHead));
  EXPECT_FALSE(std::filesystem::exists(Aside(3)));

  // Every name taken: the damaged file stays and the block keeps its changes.
  for (int Copy = 3; Copy <= AUTOMAP_UNREADABLE_COPIES; ++Copy) std::ofstream(Aside(Copy)) << "x";
  // The block is still cached from the save above. Unless it is dropped first, Touch would hit it
  // and the damaged file would go unnoticed.
  ResetAutomapCache();
  WriteBlock(2, 2, 7, {9, 9, 9});
  World.ServerLog.clear();
  Touch(2, 2, 7, 35);
  EXPECT_FALSE(SaveAutomapBlock(AutomapCacheHead));
  EXPECT_TRUE(GetAutomapBlock(2, 2, 7).Dirty);
  EXPECT_EQ(ReadBlock(2, 2, 7), (std::vector<uint8_t>{9, 9, 9}));
  EXPECT_TRUE(LogSays("Could not save file '" + Path + "'!"));
}

TEST_F(AutomapTest, DamagedFileWithoutServerLogStaysSilent) {
  // Three bytes are too few for a block, so the load has something to report but no buffer to
  // report to. It must still give an empty block.
  ServerMessagesTextBuffer = nullptr;
  WriteBlock(2, 2, 7, {1, 2, 3});
  EXPECT_EQ(GetAutomapBlock(2, 2, 7).MarkerCount, 0);
}

TEST_F(AutomapTest, LongDescriptionsAreCut) {
  TBlockFile F = TBlockFile::Layers(0, 0);
  // A text that is too long does not make the file damaged: 99 of the 150 characters stay, and the
  // terminator fills the last of the 100 places.
  F.U32(1).Marker(300, 300, 2, std::string(150, 'd'));
  WriteBlock(1, 1, 7, F.Bytes);
  TAutomapBlock& Block = GetAutomapBlock(1, 1, 7);
  ASSERT_EQ(Block.MarkerCount, 1);
  EXPECT_EQ(std::string(Block.Markers.at(0).description), std::string(99, 'd'));
}

TEST_F(AutomapTest, LeastRecentlyUsedBlockLeavesAndIsWritten) {
  // Fills all ten slots. Block i holds the colour i + 1, which tells later whose bytes a file has.
  for (int i = 0; i < AUTOMAP_BLOCKS; ++i) Touch(i, 0, 7, uint8_t(i + 1));
  EXPECT_EQ(RecencyBlocks(), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  // A hit moves the block to the front without any file access.
  GetAutomapBlock(0, 0, 7);
  EXPECT_EQ(RecencyBlocks(), (std::vector<int>{0, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_FALSE(std::filesystem::exists(BlockPath(0, 0, 7)));
  // The eleventh block takes the slot of the least recently used, (1, 0, 7),
  // which is written first.
  GetAutomapBlock(20, 0, 7);
  EXPECT_EQ(RecencyBlocks(), (std::vector<int>{20, 0, 9, 8, 7, 6, 5, 4, 3, 2}));
  ASSERT_TRUE(std::filesystem::exists(BlockPath(1, 0, 7)));
  // The first byte of a file is the colour of field 0, here 1 + 1.
  EXPECT_EQ(ReadBlock(1, 0, 7)[0], 2);
  EXPECT_EQ(std::filesystem::file_size(BlockPath(1, 0, 7)), 131076u);
  // A block saved already leaves without being written again.
  SaveAutomapCache();
  // The file is removed so that a second write would show: block (2, 0, 7) is unchanged since the
  // save, and its file must not come back when it leaves.
  std::filesystem::remove(BlockPath(2, 0, 7));
  GetAutomapBlock(21, 0, 7);
  EXPECT_EQ(RecencyBlocks().back(), 3);
  EXPECT_FALSE(std::filesystem::exists(BlockPath(2, 0, 7)));
}

TEST_F(AutomapTest, FailedSaveKeepsTheChangesAndAnotherBlockLeaves) {
  for (int i = 0; i < AUTOMAP_BLOCKS; ++i) Touch(i, 0, 7, uint8_t(i + 1));
  // The oldest block cannot be written: a folder stands where its file would
  // be made.
  std::filesystem::create_directory(BlockPath(0, 0, 7).string() + ".tmp");
  GetAutomapBlock(20, 0, 7);
  EXPECT_TRUE(LogSays("Could not save file '" + BlockPath(0, 0, 7).string() + "'!"));
  // (0, 0, 7) stays cached, changed and dirty; (1, 0, 7) was written instead.
  TAutomapBlock& Kept = GetAutomapBlock(0, 0, 7);
  // Still the colour from Touch. Had the block left the cache unsaved, the fetch would have loaded
  // an empty one with colour 0.
  EXPECT_EQ(Kept.Colors[0], 1);
  EXPECT_TRUE(Kept.Dirty);
  EXPECT_TRUE(std::filesystem::exists(BlockPath(1, 0, 7)));
  EXPECT_FALSE(std::filesystem::exists(BlockPath(0, 0, 7)));

  // Once the obstacle is gone the next save writes it.
  std::filesystem::remove(BlockPath(0, 0, 7).string() + ".tmp");
  SaveAutomapCache();
  EXPECT_EQ(ReadBlock(0, 0, 7)[0], 1);
  EXPECT_FALSE(GetAutomapBlock(0, 0, 7).Dirty);
}

TEST_F(AutomapTest, FailedReplaceKeepsTheOldFile) {
  // The block is fetched before the folder exists, so loading it finds nothing in the way.
  Touch(3, 3, 7, 42);
  // A folder in place of the block file: the new file is written but cannot
  // replace it.
  std::filesystem::create_directory(BlockPath(3, 3, 7));
  EXPECT_FALSE(SaveAutomapBlock(AutomapCacheHead));
  // This text belongs to the failed replacement; a temporary file that cannot be made gives "Could
  // not save file" instead.
  EXPECT_TRUE(LogSays("Error while saving file '" + BlockPath(3, 3, 7).string() + "'!"));
  EXPECT_TRUE(GetAutomapBlock(3, 3, 7).Dirty);
  EXPECT_TRUE(std::filesystem::is_directory(BlockPath(3, 3, 7)));
  EXPECT_FALSE(std::filesystem::exists(BlockPath(3, 3, 7).string() + ".tmp"));
}

TEST_F(AutomapTest, WhenNoBlockCanBeSavedTheOldestLeaves) {
  for (int i = 0; i < AUTOMAP_BLOCKS; ++i) {
    Touch(i, 0, 7, uint8_t(i + 1));
    std::filesystem::create_directory(BlockPath(i, 0, 7).string() + ".tmp");
  }
  // All ten saves fail, one log line each, and the fetch must still succeed: block (0, 0, 7) gives
  // up its slot and its changes are lost.
  TAutomapBlock& New = GetAutomapBlock(20, 0, 7);
  EXPECT_EQ(New.bx, 20);
  EXPECT_EQ(RecencyBlocks(), (std::vector<int>{20, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(World.ServerLog.LineCount, AUTOMAP_BLOCKS);
}

// Changed blocks that are never written and count as saved: what holds
// nothing seen and has no file, and what lies outside the world. A block
// with its file is written whatever it holds.
TEST_F(AutomapTest, BlocksOfNothingSeenAndOutsideTheWorldAreNotWritten) {
  const struct {
    const char* Name;
    int bx, by, bz;
    std::function<void(TAutomapBlock&)> Change;
    bool Written;
  } Cases[] = {
      {"blocked fields without colour", 1, 1, 7, [](TAutomapBlock& B) { B.Waypoints[5] = AUTOMAP_COST_BLOCKED; },
       false},
      {"a deleted mark", 1, 2, 7,
       [](TAutomapBlock& B) {
         // Both coordinates 0 make the slot empty, but it still counts in MarkerCount; a count
         // above 0 alone is therefore no reason to write.
         B.Markers.at(0) = {};
         B.MarkerCount = 1;
       },
       false},
      {"a colour", 1, 3, 7, [](TAutomapBlock& B) { B.Colors[5] = 1; }, true},
      {"a field that can be entered", 1, 4, 7, [](TAutomapBlock& B) { B.Waypoints[5] = 249; }, true},
      {"a mark", 1, 5, 7,
       [](TAutomapBlock& B) {
         // 300 / 256 = 1 and 1300 / 256 = 5, so the mark lies inside block (1, 5).
         B.Markers.at(0) = {300, 1300, 1, "x"};
         B.MarkerCount = 1;
       },
       true},
      {"east of the world", 256, 5, 7, [](TAutomapBlock& B) { B.Colors[5] = 1; }, false},
      {"south of the world", 5, 256, 7, [](TAutomapBlock& B) { B.Colors[5] = 1; }, false},
      {"below the floors", 5, 5, 16, [](TAutomapBlock& B) { B.Colors[5] = 1; }, false},
  };
  for (const auto& Case : Cases) {
    // Blocks outside the world can be fetched and changed like others; it is the save that leaves
    // them out.
    TAutomapBlock& Block = GetAutomapBlock(Case.bx, Case.by, Case.bz);
    Case.Change(Block);
    Block.Dirty = true;
    EXPECT_TRUE(SaveAutomapBlock(AutomapCacheHead)) << Case.Name;
    EXPECT_FALSE(Block.Dirty) << Case.Name;
    EXPECT_EQ(std::filesystem::exists(BlockPath(Case.bx, Case.by, Case.bz)), Case.Written) << Case.Name;
  }
  // A file of an unseen block (a block seen before, or another client's):
  // the block is written when it changes.
  WriteBlock(2, 2, 7, TBlockFile::Layers(0, 0).Bytes);
  TAutomapBlock& Block = GetAutomapBlock(2, 2, 7);
  // The same contents without a file would not be written, so here the existing file alone
  // decides.
  std::memset(Block.Colors, 0, sizeof Block.Colors);
  std::memset(Block.Waypoints, AUTOMAP_COST_BLOCKED, sizeof Block.Waypoints);
  Block.Dirty = true;
  ASSERT_TRUE(SaveAutomapBlock(AutomapCacheHead));
  // The first byte of the cost layer. The hand-made file had 0 there, so 255 proves that it was
  // written again.
  EXPECT_EQ(ReadBlock(2, 2, 7)[AUTOMAP_LAYER_SIZE], AUTOMAP_COST_BLOCKED);
  EXPECT_EQ(World.ServerLog.LineCount, 0);
}

TEST_F(AutomapTest, UpdateTakesTheWindowFieldOfThePlayersFloor) {
  PlayerPositionX = 1000;
  PlayerPositionY = 2000;
  PlayerPositionZ = 7;
  AppendFieldObject(9, 6, 0, TObjectInstance(GROUND, 0));
  AutomapChanged = false;
  // The player stands at window field (8, 6): column 9 is world x 1000 + 9 - 8 = 1001, and row 6
  // is y 2000.
  UpdateAutomapField(9, 6);
  EXPECT_TRUE(AutomapChanged);
  EXPECT_EQ(GetAutomapFieldCost(1001, 2000, 7), 150);
  EXPECT_EQ(GetAutomapColor(1001, 2000, 7), GetCubeColor(24));
  EXPECT_TRUE(GetAutomapBlock(1001 / 256, 2000 / 256, 7).Dirty);
  // An empty window field is recorded as blocked.
  UpdateAutomapField(10, 6);
  EXPECT_TRUE(IsAutomapFieldBlocked(1002, 2000, 7));

  try {
    // Column 18 is past the window. The message gives both positions, the world one being 1000 +
    // 18 - 8 = 1010 and 2000 + 0 - 6 = 1994.
    UpdateAutomapField(18, 0);
    ADD_FAILURE();
  } catch (const TMyException& Error) {
    EXPECT_NE(Error.getErrorMessage().find("exception occurred (rx: 18 ry: 0 x: 1010 y: 1994 z: 7)"), std::string::npos)
        << Error.getErrorMessage();
  }

  // Near the world's edge the fields west of it are left alone.
  PlayerPositionX = 3;
  PlayerPositionY = 3;
  const int Head = AutomapCacheHead;
  // Window field (0, 0) is now world field (-5, -3); fetching a block for it would throw.
  UpdateAutomapField(0, 0);
  EXPECT_EQ(AutomapCacheHead, Head);
}

TEST_F(AutomapTest, InitMapEmptiesTheCache) {
  Touch(5, 5, 7, 1);
  InitMap();
  // Slot order, not order of use: the block touched before is gone and its slot is back in its
  // place.
  EXPECT_EQ(RecencyOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (int i = 0; i < AUTOMAP_BLOCKS; ++i) EXPECT_EQ(GetAutomapCacheSlot(i).bx, -1);
  EXPECT_EQ(AutomapCacheTail, 9);
  EXPECT_TRUE(AutomapChanged);
  // InitMap also connects the map to the creature table, so that a creature leaving the map loses
  // its OnMap flag.
  EXPECT_EQ(CreatureLeftMapCallback, &MarkCreatureOffMap);
}

}  // namespace
