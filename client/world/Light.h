// The ambient light of the surface floors: the server sets a target brightness
// and colour, and the shown light creeps towards it by one unit a step (one
// step a second).
#pragma once

#include "world/ObjectInstance.h"

// The index of a mark byte that stands for no mark.
constexpr int NO_MARK_INDEX = 255;

// The colour of a colour-cube index: red (i / 36) x 51, green ((i / 6) mod 6)
// x 51, blue (i mod 6) x 51, for every index. The indices past the cube (216
// to 255) give channels above 255; index 255 gives (357, 0, 153).
TRGBColor GetCubeColor(int Index);
// The colour of index 255, which stands for no mark.
TRGBColor GetNoMarkColor();
// The colour with every channel cut to 0..255, as the screen shows it.
TRGBColor ClampColor(TRGBColor Color);

// Target (-1 brightness: no ambient light known yet) and shown light.
extern int AmbienteTargetBrightness;
extern TRGBColor AmbienteTargetColor;
extern int AmbienteActualBrightness;
extern TRGBColor AmbienteActualColor;

void SetAmbientLight(int Brightness, int ColorIndex);
void StepAmbientLight();
int GetAmbientBrightness();
