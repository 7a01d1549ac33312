// What the receive functions tell the map view.
#pragma once

// Set to have the whole map view drawn anew on the next frame.
extern bool MapRedrawNeeded;
