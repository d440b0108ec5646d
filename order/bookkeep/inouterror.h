// The failure of a file that cannot be read as what it should be (its message is the path).
#pragma once

#include "platform/core/exceptions.h"

class EInOutError : public Exception {
public:
    using Exception::Exception;
};
