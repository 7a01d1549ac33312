#include "dialogs/Dialogs.h"

#include "support/Utils.h"

namespace {

TDialogStandIn StandIn;

CGUIComponent* Opened(const char* Opener) { return StandIn ? StandIn(Opener) : nullptr; }

}  // namespace

void SetDialogStandIn(TDialogStandIn Maker) { StandIn = std::move(Maker); }

TRGBColor MakeOutfitColor(int Index) {
  TRGBColor Color;
  OutfitColorToRGB(Index, Color.Red, Color.Green, Color.Blue);
  return Color;
}

CGUIComponent* OpenMessageBox(const char*, const char*) { return Opened("OpenMessageBox"); }
CGUIComponent* OpenFormattedMessageBox(const char*, const char*) { return Opened("OpenFormattedMessageBox"); }
CGUIComponent* OpenWaitDialog(const char*, const char*) { return Opened("OpenWaitDialog"); }
CGUIComponent* OpenConnectionLostDialog() { return Opened("OpenConnectionLostDialog"); }
CGUIComponent* OpenLoginQueueDialog(TLoginWaitData*) { return Opened("OpenLoginQueueDialog"); }
CGUIComponent* OpenYesNoDialog(const char*, const char*, CGUIComponent*, int, int) { return Opened("OpenYesNoDialog"); }
CGUIComponent* OpenExitDialog() { return Opened("OpenExitDialog"); }
CGUIComponent* OpenEnterGameDialog() { return Opened("OpenEnterGameDialog"); }
CGUIComponent* OpenCharacterListWaitDialog(int) { return Opened("OpenCharacterListWaitDialog"); }
CGUIComponent* OpenSelectCharacterDialog(int) { return Opened("OpenSelectCharacterDialog"); }
CGUIComponent* OpenDeathDialog(int, int) { return Opened("OpenDeathDialog"); }
CGUIComponent* OpenMoveObjectsDialog() { return Opened("OpenMoveObjectsDialog"); }
CGUIComponent* OpenTextDialog(uint32_t, uint16_t, uint16_t, const char*, const char*, const char*) { return Opened("OpenTextDialog"); }
CGUIComponent* OpenEditListDialog(uint8_t, uint32_t, const char*) { return Opened("OpenEditListDialog"); }
CGUIComponent* OpenSelectOutfitDialog(TOutfitData*) { return Opened("OpenSelectOutfitDialog"); }
CGUIComponent* OpenBugreportDialog(const TCoordinate&, const TBugReportText&) { return Opened("OpenBugreportDialog"); }
CGUIComponent* OpenNewChannelDialog(int, const int*, const char*) { return Opened("OpenNewChannelDialog"); }
CGUIComponent* OpenChannelInviteDialog(int) { return Opened("OpenChannelInviteDialog"); }
CGUIComponent* OpenChannelExcludeDialog(int) { return Opened("OpenChannelExcludeDialog"); }
CGUIComponent* OpenIgnoreListDialog() { return Opened("OpenIgnoreListDialog"); }
CGUIComponent* OpenAddBuddyDialog() { return Opened("OpenAddBuddyDialog"); }
CGUIComponent* OpenEditBuddyDialog(uint32_t) { return Opened("OpenEditBuddyDialog"); }
CGUIComponent* OpenQuestLogDialog(int) { return Opened("OpenQuestLogDialog"); }
CGUIComponent* OpenQuestLineDialog(int) { return Opened("OpenQuestLineDialog"); }
CGUIComponent* OpenInfoDialog() { return Opened("OpenInfoDialog"); }
CGUIComponent* OpenEditMarkDialog(TCoordinate*, TAutomapMarker*) { return Opened("OpenEditMarkDialog"); }
CGUIComponent* OpenHelpMenu() { return Opened("OpenHelpMenu"); }
CGUIComponent* OpenTutorialHintMenuDialog(int) { return Opened("OpenTutorialHintMenuDialog"); }
CGUIComponent* OpenOptionsMenu() { return Opened("OpenOptionsMenu"); }
CGUIComponent* OpenGraphicsOptionsDialog() { return Opened("OpenGraphicsOptionsDialog"); }
CGUIComponent* OpenAdvancedGraphicsOptionsDialog() { return Opened("OpenAdvancedGraphicsOptionsDialog"); }
CGUIComponent* OpenConsoleOptionsDialog() { return Opened("OpenConsoleOptionsDialog"); }
CGUIComponent* OpenGeneralOptionsDialog() { return Opened("OpenGeneralOptionsDialog"); }
CGUIComponent* OpenHotkeyOptionsDialog(const TObjectInstance&) { return Opened("OpenHotkeyOptionsDialog"); }
CGUIComponent* OpenCloneHotkeyPresetDialog(intptr_t) { return Opened("OpenCloneHotkeyPresetDialog"); }
CGUIComponent* OpenRemoveHotkeyPresetDialog(intptr_t) { return Opened("OpenRemoveHotkeyPresetDialog"); }
CGUIComponent* OpenSurveyInvitationDialog(TSurveyInvitationData*, void (*)(const char* Address)) { return Opened("OpenSurveyInvitationDialog"); }
CGUIComponent* OpenExportSuccessfulDialog() { return Opened("OpenExportSuccessfulDialog"); }
CGUIComponent* OpenDownloadDialog(int) { return Opened("OpenDownloadDialog"); }
CGUIComponent* OpenErrorReportDialog() { return Opened("OpenErrorReportDialog"); }
CGUIComponent* OpenSimpleEditTextDialog(const char*, int, std::function<void(const char* Text)>) { return Opened("OpenSimpleEditTextDialog"); }
CGUIComponent* OpenTutorialHintDialog(int) { return Opened("OpenTutorialHintDialog"); }
CGUIComponent* OpenReportDialog(int, TReportData*) { return Opened("OpenReportDialog"); }
CGUIComponent* OpenMarketDialog() { return Opened("OpenMarketDialog"); }
CGUIComponent* OpenMarketOwnOffersDialog() { return Opened("OpenMarketOwnOffersDialog"); }
CGUIComponent* OpenServerModalDialog(TServerModalDialogData*) { return Opened("OpenServerModalDialog"); }
CGUIComponent* OpenClientOutdatedDialog(int) { return Opened("OpenClientOutdatedDialog"); }
CGUIComponent* OpenClientDownloadDialog() { return Opened("OpenClientDownloadDialog"); }
CGUIComponent* OpenPreyDialog() { return Opened("OpenPreyDialog"); }
CGUIComponent* OpenImbuingDialog() { return Opened("OpenImbuingDialog"); }
CGUIComponent* OpenEnterTextDialog(const char*, const char*, const char*, std::function<bool(const char* Text)>, std::function<bool()>) { return Opened("OpenEnterTextDialog"); }
