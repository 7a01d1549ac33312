// The render surface: all drawing of the client goes through one object of
// the abstract class CSurface, the current surface (GetCurrentSurface). It
// hides which engine draws: 0 the pixel copier (CSurfaceDX, "DX5"), 1 OpenGL
// (CSurfaceGL, "OGL"), 2 Direct3D 9 (CSurfaceDX9, "DX9").
//
// Callers never keep a pointer to the surface or to pixels: they ask
// GetCurrentSurface for every operation and name the surfaces by index
// (PRIMARY_SURFACE ... SPRITE_SURFACE + page), so that the engine can be
// switched at run time. Coordinates have x to the right and y downwards from
// the top left; colours are red, green, blue (and alpha) ints of 0 to 255.
//
// Frame outline (driven by the controller): InitDevice before each frame,
// TakeResetFlag(1) to rebuild the video caches, IsLost to skip the frame;
// then everything draws on SCREEN_SURFACE and Present shows it.
//
// Every operation passes a PROGRAM_ERROR on unchanged and wraps any other
// error in the usual chain ("exception occurred"), with its source file as
// the location.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "graphics/Geometry.h"
#include "platform/window/PixelFormat.h"
#include "support/StaticObjects.h"
#include "support/Stopwatch.h"
#include "support/Utils.h"
#include "support/tsysteminformation.h"
#include "world/ObjectInstance.h"

namespace platform::window {
class MainWindow;
}

// The window a surface draws into.
using TWindowHandle = platform::window::MainWindow*;

// Surface indices; every engine has the same list.
enum : int {
  PRIMARY_SURFACE = 0,  // what the user sees: the client area or the full-screen mode; only Present writes it
  SCREEN_SURFACE = 1,   // the back buffer, as large as PRIMARY_SURFACE: every frame is drawn here
  TEMP_SURFACE = 2,     // 480 x 352: the map view's working surface and light target; scratch of scaled keyed copies
  STRETCH_SURFACE = 3,  // 550 x 440: second scratch of scaled keyed copies; the title picture
  CACHE_SURFACE = 4,    // 512 x 384: the map view's field cache
  AUTOMAP_SURFACE = 5,  // 106 x 106: the automap display's image
  SPRITE_SURFACE = 6,   // + page 0 to 15: the texture pages of the video caches
  NUMBER_OF_PAGES = 16,
  NUMBER_OF_SURFACES = 22,
};

// View modes: 0 none (nothing created yet), and WINDOWED_MODE and
// FULLSCREEN_MODE of support/Preferences.h (1 and 2).
constexpr int NO_VIEW_MODE = 0;

// Engine numbers.
enum : int {
  ENGINE_DIRECTX5 = 0,
  ENGINE_OPENGL = 1,
  ENGINE_DIRECTX9 = 2,
};

class CSurface {
 public:
  CSurface() = default;
  CSurface(const CSurface&) = delete;
  CSurface& operator=(const CSurface&) = delete;

  // The 45 operations in slot order. Surface, To and From are surface
  // indices 0 to 21. "Base" is what CSurface does itself; the other slots
  // are the engines'.

