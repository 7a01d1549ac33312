// Engine 0 ("DX5", "DirectX5"), the engine of last resort: every surface is
// one surface of the display driver's pixel copier (platform/ddraw) in the
// display's own format; drawing is done by blits and, for single pixels and
// uploads, by locking a surface and writing its memory. The light is the
// copier's rasteriser on TEMP_SURFACE. It is also the pixel-exact reference
// of the drawing tests.
//
// Locked writes, fills and blits reach only the memory that a surface really
// has, whatever rectangle the client keeps for it (SCREEN_SURFACE's can
// outgrow its screen-sized memory when the window grows past the screen).
#pragma once

#include <memory>

#include "graphics/Surface.h"

namespace platform::ddraw {
class Device;
class Surface;
class LightSystem;
class LightDevice;
struct PixelFormat;
}  // namespace platform::ddraw

// The page size of this engine's texture pages.
constexpr int DX_PAGE_SIZE = 320;

class CSurfaceDX : public CSurface {
 public:
  CSurfaceDX();
  // Sets the creation counter to 0.
  ~CSurfaceDX() override;

  void Clear(int Surface, int r, int g, int b, int Alpha) override;
  void PutPixel(int Surface, int X, int Y, int r, int g, int b) override;
  void FillRectangleClipped(int Surface, TRect Rect, int r, int g, int b, TRect Clip, int Alpha) override;
  void FillRectangle(int Surface, TRect Rect, int r, int g, int b, int Alpha) override;
  void DrawHorizontalLine(int Surface, int X, int Y, int Length, int r, int g, int b) override;
  void DrawVerticalLine(int Surface, int X, int Y, int Length, int r, int g, int b) override;
  void WritePixels(int Surface, TRect Rect, const uint8_t* Data, bool HasAlpha) override;
  void CopyClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRect Clip) override;
  void CopyTransparentClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRGBColor Key, TRect Clip) override;
  void StretchCopy(int To, TRect ToRect, int From, TRect FromRect) override;
  void ModulateRectangles(int Surface, int Count, const TRect* Rects, const TRGBColor* Colors) override;
  void SetColorKey(int Surface, int r, int g, int b) override;
  void AttachClipper() override;
  void UpdateWindowRect() override;
  void SetVideoMode(int VMode, TGraphicsMode* GMode) override;
  void ReleaseSurfaces() override;
  bool CreateSurfaces() override;
  void RestoreSurfaces(int VMode, TGraphicsMode* GMode) override;
  void SetSmoothing(bool On) override;
  void Present() override;
  int GetDisplayModes(std::unique_ptr<TGraphicsMode[]>& List) override;
  void GetSurfaceRect(int Surface, TRect& Out) override;
  bool TakeResetFlag(int Type) override;
  bool CanDrawLight() override;
  int GetCreationStepResult(int Index) override;
  void InitSurfaces() override;
  void ExitSurfaces() override;

  // The pixel value of a colour in the format of Surface: each channel's
  // top bits at its mask's place; 0 for formats below 16 bits or a surface
  // that does not exist.
  uint32_t ColorToPixel(int Surface, int r, int g, int b);
  static uint32_t ColorToPixel(const platform::ddraw::PixelFormat& Format, int r, int g, int b);

  // The copier's surface behind an index (null when not created), so that
  // tests can read back the pixels.
  platform::ddraw::Surface* GetDirectDrawSurface(int Surface) const;

  // The DirectDraw object of the primary display driver (PROGRAM_ERROR 8
  // without one), and whether its blits shrink and stretch in both
  // directions, which decides the first-run value of "NoStretching". The
  // Direct3D 9 engine keeps one beside its device too.
  static bool OpenDirectDraw(std::unique_ptr<platform::ddraw::Device>& Out);
  // The full-screen modes that DirectDraw lists with at least 640 x 480 and
  // 16 bits a pixel, in its order: List and their count (no list and 0 on
  // failure).
  static int ListDisplayModes(const platform::ddraw::Device* DirectDraw, std::unique_ptr<TGraphicsMode[]>& List);
  bool HasHardwareScaling() const { return HardwareScaling; }
  TEdgeRect GetWindowRect() const { return WindowRect; }

 private:
  // Makes Surface[Index] of Width x Height: in video memory, else (unless
  // VideoOnly) wherever the driver can; records 1 or 2 in the creation table.
  bool CreateOffscreenSurface(int Index, int Width, int Height, bool VideoOnly, bool LightTarget);
  // Step 3 of CreateSurfaces: TEMP_SURFACE as a light target with the light
  // device, checked by its self-test. False, with all of it released, when a
  // step fails.
  bool CreateLightDevice();
  void ReleaseLightDevice();
  void DrawLightQuad(TRect Rect, const TRGBColor* Colors, int Alpha);
  // A blit repeated after a zero sleep while it reports a busy surface.
  void Blit(int To, const TEdgeRect& ToRect, int From, const TEdgeRect& FromRect, bool SourceKey);
  void ColorFill(int Surface, const TEdgeRect& Rect, uint32_t Pixel);
  platform::ddraw::Surface* Existing(int Surface) const;

  bool HardwareScaling = false;
  std::unique_ptr<platform::ddraw::Device> DirectDraw;
  TEdgeRect WindowRect;
  std::shared_ptr<platform::ddraw::Surface> Surface[NUMBER_OF_SURFACES];
  TEdgeRect Rect[NUMBER_OF_SURFACES];
  std::unique_ptr<platform::ddraw::LightSystem> Direct3D;
  std::unique_ptr<platform::ddraw::LightDevice> Device;
};
