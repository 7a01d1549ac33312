#include "chat/TextWindow.h"

#include <algorithm>
#include <cstring>

#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/Clipboard.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "support/Utils.h"

namespace {

constexpr int TEXT_FONT = 4;
constexpr int UNCLIPPED = (1 << 29) - 1;

// The buffer's view-update flag, taken and cleared.
bool TakeViewUpdate(CTextBuffer* Buffer) {
  const bool Update = Buffer->ViewUpdate;
  Buffer->ViewUpdate = false;
  return Update;
}

}  // namespace

TWrappedLine::TWrappedLine(const TTalkLine* _TextLine, const char* _LineText, int _LineLength, int _OriginalOffset,
                           int _Indent, int _FontNumber, TRGBColor _Colour, bool _Markup, bool _EndsTextLine)
    : LineText(_LineText),
      LineLength(_LineLength),
      OriginalOffset(_OriginalOffset),
      Indent(_Indent),
      Colour(_Colour),
      Markup(_Markup),
      FontNumber(_FontNumber),
      TextLine(_TextLine),
      EndsTextLine(_EndsTextLine) {
  ORVEK_CHECK_TEXT(_TextLine != nullptr, "_TextLine!=NULL", "", 0, "", 0);
  ORVEK_CHECK_TEXT(_LineText != nullptr, "_LineText!=NULL", "", 0, "", 0);
  ORVEK_CHECK_TEXT(_LineLength > 0, "_LineLength>0", "_LineLength", _LineLength, "", 0);
  ORVEK_CHECK_TEXT(_Indent >= 0, "_Indent>=0", "_Indent", _Indent, "", 0);
  ORVEK_CHECK_TEXT(_OriginalOffset >= 0, "_OriginalOffset>=0", "_OriginalOffset", _OriginalOffset, "", 0);
}

CGUITextWindow::CGUITextWindow() : Lines(0, 0, 100, TWrappedLine()) {}

CGUITextWindow::~CGUITextWindow() { delete[] RenderSelection; }

void CGUITextWindow::setTextBuffer(CTextBuffer* Buffer) {
  ORVEK_TRY {
    TextBuffer = Buffer;
    updateDrawingList();
  }
  ORVEK_CATCH0()
}

bool CGUITextWindow::wrapValid() {
  if (TextBuffer == nullptr) return false;
  if (!TextBuffer->WrapValid) {
    TakeViewUpdate(TextBuffer);
    return false;
  }
  return true;
}

bool CGUITextWindow::hasText() {
  if (TextBuffer == nullptr || TextBuffer->LineCount == 0) return false;
  return wrapValid();
}

TWrappedLine* CGUITextWindow::getDisplayLine(int LineNumber) {
  ORVEK_TRY {
    if (!hasText() || LineNumber < Lines.min || LineNumber > Lines.max) return nullptr;
    return &Lines.at(LineNumber);
  }
  ORVEK_CATCH1(LineNumber)
}

const TTalkLine* CGUITextWindow::getTalkLine(int LineNumber) {
  ORVEK_TRY {
    const TWrappedLine* Line = getDisplayLine(LineNumber);
    return Line != nullptr ? Line->TextLine : nullptr;
  }
  ORVEK_CATCH1(LineNumber)
}

bool CGUITextWindow::lineHasText(int LineNumber) {
  const TWrappedLine* Line = getDisplayLine(LineNumber);
  return Line != nullptr && Line->LineText != nullptr;
}

bool CGUITextWindow::setCurrentLineNumber(int LineNumber) {
  ORVEK_CHECK_TEXT(In(LineNumber, getFirstLineNumber(), getLastLineNumber()) || LineNumber == -1,
                   "In(_CurrentLineNumber, getFirstLineNumber(), getLastLineNumber()) || _CurrentLineNumber==-1",
                   "_CurrentLineNumber", LineNumber, "getLastLineNumber()", getLastLineNumber());
  CurrentLineNumber = LineNumber;
  if (LineNumber != -1) AtEnd = LineNumber == LastLineNumber;
  return LineNumber != -1 && AtEnd;
}

