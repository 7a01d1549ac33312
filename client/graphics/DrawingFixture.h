// Object types and sprites for the drawing tests, written by the tools:
//   object 100: 2 x 2 tiles of exact size 64, sprites 1 (x 1, y 1), 2 (2, 1),
//               3 (1, 2) and 4 (2, 2);
//   object 101: a stackable object, sprite 5 for every count;
//   object 102: 2 x 1 tiles whose exact size is 0;
//   outfit 1:   four directions, three pattern rows (the outfit and two
//               add-ons) with a colour mask: facing south, row r is sprite
//               10 + r with mask 20 + r; the other directions sprite 9;
//   outfit 2:   one direction only;
//   outfit 3:   four directions, 2 x 1 tiles whose exact size is 0.
// Sprites 1 to 5 and 9 are filled with DrawingColor(n); sprite 11 is grey
// over all of it, 12 its top half and 13 its bottom row; the masks 21 to 23
// are yellow, red and green over the same pixels.
#pragma once

#include <climits>

#include "graphics/GraphicsFixture.h"
#include "world/Objects.h"

inline tools::gfx::Rgb DrawingColor(int Sprite) {
  return {static_cast<uint8_t>(30 * Sprite), static_cast<uint8_t>(200 - 20 * Sprite), 100};
}
constexpr tools::gfx::Rgb DRAWING_KEY{255, 0, 255};
// Clip, background and count style of the drawing calls.
constexpr TRect EVERYWHERE{0, 0, 10000, 10000};
constexpr TRGBColor BACKGROUND{10, 20, 30};
const TTextStyle COUNT_STYLE{2, 192, 192, 192, RIGHT_ALIGN};
constexpr tools::gfx::Rgb OUTFIT_GREY{200, 200, 200};

class DrawingFixture : public RecordingFixture {
 protected:
  void SetUp() override {
    RecordingFixture::SetUp();
    namespace dat = tools::dat;
    dat::File Types;
    Types.Objects.resize(3);
    dat::FrameGroup Big;
    Big.Width = Big.Height = 2;
    Big.ExactSize = 64;
    Big.Sprites = {1, 2, 3, 4};
    Types.Objects[0].Groups = {Big};
    dat::FrameGroup Stack = dat::SimpleGroup(4, 2);
    Stack.Sprites = std::vector<uint32_t>(8, 5);
    Types.Objects[1].Flags = {dat::MakeFlag(dat::FLAG_CUMULATIVE)};
    Types.Objects[1].Groups = {Stack};
    dat::FrameGroup Flat;
    Flat.Width = 2;
    Flat.ExactSize = 0;
    Flat.Sprites = {1, 2};
    Types.Objects[2].Groups = {Flat};
    dat::FrameGroup Dressed = dat::SimpleGroup(4, 3);
    Dressed.Layers = 2;
    for (int Row = 1; Row <= 3; ++Row)
      for (int Direction = 1; Direction <= 4; ++Direction)
        for (int Layer = 1; Layer <= 2; ++Layer)
          Dressed.Sprites.push_back(Direction != 3 ? 9 : Layer == 1 ? 10 + Row : 20 + Row);
    dat::FrameGroup OneWay = dat::SimpleGroup(1, 1);
    OneWay.Sprites = {9};
    dat::FrameGroup Wide = dat::SimpleGroup(4, 1);
    Wide.Width = 2;
    Wide.ExactSize = 0;
    Wide.Sprites = std::vector<uint32_t>(8, 9);
    Types.Outfits.resize(3);
    Types.Outfits[0].Groups = {Dressed};
    Types.Outfits[1].Groups = {OneWay};
    Types.Outfits[2].Groups = {Wide};
    // The file holds at least one effect and one missile.
    Types.Effects.resize(1);
    Types.Effects[0].Groups = {OneWay};
    Types.Missiles.resize(1);
    Types.Missiles[0].Groups = {OneWay};
    dat::Save(GetFilePath(OBJECTDATA_FILE, false), Types);
    LoadObjectTypes(GetFilePath(OBJECTDATA_FILE, false));

    tools::gfx::SpriteFile Sprites;
    for (int N = 1; N <= 23; ++N) {
      tools::gfx::Sprite S;
      S.Key = DRAWING_KEY;
      S.Pixels = tools::gfx::Image(32, 32, DRAWING_KEY);
      const tools::gfx::Rgb Mask = N == 21   ? tools::gfx::Rgb{255, 255, 0}
                                   : N == 22 ? tools::gfx::Rgb{255, 0, 0}
                                             : tools::gfx::Rgb{0, 255, 0};
      const tools::gfx::Rgb Ink = N >= 21 ? Mask : N >= 11 ? OUTFIT_GREY : DrawingColor(N);
      if (N <= 5 || N == 9 || N == 11 || N == 21) S.Pixels.Fill(0, 0, 32, 32, Ink);
      if (N == 12 || N == 22) S.Pixels.Fill(0, 0, 32, 16, Ink);
      if (N == 13 || N == 23) S.Pixels.Fill(0, 31, 32, 1, Ink);
      Sprites.Sprites.emplace_back(S);
    }
    WriteSprites(Sprites);
  }
  void TearDown() override {
    FreeObjectTypes();
    RecordingFixture::TearDown();
  }

  // The demo pictures' scene on the screen: the title, a modal dialog's
  // frame of skins (corners, edges, caption bar, background) and text in
  // the fonts, with and without markup.
  static constexpr int DialogX = 150, DialogY = 160, DialogW = 300, DialogH = 150;
  static void DrawDemoDialog() {
    const int X = DialogX, Y = DialogY, W = DialogW, H = DialogH;
    DrawPicture(SCREEN_SURFACE, 25, 0, TITLE_BACKGROUND_PICTURE);
    DrawPicture(SCREEN_SURFACE, 140, 15, TITLE_PICTURE);
    DrawSkin(SCREEN_SURFACE, X + 4, Y + 17, W - 8, H - 21, 56);
    DrawSkin(SCREEN_SURFACE, X, Y, 4, 17, 48);
    DrawSkin(SCREEN_SURFACE, X + W - 4, Y, 4, 17, 49);
    DrawSkin(SCREEN_SURFACE, X + 4, Y, W - 8, 17, 54);
    DrawSkin(SCREEN_SURFACE, X, Y + 17, 4, H - 21, 52);
    DrawSkin(SCREEN_SURFACE, X + W - 4, Y + 17, 4, H - 21, 53);
    DrawSkin(SCREEN_SURFACE, X, Y + H - 4, 4, 4, 50);
    DrawSkin(SCREEN_SURFACE, X + W - 4, Y + H - 4, 4, 4, 51);
    DrawSkin(SCREEN_SURFACE, X + 4, Y + H - 4, W - 8, 4, 55);
    PrintText(SCREEN_SURFACE, X + W / 2, Y + 2, TTextStyle{3, 255, 255, 255, CENTER_ALIGN}, "Enter Game");
    PrintText(SCREEN_SURFACE, X + 12, Y + 30, TTextStyle{4, 224, 224, 224, LEFT_ALIGN}, "Account name: Lady Test");
    PrintText(SCREEN_SURFACE, X + 12, Y + 50, TTextStyle{1, 176, 176, 176, LEFT_ALIGN},
              "Small print: \xc4\xd6\xdc \xe4\xf6\xfc \xdf, 1234567890.");
    DrawFontText(SCREEN_SURFACE, X + 12, Y + 70, 4, 224, 224, 224, true, "A {highlighted} word", INT_MAX, LEFT_ALIGN,
                 EVERYWHERE);
  }
};
