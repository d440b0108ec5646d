#include "platform/core/datetime.h"

#include "platform/core/exceptions.h"
#include "platform/core/sysutils.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>

namespace {

constexpr std::int64_t kMsPerDay = 86400000;

// NaN when no fixed "now" is set.
std::atomic<double> g_fixedNow{std::numeric_limits<double>::quiet_NaN()};
// Days from 1899-12-30 back to 1970-01-01.
constexpr std::int64_t kUnixDelta = 25569;

std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// Whole days (counted toward zero) and the milliseconds of the day, rounded to the
// millisecond as the date parts are decoded.
struct Split {
    std::int64_t days;
    std::int64_t ms;
};

Split SplitDateTime(TDateTime dt)
{
    // Outside 0001-01-01 .. 9999-12-31 (or a NaN no-value mark) there is no date to decode.
    if (!(dt > -693594.0 && dt < 2958466.0))
        throw EConvertError("Invalid date and time value");
    // The day is split off first and only the time of day is rounded: rounding the whole value
    // moved a negative date's last half millisecond two days back instead of to the next midnight.
    const double whole = std::trunc(dt);
    auto days = static_cast<std::int64_t>(whole);
    auto ms = static_cast<std::int64_t>(std::nearbyint(std::fabs(dt - whole) * static_cast<double>(kMsPerDay)));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++days;
    }
    // The last half millisecond of 9999-12-31 stays on that day: there is no later date to give.
    constexpr std::int64_t kLastDay = 2958465;
    if (days > kLastDay) {
        days = kLastDay;
        ms = kMsPerDay - 1;
    }
    return {days, ms};
}

// The whole part carries the sign; the time of day always counts forward from it.
TDateTime Compose(TDateTime date, TDateTime time)
{
    return date < 0 ? date - time : date + time;
}

[[noreturn]] void DateEncodeError()
{
    throw EConvertError("Invalid argument to date encode");
}

// ---- FormatDateTime ----

void AppendNumber(std::string& out, int value, int digits)
{
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < digits)
        s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    out += s;
}

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view prefix)
{
    if (s.size() - at < prefix.size())
        return false;
    for (size_t k = 0; k < prefix.size(); ++k) {
        char a = s[at + k];
        if (a >= 'a' && a <= 'z')
            a = static_cast<char>(a - 32);
        char b = prefix[k];
        if (b >= 'a' && b <= 'z')
            b = static_cast<char>(b - 32);
        if (a != b)
            return false;
    }
    return true;
}

struct DateParts {
    int year, month, day, hour, min, sec, msec, dayOfWeek;
};

