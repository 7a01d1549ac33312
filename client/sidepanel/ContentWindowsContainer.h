// The container window: the slots of one open container's current page,
// four to a row, with a scroll bar, and a paging footer while the container
// is paginated. Objects are dragged into, out of and within it, used, looked
// at and given a context menu; every action becomes a client command.
//
// The window keeps no copy of the container: every draw and every mouse
// action looks the view up again by its container number, so that a view the
// server closed in between only shows no slots.
//
// Beside it stand the object actions that the inventory shares: the drop
// with its count rule, "use with" onto a slot, and the right click with the
// "ClassicControl" scheme.
#pragma once

#include <string>

#include "gui/DialogElements.h"
#include "protocol/Commands.h"
#include "sidepanel/DialogWindow.h"
#include "world/ObjectInstance.h"

class TContainerView;

// Geometry of the container slots.
constexpr int CONTAINER_SLOTS_PER_ROW = 4;
constexpr int CONTAINER_GRID_LEFT = 7;
constexpr int CONTAINER_GRID_TOP = 4;
constexpr int CONTAINER_SLOT_SIZE = 34;
constexpr int CONTAINER_SLOT_PITCH = 37;
constexpr int CONTAINER_MINIMUM_HEIGHT = 41;
constexpr int CONTAINER_FOOTER_HEIGHT = 24;
constexpr int CONTAINER_FOOTER_MARGIN = 2;

// The object chosen for "use with" used on the target (its place, type and
// stack position); a hotkey's object names its data in the stack byte.
void UseWithTarget(int ToX, int ToY, int ToZ, int TargetType, int TargetStackPos);
// The right click on an object at (x, y, z, StackPos) that is already
// stored as looked at and used: Shift looks; with "ClassicControl" Ctrl
// opens the menu and a plain click uses, without it the other way round.
// Using an object that needs a target starts "use with"; WindowIndex is the
// window in which a container opens.
void ClickObject(const TObjectInstance& Object, int x, int y, int z, int StackPos, int WindowIndex, int Modifiers);

class TContainerWindow : public CGUIContentBody {
 public:
  // The slot grid with its scroll bar.
  class TWindowContent : public CGUIComposite {
   public:
    explicit TWindowContent(int _ContainerNumber);

    void setSize(int NewWidth, int NewHeight) override;
    int getMinimumHeight() override;
    void draw(int Surface, int X, int Y) override;
    void updateDrawingList() override;
    bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
    bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
    bool handleRightButtonUp(int X, int Y, int Modifiers) override;
    bool handleMouseAction(int X, int Y, int Action) override;
    bool handleHelpRequest(int X, int Y) override;

    // Rows of the whole page and of the objects on it, x 37 + 7; the
    // minimum height without a view.
    int getFullPageHeight();
    int getPageContentHeight();
    void scrollToTop();
    // The setSize without the rule that the grid never grows beyond a page.
    void setSizeFree(int NewWidth, int NewHeight);

    // The slot under the point, or -1; with FilledOnly only a slot that
    // holds an object.
    int getSlotAt(int X, int Y, bool FilledOnly);
    // The object of a slot of the page; the empty object elsewhere.
    TObjectInstance getObjectAt(int Slot);

    const int ContainerNumber;
    CGUIButtonScrollbar* Scrollbar;

   private:
    int scrollValue() const;
    void placeScrollbar();
  };

  // "Page %d of %d" between the previous and the next page button.
  class TWindowFooter : public CGUIComposite {
   public:
    explicit TWindowFooter(int _ContainerNumber);
    ~TWindowFooter() override;

    void setSize(int NewWidth, int NewHeight) override;
    void draw(int Surface, int X, int Y) override;
    void updateDrawingList() override;
    // 5 asks for the previous page, 6 for the next.
    void handleEvent(int Event) override;

    const int ContainerNumber;
    CGUIDecorateLine* TopLine;
    CGUITextRectangle* PageText;
    CGUIButton* PreviousButton;
    CGUIButton* NextButton;

   private:
    // Adds or removes Button; true when that changed anything.
    bool showButton(CGUIButton* Button, bool Show);
  };

  explicit TContainerWindow(int _ID);
  // Sends the close when the view still exists: the player closed the
  // window. After the server's close the view is gone and nothing is sent.
  ~TContainerWindow() override;

  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumHeight() override;
  int getDefaultHeight() override;
  int getMaximumHeight() override;
  // A change of the view's total count refreshes the body first.
  void draw(int Surface, int X, int Y) override;
  // The footer while paginated; the frame's icon, title and up button.
  void updateDrawingList() override;
  // 3: the frame's "Show higher container" button, once per refresh.
  void handleEvent(int Event) override;
  void scrollToTop();

  const int ID;
  int TotalObjects = 0;
  bool UpAllowed = false;
  TWindowContent* Content;
  TWindowFooter* Footer;
  // What the frame shows as icon and title.
  TObjectInstance ShownIcon;
  std::string ShownName;

 private:
  bool footerShown();
  void layout(int NewWidth, int NewHeight, bool FreeContent);
};

// The view of an open container, or null.
const TContainerView* FindContainerView(int ContainerNumber);
