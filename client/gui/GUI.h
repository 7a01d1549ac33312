// The GUI toolkit's core: the component tree (component, element, composite,
// stacked component) with its virtual slots, the event target through which
// widgets, timers and key shortcuts report, object timers, the GUI key code
// with the shortcut table, the skins, and the one global look record
// SkinProperties.
//
// Coordinates are integer pixels relative to the parent's top-left corner. A
// mouse slot answers true when it took the event. A composite's child order
// is its drawing order and the order in which its children are asked; a
// composite owns and deletes its children.
//
// A component that is deleted while a GUI event is being handled (its own
// handler asked its composite to delete it, say) leaves the tree at once but
// is destroyed only when the outermost handler has returned (TGUIEventScope).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Geometry.h"
#include "graphics/Graphics.h"
#include "support/Container.h"
#include "world/ObjectInstance.h"

class CGUIComponent;
class CGUIComposite;

// ---------------------------------------------------------------------------
// Skins: every image of the GUI is a numbered rectangle of the skin picture
// (picture 5 of the picture file). The table Skins (graphics/Graphics.h)
// holds them, built from the list here; DrawSkin and DrawSkinClipped draw a
// skin into a rectangle of any size, repeating it (never stretching) when the
// rectangle is larger and showing its top left part when it is smaller.

// Skin numbers 0 to LASTSKIN - 1; skin 0 is no skin, row 194 is unused.
constexpr int LASTSKIN = 463;

// The size of a skin; 0 for skin 0, a number outside the table and before
// the table exists.
int SkinWidth(int Skin);
int SkinHeight(int Skin);

// Builds the table from its built-in list (once, at start-up, after the
// picture file and the fonts are loaded).
void InitGuiImageRects();
// Frees the table at shut-down.
void FreeGuiImageRects();

// Draws skin Skin into (X, Y, Width, Height) of Surface, tiled; SrcX and SrcY
// shift the pattern (the first column of tiles starts SrcX pixels into the
// skin, the first row SrcY pixels), reduced modulo the skin's size; a
// negative offset counts as 0. Skin 0 or an empty rectangle draws nothing;
// otherwise X and Y must not be negative and the skin must exist.
void DrawSkin(int Surface, int X, int Y, int Width, int Height, int Skin, int SrcX = 0, int SrcY = 0);
// As DrawSkin without offsets, only inside ClipRect; X and Y may be
// negative.
void DrawSkinClipped(int Surface, int X, int Y, int Width, int Height, int Skin, TRect ClipRect);

// ---------------------------------------------------------------------------
// Drawing list and event target.

// One static piece of a component's look. skin 0: nothing; 1: a rectangle
// filled in SkinProperties.BackgroundColor; 2 and up: a skin of the skin
// table, drawn once at its own size when width and height are 0, else tiled
// over width x height from the pattern offset (srcx, srcy).
struct TDrawingListEntry {
  int skin = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int srcx = 0;
  int srcy = 0;

  TDrawingListEntry() = default;
  TDrawingListEntry(int Skin, int X, int Y) : skin(Skin), x(X), y(Y) {}
  TDrawingListEntry(int Skin, int X, int Y, int Width, int Height)
      : skin(Skin), x(X), y(Y), width(Width), height(Height) {}
  bool operator==(const TDrawingListEntry&) const = default;
};

// Where a widget, timer or shortcut reports: fire calls
// Target->handleEvent(EventID), or does nothing without a target.
struct TGUIEventTarget {
  CGUIComponent* Target = nullptr;
  int EventID = 0;
  void fire() const;
};

// ---------------------------------------------------------------------------
// Deferred deletion.

// Opened around every handling of a GUI event (the routing slots of the
// composite, fire, the shortcut and timer dispatch, the controller's
// boundary). While one is open, DeleteComponent only queues; when the
// outermost one closes, the queued components are destroyed.
class TGUIEventScope {
 public:
  TGUIEventScope();
  ~TGUIEventScope();
  TGUIEventScope(const TGUIEventScope&) = delete;
  TGUIEventScope& operator=(const TGUIEventScope&) = delete;
};

// Destroys Component now, or after the outermost open TGUIEventScope.
// Component must no longer be in a child list.
void DeleteComponent(CGUIComponent* Component);
// The number of components waiting for the end of the event (tests).
int GetNumberOfDeferredDeletions();

// ---------------------------------------------------------------------------
// Component and element.

