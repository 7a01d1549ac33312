// The console's text area (the text view beside its scroll bar, following
// new text while the user looks at the end) and its channel tabs: one tab
// per text buffer, marked unread and flashing for a second when lines
// arrive, dragged along the strip, leaving its channel when it is deleted.
// The strip shows one row of tabs and keeps the others in two hidden lists
// to its left and right, scrolled by the console's arrow buttons (events 5,
// 6, 25 and 26).
//
// A strip narrower than one tab keeps the first tab of its row: it is
// drawn cut at the strip's right edge, and selecting a hidden tab puts that
// one in its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chat/TextWindow.h"
#include "gui/DialogElements.h"

class CConsoleTextWindow : public CGUIComposite {
 public:
  CConsoleTextWindow();
  int getMinimumHeight() override;
  // The view at the scroll bar's line.
  void draw(int Surface, int X, int Y) override;
  // Lays out, re-wraps and sets the scroll range; a view that showed its
  // last line (or ScrollToEnd) shows the new last line.
  void updateDrawingList() override;
  // The wheel scrolls wherever the pointer is.
  bool handleMouseAction(int X, int Y, int Action) override;
  CTextBuffer* getTextBuffer() const { return TextWindow->TextBuffer; }

  CGUITextWindow* TextWindow = nullptr;
  CGUIButtonScrollbar* Scrollbar = nullptr;
  bool ScrollToEnd = false;
};

class CConsoleTabWindow;

class CConsoleTab : public CGUIElement {
 public:
  // Console and EventID: what a press and a right click fire.
  CConsoleTab(const char* _Caption, CTextBuffer* _TextBuffer, CGUIComponent* Console, int EventID);
  // Leaves the channel on the server and closes the buffer.
  ~CConsoleTab() override;

  int getMinimumHeight() override;
  void draw(int Surface, int X, int Y) override;
  // Takes the buffer's changed and highlight flags into the unread mark.
  void updateDrawingList() override;
  bool handleMouseMove(int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  // The whole caption, when the tab shows it cut.
  void handleMouseIdle(int X, int Y) override;
  void releaseMouse(CGUIComponent* Component) override;

  // Trimmed; cut with dots to the tab's width. Null is ignored.
  void setCaption(const char* Text);
  void setActive(bool Active);
  // The trimmed caption, never cut.
  const char* getCaption() const { return FullCaption.c_str(); }

  CTextBuffer* TextBuffer;
  int LastLineCount = -1;
  std::string Caption;
  std::string FullCaption;
  bool Pressed = false;
  int PressX = 0, PressY = 0;
  bool Active = false;
  bool UnreadMark = false;
  int64_t FlashEnd = 0;  // timer tick until which the tab flashes; 0: none
  TGUIEventTarget EventTarget;
  bool Abbreviated = false;

 private:
  CConsoleTabWindow* strip();
};

class CConsoleTabWindow : public CGUIComposite {
 public:
  CConsoleTabWindow();
  ~CConsoleTabWindow() override;

  // The row's child operations; removing and deleting reach the hidden
  // lists too.
  void addChildFirst(CGUIComponent* Child) override;
  void addChildLast(CGUIComponent* Child) override;
  void removeChild(CGUIComponent* Child) override;
  void deleteChild(CGUIComponent* Child) override;
  void insertChildAfter(CGUIComponent* Before, CGUIComponent* Child) override;
  void swapChildren(CGUIComponent* Child1, CGUIComponent* Child2) override;
  bool isChild(CGUIComponent* Component) override;
  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumHeight() override;
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  bool handleHelpRequest(int X, int Y) override;
  // 5 and 6 scroll by one tab, 25 and 26 all the way.
  void handleEvent(int EventID) override;
  // Lays the row out, moving what does not fit to the right list and back;
  // Dragged stays where the mouse put it.
  virtual void arrangeTabs(CConsoleTab* Dragged);

  void selectTab(CConsoleTab* Tab);
  // Brings a hidden tab into the row's last place.
  void showTab(CConsoleTab* Tab);
  CConsoleTab* findTab(const CTextBuffer* Buffer);
  // The list that holds Tab: the strip itself, LeftTabs or RightTabs.
  CGUIComposite* getTabList(CConsoleTab* Tab);
  // OR into Unread and Flashing what the hidden tabs show.
  void hasAttentionLeft(bool& Unread, bool& Flashing);
  void hasAttentionRight(bool& Unread, bool& Flashing);
  // Every tab: those hidden on the left, the row, those hidden on the right.
  std::vector<CConsoleTab*> getTabs();
  // The public channels (ids 0 to 9) of the tabs into the settings.
  void saveOpenChannels();

  CConsoleTab* DraggedTab = nullptr;
  CConsoleTab* CurrentTab = nullptr;
  CGUIComposite* LeftTabs = nullptr;
  CGUIComposite* RightTabs = nullptr;
  bool Arranging = false;
  bool Changed = false;
};
