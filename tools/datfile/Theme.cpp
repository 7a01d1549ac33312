/*
 * Paints the skins of a user interface with cairo and packs them into one sheet whose transparent
 * pixels carry a key colour. A table, built once on first use, gives a skin number its role, kind
 * and state; the sheet builder takes the skin rectangles from large to small, skips those already
 * covered and sends the rest to the drawing code of their role. Textures are written as raw pixels
 * and frame pieces are cut from one panel per frame set, while the other roles draw on a fresh
 * canvas of the skin's size. The last step turns cairo's soft, premultiplied pixels into solid or
 * key-coloured ones. Drawing goes through cairo's current path, so a shape has to be filled or
 * stroked before an unrelated one begins.
 */
#include "tools/datfile/Theme.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace tools::gfx {

namespace {

// ---------------------------------------------------------------------------
// Palette: dark stone, bronze, parchment.

struct Col {
  // Channels run from 0 to 1, the range cairo's colour calls take, so that mixing and gradients
  // need no conversion.
  double R, G, B;
};
// Takes the usual 0 to 255 channels: 140 becomes 140 / 255, about 0.549. Being constexpr, it lets
// the palette below be built at compile time.
constexpr Col Rgb8(int R, int G, int B) { return {R / 255.0, G / 255.0, B / 255.0}; }

constexpr Col INK = Rgb8(12, 10, 8);
constexpr Col STONE = Rgb8(58, 55, 52);
constexpr Col BRONZE_DARK = Rgb8(74, 52, 28);
constexpr Col BRONZE = Rgb8(140, 102, 54);
constexpr Col BRONZE_LIGHT = Rgb8(206, 164, 98);
constexpr Col GOLD = Rgb8(244, 206, 112);
constexpr Col PARCHMENT = Rgb8(240, 226, 190);
// The two colours of the one-pixel lines (separators, thin frames): an
// engraved line is dark above light.
constexpr Col LINE_LIGHT = Rgb8(150, 118, 72);
constexpr Col LINE_DARK = Rgb8(22, 18, 14);
constexpr Col RED = Rgb8(200, 44, 34);
constexpr Col GREEN = Rgb8(70, 180, 60);
constexpr Col BLUE = Rgb8(60, 110, 230);
constexpr Col YELLOW = Rgb8(240, 210, 50);
constexpr Col WHITE = Rgb8(245, 245, 240);
constexpr Col ORANGE = Rgb8(240, 140, 30);
constexpr Col CYAN = Rgb8(110, 210, 240);
constexpr Col GREY = Rgb8(140, 136, 130);

void Source(cairo_t* C, Col K, double Alpha = 1) { cairo_set_source_rgba(C, K.R, K.G, K.B, Alpha); }
// T = 0 gives A and T = 1 gives B; T is not clamped, so callers keep it in between.
// Mix(BRONZE_LIGHT, INK, 0.45) takes red from 206 towards 12: 206 - 194 * 0.45, about 119.
Col Mix(Col A, Col B, double T) { return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T}; }

// Whole-number coordinates cover whole pixels, which keeps the one-pixel lines built from this
// sharp. A width or height of 0 paints nothing, but cairo draws a negative one to the other side,
// so callers clamp such sizes to 0. A path still pending on C would be filled along with the
// rectangle.
void Box(cairo_t* C, double X, double Y, double W, double H, Col K) {
  Source(C, K);
  cairo_rectangle(C, X, Y, W, H);
  cairo_fill(C);
}

// A vertical gradient over (X, Y, W, H).
void Gradient(cairo_t* C, double X, double Y, double W, double H, Col Top, Col Bottom) {
  cairo_pattern_t* P = cairo_pattern_create_linear(0, Y, 0, Y + H);
  cairo_pattern_add_color_stop_rgb(P, 0, Top.R, Top.G, Top.B);
  cairo_pattern_add_color_stop_rgb(P, 1, Bottom.R, Bottom.G, Bottom.B);
  cairo_set_source(C, P);
  cairo_rectangle(C, X, Y, W, H);
  cairo_fill(C);
  // cairo_set_source took its own reference, so this drops only the one made above. The gradient
  // stays the context's source until the next colour is set.
  cairo_pattern_destroy(P);
}

// One-pixel lines along the inside of (X, Y, W, H): top and left in Light,
// bottom and right in Dark.
void Bevel(cairo_t* C, int X, int Y, int W, int H, Col Light, Col Dark) {
  // The dark lines are drawn after the light ones and so own the top right and bottom left corner
  // pixels. Swapping Light and Dark at the call turns a raised edge into a sunken one.
  if (W <= 0 || H <= 0) return;
  Box(C, X, Y, W, 1, Light);
  Box(C, X, Y, 1, H, Light);
  Box(C, X, Y + H - 1, W, 1, Dark);
  Box(C, X + W - 1, Y, 1, H, Dark);
}

// Mixes the bits of X with shifts and odd multipliers; unsigned overflow simply wraps. The steps
// can be undone, so different inputs give different results, and having no seed or state it yields
// the same texture on each run. Zero maps to zero.
uint32_t Hash(uint32_t X) {
  X ^= X >> 16;
  X *= 0x7feb352dU;
  X ^= X >> 15;
  X *= 0x846ca68bU;
  X ^= X >> 16;
  return X;
}

// ---------------------------------------------------------------------------
// Icons, drawn in a 16 x 16 design grid scaled to their box.

struct Ink {
  Col Main;
  Col Accent;  // second colour of two-coloured icons
  Col Hole;    // eye holes, inner details
};

// Appends a segment to the current path and paints nothing. Several lines can so be gathered and
// drawn by one Stroke, in one colour and width.
void Line(cairo_t* C, double X1, double Y1, double X2, double Y2) {
  cairo_move_to(C, X1, Y1);
  cairo_line_to(C, X2, Y2);
}
// P holds x and y in turn and needs at least one pair, as the first two values are read unchecked.
// Six numbers make a triangle: the loop adds the points at index 2 and 4, then the path is closed.
// An odd value at the end is ignored.
void Poly(cairo_t* C, std::initializer_list<double> P) {
  const double* V = P.begin();
  cairo_move_to(C, V[0], V[1]);
  for (size_t I = 2; I + 1 < P.size(); I += 2) cairo_line_to(C, V[I], V[I + 1]);
  cairo_close_path(C);
}
void Circle(cairo_t* C, double X, double Y, double R) {
  // Without a new sub-path cairo_arc would draw a line from the current point to the start of the
  // circle, joining it to the shape before it.
  cairo_new_sub_path(C);
  cairo_arc(C, X, Y, R, 0, 2 * M_PI);
}
// Uses up the current path, so a shape that needs both a fill and an outline must be built twice
// or filled with cairo_fill_preserve. W is in the units of the current transform: 2.6 in the
// design grid becomes 5.2 pixels on a 32 pixel icon.
void Stroke(cairo_t* C, Col K, double W) {
  Source(C, K);
  cairo_set_line_width(C, W);
  cairo_stroke(C);
}
void Fill(cairo_t* C, Col K) {
  Source(C, K);
  cairo_fill(C);
}
// The face of the letters drawn into skins: DejaVu Sans Bold, loaded once
// by FreeType and kept for the program's run (cairo's font caches hold it).
cairo_font_face_t* LetterFace() {
  // The initialiser runs on the first call. If it throws, the static stays uninitialised and the
  // next call tries again, so a machine without the font fails when letters are first drawn, not
  // at start-up.
  static cairo_font_face_t* const Face = [] {
    FT_Library Library = nullptr;
    FT_Face Loaded = nullptr;
    if (FT_Init_FreeType(&Library) != 0) throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(Library, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, &Loaded) != 0) {
      // The failed attempt can be repeated, so the library is released here rather than left
      // behind by each try.
      FT_Done_FreeType(Library);
      throw std::runtime_error("cannot read the font of the skins' letters");
    }
    // cairo does not take ownership of Loaded and needs it for as long as the face is in use. For
    // that reason neither Loaded nor Library is released on success.
    return cairo_ft_font_face_create_for_ft_face(Loaded, 0);
  }();
  return Face;
}

// Centred text in the design grid.
void Letters(cairo_t* C, const char* Text, double X, double Y, double Size, Col K) {
  cairo_set_font_face(C, LetterFace());
  cairo_set_font_size(C, Size);
  cairo_text_extents_t E;
  cairo_text_extents(C, Text, &E);
  // Centres the inked box, not the advance width: the bearings are the offset from the text origin
  // to that box. With X = 8, a width of 4 and an x_bearing of 1 the origin is 8 - 2 - 1 = 5, and
  // the ink spans 6 to 10.
  cairo_move_to(C, X - E.width / 2 - E.x_bearing, Y - E.height / 2 - E.y_bearing);
  // The text becomes a path like the other icon shapes, so it scales with the design grid and
  // takes the dark ink in the shadow pass.
  cairo_text_path(C, Text);
  Fill(C, K);
}

// Paints the sword itself, unlike ShieldPath or BubblePath, which leave a path for the caller to
// fill. (Tx, Ty) is the tip and (Hx, Hy) the end of the grip; the guard sits 28 percent of the way
// up. From (3, 13) to (13.5, 2.5) that is about (5.9, 10.1).
void SwordPath(cairo_t* C, double Tx, double Ty, double Hx, double Hy, Col K) {
  // Blade from the guard to the tip, a crossguard and the grip.
  const double Gx = Hx + (Tx - Hx) * 0.28, Gy = Hy + (Ty - Hy) * 0.28;
  // (Nx, Ny) is the sword's direction turned by a right angle, and dividing by its length L lets
  // the crossguard reach 3 units to either side whatever the sword's length. Tip and grip must
  // differ, or L is 0.
  const double Nx = -(Ty - Hy), Ny = Tx - Hx, L = std::hypot(Nx, Ny);
  Line(C, Gx, Gy, Tx, Ty);
  Stroke(C, K, 2.4);
  Line(C, Gx + Nx / L * 3, Gy + Ny / L * 3, Gx - Nx / L * 3, Gy - Ny / L * 3);
  Stroke(C, K, 2);
  Line(C, Gx, Gy, Hx, Hy);
  Stroke(C, K, 1.8);
}

void ShieldPath(cairo_t* C, double X, double Y, double W, double H) {
  cairo_move_to(C, X, Y);
  cairo_line_to(C, X + W, Y);
  cairo_line_to(C, X + W, Y + H * 0.45);
  cairo_curve_to(C, X + W, Y + H * 0.8, X + W * 0.6, Y + H * 0.92, X + W / 2, Y + H);
  cairo_curve_to(C, X + W * 0.4, Y + H * 0.92, X, Y + H * 0.8, X, Y + H * 0.45);
  cairo_close_path(C);
}

// The tail hangs 3 units below Y + H, so a caller has to leave room for it: ICON_BUBBLE with Y = 2
// and H = 9.5 reaches down to 14.5 of the 16. cairo joins the four corner arcs with straight lines
// by itself, and the tail is cut into the bottom edge between two of them.
void BubblePath(cairo_t* C, double X, double Y, double W, double H) {
  const double R = std::min(W, H) * 0.3;
  cairo_new_sub_path(C);
  cairo_arc(C, X + W - R, Y + R, R, -M_PI / 2, 0);
  cairo_arc(C, X + W - R, Y + H - R, R, 0, M_PI / 2);
  cairo_line_to(C, X + W * 0.45, Y + H);
  cairo_line_to(C, X + W * 0.15, Y + H + 3);
  cairo_line_to(C, X + W * 0.25, Y + H);
  cairo_arc(C, X + R, Y + H - R, R, M_PI / 2, M_PI);
  cairo_arc(C, X + R, Y + R, R, M_PI, 1.5 * M_PI);
  cairo_close_path(C);
}

void HandPath(cairo_t* C) {
  // An open hand: four fingers apart, the palm, the thumb to the left.
  const auto Rounded = [&](double X, double Y, double W, double H) {
    const double R = W / 2;
    cairo_new_sub_path(C);
    cairo_arc(C, X + R, Y + R, R, M_PI, 2 * M_PI);
    cairo_line_to(C, X + W, Y + H);
    cairo_line_to(C, X, Y + H);
    cairo_close_path(C);
  };
  // The fingers start at x = 4.2, 6.95, 9.7 and 12.45, and the outer two sit lower. They reach
  // below y = 8, where the palm begins, so no gap opens between them. Fingers, palm and thumb run
  // in the same direction, which keeps the overlaps solid under cairo's default winding rule.
  for (int F = 0; F < 4; ++F) Rounded(4.2 + F * 2.75, F == 0 ? 3.5 : F == 3 ? 3 : 1.5, 2.1, 7);
  cairo_new_sub_path(C);
  cairo_move_to(C, 4.2, 8);
  cairo_line_to(C, 15, 8);
  cairo_line_to(C, 14.5, 12);
  cairo_curve_to(C, 13.5, 14.8, 6, 15.2, 4.8, 12.5);
  cairo_close_path(C);
  // The path is not part of what cairo_save keeps: the thumb's points are transformed as they are
  // added and stay in the path after the restore. Only the rotation is undone.
  cairo_save(C);
  cairo_translate(C, 3.2, 9.5);
  cairo_rotate(C, -0.8);
  cairo_rectangle(C, -1.1, -4, 2.2, 5);
  cairo_restore(C);
}

void StarPath(cairo_t* C, double X, double Y, double R, int Points = 5) {
  for (int I = 0; I < 2 * Points; ++I) {
    // Corners alternate between the full radius and 45 percent of it, beginning straight up at -pi
    // / 2. Five points give ten corners, 36 degrees apart.
    const double A = -M_PI / 2 + I * M_PI / Points, Rr = I % 2 == 0 ? R : R * 0.45;
    if (I == 0)
      cairo_move_to(C, X + Rr * std::cos(A), Y + Rr * std::sin(A));
    else
      cairo_line_to(C, X + Rr * std::cos(A), Y + Rr * std::sin(A));
  }
  cairo_close_path(C);
}

// Paints in layers, so the order matters: first the skull in Main, then the eyes, nose and teeth
// over it in Hole.
void SkullPath(cairo_t* C, const Ink& K) {
  Circle(C, 8, 7, 5.6);
  cairo_rectangle(C, 5, 10, 6, 4.5);
  Fill(C, K.Main);
  Circle(C, 5.8, 7.3, 1.6);
  Circle(C, 10.2, 7.3, 1.6);
  Fill(C, K.Hole);
  Poly(C, {8, 9, 9, 11, 7, 11});
  Fill(C, K.Hole);
  Line(C, 7, 12.2, 7, 14.5);
  Line(C, 9, 12.2, 9, 14.5);
  Stroke(C, K.Hole, 0.9);
}