class CGUIComponent {
 public:
  virtual ~CGUIComponent() = default;
  CGUIComponent(const CGUIComponent&) = delete;
  CGUIComponent& operator=(const CGUIComponent&) = delete;

  // Slots 1 to 9: the child list; a leaf throws "not possible".
  virtual void addChildFirst(CGUIComponent* Child);
  virtual void addChildLast(CGUIComponent* Child);
  virtual void removeChild(CGUIComponent* Child);
  virtual void deleteChild(CGUIComponent* Child);
  virtual void insertChildAfter(CGUIComponent* Before, CGUIComponent* Child);
  virtual void swapChildren(CGUIComponent* Child1, CGUIComponent* Child2);
  virtual bool isChild(CGUIComponent* Component);
  virtual CGUIComponent* getFirstChild();
  virtual CGUIComponent* getLastChild();
  // Slots 10 to 12.
  virtual CGUIComponent* getNext();
  // The sibling before this one in the parent's list; null for the first.
  virtual CGUIComponent* getPrevious();
  virtual CGUIComposite* getParent();
  // Slots 13 to 18.
  virtual void setSize(int NewWidth, int NewHeight);
  virtual void setPosition(int NewOffsetX, int NewOffsetY);
  virtual int getMinimumWidth();
  virtual int getMinimumHeight();
  virtual void arrangeChildren();
  virtual bool isRemovable();
  // Slot 19: the drawing list with the top-left corner at (X, Y) of the
  // render surface Surface. Slot 20: rebuilds the drawing list.
  virtual void draw(int Surface, int X, int Y);
  virtual void updateDrawingList();
  // Slots 21 to 28: the mouse. Modifiers are the GUI key code's bits
  // GUIKEY_SHIFT, GUIKEY_CTRL and GUIKEY_ALT; Action 1 and 2 are wheel
  // notches away from and towards the user, 6 the auto-repeat of a held
  // left button.
  virtual bool handleMouseMove(int X, int Y) = 0;
  virtual bool handleLeftButtonDown(int X, int Y, int Modifiers) = 0;
  virtual bool handleLeftButtonUp(int X, int Y, int Modifiers) = 0;
  virtual bool handleLeftButtonDoubleClick(int X, int Y, int Modifiers) = 0;
  virtual bool handleRightButtonUp(int X, int Y, int Modifiers) = 0;
  virtual bool handleMouseAction(int X, int Y, int Action) = 0;
  virtual void handleMouseIdle(int X, int Y) = 0;
  virtual bool handleHelpRequest(int X, int Y) = 0;
  // Slots 29 to 31.
  virtual void handleKey(int Key);
  virtual void handleEvent(int EventID);
  virtual void handleParentMoved();
  // Slots 32 to 34: the mouse capture.
  virtual void captureMouse(CGUIComponent* Component) = 0;
  virtual void releaseMouse(CGUIComponent* Component) = 0;
  virtual void cancelCapture() = 0;
  // Lays the component out again at its full size, or at most MaximumHeight
  // high where it has parts that can show fewer lines (a list, a text), so
  // that a window shrunk once takes back what fits again; the height it
  // ends with may still be larger. A modal window is asked each time it is
  // placed on the main window. Nothing by default.
  virtual void fitToHeight(int MaximumHeight);

  int getWidth() const { return Width; }
  int getHeight() const { return Height; }
  TRect getRect() const { return TRect{OffsetX, OffsetY, Width, Height}; }

  // Replaces the drawing list by Length empty entries.
  void allocateDrawingList(int Length);

  std::unique_ptr<TDrawingListEntry[]> DrawingList;
  int DrawingListLength = 0;
  CGUIComposite* Parent = nullptr;
  CGUIComponent* Next = nullptr;
  int OffsetX = 0;
  int OffsetY = 0;
  int Width = 0;
  int Height = 0;

 protected:
  CGUIComponent() = default;
};

// A leaf: takes every mouse event, asks its parent for the capture.
class CGUIElement : public CGUIComponent {
 public:
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  // A press once more.
  bool handleLeftButtonDoubleClick(int X, int Y, int Modifiers) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  bool handleMouseAction(int X, int Y, int Action) override;
  void handleMouseIdle(int X, int Y) override;
  // No help: SetHelpContext(0), false.
  bool handleHelpRequest(int X, int Y) override;
  void captureMouse(CGUIComponent* Component) override;
  void releaseMouse(CGUIComponent* Component) override;
  void cancelCapture() override;

