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
std::optional<TGameLogin> DecodeGameLogin(const TBytes& Payload, const tools::keys::TKeyPair& Key, std::string* Error);

// The answer to a server dialog (command 0xF9): the dialog, the button and
// the choice; none when the payload is not exactly one answer.
constexpr uint8_t CMD_MODAL_DIALOG_ANSWER = 0xF9;
struct TModalDialogAnswer {
  uint32_t Dialog = 0;
  uint8_t Button = 0;
  uint8_t Choice = 0;
};
std::optional<TModalDialogAnswer> DecodeModalDialogAnswer(const TBytes& Payload);

// The store's commands: open (0xFA: reason, category), offers (0xFB: 0,
// category), buy (0xFC: offer, 0; or offer, 1, name), history (0xFD: page
// size), history page (0xFE: page, page size), gift (0xEF: recipient,
// amount) and offer selection (0xE9: 0, offer). Fields a command lacks stay
// empty; none when the payload is not exactly one such command.
enum : uint8_t {
  CMD_SELECT_SHOP_OFFER = 0xE9,
  CMD_TRANSFER_COINS = 0xEF,
  CMD_OPEN_SHOP = 0xFA,
  CMD_SHOP_OFFERS = 0xFB,
  CMD_BUY_SHOP_OFFER = 0xFC,
  CMD_OPEN_HISTORY = 0xFD,
  CMD_HISTORY_PAGE = 0xFE,
};
struct TStoreCommand {
  uint8_t Type = 0;
  uint8_t Byte = 0;     // reason, 0, the buy's kind, or the page size
  uint32_t Number = 0;  // offer, page or amount
  std::string Text;     // category, new name or recipient
};
std::optional<TStoreCommand> DecodeStoreCommand(const TBytes& Payload);

// The talk, channel and social commands that the console and its menus send.
enum : uint8_t {
  CMD_TALK = 0x96,
  CMD_REQUEST_CHANNELS = 0x97,
  CMD_LEAVE_CHANNEL = 0x99,
  CMD_OPEN_PRIVATE_CHANNEL = 0x9A,
  CMD_EDIT_GUILD_MESSAGE = 0x9B,
  CMD_GUILD_MESSAGE = 0x9C,
  CMD_CLOSE_NPC_CHANNEL = 0x9E,
  CMD_OPEN_OWN_CHANNEL = 0xAA,
  CMD_INVITE_TO_CHANNEL = 0xAB,
  CMD_EXCLUDE_FROM_CHANNEL = 0xAC,
  CMD_ADD_BUDDY = 0xDC,
  CMD_EDIT_BUDDY = 0xDE,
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
  uint16_t Channel = 0;    // talk to a channel, join, leave, invite, exclude
  std::string Name;        // private talk's addressee, open private, invite, exclude, add buddy
  std::string Text;        // talk, guild message, the edited buddy's description
  uint32_t Statement = 0;  // thank you
  uint32_t Character = 0;  // edit buddy: the entry, its icon and notify flag
  uint32_t Icon = 0;
  uint8_t Notify = 0;
};

// Decodes a payload (type byte first) that must be exactly one such command;
// none for another type or a payload that is short or too long.
std::optional<TChatCommand> DecodeChatCommand(const TBytes& Payload);
// One line for a log: "talk say \"hello\"", "leave channel 5" and so on.
std::string DescribeChatCommand(const TChatCommand& Command);

}  // namespace tools::game

