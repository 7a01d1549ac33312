/*
 * Implements the controls that dialogs are built from, such as frames, texts, buttons, sliders,
 * scroll bars, edit fields, list boxes and a progress bar. Layout and painting are separate steps:
 * a change of size, text or value rebuilds DrawingList and the places of the children in
 * updateDrawingList, and draw paints from that state. Mouse events come in coordinates relative to
 * the component; a control that follows the mouse takes the capture from its parent on the press
 * and gives it back on the release. Results go to the owner through a TGUIEventTarget, or the
 * owner reads a value such as Bar->Value while drawing. Text that leaves a field goes through
 * CopyTextToClipboard and so through its link check.
 */
#include "gui/DialogElements.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/Clipboard.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "support/TimerTicks.h"
#include "support/Utils.h"
#include "support/Wipe.h"
#include "world/Animation.h"
#include "world/Objects.h"

namespace {

// Whether the component's parent holds the mouse capture for it. A capture
// that the parent cancelled is no longer held, and giving it back would be
// a misuse of the parent.
bool HoldsCapture(CGUIComponent* Component) {
  return Component->Parent != nullptr && Component->Parent->getCapture() == Component;
}

// A + B, saturated to the int range.
int AddSaturated(int A, int64_t B) {
  // The sum is formed in 64 bits, since INT_MAX + 1 would overflow an int; here it comes out as
  // INT_MAX.
  const int64_t Sum = int64_t{A} + B;
  return static_cast<int>(std::clamp<int64_t>(Sum, INT_MIN, INT_MAX));
}

// The four one-pixel lines around a field or a list: skin 10 along the top,
// 12 down the left, 11 down the right, 9 along the bottom.
void SetThinFrame(CGUIComponent& Component) {
  // The top line takes the full width, the two sides start below it and the bottom line fits
  // between them, so no corner is painted twice. DrawingList must already have four entries, which
  // the edit field and the list box allocate in their constructors.
  const int W = Component.Width, H = Component.Height;
  Component.DrawingList[0] = TDrawingListEntry(10, 0, 0, W, SkinHeight(10));
  Component.DrawingList[1] = TDrawingListEntry(12, 0, SkinHeight(10), SkinWidth(12), H - SkinHeight(10));
  Component.DrawingList[2] =
      TDrawingListEntry(11, W - SkinWidth(11), SkinHeight(10), SkinWidth(11), H - SkinHeight(10));
  Component.DrawingList[3] =
      TDrawingListEntry(9, SkinWidth(12), H - SkinHeight(9), W - SkinWidth(11) - SkinWidth(12), SkinHeight(9));
}

void FillRect(int Surface, TRect Rect, TRGBColor Color) {
  GetCurrentSurface()->FillRectangle(Surface, Rect, Color.Red, Color.Green, Color.Blue, 255);
}

}  // namespace

// ---------------------------------------------------------------------------
// Separator line.

CGUIDecorateLine::CGUIDecorateLine(bool IsHorizontal) : Horizontal(IsHorizontal) { allocateDrawingList(2); }

void CGUIDecorateLine::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

// Only the length follows the component's size. The thickness comes from the two skins, which lie
// directly side by side: 10 above 9, or 12 to the left of 11.
void CGUIDecorateLine::updateDrawingList() {
  if (Horizontal) {
    DrawingList[0] = TDrawingListEntry(10, 0, 0, Width, SkinHeight(10));
    DrawingList[1] = TDrawingListEntry(9, 0, SkinHeight(10), Width, SkinHeight(9));
  } else {
    DrawingList[0] = TDrawingListEntry(12, 0, 0, SkinWidth(12), Height);
    DrawingList[1] = TDrawingListEntry(11, SkinWidth(12), 0, SkinWidth(11), Height);
  }
}

// ---------------------------------------------------------------------------
// Frame window.

CGUIFrameWindow::CGUIFrameWindow(CGUIComponent* InnerWindow)
    : CGUIFrameWindow(InnerWindow, 31, 37, 32, 35, 36, 33, 38, 34, 0, 0) {}

// The thin frame has edge skins only and leaves the corners at 0. The inner window is set in by
// FrameMargin on all four sides.
CGUIFrameWindow::CGUIFrameWindow(CGUIComponent* InnerWindow, int FrameMargin)
    : CGUIFrameWindow(InnerWindow, 0, 10, 0, 12, 11, 0, 9, 0, 0, FrameMargin) {}

CGUIFrameWindow::CGUIFrameWindow(CGUIComponent* InnerWindow, int TopLeft, int Top, int TopRight, int Left, int Right,
                                 int BottomLeft, int Bottom, int BottomRight, int BackgroundSkin, int FrameMargin)
    : Window(InnerWindow),
      FrameSkins{TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight},
      Background(BackgroundSkin),
      Margin(FrameMargin) {
  // setSize and fitToWindow use Window without another check, so a null window has to be refused
  // here.
  ORVEK_CHECK_TEXT(InnerWindow != nullptr, "_Window!=NULL", "", 0, "", 0);
  allocateDrawingList(9);
  addChildFirst(InnerWindow);
}

// This is exactly what the frame itself takes up: the left and right edge and the margin twice.
// Edges 4 pixels wide and a margin of 3 give 4 + 4 + 6 = 14. fitToWindow adds the same amount to
// the window's width, so any change here must be matched in InnerRect.
int CGUIFrameWindow::getMinimumWidth() { return SkinWidth(FrameSkins[3]) + SkinWidth(FrameSkins[4]) + 2 * Margin; }

int CGUIFrameWindow::getMinimumHeight() { return SkinHeight(FrameSkins[1]) + SkinHeight(FrameSkins[6]) + 2 * Margin; }

// The two minimum checks keep InnerRect from getting a negative size. The order counts: the new
// size is stored first, updateDrawingList derives InnerRect from it, and only then can the inner
// window be placed.
void CGUIFrameWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(NewWidth >= getMinimumWidth(), "Width>=getMinimumWidth()", "Width", NewWidth, "", 0);
    ORVEK_CHECK_TEXT(NewHeight >= getMinimumHeight(), "Height>=getMinimumHeight()", "Height", NewHeight, "", 0);
    CGUIComponent::setSize(NewWidth, NewHeight);
    updateDrawingList();
    Window->setPosition(InnerRect.x, InnerRect.y);
    Window->setSize(InnerRect.width, InnerRect.height);
    Window->updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

// The minimum size is the frame's own share, so setSize gives the window back just the size it
// already has. A window 100 wide in a frame that needs 14 makes the frame 114 wide.
void CGUIFrameWindow::fitToWindow() {
  ORVEK_TRY { setSize(Window->getWidth() + getMinimumWidth(), Window->getHeight() + getMinimumHeight()); }
  ORVEK_CATCH0()
}

// List needs room for nine entries. The skins come in the order top left, top, top right, left,
// right, bottom left, bottom, bottom right. Corners get only a place, while the edges are
// stretched over what the corners leave: with corners 5 wide, a frame 100 wide has a top edge 90
// long starting at 5.
void SetFrameDrawingList(TDrawingListEntry* List, int Width, int Height, const int Skins[8], int Centre) {
  const int TL = Skins[0], T = Skins[1], TR = Skins[2], L = Skins[3], R = Skins[4], BL = Skins[5], B = Skins[6],
            BR = Skins[7];
  List[0] = TDrawingListEntry(TL, 0, 0);
  List[1] = TDrawingListEntry(T, SkinWidth(TL), 0, Width - SkinWidth(TR) - SkinWidth(TL), SkinHeight(T));
  List[2] = TDrawingListEntry(TR, Width - SkinWidth(TR), 0);
  List[3] = TDrawingListEntry(L, 0, SkinHeight(TL), SkinWidth(L), Height - SkinHeight(BL) - SkinHeight(TL));
  List[4] = TDrawingListEntry(R, Width - SkinWidth(R), SkinHeight(TR), SkinWidth(R),
                              Height - SkinHeight(BR) - SkinHeight(TR));
  List[5] = TDrawingListEntry(BL, 0, Height - SkinHeight(BL));
  List[6] =
      TDrawingListEntry(B, SkinWidth(BL), Height - SkinHeight(B), Width - SkinWidth(BR) - SkinWidth(BL), SkinHeight(B));
  List[7] = TDrawingListEntry(BR, Width - SkinWidth(BR), Height - SkinHeight(BR));
  // The centre is bounded by the edges and not by the corners, which may be larger than the edges
  // are thick. Without a centre skin the entry is still written, so that no old background stays
  // in the list.
  List[8] = Centre != 0 ? TDrawingListEntry(Centre, SkinWidth(L), SkinHeight(T), Width - SkinWidth(R) - SkinWidth(L),
                                            Height - SkinHeight(B) - SkinHeight(T))
                        : TDrawingListEntry();
}

// InnerRect is what remains inside the edge skins and the margin. setSize reads it directly after
// this call.
void CGUIFrameWindow::updateDrawingList() {
  const int T = FrameSkins[1], L = FrameSkins[3], R = FrameSkins[4], B = FrameSkins[6];
  const int P = Margin;
  InnerRect = TRect{SkinWidth(L) + P, SkinHeight(T) + P, Width - 2 * P - SkinWidth(R) - SkinWidth(L),
                    Height - 2 * P - SkinHeight(B) - SkinHeight(T)};
  SetFrameDrawingList(DrawingList.get(), Width, Height, FrameSkins, Background);
}

// ---------------------------------------------------------------------------
// Resize handle.

CGUIResizer::CGUIResizer(CGUIComponent* Target, bool IsInvisible) : ToResize(Target), Invisible(IsInvisible) {
  ORVEK_CHECK_TEXT(Target != nullptr, "_ToResize!=NULL", "", 0, "", 0);
  allocateDrawingList(1);
}

void CGUIResizer::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

void CGUIResizer::updateDrawingList() {
  DrawingList[0] = Invisible ? TDrawingListEntry() : TDrawingListEntry(47, 0, 0, Width, Height);
}

// The target grows by the distance between the mouse and the point of the press: pressed at X 3
// and now at X 10 makes it 7 wider. StartX and StartY stay as they are during the drag. An axis
// whose flag is off keeps its present size.
void CGUIResizer::resize(int X, int Y) {
  const int NewWidth = ToResize->getWidth() + (ResizeX ? X - StartX : 0);
  const int NewHeight = ToResize->getHeight() + (ResizeY ? Y - StartY : 0);
  ToResize->setSize(NewWidth, NewHeight);
}

bool CGUIResizer::handleLeftButtonDown(int X, int Y, int) {
  ORVEK_TRY {
    ORVEK_CHECK(ToResize!=NULL);
    Dragging = true;
    captureMouse(this);
    StartX = X;
    StartY = Y;
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CGUIResizer::handleMouseMove(int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK(ToResize!=NULL);
    DefaultCursorKind = CURSOR_RESIZE_VERTICAL;
    if (Dragging) resize(X, Y);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// The release position counts as a last move, so a quick drag without a move before the release
// still ends at the right size. releaseMouse clears Dragging; a release without a press before it
// changes nothing.
bool CGUIResizer::handleLeftButtonUp(int X, int Y, int) {
  ORVEK_TRY {
    ORVEK_CHECK(ToResize!=NULL);
    if (Dragging) {
      resize(X, Y);
      releaseMouse(this);
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// The drag ends together with the capture, so no caller has to clear Dragging itself.
void CGUIResizer::releaseMouse(CGUIComponent* Component) {
  Dragging = false;
  CGUIElement::releaseMouse(Component);
}

// ---------------------------------------------------------------------------
// Passive element.

bool CGUIPassiveElement::handleMouseMove(int, int) { return false; }
// A refused event leaves the decision to the components around this one, as if nothing lay at the
// point.
bool CGUIPassiveElement::handleLeftButtonDown(int, int, int) { return false; }
bool CGUIPassiveElement::handleLeftButtonUp(int, int, int) { return false; }
bool CGUIPassiveElement::handleRightButtonUp(int, int, int) { return false; }

// ---------------------------------------------------------------------------
// Text rectangle.

CGUITextRectangle::CGUITextRectangle(int FontNumber, int Red, int Green, int Blue, int Alignment, const char* Text,
                                     bool FitToWidth, int X, int Y, int RectWidth, int RectHeight) {
  // The size has to be set before the text, because setText with FitToWidth cuts each line to the
  // current Width.
  ORVEK_TRY {
    TextStyle = TTextStyle{FontNumber, Red, Green, Blue, Alignment};
    setPosition(X, Y);
    setSize(RectWidth, RectHeight);
    setText(Text, FitToWidth);
  }
  ORVEK_CATCH2(RectWidth, RectHeight)
}

CGUITextRectangle::CGUITextRectangle(int FontNumber, int Red, int Green, int Blue, int Alignment, const char* Text,
                                     int X, int Y) {
  // Here the size comes from the text, so nothing is cut, and sizeToText runs only after the style
  // and the lines are known.
  TextStyle = TTextStyle{FontNumber, Red, Green, Blue, Alignment};
  setText(Text, false);
  sizeToText();
  setPosition(X, Y);
}

CGUITextRectangle::CGUITextRectangle(int FontNumber, int Red, int Green, int Blue, int Alignment, const char* Text)
    : CGUITextRectangle(FontNumber, Red, Green, Blue, Alignment, Text, 0, 0) {}

CGUITextRectangle::CGUITextRectangle(const TTextStyle& Style, const char* Text, int X, int Y)
    : CGUITextRectangle(Style.FontNumber, Style.Red, Style.Green, Style.Blue, Style.Alignment, Text, X, Y) {}

CGUITextRectangle::CGUITextRectangle(const TTextStyle& Style, const char* Text, bool FitToWidth, int X, int Y,
                                     int RectWidth, int RectHeight)
    : CGUITextRectangle(Style.FontNumber, Style.Red, Style.Green, Style.Blue, Style.Alignment, Text, FitToWidth, X, Y,
                        RectWidth, RectHeight) {}

// As wide as the widest line and as high as all lines together. Even an empty text has one entry
// in Lines, because setText enters the start of the text before it looks for line feeds.
void CGUITextRectangle::sizeToText() {
  int Widest = 0;
  for (const char* Line : Lines) {
    const int LineWidth = GetTextWidth(TextStyle.FontNumber, Line);
    if (LineWidth > Widest) Widest = LineWidth;
  }
  setSize(Widest, GetFontLineHeight(TextStyle.FontNumber) * getLineCount());
}

// FullText keeps the text as given, for the tooltip. Text is a working copy in which a zero
// replaces each line feed, so that Lines can point straight into it: "ab\ncd" gives lines at
// offsets 0 and 3. The pointers hold only until the next setText, and the ending zero is added
// before the first one is taken, because growing the vector later could move the text.
void CGUITextRectangle::setText(const char* NewText, bool FitToWidth) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(NewText != nullptr, "_Text!=NULL", "", 0, "", 0);
    const size_t Length = std::strlen(NewText);
    FullText.assign(NewText, Length);
    Text.assign(NewText, NewText + Length);
    Text.push_back(0);
    Lines.clear();
    Cut = false;
    Lines.push_back(Text.data());
    for (size_t i = 0; i < Length; ++i) {
      if (Text[i] != '\n') continue;
      Text[i] = 0;
      Lines.push_back(Text.data() + i + 1);
    }
    if (!FitToWidth) return;
    for (const char* Line : Lines) {
      // Lines holds read-only pointers, and the offset leads back into the writable buffer. Once a
      // line was shortened, Cut makes handleMouseIdle offer the whole text.
      char* Writable = Text.data() + (Line - Text.data());
      const int Fitting = GetTextIndexAtWidth(TextStyle.FontNumber, Writable, Width);
      if (AbbreviateText(Writable, Fitting)) Cut = true;
    }
  }
  ORVEK_CATCH0()
}

// Only the style changes. The size and any shortened line stay as they were worked out with the
// former font, so a caller who changes the font has to set text and size again.
void CGUITextRectangle::setTextStyle(int FontNumber, int Red, int Green, int Blue, int Alignment) {
  TextStyle = TTextStyle{FontNumber, Red, Green, Blue, Alignment};
}

// A single line takes both coordinates from GetTextOrigin. Several lines use only the horizontal
// one and start at the top edge, line k at Y + k * LineHeight: with a line height of 14 the third
// line is 28 pixels down.
void CGUITextRectangle::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const TPoint Origin = GetTextOrigin(X, Y, Width, Height, TextStyle);
    const TRect Clip{X, Y, Width, Height};
    if (Lines.size() == 1) {
      PrintTextClipped(Surface, Origin.x, Origin.y, TextStyle, Lines[0], Clip);
      return;
    }
    const int LineHeight = GetFontLineHeight(TextStyle.FontNumber);
    for (size_t k = 0; k < Lines.size(); ++k)
      PrintTextClipped(Surface, Origin.x, Y + static_cast<int>(k) * LineHeight, TextStyle, Lines[k], Clip);
  }
  ORVEK_CATCH1(Surface)
}

// An explicit tooltip wins. Otherwise the full text is shown, but only when the visible one was
// shortened.
void CGUITextRectangle::handleMouseIdle(int, int) {
  if (!Tooltip.empty())
    SetTooltipText(Tooltip);
  else if (Cut)
    SetTooltipText(FullText);
}

// ---------------------------------------------------------------------------
// Wrapping text rectangle.

void WrapTextLines(std::vector<std::string>& Lines, const TTextStyle& Style, int MaximumWidth) {
  ORVEK_TRY {
    const int Available = MaximumWidth - 1;
    for (size_t Index = 0; Index < Lines.size(); ++Index) {
      // The list grows while it is walked: the rest of a line goes in right behind it and is the
      // next one visited, so a long line is split again until each piece fits.
      const std::string& Line = Lines[Index];
      const int Fitting = GetTextIndexAtWidth(Style.FontNumber, Line.c_str(), Available);
      // A line that fits as a whole is done. One of which not even a character fits is left alone
      // too, since cutting it would give an empty piece and a rest that is no shorter.
      if (Fitting < 1 || static_cast<size_t>(Fitting) >= Line.size()) continue;
      size_t Keep = static_cast<size_t>(Fitting);
      // Looks back from the last fitting character for a blank. Index 0 is not tried, because a
      // cut there would leave an empty line. "hello big world" with 12 fitting characters is cut
      // at the blank at 9, into "hello big" and "world". Without a blank the word is cut where it
      // stops fitting.
      for (size_t p = Keep - 1; p >= 1; --p) {
        if (IsWhiteSpace(Line[p])) {
          Keep = p;
          break;
        }
      }
      // The blanks at the cut belong to neither line.
      size_t RestStart = Keep;
      while (RestStart < Line.size() && IsWhiteSpace(Line[RestStart])) ++RestStart;
      // The rest is copied first, because Line refers to the element that is shortened next, and
      // the insertion may move all elements.
      std::string Rest = Line.substr(RestStart);
      Lines[Index].resize(Keep);
      Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(Index) + 1, std::move(Rest));
    }
  }
  ORVEK_CATCH1(MaximumWidth)
}

CGUIWrappingTextRectangle::CGUIWrappingTextRectangle(const char* Text, const TTextStyle& Style, int MaxWidth,
                                                     int MaxHeight)
    : TextStyle(Style), MaximumWidth(MaxWidth), MaximumHeight(MaxHeight) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "Text != NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(MaxWidth >= 20, "MaximumWidth >= 20", "MaximumWidth", MaxWidth, "", 0);
    ORVEK_CHECK_TEXT(MaxHeight >= 20, "MaximumHeight >= 20", "MaximumHeight", MaxHeight, "", 0);
    setText(Text);
  }
  ORVEK_CATCH2(MaxWidth, MaxHeight)
}

