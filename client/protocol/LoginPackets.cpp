/*
 * Handles the messages of the login server: errors, requests, texts, file downloads, the session
 * key and the character list. Each handler reads its fields from the current packet in wire order,
 * updates the stores or settings, and tells the user interface through GUIMessageQueue. A download
 * runs from a begin message, which sets up the shared Patch variables, through data messages that
 * append to the buffer, to the last one, which writes the file and queues its installation and a
 * new login. PatchData being non-null is the mark of a running download.
 */
#include "protocol/LoginPackets.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/HostManager.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "protocol/Patches.h"
#include "protocol/Stores.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/Utils.h"
#include "support/Wipe.h"
#include "world/Player.h"

uint8_t* PatchData = nullptr;
// The announced size, not the allocated one, which is PatchDataCapacity.
int PatchDataSize = 0;
// Bytes received so far, and so the offset at which the next block is stored.
int PatchDataCount = 0;
int PatchFileNumber = 0;
// True when the download is the complete file, false when it is a patch to apply to the installed
// one.
bool PatchWholeFile = false;
// Percent received, 0 to 100; -1 when no download runs.
int PatchProgress = -1;

// Set once a survey dialog is queued, which suppresses the message of the day; SendLogin clears
// it.
bool SurveyInvitationPosted = false;
int AccountState = 0;
bool PerformanceReportAllowed = false;

namespace {

// The download's buffer grows with the data that arrives, from one first
// block up to the announced size: an announcement alone reserves no more.
constexpr int FIRST_PATCH_BLOCK = 64 * 1024;
int PatchDataCapacity = 0;

// Room for Needed bytes (at most the announced size), the data kept.
void ReservePatchData(int Needed) {
  if (Needed <= PatchDataCapacity) return;
  // Doubled in 64 bits so that it cannot overflow an int. With 150000 bytes announced, a need of
  // 70000 raises 65536 to 131072, and a need of 140000 gives 262144, cut to 150000.
  int64_t Capacity = PatchDataCapacity;
  while (Capacity < Needed) Capacity *= 2;
  Capacity = std::min<int64_t>(Capacity, PatchDataSize);
  // The new buffer is allocated before the old one is freed, so a failed allocation leaves the
  // download's state as it was.
  auto* Grown = new uint8_t[static_cast<size_t>(Capacity)];
  std::memcpy(Grown, PatchData, static_cast<size_t>(PatchDataCount));
  delete[] PatchData;
  PatchData = Grown;
  PatchDataCapacity = static_cast<int>(Capacity);
}

constexpr const char* REFUSED_UPDATE_TEXT =
    "The login server offered a new version of the Orvek program.\n"
    "Program updates are only installed when they are signed by the\n"
    "publisher and downloaded over a verified connection, so this one\n"
    "was refused.\n\nPlease install the new version from the publisher's web site.";

// A text read from the packet that is freed when it goes out of scope.
struct TPacketText {
  // The constructor does the reading, so the order in which such objects are declared must be the
  // order of the texts in the packet.
  TPacketText() : Text(GetNewString()) {}
  ~TPacketText() { delete[] Text; }
  TPacketText(const TPacketText&) = delete;
  TPacketText& operator=(const TPacketText&) = delete;
  char* Text;
};

void Post(int Type, intptr_t Data1 = 0, intptr_t Data2 = 0) { GUIMessageQueue.PushMessage({Type, Data1, Data2}); }

// Puts the message ahead of those already waiting; of two such calls in a row, the later one is
// handled first.
void PostFront(int Type, intptr_t Data1 = 0, intptr_t Data2 = 0) {
  GUIMessageQueue.PushMessageFront({Type, Data1, Data2});
}

// Ends the login connection.
void GoOffline() {
  Disconnect(false);
  SetConnectionState(OFFLINE);
}

// The program files have no signature here: the download is refused before
// anything is kept, and the connection ends.
void RefuseProgramUpdate() {
  SetConnectionState(OFFLINE);
  Disconnect(false);
  GUIMessageQueue.ClearMessages();
  GUIMessageQueue.PushMessage(MessageBoxMessage("Error", REFUSED_UPDATE_TEXT));
}

// The start of a download (0x1E and 0x1F); false when it was refused.
bool BeginPatchFile(bool Backup) {
  const int Number = GetByte();
  const uint32_t Size = GetU32();
  if (Backup) {
    ORVEK_CHECK_TEXT(PatchData == nullptr, "PatchData==NULL", "OldPatchFileNumber", PatchFileNumber,
                     "OldPatchDataSize-OldPatchDataCount", PatchDataSize - PatchDataCount);
  } else {
    ORVEK_CHECK(PatchData==NULL);
  }
  // Checked before anything is allocated and before the size is cast to int.
  if (Size > MAX_PATCH_SIZE)
    throw TMyException(__FILE__, __LINE__, "patch file too large", "Size", Size, "Number", Number, "");
  switch (Number) {
    // Returns with PatchData still null, so a data message that follows fails its check instead of
    // storing anything.
    case PATCH_EXECUTABLE: RefuseProgramUpdate(); return false;
    case PATCH_OBJECTDATA:
    case PATCH_SPRITES:
    case PATCH_PICTURES: break;
    case PATCH_PATCHER:
      if (!Backup) throw TMyException(__FILE__, __LINE__, "no patch for patch.exe");
      RefuseProgramUpdate();
      return false;
    case PATCH_SHOWERROR: throw TMyException(__FILE__, __LINE__, "no showerror file under Windows");
    default: throw TMyException(__FILE__, __LINE__, "unknown patch file number", "Number", Number, "", 0, "");
  }
  // Only the three data files get this far.
  PatchFileNumber = Number;
  PatchDataSize = static_cast<int>(Size);
  PatchDataCount = 0;
  PatchWholeFile = Backup;
  // At least 1, because doubling a capacity of 0 would never end. A size of 0 gives 1, 1000 gives
  // 1000, and a million gives 65536.
  PatchDataCapacity = static_cast<int>(std::clamp<uint32_t>(Size, 1, FIRST_PATCH_BLOCK));
  PatchData = new uint8_t[static_cast<size_t>(PatchDataCapacity)];
  PatchProgress = 0;
  return true;
}

}  // namespace

