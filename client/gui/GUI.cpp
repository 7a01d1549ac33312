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

int NumberOfSkins = 0;
TRect* Skins = nullptr;

namespace {

struct TSkinRecord {
  int Number;
  int x, y, width, height;
};

// The skin rectangles, ending in the record of LASTSKIN. Rows 1 to 7, 9 to
// 12, 31 to 38, 48 to 56 and 408 to 416 are the telling ones of the sheet's
// layout; the others are laid out right of them. The text buttons (21 to 24)
// are as wide as the title screen's button panel, on a row of their own; the
// side windows' frame (165 to 172), the status bars (155, 156, 158, 159) and
// the skulls (300, 301) have their look's sizes, on the row below.
constexpr TSkinRecord SKIN_LIST[] = {
    {0, 0, 0, 0, 0}, {1, 290, 12, 11, 19}, {2, 301, 12, 9, 20}, {3, 329, 10, 13, 22}, {4, 310, 12, 19, 19},
    {5, 310, 12, 19, 19}, {6, 271, 96, 17, 17}, {7, 0, 0, 96, 96}, {8, 416, 0, 12, 12}, {9, 2, 197, 96, 1},
    {10, 0, 96, 96, 1}, {11, 276, 0, 1, 96}, {12, 0, 98, 1, 96}, {13, 428, 0, 43, 20}, {14, 471, 0, 43, 20},
    {15, 514, 0, 12, 12}, {16, 526, 0, 12, 12}, {17, 538, 0, 12, 12}, {18, 550, 0, 12, 12},
    {19, 562, 0, 12, 12}, {20, 574, 0, 12, 12}, {21, 0, 549, 86, 20}, {22, 86, 549, 86, 20},
    {23, 172, 549, 86, 20}, {24, 258, 549, 86, 20}, {25, 634, 0, 12, 12}, {26, 646, 0, 12, 12},
    {27, 658, 0, 12, 12}, {28, 670, 0, 12, 12}, {29, 682, 0, 16, 16}, {30, 698, 0, 16, 16},
    {31, 98, 197, 2, 2}, {32, 100, 197, 2, 2}, {33, 98, 199, 2, 2}, {34, 100, 199, 2, 2}, {35, 276, 0, 2, 96},
    {36, 0, 98, 2, 96}, {37, 2, 197, 96, 2}, {38, 0, 96, 96, 2}, {39, 714, 0, 12, 12}, {40, 726, 0, 12, 12},
    {41, 738, 0, 12, 12}, {42, 750, 0, 12, 12}, {43, 762, 0, 12, 12}, {44, 774, 0, 12, 12},
    {45, 786, 0, 12, 12}, {46, 798, 0, 12, 12}, {47, 810, 0, 13, 13}, {48, 106, 183, 4, 17},
    {49, 110, 183, 4, 17}, {50, 98, 193, 4, 4}, {51, 102, 193, 4, 4}, {52, 256, 0, 4, 96},
    {53, 260, 0, 4, 96}, {54, 114, 183, 96, 17}, {55, 2, 193, 96, 4}, {56, 0, 0, 96, 96},
    {57, 823, 0, 12, 12}, {58, 835, 0, 12, 12}, {59, 847, 0, 12, 12}, {60, 859, 0, 12, 12},
    {61, 871, 0, 12, 12}, {62, 883, 0, 12, 12}, {63, 895, 0, 12, 12}, {64, 907, 0, 12, 12},
    {65, 919, 0, 12, 12}, {66, 931, 0, 43, 43}, {67, 974, 0, 12, 12}, {68, 986, 0, 12, 12},
    {69, 998, 0, 12, 12}, {70, 1010, 0, 12, 12}, {71, 352, 43, 12, 12}, {72, 364, 43, 12, 12},
    {73, 376, 43, 12, 12}, {74, 388, 43, 12, 12}, {75, 400, 43, 12, 12}, {76, 412, 43, 12, 12},
    {77, 424, 43, 12, 12}, {78, 436, 43, 12, 12}, {79, 448, 43, 12, 12}, {80, 460, 43, 11, 11},
    {81, 471, 43, 11, 11}, {82, 482, 43, 11, 11}, {83, 493, 43, 11, 11}, {84, 504, 43, 11, 11},
    {85, 515, 43, 11, 11}, {86, 526, 43, 11, 11}, {87, 537, 43, 11, 11}, {88, 548, 43, 11, 11},
    {89, 559, 43, 11, 11}, {90, 570, 43, 11, 11}, {91, 581, 43, 11, 11}, {92, 592, 43, 12, 12},
    {93, 604, 43, 12, 12}, {94, 616, 43, 12, 12}, {95, 628, 43, 12, 12}, {96, 640, 43, 12, 12},
    {97, 652, 43, 12, 12}, {98, 664, 43, 12, 12}, {99, 676, 43, 15, 15}, {100, 691, 43, 12, 12},
    {101, 703, 43, 12, 12}, {102, 715, 43, 12, 12}, {103, 727, 43, 12, 12}, {104, 739, 43, 12, 12},
    {105, 751, 43, 12, 12}, {106, 763, 43, 12, 12}, {107, 775, 43, 12, 12}, {108, 787, 43, 12, 12},
    {109, 799, 43, 12, 12}, {110, 811, 43, 12, 12}, {111, 823, 43, 12, 12}, {112, 835, 43, 96, 13},
    {113, 931, 43, 4, 13}, {114, 935, 43, 34, 34}, {115, 969, 43, 12, 12}, {116, 981, 43, 12, 12},
    {117, 993, 43, 12, 12}, {118, 1005, 43, 12, 12}, {119, 352, 77, 12, 12}, {120, 364, 77, 12, 12},
    {121, 376, 77, 12, 12}, {122, 388, 77, 12, 12}, {123, 400, 77, 12, 12}, {124, 412, 77, 12, 12},
    {125, 424, 77, 12, 12}, {126, 436, 77, 12, 12}, {127, 448, 77, 12, 12}, {128, 460, 77, 12, 12},
    {129, 472, 77, 12, 12}, {130, 484, 77, 12, 12}, {131, 496, 77, 12, 12}, {132, 508, 77, 12, 12},
    {133, 520, 77, 12, 12}, {134, 532, 77, 12, 12}, {135, 544, 77, 12, 12}, {136, 556, 77, 12, 12},
    {137, 568, 77, 12, 12}, {138, 580, 77, 12, 12}, {139, 592, 77, 12, 12}, {140, 604, 77, 12, 12},
    {141, 616, 77, 12, 12}, {142, 628, 77, 12, 12}, {143, 640, 77, 12, 12}, {144, 652, 77, 12, 12},
    {145, 664, 77, 12, 12}, {146, 676, 77, 12, 12}, {147, 688, 77, 12, 12}, {148, 700, 77, 12, 12},
    {149, 712, 77, 12, 12}, {150, 724, 77, 12, 12}, {151, 736, 77, 12, 12}, {152, 748, 77, 12, 12},
    {153, 760, 77, 12, 12}, {154, 772, 77, 12, 12}, {155, 418, 569, 90, 11}, {156, 238, 569, 90, 11},
    {157, 808, 77, 12, 12}, {158, 508, 569, 90, 11}, {159, 328, 569, 90, 11}, {160, 844, 77, 34, 34},
    {161, 878, 77, 12, 12}, {162, 890, 77, 12, 12}, {163, 902, 77, 12, 12}, {164, 914, 77, 12, 12},
    {165, 0, 569, 4, 15}, {166, 4, 569, 4, 15}, {167, 8, 569, 4, 4}, {168, 12, 569, 4, 4},
    {169, 16, 569, 96, 15}, {170, 112, 569, 96, 4}, {171, 208, 569, 4, 96}, {172, 212, 569, 4, 96},
    {173, 352, 111, 12, 12}, {174, 364, 111, 12, 12}, {175, 376, 111, 12, 12}, {176, 388, 111, 12, 12},
    {177, 400, 111, 12, 12}, {178, 412, 111, 12, 12}, {179, 424, 111, 12, 12}, {180, 436, 111, 12, 12},
    {181, 448, 111, 12, 12}, {182, 460, 111, 12, 12}, {183, 472, 111, 12, 12}, {184, 484, 111, 12, 12},
    {185, 496, 111, 12, 12}, {186, 508, 111, 12, 12}, {187, 520, 111, 12, 12}, {188, 532, 111, 1, 96},
    {189, 533, 111, 1, 96}, {190, 534, 111, 96, 1}, {191, 630, 111, 96, 1}, {192, 726, 111, 12, 12},
    {193, 738, 111, 12, 12}, {195, 750, 111, 12, 96}, {196, 762, 111, 12, 6}, {197, 774, 111, 12, 32},
    {198, 786, 111, 12, 6}, {199, 798, 111, 12, 12}, {200, 810, 111, 12, 12}, {201, 822, 111, 12, 12},
    {202, 834, 111, 12, 12}, {203, 846, 111, 96, 12}, {204, 942, 111, 6, 12}, {205, 948, 111, 32, 12},
    {206, 980, 111, 6, 12}, {207, 986, 111, 12, 12}, {208, 998, 111, 12, 12}, {209, 1010, 111, 12, 12},
    {210, 352, 207, 12, 12}, {211, 364, 207, 12, 12}, {212, 376, 207, 12, 12}, {213, 388, 207, 12, 12},
    {214, 400, 207, 12, 12}, {215, 412, 207, 12, 12}, {216, 424, 207, 12, 12}, {217, 436, 207, 12, 12},
    {218, 448, 207, 12, 12}, {219, 460, 207, 12, 12}, {220, 472, 207, 12, 12}, {221, 484, 207, 12, 12},
    {222, 496, 207, 12, 12}, {223, 508, 207, 12, 12}, {224, 520, 207, 12, 12}, {225, 532, 207, 12, 12},
    {226, 544, 207, 12, 12}, {227, 556, 207, 12, 12}, {228, 568, 207, 12, 12}, {229, 580, 207, 12, 12},
    {230, 592, 207, 12, 12}, {231, 604, 207, 12, 12}, {232, 616, 207, 12, 12}, {233, 628, 207, 12, 12},
    {234, 640, 207, 12, 12}, {235, 652, 207, 12, 12}, {236, 664, 207, 12, 12}, {237, 676, 207, 12, 12},
    {238, 688, 207, 12, 12}, {239, 700, 207, 12, 12}, {240, 712, 207, 12, 12}, {241, 724, 207, 12, 12},
    {242, 736, 207, 12, 12}, {243, 748, 207, 12, 12}, {244, 760, 207, 12, 12}, {245, 772, 207, 12, 12},
    {246, 784, 207, 12, 12}, {247, 796, 207, 12, 12}, {248, 808, 207, 12, 12}, {249, 820, 207, 12, 12},
    {250, 832, 207, 12, 12}, {251, 844, 207, 12, 12}, {252, 856, 207, 12, 12}, {253, 868, 207, 12, 12},
    {254, 880, 207, 12, 12}, {255, 892, 207, 12, 12}, {256, 904, 207, 12, 12}, {257, 916, 207, 12, 12},
    {258, 928, 207, 12, 12}, {259, 940, 207, 12, 12}, {260, 952, 207, 12, 12}, {261, 964, 207, 12, 12},
    {262, 976, 207, 12, 12}, {263, 988, 207, 12, 12}, {264, 1000, 207, 12, 12}, {265, 1012, 207, 12, 12},
    {266, 352, 219, 12, 12}, {267, 364, 219, 12, 12}, {268, 376, 219, 12, 12}, {269, 388, 219, 12, 12},
    {270, 400, 219, 12, 12}, {271, 412, 219, 12, 12}, {272, 424, 219, 12, 12}, {273, 436, 219, 12, 12},
    {274, 448, 219, 12, 12}, {275, 460, 219, 12, 12}, {276, 472, 219, 12, 12}, {277, 484, 219, 12, 12},
    {278, 496, 219, 12, 12}, {279, 508, 219, 12, 12}, {280, 520, 219, 12, 12}, {281, 532, 219, 12, 12},
    {282, 544, 219, 12, 12}, {283, 556, 219, 12, 12}, {284, 568, 219, 12, 12}, {285, 580, 219, 12, 12},
    {286, 592, 219, 12, 12}, {287, 604, 219, 12, 12}, {288, 616, 219, 12, 12}, {289, 628, 219, 12, 12},
    {290, 640, 219, 12, 12}, {291, 652, 219, 12, 12}, {292, 664, 219, 12, 12}, {293, 676, 219, 12, 12},
    {294, 688, 219, 12, 12}, {295, 700, 219, 12, 12}, {296, 712, 219, 12, 12}, {297, 724, 219, 12, 12},
    {298, 736, 219, 12, 12}, {299, 748, 219, 12, 12}, {300, 216, 569, 11, 11}, {301, 227, 569, 11, 11},
    {302, 784, 219, 12, 12}, {303, 796, 219, 12, 12}, {304, 808, 219, 12, 12}, {305, 820, 219, 12, 12},
    {306, 832, 219, 12, 12}, {307, 844, 219, 12, 12}, {308, 856, 219, 12, 12}, {309, 868, 219, 12, 12},
    {310, 880, 219, 12, 12}, {311, 892, 219, 12, 12}, {312, 904, 219, 12, 12}, {313, 916, 219, 12, 12},
    {314, 928, 219, 12, 12}, {315, 940, 219, 12, 12}, {316, 952, 219, 12, 12}, {317, 964, 219, 12, 12},
    {318, 976, 219, 12, 12}, {319, 988, 219, 12, 12}, {320, 1000, 219, 12, 12}, {321, 1012, 219, 12, 12},
    {322, 352, 231, 12, 12}, {323, 364, 231, 12, 12}, {324, 376, 231, 4, 11}, {325, 380, 231, 82, 11},
    {326, 462, 231, 4, 11}, {327, 466, 231, 4, 11}, {328, 470, 231, 82, 11}, {329, 552, 231, 4, 11},
    {330, 556, 231, 12, 12}, {331, 568, 231, 12, 12}, {332, 580, 231, 12, 12}, {333, 592, 231, 12, 12},
    {334, 604, 231, 12, 12}, {335, 616, 231, 12, 12}, {336, 628, 231, 12, 12}, {337, 640, 231, 12, 12},
    {338, 652, 231, 12, 12}, {339, 664, 231, 12, 12}, {340, 676, 231, 12, 12}, {341, 688, 231, 12, 12},
    {342, 700, 231, 12, 12}, {343, 712, 231, 12, 12}, {344, 724, 231, 12, 12}, {345, 736, 231, 12, 12},
    {346, 748, 231, 12, 12}, {347, 760, 231, 12, 12}, {348, 772, 231, 12, 12}, {349, 784, 231, 12, 12},
    {350, 796, 231, 12, 12}, {351, 808, 231, 12, 12}, {352, 820, 231, 12, 12}, {353, 832, 231, 12, 12},
    {354, 844, 231, 12, 12}, {355, 856, 231, 12, 12}, {356, 868, 231, 12, 12}, {357, 880, 231, 12, 12},
    {358, 892, 231, 12, 12}, {359, 904, 231, 12, 12}, {360, 916, 231, 12, 12}, {361, 928, 231, 12, 12},
    {362, 940, 231, 12, 12}, {363, 952, 231, 12, 12}, {364, 964, 231, 12, 12}, {365, 976, 231, 12, 12},
    {366, 988, 231, 12, 12}, {367, 1000, 231, 12, 12}, {368, 1012, 231, 12, 12}, {369, 352, 243, 12, 12},
    {370, 364, 243, 12, 12}, {371, 376, 243, 12, 12}, {372, 388, 243, 12, 12}, {373, 400, 243, 12, 12},
    {374, 412, 243, 12, 12}, {375, 424, 243, 12, 12}, {376, 436, 243, 12, 12}, {377, 448, 243, 12, 12},
    {378, 460, 243, 12, 12}, {379, 472, 243, 12, 12}, {380, 484, 243, 12, 12}, {381, 496, 243, 12, 12},
    {382, 508, 243, 12, 12}, {383, 520, 243, 12, 12}, {384, 532, 243, 12, 12}, {385, 544, 243, 12, 12},
    {386, 556, 243, 12, 12}, {387, 568, 243, 12, 12}, {388, 580, 243, 12, 12}, {389, 592, 243, 12, 12},
    {390, 604, 243, 12, 12}, {391, 616, 243, 12, 12}, {392, 628, 243, 12, 12}, {393, 640, 243, 12, 12},
    {394, 652, 243, 12, 12}, {395, 664, 243, 12, 12}, {396, 676, 243, 12, 12}, {397, 688, 243, 12, 12},
    {398, 700, 243, 12, 12}, {399, 712, 243, 12, 12}, {400, 724, 243, 12, 12}, {401, 736, 243, 12, 12},
    {402, 748, 243, 12, 12}, {403, 760, 243, 12, 12}, {404, 772, 243, 12, 12}, {405, 784, 243, 12, 12},
    {406, 796, 243, 12, 12}, {407, 808, 243, 12, 12}, {408, 241, 272, 15, 15}, {409, 241, 287, 15, 15},
    {410, 241, 302, 15, 15}, {411, 820, 243, 12, 12}, {412, 832, 243, 12, 12}, {413, 60, 399, 64, 13},
    {414, 0, 492, 64, 13}, {415, 64, 492, 66, 15}, {416, 172, 534, 66, 15}, {417, 844, 243, 12, 12},
    {418, 856, 243, 12, 12}, {419, 868, 243, 12, 12}, {420, 880, 243, 12, 12}, {421, 892, 243, 66, 14},
    {422, 958, 243, 66, 14}, {423, 352, 257, 12, 12}, {424, 364, 257, 12, 12}, {425, 376, 257, 12, 12},
    {426, 388, 257, 12, 12}, {427, 400, 257, 12, 12}, {428, 412, 257, 12, 12}, {429, 424, 257, 12, 12},
    {430, 436, 257, 12, 12}, {431, 448, 257, 12, 12}, {432, 460, 257, 12, 12}, {433, 472, 257, 12, 12},
    {434, 484, 257, 12, 12}, {435, 496, 257, 12, 12}, {436, 508, 257, 12, 12}, {437, 520, 257, 12, 12},
    {438, 532, 257, 12, 12}, {439, 544, 257, 12, 12}, {440, 556, 257, 12, 12}, {441, 568, 257, 12, 12},
    {442, 580, 257, 12, 12}, {443, 592, 257, 12, 12}, {444, 604, 257, 12, 12}, {445, 616, 257, 12, 12},
    {446, 628, 257, 12, 12}, {447, 640, 257, 12, 12}, {448, 652, 257, 12, 12}, {449, 664, 257, 12, 12},
    {450, 384, 0, 32, 32}, {451, 352, 0, 32, 32}, {452, 676, 257, 12, 12}, {453, 688, 257, 12, 12},
    {454, 700, 257, 12, 12}, {455, 712, 257, 12, 12}, {456, 724, 257, 12, 12}, {457, 736, 257, 12, 12},
    {458, 748, 257, 12, 12}, {459, 760, 257, 12, 12}, {460, 772, 257, 12, 12}, {461, 784, 257, 12, 12},
    {462, 796, 257, 12, 12}, {LASTSKIN, 0, 0, 0, 0},
};

// The tiles that cover Width x Height with the skin's pattern, row by row
// from the top and left to right, the first row and column starting
// OffsetX and OffsetY pixels into the skin: Draw(x, y, source x, source y,
// width, height) for each.
template <typename TDraw>
void TileSkin(const TRect& Skin, int X, int Y, int Width, int Height, int OffsetX, int OffsetY, TDraw Draw) {
  int RowOffset = 0;
  for (int RemainingHeight = Height; RemainingHeight > 0;) {
    const bool FirstRow = RowOffset == 0;
    const int SourceY = Skin.y + (FirstRow ? OffsetY : 0);
    const int TileHeight = std::min(Skin.height - (FirstRow ? OffsetY : 0), RemainingHeight);
    int ColumnOffset = 0;
    for (int RemainingWidth = Width; RemainingWidth > 0;) {
      const bool FirstColumn = ColumnOffset == 0;
      const int SourceX = Skin.x + (FirstColumn ? OffsetX : 0);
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

int SkinWidth(int Skin) { return Skins != nullptr && In(Skin, 0, NumberOfSkins - 1) ? Skins[Skin].width : 0; }

int SkinHeight(int Skin) { return Skins != nullptr && In(Skin, 0, NumberOfSkins - 1) ? Skins[Skin].height : 0; }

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

void FreeGuiImageRects() {
  delete[] Skins;
  Skins = nullptr;
  NumberOfSkins = 0;
}

void DrawSkin(int Surface, int X, int Y, int Width, int Height, int Skin, int SrcX, int SrcY) {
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
      DrawPicturePart(Surface, X, Y, SKIN_PICTURE, Rect.x, Rect.y, Rect.width, Rect.height);
      return;
    }
    TileSkin(Rect, X, Y, Width, Height, Reduce(SrcX, Rect.width), Reduce(SrcY, Rect.height),
             [&](int ToX, int ToY, int FromX, int FromY, int W, int H) {
               DrawPicturePart(Surface, ToX, ToY, SKIN_PICTURE, FromX, FromY, W, H);
             });
  }
  ORVEK_CATCH("skin", Skin, "", 0)
}

void DrawSkinClipped(int Surface, int X, int Y, int Width, int Height, int Skin, TRect ClipRect) {
  if (Skin == 0 || Width == 0 || Height == 0) return;
  ORVEK_CHECK_TEXT(In(Skin, 0, LASTSKIN - 1), "In(skin,0,LASTSKIN-1)", "skin", Skin, "", 0);
  ORVEK_CHECK_TEXT(Width > 0, "width>0", "width", Width, "", 0);
  ORVEK_CHECK_TEXT(Height > 0, "height>0", "height", Height, "", 0);
  ORVEK_CHECK(Skins!=NULL);
  const TRect Rect = Skins[Skin];
  if (Rect.width <= 0 || Rect.height <= 0) {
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

[[noreturn]] void NotPossible(int Line) { throw TMyException(__FILE__, Line, "not possible"); }

// ---------------------------------------------------------------------------
// Deferred deletion.

int EventDepth = 0;
bool Flushing = false;
std::vector<CGUIComponent*>& DeferredDeletions() {
  static std::vector<CGUIComponent*> List;
  return List;
}

void FlushDeferredDeletions() {
  if (Flushing) return;
  Flushing = true;
  std::vector<CGUIComponent*>& List = DeferredDeletions();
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

TGUIEventScope::TGUIEventScope() { ++EventDepth; }

TGUIEventScope::~TGUIEventScope() {
  if (--EventDepth == 0) FlushDeferredDeletions();
}

void DeleteComponent(CGUIComponent* Component) {
  if (Component == nullptr) return;
  if (EventDepth > 0 || Flushing)
    DeferredDeletions().push_back(Component);
  else
    delete Component;
}

int GetNumberOfDeferredDeletions() { return static_cast<int>(DeferredDeletions().size()); }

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
void CGUIComponent::addChildLast(CGUIComponent*) { NotPossible(__LINE__); }
void CGUIComponent::removeChild(CGUIComponent*) { NotPossible(__LINE__); }
void CGUIComponent::deleteChild(CGUIComponent*) { NotPossible(__LINE__); }
void CGUIComponent::insertChildAfter(CGUIComponent*, CGUIComponent*) { NotPossible(__LINE__); }
void CGUIComponent::swapChildren(CGUIComponent*, CGUIComponent*) { NotPossible(__LINE__); }
bool CGUIComponent::isChild(CGUIComponent*) { NotPossible(__LINE__); }
CGUIComponent* CGUIComponent::getFirstChild() { NotPossible(__LINE__); }
CGUIComponent* CGUIComponent::getLastChild() { NotPossible(__LINE__); }

CGUIComponent* CGUIComponent::getNext() { return Next; }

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

void CGUIComponent::setSize(int NewWidth, int NewHeight) {
  ORVEK_CHECK_TEXT(NewWidth >= 0, "_Width>=0", "_Width", NewWidth, "", 0);
  ORVEK_CHECK_TEXT(NewHeight >= 0, "_Height>=0", "_Height", NewHeight, "", 0);
  Width = NewWidth;
  Height = NewHeight;
}

void CGUIComponent::setPosition(int NewOffsetX, int NewOffsetY) {
  OffsetX = NewOffsetX;
  OffsetY = NewOffsetY;
}

int CGUIComponent::getMinimumWidth() { return 0; }
int CGUIComponent::getMinimumHeight() { return 0; }
void CGUIComponent::arrangeChildren() {}
bool CGUIComponent::isRemovable() { return true; }
void CGUIComponent::updateDrawingList() {}
void CGUIComponent::shrinkToHeight(int) {}
void CGUIComponent::handleKey(int) {}
void CGUIComponent::handleEvent(int) {}
void CGUIComponent::handleParentMoved() {}

void CGUIComponent::draw(int Surface, int X, int Y) {
  int i = 0;
  ORVEK_TRY {
    for (i = 0; i < DrawingListLength; ++i) {
      const TDrawingListEntry& e = DrawingList[static_cast<size_t>(i)];
      if (e.skin == 0) continue;
      ORVEK_CHECK_TEXT(e.skin < NumberOfSkins, "DrawingList[i].skin<NumberOfSkins", "DrawingList[i].skin", e.skin,
                       "", 0);
      if (e.skin == 1) {
        const TRGBColor Color = SkinProperties.BackgroundColor;
        GetCurrentSurface()->FillRectangle(Surface, TRect{X + e.x, Y + e.y, e.width, e.height}, Color.Red,
                                           Color.Green, Color.Blue, 255);
        continue;
      }
      if (e.width == 0 && e.height == 0) {
        const TRect Skin = Skins[e.skin];
        DrawPicturePart(Surface, X + e.x, Y + e.y, SKIN_PICTURE, Skin.x, Skin.y, Skin.width, Skin.height);
        continue;
      }
      const int64_t ToX = int64_t{X} + e.x;
      const int64_t ToY = int64_t{Y} + e.y;
      if (ToX < 0 || ToY < 0) {
        const auto N = [](int64_t Value) { return std::to_string(Value); };
        throw TMyException(
            __FILE__, __LINE__,
            "dialog origin outside main window (surface: " + N(Surface) + " x: " + N(X) + " y: " + N(Y) +
                " DrawingListLength: " + N(DrawingListLength) + " i: " + N(i) + " DrawingList.Skin: " + N(e.skin) +
                (e.skin == 212 ? " (CONSOLETEXT_CORNER_TOPRIGHT)" : "") + " DrawingList.x: " + N(e.x) +
                " DrawingList.y: " + N(e.y) + " DrawingList.width: " + N(e.width) + " DrawingList.height: " +
                N(e.height) + " DrawingList.srcx: " + N(e.srcx) + " DrawingList.srcy: " + N(e.srcy) + ")");
      }
      DrawSkin(Surface, static_cast<int>(ToX), static_cast<int>(ToY), e.width, e.height, e.skin, e.srcx, e.srcy);
    }
  }
  ORVEK_CATCH2(Surface, i)
}

void CGUIComponent::allocateDrawingList(int Length) {
  ORVEK_CHECK1(Length >= 0, Length);
  DrawingList = Length > 0 ? std::make_unique<TDrawingListEntry[]>(static_cast<size_t>(Length)) : nullptr;
  DrawingListLength = Length;
}

// ---------------------------------------------------------------------------
// Element.

bool CGUIElement::handleMouseMove(int, int) { return true; }
bool CGUIElement::handleLeftButtonDown(int, int, int) { return true; }
bool CGUIElement::handleLeftButtonUp(int, int, int) { return true; }

bool CGUIElement::handleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  return handleLeftButtonDown(X, Y, Modifiers);
}

bool CGUIElement::handleRightButtonUp(int, int, int) { return true; }
bool CGUIElement::handleMouseAction(int, int, int) { return true; }
void CGUIElement::handleMouseIdle(int, int) {}

bool CGUIElement::handleHelpRequest(int, int) {
  SetHelpContext(0);
  return false;
}

void CGUIElement::captureMouse(CGUIComponent*) {
  if (Parent != nullptr) Parent->captureMouse(this);
}

void CGUIElement::releaseMouse(CGUIComponent*) {
  if (Parent != nullptr) Parent->releaseMouse(this);
}

void CGUIElement::cancelCapture() {}

// ---------------------------------------------------------------------------
// Composite: child list.

CGUIComposite::~CGUIComposite() {
  // Children go now, not deferred: nothing can reach them once their
  // composite is gone.
  while (FirstChild != nullptr) {
    CGUIComponent* Child = FirstChild;
    FirstChild = Child->Next;
    if (Capture == Child) Capture = nullptr;
    Child->Parent = nullptr;
    Child->Next = nullptr;
    delete Child;
  }
}

CGUIComponent** CGUIComposite::findLink(CGUIComponent* Child) {
  for (CGUIComponent** Link = &FirstChild; *Link != nullptr; Link = &(*Link)->Next)
    if (*Link == Child) return Link;
  return nullptr;
}

void CGUIComposite::addChildFirst(CGUIComponent* Child) {
  ORVEK_CHECK(Child!=NULL);
  ORVEK_CHECK(Child->Parent==NULL);
  Child->Next = FirstChild;
  FirstChild = Child;
  Child->Parent = this;
}

void CGUIComposite::addChildLast(CGUIComponent* Child) {
  ORVEK_CHECK(Child!=NULL);
  ORVEK_CHECK(Child->Parent==NULL);
  CGUIComponent** Link = &FirstChild;
  while (*Link != nullptr) Link = &(*Link)->Next;
  *Link = Child;
  Child->Next = nullptr;
  Child->Parent = this;
}

void CGUIComposite::removeChild(CGUIComponent* Child) {
  ORVEK_TRY {
    ORVEK_CHECK(Child!=NULL);
    ORVEK_CHECK(Child->Parent==this);
    if (Child == Capture) {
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

void CGUIComposite::deleteChild(CGUIComponent* Child) {
  ORVEK_TRY {
    removeChild(Child);
    DeleteComponent(Child);
  }
  ORVEK_CATCH0()
}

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

void CGUIComposite::swapChildren(CGUIComponent* Child1, CGUIComponent* Child2) {
  ORVEK_TRY {
    ORVEK_CHECK(Child1!=NULL);
    ORVEK_CHECK(Child2!=NULL);
    ORVEK_CHECK(Child1->Parent==this);
    ORVEK_CHECK(Child2->Parent==this);
    ORVEK_CHECK(FirstChild!=NULL);
    // Child and the sibling before it (null for the first).
    const auto Find = [this](CGUIComponent* Child, CGUIComponent*& Before) {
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
      Child1->Next = Child2;
      if (Before2 == nullptr)
        FirstChild = Child1;
      else
        Before2->Next = Child1;
    } else if (Before2 == Child1) {
      Child1->Next = Child2->Next;
      Child2->Next = Child1;
      if (Before1 == nullptr)
        FirstChild = Child2;
      else
        Before1->Next = Child2;
    } else {
      removeChild(Child1);
      removeChild(Child2);
      insertChildAfter(Before1, Child2);
      insertChildAfter(Before2, Child1);
    }
  }
  ORVEK_CATCH0()
}

bool CGUIComposite::isChild(CGUIComponent* Component) {
  return Component != nullptr && findLink(Component) != nullptr;
}

CGUIComponent* CGUIComposite::getFirstChild() { return FirstChild; }

CGUIComponent* CGUIComposite::getLastChild() {
  CGUIComponent* Last = FirstChild;
  while (Last != nullptr && Last->Next != nullptr) Last = Last->Next;
  return Last;
}

CGUIComponent* CGUIComposite::getCapture() { return Capture; }

void CGUIComposite::setPosition(int NewOffsetX, int NewOffsetY) {
  ORVEK_TRY {
    CGUIComponent::setPosition(NewOffsetX, NewOffsetY);
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next) Child->handleParentMoved();
  }
  ORVEK_CATCH2(NewOffsetX, NewOffsetY)
}

void CGUIComposite::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CGUIComponent::draw(Surface, X, Y);
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next)
      Child->draw(Surface, X + Child->OffsetX, Y + Child->OffsetY);
  }
  ORVEK_CATCH1(Surface)
}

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
  ORVEK_TRY {
    TGUIEventScope Scope;
    if (Capture != nullptr) return Call(Capture, X - Capture->OffsetX, Y - Capture->OffsetY);
    CGUIComponent* Child = FirstChild;
    while (Child != nullptr) {
      if (IsUnderPoint(Child, X, Y) && Call(Child, X - Child->OffsetX, Y - Child->OffsetY)) return true;
      // A child that its own handler took out of the list ends the walk.
      if (Child->Parent != this) break;
      Child = Child->Next;
    }
    return false;
  }
  ORVEK_CATCH2(X, Y)
}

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
  return route(X, Y, [=](CGUIComponent* C, int CX, int CY) {
    return C->handleLeftButtonDoubleClick(CX, CY, Modifiers);
  });
}

bool CGUIComposite::handleRightButtonUp(int X, int Y, int Modifiers) {
  return route(X, Y, [=](CGUIComponent* C, int CX, int CY) { return C->handleRightButtonUp(CX, CY, Modifiers); });
}

bool CGUIComposite::handleMouseAction(int X, int Y, int Action) {
  return route(X, Y, [=](CGUIComponent* C, int CX, int CY) { return C->handleMouseAction(CX, CY, Action); });
}

void CGUIComposite::handleMouseIdle(int X, int Y) {
  ORVEK_TRY {
    TGUIEventScope Scope;
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next) {
      if (!IsUnderPoint(Child, X, Y)) continue;
      Child->handleMouseIdle(X - Child->OffsetX, Y - Child->OffsetY);
      return;
    }
  }
  ORVEK_CATCH2(X, Y)
}

