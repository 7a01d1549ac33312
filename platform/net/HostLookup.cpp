/*
 * Resolves host names on detached worker threads and hands the results back through the event
 * loop's post target. Start files the callback under a new handle in Pending; the worker runs the
 * resolver and posts Deliver, which looks the handle up again and calls the callback if it is
 * still there. Pending has no lock, so Start, Cancel and IsRunning belong on the thread that runs
 * the loop; the worker just carries a weak pointer to it.
 */
#include "platform/net/HostLookup.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/events/EventLoop.h"
#include "platform/net/SocketErrors.h"

namespace platform {

THostLookupResult HostLookup::ResolveWithSystem(const std::string& Name) {
  THostLookupResult Result;
  addrinfo Hints{};
  Hints.ai_family = AF_INET;
  Hints.ai_socktype = SOCK_STREAM;
  addrinfo* List = nullptr;
  // Cleared so that an errno left by an earlier call is not taken for the cause of an EAI_SYSTEM
  // result.
  errno = 0;
  const int Code = getaddrinfo(Name.c_str(), nullptr, &Hints, &List);
  if (Code != 0) {
    Result.Error = LookupErrorFromEai(Code, errno);
    return Result;
  }
  for (const addrinfo* Entry = List; Entry != nullptr; Entry = Entry->ai_next) {
    if (Entry->ai_family != AF_INET || Entry->ai_addr == nullptr) continue;
    const auto* Address = reinterpret_cast<const sockaddr_in*>(Entry->ai_addr);
    std::array<uint8_t, 4> Bytes{};
    std::memcpy(Bytes.data(), &Address->sin_addr.s_addr, 4);
    Result.Addresses.push_back(Bytes);
  }
  freeaddrinfo(List);
  // Keeps the rule that Error 0 comes with at least one address.
  if (Result.Addresses.empty()) Result.Error = wsa::LOOKUP_NO_DATA;
  return Result;
}

HostLookup::HostLookup(EventLoop& Loop, TResolver Resolver)
    : Target(Loop.GetPostTarget()), Resolver(std::move(Resolver)), Pending(std::make_shared<TPending>()) {}

HostLookup::~HostLookup() = default;

uint64_t HostLookup::Start(const std::string& Name, TDone Done) {
  // Counts up before use, so the first handle is 1 and 0 stays free to mean failure.
  const uint64_t Handle = ++LastHandle;
  Pending->Running[Handle] = std::move(Done);
  std::weak_ptr<TPending> WeakPending = Pending;
  try {
    // The worker holds only what it needs; a resolver that hangs delays its
    // own result, never the GUI thread or the end of the program.
    std::thread([Target = Target, Resolve = Resolver, Name, Handle, WeakPending] {
      THostLookupResult Result = Resolve(Name);
      Target->Post([WeakPending, Handle, Result = std::move(Result)] { Deliver(WeakPending, Handle, Result); });
    }).detach();
  } catch (const std::system_error&) {
    Pending->Running.erase(Handle);
    return 0;
  }
  return Handle;
}

// The worker is not stopped; its result later finds no entry in Deliver and is counted as dropped.
void HostLookup::Cancel(uint64_t Handle) { Pending->Running.erase(Handle); }

bool HostLookup::IsRunning(uint64_t Handle) const { return Pending->Running.count(Handle) != 0; }

void HostLookup::Deliver(const std::weak_ptr<TPending>& WeakPending, uint64_t Handle, const THostLookupResult& Result) {
  auto Pending = WeakPending.lock();
  if (!Pending) return;
  auto It = Pending->Running.find(Handle);
  if (It == Pending->Running.end()) {
    ++Pending->Dropped;  // cancelled
    return;
  }
  // Taken out and erased before the call, so the callback may start or cancel lookups and already
  // sees its own handle as not running.
  TDone Done = std::move(It->second);
  Pending->Running.erase(It);
  if (Done) Done(Handle, Result);
}

}  // namespace platform
