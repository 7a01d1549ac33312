/*
 * Shows three prey slots side by side above a row of prices and balances, and turns clicks into
 * prey actions. Each CPreyWidget listens to the signals of its slot's TPreyData: a state change
 * replaces its two panes, while the other signals are passed on to the panes, which read the slot
 * afresh from TPreyStorage. Reroll buttons go through RequestListReroll or RequestBonusReroll,
 * which note the slot in one shared TPreyEventHandler and put a question in place of the modal
 * window. The answer comes back to that handler, which sends the action and queues
 * MSG_PREY_DIALOG.
 */
#include "dialogs/DialogsPrey.h"

#include "dialogs/Dialogs.h"
#include "dialogs/DialogsImbuing.h"
#include "gui/ActionState.h"
#include "gui/DialogStack.h"
#include "gui/DialogsGeneric.h"
#include "gui/ScreenHooks.h"
#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "protocol/Stores.h"
#include "store/IngameShop.h"
#include "support/MyException.h"
#include "support/StaticObjects.h"
#include "support/Utils.h"
#include "world/Player.h"

namespace {

// One handler serves the questions of all slots, so its m_PreySlot holds just the slot of the
// latest request. That is enough because a new question replaces the modal window.
TStaticObject<TPreyEventHandler> PreyEventHandler(EStaticSource::DialogsPrey, 1);

constexpr TRGBColor DISPLAY_BACKGROUND{71, 71, 71};
// Matches the width of the picture frame in CMonsterAndBonusPane, which writes 140 as a plain
// number; change both to keep the texts centred under the picture.
constexpr int PANE_TEXT_WIDTH = 140;

// Returns the concrete widget type, so callers can create, attach and store or configure a widget
// in one expression.
template <typename TWidget>
TWidget* AddChild(CGUIComposite* Owner, TWidget* Widget) {
  Owner->addChildLast(Widget);
  return Widget;
}

// The flag after the empty text is true for centred text alone. Later setText calls on these
// rectangles pass the matching value: true for centred ones, false for left or right aligned ones.
CGUITextRectangle* PaneText(CGUIComposite* Owner, int X, int Y, int Width, int Height, int Alignment = CENTER_ALIGN) {
  return AddChild(
      Owner, new CGUITextRectangle(4, 192, 192, 192, Alignment, "", Alignment == CENTER_ALIGN, X, Y, Width, Height));
}

// EventID arrives in the owner's own handleEvent, so numbers need to be unique within one pane,
// not across panes.
CGUITextButton* PaneButton(CGUIComposite* Owner, const char* Caption, int Y, int EventID, const char* Tooltip) {
  return AddChild(Owner, new CGUITextButton(Caption, 21, 22, Tooltip, 27, Y, Owner, EventID));
}

CGUIBorderedTextRectangle* ValueBox(CGUIComposite* Owner, int X, int Y, int Width, int Height) {
  return AddChild(Owner,
                  new CGUIBorderedTextRectangle(TTextStyle{4, 192, 192, 192, CENTER_ALIGN}, "", X, Y, Width, Height));
}

std::string Money(int64_t Amount) { return FormatNumber(false, Amount); }
uint32_t ListRerollPrice() { return static_cast<uint32_t>(TPreyStorage::getInstance()->getListRerollPrice()); }

void StoreFromPrey(int Reason) {
  OpenStore(true, Reason, "");
  SetActionState(ACTIONSTATE_NONE);
}

}  // namespace

TPreyEventHandler& GetPreyEventHandler() { return PreyEventHandler.get(); }

std::string FormatPreyTime(int64_t Seconds) {
  // Also catches zero and negative values, which must not reach the unsigned cast below. Whole
  // minutes are passed on and the rest is dropped: 119 seconds count as 1 minute, 7200 as 120.
  if (Seconds < 60) return "< 1min";
  return FormatHoursAndMinutes(static_cast<unsigned>(Seconds / 60));
}

// Used for both the tooltip and the bonus line of the pane, so the two agree. Types outside 0 to 3
// read as no bonus.
std::string GetPreyBonusName(int Type) {
  switch (Type) {
    case 0: return "Damage Boost";
    case 1: return "Damage Reduct.";
    case 2: return "Bonus XP";
    case 3: return "Improved Loot";
    default: return "No bonus";
  }
}

