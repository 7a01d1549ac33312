// The two client messages that open a connection: the login request (0x01)
// to the login server and the game login (0x0A) to the game server. Both go
// out unencrypted; what is secret in them travels in 128-byte blocks
// encrypted with the servers' public key, and each installs a new symmetric
// key for every later frame of its connection.
//
// Login request: u16 2, u16 1100, u32 1100, u32 object-type, sprite and
// picture file signatures, u8 0, first block, u8 Direct3D 9 usable, u8 OpenGL
// usable, string renderer, string version, second block.
//   First block: u8 0, 16 key bytes, string account, string password, the
//   47-byte system information (or the byte 255 when it would not fit),
//   random filler.
//   Second block: u8 0, string token, u8 stay logged in, u32 processor
//   features EDX, u32 ECX, random filler.
// Game login: u16 2, u16 1100, u32 1100, u16 object-type signature (low
// bits), u8 0, block: u8 0, 16 key bytes, u8 gamemaster, string session key,
// string character name, u32 challenge value, u8 challenge byte, filler.
#pragma once

#include <cstdint>
#include <string>

constexpr int LOGIN_BLOCK_SIZE = 128;
constexpr int SYMMETRIC_KEY_SIZE = 16;
constexpr uint16_t CLIENT_OPERATING_SYSTEM = 2;
constexpr uint16_t PROTOCOL_VERSION = 1100;
constexpr uint32_t CLIENT_VERSION = 1100;

enum : int {
  CLOGIN = 0x01,
  CGAMELOGIN = 0x0A,
};

// The command-line option "gamemaster", sent in the game login.
extern bool GamemasterFlag;

// A 128-byte block buffer that overwrites itself when it goes.
class TLoginBlock {
 public:
  TLoginBlock() = default;
  ~TLoginBlock() { wipe(); }
  TLoginBlock(const TLoginBlock&) = delete;
  TLoginBlock& operator=(const TLoginBlock&) = delete;

  uint8_t* data() { return Data; }
  // Every byte the low 8 bits of one number of the random generator.
  void fillRandom();
  void wipe();

 private:
  uint8_t Data[LOGIN_BLOCK_SIZE] = {};
};

void SendLogin(const char* AccountName, const char* Password, const char* Token, uint32_t ObjectTypeSignature,
               uint32_t SpriteSignature, uint32_t PictureSignature);
void SendGameLogin(const std::string& CharacterName, const std::string& SessionKey, uint32_t ChallengeValue,
                   uint8_t ChallengeByte);
