/*
 * Builds the table of skin rectangles at compile time and draws from it, and implements the
 * component tree: leaves, composites with a linked child list, and stacks that show one member at
 * a time. Drawing adds a child's offset on the way down, mouse events subtract it, and a captured
 * mouse bypasses the hit test. Components deleted while a TGUIEventScope is open are collected and
 * destroyed when the outermost scope ends; object timers and key shortcuts fire their targets
 * under the same rule. InitGuiImageRects must run before skins are drawn, and InitGUILook fills
 * the layout and colour values in SkinProperties.
 */
#include "gui/GUI.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

#include "graphics/Graphics.h"
#include "graphics/Surface.h"
#include "gui/Help.h"
#include "support/MyException.h"
#include "support/StaticObjects.h"
#include "support/SysInc.h"

// ---------------------------------------------------------------------------
// Skins.

namespace {

// One skin's number and its rectangle in the skin picture. The table built from these ends with a
// record whose Number is LASTSKIN, which is how a reader of the list finds its end.
struct TSkinRecord {
  int Number;
  int x, y, width, height;
};

// The rows whose places in the sheet are fixed: the telling ones of the
// sheet's layout (1 to 7, 9 to 12, 31 to 38, 48 to 56 and 408 to 416), and
// the store image placeholders 450 and 451 on the 32-pixel grid (the image
// provider takes the 32 x 32 tile that holds 451's corner).
constexpr TSkinRecord FIXED_ROWS[] = {
    {1, 290, 12, 11, 19},    {2, 301, 12, 9, 20},     {3, 329, 10, 13, 22},    {4, 310, 12, 19, 19},
    {5, 310, 12, 19, 19},    {6, 271, 96, 17, 17},    {7, 0, 0, 96, 96},       {9, 2, 197, 96, 1},
    {10, 0, 96, 96, 1},      {11, 276, 0, 1, 96},     {12, 0, 98, 1, 96},      {31, 98, 197, 2, 2},
    {32, 100, 197, 2, 2},    {33, 98, 199, 2, 2},     {34, 100, 199, 2, 2},    {35, 276, 0, 2, 96},
    {36, 0, 98, 2, 96},      {37, 2, 197, 96, 2},     {38, 0, 96, 96, 2},      {48, 106, 183, 4, 17},
    {49, 110, 183, 4, 17},   {50, 98, 193, 4, 4},     {51, 102, 193, 4, 4},    {52, 256, 0, 4, 96},
    {53, 260, 0, 4, 96},     {54, 114, 183, 96, 17},  {55, 2, 193, 96, 4},     {56, 0, 0, 96, 96},
    {408, 241, 272, 15, 15}, {409, 241, 287, 15, 15}, {410, 241, 302, 15, 15}, {411, 820, 243, 12, 12},
    {412, 832, 243, 12, 12}, {413, 60, 399, 64, 13},  {414, 0, 492, 64, 13},   {415, 64, 492, 66, 15},
    {416, 172, 534, 66, 15}, {450, 384, 0, 32, 32},   {451, 352, 0, 32, 32},
};

// The sizes of the other rows, First to Last alike, as the windows that draw
// them or size a component from them lay them out. A button takes its size
// from its up skin; "n apart" is the distance at which its window places
// the next one.
struct TSizedRows {
  // Both ends belong to the range: {13, 14, 43, 20} gives rows 13 and 14 a size of 43 x 20 each.
  int First, Last;
  int width, height;
};
// A number may stand here or in FIXED_ROWS, not in both, and together the two tables must name
// each number from 1 to LASTSKIN - 1 except 194. A gap or a double entry stops the build. The
// range 245 to 252 also spans 246 and 250, which BuildSkinList leaves out here and fills from
// SHARED_ROWS.
constexpr TSizedRows SIZED_ROWS[] = {
    {8, 8, 96, 30},       // the cooldown bar's strip (30 high), drawn from 32 pixels into it
    {13, 14, 43, 20},     // the standard text button
    {15, 16, 34, 20},     // ignore list Add/Delete (47 apart); market filters (39 and 38 apart, the last ends at 150)
    {17, 18, 43, 13},     // "Stop" (ends where the store row starts), the store question's Yes/No in its 17-pixel row
    {19, 20, 58, 20},     // engine choice (70 apart), outfit parts (palette 62 to the right, 24 apart), store History
    {21, 24, 86, 20},     // the title screen's 86-pixel panel, market, help menu, links; survey and premium buttons
    {25, 28, 12, 12},     // 27/28: the coloured button (13 apart in the outfit palette), "E", "C", "A"
    {29, 30, 16, 16},     // texture buttons: mark and VIP icons 20 apart, the icon 2 pixels in
    {39, 42, 1, 1},       // store frame corners
    {43, 44, 1, 96},      // store frame sides
    {45, 46, 96, 1},      // store frame top and bottom
    {47, 47, 13, 13},     // resize grip
    {57, 60, 4, 4},       // lens help frame corners (text 4 pixels in), title screen panel
    {61, 62, 4, 96},      // its sides
    {63, 64, 96, 4},      // its top and bottom
    {65, 65, 96, 96},     // its background
    {66, 66, 43, 43},     // automap rose
    {67, 74, 20, 20},     // automap zoom and floor buttons (23 and 21 apart)
    {75, 78, 20, 20},     // outfit and mount arrows (under the 140-pixel frames)
    {79, 98, 11, 11},     // automap marks
    {99, 99, 15, 15},     // automap mark highlight
    {100, 109, 32, 32},   // empty inventory slots, drawn one pixel inside the slot frame
    {110, 110, 34, 21},   // capacity and soul box
    {111, 111, 32, 42},   // small inventory's drop zone
    {112, 112, 108, 13},  // state row
    {113, 113, 1, 13},    // its right end in the small form (at 93 of 94)
    {114, 114, 34, 34},   // slot frame
    {115, 153, 20, 20},   // combat buttons (23 and 22 apart), side buttons (22 apart)
    {154, 154, 11, 11},   // hit point icon (rows 13 apart, bar at 26)
    {155, 156, 90, 11},   // hit point bar
    {157, 157, 11, 11},   // mana icon
    {158, 159, 90, 11},   // mana bar
    {160, 160, 34, 34},   // object box
    {161, 162, 11, 12},   // container's higher button (11 before the minimise button)
    {163, 164, 32, 32},   // slot highlight, blessing
    {165, 166, 4, 15},    // side window frame: top corners
    {167, 168, 4, 4},     // bottom corners
    {169, 169, 96, 15},   // title bar
    {170, 170, 96, 4},    // bottom
    {171, 172, 4, 96},    // sides
    {173, 181, 12, 12},   // side window buttons (13 apart, 2 below the 15-pixel title bar's top)
    {182, 187, 12, 12},   // side window icons
    {188, 189, 1, 96},    // check box frame
    {190, 191, 96, 1},   {192, 193, 12, 12},                       // check box tick
    {195, 195, 12, 96},                                            // scroll bar track
    {196, 196, 12, 6},                                             // thumb ends and middle
    {197, 197, 12, 32},  {198, 198, 12, 6},   {199, 202, 12, 12},  // scroll bar arrows
    {203, 203, 96, 12},                                            // slider track
    {204, 204, 6, 12},                                             // thumb ends and middle
    {205, 205, 32, 12},  {206, 206, 6, 12},   {207, 210, 12, 12},  // slider arrows
    {211, 214, 2, 2},  // console text frame: the text 5 pixels in, the scroll bar 17 from the right
    {215, 216, 2, 96},   {217, 218, 96, 2},   {219, 220, 4, 21},  // console frame: the tab row over its top, the text 4
                                                                  // and 21 pixels in
    {221, 222, 4, 4},    {223, 224, 4, 96},   {225, 225, 96, 21}, {226, 226, 96, 4},
    {227, 227, 96, 96},  {228, 229, 96, 18},  // console tabs
    {230, 238, 16, 18},                       // console buttons (16 apart in the tab row)
    {239, 244, 12, 12},  {245, 252, 18, 18},  // tab row arrows (18 wide strips at both ends)
    {253, 253, 96, 96},                       // context menu: background, corners, sides (text 4 pixels in)
    {254, 257, 4, 4},    {258, 259, 4, 96},   {260, 261, 96, 4},  {262, 262, 12, 12},
    {263, 263, 32, 32},  // edit list picture (label 45 to the right)
    {264, 273, 12, 12},  // VIP icons
    {274, 296, 9, 9},    // player states (10 apart in a 13-pixel row)
    {297, 323, 11, 11},  // skulls, party, guild, riskiness and speech marks (13 apart)
    {324, 324, 6, 11},   // progress bar frame and fill: ends and middle
    {325, 325, 78, 11},  {326, 327, 6, 11},   {328, 328, 78, 11}, {329, 329, 6, 11},
    {330, 407, 20, 20},                        // cooldown groups and spells
    {417, 418, 43, 13},                        // store inbox (the 17-pixel store row)
    {419, 420, 12, 12},                        // store button inside the outfit frame and in the prey slots
    {421, 422, 66, 14},                        // XP boost
    {423, 424, 12, 12},                        // blessing (after the minimise button, above the store row)
    {425, 428, 20, 20},                        // container pages (24-pixel footer)
    {429, 444, 20, 20},                        // premium features' icons (20-pixel slots)
    {445, 447, 96, 5},                         // unjustified points fills
    {448, 448, 99, 11},                        // their bar
    {449, 449, 15, 15},                        // skull frame (the skull 2 pixels in)
    {452, 452, 64, 64},                        // coins picture of the store history (its text 88 to the right)
    {453, 454, 12, 12},  {455, 456, 155, 20},  // store gift button: the sidebar's width, under the subcategories
    {457, 458, 58, 20},                        // "Get Coins" beside "History"
    {459, 462, 20, 20},                        // store image arrows
};

// Rows that stand for the same rectangle as another: the move buttons of
// the console's tab row look the same up and down.
constexpr std::pair<int, int> SHARED_ROWS[] = {{246, 245}, {250, 249}};

// The right limit of the shelves in BuildSkinList. The closing check there holds the fixed rows to
// it as well.
constexpr int SHEET_WIDTH = 1024;

// The array sits in a struct because a function cannot return a plain array. The extra element
// holds the end record.
struct TSkinList {
  TSkinRecord Records[LASTSKIN + 1] = {};
};

// Touching edges do not collide: a rectangle from x 0 with width 12 and one that starts at x 12
// fail the test 12 < 12. BuildSkinList relies on this when it moves a row to the exact right edge
// of the one it hit.
constexpr bool Collides(const TSkinRecord& A, const TSkinRecord& B) {
  return A.x < B.x + B.width && B.x < A.x + A.width && A.y < B.y + B.height && B.y < A.y + A.height;
}

// The table: the fixed rows, then the sized ones laid out on shelves of
// SHEET_WIDTH, the tallest first, each moved right past whatever it would
// cover; rows 0 and 194 stay empty; the end record last.
consteval TSkinList BuildSkinList() {
  // The records start out zeroed, so rows 0 and 194, which nothing fills, keep a width and height
  // of 0. DrawSkin returns early for skin 0 and fails its width check for 194.
  TSkinList List;
  int Defined[LASTSKIN] = {};  // how often each row is given
  // The rectangles in use so far. The fixed rows enter without a test against one another, since
  // some of them share a place on purpose: rows 4 and 5 are the same rectangle, as are 7 and 56.
  TSkinRecord Taken[LASTSKIN] = {};
  int TakenCount = 0;
  for (const TSkinRecord& R : FIXED_ROWS) {
    List.Records[R.Number] = R;
    ++Defined[R.Number];
    Taken[TakenCount++] = R;
  }
  // Tells whether a number borrows its rectangle from another row. Such a number must not be laid
  // out by itself, or it would be defined twice and fail the check at the end.
  const auto Shared = [](int Number) {
    for (const auto& Row : SHARED_ROWS)
      if (Row.first == Number) return true;
    return false;
  };
  TSkinRecord Pending[LASTSKIN] = {};
  int PendingCount = 0;
  for (const TSizedRows& Rows : SIZED_ROWS)
    for (int Number = Rows.First; Number <= Rows.Last; ++Number)
      if (!Shared(Number)) Pending[PendingCount++] = TSkinRecord{Number, 0, 0, Rows.width, Rows.height};
  // An insertion sort. The comparison is strict, so rows of equal height never pass each other and
  // keep the order in which SIZED_ROWS lists them.
  for (int i = 1; i < PendingCount; ++i)  // stable: the tallest first, in number order
    for (int j = i; j > 0 && Pending[j - 1].height < Pending[j].height; --j) std::swap(Pending[j - 1], Pending[j]);
  // The place to try next and the height of the current shelf; 0 means that no shelf has been
  // started.
  int X = 0, Y = 0, ShelfHeight = 0;
  for (int i = 0; i < PendingCount; ++i) {
    TSkinRecord R = Pending[i];
    // The first row on a shelf sets its height. Because the rows come tallest first, none that
    // follows on the same shelf can be taller, so the next shelf can start right below.
    if (ShelfHeight == 0) ShelfHeight = R.height;
    for (;;) {
      // A row may end exactly at the limit: at X 990 a width of 34 gives 1024 and stays, at X 991
      // it opens a new shelf. The test is inside the loop because stepping past an obstacle can
      // also push the row over the edge.
      if (X + R.width > SHEET_WIDTH) {
        X = 0;
        Y += ShelfHeight;
        ShelfHeight = R.height;
      }
      R.x = X, R.y = Y;
      const TSkinRecord* Hit = nullptr;
      // The first row in the sorted order is 43, 1 x 96. At (0, 0) it hits fixed row 7, which
      // covers 0 to 95, so X becomes 96; nothing lies there and row 43 gets (96, 0).
      for (int k = 0; k < TakenCount && Hit == nullptr; ++k)
        if (Collides(R, Taken[k])) Hit = &Taken[k];
      if (Hit == nullptr) break;
      // The new place is tested again from the start, as another rectangle may lie there. X grows
      // with each hit until the shelf is full and Y moves on, so the search comes to an end.
      X = Hit->x + Hit->width;
    }
    X += R.width;
    List.Records[R.Number] = R;
    ++Defined[R.Number];
    Taken[TakenCount++] = R;
  }
  // This has to follow the layout loop, since the rectangles to be copied, 245 and 249, are placed
  // there.
  for (const auto& [Number, Same] : SHARED_ROWS) {
    List.Records[Number] = List.Records[Same];
    // The copy brought the other row's number along. InitGuiImageRects uses Number as the index,
    // so without this line row 246 would write to place 245 and leave its own empty.
    List.Records[Number].Number = Number;
    ++Defined[Number];
  }
  // Every row but 0 and 194 exactly once, inside the sheet's width.
  for (int Number = 0; Number < LASTSKIN; ++Number) {
    const bool Empty = Number == 0 || Number == 194;
    // In a consteval function a throw that is reached makes the call no constant expression, so a
    // mistake in the tables shows up as a build error and not at run time.
    if (Defined[Number] != (Empty ? 0 : 1)) throw "a skin row is missing or given twice";
    if (!Empty && List.Records[Number].x + List.Records[Number].width > SHEET_WIDTH) throw "a skin row is too wide";
  }
  // Rows 0 and 194 were never assigned, and 194 would still carry number 0. With this, a record's
  // number equals its index throughout the table.
  for (int Number = 0; Number < LASTSKIN; ++Number) List.Records[Number].Number = Number;
  // The end mark for the loop in InitGuiImageRects.
  List.Records[LASTSKIN] = TSkinRecord{LASTSKIN, 0, 0, 0, 0};
  return List;
}

// Evaluated by the compiler; the running program holds the finished table.
constexpr TSkinList SKIN_TABLE = BuildSkinList();
constexpr const TSkinRecord* SKIN_LIST = SKIN_TABLE.Records;

// The tiles that cover Width x Height with the skin's pattern, row by row
// from the top and left to right, the first row and column starting
// OffsetX and OffsetY pixels into the skin: Draw(x, y, source x, source y,
// width, height) for each.
template <typename TDraw>
void TileSkin(const TRect& Skin, int X, int Y, int Width, int Height, int OffsetX, int OffsetY, TDraw Draw) {
  // An offset of 0 doubles as the mark of the first row, and the same goes for columns below. This
  // works because each tile is at least one pixel high and wide: callers pass source offsets below
  // the skin's size. An offset equal to the size would give an empty tile and the loop would not
  // advance.
  int RowOffset = 0;
  for (int RemainingHeight = Height; RemainingHeight > 0;) {
    const bool FirstRow = RowOffset == 0;
    const int SourceY = Skin.y + (FirstRow ? OffsetY : 0);
    const int TileHeight = std::min(Skin.height - (FirstRow ? OffsetY : 0), RemainingHeight);
    int ColumnOffset = 0;
    for (int RemainingWidth = Width; RemainingWidth > 0;) {
      const bool FirstColumn = ColumnOffset == 0;
      const int SourceX = Skin.x + (FirstColumn ? OffsetX : 0);
      // The source offset shortens the first tile only, and the last tile is cut to what remains.
      // A skin 96 wide drawn over 200 pixels with OffsetX 32 gives tiles of 64, 96 and 40 pixels;
      // the first is read from 32 pixels into the skin, the others from its left edge.
      const int TileWidth = std::min(Skin.width - (FirstColumn ? OffsetX : 0), RemainingWidth);
      Draw(X + ColumnOffset, Y + RowOffset, SourceX, SourceY, TileWidth, TileHeight);
      ColumnOffset += TileWidth;
      RemainingWidth -= TileWidth;
    }
    RowOffset += TileHeight;
    RemainingHeight -= TileHeight;
  }
}

// A source offset as the tiling uses it: at least 0, below the skin's size.
int Reduce(int Offset, int Size) { return Offset <= 0 ? 0 : Offset % Size; }

}  // namespace