  // 0
  virtual ~CSurface();
  // 1: makes Surface the target of the drawing that follows, in an engine
  // that draws through one current target (OpenGL). Every drawing operation
  // names its surface itself, so callers outside the engines never call it.
  // Base: nothing.
  virtual void SetTargetSurface(int Surface);
  // 2: fills the whole surface with the colour and alpha.
  virtual void Clear(int Surface, int r, int g, int b, int Alpha) = 0;
  // 3: sets one pixel.
  virtual void PutPixel(int Surface, int X, int Y, int r, int g, int b) = 0;
  // 4: fills the part of Rect inside Clip; nothing when they do not meet.
  virtual void FillRectangleClipped(int Surface, TRect Rect, int r, int g, int b, TRect Clip, int Alpha) = 0;
  // 5: fills Rect; Alpha 255 is opaque, less blends where the engine can.
  virtual void FillRectangle(int Surface, TRect Rect, int r, int g, int b, int Alpha) = 0;
  // 6, 7: fills (X, Y, Length, 1) or (X, Y, 1, Length).
  virtual void DrawHorizontalLine(int Surface, int X, int Y, int Length, int r, int g, int b) = 0;
  virtual void DrawVerticalLine(int Surface, int X, int Y, int Length, int r, int g, int b) = 0;
  // 8: DrawFrame with FillRectangleClipped and Clip. Base: the four strips.
  virtual void DrawFrameClipped(int Surface, TRect Rect, int Thickness, int r, int g, int b, TRect Clip);
  // 9: a border of Thickness inside Rect. Base: with t = Thickness, one
  // fill of Rect when width < 2t or height < 2t, else the four strips
  // (x, y, w - t, t), (x + t, y + h - t, w - t, t), (x, y + t, t, h - t),
  // (x + w - t, y, t, h - t), all opaque.
  virtual void DrawFrame(int Surface, TRect Rect, int Thickness, int r, int g, int b);
  // 10: writes Rect.width x Rect.height pixels at (Rect.x, Rect.y), rows
  // without gaps: 3 bytes red, green, blue a pixel, or 4 with alpha when
  // HasAlpha (alpha 0 stands for a transparent pixel).
  virtual void WritePixels(int Surface, TRect Rect, const uint8_t* Data, bool HasAlpha) = 0;
  // 11: writes RGB pixels recoloured by Colors[0..3]. With a Mask (an RGB
  // image of the same size) the mask pixel selects (255, 255, 0) Colors[0],
  // (255, 0, 0) Colors[1], (0, 255, 0) Colors[2], (0, 0, 255) Colors[3] and
  // any other keeps the pixel; without one a pixel equal to Colors[1] is
  // kept and every other selects Colors[0]. A selected K turns (r, g, b)
  // into L x K / 256 a channel with L = (30 r + 59 g + 11 b) / 100.
  // Base: recolours and hands the pixels to WritePixels.
  virtual void WriteColoredPixels(int Surface, TRect Rect, const uint8_t* Data, const uint8_t* Mask,
                                  const TRGBColor* Colors);
  // 12: copies FromRect of From to (ToX, ToY) of To, clipped to the
  // rectangle of To; FromRect must have width and height above 0. Base:
  // CopyClipped with the whole of To (GetSurfaceRect) as the clip.
  virtual void Copy(int To, int ToX, int ToY, int From, TRect FromRect);
  // 13: as Copy; pixels of colour Key are left out. Base: as Copy with
  // CopyTransparentClipped.
  virtual void CopyTransparent(int To, int ToX, int ToY, int From, TRect FromRect, TRGBColor Key);
  // 14, 15: as Copy and CopyTransparent, clipped to Clip by ClipRectangle;
  // nothing when outside.
  virtual void CopyClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRect Clip) = 0;
  virtual void CopyTransparentClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRGBColor Key,
                                      TRect Clip) = 0;
  // 16: scales FromRect of From onto ToRect of To.
  virtual void StretchCopy(int To, TRect ToRect, int From, TRect FromRect) = 0;
  // 17: scaled keyed copy; Fill is a colour the caller knows not to occur in
  // the picture. Base: a plain keyed copy when the sizes agree; else the
  // source is keyed onto TEMP_SURFACE over Fill, scaled onto
  // STRETCH_SURFACE and keyed by Fill onto To (the top left parts of both
  // scratch surfaces are overwritten).
  virtual void StretchCopyTransparent(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key, TRGBColor Fill);
  // 18: as 17 with Clip on the last step. Base: as 17.
  virtual void StretchCopyTransparentClipped(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key,
                                             TRGBColor Fill, TRect Clip);
  // 19: the light: multiplies every pixel inside each of the Count
  // rectangles by a colour shaded between the rectangle's four corner
  // colours (Colors: top left, top right, bottom left, bottom right, four a
  // rectangle; c multiplies by c / 255). Only TEMP_SURFACE is modulated
  // (the OpenGL engine multiplies whichever surface it is given); nothing
  // unless CanDrawLight.
  virtual void ModulateRectangles(int Surface, int Count, const TRect* Rects, const TRGBColor* Colors) = 0;
  // 20: Base: SetColorKey with the same arguments.
  virtual void SetTransparentColor(int Surface, int r, int g, int b);
  // 21: the colour that keyed copies from Surface leave out.
  virtual void SetColorKey(int Surface, int r, int g, int b) = 0;
  // 22: clips Dest to Clip and moves the same edges of Src by the same
  // amounts (for unscaled copies and fills). False, with nothing changed,
  // when Dest and Clip do not overlap. Base: that.
  virtual bool ClipRectangle(TRect Clip, TEdgeRect* Dest, TEdgeRect* Src);
  // 23: binds the window clipper of the pixel copier. Base: nothing.
  virtual void AttachClipper();
  // 24: in WINDOWED_MODE only: surfaces 0 and 1 take the window's client
  // area; called by the title screen at the start of each of its frames.
  virtual void UpdateWindowRect() = 0;
  // 25: WINDOWED_MODE (surfaces 0 and 1 become the client area) or
  // FULLSCREEN_MODE in *GMode (the display switches to it); ViewMode :=
  // VMode.
  virtual void SetVideoMode(int VMode, TGraphicsMode* GMode) = 0;
  // 26: frees every surface and device object that CreateSurfaces made;
  // ViewMode := 0, no pages; harmless when nothing exists.
  virtual void ReleaseSurfaces() = 0;
  // 27: creates the 22 surfaces for ViewMode; clears the lost flag and sets
  // the reset flag.
  virtual bool CreateSurfaces() = 0;
  // 28: SetVideoMode, then CreateSurfaces; a PROGRAM_ERROR in either
  // releases every surface and is passed on. Base: that.
  virtual void ChangeVideoMode(int VMode, TGraphicsMode* GMode);
  // 29: sets or clears the lost flag; re-creates everything when a surface
  // was lost.
  virtual void RestoreSurfaces(int VMode, TGraphicsMode* GMode) = 0;
  // 30: scaled copies filter linearly when On, by nearest pixel otherwise.
  virtual void SetSmoothing(bool On) = 0;
  // 31: records that Rect of the current target was drawn (OpenGL). Base:
  // nothing.
  virtual void AddDirtyRect(TRect Rect);
  // 32: nothing while ViewMode is 0; else WaitForNextFrame, then
  // SCREEN_SURFACE is shown.
  virtual void Present() = 0;
  // 33: before every frame: brings the device into VMode (with *GMode for
  // full screen; Force re-creates it anyway) and restores lost surfaces.
  // False: the engine cannot run (the controller switches to engine 0).
  // Base: the common shape (see Surface.cpp), always true.
  virtual bool InitDevice(TWindowHandle* Window, int VMode, TGraphicsMode* GMode, bool Force);
  // 34: List := a new array of the full-screen modes of at least 640 x 480
  // and 16 bits per pixel, in the system's order; the result is their
  // count. On failure no array and 0.
  virtual int GetDisplayModes(std::unique_ptr<TGraphicsMode[]>& List) = 0;
  // 35: the number of texture pages created (only pages 0 to
  // GetNumberOfPages() - 1 may be used). Base: that.
  virtual int GetNumberOfPages();
  // 36: Out := the surface's rectangle; an index outside 0 to 21 raises
  // "In(Surface,0,NUMBER_OF_SURFACES-1) [bug0000290]".
  virtual void GetSurfaceRect(int Surface, TRect& Out) = 0;
  // 37: sets a surface rectangle (Direct3D 9); no part of the client calls
  // it. Base: nothing.
  virtual void SetSurfaceRect(int Surface, TRect Rect);
  // 38: true when the surfaces were created since the current frame's
  // InitDevice began (their contents are gone). Type names the asker: 0 the
  // automap display, 1 the video caches, 2 the map view's field cache; each
  // asks once a frame.
  virtual bool TakeResetFlag(int Type) = 0;
  // 39: the frame must not be drawn now. Base: the lost flag.
  virtual bool IsLost();
  // 40: whether ModulateRectangles works.
  virtual bool CanDrawLight() = 0;
  // 41: entry Index of the engine's table of created surfaces; no part of
  // the client calls it.
  virtual int GetCreationStepResult(int Index) = 0;
  // 42: set-up after the object was made (library objects, rectangles,
  // "NoStretching" first-run value, InitBase and the "ConfineFramerate"
  // limit); creates no surface (the first InitDevice does).
  virtual void InitSurfaces() = 0;
  // 43: ReleaseSurfaces and the release of the library objects.
  virtual void ExitSurfaces() = 0;
  // 44: whether the engine can run in the main window. Base: hWindow :=
  // MainWindowHandle, true.
  virtual bool TestEngine();

  // Pacing, called by the engines.
  // MeasuredFrameRate 0, no limit, and a deadline behind the clock, so that
  // the next WaitForNextFrame does not wait and anchors it at the present.
  void InitBase();
  // Below 10 gives 10, above 200 no limit (0xFFFF); FrameTime := 1000 /
  // limit ms. Resets the frame-rate meter.
  void SetFrameRateLimit(int Limit);
  // The first step of every Present: measures the frame rate once a second
  // and sleeps until the deadline, which moves one frame time a frame (a
  // late frame pulls it up to the present instead of hurrying later ones).
  void WaitForNextFrame();
  // The frame counter and the time of the last rate measurement, which all
  // surfaces share, back to 0 as at the program's start (for tests).
  static void ResetFrameRateMeasurement();

  // The checks of a scaled keyed copy through TEMP_SURFACE and
  // STRETCH_SURFACE: neither may be its source or destination, and the
  // source with one more column and row must fit TEMP_SURFACE, the result
  // STRETCH_SURFACE.
  void CheckScratchCopy(int ToSurface, TRect ToRect, int FromSurface, TRect FromRect);
  // The scaled keyed copy of the engines that key by alpha: CopyTransparent
  // when the sizes agree, else StretchCopy.
  void CopyTransparentOrStretch(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key);

  // State that every engine has.
  TWindowHandle hWindow = nullptr;  // the window drawn into
  int ViewMode = NO_VIEW_MODE;
  TGraphicsMode CurrentMode;     // the current full-screen mode
  bool Lost = false;             // IsLost
  int NumberOfModes = 0;         // of the last GetDisplayModes list
  int NumberOfPages = 0;         // GetNumberOfPages
  double FrameDeadline = 0;      // microseconds of GetMicrosecondTime
  double FrameTime = 0;          // milliseconds a frame
  double MeasuredFrameRate = 0;  // frames a second
  int FrameRateLimit = 0;
  bool ResetFlag = false;  // set by CreateSurfaces, cleared by InitDevice
  // The durations of the last frames, recorded by the controller's frame.
  TFrameRateMeter FrameRateMeter;
};

