// The widgets: separator lines, frames and resize handles; text rectangles
// (plain, cut, wrapped and in the format markup); object, outfit, skin and
// tutorial picture displays; buttons, check boxes and links; sliders and
// scroll bars; one-line, password and multi-line edit fields; list boxes;
// the progress bar and the bordered text. They draw through their drawing
// lists or through the graphics module's drawing of objects, outfits,
// pictures and text, and report to their owners through event targets.
#pragma once

#include <boost/any.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "gui/GUI.h"
#include "world/ObjectInstance.h"

// ---------------------------------------------------------------------------
// Separator lines, frames and resize handles.

// Two skin strips side by side: 10 over 9 (horizontal) or 12 left of 11
// (vertical). The owner sets position and size.
class CGUIDecorateLine : public CGUIElement {
 public:
  explicit CGUIDecorateLine(bool Horizontal);
  void setSize(int NewWidth, int NewHeight) override;
  void updateDrawingList() override;

  bool Horizontal;
};

// The nine pieces of a frame of Width x Height into List[0] to List[8]: the
// skins Skins (top-left, top, top-right, left, right, bottom-left, bottom,
// bottom-right) on the border, the edges tiled, and Centre (0: none) tiled
// inside them.
void SetFrameDrawingList(TDrawingListEntry* List, int Width, int Height, const int Skins[8], int Centre);

// A border of eight skin pieces (and an optional background) around one
// inner component, which it keeps inside the border with a margin. The
// owner sets the size (setSize or fitToWindow).
class CGUIFrameWindow : public CGUIComposite {
 public:
  // The standard frame: skins 31, 37, 32, 35, 36, 33, 38, 34, no margin.
  explicit CGUIFrameWindow(CGUIComponent* InnerWindow);
  // The thin frame: skins 10 at the top, 12 left, 11 right, 9 at the
  // bottom, no corners, with a margin.
  CGUIFrameWindow(CGUIComponent* InnerWindow, int FrameMargin);
  // The eight pieces in the order top-left, top, top-right, left, right,
  // bottom-left, bottom, bottom-right (0: none).
  CGUIFrameWindow(CGUIComponent* InnerWindow, int TopLeft, int Top, int TopRight, int Left, int Right, int BottomLeft,
                  int Bottom, int BottomRight, int BackgroundSkin, int FrameMargin);

  int getMinimumWidth() override;
  int getMinimumHeight() override;
  // At least the minimum size; places the inner component.
  void setSize(int NewWidth, int NewHeight) override;
  void updateDrawingList() override;
  // The frame around the inner component at its current size.
  void fitToWindow();

  CGUIComponent* Window;
  int FrameSkins[8];
  int Background;
  TRect InnerRect;
  int Margin;
};

// A drag handle: while the left button is held on it, the height of
// ToResize follows the mouse.
class CGUIResizer : public CGUIElement {
 public:
  CGUIResizer(CGUIComponent* ToResize, bool Invisible);
  void setSize(int NewWidth, int NewHeight) override;
  void updateDrawingList() override;
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  void releaseMouse(CGUIComponent* Component) override;

  CGUIComponent* ToResize;
  bool Dragging = false;
  int StartX = 0;
  int StartY = 0;
  bool ResizeX = false;
  bool ResizeY = true;
  bool Invisible;

 private:
  void resize(int X, int Y);
};

// A leaf that lets the mouse through to what lies behind it: moves, left
// presses and releases and right releases answer false.
class CGUIPassiveElement : public CGUIElement {
 public:
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
};

// ---------------------------------------------------------------------------
// Text rectangles.

// Lines split at line breaks in one style; optionally each line cut to the
// width with "...", the whole text then being the hover text. It never
// takes the mouse.
class CGUITextRectangle : public CGUIPassiveElement {
 public:
  // Fixed size; with FitToWidth the lines are cut to Width.
  CGUITextRectangle(int FontNumber, int Red, int Green, int Blue, int Alignment, const char* Text, bool FitToWidth,
                    int X, int Y, int RectWidth, int RectHeight);
  // Sized to the widest line and the lines' height.
  CGUITextRectangle(int FontNumber, int Red, int Green, int Blue, int Alignment, const char* Text, int X, int Y);
  CGUITextRectangle(int FontNumber, int Red, int Green, int Blue, int Alignment, const char* Text);
  CGUITextRectangle(const TTextStyle& Style, const char* Text, int X, int Y);
  CGUITextRectangle(const TTextStyle& Style, const char* Text, bool FitToWidth, int X, int Y, int RectWidth,
                    int RectHeight);

