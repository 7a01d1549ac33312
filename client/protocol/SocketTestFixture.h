// Test fixture for the connection code: the real event loop with a fake
// clock (one tick per 100 ms step), the network module started with
// recording handlers, and helpers to set up the login hosts, run the loop and
// take the GUI messages that the code posted. Used by tests only.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/events/EventLoop.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/HostManager.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "support/Preferences.h"
#include "tools/codec/FrameCodec.h"

namespace socket_test {

struct TPosted {
  int Type;
  std::string Caption;
  std::string Text;
  intptr_t Data1;
};

// What the controller's three handlers saw.
struct TEvents {
  int Connected = 0;
  int Failed = 0;
  int ReceiveCalls = 0;
  std::vector<int> Packets;
  // Runs for each packet type; it reads the packet's fields. Without one a
  // packet has no fields.
  std::function<void(int Type)> OnPacket;
  // Runs once the connection is established (after the state was set).
  std::function<void()> OnConnected;
};

inline TEvents& Events() {
  static TEvents Instance;
  return Instance;
}

// The connection-established handler as the controller's: the state moves
// on; the login request goes out as a plain frame.
inline void Established() {
  ++Events().Connected;
  if (ConnectionState == CONNECTING_ADMIN) {
    SetConnectionState(CONNECTED_ADMIN);
    BeginCommand(0x01);
    AddString("login");
    FinishCommand(false);
  } else if (ConnectionState == CONNECTING_GAME) {
    SetConnectionState(CONNECTED_GAME);
  } else {
    SetConnectionState(OFFLINE);
    Disconnect(true);
  }
  if (Events().OnConnected) Events().OnConnected();
}

inline void PacketsReceived() {
  ++Events().ReceiveCalls;
  for (;;) {
    const int Type = GetCommand();
    if (Type < 0) return;
    Events().Packets.push_back(Type);
    if (ConnectionState == CONNECTED_ADMIN) SetConnectionState(ADMIN_RECEIVED);
    if (ConnectionState == CONNECTED_GAME) SetConnectionState(GAME_RECEIVED);
    if (Events().OnPacket) Events().OnPacket(Type);
  }
}

inline void ConnectionFailed() {
  ++Events().Failed;
  SetConnectionState(OFFLINE);
}

// The error line of a FormatNetworkError text.
inline std::string ErrorLine(const std::string& Text) {
  const size_t Start = Text.find("Error: ");
  if (Start == std::string::npos) return Text;
  return Text.substr(Start + 7, Text.find('\n', Start) - Start - 7);
}

const uint8_t SESSION_KEY[16] = {7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8};

class SocketRoadTest : public ::testing::Test {
 protected:
  SocketRoadTest() : Loop([this] { return Now; }) {}

  void SetUp() override {
    Events() = TEvents();
    GUIMessageQueue.ClearMessages();
    SetConnectionState(OFFLINE);
    ReconnectAttempts = 0;
    MaxReconnectionAttempts = 10;
    TAccountManager::getInstance().clearCharacters();
    Loop.SetTickHandler([] { CheckConnectTimeout(); });
    InitNetwork(&Established, &PacketsReceived, &ConnectionFailed);
    SetSymmetricKey(SESSION_KEY);
    Key = tools::codec::KeyFromBytes(SESSION_KEY);
  }

  void TearDown() override {
    ExitNetwork();
    SetHostResolver(nullptr);
    ClearHostList();
    GUIMessageQueue.ClearMessages();
    SetConnectionState(OFFLINE);
    TAccountManager::getInstance().clearCharacters();
    Events() = TEvents();
  }

  // The login hosts, in this order, with their addresses already known.
  void UseLoginHosts(const std::vector<uint16_t>& Ports, const char* Address = "127.0.0.1") {
    ClearHostList();
    for (uint16_t Port : Ports) {
      THostData* Host = AddHost();
      Host->setHostName("login.test");
      unsigned A, B, C, D;
      std::sscanf(Address, "%u.%u.%u.%u", &A, &B, &C, &D);
      Host->setAddress(uint8_t(A), uint8_t(B), uint8_t(C), uint8_t(D));
      Host->setPort(Port);
    }
    m_CurrentHost = hostsBegin();
  }
  THostData& LoginHost(size_t Index) { return HostList.at(Index); }

  // One active character whose world is at Address:Port (or a name to look up).
  THostData& UseGameWorld(const std::string& Name, const std::string& Address, uint16_t Port) {
    THostData Host;
    Host.setHostName(Name);
    if (!Address.empty()) {
      unsigned A, B, C, D;
      std::sscanf(Address.c_str(), "%u.%u.%u.%u", &A, &B, &C, &D);
      Host.setAddress(uint8_t(A), uint8_t(B), uint8_t(C), uint8_t(D));
    }
    Host.setPort(Port);
    auto& Accounts = TAccountManager::getInstance();
    Accounts.addCharacter("Knight", "World", 0, Host);
    Accounts.setActiveCharacter(0);
    return Accounts.getActiveCharacter()->Host;
  }

  bool RunUntil(const std::function<bool()>& Done) { return Loop.RunUntil(Done); }
  // Runs the loop until everything handed to it so far has been delivered.
  void Drain() {
    bool Done = false;
    Loop.Post([&] { Done = true; });
    ASSERT_TRUE(Loop.RunUntil([&] { return Done; }));
  }
  // Count ticks of the 100 ms timer.
  void Tick(int Count) {
    for (int I = 0; I < Count; ++I) {
      Now += 100;
      Loop.RunOnce(false);
    }
  }

  // Takes every queued GUI message, as the pump would, freeing its payloads.
  std::vector<TPosted> TakeMessages() {
    std::vector<TPosted> Taken;
    while (!GUIMessageQueue.IsEmpty()) {
      auto* Message = GUIMessageQueue.PopMessage();
      TPosted Posted{Message->Type, "", "", Message->Data1};
      if (Message->Type == MSG_MESSAGE_BOX) {
        Posted.Caption = MessagePointer<const char>(Message->Data1);
        if (Message->Data2 != 0) Posted.Text = MessagePointer<const char>(Message->Data2);
      }
      Message->DetachMessageData();
      Message->FreeMessageData();
      delete Message;
      Taken.push_back(Posted);
    }
    return Taken;
  }

  uint64_t Now = 100000;
  platform::EventLoop Loop;
  tools::codec::TKey Key{};
};

}  // namespace socket_test