namespace tools::game {

// The commands that the side windows and their menus send about objects,
// containers, creatures and trades, with players and NPCs.
enum : uint8_t {
  CMD_MOVE_OBJECT = 0x78,
  CMD_LOOK_AT_NPC_WARE = 0x79,
  CMD_BUY_FROM_NPC = 0x7A,
  CMD_SELL_TO_NPC = 0x7B,
  CMD_CLOSE_NPC_TRADE = 0x7C,
  CMD_TRADE_REQUEST = 0x7D,
  CMD_LOOK_IN_TRADE = 0x7E,
  CMD_ACCEPT_TRADE = 0x7F,
  CMD_CLOSE_TRADE = 0x80,
  CMD_USE_OBJECT = 0x82,
  CMD_USE_WITH_OBJECT = 0x83,
  CMD_USE_ON_CREATURE = 0x84,
  CMD_TURN_OBJECT = 0x85,
  CMD_CLOSE_CONTAINER = 0x87,
  CMD_CONTAINER_UP = 0x88,
  CMD_LOOK_AT_OBJECT = 0x8C,
  CMD_LOOK_AT_CREATURE = 0x8D,
  CMD_ATTACK = 0xA1,
  CMD_FOLLOW = 0xA2,
  CMD_CONTAINER_PAGE = 0xCC,
};

// A place as the commands name it: a map field, or x 0xFFFF for the
// inventory and the containers.
struct TWirePlace {
  uint16_t X = 0;
  uint16_t Y = 0;
  uint8_t Z = 0;
  bool operator==(const TWirePlace&) const = default;
};

// One of those commands with its fields (those it does not carry stay 0).
struct TObjectCommand {
  uint8_t Type = 0;
  TWirePlace From;  // move, use, use with, look, turn, trade request
  uint16_t ObjectType = 0;
  uint8_t StackPos = 0;
  TWirePlace To;  // move, use with
  uint16_t TargetType = 0;
  uint8_t TargetStackPos = 0;
  uint8_t Count = 0;      // move: the count; use: the window index; look in trade: the index
  uint8_t Container = 0;  // close, up, page; look in trade: the side
  uint16_t Index = 0;     // page: the first index
  uint32_t Creature = 0;  // use on creature, look at creature, attack, follow, trade request
  uint8_t Data = 0;       // NPC ware look, buy, sell: the ware's data
  uint8_t Flags[2] = {};  // buy: ignore capacity, with backpacks; sell: keep equipped
};

// Decodes a payload (type byte first) that must be exactly one such
// command; none for another type or a payload that is short or too long.
std::optional<TObjectCommand> DecodeObjectCommand(const TBytes& Payload);
// One line for a log: "move (65535,64,2) 111/2 to (100,100,7) x1" and so on.
std::string DescribeObjectCommand(const TObjectCommand& Command);

// The texts that the text dialogs send back: an object's text (0x89: the
// text's id, the text) and a list (0x8A: the list type, its id, the text).
enum : uint8_t {
  CMD_EDIT_TEXT = 0x89,
  CMD_EDIT_LIST = 0x8A,
};
struct TTextCommand {
  uint8_t Type = 0;
  uint8_t ListType = 0;
  uint32_t Id = 0;
  std::string Text;
};
// None for another type or a payload that is not exactly one such command.
std::optional<TTextCommand> DecodeTextCommand(const TBytes& Payload);
// The quest line asked for (0xF1: the quest's u16 id); none otherwise.
std::optional<uint16_t> DecodeQuestLineRequest(const TBytes& Payload);

}  // namespace tools::game

namespace tools::game {

// The market's commands: leave (0xF4), browse (0xF5: the request, an
// object type or 0xFFFE / 0xFFFF), create (0xF6: kind 0 buy or 1 sell,
// type, amount, price, anonymous), cancel (0xF7: the offer id) and accept
// (0xF8: the offer id, amount).
enum : uint8_t {
  CMD_LEAVE_MARKET = 0xF4,
  CMD_BROWSE_MARKET = 0xF5,
  CMD_CREATE_MARKET_OFFER = 0xF6,
  CMD_CANCEL_MARKET_OFFER = 0xF7,
  CMD_ACCEPT_MARKET_OFFER = 0xF8,
};
struct TMarketCommand {
  uint8_t Type = 0;
  uint16_t Request = 0;     // browse
  uint8_t Kind = 0;         // create
  uint16_t ObjectType = 0;  // create
  uint16_t Amount = 0;      // create, accept
  uint32_t Price = 0;       // create
  bool Anonymous = false;   // create
  uint32_t Timestamp = 0;   // cancel, accept
  uint16_t Counter = 0;     // cancel, accept
};
// Decodes a payload (type byte first) that must be exactly one such
// command; none for another type or a payload that is short or too long.
std::optional<TMarketCommand> DecodeMarketCommand(const TBytes& Payload);
// One line for a log: "browse market 3031", "accept offer 1700000000/1 x5".
std::string DescribeMarketCommand(const TMarketCommand& Command);

}  // namespace tools::game