  // Slot 35: replaces the text; the size stays.
  virtual void setText(const char* Text, bool FitToWidth);
  void setTextStyle(int FontNumber, int Red, int Green, int Blue, int Alignment);
  void draw(int Surface, int X, int Y) override;
  void handleMouseIdle(int X, int Y) override;

  int getLineCount() const { return static_cast<int>(Lines.size()); }
  const char* getLine(int Index) const { return Lines.at(static_cast<size_t>(Index)); }
  const std::string& getFullText() const { return FullText; }
  bool isCut() const { return Cut; }

  TTextStyle TextStyle = STANDARD_TEXT_STYLE;
  // Shown when the mouse rests on the rectangle; wins over the cut text.
  std::string Tooltip;

 private:
  void sizeToText();

  std::vector<char> Text;  // the lines, each ended by a zero
  std::string FullText;
  std::vector<const char*> Lines;
  bool Cut = false;
};

// Breaks every line at the last blank before the first character that does
// not fit into MaximumWidth - 1 pixels (inside a word when it has none);
// continuation lines lose their leading blanks.
void WrapTextLines(std::vector<std::string>& Lines, const TTextStyle& Style, int MaximumWidth);

class CGUIButtonScrollbar;

// The bounds of a message box's text, and of every text of a box that a
// server's words can size.
constexpr int MESSAGE_TEXT_WIDTH = 560;
constexpr int MESSAGE_TEXT_HEIGHT = 404;

// A text wrapped into lines of at most MaximumWidth pixels, sized to the
// result within MaximumWidth x MaximumHeight. A text taller than that shows
// as many whole lines as fit, beside a scroll bar (then the lines are
// wrapped narrower, to leave it room); the wheel over the text scrolls it.
class CGUIWrappingTextRectangle : public CGUIComposite {
 public:
  CGUIWrappingTextRectangle(const char* Text, const TTextStyle& Style, int MaximumWidth, int MaximumHeight);
  void setText(const char* Text);
  // Then the scroll bar at the right edge.
  void setSize(int NewWidth, int NewHeight) override;
  void draw(int Surface, int X, int Y) override;
  bool handleMouseAction(int X, int Y, int Action) override;
  // Every line up to MaximumHeight, or fewer whole lines (one at least)
  // within the given height and the scroll bar.
  void fitToHeight(int MaximumHeight) override;

  const std::string& getFullText() const { return FullText; }
  // The line shown at the top.
  int getFirstVisibleLine() const;

  TTextStyle TextStyle;
  int MaximumWidth;
  int MaximumHeight;
  std::vector<std::string> Lines;
  // Present while not every line shows.
  CGUIButtonScrollbar* Scrollbar = nullptr;

 private:
  // Wraps the text and sizes the rectangle to at most Limit high.
  void layout(int Limit);
  std::string FullText;
};

// The format markup: tags between angle brackets, names without regard to
// case and shortened to any prefix of the keyword: b, n and h without a
// value, font, hspace, indent, br, color, skin, red, green, blue and
// tutorialhintimage with "=" and a decimal value.
enum EFormatToken : int {
  TOKEN_TEXT = 0,
  TOKEN_BOLD = 1,
  TOKEN_NORMAL = 2,
  TOKEN_HIGHLIGHT = 3,
  TOKEN_FONT = 10,
  TOKEN_HSPACE = 11,
  TOKEN_INDENT = 12,
  TOKEN_BREAK = 13,
  TOKEN_COLOR = 14,
  TOKEN_SKIN = 15,
  TOKEN_RED = 16,
  TOKEN_GREEN = 17,
  TOKEN_BLUE = 18,
  TOKEN_TUTORIALHINTIMAGE = 19,
};

// The tag that begins at Text ("<..."): its type, value and length up to
// and with its ">". False, with nothing changed, when Text does not begin a
// tag. Reads no further than the terminating zero.
bool ReadFormatTag(const char* Text, int& TokenType, int& TokenData, int& Length);

// A text in the format markup, laid out into child text rectangles and
// pictures whenever it is sized or its text is set with Relayout.
class CGUIFormatTextRectangle : public CGUIComposite {
 public:
  explicit CGUIFormatTextRectangle(const char* Text);
  // Slot 43.
  virtual void setText(const char* Text, bool Relayout);
  // A width of 0 or less lays the text out without wrapping.
  void setSize(int NewWidth, int NewHeight) override;
  void updateDrawingList() override;

  std::string Text;
  bool AutoWidth = true;
};

// ---------------------------------------------------------------------------
// Object, outfit, skin and picture displays.

// An object as a 32-pixel icon in the widget's top-left corner.
class CGUIObjectDisplay : public CGUIElement {
 public:
  CGUIObjectDisplay(const TObjectInstance& Object, TRGBColor Background);
  void setObject(const TObjectInstance& NewObject);
  void draw(int Surface, int X, int Y) override;

