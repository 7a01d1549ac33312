// What the game dialogs offer the rest of the client.
#pragma once

#include "world/ObjectInstance.h"

// The colour of an outfit colour index; indices of 133 and above count as 0.
TRGBColor MakeOutfitColor(int Index);
