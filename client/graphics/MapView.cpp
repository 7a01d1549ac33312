/*
 * Defines the shared flag that requests a full redraw, initially clear.
 */
#include "graphics/MapView.h"

bool MapRedrawNeeded = false;
