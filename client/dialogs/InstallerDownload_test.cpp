// The installer road against a real HTTPS peer on loopback: the notice, the
// download dialog, the signature check, an abort mid-transfer, and the start
// of the verified file.
#include "dialogs/InstallerDownload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/Dialogs.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "gui/GUIFixture.h"
#include "platform/sys/TaskPool.h"
#include "protocol/MessageQueue.h"
#include "support/InstallSettings.h"
#include "support/Paths.h"
#include "support/Regex.h"
#include "tools/net/HttpsTestServer.h"
#include "tools/net/TestPki.h"

namespace fs = std::filesystem;
using tools::HttpsTestServer;

namespace {

struct TPosted {
  int Type;
  std::string Caption;
  std::string Text;
  bool operator==(const TPosted&) const = default;
};

std::vector<TPosted> TakeMessages() {
  std::vector<TPosted> Out;
  while (!GUIMessageQueue.IsEmpty()) {
    CMessageQueue::TMessageData* M = GUIMessageQueue.PopMessage();
    TPosted P{M->Type, "", ""};
    if (M->Type == MSG_MESSAGE_BOX) {
      P.Caption = MessagePointer<const char>(M->Data1);
      P.Text = MessagePointer<const char>(M->Data2);
    }
    M->FreeMessageData();
    delete M;
    Out.push_back(P);
  }
  return Out;
}

template <typename F>
bool Await(F Condition) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!Condition())
    if (std::chrono::steady_clock::now() > Deadline) return false;
  return true;
}

bool AwaitIdle() {
  return Await([] { return platform::sys::SharedTaskPool().busy() == 0; });
}

class InstallerTest : public LookFixture {
 protected:
  void SetUp() override {
    LookFixture::SetUp();
    MainWindowWidth = 800;
    MainWindowHeight = 600;
    fs::create_directories(Folder / "pki");
    Pki = tools::MakeTestPki((Folder / "pki").string(), {"127.0.0.1"});
    Installer = std::string(300 * 1024, 'i');
    Signature = Signer.sign(Installer);
    Server = std::make_unique<HttpsTestServer>(Pki, [this](const HttpsTestServer::Request& Request) {
      if (Request.target == "/client/Orvek_Setup") return InstallerAnswer;
      if (Request.target == "/client/Orvek_Setup.sig") return SignatureAnswer;
      return HttpsTestServer::Response{404, "no"};
    });
    InstallerAnswer = {200, Installer};
    SignatureAnswer = {200, Signature};
    TInstallSettings Install = GetDefaultInstallSettings();
    Install.WebHost = "www.maker.example";
    Install.InstallerUrl = Server->origin() + "/client/Orvek_Setup";
    Install.PublisherKey = Signer.publicKeyBase64();
    Install.CaFile = Pki.caFile;
    SetInstallSettings(Install);
    SetInstallerStarter([this](const std::string& Path) {
      Started.push_back(Path);
      return StartSucceeds;
    });
    GUIMessageQueue.ClearMessages();
  }
  void TearDown() override {
    EXPECT_TRUE(AwaitIdle());
    SetInstallerStarter({});
    SetDownloadProgressCallback({});
    SetInstallSettings(GetDefaultInstallSettings());
    GUIMessageQueue.ClearMessages();
    SetActionState(ACTIONSTATE_NONE);
    Server.reset();
    LookFixture::TearDown();
  }

  // The files the installer download left in the temporary folder (what the
  // script installer writes beside itself has a dot).
  std::vector<std::string> Installers() const {
    std::vector<std::string> Names;
    std::error_code Ignored;
    for (const auto& Entry : fs::directory_iterator(TempFolder, Ignored)) {
      const std::string Name = Entry.path().filename();
      if (Name.rfind("Orvek_Setup", 0) == 0 && Name.find('.') == std::string::npos) Names.push_back(Name);
    }
    return Names;
  }

  // Opens the download dialog as the pump does and draws frames until it
  // ends.
  std::unique_ptr<CGUIModalDialog> RunDownload() {
    std::unique_ptr<CGUIModalDialog> Frame(static_cast<CGUIModalDialog*>(OpenClientDownloadDialog()));
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
    EXPECT_TRUE(Await([&] {
      Frame->draw(SCREEN_SURFACE, 0, 0);
      return GetActionState() == ACTIONSTATE_NONE;
    }));
    return Frame;
  }

  tools::TestPki Pki;
  tools::TestSigner Signer;
  std::string Installer, Signature;
  HttpsTestServer::Response InstallerAnswer, SignatureAnswer;
  std::unique_ptr<HttpsTestServer> Server;
  std::vector<std::string> Started;
  bool StartSucceeds = true;
};

