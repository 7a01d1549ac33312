/*
 * Runs the market screens as views over a shared market model that is read through free functions.
 * Choosing an object type only notes a browse request; the frame update in draw sends it once it
 * is due, and later sees from the model's changed flags that lists must be refilled. Refilling
 * resets the selections, and each selection, price or choice then recomputes slider limits, which
 * in turn recompute the texts. List lines are matched to offers and types by position, so lists
 * and model must be walked in the same order. Sending an accept, create or cancel command sets
 * MarketRequestPending, which holds back new offers.
 */
#include "store/DialogsMarket.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/Graphics.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "store/IngameShop.h"
#include "store/Market.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "world/ObjectInstance.h"
#include "world/Objects.h"
#include "world/Player.h"

const TTextStyle MARKET_NORMAL_STYLE{4, 176, 176, 176, LEFT_ALIGN};
const TTextStyle MARKET_UNAVAILABLE_STYLE{4, 128, 128, 128, LEFT_ALIGN};
const TTextStyle MARKET_WARNING_STYLE{4, 200, 125, 125, LEFT_ALIGN};

const int CMarketBrowseOffersDialog::CATEGORY_ORDER[23] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                           13, 23, 14, 15, 16, 17, 18, 19, 20, 21, 24};

namespace {

// Counts characters without the terminator, so buffers made from these lengths add 1.
constexpr int SEARCH_LENGTH = 29;
// Nine digits give at most 999999999, which fits the uint32_t that getPrice returns.
constexpr int PRICE_LENGTH = 9;
constexpr int LINE_LENGTH = 48;
constexpr int BALANCE_LENGTH = 39;
constexpr int FEE_LENGTH = 31;
constexpr int FRAME_SKIN = 160;
constexpr int ONE_HANDED_SLOT = 6;
constexpr int TWO_HANDED_SLOT = 0;
// Both caps apply to a new offer. Up to a piece price of 15624 the piece cap is the tighter one;
// at 20000 the total allows only 999999999 / 20000 = 49999 pieces.
constexpr int64_t MAX_OFFER_PIECES = 64000;
constexpr uint64_t MAX_OFFER_TOTAL = 999999999;
constexpr int MIN_FEE = 20;
constexpr int MAX_FEE = 1000;
constexpr int KEY_BACKSPACE = 8;
// Latin-1 0xF1, which the search takes also as a signed character.
constexpr int KEY_N_TILDE = 0xF1;

// Turns the array index used for the paired widgets into the model's side: 0 is sell, 1 is buy.
// Both dialogs rely on this one mapping.
bool Side(int Index) { return Index == 1 ? MARKET_BUY : MARKET_SELL; }

// Hands the widget back with its own type, so that a member can be set in the same statement that
// adds the child.
template <typename TWidget>
TWidget* Add(CGUIComposite* Owner, TWidget* Widget) {
  Owner->addChildLast(Widget);
  return Widget;
}

CGUITextRectangle* Label(CGUIComposite* Owner, const char* Text, int X, int Y) {
  return Add(Owner, new CGUITextRectangle(SkinProperties.MarketBrowseOffersDialog.LabelText, Text, X, Y));
}

CGUITextRectangle* Label(CGUIComposite* Owner, const char* Text, int X, int Y, int W, int H, int Alignment) {
  // Works on a copy, so the alignment set here does not change the skin style shared by the other
  // labels.
  TTextStyle Style = SkinProperties.MarketBrowseOffersDialog.LabelText;
  Style.Alignment = Alignment;
  return Add(Owner, new CGUITextRectangle(Style, Text, false, X, Y, W, H));
}

CGUIButtonSlider* Slider(CGUIComposite* Owner, int X, int Y, CGUIComponent* Target, int EventID) {
  return Add(Owner, new CGUIButtonSlider(X, Y, 100, 12, 0, 0, 0, 1, 11, 1, Target, EventID));
}

// The standard text-button skins; the four filters under the category list
// (39 and 38 pixels apart, the last ending at the list's right edge) take
// the narrow pair 15/16.
CGUITextCheckButton* CheckButton(CGUIComposite* Owner, int X, int Y, const char* Text, CGUIComponent* Target,
                                 int EventID, const char* Tooltip, bool Checked, bool Narrow = false) {
  return Add(Owner, new CGUITextCheckButton(X, Y, Text, Narrow ? 15 : 13, Narrow ? 16 : 14, Target, EventID, Tooltip,
                                            Tooltip, Checked));
}

// Range Step .. Maximum with the value kept inside, or 0 .. 0 when not even
// one step fits.
void SetSliderRange(CGUIButtonSlider* Slider, int64_t Maximum, int Step) {
  CGUISlider* Inner = Slider->Slider;
  // With maximum 60 and step 25 the range is 25 to 60: a value of 0 rises to 25 and one of 80
  // drops to 60. With maximum 20 the slider goes to 0, which accept and isCreateAllowed take as
  // nothing to send. This test also guarantees the lower bound is not above the upper one, which
  // std::clamp requires.
  if (Maximum >= Step) {
    // Limits the 64-bit maximum before the cast. Step is itself an int, so the capped value cannot
    // fall below it.
    const int Max = static_cast<int>(std::min<int64_t>(Maximum, INT32_MAX));
    Inner->setRange(Step, Max, std::clamp(Inner->Value, Step, Max), Step);
  } else {
    Inner->setRange(0, 0, 0, 1);
  }
  Inner->ButtonRange = Inner->Step;
}

// The cap keeps values above INT64_MAX from turning negative in the cast to the signed type that
// FormatNumber is given.
std::string Grouped(uint64_t Value) {
  return FormatNumber(false, static_cast<int64_t>(std::min<uint64_t>(Value, INT64_MAX)));
}

// The key code without its modifier bits; -15 (0xF1 as a signed character)
// counts as 0xF1.
int PlainKey(int Key) {
  // Must come before the mask: as a negative int this code has its high bits set, so masking alone
  // need not bring it to 0xF1.
  if (Key == KEY_N_TILDE - 256) return KEY_N_TILDE;
  return Key & ~GUIKEY_MODIFIERS;
}

// Covers cursor movement, deletion and digits. It is the whole key set of the price field, so
// letters and signs never reach it from handleKey, and it is the base of the search field's set.
bool IsEditingKey(int Code) {
  switch (Code) {
    case KEY_BACKSPACE:
    case GUIKEY_LEFT:
    case GUIKEY_RIGHT:
    case GUIKEY_INSERT:
    case GUIKEY_DELETE:
    case GUIKEY_HOME:
    case GUIKEY_END:
    case GUIKEY_PAGEUP:
    case GUIKEY_PAGEDOWN: return true;
    default: return Code >= '0' && Code <= '9';
  }
}

bool IsSearchKey(int Code) {
  if (IsEditingKey(Code)) return true;
  if (Code == ' ' || Code == '\'' || Code == '.' || Code == '-' || Code == KEY_N_TILDE) return true;
  // The range test comes first because the cast to char would fold larger key codes onto letters.
  return Code > 0 && Code < 256 && IsLetter(static_cast<char>(Code));
}

}  // namespace