  TObjectInstance Object;
  TRGBColor Background;
};

// An object scaled to the whole (square) widget, optionally in the frame
// skin 114. It does not take the mouse.
class CGUISpriteResizer : public CGUIPassiveElement {
 public:
  CGUISpriteResizer(const TObjectInstance& Object, TRGBColor Background, bool Framed);
  void draw(int Surface, int X, int Y) override;
  void handleMouseIdle(int X, int Y) override;

  bool Framed;
  TRGBColor Background;
  TObjectInstance Object;
};

// An outfit at twice its size, facing south, in a 128 x 128 box centred in
// the (square) widget. Outfit type 0 shows nothing.
class CGUICreatureDisplay : public CGUIPassiveElement {
 public:
  CGUICreatureDisplay(int Outfit, const int* ColorData, int AddOns, TRGBColor Background);
  // Mask 1 to 4: head, primary, secondary, detail.
  void setOutfitColor(int Mask, int Color);
  void setOutfitColors(const int* ColorData);
  // Bits 0 to 2: add-ons 1 to 3.
  void setAddOns(int NewAddOns);
  void draw(int Surface, int X, int Y) override;
  void handleMouseIdle(int X, int Y) override;

  int OutfitType;
  int Colors[4] = {};
  int AddOns = 0;
  TRGBColor Background;
  std::string Tooltip;
};

// One skin at its own size. It takes no mouse event.
class CGUISkinDisplay : public CGUIPassiveElement {
 public:
  CGUISkinDisplay(TPoint Position, int SkinNumber);
  explicit CGUISkinDisplay(int SkinNumber);
  void draw(int Surface, int X, int Y) override;
  bool handleMouseAction(int X, int Y, int Action) override;

  int Skin;
};

// The tutorial pictures of picture 3.
constexpr int TUTORIALHINTIMAGE_BEYONDLAST = 29;
TRect GetTutorialHintImageRect(int Image);

// One tutorial picture at its own size. It takes no mouse event.
class CGUITutorialHintImageDisplay : public CGUIPassiveElement {
 public:
  explicit CGUITutorialHintImageDisplay(int Image);
  void draw(int Surface, int X, int Y) override;
  bool handleMouseAction(int X, int Y, int Action) override;

  int TutorialHintImage;
};

// ---------------------------------------------------------------------------
// Buttons, check boxes and links.

class CGUIButton;

// The buttons of one choice, of which Current is drawn down. The dialog that
// groups the buttons owns the record; a button joins once, for its life.
struct TRadioButtonGroup {
  CGUIButton* Current = nullptr;
  std::vector<CGUIButton*> MemberList;
  int Members = 0;
};

// A push button drawn from two skins, sized to its up skin. It follows the
// left button itself: a press captures the mouse, and a release inside
// reports the click to its event target. An auto-repeat button also reports
// every auto-repeat tick (mouse action 6) while it is held and the mouse is
// inside.
class CGUIButton : public CGUIElement {
 public:
  CGUIButton(int _ButtonUp, int _ButtonDown, const char* Tooltip, bool AutoRepeat, int X, int Y, CGUIComponent* Target,
             int EventID);

  void draw(int Surface, int X, int Y) override;
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleMouseAction(int X, int Y, int Action) override;
  void handleMouseIdle(int X, int Y) override;
  // Clears Pressed, then gives the capture back.
  void releaseMouse(CGUIComponent* Component) override;
  // Slot 35: the group's Current, or pressed with the mouse inside.
  virtual bool isDown();

  // The size stays.
  void setSkins(int _ButtonUp, int _ButtonDown);
  void setInactiveSkin(int Skin);
  void setRadioButtonGroup(TRadioButtonGroup* Group);
  void updateMouseInside(int X, int Y);

  int ButtonUp = 0;
  int ButtonDown = 0;
  int InactiveSkin = 0;  // 0: a disabled button shows ButtonUp
  bool Pressed = false;
  bool MouseInside = false;
  bool AutoRepeat;
  TGUIEventTarget EventTarget;
  TRadioButtonGroup* RadioButtonGroup = nullptr;
  std::string Tooltip;
  bool Enabled = true;
  // While the program's millisecond clock has not passed it, the button
  // blinks an orange frame; 0: none.
  int64_t HighlightUntil = 0;

 protected:
  // A completed click (after the group update): reports it.
  virtual void clicked();
};

// A button on a filled rectangle of its own colour (skins 27 and 28).
class CGUIColoredButton : public CGUIButton {
 public:
  CGUIColoredButton(int X, int Y, TRGBColor Color, CGUIComponent* Target, int EventID);
  void draw(int Surface, int X, int Y) override;

