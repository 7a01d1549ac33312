/*
 * Takes posted GUI messages off GUIMessageQueue once per pass and turns each into an open window
 * or an action. ProcessGUIMessage first closes a window that has ended, then repeats a held arrow
 * key, then pops messages while QueueOpen allows it. Each message goes to HandleMessage, which
 * opens windows and passes what it does not know to HandleAction. Control returns through two
 * shared values: ModalWindow, which blocks the queue while it is set, and TOutcome, which says
 * whether the pass ends and who owns the payload. The action state ties passes together, because a
 * window whose state has gone back to ACTIONSTATE_NONE is closed by the next pass.
 */
#include "shell/MessagePump.h"

#include <cinttypes>
#include <cstring>
#include <memory>
#include <string>

#include "chat/Buddies.h"
#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "dialogs/Dialogs.h"
#include "graphics/Graphics.h"
#include "graphics/SpriteFile.h"
#include "gui/ActionState.h"
#include "gui/DialogStack.h"
#include "gui/GUI.h"
#include "gui/Help.h"
#include "protocol/AccountManager.h"
#include "protocol/Commands.h"
#include "protocol/Connection.h"
#include "protocol/HostManager.h"
#include "protocol/Liveness.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/PremiumManager.h"
#include "protocol/Stores.h"
#include "shell/Control.h"
#include "shell/FrameTick.h"
#include "shell/GameControl.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"
#include "shell/Modules.h"
#include "sidepanel/ContextMenus.h"
#include "sidepanel/DialogWindow.h"
#include "store/DialogsIngameShop.h"
#include "store/DialogsMarket.h"
#include "store/Market.h"
#include "support/ErrorReports.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "world/Objects.h"
#include "world/Player.h"
#include "world/Walking.h"

// Type of the message handled before the current one: the pump writes it after HandleMessage
// returns, so a handler still reads its predecessor. MSG_REPORT_DIALOG relies on this to tell
// whether its steps follow each other directly.
int LastMessageType = 0;

const char* const PREY_NOT_AVAILABLE_CAPTION = "Prey not available";
const char* const PREY_DATA_MISSING_TEXT = "Server could not load all required data. Please try again!";
const char* const PREY_NOT_ALLOWED_TEXT =
    "Characters on the two starting islands cannot select a prey.\nPlease come back when you have left them.";

