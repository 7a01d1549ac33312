/*
 * Stacks windows from top to bottom in a column and keeps their heights and positions consistent
 * as they are dragged, resized, minimised, inserted or removed. A window changes its own size
 * first and then calls its column's arrange with a strategy saying what happened; the column
 * moves, resizes or deletes windows in reply. Those replies call setSize on windows again, so the
 * column's Arranging flag makes the nested arrange calls return at once. Free height is the column
 * height less the current window heights; the value last recorded in ReservedHeight tells a later
 * shrink how much space has been gained.
 */
#include "sidepanel/DialogWindow.h"

#include <algorithm>
#include <vector>

#include "graphics/Surface.h"
#include "support/MyException.h"
#include "support/Preferences.h"

namespace {

// The skins of a titled window's frame.
constexpr int FRAME_TOP_LEFT = 165;
constexpr int FRAME_TOP_RIGHT = 166;
constexpr int FRAME_BOTTOM_LEFT = 167;
constexpr int FRAME_BOTTOM_RIGHT = 168;
constexpr int FRAME_TOP = 169;
constexpr int FRAME_BOTTOM = 170;
constexpr int FRAME_LEFT = 171;
constexpr int FRAME_RIGHT = 172;
// The skins of a column's free area.
constexpr int FREE_TOP_LEFT = 31;
constexpr int FREE_TOP_RIGHT = 32;
constexpr int FREE_BOTTOM_LEFT = 33;
constexpr int FREE_BOTTOM_RIGHT = 34;
constexpr int FREE_LEFT = 35;
constexpr int FREE_RIGHT = 36;
constexpr int FREE_TOP = 37;
constexpr int FREE_BOTTOM = 38;
// The title bar's height, where a double click minimises.
constexpr int TITLE_BAR_HEIGHT = 15;

// The column that holds Window, or null.
CDialogWindow* ColumnOf(CGUIComponent* Window) { return dynamic_cast<CDialogWindow*>(Window->Parent); }

// The windows of a column, top-down.
std::vector<CGUIComponent*> WindowsOf(CGUIComposite& Column) {
  // Copied pointers let a caller keep walking while resizes unlink windows, but they stay usable
  // only as long as the windows themselves are not destroyed.
  std::vector<CGUIComponent*> List;
  for (CGUIComponent* Window = Column.FirstChild; Window != nullptr; Window = Window->Next) List.push_back(Window);
  return List;
}

// X and Y are relative to the parent. A child at offset 5 with width 10 is hit from 5 to 14. Null
// counts as a miss, so callers can pass resizers that a fixed-size window does not have.
bool InsideChild(CGUIComponent* Child, int X, int Y) {
  return Child != nullptr && In(X - Child->OffsetX, 0, Child->Width - 1) &&
         In(Y - Child->OffsetY, 0, Child->Height - 1);
}

// Arranging is set for the life of one strategy, also when it fails.
class TArrangingGuard {
 public:
  explicit TArrangingGuard(bool& Flag) : Flag(Flag) { Flag = true; }
  // Clears the flag instead of restoring an earlier value, which suffices because arrange builds
  // the guard only after finding the flag false.
  ~TArrangingGuard() { Flag = false; }

 private:
  bool& Flag;
};

}  // namespace

// Body.height is subtracted because it is an offset from the window's bottom edge: with y at 16
// and height at -4 the frame takes 20, and a window of 200 leaves 180 for the body.
int GetContentWindowFrameHeight() {
  return SkinProperties.ContentWindow.Body.y - SkinProperties.ContentWindow.Body.height;
}

// ---------------------------------------------------------------------------
// Window without title bar.

CSimpleContentWindow::CSimpleContentWindow(int _Identifier, bool _DrawBackground)
    : CGenericContentWindow(_Identifier), DrawBackground(_DrawBackground) {}

void CSimpleContentWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    if (DrawBackground) {
      ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "", 0);
      ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "y", Y, "", 0);
      DrawSkin(Surface, X, Y, Width, Height, SIDE_BACKGROUND_SKIN, 0, BackgroundOffset);
    }
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH1(Surface)
}

// The background offset follows the window's place in the column, so the pattern does not restart
// at its top edge. With a tile of 96, a window at 100 starts at row 4. The second modulo handles
// negative offsets, where C++ gives a negative remainder: -10 becomes 86.
void CSimpleContentWindow::updateDrawingList() {
  ORVEK_TRY {
    CGUIComposite::updateDrawingList();
    const int Tile = SkinHeight(SIDE_BACKGROUND_SKIN) > 0 ? SkinHeight(SIDE_BACKGROUND_SKIN) : 96;
    BackgroundOffset = ((OffsetY % Tile) + Tile) % Tile;
  }
  ORVEK_CATCH0()
}