uint64_t GetMarketOfferFee(uint32_t Price, int Amount) {
  // A shortcut that agrees with the formula below: the smallest case, 101 pieces at 1001, is
  // 101101 gold, whose hundredth already lies above the maximum fee.
  if (Amount > 100 && Price > 1000) return MAX_FEE;
  // Adding 99 before dividing rounds up: 50 pieces at 333 are 16650, and 16749 / 100 gives 167.
  // One piece at 100 gives 1, which the clamp lifts to 20. The multiplication is done in 64 bits
  // so that a large price cannot overflow, and a negative amount counts as 0.
  const uint64_t Fee = (static_cast<uint64_t>(std::max(Amount, 0)) * Price + 99) / 100;
  return std::clamp<uint64_t>(Fee, MIN_FEE, MAX_FEE);
}

// ---------------------------------------------------------------------------
// Market Offers.

CMarketBrowseOffersDialog::CMarketBrowseOffersDialog() {
  // The order matters. The lists, filters, search field and the gold and coins lines must exist
  // before rebuildObjectTypeList, which uses them all without null checks. The category is
  // selected before that call too, since the rebuild reads it to choose the object types. The
  // balance signal is connected last, when the line it writes to is there.
  ORVEK_TRY {
    MarketDialog = MARKETDIALOG_BROWSE;
    const TSize& Size = SkinProperties.MarketBrowseOffersDialog.Size;
    setSize(Size.width, Size.height);
    Label(this, "Categories:", 0, 4);
    CategoryList = Add(this, new CGUIListbox(true, 0, 30, 150, 62, this, EVENT_FILTER, nullptr, 0));
    LevelFilter = CheckButton(this, 0, 102, "Level", this, EVENT_FILTER,
                              "Restrict list to objects that match your level", false, true);
    VocationFilter = CheckButton(this, 39, 102, "Voc.", this, EVENT_FILTER,
                                 "Restrict list to objects that match your vocation", false, true);
    OneHandFilter =
        CheckButton(this, 78, 102, "1H", this, EVENT_ONE_HAND, "Restrict list to one-handed weapons", false, true);
    TwoHandFilter =
        CheckButton(this, 116, 102, "2H", this, EVENT_TWO_HAND, "Restrict list to two-handed weapons", false, true);
    Label(this, "Object Types (in Depot):", 0, 132);
    ObjectList = Add(this, new CGUIListbox(true, 0, 162, 150, 150, this, EVENT_OBJECT_TYPE, nullptr, 0));
    Label(this, "Search:", 44, 326, 106, 12, LEFT_ALIGN);
    SearchEdit = Add(this, new CGUIEdit(SEARCH_LENGTH, 96, 322, 54, 16));
    BalanceLine = Label(this, "Balance:", 44, 344, 468, 12, LEFT_ALIGN);
    CoinsLine = Label(this, "Coins:", 45, 358, 467, 12, LEFT_ALIGN);
    const int Top[2] = {0, 155};
    for (int i = 0; i < 2; ++i) {
      // Both halves share one layout, 155 pixels apart. A list starts 30 below its top and is 115
      // high, so the upper one ends at 145 and leaves 10 pixels before the lower half.
      const int Y = Top[i];
      SideCaption[i] = Label(this, i == 0 ? "Sell Offers:" : "Buy Offers:", 160, Y + 4);
      SideAmount[i] = Label(this, "0", 229, Y + 4, 120, 12, RIGHT_ALIGN);
      SideSlider[i] = Slider(this, 359, Y + 4, this, i == 0 ? EVENT_SELL_SLIDER : EVENT_BUY_SLIDER);
      SideTotal[i] = Label(this, "0", 229, Y + 17, 120, 12, RIGHT_ALIGN);
      Label(this, "gold", 359, Y + 17, 120, 12, LEFT_ALIGN);
      AcceptButton[i] =
          Add(this, new CGUITextButton(469, Y, "Accept", this, i == 0 ? EVENT_ACCEPT_SELL : EVENT_ACCEPT_BUY, ""));
      SideList[i] = Add(this, new CGUIListbox(true, 160, Y + 30, 352, 115, this,
                                              i == 0 ? EVENT_SELL_SELECTED : EVENT_BUY_SELECTED, nullptr, 0));
    }
    Label(this, "Create Offer:", 160, 314);
    Anonymous = CheckButton(this, 247, 310, "Anonym.", nullptr, 0, "Create anonymous offer", false);
    CreateAmount = Label(this, "0", 229, 314, 120, 12, RIGHT_ALIGN);
    CreateSlider = Slider(this, 359, 314, this, EVENT_CREATE_SLIDER);
    CreateButton = Add(this, new CGUITextButton(469, 310, "Create", this, EVENT_CREATE, ""));
    CreateButton->Enabled = false;
    SellChoice = CheckButton(this, 160, 336, "Sell", this, EVENT_CREATE_SELL, "Create offer to sell objects", true);
    BuyChoice = CheckButton(this, 204, 336, "Buy", this, EVENT_CREATE_BUY, "Create offer to buy objects", false);
    Label(this, "Piece Price:", 253, 344, 64, 12, LEFT_ALIGN);
    PriceEdit = Add(this, new CGUIEdit(PRICE_LENGTH, 327, 340, 70, 16));
    FeeLine = Label(this, "Fee:", 407, 344, 105, 12, LEFT_ALIGN);

    SearchEdit->setFocusGroup(&FocusGroup);
    PriceEdit->setFocusGroup(&FocusGroup);
    FocusGroup.setActive(SearchEdit);

    const int BrowsedType = GetBrowsedObjectType();
    const int BrowsedCategory = BrowsedType != 0 ? static_cast<int>(GetObjectMarketCategory(BrowsedType)) : 0;
    for (int i = 0; i < 23; ++i) {
      // The category number goes along as the line's data, but the selection is read back by line
      // position through CATEGORY_ORDER.
      CategoryList->addLine(GetMarketCategoryName(CATEGORY_ORDER[i]), MARKET_NORMAL_STYLE, CATEGORY_ORDER[i]);
      if (BrowsedType != 0 && CATEGORY_ORDER[i] == BrowsedCategory) CategoryList->select(i);
    }
    rebuildObjectTypeList();
    if (ObjectList->getSelection() >= 0) {
      // A type browsed earlier is asked for again when the dialog opens. Its old offers are
      // dropped first, so they are not shown while the new request waits.
      const int Type = getSelectedObjectType();
      clearBrowsedOffers();
      scheduleBrowse(Type);
    }
    BalanceConnection = TIngameShopManager::getInstance()->m_BalanceSignal.connect(
        [this](const TIngameShopBalance& Balance, bool Known, bool Updating) {
          // The lambda holds a bare pointer to the dialog. BalanceConnection is a scoped
          // connection, so it disconnects when the dialog is destroyed and the signal cannot call
          // into a dead object.
          setCoinsLine(Balance.m_TransferableCoins, Known, Updating);
        });
  }
  ORVEK_CATCH0()
}

