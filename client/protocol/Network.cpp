/*
 * Builds outgoing frames, cuts the incoming byte stream into frames, and takes the one player
 * socket through host lookup, connect, receive and close. A command runs from BeginCommand through
 * the Add functions to FinishCommand, which completes the header and sends the shared buffer. On
 * the way in, a socket notification leads to ReceiveFrames, which counts complete frames and calls
 * ReceiveHandler; GetCommand then opens them one at a time through DecryptFrame. Buffers, counters
 * and the socket pointer are globals shared by these steps. InitNetwork has to come first, as it
 * sets the handlers and creates the lookup.
 */
#include "protocol/Network.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "platform/events/EventLoop.h"
#include "platform/net/SocketErrors.h"
#include "platform/sys/TaskPool.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/HostManager.h"
#include "protocol/MessageQueue.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "support/Utils.h"

// ---------------------------------------------------------------------------
// Frames.

TXTEASymmetricKey SymmetricKey;
uint8_t SendBufferData[SEND_BUFFER_SIZE];
// There is one buffer for outgoing commands, so a command must be finished before the next begins:
// BeginCommand starts over at the front and drops whatever was not sent.
TWriteBuffer SendBuffer(SendBufferData, SEND_BUFFER_SIZE);
uint8_t ReceiveBuffer[RECEIVE_BUFFER_SIZE];
// End of the received bytes in ReceiveBuffer. The counters keep the order CurrentFrameEnd <=
// CompleteBytes <= NextToWrite <= RECEIVE_BUFFER_SIZE.
int NextToWrite = 0;
// End of the last frame that has arrived whole. The bytes from here to NextToWrite are the
// beginning of a frame still under way.
int CompleteBytes = 0;
// End of the frame now being read, which begins at offset 0, or 0 when no frame is open.
// DecryptFrame uses it to move the following frames to the front.
int CurrentFrameEnd = 0;
TReadBuffer FrameReader(ReceiveBuffer, 0);
// The first 16 payload bytes of the frame opened last, filled up with zeros when the payload is
// shorter.
uint8_t LastPacketHead[16];

namespace {

TFrameSink FrameSink;
std::function<uint8_t()> PaddingSource;

uint8_t NextPaddingByte() {
  if (PaddingSource) return PaddingSource();
  return static_cast<uint8_t>(GetRandomNumber() & 0xFF);
}

// An installed sink takes the place of the socket. With neither sink nor socket the frame is
// dropped and 0 is returned, which raises no error.
int SendFrame(const uint8_t* Frame, int Length) {
  if (FrameSink) return FrameSink(Frame, Length);
  if (PlayerSocket == nullptr) return 0;
  return PlayerSocket->Send(Frame, Length);
}

void ResetReceiveCounters() {
  NextToWrite = 0;
  CompleteBytes = 0;
  CurrentFrameEnd = 0;
  // The reader starts used up, so that nothing of an earlier connection's
  // frame is read from the new connection's bytes.
  FrameReader.Size = 0;
  FrameReader.Position = 0;
}

// Reads the low byte first. The caller makes sure that two bytes have arrived at Offset.
uint16_t PeekU16(int Offset) { return static_cast<uint16_t>(ReceiveBuffer[Offset] | (ReceiveBuffer[Offset + 1] << 8)); }

}  // namespace

// Reserves eight bytes ahead of the command type: frame size (2), checksum (4) and payload length
// (2). Their values are known only at the end, so FinishCommand writes them. The type therefore
// stands at offset 8.
void BeginCommand(int CommandType) {
  ORVEK_TRY {
    ORVEK_CHECK1(In(CommandType,0,255), CommandType);
    SendBuffer.Position = 0;
    SendBuffer.writeU16(0);
    SendBuffer.writeU32(0);
    SendBuffer.writeU16(0);
    SendBuffer.writeU8(CommandType);
  }
  ORVEK_CATCH1(CommandType)
}

void AddByte(int Data) {
  ORVEK_TRY { SendBuffer.writeU8(Data); }
  ORVEK_CATCH1(Data)
}

void AddU16(int Data) {
  ORVEK_TRY { SendBuffer.writeU16(Data); }
  ORVEK_CATCH1(Data)
}

void AddU32(uint32_t Data) {
  ORVEK_TRY { SendBuffer.writeU32(static_cast<int>(Data)); }
  ORVEK_CATCH1(Data)
}

void AddBool(bool Flag) {
  ORVEK_TRY { SendBuffer.writeU8(Flag ? 1 : 0); }
  ORVEK_CATCH0()
}

void AddString(const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK(Text!=NULL);
    SendBuffer.writeString(Text);
  }
  ORVEK_CATCH0()
}

// Copies exactly 128 bytes, so the caller's buffer must hold at least that many.
void AddBlock(const uint8_t* Buffer) {
  ORVEK_TRY {
    ORVEK_CHECK(Buffer!=NULL);
    SendBuffer.writeBytes(Buffer, 128);
  }
  ORVEK_CATCH0()
}

