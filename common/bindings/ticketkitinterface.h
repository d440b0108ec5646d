// Binding of TicketKit, the order tickets library, loaded through the host from the CommonLib
// folder only when the file is there.
#pragma once

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/libraryinterface.h"

namespace ticketkit {
#define VN_LIST "common/bindings/ticketkit_exports.def"
#define VN_EACH VN_DECLARE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
} // namespace ticketkit

class TTicketKitInterface {
public:
    static constexpr const char* LibraryFile = "TicketKit.dll";

    TTicketKitInterface();
    ~TTicketKitInterface();

    TTicketKitInterface(const TTicketKitInterface&) = delete;
    TTicketKitInterface& operator=(const TTicketKitInterface&) = delete;

    HMODULE Handle() const { return FHandle; }

private:
    HMODULE FHandle = 0;
};
