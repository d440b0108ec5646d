// The column vocabulary of the order grids: for every column id of the report grids (orders as
// reported) and of the ticket grids (orders not yet sent) its title (a language text number or a
// fixed text) and its alignment code (0 left, 1 right, 2 centred). Grid layouts store only ids
// and alignment codes, so these two tables are the whole vocabulary of the order grids.
//
// The small text rules that the column cells and the status texts share live here too: quantity
// and amount texts with thousands separators, and the byte rules that count texts on their
// code-page-950 form (four bytes hold two Chinese characters) without ever splitting a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct TReportColumn {
    std::int32_t TitleId; // language text number; 0 when Title holds the title
    const char* Title; // fixed UTF-8 title, or null
    std::int8_t Align; // 0 left, 1 right, 2 centred
};

inline constexpr int ReportColumnCount = 56;

// The column of a report grid id (vGetColumnValueA); null for 39, 50, 53 and ids outside 0-55.
const TReportColumn* ReportColumnA(int id);
// The column of a ticket grid id (vGetColumnValueB); null for the ids a ticket has not.
const TReportColumn* TicketColumnB(int id);

// "--" for 0; otherwise the decimal number with a "," before every group of three digits counted
// from the right (never right after the sign).
std::string GroupedQuantity(std::int64_t quantity);
// The amount text of FormatdbValue: "--" for a value whose integer part and decimals are both
// 0; otherwise the grouped integer part followed by the decimals of the value's shortest
// decimal form. A value between -1 and 0 keeps its minus sign.
std::string GroupedAmount(double value);

// The first `bytes` bytes of a UTF-8 text counted on its code-page-950 form, never splitting a
// character; the rest (what follows those bytes) goes into rest when given. Both in UTF-8.
std::string Cp950Head(std::string_view utf8, std::size_t bytes, std::string* rest = nullptr);
// The length of a UTF-8 text in code-page-950 bytes.
std::size_t Cp950Length(std::string_view utf8);

// A record text of the servers' code page in UTF-8 (ASCII texts are taken as they are).
std::string Utf8Of(std::string_view cp950);