// Translates the file number of the protocol into the program's own file constant; -1 for an
// unknown number.
int GetPatchFile(int Number) {
  switch (Number) {
    case PATCH_EXECUTABLE: return EXECUTABLE_FILE;
    case PATCH_OBJECTDATA: return OBJECTDATA_FILE;
    case PATCH_SPRITES: return SPRITE_FILE;
    case PATCH_PICTURES: return PICTURE_FILE;
    case PATCH_PATCHER: return PATCHER_FILE;
    default: return -1;
  }
}

// Harmless without a download. Size, count and progress stay as they are, so the callers set
// PatchProgress back to -1 themselves.
void FreePatchData() {
  delete[] PatchData;
  PatchData = nullptr;
  PatchDataCapacity = 0;
}

// The host is disabled before the new attempt starts, so ConnectLoginServer already finds it
// marked.
void ReceiveLoginServerError() {
  ORVEK_TRY {
    // The text is for the server's operator, not for the user.
    { TPacketText Error; }
    DisableCurrentHost(LOGIN_SERVER_ERROR_CODE);
    GoOffline();
    ConnectLoginServer();
  }
  ORVEK_CATCH0()
}

void ReceiveLoginErrorMessage() {
  ORVEK_TRY {
    TPacketText Text;
    GUIMessageQueue.PushMessage(MessageBoxMessage("Sorry", Text.Text));
    Post(MSG_ENTER_GAME_DIALOG);
    GoOffline();
  }
  ORVEK_CATCH0()
}

void ReceivePerformanceReportFlag() {
  ORVEK_TRY { PerformanceReportAllowed = GetByte() != 0; }
  ORVEK_CATCH0()
}

// The connection is closed for each known request before the user interface is told; an unknown
// one throws and leaves the closing to the error handling.
void ReceiveLoginInformationRequest() {
  ORVEK_TRY {
    const uint8_t RequestedInformation = GetByte();
    switch (RequestedInformation) {
      case 0:
        GoOffline();
        // Remembered in the settings: the server asks for a token, so the account has an
        // authenticator.
        Settings.LinkedAuthenticator = true;
        Post(MSG_TOKEN_DIALOG, 92);
        Post(MSG_RECONNECT_LOGIN_SERVER);
        break;
      case 1:
        GoOffline();
        Post(MSG_CLIENT_UPDATE_NOTICE, 0);
        break;
      case 2:
        GoOffline();
        Post(MSG_CLIENT_UPDATE_NOTICE, 2);
        break;
      default:
        throw TMyException(__FILE__, __LINE__,
                           "Login server requested additional information, but client doesn't know how to supply it",
                           "static_cast<Byte>(RequestedInformation)", static_cast<char>(RequestedInformation), "", 0,
                           "");
    }
  }
  ORVEK_CATCH0()
}

