/*
 * Builds the store window and the boxes that open on top of it. A click or key becomes an event
 * number that the component's handleEvent turns into a request, a page change or a new box.
 * Answers come back through the signals of TIngameShopManager, which the sidebar and the dialog
 * connect in their constructors, so a request and the screen it leads to are two separate steps.
 * The pages and the sidebar reach the dialog through m_Controller, and it switches pages and fills
 * the details box. One box is up at a time: two globals remember the window beneath it and its
 * owner, and both must go through ShowStoreStackedDialog and CloseStoreStackedDialog.
 */
#include "store/DialogsIngameShop.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "graphics/Graphics.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/DialogStack.h"
#include "gui/ScreenHooks.h"
#include "protocol/Commands.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Utils.h"

// The value ModalWindow had when the current box went up. CloseStoreStackedDialog puts it back and
// clears this, and it deletes a box only while this is set.
CGUIComponent* StoreUnderlyingModalWindow = nullptr;
// The component the current box was opened for. On closing it decides whether refresh requests can
// be sent, and it is cleared last, after they have gone out.
CGUIComponent* StoreStackedDialogOwner = nullptr;

namespace {

// The four pages share this size, so the stack can swap them in place. Lists start at y = 19 and
// end at 19 + 238 = 257, which leaves 7 pixels above the button row at 264.
constexpr int PAGE_WIDTH = 350;
constexpr int PAGE_HEIGHT = 294;
constexpr int BUTTON_ROW = 264;
constexpr int SCROLLBAR_WIDTH = 12;
const TTextStyle LABEL_STYLE{4, 144, 144, 144, CENTER_ALIGN};
const TTextStyle LIST_STYLE{4, 176, 176, 176, LEFT_ALIGN};
const TTextStyle BOX_TEXT_STYLE{4, 192, 192, 192, LEFT_ALIGN};
// The message box: its width, and its lines centred.
constexpr int MESSAGE_BOX_WIDTH = 420;
const TTextStyle MESSAGE_BOX_STYLE{4, 192, 192, 192, CENTER_ALIGN};
const TRGBColor BADGE_COLOR{247, 175, 72};
const TRGBColor WARNING_COLOR{211, 60, 60};
const char* const PROCESSING_CAPTION = "Processing purchase";
const char* const PROCESSING_TEXT = "Your purchase is being processed.";

// The lines of a text laid out to Width pixels, each line one text.
std::vector<std::string> WrapText(const TFormattedText& Text, int Width) {
  // Only the text of the sections is joined, so colours are lost here; AddWrappedLines is the
  // variant that keeps them. Trailing spaces are cut so that centred lines are not pushed to the
  // left, and an empty line stays in the result as an empty string, which keeps blank lines of a
  // message.
  std::vector<std::string> Lines;
  for (const auto& Line : Text.splitIntoLines(Width)) {
    std::string Joined;
    for (const TTextSection& Word : Line) Joined += Word.Text;
    while (!Joined.empty() && Joined.back() == ' ') Joined.pop_back();
    Lines.push_back(std::move(Joined));
  }
  return Lines;
}

// Adds the lines of a formatted text wrapped to Width, colours kept, as
// lines that cannot be selected.
void AddWrappedLines(CGUIListbox* List, const TFormattedText& Text, int Width) {
  // The lines are taken by non-const reference because each is trimmed in place and then moved
  // into the list.
  for (auto& Line : Text.splitIntoLines(Width)) {
    // back() on a line without sections would be undefined, so an empty line skips the trimming
    // but is still added below as a blank line.
    if (!Line.empty()) {
      std::string& Last = Line.back().Text;
      while (!Last.empty() && Last.back() == ' ') Last.pop_back();
    }
    List->addFormattedLine(TFormattedText(std::move(Line)), boost::any());
    // The index is that of the line just added, so this has to follow addFormattedLine. It also
    // holds when the list already had lines before the call.
    List->setLineSelectable(static_cast<int>(List->LineList.size()) - 1, false);
  }
}

// Adds Widget wrapped in a switchable at the widget's own place.
template <typename TWidget>
CGUISwitchableComponent<TWidget>* AddSwitchable(CGUIComposite* Owner, TWidget* Widget) {
  // The place is read from the widget before it is wrapped and given to the wrapper afterwards. A
  // widget must therefore have its final position when it is passed in; moving it later would not
  // move the wrapper.
  const int X = Widget->OffsetX, Y = Widget->OffsetY;
  auto* Switchable = new CGUISwitchableComponent<TWidget>(Widget);
  Owner->addChildLast(Switchable);
  Switchable->setPosition(X, Y);
  return Switchable;
}

template <typename TWidget>
TWidget* AddChild(CGUIComposite* Owner, TWidget* Widget) {
  // Returning the widget lets a constructor create it, add it and keep the typed pointer in one
  // statement.
  Owner->addChildLast(Widget);
  return Widget;
}

// A button of the page's row: the right one at the right edge, the left one
// 10 pixels to its left, or at x = 0.
CGUITextButton* RowButton(const char* Text, int Up, int Down, CGUIComponent* Target, int EventID) {
  return new CGUITextButton(Text, Up, Down, nullptr, 0, BUTTON_ROW, Target, EventID);
}
// The width is known only once the button exists, so the button is built at x = 0 and moved here.
// One 60 pixels wide ends up at 350 - 60 = 290.
void PlaceRight(CGUITextButton* Button) { Button->setPosition(PAGE_WIDTH - Button->getWidth(), BUTTON_ROW); }
void PlaceLeftOf(CGUITextButton* Button, CGUITextButton* Right) {
  // Reads the right button's offset, so PlaceRight must have run on that one first. With it at
  // 290, a button 50 wide goes to 290 - 10 - 50 = 230.
  Button->setPosition(Right->OffsetX - 10 - Button->getWidth(), BUTTON_ROW);
}

// The buy button's label and state for an offer.
void SetBuyButton(CGUITextButton* Button, const TIngameShopOffer& Offer) {
  // Enabled is set first because the same button serves one offer after another; without this, a
  // disabled offer would leave it off for the next.
  Button->Enabled = true;
  // The balance is tested before m_Disabled. With 100 coins and a price of 250 the button reads
  // "Get Coins" and stays enabled even for a disabled offer, since the click then leads to the web
  // shop and not to a purchase. BuyOffer makes the same comparison.
  if (TIngameShopManager::getInstance()->m_TotalCoins < Offer.m_Price) {
    Button->setText("Get Coins");
  } else {
    Button->setText("Buy Now");
    if (Offer.m_Disabled == 1) Button->Enabled = false;
  }
}

// Null when no box is up or when the owner is some other component, so the caller has to test the
// result.
CIngameShopDialog* StoreOwner() { return dynamic_cast<CIngameShopDialog*>(StoreStackedDialogOwner); }

void ShowStoreMessage(CGUIComponent* Owner, const std::string& Caption, const std::string& Message, bool RefreshHistory,
                      bool RefreshOffers) {
  // The two flags are kept in the box and take effect when the user closes it, not now.
  ShowStoreStackedDialog(Owner, OpenStoreMessageDialog(Caption, Message, "OK", RefreshHistory, RefreshOffers));
}

// Buying from a page: too few coins open the web shop; otherwise the
// confirmation, or the buy and the processing box.
void BuyOffer(CMainViewController* Controller, const TIngameShopOffer& Offer) {
  TIngameShopManager* Shop = TIngameShopManager::getInstance();
  // Compared again at the click, because the balance may have changed since SetBuyButton chose the
  // label.
  if (Shop->m_TotalCoins < Offer.m_Price) {
    if (Controller != nullptr) Controller->getCoins();
    return;
  }
  auto* Store = dynamic_cast<CIngameShopDialog*>(Controller);
  // Cleared by the check box of the confirmation. Once it is off, the purchase below starts
  // straight from the page's button.
  if (Settings.AskBeforeBuy) {
    ShowStoreStackedDialog(Store, OpenStoreConfirmationDialog(Offer, Store));
    return;
  }
  // The request goes out before the box appears. The box merely covers the wait: the purchase
  // result signal shows its own message through ShowStoreStackedDialog, which takes this one down.
  Shop->buyOffer(Offer.m_OfferID);
  ShowStoreStackedDialog(Store, OpenStoreMessageDialog(PROCESSING_CAPTION, PROCESSING_TEXT, "Close", false, false));
}

// A box's frame: caption, the buttons aimed at the content, and Enter and
// Escape left to the content.
CGUIModalDialog* BoxFrame(const std::string& Caption, CGUIComponent* Content, const char* OkLabel, int OkEvent,
                          const char* CancelLabel, int CancelEvent) {
  // Captions are cut to their first 99 characters; shorter and empty ones pass unchanged.
  auto* Frame = new CGUIModalDialog(Caption.substr(0, 99).c_str(), Content);
  Frame->setOkButton(OkLabel, 13, 14, Content, OkEvent);
  if (CancelLabel != nullptr)
    Frame->setCancelButton(CancelLabel, Content, CancelEvent);
  else
    Frame->setCancelButton(nullptr, nullptr, 0);
  // With both keys off in the frame, Escape is left to the content's handleKey. In the four boxes
  // here it leads to the event that closes the box and the store with it, while the cancel or
  // close button closes the box alone.
  Frame->EnterEnabled = false;
  Frame->EscapeEnabled = false;
  return Frame;
}

[[noreturn]] void InvalidEvent(const char* Text, int EventID) {
  // Since this does not return, it can stand as the last case of a switch or the last branch of an
  // if without a break or return after it.
  throw TMyException(__FILE__, __LINE__, Text, "EventID", EventID, "", 0, "");
}

}  // namespace

