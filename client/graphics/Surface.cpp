/*
 * Picks the drawing engine, owns the single current surface and supplies the parts of CSurface
 * that do not depend on an engine. SelectRenderEngine settles curEngine, and GetCurrentSurface
 * reads that number when it has to make a surface, so the choice must come first. The base
 * operations break frames, recoloured pixels, copies and scaled keyed copies down into virtual
 * calls that the engines implement. InitDevice brings the device into the wanted mode before a
 * frame, and WaitForNextFrame paces the frames with a counter and a time shared by all surface
 * objects.
 */
#include "graphics/Surface.h"

#include <vector>

#include "graphics/SurfaceDX.h"
#include "graphics/SurfaceGL.h"
#include "graphics/surfaceDX9.h"
#include "platform/sys/Clock.h"
#include "protocol/Connection.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/LoginPackets.h"
#include "support/CommandLineHelper.h"
#include "support/FrameStatistics.h"
#include "support/MyException.h"
#include "support/Preferences.h"

int curEngine = 0;
CSurface* curSurface = nullptr;
TWindowHandle MainWindowHandle = nullptr;
bool DisplayChanged = false;
int CreationCounter = 0;

namespace {

// Shared by all surface objects: frames since the last rate measurement and
// its time.
int FrameCounter = 0;
// Microseconds on the clock of GetMicrosecondTime, the same unit as FrameDeadline; FrameTime is in
// milliseconds.
double LastRateMeasurement = 0;

TEngineProbes Probes;
TSurfaceMaker Maker;

// Bits of RendererCapabilities, so they must stay distinct powers of two: with both probes passed
// the two together give 3.
constexpr uint8_t OPENGL_USABLE = 1;
constexpr uint8_t DIRECT3D9_USABLE = 2;

// The engines' own surfaces.
CSurface* MakeEngineSurface(int Engine) {
  switch (Engine) {
    case ENGINE_DIRECTX5: return new CSurfaceDX;
    case ENGINE_OPENGL: return new CSurfaceGL;
    case ENGINE_DIRECTX9: return new CSurfaceDX9;
    default: return nullptr;
  }
}

platform::window::PixelFormatAnswer RunChoosePixelFormat(TWindowHandle Window) {
  // A replacement is asked first and receives even a null window; only the real question
  // dereferences the window and needs the null test below.
  if (Probes.ChoosePixelFormat) return Probes.ChoosePixelFormat(Window);
  if (Window == nullptr) return {};
  return platform::window::ChooseOpenGLPixelFormat(*Window);
}

}  // namespace

void SetEngineProbes(TEngineProbes NewProbes) { Probes = std::move(NewProbes); }
// A new maker affects only surfaces made later. An existing current surface stays in use until
// SurfaceExitInstance deletes it.
void SetSurfaceMaker(TSurfaceMaker NewMaker) { Maker = std::move(NewMaker); }

const char* GetEngineShortName(int Engine) {
  switch (Engine) {
    case ENGINE_DIRECTX5: return "DX5";
    case ENGINE_OPENGL: return "OGL";
    case ENGINE_DIRECTX9: return "DX9";
    default: return "<?>";
  }
}

// ---------------------------------------------------------------------------
// Engine choice and the current surface.

