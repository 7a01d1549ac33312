// orvek-demopictures FILE: writes the demo world's "Orvek.pic", its skin
// sheet drawn from the client's own skin table.
#include <cstdio>
#include <exception>
#include <vector>

#include "gui/GUI.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvek-demopictures FILE\n");
    return 2;
  }
  try {
    InitGuiImageRects();
    std::vector<tools::gfx::SkinRect> Rects;
    for (int Skin = 0; Skin < NumberOfSkins; ++Skin)
      Rects.push_back({Skins[Skin].x, Skins[Skin].y, Skins[Skin].width, Skins[Skin].height});
    FreeGuiImageRects();
    tools::dat::SaveBytes(argv[1], tools::gfx::EncodePictures(tools::gfx::BuildDemoPictureFile(Rects)));
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "orvek-demopictures: %s\n", Error.what());
    return 1;
  }
  return 0;
}
