#include "shell/GameControl.h"

#include <list>
#include <string>

#include "chat/Talk.h"
#include "chat/Talkboxes.h"
#include "graphics/FrameStatistics.h"
#include "graphics/SpriteFile.h"
#include "gui/ActionState.h"
#include "protocol/AccountManager.h"
#include "protocol/Commands.h"
#include "protocol/Connection.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/GamePackets.h"
#include "protocol/Liveness.h"
#include "protocol/MessageQueue.h"
#include "protocol/Login.h"
#include "protocol/Network.h"
#include "shell/Control.h"
#include "support/Hotkeys.h"
#include "shell/InputRouting.h"
#include "chat/ConsoleWindow.h"
#include "shell/MainWindow.h"
#include "protocol/PremiumManager.h"
#include "support/Preferences.h"
#include "protocol/QuestLog.h"
#include "shell/SettingsFile.h"
#include "support/ErrorReports.h"
#include "support/Stopwatch.h"
#include "support/MyException.h"
#include "world/Inventory.h"
#include "world/Light.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"

TStaticObject<std::list<TTimer>> TimerList(EStaticSource::Control, 3);
bool ObjectTypesReloaded = false;
bool SpritesReloaded = false;
uint64_t ConnectionLostDeadline = 0;

namespace {

std::list<TTimer>::iterator StatisticsTimer;

TStaticAction StatisticsTimerSetUp(
    EStaticSource::Control, 4,
    [] {
      StatisticsTimer = TimerList->insert(
          TimerList->end(), TTimer{3000, TimerTicks + 3000, [](TTimer&) { SendFrameStatistics(); }, false});
    },
    [] { TimerList->erase(StatisticsTimer); });

const char* const GAME_NAME = "Orvek";

// ---------------------------------------------------------------------------
// The game-phase table.

enum EDispatch {
  DISPATCH_TABLE,      // the receive function alone
  DISPATCH_OWN,        // further steps of the dispatch (see DispatchGamePacket)
};

struct TGamePacket {
  int Type;
  const char* Name;
  void (*Receive)();
  EDispatch Dispatch;
};

const TGamePacket GamePackets[] = {
    {10, "SPENDINGSTATEENTERED", nullptr, DISPATCH_OWN},
    {15, "SWORLDENTERED", nullptr, DISPATCH_OWN},
    {20, "SLOGINERROR", ReceiveLoginError, DISPATCH_TABLE},
    {21, "SLOGINADVICE", ReceiveLoginAdvice, DISPATCH_TABLE},
    {22, "SLOGINWAIT", ReceiveLoginWait, DISPATCH_TABLE},
    {23, "SLOGINSUCCESS", ReceiveLoginSuccess, DISPATCH_TABLE},
    {25, nullptr, ReceiveIgnoredFlags, DISPATCH_TABLE},
    {29, "SPING", ReceivePing, DISPATCH_TABLE},
    {30, "SPINGBACK", nullptr, DISPATCH_OWN},
    {31, "SLOGINCHALLENGE", nullptr, DISPATCH_OWN},
    {40, "SDEAD", ReceiveDead, DISPATCH_TABLE},
    {100, "SFULLMAP", ReceiveFullMap, DISPATCH_TABLE},
    {101, "STOPROW", ReceiveTopRow, DISPATCH_TABLE},
    {102, "SRIGHTROW", ReceiveRightRow, DISPATCH_TABLE},
    {103, "SBOTTOMROW", ReceiveBottomRow, DISPATCH_TABLE},
    {104, "SLEFTROW", ReceiveLeftRow, DISPATCH_TABLE},
    {105, "SFIELDDATA", ReceiveFieldData, DISPATCH_TABLE},
    {106, "SCREATEONMAP", ReceiveCreateOnMap, DISPATCH_TABLE},
    {107, "SCHANGEONMAP", ReceiveChangeOnMap, DISPATCH_TABLE},
    {108, "SDELETEONMAP", ReceiveDeleteOnMap, DISPATCH_TABLE},
    {109, "SMOVECREATURE", ReceiveMoveCreature, DISPATCH_TABLE},
    {110, "SCONTAINER", nullptr, DISPATCH_OWN},
    {111, "SCLOSECONTAINER", nullptr, DISPATCH_OWN},
    {112, "SCREATEINCONTAINER", nullptr, DISPATCH_OWN},
    {113, "SCHANGEINCONTAINER", nullptr, DISPATCH_OWN},
    {114, "SDELETEINCONTAINER", nullptr, DISPATCH_OWN},
    {120, "SSETINVENTORY", ReceiveSetInventory, DISPATCH_TABLE},
    {121, "SDELETEINVENTORY", ReceiveDeleteInventory, DISPATCH_TABLE},
    {122, "SNPCOFFER", ReceiveNpcOffer, DISPATCH_TABLE},
    {123, "SPLAYERGOODS", ReceivePlayerGoods, DISPATCH_TABLE},
    {124, "SCLOSENPCTRADE", ReceiveCloseNpcTrade, DISPATCH_TABLE},
    {125, "SOWNOFFER", nullptr, DISPATCH_OWN},
    {126, "SCOUNTEROFFER", nullptr, DISPATCH_OWN},
    {127, "SCLOSETRADE", nullptr, DISPATCH_OWN},
    {130, "SAMBIENTE", ReceiveAmbiente, DISPATCH_TABLE},
    {131, "SGRAPHICALEFFECT", ReceiveGraphicalEffect, DISPATCH_TABLE},
    {133, "SMISSILEEFFECT", ReceiveMissileEffect, DISPATCH_TABLE},
    {140, "SCREATUREHEALTH", ReceiveCreatureHealth, DISPATCH_TABLE},
    {141, "SCREATURELIGHT", ReceiveCreatureLight, DISPATCH_TABLE},
    {142, "SCREATUREOUTFIT", ReceiveCreatureOutfit, DISPATCH_TABLE},
    {143, "SCREATURESPEED", ReceiveCreatureSpeed, DISPATCH_TABLE},
    {144, "SCREATURESKULL", ReceiveCreatureSkull, DISPATCH_TABLE},
    {145, "SCREATUREPARTY", ReceiveCreatureParty, DISPATCH_TABLE},
    {146, "SCREATUREUNPASS", ReceiveCreatureUnpass, DISPATCH_TABLE},
    {147, "SCREATUREMARKS", ReceiveCreatureMarks, DISPATCH_TABLE},
    {148, "SCREATUREPVPHELPERS", ReceiveCreaturePvpHelpers, DISPATCH_TABLE},
    {149, "SCREATURETYPE", ReceiveCreatureType, DISPATCH_TABLE},
    {150, "SEDITTEXT", ReceiveEditText, DISPATCH_TABLE},
    {151, "SEDITLIST", ReceiveEditList, DISPATCH_TABLE},
    {156, "SBLESSINGS", ReceiveBlessings, DISPATCH_TABLE},
    {157, "SSWITCHPRESET", ReceiveSwitchPreset, DISPATCH_TABLE},
    {158, "SPREMIUMTRIGGER", ReceivePremiumTrigger, DISPATCH_TABLE},
    {159, "SPLAYERDATABASIC", ReceivePlayerDataBasic, DISPATCH_TABLE},
    {160, "SPLAYERDATACURRENT", ReceivePlayerDataCurrent, DISPATCH_TABLE},
    {161, "SPLAYERSKILLS", ReceivePlayerSkills, DISPATCH_TABLE},
    {162, "SPLAYERSTATE", ReceivePlayerState, DISPATCH_TABLE},
    {163, "SCLEARTARGET", ReceiveClearTarget, DISPATCH_TABLE},
    {164, "SSPELLDELAY", ReceiveSpellDelay, DISPATCH_TABLE},
    {165, "SSPELLGROUPDELAY", ReceiveSpellGroupDelay, DISPATCH_TABLE},
    {166, "SMULTIUSEDELAY", ReceiveMultiUseDelay, DISPATCH_TABLE},
    {167, "SSETTACTICS", ReceiveSetTactics, DISPATCH_TABLE},
    {168, "SSETSTOREDEEPLINK", ReceiveSetStoreDeepLink, DISPATCH_TABLE},
    {170, "STALK", ReceiveTalk, DISPATCH_TABLE},
    {171, "SCHANNELS", ReceiveChannels, DISPATCH_TABLE},
    {172, "SOPENCHANNEL", ReceiveOpenChannel, DISPATCH_TABLE},
    {173, "SPRIVATECHANNEL", ReceivePrivateChannel, DISPATCH_TABLE},
    {174, nullptr, ReceiveSimpleEditText, DISPATCH_TABLE},  // no name of its own
    {178, "SOPENOWNCHANNEL", ReceiveOpenOwnChannel, DISPATCH_TABLE},
    {179, "SCLOSECHANNEL", ReceiveCloseChannel, DISPATCH_TABLE},
    {180, "SMESSAGE", ReceiveMessage, DISPATCH_TABLE},
    {181, "SSNAPBACK", ReceiveSnapBack, DISPATCH_TABLE},
    {182, "SWAIT", ReceiveWait, DISPATCH_TABLE},
    {183, "SUNJUSTIFIEDPOINTS", ReceiveUnjustifiedPoints, DISPATCH_TABLE},
    {184, "SPVPSITUATIONS", ReceivePvpSituations, DISPATCH_TABLE},
    {190, "STOPFLOOR", ReceiveTopFloor, DISPATCH_TABLE},
    {191, "SBOTTOMFLOOR", ReceiveBottomFloor, DISPATCH_TABLE},
    {200, "SOUTFIT", ReceiveOutfit, DISPATCH_TABLE},
    {210, "SBUDDYDATA", ReceiveBuddyData, DISPATCH_TABLE},
    {211, "SBUDDYSTATUSCHANGE", ReceiveBuddyStatusChange, DISPATCH_TABLE},
    {220, "STUTORIALHINT", ReceiveTutorialHint, DISPATCH_TABLE},
    {221, "SAUTOMAPFLAG", ReceiveAutomapFlag, DISPATCH_TABLE},
    {223, "SCREDITBALANCE", ReceiveCreditBalance, DISPATCH_TABLE},
    {224, "SSHOPERROR", ReceiveShopError, DISPATCH_TABLE},
    {225, "SREQUESTPURCHASEDATA", ReceiveRequestPurchaseData, DISPATCH_TABLE},
    {230, nullptr, ReceivePreyFreeRerollTime, DISPATCH_TABLE},
    {231, nullptr, ReceivePreyTimeLeft, DISPATCH_TABLE},
    {232, nullptr, ReceivePreyData, DISPATCH_TABLE},
    {233, nullptr, ReceivePreyRerollPrice, DISPATCH_TABLE},
    {235, nullptr, ReceiveImbuingData, DISPATCH_TABLE},
    {236, nullptr, ReceiveCloseImbuingWindow, DISPATCH_TABLE},
    {237, nullptr, ReceiveImbuingOrPreyMessage, DISPATCH_TABLE},
    {238, nullptr, ReceiveResourceBalance, DISPATCH_TABLE},
    {240, "SQUESTLOG", ReceiveQuestLog, DISPATCH_TABLE},
    {241, "SQUESTLINE", ReceiveQuestLine, DISPATCH_TABLE},
    {242, "SUPDATINGBALANCE", ReceiveUpdatingBalance, DISPATCH_TABLE},
    {243, "SCHANNELEVENT", ReceiveChannelEvent, DISPATCH_TABLE},
    {244, "SOBJECTINFO", ReceiveObjectInfo, DISPATCH_TABLE},
    {245, "SPLAYERINVENTORY", ReceivePlayerInventory, DISPATCH_TABLE},
    {246, "SMARKETENTER", ReceiveMarketEnter, DISPATCH_TABLE},
    {247, "SMARKETLEAVE", ReceiveMarketLeave, DISPATCH_TABLE},
    {248, "SMARKETDETAIL", ReceiveMarketDetail, DISPATCH_TABLE},
    {249, "SMARKETBROWSE", ReceiveMarketBrowse, DISPATCH_TABLE},
    {250, "SSHOWMODALDIALOG", ReceiveShowModalDialog, DISPATCH_TABLE},
    {251, "SPREMIUMSHOP", ReceivePremiumShop, DISPATCH_TABLE},
    {252, "SPREMIUMSHOPOFFERS", ReceivePremiumShopOffers, DISPATCH_TABLE},
    {253, "STRANSACTIONHISTORY", ReceiveTransactionHistory, DISPATCH_TABLE},
    {254, "SSHOPSUCCESS", ReceiveShopSuccess, DISPATCH_TABLE},
};

const TGamePacket* FindGamePacket(int Type) {
  for (const TGamePacket& Packet : GamePackets) {
    if (Packet.Type == Type) return &Packet;
  }
  return nullptr;
}

[[noreturn]] void ThrowUnknownType(int Type) {
  throw TMyException(__FILE__, __LINE__, "unknown packet type during game", "Type", Type, "", 0, "");
}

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

void EnterWorld() {
  ORVEK_CHECK(MainWindow != NULL);
  if (!MainWindow->InGame) {
    const uint32_t PlayerID = GetPlayerID();
    EnterGame();
    SetPlayerID(PlayerID);
    MainWindow->InGame = true;
  }
  SetConnectionState(GAME_RUNNING);
  ReceiveWorldEntered();
  SendSetTactics();
}

}  // namespace

