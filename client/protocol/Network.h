// The connection to the servers below the login sequence: the command builder
// and the frame reader with their checksum and encryption, and the one game
// socket with its host lookup, connect time-out and error texts.
//
// Frame (every client command but the two plain ones; every server frame):
//   u16 size (bytes that follow) | u32 Adler-32 of the bytes after it |
//   XTEA blocks: u16 payload length, payload, 0..7 random padding bytes.
// Plain frame (the login request and the game login):
//   u16 size | u32 Adler-32 of the payload | payload.
// Everything here runs on the GUI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HostLookup.h"
#include "platform/net/TcpSocket.h"
#include "support/Buffer.h"
#include "support/XTEA.h"

// ---------------------------------------------------------------------------
// Frames.

constexpr int SEND_BUFFER_SIZE = 2048;
constexpr int RECEIVE_BUFFER_SIZE = 65550;  // one largest frame (65,537 bytes) fits
// Decimals that GetDouble accepts (10^18 is the largest power of ten in 63 bits).
constexpr int MAX_DOUBLE_DECIMALS = 18;

extern TXTEASymmetricKey SymmetricKey;
extern uint8_t SendBufferData[SEND_BUFFER_SIZE];
extern TWriteBuffer SendBuffer;
extern uint8_t ReceiveBuffer[RECEIVE_BUFFER_SIZE];
extern int NextToWrite;      // bytes held
extern int CompleteBytes;    // bytes at the start that form whole frames
extern int CurrentFrameEnd;  // end of the frame being read, 0 when none
extern TReadBuffer FrameReader;
extern uint8_t LastPacketHead[16];

void BeginCommand(int CommandType);
void AddByte(int Data);
void AddU16(int Data);
void AddU32(uint32_t Data);
void AddBool(bool Flag);
void AddString(const char* Text);
// Exactly 128 raw bytes (a public-key block).
void AddBlock(const uint8_t* Buffer);
// Frames the command and sends it: the socket's result, or 0 when there is
// no socket (the command is dropped).
int FinishCommand(bool Encrypt);
// Installs 16 key bytes (four little-endian words); null keeps the key.
void SetSymmetricKey(const uint8_t* Key);

// The type of the next packet, or -1 when no complete frame with a payload
// is left.
int GetCommand();
// GetByte, GetU16 and GetU32 read in line when the frame holds the bytes;
// otherwise their checked forms fail with the frame reader's error.
uint8_t GetByteChecked();
uint16_t GetU16Checked();
uint32_t GetU32Checked();
inline uint8_t GetByte() {
  TReadBuffer& R = FrameReader;
  if (R.Position >= 0 && R.Position < R.Size) [[likely]]
    return R.Data[R.Position++];
  return GetByteChecked();
}
inline uint16_t GetU16() {
  TReadBuffer& R = FrameReader;
  if (R.Position >= 0 && int64_t{R.Position} + 2 <= R.Size) [[likely]] {
    const uint8_t* P = R.Data + R.Position;
    R.Position += 2;
    return static_cast<uint16_t>(P[0] | P[1] << 8);
  }
  return GetU16Checked();
}
inline uint32_t GetU32() {
  TReadBuffer& R = FrameReader;
  if (R.Position >= 0 && int64_t{R.Position} + 4 <= R.Size) [[likely]] {
    const uint8_t* P = R.Data + R.Position;
    R.Position += 4;
    return uint32_t{P[0]} | uint32_t{P[1]} << 8 | uint32_t{P[2]} << 16 | uint32_t{P[3]} << 24;
  }
  return GetU32Checked();
}
bool GetBool();
uint64_t GetU64();
void GetString(char* Buffer, int MaxLength);
// A new text (new[]) that the caller frees.
char* GetNewString();
void GetBytes(uint8_t* Buffer, int Count);
// u8 decimals d, u32 v: (v - 2147483647) / 10^d; d above 18 is refused.
double GetDouble();

// Takes the next frame: false when no complete frame waits.
bool DecryptFrame();

// For tests: finished frames go to Sink instead of the socket (its result is
// FinishCommand's), and padding bytes come from Padding.
using TFrameSink = std::function<int(const uint8_t* Frame, int Length)>;
void SetFrameSink(TFrameSink Sink);
void SetPaddingSource(std::function<uint8_t()> Padding);