std::string GetPreyTooltip(const TPreyData* Slot) {
  // Lets setPreyTooltips pass the result of slot() on without a check of its own.
  if (Slot == nullptr) return "";
  const std::string Value = std::to_string(Slot->getBonusValue());
  // The "Value" line shows the grade, while the sentence added below shows the bonus value. With
  // type 0, grade 3 and value 13 the text has "Value: 3/10" and "You deal +13% extra damage".
  std::string Text = "Monster: " + Slot->getMonster().Name + "\nDuration: " + FormatPreyTime(Slot->getTimeLeft()) +
                     "\nValue: " + std::to_string(Slot->getBonusGrade()) +
                     "/10\nType: " + GetPreyBonusName(Slot->getBonusType()) + "\n";
  switch (Slot->getBonusType()) {
    case 0: Text += "You deal +" + Value + "% extra damage against your prey monster."; break;
    case 1: Text += "You take +" + Value + "% less damage from your prey monster."; break;
    case 2: Text += "Killing your prey monster rewards +" + Value + "% extra XP."; break;
    case 3: Text += "Your monster has a +" + Value + "% chance to drop additional loot."; break;
    default: break;
  }
  return Text;
}

// Makes Dialog the modal window in place of the present one. Callers create the new dialog in the
// argument, so it already exists when the old one is given up.
void ReplaceModalDialog(CGUIComponent* Dialog) {
  ORVEK_TRY {
    if (ModalWindow != nullptr) {
      // Has to come before the deletion, so that the mouse capture does not stay with a widget of
      // the window that is going away.
      ReleaseMouseCaptureChain(ModalWindow);
      // Deferred while the event that asked for this (a button of the old
      // dialog) is being handled.
      DeleteComponent(ModalWindow);
    }
    ModalWindow = Dialog;
    CenterInRootWindow(Dialog);
  }
  ORVEK_CATCH0()
}

// Picks one of three dialogs: a free reroll if the waiting time is 0, a notice if the money is
// short, otherwise a question naming the price. Money equal to the price is enough: at a price of
// 1000, 999 gold gives the notice and 1000 the question.
void RequestListReroll(int Slot) {
  ORVEK_TRY {
    TPreyEventHandler& Handler = GetPreyEventHandler();
    Handler.m_PreySlot = Slot;
    const auto Slots = TPreyStorage::getInstance()->getSlots();
    ORVEK_CHECK2(Slot >= 0 && Slot < static_cast<int>(Slots.size()), Slot, static_cast<int>(Slots.size()));
    if (Slots[static_cast<size_t>(Slot)]->getFreeRerollTime() == 0) {
      // The free and the paid question both carry event 0, so the same action is sent either way.
      // The price is used for the texts and the check here, and is not part of what is sent.
      ReplaceModalDialog(
          OpenYesNoDialog("Prey", "Are you sure you want to use the Free List Reroll?", &Handler, 0, -1));
      return;
    }
    const uint32_t Price = ListRerollPrice();
    const int64_t Total = GetShownMoney();
    if (Total < static_cast<int64_t>(Price)) {
      // This box carries just -1, so closing it cannot trigger a reroll.
      const std::string Text =
          "You only have " + Money(Total) + " gold left. To buy a List Reroll, you need " + Money(Price) + " gold.";
      ReplaceModalDialog(OpenMessageBoxWithEvent("Prey", Text.c_str(), &Handler, -1));
    } else {
      const std::string Text = "Do you want to spend " + Money(Price) + " gold for a List Reroll ?";
      ReplaceModalDialog(OpenYesNoDialog("Prey", Text.c_str(), &Handler, 0, -1));
    }
  }
  ORVEK_CATCH1(Slot)
}

// Works like RequestListReroll but with event 1. With no rerolls left the box carries -1 alone and
// nothing can be sent; the last reroll gets its own wording with a hint at the Store.
void RequestBonusReroll(int Slot) {
  ORVEK_TRY {
    TPreyEventHandler& Handler = GetPreyEventHandler();
    Handler.m_PreySlot = Slot;
    const int32_t Count = TPreyStorage::getInstance()->getBonusRerolls();
    if (Count == 0) {
      ReplaceModalDialog(OpenMessageBoxWithEvent(
          "Prey", "There are no Bonus Rerolls left.\nGo to the Store to purchase more Bonus Rerolls!", &Handler, -1));
    } else if (Count == 1) {
      ReplaceModalDialog(OpenYesNoDialog(
          "Prey",
          "Are you sure you want to use your last Bonus Reroll?\nGo to the Store to purchase more Bonus Rerolls!",
          &Handler, 1, -1));
    } else {
      const std::string Text = "Are you sure you want to use one of your remaining " + Money(Count) + " Bonus Rerolls?";
      ReplaceModalDialog(OpenYesNoDialog("Prey", Text.c_str(), &Handler, 1, -1));
    }
  }
  ORVEK_CATCH1(Slot)
}

