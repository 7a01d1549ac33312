// A dialog that the game server describes completely: title, message, up
// to four buttons and a list of choices. Every button, Enter, Escape and a
// double click in the list send exactly one answer (dialog id, button id,
// choice id) and end the dialog.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/DialogElements.h"
#include "protocol/MessagePayloads.h"

class CGUIModalDialog;

// The frame refuses longer titles and button texts; the server's are cut.
constexpr size_t SERVER_DIALOG_TITLE_LENGTH = 99;
constexpr size_t SERVER_DIALOG_BUTTON_LENGTH = 49;
// The id that stands for no button and no choice.
constexpr uint8_t SERVER_DIALOG_NONE = 255;

class TGUIServerModalDialog : public CGUIComposite {
 public:
  // Takes the record over once built.
  explicit TGUIServerModalDialog(TServerModalDialogData* Record);
  void handleKey(int Key) override;
  void handleEvent(int EventID) override;
  // All of the message and the choices' lines; where that is too high,
  // fewer choices (not below 3 lines), then fewer message lines.
  void fitToHeight(int MaximumHeight) override;

  std::unique_ptr<TServerModalDialogData> Record;
  CGUIWrappingTextRectangle* Message = nullptr;
  CGUIListbox* Choices = nullptr;
  CGUIDecorateLine* Line = nullptr;
  uint8_t SelectedChoice = SERVER_DIALOG_NONE;

 private:
  // The list under the message, the line under both, the size around them.
  void layout();
  // The choice lines the list shows at its full size (3 to 10).
  static int fullChoiceLines(const TServerModalDialogData& Data);
};

// The button id that an event of the dialog answers with.
uint8_t ServerDialogButtonFor(const TServerModalDialogData& Record, int EventID);
