// The talk modes that every console line, talk box and talk command carries,
// and the channel ids that the talk commands tell apart.
#pragma once

enum ETalkMode : int {
  TALK_NONE = 0,
  TALK_SAY = 1,
  TALK_WHISPER = 2,
  TALK_YELL = 3,
  TALK_TO_NPC = 4,
  TALK_FROM_NPC_START = 5,  // the first statement of an NPC's answer
  TALK_FROM_NPC = 6,
  TALK_PRIVATE_MESSAGE = 7,
  TALK_CHANNEL_CALL = 8,
  TALK_CHANNEL_MESSAGE = 9,
  TALK_GAMEMASTER_BROADCAST = 10,
  TALK_GAMEMASTER_CHANNELCALL = 11,
  TALK_GAMEMASTER_MESSAGE = 12,
  TALK_CHANNEL_CALL_HIGHLIGHTED = 13,
  TALK_ANIMAL_LOW = 14,
  TALK_ANIMAL_LOUD = 15,
  TALK_ADMIN_MESSAGE = 16,
  TALK_EVENT_MESSAGE = 17,
  // Notices of the event class: from the server, and the client's own
  // (channel welcome texts, the permanent-ignore notice, automap files).
  TALK_EVENT_NOTICE = 18,
  TALK_STATUS_MESSAGE = 19,
  TALK_INFO_MESSAGE = 20,
  TALK_STATUS_LINE_MESSAGE = 21,  // for the status line only; never in the console
  TALK_OWN_MESSAGE = 22,          // the player's own private or NPC talk, echoed
  // 23 and 24 have no name.
  TALK_MODE_BEYONDLAST = 25,
};

// The NPC channel and the range of the guild channels.
constexpr int NPC_CHANNEL_ID = 0xFFFE;
constexpr int FIRST_GUILD_CHANNEL_ID = 10000;
constexpr int LAST_GUILD_CHANNEL_ID = 19999;
