// The trades of the side panel: the player trade window, and how many pieces
// of a ware the player can buy from or sell to an NPC.
#pragma once

#include <cstdint>

#include "gui/DialogElements.h"
#include "sidepanel/DialogWindow.h"

// At most Amount (held to 0 .. 100) pieces of Type: buying, as many as the
// money, the free capacity (unless "IgnoreCapacity") and, with
// "BuyWithBackpacks", the backpacks for them allow; selling, less the pieces
// worn on the body unless "SellEquipped". Weight is in hundredths of an oz
// and a weight or price of 0 counts as 1. Amount takes the result, which is
// also returned.
int GetMaxTradeAmount(bool Buying, int Type, uint64_t Money, uint32_t Weight, uint32_t Price, int& Amount);


// ---------------------------------------------------------------------------
// The player trade window: the own offer on the left, the partner's counter
// offer on the right, their names above and the decision buttons below. The
// offers live in the world model; the window only shows them.

// Geometry of the two offer grids.
constexpr int TRADE_CELL_SIZE = 36;
constexpr int TRADE_BOX_SIZE = 34;
constexpr int TRADE_GRID_TOP = 3;
constexpr int TRADE_OWN_BOX_LEFT = 3;
constexpr int TRADE_COUNTER_BOX_LEFT = 82;
constexpr int TRADE_NAMES_HEIGHT = 12;
constexpr int TRADE_ACCEPT_HEIGHT = 26;

// Both names over a line.
class CTradeNamesWindow : public CGUIComposite {
 public:
  CTradeNamesWindow();
  void setSize(int NewWidth, int NewHeight) override;
  void draw(int Surface, int X, int Y) override;
  // A name shows while its offer holds objects; otherwise the text stays.
  void updateDrawingList() override;

  CGUITextRectangle* OwnName;
  CGUITextRectangle* CounterName;
  CGUIDecorateLine* Line;
};

// The two grids of objects with a scroll bar and a separator between them.
class CTradePreviewWindow : public CGUIComposite {
 public:
  CTradePreviewWindow();
  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumHeight() override;
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  // A click on an object looks at it, except while dragging or choosing a
  // target.
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  bool handleMouseAction(int X, int Y, int Action) override;

  // 3 + 1 + 36 per row of the longer offer.
  int getGridHeight();
  // The object under the point: Side 0 own, 1 counter offer; false for none.
  bool findObjectAt(int X, int Y, int& Side, int& Index);

  CGUIButtonScrollbar* ScrollBar;
  CGUIDecorateLine* Separator;

 private:
  bool lookAt(int X, int Y);
};

// The decision row: "Cancel" or "Reject", and "Accept" or a status text.
class CTradeAcceptWindow : public CGUIComposite {
 public:
  CTradeAcceptWindow();
  void setSize(int NewWidth, int NewHeight) override;
  void draw(int Surface, int X, int Y) override;
  // "Cancel" (no counter offer yet) or "Reject"; both fire CloseTarget.
  void setCancelMode(bool Cancel);
  // "Reject" and "Accept", which reports event 1 to EventComponent.
  void showAccept(CGUIComponent* EventComponent);
  // "Reject" and the text that waits for the partner.
  void showWaiting();

  CGUITextButton* RejectButton = nullptr;
  CGUITextButton* AcceptButton = nullptr;
  CGUITextRectangle* StatusText = nullptr;
  CGUIDecorateLine* Line;
  TGUIEventTarget CloseTarget;

 private:
  // Removes and deletes the status text or the "Accept" button.
  void clearStatusPlace();
};

class CTradeWindow : public CGUIContentBody {
 public:
  CTradeWindow();
  // Sends the close while the own offer stands (the player ended the
  // trade); after the server's close both offers are empty. Empties both.
  ~CTradeWindow() override;

  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumHeight() override;
  bool handleHelpRequest(int X, int Y) override;
  // 21: a counter offer arrived, "Accept" is offered. 1: "Accept" pressed.
  void handleEvent(int EventID) override;
  int getDefaultHeight() override { return getMaximumHeight(); }
  int getMaximumHeight() override;

  CTradeAcceptWindow* AcceptPane;
  CTradePreviewWindow* PreviewPane;
  CTradeNamesWindow* NamesPane;
};