// Receives the answers to the prey boxes. EventID doubles as the action number: 0 for a list
// reroll, 1 for a bonus reroll, -1 for no action. MSG_PREY_DIALOG is queued in each case, even
// after a refusal, because the question took the place of the window the player came from.
void TPreyEventHandler::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID != -1) SendPreyAction(m_PreySlot, EventID, 0);
    SetActionState(ACTIONSTATE_NONE);
    GUIMessageQueue.PushMessage({MSG_PREY_DIALOG, 0, 0});
  }
  ORVEK_CATCH1(EventID)
}

// Looks the slot up on each call, so panes hold a slot number and no data of their own. A number
// past the end gives null, which callers have to expect.
std::shared_ptr<TPreyData> TPreyUpdateHandler::slot() const {
  const auto Slots = TPreyStorage::getInstance()->getSlots();
  return m_Slot < Slots.size() ? Slots[m_Slot] : nullptr;
}

// ---------------------------------------------------------------------------
// The monster and its bonus.

CMonsterAndBonusPane::CMonsterAndBonusPane(uint8_t Slot, int PaneHeight) : TPreyUpdateHandler(Slot) {
  // Creates all widgets first and then calls the handlers that later answer the signals, so first
  // display and updates share one path. Those handlers use the widgets without null checks, so
  // they must not run earlier.
  ORVEK_TRY {
    setSize(160, PaneHeight);
    m_Title = PaneText(this, 0, 0, PANE_TEXT_WIDTH, 14);
    const int NoColors[4] = {0, 0, 0, 0};
    m_Creature = new CGUICreatureDisplay(0, NoColors, 0, DISPLAY_BACKGROUND);
    auto* Frame = AddChild(this, new CGUIFrameWindow(m_Creature));
    Frame->setPosition(0, 16);
    Frame->setSize(140, 140);
    m_Time = PaneText(this, 0, 160, PANE_TEXT_WIDTH, 14);
    m_Bonus = PaneText(this, 0, 176, PANE_TEXT_WIDTH, 14);
    const auto Data = slot();
    if (Data != nullptr && Data->getState() == PREY_STATE_LOCKED) {
      // The state is examined once, here. That suffices because a state change makes
      // CPreyWidget::rebuild create a new pane.
      m_Creature->Tooltip = m_Title->Tooltip =
          "This prey is not available for your character yet.\nCheck the large blue button(s) to learn how to unlock "
          "this prey slot.";
    } else if (Data != nullptr && Data->getState() == PREY_STATE_INACTIVE) {
      m_Creature->Tooltip = m_Title->Tooltip =
          "This prey is currently inactive.\nTo activate this prey, roll for a new monster list.\nA prey stays active "
          "for 2 hours hunting time.";
    }
    onMonsterChanged();
    onTimeLeftChanged();
    onBonusChanged();
  }
  ORVEK_CATCH1(Slot)
}

// Leaves m_Time out, since its tooltip must vanish when no time is left; onTimeLeftChanged and
// onBonusChanged set that one themselves.
void CMonsterAndBonusPane::setPreyTooltips() {
  const auto Data = slot();
  m_Title->Tooltip = m_Bonus->Tooltip = m_Creature->Tooltip = GetPreyTooltip(Data.get());
}

