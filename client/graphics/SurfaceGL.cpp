#include "graphics/SurfaceGL.h"

bool ProbeOpenGL(TWindowHandle) { return false; }
