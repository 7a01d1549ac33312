/*
 * Draws 2D surfaces with OpenGL. Each off-screen surface is a texture with power-of-two sides, and
 * all drawing into such surfaces goes through one shared off-screen buffer. SetTargetSurface is
 * the hinge: it copies the buffer back to the old target's texture when something was drawn, then
 * loads the new target's texture into the buffer, or binds the window. CurrentTargetSurface, the
 * dirty box (MinX to MaxY), BoundSurface and Filter mirror the GL state, so changes to that state
 * have to go through the methods that record them. InitSurfaces comes first, then InitDevice
 * builds context, textures and buffer, Present shows a frame and ExitSurfaces tears down.
 */
#include "graphics/SurfaceGL.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/gl/OpenGL.h"
#include "platform/window/MainWindow.h"
#include "support/MyException.h"
#include "support/Preferences.h"

namespace gl = platform::gl;

namespace {

// How each texture was made, in creation order (1 made); reset with the
// creation counter.
int CreationTable[NUMBER_OF_SURFACES_GL] = {};

// The number travels as a PROGRAM_ERROR, which CreateSurfaces catches by type to tell a failure
// that already has its number from one that still needs it.
[[noreturn]] void Fail(int Number) { throw static_cast<PROGRAM_ERROR>(Number); }

// Doubles from 1 until Size fits: 600 gives 1024, 512 stays 512, and 0 or less gives 1.
int PowerOfTwoAtLeast(int Size) {
  int Power = 1;
  while (Power < Size) Power *= 2;
  return Power;
}

bool IsKey(const uint8_t* P, const TGLSurface& S) {
  return P[0] == S.KeyRed && P[1] == S.KeyGreen && P[2] == S.KeyBlue;
}

// An RGB pixel as an RGBA texel: the surface's key colour becomes
// transparent black.
void ToTexel(const uint8_t* P, const TGLSurface& S, uint8_t* Out) {
  if (IsKey(P, S)) {
    Out[0] = Out[1] = Out[2] = Out[3] = 0;
    return;
  }
  Out[0] = P[0];
  Out[1] = P[1];
  Out[2] = P[2];
  Out[3] = 255;
}

// The two orthographic projections: y downwards on the window, and surface
// row n on buffer row n (counted from the bottom) off screen.
void Projection(int Width, int Height, bool TopDown) {
  // The viewport and the projection get the same size, so one unit is one pixel in both cases. The
  // matrix mode ends on GL_MODELVIEW.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glViewport(0, 0, Width, Height);
  if (TopDown)
    gluOrtho2D(0, Width, Height, 0);
  else
    gluOrtho2D(0, Width, 0, Height);
  glMatrixMode(GL_MODELVIEW);
}

// Depth comes before refresh rate in this initialiser; the reverse conversion in SetVideoMode
// lists them the other way round.
TGraphicsMode FromDisplay(const platform::sys::DisplayMode& M) {
  return TGraphicsMode{M.Width, M.Height, M.BitsPerPixel, M.RefreshRate};
}

// The order of the display-mode list: depth, area, refresh rate, and then
// the shape, so that two modes of equal area stay apart.
struct ModeOrder {
  // Modes that agree in all of these count as the same one, so the set in GetDisplayModes keeps a
  // single copy. 800x600 and 600x800 both have area 480000 and are told apart by width.
  bool operator()(const TGraphicsMode& A, const TGraphicsMode& B) const {
    const int64_t AreaA = static_cast<int64_t>(A.Width) * A.Height;
    const int64_t AreaB = static_cast<int64_t>(B.Width) * B.Height;
    if (A.Depth != B.Depth) return A.Depth < B.Depth;
    if (AreaA != AreaB) return AreaA < AreaB;
    if (A.RefreshRate != B.RefreshRate) return A.RefreshRate < B.RefreshRate;
    return A.Width < B.Width;
  }
};

}  // namespace

CSurfaceGL::CSurfaceGL() = default;

CSurfaceGL::~CSurfaceGL() { CreationCounter = 0; }

// Accepts 0 to NUMBER_OF_SURFACES_GL-1. Several methods call it for the check alone and then index
// Surface or Rect themselves.
const TGLSurface& CSurfaceGL::Checked(int Index) const {
  ORVEK_CHECK_TEXT(In(Index, 0, NUMBER_OF_SURFACES_GL - 1), "In(Surface,0,NUMBER_OF_SURFACES_GL-1)", "Surface", Index,
                   "", 0);
  return Surface[Index];
}

const TGLSurface& CSurfaceGL::SurfaceRecord(int Index) const { return Checked(Index); }

// ---------------------------------------------------------------------------
// The drawing target.

void CSurfaceGL::SetScreenProjection() {
  // A screen rectangle of zero width means that the window has not been measured yet, so its
  // client size is fetched before the projection is built from it.
  if (Rect[SCREEN_SURFACE].right - Rect[SCREEN_SURFACE].left == 0 && hWindow != nullptr) {
    int Width = 0, Height = 0;
    hWindow->clientSize(&Width, &Height);
    Rect[SCREEN_SURFACE] = TEdgeRect{0, 0, Width, Height};
  }
  Projection(Rect[SCREEN_SURFACE].right - Rect[SCREEN_SURFACE].left,
             Rect[SCREEN_SURFACE].bottom - Rect[SCREEN_SURFACE].top, true);
}

