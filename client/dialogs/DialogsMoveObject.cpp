/*
 * Asks how many items of a dragged stack to move and sends that move. The opener refuses a drag
 * that cannot be split, then the constructor copies the object, its place and the drop
 * destination, so that the later steps read the dialog's own fields. The slider alone holds the
 * chosen amount: keys change it, draw shows it on the icon and handleEvent sends it.
 */
#include "dialogs/DialogsMoveObject.h"

#include "dialogs/Dialogs.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "protocol/Commands.h"
#include "support/MyException.h"
#include "support/Utils.h"

namespace {

// Passed to the slider as its own page step; the page keys are caught in handleKey and move by 10
// instead.
constexpr int PAGE_STEP = 11;
constexpr int MAXIMUM_COUNT = 100;
constexpr TTextStyle COUNT_STYLE{2, 192, 192, 192, RIGHT_ALIGN};

}  // namespace

CMoveObjectsDialog::CMoveObjectsDialog() {
  ORVEK_TRY {
    const TObjectInstance& DraggedObject = GetDraggedObject(FromX, FromY, FromZ, StackPosition);
    ORVEK_CHECK(DraggedObject.Type!=0);
    ORVEK_CHECK_TEXT(In(DraggedObject.Data, 1, MAXIMUM_COUNT), "In(DraggedObject.Data,1,100)", "Data",
                     DraggedObject.Data, "", 0);
    Object = TObjectInstance(DraggedObject.Type, DraggedObject.Data);
    Count = DraggedObject.Data;
    ToX = DropDestination.X;
    ToY = DropDestination.Y;
    ToZ = DropDestination.Z;
    const TSize& Size = SkinProperties.MoveObjectsDialog.Size;
    setSize(Size.width, Size.height);
    auto* Label = new CGUITextRectangle(SkinProperties.LabelText, "Set the number of\nitems you want to move:", false,
                                        0, 0, 1, 28);
    addChildLast(Label);
    setChildGeometry(Label, 45, 2, 0, 28);
    Amount = new CGUIButtonSlider(1, Count, Count, PAGE_STEP, nullptr, 0);
    addChildLast(Amount);
    setChildGeometry(Amount, 45, 32, 0, 12);
    Amount->Slider->PageSize = PAGE_STEP;
  }
  ORVEK_CATCH0()
}

void CMoveObjectsDialog::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    Object.Data = Amount->Slider->Value;
    DrawObjectIcon(Surface, X, Y, 32, Object, SkinProperties.BackgroundColor, TRect{X, Y, 32, 32}, COUNT_STYLE, true);
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

void CMoveObjectsDialog::handleKey(int Key) {
  ORVEK_TRY {
    CGUISlider* Slider = Amount->Slider;
    const int Value = Slider->Value;
    if (Key == GUIKEY_ENTER) {
      handleEvent(1);
    } else if (Key == GUIKEY_ESCAPE) {
      handleEvent(2);
    } else if (Key >= '0' && Key <= '9') {
      // The amount is made of the last two digits typed. From the start, 2 gives 2, then 5 gives
      // 25, then 1 gives 51, which a stack of 50 limits to 50. Other keys leave LastDigit alone,
      // so a digit typed after an arrow still joins the digit before it.
      const int Digit = Key - '0';
      Slider->setValue(LastDigit * 10 + Digit);
      LastDigit = Digit;
    } else if (Key == GUIKEY_UP) {
      Slider->setValue(Value + 1);
    } else if (Key == GUIKEY_DOWN) {
      Slider->setValue(Value - 1);
    } else if (Key == GUIKEY_HOME) {
      Slider->setValue(Count);
    } else if (Key == GUIKEY_END) {
      Slider->setValue(1);
    } else if (Key == GUIKEY_PAGEUP) {
      Slider->setValue(Value + 10);
    } else if (Key == GUIKEY_PAGEDOWN) {
      Slider->setValue(Value - 10);
    } else {
      Amount->handleKey(Key);
    }
  }
  ORVEK_CATCH1(Key)
}

// Any event ends the action state, but only event 1 sends, so Cancel and Escape need no case of
// their own.
void CMoveObjectsDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    const int Moved = Amount->Slider->Value;
    if (EventID == 1 && Moved > 0)
      SendMoveObject(FromX, FromY, FromZ, Object.Type, StackPosition, ToX, ToY, ToZ, Moved);
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

CGUIComponent* OpenMoveObjectsDialog() {
  ORVEK_TRY {
    int X = 0, Y = 0, Z = 0, StackPosition = 0;
    const TObjectInstance& Dragged = GetDraggedObject(X, Y, Z, StackPosition);
    if (Dragged.Type == 0 || !In(Dragged.Data, 1, MAXIMUM_COUNT)) {
      // The same conditions are checks in the constructor; testing them here first makes a
      // vanished drag or a count outside 1 to 100 open nothing instead of raising an error.
      SetActionState(ACTIONSTATE_NONE);
      return nullptr;
    }
    auto* Content = new CMoveObjectsDialog;
    auto* Frame = new CGUIModalDialog("Move Objects", Content);
    Frame->setOkButton("Ok", 13, 14, Content, 1);
    Frame->setCancelButton("Cancel", Content, 2);
    return Frame;
  }
  ORVEK_CATCH0()
}
