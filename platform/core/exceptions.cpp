/*
 * Implements the exception classes and builds the user-visible text for file errors.
 * EFOpenError::Of joins the file name with the reason from plat::FileErrorReason and also keeps
 * the raw error number, so a handler can show the message or branch on the cause.
 */
#include "platform/core/exceptions.h"

#include <cerrno>
#include <cstring>
#include <utility>

Exception::Exception(std::string message) : message_(std::move(message)) { }
// Defining the destructors out of line places the virtual tables and type information in this
// library, which catching by type across libraries relies on.
Exception::~Exception() = default;
// The pointer stays valid only until SetMessage is called or the exception is destroyed.
const char* Exception::what() const noexcept
{
    return message_.c_str();
}

EAbort::EAbort(std::string message) : Exception(std::move(message)) { }
EAbort::~EAbort() = default;
EConvertError::~EConvertError() = default;
EStreamError::~EStreamError() = default;
EFOpenError::EFOpenError(std::string message, std::string fileName, int errorCode, bool creating)
    : EStreamError(std::move(message)), fileName_(std::move(fileName)), errorCode_(errorCode), creating_(creating)
{
}

EFOpenError EFOpenError::Of(const std::string& fileName, int errorCode, bool creating)
{
    // For "a.txt", EACCES and creating, the text is 無法寫入檔案 "a.txt"：沒有寫入權限.
    const std::string text = std::string(creating ? "無法寫入檔案 \"" : "無法開啟檔案 \"") + fileName + "\"：" +
        plat::FileErrorReason(errorCode, creating);
    return EFOpenError(text, fileName, errorCode, creating);
}

std::string plat::FileErrorReason(int errorCode, bool writing)
{
    switch (errorCode) {
    case ENOSPC:
    case EDQUOT:
        return "磁碟空間不足";
    case EACCES:
    case EPERM:
        return writing ? "沒有寫入權限" : "沒有讀取權限";
    case EROFS:
        return "磁碟或資料夾為唯讀";
    case ENOENT:
    case ENOTDIR:
        return writing ? "資料夾不存在" : "檔案不存在";
    case EISDIR:
        return "同名的資料夾佔用了這個檔名";
    case EIO:
        return writing ? "磁碟寫入錯誤" : "磁碟讀取錯誤";
    case EMFILE:
    case ENFILE:
        return "開啟的檔案過多";
    case 0:
        return "不明原因";
    // An unlisted number stays in the text beside the system's description, so the cause can still
    // be identified.
    default:
        return "系統錯誤 " + std::to_string(errorCode) + "（" + std::strerror(errorCode) + "）";
    }
}

EFOpenError::~EFOpenError() = default;
EReadError::EReadError(std::string message) : EStreamError(std::move(message)) { }
EReadError::~EReadError() = default;
EWriteError::EWriteError(std::string message) : EStreamError(std::move(message)) { }
EWriteError::~EWriteError() = default;
EListError::~EListError() = default;
EInvalidOperation::~EInvalidOperation() = default;
EOutOfMemory::EOutOfMemory(std::string message) : Exception(std::move(message)) { }
EOutOfMemory::~EOutOfMemory() = default;

void Abort()
{
    throw EAbort();
}