// Y is relative to the window, so adding its distance from DragStartY keeps the grabbed point
// under the mouse: a window at 50 grabbed at 5, with the mouse now at 12, goes to 57. The result
// is held inside the column before arrange reorders the neighbours around it.
bool CSimpleContentWindow::handleMouseMove(int X, int Y) {
  ORVEK_TRY {
    if (!Dragging) return CGUIComposite::handleMouseMove(X, Y);
    int NewY = OffsetY + Y - DragStartY;
    NewY = std::max(NewY, 0);
    CDialogWindow* Column = ColumnOf(this);
    if (Column != nullptr) NewY = std::min(NewY, Column->Height - Height);
    setPosition(OffsetX, NewY);
    if (Column != nullptr) Column->arrange(ARRANGE_DRAG, this);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Children get the press first; a press that none of them takes starts a drag. DragStartY is the
// grab point that handleMouseMove measures from.
bool CSimpleContentWindow::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonDown(X, Y, Modifiers)) return true;
    Dragging = true;
    captureMouse(nullptr);
    DragStartY = Y;
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Passing null to ARRANGE_DRAG ends the column's drag: it forgets the dragged window and restacks
// with no exception, which snaps this window into its slot.
bool CSimpleContentWindow::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (!Dragging) return CGUIComposite::handleLeftButtonUp(X, Y, Modifiers);
    releaseMouse(nullptr);
    if (CDialogWindow* Column = ColumnOf(this)) Column->arrange(ARRANGE_DRAG, nullptr);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Dragging is cleared here and not in the button handler, so a drag also ends when the mouse is
// released by another route.
void CSimpleContentWindow::releaseMouse(CGUIComponent* Component) {
  Dragging = false;
  CGUIComposite::releaseMouse(Component);
}

// ---------------------------------------------------------------------------
// Body and titled window.

void CGUIContentBody::draw(int Surface, int X, int Y) {
  if (!Minimized) CGUIComposite::draw(Surface, X, Y);
}

// The eight drawing entries are the frame pieces that updateDrawingList fills. The body is
// required, since setSize and getMinimumHeight use it without a null test. The window takes over
// the body and deletes it if it is detached at the end.
CContentWindow::CContentWindow(int _Identifier, CGUIContentBody* _Body, bool Resizable, bool _DrawBackground)
    : CSimpleContentWindow(_Identifier, _DrawBackground), Body(_Body) {
  ORVEK_TRY {
    allocateDrawingList(8);
    ORVEK_CHECK_TEXT(_Body != nullptr, "_Body!=NULL", "", 0, "", 0);
    addChildFirst(Body);
    if (Resizable) {
      GripResizer = new CGUIResizer(this, false);
      EdgeResizer = new CGUIResizer(this, true);
      addChildLast(GripResizer);
      addChildLast(EdgeResizer);
    }
  }
  ORVEK_CATCH1(_Identifier)
}

CContentWindow::~CContentWindow() {
  try {
    // The body's height is stored, without the frame. It remains meaningful for a minimised
    // window, because setSize does not touch the body in that state.
    if (Body != nullptr && (Identifier == SKILLS_WINDOW || Identifier == BATTLE_WINDOW || Identifier == VIP_WINDOW))
      SetContentWindowHeight(Identifier, Body->getHeight());
  } catch (...) {
    // A height that cannot be stored is not kept.
  }
  // Parts still attached are left to the composite. The others have no parent to delete them: a
  // hidden extra button, or the body and resizers of a minimised window.
  for (CGUIComponent* Part :
       {static_cast<CGUIComponent*>(ExtraButton), static_cast<CGUIComponent*>(CloseButton),
        static_cast<CGUIComponent*>(MinimizeButton), Icon, Title, static_cast<CGUIComponent*>(Body),
        static_cast<CGUIComponent*>(GripResizer), static_cast<CGUIComponent*>(EdgeResizer)})
    if (Part != nullptr && Part->Parent != this) delete Part;
}

void CContentWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CDialogWindow* Column = ColumnOf(this);
    int Change = 0;
    if (IsMinimized) {
      // A minimised window ignores the requested height, so a column that resizes it can change
      // its width but not open it.
      CGUIComponent::setSize(NewWidth, GetContentWindowFrameHeight());
    } else {
      // The direction is taken from the request before it is raised to the minimum. It selects the
      // strategy below; a minimised window keeps 0 and merely restacks, so its neighbours do not
      // grow into the space it gives up.
      Change = NewHeight < Height ? -1 : NewHeight > Height ? 1 : 0;
      NewHeight = std::max(NewHeight, getMinimumHeight());
      CGUIComponent::setSize(NewWidth, NewHeight);
      const TRect& Place = SkinProperties.ContentWindow.Body;
      setChildGeometry(Body, Place.x, Place.y, Place.width, Place.height);
      // The window follows a body that keeps a height of its own.
      const int FittedWidth = Body->getWidth() + Place.x - Place.width;
      // Reverses the placement of the body. With a frame of 20, a request for 200 offers the body
      // 180; if the body settles at 120, the window becomes 140.
      const int FittedHeight = std::max(Body->getHeight() + GetContentWindowFrameHeight(), getMinimumHeight());
      CGUIComponent::setSize(FittedWidth, FittedHeight);
      const TRect& Grip = SkinProperties.ContentWindow.ResizeGrip;
      const TRect& Edge = SkinProperties.ContentWindow.ResizeEdge;
      if (GripResizer != nullptr) setChildGeometry(GripResizer, Grip.x, Grip.y, Grip.width, Grip.height);
      if (EdgeResizer != nullptr) setChildGeometry(EdgeResizer, Edge.x, Edge.y, Edge.width, Edge.height);
    }
    updateDrawingList();
    if (Column != nullptr) {
      if (Change < 0)
        Column->arrange(ARRANGE_SHRUNK, this);
      else if (Change > 0)
        Column->arrange(ARRANGE_GROWN, this);
      else
        Column->arrange(ARRANGE_RESTACK, nullptr);
      // Growing may not find enough room, so the column is fitted afterwards in each case. Fitting
      // can remove this very window, which is why no member is used after this call.
      Column->arrange(ARRANGE_FIT, nullptr);
    }
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

// While minimised, this equals the actual height, so makeRoom passes over the window as having
// nothing to give.
int CContentWindow::getMinimumHeight() {
  return GetContentWindowFrameHeight() + (IsMinimized ? 0 : Body->getMinimumHeight());
}

// Corners are entered without a size and edges are stretched between them: a width of 176 with
// corners of 5 gives a top edge of 166. Zero for both width and height marks an unstretched piece,
// so the last loop must leave those entries alone while it blanks edges that came out at zero or
// less.
void CContentWindow::updateDrawingList() {
  ORVEK_TRY {
    CSimpleContentWindow::updateDrawingList();
    const auto W = [](int Skin) { return SkinWidth(Skin); };
    const auto H = [](int Skin) { return SkinHeight(Skin); };
    TDrawingListEntry* E = DrawingList.get();
    E[0] = TDrawingListEntry(FRAME_TOP_LEFT, 0, 0);
    E[1] = TDrawingListEntry(FRAME_TOP, W(FRAME_TOP_LEFT), 0, Width - W(FRAME_TOP_LEFT) - W(FRAME_TOP_RIGHT),
                             H(FRAME_TOP));
    E[2] = TDrawingListEntry(FRAME_TOP_RIGHT, Width - W(FRAME_TOP_RIGHT), 0);
    E[3] = TDrawingListEntry(FRAME_LEFT, 0, H(FRAME_TOP_LEFT), W(FRAME_LEFT),
                             Height - H(FRAME_TOP_LEFT) - H(FRAME_BOTTOM_LEFT));
    E[4] = TDrawingListEntry(FRAME_RIGHT, Width - W(FRAME_RIGHT), H(FRAME_TOP), W(FRAME_RIGHT),
                             Height - H(FRAME_TOP_RIGHT) - H(FRAME_BOTTOM_RIGHT));
    E[5] = TDrawingListEntry(FRAME_BOTTOM_LEFT, 0, Height - H(FRAME_BOTTOM_LEFT));
    E[6] = TDrawingListEntry(FRAME_BOTTOM, W(FRAME_BOTTOM_LEFT), Height - H(FRAME_BOTTOM),
                             Width - W(FRAME_BOTTOM_LEFT) - W(FRAME_BOTTOM_RIGHT), H(FRAME_BOTTOM));
    E[7] = TDrawingListEntry(FRAME_BOTTOM_RIGHT, Width - W(FRAME_BOTTOM_RIGHT), Height - H(FRAME_BOTTOM_RIGHT));
    // A stretched piece without room draws nothing.
    for (int i = 0; i < 8; ++i)
      if ((E[i].width != 0 || E[i].height != 0) && (E[i].width <= 0 || E[i].height <= 0)) E[i] = {};
  }
  ORVEK_CATCH0()
}

bool CContentWindow::handleMouseMove(int X, int Y) {
  ORVEK_TRY {
    if (!IsMinimized && Capture == nullptr) {
      // Resizers are asked ahead of the other children, but not while a child holds the mouse,
      // since that child must go on receiving the moves.
      for (CGUIResizer* Resizer : {GripResizer, EdgeResizer})
        if (InsideChild(Resizer, X, Y) && Resizer->handleMouseMove(X - Resizer->OffsetX, Y - Resizer->OffsetY))
          return true;
    }
    return CSimpleContentWindow::handleMouseMove(X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

bool CContentWindow::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (!IsMinimized) {
      TGUIEventScope Scope;
      // A press on a resizer has to be taken before the base handler sees it, because the base
      // turns an unclaimed press into a drag of the window.
      for (CGUIResizer* Resizer : {GripResizer, EdgeResizer})
        if (InsideChild(Resizer, X, Y) &&
            Resizer->handleLeftButtonDown(X - Resizer->OffsetX, Y - Resizer->OffsetY, Modifiers))
          return true;
    }
    return CSimpleContentWindow::handleLeftButtonDown(X, Y, Modifiers);
  }
  ORVEK_CATCH2(X, Y)
}

// Children come first, so a double click on a button does not also toggle the window. Otherwise Y
// 14 toggles it and Y 15 does nothing, yet both count as handled. The scope keeps the window alive
// if a handler closes it on the way.
bool CContentWindow::handleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    TGUIEventScope Scope;
    if (CGUIComposite::handleLeftButtonDoubleClick(X, Y, Modifiers)) return true;
    if (Y < TITLE_BAR_HEIGHT) handleEvent(9);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Event 10 closes and 9 toggles; these are the numbers that NewCloseButton and NewMinimizeButton
// give to their buttons, so they must change together.
void CContentWindow::handleEvent(int Event) {
  ORVEK_TRY {
    TGUIEventScope Scope;
    if (Event == 10) {
      // The window goes with the event scope; it is not touched afterwards.
      if (Parent != nullptr) Parent->deleteChild(this);
    } else if (Event == 9) {
      if (IsMinimized)
        maximize();
      else
        minimize();
    }
  }
  ORVEK_CATCH1(Event)
}

// The flag is set before setSize so that the frame-only branch runs, and the height is saved
// before setSize overwrites it. Body and resizers are detached, not deleted: the members still
// point to them for maximize, and the destructor deletes them if the window closes in this state.
void CContentWindow::minimize() {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(!IsMinimized, "IsMinimized==false", "", 0, "", 0);
    IsMinimized = true;
    SavedHeight = Height;
    Body->onMinimize();
    for (CGUIComponent* Part : {static_cast<CGUIComponent*>(GripResizer), static_cast<CGUIComponent*>(EdgeResizer),
                                static_cast<CGUIComponent*>(Body)})
      if (Part != nullptr && Part->Parent == this) removeChild(Part);
    if (MinimizeButton != nullptr) MinimizeButton->setSkins(MAXIMIZE_SKIN_UP, MAXIMIZE_SKIN_DOWN);
    setSize(Width, GetContentWindowFrameHeight());
  }
  ORVEK_CATCH0()
}

// The flag is cleared and the parts are attached again before setSize, which then places them.
// Going from a frame of 20 back to a saved 200 counts as growth, so the column takes room from
// other windows; if it finds too little, the window ends up lower than before.
void CContentWindow::maximize() {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(IsMinimized, "IsMinimized==true", "", 0, "", 0);
    IsMinimized = false;
    Body->onMaximize();
    for (CGUIComponent* Part : {static_cast<CGUIComponent*>(Body), static_cast<CGUIComponent*>(GripResizer),
                                static_cast<CGUIComponent*>(EdgeResizer)})
      if (Part != nullptr && Part->Parent == nullptr) addChildLast(Part);
    if (MinimizeButton != nullptr) MinimizeButton->setSkins(MINIMIZE_SKIN_UP, MINIMIZE_SKIN_DOWN);
    setSize(Width, SavedHeight);
  }
  ORVEK_CATCH0()
}