// Draws in a 16 x 16 grid under whatever transform the caller has set, and an Id without a case
// draws nothing. A case must end with its path used up, since a remainder would be painted with
// the next shape. The caller wraps this in cairo_save and cairo_restore, which also undoes the
// line cap and join set here.
void DrawIconPaths(cairo_t* C, int Id, const Ink& K) {
  // Round caps add half the line width beyond both ends of a line, which is why strokes stay a
  // little away from the edge of the grid.
  cairo_set_line_cap(C, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(C, CAIRO_LINE_JOIN_ROUND);
  switch (Id) {
    case ICON_CLOSE:
      Line(C, 4, 4, 12, 12);
      Line(C, 12, 4, 4, 12);
      Stroke(C, K.Main, 2.6);
      break;
    case ICON_MINIMISE:
      Line(C, 4, 11.5, 12, 11.5);
      Stroke(C, K.Main, 2.6);
      break;
    case ICON_MAXIMISE:
      cairo_rectangle(C, 4, 4.5, 8, 7.5);
      Stroke(C, K.Main, 1.8);
      Line(C, 4, 5, 12, 5);
      Stroke(C, K.Main, 2.6);
      break;
    case ICON_UP:
      Poly(C, {8, 3.5, 13.5, 11.5, 2.5, 11.5});
      Fill(C, K.Main);
      break;
    case ICON_DOWN:
      Poly(C, {8, 12.5, 13.5, 4.5, 2.5, 4.5});
      Fill(C, K.Main);
      break;
    case ICON_LEFT:
      Poly(C, {3.5, 8, 11.5, 2.5, 11.5, 13.5});
      Fill(C, K.Main);
      break;
    case ICON_RIGHT:
      Poly(C, {12.5, 8, 4.5, 2.5, 4.5, 13.5});
      Fill(C, K.Main);
      break;
    case ICON_PLUS:
      Line(C, 8, 3, 8, 13);
      Line(C, 3, 8, 13, 8);
      Stroke(C, K.Main, 2.6);
      break;
    case ICON_MINUS:
      Line(C, 3, 8, 13, 8);
      Stroke(C, K.Main, 2.6);
      break;
    case ICON_ZOOM_IN:
    case ICON_ZOOM_OUT:
      Circle(C, 6.8, 6.8, 4.3);
      Stroke(C, K.Main, 1.8);
      Line(C, 10, 10, 14, 14);
      Stroke(C, K.Main, 2.8);
      Line(C, 4.6, 6.8, 9, 6.8);
      // Both lenses share the horizontal bar; the upright one, added before the stroke, turns the
      // minus into a plus.
      if (Id == ICON_ZOOM_IN) Line(C, 6.8, 4.6, 6.8, 9);
      Stroke(C, K.Main, 1.5);
      break;
    case ICON_FLOOR_UP:
    case ICON_FLOOR_DOWN:
      cairo_move_to(C, 1.5, 14);
      cairo_line_to(C, 1.5, 11);
      cairo_line_to(C, 5, 11);
      cairo_line_to(C, 5, 8);
      cairo_line_to(C, 8.5, 8);
      cairo_line_to(C, 8.5, 14);
      cairo_close_path(C);
      Fill(C, K.Main);
      if (Id == ICON_FLOOR_UP)
        Poly(C, {12, 2, 15.5, 7, 13, 7, 13, 13, 11, 13, 11, 7, 8.5, 7});
      else
        Poly(C, {12, 14, 15.5, 9, 13, 9, 13, 3, 11, 3, 11, 9, 8.5, 9});
      Fill(C, K.Accent);
      break;
    case ICON_SKILLS:
      cairo_rectangle(C, 2.5, 9, 3, 5);
      cairo_rectangle(C, 6.5, 5.5, 3, 8.5);
      cairo_rectangle(C, 10.5, 2, 3, 12);
      Fill(C, K.Main);
      break;
    case ICON_BATTLE:
    case ICON_SWORDS:
      SwordPath(C, 13.5, 2.5, 3, 13, K.Main);
      SwordPath(C, 2.5, 2.5, 13, 13, K.Main);
      break;
    case ICON_VIP:
    case ICON_STAR:
      StarPath(C, 8, 8.5, 6.8);
      Fill(C, K.Main);
      break;
    case ICON_QUEST:
      cairo_rectangle(C, 3.5, 2.5, 9, 11);
      Fill(C, K.Main);
      Line(C, 5.5, 5.5, 10.5, 5.5);
      Line(C, 5.5, 8, 10.5, 8);
      Line(C, 5.5, 10.5, 9, 10.5);
      Stroke(C, K.Hole, 1.1);
      break;
    case ICON_SKULL: SkullPath(C, K); break;
    case ICON_OPTIONS:
      // Eight short spokes, 45 degrees apart, form the gear's teeth. They begin at radius 3, under
      // the disc of radius 4.6 drawn next, so that no seam shows between teeth and body.
      for (int T = 0; T < 8; ++T) {
        const double A = T * M_PI / 4;
        Line(C, 8 + 3 * std::cos(A), 8 + 3 * std::sin(A), 8 + 6.6 * std::cos(A), 8 + 6.6 * std::sin(A));
      }
      Stroke(C, K.Main, 2.4);
      Circle(C, 8, 8, 4.6);
      Fill(C, K.Main);
      Circle(C, 8, 8, 1.8);
      Fill(C, K.Hole);
      break;
    case ICON_LEAVE:
      cairo_rectangle(C, 2.5, 2, 7, 12);
      Stroke(C, K.Main, 1.6);
      Poly(C, {15, 8, 11, 4.5, 11, 6.8, 6.5, 6.8, 6.5, 9.2, 11, 9.2, 11, 11.5});
      Fill(C, K.Accent);
      break;
    case ICON_SWORD: SwordPath(C, 13.5, 2.5, 3, 13, K.Main); break;
    case ICON_SHIELD:
      ShieldPath(C, 2.5, 2, 11, 12.5);
      Fill(C, K.Main);
      Line(C, 8, 4, 8, 12);
      Line(C, 4.5, 6.5, 11.5, 6.5);
      Stroke(C, K.Hole, 1.3);
      break;
    case ICON_SWORD_SHIELD:
      ShieldPath(C, 1.5, 4.5, 8.5, 10);
      Fill(C, K.Main);
      SwordPath(C, 14.5, 1.5, 5, 11, K.Accent);
      break;
    case ICON_STAND:
      Circle(C, 8, 3.2, 2);
      Fill(C, K.Main);
      Line(C, 8, 5.5, 8, 10);
      Line(C, 4, 7.2, 12, 7.2);
      Line(C, 8, 10, 5.5, 14);
      Line(C, 8, 10, 10.5, 14);
      Stroke(C, K.Main, 1.8);
      Line(C, 2.5, 14.6, 13.5, 14.6);
      Stroke(C, K.Accent, 1.4);
      break;
    case ICON_CHASE:
      Circle(C, 6.5, 3.2, 2);
      Fill(C, K.Main);
      Line(C, 6, 5.5, 5, 10);
      Line(C, 5, 10, 2, 14);
      Line(C, 5, 10, 8, 13.5);
      Line(C, 2.5, 7, 9, 7.5);
      Stroke(C, K.Main, 1.8);
      Poly(C, {15.5, 9, 11.5, 5.5, 11.5, 12.5});
      Fill(C, K.Accent);
      break;
    case ICON_LOCK:
    case ICON_UNLOCK:
      cairo_rectangle(C, 3, 7.5, 10, 7);
      Fill(C, K.Main);
      cairo_new_sub_path(C);
      if (Id == ICON_LOCK)
        cairo_arc(C, 8, 7.5, 3.3, M_PI, 2 * M_PI);
      else
        cairo_arc(C, 11.5, 5.5, 3.3, M_PI, 2 * M_PI);
      Stroke(C, K.Main, 1.8);
      Circle(C, 8, 10.5, 1.2);
      Fill(C, K.Hole);
      break;
    case ICON_DOVE:
      // A bird in flight: body, head and beak, tail, a raised wing.
      cairo_save(C);
      cairo_translate(C, 8, 10);
      // Squashes the circle of radius 5 into a body 10 wide and 5 high. The restore that follows
      // comes before the head, tail and wing, which are given in plain grid units.
      cairo_scale(C, 1, 0.5);
      Circle(C, 0, 0, 5);
      cairo_restore(C);
      Circle(C, 12.3, 7.8, 2);
      Poly(C, {4, 9.5, 0.5, 7.5, 0.5, 12.5});
      Poly(C, {5, 9.5, 2.5, 1.5, 7, 3.5, 10, 9});
      Fill(C, K.Main);
      Poly(C, {14, 7.2, 16, 8, 14, 8.8});
      Fill(C, ORANGE);
      break;
    case ICON_HAND:
      HandPath(C);
      Fill(C, K.Main);
      break;
    case ICON_FIST:
      cairo_rectangle(C, 3, 4.5, 10, 8.5);
      Fill(C, K.Main);
      for (int F = 1; F < 4; ++F) Line(C, 3 + F * 2.5, 4.5, 3 + F * 2.5, 8);
      Line(C, 3, 8, 9, 8);
      Stroke(C, K.Hole, 1);
      break;
    case ICON_BUBBLE:
      BubblePath(C, 1.5, 2, 13, 9.5);
      Fill(C, K.Main);
      break;
    case ICON_INFO:
      BubblePath(C, 1.5, 1.5, 13, 10);
      Fill(C, K.Main);
      Letters(C, "i", 8, 6.6, 9, K.Hole);
      break;
    case ICON_IGNORE:
      Circle(C, 8, 5.5, 2.8);
      cairo_move_to(C, 2.5, 14.5);
      cairo_curve_to(C, 2.5, 8.5, 13.5, 8.5, 13.5, 14.5);
      cairo_close_path(C);
      Fill(C, K.Main);
      Circle(C, 8, 8, 6.4);
      Line(C, 3.5, 12.5, 12.5, 3.5);
      Stroke(C, K.Accent, 1.8);
      break;
    case ICON_NEW_CHANNEL:
      BubblePath(C, 1, 2, 12, 9);
      Fill(C, K.Main);
      Line(C, 7, 4, 7, 9);
      Line(C, 4.5, 6.5, 9.5, 6.5);
      Stroke(C, K.Hole, 1.6);
      break;
    case ICON_WHISPER:
      BubblePath(C, 4.5, 5, 7, 5.5);
      Fill(C, K.Main);
      break;
    case ICON_SAY:
      BubblePath(C, 2.5, 3, 11, 8);
      Fill(C, K.Main);
      Line(C, 5, 6, 11, 6);
      Line(C, 5, 8.3, 9.5, 8.3);
      Stroke(C, K.Hole, 1.1);
      break;
    case ICON_YELL:
      BubblePath(C, 1, 1, 14, 10.5);
      Fill(C, K.Main);
      Letters(C, "!", 8, 6.3, 10, K.Hole);
      break;
    case ICON_COIN:
      Circle(C, 8, 8, 6.5);
      Fill(C, K.Main);
      Circle(C, 8, 8, 4.4);
      Stroke(C, Mix(K.Main, K.Hole, 0.45), 1.2);
      Circle(C, 6, 5.8, 1.2);
      Fill(C, Mix(K.Main, WHITE, 0.7));
      break;
    case ICON_CART:
      cairo_move_to(C, 1, 3);
      cairo_line_to(C, 3.5, 3);
      cairo_line_to(C, 5, 10.5);
      cairo_line_to(C, 13, 10.5);
      cairo_line_to(C, 14.5, 5);
      cairo_line_to(C, 4, 5);
      Stroke(C, K.Main, 1.7);
      Circle(C, 6, 13, 1.5);
      Circle(C, 12, 13, 1.5);
      Fill(C, K.Main);
      break;
    case ICON_INBOX:
      cairo_move_to(C, 2, 8.5);
      cairo_line_to(C, 5, 8.5);
      cairo_line_to(C, 6, 10.5);
      cairo_line_to(C, 10, 10.5);
      cairo_line_to(C, 11, 8.5);
      cairo_line_to(C, 14, 8.5);
      cairo_line_to(C, 14, 14);
      cairo_line_to(C, 2, 14);
      cairo_close_path(C);
      Fill(C, K.Main);
      Poly(C, {8, 8.5, 11.5, 4.5, 9.3, 4.5, 9.3, 1, 6.7, 1, 6.7, 4.5, 4.5, 4.5});
      Fill(C, K.Accent);
      break;
    case ICON_GIFT:
      cairo_rectangle(C, 2.5, 6.5, 11, 8);
      Fill(C, K.Main);
      cairo_rectangle(C, 1.5, 5, 13, 2.5);
      Fill(C, K.Main);
      cairo_rectangle(C, 7, 5, 2, 9.5);
      Fill(C, K.Accent);
      Circle(C, 6, 3.5, 1.8);
      Circle(C, 10, 3.5, 1.8);
      Stroke(C, K.Accent, 1.3);
      break;
    case ICON_COINS:
      // The coins are stacked from the bottom, at y = 12.5, 9.5 and 6.5, so that a higher one
      // covers the back of the one below. The ellipse is built twice because Fill uses up the
      // path, and the scale is undone before Stroke so that the rim keeps an even width.
      for (int I = 0; I < 3; ++I) {
        cairo_save(C);
        cairo_translate(C, 6, 12.5 - I * 3);
        cairo_scale(C, 1, 0.45);
        Circle(C, 0, 0, 4.8);
        cairo_restore(C);
        Fill(C, K.Main);
        cairo_save(C);
        cairo_translate(C, 6, 12.5 - I * 3);
        cairo_scale(C, 1, 0.45);
        Circle(C, 0, 0, 4.8);
        cairo_restore(C);
        Stroke(C, Mix(K.Main, K.Hole, 0.5), 0.8);
      }
      Line(C, 13, 2, 13, 8);
      Line(C, 10, 5, 16, 5);
      Stroke(C, K.Accent, 1.8);
      break;
    case ICON_BOOST:
      Poly(C, {8, 1.5, 14, 8, 10.5, 8, 10.5, 14.5, 5.5, 14.5, 5.5, 8, 2, 8});
      Fill(C, K.Main);
      break;
    case ICON_ANKH:
      cairo_save(C);
      cairo_translate(C, 8, 4.5);
      cairo_scale(C, 0.8, 1);
      Circle(C, 0, 0, 3.2);
      cairo_restore(C);
      Stroke(C, K.Main, 1.8);
      Line(C, 8, 7.5, 8, 15);
      Line(C, 3, 9, 13, 9);
      Stroke(C, K.Main, 2);
      break;
    case ICON_HEART:
      cairo_move_to(C, 8, 14.5);
      cairo_curve_to(C, 1, 9.5, 0.5, 4, 4.5, 2.8);
      cairo_curve_to(C, 6.5, 2.3, 7.7, 3.5, 8, 5);
      cairo_curve_to(C, 8.3, 3.5, 9.5, 2.3, 11.5, 2.8);
      cairo_curve_to(C, 15.5, 4, 15, 9.5, 8, 14.5);
      cairo_close_path(C);
      Fill(C, K.Main);
      break;
    case ICON_DROP:
      cairo_move_to(C, 8, 1.5);
      cairo_curve_to(C, 10, 5, 13, 7.5, 13, 10.2);
      // The half circle starts at (13, 10.2), exactly where the curve before it ends, and finishes
      // at (3, 10.2), where the next one begins. Moving its centre or radius means moving those
      // curve ends too.
      cairo_arc(C, 8, 10.2, 5, 0, M_PI);
      cairo_curve_to(C, 3, 7.5, 6, 5, 8, 1.5);
      cairo_close_path(C);
      Fill(C, K.Main);
      Circle(C, 6.3, 10.5, 1.2);
      Fill(C, Mix(K.Main, WHITE, 0.6));
      break;
    case ICON_FLAME:
      cairo_move_to(C, 8, 1);
      cairo_curve_to(C, 10, 5, 14, 7, 13, 11);
      cairo_curve_to(C, 12.5, 14, 10, 15, 8, 15);
      cairo_curve_to(C, 5, 15, 3, 13, 3, 10.5);
      cairo_curve_to(C, 3, 8, 5, 7, 5.5, 4.5);
      cairo_curve_to(C, 6.5, 6, 7, 7, 7.5, 8);
      cairo_curve_to(C, 8.5, 6, 8.5, 3.5, 8, 1);
      cairo_close_path(C);
      Fill(C, K.Main);
      cairo_move_to(C, 8, 9);
      cairo_curve_to(C, 9.5, 11, 10.5, 12, 10, 13.2);
      cairo_curve_to(C, 9.5, 14.3, 6.5, 14.3, 6, 13);
      cairo_curve_to(C, 5.7, 12, 7, 11, 8, 9);
      Fill(C, K.Accent);
      break;
    case ICON_BOLT:
      Poly(C, {10, 1, 3.5, 9, 7.5, 9, 6, 15, 12.5, 6.5, 8.5, 6.5});
      Fill(C, K.Main);
      break;
    case ICON_SNOW:
      for (int I = 0; I < 3; ++I) {
        // Three lines through the centre, 60 degrees apart with the first upright, give the six
        // arms.
        const double A = I * M_PI / 3 + M_PI / 2;
        Line(C, 8 - 6.5 * std::cos(A), 8 - 6.5 * std::sin(A), 8 + 6.5 * std::cos(A), 8 + 6.5 * std::sin(A));
      }
      Stroke(C, K.Main, 1.7);
      break;
    case ICON_SUN:
      for (int I = 0; I < 8; ++I) {
        const double A = I * M_PI / 4;
        Line(C, 8 + 4.5 * std::cos(A), 8 + 4.5 * std::sin(A), 8 + 7 * std::cos(A), 8 + 7 * std::sin(A));
      }
      Stroke(C, K.Main, 1.6);
      Circle(C, 8, 8, 3.4);
      Fill(C, K.Main);
      break;
    case ICON_BUBBLES:
      Circle(C, 5, 11, 3);
      Circle(C, 10.5, 7, 2.4);
      Circle(C, 7, 3.5, 1.8);
      Stroke(C, K.Main, 1.5);
      break;
    case ICON_BOTTLE:
      cairo_rectangle(C, 6.5, 1.5, 3, 4);
      Fill(C, K.Main);
      cairo_move_to(C, 6.5, 5);
      cairo_line_to(C, 9.5, 5);
      cairo_line_to(C, 12.5, 8.5);
      cairo_line_to(C, 12.5, 14.5);
      cairo_line_to(C, 3.5, 14.5);
      cairo_line_to(C, 3.5, 8.5);
      cairo_close_path(C);
      Fill(C, K.Main);
      break;
    case ICON_CHECK:
      cairo_move_to(C, 2.5, 8.5);
      cairo_line_to(C, 6.5, 12.5);
      cairo_line_to(C, 13.5, 3.5);
      Stroke(C, K.Main, 2.8);
      break;
    case ICON_QUESTION: Letters(C, "?", 8, 8, 15, K.Main); break;
    case ICON_EXCLAIM: Letters(C, "!", 8, 8, 15, K.Main); break;
    case ICON_DOLLAR: Letters(C, "$", 8, 8, 14, K.Main); break;
    case ICON_CROSS:
      Line(C, 8, 1.5, 8, 14.5);
      Line(C, 3.5, 5.5, 12.5, 5.5);
      Stroke(C, K.Main, 2.6);
      break;
    case ICON_CROSS_MARK:
      Line(C, 3, 3, 13, 13);
      Line(C, 13, 3, 3, 13);
      Stroke(C, K.Main, 3);
      break;
    case ICON_FLAG:
      Line(C, 3.5, 1.5, 3.5, 15);
      Stroke(C, K.Accent, 1.6);
      Poly(C, {4, 2, 14, 4.5, 4, 8.5});
      Fill(C, K.Main);
      break;
    case ICON_BAG:
      Circle(C, 8, 10, 5);
      Fill(C, K.Main);
      Poly(C, {5.5, 2, 10.5, 2, 9, 6, 7, 6});
      Fill(C, K.Main);
      Line(C, 5.5, 5.8, 10.5, 5.8);
      Stroke(C, K.Hole, 1.1);
      break;
    case ICON_SCALES:
      Line(C, 8, 2, 8, 14);
      Line(C, 3, 4, 13, 4);
      Line(C, 5, 14, 11, 14);
      Stroke(C, K.Main, 1.5);
      cairo_move_to(C, 0.8, 9);
      cairo_line_to(C, 5.2, 9);
      cairo_line_to(C, 3, 4.5);
      cairo_close_path(C);
      cairo_move_to(C, 10.8, 9);
      cairo_line_to(C, 15.2, 9);
      cairo_line_to(C, 13, 4.5);
      cairo_close_path(C);
      Stroke(C, K.Main, 1.1);
      // cairo joins the two bowls with a line, but it runs along y = 9 through both rims and so
      // encloses no area. At different heights the bowls would each need their own sub-path.
      cairo_arc(C, 3, 9, 2.2, 0, M_PI);
      cairo_arc(C, 13, 9, 2.2, 0, M_PI);
      Fill(C, K.Main);
      break;
    case ICON_HOURGLASS:
      Line(C, 3, 1.8, 13, 1.8);
      Line(C, 3, 14.2, 13, 14.2);
      Stroke(C, K.Accent, 1.8);
      Poly(C, {4, 2.5, 12, 2.5, 8.7, 8, 12, 13.5, 4, 13.5, 7.3, 8});
      Fill(C, K.Main);
      Poly(C, {5.5, 13, 10.5, 13, 8, 10});
      Poly(C, {6, 4, 10, 4, 8, 6.5});
      Fill(C, K.Accent);
      break;
    case ICON_CROWN:
      Poly(C, {2, 13, 2, 5, 5, 9, 8, 3, 11, 9, 14, 5, 14, 13});
      Fill(C, K.Main);
      Circle(C, 8, 10.5, 1.2);
      Fill(C, K.Accent);
      break;
    case ICON_HOUSE:
      Poly(C, {1.5, 8, 8, 2, 14.5, 8});
      Fill(C, K.Accent);
      cairo_rectangle(C, 3.5, 8, 9, 6.5);
      Fill(C, K.Main);
      cairo_rectangle(C, 6.8, 10, 2.4, 4.5);
      Fill(C, K.Hole);
      break;
    case ICON_BOAT:
      Poly(C, {1, 10, 15, 10, 12.5, 14, 3.5, 14});
      Fill(C, K.Accent);
      Line(C, 8, 2, 8, 10);
      Stroke(C, K.Main, 1.2);
      Poly(C, {8.5, 2.5, 13.5, 8.5, 8.5, 8.5});
      Fill(C, K.Main);
      break;
    case ICON_HORSESHOE:
      cairo_new_sub_path(C);
      // With y pointing down the arc runs from the lower left over the top to the lower right: 1.3
      // pi, or 234 degrees, leaving the gap at the bottom.
      cairo_arc(C, 8, 7.5, 5, M_PI * 0.85, M_PI * 2.15);
      Stroke(C, K.Main, 3);
      break;
    case ICON_BOOK:
      cairo_rectangle(C, 3, 2, 10, 12.5);
      Fill(C, K.Accent);
      cairo_rectangle(C, 4.5, 2, 8.5, 11);
      Fill(C, K.Main);
      Line(C, 6.5, 5, 11, 5);
      Stroke(C, K.Hole, 1.1);
      break;
    case ICON_CHEST:
      cairo_rectangle(C, 1.5, 6.5, 13, 8);
      Fill(C, K.Main);
      cairo_new_sub_path(C);
      cairo_arc(C, 8, 6.5, 6.5, M_PI, 2 * M_PI);
      cairo_close_path(C);
      Fill(C, K.Accent);
      cairo_rectangle(C, 6.8, 6, 2.4, 3);
      Fill(C, K.Hole);
      break;
    case ICON_LIST:
      cairo_rectangle(C, 2.5, 1.5, 11, 13);
      Fill(C, K.Main);
      for (int I = 0; I < 4; ++I) Line(C, 4.5, 4.5 + I * 2.8, 11.5, 4.5 + I * 2.8);
      Stroke(C, K.Hole, 1.1);
      break;
    case ICON_SPIRAL:
      cairo_move_to(C, 8, 8);
      // Straight steps of 0.45 radians approximate the curve. The last, I = 39, has radius 6.63
      // after about 2.8 turns, still within the grid around (8, 8).
      for (int I = 1; I < 40; ++I) {
        const double A = I * 0.45, R = I * 0.17;
        cairo_line_to(C, 8 + R * std::cos(A), 8 + R * std::sin(A));
      }
      Stroke(C, K.Main, 1.5);
      break;
    case ICON_CHAIN:
      cairo_save(C);
      cairo_translate(C, 5.5, 10.5);
      cairo_rotate(C, -M_PI / 4);
      cairo_scale(C, 1.6, 1);
      Circle(C, 0, 0, 2.4);
      cairo_restore(C);
      cairo_save(C);
      cairo_translate(C, 10.5, 5.5);
      cairo_rotate(C, -M_PI / 4);
      cairo_scale(C, 1.6, 1);
      Circle(C, 0, 0, 2.4);
      cairo_restore(C);
      Stroke(C, K.Main, 1.6);
      break;
    case ICON_BOOT:
      Poly(C, {4, 1.5, 9.5, 1.5, 9.5, 9.5, 14.5, 11.5, 14.5, 14.5, 4, 14.5});
      Fill(C, K.Main);
      Line(C, 1, 5, 3, 5);
      Line(C, 0.5, 8, 3, 8);
      Stroke(C, K.Accent, 1.2);
      break;
    case ICON_ARM:
      cairo_move_to(C, 2, 14);
      cairo_line_to(C, 2, 9);
      cairo_curve_to(C, 2, 6, 6, 5.5, 8, 7.5);
      cairo_line_to(C, 9, 4);
      cairo_curve_to(C, 9, 2, 13, 2, 13, 4.5);
      cairo_line_to(C, 12.5, 9);
      cairo_curve_to(C, 12, 13, 8, 14, 6, 14);
      cairo_close_path(C);
      Fill(C, K.Main);
      break;
    case ICON_EYE:
      cairo_move_to(C, 1, 8);
      cairo_curve_to(C, 4, 3, 12, 3, 15, 8);
      cairo_curve_to(C, 12, 13, 4, 13, 1, 8);
      cairo_close_path(C);
      Fill(C, K.Main);
      Circle(C, 8, 8, 2.5);
      Fill(C, K.Hole);
      break;
    case ICON_HELMET:
      cairo_new_sub_path(C);
      cairo_arc(C, 8, 9, 6, M_PI, 2 * M_PI);
      cairo_line_to(C, 14, 14);
      cairo_line_to(C, 10, 14);
      cairo_line_to(C, 10, 10);
      cairo_line_to(C, 6, 10);
      cairo_line_to(C, 6, 14);
      cairo_line_to(C, 2, 14);
      cairo_close_path(C);
      Fill(C, K.Main);
      break;
    case ICON_AMULET:
      cairo_new_sub_path(C);
      cairo_arc(C, 8, 3, 5, 0.1 * M_PI, 0.9 * M_PI);
      Stroke(C, K.Main, 1.2);
      Poly(C, {8, 7, 11, 10.5, 8, 14.5, 5, 10.5});
      Fill(C, K.Main);
      break;
    case ICON_BACKPACK:
      cairo_rectangle(C, 3, 4, 10, 10.5);
      Fill(C, K.Main);
      cairo_new_sub_path(C);
      cairo_arc(C, 8, 4.5, 2.8, M_PI, 2 * M_PI);
      Stroke(C, K.Main, 1.4);
      cairo_rectangle(C, 5, 8.5, 6, 4);
      Stroke(C, K.Hole, 1);
      break;
    case ICON_ARMOR:
      Poly(C, {4, 2, 6.5, 3.5, 9.5, 3.5, 12, 2, 15, 5, 12.5, 7.5, 12, 14.5, 4, 14.5, 3.5, 7.5, 1, 5});
      Fill(C, K.Main);
      break;
    case ICON_LEGS:
      Poly(C, {3.5, 1.5, 12.5, 1.5, 13, 14.5, 9.5, 14.5, 8, 6, 6.5, 14.5, 3, 14.5});
      Fill(C, K.Main);
      break;
    case ICON_RING:
      Circle(C, 8, 9.5, 4.3);
      Stroke(C, K.Main, 2);
      Poly(C, {8, 1.5, 10.5, 4, 8, 6, 5.5, 4});
      Fill(C, K.Accent);
      break;
    case ICON_ARROWS:
      for (double I = 0; I < 2; ++I) {
        Line(C, 2 + I * 3, 14, 12 + I * 3, 4 - I);
        Stroke(C, K.Main, 1.3);
        Poly(C, {13.5 + I * 3, 2.5 - I, 9.5 + I * 3, 4 - I, 12 + I * 3, 6.5 - I});
        Fill(C, K.Main);
      }
      break;
    case ICON_TRADE:
      Poly(C, {14.5, 5, 10.5, 1.5, 10.5, 3.8, 2, 3.8, 2, 6.2, 10.5, 6.2, 10.5, 8.5});
      Fill(C, K.Main);
      Poly(C, {1.5, 11, 5.5, 7.5, 5.5, 9.8, 14, 9.8, 14, 12.2, 5.5, 12.2, 5.5, 14.5});
      Fill(C, K.Accent);
      break;
    case ICON_PARENT:
      Poly(C, {8, 2, 13.5, 8, 10, 8, 10, 13.5, 6, 13.5, 6, 8, 2.5, 8});
      Fill(C, K.Main);
      Line(C, 2.5, 2, 13.5, 2);
      Stroke(C, K.Main, 1.6);
      break;
    case ICON_TARGET:
      Circle(C, 8, 8, 5.5);
      Stroke(C, K.Main, 1.6);
      Line(C, 8, 0.5, 8, 5);
      Line(C, 8, 11, 8, 15.5);
      Line(C, 0.5, 8, 5, 8);
      Line(C, 11, 8, 15.5, 8);
      Stroke(C, K.Main, 1.6);
      break;
    case ICON_YINYANG:
      Circle(C, 8, 8, 6.5);
      Fill(C, K.Main);
      cairo_new_sub_path(C);
      // Traces the dark half: the right half of the disc, then back up through the middle on two
      // small arcs. The first runs negative and bulges right, cutting into the half; the second
      // bulges left and adds to it. They meet at (8, 8), since 11.25 - 3.25 and 4.75 + 3.25 are
      // both 8.
      cairo_arc(C, 8, 8, 6.5, -M_PI / 2, M_PI / 2);
      cairo_arc_negative(C, 8, 11.25, 3.25, M_PI / 2, -M_PI / 2);
      cairo_arc(C, 8, 4.75, 3.25, M_PI / 2, 1.5 * M_PI);
      cairo_close_path(C);
      Fill(C, K.Hole);
      break;
    case ICON_TRIANGLE:
      Poly(C, {8, 1.5, 14.5, 14, 1.5, 14});
      Fill(C, K.Main);
      break;
    case ICON_PVP:
      SwordPath(C, 13.5, 2.5, 3, 13, K.Main);
      SwordPath(C, 2.5, 2.5, 13, 13, K.Accent);
      break;
    case ICON_SIGNAL:
      // Each bar starts 3.5 higher and is 3.5 taller than the one before, so the three stand on
      // the same line: 11 + 3.5, 7.5 + 7 and 4 + 10.5 are all 14.5.
      for (int I = 0; I < 3; ++I) cairo_rectangle(C, 2.5 + I * 4, 11 - I * 3.5, 3, 3.5 + I * 3.5);
      Fill(C, K.Main);
      break;
    case ICON_PICTURE:
      cairo_rectangle(C, 1.5, 2.5, 13, 11);
      Fill(C, K.Main);
      Poly(C, {2.5, 12.5, 6.5, 6.5, 9.5, 10.5, 11, 8.5, 13.5, 12.5});
      Fill(C, K.Hole);
      Circle(C, 11, 5.5, 1.4);
      Fill(C, K.Accent);
      break;
    case ICON_LEAF:
      cairo_move_to(C, 2, 14);
      cairo_curve_to(C, 2, 5, 8, 2, 14, 2);
      cairo_curve_to(C, 14, 9, 10, 14, 2, 14);
      Fill(C, K.Main);
      Line(C, 2.5, 13.5, 10, 6);
      Stroke(C, K.Hole, 1);
      break;
    case ICON_DOTS:
      for (int I = 0; I < 3; ++I) Circle(C, 4 + I * 4, 8, 1.5);
      Fill(C, K.Main);
      break;
    default: break;
  }
}

// Draws icon Id into (X, Y, W, H), as large as the smaller side allows, with
// a dark shadow (on a button) or a dark rim all around (on a transparent
// ground) so that it reads on any background.
void DrawIcon(cairo_t* C, int Id, double X, double Y, double W, double H, const Ink& K, bool Rim) {
  // Besides skipping boxes too small to show anything, this keeps the scale S / 16 above 0; a
  // scale of 0 would put the cairo context into an error state, and later drawing on it would be
  // lost.
  if (Id == ICON_NONE || W < 2 || H < 2) return;
  const double S = std::min(W, H);
  const Ink Dark{INK, INK, INK};
  const auto Pass = [&](double Dx, double Dy, const Ink& With) {
    cairo_save(C);
    // Centres the square icon: a 24 x 16 box gives S = 16 and moves it 4 pixels to the right. Dx
    // and Dy are applied before the scale, so shadow and rim are one pixel wide at any icon size.
    cairo_translate(C, X + (W - S) / 2 + Dx, Y + (H - S) / 2 + Dy);
    cairo_scale(C, S / 16, S / 16);
    DrawIconPaths(C, Id, With);
    cairo_restore(C);
  };
  if (Rim) {
    // Four dark copies, one pixel to the left, right, top and bottom, leave an outline once the
    // coloured icon is drawn over them.
    for (const auto& [Dx, Dy] : {std::pair{-1.0, 0.0}, {1.0, 0.0}, {0.0, -1.0}, {0.0, 1.0}}) Pass(Dx, Dy, Dark);
  } else {
    Pass(1, 1, Dark);
  }
  Pass(0, 0, K);
}

Ink InkOf(Col Main, Col Accent = GOLD, Col Hole = Rgb8(40, 30, 20)) { return {Main, Accent, Hole}; }

// ---------------------------------------------------------------------------
// The role table.

enum : int {
  // Kinds of SkinRole::Texture, which DrawTexture switches on; TEXTURE_WINDOW has no case there
  // and takes the default stone.
  TEXTURE_WINDOW,
  TEXTURE_PANEL,
  TEXTURE_CONSOLE,
  TEXTURE_MENU,
  TEXTURE_STRIP,
};
// These values index the rows of FRAME_SETS and are packed into a skin's Kind, so a new set goes
// before FRAMESETS and needs its row at the same position.
enum : int {
  FRAMESET_DEFAULT,
  FRAMESET_MODAL,
  FRAMESET_PANEL,
  FRAMESET_CONTENT,
  FRAMESET_CONSOLE,
  FRAMESET_AREA,
  FRAMESET_MENU,
  FRAMESETS
};
// The pieces of a frame set in the frame windows' order.
enum : int { PIECE_TL, PIECE_T, PIECE_TR, PIECE_L, PIECE_R, PIECE_BL, PIECE_B, PIECE_BR, PIECES };
// Skin numbers by set and piece. The columns follow the PIECE_ order, corner, edge, corner for the
// top, and so on: FRAME_SETS[FRAMESET_MODAL][PIECE_T] is 54. Reordering either enum without the
// rows would cut the wrong part of the panel for a skin.
constexpr int FRAME_SETS[FRAMESETS][PIECES] = {
    {31, 37, 32, 35, 36, 33, 38, 34},         {48, 54, 49, 52, 53, 50, 55, 51},
    {57, 63, 58, 61, 62, 59, 64, 60},         {165, 169, 166, 171, 172, 167, 170, 168},
    {219, 225, 220, 223, 224, 221, 226, 222}, {211, 217, 212, 215, 216, 213, 218, 214},
    {254, 260, 255, 258, 259, 256, 261, 257},
};
enum : int { BUTTON_TEXT, BUTTON_COLOURED, BUTTON_TEXTURE };
enum : int { BAR_RED, BAR_BLUE, BAR_GREEN, BAR_YELLOW, BAR_DARK_RED };
// Used as an index into the words and icons of DrawStoreLabel, so the order has to match there.
enum : int { STORE_STORE, STORE_INBOX, STORE_BOOST, STORE_COINS };

// One entry for each skin number from 0 to 462. The constructor fills the table and it is only
// read afterwards.
struct TTable {
  std::array<SkinLook, 463> Looks{};
  // Tells the numbers that were given a role from those left at the default look; NamedSkinCount
  // counts them.
  std::array<bool, 463> Named{};
  // Icon skins: their ink.
  std::map<int, Ink> Inks;

  // N must lie between 0 and 462, as the arrays are indexed unchecked, and a later call for the
  // same number replaces the earlier one. State is a button state for buttons, but the same field
  // carries the part of a thumb or progress bar and the cooling flag of a spell.
  void Set(int N, SkinRole Role, int Kind = 0, int State = BUTTON_UP) {
    Looks[static_cast<size_t>(N)] = SkinLook{Role, Kind, State};
    Named[static_cast<size_t>(N)] = true;
  }
  void Pair(int Up, int Down, int IconId) {
    Set(Up, SkinRole::IconButton, IconId, BUTTON_UP);
    Set(Down, SkinRole::IconButton, IconId, BUTTON_DOWN);
  }
  // The ink is stored under the skin number, not the icon, so one icon can appear in many colours,
  // as the skulls and shields below do.
  void Glyph(int N, int IconId, Ink K) {
    Set(N, SkinRole::Icon, IconId);
    Inks[N] = K;
  }

  TTable() {
    for (int K = 1; K <= 6; ++K) Set(K, SkinRole::Pointer, K);
    Set(7, SkinRole::Texture, TEXTURE_WINDOW);
    Set(56, SkinRole::Texture, TEXTURE_WINDOW);
    Set(65, SkinRole::Texture, TEXTURE_PANEL);
    Set(227, SkinRole::Texture, TEXTURE_CONSOLE);
    Set(253, SkinRole::Texture, TEXTURE_MENU);
    Set(8, SkinRole::Texture, TEXTURE_STRIP);
    for (int N : {9, 11}) Set(N, SkinRole::Line, 0);
    for (int N : {10, 12}) Set(N, SkinRole::Line, 1);
    // The check box's frame: sunken, dark above and left.
    Set(190, SkinRole::Line, 1);
    Set(188, SkinRole::Line, 1);
    Set(189, SkinRole::Line, 0);
    Set(191, SkinRole::Line, 0);
    // The store's boxes: one pixel of each corner and edge skin, light above
    // and left.
    for (int N : {39, 43, 45}) Set(N, SkinRole::Line, 2);
    for (int N : {40, 41}) Set(N, SkinRole::Line, 4);
    for (int N : {42, 44, 46}) Set(N, SkinRole::Line, 3);
    // Packs set and piece into one Kind, which ThemedSkinSheet takes apart with / 16 and % 16.
    // Skin 63 is set 2, piece 1, so its Kind is 33. The factor leaves room for 16 pieces, twice
    // what is used.
    for (int S = 0; S < FRAMESETS; ++S)
      for (int P = 0; P < PIECES; ++P) Set(FRAME_SETS[S][P], SkinRole::FramePiece, S * 16 + P);
    // Text buttons, up and down.
    for (int N = 13; N <= 26; N += 2) {
      Set(N, SkinRole::Button, BUTTON_TEXT, BUTTON_UP);
      Set(N + 1, SkinRole::Button, BUTTON_TEXT, BUTTON_DOWN);
    }
    Set(27, SkinRole::Button, BUTTON_COLOURED, BUTTON_UP);
    Set(28, SkinRole::Button, BUTTON_COLOURED, BUTTON_DOWN);
    Set(29, SkinRole::Button, BUTTON_TEXTURE, BUTTON_UP);
    Set(30, SkinRole::Button, BUTTON_TEXTURE, BUTTON_DOWN);
    Set(47, SkinRole::Grip);
    Set(66, SkinRole::Rose);
    // The automap's buttons.
    Pair(67, 68, ICON_ZOOM_IN);
    Pair(69, 70, ICON_ZOOM_OUT);
    Pair(71, 72, ICON_FLOOR_UP);
    Pair(73, 74, ICON_FLOOR_DOWN);
    // Previous and next: outfits and mounts, container pages, store images.
    Pair(75, 76, ICON_LEFT);
    Pair(77, 78, ICON_RIGHT);
    Pair(425, 426, ICON_LEFT);
    Pair(427, 428, ICON_RIGHT);
    Pair(459, 460, ICON_RIGHT);
    Pair(461, 462, ICON_LEFT);
    // Numbers 79 to 98; T is the index into the Marks table of DrawMarker.
    for (int T = 0; T < 20; ++T) Set(79 + T, SkinRole::Marker, T);
    Set(99, SkinRole::Highlight);
    Set(163, SkinRole::Highlight);
    Set(164, SkinRole::Blessing);
    // The equipment slots' silhouettes, by body position.
    const int Slots[10] = {ICON_HELMET, ICON_AMULET, ICON_BACKPACK, ICON_ARMOR, ICON_SWORD,
                           ICON_SHIELD, ICON_LEGS,   ICON_BOOT,     ICON_RING,  ICON_ARROWS};
    for (int S = 0; S < 10; ++S) Set(100 + S, SkinRole::EmptySlot, Slots[S]);
    Set(110, SkinRole::Plaque);
    Set(111, SkinRole::SlotFrame);
    Set(112, SkinRole::Plaque, 1);
    Set(113, SkinRole::Plaque, 2);
    Set(114, SkinRole::SlotFrame);
    Set(160, SkinRole::SlotFrame);
    Set(449, SkinRole::SlotFrame);
    // Combat modes.
    Pair(115, 116, ICON_SWORD);
    Pair(117, 118, ICON_SWORD_SHIELD);
    Pair(119, 120, ICON_SHIELD);
    Pair(121, 122, ICON_STAND);
    Pair(123, 124, ICON_CHASE);
    Set(126, SkinRole::IconButton, ICON_PVP, BUTTON_UP);
    // The pressed skin has the lower number here, the reverse of most pairs in this table.
    Set(125, SkinRole::IconButton, ICON_PVP, BUTTON_DOWN);
    Set(127, SkinRole::IconButton, ICON_PVP, BUTTON_DISABLED);
    // Secure mode: up while on (locked), down while off (open).
    Set(128, SkinRole::IconButton, ICON_LOCK, BUTTON_UP);
    Set(129, SkinRole::IconButton, ICON_UNLOCK, BUTTON_DOWN);
    Set(130, SkinRole::IconButton, ICON_LOCK, BUTTON_UP);
    Set(131, SkinRole::IconButton, ICON_UNLOCK, BUTTON_DOWN);
    Pair(132, 133, ICON_DOVE);
    Pair(134, 135, ICON_HAND);
    Pair(136, 137, ICON_HAND);
    Pair(138, 139, ICON_FIST);
    // The side column's buttons.
    Pair(140, 141, ICON_BATTLE);
    Pair(142, 143, ICON_QUEST);
    Pair(144, 145, ICON_VIP);
    Pair(146, 147, ICON_LEAVE);
    Pair(148, 149, ICON_SKILLS);
    Pair(150, 151, ICON_OPTIONS);
    Pair(152, 153, ICON_SKULL);
    // The status bars.
    Glyph(154, ICON_HEART, InkOf(Rgb8(230, 50, 40)));
    Set(155, SkinRole::BarTrough);
    Set(156, SkinRole::BarFill, BAR_RED);
    Glyph(157, ICON_DROP, InkOf(Rgb8(80, 130, 255)));
    Set(158, SkinRole::BarTrough);
    Set(159, SkinRole::BarFill, BAR_BLUE);
    // Window buttons.
    Pair(161, 162, ICON_PARENT);
    Pair(173, 174, ICON_CLOSE);
    Set(175, SkinRole::IconButton, ICON_CLOSE, BUTTON_DISABLED);
    Pair(176, 177, ICON_MINIMISE);
    Pair(178, 179, ICON_MAXIMISE);
    Set(180, SkinRole::IconButton, ICON_MAXIMISE, BUTTON_HIGHLIGHT_UP);
    Set(181, SkinRole::IconButton, ICON_MAXIMISE, BUTTON_HIGHLIGHT_DOWN);
    // Content windows' title icons.
    Glyph(182, ICON_SKILLS, InkOf(BRONZE_LIGHT));
    Glyph(183, ICON_VIP, InkOf(GOLD));
    Glyph(184, ICON_BATTLE, InkOf(Rgb8(220, 220, 225)));
    Glyph(185, ICON_TRADE, InkOf(GOLD, BRONZE_LIGHT));
    Glyph(186, ICON_CROWN, InkOf(GOLD, RED));
    Glyph(187, ICON_SKULL, InkOf(Rgb8(230, 70, 60), GOLD, INK));
    Set(192, SkinRole::CheckMark, 1);
    Set(193, SkinRole::CheckMark, 0);
    // Scroll bars and sliders.
    Set(195, SkinRole::Track, 1);
    // The last argument is the part, not a button state: 0 start, 1 middle, 2 end. So 196 to 198
    // are the upright thumb, and 204 to 206 below the horizontal one.
    for (int P = 0; P < 3; ++P) Set(196 + P, SkinRole::Thumb, 1, P);
    Pair(199, 200, ICON_UP);
    Pair(201, 202, ICON_DOWN);
    Set(203, SkinRole::Track, 0);
    for (int P = 0; P < 3; ++P) Set(204 + P, SkinRole::Thumb, 0, P);
    Pair(207, 208, ICON_LEFT);
    Pair(209, 210, ICON_RIGHT);
    Set(228, SkinRole::Tab, 1);
    Set(229, SkinRole::Tab, 0);
    // The console's buttons.
    Pair(230, 231, ICON_CLOSE);
    Pair(232, 233, ICON_INFO);
    Set(234, SkinRole::IconButton, ICON_IGNORE, BUTTON_UP);
    Set(235, SkinRole::IconButton, ICON_IGNORE, BUTTON_HIGHLIGHT_UP);
    Set(236, SkinRole::IconButton, ICON_IGNORE, BUTTON_DOWN);
    Pair(237, 238, ICON_NEW_CHANNEL);
    // The volume button shows the volume it stands at: its states say,
    // yell and whisper take 239/240, 243/244 and 241/242.
    Pair(239, 240, ICON_SAY);
    Pair(243, 244, ICON_YELL);
    Pair(241, 242, ICON_WHISPER);
    Pair(245, 246, ICON_RIGHT);
    Set(247, SkinRole::IconButton, ICON_RIGHT, BUTTON_HIGHLIGHT_DOWN);
    Set(248, SkinRole::IconButton, ICON_RIGHT, BUTTON_HIGHLIGHT_UP);
    Pair(249, 250, ICON_LEFT);
    Set(251, SkinRole::IconButton, ICON_LEFT, BUTTON_HIGHLIGHT_DOWN);
    Set(252, SkinRole::IconButton, ICON_LEFT, BUTTON_HIGHLIGHT_UP);
    // The list picture of the guest list, and the VIP list's icons.
    Glyph(263, ICON_LIST, InkOf(PARCHMENT, GOLD, Rgb8(120, 96, 64)));
    const std::pair<int, Col> Buddies[10] = {{ICON_HEART, Rgb8(230, 60, 70)},
                                             {ICON_SKULL, Rgb8(225, 225, 215)},
                                             {ICON_BOLT, YELLOW},
                                             {ICON_TARGET, Rgb8(230, 80, 60)},
                                             {ICON_STAR, GOLD},
                                             {ICON_YINYANG, WHITE},
                                             {ICON_TRIANGLE, GREEN},
                                             {ICON_CROSS_MARK, RED},
                                             {ICON_DOLLAR, Rgb8(120, 220, 90)},
                                             {ICON_SHIELD, BLUE}};
    for (int T = 0; T < 10; ++T) Glyph(264 + T, Buddies[T].first, InkOf(Buddies[T].second, GOLD, INK));
    // The player's states.
    const std::pair<int, Col> States[16] = {{ICON_FLAME, ORANGE},
                                            {ICON_DROP, Rgb8(90, 200, 60)},
                                            {ICON_BOLT, Rgb8(190, 120, 255)},
                                            {ICON_SNOW, CYAN},
                                            {ICON_SUN, YELLOW},
                                            {ICON_SKULL, Rgb8(170, 90, 210)},
                                            {ICON_BUBBLES, CYAN},
                                            {ICON_DROP, Rgb8(210, 30, 30)},
                                            {ICON_BOTTLE, Rgb8(200, 160, 90)},
                                            {ICON_SHIELD, Rgb8(90, 150, 255)},
                                            {ICON_CHAIN, GREY},
                                            {ICON_BOOT, Rgb8(120, 220, 120)},
                                            {ICON_ARM, Rgb8(230, 120, 80)},
                                            {ICON_SWORDS, Rgb8(230, 230, 230)},
                                            {ICON_SWORDS, Rgb8(240, 70, 60)},
                                            {ICON_SHIELD, Rgb8(90, 220, 90)}};
    for (int S = 0; S < 16; ++S) Glyph(274 + S, States[S].first, InkOf(States[S].second, Rgb8(255, 230, 120), INK));
    // Skulls: yellow, green, white, red, black, orange; on the map and in the
    // states.
    const Col Skulls[6] = {YELLOW, Rgb8(80, 220, 80), WHITE, Rgb8(230, 40, 30), Rgb8(60, 56, 54), ORANGE};
    // One loop fills 290 to 295 and 297 to 302 with the same six skulls; 296 lies between the runs
    // and is set after the loop. The fifth skull is nearly black, so its eye holes are light where
    // the others use dark ink.
    for (int S = 0; S < 6; ++S) {
      Glyph(290 + S, ICON_SKULL, InkOf(Skulls[S], GOLD, S == 4 ? Rgb8(200, 200, 200) : INK));
      Glyph(297 + S, ICON_SKULL, InkOf(Skulls[S], GOLD, S == 4 ? Rgb8(200, 200, 200) : INK));
    }
    Glyph(296, ICON_SWORDS, InkOf(Rgb8(90, 220, 90)));
    // Party shields, guild war emblems, the riskiness mark, speech marks.
    const Col Shields[9] = {WHITE,
                            YELLOW,
                            BLUE,
                            Rgb8(240, 200, 40),
                            Rgb8(90, 140, 255),
                            Rgb8(255, 220, 60),
                            Rgb8(120, 150, 220),
                            Rgb8(220, 190, 80),
                            GREY};
    // From the fifth shield on the cross is red instead of dark, which separates shields of
    // similar colour, such as the two blues at 305 and 307.
    for (int S = 0; S < 9; ++S) Glyph(303 + S, ICON_SHIELD, InkOf(Shields[S], GOLD, S >= 4 ? RED : INK));
    const Col Guilds[5] = {Rgb8(80, 220, 80), Rgb8(230, 50, 40), BLUE, WHITE, YELLOW};
    for (int G = 0; G < 5; ++G) Glyph(312 + G, ICON_FLAG, InkOf(Guilds[G], BRONZE_LIGHT));
    Glyph(317, ICON_EXCLAIM, InkOf(ORANGE));
    Glyph(320, ICON_BUBBLE, InkOf(WHITE));
    Glyph(321, ICON_SAY, InkOf(Rgb8(250, 230, 150), GOLD, INK));
    Glyph(322, ICON_SAY, InkOf(Rgb8(255, 250, 220), GOLD, RED));
    Glyph(323, ICON_YELL, InkOf(Rgb8(250, 200, 90), GOLD, INK));
    // Progress bars.
    for (int P = 0; P < 3; ++P) {
      Set(324 + P, SkinRole::ProgressFrame, 0, P);
      Set(327 + P, SkinRole::ProgressFill, 0, P);
    }
    // Cooldown groups, ready and cooling down, and the spells' icons.
    const std::pair<int, Col> Groups[4] = {{ICON_SWORD, Rgb8(200, 60, 40)},
                                           {ICON_HEART, Rgb8(60, 170, 70)},
                                           {ICON_SHIELD, Rgb8(60, 110, 210)},
                                           {ICON_STAR, Rgb8(170, 90, 210)}};
    for (int G = 0; G < 4; ++G) {
      // A negative Kind marks a group's icon, as spells count up from 0. The -1 keeps icon id 0
      // negative too, and DrawSpell turns it back: id 5 is stored as -6, and -1 - -6 is 5. Even
      // numbers are the ready state, odd ones cooling down.
      Set(330 + 2 * G, SkinRole::Spell, -1 - Groups[G].first, 0);
      Set(331 + 2 * G, SkinRole::Spell, -1 - Groups[G].first, 1);
      Inks[330 + 2 * G] = InkOf(Groups[G].second);
      Inks[331 + 2 * G] = InkOf(Rgb8(90, 86, 82));
    }
    // Numbers 338 to 406 become kinds 0 to 68, from which DrawSpell works out sign, colour and
    // mark.
    for (int S = 338; S <= 406; ++S) Set(S, SkinRole::Spell, S - 338);
    // The lag indicator.
    Glyph(408, ICON_SIGNAL, InkOf(Rgb8(80, 220, 80)));
    Glyph(409, ICON_SIGNAL, InkOf(Rgb8(240, 210, 50)));
    Glyph(410, ICON_SIGNAL, InkOf(Rgb8(240, 60, 40)));
    // Store buttons: the store, highlighted, the inbox, the outfit dialog's
    // and prey's store button, the XP boost, the blessing.
    Set(413, SkinRole::StoreLabel, STORE_STORE, BUTTON_UP);
    Set(414, SkinRole::StoreLabel, STORE_STORE, BUTTON_DOWN);
    Set(415, SkinRole::StoreLabel, STORE_STORE, BUTTON_HIGHLIGHT_UP);
    Set(416, SkinRole::StoreLabel, STORE_STORE, BUTTON_HIGHLIGHT_DOWN);
    Set(417, SkinRole::StoreLabel, STORE_INBOX, BUTTON_UP);
    Set(418, SkinRole::StoreLabel, STORE_INBOX, BUTTON_DOWN);
    Pair(419, 420, ICON_CART);
    Set(421, SkinRole::StoreLabel, STORE_BOOST, BUTTON_UP);
    Set(422, SkinRole::StoreLabel, STORE_BOOST, BUTTON_DOWN);
    Glyph(423, ICON_ANKH, InkOf(GOLD));
    Glyph(424, ICON_ANKH, InkOf(Rgb8(110, 104, 98)));
    // Premium features' pictures.
    for (int P = 0; P < 16; ++P) Set(429 + P, SkinRole::Picture, P);
    // Unjustified points: the bar fills by kills left, the groove.
    Set(445, SkinRole::BarFill, BAR_GREEN);
    Set(446, SkinRole::BarFill, BAR_YELLOW);
    Set(447, SkinRole::BarFill, BAR_DARK_RED);
    Set(448, SkinRole::BarTrough);
    // The store: a picture on its way, a picture that failed, the coin,
    // the gift and "Get Coins" buttons.
    Glyph(450, ICON_HOURGLASS, InkOf(PARCHMENT, BRONZE_LIGHT));
    Glyph(451, ICON_PICTURE, InkOf(Rgb8(150, 146, 140), GOLD, Rgb8(70, 66, 62)));
    Glyph(452, ICON_COIN, InkOf(GOLD, GOLD, BRONZE_DARK));
    Set(455, SkinRole::IconButton, ICON_GIFT, BUTTON_UP);
    Set(456, SkinRole::IconButton, ICON_GIFT, BUTTON_DOWN);
    Set(457, SkinRole::StoreLabel, STORE_COINS, BUTTON_UP);
    Set(458, SkinRole::StoreLabel, STORE_COINS, BUTTON_DOWN);
  }
};

const TTable& Table() {
  // Built on the first call and constant from then on; the language makes sure that it is built
  // once even if several threads arrive together.
  static const TTable T;
  return T;
}

// ---------------------------------------------------------------------------
// Drawing of the roles.

// Stone, smooth noise that repeats with the skin's size.
void DrawTexture(uint32_t* Pixels, int Stride, int W, int H, int Kind) {
  // The values chosen here and in the two lines around it serve TEXTURE_WINDOW, which reaches the
  // default case.
  Col Base = STONE;
  double Grain = 7, Blotch = 9;
  switch (Kind) {
    case TEXTURE_PANEL: Base = Rgb8(44, 38, 33), Grain = 5, Blotch = 7; break;
    case TEXTURE_CONSOLE: Base = Rgb8(24, 23, 22), Grain = 3, Blotch = 3; break;
    case TEXTURE_MENU: Base = Rgb8(36, 33, 30), Grain = 2, Blotch = 2; break;
    case TEXTURE_STRIP: Base = Rgb8(30, 28, 26), Grain = 2, Blotch = 2; break;
    default: break;
  }
  // A lattice of random values that wraps at the skin's edges.
  const int Cells = std::max(1, std::min(W, H) / 12);
  const auto Lattice = [&](int I, int J) {
    return (Hash(static_cast<uint32_t>((I % Cells + Cells) % Cells) * 7919u +
                 static_cast<uint32_t>((J % Cells + Cells) % Cells) * 104729u + static_cast<uint32_t>(Kind)) %
            1000) /
               1000.0 -
           0.5;
  };
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      // U and V are the pixel's position in cells. For W = 96 and 8 cells, X = 90 gives U = 7.5:
      // it lies between lattice columns 7 and 8, and 8 wraps to 0, the left edge of the next tile.
      const double U = static_cast<double>(X) * Cells / W, V = static_cast<double>(Y) * Cells / H;
      const int I = static_cast<int>(U), J = static_cast<int>(V);
      const double Fu = U - I, Fv = V - J;
      // Eases the fraction so that the slope is 0 at the lattice points: 0.25 becomes 0.156 and
      // 0.5 stays 0.5. Plain linear weights would show the cells as creases.
      const double Su = Fu * Fu * (3 - 2 * Fu), Sv = Fv * Fv * (3 - 2 * Fv);
      const double Smooth = (Lattice(I, J) * (1 - Su) + Lattice(I + 1, J) * Su) * (1 - Sv) +
                            (Lattice(I, J + 1) * (1 - Su) + Lattice(I + 1, J + 1) * Su) * Sv;
      const double Fine = (Hash(static_cast<uint32_t>(X + Y * 977 + Kind * 31337)) % 1000) / 1000.0 - 0.5;
      // For the window stone the blotches shift a channel by up to 9 of 255 levels and the grain
      // by up to 3.5. The three channels get the same D, so the noise changes brightness and
      // hardly the hue.
      const double D = (Smooth * Blotch * 2 + Fine * Grain) / 255.0;
      const auto Channel = [&](double C) {
        // Clamped first and rounded by the added 0.5, so 255.5 is cut back to 255 and cannot spill
        // into the neighbouring channel.
        return static_cast<uint32_t>(std::clamp((C + D) * 255.0, 0.0, 255.0) + 0.5);
      };
      Pixels[Y * Stride + X] = 0xFF000000u | Channel(Base.R) << 16 | Channel(Base.G) << 8 | Channel(Base.B);
    }
}

