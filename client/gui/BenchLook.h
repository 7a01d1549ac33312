// Benchmarks that build GUI windows: the fonts and skins of the standard
// picture file, written into a temporary folder, and the look record, set up
// once for the whole run.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "graphics/Graphics.h"
#include "gui/GUI.h"
#include "support/Paths.h"
#include "support/Utils.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"

namespace bench {

class TLook {
 public:
  explicit TLook(const std::string& Name) {
    Root = std::filesystem::temp_directory_path() / Name;
    std::filesystem::create_directories(Root / "user");
    InitPaths((Root / "user").c_str());
    FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", Root.c_str());
    InitGuiImageRects();
    std::vector<tools::gfx::SkinRect> Rects;
    for (int Skin = 0; Skin < LASTSKIN; ++Skin)
      Rects.push_back({Skins[Skin].x, Skins[Skin].y, Skins[Skin].width, Skins[Skin].height});
    tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false),
                          tools::gfx::EncodePictures(tools::gfx::BuildPictureFile(Rects)));
    LoadPictureFile();
    InitGUILook();
  }
  ~TLook() {
    FreeGraphics();
    FreeGuiImageRects();
    std::error_code Ignored;
    std::filesystem::remove_all(Root, Ignored);
  }

 private:
  std::filesystem::path Root;
};

}  // namespace bench
