// The map window's input: a point of the component becomes a window field,
// a floor and an object or creature there; buttons with modifiers become
// game commands or GUI messages; the key shortcuts and the help lens.
//
// Two states of the world that the server can bring about make a handler do
// nothing rather than fail: the player's creature is missing (before the
// first map description, or after its record went to another creature),
// and the object a use takes is a creature (a creature at stack position 0
// of a field without ground).
#include <algorithm>

#include "chat/Talkboxes.h"
#include "graphics/MapWindow.h"
#include "gui/ActionState.h"
#include "gui/Help.h"
#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "protocol/TalkModes.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/TextSink.h"
#include "support/Utils.h"
#include "world/Creatures.h"
#include "world/FieldQueries.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"
#include "world/Walking.h"
#include "world/tcontainerview.h"

namespace {

// Type 0 is the empty object, as returned when a field has nothing suitable, so its flags are
// never looked up.
bool HasTypeFlag(const TObjectInstance& Object, int Flag) { return Object.Type != 0 && GetObjectFlag(Object, Flag); }

// LOOKTHROUGH overrides the other two flags: a STACKCLASS2 object that also has it does not stop
// the floor search in screenToField.
bool ShowsFloor(const TObjectInstance& Object) {
  return (HasTypeFlag(Object, BANK) || HasTypeFlag(Object, STACKCLASS2)) && !HasTypeFlag(Object, LOOKTHROUGH);
}

// Some object of the window field, in display order, shows the floor.
bool FieldShowsFloor(int x, int y, int z) {
  TMapPoint& Point = GetMapPoint(x, y, z);
  for (int i = 0; i < Point.getObjectCount(); ++i)
    if (ShowsFloor(Point.getObject(Point.getOrder(i)))) return true;
  return false;
}

// An ID of 0 means no player is set, and GetCreature may still find no record for any other ID.
// Callers must allow for null in both cases.
TCreature* PlayerCreature() {
  const uint32_t ID = GetPlayerID();
  return ID != 0 ? GetCreature(ID) : nullptr;
}

void PostMessage(int Type) { GUIMessageQueue.PushMessage({Type, 0, 0}); }

// A picked object of the window field (x, y, z) with its world position.
void Pick(void (*Set)(const TObjectInstance&, int, int, int, int), const TObjectInstance& Object, int x, int y, int z,
          int StackPos) {
  // The coordinates are copies, so converting them here leaves the caller's window field intact.
  // handleRightButtonUp relies on this when it picks twice from the same x, y, z.
  WindowToWorld(x, y, z);
  Set(Object, x, y, z, StackPos);
}

}  // namespace

// ---------------------------------------------------------------------------
// Geometry.

bool CMapWindow::screenToField(int MouseX, int MouseY, int& FieldX, int& FieldY, int& FloorZ) {
  // The outputs are zeroed before the first return, so a failed call leaves 0, 0, 0. The size test
  // below also keeps the stretched branch from dividing by zero.
  FieldX = FieldY = FloorZ = 0;
  const TCreature* Player = PlayerCreature();
  if (Player == nullptr || Width <= 0 || Height <= 0) return false;
  const int WalkX = Player->GetWalkOffsetX(), WalkY = Player->GetWalkOffsetY();
  if (stretched()) {
    // Scales the point to view pixels, multiplying first to keep precision, then adds the walk
    // offset. The first visible field is number 1, hence the + 1. In a map 960 wide, MouseX 480
    // becomes 240, and 240 / 32 + 1 is field 8.
    FieldX = (MouseX * MAP_VIEW_WIDTH / Width + WalkX) / 32 + 1;
    FieldY = (MouseY * MAP_VIEW_HEIGHT / Height + WalkY) / 32 + 1;
  } else {
    // Without stretching the view is centred in the component. At width 400 the margin is (480 -
    // 400) / 2 = 40, so MouseX 200 becomes 240 and field 8. During a step the offset can move a
    // point to the neighbouring field: at full width, 230 is field 8 at rest, but 230 - 16 = 214
    // gives field 7.
    FieldX = (MouseX + (MAP_VIEW_WIDTH - Width) / 2 + WalkX) / 32 + 1;
    FieldY = (MouseY + (MAP_VIEW_HEIGHT - Height) / 2 + WalkY) / 32 + 1;
  }
  // Searches downward from the highest floor for the first one that shows at this field. Floor 0
  // is accepted without a test, so the search always ends with a valid floor.
  FloorZ = TopFloor;
  while (FloorZ > 0 && !FieldShowsFloor(FieldX, FieldY, FloorZ)) --FloorZ;
  return true;
}

