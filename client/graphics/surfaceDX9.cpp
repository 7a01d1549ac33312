#include "graphics/surfaceDX9.h"

bool LoadDirect3D() { return false; }
