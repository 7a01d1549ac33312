/*
 * Keeps one dialog stacked over another by swapping pointers: showing a box parks the current
 * ModalWindow in UnderlyingModalWindow, and popping deletes the box and puts the parked dialog
 * back. A hook set during static initialization makes EndStackedModalDialog the way a modal dialog
 * ends. The owner is only remembered here, not deleted.
 */
#include "gui/DialogStack.h"

#include "gui/ActionState.h"
#include "gui/GUI.h"
#include "gui/ScreenHooks.h"
#include "support/MyException.h"

CGUIComponent* UnderlyingModalWindow = nullptr;
CGUIComponent* StackedDialogOwner = nullptr;

bool IsModalDialogStacked() { return UnderlyingModalWindow != nullptr && StackedDialogOwner != nullptr; }

// Follows getCapture() inward and releases at the innermost composite holding a capture: if a
// frame captured a panel and the panel a button, the panel releases the button.
void ReleaseMouseCaptureChain(CGUIComponent* Component) {
  ORVEK_TRY {
    auto* Composite = dynamic_cast<CGUIComposite*>(Component);
    while (Composite != nullptr) {
      CGUIComponent* Captured = Composite->getCapture();
      if (Captured == nullptr) return;
      auto* Inner = dynamic_cast<CGUIComposite*>(Captured);
      if (Inner == nullptr || Inner->getCapture() == nullptr) {
        Composite->releaseMouse(Captured);
        return;
      }
      Composite = Inner;
    }
  }
  ORVEK_CATCH0()
}

void PopStackedModalDialog() {
  ORVEK_TRY {
    if (!IsModalDialogStacked()) return;
    if (ModalWindow != nullptr) DeleteComponent(ModalWindow);
    ModalWindow = UnderlyingModalWindow;
    UnderlyingModalWindow = nullptr;
    StackedDialogOwner = nullptr;
  }
  ORVEK_CATCH0()
}

// Popping first keeps the stack at one box over one dialog.
void ShowStackedModalDialog(CGUIComponent* Owner, CGUIComponent* Dialog) {
  ORVEK_TRY {
    PopStackedModalDialog();
    ReleaseMouseCaptureChain(Owner);
    UnderlyingModalWindow = ModalWindow;
    StackedDialogOwner = Owner;
    ModalWindow = Dialog;
    CenterInRootWindow(Dialog);
  }
  ORVEK_CATCH0()
}

void EndStackedModalDialog() {
  ORVEK_TRY {
    PopStackedModalDialog();
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH0()
}

namespace {

// The packets end the modal dialog with the box over it (EndModalDialog).
[[maybe_unused]] const bool EndModalDialogRegistered = (SetEndModalDialogHook(EndStackedModalDialog), true);

}  // namespace

// ModalWindow is left alone, so a box on top stays open.
void DiscardStackedModalDialogs() {
  if (UnderlyingModalWindow != nullptr) DeleteComponent(UnderlyingModalWindow);
  UnderlyingModalWindow = nullptr;
  StackedDialogOwner = nullptr;
}
