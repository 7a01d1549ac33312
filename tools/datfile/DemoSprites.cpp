#include "tools/datfile/DemoSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/datfile/TestWorld.h"

namespace tools::gfx {

namespace {

namespace w = dat::world;

constexpr Rgb KEY{255, 0, 255};

// Which sprite of which entry is being painted.
struct TPiece {
  int Kind = 0;  // 0 object, 1 outfit, 2 effect, 3 missile
  int Id = 0;
  int Group = 0;
  int X = 1, Y = 1, Layer = 1, PatternX = 1, PatternY = 1, PatternZ = 1, Phase = 1;
  const dat::FrameGroup* Frame = nullptr;
};

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c = 0) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

uint8_t Channel(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

Rgb Shade(Rgb c, int d) { return Rgb{Channel(c.R + d), Channel(c.G + d), Channel(c.B + d)}; }

// A textured fill: every pixel the base colour moved by up to Spread.
void Texture(Image& I, Rgb Base, int Spread, uint32_t Seed) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      I.Put(x, y, Shade(Base, static_cast<int>(Hash(x, y, Seed) % (2 * Spread + 1)) - Spread));
}

void Disc(Image& I, double cx, double cy, double r, Rgb c) {
  for (int y = 0; y < I.Height; ++y)
    for (int x = 0; x < I.Width; ++x)
      if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) I.Put(x, y, c);
}

void Ellipse(Image& I, double cx, double cy, double rx, double ry, Rgb c) {
  for (int y = 0; y < I.Height; ++y)
    for (int x = 0; x < I.Width; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) I.Put(x, y, c);
    }
}

void Line(Image& I, double x0, double y0, double x1, double y1, double Width, Rgb c) {
  const double dx = x1 - x0, dy = y1 - y0, Length2 = dx * dx + dy * dy;
  for (int y = 0; y < I.Height; ++y)
    for (int x = 0; x < I.Width; ++x) {
      const double px = x + 0.5 - x0, py = y + 0.5 - y0;
      const double t = Length2 > 0 ? std::clamp((px * dx + py * dy) / Length2, 0.0, 1.0) : 0.0;
      const double ex = px - t * dx, ey = py - t * dy;
      if (ex * ex + ey * ey <= Width * Width / 4) I.Put(x, y, c);
    }
}

void Flame(Image& I, double cx, double cy, double Size, int Phase) {
  const double Sway = (Phase % 3 - 1) * 1.2;
  Ellipse(I, cx + Sway * 0.5, cy, Size * 0.55, Size, Rgb{230, 90, 20});
  Ellipse(I, cx + Sway * 0.3, cy + Size * 0.25, Size * 0.35, Size * 0.65, Rgb{255, 190, 40});
  Ellipse(I, cx, cy + Size * 0.45, Size * 0.18, Size * 0.35, Rgb{255, 250, 200});
}

// ---------------------------------------------------------------------------
// Objects.

