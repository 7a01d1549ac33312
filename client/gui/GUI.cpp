#include "gui/GUI.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

#include "gui/Help.h"
#include "platform/sys/Clock.h"
#include "support/MyException.h"
#include "support/StaticObjects.h"
#include "support/SysInc.h"

namespace {

[[noreturn]] void NotPossible(int Line) { throw TMyException(__FILE__, Line, "not possible"); }

// ---------------------------------------------------------------------------
// Deferred deletion.

int EventDepth = 0;
bool Flushing = false;
std::vector<CGUIComponent*>& DeferredDeletions() {
  static std::vector<CGUIComponent*> List;
  return List;
}

void FlushDeferredDeletions() {
  if (Flushing) return;
  Flushing = true;
  std::vector<CGUIComponent*>& List = DeferredDeletions();
  while (!List.empty()) {
    std::vector<CGUIComponent*> Batch;
    Batch.swap(List);
    for (CGUIComponent* Component : Batch) delete Component;
  }
  Flushing = false;
}

// A point (X, Y) of the composite lies on Child: 0 <= X - OffsetX <=
// Width - 1 and the same for y. Wide, so that no offset can wrap.
bool IsUnderPoint(const CGUIComponent* Child, int X, int Y) {
  const int64_t RX = int64_t{X} - Child->OffsetX;
  const int64_t RY = int64_t{Y} - Child->OffsetY;
  return RX >= 0 && RX < Child->Width && RY >= 0 && RY < Child->Height;
}

}  // namespace

TGUIEventScope::TGUIEventScope() { ++EventDepth; }

TGUIEventScope::~TGUIEventScope() {
  if (--EventDepth == 0) FlushDeferredDeletions();
}

void DeleteComponent(CGUIComponent* Component) {
  if (Component == nullptr) return;
  if (EventDepth > 0 || Flushing)
    DeferredDeletions().push_back(Component);
  else
    delete Component;
}

int GetNumberOfDeferredDeletions() { return static_cast<int>(DeferredDeletions().size()); }

