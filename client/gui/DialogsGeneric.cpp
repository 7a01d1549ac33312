/*
 * Builds the modal dialog frame and places modal windows on the screen. The constructor hangs the
 * content, caption and separator into the frame, then adds the default buttons; each button change
 * runs the layout again. Clicks go to the buttons' own targets, while Enter and Escape fire the
 * separately stored OkTarget and CancelTarget. Events that reach the frame itself only reset the
 * action state.
 */
#include "gui/DialogsGeneric.h"

#include <algorithm>
#include <cstring>

#include "gui/ActionState.h"
#include "gui/ScreenHooks.h"
#include "support/MyException.h"
#include "world/Animation.h"

// A component with event 0 is not empty, nor is a null component with another event.
bool IsEmptyEventTarget(const TGUIEventTarget& Target) { return Target.Target == nullptr && Target.EventID == 0; }

// The order matters: setOkButton already runs updateDrawingList, which writes nine drawing entries
// and positions content, caption and separator, so all of these must exist by then. The caption is
// copied with its terminator, hence 99 characters in a buffer of 100.
CGUIModalDialog::CGUIModalDialog(const char* _Caption, CGUIComponent* _Dialog) {
  // When a constructor throws, the class's own destructor does not run, so content that is not yet
  // a child would have no owner to delete it.
  try {
    ORVEK_TRY {
      ORVEK_CHECK(_Caption!=NULL);
      const size_t CaptionLength = std::strlen(_Caption);
      ORVEK_CHECK_TEXT(CaptionLength < 100, "strlen(_Caption)<100", "strlen(_Caption)", CaptionLength, "", 0);
      ORVEK_CHECK(_Dialog!=NULL);
      allocateDrawingList(9);
      std::memcpy(Caption, _Caption, CaptionLength + 1);
      Dialog = _Dialog;
      addChildFirst(Dialog);
      CaptionRectangle = new CGUITextRectangle(SkinProperties.ModalDialog.CaptionStyle, Caption, 0, 0);
      addChildFirst(CaptionRectangle);
      SeparatorLine = new CGUIDecorateLine(true);
      addChildFirst(SeparatorLine);
      const TRect& C = SkinProperties.ModalDialog.Content;
      fitToChild(Dialog, C.x, C.y, C.width, C.height, true);
      setOkButton("Ok", 13, 14, this, 1);
      setCancelButton("Cancel", this, 2);
    }
    ORVEK_CATCH0()
  } catch (...) {
    // The content is the frame's from the call on: a frame that fails
    // before it holds it as a child deletes it here, one that holds it
    // deletes it with its other children.
    if (_Dialog != nullptr && _Dialog->Parent == nullptr) delete _Dialog;
    throw;
  }
}

int CGUIModalDialog::getMinimumWidth() { return SkinProperties.ModalDialog.MinimumWidth; }

int CGUIModalDialog::getMinimumHeight() { return SkinProperties.ModalDialog.MinimumHeight; }

// Button is a reference to the member slot, which is set to null right after the deletion so that
// it never dangles if creating the new button throws. Nothing is laid out here; the callers run
// updateDrawingList afterwards.
void CGUIModalDialog::replaceButton(CGUITextButton*& Button, const char* Text, int ButtonUp, int ButtonDown,
                                    CGUIComponent* Target, int EventID, const char* Missing) {
  if (Text == nullptr) {
    ORVEK_CHECK_TEXT(Button != nullptr, Missing, "", 0, "", 0);
    deleteChild(Button);
    Button = nullptr;
    return;
  }
  if (Button != nullptr) {
    deleteChild(Button);
    Button = nullptr;
  }
  Button = new CGUITextButton(Text, ButtonUp, ButtonDown, "", 0, 0, Target, EventID);
  addChildFirst(Button);
}

// Enter uses OkTarget, not the button, so both must change together. Removing the button empties
// the target, and Enter then goes to the content; an empty target given with a text becomes event
// 1 at the frame.
void CGUIModalDialog::setOkButton(const char* Text, int ButtonUp, int ButtonDown, CGUIComponent* Target, int EventID) {
  ORVEK_TRY {
    replaceButton(OkButton, Text, ButtonUp, ButtonDown, Target, EventID, "OkButton!=NULL");
    const TGUIEventTarget Given{Target, EventID};
    if (Text == nullptr)
      OkTarget = TGUIEventTarget{};
    else
      OkTarget = IsEmptyEventTarget(Given) ? TGUIEventTarget{this, 1} : Given;
    updateDrawingList();
  }
  ORVEK_CATCH("EventID", EventID, "", 0)
}

