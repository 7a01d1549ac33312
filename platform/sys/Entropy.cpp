/*
 * Fills buffers from an installed source or, with none installed, from the kernel. FillWithEntropy
 * settles the empty and null cases itself, so a source is only called with a non-null buffer and a
 * size above zero. The atomic pointer lets one thread exchange the source while others read it.
 */
#include "platform/sys/Entropy.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace platform::sys {

namespace {

std::atomic<EntropySource> Installed{nullptr};

bool FromUrandom(uint8_t* Out, size_t Size) {
  const int Fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (Fd < 0) return false;
  size_t Done = 0;
  while (Done < Size) {
    const ssize_t Got = read(Fd, Out + Done, Size - Done);
    if (Got < 0 && errno == EINTR) continue;
    // An end of file counts as a failure too; retrying on 0 would loop forever.
    if (Got <= 0) break;
    Done += static_cast<size_t>(Got);
  }
  close(Fd);
  return Done == Size;
}

bool FromKernel(void* Buffer, size_t Size) {
  auto* Out = static_cast<uint8_t*>(Buffer);
  size_t Done = 0;
  while (Done < Size) {
    const ssize_t Got = getrandom(Out + Done, Size - Done, 0);
    if (Got < 0 && errno == EINTR) continue;
    // Only the missing part is requested: with 200 of 256 bytes in place, FromUrandom gets Out +
    // 200 and 56.
    if (Got < 0) return FromUrandom(Out + Done, Size - Done);  // ENOSYS on old kernels
    Done += static_cast<size_t>(Got);
  }
  return true;
}

}  // namespace

bool FillWithEntropy(void* Buffer, size_t Size) {
  if (Size == 0) return true;
  if (Buffer == nullptr) return false;
  const EntropySource Source = Installed.load(std::memory_order_acquire);
  return Source != nullptr ? Source(Buffer, Size) : FromKernel(Buffer, Size);
}

EntropySource SetEntropySource(EntropySource Source) { return Installed.exchange(Source, std::memory_order_acq_rel); }

}  // namespace platform::sys
