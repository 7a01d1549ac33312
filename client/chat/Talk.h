// Talk modes of the console and the status line over the map.
#pragma once

// The console's talk modes (the talk command maps them to its wire modes).
enum ETalkMode : int {
  TALK_SAY = 1,
  TALK_WHISPER = 2,
  TALK_YELL = 3,
  TALK_TO_NPC = 4,
  TALK_PRIVATE_MESSAGE = 7,
  TALK_CHANNEL_CALL = 8,
  TALK_CHANNEL_MESSAGE = 9,
  TALK_GAMEMASTER_BROADCAST = 10,
  TALK_GAMEMASTER_CHANNELCALL = 11,
  TALK_GAMEMASTER_MESSAGE = 12,
};

// Channel ids: the NPC channel and the range of the guild channels.
constexpr int NPC_CHANNEL_ID = 0xFFFE;
constexpr int FIRST_GUILD_CHANNEL_ID = 10000;
constexpr int LAST_GUILD_CHANNEL_ID = 19999;

// The status line: a text of fewer than STATUSMESSAGE_LENGTH characters,
// shown while StatusMessageTicks is above 0.
constexpr int STATUSMESSAGE_LENGTH = 512;
extern char StatusMessageText[STATUSMESSAGE_LENGTH];
extern int StatusMessageTicks;

// Shows Message in the status line for 50 timer ticks; null hides the line.
void SetStatusMessage(const char* Message);