namespace {

// A held arrow key repeats after this many milliseconds.
constexpr uint64_t KEY_REPEAT_MS = 250;
// The first context menu type; lower types open dialogs.
constexpr int FIRST_CONTEXT_MENU = MSG_OBJECT_CONTEXT_MENU;
// The death dialog closes the NPC trade window.
constexpr int NPC_TRADE_WINDOW = 10;
// A reconnect asked for while connected waits this long for the connection
// to end; the highlight that hides the premium widget lasts as long.
constexpr int64_t RECONNECT_WAIT_MS = 5000;
// Used both as the reminder's duration and as the highlight's length, so the two run out together.
constexpr int64_t PREMIUM_HIGHLIGHT_MS = 5000;

const char* const UPDATING_CAPTION = "Updating";
const char* const UPDATING_TEXT =
    "Orvek will shut down now and run an external patching program.\n\n"
    "When this program has finished, please restart Orvek and log in again.";

// Relies on the arrow key codes lying in one unbroken range that starts at GUIKEY_UP and ends at
// GUIKEY_DOWN.
bool IsArrowKey(int Key) { return Key >= GUIKEY_UP && Key <= GUIKEY_DOWN; }

// Reads a message word as a required record. The reference points into the message's payload, so
// it must not be used after the pump has freed the message, unless the payload was kept.
template <typename T>
T& RecordOf(intptr_t Word) {
  T* Record = MessagePointer<T>(Word);
  ORVEK_CHECK_TEXT(Record != nullptr, "Data1!=NULL", "", 0, "", 0);
  return *Record;
}

// What handling one message asks of the pump.
struct TOutcome {
  // Both flags start false, so a handler that sets neither has its payload freed and lets the pass
  // go on to the next message.
  bool Stop = false;  // take no further message in this pass
  bool Kept = false;  // the opened window took the payload
};

// The window of the context menu types.
CGUIComponent* OpenContextMenu(const CMessageQueue::TMessageData& Message) {
  // Without a main window the menus get a size of 0 by 0 instead of a null dereference.
  const int W = MainWindow != nullptr ? MainWindow->getWidth() : 0;
  const int H = MainWindow != nullptr ? MainWindow->getHeight() : 0;
  switch (Message.Type) {
    case MSG_OBJECT_CONTEXT_MENU: return NewObjectContextMenu(MouseX, MouseY, W, H);
    case MSG_ATTACK_CONTEXT_MENU: return NewAttackContextMenu(Message.Data1, MouseX, MouseY, W, H);
    case MSG_VIP_CONTEXT_MENU: return NewBuddylistContextMenu(Message.Data1, MouseX, MouseY, W, H);
    case MSG_CONSOLE_CONTEXT_MENU: return NewConsoleContextMenu(Message.Data1, Message.Data2, MouseX, MouseY, W, H);
    case MSG_CONSOLE_TAB_CONTEXT_MENU: return NewConsoleTabContextMenu(MouseX, MouseY, W, H);
    case MSG_EDIT_CONTEXT_MENU:
      return NewEditContextMenu(MessagePointer<CGUIComponent>(Message.Data1), MouseX, MouseY, W, H);
    case MSG_AUTOMAP_CONTEXT_MENU:
      return NewAutomapContextMenu(MessagePointer<TAutomapContextData>(Message.Data1), MouseX, MouseY, W, H);
    case MSG_SKILLS_CONTEXT_MENU:
      return NewSkillsContextMenu(MessagePointer<CGUIComponent>(Message.Data1), MouseX, MouseY, W, H);
    case MSG_WARES_CONTEXT_MENU: return NewWaresListContextMenu(Message.Data1 != 0, MouseX, MouseY, W, H);
    // A null result leaves ModalWindow empty, so the pump simply goes on with the next message.
    default: return nullptr;
  }
}

// The types whose Data1 is the address of the component that posted them
// (as a CGUIComponent). The component may be gone before the message is
// handled (closed by a key or a packet in the same pass).
bool NamesComponent(int Type) { return Type == MSG_EDIT_CONTEXT_MENU || Type == MSG_SKILLS_CONTEXT_MENU; }

// Whether the component still exists: the main window's tree, the modal
// window's, or that of the dialog under a stacked box holds it.
bool IsLiveComponent(intptr_t Word) {
  const CGUIComponent* Component = MessagePointer<const CGUIComponent>(Word);
  return TreeHoldsComponent(MainWindow, Component) || TreeHoldsComponent(ModalWindow, Component) ||
         TreeHoldsComponent(UnderlyingModalWindow, Component);
}

// The console and the side column of the game screen, or null. Actions on
// them do nothing without them; their payloads are then freed.
CConsoleWindow* Console() { return MainWindow != nullptr ? MainWindow->ConsoleWindow : nullptr; }
// Handlers test this before they touch the side column, since messages can be handled while there
// is no main window or while it has no such column.
bool HasSideColumn() { return MainWindow != nullptr && MainWindow->DialogWindow != nullptr; }

// A downloaded data file moved into place; when that cannot be done the rest
// of the queue gives way to the patch-and-restart box.
void InstallUpdatedFile(int File) {
  if (RenameUpdatedFile(File)) return;
  // The clearing has to come first, or it would also remove the message pushed on the next line.
  GUIMessageQueue.ClearMessages();
  GUIMessageQueue.PushMessage({MSG_PATCH_AND_RESTART, 0, 0});
}

// Has three outcomes. With premium the widget is updated at once. Otherwise the first request
// starts a timed highlight, and a further request while the reminder's start time is still set
// ends it.
void HidePremiumWidget() {
  TPremiumManager* Premium = TPremiumManager::getInstance();
  if (GetPlayerPremium()) {
    UpdatePremiumWindow(false);
    return;
  }
  if (MainWindow == nullptr) return;
  // The start time doubles as a flag: 0 means that no reminder is running.
  if (Premium->getReminderStart() != 0) {
    ClearPremiumWindowHighlight();
    Premium->setReminderStart(0);
  } else {
    Premium->setReminderDuration(PREMIUM_HIGHLIGHT_MS);
    Premium->setReminderStart(GetElapsedMilliseconds());
    StartPremiumWindowHighlight(PREMIUM_HIGHLIGHT_MS);
  }
}

// The actions that open no window (the types of neither table above are
// unknown). True when Message is one of them.
bool HandleAction(CMessageQueue::TMessageData& Message, TOutcome& Outcome) {
  const intptr_t Data1 = Message.Data1;
  const intptr_t Data2 = Message.Data2;
  switch (Message.Type) {
    case MSG_SHOW_PREMIUM_WIDGET:
      TPremiumManager::getInstance();
      UpdatePremiumWindow(true);
      return true;
    case MSG_HIDE_PREMIUM_WIDGET: HidePremiumWidget(); return true;
    case MSG_ADD_VIP_NAME: AddVIPName(MessageTextOf(Data1)); return true;
    case MSG_REMOVE_VIP_NAME: RemoveVIPName(MessageTextOf(Data1)); return true;
    case MSG_EXPORT_DATA: ExportData(); return true;
    case MSG_START_USE_WITH: SetActionState(ACTIONSTATE_USE_WITH); return true;
    case MSG_START_TRADE_WITH: SetActionState(ACTIONSTATE_TRADE_WITH); return true;
    case MSG_START_LENS_HELP:
      SetActionState(ACTIONSTATE_LENS_HELP);
      SetHelpContext(0);
      return true;
    case MSG_NPC_MESSAGE_TICK:
      if (TMessageBlock* Block = TMessageStorage::getInstance()->getCurrentBlock()) Block->update();
      // Ending the pass here limits the tick to one per call of ProcessGUIMessage, even if another
      // one is already waiting in the queue.
      Outcome.Stop = true;
      return true;
    case MSG_OPEN_PRIVATE_CHANNEL:
      if (CConsoleWindow* Window = Console())
        Window->openPrivateChannel(TALK_PRIVATE_MESSAGE, TALK_PRIVATE_MESSAGE, MessageTextOf(Data2), -1,
                                   MessageTextOf(Data2));
      return true;
    case MSG_OPEN_CHANNEL:
    case MSG_OPEN_OWN_CHANNEL:
      if (CConsoleWindow* Window = Console()) {
        CTextBuffer* Buffer = Window->openChannel(MessagePointer<const TChannelData>(Data2));
        // Both channel types share the opening; only the own channel is marked, and only if a
        // buffer came back.
        if (Message.Type == MSG_OPEN_OWN_CHANNEL && Buffer != nullptr) Buffer->setOwnChannel(true);
      }
      return true;
    case MSG_OPEN_NPC_CHANNEL:
      if (CConsoleWindow* Window = Console())
        Window->openPrivateChannel(TALK_FROM_NPC, TALK_TO_NPC, nullptr, NPC_CHANNEL_ID, NPC_CHANNEL_CAPTION);
      return true;
    case MSG_SHOW_NPC_CHANNEL:
      if (CConsoleWindow* Window = Console()) {
        // A buffer in Data1 gets a tab of its own and belongs to the console from then on, hence
        // Kept. A null Data1 carries nothing to hand over and only brings up the NPC tab.
        if (CTextBuffer* Buffer = MessagePointer<CTextBuffer>(Data1)) {
          Window->openTab(Buffer, NPC_CHANNEL_CAPTION);
          Outcome.Kept = true;
        } else {
          Window->showNPCTab();
        }
      }
      return true;
    case MSG_SHOW_SERVER_LOG_TAB:
      if (CConsoleWindow* Window = Console()) Window->showServerLogTab();
      return true;
    case MSG_SHOW_DEFAULT_TAB:
      if (CConsoleWindow* Window = Console()) Window->showDefaultTab();
      return true;
    case MSG_NPC_TRADE_OPEN:
      if (HasSideColumn() && Data2 != 0) {
        // The wares are the window function's from here, also on a failure.
        Outcome.Kept = true;
        OpenNPCTradeWindow(static_cast<int>(Data1), MessagePointer<TNPCWare>(Data2));
      }
      return true;
    // The message being handled has already been popped, so the search below sees only later ones.
    // With three goods messages queued, the first two return early with Kept still false and are
    // freed by the pump; the third reaches the trade window.
    case MSG_NPC_TRADE_GOODS:
      // Goods set the money and every ware's amount anew: those that later
      // goods replace are not shown (each would make the wares' list again).
      if (GUIMessageQueue.ContainsMessage(
              [](const CMessageQueue::TMessageData* Later) { return Later->Type == MSG_NPC_TRADE_GOODS; }))
        return true;
      if (HasSideColumn() && Data1 != 0 && Data2 != 0) {
        // This reference lies in the Data1 payload, which Kept detaches from the message together
        // with the goods in Data2.
        const TNPCGoodsData& Goods = *MessagePointer<TNPCGoodsData>(Data1);
        // The goods are the window function's from here, also on a failure.
        Outcome.Kept = true;
        SetNPCTradePlayerGoods(Goods.Money, Goods.Count, MessagePointer<TNPCGood>(Data2));
      }
      return true;
    case MSG_NPC_TRADE_REFRESH:
      if (HasSideColumn()) RefreshNPCTradeWares();
      return true;
    case MSG_NPC_TRADE_CLOSE:
      if (HasSideColumn()) CloseNPCTradeWindow();
      return true;
    case MSG_REARRANGE_SIDE_PANEL:
      if (MainWindow != nullptr) MainWindow->rearrangeSidePanel();
      return true;
    // Needs no action, but must be listed: a type that falls through to the default ends in the
    // unknown message type exception.
    case MSG_SERVER_MODAL_DIALOG_END: return true;
    case MSG_CONNECT_LOGIN_SERVER:
      RestartHostList();
      RenderFrame(false);
      ConnectLoginServer();
      return true;
    case MSG_CONNECT_GAME_SERVER:
      RenderFrame(false);
      ConnectGameServer();
      // The buddy list and the three fight settings go back to their starting values with each
      // connection to a game server, so nothing from the previous character carries over.
      TBuddyManager::getInstance().clear();
      Settings.ExpertMode = false;
      Settings.PvPMode = 0;
      Settings.SecureMode = true;
      return true;
    case MSG_RECONNECT_LOGIN_SERVER:
      // While a connection still exists, only the wish and its deadline are noted and nothing is
      // queued: asked at 12000 ms, the deadline is 17000 ms.
      if (ConnectionState != OFFLINE) {
        ReconnectPending = true;
        ReconnectDeadline = GetElapsedMilliseconds() + RECONNECT_WAIT_MS;
      } else {
        // The connect message has to go in before the wait box. Once the box is open, QueueOpen
        // holds back everything behind it, and the connection would not be started.
        GUIMessageQueue.PushMessage({MSG_CONNECT_LOGIN_SERVER, 0, 0});
        GUIMessageQueue.PushMessage({MSG_CONNECTING_LOGIN, 0, 0});
      }
      return true;
    case MSG_WAIT_FOR_DISCONNECT:
      // Holds the queue until the connection is offline. The message puts itself back at the
      // front, so nothing behind it can overtake, and Stop ends the pass; without Stop the loop
      // would pop the same message again at once.
      if (ConnectionState != OFFLINE) {
        GUIMessageQueue.PushMessageFront({MSG_WAIT_FOR_DISCONNECT, 0, 0});
        Outcome.Stop = true;
      }
      return true;
    case MSG_INSTALL_OBJECT_TYPE_FILE: InstallUpdatedFile(OBJECTDATA_FILE); return true;
    case MSG_INSTALL_SPRITE_FILE: InstallUpdatedFile(SPRITE_FILE); return true;
    case MSG_INSTALL_PICTURE_FILE: InstallUpdatedFile(PICTURE_FILE); return true;
    case MSG_RELOAD_OBJECT_TYPES:
      ReloadObjects();
      // Set after the reload has returned, so a reload that throws leaves the flag as it was. The
      // sprite case below keeps the same order.
      ObjectTypesReloaded = true;
      return true;
    case MSG_RELOAD_SPRITES:
      ReloadSpriteFile();
      SpritesReloaded = true;
      return true;
    case MSG_RELOAD_PICTURES: ReloadPictureFile(); return true;
    case MSG_PATCH_AND_RESTART: {
      // The order makes the exit wait for the user: the box becomes the modal window and blocks
      // the queue, so MSG_EXIT_FOR_PATCH is taken only after the box has been closed.
      GUIMessageQueue.PushMessage(MessageBoxMessage(UPDATING_CAPTION, UPDATING_TEXT));
      GUIMessageQueue.PushMessage({MSG_EXIT_FOR_PATCH, 0, 0});
      return true;
    }
    case MSG_EXIT_FOR_PATCH: FrameCallbacks.ExitForPatchCallback(); return true;
    case MSG_EXIT_CLIENT: FrameCallbacks.CloseCallback(); return true;
    case MSG_OPEN_URL:
      // The pump frees the address afterwards.
      FrameCallbacks.OpenURLCallback(MessageTextOf(Data1));
      return true;
    // HandleMessage turns this false into an exception, so a new message type needs a case either
    // here or there.
    default: return false;
  }
}

// The message's action. Every case that may open a window sets ModalWindow
// to what its opener returned. Outcome is the caller's, so that a payload
// handed over stays handed over when the action then fails.
void HandleMessage(CMessageQueue::TMessageData& Message, TOutcome& Outcome) {
  // Copies of the two words. They keep their values when a case frees the message or clears a word
  // in it, so after FreeMessageData they must not be used as pointers any more.
  const intptr_t Data1 = Message.Data1;
  const intptr_t Data2 = Message.Data2;
  // A message about a component that is gone does nothing.
  if (NamesComponent(Message.Type) && !IsLiveComponent(Data1)) return;
  switch (Message.Type) {
    case MSG_MESSAGE_BOX: ModalWindow = OpenMessageBox(MessageTextOf(Data1), MessageTextOf(Data2)); break;
    case MSG_FORMATTED_MESSAGE_BOX:
      ModalWindow = OpenFormattedMessageBox(MessageTextOf(Data1), MessageTextOf(Data2));
      break;
    case MSG_CONNECTING_LOGIN:
      ModalWindow = OpenWaitDialog("Connecting", "Your character list is being loaded. Please wait.");
      break;
    case MSG_CONNECTING_GAME:
      ModalWindow = OpenWaitDialog("Connecting", "Connecting to the game world. Please wait.");
      break;
    case MSG_CONNECTION_LOST:
      // Tested when the message is handled, not when it was posted; if the flag has been cleared
      // in the meantime, no dialog appears.
      if (ConnectionLost) ModalWindow = OpenConnectionLostDialog();
      break;
    case MSG_LOGIN_WAIT: ModalWindow = OpenLoginQueueDialog(&RecordOf<TLoginWaitData>(Data1)); break;
    case MSG_CONFIRM_LEAVE_GAME:
      ModalWindow = OpenYesNoDialog("Warning", "Are you sure you want to leave Orvek?", MainWindow, ROOT_EVENT_LOGOUT,
                                    ROOT_EVENT_CANCEL);
      break;
    case MSG_EXIT_DIALOG: ModalWindow = OpenExitDialog(); break;
    case MSG_ENTER_GAME_DIALOG: ModalWindow = OpenEnterGameDialog(); break;
    case MSG_WAIT_CHARACTER_LIST: ModalWindow = OpenCharacterListWaitDialog(static_cast<int>(Data1)); break;
    case MSG_SELECT_CHARACTER_DIALOG: ModalWindow = OpenSelectCharacterDialog(static_cast<int>(Data1)); break;
    case MSG_DEATH_DIALOG:
      ModalWindow = OpenDeathDialog(static_cast<int>(Data1), static_cast<int>(Data2));
      if (MainWindow != nullptr) MainWindow->closeContentWindow(NPC_TRADE_WINDOW);
      break;
    case MSG_LINK_COPY_WARNING:
      ModalWindow = OpenYesNoDialog("Link Copy Warning",
                                    "Warning!\nYou are about to copy a link. Keep in mind that unofficial\n"
                                    "websites may be used to hack your account! Continue?",
                                    MainWindow, ROOT_EVENT_COPY_TAINTED_TEXT, ROOT_EVENT_CANCEL);
      break;
    case MSG_ACCOUNT_DATA_WARNING:
      ModalWindow = OpenMessageBox("Account Data Warning",
                                   "Warning!\nNever give your account name or your password to anybody!\n"
                                   "Brennik members will never ask you for your account data.\n"
                                   "People asking for your account data are trying to hack you!\n");
      break;
    case MSG_MOVE_OBJECTS_DIALOG: ModalWindow = OpenMoveObjectsDialog(); break;
    case MSG_EDIT_TEXT_DIALOG: {
      const TEditTextData& Record = RecordOf<TEditTextData>(Data1);
      ModalWindow =
          OpenTextDialog(Record.TextId, Record.ObjectType, Record.MaxLength, Record.Text, Record.Author, Record.Date);
      break;
    }
    case MSG_EDIT_LIST_DIALOG: {
      const TEditListData& Record = RecordOf<TEditListData>(Data1);
      ModalWindow = OpenEditListDialog(Record.ListType, Record.Id, Record.Text);
      break;
    }
    case MSG_SELECT_OUTFIT_DIALOG:
      // Cleared before the record is checked and the dialog opened, so a failure in either does
      // not leave the request marked as pending.
      OutfitRequested = false;
      ModalWindow = OpenSelectOutfitDialog(&RecordOf<TOutfitData>(Data1));
      break;
    case MSG_BUG_REPORT_DIALOG: {
      // Both records are optional. A null word leaves the default-constructed value, which is then
      // what the dialog starts with.
      TCoordinate Position;
      TBugReportText Texts;
      if (const TCoordinate* Given = MessagePointer<TCoordinate>(Data1)) Position = *Given;
      if (const TBugReportText* Given = MessagePointer<TBugReportText>(Data2)) Texts = *Given;
      // Possible this early because position and texts were copied by value above; the dialog gets
      // the copies and not the payload.
      Message.FreeMessageData();
      ModalWindow = OpenBugreportDialog(Position, Texts);
      break;
    }
    case MSG_CHANNEL_DIALOG: {
      // The first element is passed on its own and the rest as an array: for {3, 10, 11, 12} the
      // opener gets 3 and a pointer to the 10.
      const int* Ids = MessagePointer<const int>(Data1);
      ORVEK_CHECK_TEXT(Ids != nullptr, "Data1!=NULL", "", 0, "", 0);
      ModalWindow = OpenNewChannelDialog(Ids[0], Ids + 1, MessageTextOf(Data2));
      break;
    }
    case MSG_INVITE_TO_CHANNEL_DIALOG: ModalWindow = OpenChannelInviteDialog(static_cast<int>(Data1)); break;
    case MSG_EXCLUDE_FROM_CHANNEL_DIALOG: ModalWindow = OpenChannelExcludeDialog(static_cast<int>(Data1)); break;
    case MSG_IGNORE_LIST_DIALOG: ModalWindow = OpenIgnoreListDialog(); break;
    case MSG_ADD_VIP_DIALOG: ModalWindow = OpenAddBuddyDialog(); break;
    case MSG_EDIT_VIP_DIALOG:
      // The buddy may have been removed while the message waited in the queue; then no window
      // opens and the pass goes on.
      if (TBuddyManager::getInstance().hasBuddy(static_cast<uint32_t>(Data1)))
        ModalWindow = OpenEditBuddyDialog(static_cast<uint32_t>(Data1));
      break;
    case MSG_QUEST_LOG_DIALOG: ModalWindow = OpenQuestLogDialog(static_cast<int>(Data1)); break;
    case MSG_QUEST_LINE_DIALOG: ModalWindow = OpenQuestLineDialog(static_cast<int>(Data1)); break;
    case MSG_WEBSITE_INFO: ModalWindow = OpenInfoDialog(); break;
    case MSG_SET_AUTOMAP_MARK_DIALOG:
      ModalWindow = OpenEditMarkDialog(MessagePointer<TCoordinate>(Data1), nullptr);
      // QueueOpen lets a message through only while ModalWindow is null, so a non-null value here
      // means that this opener succeeded and its dialog now uses the payload. If it returned null,
      // the pump frees the payload as usual.
      Outcome.Kept = ModalWindow != nullptr;
      break;
    case MSG_EDIT_AUTOMAP_MARK_DIALOG:
      ModalWindow = OpenEditMarkDialog(MessagePointer<TCoordinate>(Data1), MessagePointer<TAutomapMarker>(Data2));
      Outcome.Kept = ModalWindow != nullptr;
      break;
    case MSG_HELP_MENU: ModalWindow = OpenHelpMenu(); break;
    case MSG_TUTORIAL_HINTS_MENU: ModalWindow = OpenTutorialHintMenuDialog(static_cast<int>(Data1)); break;
    case MSG_OPTIONS_MENU: ModalWindow = OpenOptionsMenu(); break;
    case MSG_GRAPHICS_OPTIONS_DIALOG: ModalWindow = OpenGraphicsOptionsDialog(); break;
    case MSG_ADVANCED_GRAPHICS_OPTIONS_DIALOG: ModalWindow = OpenAdvancedGraphicsOptionsDialog(); break;
    case MSG_CONSOLE_OPTIONS_DIALOG: ModalWindow = OpenConsoleOptionsDialog(); break;
    case MSG_HOTKEY_OPTIONS_DIALOG:
      ModalWindow = OpenHotkeyOptionsDialog(TObjectInstance(static_cast<int>(Data1), static_cast<int>(Data2)));
      break;
    case MSG_CLONE_HOTKEY_PRESET_DIALOG: ModalWindow = OpenCloneHotkeyPresetDialog(Data1); break;
    case MSG_REMOVE_HOTKEY_PRESET_DIALOG: ModalWindow = OpenRemoveHotkeyPresetDialog(Data1); break;
    case MSG_GENERAL_OPTIONS_DIALOG: ModalWindow = OpenGeneralOptionsDialog(); break;
    case MSG_MESSAGE_OF_THE_DAY: {
      const std::string Text = GetMessageOfTheDay();
      ModalWindow = OpenMessageBox("Message of the Day", Text.empty() ? "No current information." : Text.c_str());
      break;
    }
    case MSG_SURVEY_INVITATION_DIALOG:
      ModalWindow = OpenSurveyInvitationDialog(&RecordOf<TSurveyInvitationData>(Data1), FrameCallbacks.OpenURLCallback);
      break;
    case MSG_EXPORT_DATA_DIALOG:
      ModalWindow = OpenYesNoDialog(
          "Export Data",
          "Use this option to export your VIP list and Automap\ninto a single file, which can then be processed by\n"
          "the Orvek Migration Tool.\nPlease note that this process may take some time to\ncomplete. We strongly "
          "recommend you do not start it\nunless your character is safely located in a secure\narea such as a "
          "protection zone.Would you like to continue?",
          MainWindow, ROOT_EVENT_EXPORT_DATA, ROOT_EVENT_CANCEL);
      break;
    case MSG_EXPORT_SUCCESSFUL: ModalWindow = OpenExportSuccessfulDialog(); break;
    case MSG_DOWNLOAD_DIALOG: ModalWindow = OpenDownloadDialog(static_cast<int>(Data1)); break;
    case MSG_ERROR_REPORT_DIALOG:
      if (GetNumberOfErrorReports() > 0) ModalWindow = OpenErrorReportDialog();
      break;
    case MSG_SIMPLE_EDIT_TEXT_DIALOG: {
      const std::string Text = MessageTextOf(Data1);
      // Only the low 16 bits of Data2 are passed on: 65600 (65536 + 64) arrives as 64.
      ModalWindow = OpenSimpleEditTextDialog(Text.c_str(), static_cast<int>(Data2 & 0xFFFF),
                                             [](const char* Entered) { SendGuildMessage(Entered); });
      break;
    }
    case MSG_TUTORIAL_HINT: {
      const int Hint = static_cast<int>(Data1);
      // The classifier fills these five through references. They are independent of each other, so
      // one hint can open a dialog and also highlight a button.
      bool ShowDialog = false, RequestOutfit = false, ShowBattle = false, HighlightQuestLog = false,
           HighlightChase = false;
      ClassifyTutorialHint(Hint, ShowDialog, RequestOutfit, ShowBattle, HighlightQuestLog, HighlightChase);
      if (ShowDialog) ModalWindow = OpenTutorialHintDialog(Hint);
      if (RequestOutfit) {
        // Drops everything queued behind this hint before the outfit is requested, so no older
        // message can open a window ahead of the outfit dialog.
        GUIMessageQueue.ClearMessages();
        SendRequestOutfit();
      }
      if (ShowBattle && HasSideColumn()) ShowBattleWindow();
      if (HighlightQuestLog) HighlightQuestLogButton();
      if (HighlightChase) HighlightChaseButton();
      break;
    }
    case MSG_REPORT_DIALOG:
      // Step 0 can start at any time. A later step opens only if the message handled just before
      // was a report message too: step 2 right after a death dialog message does nothing, and its
      // payload is freed.
      if (Data1 == 0 || LastMessageType == MSG_REPORT_DIALOG) {
        // Step 0 hands its report data to the opener, which makes it the
        // current one (the client status frees it), dialog or not.
        TReportData* Report = MessagePointer<TReportData>(Data2);
        // Clearing the word takes the report out of the message before the opener runs, so the
        // pump cannot free it even if the opener throws. Kept is not needed, as Data1 is only the
        // step number. For later steps Data2 stays in the message and is freed after the opener
        // returns.
        if (Data1 == 0) Message.Data2 = 0;
        ModalWindow = OpenReportDialog(static_cast<int>(Data1), Report);
      }
      break;
    case MSG_MARKET_DIALOG: ModalWindow = OpenMarketDialog(); break;
    case MSG_MARKET_OWN_OFFERS_DIALOG: ModalWindow = OpenMarketOwnOffersDialog(); break;
    case MSG_SERVER_MODAL_DIALOG:
      ModalWindow = OpenServerModalDialog(&RecordOf<TServerModalDialogData>(Data1));
      Outcome.Kept = ModalWindow != nullptr;
      break;
    case MSG_STORE_DIALOG: ModalWindow = OpenStoreDialog(); break;
    case MSG_TOKEN_DIALOG: {
      // Copied into a local so that the cancel callback can capture it by value; the callback runs
      // long after this message has been destroyed.
      const int DropType = static_cast<int>(Data1);
      ModalWindow = OpenEnterTextDialog(
          "Two-Factor Authentication", "Please enter a new, valid token:", SkinProperties.MessageText, "",
          [](const std::string& Token) { return TokenDialogOk(Token.c_str()); },
          [DropType](const std::string&) { return TokenDialogCancel(DropType); });
      break;
    }
    case MSG_CLIENT_UPDATE_NOTICE: ModalWindow = OpenClientOutdatedDialog(static_cast<int>(Data1)); break;
    case MSG_INSTALLER_DOWNLOAD_DIALOG: ModalWindow = OpenClientDownloadDialog(); break;
    case MSG_PREY_DIALOG:
      // Permission is tested before the data, so a character who may not choose a prey gets that
      // explanation even if the data is incomplete too. The open request is sent only on the path
      // that shows the real dialog.
      if (PlayerData.PreyAllowed) {
        if (TPreyStorage::getInstance()->isComplete()) {
          SendOpenPreyDialog();
          ModalWindow = OpenPreyDialog();
        } else {
          ModalWindow = OpenMessageBox(PREY_NOT_AVAILABLE_CAPTION, PREY_DATA_MISSING_TEXT);
        }
      } else {
        ModalWindow = OpenMessageBox(PREY_NOT_AVAILABLE_CAPTION, PREY_NOT_ALLOWED_TEXT);
      }
      break;
    case MSG_IMBUING_DIALOG: ModalWindow = OpenImbuingDialog(); break;
    case MSG_OBJECT_CONTEXT_MENU:
    case MSG_ATTACK_CONTEXT_MENU:
    case MSG_VIP_CONTEXT_MENU:
    case MSG_CONSOLE_CONTEXT_MENU:
    case MSG_CONSOLE_TAB_CONTEXT_MENU:
    case MSG_EDIT_CONTEXT_MENU:
    case MSG_SKILLS_CONTEXT_MENU:
    case MSG_WARES_CONTEXT_MENU: ModalWindow = OpenContextMenu(Message); break;
    case MSG_AUTOMAP_CONTEXT_MENU:
      ModalWindow = OpenContextMenu(Message);
      // Of the context menus only this one keeps its payload, the automap data its opener was
      // given. The payloads of the others are freed as soon as the menu is open.
      Outcome.Kept = ModalWindow != nullptr;
      break;
    default:
      if (!HandleAction(Message, Outcome))
        throw TMyException(__FILE__, __LINE__, "unknown message type", "Type", Message.Type, "", 0, "");
      break;
  }
}

// The pump's error text, with both windows' addresses in full.
std::string PumpErrorText(const char* Head, int Type, bool WithType) {
  // Ample for the head used here: "exception occurred" with an eleven-character type and two
  // addresses of 16 digits comes to 89 characters.
  char Text[160];
  // The cast to uintmax_t matches PRIXMAX whatever the pointer size; shorter addresses are padded
  // with zeros, so 0x1A2B is shown as 0000000000001A2B.
  const auto MaW = static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(MainWindow));
  const auto MoW = static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(ModalWindow));
  if (WithType)
    FormatText(Text, sizeof Text, "%s (MessageType: %d MaW: %016" PRIXMAX " MoW: %016" PRIXMAX ")", Head, Type, MaW,
               MoW);
  else
    FormatText(Text, sizeof Text, "%s (MaW: %016" PRIXMAX " MoW: %016" PRIXMAX " )", Head, MaW, MoW);
  return Text;
}

