/*
 * Pins both error translations to literal numbers, so a changed constant or table row shows up
 * here and not first in a user's message.
 */
#include "platform/net/SocketErrors.h"

#include <gtest/gtest.h>

#include <netdb.h>

#include <cerrno>

namespace {

TEST(SocketErrors, ErrnoValuesMapToWindowsSocketsNumbers) {
  struct TRow {
    int Errno;
    int Expected;
  };
  // ECONNRESET and EPIPE share 10054 on purpose: both mean that the peer has ended the connection.
  // EAGAIN has no table row of its own and must be found through EWOULDBLOCK.
  const TRow Rows[] = {
      {0, 0},
      {ECONNREFUSED, 10061},
      {ETIMEDOUT, 10060},
      {EHOSTUNREACH, 10065},
      {ENETUNREACH, 10051},
      {ECONNRESET, 10054},
      {EPIPE, 10054},
      {ECONNABORTED, 10053},
      {EAGAIN, 10035},
      {EWOULDBLOCK, 10035},
      {EINPROGRESS, 10036},
      {EINVAL, 10022},
      {EADDRNOTAVAIL, 10049},
      {EADDRINUSE, 10048},
      {EMSGSIZE, 10040},
      {ENOTCONN, 10057},
      {ENOBUFS, 10055},
      {EMFILE, 10024},
      {EACCES, 10013},
      {ENETDOWN, 10050},
      {EHOSTDOWN, 10064},
      {ENOTSOCK, 10038},
  };
  for (const auto& Row : Rows) {
    EXPECT_EQ(platform::SocketErrorFromErrno(Row.Errno), Row.Expected) << "errno " << Row.Errno;
  }
  // Without a counterpart the errno value stays visible above the base.
  EXPECT_EQ(platform::SocketErrorFromErrno(ENOENT), platform::wsa::UNMAPPED_ERRNO_BASE + ENOENT);
}

TEST(SocketErrors, LookupResultsMapToWindowsSocketsNumbers) {
  struct TRow {
    int Eai;
    int Errno;
    int Expected;
  };
  // The two EAI_SYSTEM rows cover both branches: a set errno decides the number, while errno 0
  // must still give an error, 11003.
  const TRow Rows[] = {
      {0, 0, 0},
      {EAI_NONAME, 0, 11001},
      {EAI_AGAIN, 0, 11002},
      {EAI_FAIL, 0, 11003},
      {EAI_NODATA, 0, 11004},
      {EAI_MEMORY, 0, 10055},
      {EAI_FAMILY, 0, 10047},
      {EAI_SERVICE, 0, 10109},
      {EAI_SYSTEM, ETIMEDOUT, 10060},
      {EAI_SYSTEM, 0, 11003},
  };
  for (const auto& Row : Rows) {
    EXPECT_EQ(platform::LookupErrorFromEai(Row.Eai, Row.Errno), Row.Expected) << "EAI " << Row.Eai;
  }
}

}  // namespace