void TGUIEventTarget::fire() const {
  ORVEK_TRY {
    if (Target == nullptr) return;
    TGUIEventScope Scope;
    Target->handleEvent(EventID);
  }
  ORVEK_CATCH("EventID", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// Component.

void CGUIComponent::addChildFirst(CGUIComponent*) { NotPossible(__LINE__); }
void CGUIComponent::addChildLast(CGUIComponent*) { NotPossible(__LINE__); }
void CGUIComponent::removeChild(CGUIComponent*) { NotPossible(__LINE__); }
void CGUIComponent::deleteChild(CGUIComponent*) { NotPossible(__LINE__); }
void CGUIComponent::insertChildAfter(CGUIComponent*, CGUIComponent*) { NotPossible(__LINE__); }
void CGUIComponent::swapChildren(CGUIComponent*, CGUIComponent*) { NotPossible(__LINE__); }
bool CGUIComponent::isChild(CGUIComponent*) { NotPossible(__LINE__); }
CGUIComponent* CGUIComponent::getFirstChild() { NotPossible(__LINE__); }
CGUIComponent* CGUIComponent::getLastChild() { NotPossible(__LINE__); }

CGUIComponent* CGUIComponent::getNext() { return Next; }

CGUIComponent* CGUIComponent::getPrevious() {
  ORVEK_TRY {
    ORVEK_CHECK(Parent!=NULL);
    CGUIComponent* Previous = nullptr;
    for (CGUIComponent* Search = Parent->getFirstChild(); Search != nullptr; Search = Search->Next) {
      if (Search == this) return Previous;
      Previous = Search;
    }
    return nullptr;
  }
  ORVEK_CATCH0()
}

CGUIComposite* CGUIComponent::getParent() { return Parent; }

void CGUIComponent::setSize(int NewWidth, int NewHeight) {
  ORVEK_CHECK_TEXT(NewWidth >= 0, "_Width>=0", "_Width", NewWidth, "", 0);
  ORVEK_CHECK_TEXT(NewHeight >= 0, "_Height>=0", "_Height", NewHeight, "", 0);
  Width = NewWidth;
  Height = NewHeight;
}

void CGUIComponent::setPosition(int NewOffsetX, int NewOffsetY) {
  OffsetX = NewOffsetX;
  OffsetY = NewOffsetY;
}

int CGUIComponent::getMinimumWidth() { return 0; }
int CGUIComponent::getMinimumHeight() { return 0; }
void CGUIComponent::arrangeChildren() {}
bool CGUIComponent::isRemovable() { return true; }
void CGUIComponent::updateDrawingList() {}
void CGUIComponent::handleKey(int) {}
void CGUIComponent::handleEvent(int) {}
void CGUIComponent::handleParentMoved() {}

void CGUIComponent::allocateDrawingList(int Length) {
  ORVEK_CHECK1(Length >= 0, Length);
  DrawingList = Length > 0 ? std::make_unique<TDrawingListEntry[]>(static_cast<size_t>(Length)) : nullptr;
  DrawingListLength = Length;
}

// ---------------------------------------------------------------------------
// Element.

bool CGUIElement::handleMouseMove(int, int) { return true; }
bool CGUIElement::handleLeftButtonDown(int, int, int) { return true; }
bool CGUIElement::handleLeftButtonUp(int, int, int) { return true; }

bool CGUIElement::handleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  return handleLeftButtonDown(X, Y, Modifiers);
}

bool CGUIElement::handleRightButtonUp(int, int, int) { return true; }
bool CGUIElement::handleMouseAction(int, int, int) { return true; }
void CGUIElement::handleMouseIdle(int, int) {}

bool CGUIElement::handleHelpRequest(int, int) {
  SetHelpContext(0);
  return false;
}

void CGUIElement::captureMouse(CGUIComponent*) {
  if (Parent != nullptr) Parent->captureMouse(this);
}

void CGUIElement::releaseMouse(CGUIComponent*) {
  if (Parent != nullptr) Parent->releaseMouse(this);
}

void CGUIElement::cancelCapture() {}

// ---------------------------------------------------------------------------
// Composite: child list.

CGUIComposite::~CGUIComposite() {
  // Children go now, not deferred: nothing can reach them once their
  // composite is gone.
  while (FirstChild != nullptr) {
    CGUIComponent* Child = FirstChild;
    FirstChild = Child->Next;
    if (Capture == Child) Capture = nullptr;
    Child->Parent = nullptr;
    Child->Next = nullptr;
    delete Child;
  }
}

CGUIComponent** CGUIComposite::findLink(CGUIComponent* Child) {
  for (CGUIComponent** Link = &FirstChild; *Link != nullptr; Link = &(*Link)->Next)
    if (*Link == Child) return Link;
  return nullptr;
}

void CGUIComposite::addChildFirst(CGUIComponent* Child) {
  ORVEK_CHECK(Child!=NULL);
  ORVEK_CHECK(Child->Parent==NULL);
  Child->Next = FirstChild;
  FirstChild = Child;
  Child->Parent = this;
}

void CGUIComposite::addChildLast(CGUIComponent* Child) {
  ORVEK_CHECK(Child!=NULL);
  ORVEK_CHECK(Child->Parent==NULL);
  CGUIComponent** Link = &FirstChild;
  while (*Link != nullptr) Link = &(*Link)->Next;
  *Link = Child;
  Child->Next = nullptr;
  Child->Parent = this;
}

void CGUIComposite::removeChild(CGUIComponent* Child) {
  ORVEK_TRY {
    ORVEK_CHECK(Child!=NULL);
    ORVEK_CHECK(Child->Parent==this);
    if (Child == Capture) {
      Child->cancelCapture();
      Child->releaseMouse(nullptr);
    }
    CGUIComponent** Link = findLink(Child);
    CGUIComponent* Search = Link != nullptr ? *Link : nullptr;
    ORVEK_CHECK(Search!=NULL);
    *Link = Child->Next;
    Child->Parent = nullptr;
    Child->Next = nullptr;
  }
  ORVEK_CATCH0()
}

void CGUIComposite::deleteChild(CGUIComponent* Child) {
  ORVEK_TRY {
    removeChild(Child);
    DeleteComponent(Child);
  }
  ORVEK_CATCH0()
}

void CGUIComposite::insertChildAfter(CGUIComponent* Before, CGUIComponent* Child) {
  ORVEK_TRY {
    ORVEK_CHECK(Child!=NULL);
    ORVEK_CHECK(Child->Parent==NULL);
    if (Before == nullptr) {
      addChildFirst(Child);
      return;
    }
    CGUIComponent* Search = FirstChild;
    ORVEK_CHECK(Search!=NULL);
    while (Search != nullptr && Search != Before) Search = Search->Next;
    ORVEK_CHECK(Search!=NULL);
    Child->Parent = this;
    Child->Next = Before->Next;
    Before->Next = Child;
  }
  ORVEK_CATCH0()
}

void CGUIComposite::swapChildren(CGUIComponent* Child1, CGUIComponent* Child2) {
  ORVEK_TRY {
    ORVEK_CHECK(Child1!=NULL);
    ORVEK_CHECK(Child2!=NULL);
    ORVEK_CHECK(Child1->Parent==this);
    ORVEK_CHECK(Child2->Parent==this);
    ORVEK_CHECK(FirstChild!=NULL);
    // Child and the sibling before it (null for the first).
    const auto Find = [this](CGUIComponent* Child, CGUIComponent*& Before) {
      Before = nullptr;
      CGUIComponent* Search = FirstChild;
      while (Search != nullptr && Search != Child) {
        Before = Search;
        Search = Search->Next;
      }
      return Search;
    };
    CGUIComponent *Before1, *Before2;
    CGUIComponent* Search1 = Find(Child1, Before1);
    ORVEK_CHECK(Search1!=NULL);
    CGUIComponent* Search2 = Find(Child2, Before2);
    ORVEK_CHECK(Search2!=NULL);
    ORVEK_CHECK(Before1!=Before2);
    if (Before1 == Child2) {
      // Child2 directly before Child1: Child1 takes Child2's place.
      Child2->Next = Child1->Next;
      Child1->Next = Child2;
      if (Before2 == nullptr)
        FirstChild = Child1;
      else
        Before2->Next = Child1;
    } else if (Before2 == Child1) {
      Child1->Next = Child2->Next;
      Child2->Next = Child1;
      if (Before1 == nullptr)
        FirstChild = Child2;
      else
        Before1->Next = Child2;
    } else {
      removeChild(Child1);
      removeChild(Child2);
      insertChildAfter(Before1, Child2);
      insertChildAfter(Before2, Child1);
    }
  }
  ORVEK_CATCH0()
}

bool CGUIComposite::isChild(CGUIComponent* Component) {
  return Component != nullptr && findLink(Component) != nullptr;
}

CGUIComponent* CGUIComposite::getFirstChild() { return FirstChild; }

CGUIComponent* CGUIComposite::getLastChild() {
  CGUIComponent* Last = FirstChild;
  while (Last != nullptr && Last->Next != nullptr) Last = Last->Next;
  return Last;
}

CGUIComponent* CGUIComposite::getCapture() { return Capture; }

void CGUIComposite::setPosition(int NewOffsetX, int NewOffsetY) {
  ORVEK_TRY {
    CGUIComponent::setPosition(NewOffsetX, NewOffsetY);
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next) Child->handleParentMoved();
  }
  ORVEK_CATCH2(NewOffsetX, NewOffsetY)
}

