// Test fixture of the graphics module: an application and a user folder of
// their own, "Orvek.spr" and "Orvek.pic" written there by the tools'
// writers, and everything the module loaded freed at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

#include "graphics/Graphics.h"
#include "graphics/ImageProvider.h"
#include "graphics/RecordingSurface.h"
#include "graphics/SurfaceDX.h"
#include "graphics/SurfaceGL.h"
#include "graphics/surfaceDX9.h"
#include "gui/GUI.h"
#include "platform/ddraw/DirectDraw.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/Utils.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"

class GraphicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() / ("orvek-graphics-" + std::to_string(std::random_device()()) +
                                                       "-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(Folder / "user");
    std::filesystem::create_directories(Folder / "app");
    ::setenv("XDG_CACHE_HOME", (Folder / "cache").c_str(), 1);
    InitPaths((Folder / "user").c_str());
    FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", (Folder / "app").c_str());
    // What an earlier test knew of the store images belongs to its folder.
    TImageProvider::destroyInstance();
  }

  void TearDown() override {
    FreeGraphics();
    SpriteTable.clear();
    NumberOfSprites = 0;
    std::filesystem::remove_all(Folder);
  }

  std::string SpritePath() const { return GetFilePath(SPRITE_FILE, false); }
  std::string PicturePath() const { return GetFilePath(PICTURE_FILE, false); }

  void WriteSprites(const tools::gfx::SpriteFile& File) {
    tools::dat::SaveBytes(SpritePath(), tools::gfx::EncodeSprites(File));
  }
  void WritePictures(const tools::gfx::PictureFile& File) {
    tools::dat::SaveBytes(PicturePath(), tools::gfx::EncodePictures(File));
  }

 public:
  // The client's nine pictures with generated fonts.
  static tools::gfx::PictureFile StandardPictures(uint32_t Signature = 0x50494331) {
    return tools::gfx::BuildPictureFile(SkinRects(), Signature);
  }
  // The skin rectangles of the client's table, which the sheet is drawn from.
  static std::vector<tools::gfx::SkinRect> SkinRects() {
    const bool Built = Skins != nullptr;
    if (!Built) InitGuiImageRects();
    std::vector<tools::gfx::SkinRect> Rects;
    for (int Skin = 0; Skin < LASTSKIN; ++Skin)
      Rects.push_back({Skins[Skin].x, Skins[Skin].y, Skins[Skin].width, Skins[Skin].height});
    if (!Built) FreeGuiImageRects();
    return Rects;
  }

 protected:
  // The PROGRAM_ERROR number that Call raises; 0 when it raises none, -1
  // for any other exception.
  static int ProgramError(const std::function<void()>& Call) {
    try {
      Call();
    } catch (PROGRAM_ERROR Error) {
      return static_cast<int>(Error);
    } catch (...) {
      return -1;
    }
    return 0;
  }
  // The message of the TMyException that Call raises ("" when none).
  static std::string ErrorText(const std::function<void()>& Call) {
    try {
      Call();
    } catch (const TMyException& Error) {
      return Error.getErrorMessage();
    }
    return "";
  }

  // What SCREEN_SURFACE of an engine holds now, (0, 0) to (Width, Height),
  // as RGB rows from the top: read back from the device, so that it does
  // not depend on when the window system shows a frame.
  static std::vector<uint8_t> ReadScreenRgb(CSurface& S, int Width, int Height) {
    std::vector<uint8_t> Rgb;
    Rgb.reserve(static_cast<size_t>(Width) * Height * 3);
    std::vector<uint8_t> Rgba;
    bool Read = false;
    if (auto* GL = dynamic_cast<CSurfaceGL*>(&S))
      Read = GL->ReadPixels(SCREEN_SURFACE, TRect{0, 0, Width, Height}, Rgba);
    if (auto* DX9 = dynamic_cast<CSurfaceDX9*>(&S))
      Read = DX9->ReadPixels(SCREEN_SURFACE, TRect{0, 0, Width, Height}, Rgba);
    if (Read) {
      for (size_t i = 0; i + 3 < Rgba.size(); i += 4) Rgb.insert(Rgb.end(), &Rgba[i], &Rgba[i + 3]);
      return Rgb;
    }
    auto* DX = dynamic_cast<CSurfaceDX*>(&S);
    EXPECT_NE(DX, nullptr) << "the screen cannot be read back";
    if (DX == nullptr) return Rgb;
    const platform::ddraw::Surface* Screen = DX->GetDirectDrawSurface(SCREEN_SURFACE);
    const platform::ddraw::PixelFormat& F = Screen->format();
    const auto Channel = [](uint32_t Pixel, uint32_t Mask) {
      while (Mask != 0 && (Mask & 1) == 0) Mask >>= 1, Pixel >>= 1;
      return static_cast<uint8_t>(Mask == 0 ? 0 : (Pixel & Mask) * 255 / Mask);
    };
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        const uint32_t P = Screen->pixelAt(x, y);
        Rgb.push_back(Channel(P, F.RedMask));
        Rgb.push_back(Channel(P, F.GreenMask));
        Rgb.push_back(Channel(P, F.BlueMask));
      }
    return Rgb;
  }

  std::filesystem::path Folder;
};

