/*
 * Lays out the fighting controls in a big or a small arrangement and turns clicks into settings
 * that are sent with SendSetTactics. Settings holds the modes; the radio groups and check buttons
 * only mirror them, brought into line by pressCurrentModes and updateExpertPvPButtons. The four
 * expert buttons exist for the window's whole life but are children only while expert mode is on,
 * so the destructor has to deal with those not attached.
 */
#include "sidepanel/ContentWindowsCombat.h"

#include "chat/Talk.h"
#include "gui/Help.h"
#include "gui/ScreenHooks.h"
#include "protocol/Commands.h"
#include "protocol/GamePackets.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "world/Creatures.h"
#include "world/Player.h"

namespace {

// Places of the buttons: the big layout's, then the small one's.
struct TPlace {
  TPoint Big, Small;
};

constexpr TPlace OffensivePlace{{0, 0}, {0, 0}};
constexpr TPlace BalancedPlace{{0, 22}, {20, 0}};
constexpr TPlace DefensivePlace{{0, 44}, {40, 0}};
constexpr TPlace StandPlace{{23, 0}, {0, 22}};
constexpr TPlace ChasePlace{{23, 22}, {20, 22}};
constexpr TPlace SecurePlace{{0, 70}, {40, 22}};
// The small place is a placeholder: the toggle is created in both layouts but added as a child
// only in the big one.
constexpr TPlace TogglePlace{{23, 44}, {0, 0}};
constexpr TPlace DovePlace{{0, 96}, {68, 0}};
constexpr TPlace WhiteHandPlace{{23, 96}, {90, 0}};
constexpr TPlace YellowHandPlace{{0, 118}, {68, 22}};
constexpr TPlace RedFistPlace{{23, 118}, {90, 22}};
constexpr TPlace StopPlace{{0, 147}, {68, 44}};

constexpr TSize BIG_SIZE{43, 190};
constexpr TSize SMALL_SIZE{111, 62};

// The player-killing flag that forbids red fist.
constexpr int PKFLAG_EXCESSIVE = 5;

bool HasVocation() { return PlayerData.Vocation != 0; }

// Without an own creature to look up, the answer is false and red fist is not refused on this
// ground.
bool ExcessivePlayerKiller() {
  const TCreature* Own = GetCreature(GetPlayerID());
  return Own != nullptr && Own->PKFlag == PKFLAG_EXCESSIVE;
}

// The far edges count as inside. The size test is needed for an empty rectangle, which would
// otherwise contain its own corner; ExpertArea is empty while expert mode is off.
bool Inside(const TRect& R, int X, int Y) {
  return R.width > 0 && R.height > 0 && X >= R.x && X <= R.x + R.width && Y >= R.y && Y <= R.y + R.height;
}

}  // namespace

