#include "shell/MainFrm.h"

#include <cstring>
#include <utility>
#include <vector>

#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/HostManager.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "support/MyException.h"

CMainFrame* MainFrame = nullptr;

namespace {

std::function<void(const std::string&)>& URLOpener() {
  static std::function<void(const std::string&)> Opener;
  return Opener;
}

void HostResolved(uint64_t LookupHandle, int Error) {
  if (MainFrame != nullptr) MainFrame->OnHostResolved(LookupHandle, Error);
}

}  // namespace

CMainFrame::CMainFrame() {
  MainFrame = this;
  SetHostLookupWindow(&HostResolved);
}

CMainFrame::~CMainFrame() {
  if (MainFrame == this) {
    MainFrame = nullptr;
    SetHostLookupWindow(nullptr);
  }
}

int CMainFrame::OnHostResolved(uint64_t LookupHandle, int Error) {
  ORVEK_TRY {
    // Only the running lookup's result counts; it ends that lookup.
    if (LookupHandle == 0 || LookupHandle != GetHostLookupHandle()) return 0;
    CancelHostLookup();
    SetConnectTimeout(0);
    TAccountManager& Accounts = TAccountManager::getInstance();
    if (Error == 0) {
      const std::vector<uint8_t> Address = GetResolvedAddressBytes();
      if (ConnectionState == RESOLVING_ADMIN) {
        ORVEK_CHECK_TEXT(m_CurrentHost != hostsEnd(), "m_CurrentHost != hostsEnd()", "", 0, "", 0);
        m_CurrentHost->setAddress(Address[0], Address[1], Address[2], Address[3]);
        SetConnectionState(CONNECTING_ADMIN);
        ConnectLoginServer();
      } else if (ConnectionState == RESOLVING_GAME) {
        auto Active = Accounts.getActiveCharacter();
        if (Active != Accounts.charactersEnd()) {
          Active->Host.setAddress(Address[0], Address[1], Address[2], Address[3]);
          ConnectGameServer();
        }
      } else {
        SetConnectionState(OFFLINE);
        Disconnect(true);
        char* Text = new char[1024];
        try {
          FormatNetworkError(Text, -1, 1);
        } catch (...) {
          delete[] Text;
          throw;
        }
        GUIMessageQueue.PushMessage({MSG_MESSAGE_BOX, MessageWord("Connection failed"), MessageWord(Text)});
      }
      return 0;
    }
    if (ConnectionState == RESOLVING_ADMIN) {
      SetConnectionState(OFFLINE);
      DisableCurrentHost(Error);
      ConnectLoginServer();
    } else if (ConnectionState == RESOLVING_GAME) {
      SetConnectionState(OFFLINE);
      auto Active = Accounts.getActiveCharacter();
      if (Active != Accounts.charactersEnd()) Active->Host.disable(Error);
      ConnectGameServer();
    }
    return 0;
  }
  ORVEK_CATCH("LookupHandle", LookupHandle, "Error", Error)
}

void OpenURL(const char* Address) {
  ORVEK_TRY {
    ORVEK_CHECK(Address!=NULL);
    if (URLOpener()) URLOpener()(Address);
  }
  ORVEK_CATCH0()
}

void SetURLOpener(std::function<void(const std::string& Address)> Opener) { URLOpener() = std::move(Opener); }