// Completes the header and sends the frame, returning what SendFrame returns. The encrypted form
// uses the whole eight-byte header; the plain form has no payload length and is sent from offset
// 2.
int FinishCommand(bool Encrypt) {
  ORVEK_TRY {
    int Length = SendBuffer.Position;
    if (Encrypt) {
      // Taken before padding, so that the receiver can tell the payload from the filler behind it.
      const int PayloadLength = Length - 8;
      // Encryption works on blocks of 8 bytes from offset 6, so the payload length is encrypted
      // too. A command of only its type ends at 9, which makes 3 bytes to encrypt; 5 padding bytes
      // bring Length to 14 and the size field to 12.
      while ((Length - 6) % 8 != 0) {
        SendBuffer.writeU8(NextPaddingByte());
        ++Length;
      }
      SendBuffer.Position = 0;
      SendBuffer.writeU16(Length - 2);
      SendBuffer.writeU32(0);
      SendBuffer.writeU16(PayloadLength);
      try {
        SymmetricKey.encryptBlocks(SendBufferData + 6, static_cast<size_t>(Length - 6) / 8);
      } catch (const TMyException& Error) {
        throw TMyException(__FILE__, __LINE__, "Symmetric encryption failed", "", 0, "", 0, Error);
      } catch (const std::exception& Error) {
        throw TMyException(__FILE__, __LINE__, "Symmetric encryption failed", "", 0, "", 0, std::string(Error.what()));
      }
      // The header is written a second time because the checksum covers the encrypted bytes and
      // cannot be known earlier. It covers neither the size field nor itself.
      SendBuffer.Position = 0;
      SendBuffer.writeU16(Length - 2);
      SendBuffer.writeU32(static_cast<int>(ComputeAdler32(SendBufferData + 6, static_cast<unsigned>(Length - 6))));
      SendBuffer.Position = Length;
      return SendFrame(SendBufferData, Length);
    }
    SendBuffer.Position = 0;
    SendBuffer.writeU16(0);
    SendBuffer.writeU16(Length - 4);
    SendBuffer.writeU32(static_cast<int>(ComputeAdler32(SendBufferData + 8, static_cast<unsigned>(Length - 8))));
    SendBuffer.Position = Length;
    return SendFrame(SendBufferData + 2, Length - 2);
  }
  ORVEK_CATCH1(Encrypt)
}

void SetFrameSink(TFrameSink Sink) { FrameSink = std::move(Sink); }

void SetPaddingSource(std::function<uint8_t()> Padding) { PaddingSource = std::move(Padding); }

// A null key is ignored and the key set before stays in use. Other failures are passed on with a
// text that names the step.
void SetSymmetricKey(const uint8_t* Key) {
  if (Key == nullptr) return;
  try {
    SymmetricKey.setKey(Key);
  } catch (PROGRAM_ERROR) {
    throw;
  } catch (const TMyException& Error) {
    throw TMyException(__FILE__, __LINE__, "Symmetric initialization failed", "", 0, "", 0, Error);
  } catch (const std::exception& Error) {
    throw TMyException(__FILE__, __LINE__, "Symmetric initialization failed", "", 0, "", 0, std::string(Error.what()));
  }
}

// Opens the next complete frame and sets FrameReader to its payload. Returns false when no whole
// frame is waiting, and throws when the frame's size, checksum or payload length is not
// consistent.
bool DecryptFrame() {
  ORVEK_TRY {
    if (CurrentFrameEnd > 0) {
      // The frame read before is removed only now, because its payload had to stay in place for
      // the Get functions. With NextToWrite 40 and CurrentFrameEnd 14, 26 bytes move to the front.
      // Source and target may overlap, hence memmove.
      std::memmove(ReceiveBuffer, ReceiveBuffer + CurrentFrameEnd, static_cast<size_t>(NextToWrite - CurrentFrameEnd));
      NextToWrite -= CurrentFrameEnd;
      CompleteBytes -= CurrentFrameEnd;
      CurrentFrameEnd = 0;
      FrameReader.Size = 0;
      FrameReader.Position = 0;
    }
    if (CompleteBytes < 1) return false;

    FrameReader.Size = 8;
    FrameReader.Position = 0;
    const int PacketSize = FrameReader.readU16();
    if (PacketSize < 12) {
      throw TMyException(__FILE__, __LINE__, "packet size is too small even for one encrypted block", "PacketSize",
                         PacketSize, "", 0, "");
    }
    if ((PacketSize - 4) % 8 != 0) {
      throw TMyException(__FILE__, __LINE__, "packet size does not fit to symmetric encryption", "PacketSize",
                         PacketSize, "", 0, "");
    }
    const uint32_t Checksum = FrameReader.readU32();
    if (ComputeAdler32(ReceiveBuffer + 6, static_cast<unsigned>(PacketSize - 4)) != Checksum) {
      throw TMyException(__FILE__, __LINE__, "checksum is not correct", "PacketSize", PacketSize, "", 0, "");
    }
    if (ConnectionState != CONNECTED_GAME) {
      try {
        SymmetricKey.decryptBlocks(ReceiveBuffer + 6, static_cast<size_t>(PacketSize - 4) / 8);
      } catch (const TMyException& Error) {
        throw TMyException(__FILE__, __LINE__, "Symmetric decryption failed", "", 0, "", 0, Error);
      } catch (const std::exception& Error) {
        throw TMyException(__FILE__, __LINE__, "Symmetric decryption failed", "", 0, "", 0, std::string(Error.what()));
      }
    }
    const int PayloadLength = FrameReader.readU16();
    // The next frame always starts behind this one, whatever its length says.
    CurrentFrameEnd = PacketSize + 2;
    // A payload length beyond the frame's own blocks would let the readers run
    // on into the next frame: the frame is dropped and the error reported.
    if (PayloadLength > PacketSize - 6) {
      FrameReader.Size = FrameReader.Position;
      throw TMyException(__FILE__, __LINE__, "payload length does not fit into the frame", "PayloadLength",
                         PayloadLength, "PacketSize", PacketSize, "");
    }
    FrameReader.Size = PayloadLength + 8;
    std::memset(LastPacketHead, 0, sizeof(LastPacketHead));
    std::memcpy(LastPacketHead, ReceiveBuffer + 8, static_cast<size_t>(std::min(PayloadLength, 16)));
    return true;
  }
  ORVEK_CATCH0()
}