// Makes Target the surface that later GL drawing lands on; the drawing methods call it first. A
// repeated target returns at once, so runs of draws to one surface cost no copying.
// CurrentTargetSurface is -1 while there is no target, and indexes above SCREEN_SURFACE are off
// screen. It is assigned last, so an exception leaving the method earlier keeps the old target on
// record.
void CSurfaceGL::SetTargetSurface(int Target) {
  // The old texture is refreshed only if the dirty box is not empty. At the end the box is turned
  // inside out: for a rectangle from 0 to 512, MinX becomes 512 and MaxX 0, which reads as empty
  // until AddDirtyRect widens it.
  ORVEK_TRY {
    Checked(Target);
    if (Target == CurrentTargetSurface) return;
    const int Old = CurrentTargetSurface;
    const bool OldOffscreen = Old > SCREEN_SURFACE && Surface[Old].Texture != 0;
    if (OldOffscreen && MinX < MaxX && MinY < MaxY) {
      // Names the GL call in progress, for the message built in the handler.
      const char* Function = "glBindTexture";
      try {
        // The copy writes to whichever texture is bound and reads whichever buffer is current, so
        // it has to happen before the new target is bound below.
        BindTexture(Old);
        // The dirty box decides whether to copy, not how much: the copy starts at 0,0 and is not
        // limited to the box.
        Function = "glCopyTexSubImage2D";
        // Only what the buffer has: texels beyond it keep their content.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, std::min(Surface[Old].TextureWidth, GL_OFFSCREEN_WIDTH),
                            std::min(Surface[Old].TextureHeight, GL_OFFSCREEN_HEIGHT));
      } catch (...) {
        char Text[160];
        std::snprintf(Text, sizeof Text,
                      "exception ocurred (_Surface: %d CurrentTargetSurface: %d Texture: %d Function: %s)", Target, Old,
                      Surface[Old].Texture, Function);
        throw TMyException(__FILE__, __LINE__, Text);
      }
    }

    if (Target <= SCREEN_SURFACE) {
      // The window's buffer is bound first, because the projection and the draw and read buffers
      // set after it apply to what is current at that moment.
      ORVEK_TRY {
        ORVEK_CHECK_TEXT(mainHGLRC != nullptr, "mainHGLRC!=NULL", "", 0, "", 0);
        gl::BindWindowBuffer();
        SetScreenProjection();
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
      }
      ORVEK_CATCH("(int) mainHDC", static_cast<const void*>(hWindow), "(int) mainHGLRC",
                  static_cast<const void*>(mainHGLRC.get()))
    } else {
      // The new target's present content is drawn into the buffer, so that later draws add to it
      // and the next copy back does not lose it.
      const TGLSurface& New = Surface[Target];
      // The projection is set again only if the new texture is wider or taller than the old one;
      // having no old target counts as size 0. Going from 512x512 to 256x256 keeps the larger
      // projection, which still maps one unit to one pixel and covers the smaller surface.
      ORVEK_TRY {
        ORVEK_CHECK_TEXT(Pbuffer != nullptr, "Pbuffer!=NULL", "", 0, "", 0);
        if (!Pbuffer->bound()) Pbuffer->bind();
        const int OldWidth = Old >= 0 ? Surface[Old].TextureWidth : 0;
        const int OldHeight = Old >= 0 ? Surface[Old].TextureHeight : 0;
        if (OldWidth < New.TextureWidth || OldHeight < New.TextureHeight)
          Projection(New.TextureWidth, New.TextureHeight, false);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0);
        glEnable(GL_TEXTURE_2D);
        BindTexture(Target);
        SetSmoothing(false);  // texel for pixel
        glColor4ub(255, 255, 255, 255);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2i(0, 0);
        glTexCoord2f(0, 1);
        glVertex2i(0, New.TextureHeight);
        glTexCoord2f(1, 1);
        glVertex2i(New.TextureWidth, New.TextureHeight);
        glTexCoord2f(1, 0);
        glVertex2i(New.TextureWidth, 0);
        glEnd();
      }
      ORVEK_CATCH("_Surface", Target, "Surface[_Surface].Texture", Surface[Target].Texture)
    }
    const TEdgeRect& R = Rect[Target];
    MinX = R.right;
    MinY = R.bottom;
    MaxX = R.left;
    MaxY = R.top;
    CurrentTargetSurface = Target;
  }
  ORVEK_CATCH("_Surface", Target, "CurrentTargetSurface", CurrentTargetSurface)
}

// Grows the dirty box to enclose Area, with right and bottom edges exclusive. On a freshly reset
// box, x 10, y 20, width 30, height 40 gives 10,20 to 40,60. A zero width on such a box leaves
// MinX equal to MaxX, which still counts as empty.
void CSurfaceGL::AddDirtyRect(TRect Area) {
  MinX = std::min(MinX, Area.x);
  MinY = std::min(MinY, Area.y);
  MaxX = std::max(MaxX, Area.x + Area.width);
  MaxY = std::max(MaxY, Area.y + Area.height);
}

// ---------------------------------------------------------------------------
// Fills, lines and points.

void CSurfaceGL::Clear(int Index, int r, int g, int b, int Alpha) {
  // glClear is bounded by neither projection nor viewport, so it reaches beyond the surface's own
  // size. It also bypasses the alpha test, which is how it can write alpha 0, as
  // StretchCopyTransparentClipped needs.
  ORVEK_TRY {
    SetTargetSurface(Index);
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, Alpha / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  ORVEK_CATCH1(Index)
}

// Texturing goes off so that the plain colour is drawn. Blending is off too, so Alpha is stored
// rather than mixed, and while the alpha test is on an Alpha of 0 draws nothing. Colour values
// belong in 0 to 255, since the cast to GLubyte wraps: 256 becomes 0.
void CSurfaceGL::FillRectangle(int Index, TRect Area, int r, int g, int b, int Alpha) {
  ORVEK_TRY {
    SetTargetSurface(Index);
    glDisable(GL_TEXTURE_2D);
    glColor4ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b), static_cast<GLubyte>(Alpha));
    glRecti(Area.x, Area.y, Area.x + Area.width, Area.y + Area.height);
    AddDirtyRect(Area);
  }
  ORVEK_CATCH1(Index)
}