void CMonsterAndBonusPane::onMonsterChanged() {
  const auto Data = slot();
  if (Data == nullptr) return;
  const TPreyMonster& Monster = Data->getMonster();
  // An empty name means the slot has no monster. Then just the title changes, and it has to tell a
  // locked slot from an inactive one.
  if (!Monster.Name.empty()) {
    m_Title->setText(Monster.Name.c_str(), true);
    m_Creature->OutfitType = Monster.OutfitType;
    // Values starts with the four outfit colours, followed by the add-ons at index 4, so the order
    // of its entries matters here.
    const int Colors[4] = {Monster.Values[0], Monster.Values[1], Monster.Values[2], Monster.Values[3]};
    m_Creature->setOutfitColors(Colors);
    m_Creature->setAddOns(Monster.Values[4]);
    setPreyTooltips();
  } else {
    m_Title->setText(Data->getState() == PREY_STATE_LOCKED ? "Prey locked" : "Prey inactive", true);
  }
}

// A locked slot shows nothing, and "No time left" is kept for exactly 0. With 30 seconds remaining
// the line still reads "Time left: < 1min".
void CMonsterAndBonusPane::onTimeLeftChanged() {
  const auto Data = slot();
  if (Data == nullptr) return;
  if (Data->getState() == PREY_STATE_LOCKED) {
    m_Time->setText("", true);
    m_Time->Tooltip.clear();
  } else if (Data->getTimeLeft() != 0) {
    m_Time->setText(("Time left: " + FormatPreyTime(Data->getTimeLeft())).c_str(), true);
    m_Time->Tooltip = GetPreyTooltip(Data.get());
    setPreyTooltips();
  } else {
    m_Time->setText("No time left", true);
    m_Time->Tooltip.clear();
  }
}

void CMonsterAndBonusPane::onBonusChanged() {
  const auto Data = slot();
  if (Data == nullptr) return;
  if (Data->getBonusType() == PREY_BONUS_NONE) {
    if (Data->getState() != PREY_STATE_LOCKED) {
      m_Bonus->setText("No bonus", true);
      m_Time->Tooltip.clear();
      m_Bonus->Tooltip.clear();
      m_Creature->Tooltip.clear();
    } else {
      // Tooltips are left alone here, so the unlock hint set in the constructor survives for a
      // locked slot.
      m_Bonus->setText("", true);
    }
    return;
  }
  // Shows the grade rather than the percentage, for example "Bonus XP 3/10"; the percentage
  // appears in the tooltip.
  m_Bonus->setText(
      (GetPreyBonusName(Data->getBonusType()) + " " + std::to_string(Data->getBonusGrade()) + "/10").c_str(), true);
  m_Time->Tooltip = GetPreyTooltip(Data.get());
  setPreyTooltips();
}

// ---------------------------------------------------------------------------
// The monster list.

CMonsterSelectionPane::CMonsterSelectionPane(uint8_t Slot, int PaneHeight) : TPreyUpdateHandler(Slot) {
  // The list box reports to this pane as event 0. It must exist before onMonsterListChanged, which
  // clears and fills it.
  ORVEK_TRY {
    setSize(160, PaneHeight);
    PaneText(this, 0, 0, PANE_TEXT_WIDTH, 14)->setText("Select your Prey", true);
    m_List = AddChild(this, new CGUIListbox(true, 0, 16, PANE_TEXT_WIDTH, 140, this, 0, nullptr, 0));
    onMonsterListChanged();
  }
  ORVEK_CATCH1(Slot)
}

void CMonsterSelectionPane::onMonsterListChanged() {
  m_List->clear();
  m_List->select(-1);
  // Reset together with the list, even if the slot turns out to be missing. An index kept from the
  // old list would point at a monster the player never chose.
  m_SelectedIndex = -1;
  const auto Data = slot();
  if (Data == nullptr) return;
  const TTextStyle Style = GetDefaultListboxLineStyle();
  // Lines keep the order of getMonsterList, because the row number itself is later sent as the
  // choice.
  for (const TPreyMonster& Monster : Data->getMonsterList()) m_List->addLine(Monster.Name.c_str(), Style, boost::any());
}

void CMonsterSelectionPane::handleEvent(int EventID) {
  // Stored for CMonsterSelectionButtonPane, which reads m_SelectedIndex when its button is
  // pressed.
  if (EventID == 0) m_SelectedIndex = m_List->getSelection();
}

// ---------------------------------------------------------------------------
// The button panes.

CRerollPane::CRerollPane(uint8_t Slot, int PaneHeight, int TextY) : TPreyUpdateHandler(Slot) {
  // Does not call onFreeRerollTimeChanged, as m_ListReroll is created by the derived constructors.
  // Each of them calls it after making the button; otherwise the caption would stay "List Reroll"
  // until the next signal.
  setSize(160, PaneHeight);
  m_FreeReroll = PaneText(this, 0, TextY, PANE_TEXT_WIDTH, 30);
}