// Body with the pump's own wrapper: a TMyException is thrown on with the
// window addresses, a standard exception as "exception occurred".
template <typename Body>
void WithPumpWrapper(int Type, bool WithType, Body&& Run) {
  // Handlers are tried from top to bottom. PROGRAM_ERROR comes first and is thrown on unchanged,
  // without the pump's text.
  try {
    Run();
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (const TMyException& Error) {
    // The caught error goes in as the last argument, so the original cause travels along with the
    // pump's text.
    throw TMyException(__FILE__, __LINE__, PumpErrorText("exception occurred", Type, WithType), "", 0, "", 0, Error);
  } catch (const std::exception& Error) {
    throw TMyException(__FILE__, __LINE__, "exception occurred", "", 0, "", 0, std::string(Error.what()));
  }
}

// Undoes what the pump did when it opened the window. The pointer is set to null after the
// deletion, which also lets QueueOpen release the waiting messages, and the console gets its input
// back.
void CloseEndedModalWindow() {
  RunAtGUIBoundary(BOUNDARY_EVENT, [] {
    WithPumpWrapper(0, false, [] {
      DeleteComponent(ModalWindow);
      ModalWindow = nullptr;
      SetActionState(ACTIONSTATE_NONE);
      if (MainWindow != nullptr) MainWindow->setConsoleInputActive(true);
    });
  });
  // Draws a frame without the window before the same pass can open the next one.
  RenderFrame(false);
}

// Called once per pass, so a repeat comes with the first pass after the interval. The comparison
// is strict: at exactly 250 ms nothing happens, at 251 ms the key is handled again and the
// stopwatch restarts. With a pass every 100 ms, a held key repeats every 300 ms.
void RepeatHeldKey() {
  if (!KeyRepeatStopwatch.isRunning()) KeyRepeatStopwatch.start();
  if (LastKeyCode == 0 || !IsArrowKey(LastKeyCode) || KeyRepeatStopwatch.getElapsed() <= KEY_REPEAT_MS) return;
  RunAtGUIBoundary(BOUNDARY_EVENT, [] { HandleKey(LastKeyCode); });
  KeyRepeatStopwatch.start();
}

// Evaluated again before every message, because the one just handled may have opened a window or
// changed the capture. While it is false the messages stay queued in their order.
bool QueueOpen() {
  return (MainWindow == nullptr || MainWindow->getCapture() == nullptr) && ModalWindow == nullptr &&
         !GUIMessageQueue.IsEmpty();
}

}  // namespace