void CSurfaceGL::FillRectangleClipped(int Index, TRect Area, int r, int g, int b, TRect Clip, int Alpha) {
  // ClipRectangle takes a destination and a source rectangle. A fill has no source, so a copy of
  // the destination fills that place. The unclipped Area is marked dirty, which can cause a copy
  // back but does not change what is copied.
  ORVEK_TRY {
    SetTargetSurface(Index);
    glDisable(GL_TEXTURE_2D);
    TEdgeRect Dest{Area.x, Area.y, Area.x + Area.width, Area.y + Area.height};
    TEdgeRect Dummy = Dest;
    if (ClipRectangle(Clip, &Dest, &Dummy)) {
      glColor4ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b),
                 static_cast<GLubyte>(Alpha));
      glRecti(Dest.left, Dest.top, Dest.right, Dest.bottom);
    }
    AddDirtyRect(Area);
  }
  ORVEK_CATCH1(Index)
}

// Lines and points are rectangles one pixel thick, drawn opaque: a line or
// point on the pixel edges would land on either side depending on the
// rasteriser.
void CSurfaceGL::PutPixel(int Index, int X, int Y, int r, int g, int b) {
  ORVEK_TRY { FillRectangle(Index, TRect{X, Y, 1, 1}, r, g, b, 255); }
  ORVEK_CATCH2(Index, X)
}

// Covers the pixels X to X+Length-1: X 10 with Length 5 fills columns 10 to 14.
void CSurfaceGL::DrawHorizontalLine(int Index, int X, int Y, int Length, int r, int g, int b) {
  ORVEK_TRY { FillRectangle(Index, TRect{X, Y, Length, 1}, r, g, b, 255); }
  ORVEK_CATCH1(Index)
}

void CSurfaceGL::DrawVerticalLine(int Index, int X, int Y, int Length, int r, int g, int b) {
  ORVEK_TRY { FillRectangle(Index, TRect{X, Y, 1, Length}, r, g, b, 255); }
  ORVEK_CATCH1(Index)
}

// ---------------------------------------------------------------------------
// Uploads.

void CSurfaceGL::SetColorKey(int Index, int r, int g, int b) {
  // The key is applied while pixels are uploaded, so it has to be set before WritePixels or
  // WriteColoredPixels. Texels already in the texture keep the alpha they got under the earlier
  // key.
  ORVEK_TRY {
    Checked(Index);
    Surface[Index].KeyRed = r;
    Surface[Index].KeyGreen = g;
    Surface[Index].KeyBlue = b;
  }
  ORVEK_CATCH1(Index)
}

// Rgba must hold Area.width * Area.height * 4 bytes, top row first, and Area must lie inside the
// texture. The dirty box is left alone, because the texture itself already has the new pixels.
void CSurfaceGL::Upload(int Index, TRect Area, const uint8_t* Rgba) {
  glEnable(GL_TEXTURE_2D);
  BindTexture(Index);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, Area.x, Area.y, Area.width, Area.height, GL_RGBA, GL_UNSIGNED_BYTE, Rgba);
  if (Index != CurrentTargetSurface || Pbuffer == nullptr) return;
  // The surface is being drawn into: the buffer takes the same pixels, alpha
  // included, so that the next copy back does not undo the upload.
  glDisable(GL_ALPHA_TEST);
  // One texel goes to one pixel here, so smoothing must not blend neighbours.
  SetSmoothing(false);
  TexturedQuad(Index, TEdgeRect{Area.x, Area.y, Area.x + Area.width, Area.y + Area.height},
               TEdgeRect{Area.x, Area.y, Area.x + Area.width, Area.y + Area.height});
  // The copying methods rely on this test to leave out texels of alpha 0, so it has to be on again
  // before returning.
  glEnable(GL_ALPHA_TEST);
}

// Data has 4 bytes per pixel with HasAlpha and 3 without, in rows with no gaps. In the 3-byte form
// pixel 5 is read from byte 15 and written to byte 20, and the colour key sets its alpha; in the
// 4-byte form the key is not looked at.
void CSurfaceGL::WritePixels(int Index, TRect Area, const uint8_t* Data, bool HasAlpha) {
  // AUTOMAP_SURFACE is uploaded without becoming the target, which spares a copy back and a
  // reload. If it happens to be the target already, Upload updates the buffer as well.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Area.x >= 0 && Area.y >= 0 && Area.width > 0 && Area.height > 0,
                     "x>=0 && y>=0 && Width>0 && Height>0", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Data != nullptr, "Data!=NULL", "", 0, "", 0);
    const TGLSurface& S = Checked(Index);
    if (Index != AUTOMAP_SURFACE) SetTargetSurface(Index);
    const size_t Count = static_cast<size_t>(Area.width) * static_cast<size_t>(Area.height);
    std::vector<uint8_t> Rgba(Count * 4);
    if (HasAlpha)
      std::copy(Data, Data + Count * 4, Rgba.begin());
    else
      for (size_t i = 0; i < Count; ++i) ToTexel(&Data[i * 3], S, &Rgba[i * 4]);
    Upload(Index, Area, Rgba.data());
  }
  ORVEK_CATCH2(Index, Area.width)
}

