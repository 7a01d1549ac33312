// The modal dialog frame: the bordered window of every modal dialog, with a
// caption bar that drags it, one content component, a separator line and a
// row of up to four text buttons (OK, Cancel, a third and a fourth). Enter
// fires the OK target and Escape the Cancel target; other keys go to the
// content. The frame's own event handler ends the dialog (the action state
// returns to none), after which the message pump deletes it.
#pragma once

#include "gui/DialogElements.h"
#include "gui/GUI.h"

class CGUIModalDialog : public CGUIComposite {
 public:
  // The frame owns _Dialog from the call on (also when the construction
  // fails). Caption: at most 99 characters.
  CGUIModalDialog(const char* _Caption, CGUIComponent* _Dialog);

  int getMinimumWidth() override;
  int getMinimumHeight() override;
  // Lays out the content, the caption, the separator, the button row and
  // the nine frame pieces.
  void updateDrawingList() override;
  // A press that no child takes in the caption bar starts a drag.
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  void handleKey(int Key) override;
  // Every event ends the dialog.
  void handleEvent(int EventID) override;
  // Asks the content to fit what is left of MaximumHeight inside the frame,
  // then fits the frame around it again when the content changed size.
  void fitToHeight(int MaximumHeight) override;

  // A text replaces the button; null removes it (which must be there). The
  // Cancel button always has skins 13 and 14.
  void setOkButton(const char* Text, int ButtonUp, int ButtonDown, CGUIComponent* Target, int EventID);
  void setCancelButton(const char* Text, CGUIComponent* Target, int EventID);
  void setThirdButton(const char* Text, int ButtonUp, int ButtonDown, CGUIComponent* Target, int EventID);
  void setFourthButton(const char* Text, CGUIComponent* Target, int EventID, int ButtonUp, int ButtonDown);

  CGUIComponent* Dialog = nullptr;
  CGUITextButton* OkButton = nullptr;
  CGUITextButton* CancelButton = nullptr;
  CGUITextButton* ThirdButton = nullptr;
  CGUITextButton* FourthButton = nullptr;
  CGUITextRectangle* CaptionRectangle = nullptr;
  CGUIDecorateLine* SeparatorLine = nullptr;
  bool Dragging = false;
  int DragX = 0;
  int DragY = 0;
  char Caption[100] = {};
  TGUIEventTarget OkTarget;
  TGUIEventTarget CancelTarget;
  bool EscapeEnabled = true;
  bool EnterEnabled = true;

 private:
  // Replaces (Text) or removes (null) one of the buttons.
  void replaceButton(CGUITextButton*& Button, const char* Text, int ButtonUp, int ButtonDown, CGUIComponent* Target,
                     int EventID, const char* Missing);
};

// The empty event target: no component, event 0.
bool IsEmptyEventTarget(const TGUIEventTarget& Target);

// Places a modal window with its centre at (CX, CY) of the main window
// (MainWindowWidth x MainWindowHeight). The window first fits itself to
// the main window's height (fitToHeight: fewer lines of what it can where
// it is too high, all of them again where they fit now); on an axis where
// it still does not fit, it stands at 0 and the screen cuts it. Its
// top-left corner is never outside the main window.
void PlaceModalWindow(CGUIComponent& Window, int CX, int CY);