// Returns the next command byte, or -1 when the complete frames are used up. A frame may hold
// several commands: the next one is fetched only when the reader stands at its end, so a handler
// must read each command's data completely.
int GetCommand() {
  ORVEK_TRY {
    // A frame without payload is passed over, so the frames behind it are not
    // held back until more data arrives.
    while (FrameReader.Position == FrameReader.Size) {
      if (!DecryptFrame()) return -1;
    }
    return FrameReader.readU8();
  }
  ORVEK_CATCH0()
}

uint8_t GetByteChecked() {
  ORVEK_TRY { return FrameReader.readU8(); }
  ORVEK_CATCH0()
}

bool GetBool() {
  ORVEK_TRY { return FrameReader.readU8() != 0; }
  ORVEK_CATCH0()
}

uint16_t GetU16Checked() {
  ORVEK_TRY { return FrameReader.readU16(); }
  ORVEK_CATCH0()
}

uint32_t GetU32Checked() {
  ORVEK_TRY { return FrameReader.readU32(); }
  ORVEK_CATCH0()
}

uint64_t GetU64() {
  ORVEK_TRY { return FrameReader.readU64(); }
  ORVEK_CATCH0()
}

void GetString(char* Buffer, int MaxLength) {
  ORVEK_TRY {
    ORVEK_CHECK(Buffer!=NULL);
    FrameReader.readString(Buffer, MaxLength);
  }
  ORVEK_CATCH1(MaxLength)
}

char* GetNewString() {
  ORVEK_TRY { return FrameReader.readNewString(); }
  ORVEK_CATCH0()
}

void GetBytes(uint8_t* Buffer, int Count) {
  ORVEK_TRY { FrameReader.readBytes(Buffer, Count); }
  ORVEK_CATCH1(Count)
}