void CRerollPane::onFreeRerollTimeChanged() {
  const auto Data = slot();
  if (Data == nullptr) return;
  // The reroll time is in minutes, while FormatPreyTime wants seconds: 90 becomes 5400. Widening
  // before the multiplication keeps large values from overflowing.
  const int64_t Seconds = int64_t{Data->getFreeRerollTime()} * 60;
  const char* const EVERY = ".\nYou get a Free List Reroll every 20 hours for each prey slot.";
  if (Seconds != 0) {
    m_FreeReroll->setText(("Wait until Free Reroll:\n" + FormatPreyTime(Seconds)).c_str(), true);
    m_FreeReroll->Tooltip = "You will get your next Free List Reroll in " + FormatPreyTime(Seconds) + EVERY;
    // The caption follows the same zero test as RequestListReroll, so button and question agree on
    // whether the reroll is free.
    if (m_ListReroll != nullptr) m_ListReroll->setText("Buy List Reroll");
  } else {
    m_FreeReroll->setText("Free List Reroll:\navailable now", true);
    m_FreeReroll->Tooltip =
        "Your next List Reroll is free of charge.\nYou get a Free List Reroll every 20 hours for each prey slot.";
    if (m_ListReroll != nullptr) m_ListReroll->setText("Free List Reroll");
  }
}

// Selection is a sibling pane, not a child. CPreyWidget::rebuild creates it first and gives up
// both panes together, so this plain pointer relies on the two being replaced as a pair.
CMonsterSelectionButtonPane::CMonsterSelectionButtonPane(uint8_t Slot, int PaneHeight, CMonsterSelectionPane* Selection)
    : CRerollPane(Slot, PaneHeight, 69), m_Selection(Selection) {
  ORVEK_TRY {
    const auto Data = slot();
    const bool KeepsBonus = Data != nullptr && Data->getState() == PREY_STATE_SELECTION_CHANGE_MONSTER;
    m_SelectCurrent = PaneButton(
        this, "Select Current", 0, 0,
        KeepsBonus ? "Click on this button to confirm your selected monster as your prey monster for the next 2 hours "
                     "hunting time.\nYou will keep your current bonus."
                   : "Click on this button to confirm your selected monster as your prey monster for the next 2 hours "
                     "hunting time.\nThe bonus for your prey will be selected randomly from one of the "
                     "following:\nDamage boost, damage reduction, bonus XP, improved loot.");
    m_ListReroll = PaneButton(this, "List Reroll", 98, 1,
                              "If you like to select another prey monster, click here to get a new list to choose "
                              "from.\nYour newly selected prey will be active for 2 hours again.\n");
    onFreeRerollTimeChanged();
  }
  ORVEK_CATCH1(Slot)
}

void CMonsterSelectionButtonPane::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 0) {
      // Without a chosen row the click does nothing and the button stays usable.
      if (m_Selection == nullptr || m_Selection->m_SelectedIndex < 0) return;
      // Disabled before sending, so a second click cannot send the choice again. Nothing here
      // enables it again; a new button comes with the pane that rebuild makes after a state
      // change.
      m_SelectCurrent->Enabled = false;
      // Action 2 is sent at once, without a question and without the shared handler. Its last
      // argument is the row in the list.
      SendPreyAction(m_Slot, 2, m_Selection->m_SelectedIndex);
    } else if (EventID == 1) {
      RequestListReroll(m_Slot);
    }
  }
  ORVEK_CATCH1(EventID)
}

CActivePreyButtonPane::CActivePreyButtonPane(uint8_t Slot, int PaneHeight) : CRerollPane(Slot, PaneHeight, 39) {
  ORVEK_TRY {
    m_BonusReroll = PaneButton(
        this, "Bonus Reroll", 2, 1,
        "Click here to get a bonus with a higher value.\nThe bonus for your prey will be selected randomly from one of "
        "the following:\nDamage boost, damage reduction, bonus XP, improved loot.\nYour prey will be active for 2 "
        "hours "
        "hunting time again.\nYour prey monster will stay the same.");
    m_ListReroll = PaneButton(this, "List Reroll", 68, 0,
                              "If you like to select another prey monster, click here to get a new list to choose "
                              "from.\nYour newly selected prey will be active for 2 hours again.\nYour current bonus "
                              "will not be affected.");
    onFreeRerollTimeChanged();
  }
  ORVEK_CATCH1(Slot)
}