void CGUIComposite::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CGUIComponent::draw(Surface, X, Y);
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next)
      Child->draw(Surface, X + Child->OffsetX, Y + Child->OffsetY);
  }
  ORVEK_CATCH1(Surface)
}

void CGUIComposite::updateDrawingList() {
  ORVEK_TRY {
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next) Child->updateDrawingList();
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Composite: mouse routing.

template <typename Slot>
bool CGUIComposite::route(int X, int Y, Slot&& Call) {
  ORVEK_TRY {
    TGUIEventScope Scope;
    if (Capture != nullptr) return Call(Capture, X - Capture->OffsetX, Y - Capture->OffsetY);
    CGUIComponent* Child = FirstChild;
    while (Child != nullptr) {
      if (IsUnderPoint(Child, X, Y) && Call(Child, X - Child->OffsetX, Y - Child->OffsetY)) return true;
      // A child that its own handler took out of the list ends the walk.
      if (Child->Parent != this) break;
      Child = Child->Next;
    }
    return false;
  }
  ORVEK_CATCH2(X, Y)
}

bool CGUIComposite::handleMouseMove(int X, int Y) {
  return route(X, Y, [](CGUIComponent* C, int CX, int CY) { return C->handleMouseMove(CX, CY); });
}

bool CGUIComposite::handleLeftButtonDown(int X, int Y, int Modifiers) {
  return route(X, Y, [=](CGUIComponent* C, int CX, int CY) { return C->handleLeftButtonDown(CX, CY, Modifiers); });
}

bool CGUIComposite::handleLeftButtonUp(int X, int Y, int Modifiers) {
  return route(X, Y, [=](CGUIComponent* C, int CX, int CY) { return C->handleLeftButtonUp(CX, CY, Modifiers); });
}

bool CGUIComposite::handleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  return route(X, Y, [=](CGUIComponent* C, int CX, int CY) {
    return C->handleLeftButtonDoubleClick(CX, CY, Modifiers);
  });
}