// The slot owns its part: the old one is destroyed before the new one is stored, so the same part
// must not be passed twice. Null just empties the slot. A place with zero width and height sets
// the position and leaves the part its own size.
template <typename T>
void CContentWindow::setPart(T*& Slot, T* Part, TRect Place) {
  if (Slot != nullptr) {
    // A hidden extra button is no longer a child, so it is deleted directly.
    if (Slot->Parent == this)
      deleteChild(Slot);
    else
      delete Slot;
  }
  Slot = Part;
  if (Part == nullptr) return;
  addChildFirst(Part);
  if (Place.width == 0 && Place.height == 0)
    setChildPosition(Part, Place.x, Place.y);
  else
    setChildGeometry(Part, Place.x, Place.y, Place.width, Place.height);
}

void CContentWindow::setCloseButton(CGUIButton* Button) {
  const TPoint& P = SkinProperties.ContentWindow.CloseButton;
  // Zero width and height make setPart keep the button's own size; the icon and title pass a full
  // rectangle instead.
  setPart(CloseButton, Button, TRect{P.x, P.y, 0, 0});
}

void CContentWindow::setMinimizeButton(CGUIButton* Button) {
  const TPoint& P = SkinProperties.ContentWindow.MinimizeButton;
  setPart(MinimizeButton, Button, TRect{P.x, P.y, 0, 0});
}

