// The second-level ("stacked") dialog: a box shown over the open dialog,
// which lies in UnderlyingModalWindow meanwhile, neither drawn nor given
// input. The action state is left alone (the pump sees one open dialog).
#pragma once

class CGUIComponent;

// The dialog under the stacked one, and the component that asked for the
// stacked one; both are set exactly while a dialog is stacked.
extern CGUIComponent* UnderlyingModalWindow;
extern CGUIComponent* StackedDialogOwner;

bool IsModalDialogStacked();
// Shows Dialog centred over the open dialog on behalf of Owner; a dialog
// already stacked is closed first.
void ShowStackedModalDialog(CGUIComponent* Owner, CGUIComponent* Dialog);
// Closes the stacked dialog; the one under it goes on. Nothing stacked:
// nothing happens.
void PopStackedModalDialog();
// Closes the stacked dialog and ends the one under it (or the only one). It
// is what EndModalDialog (support/ActionStateWord.h) does.
void EndStackedModalDialog();
// Releases a mouse capture held somewhere inside Component.
void ReleaseMouseCaptureChain(CGUIComponent* Component);
// Deletes the dialog under a stacked one and clears both slots (the
// controller's shutdown and the tests).
void DiscardStackedModalDialogs();
