/*
 * Answers login connections with prepared packets and holds the decoders and packet builders for
 * that. Serve handles one connection: it reads a frame, has DecodeLoginRequest decrypt and split
 * the payload, records the request, picks a scenario through the chooser or by connection index,
 * and sends that scenario's frames encoded with the key the client put into its request. Problems
 * go to the loopback server's Fail. The builders return plain payload bytes and share no state;
 * the list of received requests is guarded by Lock.
 */
#include "tools/login/LoginServer.h"

#include <algorithm>
#include <stdexcept>

namespace tools::login {

namespace {

using codec::PutString;
using codec::PutU16;
using codec::PutU32;
using codec::PutU8;

// Reads little-endian fields; a read past the end throws.
class TReader {
 public:
  // Keeps a pointer and no copy, so the buffer must outlive the reader and the pointers that
  // take() returns.
  TReader(const uint8_t* Data, size_t Size) : Data(Data), Size(Size) {}
  uint8_t u8() { return take(1)[0]; }
  uint16_t u16() {
    const uint8_t* B = take(2);
    // The low byte comes first: 4C 04 reads as 0x044C, which is 1100.
    return static_cast<uint16_t>(B[0] | B[1] << 8);
  }
  uint32_t u32() {
    const uint8_t* B = take(4);
    return uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 | uint32_t(B[3]) << 24;
  }
  std::string text() {
    const uint16_t Length = u16();
    const uint8_t* B = take(Length);
    return std::string(reinterpret_cast<const char*>(B), Length);
  }
  const uint8_t* take(size_t Count) {
    // Position never passes Size, so the subtraction cannot wrap, whereas Position + Count could
    // for a huge Count.
    if (Count > Size - Position) throw std::out_of_range("field beyond the end");
    const uint8_t* At = Data + Position;
    Position += Count;
    return At;
  }
  size_t position() const { return Position; }
  size_t left() const { return Size - Position; }