 protected:
  CGUIElement() = default;
};

// ---------------------------------------------------------------------------
// Composite.

class CGUIComposite : public CGUIComponent {
 public:
  CGUIComposite() = default;
  // Deletes the children from the first to the last.
  ~CGUIComposite() override;

  void addChildFirst(CGUIComponent* Child) override;
  void addChildLast(CGUIComponent* Child) override;
  // Unlinks Child; a captured Child first loses the capture, which is
  // released up to the root.
  void removeChild(CGUIComponent* Child) override;
  void deleteChild(CGUIComponent* Child) override;
  // Before null: at the head.
  void insertChildAfter(CGUIComponent* Before, CGUIComponent* Child) override;
  void swapChildren(CGUIComponent* Child1, CGUIComponent* Child2) override;
  bool isChild(CGUIComponent* Component) override;
  CGUIComponent* getFirstChild() override;
  CGUIComponent* getLastChild() override;
  // Then handleParentMoved on every child.
  void setPosition(int NewOffsetX, int NewOffsetY) override;
  // The own drawing list, then every child at its offset (unclipped).
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;

  // The captured child gets the event; else the children under the point
  // in list order until one takes it. False when none took it.
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleLeftButtonDoubleClick(int X, int Y, int Modifiers) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  bool handleMouseAction(int X, int Y, int Action) override;
  // The first child under the point.
  void handleMouseIdle(int X, int Y) override;
  // The first child under the point that answers; its offset is added to
  // HelpAnchor. None: SetHelpContext(0), false.
  bool handleHelpRequest(int X, int Y) override;

  void captureMouse(CGUIComponent* Component) override;
  void releaseMouse(CGUIComponent* Component) override;
  void cancelCapture() override;

  // Slots 35 to 42.
  virtual CGUIComponent* getCapture();
  // A negative X or Y counts from the right or bottom edge.
  virtual void setChildPosition(CGUIComponent* Child, int X, int Y);
  // As setChildPosition; a width or height below 1 reaches to the right or
  // bottom edge less its magnitude.
  virtual void setChildGeometry(CGUIComponent* Child, int X, int Y, int ChildWidth, int ChildHeight);
  virtual void fitToChildren(bool Virtual);
  // Moves the children to start at the margins' magnitudes and sizes this
  // composite around them.
  virtual void fitToChildrenWithMargins(int Left, int Top, int Right, int Bottom, bool Virtual);
  // Sizes this composite around Child: positive left and top, negative
  // right and bottom margins count.
  virtual void fitToChild(CGUIComponent* Child, int Left, int Top, int Right, int Bottom, bool Virtual);
  // Cuts every child to this composite; children wholly outside, and with
  // RemoveCut every cut one, are deleted.
  virtual void clipChildren(bool RemoveCut);
  // Child's rectangle with its right and bottom edges counted as inside.
  virtual bool isPointInChild(int X, int Y, CGUIComponent* Child);

  CGUIComponent* FirstChild = nullptr;
  CGUIComponent* Capture = nullptr;

 private:
  template <typename Slot>
  bool route(int X, int Y, Slot&& Call);
  // The fitted size, raised to the minimum, through the virtual setSize or
  // the component's own.
  void setFittedSize(int NewWidth, int NewHeight, bool Virtual);
  // The link that points at Child (FirstChild or a sibling's Next); null
  // when Child is not in the list.
  CGUIComponent** findLink(CGUIComponent* Child);
};

// ---------------------------------------------------------------------------
// Stacked component: stands for several members, of which the current one
// is shown and gets the events. Members lie in no child list; syncMembers
// gives them this component's parent and position.

class CGUIStackedComponent : public CGUIComponent {
 public:
  CGUIStackedComponent() = default;
  // Deletes the members in index order.
  ~CGUIStackedComponent() override;

  // The member's index; a component already held keeps its index.
  int addMember(CGUIComponent* Component);
  // Index below 0: no current member. An index beyond the members is a
  // failed check and changes nothing. With AdoptGeometry this component
  // takes the member's size, then its position.
  void selectMember(int Index, bool AdoptGeometry);
  void syncMembers();
  int getNumberOfMembers() const { return static_cast<int>(Members.size()); }
  CGUIComponent* getCurrentMember() const;

