// The inventory in its two forms: the large one with the ten equipment
// slots laid out like a paper doll, and the small one with a drop zone in
// their place; both with the capacity and soul-point boxes, the row of
// player-state icons and the blessing icon. Everything is read from the
// world model on every draw, so a server packet shows on the next frame.
#pragma once

#include "gui/DialogElements.h"

constexpr int BLESSING_ADVENTURER = 0x1;

// The body position of equipment slot 1 .. 10 and its rectangles.
struct TInventorySlot {
  int BodyPosition;
  TRect Slot;     // 34 x 34
  TPoint Object;  // the 32 x 32 picture
  int EmptySkin;
};
extern const TInventorySlot InventorySlots[10];

// The drop zone of the small form, the place (0xFFFF, 0, 0).
constexpr TRect SMALL_INVENTORY_DROP_ZONE{22, 4, 32, 42};

class CBlessingIcon : public CGUISkinDisplay {
 public:
  CBlessingIcon(TPoint Position, bool _Blessed);
  // Skin 423 while blessed, 424 when not.
  void setBlessed(bool _Blessed);
  // Clicks pass to the component behind.
  bool handleMouseMove(int X, int Y) override { return false; }
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override { return false; }
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override { return false; }
  bool handleLeftButtonDoubleClick(int X, int Y, int Modifiers) override { return false; }
  bool handleRightButtonUp(int X, int Y, int Modifiers) override { return false; }
  bool handleMouseAction(int X, int Y, int Action) override { return false; }
  void handleMouseIdle(int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;

  bool Blessed;
};

// The blessing icon of an inventory form follows the Adventurer's Blessing:
// its skin and flag, and a child of Owner only while blessed.
void FollowBlessing(CGUIComposite* Owner, CBlessingIcon* Icon);

class CCapacity : public CGUIElement {
 public:
  explicit CCapacity(bool _islarge) : islarge(_islarge) {}
  // "Cap:" and the free capacity in whole units, halves rounded up.
  void draw(int Surface, int X, int Y) override;
  void handleMouseIdle(int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;
  bool islarge;
};

class CSoulpoints : public CGUIElement {
 public:
  explicit CSoulpoints(bool _islarge) : islarge(_islarge) {}
  void draw(int Surface, int X, int Y) override;
  void handleMouseIdle(int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;
  bool islarge;
};

class CPlayerStates : public CGUIElement {
 public:
  explicit CPlayerStates(bool _islarge);
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  // The hover text of the icon under the mouse.
  void handleMouseIdle(int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;

  // The conditions that hold, at most MaxStates.
  int getNumberOfIcons();
  // The skin of icon Position (0 .. MaxStates - 1) and its hover text.
  int getIconSkin(int Position);
  static const char* getIconText(int Skin);
  // The icon under the point, or -1.
  int getIconAt(int X, int Y);

  bool islarge;
  int MaxStates;
};

class CInventoryWindow : public CGUIComposite {
 public:
  explicit CInventoryWindow(CGUIComponent* Owner);
  // The blessing icon when it is not a child.
  ~CInventoryWindow() override;

  void draw(int Surface, int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  bool handleHelpRequest(int X, int Y) override;

  // The body position of the slot under the point, or 0.
  static int getSlotAt(int X, int Y);

  CGUIComponent* Owner;
  CBlessingIcon* BlessingIcon;
};
