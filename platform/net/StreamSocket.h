// Blocking TCP sockets with time limits, for servers and helpers that run on
// a thread of their own (no event loop): a listening socket, a connected
// stream, and a port on which nothing listens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class StreamSocket {
 public:
  // Results of ReceiveSome besides a byte count.
  static constexpr long CLOSED = 0;
  static constexpr long FAILED = -1;
  static constexpr long TIMED_OUT = -2;

  StreamSocket() = default;
  explicit StreamSocket(int Descriptor) : Descriptor(Descriptor) {}
  ~StreamSocket() { Close(); }
  StreamSocket(StreamSocket&& Other) noexcept;
  StreamSocket& operator=(StreamSocket&& Other) noexcept;
  StreamSocket(const StreamSocket&) = delete;
  StreamSocket& operator=(const StreamSocket&) = delete;

  // Blocking connect to a dotted IPv4 address; 0 or the Windows Sockets number.
  int Connect(const std::string& DottedAddress, uint16_t Port, int TimeoutMs);
  // Writes every byte; false on an error or when TimeoutMs passes without progress.
  bool SendAll(const void* Data, size_t Length, int TimeoutMs);
  // Bytes read (> 0), CLOSED, FAILED or TIMED_OUT.
  long ReceiveSome(void* Buffer, size_t Length, int TimeoutMs);
  bool ReceiveExactly(void* Buffer, size_t Length, int TimeoutMs);
  // Waits until the peer closes (true) or TimeoutMs passes (false); data that
  // arrives meanwhile is read and counted into Discarded.
  bool WaitForClose(int TimeoutMs, size_t* Discarded = nullptr);
  void SetNoDelay(bool On);
  void ShutdownSend();
  // From any thread: wakes a blocked call on this socket, which then fails.
  void Abort();
  // Abortive close: the peer sees its connection reset.
  void Reset();
  void Close();
  bool IsOpen() const { return Descriptor >= 0; }

 private:
  int Descriptor = -1;
};

class ListeningSocket {
 public:
  ListeningSocket() = default;
  ~ListeningSocket() { Close(); }
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;

  // Binds 127.0.0.1 (port 0: an ephemeral one) and listens; 0 or the error number.
  int Listen(uint16_t Port, int Backlog);
  uint16_t Port() const { return BoundPort; }
  // A connection, or none when TimeoutMs passed or the socket was aborted.
  std::optional<StreamSocket> Accept(int TimeoutMs);
  void Abort();
  void Close();

 private:
  int Descriptor = -1;
  uint16_t BoundPort = 0;
};

// A port of 127.0.0.1 that is bound but not listening: connects to it are
// refused. The port stays reserved while the object lives.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  uint16_t Port() const { return BoundPort; }

 private:
  int Descriptor = -1;
  uint16_t BoundPort = 0;
};

// A port of 127.0.0.1 whose listener never accepts and whose backlog is
// already full: a connect to it gets no answer until it is abandoned.
class UnansweredPort {
 public:
  UnansweredPort();
  ~UnansweredPort();
  UnansweredPort(const UnansweredPort&) = delete;
  UnansweredPort& operator=(const UnansweredPort&) = delete;
  uint16_t Port() const { return Listener.Port(); }

 private:
  ListeningSocket Listener;
  StreamSocket Filler;
};

}  // namespace platform
