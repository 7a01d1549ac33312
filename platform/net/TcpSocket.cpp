/*
 * Runs non-blocking TCP sockets on one epoll thread that never dereferences a socket: it looks up
 * the loop belonging to an id and posts the raw event mask there. On that loop's thread the id is
 * resolved to a socket, and HandleEvents turns the mask into state changes and notifications.
 * Registrations are one-shot, so code that wants further events calls Rearm, which derives the
 * mask from State, ReadPending and the unsent output. The id table is shared under a mutex, while
 * a socket's own fields have no lock and belong to the loop's thread. Create comes before Connect,
 * and after Close the same object can be created again.
 */
#include "platform/net/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "platform/events/EventLoop.h"
#include "platform/net/SocketErrors.h"

namespace platform {

// A friend of TcpSocket, which gives posted tasks a way to its private members. Both functions
// take an id instead of a pointer because the socket may be destroyed between the posting of a
// task and its run.
struct TcpSocketDispatcher {
  static void Dispatch(uint64_t Id, uint32_t Events);
  static void DispatchInjected(uint64_t Id, TcpSocket::TNotification What, int Error);
};

namespace {

// The readiness thread: one epoll set for every socket of the process. It
// only forwards the raw readiness of a socket id to that socket's loop; the
// loop's thread interprets it. Registrations are one-shot, so a socket is
// reported again only after its owner re-armed it.
class TReadinessThread {
 public:
  // The function-local static is built on first use, so the thread starts with the first socket
  // created, and it is stopped and joined at process exit.
  static TReadinessThread& Instance() {
    static TReadinessThread Thread;
    return Thread;
  }

  // The entry is stored before the descriptor joins the epoll set. The event may fire at once, and
  // if Watch found no target for it, the one-shot report would be used up and lost.
  void Add(int Descriptor, uint64_t Id, TcpSocket* Socket, std::shared_ptr<PostTarget> Target, uint32_t Events) {
    {
      std::lock_guard<std::mutex> Guard(Lock);
      Entries[Id] = TEntry{Socket, std::move(Target)};
    }
    epoll_event Event{};
    Event.events = Events | EPOLLONESHOT;
    Event.data.u64 = Id;
    if (epoll_ctl(Epoll, EPOLL_CTL_ADD, Descriptor, &Event) != 0 && errno == EEXIST) {
      epoll_ctl(Epoll, EPOLL_CTL_MOD, Descriptor, &Event);
    }
  }

  // A one-shot registration is disabled once it has fired, and EPOLL_CTL_MOD enables it again. The
  // set is level-triggered, so a condition that still holds is reported anew straight away.
  void Modify(int Descriptor, uint64_t Id, uint32_t Events) {
    epoll_event Event{};
    Event.events = Events | EPOLLONESHOT;
    Event.data.u64 = Id;
    epoll_ctl(Epoll, EPOLL_CTL_MOD, Descriptor, &Event);
  }

  // Must run while the descriptor is still open, because epoll_ctl needs a valid one. Once the
  // entry is erased, tasks already posted for this id find nothing.
  void Remove(int Descriptor, uint64_t Id) {
    epoll_ctl(Epoll, EPOLL_CTL_DEL, Descriptor, nullptr);
    std::lock_guard<std::mutex> Guard(Lock);
    Entries.erase(Id);
  }

  // GUI thread: the socket of an id, or null when it is gone.
  TcpSocket* Find(uint64_t Id) {
    std::lock_guard<std::mutex> Guard(Lock);
    auto It = Entries.find(Id);
    return It == Entries.end() ? nullptr : It->second.Socket;
  }

  // Returns a shared copy made under the lock, so the target outlives a Remove that happens while
  // Watch is posting to it.
  std::shared_ptr<PostTarget> TargetOf(uint64_t Id) {
    std::lock_guard<std::mutex> Guard(Lock);
    auto It = Entries.find(Id);
    return It == Entries.end() ? nullptr : It->second.Target;
  }

  // The increment comes first: the first id is 1, and 0 stays reserved for the wake descriptor.
  uint64_t NextId() { return ++LastId; }

 private:
  struct TEntry {
    TcpSocket* Socket;
    std::shared_ptr<PostTarget> Target;
  };