// An unknown number, or a call while no table is loaded, yields 0 and not an error, so a size can
// be asked for without checking the skin first. SkinHeight does the same.
int SkinWidth(int Skin) { return Skins != nullptr && In(Skin, 0, NumberOfSkins - 1) ? Skins[Skin].width : 0; }

int SkinHeight(int Skin) { return Skins != nullptr && In(Skin, 0, NumberOfSkins - 1) ? Skins[Skin].height : 0; }

// Unpacks the compile-time table into the global Skins array, which the drawing functions index by
// skin number. A repeated call frees the earlier array and builds a new one.
void InitGuiImageRects() {
  ORVEK_TRY {
    delete[] Skins;
    NumberOfSkins = LASTSKIN;
    Skins = new TRect[LASTSKIN]();
    for (const TSkinRecord* R = SKIN_LIST; R->Number != LASTSKIN; ++R)
      Skins[R->Number] = TRect{R->x, R->y, R->width, R->height};
  }
  ORVEK_CATCH0()
}

// The pointer and the count are reset as well, so SkinWidth and SkinHeight answer 0 afterwards and
// a second call has nothing to free. DrawSkin fails its check until the table is built again.
void FreeGuiImageRects() {
  delete[] Skins;
  Skins = nullptr;
  NumberOfSkins = 0;
}

// Fills Width x Height with the skin, repeating its pattern where the area is larger and cutting
// it where the area is smaller. SrcX and SrcY shift the start of the pattern and are reduced to
// the skin's size first: for a skin 96 wide, 100 becomes 4, and a negative value becomes 0.
void DrawSkin(int Surface, int X, int Y, int Width, int Height, int Skin, int SrcX, int SrcY) {
  // Nothing to draw is no error, and it is settled before the checks: skin 0 may come with any
  // position, and a width of 0 passes while a negative one fails below.
  if (Skin == 0 || Width == 0 || Height == 0) return;
  ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "", 0);
  ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "y", Y, "", 0);
  ORVEK_CHECK_TEXT(In(Skin, 0, LASTSKIN - 1), "In(skin,0,LASTSKIN-1)", "skin", Skin, "", 0);
  ORVEK_CHECK(Skins!=NULL);
  const TRect Rect = Skins[Skin];
  ORVEK_CHECK_TEXT(Rect.width > 0, "Skins[skin].width>0", "Skins[skin].width", Rect.width, "", 0);
  ORVEK_CHECK_TEXT(Rect.height > 0, "Skins[skin].height>0", "Skins[skin].height", Rect.height, "", 0);
  ORVEK_CHECK_TEXT(Width > 0, "width>0", "width", Width, "", 0);
  ORVEK_CHECK_TEXT(Height > 0, "height>0", "height", Height, "", 0);
  ORVEK_TRY {
    if (Width == Rect.width && Height == Rect.height) {
      // An area of exactly the skin's size is copied in one piece. SrcX and SrcY have no effect on
      // this path.
      DrawPicturePart(Surface, X, Y, SKIN_PICTURE, Rect.x, Rect.y, Rect.width, Rect.height);
      return;
    }
    TileSkin(Rect, X, Y, Width, Height, Reduce(SrcX, Rect.width), Reduce(SrcY, Rect.height),
             [&](int ToX, int ToY, int FromX, int FromY, int W, int H) {
               // Called once for each tile; the source rectangle handed over stays inside the
               // skin's own rectangle, so neighbours in the sheet do not show.
               DrawPicturePart(Surface, ToX, ToY, SKIN_PICTURE, FromX, FromY, W, H);
             });
  }
  ORVEK_CATCH("skin", Skin, "", 0)
}

// Like DrawSkin, but each copy carries ClipRect along. The position is not checked, so X and Y may
// be negative, as for content that is scrolled partly out of view. There is no source offset: the
// pattern starts at the skin's upper left corner.
void DrawSkinClipped(int Surface, int X, int Y, int Width, int Height, int Skin, TRect ClipRect) {
  if (Skin == 0 || Width == 0 || Height == 0) return;
  ORVEK_CHECK_TEXT(In(Skin, 0, LASTSKIN - 1), "In(skin,0,LASTSKIN-1)", "skin", Skin, "", 0);
  ORVEK_CHECK_TEXT(Width > 0, "width>0", "width", Width, "", 0);
  ORVEK_CHECK_TEXT(Height > 0, "height>0", "height", Height, "", 0);
  ORVEK_CHECK(Skins!=NULL);
  const TRect Rect = Skins[Skin];
  if (Rect.width <= 0 || Rect.height <= 0) {
    // The message gathers the whole call, since the numbers of the area and the clip rectangle are
    // no longer known further up.
    const auto N = [](int Value) { return std::to_string(Value); };
    throw TMyException(__FILE__, __LINE__,
                       "some assertions failed (surface: " + N(Surface) + " x: " + N(X) + " y: " + N(Y) +
                           " width: " + N(Width) + " height: " + N(Height) + " skin: " + N(Skin) +
                           " skinwidth: " + N(Rect.width) + " skinheight: " + N(Rect.height) +
                           " skinoffsetx: 0 skinoffsety: 0 cliprect: " + N(ClipRect.x) + "/" + N(ClipRect.y) + "/" +
                           N(ClipRect.width) + "/" + N(ClipRect.height) + ")");
  }
  ORVEK_TRY {
    if (Width == Rect.width && Height == Rect.height) {
      DrawPicturePartClipped(Surface, X, Y, SKIN_PICTURE, Rect.x, Rect.y, Rect.width, Rect.height, ClipRect);
      return;
    }
    TileSkin(Rect, X, Y, Width, Height, 0, 0, [&](int ToX, int ToY, int FromX, int FromY, int W, int H) {
      DrawPicturePartClipped(Surface, ToX, ToY, SKIN_PICTURE, FromX, FromY, W, H, ClipRect);
    });
  }
  ORVEK_CATCH("skin", Skin, "", 0)
}