void CContentWindow::setExtraButton(CGUIButton* Button) {
  const TPoint& P = SkinProperties.ContentWindow.ExtraButton;
  setPart(ExtraButton, Button, TRect{P.x, P.y, 0, 0});
}

void CContentWindow::setIcon(CGUIComponent* Component) { setPart(Icon, Component, SkinProperties.ContentWindow.Icon); }

void CContentWindow::setTitle(CGUIComponent* Component) {
  setPart(Title, Component, SkinProperties.ContentWindow.Title);
}

void CContentWindow::showExtraButton() {
  // The parent test makes repeated calls harmless and skips windows without such a button. The
  // position is set again because the button is newly attached.
  if (ExtraButton != nullptr && ExtraButton->Parent == nullptr) {
    addChildFirst(ExtraButton);
    const TPoint& P = SkinProperties.ContentWindow.ExtraButton;
    setChildPosition(ExtraButton, P.x, P.y);
  }
}

void CContentWindow::hideExtraButton() {
  // Detaches the button but keeps the pointer, so the window still owns it and showExtraButton can
  // bring it back.
  if (ExtraButton != nullptr && ExtraButton->Parent == this) removeChild(ExtraButton);
}

CGUIButton* NewCloseButton(CGUIComponent* Window) {
  return new CGUIButton(CLOSE_SKIN_UP, CLOSE_SKIN_DOWN, "Close this window", false, 0, 0, Window, 10);
}