// Event numbers are local to the pane: here 0 is the list reroll, whereas in
// CMonsterSelectionButtonPane it is 1. They also differ in meaning from the action numbers that
// TPreyEventHandler sends.
void CActivePreyButtonPane::handleEvent(int EventID) {
  if (EventID == 0) RequestListReroll(m_Slot);
  if (EventID == 1) RequestBonusReroll(m_Slot);
}

CInactivePreyButtonPane::CInactivePreyButtonPane(uint8_t Slot, int PaneHeight) : CRerollPane(Slot, PaneHeight, 39) {
  ORVEK_TRY {
    m_ListReroll = PaneButton(this, "List Reroll", 68, 0,
                              "Click here for a new monster list  and select a new prey monster for the next 2 hours "
                              "hunting time.\nThe bonus for your prey will be selected randomly from one of the "
                              "following:\nDamage boost, damage reduction, bonus XP, improved loot.");
    onFreeRerollTimeChanged();
  }
  ORVEK_CATCH1(Slot)
}

void CInactivePreyButtonPane::handleEvent(int EventID) {
  if (EventID == 0) RequestListReroll(m_Slot);
}

namespace {

const char* const PERMANENT_TOOLTIP =
    "Go to the Store to purchase the Permanent Prey Slot.\nOnce you have completed the purchase, you can activate a "
    "prey here,\nno matter if your character is on a free or a Premium account.";
const char* const TEMPORARY_TOOLTIP = "You can activate this prey whenever your account has Premium Status.";

}  // namespace

// The permanent unlock is offered in any case. The temporary row is added through
// onUnlockOptionChanged if the option is 0, so its creation is written in one place.
CLockedPreyButtonPane::CLockedPreyButtonPane(uint8_t Slot, int PaneHeight) : TPreyUpdateHandler(Slot) {
  ORVEK_TRY {
    setSize(160, PaneHeight);
    m_Permanent = AddChild(this, new CGUIButton(419, 420, PERMANENT_TOOLTIP, false, 114, 7, this, 0));
    auto* Label = PaneText(this, 4, 4, 112, 30, LEFT_ALIGN);
    Label->setText("Permanent Unlock:", false);
    Label->Tooltip = PERMANENT_TOOLTIP;
    const auto Data = slot();
    if (Data != nullptr && Data->getUnlockOption() == 0) onUnlockOptionChanged();
  }
  ORVEK_CATCH1(Slot)
}

void CLockedPreyButtonPane::onUnlockOptionChanged() {
  const auto Data = slot();
  if (Data == nullptr) return;
  const int Option = Data->getUnlockOption();
  // Both branches test the pointers as well as the option, so a repeated signal neither deletes
  // twice nor adds a second row. Options other than 0 and 1 leave the pane as it is.
  if (Option == 1 && m_Temporary != nullptr && m_TemporaryLabel != nullptr) {
    deleteChild(m_Temporary);
    deleteChild(m_TemporaryLabel);
    // Cleared so that a later change back to option 0 finds no row and creates it again.
    m_Temporary = nullptr;
    m_TemporaryLabel = nullptr;
  } else if (Option == 0 && m_Temporary == nullptr && m_TemporaryLabel == nullptr) {
    m_Temporary = AddChild(this, new CGUIButton(419, 420, TEMPORARY_TOOLTIP, false, 114, 35, this, 1));
    m_Temporary->Enabled = true;
    m_TemporaryLabel = PaneText(this, 0, 32, 112, 30, LEFT_ALIGN);
    m_TemporaryLabel->setText("Temporary Unlock:", false);
    m_TemporaryLabel->Tooltip = TEMPORARY_TOOLTIP;
  }
}

void CLockedPreyButtonPane::handleEvent(int EventID) {
  if (EventID == 0) StoreFromPrey(7);
  if (EventID == 1) StoreFromPrey(2);
}

// ---------------------------------------------------------------------------
// The widget of one slot.

