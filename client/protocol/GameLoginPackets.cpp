// The game server's answers to the game login and the packets of the
// connection phase: login results, the login queue, ping and death.
#include <memory>
#include <string>

#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/GamePackets.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/Stores.h"
#include "store/IngameShop.h"
#include "support/ActionStateWord.h"
#include "support/MyException.h"
#include "world/Player.h"
#include "world/Walking.h"

// Handles the packets between connecting and playing, and the death packet. Each handler reads its
// fields from the current frame in the order they were sent, then acts through shared state: the
// GUI message queue for dialogs, the connection state, and the values kept from the login. Fields
// must be read completely and in order, because the next packet starts where a handler stops.
TGameLoginValues GameLoginValues;

namespace {

TGameLoginHooks GameLoginHooks;

std::string ReadText() {
  // The string comes from new[] and belongs to the caller; the smart pointer frees it even if
  // making the copy throws.
  std::unique_ptr<char[]> Text(GetNewString());
  return Text.get();
}

}  // namespace

// Copies the whole set, so a member left null also replaces one registered earlier.
void SetGameLoginHooks(const TGameLoginHooks& Hooks) { GameLoginHooks = Hooks; }

TGameScreenHooks GameScreenHooks;

// Reads nothing: the packet consists of its type byte alone.
void ReceivePendingStateEntered() {}

void ReceiveWorldEntered() {
  ORVEK_TRY {
    SetActionState(ACTIONSTATE_NONE);
    GameLoginHooks.WorldEntered();
  }
  ORVEK_CATCH0()
}

// The message box is queued ahead of the character selection, and the connection is closed only
// after the text has been read from its frame.
void ReceiveLoginError() {
  ORVEK_TRY {
    const std::string Text = ReadText();
    GUIMessageQueue.PushMessage(MessageBoxMessage("Sorry", Text));
    GUIMessageQueue.PushMessage({MSG_SELECT_CHARACTER_DIALOG, 300, 0});
    Disconnect(false);
    SetConnectionState(OFFLINE);
  }
  ORVEK_CATCH0()
}

void ReceiveLoginAdvice() {
  ORVEK_TRY {
    const std::string Text = ReadText();
    GUIMessageQueue.PushMessage(MessageBoxMessage("For Your Information", Text));
  }
  ORVEK_CATCH0()
}

// The record belongs to the smart pointer until the queue has accepted it, so a failed read or
// push frees it. After the push it must be released, or it would be freed twice.
void ReceiveLoginWait() {
  ORVEK_TRY {
    auto Wait = std::make_unique<TLoginWaitData>();
    Wait->Kind = TLoginWaitData::RECONNECT_GAME;
    Wait->Text = ReadText();
    Wait->Seconds = GetByte();
    GUIMessageQueue.PushMessage({MSG_LOGIN_WAIT, MessageWord(Wait.get()), 0});
    Wait.release();
  }
  ORVEK_CATCH0()
}

// Player id and walk timing take effect while the packet is being read. The flags, image base and
// coin step are held in locals and stored together at the end, so a packet that breaks off there
// leaves the former values in place.
void ReceiveLoginSuccess() {
  ORVEK_TRY {
    TAccountManager& Accounts = TAccountManager::getInstance();
    const auto Active = Accounts.getActiveCharacter();
    GameLoginHooks.LoginSucceeded(Active != Accounts.charactersEnd() ? Active->getName().c_str() : "");
    SetPlayerID(GetU32());
    const int Beat = GetU16();
    const double M = GetDouble();
    const double A = GetDouble();
    const double K = GetDouble();
    SetWalkTiming(Beat, M, A, K);
    const bool BugReports = GetByte() != 0;
    const bool PvpFrames = GetByte() != 0;
    const bool ExpertPvp = GetByte() != 0;
    const std::string ImageBase = ReadText();
    const uint16_t CoinStep = GetU16();
    StoreImageBase = ImageBase;
    TIngameShopManager::getInstance()->m_CoinStep = CoinStep;
    GameLoginValues.BugReportsAllowed = BugReports;
    GameLoginValues.PvpFramesAllowed = PvpFrames;
    GameLoginValues.ExpertPvpAllowed = ExpertPvp;
  }
  ORVEK_CATCH0()
}

void ReceivePing() {
  ORVEK_TRY { SendPingBack(); }
  ORVEK_CATCH0()
}

// The value keeps its 32 bits but may turn negative: 0xFFFFFFFF becomes -1. It is already
// overwritten if reading the byte then fails.
void ReceiveLoginChallenge(int& ChallengeValue, int& ChallengeByte) {
  ORVEK_TRY {
    ChallengeValue = int(GetU32());
    ChallengeByte = GetByte();
  }
  ORVEK_CATCH0()
}

void ReceiveDead() {
  ORVEK_TRY {
    const char DeathReason = char(GetByte());
    int Kind = 0;
    int Value = 0;
    switch (uint8_t(DeathReason)) {
      case 0: {
        const int Penalty = GetByte();
        // Only reason 0 carries a penalty byte. 80 gives kind 1 with value 80; from 100 up kind
        // and value both stay 0.
        if (Penalty < 100) {
          Kind = 1;
          Value = Penalty;
        }
        break;
      }
      case 1: Kind = 2; break;
      case 2: Kind = 3; break;
      default:
        // Thrown before the dialog is queued and the state changed, so an unknown reason leaves
        // both as they were.
        throw TMyException(__FILE__, __LINE__, "ReceiveDead: Invalid death reason", "DeathReason", DeathReason, "", 0,
                           "");
    }
    GUIMessageQueue.PushMessage({MSG_DEATH_DIALOG, Kind, Value});
    SetConnectionState(CHARACTER_DEAD);
  }
  ORVEK_CATCH0()
}