// All buttons report to this window except Stop, which reports to Owner. The update calls come
// last because they use the toggle, the secure button and every mode button.
CCombatButtonWindow::CCombatButtonWindow(CGUIComponent* Owner, bool _Big) : Big(_Big) {
  ORVEK_TRY {
    const TSize Size = Big ? BIG_SIZE : SMALL_SIZE;
    CGUIComponent::setSize(Size.width, Size.height);
    const auto At = [this](const TPlace& P) { return Big ? P.Big : P.Small; };
    const auto Make = [&](int Up, int Down, const char* Tooltip, const TPlace& P, int Event, TRadioButtonGroup& G) {
      // Only creates the button and joins it to its group; adding it as a child is left to the
      // caller, which the expert buttons rely on to start out detached.
      auto* Button = new CGUIButton(Up, Down, Tooltip, false, At(P).x, At(P).y, this, Event);
      Button->setRadioButtonGroup(&G);
      return Button;
    };
    OffensiveButton = Make(115, 116,
                           "Offensive: Increases your attack strength but reduces\nyour defense. Your magical damage "
                           "is not affected.",
                           OffensivePlace, 100, AttackGroup);
    addChildFirst(OffensiveButton);
    BalancedButton = Make(117, 118,
                          "Balanced: Balances out your attack strength as well as your\ndefense strength. Your "
                          "magical damage is not affected.",
                          BalancedPlace, 101, AttackGroup);
    addChildFirst(BalancedButton);
    DefensiveButton = Make(119, 120,
                           "Defensive: Increases your defense but reduces your\nattack strength. Your magical damage "
                           "is not affected.",
                           DefensivePlace, 102, AttackGroup);
    addChildFirst(DefensiveButton);
    ExpertToggle = new CGUICheckButton(At(TogglePlace).x, At(TogglePlace).y, 126, 125, this, 117,
                                       "Toggle expert pvp settings", "");
    ExpertToggle->setInactiveSkin(127);
    ExpertToggle->Enabled = GameLoginValues.ExpertPvpAllowed;
    if (Big) addChildFirst(ExpertToggle);
    DoveButton = Make(132, 133,
                      "Dove Mode: You are only able to defend yourself against\naggressors. You can't get a skull or a "
                      "protection zone block.",
                      DovePlace, 113, ExpertGroup);
    WhiteHandButton = Make(134, 135,
                           "White Hand Mode: You are able to defend yourself and your\ngroup against aggressors. You "
                           "risk getting a yellow skull.",
                           WhiteHandPlace, 114, ExpertGroup);
    YellowHandButton = Make(136, 137,
                            "Yellow Hand Mode: You are able to attack any skulled player.\nYou risk getting a yellow "
                            "skull and a protection zone block.",
                            YellowHandPlace, 115, ExpertGroup);
    RedFistButton =
        Make(138, 139,
             "Red Fist Mode: You are able to attack and block anyone. You risk\nwhite, red and black skulls "
             "as well as a protection zone block.",
             RedFistPlace, 116, ExpertGroup);
    StandButton = Make(121, 122, "Stand while fighting", StandPlace, 103, ChaseGroup);
    addChildFirst(StandButton);
    ChaseButton = Make(123, 124, "Chase opponent", ChasePlace, 104, ChaseGroup);
    addChildFirst(ChaseButton);
    SecureButton = new CGUICheckButton(
        At(SecurePlace).x, At(SecurePlace).y, Big ? 128 : 130, Big ? 129 : 131, this, 105,
        "Secure Mode On: You are able to attack only those players\nyour expert mode allows. You risk skulls and "
        "protection zone\nblocks depending on your active expert mode.",
        "Secure Mode Off: You are able to attack someone by targeting,\nregardless of your expert mode. You risk "
        "white, "
        "red and black\nskulls as well as a protection zone block.");
    addChildFirst(SecureButton);
    addChildFirst(new CGUITextButton("Stop", 17, 18, "Stop current action (ESC)", At(StopPlace).x, At(StopPlace).y,
                                     Owner, ROOT_EVENT_STOP));
    pressCurrentModes();
    updateExpertPvPButtons();
    updateDrawingList();
  }
  ORVEK_CATCH1(_Big)
}

CCombatButtonWindow::~CCombatButtonWindow() {
  for (CGUIComponent* Button : {static_cast<CGUIComponent*>(DoveButton), static_cast<CGUIComponent*>(WhiteHandButton),
                                static_cast<CGUIComponent*>(YellowHandButton),
                                static_cast<CGUIComponent*>(RedFistButton), static_cast<CGUIComponent*>(ExpertToggle)})
    if (Button != nullptr && Button->Parent != this) delete Button;
}

// Attack modes count from 1, unlike chase and expert modes, which count from 0. An unknown mode
// gives null, so no button of the group is current.
CGUIButton* CCombatButtonWindow::attackButton(int Mode) const {
  switch (Mode) {
    case 1: return OffensiveButton;
    case 2: return BalancedButton;
    case 3: return DefensiveButton;
    default: return nullptr;
  }
}

CGUIButton* CCombatButtonWindow::chaseButton(int Mode) const {
  return Mode == 0 ? StandButton : Mode == 1 ? ChaseButton : nullptr;
}

CGUIButton* CCombatButtonWindow::expertButton(int Mode) const {
  switch (Mode) {
    case 0: return DoveButton;
    case 1: return WhiteHandButton;
    case 2: return YellowHandButton;
    case 3: return RedFistButton;
    default: return nullptr;
  }
}

// Copies the stored modes into the groups without sending anything.
void CCombatButtonWindow::pressCurrentModes() {
  AttackGroup.Current = attackButton(Settings.AttackMode);
  ChaseGroup.Current = chaseButton(Settings.ChaseMode);
}