// ---------------------------------------------------------------------------
// Frames and drawers.

void DrawStoreFrame(int Surface, int X, int Y, int Width, int Height) {
  // The fill is inset by one pixel on each side and the skin pieces cover that border. For a frame
  // of 82 by 82 at 0, 0 the fill covers 1 to 80 and the border lies at 0 and 81.
  GetCurrentSurface()->FillRectangle(Surface, TRect{X + 1, Y + 1, Width - 2, Height - 2}, 64, 64, 64, 255);
  DrawSkin(Surface, X, Y, 1, 1, 39);
  DrawSkin(Surface, X + Width - 1, Y, 1, 1, 40);
  DrawSkin(Surface, X + Width - 1, Y + Height - 1, 1, 1, 42);
  DrawSkin(Surface, X, Y + Height - 1, 1, 1, 41);
  // The edges run between the corner pieces, hence Width - 2 and Height - 2. A frame must be at
  // least 2 pixels in each direction for these not to become negative.
  DrawSkin(Surface, X + 1, Y, Width - 2, 1, 45);
  DrawSkin(Surface, X + 1, Y + Height - 1, Width - 2, 1, 46);
  DrawSkin(Surface, X, Y + 1, 1, Height - 2, 43);
  DrawSkin(Surface, X + Width - 1, Y + 1, 1, Height - 2, 44);
}

void DetailsDrawer::drawFrames(int Surface, int X, int Y, int Width, int Height, bool WithImageBox) {
  // The image box is a square with the side Height, followed by a gap of 8. For the 349 by 82 area
  // of the item details, the box takes 0 to 81 and the text frame starts at 90 with a width of 349
  // - 90 = 259.
  if (WithImageBox) {
    DrawStoreFrame(Surface, X, Y, Height, Height);
    X += Height + 8;
    Width -= Height + 8;
  }
  DrawStoreFrame(Surface, X, Y, Width, Height);
}

void TPictureDrawer::drawPicture(int Surface, int X, int Y) {
  // An index past the end draws nothing, which also covers an entry without any icons.
  if (m_Image < m_IconNames.size()) DrawImageByIdentifier(Surface, X + 8, Y + 8, m_IconNames[m_Image]);
}

CategoryDetailsDrawer::CategoryDetailsDrawer(const TIngameShopCategory& Category)
    : TPictureDrawer(Category.m_IconNames), m_Name(Category.m_Name), m_Description(Category.m_Description) {}

void CategoryDetailsDrawer::draw(int Surface, int X, int Y, int Width, int Height) {
  drawFrames(Surface, X, Y, Width, Height, false);
  drawPicture(Surface, X, Y);
  PrintText(Surface, X + 88, Y + 16, m_TitleStyle, m_Name.c_str());
  const int L = GetFontLineHeight(4);
  // The description goes in as one text and WrapTextLines splits it in place, so the size of Lines
  // is known only after that call.
  std::vector<std::string> Lines{m_Description};
  // In the item details this gives 349 - 16 - 82 = 251 pixels. Starting at 88, the text ends at
  // 339, 10 pixels before the right edge.
  WrapTextLines(Lines, m_TextStyle, Width - 16 - Height);
  // The title takes the first row, so description line i goes to row i + 1. The number of lines is
  // not limited here.
  for (size_t i = 0; i < Lines.size(); ++i)
    PrintText(Surface, X + 88, Y + 16 + static_cast<int>(i + 1) * L, m_TextStyle, Lines[i].c_str());
}

OfferDetailsDrawer::OfferDetailsDrawer(const TIngameShopOffer& Offer)
    : TPictureDrawer(Offer.m_IconNames), m_Name(Offer.m_Name), m_Price(Offer.m_Price), m_Badge(Offer.m_Badge) {}

void OfferDetailsDrawer::draw(int Surface, int X, int Y, int Width, int Height) {
  drawFrames(Surface, X, Y, Width, Height, true);
  drawPicture(Surface, X, Y);
  const int L = GetFontLineHeight(4);
  int Top = Y + 16;
  static const char* const BADGES[] = {nullptr, "New", "Sale", "Last Chance"};
  // The range test guards the array: any other badge value, including 0, counts as no badge and
  // never becomes an index.
  if (m_Badge >= 1 && m_Badge <= 3) {
    DrawFormattedText(Surface, X + 114, Top, m_TitleStyle.FontNumber, m_TitleStyle.Red, m_TitleStyle.Green,
                      m_TitleStyle.Blue, TFormattedText({TTextSection{BADGES[m_Badge], BADGE_COLOR}}), INT_MAX,
                      m_TitleStyle.Alignment, TRect{0, 0, INT_MAX / 2, INT_MAX / 2});
  } else {
    // Without a badge the two remaining rows move up by half a row, which keeps them centred. With
    // L = 14, the three rows lie at 16, 36 and 56; without the badge, name and price lie at 26 and
    // 46, and the middle is 36 in both cases.
    Top -= (L + 6) / 2;
  }
  PrintText(Surface, X + 114, Top + L + 6, m_TextStyle, m_Name.c_str());
  const std::string Price = "Price: " + std::to_string(m_Price) + " Coins";
  PrintText(Surface, X + 114, Top + 2 * L + 12, m_TextStyle, Price.c_str());
}

void TransactionHistoryDetailsDrawer::draw(int Surface, int X, int Y, int Width, int Height) {
  drawFrames(Surface, X, Y, Width, Height, false);
  // The coin is skipped while the skins are not loaded or piece 452 has no width; the text is
  // drawn either way.
  if (Skins != nullptr && SkinWidth(452) > 0) {
    const TRect& Coin = Skins[452];
    DrawPicturePart(Surface, X + 8, Y + 8, 5, Coin.x, Coin.y, Coin.width, Coin.height);
  }
  const int L = GetFontLineHeight(4);
  PrintText(Surface, X + 88, Y + 16, m_TitleStyle, "Orvek Coins History");
  PrintText(Surface, X + 88, Y + 16 + L, m_TextStyle, "In this list you can see all of your");
  PrintText(Surface, X + 88, Y + 16 + 2 * L, m_TextStyle, "Orvek Coins transactions.");
}

void EmptyDetailsDrawer::draw(int Surface, int X, int Y, int Width, int Height) {
  drawFrames(Surface, X, Y, Width, Height, false);
  PrintText(Surface, X + 64, Y + 32, TTextStyle{4, 180, 180, 180, LEFT_ALIGN}, "Please select a category!");
}

