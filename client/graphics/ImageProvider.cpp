#include "graphics/ImageProvider.h"

#include "graphics/Graphics.h"
#include "gui/GUI.h"
#include "support/MyException.h"

TImageStatus TImageProvider::getImageState(const std::string& ImageIdentifier) { return TImageStatus(); }

void TImageProvider::requestImage(const std::string& ImageIdentifier) {}

void TImageProvider::loadImage(const std::string& ImageIdentifier, uint8_t* Buffer, int& Width, int& Height) {
  ORVEK_TRY {
    ORVEK_CHECK(Skins!=NULL);
    const TRect& Placeholder = Skins[451];
    DecodePictureTile(SKIN_PICTURE, Placeholder.x / 32, Placeholder.y / 32, Buffer, true);
    Width = Height = 32;
  }
  ORVEK_CATCH("ImageIdentifier.c_str()", ImageIdentifier.c_str(), "", 0)
}