// Hits are tested against where creatures are drawn, not against the field under the point, so the
// result can differ from the creature on the field that screenToField gives. The list is walked
// from its end, so the later entry wins where two overlap.
uint32_t CMapWindow::getCreatureAt(int MouseX, int MouseY) {
  ORVEK_TRY {
    for (int i = CreatureInfoCount - 1; i >= 0; --i) {
      const TCreatureInfoEntry& Entry = CreatureInfo[i];
      const TCreature* Creature = GetCreature(Entry.CreatureID);
      // An entry can outlive its creature's record; it is then skipped.
      if (Creature == nullptr) continue;
      int wx = Creature->RealX, wy = Creature->RealY, wz = Creature->RealZ;
      WorldToWindow(wx, wy, wz);
      // The world position only decides whether the creature is visible; the hit box below comes
      // from the entry's view coordinates.
      if (!IsInsideWindow(wx, wy, wz) || isCovered(wx, wy, wz)) continue;
      bool Hit;
      if (stretched()) {
        // Entry.x is the horizontal middle of the box and Entry.y its top, both scaled to the
        // component. At 960 x 704 a field is 64 x 64, so dx may run from -32 to 32 and dy from 0
        // to 64.
        const int fw = Width / MAP_WIDTH, fh = Height / MAP_HEIGHT;
        const int dx = MouseX - Entry.x * Width / MAP_VIEW_WIDTH;
        const int dy = MouseY - Entry.y * Height / MAP_VIEW_HEIGHT;
        Hit = In(dx, -(fw / 2), fw / 2) && In(dy, 0, fh);
      } else {
        // The + 16 moves the middle to the left edge. Both bounds count: for Entry.x 272 in a view
        // of full width, MouseX 256 to 288 hits and 289 misses.
        Hit = In(MouseX + (MAP_VIEW_WIDTH - Width) / 2 - Entry.x + 16, 0, 32) &&
              In(MouseY + (MAP_VIEW_HEIGHT - Height) / 2 - Entry.y, 0, 32);
      }
      if (Hit) return Entry.CreatureID;
    }
    return 0;
  }
  ORVEK_CATCH2(MouseX, MouseY)
}

bool CMapWindow::isDarkField(int FieldX, int FieldY) const {
  // The player's own field and its eight neighbours never count as dark, even at brightness 0.
  const bool Near =
      In(FieldX, PLAYER_WINDOW_X - 1, PLAYER_WINDOW_X + 1) && In(FieldY, PLAYER_WINDOW_Y - 1, PLAYER_WINDOW_Y + 1);
  return !Near && getFieldBrightness(FieldX, FieldY) == 0;
}

// ---------------------------------------------------------------------------
// Buttons.

