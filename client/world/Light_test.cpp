/*
 * Checks the colour formula and the movement of the shown light by setting targets and counting
 * steps. The light lives in globals shared by these tests, so those that use it call ResetLight
 * first. That sets the target to 0, not -1, so the first light set afterwards creeps.
 */
#include "world/Light.h"

#include <gtest/gtest.h>

#include "support/MyException.h"

namespace {

void ResetLight() {
  AmbienteTargetBrightness = 0;
  AmbienteActualBrightness = 0;
  AmbienteTargetColor = TRGBColor();
  AmbienteActualColor = TRGBColor();
}

TRGBColor Color(int Red, int Green, int Blue) {
  TRGBColor C;
  C.Red = Red;
  C.Green = Green;
  C.Blue = Blue;
  return C;
}

TEST(AmbientLight, CubeColours) {
  EXPECT_EQ(GetCubeColor(0), Color(0, 0, 0));
  EXPECT_EQ(GetCubeColor(36), Color(51, 0, 0));
  EXPECT_EQ(GetCubeColor(1), Color(0, 0, 51));
  EXPECT_EQ(GetCubeColor(215), Color(255, 255, 255));
  // Past the cube the formula goes on: channels above 255, and 255, the
  // index of no mark, apart from all others.
  EXPECT_EQ(GetCubeColor(216), Color(306, 0, 0));
  EXPECT_EQ(GetCubeColor(254), Color(357, 0, 102));
  EXPECT_EQ(GetCubeColor(255), Color(357, 0, 153));
  EXPECT_EQ(GetNoMarkColor(), Color(357, 0, 153));
  // Guards the use of index 255 as no mark: no other mark byte may give the same colour.
  for (int Index = 0; Index <= 254; ++Index) EXPECT_NE(GetCubeColor(Index), GetNoMarkColor()) << Index;
  EXPECT_EQ(ClampColor(GetCubeColor(254)), Color(255, 0, 102));
  EXPECT_EQ(ClampColor(Color(-4, 300, 7)), Color(0, 255, 7));
}

TEST(AmbientLight, CreepsOneUnitAStep) {
  ResetLight();
  SetAmbientLight(40, 0);
  for (int i = 0; i < 40; ++i) StepAmbientLight();
  EXPECT_EQ(GetAmbientBrightness(), 40);
  // Index 103, which is 2, 5, 1 in base 6.
  SetAmbientLight(250, 36 * 2 + 6 * 5 + 1);  // (102, 255, 51)
  StepAmbientLight();
  EXPECT_EQ(GetAmbientBrightness(), 41);
  EXPECT_EQ(AmbienteActualColor, Color(1, 1, 1));
  // With the step above this makes 210: brightness goes from 40 to 250, green reaches 210, and red
  // and blue have already stopped at their targets.
  for (int i = 1; i < 210; ++i) StepAmbientLight();
  EXPECT_EQ(GetAmbientBrightness(), 250);
  EXPECT_EQ(AmbienteActualColor, Color(102, 210, 51));
  // Green still lacks 45 to reach 255; the other channels must stay where they are.
  for (int i = 0; i < 45; ++i) StepAmbientLight();
  EXPECT_EQ(AmbienteActualColor, Color(102, 255, 51));
  SetAmbientLight(249, 0);
  StepAmbientLight();
  EXPECT_EQ(GetAmbientBrightness(), 249);
  EXPECT_EQ(AmbienteActualColor, Color(101, 254, 50));
}

// Walks through the -1 state. Setting -1 over a known target lets the light fade, setting it again
// shows 0, and the next real value, 120, appears without a step. The value 10 after that has a
// known target before it, so the shown light stays at 120 until a step is made.
TEST(AmbientLight, FirstValueAfterTheResetIsShownAtOnce) {
  ResetLight();
  SetAmbientLight(200, 215);
  StepAmbientLight();
  SetAmbientLight(-1, 0);
  // Until the server's value arrives the light only fades, never below 0.
  for (int i = 0; i < 300; ++i) StepAmbientLight();
  EXPECT_EQ(GetAmbientBrightness(), 0);
  SetAmbientLight(-1, 0);
  EXPECT_EQ(GetAmbientBrightness(), 0);
  SetAmbientLight(120, 36);
  EXPECT_EQ(GetAmbientBrightness(), 120);
  EXPECT_EQ(AmbienteActualColor, Color(51, 0, 0));
  SetAmbientLight(10, 0);
  EXPECT_EQ(GetAmbientBrightness(), 120);
}

TEST(AmbientLight, NegativeBrightnessFailsItsCheck) {
  ResetLight();
  AmbienteActualBrightness = -1;
  EXPECT_THROW(GetAmbientBrightness(), TMyException);
  // A step first lifts a negative brightness to 0, after which the getter works again.
  StepAmbientLight();
  EXPECT_EQ(GetAmbientBrightness(), 0);
}

TEST(AmbientLight, MaxTakesTheLargerComponents) {
  TRGBColor A = Color(10, 200, 30);
  // Both the changed object and the returned copy are checked; blue is equal on both sides and
  // stays 30.
  const TRGBColor Result = A.Max(Color(50, 100, 30));
  EXPECT_EQ(A, Color(50, 200, 30));
  EXPECT_EQ(Result, Color(50, 200, 30));
}

}  // namespace
