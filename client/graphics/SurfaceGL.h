// Engine 1 ("OpenGL", "OGL"): fixed-function OpenGL 1.1 with GLU on a
// context of the main window (platform/gl). The window's back buffer is
// SCREEN_SURFACE; every off-screen surface is one RGBA texture. Drawing into
// an off-screen surface goes through one shared 640 x 480 off-screen buffer:
// when a surface becomes the target its texture is drawn into the buffer
// (texels of alpha 0 leave the buffer's previous content), and when another
// surface becomes the target the buffer is copied back into the texture, if
// anything was drawn meanwhile. Uploads write the textures directly; the key
// colour becomes alpha 0, which the alpha test leaves out of every copy.
//
// Fills write their colour unblended; alpha only decides the alpha test, so
// a fill of alpha 0 draws nothing. Lines and single pixels are drawn as
// rectangles one pixel thick, so that they cover exactly the pixels engine 0
// covers. The light multiplies the target by shaded quads (any surface).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Surface.h"

namespace platform::gl {
class Context;
class OffscreenBuffer;
}  // namespace platform::gl

// The number of surfaces of this engine, and the size of the off-screen
// buffer.
constexpr int NUMBER_OF_SURFACES_GL = NUMBER_OF_SURFACES;
constexpr int GL_OFFSCREEN_WIDTH = 640;
constexpr int GL_OFFSCREEN_HEIGHT = 480;

// One surface's texture.
struct TGLSurface {
  int Texture = 0;  // the texture name; 0 without a texture
  int Width = 0;    // the surface size the texture was made for
  int Height = 0;
  int TextureWidth = 0;  // the smallest powers of two not below Width and Height
  int TextureHeight = 0;
  int KeyRed = 1;  // the colour key of uploads
  int KeyGreen = 1;
  int KeyBlue = 1;
};

class CSurfaceGL : public CSurface {
 public:
  CSurfaceGL();
  // Sets the creation counter to 0; releases nothing else (ExitSurfaces does).
  ~CSurfaceGL() override;

  void SetTargetSurface(int Surface) override;
  void Clear(int Surface, int r, int g, int b, int Alpha) override;
  void PutPixel(int Surface, int X, int Y, int r, int g, int b) override;
  void FillRectangleClipped(int Surface, TRect Rect, int r, int g, int b, TRect Clip, int Alpha) override;
  void FillRectangle(int Surface, TRect Rect, int r, int g, int b, int Alpha) override;
  void DrawHorizontalLine(int Surface, int X, int Y, int Length, int r, int g, int b) override;
  void DrawVerticalLine(int Surface, int X, int Y, int Length, int r, int g, int b) override;
  void WritePixels(int Surface, TRect Rect, const uint8_t* Data, bool HasAlpha) override;
  void WriteColoredPixels(int Surface, TRect Rect, const uint8_t* Data, const uint8_t* Mask,
                          const TRGBColor* Colors) override;
  void CopyClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRect Clip) override;
  void CopyTransparentClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRGBColor Key, TRect Clip) override;
  void StretchCopy(int To, TRect ToRect, int From, TRect FromRect) override;
  void StretchCopyTransparent(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key, TRGBColor Fill) override;
  void StretchCopyTransparentClipped(int To, TRect ToRect, int From, TRect FromRect, TRGBColor Key, TRGBColor Fill,
                                     TRect Clip) override;
  void ModulateRectangles(int Surface, int Count, const TRect* Rects, const TRGBColor* Colors) override;
  void SetColorKey(int Surface, int r, int g, int b) override;
  void UpdateWindowRect() override;
  void SetVideoMode(int VMode, TGraphicsMode* GMode) override;
  void ReleaseSurfaces() override;
  bool CreateSurfaces() override;
  void ChangeVideoMode(int VMode, TGraphicsMode* GMode) override;
  void RestoreSurfaces(int VMode, TGraphicsMode* GMode) override;
  void SetSmoothing(bool On) override;
  void AddDirtyRect(TRect Rect) override;
  void Present() override;
  bool InitDevice(TWindowHandle* Window, int VMode, TGraphicsMode* GMode, bool Force) override;
  int GetDisplayModes(std::unique_ptr<TGraphicsMode[]>& List) override;
  void GetSurfaceRect(int Surface, TRect& Out) override;
  bool TakeResetFlag(int Type) override;
  bool CanDrawLight() override;
  int GetCreationStepResult(int Index) override;
  void InitSurfaces() override;
  void ExitSurfaces() override;

  // What tests look at: the surface that drawing goes to (-1 none yet), the
  // box drawn since it became the target, a surface's texture record, and
  // Area of a surface as it stands now (the off-screen buffer for the
  // current target, else the texture; the back buffer for SCREEN_SURFACE),
  // as RGBA rows from the top. False without a context or texture.
  int CurrentTarget() const { return CurrentTargetSurface; }
  TEdgeRect DirtyBox() const { return TEdgeRect{MinX, MinY, MaxX, MaxY}; }
  const TGLSurface& SurfaceRecord(int Index) const;
  bool ReadPixels(int Surface, TRect Area, std::vector<uint8_t>& Rgba);
  bool HasContext() const { return mainHGLRC != nullptr; }

 private:
  const TGLSurface& Checked(int Surface) const;
  void CreateSurfaceTexture(TGLSurface& Record, int Width, int Height);
  void CreatePbuffer();
  void DestroyPbuffer();
  void SetScreenProjection();
  // Replaces Area of Surface's texture by RGBA pixels; when Surface is the
  // current target, the off-screen buffer gets them too.
  void Upload(int Surface, TRect Area, const uint8_t* Rgba);
  // One textured quad of From's FromRect onto ToRect of the current target.
  void TexturedQuad(int From, TEdgeRect ToRect, TEdgeRect FromRect);
  void DeleteContext();
  void BindTexture(int Surface);

  std::unique_ptr<platform::gl::Context> mainHGLRC;
  std::unique_ptr<platform::gl::OffscreenBuffer> Pbuffer;
  TEdgeRect Rect[NUMBER_OF_SURFACES_GL];
  TGLSurface Surface[NUMBER_OF_SURFACES_GL];
  // Reset flags by asker (TakeResetFlag's Type); CSurface::ResetFlag is not
  // used by this engine.
  uint8_t ResetFlag[3] = {};
  int CurrentTargetSurface = -1;
  // The surface whose texture is bound (-1 none or unknown), and each
  // texture's filter: 1 linear, 0 nearest, -1 not known.
  int BoundSurface = -1;
  int Filter[NUMBER_OF_SURFACES_GL] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

// Whether the OpenGL engine can run in the window: a context with 8 bits a
// colour channel can be made on it and it can draw into the off-screen
// buffer. Fills OpenGLRendererText (vendor, a blank, renderer),
// OpenGLVersionText and OpenGLExtensionsText from that context.
bool ProbeOpenGL(TWindowHandle Window);