// Unlike OK, removing this button leaves a working target, event 2 at the frame, so Escape can
// still end a dialog without a Cancel button.
void CGUIModalDialog::setCancelButton(const char* Text, CGUIComponent* Target, int EventID) {
  ORVEK_TRY {
    replaceButton(CancelButton, Text, 13, 14, Target, EventID, "CancelButton!=NULL");
    const TGUIEventTarget Given{Target, EventID};
    CancelTarget = Text == nullptr || IsEmptyEventTarget(Given) ? TGUIEventTarget{this, 2} : Given;
    updateDrawingList();
  }
  ORVEK_CATCH("EventID", EventID, "", 0)
}

// No target is stored for this button or the fourth, so no key handled by the frame fires them.
void CGUIModalDialog::setThirdButton(const char* Text, int ButtonUp, int ButtonDown, CGUIComponent* Target,
                                     int EventID) {
  ORVEK_TRY {
    replaceButton(ThirdButton, Text, ButtonUp, ButtonDown, Target, EventID, "ThirdButton!=NULL");
    updateDrawingList();
  }
  ORVEK_CATCH("EventID", EventID, "", 0)
}

void CGUIModalDialog::setFourthButton(const char* Text, CGUIComponent* Target, int EventID, int ButtonUp,
                                      int ButtonDown) {
  ORVEK_TRY {
    replaceButton(FourthButton, Text, ButtonUp, ButtonDown, Target, EventID, "FourthButton!=NULL");
    updateDrawingList();
  }
  ORVEK_CATCH("EventID", EventID, "", 0)
}

// Must run after every change of size or buttons, as the pieces are computed from Width and
// Height. Corners keep their skin size and the edges fill the rest: with corners 4 wide, a frame
// of 162 gets a top strip of 162 - 4 - 4 = 154.
void CGUIModalDialog::updateDrawingList() {
  ORVEK_TRY {
    const auto& L = SkinProperties.ModalDialog;
    const int W = Width, H = Height;
    setChildGeometry(Dialog, L.Content.x, L.Content.y, L.Content.width, L.Content.height);
    setChildGeometry(CaptionRectangle, L.Caption.x, L.Caption.y, L.Caption.width, L.Caption.height);
    setChildGeometry(SeparatorLine, L.Separator.x, L.Separator.y, L.Separator.width, L.Separator.height);
    // The button row from the right: Cancel, OK, the third, the fourth.
    int X = L.ButtonRight;
    for (CGUITextButton* Button : {CancelButton, OkButton, ThirdButton, FourthButton}) {
      // A missing button takes no space, so the others close up. This also covers construction,
      // when OK is laid out before Cancel exists.
      if (Button == nullptr) continue;
      // With spacing 10 and buttons 43 wide each step is 53 pixels: Cancel at 103 puts OK at 50.
      X -= L.ButtonSpacing + Button->getWidth();
      setChildPosition(Button, X, L.ButtonBottom);
    }
    DrawingList[0] = TDrawingListEntry(48, 0, 0);
    DrawingList[1] = TDrawingListEntry(54, SkinWidth(48), 0, W - SkinWidth(48) - SkinWidth(49), SkinHeight(54));
    DrawingList[2] = TDrawingListEntry(49, W - SkinWidth(49), 0);
    DrawingList[3] = TDrawingListEntry(52, 0, SkinHeight(48), SkinWidth(52), H - SkinHeight(48) - SkinHeight(50));
    DrawingList[4] =
        TDrawingListEntry(53, W - SkinWidth(53), SkinHeight(49), SkinWidth(53), H - SkinHeight(49) - SkinHeight(51));
    DrawingList[5] = TDrawingListEntry(50, 0, H - SkinHeight(50));
    DrawingList[6] =
        TDrawingListEntry(55, SkinWidth(50), H - SkinHeight(55), W - SkinWidth(50) - SkinWidth(51), SkinHeight(55));
    DrawingList[7] = TDrawingListEntry(51, W - SkinWidth(51), H - SkinHeight(51));
    DrawingList[8] = TDrawingListEntry(56, SkinWidth(52), SkinHeight(54), W - SkinWidth(52) - SkinWidth(53),
                                       H - SkinHeight(54) - SkinHeight(55));
  }
  ORVEK_CATCH("Width", Width, "Height", Height)
}