bool CGUIComposite::handleRightButtonUp(int X, int Y, int Modifiers) {
  return route(X, Y, [=](CGUIComponent* C, int CX, int CY) { return C->handleRightButtonUp(CX, CY, Modifiers); });
}

bool CGUIComposite::handleMouseAction(int X, int Y, int Action) {
  return route(X, Y, [=](CGUIComponent* C, int CX, int CY) { return C->handleMouseAction(CX, CY, Action); });
}

void CGUIComposite::handleMouseIdle(int X, int Y) {
  ORVEK_TRY {
    TGUIEventScope Scope;
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next) {
      if (!IsUnderPoint(Child, X, Y)) continue;
      Child->handleMouseIdle(X - Child->OffsetX, Y - Child->OffsetY);
      return;
    }
  }
  ORVEK_CATCH2(X, Y)
}

bool CGUIComposite::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    TGUIEventScope Scope;
    CGUIComponent* Child = FirstChild;
    while (Child != nullptr) {
      if (IsUnderPoint(Child, X, Y) && Child->handleHelpRequest(X - Child->OffsetX, Y - Child->OffsetY)) {
        HelpAnchor.x += Child->OffsetX;
        HelpAnchor.y += Child->OffsetY;
        return true;
      }
      if (Child->Parent != this) break;
      Child = Child->Next;
    }
    SetHelpContext(0);
    return false;
  }
  ORVEK_CATCH2(X, Y)
}

// ---------------------------------------------------------------------------
// Composite: capture.

void CGUIComposite::captureMouse(CGUIComponent* Component) {
  ORVEK_TRY {
    ORVEK_CHECK(Capture==NULL);
    Capture = Component;
    if (Parent != nullptr) Parent->captureMouse(this);
  }
  ORVEK_CATCH0()
}

void CGUIComposite::releaseMouse(CGUIComponent* Component) {
  ORVEK_TRY {
    ORVEK_CHECK(Capture==Component);
    Capture = nullptr;
    if (Parent != nullptr) Parent->releaseMouse(this);
  }
  ORVEK_CATCH0()
}