void AppendFormat(std::string& out, std::string_view f, const DateParts& p, TDateTime dt, int level)
{
    if (level >= 2)
        return;
    const auto& fs = FormatSettings();
    char lastToken = ' ';
    bool use12Hour = false;
    size_t i = 0;
    auto count = [&](char starter) {
        const size_t start = i - 1;
        while (i < f.size() && f[i] == starter)
            ++i;
        return static_cast<int>(i - start);
    };
    while (i < f.size()) {
        const char starter = f[i++];
        char token = starter;
        if (token >= 'a' && token <= 'z')
            token = static_cast<char>(token - 32);
        if (token >= 'A' && token <= 'Z') {
            if (token == 'M' && lastToken == 'H')
                token = 'N';
            lastToken = token;
        }
        switch (token) {
        case 'Y': {
            const int n = count(starter);
            if (n <= 2)
                AppendNumber(out, p.year % 100, 2);
            else
                AppendNumber(out, p.year, 4);
            break;
        }
        case 'M': {
            const int n = count(starter);
            if (n <= 2)
                AppendNumber(out, p.month, n);
            else if (n == 3)
                out += fs.ShortMonthNames[p.month - 1];
            else
                out += fs.LongMonthNames[p.month - 1];
            break;
        }
        case 'D': {
            const int n = count(starter);
            if (n <= 2)
                AppendNumber(out, p.day, n);
            else if (n == 3)
                out += fs.ShortDayNames[p.dayOfWeek - 1];
            else if (n == 4)
                out += fs.LongDayNames[p.dayOfWeek - 1];
            else if (n == 5)
                AppendFormat(out, fs.ShortDateFormat, p, dt, level + 1);
            else
                AppendFormat(out, fs.LongDateFormat, p, dt, level + 1);
            break;
        }
        case 'H': {
            const int n = count(starter);
            // An am/pm marker later in the format (before the next hour) means a 12-hour clock.
            // Text in quotes is literal: an "h" or an "a" inside it is neither an hour nor a marker.
            char quote = 0;
            for (size_t k = i; k < f.size(); ++k) {
                const char c = f[k];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '\'' || c == '"') {
                    quote = c;
                } else if (c == 'a' || c == 'A') {
                    if (StartsWithNoCase(f, k, "AM/PM") || StartsWithNoCase(f, k, "A/P") ||
                        StartsWithNoCase(f, k, "AMPM"))
                        use12Hour = true;
                    break;
                } else if (c == 'h' || c == 'H') {
                    break;
                }
            }
            int h = p.hour;
            if (use12Hour) {
                if (h == 0)
                    h = 12;
                else if (h > 12)
                    h -= 12;
            }
            AppendNumber(out, h, n > 2 ? 2 : n);
            break;
        }
        case 'N': {
            const int n = count(starter);
            AppendNumber(out, p.min, n > 2 ? 2 : n);
            break;
        }
        case 'S': {
            const int n = count(starter);
            AppendNumber(out, p.sec, n > 2 ? 2 : n);
            break;
        }
        case 'Z': {
            const int n = count(starter);
            AppendNumber(out, p.msec, n > 3 ? 3 : n);
            break;
        }
        case 'T': {
            const int n = count(starter);
            AppendFormat(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, dt, level + 1);
            break;
        }
        case 'C': {
            count(starter);
            AppendFormat(out, fs.ShortDateFormat, p, dt, level + 1);
            if (p.hour != 0 || p.min != 0 || p.sec != 0) {
                out += ' ';
                AppendFormat(out, fs.LongTimeFormat, p, dt, level + 1);
            }
            break;
        }
        case 'A': {
            const size_t at = i - 1;
            if (StartsWithNoCase(f, at, "AM/PM")) {
                out.append(f.substr(p.hour >= 12 ? at + 3 : at, 2));
                i = at + 5;
                use12Hour = true;
            } else if (StartsWithNoCase(f, at, "A/P")) {
                out.append(f.substr(p.hour >= 12 ? at + 2 : at, 1));
                i = at + 3;
                use12Hour = true;
            } else if (StartsWithNoCase(f, at, "AMPM")) {
                out += p.hour < 12 ? fs.TimeAMString : fs.TimePMString;
                i = at + 4;
                use12Hour = true;
            } else if (StartsWithNoCase(f, at, "AAAA")) {
                out += fs.LongDayNames[p.dayOfWeek - 1];
                i = at + 4;
            } else if (StartsWithNoCase(f, at, "AAA")) {
                out += fs.ShortDayNames[p.dayOfWeek - 1];
                i = at + 3;
            } else {
                out += starter;
            }
            break;
        }
        case '/':
            out += fs.DateSeparator;
            break;
        case ':':
            out += fs.TimeSeparator;
            break;
        case '\'':
        case '"': {
            const size_t start = i;
            while (i < f.size() && f[i] != starter)
                ++i;
            out.append(f.substr(start, i - start));
            if (i < f.size())
                ++i;
            break;
        }
        default:
            out += starter;
            break;
        }
    }
}

DateParts Decode(TDateTime dt)
{
    DateParts p{};
    DecodeDateTime(dt, p.year, p.month, p.day, p.hour, p.min, p.sec, p.msec);
    p.dayOfWeek = DayOfWeek(dt);
    return p;
}

// ---- parsing ----

