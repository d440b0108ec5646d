// The run-time library's exception classes. They live in the core shared library so that a
// class thrown in one library is caught by type in another (one type identity per process).
#pragma once

#include "platform/core/export.h"

#include <exception>
#include <string>

class PLAT_API Exception : public std::exception {
public:
    explicit Exception(std::string message = {});
    ~Exception() override;

    // The text as UTF-8.
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    const char* what() const noexcept override;

private:
    std::string message_;
};

// Silent exception: unwinds without a message box ("Operation aborted").
class PLAT_API EAbort : public Exception {
public:
    explicit EAbort(std::string message = "Operation aborted");
    ~EAbort() override;
};

class PLAT_API EConvertError : public Exception {
public:
    using Exception::Exception;
    ~EConvertError() override;
};

class PLAT_API EStreamError : public Exception {
public:
    using Exception::Exception;
    ~EStreamError() override;
};

class PLAT_API EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
    // A file that could not be opened or written, with the system's error number (errno).
    EFOpenError(std::string message, std::string fileName, int errorCode, bool creating = false);
    ~EFOpenError() override;
    // The error of a file that could not be opened (creating: created or written), told in the
    // user's words with its reason.
    static EFOpenError Of(const std::string& fileName, int errorCode, bool creating);

    const std::string& FileName() const noexcept { return fileName_; }
    int ErrorCode() const noexcept { return errorCode_; }
    bool Creating() const noexcept { return creating_; }

private:
    std::string fileName_;
    int errorCode_ = 0;
    bool creating_ = false;
};

namespace plat {
// Why a file or folder could not be read or written (a write when writing), as the user reads it.
PLAT_API std::string FileErrorReason(int errorCode, bool writing);
} // namespace plat

class PLAT_API EReadError : public EStreamError {
public:
    explicit EReadError(std::string message = "Stream read error");
    ~EReadError() override;
};

class PLAT_API EWriteError : public EStreamError {
public:
    explicit EWriteError(std::string message = "Stream write error");
    ~EWriteError() override;
};

class PLAT_API EListError : public Exception {
public:
    using Exception::Exception;
    ~EListError() override;
};

class PLAT_API EInvalidOperation : public Exception {
public:
    using Exception::Exception;
    ~EInvalidOperation() override;
};

class PLAT_API EOutOfMemory : public Exception {
public:
    explicit EOutOfMemory(std::string message = "Out of memory");
    ~EOutOfMemory() override;
};

// Throws EAbort.
[[noreturn]] PLAT_API void Abort();
