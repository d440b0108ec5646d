// Why a file or folder could not be read or written, as the Chinese the user reads.
#pragma once

#include <string>

// The reason for a system error number (errno) of a read, or of a write when writing.
std::string FileErrorReason(int errorCode, bool writing);
