/*
 * Turns a quote record into the numbers and texts shown for its fields. Attach loads a symbol's
 * key, time offsets and price format from the record and its relation; GetValue and GetText then
 * serve a field id by a case of its own or through the Slots table, which gives its place in the
 * record. TFractionSymbol adds prices whose decimals count parts of a denominator, and TOptSym
 * adds strike, side and remaining days. Each class runs its base's Attach before its own loading
 * step. FieldsScope holds the record fields lock across nested reads.
 */
#include "common/quotes/symbol.h"

#include "common/quotes/fixedtext.h"
#include "common/quotes/relinfo.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/namedlock.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

using records::CodePageText;
using records::FieldText;
using records::TQuoteSymbolRecord;

namespace {

// The result for "no value" throughout. NaN compares unequal even to itself, so it has to be
// tested with IsNumber.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// All bits set marks a stored integer without value; 0 is a different thing and is tested
// separately where it matters.
constexpr std::uint32_t kNoU32 = 0xFFFFFFFFu;
constexpr std::uint16_t kNoU16 = 0xFFFFu;

// Units in code page 950.
const char kUnitSheet[] = "\xB1\x69"; // 張
const char kUnitShare[] = "\xAA\xD1"; // 股
const char kUnitLot[] = "\xA4\x66"; // 口

enum class Kind : std::uint8_t { None, F64, U32, U16 };

// The default, Kind::None, is what an id without stored field gets. The offset has 16 bits, so the
// fields listed in Slots must lie within the record's first 65536 bytes.
struct Slot {
    Kind kind = Kind::None;
    std::uint16_t offset = 0;
};

// Where each stored field lies in the record, by field id.
const std::array<Slot, kSymbolFieldSlots>& Slots()
{
    // Built once, on first use. The ids index the table without a range check here, so each one
    // listed must be below kSymbolFieldSlots.
    static const auto table = [] {
        std::array<Slot, kSymbolFieldSlots> t{};
        auto f64 = [&](int id, std::size_t off) { t[std::size_t(id)] = {Kind::F64, std::uint16_t(off)}; };
        auto u32 = [&](int id, std::size_t off) { t[std::size_t(id)] = {Kind::U32, std::uint16_t(off)}; };
        auto u16 = [&](int id, std::size_t off) { t[std::size_t(id)] = {Kind::U16, std::uint16_t(off)}; };
        using R = TQuoteSymbolRecord;
        u32(fields::VDATE, offsetof(R, VDATE));
        u32(fields::PDATE, offsetof(R, PDATE));
        u32(fields::LDATE, offsetof(R, ldate));
        u32(fields::TTIME, offsetof(R, TTIME));
        u32(fields::VALUE21, offsetof(R, Value21));
        f64(fields::CEIL, offsetof(R, CEIL));
        f64(fields::FLOOR, offsetof(R, FLOOR));
        f64(fields::OPEN, offsetof(R, OPEN));
        f64(fields::HIGH, offsetof(R, HIGH));
        f64(fields::LOW, offsetof(R, LOW));
        f64(fields::LAST, offsetof(R, LAST));
        u32(fields::SIZE, offsetof(R, SIZE));
        u32(fields::VOLUME, offsetof(R, VOLUME));
        u32(fields::PSVOLUME, offsetof(R, PSVOLUME));
        u32(fields::ESVAL, offsetof(R, ESVAL));
        f64(fields::NET, offsetof(R, NET));
        f64(fields::NETPCT, offsetof(R, NETPCT));
        f64(fields::AVGPRC, offsetof(R, AVGPRC));
        u16(fields::WARN, offsetof(R, WARN));
        u16(fields::FUTTRDSTAT, offsetof(R, FUTTRDSTAT));
        u32(fields::VALUE25, offsetof(R, Value25));
        f64(fields::PREV, offsetof(R, PREV));
        f64(fields::POPEN, offsetof(R, POPEN));
        f64(fields::PHIGH, offsetof(R, PHIGH));
        f64(fields::PLOW, offsetof(R, PLOW));
        u32(fields::PVOL, offsetof(R, PVOL));
        u32(fields::MATCHTYPE, offsetof(R, MATCHTYPE));
        f64(fields::BID, offsetof(R, BID));
        f64(fields::ASK, offsetof(R, ASK));
        u32(fields::BIDSIZE, offsetof(R, BIDSIZE));
        u32(fields::ASKSIZE, offsetof(R, ASKSIZE));
        u32(fields::BIDVOLUME, offsetof(R, BIDVOLUME));
        u32(fields::ASKVOLUME, offsetof(R, ASKVOLUME));
        u32(fields::LOT, offsetof(R, LOT));
        u32(fields::BIDLOT, offsetof(R, BIDLOT));
        u32(fields::ASKLOT, offsetof(R, ASKLOT));
        u32(fields::BTL, offsetof(R, BTL));
        u32(fields::ATL, offsetof(R, ATL));
        u32(fields::BTRADE, offsetof(R, BTRADE));
        u32(fields::ATRADE, offsetof(R, ATRADE));
        u32(fields::VALUE36, offsetof(R, Value36));
        u32(fields::BIDASKTIME, offsetof(R, BIDASKTIME));
        for (int k = 1; k <= 10; ++k) {
            const std::size_t level = offsetof(R, Book) + std::size_t(k - 1) * sizeof(records::TBookLevel);
            // Levels 1 to 5 and 6 to 10 have separate id blocks. Level 1 gets bid 256, bid size
            // 261, ask 266 and ask size 271; level 6 gets 277, 282, 287 and 292.
            const int bid = k <= 5 ? 255 + k : 271 + k;
            f64(bid, level + offsetof(records::TBookLevel, Bid));
            f64(bid + 10, level + offsetof(records::TBookLevel, Ask));
            u32(bid + 5, level + offsetof(records::TBookLevel, BidSize));
            u32(bid + 15, level + offsetof(records::TBookLevel, AskSize));
        }
        f64(fields::SETTP, offsetof(R, SETTP));
        u32(fields::OPENINT, offsetof(R, OPENINT));
        u32(fields::POPENINT, offsetof(R, POPENINT));
        // One row per level, as ids of bid, ask, bid size and ask size. The ids do not follow the
        // levels: rows four and five have the lowest, 298 to 305.
        const int derived[5][4] = {{306, 308, 307, 309},
                                   {310, 312, 311, 313},
                                   {314, 316, 315, 317},
                                   {298, 300, 299, 301},
                                   {302, 304, 303, 305}};
        for (int k = 0; k < 5; ++k) {
            const std::size_t level = offsetof(R, DeriBook) + std::size_t(k) * sizeof(records::TBookLevel);
            f64(derived[k][0], level + offsetof(records::TBookLevel, Bid));
            f64(derived[k][1], level + offsetof(records::TBookLevel, Ask));
            u32(derived[k][2], level + offsetof(records::TBookLevel, BidSize));
            u32(derived[k][3], level + offsetof(records::TBookLevel, AskSize));
        }
        u32(fields::BT_TIME, offsetof(R, BT_TIME));
        u32(fields::BT_VOLUME, offsetof(R, BT_VOLUME));
        f64(fields::BT_BID, offsetof(R, BT_BID));
        f64(fields::BT_ASK, offsetof(R, BT_ASK));
        f64(fields::BT_LAST, offsetof(R, BT_LAST));
        f64(fields::BT_CEIL, offsetof(R, BT_CEIL));
        f64(fields::BT_FLOOR, offsetof(R, BT_FLOOR));
        f64(fields::BT_PREV, offsetof(R, BT_PREV));
        return t;
    }();
    return table;
}

Slot SlotOf(int id)
{
    // An id outside the table gives Kind::None, which ends as NaN in GetValue and as the empty
    // text in GetText.
    if (id < 0 || id >= kSymbolFieldSlots)
        return {};
    return Slots()[std::size_t(id)];
}

} // namespace

