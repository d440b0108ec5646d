/*
 * Checks that the last error is kept per thread.
 */
#include "platform/core/lasterror.h"

#include <gtest/gtest.h>

#include <thread>

namespace lasterror_test {

TEST(LastError, IsPerThread)
{
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    // Starts at 1, so the 0 expected below must come from the new thread's own read.
    DWORD seenInOther = 1;
    std::thread([&] {
        seenInOther = GetLastError();
        SetLastError(WSAECONNRESET);
    }).join();
    EXPECT_EQ(seenInOther, 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

} // namespace lasterror_test
