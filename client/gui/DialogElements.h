// The widgets that give windows their structure and show texts and images:
// separator lines, frames and resize handles; text rectangles (plain, cut,
// wrapped and in the format markup); object, outfit, skin and tutorial
// picture displays. They draw through their drawing lists or through the
// graphics module's drawing of objects, outfits, pictures and text.
#pragma once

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
  CGUIFrameWindow(CGUIComponent* InnerWindow, int TopLeft, int Top, int TopRight, int Left, int Right,
                  int BottomLeft, int Bottom, int BottomRight, int BackgroundSkin, int FrameMargin);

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

  std::vector<char> Text;      // the lines, each ended by a zero
  std::string FullText;
  std::vector<const char*> Lines;
  bool Cut = false;
};

// Breaks every line at the last blank before the first character that does
// not fit into MaximumWidth - 1 pixels (inside a word when it has none);
// continuation lines lose their leading blanks.
void WrapTextLines(std::vector<std::string>& Lines, const TTextStyle& Style, int MaximumWidth);

// A text wrapped into lines of at most MaximumWidth pixels, sized to the
// result within MaximumWidth x MaximumHeight.
class CGUIWrappingTextRectangle : public CGUIElement {
 public:
  CGUIWrappingTextRectangle(const char* Text, const TTextStyle& Style, int MaximumWidth, int MaximumHeight);
  void setText(const char* Text);
  void draw(int Surface, int X, int Y) override;

  TTextStyle TextStyle;
  int MaximumWidth;
  int MaximumHeight;
  std::vector<std::string> Lines;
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