void SelectRenderEngine(TWindowHandle* Window) {
  ORVEK_TRY {
    MainWindowHandle = *Window;
    RendererCapabilities = 0;
    if (In(EngineOption, 0, 2)) {
      // A valid command-line engine is taken without running a probe, so RendererCapabilities
      // stays 0 on this path. It also overwrites the stored setting.
      curEngine = EngineOption;
      Settings.Engine = EngineOption;
      return;
    }
    const int Setting = Settings.Engine;
    curEngine = Setting;
    bool Decided = In(Setting, 0, 2);

    try {
      if (LoadDirect3D()) {
        // GetCurrentSurface makes its object for curEngine, so the number must be switched before
        // the probe surface is requested. This relies on no current surface existing yet;
        // otherwise that one would be tested instead.
        curEngine = ENGINE_DIRECTX9;
        CSurface* Probe = GetCurrentSurface();
        Probe->hWindow = *Window;
        const bool Passed = Probe->TestEngine();
        // The probe surface has to go before the choice is final, or later calls of
        // GetCurrentSurface would keep returning it whatever engine is chosen.
        SurfaceExitInstance();
        if (Passed) {
          RendererCapabilities |= DIRECT3D9_USABLE;
          if (!Decided) {
            curEngine = ENGINE_DIRECTX9;
            Decided = true;
          } else {
            curEngine = Setting;
          }
        } else {
          // Present but failing its test: the choice becomes automatic.
          curEngine = Setting;
          // This also drops a stored wish for another engine. With setting 0, a failed Direct3D
          // test and a usable OpenGL, the OpenGL step below finds nothing decided and the result
          // is engine 1.
          Decided = false;
        }
      }
    } catch (...) {
      // Whatever was thrown while probing, even another PROGRAM_ERROR, leaves as number 13, which
      // the outer handler passes on unchanged.
      throw static_cast<PROGRAM_ERROR>(13);
    }

    // Without any pixel format OpenGL is as unusable as with a software one:
    // the choice goes on to the final step.
    const platform::window::PixelFormatAnswer Format = RunChoosePixelFormat(*Window);
    if (Format.Found && !Format.Generic && !Format.GenericAccelerated && ProbeOpenGL(*Window)) {
      RendererCapabilities |= OPENGL_USABLE;
      if (!Decided) {
        curEngine = ENGINE_OPENGL;
        Decided = true;
      }
    }

    int Engine = ENGINE_DIRECTX5;
    if (Decided) {
      // A decided engine still needs its capability bit. Setting 2 with only the OpenGL bit set
      // gives engine 1, and with no bit engine 0; setting 0 stays 0 even if both probes passed.
      // The result is stored below, so a fallback replaces the earlier setting.
      if (curEngine == ENGINE_DIRECTX9)
        Engine = (RendererCapabilities & DIRECT3D9_USABLE) != 0 ? ENGINE_DIRECTX9
                 : (RendererCapabilities & OPENGL_USABLE) != 0  ? ENGINE_OPENGL
                                                                : ENGINE_DIRECTX5;
      else if (curEngine == ENGINE_OPENGL)
        Engine = (RendererCapabilities & OPENGL_USABLE) != 0 ? ENGINE_OPENGL : ENGINE_DIRECTX5;
    }
    curEngine = Engine;
    Settings.Engine = Engine;
  }
  ORVEK_CATCH0()
}

CSurface* GetCurrentSurface() {
  ORVEK_TRY {
    if (curSurface == nullptr) {
      curSurface = Maker ? Maker(curEngine) : MakeEngineSurface(curEngine);
      // Null comes from a replaced maker or from an engine number outside 0 to 2.
      ORVEK_CHECK_TEXT(curSurface != nullptr, "curSurface != NULL", "curSurface", curSurface, "curEngine", curEngine);
    }
    return curSurface;
  }
  ORVEK_CATCH2(curSurface, curEngine)
}

// Setting the pointer to null is what lets an engine switch take effect: the next
// GetCurrentSurface then makes an object for the present curEngine. Calling this without a surface
// is harmless, as deleting null does nothing.
void SurfaceExitInstance() {
  ORVEK_TRY {
    delete curSurface;
    curSurface = nullptr;
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// The base operations.

CSurface::~CSurface() = default;

void CSurface::SetTargetSurface(int) {}
void CSurface::AttachClipper() {}
void CSurface::AddDirtyRect(TRect) {}
void CSurface::SetSurfaceRect(int, TRect) {}
int CSurface::GetNumberOfPages() { return NumberOfPages; }
bool CSurface::IsLost() { return Lost; }

void CSurface::SetTransparentColor(int Surface, int r, int g, int b) {
  ORVEK_TRY { SetColorKey(Surface, r, g, b); }
  ORVEK_CATCH1(Surface)
}

bool CSurface::TestEngine() {
  hWindow = MainWindowHandle;
  return true;
}

// The target rectangle is asked for at each call and not remembered, because surfaces 0 and 1
// change size with the window. An empty FromRect fails the check before any engine sees it.
void CSurface::Copy(int To, int ToX, int ToY, int From, TRect FromRect) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(FromRect.width > 0 && FromRect.height > 0, "FromRect.width>0 && FromRect.height>0",
                     "FromRect.width", FromRect.width, "FromRect.height", FromRect.height);
    TRect Clip;
    GetSurfaceRect(To, Clip);
    CopyClipped(To, ToX, ToY, From, FromRect, Clip);
  }
  ORVEK_CATCH2(To, From)
}