CGUIButton* NewMinimizeButton(CGUIComponent* Window) {
  return new CGUIButton(MINIMIZE_SKIN_UP, MINIMIZE_SKIN_DOWN, "Maximise or minimise window", false, 0, 0, Window, 9);
}

CGUIComponent* NewWindowTitle(const char* Text) {
  return new CGUITextRectangle(SkinProperties.ContentWindow.TitleStyle, Text, 0, 0);
}

// ---------------------------------------------------------------------------
// Column.

CDialogWindow::CDialogWindow() {
  // Nine entries hold the free area's four corners, four edges and background, the most that
  // updateDrawingList adds.
  allocateDrawingList(9);
  CGUIComponent::setSize(SkinProperties.ContentWindowWidth, 0);
}

// The child is linked first, because its setSize finds the column through Parent. Passing its own
// height changes just the width, and the size call also makes a titled window restack and fit the
// column.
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

// The dragged pointer is dropped first so that draw cannot use a destroyed window. Restacking then
// closes the gap; when a strategy itself deletes the window, that call returns at once and the
// strategy restacks.
void CDialogWindow::deleteChild(CGUIComponent* Child) {
  ORVEK_TRY {
    if (Child == DraggedWindow) DraggedWindow = nullptr;
    CGUIComposite::deleteChild(Child);
    arrange(ARRANGE_RESTACK, nullptr);
  }
  ORVEK_CATCH0()
}

// ColumnHeight is stored before the windows are resized, because their setSize calls already fit
// the column against it.
void CDialogWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    ColumnWidth = NewWidth;
    ColumnHeight = NewHeight;
    // A window's resize may delete other windows (its arrange fits the
    // column): they are destroyed only after the walk, which skips them.
    TGUIEventScope Scope;
    for (CGUIComponent* Window : WindowsOf(*this))
      if (Window->Parent == this) Window->setSize(NewWidth, Window->getHeight());
    arrange(ARRANGE_FIT, nullptr);
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

int CDialogWindow::getMinimumWidth() { return SkinProperties.ContentWindowWidth; }

// Adds up the present heights, not the minimum ones. Free height is calculated from this sum, so
// using the windows' minimums here would break the arranging.
int CDialogWindow::getMinimumHeight() {
  int Sum = 0;
  for (CGUIComponent* Window = FirstChild; Window != nullptr; Window = Window->Next) Sum += Window->getHeight();
  return Sum;
}

void CDialogWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    int SlotY = 0;
    for (CGUIComponent* Window = FirstChild; Window != nullptr; Window = Window->Next) {
      // The dragged window's slot is painted black and the window itself is drawn last, above its
      // neighbours and the free area.
      if (Window == DraggedWindow)
        GetCurrentSurface()->FillRectangle(Surface, TRect{X, Y + SlotY, Width, Window->getHeight()}, 0, 0, 0, 255);
      else
        Window->draw(Surface, X + Window->OffsetX, Y + Window->OffsetY);
      // Advances for the dragged window too, since its slot stays reserved.
      SlotY += Window->getHeight();
    }
    CGUIComponent::draw(Surface, X, Y);
    if (DraggedWindow != nullptr) DraggedWindow->draw(Surface, X + DraggedWindow->OffsetX, Y + DraggedWindow->OffsetY);
  }
  ORVEK_CATCH1(Surface)
}

// Frames the free area below the last window. When space is short, the top pieces win and the
// bottom ones get the rest: with 10 free, a top of 6 and a bottom of 8, the bottom piece is cut to
// 4.
void CDialogWindow::updateDrawingList() {
  ORVEK_TRY {
    for (int i = 0; i < DrawingListLength; ++i) DrawingList[static_cast<size_t>(i)] = {};
    const int Free = getFreeHeight();
    if (Free <= 0) return;
    const int Top = Height - Free;
    const auto W = [](int Skin) { return SkinWidth(Skin); };
    const auto H = [](int Skin) { return SkinHeight(Skin); };
    int N = 0;
    const auto Add = [&](int Skin, int X, int Y, int PieceWidth, int PieceHeight, int SourceY = 0) {
      // Pieces without area take no entry, so the used entries stay together at the front of the
      // list.
      if (PieceWidth <= 0 || PieceHeight <= 0) return;
      TDrawingListEntry Entry(Skin, X, Y, PieceWidth, PieceHeight);
      Entry.srcy = SourceY;
      DrawingList[static_cast<size_t>(N++)] = Entry;
    };
    Add(FREE_TOP_LEFT, 0, Top, W(FREE_TOP_LEFT), std::min(Free, H(FREE_TOP_LEFT)));
    Add(FREE_TOP, W(FREE_TOP_LEFT), Top, Width - W(FREE_TOP_LEFT) - W(FREE_TOP_RIGHT), std::min(Free, H(FREE_TOP)));
    Add(FREE_TOP_RIGHT, Width - W(FREE_TOP_RIGHT), Top, W(FREE_TOP_RIGHT), std::min(Free, H(FREE_TOP_RIGHT)));
    int Low = std::min(H(FREE_BOTTOM_LEFT), Free - H(FREE_TOP_LEFT));
    Add(FREE_BOTTOM_LEFT, 0, Height - Low, W(FREE_BOTTOM_LEFT), Low);
    Low = std::min(H(FREE_BOTTOM), Free - H(FREE_TOP));
    Add(FREE_BOTTOM, W(FREE_BOTTOM_LEFT), Height - Low, Width - W(FREE_BOTTOM_LEFT) - W(FREE_BOTTOM_RIGHT), Low);
    Low = std::min(H(FREE_BOTTOM_RIGHT), Free - H(FREE_TOP_RIGHT));
    Add(FREE_BOTTOM_RIGHT, Width - W(FREE_BOTTOM_RIGHT), Height - Low, W(FREE_BOTTOM_RIGHT), Low);
    Add(FREE_LEFT, 0, Top + H(FREE_TOP_LEFT), W(FREE_LEFT), Free - H(FREE_TOP_LEFT) - H(FREE_BOTTOM_LEFT));
    const int Tile = H(SIDE_BACKGROUND_SKIN) > 0 ? H(SIDE_BACKGROUND_SKIN) : 1;
    Add(SIDE_BACKGROUND_SKIN, W(FREE_LEFT), Top + H(FREE_TOP), Width - W(FREE_LEFT) - W(FREE_RIGHT),
        Free - H(FREE_TOP) - H(FREE_BOTTOM), Top % Tile);
    Add(FREE_RIGHT, Width - W(FREE_RIGHT), Top + H(FREE_TOP_RIGHT), W(FREE_RIGHT),
        Free - H(FREE_TOP_RIGHT) - H(FREE_BOTTOM_RIGHT));
  }
  ORVEK_CATCH0()
}

