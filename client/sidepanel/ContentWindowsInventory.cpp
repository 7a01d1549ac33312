/*
 * Draws the player's equipment panel in its large and small form and turns mouse input on it into
 * game actions. In the large form a left press only records the object of the slot as the dragged
 * one; the release then reads the action state to choose between use, hotkey choice, drop or plain
 * click. Slots are addressed as the place (PLACE_OFF_MAP, body position, 0), and the small form's
 * drop zone as the same place with position 0. The condition icons all come from HoldingStates,
 * which the count, the skins, the drawing and the hit test share. Each form's draw calls
 * FollowBlessing before drawing its children.
 */
#include "sidepanel/ContentWindowsInventory.h"

#include <cstdio>

#include "chat/Talk.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/Help.h"
#include "gui/ScreenHooks.h"
#include "protocol/GamePackets.h"
#include "protocol/MessageQueue.h"
#include "sidepanel/ContentWindows.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "world/Creatures.h"
#include "world/Inventory.h"
#include "world/Player.h"
#include "world/tcontainerview.h"

namespace {

constexpr int BOX_BACKGROUND_SKIN = 110;
constexpr int DROP_ZONE_SKIN = 111;
constexpr int STATES_SKIN = 112;
constexpr int STATES_END_SKIN = 113;
constexpr int SLOT_FRAME_SKIN = 114;
constexpr int HIGHLIGHT_SKIN = 163;
constexpr int BLESSING_OVERLAY_SKIN = 164;
constexpr int BLESSED_SKIN = 423;
constexpr int NOT_BLESSED_SKIN = 424;
constexpr int BODY_POSITION_BODY = 4;
// Relative to the window's corner. The constructor places the text elements with these rectangles
// and draw puts their backgrounds at the same ones, so a change here moves both together.
constexpr TRect CAPACITY_BOX{74, 124, 34, 21};
constexpr TRect SOUL_POINT_BOX{0, 124, 34, 21};
constexpr TRect STATE_ROW{0, 147, 108, 13};

bool Blessed() { return (PlayerData.Blessings & BLESSING_ADVENTURER) != 0; }

// Both edges count, so a rectangle of width 31 covers 32 columns. Callers with a true pixel size
// must pass width - 1 and height - 1.
bool Inside(int X, int Y, TRect R) { return X >= R.x && X <= R.x + R.width && Y >= R.y && Y <= R.y + R.height; }

// The help rectangle of a leaf: its own.
bool OwnHelp(CGUIComponent* Element, int Context) {
  // Only the size is written here; the x and y of HelpAnchor stay as they were before the call.
  SetHelpContext(Context);
  HelpAnchor.width = Element->getWidth();
  HelpAnchor.height = Element->getHeight();
  return true;
}

// Label and value each have their own offset from the element's corner, so a longer label does not
// push the value aside but can run into it.
void DrawLabelledValue(int Surface, int X, int Y, const TSkinProperties::TLabelledValue& Look, const char* Label,
                       const char* Value) {
  PrintText(Surface, X + Look.Label.x, Y + Look.Label.y, Look.LabelStyle, Label);
  PrintText(Surface, X + Look.Value.x, Y + Look.Value.y, Look.ValueStyle, Value);
}

// The state icons in their order: the condition bit that shows each (0: the
// skull or the guild war, below) with its skin and hover text.
struct TStateIcon {
  int Bit;
  int Skin;
  const char* Text;
};
// The row order is the display order, not the order of the bits. It also decides what is lost when
// the row is full, since the icons at the end are cut first.
constexpr TStateIcon StateIcons[] = {
    {0x2, 274, "You are burning"},
    {0x1, 275, "You are poisoned"},
    {0x4, 276, "You are electrified"},
    {0x200, 277, "You are freezing"},
    {0x400, 278, "You are dazzled"},
    {0x800, 279, "You are cursed"},
    {0x100, 280, "You are drowning"},
    {0x8000, 281, "You are bleeding"},
    {0x8, 282, "You are drunk"},
    {0x10, 283, "You are protected by a magic shield"},
    {0x20, 284, "You are paralysed"},
    {0x40, 285, "You are hasted"},
    {0x1000, 286, "You are strengthened"},
    {0x80, 287, "You may not logout during a fight"},
    {0x2000, 288, "You may not logout or enter a protection zone"},
    {0x4000, 289, "You are within a protection zone"},
};
constexpr int FIGHT_BIT = 0x80;
constexpr int NO_LOGOUT_ZONE_BIT = 0x2000;
// Here the first field is the skull number and not a mask. Row n must hold skull n + 1, because
// HoldingStates indexes the table with Skull - 1.
constexpr TStateIcon SkullIcons[] = {
    {1, 290, "You may be attacked by other players"},
    {2, 291, "You are a member of a party"},
    {3, 292, "You have attacked an unmarked player"},
    {4, 293, "You have killed too many unmarked players"},
    {5, 294, "You have excessively killed unmarked players"},
    {6, 295, "You may suffer revenge from your former victim"},
};
constexpr TStateIcon GuildWarIcon{0, 296, "You are involved in a guild war"};

// The skins of the conditions that hold, in table order.
int HoldingStates(int (&Skins)[18]) {
  // The 18 places cover the 16 rows of StateIcons, one skull and the guild war. Nothing checks the
  // bound, so a new row needs a larger array here and in both callers.
  int n = 0;
  const int Bits = PlayerData.ConditionFlags;
  for (const TStateIcon& Icon : StateIcons) {
    if ((Bits & Icon.Bit) == 0) continue;
    // Of the two logout locks only the wider one is shown. Flags 0x1 | 0x2 | 0x80 | 0x2000 give
    // the skins 274, 275 and 288, without 287.
    if (Icon.Bit == FIGHT_BIT && (Bits & NO_LOGOUT_ZONE_BIT) != 0) continue;
    Skins[n++] = Icon.Skin;
  }
  // A skull the server names outside 1 .. 6 shows nothing.
  // The game screen can stand before the server named the player.
  const TCreature* Player = GetPlayerID() != 0 ? GetCreature(GetPlayerID()) : nullptr;
  // Without a creature for the player the skull counts as 0, and the guild war icon is left out as
  // well.
  const int Skull = Player != nullptr ? Player->PKFlag : 0;
  if (Skull >= 1 && Skull <= 6) Skins[n++] = SkullIcons[Skull - 1].Skin;
  if (Player != nullptr && HasPlayerGuildFlag()) Skins[n++] = GuildWarIcon.Skin;
  return n;
}

}  // namespace

