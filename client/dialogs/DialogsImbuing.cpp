/*
 * Shows a dialog for putting imbuements into an item's slots or clearing them, built from an item
 * row above and a details page below. A slot picked in the row fires event 1000 at the dialog,
 * which copies the slot number to the page, then resets and refreshes it. The page's refresh reads
 * the slot from TImbuingStorage and shows either the clearing page, the imbuing page or a notice
 * that nothing fits. Imbuing and clearing both go through a yes/no box, and the command is sent
 * from a snapshot taken when that box opened. The storage's signals drive later changes: an update
 * closes an open confirmation and rebuilds both parts, while a message opens an info box. The page
 * also compares the money total on every draw and refreshes when it has changed.
 */
#include "dialogs/DialogsImbuing.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>

#include "dialogs/Dialogs.h"
#include "gui/ActionState.h"
#include "gui/DialogStack.h"
#include "gui/DialogsGeneric.h"
#include "platform/sys/Clock.h"
#include "protocol/Commands.h"
#include "store/IngameShop.h"
#include "support/MyException.h"
#include "support/Utils.h"
#include "world/Animation.h"
#include "world/Player.h"

// The total that CImbueDetails::draw last saw. It outlives the dialog, so a newly opened one
// refreshes from draw only if the money differs from what the previous dialog saw, or from 0 at
// the start.
int64_t LastImbuingMoney = 0;

namespace {

// Two lists and the gap between them fill the width exactly: 252 + 10 + 252 = 514. Change the
// three values together.
constexpr int CONTENT_WIDTH = 514;
constexpr int LIST_WIDTH = 252;
constexpr int LIST_GAP = 10;
constexpr TRGBColor DEFAULT_COLOR{192, 192, 192};
constexpr TRGBColor WARNING_COLOR{248, 96, 96};
constexpr TRGBColor SUCCESS_COLOR{68, 173, 37};
constexpr TTextStyle LINE_STYLE{4, 176, 176, 176, LEFT_ALIGN};
constexpr TTextStyle GREYED_LINE_STYLE{4, 128, 128, 128, LEFT_ALIGN};

const char* const IMBUE_TOOLTIP =
    "Click here to carry out the selected imbuement.\nThis will consume the required astral sources and gold.";

// Returns the widget with its own type, so that a caller can create it, attach it and keep the
// pointer in one expression.
template <typename TWidget>
TWidget* AddChild(CGUIComposite* Owner, TWidget* Widget) {
  Owner->addChildLast(Widget);
  return Widget;
}

// The width of the cells: that of skin 21, the cost buttons' skin.
int CellWidth() { return std::max(SkinWidth(21), 1); }

CGUITextRectangle* Text(CGUIComposite* Owner, const char* Content, int Alignment, int X, int Y, int Width, int Height) {
  return AddChild(Owner, new CGUITextRectangle(4, DEFAULT_COLOR.Red, DEFAULT_COLOR.Green, DEFAULT_COLOR.Blue, Alignment,
                                               Content, false, X, Y, Width, Height));
}

// Replaces the colour alone; font and alignment are read back from the current style.
void SetColor(CGUITextRectangle* Rectangle, TRGBColor Color) {
  Rectangle->setTextStyle(Rectangle->TextStyle.FontNumber, Color.Red, Color.Green, Color.Blue,
                          Rectangle->TextStyle.Alignment);
}

// The 32 pixel icon sits one pixel inside the 34 pixel frame. Object type 0 stands for "no object"
// and leaves the frame empty.
void DrawIconFrame(int Surface, int X, int Y, uint16_t ObjectType) {
  DrawSkin(Surface, X, Y, 34, 34, 160);
  if (ObjectType != 0)
    DrawObjectIcon(Surface, X + 1, Y + 1, 32, TObjectInstance(ObjectType, 0), SkinProperties.BackgroundColor,
                   TRect{X + 1, Y + 1, 32, 32}, SkinProperties.ObjectCountText, false);
}

// Must be called before the list is cleared. With no line or a single one there is no position
// worth keeping, and -1 tells RestoreScroll to do nothing.
int FirstVisible(CGUIListbox* List) { return List->Lines > 1 ? List->getFirstVisibleLine() : -1; }

void RestoreScroll(CGUIListbox* List, int Saved) {
  if (Saved < 0 || List->Scrollbar == nullptr) return;
  CGUIScrollbar* Bar = List->Scrollbar->Bar;
  Bar->setRange(Bar->Min, Bar->Max, std::clamp(Saved, Bar->Min, Bar->Max), Bar->PageSize);
}

// GetShownMoney stays between 0 and INT64_MAX, so the cast loses nothing. The unsigned type lets
// the total be compared directly with the unsigned costs.
uint64_t MoneyTotal() { return static_cast<uint64_t>(GetShownMoney()); }

}  // namespace

