#include "dialogs/DialogsEnterExitGame.h"

#include "gui/ActionState.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessageQueue.h"
#include "protocol/PremiumManager.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "support/Wipe.h"
#include "world/Player.h"

namespace {

// The rows' distance: the check box and the link move down by it when the
// token row is shown.
constexpr int ROW_DISTANCE = 30;

const char* const PREVIEW_REFUSED_TEXT =
    "This Orvek client can't connect to a character on a preview game world with active preview phase.";

// The edit's text into the account manager; the copy is wiped.
template <typename Store>
void StoreText(const CGUIEdit* Edit, Store&& Set) {
  std::string Text = Edit != nullptr ? Edit->getText() : "";
  try {
    Set(Text);
  } catch (...) {
    WipeText(Text);
    throw;
  }
  WipeText(Text);
}

}  // namespace

CEnterGameDialog::CEnterGameDialog(TURLCallback OpenURL, bool WithTokenRow) {
  ORVEK_TRY {
    const TTextStyle& Style = SkinProperties.MessageText;
    const TSize& Size = SkinProperties.EnterGameDialog.Size;
    setSize(Size.width, Size.height + (WithTokenRow ? 29 : 0));
    auto Label = [&](const char* Text, int Y) {
      auto* Rectangle = new CGUITextRectangle(Style, Text, false, 0, 0, 107, 14);
      addChildLast(Rectangle);
      setChildGeometry(Rectangle, 0, Y, 107, 14);
    };
    auto Place = [&](CGUIEdit* Edit, int Y) {
      addChildLast(Edit);
      setChildGeometry(Edit, -86, Y, 0, 16);
      Edit->setFocusGroup(&FocusGroup);
    };
    Label("Account name:", 2);
    AccountEdit = new CGUIPasswordEdit(int(TAccountManager::ACCOUNT_NAME_LENGTH) - 1);
    Place(AccountEdit, 0);
    Label("Password:", 31);
    PasswordEdit = new CGUIPasswordEdit(int(TAccountManager::ACCOUNT_PASSWORD_LENGTH) - 1);
    Place(PasswordEdit, 29);
    const int Shift = WithTokenRow ? ROW_DISTANCE : 0;
    if (WithTokenRow) {
      Label("Token:", 60);
      TokenEdit = new CGUIEdit(int(TAccountManager::ACCOUNT_TOKEN_LENGTH) - 1, false);
      Place(TokenEdit, 59);
    }
    StayLoggedIn = new CGUICheckbox("Stay logged in for session", this, 2000);
    addChildLast(StayLoggedIn);
    setChildGeometry(StayLoggedIn, 0, 55 + Shift, 200, 24);
    StayLoggedIn->setChecked(Settings.StayLoggedDefault);
    const std::string Register = MakeOperatorAddress("/account/register?");
    CreateAccount =
        new CGUILink("If you don't have\nan account yet:", "Create Account", Register.c_str(), OpenURL, Style);
    addChildLast(CreateAccount);
    setChildGeometry(CreateAccount, 0, 87 + Shift, 0, 28);
    FocusGroup.setActive(AccountEdit);
  }
  ORVEK_CATCH1(WithTokenRow)
}

void CEnterGameDialog::handleKey(int Key) {
  ORVEK_TRY {
    // The typing's timing adds to the seed of the connection keys.
    SeedRandomWithTime();
    if (Key == GUIKEY_ENTER) {
      handleEvent(1);
    } else if (Key == GUIKEY_ESCAPE) {
      handleEvent(2);
    } else {
      // The key itself is not named: it may be part of the password.
      ORVEK_CHECK_TEXT(FocusGroup.Active != nullptr, "FocusEdit!=NULL", "", 0, "", 0);
      FocusGroup.Active->handleKey(Key);
    }
  }
  ORVEK_CATCH0()
}

void CEnterGameDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    TAccountManager& Account = TAccountManager::getInstance();
    switch (EventID) {
      case 1:
        StoreText(AccountEdit, [&](const std::string& Text) { Account.setLogin(Text); });
        StoreText(PasswordEdit, [&](const std::string& Text) { Account.setPassword(Text); });
        StoreText(TokenEdit, [&](const std::string& Text) { Account.setToken(Text); });
        GUIMessageQueue.PushMessage({MSG_CONNECT_LOGIN_SERVER, 0, 0});
        GUIMessageQueue.PushMessage({MSG_CONNECTING_LOGIN, 0, 0});
        break;
      case 1000:
        Settings.LinkedAuthenticator = !Settings.LinkedAuthenticator;
        GUIMessageQueue.PushMessageFront({MSG_ENTER_GAME_DIALOG, 0, 0});
        break;
      case 2000: Settings.StayLoggedDefault = StayLoggedIn->isChecked(); return;
      default: break;
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

std::string AccountStatusText() {
  ORVEK_TRY {
    const TTextStyle& S = SkinProperties.MessageText;
    char Text[200];
    if (AccountState != 0) {
      FormatText(Text, sizeof Text, "<font=4><red=%d><green=%d><blue=%d>Account Status:\n%s\n", S.Red, S.Green, S.Blue,
                 AccountState == 1 ? "Account frozen" : "Account suspended");
    } else if (IsGratisPremium()) {
      FormatText(Text, sizeof Text, "<font=4><red=%d><green=%d><blue=%d>Account Status:\nGratis Premium Account\n",
                 S.Red, S.Green, S.Blue);
    } else if (!GetPlayerPremium()) {
      FormatText(Text, sizeof Text, "<font=4><red=%d><green=%d><blue=%d>Account Status:\nFree Account", S.Red, S.Green,
                 S.Blue);
    } else {
      const long long Days = GetPremiumDaysLeft();
      const char* Suffix = Days == 1 ? "" : "s";
      if (Days >= 14)
        FormatText(Text, sizeof Text,
                   "<font=4><red=%d><green=%d><blue=%d>Account Status:\nPremium Account (%lld day%s left)", S.Red,
                   S.Green, S.Blue, Days, Suffix);
      else
        FormatText(Text, sizeof Text,
                   "<font=4><red=%d><green=%d><blue=%d>Account Status:\nPremium Account (<red=%d><green=%d><blue=%d>"
                   "%lld day%s left<red=%d><green=%d><blue=%d>)",
                   S.Red, S.Green, S.Blue, 248, 96, 96, Days, Suffix, S.Red, S.Green, S.Blue);
    }
    return Text;
  }
  ORVEK_CATCH1(AccountState)
}

CSelectCharacterDialog::CSelectCharacterDialog() {
  ORVEK_TRY {
    const TSize& Size = SkinProperties.SelectCharacterDialog.Size;
    setSize(Size.width, Size.height);
    auto* Label = new CGUITextRectangle(SkinProperties.MessageText, "Select character:", false, 0, 0, Size.width, 14);
    addChildLast(Label);
    setChildGeometry(Label, 0, 0, 0, 14);
    Characters = new CGUIListbox(true, 0, 15, Size.width, 246, nullptr, 0, this, 1);
    addChildLast(Characters);
    setChildGeometry(Characters, 0, 15, 0, 246);
    TAccountManager& Account = TAccountManager::getInstance();
    const TAccountManager::TCharacters List = Account.getCharacters();
    int FirstPlayable = -1;
    for (size_t i = 0; i < List.size(); ++i) {
      const TAccountCharacterData& Character = List[i];
      const bool Playable = Character.PreviewState == 0 || Character.PreviewState == 1;
      if (Playable && FirstPlayable < 0) FirstPlayable = int(i);
      std::string Line = Character.Name + " (" + Character.WorldName;
      if (Character.PreviewState != 0) Line += ", Preview";
      Line += ")";
      const TTextStyle Style =
          Playable ? TTextStyle{4, 176, 176, 176, LEFT_ALIGN} : TTextStyle{4, 128, 128, 128, LEFT_ALIGN};
      Characters->addLine(Line.c_str(), Style, boost::any(int(i)));
    }
    if (Account.getActiveCharacter() == Account.charactersEnd() && FirstPlayable >= 0)
      Account.setActiveCharacter(FirstPlayable);
    // The active character's line, or line 0.
    const auto Active = Account.getActiveCharacter();
    const int ActiveLine =
        Active != Account.charactersEnd() ? int(List.size()) - int(Account.charactersEnd() - Active) : 0;
    Characters->select(ActiveLine);
    AccountStatus = new CGUIFormatTextRectangle(AccountStatusText().c_str());
    addChildLast(AccountStatus);
    setChildGeometry(AccountStatus, 0, 274, 0, 28);
  }
  ORVEK_CATCH0()
}

CSelectCharacterDialog::~CSelectCharacterDialog() {
  Inactivity.reset();
  try {
    SetTooltipText("");
  } catch (...) {
  }
}

void CSelectCharacterDialog::setTimeout(int Tenths) {
  ORVEK_TRY {
    Inactivity.reset();
    if (Tenths > 0) Inactivity = std::make_unique<CObjectTimer>(Tenths, this, 31);
    Timeout = Tenths;
  }
  ORVEK_CATCH1(Tenths)
}

void CSelectCharacterDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER) {
      handleEvent(1);
    } else if (Key == GUIKEY_ESCAPE) {
      handleEvent(2);
    } else {
      Inactivity.reset();
      Characters->handleKey(Key);
    }
    if (GetActionState() != ACTIONSTATE_NONE) setTimeout(Timeout);
  }
  ORVEK_CATCH1(Key)
}

void CSelectCharacterDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 31) {
      if (Inactivity == nullptr || Inactivity->isFinished()) SetActionState(ACTIONSTATE_NONE);
      return;
    }
    if (EventID == 1) {
      const int Line = Characters->getSelection();
      TAccountManager& Account = TAccountManager::getInstance();
      const TAccountManager::TCharacters List = Account.getCharacters();
      if (Line >= 0 && size_t(Line) < List.size()) {
        Account.setActiveCharacter(Line);
        const int Preview = List[size_t(Line)].PreviewState;
        if (Preview == 0 || Preview == 1) {
          if (ConnectionState == GAME_RECEIVED || ConnectionState == GAME_RUNNING) {
            GUIMessageQueue.PushMessage({MSG_RECONNECT_LOGIN_SERVER, 0, 0});
            SendLogout();
          } else {
            GUIMessageQueue.PushMessage({MSG_CONNECT_GAME_SERVER, 0, 0});
            GUIMessageQueue.PushMessage({MSG_CONNECTING_GAME, 0, 0});
          }
        } else {
          if (Preview == 2)
            GUIMessageQueue.PushMessage(MessageBoxMessage("Connection not possible", PREVIEW_REFUSED_TEXT));
          GUIMessageQueue.PushMessage({MSG_SELECT_CHARACTER_DIALOG, 300, 0});
        }
      }
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

bool CSelectCharacterDialog::handleLeftButtonDown(int X, int Y, int Modifiers) {
  setTimeout(Timeout);
  return CGUIComposite::handleLeftButtonDown(X, Y, Modifiers);
}

bool CSelectCharacterDialog::handleRightButtonUp(int X, int Y, int Modifiers) {
  setTimeout(Timeout);
  return CGUIComposite::handleRightButtonUp(X, Y, Modifiers);
}

bool CSelectCharacterDialog::handleMouseAction(int X, int Y, int Action) {
  setTimeout(Timeout);
  return CGUIComposite::handleMouseAction(X, Y, Action);
}

void CSelectCharacterDialog::handleParentMoved() { setTimeout(Timeout); }

const char* const EXIT_DIALOG_TEXT =
    "If you shut down the program, your character might stay in the game.\nClick on \"Logout\" to ensure that your "
    "character leaves the game properly.\nClick on \"Exit\" if you want to exit the program without logging out "
    "your character.";

CExitDialog::CExitDialog(const TTextStyle& Style, CGUIComponent* Logout, int LogoutEvent, CGUIComponent* Exit,
                         int ExitEvent)
    : CGUITextRectangle(Style, EXIT_DIALOG_TEXT, 0, 0),
      LogoutTarget{Logout, LogoutEvent},
      ExitTarget{Exit, ExitEvent} {}

void CExitDialog::handleKey(int Key) {
  ORVEK_TRY {
    switch (Key) {
      case GUIKEY_ENTER:
      case 'L':
      case 'l':
        LogoutTarget.fire();
        SetActionState(ACTIONSTATE_NONE);
        break;
      case 'E':
      case 'e': ExitTarget.fire(); break;
      case GUIKEY_ESCAPE:
      case 'C':
      case 'c': SetActionState(ACTIONSTATE_NONE); break;
      default: break;
    }
  }
  ORVEK_CATCH1(Key)
}
