#include "components/exchangetime.h"

#include "platform/core/fileutils.h"
#include "platform/core/folders.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

// The session-table key of each exchange; null where the exchange has none.
const char* ExchangeKey(DEXCH exchange, int subMarket)
{
    switch (exchange) {
    case dexTX:
        return subMarket == 4 ? "T4" : "TX";
    case dexWY:
        return "WY";
    case dexFT:
        return "FT";
    case dexMG:
        return "MG";
    case dexNK:
        return "NK";
    case dexNT:
        return "NT";
    case dexF4:
        return "F4";
    case dexF5:
        return "F5";
    case dexF6:
        return "F6";
    default:
        return nullptr;
    }
}

// The fields of a line: each piece that a comma ends (a last piece without one is no field).
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    for (std::size_t comma = line.find(','); comma != std::string_view::npos; comma = line.find(',', from)) {
        fields.push_back(line.substr(from, comma - from));
        from = comma + 1;
    }
    return fields;
}

std::string_view FieldOf(const std::vector<std::string_view>& fields, int n)
{
    if (n < 1 || n > static_cast<int>(fields.size()))
        return {};
    return fields[n - 1];
}

// An unsigned decimal after optional leading blanks, nothing else; nothing when it is not one.
std::optional<long long> ParseNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9' || value > 100000000000LL)
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// A session time: the first four characters (hhmm) of a start or end field.
std::optional<int> SessionTime(std::string_view field)
{
    const auto value = ParseNumber(field.substr(0, 4));
    if (!value)
        return std::nullopt;
    return static_cast<int>(*value);
}

bool ValidClock(int hhmm)
{
    return hhmm >= 0 && hhmm / 100 <= 24 && hhmm % 100 < 60;
}