  TRGBColor Color;
};

// A button (skins 29 and 30) with a skin drawn on top of it.
class CGUITextureButton : public CGUIButton {
 public:
  CGUITextureButton(int X, int Y, int TextureSkin, CGUIComponent* Target, int EventID, const char* Tooltip);
  void draw(int Surface, int X, int Y) override;

  int TextureSkin;
};

// A button with a label of at most 49 characters, centred on it.
class CGUITextButton : public CGUIButton {
 public:
  CGUITextButton(const char* _Text, int _ButtonUp, int _ButtonDown, const char* Tooltip, int X, int Y,
                 CGUIComponent* Target, int EventID);
  // The standard skins 13 and 14.
  CGUITextButton(int X, int Y, const char* _Text, CGUIComponent* Target, int EventID, const char* Tooltip);
  void draw(int Surface, int X, int Y) override;
  // Slot 36.
  virtual void setText(const char* _Text);

  char Text[50] = {};
  TTextStyle TextStyle;
};

// A button that a click turns on and off; drawn down while on.
class CGUICheckButton : public CGUIButton {
 public:
  CGUICheckButton(int X, int Y, int _ButtonUp, int _ButtonDown, CGUIComponent* Target, int EventID,
                  const char* TooltipUnchecked, const char* TooltipChecked);
  bool isDown() override;
  void handleMouseIdle(int X, int Y) override;

  bool Checked = false;
  std::string TooltipUnchecked;
  std::string TooltipChecked;

 protected:
  void clicked() override;
};

class CGUITextCheckButton : public CGUITextButton {
 public:
  CGUITextCheckButton(int X, int Y, const char* _Text, int _ButtonUp, int _ButtonDown, CGUIComponent* Target,
                      int EventID, const char* TooltipUnchecked, const char* TooltipChecked, bool Checked);
  bool isDown() override;
  void handleMouseIdle(int X, int Y) override;

  bool Checked;
  std::string TooltipUnchecked;
  std::string TooltipChecked;

 protected:
  void clicked() override;
};

// A button of three states, each with its skins and event target; a click
// reports the current state's event and moves on to the next state.
class CGUIRotateButton : public CGUIButton {
 public:
  struct TState {
    int ButtonUp = 0;
    int ButtonDown = 0;
    CGUIComponent* Target = nullptr;
    int EventID = 0;
  };
  static constexpr int STATE_COUNT = 3;

  CGUIRotateButton(int X, int Y, const char* Tooltip, const TState (&States)[STATE_COUNT]);
  // 2 wraps to 0.
  void advanceState();

  int CurrentState = 0;
  int StateCount = STATE_COUNT;
  TState States[STATE_COUNT];

 protected:
  void clicked() override;
};

// A framed tick box with a label on its right; a release of the left button
// over it turns it on or off and reports the change.
class CGUICheckbox : public CGUIComposite {
 public:
  CGUICheckbox(const char* _Text, CGUIComponent* Target, int EventID);
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  void handleMouseIdle(int X, int Y) override;
  // Slots 43 and 44.
  virtual void setChecked(bool Value);
  virtual bool isChecked();
  // The label is made anew in the enabled or the disabled style.
  void setEnabled(bool Value);

  CGUITextRectangle* Label = nullptr;
  bool Checked = false;
  bool Enabled = true;
  TGUIEventTarget EventTarget;
  std::string Tooltip;
};

// What a link does with its destination; the frame's OpenURL.
using TURLCallback = void (*)(const char* Address);

// A label and a button at its right edge; a click on the button hands the
// destination to the callback. The button shows the destination as its
// tooltip.
class CGUILink : public CGUIComposite {
 public:
  CGUILink(const char* Text, const char* ButtonText, const char* _Destination, TURLCallback Callback,
           const TTextStyle& TextStyle);
  int getMinimumWidth() override;
  int getMinimumHeight() override;
  // Then the layout.
  void setSize(int NewWidth, int NewHeight) override;
  // The layout: the label left, the button at the right edge, the lower of
  // the two centred on the higher.
  void updateDrawingList() override;
  // 1: the button was clicked.
  void handleEvent(int EventID) override;

  TURLCallback Callback;
  std::string Destination;
  CGUITextButton* Button = nullptr;
  CGUITextRectangle* Label = nullptr;
};

// ---------------------------------------------------------------------------
// Sliders and scroll bars.

