#include "chat/TextWindow.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/Clipboard.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "support/Utils.h"

namespace {

constexpr int TEXT_FONT = 4;
constexpr int UNCLIPPED = (1 << 29) - 1;
// The longest display text: the time stamp, the speaker, the level text and
// ": " before the message. Display lines are kept as 16-bit offsets into it.
static_assert(8 + TALK_NAME_SIZE + 16 + 2 + TALK_TEXT_LENGTH < UINT16_MAX);

// Display lines after a line's first are indented, but those of the modes
// from TALK_ADMIN_MESSAGE to TALK_INFO_MESSAGE.
int ContinuationIndent(int Mode) { return In(Mode, TALK_ADMIN_MESSAGE, TALK_INFO_MESSAGE) ? 0 : 10; }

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

CGUITextWindow::CGUITextWindow() = default;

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
  // Other options render the lines' texts anew: the offsets no longer fit.
  return Wrap != nullptr && TextBuffer->ViewState.get() == Wrap && Wrap->TimeStamps == Settings.TimeStamps &&
         Wrap->Levels == Settings.Levels;
}

bool CGUITextWindow::hasText() {
  if (TextBuffer == nullptr || TextBuffer->LineCount == 0) return false;
  return wrapValid();
}

TWrappedLine* CGUITextWindow::getDisplayLine(int LineNumber) {
  ORVEK_TRY {
    if (!hasText() || LineNumber < 0 || LineNumber > LastLineNumber || size_t(LineNumber) >= Wrap->Rows.size())
      return nullptr;
    const int64_t Row = Wrap->FirstRow + LineNumber;
    // The last line that begins at or before the row owns it (lines before
    // it on the same row have no display line).
    auto Owner = std::upper_bound(Wrap->Lines.begin(), Wrap->Lines.end(), Row,
                                  [](int64_t R, const TWrapState::TLine& Line) { return R < Line.FirstRow; });
    ORVEK_CHECK(Owner != Wrap->Lines.begin());
    TTalkLine* Line = std::prev(Owner)->Line;
    const TWrapState::TRow& Piece = Wrap->Rows[size_t(LineNumber)];
    Shown = TWrappedLine(Line, Line->getText() + Piece.Offset, Piece.Length, Piece.Offset,
                         Piece.Indented ? ContinuationIndent(Line->Mode) : 0, TEXT_FONT, GetTalkModeColor(Line->Mode),
                         Line->Mode == TALK_FROM_NPC, Piece.Ends);
    return &Shown;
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

void CGUITextWindow::wrapLine(TWrapState& State, TTalkLine* Line) {
  // A line of a mode without a colour fails here, before it is drawn.
  GetTalkModeColor(Line->Mode);
  const int Indentation = ContinuationIndent(Line->Mode);
  const bool Markup = Line->Mode == TALK_FROM_NPC;
  const char* Text = Line->getText();
  const size_t Before = State.Rows.size();
  State.Lines.push_back({Line, Line->Sequence, State.FirstRow + int64_t(Before)});
  try {
    wrapText(State, Text, Indentation, Markup);
  } catch (...) {
    // The state keeps only whole lines.
    State.Rows.resize(Before);
    State.Lines.pop_back();
    throw;
  }
}

void CGUITextWindow::wrapText(TWrapState& State, const char* Text, int Indentation, bool Markup) {
  const int Width = State.Width;
  bool Ends = false, Done = false, Indented = false;
  int Start = 0, P = 0;
  while (!Done) {
    const int Indent = Indented ? Indentation : 0;
    int Fit = GetTextIndexAtWidth(TEXT_FONT, Text + P, Width - Indent, Markup);
    // At least one character a display line: a view narrower than a glyph
    // still wraps to the end.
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
    if (End > Start) State.Rows.push_back({uint16_t(Start), uint16_t(End - Start), Indented, Ends});
    Start = P = Next;
    Indented = true;
  }
  WrappedCharacters += P;
}

bool CGUITextWindow::catchUp(TWrapState& State) {
  const TTalkLine* First = TextBuffer->first;
  while (!State.Lines.empty() && (First == nullptr || State.Lines.front().Sequence < First->Sequence)) {
    const int64_t Next = State.Lines.size() > 1 ? State.Lines[1].FirstRow : State.FirstRow + int64_t(State.Rows.size());
    const int64_t Gone = Next - State.FirstRow;
    State.Rows.erase(State.Rows.begin(), State.Rows.begin() + Gone);
    State.FirstRow = Next;
    State.Lines.pop_front();
  }
  // Walked back from the last line, no line the state holds is touched
  // before the count shows that none of them went.
  TTalkLine* Added = nullptr;
  size_t Count = 0;
  for (TTalkLine* Line = TextBuffer->last;
       Line != nullptr && (State.Lines.empty() || Line->Sequence > State.Lines.back().Sequence);
       Line = Line->previous) {
    Added = Line;
    ++Count;
  }
  if (State.Lines.size() + Count != size_t(TextBuffer->LineCount)) return false;
  for (TTalkLine* Line = Added; Line != nullptr; Line = Line->next) wrapLine(State, Line);
  return true;
}

void CGUITextWindow::reflow() {
  ORVEK_TRY {
    Wrap = nullptr;
    LastLineNumber = -1;
    if (TextBuffer == nullptr) return;
    auto* State = dynamic_cast<TWrapState*>(TextBuffer->ViewState.get());
    const bool Fits = State != nullptr && State->Width == Width && State->TimeStamps == Settings.TimeStamps &&
                      State->Levels == Settings.Levels;
    if (!Fits || !catchUp(*State)) {
      auto Fresh = std::make_unique<TWrapState>();
      Fresh->Width = Width;
      Fresh->TimeStamps = Settings.TimeStamps;
      Fresh->Levels = Settings.Levels;
      State = Fresh.get();
      TextBuffer->ViewState = std::move(Fresh);
      for (TTalkLine* Line = TextBuffer->first; Line != nullptr; Line = Line->next) wrapLine(*State, Line);
    }
    TextBuffer->WrapValid = true;
    Wrap = State;
    LastLineNumber = static_cast<int>(State->Rows.size()) - 1;
  }
  ORVEK_CATCH0()
}

void CGUITextWindow::updateDrawingList() {
  ORVEK_TRY {
    ++LayoutPasses;
    InvisibleLines = 0;
    LastLineNumber = -1;
    setCurrentLineNumber(-1);
    reflow();
    // Once a display line lies above the top edge, so do all before it.
    int Y = Height;
    for (int i = LastLineNumber; i >= getFirstLineNumber(); --i) {
      Y -= i == LastLineNumber ? GetFontHeight(TEXT_FONT) : GetFontLineHeight(TEXT_FONT);
      if (Y < 0) {
        InvisibleLines = i - getFirstLineNumber() + 1;
        break;
      }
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