// Like WritePixels with 3-byte pixels, but a pixel for which SelectedColor returns a colour is
// tinted with it. Mask may be null; otherwise it has the same 3-byte layout as Data.
void CSurfaceGL::WriteColoredPixels(int Index, TRect Area, const uint8_t* Data, const uint8_t* Mask,
                                    const TRGBColor* Colors) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Index != SCREEN_SURFACE, "ToSurface!=SCREEN_SURFACE", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Area.x >= 0 && Area.y >= 0 && Area.width > 0 && Area.height > 0,
                     "x>=0 && y>=0 && Width>0 && Height>0", "", 0, "", 0);
    ORVEK_CHECK_TEXT(Data != nullptr && Colors != nullptr, "Data!=NULL && Colors!=NULL", "", 0, "", 0);
    const TGLSurface& S = Checked(Index);
    SetTargetSurface(Index);
    const size_t Count = static_cast<size_t>(Area.width) * static_cast<size_t>(Area.height);
    std::vector<uint8_t> Rgba(Count * 4);
    for (size_t i = 0; i < Count; ++i) {
      const uint8_t* P = &Data[i * 3];
      uint8_t* Out = &Rgba[i * 4];
      const TRGBColor* K = SelectedColor(P, Mask != nullptr ? &Mask[i * 3] : nullptr, Colors);
      // Without a selected colour the pixel is treated as in a plain upload, colour key included.
      if (K == nullptr) {
        ToTexel(P, S, Out);
        continue;
      }
      // A tinted pixel is not compared with the key, so it comes out opaque even if its source
      // colour equals the key.
      Tint(P, *K, Out);
      Out[3] = 255;
    }
    Upload(Index, Area, Rgba.data());
  }
  ORVEK_CATCH1(Index)
}

// ---------------------------------------------------------------------------
// Copies.

void CSurfaceGL::TexturedQuad(int From, TEdgeRect To, TEdgeRect Src) {
  // Src is in texels and is divided by the texture's size, not by the surface's nominal size:
  // texels 0 to 64 of a 512-wide texture become 0 to 0.125. The caller must already have set the
  // target, enabled texturing and bound From. Row 0 is V 0, the same way up as the uploads, so
  // nothing is flipped here.
  const TGLSurface& S = Surface[From];
  const double W = S.TextureWidth, H = S.TextureHeight;
  const float U0 = static_cast<float>(Src.left / W), U1 = static_cast<float>(Src.right / W);
  const float V0 = static_cast<float>(Src.top / H), V1 = static_cast<float>(Src.bottom / H);
  // GL multiplies texels by the current colour by default. White leaves them as they are; a colour
  // left over from a fill would tint the copy.
  glColor4ub(255, 255, 255, 255);
  glBegin(GL_QUADS);
  glTexCoord2f(U0, V0);
  glVertex2i(To.left, To.top);
  glTexCoord2f(U0, V1);
  glVertex2i(To.left, To.bottom);
  glTexCoord2f(U1, V1);
  glVertex2i(To.right, To.bottom);
  glTexCoord2f(U1, V0);
  glVertex2i(To.right, To.top);
  glEnd();
}

void CSurfaceGL::CopyClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRect Clip) {
  // Clipping comes first, so a copy that is wholly outside Clip costs no change of target.
  // SetTargetSurface must precede BindTexture: it binds textures of its own, and if From was being
  // drawn into, it is what brings From's texture up to date before it is read.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(From != SCREEN_SURFACE, "FromSurface != SCREEN_SURFACE", "", 0, "", 0);
    Checked(From);
    TEdgeRect Dest{ToX, ToY, ToX + FromRect.width, ToY + FromRect.height};
    TEdgeRect Src{FromRect.x, FromRect.y, FromRect.x + FromRect.width, FromRect.y + FromRect.height};
    if (!ClipRectangle(Clip, &Dest, &Src)) return;
    SetTargetSurface(To);
    glEnable(GL_TEXTURE_2D);
    BindTexture(From);
    SetSmoothing(false);
    TexturedQuad(From, Dest, Src);
    AddDirtyRect(TRect{Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top});
  }
  ORVEK_CATCH2(To, From)
}

// The key is in the texels' alpha since the upload.
void CSurfaceGL::CopyTransparentClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRGBColor, TRect Clip) {
  ORVEK_TRY { CopyClipped(To, ToX, ToY, From, FromRect, Clip); }
  ORVEK_CATCH2(To, From)
}

void CSurfaceGL::StretchCopy(int To, TRect ToRect, int From, TRect FromRect) {
  // Needs the same order of target first and texture second as CopyClipped. There is no clipping
  // here, and smoothing follows the setting, so neighbouring texels can mix when the sizes differ.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(From != SCREEN_SURFACE, "FromSurface != SCREEN_SURFACE", "", 0, "", 0);
    Checked(From);
    SetTargetSurface(To);
    glEnable(GL_TEXTURE_2D);
    BindTexture(From);
    SetSmoothing(Settings.Antialiasing);
    TexturedQuad(From, TEdgeRect{ToRect.x, ToRect.y, ToRect.x + ToRect.width, ToRect.y + ToRect.height},
                 TEdgeRect{FromRect.x, FromRect.y, FromRect.x + FromRect.width, FromRect.y + FromRect.height});
    AddDirtyRect(ToRect);
  }
  ORVEK_CATCH2(To, From)
}

void CSurfaceGL::StretchCopyTransparent(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key, TRGBColor) {
  ORVEK_TRY { CopyTransparentOrStretch(To, ToRect, From, FromRect, Key); }
  ORVEK_CATCH2(To, From)
}

