/*
 * Holds the target and the shown ambient light as globals and moves the second towards the first.
 * SetAmbientLight sets the target; StepAmbientLight, called repeatedly, changes brightness and
 * each colour channel by at most one. A target brightness of -1 means that no light is known, and
 * the next value set after it is shown at once instead of being approached.
 */
#include "world/Light.h"

#include "support/MyException.h"

int AmbienteTargetBrightness = 0;
TRGBColor AmbienteTargetColor;
int AmbienteActualBrightness = 0;
TRGBColor AmbienteActualColor;

namespace {

void StepTowards(int& Value, int Target) {
  if (Value < Target)
    ++Value;
  else if (Value > Target)
    --Value;
}

}  // namespace

TRGBColor GetCubeColor(int Index) {
  TRGBColor Color;
  // Reads the index as three base-6 digits, each scaled by 51: index 113 is 3, 0, 5 and gives
  // (153, 0, 255).
  Color.Red = Index / 36 * 51;
  Color.Green = Index / 6 % 6 * 51;
  Color.Blue = Index % 6 * 51;
  return Color;
}

TRGBColor GetNoMarkColor() { return GetCubeColor(NO_MARK_INDEX); }

TRGBColor ClampColor(TRGBColor Color) {
  Clamp(Color.Red, 0, 255);
  Clamp(Color.Green, 0, 255);
  Clamp(Color.Blue, 0, 255);
  return Color;
}

// Changes this colour channel by channel and returns a copy of the result.
TRGBColor TRGBColor::Max(const TRGBColor& Other) {
  if (Other.Red > Red) Red = Other.Red;
  if (Other.Green > Green) Green = Other.Green;
  if (Other.Blue > Blue) Blue = Other.Blue;
  return *this;
}

void SetAmbientLight(int Brightness, int ColorIndex) {
  // Saved before the target is overwritten, since the old value decides whether the new light
  // jumps or creeps.
  const int OldTarget = AmbienteTargetBrightness;
  AmbienteTargetBrightness = Brightness;
  AmbienteTargetColor = GetCubeColor(ColorIndex);
  if (OldTarget == -1) {
    // Shown at once; never below 0, which the drawing could not show.
    AmbienteActualBrightness = AmbienteTargetBrightness < 0 ? 0 : AmbienteTargetBrightness;
    AmbienteActualColor = AmbienteTargetColor;
  }
}

void StepAmbientLight() {
  // The shown brightness never goes below 0: between the world-entry reset
  // (target -1) and the next ambient-light packet the drawing still reads it.
  const int Target = AmbienteTargetBrightness < 0 ? 0 : AmbienteTargetBrightness;
  if (AmbienteActualBrightness < 0) AmbienteActualBrightness = 0;
  StepTowards(AmbienteActualBrightness, Target);
  StepTowards(AmbienteActualColor.Red, AmbienteTargetColor.Red);
  StepTowards(AmbienteActualColor.Green, AmbienteTargetColor.Green);
  StepTowards(AmbienteActualColor.Blue, AmbienteTargetColor.Blue);
}

int GetAmbientBrightness() {
  ORVEK_CHECK(AmbienteActualBrightness>=0);
  return AmbienteActualBrightness;
}
