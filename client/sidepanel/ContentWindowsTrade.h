// The trades of the side panel: the player trade window, the NPC trade
// window, and how many pieces of a ware the player can buy from or sell to an
// NPC.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/DialogElements.h"
#include "protocol/MessagePayloads.h"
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

// ---------------------------------------------------------------------------
// The NPC trade window: the buy/sell switch, the list of wares and the deal
// pane, stacked. The panes talk to each other through the window's events
// 40 (the mode changed) and 41 (the selected ware may have changed).

// Whether ware A goes before ware B: by price (Order 1), by weight while
// buying or by the owned amount (larger first) while selling (Order 2),
// else and on equal keys by name, case-insensitive.
struct TWareComparator {
  int Order;
  bool Buying;
  bool operator()(const TNPCWare& A, const TNPCWare& B) const;
};

class CNPCTradeBuySellWindow : public CGUIComposite {
 public:
  explicit CNPCTradeBuySellWindow(CGUIComponent* OwnerWindow);
  void setSize(int NewWidth, int NewHeight) override;
  void draw(int Surface, int X, int Y) override;
  // 12 "Buy", 13 "Sell": both buttons show the mode, the owner hears 40.
  void handleEvent(int Event) override;

  TGUIEventTarget Owner;
  bool Buying = true;
  CGUITextCheckButton* BuyButton;
  CGUITextCheckButton* SellButton;
};

class CNPCTradeWaresWindow : public CGUIComposite {
 public:
  explicit CNPCTradeWaresWindow(CGUIComponent* OwnerWindow);
  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumHeight() override;
  void draw(int Surface, int X, int Y) override;
  // The wares list's menu; the list does not see the click.
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  // The height that shows every line.
  virtual int getListHeight();

  // Takes the array.
  void setWares(bool _Buying, int _Count, TNPCWare* _Wares);
  void setBuying(bool _Buying);
  // Takes the array and frees it; the owned counts follow it.
  void setPlayerGoods(uint64_t _Money, int N, TNPCGood* PlayerGoods);
  // The selected ware in the current mode; zeros and an empty name for none.
  void getSelectedWare(char* rName, int& Type, int& Data, uint32_t& Weight, uint32_t& Price, int& Amount);
  // Sorts and lists the wares of the mode, greys what cannot be traded and
  // keeps the selection (by type and data) and the scroll position; the
  // owner then hears 41.
  void fillList();

  TGUIEventTarget Owner;
  int Count = 0;
  std::unique_ptr<TNPCWare[]> Wares;
  uint64_t Money = 0;
  bool Buying = true;
  CGUIListbox* List;
  // The work done, for tests: the lists made.
  int64_t ListsMade = 0;

 private:
  const TNPCWare* findSelectedWare();
  // Selects the ware of KeptType and KeptData when Remembered.
  void fillList(bool Remembered, int KeptType, int KeptData);
};

// The amount slider, the amount, total price and money rows, the ware's
// picture (a click looks at it) and "Ok", which buys or sells.
class CNPCTradeDealWindow : public CGUIComposite {
 public:
  CNPCTradeDealWindow();
  void setSize(int NewWidth, int NewHeight) override;
  void draw(int Surface, int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  // 21: the slider moved. 1: "Ok".
  void handleEvent(int Event) override;

  // A ware of the same type keeps the amount; otherwise a buy starts at 1
  // and a sale at the most that can be sold.
  void setWare(bool _Buying, const char* _Name, int Type, int Data, uint32_t Weight, uint32_t Price, int Amount);
  void updateDeal();
  void performDeal();
  void lookAtWare(int X, int Y);
  // The total of Amount pieces, backpacks included.
  uint64_t getTotal(int Amount) const;

  CGUIButtonSlider* AmountSlider;
  CGUITextRectangle* AmountLabel;
  CGUITextRectangle* AmountValue;
  CGUITextRectangle* PriceLabel;
  CGUITextRectangle* PriceValue;
  CGUITextRectangle* GoldLabel;
  CGUITextRectangle* GoldValue;
  CGUITextButton* OkButton;
  std::string Description;
  uint64_t Money = 0;
  bool Buying = true;
  std::string WareName;
  int WareType = 0;
  int WareData = 0;
  uint32_t WarePrice = 0;
};

class CNPCTradeWindow : public CGUIContentBody {
 public:
  CNPCTradeWindow();
  // Sends the close of the NPC trade and asks for the side panel to be
  // arranged again.
  ~CNPCTradeWindow() override;

  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumHeight() override;
  bool handleHelpRequest(int X, int Y) override;
  void handleEvent(int Event) override;
  // A new window is as high as its whole list.
  int getDefaultHeight() override { return getMaximumHeight(); }
  int getMaximumHeight() override;

  // Both take their arrays ("Wares != NULL", "PlayerGoods != NULL").
  void setWares(int NumberOfWares, TNPCWare* Wares);
  void setPlayerGoods(uint64_t Money, int Count, TNPCGood* PlayerGoods);
  void refreshWares();

  CNPCTradeBuySellWindow* BuySellPane;
  CNPCTradeWaresWindow* WaresPane;
  CNPCTradeDealWindow* DealPane;
};
