#include "dialogs/InstallerDownload.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "gui/ActionState.h"
#include "platform/sys/Entropy.h"
#include "platform/sys/Process.h"
#include "platform/sys/RawFiles.h"
#include "protocol/HttpDownload.h"
#include "protocol/MessageQueue.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/Paths.h"

namespace {

std::mutex ProgressMutex;
TDownloadProgressFunction ProgressFunction;

TInstallerStarter Starter;

// The transfer-info hook: the progress function's answer; without one, 1
// (stop). A pool that is being stopped stops the transfer too.
int TransferInfo(uint64_t Total, uint64_t Now) {
  if (platform::sys::TaskPool::StopRequested()) return 1;
  std::lock_guard<std::mutex> Lock(ProgressMutex);
  if (!ProgressFunction) return 1;
  return ProgressFunction(Total, Now);
}

// "Orvek_Setup_" and four groups of four random hexadecimal digits.
std::string NewInstallerName() {
  unsigned char Random[8];
  if (!platform::sys::FillWithEntropy(Random, sizeof(Random))) return std::string();
  char Name[64];
  std::snprintf(Name, sizeof(Name), "Orvek_Setup_%02x%02x-%02x%02x-%02x%02x-%02x%02x", Random[0], Random[1], Random[2],
                Random[3], Random[4], Random[5], Random[6], Random[7]);
  return Name;
}

std::vector<unsigned char> DecodeBase64(const std::string& Text) {
  if (Text.empty() || Text.size() % 4 != 0) return {};
  std::vector<unsigned char> Out(Text.size() / 4 * 3);
  const int Length =
      EVP_DecodeBlock(Out.data(), reinterpret_cast<const unsigned char*>(Text.data()), static_cast<int>(Text.size()));
  if (Length < 0) return {};
  size_t Padding = 0;
  for (size_t I = Text.size(); I > 0 && Text[I - 1] == '='; --I) ++Padding;
  Out.resize(static_cast<size_t>(Length) - std::min<size_t>(Padding, 2));
  return Out;
}

struct TKeyFree {
  void operator()(EVP_PKEY* Key) const { EVP_PKEY_free(Key); }
};
struct TContextFree {
  void operator()(EVP_MD_CTX* Context) const { EVP_MD_CTX_free(Context); }
};

void Remove(const std::string& Path) {
  std::error_code Ignored;
  std::filesystem::remove(Path, Ignored);
}

}  // namespace

TInstallerSource GetInstallerSource() {
  const TInstallSettings& S = GetInstallSettings();
  return TInstallerSource{S.InstallerUrl, S.PublisherKey, S.CaFile, TempFolder};
}

void SetDownloadProgressCallback(TDownloadProgressFunction Function) {
  std::lock_guard<std::mutex> Lock(ProgressMutex);
  ProgressFunction = std::move(Function);
}

bool VerifyInstallerSignature(const std::string& Path, const std::string& Signature, const std::string& PublisherKey) {
  const std::vector<unsigned char> Der = DecodeBase64(PublisherKey);
  if (Der.empty() || Signature.empty()) return false;
  const unsigned char* Cursor = Der.data();
  std::unique_ptr<EVP_PKEY, TKeyFree> Key(d2i_PUBKEY(nullptr, &Cursor, static_cast<long>(Der.size())));
  if (!Key || !EVP_PKEY_is_a(Key.get(), "EC")) return false;
  char Group[64] = {};
  size_t GroupLength = 0;
  if (EVP_PKEY_get_group_name(Key.get(), Group, sizeof(Group), &GroupLength) != 1 || std::string(Group) != "prime256v1")
    return false;
  std::unique_ptr<EVP_MD_CTX, TContextFree> Context(EVP_MD_CTX_new());
  if (!Context || EVP_DigestVerifyInit(Context.get(), nullptr, EVP_sha256(), nullptr, Key.get()) != 1) return false;
  std::ifstream In(Path, std::ios::binary);
  if (!In) return false;
  std::vector<char> Chunk(1 << 16);
  while (In) {
    In.read(Chunk.data(), static_cast<std::streamsize>(Chunk.size()));
    const std::streamsize Got = In.gcount();
    if (Got > 0 && EVP_DigestVerifyUpdate(Context.get(), Chunk.data(), static_cast<size_t>(Got)) != 1) return false;
  }
  if (In.bad()) return false;
  return EVP_DigestVerifyFinal(Context.get(), reinterpret_cast<const unsigned char*>(Signature.data()),
                               Signature.size()) == 1;
}

std::string DownloadInstaller(const TInstallerSource& Source) {
  if (!Source.usable() || Source.Folder.empty()) return std::string();
  const std::string Name = NewInstallerName();
  if (Name.empty()) return std::string();
  // Built here rather than with the path functions, whose buffers belong to
  // the GUI thread.
  const std::string Path = Source.Folder + PATH_SEPARATOR + Name;
  const int File = platform::sys::CreateNewFile(Path.c_str(), 0700);
  if (File < 0) return std::string();
  THttpRequest Request;
  Request.Url = Source.Url;
  Request.CaFile = Source.CaFile;
  Request.MaximumBytes = INSTALLER_MAXIMUM_BYTES;
  Request.StallTimeoutSeconds = 60;
  Request.Progress = &TransferInfo;
  const EHttpResult Result = DownloadToFile(Request, File, nullptr);
  // The file is closed (once) before its content is checked.
  const bool Closed = platform::sys::CloseFileChecked(File);
  if (Result != EHttpResult::Complete || !Closed) {
    Remove(Path);
    return std::string();
  }
  THttpRequest SignatureRequest = Request;
  SignatureRequest.Url = Source.Url + ".sig";
  SignatureRequest.MaximumBytes = INSTALLER_SIGNATURE_MAXIMUM_BYTES;
  std::string Signature;
  if (DownloadToMemory(SignatureRequest, Signature, nullptr) != EHttpResult::Complete ||
      !VerifyInstallerSignature(Path, Signature, Source.PublisherKey)) {
    Remove(Path);
    return std::string();
  }
  return Path;
}