bool CMapWindow::handleLeftButtonDown(int X, int Y, int Flags) {
  // A press only records the object with its world place. The move happens on release, if the
  // action state is then ACTIONSTATE_DRAG.
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonDown(X, Y, Flags)) return true;
    int x = 0, y = 0, z = 0;
    if (!screenToField(X, Y, x, y, z)) return true;
    int StackPos = 0;
    const TObjectInstance Object = GetDragObject(x, y, z, StackPos);
    if (Object.Type != 0) Pick(SetDraggedObject, Object, x, y, z, StackPos);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CMapWindow::handleLeftButtonUp(int X, int Y, int Flags) {
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonUp(X, Y, Flags)) return true;
    int x = 0, y = 0, z = 0;
    if (!screenToField(X, Y, x, y, z)) return true;
    switch (GetActionState()) {
      case ACTIONSTATE_USE_WITH: handleUseWith(x, y, z); break;
      case ACTIONSTATE_SELECT_HOTKEY_OBJECT: ShowStatusText("Please select an object in your inventory."); break;
      case ACTIONSTATE_TRADE_WITH: handleTradeWith(X, Y); break;
      case ACTIONSTATE_DRAG: handleDrop(x, y, z, Flags); break;
      default:
        // A left click with a modifier is handed on with the same flags, so both buttons share one
        // set of modifier rules, including the dark field check.
        if ((Flags & GUIKEY_MODIFIERS) != 0)
          handleRightButtonUp(X, Y, Flags);
        else
          walkTo(x, y);
        break;
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

void CMapWindow::handleUseWith(int x, int y, int z) {
  int TargetPos = 0;
  const TObjectInstance Target = GetUseTargetObject(x, y, z, TargetPos);
  if (Target.Type == 0) return;
  int sx = 0, sy = 0, sz = 0, SourcePos = 0;
  const TObjectInstance Source = GetUsedObject(sx, sy, sz, SourcePos);
  if (Source.Type == 0 || Source.Type == CREATURE) return;
  // An object of a hotkey names its data in place of a stack position.
  if (sx == PLACE_OFF_MAP && sy == 0) SourcePos = Source.Data;
  // Only creatures with IDs from FIRST_NONPLAYER_ID on get the creature command. Another player is
  // sent below as an object of type CREATURE with its field and stack position.
  if (Target.Type == CREATURE && static_cast<uint32_t>(Target.Data) >= FIRST_NONPLAYER_ID) {
    SendUseObjectOnCreature(sx, sy, sz, Source.Type, SourcePos, static_cast<uint32_t>(Target.Data));
    return;
  }
  // Must follow GetUseTargetObject, which works on window fields. The source place needs no
  // conversion, as it was stored in world coordinates or as PLACE_OFF_MAP.
  WindowToWorld(x, y, z);
  SendUseObjectWithObject(sx, sy, sz, Source.Type, SourcePos, x, y, z, Target.Type, TargetPos);
}

// Takes the component's point rather than a field because getCreatureAt needs it. The object
// offered is the looked object, which must have been recorded before this state is entered.
void CMapWindow::handleTradeWith(int X, int Y) {
  int ox = 0, oy = 0, oz = 0, StackPos = 0;
  const TObjectInstance& TradeObject = GetLookedObject(ox, oy, oz, StackPos);
  ORVEK_CHECK_TEXT(TradeObject.Type != 0, "TradeObject!=0", "", 0, "", 0);
  const uint32_t Partner = getCreatureAt(X, Y);
  if (Partner != 0 && Partner != GetPlayerID() && Partner < FIRST_NONPLAYER_ID)
    SendTradeRequest(ox, oy, oz, TradeObject.Type, StackPos, Partner);
  else
    ShowStatusText("Select a player to trade with.");
}

void CMapWindow::handleDrop(int x, int y, int z, int Flags) {
  int sx = 0, sy = 0, sz = 0, StackPos = 0;
  GetDraggedObject(sx, sy, sz, StackPos);
  // The drag's origin is stored in world coordinates, so the target is converted before the two
  // are compared. A drop onto the field of origin sends nothing.
  WindowToWorld(x, y, z);
  if (sx == x && sy == y && sz == z) return;
  DropDraggedObject(x, y, z, Flags);
}

void CMapWindow::walkTo(int x, int y) {
  // Uses the player's own floor, not the one screenToField found, so a click on a roof walks to
  // the field at the player's level.
  int z = GetPlayerWindowZ();
  WindowToWorld(x, y, z);
  switch (WalkToField(x, y, z, true, false)) {
    case 1: SendWalk(); break;
    case 2: SendStopWalk(); break;
    default: break;
  }
}

// Records the looked object, the used object and the creature first, then picks the action. These
// records must outlast the call, because the posted messages carry only their type.
bool CMapWindow::handleRightButtonUp(int X, int Y, int Flags) {
  ORVEK_TRY {
    int x = 0, y = 0, z = 0;
    if (!screenToField(X, Y, x, y, z)) return true;
    if (isDarkField(x, y)) {
      // Returns before the records are cleared, so a click on a dark field leaves the previous
      // ones in place.
      SetMessageTalkbox(TALK_INFO_MESSAGE, "You can't see anything.");
      return true;
    }
    SetLookedObject(TObjectInstance(), 0, 0, 0, 0);
    SetUsedObject(TObjectInstance(), 0, 0, 0, 0);
    RightClickCreature = 0;
    int StackPos = 0;
    const TObjectInstance Look = GetLookObject(x, y, z, StackPos);
    if (Look.Type != 0) Pick(SetLookedObject, Look, x, y, z, StackPos);
    const TObjectInstance Use = GetUseObject(x, y, z, StackPos);
    if (Use.Type != 0) Pick(SetUsedObject, Use, x, y, z, StackPos);
    const uint32_t Creature = getCreatureAt(X, Y);
    if (Creature != 0) RightClickCreature = Creature;
    const bool OtherCreature = Creature != 0 && Creature != GetPlayerID();

    int lx = 0, ly = 0, lz = 0, LookPos = 0;
    const TObjectInstance& Looked = GetLookedObject(lx, ly, lz, LookPos);
    const bool Shift = (Flags & GUIKEY_SHIFT) != 0, Ctrl = (Flags & GUIKEY_CTRL) != 0, Alt = (Flags & GUIKEY_ALT) != 0;
    const auto LookAt = [&] {
      if (Looked.Type != 0) SendLookAtObject(lx, ly, lz, Looked.Type, LookPos);
    };
    if (Settings.ClassicControl) {
      // Shift wins over Ctrl. Alt is not tested here, so it acts like a plain click: attack
      // another creature, otherwise use. Ctrl falls through to the same choice if there is no
      // looked object.
      if (Shift) {
        LookAt();
      } else if (Ctrl && Looked.Type != 0) {
        PostMessage(MSG_OBJECT_CONTEXT_MENU);
      } else if (OtherCreature) {
        toggleAttack(Creature);
      } else {
        useObject();
      }
    } else if (Alt) {
      // Alt is tested first, so Alt with Shift attacks. Without another creature under the point
      // it does nothing.
      if (OtherCreature) toggleAttack(Creature);
    } else if (Shift) {
      LookAt();
    } else if (Ctrl) {
      useObject();
    } else if (Looked.Type != 0) {
      PostMessage(MSG_OBJECT_CONTEXT_MENU);
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

void CMapWindow::useObject() {
  int ux = 0, uy = 0, uz = 0, StackPos = 0;
  const TObjectInstance& Used = GetUsedObject(ux, uy, uz, StackPos);
  if (Used.Type == 0 || Used.Type == CREATURE) return;
  // The used object stays recorded, and handleUseWith reads it once a target is clicked.
  if (GetObjectFlag(Used, USEWITH)) {
    PostMessage(MSG_START_USE_WITH);
    return;
  }
  // A free view ID goes out with every direct use, whether or not the object is a container.
  SendUseObject(ux, uy, uz, Used.Type, StackPos, TContainerViewManager::getInstance()->GetFreeID());
}

void CMapWindow::toggleAttack(uint32_t CreatureID) {
  // Attacking the current target again ends the attack, with 0 standing for no target. Either way
  // the follow target is dropped.
  if (AttackTarget == CreatureID) {
    AttackTarget = FollowTarget = 0;
    SendAttack(0);
    return;
  }
  AttackTarget = CreatureID;
  FollowTarget = 0;
  SendAttack(CreatureID);
}

// ---------------------------------------------------------------------------
// Help lens and shortcuts.

bool CMapWindow::handleHelpRequest(int X, int Y) {
  // On entry HelpAnchor holds the component's origin; on success the field's offset is added and
  // its size set. The rectangle reverses the mapping of screenToField: at width 960, field 9 at
  // rest starts at 960 * (288 - 32) / 480 = 512 and is 64 wide. The player is not checked again,
  // since screenToField succeeds only if it exists.
  ORVEK_TRY {
    int x = 0, y = 0, z = 0;
    if (!screenToField(X, Y, x, y, z) || isDarkField(x, y)) {
      SetHelpContext(0);
      return false;
    }
    int StackPos = 0;
    const TObjectInstance Look = GetLookObject(x, y, z, StackPos);
    int Context = 0;
    if (Look.Type == CREATURE)
      Context = static_cast<uint32_t>(Look.Data) == GetPlayerID() ? HELP_OWN_CHARACTER : HELP_CREATURE;
    else if (HasTypeFlag(Look, LENSHELP))
      Context = static_cast<int>(GetObjectLensHelp(Look.Type));
    else if (HasTypeFlag(Look, CONTAINER))
      Context = HELP_CONTAINER_OBJECT;
    if (Context == 0) {
      // An object with LENSHELP whose value is 0 ends here too, even if it is a container, because
      // the flags are tried in an else chain.
      SetHelpContext(0);
      return false;
    }
    const TCreature* Player = PlayerCreature();
    const int WalkX = Player->GetWalkOffsetX(), WalkY = Player->GetWalkOffsetY();
    TRect Field;
    if (stretched())
      Field = TRect{Width * (32 * x - WalkX - 32) / MAP_VIEW_WIDTH, (32 * y - WalkY - 32) * Height / MAP_VIEW_HEIGHT,
                    Width / MAP_WIDTH, Height / MAP_HEIGHT};
    else
      Field = TRect{32 * x - (MAP_VIEW_WIDTH - Width) / 2 - WalkX - 32,
                    32 * y - (MAP_VIEW_HEIGHT - Height) / 2 - WalkY - 32, 32, 32};
    HelpAnchor.x += Field.x;
    HelpAnchor.y += Field.y;
    HelpAnchor.width = Field.width;
    HelpAnchor.height = Field.height;
    SetHelpContext(Context);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

void CMapWindow::handleEvent(int EventID) {
  // The creature information setting runs through 0, 1, 2 and back: (2 + 1) % 3 is 0. Other event
  // IDs are ignored.
  ORVEK_TRY {
    if (EventID == MAP_EVENT_CREATURE_INFO)
      Settings.CreatureInfo = (Settings.CreatureInfo + 1) % 3;
    else if (EventID == MAP_EVENT_DELETE_TALKBOX)
      DeleteOldestTalkbox();
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}