// A recording surface that also keeps every copy's arguments.
class CCopyRecorder : public CRecordingSurface {
 public:
  struct TCopy {
    bool Keyed = false;
    bool Clipped = false;
    int To = 0, ToX = 0, ToY = 0, From = 0;
    TRect FromRect;
    TRGBColor Key;
    TRect Clip;
  };
  std::vector<TCopy> Copies;

  void Copy(int To, int ToX, int ToY, int From, TRect FromRect) override {
    Copies.push_back({false, false, To, ToX, ToY, From, FromRect, {}, {}});
    CRecordingSurface::Copy(To, ToX, ToY, From, FromRect);
  }
  void CopyTransparent(int To, int ToX, int ToY, int From, TRect FromRect, TRGBColor Key) override {
    Copies.push_back({true, false, To, ToX, ToY, From, FromRect, Key, {}});
    CRecordingSurface::CopyTransparent(To, ToX, ToY, From, FromRect, Key);
  }
  void CopyTransparentClipped(int To, int ToX, int ToY, int From, TRect FromRect, TRGBColor Key, TRect Clip) override {
    Copies.push_back({true, true, To, ToX, ToY, From, FromRect, Key, Clip});
    CRecordingSurface::CopyTransparentClipped(To, ToX, ToY, From, FromRect, Key, Clip);
  }
  void clear() {
    Calls.clear();
    Copies.clear();
  }
};

// The fonts and skins of the standard picture file for tests that build GUI
// windows without a fixture of their own: the file is written into a
// temporary application folder and loaded while this lives.
class TStandardPicturesLoaded {
 public:
  TStandardPicturesLoaded() {
    Folder = std::filesystem::temp_directory_path() / ("orvek-pictures-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(Folder);
    OldFolder = ApplicationFolder;
    FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", Folder.c_str());
    tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false),
                          tools::gfx::EncodePictures(GraphicsFixture::StandardPictures()));
    LoadPictureFile();
  }
  ~TStandardPicturesLoaded() {
    FreeGraphics();
    FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", OldFolder.c_str());
    std::error_code Error;
    std::filesystem::remove_all(Folder, Error);
  }

 private:
  std::filesystem::path Folder;
  std::string OldFolder;
};

// The graphics module over a recording surface: the standard picture file
// loaded, the skin table built and the video caches laid out on the
// surface's pages.
class RecordingFixture : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    InitGuiImageRects();
    Surface = new CCopyRecorder;
    SetSurfaceMaker([this](int) { return Surface; });
    ASSERT_EQ(GetCurrentSurface(), Surface);  // which owns it from now on
    WritePictures(StandardPictures());
  }
  void TearDown() override {
    FreeGraphics();
    SurfaceExitInstance();
    SetSurfaceMaker(nullptr);
    curEngine = ENGINE_DIRECTX5;
    FreeGuiImageRects();
    GraphicsFixture::TearDown();
  }
  // Loads both files and lays out the video caches over Pages pages.
  void Load(int Pages = NUMBER_OF_PAGES) {
    if (!std::filesystem::exists(SpritePath())) {
      tools::gfx::SpriteFile File;
      for (int N = 1; N <= 8; ++N)
        File.Sprites.emplace_back(
            tools::gfx::PlainSprite({255, 0, 255}, {static_cast<uint8_t>(N * 20), 10, 10}, {1, 2, 3}));
      WriteSprites(File);
    }
    LoadSpriteFile();
    LoadPictureFile();
    Surface->Pages = Pages;
    InitVideoCaches();
    Surface->clear();
  }
  // The 32-px cell that a copy read from.
  static const TVideoCacheSlot& CellOf(const CCopyRecorder::TCopy& C) {
    for (const TVideoCacheSlot& Slot : VideoCache32.Slots)
      if (SPRITE_SURFACE + Slot.Page == C.From && Slot.X == C.FromRect.x / 32 * 32 && Slot.Y == C.FromRect.y / 32 * 32)
        return Slot;
    throw std::runtime_error("a copy from no cell");
  }
  // The sprite of the cell that a copy read from (0 for other cells).
  static int SpriteOf(const CCopyRecorder::TCopy& C) {
    if (C.From < SPRITE_SURFACE) return 0;
    const TVideoCacheSlot& Cell = CellOf(C);
    return Cell.Item.Type == SPRITE_ITEM ? Cell.Item.SpriteNumber : 0;
  }
  // The picture pixel that each destination pixel of the copies came from,
  // by destination (x, y); a pixel drawn twice is a failure.
  std::map<std::pair<int, int>, std::pair<int, int>> PictureMapping() {
    std::map<std::pair<int, int>, std::pair<int, int>> Mapping;
    for (const CCopyRecorder::TCopy& C : Surface->Copies) {
      const TVideoCacheSlot& Cell = CellOf(C);
      EXPECT_EQ(Cell.Item.Type, PICTURE_ITEM);
      for (int Y = 0; Y < C.FromRect.height; ++Y)
        for (int X = 0; X < C.FromRect.width; ++X) {
          const bool Fresh = Mapping
                                 .emplace(std::make_pair(C.ToX + X, C.ToY + Y),
                                          std::make_pair(Cell.Item.TileX * 32 + C.FromRect.x % 32 + X,
                                                         Cell.Item.TileY * 32 + C.FromRect.y % 32 + Y))
                                 .second;
          EXPECT_TRUE(Fresh) << "drawn twice: " << C.ToX + X << "," << C.ToY + Y;
        }
    }
    return Mapping;
  }

  CCopyRecorder* Surface = nullptr;
};