namespace {

// The line is a parameter so that the exception names the method that was called and not this
// helper.
[[noreturn]] void NotPossible(int Line) { throw TMyException(__FILE__, Line, "not possible"); }

// ---------------------------------------------------------------------------
// Deferred deletion.

int EventDepth = 0;
// True while FlushDeferredDeletions destroys components. EventDepth is already 0 by then, so
// DeleteComponent needs this second flag to know that it must still queue.
bool Flushing = false;
// A static inside a function is built at its first use, so the list exists no matter which other
// static object asks for it first.
std::vector<CGUIComponent*>& DeferredDeletions() {
  static std::vector<CGUIComponent*> List;
  return List;
}

// Destroys the queued components. A nested call returns at once; whatever it would have handled is
// picked up by the loop that is already running.
void FlushDeferredDeletions() {
  if (Flushing) return;
  Flushing = true;
  std::vector<CGUIComponent*>& List = DeferredDeletions();
  // A destructor may hand further components to DeleteComponent, which appends them to List.
  // Swapping the entries into Batch first keeps the inner loop's vector unchanged, and the outer
  // loop repeats until a round has added nothing.
  while (!List.empty()) {
    std::vector<CGUIComponent*> Batch;
    Batch.swap(List);
    for (CGUIComponent* Component : Batch) delete Component;
  }
  Flushing = false;
}

// A point (X, Y) of the composite lies on Child: 0 <= X - OffsetX <=
// Width - 1 and the same for y. Wide, so that no offset can wrap.
bool IsUnderPoint(const CGUIComponent* Child, int X, int Y) {
  const int64_t RX = int64_t{X} - Child->OffsetX;
  const int64_t RY = int64_t{Y} - Child->OffsetY;
  return RX >= 0 && RX < Child->Width && RY >= 0 && RY < Child->Height;
}

}  // namespace

// Opens one level of event handling. Scopes nest: a click routed through two composites holds two
// at the same time.
TGUIEventScope::TGUIEventScope() { ++EventDepth; }

// Only the outermost scope destroys the queued components. With two open scopes the inner one
// brings the depth from 2 to 1 and leaves the queue alone, since callers further up may still use
// those components.
TGUIEventScope::~TGUIEventScope() {
  if (--EventDepth == 0) FlushDeferredDeletions();
}

// Takes over the component. During an event it stays valid until the outermost scope ends, so a
// handler can get rid of its own component and still return through it. Pass a component just
// once, because the queue is not searched for duplicates, and detach it from its parent first, as
// deleteChild does.
void DeleteComponent(CGUIComponent* Component) {
  if (Component == nullptr) return;
  if (EventDepth > 0 || Flushing)
    DeferredDeletions().push_back(Component);
  else
    delete Component;
}

// Counts what is waiting now. During a flush the batch being destroyed has left the list, so the
// number then covers later additions only.
int GetNumberOfDeferredDeletions() { return static_cast<int>(DeferredDeletions().size()); }