void CGUIComposite::cancelCapture() {
  ORVEK_TRY {
    if (Capture == nullptr) return;
    Capture->cancelCapture();
    Capture = nullptr;
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Composite: layout.

void CGUIComposite::setChildPosition(CGUIComponent* Child, int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK(Child->Parent==this);
    ORVEK_CHECK1(Width>0, Width);
    ORVEK_CHECK1(Height>0, Height);
    if (X < 0) X = Width + X;
    if (Y < 0) Y = Height + Y;
    Child->setPosition(X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

void CGUIComposite::setChildGeometry(CGUIComponent* Child, int X, int Y, int ChildWidth, int ChildHeight) {
  ORVEK_TRY {
    ORVEK_CHECK(Child->Parent==this);
    ORVEK_CHECK1(Width>0, Width);
    ORVEK_CHECK1(Height>0, Height);
    if (X < 0) X = Width + X;
    if (Y < 0) Y = Height + Y;
    Child->setPosition(X, Y);
    if (ChildWidth <= 0) ChildWidth = ChildWidth + Width - X;
    if (ChildHeight <= 0) ChildHeight = ChildHeight + Height - Y;
    Child->setSize(ChildWidth, ChildHeight);
  }
  ORVEK_CATCH2(ChildWidth, ChildHeight)
}

void CGUIComposite::fitToChild(CGUIComponent* Child, int Left, int Top, int Right, int Bottom, bool Virtual) {
  ORVEK_TRY {
    ORVEK_CHECK(Child!=NULL);
    ORVEK_CHECK_TEXT(Child->getWidth() > 0, "Child->getWidth()>0", "Child->getWidth()", Child->getWidth(), "", 0);
    ORVEK_CHECK_TEXT(Child->getHeight() > 0, "Child->getHeight()>0", "Child->getHeight()", Child->getHeight(), "",
                     0);
    int NewWidth = (Left > 0 ? Left : 0) + Child->Width + (Right < 0 ? -Right : 0);
    int NewHeight = (Top > 0 ? Top : 0) + Child->Height + (Bottom < 0 ? -Bottom : 0);
    if (NewWidth < getMinimumWidth()) NewWidth = getMinimumWidth();
    if (NewHeight < getMinimumHeight()) NewHeight = getMinimumHeight();
    if (Virtual)
      setSize(NewWidth, NewHeight);
    else
      CGUIComponent::setSize(NewWidth, NewHeight);
  }
  ORVEK_CATCH0()
}

void CGUIComposite::fitToChildrenWithMargins(int Left, int Top, int Right, int Bottom, bool Virtual) {
  ORVEK_TRY {
    if (FirstChild == nullptr) return;
    int LeastX = INT_MAX, LeastY = INT_MAX, MaxRight = 0, MaxBottom = 0;
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next) {
      if (Child->OffsetX < LeastX) LeastX = Child->OffsetX;
      if (Child->OffsetY < LeastY) LeastY = Child->OffsetY;
      if (Child->OffsetX + Child->Width > MaxRight) MaxRight = Child->OffsetX + Child->Width;
      if (Child->OffsetY + Child->Height > MaxBottom) MaxBottom = Child->OffsetY + Child->Height;
    }
    ORVEK_CHECK_TEXT(MaxRight > 0, "Width>0", "Width", MaxRight, "", 0);
    ORVEK_CHECK_TEXT(MaxBottom > 0, "Height>0", "Height", MaxBottom, "", 0);
    ORVEK_CHECK(LeastX<INT_MAX);
    ORVEK_CHECK(LeastY<INT_MAX);
    Left = std::abs(Left);
    Top = std::abs(Top);
    Right = std::abs(Right);
    Bottom = std::abs(Bottom);
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->Next)
      Child->setPosition(Child->OffsetX + Left - LeastX, Child->OffsetY + Top - LeastY);
    int NewWidth = MaxRight + Left + Right;
    int NewHeight = MaxBottom + Top + Bottom;
    if (NewWidth < getMinimumWidth()) NewWidth = getMinimumWidth();
    if (NewHeight < getMinimumHeight()) NewHeight = getMinimumHeight();
    if (Virtual)
      setSize(NewWidth, NewHeight);
    else
      CGUIComponent::setSize(NewWidth, NewHeight);
  }
  ORVEK_CATCH0()
}

void CGUIComposite::fitToChildren(bool Virtual) { fitToChildrenWithMargins(0, 0, 0, 0, Virtual); }

void CGUIComposite::clipChildren(bool RemoveCut) {
  ORVEK_TRY {
    CGUIComponent* Child = FirstChild;
    while (Child != nullptr) {
      CGUIComponent* Following = Child->Next;
      int X = Child->OffsetX, Y = Child->OffsetY, W = Child->Width, H = Child->Height;
      bool Cut = false, Changed = false;
      if (Child->OffsetX < 0) {
        W = Child->Width + Child->OffsetX;
        X = 0;
        Cut = Changed = true;
      }
      if (Child->OffsetY < 0) {
        H = Child->Height + Child->OffsetY;
        Y = 0;
        Cut = Changed = true;
      }
      if (Child->OffsetX + Child->Width > Width) {
        W = Width - Child->OffsetX;
        Cut = Changed = true;
      }
      if (Child->OffsetY + Child->Height > Height) {
        H = Height - Child->OffsetY;
        Cut = Changed = true;
      }
      if (W < 0 || H < 0 || (Cut && RemoveCut)) {
        deleteChild(Child);
      } else if (Changed) {
        Child->setPosition(X, Y);
        Child->setSize(W, H);
      }
      Child = Following;
    }
  }
  ORVEK_CATCH1(RemoveCut)
}

bool CGUIComposite::isPointInChild(int X, int Y, CGUIComponent* Child) {
  if (Child == nullptr || !isChild(Child)) return false;
  const int64_t Right = int64_t{Child->OffsetX} + Child->Width;
  const int64_t Bottom = int64_t{Child->OffsetY} + Child->Height;
  return Child->OffsetX <= X && X <= Right && Child->OffsetY <= Y && Y <= Bottom;
}

// ---------------------------------------------------------------------------
// Stacked component.

CGUIStackedComponent::~CGUIStackedComponent() {
  for (CGUIComponent* Member : Members) delete Member;
  Members.clear();
}

int CGUIStackedComponent::addMember(CGUIComponent* Component) {
  for (size_t i = 0; i < Members.size(); ++i)
    if (Members[i] == Component) return static_cast<int>(i);
  Members.push_back(Component);
  return static_cast<int>(Members.size()) - 1;
}

void CGUIStackedComponent::selectMember(int Index, bool AdoptGeometry) {
  ORVEK_TRY {
    // The index is checked before it is stored, so that a wrong one leaves
    // the component as it was.
    const int Count = getNumberOfMembers();
    ORVEK_CHECK2(Index<Count, Index, Count);
    CurrentMember = Index;
    CGUIComponent* Member = getCurrentMember();
    if (Member != nullptr && AdoptGeometry) {
      setSize(Member->Width, Member->Height);
      setPosition(Member->OffsetX, Member->OffsetY);
    }
  }
  ORVEK_CATCH2(Index, AdoptGeometry)
}

void CGUIStackedComponent::syncMembers() {
  for (CGUIComponent* Member : Members) {
    if (Member == nullptr) continue;
    Member->Parent = Parent;
    Member->OffsetX = OffsetX;
    Member->OffsetY = OffsetY;
  }
}

CGUIComponent* CGUIStackedComponent::getCurrentMember() const {
  if (CurrentMember < 0 || CurrentMember >= getNumberOfMembers()) return nullptr;
  return Members[static_cast<size_t>(CurrentMember)];
}

#define ORVEK_FORWARD(Call, Otherwise)                   \
  do {                                                   \
    CGUIComponent* Member_ = getCurrentMember();         \
    if (Member_ == nullptr) return Otherwise;            \
    return Member_->Call;                                \
  } while (0)

void CGUIStackedComponent::addChildFirst(CGUIComponent* Child) { ORVEK_FORWARD(addChildFirst(Child), void()); }
void CGUIStackedComponent::addChildLast(CGUIComponent* Child) { ORVEK_FORWARD(addChildLast(Child), void()); }
void CGUIStackedComponent::removeChild(CGUIComponent* Child) { ORVEK_FORWARD(removeChild(Child), void()); }
void CGUIStackedComponent::deleteChild(CGUIComponent* Child) { ORVEK_FORWARD(deleteChild(Child), void()); }
void CGUIStackedComponent::insertChildAfter(CGUIComponent* Before, CGUIComponent* Child) {
  ORVEK_FORWARD(insertChildAfter(Before, Child), void());
}
void CGUIStackedComponent::swapChildren(CGUIComponent* Child1, CGUIComponent* Child2) {
  ORVEK_FORWARD(swapChildren(Child1, Child2), void());
}
bool CGUIStackedComponent::isChild(CGUIComponent* Component) { ORVEK_FORWARD(isChild(Component), false); }
CGUIComponent* CGUIStackedComponent::getPrevious() { ORVEK_FORWARD(getPrevious(), nullptr); }
int CGUIStackedComponent::getMinimumWidth() { return 0; }
int CGUIStackedComponent::getMinimumHeight() { return 0; }
void CGUIStackedComponent::arrangeChildren() {}
bool CGUIStackedComponent::isRemovable() { return false; }
void CGUIStackedComponent::draw(int Surface, int X, int Y) { ORVEK_FORWARD(draw(Surface, X, Y), void()); }
void CGUIStackedComponent::updateDrawingList() {}
bool CGUIStackedComponent::handleMouseMove(int X, int Y) { ORVEK_FORWARD(handleMouseMove(X, Y), false); }
bool CGUIStackedComponent::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_FORWARD(handleLeftButtonDown(X, Y, Modifiers), false);
}
bool CGUIStackedComponent::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_FORWARD(handleLeftButtonUp(X, Y, Modifiers), false);
}
bool CGUIStackedComponent::handleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  ORVEK_FORWARD(handleLeftButtonDoubleClick(X, Y, Modifiers), false);
}
bool CGUIStackedComponent::handleRightButtonUp(int X, int Y, int Modifiers) {
  ORVEK_FORWARD(handleRightButtonUp(X, Y, Modifiers), false);
}
bool CGUIStackedComponent::handleMouseAction(int X, int Y, int Action) {
  ORVEK_FORWARD(handleMouseAction(X, Y, Action), false);
}
void CGUIStackedComponent::handleMouseIdle(int X, int Y) { ORVEK_FORWARD(handleMouseIdle(X, Y), void()); }
bool CGUIStackedComponent::handleHelpRequest(int X, int Y) { ORVEK_FORWARD(handleHelpRequest(X, Y), false); }
void CGUIStackedComponent::handleKey(int Key) { ORVEK_FORWARD(handleKey(Key), void()); }
void CGUIStackedComponent::handleEvent(int EventID) { ORVEK_FORWARD(handleEvent(EventID), void()); }
void CGUIStackedComponent::handleParentMoved() { ORVEK_FORWARD(handleParentMoved(), void()); }
void CGUIStackedComponent::captureMouse(CGUIComponent* Component) { ORVEK_FORWARD(captureMouse(Component), void()); }
void CGUIStackedComponent::releaseMouse(CGUIComponent* Component) { ORVEK_FORWARD(releaseMouse(Component), void()); }
void CGUIStackedComponent::cancelCapture() { ORVEK_FORWARD(cancelCapture(), void()); }

