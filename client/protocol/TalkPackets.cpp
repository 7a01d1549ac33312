/*
 * Turns the server's talk, message and channel packets into visible text and GUI messages. The
 * handlers read their fields in wire order from the current packet, so a branch that reads too
 * much or too little would shift what follows. Talk and messages map their chat-message code to a
 * talk mode, and that mode picks talk boxes, the status line, a console buffer or the NPC block.
 * Channel packets work on console buffers directly or queue a GUI message that takes over a heap
 * payload. Ignored names are filtered before any text is shown.
 */
#include <memory>
#include <string>

#include "chat/Talk.h"
#include "chat/Talkboxes.h"
#include "protocol/GamePackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/PacketPosition.h"
#include "protocol/Stores.h"
#include "store/Market.h"
#include "support/ActionStateWord.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "world/Effects.h"
#include "world/Map.h"

namespace {

constexpr int NAME_BUFFER = 30;
constexpr int CHANNEL_NAME_BUFFER = 40;
// One more than the longest talk text, for the terminating zero.
constexpr int TEXT_BUFFER = static_cast<int>(TALK_TEXT_LENGTH) + 1;
// An ignored speaker's message lets the console's ignore button flash this long.
constexpr int64_t IGNORE_FLASH_MS = 1000;

const char* const MARKET_MESSAGE_CAPTION = "Market Message";
const char* const CHANNEL_CLOSED_TEXT =
    "The channel has been closed. You need to re-join the channel if you get invited.";

// Refuses codes outside the enum and the modes excluded by name, for example 5, 12, 16, 40 and 44.
// It runs right after the code is read, because the code decides which fields follow and a wrong
// one would leave the rest of the packet unreadable.
void CheckChatMessageMode(int ChatMessageMode) {
  ORVEK_CHECK_TEXT((ChatMessageMode >= CHATMESSAGE_NONE) && (ChatMessageMode < CHATMESSAGE_BEYONDLAST) &&
                       (ChatMessageMode != CHATMESSAGE_PRIVATE_TO) && (ChatMessageMode != CHATMESSAGE_NPC_TO) &&
                       (ChatMessageMode != CHATMESSAGE_GAMEMASTER_PRIVATE_TO) &&
                       (ChatMessageMode != CHATMESSAGE_TUTORIAL_HINT),
                   "(ChatMessageMode >= CHATMESSAGE_NONE) && (ChatMessageMode < CHATMESSAGE_BEYONDLAST) && "
                   "(ChatMessageMode != CHATMESSAGE_PRIVATE_TO) && (ChatMessageMode != CHATMESSAGE_NPC_TO) && "
                   "(ChatMessageMode != CHATMESSAGE_GAMEMASTER_PRIVATE_TO) && "
                   "(ChatMessageMode != CHATMESSAGE_TUTORIAL_HINT)",
                   "ChatMessageMode", ChatMessageMode, "", 0);
}

// The channel when the console has a buffer for it, else -1.
int KnownChannel(int Channel) {
  // The -1 also tells MapReceivedTalkMode that there is no channel. A message of code 33 for an
  // unopened channel is then mapped to an info message in the server log instead of being lost.
  return SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, Channel) != nullptr ? Channel : -1;
}

// Has a side effect: a hit also starts the flash. Call it only where the text is really dropped.
// ReceiveMessage asks IsIgnored directly, so a dropped invitation does not flash.
bool Ignored(int Mode, const char* Speaker) {
  if (!IsIgnored(Mode, Speaker)) return false;
  IgnoreFlashUntil = GetElapsedMilliseconds() + IGNORE_FLASH_MS;
  return true;
}

// Matches both market dialog messages. ReceiveMarketMessage uses it to find the place for its box
// and to see whether a dialog is still waiting.
bool IsTypeMarketDialog(const CMessageQueue::TMessageData* Message) {
  return Message->Type == MSG_MARKET_DIALOG || Message->Type == MSG_MARKET_OWN_OFFERS_DIALOG;
}