  TReadinessThread() {
    Epoll = epoll_create1(EPOLL_CLOEXEC);
    Wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (Epoll < 0 || Wake < 0) throw std::runtime_error("cannot create the socket readiness set");
    epoll_event Event{};
    Event.events = EPOLLIN;
    Event.data.u64 = 0;  // socket ids start at 1
    epoll_ctl(Epoll, EPOLL_CTL_ADD, Wake, &Event);
    // Started last, since Watch uses both descriptors as soon as it runs.
    Worker = std::thread([this] { Watch(); });
  }

  // Stop is set before the write, so the woken thread sees it. epoll_wait has no timeout and would
  // otherwise sleep on; the descriptors are closed only after the join because Watch still uses
  // them until then.
  ~TReadinessThread() {
    Stop = true;
    uint64_t One = 1;
    (void)!write(Wake, &One, sizeof(One));
    if (Worker.joinable()) Worker.join();
    close(Wake);
    close(Epoll);
  }

  void Watch() {
    epoll_event Events[64];
    while (!Stop) {
      const int Count = epoll_wait(Epoll, Events, 64, -1);
      if (Count < 0) {
        if (errno == EINTR) continue;
        return;
      }
      for (int I = 0; I < Count; ++I) {
        const uint64_t Id = Events[I].data.u64;
        if (Id == 0) continue;  // the stop request
        const uint32_t Ready = Events[I].events;
        std::shared_ptr<PostTarget> Target = TargetOf(Id);
        // Captures plain values only, so the task stays valid whatever happens to the socket
        // before it runs.
        if (Target) Target->Post([Id, Ready] { TcpSocketDispatcher::Dispatch(Id, Ready); });
      }
    }
  }