namespace {

// The scroll bar's width and the gap before it.
constexpr int TEXT_SCROLLBAR_WIDTH = 12;
constexpr int TEXT_SCROLLBAR_SPACE = TEXT_SCROLLBAR_WIDTH + 4;

}  // namespace

// Starts again from MaximumHeight, so a lower limit set earlier through fitToHeight does not carry
// over to the new text.
void CGUIWrappingTextRectangle::setText(const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "Text != NULL", "", 0, "", 0);
    FullText = Text;
    layout(MaximumHeight);
  }
  ORVEK_CATCH0()
}

// Wraps at the full width first. Only when the lines are higher than Limit, and the width leaves
// room for a bar, is the text wrapped a second time, 16 pixels narrower, and given a scroll bar.
// The component's size then follows from the result, not the other way round.
void CGUIWrappingTextRectangle::layout(int Limit) {
  Limit = std::min(Limit, MaximumHeight);
  const int LineHeight = GetFontLineHeight(TextStyle.FontNumber);
  // Each pass starts from FullText. A second pass over lines that are already wrapped would keep
  // the breaks of the wider layout. An empty text yields no line at all.
  auto Wrap = [this](int Width) {
    Lines.clear();
    if (!FullText.empty()) Lines = SplitString(FullText.c_str(), '\n');
    WrapTextLines(Lines, TextStyle, Width);
    int Widest = 0;
    for (const std::string& Line : Lines) Widest = std::max(Widest, GetTextWidth(TextStyle.FontNumber, Line.c_str()));
    return Widest;
  };
  int Widest = Wrap(MaximumWidth);
  // Lines.size() is read at each call, so the height is that of the latest wrapping. It is formed
  // in 64 bits, as a long text could exceed an int.
  const auto AllLines = [&] { return int64_t{LineHeight} * static_cast<int64_t>(Lines.size()); };
  const bool Scrolls =
      LineHeight > 0 && Lines.size() > 1 && AllLines() > Limit && MaximumWidth > TEXT_SCROLLBAR_SPACE + LineHeight;
  if (!Scrolls) {
    // The pointer is cleared with the deletion, because setSize, draw and handleMouseAction take a
    // pointer that is not null as the sign that there is a bar.
    if (Scrollbar != nullptr) deleteChild(Scrollbar);
    Scrollbar = nullptr;
    // One line shows however little room there is.
    const int64_t Room = std::max(Limit, Lines.empty() ? 0 : LineHeight);
    // The base's setSize is enough without a bar to place. The width is limited because a line
    // that could not be cut may be wider than the maximum.
    CGUIComposite::setSize(std::min(Widest, MaximumWidth), static_cast<int>(std::min<int64_t>(AllLines(), Room)));
    return;
  }
  Widest = Wrap(MaximumWidth - TEXT_SCROLLBAR_SPACE);
  if (Scrollbar == nullptr) {
    Scrollbar = new CGUIButtonScrollbar(1, TRect{0, 0, TEXT_SCROLLBAR_WIDTH, 38});
    addChildLast(Scrollbar);
  }
  // Whole lines, at least one, and never fewer than the scroll bar needs.
  const int BarLines = (Scrollbar->getMinimumHeight() + LineHeight - 1) / LineHeight;
  // BarLines is the bar's minimum height rounded up to whole lines: 38 pixels at a line height of
  // 14 are (38 + 13) / 14 = 3 lines. The component may therefore be higher than Limit.
  const int Shown = std::max({Limit / LineHeight, 1, BarLines});
  setSize(Widest + TEXT_SCROLLBAR_SPACE, Shown * LineHeight);
}

// The bar keeps to the right edge and its range follows the height: 20 lines of which 5 show give
// values from 0 to 15. The old value is passed back in, so resizing keeps the scroll position as
// far as the new range allows.
void CGUIWrappingTextRectangle::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComposite::setSize(NewWidth, NewHeight);
    if (Scrollbar == nullptr) return;
    Scrollbar->setPosition(Width - TEXT_SCROLLBAR_WIDTH, 0);
    Scrollbar->setSize(TEXT_SCROLLBAR_WIDTH, Height);
    const int LineHeight = GetFontLineHeight(TextStyle.FontNumber);
    const int Shown = LineHeight > 0 ? std::max(Height / LineHeight, 1) : 1;
    const int Count = static_cast<int>(Lines.size());
    Scrollbar->Bar->setRange(0, std::max(Count - Shown, 0), Scrollbar->Bar->Value, Shown);
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

int CGUIWrappingTextRectangle::getFirstVisibleLine() const { return Scrollbar != nullptr ? Scrollbar->Bar->Value : 0; }

// The text is clipped to the part left of the bar and its gap. The loop ends at the first line
// that would begin below the component; a line that begins inside is drawn and cut at the bottom.
// The children, and with them the bar, are painted after the text.
void CGUIWrappingTextRectangle::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const int LineHeight = GetFontLineHeight(TextStyle.FontNumber);
    const int TextWidth = Scrollbar != nullptr ? Width - TEXT_SCROLLBAR_SPACE : Width;
    const TRect Clip{X, Y, TextWidth, Height};
    const int LineX = X + GetAlignmentOffset(TextWidth, TextStyle);
    const size_t First = static_cast<size_t>(getFirstVisibleLine());
    for (size_t k = First; k < Lines.size(); ++k) {
      const int64_t Top = static_cast<int64_t>(k - First) * LineHeight;
      if (Top >= Height) break;
      PrintTextClipped(Surface, LineX, Y + static_cast<int>(Top), TextStyle, Lines[k].c_str(), Clip);
    }
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH1(Surface)
}

// The bar gets the point (-1, -1), which lies on none of its parts. CGUIArrowTrack then hands the
// action to its track, and the track needs no position for codes 1 and 2.
bool CGUIWrappingTextRectangle::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    if (CGUIComposite::handleMouseAction(X, Y, Action)) return true;
    // The wheel over the text turns the scroll bar.
    if (Scrollbar != nullptr && (Action == 1 || Action == 2)) return Scrollbar->handleMouseAction(-1, -1, Action);
    return false;
  }
  ORVEK_CATCH("x", X, "Code", Action)
}

// Lays the same text out again within a lower limit. MaximumHeight itself is not changed.
void CGUIWrappingTextRectangle::fitToHeight(int Limit) {
  ORVEK_TRY { layout(Limit); }
  ORVEK_CATCH1(Limit)
}

// ---------------------------------------------------------------------------
// Format markup.

namespace {

struct TKeyword {
  const char* Name;
  int Type;
};
// The order matters for short names, since FindKeyword returns the first entry that fits.
constexpr TKeyword PLAIN_TAGS[] = {{"b", TOKEN_BOLD}, {"n", TOKEN_NORMAL}, {"h", TOKEN_HIGHLIGHT}};
// A shortened name takes the first entry it begins: "b" with a value is "br", while "blue" needs
// at least "bl". Moving entries changes what such tags mean.
constexpr TKeyword VALUE_TAGS[] = {
    {"font", TOKEN_FONT},     {"hspace", TOKEN_HSPACE},
    {"indent", TOKEN_INDENT}, {"br", TOKEN_BREAK},
    {"color", TOKEN_COLOR},   {"skin", TOKEN_SKIN},
    {"red", TOKEN_RED},       {"green", TOKEN_GREEN},
    {"blue", TOKEN_BLUE},     {"tutorialhintimage", TOKEN_TUTORIALHINTIMAGE},
};

// The first keyword of the list that the name (Length characters) begins.
template <size_t N>
int FindKeyword(const TKeyword (&List)[N], const char* Name, int Length) {
  for (const TKeyword& Keyword : List) {
    // A name longer than the keyword cannot be its beginning. An empty name begins each of them
    // and so yields the first of the list: "<>" reads as "b", and "<=3>" as "font" with 3.
    if (Length > static_cast<int>(std::strlen(Keyword.Name))) continue;
    if (Length == 0 || CompareTextNoCase(Name, Keyword.Name, Length) == 0) return Keyword.Type;
  }
  return TOKEN_TEXT;
}

}  // namespace

// A tag is "<", letters, and then either ">" or "=", digits and ">". Length counts all of it:
// "<font=3>" gives TOKEN_FONT, 3 and 8. When the answer is false the three outputs are untouched,
// and the caller shows the "<" as text.
bool ReadFormatTag(const char* Text, int& TokenType, int& TokenData, int& Length) {
  if (Text[0] != '<') return false;
  int i = 1;
  while (Text[i] != 0 && IsLetter(Text[i])) ++i;
  const int NameLength = i - 1;
  if (Text[i] == '>') {
    const int Type = FindKeyword(PLAIN_TAGS, Text + 1, NameLength);
    if (Type == TOKEN_TEXT) return false;
    TokenType = Type;
    TokenData = 0;
    Length = i + 1;
    return true;
  }
  if (Text[i] != '=') return false;
  ++i;
  uint32_t Value = 0;  // the program's own texts: wide enough, and wraps rather than overflows
  while (Text[i] >= '0' && Text[i] <= '9') Value = Value * 10 + static_cast<uint32_t>(Text[i++] - '0');
  // No digits at all leave the value at 0, so "<br=>" is still a tag; whether 0 is of use is
  // decided where the token is applied.
  if (Text[i] != '>') return false;
  const int Type = FindKeyword(VALUE_TAGS, Text + 1, NameLength);
  if (Type == TOKEN_TEXT) return false;
  TokenType = Type;
  TokenData = static_cast<int>(Value);
  Length = i + 1;
  return true;
}

CGUIFormatTextRectangle::CGUIFormatTextRectangle(const char* NewText) { setText(NewText, false); }

// Without Relayout the children still show the former text until the next setSize or
// updateDrawingList. The constructor relies on this, as it has no size yet.
void CGUIFormatTextRectangle::setText(const char* NewText, bool Relayout) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(NewText != nullptr, "_Text!=NULL", "", 0, "", 0);
    Text = NewText;
    if (Relayout) updateDrawingList();
  }
  ORVEK_CATCH1(Relayout)
}

// A width of 0 or less means no limit. AutoWidth must be known before updateDrawingList, which
// uses it to decide about wrapping and about cutting.
void CGUIFormatTextRectangle::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    AutoWidth = NewWidth <= 0;
    CGUIComponent::setSize(NewWidth > 0 ? NewWidth : 0, NewHeight > 0 ? NewHeight : 0);
    updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

// Throws away all children and builds them again from Text. Each round of the outer loop scans one
// piece, then either adds a child at (CurrentX, CurrentY) or changes the font, colour or position
// for the pieces after it. A round that consumes nothing ends the line, and on the fresh line at
// least one character is taken, so the layout comes to an end.
void CGUIFormatTextRectangle::updateDrawingList() {
  ORVEK_TRY {
    while (FirstChild != nullptr) deleteChild(FirstChild);
    int Font = 2;
    TRGBColor Color{224, 224, 224};
    int CurrentX = 0, CurrentY = 0, Indent = 0;
    const bool Wraps = !AutoWidth;
    const char* const Begin = Text.c_str();
    const char* Piece = Begin;
    for (;;) {
      // Scan one piece: a tag, or text up to a tag, a line break, the wrap
      // point or the end.
      int i = 0, LastBlank = -1;
      // PieceLength is what gets shown and Consumed what gets skipped. They differ at a line feed
      // or at the blank where a line is wrapped: both are passed over without being shown.
      bool LineBreak = false, AtEnd = false;
      int TokenType = TOKEN_TEXT, TokenData = 0, TagLength = 0;
      int PieceLength = 0, Consumed = 0;
      for (;;) {
        const char c = Piece[i];
        if (c == 0) {
          AtEnd = true;
          PieceLength = Consumed = i;
          break;
        }
        int Type, Data, Length;
        if (c == '<' && ReadFormatTag(Piece + i, Type, Data, Length)) {
          // A tag counts only at the start of a piece. Found later, it ends the text before it,
          // and the next round reads it again at position 0.
          if (i == 0) {
            TokenType = Type;
            TokenData = Data;
            TagLength = Length;
            Consumed = Length;
          } else {
            PieceLength = Consumed = i;
          }
          break;
        }
        // Any other character, a "<" that begins no tag included.
        if (IsWhiteSpace(c) && c != '\n') LastBlank = i;
        // A line feed breaks the line even when no wrapping is in force.
        if (c == '\n') {
          LineBreak = true;
          PieceLength = i;
          Consumed = i + 1;
          break;
        }
        if (Wraps && CurrentX + GetTextWidth(Font, Piece, i + 1) > Width) {
          if (i == 0 && CurrentX <= Indent) {
            // Not even this character fits on an empty line: it goes on
            // the line anyway, so that the layout moves on.
            ++i;
            continue;
          }
          LineBreak = true;
          // The break goes to the last blank of this piece, which is dropped. Without one the
          // piece ends before the character that no longer fits. If that is the first character,
          // the piece is empty and the same text is tried again on the next line.
          if (LastBlank > 0) {
            PieceLength = LastBlank;
            Consumed = LastBlank + 1;
          } else {
            PieceLength = Consumed = i;
          }
          break;
        }
        ++i;
      }
      // Emit the piece.
      CGUIComponent* Made = nullptr;
      // Tags other than the two for pictures make no child; they only change what the following
      // pieces look like or where they go.
      if (TagLength > 0) {
        switch (TokenType) {
          case TOKEN_BOLD: Color = {255, 128, 128}; break;
          case TOKEN_NORMAL: Color = {224, 224, 224}; break;
          case TOKEN_HIGHLIGHT: Color = {224, 224, 0}; break;
          case TOKEN_FONT: Font = TokenData; break;
          // Values outside the range are ignored, so a wrong number in a text cannot push the rest
          // out of view.
          case TOKEN_HSPACE:
            if (In(TokenData, 1, 200)) CurrentX += TokenData;
            break;
          // The indent applies to the lines that follow. On the present line it takes effect only
          // when CurrentX is still smaller, through the correction at the end of the round.
          case TOKEN_INDENT:
            if (In(TokenData, 0, 200)) Indent = TokenData;
            break;
          case TOKEN_BREAK:
            if (In(TokenData, 1, 50)) CurrentY += TokenData;
            break;
          // The number is read as three digits to the base 6, each multiplied by 51, so 0 to 5
          // become 0 to 255. 180 is 5, 0, 0 and gives (255, 0, 0); 215 is 5, 5, 5 and gives white.
          case TOKEN_COLOR: Color = {TokenData / 36 * 51, TokenData / 6 % 6 * 51, TokenData % 6 * 51}; break;
          // A number outside the skins makes no child, and the text goes on at the same place.
          case TOKEN_SKIN:
            if (In(TokenData, 0, LASTSKIN - 1)) Made = new CGUISkinDisplay(TokenData);
            break;
          case TOKEN_RED: Color.Red = TokenData; break;
          case TOKEN_GREEN: Color.Green = TokenData; break;
          case TOKEN_BLUE: Color.Blue = TokenData; break;
          case TOKEN_TUTORIALHINTIMAGE:
            if (In(TokenData, 0, TUTORIALHINTIMAGE_BEYONDLAST - 1)) Made = new CGUITutorialHintImageDisplay(TokenData);
            break;
          default:
            throw TMyException(__FILE__, __LINE__, "unknown token type", "TokenType", TokenType, "TokenData", TokenData,
                               "");
        }
      } else {
        const std::string Part(Piece, static_cast<size_t>(PieceLength));
        Made = new CGUITextRectangle(Font, Color.Red, Color.Green, Color.Blue, LEFT_ALIGN, Part.c_str());
      }
      if (Made != nullptr) {
        // Later pieces come first in the child list, so FirstChild is the piece added last.
        addChildFirst(Made);
        Made->setPosition(CurrentX, CurrentY);
      }
      if (LineBreak) {
        // The step down is the line height of the font in force at the break. A picture higher
        // than that reaches into the next line unless a "br" tag adds the missing pixels.
        CurrentY += GetFontLineHeight(Font);
        CurrentX = Indent;
      } else {
        CurrentX += Made != nullptr ? Made->getWidth() : 0;
        if (CurrentX < Indent) CurrentX = Indent;
      }
      // The end is tested only after the piece was added, so that the last text is shown too.
      if (AtEnd) break;
      Piece += Consumed;
    }
    // Without a width nothing is wrapped, and nothing is cut to the width
    // either.
    if (!AutoWidth) clipChildren(false);
  }
  ORVEK_CATCH("Width", Width, "Height", Height)
}

// ---------------------------------------------------------------------------
// Displays.

CGUIObjectDisplay::CGUIObjectDisplay(const TObjectInstance& NewObject, TRGBColor BackgroundColor)
    : Object(NewObject), Background(BackgroundColor) {}

void CGUIObjectDisplay::setObject(const TObjectInstance& NewObject) { Object = NewObject; }

// An object type of 0 or less leaves the display empty. The check for a square comes first and so
// applies to an empty display as well.
void CGUIObjectDisplay::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(getWidth() == getHeight(), "getWidth()==getHeight()", "getWidth()-getHeight()",
                     getWidth() - getHeight(), "", 0);
    if (Object.Type <= 0) return;
    DrawObjectIcon(Surface, X, Y, 32, Object, Background, TRect{X, Y, Width, Height}, SkinProperties.ObjectCountText,
                   false);
  }
  ORVEK_CATCH1(Surface)
}

