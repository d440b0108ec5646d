// TBackServer: one channel of named text blocks exchanged with the broker's back-office server
// through the order link. BrokerLink owns every channel (MakeBackServerData) and keeps it until it
// is destroyed; modules write their request into Outgoing, ask BrokerLink to send it, and after
// the answer notice read Count and Received under Lock. Received holds the answer items one after
// another, each an int32 length followed by that many bytes.
#pragma once

#include "platform/core/namedlock.h"
#include "platform/core/streams.h"

#include <cstdint>
#include <string>

namespace records {

struct AccountRecord;

struct TBackServer {
    const TNamedLock* Lock = nullptr; // the kernel's "VADE_ECHOMSG", shared by all channels
    AccountRecord* Account = nullptr;
    std::string Name; // tag 405, code page 950
    std::string ContentType = "TextPlain"; // tag 406 of the last answer piece
    std::int32_t Count = 0; // items in Received
    TMemoryStream Outgoing; // the request text
    TMemoryStream Received; // the answer items
    TMemoryStream Assembly; // the pieces of the item being received
};

} // namespace records