// Safe to repeat with an unchanged setting, as the parent tests below stop a button from being
// added or removed twice.
void CCombatButtonWindow::updateExpertPvPButtons() {
  ORVEK_TRY {
    ExpertToggle->Checked = Settings.ExpertMode;
    for (CGUIButton* Button : {DoveButton, WhiteHandButton, YellowHandButton, RedFistButton}) {
      if (Settings.ExpertMode && Button->Parent == nullptr)
        addChildFirst(Button);
      else if (!Settings.ExpertMode && Button->Parent == this)
        removeChild(Button);
    }
    if (Settings.ExpertMode) {
      const int Left = DoveButton->OffsetX, Top = DoveButton->OffsetY;
      // Spans from the dove's top left to the red fist's bottom right corner. In the big layout
      // these start at 0, 96 and 23, 118, so the area is 23 wider and 22 higher than the red fist
      // button.
      ExpertArea = TRect{Left, Top, RedFistButton->OffsetX + RedFistButton->Width - Left,
                         RedFistButton->OffsetY + RedFistButton->Height - Top};
    } else {
      ExpertArea = TRect{};
    }
    ExpertGroup.Current = expertButton(Settings.PvPMode);
    pressCurrentModes();
    SecureButton->Checked = !Settings.SecureMode;
  }
  ORVEK_CATCH0()
}

void CCombatButtonWindow::handleEvent(int Event) {
  ORVEK_TRY {
    switch (Event) {
      case 100:
      case 101:
      case 102:
        // Event 100 gives mode 1, offensive, and 102 gives 3, defensive.
        Settings.AttackMode = Event - 99;
        SendSetTactics();
        break;
      case 103:
      case 104:
        // Event 103 gives 0, stand, and 104 gives 1, chase.
        Settings.ChaseMode = Event - 103;
        SendSetTactics();
        break;
      case 105:
        // The button is the inverse of the setting: checked means secure mode is off.
        // updateExpertPvPButtons applies the same inversion the other way.
        Settings.SecureMode = !SecureButton->Checked;
        SendSetTactics();
        break;
      case 113:
        Settings.PvPMode = 0;
        SendSetTactics();
        break;
      case 114:
      case 115:
      case 116:
        // A refused choice is neither stored nor sent, so the group is set back by hand: to the
        // dove without a vocation, otherwise to the mode still in Settings. The killing flag
        // blocks red fist alone.
        if (!HasVocation()) {
          SetStatusMessage("Sorry, only dove mode allowed without a vocation.");
          ExpertGroup.Current = DoveButton;
        } else if (Event == 116 && ExcessivePlayerKiller()) {
          SetStatusMessage("Sorry, not possible due to excessive player killing.");
          ExpertGroup.Current = expertButton(Settings.PvPMode);
        } else {
          // Event 114 gives 1, white hand, and 116 gives 3, red fist.
          Settings.PvPMode = Event - 113;
          SendSetTactics();
        }
        break;
      case 117: {
        const bool WasShown = Settings.ExpertMode;
        Settings.ExpertMode = !WasShown;
        // Hiding the expert buttons falls back to dove mode, so that no other mode stays in force
        // with its button out of sight. Showing them changes no mode and sends nothing.
        if (WasShown && Settings.PvPMode != 0) {
          Settings.PvPMode = 0;
          SendSetTactics();
        }
        // Runs after the mode is reset so that the group picks up the dove.
        updateExpertPvPButtons();
        break;
      }
      default: break;
    }
  }
  ORVEK_CATCH1(Event)
}

// Reads the login permission and the chase mode afresh, so a change made to either outside this
// window shows at the next draw. An unknown chase mode leaves the current button as it is.
void CCombatButtonWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    ExpertToggle->Enabled = GameLoginValues.ExpertPvpAllowed;
    CGUIButton* Chase = chaseButton(Settings.ChaseMode);
    if (Chase != nullptr && ChaseGroup.Current != Chase) ChaseGroup.Current = Chase;
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

// The toggle is tested only in the big layout, where it is a child. The anchor is moved from this
// window to its parent: an anchor x of 500 with an offset of 8 becomes 492, with the parent's
// size, so a parent is required.
bool CCombatButtonWindow::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    if (Inside(ExpertArea, X, Y))
      SetHelpContext(HELP_PVP_CONTROLS);
    else if (Big && Inside(ExpertToggle->getRect(), X, Y))
      SetHelpContext(HELP_EXPERT_BUTTON);
    else
      SetHelpContext(HELP_COMBAT_CONTROLS);
    ORVEK_CHECK_TEXT(Parent != nullptr, "Parent!=NULL", "", 0, "", 0);
    HelpAnchor = TRect{HelpAnchor.x - OffsetX, HelpAnchor.y - OffsetY, Parent->Width, Parent->Height};
    return true;
  }
  ORVEK_CATCH2(X, Y)
}
