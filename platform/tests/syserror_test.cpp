/*
 * Checks that system and socket error numbers give fixed Chinese texts, and that a number with no
 * text of its own, such as 99999, gives a general message that includes the number.
 */
#include "platform/core/syserror.h"

#include <gtest/gtest.h>

#include <utility>

namespace syserror_test {

TEST(SysErrorMessage, TextsForTheNumbersThisLayerSets)
{
    const std::pair<DWORD, const char*> cases[] = {
        {ERROR_SUCCESS, "操作順利完成。"},
        {ERROR_FILE_NOT_FOUND, "系統找不到指定的檔案。"},
        {ERROR_ACCESS_DENIED, "存取被拒。"},
        {ERROR_DISK_FULL, "磁碟空間不足。"},
        {ERROR_REQUEST_ABORTED, "要求已中止。"},
        {ERROR_RESOURCE_TYPE_NOT_FOUND, "在映像檔中找不到指定的資源類型。"},
        {WSAECONNREFUSED, "主機拒絕連線，伺服器可能尚未啟動或暫停服務。"},
        {99999, "未知的錯誤 99999。"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(SysErrorMessage(code), text) << code;
}

} // namespace syserror_test