CIngameShopItemDetails::CIngameShopItemDetails() {
  // The two buttons must exist before setDrawer runs, because it ends in updateImageButtons, which
  // uses both. Setting a drawer here also matters: drawing and the button events use m_Drawer
  // without a null test.
  ORVEK_TRY {
    setSize(349, 92);
    m_NextImageButton = AddSwitchable(this, new CGUIButton(459, 460, "Next Image", false, 72, 68, this, 0));
    m_PreviousImageButton = AddSwitchable(this, new CGUIButton(461, 462, "Previous Image", false, 4, 68, this, 1));
    setDrawer(std::make_unique<EmptyDetailsDrawer>());
  }
  ORVEK_CATCH0()
}

void CIngameShopItemDetails::setDrawer(std::unique_ptr<DetailsDrawer> Drawer) {
  // The previous drawer is destroyed by this assignment. All the show methods come through here,
  // so the image buttons match the new drawer at once.
  m_Drawer = std::move(Drawer);
  updateImageButtons();
}

void CIngameShopItemDetails::showCategoryDetails(const TIngameShopCategory& Category) {
  setDrawer(std::make_unique<CategoryDetailsDrawer>(Category));
}

void CIngameShopItemDetails::showOfferDetails(const TIngameShopOffer& Offer) {
  setDrawer(std::make_unique<OfferDetailsDrawer>(Offer));
}

void CIngameShopItemDetails::showHistoryDetails() { setDrawer(std::make_unique<TransactionHistoryDetailsDrawer>()); }

void CIngameShopItemDetails::updateImageButtons() {
  // The drawer decides which directions have another image, so a button is hidden instead of
  // leading past an end.
  m_NextImageButton->setShown(m_Drawer->hasNextImage());
  m_PreviousImageButton->setShown(m_Drawer->hasPreviousImage());
}

void CIngameShopItemDetails::handleEvent(int EventID) {
  if (EventID == 0)
    m_Drawer->nextImage();
  else if (EventID == 1)
    m_Drawer->previousImage();
  else
    InvalidEvent("CIngameShopItemDetails::handleEvent - Invalid event", EventID);
  // After a step the position has changed, and the button for a direction that has run out must
  // disappear.
  updateImageButtons();
}

void CIngameShopItemDetails::draw(int Surface, int X, int Y) {
  // The drawer gets 82 of the component's 92 pixels of height. The children are drawn afterwards,
  // which puts the image buttons at y = 68 on top of the frames.
  m_Drawer->draw(Surface, X, Y, Width, 82);
  CGUIComposite::draw(Surface, X, Y);
}

// ---------------------------------------------------------------------------
// The store's stack slots.

void ShowStoreStackedDialog(CGUIComponent* Owner, CGUIComponent* Box) {
  // The order matters. A box that is already up is closed first, which makes ModalWindow the
  // window beneath it again; otherwise the old box would be remembered as the underlying window.
  // That close passes false for all flags, so a replaced box sends none of its refreshes. Only
  // then are the window and the owner recorded and Box made modal, and it is centred last. Code
  // running in the old box must not rely on its members after this call.
  ORVEK_TRY {
    if (StoreStackedDialogOwner != nullptr) CloseStoreStackedDialog(false, false, false);
    ReleaseMouseCaptureChain(Owner);
    StoreUnderlyingModalWindow = ModalWindow;
    StoreStackedDialogOwner = Owner;
    ModalWindow = Box;
    CenterInRootWindow(Box);
  }
  ORVEK_CATCH0()
}

void CloseStoreStackedDialog(bool RefreshHistory, bool RefreshOffers, bool CloseStore) {
  // The window beneath becomes modal again before anything is sent or the store is closed, so
  // those steps already see the state without the box. When no underlying window is recorded,
  // ModalWindow is left alone.
  ORVEK_TRY {
    // The box goes after the handler that closes it has returned.
    if (ModalWindow != nullptr && StoreUnderlyingModalWindow != nullptr) DeleteComponent(ModalWindow);
    if (StoreUnderlyingModalWindow != nullptr) ModalWindow = StoreUnderlyingModalWindow;
    StoreUnderlyingModalWindow = nullptr;
    CIngameShopDialog* Store = StoreOwner();
    if (Store != nullptr) {
      // At most one request is sent. With both flags set, the history page asks for the history
      // and any other page asks for the offers of the selected category. With RefreshHistory
      // alone, nothing is sent unless the history is showing.
      if (Store->isHistoryShown() && RefreshHistory)
        SendOpenTransactionHistory();
      else if (RefreshOffers)
        SendRequestPremiumShopOffers(Store->m_Sidebar->getSelectedCategory().m_Name.c_str());
      // Event 10 is the one the store's own Close button sends, so both ways of leaving take the
      // same path.
      if (CloseStore) Store->handleEvent(10);
    }
    StoreStackedDialogOwner = nullptr;
  }
  ORVEK_CATCH2(RefreshHistory, RefreshOffers)
}

void DiscardStoreStackedDialogs() {
  // Unlike CloseStoreStackedDialog, this deletes the window that was beneath the box and does not
  // touch ModalWindow. No request is sent, and both globals are cleared so that a later box starts
  // from a clean state.
  if (StoreUnderlyingModalWindow != nullptr) DeleteComponent(StoreUnderlyingModalWindow);
  StoreUnderlyingModalWindow = nullptr;
  StoreStackedDialogOwner = nullptr;
}

// ---------------------------------------------------------------------------
// Boxes.

CIngameShopMessageDialog::CIngameShopMessageDialog(const std::vector<std::string>& Lines, bool RefreshHistory,
                                                   bool RefreshOffers)
    : m_RefreshHistory(RefreshHistory), m_RefreshOffers(RefreshOffers) {
  // OpenStoreMessageDialog has wrapped the lines to 420 - 16 = 404 pixels. They are joined with a
  // break between them and none before the first, and the height then follows the text without an
  // upper limit.
  ORVEK_TRY {
    std::string Text;
    for (size_t i = 0; i < Lines.size(); ++i) Text += (i > 0 ? "\n" : "") + Lines[i];
    m_Text = AddChild(this, new CGUIWrappingTextRectangle(Text.c_str(), MESSAGE_BOX_STYLE, MESSAGE_BOX_WIDTH, INT_MAX));
    fitToHeight(INT_MAX);
  }
  ORVEK_CATCH0()
}

void CIngameShopMessageDialog::fitToHeight(int MaximumHeight) {
  // The lower bound is applied after the maximum, so a MaximumHeight below one line still gives a
  // box one line high.
  ORVEK_TRY {
    m_Text->fitToHeight(MaximumHeight);
    // One line high at least, and always the box's width.
    const int Height = std::max(m_Text->getHeight(), GetFontLineHeight(m_Text->TextStyle.FontNumber));
    m_Text->setSize(MESSAGE_BOX_WIDTH, Height);
    setSize(MESSAGE_BOX_WIDTH, Height);
  }
  ORVEK_CATCH1(MaximumHeight)
}

void CIngameShopMessageDialog::handleKey(int Key) {
  // Other keys, Enter included, do nothing here.
  if (Key == GUIKEY_ESCAPE) handleEvent(1);
}

void CIngameShopMessageDialog::handleEvent(int EventID) {
  // Button and Escape both pass the refresh flags on; they differ only in whether the store is
  // closed as well.
  if (EventID == 0)
    CloseStoreStackedDialog(m_RefreshHistory, m_RefreshOffers, false);
  else if (EventID == 1)
    CloseStoreStackedDialog(m_RefreshHistory, m_RefreshOffers, true);
  else
    InvalidEvent("CIngameShopMessageDialog::handleEvent - Invalid event", EventID);
}

CGUIModalDialog* OpenStoreMessageDialog(const std::string& Caption, const std::string& Message,
                                        const std::string& ButtonLabel, bool RefreshHistory, bool RefreshOffers) {
  // This only builds the box. It appears once the caller hands the frame to
  // ShowStoreStackedDialog. The single button sends event 0 to the content.
  ORVEK_TRY {
    auto* Content = new CIngameShopMessageDialog(WrapText(TFormattedText(Message), MESSAGE_BOX_WIDTH - 16),
                                                 RefreshHistory, RefreshOffers);
    return BoxFrame(Caption, Content, ButtonLabel.c_str(), 0, nullptr, 0);
  }
  ORVEK_CATCH0()
}