void CSurface::CopyTransparent(int To, int ToX, int ToY, int From, TRect FromRect, TRGBColor Key) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(FromRect.width > 0 && FromRect.height > 0, "FromRect.width>0 && FromRect.height>0",
                     "FromRect.width", FromRect.width, "FromRect.height", FromRect.height);
    TRect Clip;
    GetSurfaceRect(To, Clip);
    CopyTransparentClipped(To, ToX, ToY, From, FromRect, Key, Clip);
  }
  ORVEK_CATCH2(To, From)
}

// The strips run round like a pinwheel, so no corner is filled twice. For a 10 x 8 Rect at (0, 0)
// and thickness 2 they are (0, 0, 8, 2), (2, 6, 8, 2), (0, 2, 2, 6) and (8, 0, 2, 6), 56 pixels in
// all, leaving 6 x 4 free inside.
void CSurface::DrawFrame(int Surface, TRect Rect, int Thickness, int r, int g, int b) {
  ORVEK_TRY {
    const int t = Thickness;
    if (Rect.width < 2 * t || Rect.height < 2 * t) {
      FillRectangle(Surface, Rect, r, g, b, 255);
      return;
    }
    const int x = Rect.x, y = Rect.y, w = Rect.width, h = Rect.height;
    FillRectangle(Surface, TRect{x, y, w - t, t}, r, g, b, 255);
    FillRectangle(Surface, TRect{x + t, y + h - t, w - t, t}, r, g, b, 255);
    FillRectangle(Surface, TRect{x, y + t, t, h - t}, r, g, b, 255);
    FillRectangle(Surface, TRect{x + w - t, y, t, h - t}, r, g, b, 255);
  }
  ORVEK_CATCH2(Surface, Thickness)
}

// The strips are laid out from the whole Rect and clipped one by one, so a frame cut by Clip has
// an open side there and no border along the clip edge.
void CSurface::DrawFrameClipped(int Surface, TRect Rect, int Thickness, int r, int g, int b, TRect Clip) {
  ORVEK_TRY {
    const int t = Thickness;
    if (Rect.width < 2 * t || Rect.height < 2 * t) {
      FillRectangleClipped(Surface, Rect, r, g, b, Clip, 255);
      return;
    }
    const int x = Rect.x, y = Rect.y, w = Rect.width, h = Rect.height;
    FillRectangleClipped(Surface, TRect{x, y, w - t, t}, r, g, b, Clip, 255);
    FillRectangleClipped(Surface, TRect{x + t, y + h - t, w - t, t}, r, g, b, Clip, 255);
    FillRectangleClipped(Surface, TRect{x, y + t, t, h - t}, r, g, b, Clip, 255);
    FillRectangleClipped(Surface, TRect{x + w - t, y, t, h - t}, r, g, b, Clip, 255);
  }
  ORVEK_CATCH2(Surface, Thickness)
}

void CSurface::WriteColoredPixels(int Surface, TRect Rect, const uint8_t* Data, const uint8_t* Mask,
                                  const TRGBColor* Colors) {
  // Works on a copy, so the caller's Data stays unchanged. Data, and Mask when given, must hold
  // width x height x 3 bytes; null Data, null Colors or an empty Rect writes nothing.
  ORVEK_TRY {
    if (Data == nullptr || Colors == nullptr || Rect.width <= 0 || Rect.height <= 0) return;
    const size_t Count = static_cast<size_t>(Rect.width) * static_cast<size_t>(Rect.height);
    std::vector<uint8_t> Recoloured(Data, Data + Count * 3);
    for (size_t i = 0; i < Count; ++i) {
      uint8_t* P = &Recoloured[i * 3];
      const TRGBColor* K = SelectedColor(P, Mask != nullptr ? &Mask[i * 3] : nullptr, Colors);
      if (K != nullptr) Tint(P, *K, P);
    }
    WritePixels(Surface, Rect, Recoloured.data(), false);
  }
  ORVEK_CATCH1(Surface)
}

const TRGBColor* SelectedColor(const uint8_t* P, const uint8_t* M, const TRGBColor* Colors) {
  if (M != nullptr) {
    // Mask colours must match exactly: (254, 255, 0) selects nothing and the pixel keeps its
    // colour.
    if (M[0] == 255 && M[1] == 255 && M[2] == 0) return &Colors[0];
    if (M[0] == 255 && M[1] == 0 && M[2] == 0) return &Colors[1];
    if (M[0] == 0 && M[1] == 255 && M[2] == 0) return &Colors[2];
    if (M[0] == 0 && M[1] == 0 && M[2] == 255) return &Colors[3];
    return nullptr;
  }
  // Without a mask Colors[1] is the colour to keep, not a tint, and only the first two entries are
  // read.
  const bool Kept = P[0] == Colors[1].Red && P[1] == Colors[1].Green && P[2] == Colors[1].Blue;
  return Kept ? nullptr : &Colors[0];
}