void PaintObject(Image& I, const TPiece& P) {
  const int Pattern = (P.PatternY - 1) * 4 + P.PatternX - 1;  // 0-based pattern index
  switch (P.Id) {
    case w::Grass:
      Texture(I, Rgb{70, 138, 52}, 14, 1);
      for (int i = 0; i < 14; ++i) {
        const int x = static_cast<int>(Hash(i, 7) % 31), y = static_cast<int>(Hash(i, 9) % 30);
        I.Put(x, y, Rgb{46, 104, 36});
        I.Put(x, y + 1, Rgb{52, 112, 40});
        I.Put(x + 1, y, Rgb{110, 176, 80});
      }
      break;
    case w::StoneFloor:
      Texture(I, Rgb{152, 148, 138}, 10, 2);
      for (int i = 0; i < 32; ++i) {
        I.Put(i, 15, Rgb{104, 100, 94});
        I.Put(i, 31, Rgb{104, 100, 94});
        I.Put(i < 16 ? 7 : 23, i, Rgb{104, 100, 94});
      }
      break;
    case w::Water: {
      Texture(I, Rgb{38, 88, 168}, 6, 3);
      for (int x = 0; x < 32; ++x)
        for (int Row = 0; Row < 4; ++Row) {
          const double y = 4 + Row * 8 + 1.8 * std::sin((x + P.Phase * 4 + Row * 11) * 3.14159 / 8);
          I.Put(x, static_cast<int>(y), Rgb{120, 170, 230});
        }
      break;
    }
    case w::WallHook1:
    case w::WallHook2:
      I.Fill(0, 0, 32, 32, Rgb{196, 186, 164});
      for (int Row = 0; Row < 4; ++Row)
        for (int Brick = -1; Brick < 3; ++Brick) {
          const int x = Brick * 16 + (Row % 2) * 8 + 1, y = Row * 8 + 1;
          const Rgb c = Shade(Rgb{150, 72, 52}, static_cast<int>(Hash(Row, Brick, P.Id) % 30) - 15);
          I.Fill(std::max(x, 0), y, std::min(x + 14, 32) - std::max(x, 0), 6, c);
        }
      break;
    case w::Border:
      for (int x = 0; x < 32; ++x) {
        const int Height = 3 + static_cast<int>(Hash(x, 5) % 4);
        for (int y = 0; y < Height; ++y) I.Put(x, y, Rgb{40, 96, 34});
      }
      break;
    case w::GoldCoin:
    case w::Arrow: {
      const int Count = std::min(Pattern + 1, 7);
      for (int i = 0; i < Count; ++i) {
        const double x = 10 + (i % 3) * 6 + (i / 3) * 3, y = 22 - (i / 3) * 5;
        if (P.Id == w::GoldCoin) {
          Disc(I, x, y, 4.2, Rgb{168, 120, 20});
          Disc(I, x - 0.5, y - 0.5, 3.2, Rgb{240, 200, 60});
        } else {
          Line(I, x - 5, y + 5, x + 5, y - 5, 1.6, Rgb{130, 90, 50});
          Line(I, x + 3, y - 3, x + 6, y - 6, 2.6, Rgb{200, 200, 210});
        }
      }
      break;
    }
    case w::Vial:
    case w::Puddle: {
      static constexpr Rgb Fluids[8] = {{200, 200, 220}, {40, 80, 220}, {200, 40, 40}, {130, 80, 40},
                                        {60, 170, 60},   {230, 200, 60}, {240, 240, 240}, {150, 60, 180}};
      const Rgb Fluid = Fluids[Pattern % 8];
      if (P.Id == w::Puddle) {
        Ellipse(I, 16, 20, 12, 7, Shade(Fluid, -40));
        Ellipse(I, 15, 19, 10, 5, Fluid);
      } else {
        Ellipse(I, 20, 22, 6, 7, Rgb{180, 200, 210});
        Ellipse(I, 20, 24, 4.5, 4.5, Fluid);
        I.Fill(18, 11, 4, 6, Rgb{180, 200, 210});
        I.Fill(17, 9, 6, 2, Rgb{120, 80, 50});
      }
      break;
    }
    case w::Picture:
      I.Fill(6, 6, 22, 18, Rgb{170, 130, 40});
      I.Fill(8, 8, 18, 14, Rgb{120, 170, 220});
      I.Fill(8, 16, 18, 6, Rgb{80, 140, 70});
      Disc(I, 21, 11, 2.5, Rgb{250, 230, 120});
      break;
    case w::Backpack:
      Ellipse(I, 18, 21, 8, 9, Rgb{120, 76, 40});
      Ellipse(I, 18, 16, 7, 4, Rgb{146, 96, 52});
      Line(I, 12, 12, 18, 6, 2, Rgb{90, 56, 30});
      break;
    case w::Chest:
      I.Fill(5, 12, 24, 16, Rgb{130, 84, 40});
      I.Fill(5, 12, 24, 5, Rgb{154, 104, 52});
      I.Fill(5, 17, 24, 1, Rgb{70, 44, 20});
      I.Fill(15, 16, 4, 4, Rgb{220, 190, 70});
      break;
    case w::Torch:
      Line(I, 20, 28, 17, 14, 3, Rgb{110, 70, 36});
      Flame(I, 16.5, 10, 5, P.Phase);
      break;
    case w::Parcel:
      I.Fill(8, 12, 18, 15, Rgb{196, 160, 100});
      I.Fill(16, 12, 2, 15, Rgb{150, 60, 50});
      I.Fill(8, 18, 18, 2, Rgb{150, 60, 50});
      break;
    case w::Rope:
      for (int r = 0; r < 3; ++r) {
        Disc(I, 18, 21, 8.5 - r * 2.5, Rgb{170, 130, 70});
        Disc(I, 18, 21, 7 - r * 2.5, KEY);
      }
      break;
    case w::Tree: {
      // One 64 x 64 picture; tile (x, y) lies x - 1 tiles left and y - 1
      // tiles up from the bottom-right quarter.
      Image Whole(64, 64, KEY);
      Whole.Fill(29, 40, 7, 22, Rgb{98, 64, 36});
      Disc(Whole, 32, 27, 21, Rgb{30, 92, 34});
      for (int i = 0; i < 9; ++i)
        Disc(Whole, 20 + static_cast<int>(Hash(i, 1) % 24), 14 + static_cast<int>(Hash(i, 2) % 24), 6,
             Shade(Rgb{48, 124, 44}, static_cast<int>(Hash(i, 3) % 30) - 10));
      const int Left = 32 * (2 - P.X), Top = 32 * (2 - P.Y);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) I.Put(x, y, Whole.At(Left + x, Top + y));
      break;
    }
    case w::Blackboard:
      I.Fill(4, 6, 26, 18, Rgb{110, 76, 40});
      I.Fill(6, 8, 22, 14, Rgb{36, 70, 48});
      Line(I, 9, 12, 22, 12, 1, Rgb{220, 230, 220});
      Line(I, 9, 16, 18, 16, 1, Rgb{220, 230, 220});
      break;
    case w::Candle:
      I.Fill(14, 16, 5, 12, Rgb{236, 230, 210});
      Flame(I, 16.5, 12, 3.5, P.Phase);
      break;
    case w::Book:
      I.Fill(7, 10, 20, 16, Rgb{120, 36, 40});
      I.Fill(9, 12, 16, 12, Rgb{150, 52, 54});
      I.Fill(7, 24, 20, 2, Rgb{236, 226, 200});
      Line(I, 12, 16, 22, 16, 1, Rgb{220, 190, 90});
      break;
    case w::GuestList:
      I.Fill(9, 5, 16, 23, Rgb{226, 214, 178});
      I.Fill(9, 5, 16, 2, Rgb{170, 140, 90});
      for (int Row = 0; Row < 5; ++Row) Line(I, 12, 10 + 3 * Row, 21 - (Row % 2) * 3, 10 + 3 * Row, 1, Rgb{60, 50, 40});
      break;
    default:
      I.Fill(4, 4, 24, 24, Shade(Rgb{120, 120, 160}, static_cast<int>(Hash(P.Id, 0) % 80) - 40));
      break;
  }
}