// The look of a frame set, drawn over a whole panel of W x H whose sides
// are L, T, R and B pixels thick.
void DrawFramePanel(cairo_t* C, int Set, int W, int H, int L, int T, int R, int B) {
  if (Set == FRAMESET_DEFAULT) {
    // Two pixels, raised: the outer top and left rows are the light line
    // colour, the inner bottom and right the dark one, so that the one-pixel
    // lines sharing these rows keep their colours.
    Box(C, 0, 0, W, H, STONE);
    const Col MidLight = Rgb8(104, 82, 52), Darker = Rgb8(8, 6, 4);
    // The min and max calls let a side of 0 or 1 pixels work: the outer line needs T >= 1, and the
    // second row gets a height of 0 until T >= 2. Later boxes overwrite earlier ones where sides
    // meet in a corner.
    Box(C, 0, 0, W, std::min(T, 1), LINE_LIGHT);
    Box(C, 0, 1, W, std::max(T - 1, 0), MidLight);
    Box(C, 0, 0, std::min(L, 1), H, LINE_LIGHT);
    Box(C, 1, T, std::max(L - 1, 0), H - T, MidLight);
    Box(C, 0, H - B, W, std::min(B, 1), LINE_DARK);
    Box(C, 0, H - B + 1, W, std::max(B - 1, 0), Darker);
    Box(C, W - R, T, std::min(R, 1), H - T, LINE_DARK);
    Box(C, W - R + 1, 0, std::max(R - 1, 0), H, Darker);
    return;
  }
  if (Set == FRAMESET_AREA) {
    // Sunken around the console's text: dark above and left, light below
    // and right.
    Box(C, 0, 0, W, H, Rgb8(24, 23, 22));
    // Works inwards one ring at a time up to the thickest side, and a thinner side simply stops
    // earlier. Light is drawn after dark, so the bottom and right lines own the corners they share
    // with the dark ones.
    for (int I = 0; I < std::max({L, T, R, B}); ++I) {
      const Col Dark = I == 0 ? INK : Rgb8(18, 16, 14), Light = I == 0 ? BRONZE : BRONZE_DARK;
      if (I < T) Box(C, I, I, W - 2 * I, 1, Dark);
      if (I < L) Box(C, I, I, 1, H - 2 * I, Dark);
      if (I < B) Box(C, I, H - 1 - I, W - 2 * I, 1, Light);
      if (I < R) Box(C, W - 1 - I, I, 1, H - 2 * I, Light);
    }
    return;
  }
  // A bronze frame: a dark outer line, a bevelled bronze band, a dark inner
  // line; a thick top is the caption bar, a dark band for light captions.
  Box(C, 0, 0, W, H, BRONZE_DARK);
  const bool Caption = T >= 10;
  // The number of bright bronze rows next to the outline: the menu's frame has one, the other sets
  // two.
  const int Band = Set == FRAMESET_MENU ? 1 : 2;
  // For a thickness of 5 and a band of 2 the rows are, from outside: ink, light bronze, bronze,
  // dark bronze, ink. A side of 2 pixels gets no inner line, since that would swallow its one
  // bronze row.
  const auto Side = [&](int Thickness, int Index) {
    // The colour of row Index (0 outside) of a side: 0 dark outline, then
    // the light and dark bronze, the inner line last.
    if (Index == 0) return INK;
    if (Index == Thickness - 1 && Thickness > 2) return INK;
    if (Index <= Band) return Index == 1 ? BRONZE_LIGHT : BRONZE;
    return BRONZE_DARK;
  };
  // Sides from the outside in, each row across the whole side.
  for (int I = 0; I < L; ++I) Box(C, I, std::min(I, T), 1, H - std::min(I, T) - std::min(I, B), Side(L, I));
  // Right and bottom use the same rows as the left, with the bronze darkened by 45 percent, so the
  // light seems to fall from the top left.
  for (int I = 0; I < R; ++I) {
    const Col K = Side(R, I);
    Box(C, W - 1 - I, std::min(I, T), 1, H - std::min(I, T) - std::min(I, B),
        I >= 1 && I <= Band ? Mix(K, INK, 0.45) : K);
  }
  for (int I = 0; I < B; ++I) {
    const Col K = Side(B, I);
    Box(C, std::min(I, L), H - 1 - I, W - std::min(I, L) - std::min(I, R), 1,
        I >= 1 && I <= Band ? Mix(K, INK, 0.45) : K);
  }
  if (Caption) {
    // Only the outline and the bronze are drawn as rows here. With T = 20 and Band = 2 they take
    // rows 0 to 2, the gradient covers 3 to 18, its last row is then replaced by a brown line, and
    // row 19 is the inner line.
    for (int I = 0; I < std::min(T, Band + 1); ++I)
      Box(C, std::min(I, L), I, W - std::min(I, L) - std::min(I, R), 1, Side(T, I));
    // The caption band: from below the bronze to the inner line.
    const int Top = Band + 1, Bottom = T - 1;
    Gradient(C, std::min(Top, L), Top, W - std::min(Top, L) - std::min(Top, R), Bottom - Top, Rgb8(46, 37, 28),
             Rgb8(16, 13, 10));
    Box(C, std::min(Top, L), Bottom - 1, W - std::min(Top, L) - std::min(Top, R), 1, Rgb8(96, 72, 40));
    Box(C, std::min(Bottom, L), Bottom, W - std::min(Bottom, L) - std::min(Bottom, R), 1, INK);
  } else {
    for (int I = 0; I < T; ++I) Box(C, std::min(I, L), I, W - std::min(I, L) - std::min(I, R), 1, Side(T, I));
  }
  // Rivets in the corners that have room for them.
  const auto Rivet = [&](double X, double Y) {
    Circle(C, X, Y, 1.6);
    Source(C, GOLD);
    // Keeps the circle as the current path so that the stroke below can outline the same shape.
    cairo_fill_preserve(C);
    cairo_set_line_width(C, 0.8);
    Source(C, INK);
    cairo_stroke(C);
  };
  if (L >= 5 && T >= 5) {
    Rivet(L / 2.0, std::min(T, L) / 2.0);
    Rivet(W - R / 2.0, std::min(T, R) / 2.0);
  }
  if (L >= 5 && B >= 5) {
    Rivet(L / 2.0, H - B / 2.0);
    Rivet(W - R / 2.0, H - B / 2.0);
  }
}