TEST_F(InstallerTest, TheVerifiedFileIsStartedAndTheClientCloses) {
  auto Frame = RunDownload();
  EXPECT_STREQ(Frame->Caption, "Please Wait");
  ASSERT_EQ(Started.size(), 1u);
  const fs::path Path = Started[0];
  EXPECT_EQ(Path.parent_path(), fs::path(TempFolder));
  EXPECT_TRUE(std::regex_match(Path.filename().string(),
                               std::regex("Orvek_Setup_[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}")));
  EXPECT_EQ(fs::status(Path).permissions() & fs::perms::all, fs::perms::owner_all);
  std::ifstream In(Path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()), Installer);
  EXPECT_EQ(TakeMessages(), (std::vector<TPosted>{{MSG_EXIT_CLIENT, "", ""}}));
  const auto Requests = Server->requests();
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[0].target, "/client/Orvek_Setup");
  EXPECT_EQ(Requests[1].target, "/client/Orvek_Setup.sig");

  // A second download in the same run gets a new name.
  RunDownload();
  ASSERT_EQ(Started.size(), 2u);
  EXPECT_NE(Started[0], Started[1]);
}

TEST_F(InstallerTest, EveryFailureEndsInTheBoxAndLeavesNoFile) {
  tools::TestSigner Other;
  const struct {
    const char* Name;
    HttpsTestServer::Response Installer;
    HttpsTestServer::Response Signature;
  } Cases[] = {
      {"bad signature", {200, Installer}, {200, Signer.sign("something else")}},
      {"another key's signature", {200, Installer}, {200, Other.sign(Installer)}},
      {"garbage signature", {200, Installer}, {200, "not DER"}},
      {"no signature", {200, Installer}, {404, "none"}},
      {"a huge signature", {200, Installer}, {200, std::string(8192, 's')}},
      {"404", {404, Installer}, {200, Signature}},
      {"redirect", {302, "", {{"Location", "/client/Orvek_Setup"}}}, {200, Signature}},
      {"cut body", {200, Installer, {}, Installer.size() + 1}, {200, Signature}},
      {"length above the cap", {200, Installer, {}, INSTALLER_MAXIMUM_BYTES + 1, false, 100}, {200, Signature}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    InstallerAnswer = C.Installer;
    SignatureAnswer = C.Signature;
    RunDownload();
    EXPECT_TRUE(Started.empty());
    EXPECT_TRUE(Installers().empty());
    EXPECT_EQ(TakeMessages(), (std::vector<TPosted>{{MSG_MESSAGE_BOX, "Download Failed", DownloadFailedText()}}));
  }
  // A certificate that the trusted roots do not vouch for, or a server that
  // offers less than TLS 1.2, fetches nothing.
  InstallerAnswer = {200, Installer};
  SignatureAnswer = {200, Signature};
  const size_t Requests = Server->requests().size();
  TInstallSettings Install = GetInstallSettings();
  Install.CaFile.clear();
  SetInstallSettings(Install);
  RunDownload();
  Install.CaFile = Pki.caFile;
  SetInstallSettings(Install);
  Server->offerOnlyOldTls();
  RunDownload();
  EXPECT_TRUE(Started.empty());
  EXPECT_TRUE(Installers().empty());
  EXPECT_EQ(TakeMessages().size(), 2u);
  EXPECT_EQ(Server->requests().size(), Requests);
  EXPECT_EQ(DownloadFailedText(),
            "Could not download the installer for Orvek client 11.\nPlease visit www.maker.example to download it "
            "manually. ");
}

TEST_F(InstallerTest, WithoutAKeyOrAddressInstallIsRefusedBeforeAnyByteIsFetched) {
  for (const char* Missing : {"key", "address"}) {
    SCOPED_TRACE(Missing);
    TInstallSettings Install = GetInstallSettings();
    (std::string(Missing) == "key" ? Install.PublisherKey : Install.InstallerUrl).clear();
    SetInstallSettings(Install);
    std::unique_ptr<CGUIModalDialog> Notice(static_cast<CGUIModalDialog*>(OpenClientOutdatedDialog(2)));
    GUIMessageQueue.PushMessage({MSG_CONNECT_LOGIN_SERVER, 0, 0});
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
    Notice->OkButton->EventTarget.fire();
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    const std::vector<TPosted> Messages = TakeMessages();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Caption, "Download Failed");
    EXPECT_THAT(Messages[0].Text, ::testing::HasSubstr("www.maker.example"));
    // The download itself refuses too.
    EXPECT_EQ(DownloadInstaller(GetInstallerSource()), "");
  }
  EXPECT_TRUE(Server->requests().empty());
  EXPECT_TRUE(Installers().empty());
}

TEST_F(InstallerTest, AbortMidTransferLeavesNoFileAndNoBox) {
  InstallerAnswer = {200, std::string(256 * 1024, 'p'), {}, 1 << 20, false, 256 * 1024, true};
  auto* Frame = static_cast<CGUIModalDialog*>(OpenClientDownloadDialog());
  auto* Dialog = static_cast<CDownloadOrvek11SetupDialog*>(Frame->Dialog);
  SetActionState(ACTIONSTATE_MODAL_DIALOG);
  // The bar follows the worker's counts.
  ASSERT_TRUE(Await([&] {
    Frame->draw(SCREEN_SURFACE, 0, 0);
    return Dialog->ProgressBar->Current > 0;
  }));
  EXPECT_EQ(Dialog->ProgressBar->Maximum, 1 << 20);
  ASSERT_EQ(Installers().size(), 1u);
  // Escape aims at the content with event 29, as "Abort" does.
  EXPECT_EQ(Frame->CancelTarget.Target, Dialog);
  EXPECT_EQ(Frame->CancelTarget.EventID, 29);
  Frame->CancelTarget.fire();
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  delete Frame;  // as the pump does at its next pass: no waiting for the task
  ASSERT_TRUE(AwaitIdle());
  EXPECT_TRUE(Installers().empty());
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(Started.empty());
}