  int Epoll = -1;
  int Wake = -1;
  std::atomic<bool> Stop{false};
  std::atomic<uint64_t> LastId{0};
  std::mutex Lock;
  std::unordered_map<uint64_t, TEntry> Entries;
  std::thread Worker;
};

}  // namespace

// Delivery on the GUI thread: a notification finds its socket by id, so one
// for a socket that is gone finds nothing and is dropped.
void TcpSocketDispatcher::Dispatch(uint64_t Id, uint32_t Events) {
  TcpSocket* Socket = TReadinessThread::Instance().Find(Id);
  if (Socket != nullptr) Socket->HandleEvents(Events);
}

// Calls Notify directly, so an injected notification changes neither State nor ReadPending. An id
// is in the table only from a started Connect until Close; outside that span the injection is
// dropped.
void TcpSocketDispatcher::DispatchInjected(uint64_t Id, TcpSocket::TNotification What, int Error) {
  TcpSocket* Socket = TReadinessThread::Instance().Find(Id);
  if (Socket != nullptr && Socket->Descriptor >= 0) Socket->Notify(What, Error);
}

TcpSocket::TcpSocket(EventLoop& Loop) : Target(Loop.GetPostTarget()) {}

TcpSocket::~TcpSocket() { Close(); }

int TcpSocket::Create() {
  if (Descriptor >= 0) return LastErrorCode = wsa::INVALID;
  Descriptor = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (Descriptor < 0) return LastErrorCode = SocketErrorFromErrno(errno);
  // A fresh id for every socket created, so that nothing reported for an
  // earlier one reaches this one.
  Id = TReadinessThread::Instance().NextId();
  State = TState::IDLE;
  ReadPending = false;
  return 0;
}

// A failure on any path before registration leaves State at IDLE, so the caller may try Connect
// again on the same descriptor.
int TcpSocket::Connect(const std::string& DottedAddress, uint16_t Port) {
  if (Descriptor < 0) return LastErrorCode = wsa::NOT_SOCKET;
  if (State != TState::IDLE) return LastErrorCode = wsa::IS_CONNECTED;
  sockaddr_in Address{};
  Address.sin_family = AF_INET;
  Address.sin_port = htons(Port);
  if (inet_pton(AF_INET, DottedAddress.c_str(), &Address.sin_addr) != 1) {
    return LastErrorCode = wsa::INVALID;
  }
  if (connect(Descriptor, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0 && errno != EINPROGRESS) {
    return LastErrorCode = SocketErrorFromErrno(errno);
  }
  // Also a connect that completed at once is reported through the loop, so
  // that every started connect has exactly one notification.
  State = TState::CONNECTING;
  // EPOLLOUT fires when the connect has finished, whether it succeeded or failed; HandleEvents
  // tells the two apart.
  TReadinessThread::Instance().Add(Descriptor, Id, this, Target, EPOLLOUT);
  Registered = true;
  return LastErrorCode = wsa::WOULD_BLOCK;
}

int TcpSocket::Receive(void* Buffer, int Length) {
  if (Descriptor < 0) {
    LastErrorCode = wsa::NOT_SOCKET;
    return -1;
  }
  if (Length <= 0) return 0;
  const ssize_t Count = recv(Descriptor, Buffer, static_cast<size_t>(Length), 0);
  // errno is saved here because the epoll_ctl call inside Rearm may overwrite it.
  const int Error = Count < 0 ? errno : 0;
  // Any actual recv, even one that finds nothing, ends the wait and allows the next readable
  // notification. With 5 bytes waiting and a 2-byte buffer, the re-arm reports the remaining 3 at
  // once, then the last 1.
  if (ReadPending && State == TState::CONNECTED) {
    ReadPending = false;
    Rearm();
  }
  if (Count < 0) {
    LastErrorCode = SocketErrorFromErrno(Error);
    return -1;
  }
  return static_cast<int>(Count);
}

int TcpSocket::Send(const void* Data, int Length) {
  if (Descriptor < 0) {
    LastErrorCode = wsa::NOT_SOCKET;
    return -1;
  }
  if (State != TState::CONNECTED) {
    LastErrorCode = wsa::NOT_CONNECTED;
    return -1;
  }
  if (Length <= 0) return 0;
  const auto* Bytes = static_cast<const uint8_t*>(Data);
  size_t Taken = 0;
  // Direct sending is allowed only with an empty queue; otherwise new bytes would overtake the
  // older ones still waiting in Output.
  if (PendingOutput() == 0) {
    const ssize_t Count = send(Descriptor, Bytes, static_cast<size_t>(Length), MSG_NOSIGNAL);
    if (Count < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        LastErrorCode = SocketErrorFromErrno(errno);
        return -1;
      }
    } else {
      Taken = static_cast<size_t>(Count);
    }
  }
  const size_t Rest = static_cast<size_t>(Length) - Taken;
  if (Rest > 0) {
    // With 1,048,000 bytes pending, 2048 more would make 1,050,048, above the limit of 1,048,576,
    // and the call is refused whole. If the system already took a part, refusing would leave the
    // caller unaware of it, so the rest is queued regardless.
    if (PendingOutput() + Rest > MAX_PENDING_OUTPUT && Taken == 0) {
      LastErrorCode = wsa::NO_BUFFERS;
      return -1;
    }
    // Drops the sent prefix before appending. With 5000 bytes stored and 2000 sent, 3000 remain
    // and OutputSent becomes 0, so PendingOutput is unchanged.
    if (OutputSent > 0) {
      Output.erase(Output.begin(), Output.begin() + static_cast<std::ptrdiff_t>(OutputSent));
      OutputSent = 0;
    }
    Output.insert(Output.end(), Bytes + Taken, Bytes + Length);
    Rearm();
  }
  return Length;
}

void TcpSocket::Shutdown(TShutdown How) {
  if (Descriptor < 0) return;
  const int Mode = How == TShutdown::RECEIVE ? SHUT_RD : How == TShutdown::SEND ? SHUT_WR : SHUT_RDWR;
  shutdown(Descriptor, Mode);
}

// The order matters: the last flush and the removal from the epoll set both need the open
// descriptor. A second call returns at once, so the destructor may follow an explicit Close.
void TcpSocket::Close() {
  if (Descriptor < 0) return;
  if (State == TState::CONNECTED && PendingOutput() > 0) FlushOutput();
  if (Registered) TReadinessThread::Instance().Remove(Descriptor, Id);
  Registered = false;
  close(Descriptor);
  Descriptor = -1;
  State = TState::CLOSED;
  Output.clear();
  OutputSent = 0;
}

// Returns the error number directly and leaves LastErrorCode alone.
int TcpSocket::SetSendBufferSize(int Bytes) {
  if (Descriptor < 0) return wsa::NOT_SOCKET;
  if (setsockopt(Descriptor, SOL_SOCKET, SO_SNDBUF, &Bytes, sizeof(Bytes)) != 0) {
    return SocketErrorFromErrno(errno);
  }
  return 0;
}

void TcpSocket::InjectNotification(TNotification What, int Error) {
  const uint64_t SocketId = Id;
  Target->Post([SocketId, What, Error] { TcpSocketDispatcher::DispatchInjected(SocketId, What, Error); });
}

// While a readable notification is unanswered, EPOLLIN and EPOLLRDHUP are left out; the waiting
// data would otherwise fire again immediately. Connected, with a read pending and no queued
// output, the mask is 0.
void TcpSocket::Rearm() {
  if (!Registered || Descriptor < 0) return;
  uint32_t Events = 0;
  if (State == TState::CONNECTING) Events |= EPOLLOUT;
  if (State == TState::CONNECTED) {
    if (!ReadPending) Events |= EPOLLIN | EPOLLRDHUP;
    if (PendingOutput() > 0) Events |= EPOLLOUT;
  }
  // Errors and hang-ups are reported whatever the mask holds; a closed
  // socket is not re-armed at all.
  if (State == TState::CLOSED) return;
  TReadinessThread::Instance().Modify(Descriptor, Id, Events);
}

// Sends until the queue is empty or the system takes no more. Progress only moves OutputSent
// forward; the storage is released once everything is sent.
void TcpSocket::FlushOutput() {
  while (PendingOutput() > 0) {
    const ssize_t Count = send(Descriptor, Output.data() + OutputSent, PendingOutput(), MSG_NOSIGNAL);
    if (Count < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        // The connection is broken; its close notification reports why.
        Output.clear();
        OutputSent = 0;
      }
      break;
    }
    OutputSent += static_cast<size_t>(Count);
  }
  if (PendingOutput() == 0) {
    Output.clear();
    OutputSent = 0;
  }
}

