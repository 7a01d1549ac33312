/*
 * Builds and sends the two messages that open a connection. Each sender first fills a TLoginBlock
 * with a new symmetric key and the secret fields, encrypts it in place with the installed public
 * key, and only then begins the command and adds the block to it. The key is installed for the
 * connection while the block is being started, yet the message itself is finished unencrypted,
 * because the server learns the key from that block. The buffers for key, block and system
 * information overwrite themselves when they go out of scope.
 */
#include "protocol/Login.h"

#include <stdexcept>

#include "protocol/LoginPackets.h"
#include "protocol/Network.h"
#include "protocol/Stores.h"
#include "support/Buffer.h"
#include "support/InstallSettings.h"
#include "support/LargeNumber.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "support/Wipe.h"
#include "support/tsysteminformation.h"
#include "world/CharacterName.h"
#include "world/Objects.h"

void TLoginBlock::fillRandom() {
  for (uint8_t& Byte : Data) Byte = static_cast<uint8_t>(GetRandomNumber() & 0xFF);
}

bool GamemasterFlag = false;

void TLoginBlock::wipe() { WipeBytes(Data, sizeof Data); }

namespace {

// 16 key bytes, each the low 8 bits of one random number; overwritten when
// the message is built.
struct TKeyBytes {
  uint8_t Bytes[SYMMETRIC_KEY_SIZE];
  TKeyBytes() {
    for (uint8_t& Byte : Bytes) Byte = static_cast<uint8_t>(GetRandomNumber() & 0xFF);
  }
  ~TKeyBytes() { WipeBytes(Bytes, sizeof Bytes); }
  // Not copyable, so no second copy of the key arises by passing the object around.
  TKeyBytes(const TKeyBytes&) = delete;
  TKeyBytes& operator=(const TKeyBytes&) = delete;
};

struct TSystemInformationBlock {
  // Overwritten on every way out of SendLogin, also when an exception leaves it.
  uint8_t Bytes[SYSTEM_INFORMATION_SIZE] = {};
  ~TSystemInformationBlock() { WipeBytes(Bytes, sizeof Bytes); }
};

// The installation's modulus; an installation without one cannot log in.
void SetInstalledModulus(TRSAPublicKey& Key) {
  const std::string& Modulus = GetInstallSettings().PublicModulus;
  // Both senders catch this and throw it on as a TMyException that names the server concerned.
  if (Modulus.empty()) throw std::invalid_argument("the installation settings hold no public modulus");
  Key.setModulus(Modulus);
}

// Makes a new symmetric key the connection's, fills Block with random bytes
// and writes into it (through Writer, which covers Block) a zero byte and the
// key.
void BeginKeyBlock(TLoginBlock& Block, TWriteBuffer& Writer) {
  TKeyBytes Key;
  SetSymmetricKey(Key.Bytes);
  // The random bytes must come first: the fields are then written over them and what remains is
  // the filler. Filling later would destroy the key.
  Block.fillRandom();
  Writer.writeU8(0);
  Writer.writeBytes(Key.Bytes, SYMMETRIC_KEY_SIZE);
}

// Both messages carry these three fields directly after their command byte.
void AddVersions() {
  AddU16(CLIENT_OPERATING_SYSTEM);
  AddU16(PROTOCOL_VERSION);
  AddU32(CLIENT_VERSION);
}

}  // namespace

