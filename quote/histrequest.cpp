/*
 * Turns a window's history request and the state of the stored record into one text frame for the
 * server, or into an empty string. It first decides whether anything has to be fetched, then
 * derives the date range from the record's newest entry and the exchange's dates, and lets the
 * record kind adjust the start and add options. Nothing is kept between calls; the result depends
 * on the three arguments alone.
 */
#include "quote/histrequest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Days of history asked for when the request names no count: bars counted back, or years of
// bars written as yyyymmdd differences.
std::int32_t Span(int kind, std::int32_t count)
{
    // Kinds 5 to 8 share the spans of 1 to 4. Multiplying by 10000 moves a count into the year
    // digits, so 3 becomes 30000 and 20240115 - 30000 = 20210115.
    switch (kind) {
    case 1:
    case 5:
        return count ? count : 2000;
    case 2:
    case 6:
        return count ? count * 10000 : 100000;
    case 3:
    case 7:
        return count ? count * 10000 : 150000;
    case 4:
    case 8:
        return count ? count * 10000 : 200000;
    default:
        return 1000;
    }
}

} // namespace

std::string BuildHistoryRequest(const records::THistRequest& q, const THistoryTarget& r, const THistoryContext& c)
{
    const bool reload = (q.Flags & hrReload) != 0;
    bool need = r.Flags == 0 || (r.Flags & HistReleased) != 0;
    if ((q.Flags & hrMargin) && (r.Kind == 2 || r.Kind == 6) && c.MarginWithoutData)
        need = true;
    // A tick record whose LastTime is 0xFFFFFFFF does not count as empty here, since both fields
    // must be zero.
    if (r.Kind == 0 && r.LastDate == 0 && r.LastTime == 0)
        need = true;
    if (!need && !reload)
        return {};

    // Signed as on the wire ("%08d"): a date difference below zero is sent as it comes out.
    std::int32_t startDate = static_cast<std::int32_t>(r.LastDate);
    // Cast directly, 0xFFFFFFFF would become -1 and print as a negative time.
    std::int32_t startTime = r.LastTime == 0xFFFFFFFFu ? 0 : static_cast<std::int32_t>(r.LastTime);
    std::int32_t endDate;
    if (c.HasExchange && r.Kind == 0) {
        if (startDate == 0) {
            startDate = static_cast<std::int32_t>(c.TradeDate);
            startTime = 0;
        }
        endDate = static_cast<std::int32_t>(c.ValidDate);
    } else {
        // The maximum keeps the range from ending before it starts when the record is newer than
        // the exchange's date.
        endDate = c.HasExchange ? std::max(static_cast<std::int32_t>(c.ValidDate), startDate) : startDate;
    }
    // Must come before the switch, which derives missing start dates from endDate.
    if (endDate == 0)
        endDate = static_cast<std::int32_t>(c.CurrentDate);
    const std::int32_t endTime = 235959;
    const std::int32_t span = Span(r.Kind, static_cast<std::int32_t>(HistRequestCount(q.Flags)));

    std::string extra;
    switch (r.Kind) {
    case 0:
        if (startDate == 0) {
            startDate = endDate;
            startTime = 0;
        }
        if (!(q.Flags & hrNoMinuteTick) && c.EnableMinTick != 0)
            extra += "mtck=" + std::to_string(c.EnableMinTick) + ",";
        extra += "tckflag=1,";
        break;
    case 1:
    case 5:
        // Here the time field carries the number of bars, not hhmmss: a count of 500 prints as
        // 000500, and no count as 002000. Otherwise the request continues from the newest stored
        // entry.
        if (startDate == 0 || (q.Flags & hrFromStart)) {
            startDate = 16600001;
            startTime = span;
        }
        break;
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
        // With endDate 20240115, kind 2 and no count, the start is 20140115. A record that already
        // has a date keeps it as the start.
        if (startDate == 0)
            startDate = endDate - span; // yyyymmdd arithmetic: whole years back
        if (q.Flags & hrMargin)
            extra += "rdkarg=2,";
        break;
    default:
        break;
    }

    // Code may fill all 20 bytes without a terminator; the extra zero byte ends it for "%s".
    char code[sizeof r.Code + 1] = {};
    std::memcpy(code, r.Code, sizeof r.Code);
    char text[192];
    int n;
    // 0xFFFF means no sub-exchange; any other value is written twice, as a plain field and as
    // sexc.
    if (r.SubExchange == 0xFFFF)
        n = std::snprintf(text, sizeof text, "%s,%d,%d,%08d,%06d,%08d,%06d,%s", code, r.Kind + 10, r.Period, startDate,
                          startTime, endDate, endTime, extra.c_str());
    else
        n = std::snprintf(text, sizeof text, "%s,%d,%d,%08d,%06d,%08d,%06d,%d,sexc=%d,drwm=1,%s", code, r.Kind + 10,
                          r.Period, startDate, startTime, endDate, endTime, r.SubExchange, r.SubExchange,
                          extra.c_str());
    // snprintf returns the length it wanted, so 192 or more means the text was cut. The caller
    // gets the same empty string as when nothing is needed.
    if (n <= 0 || n >= static_cast<int>(sizeof text))
        return {};
    std::string frame;
    frame += static_cast<char>(0xFF);
    frame += static_cast<char>(2);
    frame += static_cast<char>(r.Exchange & 0xFF);
    frame.append(text, static_cast<std::size_t>(n));
    frame += static_cast<char>(0xEF);
    frame += static_cast<char>(0xFE);
    return frame;
}