void Tint(const uint8_t* P, const TRGBColor& K, uint8_t* Out) {
  // L is complete before Out is written, so P and Out may be the same pixel, as in
  // WriteColoredPixels. P = (200, 100, 50) gives L = 124, and K = (255, 128, 0) turns it into
  // (123, 62, 0). Dividing by 256 makes white tinted by white 254, and no result exceeds a byte.
  const int L = (30 * P[0] + 59 * P[1] + 11 * P[2]) / 100;
  Out[0] = static_cast<uint8_t>(L * K.Red / 256);
  Out[1] = static_cast<uint8_t>(L * K.Green / 256);
  Out[2] = static_cast<uint8_t>(L * K.Blue / 256);
}

// Right and bottom edges are exclusive, so rectangles that only touch do not overlap. With Clip
// from 0 to 100, a Dest from -10 to 30 and a Src from 5 to 45 become 0 to 30 and 15 to 45: both
// lose the same 10 pixels and the copy stays unscaled.
bool CSurface::ClipRectangle(TRect Clip, TEdgeRect* Dest, TEdgeRect* Src) {
  ORVEK_TRY {
    const int Left = Clip.x, Top = Clip.y, Right = Clip.x + Clip.width, Bottom = Clip.y + Clip.height;
    if (!(Dest->left < Right && Dest->top < Bottom && Left < Dest->right && Top < Dest->bottom)) return false;
    if (Dest->left < Left) {
      Src->left += Left - Dest->left;
      Dest->left = Left;
    }
    if (Dest->top < Top) {
      Src->top += Top - Dest->top;
      Dest->top = Top;
    }
    if (Dest->right > Right) {
      Src->right -= Dest->right - Right;
      Dest->right = Right;
    }
    if (Dest->bottom > Bottom) {
      Src->bottom -= Dest->bottom - Bottom;
      Dest->bottom = Bottom;
    }
    return true;
  }
  ORVEK_CATCH0()
}

void CSurface::CheckScratchCopy(int ToSurface, TRect ToRect, int FromSurface, TRect FromRect) {
  TRect Temp, Stretch;
  GetSurfaceRect(TEMP_SURFACE, Temp);
  GetSurfaceRect(STRETCH_SURFACE, Stretch);
  ORVEK_CHECK_TEXT(FromSurface != TEMP_SURFACE, "FromSurface!=TEMP_SURFACE", "", 0, "", 0);
  ORVEK_CHECK_TEXT(FromSurface != STRETCH_SURFACE, "FromSurface!=STRETCH_SURFACE", "", 0, "", 0);
  ORVEK_CHECK_TEXT(ToSurface != TEMP_SURFACE, "ToSurface!=TEMP_SURFACE", "", 0, "", 0);
  ORVEK_CHECK_TEXT(ToSurface != STRETCH_SURFACE, "ToSurface!=STRETCH_SURFACE", "", 0, "", 0);
  // The extra column and row are the ones StretchCopyTransparentSteps fills around the source.
  // With a TEMP_SURFACE of 480 x 352 the largest source is therefore 479 x 351, while the result
  // may fill STRETCH_SURFACE completely.
  ORVEK_CHECK_TEXT(FromRect.width + 1 <= Temp.x + Temp.width && FromRect.height + 1 <= Temp.y + Temp.height,
                   "FromRect.width+1<=Rect[TEMP_SURFACE].right && FromRect.height+1<=Rect[TEMP_SURFACE].bottom", "", 0,
                   "", 0);
  ORVEK_CHECK_TEXT(ToRect.width <= Stretch.x + Stretch.width && ToRect.height <= Stretch.y + Stretch.height,
                   "ToRect.width<=Rect[STRETCH_SURFACE].right && ToRect.height<=Rect[STRETCH_SURFACE].bottom", "", 0,
                   "", 0);
}

