/*
 * Translates errno values and getaddrinfo codes into Windows Sockets numbers. Socket errors are
 * looked up in a table, lookup errors in a switch that falls back on the table when getaddrinfo
 * reports a system error. Neither function turns a failure into 0, which stands for success.
 */
#include "platform/net/SocketErrors.h"

#include <netdb.h>

#include <cerrno>

namespace platform {

namespace {

// Several errno values may share one number, as EACCES and EPERM do with 10013; the search goes
// from Errno to Wsa, so that is no conflict.
struct TErrnoRow {
  int Errno;
  int Wsa;
};

// Windows Sockets took its numbers from BSD errno values plus 10000; Linux
// numbers its errno values differently, hence the table.
constexpr TErrnoRow ERRNO_TABLE[] = {
    {EINTR, 10004},           {EBADF, 10009},           {EACCES, 10013},        {EPERM, 10013},
    {EFAULT, 10014},          {EINVAL, 10022},          {EMFILE, 10024},        {ENFILE, 10024},
    {EWOULDBLOCK, 10035},     {EINPROGRESS, 10036},     {EALREADY, 10037},      {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},    {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},    {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},      {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},
    {ENETUNREACH, 10051},     {ENETRESET, 10052},       {ECONNABORTED, 10053},  {ECONNRESET, 10054},
    {EPIPE, 10054},           {ENOBUFS, 10055},         {ENOMEM, 10055},        {EISCONN, 10056},
    {ENOTCONN, 10057},        {ESHUTDOWN, 10058},       {ETOOMANYREFS, 10059},  {ETIMEDOUT, 10060},
    {ECONNREFUSED, 10061},    {ELOOP, 10062},           {ENAMETOOLONG, 10063},  {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},    {ENOTEMPTY, 10066},       {EUSERS, 10068},        {EDQUOT, 10069},
    {ESTALE, 10070},          {EREMOTE, 10071},
};

}  // namespace

int SocketErrorFromErrno(int Errno) {
  if (Errno == 0) return 0;
  // EAGAIN and EWOULDBLOCK are one value on Linux; the table covers both.
  for (const auto& Row : ERRNO_TABLE) {
    if (Row.Errno == Errno) return Row.Wsa;
  }
  // ENOENT, which is 2 on Linux, comes out as 20002, well clear of the 10000 and 11000 ranges used
  // above.
  return wsa::UNMAPPED_ERRNO_BASE + Errno;
}

int LookupErrorFromEai(int EaiCode, int Errno) {
  switch (EaiCode) {
    case 0: return 0;
    case EAI_NONAME: return wsa::LOOKUP_HOST_NOT_FOUND;
#ifdef EAI_NODATA
    case EAI_NODATA: return wsa::LOOKUP_NO_DATA;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY: return wsa::LOOKUP_NO_DATA;
#endif
    case EAI_AGAIN: return wsa::LOOKUP_TRY_AGAIN;
    case EAI_FAIL: return wsa::LOOKUP_NO_RECOVERY;
    case EAI_MEMORY: return wsa::NO_BUFFERS;
    case EAI_FAMILY: return 10047;    // WSAEAFNOSUPPORT
    case EAI_SOCKTYPE: return 10044;  // WSAESOCKTNOSUPPORT
    case EAI_SERVICE: return 10109;   // WSATYPE_NOT_FOUND
    case EAI_BADFLAGS: return wsa::INVALID;
    // With errno 0 the table function would return 0 and the failed lookup would look like a
    // success, so that case becomes 11003 instead.
    case EAI_SYSTEM: return Errno != 0 ? SocketErrorFromErrno(Errno) : wsa::LOOKUP_NO_RECOVERY;
    default: return wsa::LOOKUP_NO_RECOVERY;
  }
}

}  // namespace platform