#undef ORVEK_FORWARD

// ---------------------------------------------------------------------------
// Object timers.

namespace {

TStaticObject<TGrowableArray<CObjectTimer*>> ObjectTimerList(EStaticSource::GUI, 1, [] {
  return TGrowableArray<CObjectTimer*>(0, 0, 2, nullptr);
});

// The clock of the previous TickObjectTimers, 64-bit like the clock itself.
int64_t PreviousTickClock = 0;
bool TickedBefore = false;

// While TickObjectTimers walks the list: the timers that were registered
// during the walk. They start counting at the next tick.
bool TimerWalkRunning = false;
std::vector<const CObjectTimer*> TimersRegisteredDuringWalk;

bool RegisteredDuringWalk(const CObjectTimer* Timer) {
  for (const CObjectTimer* New : TimersRegisteredDuringWalk)
    if (New == Timer) return true;
  return false;
}

// The timer whose event is being fired, and whether its handler deleted it.
CObjectTimer* FiringTimer = nullptr;
bool FiringTimerDeleted = false;

}  // namespace

TGrowableArray<CObjectTimer*>& GetObjectTimerList() { return *ObjectTimerList; }

CObjectTimer::CObjectTimer(int Tenths, CGUIComponent* TargetComponent, int EventID) {
  ORVEK_TRY {
    const int64_t Ms = int64_t{Tenths} * 100;
    RemainingMs = Ms > INT_MAX ? INT_MAX : Ms < INT_MIN ? INT_MIN : static_cast<int>(Ms);
    Target = TGUIEventTarget{TargetComponent, EventID};
    if (Tenths != 0) {
      registerTimer();
      Active = true;
    }
  }
  ORVEK_CATCH1(Tenths)
}

