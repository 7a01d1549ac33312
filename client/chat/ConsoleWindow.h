// The chat console of the game screen, as far as the main window needs it:
// a composite with its minimum height, the flag of its input line, its two
// standing tabs on the server-log and the default text buffer, and the keys
// the main window passes on. Until the console is built it draws an area of
// the look's background colour and only records the keys and tabs.
#pragma once

#include <string>
#include <vector>

#include "gui/GUI.h"

class CTextBuffer;

class CConsoleWindow : public CGUIComposite {
 public:
  CConsoleWindow();
  // The ConsoleHeight setting takes the console's height.
  ~CConsoleWindow() override;

  // SkinProperties.ConsoleWindow.MinimumHeight.
  int getMinimumHeight() override;
  void updateDrawingList() override;
  void handleKey(int Key) override;

  void setInputActive(bool Active) { InputActive = Active; }
  bool getInputActive() const { return InputActive; }
  // The standing tabs "Server Log" and "Local Chat".
  void addServerLogTab(CTextBuffer* Buffer);
  void addLocalChatTab(CTextBuffer* Buffer);

  struct TTab {
    std::string Caption;
    CTextBuffer* Buffer = nullptr;
  };
  const std::vector<TTab>& getTabs() const { return Tabs; }
  // The keys that reached the console, oldest first.
  const std::vector<int>& getKeys() const { return Keys; }

 private:
  bool InputActive = true;
  std::vector<TTab> Tabs;
  std::vector<int> Keys;
};
