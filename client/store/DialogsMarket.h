// The two market dialogs: "Market Offers", where the player picks an object
// type, sees other traders' offers or the type's details and statistics,
// accepts an offer and creates one; and "My Offers", the player's own
// current offers and offer history. Both show the market model and send
// the market commands; the server's answers change the model, which the
// dialogs show on their next frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/DialogElements.h"
#include "gui/GUI.h"
#include "support/Signals.h"

// The list line styles, font 4: normal, unavailable and warning.
extern const TTextStyle MARKET_NORMAL_STYLE;
extern const TTextStyle MARKET_UNAVAILABLE_STYLE;
extern const TTextStyle MARKET_WARNING_STYLE;

// The fee of an offer: 1000 above 100 pieces at more than 1000 gold each,
// else a hundredth of the total rounded up, at least 20 and at most 1000.
uint64_t GetMarketOfferFee(uint32_t Price, int Amount);

class CMarketBrowseOffersDialog : public CGUIComposite {
 public:
  enum : int {
    EVENT_CLOSE = 2,
    EVENT_OFFERS = 901,
    EVENT_DETAILS = 902,
    EVENT_OWN_OFFERS = 903,
    EVENT_ONE_HAND = 905,
    EVENT_TWO_HAND = 906,
    EVENT_FILTER = 907,
    EVENT_OBJECT_TYPE = 908,
    EVENT_SELL_SELECTED = 909,
    EVENT_SELL_SLIDER = 910,
    EVENT_ACCEPT_SELL = 911,
    EVENT_BUY_SELECTED = 912,
    EVENT_BUY_SLIDER = 913,
    EVENT_ACCEPT_BUY = 914,
    EVENT_CREATE_SELL = 915,
    EVENT_CREATE_BUY = 916,
    EVENT_CREATE_SLIDER = 917,
    EVENT_CREATE = 918,
  };
  // How long a chosen type rests before its offers are asked for.
  static constexpr int64_t BROWSE_DELAY_MS = 300;
  // The category list's entries, in their order.
  static const int CATEGORY_ORDER[23];

  CMarketBrowseOffersDialog();
  ~CMarketBrowseOffersDialog() override;

  // Shows what changed in the model and sends a due browse request, then
  // draws the type's picture and the controls.
  void draw(int Surface, int X, int Y) override;
  void handleKey(int Key) override;
  void handleEvent(int EventID) override;
  // The frame's work before drawing.
  void updateFrame();

  // The selected line's object type; 0 without a selection.
  int getSelectedObjectType();

  CGUIListbox* CategoryList = nullptr;
  CGUITextCheckButton* LevelFilter = nullptr;
  CGUITextCheckButton* VocationFilter = nullptr;
  CGUITextCheckButton* OneHandFilter = nullptr;
  CGUITextCheckButton* TwoHandFilter = nullptr;
  CGUIListbox* ObjectList = nullptr;
  CGUIEdit* SearchEdit = nullptr;
  CGUITextRectangle* BalanceLine = nullptr;
  CGUITextRectangle* CoinsLine = nullptr;
  // Index 0 the left (sell offers or details), 1 the right (buy offers or
  // statistics).
  CGUITextRectangle* SideCaption[2] = {};
  CGUITextRectangle* SideAmount[2] = {};
  CGUIButtonSlider* SideSlider[2] = {};
  CGUITextRectangle* SideTotal[2] = {};
  CGUITextButton* AcceptButton[2] = {};
  CGUIListbox* SideList[2] = {};
  CGUITextCheckButton* Anonymous = nullptr;
  CGUITextRectangle* CreateAmount = nullptr;
  CGUIButtonSlider* CreateSlider = nullptr;
  CGUITextButton* CreateButton = nullptr;
  CGUITextCheckButton* SellChoice = nullptr;
  CGUITextCheckButton* BuyChoice = nullptr;
  CGUIEdit* PriceEdit = nullptr;
  CGUITextRectangle* FeeLine = nullptr;

  std::vector<int> ObjectTypes;
  TFocusGroup FocusGroup;
  int PendingBrowseType = 0;
  int64_t BrowseDueTime = 0;
  bool DetailsView = false;
  boost::signals2::scoped_connection BalanceConnection;

 private:
  void rebuildObjectTypeList();
  void setCoinsLine(uint32_t Transferable, bool Known, bool Updating);
  void clearBrowsedOffers();
  void scheduleBrowse(int ObjectType);
  void sendDueBrowse();
  void refreshLists();
  void updateAccept(int Side);
  void updateAcceptTexts(int Side);
  void updateCreate(bool Sell);
  void updateCreateTexts();
  void accept(int Side);
  void create();
  bool isCreateAllowed();
  uint32_t getPrice();
  // The slider step for a type: the store's coin step for the coins, else 1.
  static int stepOf(int ObjectType);
};

class CMarketOwnOffersDialog : public CGUIComposite {
 public:
  enum : int {
    EVENT_MARKET = 2,
    EVENT_CURRENT_OFFERS = 903,
    EVENT_HISTORY = 904,
    EVENT_CANCEL_SELL = 911,
    EVENT_CANCEL_BUY = 914,
  };

  CMarketOwnOffersDialog();
  ~CMarketOwnOffersDialog() override;

  // Shows the shown list when it changed, then draws.
  void draw(int Surface, int X, int Y) override;
  void handleKey(int Key) override;
  void handleEvent(int EventID) override;
  // The frame's work before drawing.
  void updateFrame();

  // Index 0 the sell offers, 1 the buy offers.
  CGUITextRectangle* Caption[2] = {};
  CGUITextButton* CancelButton[2] = {};
  CGUIListbox* List[2] = {};
  // True: the current offers (list 1); false: the history (list 0).
  bool CurrentOffers = true;

 private:
  void refresh();
  void cancel(int Side);
};

// The openers of the two dialogs (MSG_MARKET_DIALOG and
// MSG_MARKET_OWN_OFFERS_DIALOG).
CGUIComponent* OpenMarketDialog();
CGUIComponent* OpenMarketOwnOffersDialog();