// Sends the stored event to the target; a null target is a valid "nobody to tell" and does
// nothing. The scope keeps components that the handler deletes alive until the handler has
// returned.
void TGUIEventTarget::fire() const {
  ORVEK_TRY {
    if (Target == nullptr) return;
    TGUIEventScope Scope;
    Target->handleEvent(EventID);
  }
  ORVEK_CATCH("EventID", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// Component.

void CGUIComponent::addChildFirst(CGUIComponent*) { NotPossible(__LINE__); }
// A component without children of its own throws on the child operations. Each stub passes its own
// line, so the report tells which operation was tried.
void CGUIComponent::addChildLast(CGUIComponent*) { NotPossible(__LINE__); }
void CGUIComponent::removeChild(CGUIComponent*) { NotPossible(__LINE__); }
void CGUIComponent::deleteChild(CGUIComponent*) { NotPossible(__LINE__); }
void CGUIComponent::insertChildAfter(CGUIComponent*, CGUIComponent*) { NotPossible(__LINE__); }
void CGUIComponent::swapChildren(CGUIComponent*, CGUIComponent*) { NotPossible(__LINE__); }
bool CGUIComponent::isChild(CGUIComponent*) { NotPossible(__LINE__); }
CGUIComponent* CGUIComponent::getFirstChild() { NotPossible(__LINE__); }
CGUIComponent* CGUIComponent::getLastChild() { NotPossible(__LINE__); }

CGUIComponent* CGUIComponent::getNext() { return Next; }

// The child list is linked forward only, so the sibling before this one is found by walking from
// the parent's first child. The first child gets null. A component without a parent fails the
// check.
CGUIComponent* CGUIComponent::getPrevious() {
  ORVEK_TRY {
    ORVEK_CHECK(Parent!=NULL);
    CGUIComponent* Previous = nullptr;
    for (CGUIComponent* Search = Parent->getFirstChild(); Search != nullptr; Search = Search->Next) {
      if (Search == this) return Previous;
      Previous = Search;
    }
    return nullptr;
  }
  ORVEK_CATCH0()
}

CGUIComposite* CGUIComponent::getParent() { return Parent; }

// Both values are checked before either is stored, so a refused call leaves the old size whole.
// Zero is allowed.
void CGUIComponent::setSize(int NewWidth, int NewHeight) {
  ORVEK_CHECK_TEXT(NewWidth >= 0, "_Width>=0", "_Width", NewWidth, "", 0);
  ORVEK_CHECK_TEXT(NewHeight >= 0, "_Height>=0", "_Height", NewHeight, "", 0);
  Width = NewWidth;
  Height = NewHeight;
}

// The offsets count from the parent's upper left corner, not from the screen, and may be negative.
void CGUIComponent::setPosition(int NewOffsetX, int NewOffsetY) {
  OffsetX = NewOffsetX;
  OffsetY = NewOffsetY;
}

// Defaults for components that have nothing to lay out or to react to. A minimum of 0 sets no
// lower limit in setFittedSize, and the empty handlers let keys, events and moves pass without
// effect.
int CGUIComponent::getMinimumWidth() { return 0; }
int CGUIComponent::getMinimumHeight() { return 0; }
void CGUIComponent::arrangeChildren() {}
bool CGUIComponent::isRemovable() { return true; }
void CGUIComponent::updateDrawingList() {}
void CGUIComponent::fitToHeight(int) {}
void CGUIComponent::handleKey(int) {}
void CGUIComponent::handleEvent(int) {}
void CGUIComponent::handleParentMoved() {}

// Draws the entries of the drawing list in order, so a later one covers an earlier one. X and Y
// are the component's place on the surface, and the entries are relative to it.
void CGUIComponent::draw(int Surface, int X, int Y) {
  // Declared outside the try block so that the catch can report which entry failed.
  int i = 0;
  ORVEK_TRY {
    for (i = 0; i < DrawingListLength; ++i) {
      const TDrawingListEntry& e = DrawingList[static_cast<size_t>(i)];
      // Skin 0 marks an entry that is not in use.
      if (e.skin == 0) continue;
      ORVEK_CHECK_TEXT(e.skin < NumberOfSkins, "DrawingList[i].skin<NumberOfSkins", "DrawingList[i].skin", e.skin, "",
                       0);
      // Skin 1 is special in drawing lists: the area is filled with the background colour from
      // SkinProperties, and the rectangle that the table holds for number 1 is not copied.
      if (e.skin == 1) {
        const TRGBColor Color = SkinProperties.BackgroundColor;
        GetCurrentSurface()->FillRectangle(Surface, TRect{X + e.x, Y + e.y, e.width, e.height}, Color.Red, Color.Green,
                                           Color.Blue, 255);
        continue;
      }
      // A size of 0 x 0 asks for the skin in its natural size. If just one of the two is 0, the
      // entry goes on to DrawSkin, which draws nothing.
      if (e.width == 0 && e.height == 0) {
        const TRect Skin = Skins[e.skin];
        DrawPicturePart(Surface, X + e.x, Y + e.y, SKIN_PICTURE, Skin.x, Skin.y, Skin.width, Skin.height);
        continue;
      }
      // Added in 64 bits, so that a large position plus an offset cannot wrap round to a negative
      // number and be taken for one outside the window.
      const int64_t ToX = int64_t{X} + e.x;
      const int64_t ToY = int64_t{Y} + e.y;
      // DrawSkin would refuse a negative position too, but it knows the final numbers only.
      // Checked here, the message can name the component's origin, the index and the whole entry.
      if (ToX < 0 || ToY < 0) {
        const auto N = [](int64_t Value) { return std::to_string(Value); };
        throw TMyException(__FILE__, __LINE__,
                           "dialog origin outside main window (surface: " + N(Surface) + " x: " + N(X) + " y: " + N(Y) +
                               " DrawingListLength: " + N(DrawingListLength) + " i: " + N(i) + " DrawingList.Skin: " +
                               N(e.skin) + (e.skin == 212 ? " (CONSOLETEXT_CORNER_TOPRIGHT)" : "") +
                               " DrawingList.x: " + N(e.x) + " DrawingList.y: " + N(e.y) +
                               " DrawingList.width: " + N(e.width) + " DrawingList.height: " + N(e.height) +
                               " DrawingList.srcx: " + N(e.srcx) + " DrawingList.srcy: " + N(e.srcy) + ")");
      }
      DrawSkin(Surface, static_cast<int>(ToX), static_cast<int>(ToY), e.width, e.height, e.skin, e.srcx, e.srcy);
    }
  }
  ORVEK_CATCH2(Surface, i)
}

// Replaces the list with Length value-initialised entries; the old ones are lost, and 0 frees the
// array. The new array is created before the length changes, so a failed allocation leaves the old
// list and its length matching.
void CGUIComponent::allocateDrawingList(int Length) {
  ORVEK_CHECK1(Length >= 0, Length);
  DrawingList = Length > 0 ? std::make_unique<TDrawingListEntry[]>(static_cast<size_t>(Length)) : nullptr;
  DrawingListLength = Length;
}

// ---------------------------------------------------------------------------
// Element.

bool CGUIElement::handleMouseMove(int, int) { return true; }
// Returning true means the event is used up, which ends the walk over the siblings in
// CGUIComposite::route. An element therefore shields what lies under it unless a subclass answers
// false.
bool CGUIElement::handleLeftButtonDown(int, int, int) { return true; }
bool CGUIElement::handleLeftButtonUp(int, int, int) { return true; }

// A double click counts as another press unless a subclass treats it differently, so fast repeated
// clicks are not lost.
bool CGUIElement::handleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  return handleLeftButtonDown(X, Y, Modifiers);
}

bool CGUIElement::handleRightButtonUp(int, int, int) { return true; }
bool CGUIElement::handleMouseAction(int, int, int) { return true; }
void CGUIElement::handleMouseIdle(int, int) {}

// Clears the help context and answers false, so the composite goes on to ask other children at
// that point.
bool CGUIElement::handleHelpRequest(int, int) {
  SetHelpContext(0);
  return false;
}

// The argument is ignored: an element captures for itself. Its parent records it and passes the
// capture on towards the root. Without a parent nothing happens.
void CGUIElement::captureMouse(CGUIComponent*) {
  if (Parent != nullptr) Parent->captureMouse(this);
}

// The counterpart of captureMouse. It reaches the composite through Parent, so it has to be called
// while the element is still attached.
void CGUIElement::releaseMouse(CGUIComponent*) {
  if (Parent != nullptr) Parent->releaseMouse(this);
}

// An element keeps no capture record; subclasses that track a drag can end it here.
void CGUIElement::cancelCapture() {}

// ---------------------------------------------------------------------------
// Composite: child list.

CGUIComposite::~CGUIComposite() {
  // Children go now, not deferred: nothing can reach them once their
  // composite is gone.
  while (FirstChild != nullptr) {
    // The child is taken out of the list before it is destroyed, and its Parent is cleared, so
    // code run by its destructor finds neither a half-destroyed parent nor itself among the
    // children.
    CGUIComponent* Child = FirstChild;
    FirstChild = Child->Next;
    if (Capture == Child) Capture = nullptr;
    Child->Parent = nullptr;
    Child->Next = nullptr;
    delete Child;
  }
}

// Returns the address of the pointer that leads to Child, which is either FirstChild or the Next
// of the sibling before it. A caller can unlink the child by writing to it, with no special case
// for the first one. Null means that Child is not in the list.
CGUIComponent** CGUIComposite::findLink(CGUIComponent* Child) {
  for (CGUIComponent** Link = &FirstChild; *Link != nullptr; Link = &(*Link)->Next)
    if (*Link == Child) return Link;
  return nullptr;
}

// The composite owns the child from here on and deletes it in its destructor. A child that already
// has a parent is refused, as it would end up in two lists. The first child is drawn first, so
// beneath its siblings, yet it is the first to be asked about the mouse.
void CGUIComposite::addChildFirst(CGUIComponent* Child) {
  ORVEK_CHECK(Child!=NULL);
  ORVEK_CHECK(Child->Parent==NULL);
  Child->Next = FirstChild;
  FirstChild = Child;
  Child->Parent = this;
}

// Walks the links to the end, so the cost grows with the number of children. An empty list needs
// no special case, because the link then is FirstChild itself.
void CGUIComposite::addChildLast(CGUIComponent* Child) {
  ORVEK_CHECK(Child!=NULL);
  ORVEK_CHECK(Child->Parent==NULL);
  CGUIComponent** Link = &FirstChild;
  while (*Link != nullptr) Link = &(*Link)->Next;
  *Link = Child;
  // A null Next is what ends each walk over the list.
  Child->Next = nullptr;
  Child->Parent = this;
}

// Detaches the child without deleting it; the caller owns it afterwards.
void CGUIComposite::removeChild(CGUIComponent* Child) {
  ORVEK_TRY {
    ORVEK_CHECK(Child!=NULL);
    ORVEK_CHECK(Child->Parent==this);
    if (Child == Capture) {
      // The capture has to go while Child->Parent is still set, because releaseMouse climbs
      // through it; done later, Capture would keep pointing at the removed child. For a child that
      // is a composite, cancelCapture first clears its own Capture, and so the null passed to
      // releaseMouse meets the check there.
      Child->cancelCapture();
      Child->releaseMouse(nullptr);
    }
    CGUIComponent** Link = findLink(Child);
    CGUIComponent* Search = Link != nullptr ? *Link : nullptr;
    ORVEK_CHECK(Search!=NULL);
    *Link = Child->Next;
    Child->Parent = nullptr;
    Child->Next = nullptr;
  }
  ORVEK_CATCH0()
}

// The child leaves the list at once and gets no more events, but during an event its memory is
// released only when the outermost scope ends.
void CGUIComposite::deleteChild(CGUIComponent* Child) {
  ORVEK_TRY {
    removeChild(Child);
    DeleteComponent(Child);
  }
  ORVEK_CATCH0()
}

// Puts Child directly behind Before, or at the front if Before is null. Before must be in this
// list; that is verified before a link is changed, so a failed call leaves the list as it was.
void CGUIComposite::insertChildAfter(CGUIComponent* Before, CGUIComponent* Child) {
  ORVEK_TRY {
    ORVEK_CHECK(Child!=NULL);
    ORVEK_CHECK(Child->Parent==NULL);
    if (Before == nullptr) {
      addChildFirst(Child);
      return;
    }
    CGUIComponent* Search = FirstChild;
    ORVEK_CHECK(Search!=NULL);
    while (Search != nullptr && Search != Before) Search = Search->Next;
    ORVEK_CHECK(Search!=NULL);
    Child->Parent = this;
    Child->Next = Before->Next;
    Before->Next = Child;
  }
  ORVEK_CATCH0()
}

// Exchanges the places of two children in the list, and with them their drawing and mouse order;
// their positions and sizes stay. Passing the same child twice fails, as both then have the same
// sibling before them.
void CGUIComposite::swapChildren(CGUIComponent* Child1, CGUIComponent* Child2) {
  ORVEK_TRY {
    ORVEK_CHECK(Child1!=NULL);
    ORVEK_CHECK(Child2!=NULL);
    ORVEK_CHECK(Child1->Parent==this);
    ORVEK_CHECK(Child2->Parent==this);
    ORVEK_CHECK(FirstChild!=NULL);
    // Child and the sibling before it (null for the first).
    const auto Find = [this](CGUIComponent* Child, CGUIComponent*& Before) {
      // Before ends up as the last sibling passed. If Child is not in the list, the result is null
      // and the caller's check fails.
      Before = nullptr;
      CGUIComponent* Search = FirstChild;
      while (Search != nullptr && Search != Child) {
        Before = Search;
        Search = Search->Next;
      }
      return Search;
    };
    CGUIComponent *Before1, *Before2;
    CGUIComponent* Search1 = Find(Child1, Before1);
    ORVEK_CHECK(Search1!=NULL);
    CGUIComponent* Search2 = Find(Child2, Before2);
    ORVEK_CHECK(Search2!=NULL);
    ORVEK_CHECK(Before1!=Before2);
    if (Before1 == Child2) {
      // Child2 directly before Child1: Child1 takes Child2's place.
      Child2->Next = Child1->Next;
      // With P, Child2, Child1, N in the list, Child2 now leads to N and Child1 to Child2. The
      // step below lets P, or FirstChild, lead to Child1, which gives P, Child1, Child2, N.
      // Neighbours need this separate path because the sibling before one of them is the other,
      // and removing both would lose the anchor.
      Child1->Next = Child2;
      if (Before2 == nullptr)
        FirstChild = Child1;
      else
        Before2->Next = Child1;
    } else if (Before2 == Child1) {
      // The mirror image: Child1 stands directly before Child2. Child2->Next must be read here,
      // before the next line overwrites it.
      Child1->Next = Child2->Next;
      Child2->Next = Child1;
      if (Before1 == nullptr)
        FirstChild = Child2;
      else
        Before1->Next = Child2;
    } else {
      // Neither Before1 nor Before2 is one of the two children, so both stay in the list as
      // anchors. Swapping A and C in A, B, C, D leaves B, D; C goes to the front, giving C, B, D,
      // and A goes after B, giving C, B, A, D. A mouse capture held by either child ends in
      // removeChild.
      removeChild(Child1);
      removeChild(Child2);
      insertChildAfter(Before1, Child2);
      insertChildAfter(Before2, Child1);
    }
  }
  ORVEK_CATCH0()
}

// Looks at direct children only, not at the levels below. Null is no child.
bool CGUIComposite::isChild(CGUIComponent* Component) { return Component != nullptr && findLink(Component) != nullptr; }

CGUIComponent* CGUIComposite::getFirstChild() { return FirstChild; }

// Null for an empty list.
CGUIComponent* CGUIComposite::getLastChild() {
  CGUIComponent* Last = FirstChild;
  while (Last != nullptr && Last->Next != nullptr) Last = Last->Next;
  return Last;
}

CGUIComponent* CGUIComposite::getCapture() { return Capture; }

// The children's offsets are relative and need no change. They are told about the move for the
// sake of those that keep something in absolute coordinates.
void CGUIComposite::setPosition(int NewOffsetX, int NewOffsetY) {
  ORVEK_TRY {
    CGUIComponent::setPosition(NewOffsetX, NewOffsetY);
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next) Child->handleParentMoved();
  }
  ORVEK_CATCH2(NewOffsetX, NewOffsetY)
}

// The composite's own drawing list comes first, then the children from first to last, so children
// lie on top of the background and a later child on top of an earlier one.
void CGUIComposite::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CGUIComponent::draw(Surface, X, Y);
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next)
      Child->draw(Surface, X + Child->OffsetX, Y + Child->OffsetY);
  }
  ORVEK_CATCH1(Surface)
}

// A composite rebuilds nothing of its own here and passes the call down to its children.
void CGUIComposite::updateDrawingList() {
  ORVEK_TRY {
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next) Child->updateDrawingList();
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Composite: mouse routing.

template <typename Slot>
bool CGUIComposite::route(int X, int Y, Slot&& Call) {
  // Finds the receiver of a mouse event and calls it with coordinates relative to that child. The
  // capturing child gets the event wherever the pointer is, so its coordinates may be negative or
  // beyond its size: with a child at offset 10, X 510 arrives as 500. That lets a drag go on
  // outside the component.
  ORVEK_TRY {
    TGUIEventScope Scope;
    if (Capture != nullptr) return Call(Capture, X - Capture->OffsetX, Y - Capture->OffsetY);
    CGUIComponent* Child = FirstChild;
    while (Child != nullptr) {
      // A child at (10, 10) is called with (15, 5) for the point (25, 15). If it answers false,
      // the walk goes on and another child that overlaps the point may take the event. Without a
      // taker the result is false, so the level above can try its next child.
      if (IsUnderPoint(Child, X, Y) && Call(Child, X - Child->OffsetX, Y - Child->OffsetY)) return true;
      // A child that its own handler took out of the list ends the walk.
      if (Child->Parent != this) break;
      // Next is read after the call, so the walk follows changes the handler made to the list.
      // Reading Child is still possible if the handler deleted it, because the scope opened above
      // puts off its destruction.
      Child = Child->Next;
    }
    return false;
  }
  ORVEK_CATCH2(X, Y)
}

// This and the following handlers differ in the method they call; route supplies CX and CY in the
// child's coordinates.
bool CGUIComposite::handleMouseMove(int X, int Y) {
  return route(X, Y, [](CGUIComponent* C, int CX, int CY) { return C->handleMouseMove(CX, CY); });
}

bool CGUIComposite::handleLeftButtonDown(int X, int Y, int Modifiers) {
  return route(X, Y, [=](CGUIComponent* C, int CX, int CY) { return C->handleLeftButtonDown(CX, CY, Modifiers); });
}

bool CGUIComposite::handleLeftButtonUp(int X, int Y, int Modifiers) {
  return route(X, Y, [=](CGUIComponent* C, int CX, int CY) { return C->handleLeftButtonUp(CX, CY, Modifiers); });
}

bool CGUIComposite::handleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  return route(X, Y,
               [=](CGUIComponent* C, int CX, int CY) { return C->handleLeftButtonDoubleClick(CX, CY, Modifiers); });
}