// A call made while a strategy runs is ignored, so a strategy must leave heights and positions
// consistent by itself. Work is the window that caused the change; it is required for shrinking
// and inserting, and null during a drag means the drag is over.
void CDialogWindow::arrange(int Strategy, CGenericContentWindow* Work) {
  ORVEK_TRY {
    if (Arranging) return;
    {
      TArrangingGuard Guard(Arranging);
      switch (Strategy) {
        case ARRANGE_DRAG:
          reorderDraggedWindow(Work);
          restackWindows(true);
          break;
        case ARRANGE_GROWN:
          restackWindows(false);
          makeRoom();
          break;
        case ARRANGE_SHRUNK:
          ORVEK_CHECK_TEXT(Work != nullptr, "Work!=NULL", "", 0, "", 0);
          // Stops getFreeHeight from overwriting ReservedHeight, which growWindows needs as the
          // free height from before the shrink. Recording resumes after the drawing list is
          // updated.
          RecordFreeHeight = false;
          restackWindows(false);
          growWindows(Work);
          restackWindows(false);
          break;
        case ARRANGE_FIT:
          restackWindows(false);
          fitWindows();
          break;
        case ARRANGE_INSERT:
          ORVEK_CHECK_TEXT(Work != nullptr, "Work!=NULL", "", 0, "", 0);
          // Room is made before Work is linked, because the free height counts linked windows and
          // would otherwise include Work itself.
          insertWindow(Work);
          addChildLast(Work);
          restackWindows(false);
          break;
        case ARRANGE_RESTACK: restackWindows(false); break;
        default: throw TMyException(__FILE__, __LINE__, "unknown strategy", "Strategy", Strategy, "", 0, "");
      }
      updateDrawingList();
      RecordFreeHeight = true;
    }
  }
  ORVEK_CATCH1(Strategy)
}

// Negative when the windows are too high: 300 less 320 gives -20. Reading it also records the
// value unless recording is off, so a call has an effect on the next shrink.
int CDialogWindow::getFreeHeight() {
  const int Free = ColumnHeight - getMinimumHeight();
  if (RecordFreeHeight) ReservedHeight = Free;
  return Free;
}

// With KeepDragged, the dragged window stays where the mouse put it, but its height is still
// counted, leaving a gap for it.
void CDialogWindow::restackWindows(bool KeepDragged) {
  int Y = StackTop;
  for (CGUIComponent* Window = FirstChild; Window != nullptr; Window = Window->Next) {
    if (!KeepDragged || Window != DraggedWindow) Window->setPosition(StackLeft, Y);
    Y += Window->getHeight();
  }
}

// Work changes places when its top edge rises above the middle of the window before it, or its
// bottom edge drops below the middle of the one after it. A previous window at 0 with height 100
// is passed once Work is above 50; a following one at 200 with height 60 once Work's bottom
// exceeds 230.
void CDialogWindow::reorderDraggedWindow(CGenericContentWindow* Work) {
  ORVEK_TRY {
    DraggedWindow = Work;
    if (Work == nullptr) return;
    CGUIComponent* Previous = nullptr;
    CGUIComponent* Search = FirstChild;
    while (Search != nullptr && Search != Work) {
      Previous = Search;
      Search = Search->Next;
    }
    ORVEK_CHECK_TEXT(Search != nullptr, "Search!=NULL", "", 0, "", 0);
    CGUIComponent* Following = Work->Next;
    if (Previous != nullptr && Work->OffsetY < Previous->OffsetY + Previous->Height / 2) swapChildren(Previous, Work);
    if (Following != nullptr && Work->OffsetY + Work->Height > Following->OffsetY + Following->Height / 2)
      swapChildren(Work, Following);
  }
  ORVEK_CATCH0()
}

// Takes missing height from the lowest window that is above its minimum, then moves upwards. If 30
// are missing and the bottom window is 80 with a minimum of 60, it gives 20 and the next round
// takes 10 from a window higher up.
bool CDialogWindow::makeRoom() {
  ORVEK_TRY {
    for (;;) {
      const int Free = getFreeHeight();
      if (Free >= 0) return true;
      const int Need = -Free;
      const std::vector<CGUIComponent*> Windows = WindowsOf(*this);
      size_t Index = Windows.size();
      while (Index > 0 && Windows[Index - 1]->getHeight() == Windows[Index - 1]->getMinimumHeight()) --Index;
      // Every window is at its minimum. Nothing is deleted here; that is left to fitWindows.
      if (Index == 0) return false;
      CGUIComponent* Window = Windows[Index - 1];
      const int DeltaHeight = std::min(Need, Window->getHeight() - Window->getMinimumHeight());
      ORVEK_CHECK_TEXT(DeltaHeight > 0, "DeltaHeight>0", "DeltaHeight", DeltaHeight, "", 0);
      Window->setSize(Window->getWidth(), Window->getHeight() - DeltaHeight);
      // The windows below close the gap here, since ARRANGE_GROWN does not restack after this
      // method.
      for (size_t Below = Index; Below < Windows.size(); ++Below)
        Windows[Below]->setPosition(Windows[Below]->OffsetX, Windows[Below]->OffsetY - DeltaHeight);
    }
  }
  ORVEK_CATCH0()
}

