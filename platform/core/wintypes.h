// The handful of Windows scalar types the code is written in. Handles are opaque integers
// handed out by the platform and never reused; WPARAM and LPARAM are pointer-sized.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using BOOL = int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// A window or any other message target: an id from the handle registry, 0 for none.
using HWND = std::uintptr_t;
// A loaded library (see library.h); 0 for none.
using HMODULE = std::uintptr_t;
using HINSTANCE = HMODULE;
// A named or unnamed kernel object (event, mutex, semaphore); 0 for none.
using HANDLE = std::uintptr_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