CIngameShopConfirmationDialog::CIngameShopConfirmationDialog(const TIngameShopOffer& Offer, CIngameShopDialog* Store)
    : m_Offer(Offer), m_Store(Store) {
  // The details start at y = 16 and draw 82 pixels, so they end at 98 and leave 8 pixels before
  // the check box at 106. The box has no event target: its state is read when the purchase is
  // confirmed.
  ORVEK_TRY {
    setSize(348, 118);
    AddChild(this, new CGUITextRectangle(4, 144, 144, 144, CENTER_ALIGN,
                                         "Do you want to buy this product for this character?", true, 0, 0, 353, 12));
    m_Details = AddChild(this, new CIngameShopItemDetails());
    m_Details->setPosition(0, 16);
    m_Details->showOfferDetails(m_Offer);
    m_CheckBox = AddChild(this, new CGUICheckbox("Do not show this dialog again!", nullptr, 0));
    m_CheckBox->setPosition(0, 106);
    m_CheckBox->setSize(347, m_CheckBox->getHeight());
  }
  ORVEK_CATCH0()
}

void CIngameShopConfirmationDialog::handleKey(int Key) {
  if (Key == GUIKEY_ESCAPE) handleEvent(2);
}

void CIngameShopConfirmationDialog::handleEvent(int EventID) {
  switch (EventID) {
    case 1: {
      // Read only on "Yes". Ticking the box and then choosing "No" leaves the setting as it was.
      if (m_CheckBox->isChecked()) Settings.AskBeforeBuy = false;
      // Uses m_Offer while this box is still the current one, so it has to come before the
      // processing box is shown.
      TIngameShopManager::getInstance()->buyOffer(m_Offer.m_OfferID);
      // Replaces this box: nothing of it is used afterwards.
      CIngameShopDialog* Store = m_Store;
      ShowStoreStackedDialog(Store, OpenStoreMessageDialog(PROCESSING_CAPTION, PROCESSING_TEXT, "Close", false, false));
      break;
    }
    case 0: CloseStoreStackedDialog(false, false, false); break;
    case 2: CloseStoreStackedDialog(false, false, true); break;
    default: InvalidEvent("CIngameShopConfirmationDialog::handleEvent - Invalid event", EventID);
  }
}

CGUIModalDialog* OpenStoreConfirmationDialog(const TIngameShopOffer& Offer, CIngameShopDialog* Store) {
  ORVEK_TRY {
    return BoxFrame("Confirmation of Purchase", new CIngameShopConfirmationDialog(Offer, Store), "Yes", 1, "No", 0);
  }
  ORVEK_CATCH0()
}

CIngameShopTransferDialog::CIngameShopTransferDialog() {
  // The slider runs in whole steps. With a step of 25 and 130 transferable coins the maximum is
  // 130 - 130 % 25 = 125; with only 10 coins the difference is 0 and the maximum becomes one step,
  // 25. The step is used as a divisor and so must not be 0. m_Amount starts at one step, the
  // slider's starting value, so that label, slider and amount agree before the first slider event.
  ORVEK_TRY {
    TIngameShopManager* Shop = TIngameShopManager::getInstance();
    const uint32_t Step = Shop->getCoinStep();
    m_Amount = Step;
    setSize(248, 166);
    m_TransferableText = "Transferable Orvek Coins: " + FormatNumber(false, Shop->m_TransferableCoins);
    AddChild(this, new CGUITextRectangle(BOX_TEXT_STYLE,
                                         "Please select the amount of Orvek Coins\nyou like to gift and enter the "
                                         "name\nof the character that should receive the\nOrvek Coins.",
                                         false, 6, 0, 240, 66));
    AddChild(this, new CGUITextRectangle(BOX_TEXT_STYLE, m_RecipientText.c_str(), false, 6, 66, 120, 20));
    AddChild(this, new CGUITextRectangle(BOX_TEXT_STYLE, m_TransferableText.c_str(), false, 6, 96, 240, 20));
    const std::string Amount = m_AmountText + FormatNumber(false, m_Amount);
    m_AmountLabel = AddChild(this, new CGUITextRectangle(BOX_TEXT_STYLE, Amount.c_str(), false, 6, 126, 240, 20));
    m_Edit = AddChild(this, new CGUIEdit(29, 132, 66, 120, 20));
    m_Edit->setFocus(true);
    // Whole coin steps up to the transferable coins, within the slider's
    // int range; never below one step.
    const uint64_t Transferable = std::min<uint64_t>(Shop->m_TransferableCoins, INT_MAX);
    const uint64_t Maximum = std::max<uint64_t>(Step, Transferable - Transferable % Step);
    const int S = static_cast<int>(std::min<uint64_t>(Step, INT_MAX));
    m_Slider = AddChild(this, new CGUIButtonSlider(0, 156, 252, 12, S, static_cast<int>(Maximum), S, S, S, S, this, 2));
  }
  ORVEK_CATCH0()
}

void CIngameShopTransferDialog::handleKey(int Key) {
  // Everything but Escape goes to the edit field, so the name can be typed without clicking into
  // it.
  if (Key == GUIKEY_ESCAPE)
    handleEvent(3);
  else
    m_Edit->handleKey(Key);
}

void CIngameShopTransferDialog::handleEvent(int EventID) {
  TIngameShopManager* Shop = TIngameShopManager::getInstance();
  // Read at the start because showing another box first closes this one, which clears the global.
  CGUIComponent* Owner = StoreStackedDialogOwner;
  switch (EventID) {
    case 2: {
      // A negative slider value becomes 0 before the cast; -1 would otherwise turn into 4294967295
      // coins.
      m_Amount = static_cast<uint32_t>(std::max(0, m_Slider->Slider->Value));
      const std::string Amount = m_AmountText + FormatNumber(false, m_Amount);
      m_AmountLabel->setText(Amount.c_str(), false);
      break;
    }
    case 1: {
      const std::string Recipient = m_Edit->getText();
      // Nothing is sent without a name. The message takes the place of the gift box, so the chosen
      // amount is gone and the user has to open the box again.
      if (Recipient.empty()) {
        ShowStoreMessage(Owner, "Failure!", "Please enter a character name!", false, false);
        break;
      }
      Shop->transferCoins(Recipient, m_Amount);
      // Closing this box asks for the history again if that page is showing. If the answer arrives
      // first, the message or error signal replaces the box and its flag has no effect.
      ShowStoreStackedDialog(Owner,
                             OpenStoreMessageDialog("Gifting coins", "Coin gift in progress...", "Close", true, false));
      break;
    }
    // A request that is still unanswered keeps the purchase running: the box
    // sent nothing itself, so cancelling it leaves the mark alone.
    case 0: CloseStoreStackedDialog(false, false, false); break;
    case 3: CloseStoreStackedDialog(false, false, true); break;
    default: InvalidEvent("CIngameShopTransferDialog::handleEvent - Invalid event", EventID);
  }
}

CGUIModalDialog* OpenStoreTransferDialog() {
  // "Gift" sends event 1 and "Cancel" event 0 to the content; event 2 belongs to the slider and 3
  // to Escape.
  ORVEK_TRY { return BoxFrame("Gift Orvek Coins", new CIngameShopTransferDialog(), "Gift", 1, "Cancel", 0); }
  ORVEK_CATCH0()
}

CIngameShopNameChangeDialog::CIngameShopNameChangeDialog(uint32_t OfferID, CIngameShopDialog* Store)
    : m_OfferID(OfferID), m_Store(Store) {
  // The dialog opens this box from the purchase data signal, when an offer that is being bought
  // needs a name. Only the offer's ID is kept, as nothing else is sent back.
  ORVEK_TRY {
    setSize(348, 48);
    AddChild(this, new CGUITextRectangle(4, 144, 144, 144, CENTER_ALIGN,
                                         "Please enter the new name for your character:", 0, 0));
    m_Edit = AddChild(this, new CGUIEdit(29, 0, 20, 348, 20));
    m_Edit->setFocus(true);
  }
  ORVEK_CATCH0()
}

void CIngameShopNameChangeDialog::handleKey(int Key) {
  if (Key == GUIKEY_ESCAPE)
    handleEvent(2);
  else
    m_Edit->handleKey(Key);
}

