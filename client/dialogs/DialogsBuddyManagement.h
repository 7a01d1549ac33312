// The VIP list's two dialogs: asking the server to add a character, and
// changing an entry's icon, description and login notice.
#pragma once

#include <cstdint>

#include "gui/DialogElements.h"

// A character name (29 characters); "Add" (event 1) asks the server for it.
class CAddBuddyDialog : public CGUIComposite {
 public:
  CAddBuddyDialog();
  ~CAddBuddyDialog() override = default;
  // Enter adds, Escape closes; other keys go to the name.
  void handleKey(int Key) override;
  // 1 with a name sends the request; every event ends the dialog.
  void handleEvent(int EventID) override;

  CGUIEdit* Name = nullptr;
};

// One entry's icon (0 to 10), description (128 characters) and login
// notice; "Ok" (event 1) changes the entry, when it is still there, and the
// server's record.
class CEditBuddyDialog : public CGUIComposite {
 public:
  static constexpr int ICON_COUNT = 11;

  explicit CEditBuddyDialog(uint32_t _CharacterID);
  ~CEditBuddyDialog() override = default;
  // Every key goes to the description, so Enter makes a new line.
  void handleKey(int Key) override;
  void handleEvent(int EventID) override;

  uint32_t CharacterID;
  TRadioButtonGroup Icons;
  CGUITextureButton* IconButtons[ICON_COUNT] = {};
  CGUIEditArea* Description = nullptr;
  CGUICheckbox* Notify = nullptr;
};