// Shows the market's answer ahead of the market dialog. With the browse dialog open and only a tab
// message queued, the queue becomes tab message, message box, market dialog.
void ReceiveMarketMessage(const char* Text) {
  MarketRequestPending = false;
  GUIMessageQueue.InsertMessage(IsTypeMarketDialog, MessageBoxMessage(MARKET_MESSAGE_CAPTION, Text));
  if (MarketDialog == MARKETDIALOG_BROWSE || MarketDialog == MARKETDIALOG_OWN_OFFERS) {
    // Chosen before the action state is reset, so that it rests on the dialog that was open when
    // the message came.
    const int Reopen = MarketDialog == MARKETDIALOG_BROWSE ? MSG_MARKET_DIALOG : MSG_MARKET_OWN_OFFERS_DIALOG;
    SetActionState(ACTIONSTATE_NONE);
    // Pushed to the end, hence behind the box inserted above. A market dialog that is already
    // queued serves as the reopened one; a second would open it twice.
    if (!GUIMessageQueue.ContainsMessage(IsTypeMarketDialog)) GUIMessageQueue.PushMessage({Reopen, 0, 0});
  }
}

// The limits are inclusive: x = 31968 is inside, 31967 is not, and z = 10 is already outside.
bool InStartArea() {
  int x = 0, y = 0, z = 0;
  GetPlayerPosition(x, y, z);
  return In(x, 31968, 32103) && In(y, 32252, 32300) && In(z, 4, 9);
}

// The channel record of an open-channel packet, with its buffer.
std::unique_ptr<TChannelData> ReadChannelData() {
  // Read before the try block so that the catch can name the channel.
  const int ChannelID = GetU16();
  // An id that already has a buffer keeps it with its lines; otherwise one is opened. The record
  // only points to the buffer, which outlives it. The two name lists each start with a 16-bit
  // count, and a count of zero leaves the list empty.
  ORVEK_TRY {
    char Name[CHANNEL_NAME_BUFFER];
    GetString(Name, CHANNEL_NAME_BUFFER);
    CTextBuffer* Buffer = SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, ChannelID);
    if (Buffer == nullptr) Buffer = OpenChannelBuffer(TALK_CHANNEL_CALL, TALK_CHANNEL_CALL, nullptr, ChannelID);
    auto Data = std::make_unique<TChannelData>(ChannelID, Name, Buffer);
    char Player[NAME_BUFFER];
    for (int Count = GetU16(); Count > 0; --Count) {
      // One stack buffer serves all names, since emplace_back makes a string of its own from it.
      GetString(Player, NAME_BUFFER);
      Data->m_Participants.emplace_back(Player);
    }
    for (int Count = GetU16(); Count > 0; --Count) {
      GetString(Player, NAME_BUFFER);
      Data->m_InvitedPlayers.emplace_back(Player);
    }
    return Data;
  }
  ORVEK_CATCH1(ChannelID)
}

}  // namespace

// Finds the player a channel event is about, because a message packet carries no speaker field.
// "Ann invites you to x" gives "Ann". A text of neither form gives an empty string, which the
// caller takes as nobody to ignore.
std::string ParseChannelEventText(const std::string& Text) {
  const std::string Invites = " invites you to ";
  const std::string Excluded = "You have been excluded from the channel ";
  const std::string Owner = "'s Channel.";
  const size_t InvitesAt = Text.find(Invites);
  if (InvitesAt != std::string::npos) return Text.substr(0, InvitesAt);
  const size_t ExcludedAt = Text.find(Excluded);
  // Searched from the end, so a name that itself contains the owner phrase stays whole.
  const size_t OwnerAt = Text.rfind(Owner);
  if (ExcludedAt != std::string::npos && OwnerAt != std::string::npos) {
    const size_t Begin = ExcludedAt + Excluded.size();
    // For "You have been excluded from the channel Eve's Channel." Begin is 40 and OwnerAt is 43,
    // which leaves "Eve". When the owner phrase stands before Begin, the unsigned difference would
    // wrap around, so the result is empty.
    return OwnerAt > Begin ? Text.substr(Begin, OwnerAt - Begin) : std::string();
  }
  return std::string();
}