CGUISpriteResizer::CGUISpriteResizer(const TObjectInstance& NewObject, TRGBColor BackgroundColor, bool IsFramed)
    : Framed(IsFramed), Background(BackgroundColor), Object(NewObject) {}

// The icon is scaled to the component's width. With a frame only the clip gets smaller and not the
// icon, so the border of skin 114 stays visible: a width of 70 and an inset of 3 leave a clip 64
// wide.
void CGUISpriteResizer::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    TRect Clip{X, Y, Width, Height};
    if (Framed) {
      ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "", 0);
      ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "y", Y, "", 0);
      DrawSkin(Surface, X, Y, Width, Height, 114, 0, 0);
      const int Border = SkinProperties.SpriteResizer.Inset;
      Clip = TRect{X + Border, Y + Border, Width - 2 * Border, Height - 2 * Border};
    }
    ORVEK_CHECK_TEXT(getWidth() == getHeight(), "getWidth()==getHeight()", "getWidth()-getHeight()",
                     getWidth() - getHeight(), "", 0);
    DrawObjectIcon(Surface, X, Y, Width, Object, Background, Clip, SkinProperties.ObjectCountText, false);
  }
  ORVEK_CATCH1(Surface)
}

void CGUISpriteResizer::handleMouseIdle(int, int) {}

CGUICreatureDisplay::CGUICreatureDisplay(int Outfit, const int* ColorData, int NewAddOns, TRGBColor BackgroundColor)
    : OutfitType(Outfit), Background(BackgroundColor) {
  ORVEK_TRY {
    setOutfitColors(ColorData);
    setAddOns(NewAddOns);
  }
  ORVEK_CATCH("_Outfit", Outfit, "", 0)
}

// Masks count from 1 and the array from 0, so mask 1 sets Colors[0]. The check keeps the index
// inside the four entries.
void CGUICreatureDisplay::setOutfitColor(int Mask, int Color) {
  ORVEK_CHECK_TEXT(In(Mask, 1, 4), "In(Mask,1,4)", "Mask", Mask, "", 0);
  Colors[Mask - 1] = Color;
}

void CGUICreatureDisplay::setOutfitColors(const int* ColorData) {
  ORVEK_CHECK(ColorData!=NULL);
  for (int i = 0; i < 4; ++i) Colors[i] = ColorData[i];
}

void CGUICreatureDisplay::setAddOns(int NewAddOns) {
  ORVEK_CHECK_TEXT(In(NewAddOns, 0, 7), "In(_AddOns,0,7)", "_AddOns", NewAddOns, "", 0);
  AddOns = NewAddOns;
}

// The outfit stands in the lower right corner of a 128 pixel square that is centred in the
// component, and is then moved back by its displacement. In a component 160 wide the square spans
// 16 to 144; an exact size of 32 gives Size 64 and Base 160 - 16 - 64 = 80, so the outfit ends at
// 144.
void CGUICreatureDisplay::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    if (OutfitType == 0) return;
    ORVEK_CHECK2(Width == Height, Width, Height);
    const int Size = 2 * GetOutfitExactSize(OutfitType);
    const int Base = Width - (Width - 128) / 2 - Size;
    DrawOutfitIcon(Surface, X + Base - static_cast<int>(GetOutfitDisplacementX(OutfitType)),
                   Y + Base - static_cast<int>(GetOutfitDisplacementY(OutfitType)), Size, OutfitType, Colors, AddOns,
                   Background, TRect{X, Y, Width, Height}, SkinProperties.ObjectCountText);
  }
  ORVEK_CATCH1(Surface)
}

void CGUICreatureDisplay::handleMouseIdle(int, int) {
  if (!Tooltip.empty()) SetTooltipText(Tooltip);
}

// The display takes the size of its skin, so a caller who only wants to place it needs no setSize.
CGUISkinDisplay::CGUISkinDisplay(TPoint Position, int SkinNumber) : Skin(SkinNumber) {
  setPosition(Position.x, Position.y);
  setSize(SkinWidth(SkinNumber), SkinHeight(SkinNumber));
}

CGUISkinDisplay::CGUISkinDisplay(int SkinNumber) : CGUISkinDisplay(TPoint{0, 0}, SkinNumber) {}

void CGUISkinDisplay::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "", 0);
    ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "y", Y, "", 0);
    DrawSkin(Surface, X, Y, Width, Height, Skin, 0, 0);
  }
  ORVEK_CATCH1(Surface)
}

bool CGUISkinDisplay::handleMouseAction(int, int, int) { return false; }

namespace {

// Each entry is the part of TUTORIAL_PICTURE that shows one hint, as x, y, width and height: hint
// 0 is the 43 x 30 part at (237, 355).
constexpr TRect TUTORIAL_HINT_IMAGES[TUTORIALHINTIMAGE_BEYONDLAST] = {
    {237, 355, 43, 30},   {284, 356, 18, 27},   {237, 245, 110, 110}, {187, 127, 160, 117}, {348, 127, 132, 222},
    {0, 224, 169, 160},   {0, 127, 185, 96},    {0, 0, 203, 126},     {204, 0, 256, 126},   {305, 355, 175, 182},
    {0, 385, 300, 250},   {172, 245, 64, 64},   {172, 310, 64, 64},   {461, 0, 163, 123},   {481, 124, 191, 136},
    {481, 261, 245, 210}, {625, 0, 108, 98},    {481, 852, 148, 98},  {0, 858, 163, 123},   {481, 472, 236, 209},
    {0, 636, 238, 221},   {481, 682, 183, 169}, {304, 538, 176, 202}, {665, 682, 163, 123}, {481, 472, 236, 209},
    {241, 741, 238, 236}, {630, 852, 92, 89},   {673, 99, 227, 124},  {727, 224, 317, 224},
};

void CheckTutorialHintImage(int Image) {
  ORVEK_CHECK_TEXT(In(Image, 0, TUTORIALHINTIMAGE_BEYONDLAST - 1),
                   "In(_TutorialHintImage,0,TUTORIALHINTIMAGE_BEYONDLAST-1)", "_TutorialHintImage", Image, "", 0);
}

}  // namespace

// The check comes before the table is read, since the number is used as the index directly.
TRect GetTutorialHintImageRect(int Image) {
  CheckTutorialHintImage(Image);
  return TUTORIAL_HINT_IMAGES[Image];
}

CGUITutorialHintImageDisplay::CGUITutorialHintImageDisplay(int Image) : TutorialHintImage(Image) {
  const TRect Rect = GetTutorialHintImageRect(Image);
  setSize(Rect.width, Rect.height);
}

void CGUITutorialHintImageDisplay::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "", 0);
    ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "y", Y, "", 0);
    const TRect Rect = GetTutorialHintImageRect(TutorialHintImage);
    DrawPicturePart(Surface, X, Y, TUTORIAL_PICTURE, Rect.x, Rect.y, Rect.width, Rect.height);
  }
  ORVEK_CATCH1(Surface)
}

bool CGUITutorialHintImageDisplay::handleMouseAction(int, int, int) { return false; }

// ---------------------------------------------------------------------------
// Buttons.

CGUIButton::CGUIButton(int _ButtonUp, int _ButtonDown, const char* _Tooltip, bool _AutoRepeat, int X, int Y,
                       CGUIComponent* Target, int EventID)
    : AutoRepeat(_AutoRepeat), EventTarget{Target, EventID}, Tooltip(_Tooltip != nullptr ? _Tooltip : "") {
  // The skins are set first because the size comes from ButtonUp. draw uses the same Width and
  // Height for whichever skin is shown, so the skins of one button should have equal sizes.
  ORVEK_TRY {
    setSkins(_ButtonUp, _ButtonDown);
    setSize(SkinWidth(ButtonUp), SkinHeight(ButtonUp));
    setPosition(X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

void CGUIButton::setSkins(int _ButtonUp, int _ButtonDown) {
  ORVEK_CHECK_TEXT(_ButtonUp < NumberOfSkins, "_ButtonUp<NumberOfSkins", "_ButtonUp", _ButtonUp, "", 0);
  ORVEK_CHECK_TEXT(_ButtonDown < NumberOfSkins, "_ButtonDown<NumberOfSkins", "_ButtonDown", _ButtonDown, "", 0);
  ButtonUp = _ButtonUp;
  ButtonDown = _ButtonDown;
}

void CGUIButton::setInactiveSkin(int Skin) {
  ORVEK_CHECK_TEXT(Skin < NumberOfSkins, "InactiveSkin<NumberOfSkins", "InactiveSkin", Skin, "", 0);
  InactiveSkin = Skin;
}

// A button can join one group, once. Members repeats the size of MemberList and has to be set
// wherever the list changes.
void CGUIButton::setRadioButtonGroup(TRadioButtonGroup* Group) {
  ORVEK_CHECK(RadioButtonGroup==NULL);
  ORVEK_CHECK(Group!=NULL);
  RadioButtonGroup = Group;
  Group->MemberList.push_back(this);
  Group->Members = static_cast<int>(Group->MemberList.size());
}

void CGUIButton::updateMouseInside(int X, int Y) { MouseInside = In(X, 0, Width - 1) && In(Y, 0, Height - 1); }

// The current button of a group stays down without the mouse. A pressed one looks down only while
// the mouse is over it, which shows the user that a release outside will not count.
bool CGUIButton::isDown() {
  return (RadioButtonGroup != nullptr && RadioButtonGroup->Current == this) || (Pressed && MouseInside);
}

// InactiveSkin 0 means that none was set; a disabled button then looks like an enabled one. A
// button that is down shows ButtonDown whether it is enabled or not.
void CGUIButton::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "", 0);
    ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "y", Y, "", 0);
    int Skin = ButtonDown;
    if (!isDown()) Skin = Enabled || InactiveSkin == 0 ? ButtonUp : InactiveSkin;
    DrawSkin(Surface, X, Y, Width, Height, Skin);
    if (HighlightUntil != 0) {
      // HighlightUntil is a point in time. Once it has passed it goes back to 0, so later drawings
      // skip the test; before that the frame shows in the blink phases other than 0.
      if (GetElapsedMilliseconds() > HighlightUntil)
        HighlightUntil = 0;
      else if (GetBlinkPhase() != 0)
        GetCurrentSurface()->DrawFrame(Surface, TRect{X, Y, Width, Height}, 1, 255, 160, 0);
    }
  }
  ORVEK_CATCH2(X, Y)
}

// With the capture held, moves outside the button arrive here as well. They clear MouseInside,
// which raises the button and stops the repeat.
bool CGUIButton::handleMouseMove(int X, int Y) {
  updateMouseInside(X, Y);
  return true;
}

// A disabled button still answers true, so the press does not fall through to something behind it.
// The test before captureMouse avoids a second capture, which a parent refuses while one is held.
bool CGUIButton::handleLeftButtonDown(int X, int Y, int) {
  ORVEK_TRY {
    if (!Enabled) return true;
    Pressed = true;
    updateMouseInside(X, Y);
    if (!HoldsCapture(this)) captureMouse(this);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// The capture is given back before the event fires, so the handler finds the mouse free.
// releaseMouse clears Pressed; the else branch does it when the parent has already cancelled the
// capture. MouseInside is worked out afresh from the release point, because no move may have come
// in between.
bool CGUIButton::handleLeftButtonUp(int X, int Y, int) {
  ORVEK_TRY {
    if (!Pressed) return true;
    if (HoldsCapture(this))
      releaseMouse(this);
    else
      Pressed = false;
    updateMouseInside(X, Y);
    if (MouseInside) {
      // The group is updated before the event, so that the target already sees the new choice.
      if (RadioButtonGroup != nullptr) RadioButtonGroup->Current = this;
      clicked();
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

void CGUIButton::clicked() { EventTarget.fire(); }

// Code 6 repeats the event of a held button, which the arrows of sliders and scroll bars use. The
// event is fired directly and not through clicked, so holding a button toggles nothing. Other
// codes are refused and left to the component around the button.
bool CGUIButton::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    if (Action != 6) return false;
    if (AutoRepeat && Pressed && MouseInside) EventTarget.fire();
    return true;
  }
  ORVEK_CATCH("x", X, "Code", Action)
}

void CGUIButton::handleMouseIdle(int, int) { SetTooltipText(Tooltip); }

// Pressed ends with the capture, whoever gives it back.
void CGUIButton::releaseMouse(CGUIComponent* Component) {
  Pressed = false;
  CGUIElement::releaseMouse(Component);
}

CGUIColoredButton::CGUIColoredButton(int X, int Y, TRGBColor _Color, CGUIComponent* Target, int EventID)
    : CGUIButton(27, 28, "", false, X, Y, Target, EventID), Color(_Color) {}

// The colour goes down first, so that the button's skin with its edges is painted over it.
void CGUIColoredButton::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    FillRect(Surface, TRect{X, Y, Width, Height}, Color);
    CGUIButton::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

CGUITextureButton::CGUITextureButton(int X, int Y, int _TextureSkin, CGUIComponent* Target, int EventID,
                                     const char* _Tooltip)
    : CGUIButton(29, 30, _Tooltip, false, X, Y, Target, EventID), TextureSkin(_TextureSkin) {}

// The other way round than in the coloured button: the texture is painted on top of the skin,
// moved by an offset that the skin properties set.
void CGUITextureButton::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CGUIButton::draw(Surface, X, Y);
    const TPoint Offset = SkinProperties.Buttons.Texture;
    ORVEK_CHECK_TEXT(X + Offset.x >= 0, "x+SkinProperties.Buttons.Texture.x>=0", "x", X, "", 0);
    ORVEK_CHECK_TEXT(Y + Offset.y >= 0, "y+SkinProperties.Buttons.Texture.y>=0", "y", Y, "", 0);
    DrawSkin(Surface, X + Offset.x, Y + Offset.y, SkinWidth(TextureSkin), SkinHeight(TextureSkin), TextureSkin);
  }
  ORVEK_CATCH2(X, Y)
}

namespace {

// Checks a button or check box label and copies it into Buffer (50 bytes).
void CopyLabel(char (&Buffer)[50], const char* Text) {
  // At most 49 characters fit beside the ending zero, which Length + 1 copies along. A longer
  // label is refused and not cut.
  ORVEK_CHECK_TEXT(Text != nullptr, "_Text!=NULL", "", 0, "", 0);
  const size_t Length = std::strlen(Text);
  ORVEK_CHECK_TEXT(Length < 50, "strlen(_Text)<50", "strlen(_Text)", Length, "", 0);
  std::memcpy(Buffer, Text, Length + 1);
}

}  // namespace

CGUITextButton::CGUITextButton(const char* _Text, int _ButtonUp, int _ButtonDown, const char* _Tooltip, int X, int Y,
                               CGUIComponent* Target, int EventID)
    : CGUIButton(_ButtonUp, _ButtonDown, _Tooltip, false, X, Y, Target, EventID),
      TextStyle(SkinProperties.Buttons.TextStyle) {
  CopyLabel(Text, _Text);
}

CGUITextButton::CGUITextButton(int X, int Y, const char* _Text, CGUIComponent* Target, int EventID,
                               const char* _Tooltip)
    : CGUITextButton(_Text, 13, 14, _Tooltip, X, Y, Target, EventID) {}

void CGUITextButton::setText(const char* _Text) { CopyLabel(Text, _Text); }

void CGUITextButton::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CGUIButton::draw(Surface, X, Y);
    TPoint Origin = GetTextOrigin(X, Y, Width, Height, TextStyle);
    if (isDown()) {
      // The label moves with the pressed skin; otherwise it would seem to stand still while the
      // button goes down.
      Origin.x += SkinProperties.Buttons.PressedOffset;
      Origin.y += SkinProperties.Buttons.PressedOffset;
    }
    PrintText(Surface, Origin.x, Origin.y, Enabled ? TextStyle : SkinProperties.Buttons.DisabledTextStyle, Text);
  }
  ORVEK_CATCH2(X, Y)
}

CGUICheckButton::CGUICheckButton(int X, int Y, int _ButtonUp, int _ButtonDown, CGUIComponent* Target, int EventID,
                                 const char* _TooltipUnchecked, const char* _TooltipChecked)
    : CGUIButton(_ButtonUp, _ButtonDown, "", false, X, Y, Target, EventID),
      TooltipUnchecked(_TooltipUnchecked != nullptr ? _TooltipUnchecked : ""),
      TooltipChecked(_TooltipChecked != nullptr ? _TooltipChecked : "") {}

// A checked button stays down when the mouse is gone, and a press makes an unchecked one look down
// as usual.
bool CGUICheckButton::isDown() { return Checked || CGUIButton::isDown(); }

void CGUICheckButton::handleMouseIdle(int, int) { SetTooltipText(Checked ? TooltipChecked : TooltipUnchecked); }

// The state is toggled before the event fires, so a handler that reads Checked gets the new value.
void CGUICheckButton::clicked() {
  Checked = !Checked;
  EventTarget.fire();
}

CGUITextCheckButton::CGUITextCheckButton(int X, int Y, const char* _Text, int _ButtonUp, int _ButtonDown,
                                         CGUIComponent* Target, int EventID, const char* _TooltipUnchecked,
                                         const char* _TooltipChecked, bool _Checked)
    : CGUITextButton(_Text, _ButtonUp, _ButtonDown, "", X, Y, Target, EventID),
      Checked(_Checked),
      TooltipUnchecked(_TooltipUnchecked != nullptr ? _TooltipUnchecked : ""),
      TooltipChecked(_TooltipChecked != nullptr ? _TooltipChecked : "") {}

bool CGUITextCheckButton::isDown() { return Checked || CGUIButton::isDown(); }

void CGUITextCheckButton::handleMouseIdle(int, int) { SetTooltipText(Checked ? TooltipChecked : TooltipUnchecked); }

// Keeps the order of CGUICheckButton: toggle first, then tell the target.
void CGUITextCheckButton::clicked() {
  Checked = !Checked;
  EventTarget.fire();
}

// The base is set up with the skins and the target of state 0, and its size comes from there too.
// advanceState changes the skins but not the size, so all states should have skins of the same
// size.
CGUIRotateButton::CGUIRotateButton(int X, int Y, const char* _Tooltip, const TState (&_States)[STATE_COUNT])
    : CGUIButton(_States[0].ButtonUp, _States[0].ButtonDown, _Tooltip, false, X, Y, _States[0].Target,
                 _States[0].EventID) {
  for (int State = 0; State < STATE_COUNT; ++State) States[State] = _States[State];
}

