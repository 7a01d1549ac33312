// The chat console at the bottom of the game screen: the cooldown bar (while
// the CooldownBar setting is on), the channel tab strip with its arrow
// buttons, the text area of the current tab, the input line with the
// volume button, and the buttons to close a channel, show server messages
// in it, ignore players and open a new channel. It keeps one tab per open
// text buffer and shows the buffer of the tab the player picks; the GUI
// message pump opens, shows and closes tabs through it.
//
// Keys reach it through the main window while the game runs: Tab and
// Shift+Tab change the tab, the clipboard keys act on the text view's or the
// input line's selection, Enter sends the input line as talk (prefixes "#"
// plus a word, "*name*" and "@name@" choose the mode), Shift+Up and
// Shift+Down walk the input history, and F1 to F12 (alone, with Shift, with
// Ctrl) carry out the active preset's hotkeys.
#pragma once

#include <cstdint>
#include <memory>

#include "chat/ConsoleTabs.h"
#include "chat/CooldownBar.h"
#include "chat/Talk.h"
#include "gui/DialogElements.h"
#include "protocol/TalkModes.h"

// The caption of the NPC conversation's tab.
constexpr const char* NPC_CHANNEL_CAPTION = "NPCs";

class CConsoleWindow : public CGUIComposite {
 public:
  CConsoleWindow();
  // The open public channels and the height go into the settings.
  ~CConsoleWindow() override;

  // Places the children, the tab strip and text area below the cooldown
  // bar when there is one.
  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumWidth() override;
  int getMinimumHeight() override;
  // Follows the CooldownBar setting and the changes of console text, tabs
  // and buttons, then draws.
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  // Ends the selections of the text view and the input line first.
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  bool handleHelpRequest(int X, int Y) override;
  void handleKey(int Key) override;
  void handleEvent(int EventID) override;

  // The standing tabs on talk's two buffers; "Local Chat" becomes current.
  void addLocalChatTab(CTextBuffer* Buffer);
  void addServerLogTab(CTextBuffer* Buffer);
  // The tab of Buffer (made when there is none); it becomes current unless
  // the console is in its quiet period.
  void openTab(CTextBuffer* Buffer, const char* Caption);
  CTextBuffer* openPrivateChannel(int RecvMode, int SendMode, const char* Addressee, int ChannelID,
                                  const char* Caption);
  // The channel's tab, with the list of its participants as its first line.
  CTextBuffer* openChannel(const TChannelData* pChannelData);
  void showNPCTab();
  void showDefaultTab();
  void showServerLogTab();
  // Not "Local Chat" or "Server Log".
  void closeCurrentTab();
  // Only on a channel tab.
  bool areServerMessagesShown();
  void toggleServerMessages(bool Show);
  CTextBuffer* getCurrentTextBuffer();
  // The focus to the input line, or away from it (kept while a context menu
  // is open, so the edit menu still works on the line).
  void setInputActive(bool Active);
  bool getInputActive() const { return Input->HasFocus; }
  void updateButtons();
  // Makes or deletes the cooldown bar as the CooldownBar setting says, and
  // lays the console out anew when it did (every frame, before drawing).
  void syncCooldownBar();

  // Sends what the input line holds as talk and clears it.
  void sendInput();
  // Splits the input line: TalkText and Addressee point into it.
  void parseInput(char*& TalkText, char*& Addressee, int& TalkMode, char& CommandChar);
  void addToHistory();
  // Carries out hotkey Number (0 to 35) of the active preset; Repeated: the
  // key event repeats a held key.
  void executeHotkey(int Number, bool Repeated);
  // Ctrl+J.
  void selectNextHotkeyPreset();
  // "Save Window": appends the current tab's lines to its chat log in the
  // user folder; false when the log could not be written.
  bool saveCurrentChannel();

  CCooldownBarWindow* CooldownBarWindow = nullptr;
  CConsoleTabWindow* TabWindow = nullptr;
  CConsoleTextWindow* CurrentConsole = nullptr;
  CConsoleTab* DefaultTab = nullptr;
  CConsoleTab* ServerLogTab = nullptr;
  CGUIEdit* Input = nullptr;
  // Timer tick before which newly opened tabs are not made current.
  int64_t QuietUntilTick = 0;
  int HistoryPosition = -1;
  std::unique_ptr<CTextBuffer> History;
  CGUIRotateButton* VolumeButton = nullptr;
  CGUIButton* CloseChannelButton = nullptr;
  CGUICheckButton* ServerMessagesButton = nullptr;
  CGUIButton* IgnoreButton = nullptr;
  CGUIButton* NewChannelButton = nullptr;
  CGUIButton* MoveRightButton = nullptr;
  CGUIButton* MoveLeftButton = nullptr;
  int TalkVolume = TALK_SAY;

 private:
  int cooldownOffset() const;
  // Shows the current tab's buffer (event 201).
  void showCurrentTab();
  void selectNextTab(bool Forward);
  void selectTabOf(CTextBuffer* Buffer);
  // Makes Tab current and shows its buffer (event 201).
  void selectAndShow(CConsoleTab* Tab);
  bool isChildNow(CGUIComponent* Component);
  void resetVolume();
};

// The ids of the console's events and of its shortcuts' events.
enum : int {
  CONSOLE_EVENT_NEXT_PRESET = 52,
  CONSOLE_EVENT_SHOW_TAB = 201,
  CONSOLE_EVENT_CLOSE_TAB = 202,
  CONSOLE_EVENT_SERVER_MESSAGES = 203,
  CONSOLE_EVENT_IGNORE_LIST = 204,
  CONSOLE_EVENT_NEW_CHANNEL = 205,
  CONSOLE_EVENT_VOLUME_SAY = 206,
  CONSOLE_EVENT_VOLUME_WHISPER = 207,
  CONSOLE_EVENT_VOLUME_YELL = 208,
  CONSOLE_EVENT_TOGGLE_SERVER_MESSAGES = 210,
  CONSOLE_EVENT_DEFAULT_TAB = 211,
  CONSOLE_EVENT_NEXT_TAB = 212,
  CONSOLE_EVENT_PREVIOUS_TAB = 213,
  CONSOLE_EVENT_HOTKEY_OPTIONS = 403,
};
