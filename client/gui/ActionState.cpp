#include "gui/ActionState.h"

#include <cstdlib>

#include "shell/GameControl.h"
#include "support/Utils.h"

namespace {
int ActionState = ACTIONSTATE_NONE;

void SetPicked(TPickedObject& Record, const TObjectInstance& Object, int X, int Y, int Z, int StackPos) {
  Record.Object = Object;
  Record.X = X;
  Record.Y = Y;
  Record.Z = Z;
  Record.StackPos = StackPos;
}

const TObjectInstance& GetPicked(const TPickedObject& Record, int& X, int& Y, int& Z, int& StackPos) {
  X = Record.X;
  Y = Record.Y;
  Z = Record.Z;
  StackPos = Record.StackPos;
  return Record.Object;
}
}  // namespace

int DefaultCursorKind = CURSOR_ARROW;
TPickedObject DraggedObject;
TPickedObject LookedObject;
TPickedObject UsedObject;
int DragStartX = 0;
int DragStartY = 0;
std::vector<std::string> TooltipLines;
int TooltipX = 0;
int TooltipY = 0;

int GetActionState() { return ActionState; }

void SetActionState(int State) { ActionState = State; }

int GetBlinkPhase() { return static_cast<int>((TimerTicks / 3) & 1); }

int GetMouseCursorKind() {
  switch (ActionState) {
    case ACTIONSTATE_LENS_HELP:
      return CURSOR_HELP;
    case ACTIONSTATE_DRAG:
      return CURSOR_DRAG;
    case ACTIONSTATE_USE_WITH:
    case ACTIONSTATE_SELECT_HOTKEY_OBJECT:
    case ACTIONSTATE_TRADE_WITH:
      return CURSOR_TARGET;
    default:
      return DefaultCursorKind;
  }
}

void ResetDragSource(int X, int Y) {
  DragStartX = X;
  DragStartY = Y;
  DraggedObject.Object = TObjectInstance();
}

void SetDraggedObject(const TObjectInstance& Object, int X, int Y, int Z, int StackPos) {
  SetPicked(DraggedObject, Object, X, Y, Z, StackPos);
}

void UpdateDragState(int X, int Y) {
  if (ActionState == ACTIONSTATE_DRAG || DraggedObject.Object.Type == 0) return;
  if (std::llabs(int64_t{X} - DragStartX) > 3 || std::llabs(int64_t{Y} - DragStartY) > 3)
    ActionState = ACTIONSTATE_DRAG;
}

const TObjectInstance& GetDraggedObject(int& X, int& Y, int& Z, int& StackPos) {
  return GetPicked(DraggedObject, X, Y, Z, StackPos);
}

void SetLookedObject(const TObjectInstance& Object, int X, int Y, int Z, int StackPos) {
  SetPicked(LookedObject, Object, X, Y, Z, StackPos);
}

const TObjectInstance& GetLookedObject(int& X, int& Y, int& Z, int& StackPos) {
  return GetPicked(LookedObject, X, Y, Z, StackPos);
}

void SetUsedObject(const TObjectInstance& Object, int X, int Y, int Z, int StackPos) {
  SetPicked(UsedObject, Object, X, Y, Z, StackPos);
}

const TObjectInstance& GetUsedObject(int& X, int& Y, int& Z, int& StackPos) {
  return GetPicked(UsedObject, X, Y, Z, StackPos);
}

void ClearPickedObjects() {
  DraggedObject = TPickedObject();
  LookedObject = TPickedObject();
  UsedObject = TPickedObject();
}

void SetTooltipText(const std::string& Text) {
  TooltipLines.clear();
  if (!Text.empty()) TooltipLines = SplitString(Text, '\n');
}