bool CGUIComposite::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    TGUIEventScope Scope;
    CGUIComponent* Child = FirstChild;
    while (Child != nullptr) {
      if (IsUnderPoint(Child, X, Y) && Child->handleHelpRequest(X - Child->OffsetX, Y - Child->OffsetY)) {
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
  ORVEK_TRY {
    ORVEK_CHECK(Capture==NULL);
    Capture = Component;
    if (Parent != nullptr) Parent->captureMouse(this);
  }
  ORVEK_CATCH0()
}

void CGUIComposite::releaseMouse(CGUIComponent* Component) {
  ORVEK_TRY {
    ORVEK_CHECK(Capture==Component);
    Capture = nullptr;
    if (Parent != nullptr) Parent->releaseMouse(this);
  }
  ORVEK_CATCH0()
}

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

void CGUIComposite::setFittedSize(int NewWidth, int NewHeight, bool Virtual) {
  if (NewWidth < getMinimumWidth()) NewWidth = getMinimumWidth();
  if (NewHeight < getMinimumHeight()) NewHeight = getMinimumHeight();
  if (Virtual)
    setSize(NewWidth, NewHeight);
  else
    CGUIComponent::setSize(NewWidth, NewHeight);
}

void CGUIComposite::fitToChild(CGUIComponent* Child, int Left, int Top, int Right, int Bottom, bool Virtual) {
  ORVEK_TRY {
    ORVEK_CHECK(Child!=NULL);
    ORVEK_CHECK_TEXT(Child->getWidth() > 0, "Child->getWidth()>0", "Child->getWidth()", Child->getWidth(), "", 0);
    ORVEK_CHECK_TEXT(Child->getHeight() > 0, "Child->getHeight()>0", "Child->getHeight()", Child->getHeight(), "",
                     0);
    const int NewWidth = (Left > 0 ? Left : 0) + Child->Width + (Right < 0 ? -Right : 0);
    const int NewHeight = (Top > 0 ? Top : 0) + Child->Height + (Bottom < 0 ? -Bottom : 0);
    setFittedSize(NewWidth, NewHeight, Virtual);
  }
  ORVEK_CATCH0()
}

void CGUIComposite::fitToChildrenWithMargins(int Left, int Top, int Right, int Bottom, bool Virtual) {
  ORVEK_TRY {
    if (FirstChild == nullptr) return;
    int LeastX = INT_MAX, LeastY = INT_MAX, MaxRight = 0, MaxBottom = 0;
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next) {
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

void CGUIComposite::fitToChildren(bool Virtual) { fitToChildrenWithMargins(0, 0, 0, 0, Virtual); }

void CGUIComposite::clipChildren(bool RemoveCut) {
  ORVEK_TRY {
    CGUIComponent* Child = FirstChild;
    while (Child != nullptr) {
      CGUIComponent* Following = Child->Next;
      int X = Child->OffsetX, Y = Child->OffsetY, W = Child->Width, H = Child->Height;
      bool Cut = false, Changed = false;
      if (Child->OffsetX < 0) {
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
        W = Width - Child->OffsetX;
        Cut = Changed = true;
      }
      if (Child->OffsetY + Child->Height > Height) {
        H = Height - Child->OffsetY;
        Cut = Changed = true;
      }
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

bool CGUIComposite::isPointInChild(int X, int Y, CGUIComponent* Child) {
  if (Child == nullptr || !isChild(Child)) return false;
  const int64_t Right = int64_t{Child->OffsetX} + Child->Width;
  const int64_t Bottom = int64_t{Child->OffsetY} + Child->Height;
  return Child->OffsetX <= X && X <= Right && Child->OffsetY <= Y && Y <= Bottom;
}

// ---------------------------------------------------------------------------
// Stacked component.

CGUIStackedComponent::~CGUIStackedComponent() {
  for (CGUIComponent* Member : Members) delete Member;
  Members.clear();
}

int CGUIStackedComponent::addMember(CGUIComponent* Component) {
  for (size_t i = 0; i < Members.size(); ++i)
    if (Members[i] == Component) return static_cast<int>(i);
  Members.push_back(Component);
  return static_cast<int>(Members.size()) - 1;
}

void CGUIStackedComponent::selectMember(int Index, bool AdoptGeometry) {
  ORVEK_TRY {
    // The index is checked before it is stored, so that a wrong one leaves
    // the component as it was.
    const int Count = getNumberOfMembers();
    ORVEK_CHECK2(Index<Count, Index, Count);
    CurrentMember = Index;
    CGUIComponent* Member = getCurrentMember();
    if (Member != nullptr && AdoptGeometry) {
      setSize(Member->Width, Member->Height);
      setPosition(Member->OffsetX, Member->OffsetY);
    }
  }
  ORVEK_CATCH2(Index, AdoptGeometry)
}

void CGUIStackedComponent::syncMembers() {
  for (CGUIComponent* Member : Members) {
    if (Member == nullptr) continue;
    Member->Parent = Parent;
    Member->OffsetX = OffsetX;
    Member->OffsetY = OffsetY;
  }
}

CGUIComponent* CGUIStackedComponent::getCurrentMember() const {
  if (CurrentMember < 0 || CurrentMember >= getNumberOfMembers()) return nullptr;
  return Members[static_cast<size_t>(CurrentMember)];
}

#define ORVEK_FORWARD(Call, Otherwise)                   \
  do {                                                   \
    CGUIComponent* Member_ = getCurrentMember();         \
    if (Member_ == nullptr) return Otherwise;            \
    return Member_->Call;                                \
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
int CGUIStackedComponent::getMinimumWidth() { return 0; }
int CGUIStackedComponent::getMinimumHeight() { return 0; }
void CGUIStackedComponent::arrangeChildren() {}
bool CGUIStackedComponent::isRemovable() { return false; }
void CGUIStackedComponent::draw(int Surface, int X, int Y) { ORVEK_FORWARD(draw(Surface, X, Y), void()); }
void CGUIStackedComponent::updateDrawingList() {}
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

TStaticObject<TGrowableArray<CObjectTimer*>> ObjectTimerList(EStaticSource::GUI, 1, [] {
  return TGrowableArray<CObjectTimer*>(0, 0, 2, nullptr);
});

// The clock of the previous TickObjectTimers, 64-bit like the clock itself.
int64_t PreviousTickClock = 0;
bool TickedBefore = false;

// While TickObjectTimers walks the list: the timers that were registered
// during the walk. They start counting at the next tick.
bool TimerWalkRunning = false;
std::vector<const CObjectTimer*> TimersRegisteredDuringWalk;

bool RegisteredDuringWalk(const CObjectTimer* Timer) {
  for (const CObjectTimer* New : TimersRegisteredDuringWalk)
    if (New == Timer) return true;
  return false;
}

// The timer whose event is being fired, and whether its handler deleted it.
CObjectTimer* FiringTimer = nullptr;
bool FiringTimerDeleted = false;

}  // namespace

TGrowableArray<CObjectTimer*>& GetObjectTimerList() { return *ObjectTimerList; }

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
  if (FiringTimer == this) FiringTimerDeleted = true;
  unregisterTimer();
  Active = false;
}

bool CObjectTimer::isFinished() const { return !Active || RemainingMs == 0; }

void CObjectTimer::registerTimer() {
  if (TimerWalkRunning) TimersRegisteredDuringWalk.push_back(this);
  TGrowableArray<CObjectTimer*>& List = GetObjectTimerList();
  for (int i = List.min; i <= List.max; ++i) {
    if (List.at(i) == nullptr) {
      List.at(i) = this;
      return;
    }
  }
  List.at(List.max + 1) = this;
}

void CObjectTimer::unregisterTimer() {
  TGrowableArray<CObjectTimer*>& List = GetObjectTimerList();
  for (int i = List.min; i <= List.max; ++i) {
    if (List.at(i) == this) {
      List.at(i) = nullptr;
      return;
    }
  }
}

void CObjectTimer::tick(int64_t ElapsedMs) {
  ORVEK_TRY {
    if (!Active) return;
    if (RemainingMs > 0) {
      const int64_t Left = int64_t{RemainingMs} - ElapsedMs;
      RemainingMs = Left < 0 ? 0 : static_cast<int>(Left);
    }
    CObjectTimer* const OuterTimer = FiringTimer;
    const bool OuterDeleted = FiringTimerDeleted;
    FiringTimer = this;
    FiringTimerDeleted = false;
    try {
      Target.fire();
    } catch (...) {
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
      unregisterTimer();
      Active = false;
    }
  }
  ORVEK_CATCH("elapsed", ElapsedMs, "", 0)
}

void TickObjectTimers() {
  int Slot = -1;
  ORVEK_TRY {
    TGUIEventScope Scope;
    const int64_t Now = GetElapsedMilliseconds();
    if (!TickedBefore) {
      PreviousTickClock = Now;
      TickedBefore = true;
    }
    const int64_t ElapsedMs = Now - PreviousTickClock;
    PreviousTickClock = Now;
    struct TWalk {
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
      CObjectTimer* Timer = List.at(Slot);
      if (Timer != nullptr && !Timer->isFinished() && !RegisteredDuringWalk(Timer)) Timer->tick(ElapsedMs);
    }
  }
  ORVEK_CATCH("Slot", Slot, "", 0)
}

// ---------------------------------------------------------------------------
// Key shortcuts.

namespace {

TStaticObject<TGrowableArray<TKeyShortcut>> ShortcutList(EStaticSource::GUI, 2, [] {
  return TGrowableArray<TKeyShortcut>(0, 50, 10);
});
int NumberOfShortcuts = 0;

}  // namespace

TGrowableArray<TKeyShortcut>& GetShortcutList() { return *ShortcutList; }
int GetNumberOfShortcuts() { return NumberOfShortcuts; }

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

void UnregisterShortcut(int Key) {
  ORVEK_TRY {
    TGrowableArray<TKeyShortcut>& List = GetShortcutList();
    for (int i = 0; i < NumberOfShortcuts; ++i) {
      if (List.at(i).Key != Key) continue;
      List.at(i) = List.at(NumberOfShortcuts - 1);
      List.at(NumberOfShortcuts - 1) = TKeyShortcut{};
      --NumberOfShortcuts;
      return;
    }
  }
  ORVEK_CATCH1(Key)
}

int FoldShortcutKey(int Key) {
  Key &= ~GUIKEY_SHIFT;
  if (In(Key & 0x1FF, 'a', 'z')) Key -= 32;
  return Key;
}

bool DispatchShortcut(int Key) {
  int Index = -1;
  ORVEK_TRY {
    TGUIEventScope Scope;
    const int Folded = FoldShortcutKey(Key);
    TGrowableArray<TKeyShortcut>& List = GetShortcutList();
    for (Index = 0; Index < NumberOfShortcuts; ++Index) {
      if (List.at(Index).Key != Folded) continue;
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

void InitGUILookRecords() { SkinProperties = TSkinProperties(); }

namespace {

TStaticAction GUILookRecords(EStaticSource::GUI, 3, InitGUILookRecords);

constexpr TTextStyle Style(int Font, int Red, int Green, int Blue, int Alignment) {
  return TTextStyle{Font, Red, Green, Blue, Alignment};
}

}  // namespace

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
    for (int Piece = 0; Piece < 8; ++Piece) L.TitleWindow.FrameSkins[Piece] = 57 + Piece;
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