// The step wraps around at StateCount: with three states the order is 0, 1, 2 and 0 again. Skins
// and event target change together, so the button sends what it shows.
void CGUIRotateButton::advanceState() {
  ORVEK_TRY {
    CurrentState = (CurrentState + 1) % StateCount;
    const TState& State = States[CurrentState];
    setSkins(State.ButtonUp, State.ButtonDown);
    EventTarget = TGUIEventTarget{State.Target, State.EventID};
  }
  ORVEK_CATCH0()
}

// The event of the state that the user saw is fired first. The other way round the target would
// get the event of the next state.
void CGUIRotateButton::clicked() {
  EventTarget.fire();
  advanceState();
}

// ---------------------------------------------------------------------------
// Check box.

CGUICheckbox::CGUICheckbox(const char* _Text, CGUIComponent* Target, int EventID) : EventTarget{Target, EventID} {
  // Checks is used only for CopyLabel's tests for null and length; the label keeps its own copy of
  // the text. The box is first sized around the label with the margins M, and the label is then
  // placed by the same margins, so the two calls have to agree.
  ORVEK_TRY {
    char Checks[50];
    CopyLabel(Checks, _Text);
    allocateDrawingList(4);
    Label = new CGUITextRectangle(SkinProperties.CheckBox.TextStyle, _Text, 0, 0);
    addChildFirst(Label);
    const TRect& M = SkinProperties.CheckBox.Label;
    fitToChild(Label, M.x, M.y, M.width, M.height, false);
    setChildGeometry(Label, M.x, M.y, M.width, M.height);
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

// The same four lines as around an edit field, made of the check box's own skins: 190 along the
// top, 188 left, 189 right and 191 along the bottom.
void CGUICheckbox::updateDrawingList() {
  ORVEK_TRY {
    DrawingList[0] = TDrawingListEntry(190, 0, 0, Width, SkinHeight(190));
    DrawingList[1] = TDrawingListEntry(188, 0, SkinHeight(190), SkinWidth(188), Height - SkinHeight(190));
    DrawingList[2] =
        TDrawingListEntry(189, Width - SkinWidth(189), SkinHeight(190), SkinWidth(189), Height - SkinHeight(190));
    DrawingList[3] = TDrawingListEntry(191, SkinWidth(188), Height - SkinHeight(191),
                                       Width - SkinWidth(189) - SkinWidth(188), SkinHeight(191));
    CGUIComposite::updateDrawingList();
  }
  ORVEK_CATCH0()
}

// A disabled box shows the empty picture even when Checked is true. The value itself is kept and
// shows again once the box is enabled.
void CGUICheckbox::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CGUIComposite::draw(Surface, X, Y);
    const TPoint Item = SkinProperties.CheckBox.Item;
    ORVEK_CHECK_TEXT(X + Item.x >= 0, "x+SkinProperties.CheckBox.Item.x>=0", "x", X, "", 0);
    ORVEK_CHECK_TEXT(Y + Item.y >= 0, "y+SkinProperties.CheckBox.Item.y>=0", "y", Y, "", 0);
    const int Box = Enabled && Checked ? 192 : 193;
    DrawSkin(Surface, X + Item.x, Y + Item.y, SkinWidth(Box), SkinHeight(Box), Box);
  }
  ORVEK_CATCH2(X, Y)
}

// Toggles on the release alone and keeps no press state or capture. The new state is set before
// the target hears of it.
bool CGUICheckbox::handleLeftButtonUp(int, int, int) {
  if (Enabled) {
    Checked = !Checked;
    EventTarget.fire();
  }
  return true;
}

void CGUICheckbox::handleMouseIdle(int, int) {
  if (!Tooltip.empty()) SetTooltipText(Tooltip);
}

void CGUICheckbox::setChecked(bool Value) { Checked = Value; }

bool CGUICheckbox::isChecked() { return Checked; }

// The label is replaced by a new one in the other style at the same place. Text and place are read
// before the old label goes, and the new one is built before that too, so a failure while building
// leaves the old label standing.
void CGUICheckbox::setEnabled(bool Value) {
  ORVEK_TRY {
    Enabled = Value;
    const TRect Place = Label->getRect();
    const std::string Text = Label->getFullText();
    auto* Fresh =
        new CGUITextRectangle(Enabled ? SkinProperties.CheckBox.TextStyle : SkinProperties.CheckBox.DisabledTextStyle,
                              Text.c_str(), false, Place.x, Place.y, Place.width, Place.height);
    deleteChild(Label);
    Label = Fresh;
    addChildFirst(Label);
  }
  ORVEK_CATCH1(Value)
}

// ---------------------------------------------------------------------------
// Link.

CGUILink::CGUILink(const char* Text, const char* ButtonText, const char* _Destination, TURLCallback _Callback,
                   const TTextStyle& TextStyle)
    : Callback(_Callback) {
  // The button reports to the link itself with event 1, and handleEvent turns that into the
  // callback. The destination serves as the button's tooltip, so the user can read where it leads
  // before pressing. ButtonText is bound to the 49 characters of a button label.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "_Text!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(_Destination != nullptr, "_Destination!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(ButtonText != nullptr, "ButtonText!=NULL", "", 0, "", 0);
    Destination = _Destination;
    Label = new CGUITextRectangle(TextStyle, Text, 0, 0);
    addChildFirst(Label);
    Button = new CGUITextButton(ButtonText, 21, 22, Destination.c_str(), 0, 0, this, 1);
    addChildFirst(Button);
  }
  ORVEK_CATCH0()
}

int CGUILink::getMinimumWidth() { return Button->getWidth(); }

int CGUILink::getMinimumHeight() { return Button->getHeight(); }

void CGUILink::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

// The button keeps its width at the right edge and the label gets the rest. Both are centred in
// the height of the taller one: a label 14 high beside a button 20 high starts 3 pixels lower. A
// rest of 0 or less has to be refused here, because setChildGeometry would read it as a distance
// from the far edge.
void CGUILink::updateDrawingList() {
  ORVEK_TRY {
    const int TextWidth = Width - Button->getWidth();
    ORVEK_CHECK_TEXT(TextWidth > 0, "Width>0", "Width", TextWidth, "", 0);
    const int Taller = std::max(Label->getHeight(), Button->getHeight());
    const int LabelY = (Taller - Label->getHeight()) / 2;
    const int ButtonY = (Taller - Button->getHeight()) / 2;
    setChildGeometry(Label, 0, LabelY, TextWidth, Label->getHeight());
    setChildPosition(Button, -Button->getWidth(), ButtonY);
  }
  ORVEK_CATCH0()
}

void CGUILink::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 1 && Callback != nullptr) Callback(Destination.c_str());
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// Sliders and scroll bars.

namespace {

// The thumb of a track Length pixels long: as long as one page is of the
// range and the page (at least MinimumLength), and placed as far along as
// Value is in Min .. Max, never past the track's end. Wide arithmetic, so
// that no range can overflow.
void PlaceThumb(int Value, int Min, int Max, int PageSize, int Length, int MinimumLength, int& ThumbLength,
                int& ThumbPos) {
  // A range from 0 to 15 with a page of 5 on a track of 100 gives a ratio of 5 / 20 and a thumb 25
  // long. It has 75 pixels to travel, so value 6 puts it at 6 * 75 / 15 = 30 and value 15 at 75,
  // exactly against the end.
  const int64_t Range = int64_t{Max} - Min;
  const int64_t Denominator = Range + PageSize;
  // Range and page are both 0 when everything fits and the owner sets an empty range. The thumb
  // then fills the track, and nothing is divided by 0.
  const float Ratio = Denominator > 0 ? static_cast<float>(PageSize) / static_cast<float>(Denominator) : 1.0f;
  ThumbLength = Ratio < 1.0f ? static_cast<int>(Ratio * static_cast<float>(Length)) : Length;
  if (ThumbLength < MinimumLength) ThumbLength = MinimumLength;
  // With a single possible value the thumb stays at the start. Multiplying before dividing keeps
  // the steps even on a long range.
  int64_t Pos = Range > 0 ? (int64_t{Value} - Min) * (int64_t{Length} - ThumbLength) / Range : 0;
  if (Pos + ThumbLength > Length) Pos = int64_t{Length} - ThumbLength;
  ThumbPos = static_cast<int>(std::clamp<int64_t>(Pos, INT_MIN, INT_MAX));
}

// Width and Height themselves count as inside, one pixel more than a button accepts in
// updateMouseInside.
bool InsideInclusive(const CGUIComponent& C, int X, int Y) { return In(X, 0, C.Width) && In(Y, 0, C.Height); }

}  // namespace

// Skins come in the order track, thumb start, thumb middle, thumb end. The base keeps the value
// and the state of press and drag. The slider and the scroll bar supply settle, which brings Value
// into range and rebuilds the picture, as well as dragValue and pageStep.
CGUITrack::CGUITrack(bool IsHorizontal, const int (&Skins)[4], int Lower, int Raise)
    : Horizontal(IsHorizontal), TrackSkins{Skins[0], Skins[1], Skins[2], Skins[3]}, LowerKey(Lower), RaiseKey(Raise) {
  allocateDrawingList(4);
}

void CGUITrack::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    updateDrawingList();
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

// The thumb's length is written through the reference from thumbLength(), so the hit tests and
// dragValue work with the thumb that is drawn. The two end pieces together are the shortest thumb
// allowed, which keeps the middle from getting negative: a thumb of 25 with ends of 5 has a middle
// of 15.
void CGUITrack::updateDrawingList() {
  ORVEK_TRY {
    const int Track = TrackSkins[0], Start = TrackSkins[1], Middle = TrackSkins[2], End = TrackSkins[3];
    DrawingList[0] = TDrawingListEntry(Track, 0, 0, Width, Height);
    if (!Enabled) {
      // A disabled track has no thumb. The entries must be emptied, or the last thumb would stay
      // on the screen.
      for (int i = 1; i < 4; ++i) DrawingList[i] = TDrawingListEntry();
      return;
    }
    const int StartLength = Horizontal ? SkinWidth(Start) : SkinHeight(Start);
    const int EndLength = Horizontal ? SkinWidth(End) : SkinHeight(End);
    int& Length = thumbLength();
    PlaceThumb(Value, Min, Max, PageSize, trackLength(), StartLength + EndLength, Length, ThumbPos);
    const int MiddleLength = Length - EndLength - StartLength;
    const int EndPos = ThumbPos + Length - EndLength;
    if (Horizontal) {
      DrawingList[1] = TDrawingListEntry(Start, ThumbPos, 0);
      DrawingList[2] = TDrawingListEntry(Middle, ThumbPos + StartLength, 0, MiddleLength, Height);
      DrawingList[3] = TDrawingListEntry(End, EndPos, 0);
    } else {
      DrawingList[1] = TDrawingListEntry(Start, 0, ThumbPos);
      DrawingList[2] = TDrawingListEntry(Middle, 0, ThumbPos + StartLength, Width, MiddleLength);
      DrawingList[3] = TDrawingListEntry(End, 0, EndPos);
    }
  }
  ORVEK_CATCH0()
}

// During a drag the mouse owns the value and a value set from outside is dropped. settle runs in
// both cases, so a slider fires its event even then.
void CGUITrack::setValue(int _Value) {
  ORVEK_TRY {
    if (!Dragging) Value = _Value;
    settle();
  }
  ORVEK_CATCH1(_Value)
}

// One step is ButtonRange. The product is formed in 64 bits and the sum is saturated, so a step
// near the end of the int range cannot wrap round; settle brings it back into range.
void CGUITrack::stepBy(int Direction) {
  ORVEK_TRY { setValue(AddSaturated(Value, int64_t{Direction} * ButtonRange)); }
  ORVEK_CATCH1(Direction)
}

// Goes one page towards Position when that lies before or behind the thumb. On the thumb, both
// ends included, nothing changes, so a held button stops paging once the thumb has reached the
// mouse.
void CGUITrack::stepTowards(int Position) {
  if (Position < ThumbPos)
    Value = AddSaturated(Value, -int64_t{pageStep()});
  else if (Position > ThumbPos + thumbLength())
    Value = AddSaturated(Value, pageStep());
}