// The quote link writes a record's fields and its relation's links on its frame thread under
// this lock (by name, the same lock in the link's library and in every window's).
const TNamedLock& SymbolRecordFieldsLock()
{
    static const TNamedLock lock("KVRTQ_SymbolRecordFields");
    return lock;
}

namespace {

double ReadF64(const TQuoteSymbolRecord* r, std::size_t offset)
{
    double v;
    // The offset is known only at run time; memcpy reads the bytes without breaking alignment or
    // aliasing rules.
    std::memcpy(&v, reinterpret_cast<const char*>(r) + offset, sizeof v);
    return v;
}

std::uint32_t ReadU32(const TQuoteSymbolRecord* r, std::size_t offset)
{
    std::uint32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(r) + offset, sizeof v);
    return v;
}

std::uint16_t ReadU16(const TQuoteSymbolRecord* r, std::size_t offset)
{
    std::uint16_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(r) + offset, sizeof v);
    return v;
}

const records::TSymbolRelation* RelationOf(const TQuoteSymbolRecord* r)
{
    return r ? r->Relation : nullptr;
}

double PowerOfTen(int n)
{
    return std::pow(10.0, n);
}

// Days since 1970-01-01 of a civil date, and back.
long DaysFromCivil(long y, unsigned m, unsigned d)
{
    // Years are counted from March, so the leap day comes last; January and February belong to the
    // year before. 2024-03-01 gives era 5, year of era 24 and day of year 0, thus 730485 + 8766 -
    // 719468 = 19783.
    y -= m <= 2;
    // Division truncates toward zero; taking off 399 first rounds negative years down to the right
    // 400-year era.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // The 153 days of five months spread the 30 and 31 day months evenly: for April the term is
    // (153 + 2) / 5 = 31, the days of March before it.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + long(doe) - 719468;
}