// Key is not used when the sizes differ, since StretchCopy takes none; transparency must then
// already be in the alpha of the source pixels.
void CSurface::CopyTransparentOrStretch(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key) {
  if (ToRect.width == FromRect.width && ToRect.height == FromRect.height)
    CopyTransparent(To, ToRect.x, ToRect.y, From, FromRect, Key);
  else
    StretchCopy(To, ToRect, From, FromRect);
}

// Entries 0 and 1 are left alone, as they follow the window or the full-screen mode. All 16 pages
// get a rectangle, even where an engine creates fewer.
void SetSurfaceSizes(TEdgeRect (&Rect)[NUMBER_OF_SURFACES], int PageSize) {
  Rect[TEMP_SURFACE] = TEdgeRect{0, 0, 480, 352};
  Rect[STRETCH_SURFACE] = TEdgeRect{0, 0, 550, 440};
  Rect[CACHE_SURFACE] = TEdgeRect{0, 0, 512, 384};
  Rect[AUTOMAP_SURFACE] = TEdgeRect{0, 0, 106, 106};
  for (int Page = 0; Page < NUMBER_OF_PAGES; ++Page) Rect[SPRITE_SURFACE + Page] = TEdgeRect{0, 0, PageSize, PageSize};
}

namespace {

void StretchCopyTransparentSteps(CSurface& S, int ToSurface, TRect ToRect, int FromSurface, TRect FromRect,
                                 TRGBColor Key, TRGBColor Fill, const TRect* Clip) {
  if (ToRect.width == FromRect.width && ToRect.height == FromRect.height) {
    if (Clip != nullptr)
      S.CopyTransparentClipped(ToSurface, ToRect.x, ToRect.y, FromSurface, FromRect, Key, *Clip);
    else
      S.CopyTransparent(ToSurface, ToRect.x, ToRect.y, FromSurface, FromRect, Key);
    // Equal sizes end here, before the scratch checks and fills, so Fill is unused and this
    // function overwrites neither scratch surface.
    return;
  }
  // Must precede the fill, which would otherwise destroy a source lying on TEMP_SURFACE.
  S.CheckScratchCopy(ToSurface, ToRect, FromSurface, FromRect);
  // Fill takes the place of the keyed pixels: the next copy leaves them out, so Fill remains
  // there. The spare column and row give a scaler that samples just past the edge Fill instead of
  // remains of an earlier picture.
  S.FillRectangle(TEMP_SURFACE, TRect{0, 0, FromRect.width + 1, FromRect.height + 1}, Fill.Red, Fill.Green, Fill.Blue,
                  255);
  S.CopyTransparent(TEMP_SURFACE, 0, 0, FromSurface, FromRect, Key);
  S.StretchCopy(STRETCH_SURFACE, TRect{0, 0, ToRect.width, ToRect.height}, TEMP_SURFACE,
                TRect{0, 0, FromRect.width, FromRect.height});
  const TRect Scaled{0, 0, ToRect.width, ToRect.height};
  if (Clip != nullptr)
    S.CopyTransparentClipped(ToSurface, ToRect.x, ToRect.y, STRETCH_SURFACE, Scaled, Fill, *Clip);
  else
    S.CopyTransparent(ToSurface, ToRect.x, ToRect.y, STRETCH_SURFACE, Scaled, Fill);
}

}  // namespace

void CSurface::StretchCopyTransparent(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key, TRGBColor Fill) {
  ORVEK_TRY { StretchCopyTransparentSteps(*this, To, ToRect, From, FromRect, Key, Fill, nullptr); }
  ORVEK_CATCH2(To, From)
}

void CSurface::StretchCopyTransparentClipped(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key,
                                             TRGBColor Fill, TRect Clip) {
  ORVEK_TRY { StretchCopyTransparentSteps(*this, To, ToRect, From, FromRect, Key, Fill, &Clip); }
  ORVEK_CATCH2(To, From)
}

void CSurface::ChangeVideoMode(int VMode, TGraphicsMode* GMode) {
  ORVEK_TRY {
    try {
      // The mode comes first because CreateSurfaces builds for the ViewMode it sets. After a
      // PROGRAM_ERROR the release puts ViewMode back to 0, so a later InitDevice starts from
      // nothing.
      SetVideoMode(VMode, GMode);
      CreateSurfaces();
    } catch (PROGRAM_ERROR) {
      ReleaseSurfaces();
      throw;
    }
  }
  ORVEK_CATCH1(VMode)
}