// Works like printf into a fixed buffer: text beyond 1023 characters is cut off, and a formatting
// error gives an empty string. The arguments are not type-checked here, so strings have to be
// passed as c_str() and integers must match their specifier.
std::string FormatString(const char* Format, ...) {
  char Buffer[1024];
  va_list Arguments;
  va_start(Arguments, Format);
  const int Length = std::vsnprintf(Buffer, sizeof Buffer, Format, Arguments);
  va_end(Arguments);
  if (Length < 0) return std::string();
  Buffer[sizeof Buffer - 1] = 0;
  return Buffer;
}

// Adds bank and carried gold, stopping at INT64_MAX instead of wrapping.
int64_t GetShownMoney() {
  const uint64_t Bank = PlayerData.BankBalance, Gold = PlayerData.Gold;
  const uint64_t Sum = Bank + Gold;
  // An unsigned sum that wrapped is smaller than either part: a bank of 2^64 - 1 plus 2 gold gives
  // 1, which is below the bank value. The second test catches sums that did not wrap but do not
  // fit the signed result.
  if (Sum < Bank || Sum > static_cast<uint64_t>(INT64_MAX)) return INT64_MAX;
  return static_cast<int64_t>(Sum);
}

// ---------------------------------------------------------------------------
// Cells.

CResourceTextRectangle::CResourceTextRectangle()
    : CGUIBorderedTextRectangle(TTextStyle{4, DEFAULT_COLOR.Red, DEFAULT_COLOR.Green, DEFAULT_COLOR.Blue, CENTER_ALIGN},
                                "", 0, 0, CellWidth(), 18) {}

// Inside this class, Text is the inherited rectangle member, which hides the helper function of
// the same name above.
void CResourceTextRectangle::setText(const std::string& Content, TRGBColor Color) {
  SetColor(Text, Color);
  Text->setText(Content.c_str(), false);
}

// The count takes the bottom of the 60 pixel cell. The space above it is left for the icon, which
// is not a child but is painted by draw.
CAstralSource::CAstralSource() {
  setSize(CellWidth(), 60);
  m_Count = AddChild(this, new CResourceTextRectangle);
  m_Count->setPosition(0, 60 - m_Count->getHeight());
}

// Owning exactly the needed amount is enough: 5 of 5 keeps the default colour, 4 of 5 turns to the
// warning colour.
void CAstralSource::setCount(uint32_t Have, uint32_t Need) {
  m_Count->setText(std::to_string(Have) + " / " + std::to_string(Need), Have < Need ? WARNING_COLOR : DEFAULT_COLOR);
}

void CAstralSource::clearCount() { m_Count->setText("", DEFAULT_COLOR); }

// The frame is centred in the cell and painted first, so the children come on top of it.
void CAstralSource::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    DrawIconFrame(Surface, X + (Width - 34) / 2, Y, m_ObjectType);
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH1(m_ObjectType)
}

void CAstralSource::handleMouseIdle(int, int) { SetTooltipText(m_Tooltip); }

// The button reports straight to Target with EventID; this cell does not handle the click itself.
// CImbueDetails reaches through to m_Button to change its caption, skins and enabled state.
CResourceCostButton::CResourceCostButton(const char* Caption, CGUIComponent* Target, int EventID) {
  setSize(CellWidth(), 60);
  m_Button = AddChild(this, new CGUITextButton(Caption, 21, 22, nullptr, 0, 0, Target, EventID));
  m_Cost = AddChild(this, new CResourceTextRectangle);
  m_Cost->setPosition(0, 60 - m_Cost->getHeight());
}

// FormatNumber is given a signed value, so an amount above INT64_MAX is shown as INT64_MAX instead
// of turning negative.
void CResourceCostButton::setCost(uint64_t Amount, TRGBColor Color) {
  const int64_t Shown = Amount > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(Amount);
  m_Cost->setText(FormatNumber(false, Shown) + " gold", Color);
}

void CResourceCostButton::handleMouseIdle(int X, int Y) {
  SetTooltipText(m_Tooltip);
  CGUIComposite::handleMouseIdle(X, Y);
  // The base handler may have replaced the tooltip set above. If the button has no tooltip of its
  // own, the cell's text is put back; otherwise whatever the base call left stays.
  if (m_Button->Tooltip.empty()) SetTooltipText(m_Tooltip);
}

// ---------------------------------------------------------------------------
// The item row.

CImbueItemDetails::CImbueItemDetails(TGUIEventTarget SlotChanged) : m_SlotChanged(SlotChanged) {
  // fillSlots runs last because it needs the list, and it fires SlotChanged before this
  // constructor has returned. The receiver must therefore cope with an event that arrives before
  // it holds a pointer to this row.
  ORVEK_TRY {
    setSize(CONTENT_WIDTH, 60);
    m_SlotList =
        AddChild(this, new CGUIListbox(true, LIST_WIDTH + LIST_GAP, 0, LIST_WIDTH, 50, this, 1000, nullptr, 0));
    m_SlotList->setVisibleLines(3);
    auto* Label = Text(this, "Select Slot:", RIGHT_ALIGN, 0, 0, m_SlotList->OffsetX - 10, 18);
    (void)Label;
    setSize(CONTENT_WIDTH, m_SlotList->OffsetY + m_SlotList->getHeight());
    fillSlots();
  }
  ORVEK_CATCH0()
}

