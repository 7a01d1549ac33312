#include "sidepanel/DialogWindow.h"

#include "shell/Preferences.h"
#include "support/MyException.h"

namespace {

// A drawing list of one area of the side panel's colour.
void FillArea(CGUIComponent& Component) {
  Component.allocateDrawingList(1);
  Component.DrawingList[0] = TDrawingListEntry(1, 0, 0, Component.Width, Component.Height);
}

}  // namespace

void CGUIContentBody::updateDrawingList() { FillArea(*this); }

int GetContentWindowFrameHeight() { return SkinProperties.ContentWindow.Body.y - SkinProperties.ContentWindow.Body.height; }

// ---------------------------------------------------------------------------

CContentWindow::CContentWindow(int Identifier, CGUIContentBody* Body, int BodyHeight)
    : Identifier(Identifier), Body(Body) {
  ORVEK_TRY {
    ORVEK_CHECK(Body != nullptr);
    addChildFirst(Body);
    setSize(SkinProperties.ContentWindowWidth, BodyHeight + GetContentWindowFrameHeight());
  }
  ORVEK_CATCH2(Identifier, BodyHeight)
}

CContentWindow::CContentWindow(int Identifier, int FixedHeight) : Identifier(Identifier) {
  CGUIComponent::setSize(SkinProperties.ContentWindowWidth, FixedHeight);
}

void CContentWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    if (Body != nullptr) {
      const TRect& Place = SkinProperties.ContentWindow.Body;
      const int BodyWidth = NewWidth - Place.x + Place.width;
      const int BodyHeight = NewHeight - GetContentWindowFrameHeight();
      Body->setPosition(Place.x, Place.y);
      Body->setSize(BodyWidth > 0 ? BodyWidth : 0, BodyHeight > 0 ? BodyHeight : 0);
    }
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

int CContentWindow::getMinimumHeight() {
  if (Body == nullptr) return Height;
  return Body->getMinimumHeight() + GetContentWindowFrameHeight();
}

void CContentWindow::updateDrawingList() {
  FillArea(*this);
  if (Body != nullptr) Body->updateDrawingList();
}

// ---------------------------------------------------------------------------

CDialogWindow::CDialogWindow() { CGUIComponent::setSize(SkinProperties.ContentWindowWidth, 0); }

void CDialogWindow::addChildFirst(CGUIComponent* Child) {
  ORVEK_TRY {
    CGUIComposite::addChildFirst(Child);
    Child->setSize(Width, Child->getHeight());
  }
  ORVEK_CATCH0()
}

void CDialogWindow::addChildLast(CGUIComponent* Child) {
  ORVEK_TRY {
    CGUIComposite::addChildLast(Child);
    Child->setSize(Width, Child->getHeight());
  }
  ORVEK_CATCH0()
}

void CDialogWindow::insertChildAfter(CGUIComponent* Before, CGUIComponent* Child) {
  ORVEK_TRY {
    CGUIComposite::insertChildAfter(Before, Child);
    Child->setSize(Width, Child->getHeight());
  }
  ORVEK_CATCH0()
}

void CDialogWindow::deleteChild(CGUIComponent* Child) {
  ORVEK_TRY {
    CGUIComposite::deleteChild(Child);
    arrange(ARRANGE_RESTACK, nullptr);
  }
  ORVEK_CATCH0()
}

void CDialogWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    for (CGUIComponent* Window = FirstChild; Window != nullptr; Window = Window->Next)
      Window->setSize(NewWidth, Window->getHeight());
    arrange(ARRANGE_FIT, nullptr);
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

int CDialogWindow::getMinimumWidth() { return SkinProperties.ContentWindowWidth; }

int CDialogWindow::getMinimumHeight() {
  int Sum = 0;
  for (CGUIComponent* Window = FirstChild; Window != nullptr; Window = Window->Next) Sum += Window->getHeight();
  return Sum;
}

void CDialogWindow::updateDrawingList() {
  FillArea(*this);
  for (CGUIComponent* Window = FirstChild; Window != nullptr; Window = Window->Next) Window->updateDrawingList();
}

void CDialogWindow::arrange(int Strategy, CContentWindow* Work) {
  ORVEK_TRY {
    switch (Strategy) {
      case ARRANGE_SHRUNK:
        ORVEK_CHECK(Work != nullptr);
        break;
      case ARRANGE_INSERT:
        ORVEK_CHECK(Work != nullptr);
        addChildLast(Work);
        break;
      case ARRANGE_DRAG:
      case ARRANGE_GROWN:
      case ARRANGE_FIT:
      case ARRANGE_RESTACK:
        break;
      default:
        throw TMyException(__FILE__, __LINE__, "unknown strategy", "Strategy", Strategy, "", 0, "");
    }
    restackWindows();
  }
  ORVEK_CATCH1(Strategy)
}

void CDialogWindow::restackWindows() {
  int Y = 0;
  for (CGUIComponent* Window = FirstChild; Window != nullptr; Window = Window->Next) {
    Window->setPosition(0, Y);
    Y += Window->getHeight();
  }
}

int CDialogWindow::getFreeHeight() { return Height - getMinimumHeight(); }

CContentWindow* CDialogWindow::FindContentWindow(int Identifier) {
  for (CGUIComponent* Window = FirstChild; Window != nullptr; Window = Window->Next) {
    auto* Content = dynamic_cast<CContentWindow*>(Window);
    if (Content != nullptr && Content->Identifier == Identifier) return Content;
  }
  return nullptr;
}

void CDialogWindow::SaveContentWindowLayout(bool KeepFullInventory) {
  ORVEK_TRY {
    for (CGUIComponent* Window = FirstChild; Window != nullptr; Window = Window->Next) {
      auto* Content = dynamic_cast<CContentWindow*>(Window);
      if (Content == nullptr || Content->Identifier >= CONTAINER_WINDOW) continue;
      if (Content->Identifier == SMALLINVENTORY_WINDOW)
        AddOpenDialog(KeepFullInventory ? INVENTORY_WINDOW : SMALLINVENTORY_WINDOW);
      else
        AddOpenDialog(Content->Identifier);
    }
  }
  ORVEK_CATCH1(KeepFullInventory)
}