void ReceiveTalk() {
  // Declared outside the try block so that the catch can report the code.
  int ChatMessageMode = 0;
  ORVEK_TRY {
    const uint32_t StatementID = GetU32();
    char Speaker[NAME_BUFFER];
    GetString(Speaker, NAME_BUFFER);
    const int SpeakerLevel = GetU16();
    ChatMessageMode = GetByte();
    CheckChatMessageMode(ChatMessageMode);
    TMapPosition Position;
    int Channel = -1;
    switch (ChatMessageMode) {
      // The code alone decides what stands between it and the text: a map position here, a 16-bit
      // channel for 7, 8 and 14, nothing for the others. A code in the wrong group would make
      // GetString start in the middle of a field.
      case 1:
      case 2:
      case 3:
      case 9:
      case 10:
      case 36:
      case 37: ReadMapPosition(Position.X, Position.Y, Position.Z); break;
      case 7:
      case 8:
      case 14: Channel = KnownChannel(GetU16()); break;
      default: break;
    }
    auto Text = std::make_unique<char[]>(TEXT_BUFFER);
    GetString(Text.get(), TEXT_BUFFER);
    const int TalkMode = MapReceivedTalkMode(Channel != -1, ChatMessageMode);
    bool ConsoleLine = true;
    switch (TalkMode) {
      case TALK_SAY:
      case TALK_WHISPER:
      case TALK_YELL:
        if (Ignored(TalkMode, Speaker)) return;
        SetTalkbox(TalkMode, Speaker, Position.X, Position.Y, Position.Z, Text.get());
        break;
      // NPC talk leaves here, because the block brings its text to the console itself. No ignore
      // check is made for it.
      case TALK_FROM_NPC_START: TMessageStorage::getInstance()->startBlock(Speaker, Position, Text.get()); return;
      case TALK_FROM_NPC:
        // A further statement has no position and only joins a block opened earlier by the same
        // speaker. Without such a block it is dropped silently.
        if (TMessageBlock* Block = TMessageStorage::getInstance()->findBlock(Speaker))
          Block->addTextToBlock(Text.get());
        return;
      case TALK_PRIVATE_MESSAGE:
      case TALK_GAMEMASTER_BROADCAST:
      case TALK_GAMEMASTER_MESSAGE:
        if (Ignored(TalkMode, Speaker)) return;
        // These modes have no place on the map, so the box gets zeros.
        SetTalkbox(TalkMode, Speaker, 0, 0, 0, Text.get());
        break;
      case TALK_CHANNEL_CALL:
      case TALK_CHANNEL_MESSAGE:
      case TALK_GAMEMASTER_CHANNELCALL:
      case TALK_CHANNEL_CALL_HIGHLIGHTED:
        if (Ignored(TalkMode, Speaker)) return;
        break;
      case TALK_ANIMAL_LOW:
      case TALK_ANIMAL_LOUD:
        if (Ignored(TalkMode, Speaker)) return;
        SetTalkbox(TalkMode, Speaker, Position.X, Position.Y, Position.Z, Text.get());
        // Animal sounds appear over the map only and leave no line in the console.
        ConsoleLine = false;
        break;
      // Reached by codes that pass CheckChatMessageMode but are no speaker's talk, such as 17 or
      // 42.
      default: throw TMyException(__FILE__, __LINE__, "unknown talk mode", "TalkMode", TalkMode, "", 0, "[bug0000649]");
    }
    if (!ConsoleLine) return;
    const bool NoChannel = TalkMode == TALK_SAY || TalkMode == TALK_WHISPER || TalkMode == TALK_YELL ||
                           TalkMode == TALK_PRIVATE_MESSAGE || TalkMode == TALK_GAMEMASTER_BROADCAST ||
                           TalkMode == TALK_GAMEMASTER_MESSAGE;
    AddTextToConsole(StatementID, Text.get(), TalkMode, Speaker, SpeakerLevel, NoChannel ? -1 : Channel, false);
  }
  ORVEK_CATCH1(ChatMessageMode)
}

