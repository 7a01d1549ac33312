// The input state between the controller's input routing and the windows,
// beside the action state word (support/ActionStateWord.h): the pointer, the
// blink phase, the cursor kind, the records of the object that a left press
// may drag and of the objects that a right click looks at or uses, and the
// tooltip beside a resting mouse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/ActionStateWord.h"
#include "world/ObjectInstance.h"

// The input state that the controller's input routing keeps and the windows
// read.
//
// The pointer in client coordinates as the input routing last stored it (may
// be negative outside the client area).
extern int MouseX;
extern int MouseY;
// Whether the last key code equals the one before it (the console reads
// that).
extern bool SameKey;
// The creature under the pointer at the last right click on the map; 0
// after a right click on an object in a container or the inventory.
extern uint32_t RightClickCreature;
// The mouse action repeated while the left button is held (6), and the
// timer tick at which the button went down.
extern int AutoRepeatAction;
extern int64_t AutoRepeatStartTick;

// (TimerTicks / 3) AND 1: flips every 300 ms.
int GetBlinkPhase();

// Cursor kinds: the arrow, the vertical resize arrows, busy, the target
// cursor (4 and 5) and the help cursor. The frame draws skin k for kind k
// when the client draws its own pointer.
enum ECursorKind : int {
  CURSOR_ARROW = 1,
  CURSOR_RESIZE_VERTICAL = 2,
  CURSOR_BUSY = 3,
  CURSOR_TARGET = 4,
  CURSOR_DRAG = 5,
  CURSOR_HELP = 6,
};
// The kind shown when no action asks for another; the controller sets it
// to CURSOR_ARROW before every mouse move, a resize handle under the
// pointer to CURSOR_RESIZE_VERTICAL.
extern int DefaultCursorKind;
// 6 in lens help, 5 while dragging, 4 while a pick is pending (states 7 to
// 9), else DefaultCursorKind.
int GetMouseCursorKind();

// An object picked by the mouse and its place: a map position, or X =
// 0xFFFF with Y the body position or 64 + a container number and Z the
// slot; StackPos is the position in the field's stack or the container
// slot. Empty: an object of type 0.
struct TPickedObject {
  TObjectInstance Object;
  int X = 0;
  int Y = 0;
  int Z = 0;
  int StackPos = 0;
};
extern TPickedObject DraggedObject;
extern TPickedObject LookedObject;
extern TPickedObject UsedObject;
// Where a drop of part of a stack goes, stored by the drop handler for the
// "Move Objects" dialog: a map position, or X = 0xFFFF for a place in the
// inventory or a container (Y and Z as in TPickedObject).
struct TDropDestination {
  int X = 0;
  int Y = 0;
  int Z = 0;
};
extern TDropDestination DropDestination;
// The mouse position of the last left press in state 0.
extern int DragStartX;
extern int DragStartY;

// A left press in state 0: the drag start point, and no dragged object (its
// place stays).
void ResetDragSource(int X, int Y);
void SetDraggedObject(const TObjectInstance& Object, int X, int Y, int Z, int StackPos);
// While the left button is held (state 1): with a dragged object, a move
// of more than 3 pixels from the press point in either direction starts the
// drag (state 6).
void UpdateDragState(int X, int Y);
const TObjectInstance& GetDraggedObject(int& X, int& Y, int& Z, int& StackPos);
// The dragged object dropped on (ToX, ToY, ToZ): one object when it is not a
// stack of two or more or Shift is held, the whole stack with Ctrl, else the
// destination is stored for the "Move Objects" dialog, which is asked for.
void DropDraggedObject(int ToX, int ToY, int ToZ, int Modifiers);
void SetLookedObject(const TObjectInstance& Object, int X, int Y, int Z, int StackPos);
const TObjectInstance& GetLookedObject(int& X, int& Y, int& Z, int& StackPos);
void SetUsedObject(const TObjectInstance& Object, int X, int Y, int Z, int StackPos);
const TObjectInstance& GetUsedObject(int& X, int& Y, int& Z, int& StackPos);
// Empties all three records (the client status start).
void ClearPickedObjects();

// The tooltip's lines (none: no tooltip) and its anchor, the mouse position
// at which the timer tick found it set.
extern std::vector<std::string> TooltipLines;
extern int TooltipX;
extern int TooltipY;
// Splits Text at every line feed (a final one adds no empty line); an empty
// text hides the tooltip.
void SetTooltipText(const std::string& Text);
// The box above the anchor, kept inside the main window, on SCREEN_SURFACE.
void DrawTooltip();