// Compares the wanted mode with ViewMode and rebuilds only on a difference or with Force.
// ResetFlag is cleared first, so that it reports only surfaces created from this call on.
// RestoreSurfaces ends every path that did not throw.
bool CSurface::InitDevice(TWindowHandle* Window, int VMode, TGraphicsMode* GMode, bool Force) {
  ORVEK_TRY {
    ResetFlag = false;
    if (Force) {
      // The old surfaces are released while hWindow still names the window they were made for.
      ReleaseSurfaces();
      hWindow = *Window;
      ChangeVideoMode(VMode, GMode);
    } else if (VMode == WINDOWED_MODE) {
      if (ViewMode == NO_VIEW_MODE) {
        hWindow = *Window;
        ChangeVideoMode(WINDOWED_MODE, nullptr);
      } else if (ViewMode == WINDOWED_MODE) {
        if (hWindow != *Window) {
          hWindow = *Window;
          // A new window in the same mode only needs the clipper bound again; the surfaces are
          // kept.
          AttachClipper();
        }
        UpdateWindowRect();
      } else if (ViewMode == FULLSCREEN_MODE) {
        ReleaseSurfaces();
        hWindow = *Window;
        ChangeVideoMode(WINDOWED_MODE, nullptr);
      }
    } else if (VMode == FULLSCREEN_MODE) {
      // A change of depth alone, such as 800 x 600 from 16 to 32 bits, also counts as another mode
      // and rebuilds everything.
      const bool Same = ViewMode == FULLSCREEN_MODE && GMode != nullptr && CurrentMode.Width == GMode->Width &&
                        CurrentMode.Height == GMode->Height && CurrentMode.Depth == GMode->Depth;
      if (!Same) {
        ReleaseSurfaces();
        hWindow = *Window;
        ChangeVideoMode(FULLSCREEN_MODE, GMode);
      }
    }
    RestoreSurfaces(VMode, GMode);
    return true;
  }
  ORVEK_CATCH2(VMode, Force)
}

// ---------------------------------------------------------------------------
// Pacing.

void CSurface::InitBase() {
  MeasuredFrameRate = 0;
  FrameRateLimit = 0xFFFF;
  FrameTime = 1000.0 / 65535.0;
  FrameDeadline = 0;
}

void CSurface::SetFrameRateLimit(int Limit) {
  if (Limit < 10) Limit = 10;
  // No limit is still a number, so the pacing needs no special case: 0xFFFF gives about 0.015 ms a
  // frame. A limit of 5 becomes 10 and 100 ms, 50 gives 20 ms, and 200 is kept with 5 ms.
  if (Limit > 200) Limit = 0xFFFF;
  FrameRateLimit = Limit;
  FrameTime = 1000.0 / FrameRateLimit;
  FrameRateMeter.reset();
}

void CSurface::ResetFrameRateMeasurement() {
  FrameCounter = 0;
  LastRateMeasurement = 0;
}

void CSurface::WaitForNextFrame() {
  const double Now = static_cast<double>(GetMicrosecondTime());
  ++FrameCounter;
  if (Now - LastRateMeasurement > 1000000.0) {
    // Divides by the time really passed, not by a full second: 75 frames in 1250000 microseconds
    // give 60.
    MeasuredFrameRate = FrameCounter * 1000000.0 / (Now - LastRateMeasurement);
    LastRateMeasurement = Now;
    FrameCounter = 0;
  }
  // The deadline advances from its own last value, not from Now, so sleeping whole milliseconds
  // does not add up to drift. At 20 ms a frame and 7300 microseconds left it sleeps 7 ms, and the
  // next deadline is still 20 ms after this one. A frame more than 1 microsecond late moves the
  // deadline to Now - 1, so a long stall is not followed by a burst of unpaced frames.
  FrameDeadline += FrameTime * 1000.0;
  if (FrameDeadline > Now)
    platform::sys::SleepMilliseconds(static_cast<uint64_t>((FrameDeadline - Now) / 1000.0));
  else if (Now - FrameDeadline > 1)
    FrameDeadline = Now - 1;
}

// Clearing on every call keeps a report to the samples since the previous call, and samples
// gathered outside a running game never enter a later one.
void SendFrameStatistics() {
  ORVEK_TRY {
    if (ConnectionState == GAME_RUNNING && PerformanceReportAllowed && FrameCountStatistics.Count >= 100)
      SendPerformanceReport(GetCurrentSurface()->FrameRateLimit);
    FrameCountStatistics.clear();
    FrameRateStatistics.clear();
  }
  ORVEK_CATCH0()
}