// A press on the thumb starts a drag. A press beside it only sets Pressed, and the page steps
// follow from the repeated action or from the release. A disabled track swallows the press without
// taking the capture.
bool CGUITrack::handleLeftButtonDown(int X, int Y, int) {
  ORVEK_TRY {
    if (!Enabled) return true;
    Pressed = true;
    if (!HoldsCapture(this)) captureMouse(this);
    const int Position = along(X, Y);
    if (In(Position, ThumbPos, ThumbPos + thumbLength())) {
      // The distance from the thumb's start is kept, so the thumb does not jump to the mouse at
      // the first move.
      GrabOffset = Position - ThumbPos;
      Dragging = true;
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Moves without a drag are accepted but change nothing. dragValue works from the position alone
// and not from the last value, so errors do not add up.
bool CGUITrack::handleMouseMove(int X, int Y) {
  ORVEK_TRY {
    if (!Enabled || !Dragging) return true;
    Value = dragValue(along(X, Y));
    settle();
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// releaseMouse ends the drag; if the parent has already cancelled the capture, it is ended here.
// After that a release beside the thumb pages once, while one on the thumb or off the track leaves
// the value alone.
bool CGUITrack::handleLeftButtonUp(int X, int Y, int) {
  ORVEK_TRY {
    if (!Enabled) return true;
    if (Pressed) {
      if (HoldsCapture(this))
        releaseMouse(this);
      else
        Dragging = false;
      Pressed = false;
    }
    if (InsideInclusive(*this, X, Y)) {
      stepTowards(along(X, Y));
      settle();
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Codes 1 and 2 lower and raise the value by ButtonRange wherever the mouse is. Code 6 pages while
// the button is held beside the thumb. settle follows for any code, so a slider fires its event
// even when the value has not moved.
bool CGUITrack::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    if (!Enabled) return true;
    if (Action == 1) Value = AddSaturated(Value, -int64_t{ButtonRange});
    if (Action == 2) Value = AddSaturated(Value, ButtonRange);
    if (Action == 6 && Pressed && !Dragging && InsideInclusive(*this, X, Y)) stepTowards(along(X, Y));
    settle();
    return true;
  }
  ORVEK_CATCH("x", X, "Code", Action)
}

// The whole key is compared, so an arrow key together with a modifier does nothing here.
void CGUITrack::handleKey(int Key) {
  ORVEK_TRY {
    if (!Enabled) return;
    if (Key == LowerKey) Value = AddSaturated(Value, -int64_t{ButtonRange});
    if (Key == RaiseKey) Value = AddSaturated(Value, ButtonRange);
    settle();
  }
  ORVEK_CATCH1(Key)
}

// Only Dragging ends here; Pressed is cleared by handleLeftButtonUp.
void CGUITrack::releaseMouse(CGUIComponent* Component) {
  Dragging = false;
  CGUIElement::releaseMouse(Component);
}

namespace {

constexpr int SLIDER_SKINS[4] = {203, 204, 205, 206};
constexpr int SCROLLBAR_SKINS[4] = {195, 196, 197, 198};

}  // namespace

// The other constructor runs first, so range, value and Enabled are valid when setSize lays out
// the thumb.
CGUISlider::CGUISlider(TRect Geometry, int _Min, int _Max, int _Value, int _Step, int _PageSize, CGUIComponent* Target,
                       int EventID)
    : CGUISlider(_Min, _Max, _Value, _PageSize, Target, EventID) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_Step > 0, "Step>0", "Step", _Step, "", 0);
    Step = _Step;
    setPosition(Geometry.x, Geometry.y);
    setSize(Geometry.width, Geometry.height);
  }
  ORVEK_CATCH2(_Min, _Max)
}

// The value must already lie in the range; it is refused here and not corrected. A range with a
// single value disables the slider. No event fires during the construction.
CGUISlider::CGUISlider(int _Min, int _Max, int _Value, int _PageSize, CGUIComponent* Target, int EventID)
    : CGUITrack(true, SLIDER_SKINS, GUIKEY_LEFT, GUIKEY_RIGHT), EventTarget{Target, EventID} {
  ORVEK_TRY {
    ORVEK_CHECK2(_Min<=_Max, _Min, _Max);
    ORVEK_CHECK2(In(_Value,_Min,_Max), _Value, _Min);
    Min = _Min;
    Max = _Max;
    Value = _Value;
    PageSize = _PageSize;
    Enabled = Min != Max;
  }
  ORVEK_CATCH2(_Min, _Max)
}

int CGUISlider::getMinimumWidth() { return SkinProperties.Slider.MinimumWidth; }

int CGUISlider::getMinimumHeight() { return SkinProperties.ButtonSlider.Height; }

// Unlike setValue this fires no event, so a handler may call it without calling itself again.
// PageSize becomes 11 whatever the constructor was given, which makes the page step inside a
// button slider 10 from then on. During a drag the dragged value is kept and only rounded into the
// new range.
void CGUISlider::setRange(int _Min, int _Max, int _Value, int _Step) {
  ORVEK_TRY {
    ORVEK_CHECK2(_Min<=_Max, _Min, _Max);
    ORVEK_CHECK_TEXT(_Step > 0, "Step>0", "Step", _Step, "", 0);
    Min = _Min;
    Max = _Max;
    Step = _Step;
    Enabled = Min != Max;
    if (!Dragging) Value = _Value;
    RoundToStep(Value, Min, Max, Step);
    PageSize = 11;
    updateDrawingList();
  }
  ORVEK_CATCH("_Value", _Value, "_Min", _Min)
}

// The value is rounded before the event, so the target reads a valid one. The picture is rebuilt
// after it and so includes whatever the handler changed.
void CGUISlider::settle() {
  RoundToStep(Value, Min, Max, Step);
  EventTarget.fire();
  updateDrawingList();
}

// The travel is shared among Max - Min + 1 values, so that the last one gets its part as well.
// With 0 to 9, a width of 100 and a thumb of 11 the travel is 90 pixels, and 46 pixels along give
// 5.1, which is 5. The result is only held inside the int range here; settle rounds it with Min
// and Max afterwards.
int CGUISlider::dragValue(int Position) {
  // In double precision, truncated towards zero.
  const int Travel = std::max(Width + 1 - ThumbWidth, 1);
  const double Offset =
      std::trunc(static_cast<double>(int64_t{Max} - Min + 1) / Travel * (static_cast<double>(Position) - GrabOffset));
  return static_cast<int>(std::clamp(Min + Offset, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A slider on its own moves by 1; only one with arrow buttons moves by a page.
int CGUISlider::pageStep() { return InButtonSlider ? PageSize - 1 : 1; }

CGUIScrollbar::CGUIScrollbar(TRect Geometry) : CGUITrack(false, SCROLLBAR_SKINS, GUIKEY_UP, GUIKEY_DOWN) {
  ORVEK_TRY {
    setPosition(Geometry.x, Geometry.y);
    setSize(Geometry.width, Geometry.height);
  }
  ORVEK_CATCH2(Geometry.width, Geometry.height)
}

int CGUIScrollbar::getMinimumWidth() { return SkinProperties.ScrollBar.Width; }

int CGUIScrollbar::getMinimumHeight() { return SkinProperties.ScrollBar.MinimumHeight; }

// A drag in progress keeps its value, but the new range still applies to it. Min and Max must be
// set before the value is clamped.
void CGUIScrollbar::setRange(int _Min, int _Max, int _Value, int _PageSize) {
  ORVEK_TRY {
    ORVEK_CHECK2(_Min<=_Max, _Min, _Max);
    Min = _Min;
    Max = _Max;
    Enabled = Min != Max;
    if (!Dragging) Value = _Value;
    PageSize = _PageSize;
    Clamp(Value, Min, Max);
    updateDrawingList();
  }
  ORVEK_CATCH("_Value", _Value, "_Min", _Min)
}

// A scroll bar fires no event. Its owners read Bar->Value each time they draw or look for a line.
void CGUIScrollbar::settle() {
  Clamp(Value, Min, Max);
  updateDrawingList();
}

int CGUIScrollbar::dragValue(int Position) {
  // In 64 bits, truncated.
  const int64_t Travel = std::max<int64_t>(int64_t{Height} - ThumbHeight + 1, 1);
  // With Height 100, a thumb of 25 and values 0 to 15 the travel is 76, and 30 pixels along give
  // 30 * 16 / 76 = 6. At the far end, 75 pixels, the result is 15, so the last value can be
  // reached.
  const int64_t NewValue = Min + (int64_t{Position} - GrabOffset) * (int64_t{Max} - Min + 1) / Travel;
  return static_cast<int>(std::clamp<int64_t>(NewValue, Min, Max));
}

// One less than a page, so one line of the old view stays visible: with 5 lines shown a page moves
// by 4.
int CGUIScrollbar::pageStep() { return InButtonScrollbar ? PageSize - 1 : 1; }

// The two buttons repeat while held and report to this component, where handleEvent turns them
// into steps of the track. Track is used without a check in setSize and in the handlers, so attach
// has to come before all of these.
CGUIArrowTrack::CGUIArrowTrack(bool IsHorizontal, const int (&ButtonSkins)[4], int Lower, int Raise)
    : Horizontal(IsHorizontal), LowerEvent(Lower), RaiseEvent(Raise) {
  // Children at once, so that a construction that fails later frees them.
  Before = new CGUIButton(ButtonSkins[0], ButtonSkins[1], "", true, 0, 0, this, LowerEvent);
  addChildLast(Before);
  After = new CGUIButton(ButtonSkins[2], ButtonSkins[3], "", true, 0, 0, this, RaiseEvent);
  addChildLast(After);
}

void CGUIArrowTrack::attach(CGUITrack* Inner) {
  Track = Inner;
  addChildFirst(Track);
}

// Only the length is taken from the arguments; the thickness comes from the skin properties. The
// track does not get shorter than its minimum, so the whole can be longer than asked: 60 pixels
// with buttons of 12 each and a minimum of 50 give 50 + 24 = 74. Owners who need the exact height
// have to respect getMinimumHeight.
void CGUIArrowTrack::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    const TSkinProperties& L = SkinProperties;
    const int Buttons = Horizontal ? Before->getWidth() + After->getWidth() : Before->getHeight() + After->getHeight();
    const int Minimum = Horizontal ? L.Slider.MinimumWidth : L.ScrollBar.MinimumHeight;
    const int Thickness = Horizontal ? L.ButtonSlider.Height : L.ButtonScrollBar.Width;
    const int TrackLength = std::max((Horizontal ? NewWidth : NewHeight) - Buttons, Minimum);
    const int FirstLength = Horizontal ? Before->getWidth() : Before->getHeight();
    if (Horizontal) {
      Track->setSize(TrackLength, Thickness);
      CGUIComponent::setSize(TrackLength + Buttons, Thickness);
      Track->setPosition(FirstLength, 0);
      After->setPosition(FirstLength + TrackLength, 0);
    } else {
      Track->setSize(Thickness, TrackLength);
      CGUIComponent::setSize(Thickness, TrackLength + Buttons);
      Track->setPosition(0, FirstLength);
      After->setPosition(0, FirstLength + TrackLength);
    }
    Before->setPosition(0, 0);
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

// The children under the point are asked first. If none takes the action the track gets it anyway,
// so the wheel also works over the arrow buttons and from outside.
bool CGUIArrowTrack::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    if (CGUIComposite::handleMouseAction(X, Y, Action)) return true;
    return Track->handleMouseAction(X, Y, Action);
  }
  ORVEK_CATCH("x", X, "Code", Action)
}

void CGUIArrowTrack::handleKey(int Key) {
  ORVEK_TRY { Track->handleKey(Key); }
  ORVEK_CATCH1(Key)
}

// The track does the step itself and keeps the value in range, so an arrow at the end of the range
// does no harm.
void CGUIArrowTrack::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == LowerEvent) Track->stepBy(-1);
    if (EventID == RaiseEvent) Track->stepBy(1);
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

namespace {

constexpr int SLIDER_BUTTON_SKINS[4] = {207, 208, 209, 210};
constexpr int SCROLLBAR_BUTTON_SKINS[4] = {199, 200, 201, 202};

}  // namespace

// The slider's first size is only provisional. attach has to come before setSize, which sizes the
// track and places the arrows around it.
CGUIButtonSlider::CGUIButtonSlider(int X, int Y, int NewWidth, int NewHeight, int _Min, int _Max, int _Value, int Step,
                                   int PageSize, int _ButtonRange, CGUIComponent* Target, int EventID)
    : CGUIArrowTrack(true, SLIDER_BUTTON_SKINS, 5, 6), LeftButton(Before), RightButton(After) {
  ORVEK_TRY {
    ORVEK_CHECK1(_ButtonRange>0, _ButtonRange);
    // The slider's width before setSize, which sets it, is never negative.
    const int SliderWidth = std::max(NewWidth - LeftButton->getWidth() - RightButton->getWidth(), 0);
    Slider = new CGUISlider(TRect{0, 0, SliderWidth, NewHeight}, _Min, _Max, _Value, Step, PageSize, Target, EventID);
    Slider->InButtonSlider = true;
    Slider->ButtonRange = _ButtonRange;
    attach(Slider);
    setPosition(X, Y);
    setSize(NewWidth, NewHeight);
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

CGUIButtonSlider::CGUIButtonSlider(int _Min, int _Max, int _Value, int PageSize, CGUIComponent* Target, int EventID)
    : CGUIArrowTrack(true, SLIDER_BUTTON_SKINS, 5, 6), LeftButton(Before), RightButton(After) {
  ORVEK_TRY {
    Slider = new CGUISlider(_Min, _Max, _Value, PageSize, Target, EventID);
    Slider->InButtonSlider = true;
    attach(Slider);
  }
  ORVEK_CATCH2(_Min, _Max)
}

int CGUIButtonSlider::getMinimumWidth() { return SkinProperties.ButtonSlider.MinimumWidth; }

int CGUIButtonSlider::getMinimumHeight() { return SkinProperties.ButtonSlider.Height; }

// Built like the button slider: the bar is made, marked as part of a button scroll bar, given its
// step, attached and only then laid out with the final size. The first height is held at 0 or
// more, because a negative size is refused.
CGUIButtonScrollbar::CGUIButtonScrollbar(int _ButtonRange, TRect Geometry)
    : CGUIArrowTrack(false, SCROLLBAR_BUTTON_SKINS, 3, 4), UpButton(Before), DownButton(After) {
  ORVEK_TRY {
    ORVEK_CHECK1(_ButtonRange>0, _ButtonRange);
    const int BarHeight = std::max(Geometry.height - UpButton->getHeight() - DownButton->getHeight(), 0);
    Bar = new CGUIScrollbar(TRect{0, 0, Geometry.width, BarHeight});
    Bar->InButtonScrollbar = true;
    Bar->ButtonRange = _ButtonRange;
    attach(Bar);
    setPosition(Geometry.x, Geometry.y);
    setSize(Geometry.width, Geometry.height);
  }
  ORVEK_CATCH("Width", Geometry.width, "Height", Geometry.height)
}

int CGUIButtonScrollbar::getMinimumWidth() { return SkinProperties.ButtonScrollBar.Width; }

int CGUIButtonScrollbar::getMinimumHeight() { return SkinProperties.ButtonScrollBar.MinimumHeight; }

// ---------------------------------------------------------------------------
// Focus group.

void TFocusGroup::setActive(CGUIEdit* Edit) {
  // The old field loses the focus before the new one gets it, so two members do not show a cursor
  // at once. Activating the active field again drops its selection, because setFocus(false) does.
  // Null leaves the group without an active field.
  ORVEK_TRY {
    if (Active != nullptr) Active->setFocus(false);
    Active = Edit;
    if (Edit != nullptr) Edit->setFocus(true);
  }
  ORVEK_CATCH0()
}

// A member may be listed once only. NeighbourMember looks for the first place of the active field,
// so with A, B, A, C the Tab key would run between A and B and not reach C.
void TFocusGroup::addMember(CGUIEdit* Member) {
  ORVEK_TRY {
    ORVEK_CHECK(Member!=NULL);
    for (CGUIEdit* Listed : MemberList) ORVEK_CHECK_TEXT(Listed != Member, "MemberList(i) != Member", "", 0, "", 0);
    MemberList.push_back(Member);
    Members = static_cast<int>(MemberList.size());
  }
  ORVEK_CATCH0()
}

namespace {

// The member after (Direction 1) or before (-1) the active one, wrapping.
CGUIEdit* NeighbourMember(const TFocusGroup& Group, int Direction) {
  ORVEK_CHECK_TEXT(Group.Active != nullptr, "Active!=NULL", "", 0, "", 0);
  const auto Found = std::find(Group.MemberList.begin(), Group.MemberList.end(), Group.Active);
  const int Index = Found != Group.MemberList.end() ? static_cast<int>(Found - Group.MemberList.begin()) : -1;
  ORVEK_CHECK_TEXT(Index != -1, "Next != -1", "", 0, "", 0);
  const int Count = static_cast<int>(Group.MemberList.size());
  // Adding Count keeps the sum from being negative, for which % would give a negative result: back
  // from member 0 of 3 is (0 - 1 + 3) % 3 = 2.
  return Group.MemberList[static_cast<size_t>((Index + Direction + Count) % Count)];
}

}  // namespace

void TFocusGroup::activateNext() {
  ORVEK_TRY { setActive(NeighbourMember(*this, 1)); }
  ORVEK_CATCH0()
}

void TFocusGroup::activatePrevious() {
  ORVEK_TRY { setActive(NeighbourMember(*this, -1)); }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Edit field.

CGUIEdit::CGUIEdit(int _MaxLength, int X, int Y, int NewWidth, int NewHeight) : CGUIEdit(_MaxLength, false) {
  ORVEK_TRY {
    setPosition(X, Y);
    setSize(NewWidth, NewHeight);
  }
  ORVEK_CATCH("_MaxLength", _MaxLength, "", 0)
}

// The buffer has one byte more than MaxLength for the ending zero and starts zeroed, so a new
// field is empty. It is allocated once and does not grow, which is why the methods that write to
// it have to respect MaxLength.
CGUIEdit::CGUIEdit(int _MaxLength, bool _ReadOnly)
    : MaxLength(_MaxLength),
      TextStyle(_ReadOnly ? SkinProperties.Edit.ReadOnlyTextStyle : SkinProperties.Edit.TextStyle),
      ReadOnly(_ReadOnly) {
  ORVEK_TRY {
    ORVEK_CHECK1(_MaxLength>=0, _MaxLength);
    Text = std::make_unique<char[]>(static_cast<size_t>(_MaxLength) + 1);
    allocateDrawingList(4);
  }
  ORVEK_CATCH("_MaxLength", _MaxLength, "", 0)
}

// The whole buffer is wiped before it is freed and not just the present text, so that typed
// characters do not stay in released memory.
CGUIEdit::~CGUIEdit() {
  if (Text != nullptr) WipeBytes(Text.get(), static_cast<size_t>(MaxLength) + 1);
}

int CGUIEdit::getTextLength() const { return static_cast<int>(std::strlen(Text.get())); }

void CGUIEdit::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    updateDrawingList();
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

void CGUIEdit::updateDrawingList() {
  ORVEK_TRY {
    SetThinFrame(*this);
    CGUIComposite::updateDrawingList();
  }
  ORVEK_CATCH0()
}

// A text that is too long is cut to MaxLength. Wiping the rest of the buffer removes the former
// text and writes the ending zero at the same time. The cursor goes to the end; draw scrolls
// forward as far as that needs.
void CGUIEdit::setText(const char* _Text) {
  ORVEK_TRY {
    ORVEK_CHECK(_Text!=NULL);
    // Copied through a bound, so that a text overlapping the buffer is safe.
    const size_t Length = std::min(std::strlen(_Text), static_cast<size_t>(MaxLength));
    std::memmove(Text.get(), _Text, Length);
    WipeBytes(Text.get() + Length, static_cast<size_t>(MaxLength) + 1 - Length);
    Cursor = static_cast<int>(Length);
    ScrollOffset = 0;
    dropSelection();
    updateDrawingList();
  }
  ORVEK_CATCH("MaxLength", MaxLength, "", 0)
}

void CGUIEdit::clear() {
  ORVEK_TRY {
    WipeBytes(Text.get(), static_cast<size_t>(MaxLength) + 1);
    Cursor = 0;
    ScrollOffset = 0;
    dropSelection();
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

// Position and Count are first brought inside the text; if nothing is left to delete, the
// selection stays too. Deleting 3 characters at 2 from "abcdef" moves the "f" to index 2 and wipes
// the 3 bytes from index 3, which also ends the text.
void CGUIEdit::deleteChars(int Position, int Count) {
  ORVEK_TRY {
    const int Length = getTextLength();
    Position = std::clamp(Position, 0, Length);
    Count = std::min(Count, Length - Position);
    if (Count <= 0) return;
    char* From = Text.get() + Position;
    std::memmove(From, From + Count, static_cast<size_t>(Length - Position - Count));
    // The freed bytes at the end are zeroed: no old character stays behind.
    WipeBytes(Text.get() + Length - Count, static_cast<size_t>(Count));
    Cursor = std::min(Cursor, Length - Count);
    dropSelection();
    updateDrawingList();
  }
  ORVEK_CATCH("Position", Position, "Count", Count)
}

void CGUIEdit::deleteChar(int Position) {
  ORVEK_TRY { deleteChars(Position, 1); }
  ORVEK_CATCH("Position", Position, "", 0)
}

// Answers how many characters went in, which can be fewer than asked. The cursor stays in front of
// the new text, so the callers move it: handleKey by one, the paste by the returned number.
int CGUIEdit::insertText(int Position, const char* NewText, int Length) {
  ORVEK_TRY {
    ORVEK_CHECK(NewText!=NULL);
    const int OldLength = getTextLength();
    ORVEK_CHECK_TEXT(Position <= OldLength, "Position <= (int)strlen(Text)", "Position", Position, "", 0);
    Length = std::clamp(Length, 0, static_cast<int>(std::min<size_t>(std::strlen(NewText), INT_MAX)));
    int Tail = OldLength - Cursor;
    if (int64_t{Length} + OldLength > MaxLength) {
      // The new text wins: what no longer fits is cut from the old text's end.
      Length = std::min(Length, MaxLength - Cursor);
      // With MaxLength 10, "abcdefgh" and the cursor at 2, inserting 5 characters leaves 10 - 2 -
      // 5 = 3 for the old tail: "ab", the five new ones and "cde".
      Tail = std::min(Tail, MaxLength - Cursor - Length);
    }
    ORVEK_CHECK_TEXT(int64_t{Cursor} + Length + Tail <= MaxLength, "Cursor+insertlength+appendlength<=MaxLength",
                     "Cursor", Cursor, "MaxLength", MaxLength);
    char* At = Text.get() + Cursor;
    std::memmove(At + Length, At, static_cast<size_t>(Tail));
    std::memcpy(At, NewText, static_cast<size_t>(Length));
    const int NewLength = Cursor + Length + Tail;
    WipeBytes(Text.get() + NewLength, static_cast<size_t>(MaxLength) + 1 - static_cast<size_t>(NewLength));
    Cursor = std::min(Cursor, NewLength);
    dropSelection();
    updateDrawingList();
    return Length;
  }
  ORVEK_CATCH("Position", Position, "Length", Length)
}

void CGUIEdit::insertChar(int Position, char Character) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Position <= getTextLength(), "Position<=(int)strlen(Text)", "Position", Position, "", 0);
    const char One[2] = {Character, 0};
    insertText(Position, One, 1);
    updateDrawingList();
  }
  ORVEK_CATCH("Position", Position, "", 0)
}

void CGUIEdit::setDisabled(bool Value) { Disabled = Value; }

bool CGUIEdit::isDisabled() { return Disabled; }

void CGUIEdit::setTextStyle(int FontNumber, int Red, int Green, int Blue, int Alignment) {
  TextStyle = TTextStyle{FontNumber, Red, Green, Blue, Alignment};
}

void CGUIEdit::setCursor(int Position) { Cursor = std::clamp(Position, 0, getTextLength()); }

// A selection belongs to the field with the focus, so it goes when the focus does.
void CGUIEdit::setFocus(bool Value) {
  HasFocus = Value;
  if (!Value) dropSelection();
}

void CGUIEdit::setSelectionAnchor(int Position) {
  SelectionLength = 0;
  SelectionAnchor = std::clamp(Position, 0, getTextLength());
}

// The length is signed and counts from the anchor, because a selection can be drawn to the left:
// anchor 5 and end 2 give -3. getSelectionStart and getSelectionCount turn that into 2 and 3, and
// other code should use those two.
void CGUIEdit::setSelectionEnd(int Position) {
  SelectionLength = std::clamp(Position, 0, getTextLength()) - SelectionAnchor;
}

bool CGUIEdit::hasSelection() const { return SelectionAnchor != -1 && SelectionLength != 0; }

int CGUIEdit::getSelectionStart() const { return std::min(SelectionAnchor, SelectionAnchor + SelectionLength); }

int CGUIEdit::getSelectionCount() const { return std::abs(SelectionLength); }

void CGUIEdit::setFocusGroup(TFocusGroup* _FocusGroup) {
  ORVEK_TRY {
    ORVEK_CHECK(_FocusGroup!=NULL);
    FocusGroup = _FocusGroup;
    FocusGroup->addMember(this);
  }
  ORVEK_CATCH0()
}

// Start and count are read first, because deleteChars drops the selection. The cursor goes to the
// start whichever end of the selection it was at.
void CGUIEdit::deleteSelection() {
  const int Start = getSelectionStart(), Count = getSelectionCount();
  Cursor = Start;
  deleteChars(Start, Count);
  dropSelection();
}

// Asks the parent directly with this field as the captured component. A field without a parent
// selects without a capture.
void CGUIEdit::captureSelf() {
  if (Parent != nullptr && !HoldsCapture(this)) Parent->captureMouse(this);
}

// Selecting is cleared even when the parent has already cancelled the capture, so the following
// moves do not go on selecting.
void CGUIEdit::releaseSelf() {
  Selecting = false;
  if (HoldsCapture(this)) Parent->releaseMouse(this);
}

void CGUIEdit::releaseMouse(CGUIComponent* Component) {
  Selecting = false;
  CGUIComposite::releaseMouse(Component);
}

// Points left of or above the text area give the first visible character, points right of or below
// it the end of the text. A drag out of the field therefore selects up to that side.
int CGUIEdit::getCharIndexAt(int X, int Y) {
  ORVEK_TRY {
    const int M = SkinProperties.Edit.Margin;
    const int Length = getTextLength();
    if (X - M < 0 || Y - M < 0) return ScrollOffset;
    if (X - M > Width - 2 * M || Y - M > Height - 2 * M) return Length;
    const int Fit = GetTextIndexAtWidth(TextStyle.FontNumber, Text.get() + ScrollOffset, X - M);
    return std::min(ScrollOffset + Fit, Length);
  }
  ORVEK_CATCH2(X, Y)
}

// ScrollOffset is corrected while drawing, as text, cursor and width are all settled by then. It
// first goes back to the cursor if that lies to the left, and then forward until the cursor is in
// view.
void CGUIEdit::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const TSkinProperties& L = SkinProperties;
    FillRect(Surface, TRect{X, Y, Width, Height}, Disabled ? L.Edit.DisabledBackgroundColor : L.Edit.BackgroundColor);
    CGUIComposite::draw(Surface, X, Y);
    if (Disabled) return;
    const int Font = TextStyle.FontNumber;
    const int M = L.Edit.Margin;
    ScrollOffset = std::min(ScrollOffset, Cursor);
    int Visible = GetTextIndexAtWidth(Font, Text.get() + ScrollOffset, Width - 2 * M);
    while (ScrollOffset + Visible < Cursor) {
      // One character at a time, since their widths differ. The loop ends at the latest when the
      // offset has reached the cursor.
      ++ScrollOffset;
      Visible = GetTextIndexAtWidth(Font, Text.get() + ScrollOffset, Width - 2 * M);
    }
    const int OriginX = X + M, OriginY = Y + M;
    const char* Shown = Text.get() + ScrollOffset;
    if (hasSelection()) {
      // Only the visible part is painted: a selection from 3 to 10 with the offset at 5 and 4
      // visible characters is drawn from 5 to 9.
      const int Start = std::max(getSelectionStart(), ScrollOffset);
      const int End = std::min(getSelectionStart() + getSelectionCount(), ScrollOffset + Visible);
      if (Start < End)
        FillRect(Surface,
                 TRect{OriginX + GetTextWidth(Font, Shown, Start - ScrollOffset), OriginY,
                       GetTextWidth(Font, Text.get() + Start, End - Start), GetFontHeight(Font)},
                 L.Edit.SelectionColor);
    }
    PrintTextPart(Surface, OriginX, OriginY, Font, TextStyle.Red, TextStyle.Green, TextStyle.Blue, Shown, Visible,
                  TextStyle.Alignment);
    if (HasFocus && (TimerTicks / 5) % 2 == 0) {
      // The cursor shows for five timer ticks and is hidden for the next five.
      const TRGBColor C = L.Edit.CursorColor;
      GetCurrentSurface()->DrawVerticalLine(Surface, OriginX + GetTextWidth(Font, Shown, Cursor - ScrollOffset),
                                            OriginY, GetFontHeight(Font), C.Red, C.Green, C.Blue);
    }
  }
  ORVEK_CATCH1(Surface)
}

// While the button is held, the end of the selection and the cursor move together; the anchor
// stays at the press.
bool CGUIEdit::handleMouseMove(int X, int Y) {
  ORVEK_TRY {
    CGUIComposite::handleMouseMove(X, Y);
    if (Selecting) {
      const int Index = getCharIndexAt(X, Y);
      setSelectionEnd(Index);
      setCursor(Index);
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Children come first, so a press on the scroll bar of an edit area does not move the cursor. The
// focus has to be set before the anchor, because activating a field can drop its selection.
bool CGUIEdit::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonDown(X, Y, Modifiers)) return true;
    if (Disabled) return true;
    if (FocusGroup != nullptr)
      FocusGroup->setActive(this);
    else
      setFocus(true);
    const int Index = getCharIndexAt(X, Y);
    setSelectionAnchor(Index);
    setCursor(Index);
    Selecting = true;
    captureSelf();
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CGUIEdit::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    CGUIComposite::handleLeftButtonUp(X, Y, Modifiers);
    if (Selecting) releaseSelf();
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Goes back to the character after the previous blank and then forward to the next blank or the
// end. In "ab cd" a click at index 3 selects "cd", and one at 2, on the blank, selects "ab", the
// word before it.
bool CGUIEdit::handleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonDoubleClick(X, Y, Modifiers)) return true;
    if (Disabled) return true;
    const char* T = Text.get();
    int Start = getCharIndexAt(X, Y);
    while (Start > 0 && !IsWhiteSpace(T[Start - 1])) --Start;
    int End = Start;
    while (T[End] != 0 && !IsWhiteSpace(T[End])) ++End;
    setSelectionAnchor(Start);
    setSelectionEnd(End);
    setCursor(End);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// No menu opens over a modal dialog or another menu. The message carries only the address of the
// field, converted to CGUIComponent* first, so whoever reads it gets exactly that pointer type
// back.
bool CGUIEdit::handleRightButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleRightButtonUp(X, Y, Modifiers)) return true;
    if (Disabled) return true;
    const int State = GetActionState();
    if (State != ACTIONSTATE_MODAL_DIALOG && State != ACTIONSTATE_POPUP_MENU)
      GUIMessageQueue.PushMessage({MSG_EDIT_CONTEXT_MENU, MessageWord(static_cast<CGUIComponent*>(this)), 0});
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// The order of the blocks says what a field still allows. Tab works even when it is disabled, so
// the focus can leave it. Moving, copying and selecting work in a read-only field, and all keys
// after the ReadOnly test change the text. Ctrl alone does not type a character, but Ctrl with Alt
// does, because AltGr can arrive as these two.
void CGUIEdit::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == 9 && FocusGroup != nullptr) {
      FocusGroup->activateNext();
      return;
    }
    if (Key == (GUIKEY_SHIFT | 9) && FocusGroup != nullptr) {
      FocusGroup->activatePrevious();
      return;
    }
    if (Disabled) return;
    const int Low = Key & 0x1FF;
    const int Length = getTextLength();
    if (Low == GUIKEY_LEFT || Low == GUIKEY_RIGHT || Low == GUIKEY_HOME || Low == GUIKEY_END) {
      // The old place is the anchor if this key starts a selection: from cursor 4 one step right
      // with an extending key selects the character from 4 to 5. With a selection already there
      // its anchor stays, and only the end moves.
      const int Old = Cursor;
      if (Low == GUIKEY_LEFT && Cursor > 0) --Cursor;
      if (Low == GUIKEY_RIGHT && Cursor < Length) ++Cursor;
      if (Low == GUIKEY_HOME) Cursor = 0;
      if (Low == GUIKEY_END) Cursor = Length;
      if ((Key & ExtendSelectionKeys) != 0) {
        if (!hasSelection()) setSelectionAnchor(Old);
        setSelectionEnd(Cursor);
      } else {
        dropSelection();
      }
      return;
    }
    if (Key == (GUIKEY_CTRL | GUIKEY_INSERT) || Key == (GUIKEY_CTRL | 'c')) {
      handleEvent(16);
      return;
    }
    if (Key == (GUIKEY_CTRL | 'a')) {
      handleEvent(20);
      return;
    }
    if (ReadOnly) return;
    if (Key == (GUIKEY_SHIFT | GUIKEY_INSERT) || Key == (GUIKEY_CTRL | 'v')) {
      handleEvent(18);
      return;
    }
    if (Key == (GUIKEY_SHIFT | GUIKEY_DELETE) || Key == (GUIKEY_CTRL | 'x')) {
      handleEvent(17);
      return;
    }
    if (Key == (GUIKEY_CTRL | GUIKEY_DELETE)) {
      handleEvent(19);
      return;
    }
    if (Low == 8) {
      if (hasSelection()) {
        if (Cursor > 0) --Cursor;
        handleEvent(19);
      } else if (Cursor > 0) {
        // The cursor steps back first and then stands before the character to delete, which is
        // also where it belongs afterwards.
        --Cursor;
        deleteChar(Cursor);
      }
      return;
    }
    if (Key == GUIKEY_DELETE) {
      if (hasSelection())
        handleEvent(19);
      else
        deleteChar(Cursor);
      return;
    }
    const bool CtrlAlone = (Key & GUIKEY_CTRL) != 0 && (Key & GUIKEY_ALT) == 0;
    if (In(Low, 32, 255) && !CtrlAlone && Length < MaxLength) {
      if (hasSelection()) handleEvent(19);
      insertChar(Cursor, static_cast<char>(Low));
      // insertChar leaves the cursor in front of the new character.
      ++Cursor;
    }
  }
  // A password field's wrapper does not name the key: it may be a typed
  // character.
  ORVEK_CATCH(NamesInput ? "Key" : "", Key, "", 0)
}