// With a survey invitation already queued the text is read but not even stored, since the left
// side of the condition ends the test.
void ReceiveMessageOfTheDay() {
  ORVEK_TRY {
    TPacketText Message;
    if (!SurveyInvitationPosted && SetMessageOfTheDay(Message.Text)) Post(MSG_MESSAGE_OF_THE_DAY);
  }
  ORVEK_CATCH0()
}

// All four fields are read before anything is decided. An invitation already answered returns
// early, which leaves SurveyInvitationPosted unset, so the message of the day can still appear.
void ReceiveSurveyInvitation() {
  ORVEK_TRY {
    const uint32_t Id = GetU32();
    TPacketText Text;
    TPacketText Token;
    const uint32_t EndDate = GetU32();
    if (static_cast<int>(Id) != Settings.Survey.Id) {
      // Another id means a new survey, so an answer given to the previous one no longer counts.
      Settings.Survey.Id = static_cast<int>(Id);
      Settings.Survey.State = SURVEY_NOT_ANSWERED;
    } else if (Settings.Survey.State == SURVEY_ANSWERED) {
      return;
    }
    Post(MSG_SURVEY_INVITATION_DIALOG, MessageWord(InitSurveyInvitation(Id, Text.Text, Token.Text, EndDate)));
    SurveyInvitationPosted = true;
  }
  ORVEK_CATCH0()
}

void ReceivePatchFileBegin() {
  ORVEK_TRY {
    if (BeginPatchFile(false)) PostFront(MSG_DOWNLOAD_DIALOG, GetPatchFile(PatchFileNumber));
  }
  ORVEK_CATCH0()
}

// Announces a complete file. No download dialog is queued here, and the result is not needed
// because a refusal has already queued its own message.
void ReceivePatchFileBeginBackup() {
  ORVEK_TRY { BeginPatchFile(true); }
  ORVEK_CATCH0()
}

// A block that would exceed the announced size is rejected before a byte is stored. Progress is
// computed in 64 bits, 50000 of 200000 bytes giving 25, and an announced size of 0 counts as 100.
// Until the last byte has arrived the function returns early; after that the buffer is written out
// and freed whether or not writing worked.
void ReceivePatchData(uint32_t ObjectTypeSignature, uint32_t SpriteSignature, uint32_t PictureSignature) {
  // Declared outside the try block so that the catch can report it; -1 means the length was not
  // read yet.
  int BlockSize = -1;
  ORVEK_TRY {
    ORVEK_CHECK(PatchData!=NULL);
    BlockSize = GetU16();
    ORVEK_CHECK(PatchDataCount+BlockSize<=PatchDataSize);
    ReservePatchData(PatchDataCount + BlockSize);
    GetBytes(PatchData + PatchDataCount, BlockSize);
    PatchDataCount += BlockSize;
    PatchProgress = PatchDataSize > 0 ? static_cast<int>(int64_t{PatchDataCount} * 100 / PatchDataSize) : 100;
    if (PatchDataCount < PatchDataSize) return;

    const int File = GetPatchFile(PatchFileNumber);
    uint32_t Signature = 0;
    int Install = 0, Reload = 0;
    switch (PatchFileNumber) {
      case PATCH_OBJECTDATA:
        // Used only when a patch is applied; a complete file is written without it.
        Signature = ObjectTypeSignature;
        Install = MSG_INSTALL_OBJECT_TYPE_FILE;
        Reload = MSG_RELOAD_OBJECT_TYPES;
        break;
      case PATCH_SPRITES:
        Signature = SpriteSignature;
        Install = MSG_INSTALL_SPRITE_FILE;
        Reload = MSG_RELOAD_SPRITES;
        break;
      case PATCH_PICTURES:
        Signature = PictureSignature;
        Install = MSG_INSTALL_PICTURE_FILE;
        Reload = MSG_RELOAD_PICTURES;
        break;
      case PATCH_SHOWERROR: throw TMyException(__FILE__, __LINE__, "no showerror file under Windows");
      default:
        // The program files are refused when their download begins.
        throw TMyException(__FILE__, __LINE__, "unknown patch file number", "Number", PatchFileNumber, "", 0, "");
    }
    const bool Written = PatchWholeFile ? WriteNewFile(File) : ApplyFilePatch(File, Signature);
    FreePatchData();
    if (!Written) {
      const std::string Text = std::string("Cannot create temporary file:\n") + GetFilePath(File, true);
      // Nothing was installed, so the login ends here and the queue is emptied to leave the error
      // box as its only message.
      SetConnectionState(OFFLINE);
      Disconnect(false);
      GUIMessageQueue.ClearMessages();
      GUIMessageQueue.PushMessage(MessageBoxMessage("Error", Text));
    } else {
      // Queued at the front in reverse: the wait for the disconnect is handled first, then the
      // installation. Reloading and the new login go to the end of the queue.
      PostFront(Install);
      PostFront(MSG_WAIT_FOR_DISCONNECT);
      Post(Reload);
      Post(MSG_RECONNECT_LOGIN_SERVER);
    }
    PatchProgress = -1;
  }
  ORVEK_CATCH1(BlockSize)
}

