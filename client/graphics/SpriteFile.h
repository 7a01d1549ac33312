// The sprite file as the connection sequence needs it.
#pragma once

// Reads "Orvek.spr" again (after an update of the file). The sprite module
// is not part of the program yet; until it is, there is nothing to read.
void ReloadSpriteFile();