// ---------------------------------------------------------------------------
// Title, entering and leaving.

std::string ComposeWindowTitle(const char* Name) {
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
      const CMessageQueue::TMessageData* First = GUIMessageQueue.GetFirstMessage();
      KeepServerDialog = First->Type == MSG_SERVER_MODAL_DIALOG_END && First->Data1 == 0;
    }
    GUIMessageQueue.ClearMessages();
    if (MainWindow != nullptr) {
      MainWindow->setGameMode(false);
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
      const TErrorReport& Report = GetErrorReport(i);
      if (!Report.Agreed) continue;
      SendErrorReport(Report.Title, Report.Date, Report.Lines, Report.Comment);
      Sent = true;
    }
    if (Sent) RemoveAgreedErrorReports();
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Dispatch.

const char* GetPacketTypeName(int Type) {
  const TGamePacket* Packet = FindGamePacket(Type);
  return Packet != nullptr && Packet->Name != nullptr ? Packet->Name : "unknown packet type during game";
}

bool IsGamePacketType(int Type) {
  const TGamePacket* Packet = FindGamePacket(Type);
  return Packet != nullptr;
}

void DispatchGamePacket(int Type) {
  ORVEK_TRY {
    const TGamePacket* Packet = FindGamePacket(Type);
    if (Packet == nullptr) ThrowUnknownType(Type);
    if (Packet->Dispatch == DISPATCH_TABLE) {
      Packet->Receive();
      return;
    }
    switch (Type) {
      case SPENDINGSTATEENTERED:
        if (ConnectionState == CHARACTER_DEAD)
          ReceivePendingStateEntered();
        else
          EnterPendingState();
        break;
      case SWORLDENTERED:
        EnterWorld();
        break;
      case SPINGBACK:
        break;
      case SLOGINCHALLENGE: {
        int ChallengeValue = 0;
        int ChallengeByte = 0;
        ReceiveLoginChallenge(ChallengeValue, ChallengeByte);
        AnswerLoginChallenge(uint32_t(ChallengeValue), uint8_t(ChallengeByte));
        break;
      }
      case SCONTAINER:
        OpenContainerWindow(ReceiveContainer());
        break;
      case SCLOSECONTAINER:
        CloseContainerWindow(ReceiveCloseContainer());
        break;
      case SCREATEINCONTAINER:
      case SCHANGEINCONTAINER:
      case SDELETEINCONTAINER:
        ReceiveContainerObject(Type);
        break;
      case SOWNOFFER:
        ReceiveOwnOffer();
        OpenTradeWindow();
        break;
      case SCOUNTEROFFER:
        ReceiveCounterOffer();
        UpdateTradeWindow();
        break;
      case SCLOSETRADE:
        ReceiveCloseTrade();
        CloseTradeWindow();
        break;
      default:
        ThrowUnknownType(Type);
    }
  }
  ORVEK_CATCH1(Type)
}