void CIngameShopNameChangeDialog::handleEvent(int EventID) {
  switch (EventID) {
    case 1: {
      // The name goes to the manager together with the offer's ID. Both are read before the
      // processing box replaces this one.
      TIngameShopManager::getInstance()->buyOfferWithName(m_OfferID, m_Edit->getText());
      CIngameShopDialog* Store = m_Store;
      ShowStoreStackedDialog(Store, OpenStoreMessageDialog(PROCESSING_CAPTION, PROCESSING_TEXT, "Close", false, false));
      break;
    }
    case 0: CloseStoreStackedDialog(false, false, false); break;
    case 2: CloseStoreStackedDialog(false, false, true); break;
    default: InvalidEvent("CIngameShopNameChangeDialog::handleEvent - Invalid event", EventID);
  }
}

CGUIModalDialog* OpenStoreNameChangeDialog(uint32_t OfferID, CIngameShopDialog* Store) {
  ORVEK_TRY {
    return BoxFrame("Enter New Character Name", new CIngameShopNameChangeDialog(OfferID, Store), "OK", 1, "Cancel", 0);
  }
  ORVEK_CATCH1(OfferID)
}

// ---------------------------------------------------------------------------
// Pages.

std::string OfferTooltipText(const TIngameShopOffer& Offer) {
  // The reason for a disabled offer comes before the description. The description is wrapped to
  // 250 pixels here, and each line, the last one too, ends with a break.
  std::string Text;
  if (Offer.m_Disabled == 1)
    Text = "The product is not available for this character:\n" + Offer.m_DisabledReason + "\n";
  for (const std::string& Line : WrapText(TFormattedText(Offer.m_Description), 250)) Text += Line + "\n";
  return Text;
}

COfferListPage::COfferListPage() {
  // Both buttons get their place before AddSwitchable, which takes it over for the wrapper, and
  // Buy comes first because Details is placed relative to it. They stay hidden until a line is
  // chosen, since their events need a selected offer.
  ORVEK_TRY {
    setSize(PAGE_WIDTH, PAGE_HEIGHT);
    AddChild(this, new CGUITextRectangle(LABEL_STYLE, "Products:", 0, 4));
    m_List = AddChild(this, new CGUIListbox(true, 0, 19, PAGE_WIDTH, 238, this, 2, nullptr, 0));
    CGUITextButton* Buy = RowButton("Buy Now", 23, 24, this, 0);
    CGUITextButton* Details = RowButton("Details", 19, 20, this, 1);
    PlaceRight(Buy);
    PlaceLeftOf(Details, Buy);
    m_BuyButton = AddSwitchable(this, Buy);
    m_DetailsButton = AddSwitchable(this, Details);
    m_BuyButton->setShown(false);
    m_DetailsButton->setShown(false);
  }
  ORVEK_CATCH0()
}

void COfferListPage::showCategoryOffers(const TIngameShopCategory& Category) {
  // Line i of the list must stand for m_Offers[i], because handleEvent finds the offer by line
  // number. For that reason the table is completed first and the list is filled from it in one
  // pass. The selection and the buttons are reset as they belonged to the previous category.
  ORVEK_TRY {
    m_Category = Category;
    m_List->clear();
    m_List->select(-1);
    m_BuyButton->setShown(false);
    m_DetailsButton->setShown(false);
    m_Offers = m_Category.m_Offers;
    const size_t Own = m_Offers.size();
    for (const TIngameShopCategory& Sub : m_Category.m_Subcategories) {
      // An offer the category lists itself is not added again. Own was taken before the loop, so
      // the search covers the category's own offers and not those added here. With own offers 1
      // and 2 and a subcategory holding 2 and 3, the table becomes 1, 2, 3.
      for (const TIngameShopOffer& Offer : Sub.m_Offers) {
        const bool Listed = std::any_of(m_Offers.begin(), m_Offers.begin() + static_cast<long>(Own),
                                        [&](const TIngameShopOffer& O) { return O.m_OfferID == Offer.m_OfferID; });
        // Kept in the table as well, so that choosing the line finds it.
        if (!Listed) m_Offers.push_back(Offer);
      }
    }
    for (size_t i = 0; i < m_Offers.size(); ++i) {
      // The tooltip is set by the same index, so the line has to be added first.
      m_List->addFormattedLine(m_Offers[i].getListText(), boost::any());
      m_List->setLineTooltip(static_cast<int>(i), OfferTooltipText(m_Offers[i]));
    }
  }
  ORVEK_CATCH0()
}

void COfferListPage::handleEvent(int EventID) {
  // Tested before the selection, so that a wrong event number is reported even when no line is
  // chosen.
  if (EventID < 0 || EventID > 2) InvalidEvent("COfferList::handleEvent - Invalid event", EventID);
  const int Line = m_List->getSelection();
  // An event without a chosen line, or with a line outside the table, is ignored.
  if (Line < 0 || static_cast<size_t>(Line) >= m_Offers.size()) return;
  // A copy, so the offer stays valid even if the table is refilled while the event is handled.
  const TIngameShopOffer Offer = m_Offers[static_cast<size_t>(Line)];
  switch (EventID) {
    case 2:
      m_BuyButton->setShown(true);
      m_DetailsButton->setShown(true);
      // Passing true marks a mere choice: the details box changes, but the list stays in view. The
      // Details button passes false, which opens the offer's page.
      if (m_Controller != nullptr) m_Controller->selectOffer(Offer, true);
      SetBuyButton(m_BuyButton->Widget, Offer);
      break;
    case 0: BuyOffer(m_Controller, Offer); break;
    case 1:
      if (m_Controller != nullptr) m_Controller->selectOffer(Offer, false);
      break;
  }
}

COfferDetailsPage::COfferDetailsPage(int ListHeight) {
  // ListHeight leaves room for what a derived page puts below the text: 238 fills the page down to
  // 257, while 103 stops at 122. The text list has no event target. The buttons are not switchable
  // as this page is shown with an offer in place.
  ORVEK_TRY {
    setSize(PAGE_WIDTH, PAGE_HEIGHT);
    AddChild(this, new CGUITextRectangle(LABEL_STYLE, "Details:", 0, 4));
    m_List = AddChild(this, new CGUIListbox(true, 0, 19, PAGE_WIDTH, ListHeight, nullptr, 0, nullptr, 0));
    m_BuyButton = AddChild(this, RowButton("Buy Now", 23, 24, this, 0));
    m_BackButton = AddChild(this, RowButton("Back", 19, 20, this, 1));
    PlaceRight(m_BuyButton);
    PlaceLeftOf(m_BackButton, m_BuyButton);
  }
  ORVEK_CATCH0()
}

void COfferDetailsPage::showOfferText(const TIngameShopOffer& Offer, const TIngameShopCategory& Category) {
  // Offer and category are kept for the buttons: Buy acts on the one, and Back returns to the
  // other.
  m_Offer = Offer;
  m_Category = Category;
  m_List->clear();
  std::vector<TTextSection> Sections;
  if (Offer.m_Disabled == 1)
    Sections.push_back(
        {"The product is not available for this character:\n" + Offer.m_DisabledReason + "\n\n", WARNING_COLOR});
  // The sale lines need both a higher former price and an end still ahead. A price of 400 down
  // from 500 is announced until the second the clock reaches m_SaleEnd; from then on only the
  // description is shown.
  if (Offer.getEffectiveOriginalPrice() > Offer.m_Price && Offer.m_SaleEnd > StoreClockSeconds())
    Sections.push_back(
        {Offer.getSaleEndText() + "\n" + Offer.getPriceText() + "\n\n" + Offer.m_Description, std::nullopt});
  else
    Sections.push_back({Offer.m_Description, std::nullopt});
  // Wrapped narrower than the list by three scrollbar widths: 350 - 36 = 314 pixels.
  AddWrappedLines(m_List, TFormattedText(std::move(Sections)), m_List->getWidth() - 3 * SCROLLBAR_WIDTH);
}

void COfferDetailsPage::handleEvent(int EventID) {
  if (EventID == 0) {
    BuyOffer(m_Controller, m_Offer);
  } else if (EventID == 1) {
    // The copy is loaded: the offer list comes back without a request.
    if (m_Controller != nullptr) m_Controller->selectCategory(m_Category);
  } else {
    InvalidEvent("COfferList::handleEvent - Invalid event", EventID);
  }
}

