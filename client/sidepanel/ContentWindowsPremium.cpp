/*
 * Shows the store strip and the premium feature list, each with a reminder highlight that runs out
 * by time. The strip swaps its children between two states, the buttons and the fight question,
 * and what a press does depends on which of them is shown. Both windows have their timers checked
 * inside draw, so nothing expires while they are not painted. The premium manager holds the state
 * they share with the rest of the client: the trigger list, the store link and the reminder's
 * start and duration. The feature list sets its own height from its content, and the window around
 * it is sized afterwards.
 */
#include "sidepanel/ContentWindowsPremium.h"

#include <algorithm>
#include <string>

#include "gui/Help.h"
#include "gui/ScreenHooks.h"
#include "platform/sys/Clock.h"
#include "protocol/Commands.h"
#include "protocol/PremiumManager.h"
#include "store/Market.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "world/Inventory.h"
#include "world/Player.h"
#include "world/tcontainerview.h"

namespace {

constexpr int STORE_SKIN_UP = 413;
constexpr int STORE_SKIN_DOWN = 414;
constexpr int STORE_HIGHLIGHT_SKIN_UP = 415;
constexpr int STORE_HIGHLIGHT_SKIN_DOWN = 416;
constexpr int INBOX_SKIN_UP = 417;
constexpr int INBOX_SKIN_DOWN = 418;
// The player may not log out: a fight.
constexpr uint16_t CONDITION_IN_FIGHT = 0x80;
// The store inbox's body position.
constexpr int INBOX_POSITION = 11;

// Layout of the premium body.
constexpr int TOP_MARGIN = 2;
// Counted twice for a feature's text: once inside the line height and once more between lines.
// Consecutive lines therefore start text height + 4 pixels apart.
constexpr int LINE_GAP = 2;
constexpr int FEATURE_GAP = 5;
constexpr int LEFT_MARGIN = 4;
// Also the least height of a feature block, even for a feature without an icon.
constexpr int ICON_SIZE = 20;
constexpr int MINIMUM_BODY_HEIGHT = 50;
constexpr int SEPARATOR_WIDTH = 166;
constexpr int PREMIUM_ICON_SKIN = 186;

TPremiumManager& Premium() { return *TPremiumManager::getInstance(); }

// A text of a feature with its "{0}" filled in.
std::string FeatureText(const char* Text) {
  std::string Days;
  // Both conditions are needed: an account that is not premium gets a number even where premium is
  // gratis.
  if (GetPlayerPremium() && IsGratisPremium()) {
    Days = UNLIMITED_PREMIUM_DAYS;
  } else {
    // Whole days, rounded down: 200000 seconds left give 2, and the last day before the end shows
    // 0. An end in the past would give a negative count, which is raised to 0.
    const int64_t Left = (GetPlayerPremiumEnd() - platform::sys::WallClockSeconds()) / 86400;
    Days = std::to_string(std::max<int64_t>(Left, 0));
  }
  // A null text is treated as an empty one.
  return ReplaceAll(Text != nullptr ? Text : "", "{0}", Days);
}

}  // namespace

// ---------------------------------------------------------------------------
// Store strip.

