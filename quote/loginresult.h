// The store's handlers of the log-in results (format 14) and of the user name (format 17), and
// the account-information block they fill (records::TQuoteAccountInfo), which QuoteAccountInfo
// hands out.
#pragma once

#include "common/records/quoterecords.h"

#include <cstdint>
#include <string>

class TQuoteManager;

// The tokens of an accepted log-in ("," separated as strtok takes them: empty items do not
// count) into the account information; returns token 9, the server's date (0 when absent).
std::uint32_t ApplyLoginAcceptance(records::TQuoteAccountInfo& info, const std::string& text);

// Format 14, after the kernel's part: subtypes 1 to 11 join the echo list (the notice carries
// the index), 25 fills the account information and sets every exchange-class entry to 999 (not
// confirmed yet). Returns 1 for an acceptance, else 0.
int LoginResultFormat(TQuoteManager& store, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                      std::uint32_t n);
// Format 17: subtype 2 carries "usrna" in a list delimited by 0x01. Returns 1.
int UserNameFormat(TQuoteManager& store, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                   std::uint32_t n);
