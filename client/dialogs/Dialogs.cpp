#include "dialogs/Dialogs.h"

#include <string>

#include "gui/DialogsGeneric.h"
#include "gui/GUI.h"
#include "shell/InstallerDownload.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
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
std::string ClientNoticeText(int Variant) {
  const std::string& Site = GetInstallSettings().WebHost;
  if (Variant == 0)
    return "The client version you are using is no longer supported. To play Orvek, please \"Install\" the new "
           "client. You can also download it from the download section of " + Site + ".";
  return "The client version you are using is outdated and no longer supported. Click on \"Install\" to download "
         "and enjoy the features of the new Orvek 11 client! Please install the updated version from the download "
         "section of " + Site + ".";
}

CGUIComponent* OpenClientOutdatedDialog(int Variant) {
  ORVEK_TRY {
    const std::string Text = ClientNoticeText(Variant);
    auto* Notice = new COrvek11NagDialog(Text.c_str(), SkinProperties.MessageText, 560, 404);
    auto* Frame = new CGUIModalDialog(Variant == 1 ? "Information" : "Error", Notice);
    Frame->setOkButton("Install", 13, 14, Notice, 1000);
    if (Variant == 0) {
      // Only "Install" leaves this notice.
      Frame->setCancelButton(nullptr, nullptr, 0);
      Frame->CancelTarget = TGUIEventTarget();
    } else {
      Frame->setCancelButton("Cancel", Notice, 2);
    }
    return Frame;
  }
  ORVEK_CATCH1(Variant)
}

CGUIComponent* OpenClientDownloadDialog() {
  ORVEK_TRY {
    auto* Content = new CDownloadOrvek11SetupDialog();
    auto* Frame = new CGUIModalDialog("Please Wait", Content);
    Frame->setOkButton("Abort", 13, 14, Content, 29);
    Frame->setCancelButton(nullptr, nullptr, 0);
    Frame->CancelTarget = TGUIEventTarget{Content, 29};
    return Frame;
  }
  ORVEK_CATCH0()
}
CGUIComponent* OpenPreyDialog() { return Opened("OpenPreyDialog"); }
CGUIComponent* OpenImbuingDialog() { return Opened("OpenImbuingDialog"); }
CGUIComponent* OpenEnterTextDialog(const char*, const char*, const char*, std::function<bool(const char* Text)>, std::function<bool()>) { return Opened("OpenEnterTextDialog"); }
