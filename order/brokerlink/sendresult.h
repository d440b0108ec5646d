// What became of an order the link was asked to send, inside the link; the numbers the exports
// answer (1 to 9 for a new order, 101 to 111 for a change or cancel) are made from it only where
// the kernel answers its callers.
#pragma once

#include <cstdint>
#include <string>

namespace ordersend {

enum class TOrderSendResult {
    Queued,
    // A new order's own refusals.
    NoAccountKey, // no account given
    NoTicket, // no ticket given
    UnknownAccount, // the account is not one of the log-in's
    // A change's or cancel's own refusals.
    NoEntry, // no order entry given
    NoRequest, // no change request given
    BadFunction, // the request is neither a change nor a cancel
    NoEntryAccount, // the entry has no account
    NoEntryRecord, // the entry has no main record
    // Both.
    AccountBarred, // the account or the leader may not order
    TicketRefused, // the ticket cannot be written
    NoSigningTexts, // the texts to sign cannot be built
    SignedRefused, // signed, but the send queue did not take it
    SigningFailed, // the signer gave no signature
    UnsignedRefused, // the send queue did not take the unsigned order
};

// OpenNewOrder's answer: 0 queued, 1 to 9 refused.
std::int32_t NewOrderCode(TOrderSendResult result);
// RecoverOrder's answer: 0 queued, 101 to 111 refused.
std::int32_t RecoverOrderCode(TOrderSendResult result);

// One command for the send queue: the body and, for a signed one, its signature block (null
// members are left out of the envelope).
struct TOutgoingCommand {
    const char* Body = nullptr;
    const char* Signature = nullptr;
    const char* SentCopy = nullptr;
    const char* FieldNames = nullptr;
    const char* CaCode = nullptr;
    const char* CertText = nullptr;
    bool Log = true; // written to the send log
    // An order's serial number: its pending record is marked when the command is dropped unsent.
    std::string ClientKey;
};

} // namespace ordersend