CPlainOfferDetailsPage::CPlainOfferDetailsPage() : COfferDetailsPage(238) {}

void CPlainOfferDetailsPage::showOffer(const TIngameShopOffer& Offer, const TIngameShopCategory& Category) {
  // showOfferText has to run first, since it stores the m_Offer that the buy button is then set up
  // for.
  ORVEK_TRY {
    showOfferText(Offer, Category);
    SetBuyButton(m_BuyButton, m_Offer);
  }
  ORVEK_CATCH0()
}

CBundleOfferDetailsPage::CBundleOfferDetailsPage() : COfferDetailsPage(103) {
  // The base page's text list ends at 19 + 103 = 122. The label at 124 and the product list from
  // 140 to 257 fill the rest, so the page ends at the same height as the plain one.
  ORVEK_TRY {
    AddChild(this, new CGUITextRectangle(LABEL_STYLE, "This package contains:", 0, 124));
    m_Products = AddChild(this, new CGUIImageListbox(true, 0, 140, PAGE_WIDTH, 117, nullptr, 0, nullptr, 0, 64));
  }
  ORVEK_CATCH0()
}

void CBundleOfferDetailsPage::showOffer(const TIngameShopOffer& Offer, const TIngameShopCategory& Category) {
  ORVEK_TRY {
    showOfferText(Offer, Category);
    m_Products->clear();
    for (const TIngameShopProduct& Product : m_Offer.m_Products) {
      // A product without icons still gets its line, with an empty picture name; front() on an
      // empty list would be undefined.
      m_Products->addLine(Product.m_IconNames.empty() ? std::string() : Product.m_IconNames.front(),
                          TFormattedText(Product.m_Name), boost::any());
      // Addresses the line just added, so it must follow addLine.
      m_Products->setLineTooltip(static_cast<int>(m_Products->LineList.size()) - 1, Product.m_Description);
    }
    SetBuyButton(m_BuyButton, m_Offer);
  }
  ORVEK_CATCH0()
}

CTransactionHistoryPage::CTransactionHistoryPage() {
  // "Loading..." stands in the list until the first answer arrives. The page label fills the gap
  // between the buttons: if Previous is 90 wide and Next starts at 280, it gets x = 90 and a width
  // of 190. The lower bound of 1 keeps the width positive should the buttons meet.
  ORVEK_TRY {
    setSize(PAGE_WIDTH, PAGE_HEIGHT);
    AddChild(this, new CGUITextRectangle(LABEL_STYLE, "History:", 0, 4));
    m_List = AddChild(this, new CGUIListbox(false, 0, 19, PAGE_WIDTH, 238, nullptr, 0, nullptr, 0));
    m_List->addLine("Loading...", LIST_STYLE, boost::any());
    CGUITextButton* Next = RowButton("Next Page", 21, 22, this, 0);
    CGUITextButton* Previous = RowButton("Previous Page", 21, 22, this, 1);
    PlaceRight(Next);
    Previous->setPosition(0, BUTTON_ROW);
    m_NextButton = AddSwitchable(this, Next);
    m_PreviousButton = AddSwitchable(this, Previous);
    m_NextButton->setShown(false);
    m_PreviousButton->setShown(false);
    const int Left = Previous->getWidth();
    m_PageLabel = AddChild(this, new CGUITextRectangle(4, 144, 144, 144, CENTER_ALIGN, "", false, Left, 267,
                                                       std::max(1, Next->OffsetX - Left), 12));
  }
  ORVEK_CATCH0()
}

void CTransactionHistoryPage::setEntries(const std::vector<TIngameShopHistoryEntry>& Entries) {
  // Replaces the "Loading..." line and turns the buttons back on, which handleEvent disabled when
  // it sent the request. Whether they are shown is decided separately, by setPage and the history
  // signal's handler.
  m_List->clear();
  for (const TIngameShopHistoryEntry& Entry : Entries) m_List->addFormattedLine(Entry.getText(), boost::any());
  m_NextButton->Widget->Enabled = true;
  m_PreviousButton->Widget->Enabled = true;
}

void CTransactionHistoryPage::setPage(uint32_t Page, uint32_t Count) {
  m_CurrentPage = Page;
  // Hidden on the first page, which is what keeps handleEvent from asking for a page before 0.
  m_PreviousButton->setShown(Page != 0);
  // Pages are counted from 0 but shown from 1: page 0 of 5 reads "Page 1/5". The sum is made in 64
  // bits so that the largest page number does not wrap to 0. A count of 0 clears the label.
  const std::string Label =
      Count != 0 ? "Page " + std::to_string(uint64_t{Page} + 1) + "/" + std::to_string(Count) : std::string();
  m_PageLabel->setText(Label.c_str(), false);
}

void CTransactionHistoryPage::showMessage(const std::string& Text) {
  m_List->clear();
  // The message takes the place of the entries, and the page buttons are hidden because there is
  // nothing to turn.
  AddWrappedLines(m_List, TFormattedText(Text), m_List->getWidth());
  m_NextButton->setShown(false);
  m_PreviousButton->setShown(false);
}

void CTransactionHistoryPage::handleEvent(int EventID) {
  if (EventID == 0) {
    // m_CurrentPage is not changed here. It moves when the answer comes in through setPage, so a
    // failed request leaves the number of the last page received.
    SendRequestTransactionHistoryPage(m_CurrentPage + 1);
  } else if (EventID == 1) {
    // Cannot wrap below 0, because the button behind this event is shown only for pages other than
    // 0.
    SendRequestTransactionHistoryPage(m_CurrentPage - 1);
  } else {
    InvalidEvent("CTransactionHistoryPage::handleEvent - Invalid event", EventID);
  }
  // Off until setEntries turns them on again. A second click in the meantime would start from the
  // same m_CurrentPage and request the same page twice.
  m_NextButton->Widget->Enabled = false;
  m_PreviousButton->Widget->Enabled = false;
  m_List->clear();
  m_List->addLine("Loading...", LIST_STYLE, boost::any());
}

// ---------------------------------------------------------------------------
// Sidebar.

std::string StoreAmountText(uint32_t Coins, bool Known, bool Updating) {
  // An unknown balance is shown as a dash instead of a number. The singular is used for exactly 1,
  // so 0 gives "0 Coins". The update mark is added in both cases, which can give "- (updating)".
  std::string Text = Known ? FormatNumber(false, Coins) + (Coins == 1 ? " Coin" : " Coins") : std::string("-");
  if (Updating) Text += " (updating)";
  return Text;
}

CIngameShopSidebar::CIngameShopSidebar() {
  // Positions are worked out from top to bottom, each from the heights above it. While the
  // subcategories are hidden, the category list grows by 86 pixels: the gap of 8, the list of 63
  // and 15 for the label and its spacing. That number is fixed and also stands in
  // setSubcategoriesShown, so a change to this part of the layout has to update both.
  ORVEK_TRY {
    setSize(155, 374);
    m_BalanceText = AddChild(this, new CGUITextRectangle(4, 192, 192, 192, CENTER_ALIGN, "", true, 11, 8, 132, 32));
    const int ButtonY = 8 + 32 + 16;
    m_HistoryButton = AddChild(this, new CGUITextButton("History", 19, 20, nullptr, 10, ButtonY, this, 3));
    m_GetCoinsButton = AddChild(this, new CGUIButton(457, 458, "Get Coins", false, 88, ButtonY, this, 0));
    const int LabelY = ButtonY + std::max(m_HistoryButton->getHeight(), m_GetCoinsButton->getHeight()) + 16;
    auto* Label = AddChild(this, new CGUITextRectangle(LABEL_STYLE, "Categories:", 0, LabelY));
    const int ListY = LabelY + Label->getHeight() + 1;
    m_CategoryList = AddChild(this, new CGUIListbox(true, 0, ListY, 155, 150, this, 1, nullptr, 0));
    const int SubLabelY = ListY + 150 + 8;
    m_SubcategoryLabel = AddSwitchable(this, new CGUITextRectangle(LABEL_STYLE, "Subcategories:", 0, SubLabelY));
    const int SubListY = SubLabelY + m_SubcategoryLabel->getHeight() + 1;
    m_SubcategoryList = AddSwitchable(this, new CGUIListbox(true, 0, SubListY, 155, 63, this, 2, nullptr, 0));
    m_GiftButton = AddChild(this, new CGUITextButton("", 455, 456, nullptr, 0, SubListY + 63 + 8, this, 4));
    m_SubcategoryLabel->setShown(false);
    m_SubcategoryList->setShown(false);
    m_CategoryList->setSize(155, 150 + 86);
    TIngameShopManager* Shop = TIngameShopManager::getInstance();
    m_BalanceConnection = Shop->m_BalanceSignal.connect(
        [this](const TIngameShopBalance& Balance, bool Known, bool Updating) { setBalance(Balance, Known, Updating); });
    m_CategoryConnection = Shop->m_CategorySignal.connect([this](const TIngameShopCategory& Category) {
      // m_Controller is assigned after this constructor has finished, so it has to be tested here.
      if (m_Controller != nullptr) m_Controller->selectCategory(Category);
    });
    m_HistoryDoneConnection = Shop->m_HistoryDoneSignal.connect([this] { m_HistoryButton->Enabled = true; });
  }
  ORVEK_CATCH0()
}