CPreyWidget::CPreyWidget(uint8_t Slot) : m_Slot(Slot) {
  // Holds the slot's data in m_Data, because the signals connected here are members of it.
  // StateChanged leads to rebuild; the other six each call one method on the current panes. The
  // callbacks capture this, so the connections kept in m_Connections must not outlive the widget.
  ORVEK_TRY {
    setSize(170, 292);
    const auto Slots = TPreyStorage::getInstance()->getSlots();
    ORVEK_CHECK2(Slot < Slots.size(), Slot, static_cast<int>(Slots.size()));
    m_Data = Slots[Slot];
    TPreyData& Data = *m_Data;
    using THandlerCall = void (TPreyUpdateHandler::*)();
    const std::pair<TSignal*, THandlerCall> Forwards[] = {
        {&Data.UnlockOptionChanged, &TPreyUpdateHandler::onUnlockOptionChanged},
        {&Data.TimeLeftChanged, &TPreyUpdateHandler::onTimeLeftChanged},
        {&Data.FreeRerollChanged, &TPreyUpdateHandler::onFreeRerollTimeChanged},
        {&Data.BonusChanged, &TPreyUpdateHandler::onBonusChanged},
        {&Data.MonsterChanged, &TPreyUpdateHandler::onMonsterChanged},
        {&Data.MonsterListChanged, &TPreyUpdateHandler::onMonsterListChanged},
    };
    m_Connections.emplace_back(Data.StateChanged.connect([this] { rebuild(); }));
    for (const auto& [Signal, Call] : Forwards)
      m_Connections.emplace_back(Signal->connect([this, Call = Call] {
        // A copy: a handler may rebuild nothing, but the list must not move
        // under the loop.
        const std::vector<TPreyUpdateHandler*> Handlers = m_Handlers;
        // The call goes through a member pointer of the base class, so one loop serves each signal
        // and pane, whichever of the updates a pane cares about.
        for (TPreyUpdateHandler* Handler : Handlers) (Handler->*Call)();
      }));
    rebuild();
  }
  ORVEK_CATCH1(Slot)
}

void CPreyWidget::rebuild() {
  // Removes the old panes and empties m_Handlers before creating new ones, so that no signal is
  // forwarded to a pane already given up. The state then decides which pair is built.
  ORVEK_TRY {
    if (m_Upper != nullptr) deleteChild(m_Upper);
    if (m_Lower != nullptr) deleteChild(m_Lower);
    m_Upper = m_Lower = nullptr;
    m_Handlers.clear();
    auto Place = [this](auto* Pane, int Y) {
      addChildLast(Pane);
      Pane->setPosition(0, Y);
      // Registering here ties placing and updating together: a pane added without Place would
      // never hear of changes.
      m_Handlers.push_back(Pane);
      return Pane;
    };
    switch (m_Data->getState()) {
      case PREY_STATE_LOCKED:
        // At a height of 160 the pane ends where the time line starts; that line and the bonus
        // line at 176 are blank for a locked slot without a bonus.
        m_Upper = Place(new CMonsterAndBonusPane(m_Slot, 160), 0);
        m_Lower = Place(new CLockedPreyButtonPane(m_Slot, 120), 164);
        break;
      case PREY_STATE_INACTIVE:
        m_Upper = Place(new CMonsterAndBonusPane(m_Slot, 190), 0);
        m_Lower = Place(new CInactivePreyButtonPane(m_Slot, 100), 189);
        break;
      case PREY_STATE_ACTIVE:
        m_Upper = Place(new CMonsterAndBonusPane(m_Slot, 190), 0);
        m_Lower = Place(new CActivePreyButtonPane(m_Slot, 100), 190);
        break;
      case PREY_STATE_SELECTION:
      case PREY_STATE_SELECTION_CHANGE_MONSTER: {
        // Kept under its concrete type because the button pane needs its m_SelectedIndex, which
        // m_Upper is not used for.
        auto* Selection = Place(new CMonsterSelectionPane(m_Slot, 190), 0);
        m_Upper = Selection;
        // Starts at 160 although the pane above is 190 high: the list itself ends at 16 + 140 =
        // 156. The lower pane then ends at 160 + 130 = 290, level with the separator that
        // CPreyDialog::draw paints.
        m_Lower = Place(new CMonsterSelectionButtonPane(m_Slot, 130, Selection), 160);
        break;
      }
      // Another state leaves the widget empty, with no handlers, until the next state change.
      default: break;
    }
  }
  ORVEK_CATCH1(m_Slot)
}

