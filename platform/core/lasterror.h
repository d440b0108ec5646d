// The calling thread's last-error value and the Windows and socket error numbers the code tests for.
#pragma once

#include "platform/core/export.h"

#include "platform/core/wintypes.h"

// Holds an error number beside a call's return value: a function reports failure through its
// result, and the caller then reads the reason here. The library functions set it on failure paths
// and don't reset it on success, so a value is meaningful only straight after a failed call.
PLAT_API DWORD GetLastError();
PLAT_API void SetLastError(DWORD code);

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_INVALID_FUNCTION = 1;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
// GetProcAddress gives this for handle 0 or one it cannot search, but ERROR_PROC_NOT_FOUND for a
// null name.
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
inline constexpr DWORD ERROR_GEN_FAILURE = 31;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
// Distinct from ERROR_FILE_EXISTS (80), so a test for one does not catch the other.
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD WAIT_TIMEOUT_ERROR = 258;
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;

// Linux errno values don't map by adding 10000: EINTR 4 gives 10004, but ECONNREFUSED is 111 there
// and 10061 here.
inline constexpr DWORD WSAEINTR = 10004;
inline constexpr DWORD WSAEBADF = 10009;
inline constexpr DWORD WSAEINVAL = 10022;
inline constexpr DWORD WSAEWOULDBLOCK = 10035;
inline constexpr DWORD WSAEINPROGRESS = 10036;
inline constexpr DWORD WSAENOTSOCK = 10038;
inline constexpr DWORD WSAEADDRINUSE = 10048;
inline constexpr DWORD WSAENETDOWN = 10050;
inline constexpr DWORD WSAENETUNREACH = 10051;
inline constexpr DWORD WSAENETRESET = 10052;
inline constexpr DWORD WSAECONNABORTED = 10053;
inline constexpr DWORD WSAECONNRESET = 10054;
inline constexpr DWORD WSAENOTCONN = 10057;
inline constexpr DWORD WSAESHUTDOWN = 10058;
inline constexpr DWORD WSAETIMEDOUT = 10060;
inline constexpr DWORD WSAECONNREFUSED = 10061;
inline constexpr DWORD WSAEHOSTUNREACH = 10065;
// Name lookup results, numbered apart from the socket errors above.
inline constexpr DWORD WSAHOST_NOT_FOUND = 11001;
inline constexpr DWORD WSATRY_AGAIN = 11002;
inline constexpr DWORD WSANO_DATA = 11004;