// A state changes nothing but colours. The pressed states put the darker end of the gradient on
// top and the dark bevel line at the top left, which makes the face look sunken; highlighting also
// replaces the ink outline by a golden one.
void ButtonFace(cairo_t* C, int W, int H, int State) {
  Col Top = Rgb8(112, 86, 54), Bottom = Rgb8(64, 47, 29), Light = Rgb8(170, 134, 84), Dark = Rgb8(38, 28, 17),
      Outline = INK;
  switch (State) {
    case BUTTON_DOWN:
      Top = Rgb8(48, 36, 23), Bottom = Rgb8(80, 60, 38), Light = Rgb8(28, 20, 12), Dark = Rgb8(122, 94, 58);
      break;
    case BUTTON_HIGHLIGHT_UP:
      Top = Rgb8(196, 150, 64), Bottom = Rgb8(120, 84, 30), Light = Rgb8(255, 226, 140), Dark = Rgb8(80, 54, 18),
      Outline = Rgb8(255, 214, 100);
      break;
    case BUTTON_HIGHLIGHT_DOWN:
      Top = Rgb8(96, 70, 26), Bottom = Rgb8(160, 118, 48), Light = Rgb8(60, 40, 12), Dark = Rgb8(240, 200, 110),
      Outline = Rgb8(255, 214, 100);
      break;
    case BUTTON_DISABLED:
      Top = Rgb8(74, 70, 66), Bottom = Rgb8(54, 52, 50), Light = Rgb8(98, 94, 90), Dark = Rgb8(36, 34, 32);
      break;
    default: break;
  }
  Gradient(C, 0, 0, W, H, Top, Bottom);
  Box(C, 0, 0, W, 1, Outline);
  Box(C, 0, H - 1, W, 1, Outline);
  Box(C, 0, 0, 1, H, Outline);
  Box(C, W - 1, 0, 1, H, Outline);
  // The bevel lies just inside the outline. At 4 pixels or fewer the two would leave hardly any
  // face.
  if (W > 4 && H > 4) Bevel(C, 1, 1, W - 2, H - 2, Light, Dark);
}