// The whole key value is compared, so Enter with Shift does not match and goes to the content, as
// do Enter and Escape when their flags are off.
void CGUIModalDialog::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ENTER && OkButton != nullptr && !IsEmptyEventTarget(OkTarget) && EnterEnabled) {
      OkTarget.fire();
      return;
    }
    if (Key == GUIKEY_ESCAPE && EscapeEnabled) {
      CancelTarget.fire();
      return;
    }
    Dialog->handleKey(Key);
  }
  ORVEK_CATCH1(Key)
}

// Children get the press first; only one they refuse can start a drag. The result is true even
// when nothing used the press.
bool CGUIModalDialog::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (!CGUIComposite::handleLeftButtonDown(X, Y, Modifiers) && In(X, 0, Width - 1) && In(Y, 0, SkinHeight(54) - 1)) {
      Dragging = true;
      DragX = X;
      DragY = Y;
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// X and Y are relative to the frame, so adding the offset gives the pointer's place in the main
// window. A frame at 200 grabbed at 80 and moved to 90 goes to 200 + 90 - 80 = 210. DragX and
// DragY stay fixed because the grabbed point follows the pointer.
bool CGUIModalDialog::handleMouseMove(int X, int Y) {
  ORVEK_TRY {
    if (!Dragging) return CGUIComposite::handleMouseMove(X, Y);
    int NewX = OffsetX + X - DragX;
    int NewY = OffsetY + Y - DragY;
    // A frame larger than the main window stays at 0: its corner off the
    // screen could not be drawn.
    Clamp(NewX, 0, std::max(MainWindowWidth - Width, 0));
    Clamp(NewY, 0, std::max(MainWindowHeight - Height, 0));
    setPosition(NewX, NewY);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Height minus the content height is what the frame itself needs. With a frame of 142, content of
// 50 and a maximum of 120, the content is offered 50 - (142 - 120) = 28. A maximum above the
// present height offers more than now, so shortened content can grow back.
void CGUIModalDialog::fitToHeight(int MaximumHeight) {
  ORVEK_TRY {
    const TRect& C = SkinProperties.ModalDialog.Content;
    const int ContentWidth = Dialog->getWidth(), ContentHeight = Dialog->getHeight();
    Dialog->fitToHeight(ContentHeight - (Height - MaximumHeight));
    if (Dialog->getWidth() == ContentWidth && Dialog->getHeight() == ContentHeight) return;
    fitToChild(Dialog, C.x, C.y, C.width, C.height, true);
    updateDrawingList();
  }
  ORVEK_CATCH1(MaximumHeight)
}

// The release that ends a drag is kept from the children, since none of them took the press.
bool CGUIModalDialog::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (Dragging) {
      Dragging = false;
      return true;
    }
    return CGUIComposite::handleLeftButtonUp(X, Y, Modifiers);
  }
  ORVEK_CATCH2(X, Y)
}

// The frame is not deleted here, because one of its own handlers may still be running when the
// event arrives.
void CGUIModalDialog::handleEvent(int) { SetActionState(ACTIONSTATE_NONE); }

// Fitting comes first because it can change the size used for centring. A main window dimension of
// 0 or less turns off fitting and clamping on that axis. The inner maximum keeps the range valid:
// a window 162 wide in a main window of 100 gets the range 0 to 0, not 0 to -62.
void PlaceModalWindow(CGUIComponent& Window, int CX, int CY) {
  ORVEK_TRY {
    if (MainWindowHeight > 0) Window.fitToHeight(MainWindowHeight);
    int X = CX - Window.getWidth() / 2;
    int Y = CY - Window.getHeight() / 2;
    if (MainWindowWidth > 0) Clamp(X, 0, std::max(MainWindowWidth - Window.getWidth(), 0));
    if (MainWindowHeight > 0) Clamp(Y, 0, std::max(MainWindowHeight - Window.getHeight(), 0));
    Window.setPosition(X, Y);
  }
  ORVEK_CATCH2(CX, CY)
}
