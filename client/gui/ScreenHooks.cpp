/*
 * Holds the screen state that the windows share, and centres a window by handing the root window's
 * midpoint to PlaceModalWindow.
 */
#include "gui/ScreenHooks.h"

#include "gui/DialogsGeneric.h"
#include "gui/GUI.h"

CGUIComposite* RootWindow = nullptr;
int MainWindowWidth = 0;
int MainWindowHeight = 0;
TFrameCallbacks FrameCallbacks;
TScreenHooks ScreenHooks;

void CenterInRootWindow(CGUIComponent* Window) {
  if (Window == nullptr || RootWindow == nullptr) return;
  PlaceModalWindow(*Window, RootWindow->getWidth() / 2, RootWindow->getHeight() / 2);
}