Ink IconInk(int Number, int IconId, int State) {
  // Comes before the choice by icon, so a disabled button is grey whatever it shows.
  if (State == BUTTON_DISABLED) return InkOf(Rgb8(120, 114, 108), Rgb8(120, 114, 108), Rgb8(60, 56, 52));
  switch (IconId) {
    // Two pairs of buttons share this icon and differ in colour alone: 134 and 135 are white, 136
    // and 137 yellow. This is the one place where the skin number decides the ink, so renumbering
    // those skins has to be followed here.
    case ICON_HAND: return InkOf(Number <= 135 ? WHITE : YELLOW, GOLD, INK);
    case ICON_FIST: return InkOf(Rgb8(230, 60, 40), GOLD, INK);
    case ICON_DOVE: return InkOf(WHITE);
    case ICON_SKULL: return InkOf(Rgb8(236, 226, 200), GOLD, Rgb8(50, 36, 22));
    case ICON_CART:
    case ICON_GIFT: return InkOf(GOLD, Rgb8(230, 70, 50), INK);
    case ICON_LEAVE: return InkOf(PARCHMENT, Rgb8(240, 110, 80));
    case ICON_IGNORE: return InkOf(PARCHMENT, Rgb8(240, 80, 60));
    case ICON_FLOOR_UP:
    case ICON_FLOOR_DOWN: return InkOf(PARCHMENT, GOLD);
    default: return InkOf(PARCHMENT, GOLD, Rgb8(60, 44, 28));
  }
}

