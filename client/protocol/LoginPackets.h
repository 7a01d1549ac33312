// The login server's packets: errors and notices, the message of the day, a
// survey invitation, the session key, updated program files in pieces, and
// at the end the character list with the game worlds.
//
//   0x0A text error            0x0B text message     0x0C u8 flag
//   0x0D u8 requested information                    0x14 text "number\nmessage"
//   0x15 u32 id, text, text token, u32 end date
//   0x1E, 0x1F u8 file number, u32 size   0x20 u16 count, count bytes
//   0x28 text session key
//   0x64 u8 worlds {u8 id, text name, text host, u16 port, u8 preview}
//        u8 characters {u8 world id, text name}, u8 account state,
//        u8 premium, u32 premium end
//
// Updates of data files (numbers 1 to 3) are applied as they come. Updates of
// the program (0) and the patcher (4) carry no signature and come over a
// connection that nothing verifies: they are refused, the connection ends and
// the user is told why.
#pragma once

#include <cstdint>

enum : int {
  SLOGINSERVERERROR = 0x0A,
  SLOGINERRORMESSAGE = 0x0B,
  SPERFORMANCEREPORTFLAG = 0x0C,
  SLOGININFORMATIONREQUEST = 0x0D,
  SMESSAGEOFTHEDAY = 0x14,
  SSURVEYINVITATION = 0x15,
  SPATCHFILEBEGIN = 0x1E,
  SPATCHFILEBEGINBACKUP = 0x1F,
  SPATCHDATA = 0x20,
  SSESSIONKEY = 0x28,
  SCHARACTERLIST = 0x64,
};

// Patch file numbers on the wire.
enum : int {
  PATCH_EXECUTABLE = 0,
  PATCH_OBJECTDATA = 1,
  PATCH_SPRITES = 2,
  PATCH_PICTURES = 3,
  PATCH_PATCHER = 4,
  PATCH_SHOWERROR = 5,
};

// The largest patch file accepted; a larger size is a protocol error.
constexpr int64_t MAX_PATCH_SIZE = int64_t{1} << 30;

// The error code with which a login host is disabled after its error packet.
constexpr int LOGIN_SERVER_ERROR_CODE = 200005;

// The patch download: null while none runs.
extern uint8_t* PatchData;
extern int PatchDataSize;
extern int PatchDataCount;
extern int PatchFileNumber;
extern bool PatchWholeFile;
// The download's progress in percent; -1 while none is shown.
extern int PatchProgress;

// Set when a survey invitation was posted since the last login request.
extern bool SurveyInvitationPosted;
// 0 normal, 1 frozen, other suspended.
extern int AccountState;
// The login server allows the render surface's performance report.
extern bool PerformanceReportAllowed;

void ReceiveLoginServerError();
void ReceiveLoginErrorMessage();
void ReceivePerformanceReportFlag();
void ReceiveLoginInformationRequest();
void ReceiveMessageOfTheDay();
void ReceiveSurveyInvitation();
void ReceivePatchFileBegin();
void ReceivePatchFileBeginBackup();
void ReceivePatchData(uint32_t ObjectTypeSignature, uint32_t SpriteSignature, uint32_t PictureSignature);
void ReceiveSessionKey();
void ReceiveCharacterList();

// The download dialog's cancel: ends the download and the connection.
void CancelPatchDownload();
// When the login connection ended: true when a download was running (its
// buffer is freed and the GUI message queue emptied).
bool AbortPatchDownload();
// Frees the buffer of a running download (the connection ended on an error).
void FreePatchData();

// The program file a patch file number replaces; -1 for a number without one.
int GetPatchFile(int Number);
