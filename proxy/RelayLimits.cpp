#include "RelayLimits.h"

#include <sys/resource.h>

#include <algorithm>

namespace {
RelayLimits relayLimits;
}  // namespace

RelayLimits& GetRelayLimits() { return relayLimits; }

size_t SessionsForDescriptors(uint64_t descriptorLimit) {
  const uint64_t reserve = std::min<uint64_t>(128, descriptorLimit / 4);
  return static_cast<size_t>(descriptorLimit - reserve);
}

uint64_t RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return DescriptorLimit();
  if (limit.rlim_cur != limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &raised);
  }
  return DescriptorLimit();
}

uint64_t DescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limit.rlim_cur;
}