void CSurfaceGL::StretchCopyTransparentClipped(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key,
                                               TRGBColor Fill, TRect Clip) {
  // When stretching, the source goes to TEMP_SURFACE at its own size, is scaled into
  // STRETCH_SURFACE and is then copied one to one under Clip. A 100x50 sprite drawn at 200x100
  // takes 100x50 of the first and 200x100 of the second, so both sizes must fit there. Clearing to
  // Fill makes smoothed edges mix with that colour rather than with leftovers. From cannot be
  // TEMP_SURFACE, which is cleared before From is read.
  ORVEK_TRY {
    if (ToRect.width == FromRect.width && ToRect.height == FromRect.height) {
      // Equal sizes need no scaling, so the scratch surfaces stay untouched.
      CopyTransparentClipped(To, ToRect.x, ToRect.y, From, FromRect, Key, Clip);
      return;
    }
    // Through the two scratch surfaces, whose cleared areas have alpha 0 and
    // stay transparent to the end.
    const TRect Scaled{0, 0, ToRect.width, ToRect.height};
    Clear(TEMP_SURFACE, Fill.Red, Fill.Green, Fill.Blue, 0);
    CopyTransparent(TEMP_SURFACE, 0, 0, From, FromRect, Key);
    Clear(STRETCH_SURFACE, Fill.Red, Fill.Green, Fill.Blue, 0);
    StretchCopy(STRETCH_SURFACE, Scaled, TEMP_SURFACE, TRect{0, 0, FromRect.width, FromRect.height});
    CopyTransparentClipped(To, ToRect.x, ToRect.y, STRETCH_SURFACE, Scaled, Fill, Clip);
  }
  ORVEK_CATCH2(To, From)
}

// BoundSurface tells SetSmoothing whose filter it is changing. A glBindTexture that bypassed this
// method would make Filter record the change against the wrong surface.
void CSurfaceGL::BindTexture(int Index) {
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(Surface[Index].Texture));
  BoundSurface = Index;
}

// The filter is set only when it changes: every copy asks for one, and a
// change of texture state costs the driver more than the copy.
void CSurfaceGL::SetSmoothing(bool On) {
  // GL keeps the filter per texture, so Filter has one entry per surface: 0 is nearest, 1 is
  // linear and -1 is not known, which forces the call. With no surface on record the filter is set
  // each time.
  const int Wanted = On ? 1 : 0;
  if (BoundSurface >= 0 && Filter[BoundSurface] == Wanted) return;
  const GLint Mode = On ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Mode);
  if (BoundSurface >= 0) Filter[BoundSurface] = Wanted;
}

// ---------------------------------------------------------------------------
// The light.

void CSurfaceGL::ModulateRectangles(int Index, int Count, const TRect* Rects, const TRGBColor* Colors) {
  // The blend function multiplies what is already there by the drawn colour: 200 under a light of
  // 128 becomes about 100, and white changes nothing, so light can only darken. Colors holds four
  // entries per rectangle, blended across it. Blending is switched off at the end because the
  // other draws are meant to overwrite.
  ORVEK_TRY {
    SetTargetSurface(Index);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glDisable(GL_TEXTURE_2D);
    auto Corner = [](const TRGBColor& C, int X, int Y) {
      // The three-component form sets alpha to full, so the multiplication keeps the target's
      // alpha and the alpha test lets the pixels through.
      glColor3ub(static_cast<GLubyte>(C.Red), static_cast<GLubyte>(C.Green), static_cast<GLubyte>(C.Blue));
      glVertex2i(X, Y);
    };
    for (int i = 0; i < Count; ++i) {
      const TRect& R = Rects[i];
      const TRGBColor* C = &Colors[4 * i];
      glBegin(GL_QUADS);
      // The colours are stored as top left, top right, bottom left, bottom right, but a quad has
      // to go round its edge, hence the order 0, 2, 3, 1.
      Corner(C[0], R.x, R.y);
      Corner(C[2], R.x, R.y + R.height);
      Corner(C[3], R.x + R.width, R.y + R.height);
      Corner(C[1], R.x + R.width, R.y);
      glEnd();
      AddDirtyRect(R);
    }
    glDisable(GL_BLEND);
  }
  ORVEK_CATCH2(Index, Count)
}

bool CSurfaceGL::CanDrawLight() { return true; }

// ---------------------------------------------------------------------------
// Display modes.

int CSurfaceGL::GetDisplayModes(std::unique_ptr<TGraphicsMode[]>& List) {
  // Keeps the modes with the desktop's depth that are at least 600 wide and 500 high, so 640x480
  // drops out. The set sorts them and removes duplicates. As the depths are all equal, the
  // smallest area comes first, which SetVideoMode uses as its fallback. With no match, List is an
  // empty array and the result is 0.
  ORVEK_TRY {
    List.reset();
    platform::sys::DisplayMode Desktop;
    gl::ReadDesktopMode(Desktop);
    std::vector<platform::sys::DisplayMode> Modes;
    gl::EnumerateDisplayModes(Modes);
    std::set<TGraphicsMode, ModeOrder> Kept;
    for (const auto& Mode : Modes)
      if (Mode.BitsPerPixel == Desktop.BitsPerPixel && Mode.Width >= 600 && Mode.Height >= 500)
        Kept.insert(FromDisplay(Mode));
    NumberOfModes = static_cast<int>(Kept.size());
    List.reset(new TGraphicsMode[Kept.size()]);
    std::copy(Kept.begin(), Kept.end(), List.get());
    return NumberOfModes;
  }
  ORVEK_CATCH0()
}