void CGUITextWindow::reflow() {
  ORVEK_TRY {
    int Count = 0;
    if (TextBuffer != nullptr) {
      const int Width = this->Width;
      for (TTalkLine* Line = TextBuffer->seekLine(0); Line != nullptr; Line = TextBuffer->nextLine()) {
        const TRGBColor Colour = GetTalkModeColor(Line->Mode);
        const int ContinuationIndent = In(Line->Mode, TALK_ADMIN_MESSAGE, TALK_INFO_MESSAGE) ? 0 : 10;
        const bool Markup = Line->Mode == TALK_FROM_NPC;
        const char* Text = Line->getText();
        bool Ends = false, Done = false;
        int Start = 0, P = 0, Indent = 0;
        while (!Done) {
          int Fit = GetTextIndexAtWidth(TEXT_FONT, Text + P, Width - Indent, Markup);
          // At least one character a display line: a view narrower than a
          // glyph still wraps to the end.
          if (Fit < 1) Fit = 1;
          int LastBlank = -1;
          for (int Scanned = 0; Scanned < Fit && Text[P] != 0; ++Scanned) {
            if (IsWhiteSpace(Text[P])) LastBlank = P;
            if (Text[P] == '\n') {
              Ends = true;
              LastBlank = P;
              break;
            }
            ++P;
          }
          int End, Next;
          if (Text[P] == 0) {
            Done = Ends = true;
            End = Next = P;
          } else if (LastBlank == -1) {
            End = Next = P;
          } else {
            End = LastBlank;
            Next = LastBlank + 1;
          }
          if (End > Start)
            Lines.at(Count++) =
                TWrappedLine(Line, Text + Start, End - Start, Start, Indent, TEXT_FONT, Colour, Markup, Ends);
          Start = P = Next;
          Indent = ContinuationIndent;
        }
      }
      TextBuffer->WrapValid = true;
    }
    LastLineNumber = Count - 1;
    for (int i = Count; i <= Lines.max; ++i) Lines.at(i) = TWrappedLine();
  }
  ORVEK_CATCH0()
}

void CGUITextWindow::updateDrawingList() {
  ORVEK_TRY {
    InvisibleLines = 0;
    LastLineNumber = -1;
    setCurrentLineNumber(-1);
    reflow();
    int Y = Height;
    for (int i = LastLineNumber; i >= getFirstLineNumber(); --i) {
      const int Font = Lines.at(i).FontNumber;
      Y -= i == LastLineNumber ? GetFontHeight(Font) : GetFontLineHeight(Font);
      if (Y < 0) ++InvisibleLines;
    }
  }
  ORVEK_CATCH0()
}

void CGUITextWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    if (!hasText()) {
      if (TextBuffer != nullptr && TakeViewUpdate(TextBuffer)) updateDrawingList();
      if (!hasText()) return;
    }
    const bool Selected = hasSelection();
    int StartLine = -1, StartCharacter = 0, EndLine_ = -1, EndCharacter_ = 0;
    const bool Ends =
        Selected && getSelectionStart(StartLine, StartCharacter) && getSelectionEnd(EndLine_, EndCharacter_);
    const TRGBColor& Highlight = SkinProperties.ConsoleTextWindow.SelectionColor;
    int Bottom = Height;
    for (int i = CurrentLineNumber; i >= getFirstLineNumber(); --i) {
      const TWrappedLine* Format = getDisplayLine(i);
      ORVEK_CHECK_TEXT(Format != nullptr, "Format!=NULL", "getFirstLineNumber()", getFirstLineNumber(), "CurrentLine",
                       i);
      ORVEK_CHECK_TEXT(Format->LineText != nullptr, "Format->LineText!=NULL", "getFirstLineNumber()",
                       getFirstLineNumber(), "CurrentLine", i);
      Bottom -= i == CurrentLineNumber ? GetFontHeight(Format->FontNumber) : GetFontLineHeight(Format->FontNumber);
      if (Bottom < 0) break;
      const int OriginX = X + Format->Indent, OriginY = Y + Bottom;
      if (Ends && In(i, StartLine, EndLine_)) {
        const int From =
            i == StartLine ? GetTextWidth(Format->FontNumber, Format->LineText, StartCharacter, Format->Markup) : 0;
        const int To = GetTextWidth(Format->FontNumber, Format->LineText,
                                    i == EndLine_ ? EndCharacter_ : Format->LineLength, Format->Markup);
        const int H = i == EndLine_ ? GetFontHeight(Format->FontNumber) : GetFontLineHeight(Format->FontNumber);
        if (To > From)
          GetCurrentSurface()->FillRectangle(Surface, TRect{OriginX + From, OriginY, To - From, H}, Highlight.Red,
                                             Highlight.Green, Highlight.Blue, 255);
      }
      DrawFontText(Surface, OriginX, OriginY, Format->FontNumber, Format->Colour.Red, Format->Colour.Green,
                   Format->Colour.Blue, Format->Markup, Format->LineText, Format->LineLength, LEFT_ALIGN,
                   TRect{0, 0, UNCLIPPED, UNCLIPPED});
    }
  }
  ORVEK_CATCH1(Surface)
}