CMarketBrowseOffersDialog::~CMarketBrowseOffersDialog() {
  // The mark is cleared only while it still names this dialog. If the other dialog was constructed
  // before this one is destroyed, its mark must survive.
  if (MarketDialog == MARKETDIALOG_BROWSE) MarketDialog = MARKETDIALOG_NONE;
}

// ObjectTypes runs parallel to the lines of ObjectList. The bounds check covers the moments when
// the two differ, such as during a rebuild, and gives 0 then, which callers treat as no type.
int CMarketBrowseOffersDialog::getSelectedObjectType() {
  const int Line = ObjectList->getSelection();
  return Line >= 0 && static_cast<size_t>(Line) < ObjectTypes.size() ? ObjectTypes[static_cast<size_t>(Line)] : 0;
}

int CMarketBrowseOffersDialog::stepOf(int ObjectType) {
  if (ObjectType != MARKET_COIN_OBJECT_TYPE) return 1;
  // The cap keeps an unsigned step above INT32_MAX from becoming negative in the cast.
  return static_cast<int>(std::min<uint32_t>(TIngameShopManager::getInstance()->getCoinStep(), INT32_MAX));
}

// Empty or absent text gives 0. Callers read 0 as no price yet: it must not be divided by, and no
// offer can be created with it.
uint32_t CMarketBrowseOffersDialog::getPrice() {
  const char* Text = PriceEdit->getText();
  return Text != nullptr ? static_cast<uint32_t>(std::strtoul(Text, nullptr, 10)) : 0;
}

// Called from the rebuild and from the balance signal. A balance not yet known shows as a dash, so
// a first update in progress reads "Coins: - (updating)".
void CMarketBrowseOffersDialog::setCoinsLine(uint32_t Transferable, bool Known, bool Updating) {
  ORVEK_TRY {
    std::string Text = "Coins: ";
    Text += Known ? Grouped(Transferable) : "-";
    if (Updating) Text += " (updating)";
    CoinsLine->setText(Text.c_str(), false);
  }
  ORVEK_CATCH0()
}

// Drops both offer sides and the detail type together, so that neither view keeps data of a type
// that is no longer chosen.
void CMarketBrowseOffersDialog::clearBrowsedOffers() {
  ClearMarketOfferList(MARKETOFFERTYPE_BROWSEOFFER, MARKET_BUY);
  ClearMarketOfferList(MARKETOFFERTYPE_BROWSEOFFER, MARKET_SELL);
  SetMarketDetailObjectType(0);
}

