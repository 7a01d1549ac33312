/*
 * Carries a game connection from login challenge to world entry and back to the title screen, and
 * runs the timers of the tick. RegisterGamePhase must run first: it installs the packet handlers
 * and hooks through which received packets reach the steps here. The pending state leads to
 * EnterWorld, which resets the world through EnterGame once per stay in the game, guarded by
 * MainWindow->InGame. LeaveGame clears that flag; it is called as a hook or when
 * CheckGameConnectionLiveness gives a connection up. Most steps share the connection state, the
 * message queue and MainWindow.
 */
#include "shell/GameControl.h"

#include <list>
#include <string>

#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "chat/Talkboxes.h"
#include "graphics/SpriteFile.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "protocol/AccountManager.h"
#include "protocol/Commands.h"
#include "protocol/Connection.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/GamePackets.h"
#include "protocol/Liveness.h"
#include "protocol/Login.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/PacketTables.h"
#include "protocol/PremiumManager.h"
#include "protocol/QuestLog.h"
#include "shell/Control.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"
#include "shell/SettingsFile.h"
#include "support/ErrorReports.h"
#include "support/FrameStatistics.h"
#include "support/Hotkeys.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Stopwatch.h"
#include "world/Inventory.h"
#include "world/Light.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"

TStaticObject<std::list<TTimer>> TimerList(EStaticSource::Control, 3);
// This flag and the next are set only after their reload has returned, so a reload that throws is
// tried again at the next pending state.
bool ObjectTypesReloaded = false;
bool SpritesReloaded = false;
bool LoginChallengeAnswered = false;
uint64_t ConnectionLostDeadline = 0;

namespace {

// Kept for the removal at exit. List iterators survive other insertions and removals, and
// RunTimers does not erase this timer because it is not one-shot.
std::list<TTimer>::iterator StatisticsTimer;

TStaticAction StatisticsTimerSetUp(
    EStaticSource::Control, 4,
    [] {
      StatisticsTimer = TimerList->insert(
          TimerList->end(), TTimer{3000, TimerTicks + 3000, [](TTimer&) { SendFrameStatistics(); }, false});
    },
    [] { TimerList->erase(StatisticsTimer); });

const char* const GAME_NAME = "Orvek";

// Error reports and any reload come before SendEnterWorld, the channel joins after it. Reloads
// happen at the first pending state of the run, not at each login.
void EnterPendingState() {
  SetConnectionState(CONNECTED_PENDING);
  ReceivePendingStateEntered();
  SendStoredErrorReports();
  if (!ObjectTypesReloaded) {
    ReloadObjects();
    ObjectTypesReloaded = true;
  }
  if (!SpritesReloaded) {
    ReloadSpriteFile();
    SpritesReloaded = true;
  }
  SendEnterWorld();
  for (int Channel : Settings.OpenChannel) SendJoinChannel(Channel);
}

// A further world-entered packet while InGame is set skips EnterGame, so map, inventory and talk
// are not reset in the middle of a game.
void EnterWorld() {
  ORVEK_CHECK(MainWindow != NULL);
  if (!MainWindow->InGame) {
    // EnterGame resets the player data, so the ID held before it is saved here and put back
    // afterwards.
    const uint32_t PlayerID = GetPlayerID();
    EnterGame();
    SetPlayerID(PlayerID);
    MainWindow->InGame = true;
  }
  SetConnectionState(GAME_RUNNING);
  ReceiveWorldEntered();
  SendSetTactics();
}

// ---------------------------------------------------------------------------
// The game-phase packets with further steps: their handlers in the table.

void PendingStateEntered(int) {
  // For a dead character the state stays CHARACTER_DEAD, and neither the enter-world request nor
  // the channel joins are sent.
  if (ConnectionState == CHARACTER_DEAD)
    ReceivePendingStateEntered();
  else
    EnterPendingState();
}

void WorldEntered(int) { EnterWorld(); }

// The game server challenges a connection once, with its first frame: a
// second challenge is its fault and ends the connection.
void LoginChallenge(int) {
  int ChallengeValue = 0;
  int ChallengeByte = 0;
  // Read before the check below, so that the exception can report the value received.
  ReceiveLoginChallenge(ChallengeValue, ChallengeByte);
  if (LoginChallengeAnswered)
    throw TMyException(__FILE__, __LINE__, "second login challenge", "ChallengeValue", uint32_t(ChallengeValue), "", 0,
                       "!LoginChallengeAnswered");
  // Set before the answer goes out, so the challenge counts as answered whatever comes of the
  // sending.
  LoginChallengeAnswered = true;
  AnswerLoginChallenge(uint32_t(ChallengeValue), uint8_t(ChallengeByte));
}

void Container(int) { OpenContainerWindow(ReceiveContainer()); }

void CloseContainer(int) { CloseContainerWindow(ReceiveCloseContainer()); }

void OwnOffer(int) {
  // Received first, so the offer's data is in before the window opens; the other trade steps keep
  // the same order.
  ReceiveOwnOffer();
  OpenTradeWindow();
}

void CounterOffer(int) {
  ReceiveCounterOffer();
  UpdateTradeWindow();
}

void CloseTrade(int) {
  ReceiveCloseTrade();
  CloseTradeWindow();
}

// RegisterGamePhase installs each row, so a new step needs only its handler and a row here.
const struct {
  int Type;
  TPacketHandler Handler;
} GameSteps[] = {
    {SPENDINGSTATEENTERED, PendingStateEntered},
    {SWORLDENTERED, WorldEntered},
    {SLOGINCHALLENGE, LoginChallenge},
    {SCONTAINER, Container},
    {SCLOSECONTAINER, CloseContainer},
    {SOWNOFFER, OwnOffer},
    {SCOUNTEROFFER, CounterOffer},
    {SCLOSETRADE, CloseTrade},
};

}  // namespace