// The numbers stand for copy (16), cut (17), paste (18), delete (19) and select all (20).
// handleKey uses the same events, so each action has one implementation, which a derived field can
// restrict in one place. ReadOnly is tested again here, as an event need not come from a key.
void CGUIEdit::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case 16:
        if (hasSelection()) CopyTextToClipboard(Text.get() + getSelectionStart(), getSelectionCount());
        break;
      case 17:
        if (ReadOnly || !hasSelection()) break;
        // Copied before the deletion, as the pointer leads into the text that is about to change.
        CopyTextToClipboard(Text.get() + getSelectionStart(), getSelectionCount());
        deleteSelection();
        break;
      case 18: {
        if (ReadOnly) break;
        // An empty clipboard ends the paste before the selection is touched, so only a real paste
        // replaces it.
        const char* Pasted = GetClipboardText(PasteLinesAsSpaces);
        if (Pasted == nullptr || *Pasted == 0) break;
        if (hasSelection()) deleteSelection();
        const int Count = static_cast<int>(std::min<size_t>(std::strlen(Pasted), INT_MAX));
        // The cursor moves by what was really taken in, which can be less than Count in a field
        // that is nearly full.
        Cursor += insertText(Cursor, Pasted, Count);
        break;
      }
      case 19:
        if (ReadOnly || !hasSelection()) break;
        deleteSelection();
        break;
      case 20:
        SelectionAnchor = 0;
        SelectionLength = getTextLength();
        Cursor = SelectionLength;
        break;
      default: throw TMyException(__FILE__, __LINE__, "unknown event", "Event", EventID, "", 0, "");
    }
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// Password field.

CGUIPasswordEdit::CGUIPasswordEdit(int _MaxLength) : CGUIEdit(_MaxLength, false) {
  // The base has set MaxLength by now, so the mask gets a buffer of the same size as the text;
  // draw exchanges the two.
  ORVEK_TRY {
    NamesInput = false;
    MaskedText = std::make_unique<char[]>(static_cast<size_t>(MaxLength) + 1);
  }
  ORVEK_CATCH0()
}

// The stars give away the length of the password, so they are wiped too. The base's destructor
// wipes the text.
CGUIPasswordEdit::~CGUIPasswordEdit() {
  if (MaskedText != nullptr) WipeBytes(MaskedText.get(), static_cast<size_t>(MaxLength) + 1);
}

// The mask still holds as many stars as the text drawn last had characters, and that length should
// not outlive the text.
void CGUIPasswordEdit::setText(const char* _Text) {
  ORVEK_TRY {
    CGUIEdit::setText(_Text);
    WipeBytes(MaskedText.get(), static_cast<size_t>(MaxLength) + 1);
  }
  ORVEK_CATCH0()
}

void CGUIPasswordEdit::clear() {
  ORVEK_TRY {
    CGUIEdit::clear();
    WipeBytes(MaskedText.get(), static_cast<size_t>(MaxLength) + 1);
  }
  ORVEK_CATCH0()
}

// The mask gets one star for each character, so cursor and scroll offset mean the same in both
// buffers. The base then measures and draws the stars, and the widths on the screen tell nothing
// about the characters.
void CGUIPasswordEdit::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const size_t Length = std::strlen(Text.get());
    WipeBytes(MaskedText.get(), static_cast<size_t>(MaxLength) + 1);
    std::memset(MaskedText.get(), '*', Length);
    // The stars stand in for the text while the field draws; the text comes
    // back however the drawing ends.
    struct TSwap {
      std::unique_ptr<char[]>& A;
      std::unique_ptr<char[]>& B;
      TSwap(std::unique_ptr<char[]>& a, std::unique_ptr<char[]>& b) : A(a), B(b) { A.swap(B); }
      ~TSwap() { A.swap(B); }
    } Swap(Text, MaskedText);
    CGUIEdit::draw(Surface, X, Y);
  }
  ORVEK_CATCH1(Surface)
}

// Passes over CGUIEdit's version, so dragging selects nothing.
bool CGUIPasswordEdit::handleMouseMove(int X, int Y) { return CGUIComposite::handleMouseMove(X, Y); }

// Passes over CGUIEdit's version, which would open the context menu.
bool CGUIPasswordEdit::handleRightButtonUp(int X, int Y, int Modifiers) {
  return CGUIComposite::handleRightButtonUp(X, Y, Modifiers);
}

// Only the paste gets through. Copy and cut would put the password on the clipboard, and they are
// dropped here together with delete and select all, whichever way the event came.
void CGUIPasswordEdit::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 18) CGUIEdit::handleEvent(EventID);
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// Multi-line edit field.

CGUIEditArea::CGUIEditArea(int _MaxLength, bool _ReadOnly) : CGUIEdit(_MaxLength, _ReadOnly) {
  // Several lines are possible here, so pasted line feeds are kept. The scroll bar is a child from
  // the start, because updateDrawingList uses it without a check.
  ORVEK_TRY {
    PasteLinesAsSpaces = false;
    ScrollBar = new CGUIButtonScrollbar(1, TRect{0, 0, 12, 38});
    addChildFirst(ScrollBar);
  }
  ORVEK_CATCH("MaxLength", _MaxLength, "", 0)
}

int CGUIEditArea::getMinimumWidth() { return ScrollBar->getMinimumWidth(); }

int CGUIEditArea::getMinimumHeight() { return ScrollBar->getMinimumHeight(); }

int CGUIEditArea::getFirstVisibleLine() const { return ScrollBar->Bar->Value; }

int CGUIEditArea::getLineOf(int Index) const {
  int Line = LineCount - 1;
  while (Line > 0 && LineStarts[static_cast<size_t>(Line)] > Index) --Line;
  return std::max(Line, 0);
}

// Each step needs the one before: the bar's width gives the field's width, this and the height
// give the visible lines, the wrapping gives the number of lines, and only then can the bar get
// its range. 30 lines of which 10 show give 0 to 20. The methods that change the text call this,
// so LineStarts fits the text again before it is next read.
void CGUIEditArea::updateDrawingList() {
  ORVEK_TRY {
    const int M = SkinProperties.Edit.Margin;
    const int BarWidth = ScrollBar->getWidth();
    ScrollBar->setPosition(Width - BarWidth - 1, 1);
    ScrollBar->setSize(BarWidth, Height - 2);
    FieldWidth = Width - 2 * M - BarWidth;
    FieldHeight = Height - 2 * M;
    const int LineHeight = GetFontLineHeight(TextStyle.FontNumber);
    VisibleLines = LineHeight > 0 ? FieldHeight / LineHeight : 0;
    wrapText();
    if (LineCount < VisibleLines)
      ScrollBar->Bar->setRange(0, 0, 0, 0);
    else
      ScrollBar->Bar->setRange(0, LineCount - VisibleLines, ScrollBar->Bar->Value, VisibleLines);
    SetThinFrame(*this);
  }
  ORVEK_CATCH("Width", Width, "Height", Height)
}

namespace {

// Where a wrapped line may end: after any character but a letter, a digit
// and an apostrophe.
bool IsBreakCharacter(char c) { return !IsLetter(c) && !In(c, '0', '9') && c != '\''; }

}  // namespace

// Fills LineStarts with the index where each line begins. With room for 8 characters "hello big
// world" gives the starts 0, 6 and 10: the blank at a break stays at the end of its line, so no
// character is lost between two lines.
void CGUIEditArea::wrapText() {
  ORVEK_CHECK1(FieldWidth>0, FieldWidth);
  const char* T = Text.get();
  const int Length = getTextLength();
  LineStarts.clear();
  LineCount = 0;
  int Begin = 0;
  // The end of the text counts as a start too. An empty text therefore has one line, and a text
  // that ends in a line feed has an empty line after it, where the cursor can stand.
  while (Begin <= Length) {
    LineStarts.push_back(Begin);
    ++LineCount;
    // A line takes at least one character, even when none fits, so that
    // the wrapping always moves on.
    const int Fit = std::max(GetTextIndexAtWidth(TextStyle.FontNumber, T + Begin, FieldWidth), 1);
    int LastBreak = -1;
    for (int i = 0;; ++i) {
      const char c = T[Begin + i];
      if (c == 0 || c == '\n') {
        Begin += i + 1;
        break;
      }
      if (i == Fit) {
        // The next line begins after the last break character, or right where the room ends if the
        // line has none.
        Begin += LastBreak >= 0 ? LastBreak + 1 : Fit;
        break;
      }
      if (IsBreakCharacter(c)) LastBreak = i;
    }
  }
  // One more entry than there are lines: line n ends where entry n + 1 starts, and this holds for
  // the last line as well.
  LineStarts.push_back(Length);
}

