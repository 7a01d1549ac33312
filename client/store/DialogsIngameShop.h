// The store dialog: the sidebar (balance, "History", "Get Coins", the
// category lists, the gift button), the details box with its drawers, the
// four pages (offer list, plain and bundle offer details, coin history), the
// boxes shown over the store (messages, purchase confirmation, coin gift,
// new character name) with the store's own pair of stack slots, and the
// opener of the store dialog.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/DialogElements.h"
#include "gui/DialogsGeneric.h"
#include "gui/GUI.h"
#include "store/IngameShop.h"
#include "support/Signals.h"

// The store's framed panel: a dark inside and a one-pixel skin border.
void DrawStoreFrame(int Surface, int X, int Y, int Width, int Height);

// ---------------------------------------------------------------------------
// Details box and drawers.

class DetailsDrawer {
 public:
  virtual ~DetailsDrawer() = default;
  virtual void draw(int Surface, int X, int Y, int Width, int Height) = 0;
  // With the image box, a square frame of the height first, the rest to its
  // right.
  virtual void drawFrames(int Surface, int X, int Y, int Width, int Height, bool WithImageBox);
  virtual bool hasNextImage() { return false; }
  virtual bool hasPreviousImage() { return false; }
  virtual void nextImage() {}
  virtual void previousImage() {}

  TTextStyle m_TitleStyle{4, 230, 230, 230, LEFT_ALIGN};
  TTextStyle m_TextStyle{4, 180, 180, 180, LEFT_ALIGN};
  int m_ImageSize = 64;
  int m_Margin = 8;
};

// Paging through a list of pictures, from the first.
class TPictureDrawer : public DetailsDrawer {
 public:
  explicit TPictureDrawer(std::vector<std::string> IconNames) : m_IconNames(std::move(IconNames)) {}
  bool hasNextImage() override { return m_Image + 1 < m_IconNames.size(); }
  bool hasPreviousImage() override { return m_Image > 0 && !m_IconNames.empty(); }
  void nextImage() override {
    if (hasNextImage()) ++m_Image;
  }
  void previousImage() override {
    if (hasPreviousImage()) --m_Image;
  }

 protected:
  // The current picture at (X + 8, Y + 8), when there is one.
  void drawPicture(int Surface, int X, int Y);

  std::vector<std::string> m_IconNames;
  size_t m_Image = 0;
};

class CategoryDetailsDrawer : public TPictureDrawer {
 public:
  explicit CategoryDetailsDrawer(const TIngameShopCategory& Category);
  void draw(int Surface, int X, int Y, int Width, int Height) override;

  std::string m_Name;
  std::string m_Description;
};

class OfferDetailsDrawer : public TPictureDrawer {
 public:
  explicit OfferDetailsDrawer(const TIngameShopOffer& Offer);
  void draw(int Surface, int X, int Y, int Width, int Height) override;

  std::string m_Name;
  uint32_t m_Price;
  int m_Badge;
};

class TransactionHistoryDetailsDrawer : public DetailsDrawer {
 public:
  void draw(int Surface, int X, int Y, int Width, int Height) override;
};

class EmptyDetailsDrawer : public DetailsDrawer {
 public:
  void draw(int Surface, int X, int Y, int Width, int Height) override;
};

class CIngameShopItemDetails : public CGUIComposite {
 public:
  CIngameShopItemDetails();
  void showCategoryDetails(const TIngameShopCategory& Category);
  void showOfferDetails(const TIngameShopOffer& Offer);
  void showHistoryDetails();
  void updateImageButtons();
  // 0 the next picture, 1 the previous one.
  void handleEvent(int EventID) override;
  // The drawer over the box's width and a height of 82, then the buttons.
  void draw(int Surface, int X, int Y) override;

  std::unique_ptr<DetailsDrawer> m_Drawer;
  CGUISwitchableComponent<CGUIButton>* m_NextImageButton = nullptr;
  CGUISwitchableComponent<CGUIButton>* m_PreviousImageButton = nullptr;

