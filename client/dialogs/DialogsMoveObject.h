// "Move Objects": how many of a dragged stack go to the drop's destination.
#pragma once

#include "gui/DialogElements.h"

// Copies the dragged object, its place and the drop destination when it is
// built; "Ok" (event 1) sends one move of the slider's amount.
class CMoveObjectsDialog : public CGUIComposite {
 public:
  CMoveObjectsDialog();
  // The object with the chosen count, then the children.
  void draw(int Surface, int X, int Y) override;
  void handleKey(int Key) override;
  void handleEvent(int EventID) override;

  TObjectInstance Object;
  int FromX = 0, FromY = 0, FromZ = 0, StackPosition = 0;
  int ToX = 0, ToY = 0, ToZ = 0;
  int Count = 0;
  int LastDigit = 0;
  CGUIButtonSlider* Amount = nullptr;
};
