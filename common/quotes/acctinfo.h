// TAcctInfo: the quote log-in account record as the boards read it. The record is PriceLink's
// (QuoteAccountInfo, read between OpenAcctInfo and CloseAcctInfo); the wrapper only copies the
// texts out, so it can go as soon as they are read.
#pragma once

#include <string>

namespace records {
struct TQuoteLoginRecord;
} // namespace records

class TAcctInfo {
public:
    explicit TAcctInfo(const records::TQuoteLoginRecord* record);

    // The user id (offset 0), the software name (offset 120) and the company id (offset 144),
    // each up to its NUL or the end of its field; "" without record.
    std::string UserId() const;
    std::string SoftwareName() const;
    std::string CompanyId() const;

private:
    const records::TQuoteLoginRecord* record_;
};
