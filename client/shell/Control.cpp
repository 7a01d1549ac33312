#include "shell/Control.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "gui/ActionState.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/Login.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/PacketTables.h"
#include "shell/GameControl.h"
#include "shell/MainWindow.h"
#include "shell/MessagePump.h"
#include "shell/Status.h"
#include "support/ErrorReports.h"
#include "support/Json.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/SysInc.h"
#include "support/Wipe.h"
#include "world/Markers.h"
#include "world/Objects.h"

bool ReconnectPending = false;
int64_t ReconnectDeadline = 0;

namespace {

constexpr int64_t PUMP_INTERVAL_MS = 50;

TGamePhaseHooks GameHooks;
int64_t LastPumpRun = 0;
bool PumpHasRun = false;

void PatchData(int) {
  ReceivePatchData(ObjectTypeSignature, SpriteSignature, PictureSignature);
  ProcessGUIMessagesThrottled(false);
}

void PatchBegin(int Type) {
  if (Type == SPATCHFILEBEGIN)
    ReceivePatchFileBegin();
  else
    ReceivePatchFileBeginBackup();
  ProcessGUIMessagesThrottled(true);
}

struct TPacketStepsSetup {
  TPacketStepsSetup() {
    SetLoginPacketHandler(SPATCHFILEBEGIN, PatchBegin);
    SetLoginPacketHandler(SPATCHFILEBEGINBACKUP, PatchBegin);
    SetLoginPacketHandler(SPATCHDATA, PatchData);
    RegisterGamePhase();
  }
} PacketStepsSetup;

// A message box whose text the message owns; at the front of the queue it is
// handled next.
void PostMessageBox(const char* Caption, const std::string& Text, bool Front = false) {
  const CMessageQueue::TMessageData Message = MessageBoxMessage(Caption, Text);
  if (Front)
    GUIMessageQueue.PushMessageFront(Message);
  else
    GUIMessageQueue.PushMessage(Message);
}

// The connection that delivered the frames is gone: a receive function
// ended it (the rest of its bytes belong to nobody now).
bool ConnectionEnded(uint64_t Serial) {
  if (ConnectionState == OFFLINE) return true;
  return Serial != 0 && !IsPlayerSocket(Serial);
}

// What the server's packets left queued stays within the queue's bounds
// (they wait there while a dialog is open).
void CheckQueuedMessages() {
  if (GUIMessageQueue.GetMessageCount() > GUI_MESSAGE_LIMIT)
    throw TMyException(__FILE__, __LINE__, "too many GUI messages queued", "Messages",
                       GUIMessageQueue.GetMessageCount(), "", 0, "");
  if (GUIMessageQueue.GetHeldBytes() > GUI_MESSAGE_BYTES_LIMIT)
    throw TMyException(__FILE__, __LINE__, "too many GUI message bytes queued", "Bytes", GUIMessageQueue.GetHeldBytes(),
                       "Messages", GUIMessageQueue.GetMessageCount(), "");
}

// Server input ended the connection with an error: it is recorded (unless
// it was already), the connection closed and the user told.
void EndConnectionOnError(const TMyException& Error, bool Record = true) {
  try {
    if (Record) RecordErrorReport(Error);
  } catch (...) {
    // The report is lost; the connection still ends.
  }
  // A connection in the game leaves the game screen first; that empties the
  // queue and asks for the character list, behind the box.
  const bool InGame = ConnectionState == GAME_RUNNING || ConnectionState == CHARACTER_DEAD;
  if (InGame) {
    try {
      GameHooks.LeaveGame();
    } catch (...) {
      // The title screen could not be shown; the connection still ends.
    }
  }
  FreePatchData();
  PatchProgress = -1;
  SetConnectionState(OFFLINE);
  Disconnect(false);
  UpdateWindowTitle("");
  PostMessageBox(CONNECTION_FAILED_CAPTION, GetErrorText(Error), InGame);
}

// The frame and event boundary's memory: the texts it recorded in this run
// with the report each left (a bounded list; beyond it nothing more is
// recorded), how many frames have failed one after the other, and the text
// of the first of them (an index into the list, -1 for none).
constexpr size_t BOUNDARY_TEXTS = 32;
struct TBoundaryRecord {
  std::string Text;
  TErrorReport Report;  // empty when it could not be recorded
};
std::vector<TBoundaryRecord> BoundaryRecords;
int FailedFrames = 0;
int FirstFailedFrame = -1;

// The index of the error's text in the list, -1 when the list is full.
int RecordOnce(const TMyException& Error) {
  const std::string Text = Error.getErrorMessage();
  for (size_t i = 0; i < BoundaryRecords.size(); ++i)
    if (BoundaryRecords[i].Text == Text) return static_cast<int>(i);
  if (BoundaryRecords.size() >= BOUNDARY_TEXTS) return -1;
  BoundaryRecords.push_back({Text, TErrorReport{}});
  try {
    RecordErrorReport(Error);
    BoundaryRecords.back().Report = GetErrorReport(GetNumberOfErrorReports() - 1);
  } catch (...) {
    // The report is lost; the program still goes on.
  }
  return static_cast<int>(BoundaryRecords.size()) - 1;
}

// A fault that fails every frame leaves the picture frozen: the connection
// ends with the error's box, as on a server-input error (the first failure
// was recorded). Without a connection the program ends with the crash
// report, which holds the fault: the record of its first frame goes, so
// that the next start offers one record of it.
void GiveUpOnFailingFrames(const TMyException& Error) {
  if (ConnectionState != OFFLINE) {
    EndConnectionOnError(Error, false);
    return;
  }
  if (FirstFailedFrame >= 0 && BoundaryRecords[static_cast<size_t>(FirstFailedFrame)].Text == Error.getErrorMessage())
    RemoveErrorReport(FindErrorReport(BoundaryRecords[static_cast<size_t>(FirstFailedFrame)].Report));
  WriteCrashReport(TMyException(__FILE__, __LINE__, "drawing failed on consecutive frames", "Frames",
                                FAILED_FRAMES_LIMIT, "", 0, Error));
}

}  // namespace

