#pragma once
// The relay's bounds on what its peers can make it hold, which tests may
// lower, and its share of the process's file descriptors.
#include <cstddef>
#include <cstdint>

struct RelayLimits {
  // Sessions at once; fewer when the descriptor limit is low (see
  // SessionsForDescriptors). A connection over the bound is refused.
  size_t maxSessions = 256;
  // Bytes of unacknowledged client frames and of server frames not yet
  // written that all sessions hold together; over it the session that holds
  // the most is closed.
  size_t maxSessionBytes = size_t{64} << 20;
  // Bytes waiting in one link's write queue beyond the unacknowledged client
  // frames of all sessions (which a link that joins is given at once); over
  // it the far side does not read, and the link is dropped.
  size_t maxLinkQueueBytes = size_t{16} << 20;
  // Logins waiting for the private-key step; a login over it closes its
  // session.
  size_t maxWaitingLogins = 64;
};

// The bounds in force; set them before the relay starts.
RelayLimits& GetRelayLimits();

// The sessions that fit a descriptor limit: what is left after a reserve for
// the links, the lookups, the announce, the client watch and the window (a
// quarter of the limit, at most 128).
size_t SessionsForDescriptors(uint64_t descriptorLimit);

// Raises the soft limit on open descriptors to the hard limit; returns the
// soft limit then in force.
uint64_t RaiseDescriptorLimit();
// The soft limit in force.
uint64_t DescriptorLimit();
