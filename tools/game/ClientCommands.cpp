/*
 * Turns the payloads a client sends into plain structs, and some of those structs into log lines.
 * A decoder looks at the type byte, reads the fields of that type in wire order through a
 * TPayloadReader, and refuses a payload that ends too early or has bytes left over. The reader
 * remembers its first failure and yields zeros or empty values from then on, so decoders read
 * straight through and test once at the end. The game login also has an encrypted block, which a
 * second reader goes through after decryption. The Describe functions expect a struct that the
 * matching decoder filled.
 */
#include "tools/game/ClientCommands.h"

#include <algorithm>

#include "platform/Compiler.h"

namespace tools::game {

// Tests that Count more bytes are there but does not move Position; the caller does that after its
// read. Once Failed is set, even a request for zero bytes is refused.
bool TPayloadReader::Take(size_t Count) {
  // Subtracting keeps a huge Count from overflowing, as Position + Count could. It needs Position
  // <= Data.size(), so a decoder that starts its reader at 1 first refuses an empty payload.
  if (Failed || Data.size() - Position < Count) {
    Failed = true;
    return false;
  }
  return true;
}

uint8_t TPayloadReader::U8() {
  if (!Take(1)) return 0;
  return Data[Position++];
}

uint16_t TPayloadReader::U16() {
  if (!Take(2)) return 0;
  // Low byte first: 2C 01 gives 0x012C, which is 300.
  const auto Value = static_cast<uint16_t>(Data[Position] | (Data[Position + 1] << 8));
  Position += 2;
  return Value;
}

uint32_t TPayloadReader::U32() {
  if (!Take(4)) return 0;
  uint32_t Value = 0;
  // Goes from the last byte down to the first, so the first ends up lowest: 11 00 00 10 gives
  // 0x10000011.
  for (int I = 3; I >= 0; --I) Value = (Value << 8) | Data[Position + static_cast<size_t>(I)];
  Position += 4;
  return Value;
}

std::string TPayloadReader::String() {
  // A length that cannot be read comes back as 0, but Failed is then set, so Take(0) fails too and
  // the result is empty. An empty string alone therefore does not tell a failure from a zero
  // length; Ok() does.
  const uint16_t Length = U16();
  if (!Take(Length)) return {};
  std::string Text(Data.begin() + static_cast<std::ptrdiff_t>(Position),
                   Data.begin() + static_cast<std::ptrdiff_t>(Position + Length));
  Position += Length;
  return Text;
}

// Gives exactly Count bytes or none, never a part of them.
TBytes TPayloadReader::Bytes(size_t Count) {
  if (!Take(Count)) return {};
  TBytes Out(Data.begin() + static_cast<std::ptrdiff_t>(Position),
             Data.begin() + static_cast<std::ptrdiff_t>(Position + Count));
  Position += Count;
  return Out;
}

std::optional<TGameLogin> DecodeGameLogin(const TBytes& Payload, const tools::keys::TKeyPair& Key, std::string* Error) {
  // Error may be null when the caller needs no reason. It is written only on failure, so a
  // successful call leaves its old text in place.
  auto Fail = [Error](const char* Text) {
    if (Error != nullptr) *Error = Text;
    return std::nullopt;
  };
  TPayloadReader Reader(Payload);
  if (Reader.U8() != CMD_GAME_LOGIN) return Fail("not a game login");
  TGameLogin Login;
  Login.OperatingSystem = Reader.U16();
  Login.ProtocolVersion = Reader.U16();
  Login.ClientVersion = Reader.U32();
  Login.Signature = Reader.U16();
  Login.Zero = Reader.U8();
  const TBytes Encrypted = Reader.Bytes(128);
  // Must come before the copy: only after this test is Encrypted known to hold all 128 bytes and
  // not to be the empty result of a failed read.
  if (!Reader.AtEnd()) return Fail("game login is not 144 bytes");
  tools::keys::TBlock Block{};
  std::copy(Encrypted.begin(), Encrypted.end(), Block.begin());
  tools::keys::TBlock Plain = tools::keys::DecryptBlock(Key, Block);
  // The reader keeps a reference to its bytes, not a copy, so the decrypted block needs a named
  // vector that lives as long as Inner.
  const TBytes PlainBytes(Plain.begin(), Plain.end());
  Plain.fill(0);
  TPayloadReader Inner(PlainBytes);
  // Handed on as read, like Zero above; whether the value is acceptable is left to the caller.
  Login.BlockZero = Inner.U8();
  const TBytes KeyBytes = Inner.Bytes(16);
  // After a failed read KeyBytes is empty and Key keeps its zeros; the Ok() test below then
  // refuses the login.
  if (Inner.Ok()) std::copy(KeyBytes.begin(), KeyBytes.end(), Login.Key.begin());
  Login.Gamemaster = Inner.U8();
  Login.SessionKey = Inner.String();
  Login.Character = Inner.String();
  Login.ChallengeValue = Inner.U32();
  Login.ChallengeByte = Inner.U8();
  // Tests Ok() and not AtEnd(), since the block has a fixed size and its content does not. The
  // fixed fields and the two string lengths take 27 bytes, the strings take what they need, and
  // bytes after them are ignored.
  if (!Inner.Ok()) return Fail("the block's fields run past its end");
  return Login;
}

std::optional<TModalDialogAnswer> DecodeModalDialogAnswer(const TBytes& Payload) {
  TPayloadReader Reader(Payload);
  // An empty payload needs no test of its own: U8() yields 0, which is not this type.
  if (Reader.U8() != CMD_MODAL_DIALOG_ANSWER) return std::nullopt;
  TModalDialogAnswer Answer;
  Answer.Dialog = Reader.U32();
  Answer.Button = Reader.U8();
  Answer.Choice = Reader.U8();
  if (!Reader.AtEnd()) return std::nullopt;
  return Answer;
}

std::optional<TStoreCommand> DecodeStoreCommand(const TBytes& Payload) {
  // Payload[0] is read directly and the reader starts at 1, so an empty payload must be gone
  // before both.
  if (Payload.empty()) return std::nullopt;
  TPayloadReader Reader(Payload, 1);
  TStoreCommand Command;
  Command.Type = Payload[0];
  switch (Command.Type) {
    case CMD_OPEN_SHOP:
    case CMD_SHOP_OFFERS:
      Command.Byte = Reader.U8();
      Command.Text = Reader.String();
      break;
    case CMD_BUY_SHOP_OFFER:
      Command.Number = Reader.U32();
      Command.Byte = Reader.U8();
      // The kind decides the layout: 1 brings a name. After any other kind the command ends here,
      // and a string that follows is left over and gets the payload refused.
      if (Command.Byte == 1) Command.Text = Reader.String();
      break;
    case CMD_OPEN_HISTORY: Command.Byte = Reader.U8(); break;
    case CMD_HISTORY_PAGE:
      Command.Number = Reader.U32();
      Command.Byte = Reader.U8();
      break;
    case CMD_TRANSFER_COINS:
      Command.Text = Reader.String();
      Command.Number = Reader.U32();
      break;
    // The same two fields as a history page, but with the byte before the number.
    case CMD_SELECT_SHOP_OFFER:
      Command.Byte = Reader.U8();
      Command.Number = Reader.U32();
      break;
    default: return std::nullopt;
  }
  // One test for both errors: a read past the end has set Failed, and surplus bytes leave Position
  // short of the end.
  if (!Reader.AtEnd()) return std::nullopt;
  return Command;
}

namespace {

// This and IsPrivateTalk decide which extra field a talk command has, a channel or a name. No mode
// is in both, so there is at most one. The decoder and the log line share them and so agree on the
// fields.
bool IsChannelTalk(uint8_t Mode) {
  return Mode == WIRE_TALK_CHANNEL_CALL || Mode == WIRE_TALK_GAMEMASTER_CHANNELCALL ||
         Mode == WIRE_TALK_GUILD_CHANNEL || Mode == WIRE_TALK_CHANNEL;
}

bool IsPrivateTalk(uint8_t Mode) { return Mode == WIRE_TALK_PRIVATE || Mode == WIRE_TALK_GAMEMASTER_PRIVATE; }

// Also the list of accepted modes: DecodeChatCommand refuses a mode that gets null here, so a new
// mode needs a case in this switch.
const char* TalkModeName(uint8_t Mode) {
  switch (Mode) {
    case WIRE_TALK_SAY: return "say";
    case WIRE_TALK_WHISPER: return "whisper";
    case WIRE_TALK_YELL: return "yell";
    case WIRE_TALK_PRIVATE: return "private";
    case WIRE_TALK_CHANNEL_CALL: return "channel call";
    case WIRE_TALK_TO_NPC: return "to npc";
    case WIRE_TALK_BROADCAST: return "broadcast";
    case WIRE_TALK_GAMEMASTER_CHANNELCALL: return "gamemaster channel call";
    case WIRE_TALK_GAMEMASTER_PRIVATE: return "gamemaster private";
    case WIRE_TALK_GUILD_CHANNEL: return "guild channel";
    case WIRE_TALK_CHANNEL: return "channel";
    default: return nullptr;
  }
}

}  // namespace

std::optional<TChatCommand> DecodeChatCommand(const TBytes& Payload) {
  TPayloadReader In(Payload);
  TChatCommand Command;
  Command.Type = In.U8();
  switch (Command.Type) {
    case CMD_TALK:
      Command.Mode = In.U8();
      // Tested before reading on, because the fields that follow depend on the mode. It also keeps
      // unknown modes away from DescribeChatCommand.
      if (TalkModeName(Command.Mode) == nullptr) return std::nullopt;
      if (IsPrivateTalk(Command.Mode)) Command.Name = In.String();
      if (IsChannelTalk(Command.Mode)) Command.Channel = In.U16();
      Command.Text = In.String();
      break;
    // These four consist of the type byte alone; AtEnd() below refuses them with anything after
    // it.
    case CMD_REQUEST_CHANNELS:
    case CMD_EDIT_GUILD_MESSAGE:
    case CMD_OPEN_OWN_CHANNEL:
    case CMD_CLOSE_NPC_CHANNEL: break;
    case CMD_JOIN_CHANNEL:
    case CMD_LEAVE_CHANNEL: Command.Channel = In.U16(); break;
    case CMD_GUILD_MESSAGE: Command.Text = In.String(); break;
    case CMD_EDIT_BUDDY:
      Command.Character = In.U32();
      Command.Text = In.String();
      Command.Icon = In.U32();
      Command.Notify = In.U8();
      break;
    case CMD_OPEN_PRIVATE_CHANNEL:
    case CMD_ADD_BUDDY: Command.Name = In.String(); break;
    case CMD_INVITE_TO_CHANNEL:
    case CMD_EXCLUDE_FROM_CHANNEL:
      Command.Name = In.String();
      Command.Channel = In.U16();
      break;
    case CMD_THANK_YOU: Command.Statement = In.U32(); break;
    default: return std::nullopt;
  }
  if (!In.AtEnd()) return std::nullopt;
  return Command;
}

std::string DescribeChatCommand(const TChatCommand& Command) {
  const std::string Quoted = "\"" + Command.Text + "\"";
  const std::string Channel = std::to_string(Command.Channel);
  switch (Command.Type) {
    case CMD_TALK: {
      // TalkModeName must not return null here, as a null pointer cannot be appended to a string.
      // A command from DecodeChatCommand meets this.
      std::string Line = std::string("talk ") + TalkModeName(Command.Mode);
      if (IsPrivateTalk(Command.Mode)) Line += " to " + Command.Name;
      if (IsChannelTalk(Command.Mode)) Line += " in " + Channel;
      return Line + " " + Quoted;
    }
    case CMD_REQUEST_CHANNELS: return "request channels";
    case CMD_EDIT_GUILD_MESSAGE: return "edit guild message";
    case CMD_CLOSE_NPC_CHANNEL: return "close npc channel";
    case CMD_OPEN_OWN_CHANNEL: return "open own channel";
    case CMD_JOIN_CHANNEL: return "join channel " + Channel;
    case CMD_LEAVE_CHANNEL: return "leave channel " + Channel;
    case CMD_GUILD_MESSAGE: return "guild message " + Quoted;
    case CMD_EDIT_BUDDY:
      return "edit buddy " + std::to_string(Command.Character) + " " + Quoted + " icon " +
             std::to_string(Command.Icon) + (Command.Notify != 0 ? " notify" : "");
    case CMD_OPEN_PRIVATE_CHANNEL: return "open private channel " + Command.Name;
    case CMD_ADD_BUDDY: return "add buddy " + Command.Name;
    case CMD_INVITE_TO_CHANNEL: return "invite " + Command.Name + " to " + Channel;
    case CMD_EXCLUDE_FROM_CHANNEL: return "exclude " + Command.Name + " from " + Channel;
    case CMD_THANK_YOU: return "thank you " + std::to_string(Command.Statement);
    // A uint8_t goes to std::to_string as a number, so type 0x14 reads "command 20".
    default: return "command " + std::to_string(Command.Type);
  }
}

}  // namespace tools::game