// The system information goes into the first block only if it fits whole: from position 81 its 47
// bytes end at exactly 128, from 82 on the byte 255 stands in for it. The second block reuses the
// same buffer and writer, so it is refilled with random bytes and the position set back to 0; it
// carries no key. Clearing SurveyInvitationPosted lets the message of the day appear again unless
// this login brings a survey.
void SendLogin(const char* AccountName, const char* Password, const char* Token, uint32_t ObjectTypeSignature,
               uint32_t SpriteSignature, uint32_t PictureSignature) {
  // Account name and password must be given; a null Token is allowed and sent as an empty string.
  ORVEK_CHECK(AccountName!=NULL);
  ORVEK_CHECK(Password!=NULL);
  ORVEK_TRY {
    SurveyInvitationPosted = false;
    TSystemInformationBlock SystemInformation;
    WriteSystemInformation(SystemInformation.Bytes);

    TLoginBlock Block;
    TWriteBuffer Writer(Block.data(), LOGIN_BLOCK_SIZE);
    BeginKeyBlock(Block, Writer);
    Writer.writeString(AccountName);
    Writer.writeString(Password);
    if (Writer.Position + SYSTEM_INFORMATION_SIZE > LOGIN_BLOCK_SIZE)
      Writer.writeU8(255);
    else
      Writer.writeBytes(SystemInformation.Bytes, SYSTEM_INFORMATION_SIZE);

    TRSAPublicKey PublicKey;
    try {
      SetInstalledModulus(PublicKey);
      // Encrypts in place: the same 128 bytes are added to the message afterwards, so this has to
      // come before AddBlock.
      PublicKey.RSAEncryptBlock(Block.data());
    } catch (const std::exception& Error) {
      throw TMyException(__FILE__, __LINE__, "Asymmetric encryption for login server failed", "", 0, "", 0,
                         std::string(Error.what()));
    }

    const TSystemInformation& Info = GetSystemInformation();
    BeginCommand(CLOGIN);
    AddVersions();
    AddU32(ObjectTypeSignature);
    AddU32(SpriteSignature);
    AddU32(PictureSignature);
    AddByte(0);
    AddBlock(Block.data());
    AddByte(Info.m_Direct3D9Usable ? 1 : 0);
    AddByte(Info.m_OpenGLUsable ? 1 : 0);
    AddString(GetLoginGLRenderer().c_str());
    AddString(GetLoginGLVersion().c_str());

    Block.fillRandom();
    Writer.Position = 0;
    Writer.writeU8(0);
    Writer.writeString(Token != nullptr ? Token : "");
    Writer.writeU8(Settings.StayLoggedDefault ? 1 : 0);
    Writer.writeU32(static_cast<int>(Info.m_FeaturesEDX));
    Writer.writeU32(static_cast<int>(Info.m_FeaturesECX));
    PublicKey.RSAEncryptBlock(Block.data());
    AddBlock(Block.data());
    FinishCommand(false);
  }
  ORVEK_CATCH0()
}

// A character name of CHARACTER_NAME_LENGTH or more characters is refused before a key is made.
// The object-type signature is cut to its low 16 bits, so 0x12345678 goes out as 0x5678.
void SendGameLogin(const std::string& CharacterName, const std::string& SessionKey, uint32_t ChallengeValue,
                   uint8_t ChallengeByte) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(CharacterName.size() < CHARACTER_NAME_LENGTH, "CharacterName.size() < CHARACTER_NAME_LENGTH",
                     "CharacterName.size()", CharacterName.size(), "", 0);
    TLoginBlock Block;
    TWriteBuffer Writer(Block.data(), LOGIN_BLOCK_SIZE);
    BeginKeyBlock(Block, Writer);
    Writer.writeU8(GamemasterFlag ? 1 : 0);
    Writer.writeString(SessionKey.c_str());
    Writer.writeString(CharacterName.c_str());
    Writer.writeU32(static_cast<int>(ChallengeValue));
    Writer.writeU8(ChallengeByte);

    {
      TRSAPublicKey PublicKey;
      try {
        SetInstalledModulus(PublicKey);
        PublicKey.RSAEncryptBlock(Block.data());
      } catch (const std::exception& Error) {
        throw TMyException(__FILE__, __LINE__, "Asymmetric encryption for game server failed", "", 0, "", 0,
                           std::string(Error.what()));
      }
    }

    BeginCommand(CGAMELOGIN);
    AddVersions();
    AddU16(static_cast<int>(ObjectTypeSignature & 0xFFFF));
    AddByte(0);
    AddBlock(Block.data());
    FinishCommand(false);
  }
  ORVEK_CATCH0()
}