CObjectTimer::~CObjectTimer() {
  if (FiringTimer == this) FiringTimerDeleted = true;
  unregisterTimer();
  Active = false;
}

bool CObjectTimer::isFinished() const { return !Active || RemainingMs == 0; }

void CObjectTimer::registerTimer() {
  if (TimerWalkRunning) TimersRegisteredDuringWalk.push_back(this);
  TGrowableArray<CObjectTimer*>& List = GetObjectTimerList();
  for (int i = List.min; i <= List.max; ++i) {
    if (List.at(i) == nullptr) {
      List.at(i) = this;
      return;
    }
  }
  List.at(List.max + 1) = this;
}

void CObjectTimer::unregisterTimer() {
  TGrowableArray<CObjectTimer*>& List = GetObjectTimerList();
  for (int i = List.min; i <= List.max; ++i) {
    if (List.at(i) == this) {
      List.at(i) = nullptr;
      return;
    }
  }
}

void CObjectTimer::tick(int64_t ElapsedMs) {
  ORVEK_TRY {
    if (!Active) return;
    if (RemainingMs > 0) {
      const int64_t Left = int64_t{RemainingMs} - ElapsedMs;
      RemainingMs = Left < 0 ? 0 : static_cast<int>(Left);
    }
    CObjectTimer* const OuterTimer = FiringTimer;
    const bool OuterDeleted = FiringTimerDeleted;
    FiringTimer = this;
    FiringTimerDeleted = false;
    try {
      Target.fire();
    } catch (...) {
      FiringTimer = OuterTimer;
      FiringTimerDeleted = OuterDeleted;
      throw;
    }
    const bool Deleted = FiringTimerDeleted;
    FiringTimer = OuterTimer;
    FiringTimerDeleted = OuterDeleted;
    // The owner's handler may delete the timer; then nothing of it is left
    // to update.
    if (Deleted) return;
    if (RemainingMs == 0) {
      unregisterTimer();
      Active = false;
    }
  }
  ORVEK_CATCH("elapsed", ElapsedMs, "", 0)
}

