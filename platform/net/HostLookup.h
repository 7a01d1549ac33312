// Asynchronous host-name lookup: the name is resolved on a worker thread and
// the result delivered on the GUI thread through the event loop. A lookup can
// be cancelled; the result of a cancelled lookup, and any result that arrives
// after its lookup service is gone, is dropped.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class EventLoop;
class PostTarget;

struct THostLookupResult {
  int Error = 0;                                  // Windows Sockets number; 0 = found
  std::vector<std::array<uint8_t, 4>> Addresses;  // IPv4, network order
};

class HostLookup {
 public:
  // Resolves one name; runs on a worker thread.
  using TResolver = std::function<THostLookupResult(const std::string& Name)>;
  using TDone = std::function<void(uint64_t Handle, const THostLookupResult& Result)>;

  // The system's resolver (getaddrinfo, IPv4 addresses only).
  static THostLookupResult ResolveWithSystem(const std::string& Name);

  explicit HostLookup(EventLoop& Loop, TResolver Resolver = ResolveWithSystem);
  ~HostLookup();
  HostLookup(const HostLookup&) = delete;
  HostLookup& operator=(const HostLookup&) = delete;

  // Starts a lookup and returns its handle (never 0); Done runs later on the
  // GUI thread unless the lookup is cancelled first. 0 when no worker could
  // be started.
  uint64_t Start(const std::string& Name, TDone Done);
  // Forgets a running lookup: its result is dropped. Unknown handles are ignored.
  void Cancel(uint64_t Handle);
  bool IsRunning(uint64_t Handle) const;
  // Results that arrived for lookups no longer running.
  uint64_t DroppedCount() const { return Pending->Dropped; }
  void SetResolver(TResolver NewResolver) { Resolver = std::move(NewResolver); }

 private:
  struct TPending {
    std::map<uint64_t, TDone> Running;
    uint64_t Dropped = 0;
  };
  static void Deliver(const std::weak_ptr<TPending>& Pending, uint64_t Handle, const THostLookupResult& Result);

  std::shared_ptr<PostTarget> Target;
  TResolver Resolver;
  std::shared_ptr<TPending> Pending;
  uint64_t LastHandle = 0;
};

}  // namespace platform
