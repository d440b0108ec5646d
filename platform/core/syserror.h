// The Windows error numbers of the file, update and version-resource routines beyond the common
// ones of lasterror.h, and the system's message text for an error number.
#pragma once

#include "platform/core/export.h"
#include "platform/core/lasterror.h"

#include <string>

inline constexpr DWORD ERROR_BAD_FORMAT = 11;
inline constexpr DWORD ERROR_INVALID_DATA = 13;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_REQUEST_ABORTED = 1235;
inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

// The system's message for an error number, as shown to the user ("系統找不到指定的檔案。"); a
// number without a text of its own gives "未知的錯誤 <n>。".
PLAT_API std::string SysErrorMessage(DWORD code);