// ---------------------------------------------------------------------------
// The dialog.

CPreyDialog::CPreyDialog() {
  // The three signals for price, rerolls and balance share updateValues, which refreshes all the
  // boxes. It is also called last here, once the boxes it writes to exist.
  ORVEK_TRY {
    setSize(482, 349);
    for (uint8_t i = 0; i < 3; ++i) {
      m_Widgets[i] = AddChild(this, new CPreyWidget(i));
      m_Widgets[i]->setPosition(172 * i, 0);
      m_Widgets[i]->setSize(170, 334);
    }
    PaneText(this, 0, 307, 112, 18, RIGHT_ALIGN)->setText("List Reroll Price:", false);
    m_PriceBox = ValueBox(this, 116, 304, 128, 24);
    PaneText(this, 0, 335, 112, 18, RIGHT_ALIGN)->setText("Balance:", false);
    m_BalanceBox = ValueBox(this, 116, 332, 128, 24);
    PaneText(this, 252, 335, 146, 18, RIGHT_ALIGN)->setText("Available Bonus Rerolls:", false);
    m_BonusRerollsBox = ValueBox(this, 402, 332, 50, 24);
    m_StoreButton =
        AddChild(this, new CGUIButton(419, 420, "Get more Bonus Rerolls in the Store!", false, 456, 333, this, 0));
    TPreyStorage* Prey = TPreyStorage::getInstance();
    for (TSignal* Signal : {&Prey->ListRerollPriceChanged, &Prey->BonusRerollsChanged, &Prey->BalanceChanged})
      m_Connections.emplace_back(Signal->connect([this] { updateValues(); }));
    m_Connections.emplace_back(Prey->PreyMessage.connect([](const std::string& Message) {
      // With -1 as its event, closing the message sends no action, whatever slot the shared
      // handler still remembers.
      ReplaceModalDialog(OpenMessageBoxWithEvent("Prey", Message.c_str(), &GetPreyEventHandler(), -1));
    }));
    updateValues();
  }
  ORVEK_CATCH0()
}

// The balance comes from GetShownMoney, which RequestListReroll also compares with the price, so
// the figure on display is the one that decides. For the tooltip, gold and bank balance are capped
// at INT64_MAX before the cast, since a larger unsigned value would not fit the signed type.
void CPreyDialog::updateValues() {
  ORVEK_TRY {
    TPreyStorage* Prey = TPreyStorage::getInstance();
    m_PriceBox->Text->setText((Money(ListRerollPrice()) + " gold").c_str(), false);
    m_BonusRerollsBox->Text->setText(Money(Prey->getBonusRerolls()).c_str(), false);
    m_BalanceBox->Text->setText((Money(GetShownMoney()) + " gold").c_str(), false);
    m_BalanceBox->setTooltip(
        FormatMoneyText(static_cast<int64_t>(std::min<uint64_t>(PlayerData.Gold, INT64_MAX)),
                        static_cast<int64_t>(std::min<uint64_t>(PlayerData.BankBalance, INT64_MAX))));
  }
  ORVEK_CATCH0()
}

void CPreyDialog::handleEvent(int EventID) {
  if (EventID == 0) StoreFromPrey(7);
  if (EventID == 1) SetActionState(ACTIONSTATE_NONE);
}

void CPreyDialog::draw(int Surface, int X, int Y) {
  // The children are drawn first, so the separators lie on top of them. The horizontal pair
  // reaches 5 pixels past the dialog on both sides: 482 + 2 * 5 = 492.
  ORVEK_TRY {
    CGUIComposite::draw(Surface, X, Y);
    DrawSkin(Surface, X - 5, Y + 289, 492, 1, 10);
    DrawSkin(Surface, X - 5, Y + 290, 492, 1, 9);
    for (int Column : {155, 327}) {
      // The columns are 172 apart, like the slot widgets. Each line falls between the 140 wide
      // content of one slot and the start of the next: 155 lies between 140 and 172, 327 between
      // 312 and 344.
      DrawSkin(Surface, X + Column, Y, 1, 290, 12);
      DrawSkin(Surface, X + Column + 1, Y, 1, 290, 11);
    }
  }
  ORVEK_CATCH2(X, Y)
}
