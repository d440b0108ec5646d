// The store's handlers of the log-in results (format 14) and of the user name (format 17), and
// the account-information block they fill, which QuoteAccountInfo hands out.
#pragma once

#include "quote/quotetypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

class TQuoteManager;

namespace records {

// The account information: the log-in record LoginServer received (password cleared), then
// the tokens of the accepted log-in as the server sent them, and the user name.
struct TQuoteAccountInfo {
    TQuoteLoginRecord Login;   // 0
    std::int32_t Value2;       // 164: token 2
    std::int32_t Value5;       // 168: token 5
    std::int32_t Value6;       // 172: token 6
    std::int32_t Value7;       // 176: token 7
    std::int32_t Value10;      // 180: token 10
    std::int32_t Value11;      // 184: token 11
    char Text8[16];            // 188: token 8
    char Text15[16];           // 204: token 15
    char Text16[16];           // 220: token 16
    std::int16_t Value17;      // 236: token 17, 2 when absent or 0
    std::int32_t Upgrade;      // 240: token 18 "upgrd=<n>", 0 otherwise
    char UserName[24];         // 244: format 17 "usrna"; emptied by an accepted log-in
};
static_assert(sizeof(TQuoteAccountInfo) == 268);
static_assert(offsetof(TQuoteAccountInfo, Value2) == 164);
static_assert(offsetof(TQuoteAccountInfo, Text8) == 188);
static_assert(offsetof(TQuoteAccountInfo, Value17) == 236);
static_assert(offsetof(TQuoteAccountInfo, Upgrade) == 240);
static_assert(offsetof(TQuoteAccountInfo, UserName) == 244);

} // namespace records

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
