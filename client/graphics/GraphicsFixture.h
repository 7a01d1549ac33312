// Test fixture of the graphics module: an application and a user folder of
// their own, "Orvek.spr" and "Orvek.pic" written there by the tools'
// writers, and everything the module loaded freed at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "graphics/Graphics.h"
#include "support/Paths.h"
#include "support/MyException.h"
#include "support/Utils.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"

class GraphicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() /
             ("orvek-graphics-" + std::to_string(std::random_device()()) + "-" +
              std::to_string(std::random_device()()));
    std::filesystem::create_directories(Folder / "user");
    std::filesystem::create_directories(Folder / "app");
    ::setenv("XDG_CACHE_HOME", (Folder / "cache").c_str(), 1);
    InitPaths((Folder / "user").c_str());
    FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", (Folder / "app").c_str());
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
  // The client's nine pictures with generated fonts.
  static tools::gfx::PictureFile StandardPictures(uint32_t Signature = 0x50494331) {
    return tools::gfx::BuildPictureFile(SkinRects(), Signature);
  }
  // The skin rectangles the sheet is drawn from.
  static std::vector<tools::gfx::SkinRect> SkinRects() { return {}; }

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

  std::filesystem::path Folder;
};
