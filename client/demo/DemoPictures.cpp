// orvek-demopictures FOLDER: writes the demo world's three data files into
// FOLDER: "Orvek.dat" (the test world's object types and the market's),
// "Orvek.spr" (pictures drawn for those types) and "Orvek.pic", whose skin
// sheet is drawn from the client's own skin table.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "gui/GUI.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/DemoSprites.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"
#include "tools/datfile/TestWorld.h"
#include "tools/game/DemoMarket.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvek-demopictures FOLDER\n");
    return 2;
  }
  try {
    const std::string Folder = argv[1];
    InitGuiImageRects();
    std::vector<tools::gfx::SkinRect> Rects;
    for (int Skin = 0; Skin < NumberOfSkins; ++Skin)
      Rects.push_back({Skins[Skin].x, Skins[Skin].y, Skins[Skin].width, Skins[Skin].height});
    FreeGuiImageRects();
    const tools::dat::File Types = tools::game::DemoWorldTypes();
    tools::dat::Save(Folder + "/Orvek.dat", Types);
    tools::dat::SaveBytes(Folder + "/Orvek.spr", tools::gfx::EncodeSprites(tools::gfx::BuildDemoSprites(Types)));
    tools::dat::SaveBytes(Folder + "/Orvek.pic", tools::gfx::EncodePictures(tools::gfx::BuildDemoPictureFile(Rects)));
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "orvek-demopictures: %s\n", Error.what());
    return 1;
  }
  return 0;
}
