/*
 * Plays the server's side of a scripted game connection and records whatever the client gets
 * wrong. A session must send its challenge first, then read the login that echoes it and brings
 * the symmetric key; encrypted frames in both directions use that key from then on. The scripted
 * server runs this order on each connection, then walks the steps, sending packets and reading the
 * expected commands through the session. Failures go to the loopback server, while step progress
 * and the last login are kept for callers outside the connection.
 */
#include "tools/game/GameServer.h"

#include <sstream>

#include "platform/Compiler.h"

namespace tools::game {

namespace codec = tools::codec;

namespace {

// Puts a space before each byte and pads nothing, so {0x1e, 5} gives " 1e 5"; messages therefore
// append it directly to a word. Without the cast to int the bytes would print as characters.
std::string Hex(const TBytes& Bytes) {
  std::ostringstream Out;
  Out << std::hex;
  for (uint8_t B : Bytes) Out << ' ' << static_cast<int>(B);
  return Out.str();
}

}  // namespace

TGameSession::TGameSession(tools::net::TConnection& Connection, tools::net::LoopbackServer& Server,
                           const tools::keys::TKeyPair& Key)
    : Connection(Connection), Host(Server), KeyPair(Key) {}

// Keeps both values before sending, since ReadGameLogin compares the client's echo with them.
bool TGameSession::SendChallenge(uint32_t Value, uint8_t Byte) {
  ChallengeValue = Value;
  ChallengeByte = Byte;
  return Connection.Send(codec::EncodeUnencryptedFrame(LoginChallenge(Value, Byte)));
}

std::optional<TGameLogin> TGameSession::ReadGameLogin(const TExpectedLogin& Expected) {
  auto Frame = Connection.ReadFrame();
  if (!Frame) {
    Fail("no game login arrived");
    return std::nullopt;
  }
  auto Decoded = codec::DecodePlainFrame(*Frame);
  if (!Decoded.Frame) {
    Fail("game login frame: " + Decoded.Error);
    return std::nullopt;
  }
  std::string Error;
  auto Login = DecodeGameLogin(Decoded.Frame->Payload, KeyPair, &Error);
  if (!Login) {
    Fail("game login: " + Error);
    return std::nullopt;
  }
  // A failed check is recorded but does not stop the reading: a login with a wrong session key is
  // still returned and its key installed. Only a missing or undecodable login gives nothing.
  auto Check = [this](bool Holds, const std::string& What) {
    if (!Holds) Fail("game login: " + What);
  };
  Check(Login->OperatingSystem == 2, "operating system");
  Check(Login->ProtocolVersion == 1100, "protocol version");
  Check(Login->ClientVersion == 1100, "client version");
  Check(Login->Zero == 0, "zero byte");
  Check(!Expected.CheckSignature || Login->Signature == Expected.Signature, "object-type signature");
  Check(Login->BlockZero == 0, "the block's first byte");
  Check(Login->Gamemaster == Expected.Gamemaster, "gamemaster byte");
  Check(Login->SessionKey == Expected.SessionKey, "session key");
  Check(Login->Character == Expected.Character, "character '" + Login->Character + "'");
  Check(Login->ChallengeValue == ChallengeValue, "challenge value");
  Check(Login->ChallengeByte == ChallengeByte, "challenge byte");
  FrameKey = codec::KeyFromBytes(Login->Key.data());
  return Login;
}

// Joins the packets back to back with no separator. An empty list would still send a frame, so
// Play skips the call for steps without packets.
bool TGameSession::Send(const std::vector<TBytes>& Packets) {
  TBytes Payload;
  for (const TBytes& P : Packets) Payload.insert(Payload.end(), P.begin(), P.end());
  return Connection.Send(codec::EncodeFrame(FrameKey, Payload));
}

std::optional<TCommand> TGameSession::ReadCommand() {
  for (;;) {
    auto Frame = Connection.ReadFrame();
    if (!Frame) return std::nullopt;
    auto Decoded = codec::DecodeFrame(FrameKey, *Frame);
    if (!Decoded.Frame) {
      Fail("client frame: " + Decoded.Error);
      return std::nullopt;
    }
    TCommand Command;
    Command.Payload = std::move(Decoded.Frame->Payload);
    if (Command.Payload.empty()) {
      Fail("client frame without a command");
      return std::nullopt;
    }
    Command.Type = Command.Payload[0];
    // Only a bare ping, one byte long, is answered here; one with extra bytes goes to the caller
    // as a command. Pings are answered only while a caller is reading.
    if (AnswerPings && Command.Type == CMD_PING && Command.Payload.size() == 1) {
      ++Pings;
      if (!Send(PingBack())) return std::nullopt;
      continue;
    }
    return Command;
  }
}

std::optional<TCommand> TGameSession::Expect(uint8_t Type) {
  auto Got = ReadCommand();
  if (!Got) {
    Fail("expected command " + std::to_string(Type) + ", got nothing");
    return std::nullopt;
  }
  // Nothing is skipped or put back: a different command arriving first is consumed and fails the
  // wait.
  if (Got->Type != Type) {
    Fail("expected command " + std::to_string(Type) + ", got" + Hex(Got->Payload));
    return std::nullopt;
  }
  return Got;
}

// Any command other than a ping that arrives before the answer fails the sync, so a step must list
// all commands its packets provoke.
bool TGameSession::Sync() {
  if (!Send(Ping())) return false;
  auto Answer = Expect(CMD_PING_BACK);
  return Answer && Answer->Payload.size() == 1;
}

TLoopbackGameServer::TLoopbackGameServer(tools::keys::TKeyPair KeyPair, TGameScript GameScript)
    : Key(std::move(KeyPair)), Script(std::move(GameScript)) {
  // Created last, once the key and script that Play reads are in place.
  Server = std::make_unique<tools::net::LoopbackServer>(
      [this](tools::net::TConnection& Connection, int) { Play(Connection); });
}

std::optional<TGameLogin> TLoopbackGameServer::LastLogin() {
  std::lock_guard<std::mutex> Guard(Lock);
  return Login;
}

void TLoopbackGameServer::Play(tools::net::TConnection& Connection) {
  Done = 0;
  TGameSession Session(Connection, *Server, Key);
  if (!Session.SendChallenge(Script.ChallengeValue, Script.ChallengeByte)) {
    Session.Fail("challenge not sent");
    return;
  }
  auto Read = Session.ReadGameLogin(Script.Login);
  {
    // The lock pairs with LastLogin. A failed read stores nothing, which replaces the login of an
    // earlier connection.
    std::lock_guard<std::mutex> Guard(Lock);
    Login = Read;
  }
  if (!Read) return;
  for (const TStep& Step : Script.Steps) {
    if (Step.Hold && !Gate.Wait()) {
      Session.Fail(Step.Name + ": not released");
      return;
    }
    if (!Step.Packets.empty() && !Session.Send(Step.Packets)) {
      Session.Fail(Step.Name + ": not sent");
      return;
    }
    for (const TCommand& Want : Step.Expected) {
      auto Got = Session.Expect(Want.Type);
      if (!Got) {
        Session.Fail(Step.Name + ": missing command " + std::to_string(Want.Type));
        return;
      }
      // A wanted payload of just the type byte, as Command(Type) builds, matches on type alone.
      // With fields the whole payload must match, but a difference is only recorded and the script
      // goes on.
      if (Want.Payload.size() > 1 && Got->Payload != Want.Payload)
        Session.Fail(Step.Name + ": command" + Hex(Got->Payload) + " instead of" + Hex(Want.Payload));
    }
    if (Step.Action) Step.Action(Session);
    if (Step.Sync && !Session.Sync()) {
      Session.Fail(Step.Name + ": no sync");
      return;
    }
    Server->Record(Step.Name);
    ++Done;
  }
  if (Script.WaitForClientClose && !Connection.WaitForClose()) Session.Fail("client did not close");
}

// The type byte leads the payload as in a received command, so Command(5, {1, 2}) holds 5, 1, 2
// and compares directly.
TCommand Command(uint8_t Type, const TBytes& Fields) {
  TCommand C;
  C.Type = Type;
  C.Payload.push_back(Type);
  // GCC 12 takes the one-byte vector's storage for the destination of the
  // insert and reports a copy past it and a read from nothing (a false
  // -Warray-bounds and -Wstringop-overread); the insert reallocates first.
  ORVEK_GCC_IGNORE("-Warray-bounds")
  ORVEK_GCC_IGNORE("-Wstringop-overread")
  C.Payload.insert(C.Payload.end(), Fields.begin(), Fields.end());
  ORVEK_GCC_RESTORE
  ORVEK_GCC_RESTORE
  return C;
}

TCommand JoinChannel(uint16_t Channel) {
  TBytes Fields;
  codec::PutU16(Fields, Channel);
  return Command(CMD_JOIN_CHANNEL, Fields);
}

TCommand SetTactics(uint8_t Attack, uint8_t Chase, uint8_t Secure, uint8_t PvpMode) {
  return Command(CMD_SET_TACTICS, {Attack, Chase, Secure, PvpMode});
}

}  // namespace tools::game