// The rows are in order of body position. Each picture lies one pixel inside its 34 x 34 frame, as
// with (37, 0) and (38, 1). The empty skins do not follow the position: 5 has 105 and 6 has 104.
const TInventorySlot InventorySlots[10] = {
    {1, {37, 0, 34, 34}, {38, 1}, 100},    {2, {0, 14, 34, 34}, {1, 15}, 101},     {3, {74, 14, 34, 34}, {75, 15}, 102},
    {4, {37, 37, 34, 34}, {38, 38}, 103},  {5, {74, 51, 34, 34}, {75, 52}, 105},   {6, {0, 51, 34, 34}, {1, 52}, 104},
    {7, {37, 74, 34, 34}, {38, 75}, 106},  {8, {37, 111, 34, 34}, {38, 112}, 107}, {9, {0, 88, 34, 34}, {1, 89}, 108},
    {10, {74, 88, 34, 34}, {75, 89}, 109},
};

// ---------------------------------------------------------------------------
// Blessing icon.

CBlessingIcon::CBlessingIcon(TPoint Position, bool _Blessed)
    : CGUISkinDisplay(Position, _Blessed ? BLESSED_SKIN : NOT_BLESSED_SKIN), Blessed(_Blessed) {}

// Flag and skin must change together, since the tooltip reads the flag while the picture comes
// from the skin. Adding or removing the icon as a child is left to FollowBlessing.
void CBlessingIcon::setBlessed(bool _Blessed) {
  Blessed = _Blessed;
  Skin = Blessed ? BLESSED_SKIN : NOT_BLESSED_SKIN;
}

