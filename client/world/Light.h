// The ambient light of the surface floors: the server sets a target brightness
// and colour, and the shown light creeps towards it by one unit a step (one
// step a second).
#pragma once

#include "world/ObjectInstance.h"

// The colour of a colour-cube index: red (i / 36) x 51, green ((i / 6) mod 6)
// x 51, blue (i mod 6) x 51. Index 255 stands for no mark and gives
// (357, 0, 153), outside the colour range; the indices 216 to 254 lie outside
// the cube as well and stand for no mark in the same way, so they give the
// colour of index 255.
TRGBColor GetCubeColor(int Index);
// The colour of index 255, which stands for no mark.
TRGBColor GetNoMarkColor();

// Target (-1 brightness: no ambient light known yet) and shown light.
extern int AmbienteTargetBrightness;
extern TRGBColor AmbienteTargetColor;
extern int AmbienteActualBrightness;
extern TRGBColor AmbienteActualColor;

void SetAmbientLight(int Brightness, int ColorIndex);
void StepAmbientLight();
int GetAmbientBrightness();
