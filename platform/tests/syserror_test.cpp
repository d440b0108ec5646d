#include "platform/core/syserror.h"

#include <gtest/gtest.h>

#include <utility>

namespace syserror_test {

TEST(SysErrorMessage, TextsForTheNumbersThisLayerSets)
{
    const std::pair<DWORD, const char*> cases[] = {
        {ERROR_SUCCESS, "The operation completed successfully."},
        {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
        {ERROR_ACCESS_DENIED, "Access is denied."},
        {ERROR_DISK_FULL, "There is not enough space on the disk."},
        {ERROR_REQUEST_ABORTED, "The request was aborted."},
        {ERROR_RESOURCE_TYPE_NOT_FOUND, "The specified resource type cannot be found in the image file."},
        {WSAECONNREFUSED, "No connection could be made because the target machine actively refused it."},
        {99999, "Unknown error 99999."},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(SysErrorMessage(code), text) << code;
}

} // namespace syserror_test
