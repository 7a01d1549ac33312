// The columns of the side panel and the windows they stack: the content
// windows (a plain identifier, a window without title bar that can be dragged
// within its column, and the titled window around a body with its close and
// minimise buttons and resize handles) and the column that stacks them from
// the top, keeps them as wide as itself, reorders them by dragging and makes
// room by its arrange strategies when a window opens, grows or shrinks.
#pragma once

#include "gui/DialogElements.h"
#include "gui/GUI.h"

// The identifier of every side window.
enum EContentWindowID : int {
  INVENTORY_WINDOW = 1,
  SMALLINVENTORY_WINDOW = 2,
  AUTOMAP_WINDOW = 3,
  STATUS_WINDOW = 4,
  BUTTON_WINDOW = 5,
  SKILLS_WINDOW = 6,
  BATTLE_WINDOW = 7,
  TRADE_WINDOW = 8,
  VIP_WINDOW = 9,
  NPCTRADE_WINDOW = 10,
  PREMIUM_WINDOW = 12,
  UNJUSTPOINTS_WINDOW = 13,
  CONTAINER_WINDOW = 64,  // plus the container number
};

// The arrange strategies of a column.
enum EArrangeStrategy : int {
  ARRANGE_DRAG = 1,
  ARRANGE_GROWN = 2,
  ARRANGE_SHRUNK = 4,
  ARRANGE_FIT = 8,
  ARRANGE_INSERT = 16,
  ARRANGE_RESTACK = 32,
};

// The skins of a titled window's buttons.
constexpr int CLOSE_SKIN_UP = 173;
constexpr int CLOSE_SKIN_DOWN = 174;
constexpr int CLOSE_SKIN_DISABLED = 175;
constexpr int MINIMIZE_SKIN_UP = 176;
constexpr int MINIMIZE_SKIN_DOWN = 177;
constexpr int MAXIMIZE_SKIN_UP = 178;
constexpr int MAXIMIZE_SKIN_DOWN = 179;
constexpr int EXTRA_SKIN_UP = 161;
constexpr int EXTRA_SKIN_DOWN = 162;
// The side panel's tiled background.
constexpr int SIDE_BACKGROUND_SKIN = 7;

class CGUIContentBody;

// The root of every side window: only its identifier.
class CGenericContentWindow : public CGUIComposite {
 public:
  explicit CGenericContentWindow(int _Identifier) : Identifier(_Identifier) {}
  // The body of a titled window; none for the others.
  virtual CGUIContentBody* getBody() const { return nullptr; }

  const int Identifier;
};

// A window without title bar: an optional tiled background, and a press that
// no child takes drags the window up and down its column.
class CSimpleContentWindow : public CGenericContentWindow {
 public:
  CSimpleContentWindow(int _Identifier, bool _DrawBackground);

  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  void releaseMouse(CGUIComponent* Component) override;

  int BackgroundOffset = 0;
  bool DrawBackground;
  bool Dragging = false;
  int DragStartY = 0;
};

// The body of a titled window.
class CGUIContentBody : public CGUIComposite {
 public:
  CGUIContentBody() = default;
  // Nothing while minimised.
  void draw(int Surface, int X, int Y) override;
  virtual void onMinimize() { Minimized = true; }
  virtual void onMaximize() { Minimized = false; }
  virtual bool isMinimized() { return Minimized; }
  // The body height a new window is built with.
  virtual int getDefaultHeight() { return getMinimumHeight(); }
  virtual int getMaximumHeight() { return 2147483647; }
  // The height that shows the whole content.
  virtual int getContentHeight() { return getMinimumHeight(); }

  bool Minimized = false;
};

// The height a titled content window adds to its body: 19.
int GetContentWindowFrameHeight();

