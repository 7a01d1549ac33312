#include "world/Light.h"

#include "support/MyException.h"

int AmbienteTargetBrightness = 0;
TRGBColor AmbienteTargetColor;
int AmbienteActualBrightness = 0;
TRGBColor AmbienteActualColor;

namespace {

constexpr int NO_MARK_INDEX = 255;
constexpr int CUBE_COLORS = 216;

TRGBColor CubeFormula(int Index) {
  TRGBColor Color;
  Color.Red = Index / 36 * 51;
  Color.Green = Index / 6 % 6 * 51;
  Color.Blue = Index % 6 * 51;
  return Color;
}

void StepTowards(int& Value, int Target) {
  if (Value < Target)
    ++Value;
  else if (Value > Target)
    --Value;
}

}  // namespace

TRGBColor GetNoMarkColor() { return CubeFormula(NO_MARK_INDEX); }

TRGBColor GetCubeColor(int Index) {
  if (Index >= 0 && Index < CUBE_COLORS) return CubeFormula(Index);
  return GetNoMarkColor();
}

TRGBColor TRGBColor::Max(const TRGBColor& Other) {
  if (Other.Red > Red) Red = Other.Red;
  if (Other.Green > Green) Green = Other.Green;
  if (Other.Blue > Blue) Blue = Other.Blue;
  return *this;
}

void SetAmbientLight(int Brightness, int ColorIndex) {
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
