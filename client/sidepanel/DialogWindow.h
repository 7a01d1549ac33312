// The least of the side panel's columns that the main window and the GUI
// messages reach: a column (CDialogWindow) that stacks content windows, and
// the content window (CContentWindow), a window with an identifier and a
// body. Layout, dragging, the arrange strategies and the frames come with
// the side panel itself; a window added here goes to the bottom of the
// column.
#pragma once

#include "gui/GUI.h"

class CContentWindow : public CGUIComposite {
 public:
  // Takes Body (may be null) as its one child.
  CContentWindow(int Identifier, CGUIComponent* Body);

  int getIdentifier() const { return Identifier; }
  CGUIComponent* getBody() const { return Body; }

 private:
  int Identifier;
  CGUIComponent* Body;
};

class CDialogWindow : public CGUIComposite {
 public:
  CDialogWindow() = default;

  // The first content window of the column with that identifier, or null.
  CContentWindow* FindContentWindow(int Identifier);
  bool hasContentWindow(int Identifier) { return FindContentWindow(Identifier) != nullptr; }
};