namespace tools::game {

namespace {

// Takes five bytes. Separate statements fix the order x, y, z. A short payload gives zeros here
// and is refused by the caller's AtEnd().
TWirePlace ReadPlace(TPayloadReader& In) {
  TWirePlace P;
  P.X = In.U16();
  P.Y = In.U16();
  P.Z = In.U8();
  return P;
}

std::string PlaceText(const TWirePlace& P) {
  // GCC 12 reports an overlapping copy of 2^63 bytes inside std::string
  // here (a false -Wrestrict of its string code); the copy is a few bytes.
  ORVEK_GCC_IGNORE("-Wrestrict")
  return "(" + std::to_string(P.X) + "," + std::to_string(P.Y) + "," + std::to_string(P.Z) + ")";
  ORVEK_GCC_RESTORE
}

}  // namespace

std::optional<TObjectCommand> DecodeObjectCommand(const TBytes& Payload) {
  TPayloadReader In(Payload);
  TObjectCommand C;
  C.Type = In.U8();
  // The eight bytes that name an object, shared by seven commands: FF FF 40 00 02 6F 00 02 is
  // place (65535,64,2), type 111, stack position 2.
  const auto Object = [&] {
    C.From = ReadPlace(In);
    C.ObjectType = In.U16();
    C.StackPos = In.U8();
  };
  switch (C.Type) {
    case CMD_MOVE_OBJECT:
      Object();
      C.To = ReadPlace(In);
      C.Count = In.U8();
      break;
    case CMD_TRADE_REQUEST:
      Object();
      C.Creature = In.U32();
      break;
    // One layout cut off at three lengths, type byte included: the look ends after the ware's data
    // (4 bytes), a sale adds a count and one flag (6), a purchase a second flag (7).
    case CMD_LOOK_AT_NPC_WARE:
    case CMD_BUY_FROM_NPC:
    case CMD_SELL_TO_NPC:
      C.ObjectType = In.U16();
      C.Data = In.U8();
      if (C.Type == CMD_LOOK_AT_NPC_WARE) break;
      C.Count = In.U8();
      C.Flags[0] = In.U8();
      if (C.Type == CMD_BUY_FROM_NPC) C.Flags[1] = In.U8();
      break;
    case CMD_CLOSE_NPC_TRADE: break;
    case CMD_LOOK_IN_TRADE:
      C.Container = In.U8();
      C.Count = In.U8();
      break;
    case CMD_ACCEPT_TRADE:
    case CMD_CLOSE_TRADE: break;
    case CMD_USE_OBJECT:
      Object();
      C.Count = In.U8();
      break;
    case CMD_USE_WITH_OBJECT:
      Object();
      C.To = ReadPlace(In);
      C.TargetType = In.U16();
      C.TargetStackPos = In.U8();
      break;
    case CMD_USE_ON_CREATURE:
      Object();
      C.Creature = In.U32();
      break;
    case CMD_TURN_OBJECT:
    case CMD_LOOK_AT_OBJECT: Object(); break;
    case CMD_CLOSE_CONTAINER:
    case CMD_CONTAINER_UP: C.Container = In.U8(); break;
    case CMD_LOOK_AT_CREATURE: C.Creature = In.U32(); break;
    case CMD_ATTACK:
    case CMD_FOLLOW:
      C.Creature = In.U32();
      // Not stored, but it has to be consumed: four bytes left over would make AtEnd() refuse the
      // command.
      In.U32();  // the target sequence number
      break;
    case CMD_CONTAINER_PAGE:
      C.Container = In.U8();
      C.Index = In.U16();
      break;
    default: return std::nullopt;
  }
  if (!In.AtEnd()) return std::nullopt;
  return C;
}

std::string DescribeObjectCommand(const TObjectCommand& C) {
  // Object and Ware are built for every type, even where the command lacks those fields; they then
  // hold zeros and the case below does not use them.
  const std::string Object = PlaceText(C.From) + " " + std::to_string(C.ObjectType) + "/" + std::to_string(C.StackPos);
  const std::string Ware = std::to_string(C.ObjectType) + "/" + std::to_string(C.Data);
  switch (C.Type) {
    case CMD_MOVE_OBJECT: return "move " + Object + " to " + PlaceText(C.To) + " x" + std::to_string(C.Count);
    case CMD_TRADE_REQUEST: return "trade " + Object + " with " + std::to_string(C.Creature);
    case CMD_LOOK_AT_NPC_WARE: return "look at ware " + Ware;
    case CMD_BUY_FROM_NPC:
      return "buy " + Ware + " x" + std::to_string(C.Count) + " ignore capacity " + std::to_string(C.Flags[0]) +
             " backpacks " + std::to_string(C.Flags[1]);
    case CMD_SELL_TO_NPC:
      return "sell " + Ware + " x" + std::to_string(C.Count) + " keep equipped " + std::to_string(C.Flags[0]);
    case CMD_CLOSE_NPC_TRADE: return "close npc trade";
    case CMD_LOOK_IN_TRADE: return "look in trade " + std::to_string(C.Container) + " " + std::to_string(C.Count);
    case CMD_ACCEPT_TRADE: return "accept trade";
    case CMD_CLOSE_TRADE: return "close trade";
    case CMD_USE_OBJECT: return "use " + Object + " in window " + std::to_string(C.Count);
    case CMD_USE_WITH_OBJECT:
      return "use " + Object + " with " + PlaceText(C.To) + " " + std::to_string(C.TargetType) + "/" +
             std::to_string(C.TargetStackPos);
    case CMD_USE_ON_CREATURE: return "use " + Object + " on " + std::to_string(C.Creature);
    case CMD_TURN_OBJECT: return "turn " + Object;
    case CMD_LOOK_AT_OBJECT: return "look " + Object;
    case CMD_CLOSE_CONTAINER: return "close container " + std::to_string(C.Container);
    case CMD_CONTAINER_UP: return "container up " + std::to_string(C.Container);
    case CMD_LOOK_AT_CREATURE: return "look at creature " + std::to_string(C.Creature);
    case CMD_ATTACK: return "attack " + std::to_string(C.Creature);
    case CMD_FOLLOW: return "follow " + std::to_string(C.Creature);
    case CMD_CONTAINER_PAGE: return "container page " + std::to_string(C.Container) + " " + std::to_string(C.Index);
    default: return "command " + std::to_string(C.Type);
  }
}

std::optional<TTextCommand> DecodeTextCommand(const TBytes& Payload) {
  TPayloadReader In(Payload);
  TTextCommand Command;
  Command.Type = In.U8();
  // A list has one more byte, its type, ahead of the id and text that both commands share.
  if (Command.Type == CMD_EDIT_LIST)
    Command.ListType = In.U8();
  else if (Command.Type != CMD_EDIT_TEXT)
    return std::nullopt;
  Command.Id = In.U32();
  Command.Text = In.String();
  if (!In.AtEnd()) return std::nullopt;
  return Command;
}

std::optional<uint16_t> DecodeQuestLineRequest(const TBytes& Payload) {
  TPayloadReader In(Payload);
  if (In.U8() != CMD_REQUEST_QUEST_LINE) return std::nullopt;
  const uint16_t Quest = In.U16();
  if (!In.AtEnd()) return std::nullopt;
  // Quest 0 is a valid result, so callers must test the optional and not the number.
  return Quest;
}

}  // namespace tools::game