void CIngameShopSidebar::setBalance(const TIngameShopBalance& Balance, bool Known, bool Updating) {
  const std::string Text = "Your current balance:\n" + StoreAmountText(Balance.m_TotalCoins, Known, Updating);
  m_BalanceText->setText(Text.c_str(), true);
  // The transferable part is visible only as a tooltip on the balance.
  m_BalanceText->Tooltip = "Transferable Orvek Coins: " + StoreAmountText(Balance.m_TransferableCoins, Known, Updating);
}

void CIngameShopSidebar::setCategories(const std::vector<TIngameShopCategory>& Tree, const std::string& SelectedName,
                                       const std::string& SelectedSubcategoryName) {
  m_CategoryList->clear();
  m_SubcategoryList->Widget->clear();
  m_ShownSubcategories.clear();
  m_Categories = Tree;
  // With the flag cleared, choosing a top-level category makes selectCategory send a request for
  // its offers instead of showing those in the tree.
  for (TIngameShopCategory& Category : m_Categories) Category.m_OffersLoaded = false;
  for (size_t i = 0; i < m_Categories.size(); ++i) {
    const TIngameShopCategory& Category = m_Categories[i];
    // A category with a nonzero state has its name drawn in the badge colour.
    if (Category.m_State != 0)
      m_CategoryList->addFormattedLine(TFormattedText({TTextSection{Category.m_Name, BADGE_COLOR}}), boost::any());
    else
      m_CategoryList->addFormattedLine(TFormattedText(Category.m_Name), boost::any());
    if (Category.m_Name != SelectedName) continue;
    m_CategoryList->select(static_cast<int>(i));
    // Kept next to the visible lines, because getSelectedSubcategory turns a line number into an
    // entry of this list.
    m_ShownSubcategories = Category.m_Subcategories;
    for (size_t j = 0; j < m_ShownSubcategories.size(); ++j) {
      m_SubcategoryList->Widget->addLine(m_ShownSubcategories[j].m_Name.c_str(), LIST_STYLE, boost::any());
      if (m_ShownSubcategories[j].m_Name == SelectedSubcategoryName)
        m_SubcategoryList->Widget->select(static_cast<int>(j));
    }
  }
  if (!m_Categories.empty()) m_CategoryList->select(0);
}

TIngameShopCategory CIngameShopSidebar::getSelectedCategory() const {
  const int Line = m_CategoryList->getSelection();
  // Without a valid selection, for instance after the history was opened, the caller gets a
  // default-constructed category and no index is used.
  if (Line < 0 || static_cast<size_t>(Line) >= m_Categories.size()) return TIngameShopCategory();
  return m_Categories[static_cast<size_t>(Line)];
}

TIngameShopCategory CIngameShopSidebar::getSelectedSubcategory() const {
  const int Line = m_SubcategoryList->Widget->getSelection();
  // A hidden list counts as having no selection, even if a line in it is still marked.
  if (!m_SubcategoryList->isShown() || Line < 0 || static_cast<size_t>(Line) >= m_ShownSubcategories.size())
    return TIngameShopCategory();
  return m_ShownSubcategories[static_cast<size_t>(Line)];
}

void CIngameShopSidebar::selectCategoryByName(const TIngameShopCategory& Category) {
  for (size_t i = 0; i < m_Categories.size(); ++i) {
    // The first match by name wins and no match changes nothing. The dialog also passes
    // subcategories here; one whose name is not in the top-level list leaves its parent's line
    // selected.
    if (m_Categories[i].m_Name == Category.m_Name) {
      m_CategoryList->select(static_cast<int>(i));
      return;
    }
  }
}

void CIngameShopSidebar::setSubcategoriesShown(bool Shown) {
  if (Shown == m_SubcategoryList->isShown()) return;
  // The category list gives up 86 pixels, 236 down to 150, for the subcategories and takes them
  // back when they are hidden. The early return above skips this when nothing changes.
  m_CategoryList->setSize(155, Shown ? 150 : 150 + 86);
  m_SubcategoryList->setShown(Shown);
  m_SubcategoryLabel->setShown(Shown);
}

void CIngameShopSidebar::showSubcategories(const std::vector<TIngameShopCategory>& List) {
  // An empty list hides the whole block, so a category without subcategories gets the tall
  // category list.
  setSubcategoriesShown(!List.empty());
  m_SubcategoryList->Widget->select(-1);
  m_SubcategoryList->Widget->clear();
  // The lines are resolved through this list, whatever line of the category
  // list is selected later.
  m_ShownSubcategories = List;
  for (const TIngameShopCategory& Sub : List)
    m_SubcategoryList->Widget->addLine(Sub.m_Name.c_str(), LIST_STYLE, boost::any());
}

void CIngameShopSidebar::handleEvent(int EventID) {
  switch (EventID) {
    case 0:
      if (m_Controller != nullptr) m_Controller->getCoins();
      break;
    case 1: {
      const TIngameShopCategory Category = getSelectedCategory();
      // The subcategories come from the tree held here, so they appear at once, while the offers
      // may first have to be requested by selectCategory.
      showSubcategories(Category.m_Subcategories);
      if (m_Controller != nullptr) m_Controller->selectCategory(Category);
      break;
    }
    case 2:
      if (m_Controller != nullptr) m_Controller->selectCategory(getSelectedSubcategory());
      break;
    case 3:
      setSubcategoriesShown(false);
      // Stays off until the history done signal turns it on again, which prevents a second request
      // while the first is under way.
      m_HistoryButton->Enabled = false;
      m_CategoryList->select(-1);
      // showHistory only switches the page and the details box; the request itself is sent by the
      // next line.
      if (m_Controller != nullptr) m_Controller->showHistory();
      SendOpenTransactionHistory();
      break;
    case 4: {
      TIngameShopManager* Shop = TIngameShopManager::getInstance();
      auto* Store = dynamic_cast<CIngameShopDialog*>(m_Controller);
      // The gift box is opened only if at least one whole step can be given, as its slider starts
      // there. With a step of 25, a character with 24 transferable coins gets the message instead.
      if (Shop->m_TransferableCoins >= Shop->getCoinStep())
        ShowStoreStackedDialog(Store, OpenStoreTransferDialog());
      else
        ShowStoreMessage(Store, "Transfer not possible", "You don't have enough coins to transfer.", false, false);
      break;
    }
    default: InvalidEvent("CIngameShopSidebar::handleEvent - Invalid event", EventID);
  }
}

void CIngameShopSidebar::draw(int Surface, int X, int Y) {
  // The frame encloses the balance text, 8 + 32 + 8 = 48 pixels high, and is drawn first so that
  // the text lies on top of it.
  DrawStoreFrame(Surface, X, Y, 155, 48);
  CGUIComposite::draw(Surface, X, Y);
}

// ---------------------------------------------------------------------------
// Dialog.