 private:
  const uint8_t* Data;
  size_t Size;
  size_t Position = 0;
};

keys::TBlock TakeBlock(TReader& In) {
  keys::TBlock Block;
  const uint8_t* B = In.take(Block.size());
  std::copy(B, B + Block.size(), Block.begin());
  return Block;
}

// Adds the field's name alone; the two values, passwords among them, stay out of the text.
template <typename T>
void Compare(std::vector<std::string>& Out, const char* Field, const T& Got, const T& Want) {
  if (!(Got == Want)) Out.push_back(std::string(Field) + " differs");
}

TBytes Packet(uint8_t Type) { return TBytes{Type}; }

// The operation sits in the top two bits and the low six hold the length, or a mark for where it
// follows: up to 60 is stored directly, 61 announces one byte, 62 two and 63 four, low byte first.
// Operation 0x40 with length 300 gives 7E 2C 01.
TBytes PatchCommand(uint8_t Operation, uint32_t Length) {
  TBytes Out;
  if (Length <= 60) {
    Out.push_back(static_cast<uint8_t>(Operation | Length));
  } else if (Length <= 0xFF) {
    Out = {static_cast<uint8_t>(Operation | 61), static_cast<uint8_t>(Length)};
  } else if (Length <= 0xFFFF) {
    Out = {static_cast<uint8_t>(Operation | 62), static_cast<uint8_t>(Length), static_cast<uint8_t>(Length >> 8)};
  } else {
    Out.push_back(static_cast<uint8_t>(Operation | 63));
    PutU32(Out, Length);
  }
  return Out;
}

}  // namespace

// Every refusal inside is an exception, which ends here as a null result, with its text in Error
// if that is given. This includes a short field and a block that DecryptBlock rejects for not
// being below the modulus.
std::optional<TLoginRequest> DecodeLoginRequest(const keys::TKeyPair& Key, const TBytes& Payload, std::string* Error) {
  try {
    TReader In(Payload.data(), Payload.size());
    if (In.u8() != 0x01) throw std::invalid_argument("not a login request");
    TLoginRequest R;
    R.OperatingSystem = In.u16();
    R.ProtocolVersion = In.u16();
    R.ClientVersion = In.u32();
    R.ObjectTypeSignature = In.u32();
    R.SpriteSignature = In.u32();
    R.PictureSignature = In.u32();
    R.Zero = In.u8();
    // The two encrypted blocks are separate operations with readable fields between them, so the
    // reads must keep this order.
    R.FirstBlock = keys::DecryptBlock(Key, TakeBlock(In));
    R.Direct3D9Usable = In.u8();
    R.OpenGLUsable = In.u8();
    R.Renderer = In.text();
    R.Version = In.text();
    R.SecondBlock = keys::DecryptBlock(Key, TakeBlock(In));
    if (In.left() != 0) throw std::invalid_argument("bytes after the second block");

    TReader First(R.FirstBlock.data(), R.FirstBlock.size());
    // A leading 0 keeps the block's number below a 1024-bit modulus. Any other value here usually
    // means that the block was encrypted for a different key.
    if (First.u8() != 0) throw std::invalid_argument("first block does not start with 0");
    const uint8_t* KeyBytes = First.take(16);
    std::copy(KeyBytes, KeyBytes + 16, R.Key.begin());
    R.Account = First.text();
    R.Password = First.text();
    // The system information has a fixed size and is present only if all of it fits behind account
    // and password. With long texts a single byte 255 stands in its place.
    if (First.position() + SYSTEM_INFORMATION_SIZE > R.FirstBlock.size()) {
      if (First.u8() != 255) throw std::invalid_argument("no 255 in place of the system information");
    } else {
      const uint8_t* Info = First.take(SYSTEM_INFORMATION_SIZE);
      R.SystemInformation.assign(Info, Info + SYSTEM_INFORMATION_SIZE);
    }
    // Records how many bytes the fields took. What lies behind them in the block is not examined.
    R.FirstBlockEnd = static_cast<int>(First.position());

    TReader Second(R.SecondBlock.data(), R.SecondBlock.size());
    if (Second.u8() != 0) throw std::invalid_argument("second block does not start with 0");
    R.Token = Second.text();
    R.StayLoggedIn = Second.u8();
    R.FeaturesEDX = Second.u32();
    R.FeaturesECX = Second.u32();
    R.SecondBlockEnd = static_cast<int>(Second.position());
    return R;
  } catch (const std::exception& Failure) {
    if (Error != nullptr) *Error = Failure.what();
    return std::nullopt;
  }
}

// Works as DecodeLoginRequest does, with the same error handling, but with one encrypted block
// that must end the payload.
std::optional<TGameLogin> DecodeGameLogin(const keys::TKeyPair& Key, const TBytes& Payload, std::string* Error) {
  try {
    TReader In(Payload.data(), Payload.size());
    if (In.u8() != 0x0A) throw std::invalid_argument("not a game login");
    TGameLogin G;
    G.OperatingSystem = In.u16();
    G.ProtocolVersion = In.u16();
    G.ClientVersion = In.u32();
    // Two bytes here, while the login request carries four under the same name.
    G.ObjectTypeSignature = In.u16();
    G.Zero = In.u8();
    G.Block = keys::DecryptBlock(Key, TakeBlock(In));
    if (In.left() != 0) throw std::invalid_argument("bytes after the block");
    TReader Block(G.Block.data(), G.Block.size());
    if (Block.u8() != 0) throw std::invalid_argument("block does not start with 0");
    const uint8_t* KeyBytes = Block.take(16);
    std::copy(KeyBytes, KeyBytes + 16, G.Key.begin());
    G.Gamemaster = Block.u8();
    G.SessionKey = Block.text();
    G.CharacterName = Block.text();
    G.ChallengeValue = Block.u32();
    G.ChallengeByte = Block.u8();
    G.BlockEnd = static_cast<int>(Block.position());
    return G;
  } catch (const std::exception& Failure) {
    if (Error != nullptr) *Error = Failure.what();
    return std::nullopt;
  }
}

// Collects every difference instead of stopping at the first; an empty list means a match. System,
// versions and the zero byte are compared with fixed values, the other fields with E.
std::vector<std::string> CheckLoginRequest(const TLoginRequest& R, const TExpectedLogin& E) {
  std::vector<std::string> Out;
  Compare(Out, "operating system", R.OperatingSystem, uint16_t{2});
  Compare(Out, "protocol version", R.ProtocolVersion, uint16_t{1100});
  Compare(Out, "client version", R.ClientVersion, uint32_t{1100});
  Compare(Out, "object-type signature", R.ObjectTypeSignature, E.ObjectTypeSignature);
  Compare(Out, "sprite signature", R.SpriteSignature, E.SpriteSignature);
  Compare(Out, "picture signature", R.PictureSignature, E.PictureSignature);
  Compare(Out, "zero byte", R.Zero, uint8_t{0});
  Compare(Out, "Direct3D 9 byte", R.Direct3D9Usable, E.Direct3D9Usable);
  Compare(Out, "OpenGL byte", R.OpenGLUsable, E.OpenGLUsable);
  Compare(Out, "renderer", R.Renderer, E.Renderer);
  Compare(Out, "version", R.Version, E.Version);
  Compare(Out, "account", R.Account, E.Account);
  Compare(Out, "password", R.Password, E.Password);
  Compare(Out, "system information", R.SystemInformation, E.SystemInformation);
  Compare(Out, "token", R.Token, E.Token);
  Compare(Out, "stay logged in", R.StayLoggedIn, E.StayLoggedIn);
  Compare(Out, "processor features EDX", R.FeaturesEDX, E.FeaturesEDX);
  Compare(Out, "processor features ECX", R.FeaturesECX, E.FeaturesECX);
  // The expectation holds no key to compare with, so the test is only that some byte of it is set.
  if (std::all_of(R.Key.begin(), R.Key.end(), [](uint8_t B) { return B == 0; }))
    Out.push_back("symmetric key is all zero");
  return Out;
}

TBytes LoginServerError(const std::string& Text) {
  TBytes Out = Packet(0x0A);
  PutString(Out, Text);
  return Out;
}

TBytes LoginErrorMessage(const std::string& Text) {
  TBytes Out = Packet(0x0B);
  PutString(Out, Text);
  return Out;
}

TBytes PerformanceReportFlag(uint8_t Flag) { return TBytes{0x0C, Flag}; }

TBytes LoginInformationRequest(uint8_t What) { return TBytes{0x0D, What}; }

TBytes MessageOfTheDay(const std::string& Text) {
  TBytes Out = Packet(0x14);
  PutString(Out, Text);
  return Out;
}

TBytes SurveyInvitation(uint32_t Id, const std::string& Text, const std::string& Token, uint32_t EndDate) {
  TBytes Out = Packet(0x15);
  PutU32(Out, Id);
  PutString(Out, Text);
  PutString(Out, Token);
  PutU32(Out, EndDate);
  return Out;
}

TBytes PatchFileBegin(uint8_t Number, uint32_t Size, bool Backup) {
  TBytes Out = Packet(Backup ? 0x1F : 0x1E);
  PutU8(Out, Number);
  PutU32(Out, Size);
  return Out;
}

// The length field has 16 bits, so one block can describe at most 65535 bytes.
TBytes PatchBlock(const TBytes& Data) {
  TBytes Out = Packet(0x20);
  PutU16(Out, static_cast<uint16_t>(Data.size()));
  Out.insert(Out.end(), Data.begin(), Data.end());
  return Out;
}

TBytes SessionKey(const std::string& Key) {
  TBytes Out = Packet(0x28);
  PutString(Out, Key);
  return Out;
}

// Worlds come before characters, and a character refers to its world by Id and not by position.
// Each count is a single byte, which limits either list to 255 entries.
TBytes CharacterList(const std::vector<TWorld>& Worlds, const std::vector<TCharacter>& Characters, uint8_t AccountState,
                     uint8_t Premium, uint32_t PremiumEnd) {
  TBytes Out = Packet(0x64);
  PutU8(Out, static_cast<uint8_t>(Worlds.size()));
  for (const TWorld& W : Worlds) {
    PutU8(Out, W.Id);
    PutString(Out, W.Name);
    PutString(Out, W.Host);
    PutU16(Out, W.Port);
    PutU8(Out, W.PreviewState);
  }
  PutU8(Out, static_cast<uint8_t>(Characters.size()));
  for (const TCharacter& C : Characters) {
    PutU8(Out, C.WorldId);
    PutString(Out, C.Name);
  }
  PutU8(Out, AccountState);
  PutU8(Out, Premium);
  PutU32(Out, PremiumEnd);
  return Out;
}

// The first packet announces the total size, then the blocks follow in order. With BlockSize 1000,
// 2500 bytes go out as blocks of 1000, 1000 and 500.
std::vector<TBytes> PatchPackets(uint8_t Number, const TBytes& Data, bool Backup, size_t BlockSize) {
  std::vector<TBytes> Out{PatchFileBegin(Number, static_cast<uint32_t>(Data.size()), Backup)};
  for (size_t At = 0; At < Data.size(); At += BlockSize) {
    const size_t Count = std::min(BlockSize, Data.size() - At);
    Out.push_back(PatchBlock(TBytes(Data.begin() + long(At), Data.begin() + long(At + Count))));
  }
  // The loop adds nothing for an empty file, so one block of length 0 follows the announcement.
  if (Data.empty()) Out.push_back(PatchBlock({}));
  return Out;
}

TBytes PatchCopy(uint32_t Length) { return PatchCommand(0x00, Length); }

// Copy and skip consist of the command alone: skipping 5 bytes is the single byte 45.
TBytes PatchSkip(uint32_t Length) { return PatchCommand(0x40, Length); }

// The length in the command counts the data bytes that directly follow it: inserting the two bytes
// AA BB gives 82 AA BB.
TBytes PatchInsert(const TBytes& Data) {
  TBytes Out = PatchCommand(0x80, static_cast<uint32_t>(Data.size()));
  Out.insert(Out.end(), Data.begin(), Data.end());
  return Out;
}

TBytes PatchReplace(const TBytes& Data) {
  TBytes Out = PatchCommand(0xC0, static_cast<uint32_t>(Data.size()));
  Out.insert(Out.end(), Data.begin(), Data.end());
  return Out;
}

// ---------------------------------------------------------------------------

LoginServer::LoginServer(keys::TKeyPair Key, TExpectedLogin Expected, std::vector<TScenario> Scenarios)
    : Key(std::move(Key)), Expected(std::move(Expected)), Scenarios(std::move(Scenarios)) {
  // Created last, once the members that Serve reads are set. The handler holds this object's
  // address, so the object must not move while the server exists.
  Server = std::make_unique<net::LoopbackServer>(
      [this](net::TConnection& Connection, int Index) { Serve(Connection, Index); });
}

// With a chooser the requests are not compared with an expectation; the chooser sees each decoded
// request and can judge it itself.
LoginServer::LoginServer(keys::TKeyPair Key, TChooser Choose) : Key(std::move(Key)), Choose(std::move(Choose)) {
  Server = std::make_unique<net::LoopbackServer>(
      [this](net::TConnection& Connection, int Index) { Serve(Connection, Index); });
}

// Drops the server before the other members are destroyed, because its handler uses them.
LoginServer::~LoginServer() { Server.reset(); }

// Returns a copy made under the lock, so the caller can read it while further connections add
// requests.
std::vector<TLoginRequest> LoginServer::Requests() {
  std::lock_guard<std::mutex> Guard(Lock);
  return Received;
}

void LoginServer::Serve(net::TConnection& Connection, int Index) {
  const auto Frame = Connection.ReadFrame();
  if (!Frame) {
    Server->Fail("connection " + std::to_string(Index) + ": no login request");
    return;
  }
  const codec::TDecodeResult Plain = codec::DecodePlainFrame(*Frame);
  if (!Plain.Frame) {
    Server->Fail("login request frame: " + Plain.Error);
    return;
  }
  std::string Error;
  const auto Request = DecodeLoginRequest(Key, Plain.Frame->Payload, &Error);
  if (!Request) {
    Server->Fail("login request: " + Error);
    return;
  }
  {
    // The lock is released before the chooser runs, so a chooser may call Requests() without a
    // deadlock and finds the current request already in the list.
    std::lock_guard<std::mutex> Guard(Lock);
    Received.push_back(*Request);
  }
  // Owns the chooser's result until the end of the call, since Scenario merely points at it.
  TScenario Chosen;
  const TScenario* Scenario = nullptr;
  if (Choose) {
    Chosen = Choose(*Request, Index);
    Scenario = &Chosen;
  } else {
    // Connections beyond the list repeat its last scenario: with two scenarios, connections 0, 1,
    // 2 and 3 get the first, second, second and second. With an empty list the request is still
    // checked, but no answer is sent.
    Scenario = Scenarios.empty() ? nullptr : &Scenarios[std::min<size_t>(size_t(Index), Scenarios.size() - 1)];
    // A scenario's own expectation takes precedence over the server's. Differences are reported
    // and do not hold back the answer.
    const TExpectedLogin& Wanted = Scenario != nullptr && Scenario->Expected ? *Scenario->Expected : Expected;
    for (const std::string& Difference : CheckLoginRequest(*Request, Wanted))
      Server->Fail("connection " + std::to_string(Index) + ": " + Difference);
  }
  if (Scenario == nullptr) return;
  const codec::TKey FrameKey = codec::KeyFromBytes(Request->Key.data());
  std::vector<TBytes> Frames;
  // Each inner list becomes one frame, its packets joined into a single payload, so a scenario
  // decides which packets arrive together.
  for (const auto& Packets : Scenario->Frames) {
    TBytes Payload;
    for (const TBytes& P : Packets) Payload.insert(Payload.end(), P.begin(), P.end());
    Frames.push_back(codec::EncodeFrame(FrameKey, Payload));
  }
  if (!Connection.SendTogether(Frames)) Server->Fail("answer not sent");
}

}  // namespace tools::login