// Undoes DaysFromCivil step by step: 19783 becomes 739251, era 5, day of era 8766, year 24 and day
// of year 0, which is 2024-03-01. January and February get their calendar year back in the last
// line.
void CivilFromDays(long z, long& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = long(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// The month must be 1 to 12, as it indexes the table directly. 2000 counts as a leap year, 1900
// does not.
unsigned DaysInMonth(long y, unsigned m)
{
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// 0 = Sunday.
unsigned Weekday(long y, unsigned m, unsigned d)
{
    const long days = DaysFromCivil(y, m, d);
    // The added 7 keeps the result from going negative for days before 1970. Day 0 gives (0 + 7 +
    // 4) % 7 = 4, Thursday.
    return unsigned(((days % 7) + 7 + 4) % 7); // 1970-01-01 was a Thursday
}

// The day of the month of the week-th weekday (week 5 and above: the last one).
unsigned SwitchDay(long y, unsigned m, int week, int weekday)
{
    const unsigned first = Weekday(y, m, 1);
    // The remainder is the way from the 1st to the first wanted weekday. March 2024 starts on a
    // Friday, 5, so for Sunday it is (0 - 5 + 7) % 7 = 2: the first Sunday is the 3rd and the
    // second the 10th.
    unsigned day = 1 + unsigned((weekday - int(first) + 7) % 7) + 7u * unsigned(week - 1);
    // A week number beyond the month steps back to the last such weekday: week 6 in March 2024
    // gives 38, then 31.
    while (day > DaysInMonth(y, m))
        day -= 7;
    return day;
}

struct Rule {
    int month, week, weekday;
};

// Reads one switch day such as "3M2W0D": month 3, second week, Sunday. The range check protects
// the later steps, since DaysInMonth indexes with the month and SwitchDay counts weeks from 1.
bool ParseRule(const char* text, Rule& rule)
{
    int consumed = 0;
    if (std::sscanf(text, "%dM%dW%dD%n", &rule.month, &rule.week, &rule.weekday, &consumed) != 3)
        return false;
    return rule.month >= 1 && rule.month <= 12 && rule.week >= 1 && rule.week <= 6 && rule.weekday >= 0 &&
        rule.weekday <= 6;
}

// Moves yyyymmdd/hhmmss by minutes; a date of 0 stays 0.
void Shift(std::uint32_t date, std::uint32_t time, std::int32_t minutes, std::uint32_t& outDate, std::uint32_t& outTime)
{
    long seconds = long(time / 10000) * 3600 + long(time / 100 % 100) * 60 + long(time % 100);
    seconds -= long(minutes) * 60;
    // Rounds down to whole days, so the remaining seconds always lie within one day. A total of
    // -3600 gives -(89999 / 86400) = -1 day and leaves 82800 seconds, written as 230000.
    long dayShift = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    seconds -= dayShift * 86400;
    outTime = std::uint32_t(seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60);
    // The time is already set at this point: ShiftedTime passes the date 0 because it needs
    // nothing but the time.
    if (date == 0) {
        outDate = 0;
        return;
    }
    long y;
    unsigned m, d;
    CivilFromDays(DaysFromCivil(long(date / 10000), date / 100 % 100, date % 100) + dayShift, y, m, d);
    outDate = std::uint32_t(y * 10000 + long(m) * 100 + long(d));
}

bool IsNumber(double v)
{
    return !std::isnan(v);
}

std::string Printf(const char* format, int decimals, double value)
{
    // The format must take an int precision followed by a double, as "%.*f" does. 400 characters
    // hold the longest double with the few decimals asked for here; anything longer would be cut.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, format, decimals, value);
    return buffer;
}

} // namespace

// ---- free functions ----

double DecodeFractionPrice(double coded, int numeratorDigits, int denominator)
{
    // A denominator of 0 means plain decimal prices.
    if (denominator == 0)
        return coded;
    const double i = std::trunc(coded);
    // The digits after the point are a numerator: 110.16 with 2 digits over 32 is 110 + 16 / 32 =
    // 110.5. trunc keeps the sign of both parts, so -110.16 gives -110.5.
    return i + ((coded - i) * PowerOfTen(numeratorDigits)) / denominator;
}

std::string FormatTimeOfDay(std::uint32_t hhmmss, int style)
{
    // 0 stands for no time; GetTimeText turns unset times and ids that are no times into 0 to
    // arrive here.
    if (hhmmss == 0)
        return style == 0 ? "--:--:--" : "--:--";
    char buffer[32];
    // 93005 splits into 9, 30 and 5: "09:30" in style 1, "30:05" in style 2 and "09:30:05" in the
    // others.
    const unsigned h = hhmmss / 10000, m = hhmmss / 100 % 100, s = hhmmss % 100;
    if (style == 1)
        std::snprintf(buffer, sizeof buffer, "%02u:%02u", h, m);
    else if (style == 2)
        std::snprintf(buffer, sizeof buffer, "%02u:%02u", m, s);
    else
        std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", h, m, s);
    return buffer;
}

double CalcTradeAmount(const TQuoteSymbolRecord* r)
{
    // The low part decides whether there is an amount at all; an unset high part merely counts as
    // 0.
    if (!r || !IsValueSet(r->SvalLow))
        return kNaN;
    double amount = double(r->SvalLow);
    if (IsValueSet(r->SvalHigh))
        amount += 1e9 * double(r->SvalHigh);
    return r->Key.sexc == 4 ? amount : amount * 10;
}

double CalcTradeAmountInThousands(const TQuoteSymbolRecord* r)
{
    return CalcTradeAmount(r) * 0.001;
}

bool IsValueSet(std::uint32_t value)
{
    return value != kNoU32;
}

// Judges whole days: the start day is in, the end day is out. With "3M2W0D:11M1W0D" in 2024 the
// switches fall on March 10 and November 3, so 20240310 and 20241102 give true, 20240309 and
// 20241103 false. A missing, incomplete or unreadable rule gives false.
bool IsDaylightSaving(const records::TTimeZoneEntry* entry, std::uint32_t date)
{
    if (!entry || date == 0)
        return false;
    const long year = long(date / 10000);
    const unsigned month = date / 100 % 100, day = date % 100;
    if (day < 1 || day > 31 || year == 0 || month < 1 || month > 12)
        return false;
    const std::string rule = FieldText(entry->DaylightSaveTime).bytes;
    if (rule.empty())
        return false;
    const auto colon = rule.find(':');
    Rule start{}, end{};
    if (colon == std::string::npos || !ParseRule(rule.substr(0, colon).c_str(), start) ||
        !ParseRule(rule.substr(colon + 1).c_str(), end))
        return false;
    const int m = int(month);
    if (m < start.month || m > end.month)
        return false;
    // Months strictly between the switches need no day computed.
    if (m > start.month && m < end.month)
        return true;
    // In the start month the end day matters only if both switches fall in the same month.
    if (m == start.month && day >= SwitchDay(year, month, start.week, start.weekday))
        return end.month > start.month || day < SwitchDay(year, month, end.week, end.weekday);
    if (m == end.month && m != start.month)
        return day < SwitchDay(year, month, end.week, end.weekday);
    return false;
}

// ---- TSymbol ----

TSymbol::TSymbol(TQuoteSymbolRecord* record) : TAttendant(record)
{
    // Virtual calls from the base constructor do not reach this class, so the symbol data is
    // loaded here.
    LoadSymbol();
}

const TQuoteSymbolRecord* TSymbol::Rec() const
{
    return static_cast<const TQuoteSymbolRecord*>(FRecord);
}

void TSymbol::Attach(void* record)
{
    TAttendant::Attach(record);
    LoadSymbol();
}

void TSymbol::LoadSymbol()
{
    // Everything derived from a record starts over, so that no format or offset of the former one
    // survives. The choices made through SetTrimZeros and SetDisplayScaling are kept.
    FDecimalPoint = 0;
    FDisplayShift = 0;
    FNumeratorDP = 0;
    FDenominator = 0;
    FUpdateCount = 0;
    const auto* r = Rec();
    FExchangeOffset = -480;
    FLocalOffset = 0;
    FKey = records::TSymbolKey{};
    if (r) {
        // One scope around all of it, so that key, time zone and tick entry are taken in the same
        // state of the record.
        FieldsScope fields(*this);
        FKey = r->Key;
        const auto* relation = RelationOf(r);
        if (const auto* zone = relation ? relation->TimeZone : nullptr) {
            FExchangeOffset = zone->TimeZoneOffset;
            FLocalOffset = zone->LocalDifference;
            // Decided by the record's PDATE at the time of loading; both offsets move together by
            // one hour.
            if (IsDaylightSaving(zone, r->PDATE)) {
                FExchangeOffset += 60;
                FLocalOffset += 60;
            }
        }
        if (const auto* tick = relation ? static_cast<const records::TTickBeatEntry*>(relation->TickSize) : nullptr) {
            FDecimalPoint = std::uint16_t(tick->DecimalPoint);
            FDisplayShift = tick->DisplayDP;
            FNumeratorDP = tick->NumeratorDP;
            FDenominator = tick->Denominator;
        }
    }
    // Has to follow the loading of FDisplayShift. Scaling takes effect when it is allowed and the
    // tick entry asks for a shift.
    FDisplayScalingActive = FDisplayScalingAllowed && FDisplayShift != 0;
    // Minutes as a fraction of a day: 330 gives 5 / 24 + 30 / 1440, about 0.229. The sign is taken
    // off first and put back on the result.
    auto days = [](std::int32_t minutes) {
        const double sign = minutes < 0 ? -1.0 : 1.0;
        const std::int32_t a = std::abs(minutes);
        return sign * (double(a / 60) / 24.0 + double(a % 60) / 1440.0);
    };
    FExchangeOffsetDays = days(FExchangeOffset);
    FLocalOffsetDays = days(FLocalOffset);
}

void TSymbol::SetTrimZeros(bool on)
{
    FTrimZeros = on;
}

void TSymbol::SetDisplayScaling(bool on)
{
    FDisplayScalingAllowed = on;
    FDisplayScalingActive = on && FDisplayShift != 0;
}

std::uint8_t TSymbol::GetListingState() const
{
    const auto* r = Rec();
    // The order of the tests matters: a last date before PDATE or a negative flag wins over the
    // flag values below. A last date of 0 means none, and one equal to PDATE does not count as
    // past.
    if (!r || (r->ldate != 0 && r->ldate < r->PDATE) || r->flag < 0)
        return 2;
    if (r->flag == 999)
        return 3;
    if (r->flag == 0)
        return 1;
    return 0;
}

std::uint32_t TSymbol::GetTypeCode() const
{
    return Rec() ? Rec()->grp : 0;
}

CodePageText TSymbol::GetCommodityCode() const
{
    return Rec() ? FieldText(Rec()->comn) : CodePageText("-");
}

// The link sets a relation's tables and relation-info record under the fields lock.
void* TSymbol::GetTickBeatEntry() const
{
    const auto* relation = RelationOf(Rec());
    if (!relation)
        return nullptr;
    // The lock covers reading the pointer. A caller that goes on to read the entry holds a scope
    // of its own around both, as TOptSym::LoadOption does.
    FieldsScope fields(*this);
    return relation->TickSize;
}

void* TSymbol::GetRelationData() const
{
    const auto* relation = RelationOf(Rec());
    if (!relation)
        return nullptr;
    FieldsScope fields(*this);
    return relation->RelInfo;
}

TQuoteSymbolRecord* TSymbol::GetBaseSymbolRecord() const
{
    const auto* relation = RelationOf(Rec());
    return relation ? relation->Twin : nullptr;
}

bool TSymbol::IsDerivedCode() const
{
    return FKey.sno[0] == '_';
}

// The time moved by an offset in minutes; no offset or no value leaves it as it is.
static std::uint32_t ShiftedTime(std::uint32_t time, std::int32_t offset)
{
    if (offset == 0 || !IsValueSet(time))
        return time;
    std::uint32_t d, t;
    // The date 0 makes Shift skip the calendar work; d is not used.
    Shift(0, time, offset, d, t);
    return t;
}

// The date of date and time moved by an offset in minutes; a time without value counts as 0.
static std::uint32_t ShiftedDate(std::uint32_t date, std::uint32_t time, std::int32_t offset)
{
    // A missing date, 0 or unset, is passed through unchanged, so that it is still recognised as
    // missing afterwards.
    if (date == 0 || offset == 0 || !IsValueSet(date))
        return date;
    std::uint32_t d, t;
    Shift(date, IsValueSet(time) ? time : 0, offset, d, t);
    return d;
}

std::uint32_t TSymbol::ShiftGmtTime(std::uint32_t time) const
{
    return ShiftedTime(time, FExchangeOffset);
}

std::uint32_t TSymbol::ShiftGmtDate(std::uint32_t date, std::uint32_t time) const
{
    return ShiftedDate(date, time, FExchangeOffset);
}

std::uint32_t TSymbol::ShiftOstTime(std::uint32_t time) const
{
    return ShiftedTime(time, FLocalOffset);
}

std::uint32_t TSymbol::ShiftOstDate(std::uint32_t date, std::uint32_t time) const
{
    return ShiftedDate(date, time, FLocalOffset);
}

double TSymbol::FractionArith(double a, char op, bool raw, double b) const
{
    // The numerator's digits are the price decimals less NumeratorDP, never below 0.
    const int n = std::max(0, int(FDecimalPoint) - int(FNumeratorDP));
    const int d = FDenominator;
    // Coded prices cannot be subtracted or divided as they stand, so both operands are decoded
    // first. 110.16 - 109.24 over 32 is computed as 110.5 - 109.75 = 0.75. A whole number such as
    // the factor 100 has no fraction part and stays the same.
    if (d != 0) {
        a = DecodeFractionPrice(a, n, d);
        b = DecodeFractionPrice(b, n, d);
    }
    double result;
    switch (op) {
    case '+':
        result = a + b;
        break;
    case '-':
        result = a - b;
        break;
    case '*':
        result = a * b;
        break;
    case '/':
        result = a / b;
        break;
    default:
        return kNaN;
    }
    // With raw the plain decimal result is returned. Infinity or NaN from a division by zero is
    // left as it is, not encoded.
    if (!raw && d != 0 && std::isfinite(result))
        result = EncodeFractionPrice(result, n, d);
    return result;
}

namespace {
// One setting for all symbols in the module. Variant makes GetValue give NaN for VALUE21 and
// compute MARTVOLRATIO in whole numbers.
TFieldValueForm gFieldValueForm = TFieldValueForm::Common;
} // namespace

void SetFieldValueForm(TFieldValueForm form)
{
    gFieldValueForm = form;
}

TFieldValueForm GetFieldValueForm()
{
    return gFieldValueForm;
}

std::uint32_t TSymbol::GetTradeUnit() const
{
    const auto* r = Rec();
    return r ? r->unit : 0;
}

TSymbol::FieldsScope::FieldsScope(const TSymbol& symbol) : symbol_(symbol)
{
    // Only the outermost scope of a symbol takes the lock, so GetText may call GetValue without
    // taking it again. held_ records whether Acquire succeeded; if not, reading goes on and
    // nothing is released.
    if (symbol_.FFieldsDepth++ == 0)
        held_ = SymbolRecordFieldsLock().Acquire();
}

TSymbol::FieldsScope::~FieldsScope()
{
    // The depth goes down in every scope, whether the lock was obtained or not, to match the
    // constructor.
    if (--symbol_.FFieldsDepth == 0 && held_)
        SymbolRecordFieldsLock().Release();
}

double TSymbol::GetValue(int id)
{
    const auto* r = Rec();
    if (!r)
        return kNaN;
    FieldsScope fields(*this);
    // Remembers which state of the record the last reading was based on.
    FUpdateCount = r->UpdateCount;
    double value = kNaN;
    const Slot slot = SlotOf(id);
    // Set and not 0, the condition for a divisor.
    auto u32 = [&](std::uint32_t v) { return IsValueSet(v) && v != 0; };
    const bool variant = gFieldValueForm == TFieldValueForm::Variant;
    if (variant && id == fields::VALUE21)
        return kNaN;
    switch (id) {
    case fields::AVGPRC: {
        value = r->AVGPRC;
        if (!IsNumber(value)) {
            value = kNaN;
            // The stored average comes first; without one it is amount / volume / unit. An amount
            // of 5000000 over 100 units of 1000 gives 50. An unset amount is NaN and carries
            // through.
            if (u32(r->VOLUME) && r->unit != 0)
                value = CalcTradeAmount(r) / double(r->VOLUME) / double(r->unit);
        }
        break;
    }
    case fields::SVAL:
        value = CalcTradeAmountInThousands(r);
        break;
    case fields::AMPLITUDE:
        if (IsNumber(r->PREV) && r->PREV != 0)
            value = (r->HIGH - r->LOW) / r->PREV * 100;
        break;
    case fields::PREVVOLRATIO:
        if (u32(r->PVOL) && IsValueSet(r->VOLUME)) {
            double volume = r->VOLUME;
            // With bit 4 of MATCHTYPE set, SIZE is added on top of the volume: (900 + 100) / 2000
            // gives 0.5 instead of 0.45.
            if (IsValueSet(r->MATCHTYPE) && (r->MATCHTYPE & 4) && IsValueSet(r->SIZE))
                volume += r->SIZE;
            value = volume / double(r->PVOL);
        }
        break;
    case fields::MARTVOLRATIO:
        // The Variant form divides the integers and drops the remainder: 7 over 2 gives 3 there
        // and 3.5 in the common form.
        if (u32(r->ATRADE) && IsValueSet(r->BTRADE))
            value = variant ? double(r->BTRADE / r->ATRADE) : double(r->BTRADE) / double(r->ATRADE);
        break;
    case fields::BESTBIDVOLUME:
    case fields::BESTASKVOLUME: {
        // Unset sizes are skipped, so an empty book gives 0 and not NaN.
        double sum = 0;
        for (const auto& level : r->Book) {
            const std::uint32_t size = id == fields::BESTBIDVOLUME ? level.BidSize : level.AskSize;
            if (IsValueSet(size))
                sum += size;
        }
        value = sum;
        break;
    }
    case fields::GMT_LDATE:
        // The dates are moved together with TTIME, so a date changes when the shifted time crosses
        // midnight. A missing date comes back as it was, as 0 or 4294967295, and GetText shows
        // both as empty.
        value = ShiftGmtDate(r->ldate, r->TTIME);
        break;
    case fields::GMT_PDATE:
        value = ShiftGmtDate(r->PDATE, r->TTIME);
        break;
    case fields::GMT_VDATE:
        value = ShiftGmtDate(r->VDATE, r->TTIME);
        break;
    case fields::GMT_TTIME:
        value = ShiftGmtTime(r->TTIME);
        break;
    case fields::GMT_BIDASKTIME:
        value = ShiftGmtTime(r->BIDASKTIME);
        break;
    case fields::GMT_BT_TTIME:
        value = ShiftGmtTime(r->BT_TIME);
        break;
    case fields::OST_LDATE:
        value = ShiftOstDate(r->ldate, r->TTIME);
        break;
    case fields::OST_PDATE:
        value = ShiftOstDate(r->PDATE, r->TTIME);
        break;
    case fields::OST_VDATE:
        value = ShiftOstDate(r->VDATE, r->TTIME);
        break;
    case fields::OST_TTIME:
        value = ShiftOstTime(r->TTIME);
        break;
    case fields::OST_BIDASKTIME:
        value = ShiftOstTime(r->BIDASKTIME);
        break;
    case fields::OST_BT_TTIME:
        value = ShiftOstTime(r->BT_TIME);
        break;
    case fields::RTBT_VOLUME: {
        // Answered from the related record, and only for a symbol whose own code is not a derived
        // one; otherwise the value stays NaN.
        const auto* twin = GetBaseSymbolRecord();
        if (!IsDerivedCode() && twin)
            value = twin->VOLUME;
        break;
    }
    default:
        // Integers are returned as stored: an unset one arrives as 4294967295, or 65535 for 16
        // bits, not as NaN. Ids without slot keep NaN.
        if (slot.kind == Kind::F64)
            value = ReadF64(r, slot.offset);
        else if (slot.kind == Kind::U32)
            value = ReadU32(r, slot.offset);
        else if (slot.kind == Kind::U16)
            value = ReadU16(r, slot.offset);
        break;
    }
    // Applied once, after the switch, so stored and computed prices are scaled alike.
    if (FDisplayScalingActive && IsPriceField(id))
        value *= PowerOfTen(FDisplayShift);
    return value;
}

CodePageText TSymbol::DecimalText(int id, double value, int decimals, bool trim) const
{
    if (!IsNumber(value))
        return CodePageText(EmptyText);
    if (FDisplayScalingActive && IsPriceField(id)) {
        // Value and decimals move together, so the same digits appear: 1.2345 with 4 decimals and
        // a shift of 2 prints as 123.45 with 2. The value passed in must therefore be unscaled.
        value *= PowerOfTen(FDisplayShift);
        decimals = std::max(0, decimals - int(FDisplayShift));
    }
    const bool change = id == fields::NET || id == fields::NETPCT;
    CodePageText text;
    // SignStyle concerns just the two change fields: 2 prints the absolute value, 1 sets the last
    // argument of PrintFixed.
    PrintFixed(text.bytes, change && SignStyle == 2 ? std::fabs(value) : value, decimals, trim,
               change && SignStyle == 1);
    return text;
}

CodePageText TSymbol::GetText(int id)
{
    const auto* r = Rec();
    if (!r)
        return CodePageText(EmptyText);
    FieldsScope fields(*this);
    FUpdateCount = r->UpdateCount;
    const Slot slot = SlotOf(id);
    const int decimals = FDecimalPoint;
    // Fields with a rule of their own are answered first, then the shifted dates and times as one
    // range, and the rest by the kind of their slot.
    switch (id) {
    case fields::NETPCT:
        // Read straight from the slot, since GetValue could already have scaled it; percentages
        // get 2 decimals whatever the symbol's price format.
        return DecimalText(id, ReadF64(r, slot.offset), 2, FTrimZeros);
    case fields::ESVAL:
        return IsValueSet(r->ESVAL) ? DecimalText(id, r->ESVAL, 2, FTrimZeros) : CodePageText(EmptyText);
    case fields::SVAL:
    case fields::AMPLITUDE:
    case fields::PREVVOLRATIO:
    case fields::MARTVOLRATIO: {
        // GetValue's own scaling is not wanted here: DecimalText applies it once.
        const bool active = FDisplayScalingActive;
        FDisplayScalingActive = false;
        const double v = GetValue(id);
        FDisplayScalingActive = active;
        return DecimalText(id, v, 2, FTrimZeros);
    }
    case fields::AVGPRC:
    case fields::BESTBIDVOLUME:
    case fields::BESTASKVOLUME: {
        // Scaling is switched off around GetValue here too, because DecimalText does it.
        const bool active = FDisplayScalingActive;
        FDisplayScalingActive = false;
        const double v = GetValue(id);
        FDisplayScalingActive = active;
        return DecimalText(id, v, decimals, FTrimZeros);
    }
    case fields::NAME:
        // Names go through the display conversion, while the symbol code and month text below are
        // returned as stored.
        return ConvertQuoteText(FieldText(r->name));
    case fields::SYMBOL:
        return FieldText(r->Key.sno);
    case fields::SETMON:
        return FieldText(r->SetmText);
    case fields::EXCHNAME: {
        const auto* relation = RelationOf(r);
        const auto* zone = relation ? relation->TimeZone : nullptr;
        return ConvertQuoteText(zone ? FieldText(zone->ShortName) : CodePageText());
    }
    case fields::TRADEUNITNAME: {
        CodePageText unit;
        // A unit of 1 trades in the least unit, so that name is used. Where the record names none,
        // exchange 1 falls back to shares or sheets and the others to lots; the fallbacks are code
        // page 950 bytes and need the same conversion.
        if (r->unit == 1) {
            unit = FieldText(r->LeastUnitName);
            if (unit.empty())
                unit = CodePageText(r->Key.exc == 1 ? kUnitShare : kUnitLot);
        } else {
            unit = FieldText(r->TradeUnitName);
            if (unit.empty())
                unit = CodePageText(r->Key.exc == 1 ? kUnitSheet : kUnitLot);
        }
        return ConvertQuoteText(unit);
    }
    case fields::LEASTUNITNAME: {
        CodePageText unit = FieldText(r->LeastUnitName);
        if (unit.empty())
            unit = CodePageText(r->Key.exc == 1 ? kUnitShare : kUnitLot);
        return ConvertQuoteText(unit);
    }
    case fields::RTBT_VOLUME: {
        const double v = GetValue(id);
        // IsNumber has to come first: converting NaN to an integer is undefined.
        if (IsNumber(v) && IsValueSet(std::uint32_t(v)) && v != 0)
            return CodePageText(std::to_string(std::uint32_t(v)));
        return CodePageText(EmptyText);
    }
    default:
        break;
    }
    // Relies on these ids forming one run. The values are 32-bit integers carried in a double,
    // which holds them exactly, so the conversion back loses nothing.
    if (id >= fields::GMT_LDATE && id <= fields::OST_BT_TTIME) {
        const double v = GetValue(id);
        if (IsValueSet(std::uint32_t(v)) && v != 0)
            return CodePageText(std::to_string(std::uint32_t(v)));
        return CodePageText(EmptyText);
    }
    if (slot.kind == Kind::F64)
        return DecimalText(id, ReadF64(r, slot.offset), decimals, FTrimZeros);
    if (slot.kind == Kind::U32) {
        const std::uint32_t v = ReadU32(r, slot.offset);
        // Unset and 0 both show as the empty text.
        return IsValueSet(v) && v != 0 ? CodePageText(std::to_string(v)) : CodePageText(EmptyText);
    }
    if (slot.kind == Kind::U16) {
        const std::uint16_t v = ReadU16(r, slot.offset);
        // Tested against the 16-bit marker: 0xFFFF widened to 32 bits would pass IsValueSet.
        return v != kNoU16 && v != 0 ? CodePageText(std::to_string(v)) : CodePageText(EmptyText);
    }
    return CodePageText(EmptyText);
}

CodePageText TSymbol::GetTimeText(int id, int style)
{
    const auto* r = Rec();
    if (!r)
        return CodePageText(EmptyText);
    std::uint32_t t = 0;
    switch (id) {
    case fields::TTIME:
        t = r->TTIME;
        break;
    case fields::BIDASKTIME:
        t = r->BIDASKTIME;
        break;
    case fields::BT_TIME:
        t = r->BT_TIME;
        break;
    case fields::GMT_TTIME:
        t = ShiftGmtTime(r->TTIME);
        break;
    case fields::GMT_BIDASKTIME:
        t = ShiftGmtTime(r->BIDASKTIME);
        break;
    case fields::GMT_BT_TTIME:
        t = ShiftGmtTime(r->BT_TIME);
        break;
    case fields::OST_TTIME:
        t = ShiftOstTime(r->TTIME);
        break;
    case fields::OST_BIDASKTIME:
        t = ShiftOstTime(r->BIDASKTIME);
        break;
    case fields::OST_BT_TTIME:
        t = ShiftOstTime(r->BT_TIME);
        break;
    default:
        break;
    }
    // An unset time joins the ids that are no times: both reach FormatTimeOfDay as 0 and print as
    // dashes.
    if (!IsValueSet(t))
        t = 0;
    return CodePageText(FormatTimeOfDay(t, style));
}

// ---- TFractionSymbol ----

namespace {

bool IsFractionPriceField(int id)
{
    // 256 to 260 and 277 to 281 are the bid prices of the ten book levels, 266 to 270 and 287 to
    // 291 the asks, as numbered in Slots; the book sizes lie between these ranges.
    return (id >= fields::OPEN && id <= fields::ASK) || id == fields::YEARHIGH || id == fields::YEARLOW ||
        id == fields::AVGPRC || (id >= fields::CEIL && id <= fields::PLOW) || id == fields::SETTP ||
        (id >= 256 && id <= 260) || (id >= 266 && id <= 270) || (id >= 277 && id <= 281) || (id >= 287 && id <= 291) ||
        (id >= 298 && id <= 317);
}

} // namespace

TFractionSymbol::TFractionSymbol(TQuoteSymbolRecord* record) : TSymbol(record)
{
    // Separator and style are set once here; LoadFraction leaves them alone, so they survive
    // attaching another record.
    FFraction.SetSeparator(' ');
    FFraction.SetStyle(1);
    LoadFraction();
}

void TFractionSymbol::Attach(void* record)
{
    TSymbol::Attach(record);
    LoadFraction();
}

void TFractionSymbol::LoadFraction()
{
    // Copies what LoadSymbol found, so it must run after TSymbol has taken the record.
    FFraction.SetDecimalPoint(std::uint8_t(FDecimalPoint));
    FFraction.SetDenominator(FDenominator);
    FFraction.SetNumeratorDP(FNumeratorDP);
}

void TFractionSymbol::SetTrimZeros(bool on)
{
    TSymbol::SetTrimZeros(on);
    // The fraction formatter keeps its own trim setting, which has to follow the symbol's.
    FFraction.SetTrimZeros(on);
}

double TFractionSymbol::GetValue(int id)
{
    if (FDenominator == 0)
        return TSymbol::GetValue(id);
    double value;
    auto v = [&](int field) { return TSymbol::GetValue(field); };
    switch (id) {
    // Computed from last and previous price in decoded form instead of taken from the stored
    // field. If either is missing, so is the change.
    case fields::NET: {
        const double last = v(fields::LAST), prev = v(fields::PREV);
        value = IsNumber(last) && IsNumber(prev) ? FractionArith(last, '-', false, prev) : kNaN;
        break;
    }
    case fields::NETPCT:
    case fields::AMPLITUDE: {
        const double a = v(id == fields::NETPCT ? fields::LAST : fields::HIGH);
        const double b = v(id == fields::NETPCT ? fields::PREV : fields::LOW);
        const double prev = v(fields::PREV);
        if (!IsNumber(a) || !IsNumber(b) || !IsNumber(prev) || prev == 0) {
            value = kNaN;
            break;
        }
        // Each FractionArith call decodes its operands, so the two inner results are encoded again
        // for the next call. The last one is raw and gives a plain percentage.
        value = FractionArith(FractionArith(FractionArith(a, '-', false, b), '/', false, prev), '*', true, 100);
        break;
    }
    default:
        value = TSymbol::GetValue(id);
        break;
    }
    // Style 0 hands out decimals, 110.16 over 32 as 110.5. Whole numbers such as volumes have no
    // fraction part and pass unchanged.
    if (FFraction.Style() == 0 && IsNumber(value))
        value = DecodeFractionPrice(value, std::max(0, int(FDecimalPoint) - int(FNumeratorDP)), FDenominator);
    return value;
}

CodePageText TFractionSymbol::GetText(int id)
{
    if (FDenominator == 0 || !Rec())
        return TSymbol::GetText(id);
    if (id == fields::NET) {
        const double last = TSymbol::GetValue(fields::LAST), prev = TSymbol::GetValue(fields::PREV);
        if (!IsNumber(last) || !IsNumber(prev))
            return CodePageText(EmptyText);
        return DecimalText(id, FractionArith(last, '-', false, prev), FDecimalPoint, false);
    }
    if (id == fields::NETPCT || id == fields::AMPLITUDE) {
        const double value = GetValue(id);
        return IsNumber(value) ? DecimalText(id, value, 2, FTrimZeros) : CodePageText(EmptyText);
    }
    if (!IsFractionPriceField(id))
        return TSymbol::GetText(id);
    const bool trim = FTrimZeros;
    // Trimming is off while the coded text is made, because a trailing zero is part of the
    // numerator: 110.10 means 10 parts, and 110.1 would lose a digit.
    FTrimZeros = false;
    CodePageText text = TSymbol::GetText(id);
    FTrimZeros = trim;
    // The placeholder for a missing value is no price and must not reach the fraction formatter.
    if (text == EmptyText)
        return text;
    const int style = FFraction.Style();
    if (style == 1 || style == 2)
        return CodePageText(FFraction.FormatText(text.bytes));
    if (style == 0) {
        const double value = GetValue(id);
        // The decoded value is printed with 7 decimals and its trailing zeros are then removed, so
        // 110.5000000 becomes 110.5.
        return CodePageText(TrimTrailingZeros(Printf("%.*f", 7, value)));
    }
    return CodePageText();
}

// ---- TOptSym ----

TOptSym::TOptSym(TQuoteSymbolRecord* record) : TFractionSymbol(record)
{
    LoadOption();
}

void TOptSym::Attach(void* record)
{
    TFractionSymbol::Attach(record);
    LoadOption();
}

void TOptSym::LoadOption()
{
    // Reset first, so that an option without strike or dates does not show those of the former
    // record.
    FStrike = kNaN;
    FStrikeText = CodePageText();
    FRemainDays = kNaN;
    FRemainDaysText = CodePageText();
    FSide = 0;
    const auto* r = Rec();
    if (!r)
        return;
    const CodePageText strike = FieldText(r->eprc);
    const char sideLetter = r->poc[0];
    // The record's own strike and side are used when both are there; otherwise they are taken from
    // the symbol code below.
    if (!strike.empty() && sideLetter) {
        FStrike = std::strtod(strike.c_str(), nullptr);
        FStrikeText = strike;
        FSide = sideLetter == 'C' ? 1 : sideLetter == 'P' ? 2 : 0;
    } else {
        const std::string code = FieldText(r->Key.sno).bytes;
        const std::size_t length = code.size();
        if (length >= 10) {
            FieldsScope fields(*this); // the relation record is rewritten under it
            if (const auto* relation = static_cast<const records::TRelInfoRecord*>(GetRelationData())) {
                const int decimals = relation->K2;
                // The strike is five digits starting seven characters from the end. "XYZ18000C4"
                // gives 18000, or 1800 when the relation has one price decimal.
                FStrike = std::strtol(code.substr(length - 7, 5).c_str(), nullptr, 10) / PowerOfTen(decimals);
                FStrikeText = CodePageText(Printf("%.*f", decimals, FStrike));
            } else {
                FStrike = 0;
            }
            const char letter = code[length - 2];
            // The next to last character carries the side: A to L give 1, like "C" in the record,
            // and M to X give 2, like "P".
            FSide = letter >= 'A' && letter <= 'L' ? 1 : letter >= 'M' && letter <= 'X' ? 2 : 0;
        }
    }
    if (r->PDATE != 0 && r->ldate != 0) {
        const auto days = [](std::uint32_t d) { return DaysFromCivil(long(d / 10000), d / 100 % 100, d % 100); };
        // Both ends count: a last date equal to PDATE leaves 1 day, 20240320 seen from 20240301
        // leaves 20, and a date already past leaves 0. If either date is 0 the result stays NaN
        // with an empty text.
        FRemainDays = r->ldate >= r->PDATE ? double(days(r->ldate) - days(r->PDATE) + 1) : 0.0;
        FRemainDaysText = CodePageText(std::to_string(long(FRemainDays)));
    }
}

double TOptSym::GetValue(int id)
{
    // Answered from what LoadOption computed on attaching; the other ids go down the chain of base
    // classes.
    if (id == fields::REMAINDAYS)
        return Rec() ? FRemainDays : kNaN;
    return TFractionSymbol::GetValue(id);
}

CodePageText TOptSym::GetText(int id)
{
    if (id == fields::REMAINDAYS)
        return Rec() && !FRemainDaysText.empty() ? FRemainDaysText : CodePageText(EmptyText);
    return TFractionSymbol::GetText(id);
}
