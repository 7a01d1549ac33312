// The scrolling text view of the console: the lines of one text buffer
// wrapped to the view's width and drawn bottom-aligned, the display line
// chosen as current at the bottom edge. The mouse selects text (press and
// drag, a double click for a word), event 16 copies it, 20 selects all, and
// a right click asks for the console's context menu.
//
// The display lines point into the buffer's lines. The buffer clears its
// wrap-valid flag whenever it drops a line; until the next layout pass
// (updateDrawingList) the view then draws, hits and selects nothing.
#pragma once

#include "chat/Talk.h"
#include "gui/GUI.h"
#include "support/Container.h"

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

  // Wraps every line of the buffer to the width: at blanks where it can,
  // else where a word stops fitting, and always at least one character a
  // display line, so that no width, however narrow, stops the wrap.
  virtual void reflow();
  // The display line and the character under the point; above the text,
  // the start of the first line.
  virtual bool hitTest(int X, int Y, int& Line, int& Character, int& LineLength);

  void setTextBuffer(CTextBuffer* Buffer);
  CTextBuffer* getTextBuffer() const { return TextBuffer; }
  bool hasText();
  int getFirstLineNumber() const { return 0; }
  int getLastLineNumber() const { return LastLineNumber; }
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
  TGrowableArray<TWrappedLine> Lines;
  int CurrentLineNumber = 0;
  int InvisibleLines = 0;
  int LastLineNumber = -1;
  int AnchorLine = -1, AnchorCharacter = -1, EndLine = -1, EndCharacter = -1;
  bool Selecting = false;
  char* RenderSelection = nullptr;
  bool AtEnd = true;

 private:
  // The buffer's lines may be wrapped: a buffer is set and its wrap-valid
  // flag is set; a clear flag also takes the view-update flag.
  bool wrapValid();
  bool lineHasText(int LineNumber);
};
