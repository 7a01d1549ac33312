// Engine 2 ("DirectX9", "DX9"): the Direct3D 9 device of platform/d3d9,
// loaded at run time. Every off-screen surface is a texture of exactly the
// surface's size: render-target textures for the drawing surfaces
// (PRIMARY_SURFACE is the copy of the map view that the light reads),
// dynamic textures for the pages; SCREEN_SURFACE is the device's back
// buffer, and as a copy source its index stands for the 106 x 106 staging
// texture through which every surface up to AUTOMAP_SURFACE is uploaded (the
// upload lands in AUTOMAP_SURFACE).
//
// Textured copies are collected as pre-transformed quads in one batch of up
// to 9600 vertices, drawn when the texture or the target changes, when the
// batch is full, and before anything else touches the device. Every quad is
// alpha-blended: key texels (alpha 0 since the upload) leave the target as
// it was, and partly transparent store images blend into it. Fills, lines
// and pixels are colour fills, which write alpha without blending. The light
// multiplies TEMP_SURFACE only, by drawing its copy modulated by the light's
// colours.
//
// Texture coordinates put every destination pixel centre on the source
// point it stands for (in a 1:1 copy the texel centre x + 0.5), so that 1:1
// copies are exact even with linear filtering, and scaled copies sample
// inside the source rectangle. A DirectDraw object beside the device gives
// the display mode, the mode list and the stretch capabilities.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Surface.h"

namespace platform::d3d9 {
class Direct3D;
class Device;
class Texture;
class Surface;
class VertexBuffer;
}  // namespace platform::d3d9
namespace platform::ddraw {
class Device;
}

constexpr int NUMBER_OF_SURFACES_DX9 = NUMBER_OF_SURFACES;
constexpr int DX9_PAGE_SIZE = 512;
// The staging texture, the batch and the light's vertex buffer.
constexpr int DX9_STAGING_SIZE = 106;
constexpr int DX9_BATCH_VERTICES = 9600;
constexpr int DX9_LIGHT_RECTANGLES = 1600;

// A vertex already in pixels: x, y, z and rhw (z and rhw always 1), the
// diffuse colour 0xAARRGGBB and one pair of texture coordinates.
struct TScreenVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(TScreenVertex) == 28);

class CSurfaceDX9 : public CSurface {
 public:
  CSurfaceDX9();
  // Sets the creation counter to 0.
  ~CSurfaceDX9() override;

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
  void Present() override;
  int GetDisplayModes(std::unique_ptr<TGraphicsMode[]>& List) override;
  void GetSurfaceRect(int Surface, TRect& Out) override;
  void SetSurfaceRect(int Surface, TRect Rect) override;
  bool TakeResetFlag(int Type) override;
  bool CanDrawLight() override;
  int GetCreationStepResult(int Index) override;
  void InitSurfaces() override;
  void ExitSurfaces() override;
  bool TestEngine() override;

  // What tests look at: Area of a surface as the device holds it now (the
  // batch drawn first), as RGBA rows from the top; false without a device
  // or that surface. Also the vertices waiting in the batch, a surface's
  // key (0xFFRRGGBB, 0 none) and the DirectDraw object beside the device.
  bool ReadPixels(int Surface, TRect Area, std::vector<uint8_t>& Rgba);
  bool HasDevice() const { return Device != nullptr; }
  static int BatchedVertices();
  static uint32_t GetColorKey(int Surface);
  const platform::ddraw::Device* GetDirectDraw() const { return DirectDraw.get(); }

 private:
  // Batch operations.
  void AddQuad(float X0, float Y0, float X1, float Y1, float U0, float U1, float V0, float V1);
  void FlushVertices();
  void SetTexture(int Index);
  // False when Index cannot be drawn into (no device, or not a render target).
  bool SetRenderTarget(int Index);
  // One batched quad from FromRect of From onto ToRect of To.
  void Quad(int To, const TEdgeRect& ToRect, int From, const TEdgeRect& FromRect);
  // A colour fill of Area of Surface, after the batch.
  void Fill(int Surface, const TEdgeRect& Area, uint32_t Color);
  // The staging texture and every texture, the light's buffer, the device
  // and the Direct3D object, released in that order.
  void ReleaseDeviceObjects();
  void CheckIndex(int Surface) const;

  TEdgeRect Rect[NUMBER_OF_SURFACES_DX9];
  std::unique_ptr<platform::ddraw::Device> DirectDraw;
  bool HardwareScaling = false;
  std::unique_ptr<platform::d3d9::Direct3D> Direct3D;
  std::unique_ptr<platform::d3d9::Device> Device;
  // The textures by surface index (none for SCREEN_SURFACE), and level 0 of
  // each (for SCREEN_SURFACE the back buffer).
  std::unique_ptr<platform::d3d9::Texture> Surface9[NUMBER_OF_SURFACES_DX9];
  platform::d3d9::Surface* SurfaceLevel[NUMBER_OF_SURFACES_DX9] = {};
  platform::d3d9::Surface* CurrentTargetSurface = nullptr;
  std::unique_ptr<platform::d3d9::VertexBuffer> LightVertexBuffer;
  std::unique_ptr<platform::d3d9::Texture> StagingTexture;
};

// Whether the Direct3D 9 library can be loaded with its creation entry,
// which then serves every later device creation.
bool LoadDirect3D();