bool StartInstaller(const std::string& Path) {
  if (Starter) return Starter(Path);
  return platform::sys::StartProgram(Path).started;
}

void SetInstallerStarter(TInstallerStarter NewStarter) { Starter = std::move(NewStarter); }

std::string DownloadFailedText() {
  return "Could not download the installer for Orvek client 11.\nPlease visit " + GetInstallSettings().WebHost +
         " to download it manually. ";
}

std::string InstallationFailedText() {
  return "Could not install the Orvek client 11. Please\nvisit " + GetInstallSettings().WebHost +
         " to download the installer manually.";
}

std::string NoInstallerSourceText() {
  return "This installation names no verified source for the installer of Orvek client 11.\nPlease visit " +
         GetInstallSettings().WebHost + " to download it manually.";
}

int TDownloadProgress::onDownloadProgress(uint64_t NewTotal, uint64_t NewNow) {
  Total = NewTotal;
  Now = NewNow;
  return Aborted ? 1 : 0;
}

CDownloadOrvek11SetupDialog::CDownloadOrvek11SetupDialog() : Progress(std::make_shared<TDownloadProgress>()) {
  ORVEK_TRY {
    auto* Text = new CGUITextRectangle(SkinProperties.MessageText,
                                       "The installer for Orvek client 11 is being downloaded.", 0, 0);
    addChildFirst(Text);
    ProgressBar = new CGUIProgressbar();
    ProgressBar->setMaximum(100);
    ProgressBar->setCurrent(0);
    addChildFirst(ProgressBar);
    const int Spacing = SkinProperties.WaitDialog.ProgressBarSpacing;
    setSize(Text->getWidth(), Text->getHeight() + Spacing + ProgressBar->getMinimumHeight());
    setChildPosition(Text, 0, 0);
    setChildGeometry(ProgressBar, 0, Text->getHeight() + Spacing, getWidth(), ProgressBar->getMinimumHeight());
    updateDrawingList();
    std::shared_ptr<TDownloadProgress> Shared = Progress;
    SetDownloadProgressCallback(
        [Shared](uint64_t Total, uint64_t Now) { return Shared->onDownloadProgress(Total, Now); });
    // The settings are read here, on the GUI thread; the task gets a copy.
    const TInstallerSource Source = GetInstallerSource();
    Download = platform::sys::SharedTaskPool().submit([Source] { return DownloadInstaller(Source); });
  }
  ORVEK_CATCH0()
}

CDownloadOrvek11SetupDialog::~CDownloadOrvek11SetupDialog() {
  SetDownloadProgressCallback(nullptr);
  Download.reset();
}

void CDownloadOrvek11SetupDialog::updateProgressBar() {
  uint64_t Total = Progress->Total;
  uint64_t Now = Progress->Now;
  if (Total == 0 || Now >= Total) return;
  // The bar holds ints: large counts lose their low bits alike.
  while (Total > static_cast<uint64_t>(INT_MAX)) {
    Total >>= 1;
    Now >>= 1;
  }
  ProgressBar->setMaximum(static_cast<int>(Total));
  ProgressBar->setCurrent(static_cast<int>(Now));
}

void CDownloadOrvek11SetupDialog::draw(int Surface, int X, int Y) {
  updateProgressBar();
  CGUIComposite::draw(Surface, X, Y);
  checkDownload();
}

void CDownloadOrvek11SetupDialog::checkDownload() {
  ORVEK_TRY {
    if (!Download.valid() || !Download.ready()) return;
    const std::string Path = Download.take();
    if (!Path.empty()) {
      if (StartInstaller(Path)) {
        GUIMessageQueue.PushMessage({MSG_EXIT_CLIENT, 0, 0});
      } else {
        GUIMessageQueue.PushMessage(MessageBoxMessage("Installation Failed", InstallationFailedText()));
      }
    } else {
      GUIMessageQueue.PushMessage(MessageBoxMessage("Download Failed", DownloadFailedText()));
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH0()
}

void CDownloadOrvek11SetupDialog::handleEvent(int EventID) {
  SetActionState(ACTIONSTATE_NONE);
  if (EventID == 29) Progress->Aborted = true;
}

void COrvek11NagDialog::handleEvent(int EventID) {
  if (EventID == 1000) {
    GUIMessageQueue.ClearMessages();
    if (GetInstallerSource().usable()) {
      GUIMessageQueue.PushMessage({MSG_INSTALLER_DOWNLOAD_DIALOG, 0, 0});
    } else {
      GUIMessageQueue.PushMessage(MessageBoxMessage("Download Failed", NoInstallerSourceText()));
    }
  }
  SetActionState(ACTIONSTATE_NONE);
}