// Refreshes the balance lines, then refills ObjectList and ObjectTypes from the search text or,
// without one, from the category. At the end the line of the browsed type is selected again if it
// passed the filters; if no line ends up selected, the browsed offers are cleared, so the offer
// lists do not outlive their type. The changed flag is taken at the start because the rebuild
// reads the current amounts anyway.
void CMarketBrowseOffersDialog::rebuildObjectTypeList() {
  ORVEK_TRY {
    TakeMarketDepotItemsChanged();
    char Text[LINE_LENGTH + 1];
    FormatText(Text, BALANCE_LENGTH + 1, "Gold: %s", Grouped(MarketAccountBalance).c_str());
    BalanceLine->setText(Text, false);
    BalanceLine->Tooltip = FormatMoneyText(static_cast<int64_t>(std::min<uint64_t>(PlayerData.Gold, INT64_MAX)),
                                           static_cast<int64_t>(std::min<uint64_t>(PlayerData.BankBalance, INT64_MAX)));
    const TIngameShopManager* Shop = TIngameShopManager::getInstance();
    setCoinsLine(Shop->m_TransferableCoins, Shop->m_BalanceKnown, Shop->m_BalanceUpdating);

    ObjectList->clear();
    ObjectList->select(-1);
    ObjectTypes.clear();
    const int Line = CategoryList->getSelection();
    const int Category = Line >= 0 && Line < 23 ? CATEGORY_ORDER[Line] : 0;
    char Search[SEARCH_LENGTH + 1];
    CopyText(Search, SearchEdit->getText() != nullptr ? SearchEdit->getText() : "", sizeof(Search));
    LowerCaseText(Search);
    const bool Searching = Search[0] != 0;

    const bool Weapons = Searching || IsMarketWeaponCategory(Category, true);
    for (CGUITextCheckButton* Button : {OneHandFilter, TwoHandFilter}) {
      // A search runs across categories and may find weapons, so the hand filters stay usable
      // then.
      Button->Enabled = Weapons;
      // A tick left on a disabled filter would still be applied below and hide entries without a
      // matching slot, with no way for the player to remove it.
      if (!Weapons) Button->Checked = false;
    }
    const bool BrowsedOffers = GetBrowsedObjectType() != 0;
    if (Category == 0 && !Searching) {
      // With neither a category nor a search text the list stays empty, so there is no type left
      // for the offers to belong to.
      if (BrowsedOffers) clearBrowsedOffers();
      return;
    }

    const int Level = GetPlayerLevel();
    const int Vocation = PlayerData.Vocation;
    char Name[SEARCH_LENGTH + 1];
    for (int Type : GetMarketObjectTypes()) {
      const TObjectType& Entry = GetObjectType(Type);
      if (Searching) {
        CopyText(Name, Entry.Name, sizeof(Name));
        LowerCaseText(Name);
        // Matches anywhere in the name. Both texts were put in lower case first, so the case typed
        // does not matter.
        if (std::strstr(Name, Search) == nullptr) continue;
      } else {
        const int Own = static_cast<int>(Entry.GetMarketCategory());
        // Category 24 is a collection: it takes each entry whose own category counts as a weapon
        // category. The other numbers must match exactly.
        if (Category == 24 ? !IsMarketWeaponCategory(Own, false) : Own != Category) continue;
      }
      // A negative level is raised to 0 first; cast directly to unsigned it would become huge and
      // pass each level limit.
      if (LevelFilter->Checked && static_cast<uint32_t>(std::max(Level, 0)) < Entry.GetMarketMinimumLevel()) continue;
      const uint32_t Professions = Entry.GetMarketProfession();
      // The value is a bit mask by vocation, and 0 means no restriction. With mask 6, vocation 2
      // tests bit 4 and stays, while vocation 3 tests bit 8 and is skipped.
      if (VocationFilter->Checked && Professions != 0 && (Professions & (1u << Vocation)) == 0) continue;
      // Slot 0 is a real slot here, the two-handed one, so whether an entry has a slot at all must
      // come from the flag and not from the number.
      const bool HasSlot = GetEntryFlag(Entry, CLOTHES);
      if (OneHandFilter->Checked && !(HasSlot && Entry.GetClothSlot() == ONE_HANDED_SLOT)) continue;
      if (TwoHandFilter->Checked && !(HasSlot && Entry.GetClothSlot() == TWO_HANDED_SLOT)) continue;
      bool Available;
      if (Type == MARKET_COIN_OBJECT_TYPE) {
        // Coins are not counted in the depot. Their availability comes from the shop balance, and
        // an unknown balance counts as none.
        Available = Shop->m_BalanceKnown && Shop->m_TransferableCoins > 0;
        FormatText(Text, sizeof(Text), "%s", Entry.Name);
      } else {
        const uint32_t Amount = GetMarketAvailableAmount(Type);
        Available = Amount > 0;
        FormatText(Text, sizeof(Text), "%s (%u)", Entry.Name, Amount);
      }
      // This and the next line belong together: a line added without its type would shift each
      // later selection to the wrong object.
      ObjectList->addLine(Text, Available ? MARKET_NORMAL_STYLE : MARKET_UNAVAILABLE_STYLE, Type);
      ObjectTypes.push_back(Type);
    }
    const int Browsed = GetBrowsedObjectType();
    const auto Found = std::find(ObjectTypes.begin(), ObjectTypes.end(), Browsed);
    if (Browsed != 0 && Found != ObjectTypes.end()) ObjectList->select(static_cast<int>(Found - ObjectTypes.begin()));
    if (ObjectList->getSelection() < 0 && BrowsedOffers) clearBrowsedOffers();
  }
  ORVEK_CATCH0()
}