void CSurfaceGL::SetVideoMode(int VMode, TGraphicsMode* GMode) {
  // Result starts as windowed and becomes full screen only once the display has really changed, so
  // a failed request ends in a window and ViewMode tells what was reached. GMode must be given for
  // full screen but may be null for a window.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(VMode == WINDOWED_MODE || VMode == FULLSCREEN_MODE,
                     "VMode==WINDOWED_MODE || VMode==FULLSCREEN_MODE", "VMode", VMode, "", 0);
    ORVEK_CHECK_TEXT(VMode == WINDOWED_MODE || GMode != nullptr, "VMode==WINDOWED_MODE || GMode!=NULL", "VMode", VMode,
                     "", 0);
    ORVEK_CHECK_TEXT(hWindow != nullptr, "hWindow!=NULL", "", 0, "", 0);
    int Result = WINDOWED_MODE;
    if (VMode == FULLSCREEN_MODE) {
      std::unique_ptr<TGraphicsMode[]> List;
      const int Count = GetDisplayModes(List);
      bool Found = false;
      for (int i = 0; i < Count && !Found; ++i) Found = List[i] == *GMode;
      if (Found || Count > 0) {
        // The caller's mode is overwritten when it is not in the list, so that the caller sees
        // which mode was tried instead.
        if (!Found) *GMode = List[0];
        const platform::sys::DisplayMode Wanted{GMode->Width, GMode->Height, GMode->RefreshRate, GMode->Depth};
        if (gl::ChangeDisplayMode(*hWindow, Wanted)) {
          CurrentMode = *GMode;
          Result = FULLSCREEN_MODE;
        }
      }
    }
    if (Result == WINDOWED_MODE && gl::RestoreDisplayMode(*hWindow)) {
      platform::sys::DisplayMode Desktop;
      // If the desktop mode cannot be read, CurrentMode keeps its earlier value.
      if (gl::ReadDesktopMode(Desktop)) CurrentMode = FromDisplay(Desktop);
    }
    ViewMode = Result;
  }
  ORVEK_CATCH1(VMode)
}

void CSurfaceGL::ChangeVideoMode(int VMode, TGraphicsMode* GMode) {
  ORVEK_TRY {
    try {
      SetVideoMode(VMode, GMode);
    } catch (...) {
      // Releasing first also sets ViewMode to NO_VIEW_MODE, so Present does nothing after the
      // failure.
      ReleaseSurfaces();
      Fail(13);
    }
  }
  ORVEK_CATCH1(VMode)
}

// ---------------------------------------------------------------------------
// The surfaces.

void CSurfaceGL::CreateSurfaceTexture(TGLSurface& Record, int Width, int Height) {
  // The texture can be larger than the surface: a width of 600 gives a 1024-wide texture, while
  // Width stays 600. Any earlier texture name in Record is overwritten, so it must have been
  // released before.
  Record.TextureWidth = PowerOfTwoAtLeast(Width);
  Record.TextureHeight = PowerOfTwoAtLeast(Height);
  Record.Width = Width;
  Record.Height = Height;
  glEnable(GL_TEXTURE_2D);
  GLuint Name = 0;
  glGenTextures(1, &Name);
  Record.Texture = static_cast<int>(Name);
  // The index comes from the record's position, so Record has to be an element of Surface.
  const int Index = static_cast<int>(&Record - Surface);
  BindTexture(Index);
  // A new texture starts with GL's own filters, and the default for shrinking expects mipmaps,
  // which are not made here. Marking the entry unknown forces SetSmoothing to set both.
  Filter[Index] = -1;
  SetSmoothing(Settings.Antialiasing);
  // Clamping keeps smoothing at one edge from picking up texels of the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The first content is not defined.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Record.TextureWidth, Record.TextureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  // The slot follows the order of creation, not the surface's index.
  CreationTable[CreationCounter++] = 1;
}

void CSurfaceGL::CreatePbuffer() {
  DestroyPbuffer();
  Pbuffer = gl::OffscreenBuffer::Create(GL_OFFSCREEN_WIDTH, GL_OFFSCREEN_HEIGHT);
}

void CSurfaceGL::DestroyPbuffer() {
  if (!Pbuffer) return;
  Pbuffer.reset();  // hands drawing back to the window when it was bound
  // The buffer with its content is gone. Forgetting the target makes the next SetTargetSurface
  // bind and load afresh instead of returning early.
  if (CurrentTargetSurface > SCREEN_SURFACE) CurrentTargetSurface = -1;
}

bool CSurfaceGL::CreateSurfaces() {
  // Needs a context, the sizes in Rect and surfaces released beforehand. The buffer is made after
  // the textures, and its absence is error 13. The new textures have no defined content, so all
  // three reset flags are raised at the end.
  ORVEK_TRY {
    CreationCounter = 0;
    ORVEK_CHECK_TEXT(mainHGLRC != nullptr, "mainHGLRC!=NULL", "", 0, "", 0);
    const struct {
      // Error is the number raised when that surface cannot be made; with 0 the loop goes on to
      // the next one.
      int Index, Error;
    } Steps[] = {{TEMP_SURFACE, 0}, {STRETCH_SURFACE, 16}, {CACHE_SURFACE, 17}, {AUTOMAP_SURFACE, 18}};
    for (const auto& Step : Steps) {
      try {
        CreateSurfaceTexture(Surface[Step.Index], Rect[Step.Index].right, Rect[Step.Index].bottom);
      } catch (PROGRAM_ERROR) {
        // A failure that already has its number passes through unchanged.
        throw;
      } catch (...) {
        if (Step.Error != 0) Fail(Step.Error);
      }
    }
    for (int Page = 0; Page < NUMBER_OF_PAGES; ++Page) {
      const int Index = SPRITE_SURFACE + Page;
      try {
        CreateSurfaceTexture(Surface[Index], Rect[Index].right, Rect[Index].bottom);
      } catch (PROGRAM_ERROR) {
        throw;
      } catch (...) {
        Fail(19);
      }
      // Counted after the page exists, so the number is right if a later page fails. It relies on
      // ReleaseSurfaces having set it back to 0.
      ++NumberOfPages;
    }
    CreatePbuffer();
    if (!Pbuffer) Fail(13);
    ResetFlag[0] = ResetFlag[1] = ResetFlag[2] = 1;
    return true;
  }
  ORVEK_CATCH1(ViewMode)
}

