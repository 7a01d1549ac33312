// The dialogs that take the player into the game: "Enter Game" with the
// account data, and "Select Character" with the account's characters and
// the account status. They talk to no server: they store what was entered
// in the account manager and post the GUI messages that connect.
#pragma once

#include <memory>
#include <string>

#include "gui/DialogElements.h"

class CEnterGameDialog : public CGUIComposite {
 public:
  CEnterGameDialog(TURLCallback OpenURL, bool WithTokenRow);
  // Every key feeds the random generator with the time; Enter is event 1,
  // Escape event 2, other keys go to the focused edit.
  void handleKey(int Key) override;
  // 1 store and connect, 1000 toggle the token row, 2000 the check box;
  // any other event ends the dialog.
  void handleEvent(int EventID) override;

  CGUIPasswordEdit* AccountEdit = nullptr;
  CGUIPasswordEdit* PasswordEdit = nullptr;
  CGUIEdit* TokenEdit = nullptr;
  CGUICheckbox* StayLoggedIn = nullptr;
  CGUILink* CreateAccount = nullptr;
  TFocusGroup FocusGroup;
};

// The account status in the format markup, as the character list shows it.
std::string AccountStatusText();

class CSelectCharacterDialog : public CGUIComposite {
 public:
  CSelectCharacterDialog();
  ~CSelectCharacterDialog() override;
  void handleKey(int Key) override;
  // 1 choose the selected character, 31 an inactivity tick; any other event
  // ends the dialog.
  void handleEvent(int EventID) override;
  // These restart the inactivity countdown; a mere mouse move does not.
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  bool handleMouseAction(int X, int Y, int Action) override;
  void handleParentMoved() override;
  // Tenths of a second without input after which the dialog ends (0: never).
  virtual void setTimeout(int Tenths);

  CGUIListbox* Characters = nullptr;
  CGUIFormatTextRectangle* AccountStatus = nullptr;
  std::unique_ptr<CObjectTimer> Inactivity;
  int Timeout = 0;
};

// The question on closing the window in the game: "L" or Enter logs out,
// "E" exits without logging out, "C" or Escape only closes.
class CExitDialog : public CGUITextRectangle {
 public:
  CExitDialog(const TTextStyle& Style, CGUIComponent* LogoutTarget, int LogoutEvent, CGUIComponent* ExitTarget,
              int ExitEvent);
  void handleKey(int Key) override;

  TGUIEventTarget LogoutTarget;
  TGUIEventTarget ExitTarget;
};
extern const char* const EXIT_DIALOG_TEXT;