// The track and thumb that sliders and scroll bars share: a value in Min ..
// Max chosen by dragging the thumb, by a click or a held press (mouse action
// 6) beside it, by the wheel and by two arrow keys. Min = Max disables it:
// only the track is drawn, and all input is ignored.
class CGUITrack : public CGUIElement {
 public:
  // Then the drawing list.
  void setSize(int NewWidth, int NewHeight) override;
  void updateDrawingList() override;
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleMouseAction(int X, int Y, int Action) override;
  void handleKey(int Key) override;
  // Clears Dragging, then gives the capture back.
  void releaseMouse(CGUIComponent* Component) override;

  // While the thumb is dragged the value stays.
  void setValue(int _Value);
  // The value moved by ButtonRange, down (-1) or up (1).
  void stepBy(int Direction);

  int ButtonRange = 1;  // step of the arrow keys, the wheel and the arrow buttons
  int Min = 0;
  int Max = 0;
  int Value = 0;
  int PageSize = 0;
  bool Pressed = false;
  bool Dragging = false;
  int GrabOffset = 0;  // where the thumb was grabbed, from its start
  int ThumbPos = 0;    // from the track's start
  bool Enabled = false;

 protected:
  // The skins of the track, the thumb's start, middle and end; the keys
  // that lower and raise the value.
  CGUITrack(bool Horizontal, const int (&Skins)[4], int LowerKey, int RaiseKey);
  // After every change: the value made valid, reported, and the drawing
  // list rebuilt.
  virtual void settle() = 0;
  // The value for the thumb dragged to Position along the track.
  virtual int dragValue(int Position) = 0;
  // How far a click beside the thumb moves.
  virtual int pageStep() = 0;
  virtual int& thumbLength() = 0;

  int along(int X, int Y) const { return Horizontal ? X : Y; }
  int trackLength() const { return Horizontal ? Width : Height; }

 private:
  void stepTowards(int Position);

  bool Horizontal;
  int TrackSkins[4];
  int LowerKey;
  int RaiseKey;
};

// A value in Min .. Max, a multiple of Step, chosen along a horizontal
// track (Left and Right keys). Every change is reported to the event target.
class CGUISlider : public CGUITrack {
 public:
  CGUISlider(TRect Geometry, int _Min, int _Max, int _Value, int Step, int PageSize, CGUIComponent* Target,
             int EventID);
  // Step 1; placed and sized by the owner.
  CGUISlider(int _Min, int _Max, int _Value, int PageSize, CGUIComponent* Target, int EventID);

  int getMinimumWidth() override;
  int getMinimumHeight() override;
  // No event. While the thumb is dragged the value stays. PageSize becomes
  // 11.
  void setRange(int _Min, int _Max, int _Value, int _Step);

  int Step = 1;
  int ThumbWidth = 0;
  bool InButtonSlider = false;
  TGUIEventTarget EventTarget;

 protected:
  // Rounded to the step, reported, redrawn.
  void settle() override;
  int dragValue(int Position) override;
  int pageStep() override;
  int& thumbLength() override { return ThumbWidth; }
};

// The first visible line of a list along a vertical track (Up and Down
// keys): the value is clamped into Min .. Max (no step) and reported to
// nobody; its owner reads Value.
class CGUIScrollbar : public CGUITrack {
 public:
  // Range 0 to 0, disabled.
  explicit CGUIScrollbar(TRect Geometry);

  int getMinimumWidth() override;
  int getMinimumHeight() override;
  void setRange(int _Min, int _Max, int _Value, int _PageSize);

  int ThumbHeight = 0;
  bool InButtonScrollbar = false;

 protected:
  void settle() override;
  int dragValue(int Position) override;
  int pageStep() override;
  int& thumbLength() override { return ThumbHeight; }
};

// A track between two auto-repeat arrow buttons that move it by its
// ButtonRange. What no arrow button takes of the mouse actions goes to the
// track, so the wheel works over the buttons too; keys go to the track.
class CGUIArrowTrack : public CGUIComposite {
 public:
  // Along the track as asked, but at least the track's minimum and the
  // buttons; across always the track's thickness.
  void setSize(int NewWidth, int NewHeight) override;
  bool handleMouseAction(int X, int Y, int Action) override;
  void handleKey(int Key) override;
  // The buttons' events.
  void handleEvent(int EventID) override;

 protected:
  // The buttons before and after the track, reporting LowerEvent and
  // RaiseEvent to this composite.
  CGUIArrowTrack(bool Horizontal, const int (&ButtonSkins)[4], int LowerEvent, int RaiseEvent);
  // Adds the track before the buttons.
  void attach(CGUITrack* Inner);

  CGUIButton* Before = nullptr;
  CGUIButton* After = nullptr;

 private:
  CGUITrack* Track = nullptr;
  bool Horizontal;
  int LowerEvent;
  int RaiseEvent;
};

