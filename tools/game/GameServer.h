// The loopback game server: on each connection it sends the login challenge,
// reads the game login, decrypts its block with the test key pair and checks
// it, and then plays a script of steps. Each step sends packets in one frame
// and waits for the client commands it expects; client pings are answered on
// the way. A step can end with a sync: the server pings the client and waits
// for the answer, so that everything sent before has been handled by the
// client when the step counts as done. Every mismatch is recorded as a
// failure of the loopback server; nothing blocks longer than its limit.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/codec/FrameCodec.h"
#include "tools/game/ClientCommands.h"
#include "tools/game/GameWire.h"
#include "tools/keys/KeyPair.h"
#include "tools/net/LoopbackServer.h"

namespace tools::game {

// What the game login must carry.
struct TExpectedLogin {
  std::string SessionKey;
  std::string Character;
  uint8_t Gamemaster = 0;
  uint16_t Signature = 0;
  bool CheckSignature = false;
};

// One client command as received: its type and the whole payload (type byte
// first).
struct TCommand {
  uint8_t Type = 0;
  TBytes Payload;
};

// The server's end of one game connection.
class TGameSession {
 public:
  TGameSession(tools::net::TConnection& Connection, tools::net::LoopbackServer& Server,
               const tools::keys::TKeyPair& Key);

  // The challenge in the unencrypted first frame.
  bool SendChallenge(uint32_t Value, uint8_t Byte);
  // Reads and checks the game login against the expected values and the
  // challenge sent; installs its symmetric key. Failures are recorded.
  std::optional<TGameLogin> ReadGameLogin(const TExpectedLogin& Expected);
  // Packets in one encrypted frame.
  bool Send(const std::vector<TBytes>& Packets);
  bool Send(const TBytes& Packet) { return Send(std::vector<TBytes>{Packet}); }
  // Sends raw bytes (frames built by the caller).
  bool SendRaw(const TBytes& Bytes) { return Connection.Send(Bytes); }
  // The next client command other than a ping (pings are answered with a
  // ping answer and counted). Nothing when the client closed or was silent
  // past the limit, or when a frame could not be decoded (recorded).
  std::optional<TCommand> ReadCommand();
  // Reads the next command and checks its type (recorded when it differs).
  std::optional<TCommand> Expect(uint8_t Type);
  // Sends a ping and waits for its answer.
  bool Sync();

  int ClientPings() const { return Pings; }
  const tools::codec::TKey& Key() const { return FrameKey; }
  tools::net::TConnection& Raw() { return Connection; }
  tools::net::LoopbackServer& Server() { return Host; }
  void Fail(const std::string& What) { Host.Fail(What); }

  // When false, client pings are returned by ReadCommand like any command.
  bool AnswerPings = true;

 private:
  tools::net::TConnection& Connection;
  tools::net::LoopbackServer& Host;
  const tools::keys::TKeyPair& KeyPair;
  tools::codec::TKey FrameKey{};
  uint32_t ChallengeValue = 0;
  uint8_t ChallengeByte = 0;
  int Pings = 0;
};

// One step of a script.
struct TStep {
  std::string Name;
  std::vector<TBytes> Packets;                     // sent together in one frame (none: nothing sent)
  std::vector<TCommand> Expected;                  // client commands that must follow, in order (payload compared
                                                   // when not empty)
  bool Sync = true;                                // ping round trip after the step
  bool Hold = false;                               // waits for Go() before it is sent
  std::function<void(TGameSession&)> Action = {};  // runs after the expected commands, before the sync
};

struct TGameScript {
  uint32_t ChallengeValue = 0x5EED0001;
  uint8_t ChallengeByte = 0x42;
  TExpectedLogin Login;
  std::vector<TStep> Steps;
  // After the last step: wait for the client to close (true) or close the
  // connection from the server (false).
  bool WaitForClientClose = false;
};

// A loopback game server that plays Script on every connection.
class TLoopbackGameServer {
 public:
  TLoopbackGameServer(tools::keys::TKeyPair Key, TGameScript Script);

  uint16_t Port() const { return Server->Port(); }
  // Steps completed on the current connection (a step counts once its
  // commands and its sync are done).
  int StepsDone() const { return Done.load(); }
  bool Finished() const { return Server->FinishedCount() > 0; }
  // Waits until a connection has finished; false after TimeoutMs.
  bool WaitFinished(int TimeoutMs) { return Server->WaitFinished(1, TimeoutMs); }
  std::vector<std::string> Failures() { return Server->Failures(); }
  std::vector<std::string> Notes() { return Server->Notes(); }
  // The game login of the last connection, once read.
  std::optional<TGameLogin> LastLogin();
  // Lets the next held step go.
  void Go() { Gate.Open(); }

 private:
  void Play(tools::net::TConnection& Connection);

  tools::keys::TKeyPair Key;
  TGameScript Script;
  std::atomic<int> Done{0};
  tools::net::TGate Gate;
  std::mutex Lock;
  std::optional<TGameLogin> Login;
  std::unique_ptr<tools::net::LoopbackServer> Server;
};

// The payload of a client command with its fields, for TStep::Expected.
TCommand Command(uint8_t Type, const TBytes& Fields = {});
TCommand JoinChannel(uint16_t Channel);
TCommand SetTactics(uint8_t Attack, uint8_t Chase, uint8_t Secure, uint8_t PvpMode);

}  // namespace tools::game