// ---------------------------------------------------------------------------
// Outfits. Layer 1 is the figure, drawn in greys where the outfit colours
// go; layer 2 marks those parts: yellow the head, red the body, green the
// legs, blue the feet.

void PaintHuman(Image& I, const TPiece& P) {
  const int Direction = P.PatternX - 1;  // 0 north, 1 east, 2 south, 3 west
  const int Lift = P.PatternZ == 2 ? -6 : 0;  // mounted
  const bool Walking = P.Group == 1;
  const int Step = Walking ? (P.Phase % 4 < 2 ? 2 : -2) : 0;
  const bool MaskLayer = P.Layer == 2;
  const Rgb Skin{232, 188, 150}, Dark{40, 36, 32};
  Image& Out = I;
  // Layer 1 draws the figure, layer 2 the mask over the same parts.
  const auto Fill = [&](int x, int y, int wd, int ht, Rgb Grey, Rgb Mask) {
    Out.Fill(x, y + Lift, wd, ht, MaskLayer ? Mask : Grey);
  };
  const auto Round = [&](double cx, double cy, double r, Rgb Grey, Rgb Mask) {
    Disc(Out, cx, cy + Lift, r, MaskLayer ? Mask : Grey);
  };
  const Rgb Yellow{255, 255, 0}, Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255};
  switch (P.PatternY) {
    case 1: {
      // Legs and feet.
      Fill(12 + (Direction % 2 ? Step : 0), 22 - (Direction % 2 ? 0 : Step > 0 ? 1 : 0), 3, 6, Rgb{170, 170, 170},
           Green);
      Fill(17 - (Direction % 2 ? Step : 0), 22 - (Direction % 2 ? 0 : Step < 0 ? 1 : 0), 3, 6, Rgb{170, 170, 170},
           Green);
      Fill(11 + (Direction % 2 ? Step : 0), 28, 4, 2, Rgb{110, 110, 110}, Blue);
      Fill(17 - (Direction % 2 ? Step : 0), 28, 4, 2, Rgb{110, 110, 110}, Blue);
      // Body and arms.
      Fill(10, 12, 12, 11, Rgb{200, 200, 200}, Red);
      Fill(8, 13, 2, 8, Rgb{200, 200, 200}, Red);
      Fill(22, 13, 2, 8, Rgb{200, 200, 200}, Red);
      if (!MaskLayer) {
        Out.Fill(8, 21 + Lift, 2, 2, Skin);
        Out.Fill(22, 21 + Lift, 2, 2, Skin);
      }
      // Head: hair all round, the face where the figure looks.
      Round(16, 8, 5.2, Rgb{210, 210, 210}, Yellow);
      if (Direction != 0) {
        // The face keeps its colour: no mask over it.
        const double FaceX = Direction == 1 ? 17.5 : Direction == 3 ? 14.5 : 16;
        Disc(Out, FaceX, 9 + Lift, 3.8, MaskLayer ? KEY : Skin);
        if (MaskLayer) break;
        if (Direction != 3) Out.Put(static_cast<int>(FaceX) + 1, 8 + Lift, Dark);
        if (Direction != 1) Out.Put(static_cast<int>(FaceX) - 2, 8 + Lift, Dark);
      }
      break;
    }
    case 2:  // first add-on: a hat
      Fill(9, 4, 14, 2, Rgb{150, 150, 150}, Yellow);
      Fill(12, 0, 8, 4, Rgb{150, 150, 150}, Yellow);
      break;
    default:  // second add-on: a cape or a backpack
      if (Direction == 0)
        Fill(10, 13, 12, 9, Rgb{120, 120, 120}, Red);
      else
        Fill(Direction == 1 ? 7 : Direction == 3 ? 22 : 9, 13, 3, 11, Rgb{120, 120, 120}, Red);
      break;
  }
}