// The number of sessions: blanks around it ignored, anything else 0.
int SessionCount(std::string_view field)
{
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
        field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t'))
        field.remove_suffix(1);
    bool negative = false;
    if (!field.empty() && (field.front() == '-' || field.front() == '+')) {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    if (field.empty() || field.front() == ' ')
        return 0;
    const auto value = ParseNumber(field);
    if (!value || *value > 0x7FFFFFFF)
        return 0;
    return negative ? -static_cast<int>(*value) : static_cast<int>(*value);
}

// The field that holds the end of the last of n sessions.
int LastEndField(int sessions)
{
    return static_cast<int>(std::clamp(2LL * sessions + 2, 0LL, 0x7FFFFFFFLL));
}

// Adds a session to a sorted axis, joining it with every range it touches.
void AddRange(std::vector<ttkExchangeTime::TRange>& ranges, int start, int end)
{
    auto inside = [](int t, const ttkExchangeTime::TRange& r) { return t >= r.start && t <= r.end; };
    bool joined = false;
    for (auto& r : ranges) {
        if (inside(start, r) || inside(end, r)) {
            r = {std::min(r.start, start), std::max(r.end, end)};
            joined = true;
            break;
        }
    }
    if (!joined) {
        auto at = std::find_if(ranges.begin(), ranges.end(), [&](const auto& r) { return r.start > start; });
        ranges.insert(at, {start, end});
    }
    // A join may move a range's start before its neighbour's: keep the axis sorted, then fold
    // every range that reaches into the next one.
    std::stable_sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    for (std::size_t i = 0; i + 1 < ranges.size();) {
        auto& cur = ranges[i];
        const auto& next = ranges[i + 1];
        if (inside(next.start, cur) || inside(next.end, cur)) {
            cur = {std::min(cur.start, next.start), std::max(cur.end, next.end)};
            ranges.erase(ranges.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else {
            ++i;
        }
    }
}

} // namespace

ttkExchangeTime::ttkExchangeTime()
{
    read_file_extreme(kDefaultTable);
}

std::vector<std::string> ttkExchangeTime::BuiltInTable()
{
    return {
        "#exMarket, Section, sTime1, eTime1, sTime2, eTime2,Timer",
        "TX,1,090000,133359,273,",
        "FT,1,084500,134559,300,",
        "WY,1,090000,133359,273,",
        "MG,1,084500,134559,300,",
        "NK,2,075500,101500,111500,142559,330,",
        "NT,2,080000,101500,111500,141559,315,",
        "T4,1,090000,150059,375,",
        "F4,1,084500,161559,450,",
        "F5,1,080000,161559,495,",
        "F6,1,084500,181559,570,",
    };
}

bool ttkExchangeTime::read_file_extreme(const std::string& relativePath)
{
    lines_ = BuiltInTable();
    // The table is looked for under the application root only.
    const std::optional<std::string> path = plat::SafeJoin(plat::AppRoot(), relativePath);
    if (!path)
        return false;
    if (!FileExists(*path))
        return true;
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return false;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return false;
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t stop = text.find_first_of("\r\n", from);
        if (stop == std::string::npos)
            stop = text.size();
        lines.emplace_back(text, from, stop - from);
        if (stop < text.size() && text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n')
            ++stop;
        from = stop + 1;
    }
    lines_ = std::move(lines);
    return true;
}

std::string ttkExchangeTime::extract_string(DEXCH exchange, int subMarket) const
{
    const char* key = type_.empty() ? ExchangeKey(exchange, subMarket) : type_.c_str();
    if (!key) {
        // No key: the line of the exchange's number.
        const std::size_t index = static_cast<std::size_t>(exchange);
        return index < lines_.size() ? lines_[index] : std::string();
    }
    const std::string_view wanted(key);
    for (const std::string& line : lines_)
        if (std::string_view(line).substr(0, 2) == wanted)
            return line;
    return {};
}

std::string ttkExchangeTime::extract_substr(const std::string& line, int n)
{
    if (n < 1)
        return {};
    // Field n starts after the (n-1)th comma and needs a comma after it.
    std::size_t from = 0;
    for (int i = 1; i < n; ++i) {
        const std::size_t comma = line.find(',', from);
        if (comma == std::string::npos)
            return {};
        from = comma + 1;
    }
    const std::size_t comma = line.find(',', from);
    if (comma == std::string::npos)
        return {};
    return line.substr(from, comma - from);
}

int ttkExchangeTime::extract_section(DEXCH exchange, int subMarket) const
{
    const std::string line = extract_string(exchange, subMarket);
    if (line.empty())
        return 0;
    return SessionCount(extract_substr(line, 2));
}

bool ttkExchangeTime::exchangeTimeChanged(SymbolPointer first, SymbolPointer second) const
{
    if (first != saved1_ || second != saved2_)
        return true;
    return (first && first->exchange != savedExchange1_) || (second && second->exchange != savedExchange2_);
}

void ttkExchangeTime::saveExchangeTime(SymbolPointer first, SymbolPointer second)
{
    saved1_ = first;
    saved2_ = second;
    savedExchange1_ = first ? first->exchange : dexNone;
    savedExchange2_ = second ? second->exchange : dexNone;
}

bool ttkExchangeTime::MergeTime(SymbolPointer first, SymbolPointer second)
{
    if (!exchangeTimeChanged(first, second))
        return mergeError_.empty();
    std::vector<TRange> next;
    std::string error;
    for (SymbolPointer symbol : {first, second}) {
        if (!symbol || symbol->exchange == dexNone || !error.empty())
            continue;
        const std::string line = extract_string(symbol->exchange, symbol->subMarket);
        const int sessions = line.empty() ? 0 : SessionCount(extract_substr(line, 2));
        const std::vector<std::string_view> fields = SplitFields(line);
        for (int k = 1; k <= sessions; ++k) {
            const std::string_view startField = FieldOf(fields, 2 * k + 1);
            const std::string_view endField = FieldOf(fields, 2 * k + 2);
            const auto start = SessionTime(startField);
            const auto end = SessionTime(endField);
            if (!start || !end) {
                error = "'" + std::string(!start ? startField : endField) + "' is not a session time in \"" +
                    line.substr(0, 80) + "\"";
                break;
            }
            // The axis counts minutes forward within one day.
            if (!ValidClock(*start) || !ValidClock(*end) || *start > *end) {
                error = "session " + std::string(startField) + "-" + std::string(endField) + " is no time span in \"" +
                    line.substr(0, 80) + "\"";
                break;
            }
            AddRange(next, *start, *end);
        }
    }
    // A time in a break counts back from the next session's start, so a break is never longer
    // than the sessions before it; a table that makes one is refused (its counts would fall
    // before the axis).
    int before = 0;
    for (std::size_t i = 0; error.empty() && i < next.size(); ++i) {
        if (i > 0 && minutesOfDay(next[i].start) - minutesOfDay(next[i - 1].end) > before) {
            char text[96];
            std::snprintf(text, sizeof text, "the break %04d-%04d is longer than the sessions before it",
                          next[i - 1].end, next[i].start);
            error = text;
        }
        before += minutesBetween(next[i].start, next[i].end);
    }
    if (error.empty())
        ranges_ = std::move(next);
    else
        ranges_.clear();
    mergeError_ = error;
    saveExchangeTime(first, second);
    return error.empty();
}

int ttkExchangeTime::get_count_after_start(int time) const
{
    if (ranges_.empty())
        return 0;
    const int t = toHourMinute(time);
    if (t < ranges_.front().start || t > ranges_.back().end)
        return -1;
    int sum = 0;
    for (const TRange& r : ranges_) {
        if (r.end >= t)
            return sum + minutesOfDay(t) - minutesOfDay(r.start);
        sum += minutesBetween(r.start, r.end);
    }
    return -1;
}

int ttkExchangeTime::get_minutes() const
{
    int sum = 0;
    for (const TRange& r : ranges_)
        sum += minutesBetween(r.start, r.end);
    return sum;
}

double ttkExchangeTime::getMinuteOfPixel(int width) const
{
    const int minutes = get_minutes();
    return minutes == 0 ? 0.0 : static_cast<double>(width) / minutes;
}

int ttkExchangeTime::get_time_by_count(int count) const
{
    for (const TRange& r : ranges_) {
        const int length = minutesBetween(r.start, r.end);
        if (count - length <= 0) {
            const int s = count + r.start % 100;
            return (r.start / 100 + s / 60) * 100 + s % 60;
        }
        count -= length;
    }
    return 0;
}

bool ttkExchangeTime::xxisHeadTailTime(int time) const
{
    return !ranges_.empty() && (time == ranges_.front().start || time == ranges_.back().end);
}

bool ttkExchangeTime::SymbolLine(SymbolPointer symbol, std::string& line, int& sessions) const
{
    if (!symbol || symbol->exchange == dexNone)
        return false;
    line = extract_string(symbol->exchange, symbol->subMarket);
    sessions = line.empty() ? 0 : SessionCount(extract_substr(line, 2));
    return sessions != 0;
}

bool ttkExchangeTime::getSymbolHeadTailTime(SymbolPointer symbol, int& head, int& tail) const
{
    std::string line;
    int n = 0;
    if (!SymbolLine(symbol, line, n))
        return false;
    const auto h = SessionTime(extract_substr(line, 3));
    const auto t = SessionTime(extract_substr(line, LastEndField(n)));
    if (!h || !t)
        return false;
    head = *h;
    tail = *t;
    return true;
}

int ttkExchangeTime::getSymbolTimeEnd(SymbolPointer symbol) const
{
    std::string line;
    int n = 0;
    if (!SymbolLine(symbol, line, n))
        return 0;
    return SessionTime(extract_substr(line, LastEndField(n))).value_or(0);
}

bool ttkExchangeTime::isSymbolTimeOut(SymbolPointer symbol, int time) const
{
    std::string line;
    int n = 0;
    if (!SymbolLine(symbol, line, n))
        return false;
    const auto end = ParseNumber(extract_substr(line, LastEndField(n)));
    return end && *end < time;
}
