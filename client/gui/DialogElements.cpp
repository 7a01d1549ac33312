#include "gui/DialogElements.h"

#include <cstring>
#include <string>

#include "gui/ActionState.h"
#include "support/MyException.h"
#include "support/Utils.h"
#include "world/Objects.h"

namespace {

// The rectangle of a skin in the skin picture; empty for skin 0 and before
// the table exists.
TRect SkinRect(int Skin) {
  if (Skins == nullptr || !In(Skin, 0, NumberOfSkins - 1)) return TRect{};
  return Skins[Skin];
}
int SkinWidth(int Skin) { return SkinRect(Skin).width; }
int SkinHeight(int Skin) { return SkinRect(Skin).height; }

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

CGUIFrameWindow::CGUIFrameWindow(CGUIComponent* InnerWindow, int FrameMargin)
    : CGUIFrameWindow(InnerWindow, 0, 10, 0, 12, 11, 0, 9, 0, 0, FrameMargin) {}

CGUIFrameWindow::CGUIFrameWindow(CGUIComponent* InnerWindow, int TopLeft, int Top, int TopRight, int Left,
                                 int Right, int BottomLeft, int Bottom, int BottomRight, int BackgroundSkin,
                                 int FrameMargin)
    : Window(InnerWindow),
      FrameSkins{TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight},
      Background(BackgroundSkin),
      Margin(FrameMargin) {
  ORVEK_CHECK_TEXT(InnerWindow != nullptr, "_Window!=NULL", "", 0, "", 0);
  allocateDrawingList(9);
  addChildFirst(InnerWindow);
}

int CGUIFrameWindow::getMinimumWidth() { return SkinWidth(FrameSkins[3]) + SkinWidth(FrameSkins[4]) + 2 * Margin; }

int CGUIFrameWindow::getMinimumHeight() {
  return SkinHeight(FrameSkins[1]) + SkinHeight(FrameSkins[6]) + 2 * Margin;
}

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

void CGUIFrameWindow::fitToWindow() {
  ORVEK_TRY { setSize(Window->getWidth() + getMinimumWidth(), Window->getHeight() + getMinimumHeight()); }
  ORVEK_CATCH0()
}

void CGUIFrameWindow::updateDrawingList() {
  const int TL = FrameSkins[0], T = FrameSkins[1], TR = FrameSkins[2], L = FrameSkins[3], R = FrameSkins[4],
            BL = FrameSkins[5], B = FrameSkins[6], BR = FrameSkins[7];
  const int P = Margin;
  InnerRect = TRect{SkinWidth(L) + P, SkinHeight(T) + P, Width - 2 * P - SkinWidth(R) - SkinWidth(L),
                    Height - 2 * P - SkinHeight(B) - SkinHeight(T)};
  DrawingList[0] = TDrawingListEntry(TL, 0, 0);
  DrawingList[1] = TDrawingListEntry(T, SkinWidth(TL), 0, Width - SkinWidth(TR) - SkinWidth(TL), SkinHeight(T));
  DrawingList[2] = TDrawingListEntry(TR, Width - SkinWidth(TR), 0);
  DrawingList[3] = TDrawingListEntry(L, 0, SkinHeight(TL), SkinWidth(L), Height - SkinHeight(BL) - SkinHeight(TL));
  DrawingList[4] = TDrawingListEntry(R, Width - SkinWidth(R), SkinHeight(TR), SkinWidth(R),
                                     Height - SkinHeight(BR) - SkinHeight(TR));
  DrawingList[5] = TDrawingListEntry(BL, 0, Height - SkinHeight(BL));
  DrawingList[6] = TDrawingListEntry(B, SkinWidth(BL), Height - SkinHeight(B), Width - SkinWidth(BR) - SkinWidth(BL),
                                     SkinHeight(B));
  DrawingList[7] = TDrawingListEntry(BR, Width - SkinWidth(BR), Height - SkinHeight(BR));
  DrawingList[8] = Background != 0 ? TDrawingListEntry(Background, SkinWidth(L), SkinHeight(T),
                                                       Width - SkinWidth(R) - SkinWidth(L),
                                                       Height - SkinHeight(B) - SkinHeight(T))
                                   : TDrawingListEntry();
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

void CGUIResizer::releaseMouse(CGUIComponent* Component) {
  Dragging = false;
  CGUIElement::releaseMouse(Component);
}

// ---------------------------------------------------------------------------
// Passive element.

bool CGUIPassiveElement::handleMouseMove(int, int) { return false; }
bool CGUIPassiveElement::handleLeftButtonDown(int, int, int) { return false; }
bool CGUIPassiveElement::handleLeftButtonUp(int, int, int) { return false; }
bool CGUIPassiveElement::handleRightButtonUp(int, int, int) { return false; }

// ---------------------------------------------------------------------------
// Text rectangle.

CGUITextRectangle::CGUITextRectangle(int FontNumber, int Red, int Green, int Blue, int Alignment, const char* Text,
                                     bool FitToWidth, int X, int Y, int RectWidth, int RectHeight) {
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
    : CGUITextRectangle(Style.FontNumber, Style.Red, Style.Green, Style.Blue, Style.Alignment, Text, FitToWidth, X,
                        Y, RectWidth, RectHeight) {}

void CGUITextRectangle::sizeToText() {
  int Widest = 0;
  for (const char* Line : Lines) {
    const int LineWidth = GetTextWidth(TextStyle.FontNumber, Line);
    if (LineWidth > Widest) Widest = LineWidth;
  }
  setSize(Widest, GetFontLineHeight(TextStyle.FontNumber) * getLineCount());
}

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
      char* Writable = Text.data() + (Line - Text.data());
      const int Fitting = GetTextIndexAtWidth(TextStyle.FontNumber, Writable, Width);
      if (AbbreviateText(Writable, Fitting)) Cut = true;
    }
  }
  ORVEK_CATCH0()
}

