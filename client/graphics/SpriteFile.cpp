#include "graphics/SpriteFile.h"

void ReloadSpriteFile() {}