bool CGUIComposite::handleRightButtonUp(int X, int Y, int Modifiers) {
  return route(X, Y, [=](CGUIComponent* C, int CX, int CY) { return C->handleRightButtonUp(CX, CY, Modifiers); });
}

bool CGUIComposite::handleMouseAction(int X, int Y, int Action) {
  return route(X, Y, [=](CGUIComponent* C, int CX, int CY) { return C->handleMouseAction(CX, CY, Action); });
}

// Unlike the other mouse events this one ignores the capture and goes to the first child under the
// pointer. The handler gives no answer, so there is no falling through to a sibling.
void CGUIComposite::handleMouseIdle(int X, int Y) {
  ORVEK_TRY {
    TGUIEventScope Scope;
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next) {
      if (!IsUnderPoint(Child, X, Y)) continue;
      Child->handleMouseIdle(X - Child->OffsetX, Y - Child->OffsetY);
      // Leaves at once, without touching Child or the list again, which the handler may have
      // changed.
      return;
    }
  }
  ORVEK_CATCH2(X, Y)
}

// Asks the children under the point until one has help to offer. The help context is cleared if
// none has. The capture plays no part here.
bool CGUIComposite::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    TGUIEventScope Scope;
    CGUIComponent* Child = FirstChild;
    while (Child != nullptr) {
      if (IsUnderPoint(Child, X, Y) && Child->handleHelpRequest(X - Child->OffsetX, Y - Child->OffsetY)) {
        // Each level that gets an answer adds the child's offset, turning an anchor in the child's
        // coordinates into one in its own. For a child at (10, 10) in a panel at (100, 50), the
        // two levels together add (110, 60).
        HelpAnchor.x += Child->OffsetX;
        HelpAnchor.y += Child->OffsetY;
        return true;
      }
      if (Child->Parent != this) break;
      Child = Child->Next;
    }
    SetHelpContext(0);
    return false;
  }
  ORVEK_CATCH2(X, Y)
}

// ---------------------------------------------------------------------------
// Composite: capture.

void CGUIComposite::captureMouse(CGUIComponent* Component) {
  // Records the child that gets the mouse and repeats this with the parent, so each composite up
  // to the root knows the next step down and route needs no hit test. A second capture fails until
  // the first has been released.
  ORVEK_TRY {
    ORVEK_CHECK(Capture==NULL);
    Capture = Component;
    if (Parent != nullptr) Parent->captureMouse(this);
  }
  ORVEK_CATCH0()
}

// Takes back what captureMouse set up, on this level and on those above. Component must be the
// current holder; anyone else's release fails and leaves the capture standing.
void CGUIComposite::releaseMouse(CGUIComponent* Component) {
  ORVEK_TRY {
    ORVEK_CHECK(Capture==Component);
    Capture = nullptr;
    if (Parent != nullptr) Parent->releaseMouse(this);
  }
  ORVEK_CATCH0()
}

// Works downwards only: the capturing child, and through it the levels below, give up the capture.
// Levels above are not told, so a caller such as removeChild follows up with releaseMouse.
void CGUIComposite::cancelCapture() {
  ORVEK_TRY {
    if (Capture == nullptr) return;
    Capture->cancelCapture();
    Capture = nullptr;
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Composite: layout.

void CGUIComposite::setChildPosition(CGUIComponent* Child, int X, int Y) {
  // Negative coordinates count from the right and bottom edges: with a Width of 176, X = -15
  // becomes 161. The composite must therefore have its size before its children are placed.
  ORVEK_TRY {
    ORVEK_CHECK(Child->Parent==this);
    ORVEK_CHECK1(Width>0, Width);
    ORVEK_CHECK1(Height>0, Height);
    if (X < 0) X = Width + X;
    if (Y < 0) Y = Height + Y;
    Child->setPosition(X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

void CGUIComposite::setChildGeometry(CGUIComponent* Child, int X, int Y, int ChildWidth, int ChildHeight) {
  // Negative X and Y count from the far edges, as in setChildPosition. A size of 0 or less gives
  // the distance to the far edge: with Width 200 and X 4, a ChildWidth of -4 becomes 192 and
  // leaves 4 pixels free on the right, while 0 becomes 196 and reaches the edge. X and Y must be
  // resolved first, since the sizes are worked out from them.
  ORVEK_TRY {
    ORVEK_CHECK(Child->Parent==this);
    ORVEK_CHECK1(Width>0, Width);
    ORVEK_CHECK1(Height>0, Height);
    if (X < 0) X = Width + X;
    if (Y < 0) Y = Height + Y;
    Child->setPosition(X, Y);
    if (ChildWidth <= 0) ChildWidth = ChildWidth + Width - X;
    if (ChildHeight <= 0) ChildHeight = ChildHeight + Height - Y;
    Child->setSize(ChildWidth, ChildHeight);
  }
  ORVEK_CATCH2(ChildWidth, ChildHeight)
}

// Raises the wanted size to the component's minimum before setting it. With Virtual the subclass's
// setSize runs, including any layout it does; without it the numbers are just stored, so an
// override of setSize can use this without calling itself.
void CGUIComposite::setFittedSize(int NewWidth, int NewHeight, bool Virtual) {
  if (NewWidth < getMinimumWidth()) NewWidth = getMinimumWidth();
  if (NewHeight < getMinimumHeight()) NewHeight = getMinimumHeight();
  if (Virtual)
    setSize(NewWidth, NewHeight);
  else
    CGUIComponent::setSize(NewWidth, NewHeight);
}

// Sizes the composite round one child without moving the child. The margins follow the signs of
// setChildGeometry: a positive Left or Top and a negative Right or Bottom count, other values add
// nothing. A child 100 wide with Left 4 and Right -4 asks for 108. The child must already have a
// size.
void CGUIComposite::fitToChild(CGUIComponent* Child, int Left, int Top, int Right, int Bottom, bool Virtual) {
  ORVEK_TRY {
    ORVEK_CHECK(Child!=NULL);
    ORVEK_CHECK_TEXT(Child->getWidth() > 0, "Child->getWidth()>0", "Child->getWidth()", Child->getWidth(), "", 0);
    ORVEK_CHECK_TEXT(Child->getHeight() > 0, "Child->getHeight()>0", "Child->getHeight()", Child->getHeight(), "", 0);
    const int NewWidth = (Left > 0 ? Left : 0) + Child->Width + (Right < 0 ? -Right : 0);
    const int NewHeight = (Top > 0 ? Top : 0) + Child->Height + (Bottom < 0 ? -Bottom : 0);
    setFittedSize(NewWidth, NewHeight, Virtual);
  }
  ORVEK_CATCH0()
}

// Moves the children together so that the leftmost and the topmost start at the margins, then
// derives the composite's size from them. The margins' signs are dropped, so -4 counts as 4.
// Without children nothing changes.
void CGUIComposite::fitToChildrenWithMargins(int Left, int Top, int Right, int Bottom, bool Virtual) {
  ORVEK_TRY {
    if (FirstChild == nullptr) return;
    int LeastX = INT_MAX, LeastY = INT_MAX, MaxRight = 0, MaxBottom = 0;
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next) {
      // The least offset may be negative: with the leftmost child at -6 and a left margin of 4,
      // the children move 10 to the right.
      if (Child->OffsetX < LeastX) LeastX = Child->OffsetX;
      if (Child->OffsetY < LeastY) LeastY = Child->OffsetY;
      if (Child->OffsetX + Child->Width > MaxRight) MaxRight = Child->OffsetX + Child->Width;
      if (Child->OffsetY + Child->Height > MaxBottom) MaxBottom = Child->OffsetY + Child->Height;
    }
    ORVEK_CHECK_TEXT(MaxRight > 0, "Width>0", "Width", MaxRight, "", 0);
    ORVEK_CHECK_TEXT(MaxBottom > 0, "Height>0", "Height", MaxBottom, "", 0);
    ORVEK_CHECK(LeastX<INT_MAX);
    ORVEK_CHECK(LeastY<INT_MAX);
    Left = std::abs(Left);
    Top = std::abs(Top);
    Right = std::abs(Right);
    Bottom = std::abs(Bottom);
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next)
      Child->setPosition(Child->OffsetX + Left - LeastX, Child->OffsetY + Top - LeastY);
    const int NewWidth = MaxRight + Left + Right;
    const int NewHeight = MaxBottom + Top + Bottom;
    setFittedSize(NewWidth, NewHeight, Virtual);
  }
  ORVEK_CATCH0()
}

// With zero margins the leftmost and topmost children move to offset 0.
void CGUIComposite::fitToChildren(bool Virtual) { fitToChildrenWithMargins(0, 0, 0, 0, Virtual); }

// Trims children that reach past the composite's edges. With RemoveCut a child that would have to
// be trimmed is deleted instead. Children entirely inside are left alone.
void CGUIComposite::clipChildren(bool RemoveCut) {
  ORVEK_TRY {
    CGUIComponent* Child = FirstChild;
    while (Child != nullptr) {
      // Must be read now, because deleteChild clears Child->Next when it unlinks the child.
      CGUIComponent* Following = Child->Next;
      int X = Child->OffsetX, Y = Child->OffsetY, W = Child->Width, H = Child->Height;
      bool Cut = false, Changed = false;
      if (Child->OffsetX < 0) {
        // The part left of the edge is taken off the width as X moves to 0: a child at -5 with
        // width 20 becomes one at 0 with width 15.
        W = Child->Width + Child->OffsetX;
        X = 0;
        Cut = Changed = true;
      }
      if (Child->OffsetY < 0) {
        H = Child->Height + Child->OffsetY;
        Y = 0;
        Cut = Changed = true;
      }
      if (Child->OffsetX + Child->Width > Width) {
        // In a composite 100 wide, a child at 90 with width 20 is cut to 10. One that starts at
        // 110 gets -10 and is deleted below.
        W = Width - Child->OffsetX;
        Cut = Changed = true;
      }
      if (Child->OffsetY + Child->Height > Height) {
        H = Height - Child->OffsetY;
        Cut = Changed = true;
      }
      // A negative size means that the child lies wholly outside, and setSize would refuse it. A
      // child left with exactly 0 stays in the list with an empty area.
      if (W < 0 || H < 0 || (Cut && RemoveCut)) {
        deleteChild(Child);
      } else if (Changed) {
        Child->setPosition(X, Y);
        Child->setSize(W, H);
      }
      Child = Following;
    }
  }
  ORVEK_CATCH1(RemoveCut)
}

// The right and bottom edges count as inside here, unlike in the hit test for mouse events: for a
// child at 10 with width 20, X = 30 still belongs to it. A component that is not a direct child
// gives false.
bool CGUIComposite::isPointInChild(int X, int Y, CGUIComponent* Child) {
  if (Child == nullptr || !isChild(Child)) return false;
  const int64_t Right = int64_t{Child->OffsetX} + Child->Width;
  const int64_t Bottom = int64_t{Child->OffsetY} + Child->Height;
  return Child->OffsetX <= X && X <= Right && Child->OffsetY <= Y && Y <= Bottom;
}

// ---------------------------------------------------------------------------
// Stacked component.

bool TreeHoldsComponent(const CGUIComponent* Root, const CGUIComponent* Address) {
  // Address is compared and never followed, so the question can be asked about a pointer whose
  // component may be gone. Null on either side gives false.
  if (Root == nullptr || Address == nullptr) return false;
  if (Root == Address) return true;
  if (const auto* Composite = dynamic_cast<const CGUIComposite*>(Root)) {
    for (const CGUIComponent* Child = Composite->FirstChild; Child != nullptr; Child = Child->Next)
      if (TreeHoldsComponent(Child, Address)) return true;
  } else if (const auto* Stacked = dynamic_cast<const CGUIStackedComponent*>(Root)) {
    // Searches the whole stack, including members that are not selected at the moment, since the
    // stack owns those too.
    for (const CGUIComponent* Member : Stacked->Members)
      if (TreeHoldsComponent(Member, Address)) return true;
  }
  return false;
}

// The stack owns its members, shown or not, and deletes them directly without queueing.
CGUIStackedComponent::~CGUIStackedComponent() {
  for (CGUIComponent* Member : Members) delete Member;
  Members.clear();
}

// Returns the member's index for use with selectMember. Adding a component again returns the index
// it already has, because a second entry would make the destructor delete it twice.
int CGUIStackedComponent::addMember(CGUIComponent* Component) {
  for (size_t i = 0; i < Members.size(); ++i)
    if (Members[i] == Component) return static_cast<int>(i);
  Members.push_back(Component);
  return static_cast<int>(Members.size()) - 1;
}

// Chooses the member that gets drawn and receives events. A negative index passes the check and
// selects none: the stack then draws nothing and its mouse handlers answer false.
void CGUIStackedComponent::selectMember(int Index, bool AdoptGeometry) {
  ORVEK_TRY {
    // The index is checked before it is stored, so that a wrong one leaves
    // the component as it was.
    const int Count = getNumberOfMembers();
    ORVEK_CHECK2(Index<Count, Index, Count);
    CurrentMember = Index;
    CGUIComponent* Member = getCurrentMember();
    if (Member != nullptr && AdoptGeometry) {
      // The stack takes over the size and place of the member, so the parent's hit test, which
      // looks at the stack, matches what is shown.
      setSize(Member->Width, Member->Height);
      setPosition(Member->OffsetX, Member->OffsetY);
    }
  }
  ORVEK_CATCH2(Index, AdoptGeometry)
}

// Gives the members the stack's parent and offsets; they are not in the parent's child list
// themselves. A member that captures the mouse hands itself to that parent, which then subtracts
// the member's own offsets, so these have to equal the stack's. Members not selected are updated
// too and are ready when chosen.
void CGUIStackedComponent::syncMembers() {
  for (CGUIComponent* Member : Members) {
    if (Member == nullptr) continue;
    Member->Parent = Parent;
    Member->OffsetX = OffsetX;
    Member->OffsetY = OffsetY;
  }
}

// Null if the index is out of range, or if the member stored there is null.
CGUIComponent* CGUIStackedComponent::getCurrentMember() const {
  if (CurrentMember < 0 || CurrentMember >= getNumberOfMembers()) return nullptr;
  return Members[static_cast<size_t>(CurrentMember)];
}

// Passes a call to the current member and returns its result, or Otherwise if there is none.
// Methods without a result pass void() as Otherwise, which makes the return statement valid in
// them as well.
#define ORVEK_FORWARD(Call, Otherwise)           \
  do {                                           \
    CGUIComponent* Member_ = getCurrentMember(); \
    if (Member_ == nullptr) return Otherwise;    \
    return Member_->Call;                        \
  } while (0)

void CGUIStackedComponent::addChildFirst(CGUIComponent* Child) { ORVEK_FORWARD(addChildFirst(Child), void()); }
void CGUIStackedComponent::addChildLast(CGUIComponent* Child) { ORVEK_FORWARD(addChildLast(Child), void()); }
void CGUIStackedComponent::removeChild(CGUIComponent* Child) { ORVEK_FORWARD(removeChild(Child), void()); }
void CGUIStackedComponent::deleteChild(CGUIComponent* Child) { ORVEK_FORWARD(deleteChild(Child), void()); }
void CGUIStackedComponent::insertChildAfter(CGUIComponent* Before, CGUIComponent* Child) {
  ORVEK_FORWARD(insertChildAfter(Before, Child), void());
}
void CGUIStackedComponent::swapChildren(CGUIComponent* Child1, CGUIComponent* Child2) {
  ORVEK_FORWARD(swapChildren(Child1, Child2), void());
}
bool CGUIStackedComponent::isChild(CGUIComponent* Component) { ORVEK_FORWARD(isChild(Component), false); }
CGUIComponent* CGUIStackedComponent::getPrevious() { ORVEK_FORWARD(getPrevious(), nullptr); }
// The minimum sizes, arrangeChildren and isRemovable are answered for the stack itself and not by
// the member. isRemovable is false here, where the base class says true.
int CGUIStackedComponent::getMinimumWidth() { return 0; }
int CGUIStackedComponent::getMinimumHeight() { return 0; }
void CGUIStackedComponent::arrangeChildren() {}
bool CGUIStackedComponent::isRemovable() { return false; }
void CGUIStackedComponent::draw(int Surface, int X, int Y) { ORVEK_FORWARD(draw(Surface, X, Y), void()); }
void CGUIStackedComponent::updateDrawingList() {}
// With no member selected the mouse handlers answer false, so the parent goes on to the next child
// under the point.
bool CGUIStackedComponent::handleMouseMove(int X, int Y) { ORVEK_FORWARD(handleMouseMove(X, Y), false); }
bool CGUIStackedComponent::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_FORWARD(handleLeftButtonDown(X, Y, Modifiers), false);
}
bool CGUIStackedComponent::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_FORWARD(handleLeftButtonUp(X, Y, Modifiers), false);
}
bool CGUIStackedComponent::handleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  ORVEK_FORWARD(handleLeftButtonDoubleClick(X, Y, Modifiers), false);
}
bool CGUIStackedComponent::handleRightButtonUp(int X, int Y, int Modifiers) {
  ORVEK_FORWARD(handleRightButtonUp(X, Y, Modifiers), false);
}
bool CGUIStackedComponent::handleMouseAction(int X, int Y, int Action) {
  ORVEK_FORWARD(handleMouseAction(X, Y, Action), false);
}
void CGUIStackedComponent::handleMouseIdle(int X, int Y) { ORVEK_FORWARD(handleMouseIdle(X, Y), void()); }
bool CGUIStackedComponent::handleHelpRequest(int X, int Y) { ORVEK_FORWARD(handleHelpRequest(X, Y), false); }
void CGUIStackedComponent::handleKey(int Key) { ORVEK_FORWARD(handleKey(Key), void()); }
void CGUIStackedComponent::handleEvent(int EventID) { ORVEK_FORWARD(handleEvent(EventID), void()); }
void CGUIStackedComponent::handleParentMoved() { ORVEK_FORWARD(handleParentMoved(), void()); }
void CGUIStackedComponent::captureMouse(CGUIComponent* Component) { ORVEK_FORWARD(captureMouse(Component), void()); }
void CGUIStackedComponent::releaseMouse(CGUIComponent* Component) { ORVEK_FORWARD(releaseMouse(Component), void()); }
void CGUIStackedComponent::cancelCapture() { ORVEK_FORWARD(cancelCapture(), void()); }