namespace tools::game {

std::optional<TMarketCommand> DecodeMarketCommand(const TBytes& Payload) {
  // Needed for the same reason as in DecodeStoreCommand: the type is taken from Payload[0] and the
  // reader starts behind it.
  if (Payload.empty()) return std::nullopt;
  TPayloadReader Reader(Payload, 1);
  TMarketCommand Command;
  Command.Type = Payload[0];
  switch (Command.Type) {
    case CMD_LEAVE_MARKET: break;
    case CMD_BROWSE_MARKET: Command.Request = Reader.U16(); break;
    case CMD_CREATE_MARKET_OFFER: {
      Command.Kind = Reader.U8();
      Command.ObjectType = Reader.U16();
      Command.Amount = Reader.U16();
      Command.Price = Reader.U32();
      const uint8_t Anonymous = Reader.U8();
      // Anonymous is read as a byte so that 2 and above can be refused before it becomes a bool.
      // Fields missing from a short payload are 0 and pass here; AtEnd() catches them below.
      if (Command.Kind > 1 || Anonymous > 1) return std::nullopt;
      Command.Anonymous = Anonymous == 1;
      break;
    }
    case CMD_CANCEL_MARKET_OFFER:
    case CMD_ACCEPT_MARKET_OFFER:
      Command.Timestamp = Reader.U32();
      Command.Counter = Reader.U16();
      // Both commands name the offer by timestamp and counter, 7 bytes with the type. Accepting
      // adds the amount, which makes 9.
      if (Command.Type == CMD_ACCEPT_MARKET_OFFER) Command.Amount = Reader.U16();
      break;
    default: return std::nullopt;
  }
  if (!Reader.AtEnd()) return std::nullopt;
  return Command;
}

std::string DescribeMarketCommand(const TMarketCommand& C) {
  const std::string Id = std::to_string(C.Timestamp) + "/" + std::to_string(C.Counter);
  switch (C.Type) {
    case CMD_LEAVE_MARKET: return "leave market";
    case CMD_BROWSE_MARKET: return "browse market " + std::to_string(C.Request);
    case CMD_CREATE_MARKET_OFFER:
      // Any kind but 0 reads as "sell", which fits because the decoder lets only 0 and 1 through.
      return std::string("create ") + (C.Kind == 0 ? "buy" : "sell") + " offer " + std::to_string(C.ObjectType) + " x" +
             std::to_string(C.Amount) + " at " + std::to_string(C.Price) + (C.Anonymous ? " anonymous" : "");
    case CMD_CANCEL_MARKET_OFFER: return "cancel offer " + Id;
    case CMD_ACCEPT_MARKET_OFFER: return "accept offer " + Id + " x" + std::to_string(C.Amount);
    default: return "command " + std::to_string(C.Type);
  }
}

}  // namespace tools::game
