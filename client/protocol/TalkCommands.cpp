// What the player says, and the chat channels.
#include <cstring>

#include "protocol/Commands.h"
#include "protocol/Network.h"
#include "protocol/TalkModes.h"
#include "support/MyException.h"

namespace {

// Wire modes of the talk command.
enum : int {
  // These numbers differ from ETalkMode, so a talk mode has to be translated before it is sent:
  // TALK_TO_NPC is 4 there and 12 here.
  WIRE_SAY = 1,
  WIRE_WHISPER = 2,
  WIRE_YELL = 3,
  WIRE_PRIVATE_MESSAGE = 5,
  WIRE_CHANNEL_CALL = 7,
  WIRE_TO_NPC = 12,
  WIRE_GAMEMASTER_BROADCAST = 13,
  WIRE_GAMEMASTER_CHANNELCALL = 14,
  WIRE_GAMEMASTER_MESSAGE = 16,
  WIRE_GUILD_CHANNEL_MESSAGE = 33,
  WIRE_CHANNEL_MESSAGE = 35,
};

int TalkWireMode(int TalkMode) {
  switch (TalkMode) {
    case TALK_SAY: return WIRE_SAY;
    case TALK_WHISPER: return WIRE_WHISPER;
    case TALK_YELL: return WIRE_YELL;
    case TALK_TO_NPC: return WIRE_TO_NPC;
    // Stands for TALK_GAMEMASTER_BROADCAST alone, because SendTalk has refused other modes before.
    // A new mode needs a case here and a place in that check, or it would go out as a broadcast.
    default: return WIRE_GAMEMASTER_BROADCAST;
  }
}

int ChannelWireMode(int TalkMode, int ChannelID) {
  switch (TalkMode) {
    case TALK_CHANNEL_CALL: return WIRE_CHANNEL_CALL;
    case TALK_GAMEMASTER_CHANNELCALL: return WIRE_GAMEMASTER_CHANNELCALL;
    default:
      // Only plain channel messages depend on the id. Both ends belong to the guild range: 10000
      // and 19999 give 33, 9999 and 20000 give 35. A channel call to 10000 still gives 7.
      return In(ChannelID, FIRST_GUILD_CHANNEL_ID, LAST_GUILD_CHANNEL_ID) ? WIRE_GUILD_CHANNEL_MESSAGE
                                                                          : WIRE_CHANNEL_MESSAGE;
  }
}

void SendTypeOnly(int CommandType) {
  BeginCommand(CommandType);
  FinishCommand(true);
}

void SendChannelCommand(int CommandType, int ChannelID) {
  BeginCommand(CommandType);
  AddU16(ChannelID);
  FinishCommand(true);
}

// Does not check the name itself; a null name fails when the string is added, with the reason
// "Text!=NULL".
void SendNameAndChannel(int CommandType, const char* Name, int ChannelID) {
  BeginCommand(CommandType);
  AddString(Name);
  AddU16(ChannelID);
  FinishCommand(true);
}

}  // namespace

// The mode is checked first, then the text, and both before BeginCommand, so a refused call has
// not begun a command.
void SendTalk(int TalkMode, const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK1((TalkMode == TALK_SAY) || (TalkMode == TALK_WHISPER) || (TalkMode == TALK_YELL) ||
                     (TalkMode == TALK_TO_NPC) || (TalkMode == TALK_GAMEMASTER_BROADCAST),
                 TalkMode);
    ORVEK_CHECK(Text != NULL);
    BeginCommand(0x96);
    AddByte(TalkWireMode(TalkMode));
    AddString(Text);
    FinishCommand(true);
  }
  ORVEK_CATCH1(TalkMode)
}

// The addressee goes before the text. The choice of wire mode has just two outcomes and relies on
// the mode check above it.
void SendPrivateTalk(int TalkMode, const char* Addressee, const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK1((TalkMode == TALK_PRIVATE_MESSAGE) || (TalkMode == TALK_GAMEMASTER_MESSAGE), TalkMode);
    ORVEK_CHECK(Addressee != NULL);
    ORVEK_CHECK(Text != NULL);
    BeginCommand(0x96);
    AddByte(TalkMode == TALK_PRIVATE_MESSAGE ? WIRE_PRIVATE_MESSAGE : WIRE_GAMEMASTER_MESSAGE);
    AddString(Addressee);
    AddString(Text);
    FinishCommand(true);
  }
  ORVEK_CATCH1(TalkMode)
}

void SendChannelTalk(int TalkMode, int ChannelID, const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK1((TalkMode == TALK_CHANNEL_CALL) || (TalkMode == TALK_CHANNEL_MESSAGE) ||
                     (TalkMode == TALK_GAMEMASTER_CHANNELCALL),
                 TalkMode);
    ORVEK_CHECK(Text != NULL);
    BeginCommand(0x96);
    AddByte(ChannelWireMode(TalkMode, ChannelID));
    AddU16(ChannelID);
    AddString(Text);
    FinishCommand(true);
  }
  // The error names the values in this order, as in "(ChannelID = 5) (TalkMode = 1)".
  ORVEK_CATCH2(ChannelID, TalkMode)
}

void SendRequestChannels() {
  ORVEK_TRY { SendTypeOnly(0x97); }
  ORVEK_CATCH0()
}

void SendJoinChannel(int ChannelID) {
  ORVEK_TRY { SendChannelCommand(0x98, ChannelID); }
  ORVEK_CATCH1(ChannelID)
}

void SendLeaveChannel(int ChannelID) {
  ORVEK_TRY { SendChannelCommand(0x99, ChannelID); }
  ORVEK_CATCH1(ChannelID)
}

void SendOpenPrivateChannel(const char* Name) {
  ORVEK_TRY {
    BeginCommand(0x9A);
    AddString(Name);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendEditGuildMessage() {
  ORVEK_TRY { SendTypeOnly(0x9B); }
  ORVEK_CATCH0()
}

// Sends at most GUILD_MESSAGE_LENGTH characters and drops the rest silently. strnlen looks one
// character past the limit, which is enough to spot a longer text. A null text skips the cut and
// is refused by AddString.
void SendGuildMessage(const char* Text) {
  ORVEK_TRY {
    char Cut[GUILD_MESSAGE_LENGTH + 1];
    const char* Message = Text;
    if (Text != nullptr && strnlen(Text, GUILD_MESSAGE_LENGTH + 1) > GUILD_MESSAGE_LENGTH) {
      std::memcpy(Cut, Text, GUILD_MESSAGE_LENGTH);
      // memcpy took no terminator along; the extra byte of Cut is for this one.
      Cut[GUILD_MESSAGE_LENGTH] = '\0';
      // Cut lives in the same block as the command, so the pointer holds until FinishCommand
      // returns.
      Message = Cut;
    }
    BeginCommand(0x9C);
    AddString(Message);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// Carries no channel id, unlike SendLeaveChannel.
void SendCloseNpcChannel() {
  ORVEK_TRY { SendTypeOnly(0x9E); }
  ORVEK_CATCH0()
}

void SendOpenOwnChannel() {
  ORVEK_TRY { SendTypeOnly(0xAA); }
  ORVEK_CATCH0()
}

void SendInviteToChannel(const char* Name, int ChannelID) {
  ORVEK_TRY { SendNameAndChannel(0xAB, Name, ChannelID); }
  ORVEK_CATCH0()
}

// Same layout as the invitation; only the type byte tells them apart.
void SendExcludeFromChannel(const char* Name, int ChannelID) {
  ORVEK_TRY { SendNameAndChannel(0xAC, Name, ChannelID); }
  ORVEK_CATCH0()
}