void CMarketBrowseOffersDialog::scheduleBrowse(int ObjectType) {
  // Choosing the waiting type again does not restart its delay, and type 0 leaves a waiting
  // request as it is. Another type replaces it: one chosen at 0 ms and a second at 200 ms lead to
  // a single request, for the second, due at 500 ms.
  if (ObjectType == 0 || ObjectType == PendingBrowseType) return;
  PendingBrowseType = ObjectType;
  BrowseDueTime = GetElapsedMilliseconds() + BROWSE_DELAY_MS;
}

void CMarketBrowseOffersDialog::sendDueBrowse() {
  // Runs once per frame, so the request goes out on the first frame at or after the due time.
  if (PendingBrowseType == 0 || GetElapsedMilliseconds() < BrowseDueTime) return;
  const int Type = PendingBrowseType;
  // Reset before sending, so the next frame does not send again and the same type can be scheduled
  // anew.
  PendingBrowseType = 0;
  BrowseDueTime = 0;
  SendBrowseMarket(MARKETOFFERTYPE_BROWSEOFFER, Type);
}

// Refills both side lists for the current view, but only if the model holds data for the selected
// type; otherwise they stay empty. Since the selections were reset, the handler calls at the end
// bring the accept sliders to 0 and recompute the create limits against the current balance and
// amounts.
void CMarketBrowseOffersDialog::refreshLists() {
  ORVEK_TRY {
    for (CGUIListbox* List : SideList) {
      List->clear();
      List->select(-1);
    }
    const int Type = getSelectedObjectType();
    if (!DetailsView && Type != 0 && Type == GetBrowsedObjectType()) {
      const uint32_t Available = GetMarketAvailableAmount(Type);
      for (int i = 0; i < 2; ++i) {
        const int Count = GetMarketOfferCount(MARKETOFFERTYPE_BROWSEOFFER, Side(i));
        for (int n = 0; n < Count; ++n) {
          const TMarketOffer* Offer = GetMarketOffer(MARKETOFFERTYPE_BROWSEOFFER, Side(i), n);
          std::string Text = Offer->Text;
          // A sell offer is grey when the balance does not cover even one piece, as with 400 gold
          // against a price of 500. The buy offers all turn grey together when none of the type is
          // available to sell.
          const bool Unavailable = i == 0 ? MarketAccountBalance < Offer->PricePerObject : Available == 0;
          const TTextStyle* Style = Unavailable ? &MARKET_UNAVAILABLE_STYLE : &MARKET_NORMAL_STYLE;
          if (IsDubiousMarketPrice(Side(i), Offer->PricePerObject)) {
            // The warning style replaces the grey one, so a dubious offer stands out even when it
            // cannot be accepted.
            Text += " (dubious offer)";
            Style = &MARKET_WARNING_STYLE;
          }
          // Each offer must give exactly one line, in model order: updateAccept and accept use the
          // line number as the offer's index.
          SideList[i]->addLine(Text.c_str(), *Style, n);
        }
      }
    } else if (DetailsView && Type != 0 && Type == GetMarketDetailObjectType()) {
      for (int i = 0; i < 2; ++i) {
        const bool Details = i == 0;
        std::vector<std::string> Lines;
        for (int n = 0; n < GetMarketDetailLineCount(Details); ++n) Lines.push_back(GetMarketDetailLine(Details, n));
        const int Bar = SideList[i]->Scrollbar != nullptr ? SideList[i]->Scrollbar->getWidth() : 0;
        // Wraps to the width left beside the scrollbar, less 2 pixels: 352 with a bar of 12 leaves
        // 338. One model line may become several, so line numbers carry no meaning in this view.
        WrapTextLines(Lines, MARKET_NORMAL_STYLE, SideList[i]->getWidth() - Bar - 2);
        for (const std::string& Line : Lines) SideList[i]->addLine(Line.c_str(), MARKET_NORMAL_STYLE, 0);
      }
    }
    SideCaption[0]->setText(DetailsView ? "Details:" : "Sell Offers:", false);
    SideCaption[1]->setText(DetailsView ? "Statistics:" : "Buy Offers:", false);
    for (CGUITextButton* Button : AcceptButton) Button->Enabled = !DetailsView;
    handleEvent(EVENT_SELL_SELECTED);
    handleEvent(EVENT_BUY_SELECTED);
    handleEvent(SellChoice->Checked ? EVENT_CREATE_SELL : EVENT_CREATE_BUY);
  }
  ORVEK_CATCH0()
}

// Sets how many pieces of the selected offer can be accepted. Without a selection, without a type
// or in the details view the maximum stays 0, which empties the slider.
void CMarketBrowseOffersDialog::updateAccept(int i) {
  const int Type = getSelectedObjectType();
  const int Line = SideList[i]->getSelection();
  int64_t Maximum = 0;
  int Step = 1;
  if (!DetailsView && Line >= 0 && Type != 0) {
    Step = stepOf(Type);
    const int64_t Amount = GetBrowsedOfferAmount(Side(i), Line);
    if (i == 0) {
      const uint32_t Price = GetBrowsedOfferPrice(Side(i), Line);
      // Accepting a sell offer means buying, so the balance limits it: 1000 gold at a price of 300
      // pays for 3 pieces, even if 5 are offered. A price of 0 is kept out of the division.
      const uint64_t Affordable = Price != 0 ? MarketAccountBalance / Price : 0;
      Maximum = static_cast<int64_t>(std::min<uint64_t>(Affordable, static_cast<uint64_t>(Amount)));
    } else {
      // Accepting a buy offer means selling, so the limit is what the player has available.
      Maximum = std::min<int64_t>(GetMarketAvailableAmount(Type), Amount);
    }
  }
  SetSliderRange(SideSlider[i], Maximum, Step);
  updateAcceptTexts(i);
}