void RegisterGamePhase() {
  TGameLoginHooks LoginHooks;
  LoginHooks.LoginSucceeded = [](const char* Name) { UpdateWindowTitle(Name != nullptr ? Name : ""); };
  LoginHooks.WorldEntered = [] {
    if (MainWindow != nullptr && MainWindow->GameMode && MainWindow->ConsoleWindow != nullptr)
      MainWindow->ConsoleWindow->QuietUntilTick = TimerTicks + 50;
  };
  SetGameLoginHooks(LoginHooks);
  SetPremiumWindowUpdater(UpdatePremiumWindowForPremiumData);
  for (const TGamePacket& Packet : GamePackets) {
    SetGamePacketHandler(Packet.Type, DispatchGamePacket);
  }
  TGamePhaseHooks Hooks;
  Hooks.BeforePacket = MarkConnectionAlive;
  Hooks.ConnectionEstablished = [] {
    InitConnectionLiveness();
    OutfitRequested = false;
  };
  Hooks.LeaveGame = LeaveGame;
  SetGamePhaseHooks(std::move(Hooks));
}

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
    if (ConnectionState != CONNECTED_PENDING && ConnectionState != CHARACTER_DEAD &&
        ConnectionState != GAME_RUNNING)
      return;
    if (CheckConnectionAlive()) {
      ConnectionLostDeadline = 0;
      return;
    }
    if (!ConnectionLost) {
      GUIMessageQueue.ClearMessages();
      GUIMessageQueue.PushMessage({MSG_CONNECTION_LOST, 0, 0});
      ConnectionLost = true;
    }
    const uint64_t Now = GetClockSeconds();
    if (ConnectionLostDeadline == 0) ConnectionLostDeadline = Now + 60;
    if (Now >= ConnectionLostDeadline) {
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
      if (Timer->Due > Now) {
        ++Timer;
        continue;
      }
      if (Timer->Callback) Timer->Callback(*Timer);
      if (Timer->OneShot) {
        Timer = List.erase(Timer);
      } else {
        Timer->Due = Now + Timer->Period;
        ++Timer;
      }
    }
  }
  ORVEK_CATCH1(Now)
}