void CSurfaceGL::ReleaseSurfaces() {
  // Textures can be deleted only while their context is current; otherwise the names are just
  // forgotten. Either way the records end up at 0, so a second call finds nothing to delete.
  ORVEK_TRY {
    const bool Current = mainHGLRC && mainHGLRC->current();
    for (int i = 0; i < NUMBER_OF_SURFACES_GL; ++i) {
      if (Surface[i].Texture != 0 && Current) {
        const GLuint Name = static_cast<GLuint>(Surface[i].Texture);
        glDeleteTextures(1, &Name);
      }
      Surface[i].Texture = 0;
      Filter[i] = -1;
    }
    BoundSurface = -1;
    DestroyPbuffer();
    if (CurrentTargetSurface > SCREEN_SURFACE) CurrentTargetSurface = -1;
    NumberOfPages = 0;
    ViewMode = NO_VIEW_MODE;
  }
  ORVEK_CATCH0()
}

void CSurfaceGL::RestoreSurfaces(int, TGraphicsMode*) {
  ORVEK_TRY {
    Lost = false;
    try {
      CreateSurfaces();
    } catch (...) {
      // Whatever number CreateSurfaces failed with, the caller gets 13.
      Fail(13);
    }
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// The device.

void CSurfaceGL::DeleteContext() {
  // The order matters: deleting textures needs the context that the next line destroys.
  ReleaseSurfaces();
  mainHGLRC.reset();  // no context current, then deleted
  CurrentTargetSurface = -1;
}

void CSurfaceGL::UpdateWindowRect() {
  // The size goes into both window rectangles, from which SetScreenProjection later works. Without
  // a window they stay as they are.
  ORVEK_TRY {
    if (hWindow == nullptr) return;
    int Width = 0, Height = 0, X = 0, Y = 0;
    hWindow->clientSize(&Width, &Height);
    hWindow->clientOrigin(&X, &Y);
    Rect[PRIMARY_SURFACE] = Rect[SCREEN_SURFACE] = TEdgeRect{0, 0, Width, Height};
    // The screen's projection follows the window at once while the screen
    // is the target, else when it next becomes the target.
    if (mainHGLRC && CurrentTargetSurface == SCREEN_SURFACE) Projection(Width, Height, true);
  }
  ORVEK_CATCH0()
}

bool CSurfaceGL::InitDevice(TWindowHandle* Window, int VMode, TGraphicsMode* GMode, bool Force) {
  // An existing context is kept if the mode is the same and Force is not set. Otherwise everything
  // is torn down and rebuilt in a fixed order: video mode, pixel format, context, surfaces. The
  // window is measured again after the mode change, since that can alter its size. The colour
  // depth comes from GMode, or is 32 without a usable one.
  ORVEK_TRY {
    ResetFlag[0] = ResetFlag[1] = ResetFlag[2] = 0;
    UpdateWindowRect();
    if (DisplayChanged) {
      // The change is consumed here, so it raises the flag once.
      DisplayChanged = false;
      ResetFlag[2] = 1;
    }
    if (mainHGLRC && !Force && VMode == ViewMode) return true;

    DeleteContext();
    hWindow = *Window;
    ChangeVideoMode(VMode, GMode);

    ORVEK_CHECK_TEXT(hWindow != nullptr, "hWindow!=NULL", "", 0, "", 0);
    const int ColourBits = GMode != nullptr && GMode->Depth > 0 ? GMode->Depth : 32;
    if (!gl::SetPixelFormat(*hWindow, ColourBits)) return false;
    try {
      std::string Error;
      mainHGLRC = gl::Context::Create(*hWindow, &Error);
      ORVEK_CHECK_TEXT(mainHGLRC != nullptr, "mainHGLRC!=NULL", "", 0, "", 0);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      // These settings belong to the context and have to be made again for each new one. The alpha
      // test is what hides key-coloured texels, whose alpha is 0.
      glEnable(GL_ALPHA_TEST);
      glAlphaFunc(GL_GREATER, 0);
      glDisable(GL_LIGHTING);
      glDisable(GL_DEPTH_TEST);
      // Missing extensions are only logged at this point; CreateSurfaces fails later if no
      // off-screen buffer can be made.
      if (!gl::LoadOffscreenExtensions()) gl::DebugOutput("Necessary extensions were not supported");
    } catch (...) {
      Fail(13);
    }
    UpdateWindowRect();
    RestoreSurfaces(VMode, GMode);
    return true;
  }
  ORVEK_CATCH2(VMode, Force)
}

void CSurfaceGL::Present() {
  // Without a view mode or a context this returns before waiting, so callers need not check first.
  ORVEK_TRY {
    if (ViewMode == NO_VIEW_MODE || !mainHGLRC) return;
    WaitForNextFrame();
    mainHGLRC->swapBuffers();
  }
  ORVEK_CATCH1(ViewMode)
}

void CSurfaceGL::GetSurfaceRect(int Index, TRect& Out) {
  // Turns edges into position and size: 10,20 to 110,70 becomes x 10, y 20, width 100, height 50.
  ORVEK_TRY {
    Checked(Index);
    const TEdgeRect& R = Rect[Index];
    Out = TRect{R.left, R.top, R.right - R.left, R.bottom - R.top};
  }
  ORVEK_CATCH1(Index)
}

// Reading a flag clears it, so each reset is reported once. CreateSurfaces raises all three, and
// InitDevice starts by clearing them.
bool CSurfaceGL::TakeResetFlag(int Type) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Type >= 0 && Type < 3, "Type>=0 && Type<3", "Type", Type, "", 0);
    const bool Set = ResetFlag[Type] != 0;
    ResetFlag[Type] = 0;
    return Set;
  }
  ORVEK_CATCH1(Type)
}

// Index counts textures in the order they were made; one out of range gives 0 rather than an
// error.
int CSurfaceGL::GetCreationStepResult(int Index) {
  return In(Index, 0, NUMBER_OF_SURFACES_GL - 1) ? CreationTable[Index] : 0;
}

