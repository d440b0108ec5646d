// TSymbol's state and date accessors that the quote boards read (declared in symbol.h).
#include "common/quotes/symbol.h"

#include "common/records/quoterecords.h"
#include "platform/core/namedlock.h"

#include <cmath>
#include <cstdio>

namespace {

// All 16 bits set marks a WARN without a value. It has to be tested before any bit is read,
// because 0xFFFF has every flag bit set and would otherwise pass for a warned symbol.
constexpr std::uint16_t kNoWord = 0xFFFF;
constexpr std::uint32_t kNoValue = 0xFFFFFFFFu;

// A half of the halt-and-resume value means a time unless it is 0 or 9999.
bool IsTimeHalf(std::uint32_t half)
{
    return half != 0 && half != 9999;
}

} // namespace

std::string FormatTimeText(std::uint32_t hhmmss, int style)
{
    // Styles other than 0, 1 and 2 get the placeholder here and do not reach FormatTimeOfDay.
    if (style < 0 || style > 2)
        return "--";
    return FormatTimeOfDay(hhmmss, style);
}

std::uint32_t TSymbol::GetUpdateCounter() const
{
    if (!Rec())
        return 0;
    FieldsScope fields(*this);
    return Rec()->UpdateCount;
}

void TSymbol::SetTextMode(int mode)
{
    FTextMode = mode >= 0 && mode <= 2 ? mode : 0;
}

void TSymbol::SetSignStyle(int style)
{
    SignStyle = static_cast<std::uint8_t>(style >= 0 && style <= 2 ? style : 0);
}

int TSymbol::GetDeferState() const
{
    if (!Rec() || Rec()->WARN == kNoWord)
        return 0;
    const std::uint16_t warn = Rec()->WARN;
    // Bit 0x10 outranks the number in bits 1 to 3: 0x12 gives 4, although those bits alone would
    // give 1.
    if (warn & 0x10)
        return 4;
    // Bits 1 to 3 hold a number from 0 to 7: 0x06 gives 3, while 0x0A gives 5, which is outside
    // the known states and becomes 0. Bit 0 belongs to IsWarned.
    const int bits = (warn >> 1) & 7;
    return bits <= 4 ? bits : 0;
}

bool TSymbol::IsWarned() const
{
    return Rec() && Rec()->WARN != kNoWord && (Rec()->WARN & 1) != 0;
}

bool TSymbol::IsHalted() const
{
    return GetHaltState() != 0;
}

int TSymbol::GetFuturesState() const
{
    if (!Rec())
        return 1;
    const std::uint16_t state = Rec()->FUTTRDSTAT;
    return state == 2 || state == 4 || state == 8 ? state : 1;
}

bool TSymbol::ShowsVolume() const
{
    return Rec() && Rec()->noqvol != '1';
}

records::CodePageText TSymbol::GetClassCode() const
{
    return Rec() ? records::FieldText(Rec()->deri) : records::CodePageText();
}

bool TSymbol::IsRecordUsable() const
{
    return Rec() && Rec()->noqvol != '1';
}

bool TSymbol::HasPriceLimits() const
{
    if (!Rec())
        return false;
    const double span = Rec()->CEIL - Rec()->FLOOR;
    // A NaN in either price makes the span NaN, so one missing limit is enough for false. Limits
    // of 110 and 90 span 20 and count; 9999 and 0.01 span more than 9000 and do not.
    return !std::isnan(span) && span != 0 && span <= 9000;
}

bool TSymbol::BidHasMarketOrders() const
{
    return Rec() && Rec()->MATCHTYPE != kNoValue && (Rec()->MATCHTYPE & 0x10) != 0;
}

bool TSymbol::AskHasMarketOrders() const
{
    return Rec() && Rec()->MATCHTYPE != kNoValue && (Rec()->MATCHTYPE & 0x20) != 0;
}

int TSymbol::GetHaltState() const
{
    if (!Rec() || Rec()->Value25 == kNoValue)
        return 0;
    const std::uint32_t value = Rec()->Value25;
    // Value25 packs two four-digit times, the halt above and the resume below. 9301000 splits into
    // 930 and 1000 and gives 3; 9309999 splits into 930 and 9999 and gives 1.
    return (IsTimeHalf(value / 10000) ? 1 : 0) | (IsTimeHalf(value % 10000) ? 2 : 0);
}

std::string TSymbol::GetHaltTimeText(int style) const
{
    if (!Rec())
        return "--";
    const std::uint32_t value = Rec()->Value25 == kNoValue ? 0 : Rec()->Value25;
    // The factor 100 appends zero seconds: 9301000 gives 930, then 93000, which is 09:30:00.
    return FormatTimeText(value / 10000 * 100, style);
}

std::string TSymbol::GetResumeTimeText(int style) const
{
    if (!Rec())
        return "--";
    const std::uint32_t value = Rec()->Value25 == kNoValue ? 0 : Rec()->Value25;
    return FormatTimeText(value % 10000 * 100, style);
}

std::string TSymbol::GetDateText(int id, int style) const
{
    const auto* r = Rec();
    if (!r)
        return "--";
    std::uint32_t date = 0;
    switch (id) {
    case 28: // LDATE
    case 339: // GMT_LDATE
    case 345: // OST_LDATE
        date = r->ldate;
        break;
    case 37: // PDATE
    case 340:
    case 346:
        date = r->PDATE;
        break;
    case 62: // VDATE
    case 341:
    case 347:
        date = r->VDATE;
        break;
    default:
        break;
    }
    if (date == kNoValue)
        date = 0;
    const std::uint32_t time = r->TTIME == kNoValue ? 0 : r->TTIME;
    // The id chose the stored date above and chooses the shift here; 28, 37 and 62 print the date
    // as stored.
    if (id >= 339 && id <= 341)
        date = ShiftGmtDate(date, time);
    else if (id >= 345 && id <= 347)
        date = ShiftOstDate(date, time);
    char buffer[32];
    // 20240105 splits into 2024, 1 and 5, so the styles print 2024/01/05, 24/01/05 and 01/05.
    const unsigned y = date / 10000, m = date / 100 % 100, d = date % 100;
    switch (style) {
    case 0:
        if (date == 0)
            return "----/--/--";
        std::snprintf(buffer, sizeof buffer, "%04u/%02u/%02u", y, m, d);
        return buffer;
    case 1:
        if (date == 0)
            return "--/--/--";
        std::snprintf(buffer, sizeof buffer, "%02u/%02u/%02u", y % 100, m, d);
        return buffer;
    case 2:
        if (date == 0)
            return "--/--";
        std::snprintf(buffer, sizeof buffer, "%02u/%02u", m, d);
        return buffer;
    default:
        return "--";
    }
}
