// Socket and host-lookup errors as the Windows Sockets numbers that the
// program's user texts are written for.
#pragma once

namespace platform {

namespace wsa {
constexpr int NONE = 0;
constexpr int INTERRUPTED = 10004;            // WSAEINTR
constexpr int BAD_HANDLE = 10009;             // WSAEBADF
constexpr int ACCESS = 10013;                 // WSAEACCES
constexpr int FAULT = 10014;                  // WSAEFAULT
constexpr int INVALID = 10022;                // WSAEINVAL
constexpr int TOO_MANY_SOCKETS = 10024;       // WSAEMFILE
constexpr int WOULD_BLOCK = 10035;            // WSAEWOULDBLOCK
constexpr int IN_PROGRESS = 10036;            // WSAEINPROGRESS
constexpr int ALREADY = 10037;                // WSAEALREADY
constexpr int NOT_SOCKET = 10038;             // WSAENOTSOCK
constexpr int MESSAGE_SIZE = 10040;           // WSAEMSGSIZE
constexpr int ADDRESS_IN_USE = 10048;         // WSAEADDRINUSE
constexpr int ADDRESS_NOT_AVAILABLE = 10049;  // WSAEADDRNOTAVAIL
constexpr int NETWORK_DOWN = 10050;           // WSAENETDOWN
constexpr int NETWORK_UNREACHABLE = 10051;    // WSAENETUNREACH
constexpr int NETWORK_RESET = 10052;          // WSAENETRESET
constexpr int CONNECTION_ABORTED = 10053;     // WSAECONNABORTED
constexpr int CONNECTION_RESET = 10054;       // WSAECONNRESET
constexpr int NO_BUFFERS = 10055;             // WSAENOBUFS
constexpr int IS_CONNECTED = 10056;           // WSAEISCONN
constexpr int NOT_CONNECTED = 10057;          // WSAENOTCONN
constexpr int SHUT_DOWN = 10058;              // WSAESHUTDOWN
constexpr int TIMED_OUT = 10060;              // WSAETIMEDOUT
constexpr int CONNECTION_REFUSED = 10061;     // WSAECONNREFUSED
constexpr int HOST_DOWN = 10064;              // WSAEHOSTDOWN
constexpr int HOST_UNREACHABLE = 10065;       // WSAEHOSTUNREACH
constexpr int LOOKUP_HOST_NOT_FOUND = 11001;  // WSAHOST_NOT_FOUND
constexpr int LOOKUP_TRY_AGAIN = 11002;       // WSATRY_AGAIN
constexpr int LOOKUP_NO_RECOVERY = 11003;     // WSANO_RECOVERY
constexpr int LOOKUP_NO_DATA = 11004;         // WSANO_DATA
// An errno value without a Windows Sockets counterpart comes out as this
// base plus the errno value, so the number shown still names it.
constexpr int UNMAPPED_ERRNO_BASE = 20000;
}  // namespace wsa

// errno of a socket call -> Windows Sockets number (0 stays 0).
int SocketErrorFromErrno(int Errno);
// getaddrinfo result (and errno for EAI_SYSTEM) -> Windows Sockets number.
int LookupErrorFromEai(int EaiCode, int Errno);

}  // namespace platform