#undef ORVEK_FORWARD

// ---------------------------------------------------------------------------
// Object timers.

namespace {

// The registered timers. A slot is null when free, and it is used again for a later timer. The
// list does not own the timers; each one takes itself out in its destructor.
TStaticObject<TGrowableArray<CObjectTimer*>> ObjectTimerList(EStaticSource::GUI, 1, [] {
  return TGrowableArray<CObjectTimer*>(0, 0, 2, nullptr);
});

// The clock of the previous TickObjectTimers, 64-bit like the clock itself.
int64_t PreviousTickClock = 0;
// False until the first tick, which has no earlier clock value to measure from.
bool TickedBefore = false;

// While TickObjectTimers walks the list: the timers that were registered
// during the walk. They start counting at the next tick.
bool TimerWalkRunning = false;
// Emptied at the end of each walk. The pointers serve for comparison only.
std::vector<const CObjectTimer*> TimersRegisteredDuringWalk;

bool RegisteredDuringWalk(const CObjectTimer* Timer) {
  for (const CObjectTimer* New : TimersRegisteredDuringWalk)
    if (New == Timer) return true;
  return false;
}

// The timer whose event is being fired, and whether its handler deleted it.
CObjectTimer* FiringTimer = nullptr;
// Kept outside the timer because a deleted timer has no members left in which tick could look this
// up.
bool FiringTimerDeleted = false;

}  // namespace

TGrowableArray<CObjectTimer*>& GetObjectTimerList() { return *ObjectTimerList; }

// Tenths are tenths of a second: 300 become 30000 ms. The product is formed in 64 bits and limited
// to the range of int. A time of 0 creates a timer that is finished from the start and never
// fires. A negative time is not counted down, so such a timer fires on each tick until it is
// deleted.
CObjectTimer::CObjectTimer(int Tenths, CGUIComponent* TargetComponent, int EventID) {
  ORVEK_TRY {
    const int64_t Ms = int64_t{Tenths} * 100;
    RemainingMs = Ms > INT_MAX ? INT_MAX : Ms < INT_MIN ? INT_MIN : static_cast<int>(Ms);
    Target = TGUIEventTarget{TargetComponent, EventID};
    if (Tenths != 0) {
      registerTimer();
      Active = true;
    }
  }
  ORVEK_CATCH1(Tenths)
}

CObjectTimer::~CObjectTimer() {
  // Tells a tick that is running further up the stack that this object is gone and must not be
  // touched.
  if (FiringTimer == this) FiringTimerDeleted = true;
  unregisterTimer();
  Active = false;
}

// A remaining time below 0 is not finished; exactly 0 is the end mark.
bool CObjectTimer::isFinished() const { return !Active || RemainingMs == 0; }

void CObjectTimer::registerTimer() {
  // Noted before a slot is chosen, as the free slot may lie ahead of the walk. Without the note
  // the new timer would be ticked in the same round and lose time that passed before it was
  // created.
  if (TimerWalkRunning) TimersRegisteredDuringWalk.push_back(this);
  TGrowableArray<CObjectTimer*>& List = GetObjectTimerList();
  for (int i = List.min; i <= List.max; ++i) {
    if (List.at(i) == nullptr) {
      List.at(i) = this;
      return;
    }
  }
  // No free slot was found, so the list grows by one.
  List.at(List.max + 1) = this;
}

// Empties the slot without moving the others, so the index of a running walk stays right. A timer
// that is not in the list is ignored, which the destructor relies on when the timer has already
// run out.
void CObjectTimer::unregisterTimer() {
  TGrowableArray<CObjectTimer*>& List = GetObjectTimerList();
  for (int i = List.min; i <= List.max; ++i) {
    if (List.at(i) == this) {
      List.at(i) = nullptr;
      return;
    }
  }
}

