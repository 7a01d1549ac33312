#include "tools/datfile/Theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tools::gfx {
namespace {

// A skin table of the client's shape: the pointers, the background and the
// frames at their fixed places, every other skin W x H in a grid below them.
std::vector<SkinRect> Table(int W, int H) {
  std::vector<SkinRect> Skins(463);
  for (int N = 1; N < 463; ++N) Skins[static_cast<size_t>(N)] = {(N % 30) * (W + 2), 320 + (N / 30) * (H + 2), W, H};
  const std::pair<int, SkinRect> Fixed[] = {
      {1, {290, 12, 11, 19}},  {2, {301, 12, 9, 20}},    {3, {329, 10, 13, 22}}, {4, {310, 12, 19, 19}},
      {5, {310, 12, 19, 19}},  {6, {271, 96, 17, 17}},   {7, {0, 0, 96, 96}},    {9, {2, 197, 96, 1}},
      {10, {0, 96, 96, 1}},    {11, {276, 0, 1, 96}},    {12, {0, 98, 1, 96}},   {31, {98, 197, 2, 2}},
      {32, {100, 197, 2, 2}},  {33, {98, 199, 2, 2}},    {34, {100, 199, 2, 2}}, {35, {276, 0, 2, 96}},
      {36, {0, 98, 2, 96}},    {37, {2, 197, 96, 2}},    {38, {0, 96, 96, 2}},   {48, {106, 183, 4, 17}},
      {49, {110, 183, 4, 17}}, {50, {98, 193, 4, 4}},    {51, {102, 193, 4, 4}}, {52, {256, 0, 4, 96}},
      {53, {260, 0, 4, 96}},   {54, {114, 183, 96, 17}}, {55, {2, 193, 96, 4}},  {56, {0, 0, 96, 96}}};
  for (const auto& [N, R] : Fixed) Skins[static_cast<size_t>(N)] = R;
  Skins[194] = {};
  return Skins;
}

Rgb At(const Picture& P, const SkinRect& S, int X, int Y) { return P.Pixels.At(S.X + X, S.Y + Y); }

std::set<std::tuple<int, int, int>> Colours(const Picture& P, const SkinRect& S) {
  std::set<std::tuple<int, int, int>> Seen;
  for (int Y = 0; Y < S.Height; ++Y)
    for (int X = 0; X < S.Width; ++X) {
      const Rgb K = At(P, S, X, Y);
      Seen.insert({K.R, K.G, K.B});
    }
  return Seen;
}

bool SameSkin(const Picture& P, const SkinRect& A, const SkinRect& B) {
  for (int Y = 0; Y < A.Height; ++Y)
    for (int X = 0; X < A.Width; ++X)
      if (!(At(P, A, X, Y) == At(P, B, X, Y))) return false;
  return true;
}

class ThemeSheet : public ::testing::TestWithParam<std::pair<int, int>> {};

// Every skin is drawn, none is a flat tile, and the sheet is drawn from
// whatever sizes the table gives: the placeholders of 12 x 12 and larger.
TEST_P(ThemeSheet, DrawsEverySkinInItsRectangle) {
  const auto [W, H] = GetParam();
  const std::vector<SkinRect> Skins = Table(W, H);
  const Picture P = ThemedSkinSheet(Skins);
  EXPECT_EQ(P.Background, SKIN_BACKGROUND);
  for (int N = 1; N < 463; ++N) {
    const SkinRect& S = Skins[static_cast<size_t>(N)];
    if (S.Width < 3 || S.Height < 3 || LookOfSkin(N).Role == SkinRole::Line) continue;
    SCOPED_TRACE(N);
    EXPECT_GE(Colours(P, S).size(), 2u) << "a flat tile";
  }
  // Outside every rectangle the sheet is transparent.
  EXPECT_EQ(P.Pixels.At(P.Pixels.Width - 1, 0), SKIN_BACKGROUND);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeSheet, ::testing::Values(std::pair{12, 12}, std::pair{20, 20}, std::pair{43, 20}));

TEST(Theme, StatesOfAButtonDiffer) {
  const std::vector<SkinRect> Skins = Table(20, 20);
  const Picture P = ThemedSkinSheet(Skins);
  const auto S = [&](int N) { return Skins[static_cast<size_t>(N)]; };
  // Text buttons, icon buttons, check boxes, highlighted store buttons.
  for (const auto& [A, B] : {std::pair{13, 14},
                             {21, 22},
                             {173, 174},
                             {115, 116},
                             {148, 149},
                             {192, 193},
                             {413, 415},
                             {178, 180},
                             {228, 229},
                             {234, 235},
                             {128, 129}}) {
    SCOPED_TRACE(A);
    EXPECT_FALSE(SameSkin(P, S(A), S(B)));
  }
  // Different buttons show different icons.
  for (const auto& [A, B] : {std::pair{173, 176}, {140, 144}, {67, 69}, {71, 73}, {115, 119}, {239, 241}}) {
    SCOPED_TRACE(A);
    EXPECT_FALSE(SameSkin(P, S(A), S(B)));
  }
}

// Where the client draws under a skin, the skin lets it show: the coloured
// button's face, the pointers' and the icons' surroundings.
TEST(Theme, KeepsTheTransparentColourWhereTheClientDrawsUnder) {
  const std::vector<SkinRect> Skins = Table(12, 12);
  const Picture P = ThemedSkinSheet(Skins);
  const auto S = [&](int N) { return Skins[static_cast<size_t>(N)]; };
  for (int N : {27, 28}) {
    EXPECT_EQ(At(P, S(N), 6, 6), SKIN_BACKGROUND) << N;
    EXPECT_NE(At(P, S(N), 0, 6), SKIN_BACKGROUND) << N;
  }
  // The arrow's tip is its hot spot; the far corner is clear.
  EXPECT_NE(At(P, S(1), 0, 0), SKIN_BACKGROUND);
  EXPECT_EQ(At(P, S(1), S(1).Width - 1, 0), SKIN_BACKGROUND);
  for (int N : {2, 3, 4, 6, 79, 154, 182, 297, 408}) EXPECT_EQ(At(P, S(N), 0, 0), SKIN_BACKGROUND) << N;
}

// The client cuts a status bar to its value and tiles frame edges, scroll
// tracks and thumbs: those skins are even along their length.
TEST(Theme, StretchedSkinsAreEvenAlongTheirLength) {
  std::vector<SkinRect> Skins = Table(12, 12);
  Skins[156] = {0, 600, 90, 11};
  Skins[159] = {0, 612, 90, 11};
  const Picture P = ThemedSkinSheet(Skins);
  const auto EvenAlong = [&](int N, bool Horizontal) {
    const SkinRect& S = Skins[static_cast<size_t>(N)];
    for (int Y = 0; Y < S.Height; ++Y)
      for (int X = 0; X < S.Width; ++X)
        if (!(At(P, S, X, Y) == (Horizontal ? At(P, S, 0, Y) : At(P, S, X, 0)))) return false;
    return true;
  };
  for (int N : {156, 159, 445, 328, 37, 38, 54, 55, 169, 170, 225, 226, 217, 218, 260, 261, 203, 205})
    EXPECT_TRUE(EvenAlong(N, true)) << N;
  for (int N : {35, 36, 52, 53, 171, 172, 223, 224, 215, 216, 258, 259, 195, 197})
    EXPECT_TRUE(EvenAlong(N, false)) << N;
  // The bars show their colours.
  const Rgb Hit = At(P, Skins[156], 40, 5), Mana = At(P, Skins[159], 40, 5);
  EXPECT_GT(Hit.R, 2 * Hit.B);
  EXPECT_GT(Mana.B, 2 * Mana.R);
}

// The one-pixel lines lie in the default frame's edges: a separator is dark
// over light, a thin frame is sunken, the default frame raised.
TEST(Theme, LinesShareTheDefaultFramesEdges) {
  const std::vector<SkinRect> Skins = Table(12, 12);
  const Picture P = ThemedSkinSheet(Skins);
  const auto S = [&](int N) { return Skins[static_cast<size_t>(N)]; };
  const auto Luma = [](Rgb K) { return K.R * 30 + K.G * 59 + K.B * 11; };
  EXPECT_GT(Luma(At(P, S(9), 40, 0)), Luma(At(P, S(10), 40, 0)));
  EXPECT_GT(Luma(At(P, S(11), 0, 40)), Luma(At(P, S(12), 0, 40)));
  EXPECT_EQ(At(P, S(37), 40, 0), At(P, S(9), 40, 0));
  EXPECT_EQ(At(P, S(38), 40, 0), At(P, S(10), 40, 0));
  EXPECT_EQ(At(P, S(35), 0, 40), At(P, S(11), 0, 40));
  EXPECT_EQ(At(P, S(36), 0, 40), At(P, S(12), 0, 40));
  // The window background and the dialog's inside share one rectangle.
  EXPECT_TRUE(SameSkin(P, S(7), S(56)));
}

// A store button's word reads at the button's size in the client's table:
// with the icon where the word is large enough beside it, alone otherwise.
TEST(Theme, StoreButtonsWordsRead) {
  std::vector<SkinRect> Skins = Table(12, 12);
  const std::pair<int, SkinRect> Buttons[] = {
      {413, {0, 600, 64, 13}}, {417, {0, 620, 43, 13}}, {421, {0, 640, 66, 14}}, {457, {0, 660, 58, 20}}};
  for (const auto& [N, R] : Buttons) Skins[static_cast<size_t>(N)] = R;
  const Picture P = ThemedSkinSheet(Skins);
  for (const auto& [N, S] : Buttons) {
    SCOPED_TRACE(N);
    // The rows of the word's light letters.
    int Top = S.Height, Bottom = -1;
    for (int Y = 0; Y < S.Height; ++Y)
      for (int X = 0; X < S.Width; ++X)
        if (const Rgb K = At(P, S, X, Y); K.R > 200 && K.G > 190 && K.B > 150) Top = std::min(Top, Y), Bottom = Y;
    EXPECT_GE(Bottom - Top + 1, 5);
  }
}

TEST(Theme, NamesTheSkinsTheClientDraws) {
  EXPECT_EQ(LookOfSkin(0).Role, SkinRole::Default);
  EXPECT_EQ(LookOfSkin(463).Role, SkinRole::Default);
  EXPECT_EQ(LookOfSkin(1).Role, SkinRole::Pointer);
  EXPECT_EQ(LookOfSkin(173).Role, SkinRole::IconButton);
  EXPECT_EQ(LookOfSkin(27).Role, SkinRole::Button);
  EXPECT_EQ(LookOfSkin(54).Role, SkinRole::FramePiece);
  EXPECT_GE(NamedSkinCount(), 430);
}

}  // namespace
}  // namespace tools::gfx
