/*
 * Holds the dialogs for a plain text, an object's text, a list of names and an automap mark, with
 * openers that put each into a CGUIModalDialog. Ok reaches the content as event 1, and handleEvent
 * passes the input to a callback, a server command or the automap before it sets ACTIONSTATE_NONE.
 * The object dialog builds on the plain one and becomes read only when the object does not accept
 * writing. The dialogs with a text area empty the frame's OkTarget to keep Enter for the text; the
 * mark dialog, with its one-line edit, takes Enter as Ok.
 */
#include "dialogs/DialogsEditText.h"

#include <cstring>
#include <string>

#include "chat/Talk.h"
#include "dialogs/Dialogs.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "protocol/Commands.h"
#include "protocol/MessagePayloads.h"
#include "support/MyException.h"
#include "support/Utils.h"
#include "world/Markers.h"
#include "world/Objects.h"

namespace {

constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
// The text limit of the plain edit request.
constexpr int SIMPLE_TEXT_LIMIT = 255;
// The longest text the constructor's check accepts, so a list typed up to the limit can be opened
// again.
constexpr int LIST_TEXT_LIMIT = CEditListDialog::MaxLength - 1;
constexpr int LIST_PICTURE_SKIN = 263;
constexpr int FIRST_MARK_ICON_SKIN = 79;
// The header buffers of the edit and the show variant.
constexpr unsigned EDIT_HEADER_SIZE = 255;
constexpr unsigned SHOW_HEADER_SIZE = 256;

const char* OrEmpty(const char* Text) { return Text != nullptr ? Text : ""; }
// A null text and "" count as the same, both for the header's wording and for the question whether
// an object can still be written on.
bool IsEmpty(const char* Text) { return Text == nullptr || Text[0] == 0; }

CGUITextRectangle* AddLabel(CGUIComposite* Owner, const char* Text, int X, int Y, int Width, int Height) {
  auto* Label = new CGUITextRectangle(SkinProperties.LabelText, Text, false, 0, 0, 1, Height);
  Owner->addChildLast(Label);
  Owner->setChildGeometry(Label, X, Y, Width, Height);
  return Label;
}

}  // namespace

// ---------------------------------------------------------------------------
// The plain text.

CSimpleEditTextDialog::CSimpleEditTextDialog(uint32_t _TextIdentifier, int MaximumLength, bool ReadOnly)
    : TextIdentifier(_TextIdentifier),
      Callback([](uint32_t Identifier, const char* Text) { SendEditText(Identifier, Text); }) {
  // The callback is already set at this point, so a dialog without a later setCallback sends its
  // text to the server under TextIdentifier.
  ORVEK_TRY {
    const TSize& Size = SkinProperties.EditTextDialog.Size;
    setSize(Size.width, Size.height);
    TextArea = new CGUIEditArea(MaximumLength, ReadOnly);
    addChildLast(TextArea);
    setChildGeometry(TextArea, 0, 0, 0, 190);
  }
  ORVEK_CATCH1(MaximumLength)
}

CSimpleEditTextDialog::CSimpleEditTextDialog(uint32_t _TextIdentifier, int MaximumLength, const char* Text)
    : CSimpleEditTextDialog(_TextIdentifier, MaximumLength, false) {
  // The constructor delegated to has built TextArea by now, so only focus and text are left to do.
  ORVEK_TRY {
    TextArea->requestFocus(true);
    TextArea->setTextAndScroll(OrEmpty(Text), false);
  }
  ORVEK_CATCH1(MaximumLength)
}

// Replaces the sending to the server instead of adding to it. With an empty function, Ok just
// closes the dialog, because handleEvent tests the callback before calling it.
void CSimpleEditTextDialog::setCallback(TConfirmCallback _Callback) { Callback = std::move(_Callback); }

void CSimpleEditTextDialog::handleKey(int Key) {
  ORVEK_TRY { TextArea->handleKey(Key); }
  ORVEK_CATCH1(Key)
}

// Only event 1 passes the text on. The read-only form of the object dialog relies on this: its Ok
// button fires event 2.
void CSimpleEditTextDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 1 && Callback) Callback(TextIdentifier, TextArea->getText());
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

// ---------------------------------------------------------------------------
// The object's text.

bool IsTextEditable(int ObjectType, const char* Text) {
  // WRITE objects can be changed again and again. WRITEONCE objects accept a text only while they
  // have none, so the same object opens for editing the first time and read only once it is
  // written on.
  ORVEK_TRY {
    if (GetTypeFlag(ObjectType, WRITE)) return true;
    return GetTypeFlag(ObjectType, WRITEONCE) && IsEmpty(Text);
  }
  ORVEK_CATCH1(ObjectType)
}