// Counts the time down and then fires the event. The event comes with each tick and not just at
// the end, so the target can show progress; it finds the reduced time already in RemainingMs.
void CObjectTimer::tick(int64_t ElapsedMs) {
  ORVEK_TRY {
    if (!Active) return;
    if (RemainingMs > 0) {
      // With 50 ms left and 80 elapsed the difference is -30 and is stored as 0. A negative
      // remainder must not be kept, because it would turn the timer into one that never ends.
      const int64_t Left = int64_t{RemainingMs} - ElapsedMs;
      RemainingMs = Left < 0 ? 0 : static_cast<int>(Left);
    }
    CObjectTimer* const OuterTimer = FiringTimer;
    const bool OuterDeleted = FiringTimerDeleted;
    FiringTimer = this;
    FiringTimerDeleted = false;
    try {
      // The handler may lead to another timer's tick. That is why the outer timer and its flag are
      // kept in locals and put back afterwards.
      Target.fire();
    } catch (...) {
      // Restored on a failure too; otherwise FiringTimer would go on naming this timer after its
      // tick has ended.
      FiringTimer = OuterTimer;
      FiringTimerDeleted = OuterDeleted;
      throw;
    }
    const bool Deleted = FiringTimerDeleted;
    FiringTimer = OuterTimer;
    FiringTimerDeleted = OuterDeleted;
    // The owner's handler may delete the timer; then nothing of it is left
    // to update.
    if (Deleted) return;
    if (RemainingMs == 0) {
      // The slot is freed only after the last event, so the target has been told about the end
      // before the timer becomes inactive.
      unregisterTimer();
      Active = false;
    }
  }
  ORVEK_CATCH("elapsed", ElapsedMs, "", 0)
}

// Gives each registered timer the time since the previous call, so the countdown follows the clock
// and not the number of calls: clock values of 1000 and then 1050 count as 50 ms.
void TickObjectTimers() {
  int Slot = -1;
  ORVEK_TRY {
    TGUIEventScope Scope;
    const int64_t Now = GetElapsedMilliseconds();
    if (!TickedBefore) {
      // On the first call this makes the elapsed time 0. Otherwise the timers would be charged
      // with the whole time the clock had been running.
      PreviousTickClock = Now;
      TickedBefore = true;
    }
    const int64_t ElapsedMs = Now - PreviousTickClock;
    PreviousTickClock = Now;
    struct TWalk {
      // Set and reset by an object, so that the walk is also closed properly when a handler
      // throws.
      TWalk() { TimerWalkRunning = true; }
      ~TWalk() {
        TimerWalkRunning = false;
        TimersRegisteredDuringWalk.clear();
      }
    } Walk;
    // Slots are read anew each time: a handler may delete timers or create
    // new ones (which may grow the list).
    TGrowableArray<CObjectTimer*>& List = GetObjectTimerList();
    for (Slot = List.min; Slot <= List.max; ++Slot) {
      // The slot can be null if the timer has finished or was deleted, perhaps by a handler
      // earlier in this same walk.
      CObjectTimer* Timer = List.at(Slot);
      if (Timer != nullptr && !Timer->isFinished() && !RegisteredDuringWalk(Timer)) Timer->tick(ElapsedMs);
    }
  }
  ORVEK_CATCH("Slot", Slot, "", 0)
}

// ---------------------------------------------------------------------------
// Key shortcuts.

namespace {

TStaticObject<TGrowableArray<TKeyShortcut>> ShortcutList(EStaticSource::GUI, 2,
                                                         [] { return TGrowableArray<TKeyShortcut>(0, 50, 10); });
// The entries in use are 0 to NumberOfShortcuts - 1 without gaps; places above that are spare.
int NumberOfShortcuts = 0;

}  // namespace

TGrowableArray<TKeyShortcut>& GetShortcutList() { return *ShortcutList; }
int GetNumberOfShortcuts() { return NumberOfShortcuts; }

// A key has one target: registering it again replaces the old one. Keys are compared as they are
// with the output of FoldShortcutKey, so register them in that form, with a capital letter and
// without GUIKEY_SHIFT. A shortcut stored under 'a' would never be found, because a typed 'a' is
// looked up as 'A'.
void RegisterShortcut(int Key, CGUIComponent* Target, int EventID) {
  ORVEK_TRY {
    TGrowableArray<TKeyShortcut>& List = GetShortcutList();
    for (int i = 0; i < NumberOfShortcuts; ++i) {
      if (List.at(i).Key == Key) {
        List.at(i).Target = TGUIEventTarget{Target, EventID};
        return;
      }
    }
    List.at(NumberOfShortcuts) = TKeyShortcut{Key, TGUIEventTarget{Target, EventID}};
    ++NumberOfShortcuts;
  }
  ORVEK_CATCH2(Key, EventID)
}

// Forgets the key's target; a key that is not registered is ignored.
void UnregisterShortcut(int Key) {
  ORVEK_TRY {
    TGrowableArray<TKeyShortcut>& List = GetShortcutList();
    for (int i = 0; i < NumberOfShortcuts; ++i) {
      if (List.at(i).Key != Key) continue;
      // The last entry fills the gap, which keeps the used part dense but changes the order. Order
      // does not matter, since a key occurs once. If the removed entry is itself the last, it is
      // copied onto itself and then cleared.
      List.at(i) = List.at(NumberOfShortcuts - 1);
      List.at(NumberOfShortcuts - 1) = TKeyShortcut{};
      --NumberOfShortcuts;
      return;
    }
  }
  ORVEK_CATCH1(Key)
}

// Brings a key into the form used for lookup: Shift is dropped and a small letter becomes a
// capital, so 'q' (113) turns into 'Q' (81). The letter test looks at the low nine bits alone, and
// subtracting 32 there leaves the higher bits as they were, so other modifiers still tell
// shortcuts apart.
int FoldShortcutKey(int Key) {
  Key &= ~GUIKEY_SHIFT;
  if (In(Key & 0x1FF, 'a', 'z')) Key -= 32;
  return Key;
}

// Fires the target registered for the key and answers whether there was one. The answer is true
// even if the stored target is null, so such a key still counts as used.
bool DispatchShortcut(int Key) {
  int Index = -1;
  ORVEK_TRY {
    TGUIEventScope Scope;
    const int Folded = FoldShortcutKey(Key);
    TGrowableArray<TKeyShortcut>& List = GetShortcutList();
    for (Index = 0; Index < NumberOfShortcuts; ++Index) {
      if (List.at(Index).Key != Folded) continue;
      // A copy, because the handler may register or remove shortcuts and thereby move or clear the
      // entry while it is in use.
      const TGUIEventTarget Target = List.at(Index).Target;
      Target.fire();
      return true;
    }
    return false;
  }
  ORVEK_CATCH2(Key, Index)
}

// ---------------------------------------------------------------------------
// GUI look.

TSkinProperties SkinProperties;

// Sets the look back to its defaults, which drops whatever InitGUILook has filled in.
void InitGUILookRecords() { SkinProperties = TSkinProperties(); }

namespace {

TStaticAction GUILookRecords(EStaticSource::GUI, 3, InitGUILookRecords);

// Shortens the assignments below; the arguments follow the order of TTextStyle's fields.
constexpr TTextStyle Style(int Font, int Red, int Green, int Blue, int Alignment) {
  return TTextStyle{Font, Red, Green, Blue, Alignment};
}

}  // namespace