void CBlessingIcon::handleMouseIdle(int, int) {
  SetTooltipText(Blessed ? "You are blessed with the Adventurer's Blessing.\nYou are protected from any loss in a PvP "
                           "death,\nuntil you reach Level 21 or attack another player."
                         : "The Adventurer's Blessing has expired.");
}

bool CBlessingIcon::handleHelpRequest(int, int) { return OwnHelp(this, HELP_BLESSING); }

void FollowBlessing(CGUIComposite* Owner, CBlessingIcon* Icon) {
  // The flag is read once, so the skin and the child state agree. The tests on Parent below make
  // repeated calls harmless: the child list is touched only when the blessing has changed.
  const bool Now = Blessed();
  Icon->setBlessed(Now);
  if (Now && Icon->Parent != Owner)
    Owner->addChildLast(Icon);
  else if (!Now && Icon->Parent == Owner)
    Owner->removeChild(Icon);
}

// ---------------------------------------------------------------------------
// Capacity, soul points, states.

void CCapacity::draw(int Surface, int X, int Y) {
  // 123450 becomes 123500 / 100 = 1235, while 123449 becomes 1234. The sum is made in 64 bits
  // because 4294967295 + 50 would wrap to 49 in 32 bits and show 0 instead of 42949673.
  ORVEK_TRY {
    // Hundredths to whole units, halves away from zero.
    const uint32_t Free = GetPlayerCapacity();
    char Value[16];
    snprintf(Value, sizeof Value, "%u", static_cast<unsigned>((uint64_t{Free} + 50) / 100));
    DrawLabelledValue(Surface, X, Y, SkinProperties.Capacity, "Cap:", Value);
  }
  ORVEK_CATCH2(X, Y)
}

void CCapacity::handleMouseIdle(int, int) { SetTooltipText("Capacity: The amount of weight you are able to carry."); }

// The form matters only for the help text; draw does not look at islarge.
bool CCapacity::handleHelpRequest(int, int) { return OwnHelp(this, islarge ? HELP_CAPACITY : HELP_CAPACITY_SMALL); }

void CSoulpoints::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    char Value[16];
    snprintf(Value, sizeof Value, "%d", PlayerData.SoulPoints);
    DrawLabelledValue(Surface, X, Y, SkinProperties.Soulpoints, "Soul:", Value);
  }
  ORVEK_CATCH2(X, Y)
}

void CSoulpoints::handleMouseIdle(int, int) {
  SetTooltipText(
      "Soul Points: Necessary for supply spells, creating runes\nand enchanting. You can regain them by killing "
      "monsters\nor sleeping in a bed.");
}

bool CSoulpoints::handleHelpRequest(int, int) {
  return OwnHelp(this, islarge ? HELP_SOUL_POINTS : HELP_SOUL_POINTS_SMALL);
}

// The wide row has room for ten icons, the narrow one for nine. islarge must be set before
// updateDrawingList runs, which picks the background by it.
CPlayerStates::CPlayerStates(bool _islarge) : islarge(_islarge), MaxStates(_islarge ? 10 : 9) { updateDrawingList(); }

void CPlayerStates::updateDrawingList() {
  if (islarge) {
    allocateDrawingList(1);
    DrawingList[0] = TDrawingListEntry(STATES_SKIN, 0, 0, 108, 13);
  } else {
    // The narrow background has two pieces. The strip covers columns 0 to 93 and the end piece
    // starts at 93, overlapping it by one column.
    allocateDrawingList(2);
    DrawingList[0] = TDrawingListEntry(STATES_SKIN, 0, 0, 94, 13);
    DrawingList[1] = TDrawingListEntry(STATES_END_SKIN, 93, 0);
  }
}

