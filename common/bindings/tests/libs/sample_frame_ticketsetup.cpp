// Stand-in for TicketSetup, the order configuration dialog's library: OrderSetupExec notes the
// call it receives for the test to read.
#include "common/bindings/bindingmacros.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <string>

class TComponent;

namespace {
std::string LastCall;
}

VN_MODULE_API void OrderSetupExec(BYTE mode, TComponent* owner, TComponent* item)
{
    LastCall = std::to_string(mode) + "|" + std::to_string(reinterpret_cast<std::uintptr_t>(owner)) + "|" +
        std::to_string(reinterpret_cast<std::uintptr_t>(item));
}

// "mode|owner|item" of the last OrderSetupExec call, empty before any.
VN_MODULE_API const char* TicketSetupLastCall()
{
    return LastCall.c_str();
}
