// Small helpers the confirmation ticket's sources share: symbol keys, BookKeep's formatted texts
// and the ticket's date texts.
#pragma once

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/records/codepagetext.h"
#include "common/records/recordtypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace ticketkit {

// Where the ticket reads the order kind in a ten-character compound code, counted from 0: the
// order form writes "I", the day-trade flag, "0", two blanks, the open/close code, the order
// class or strategy digit, the combination code ("00" or "01") and the spread mark.
inline constexpr std::size_t kOpenCloseAt = 5;
inline constexpr std::size_t kOrderClassAt = 6;

inline records::TSymbolKey SymbolKey(std::int16_t exchange, std::int16_t subExchange, const std::string& code)
{
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = static_cast<std::uint16_t>(subExchange);
    records::PutField(key.sno, code);
    return key;
}

// A text of BookKeep's formatters, empty when the formatter gives none.
template <typename Call>
std::string BookText(Call&& call)
{
    char buffer[BookKeepTextCapacity] = {};
    const char* text = call(buffer);
    return text ? std::string(text) : std::string();
}

// A date as "MM/DD", "--" for none.
inline std::string DateText(std::uint32_t yyyymmdd)
{
    if (yyyymmdd == 0)
        return "--";
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u", (yyyymmdd / 100) % 100, yyyymmdd % 100);
    return text;
}

// A date through BookKeep's TransDateTime with "/"; missing when BookKeep does not offer it.
inline std::string SlashDate(std::uint32_t date, const std::string& missing)
{
    return bookkeep::TransDateTime
        ? BookText([&](char* buffer) { return bookkeep::TransDateTime(static_cast<std::int32_t>(date), '/', buffer); })
        : missing;
}

} // namespace ticketkit
