#include "world/ObjectInstance.h"

#include "support/Utils.h"

bool GetMarkColor(int Index, TRGBColor& Color) {
  // Only 0..215 lie in the cube; anything above would give colours past 255.
  if (Index < 0 || Index >= 216) return false;
  Color.Red = Index / 36 * 51;
  Color.Green = Index / 6 % 6 * 51;
  Color.Blue = Index % 6 * 51;
  return true;
}

TRGBColor MakeOutfitColor(int Index) {
  TRGBColor Color;
  OutfitColorToRGB(Index, Color.Red, Color.Green, Color.Blue);
  return Color;
}

void TObjectInstance::SetAnimation(const TAnimationRef& TypeAnimation, bool Share) {
  if (!TypeAnimation) {
    Animation.reset();
  } else if (TypeAnimation->GetAnimationType() == ANIMATION_SYNCHRON || Share) {
    Animation = TypeAnimation;
  } else {
    Animation = new TAnimation(*TypeAnimation);
  }
}

void TObjectInstance::UpdateAnimation(int64_t Now) {
  if (Animation) Animation->Update(Now, 0);
}

void TObjectInstance::SetMark(uint8_t MarkByte) { Marked = GetMarkColor(MarkByte, Mark); }

void AppendExceptionValue(std::string& Out, const TObjectInstance& Value) {
  Out += std::to_string(Value.Type);
}