// Stores the token and returns true, or returns false and leaves the stored token untouched. The
// length limit is exclusive: a text of exactly ACCOUNT_TOKEN_LENGTH characters is already refused.
bool TokenDialogOk(const char* Text) {
  ORVEK_TRY {
    if (Text == nullptr || Text[0] == 0) return false;
    // A token the account cannot hold is refused like an empty one.
    if (std::strlen(Text) >= TAccountManager::ACCOUNT_TOKEN_LENGTH) return false;
    TAccountManager::getInstance().setToken(Text);
    return true;
  }
  ORVEK_CATCH0()
}

// Forgets the token and also drops the step that was waiting for it. The open dialog blocks the
// queue, so that step is still in front if it was posted right behind the dialog. Only the first
// message is looked at; one of the same type further back stays.
bool TokenDialogCancel(int DropType) {
  ORVEK_TRY {
    TAccountManager::getInstance().setToken("");
    if (!GUIMessageQueue.IsEmpty() && GUIMessageQueue.GetFirstMessage()->Type == DropType)
      FreeTakenMessage(GUIMessageQueue.PopMessage());
    return true;
  }
  ORVEK_CATCH1(DropType)
}

// Runs one pass. A ModalWindow combined with ACTIONSTATE_NONE means that the window has ended, so
// it is removed before any message is taken. The creature steps and the final frame come after the
// messages and therefore show their effects.
void ProcessGUIMessage() {
  ORVEK_TRY {
    if (ModalWindow != nullptr && GetActionState() == ACTIONSTATE_NONE) {
      if (IsModalDialogStacked()) {
        // A stacked box ended itself (Escape on a box without Cancel): only
        // it closes, the dialog under it goes on.
        RunAtGUIBoundary(BOUNDARY_EVENT, [] { WithPumpWrapper(0, false, [] { PopStackedModalDialog(); }); });
        // The dialog underneath is now the current window. Without this state the next pass would
        // take it for ended as well and close it.
        SetActionState(ACTIONSTATE_MODAL_DIALOG);
      } else {
        CloseEndedModalWindow();
      }
    }
    RepeatHeldKey();
    size_t PassBytes = 0;
    while (QueueOpen()) {
      // The limit is tested before the next message is added, so the first one is always taken,
      // however large. With a limit of 1000 and messages of 600 bytes, two are handled (600, then
      // 1200) and the third waits for the next pass.
      if (PassBytes >= PUMP_PASS_BYTES) break;
      // Has to be read before the pop, since it measures the message at the front of the queue.
      PassBytes += GUIMessageQueue.GetFirstMessageBytes();
      std::unique_ptr<CMessageQueue::TMessageData> Message(GUIMessageQueue.PopMessage());
      // Copied because the message is destroyed before the type decides below how the new window
      // is treated.
      const int Type = Message->Type;
      TOutcome Outcome;
      RunAtGUIBoundary(BOUNDARY_EVENT, [&] { WithPumpWrapper(Type, true, [&] { HandleMessage(*Message, Outcome); }); });
      LastMessageType = Type;
      RunAtGUIBoundary(BOUNDARY_EVENT, [&] {
        // Detaching must come before the freeing, or the opened window would be left with pointers
        // to freed data.
        if (Outcome.Kept) Message->DetachMessageData();
        Message->FreeMessageData();
      });
      Message.reset();
      if (Outcome.Stop) break;
      if (ModalWindow != nullptr) {
        // Dialogs are centred: a main window of 1280 by 720 gives 640, 360. Context menus were
        // already given the mouse position by their openers and stay there.
        if (Type < FIRST_CONTEXT_MENU) {
          if (MainWindow != nullptr) CenterModalWindow(MainWindow->getWidth() / 2, MainWindow->getHeight() / 2);
          // Setting a state other than ACTIONSTATE_NONE is what keeps the window open; otherwise
          // the next pass would close it right away. The popup state does the same for menus.
          SetActionState(ACTIONSTATE_MODAL_DIALOG);
        } else {
          SetActionState(ACTIONSTATE_POPUP_MENU);
        }
        // Counterpart of the call in CloseEndedModalWindow, so the console takes no input while a
        // window is open.
        if (MainWindow != nullptr) MainWindow->setConsoleInputActive(false);
        break;
      }
    }
    if (ConnectionState == GAME_RUNNING && AnimateCreatureSteps()) SendWalk();
    RenderFrame(false);
  }
  ORVEK_CATCH0()
}
