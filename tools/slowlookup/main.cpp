// liborvek-slowlookup.so: a slow name server for a program under test,
// preloaded into it (LD_PRELOAD). A lookup of a name listed in
// ORVEK_SLOW_LOOKUP ("name=milliseconds", several separated by commas) waits
// that long and then answers as for "localhost"; every other lookup goes
// straight to the C library. A sanitizer build of the program also needs
// ASAN_OPTIONS=verify_asan_link_order=0.
#include <dlfcn.h>
#include <netdb.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using GetAddrInfo = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

// The delay for `name` in milliseconds, or -1 when the name is not listed.
long DelayFor(const char* name) {
  const char* list = std::getenv("ORVEK_SLOW_LOOKUP");
  if (name == nullptr || list == nullptr) return -1;
  const std::string entries = list;
  size_t start = 0;
  while (start < entries.size()) {
    size_t end = entries.find(',', start);
    if (end == std::string::npos) end = entries.size();
    const std::string entry = entries.substr(start, end - start);
    const size_t equals = entry.find('=');
    if (equals != std::string::npos && entry.compare(0, equals, name) == 0 && std::strlen(name) == equals) {
      return std::strtol(entry.c_str() + equals + 1, nullptr, 10);
    }
    start = end + 1;
  }
  return -1;
}

void SleepMilliseconds(long ms) {
  timespec left{ms / 1000, (ms % 1000) * 1000000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
  static const GetAddrInfo real = reinterpret_cast<GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
  if (real == nullptr) return EAI_SYSTEM;
  const long delay = DelayFor(node);
  if (delay < 0) return real(node, service, hints, result);
  SleepMilliseconds(delay);
  return real("localhost", service, hints, result);
}