// All holding conditions are collected first and the count is cut afterwards, so eleven conditions
// give 10 in the large form and 9 in the small one.
int CPlayerStates::getNumberOfIcons() {
  int Skins[18];
  return std::min(HoldingStates(Skins), MaxStates);
}

int CPlayerStates::getIconSkin(int Position) {
  // The check is against the capacity of the row, not against the icons now shown. A position
  // inside the row but past the last icon is allowed and yields 0, for which getIconText finds no
  // text.
  ORVEK_CHECK_TEXT(Position >= 0 && Position <= MaxStates - 1, "In(Position, 0, MaxStates-1)", "Position", Position, "",
                   0);
  int Skins[18];
  return Position < HoldingStates(Skins) ? Skins[Position] : 0;
}

// The skin number serves as the key over all three tables, which works only as long as no two
// icons share a skin. An unknown skin gives nullptr, so callers must test the result.
const char* CPlayerStates::getIconText(int Skin) {
  for (const TStateIcon& Icon : StateIcons)
    if (Icon.Skin == Skin) return Icon.Text;
  for (const TStateIcon& Icon : SkullIcons)
    if (Icon.Skin == Skin) return Icon.Text;
  return Skin == GuildWarIcon.Skin ? GuildWarIcon.Text : nullptr;
}

int CPlayerStates::getIconAt(int X, int Y) {
  const auto& Look = SkinProperties.PlayerStates;
  const int Count = getNumberOfIcons();
  for (int n = 0; n < Count; ++n) {
    // A cell is 11 pixels wide because both edges count. With the row at x 2 and a spacing of 10,
    // icon 8 covers 82 to 92 and icon 9 covers 92 to 102; the shared column goes to the lower
    // index.
    const int Left = Look.LargeRow.x + n * Look.IconSpacing;
    if (X >= Left && X <= Left + 10 && Y >= Look.LargeRow.y && Y <= Look.LargeRow.y + 10) return n;
  }
  return -1;
}

void CPlayerStates::draw(int Surface, int X, int Y) {
  // The base class draws first so that the icons land on top of the row's background. The count
  // never exceeds MaxStates, so getIconSkin accepts each n of the loop.
  ORVEK_TRY {
    CGUIElement::draw(Surface, X, Y);
    const auto& Look = SkinProperties.PlayerStates;
    const int Count = getNumberOfIcons();
    for (int n = 0; n < Count; ++n) {
      const int Skin = getIconSkin(n);
      DrawSkin(Surface, X + Look.LargeRow.x + n * Look.IconSpacing, Y + Look.LargeRow.y, SkinWidth(Skin),
               SkinHeight(Skin), Skin);
    }
  }
  ORVEK_CATCH2(X, Y)
}

void CPlayerStates::handleMouseIdle(int X, int Y) {
  const int Icon = getIconAt(X, Y);
  if (Icon < 0) return;
  if (const char* Text = getIconText(getIconSkin(Icon))) SetTooltipText(Text);
}

bool CPlayerStates::handleHelpRequest(int, int) { return OwnHelp(this, HELP_PLAYER_STATES); }

// ---------------------------------------------------------------------------
// The large form's slots.

