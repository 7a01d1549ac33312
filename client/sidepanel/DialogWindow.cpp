#include "sidepanel/DialogWindow.h"

CContentWindow::CContentWindow(int Identifier, CGUIComponent* Body) : Identifier(Identifier), Body(Body) {
  if (Body != nullptr) addChildLast(Body);
}

CContentWindow* CDialogWindow::FindContentWindow(int Identifier) {
  for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next) {
    auto* Window = dynamic_cast<CContentWindow*>(Child);
    if (Window != nullptr && Window->getIdentifier() == Identifier) return Window;
  }
  return nullptr;
}