CEditTextDialog::CEditTextDialog(int MaximumLength, const char* Text, uint32_t ObjectNumber,
                                 const TObjectInstance& Object, const char* Header)
    : CSimpleEditTextDialog(ObjectNumber, MaximumLength, !IsTextEditable(Object.Type, Text)) {
  // The base constructor has put the area at the top with height 190. It moves down to 59, ending
  // at 59 + 132 = 191, to make room for the picture and the header above it.
  ORVEK_TRY {
    setChildGeometry(TextArea, 0, 59, 0, 132);
    if (TextArea->ReadOnly) {
      // Read from the top.
      TextArea->setTextAndScroll(OrEmpty(Text), true);
      TextArea->setCursor(0);
    } else {
      // Only the editable form asks for the focus.
      TextArea->requestFocus(true);
      TextArea->setTextAndScroll(OrEmpty(Text), false);
    }
    Picture = new CGUISpriteResizer(Object, TRGBColor{71, 71, 71}, false);
    addChildLast(Picture);
    setChildGeometry(Picture, 0, 0, 32, 32);
    if (Header != nullptr) HeaderText = AddLabel(this, Header, 45, 0, 0, 56);
  }
  ORVEK_CATCH2(MaximumLength, ObjectNumber)
}

// ---------------------------------------------------------------------------
// The list of names.

CEditListDialog::CEditListDialog(const char* Text, uint8_t _ListType, uint32_t _ListIdentifier)
    : ListType(_ListType), ListIdentifier(_ListIdentifier) {
  // A text of MaxLength characters or more is refused instead of cut: Ok sends the whole list
  // back, and a cut one would lose its last names.
  ORVEK_TRY {
    ORVEK_CHECK(Text!=NULL);
    const int Length = static_cast<int>(std::strlen(Text));
    ORVEK_CHECK2((int)strlen(Text)<MaxLength, Length, MaxLength);
    const TSize& Size = SkinProperties.EditListDialog.Size;
    setSize(Size.width, Size.height);
    AddLabel(this, "Enter one name per line.", 45, 0, 0, 28);
    TextArea = new CGUIEditArea(LIST_TEXT_LIMIT, false);
    addChildLast(TextArea);
    setChildGeometry(TextArea, 0, 45, 0, 132);
    TextArea->requestFocus(true);
    TextArea->setTextAndScroll(Text, false);
    updateDrawingList();
  }
  ORVEK_CATCH2(_ListType, _ListIdentifier)
}

// Entry 0 is the dialog's own picture, left of the label that starts at x 45. It has to be
// allocated before it is written, and the base call then does the composite's part.
void CEditListDialog::updateDrawingList() {
  ORVEK_TRY {
    allocateDrawingList(1);
    DrawingList[0] = TDrawingListEntry(LIST_PICTURE_SKIN, 0, 0);
    CGUIComposite::updateDrawingList();
  }
  ORVEK_CATCH0()
}

void CEditListDialog::handleKey(int Key) {
  ORVEK_TRY { TextArea->handleKey(Key); }
  ORVEK_CATCH1(Key)
}