CInventoryWindow::CInventoryWindow(CGUIComponent* _Owner)
    : Owner(_Owner), BlessingIcon(new CBlessingIcon(TPoint{14, 0}, Blessed())) {
  // The icon is created with the window even when there is no blessing, so draw can use the
  // pointer without a test. It becomes a child only while the blessing holds.
  ORVEK_TRY {
    CGUIComponent::setSize(SkinProperties.InventoryWindow.Size.width, SkinProperties.InventoryWindow.Size.height);
    addChildLast(new CGUIButton(MINIMIZE_SKIN_UP, MINIMIZE_SKIN_DOWN, "Minimise inventory", false, 0, 0, Owner,
                                ROOT_EVENT_MINIMIZE_INVENTORY));
    if (BlessingIcon->Blessed) addChildLast(BlessingIcon);
    const struct {
      CGUIComponent* Part;
      TRect Place;
    } Boxes[] = {{new CCapacity(true), CAPACITY_BOX},
                 {new CSoulpoints(true), SOUL_POINT_BOX},
                 {new CPlayerStates(true), STATE_ROW}};
    for (const auto& Box : Boxes) {
      addChildLast(Box.Part);
      setChildGeometry(Box.Part, Box.Place.x, Box.Place.y, Box.Place.width, Box.Place.height);
    }
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

CInventoryWindow::~CInventoryWindow() {
  // As a child the icon is freed along with the other children, and deleting it here too would
  // free it twice. While detached it has no other owner.
  if (BlessingIcon->Parent != this) delete BlessingIcon;
}

// Edges count on both sides, so slot 1 takes x 37 to 71 and y 0 to 34. Slots in a column start 37
// apart, which keeps these areas from overlapping. Positions start at 1, leaving 0 free for a
// miss.
int CInventoryWindow::getSlotAt(int X, int Y) {
  for (const TInventorySlot& S : InventorySlots)
    if (X - S.Slot.x >= 0 && X - S.Slot.x <= 34 && Y - S.Slot.y >= 0 && Y - S.Slot.y <= 34) return S.BodyPosition;
  return 0;
}

void CInventoryWindow::draw(int Surface, int X, int Y) {
  // The order of the steps matters: the box backgrounds come before the children, whose text would
  // otherwise be covered, and FollowBlessing runs before the children are drawn, so a new blessing
  // shows its icon in the same frame.
  ORVEK_TRY {
    for (const TRect& Box : {CAPACITY_BOX, SOUL_POINT_BOX}) {
      ORVEK_CHECK_TEXT(X + Box.x >= 0, "x+destx>=0", "x", X, "", 0);
      ORVEK_CHECK_TEXT(Y + Box.y >= 0, "y+desty>=0", "y", Y, "", 0);
      DrawSkin(Surface, X + Box.x, Y + Box.y, Box.width, Box.height, BOX_BACKGROUND_SKIN);
    }
    FollowBlessing(this, BlessingIcon);
    CGUIComposite::draw(Surface, X, Y);
    const bool Blessing = BlessingIcon->Blessed;
    if (InventoryHighlightUntil != 0 && GetElapsedMilliseconds() > InventoryHighlightUntil) InventoryHighlightUntil = 0;
    const bool Dragging = GetActionState() == ACTIONSTATE_DRAG;
    for (const TInventorySlot& S : InventorySlots) {
      const int ox = X + S.Object.x, oy = Y + S.Object.y;
      DrawSkin(Surface, X + S.Slot.x, Y + S.Slot.y, SkinWidth(SLOT_FRAME_SKIN), SkinHeight(SLOT_FRAME_SKIN),
               SLOT_FRAME_SKIN);
      const TObjectInstance& Object = GetInventoryObject(S.BodyPosition);
      if (Object.Type != 0)
        DrawObjectIcon(Surface, ox, oy, 32, Object, SkinProperties.SidePanelColor, TRect{ox, oy, 32, 32},
                       SkinProperties.ObjectCountText, false);
      else
        DrawSkin(Surface, ox, oy, SkinWidth(S.EmptySkin), SkinHeight(S.EmptySkin), S.EmptySkin);
      // The overlay goes over filled and empty slots alike and takes precedence over the
      // highlight. The highlight blinks only on an empty body slot, and only until
      // InventoryHighlightUntil, which is reset to 0 above once its time has passed.
      if (Blessing)
        DrawSkin(Surface, ox, oy, SkinWidth(BLESSING_OVERLAY_SKIN), SkinHeight(BLESSING_OVERLAY_SKIN),
                 BLESSING_OVERLAY_SKIN);
      else if (Object.Type == 0 && S.BodyPosition == BODY_POSITION_BODY && InventoryHighlightUntil != 0 &&
               GetBlinkPhase() != 0)
        DrawSkin(Surface, ox, oy, SkinWidth(HIGHLIGHT_SKIN), SkinHeight(HIGHLIGHT_SKIN), HIGHLIGHT_SKIN);
      // The mouse position is compared with surface coordinates here, whereas the handlers below
      // get points relative to the window. The frame lies one pixel outside the picture, on the
      // border of the slot.
      if (Dragging && MouseX >= ox && MouseX <= ox + 32 && MouseY >= oy && MouseY <= oy + 32)
        GetCurrentSurface()->DrawFrame(Surface, TRect{ox - 1, oy - 1, 34, 34}, 1, 255, 255, 255);
    }
  }
  ORVEK_CATCH2(X, Y)
}

bool CInventoryWindow::handleLeftButtonDown(int X, int Y, int Modifiers) {
  // The press does not start the drag itself, as the action state is left alone. An empty slot
  // takes the press too, but the object recorded earlier stays in place.
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonDown(X, Y, Modifiers)) return true;
    const int Position = getSlotAt(X, Y);
    if (Position == 0) return false;
    const TObjectInstance& Object = GetInventoryObject(Position);
    if (Object.Type != 0) SetDraggedObject(Object, PLACE_OFF_MAP, Position, 0, 0);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CInventoryWindow::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonUp(X, Y, Modifiers)) return true;
    const int Position = getSlotAt(X, Y);
    if (Position == 0) return false;
    const TObjectInstance Object = GetInventoryObject(Position);
    switch (GetActionState()) {
      case ACTIONSTATE_USE_WITH:
        // An empty slot takes the click without using anything, and the action state is not
        // changed here.
        if (Object.Type != 0) UseWithTarget(PLACE_OFF_MAP, Position, 0, Object.Type, 0);
        return true;
      case ACTIONSTATE_SELECT_HOTKEY_OBJECT:
        if (Object.Type != 0) GUIMessageQueue.PushMessage({MSG_HOTKEY_OPTIONS_DIALOG, Object.Type, Object.Data});
        return true;
      case ACTIONSTATE_TRADE_WITH: SetStatusMessage("Select a player to trade with."); return true;
      case ACTIONSTATE_DRAG: {
        int sx = 0, sy = 0, sz = 0, StackPos = 0;
        GetDraggedObject(sx, sy, sz, StackPos);
        // Both parts of the test are needed, because for an object from the map sy is a map
        // coordinate that could equal a body position. Returning here keeps a stack dropped on its
        // own slot from opening the count dialog.
        if (sx == PLACE_OFF_MAP && sy == Position) return true;
        DropDraggedObject(PLACE_OFF_MAP, Position, 0, Modifiers);
        return true;
      }
      default:
        // A left click with a modifier key acts like a right click with the same key. Without one
        // the click is taken and does nothing.
        if ((Modifiers & GUIKEY_MODIFIERS) != 0) handleRightButtonUp(X, Y, Modifiers);
        return true;
    }
  }
  ORVEK_CATCH2(X, Y)
}