  void addChildFirst(CGUIComponent* Child) override;
  void addChildLast(CGUIComponent* Child) override;
  void removeChild(CGUIComponent* Child) override;
  void deleteChild(CGUIComponent* Child) override;
  void insertChildAfter(CGUIComponent* Before, CGUIComponent* Child) override;
  void swapChildren(CGUIComponent* Child1, CGUIComponent* Child2) override;
  bool isChild(CGUIComponent* Component) override;
  CGUIComponent* getPrevious() override;
  int getMinimumWidth() override;
  int getMinimumHeight() override;
  void arrangeChildren() override;
  bool isRemovable() override;
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleLeftButtonDoubleClick(int X, int Y, int Modifiers) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  bool handleMouseAction(int X, int Y, int Action) override;
  void handleMouseIdle(int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;
  void handleKey(int Key) override;
  void handleEvent(int EventID) override;
  void handleParentMoved() override;
  void captureMouse(CGUIComponent* Component) override;
  void releaseMouse(CGUIComponent* Component) override;
  void cancelCapture() override;

  std::vector<CGUIComponent*> Members;
  int CurrentMember = -1;
};

// Whether Address is Root or a component that Root holds: a child, at any
// depth, or a stacked component's member. Only addresses are compared, so
// Address may name a component that is gone; it is never touched.
bool TreeHoldsComponent(const CGUIComponent* Root, const CGUIComponent* Address);

// A stacked component around one widget (member 0) that can be shown and
// hidden in place. Built shown, with the widget's geometry; placing or
// sizing it moves and sizes the widget along.
template <typename TWidget>
class CGUISwitchableComponent : public CGUIStackedComponent {
 public:
  explicit CGUISwitchableComponent(TWidget* _Widget) : Widget(_Widget) {
    addMember(Widget);
    selectMember(0, true);
  }
  void setPosition(int NewOffsetX, int NewOffsetY) override {
    CGUIStackedComponent::setPosition(NewOffsetX, NewOffsetY);
    syncMembers();
  }
  void setSize(int NewWidth, int NewHeight) override {
    CGUIStackedComponent::setSize(NewWidth, NewHeight);
    if (Widget->Width != NewWidth || Widget->Height != NewHeight) Widget->setSize(NewWidth, NewHeight);
  }
  // Member 0 or none.
  void setShown(bool Shown) { selectMember(Shown ? 0 : -1, false); }
  bool isShown() const { return CurrentMember == 0; }

  TWidget* Widget;
};

// ---------------------------------------------------------------------------
// Object timers: count a duration down on every timer tick and fire their
// event on each tick until they run out. The owner deletes the timer; that
// is also how it stops one early, from its own event handler too.

class CObjectTimer {
 public:
  // Tenths of a second; 0 leaves the timer inactive and unregistered. A
  // negative duration never counts down: the timer fires on every tick.
  CObjectTimer(int Tenths, CGUIComponent* Target, int EventID);
  virtual ~CObjectTimer();
  CObjectTimer(const CObjectTimer&) = delete;
  CObjectTimer& operator=(const CObjectTimer&) = delete;

  // Called by TickObjectTimers only.
  void tick(int64_t ElapsedMs);
  bool isFinished() const;
  void registerTimer();
  void unregisterTimer();

