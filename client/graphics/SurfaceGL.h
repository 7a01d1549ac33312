// The OpenGL engine, as far as the engine choice needs it.
#pragma once

#include "graphics/Surface.h"

// Whether the OpenGL driver of the window can run the OpenGL engine; fills
// OpenGLRendererText, OpenGLVersionText and OpenGLExtensionsText. The
// engine is not part of the program yet: until it is, OpenGL is never
// usable and the texts stay empty.
bool ProbeOpenGL(TWindowHandle Window);