void PaintOutfit(Image& I, const TPiece& P) {
  const int Direction = P.PatternX - 1;
  switch (P.Id) {
    case w::Human:
      PaintHuman(I, P);
      break;
    case w::WalkerOnly: {
      const double Bob = (P.Phase % 2) * 1.5;
      Ellipse(I, 16, 16 - Bob, 8, 11, Rgb{214, 224, 240});
      for (int x = 8; x < 24; x += 4) Disc(I, x + 2, 26 - Bob, 2, Rgb{214, 224, 240});
      if (Direction != 0) {
        Disc(I, 13 + (Direction == 1) * 3 - (Direction == 3) * 2, 13 - Bob, 1.5, Rgb{30, 30, 60});
        Disc(I, 19 + (Direction == 1) * 2 - (Direction == 3) * 3, 13 - Bob, 1.5, Rgb{30, 30, 60});
      }
      break;
    }
    case w::Rat: {
      const bool Across = Direction == 1 || Direction == 3;
      const double Head = Direction == 1 ? 1 : Direction == 3 ? -1 : 0;
      const double Down = Direction == 2 ? 1 : Direction == 0 ? -1 : 0;
      const double Wiggle = P.Phase == 2 ? 1 : 0;
      Line(I, 16 - Head * 7, 22 - Down * 6, 16 - Head * 14, 24 - Down * 12 + Wiggle, 1.4, Rgb{180, 140, 130});
      Ellipse(I, 16, 22, Across ? 8 : 5.5, Across ? 5 : 7.5, Rgb{120, 112, 104});
      Disc(I, 16 + Head * 8, 22 + Down * 7, 3.6, Rgb{132, 124, 116});
      if (Direction != 0) Disc(I, 16 + Head * 9.5, 21 + Down * 7, 0.9, Rgb{20, 20, 20});
      break;
    }
    default:
      I.Fill(8, 4, 16, 26, Shade(Rgb{160, 120, 120}, static_cast<int>(Hash(P.Id, 1) % 60) - 30));
      break;
  }
}

// ---------------------------------------------------------------------------
// Effects and missiles.