  int RemainingMs = 0;
  bool Active = false;
  TGUIEventTarget Target;
};

// The running timers; a null slot is free. Not owning.
TGrowableArray<CObjectTimer*>& GetObjectTimerList();
// Once per timer tick: every unfinished timer gets the milliseconds since
// the previous call (0 on the first). A timer made by an event handler
// during the walk starts counting at the next tick.
void TickObjectTimers();

// ---------------------------------------------------------------------------
// GUI key code: a Latin-1 character code, or a special key with 0x100 set,
// plus the modifier bits.

enum : int {
  GUIKEY_ENTER = 13,
  GUIKEY_ESCAPE = 27,
  GUIKEY_SPECIAL = 0x100,
  GUIKEY_F1 = 0x100,  // to GUIKEY_F1 + 11 for F12
  GUIKEY_F12 = 0x10B,
  GUIKEY_UP = 0x10C,
  GUIKEY_LEFT = 0x10D,
  GUIKEY_RIGHT = 0x10E,
  GUIKEY_DOWN = 0x10F,
  GUIKEY_INSERT = 0x110,
  GUIKEY_DELETE = 0x111,
  GUIKEY_HOME = 0x112,
  GUIKEY_END = 0x113,
  GUIKEY_PAGEUP = 0x114,
  GUIKEY_PAGEDOWN = 0x115,
  // The navigation keys of the numeric keypad with Num Lock off.
  GUIKEY_KEYPAD_END = 0x116,
  GUIKEY_KEYPAD_PAGEDOWN = 0x117,
  GUIKEY_KEYPAD_HOME = 0x118,
  GUIKEY_KEYPAD_PAGEUP = 0x119,
  GUIKEY_SHIFT = 0x200,
  GUIKEY_CTRL = 0x400,
  GUIKEY_ALT = 0x800,
  GUIKEY_MODIFIERS = GUIKEY_SHIFT | GUIKEY_CTRL | GUIKEY_ALT,
};

// Key shortcuts: a key code whatever has the focus fires its target's
// event. Registration uses the folded form (no Shift bit, letters in upper
// case: Ctrl+F is GUIKEY_CTRL + 'F'). The table does not own the targets;
// a window removes its shortcuts before it is deleted.

struct TKeyShortcut {
  int Key = 0;
  TGUIEventTarget Target;
};

// The registered shortcuts are entries 0 to GetNumberOfShortcuts() - 1.
TGrowableArray<TKeyShortcut>& GetShortcutList();
int GetNumberOfShortcuts();

// Replaces the target of a registered key, or appends a new entry.
void RegisterShortcut(int Key, CGUIComponent* Target, int EventID);
// The last entry takes the place of the removed one.
void UnregisterShortcut(int Key);
// The key without Shift and with 'a' to 'z' in upper case: the form that
// the table holds.
int FoldShortcutKey(int Key);
// Fires the shortcut of the folded key; true when one fired.
bool DispatchShortcut(int Key);

// ---------------------------------------------------------------------------
// The GUI look: every size, margin, child place, colour, text style and skin
// number of the widgets, windows and dialogs, in one global record that
// InitGUILook fills once at start-up. A position or rectangle that places a
// child is handed to setChildPosition or setChildGeometry, so a negative x
// or y counts from the owner's right or bottom edge and a width or height
// below 1 reaches to that edge less its magnitude.

struct TSize {
  int width = 0;
  int height = 0;
  bool operator==(const TSize&) const = default;
};

// Font 4, (224, 224, 224), left-aligned: the style every text style of the
// record starts with, and that text rectangles and edit fields start with.
constexpr TTextStyle STANDARD_TEXT_STYLE{4, 224, 224, 224, LEFT_ALIGN};

// A dialog record that holds only the size of the dialog's content.
struct TDialogSize {
  TSize Size;
};

struct TSkinProperties {
  struct {
    // The hot spot of pointer kind k (1 to 6) is Hotspot[k - 1].
    TPoint Hotspot[6];
  } MousePointer;
  struct {
    TTextStyle TextStyle = STANDARD_TEXT_STYLE;
    int Spacing = 0;  // around the text and between the lines
    TRGBColor BackgroundColor;
    TRGBColor FrameColor;
  } Tooltip;
  struct {
    TRGBColor Hover, Attacked, Followed, AttackedHover, FollowedHover;
  } TargetMarks;
  struct {
    int ShortcutSpacing = 0;
    TRect Margins;
    TTextStyle TextStyle = STANDARD_TEXT_STYLE;
    int SeparatorHeight = 0;
    TRGBColor HighlightColor;
    int Inset = 0;
  } ContextMenu;
  struct {
    TSize Size;
    TPoint Position;
    TPoint Buttons[6];
    int FrameMargin = 0;
    int FrameSkins[8] = {};  // top-left, top, top-right, left, right, bottom-left, bottom, bottom-right
    int BackgroundSkin = 0;
  } TitleWindow;
  struct {
    int SeparatorHeight = 0;
  } MainWindow;
  struct {
    int Border = 0;
  } MapFrame;
  struct {
    TRect CornerButton;
  } MapWindow;
  struct {
    int MinimumWidth = 0;
    int MinimumHeight = 0;
    TSize TextLimit;  // the text is wrapped within this size
    TRect Text;
    int InsetX = 0;
    int InsetY = 0;
  } LenshelpWindow;
  int PopupMargin = 0;
  TDialogSize TutorialHint;
  int ContentWindowWidth = 0;
  TRGBColor SidePanelColor;
  struct {
    TRect Icon;
    TPoint CloseButton;
    TPoint MinimizeButton;
    TPoint ExtraButton;
    TRect Title;
    TTextStyle TitleStyle = STANDARD_TEXT_STYLE;
    int MinimizedHeight = 0;
    TRect Body;
    TRect ResizeGrip;
    TRect ResizeEdge;
    TRGBColor ContainerIconColor;
  } ContentWindow;
  struct {
    int Height = 0;
    TRect MapFrame;
  } AutomapWindow;
  struct {
    int Layout[7] = {};
  } InventoryArea;
  struct {
    TPoint StoreButton;
    TPoint StoreButtonHighlighted;
    TPoint SecondButton;
    TPoint QuestionText;
    TTextStyle QuestionStyle = STANDARD_TEXT_STYLE;
    TPoint YesButton;
    TPoint NoButton;
  } StoreButtonWindow;
  struct {
    TSize Size;
    int EmptySlotSkins[10] = {};
  } InventoryWindow;
  struct TLabelledValue {
    TPoint Label;
    TTextStyle LabelStyle = STANDARD_TEXT_STYLE;
    TPoint Value;
    TTextStyle ValueStyle = STANDARD_TEXT_STYLE;
  };
  TLabelledValue Capacity;
  TLabelledValue Soulpoints;
  struct {
    int IconSpacing = 0;
    TPoint LargeRow;
    TPoint SmallRow;
  } PlayerStates;
  TTextStyle ObjectCountText = STANDARD_TEXT_STYLE;
  struct {
    int Height = 0;
  } SmallInventoryWindow;
  struct {
    int Height = 0;
    TPoint HitpointsIcon;
    TPoint ManaIcon;
    TRect HitpointsBar;
    TRect ManaBar;
    TPoint HitpointsText;
    TPoint ManaText;
    TTextStyle TextStyle = STANDARD_TEXT_STYLE;
  } StatusWindow;
  struct {
    int Height = 0;
    int ButtonY = 0;
    int ButtonX[7] = {};
  } ButtonWindow;
  struct {
    int SlotsPerRow = 0;
    TSize Slot;
    int SlotDistance = 0;
    TPoint Grid;   // the first slot's place
    TPoint Count;  // a stack's count within its slot
    int MinimumHeight = 0;
    int ExtraHeight = 0;
    int FooterHeight = 0;
  } ContainerWindow;
  struct {
    TTextStyle TextStyle = STANDARD_TEXT_STYLE;
  } SkillsWindow;
  struct {
    int EntryHeight = 0;
  } AttackWindow;
  struct {
    TSize PreviewSlot;
  } TradeWindow;
  struct {
    int LineHeight = 0;
    TPoint Logo;
    TSize LogoSize;
    TPoint NamePosition;
    int NameWidth = 0;
    TTextStyle NameStyle = STANDARD_TEXT_STYLE;
    TRGBColor OfflineColor, OnlineColor, JustLoggedInColor, ThirdStateColor;
    int ExtraHeight = 0;
  } BuddylistWindow;
  struct {
    TTextStyle LabelStyle = STANDARD_TEXT_STYLE;
    TPoint BuyTab;
    TPoint SellTab;
  } NPCTradeWindow;
  struct {
    int MinimumHeight = 0;
    int Width = 0;
  } ScrollBar, ButtonScrollBar;
  struct {
    int MinimumWidth = 0;
  } Slider;
  struct {
    int Height = 0;
    int MinimumWidth = 0;
  } ButtonSlider;
  struct {
    TTextStyle TextStyle = STANDARD_TEXT_STYLE;
    TTextStyle DisabledTextStyle = STANDARD_TEXT_STYLE;
    int PressedOffset = 0;
    TPoint Texture;
  } Buttons;
  struct {
    TPoint Item;
    TRect Label;
    TTextStyle TextStyle = STANDARD_TEXT_STYLE;
    TTextStyle DisabledTextStyle = STANDARD_TEXT_STYLE;
  } CheckBox;
  struct {
    int Inset = 0;
  } SpriteResizer;
  struct {
    TRGBColor BackgroundColor;
    TRGBColor DisabledBackgroundColor;
    TRGBColor CursorColor;
    TTextStyle TextStyle = STANDARD_TEXT_STYLE;
    TTextStyle ReadOnlyTextStyle = STANDARD_TEXT_STYLE;
    TRGBColor SelectionColor;
    int Margin = 0;
  } Edit;
  TRGBColor BackgroundColor;
  TTextStyle Text = STANDARD_TEXT_STYLE;
  struct {
    int Inset = 0;
    TRGBColor SelectionColor;
    int SelectionBorder = 0;
  } ListBox;
  TTextStyle GreyText = STANDARD_TEXT_STYLE;
  TTextStyle WarningText = STANDARD_TEXT_STYLE;
  struct {
    int Margin = 0;
    int Border = 0;
    TRGBColor LightColor;
    TRGBColor DarkColor;
    int IconWidth = 0;
    int IconHeight = 0;
    int ProgressBarWidth = 0;
    int ProgressBarHeight = 0;
    TRGBColor RemainingColor;
    TRGBColor ElapsedColor;
    int GroupSpacing = 0;
    int Step = 0;
  } CooldownBar;
  struct {
    int TabHeight = 0;
    int MinimumHeight = 0;
  } ConsoleWindow;
  struct {
    TRect Text;
    TRGBColor SelectionColor;
    TTextStyle ChannelInputStyle = STANDARD_TEXT_STYLE;
  } ConsoleTextWindow;
  struct {
    TSize Size;
    int ActiveSkin = 0;
    int InactiveSkin = 0;
    TPoint Caption;
    int CaptionWidth = 0;
    TTextStyle ActiveStyle = STANDARD_TEXT_STYLE;
    TTextStyle InactiveStyle = STANDARD_TEXT_STYLE;
    TTextStyle NewsStyle = STANDARD_TEXT_STYLE;       // an inactive tab with news
    TTextStyle NewsFlashStyle = STANDARD_TEXT_STYLE;  // its other blink state
  } ConsoleTab;
  struct {
    int MinimumWidth = 0;
    int MinimumHeight = 0;
    TRect Caption;
    TTextStyle CaptionStyle = STANDARD_TEXT_STYLE;
    int ButtonRight = 0;
    int ButtonBottom = 0;
    int ButtonSpacing = 0;
    TRect Separator;
    TRect Content;
  } ModalDialog;
  TTextStyle MessageText = STANDARD_TEXT_STYLE;
  TTextStyle LabelText = STANDARD_TEXT_STYLE;
  struct {
    TSize Size;
    int MinimumLines = 0;
    int MaximumLines = 0;
  } ServerModalDialog;
  TDialogSize EnterGameDialog;
  struct {
    int ProgressBarSpacing = 0;
  } WaitDialog;
  TDialogSize SelectCharacterDialog, MoveObjectsDialog, SelectOutfitDialog, EditTextDialog, EditListDialog,
      IgnoreListDialog, BugreportDialog, InfoDialog, ExportDataSuccessfulDialog;
  struct {
    TSize Size;
    TRect Prompt;
    TRect List;
    TRect NameLabel;
    TRect NameEdit;
  } ChannelDialog;
  TDialogSize ChannelInvitationDialog, AddBuddyDialog, EditBuddyDialog, QuestLogDialog, QuestLineDialog, DownloadDialog;
  struct TButtonMenu {
    TSize Size;
    int ColumnX[2] = {};
    int RowDistance = 0;
  };
  TButtonMenu HelpMenu;
  TDialogSize TutorialHintMenuDialog, EditAutomapFlagDialog;
  TButtonMenu OptionsMenu;
  TDialogSize GeneralOptionsDialog, GraphicsOptionsDialog, AdvancedGraphicsOptionsDialog, ConsoleOptionsDialog,
      HotkeyOptionsDialog, ErrorFileEntryDialog;
  TDialogSize ReportStep1Dialog, ReportStep2Dialog, ReportStep3Dialog;
  struct {
    TSize Size;
    TTextStyle LabelText = STANDARD_TEXT_STYLE;
  } MarketBrowseOffersDialog;
  TDialogSize MarketOwnOffersDialog;
  struct {
    int BodyHeight = 0;
    int BarHeight = 0;
  } UnjustPointsWindow;
  TDialogSize SurveyInvitationDialog;
  struct {
    TSize Dialog;
    TSize SideBar;
    TSize ItemDetails;
  } IngameShop;
  struct {
    TSize Dialog;
    TSize ItemDetails;
    TSize Details;
    TRGBColor NegativeColor;
    TRGBColor PositiveColor;
  } ImbueDialog;
};

extern TSkinProperties SkinProperties;

// The static defaults: zero everywhere, STANDARD_TEXT_STYLE for every text
// style. Run before the program starts.
void InitGUILookRecords();
// Every value of the look (once, at the configuration load).
void InitGUILook();