void CGUITextRectangle::setTextStyle(int FontNumber, int Red, int Green, int Blue, int Alignment) {
  TextStyle = TTextStyle{FontNumber, Red, Green, Blue, Alignment};
}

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
      const std::string& Line = Lines[Index];
      const int Fitting = GetTextIndexAtWidth(Style.FontNumber, Line.c_str(), Available);
      if (Fitting < 1 || static_cast<size_t>(Fitting) >= Line.size()) continue;
      size_t Keep = static_cast<size_t>(Fitting);
      for (size_t p = Keep - 1; p >= 1; --p) {
        if (IsWhiteSpace(Line[p])) {
          Keep = p;
          break;
        }
      }
      size_t RestStart = Keep;
      while (RestStart < Line.size() && IsWhiteSpace(Line[RestStart])) ++RestStart;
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

void CGUIWrappingTextRectangle::setText(const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "Text != NULL", "", 0, "", 0);
    Lines.clear();
    if (*Text != 0) Lines = SplitString(Text, '\n');
    WrapTextLines(Lines, TextStyle, MaximumWidth);
    int Widest = 0;
    for (const std::string& Line : Lines) {
      const int LineWidth = GetTextWidth(TextStyle.FontNumber, Line.c_str());
      if (LineWidth > Widest) Widest = LineWidth;
    }
    const int64_t AllLines = int64_t{GetFontLineHeight(TextStyle.FontNumber)} * static_cast<int64_t>(Lines.size());
    setSize(Widest < MaximumWidth ? Widest : MaximumWidth,
            AllLines < MaximumHeight ? static_cast<int>(AllLines) : MaximumHeight);
  }
  ORVEK_CATCH0()
}

void CGUIWrappingTextRectangle::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const int LineHeight = GetFontLineHeight(TextStyle.FontNumber);
    const TRect Clip{X, Y, Width, Height};
    const int LineX = X + GetAlignmentOffset(Width, TextStyle);
    for (size_t k = 0; k < Lines.size(); ++k) {
      const int64_t Top = static_cast<int64_t>(k) * LineHeight;
      if (Top >= Height) break;
      PrintTextClipped(Surface, LineX, Y + static_cast<int>(Top), TextStyle, Lines[k].c_str(), Clip);
    }
  }
  ORVEK_CATCH1(Surface)
}