// ---------------------------------------------------------------------------
// Title, entering and leaving.

std::string ComposeWindowTitle(const char* Name) {
  // Null and empty names both give the bare "Orvek"; "Test" gives "Orvek - Test".
  if (Name == nullptr || Name[0] == 0) return GAME_NAME;
  return std::string(GAME_NAME) + " - " + Name;
}

void EnterGame() {
  ORVEK_TRY {
    ORVEK_CHECK(MainWindow != NULL);
    MainWindow->setGameMode(true);
    // An open dialog (a server's, say) keeps the input.
    if (ModalWindow == nullptr) {
      SetActionState(ACTIONSTATE_NONE);
      MainWindow->setConsoleInputActive(true);
    }
    ClearMap();
    ResetInventory();
    ResetPlayerData();
    ResetTalk();
    ShowPermanentIgnoreNotice();
    ClearQuestLines();
    ClearQuestFlags();
    SetAmbientLight(-1, 0);
    FrameCountStatistics.clear();
    FrameRateStatistics.clear();
    if (Settings.AutoSwitchPreset) {
      TAccountManager& Accounts = TAccountManager::getInstance();
      const auto Active = Accounts.getActiveCharacter();
      // charactersEnd() means that no character is active; it must not be dereferenced, and the
      // preset then stays as it is.
      if (Active != Accounts.charactersEnd()) SetActiveHotkeyPreset(Active->getName(), false);
    }
  }
  ORVEK_CATCH0()
}

void LeaveGame() {
  ORVEK_TRY {
    // A server dialog that is open, with its end marker heading the queue,
    // stays open over the title screen.
    bool KeepServerDialog = false;
    if (ModalWindow != nullptr && !GUIMessageQueue.IsEmpty()) {
      // The head has to be examined before ClearMessages empties the queue; only the resulting
      // bool is used after that.
      const CMessageQueue::TMessageData* First = GUIMessageQueue.GetFirstMessage();
      // Only a marker with Data1 0 keeps the dialog. It is queued again with 1, so a second
      // LeaveGame that finds that marker at the head closes the dialog.
      KeepServerDialog = First->Type == MSG_SERVER_MODAL_DIALOG_END && First->Data1 == 0;
    }
    GUIMessageQueue.ClearMessages();
    if (MainWindow != nullptr) {
      MainWindow->setGameMode(false);
      // Without this the next EnterWorld would skip EnterGame and keep the old game's data.
      MainWindow->InGame = false;
    }
    if (KeepServerDialog) {
      GUIMessageQueue.PushMessage({MSG_SERVER_MODAL_DIALOG_END, 1, 0});
    } else {
      CloseModalWindow();
      SetActionState(ACTIONSTATE_NONE);
    }
    SaveSettings();
    if (!ReconnectPending) GUIMessageQueue.PushMessage({MSG_SELECT_CHARACTER_DIALOG, 300, 0});
  }
  ORVEK_CATCH0()
}