bool CInventoryWindow::handleRightButtonUp(int X, int Y, int Modifiers) {
  // The looked and used objects and the creature are cleared first, so nothing from an earlier
  // right click remains beside this slot. An empty slot runs through the same steps with an object
  // of type 0.
  ORVEK_TRY {
    if (CGUIComposite::handleRightButtonUp(X, Y, Modifiers)) return true;
    const int Position = getSlotAt(X, Y);
    if (Position == 0) return false;
    SetLookedObject(TObjectInstance(), 0, 0, 0, 0);
    SetUsedObject(TObjectInstance(), 0, 0, 0, 0);
    RightClickCreature = 0;
    const TObjectInstance Object = GetInventoryObject(Position);
    SetLookedObject(Object, PLACE_OFF_MAP, Position, 0, 0);
    SetUsedObject(Object, PLACE_OFF_MAP, Position, 0, 0);
    // A container taken from the equipment opens in a new window.
    ClickObject(Object, PLACE_OFF_MAP, Position, 0, 0, TContainerViewManager::getInstance()->GetFreeID(), Modifiers);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CInventoryWindow::handleHelpRequest(int X, int Y) {
  // A child that answers has set its own context and rectangle. Otherwise the anchor is moved back
  // by this window's offset and takes the parent's size: an anchor at (20, 60) with offsets (5,
  // 10) becomes (15, 50).
  ORVEK_TRY {
    if (CGUIComposite::handleHelpRequest(X, Y)) return true;
    SetHelpContext(HELP_INVENTORY);
    ORVEK_CHECK_TEXT(Parent != nullptr, "Parent != NULL", "x", X, "y", Y);
    HelpAnchor = TRect{HelpAnchor.x - OffsetX, HelpAnchor.y - OffsetY, Parent->Width, Parent->Height};
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// ---------------------------------------------------------------------------
// The small form.

void CSmallInventoryWindow::updateDrawingList() {
  // The base version runs before the list is sized for this form, so the drop zone is the entry
  // that stands at index 0 afterwards.
  CBaseInventoryWidget::updateDrawingList();
  allocateDrawingList(1);
  const TRect& Z = SMALL_INVENTORY_DROP_ZONE;
  DrawingList[0] = TDrawingListEntry(DROP_ZONE_SKIN, Z.x, Z.y, Z.width, Z.height);
}

void CSmallInventoryWindow::draw(int Surface, int X, int Y) {
  // Either pointer may be null, in which case that part is skipped. Inside counts its edges, so
  // the size is reduced by one and the zone covers x 22 to 53 and y 4 to 45.
  ORVEK_TRY {
    if (ExpertButton != nullptr) ExpertButton->Enabled = GameLoginValues.ExpertPvpAllowed;
    if (BlessingIcon != nullptr) FollowBlessing(this, BlessingIcon);
    CBaseInventoryWidget::draw(Surface, X, Y);
    const TRect& Z = SMALL_INVENTORY_DROP_ZONE;
    if (GetActionState() == ACTIONSTATE_DRAG &&
        Inside(MouseX - X, MouseY - Y, TRect{Z.x, Z.y, Z.width - 1, Z.height - 1}))
      GetCurrentSurface()->DrawFrame(Surface, TRect{X + Z.x, Y + Z.y, Z.width, Z.height}, 1, 255, 255, 255);
  }
  ORVEK_CATCH2(X, Y)
}

bool CSmallInventoryWindow::handleLeftButtonUp(int X, int Y, int Modifiers) {
  // The base class sees the release first, but its answer does not stop a drop: the zone is tested
  // even when Taken is true.
  ORVEK_TRY {
    const bool Taken = CBaseInventoryWidget::handleLeftButtonUp(X, Y, Modifiers);
    const TRect& Z = SMALL_INVENTORY_DROP_ZONE;
    // The server puts the object into a suitable slot.
    if (GetActionState() == ACTIONSTATE_DRAG && Inside(X, Y, TRect{Z.x, Z.y, Z.width - 1, Z.height - 1})) {
      // Position 0 names no single slot but the inventory as a whole.
      DropDraggedObject(PLACE_OFF_MAP, 0, 0, Modifiers);
      return true;
    }
    return Taken;
  }
  ORVEK_CATCH2(X, Y)
}

bool CSmallInventoryWindow::handleHelpRequest(int X, int Y) {
  // The expert button can exist without being a child, so its Parent is tested before the hit
  // test. Even for the button the help rectangle has the size of the whole form.
  ORVEK_TRY {
    if (CBaseInventoryWidget::handleHelpRequest(X, Y)) return true;
    const bool OnExpert = ExpertButton != nullptr && ExpertButton->Parent == this && isPointInChild(X, Y, ExpertButton);
    SetHelpContext(OnExpert ? HELP_EXPERT_BUTTON : HELP_MINIMISED_INVENTORY);
    HelpAnchor.width = Width;
    HelpAnchor.height = Height;
    return true;
  }
  ORVEK_CATCH2(X, Y)
}
