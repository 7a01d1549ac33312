// The least of the chat console that the GUI messages reach: its channel
// tabs, each on a text buffer with a caption, one of them current, and the
// switch of its input line. Opening the tab of a buffer that already has
// one makes that tab current. The console keeps the buffers of its tabs: a
// channel buffer is closed (CloseChannelBuffer) with the console; the two
// standing buffers of talk stay. Drawing, the tab strip, the text view and
// the input line come with the console itself.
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
  };

  CConsoleWindow() = default;
  ~CConsoleWindow() override;

  void setInputActive(bool Active) { InputActive = Active; }
  bool getInputActive() const { return InputActive; }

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

  std::vector<TTab> Tabs;
  int Current = -1;
  bool InputActive = true;
};