// The icon's box inside a button: a pressed button's icon moves with it.
void ButtonIcon(cairo_t* C, int W, int H, int State, int IconId, const Ink& K) {
  // The icon keeps a margin of 13 percent but at least 1.5 pixels: on a 20 x 20 button that is
  // 2.6, leaving a box of 14.8. Without the minimum the icon would run over the outline and bevel
  // of small buttons.
  const double Inset = std::max(1.5, std::min(W, H) * 0.13);
  const double Shift = State == BUTTON_DOWN || State == BUTTON_HIGHLIGHT_DOWN ? 1 : 0;
  DrawIcon(C, IconId, Inset + Shift, Inset + Shift, W - 2 * Inset, H - 2 * Inset, K, false);
}

void DrawPointer(cairo_t* C, int Kind, int W, int H) {
  // Mitred joins keep the tips of the pointers sharp.
  cairo_set_line_join(C, CAIRO_LINE_JOIN_MITER);
  // Fills the current path and then draws a black line one pixel wide around it, so that the
  // pointer shows on light and dark ground. Points at half pixels, such as 0.5, let that line
  // cover exactly one row or column.
  const auto Outlined = [&](Col Fill) {
    Source(C, Fill);
    cairo_fill_preserve(C);
    Source(C, Rgb8(0, 0, 0));
    cairo_set_line_width(C, 1);
    cairo_stroke(C);
  };
  switch (Kind) {
    case 1: {  // the arrow, its tip at the top left corner
      // The arrow is designed for 11 x 19 pixels and shrinks or grows by the tighter side. The 0.5
      // offsets are not scaled, so the tip stays in the corner pixel at any size.
      const double S = std::min(W / 11.0, H / 19.0);
      Poly(C, {0.5, 0.5, 0.5, 15.5 * S, 4 * S, 12 * S, 6.5 * S, 17.5 * S, 9 * S, 16.5 * S, 6.5 * S, 11 * S, 10.5 * S,
               11 * S});
      Outlined(Rgb8(255, 255, 255));
      break;
    }
    case 2: {  // vertical resize: two arrows and a bar
      const double Cx = W / 2.0;
      Poly(C, {Cx, 0.5,     W - 0.5, H * 0.28, Cx + 1.5, H * 0.28, Cx + 1.5, H * 0.72, W - 0.5, H * 0.72,
               Cx, H - 0.5, 0.5,     H * 0.72, Cx - 1.5, H * 0.72, Cx - 1.5, H * 0.28, 0.5,     H * 0.28});
      Outlined(Rgb8(255, 255, 255));
      break;
    }
    case 3: {  // busy: an hourglass
      Poly(C, {1.5, 1.5, W - 1.5, 1.5, W / 2.0 + 1, H / 2.0, W - 1.5, H - 1.5, 1.5, H - 1.5, W / 2.0 - 1, H / 2.0});
      Outlined(Rgb8(255, 255, 255));
      Poly(C, {4, H - 3.0, W - 4.0, H - 3.0, W / 2.0, H * 0.62});
      Source(C, GOLD);
      cairo_fill(C);
      Poly(C, {3.5, 3.5, W - 3.5, 3.5, W / 2.0, H * 0.3});
      Source(C, GOLD);
      cairo_fill(C);
      break;
    }
    case 4:
    case 5: {  // target and dragging: a cross with a gap at its hot spot
      const double Cx = W / 2.0, Cy = H / 2.0;
      // First a black cross 3.5 wide, then a white one 1.5 wide on the same lines, which leaves
      // one pixel of black along both sides. The arms stop 2.5 pixels short of the centre, so the
      // spot being aimed at stays visible.
      for (int Pass = 0; Pass < 2; ++Pass) {
        Source(C, Pass == 0 ? Rgb8(0, 0, 0) : Rgb8(255, 255, 255));
        cairo_set_line_width(C, Pass == 0 ? 3.5 : 1.5);
        Line(C, Cx, 1.5, Cx, Cy - 2.5);
        Line(C, Cx, Cy + 2.5, Cx, H - 1.5);
        Line(C, 1.5, Cy, Cx - 2.5, Cy);
        Line(C, Cx + 2.5, Cy, W - 1.5, Cy);
        cairo_stroke(C);
      }
      break;
    }
    case 6: {  // help: a magnifying glass, its lens at the hot spot
      const double R = std::min(W, H) * 0.3;
      // The handle is drawn before the lens, which then covers its inner end.
      Line(C, R * 1.7, R * 1.7, W - 1.5, H - 1.5);
      Source(C, Rgb8(0, 0, 0));
      cairo_set_line_width(C, 4);
      cairo_stroke(C);
      Line(C, R * 1.7, R * 1.7, W - 2.0, H - 2.0);
      Source(C, BRONZE_LIGHT);
      cairo_set_line_width(C, 2);
      cairo_stroke(C);
      Circle(C, 6.5, 6.5, R);
      Source(C, Rgb8(200, 225, 255), 0.9);
      cairo_fill_preserve(C);
      Source(C, Rgb8(0, 0, 0));
      cairo_set_line_width(C, 2);
      cairo_stroke(C);
      break;
    }
    default: break;
  }
}