// Unlike in the single-line field the scroll position is left alone here, so the user can scroll
// away from the cursor. A read-only area shows no cursor.
void CGUIEditArea::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const TSkinProperties& L = SkinProperties;
    FillRect(Surface, TRect{X, Y, Width, Height}, L.Edit.BackgroundColor);
    CGUIComposite::draw(Surface, X, Y);
    if (Disabled) return;
    const int Font = TextStyle.FontNumber;
    const int M = L.Edit.Margin;
    const int LineHeight = GetFontLineHeight(Font);
    const int Length = getTextLength();
    const int First = getFirstVisibleLine();
    const int SelStart = getSelectionStart(), SelEnd = SelStart + getSelectionCount();
    const bool CursorShown = HasFocus && !ReadOnly && (TimerTicks / 5) % 2 == 0;
    for (int i = 0; i < VisibleLines && First + i < LineCount; ++i) {
      const int Line = First + i;
      // The end includes the line feed or blank that closes the line.
      const int Start = LineStarts[static_cast<size_t>(Line)], End = LineStarts[static_cast<size_t>(Line) + 1];
      const int LineY = Y + M + i * LineHeight;
      const char* LineText = Text.get() + Start;
      if (hasSelection()) {
        // The selection is cut to this line. When it goes on below, the mark takes the full line
        // height, so there is no gap between the marked lines.
        const int From = std::max(SelStart, Start), To = std::min(SelEnd, End);
        if (From < To)
          FillRect(
              Surface,
              TRect{X + M + GetTextWidth(Font, LineText, From - Start), LineY,
                    GetTextWidth(Font, Text.get() + From, To - From), SelEnd <= End ? GetFontHeight(Font) : LineHeight},
              L.Edit.SelectionColor);
      }
      PrintTextPart(Surface, X + M, LineY, Font, TextStyle.Red, TextStyle.Green, TextStyle.Blue, LineText, End - Start,
                    TextStyle.Alignment);
      // An index equal to a line's end is the start of the next line, and the cursor is drawn
      // there. Only the last line has no next one, so it also shows the cursor at the end of the
      // text.
      const bool LastLine = Line == LineCount - 1;
      if (CursorShown && (In(Cursor, Start, End - 1) || (LastLine && Cursor == Length))) {
        const TRGBColor C = L.Edit.CursorColor;
        GetCurrentSurface()->DrawVerticalLine(Surface, X + M + GetTextWidth(Font, LineText, Cursor - Start), LineY,
                                              GetFontHeight(Font), C.Red, C.Green, C.Blue);
      }
    }
  }
  ORVEK_CATCH1(Surface)
}

// A point left of or above the text gives the start of the first visible line, and a point right
// of or below it the start of the line under the visible ones, or the text's end. A drag past the
// lower edge so reaches beyond what is shown.
int CGUIEditArea::getCharIndexAt(int X, int Y) {
  ORVEK_TRY {
    const int M = SkinProperties.Edit.Margin;
    const int Length = getTextLength();
    const int First = getFirstVisibleLine();
    const auto StartOf = [this](int Line) { return LineStarts[static_cast<size_t>(Line)]; };
    const int LastStart = StartOf(std::max(LineCount - 1, 0));
    const int XIn = X - M, YIn = Y - M;
    if (XIn < 0 || YIn < 0) return First < LineCount ? StartOf(First) : LastStart;
    if (XIn <= Width - 2 * M && YIn <= Height - 2 * M) {
      const int LineHeight = std::max(GetFontLineHeight(TextStyle.FontNumber), 1);
      // A point below the last line gives LineCount, whose entry in LineStarts is the end of the
      // text.
      const int Line = std::min(YIn / LineHeight + First, LineCount);
      const int Start = StartOf(Line);
      if (Line == LineCount) return Start;
      const int InLine = StartOf(Line + 1) - Start;
      const int Fit = GetTextIndexAtWidth(TextStyle.FontNumber, Text.get() + Start, XIn);
      // Bounded twice: by the characters of this line, so that a click far to the right does not
      // run into the next one, and by the text.
      return std::min(Start + std::min(InLine, Fit), Length);
    }
    const int Below = VisibleLines + First;
    if (Below == LineCount) return Length;
    return Below > LineCount ? LastStart : StartOf(Below);
  }
  ORVEK_CATCH2(X, Y)
}

// The wheel over the text is passed to the scroll bar, with the point made relative to it. The
// area answers true in any case, so nothing behind it scrolls.
bool CGUIEditArea::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    if (CGUIComposite::handleMouseAction(X, Y, Action)) return true;
    if (Action == 1 || Action == 2)
      ScrollBar->handleMouseAction(X - ScrollBar->OffsetX, Y - ScrollBar->OffsetY, Action);
    return true;
  }
  ORVEK_CATCH("x", X, "Code", Action)
}

// A read-only area does not take the focus, but it can always be told to lose it.
void CGUIEditArea::requestFocus(bool Value) {
  if (ReadOnly && Value) return;
  setFocus(Value);
}

// The layout is brought up to date before the scrolling, so Max belongs to the new text and the
// last lines come into view. Otherwise the old position is kept as far as the new range allows.
void CGUIEditArea::setTextAndScroll(const char* _Text, bool KeepScrollPosition) {
  ORVEK_TRY {
    ORVEK_CHECK(_Text!=NULL);
    setText(_Text);
    dropSelection();
    updateDrawingList();
    if (!KeepScrollPosition) ScrollBar->Bar->setValue(ScrollBar->Bar->Max);
  }
  ORVEK_CATCH("MaxLength", MaxLength, "", 0)
}

// PixelX is the cursor's distance from the left edge, so moving up or down keeps the column on the
// screen although characters differ in width. The cursor stays before the next line's start,
// because that index would be drawn on the next line. An empty line gives its own start.
void CGUIEditArea::moveToLine(int Line, int PixelX) {
  const int Start = LineStarts[static_cast<size_t>(Line)];
  const int Fit = GetTextIndexAtWidth(TextStyle.FontNumber, Text.get() + Start, PixelX);
  Cursor = std::min(Start + Fit, std::max(LineStarts[static_cast<size_t>(Line) + 1] - 1, Start));
}

void CGUIEditArea::scrollToCursor() {
  const int Line = getLineOf(Cursor);
  const int First = getFirstVisibleLine();
  if (Line < First)
    ScrollBar->Bar->setValue(Line);
  else if (Line > First + VisibleLines - 1)
    ScrollBar->Bar->setValue(Line - VisibleLines + 1);
}

// A read-only area scrolls with the keys and only copies or selects. An editable one handles the
// keys that depend on lines and leaves the rest to CGUIEdit. The lines are wrapped again before
// scrollToCursor, which looks the cursor up in LineStarts.
void CGUIEditArea::handleKey(int Key) {
  ORVEK_TRY {
    const int Low = Key & 0x1FF;
    if (ReadOnly) {
      if (Key == (GUIKEY_CTRL | GUIKEY_INSERT) || Key == (GUIKEY_CTRL | 'c')) handleEvent(16);
      if (Key == (GUIKEY_CTRL | 'a')) handleEvent(20);
      // The keys move the view and not the cursor, which a read-only area does not show.
      int First = getFirstVisibleLine();
      if (Low == GUIKEY_UP)
        --First;
      else if (Low == GUIKEY_DOWN)
        ++First;
      else if (Low == GUIKEY_PAGEUP)
        First -= VisibleLines;
      else if (Low == GUIKEY_PAGEDOWN)
        First += VisibleLines;
      else
        return;
      // The lower bound is applied last: with fewer lines than fit, LineCount - VisibleLines is
      // negative and the result has to be 0.
      First = std::max(std::min(First, LineCount - VisibleLines), 0);
      ScrollBar->Bar->setValue(First);
      return;
    }
    const bool LineKey = Low == GUIKEY_UP || Low == GUIKEY_DOWN || Low == GUIKEY_HOME || Low == GUIKEY_END ||
                         Low == GUIKEY_PAGEUP || Low == GUIKEY_PAGEDOWN;
    if (Key == GUIKEY_ENTER && !Disabled && getTextLength() < MaxLength) {
      if (hasSelection()) handleEvent(19);
      insertChar(Cursor, '\n');
      ++Cursor;
    } else if (LineKey && (Key & GUIKEY_MODIFIERS) == 0 && !Disabled) {
      // Only keys without modifiers get here. With one they go to CGUIEdit, where Home and End
      // mean the whole text and can extend the selection.
      const int Line = getLineOf(Cursor);
      const int Start = LineStarts[static_cast<size_t>(Line)];
      const int PixelX = GetTextWidth(TextStyle.FontNumber, Text.get() + Start, Cursor - Start);
      const bool LastLine = Line == LineCount - 1;
      switch (Key) {
        case GUIKEY_HOME: Cursor = Start; break;
        case GUIKEY_END:
          // End stops before the character that closes the line, since the index behind it is
          // already the next line. The last line has no such character.
          Cursor = LastLine ? getTextLength() : std::max(LineStarts[static_cast<size_t>(Line) + 1] - 1, Start);
          break;
        case GUIKEY_UP:
          if (Line > 0) moveToLine(Line - 1, PixelX);
          break;
        case GUIKEY_DOWN:
          if (!LastLine) moveToLine(Line + 1, PixelX);
          break;
        case GUIKEY_PAGEUP:
          // Less than a page above goes to the start of the text, and less than a page below to
          // its end, instead of staying in the same column.
          if (Line - VisibleLines < 0)
            Cursor = 0;
          else
            moveToLine(Line - VisibleLines, PixelX);
          break;
        default:  // page down
          if (Line + VisibleLines > LineCount - 1)
            Cursor = getTextLength();
          else
            moveToLine(Line + VisibleLines, PixelX);
          break;
      }
      dropSelection();
    } else {
      CGUIEdit::handleKey(Key);
    }
    updateDrawingList();
    scrollToCursor();
  }
  ORVEK_CATCH1(Key)
}

// ---------------------------------------------------------------------------
// List box lines.

TTextStyle GetDefaultListboxLineStyle() { return SkinProperties.Text; }

CGUIListbox::TListboxTextLine::TListboxTextLine(const std::string& Text, const TTextStyle& Style) {
  setText(Text, Style);
}

// Replaces all parts by a single one, so the formatting of a line set with setFormattedText is
// gone afterwards.
void CGUIListbox::TListboxTextLine::setText(const std::string& Text, const TTextStyle& Style) {
  Parts.clear();
  Parts.push_back(TListboxLinePart{TFormattedText(Text), Style});
}

void CGUIListbox::TListboxTextLine::setFormattedText(const TFormattedText& Text) {
  Parts.clear();
  Parts.push_back(TListboxLinePart{Text, GetDefaultListboxLineStyle()});
}

std::string CGUIListbox::TListboxTextLine::getText() {
  std::string Text;
  for (const TListboxLinePart& Part : Parts) Text += Part.Text.getText();
  return Text;
}

// Counted in 64 bits and cut to the int range, as the sum of many sections could overflow.
int CGUIListbox::TListboxTextLine::getLength() {
  int64_t Length = 0;
  for (const TListboxLinePart& Part : Parts)
    for (const TTextSection& Section : Part.Text.getSections()) Length += static_cast<int64_t>(Section.Text.size());
  return static_cast<int>(std::min<int64_t>(Length, INT_MAX));
}

TTextStyle CGUIListbox::TListboxTextLine::getTextStyle() {
  return Parts.empty() ? GetDefaultListboxLineStyle() : Parts.front().Style;
}

// The tallest font of the parts decides. A line without parts still has the default font's height.
int CGUIListbox::TListboxTextLine::getHeight() {
  int Height = 0;
  for (const TListboxLinePart& Part : Parts) Height = std::max(Height, GetFontHeight(Part.Style.FontNumber));
  return Height > 0 ? Height : GetFontHeight(GetDefaultListboxLineStyle().FontNumber);
}

// Counts the characters over all parts that fit into Width. Each part that fits takes its width
// off the rest, and the first one that does not fit ends the count: in a width of 100, a part of
// 10 characters and 60 pixels leaves 40 pixels for the next, and 6 characters fitting there make
// 16.
int CGUIListbox::TListboxTextLine::getFittingLength(int Width) {
  ORVEK_TRY {
    int Result = 0;
    int64_t Remaining = Width;
    for (const TListboxLinePart& Part : Parts) {
      const std::string Plain = Part.Text.getText();
      const int Font = Part.Style.FontNumber;
      const int Fit =
          GetTextIndexAtWidth(Font, Plain.c_str(), static_cast<int>(std::clamp<int64_t>(Remaining, INT_MIN, INT_MAX)));
      Result += Fit;
      Remaining -= GetTextWidth(Font, Plain.c_str());
      if (static_cast<size_t>(Fit) < Plain.size()) break;
    }
    return Result;
  }
  ORVEK_CATCH1(Width)
}

// Length is what getFittingLength found and is used up part by part: 16 characters are 10 of the
// first part and 6 of the second. The clip is therefore wide open, as the length already limits
// the line.
void CGUIListbox::TListboxTextLine::draw(int Surface, int X, int Y, int Length) {
  ORVEK_TRY {
    const TRect Unclipped{0, 0, INT_MAX / 4, INT_MAX / 4};
    for (const TListboxLinePart& Part : Parts) {
      if (Length <= 0) break;
      const TTextStyle& S = Part.Style;
      DrawFormattedText(Surface, X, Y, S.FontNumber, S.Red, S.Green, S.Blue, Part.Text, Length, S.Alignment, Unclipped);
      const std::string Plain = Part.Text.getText();
      X += GetTextWidth(S.FontNumber, Plain.c_str());
      Length -= static_cast<int>(std::min<size_t>(Plain.size(), INT_MAX));
    }
  }
  ORVEK_CATCH2(X, Y)
}

// The image takes its width away from the text.
int CGUIImageListbox::TListboxImageLine::getFittingLength(int Width) {
  return TListboxTextLine::getFittingLength(Width - ImageSize);
}

int CGUIImageListbox::TListboxImageLine::getHeight() { return std::max(TListboxTextLine::getHeight(), ImageSize); }

// The text is centred beside the image: with an image of 32 and a text 12 high it starts 10 pixels
// down.
void CGUIImageListbox::TListboxImageLine::draw(int Surface, int X, int Y, int Length) {
  ORVEK_TRY {
    DrawImageByIdentifier(Surface, X, Y, Image);
    TListboxTextLine::draw(Surface, X + ImageSize, Y + (ImageSize - TListboxTextLine::getHeight()) / 2, Length);
  }
  ORVEK_CATCH2(X, Y)
}

// ---------------------------------------------------------------------------
// List box.

CGUIListbox::CGUIListbox(bool HasScrollbar, int X, int Y, int NewWidth, int NewHeight, CGUIComponent* _SelectTarget,
                         int SelectEvent, CGUIComponent* _ConfirmTarget, int ConfirmEvent)
    : SelectTarget{_SelectTarget, SelectEvent}, ConfirmTarget{_ConfirmTarget, ConfirmEvent} {
  construct(HasScrollbar, X, Y, NewWidth, NewHeight);
}

CGUIListbox::CGUIListbox(CGUIComponent* _SelectTarget, int SelectEvent, CGUIComponent* _ConfirmTarget, int ConfirmEvent)
    : SelectTarget{_SelectTarget, SelectEvent}, ConfirmTarget{_ConfirmTarget, ConfirmEvent} {
  construct(true, 0, 0, 0, 0);
}