void CEditListDialog::handleEvent(int EventID) {
  // The list is sent on Ok even when nothing was changed; type and identifier go back as they were
  // given to the constructor.
  ORVEK_TRY {
    if (EventID == 1) SendEditList(ListType, ListIdentifier, TextArea->getText());
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

// ---------------------------------------------------------------------------
// The automap mark.

CEditAutomapFlagDialog::CEditAutomapFlagDialog(const TCoordinate* _Coordinate, const TAutomapMarker* Existing) {
  // Position and mark are copied, so the caller may free both afterwards. Without an existing
  // mark, Marker keeps its initial values. The description's last byte is set to 0 before setText
  // reads it, so a record filled to its end cannot make the read run on.
  ORVEK_TRY {
    ORVEK_CHECK(_Coordinate != NULL);
    X = _Coordinate->x;
    Y = _Coordinate->y;
    Z = _Coordinate->z;
    if (Existing != nullptr) Marker = *Existing;
    Marker.description[sizeof Marker.description - 1] = 0;
    const TSize& Size = SkinProperties.EditAutomapFlagDialog.Size;
    setSize(Size.width, Size.height);
    AddLabel(this, "Enter a short description:", 0, 0, 0, 14);
    Description = new CGUIEdit(100, false);
    addChildLast(Description);
    setChildGeometry(Description, 0, 15, 0, 16);
    Description->setText(Marker.description);
    Description->setFocus(true);
    AddLabel(this, "Select a type:", 0, 46, 0, 14);
    for (int i = 0; i < ICON_COUNT; ++i) {
      // The first fourteen icons form two rows of seven: 6 is at x 120, y 61 and 13 right below it
      // at x 120, y 81.
      int IconX = 0, IconY = 61;
      if (i < 7) {
        IconX = 20 * i;
      } else if (i < 14) {
        IconX = 20 * (i - 7);
        IconY = 81;
      } else {
        // 14 to 19 fill two more columns from x 140.
        IconX = 140 + 20 * ((i - 14) / 2);
        // Even numbers go to the upper row and odd ones below them: 14 is at x 140, y 61, 15 at x
        // 140, y 81, 16 at x 160, y 61 and 19 at x 180, y 81.
        IconY = (i - 14) % 2 == 0 ? 61 : 81;
      }
      auto* Button = new CGUITextureButton(IconX, IconY, FIRST_MARK_ICON_SKIN + i, nullptr, 0, nullptr);
      addChildLast(Button);
      Button->setRadioButtonGroup(&Icons);
      // The index is the mark's type; handleEvent searches this array for the selected button to
      // get it back.
      IconButtons[i] = Button;
    }
    if (Marker.type >= 0 && Marker.type < ICON_COUNT) Icons.Current = IconButtons[Marker.type];
  }
  ORVEK_CATCH0()
}

void CEditAutomapFlagDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == KEY_ENTER)
      handleEvent(1);
    else if (Key == KEY_ESCAPE)
      handleEvent(2);
    else
      Description->handleKey(Key);
  }
  ORVEK_CATCH1(Key)
}

void CEditAutomapFlagDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 1) {
      char Text[AUTOMAP_MARKER_DESCRIPTION];
      // The edit takes up to 100 characters; the copy is bounded by the size of a marker's
      // description instead.
      CopyText(Text, Description->getText(), sizeof Text);
      int Type = 0;
      for (int i = 0; i < ICON_COUNT; ++i)
        if (Icons.Current == IconButtons[i]) Type = i;
      TMapCoordinate Place{X, Y, Z};
      // A marker with x or y 0 counts as new and goes to the position given. An existing one is
      // replaced at its own place: a mark at 100, 200 opened through position 101, 200 is set
      // again at 100, 200, so editing does not move it.
      if (Marker.x != 0 && Marker.y != 0) {
        // Comes before the test for room, so that the old mark does not take up the room its
        // replacement needs.
        DeleteAutomapFlag(Marker, Z);
        Place.x = Marker.x;
        Place.y = Marker.y;
      }
      if (HasRoomForAutomapFlag(Place))
        AddAutomapFlag(Place, Text, Type);
      else
        SetStatusMessage(NO_ROOM_FOR_MARK_TEXT);
    } else if (EventID != 2) {
      // The other dialogs of the file close on an unknown event. Here it is an error, and the
      // throw skips the change of the action state.
      throw TMyException(__FILE__, __LINE__, "unknown event", "Event", EventID, "", 0, "");
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

// ---------------------------------------------------------------------------
// The openers.

std::string TextDialogHeader(bool Edit, const char* Text, const char* Author, const char* Date) {
  // The result is a string built from the local buffer, so it stays valid after the return. An
  // edit header for a text by Bram without a date reads "You read the following, written by",
  // "Bram." and "You can enter new text." on three lines.
  ORVEK_TRY {
    // Author and date are the server's: formatted bounded, a long one cut.
    char Header[SHOW_HEADER_SIZE];
    const unsigned Size = Edit ? EDIT_HEADER_SIZE : SHOW_HEADER_SIZE;
    const char* const WrittenBy = "You read the following, written by";
    const char* const EnterNew = "You can enter new text.";
    if (Edit) {
      // The order of the tests matters: an empty text hides author and date, and a missing author
      // also drops the date. The show variant below follows the same order.
      if (IsEmpty(Text))
        FormatText(Header, Size, "%s\n%s", "It is currently empty.", EnterNew);
      else if (IsEmpty(Author))
        FormatText(Header, Size, "%s\n%s", "You read the following.", EnterNew);
      else if (!IsEmpty(Date))
        FormatText(Header, Size, "%s\n%s\non %s.\n%s", WrittenBy, Author, Date, EnterNew);
      else
        FormatText(Header, Size, "%s\n%s.\n%s", WrittenBy, Author, EnterNew);
    } else {
      if (IsEmpty(Text))
        FormatText(Header, Size, "%s", "It is empty.");
      else if (IsEmpty(Author))
        FormatText(Header, Size, "%s", "You read the following.");
      else if (!IsEmpty(Date))
        FormatText(Header, Size, "%s\n%s\non %s.", WrittenBy, Author, Date);
      else
        FormatText(Header, Size, "%s\n%s.", WrittenBy, Author);
    }
    return Header;
  }
  ORVEK_CATCH1(Edit)
}

CGUIComponent* OpenTextDialog(uint32_t TextId, uint16_t ObjectType, uint16_t MaxLength, const char* Text,
                              const char* Author, const char* Date) {
  // Caption, header and buttons follow this one answer. CEditTextDialog asks IsTextEditable again
  // with the same type and text, so its read-only state agrees with them.
  ORVEK_TRY {
    const bool Edit = IsTextEditable(ObjectType, Text);
    const std::string Header = TextDialogHeader(Edit, Text, Author, Date);
    auto* Content = new CEditTextDialog(MaxLength, Text, TextId, TObjectInstance(ObjectType, 0), Header.c_str());
    auto* Frame = new CGUIModalDialog(Edit ? "Edit Text" : "Show Text", Content);
    if (Edit) {
      // Event 1 is the one that runs the callback and so sends the text under TextId.
      Frame->setOkButton("Ok", 13, 14, Content, 1);
    } else {
      // Reading sends nothing.
      Frame->setOkButton("Ok", 13, 14, Content, 2);
      // With nothing to discard, a second button would do the same as Ok.
      Frame->setCancelButton(nullptr, nullptr, 0);
    }
    Frame->OkTarget = TGUIEventTarget();
    return Frame;
  }
  ORVEK_CATCH2(TextId, ObjectType)
}

CGUIComponent* OpenEditListDialog(uint8_t ListType, uint32_t Id, const char* Text) {
  // Text must not be null here: the content's constructor checks it and throws, where the openers
  // for plain and object texts take null as empty.
  ORVEK_TRY {
    auto* Content = new CEditListDialog(Text, ListType, Id);
    auto* Frame = new CGUIModalDialog("Edit List", Content);
    Frame->setOkButton("Ok", 13, 14, Content, 1);
    Frame->OkTarget = TGUIEventTarget();
    return Frame;
  }
  ORVEK_CATCH2(ListType, Id)
}

CGUIComponent* OpenSimpleEditTextDialog(const char* Text, int Limit, std::function<void(const char* Text)> Confirm) {
  // A limit of 0 or less becomes SIMPLE_TEXT_LIMIT, so 0 allows 255 characters and 40 stays 40.
  // The identifier 0 has no use, because the callback set next ignores it.
  ORVEK_TRY {
    auto* Content = new CSimpleEditTextDialog(0, Limit > 0 ? Limit : SIMPLE_TEXT_LIMIT, Text);
    Content->setCallback([Confirm](uint32_t, const char* Entered) {
      // Confirm is held by copy in the callback, which runs on Ok, long after this function has
      // returned. An empty one is skipped.
      if (Confirm) Confirm(Entered);
    });
    auto* Frame = new CGUIModalDialog("Edit Text", Content);
    Frame->setOkButton("Ok", 13, 14, Content, 1);
    Frame->OkTarget = TGUIEventTarget();
    return Frame;
  }
  ORVEK_CATCH1(Limit)
}

CGUIComponent* OpenEditMarkDialog(TCoordinate* Position, TAutomapMarker* Mark) {
  // Cancel is aimed at the content with event 2, which its handleEvent accepts besides 1. The two
  // records may go only after the content has copied them; Mark may be null for a new mark, and
  // deleting null does nothing.
  ORVEK_TRY {
    auto* Content = new CEditAutomapFlagDialog(Position, Mark);
    auto* Frame = new CGUIModalDialog("Edit Mark", Content);
    Frame->setOkButton("Ok", 13, 14, Content, 1);
    Frame->setCancelButton("Cancel", Content, 2);
    // The dialog keeps copies; the pump leaves the records to the open
    // dialog, so they go here.
    delete Position;
    delete Mark;
    return Frame;
  }
  ORVEK_CATCH0()
}