// A slider between two arrow buttons (events 5 and 6), always 12 pixels
// high.
class CGUIButtonSlider : public CGUIArrowTrack {
 public:
  CGUIButtonSlider(int X, int Y, int Width, int Height, int _Min, int _Max, int _Value, int Step, int PageSize,
                   int _ButtonRange, CGUIComponent* Target, int EventID);
  // Step 1, ButtonRange 1; placed and sized by the owner.
  CGUIButtonSlider(int _Min, int _Max, int _Value, int PageSize, CGUIComponent* Target, int EventID);

  int getMinimumWidth() override;
  int getMinimumHeight() override;

  CGUISlider* Slider = nullptr;
  CGUIButton* LeftButton = nullptr;
  CGUIButton* RightButton = nullptr;
};

// A scroll bar between two arrow buttons (events 3 and 4), always 12 pixels
// wide.
class CGUIButtonScrollbar : public CGUIArrowTrack {
 public:
  CGUIButtonScrollbar(int _ButtonRange, TRect Geometry);

  int getMinimumWidth() override;
  int getMinimumHeight() override;

  CGUIScrollbar* Bar = nullptr;
  CGUIButton* UpButton = nullptr;
  CGUIButton* DownButton = nullptr;
};

// ---------------------------------------------------------------------------
// Edit fields.

class CGUIEdit;

// The fields of one dialog among which Tab and Shift+Tab move the keyboard
// focus. The dialog owns it; it refers to its members and must not outlive
// them.
struct TFocusGroup {
  // The previous active member loses the focus (and its selection).
  void setActive(CGUIEdit* Edit);
  void addMember(CGUIEdit* Member);
  // The last member wraps to the first.
  void activateNext();
  // The first member wraps to the last.
  void activatePrevious();

  CGUIEdit* Active = nullptr;
  std::vector<CGUIEdit*> MemberList;
  int Members = 0;
};

// A one-line field of at most MaxLength Latin-1 characters with a cursor,
// a selection by mouse or Shift-keys, the clipboard commands (events 16
// copy, 17 cut, 18 paste, 19 delete the selection, 20 select all, also sent
// by the edit context menu) and horizontal scrolling. Keys reach it through
// its owner (handleKey).
class CGUIEdit : public CGUIComposite {
 public:
  CGUIEdit(int _MaxLength, int X, int Y, int Width, int Height);
  // Placed by the owner; read-only fields show their text in the read-only
  // style.
  CGUIEdit(int _MaxLength, bool ReadOnly);
  // The buffer is wiped before it is freed.
  ~CGUIEdit() override;

  // Then the drawing list.
  void setSize(int NewWidth, int NewHeight) override;
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  // Selects the word under the point.
  bool handleLeftButtonDoubleClick(int X, int Y, int Modifiers) override;
  // Asks for the edit context menu.
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  void handleKey(int Key) override;
  void handleEvent(int EventID) override;
  // Clears Selecting, then the composite's.
  void releaseMouse(CGUIComponent* Component) override;

  // Slots 43 to 52. At most MaxLength characters are kept; cursor at the
  // end.
  virtual void setText(const char* _Text);
  virtual void clear();
  // Position and Count are cut to the text.
  virtual void deleteChars(int Position, int Count);
  virtual void deleteChar(int Position);
  // Inserts at the cursor (Position must be the cursor); what does not fit
  // is cut, the new text first. Returns the characters inserted; the cursor
  // stays.
  virtual int insertText(int Position, const char* NewText, int Length);
  virtual void insertChar(int Position, char Character);
  virtual void setDisabled(bool Value);
  virtual bool isDisabled();
  virtual void setTextStyle(int FontNumber, int Red, int Green, int Blue, int Alignment);
  // The text index under a point of the field: before the character the
  // point lies in.
  virtual int getCharIndexAt(int X, int Y);

  void setCursor(int Position);
  // Losing the focus drops the selection.
  void setFocus(bool Value);
  void setSelectionAnchor(int Position);
  void setSelectionEnd(int Position);
  bool hasSelection() const;
  // The selection's first character and its length.
  int getSelectionStart() const;
  int getSelectionCount() const;
  void setFocusGroup(TFocusGroup* _FocusGroup);
  const char* getText() const { return Text.get(); }
  int getTextLength() const;

  std::unique_ptr<char[]> Text;  // MaxLength + 1 bytes, zero beyond the text
  int MaxLength;
  int Cursor = 0;
  bool PasteLinesAsSpaces = true;
  TFocusGroup* FocusGroup = nullptr;
  TTextStyle TextStyle;
  int ScrollOffset = 0;
  bool HasFocus = false;
  int SelectionAnchor = -1;
  int SelectionLength = 0;
  // Modifier bits with which the four cursor keys extend the selection.
  int ExtendSelectionKeys = 0;
  bool Selecting = false;
  bool Disabled = false;
  bool ReadOnly = false;