 private:
  void setDrawer(std::unique_ptr<DetailsDrawer> Drawer);
};

// ---------------------------------------------------------------------------
// Navigation.

class CMainViewController {
 public:
  virtual void selectCategory(TIngameShopCategory Category) = 0;
  virtual void showHistory() = 0;
  virtual void selectOffer(TIngameShopOffer Offer, bool FromList) = 0;
  virtual void getCoins() = 0;

 protected:
  ~CMainViewController() = default;
};

class CMainViewComponent {
 public:
  CMainViewController* m_Controller = nullptr;

 protected:
  ~CMainViewComponent() = default;
};

// ---------------------------------------------------------------------------
// Boxes over the store.

// The store's frame under a box, and the store dialog that asked for the box;
// both set exactly while a box is shown.
extern CGUIComponent* StoreUnderlyingModalWindow;
extern CGUIComponent* StoreStackedDialogOwner;

class CIngameShopDialog;

// Shows Box centred over the root; a box already shown is closed first
// (without refreshes).
void ShowStoreStackedDialog(CGUIComponent* Owner, CGUIComponent* Box);
// Closes the box: the store's frame is the modal window again; then the
// history (when its page is in front) or the offers are asked for again, and
// with CloseStore the store ends.
void CloseStoreStackedDialog(bool RefreshHistory, bool RefreshOffers, bool CloseStore);
// Deletes the store under a box and clears both slots (the pump's close of
// the modal window, which deletes the box).
void DiscardStoreStackedDialogs();

class CIngameShopMessageDialog : public CGUIComposite {
 public:
  CIngameShopMessageDialog(const std::vector<std::string>& Lines, bool RefreshHistory, bool RefreshOffers);
  // Escape fires event 1.
  void handleKey(int Key) override;
  // 0 its button, 1 Escape.
  void handleEvent(int EventID) override;
  // As high as its lines, or fewer of them beside a scroll bar where the box
  // would be higher than MaximumHeight; always 420 wide.
  void fitToHeight(int MaximumHeight) override;

  CGUIWrappingTextRectangle* m_Text = nullptr;
  bool m_RefreshHistory;
  bool m_RefreshOffers;
};

class CIngameShopConfirmationDialog : public CGUIComposite {
 public:
  CIngameShopConfirmationDialog(const TIngameShopOffer& Offer, CIngameShopDialog* Store);
  void handleKey(int Key) override;
  // 1 "Yes", 0 "No", 2 Escape.
  void handleEvent(int EventID) override;

  TIngameShopOffer m_Offer;
  CIngameShopDialog* m_Store;
  CGUICheckbox* m_CheckBox = nullptr;
  CIngameShopItemDetails* m_Details = nullptr;
};

class CIngameShopTransferDialog : public CGUIComposite {
 public:
  CIngameShopTransferDialog();
  void handleKey(int Key) override;
  // 1 "Gift", 0 "Cancel", 2 the slider moved, 3 Escape.
  void handleEvent(int EventID) override;

  CGUIEdit* m_Edit = nullptr;
  CGUITextRectangle* m_AmountLabel = nullptr;
  CGUIButtonSlider* m_Slider = nullptr;
  uint32_t m_Amount = 0;
  std::string m_RecipientText = "Recipient:";
  std::string m_TransferableText;
  std::string m_AmountText = "Amount to gift: ";
};

class CIngameShopNameChangeDialog : public CGUIComposite {
 public:
  CIngameShopNameChangeDialog(uint32_t OfferID, CIngameShopDialog* Store);
  void handleKey(int Key) override;
  // 1 "OK", 0 "Cancel", 2 Escape.
  void handleEvent(int EventID) override;

  uint32_t m_OfferID;
  CIngameShopDialog* m_Store;
  CGUIEdit* m_Edit = nullptr;
};

