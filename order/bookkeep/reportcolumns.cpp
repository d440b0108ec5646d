/*
 * Holds the column tables for reports and tickets, and the number and code-page helpers used to
 * build cell texts. The tables are filled at compile time and read through Lookup, which answers
 * null for an id without a column. The text helpers take UTF-8 but measure and cut in
 * code-page-950 bytes.
 */
#include "order/bookkeep/reportcolumns.h"

#include "platform/core/textcodec.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Alignment -1 marks an id without a column. Each table is filled with it first, since a zeroed
// entry would have alignment 0 and pass for a real column.
constexpr TReportColumn None{-1, nullptr, -1};

constexpr std::array<TReportColumn, ReportColumnCount> MakeReportColumns()
{
    std::array<TReportColumn, ReportColumnCount> t{};
    for (auto& c : t)
        c = None;
    // Ids 0, 1, 10 and 11 have titles that depend on settings or the mode; their ids here are
    // the plain ones.
    t[0] = {3301, nullptr, 2};
    t[1] = {103, nullptr, 2};
    t[2] = {104, nullptr, 2};
    t[3] = {105, nullptr, 2};
    t[4] = {106, nullptr, 2};
    t[5] = {107, nullptr, 2};
    t[6] = {108, nullptr, 2};
    t[7] = {109, nullptr, 2};
    t[8] = {110, nullptr, 2};
    t[9] = {111, nullptr, 1};
    t[10] = {3868, nullptr, 2};
    t[11] = {113, nullptr, 2};
    t[12] = {114, nullptr, 1};
    t[13] = {0, "委託數量", 1};
    // Title ids run in step with column ids here: 14 gives 116 and 38 gives 140. The alignments of
    // 21 and 22 are changed after the loop, which would otherwise overwrite them.
    for (int id = 14; id <= 38; ++id)
        t[static_cast<std::size_t>(id)] = {102 + id, nullptr, 1};
    t[21].Align = 2;
    t[22].Align = 2;
    t[40] = {142, nullptr, 2};
    t[41] = {143, nullptr, 0};
    t[42] = {31587, nullptr, 2};
    t[43] = {30385, nullptr, 2};
    t[44] = {33054, nullptr, 2};
    t[45] = {33620, nullptr, 2};
    t[46] = {32499, nullptr, 2};
    t[47] = {0, "錯誤訊息", 2};
    t[48] = {30440, nullptr, 2};
    t[49] = {31166, nullptr, 2};
    t[51] = {0, "即時價位", 2};
    t[52] = {0, "策略單號", 2};
    t[54] = {0, "回報時間", 1};
    t[55] = {0, "原委時間", 1};
    return t;
}

// Uses the same column ids as the report table but fills fewer of them, and some differ: column 1
// has title 3534 instead of 103, and column 53 exists only here.
constexpr std::array<TReportColumn, ReportColumnCount> MakeTicketColumns()
{
    std::array<TReportColumn, ReportColumnCount> t{};
    for (auto& c : t)
        c = None;
    t[0] = {3301, nullptr, 2};
    t[1] = {3534, nullptr, 2};
    t[2] = {104, nullptr, 2};
    t[4] = {106, nullptr, 2};
    t[8] = {110, nullptr, 2};
    t[10] = {112, nullptr, 2};
    t[11] = {300, nullptr, 2};
    t[12] = {114, nullptr, 1};
    t[13] = {0, "委託數量", 1};
    t[22] = {124, nullptr, 2};
    t[41] = {143, nullptr, 0};
    t[45] = {33620, nullptr, 2};
    t[46] = {32499, nullptr, 2};
    t[48] = {30440, nullptr, 2};
    t[49] = {31166, nullptr, 2};
    t[51] = {0, "即時價位", 2};
    t[52] = {0, "策略單號", 2};
    t[53] = {0, "單筆傳送", 2};
    return t;
}

// Being constexpr, a table entry set at an index outside ReportColumnCount stops the build.
constexpr auto ReportColumns = MakeReportColumns();
constexpr auto TicketColumns = MakeTicketColumns();

const TReportColumn* Lookup(const std::array<TReportColumn, ReportColumnCount>& table, int id)
{
    if (id < 0 || id >= ReportColumnCount || table[static_cast<std::size_t>(id)].Align < 0)
        return nullptr;
    return &table[static_cast<std::size_t>(id)];
}

// Digits with a "," before every group of three counted from the right.
std::string Group(std::string_view digits)
{
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For "1234567" a comma goes in where 6 and then 3 digits remain, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

const TReportColumn* ReportColumnA(int id)
{
    return Lookup(ReportColumns, id);
}

const TReportColumn* TicketColumnB(int id)
{
    return Lookup(TicketColumns, id);
}

std::string GroupedQuantity(std::int64_t quantity)
{
    if (quantity == 0)
        return "--";
    // Negating the smallest 64-bit value would overflow, so 1 is added before the sign changes and
    // again afterwards as unsigned.
    const std::uint64_t magnitude =
        quantity < 0 ? static_cast<std::uint64_t>(-(quantity + 1)) + 1 : static_cast<std::uint64_t>(quantity);
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
    (void)ec;
    return (quantity < 0 ? "-" : "") + Group(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

std::string GroupedAmount(double value)
{
    if (!std::isfinite(value))
        return "--";
    // The shortest form that reads back as the same value.
    char shortest[64];
    auto [end, ec] = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::fixed);
    // A very large value does not fit 64 characters in fixed notation; std::to_string then
    // supplies the digits, with six decimals.
    const std::string s = ec == std::errc() ? std::string(shortest, end) : std::to_string(value);
    const std::size_t dot = s.find('.');
    const std::string decimals = dot == std::string::npos ? std::string() : s.substr(dot);
    const double whole = std::trunc(value);
    bool decimalsZero = true;
    for (std::size_t i = 1; i < decimals.size(); ++i)
        decimalsZero = decimalsZero && decimals[i] == '0';
    // Zero and negative zero show "--", while 0.5 keeps its digits.
    if (whole == 0 && decimalsZero)
        return "--";
    std::string integer = s.substr(0, dot);
    const bool negative = !integer.empty() && integer[0] == '-';
    // The sign is taken off before grouping, or "-123456" would become "-,123,456". A value of
    // -1234.5 ends as "-1,234.5".
    if (negative)
        integer.erase(0, 1);
    return (negative ? "-" : "") + Group(integer) + decimals;
}

// Cuts the code-page-950 form and converts both parts back. The rest starts exactly where the head
// ends, so nothing is lost between them even if the head comes out shorter than asked.
std::string Cp950Head(std::string_view utf8, std::size_t bytes, std::string* rest)
{
    const std::string cp = plat::Utf8ToCp950(utf8);
    const std::string head = plat::Cp950CutToWidth(cp, bytes);
    if (rest)
        *rest = plat::Cp950ToUtf8(std::string_view(cp).substr(head.size()));
    return plat::Cp950ToUtf8(head);
}

std::size_t Cp950Length(std::string_view utf8)
{
    return plat::Utf8ToCp950(utf8).size();
}

std::string Utf8Of(std::string_view cp950)
{
    // ASCII bytes are the same in both encodings, so a text without a byte from 0x80 up needs no
    // conversion. The cast is needed because char may be signed.
    for (const char c : cp950)
        if (static_cast<unsigned char>(c) >= 0x80)
            return plat::Cp950ToUtf8(cp950);
    return std::string(cp950);
}
