#include "platform/core/exceptions.h"

#include <utility>

Exception::Exception(std::string message) : message_(std::move(message)) { }
Exception::~Exception() = default;
const char* Exception::what() const noexcept
{
    return message_.c_str();
}

EAbort::EAbort(std::string message) : Exception(std::move(message)) { }
EAbort::~EAbort() = default;
EConvertError::~EConvertError() = default;
EStreamError::~EStreamError() = default;
EFOpenError::EFOpenError(std::string message, std::string fileName, int errorCode)
    : EStreamError(std::move(message)), fileName_(std::move(fileName)), errorCode_(errorCode)
{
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