void TickObjectTimers() {
  int Slot = -1;
  ORVEK_TRY {
    TGUIEventScope Scope;
    const int64_t Now = GetElapsedMilliseconds();
    if (!TickedBefore) {
      PreviousTickClock = Now;
      TickedBefore = true;
    }
    const int64_t ElapsedMs = Now - PreviousTickClock;
    PreviousTickClock = Now;
    struct TWalk {
      TWalk() { TimerWalkRunning = true; }
      ~TWalk() {
        TimerWalkRunning = false;
        TimersRegisteredDuringWalk.clear();
      }
    } Walk;
    // Slots are read anew each time: a handler may delete timers or create
    // new ones (which may grow the list).
    TGrowableArray<CObjectTimer*>& List = GetObjectTimerList();
    for (Slot = List.min; Slot <= List.max; ++Slot) {
      CObjectTimer* Timer = List.at(Slot);
      if (Timer != nullptr && !Timer->isFinished() && !RegisteredDuringWalk(Timer)) Timer->tick(ElapsedMs);
    }
  }
  ORVEK_CATCH("Slot", Slot, "", 0)
}

// ---------------------------------------------------------------------------
// Key shortcuts.

namespace {

TStaticObject<TGrowableArray<TKeyShortcut>> ShortcutList(EStaticSource::GUI, 2, [] {
  return TGrowableArray<TKeyShortcut>(0, 50, 10);
});
int NumberOfShortcuts = 0;

}  // namespace

TGrowableArray<TKeyShortcut>& GetShortcutList() { return *ShortcutList; }
int GetNumberOfShortcuts() { return NumberOfShortcuts; }

void RegisterShortcut(int Key, CGUIComponent* Target, int EventID) {
  ORVEK_TRY {
    TGrowableArray<TKeyShortcut>& List = GetShortcutList();
    for (int i = 0; i < NumberOfShortcuts; ++i) {
      if (List.at(i).Key == Key) {
        List.at(i).Target = TGUIEventTarget{Target, EventID};
        return;
      }
    }
    List.at(NumberOfShortcuts) = TKeyShortcut{Key, TGUIEventTarget{Target, EventID}};
    ++NumberOfShortcuts;
  }
  ORVEK_CATCH2(Key, EventID)
}

void UnregisterShortcut(int Key) {
  ORVEK_TRY {
    TGrowableArray<TKeyShortcut>& List = GetShortcutList();
    for (int i = 0; i < NumberOfShortcuts; ++i) {
      if (List.at(i).Key != Key) continue;
      List.at(i) = List.at(NumberOfShortcuts - 1);
      List.at(NumberOfShortcuts - 1) = TKeyShortcut{};
      --NumberOfShortcuts;
      return;
    }
  }
  ORVEK_CATCH1(Key)
}

int FoldShortcutKey(int Key) {
  Key &= ~GUIKEY_SHIFT;
  if (In(Key & 0x1FF, 'a', 'z')) Key -= 32;
  return Key;
}

bool DispatchShortcut(int Key) {
  int Index = -1;
  ORVEK_TRY {
    TGUIEventScope Scope;
    const int Folded = FoldShortcutKey(Key);
    TGrowableArray<TKeyShortcut>& List = GetShortcutList();
    for (Index = 0; Index < NumberOfShortcuts; ++Index) {
      if (List.at(Index).Key != Folded) continue;
      const TGUIEventTarget Target = List.at(Index).Target;
      Target.fire();
      return true;
    }
    return false;
  }
  ORVEK_CATCH2(Key, Index)
}