// ---------------------------------------------------------------------------
// The socket.

// The Windows Sockets time-out code, also used by the connect time-out.
constexpr int CONNECT_TIMEOUT_ERROR = 10060;
// 100 ms ticks before a lookup or a connect to a login server is given up.
constexpr int CONNECT_TIMEOUT_TICKS = 150;

class CPlayerSocket {
 public:
  CPlayerSocket();
  virtual ~CPlayerSocket();
  CPlayerSocket(const CPlayerSocket&) = delete;
  CPlayerSocket& operator=(const CPlayerSocket&) = delete;

  virtual void OnReceive(int ErrorCode);
  virtual void OnConnect(int ErrorCode);
  virtual void OnClose(int ErrorCode);
  void HandleError(int ErrorCode);

  // The socket operations: 0 or a Windows Sockets number; Receive and Send
  // give a byte count or -1 (GetLastError tells why).
  int Create();
  int Connect(const char* Address, uint16_t Port);
  int Receive(void* Buffer, int Length);
  int Send(const void* Data, int Length);
  void ShutDown(platform::TcpSocket::TShutdown How);
  void Close();
  int GetLastError() const { return Socket.LastError(); }

  // Every socket created gets the next number: what a notification handler
  // compares to learn whether its socket is still the program's socket.
  uint64_t getSerial() const { return Serial; }
  platform::TcpSocket& getPlatformSocket() { return Socket; }

 private:
  platform::TcpSocket Socket;
  uint64_t Serial;
  bool ErrorShown = false;  // HandleError has shown its box for this socket

  friend void HandleSocketError(CPlayerSocket* Socket, int ErrorCode);
};

// The error handling of CPlayerSocket::HandleError, also for a socket that is
// already gone (Socket null).
void HandleSocketError(CPlayerSocket* Socket, int ErrorCode);

extern CPlayerSocket* PlayerSocket;
// The last thing done with the socket pointer: 1 created, 2 creation failed,
// 3 connect failed, 4 disconnected, 5 network started, 6 network ended.
extern int PlayerSocketPointerStatus;
// True while Serial names the program's socket.
bool IsPlayerSocket(uint64_t Serial);

using TNetworkHandler = void (*)();
extern TNetworkHandler ConnectHandler;
extern TNetworkHandler ReceiveHandler;
extern TNetworkHandler CloseHandler;

// Starts the network module on the GUI thread's event loop with the
// controller's connection-established, packet-received and connection-failed
// functions; builds the login-host list. PROGRAM_ERROR 7 when it cannot start.
void InitNetwork(TNetworkHandler Connect, TNetworkHandler Receive, TNetworkHandler Close);
void ExitNetwork();
int CreatePlayerSocket();
int ConnectPlayerSocket(const char* IPAddress, uint16_t Port, bool LoginServer);
void ConnectLoginServer();
void ConnectGameServer();
void Disconnect(bool Force);
void ShutdownPlayerSocket();
void ReceiveFrames(bool ReadAll);
void CheckConnectTimeout();
void SetConnectTimeout(int Limit);

// ---------------------------------------------------------------------------
// Host lookup. The result goes to the lookup window, the main frame's
// handler, with the lookup's handle and its error (0 = found).

using THostResolvedHandler = void (*)(uint64_t LookupHandle, int Error);
void SetHostLookupWindow(THostResolvedHandler Handler);
bool ResolveHostName(const char* Hostname);
// The running lookup's handle, 0 when none.
uint64_t GetHostLookupHandle();
// Ends the running lookup: its result, should it still come, is dropped.
void CancelHostLookup();
// The first IPv4 address of the finished lookup, network order.
std::vector<uint8_t> GetResolvedAddressBytes();
// Results that arrived for lookups no longer running (they were dropped).
uint64_t DroppedHostLookupResults();
// Replaces the resolver (tests); an empty one restores the system's.
void SetHostResolver(platform::HostLookup::TResolver Resolver);

// ---------------------------------------------------------------------------
// Error texts.

// ErrorType 1: login-server wording, 2: game-server wording. Message must
// hold 1024 bytes.
void FormatNetworkError(char* Message, int ErrorCode, int ErrorType);
// Queues the "Connection failed" box with that text.
void PostNetworkError(int ErrorCode, int ErrorType);