// Rebuilds the three lines from the storage and keeps the selected slot if the item still has it,
// otherwise falls back to slot 0. SlotChanged fires once at the end in either case, even when the
// slot number is the same, since the slot's content may differ.
void CImbueItemDetails::fillSlots() {
  ORVEK_TRY {
    const std::vector<TImbuementSlot> Slots = TImbuingStorage::getInstance()->getSlots();
    m_SlotList->clear();
    m_SlotList->select(-1);
    for (int i = 0; i < 3; ++i) {
      if (i < static_cast<int>(Slots.size())) {
        const TImbuementSlot& Slot = Slots[static_cast<size_t>(i)];
        m_SlotList->addLine(Slot.Empty ? "(empty)" : Slot.Imbuement.Name.c_str(), LINE_STYLE, boost::any(i));
        m_SlotList->setLineTooltip(
            i,
            "Use this slot to imbue your item.\nDepending on the item, you can have up to three different imbuements.");
        // This test is made for existing slots only. If slot 2 was selected and the item now has
        // one slot, nothing matches here and the fallback below picks slot 0.
        if (i == m_SelectedSlot) m_SlotList->select(i);
      } else {
        m_SlotList->addLine("(not available)", GREYED_LINE_STYLE, boost::any(i));
        m_SlotList->setLineSelectable(i, false);
        m_SlotList->setLineTooltip(
            i, "Items can have up to three imbuement slots.\nThis slot is not available for this item.");
      }
    }
    if (m_SlotList->getSelection() < 0) {
      // Line 0 may be unselectable (no slots): the slot is 0 all the same.
      m_SlotList->select(0);
      // With no slots at all, 0 is still outside the slot vector, so CImbueDetails::refresh takes
      // its reset path.
      m_SelectedSlot = 0;
    }
    m_SlotChanged.fire();
  }
  ORVEK_CATCH1(m_SelectedSlot)
}

void CImbueItemDetails::handleEvent(int EventID) {
  if (EventID != 1000) return;
  // This may be -1 when nothing is selected; CImbueDetails::refresh checks for that before it
  // indexes the slots.
  m_SelectedSlot = m_SlotList->getSelection();
  m_SlotChanged.fire();
}

// The item type is read from the storage on each draw, so the icon follows a changed item without
// a separate update.
void CImbueItemDetails::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    DrawIconFrame(Surface, X, Y + m_SlotList->OffsetY, TImbuingStorage::getInstance()->getItemType());
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// The details page.

