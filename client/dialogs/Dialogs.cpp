#include "dialogs/Dialogs.h"

#include "support/Utils.h"

TRGBColor MakeOutfitColor(int Index) {
  TRGBColor Color;
  OutfitColorToRGB(Index, Color.Red, Color.Green, Color.Blue);
  return Color;
}
