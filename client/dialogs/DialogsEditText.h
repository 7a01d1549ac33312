// The dialogs that read or write a text: the plain text of the server's edit
// request, the text of a readable or writable object with its picture and a
// header, the list of names of a list request, and the description and icon
// of an automap mark.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gui/DialogElements.h"
#include "world/Automap.h"

struct TCoordinate;

// A multi-line text with an identifier; "Ok" (event 1) hands both to the
// confirm callback, which sends the edited object text by default. Every
// key goes to the text area, so Enter breaks the line.
class CSimpleEditTextDialog : public CGUIComposite {
 public:
  using TConfirmCallback = std::function<void(uint32_t TextIdentifier, const char* Text)>;

  CSimpleEditTextDialog(uint32_t _TextIdentifier, int MaximumLength, const char* Text);
  void setCallback(TConfirmCallback _Callback);
  void handleKey(int Key) override;
  // 1 confirms; every event ends the dialog.
  void handleEvent(int EventID) override;

  uint32_t TextIdentifier;
  CGUIEditArea* TextArea = nullptr;
  TConfirmCallback Callback;

 protected:
  CSimpleEditTextDialog(uint32_t _TextIdentifier, int MaximumLength, bool ReadOnly);
};

// Whether the text of an object of this type may be written: always with
// WRITE, with WRITEONCE only while it is empty.
bool IsTextEditable(int ObjectType, const char* Text);

// The header of the object text dialog: what the text holds, who wrote it
// and when (both from the server, cut to the header's buffer), and, when
// editing, that a new text may be entered.
std::string TextDialogHeader(bool Edit, const char* Text, const char* Author, const char* Date);

// The text of a readable or writable object: its picture, the header and
// the text, read-only or editable by the object's type.
class CEditTextDialog : public CSimpleEditTextDialog {
 public:
  CEditTextDialog(int MaximumLength, const char* Text, uint32_t ObjectNumber, const TObjectInstance& Object,
                  const char* Header);

  CGUISpriteResizer* Picture = nullptr;
  CGUITextRectangle* HeaderText = nullptr;
};

// A list of names, one a line, of at most 1999 characters; "Ok" sends it
// back under the list's type and identifier.
class CEditListDialog : public CGUIComposite {
 public:
  static constexpr int MaxLength = 2000;

  CEditListDialog(const char* Text, uint8_t _ListType, uint32_t _ListIdentifier);
  void updateDrawingList() override;
  void handleKey(int Key) override;
  void handleEvent(int EventID) override;

  uint8_t ListType;
  uint32_t ListIdentifier;
  CGUIEditArea* TextArea = nullptr;
};

// The status line when the mark's part of the map holds as many marks as it
// can keep.
constexpr const char* NO_ROOM_FOR_MARK_TEXT = "This part of the map holds too many marks for another one.";

// The description (99 characters) and one of 20 icons of an automap mark at
// a field; an existing mark is replaced at its own place.
class CEditAutomapFlagDialog : public CGUIComposite {
 public:
  static constexpr int ICON_COUNT = 20;

  // Both are copied; Marker may be null for a new mark.
  CEditAutomapFlagDialog(const TCoordinate* _Coordinate, const TAutomapMarker* Marker);
  void handleKey(int Key) override;
  // 1 stores the mark, 2 closes; others are unknown.
  void handleEvent(int EventID) override;

  int X = 0, Y = 0, Z = 0;
  TAutomapMarker Marker;
  CGUIEdit* Description = nullptr;
  TRadioButtonGroup Icons;
  CGUITextureButton* IconButtons[ICON_COUNT] = {};
};
