/*
 * Keeps the mouse's drag, pick, cursor and tooltip state in globals, with small functions over
 * them. A left press goes through ResetDragSource and then SetDraggedObject; UpdateDragState turns
 * enough movement into the drag state, and DropDraggedObject reads the same record to send the
 * move or ask for a count. The tooltip text is split when set and laid out anew at each draw.
 */
#include "gui/ActionState.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/Graphics.h"
#include "graphics/Surface.h"
#include "gui/GUI.h"
#include "gui/ScreenHooks.h"
#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"
#include "support/TimerTicks.h"
#include "support/Utils.h"
#include "world/Objects.h"

namespace {

void SetPicked(TPickedObject& Record, const TObjectInstance& Object, int X, int Y, int Z, int StackPos) {
  Record.Object = Object;
  Record.X = X;
  Record.Y = Y;
  Record.Z = Z;
  Record.StackPos = StackPos;
}

// Writes the place even when the record holds no object, so callers test the returned Type. The
// reference points into the global record: a later set or clear of that record changes what it
// shows.
const TObjectInstance& GetPicked(const TPickedObject& Record, int& X, int& Y, int& Z, int& StackPos) {
  X = Record.X;
  Y = Record.Y;
  Z = Record.Z;
  StackPos = Record.StackPos;
  return Record.Object;
}
}  // namespace

int MouseX = 0;
int MouseY = 0;
bool SameKey = false;
uint32_t RightClickCreature = 0;
int AutoRepeatAction = 0;
int64_t AutoRepeatStartTick = 0;

int DefaultCursorKind = CURSOR_ARROW;
TPickedObject DraggedObject;
TPickedObject LookedObject;
TPickedObject UsedObject;
TDropDestination DropDestination;
int DragStartX = 0;
int DragStartY = 0;
std::vector<std::string> TooltipLines;
int TooltipX = 0;
int TooltipY = 0;

// Ticks 0 to 2 give 0, 3 to 5 give 1, 6 gives 0 again.
int GetBlinkPhase() { return static_cast<int>((TimerTicks / 3) & 1); }

int GetMouseCursorKind() {
  switch (GetActionState()) {
    case ACTIONSTATE_LENS_HELP: return CURSOR_HELP;
    case ACTIONSTATE_DRAG: return CURSOR_DRAG;
    case ACTIONSTATE_USE_WITH:
    case ACTIONSTATE_SELECT_HOTKEY_OBJECT:
    case ACTIONSTATE_TRADE_WITH: return CURSOR_TARGET;
    default: return DefaultCursorKind;
  }
}

// Must run before SetDraggedObject for the same press, or it would wipe the object just stored.
void ResetDragSource(int X, int Y) {
  DragStartX = X;
  DragStartY = Y;
  DraggedObject.Object = TObjectInstance();
}

void SetDraggedObject(const TObjectInstance& Object, int X, int Y, int Z, int StackPos) {
  SetPicked(DraggedObject, Object, X, Y, Z, StackPos);
}

void UpdateDragState(int X, int Y) {
  if (GetActionState() == ACTIONSTATE_DRAG || DraggedObject.Object.Type == 0) return;
  // Each axis is tested alone: from a press at (100, 200), (103, 203) is no drag yet and (104,
  // 200) is one. The 64-bit subtraction keeps coordinates far apart from overflowing int.
  if (std::llabs(int64_t{X} - DragStartX) > 3 || std::llabs(int64_t{Y} - DragStartY) > 3)
    SetActionState(ACTIONSTATE_DRAG);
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

// Unlike ResetDragSource this also zeroes the places.
void ClearPickedObjects() {
  DraggedObject = TPickedObject();
  LookedObject = TPickedObject();
  UsedObject = TPickedObject();
}

void SetTooltipText(const std::string& Text) {
  TooltipLines.clear();
  if (!Text.empty()) TooltipLines = SplitString(Text, '\n');
}

// The first line's height serves for all lines, with spacing above, between and below them: two
// lines of 14 with spacing 2 make a box 2 * 14 + 3 * 2 = 34 high. The width is limited before X,
// because the right bound of X is computed from it.
void DrawTooltip() {
  ORVEK_TRY {
    if (TooltipLines.empty()) return;
    const auto& Look = SkinProperties.Tooltip;
    const int Font = Look.TextStyle.FontNumber;
    const int Spacing = Look.Spacing;
    const int Lines = static_cast<int>(TooltipLines.size());
    const int LineHeight = GetTextHeight(Font, TooltipLines[0].c_str());
    const int BoxHeight = Lines * LineHeight + (Lines + 1) * Spacing;
    int BoxWidth = 0;
    for (const std::string& Line : TooltipLines)
      BoxWidth = std::max(BoxWidth, GetTextWidth(Font, Line.c_str()) + 2 * Spacing);
    int X = TooltipX;
    int Y = TooltipY - BoxHeight;
    Clamp(BoxWidth, 0, MainWindowWidth);
    Clamp(X, 0, MainWindowWidth - BoxWidth - 1);
    Clamp(Y, 0, MainWindowHeight - BoxHeight - 1);
    CSurface* Surface = GetCurrentSurface();
    const TRect Box{X, Y, BoxWidth, BoxHeight};
    Surface->FillRectangle(SCREEN_SURFACE, Box, Look.BackgroundColor.Red, Look.BackgroundColor.Green,
                           Look.BackgroundColor.Blue, 255);
    Surface->DrawFrame(SCREEN_SURFACE, Box, 1, Look.FrameColor.Red, Look.FrameColor.Green, Look.FrameColor.Blue);
    for (int i = 0; i < Lines; ++i)
      PrintText(SCREEN_SURFACE, X + Spacing, Y + Spacing + i * (LineHeight + Spacing), Look.TextStyle,
                TooltipLines[static_cast<size_t>(i)].c_str());
  }
  ORVEK_CATCH0()
}

void DropDraggedObject(int ToX, int ToY, int ToZ, int Modifiers) {
  int sx = 0, sy = 0, sz = 0, StackPos = 0;
  const TObjectInstance Object = GetDraggedObject(sx, sy, sz, StackPos);
  if (Object.Type == 0) return;
  int Count = 1;
  // Shift wins when both keys are held: a stack of 5 then moves one object, not 5.
  if (GetObjectFlag(Object, CUMULATIVE) && Object.Data >= 2 && (Modifiers & GUIKEY_SHIFT) == 0) {
    if ((Modifiers & GUIKEY_CTRL) == 0) {
      // Stored before the message is queued, so the destination is in place when the dialog is
      // handled.
      DropDestination = TDropDestination{ToX, ToY, ToZ};
      GUIMessageQueue.PushMessage({MSG_MOVE_OBJECTS_DIALOG, 0, 0});
      return;
    }
    Count = Object.Data;
  }
  SendMoveObject(sx, sy, sz, Object.Type, StackPos, ToX, ToY, ToZ, Count);
}
