#include "tools/relay/GameLogin.h"

#include <stdexcept>

#include "tools/codec/FrameCodec.h"

namespace tools::relay {

Bytes GameLogin(const GameLoginFields& fields, const std::string& modulus, const std::function<uint8_t()>& random) {
  if (fields.characterName.size() >= 30) throw std::invalid_argument("character name too long");
  Bytes block(128);
  for (uint8_t& byte : block) byte = random();
  Bytes plain;
  plain.push_back(0);
  for (uint32_t word : fields.key) Put32(plain, word);
  plain.push_back(fields.gamemaster ? 1 : 0);
  Put16(plain, static_cast<uint16_t>(fields.sessionKey.size()));
  plain.insert(plain.end(), fields.sessionKey.begin(), fields.sessionKey.end());
  Put16(plain, static_cast<uint16_t>(fields.characterName.size()));
  plain.insert(plain.end(), fields.characterName.begin(), fields.characterName.end());
  Put32(plain, fields.challengeValue);
  plain.push_back(fields.challengeByte);
  if (plain.size() > block.size()) throw std::invalid_argument("session key and name do not fit the block");
  std::copy(plain.begin(), plain.end(), block.begin());
  Bytes encrypted = PublicKeyEncrypt(block, modulus);

  Bytes payload;
  payload.push_back(0x0A);
  Put16(payload, 2);
  Put16(payload, 1100);
  Put32(payload, 1100);
  Put16(payload, static_cast<uint16_t>(fields.objectTypeSignature));
  payload.push_back(0);
  payload.insert(payload.end(), encrypted.begin(), encrypted.end());

  return codec::EncodePlainFrame(payload);
}

Bytes EchoableGameLogin(const GameLoginFields& fields, const std::string& modulus) {
  for (uint32_t seed = 1;; ++seed) {
    uint32_t state = seed;
    Bytes frame = GameLogin(fields, modulus, [&] {
      state = state * 1103515245u + 12345u;
      return static_cast<uint8_t>(state >> 16);
    });
    if (Get32(frame.data() + 2) < 0xC0000000u) return frame;
  }
}

}  // namespace tools::relay