struct Scanner {
    std::string_view s;
    size_t pos = 0;

    void Blanks()
    {
        while (pos < s.size() && s[pos] == ' ')
            ++pos;
    }
    bool Number(int& value, int& length)
    {
        Blanks();
        const size_t start = pos;
        int n = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && n < 1000) {
            n = n * 10 + (s[pos] - '0');
            ++pos;
        }
        length = static_cast<int>(pos - start);
        value = n;
        return length > 0;
    }
    bool Char(char c)
    {
        Blanks();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool Text(std::string_view t)
    {
        Blanks();
        if (!t.empty() && StartsWithNoCase(s, pos, t)) {
            pos += t.size();
            return true;
        }
        return false;
    }
    bool AtEnd()
    {
        Blanks();
        return pos >= s.size();
    }
};

int CurrentYear()
{
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    return y;
}

// Year, month and day in the order of the short date format (year first here).
bool ScanDate(Scanner& sc, TDateTime& result)
{
    const auto& fs = FormatSettings();
    int n1, n2, n3, l1, l2, l3;
    if (!sc.Number(n1, l1) || !sc.Char(fs.DateSeparator) || !sc.Number(n2, l2))
        return false;
    int y, m, d, yearLen;
    const size_t save = sc.pos;
    if (sc.Char(fs.DateSeparator) && sc.Number(n3, l3)) {
        y = n1;
        yearLen = l1;
        m = n2;
        d = n3;
    } else {
        sc.pos = save;
        y = CurrentYear();
        yearLen = 4;
        m = n1;
        d = n2;
    }
    sc.Char(fs.DateSeparator);
    if (yearLen <= 2) {
        const int base = CurrentYear() - fs.TwoDigitYearCenturyWindow;
        y += base / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && y < base)
            y += 100;
    }
    return TryEncodeDate(y, m, d, result);
}

bool ScanTime(Scanner& sc, TDateTime& result)
{
    const auto& fs = FormatSettings();
    auto ampm = [&]() {
        if (sc.Text(fs.TimeAMString) || sc.Text("AM"))
            return 0;
        if (sc.Text(fs.TimePMString) || sc.Text("PM"))
            return 12;
        return -1;
    };
    int baseHour = ampm();
    int hour, min = 0, sec = 0, msec = 0, len;
    if (!sc.Number(hour, len))
        return false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(min, len))
            return false;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(sec, len))
                return false;
            if (sc.Char(fs.DecimalSeparator) && !sc.Number(msec, len))
                return false;
        }
    }
    if (baseHour < 0)
        baseHour = ampm();
    if (baseHour >= 0) {
        if (hour == 0 || hour > 12)
            return false;
        if (hour == 12)
            hour = 0;
        hour += baseHour;
    }
    return TryEncodeTime(hour, min, sec, msec, result);
}

} // namespace

// ---------------------------------------------------------------------------------------------

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    result = static_cast<TDateTime>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                                    kUnixDelta);
    return true;
}

int DaysInMonth(TDateTime dt)
{
    int y, m, d;
    DecodeDate(dt, y, m, d);
    return DaysInAMonth(y, m);
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r))
        DateEncodeError();
    return r;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result)
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    result = static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / static_cast<double>(kMsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime r;
    if (!TryEncodeTime(hour, min, sec, msec, r))
        throw EConvertError("Invalid argument to time encode");
    return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec)
{
    return Compose(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day)
{
    const Split s = SplitDateTime(dt);
    CivilFromDays(s.days - kUnixDelta, year, month, day);
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec)
{
    std::int64_t ms = SplitDateTime(dt).ms;
    msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    sec = static_cast<int>(ms % 60);
    ms /= 60;
    min = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec)
{
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, min, sec, msec);
}

void plat::SetFixedNow(TDateTime value)
{
    g_fixedNow.store(value);
}

void plat::ClearFixedNow()
{
    g_fixedNow.store(std::numeric_limits<double>::quiet_NaN());
}