void SendStoredErrorReports() {
  ORVEK_TRY {
    // Only what the player agreed to in the "Error Report" dialog; the
    // others stay for the next offer.
    const int Count = GetNumberOfErrorReports();
    bool Sent = false;
    for (int i = 0; i < Count; ++i) {
      // Reports are removed only after the loop, so indexes and this reference stay valid. With
      // reports 0 and 2 agreed, both are sent and then removed, and 1 remains.
      const TErrorReport& Report = GetErrorReport(i);
      if (!Report.Agreed) continue;
      SendErrorReport(Report.Title, Report.Date, Report.Lines, Report.Comment);
      Sent = true;
    }
    if (Sent) RemoveAgreedErrorReports();
  }
  ORVEK_CATCH0()
}

void RegisterGamePhase() {
  TGameLoginHooks LoginHooks;
  LoginHooks.LoginSucceeded = [](const char* Name) { UpdateWindowTitle(Name != nullptr ? Name : ""); };
  LoginHooks.WorldEntered = [] {
    // The console's quiet time ends 50 ticks from now: entering at tick 1000 sets 1050.
    if (MainWindow != nullptr && MainWindow->GameMode && MainWindow->ConsoleWindow != nullptr)
      MainWindow->ConsoleWindow->QuietUntilTick = TimerTicks + 50;
  };
  SetGameLoginHooks(LoginHooks);
  SetPremiumWindowUpdater(UpdatePremiumWindowForPremiumData);
  for (const auto& Step : GameSteps) SetGamePacketHandler(Step.Type, Step.Handler);
  TGamePhaseHooks Hooks;
  Hooks.BeforePacket = MarkConnectionAlive;
  Hooks.ConnectionEstablished = [] {
    InitConnectionLiveness();
    OutfitRequested = false;
    // Cleared for each new connection; otherwise the first challenge after a reconnect would throw
    // as a second one.
    LoginChallengeAnswered = false;
  };
  Hooks.LeaveGame = LeaveGame;
  SetGamePhaseHooks(std::move(Hooks));
}

// Needs an active character, which the check establishes before Active is dereferenced.
void AnswerLoginChallenge(uint32_t ChallengeValue, uint8_t ChallengeByte) {
  ORVEK_TRY {
    TAccountManager& Account = TAccountManager::getInstance();
    const auto Active = Account.getActiveCharacter();
    ORVEK_CHECK(Active != Account.charactersEnd());
    SendGameLogin(Active->getName(), Account.getSessionKey(), ChallengeValue, ChallengeByte);
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Liveness.

void CheckGameConnectionLiveness() {
  ORVEK_TRY {
    if (ConnectionState != CONNECTED_PENDING && ConnectionState != CHARACTER_DEAD && ConnectionState != GAME_RUNNING)
      return;
    if (CheckConnectionAlive()) {
      // A connection that is alive again drops the deadline, so a later loss gets its full 60
      // seconds.
      ConnectionLostDeadline = 0;
      return;
    }
    if (!ConnectionLost) {
      // Done once per loss, as ConnectionLost guards it. The deadline is then set once: a loss
      // noticed at second 1000 ends the game at the first check from 1060 on.
      GUIMessageQueue.ClearMessages();
      GUIMessageQueue.PushMessage({MSG_CONNECTION_LOST, 0, 0});
      ConnectionLost = true;
    }
    const uint64_t Now = GetClockSeconds();
    if (ConnectionLostDeadline == 0) ConnectionLostDeadline = Now + 60;
    if (Now >= ConnectionLostDeadline) {
      // Must come before the message box is queued, because LeaveGame empties the queue. Pushed to
      // the front afterwards, the box comes ahead of the character list.
      LeaveGame();
      Disconnect(true);
      SetConnectionState(OFFLINE);
      GUIMessageQueue.PushMessageFront(
          MessageBoxMessage("Connection lost", "Connection to the game server was lost.\nPlease try again later."));
      ConnectionLostDeadline = 0;
    }
  }
  ORVEK_CATCH0()
}

void RunTimers(int64_t Now) {
  ORVEK_TRY {
    std::list<TTimer>& List = *TimerList;
    for (auto Timer = List.begin(); Timer != List.end();) {
      // A timer due exactly at Now runs.
      if (Timer->Due > Now) {
        ++Timer;
        continue;
      }
      // The timer is still used after its callback, so a callback must not erase its own entry. A
      // timer it appends to the list is reached in this same pass.
      if (Timer->Callback) Timer->Callback(*Timer);
      if (Timer->OneShot) {
        Timer = List.erase(Timer);
      } else {
        // Counted from Now, not from the old due tick: period 3000, due at 3000 but run at 3010,
        // gives 6010. Missed periods are not made up, and a Due set by the callback is
        // overwritten.
        Timer->Due = Now + Timer->Period;
        ++Timer;
      }
    }
  }
  ORVEK_CATCH1(Now)
}
