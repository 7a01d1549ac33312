// The scrolling text view of the console: the lines of one text buffer
// wrapped to the view's width and drawn bottom-aligned, the display line
// chosen as current at the bottom edge. The mouse selects text (press and
// drag, a double click for a word), event 16 copies it, 20 selects all, and
// a right click asks for the console's context menu.
//
// The display lines point into the buffer's lines. The buffer clears its
// wrap-valid flag whenever it drops a line; until the next layout pass
// (updateDrawingList) the view then draws, hits and selects nothing.
//
// What a layout pass wraps is kept with the buffer (TWrapState), so that it
// costs what changed: a buffer shown again wraps nothing, a new line wraps
// that line alone, and the oldest lines the buffer dropped take only their
// own display lines along. A new width or new time stamp and level options
// wrap the buffer anew.
#pragma once

#include <cstdint>
#include <deque>

#include "chat/Talk.h"
#include "gui/GUI.h"

// One display line: a piece of a talk line's display text.
struct TWrappedLine {
  TWrappedLine() = default;
  // Checks "_TextLine!=NULL", "_LineText!=NULL", "_LineLength>0",
  // "_Indent>=0" and "_OriginalOffset>=0".
  TWrappedLine(const TTalkLine* _TextLine, const char* _LineText, int _LineLength, int _OriginalOffset, int _Indent,
               int _FontNumber, TRGBColor _Colour, bool _Markup, bool _EndsTextLine);

  const char* LineText = nullptr;  // not terminated at the display line's end
  int LineLength = 0;
  int OriginalOffset = 0;  // from the start of the display text
  int Indent = 0;
  TRGBColor Colour{224, 224, 224};
  bool Markup = false;  // NPC keywords in braces
  int FontNumber = 4;
  const TTalkLine* TextLine = nullptr;
  // A copy puts a line break (set) or a blank after this display line.
  bool EndsTextLine = true;
};

// A buffer's lines as a view wrapped them: per line its first display line,
// per display line its piece of the line's display text.
class TWrapState : public TTextBufferViewState {
 public:
  struct TLine {
    TTalkLine* Line;
    uint64_t Sequence;  // the line's; tells the lines the buffer dropped
    int64_t FirstRow;   // counted from the state's first display line ever
  };
  struct TRow {
    uint16_t Offset;  // into the display text
    uint16_t Length;
    bool Indented;  // by the line's continuation indent
    bool Ends;      // EndsTextLine
  };

  int Width = 0;
  bool TimeStamps = false;
  bool Levels = false;
  std::deque<TLine> Lines;
  std::deque<TRow> Rows;
  int64_t FirstRow = 0;  // of Rows.front()
};

class CGUITextWindow : public CGUIElement {
 public:
  CGUITextWindow();
  ~CGUITextWindow() override;

  void draw(int Surface, int X, int Y) override;
  // Re-wraps the buffer and counts the lines above the top edge.
  void updateDrawingList() override;
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleLeftButtonDoubleClick(int X, int Y, int Modifiers) override;
  // Posts MSG_CONSOLE_CONTEXT_MENU with the display line under the point
  // and the serial of its talk line.
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  // 16 copy, 20 select all; 17 to 19 do nothing.
  void handleEvent(int EventID) override;
  void releaseMouse(CGUIComponent* Component) override;

  // Wraps the lines of the buffer to the width: at blanks where it can,
  // else where a word stops fitting, and always at least one character a
  // display line, so that no width, however narrow, stops the wrap. Only
  // the lines the buffer's wrap state lacks are wrapped.
  virtual void reflow();
  // The display line and the character under the point; above the text,
  // the start of the first line.
  virtual bool hitTest(int X, int Y, int& Line, int& Character, int& LineLength);

  void setTextBuffer(CTextBuffer* Buffer);
  CTextBuffer* getTextBuffer() const { return TextBuffer; }
  bool hasText();
  int getFirstLineNumber() const { return 0; }
  int getLastLineNumber() const { return LastLineNumber; }
  // Valid until the next call.
  TWrappedLine* getDisplayLine(int LineNumber);
  const TTalkLine* getTalkLine(int LineNumber);
  // -1 or a display line; true when it is the last one.
  bool setCurrentLineNumber(int LineNumber);
  int getCurrentLineNumber() const { return CurrentLineNumber; }

  bool hasSelection();
  void clearSelection();
  bool getSelectionStart(int& Line, int& Character);
  bool getSelectionEnd(int& Line, int& Character);
  bool selectAll();
  // The selected text, owned by the view until the next call; null without
  // a selection.
  const char* getSelectedText();

  CTextBuffer* TextBuffer = nullptr;
  int CurrentLineNumber = 0;
  int InvisibleLines = 0;
  int LastLineNumber = -1;
  int AnchorLine = -1, AnchorCharacter = -1, EndLine = -1, EndCharacter = -1;
  bool Selecting = false;
  char* RenderSelection = nullptr;
  bool AtEnd = true;
  // The work done, for tests and benchmarks: layout passes, and the
  // characters of the display texts wrapped.
  int64_t LayoutPasses = 0;
  int64_t WrappedCharacters = 0;

 private:
  // The buffer's lines may be wrapped: a buffer is set, its wrap-valid flag
  // is set (a clear flag also takes the view-update flag) and its wrap state
  // is the one this view laid out, for the options in force.
  bool wrapValid();
  bool lineHasText(int LineNumber);
  // The state's display lines of the lines appended since, after dropping
  // those of the lines the buffer dropped at its front; false when lines
  // went elsewhere (the state must be wrapped anew).
  bool catchUp(TWrapState& State);
  void wrapLine(TWrapState& State, TTalkLine* Line);
  void wrapText(TWrapState& State, const char* Text, int Indentation, bool Markup);

  TWrapState* Wrap = nullptr;  // the buffer's, as of the last layout pass
  TWrappedLine Shown;          // what getDisplayLine returned last
};