void CSurfaceGL::InitSurfaces() {
  ORVEK_TRY {
    ViewMode = NO_VIEW_MODE;
    hWindow = nullptr;
    mainHGLRC.reset();
    Pbuffer.reset();
    CurrentTargetSurface = -1;
    BoundSurface = -1;
    for (int i = 0; i < NUMBER_OF_SURFACES_GL; ++i) {
      // Rect is wiped here, so SetSurfaceSizes has to follow the loop. CreateSurfaces later takes
      // the texture sizes from it.
      Surface[i] = TGLSurface{};
      Rect[i] = TEdgeRect{};
      Filter[i] = -1;
    }
    SetSurfaceSizes(Rect, 512);
    if (Settings.NoStretching == 2) Settings.NoStretching = 0;
    InitBase();
    SetFrameRateLimit(Settings.ConfineFramerate);
  }
  ORVEK_CATCH0()
}

void CSurfaceGL::ExitSurfaces() {
  // Read before DeleteContext, which sets ViewMode to NO_VIEW_MODE; afterwards the need to restore
  // the desktop could no longer be seen.
  ORVEK_TRY {
    const bool Fullscreen = ViewMode == FULLSCREEN_MODE;
    DeleteContext();
    // The next engine starts from the desktop.
    if (Fullscreen && hWindow != nullptr) gl::RestoreDisplayMode(*hWindow);
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Reading back, for tests.

bool CSurfaceGL::ReadPixels(int Index, TRect Area, std::vector<uint8_t>& Rgba) {
  // Rgba is sized and zeroed before the checks, so it has the expected length even when the result
  // is false; negative sizes count as 0. A surface that is not the target is read from its
  // texture. GL returns that as a whole, so the wanted rows are picked out: in a 512-wide texture,
  // x 3 and y 2 start at byte (2*512+3)*4 = 4108.
  ORVEK_TRY {
    const TGLSurface& S = Checked(Index);
    Rgba.assign(static_cast<size_t>(std::max(Area.width, 0)) * static_cast<size_t>(std::max(Area.height, 0)) * 4, 0);
    if (!mainHGLRC || Area.width <= 0 || Area.height <= 0 || Area.x < 0 || Area.y < 0) return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const size_t Row = static_cast<size_t>(Area.width) * 4;
    if (Index <= SCREEN_SURFACE) {
      // Remembered so that the off-screen buffer can be bound again and the current target stays
      // valid.
      const bool Offscreen = Pbuffer && Pbuffer->bound();
      gl::BindWindowBuffer();
      glReadBuffer(GL_BACK);
      const int Height = Rect[SCREEN_SURFACE].bottom;
      std::vector<uint8_t> Up(Rgba.size());
      // GL counts window rows from the bottom: with a height of 600, y 10 and 20 rows, reading
      // starts at row 570. The rows arrive bottom first, so the loop below takes output row 0 from
      // row 19.
      glReadPixels(Area.x, Height - Area.y - Area.height, Area.width, Area.height, GL_RGBA, GL_UNSIGNED_BYTE,
                   Up.data());
      for (int y = 0; y < Area.height; ++y)
        std::copy_n(&Up[static_cast<size_t>(Area.height - 1 - y) * Row], Row, &Rgba[static_cast<size_t>(y) * Row]);
      if (Offscreen) Pbuffer->bind();
      return true;
    }
    if (S.Texture == 0) return false;
    if (Index == CurrentTargetSurface && Pbuffer) {
      // The target's latest pixels may be in the buffer alone, so the texture is not used here.
      // Buffer rows run in surface order and need no flipping.
      glReadPixels(Area.x, Area.y, Area.width, Area.height, GL_RGBA, GL_UNSIGNED_BYTE, Rgba.data());
      return true;
    }
    if (Area.x + Area.width > S.TextureWidth || Area.y + Area.height > S.TextureHeight) return false;
    std::vector<uint8_t> Whole(static_cast<size_t>(S.TextureWidth) * static_cast<size_t>(S.TextureHeight) * 4);
    BindTexture(Index);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, Whole.data());
    for (int y = 0; y < Area.height; ++y)
      std::copy_n(&Whole[(static_cast<size_t>(Area.y + y) * S.TextureWidth + Area.x) * 4], Row,
                  &Rgba[static_cast<size_t>(y) * Row]);
    return true;
  }
  ORVEK_CATCH1(Index)
}

// ---------------------------------------------------------------------------
// The probe of the engine choice.

bool ProbeOpenGL(TWindowHandle Window) {
  // Tries the real steps on a temporary context: pixel format, context, extensions and an
  // off-screen buffer of full size. The three description texts are filled as soon as there is a
  // context, so they are available even if the answer is false.
  ORVEK_TRY {
    if (Window == nullptr || !gl::SetPixelFormat(*Window, 32)) return false;
    std::string Error;
    std::unique_ptr<gl::Context> Context = gl::Context::Create(*Window, &Error);
    if (!Context) return false;
    *OpenGLRendererText = Context->vendor() + " " + Context->renderer();
    *OpenGLVersionText = Context->version();
    *OpenGLExtensionsText = Context->extensions();
    bool Result = false;
    if (!gl::LoadOffscreenExtensions()) {
      gl::DebugOutput("Necessary OpenGL extensions were not supported");
    } else {
      // The buffer is made only to see whether it can be, and is destroyed at the end of this
      // statement, while its context still exists.
      Result = gl::OffscreenBuffer::Create(GL_OFFSCREEN_WIDTH, GL_OFFSCREEN_HEIGHT) != nullptr;
    }
    return Result;  // the context goes with Context
  }
  ORVEK_CATCH0()
}