TDateTime Now()
{
    const double fixed = g_fixedNow.load();
    if (!std::isnan(fixed))
        return fixed;
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    const time_t t = ts.tv_sec;
    ::localtime_r(&t, &local);
    return Compose(
        EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
        EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(ts.tv_nsec / 1000000)));
}

TDateTime Date()
{
    return DateOf(Now());
}

TDateTime Time()
{
    return TimeOf(Now());
}

int DayOfWeek(TDateTime dt)
{
    // 1899-12-30 was a Saturday.
    const std::int64_t days = SplitDateTime(dt).days;
    return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

TDateTime DateOf(TDateTime dt)
{
    return static_cast<TDateTime>(SplitDateTime(dt).days);
}

TDateTime TimeOf(TDateTime dt)
{
    return static_cast<double>(SplitDateTime(dt).ms) / static_cast<double>(kMsPerDay);
}

TDateTime IncDay(TDateTime dt, int days)
{
    const Split s = SplitDateTime(dt);
    return Compose(static_cast<TDateTime>(s.days + days), static_cast<double>(s.ms) / static_cast<double>(kMsPerDay));
}

TDateTime IncMonth(TDateTime dt, int months)
{
    int y, m, d;
    DecodeDate(dt, y, m, d);
    int total = y * 12 + (m - 1) + months;
    y = total / 12;
    m = total % 12 + 1;
    d = std::min(d, DaysInAMonth(y, m));
    return Compose(EncodeDate(y, m, d), TimeOf(dt));
}

std::string FormatDateTime(std::string_view format, TDateTime dt)
{
    std::string out;
    const DateParts p = Decode(dt);
    AppendFormat(out, format.empty() ? std::string_view("c") : format, p, dt, 0);
    return out;
}

std::string DateToStr(TDateTime dt)
{
    return FormatDateTime(FormatSettings().ShortDateFormat, dt);
}

std::string TimeToStr(TDateTime dt)
{
    return FormatDateTime(FormatSettings().LongTimeFormat, dt);
}

std::string DateTimeToStr(TDateTime dt)
{
    return FormatDateTime("c", dt);
}

bool TryStrToDate(const std::string& s, TDateTime& result)
{
    Scanner sc{s};
    TDateTime d;
    if (!ScanDate(sc, d) || !sc.AtEnd())
        return false;
    result = d;
    return true;
}

bool TryStrToTime(const std::string& s, TDateTime& result)
{
    Scanner sc{s};
    TDateTime t;
    if (!ScanTime(sc, t) || !sc.AtEnd())
        return false;
    result = t;
    return true;
}

bool TryStrToDateTime(const std::string& s, TDateTime& result)
{
    Scanner sc{s};
    TDateTime d;
    TDateTime t = 0;
    if (ScanDate(sc, d)) {
        if (!sc.AtEnd() && (!ScanTime(sc, t) || !sc.AtEnd()))
            return false;
        result = Compose(d, t);
        return true;
    }
    return TryStrToTime(s, result);
}

TDateTime StrToDate(const std::string& s)
{
    TDateTime r;
    if (!TryStrToDate(s, r))
        throw EConvertError("'" + s + "' is not a valid date");
    return r;
}

TDateTime StrToTime(const std::string& s)
{
    TDateTime r;
    if (!TryStrToTime(s, r))
        throw EConvertError("'" + s + "' is not a valid time");
    return r;
}

TDateTime StrToDateTime(const std::string& s)
{
    TDateTime r;
    if (!TryStrToDateTime(s, r))
        throw EConvertError("'" + s + "' is not a valid date and time");
    return r;
}

TDateTime StrToDateDef(const std::string& s, TDateTime defaultValue)
{
    TDateTime r;
    return TryStrToDate(s, r) ? r : defaultValue;
}

TDateTime StrToDateTimeDef(const std::string& s, TDateTime defaultValue)
{
    TDateTime r;
    return TryStrToDateTime(s, r) ? r : defaultValue;
}
