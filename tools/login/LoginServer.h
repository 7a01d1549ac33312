// A loopback login server for tests and the demo, written independently of
// the client: it reads the login request with the tools' frame codec,
// decrypts its two public-key blocks with the test private key, checks every
// field against what the test expects, and answers with a scripted scenario
// of packets in frames encrypted with the key the request carried.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/codec/FrameCodec.h"
#include "tools/keys/KeyPair.h"
#include "tools/net/LoopbackServer.h"

namespace tools::login {

using TBytes = std::vector<uint8_t>;

constexpr int SYSTEM_INFORMATION_SIZE = 47;

// Patch file numbers of the patch packets.
constexpr uint8_t PATCH_EXECUTABLE_NUMBER = 0;
constexpr uint8_t PATCH_OBJECTDATA_NUMBER = 1;
constexpr uint8_t PATCH_SPRITES_NUMBER = 2;
constexpr uint8_t PATCH_PICTURES_NUMBER = 3;
constexpr uint8_t PATCH_PATCHER_NUMBER = 4;

// The login request (0x01) as it arrived, its blocks decrypted.
struct TLoginRequest {
  uint16_t OperatingSystem = 0;
  uint16_t ProtocolVersion = 0;
  uint32_t ClientVersion = 0;
  uint32_t ObjectTypeSignature = 0;
  uint32_t SpriteSignature = 0;
  uint32_t PictureSignature = 0;
  uint8_t Zero = 0xFF;
  uint8_t Direct3D9Usable = 0;
  uint8_t OpenGLUsable = 0;
  std::string Renderer;
  std::string Version;
  keys::TBlock FirstBlock{};   // decrypted
  keys::TBlock SecondBlock{};  // decrypted
  // The first block's fields.
  std::array<uint8_t, 16> Key{};
  std::string Account;
  std::string Password;
  // 47 bytes, or empty when the byte 255 stood in its place.
  TBytes SystemInformation;
  int FirstBlockEnd = 0;  // position after the last field
  // The second block's fields.
  std::string Token;
  uint8_t StayLoggedIn = 0;
  uint32_t FeaturesEDX = 0;
  uint32_t FeaturesECX = 0;
  int SecondBlockEnd = 0;
};

// Decodes the payload of the login request's plain frame (type byte first).
// Error names what is wrong.
std::optional<TLoginRequest> DecodeLoginRequest(const keys::TKeyPair& Key, const TBytes& Payload,
                                                std::string* Error = nullptr);

// The game login (0x0A) as it arrived, its block decrypted.
struct TGameLogin {
  uint16_t OperatingSystem = 0;
  uint16_t ProtocolVersion = 0;
  uint32_t ClientVersion = 0;
  uint16_t ObjectTypeSignature = 0;
  uint8_t Zero = 0xFF;
  keys::TBlock Block{};
  std::array<uint8_t, 16> Key{};
  uint8_t Gamemaster = 0;
  std::string SessionKey;
  std::string CharacterName;
  uint32_t ChallengeValue = 0;
  uint8_t ChallengeByte = 0;
  int BlockEnd = 0;
};
std::optional<TGameLogin> DecodeGameLogin(const keys::TKeyPair& Key, const TBytes& Payload,
                                          std::string* Error = nullptr);

// What a test expects of every login request.
struct TExpectedLogin {
  std::string Account;
  std::string Password;
  std::string Token;
  TBytes SystemInformation;  // 47 bytes
  uint8_t StayLoggedIn = 1;
  uint32_t FeaturesEDX = 0;
  uint32_t FeaturesECX = 0;
  uint32_t ObjectTypeSignature = 0;
  uint32_t SpriteSignature = 0;
  uint32_t PictureSignature = 0;
  uint8_t Direct3D9Usable = 0;
  uint8_t OpenGLUsable = 0;
  std::string Renderer;
  std::string Version;
};

// Every field that differs, one text each; empty when all agree.
std::vector<std::string> CheckLoginRequest(const TLoginRequest& Request, const TExpectedLogin& Expected);

// Packets of the login server (type byte first).
TBytes LoginServerError(const std::string& Text);
TBytes LoginErrorMessage(const std::string& Text);
TBytes PerformanceReportFlag(uint8_t Flag);
TBytes LoginInformationRequest(uint8_t What);
TBytes MessageOfTheDay(const std::string& Text);
TBytes SurveyInvitation(uint32_t Id, const std::string& Text, const std::string& Token, uint32_t EndDate);
TBytes PatchFileBegin(uint8_t Number, uint32_t Size, bool Backup);
TBytes PatchBlock(const TBytes& Data);
TBytes SessionKey(const std::string& Key);

struct TWorld {
  uint8_t Id = 0;
  std::string Name;
  std::string Host;
  uint16_t Port = 0;
  uint8_t PreviewState = 0;
};
struct TCharacter {
  uint8_t WorldId = 0;
  std::string Name;
};
TBytes CharacterList(const std::vector<TWorld>& Worlds, const std::vector<TCharacter>& Characters, uint8_t AccountState,
                     uint8_t Premium, uint32_t PremiumEnd);

// A whole file sent as patch packets: the begin packet and blocks of at most
// BlockSize bytes.
std::vector<TBytes> PatchPackets(uint8_t Number, const TBytes& Data, bool Backup, size_t BlockSize = 60000);

// Delta patch commands.
TBytes PatchCopy(uint32_t Length);
TBytes PatchSkip(uint32_t Length);
TBytes PatchInsert(const TBytes& Data);
TBytes PatchReplace(const TBytes& Data);

// What one connection answers: frames of packets, each frame encrypted with
// the key of the login request; then the server closes the connection.
struct TScenario {
  std::vector<std::vector<TBytes>> Frames;
  // What this connection's request must hold, when it differs from the
  // server's expectation (a token typed in after the first attempt).
  std::optional<TExpectedLogin> Expected = std::nullopt;
};

class LoginServer {
 public:
  // Connection n is answered with Scenarios[n] (the last one repeats).
  LoginServer(keys::TKeyPair Key, TExpectedLogin Expected, std::vector<TScenario> Scenarios);
  // Each connection is answered with what Choose makes of its request; no
  // expectation is checked.
  using TChooser = std::function<TScenario(const TLoginRequest& Request, int Index)>;
  LoginServer(keys::TKeyPair Key, TChooser Choose);
  ~LoginServer();

  uint16_t Port() const { return Server->Port(); }
  int AcceptedCount() const { return Server->AcceptedCount(); }
  int FinishedCount() const { return Server->FinishedCount(); }
  // The login requests received, in order.
  std::vector<TLoginRequest> Requests();
  // Failed expectations: a field that differs, a frame that does not decode.
  std::vector<std::string> Failures() { return Server->Failures(); }

 private:
  void Serve(net::TConnection& Connection, int Index);

  keys::TKeyPair Key;
  TExpectedLogin Expected;
  std::vector<TScenario> Scenarios;
  TChooser Choose;
  std::mutex Lock;
  std::vector<TLoginRequest> Received;
  std::unique_ptr<net::LoopbackServer> Server;
};

}  // namespace tools::login