void ReceiveMessage() {
  int ChatMessageMode = 0;
  ORVEK_TRY {
    ChatMessageMode = GetByte();
    CheckChatMessageMode(ChatMessageMode);
    int x = 0, y = 0, z = 0;
    uint32_t Values[2] = {0, 0};
    int Colors[2] = {0, 0};
    int Channel = -1;
    const int Code = ChatMessageMode;
    if (In(Code, 23, 29) || Code == 43) {
      // Codes 23 to 29 and 43 carry a position, a number and its colour; 23, 24 and 27 add a
      // second pair. That makes 15 bytes for code 23 and 10 for code 25.
      ReadMapPosition(x, y, z);
      Values[0] = GetU32();
      Colors[0] = GetByte();
      if (Code == 23 || Code == 24 || Code == 27) {
        Values[1] = GetU32();
        Colors[1] = GetByte();
      }
    } else if (Code == 6 || In(Code, 33, 35)) {
      Channel = GetU16();
    }
    auto Text = std::make_unique<char[]>(TEXT_BUFFER);
    GetString(Text.get(), TEXT_BUFFER);
    if (Values[0] != 0 || Values[1] != 0) {
      // Replaces the map position with window coordinates in the same variables, which
      // AddAnimatedText then uses.
      WorldToWindow(x, y, z);
      for (int i = 0; i < 2; ++i) {
        // Zero means that there is no number to show, though its bytes were still read.
        if (Values[i] == 0) continue;
        char Number[10];
        FormatText(Number, sizeof Number, "%d", static_cast<int>(Values[i]));
        AddAnimatedText(x, y, z, Colors[i], Number);
      }
    }
    if (Channel != -1) Channel = KnownChannel(Channel);
    if (Code == 38) LastReportTime = 0;
    if (Code == 42) ReceiveMarketMessage(Text.get());
    if (Code == 6) {
      const std::string Name = ParseChannelEventText(Text.get());
      if (!Name.empty() && IsIgnored(TALK_NONE, Name.c_str())) return;
    }
    const int TalkMode = MapReceivedTalkMode(Channel != -1, Code);
    const bool OfOthers = In(Code, 27, 29);
    if (TalkMode == TALK_EVENT_MESSAGE || TalkMode == TALK_INFO_MESSAGE) SetMessageTalkbox(TalkMode, Text.get());
    if (TalkMode == TALK_EVENT_NOTICE || TalkMode == TALK_STATUS_LINE_MESSAGE ||
        (TalkMode == TALK_STATUS_MESSAGE && Code == 30)) {
      // The status line holds 511 characters; a longer text is cut to them.
      char Status[STATUSMESSAGE_LENGTH];
      // The cut is needed because SetStatusMessage refuses 512 characters or more. The console
      // line below still gets the whole text.
      CopyText(Status, Text.get(), sizeof Status);
      SetStatusMessage(Status);
    }
    if (TalkMode != TALK_NONE && TalkMode != TALK_STATUS_LINE_MESSAGE)
      AddTextToConsole(0, Text.get(), TalkMode, nullptr, 0, Channel, OfOthers);
    if (TalkMode == TALK_EVENT_MESSAGE && InStartArea()) GUIMessageQueue.PushMessage({MSG_SHOW_DEFAULT_TAB, 0, 0});
  }
  ORVEK_CATCH("ChatMessageMode", ChatMessageMode, "", 0)
}