// Also run alone when the slider moves, since that changes no limit. The total is multiplied in 64
// bits, and without a selected offer the price counts as 0.
void CMarketBrowseOffersDialog::updateAcceptTexts(int i) {
  const int Value = SideSlider[i]->Slider->Value;
  const int Line = SideList[i]->getSelection();
  const uint64_t Price = Line >= 0 && !DetailsView ? GetBrowsedOfferPrice(Side(i), Line) : 0;
  SideAmount[i]->setText(("amount  " + Grouped(static_cast<uint64_t>(std::max(Value, 0)))).c_str(), false);
  SideTotal[i]->setText(("total  " + Grouped(static_cast<uint64_t>(std::max(Value, 0)) * Price)).c_str(), false);
}

void CMarketBrowseOffersDialog::accept(int i) {
  const int Line = SideList[i]->getSelection();
  const int Value = SideSlider[i]->Slider->Value;
  // Repeats the conditions here because the button is disabled only by the details view, not by a
  // missing selection or an empty slider.
  if (DetailsView || Line < 0 || Value <= 0) return;
  const TMarketOfferID OfferID = GetMarketOfferID(MARKETOFFERTYPE_BROWSEOFFER, Side(i), Line);
  // An offer without a valid ID cannot be named to the server, so nothing is sent.
  if (OfferID.isNull()) return;
  SendAcceptMarketOffer(OfferID, Value);
  MarketRequestPending = true;
}

void CMarketBrowseOffersDialog::updateCreate(bool Sell) {
  // The choice clicked stays ticked, the other one goes off.
  SellChoice->Checked = Sell;
  // The two check buttons act as a pair, and create reads the side of the offer from BuyChoice, so
  // exactly one must be ticked after each call.
  BuyChoice->Checked = !Sell;
  const int Type = getSelectedObjectType();
  const uint32_t Price = getPrice();
  int64_t Limit = 0;
  int Step = 1;
  if (Type != 0) {
    // A sale is limited by the amount available, a purchase by the balance: 10000 gold at a price
    // of 300 allow 33 pieces. Without a price a purchase has no limit to compute and stays at 0,
    // while a sale can already be set.
    Step = stepOf(Type);
    const int64_t Maximum = GetMarketMaxOfferAmount(Type);
    if (Sell)
      Limit = std::min<int64_t>(Maximum, GetMarketAvailableAmount(Type));
    else
      Limit = Price != 0 ? static_cast<int64_t>(std::min<uint64_t>(Maximum, MarketAccountBalance / Price)) : 0;
  }
  Limit = std::min(Limit, MAX_OFFER_PIECES);
  // Keeps amount times price within the allowed total. Skipped without a price, which would divide
  // by 0.
  if (Price != 0) Limit = std::min<int64_t>(Limit, static_cast<int64_t>(MAX_OFFER_TOTAL / Price));
  SetSliderRange(CreateSlider, Limit, Step);
  updateCreateTexts();
}

// The last step of each change to type, price, side or amount, since the fee and the create button
// depend on all of these.
void CMarketBrowseOffersDialog::updateCreateTexts() {
  const int Amount = CreateSlider->Slider->Value;
  CreateAmount->setText(Grouped(static_cast<uint64_t>(std::max(Amount, 0))).c_str(), false);
  char Text[FEE_LENGTH + 1];
  FormatText(Text, sizeof(Text), "Fee: %s", Grouped(GetMarketOfferFee(getPrice(), Amount)).c_str());
  FeeLine->setText(Text, false);
  CreateButton->Enabled = isCreateAllowed();
}

// The one place with the conditions for a new offer, used both to enable the button and to check
// again before sending.
bool CMarketBrowseOffersDialog::isCreateAllowed() {
  return GetMarketActiveOfferCount() < MARKET_MAX_ACTIVE_OFFERS && getSelectedObjectType() != 0 && getPrice() != 0 &&
         CreateSlider->Slider->Value > 0 && !MarketRequestPending;
}

void CMarketBrowseOffersDialog::create() {
  // The button's state dates from the last text update, and a request may have been sent since, so
  // the conditions are tested afresh.
  if (!isCreateAllowed()) return;
  SendCreateMarketOffer(BuyChoice->Checked, getSelectedObjectType(), CreateSlider->Slider->Value, getPrice(),
                        Anonymous->Checked);
  CreateButton->Enabled = false;
  MarketRequestPending = true;
}

// The object types come first because rebuilding them can change the selection or clear the offers
// that refreshLists reads. Only the flag of the view on show is asked for.
void CMarketBrowseOffersDialog::updateFrame() {
  ORVEK_TRY {
    if (TakeMarketDepotItemsChanged()) rebuildObjectTypeList();
    if (DetailsView ? TakeMarketDetailsChanged() : TakeMarketListChanged(MARKETOFFERTYPE_BROWSEOFFER)) refreshLists();
    sendDueBrowse();
  }
  ORVEK_CATCH0()
}

// The model's changes are taken over before anything is painted, so the picture and the lists
// belong to the same selection.
void CMarketBrowseOffersDialog::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    updateFrame();
    DrawSkin(Surface, X, Y + 322, 34, 34, FRAME_SKIN);
    const int Type = getSelectedObjectType();
    if (Type != 0) {
      // A type can name another one to be pictured in its place; 0 means it is shown as itself.
      const int ShowAs = static_cast<int>(GetObjectMarketShowAs(Type));
      DrawObjectIcon(Surface, X + 1, Y + 323, 32, TObjectInstance(ShowAs != 0 ? ShowAs : Type, 0), TRGBColor{0, 0, 0},
                     TRect{X + 1, Y + 323, 32, 32}, SkinProperties.ObjectCountText, false);
    }
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