// The scroll bar becomes a child before setSize, whose updateDrawingList places it. A box without
// a size yet skips setSize and is laid out once it gets one.
void CGUIListbox::construct(bool HasScrollbar, int X, int Y, int NewWidth, int NewHeight) {
  ORVEK_TRY {
    if (HasScrollbar) {
      Scrollbar = new CGUIButtonScrollbar(
          1, TRect{0, 0, SkinProperties.ButtonScrollBar.Width, SkinProperties.ButtonScrollBar.MinimumHeight});
      addChildFirst(Scrollbar);
    }
    allocateDrawingList(4);
    setPosition(X, Y);
    if (NewWidth > 0 && NewHeight > 0) {
      setSize(NewWidth, NewHeight);
      // The edit is created at once but becomes a child only while a line is edited. Until then it
      // belongs to the list box, which deletes it itself.
      LineEdit = new CGUIEdit(30, 0, 0, NewWidth - (HasScrollbar ? SkinProperties.ButtonScrollBar.Width : 0), 16);
    } else {
      LineEdit = new CGUIEdit(30, 0, 0, 32, 16);
    }
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

CGUIListbox::~CGUIListbox() {
  // While it is open the edit is a child, which the composite deletes.
  if (LineEdit != nullptr && LineEdit->Parent == nullptr) delete LineEdit;
}

int CGUIListbox::getMinimumWidth() { return 0; }

int CGUIListbox::getMinimumHeight() { return 0; }

int CGUIListbox::getLineHeight() { return GetFontLineHeight(GetDefaultListboxLineStyle().FontNumber); }

// Half of the space that a line leaves beside its text: a line height of 16 and a font 12 high
// give 2. getLineAt uses it to centre the clickable strip on the text.
int CGUIListbox::getTextInset() {
  return (getLineHeight() - GetFontHeight(GetDefaultListboxLineStyle().FontNumber)) / 2;
}

int CGUIListbox::getFirstVisibleLine() const { return Scrollbar != nullptr ? Scrollbar->Bar->Value : 0; }

void CGUIListbox::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComponent::setSize(NewWidth, NewHeight);
    updateDrawingList();
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

// The inner height is a whole number of lines, to which the inset is added twice: 5 lines of 14
// with an inset of 2 make 74. 0 counts as one line.
void CGUIListbox::setVisibleLines(int N) {
  ORVEK_TRY {
    if (N == 0) N = 1;
    const int Inset = SkinProperties.ListBox.Inset;
    setSize(Width, static_cast<int>(std::clamp<int64_t>(int64_t{N} * getLineHeight() + 2 * Inset, INT_MIN, INT_MAX)));
  }
  ORVEK_CATCH1(N)
}

// Works out the width for the text, the number of whole lines that fit and the range of the scroll
// bar: 20 lines of which 8 show give 0 to 12. When all lines fit the range is empty, which
// disables the bar and resets its value to 0.
void CGUIListbox::updateDrawingList() {
  ORVEK_TRY {
    const int Inset = SkinProperties.ListBox.Inset;
    const int BarWidth = Scrollbar != nullptr ? Scrollbar->getWidth() : 0;
    TextWidth = Width - 2 * Inset - BarWidth;
    // A box that is not sized yet has nothing to place its scroll bar in.
    if (Scrollbar != nullptr && Width > 0 && Height > 0)
      setChildGeometry(Scrollbar, -(SkinWidth(11) + BarWidth), SkinHeight(10), BarWidth,
                       Height - SkinHeight(10) - SkinHeight(9));
    const int LineHeight = getLineHeight();
    VisibleLines = LineHeight > 0 ? std::max((Height - 2 * Inset) / LineHeight, 0) : 0;
    if (Scrollbar != nullptr) {
      if (VisibleLines < Lines)
        Scrollbar->Bar->setRange(0, Lines - VisibleLines, getFirstVisibleLine(), VisibleLines);
      else
        Scrollbar->Bar->setRange(0, 0, 0, 0);
    }
    SetThinFrame(*this);
  }
  ORVEK_CATCH("Width", Width, "Height", Height)
}

// An open edit lies at a fixed place, so once the list has scrolled it would cover another line.
// It is closed first, and its text is written back before the lines are drawn.
void CGUIListbox::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const int First = getFirstVisibleLine();
    if (Editing && First != EditScroll) endLineEdit();
    FillRect(Surface, TRect{X, Y, Width, Height}, SkinProperties.BackgroundColor);
    CGUIComposite::draw(Surface, X, Y);
    const int Inset = SkinProperties.ListBox.Inset;
    const int Border = SkinProperties.ListBox.SelectionBorder;
    const int X0 = X + Inset, Y0 = Y + Inset;
    const int LineHeight = getLineHeight();
    for (int i = 0; i < VisibleLines && i < Lines; ++i) {
      const int N = First + i;
      if (N >= Lines) break;
      TListboxLine& Line = *LineList[static_cast<size_t>(N)];
      // Only the characters that fit are drawn. handleMouseIdle makes the same comparison to offer
      // the full text.
      const int Fit = Line.getFittingLength(TextWidth);
      const int LineY = Y0 + i * LineHeight;
      // The edit, a child painted by the composite above, is shown in place of this line.
      if (N == Selection && Editing) continue;
      // The bar behind the selected line goes down before the text and is larger than it by the
      // border on each side.
      if (N == Selection)
        FillRect(Surface, TRect{X0 - Border, LineY - Border, TextWidth + 2 * Border, Line.getHeight() + 2 * Border},
                 SkinProperties.ListBox.SelectionColor);
      Line.draw(Surface, X0, LineY, Fit);
    }
  }
  ORVEK_CATCH1(Surface)
}

int CGUIListbox::getLineAt(int, int Y) {
  const int Inset = SkinProperties.ListBox.Inset;
  const int T = getTextInset();
  const int LineHeight = getLineHeight();
  if (Y < Inset - T || LineHeight <= 0) return -1;
  const int First = getFirstVisibleLine();
  const int64_t N = (int64_t{Y} + T - Inset) / LineHeight + First;
  return N < Lines && N < int64_t{First} + VisibleLines ? static_cast<int>(N) : -1;
}

// An open edit is closed before Selection changes, as endLineEdit writes its text back to the
// selected line. A click on the selected line itself keeps the edit open and fires the event
// again.
bool CGUIListbox::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonDown(X, Y, Modifiers)) return true;
    const int N = getLineAt(X, Y);
    if (Editing && N != Selection) endLineEdit();
    if (N >= 0 && LineList[static_cast<size_t>(N)]->Selectable) {
      Selection = N;
      SelectTarget.fire();
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// The selection has to be set before startLineEdit, which opens the edit for the selected line.
// ConfirmTarget fires for any double click that no child took, on a line or not, so its handler
// should check getSelection.
bool CGUIListbox::handleLeftButtonDoubleClick(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonDoubleClick(X, Y, Modifiers)) return true;
    const int N = getLineAt(X, Y);
    if (Editing && N != Selection) endLineEdit();
    if (N >= 0 && LineList[static_cast<size_t>(N)]->Selectable && LineEditable) {
      Selection = N;
      startLineEdit();
    }
    ConfirmTarget.fire();
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// The wheel is passed on to the scroll bar. A box without one still answers true.
bool CGUIListbox::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    if (CGUIComposite::handleMouseAction(X, Y, Action)) return true;
    if ((Action == 1 || Action == 2) && Scrollbar != nullptr)
      return Scrollbar->handleMouseAction(X - Scrollbar->OffsetX, Y - Scrollbar->OffsetY, Action);
    return true;
  }
  ORVEK_CATCH("x", X, "Code", Action)
}

// A line gets a tooltip when it does not fit or when one was set for it. If the text set is empty,
// the line's own text is shown.
void CGUIListbox::handleMouseIdle(int X, int Y) {
  ORVEK_TRY {
    const int N = getLineAt(X, Y);
    if (N < 0) return;
    TListboxLine& Line = *LineList[static_cast<size_t>(N)];
    if (Line.getLength() > Line.getFittingLength(TextWidth) || Line.TooltipSet)
      SetTooltipText(Line.Tooltip.empty() ? Line.getText() : Line.Tooltip);
  }
  ORVEK_CATCH2(X, Y)
}

// Moves the view by the least that shows the selection. When all lines fit, the bar's range is 0
// to 0, and settle brings any value set here back to 0.
void CGUIListbox::scrollIntoView() {
  if (Scrollbar == nullptr) return;
  const int First = getFirstVisibleLine();
  if (Selection < First)
    Scrollbar->Bar->setValue(Selection);
  else if (Selection > First + Scrollbar->Bar->PageSize - 1)
    Scrollbar->Bar->setValue(Selection - Scrollbar->Bar->PageSize + 1);
}

// Up and Down close an open edit before they move the selection, since the text goes back to the
// line that is still selected. Other keys go to the edit while it is open, and a letter without an
// edit jumps to a line. SelectTarget fires after each key, even if the selection is the same, so
// its handler must put up with repeats.
void CGUIListbox::handleKey(int Key) {
  ORVEK_TRY {
    const int Low = Key & 0x1FF;
    if (Low == GUIKEY_UP) {
      if (Editing) endLineEdit();
      // Lines that cannot be selected are skipped. If there is none left in this direction, the
      // selection stays where it is.
      for (int N = std::min(Selection, Lines) - 1; N >= 0; --N)
        if (LineList[static_cast<size_t>(N)]->Selectable) {
          Selection = N;
          break;
        }
    } else if (Low == GUIKEY_DOWN) {
      if (Editing) endLineEdit();
      for (int N = std::max(Selection + 1, 0); N < Lines; ++N)
        if (LineList[static_cast<size_t>(N)]->Selectable) {
          Selection = N;
          break;
        }
    } else if (Editing) {
      if (Low == GUIKEY_ENTER)
        endLineEdit();
      else
        LineEdit->handleKey(Key);
    } else if (In(Low, 'a', 'z') || In(Low, 'A', 'Z')) {
      // The first line whose initial is not before the typed letter is taken, which suits a list
      // in alphabetical order: with "Apple" and "Cherry", "b" selects "Cherry". Past the last
      // initial nothing changes.
      const auto Letter = static_cast<signed char>(ToLowerLatin1(static_cast<char>(Low)));
      for (int N = 0; N < Lines; ++N) {
        const std::string Text = LineList[static_cast<size_t>(N)]->getText();
        if (!Text.empty() && static_cast<signed char>(ToLowerLatin1(Text[0])) >= Letter) {
          Selection = N;
          break;
        }
      }
    }
    Selection = std::clamp(Selection, -1, Lines - 1);
    scrollIntoView();
    SelectTarget.fire();
  }
  ORVEK_CATCH1(Key)
}

// Fires no event, unlike a click or a key, so the owner can set the selection from its own
// handler. -1 or an empty list clears it. A line that cannot be selected is ignored, while a
// number outside the list is an error.
void CGUIListbox::select(int Number) {
  ORVEK_TRY {
    if (Editing) endLineEdit();
    if (Lines == 0 || Number == -1) {
      Selection = -1;
      return;
    }
    ORVEK_CHECK2(In(Number,0,Lines-1), Number, Lines);
    if (!LineList[static_cast<size_t>(Number)]->Selectable) return;
    Selection = Number;
    scrollIntoView();
  }
  ORVEK_CATCH1(Number)
}

// clear does not reset Selection, so it can point past the end. The check turns such a number into
// -1; callers should use this method and not the field.
int CGUIListbox::getSelection() { return In(Selection, 0, Lines - 1) ? Selection : -1; }

// All lines are added through here. Lines repeats the size of the container and has to be set
// before updateDrawingList, which derives the scroll range from it.
void CGUIListbox::appendLine(std::unique_ptr<TListboxLine> Line) {
  LineList.push_back(std::move(Line));
  Lines = static_cast<int>(LineList.size());
  updateDrawingList();
}

void CGUIListbox::addLine(const char* Text, const TTextStyle& Style, const boost::any& Data) {
  ORVEK_TRY {
    ORVEK_CHECK(Text!=NULL);
    auto Line = std::make_unique<TListboxTextLine>(Text, Style);
    Line->setData(Data);
    appendLine(std::move(Line));
  }
  ORVEK_CATCH0()
}

void CGUIListbox::addFormattedLine(const TFormattedText& Text, const boost::any& Data) {
  ORVEK_TRY {
    auto Line = std::make_unique<TListboxTextLine>();
    Line->setFormattedText(Text);
    Line->setData(Data);
    appendLine(std::move(Line));
  }
  ORVEK_CATCH0()
}

// The line is replaced as a whole, so the parts of a formatted text become one part in the given
// style. Its data and tooltip stay.
void CGUIListbox::setLineText(int Number, const char* Text, const TTextStyle& Style) {
  ORVEK_TRY {
    ORVEK_CHECK(Text!=NULL);
    ORVEK_CHECK2(In(Number,0,Lines-1), Number, Lines);
    LineList[static_cast<size_t>(Number)]->setText(Text, Style);
    updateDrawingList();
  }
  ORVEK_CATCH1(Number)
}

std::string CGUIListbox::getLineText(int Number) {
  ORVEK_TRY {
    ORVEK_CHECK2(In(Number, 0, Lines-1), Number, Lines);
    return LineList[static_cast<size_t>(Number)]->getText();
  }
  ORVEK_CATCH1(Number)
}

// A number outside the list gives an empty value and not an error, so a caller can pass the result
// of getSelection, which may be -1.
boost::any CGUIListbox::getLineData(int Number) {
  if (!In(Number, 0, Lines - 1)) return boost::any();
  return LineList[static_cast<size_t>(Number)]->getData();
}

void CGUIListbox::setLineSelectable(int Number, bool Selectable) {
  ORVEK_TRY {
    if (Number >= Lines) return;
    // A negative number is refused by the line container.
    LineList.at(static_cast<size_t>(Number))->Selectable = Selectable;
  }
  ORVEK_CATCH1(Number)
}

// TooltipSet is kept apart from the text, so an empty tooltip has a meaning as well: the line then
// shows its own text even when it fits.
void CGUIListbox::setLineTooltip(int Number, const std::string& Text) {
  if (!In(Number, 0, Lines - 1)) return;
  TListboxLine& Line = *LineList[static_cast<size_t>(Number)];
  Line.Tooltip = Text;
  Line.TooltipSet = true;
}

// The edit is closed first, because its text goes back into a line that has to exist still.
void CGUIListbox::clear() {
  ORVEK_TRY {
    endLineEdit();
    LineList.clear();
    Lines = 0;
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

// The line's text is fetched before Editing is set, so a bad selection fails without leaving the
// box in the editing state. EditStartText is read back from the edit and not from the line, so it
// has the same cut: for a line of 50 characters both sides of the later comparison hold the first
// 30.
void CGUIListbox::startLineEdit() {
  ORVEK_TRY {
    if (Editing) return;
    const std::string Text = getLineText(Selection);
    Editing = true;
    LineEdit->setText(Text.c_str());
    EditStartText = LineEdit->getText();
    addChildFirst(LineEdit);
    const int First = getFirstVisibleLine();
    const int BarWidth = Scrollbar != nullptr ? Scrollbar->getWidth() : 0;
    setChildGeometry(LineEdit, 0, getLineHeight() * (Selection - First), Width - BarWidth, 16);
    LineEdit->setFocus(true);
    LineEdit->setSelectionAnchor(0);
    LineEdit->setSelectionEnd(LineEdit->getTextLength());
    EditScroll = First;
  }
  ORVEK_CATCH1(Selection)
}

// The text is written back while Selection still names the edited line, which is why callers close
// the edit before they select another. removeChild does not delete the edit, so it can be used for
// the next line.
void CGUIListbox::endLineEdit() {
  ORVEK_TRY {
    if (!Editing) return;
    // An untouched edit writes nothing back: the edit holds at most 30
    // characters, and a longer line would lose its end.
    if (LineEdit->getText() != EditStartText)
      setLineText(Selection, LineEdit->getText(), LineList.at(static_cast<size_t>(Selection))->getTextStyle());
    Editing = false;
    removeChild(LineEdit);
  }
  ORVEK_CATCH1(Selection)
}

CGUIImageListbox::CGUIImageListbox(bool HasScrollbar, int X, int Y, int NewWidth, int NewHeight,
                                   CGUIComponent* _SelectTarget, int SelectEvent, CGUIComponent* _ConfirmTarget,
                                   int ConfirmEvent, int _ImageSize)
    : CGUIListbox(HasScrollbar, X, Y, NewWidth, NewHeight, _SelectTarget, SelectEvent, _ConfirmTarget, ConfirmEvent),
      ImageSize(_ImageSize) {
  // The base laid the box out with its own line height.
  updateDrawingList();
}

void CGUIImageListbox::addLine(const std::string& Image, const TFormattedText& Text, const boost::any& Data) {
  ORVEK_TRY {
    auto Line = std::make_unique<TListboxImageLine>(ImageSize);
    Line->setFormattedText(Text);
    Line->setData(Data);
    Line->Image = Image;
    appendLine(std::move(Line));
  }
  ORVEK_CATCH0()
}

// The image sets the height of a line, so it also fills it, and there is no inset to add to the
// clickable strip.
int CGUIImageListbox::getLineHeight() { return ImageSize; }

int CGUIImageListbox::getTextInset() { return 0; }

// ---------------------------------------------------------------------------
// Progress bar.

CGUIProgressbar::CGUIProgressbar() { allocateDrawingList(6); }

// Room for the two ends and one middle piece of the empty bar; a narrower one would give the
// middle entry a negative width.
int CGUIProgressbar::getMinimumWidth() { return SkinWidth(324) + SkinWidth(325) + SkinWidth(326); }

int CGUIProgressbar::getMinimumHeight() { return SkinHeight(324); }

void CGUIProgressbar::setMaximum(int maximum) {
  ORVEK_TRY {
    ORVEK_CHECK1(maximum>0, maximum);
    Maximum = maximum;
    // A lower maximum would leave the fill past the bar's end.
    Clamp(Current, 0, Maximum);
    updateDrawingList();
  }
  ORVEK_CATCH1(maximum)
}

// Values outside 0 to Maximum are cut and not refused, so a caller may report more than the whole.
void CGUIProgressbar::setCurrent(int current) {
  ORVEK_TRY {
    Current = current;
    Clamp(Current, 0, Maximum);
    updateDrawingList();
  }
  ORVEK_CATCH1(current)
}

// F is the filled length, formed in 64 bits: 30 of 120 in a width of 200 give 50. Three entries
// draw the empty bar and three the fill over it. The end piece of the fill shows only once F
// passes the place where it starts: with a width of 200 and an end 5 wide, an F of 198 has the
// middle up to 195 and 3 pixels of the end.
void CGUIProgressbar::updateDrawingList() {
  ORVEK_TRY {
    const int W = Width, H = Height;
    const int F = static_cast<int>(int64_t{Current} * W / Maximum);
    DrawingList[0] = TDrawingListEntry(324, 0, 0, SkinWidth(324), H);
    DrawingList[1] = TDrawingListEntry(325, SkinWidth(324), 0, W - SkinWidth(326) - SkinWidth(324), H);
    DrawingList[2] = TDrawingListEntry(326, W - SkinWidth(326), 0, SkinWidth(326), H);
    DrawingList[3] = F > 0 ? TDrawingListEntry(327, 0, 0, F, H) : TDrawingListEntry();
    const int E = std::min(F, W - SkinWidth(329));
    DrawingList[4] =
        E > SkinWidth(327) ? TDrawingListEntry(328, SkinWidth(327), 0, E - SkinWidth(327), H) : TDrawingListEntry();
    DrawingList[5] = F > W - SkinWidth(329) ? TDrawingListEntry(329, W - SkinWidth(329), 0, F - (W - SkinWidth(329)), H)
                                            : TDrawingListEntry();
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Bordered text rectangle.

CGUIBorderedTextRectangle::CGUIBorderedTextRectangle(const TTextStyle& Style, const char* _Text, int X, int Y,
                                                     int NewWidth, int NewHeight) {
  // The frame becomes the only child and the text lies inside it. The text is first made as large
  // as the whole component, and this rectangle is then used for the frame, so the border lies
  // within the given size and not around it.
  ORVEK_TRY {
    setSize(NewWidth, NewHeight);
    setPosition(X, Y);
    Text = new CGUITextRectangle(Style, _Text, false, 0, 0, NewWidth, NewHeight);
    auto* Frame = new CGUIFrameWindow(Text, 0, 10, 0, 12, 11, 0, 9, 0, 1, 0);
    addChildFirst(Frame);
    setChildGeometry(Frame, Text->OffsetX, Text->OffsetY, Text->getWidth(), Text->getHeight());
    updateDrawingList();
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

// The tooltip goes to the text and not to the frame, as the text is the element that shows one in
// handleMouseIdle.
void CGUIBorderedTextRectangle::setTooltip(const std::string& TooltipText) { Text->Tooltip = TooltipText; }
