// One thing lying somewhere: an object on a field, in a container, at a body
// position or in a dialog, or a creature on a field. A small value type;
// copies share one animation state.
#pragma once

#include <cstdint>
#include <string>

#include "world/Animation.h"

// Type id of a creature standing on a field.
constexpr int CREATURE = 99;

struct TRGBColor {
  int32_t Red = 0;
  int32_t Green = 0;
  int32_t Blue = 0;
  bool operator==(const TRGBColor&) const = default;
  // Each component becomes the larger of its own and Other's; returns a copy
  // of the result (world/Light.cpp).
  TRGBColor Max(const TRGBColor& Other);
};

// A mark byte: 255 stands for no mark (false, Color unchanged); any other
// index gives its colour-cube colour (GetCubeColor, world/Light.h) and true.
bool GetMarkColor(int Index, TRGBColor& Color);

// The colour of an outfit colour index (OutfitColorToRGB); indices of 133 and
// above count as 0.
TRGBColor MakeOutfitColor(int Index);

class TObjectInstance {
 public:
  TObjectInstance() = default;
  TObjectInstance(int Type, int Data) : Data(Data), Type(Type) {}
  // Copies share the animation state (one more reference), never clone it.
  TObjectInstance(const TObjectInstance&) = default;
  TObjectInstance& operator=(const TObjectInstance&) = default;
  TObjectInstance(TObjectInstance&&) = default;
  TObjectInstance& operator=(TObjectInstance&&) = default;

  // Takes the animation state of a type's frame group: none for a type of a
  // single phase; the type's own state when it is synchronous or Share is
  // true; else a private, restarted copy of it.
  void SetAnimation(const TAnimationRef& TypeAnimation, bool Share);
  // Advances the animation state, if any, to Now with no step duration.
  void UpdateAnimation(int64_t Now);
  // Sets the mark from its byte in a server packet: an index of the colour
  // cube marks the object; 216 to 255 leave it unmarked and Mark unchanged.
  void SetMark(uint8_t MarkByte);
  // Reads the bytes that follow the object's type in a server packet: the
  // mark, the count or fluid when the type carries one, the animation phase
  // when the type has several (protocol/MapPackets.cpp).
  void ReadDetails();

  int32_t HangDirection = 0;  // 0, or HOOK1 (19) / HOOK2 (20) of the wall it hangs on
  int32_t Data = 0;           // count, fluid type or creature id
  int32_t Type = 0;           // object type id (100 up), CREATURE, or 0 for none
  TRGBColor Mark;
  bool Marked = false;
  TAnimationRef Animation;
};

// Exception texts print an object instance as its type id.
void AppendExceptionValue(std::string& Out, const TObjectInstance& Value);