bool CGUITextWindow::hitTest(int X, int Y, int& Line, int& Character, int& LineLength) {
  ORVEK_TRY {
    if (!hasText()) return false;
    X = std::clamp(X, 0, Width);
    Y = std::clamp(Y, 0, Height);
    int Hit = -1;
    int Bottom = Height;
    bool First = true;
    for (int i = CurrentLineNumber; i >= getFirstLineNumber(); --i) {
      const TWrappedLine* Format = getDisplayLine(i);
      if (Format == nullptr || Format->LineText == nullptr) continue;
      if (Bottom < 0) break;
      const int Top = Bottom - (First ? GetFontHeight(Format->FontNumber) : GetFontLineHeight(Format->FontNumber));
      First = false;
      if (Top <= Y && Y <= Bottom) {
        Hit = i;
        break;
      }
      Bottom = Top;
    }
    if (Hit == -1) {
      Hit = getFirstLineNumber();
      X = 0;
      if (!lineHasText(Hit)) return false;
    }
    const TWrappedLine* Format = getDisplayLine(Hit);
    const int Inside = std::max(X - Format->Indent, 0);
    const bool Markup = TextBuffer->getReceiveMode() == TALK_FROM_NPC;
    Line = Hit;
    Character = std::min(Format->LineLength, GetTextIndexAtWidth(Format->FontNumber, Format->LineText, Inside, Markup));
    LineLength = Format->LineLength;
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CGUITextWindow::handleLeftButtonDown(int X, int Y, int) {
  ORVEK_TRY {
    Selecting = true;
    captureMouse(this);
    int Line, Character, Length;
    if (hitTest(X, Y, Line, Character, Length)) {
      AnchorLine = EndLine = Line;
      AnchorCharacter = EndCharacter = Character;
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CGUITextWindow::handleMouseMove(int X, int Y) {
  ORVEK_TRY {
    if (!Selecting) return true;
    int Line, Character, Length;
    if (hitTest(X, Y, Line, Character, Length)) {
      EndLine = Line;
      EndCharacter = std::min(Character, Length);
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CGUITextWindow::handleLeftButtonUp(int X, int Y, int) {
  ORVEK_TRY {
    if (Selecting) {
      releaseMouse(this);
      Selecting = false;
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

void CGUITextWindow::releaseMouse(CGUIComponent* Component) {
  Selecting = false;
  CGUIElement::releaseMouse(Component);
}

bool CGUITextWindow::handleLeftButtonDoubleClick(int X, int Y, int) {
  ORVEK_TRY {
    int Line, Character, Length;
    if (!hitTest(X, Y, Line, Character, Length)) return true;
    const char* Text = getDisplayLine(Line)->LineText;
    int Start = Character;
    while (Start > 0 && !IsWhiteSpace(Text[Start - 1])) --Start;
    int Count = 0;
    while (Start + Count < Length && !IsWhiteSpace(Text[Start + Count])) ++Count;
    AnchorLine = EndLine = Line;
    AnchorCharacter = Start;
    EndCharacter = Start + Count;
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CGUITextWindow::handleRightButtonUp(int X, int Y, int) {
  ORVEK_TRY {
    int Line, Character, Length;
    if (!hitTest(X, Y, Line, Character, Length)) return true;
    // The line is named too: the tab may change before the menu opens.
    const TTalkLine* Clicked = getTalkLine(Line);
    const uint64_t Serial = Clicked != nullptr ? Clicked->Serial : 0;
    GUIMessageQueue.PushMessage({MSG_CONSOLE_CONTEXT_MENU, Line, static_cast<intptr_t>(Serial)});
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

void CGUITextWindow::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case 16:
        if (const char* Text = getSelectedText()) CopyStringToClipboard(Text);
        break;
      case 20: selectAll(); break;
      case 17:
      case 18:
      case 19: break;
      default: throw TMyException(__FILE__, __LINE__, "unknown event", "Event", EventID, "", 0, "");
    }
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

bool CGUITextWindow::hasSelection() {
  if (!wrapValid()) return false;
  if (AnchorLine == -1 || AnchorCharacter == -1 || EndLine == -1 || EndCharacter == -1) return false;
  return AnchorLine != EndLine || AnchorCharacter != EndCharacter;
}

void CGUITextWindow::clearSelection() { AnchorLine = AnchorCharacter = EndLine = EndCharacter = -1; }

bool CGUITextWindow::getSelectionStart(int& Line, int& Character) {
  if (!hasSelection()) return false;
  const bool AnchorFirst = AnchorLine < EndLine || (AnchorLine == EndLine && AnchorCharacter < EndCharacter);
  Line = AnchorFirst ? AnchorLine : EndLine;
  Character = AnchorFirst ? AnchorCharacter : EndCharacter;
  const TWrappedLine* Format = getDisplayLine(Line);
  if (Format == nullptr || Format->LineText == nullptr || Format->LineLength < Character) {
    clearSelection();
    return false;
  }
  return true;
}

bool CGUITextWindow::getSelectionEnd(int& Line, int& Character) {
  if (!hasSelection()) return false;
  const bool AnchorLast = AnchorLine > EndLine || (AnchorLine == EndLine && AnchorCharacter > EndCharacter);
  Line = AnchorLast ? AnchorLine : EndLine;
  Character = AnchorLast ? AnchorCharacter : EndCharacter;
  const TWrappedLine* Format = getDisplayLine(Line);
  if (Format == nullptr || Format->LineText == nullptr || Format->LineLength < Character) {
    clearSelection();
    return false;
  }
  return true;
}

bool CGUITextWindow::selectAll() {
  ORVEK_TRY {
    if (!wrapValid()) return false;
    AnchorLine = AnchorCharacter = 0;
    EndLine = LastLineNumber;
    const TWrappedLine* Last = getDisplayLine(LastLineNumber);
    EndCharacter = Last != nullptr ? Last->LineLength : 0;
    return true;
  }
  ORVEK_CATCH0()
}

const char* CGUITextWindow::getSelectedText() {
  ORVEK_TRY {
    if (!hasSelection()) return nullptr;
    delete[] RenderSelection;
    RenderSelection = nullptr;
    int L1, C1, L2, C2;
    if (!getSelectionStart(L1, C1) || !getSelectionEnd(L2, C2)) return nullptr;
    int RenderSize = 1;
    for (int i = L1; i <= L2; ++i)
      if (lineHasText(i)) RenderSize += getDisplayLine(i)->LineLength + 1;
    if (RenderSize == 1) return nullptr;
    char* Out = new char[size_t(RenderSize)];
    int Length = 0;
    auto Append = [&](const char* From, int Count) {
      std::memcpy(Out + Length, From, size_t(Count));
      Length += Count;
    };
    for (int i = L1; i <= L2; ++i) {
      if (!lineHasText(i)) continue;
      const TWrappedLine* Format = getDisplayLine(i);
      const int From = i == L1 ? C1 : 0;
      const int To = i == L2 ? C2 : Format->LineLength;
      if (To > From) Append(Format->LineText + From, To - From);
      if (i != L2) Append(Format->EndsTextLine ? "\n" : " ", 1);
    }
    Out[Length] = 0;
    ORVEK_CHECK_TEXT(static_cast<int>(std::strlen(Out)) < RenderSize, "(int) strlen(RenderSelection) < RenderSize",
                     "strlen(RenderSelection)", static_cast<int>(std::strlen(Out)), "RenderSize", RenderSize);
    if (TextBuffer->getReceiveMode() == TALK_FROM_NPC) RemoveBraces(Out);
    RenderSelection = Out;
    return RenderSelection;
  }
  ORVEK_CATCH0()
}
