// The road to the newer client: the notice that the client is outdated
// offers "Install"; the download dialog fetches the installer over https
// into the temporary folder on a task of the task pool, checks its detached
// signature under the installation's publisher key, starts it and closes the
// client. The worker touches no dialog: progress and abort pass through a
// shared record of atomics, and the result through the task's pending value.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gui/DialogElements.h"
#include "gui/GUI.h"
#include "platform/sys/TaskPool.h"

// The largest installer that is taken, and its signature.
constexpr uint64_t INSTALLER_MAXIMUM_BYTES = 8ULL << 30;
constexpr uint64_t INSTALLER_SIGNATURE_MAXIMUM_BYTES = 4096;

// What the download needs of the installation settings, copied on the GUI
// thread.
struct TInstallerSource {
  std::string Url;           // https; the signature lies at Url + ".sig"
  std::string PublisherKey;  // base64 of the DER public key (ECDSA P-256)
  std::string CaFile;        // trusted roots; empty: the system's store
  std::string Folder;        // the temporary folder the installer goes into
  bool usable() const { return !Url.empty() && !PublisherKey.empty(); }
};
TInstallerSource GetInstallerSource();

// The download progress function: the total (0 when unknown) and the
// received byte counts; non-zero stops the transfer. Replaced on the GUI
// thread, called on the worker; replacing it waits for a call in progress,
// so that once it is cleared nothing calls the old one again.
using TDownloadProgressFunction = std::function<int(uint64_t Total, uint64_t Now)>;
void SetDownloadProgressCallback(TDownloadProgressFunction Function);

// Downloads the installer into a new file "Orvek_Setup_XXXX-XXXX-XXXX-XXXX"
// (mode 0700) of the temporary folder and checks its signature once the file
// is closed. Returns its full path, or an empty text on any failure, and then
// no file stays. Runs on the worker.
std::string DownloadInstaller(const TInstallerSource& Source);

// Whether Signature (DER, ECDSA with SHA-256) is the publisher's signature of
// the file at Path.
bool VerifyInstallerSignature(const std::string& Path, const std::string& Signature, const std::string& PublisherKey);

// Starts the program at Path detached, without a shell; true when it runs.
bool StartInstaller(const std::string& Path);
// Tests record the start in place of running the program; an empty function
// restores the real start.
using TInstallerStarter = std::function<bool(const std::string& Path)>;
void SetInstallerStarter(TInstallerStarter Starter);

// The failure texts: they name the web host as the maker's web site.
std::string DownloadFailedText();
std::string InstallationFailedText();
std::string NoInstallerSourceText();

// What the worker and the dialog share.
struct TDownloadProgress {
  std::atomic<uint64_t> Total{0};
  std::atomic<uint64_t> Now{0};
  std::atomic<bool> Aborted{false};
  // The progress function while the dialog exists: keeps the counts and
  // answers 1 once aborted.
  int onDownloadProgress(uint64_t Total, uint64_t Now);
};

class CDownloadOrvek11SetupDialog : public CGUIComposite {
 public:
  // Lays out the text and the bar and starts the download.
  CDownloadOrvek11SetupDialog();
  // Clears the progress function and drops the pending result without
  // waiting: a running transfer stops at its next progress call.
  ~CDownloadOrvek11SetupDialog() override;
  // Draws, moves the worker's counts into the bar, then checkDownload.
  void draw(int Surface, int X, int Y) override;
  // Ends the dialog; event 29 (Abort, Enter, Escape) also aborts.
  void handleEvent(int EventID) override;
  // Once the task has finished: starts the installer and closes the client,
  // or posts the failure box; then ends the dialog.
  void checkDownload();
  // The counts into the bar (a total of 2 GiB and more is scaled down).
  void updateProgressBar();

  CGUIProgressbar* ProgressBar = nullptr;
  platform::sys::Pending<std::string> Download;
  std::shared_ptr<TDownloadProgress> Progress;
};

class COrvek11NagDialog : public CGUIWrappingTextRectangle {
 public:
  COrvek11NagDialog(const char* Text, const TTextStyle& Style, int MaximumWidth, int MaximumHeight)
      : CGUIWrappingTextRectangle(Text, Style, MaximumWidth, MaximumHeight) {}
  // 1000 "Install": empties the GUI message queue and asks for the download
  // dialog, or, when the installation names no installer address or
  // publisher key, says so in a box; every event ends the notice.
  void handleEvent(int EventID) override;
};
