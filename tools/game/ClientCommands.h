// Readers of what the client sends to a game server, independent of the
// client's code: a bounded payload reader and the decoding of the game login
// with its public-key block.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/keys/KeyPair.h"

namespace tools::game {

using TBytes = std::vector<uint8_t>;

// Client command types the game server checks.
enum : uint8_t {
  CMD_GAME_LOGIN = 0x0A,
  CMD_ENTER_WORLD = 0x0F,
  CMD_LOGOUT = 0x14,
  CMD_PING = 0x1D,
  CMD_PING_BACK = 0x1E,
  CMD_PERFORMANCE_REPORT = 0x1F,
  CMD_JOIN_CHANNEL = 0x98,
  CMD_SET_TACTICS = 0xA0,
  CMD_STOP = 0xBE,
  CMD_BUG_REPORT = 0xE6,
  CMD_ERROR_REPORT = 0xE8,
  CMD_REQUEST_QUEST_LOG = 0xF0,
  CMD_REQUEST_QUEST_LINE = 0xF1,
  CMD_RULE_VIOLATION = 0xF2,
};

// Reads little-endian fields; a read past the end sets Failed and yields 0.
class TPayloadReader {
 public:
  explicit TPayloadReader(const TBytes& Payload, size_t Start = 0) : Data(Payload), Position(Start) {}
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  std::string String();
  TBytes Bytes(size_t Count);
  size_t Remaining() const { return Failed ? 0 : Data.size() - Position; }
  size_t Offset() const { return Position; }
  bool Ok() const { return !Failed; }
  // True when everything was read and nothing is left.
  bool AtEnd() const { return !Failed && Position == Data.size(); }

 private:
  bool Take(size_t Count);
  const TBytes& Data;
  size_t Position;
  bool Failed = false;
};

struct TGameLogin {
  uint16_t OperatingSystem = 0;
  uint16_t ProtocolVersion = 0;
  uint32_t ClientVersion = 0;
  uint16_t Signature = 0;
  uint8_t Zero = 0;
  // The decrypted block.
  uint8_t BlockZero = 0;
  std::array<uint8_t, 16> Key{};
  uint8_t Gamemaster = 0;
  std::string SessionKey;
  std::string Character;
  uint32_t ChallengeValue = 0;
  uint8_t ChallengeByte = 0;
};

// Decodes the game login's payload (type byte first). Error names what is
// wrong when it cannot be decoded.
std::optional<TGameLogin> DecodeGameLogin(const TBytes& Payload, const tools::keys::TKeyPair& Key,
                                          std::string* Error);

// The answer to a server dialog (command 0xF9): the dialog, the button and
// the choice; none when the payload is not exactly one answer.
constexpr uint8_t CMD_MODAL_DIALOG_ANSWER = 0xF9;
struct TModalDialogAnswer {
  uint32_t Dialog = 0;
  uint8_t Button = 0;
  uint8_t Choice = 0;
};
std::optional<TModalDialogAnswer> DecodeModalDialogAnswer(const TBytes& Payload);

// The talk, channel and social commands that the console and its menus send.
enum : uint8_t {
  CMD_TALK = 0x96,
  CMD_REQUEST_CHANNELS = 0x97,
  CMD_LEAVE_CHANNEL = 0x99,
  CMD_OPEN_PRIVATE_CHANNEL = 0x9A,
  CMD_EDIT_GUILD_MESSAGE = 0x9B,
  CMD_CLOSE_NPC_CHANNEL = 0x9E,
  CMD_INVITE_TO_CHANNEL = 0xAB,
  CMD_EXCLUDE_FROM_CHANNEL = 0xAC,
  CMD_ADD_BUDDY = 0xDC,
  CMD_THANK_YOU = 0xE7,
};

// The talk command's wire modes.
enum : uint8_t {
  WIRE_TALK_SAY = 1,
  WIRE_TALK_WHISPER = 2,
  WIRE_TALK_YELL = 3,
  WIRE_TALK_PRIVATE = 5,
  WIRE_TALK_CHANNEL_CALL = 7,
  WIRE_TALK_TO_NPC = 12,
  WIRE_TALK_BROADCAST = 13,
  WIRE_TALK_GAMEMASTER_CHANNELCALL = 14,
  WIRE_TALK_GAMEMASTER_PRIVATE = 16,
  WIRE_TALK_GUILD_CHANNEL = 33,
  WIRE_TALK_CHANNEL = 35,
};

// One of those commands with its fields (those it does not carry stay 0 or
// empty).
struct TChatCommand {
  uint8_t Type = 0;
  uint8_t Mode = 0;        // talk: the wire mode
  uint16_t Channel = 0;    // talk to a channel, leave, invite, exclude
  std::string Name;        // private talk's addressee, open private, invite, exclude, add buddy
  std::string Text;        // talk
  uint32_t Statement = 0;  // thank you
};

// Decodes a payload (type byte first) that must be exactly one such command;
// none for another type or a payload that is short or too long.
std::optional<TChatCommand> DecodeChatCommand(const TBytes& Payload);
// One line for a log: "talk say \"hello\"", "leave channel 5" and so on.
std::string DescribeChatCommand(const TChatCommand& Command);

}  // namespace tools::game