CImbueDetails::CImbueDetails(CGUIComponent* Dialog) : m_Dialog(Dialog) {
  // Places the widgets from top to bottom, each row derived from the one above. The pages of a
  // stack share one size, so switching between them moves nothing. Both lists and all buttons
  // report to this object: 1000 for groups, 2000 for imbuements, 3000 for the protection charm,
  // 4000 for the action button and 45 for the premium button. fillGroups has to stay last, because
  // it can run on into refresh, which writes to nearly every widget created here.
  ORVEK_TRY {
    const int W = CellWidth();
    setSize(CONTENT_WIDTH, 400);
    m_Title = Text(this, "", CENTER_ALIGN, 0, 0, CONTENT_WIDTH, 18);
    m_GroupList = AddChild(this, new CGUIListbox(true, 0, 18, LIST_WIDTH, 50, this, 1000, nullptr, 0));
    m_GroupList->setVisibleLines(5);
    m_ImbuementList =
        AddChild(this, new CGUIListbox(true, LIST_WIDTH + LIST_GAP, 18, LIST_WIDTH, 50, this, 2000, nullptr, 0));
    m_ImbuementList->setVisibleLines(5);
    const int ListsBottom = 18 + m_GroupList->getHeight();
    // Laid out for three lines, so that the rows below stay put.
    m_Description = AddChild(this, new CGUIWrappingTextRectangle("First Line\nSecond Line\nThird Line",
                                                                 SkinProperties.MessageText, LIST_WIDTH, 100));
    m_Description->setPosition(0, ListsBottom + 10);
    const int DescriptionTop = m_Description->OffsetY;
    const int DescriptionBottom = DescriptionTop + m_Description->getHeight();

    // Premium: "Buy Premium Time" and its store button, or nothing.
    auto* PremiumPage = new CGUIComposite;
    auto* PremiumButton = new CGUIButton(
        419, 420,
        "This level of imbuement can only be used with a Premium account.\nYou can obtain Premium Time from the Orvek "
        "Store by clicking on the button.",
        false, 0, 0, this, 45);
    const int TextWidth = std::max(GetTextWidth(4, "Buy Premium Time"), 1);
    const int ButtonHeight = std::max(PremiumButton->getHeight(), 14);
    PremiumPage->setSize(TextWidth + 10 + PremiumButton->getWidth(), ButtonHeight);
    Text(PremiumPage, "Buy Premium Time", LEFT_ALIGN, 0, (ButtonHeight - 14) / 2, TextWidth, 14);
    PremiumPage->addChildLast(PremiumButton);
    PremiumButton->setPosition(TextWidth + 10, 0);
    auto* NoPremiumPage = new CGUIComposite;
    NoPremiumPage->setSize(PremiumPage->getWidth(), PremiumPage->getHeight());
    m_PremiumStack = AddChild(this, new CGUIStackedComponent);
    m_PremiumStack->setSize(PremiumPage->getWidth(), PremiumPage->getHeight());
    m_PremiumStack->setPosition(CONTENT_WIDTH - PremiumPage->getWidth(), DescriptionTop);
    m_PremiumPageA = m_PremiumStack->addMember(PremiumPage);
    m_PremiumPageB = m_PremiumStack->addMember(NoPremiumPage);
    m_PremiumStack->syncMembers();
    m_PremiumStack->selectMember(m_PremiumPageB, false);

    const int RowY = DescriptionBottom + 20;
    m_Requirement = Text(this, "", LEFT_ALIGN, 0, RowY, CONTENT_WIDTH, 18);
    m_SuccessValue = Text(this, "100%", RIGHT_ALIGN, CONTENT_WIDTH - 35, RowY, 35, 18);
    m_SuccessLabel = Text(this, "Success rate:", RIGHT_ALIGN, 0, RowY, CONTENT_WIDTH - 35, 18);

    const int LowerY = RowY + 18 + 5;
    auto* Sources = new CGUIComposite;
    Sources->setSize(4 * W + 40, 60);
    for (int i = 0; i < 3; ++i) {
      auto* Cell = AddChild(Sources, new CAstralSource);
      // With a cell width W of 100, the sources start at 0, 110 and 220 and the protection button
      // follows at 330, inside a page 440 wide.
      Cell->setPosition(i * (W + 10), 0);
      // The order matters: showImbuePage fills cell i from RequiredItems[i].
      m_AstralSources.push_back(Cell);
    }
    m_ProtectionButton = AddChild(Sources, new CResourceCostButton("Protection Charm", this, 3000));
    m_ProtectionButton->setPosition(3 * W + 30, 0);
    m_ProtectionButton->m_Tooltip =
        "Bribe the fates! Click here to raise your chances to 100%.\nFor guaranteed success - use gold.";
    auto* TimePage = new CGUIComposite;
    TimePage->setSize(4 * W + 40, 60);
    m_TimeText = Text(TimePage, "", LEFT_ALIGN, 0, 0, 400, 20);
    auto* EmptyPage = new CGUIComposite;
    EmptyPage->setSize(4 * W + 40, 60);
    m_LowerStack = AddChild(this, new CGUIStackedComponent);
    m_LowerStack->setSize(4 * W + 40, 60);
    m_LowerStack->setPosition(0, LowerY);
    m_SourcesPage = m_LowerStack->addMember(Sources);
    m_TimePage = m_LowerStack->addMember(TimePage);
    m_EmptyPage = m_LowerStack->addMember(EmptyPage);
    m_LowerStack->syncMembers();
    m_LowerStack->selectMember(m_SourcesPage, false);

    m_ActionButton = AddChild(this, new CResourceCostButton("Imbue", this, 4000));
    m_ActionButton->setPosition(CONTENT_WIDTH - W, LowerY);
    m_ActionButton->m_Tooltip = IMBUE_TOOLTIP;

    auto* Line = AddChild(this, new CGUIDecorateLine(true));
    Line->setPosition(0, LowerY + 60 + 20);
    Line->setSize(CONTENT_WIDTH, 2);
    const int BalanceTop = Line->OffsetY + 2 + 10;
    Text(this, "Balance:", LEFT_ALIGN, 0, BalanceTop, 100, 18);
    m_Balance = AddChild(this, new CGUIBorderedTextRectangle(TTextStyle{4, DEFAULT_COLOR.Red, DEFAULT_COLOR.Green,
                                                                        DEFAULT_COLOR.Blue, RIGHT_ALIGN},
                                                             "", W + 10, BalanceTop - 2, 2 * W + 10, 18));
    setSize(CONTENT_WIDTH, BalanceTop - 2 + 18);
    fillGroups();
  }
  ORVEK_CATCH0()
}

// The end time must lie strictly in the future; premium that ends in the current second counts as
// expired. Gratis premium skips the time check.
bool CImbueDetails::playerHasPremium() {
  return IsGratisPremium() || GetPlayerPremiumEnd() > platform::sys::WallClockSeconds();
}

// showImbuePage colours this value: up to 50 is a warning, 51 to 99 is neutral and 100 is shown as
// success.
int CImbueDetails::chance() const { return m_ProtectionCharm ? 100 : m_Imbuement.SuccessRate; }

// For example, 4,000,000,000 plus 1,000,000,000 gives 5,000,000,000, more than 32 bits can hold.
uint64_t CImbueDetails::cost() const {
  // Both prices are 32-bit: their sum is taken 64-bit wide.
  return uint64_t{m_Imbuement.BasePrice} + (m_ProtectionCharm ? uint64_t{m_Imbuement.ProtectionPrice} : 0);
}