void DrawCheckMark(cairo_t* C, int W, int H, bool Checked) {
  Box(C, 0, 0, W, H, Rgb8(30, 28, 26));
  Bevel(C, 0, 0, W, H, INK, BRONZE);
  if (W > 4 && H > 4) Bevel(C, 1, 1, W - 2, H - 2, Rgb8(16, 14, 12), Rgb8(70, 56, 38));
  if (Checked) {
    const double S = std::min(W, H);
    cairo_save(C);
    // Fits the 16 x 16 grid into the centre of the box, as DrawIcon does, but without its shadow:
    // the check lies on the dark ground painted above.
    cairo_translate(C, (W - S) / 2, (H - S) / 2);
    cairo_scale(C, S / 16, S / 16);
    cairo_set_line_cap(C, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(C, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(C, 3.5, 8.5);
    cairo_line_to(C, 6.8, 12);
    cairo_line_to(C, 12.8, 3.8);
    Stroke(C, Rgb8(120, 230, 90), 2.6);
    cairo_restore(C);
  }
}

// Nothing varies along the track's length, so the skin can be repeated end to end without visible
// joints.
void DrawTrack(cairo_t* C, int W, int H, bool Vertical) {
  Box(C, 0, 0, W, H, Rgb8(26, 24, 22));
  if (Vertical) {
    Box(C, 0, 0, 1, H, INK);
    Box(C, 1, 0, 1, H, Rgb8(18, 16, 15));
    Box(C, W - 1, 0, 1, H, Rgb8(64, 58, 50));
    Box(C, W / 2, 0, 1, H, Rgb8(34, 31, 28));
  } else {
    Box(C, 0, 0, W, 1, INK);
    Box(C, 0, 1, W, 1, Rgb8(18, 16, 15));
    Box(C, 0, H - 1, W, 1, Rgb8(64, 58, 50));
    Box(C, 0, H / 2, W, 1, Rgb8(34, 31, 28));
  }
}

// A part of the bronze thumb: its start, its middle (tiled) and its end.
void DrawThumb(cairo_t* C, int W, int H, bool Vertical, int Part) {
  // Drawn across as if the thumb lay horizontally, then turned.
  cairo_save(C);
  int Along = W, Across = H;
  if (Vertical) {
    // Moving to the right edge and turning by 90 degrees sends a point (a, b) to (W - b, a). The
    // start of the thumb so comes to the top, and its light edge to the right. Along and Across
    // are swapped to match.
    cairo_translate(C, W, 0);
    cairo_rotate(C, M_PI / 2);
    Along = H, Across = W;
  }
  cairo_pattern_t* P = cairo_pattern_create_linear(0, 0, 0, Across);
  cairo_pattern_add_color_stop_rgb(P, 0, BRONZE_LIGHT.R, BRONZE_LIGHT.G, BRONZE_LIGHT.B);
  cairo_pattern_add_color_stop_rgb(P, 0.5, BRONZE.R, BRONZE.G, BRONZE.B);
  cairo_pattern_add_color_stop_rgb(P, 1, BRONZE_DARK.R, BRONZE_DARK.G, BRONZE_DARK.B);
  cairo_set_source(C, P);
  cairo_rectangle(C, 0, 0, Along, Across);
  cairo_fill(C);
  cairo_pattern_destroy(P);
  // Vertical turns the start to the top, the end to the bottom.
  Box(C, 0, 0, Along, 1, INK);
  Box(C, 0, Across - 1, Along, 1, INK);
  // The start and end parts get a closing line, and the middle has none on either side, so copies
  // of it join without a seam.
  if (Part == 0) Box(C, 0, 0, 1, Across, INK);
  if (Part == 2) Box(C, Along - 1, 0, 1, Across, INK);
  if (Part == 0 && Along > 2) Box(C, 1, 1, 1, Across - 2, GOLD);
  cairo_restore(C);
}

void DrawTab(cairo_t* C, int W, int H, bool Active) {
  const Col Top = Active ? Rgb8(98, 76, 48) : Rgb8(48, 42, 36), Bottom = Active ? Rgb8(52, 40, 26) : Rgb8(30, 27, 24);
  const Col Rim = Active ? BRONZE_LIGHT : Rgb8(96, 80, 58);
  Gradient(C, 0, 0, W, H, Top, Bottom);
  Box(C, 0, 0, W, 1, INK);
  Box(C, 0, 0, 1, H, INK);
  Box(C, W - 1, 0, 1, H, INK);
  Box(C, 1, 1, W - 2, 1, Rim);
  Box(C, 1, 1, 1, H - 1, Rim);
  Box(C, W - 2, 1, 1, H - 1, Mix(Rim, INK, 0.5));
  // An active tab has no line below it and so seems to open into the page, while an inactive one
  // is closed off.
  if (!Active) Box(C, 0, H - 1, W, 1, Rgb8(18, 16, 14));
}

void DrawTrough(cairo_t* C, int W, int H) {
  Box(C, 0, 0, W, H, Rgb8(26, 22, 20));
  Box(C, 0, 0, W, 1, INK);
  Box(C, 0, 0, 1, H, INK);
  Box(C, 0, H - 1, W, 1, Rgb8(70, 60, 48));
  Box(C, W - 1, 0, 1, H, Rgb8(70, 60, 48));
  Box(C, 1, 1, W - 2, 1, Rgb8(14, 12, 11));
}

// A bar, even along its length (the client cuts it to the value): a light
// top, the colour, a dark bottom.
void DrawBarFill(cairo_t* C, int W, int H, int Kind) {
  // The initial colour serves BAR_RED, which has no case of its own.
  Col K = Rgb8(196, 36, 28);
  switch (Kind) {
    case BAR_BLUE: K = Rgb8(44, 84, 226); break;
    case BAR_GREEN: K = Rgb8(56, 176, 48); break;
    case BAR_YELLOW: K = Rgb8(226, 190, 40); break;
    case BAR_DARK_RED: K = Rgb8(170, 30, 24); break;
    default: break;
  }
  cairo_pattern_t* P = cairo_pattern_create_linear(0, 0, 0, H);
  const Col Hi = Mix(K, WHITE, 0.45), Lo = Mix(K, INK, 0.55);
  cairo_pattern_add_color_stop_rgb(P, 0, Hi.R, Hi.G, Hi.B);
  // The pure colour sits at 35 percent of the height, above the middle, so the highlight is short
  // and the shaded part long, like a rounded bar lit from above.
  cairo_pattern_add_color_stop_rgb(P, 0.35, K.R, K.G, K.B);
  cairo_pattern_add_color_stop_rgb(P, 1, Lo.R, Lo.G, Lo.B);
  cairo_set_source(C, P);
  cairo_rectangle(C, 0, 0, W, H);
  cairo_fill(C);
  cairo_pattern_destroy(P);
  // A bar of 4 pixels or fewer goes without the dark border rows, which would take up half of it
  // or more.
  if (H > 4) {
    Box(C, 0, 0, W, 1, Mix(K, INK, 0.6));
    Box(C, 0, H - 1, W, 1, Mix(K, INK, 0.75));
  }
}

void DrawSlotFrame(cairo_t* C, int W, int H) {
  Box(C, 0, 0, W, H, Rgb8(28, 26, 24));
  // The gradient ends at 0.7 of the longer side. For a 32 x 32 slot that is 22.4 pixels, almost
  // the distance of 22.6 from the centre to a corner, so the darkest tone falls into the corners.
  cairo_pattern_t* P = cairo_pattern_create_radial(W / 2.0, H / 2.0, 1, W / 2.0, H / 2.0, std::max(W, H) * 0.7);
  cairo_pattern_add_color_stop_rgba(P, 0, 0.2, 0.19, 0.18, 1);
  cairo_pattern_add_color_stop_rgba(P, 1, 0.07, 0.065, 0.06, 1);
  cairo_set_source(C, P);
  // Leaves one pixel all around for the bevel drawn below.
  cairo_rectangle(C, 1, 1, W - 2, H - 2);
  cairo_fill(C);
  cairo_pattern_destroy(P);
  Bevel(C, 0, 0, W, H, INK, Rgb8(100, 80, 54));
}

void DrawEmptySlot(cairo_t* C, int W, int H, int IconId) {
  cairo_pattern_t* P = cairo_pattern_create_radial(W / 2.0, H / 2.0, 1, W / 2.0, H / 2.0, std::max(W, H) * 0.7);
  cairo_pattern_add_color_stop_rgba(P, 0, 0.2, 0.19, 0.18, 1);
  cairo_pattern_add_color_stop_rgba(P, 1, 0.07, 0.065, 0.06, 1);
  cairo_set_source(C, P);
  cairo_rectangle(C, 0, 0, W, H);
  cairo_fill(C);
  cairo_pattern_destroy(P);
  const double S = std::min(W, H) * 0.7;
  cairo_save(C);
  cairo_translate(C, (W - S) / 2, (H - S) / 2);
  cairo_scale(C, S / 16, S / 16);
  const Col Faint = Rgb8(70, 66, 60);
  // Uses the bare icon paths instead of DrawIcon, because a silhouette should lie flat in the slot
  // without shadow or rim. Main and Accent are the same faint tone, so two-coloured icons become a
  // single shape.
  DrawIconPaths(C, IconId, Ink{Faint, Faint, Rgb8(40, 38, 35)});
  cairo_restore(C);
}

void DrawPlaque(cairo_t* C, int W, int H, int Kind) {
  Gradient(C, 0, 0, W, H, Rgb8(40, 35, 30), Rgb8(24, 21, 18));
  Box(C, 0, 0, W, 1, INK);
  Box(C, 0, H - 1, W, 1, Rgb8(86, 68, 44));
  // The kind decides which sides are closed: 0 has lines left and right, 1 neither, 2 just the
  // right one. Top and bottom lines are the same for the three, so they can stand side by side as
  // one plaque.
  if (Kind != 1) Box(C, W - 1, 0, 1, H, Rgb8(86, 68, 44));
  if (Kind == 0) Box(C, 0, 0, 1, H, INK);
}

void DrawHighlight(cairo_t* C, int W, int H) {
  // The rectangle is built twice since Stroke uses up the path; the wider black line remains as an
  // edge around the yellow one. The inside is not painted, so it ends up transparent and what is
  // under the highlight shows through.
  cairo_rectangle(C, 1, 1, W - 2, H - 2);
  Stroke(C, Rgb8(0, 0, 0), 2.2);
  cairo_rectangle(C, 1, 1, W - 2, H - 2);
  Stroke(C, Rgb8(255, 226, 110), 1.4);
}

// A thin golden line around the slot and one glint in its corner: the
// slots stay readable under it.
void DrawBlessing(cairo_t* C, int W, int H) {
  // A line one pixel wide centred on 0.5 covers exactly the outermost row and column. On whole
  // coordinates it would be spread over two half-covered pixels, which Put can show as either
  // solid or transparent only.
  cairo_rectangle(C, 0.5, 0.5, W - 1, H - 1);
  Stroke(C, Rgb8(236, 196, 90), 1);
  // The glint is an eighth of the smaller side, at least 2 pixels, and its centre keeps it one
  // pixel away from the top and right edges.
  const double R = std::max(2.0, std::min(W, H) / 8.0);
  StarPath(C, W - R - 1, R + 1, R, 4);
  Source(C, Rgb8(255, 236, 150));
  cairo_fill(C);
}

void DrawRose(cairo_t* C, int W, int H) {
  const double Cx = W / 2.0, Cy = H / 2.0, R = std::min(W, H) / 2.0 - 0.5;
  Circle(C, Cx, Cy, R);
  Source(C, Rgb8(30, 27, 24));
  cairo_fill_preserve(C);
  Source(C, BRONZE);
  cairo_set_line_width(C, 1.5);
  cairo_stroke(C);
  Circle(C, Cx, Cy, R * 0.72);
  Source(C, BRONZE_DARK);
  cairo_set_line_width(C, 1);
  cairo_stroke(C);
  for (int I = 0; I < 8; ++I) {
    // Even directions are the long main points, odd ones the short diagonals; I = 0 points
    // straight up and is the red one.
    const double A = -M_PI / 2 + I * M_PI / 4, Len = I % 2 == 0 ? R * 0.92 : R * 0.55, Wd = R * 0.16;
    const double Dx = std::cos(A), Dy = std::sin(A);
    // A triangle from the tip to a base that runs through the centre, Wd to either side at a right
    // angle to the direction. The eight bases overlap there, and the golden dot drawn last covers
    // the spot.
    Poly(C, {Cx + Dx * Len, Cy + Dy * Len, Cx - Dy * Wd, Cy + Dx * Wd, Cx + Dy * Wd, Cy - Dx * Wd});
    Source(C, I == 0 ? Rgb8(220, 60, 44) : I % 2 == 0 ? PARCHMENT : BRONZE_LIGHT);
    cairo_fill_preserve(C);
    Source(C, INK);
    cairo_set_line_width(C, 0.6);
    cairo_stroke(C);
  }
  Circle(C, Cx, Cy, R * 0.12);
  Source(C, GOLD);
  cairo_fill(C);
}

void DrawGrip(cairo_t* C, int W, int H) {
  for (int I = 1; I <= 3; ++I) {
    // The ridges cut the bottom right corner at growing distances. For 16 x 16 pixels D is about
    // 4.6, 9.1 and 13.7, and the divisor 3.5 keeps the longest one inside the skin. A light line
    // beside each dark one makes it look engraved.
    const double D = I * std::min(W, H) / 3.5;
    Line(C, W - D, H - 0.5, W - 0.5, H - D);
    Stroke(C, INK, 2);
    Line(C, W - D + 0.5, H - 0.5, W - 0.5, H - D + 0.5);
    Stroke(C, BRONZE_LIGHT, 1);
  }
}

// Spells: a plate in the colour of the spell's element with its sign; the
// groups' icons (Kind below 0) show the group's sign, grey while cooling.
void DrawSpell(cairo_t* C, int Number, int W, int H, int Kind, int State) {
  static const std::pair<int, Col> Elements[6] = {{ICON_FLAME, Rgb8(196, 60, 30)}, {ICON_SNOW, Rgb8(40, 120, 200)},
                                                  {ICON_BOLT, Rgb8(130, 60, 190)}, {ICON_LEAF, Rgb8(60, 150, 50)},
                                                  {ICON_SUN, Rgb8(210, 170, 40)},  {ICON_SKULL, Rgb8(80, 70, 90)}};
  int IconId;
  Col Plate;
  if (Kind < 0) {
    // Undoes the packing done in the table's constructor. Kind holds nothing but the icon, so the
    // plate's colour has to be looked up by skin number.
    IconId = -1 - Kind;
    const auto It = Table().Inks.find(Number);
    Plate = It != Table().Inks.end() ? It->second.Main : GREY;
  } else {
    IconId = Elements[Kind % 6].first;
    Plate = Elements[Kind % 6].second;
    // The six signs repeat, so the plate's tone changes too: Kind 30 has sign 0, row 5 is odd and
    // darkens, and 30 / 12 gives 2 steps of 0.12, a mix of 24 percent ink. Kinds 0 to 11 get a mix
    // of 0 and keep the plain colour.
    Plate = Mix(Plate, Kind / 6 % 2 == 0 ? WHITE : INK, 0.12 * (Kind / 12 % 3));
  }
  Gradient(C, 0, 0, W, H, Mix(Plate, WHITE, 0.3), Mix(Plate, INK, 0.45));
  Bevel(C, 0, 0, W, H, Mix(Plate, WHITE, 0.55), Mix(Plate, INK, 0.7));
  const Col Sign = State == 1 ? Rgb8(170, 166, 160) : PARCHMENT;
  DrawIcon(C, IconId, 3, 3, W - 6, H - 6, InkOf(Sign, Sign, Mix(Plate, INK, 0.5)), false);
  // The odd rows of the icon table carry a rune mark, so that neighbours differ.
  if (Kind >= 6) {
    Circle(C, W - 4.0, H - 4.0, 1.8);
    Source(C, Kind / 6 % 2 == 0 ? GOLD : Rgb8(200, 230, 255));
    cairo_fill(C);
  }
}

void DrawMarker(cairo_t* C, int W, int H, int Type) {
  static const std::pair<int, Col> Marks[20] = {
      {ICON_CHECK, Rgb8(90, 220, 70)},    {ICON_QUESTION, Rgb8(90, 160, 255)},  {ICON_EXCLAIM, Rgb8(250, 210, 40)},
      {ICON_STAR, Rgb8(250, 140, 30)},    {ICON_CROSS_MARK, Rgb8(230, 40, 30)}, {ICON_CROSS, Rgb8(250, 250, 240)},
      {ICON_BUBBLE, Rgb8(250, 250, 240)}, {ICON_SPIRAL, Rgb8(200, 120, 240)},   {ICON_SWORD, Rgb8(220, 220, 230)},
      {ICON_FLAG, Rgb8(230, 50, 40)},     {ICON_LOCK, Rgb8(230, 190, 60)},      {ICON_BAG, Rgb8(190, 130, 70)},
      {ICON_SKULL, Rgb8(240, 240, 230)},  {ICON_DOLLAR, Rgb8(110, 220, 80)},    {ICON_UP, Rgb8(230, 50, 40)},
      {ICON_DOWN, Rgb8(230, 50, 40)},     {ICON_RIGHT, Rgb8(230, 50, 40)},      {ICON_LEFT, Rgb8(230, 50, 40)},
      {ICON_UP, Rgb8(90, 220, 70)},       {ICON_DOWN, Rgb8(90, 220, 70)}};
  // The clamp keeps the index inside the table for a Type out of range, which then shows the first
  // or last mark.
  const auto& M = Marks[std::clamp(Type, 0, 19)];
  // Inset by one pixel so that the dark rim, which reaches one pixel beyond the icon, is not cut
  // off at the skin's edge.
  DrawIcon(C, M.first, 1, 1, W - 2, H - 2, InkOf(M.second, GOLD, INK), true);
}

void DrawPicture(cairo_t* C, int W, int H, int Feature) {
  static const int Pictures[16] = {ICON_SKULL,  ICON_SWORD, ICON_BOOK,      ICON_BOAT,  ICON_HORSESHOE, ICON_ARMOR,
                                   ICON_BOOST,  ICON_HEART, ICON_SCALES,    ICON_HOUSE, ICON_STAR,      ICON_CHEST,
                                   ICON_BUBBLE, ICON_CROWN, ICON_HOURGLASS, ICON_SWORDS};
  cairo_pattern_t* P = cairo_pattern_create_radial(W / 2.0, H / 2.0, 1, W / 2.0, H / 2.0, std::max(W, H) * 0.7);
  cairo_pattern_add_color_stop_rgb(P, 0, 0.32, 0.25, 0.16);
  cairo_pattern_add_color_stop_rgb(P, 1, 0.09, 0.075, 0.06);
  cairo_set_source(C, P);
  cairo_rectangle(C, 0, 0, W, H);
  cairo_fill(C);
  cairo_pattern_destroy(P);
  Bevel(C, 0, 0, W, H, BRONZE, BRONZE_DARK);
  const double M = std::min(W, H) * 0.14;
  DrawIcon(C, Pictures[Feature % 16], M, M, W - 2 * M, H - 2 * M, InkOf(GOLD, Rgb8(220, 80, 50), Rgb8(60, 40, 20)),
           false);
}

// A button whose word is part of its picture, with an icon before it where
// the word still reads beside it.
void DrawStoreLabel(cairo_t* C, int W, int H, int Kind, int State) {
  ButtonFace(C, W, H, State);
  static const char* const Words[4] = {"Store", "Inbox", "XP Boost", "Get Coins"};
  static const int Icons[4] = {ICON_COIN, ICON_INBOX, ICON_BOOST, ICON_COINS};
  constexpr double SMALLEST = 7;  // the smallest size of the word that reads
  const double Shift = State == BUTTON_DOWN || State == BUTTON_HIGHLIGHT_DOWN ? 1 : 0;
  cairo_text_extents_t E;
  // The word's size in Room pixels, as large as the button's height allows,
  // set as the current font.
  const auto Fit = [&](double Room) {
    cairo_set_font_face(C, LetterFace());
    double Size = std::max(6.0, H * 0.68);
    for (;; Size -= 0.5) {
      cairo_set_font_size(C, Size);
      cairo_text_extents(C, Words[Kind], &E);
      if (E.width <= Room || Size <= 6) return Size;
    }
  };
  // The icon takes at most a third of the width and leaves 4 pixels of height: 16 for a 60 x 20
  // button. Below 6 it is not drawn, so buttons lower than 10 pixels show the word alone.
  double IconSize = std::max(0.0, std::min(H - 4.0, W / 3.0));
  // Measures the word beside the icon first: 60 - 8 - 16 leaves 36 pixels. If it would have to
  // shrink below SMALLEST, the icon is given up and the word gets the whole width.
  if (IconSize >= 6 && Fit(W - 8 - IconSize) < SMALLEST) IconSize = 0;
  const double Left = IconSize >= 6 ? 5 + IconSize : 2;
  const Ink K = Kind == STORE_BOOST ? InkOf(Rgb8(120, 230, 90)) : InkOf(GOLD, GOLD, BRONZE_DARK);
  if (IconSize >= 6) DrawIcon(C, Icons[Kind], 3 + Shift, (H - IconSize) / 2 + Shift, IconSize, IconSize, K, false);
  // Has to run again, as dropping the icon changes the room and the trial above may not have run
  // at all. It sets the size and the extents used for centring in the next lines.
  Fit(W - Left - 3);
  const double X = Left + (W - Left - 2 - E.width) / 2 - E.x_bearing + Shift;
  const double Y = H / 2.0 - E.height / 2 - E.y_bearing + Shift;
  cairo_move_to(C, X + 1, Y + 1);
  cairo_text_path(C, Words[Kind]);
  Source(C, INK);
  cairo_fill(C);
  cairo_move_to(C, X, Y);
  cairo_text_path(C, Words[Kind]);
  Source(C, State == BUTTON_HIGHLIGHT_UP || State == BUTTON_HIGHLIGHT_DOWN ? WHITE : PARCHMENT);
  cairo_fill(C);
}

void DrawDefault(cairo_t* C, int W, int H) {
  Gradient(C, 0, 0, W, H, Rgb8(66, 62, 58), Rgb8(46, 43, 40));
  if (W > 2 && H > 2) Bevel(C, 0, 0, W, H, Rgb8(96, 88, 78), INK);
}

// Draws skin Number of W x H on C (a cleared ARGB surface).
void DrawSkinLook(cairo_t* C, int Number, int W, int H) {
  const SkinLook L = LookOfSkin(Number);
  const TTable& T = Table();
  switch (L.Role) {
    case SkinRole::Pointer: DrawPointer(C, L.Kind, W, H); break;
    case SkinRole::Line: {
      const Col Lines[5] = {LINE_LIGHT, LINE_DARK, BRONZE, BRONZE_DARK, Mix(BRONZE, BRONZE_DARK, 0.5)};
      // The clamp guards the array against a kind outside 0 to 4.
      Box(C, 0, 0, W, H, Lines[std::clamp(L.Kind, 0, 4)]);
      break;
    }
    case SkinRole::Button:
      if (L.Kind == BUTTON_COLOURED) {
        // A frame only: the client fills the face with the colour first.
        const Col Outline = L.State == BUTTON_DOWN ? Rgb8(255, 240, 200) : INK;
        // Draws just the border, so the middle of the skin becomes the key colour and the fill
        // beneath stays visible.
        Box(C, 0, 0, W, 1, Outline);
        Box(C, 0, H - 1, W, 1, Outline);
        Box(C, 0, 0, 1, H, Outline);
        Box(C, W - 1, 0, 1, H, Outline);
        if (L.State == BUTTON_DOWN && W > 4 && H > 4)
          Bevel(C, 1, 1, W - 2, H - 2, INK, INK);
        else if (W > 4 && H > 4)
          Bevel(C, 1, 1, W - 2, H - 2, Rgb8(255, 255, 255), Rgb8(40, 36, 30));
      } else {
        ButtonFace(C, W, H, L.State);
      }
      break;
    case SkinRole::IconButton: {
      ButtonFace(C, W, H, L.State);
      ButtonIcon(C, W, H, L.State, L.Kind, IconInk(Number, L.Kind, L.State));
      break;
    }
    case SkinRole::Icon: {
      const auto It = T.Inks.find(Number);
      // These icons have no ground of their own, hence the rim on all sides instead of a button's
      // shadow, and the inset of one pixel that makes room for it.
      DrawIcon(C, L.Kind, 1, 1, W - 2, H - 2, It != T.Inks.end() ? It->second : InkOf(PARCHMENT), true);
      break;
    }
    case SkinRole::CheckMark: DrawCheckMark(C, W, H, L.Kind == 1); break;
    case SkinRole::Track: DrawTrack(C, W, H, L.Kind == 1); break;
    case SkinRole::Thumb: DrawThumb(C, W, H, L.Kind == 1, L.State); break;
    case SkinRole::Tab: DrawTab(C, W, H, L.Kind == 1); break;
    case SkinRole::BarTrough: DrawTrough(C, W, H); break;
    case SkinRole::BarFill: DrawBarFill(C, W, H, L.Kind); break;
    case SkinRole::ProgressFrame:
      DrawTrough(C, W, H);
      // State is the piece: 0 left, 1 middle, 2 right. Where a piece meets its neighbour, the
      // trough's end line is painted over with the ground colour so that the three look like one
      // groove.
      if (L.State != 0) Box(C, 0, 0, std::min(W, 1), H, Rgb8(26, 22, 20));
      if (L.State != 2) Box(C, W - 1, 1, 1, H - 2, Rgb8(26, 22, 20));
      if (L.State == 2) Box(C, W - 1, 0, 1, H, Rgb8(70, 60, 48));
      break;
    case SkinRole::ProgressFill: DrawBarFill(C, W, H, BAR_YELLOW); break;
    case SkinRole::SlotFrame: DrawSlotFrame(C, W, H); break;
    case SkinRole::EmptySlot: DrawEmptySlot(C, W, H, L.Kind); break;
    case SkinRole::Plaque: DrawPlaque(C, W, H, L.Kind); break;
    case SkinRole::Highlight: DrawHighlight(C, W, H); break;
    case SkinRole::Blessing: DrawBlessing(C, W, H); break;
    case SkinRole::Rose: DrawRose(C, W, H); break;
    case SkinRole::Grip: DrawGrip(C, W, H); break;
    case SkinRole::Spell: DrawSpell(C, Number, W, H, L.Kind, L.State); break;
    case SkinRole::Marker: DrawMarker(C, W, H, L.Kind); break;
    case SkinRole::Picture: DrawPicture(C, W, H, L.Kind); break;
    case SkinRole::StoreLabel: DrawStoreLabel(C, W, H, L.Kind, L.State); break;
    case SkinRole::Texture:
    case SkinRole::FramePiece: break;  // drawn from pixels and panels
    case SkinRole::Default: DrawDefault(C, W, H); break;
  }
}

// A cairo image surface and its context.
struct TCanvas {
  // Sizes below 1 are raised to 1, so an empty request still gives a surface with a pixel buffer.
  // cairo reports a failure through the status and not by a null pointer, hence the check that
  // follows.
  TCanvas(int W, int H) : Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(W, 1), std::max(H, 1))) {
    if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo cannot make a surface");
    Context = cairo_create(Surface);
  }
  ~TCanvas() {
    cairo_destroy(Context);
    cairo_surface_destroy(Surface);
  }
  // A copy would destroy the same surface and context a second time, so copying is ruled out; the
  // frame panels are held through unique_ptr instead.
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  uint32_t* Pixels() {
    // cairo may hold back drawing, so it is flushed before the memory is read. Code that writes
    // through this pointer must call cairo_surface_mark_dirty afterwards, as the texture branch of
    // ThemedSkinSheet does.
    cairo_surface_flush(Surface);
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(Surface));
  }
  // cairo gives the row length in bytes; with 4 bytes to a pixel the result can index the uint32_t
  // buffer directly.
  int Stride() const { return cairo_image_surface_get_stride(Surface) / 4; }
  cairo_surface_t* Surface;
  cairo_t* Context;
};