CIngameShopDialog::CIngameShopDialog(TURLCallback OpenWebPage) : m_OpenWebPage(OpenWebPage) {
  // The sidebar and the pages get their controller before any signal can lead to them, and
  // syncMembers runs once all four pages have been added. m_PageIndex records the number each page
  // got from addMember, so other code refers to pages by kind. Balance and categories are read
  // directly because the manager may have received them before this window existed.
  // reselectCategory comes last, when the handlers for its outcome are connected.
  ORVEK_TRY {
    setSize(514, 374);
    m_Sidebar = AddChild(this, new CIngameShopSidebar());
    m_Sidebar->m_Controller = this;
    m_ItemDetails = AddChild(this, new CIngameShopItemDetails());
    m_ItemDetails->setPosition(165, 0);
    m_Pages = AddChild(this, new CGUIStackedComponent());
    m_Pages->setSize(PAGE_WIDTH, PAGE_HEIGHT);
    m_Pages->setPosition(165, 86);
    m_OfferListPage = new COfferListPage();
    m_PlainOfferPage = new CPlainOfferDetailsPage();
    m_BundleOfferPage = new CBundleOfferDetailsPage();
    m_HistoryPage = new CTransactionHistoryPage();
    m_OfferListPage->m_Controller = m_PlainOfferPage->m_Controller = m_BundleOfferPage->m_Controller =
        m_HistoryPage->m_Controller = this;
    m_PageIndex[PAGE_OFFER_LIST] = m_Pages->addMember(m_OfferListPage);
    m_PageIndex[PAGE_PLAIN_OFFER] = m_Pages->addMember(m_PlainOfferPage);
    m_PageIndex[PAGE_BUNDLE_OFFER] = m_Pages->addMember(m_BundleOfferPage);
    m_PageIndex[PAGE_HISTORY] = m_Pages->addMember(m_HistoryPage);
    m_Pages->syncMembers();
    TIngameShopManager* Shop = TIngameShopManager::getInstance();
    m_Sidebar->setBalance(TIngameShopBalance{Shop->m_TotalCoins, Shop->m_TransferableCoins}, Shop->m_BalanceKnown,
                          Shop->m_BalanceUpdating);
    m_Sidebar->setCategories(Shop->getCategories(), "", "");
    // The details box shows its empty drawer from its construction on.
    m_HistoryConnection = Shop->m_HistorySignal.connect(
        [this](uint32_t Page, uint32_t Count, bool More, const std::vector<TIngameShopHistoryEntry>& Entries) {
          // setEntries and setPage work on different parts of the page, and the Next button
          // depends on More alone, not on Page and Count.
          m_HistoryPage->setEntries(Entries);
          m_HistoryPage->setPage(Page, Count);
          m_HistoryPage->m_MorePages = More;
          m_HistoryPage->m_NextButton->setShown(More);
        });
    m_HistoryErrorConnection = Shop->m_HistoryErrorSignal.connect([this](const std::string& Message) {
      // Removes the "Loading..." line or old entries together with the page buttons. The message
      // below carries no refresh flags, so closing it does not repeat the request that failed.
      if (!m_HistoryPage->m_List->LineList.empty()) {
        m_HistoryPage->m_List->clear();
        m_HistoryPage->m_NextButton->setShown(false);
        m_HistoryPage->m_PreviousButton->setShown(false);
      }
      ShowStoreMessage(this, "Failed to retrieve Orvek Coins History", Message, false, false);
    });
    m_PurchaseDataConnection = Shop->m_PurchaseDataSignal.connect(
        [this](uint32_t OfferID) { ShowStoreStackedDialog(this, OpenStoreNameChangeDialog(OfferID, this)); });
    m_PurchaseResultConnection =
        Shop->m_PurchaseResultSignal.connect([this](EPurchaseResult Result, const std::string& Message) {
          // Each result replaces the processing box. Success and information refresh the history
          // or the offers, depending on the page in view when the message is closed.
          switch (Result) {
            case PURCHASE_SUCCESS:
              ShowStoreMessage(this, "Purchase completed successfully", Message, true, true);
              break;
            case PURCHASE_FAILED:
              // The reason is also written into the history page, in place of its entries, and can
              // be read there after the box is closed.
              m_HistoryPage->showMessage(Message);
              ShowStoreMessage(this, "Purchase failed", Message, false, true);
              break;
            case PURCHASE_INFORMATION: ShowStoreMessage(this, "Information", Message, true, true); break;
          }
        });
    m_MessageConnection = Shop->m_MessageSignal.connect(
        [this](const std::string& Message) { ShowStoreMessage(this, "Success!", Message, true, false); });
    m_ErrorConnection = Shop->m_ErrorSignal.connect(
        [this](const std::string& Message) { ShowStoreMessage(this, "Failure!", Message, false, false); });
    Shop->reselectCategory();
  }
  ORVEK_CATCH0()
}

void CIngameShopDialog::handleEvent(int EventID) {
  // Sent by the frame's Close button and by CloseStoreStackedDialog when the store is to go along
  // with a box.
  if (EventID != 10) InvalidEvent("CIngameShopDialog::handleEvent - Invalid event", EventID);
  SetActionState(ACTIONSTATE_NONE);
}

void CIngameShopDialog::handleKey(int) {}

// at() throws for a kind that was not registered, so the four entries must be in place before this
// is called.
bool CIngameShopDialog::isHistoryShown() const { return m_Pages->CurrentMember == m_PageIndex.at(PAGE_HISTORY); }

void CIngameShopDialog::showPage(int Kind) { m_Pages->selectMember(m_PageIndex.at(Kind), false); }

void CIngameShopDialog::selectCategory(TIngameShopCategory Category) {
  ORVEK_TRY {
    if (!Category.m_OffersLoaded) {
      // Nothing on screen changes yet. The category signal later passes a category to this method
      // again, and once its offers are marked as loaded the page below is shown.
      SendRequestPremiumShopOffers(Category.m_Name.c_str());
      return;
    }
    showPage(PAGE_OFFER_LIST);
    m_ItemDetails->showCategoryDetails(Category);
    m_OfferListPage->showCategoryOffers(Category);
    m_Sidebar->selectCategoryByName(Category);
  }
  ORVEK_CATCH0()
}

void CIngameShopDialog::showHistory() {
  // Does not request anything; the sidebar does that right after calling this.
  showPage(PAGE_HISTORY);
  m_ItemDetails->showHistoryDetails();
}

void CIngameShopDialog::selectOffer(TIngameShopOffer Offer, bool FromList) {
  ORVEK_TRY {
    m_ItemDetails->showOfferDetails(Offer);
    if (FromList) {
      // Choosing the same offer twice in a row sends its ID once. The details box is refreshed
      // each time regardless.
      if (Offer.m_OfferID != m_LastSelectedOfferID) {
        // The same bytes as the store's offer selection.
        SendSelectPremiumShopCategory(Offer.m_OfferID);
        m_LastSelectedOfferID = Offer.m_OfferID;
      }
      return;
    }
    const TIngameShopCategory Category = m_OfferListPage->getShownCategory();
    if (Offer.m_Products.size() > 1) {
      // More than one product makes a bundle; none or one goes to the plain page. The page is
      // filled before it is shown, so the previous offer does not appear for a moment.
      m_BundleOfferPage->showOffer(Offer, Category);
      showPage(PAGE_BUNDLE_OFFER);
    } else {
      m_PlainOfferPage->showOffer(Offer, Category);
      showPage(PAGE_PLAIN_OFFER);
    }
  }
  ORVEK_CATCH0()
}

std::string StoreShopAddress() { return MakeOperatorAddress("/shop/buy_points?") + "3"; }

void CIngameShopDialog::getCoins() {
  // Reached from the sidebar's button and from BuyOffer when the balance is too low. Without a
  // callback the click has no effect.
  if (m_OpenWebPage != nullptr) m_OpenWebPage(StoreShopAddress().c_str());
}

CGUIComponent* OpenStoreDialog() {
  // The store has no OK button, hence the null label and target, and its Close button sends event
  // 10 to the content. The frame is only returned here; making it the modal window is up to the
  // caller.
  ORVEK_TRY {
    auto* Content = new CIngameShopDialog(FrameCallbacks.OpenURLCallback);
    auto* Frame = new CGUIModalDialog("Store", Content);
    Frame->setOkButton(nullptr, 0, 0, nullptr, 0);
    Frame->setCancelButton("Close", Content, 10);
    return Frame;
  }
  ORVEK_CATCH0()
}