// Chooses the page for the selected slot. It can call itself: fillGroups leads through
// fillImbuements to selectImbuement, which calls refresh again after taking a new imbuement. The
// inner run finds that imbuement already current and stops there, and the outer run then shows the
// page with it.
void CImbueDetails::refresh() {
  ORVEK_TRY {
    const std::vector<TImbuementSlot> Slots = TImbuingStorage::getInstance()->getSlots();
    if (m_SelectedSlot < 0 || m_SelectedSlot >= static_cast<int>(Slots.size())) {
      // Covers both "nothing selected" (-1) and a slot number the item does not have.
      reset();
      return;
    }
    m_Slot = Slots[static_cast<size_t>(m_SelectedSlot)];
    if (!m_Slot.Empty) {
      showClearPage();
      return;
    }
    fillGroups();
    if (m_GroupList->Lines == 0)
      showNoImbuementPage();
    else
      showImbuePage();
  }
  ORVEK_CATCH1(m_SelectedSlot)
}

// Forgets the chosen imbuement, so that the next refresh has no earlier choice to return to.
// Clearing the group selection first makes fillImbuements empty its list and the description
// without reaching refresh, so no recursion starts here. The charm flag is not touched;
// selectImbuement drops it when it takes a new imbuement.
void CImbueDetails::reset() {
  ORVEK_TRY {
    m_Imbuement = TImbuement();
    m_GroupList->clear();
    m_GroupList->select(-1);
    fillImbuements();
    for (CAstralSource* Cell : m_AstralSources) {
      Cell->m_ObjectType = 0;
      Cell->clearCount();
    }
    m_ProtectionButton->setCost(0, DEFAULT_COLOR);
    m_ActionButton->setCost(0, DEFAULT_COLOR);
  }
  ORVEK_CATCH0()
}

// Refills the groups, selects the one the current imbuement belongs to, or else the first, and
// passes on to the second list. The scroll position is read before clear and put back after the
// lines exist, so that a refresh does not make the list jump.
void CImbueDetails::fillGroups() {
  ORVEK_TRY {
    const int Saved = FirstVisible(m_GroupList);
    m_GroupList->clear();
    m_GroupList->select(-1);
    const std::vector<std::string> Groups = TImbuingStorage::getInstance()->getGroupNames();
    for (size_t i = 0; i < Groups.size(); ++i) {
      m_GroupList->addLine(Groups[i].c_str(), LINE_STYLE, boost::any(Groups[i]));
      // Testing for an existing selection makes the first match win if a name occurs twice.
      if (Groups[i] == m_Imbuement.Group && m_GroupList->getSelection() < 0) m_GroupList->select(static_cast<int>(i));
    }
    if (m_GroupList->getSelection() < 0 && m_GroupList->Lines > 0) m_GroupList->select(0);
    RestoreScroll(m_GroupList, Saved);
    fillImbuements();
  }
  ORVEK_CATCH0()
}

// Lists the imbuements of the selected group and keeps the current one selected if it is among
// them. Without a selected group the list stays empty, and selectImbuement then clears the
// description.
void CImbueDetails::fillImbuements() {
  ORVEK_TRY {
    const int Saved = FirstVisible(m_ImbuementList);
    m_ImbuementList->clear();
    m_ImbuementList->select(-1);
    const int Group = m_GroupList->getSelection();
    if (Group >= 0) {
      // The group is looked up by its displayed text, so group lines must carry the bare name.
      // Imbuement lines may have a suffix and are looked up by the id in their line data instead.
      const std::string Name = m_GroupList->getLineText(Group);
      const std::vector<TImbuement> Imbuements = TImbuingStorage::getInstance()->getImbuementsOfGroup(Name);
      for (size_t i = 0; i < Imbuements.size(); ++i) {
        const TImbuement& Imbuement = Imbuements[i];
        const std::string Line = Imbuement.Name + (Imbuement.PremiumOnly ? " (premium)" : "");
        // The id must be stored as exactly uint32_t: the any_cast in selectImbuement throws for
        // any other type, even another integer type.
        m_ImbuementList->addLine(Line.c_str(), LINE_STYLE, boost::any(Imbuement.Id));
        if (Imbuement.Id == m_Imbuement.Id && m_ImbuementList->getSelection() < 0)
          m_ImbuementList->select(static_cast<int>(i));
      }
      // After a change of group nothing matches the old id, so the first imbuement of the new
      // group is taken.
      if (m_ImbuementList->getSelection() < 0 && m_ImbuementList->Lines > 0) m_ImbuementList->select(0);
    }
    RestoreScroll(m_ImbuementList, Saved);
    selectImbuement();
  }
  ORVEK_CATCH0()
}