TEST_F(InstallerTest, AFileThatCannotBeStartedStaysAndIsReported) {
  StartSucceeds = false;
  RunDownload();
  ASSERT_EQ(Started.size(), 1u);
  EXPECT_TRUE(fs::exists(Started[0]));
  EXPECT_EQ(TakeMessages(),
            (std::vector<TPosted>{{MSG_MESSAGE_BOX, "Installation Failed",
                                   "Could not install the Orvek client 11. Please\nvisit www.maker.example to "
                                   "download the installer manually."}}));
}

TEST_F(InstallerTest, TheDownloadedInstallerRunsDetached) {
  SetInstallerStarter({});
  Installer = "#!/bin/sh\necho started > \"$0.ran\"\n";
  InstallerAnswer = {200, Installer};
  SignatureAnswer = {200, Signer.sign(Installer)};
  RunDownload();
  EXPECT_EQ(TakeMessages(), (std::vector<TPosted>{{MSG_EXIT_CLIENT, "", ""}}));
  ASSERT_EQ(Installers().size(), 1u);
  const fs::path Ran = fs::path(TempFolder) / (Installers()[0] + ".ran");
  EXPECT_TRUE(Await([&] { return fs::exists(Ran) && fs::file_size(Ran) > 0; }));
}

TEST_F(InstallerTest, LargeTotalsAreScaledIntoTheBar) {
  SetInstallSettings(GetDefaultInstallSettings());  // nothing is fetched
  CDownloadOrvek11SetupDialog Dialog;
  Dialog.updateProgressBar();
  EXPECT_EQ(Dialog.ProgressBar->Maximum, 100);  // total unknown: 0 of 100
  EXPECT_EQ(Dialog.ProgressBar->Current, 0);
  EXPECT_EQ(Dialog.Progress->onDownloadProgress(5ULL << 30, 3ULL << 30), 0);
  Dialog.updateProgressBar();
  EXPECT_GT(Dialog.ProgressBar->Maximum, 0);
  EXPECT_NEAR(double(Dialog.ProgressBar->Current) / Dialog.ProgressBar->Maximum, 0.6, 1e-6);
  Dialog.handleEvent(29);
  EXPECT_EQ(Dialog.Progress->onDownloadProgress(10, 5), 1);
  ASSERT_TRUE(AwaitIdle());
}

TEST_F(InstallerTest, TheNotice) {
  for (int Variant : {0, 1, 2}) {
    SCOPED_TRACE(Variant);
    std::unique_ptr<CGUIModalDialog> Notice(static_cast<CGUIModalDialog*>(OpenClientOutdatedDialog(Variant)));
    EXPECT_STREQ(Notice->Caption, Variant == 1 ? "Information" : "Error");
    EXPECT_STREQ(Notice->OkButton->Text, "Install");
    EXPECT_EQ(Notice->OkButton->EventTarget.Target, Notice->Dialog);
    EXPECT_EQ(Notice->OkButton->EventTarget.EventID, 1000);
    EXPECT_THAT(ClientNoticeText(Variant), ::testing::HasSubstr("www.maker.example"));
    if (Variant == 0) {
      EXPECT_EQ(Notice->CancelButton, nullptr);
      EXPECT_EQ(Notice->CancelTarget.Target, nullptr);
    } else {
      ASSERT_NE(Notice->CancelButton, nullptr);
      // "Cancel" only closes the notice; the queue stays as it was.
      GUIMessageQueue.PushMessage({MSG_CONNECT_LOGIN_SERVER, 0, 0});
      SetActionState(ACTIONSTATE_MODAL_DIALOG);
      Notice->CancelButton->EventTarget.fire();
      EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
      EXPECT_EQ(TakeMessages(), (std::vector<TPosted>{{MSG_CONNECT_LOGIN_SERVER, "", ""}}));
    }
    // "Install" empties the queue and asks for the download dialog.
    GUIMessageQueue.PushMessage({MSG_CONNECT_LOGIN_SERVER, 0, 0});
    SetActionState(ACTIONSTATE_MODAL_DIALOG);
    Notice->OkButton->EventTarget.fire();
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
    EXPECT_EQ(TakeMessages(), (std::vector<TPosted>{{MSG_INSTALLER_DOWNLOAD_DIALOG, "", ""}}));
  }
  EXPECT_TRUE(Server->requests().empty());
}

}  // namespace