void TcpSocket::Notify(TNotification What, int Error) {
  // The handler may destroy this socket: nothing of it is touched afterwards.
  if (Handler) {
    // The copy keeps the running function object alive when the handler destroys the socket and
    // with it the Handler member.
    THandler Copy = Handler;
    Copy(What, Error);
  }
}

void TcpSocket::HandleEvents(uint32_t Events) {
  if (Descriptor < 0) return;
  if (State == TState::CONNECTING) {
    int Error = 0;
    socklen_t Size = sizeof(Error);
    // SO_ERROR yields the outcome of the connect: 0 when it succeeded, otherwise the errno value
    // of the failure.
    getsockopt(Descriptor, SOL_SOCKET, SO_ERROR, &Error, &Size);
    if (Error == 0 && (Events & (EPOLLERR | EPOLLHUP)) != 0) Error = ECONNREFUSED;
    if (Error == 0) {
      State = TState::CONNECTED;
      // Re-arming comes before Notify, because the handler may have destroyed the socket by the
      // time Notify returns.
      Rearm();
    } else {
      State = TState::CLOSED;
    }
    Notify(TNotification::CONNECT, SocketErrorFromErrno(Error));
    return;
  }
  if (State != TState::CONNECTED) return;

  if ((Events & EPOLLERR) != 0) {
    int Error = 0;
    socklen_t Size = sizeof(Error);
    getsockopt(Descriptor, SOL_SOCKET, SO_ERROR, &Error, &Size);
    State = TState::CLOSED;
    Notify(TNotification::CLOSED, SocketErrorFromErrno(Error != 0 ? Error : ECONNRESET));
    return;
  }
  // Queued output goes first, since the branches below may end in a handler that destroys the
  // socket.
  if ((Events & EPOLLOUT) != 0) FlushOutput();
  if ((Events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP)) != 0) {
    // Waiting data takes precedence over a hang-up: when the peer sends 5 bytes and closes, the
    // handler is told of the data first, and CLOSED follows only once nothing is left to read.
    int Waiting = 0;
    ioctl(Descriptor, FIONREAD, &Waiting);
    if (Waiting > 0) {
      // Set before Rearm, which reads it to leave the read events out of the new mask.
      ReadPending = true;
      Rearm();
      Notify(TNotification::READABLE, 0);
      return;
    }
    if ((Events & (EPOLLRDHUP | EPOLLHUP)) != 0) {
      State = TState::CLOSED;
      Notify(TNotification::CLOSED, 0);
      return;
    }
  }
  // Reached when only output was flushed or nothing was waiting; without it the spent one-shot
  // registration would stay silent.
  Rearm();
}

}  // namespace platform