// Hands out the column height from the top, so upper windows keep theirs and lower ones are cut or
// removed. A column of 300 with windows of 120, 100 and 150 leaves 80 for the last: it is cut to
// 80 if its minimum allows, otherwise removed if it may be.
void CDialogWindow::fitWindows() {
  int Remaining = ColumnHeight;
  bool Removed = false;
  CGUIComponent* Window = FirstChild;
  while (Window != nullptr) {
    // Taken first: deleting the window unlinks it.
    CGUIComponent* Following = Window->Next;
    if (Remaining >= Window->getHeight()) {
      Remaining -= Window->getHeight();
      Window = Following;
      continue;
    }
    CGUIComponent* Victim = nullptr;
    if (Remaining < Window->getMinimumHeight() && Window->isRemovable()) {
      Victim = Window;
    } else {
      Window->setSize(ColumnWidth, Remaining);
      Window->updateDrawingList();
      // The window may refuse the height it was offered, so the result is measured again. One that
      // cannot be removed stays and can push Remaining below zero.
      if (Remaining < Window->getHeight() && Window->isRemovable())
        Victim = Window;
      else
        Remaining -= Window->getHeight();
    }
    if (Victim != nullptr) {
      Removed = true;
      // A removed window uses up no height, so a smaller one further down may still fit.
      deleteChild(Victim);
    }
    Window = Following;
  }
  Arranging = false;
  if (Removed) restackWindows(false);
}

// Work settles for the free height, or for its minimum if less is free. With 30 free and Work at
// 120, minimum 60, the target is 60. A last window of 100 with minimum 80 gives 20, which is not
// enough; if removable it goes, 130 are free and Work keeps its 120.
void CDialogWindow::insertWindow(CGenericContentWindow* Work) {
  ORVEK_TRY {
    int Free = ColumnHeight - getMinimumHeight();
    if (Free < Work->getHeight()) {
      const int Target = std::max(Free, Work->getMinimumHeight());
      CGUIComponent* Window = getLastChild();
      while (Window != nullptr && Free < Target) {
        CGUIComponent* Previous = Window->getPrevious();
        const int OldHeight = Window->getHeight();
        Window->setSize(Window->getWidth(), OldHeight - (Target - Free));
        // Counts what the window really gave, as its minimum may stop it early.
        Free += OldHeight - Window->getHeight();
        if (Free >= Target || !Window->isRemovable()) break;
        Free += Window->getHeight();
        deleteChild(Window);
        Window = Previous;
      }
    }
    Work->setSize(Work->getWidth(), std::min(Free, Work->getHeight()));
  }
  ORVEK_CATCH0()
}

// Offers the height gained since the last recording to the windows below Work, lowest first. If 10
// were free before and 50 are now, 40 are handed out and the earlier 10 stay free. With Work at
// the bottom, the gain simply becomes free area.
void CDialogWindow::growWindows(CGenericContentWindow* Work) {
  ORVEK_TRY {
    if (getLastChild() == Work) return;
    int Extra = getFreeHeight() - ReservedHeight;
    CGUIComponent* Window = getLastChild();
    while (Window != nullptr && Extra > 0 && Window != Work) {
      const int OldHeight = Window->getHeight();
      Window->setSize(Window->getWidth(), OldHeight + Extra);
      // A window may take less than offered; the rest passes to the one above it.
      Extra -= Window->getHeight() - OldHeight;
      Window = Window->getPrevious();
    }
  }
  ORVEK_CATCH0()
}

CGenericContentWindow* CDialogWindow::FindContentWindow(int Identifier) {
  for (CGUIComponent* Window = FirstChild; Window != nullptr; Window = Window->Next) {
    auto* Content = dynamic_cast<CGenericContentWindow*>(Window);
    if (Content != nullptr && Content->Identifier == Identifier) return Content;
  }
  return nullptr;
}

// Stores the open windows from top to bottom, leaving out identifiers from CONTAINER_WINDOW
// upwards. The small inventory is stored as the full one when KeepFullInventory is set.
void CDialogWindow::SaveContentWindowLayout(bool KeepFullInventory) {
  ORVEK_TRY {
    for (CGUIComponent* Window = FirstChild; Window != nullptr; Window = Window->Next) {
      auto* Content = dynamic_cast<CGenericContentWindow*>(Window);
      if (Content == nullptr || Content->Identifier >= CONTAINER_WINDOW) continue;
      if (Content->Identifier == SMALLINVENTORY_WINDOW)
        AddOpenDialog(KeepFullInventory ? INVENTORY_WINDOW : SMALLINVENTORY_WINDOW);
      else
        AddOpenDialog(Content->Identifier);
    }
  }
  ORVEK_CATCH1(KeepFullInventory)
}