// Builds two flat arrays for the channel dialog. Ids starts with the count, followed by the ids;
// Names holds fixed-size slots. With no channels Names stays null and its message word is 0.
void ReceiveChannels() {
  int Count = 0;
  ORVEK_TRY {
    Count = GetByte();
    std::unique_ptr<int[]> Ids(new int[size_t(Count) + 1]);
    Ids[0] = Count;
    std::unique_ptr<char[]> Names;
    if (Count > 0) Names.reset(new char[size_t(Count) * CHANNEL_LIST_NAME_SIZE]);
    for (int i = 0; i < Count; ++i) {
      // For i = 1 the id goes to Ids[2] and the name to the second slot.
      Ids[size_t(i) + 1] = GetU16();
      GetString(&Names[size_t(i) * CHANNEL_LIST_NAME_SIZE], CHANNEL_LIST_NAME_SIZE);
    }
    GUIMessageQueue.PushMessage({MSG_CHANNEL_DIALOG, MessageWord(Ids.get()), MessageWord(Names.get())});
    Ids.release();
    Names.release();
  }
  ORVEK_CATCH1(Count)
}

void ReceiveOpenChannel() {
  std::unique_ptr<TChannelData> Data = ReadChannelData();
  GUIMessageQueue.PushMessage({MSG_OPEN_CHANNEL, 0, MessageWord(Data.get())});
  // Released only after the push, so the record is still freed here if PushMessage throws. From
  // then on it belongs to the queued message.
  Data.release();
}

void ReceiveOpenOwnChannel() {
  std::unique_ptr<TChannelData> Data = ReadChannelData();
  GUIMessageQueue.PushMessage({MSG_OPEN_OWN_CHANNEL, 0, MessageWord(Data.get())});
  Data.release();
}

// A partner who already has a buffer is accepted even when the console is full, since nothing new
// has to be opened.
void ReceivePrivateChannel() {
  std::unique_ptr<char[]> Partner(GetNewString());
  ORVEK_TRY {
    // The console opens the conversation later; a full console refuses it
    // now, as the server's fault.
    if (ChannelBuffersFull() && SelectConsoleBuffer(TALK_PRIVATE_MESSAGE, Partner.get(), -1) == nullptr)
      throw TMyException(__FILE__, __LINE__, "too many channel buffers", "CHANNEL_BUFFER_LIMIT", CHANNEL_BUFFER_LIMIT,
                         "", 0, "");
    GUIMessageQueue.PushMessage({MSG_OPEN_PRIVATE_CHANNEL, 0, MessageWord(Partner.get())});
    Partner.release();
  }
  ORVEK_CATCH0()
}

void ReceiveCloseChannel() {
  const int ChannelID = GetU16();
  ORVEK_TRY {
    if (CTextBuffer* Buffer = SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, ChannelID)) {
      // The buffer itself is kept, so earlier lines can still be read; it is only marked as no
      // longer joined. An id without a buffer is ignored.
      AppendToTextBuffer(Buffer, 0, CHANNEL_CLOSED_TEXT, TALK_ADMIN_MESSAGE, nullptr, 0);
      Buffer->setJoined(false);
    }
  }
  ORVEK_CATCH1(ChannelID)
}

// Type 0 is entering and 1 leaving. Types 2 to 4 are valid but show nothing, and anything above 4
// is an error.
void ReceiveChannelEvent() {
  const int Channel = GetU16();
  char Player[NAME_BUFFER];
  GetString(Player, NAME_BUFFER);
  const int Type = GetByte();
  ORVEK_TRY {
    if (Type > 4) throw TMyException(__FILE__, __LINE__, "unknown channel event type", "Type", Type, "", 0, "");
    if (Type > 1) return;
    char Text[TEXT_BUFFER];
    if (Type == 0)
      FormatText(Text, sizeof Text, "%s has entered the channel.", Player);
    else
      FormatText(Text, sizeof Text, "%s has left the channel.", Player);
    AddTextToConsole(0, Text, TALK_CHANNEL_MESSAGE, nullptr, 0, Channel, false);
  }
  ORVEK_CATCH2(Channel, Type)
}
