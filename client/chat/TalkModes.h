// The console's talk modes that the talk commands take, and the channel ids
// that the talk commands tell apart.
#pragma once

enum ETalkMode : int {
  TALK_SAY = 1,
  TALK_WHISPER = 2,
  TALK_YELL = 3,
  TALK_TO_NPC = 4,
  TALK_FROM_NPC = 6,
  TALK_PRIVATE_MESSAGE = 7,
  TALK_CHANNEL_CALL = 8,
  TALK_CHANNEL_MESSAGE = 9,
  TALK_GAMEMASTER_BROADCAST = 10,
  TALK_GAMEMASTER_CHANNELCALL = 11,
  TALK_GAMEMASTER_MESSAGE = 12,
};

// The NPC channel and the range of the guild channels.
constexpr int NPC_CHANNEL_ID = 0xFFFE;
constexpr int FIRST_GUILD_CHANNEL_ID = 10000;
constexpr int LAST_GUILD_CHANNEL_ID = 19999;