void CMarketBrowseOffersDialog::handleKey(int Key) {
  ORVEK_TRY {
    const int Code = PlainKey(Key);
    if (Code == GUIKEY_ESCAPE) {
      handleEvent(EVENT_CLOSE);
    } else if (Code == GUIKEY_UP || Code == GUIKEY_DOWN) {
      // Up and down go to the object list whichever field has the focus, so the player can walk
      // through results while typing.
      ObjectList->handleKey(Key);
    } else if (FocusGroup.Active == SearchEdit && IsSearchKey(Code)) {
      // The edit field gets the positive code in place of the negative form of this letter; other
      // keys keep their modifier bits.
      SearchEdit->handleKey(Code == KEY_N_TILDE && Key < 0 ? KEY_N_TILDE : Key);
      // A search spans all categories, so the category selection is dropped. The reverse holds in
      // EVENT_FILTER, where a selected category empties the search field.
      CategoryList->select(-1);
      rebuildObjectTypeList();
    } else if (FocusGroup.Active == PriceEdit && IsEditingKey(Code)) {
      PriceEdit->handleKey(Key);
      // The price affects the limit as well as the fee, so the whole create part is recomputed for
      // the side now ticked.
      handleEvent(SellChoice->Checked ? EVENT_CREATE_SELL : EVENT_CREATE_BUY);
    }
  }
  ORVEK_CATCH1(Key)
}

void CMarketBrowseOffersDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case EVENT_CLOSE:
        // Only closing tells the server that the player leaves the market; changing to the own
        // offers does not.
        SendLeaveMarket();
        SetActionState(ACTIONSTATE_NONE);
        break;
      case EVENT_OFFERS:
      case EVENT_DETAILS:
        DetailsView = EventID == EVENT_DETAILS;
        refreshLists();
        break;
      case EVENT_OWN_OFFERS:
        SetActionState(ACTIONSTATE_NONE);
        GUIMessageQueue.PushMessage({MSG_MARKET_OWN_OFFERS_DIALOG, 0, 0});
        break;
      case EVENT_ONE_HAND:
        // The two hand filters exclude each other, as no entry has both slots and ticking both
        // would empty the list.
        if (OneHandFilter->Checked) TwoHandFilter->Checked = false;
        rebuildObjectTypeList();
        break;
      case EVENT_TWO_HAND:
        if (TwoHandFilter->Checked) OneHandFilter->Checked = false;
        rebuildObjectTypeList();
        break;
      case EVENT_FILTER:
        // Also reached from the level and vocation filters. During a search no category is
        // selected, so changing those filters keeps the search text.
        if (CategoryList->getSelection() >= 0) {
          SearchEdit->clear();
          if (GetBrowsedObjectType() != 0) clearBrowsedOffers();
        }
        rebuildObjectTypeList();
        break;
      case EVENT_OBJECT_TYPE: {
        const int Type = getSelectedObjectType();
        // Clicking the type already browsed keeps its offers and sends nothing. With no line
        // selected the type is 0: the offers are cleared and scheduleBrowse ignores the call.
        if (Type != GetBrowsedObjectType()) {
          clearBrowsedOffers();
          scheduleBrowse(Type);
        }
        break;
      }
      case EVENT_SELL_SELECTED: updateAccept(0); break;
      case EVENT_SELL_SLIDER: updateAcceptTexts(0); break;
      case EVENT_ACCEPT_SELL: accept(0); break;
      case EVENT_BUY_SELECTED: updateAccept(1); break;
      case EVENT_BUY_SLIDER: updateAcceptTexts(1); break;
      case EVENT_ACCEPT_BUY: accept(1); break;
      case EVENT_CREATE_SELL: updateCreate(true); break;
      case EVENT_CREATE_BUY: updateCreate(false); break;
      case EVENT_CREATE_SLIDER: updateCreateTexts(); break;
      case EVENT_CREATE: create(); break;
      default: throw TMyException(__FILE__, __LINE__, "unknown event", "EventID", EventID, "", 0, "");
    }
  }
  ORVEK_CATCH1(EventID)
}

// ---------------------------------------------------------------------------
// My Offers.

CMarketOwnOffersDialog::CMarketOwnOffersDialog() {
  // The lists get no event target, as their selection is read only when a cancel button is
  // pressed. The current offers are requested at once, matching the initial value of
  // CurrentOffers, and appear when a later frame finds the list changed.
  ORVEK_TRY {
    MarketDialog = MARKETDIALOG_OWN_OFFERS;
    const TSize& Size = SkinProperties.MarketOwnOffersDialog.Size;
    setSize(Size.width, Size.height);
    // The caption, the cancel button and the list of each side; the buy
    // list ends at the dialog's bottom edge.
    const int CaptionTop[2] = {4, 188}, ButtonTop[2] = {0, 184}, ListTop[2] = {30, 212};
    for (int i = 0; i < 2; ++i) {
      Caption[i] = Label(this, i == 0 ? "Sell Offers:" : "Buy Offers:", 0, CaptionTop[i]);
      const int Event = i == 0 ? EVENT_CANCEL_SELL : EVENT_CANCEL_BUY;
      CancelButton[i] = Add(this, new CGUITextButton(469, ButtonTop[i], "Cancel", this, Event, ""));
      List[i] = Add(this, new CGUIListbox(true, 0, ListTop[i], 512, 144, nullptr, 0, nullptr, 0));
    }
    // Both captions as wide as the sell caption made 100 pixels wider.
    const int CaptionWidth = Caption[0]->getWidth() + 100;
    for (CGUITextRectangle* Text : Caption) Text->setSize(CaptionWidth, Text->getHeight());
    SendBrowseMarket(MARKETOFFERTYPE_OWNOFFER, 0);
  }
  ORVEK_CATCH0()
}