 protected:
  // Whether errors may name the key and the text's positions; false in a
  // password field.
  bool NamesInput = true;
  void dropSelection() { SelectionLength = 0; }
  // Removes the selected characters; the cursor goes to their place.
  void deleteSelection();
  void captureSelf();
  void releaseSelf();
};

// A field that shows a star for every character and keeps its text out of
// every error: copying, cutting, the context menu and mouse-drag selection
// do not work in it, and its buffers are wiped whenever the text is cleared,
// replaced or freed.
class CGUIPasswordEdit : public CGUIEdit {
 public:
  explicit CGUIPasswordEdit(int _MaxLength);
  ~CGUIPasswordEdit() override;

  // The star buffer is wiped with the text.
  void setText(const char* _Text) override;
  void clear() override;
  void draw(int Surface, int X, int Y) override;
  // Only routed to children.
  bool handleMouseMove(int X, int Y) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  // Only paste (18).
  void handleEvent(int EventID) override;

  std::unique_ptr<char[]> MaskedText;
};

// A multi-line field: the text wrapped at word boundaries and line feeds,
// shown a page at a time with a button scroll bar at its right edge.
class CGUIEditArea : public CGUIEdit {
 public:
  CGUIEditArea(int _MaxLength, bool ReadOnly);

  int getMinimumWidth() override;
  int getMinimumHeight() override;
  void draw(int Surface, int X, int Y) override;
  // Places the scroll bar, wraps the text and sets the scroll range.
  void updateDrawingList() override;
  bool handleMouseAction(int X, int Y, int Action) override;
  void handleKey(int Key) override;
  int getCharIndexAt(int X, int Y) override;
  // Slot 53: never gives a read-only area the focus.
  virtual void requestFocus(bool Value);
  // Slot 54: unless KeepScrollPosition, shows the last page.
  virtual void setTextAndScroll(const char* _Text, bool KeepScrollPosition);

  // The line of a text index: the last line that starts at or before it.
  int getLineOf(int Index) const;
  int getFirstVisibleLine() const;

  // Entry i: the first character of line i; entry LineCount: the length.
  std::vector<int> LineStarts;
  CGUIButtonScrollbar* ScrollBar = nullptr;
  int LineCount = 0;
  int FieldWidth = 0;
  int FieldHeight = 0;
  int VisibleLines = 0;

 private:
  void wrapText();
  void moveToLine(int Line, int PixelX);
  // The view follows the cursor.
  void scrollToCursor();
};

// ---------------------------------------------------------------------------
// List boxes and their lines.

// One line of a list box: it measures and draws itself, gives and replaces
// its text, and carries the caller's value, whether it can be selected and
// its own hover text.
class TListboxLine {
 public:
  virtual ~TListboxLine() = default;
  // How many characters, from the start, fit into Width pixels.
  virtual int getFittingLength(int Width) = 0;
  virtual int getHeight() = 0;
  // The first Length characters with the top-left corner at (X, Y).
  virtual void draw(int Surface, int X, int Y, int Length) = 0;
  virtual int getLength() = 0;
  virtual std::string getText() = 0;
  virtual void setText(const std::string& Text, const TTextStyle& Style) = 0;
  // In the list's default line style.
  virtual void setFormattedText(const TFormattedText& Text) = 0;
  virtual TTextStyle getTextStyle() = 0;

  void setData(const boost::any& Value) { Data = Value; }
  boost::any getData() const { return Data; }

  boost::any Data;
  bool Selectable = true;
  bool TooltipSet = false;
  std::string Tooltip;
};

// The default line style: SkinProperties.Text.
TTextStyle GetDefaultListboxLineStyle();

// A list of lines in a bordered box with an optional scroll bar, at most one
// selected line on a highlight, selection by mouse, arrow and letter keys
// (the select event) and double click (the confirm event), hover texts for
// lines that do not fit, and an in-place edit of the selected line.
class CGUIListbox : public CGUIComposite {
 public:
  // Coloured sections in styles; setText and setFormattedText leave one.
  class TListboxTextLine : public TListboxLine {
   public:
    struct TListboxLinePart {
      TFormattedText Text;
      TTextStyle Style;
    };
    TListboxTextLine() = default;
    TListboxTextLine(const std::string& Text, const TTextStyle& Style);
    int getFittingLength(int Width) override;
    int getHeight() override;
    void draw(int Surface, int X, int Y, int Length) override;
    int getLength() override;
    std::string getText() override;
    void setText(const std::string& Text, const TTextStyle& Style) override;
    void setFormattedText(const TFormattedText& Text) override;
    TTextStyle getTextStyle() override;