// The frames of the boxes. The message is wrapped into lines of at most 404
// pixels; the box is as many lines high.
CGUIModalDialog* OpenStoreMessageDialog(const std::string& Caption, const std::string& Message,
                                        const std::string& ButtonLabel, bool RefreshHistory, bool RefreshOffers);
CGUIModalDialog* OpenStoreConfirmationDialog(const TIngameShopOffer& Offer, CIngameShopDialog* Store);
CGUIModalDialog* OpenStoreTransferDialog();
CGUIModalDialog* OpenStoreNameChangeDialog(uint32_t OfferID, CIngameShopDialog* Store);

// ---------------------------------------------------------------------------
// Pages.

// The offer tooltip: why it is not available, then the description wrapped
// to 250 pixels, each line ended by a line break.
std::string OfferTooltipText(const TIngameShopOffer& Offer);

class COfferListPage : public CGUIComposite, public CMainViewComponent {
 public:
  COfferListPage();
  void showCategoryOffers(const TIngameShopCategory& Category);
  TIngameShopCategory getShownCategory() const { return m_Category; }
  // 2 a line chosen, 0 the buy button, 1 "Details".
  void handleEvent(int EventID) override;

  TIngameShopCategory m_Category;
  // The offers that the lines resolve to, one a line: the category's own
  // offers, then those of its subcategories that it does not list itself.
  std::vector<TIngameShopOffer> m_Offers;
  CGUIListbox* m_List = nullptr;
  CGUISwitchableComponent<CGUITextButton>* m_BuyButton = nullptr;
  CGUISwitchableComponent<CGUITextButton>* m_DetailsButton = nullptr;
};

class COfferDetailsPage : public CGUIComposite, public CMainViewComponent {
 public:
  // 0 buying, 1 "Back".
  void handleEvent(int EventID) override;

  TIngameShopOffer m_Offer;
  TIngameShopCategory m_Category;
  CGUIListbox* m_List = nullptr;
  CGUITextButton* m_BuyButton = nullptr;
  CGUITextButton* m_BackButton = nullptr;

 protected:
  explicit COfferDetailsPage(int ListHeight);
  // Steps 1 to 3 of showing an offer: the copies and the text lines.
  void showOfferText(const TIngameShopOffer& Offer, const TIngameShopCategory& Category);
};

class CPlainOfferDetailsPage : public COfferDetailsPage {
 public:
  CPlainOfferDetailsPage();
  void showOffer(const TIngameShopOffer& Offer, const TIngameShopCategory& Category);
};

class CBundleOfferDetailsPage : public COfferDetailsPage {
 public:
  CBundleOfferDetailsPage();
  void showOffer(const TIngameShopOffer& Offer, const TIngameShopCategory& Category);

  CGUIImageListbox* m_Products = nullptr;
};

class CTransactionHistoryPage : public CGUIComposite, public CMainViewComponent {
 public:
  CTransactionHistoryPage();
  void setEntries(const std::vector<TIngameShopHistoryEntry>& Entries);
  void setPage(uint32_t Page, uint32_t Count);
  void showMessage(const std::string& Text);
  // 0 "Next Page", 1 "Previous Page".
  void handleEvent(int EventID) override;

  uint32_t m_CurrentPage = 0;
  bool m_MorePages = false;
  CGUIListbox* m_List = nullptr;
  CGUISwitchableComponent<CGUITextButton>* m_NextButton = nullptr;
  CGUISwitchableComponent<CGUITextButton>* m_PreviousButton = nullptr;
  CGUITextRectangle* m_PageLabel = nullptr;
};

// ---------------------------------------------------------------------------
// Sidebar and dialog.