// Copies (SX, SY, W, H) of Canvas to (X, Y) of Sheet: pixels at least half
// covered in their own colour, the others in the transparent colour.
void Put(Image& Sheet, TCanvas& Canvas, int SX, int SY, int W, int H, int X, int Y) {
  const uint32_t* P = Canvas.Pixels();
  const int Stride = Canvas.Stride();
  for (int Row = 0; Row < H; ++Row)
    for (int Column = 0; Column < W; ++Column) {
      const uint32_t V = P[(SY + Row) * Stride + SX + Column];
      const uint32_t A = V >> 24;
      if (A < 128) {
        Sheet.Put(X + Column, Y + Row, SKIN_BACKGROUND);
        continue;
      }
      const auto Channel = [&](int Shift) {
        // cairo stores colours multiplied by alpha, and dividing restores them: a stored 100 at
        // alpha 200 becomes 100 * 255 / 200 = 127. A is at least 128 here, so there is no division
        // by zero. Without this step edge pixels would turn out too dark.
        return static_cast<uint8_t>(std::min<uint32_t>(255, ((V >> Shift) & 0xFF) * 255 / A));
      };
      Rgb K{Channel(16), Channel(8), Channel(0)};
      // A drawn pixel that happens to have the key colour would be taken for a transparent one, so
      // its blue is set to 254.
      if (K == SKIN_BACKGROUND) K.B = 254;
      Sheet.Put(X + Column, Y + Row, K);
    }
}

}  // namespace

// Numbers outside 0 to 462 are allowed and give a value-initialised SkinLook, so callers need no
// range check of their own.
SkinLook LookOfSkin(int Number) {
  if (Number < 0 || Number >= 463) return {};
  return Table().Looks[static_cast<size_t>(Number)];
}

// Counts numbers, not calls of Set: a skin that was set twice counts once.
int NamedSkinCount() {
  const TTable& T = Table();
  return static_cast<int>(std::count(T.Named.begin(), T.Named.end(), true));
}

Picture ThemedSkinSheet(const std::vector<SkinRect>& Skins) {
  Picture P = EmptySkinSheet(Skins);
  // The one place that reads a skin's rectangle by number. Number 0, numbers past the end and
  // rectangles without area all give an empty SkinRect, so the frame code below can ask for pieces
  // that a list lacks and get a width of 0.
  const auto Size = [&](int N) {
    return N > 0 && N < static_cast<int>(Skins.size()) && Skins[static_cast<size_t>(N)].Width > 0 &&
                   Skins[static_cast<size_t>(N)].Height > 0
               ? Skins[static_cast<size_t>(N)]
               : SkinRect{};
  };
  // Larger skins first; a skin inside one already drawn shares its pixels.
  std::vector<int> Order;
  for (int N = 1; N < static_cast<int>(Skins.size()); ++N)
    if (Size(N).Width > 0) Order.push_back(N);
  // With the larger area first, a skin that encloses another has been handled by the time the
  // inner one comes up. The stable sort keeps equal areas in number order, so the result does not
  // vary, and the 64-bit product cannot overflow for int sides.
  std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) {
    return int64_t{Size(A).Width} * Size(A).Height > int64_t{Size(B).Width} * Size(B).Height;
  });
  std::vector<SkinRect> Drawn;
  std::map<int, std::unique_ptr<TCanvas>> Panels;
  for (int N : Order) {
    const SkinRect S = Size(N);
    // True if S lies completely within one skin already drawn, equal rectangles included, so of
    // two numbers with the same place the lower one is drawn. Skins that overlap in part are both
    // drawn, the smaller over the larger.
    const bool Inside = std::any_of(Drawn.begin(), Drawn.end(), [&](const SkinRect& D) {
      return S.X >= D.X && S.Y >= D.Y && S.X + S.Width <= D.X + D.Width && S.Y + S.Height <= D.Y + D.Height;
    });
    if (Inside) continue;
    Drawn.push_back(S);
    const SkinLook L = LookOfSkin(N);
    if (L.Role == SkinRole::Texture) {
      TCanvas Canvas(S.Width, S.Height);
      DrawTexture(Canvas.Pixels(), Canvas.Stride(), S.Width, S.Height, L.Kind);
      // The texture was written past cairo straight into the surface's memory, and cairo has to be
      // told before the surface is used again.
      cairo_surface_mark_dirty(Canvas.Surface);
      Put(P.Pixels, Canvas, 0, 0, S.Width, S.Height, S.X, S.Y);
      continue;
    }
    if (L.Role == SkinRole::FramePiece) {
      const int Set = L.Kind / 16, Piece = L.Kind % 16;
      const int* Pieces = FRAME_SETS[Set];
      // Sizes of the set's pieces, 0 for one that the list does not have. The maxima below so come
      // from the pieces that exist.
      const auto PW = [&](int I) { return Size(Pieces[I]).Width; };
      const auto PH = [&](int I) { return Size(Pieces[I]).Height; };
      const int Left = std::max({PW(PIECE_TL), PW(PIECE_L), PW(PIECE_BL)});
      const int Right = std::max({PW(PIECE_TR), PW(PIECE_R), PW(PIECE_BR)});
      const int Top = std::max({PH(PIECE_TL), PH(PIECE_T), PH(PIECE_TR)});
      const int Bottom = std::max({PH(PIECE_BL), PH(PIECE_B), PH(PIECE_BR)});
      // The panel is just large enough for the corners with one edge piece between them: sides of
      // 4 and 4 and a top piece of 32 make it 40 wide. The 1 keeps a middle when both edge pieces
      // are absent.
      const int PanelW = Left + std::max({PW(PIECE_T), PW(PIECE_B), 1}) + Right;
      const int PanelH = Top + std::max({PH(PIECE_L), PH(PIECE_R), 1}) + Bottom;
      // One panel serves the whole set. The first piece reached draws it and the others reuse it,
      // which makes their bevels and gradients continue across the cuts.
      auto& Panel = Panels[Set];
      if (!Panel) {
        Panel = std::make_unique<TCanvas>(PanelW, PanelH);
        // The thickness of a side comes from its edge piece. Where that is absent the size of the
        // corners stands in for it.
        DrawFramePanel(Panel->Context, Set, PanelW, PanelH, PW(PIECE_L) > 0 ? PW(PIECE_L) : Left,
                       PH(PIECE_T) > 0 ? PH(PIECE_T) : Top, PW(PIECE_R) > 0 ? PW(PIECE_R) : Right,
                       PH(PIECE_B) > 0 ? PH(PIECE_B) : Bottom);
      }
      // The piece's place in the panel; the top left corner keeps 0, 0 through the default case.
      // In a panel 40 wide a top right corner of 4 pixels is cut from SX = 36.
      int SX = 0, SY = 0;
      switch (Piece) {
        case PIECE_T: SX = Left; break;
        case PIECE_TR: SX = PanelW - S.Width; break;
        case PIECE_L: SY = Top; break;
        case PIECE_R: SX = PanelW - S.Width, SY = Top; break;
        case PIECE_BL: SY = PanelH - S.Height; break;
        case PIECE_B: SX = Left, SY = PanelH - S.Height; break;
        case PIECE_BR: SX = PanelW - S.Width, SY = PanelH - S.Height; break;
        default: break;
      }
      // A piece larger than the panel would give a negative offset. The clamps here and the min
      // calls in Put's arguments keep the read inside the panel, and the surplus of such a skin
      // keeps what EmptySkinSheet put there.
      SX = std::clamp(SX, 0, std::max(0, PanelW - S.Width));
      SY = std::clamp(SY, 0, std::max(0, PanelH - S.Height));
      Put(P.Pixels, *Panel, SX, SY, std::min(S.Width, PanelW), std::min(S.Height, PanelH), S.X, S.Y);
      continue;
    }
    TCanvas Canvas(S.Width, S.Height);
    DrawSkinLook(Canvas.Context, N, S.Width, S.Height);
    Put(P.Pixels, Canvas, 0, 0, S.Width, S.Height, S.X, S.Y);
  }
  return P;
}

// Lets a caller use the same canvas and key-colour conversion for a picture outside the skin
// table. Draw gets a cleared context that is valid during the call only, as the canvas is
// destroyed on return.
Image DrawnImage(int W, int H, const std::function<void(cairo_t*)>& Draw) {
  TCanvas Canvas(W, H);
  Draw(Canvas.Context);
  Image Out(W, H, SKIN_BACKGROUND);
  Put(Out, Canvas, 0, 0, W, H, 0, 0);
  return Out;
}

}  // namespace tools::gfx
