/*
 * Moves the connection state along as the socket layer reports events, and routes packets by that
 * state. A finished connect turns CONNECTING into CONNECTED; the first login packet turns
 * CONNECTED_ADMIN into ADMIN_RECEIVED, which selects the login dispatcher instead of the game's. A
 * closed connection ends in OFFLINE.
 */
#include "shell/PacketDispatch.h"

#include <exception>

#include "gui/ActionState.h"
#include "protocol/AccountManager.h"
#include "protocol/Commands.h"
#include "protocol/Connection.h"
#include "protocol/Liveness.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "shell/GameControl.h"
#include "shell/Status.h"
#include "support/MyException.h"

// Both hooks must be set before a login starts: a missing one raises an error instead of being
// skipped.
TLoginPacketDispatcher LoginPacketDispatcher = nullptr;
TLoginRequestSender LoginRequestSender = nullptr;

namespace {

// The root window's address for the error text; there is no window object
// in this build.
const void* const MainWindowAddress = nullptr;

void DispatchLoginPacket(int Type) {
  if (LoginPacketDispatcher == nullptr)
    throw TMyException(__FILE__, __LINE__, "unknown packet type during login", "Type", Type, "", 0, "");
  LoginPacketDispatcher(Type);
}

// ErrorType tells the servers apart: the callers pass 1 for the login server and 2 for the game
// server.
void PushConnectionFailed(int ErrorType) {
  char* Text = new char[1024];
  FormatNetworkError(Text, 200002, ErrorType);
  GUIMessageQueue.PushMessage({MSG_MESSAGE_BOX, MessageWord("Connection failed"), MessageWord(Text)});
}

}  // namespace

void EventConnectionEstablished() {
  ORVEK_TRY {
    if (ConnectionState == CONNECTING_ADMIN) {
      SetConnectionState(CONNECTED_ADMIN);
      ORVEK_CHECK(LoginRequestSender!=NULL);
      LoginRequestSender();
    } else if (ConnectionState == CONNECTING_GAME) {
      // Read before the change, so that a failed check reports the state the connect began in.
      const int OldConnectionState = ConnectionState;
      SetConnectionState(CONNECTED_GAME);
      InitConnectionLiveness();
      OutfitRequested = false;
      ORVEK_CHECK_TEXT(TAccountManager::getInstance().getActiveCharacter() !=
                           TAccountManager::getInstance().charactersEnd(),
                       "TAccountManager::getInstance().getActiveCharacter() != "
                       "TAccountManager::getInstance().charactersEnd()",
                       "OldConnectionState", OldConnectionState, "", 0);
    } else {
      // No connect was pending in this state, so the new connection is dropped.
      SetConnectionState(OFFLINE);
      Disconnect(true);
      SetActionState(ACTIONSTATE_NONE);
    }
  }
  ORVEK_CATCH0()
}

void EventPacketReceived() {
  // Declared outside the try so that the handlers can name the packet. If GetCommand itself
  // throws, this is still the previous type, or -1.
  int Type = -1;
  try {
    for (;;) {
      Type = GetCommand();
      if (Type == -1) break;
      // Recorded before the dispatch, so a crash inside the receive function lists its packet
      // first.
      RecordPacketType(uint8_t(Type));
      if (ConnectionState == CONNECTED_ADMIN) SetConnectionState(ADMIN_RECEIVED);
      if (ConnectionState == ADMIN_RECEIVED)
        DispatchLoginPacket(Type);
      else
        DispatchGamePacket(Type);
    }
  } catch (PROGRAM_ERROR) {
    // Numbered program errors pass through to the outer catcher; the others end just the
    // connection.
    throw;
  } catch (const TMyException& Error) {
    AbortGameConnection(
        TMyException(__FILE__, __LINE__, "exception occurred", "Type", Type, "MainWindow", MainWindowAddress, Error));
  } catch (const std::exception& Error) {
    AbortGameConnection(TMyException(__FILE__, __LINE__, "exception occurred", "Type", Type, "MainWindow",
                                     MainWindowAddress, Error.what()));
  }
}

void EventConnectionFailed() {
  ORVEK_TRY {
    UpdateWindowTitle("");
    switch (ConnectionState) {
      case GAME_RUNNING:
      case CHARACTER_DEAD:
        LeaveGame();
        break;
      case CONNECTED_GAME:
        PushConnectionFailed(2);
        GUIMessageQueue.PushMessage({MSG_SELECT_CHARACTER_DIALOG, 300, 0});
        break;
      case CONNECTED_ADMIN:
        PushConnectionFailed(1);
        break;
      // ADMIN_RECEIVED lands here, so a login server that closes after its first packet causes no
      // message box.
      default:
        break;
    }
    SetConnectionState(OFFLINE);
  }
  ORVEK_CATCH0()
}
