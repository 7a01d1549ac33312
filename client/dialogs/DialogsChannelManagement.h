// The chat channel dialogs: the server's channel list to join one, open the
// NPC tab, set up an own private channel or a private message channel with
// a named player; and the invitation or exclusion of a player from the
// channel of a console tab.
#pragma once

#include <vector>

#include "gui/DialogElements.h"
#include "protocol/MessagePayloads.h"

// The NPC channel's id in the channel dialog's list, and the id the server
// offers for setting up an own private channel.
constexpr int NPC_CHANNEL_LIST_ID = 0xFFFE;
constexpr int OWN_CHANNEL_LIST_ID = 0xFFFF;

class CChannelDialog : public CGUIComposite {
 public:
  // Names: NumberOfChannels texts of CHANNEL_LIST_NAME_SIZE bytes each. The
  // caller keeps both arrays.
  CChannelDialog(int NumberOfChannels, const int* _ChannelIDs, const char* ChannelNames);
  ~CChannelDialog() override = default;
  // Escape closes; other keys go to the name.
  void handleKey(int Key) override;
  // 1 "Open", 301 a double click on a line; every event ends the dialog.
  void handleEvent(int EventID) override;

  // Entry i: the id of line i; the last one the NPC channel's.
  std::vector<int> ChannelIDs;
  CGUIListbox* Channels = nullptr;
  CGUIEdit* Name = nullptr;
};

// A character name; "Ok" (event 1) invites (mode 0) or excludes (mode 1)
// that player.
class CChannelInvitationDialog : public CGUIComposite {
 public:
  enum : int { INVITE = 0, EXCLUDE = 1 };

  CChannelInvitationDialog(int _ChannelID, int _Mode);
  void handleKey(int Key) override;
  void handleEvent(int EventID) override;

  int ChannelID;
  int Mode;
  CGUIEdit* Name = nullptr;
};