// Makes the selected line the current imbuement and refreshes the page. An unchanged id returns
// early, which ends the recursion with refresh and also keeps the charm switched on across plain
// refreshes. m_Imbuement must be set before refresh is called, or that early return would not be
// reached.
void CImbueDetails::selectImbuement() {
  ORVEK_TRY {
    const int Line = m_ImbuementList->getSelection();
    if (Line < 0) {
      m_Description->setText("");
      return;
    }
    const uint32_t Id = boost::any_cast<uint32_t>(m_ImbuementList->getLineData(Line));
    const TImbuement* Found = TImbuingStorage::getInstance()->findImbuement(Id);
    if (Found == nullptr || Found->Id == m_Imbuement.Id) return;
    m_Imbuement = *Found;
    m_ProtectionCharm = false;
    refresh();
  }
  ORVEK_CATCH0()
}

// Used when the slot is empty but the storage offers no groups. The action button is disabled
// because there is no imbuement to confirm.
void CImbueDetails::showNoImbuementPage() {
  ORVEK_TRY {
    m_Description->setText("Currently, there is no imbuement which can be put into this slot.");
    m_GroupList->clear();
    m_GroupList->select(-1);
    m_ImbuementList->clear();
    m_ImbuementList->select(-1);
    m_LowerStack->selectMember(m_EmptyPage, false);
    m_ActionButton->m_Button->Enabled = false;
    m_ActionButton->setCost(0, DEFAULT_COLOR);
    m_ActionButton->m_Button->setText("Imbue");
    m_ActionButton->m_Tooltip = IMBUE_TOOLTIP;
  }
  ORVEK_CATCH0()
}

// Fills the page from the current imbuement, the storage and the money total. Imbuing needs enough
// money, all sources and, where required, premium. With 20,000 gold, a base price of 15,000 and a
// protection price of 10,000, the charm button is enabled and so is imbuing without it; with the
// charm the cost is 25,000, so the price turns to the warning colour and the action button is
// disabled.
void CImbueDetails::showImbuePage() {
  ORVEK_TRY {
    TImbuingStorage* Store = TImbuingStorage::getInstance();
    m_Description->setText(m_Imbuement.Description.c_str());
    m_Title->setText("Imbue Empty Slot", false);
    m_Requirement->setText("Requires the following astral sources:", false);
    m_SuccessLabel->setText("Success rate:", false);
    for (size_t i = 0; i < m_AstralSources.size(); ++i) {
      CAstralSource* Cell = m_AstralSources[i];
      if (i < m_Imbuement.RequiredItems.size()) {
        const TImbuementItem& Required = m_Imbuement.RequiredItems[i];
        const uint32_t Have = Store->getItem(Required.ObjectType).Count;
        Cell->setCount(Have, Required.Count);
        Cell->m_ObjectType = Required.ObjectType;
        Cell->m_Tooltip =
            Have < Required.Count
                ? FormatString("The imbuement requires %s.\nUnfortunately you do not own the needed amount.",
                               Required.Name.c_str())
                : FormatString(
                      "The imbuement you have selected requires %s.\nBe warned! The astral sources will be "
                      "used up whether\nthe imbuement is successful or not.",
                      Required.Name.c_str());
      } else {
        // Cells beyond the requirements are blanked, or they would keep showing the sources of the
        // previously selected imbuement.
        Cell->m_ObjectType = 0;
        Cell->clearCount();
        Cell->m_Tooltip.clear();
      }
    }
    const uint64_t Money = MoneyTotal();
    const bool ProtectionAffordable = Money >= m_Imbuement.ProtectionPrice;
    m_ProtectionButton->setCost(m_Imbuement.ProtectionPrice, ProtectionAffordable ? DEFAULT_COLOR : WARNING_COLOR);
    m_ProtectionButton->m_Button->Enabled = ProtectionAffordable;
    const uint64_t Cost = cost();
    const bool Affordable = Money >= Cost;
    m_ActionButton->setCost(Cost, Affordable ? DEFAULT_COLOR : WARNING_COLOR);
    bool AllPresent = false;
    Store->getRequiredItems(m_Imbuement.Id, AllPresent);
    const bool PremiumLacking = m_Imbuement.PremiumOnly && !playerHasPremium();
    m_ActionButton->m_Button->Enabled = Affordable && AllPresent && !PremiumLacking;
    m_ActionButton->m_Button->setText("Imbue");
    m_ActionButton->m_Tooltip = IMBUE_TOOLTIP;
    const int Chance = chance();
    m_SuccessValue->setText((std::to_string(Chance) + "%").c_str(), false);
    SetColor(m_SuccessValue, Chance <= 50 ? WARNING_COLOR : Chance == 100 ? SUCCESS_COLOR : DEFAULT_COLOR);
    m_LowerStack->selectMember(m_SourcesPage, false);
    m_PremiumStack->selectMember(PremiumLacking ? m_PremiumPageA : m_PremiumPageB, false);
    m_ImbueMode = true;
  }
  ORVEK_CATCH1(m_Imbuement.Id)
}

