// The demo world's quest log, readable objects and chat: three quest lines
// with their missions; a book that can be written once and a guest list
// whose texts it stores when they are written; the channel list ("Trade" on
// the first advertising channel, "Help" on the help channel that the
// client's help key joins) with an own private channel, the channels joined
// from it, left, and private message channels; VIP entries for added names
// and their edits; invitations to and exclusions from the own channel.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/game/GameServer.h"
#include "tools/game/GameWire.h"

namespace tools::game {

class TDemoSocial {
 public:
  static constexpr uint32_t BOOK_TEXT_ID = 0x70000001;
  static constexpr uint32_t GUEST_LIST_ID = 0x70000002;
  static constexpr uint8_t GUEST_LIST_TYPE = 1;
  static constexpr uint16_t BOOK_LENGTH = 1000;
  static constexpr uint16_t TRADE_CHANNEL_ID = 5;
  static constexpr uint16_t HELP_CHANNEL_ID = 7;
  static constexpr uint16_t OWN_CHANNEL_ID = 0x200;
  static constexpr uint32_t FIRST_ADDED_VIP = 0x10000100;

  // Now: the day written under the book's text (seconds since 1970).
  TDemoSocial(std::string Character, uint32_t Now);

  // The answer to a quest, text, channel or VIP command; none for others.
  std::vector<TBytes> Answer(const TCommand& Command);
  // Reading the book or the guest list.
  TBytes ReadBook(const TTypeTable& Types) const;
  TBytes ReadGuestList() const;
  // Whether the player has joined the channel (or opened it, its own).
  bool Joined(uint16_t Channel) const { return JoinedChannels.count(Channel) != 0; }

  std::string BookText;
  std::string BookAuthor;
  std::string BookDate;
  std::string GuestList = "Ilse\nBram";
  // The descriptions, icons and notify flags that edits sent, by id.
  struct TVipEdit {
    std::string Description;
    uint32_t Icon = 0;
    uint8_t Notify = 0;
  };
  std::map<uint32_t, TVipEdit> VipEdits;

 private:
  std::string Character;
  std::string Today;
  uint32_t NextVip = FIRST_ADDED_VIP;
  std::map<std::string, uint32_t> AddedVips;
  std::set<uint16_t> JoinedChannels;
};

}  // namespace tools::game