    std::vector<TListboxLinePart> Parts;
  };

  CGUIListbox(bool HasScrollbar, int X, int Y, int Width, int Height, CGUIComponent* SelectTarget, int SelectEvent,
              CGUIComponent* ConfirmTarget, int ConfirmEvent);
  // With a scroll bar, at (0, 0) and not sized.
  CGUIListbox(CGUIComponent* SelectTarget, int SelectEvent, CGUIComponent* ConfirmTarget, int ConfirmEvent);
  ~CGUIListbox() override;

  int getMinimumWidth() override;
  int getMinimumHeight() override;
  // Then the layout.
  void setSize(int NewWidth, int NewHeight) override;
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonDoubleClick(int X, int Y, int Modifiers) override;
  bool handleMouseAction(int X, int Y, int Action) override;
  void handleMouseIdle(int X, int Y) override;
  void handleKey(int Key) override;

  // N whole lines high (0 counts as 1).
  virtual void setVisibleLines(int N);
  virtual int getLineHeight();
  // The vertical offset of a text inside its line.
  virtual int getTextInset();
  virtual void startLineEdit();
  virtual void endLineEdit();

  void addLine(const char* Text, const TTextStyle& Style, const boost::any& Data);
  void addFormattedLine(const TFormattedText& Text, const boost::any& Data);
  void setLineText(int Number, const char* Text, const TTextStyle& Style);
  std::string getLineText(int Number);
  // Empty outside the lines.
  boost::any getLineData(int Number);
  void setLineSelectable(int Number, bool Selectable);
  void setLineTooltip(int Number, const std::string& Text);
  // Ends the edit and deletes every line; the selection keeps its number.
  void clear();
  // -1: none. No event.
  void select(int Number);
  int getSelection();
  int getFirstVisibleLine() const;
  // The line under a point; -1 for none.
  int getLineAt(int X, int Y);

  int Lines = 0;
  int TextWidth = 0;
  std::vector<std::unique_ptr<TListboxLine>> LineList;
  int Selection = -1;
  TGUIEventTarget SelectTarget;
  TGUIEventTarget ConfirmTarget;
  CGUIButtonScrollbar* Scrollbar = nullptr;
  int VisibleLines = 0;
  bool LineEditable = false;
  bool Editing = false;
  CGUIEdit* LineEdit = nullptr;
  int EditScroll = 0;

 protected:
  void appendLine(std::unique_ptr<TListboxLine> Line);

 private:
  void construct(bool HasScrollbar, int X, int Y, int Width, int Height);
  void scrollIntoView();
  // The text the edit was given; it is written back only when changed.
  std::string EditStartText;
};

// A list box of store lines: each line starts with a store image of
// ImageSize pixels, and every line is that high.
class CGUIImageListbox : public CGUIListbox {
 public:
  class TListboxImageLine : public TListboxTextLine {
   public:
    explicit TListboxImageLine(int _ImageSize) : ImageSize(_ImageSize) {}
    int getFittingLength(int Width) override;
    int getHeight() override;
    // The image, then the text centred beside it.
    void draw(int Surface, int X, int Y, int Length) override;

    std::string Image;
    int ImageSize;
  };

  CGUIImageListbox(bool HasScrollbar, int X, int Y, int Width, int Height, CGUIComponent* SelectTarget, int SelectEvent,
                   CGUIComponent* ConfirmTarget, int ConfirmEvent, int _ImageSize);

  void addLine(const std::string& Image, const TFormattedText& Text, const boost::any& Data);
  int getLineHeight() override;
  int getTextInset() override;

  int ImageSize;
};

// ---------------------------------------------------------------------------
// Progress bar and bordered text rectangle.

// A horizontal bar filled as far as Current reaches of Maximum. It keeps its
// pieces when resized: owners set the maximum or the value after sizing it.
class CGUIProgressbar : public CGUIElement {
 public:
  CGUIProgressbar();
  int getMinimumWidth() override;
  int getMinimumHeight() override;
  void updateDrawingList() override;

  // Maximum > 0; Current is clamped into the new range.
  void setMaximum(int maximum);
  // Clamped into 0 .. Maximum.
  void setCurrent(int current);

  int Maximum = 100;
  int Current = 0;
};

// A fixed-size text inside a one-pixel border on the background colour.
class CGUIBorderedTextRectangle : public CGUIComposite {
 public:
  CGUIBorderedTextRectangle(const TTextStyle& Style, const char* _Text, int X, int Y, int Width, int Height);
  // The hover text of the text; empty: the whole text when it was cut.
  void setTooltip(const std::string& Text);

  CGUITextRectangle* Text = nullptr;
};
