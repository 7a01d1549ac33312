#pragma once
// The game client's game login, built field by field in the layout of the
// client's own send function, for tests of the relay that reads it.
#include <cstdint>
#include <functional>
#include <string>

#include "tools/relay/RelayFrames.h"

namespace tools::relay {

struct GameLoginFields {
  Key key{};  // the new XTEA key of the connection
  bool gamemaster = false;
  std::string sessionKey;     // from the login server
  std::string characterName;  // fewer than 30 characters
  uint32_t challengeValue = 0;
  uint8_t challengeByte = 0;
  uint32_t objectTypeSignature = 0;  // its low 16 bits are sent
};

// The unencrypted frame: u16 length, u32 Adler-32 of the rest, then type 0x0A,
// operating system 2, protocol 1100, client version 1100, the 16-bit
// signature, a zero byte and the 128-byte block at bytes 18 to 145, encrypted
// with the public modulus. The block holds 0, the key (its words
// little-endian), the gamemaster byte, the session key and the character
// name as 16-bit-length strings, the challenge value and byte, and random
// filler from `random`.
Bytes GameLogin(const GameLoginFields& fields, const std::string& modulus, const std::function<uint8_t()>& random);

// A game login that a far side can echo back through the relay: its checksum
// field stays below the compressed mark (0xC0000000). The filler comes from a
// small generator whose seeds are tried from 1 up, so the frame repeats for
// the same fields.
Bytes EchoableGameLogin(const GameLoginFields& fields, const std::string& modulus);

}  // namespace tools::relay