// Reads a decimal number sent as a count of decimals and a 32-bit value shifted up by 2147483647.
// Decimals 2 and value 2147483797 give a difference of 150 and so 1.5.
double GetDouble() {
  ORVEK_TRY {
    const int Decimals = FrameReader.readU8();
    const uint32_t Value = FrameReader.readU32();
    ORVEK_CHECK_TEXT(Decimals <= MAX_DOUBLE_DECIMALS, "Decimals<=18", "Decimals", Decimals, "", 0);
    uint64_t Power = 1;
    uint64_t Base = 10;
    for (int Exponent = Decimals; Exponent > 0; Exponent >>= 1) {
      if ((Exponent & 1) != 0) Power *= Base;
      Base *= Base;
    }
    const int64_t Difference = static_cast<int64_t>(Value) - 2147483647;
    return static_cast<double>(Difference) / static_cast<double>(Power);
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// The socket.

CPlayerSocket* PlayerSocket = nullptr;
// Tells what last happened to PlayerSocket, for the error report when it is unexpectedly null: 1
// created, 2 creation failed, 3 connect failed at once, 4 disconnected, 5 initialised, 6 shut
// down.
int PlayerSocketPointerStatus = 0;
TNetworkHandler ConnectHandler = nullptr;
TNetworkHandler ReceiveHandler = nullptr;
TNetworkHandler CloseHandler = nullptr;

namespace {

// Raised for each new socket, so serials begin at 1 and tell a new socket from a deleted one even
// if both had the same address in memory.
uint64_t LastSocketSerial = 0;

int ConnectTimeoutCounter = 0;
int ConnectTimeoutLimit = 0;

std::unique_ptr<platform::HostLookup> Lookup;
platform::HostLookup::TResolver CustomResolver;
// The lookup whose result is awaited, or 0 for none. Results with another handle are ignored.
uint64_t LookupHandle = 0;
std::vector<std::array<uint8_t, 4>> ResolvedAddresses;
THostResolvedHandler LookupWindow = nullptr;

const std::string& OperatorWebAddress() { return GetInstallSettings().WebHost; }

// The event loop of the calling thread. A socket cannot be constructed on a thread without one.
platform::EventLoop& NetworkLoop() {
  platform::EventLoop* Loop = platform::EventLoop::Current();
  ORVEK_CHECK(platform::EventLoop::Current()!=NULL);
  return *Loop;
}

void PostSelectCharacterDialog() { GUIMessageQueue.PushMessage({MSG_SELECT_CHARACTER_DIALOG, 300, 0}); }

void LookupFinished(uint64_t Handle, const platform::THostLookupResult& Result) {
  if (Handle != LookupHandle) return;  // an earlier attempt's result
  ResolvedAddresses = Result.Addresses;
  int Error = Result.Error;
  // An answer without error but also without an address counts as a failure, so that the handler
  // can rely on an address when the error is 0.
  if (Error == 0 && ResolvedAddresses.empty()) Error = platform::wsa::LOOKUP_NO_DATA;
  if (LookupWindow != nullptr) {
    // The handle is still set during this call. Without a handler it is cleared here instead, as
    // nobody else takes up the result.
    LookupWindow(Handle, Error);
  } else {
    LookupHandle = 0;
  }
}

}  // namespace

void PostNetworkError(int ErrorCode, int ErrorType) {
  char Text[1024];
  FormatNetworkError(Text, ErrorCode, ErrorType);
  GUIMessageQueue.PushMessage(MessageBoxMessage("Connection failed", Text));
}

// Callers keep the serial, not the pointer, across calls that may delete the socket. The test also
// holds when there is no socket at all.
bool IsPlayerSocket(uint64_t Serial) { return PlayerSocket != nullptr && PlayerSocket->getSerial() == Serial; }

// The handler keeps a bare pointer to this object, so the object must not be copied or moved to
// another place while the socket can still report.
CPlayerSocket::CPlayerSocket() : Socket(NetworkLoop()), Serial(++LastSocketSerial) {
  Socket.SetHandler([this](platform::TcpSocket::TNotification What, int Error) {
    switch (What) {
      case platform::TcpSocket::TNotification::CONNECT: OnConnect(Error); break;
      case platform::TcpSocket::TNotification::READABLE: OnReceive(Error); break;
      case platform::TcpSocket::TNotification::CLOSED: OnClose(Error); break;
    }
  });
}

CPlayerSocket::~CPlayerSocket() { Socket.Close(); }

int CPlayerSocket::Create() { return Socket.Create(); }

int CPlayerSocket::Connect(const char* Address, uint16_t Port) { return Socket.Connect(Address, Port); }

int CPlayerSocket::Receive(void* Buffer, int Length) { return Socket.Receive(Buffer, Length); }

int CPlayerSocket::Send(const void* Data, int Length) { return Socket.Send(Data, Length); }

void CPlayerSocket::ShutDown(platform::TcpSocket::TShutdown How) { Socket.Shutdown(How); }

void CPlayerSocket::Close() { Socket.Close(); }

// Ends the connect timer whatever the result. A failed game connect may be tried again by
// TryReconnect; otherwise the error takes the usual road through HandleError.
void CPlayerSocket::OnConnect(int ErrorCode) {
  ORVEK_TRY {
    SetConnectTimeout(0);
    if (ErrorCode == 0) {
      ReconnectAttempts = 0;
      ConnectHandler();
      return;
    }
    if (ConnectionState == CONNECTING_GAME && TryReconnect()) return;
    HandleError(ErrorCode);
  }
  ORVEK_CATCH1(ErrorCode)
}

void CPlayerSocket::OnReceive(int ErrorCode) {
  ORVEK_TRY {
    if (ErrorCode != 0) {
      // HandleError has disconnected this socket: no close procedure runs on
      // it, and the user has had the one message (or the next login host is
      // being tried).
      HandleError(ErrorCode);
      return;
    }
    ReceiveFrames(false);
  }
  ORVEK_CATCH1(ErrorCode)
}

// A close without error first reads what is still waiting, so the server's last frames are handled
// before the socket goes.
void CPlayerSocket::OnClose(int ErrorCode) {
  ORVEK_TRY {
    const uint64_t Mine = Serial;
    if (ErrorCode == 0) {
      ReceiveFrames(true);
      // The receive handler may have ended this connection and opened
      // another: the close belongs to this socket only.
      if (!IsPlayerSocket(Mine)) return;
    }
    Disconnect(false);  // this object is gone from here on
    if (ErrorCode != 0 && ConnectionState == CONNECTED_ADMIN) {
      // An error close on the login connection is treated like a failed connect: with this state
      // HandleSocketError disables the host and goes on to the next. It gets a null socket because
      // this one is already deleted.
      SetConnectionState(CONNECTING_ADMIN);
      HandleSocketError(nullptr, ErrorCode);
      return;
    }
    CloseHandler();
  }
  ORVEK_CATCH1(ErrorCode)
}

void CPlayerSocket::HandleError(int ErrorCode) { HandleSocketError(this, ErrorCode); }

// Decides what a socket error leads to. While a login host is being connected, the next host is
// tried without a message here; in other states the user is told and the connection ends. Error 0
// does nothing.
void HandleSocketError(CPlayerSocket* Socket, int ErrorCode) {
  ORVEK_TRY {
    if (ErrorCode == 0) return;
    const bool Current = Socket != nullptr && PlayerSocket == Socket;
    if (ConnectionState == CONNECTING_ADMIN) {
      SetConnectTimeout(0);
      SetConnectionState(OFFLINE);
      DisableCurrentHost(ErrorCode);
      // The failed socket goes before the next host's connect starts, so
      // that only the socket that reported the error is torn down.
      if (Current) Disconnect(false);
      ConnectLoginServer();
      return;
    }
    if (Socket == nullptr || !Socket->ErrorShown) {
      if (Socket != nullptr) Socket->ErrorShown = true;
      PostNetworkError(ErrorCode, 2);
      PostSelectCharacterDialog();
      SetConnectionState(OFFLINE);
    }
    if (Current) Disconnect(false);
  }
  ORVEK_CATCH1(ErrorCode)
}

// Needs an event loop on the calling thread and all three handlers. Without a loop, or when
// libcurl cannot start, it throws program error 7.
void InitNetwork(TNetworkHandler Connect, TNetworkHandler Receive, TNetworkHandler Close) {
  ORVEK_TRY {
    platform::EventLoop* Loop = platform::EventLoop::Current();
    if (Loop == nullptr || curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) {
      throw static_cast<PROGRAM_ERROR>(7);
    }
    ConnectHandler = Connect;
    ReceiveHandler = Receive;
    CloseHandler = Close;
    ORVEK_CHECK(ConnectHandler!=NULL);
    ORVEK_CHECK(ReceiveHandler!=NULL);
    ORVEK_CHECK(CloseHandler!=NULL);
    ResetReceiveCounters();
    delete PlayerSocket;
    PlayerSocket = nullptr;
    PlayerSocketPointerStatus = 5;
    ResolvedAddresses.clear();
    LookupHandle = 0;
    SetConnectTimeout(0);
    Lookup = std::make_unique<platform::HostLookup>(
        *Loop,
        CustomResolver ? CustomResolver : platform::HostLookup::TResolver(platform::HostLookup::ResolveWithSystem));
    InitHostList();
  }
  ORVEK_CATCH0()
}

void ExitNetwork() {
  ORVEK_TRY {
    CPlayerSocket* Socket = PlayerSocket;
    PlayerSocket = nullptr;
    delete Socket;
    PlayerSocketPointerStatus = 6;
    LookupHandle = 0;
    Lookup.reset();
    // Downloads still running end first: libcurl goes away below.
    platform::sys::SharedTaskPool().stop();
    curl_global_cleanup();
  }
  ORVEK_CATCH0()
}

// Returns 0 with a fresh, unconnected socket in PlayerSocket, or the error code with PlayerSocket
// null and the state OFFLINE. A socket still open is disconnected first, as there is one at a
// time.
int CreatePlayerSocket() {
  ORVEK_TRY {
    if (PlayerSocket != nullptr) Disconnect(false);
    PlayerSocket = new CPlayerSocket;
    PlayerSocketPointerStatus = 1;
    const int ErrorCode = PlayerSocket->Create();
    if (ErrorCode == 0) return 0;
    delete PlayerSocket;
    PlayerSocket = nullptr;
    PlayerSocketPointerStatus = 2;
    SetConnectionState(OFFLINE);
    ORVEK_CHECK(ErrorCode!=0);
    return ErrorCode;
  }
  ORVEK_CATCH1(PlayerSocketPointerStatus)
}

// Starts the connect and returns 0 while it is under way; the outcome comes later through
// OnConnect. A different result means the socket is already deleted. CreatePlayerSocket must have
// succeeded before.
int ConnectPlayerSocket(const char* IPAddress, uint16_t Port, bool LoginServer) {
  ORVEK_TRY {
    ORVEK_CHECK(IPAddress!=NULL);
    ORVEK_CHECK1(PlayerSocket, PlayerSocketPointerStatus);
    const int ErrorCode = PlayerSocket->Connect(IPAddress, Port);
    if (ErrorCode == platform::wsa::WOULD_BLOCK || ErrorCode == 0) {
      // Bytes left from the connection before must not be taken for the start of the new stream.
      ResetReceiveCounters();
      if (LoginServer) SetConnectTimeout(CONNECT_TIMEOUT_TICKS);
      return 0;
    }
    // A connect that failed at once is handled here only: the socket goes,
    // and the caller's road decides what comes next (the login road disables
    // the host and tries the next one), so every host is tried once.
    CPlayerSocket* Failed = PlayerSocket;
    PlayerSocket = nullptr;
    delete Failed;
    PlayerSocketPointerStatus = 3;
    SetConnectionState(OFFLINE);
    if (!LoginServer) {
      PostNetworkError(ErrorCode, 2);
      PostSelectCharacterDialog();
    }
    return ErrorCode;
  }
  ORVEK_CATCH1(PlayerSocketPointerStatus)
}

namespace {

// Looks a host's name up in State (RESOLVING_ADMIN or RESOLVING_GAME). A
// connection still open (the login server's, which closes on its own after
// the character list, or a failed one) ends first, as a connect's new socket
// ends it: its close, reported during the lookup, would otherwise cancel the
// lookup and end the road without a word.
void StartHostLookup(EConnectionState State, const std::string& Name) {
  if (PlayerSocket != nullptr) Disconnect(false);
  SetConnectionState(State);
  ResolveHostName(Name.c_str());
}

}  // namespace

// Goes through the login hosts from the current one until a connect is under way, a name lookup
// has been started or no host is left.
void ConnectLoginServer() {
  ORVEK_TRY {
    for (;;) {
      if (m_CurrentHost != hostsEnd() && !m_CurrentHost->isEnabled()) NextHost();
      if (m_CurrentHost == hostsEnd()) {
        // The message shows the error of the last host in the list, or -1 when the list is empty.
        const int LastError = HostList.empty() ? -1 : HostList.back().getLastError();
        PostNetworkError(LastError, 1);
        return;
      }
      if (m_CurrentHost->hasAddress()) {
        const std::string Address = m_CurrentHost->getAddressText();
        const uint16_t Port = m_CurrentHost->getPort();
        // Set anew on each pass, because a failed create or connect has put the state to OFFLINE.
        SetConnectionState(CONNECTING_ADMIN);
        int ErrorCode = CreatePlayerSocket();
        if (ErrorCode == 0) ErrorCode = ConnectPlayerSocket(Address.c_str(), Port, true);
        if (ErrorCode == 0) return;
        DisableCurrentHost(ErrorCode);
        continue;
      }
      // The road pauses here: the result arrives through the lookup handler, not through this
      // loop.
      StartHostLookup(RESOLVING_ADMIN, m_CurrentHost->getHostName());
      return;
    }
  }
  ORVEK_CATCH0()
}

// Connects to the active character's host. A host without an address is looked up first, and this
// call then ends with the lookup under way.
void ConnectGameServer() {
  ORVEK_TRY {
    TAccountManager& Accounts = TAccountManager::getInstance();
    auto Active = Accounts.getActiveCharacter();
    if (Active == Accounts.charactersEnd()) {
      GUIMessageQueue.PushMessage(
          MessageBoxMessage("Connection failed", "Invalid character. Can't connect to gameserver."));
      PostSelectCharacterDialog();
      return;
    }
    THostData& World = Active->Host;
    if (!World.isEnabled()) {
      PostNetworkError(World.getLastError(), 2);
      return;
    }
    if (!World.hasAddress()) {
      StartHostLookup(RESOLVING_GAME, World.getHostName());
      return;
    }
    SetConnectionState(CONNECTING_GAME);
    const std::string Address = World.getAddressText();
    const uint16_t Port = World.getPort();
    if (!World.getHostName().empty()) {
      // The next connect looks the name up again.
      World.setAddress(0, 0, 0, 0);
      World.enable();
    }
    const int ErrorCode = CreatePlayerSocket();
    if (ErrorCode == 0) {
      // The result is not needed: with false as the last argument ConnectPlayerSocket shows its
      // own errors.
      ConnectPlayerSocket(Address.c_str(), Port, false);
      return;
    }
    PostNetworkError(ErrorCode, 2);
    PostSelectCharacterDialog();
  }
  ORVEK_CATCH0()
}

// Ends the connection and deletes the socket, but leaves ConnectionState to the caller. Force also
// cancels a lookup outside the two resolving states. With no socket open, only the lookup part
// applies.
void Disconnect(bool Force) {
  ORVEK_TRY {
    if (Force || ConnectionState == RESOLVING_ADMIN || ConnectionState == RESOLVING_GAME) {
      CancelHostLookup();
    }
    if (PlayerSocket != nullptr) {
      CPlayerSocket* Socket = PlayerSocket;
      Socket->ShutDown(platform::TcpSocket::TShutdown::SEND);
      // Drop what still waits; bounded, so a peer that keeps sending cannot
      // hold the GUI thread.
      char Chunk[256];
      int Dropped = 0;
      // Stops when nothing more is waiting or once RECEIVE_BUFFER_SIZE bytes have been dropped.
      // The last chunk may pass that limit by up to 255 bytes.
      while (Dropped < RECEIVE_BUFFER_SIZE) {
        const int Count = Socket->Receive(Chunk, sizeof(Chunk));
        if (Count <= 0) break;
        Dropped += Count;
      }
      Socket->ShutDown(platform::TcpSocket::TShutdown::BOTH);
      Socket->Close();
      PlayerSocket = nullptr;
      delete Socket;
      PlayerSocketPointerStatus = 4;
      SetConnectTimeout(0);
    }
  }
  ORVEK_CATCH("Force", Force ? 1 : 0, "", 0)
}

// Ends traffic in both directions but keeps the object and the pointer; Disconnect is what deletes
// them.
void ShutdownPlayerSocket() {
  if (PlayerSocket != nullptr) PlayerSocket->ShutDown(platform::TcpSocket::TShutdown::BOTH);
}

// Takes bytes from the socket and calls ReceiveHandler when at least one frame has become
// complete. ReadAll repeats this until the socket has nothing left; otherwise there is one read
// per call.
void ReceiveFrames(bool ReadAll) {
  ORVEK_TRY {
    ORVEK_CHECK1(PlayerSocket, PlayerSocketPointerStatus);
    const uint64_t Mine = PlayerSocket->getSerial();
    for (;;) {
      const int BufferSize = RECEIVE_BUFFER_SIZE - NextToWrite;
      // Room comes back only when DecryptFrame moves the buffer up. A handler should therefore
      // call GetCommand until it returns -1, which also removes the last frame it has read.
      ORVEK_CHECK2(BufferSize>0, BufferSize, NextToWrite);
      const int Count = PlayerSocket->Receive(ReceiveBuffer + NextToWrite, BufferSize);
      if (Count <= 0) return;
      NextToWrite += Count;
      bool Completed = false;
      // Two bytes are needed to know a frame's size. With 20 bytes there and a size of 12, the
      // first frame ends at 14; the other 6 bytes wait if their own size asks for more.
      while (NextToWrite - CompleteBytes >= 2) {
        const int PacketSize = PeekU16(CompleteBytes);
        if (NextToWrite - CompleteBytes < PacketSize + 2) break;
        CompleteBytes += PacketSize + 2;
        Completed = true;
      }
      if (Completed) ReceiveHandler();
      // The handler may have disconnected or opened another connection. Reading on would then use
      // a null pointer or put this call's work on a foreign socket.
      if (ConnectionState == OFFLINE || !IsPlayerSocket(Mine) || !ReadAll) return;
    }
  }
  ORVEK_CATCH1(ReadAll)
}

// Starts the count from zero with a new limit; 0 or less switches the timer off.
void SetConnectTimeout(int Limit) {
  ConnectTimeoutCounter = 0;
  ConnectTimeoutLimit = Limit > 0 ? Limit : 0;
}

void CheckConnectTimeout() {
  ORVEK_TRY {
    if (ConnectTimeoutLimit == 0) return;
    if (++ConnectTimeoutCounter <= ConnectTimeoutLimit) return;
    SetConnectTimeout(0);
    if (ConnectionState == RESOLVING_GAME) {
      // A game host's lookup that took too long fails as that host's lookup:
      // the lookup window's game-host road reports it. No login host is
      // involved.
      const uint64_t Handle = LookupHandle;
      if (LookupWindow != nullptr && Handle != 0) {
        LookupWindow(Handle, CONNECT_TIMEOUT_ERROR);
      } else {
        CancelHostLookup();
        SetConnectionState(OFFLINE);
      }
      return;
    }
    DisableCurrentHost(CONNECT_TIMEOUT_ERROR);
    Disconnect(false);
    SetConnectionState(OFFLINE);
    ConnectLoginServer();
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Host lookup.

void SetHostLookupWindow(THostResolvedHandler Handler) { LookupWindow = Handler; }

// May be called before InitNetwork, which then takes the stored resolver, or later, when the
// lookup is switched at once. An empty function brings back the system's resolver.
void SetHostResolver(platform::HostLookup::TResolver Resolver) {
  CustomResolver = std::move(Resolver);
  if (Lookup) {
    Lookup->SetResolver(CustomResolver ? CustomResolver
                                       : platform::HostLookup::TResolver(platform::HostLookup::ResolveWithSystem));
  }
}

// Starts a lookup and returns true while its result is still to come. If none can be started, the
// error is shown, the state goes to OFFLINE and the result is false.
bool ResolveHostName(const char* Hostname) {
  ORVEK_TRY {
    ORVEK_CHECK(Hostname!=NULL);
    // A result still to come for an earlier attempt is not this one's.
    CancelHostLookup();
    const uint64_t Handle = Lookup ? Lookup->Start(Hostname, LookupFinished) : 0;
    if (Handle == 0) {
      PostNetworkError(platform::wsa::NO_BUFFERS, 1);
      SetConnectionState(OFFLINE);
      return false;
    }
    LookupHandle = Handle;
    SetConnectTimeout(CONNECT_TIMEOUT_TICKS);
    return true;
  }
  ORVEK_CATCH0()
}

uint64_t GetHostLookupHandle() { return LookupHandle; }

uint64_t DroppedHostLookupResults() { return Lookup ? Lookup->DroppedCount() : 0; }

// Clearing the handle matters as much as the cancel: a result already on its way no longer
// matches. Calling it with no lookup running does nothing.
void CancelHostLookup() {
  if (LookupHandle != 0 && Lookup) Lookup->Cancel(LookupHandle);
  LookupHandle = 0;
}

// Gives only the first address found, or four zeros when there is none. The addresses stay until
// the next accepted result or InitNetwork.
std::vector<uint8_t> GetResolvedAddressBytes() {
  if (ResolvedAddresses.empty()) return {0, 0, 0, 0};
  const auto& First = ResolvedAddresses.front();
  return {First[0], First[1], First[2], First[3]};
}

// ---------------------------------------------------------------------------
// Error texts.

namespace {

struct TErrorRow {
  int Code;
  const char* Description;
};

// The short descriptions of the Windows Sockets error codes.
const TErrorRow ERROR_TABLE[] = {
    {6, "Specified event object handle is invalid."},
    {8, "Insufficient memory available."},
    {87, "One or more parameters are invalid."},
    {995, "Overlapped operation aborted."},
    {996, "Overlapped I/O event object not in signaled state."},
    {997, "Overlapped operations will complete later."},
    {10004, "Interrupted function call."},
    {10009, "File handle is not valid."},
    {10013, "Permission denied."},
    {10014, "Bad address."},
    {10022, "Invalid argument."},
    {10024, "Too many open files."},
    {10035, "Resource temporarily unavailable."},
    {10036, "Operation now in progress."},
    {10037, "Operation already in progress."},
    {10038, "Socket operation on nonsocket."},
    {10039, "Destination address required."},
    {10040, "Message too long."},
    {10041, "Protocol wrong type for socket."},
    {10042, "Bad protocol option."},
    {10043, "Protocol not supported."},
    {10044, "Socket type not supported."},
    {10045, "Operation not supported."},
    {10046, "Protocol family not supported."},
    {10047, "Address family not supported by protocol family."},
    {10048, "Address already in use."},
    {10049, "Cannot assign requested address."},
    {10050, "Network is down."},
    {10051, "Network is unreachable."},
    {10052, "Network dropped connection on reset."},
    {10053, "Software caused connection abort."},
    {10054, "Connection reset by peer."},
    {10055, "No buffer space available."},
    {10056, "Socket is already connected."},
    {10057, "Socket is not connected."},
    {10058, "Cannot send after socket shutdown."},
    {10059, "Too many references."},
    {10060, "Connection timed out."},
    {10061, "Connection refused."},
    {10062, "Cannot translate name."},
    {10063, "Name too long."},
    {10064, "Host is down."},
    {10065, "No route to host."},
    {10066, "Directory not empty."},
    {10067, "Too many processes."},
    {10068, "User quota exceeded."},
    {10069, "Disk quota exceeded."},
    {10070, "Stale file handle reference."},
    {10071, "Item is remote."},
    {10091, "Network subsystem is unavailable."},
    {10092, "Winsock.dll version out of range."},
    {10093, "Successful WSAStartup not yet performed."},
    {10101, "Graceful shutdown in progress."},
    {10102, "No more results."},
    {10103, "Call has been canceled."},
    {10104, "Procedure call table is invalid."},
    {10105, "Service provider is invalid."},
    {10106, "Service provider failed to initialize."},
    {10107, "System call failure."},
    {10108, "Service not found."},
    {10109, "Class type not found."},
    {10110, "No more results."},
    {10111, "Call was canceled."},
    {10112, "Database query was refused."},
    {11001, "Host not found."},
    {11002, "Nonauthoritative host not found."},
    {11003, "This is a nonrecoverable error."},
    {11004, "Valid name, no data record of requested type."},
    {11005, "QoS receivers."},
    {11006, "QoS senders."},
    {11007, "No QoS senders."},
    {11008, "QoS no receivers."},
    {11009, "QoS request confirmed."},
    {11010, "QoS admission error."},
    {11011, "QoS policy failure."},
    {11012, "QoS bad style."},
    {11013, "QoS bad object."},
    {11014, "QoS traffic control error."},
    {11015, "QoS generic error."},
    {11016, "QoS service type error."},
    {11017, "QoS flowspec error."},
    {11018, "Invalid QoS provider buffer."},
    {11019, "Invalid QoS filter style."},
    {11020, "Invalid QoS filter type."},
    {11021, "Incorrect QoS filter count."},
    {11022, "Invalid QoS object length."},
    {11023, "Incorrect QoS flow count."},
    {11024, "Unrecognized QoS object."},
    {11025, "Invalid QoS policy object."},
    {11026, "Invalid QoS flow descriptor."},
    {11027, "Invalid QoS provider-specific flowspec."},
    {11028, "Invalid QoS provider-specific filterspec."},
    {11029, "Invalid QoS shape discard mode object."},
    {11030, "Invalid QoS shaping rate object."},
    {11031, "Reserved policy QoS element type."},
};
// Adding or removing a row means changing this number, or the build stops.
static_assert(sizeof(ERROR_TABLE) / sizeof(ERROR_TABLE[0]) == 95, "95 filled rows");

// The program's own texts for some codes (each followed by " (code)").
const char* OwnErrorText(int ErrorCode) {
  switch (ErrorCode) {
    case 10022:
    case 10049: return "Invalid server address.";
    case 10040: return "Connection error, message too long.";
    case 10061: return "Connection refused.";
    case 10065: return "Server is unreachable.";
    case 11001: return "Server name does not exist.";
    case 11002: return "Could not resolve server name, please try again later.";
    case 11004: return "Could not resolve server name.";
    case 200002: return "Disconnected from server.";
    case 200005: return "Protocol mismatch or unknown error.";
    default: return nullptr;
  }
}

}  // namespace

// Writes the complete message for a login server (type 1) or game server (type 2) error; another
// type throws. Message must have room for 1001 bytes.
void FormatNetworkError(char* Message, int ErrorCode, int ErrorType) {
  ORVEK_TRY {
    ORVEK_CHECK(Message!=NULL);
    Message[0] = 0;
    char ErrorText[101];
    const char* Description = OwnErrorText(ErrorCode);
    if (Description == nullptr) {
      for (const auto& Row : ERROR_TABLE) {
        if (Row.Code == ErrorCode) Description = Row.Description;
      }
    }
    if (Description == nullptr) Description = "Network Error.";
    FormatText(ErrorText, sizeof(ErrorText), "%s (%d)", Description, ErrorCode);
    char Head[256];
    if (ErrorType == 1) {
      FormatText(Head, sizeof(Head),
                 "Cannot connect to a login server.\n\nError: %s\n\nAll login servers are offline. Check ", ErrorText);
    } else if (ErrorType == 2) {
      FormatText(Head, sizeof(Head),
                 "Cannot connect to the game server.\n\nError: %s\n\nThe game server is offline. Check ", ErrorText);
    } else {
      throw TMyException(__FILE__, __LINE__, "unknown error type", "ErrorType", ErrorType, "", 0, "");
    }
    const std::string& Web = OperatorWebAddress();
    std::string Whole = std::string(Head) + Web +
                        ".\nfor more information.\n\nFor more information take a look at the FAQs in the\n"
                        "Support section at " +
                        Web + "..";
    if (Whole.size() > 1000) Whole.resize(1000);
    std::memcpy(Message, Whole.c_str(), Whole.size() + 1);
  }
  ORVEK_CATCH1(ErrorCode)
}
