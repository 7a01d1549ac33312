/*
 * Fills in the mark and animation of an object instance, sharing a type's animation state or
 * cloning it, and turns colour indices into TRGBColor values.
 */
#include "world/ObjectInstance.h"

#include "support/Utils.h"
#include "world/Light.h"

bool GetMarkColor(int Index, TRGBColor& Color) {
  if (Index == NO_MARK_INDEX) return false;
  Color = GetCubeColor(Index);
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

// NO_MARK_INDEX alone clears Marked. Mark then keeps its previous colour, because GetMarkColor
// returns before writing it.
void TObjectInstance::SetMark(uint8_t MarkByte) { Marked = GetMarkColor(MarkByte, Mark); }

void AppendExceptionValue(std::string& Out, const TObjectInstance& Value) { Out += std::to_string(Value.Type); }