void RecordGUIBoundaryError(EGUIBoundary Kind, const TMyException& Error) {
  if (Kind != BOUNDARY_FRAME) {
    RecordOnce(Error);
    return;
  }
  // Of frames that fail one after the other only the first is recorded.
  if (FailedFrames++ == 0) FirstFailedFrame = RecordOnce(Error);
  if (FailedFrames < FAILED_FRAMES_LIMIT) return;
  FailedFrames = 0;
  GiveUpOnFailingFrames(Error);
}

void NoteGUIBoundaryPassed(EGUIBoundary Kind) {
  if (Kind == BOUNDARY_FRAME) FailedFrames = 0;
}

void ResetGUIBoundary() {
  BoundaryRecords.clear();
  FailedFrames = 0;
  FirstFailedFrame = -1;
}

void SetGamePhaseHooks(TGamePhaseHooks Hooks) { GameHooks = std::move(Hooks); }

void ProcessGUIMessagesThrottled(bool Force) {
  ORVEK_TRY {
    const int64_t Now = GetElapsedMilliseconds();
    if (!Force && PumpHasRun && Now - LastPumpRun <= PUMP_INTERVAL_MS) return;
    LastPumpRun = Now;
    PumpHasRun = true;
    ProcessGUIMessage();
  }
  ORVEK_CATCH1(Force)
}

void ResetPumpThrottle() {
  LastPumpRun = 0;
  PumpHasRun = false;
}

void EventConnectionEstablished() {
  ORVEK_TRY {
    TAccountManager& Account = TAccountManager::getInstance();
    switch (ConnectionState) {
      case CONNECTING_ADMIN: {
        SetConnectionState(CONNECTED_ADMIN);
        Account.clearSessionKey();
        std::string Login = Account.getLogin();
        std::string Password = Account.getPassword();
        std::string Token = Account.getToken();
        try {
          SendLogin(Login.c_str(), Password.c_str(), Token.c_str(), ObjectTypeSignature, SpriteSignature,
                    PictureSignature);
        } catch (...) {
          WipeText(Password);
          WipeText(Token);
          throw;
        }
        WipeText(Password);
        WipeText(Token);
        break;
      }
      case CONNECTING_GAME:
        SetConnectionState(CONNECTED_GAME);
        GameHooks.ConnectionEstablished();
        ORVEK_CHECK_TEXT(Account.getActiveCharacter() != Account.charactersEnd(),
                         "TAccountManager::getInstance().getActiveCharacter() != "
                         "TAccountManager::getInstance().charactersEnd()",
                         "OldConnectionState", static_cast<int>(CONNECTING_GAME), "", 0);
        break;
      default:
        SetConnectionState(OFFLINE);
        Disconnect(true);
        SetActionState(ACTIONSTATE_NONE);
        break;
    }
  }
  ORVEK_CATCH0()
}