// The current engine number (0 at program start; the engine choice sets it
// before any surface is made).
extern int curEngine;
// The current surface, or null.
extern CSurface* curSurface;
// The main window, stored by the engine choice.
extern TWindowHandle MainWindowHandle;
// Set by the main frame on a display change in a window; the OpenGL engine
// takes it as a sign that its surfaces lost the field cache.
extern bool DisplayChanged;
// RendererCapabilities, the OpenGL texts and the Direct3D adapter facts that
// the engine choice and the engines fill live with the system information
// that reads them (support/tsysteminformation.h).
// The creation counter that all engines share: the next entry of an
// engine's table of created surfaces.
extern int CreationCounter;

// The engine choice, once after the main frame window exists: the "engine"
// command-line value, else the "Engine" setting, else Direct3D 9, OpenGL and
// the pixel copier in this order of preference, each only when its probe
// passes; the result goes to curEngine and the "Engine" setting.
void SelectRenderEngine(TWindowHandle* Window);
// The current surface, made for curEngine on first use.
CSurface* GetCurrentSurface();
// Deletes the current surface.
void SurfaceExitInstance();

// The callback of the controller's 3000-tick timer: while the game runs, the
// login server allows the report and FrameCountStatistics holds at least 100
// samples (support/FrameStatistics.h), sends the performance report with the
// current surface's frame rate limit. Then both records are emptied, sent or
// not.
void SendFrameStatistics();

