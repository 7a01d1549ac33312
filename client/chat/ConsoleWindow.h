// The least of the chat console that the main window and the GUI messages
// reach: its minimum height, its channel tabs, each on a text buffer with a
// caption, one of them current (the two standing tabs "Server Log" and
// "Local Chat" among them), the switch of its input line and the keys the
// main window passes on. Opening the tab of a buffer that already has one
// makes that tab current. The console keeps the buffers of its tabs: a
// channel buffer is closed (CloseChannelBuffer) with the console; the two
// standing buffers of talk stay. Until the console itself is built it draws
// an area of the look's background colour and only records the keys; the
// tab strip, the text view and the input line come with it.
#pragma once

#include <string>
#include <vector>

#include "chat/Talk.h"
#include "chat/TalkModes.h"
#include "gui/GUI.h"

struct TChannelData;

// The caption of the NPC conversation's tab.
constexpr const char* NPC_CHANNEL_CAPTION = "NPCs";

class CConsoleWindow : public CGUIComposite {
 public:
  struct TTab {
    CTextBuffer* Buffer;
    std::string Caption;
    int ReceiveMode;
    std::string Addressee;
    int ChannelId;
    // One of talk's two standing buffers, which talk deletes itself.
    bool Standing = false;
  };

  CConsoleWindow();
  // The ConsoleHeight setting takes the console's height.
  ~CConsoleWindow() override;

  // SkinProperties.ConsoleWindow.MinimumHeight.
  int getMinimumHeight() override;
  void updateDrawingList() override;
  void handleKey(int Key) override;
  // The keys that reached the console, oldest first.
  const std::vector<int>& getKeys() const { return Keys; }

  void setInputActive(bool Active) { InputActive = Active; }
  bool getInputActive() const { return InputActive; }

  // The standing tabs "Server Log" and "Local Chat" on talk's two buffers;
  // nothing while talk has no buffers.
  void addServerLogTab(CTextBuffer* Buffer);
  void addLocalChatTab(CTextBuffer* Buffer);

  // Opens (or brings forward) the tab of Buffer, which must not be null.
  void openTab(CTextBuffer* Buffer, const char* Caption);
  // The channel's tab, with the list of its participants as its first line;
  // the channel's buffer.
  CTextBuffer* openChannel(const TChannelData* ChannelData);
  // The conversation with Addressee (none for the NPC channel) in channel
  // ChannelId: its tab, made when there is none, and its buffer.
  CTextBuffer* openPrivateChannel(int ReceiveMode, int SendMode, const char* Addressee, int ChannelId,
                                  const char* Caption);
  void showNPCTab();
  void showServerLogTab();
  void showDefaultTab();

  const std::vector<TTab>& getTabs() const { return Tabs; }
  // The current tab's buffer, or null.
  CTextBuffer* getCurrentBuffer() const;

 private:
  void select(const CTextBuffer* Buffer);
  void addStandingTab(CTextBuffer* Buffer, const char* Caption);

  std::vector<TTab> Tabs;
  int Current = -1;
  bool InputActive = true;
  std::vector<int> Keys;
};
