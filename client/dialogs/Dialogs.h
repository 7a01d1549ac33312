// What the game dialogs offer the rest of the client: the openers of the
// modal dialogs, each returning the new window, which the message pump makes
// the one modal window. The openers whose dialogs are not built yet return
// null and take nothing: the pump then opens nothing and frees the message's
// payloads itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "world/ObjectInstance.h"

class CGUIComponent;
struct TAutomapMarker;
struct TBugReportText;
struct TCoordinate;
struct TLoginWaitData;
struct TOutfitData;
struct TReportData;
struct TServerModalDialogData;
struct TSurveyInvitationData;
struct TTextStyle;

// Lays a formatted text out at Width x Height, then fits it around its
// parts (at least 1 x 1).
class CGUIFormatTextRectangle;
void FitFormattedText(CGUIFormatTextRectangle* Content, int Width, int Height);

CGUIComponent* OpenMessageBox(const char* Caption, const char* Text);
// The message box whose "Ok" fires (Target, EventID); Escape only closes it.
CGUIComponent* OpenMessageBoxWithEvent(const char* Caption, const char* Text, CGUIComponent* Target, int EventID);
CGUIComponent* OpenFormattedMessageBox(const char* Caption, const char* Text);
CGUIComponent* OpenWaitDialog(const char* Caption, const char* Text);
CGUIComponent* OpenConnectionLostDialog();
CGUIComponent* OpenLoginQueueDialog(TLoginWaitData* WaitRecord);
CGUIComponent* OpenYesNoDialog(const char* Caption, const char* Text, CGUIComponent* Target, int YesEvent, int NoEvent);
CGUIComponent* OpenExitDialog();
CGUIComponent* OpenEnterGameDialog();
CGUIComponent* OpenCharacterListWaitDialog(int Tenths);
CGUIComponent* OpenSelectCharacterDialog(int TimeOut);
CGUIComponent* OpenDeathDialog(int Kind, int Value);
// The death dialog's text by kind; kind 1 states the reduction 100 - Value.
std::string DeathText(int Kind, int Value);
CGUIComponent* OpenMoveObjectsDialog();
CGUIComponent* OpenTextDialog(uint32_t TextId, uint16_t ObjectType, uint16_t MaxLength, const char* Text,
                              const char* Author, const char* Date);
CGUIComponent* OpenEditListDialog(uint8_t ListType, uint32_t Id, const char* Text);
CGUIComponent* OpenSelectOutfitDialog(TOutfitData* Outfits);
CGUIComponent* OpenBugreportDialog(const TCoordinate& Position, const TBugReportText& Texts);
CGUIComponent* OpenNewChannelDialog(int Count, const int* Ids, const char* Names);
CGUIComponent* OpenChannelInviteDialog(int ChannelId);
CGUIComponent* OpenChannelExcludeDialog(int ChannelId);
CGUIComponent* OpenIgnoreListDialog();
CGUIComponent* OpenAddBuddyDialog();
CGUIComponent* OpenEditBuddyDialog(uint32_t Id);
CGUIComponent* OpenQuestLogDialog(int Quest);
CGUIComponent* OpenQuestLineDialog(int Line);
CGUIComponent* OpenInfoDialog();
// Position and Mark (null for a new mark) are records of the message; the
// opener deletes them when it returns the dialog, which keeps copies.
CGUIComponent* OpenEditMarkDialog(TCoordinate* Position, TAutomapMarker* Mark);
CGUIComponent* OpenHelpMenu();
CGUIComponent* OpenTutorialHintMenuDialog(int Selected);
CGUIComponent* OpenOptionsMenu();
CGUIComponent* OpenGraphicsOptionsDialog();
CGUIComponent* OpenAdvancedGraphicsOptionsDialog();
CGUIComponent* OpenConsoleOptionsDialog();
CGUIComponent* OpenGeneralOptionsDialog();
CGUIComponent* OpenHotkeyOptionsDialog(const TObjectInstance& Object);
CGUIComponent* OpenCloneHotkeyPresetDialog(intptr_t Preset);
CGUIComponent* OpenRemoveHotkeyPresetDialog(intptr_t Preset);
CGUIComponent* OpenSurveyInvitationDialog(TSurveyInvitationData* Invitation,
                                          void (*OpenUrlCallback)(const char* Address));
CGUIComponent* OpenExportSuccessfulDialog();
CGUIComponent* OpenDownloadDialog(int Kind);
CGUIComponent* OpenErrorReportDialog();
// Confirm receives the entered text.
CGUIComponent* OpenSimpleEditTextDialog(const char* Text, int Limit, std::function<void(const char* Text)> Confirm);
CGUIComponent* OpenTutorialHintDialog(int Hint);
CGUIComponent* OpenReportDialog(int Step, TReportData* Report);
CGUIComponent* OpenServerModalDialog(TServerModalDialogData* Record);
// The notice that the client is outdated (variant 0: no longer supported,
// only "Install" leaves it; 1 and 2: also "Cancel") and the installer
// download.
CGUIComponent* OpenClientOutdatedDialog(int Variant);
CGUIComponent* OpenClientDownloadDialog();
// The notice's text; it names the web host.
std::string ClientNoticeText(int Variant);
CGUIComponent* OpenPreyDialog();
CGUIComponent* OpenImbuingDialog();
// The text entry dialog (caption, message in Style, label): Ok and Cancel
// get the entered text and answer whether the dialog may close; either may
// be empty.
using TEnterTextCallback = std::function<bool(const std::string& Text)>;
CGUIComponent* OpenEnterTextDialog(const char* Caption, const char* Message, const TTextStyle& Style, const char* Label,
                                   TEnterTextCallback Ok, TEnterTextCallback Cancel);