// "DX5", "OGL", "DX9", or "<?>" for any other number.
const char* GetEngineShortName(int Engine);

// The pixel-format question of the engine choice, replaceable for tests; an
// empty member stands for the real one. The probes themselves always run for
// real (the switches of platform/d3d9 and platform/gl steer them).
struct TEngineProbes {
  std::function<platform::window::PixelFormatAnswer(TWindowHandle)> ChoosePixelFormat;
};
void SetEngineProbes(TEngineProbes Probes);
// Makes the surface of an engine for GetCurrentSurface; tests put in a
// recording surface. Null restores the engines' own.
using TSurfaceMaker = std::function<CSurface*(int Engine)>;
void SetSurfaceMaker(TSurfaceMaker Maker);

// The sizes every engine gives TEMP_SURFACE to AUTOMAP_SURFACE (480 x 352,
// 550 x 440, 512 x 384, 106 x 106) and its pages (PageSize square), in an
// engine's table of surface rectangles.
void SetSurfaceSizes(TEdgeRect (&Rect)[NUMBER_OF_SURFACES], int PageSize);

// The recolouring of WriteColoredPixels, pixel by pixel: the colour of
// Colors that the RGB pixel P (with its mask pixel M, or null without a
// mask) selects, or null when it keeps its colour; and P tinted by K into
// Out's first three bytes.
const TRGBColor* SelectedColor(const uint8_t* P, const uint8_t* M, const TRGBColor* Colors);
void Tint(const uint8_t* P, const TRGBColor& K, uint8_t* Out);