class CIngameShopSidebar : public CGUIComposite, public CMainViewComponent {
 public:
  CIngameShopSidebar();
  void setBalance(const TIngameShopBalance& Balance, bool Known, bool Updating);
  void setCategories(const std::vector<TIngameShopCategory>& Tree, const std::string& SelectedName,
                     const std::string& SelectedSubcategoryName);
  TIngameShopCategory getSelectedCategory() const;
  TIngameShopCategory getSelectedSubcategory() const;
  void selectCategoryByName(const TIngameShopCategory& Category);
  void showSubcategories(const std::vector<TIngameShopCategory>& List);
  // 0 "Get Coins", 1 a category, 2 a subcategory, 3 "History", 4 the gift.
  void handleEvent(int EventID) override;
  // The store frame behind the balance, then the children.
  void draw(int Surface, int X, int Y) override;

  std::vector<TIngameShopCategory> m_Categories;
  // The subcategories whose lines the subcategory list shows.
  std::vector<TIngameShopCategory> m_ShownSubcategories;
  boost::signals2::scoped_connection m_BalanceConnection;
  boost::signals2::scoped_connection m_CategoryConnection;
  boost::signals2::scoped_connection m_HistoryDoneConnection;
  CGUITextRectangle* m_BalanceText = nullptr;
  CGUIListbox* m_CategoryList = nullptr;
  CGUISwitchableComponent<CGUIListbox>* m_SubcategoryList = nullptr;
  CGUISwitchableComponent<CGUITextRectangle>* m_SubcategoryLabel = nullptr;
  CGUITextButton* m_HistoryButton = nullptr;
  CGUIButton* m_GetCoinsButton = nullptr;
  CGUITextButton* m_GiftButton = nullptr;

 private:
  void setSubcategoriesShown(bool Shown);
};

// The amount text of the sidebar: the number grouped with " Coin" or
// " Coins", "-" when not known, then " (updating)".
std::string StoreAmountText(uint32_t Coins, bool Known, bool Updating);

class CIngameShopDialog : public CGUIComposite, public CMainViewController {
 public:
  // OpenWebPage opens a web address in the browser.
  explicit CIngameShopDialog(TURLCallback OpenWebPage);
  // 10 ends the store.
  void handleEvent(int EventID) override;
  // Keys are ignored.
  void handleKey(int Key) override;

  void selectCategory(TIngameShopCategory Category) override;
  void showHistory() override;
  void selectOffer(TIngameShopOffer Offer, bool FromList) override;
  void getCoins() override;

  // Whether the history page is in front.
  bool isHistoryShown() const;

  enum EPageKind : int { PAGE_OFFER_LIST = 0, PAGE_PLAIN_OFFER = 1, PAGE_BUNDLE_OFFER = 2, PAGE_HISTORY = 4 };

  boost::signals2::scoped_connection m_HistoryConnection;
  boost::signals2::scoped_connection m_HistoryErrorConnection;
  boost::signals2::scoped_connection m_PurchaseDataConnection;
  boost::signals2::scoped_connection m_PurchaseResultConnection;
  boost::signals2::scoped_connection m_MessageConnection;
  boost::signals2::scoped_connection m_ErrorConnection;
  std::map<int, int> m_PageIndex;
  TURLCallback m_OpenWebPage;
  CIngameShopSidebar* m_Sidebar = nullptr;
  CIngameShopItemDetails* m_ItemDetails = nullptr;
  CGUIStackedComponent* m_Pages = nullptr;
  COfferListPage* m_OfferListPage = nullptr;
  CPlainOfferDetailsPage* m_PlainOfferPage = nullptr;
  CBundleOfferDetailsPage* m_BundleOfferPage = nullptr;
  CTransactionHistoryPage* m_HistoryPage = nullptr;
  uint32_t m_LastSelectedOfferID = 0xFFFFFFFFu;

 private:
  void showPage(int Kind);
};

// The opener of the store dialog: "Store" around the store, no OK button,
// "Close" (and Escape) ending it.
CGUIComponent* OpenStoreDialog();
// The address "Get Coins" opens: the web host's shop page with source 3.
std::string StoreShopAddress();
