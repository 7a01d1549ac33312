/*
 * Paints a 32 x 32 picture with cairo for each sprite number that the dat writer generates itself.
 * BuildDemoSprites walks the entries in the writer's numbering order, describes each sprite as a
 * TPiece and hands it to Paint, which picks a painter by kind and id. Painters build a path and
 * then call Solid, Flat or Stroke, which use the path up, so a shape must be complete before it is
 * coloured and later shapes cover earlier ones. The human outfit takes its own route through
 * PaintPerson, because its second layer is a mask computed from the order of its parts. Variation
 * comes from Noise, a pure function of its arguments, so repeated calls paint the same picture.
 */
#include "tools/datfile/DemoSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "tools/datfile/TestWorld.h"
#include "tools/datfile/Theme.h"
#include "tools/game/DemoMarket.h"

namespace tools::gfx {

namespace {

namespace w = dat::world;
namespace m = game::demo_market;

// Stored as the Key of each sprite made by Paint. In an outfit mask it also fills the pixels that
// are not recoloured.
constexpr Rgb KEY = SKIN_BACKGROUND;
constexpr double PI = 3.14159265358979;

// Which sprite of which entry is being painted.
struct TPiece {
  int Kind = 0;  // 0 object, 1 outfit, 2 effect, 3 missile
  // Objects count from 100, the other three kinds from 1.
  int Id = 0;
  // The frame group's Id field, not its position in the entry; PersonParts takes 1 as the walking
  // group.
  int Group = 0;
  // All of these count from 1, so painters subtract 1 where they need an index or an angle that
  // starts at zero.
  int X = 1, Y = 1, Layer = 1, PatternX = 1, PatternY = 1, PatternZ = 1, Phase = 1;
  const dat::FrameGroup* Frame = nullptr;
};

// Mixes three numbers into one without any stored state. The arithmetic is unsigned, so overflow
// wraps in a defined way. The constants added to b and c make these terms contribute even when the
// argument is 0.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c = 0) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// A number from 0 to 1 for (a, b, c).
double Noise(uint32_t a, uint32_t b, uint32_t c = 0) { return (Hash(a, b, c) % 1000) / 999.0; }

// ---------------------------------------------------------------------------
// Colours and paths.

struct Col {
  // Each channel runs from 0 to 1, the range cairo expects, not from 0 to 255.
  double R, G, B;
};
// Converts 8-bit channels: 51 becomes 0.2 and 255 becomes 1.
constexpr Col C8(int R, int G, int B) { return {R / 255.0, G / 255.0, B / 255.0}; }
// Moves each channel the fraction T of its way to 1: a channel of 0.5 with T = 0.4 becomes 0.7. T
// = 0 changes nothing and T = 1 gives white.
Col Lighter(Col K, double T) { return {K.R + (1 - K.R) * T, K.G + (1 - K.G) * T, K.B + (1 - K.B) * T}; }
// Scales each channel down: 0.5 with T = 0.4 becomes 0.3. T is expected between 0 and 1; callers
// with a signed tint pass its negated value here.
Col Darker(Col K, double T) { return {K.R * (1 - T), K.G * (1 - T), K.B * (1 - T)}; }

constexpr Col OUTLINE = C8(34, 26, 20);
constexpr Col WOOD = C8(138, 92, 50);
constexpr Col WOOD_DARK = C8(92, 58, 30);
constexpr Col IRON = C8(150, 154, 160);
constexpr Col STEEL = C8(200, 206, 214);
constexpr Col BRASS = C8(214, 170, 70);
constexpr Col GOLD = C8(240, 196, 60);
constexpr Col PARCHMENT = C8(236, 222, 184);
constexpr Col SKIN = C8(236, 190, 152);
constexpr Col EYES = C8(40, 30, 30);
constexpr Col FLAME = C8(255, 150, 30);
// The greys of an outfit's parts that the client recolours: the recoloured
// pixel keeps their brightness.
constexpr Col CLOTH = C8(246, 246, 246);

void Source(cairo_t* C, Col K, double A = 1) { cairo_set_source_rgba(C, K.R, K.G, K.B, A); }

// Adds an ellipse as a unit circle drawn under a scaled matrix. The matrix is restored before any
// stroke, so the outline has the same width all round instead of being stretched. The new sub-path
// keeps cairo from joining the arc to an earlier point, which lets several ovals share one path.
// Both radii must be non-zero, since a zero scale puts the cairo context into an error state.
void Oval(cairo_t* C, double X, double Y, double RX, double RY) {
  cairo_save(C);
  cairo_translate(C, X, Y);
  cairo_scale(C, RX, RY);
  cairo_new_sub_path(C);
  cairo_arc(C, 0, 0, 1, 0, 2 * PI);
  cairo_restore(C);
}

void Round(cairo_t* C, double X, double Y, double W, double H, double R) {
  // Limits the radius to half the shorter side so that the corner arcs cannot overlap: a 4 x 2 box
  // with R = 3 gets R = 1.
  R = std::min({R, W / 2, H / 2});
  cairo_new_sub_path(C);
  // The arcs run clockwise on screen from the top right corner, because y grows downwards. Cairo
  // links each arc to the end of the last one with a straight line, which supplies the sides;
  // closing the path adds the top edge.
  cairo_arc(C, X + W - R, Y + R, R, -PI / 2, 0);
  cairo_arc(C, X + W - R, Y + H - R, R, 0, PI / 2);
  cairo_arc(C, X + R, Y + H - R, R, PI / 2, PI);
  cairo_arc(C, X + R, Y + R, R, PI, 3 * PI / 2);
  cairo_close_path(C);
}

void Poly(cairo_t* C, std::initializer_list<double> P, bool Closed = true) {
  const double* V = P.begin();
  // P is a flat list of x, y pairs and must hold at least one pair, as the first is read without a
  // check. The loop below ignores an odd number left over at the end.
  cairo_move_to(C, V[0], V[1]);
  for (size_t I = 2; I + 1 < P.size(); I += 2) cairo_line_to(C, V[I], V[I + 1]);
  if (Closed) cairo_close_path(C);
}

// Fills the path with Fill (lit from the top left when Shade is above 0:
// Shade darkens its bottom right) and outlines it.
void Solid(cairo_t* C, Col Fill, double Shade = 0.25, Col Edge = OUTLINE, double Width = 1) {
  double X0, Y0, X1, Y1;
  // The bounds come from the current path, so the caller must have built the shape already. The
  // gradient runs from the top left to the bottom right corner of this box, whatever the size of
  // the shape.
  cairo_fill_extents(C, &X0, &Y0, &X1, &Y1);
  if (Shade > 0) {
    cairo_pattern_t* P = cairo_pattern_create_linear(X0, Y0, X1, Y1);
    // With the default Shade of 0.25 the light end lies 15% of the way to white and the dark end
    // is 25% darker than Fill.
    const Col Light = Lighter(Fill, Shade * 0.6), Dark = Darker(Fill, Shade);
    cairo_pattern_add_color_stop_rgb(P, 0, Light.R, Light.G, Light.B);
    cairo_pattern_add_color_stop_rgb(P, 1, Dark.R, Dark.G, Dark.B);
    cairo_set_source(C, P);
    // The path is kept after the fill because the outline below strokes the same path.
    cairo_fill_preserve(C);
    // The context holds its own reference to the pattern while it is the source, so this gives up
    // just the one taken at creation.
    cairo_pattern_destroy(P);
  } else {
    Source(C, Fill);
    cairo_fill_preserve(C);
  }
  if (Width > 0) {
    Source(C, Edge);
    cairo_set_line_width(C, Width);
    cairo_stroke(C);
  } else {
    // Without a stroke nothing has used up the preserved path, and it would become part of the
    // next shape.
    cairo_new_path(C);
  }
}

// Fills the path without an outline.
void Flat(cairo_t* C, Col Fill, double Alpha = 1) {
  Source(C, Fill, Alpha);
  cairo_fill(C);
}

void Stroke(cairo_t* C, Col K, double Width, double Alpha = 1) {
  Source(C, K, Alpha);
  cairo_set_line_width(C, Width);
  // Cap and join stay set on the context afterwards. Solid does not set them, so outlines drawn
  // after a Stroke get round joins too, unless a cairo_restore has brought back the earlier state.
  cairo_set_line_cap(C, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(C, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(C);
}

// Any path still pending on the context would be stroked along with the line, so finish other
// shapes first.
void Segment(cairo_t* C, double X0, double Y0, double X1, double Y1, Col K, double Width, double Alpha = 1) {
  cairo_move_to(C, X0, Y0);
  cairo_line_to(C, X1, Y1);
  Stroke(C, K, Width, Alpha);
}

// A flame whose sway follows the phase.
void Flame(cairo_t* C, double X, double Y, double Size, int Phase) {
  // Phases 1, 2 and 3 give the factors 0, 1 and -1. For the torch's size of 4.2 that is a sway of
  // 0, 0.756 and -0.756 pixels.
  const double Sway = (Phase % 3 - 1) * 0.9 * Size / 5;
  // One tongue: up the left side to the tip, down the right side, and back through a half circle
  // below the base. Sway is taken from the whole flame and not scaled by S, so the tips of all
  // three tongues lean to the same x and the smaller ones stay inside.
  const auto Tongue = [&](double S, Col K) {
    cairo_move_to(C, X - S * 0.55, Y);
    cairo_curve_to(C, X - S * 0.6, Y - S * 0.7, X + Sway, Y - S * 1.1, X + Sway * 1.6, Y - S * 1.8);
    cairo_curve_to(C, X + S * 0.2, Y - S * 1.0, X + S * 0.7, Y - S * 0.6, X + S * 0.55, Y);
    cairo_arc(C, X, Y, S * 0.55, 0, PI);
    cairo_close_path(C);
    Flat(C, K);
  };
  // Largest and darkest first, since each smaller, brighter tongue is painted over the one before.
  Tongue(Size, C8(214, 70, 20));
  Tongue(Size * 0.72, FLAME);
  Tongue(Size * 0.4, C8(255, 236, 150));
}

// ---------------------------------------------------------------------------
// Grounds: opaque tiles that repeat without a seam.

void Grass(cairo_t* C) {
  cairo_rectangle(C, 0, 0, 32, 32);
  Flat(C, C8(76, 136, 54));
  for (int i = 0; i < 26; ++i) {
    // The second argument of Noise acts as a channel: each property of a blob or blade uses its
    // own number, so that position, size and colour vary independently. Reusing a number for
    // another property would tie the two together.
    const double X = Noise(i, 1) * 32, Y = Noise(i, 2) * 32, R = 2 + Noise(i, 3) * 3;
    // Each blob is drawn nine times, shifted by a whole tile in both directions. What is cut off
    // at one edge thus appears at the opposite one: a blob at x = 31 has a copy at x = -1. One
    // ring of copies is enough because a blob reaches at most 6.5 pixels from its centre.
    for (int dx = -32; dx <= 32; dx += 32)
      for (int dy = -32; dy <= 32; dy += 32) {
        Oval(C, X + dx, Y + dy, R * 1.3, R);
        Flat(C, Noise(i, 4) < 0.5 ? C8(66, 124, 46) : C8(88, 150, 62), 0.8);
      }
  }
  for (int i = 0; i < 34; ++i) {
    // Lean lies between -1.5 and 1.5 pixels, so blades tip to either side.
    const double X = Noise(i, 5) * 32, Y = Noise(i, 6) * 32, Lean = (Noise(i, 7) - 0.5) * 3;
    const Col K = Noise(i, 8) < 0.5 ? C8(52, 102, 38) : C8(118, 176, 80);
    for (int dx = -32; dx <= 32; dx += 32)
      for (int dy = -32; dy <= 32; dy += 32) Segment(C, X + dx, Y + dy, X + dx + Lean, Y + dy - 3, K, 1);
  }
}

void StoneFloor(cairo_t* C) {
  cairo_rectangle(C, 0, 0, 32, 32);
  Flat(C, C8(104, 98, 90));
  // Two rows of flagstones, the second shifted by half a stone.
  for (int Row = 0; Row < 2; ++Row)
    for (int Stone = -1; Stone < 2; ++Stone) {
      // The count starts at -1 for the shifted row: its first stone begins at -16 + 8 = -8 and
      // fills the left edge up to the next stone at 8. In the unshifted row that stone lies
      // outside the tile.
      const double X = Stone * 16 + Row * 8, Y = Row * 16;
      // Between -0.08 and 0.08. The sign chooses Lighter or Darker below, and the negation there
      // keeps the fraction positive.
      const double Tint = Noise(Row, Stone + 1) * 0.16 - 0.08;
      Round(C, X + 1, Y + 1, 15, 15, 2.5);
      const Col Base = C8(166, 160, 148);
      Solid(C, Tint > 0 ? Lighter(Base, Tint) : Darker(Base, -Tint), 0.22, C8(118, 112, 102), 1);
      Segment(C, X + 3, Y + 3.5, X + 12, Y + 3.5, C8(196, 190, 178), 1, 0.6);
    }
  for (int i = 0; i < 6; ++i) {
    cairo_rectangle(C, Noise(i, 9) * 30, Noise(i, 10) * 30, 1, 1);
    Flat(C, C8(128, 122, 112));
  }
}

void Water(cairo_t* C, int Phase) {
  // The first and last stops are the same colour, so tiles stacked vertically meet without a step.
  cairo_pattern_t* P = cairo_pattern_create_linear(0, 0, 0, 32);
  cairo_pattern_add_color_stop_rgb(P, 0, 0.16, 0.38, 0.68);
  cairo_pattern_add_color_stop_rgb(P, 0.5, 0.13, 0.33, 0.62);
  cairo_pattern_add_color_stop_rgb(P, 1, 0.16, 0.38, 0.68);
  cairo_set_source(C, P);
  cairo_rectangle(C, 0, 0, 32, 32);
  cairo_fill(C);
  cairo_pattern_destroy(P);
  // Wave crests drift by a quarter of their length each phase.
  for (int Row = 0; Row < 4; ++Row) {
    const double Y = 4 + Row * 8;
    // The crests start left of the tile so that a shifted row still covers its left edge.
    for (double X = -16; X < 40; X += 16) {
      // Crests repeat every 16 pixels and move 4 per phase, so four phases make one full cycle and
      // a fifth would look like the first. As 16 divides the tile width, a crest cut at the right
      // edge continues in the next tile: in phase 4 the even rows have one from 28 to 36 and one
      // from -4 to 4.
      const double S = X + (Phase - 1) * 4 + (Row % 2) * 8;
      cairo_move_to(C, S, Y + 1.5);
      cairo_curve_to(C, S + 2.5, Y - 1, S + 5.5, Y - 1, S + 8, Y + 1.5);
      Stroke(C, C8(140, 190, 240), 1.2, 0.85);
    }
  }
}

void Wall(cairo_t* C, int Id) {
  cairo_rectangle(C, 0, 0, 32, 32);
  Flat(C, C8(96, 84, 72));
  for (int Row = 0; Row < 4; ++Row)
    for (int Brick = -1; Brick < 3; ++Brick) {
      // Odd rows start at -8, which puts half a brick at either side of the tile; in even rows the
      // first and last bricks fall outside.
      const double X = Brick * 16 + (Row % 2) * 8, Y = Row * 8;
      // The id enters the noise, so the two wall types share one brick layout but get different
      // tints.
      const double Tint = Noise(Row, Brick + 1, Id) * 0.2 - 0.1;
      cairo_rectangle(C, X + 1, Y + 1, 14, 6);
      const Col Base = C8(168, 92, 64);
      Solid(C, Tint > 0 ? Lighter(Base, Tint) : Darker(Base, -Tint), 0.25, C8(120, 66, 46), 1);
    }
}

void Border(cairo_t* C) {
  // Tufts of grass along the top edge.
  for (int i = 0; i < 9; ++i) {
    const double X = i * 3.8 + Noise(i, 11) * 2;
    const double H = 4 + Noise(i, 12) * 4;
    // A triangle with its base on the top edge and its tip 4 to 8 pixels below, moved sideways by
    // -0.5 to 1.5 pixels from X.
    Poly(C, {X - 2.5, 0, X + 2.5, 0, X + 0.5 + Noise(i, 13) * 2 - 1, H});
    Solid(C, C8(70, 128, 48), 0.2, C8(44, 86, 32), 0.8);
  }
}

// ---------------------------------------------------------------------------
// Objects.

void Coins(cairo_t* C, int Count, Col Face, Col Rim, bool Emblem) {
  for (int i = 0; i < Count; ++i) {
    // Rows of three, each row 4 pixels higher and 2.5 further right, with the middle coin raised
    // by 1. The division of i is an integer one: coin i = 4 lands at X = 11 + 5 + 2.5 = 18.5 and Y
    // = 25 - 4 - 1 = 20.
    const double X = 11 + (i % 3) * 5 + (i / 3) * 2.5, Y = 25 - (i / 3) * 4 - (i % 3 == 1) * 1;
    // The same oval one pixel lower, in the rim colour, shows below the face as the coin's
    // thickness.
    Oval(C, X, Y + 1, 4.6, 2.6);
    Solid(C, Rim, 0.1, OUTLINE, 0.8);
    Oval(C, X, Y, 4.6, 2.6);
    Solid(C, Face, 0.3, Darker(Rim, 0.3), 0.8);
    if (Emblem) {
      Oval(C, X, Y, 2, 1.1);
      Stroke(C, Lighter(Face, 0.6), 0.8);
    } else {
      Segment(C, X - 2, Y - 0.5, X + 1.5, Y - 0.5, Lighter(Face, 0.7), 0.8);
    }
  }
}

void Arrows(cairo_t* C, int Count) {
  for (int i = 0; i < Count; ++i) {
    // Four arrows to a row: i = 5 gives X = 9 + 4 + 2 = 15 and Y = 27 - 3 = 24.
    const double X = 9 + (i % 4) * 4 + (i / 4) * 2, Y = 27 - (i / 4) * 3;
    // A wide dark line with a narrow light one on top makes an outlined shaft.
    Segment(C, X, Y, X + 12, Y - 12, WOOD_DARK, 2);
    Segment(C, X, Y, X + 12, Y - 12, C8(176, 128, 72), 1);
    Poly(C, {X + 14, Y - 14, X + 10.5, Y - 12.5, X + 12.5, Y - 10.5});
    Solid(C, STEEL, 0.2, OUTLINE, 0.7);
    Poly(C, {X - 1, Y + 1, X + 1, Y - 3, X + 3, Y - 1});
    Solid(C, C8(236, 236, 226), 0.1, OUTLINE, 0.6);
  }
}

// The fluid colours of the vial's and puddle's patterns.
Col Fluid(int Pattern) {
  static constexpr Col Fluids[8] = {C8(190, 210, 230), C8(50, 96, 220),  C8(196, 36, 40),   C8(130, 84, 40),
                                    C8(66, 170, 62),   C8(232, 196, 60), C8(240, 240, 232), C8(150, 64, 184)};
  // Patterns from 8 on start again at the first colour. The pattern must not be negative, because
  // the remainder would be negative too and index before the table.
  return Fluids[Pattern % 8];
}

void Vial(cairo_t* C, int Pattern) {
  // The fluid in the bulb, then the glass over it.
  Oval(C, 16, 22, 6.5, 6.5);
  Solid(C, C8(210, 226, 236), 0.1, OUTLINE, 1);
  // Pattern 0 is the empty vial and leaves the glass bare.
  if (Pattern > 0) {
    // The clip to the inner bulb turns a plain rectangle into fluid with a flat surface at y = 20.
    // A clip can only shrink until the state is restored, so without the save and restore the neck
    // and cork would be cut away as well.
    cairo_save(C);
    Oval(C, 16, 22, 5.6, 5.6);
    cairo_clip(C);
    cairo_rectangle(C, 9, 20, 14, 9);
    Flat(C, Fluid(Pattern));
    cairo_restore(C);
  }
  Round(C, 14, 10, 4, 7, 1);
  Solid(C, C8(210, 226, 236), 0.1, OUTLINE, 1);
  Round(C, 13.5, 7.5, 5, 3, 1);
  Solid(C, WOOD, 0.2);
  Oval(C, 13.5, 20, 1.4, 2.2);
  Flat(C, C8(255, 255, 255), 0.7);
}

void Puddle(cairo_t* C, int Pattern) {
  // Unlike the vial, pattern 0 is drawn here as well, in the first colour of the table.
  const Col K = Fluid(Pattern);
  cairo_move_to(C, 5, 21);
  cairo_curve_to(C, 6, 15, 14, 14, 18, 16);
  cairo_curve_to(C, 24, 13, 29, 17, 27, 22);
  cairo_curve_to(C, 26, 27, 18, 28, 14, 26);
  cairo_curve_to(C, 9, 28, 4, 26, 5, 21);
  cairo_close_path(C);
  Solid(C, K, 0.25, Darker(K, 0.45), 1);
  Oval(C, 12, 19, 3, 1.2);
  Flat(C, Lighter(K, 0.6), 0.8);
}

void Painting(cairo_t* C, int Pattern) {
  // Pattern counts from 1 here, since PaintObject passes PatternX itself: the first picture hangs
  // at x = 5 and the second at x = 7.
  const double X = 5 + (Pattern - 1) * 2, Y = 4;
  cairo_rectangle(C, X, Y, 22, 18);
  Solid(C, BRASS, 0.3);
  cairo_rectangle(C, X + 3, Y + 3, 16, 12);
  Flat(C, C8(126, 176, 222));
  Poly(C, {X + 3, Y + 15, X + 8, Y + 9, X + 12, Y + 12, X + 15, Y + 8, X + 19, Y + 13, X + 19, Y + 15});
  Flat(C, C8(76, 132, 70));
  Oval(C, X + 15, Y + 6, 1.8, 1.8);
  Flat(C, C8(252, 232, 130));
}

void Backpack(cairo_t* C) {
  Round(C, 8, 10, 16, 19, 5);
  Solid(C, C8(142, 92, 48), 0.3);
  Round(C, 10, 20, 12, 7, 2);
  Solid(C, C8(124, 78, 40), 0.2);
  // The flap and its buckle, the carrying loop.
  cairo_move_to(C, 8.5, 13);
  cairo_curve_to(C, 10, 9, 22, 9, 23.5, 13);
  cairo_line_to(C, 23.5, 18);
  cairo_curve_to(C, 20, 20, 12, 20, 8.5, 18);
  cairo_close_path(C);
  Solid(C, C8(162, 108, 58), 0.3);
  Round(C, 14.5, 16, 3, 3, 0.6);
  Solid(C, BRASS, 0.2, OUTLINE, 0.7);
  // With y growing downwards, the angles from PI to 2 PI trace the upper half of the circle, which
  // makes the loop stand up from the bag.
  cairo_arc(C, 16, 9, 3.5, PI, 2 * PI);
  Stroke(C, C8(96, 60, 30), 1.6);
}

void Chest(cairo_t* C) {
  cairo_rectangle(C, 3.5, 14.5, 25, 14);
  Solid(C, WOOD, 0.3);
  // The rounded lid, the iron bands and the lock.
  cairo_move_to(C, 3.5, 15);
  cairo_curve_to(C, 3.5, 7, 28.5, 7, 28.5, 15);
  cairo_close_path(C);
  Solid(C, C8(158, 108, 60), 0.3);
  // The bands run from the lid down over the body, so they must follow both; the lock comes later
  // still because it sits on top of the seam.
  for (double X : {7.5, 24.5}) {
    cairo_rectangle(C, X - 1.5, 9.5, 3, 19);
    Solid(C, IRON, 0.3, OUTLINE, 0.7);
  }
  Segment(C, 3.5, 15, 28.5, 15, OUTLINE, 1);
  Round(C, 13.5, 13, 5, 6, 1);
  Solid(C, GOLD, 0.3, OUTLINE, 0.8);
  cairo_rectangle(C, 15.5, 15.5, 1, 2);
  Flat(C, OUTLINE);
}

void Torch(cairo_t* C, int Phase) {
  // A torch in a small iron stand.
  Poly(C, {12, 29.5, 20, 29.5, 17.5, 26, 14.5, 26});
  Solid(C, IRON, 0.3);
  Round(C, 14.5, 13, 3, 14, 1);
  Solid(C, WOOD, 0.35);
  Round(C, 13.5, 12, 5, 3, 1);
  Solid(C, C8(88, 72, 60), 0.2);
  // The flame comes last and starts just below the top of the holder, so that no gap shows between
  // them while it sways.
  Flame(C, 16, 12.5, 4.2, Phase);
}

void Parcel(cairo_t* C) {
  // Front, top and right side in three tones make the box. They share corners, such as (25.5,
  // 12.5) and (25.5, 27.5), so moving one face means changing the others and the string too.
  cairo_rectangle(C, 6.5, 12.5, 19, 15);
  Solid(C, C8(204, 166, 108), 0.3);
  Poly(C, {6.5, 12.5, 10.5, 8.5, 29.5, 8.5, 25.5, 12.5});
  Solid(C, C8(222, 190, 134), 0.2);
  Poly(C, {25.5, 12.5, 29.5, 8.5, 29.5, 23.5, 25.5, 27.5});
  Solid(C, C8(170, 134, 82), 0.2);
  Segment(C, 16, 12.5, 16, 27.5, C8(150, 56, 46), 1.6);
  Segment(C, 16, 12.5, 20, 8.5, C8(150, 56, 46), 1.6);
  Segment(C, 6.5, 20, 25.5, 20, C8(150, 56, 46), 1.6);
}

void Rope(cairo_t* C) {
  for (int Ring = 0; Ring < 3; ++Ring) {
    // Each ring is smaller and higher than the last: ring 2 lies at y = 17.6 with radii 5.8 and
    // 3.2. The oval is built twice because the dark stroke uses up the first path.
    Oval(C, 16, 22 - Ring * 2.2, 9 - Ring * 1.6, 5 - Ring * 0.9);
    Stroke(C, C8(96, 70, 38), 3);
    Oval(C, 16, 22 - Ring * 2.2, 9 - Ring * 1.6, 5 - Ring * 0.9);
    Stroke(C, C8(190, 150, 90), 1.6);
  }
  Segment(C, 23, 21, 27, 26, C8(190, 150, 90), 1.6);
}

// The tree: one 64 x 64 picture of which each sprite shows a quarter.
void Tree(cairo_t* C) {
  // The whole tree is painted again for each quarter, so every call has to give exactly the same
  // picture. Noise ensures that; a generator with running state would make the quarters disagree
  // at their edges.
  Poly(C, {29, 60, 30.5, 38, 35.5, 38, 37, 60});
  Solid(C, C8(110, 72, 40), 0.35);
  Segment(C, 33, 44, 40, 36, C8(110, 72, 40), 2.2);
  Oval(C, 33, 26, 22, 19);
  Solid(C, C8(38, 98, 40), 0.2, C8(22, 58, 26), 1.2);
  for (int i = 0; i < 11; ++i) {
    const double X = 18 + Noise(i, 14) * 30, Y = 14 + Noise(i, 15) * 22, R = 6 + Noise(i, 16) * 3;
    Oval(C, X, Y, R, R * 0.9);
    const double T = Noise(i, 17) * 0.3;
    Solid(C, Lighter(C8(54, 126, 50), T), 0.35, C8(30, 80, 32), 0.8);
  }
  for (int i = 0; i < 10; ++i) {
    Oval(C, 18 + Noise(i, 18) * 26, 12 + Noise(i, 19) * 18, 1.6, 1.2);
    Flat(C, C8(128, 190, 96), 0.9);
  }
}

void Blackboard(cairo_t* C) {
  // The legs come first so that the board covers their upper ends.
  Segment(C, 7, 30, 9, 20, WOOD_DARK, 2);
  Segment(C, 25, 30, 23, 20, WOOD_DARK, 2);
  cairo_rectangle(C, 3.5, 5.5, 25, 17);
  Solid(C, WOOD, 0.3);
  cairo_rectangle(C, 6, 8, 20, 12);
  Flat(C, C8(40, 74, 54));
  // Chalk lines of at most 14, 10 and 6 pixels, each shortened by up to 3 through noise.
  for (int Line = 0; Line < 3; ++Line)
    Segment(C, 8.5, 10.5 + Line * 3.5, 8.5 + 14 - Line * 4 - Noise(Line, 20) * 3, 10.5 + Line * 3.5, C8(224, 232, 222),
            0.9);
}

void Candle(cairo_t* C, int Phase) {
  Oval(C, 16, 27, 7, 2.4);
  Solid(C, BRASS, 0.3);
  Round(C, 13, 15, 6, 12, 1.2);
  Solid(C, C8(242, 234, 212), 0.2);
  Oval(C, 16, 15.5, 3, 1);
  Flat(C, C8(252, 248, 236));
  Segment(C, 16, 15, 16, 13, OUTLINE, 0.8);
  Flame(C, 16, 13, 2.8, Phase);
}

void Book(cairo_t* C) {
  // The pages, then the cover with its title band.
  Poly(C, {5, 21, 24, 25, 28, 19, 9, 15.5});
  Solid(C, C8(244, 238, 220), 0.1);
  Poly(C, {5, 19, 24, 23, 28, 17, 9, 13.5});
  Solid(C, C8(150, 40, 44), 0.35);
  // This strip fills the space between the front edge of the cover and that of the pages, which
  // leaves the pages visible at the right end alone.
  Poly(C, {5, 19, 24, 23, 24, 25, 5, 21});
  Solid(C, C8(110, 28, 32), 0.2);
  Segment(C, 12, 16.5, 20.5, 18.2, GOLD, 1.2);
}

void GuestList(cairo_t* C) {
  // The post goes first and disappears behind the sheet above y = 20.5.
  Round(C, 14.5, 16, 3, 14, 0.5);
  Solid(C, WOOD_DARK, 0.3);
  cairo_rectangle(C, 8.5, 3.5, 15, 17);
  Solid(C, PARCHMENT, 0.25);
  Segment(C, 8.5, 3.5, 23.5, 3.5, WOOD_DARK, 1.6);
  for (int Row = 0; Row < 4; ++Row)
    Segment(C, 11, 7.5 + Row * 3.4, 20.5 - (Row % 2) * 3, 7.5 + Row * 3.4, C8(70, 58, 46), 0.9);
}

void Depot(cairo_t* C) {
  // A locker of dark wood with two doors, iron fittings and a brass plate.
  cairo_rectangle(C, 3.5, 4.5, 25, 25);
  Solid(C, C8(112, 74, 42), 0.3);
  cairo_rectangle(C, 3.5, 4.5, 25, 3);
  Solid(C, C8(136, 92, 52), 0.2);
  for (double X : {5.5, 16.5}) {
    cairo_rectangle(C, X, 9.5, 10, 18);
    Solid(C, C8(132, 88, 50), 0.3, C8(70, 44, 24), 1);
    for (double Y : {11.5, 24.5}) {
      // The fittings belong on the outer edges: the left door has them at its own x of 5.5, the 10
      // wide right door at 16.5 + 7 = 23.5, which leaves exactly their width of 3.
      cairo_rectangle(C, X + (X < 10 ? 0 : 7), Y - 0.5, 3, 1.5);
      Flat(C, IRON);
    }
  }
  Oval(C, 14.5, 19, 0.9, 0.9);
  Flat(C, BRASS);
  Oval(C, 17.5, 19, 0.9, 0.9);
  Flat(C, BRASS);
  Round(C, 11, 5.5, 10, 2, 0.5);
  Solid(C, BRASS, 0.2, OUTLINE, 0.6);
}

void Stand(cairo_t* C) {
  // Two posts, a counter with wares, and a striped awning.
  for (double X : {4.5, 26.5}) {
    cairo_rectangle(C, X, 7, 2, 22);
    Solid(C, WOOD_DARK, 0.2, OUTLINE, 0.8);
  }
  cairo_rectangle(C, 3.5, 19.5, 25, 9);
  Solid(C, WOOD, 0.3);
  Segment(C, 3.5, 22.5, 28.5, 22.5, WOOD_DARK, 0.8);
  Oval(C, 10, 17.5, 2.6, 2.4);
  Solid(C, C8(200, 56, 44), 0.3, OUTLINE, 0.7);
  Round(C, 14.5, 14.5, 4, 5, 1);
  Solid(C, C8(90, 150, 200), 0.3, OUTLINE, 0.7);
  Oval(C, 22, 18, 2.8, 1.8);
  Solid(C, GOLD, 0.3, OUTLINE, 0.7);
  for (int Stripe = 0; Stripe < 6; ++Stripe) {
    // Six stripes of 4.7 reach from 2 to 30.2, the same ends as the line drawn above them
    // afterwards.
    const double X = 2 + Stripe * 4.7;
    Poly(C, {X, 3, X + 4.7, 3, X + 4.7, 9, X + 2.35, 10.5, X, 9});
    Solid(C, Stripe % 2 == 0 ? C8(196, 48, 40) : C8(240, 228, 200), 0.15, OUTLINE, 0.6);
  }
  Segment(C, 2, 3, 30.2, 3, OUTLINE, 1);
}

void Sword(cairo_t* C) {
  // Point to the upper right, hilt to the lower left.
  Poly(C, {27.5, 4.5, 25, 10, 12.5, 22.5, 9.5, 19.5, 22, 7});
  Solid(C, STEEL, 0.35);
  Segment(C, 25.8, 6.2, 11.5, 20.5, C8(150, 158, 170), 0.8);
  Poly(C, {6.5, 17, 8, 15.5, 16.5, 24, 15, 25.5});
  Solid(C, GOLD, 0.3);
  Segment(C, 10, 22, 6, 26, C8(100, 60, 32), 2.6);
  Oval(C, 5, 27, 1.8, 1.8);
  Solid(C, GOLD, 0.3, OUTLINE, 0.7);
}

void Axe(cairo_t* C) {
  Segment(C, 6, 29, 22, 7, OUTLINE, 3.4);
  Segment(C, 6, 29, 22, 7, C8(150, 104, 58), 2);
  // Two broad crescent blades on either side of the head.
  for (int Side : {-1, 1}) {
    // Side multiplies the x and y offsets alike, so the second blade is the first one turned by
    // half a circle around (20, 9.5), not its mirror image.
    const double X = 20 + Side * 2, Y = 9.5 + Side * 1.5;
    cairo_move_to(C, X, Y - Side * 3.5);
    cairo_curve_to(C, X + Side * 6, Y - Side * 7, X + Side * 11, Y + Side * 1, X + Side * 8, Y + Side * 7);
    cairo_curve_to(C, X + Side * 6, Y + Side * 4, X + Side * 3, Y + Side * 2, X, Y + Side * 3);
    cairo_close_path(C);
    Solid(C, STEEL, 0.35);
  }
  // The head is drawn last and hides the place where blades and handle meet.
  Round(C, 18, 6.5, 4.5, 5, 1);
  Solid(C, IRON, 0.2, OUTLINE, 0.8);
}

void Helmet(cairo_t* C) {
  cairo_move_to(C, 5.5, 25);
  cairo_curve_to(C, 5, 9, 27, 9, 26.5, 25);
  cairo_close_path(C);
  Solid(C, IRON, 0.4);
  Round(C, 5, 22, 22, 4, 1.5);
  Solid(C, C8(128, 132, 140), 0.3);
  Round(C, 14.5, 14, 3, 12, 1);
  Solid(C, C8(176, 180, 188), 0.3);
  for (double X : {8.5, 23.5}) {
    Oval(C, X, 24, 0.8, 0.8);
    Flat(C, C8(230, 230, 236));
  }
  cairo_move_to(C, 10, 15);
  cairo_curve_to(C, 11, 11.5, 14, 10.5, 16, 10.5);
  Stroke(C, C8(236, 238, 244), 1.2, 0.8);
}

void Potion(cairo_t* C) {
  Oval(C, 16, 22, 7, 7);
  Solid(C, C8(210, 40, 46), 0.4);
  Round(C, 13.5, 9, 5, 8, 1.2);
  Solid(C, C8(200, 36, 42), 0.3);
  Round(C, 12.5, 6.5, 7, 3, 1);
  Solid(C, WOOD, 0.2);
  Oval(C, 13, 19.5, 1.6, 2.4);
  Flat(C, C8(255, 210, 210), 0.8);
}

void Wand(cairo_t* C) {
  Segment(C, 7, 26, 22, 9, OUTLINE, 3);
  Segment(C, 7, 26, 22, 9, C8(104, 64, 40), 1.6);
  Segment(C, 9.5, 23.2, 11.5, 21, GOLD, 2.2);
  // The ember at its tip, glowing.
  cairo_pattern_t* P = cairo_pattern_create_radial(23.5, 7.5, 0, 23.5, 7.5, 6);
  cairo_pattern_add_color_stop_rgba(P, 0, 1, 0.95, 0.6, 1);
  cairo_pattern_add_color_stop_rgba(P, 0.45, 1, 0.5, 0.1, 0.9);
  // Alpha reaches 0 at radius 6, the radius of the oval filled below, so the glow fades out
  // without a visible rim.
  cairo_pattern_add_color_stop_rgba(P, 1, 0.8, 0.2, 0, 0);
  cairo_set_source(C, P);
  Oval(C, 23.5, 7.5, 6, 6);
  cairo_fill(C);
  cairo_pattern_destroy(P);
}

void ChainArmor(cairo_t* C) {
  // The same outline is used again below as the clip for the rings, so the two point lists must be
  // changed together.
  Poly(C, {9, 5, 13, 7, 19, 7, 23, 5, 29, 10, 26, 15, 24, 13, 24, 28, 8, 28, 8, 13, 6, 15, 3, 10});
  Solid(C, C8(156, 160, 166), 0.35);
  // The rings of the mail.
  cairo_save(C);
  Poly(C, {9, 5, 13, 7, 19, 7, 23, 5, 29, 10, 26, 15, 24, 13, 24, 28, 8, 28, 8, 13, 6, 15, 3, 10});
  cairo_clip(C);
  for (int Row = 0; Row < 12; ++Row)
    for (int Ring = 0; Ring < 14; ++Ring) {
      // Odd rows are shifted by one pixel, half the distance between rings, to interlock them.
      Oval(C, 3 + Ring * 2 + (Row % 2), 6 + Row * 2, 1, 0.8);
      Stroke(C, C8(96, 100, 108), 0.5);
    }
  // Ends the clip so that the collar is stroked at its full width.
  cairo_restore(C);
  cairo_move_to(C, 13, 7);
  cairo_curve_to(C, 14, 10, 18, 10, 19, 7);
  Stroke(C, OUTLINE, 1);
}

void StoreCoins(cairo_t* C) { Coins(C, 5, C8(120, 196, 220), C8(60, 110, 150), true); }

// Paints the object type's sprite; false for types the demo does not know.
bool PaintObject(cairo_t* C, const TPiece& P) {
  // Assumes four patterns to a row: PatternX 3 in PatternY 2 gives 4 + 3 - 1 = 6.
  const int Pattern = (P.PatternY - 1) * 4 + P.PatternX - 1;  // 0-based pattern index
  switch (P.Id) {
    case w::Grass: Grass(C); break;
    case w::StoneFloor: StoneFloor(C); break;
    case w::Water: Water(C, P.Phase); break;
    case w::WallHook1:
    case w::WallHook2: Wall(C, P.Id); break;
    case w::Border: Border(C); break;
    // Pattern 0 shows one coin, and the count stops at seven, so patterns 6 and 7 look alike.
    case w::GoldCoin: Coins(C, std::min(Pattern + 1, 7), GOLD, C8(170, 120, 30), false); break;
    case w::Arrow: Arrows(C, std::min(Pattern + 1, 7)); break;
    case w::Vial: Vial(C, Pattern); break;
    case w::Puddle: Puddle(C, Pattern); break;
    case w::Picture: Painting(C, P.PatternX); break;
    case w::Backpack: Backpack(C); break;
    case w::Chest: Chest(C); break;
    case w::Torch: Torch(C, P.Phase); break;
    case w::Parcel: Parcel(C); break;
    case w::Rope: Rope(C); break;
    case w::Tree: {
      // Tile (x, y) lies x - 1 tiles left and y - 1 tiles up from the
      // bottom-right quarter.
      cairo_translate(C, -32.0 * (2 - P.X), -32.0 * (2 - P.Y));
      Tree(C);
      break;
    }
    case w::Blackboard: Blackboard(C); break;
    case w::Candle: Candle(C, P.Phase); break;
    case w::Book: Book(C); break;
    case w::GuestList: GuestList(C); break;
    case m::Depot: Depot(C); break;
    case m::Stand: Stand(C); break;
    case m::Sword: Sword(C); break;
    case m::Axe: Axe(C); break;
    case m::Helmet: Helmet(C); break;
    case m::Potion: Potion(C); break;
    case m::Wand: Wand(C); break;
    case m::Armor: ChainArmor(C); break;
    case m::Coins: StoreCoins(C); break;
    // Nothing has been drawn at this point, so Paint can put its placeholder on the same context.
    default: return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Outfits. A person is drawn in parts; layer 2 marks the parts whose colours
// the outfit chooses: yellow the head (hair, hat), red the body (shirt,
// sleeves, cape), green the legs, blue the feet. Skin and eyes keep their
// colours.

constexpr Rgb MASK_HEAD{255, 255, 0}, MASK_BODY{255, 0, 0}, MASK_LEGS{0, 255, 0}, MASK_FEET{0, 0, 255};

// One step of the figure. The position in the list is the painting order, and Mask is the colour
// that PaintPerson gives to the pixels this step changes.
struct TPart {
  std::function<void(cairo_t*)> Draw;
  Rgb Mask;  // KEY: not recoloured
};

// The person's parts for a piece: its direction, walking phase, add-on row
// and whether it rides.
std::vector<TPart> PersonParts(const TPiece& P) {
  const int Direction = P.PatternX - 1;  // 0 north, 1 east, 2 south, 3 west
  const bool Side = Direction == 1 || Direction == 3;
  // Multiplies horizontal offsets: 1 as written for east, -1 mirrored for west, and 0 for north
  // and south, where the offsets vanish.
  const double Facing = Direction == 1 ? 1 : Direction == 3 ? -1 : 0;
  const bool Mounted = P.PatternZ == 2;
  // Riding wins over the walking group, so a mounted figure keeps its stride at 0.
  const bool Walking = P.Group == 1 && !Mounted;
  // The stride swings from -1 to 1 over the eight walking phases.
  const double Stride = Walking ? std::sin(2 * PI * (P.Phase - 1) / 8) : 0;
  // The rider sits: the upper body two pixels up, the legs astride.
  const double Lift = Mounted ? -2 : 0;
  std::vector<TPart> Parts;
  // The drawing functions run after PersonParts has returned, so they capture by value; references
  // to these locals would dangle by then.
  const auto Add = [&](Rgb Mask, std::function<void(cairo_t*)> Draw) { Parts.push_back({std::move(Draw), Mask}); };
  const auto Cloth = [](cairo_t* C) { Solid(C, CLOTH, 0.3, C8(44, 44, 44), 1); };

  // An add-on row holds nothing but the add-on, so this branch and the next return before any part
  // of the body is added.
  if (P.PatternY == 2) {
    // First add-on: a brimmed hat.
    Add(MASK_HEAD, [=](cairo_t* C) {
      Oval(C, 16 + Facing * 0.5, 8 + Lift, 8, 2.2);
      Cloth(C);
      cairo_move_to(C, 11.5 + Facing * 0.5, 8 + Lift);
      cairo_curve_to(C, 11.5 + Facing * 0.5, 2.5 + Lift, 20.5 + Facing * 0.5, 2.5 + Lift, 20.5 + Facing * 0.5,
                     8 + Lift);
      cairo_close_path(C);
      Cloth(C);
      Segment(C, 11.8 + Facing * 0.5, 6.8 + Lift, 20.2 + Facing * 0.5, 6.8 + Lift, C8(110, 110, 110), 1.2);
    });
    return Parts;
  }
  if (P.PatternY == 3) {
    // Second add-on: a cape from the shoulders.
    Add(MASK_BODY, [=](cairo_t* C) {
      if (Direction == 0) {
        Poly(C, {10.5, 14 + Lift, 21.5, 14 + Lift, 23.5, 27 + Lift, 8.5, 27 + Lift});
      } else if (Side) {
        // The cape hangs on the side away from the face: around x = 11 when facing east and 21
        // when facing west.
        const double Back = 16 - Facing * 5;
        Poly(C, {Back + Facing * 2, 14 + Lift, Back - Facing * 1, 14.5 + Lift, Back - Facing * 3.5, 26 + Lift,
                 Back + Facing * 1, 26 + Lift});
      } else {
        Poly(C, {8, 14.5 + Lift, 10, 14 + Lift, 9.5, 25 + Lift, 7, 25 + Lift});
        cairo_close_path(C);
        Poly(C, {24, 14.5 + Lift, 22, 14 + Lift, 22.5, 25 + Lift, 25, 25 + Lift});
      }
      Solid(C, CLOTH, 0.45, C8(40, 40, 40), 1);
    });
    return Parts;
  }

  // Legs and feet.
  if (Mounted) {
    // Astride: the legs go down on both sides of the mount.
    Add(MASK_LEGS, [=](cairo_t* C) {
      if (Side) {
        Poly(C, {14, 20 + Lift, 19, 20 + Lift, 16 + Facing * 5, 24, 16 + Facing * 4, 27, 16 + Facing * 1.5, 27,
                 16 + Facing * 1.5, 24});
      } else {
        Poly(C, {11, 20 + Lift, 14, 21 + Lift, 10.5, 27, 7.5, 27});
        cairo_close_path(C);
        Poly(C, {21, 20 + Lift, 18, 21 + Lift, 21.5, 27, 24.5, 27});
      }
      Cloth(C);
    });
    Add(MASK_FEET, [=](cairo_t* C) {
      if (Side) {
        // Round takes the left edge, so the foot facing west is moved back by 4: it spans 17.5 to
        // 22 facing east and 10.5 to 15 facing west.
        Round(C, 16 + Facing * 1.5 - (Facing < 0 ? 4 : 0), 26.5, 4.5, 2.5, 1);
      } else {
        Round(C, 6.5, 26.5, 4.5, 2.5, 1);
        Round(C, 21, 26.5, 4.5, 2.5, 1);
      }
      Cloth(C);
    });
  } else {
    Add(MASK_LEGS, [=](cairo_t* C) {
      if (Side) {
        // The two legs swing against each other. At phase 3 the stride is 1, which puts the feet
        // at 19.5 and 12.5 when facing east.
        for (double Step : {Stride, -Stride}) {
          const double Foot = 16 + Facing * Step * 3.5;
          Poly(C, {14, 22, 18, 22, Foot + 2, 29, Foot - 2, 29});
          Cloth(C);
        }
      } else {
        for (int Leg = 0; Leg < 2; ++Leg) {
          // Seen from the front or back a step shows as a lifted leg. The maximum with 0 lets just
          // the leg in its forward half rise: at phase 3 leg 0 shrinks from 7 to 5.5 and leg 1
          // keeps its length.
          const double Up = std::max(0.0, (Leg == 0 ? 1 : -1) * Stride) * 1.5;
          cairo_rectangle(C, Leg == 0 ? 12 : 16.5, 22, 3.5, 7 - Up);
          Cloth(C);
        }
      }
    });
    Add(MASK_FEET, [=](cairo_t* C) {
      if (Side) {
        for (double Step : {Stride, -Stride}) {
          // The same formula as for the legs above; the two must stay equal or the shoes come off
          // the legs.
          const double Foot = 16 + Facing * Step * 3.5;
          Round(C, Foot - 2.5 + Facing * 0.8, 28, 5, 2.8, 1);
          Cloth(C);
        }
      } else {
        for (int Leg = 0; Leg < 2; ++Leg) {
          // Repeats the lift of the matching leg, so that the shoe rises with it.
          const double Up = std::max(0.0, (Leg == 0 ? 1 : -1) * Stride) * 1.5;
          Round(C, Leg == 0 ? 11.5 : 16, 28 - Up, 4.5, 2.8, 1);
          Cloth(C);
        }
      }
    });
  }
  // The body, the arms and the hands.
  const double Swing = Stride * 2;
  Add(MASK_BODY, [=](cairo_t* C) {
    // A tunic, wider at the hem than at the waist.
    const double Half = Side ? 3.5 : 5.5, Hem = Side ? 4.5 : 6.5, Top = 14 + Lift, Bottom = 24 + Lift;
    cairo_move_to(C, 16 - Half + 1.5, Top);
    cairo_line_to(C, 16 + Half - 1.5, Top);
    cairo_curve_to(C, 16 + Half, Top, 16 + Half, Top + 1, 16 + Half, Top + 2);
    cairo_line_to(C, 16 + Half - 0.5, Top + 6);
    cairo_line_to(C, 16 + Hem, Bottom);
    cairo_line_to(C, 16 - Hem, Bottom);
    cairo_line_to(C, 16 - Half + 0.5, Top + 6);
    cairo_line_to(C, 16 - Half, Top + 2);
    cairo_curve_to(C, 16 - Half, Top + 1, 16 - Half, Top, 16 - Half + 1.5, Top);
    cairo_close_path(C);
    Cloth(C);
    // A belt.
    Segment(C, Side ? 12.8 : 11, 20.5 + Lift, Side ? 19.2 : 21, 20.5 + Lift, C8(92, 92, 92), 1.2);
  });
  Add(MASK_BODY, [=](cairo_t* C) {
    if (Side) {
      // One arm is visible from the side, swinging up to 2 pixels either way. The hand added next
      // uses the same expression and stays at its end.
      const double Hand = 16 + Facing * Swing;
      Poly(C, {15, 15 + Lift, 17.5, 15 + Lift, Hand + 1.5, 22 + Lift, Hand - 1.5, 22 + Lift});
      Cloth(C);
    } else {
      for (double X : {8.0, 21.5}) {
        Round(C, X, 14.5 + Lift, 2.5, 7.5, 1.2);
        Cloth(C);
      }
    }
  });
  Add(KEY, [=](cairo_t* C) {
    if (Side) {
      Oval(C, 16 + Facing * Swing, 22.5 + Lift, 1.5, 1.5);
    } else {
      // Both hands form one path, filled and outlined together by the Solid below. They are
      // centred under the sleeves: 8 + 1.25 and 21.5 + 1.25.
      Oval(C, 9.25, 22.5 + Lift, 1.4, 1.4);
      Oval(C, 22.75, 22.5 + Lift, 1.4, 1.4);
    }
    Solid(C, SKIN, 0.15, C8(120, 80, 60), 0.8);
  });
  // The head: the face, then the hair over it, then the eyes.
  const double HeadX = 16 + Facing * 0.5, HeadY = 10 + Lift;
  Add(KEY, [=](cairo_t* C) {
    Oval(C, HeadX, HeadY, 4.6, 4.8);
    Solid(C, SKIN, 0.2, C8(110, 72, 52), 1);
  });
  Add(MASK_HEAD, [=](cairo_t* C) {
    // From behind, the hair covers the whole head with the same oval as the face.
    if (Direction == 0) {
      Oval(C, HeadX, HeadY, 4.6, 4.8);
    } else if (Side) {
      // The back of the head and the top.
      cairo_arc(C, HeadX, HeadY, 4.8, Facing > 0 ? 0.5 * PI : -1.0 * PI, Facing > 0 ? 2.0 * PI : 0.5 * PI);
      cairo_line_to(C, HeadX - Facing * 0.5, HeadY - 1);
      cairo_close_path(C);
    } else {
      cairo_arc(C, HeadX, HeadY, 4.8, PI, 2 * PI);
      cairo_line_to(C, HeadX + 4.8, HeadY + 2);
      cairo_line_to(C, HeadX + 3.6, HeadY + 2);
      cairo_curve_to(C, HeadX + 3, HeadY - 2.2, HeadX - 3, HeadY - 2.2, HeadX - 3.6, HeadY + 2);
      cairo_line_to(C, HeadX - 4.8, HeadY + 2);
      cairo_close_path(C);
    }
    Solid(C, C8(214, 214, 214), 0.35, C8(60, 60, 60), 0.8);
  });
  // Facing north has no eyes. In the other directions they follow the hair, so that it cannot
  // cover them.
  if (Direction != 0)
    Add(KEY, [=](cairo_t* C) {
      if (Side) {
        cairo_rectangle(C, HeadX + Facing * 2.2 - 0.5, HeadY - 0.2, 1, 1.6);
      } else {
        cairo_rectangle(C, HeadX - 2.2, HeadY + 0.2, 1, 1.6);
        cairo_rectangle(C, HeadX + 1.2, HeadY + 0.2, 1, 1.6);
      }
      Flat(C, EYES);
    });
  return Parts;
}

// Draws the person's piece, layer 1 the figure, layer 2 its mask: the mask
// colour of the part that drew a pixel last.
Image PaintPerson(const TPiece& P) {
  const std::vector<TPart> Parts = PersonParts(P);
  // Draws the first Count parts on a fresh image, so comparing the results for i and i + 1 shows
  // which pixels part i changed.
  const auto Upto = [&](size_t Count) {
    return DrawnImage(32, 32, [&](cairo_t* C) {
      for (size_t i = 0; i < Count; ++i) Parts[i].Draw(C);
    });
  };
  Image Figure = Upto(Parts.size());
  // The figure is returned for layer 1; any other layer gets the mask.
  if (P.Layer == 1) return Figure;
  // Before stands for the picture with no parts drawn yet. The first comparison therefore needs
  // DrawnImage to leave untouched pixels at KEY, or they would all count as painted by the first
  // part.
  Image Mask(32, 32, KEY), Before(32, 32, KEY);
  for (size_t i = 0; i < Parts.size(); ++i) {
    // Starts again from the first part each time: the 8 parts of a figure facing south take 1 + 2
    // + ... + 8 = 36 drawings for one mask.
    const Image After = Upto(i + 1);
    // A changed pixel takes the mask of the part that changed it, replacing an earlier one. Parts
    // with the mask KEY thereby clear it again, which keeps the hands free of the sleeves' red. A
    // part that leaves a pixel's colour as it was also leaves its mask.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (!(After.At(x, y) == Before.At(x, y))) Mask.Put(x, y, Parts[i].Mask);
    Before = After;
  }
  return Mask;
}

void Rat(cairo_t* C, const TPiece& P) {
  const int Direction = P.PatternX - 1;
  const bool Side = Direction == 1 || Direction == 3;
  // Used for the side views, which return before the front and back are drawn.
  const double Facing = Direction == 1 ? 1 : -1;
  const double Wiggle = P.Phase == 2 ? 1.2 : -0.6;
  const Col Fur = C8(128, 116, 106), Pink = C8(222, 150, 150);
  if (Side) {
    // The tail comes first so that the body covers its root.
    cairo_move_to(C, 16 - Facing * 9, 24);
    cairo_curve_to(C, 16 - Facing * 13, 26 + Wiggle, 16 - Facing * 12.5, 18, 16 - Facing * 13.5, 14 + Wiggle);
    Stroke(C, Pink, 1.4);
    for (double Foot : {-5.0, 4.0}) {
      Oval(C, 16 + Facing * Foot + (P.Phase == 2 ? Facing : 0), 28.5, 2.2, 1.3);
      Flat(C, Pink);
    }
    Oval(C, 16 - Facing, 21, 10.5, 7.5);
    Solid(C, Fur, 0.35);
    Oval(C, 16 + Facing * 9, 17.5, 5.2, 4.6);
    Solid(C, Lighter(Fur, 0.1), 0.35);
    Oval(C, 16 + Facing * 6.5, 12.5, 2.6, 2.8);
    Solid(C, Pink, 0.2, OUTLINE, 0.8);
    Oval(C, 16 + Facing * 13.5, 18.5, 1.3, 1.1);
    Flat(C, C8(200, 90, 100));
    Oval(C, 16 + Facing * 10.5, 16.5, 0.9, 0.9);
    Flat(C, EYES);
    return;
  }
  const bool South = Direction == 2;
  // The body is the same from the front and back, and head and tail change places. Facing south
  // the head is at y = 25 and the tail runs up from 12 to about 7; facing north the head is at 10
  // and the tail starts at 28.
  const double Head = South ? 25 : 10, Tail = South ? -1 : 1;
  cairo_move_to(C, 16, 20 + Tail * 8);
  cairo_curve_to(C, 16 + Wiggle * 3, 20 + Tail * 12, 21, 20 + Tail * 11, 23 + Wiggle, 20 + Tail * 13);
  Stroke(C, Pink, 1.4);
  Oval(C, 16, 19, 8, 10);
  Solid(C, Fur, 0.35);
  for (double Ear : {-4.0, 4.0}) {
    // Facing south the ears sit above the head's centre, at 25 - 4.5 = 20.5; facing north slightly
    // below it, at 10 + 0.9 = 10.9.
    Oval(C, 16 + Ear, Head - 4.5 * (South ? 1 : -0.2), 2.6, 2.6);
    Solid(C, Pink, 0.2, OUTLINE, 0.8);
  }
  Oval(C, 16, Head, 5, 4.5);
  Solid(C, Lighter(Fur, 0.1), 0.35);
  if (South) {
    for (double Eye : {-2.0, 2.0}) {
      Oval(C, 16 + Eye, Head - 0.5, 0.9, 0.9);
      Flat(C, EYES);
    }
    Oval(C, 16, Head + 3.2, 1.3, 1.1);
    Flat(C, C8(200, 90, 100));
  }
}

// A grey wolf, the outfit's walk in four phases.
void Wolf(cairo_t* C, const TPiece& P) {
  const int Direction = P.PatternX - 1;
  const bool Side = Direction == 1 || Direction == 3;
  const double F = Direction == 1 ? 1 : -1;  // the side it faces
  // Phases 1 to 4 give 0, 1, 0 and -1, so the legs pass through the middle twice in each cycle.
  const double Step = std::sin(2 * PI * (P.Phase - 1) / 4);
  const Col Fur = C8(146, 146, 154), Dark = C8(96, 96, 106), Light = C8(216, 214, 206);
  const auto Leg = [&](double X0, double Y0, double X1, double Y1, Col K) {
    Segment(C, X0, Y0, X1, Y1, OUTLINE, 3);
    Segment(C, X0, Y0, X1, Y1, K, 1.6);
  };
  const auto Tail = [&](double X0, double Y0, double X1, double Y1, double X2, double Y2) {
    cairo_move_to(C, X0, Y0);
    cairo_curve_to(C, X1, Y1, X1, Y1, X2, Y2);
    Stroke(C, OUTLINE, 4.4);
    cairo_move_to(C, X0, Y0);
    cairo_curve_to(C, X1, Y1, X1, Y1, X2, Y2);
    Stroke(C, Fur, 3);
  };
  if (Side) {
    // The far legs, darker, then the tail, the body, the near legs, the head.
    for (double Hip : {-6.0, 5.5}) Leg(16 + F * Hip, 19, 16 + F * (Hip - Step * 2.2), 28.5, Dark);
    Tail(16 - F * 8, 15.5, 16 - F * 12, 17, 16 - F * 12.5, 24);
    cairo_move_to(C, 16 - F * 9, 14);
    cairo_curve_to(C, 16 - F * 4, 12, 16 + F * 4, 11.5, 16 + F * 8, 13);
    cairo_curve_to(C, 16 + F * 10, 16, 16 + F * 8, 21, 16 + F * 5, 21);
    cairo_curve_to(C, 16, 20, 16 - F * 5, 21.5, 16 - F * 8, 20);
    cairo_curve_to(C, 16 - F * 10.5, 19, 16 - F * 10.5, 15, 16 - F * 9, 14);
    cairo_close_path(C);
    Solid(C, Fur, 0.35);
    // The step is added here and subtracted for the far legs, so each near leg swings against the
    // far one beside it.
    for (double Hip : {-5.0, 6.5}) Leg(16 + F * Hip, 19, 16 + F * (Hip + Step * 2.2), 28.5, Fur);
    // The middle of the head. The offsets below are multiplied by F, so one set of points serves
    // both sides.
    const double HX = 16 + F * 8;
    Poly(C, {HX - F * 2.5, 8.5, HX - F * 1.2, 3, HX + F * 0.5, 7.5});
    Solid(C, Dark, 0.2, OUTLINE, 0.8);
    Poly(C, {HX - F * 3.5, 8, HX + F * 1.5, 7, HX + F * 6, 10.5, HX + F * 5.5, 12.5, HX + F * 1, 14, HX - F * 3, 13});
    Solid(C, Fur, 0.3);
    Poly(C, {HX + F * 1.5, 11.5, HX + F * 5.8, 11, HX + F * 5.5, 12.6, HX + F * 1, 14});
    Flat(C, Light);
    Oval(C, HX + F * 5.6, 10.8, 0.9, 0.9);
    Flat(C, OUTLINE);
    Oval(C, HX + F * 0.8, 9.5, 0.8, 0.7);
    Flat(C, C8(230, 190, 40));
    return;
  }
  const bool South = Direction == 2;
  for (double Hip : {-3.5, 3.5}) {
    // The legs lift in turn, by at most 1.5 pixels: at phase 2 the left one is up, at phase 4 the
    // right one.
    const double Up = std::max(0.0, (Hip < 0 ? Step : -Step)) * 1.5;
    Leg(16 + Hip, 19, 16 + Hip * 1.1, 28.5 - Up, Fur);
  }
  if (!South) Tail(16, 22, 21, 16, 18.5, 10);
  Oval(C, 16, 18, 6.5, 7.5);
  Solid(C, Fur, 0.35);
  // From behind, the tail lies in front of the body, so it is painted after it; the head, painted
  // later, covers its tip.
  if (!South) Tail(16, 22, 21, 16, 18.5, 10);
  // The head with its ears; from the front, the muzzle and the eyes.
  for (double Ear : {-1.0, 1.0}) {
    Poly(C, {16 + Ear * 1.5, 7, 16 + Ear * 5.5, 2.5, 16 + Ear * 5, 8.5});
    Solid(C, Dark, 0.2, OUTLINE, 0.8);
  }
  Oval(C, 16, 9.5, 4.8, 4.2);
  Solid(C, Fur, 0.3);
  if (South) {
    Poly(C, {13.5, 10.5, 18.5, 10.5, 17.5, 15.5, 14.5, 15.5});
    Solid(C, Light, 0.15, OUTLINE, 0.8);
    Oval(C, 16, 15, 1.2, 0.9);
    Flat(C, OUTLINE);
    for (double Eye : {-2.2, 2.2}) {
      Oval(C, 16 + Eye, 9, 0.8, 0.7);
      Flat(C, C8(230, 190, 40));
    }
  }
}

// ---------------------------------------------------------------------------
// Effects and missiles.

void Sparkle(cairo_t* C, int Phase) {
  // The rays grow with the phase: 7.5 pixels in phase 1 and 11 in phase 2. Every second ray is 0.6
  // times as long.
  const double R = 4 + Phase * 3.5;
  for (int Ray = 0; Ray < 8; ++Ray) {
    const double A = Ray * PI / 4, L = Ray % 2 == 0 ? R : R * 0.6;
    Segment(C, 16, 16, 16 + std::cos(A) * L, 16 + std::sin(A) * L, Ray % 2 == 0 ? C8(255, 250, 196) : GOLD,
            Ray % 2 == 0 ? 2 : 1.4);
  }
  Oval(C, 16, 16, 2.6, 2.6);
  Flat(C, C8(255, 255, 255));
}

void Trail(cairo_t* C, int Phase) {
  for (int i = 0; i < 5; ++i) {
    // The phase is part of the noise, so the bubbles appear at new places in each phase while they
    // grow. The third argument separates y from x.
    Oval(C, 8 + Noise(i, Phase) * 16, 8 + Noise(i, Phase, 1) * 16, 1.5 + Phase * 0.5, 1.5 + Phase * 0.5);
    Solid(C, C8(120, 180, 255), 0.3, C8(40, 80, 160), 0.7);
  }
}

void Missile(cairo_t* C, const TPiece& P) {
  // The patterns form a 3 x 3 grid of directions around (2, 2): PatternX 3 with PatternY 1 gives
  // (1, -1), up and to the right.
  const double dx = P.PatternX - 2, dy = P.PatternY - 2;
  const double Length = std::sqrt(dx * dx + dy * dy);
  // Scales the direction to length 1, so diagonal missiles are as long as straight ones: (1, -1)
  // becomes about (0.71, -0.71). The middle pattern has length 0 and points down instead of
  // dividing by zero.
  const double ux = Length > 0 ? dx / Length : 0, uy = Length > 0 ? dy / Length : 1;
  if (P.Id == w::Fireball) {
    // The tail lies behind the ball, against the direction of flight, while the brighter cores
    // below are shifted towards it.
    Segment(C, 16 - ux * 6, 16 - uy * 6, 16 - ux * 13, 16 - uy * 13, C8(220, 80, 20), 3, 0.8);
    Oval(C, 16, 16, 7.5, 7.5);
    Flat(C, C8(220, 70, 20));
    Oval(C, 16 + ux, 16 + uy, 5, 5);
    Flat(C, FLAME);
    Oval(C, 16 + ux * 2, 16 + uy * 2, 2.6, 2.6);
    Flat(C, C8(255, 240, 180));
    return;
  }
  Segment(C, 16 - ux * 11, 16 - uy * 11, 16 + ux * 9, 16 + uy * 9, OUTLINE, 2.4);
  Segment(C, 16 - ux * 11, 16 - uy * 11, 16 + ux * 9, 16 + uy * 9, C8(176, 128, 72), 1.2);
  Segment(C, 16 + ux * 7, 16 + uy * 7, 16 + ux * 12, 16 + uy * 12, STEEL, 3);
  Segment(C, 16 - ux * 11, 16 - uy * 11, 16 - ux * 7, 16 - uy * 7, C8(236, 236, 226), 3.4);
}

// The sprite of a piece, and whether it is the type's own picture.
Sprite Paint(const TPiece& P, bool& Own) {
  Sprite S;
  S.Key = KEY;
  Own = true;
  // Handled before the common drawing below, because a mask needs many images compared with one
  // another and not one context to draw on.
  if (P.Kind == 1 && P.Id == w::Human) {
    S.Pixels = PaintPerson(P);
    return S;
  }
  S.Pixels = DrawnImage(32, 32, [&](cairo_t* C) {
    switch (P.Kind) {
      case 0: Own = PaintObject(C, P); break;
      case 1:
        if (P.Id == w::Rat)
          Rat(C, P);
        else if (P.Id == w::WalkerOnly)
          Wolf(C, P);
        else
          Own = false;
        break;
      case 2:
        if (P.Id == w::Sparkle)
          Sparkle(C, P.Phase);
        else if (P.Id == w::Trail)
          Trail(C, P.Phase);
        else
          Own = false;
        break;
      default:
        if (P.Id == w::ArrowMissile || P.Id == w::Fireball)
          Missile(C, P);
        else
          Own = false;
        break;
    }
    if (!Own) {
      // A type the demo does not know: a framed square of its own colour.
      cairo_rectangle(C, 4.5, 4.5, 23, 23);
      // The colour depends on kind and id, so all sprites of one unknown type match. T = 0.5 gives
      // red 140 and blue 130.
      const double T = Noise(P.Kind, P.Id);
      Solid(C, C8(110 + int(T * 60), 110, 150 - int(T * 40)), 0);
    }
  });
  return S;
}

}  // namespace

// Sprite number n ends up at index n - 1 of the result. Origins may be null; otherwise it is kept
// at the same length and order as the sprites, with the kind, the id and whether the type has a
// picture of its own.
SpriteFile BuildDemoSprites(const dat::File& Types, std::vector<DemoSpriteOrigin>* Origins) {
  SpriteFile File;
  // The writer numbers the sprites of groups without a list in file order:
  // objects, outfits, effects, missiles; within a group x fastest, then y,
  // layer, pattern x, y and z, and phase.
  const std::vector<dat::Entry>* Tables[4] = {&Types.Objects, &Types.Outfits, &Types.Effects, &Types.Missiles};
  // The number the next painted sprite must get; it starts where the writer starts.
  uint32_t Next = Types.FirstSprite;
  for (int Kind = 0; Kind < 4; ++Kind)
    for (size_t Index = 0; Index < Tables[Kind]->size(); ++Index) {
      const dat::Entry& Entry = (*Tables[Kind])[Index];
      // Only outfits have all their groups written. The other kinds write the first one, so
      // numbers given to further groups would shift every later sprite.
      for (size_t g = 0; g < Entry.Groups.size() && (Kind == 1 || g == 0); ++g) {
        const dat::FrameGroup& G = Entry.Groups[g];
        // The writer takes no numbers from its counter for such groups, so none may be counted
        // here either.
        if (!G.Sprites.empty() || G.OmitSprites) continue;
        TPiece P;
        P.Kind = Kind;
        P.Id = static_cast<int>(Index) + (Kind == 0 ? 100 : 1);
        P.Group = G.Id;
        P.Frame = &G;
        // The counters are plain ints compared with 8-bit sizes, so a size of 255 still ends the
        // loop. A size of 0 gives no sprites at all.
        for (P.Phase = 1; P.Phase <= G.Phases; ++P.Phase)
          for (P.PatternZ = 1; P.PatternZ <= G.PatternDepth; ++P.PatternZ)
            for (P.PatternY = 1; P.PatternY <= G.PatternHeight; ++P.PatternY)
              for (P.PatternX = 1; P.PatternX <= G.PatternWidth; ++P.PatternX)
                for (P.Layer = 1; P.Layer <= G.Layers; ++P.Layer)
                  for (P.Y = 1; P.Y <= G.Height; ++P.Y)
                    for (P.X = 1; P.X <= G.Width; ++P.X) {
                      // Fills the numbers below the first one with empty sprites. With FirstSprite
                      // = 7 the first pass adds six, and the painted sprite lands at index 6.
                      // After that the size keeps step with Next and nothing more is added.
                      if (File.Sprites.size() + 1 < Next) File.Sprites.resize(Next - 1);
                      bool Own = false;
                      File.Sprites.emplace_back(Paint(P, Own));
                      if (Origins != nullptr) {
                        // Growing to the sprite count also gives the skipped numbers an entry, so
                        // an index means the same sprite in both lists.
                        Origins->resize(File.Sprites.size());
                        Origins->back() = {Kind, P.Id, Own};
                      }
                      ++Next;
                    }
      }
    }
  return File;
}

}  // namespace tools::gfx