void PaintEffect(Image& I, const TPiece& P) {
  if (P.Id == w::Sparkle) {
    const double r = 4 + P.Phase * 3.5;
    Line(I, 16 - r, 16, 16 + r, 16, 2, Rgb{255, 250, 190});
    Line(I, 16, 16 - r, 16, 16 + r, 2, Rgb{255, 250, 190});
    Line(I, 16 - r * 0.6, 16 - r * 0.6, 16 + r * 0.6, 16 + r * 0.6, 1.4, Rgb{255, 220, 90});
    Line(I, 16 - r * 0.6, 16 + r * 0.6, 16 + r * 0.6, 16 - r * 0.6, 1.4, Rgb{255, 220, 90});
    Disc(I, 16, 16, 2.5, Rgb{255, 255, 255});
    return;
  }
  for (int i = 0; i < 5; ++i)
    Disc(I, 8 + static_cast<int>(Hash(i, P.Phase) % 16), 8 + static_cast<int>(Hash(i, P.Phase, 1) % 16),
         1.5 + P.Phase * 0.5, Rgb{120, 180, 255});
}

void PaintMissile(Image& I, const TPiece& P) {
  const double dx = P.PatternX - 2, dy = P.PatternY - 2;
  const double Length = std::sqrt(dx * dx + dy * dy);
  const double ux = Length > 0 ? dx / Length : 0, uy = Length > 0 ? dy / Length : 1;
  if (P.Id == w::Fireball) {
    Disc(I, 16, 16, 8, Rgb{220, 70, 20});
    Disc(I, 16 + ux, 16 + uy, 5.5, Rgb{255, 160, 40});
    Disc(I, 16 + ux * 2, 16 + uy * 2, 3, Rgb{255, 240, 180});
    Line(I, 16 - ux * 8, 16 - uy * 8, 16 - ux * 14, 16 - uy * 14, 3, Rgb{200, 60, 20});
    return;
  }
  Line(I, 16 - ux * 11, 16 - uy * 11, 16 + ux * 9, 16 + uy * 9, 1.6, Rgb{140, 96, 52});
  Line(I, 16 + ux * 6, 16 + uy * 6, 16 + ux * 12, 16 + uy * 12, 3, Rgb{210, 210, 220});
  Line(I, 16 - ux * 11, 16 - uy * 11, 16 - ux * 7, 16 - uy * 7, 3.4, Rgb{230, 230, 230});
}

Sprite Paint(const TPiece& P) {
  Sprite S;
  S.Key = KEY;
  S.Pixels = Image(32, 32, KEY);
  switch (P.Kind) {
    case 0: PaintObject(S.Pixels, P); break;
    case 1: PaintOutfit(S.Pixels, P); break;
    case 2: PaintEffect(S.Pixels, P); break;
    default: PaintMissile(S.Pixels, P); break;
  }
  return S;
}

}  // namespace

SpriteFile BuildDemoSprites(const dat::File& Types) {
  SpriteFile File;
  // The writer numbers the sprites of groups without a list in file order:
  // objects, outfits, effects, missiles; within a group x fastest, then y,
  // layer, pattern x, y and z, and phase.
  const std::vector<dat::Entry>* Tables[4] = {&Types.Objects, &Types.Outfits, &Types.Effects, &Types.Missiles};
  uint32_t Next = Types.FirstSprite;
  for (int Kind = 0; Kind < 4; ++Kind)
    for (size_t Index = 0; Index < Tables[Kind]->size(); ++Index) {
      const dat::Entry& Entry = (*Tables[Kind])[Index];
      for (size_t g = 0; g < Entry.Groups.size() && (Kind == 1 || g == 0); ++g) {
        const dat::FrameGroup& G = Entry.Groups[g];
        if (!G.Sprites.empty() || G.OmitSprites) continue;
        TPiece P;
        P.Kind = Kind;
        P.Id = static_cast<int>(Index) + (Kind == 0 ? 100 : 1);
        P.Group = G.Id;
        P.Frame = &G;
        for (P.Phase = 1; P.Phase <= G.Phases; ++P.Phase)
          for (P.PatternZ = 1; P.PatternZ <= G.PatternDepth; ++P.PatternZ)
            for (P.PatternY = 1; P.PatternY <= G.PatternHeight; ++P.PatternY)
              for (P.PatternX = 1; P.PatternX <= G.PatternWidth; ++P.PatternX)
                for (P.Layer = 1; P.Layer <= G.Layers; ++P.Layer)
                  for (P.Y = 1; P.Y <= G.Height; ++P.Y)
                    for (P.X = 1; P.X <= G.Width; ++P.X) {
                      if (File.Sprites.size() + 1 < Next) File.Sprites.resize(Next - 1);
                      File.Sprites.emplace_back(Paint(P));
                      ++Next;
                    }
      }
    }
  return File;
}

}  // namespace tools::gfx