// Drops the download and also ends the connection, unlike AbortPatchDownload; without a download
// it does nothing.
void CancelPatchDownload() {
  ORVEK_TRY {
    if (PatchData == nullptr) return;
    FreePatchData();
    PatchProgress = -1;
    SetConnectionState(OFFLINE);
    Disconnect(false);
    GUIMessageQueue.ClearMessages();
  }
  ORVEK_CATCH0()
}

// Drops the data and the queued messages but leaves the connection to the caller; the result says
// whether a download was running.
bool AbortPatchDownload() {
  ORVEK_TRY {
    if (PatchData == nullptr) return false;
    FreePatchData();
    PatchProgress = -1;
    GUIMessageQueue.ClearMessages();
    return true;
  }
  ORVEK_CATCH0()
}

// The packet text is overwritten after the store has taken the key and before its destructor frees
// the memory, so the key does not linger in the heap through this buffer.
void ReceiveSessionKey() {
  ORVEK_TRY {
    TPacketText Key;
    TAccountManager::getInstance().setSessionKey(Key.Text);
    WipeBytes(Key.Text, std::strlen(Key.Text));
  }
  ORVEK_CATCH0()
}

namespace {

struct TWorldEntry {
  uint8_t Id = 0;
  std::string Name;
  std::string HostName;
  uint16_t Port = 0;
  // A world the packet did not list cannot be played.
  uint8_t PreviewState = 2;
};

}  // namespace

// The worlds come first and are kept by id, because each character names its world only by that
// id. The old characters are cleared before reading, so a packet that fails midway leaves just
// those read up to then.
void ReceiveCharacterList() {
  int Count = -1;
  ORVEK_TRY {
    TAccountManager& Account = TAccountManager::getInstance();
    Account.clearCharacters();
    std::map<uint8_t, TWorldEntry> Worlds;
    const int WorldCount = GetByte();
    for (int i = 0; i < WorldCount; ++i) {
      TWorldEntry World;
      World.Id = GetByte();
      {
        TPacketText Name;
        World.Name = Name.Text;
      }
      {
        TPacketText Host;
        World.HostName = Host.Text;
      }
      World.Port = GetU16();
      World.PreviewState = GetByte();
      // A world id listed twice keeps the later entry.
      Worlds[World.Id] = World;
    }
    Count = GetByte();
    for (int i = 0; i < Count; ++i) {
      const uint8_t WorldId = GetByte();
      char Name[CHARACTER_NAME_LENGTH];
      GetString(Name, sizeof Name);
      // For an id that was not listed, operator[] creates a default entry: empty names, port 0 and
      // preview state 2.
      const TWorldEntry& World = Worlds[WorldId];
      THostData Host;
      Host.setHostName(World.HostName);
      Host.setPort(World.Port);
      Account.addCharacter(Name, World.Name, World.PreviewState, Host);
    }
    AccountState = GetByte();
    const bool Premium = GetByte() != 0;
    const uint32_t PremiumEnd = GetU32();
    SetPlayerPremium(Premium, PremiumEnd);

    const std::string Preselected = Account.getPreselectedCharacter();
    if (!Preselected.empty()) {
      Account.selectCharacterByName(Preselected);
      // Cleared after use, so the next character list shows the selection dialog again.
      Account.setPreselectedCharacter("");
      Post(MSG_CONNECT_GAME_SERVER);
      Post(MSG_CONNECTING_GAME);
    } else {
      Post(MSG_SELECT_CHARACTER_DIALOG, 300);
    }
  }
  ORVEK_CATCH1(Count)
}