CMarketOwnOffersDialog::~CMarketOwnOffersDialog() {
  if (MarketDialog == MARKETDIALOG_OWN_OFFERS) MarketDialog = MARKETDIALOG_NONE;
}

// Rebuilds both lists from the kind now on show and puts the number of offers in each caption.
// Lines follow model order, which cancel depends on.
void CMarketOwnOffersDialog::refresh() {
  ORVEK_TRY {
    const int Shown = CurrentOffers ? MARKETOFFERTYPE_OWNOFFER : MARKETOFFERTYPE_OWNHISTORY;
    for (int i = 0; i < 2; ++i) {
      List[i]->clear();
      List[i]->select(-1);
      const int Count = GetMarketOfferCount(Shown, Side(i));
      for (int n = 0; n < Count; ++n)
        List[i]->addLine(GetMarketOfferText(Shown, Side(i), n).c_str(), MARKET_NORMAL_STYLE, n);
      // History entries are no longer open offers, so there is nothing to cancel in that view.
      CancelButton[i]->Enabled = CurrentOffers;
      Caption[i]->setText(((i == 0 ? "Sell Offers (" : "Buy Offers (") + std::to_string(Count) + "):").c_str(), false);
    }
  }
  ORVEK_CATCH0()
}

// The line number is looked up among the current offers, so the call must do nothing while the
// history is shown: the same number would name an unrelated offer.
void CMarketOwnOffersDialog::cancel(int i) {
  if (!CurrentOffers) return;
  const int Line = List[i]->getSelection();
  if (Line < 0) return;
  const TMarketOfferID OfferID = GetMarketOfferID(MARKETOFFERTYPE_OWNOFFER, Side(i), Line);
  if (OfferID.isNull()) return;
  SendCancelMarketOffer(OfferID);
  MarketRequestPending = true;
}

// Asks only for the flag of the kind on show, so an answer for the other kind does not cause a
// refill.
void CMarketOwnOffersDialog::updateFrame() {
  if (TakeMarketListChanged(CurrentOffers ? MARKETOFFERTYPE_OWNOFFER : MARKETOFFERTYPE_OWNHISTORY)) refresh();
}

void CMarketOwnOffersDialog::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    updateFrame();
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

void CMarketOwnOffersDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (PlainKey(Key) == GUIKEY_ESCAPE) handleEvent(EVENT_MARKET);
  }
  ORVEK_CATCH1(Key)
}

void CMarketOwnOffersDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case EVENT_MARKET:
        SetActionState(ACTIONSTATE_NONE);
        GUIMessageQueue.PushMessage({MSG_MARKET_DIALOG, 0, 0});
        break;
      case EVENT_CURRENT_OFFERS:
      case EVENT_HISTORY: {
        const bool Current = EventID == EVENT_CURRENT_OFFERS;
        // Choosing the view already shown keeps its lists and sends no new request.
        if (CurrentOffers == Current) break;
        CurrentOffers = Current;
        const int Shown = Current ? MARKETOFFERTYPE_OWNOFFER : MARKETOFFERTYPE_OWNHISTORY;
        // Emptied before asking, so entries from an earlier look at this view are not taken for
        // the new answer.
        ClearMarketOfferList(Shown, MARKET_BUY);
        ClearMarketOfferList(Shown, MARKET_SELL);
        SendBrowseMarket(Shown, 0);
        break;
      }
      case EVENT_CANCEL_SELL: cancel(0); break;
      case EVENT_CANCEL_BUY: cancel(1); break;
      default: throw TMyException(__FILE__, __LINE__, "unknown event", "EventID", EventID, "", 0, "");
    }
  }
  ORVEK_CATCH1(EventID)
}

// ---------------------------------------------------------------------------
// Openers.

CGUIComponent* OpenMarketDialog() {
  // The frame's buttons send their event IDs to the content, whose handleEvent does the work; this
  // is why the content itself has no controls for closing or for changing the view.
  ORVEK_TRY {
    auto* Content = new CMarketBrowseOffersDialog();
    auto* Frame = new CGUIModalDialog("Market Offers", Content);
    Frame->setCancelButton("Close", Content, CMarketBrowseOffersDialog::EVENT_CLOSE);
    Frame->setOkButton("My Offers", 21, 22, Content, CMarketBrowseOffersDialog::EVENT_OWN_OFFERS);
    Frame->OkTarget = TGUIEventTarget{};
    Frame->setThirdButton("Details", 21, 22, Content, CMarketBrowseOffersDialog::EVENT_DETAILS);
    Frame->setFourthButton("Offers", Content, CMarketBrowseOffersDialog::EVENT_OFFERS, 21, 22);
    return Frame;
  }
  ORVEK_CATCH0()
}

CGUIComponent* OpenMarketOwnOffersDialog() {
  // The cancel button is labelled Market here and sends EVENT_MARKET, so dismissing this dialog
  // leads back to the market offers.
  ORVEK_TRY {
    auto* Content = new CMarketOwnOffersDialog();
    auto* Frame = new CGUIModalDialog("My Offers", Content);
    Frame->setCancelButton("Market", Content, CMarketOwnOffersDialog::EVENT_MARKET);
    Frame->setOkButton("Offer History", 21, 22, Content, CMarketOwnOffersDialog::EVENT_HISTORY);
    Frame->OkTarget = TGUIEventTarget{};
    Frame->setThirdButton("Current Offers", 21, 22, Content, CMarketOwnOffersDialog::EVENT_CURRENT_OFFERS);
    return Frame;
  }
  ORVEK_CATCH0()
}