void EventPacketReceived() {
  int Type = -1;
  const uint64_t Serial = PlayerSocket != nullptr ? PlayerSocket->getSerial() : 0;
  try {
    ORVEK_TRY {
      for (;;) {
        Type = GetCommand();
        if (Type < 0) break;
        RecordPacketType(static_cast<uint8_t>(Type));
        if (ConnectionState == CONNECTED_ADMIN) SetConnectionState(ADMIN_RECEIVED);
        if (ConnectionState == ADMIN_RECEIVED) {
          DispatchLoginPacket(Type);
        } else {
          if (ConnectionState == CONNECTED_GAME) SetConnectionState(GAME_RECEIVED);
          if (ConnectionState == GAME_RUNNING || ConnectionState == CONNECTED_PENDING ||
              ConnectionState == CHARACTER_DEAD)
            GameHooks.BeforePacket(Type);
          DispatchGamePacket(Type);
        }
        CheckQueuedMessages();
        if (ConnectionEnded(Serial)) break;
      }
    }
    ORVEK_CATCH("Type", Type, "MainWindow", static_cast<const void*>(MainWindow))
  } catch (const TMyException& Error) {
    EndConnectionOnError(Error);
  }
}

void EventConnectionFailed() {
  ORVEK_TRY {
    const bool InGame = ConnectionState == GAME_RUNNING || ConnectionState == CHARACTER_DEAD;
    UpdateWindowTitle("");
    switch (ConnectionState) {
      case GAME_RUNNING:
      case CHARACTER_DEAD: GameHooks.LeaveGame(); break;
      case CONNECTED_GAME:
        PostNetworkError(200002, 2);
        GUIMessageQueue.PushMessage({MSG_SELECT_CHARACTER_DIALOG, 300, 0});
        break;
      case CONNECTED_ADMIN: PostNetworkError(200002, 1); break;
      case ADMIN_RECEIVED:
        if (AbortPatchDownload()) PostNetworkError(200002, 1);
        break;
      default: break;
    }
    SetConnectionState(OFFLINE);
    if (ReconnectPending) {
      ReconnectPending = false;
      if (InGame) {
        if (GetElapsedMilliseconds() < ReconnectDeadline) {
          GUIMessageQueue.PushMessage({MSG_CONNECT_GAME_SERVER, 0, 0});
          GUIMessageQueue.PushMessage({MSG_CONNECTING_GAME, 0, 0});
        }
      } else {
        GUIMessageQueue.PushMessage({MSG_CONNECT_LOGIN_SERVER, 0, 0});
        GUIMessageQueue.PushMessage({MSG_CONNECTING_LOGIN, 0, 0});
      }
    }
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Data export.

void ExportData() {
  const std::string Path = GetFilePath(EXPORT_FILE, false);
  const std::string Temporary = GetSaveTemporaryPath(Path);
  std::ofstream Out(Temporary, std::ios::binary | std::ios::trunc);
  if (!Out) {
    PostMessageBox(EXPORT_DATA_CAPTION,
                   "The file to export your data could not be saved.\n"
                   "Please make sure you have writing permission for the\n"
                   "directory where your orvek configuration is saved.",
                   true);
    return;
  }
  try {
    const std::string Backup = GetFilePath(SETTINGS_FILE, true);
    if (FileExists(Backup.c_str())) {
      try {
        std::ifstream In(Backup, std::ios::binary);
        if (!In) throw TMyException(__FILE__, __LINE__, "failed to open file", "", 0, "", 0, Backup);
        const std::string Content((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        if (In.bad()) throw TMyException(__FILE__, __LINE__, "failed to read file", "", 0, "", 0, Backup);
        TJsonObject Object;
        Object.SetString("configbackup", Content);
        Out << Object.ToString() << '\n';
      } catch (PROGRAM_ERROR) {
        throw;
      } catch (const TMyException& Error) {
        throw TMyException(__FILE__, __LINE__, "failed to export the backup configuration", "", 0, "", 0, Error);
      }
    }
    ExportAutomapData([&](const std::string& Line) { Out << Line << '\n'; });
    Out.close();
    if (!Out) throw TMyException(__FILE__, __LINE__, "failed to write file", "", 0, "", 0, Temporary);
    if (!CommitSavedFile(Temporary, Path))
      throw TMyException(__FILE__, __LINE__, "failed to replace file", "", 0, "", 0, Path);
    GUIMessageQueue.PushMessageFront({MSG_EXPORT_SUCCESSFUL, 0, 0});
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (const TMyException& Error) {
    // The old export stays; the user learns why this one failed.
    Out.close();
    std::remove(Temporary.c_str());
    PostMessageBox(EXPORT_DATA_CAPTION, GetErrorText(Error), true);
  } catch (const std::exception& Error) {
    Out.close();
    std::remove(Temporary.c_str());
    PostMessageBox(EXPORT_DATA_CAPTION, Error.what(), true);
  }
}
