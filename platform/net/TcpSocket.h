// A non-blocking IPv4 TCP client socket whose notifications (connect
// finished, data readable, connection closed) arrive on the GUI thread
// through the event loop, each carrying a Windows Sockets error number
// (0 = none). A readiness thread watches every socket; the notifications are
// interpreted and delivered on the GUI thread only.
//
// Delivery rules:
// - Connect: once per Connect that was started; never for a Connect that
//   failed at once (its error is the result of Connect).
// - Readable: when data waits; after it, the next one comes only once
//   Receive has been called again.
// - Closed: once, when the peer ended the connection (error 0) or it broke
//   (the error); no notification follows it.
// - A notification for a socket that has been destroyed or closed in the
//   meantime is dropped. A handler may destroy its own socket.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class EventLoop;
class PostTarget;

class TcpSocket {
 public:
  enum class TNotification { CONNECT, READABLE, CLOSED };
  using THandler = std::function<void(TNotification What, int Error)>;

  // Send accepts at most this many bytes that are not yet on the wire.
  static constexpr size_t MAX_PENDING_OUTPUT = 1 << 20;

  explicit TcpSocket(EventLoop& Loop);
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  void SetHandler(THandler Handler) { this->Handler = std::move(Handler); }

  // Creates the socket: 0 or the error number.
  int Create();
  // Starts a connect to a dotted IPv4 address: WOULD_BLOCK (10035) when it
  // is under way (the connect notification follows), or the error number of
  // a connect that failed at once.
  int Connect(const std::string& DottedAddress, uint16_t Port);
  // Bytes read (> 0), 0 when the peer has closed, or -1 with LastError()
  // (WOULD_BLOCK when nothing waits).
  int Receive(void* Buffer, int Length);
  // Takes the whole buffer: what the system does not accept at once is kept
  // and sent when the socket can take it, in order. Length, or -1 with
  // LastError() (not connected, broken, or too much output pending).
  int Send(const void* Data, int Length);
  enum class TShutdown { RECEIVE, SEND, BOTH };
  void Shutdown(TShutdown How);
  // Closes the socket; no notification follows. Output still pending is
  // tried once more without waiting.
  void Close();

  int LastError() const { return LastErrorCode; }
  bool IsOpen() const { return Descriptor >= 0; }
  size_t PendingOutput() const { return Output.size() - OutputSent; }

  // For tests: the kernel's send buffer size (to provoke short sends) and a
  // notification delivered through the event loop as if the system had
  // reported it.
  int SetSendBufferSize(int Bytes);
  void InjectNotification(TNotification What, int Error);

 private:
  enum class TState { IDLE, CONNECTING, CONNECTED, CLOSED };
  friend struct TcpSocketDispatcher;
  void HandleEvents(uint32_t Events);
  void Rearm();
  void FlushOutput();
  void Notify(TNotification What, int Error);

  std::shared_ptr<PostTarget> Target;
  THandler Handler;
  int Descriptor = -1;
  uint64_t Id = 0;
  TState State = TState::IDLE;
  bool Registered = false;
  bool ReadPending = false;  // a readable notification waits for Receive
  int LastErrorCode = 0;
  std::vector<uint8_t> Output;
  size_t OutputSent = 0;
};

}  // namespace platform