// Shows the imbuement that occupies the slot, taken from the m_Slot copy that refresh has just
// made. Both lists are reduced to one unselectable line, so nothing else can be chosen; refresh
// fills them again through fillGroups once an empty slot is selected.
void CImbueDetails::showClearPage() {
  ORVEK_TRY {
    const TImbuement& Imbuement = m_Slot.Imbuement;
    m_Title->setText(FormatString("Clear Imbuement \"%s\"", Imbuement.Name.c_str()).c_str(), false);
    m_Requirement->setText("", false);
    m_SuccessLabel->setText("", false);
    m_SuccessValue->setText("", false);
    m_GroupList->clear();
    m_GroupList->addLine(Imbuement.Group.c_str(), LINE_STYLE, boost::any(Imbuement.Group));
    m_GroupList->select(0);
    m_GroupList->setLineSelectable(0, false);
    m_ImbuementList->clear();
    m_ImbuementList->addLine(Imbuement.Name.c_str(), LINE_STYLE, boost::any(Imbuement.Id));
    m_ImbuementList->select(0);
    m_ImbuementList->setLineSelectable(0, false);
    m_Description->setText(Imbuement.Description.c_str());
    const bool Affordable = MoneyTotal() >= m_Slot.ClearingCost;
    m_ActionButton->m_Button->setText("Clear");
    m_ActionButton->setCost(m_Slot.ClearingCost, Affordable ? DEFAULT_COLOR : WARNING_COLOR);
    m_ActionButton->m_Button->Enabled = Affordable;
    m_ActionButton->m_Tooltip = "Your needs have changed?\nClick here to clear the imbuement from your item for a fee.";
    m_TimeText->setText(("Time remaining: " + FormatDuration(m_Slot.RemainingTime / 60)).c_str(), false);
    m_TimeText->Tooltip = "Shows the time the imbuement is still active for.";
    m_LowerStack->selectMember(m_TimePage, false);
    m_PremiumStack->selectMember(m_PremiumPageB, false);
    m_ImbueMode = false;
  }
  ORVEK_CATCH0()
}

// Asks before anything is sent. Yes comes back as event 924 for imbuing or 925 for clearing, and
// no as 13. The snapshot holds the slot, imbuement and charm that the box describes, and is stored
// once the box is up, so its Open flag goes with a box that is showing.
void CImbueDetails::confirm() {
  ORVEK_TRY {
    CGUIComponent* Box = nullptr;
    if (m_ImbueMode) {
      const std::string Text = FormatString(
          "You are about to imbue your item with \"%s\". Your chance to\nsucceed is %d%%. It will consume the "
          "required astral sources and\n%s gold coins. Do you wish to proceed?",
          m_Imbuement.Name.c_str(), chance(), FormatNumber(false, static_cast<int64_t>(cost())).c_str());
      Box = OpenYesNoDialog("Confirm Imbuing Attempt", Text.c_str(), this, 924, 13);
    } else {
      const std::string Text =
          FormatString("Do you wish to spend %s gold coins\nto clear the imbuement \"%s\" from your item?",
                       FormatNumber(false, m_Slot.ClearingCost).c_str(), m_Slot.Imbuement.Name.c_str());
      Box = OpenYesNoDialog("Confirm Clearing", Text.c_str(), this, 925, 13);
    }
    ShowStackedModalDialog(this, Box);
    m_Confirmed = TConfirmed{true, m_ImbueMode, m_SelectedSlot, m_Imbuement.Id, m_ProtectionCharm};
  }
  ORVEK_CATCH1(m_ImbueMode)
}

// Both conditions are needed: the stacked dialog on show may belong to another owner, such as the
// info box of CImbueDialog, and popping that would close the wrong one. The snapshot is cleared in
// any case, so a late answer finds nothing to act on.
void CImbueDetails::dropConfirmation() {
  ORVEK_TRY {
    if (m_Confirmed.Open && StackedDialogOwner == this) PopStackedModalDialog();
    m_Confirmed = TConfirmed();
  }
  ORVEK_CATCH0()
}

void CImbueDetails::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case 13:
        PopStackedModalDialog();
        m_Confirmed = TConfirmed();
        break;
      case 45:
        OpenStore(true, 2, "");
        SetActionState(ACTIONSTATE_NONE);
        break;
      case 924:
      case 925: {
        // Copied first because the member is cleared before the answer is checked. The box thus
        // closes even if the answer is then ignored.
        const TConfirmed Confirmed = m_Confirmed;
        PopStackedModalDialog();
        m_Confirmed = TConfirmed();
        // Only the answer to the box that is open, of its own mode, acts.
        if (!Confirmed.Open || Confirmed.Slot < 0 || Confirmed.Imbue != (EventID == 924)) break;
        // Sends the values from the snapshot, not the current members, so the command matches what
        // the player agreed to.
        if (Confirmed.Imbue)
          SendApplyImbuement(Confirmed.Slot, Confirmed.ImbuementId, Confirmed.ProtectionCharm);
        else
          SendClearImbuement(Confirmed.Slot);
        break;
      }
      case 1000: fillImbuements(); break;
      case 2000: selectImbuement(); break;
      case 3000:
        // The refresh recalculates chance, cost and button states. It does not undo the toggle,
        // because the imbuement id stays the same and selectImbuement returns before it clears the
        // flag.
        m_ProtectionCharm = !m_ProtectionCharm;
        refresh();
        break;
      case 4000: confirm(); break;
      default: break;
    }
  }
  ORVEK_CATCH1(EventID)
}