CStoreButtonWindow::CStoreButtonWindow(CGUIComponent* Owner) {
  // The buttons must exist before the size is set, because the strip takes its height from the
  // first child, with 2 pixels added above and below.
  ORVEK_TRY {
    showButtons();
    CGUIComponent::setSize(SkinProperties.ContentWindowWidth, FirstChild->getHeight() + 2 + 2);
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

// Every child is deleted first, so pointers to the old buttons are dead after this call;
// StoreButton is set anew here. The skin follows Highlighted, so a highlight that was running when
// the question appeared is visible again once the buttons return.
void CStoreButtonWindow::showButtons() {
  ORVEK_TRY {
    while (FirstChild != nullptr) deleteChild(FirstChild);
    Confirming = false;
    const TPoint& Normal = SkinProperties.StoreButtonWindow.StoreButton;
    const TPoint& Lit = SkinProperties.StoreButtonWindow.StoreButtonHighlighted;
    StoreButton = Highlighted ? new CGUIButton(STORE_HIGHLIGHT_SKIN_UP, STORE_HIGHLIGHT_SKIN_DOWN, "Open the Store",
                                               false, Lit.x, Lit.y, this, 46)
                              : new CGUIButton(STORE_SKIN_UP, STORE_SKIN_DOWN, "Open the Store", false, Normal.x,
                                               Normal.y, this, 46);
    addChildFirst(StoreButton);
    const TPoint& Inbox = SkinProperties.StoreButtonWindow.SecondButton;
    addChildFirst(
        new CGUIButton(INBOX_SKIN_UP, INBOX_SKIN_DOWN, "Open the Store inbox", false, Inbox.x, Inbox.y, this, 1000));
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

// StoreButton is cleared because its button has just been deleted; stopHighlight tests it before
// touching it. ConfirmStart is what draw measures the question's lifetime from.
void CStoreButtonWindow::askOpenStore() {
  ORVEK_TRY {
    while (FirstChild != nullptr) deleteChild(FirstChild);
    StoreButton = nullptr;
    const auto& Look = SkinProperties.StoreButtonWindow;
    addChildFirst(new CGUITextRectangle(Look.QuestionStyle, "Open Store?", Look.QuestionText.x, Look.QuestionText.y));
    addChildFirst(new CGUITextButton("Yes", 17, 18, "", Look.YesButton.x, Look.YesButton.y, this, 47));
    addChildFirst(new CGUITextButton("No", 17, 18, "", Look.NoButton.x, Look.NoButton.y, this, 48));
    ConfirmStart = GetElapsedMilliseconds();
    Confirming = true;
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

// A second call replaces the end time and does not add to it: 10000 ms started at 5000 ends at
// 15000, and started again at 8000 it ends at 18000. The existing button is changed in place,
// without rebuilding the strip.
void CStoreButtonWindow::startHighlight(int64_t Milliseconds) {
  ORVEK_TRY {
    if (Confirming) return;
    Highlighted = true;
    HighlightUntil = GetElapsedMilliseconds() + Milliseconds;
    if (StoreButton != nullptr && StoreButton->Parent == this) {
      StoreButton->setSkins(STORE_HIGHLIGHT_SKIN_UP, STORE_HIGHLIGHT_SKIN_DOWN);
      const TPoint& Lit = SkinProperties.StoreButtonWindow.StoreButtonHighlighted;
      // The highlighted skin has its own position and size, so both have to change along with the
      // skin.
      StoreButton->setPosition(Lit.x, Lit.y);
      StoreButton->setSize(SkinWidth(STORE_HIGHLIGHT_SKIN_UP), SkinHeight(STORE_HIGHLIGHT_SKIN_DOWN));
    }
  }
  ORVEK_CATCH1(Milliseconds)
}

// While the question is shown there is no button to restore, so just the flag falls and
// showButtons later builds the normal button. The store link is dropped in either case, so a store
// opened after this gets link 0.
void CStoreButtonWindow::stopHighlight() {
  ORVEK_TRY {
    if (Highlighted && !Confirming && StoreButton != nullptr && StoreButton->Parent == this) {
      StoreButton->setSkins(STORE_SKIN_UP, STORE_SKIN_DOWN);
      const TPoint& Normal = SkinProperties.StoreButtonWindow.StoreButton;
      StoreButton->setPosition(Normal.x, Normal.y);
      StoreButton->setSize(SkinWidth(STORE_SKIN_UP), SkinHeight(STORE_SKIN_DOWN));
    }
    Highlighted = false;
    Premium().setStoreLink(0);
  }
  ORVEK_CATCH0()
}

// The link is read as an argument, before the call runs, so a reset caused by opening the store
// comes too late to lose it.
void CStoreButtonWindow::openStore() {
  // The store command with the reminder's deep link; the main window's store
  // strip stops blinking.
  OpenStore(true, Premium().getStoreLink(), "");
}

void CStoreButtonWindow::handleEvent(int Event) {
  ORVEK_TRY {
    // The buttons that report here are deleted by what they start; they go
    // when the event is over.
    TGUIEventScope Scope;
    switch (Event) {
      case 46:
        // The flags are tested at the moment of the press. During a fight the store waits for
        // "Yes"; otherwise it opens at once.
        if ((PlayerData.ConditionFlags & CONDITION_IN_FIGHT) != 0)
          askOpenStore();
        else
          openStore();
        break;
      case 47:
        // The store opens first and the question is replaced afterwards, so "Yes" and "No" both
        // end with the normal buttons.
        openStore();
        showButtons();
        break;
      case 48: showButtons(); break;
      case 1000:
        // The inbox is opened by using the object in its body slot. Its type is read at the press,
        // and the container view manager supplies a free number for the view.
        SendUseObject(0xFFFF, INBOX_POSITION, 0, GetInventoryObject(INBOX_POSITION).Type, 0,
                      TContainerViewManager::getInstance()->GetFreeID());
        break;
      default: break;
    }
  }
  ORVEK_CATCH1(Event)
}

// The children are painted before the timers are checked, because showButtons deletes them. A
// change therefore appears with the next draw. A question asked at 1000 goes with the first draw
// later than 31000.
void CStoreButtonWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CGUIComposite::draw(Surface, X, Y);
    const int64_t Now = GetElapsedMilliseconds();
    if (Confirming && ConfirmStart + STORE_QUESTION_MS < Now) showButtons();
    if (Highlighted && HighlightUntil < Now) stopHighlight();
  }
  ORVEK_CATCH2(X, Y)
}

// Taking off the strip's offset and using the parent's size makes the help frame cover the parent
// rather than the strip alone.
bool CStoreButtonWindow::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    SetHelpContext(HELP_STORE_BUTTONS);
    ORVEK_CHECK_TEXT(Parent != nullptr, "Parent != NULL", "", 0, "", 0);
    HelpAnchor = TRect{HelpAnchor.x - OffsetX, HelpAnchor.y - OffsetY, Parent->Width, Parent->Height};
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// ---------------------------------------------------------------------------
// Premium body and window.

CPremiumWindowBody::CPremiumWindowBody() {
  ORVEK_TRY { setFeatures(Premium().getTriggers()); }
  ORVEK_CATCH0()
}

// The minimum and maximum are equal, so the requested height has no effect; the width is taken as
// given.
void CPremiumWindowBody::setSize(int NewWidth, int NewHeight) {
  CGUIComponent::setSize(NewWidth, std::clamp(NewHeight, getMinimumHeight(), getMaximumHeight()));
}

int CPremiumWindowBody::getMinimumHeight() { return std::max(MINIMUM_BODY_HEIGHT, ContentHeight); }

// Built on the minimum so that it cannot fall below it, which std::clamp in setSize requires.
int CPremiumWindowBody::getMaximumHeight() { return std::max(getMinimumHeight(), ContentHeight); }

// Rebuilds all children from top to bottom. ContentHeight must be stored before setSize, which
// derives the height from it. An empty list gives a content height of 0, and the body then takes
// its minimum of 50.
void CPremiumWindowBody::setFeatures(const std::vector<const TPremiumTrigger*>& List) {
  ORVEK_TRY {
    while (FirstChild != nullptr) deleteChild(FirstChild);
    const TTextStyle& Style = SkinProperties.ContentWindow.TitleStyle;
    const int LineHeight = GetTextHeight(Style.FontNumber, "Height Calculation") + LINE_GAP;
    const int Width = SkinProperties.ContentWindowWidth;
    int Y = TOP_MARGIN;
    for (size_t i = 0; i < List.size(); ++i) {
      const TPremiumTrigger* Feature = List[i];
      // A null entry takes no room, since Y is left as it was.
      if (Feature == nullptr) continue;
      // A skin without width means no icon; the text then starts at 4 instead of 28.
      const bool HasIcon = SkinWidth(Feature->Skin) >= 1;
      const int TextX = HasIcon ? ICON_SIZE + 2 * LEFT_MARGIN : LEFT_MARGIN;
      const int TextWidth = Width - TextX;
      const std::vector<std::string> Lines = SplitString(FeatureText(Feature->Text), '\n');
      const int Count = static_cast<int>(Lines.size());
      // With a line height of 14, two lines need 2 * 14 + 2 = 30 pixels. The block is then 30 high
      // and the icon sits 5 below its top. A single line needs 14 in a block of 20 and is moved
      // down by 3.
      const int TextHeight = Count * LineHeight + std::max(Count - 1, 0) * LINE_GAP;
      const int BlockHeight = std::max(TextHeight, ICON_SIZE);
      if (HasIcon)
        addChildFirst(new CGUISkinDisplay(TPoint{LEFT_MARGIN, Y + (BlockHeight - ICON_SIZE) / 2}, Feature->Skin));
      for (int Line = 0; Line < Count; ++Line)
        addChildFirst(new CGUITextRectangle(Style, Lines[static_cast<size_t>(Line)].c_str(), false, TextX,
                                            Y + (BlockHeight - TextHeight) / 2 + Line * (LineHeight + LINE_GAP),
                                            TextWidth, LineHeight));
      if (i + 1 < List.size()) {
        auto* Separator = new CGUIDecorateLine(true);
        addChildFirst(Separator);
        // The line takes the first 2 of the 5 pixels between two blocks, so it does not touch the
        // next feature.
        Separator->setPosition(0, Y + BlockHeight);
        Separator->setSize(SEPARATOR_WIDTH, 2);
      }
      Y += BlockHeight + FEATURE_GAP;
    }
    ContentHeight = Y - FEATURE_GAP / 2;
    setSize(Width, ContentHeight);
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

// The body is created and filled before the frame is sized, so its height is already known. The
// close button's state is taken from the account here, while handleEvent and isRemovable ask again
// each time they are called.
CPremiumWindow::CPremiumWindow() : CContentWindow(PREMIUM_WINDOW, new CPremiumWindowBody, false, true) {
  ORVEK_TRY {
    CGUIComponent::setSize(SkinProperties.ContentWindowWidth, Body->getHeight() + GetContentWindowFrameHeight());
    setTitle(NewWindowTitle("Premium Features"));
    setIcon(new CGUISkinDisplay(PREMIUM_ICON_SKIN));
    setMinimizeButton(NewMinimizeButton(this));
    CGUIButton* Close = NewCloseButton(this);
    Close->setInactiveSkin(CLOSE_SKIN_DISABLED);
    Close->Enabled = GetPlayerPremium();
    setCloseButton(Close);
    setSize(Width, Height);
    updateDrawingList();
    minimize();
  }
  ORVEK_CATCH0()
}

bool CPremiumWindow::isRemovable() { return GetPlayerPremium(); }

// The base class goes first, because Dragging tells only afterwards whether this press began a
// drag. For a free account the drag is dropped at once, while the press still counts as handled if
// the base class took it.
bool CPremiumWindow::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    const bool Taken = CContentWindow::handleLeftButtonDown(X, Y, Modifiers);
    if (Dragging && !GetPlayerPremium()) releaseMouse(nullptr);
    return Taken;
  }
  ORVEK_CATCH2(X, Y)
}

void CPremiumWindow::handleEvent(int Event) {
  ORVEK_TRY {
    TGUIEventScope Scope;
    // A free account's close button is disabled; a press that reaches here
    // anyway closes nothing.
    if (Event == 10 && !GetPlayerPremium()) return;
    CContentWindow::handleEvent(Event);
    if (Event == 9 && RootWindow != nullptr) {
      // The highlight and the reminder's start are cleared together, as in draw when the time is
      // up, so that no running reminder is left behind.
      ScreenHooks.ClearPremiumWindowHighlight();
      Premium().setReminderStart(0);
    }
  }
  ORVEK_CATCH1(Event)
}

// The end is start plus duration, compared with the same elapsed clock. It is checked only while
// the window is highlighted, so a start of 0 does not trigger it again and again.
void CPremiumWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CSimpleContentWindow::draw(Surface, X, Y);
    if (Highlighted && RootWindow != nullptr &&
        Premium().getReminderStart() + Premium().getReminderDuration() < GetElapsedMilliseconds()) {
      ScreenHooks.ClearPremiumWindowHighlight();
      Premium().setReminderStart(0);
    }
  }
  ORVEK_CATCH2(X, Y)
}

// The cast relies on the constructor, which hands a CPremiumWindowBody to the base class. The body
// is refilled first because the window's height is the frame plus the body's new height.
void CPremiumWindow::setFeatures(const std::vector<const TPremiumTrigger*>& List) {
  ORVEK_TRY {
    static_cast<CPremiumWindowBody*>(Body)->setFeatures(List);
    setSize(SkinProperties.ContentWindowWidth, GetContentWindowFrameHeight() + Body->getHeight());
  }
  ORVEK_CATCH0()
}

// The flag set here is what lets draw end the reminder, so it is set even if there is no minimise
// button to change.
void CPremiumWindow::highlight() {
  if (Highlighted || !IsMinimized) return;
  Highlighted = true;
  if (MinimizeButton != nullptr) MinimizeButton->setSkins(PREMIUM_HIGHLIGHT_SKIN_UP, PREMIUM_HIGHLIGHT_SKIN_DOWN);
}
