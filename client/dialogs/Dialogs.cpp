#include "dialogs/Dialogs.h"

#include "support/Utils.h"

TRGBColor MakeOutfitColor(int Index) {
  TRGBColor Color;
  OutfitColorToRGB(Index, Color.Red, Color.Green, Color.Blue);
  return Color;
}

CGUIComponent* OpenMessageBox(const char*, const char*) { return nullptr; }
CGUIComponent* OpenFormattedMessageBox(const char*, const char*) { return nullptr; }
CGUIComponent* OpenWaitDialog(const char*, const char*) { return nullptr; }
CGUIComponent* OpenConnectionLostDialog() { return nullptr; }
CGUIComponent* OpenLoginQueueDialog(TLoginWaitData*) { return nullptr; }
CGUIComponent* OpenYesNoDialog(const char*, const char*, CGUIComponent*, int, int) { return nullptr; }
CGUIComponent* OpenExitDialog() { return nullptr; }
CGUIComponent* OpenEnterGameDialog() { return nullptr; }
CGUIComponent* OpenCharacterListWaitDialog(int) { return nullptr; }
CGUIComponent* OpenSelectCharacterDialog(int) { return nullptr; }
CGUIComponent* OpenDeathDialog(int, int) { return nullptr; }
CGUIComponent* OpenMoveObjectsDialog() { return nullptr; }
CGUIComponent* OpenTextDialog(uint32_t, uint16_t, uint16_t, const char*, const char*, const char*) { return nullptr; }
CGUIComponent* OpenEditListDialog(uint8_t, uint32_t, const char*) { return nullptr; }
CGUIComponent* OpenSelectOutfitDialog(TOutfitData*) { return nullptr; }
CGUIComponent* OpenBugreportDialog(const TCoordinate&, const TBugReportText&) { return nullptr; }
CGUIComponent* OpenNewChannelDialog(int, const int*, const char*) { return nullptr; }
CGUIComponent* OpenChannelInviteDialog(int) { return nullptr; }
CGUIComponent* OpenChannelExcludeDialog(int) { return nullptr; }
CGUIComponent* OpenIgnoreListDialog() { return nullptr; }
CGUIComponent* OpenAddBuddyDialog() { return nullptr; }
CGUIComponent* OpenEditBuddyDialog(uint32_t) { return nullptr; }
CGUIComponent* OpenQuestLogDialog(int) { return nullptr; }
CGUIComponent* OpenQuestLineDialog(int) { return nullptr; }
CGUIComponent* OpenInfoDialog() { return nullptr; }
CGUIComponent* OpenEditMarkDialog(TCoordinate*, TAutomapMarker*) { return nullptr; }
CGUIComponent* OpenHelpMenu() { return nullptr; }
CGUIComponent* OpenTutorialHintMenuDialog(int) { return nullptr; }
CGUIComponent* OpenOptionsMenu() { return nullptr; }
CGUIComponent* OpenGraphicsOptionsDialog() { return nullptr; }
CGUIComponent* OpenAdvancedGraphicsOptionsDialog() { return nullptr; }
CGUIComponent* OpenConsoleOptionsDialog() { return nullptr; }
CGUIComponent* OpenGeneralOptionsDialog() { return nullptr; }
CGUIComponent* OpenHotkeyOptionsDialog(const TObjectInstance&) { return nullptr; }
CGUIComponent* OpenCloneHotkeyPresetDialog(intptr_t) { return nullptr; }
CGUIComponent* OpenRemoveHotkeyPresetDialog(intptr_t) { return nullptr; }
CGUIComponent* OpenSurveyInvitationDialog(TSurveyInvitationData*, void (*)(const char* Address)) { return nullptr; }
CGUIComponent* OpenExportSuccessfulDialog() { return nullptr; }
CGUIComponent* OpenDownloadDialog(int) { return nullptr; }
CGUIComponent* OpenErrorReportDialog() { return nullptr; }
CGUIComponent* OpenSimpleEditTextDialog(const char*, int, std::function<void(const char* Text)>) { return nullptr; }
CGUIComponent* OpenTutorialHintDialog(int) { return nullptr; }
CGUIComponent* OpenReportDialog(int, TReportData*) { return nullptr; }
CGUIComponent* OpenMarketDialog() { return nullptr; }
CGUIComponent* OpenMarketOwnOffersDialog() { return nullptr; }
CGUIComponent* OpenServerModalDialog(TServerModalDialogData*) { return nullptr; }
CGUIComponent* OpenClientOutdatedDialog(int) { return nullptr; }
CGUIComponent* OpenClientDownloadDialog() { return nullptr; }
CGUIComponent* OpenPreyDialog() { return nullptr; }
CGUIComponent* OpenImbuingDialog() { return nullptr; }
CGUIComponent* OpenEnterTextDialog(const char*, const char*, const char*, std::function<bool(const char* Text)>, std::function<bool()>) { return nullptr; }
