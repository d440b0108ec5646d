/*
 * Copies fixed-size text fields out of a log-in record, giving empty strings without one.
 */
#include "common/quotes/acctinfo.h"

#include "common/records/quoterecords.h"

#include <cstddef>
#include <cstring>

namespace {

// The search stops at N, so a field filled to its last byte yields N characters.
template <std::size_t N>
std::string FieldText(const char (&field)[N])
{
    const void* end = std::memchr(field, 0, N);
    return std::string(field, end ? static_cast<const char*>(end) - field : N);
}

} // namespace

// The record's layout is fixed from outside; a shifted field stops the build.
static_assert(offsetof(records::TQuoteLoginRecord, Software) == 120);
static_assert(offsetof(records::TQuoteLoginRecord, Company) == 144);

TAcctInfo::TAcctInfo(const records::TQuoteLoginRecord* record) : record_(record) { }

std::string TAcctInfo::UserId() const
{
    return record_ ? FieldText(record_->UserId) : std::string();
}

std::string TAcctInfo::SoftwareName() const
{
    return record_ ? FieldText(record_->Software) : std::string();
}

std::string TAcctInfo::CompanyId() const
{
    return record_ ? FieldText(record_->Company) : std::string();
}