// Besides painting, this swaps the two skins of the protection button while the charm is on, and
// rewrites the balance from the current player data.
void CImbueDetails::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CGUIButton* Protection = m_ProtectionButton->m_Button;
    if (m_ProtectionCharm)
      Protection->setSkins(22, 21);
    else
      Protection->setSkins(21, 22);
    const int64_t Money = GetShownMoney();
    m_Balance->Text->setText((FormatNumber(false, Money) + " gold ").c_str(), false);
    m_Balance->setTooltip(FormatString(
        "Cash: %s gold\nBank: %s gold",
        FormatNumber(false, static_cast<int64_t>(std::min<uint64_t>(PlayerData.Gold, INT64_MAX))).c_str(),
        FormatNumber(false, static_cast<int64_t>(std::min<uint64_t>(PlayerData.BankBalance, INT64_MAX))).c_str()));
    CGUIComposite::draw(Surface, X, Y);
    if (Money != LastImbuingMoney) {
      // Money can change without a storage update, and the prices' colours and the enabled buttons
      // depend on it. The children are already painted at this point, so the result of the refresh
      // shows from the next draw on.
      LastImbuingMoney = Money;
      refresh();
    }
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// The dialog.

CImbueDialog::CImbueDialog() {
  // The item row is created before the page, so its first slot event finds no page to update; the
  // slot is therefore copied by hand further down, followed by reset and refresh. The signals are
  // connected last, when both parts that their handlers use exist.
  ORVEK_TRY {
    TImbuingStorage* Store = TImbuingStorage::getInstance();
    Store->m_OpenDialog = this;
    setSize(CONTENT_WIDTH, 374);
    m_ItemDetails = AddChild(this, new CImbueItemDetails(TGUIEventTarget{this, 1000}));
    auto* Line = AddChild(this, new CGUIDecorateLine(true));
    Line->setPosition(0, m_ItemDetails->getHeight() + 10);
    Line->setSize(CONTENT_WIDTH, 2);
    m_Details = AddChild(this, new CImbueDetails(this));
    m_Details->setPosition(0, Line->OffsetY + 2 + 10);
    setSize(CONTENT_WIDTH, m_Details->OffsetY + m_Details->getHeight());
    m_Details->m_SelectedSlot = m_ItemDetails->m_SelectedSlot;
    m_Details->reset();
    m_Details->refresh();
    m_UpdateConnection = Store->m_UpdateSignal.connect([this] {
      // A confirmation names an imbuement, a chance and a cost of the old
      // data, and the page is rebuilt under it: it closes.
      m_Details->dropConfirmation();
      // Fires event 1000 back at this dialog, which passes on the slot, possibly fallen back to 0,
      // and resets the page's earlier choice.
      m_ItemDetails->fillSlots();
      m_Details->refresh();
    });
    m_MessageConnection = Store->m_MessageSignal.connect([this](uint8_t Kind, const std::string& Message) {
      // Messages of other kinds are dropped without a box.
      const bool Known = Kind <= 3 || Kind == 10 || Kind == 11;
      if (!Known) return;
      auto* Box = static_cast<CGUIModalDialog*>(OpenMessageBoxWithEvent("Info", Message.c_str(), this, 923));
      // Escape pops the box as "Ok" does; closing it through the pump would
      // leave this dialog under it, neither shown nor deleted.
      Box->CancelTarget = TGUIEventTarget{this, 923};
      ShowStackedModalDialog(this, Box);
    });
  }
  ORVEK_CATCH0()
}

// The storage's pointer is cleared only if it still names this dialog, so one that registered
// itself later is left alone. Both signal handlers capture this and must be disconnected before
// the object is gone.
CImbueDialog::~CImbueDialog() {
  TImbuingStorage* Store = TImbuingStorage::getInstance();
  if (Store->m_OpenDialog == this) Store->m_OpenDialog = nullptr;
  m_UpdateConnection.disconnect();
  m_MessageConnection.disconnect();
}

void CImbueDialog::handleEvent(int EventID) {
  switch (EventID) {
    case 10: EndStackedModalDialog(); break;
    case 923: PopStackedModalDialog(); break;
    case 1000:
      // The item row reports its first slot while this dialog is still
      // being built.
      if (m_Details == nullptr) return;
      m_Details->m_SelectedSlot = m_ItemDetails->m_SelectedSlot;
      // The reset keeps the imbuement chosen for the previous slot from carrying over to the new
      // one.
      m_Details->reset();
      m_Details->refresh();
      break;
    default:
      // Unlike CImbueDetails, which ignores unknown events, the dialog treats one as an error.
      throw TMyException(__FILE__, __LINE__, "CImbueDialog::handleEvent - Invalid event", "Event", EventID, "", 0, "");
  }
}

void CImbueDialog::handleKey(int) {}
