// The columns of the side panel: a content window (a body inside a title bar
// and a bottom border, or a fixed window without them) and the column that
// stacks such windows from the top. Until the side panel is built, the
// column's arrange strategies only stack the windows in their order, and a
// window draws an area of the side panel's colour.
#pragma once

#include "gui/GUI.h"

// The identifier of every side window.
enum EContentWindowID : int {
  INVENTORY_WINDOW = 1,
  SMALLINVENTORY_WINDOW = 2,
  AUTOMAP_WINDOW = 3,
  STATUS_WINDOW = 4,
  BUTTON_WINDOW = 5,
  SKILLS_WINDOW = 6,
  BATTLE_WINDOW = 7,
  TRADE_WINDOW = 8,
  VIP_WINDOW = 9,
  NPCTRADE_WINDOW = 10,
  PREMIUM_WINDOW = 12,
  UNJUSTPOINTS_WINDOW = 13,
  CONTAINER_WINDOW = 64,  // plus the container number
};

// The arrange strategies of a column.
enum : int {
  ARRANGE_DRAG = 1,
  ARRANGE_GROWN = 2,
  ARRANGE_SHRUNK = 4,
  ARRANGE_FIT = 8,
  ARRANGE_INSERT = 16,
  ARRANGE_RESTACK = 32,
};

// The body of a titled content window. Its preferred height is by default
// its minimum height.
class CGUIContentBody : public CGUIComposite {
 public:
  explicit CGUIContentBody(int MinimumBodyHeight) : MinimumHeight(MinimumBodyHeight) {}
  int getMinimumHeight() override { return MinimumHeight; }
  virtual int getPreferredHeight() { return getMinimumHeight(); }
  void updateDrawingList() override;

  int MinimumHeight;
};

// The height a titled content window adds to its body: 19.
int GetContentWindowFrameHeight();

class CContentWindow : public CGUIComposite {
 public:
  // A titled window around Body (owned as its child), BodyHeight high.
  CContentWindow(int Identifier, CGUIContentBody* Body, int BodyHeight);
  // A fixed window without title bar or body, Height high.
  CContentWindow(int Identifier, int FixedHeight);

  // Places the body inside the title bar and the border.
  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumHeight() override;
  void updateDrawingList() override;

  int getIdentifier() const { return Identifier; }
  CGUIContentBody* getBody() const { return Body; }
  bool IsMinimized() const { return Minimized; }
  void setMinimized(bool Minimise) { Minimized = Minimise; }

  const int Identifier;

 private:
  CGUIContentBody* Body = nullptr;
  bool Minimized = false;
};

class CDialogWindow : public CGUIComposite {
 public:
  CDialogWindow();

  // A new window takes the column's width.
  void addChildFirst(CGUIComponent* Child) override;
  void addChildLast(CGUIComponent* Child) override;
  void insertChildAfter(CGUIComponent* Before, CGUIComponent* Child) override;
  // Then ARRANGE_RESTACK.
  void deleteChild(CGUIComponent* Child) override;
  // Every window takes the width; then ARRANGE_FIT.
  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumWidth() override;
  // The sum of the windows' heights.
  int getMinimumHeight() override;
  void updateDrawingList() override;

  // Strategy 16 appends Work; every strategy stacks the windows from the
  // top. 4 and 16 need Work ("Work!=NULL"); other values than 1, 2, 4, 8, 16
  // and 32 throw "unknown strategy".
  virtual void arrange(int Strategy, CContentWindow* Work);

  // The column's height less its windows' heights (negative when they do
  // not fit).
  int getFreeHeight();
  // The first window with the identifier, or null.
  CContentWindow* FindContentWindow(int Identifier);
  bool hasContentWindow(int Identifier) { return FindContentWindow(Identifier) != nullptr; }
  // Appends the identifiers below 64 from the top to the OpenDialogs
  // setting; the small inventory area counts as the full one when
  // KeepFullInventory is set.
  void SaveContentWindowLayout(bool KeepFullInventory);

 private:
  void restackWindows();
};