// Fills SkinProperties with constants. Many rectangles have the form that setChildGeometry takes:
// {4, 15, -4, -4} describes a child at (4, 15) that ends 4 pixels before the right and bottom
// edges. Order matters where one record is copied from another: the later report steps take over
// the first step's record, and the market dialog's label style is read from LabelText, so the
// sources have to be set before. Drawing lists that use skin 1 get their fill from
// BackgroundColor.
void InitGUILook() {
  ORVEK_TRY {
    TSkinProperties& L = SkinProperties;
    const TPoint Hotspots[6] = {{0, 0}, {4, 9}, {6, 10}, {9, 9}, {9, 9}, {6, 6}};
    for (int Kind = 0; Kind < 6; ++Kind) L.MousePointer.Hotspot[Kind] = Hotspots[Kind];

    L.Tooltip.TextStyle = Style(1, 64, 64, 64, LEFT_ALIGN);
    L.Tooltip.Spacing = 4;
    L.Tooltip.BackgroundColor = {192, 192, 192};
    L.Tooltip.FrameColor = {0, 0, 0};

    L.TargetMarks.Hover = {248, 248, 248};
    L.TargetMarks.Attacked = {224, 64, 64};
    L.TargetMarks.Followed = {64, 224, 64};
    L.TargetMarks.AttackedHover = {248, 164, 164};
    L.TargetMarks.FollowedHover = {180, 248, 180};

    L.ContextMenu.ShortcutSpacing = 40;
    L.ContextMenu.Margins = {4, 4, -4, -4};
    L.ContextMenu.TextStyle = Style(2, 224, 224, 224, LEFT_ALIGN);
    L.ContextMenu.SeparatorHeight = 8;
    L.ContextMenu.HighlightColor = {128, 128, 128};
    L.ContextMenu.Inset = 2;

    L.TitleWindow.Size = {86, 170};
    L.TitleWindow.Position = {25, -226};
    for (int Button = 0; Button < 6; ++Button) L.TitleWindow.Buttons[Button] = {0, 30 * Button};
    L.TitleWindow.FrameMargin = 10;
    // The corners are 57 to 60 (top left, top right, bottom left, bottom
    // right), the edges 61 to 64 (left, right, top, bottom); the frame takes
    // them by position.
    const int TitleFrame[8] = {57, 63, 58, 61, 62, 59, 64, 60};
    std::copy(std::begin(TitleFrame), std::end(TitleFrame), L.TitleWindow.FrameSkins);
    L.TitleWindow.BackgroundSkin = 65;
    L.MainWindow.SeparatorHeight = 5;
    L.MapFrame.Border = 5;
    L.MapWindow.CornerButton = {-35, 5, 32, 32};
    L.LenshelpWindow.MinimumWidth = 43;
    L.LenshelpWindow.MinimumHeight = 43;
    L.LenshelpWindow.TextLimit = {322, 447};
    L.LenshelpWindow.Text = {4, 4, -4, -4};
    L.LenshelpWindow.InsetX = 4;
    L.LenshelpWindow.InsetY = 3;

    L.PopupMargin = 3;
    L.TutorialHint.Size = {400, 340};
    L.ContentWindowWidth = 176;
    L.SidePanelColor = {0, 0, 0};

    L.ContentWindow.Icon = {4, 2, 12, 12};
    L.ContentWindow.CloseButton = {-15, 2};
    L.ContentWindow.MinimizeButton = {-28, 2};
    L.ContentWindow.ExtraButton = {-39, 2};
    L.ContentWindow.Title = {20, 4, -41, 10};
    L.ContentWindow.TitleStyle = Style(4, 144, 144, 144, LEFT_ALIGN);
    L.ContentWindow.MinimizedHeight = 19;
    L.ContentWindow.Body = {4, 15, -4, -4};
    L.ContentWindow.ResizeGrip = {3, -16, 13, 13};
    L.ContentWindow.ResizeEdge = {0, -4, 0, 0};
    L.ContentWindow.ContainerIconColor = {56, 56, 56};

    L.AutomapWindow.Height = 117;
    L.AutomapWindow.MapFrame = {8, 4, 108, 108};
    const int InventoryArea[7] = {181, 124, 4, 8, 4, 0, 164};
    for (int i = 0; i < 7; ++i) L.InventoryArea.Layout[i] = InventoryArea[i];
    L.StoreButtonWindow.StoreButton = {30, 2};
    L.StoreButtonWindow.StoreButtonHighlighted = {29, 1};
    L.StoreButtonWindow.SecondButton = {124, 2};
    L.StoreButtonWindow.QuestionText = {8, 3};
    L.StoreButtonWindow.QuestionStyle = Style(3, 255, 255, 255, LEFT_ALIGN);
    L.StoreButtonWindow.YesButton = {74, 2};
    L.StoreButtonWindow.NoButton = {124, 2};
    L.InventoryWindow.Size = {108, 182};
    for (int Slot = 0; Slot < 10; ++Slot) L.InventoryWindow.EmptySlotSkins[Slot] = 100 + Slot;
    for (TSkinProperties::TLabelledValue* Box : {&L.Capacity, &L.Soulpoints}) {
      // Both boxes get the same layout. Skin 110 is 34 pixels wide, so x 17 is its middle, about
      // which label and value are centred.
      Box->Label = {17, 2};
      Box->LabelStyle = Style(3, 255, 255, 255, CENTER_ALIGN);
      Box->Value = {17, 11};
      Box->ValueStyle = Style(4, 176, 176, 176, CENTER_ALIGN);
    }
    L.PlayerStates.IconSpacing = 10;
    L.PlayerStates.LargeRow = {2, 2};
    L.PlayerStates.SmallRow = {2, 2};
    L.ObjectCountText = Style(2, 192, 192, 192, RIGHT_ALIGN);
    L.SmallInventoryWindow.Height = 78;

    L.StatusWindow.Height = 32;
    L.StatusWindow.HitpointsIcon = {9, 5};
    L.StatusWindow.ManaIcon = {9, 18};
    L.StatusWindow.HitpointsBar = {26, 4, 90, 11};
    L.StatusWindow.ManaBar = {26, 17, 90, 11};
    L.StatusWindow.HitpointsText = {127, 5};
    L.StatusWindow.ManaText = {127, 18};
    L.StatusWindow.TextStyle = Style(4, 176, 176, 176, LEFT_ALIGN);

    L.ButtonWindow.Height = 26;
    L.ButtonWindow.ButtonY = 3;
    const int ButtonX[7] = {8, 30, 52, 74, 96, 124, 146};
    for (int i = 0; i < 7; ++i) L.ButtonWindow.ButtonX[i] = ButtonX[i];
    L.ContainerWindow.SlotsPerRow = 4;
    L.ContainerWindow.Slot = {34, 34};
    L.ContainerWindow.SlotDistance = 37;
    L.ContainerWindow.Grid = {4, 7};
    L.ContainerWindow.Count = {8, 5};
    L.ContainerWindow.MinimumHeight = 41;
    L.ContainerWindow.ExtraHeight = 24;
    L.ContainerWindow.FooterHeight = 2;
    L.SkillsWindow.TextStyle = Style(4, 176, 176, 176, LEFT_ALIGN);
    L.AttackWindow.EntryHeight = 22;
    L.TradeWindow.PreviewSlot = {34, 34};

    L.BuddylistWindow.LineHeight = 16;
    L.BuddylistWindow.Logo = {2, 2};
    L.BuddylistWindow.LogoSize = {12, 12};
    L.BuddylistWindow.NamePosition = {20, 4};
    L.BuddylistWindow.NameWidth = 132;
    L.BuddylistWindow.NameStyle = Style(4, 224, 224, 224, LEFT_ALIGN);
    L.BuddylistWindow.OfflineColor = {248, 96, 96};
    L.BuddylistWindow.OnlineColor = {96, 248, 96};
    L.BuddylistWindow.JustLoggedInColor = {248, 248, 248};
    L.BuddylistWindow.ThirdStateColor = {255, 152, 84};
    L.BuddylistWindow.ExtraHeight = 10;
    L.NPCTradeWindow.LabelStyle = Style(4, 176, 176, 176, LEFT_ALIGN);
    L.NPCTradeWindow.BuyTab = {74, 4};
    L.NPCTradeWindow.SellTab = {121, 4};

    L.ScrollBar.MinimumHeight = 14;
    L.ScrollBar.Width = 12;
    L.ButtonScrollBar.MinimumHeight = 38;
    L.ButtonScrollBar.Width = 12;
    L.Slider.MinimumWidth = 14;
    L.ButtonSlider.Height = 12;
    L.ButtonSlider.MinimumWidth = 38;
    L.Buttons.TextStyle = Style(3, 255, 255, 255, CENTER_ALIGN);
    L.Buttons.DisabledTextStyle = Style(3, 192, 192, 192, CENTER_ALIGN);
    L.Buttons.PressedOffset = 1;
    L.Buttons.Texture = {2, 2};
    L.CheckBox.Item = {6, 5};
    L.CheckBox.Label = {24, 4, -10, -6};
    L.CheckBox.TextStyle = Style(4, 176, 176, 176, LEFT_ALIGN);
    L.CheckBox.DisabledTextStyle = Style(4, 112, 112, 112, LEFT_ALIGN);
    L.SpriteResizer.Inset = 1;
    L.Edit.BackgroundColor = {54, 54, 54};
    L.Edit.DisabledBackgroundColor = {71, 71, 71};
    L.Edit.CursorColor = {255, 255, 255};
    L.Edit.TextStyle = Style(4, 224, 224, 224, LEFT_ALIGN);
    L.Edit.ReadOnlyTextStyle = Style(4, 176, 176, 176, LEFT_ALIGN);
    L.Edit.SelectionColor = {128, 128, 128};
    L.Edit.Margin = 3;
    L.BackgroundColor = {64, 64, 64};
    L.Text = Style(4, 176, 176, 176, LEFT_ALIGN);
    L.ListBox.Inset = 3;
    L.ListBox.SelectionColor = {88, 88, 88};
    L.ListBox.SelectionBorder = 1;
    L.GreyText = Style(4, 128, 128, 128, LEFT_ALIGN);
    L.WarningText = Style(4, 200, 125, 125, LEFT_ALIGN);

    L.CooldownBar.Margin = 3;
    L.CooldownBar.Border = 1;
    L.CooldownBar.LightColor = {116, 116, 116};
    L.CooldownBar.DarkColor = {32, 32, 32};
    L.CooldownBar.IconWidth = 20;
    L.CooldownBar.IconHeight = 20;
    L.CooldownBar.ProgressBarWidth = 20;
    L.CooldownBar.ProgressBarHeight = 2;
    L.CooldownBar.RemainingColor = {255, 255, 255};
    L.CooldownBar.ElapsedColor = {0, 0, 0};
    L.CooldownBar.GroupSpacing = 2;
    L.CooldownBar.Step = 25;

    L.ConsoleWindow.TabHeight = 30;
    L.ConsoleWindow.MinimumHeight = 136;
    L.ConsoleTextWindow.Text = {5, 5, -17, -5};
    L.ConsoleTextWindow.SelectionColor = {128, 128, 128};
    L.ConsoleTextWindow.ChannelInputStyle = Style(4, 160, 160, 255, LEFT_ALIGN);
    L.ConsoleTab.Size = {96, 18};
    L.ConsoleTab.ActiveSkin = 228;
    L.ConsoleTab.InactiveSkin = 229;
    L.ConsoleTab.Caption = {48, 4};
    L.ConsoleTab.CaptionWidth = 96 - 2 * 4;
    L.ConsoleTab.ActiveStyle = Style(2, 224, 224, 224, CENTER_ALIGN);
    L.ConsoleTab.InactiveStyle = Style(2, 128, 128, 128, CENTER_ALIGN);
    L.ConsoleTab.NewsStyle = Style(2, 248, 96, 96, CENTER_ALIGN);
    L.ConsoleTab.NewsFlashStyle = Style(2, 248, 248, 248, CENTER_ALIGN);

    L.ModalDialog.MinimumWidth = 162;
    L.ModalDialog.MinimumHeight = 68;
    L.ModalDialog.Caption = {5, 5, -5, 10};
    L.ModalDialog.CaptionStyle = Style(4, 144, 144, 144, CENTER_ALIGN);
    L.ModalDialog.ButtonRight = -6;
    L.ModalDialog.ButtonBottom = -30;
    L.ModalDialog.ButtonSpacing = 10;
    L.ModalDialog.Separator = {13, -40, -13, 2};
    L.ModalDialog.Content = {18, 32, -18, -60};
    L.MessageText = Style(4, 192, 192, 192, LEFT_ALIGN);
    L.LabelText = Style(4, 192, 192, 192, LEFT_ALIGN);
    L.ServerModalDialog.Size = {212, 68};
    L.ServerModalDialog.MinimumLines = 3;
    L.ServerModalDialog.MaximumLines = 10;

    L.EnterGameDialog.Size = {200, 115};
    L.WaitDialog.ProgressBarSpacing = 13;
    L.SelectCharacterDialog.Size = {300, 302};
    L.MoveObjectsDialog.Size = {200, 44};
    L.SelectOutfitDialog.Size = {461, 267};
    L.EditTextDialog.Size = {250, 191};
    L.EditListDialog.Size = {250, 177};
    L.IgnoreListDialog.Size = {498, 272};
    L.BugreportDialog.Size = {250, 212};
    L.InfoDialog.Size = {190, 111};
    L.ExportDataSuccessfulDialog.Size = {350, 111};
    L.ChannelDialog.Size = {200, 163};
    L.ChannelDialog.Prompt = {0, 0, 0, 14};
    L.ChannelDialog.List = {0, 15, 0, 104};
    L.ChannelDialog.NameLabel = {0, 132, 0, 14};
    L.ChannelDialog.NameEdit = {0, 147, 0, 16};
    L.ChannelInvitationDialog.Size = {225, 31};
    L.AddBuddyDialog.Size = {200, 31};
    L.EditBuddyDialog.Size = {250, 174};
    L.QuestLogDialog.Size = {300, 268};
    L.QuestLineDialog.Size = {300, 268};
    L.DownloadDialog.Size = {250, 29};
    L.HelpMenu.Size = {226, 185};
    L.HelpMenu.ColumnX[0] = 0;
    L.HelpMenu.ColumnX[1] = 99;
    L.HelpMenu.RowDistance = 33;
    L.TutorialHintMenuDialog.Size = {275, 258};
    L.EditAutomapFlagDialog.Size = {250, 97};
    L.OptionsMenu.Size = {350, 266};
    L.OptionsMenu.ColumnX[0] = 0;
    L.OptionsMenu.ColumnX[1] = 99;
    L.GeneralOptionsDialog.Size = {210, 352};
    L.GraphicsOptionsDialog.Size = {200, 185};
    L.AdvancedGraphicsOptionsDialog.Size = {230, 277};
    L.ConsoleOptionsDialog.Size = {280, 232};
    L.HotkeyOptionsDialog.Size = {251, 341};
    L.ErrorFileEntryDialog.Size = {475, 284};
    L.ReportStep1Dialog.Size = {512, 356};
    // The later steps take their size from the first.
    L.ReportStep2Dialog = L.ReportStep1Dialog;
    L.ReportStep3Dialog = L.ReportStep1Dialog;
    L.MarketBrowseOffersDialog.Size = {512, 356};
    L.MarketBrowseOffersDialog.LabelText = L.LabelText;
    L.MarketOwnOffersDialog.Size = {512, 356};
    L.UnjustPointsWindow.BodyHeight = 52;
    L.UnjustPointsWindow.BarHeight = 5;
    L.SurveyInvitationDialog.Size = {400, 175};
    L.IngameShop.Dialog = {514, 374};
    L.IngameShop.SideBar = {155, 374};
    L.IngameShop.ItemDetails = {349, 92};
    L.ImbueDialog.Dialog = {514, 374};
    L.ImbueDialog.ItemDetails = {514, 60};
    L.ImbueDialog.Details = {514, 400};
    L.ImbueDialog.NegativeColor = {248, 96, 96};
    L.ImbueDialog.PositiveColor = {68, 173, 37};
  }
  ORVEK_CATCH0()
}