// ---------------------------------------------------------------------------
// Format markup.

namespace {

struct TKeyword {
  const char* Name;
  int Type;
};
constexpr TKeyword PLAIN_TAGS[] = {{"b", TOKEN_BOLD}, {"n", TOKEN_NORMAL}, {"h", TOKEN_HIGHLIGHT}};
constexpr TKeyword VALUE_TAGS[] = {
    {"font", TOKEN_FONT},  {"hspace", TOKEN_HSPACE}, {"indent", TOKEN_INDENT}, {"br", TOKEN_BREAK},
    {"color", TOKEN_COLOR}, {"skin", TOKEN_SKIN},     {"red", TOKEN_RED},       {"green", TOKEN_GREEN},
    {"blue", TOKEN_BLUE},   {"tutorialhintimage", TOKEN_TUTORIALHINTIMAGE},
};

// The first keyword of the list that the name (Length characters) begins.
template <size_t N>
int FindKeyword(const TKeyword (&List)[N], const char* Name, int Length) {
  for (const TKeyword& Keyword : List) {
    if (Length > static_cast<int>(std::strlen(Keyword.Name))) continue;
    if (Length == 0 || CompareTextNoCase(Name, Keyword.Name, Length) == 0) return Keyword.Type;
  }
  return TOKEN_TEXT;
}

}  // namespace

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
  if (Text[i] != '>') return false;
  const int Type = FindKeyword(VALUE_TAGS, Text + 1, NameLength);
  if (Type == TOKEN_TEXT) return false;
  TokenType = Type;
  TokenData = static_cast<int>(Value);
  Length = i + 1;
  return true;
}

CGUIFormatTextRectangle::CGUIFormatTextRectangle(const char* NewText) { setText(NewText, false); }

void CGUIFormatTextRectangle::setText(const char* NewText, bool Relayout) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(NewText != nullptr, "_Text!=NULL", "", 0, "", 0);
    Text = NewText;
    if (Relayout) updateDrawingList();
  }
  ORVEK_CATCH1(Relayout)
}

void CGUIFormatTextRectangle::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    AutoWidth = NewWidth <= 0;
    CGUIComponent::setSize(NewWidth > 0 ? NewWidth : 0, NewHeight > 0 ? NewHeight : 0);
    updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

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
      if (TagLength > 0) {
        switch (TokenType) {
          case TOKEN_BOLD: Color = {255, 128, 128}; break;
          case TOKEN_NORMAL: Color = {224, 224, 224}; break;
          case TOKEN_HIGHLIGHT: Color = {224, 224, 0}; break;
          case TOKEN_FONT: Font = TokenData; break;
          case TOKEN_HSPACE:
            if (In(TokenData, 1, 200)) CurrentX += TokenData;
            break;
          case TOKEN_INDENT:
            if (In(TokenData, 0, 200)) Indent = TokenData;
            break;
          case TOKEN_BREAK:
            if (In(TokenData, 1, 50)) CurrentY += TokenData;
            break;
          case TOKEN_COLOR:
            Color = {TokenData / 36 * 51, TokenData / 6 % 6 * 51, TokenData % 6 * 51};
            break;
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
            throw TMyException(__FILE__, __LINE__, "unknown token type", "TokenType", TokenType, "TokenData",
                               TokenData, "");
        }
      } else {
        const std::string Part(Piece, static_cast<size_t>(PieceLength));
        Made = new CGUITextRectangle(Font, Color.Red, Color.Green, Color.Blue, LEFT_ALIGN, Part.c_str());
      }
      if (Made != nullptr) {
        addChildFirst(Made);
        Made->setPosition(CurrentX, CurrentY);
      }
      if (LineBreak) {
        CurrentY += GetFontLineHeight(Font);
        CurrentX = Indent;
      } else {
        CurrentX += Made != nullptr ? Made->getWidth() : 0;
        if (CurrentX < Indent) CurrentX = Indent;
      }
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