// The titled window around a body: close, minimise and an optional extra
// button, icon and title in the title bar, resize handles when resizable.
class CContentWindow : public CSimpleContentWindow {
 public:
  CContentWindow(int _Identifier, CGUIContentBody* _Body, bool Resizable, bool _DrawBackground);
  // Stores the list windows' body heights; deletes the parts that are not
  // children at the moment.
  ~CContentWindow() override;

  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumHeight() override;
  void updateDrawingList() override;
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonDoubleClick(int X, int Y, int Modifiers) override;
  // 10 closes the window (its column deletes it), 9 minimises or restores it.
  void handleEvent(int Event) override;
  CGUIContentBody* getBody() const override { return Body; }

  virtual void minimize();
  virtual void maximize();

  void setCloseButton(CGUIButton* Button);
  void setMinimizeButton(CGUIButton* Button);
  void setExtraButton(CGUIButton* Button);
  void setIcon(CGUIComponent* Component);
  void setTitle(CGUIComponent* Component);
  void showExtraButton();
  void hideExtraButton();

  CGUIContentBody* Body;
  CGUIResizer* GripResizer = nullptr;
  CGUIResizer* EdgeResizer = nullptr;
  CGUIButton* ExtraButton = nullptr;
  CGUIButton* CloseButton = nullptr;
  CGUIButton* MinimizeButton = nullptr;
  CGUIComponent* Icon = nullptr;
  CGUIComponent* Title = nullptr;
  bool IsMinimized = false;
  int SavedHeight = 0;

 private:
  // Replaces Slot by Part (deleting the former), placed at (X, Y, W, H);
  // W and H 0 keep the part's size.
  template <typename T>
  void setPart(T*& Slot, T* Part, TRect Place);
};

// The standard title-bar buttons of a titled window, reporting to Window.
CGUIButton* NewCloseButton(CGUIComponent* Window);
CGUIButton* NewMinimizeButton(CGUIComponent* Window);
// The title text of a titled window in the title style.
CGUIComponent* NewWindowTitle(const char* Text);

class CDialogWindow : public CGUIComposite {
 public:
  CDialogWindow();

  // A new window takes the column's width.
  void addChildFirst(CGUIComponent* Child) override;
  void addChildLast(CGUIComponent* Child) override;
  void insertChildAfter(CGUIComponent* Before, CGUIComponent* Child) override;
  // Then ARRANGE_RESTACK.
  void deleteChild(CGUIComponent* Child) override;
  // Every window takes the width; then ARRANGE_FIT.
  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumWidth() override;
  // The sum of the windows' heights.
  int getMinimumHeight() override;
  // The windows (the dragged one's slot black, the window itself last) and
  // the frame of the free area below them.
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;

  // One of EArrangeStrategy; 4 and 16 need Work ("Work!=NULL"); any other
  // value throws "unknown strategy". Nested calls do nothing.
  virtual void arrange(int Strategy, CGenericContentWindow* Work);

  // The column's height less its windows' heights (negative when they do
  // not fit).
  int getFreeHeight();
  // The first window with the identifier, or null.
  CGenericContentWindow* FindContentWindow(int Identifier);
  bool hasContentWindow(int Identifier) { return FindContentWindow(Identifier) != nullptr; }
  // Appends the identifiers below 64 from the top to the OpenDialogs
  // setting; the small inventory area counts as the full one when
  // KeepFullInventory is set.
  void SaveContentWindowLayout(bool KeepFullInventory);

  int StackLeft = 0;
  int StackTop = 0;
  int ColumnWidth = 0;
  int ColumnHeight = 0;
  CGenericContentWindow* DraggedWindow = nullptr;
  bool Arranging = false;
  int ReservedHeight = 0;
  bool RecordFreeHeight = true;

 private:
  void restackWindows(bool KeepDragged);
  void reorderDraggedWindow(CGenericContentWindow* Work);
  bool makeRoom();
  void fitWindows();
  void insertWindow(CGenericContentWindow* Work);
  void growWindows(CGenericContentWindow* Work);
};
