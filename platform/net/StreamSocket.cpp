/*
 * Implements TCP streams and loopback listeners whose waits are bounded by poll rather than by the
 * sockets themselves. Sending and receiving try a non-blocking call and poll when the socket is
 * not ready, so they work alike on sockets from Connect and from Accept. A Descriptor of -1 means
 * closed throughout, and the object that holds a descriptor closes it. Time limits apply to a
 * single wait, so a transfer in many pieces may take longer in total.
 */
#include "platform/net/StreamSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "platform/net/SocketErrors.h"

namespace platform {

namespace {

sockaddr_in LoopbackAddress(uint16_t Port) {
  sockaddr_in Address{};
  Address.sin_family = AF_INET;
  Address.sin_port = htons(Port);
  Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return Address;
}

uint16_t BoundPortOf(int Descriptor) {
  sockaddr_in Address{};
  socklen_t Size = sizeof(Address);
  if (getsockname(Descriptor, reinterpret_cast<sockaddr*>(&Address), &Size) != 0) return 0;
  return ntohs(Address.sin_port);
}

// Waits for Events on Descriptor; >0 ready, 0 timed out, <0 failed.
int WaitFor(int Descriptor, short Events, int TimeoutMs) {
  pollfd Entry{Descriptor, Events, 0};
  for (;;) {
    const int Result = poll(&Entry, 1, TimeoutMs);
    // A signal interrupted the wait; this is no failure, and the wait starts again with the full
    // TimeoutMs.
    if (Result < 0 && errno == EINTR) continue;
    return Result;
  }
}

}  // namespace

// The source is set to -1 so that its destructor does not close the descriptor now owned here.
StreamSocket::StreamSocket(StreamSocket&& Other) noexcept : Descriptor(Other.Descriptor) { Other.Descriptor = -1; }

StreamSocket& StreamSocket::operator=(StreamSocket&& Other) noexcept {
  // Without this check a self-move would close the socket it is meant to keep.
  if (this != &Other) {
    Close();
    Descriptor = Other.Descriptor;
    Other.Descriptor = -1;
  }
  return *this;
}

int StreamSocket::Connect(const std::string& DottedAddress, uint16_t Port, int TimeoutMs) {
  Close();
  // Non-blocking, so that connect returns at once and the wait for the answer can be limited by
  // poll.
  Descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (Descriptor < 0) return SocketErrorFromErrno(errno);
  sockaddr_in Address{};
  Address.sin_family = AF_INET;
  Address.sin_port = htons(Port);
  // inet_pton takes dotted addresses and no host names, so "localhost" gives 10022 here; names
  // have to be resolved beforehand.
  if (inet_pton(AF_INET, DottedAddress.c_str(), &Address.sin_addr) != 1) return wsa::INVALID;
  if (connect(Descriptor, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0) {
    if (errno != EINPROGRESS) return SocketErrorFromErrno(errno);
    if (WaitFor(Descriptor, POLLOUT, TimeoutMs) <= 0) return wsa::TIMED_OUT;
    // POLLOUT also fires when the connect has failed, so SO_ERROR has to tell the two apart: a
    // refused port leaves ECONNREFUSED there, returned as 10061.
    int Error = 0;
    socklen_t Size = sizeof(Error);
    getsockopt(Descriptor, SOL_SOCKET, SO_ERROR, &Error, &Size);
    if (Error != 0) return SocketErrorFromErrno(Error);
  }
  return 0;
}

bool StreamSocket::SendAll(const void* Data, size_t Length, int TimeoutMs) {
  const auto* Bytes = static_cast<const uint8_t*>(Data);
  while (Length > 0) {
    if (Descriptor < 0) return false;
    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a SIGPIPE
    // that would end the process. MSG_DONTWAIT is needed because accepted sockets are in blocking
    // mode.
    const ssize_t Count = send(Descriptor, Bytes, Length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (Count < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      if (WaitFor(Descriptor, POLLOUT, TimeoutMs) <= 0) return false;
      continue;
    }
    // send may take just a part: if 4000 of 10000 bytes went out, the next round sends the
    // remaining 6000.
    Bytes += Count;
    Length -= static_cast<size_t>(Count);
  }
  return true;
}

// Length must be above 0: a read of zero bytes returns 0, which callers would take for CLOSED.
long StreamSocket::ReceiveSome(void* Buffer, size_t Length, int TimeoutMs) {
  for (;;) {
    if (Descriptor < 0) return FAILED;
    const int Ready = WaitFor(Descriptor, POLLIN, TimeoutMs);
    if (Ready == 0) return TIMED_OUT;
    if (Ready < 0) return FAILED;
    const ssize_t Count = recv(Descriptor, Buffer, Length, MSG_DONTWAIT);
    if (Count < 0) {
      // Readiness can be gone by the time recv runs, so these cases go back to waiting.
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return FAILED;
    }
    return static_cast<long>(Count);
  }
}

bool StreamSocket::ReceiveExactly(void* Buffer, size_t Length, int TimeoutMs) {
  auto* Bytes = static_cast<uint8_t*>(Buffer);
  while (Length > 0) {
    const long Count = ReceiveSome(Bytes, Length, TimeoutMs);
    // CLOSED, FAILED and TIMED_OUT are 0, -1 and -2, so one test covers them. Bytes read before
    // that stay in Buffer, but their number is not reported.
    if (Count <= 0) return false;
    Bytes += Count;
    Length -= static_cast<size_t>(Count);
  }
  return true;
}

bool StreamSocket::WaitForClose(int TimeoutMs, size_t* Discarded) {
  uint8_t Chunk[4096];
  for (;;) {
    const long Count = ReceiveSome(Chunk, sizeof(Chunk), TimeoutMs);
    if (Count == CLOSED) return true;
    if (Count == FAILED) return Descriptor >= 0;  // a reset also ends the connection
    if (Count == TIMED_OUT) return false;
    // Adds to the caller's value and does not clear it, so the counter must be set before the
    // call.
    if (Discarded != nullptr) *Discarded += static_cast<size_t>(Count);
  }
}

void StreamSocket::SetNoDelay(bool On) {
  if (Descriptor < 0) return;
  const int Flag = On ? 1 : 0;
  setsockopt(Descriptor, IPPROTO_TCP, TCP_NODELAY, &Flag, sizeof(Flag));
}

void StreamSocket::ShutdownSend() {
  // Ends the sending direction alone: the peer reads end of stream, and its remaining data can
  // still be received here.
  if (Descriptor >= 0) shutdown(Descriptor, SHUT_WR);
}

void StreamSocket::Abort() {
  // Shuts down without closing, so the descriptor number cannot be reused while another thread is
  // still waiting on it; Close remains the owner's task.
  if (Descriptor >= 0) shutdown(Descriptor, SHUT_RDWR);
}

void StreamSocket::Reset() {
  if (Descriptor < 0) return;
  // Linger on with zero seconds makes close discard unsent data and send a reset instead of the
  // normal ending.
  linger Linger{1, 0};
  setsockopt(Descriptor, SOL_SOCKET, SO_LINGER, &Linger, sizeof(Linger));
  close(Descriptor);
  Descriptor = -1;
}

void StreamSocket::Close() {
  if (Descriptor < 0) return;
  close(Descriptor);
  Descriptor = -1;
}

int ListeningSocket::Listen(uint16_t Port, int Backlog) {
  Close();
  Descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (Descriptor < 0) return SocketErrorFromErrno(errno);
  const int One = 1;
  // Must come before bind; it lets a fixed port be bound again while old connections on it are
  // still in TIME_WAIT.
  setsockopt(Descriptor, SOL_SOCKET, SO_REUSEADDR, &One, sizeof(One));
  const sockaddr_in Address = LoopbackAddress(Port);
  if (bind(Descriptor, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) != 0 ||
      listen(Descriptor, Backlog) != 0) {
    // Read before Close, since close may change errno.
    const int Error = SocketErrorFromErrno(errno);
    Close();
    return Error;
  }
  // Asked from the system, because with Port 0 the number is chosen during bind.
  BoundPort = BoundPortOf(Descriptor);
  return 0;
}

std::optional<StreamSocket> ListeningSocket::Accept(int TimeoutMs) {
  if (Descriptor < 0) return std::nullopt;
  const int Ready = WaitFor(Descriptor, POLLIN, TimeoutMs);
  if (Ready <= 0) return std::nullopt;
  const int Connection = accept4(Descriptor, nullptr, nullptr, SOCK_CLOEXEC);
  if (Connection < 0) return std::nullopt;
  return StreamSocket(Connection);
}

void ListeningSocket::Abort() {
  if (Descriptor >= 0) shutdown(Descriptor, SHUT_RDWR);
}

void ListeningSocket::Close() {
  if (Descriptor < 0) return;
  close(Descriptor);
  Descriptor = -1;
}

RefusingPort::RefusingPort() {
  Descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (Descriptor < 0) throw std::runtime_error("cannot create a socket");
  const sockaddr_in Address = LoopbackAddress(0);
  if (bind(Descriptor, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) != 0) {
    // A destructor does not run for an object whose constructor throws, so the descriptor is
    // closed by hand.
    close(Descriptor);
    throw std::runtime_error("cannot bind a loopback port");
  }
  BoundPort = BoundPortOf(Descriptor);
}

RefusingPort::~RefusingPort() {
  if (Descriptor >= 0) close(Descriptor);
}

UnansweredPort::UnansweredPort() {
  // On Linux a backlog of 0 still leaves room for one finished connection, which Filler takes up.
  if (Listener.Listen(0, 0) != 0) throw std::runtime_error("cannot listen on a loopback port");
  // The one connection the backlog holds; later connects wait unanswered.
  if (Filler.Connect("127.0.0.1", Listener.Port(), 5000) != 0) {
    throw std::runtime_error("cannot fill the backlog of a loopback port");
  }
}

UnansweredPort::~UnansweredPort() = default;

}  // namespace platform
