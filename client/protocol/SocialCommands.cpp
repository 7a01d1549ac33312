// The party, the buddy list, the outfit and mount, and thanks for a statement.
#include "protocol/Commands.h"
#include "protocol/Network.h"
#include "support/MyException.h"

// While this is true, SendRequestOutfit sends nothing. None of these senders clears it, so a fresh
// request needs it set to false first.
bool OutfitRequested = false;

namespace {

// Sends a command whose only field is one U32, low byte first: type 0xA3 with 0x10000001 goes out
// as A3 01 00 00 10.
void SendCharacterCommand(int CommandType, uint32_t CharacterID) {
  BeginCommand(CommandType);
  AddU32(CharacterID);
  FinishCommand(true);
}

}  // namespace

void SendInviteToParty(uint32_t CharacterID) {
  ORVEK_TRY { SendCharacterCommand(0xA3, CharacterID); }
  ORVEK_CATCH1(CharacterID)
}

void SendJoinParty(uint32_t CharacterID) {
  ORVEK_TRY { SendCharacterCommand(0xA4, CharacterID); }
  ORVEK_CATCH1(CharacterID)
}

void SendRevokePartyInvitation(uint32_t CharacterID) {
  ORVEK_TRY { SendCharacterCommand(0xA5, CharacterID); }
  ORVEK_CATCH1(CharacterID)
}

void SendPassPartyLeadership(uint32_t CharacterID) {
  ORVEK_TRY { SendCharacterCommand(0xA6, CharacterID); }
  ORVEK_CATCH1(CharacterID)
}

void SendLeaveParty() {
  ORVEK_TRY {
    BeginCommand(0xA7);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// The flag travels as a U32, unlike the single byte of SendMount: true gives A8 01 00 00 00.
void SendShareExperience(bool Enable) {
  ORVEK_TRY {
    BeginCommand(0xA8);
    AddU32(Enable ? 1 : 0);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendRequestOutfit() {
  ORVEK_TRY {
    if (OutfitRequested) return;
    BeginCommand(0xD2);
    FinishCommand(true);
    // Set once the request is out: a request that failed to go out does not
    // block the next one.
    OutfitRequested = true;
  }
  ORVEK_CATCH0()
}

// Colors must point to at least four values, sent in order as one byte each. Both types take two
// bytes, low byte first, so mount 0x0170 becomes 70 01. The null check comes before BeginCommand,
// so a missing array starts no command.
void SendSetOutfit(int OutfitType, const int* Colors, int Addons, int MountType) {
  ORVEK_TRY {
    ORVEK_CHECK(Colors!=NULL);
    BeginCommand(0xD3);
    AddU16(OutfitType);
    for (int Part = 0; Part < 4; ++Part) AddByte(Colors[Part]);
    AddByte(Addons);
    AddU16(MountType);
    FinishCommand(true);
  }
  // The first colour is named only when there are colours to read.
  ORVEK_CATCH("PlayerOutfitType", OutfitType, "Colors[0]", Colors != nullptr ? Colors[0] : 0)
}

void SendMount(bool Mount) {
  ORVEK_TRY {
    BeginCommand(0xD4);
    AddBool(Mount);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendAddBuddy(const char* Name) {
  ORVEK_TRY {
    ORVEK_CHECK(Name!=NULL);
    BeginCommand(0xDC);
    AddString(Name);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

void SendRemoveBuddy(uint32_t CharacterID) {
  ORVEK_TRY { SendCharacterCommand(0xDD, CharacterID); }
  ORVEK_CATCH1(CharacterID)
}

// Description has no check of its own here; AddString rejects null, while an empty text is valid.
// Icon is widened to four bytes on the wire.
void SendEditBuddy(uint32_t CharacterID, const char* Description, uint8_t Icon, bool Notify) {
  ORVEK_TRY {
    BeginCommand(0xDE);
    AddU32(CharacterID);
    AddString(Description);
    AddU32(Icon);
    AddBool(Notify);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// The statement number takes the place of the character number in the shared one-field layout.
void SendThankYou(uint32_t StatementID) {
  ORVEK_TRY { SendCharacterCommand(0xE7, StatementID); }
  ORVEK_CATCH0()
}
