/*
 * Checks how the symbol wrappers turn a raw quote record into numbers, display texts, times and
 * option or fraction details. Each record-based test fills a record and its relation block,
 * attaches a wrapper to the address and then often changes the record and reads again, as field
 * reads follow the live record. After a change of the date behind the daylight rule, or of an
 * option's code, the tests attach again before reading. The field-value form, the text conversion
 * hook and the TZ variable are shared by the whole process, so the tests that set them put them
 * back.
 */
#include "common/quotes/symbol.h"

#include "common/quotes/relinfo.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace symbol_test {

using records::TQuoteSymbolRecord;

namespace {

// A symbol record as the quote store creates it: header zeroed, the value array 0xFF-filled
// (the no-value marks), and a relation block with a tick-size and an exchange entry.
struct Fixture {
    // The record points at the relation, and the relation at the tick and zone entries of this
    // same object. A copied fixture would still point into the one it was copied from.
    TQuoteSymbolRecord record{};
    records::TSymbolRelation relation{};
    records::TTickBeatEntry tick{};
    records::TTimeZoneEntry zone{};

    Fixture(std::uint16_t exchange, const char* code, int decimals)
    {
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        // 0xFF bytes read as NaN in a double and as 4294967295 in an unsigned 32-bit field. The
        // fill comes first, so it cannot wipe the fields set below.
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        record.Key.exc = exchange;
        std::strcpy(record.Key.sno, code);
        record.Relation = &relation;
        tick.DecimalPoint = std::int16_t(decimals);
        relation.TickSize = &tick;
        std::strcpy(zone.ShortName, "TWSE");
        zone.TimeZoneOffset = -480;
        relation.TimeZone = &zone;
        // The date the tests reckon from: a last trading day of 20260309 is past, one of 20260318
        // is still ahead.
        record.PDATE = 20260310;
    }
};

// GetValue hands the unsigned mark on as a plain number, and only GetText turns it into "--". A
// caller that wants numbers must know the mark itself.
TEST(Symbol, NoValueMarksPrintTheEmptyText)
{
    Fixture f(1, "2330", 2);
    TSymbol s(&f.record);
    EXPECT_TRUE(std::isnan(s.GetValue(fields::LAST)));
    EXPECT_DOUBLE_EQ(s.GetValue(fields::VOLUME), 4294967295.0); // unsigned no-value mark
    EXPECT_EQ(s.GetText(fields::LAST), "--");
    EXPECT_EQ(s.GetText(fields::VOLUME), "--");
    EXPECT_EQ(s.GetText(fields::ESVAL), "--");
    EXPECT_EQ(s.GetText(fields::WARN), "--");
    f.record.VOLUME = 0;
    // A volume of 0 prints like a missing one, although GetValue can tell the two apart.
    EXPECT_EQ(s.GetText(fields::VOLUME), "--");
    f.record.VOLUME = 1500;
    EXPECT_EQ(s.GetText(fields::VOLUME), "1500");
    f.record.ESVAL = 1200;
    EXPECT_EQ(s.GetText(fields::ESVAL), "1200.00");
    f.record.WARN = 3;
    EXPECT_EQ(s.GetText(fields::WARN), "3");
    EXPECT_TRUE(std::isnan(s.GetValue(999))); // an id the wrapper does not know
    EXPECT_TRUE(std::isnan(s.GetValue(fields::YEARHIGH)));
    EXPECT_EQ(s.GetText(999), "--");

    // Without a record the getters still answer: NaN, "--", "-" for the commodity code, and
    // listing state 2, the same state that a flag of -1 gives.
    TSymbol none;
    EXPECT_TRUE(std::isnan(none.GetValue(fields::LAST)));
    EXPECT_EQ(none.GetText(fields::NAME), "--");
    EXPECT_EQ(none.GetListingState(), 2);
    EXPECT_EQ(none.GetCommodityCode(), "-");
    EXPECT_EQ(none.GetTimeText(fields::TTIME, 0), "--");
}

// Each field gets a number of its own, so a read at a wrong offset shows up as another field's
// value or as a no-value mark. Book levels count from 1 in the ids and from 0 in the arrays.
TEST(Symbol, ReadsFieldsAtTheirOffsets)
{
    Fixture f(2, "TXFC6", 0);
    f.record.LAST = 17000;
    f.record.Book[0].Bid = 16999;
    f.record.Book[5].AskSize = 42; // level 6
    f.record.DeriBook[3].Bid = 16990; // level 4 of the derived book
    f.record.BT_LAST = 17001;
    f.record.OPENINT = 120000;
    f.record.UpdateCount = 77;
    TSymbol s(&f.record);
    EXPECT_DOUBLE_EQ(s.GetValue(fields::LAST), 17000);
    EXPECT_DOUBLE_EQ(s.GetValue(fields::BID1), 16999);
    EXPECT_DOUBLE_EQ(s.GetValue(fields::ASKSIZE6), 42);
    EXPECT_DOUBLE_EQ(s.GetValue(fields::DERIBID4), 16990);
    EXPECT_DOUBLE_EQ(s.GetValue(fields::BT_LAST), 17001);
    EXPECT_EQ(s.GetText(fields::OPENINT), "120000");
    EXPECT_EQ(s.GetLastUpdateCount(), 77u);
    EXPECT_EQ(s.GetText(fields::SYMBOL), "TXFC6");
}

// Style 0 prints the minus sign only, style 1 adds a plus to gains, and style 2 drops the sign.
// The style is read at each GetText, so it can change without attaching again.
TEST(Symbol, SignStylesOfNet)
{
    Fixture f(1, "2330", 2);
    TSymbol s(&f.record);
    f.record.NET = -0.5;
    EXPECT_EQ(s.GetText(fields::NET), "-0.50");
    s.SignStyle = 1;
    EXPECT_EQ(s.GetText(fields::NET), "-0.50");
    s.SignStyle = 2;
    EXPECT_EQ(s.GetText(fields::NET), "0.50");
    f.record.NET = 0.5;
    s.SignStyle = 1;
    EXPECT_EQ(s.GetText(fields::NET), "+0.50");
    f.record.NETPCT = 1.234;
    EXPECT_EQ(s.GetText(fields::NETPCT), "+1.23");
}

TEST(Symbol, DisplayShiftScalesPriceFields)
{
    Fixture f(3, "ZB", 4);
    // The price moves by DisplayDP places, 1.2345 * 10^2 = 123.45, and prints with the 4 - 2 = 2
    // decimals that remain.
    f.tick.DisplayDP = 2;
    f.record.LAST = 1.2345;
    f.record.VOLUME = 10;
    TSymbol s(&f.record);
    EXPECT_TRUE(s.IsDisplayScalingActive());
    EXPECT_NEAR(s.GetValue(fields::LAST), 123.45, 1e-9);
    EXPECT_EQ(s.GetText(fields::LAST), "123.45");
    EXPECT_DOUBLE_EQ(s.GetValue(fields::VOLUME), 10); // not a price
    s.SetDisplayScaling(false);
    EXPECT_EQ(s.GetText(fields::LAST), "1.2345");
    // Trimming cuts the trailing zeros of the four-decimal text, so 1.2000 becomes 1.2.
    s.SetTrimZeros(true);
    f.record.LAST = 1.2;
    EXPECT_EQ(s.GetText(fields::LAST), "1.2");
}

TEST(Symbol, ComputedFields)
{
    Fixture f(1, "2330", 2);
    f.record.BTRADE = 3;
    f.record.ATRADE = 2;
    f.record.PREV = 100;
    f.record.HIGH = 105;
    f.record.LOW = 99;
    f.record.VOLUME = 1000;
    f.record.SIZE = 10;
    f.record.MATCHTYPE = 4;
    f.record.PVOL = 505;
    f.record.SvalLow = 5000000;
    f.record.SvalHigh = 0xFFFFFFFFu; // no high word: counts as 0
    f.record.unit = 1000;
    // Three levels of 5 and seven without a value: the sum must be 15, with the marks left out
    // rather than added.
    for (int k = 0; k < 10; ++k)
        f.record.Book[k].BidSize = k < 3 ? 5u : 0xFFFFFFFFu;
    TSymbol s(&f.record);
    EXPECT_DOUBLE_EQ(s.GetValue(fields::MARTVOLRATIO), 1.5);
    EXPECT_EQ(s.GetText(fields::MARTVOLRATIO), "1.50");
    // (105 - 99) / 100 as a percentage is 6.
    EXPECT_DOUBLE_EQ(s.GetValue(fields::AMPLITUDE), 6);
    // (1000 + 10) / 505 = 2; without the size it would be about 1.98.
    EXPECT_DOUBLE_EQ(s.GetValue(fields::PREVVOLRATIO), 2); // trial match adds the size
    EXPECT_DOUBLE_EQ(s.GetValue(fields::BESTBIDVOLUME), 15);
    // 5000000 * 10 / 1000 = 50000. The average price below uses the full amount: 50000000 / 1000 /
    // 1000 = 50.
    EXPECT_DOUBLE_EQ(s.GetValue(fields::SVAL), 50000); // amount x 10, in thousands
    EXPECT_DOUBLE_EQ(s.GetValue(fields::AVGPRC), 50); // amount / volume / unit when none is stored
    f.record.Key.sexc = 4;
    // With sub-exchange 4 the factor 10 is not applied, so 5000000 / 1000 = 5000.
    EXPECT_DOUBLE_EQ(s.GetValue(fields::SVAL), 5000);
    f.record.ATRADE = 0;
    EXPECT_TRUE(std::isnan(s.GetValue(fields::MARTVOLRATIO)));
    // A missing low word makes the whole amount NaN, while a missing high word alone counted as 0
    // above.
    f.record.SvalLow = 0xFFFFFFFFu;
    EXPECT_TRUE(std::isnan(CalcTradeAmount(&f.record)));
}

// The variant most modules carry: id 21 is NaN and MARTVOLRATIO a whole-number quotient; every
// other id answers as the common form does.
TEST(Symbol, VariantFormOfFieldValues)
{
    // Puts the common form back however the test ends, including by an exception, so later tests
    // do not run under the variant.
    struct ScopedForm {
        ~ScopedForm() { SetFieldValueForm(TFieldValueForm::Common); }
    } restore;
    Fixture f(2, "TXFL6", 2);
    f.tick.DisplayDP = 2;
    f.record.BTRADE = 7;
    f.record.ATRADE = 2;
    f.record.PREV = 100;
    f.record.HIGH = 105;
    f.record.LOW = 95;
    f.record.LAST = 1.5;
    f.record.Value21 = 250;
    f.record.unit = 1000;
    TSymbol s(&f.record);
    EXPECT_EQ(s.GetTradeUnit(), 1000u);
    // 7 / 2 is 3.5 in the common form; the variant below drops the fraction and gives 3.
    EXPECT_DOUBLE_EQ(s.GetValue(fields::MARTVOLRATIO), 3.5);
    EXPECT_DOUBLE_EQ(s.GetValue(fields::VALUE21), 250);
    SetFieldValueForm(TFieldValueForm::Variant);
    EXPECT_DOUBLE_EQ(s.GetValue(fields::MARTVOLRATIO), 3);
    EXPECT_TRUE(std::isnan(s.GetValue(fields::VALUE21)));
    EXPECT_DOUBLE_EQ(s.GetValue(fields::AMPLITUDE), 10);
    EXPECT_DOUBLE_EQ(s.GetValue(fields::LAST), 150); // scaled: a price
    EXPECT_DOUBLE_EQ(s.GetValue(fields::VOLUME), 4294967295.0); // absent, unsigned, not scaled
    // A previous price of 0 gives NaN instead of a division by zero.
    f.record.PREV = 0;
    EXPECT_TRUE(std::isnan(s.GetValue(fields::AMPLITUDE)));
    TSymbol none;
    EXPECT_TRUE(std::isnan(none.GetValue(fields::LAST)));
    EXPECT_EQ(none.GetTradeUnit(), 0u);
}

TEST(Symbol, UnitNames)
{
    Fixture stock(1, "2330", 2);
    stock.record.unit = 1000;
    TSymbol s(&stock.record);
    EXPECT_EQ(s.GetText(fields::TRADEUNITNAME), "\xB1\x69"); // 張
    EXPECT_EQ(s.GetText(fields::LEASTUNITNAME), "\xAA\xD1"); // 股
    // The trade unit's name depends on the size of the unit: 1000 shares give the lot name above,
    // a unit of 1 the share name.
    stock.record.unit = 1;
    EXPECT_EQ(s.GetText(fields::TRADEUNITNAME), "\xAA\xD1"); // traded in shares
    Fixture future(2, "TXFC6", 0);
    future.record.unit = 200;
    TSymbol t(&future.record);
    EXPECT_EQ(t.GetText(fields::TRADEUNITNAME), "\xA4\x66"); // 口
    // The exchange name is the zone entry's ShortName, not something looked up from the exchange
    // number, which is 2 here.
    EXPECT_EQ(t.GetText(fields::EXCHNAME), "TWSE");
}

TEST(Symbol, ListingStateAndOddLotCompanion)
{
    Fixture f(1, "2330", 2);
    Fixture odd(1, "_2330", 2);
    // The two records name each other as twins. The plain symbol reads RTBT_VOLUME from its twin's
    // VOLUME, while the one with the leading underscore gives NaN for it.
    f.relation.Twin = &odd.record;
    odd.relation.Twin = &f.record;
    odd.record.VOLUME = 321;
    TSymbol s(&f.record);
    EXPECT_EQ(s.GetListingState(), 1);
    EXPECT_DOUBLE_EQ(s.GetValue(fields::RTBT_VOLUME), 321);
    EXPECT_EQ(s.GetText(fields::RTBT_VOLUME), "321");
    EXPECT_EQ(s.GetBaseSymbolRecord(), &odd.record);
    TSymbol o(&odd.record);
    EXPECT_TRUE(o.IsDerivedCode());
    EXPECT_TRUE(std::isnan(o.GetValue(fields::RTBT_VOLUME)));
    f.record.flag = 999;
    EXPECT_EQ(s.GetListingState(), 3);
    f.record.flag = -1;
    EXPECT_EQ(s.GetListingState(), 2);
    // The flag is cleared first, so that state 2 below can come only from the last trading day
    // lying before PDATE.
    f.record.flag = 0;
    f.record.ldate = 20260309; // past its last trading day
    EXPECT_EQ(s.GetListingState(), 2);
}

TEST(Symbol, TimeShiftsAndTimeTexts)
{
    Fixture f(1, "2330", 2);
    // Offsets are in minutes: 480 is eight hours ahead of GMT, so 09:30:00 becomes 01:30:00. The
    // local difference of 60 takes one hour off, giving 08:30:00.
    f.zone.TimeZoneOffset = 480;
    f.zone.LocalDifference = 60;
    f.record.TTIME = 93000;
    TSymbol s(&f.record);
    EXPECT_EQ(s.ShiftGmtTime(93000), 13000u);
    EXPECT_EQ(s.ShiftGmtDate(20260310, 23000), 20260309u); // 02:30 minus 8 hours: the day before
    EXPECT_EQ(s.ShiftOstTime(93000), 83000u);
    // A missing time passes through unshifted, and so does a date of 0; shifting them would turn a
    // mark into a plausible value.
    EXPECT_EQ(s.ShiftGmtTime(0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(s.ShiftGmtDate(0, 93000), 0u);
    EXPECT_EQ(s.GetTimeText(fields::TTIME, 0), "09:30:00");
    // Style 0 prints hours, minutes and seconds, style 1 hours and minutes, style 2 minutes and
    // seconds.
    EXPECT_EQ(s.GetTimeText(fields::GMT_TTIME, 1), "01:30");
    EXPECT_EQ(s.GetTimeText(fields::BT_TIME, 0), "--:--:--"); // no value counts as 0
    EXPECT_EQ(FormatTimeOfDay(93015, 2), "30:15");
    EXPECT_EQ(FormatTimeOfDay(0, 2), "--:--");
    EXPECT_NEAR(s.GetExchangeOffsetDays(), 8.0 / 24, 1e-12);
}

// The daylight rule against the C library's POSIX rule "Mm.w.d" for every day of several years:
// in force from the switch day of the start month, until the day before that of the end month.
TEST(Symbol, DaylightSavingSwitchDaysMatchPosixRules)
{
    struct Case {
        const char* rule;
        const char* posix;
    };
    // Each rule reads month, week and weekday for start and end, with 0 as Sunday and week 5 as
    // the last one of the month, as in POSIX. The 12:00 switch lies before the 18:00 sample, so a
    // switch day already counts with its new state.
    const Case cases[] = {
        {"3M2W0D:11M1W0D", "XST5XDT,M3.2.0/12,M11.1.0/12"},
        {"3M5W0D:10M5W0D", "XST0XDT,M3.5.0/12,M10.5.0/12"},
        {"4M1W6D:9M3W2D", "XST0XDT,M4.1.6/12,M9.3.2/12"},
    };
    const char* oldTz = std::getenv("TZ");
    // Copied before the first setenv, which may invalidate the pointer that getenv returned.
    const std::string savedTz = oldTz ? oldTz : "";
    for (const auto& c : cases) {
        records::TTimeZoneEntry zone{};
        std::strcpy(zone.DaylightSaveTime, c.rule);
        setenv("TZ", c.posix, 1);
        tzset();
        for (int year : {2024, 2025, 2026, 2027, 2030}) {
            for (int yday = 0; yday < 366; ++yday) {
                std::tm tm{};
                tm.tm_year = year - 1900;
                tm.tm_mon = 0;
                // Days beyond 31 are intended: mktime carries them into the following months.
                tm.tm_mday = 1 + yday;
                tm.tm_hour = 18; // after the 12:00 switch of the POSIX rule
                tm.tm_isdst = -1;
                const std::time_t t = std::mktime(&tm);
                std::tm local{};
                localtime_r(&t, &local);
                // Day 366 of a common year lands on 1 January of the next, which ends the loop.
                if (local.tm_year != year - 1900)
                    break;
                const std::uint32_t date =
                    std::uint32_t((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
                EXPECT_EQ(IsDaylightSaving(&zone, date), local.tm_isdst > 0) << c.rule << " " << date;
            }
        }
    }
    // An unset TZ is removed again rather than set to an empty text, which the C library treats
    // differently.
    if (oldTz)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    records::TTimeZoneEntry zone{};
    std::strcpy(zone.DaylightSaveTime, "3M2W0D:11M1W0D");
    EXPECT_TRUE(IsDaylightSaving(&zone, 20260308)); // the second Sunday of March 2026
    EXPECT_FALSE(IsDaylightSaving(&zone, 20260307));
    EXPECT_FALSE(IsDaylightSaving(&zone, 20261201));
    // An empty rule, one without an end, month 13, weekday 7 and plain garbage all mean no
    // daylight time, even on a July day that the valid rule covers.
    for (const char* bad : {"", "3M2W0D", "13M1W0D:11M1W0D", "3M2W7D:11M1W0D", "x"}) {
        std::strcpy(zone.DaylightSaveTime, bad);
        EXPECT_FALSE(IsDaylightSaving(&zone, 20260701)) << bad;
    }
    EXPECT_FALSE(IsDaylightSaving(nullptr, 20260701));
}

TEST(Symbol, DaylightSavingMovesTheOffsets)
{
    Fixture f(5, "ES", 2);
    f.zone.TimeZoneOffset = -300;
    f.zone.LocalDifference = -780;
    std::strcpy(f.zone.DaylightSaveTime, "3M2W0D:11M1W0D");
    f.record.PDATE = 20260701;
    TSymbol s(&f.record);
    // Daylight time adds 60 minutes to both offsets: -300 becomes -240 and -780 becomes -720.
    EXPECT_EQ(s.GetExchangeOffset(), -240);
    EXPECT_EQ(s.GetLocalOffset(), -720);
    f.record.PDATE = 20261201;
    s.Attach(&f.record);
    EXPECT_EQ(s.GetExchangeOffset(), -300);
}

TEST(FractionSymbol, PricesPrintAsFractions)
{
    Fixture f(5, "ZN", 2);
    f.tick.Denominator = 32;
    f.record.LAST = 112.16; // 112 16/32
    f.record.PREV = 112.08; // 112 8/32
    TFractionSymbol s(&f.record);
    EXPECT_EQ(s.GetText(fields::LAST), "112 16/32");
    // In the coded form the two decimals are the numerator. The net is 112.5 - 112.25 = 0.25, or
    // 8/32, and is given coded as 0.08; the percentage below is taken from the decoded prices.
    EXPECT_NEAR(s.GetValue(fields::NET), 0.08, 1e-9); // 8/32 coded
    EXPECT_EQ(s.GetText(fields::NET), "0.08");
    EXPECT_NEAR(s.GetValue(fields::NETPCT), 0.25 / 112.25 * 100, 1e-9);
    s.SetTrimZeros(true);
    f.record.LAST = 112.00;
    EXPECT_EQ(s.GetText(fields::LAST), "112");
    // Style 0 switches to plain decimals, so 112.16 now prints as 112.5 instead of as a fraction.
    s.Fraction().SetStyle(0);
    EXPECT_NEAR(s.GetValue(fields::LAST), 112.0, 1e-9);
    f.record.LAST = 112.16;
    EXPECT_EQ(s.GetText(fields::LAST), "112.5");
    EXPECT_DOUBLE_EQ(DecodeFractionPrice(112.16, 2, 32), 112.5);
    // Decodes before adding: 112.5 + 0.5 = 113. Adding the coded numbers would give 112.32. An
    // unknown operator gives NaN.
    EXPECT_DOUBLE_EQ(s.FractionArith(112.16, '+', false, 0.16), 113.0);
    EXPECT_TRUE(std::isnan(s.FractionArith(1, '%', false, 1)));
}

TEST(OptSym, StrikeSideAndRemainingDays)
{
    Fixture f(2, "TXO17000L3", 0);
    records::TRelInfoRecord relation{};
    relation.K2 = 0;
    f.relation.RelInfo = &relation;
    f.record.PDATE = 20260310;
    f.record.ldate = 20260318;
    TOptSym call(&f.record);
    // With no strike or side stored in the record, both come from the code: 17000 from its digits,
    // and the side from the letter after them, L for 1 and X for 2.
    EXPECT_DOUBLE_EQ(call.GetStrike(), 17000);
    EXPECT_EQ(call.GetStrikeText(), "17000");
    EXPECT_EQ(call.GetSide(), 1);
    // Both end days count: from the 10th to the 18th makes 9.
    EXPECT_DOUBLE_EQ(call.GetValue(fields::REMAINDAYS), 9);
    EXPECT_EQ(call.GetText(fields::REMAINDAYS), "9");

    std::strcpy(f.record.Key.sno, "TXO17000X3");
    call.Attach(&f.record);
    EXPECT_EQ(call.GetSide(), 2);

    // Stored strike and side win over the code, which still reads 17000 and X here.
    std::strcpy(f.record.eprc, "17500");
    f.record.poc[0] = 'C';
    call.Attach(&f.record);
    EXPECT_DOUBLE_EQ(call.GetStrike(), 17500);
    EXPECT_EQ(call.GetSide(), 1);

    // An expired option has 0 days left, never a negative number.
    f.record.ldate = 20260301; // past
    call.Attach(&f.record);
    EXPECT_DOUBLE_EQ(call.GetRemainDays(), 0);
}

TEST(RelInfo, UnderlyingAndMembers)
{
    TQuoteSymbolRecord underlying{}, member{};
    records::TRelInfoMember item{};
    item.Exchange = 2;
    item.SubExchange = 3;
    std::strcpy(item.Code, "TXO17000L3");
    item.Record = &member;
    records::TRecordList* members = records::NewRecordList();
    records::RecordListAppend(members, &item);
    records::TRelInfoRecord r{};
    r.Exchange = 2;
    std::strcpy(r.Code, "TXO");
    std::strcpy(r.Name, "TXO");
    r.K4 = 2;
    // All bits set in the key means no underlying, and this decides before the pointer is looked
    // at.
    r.UnderlyingKey = 0xFFFFFFFFu;
    r.Underlying = &underlying;
    r.Members = members;
    TRelInfo rel(&r);
    EXPECT_EQ(rel.GetId(), 2);
    EXPECT_EQ(rel.GetCode(), "TXO");
    EXPECT_EQ(rel.GetKind(), 2);
    EXPECT_EQ(rel.GetUnderlyingRecord(), nullptr); // no underlying although the pointer is set
    r.UnderlyingKey = 1;
    EXPECT_EQ(rel.GetUnderlyingRecord(), &underlying);
    EXPECT_EQ(rel.GetMemberRecord(0), &member);
    EXPECT_EQ(rel.GetMemberRecord(-1), nullptr);
    EXPECT_EQ(rel.GetMemberRecord(1), nullptr);
    int seen = 0;
    // The lambda captures nothing, so that it converts to a plain function pointer; the counter
    // travels as the user pointer. The id packs the exchange into the low 16 bits and the
    // sub-exchange above them: 2 + 3 * 65536 = 196610.
    EXPECT_TRUE(rel.ForEachMember(
        [](std::int32_t id, const char* code, std::int32_t, std::int32_t, void* list) {
            EXPECT_EQ(id, 2 | (3 << 16));
            EXPECT_STREQ(code, "TXO17000L3");
            ++*static_cast<int*>(list);
        },
        &seen));
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(rel.ForEachMember(nullptr, &seen));
    records::FreeRecordList(members);

    TRelInfo none;
    EXPECT_EQ(none.GetId(), -1);
    EXPECT_EQ(none.GetKind(), 1);
    EXPECT_EQ(none.GetMemberRecord(0), nullptr);
}

BYTE SimplifiedOn()
{
    return 1;
}
BYTE SimplifiedOff()
{
    return 0;
}

// With no hook, or with one that answers 0, the Big5 bytes come back unchanged. With 1 the text
// changes both code page and script, since the traditional last character becomes its simplified
// form.
TEST(ConvertQuoteText, ConvertsOnlyWhileTheQuoteLinkShowsSimplifiedChinese)
{
    const records::CodePageText name("\xA5\xFE\xA5\xAB\xB3\xF5"); // 全市場 in Big5
    SetQuoteConvertBig5ToGbProc(nullptr); // the quote link has not bound its export
    EXPECT_EQ(ConvertQuoteText(name), name);
    SetQuoteConvertBig5ToGbProc(SimplifiedOff);
    EXPECT_EQ(ConvertQuoteText(name), name);
    SetQuoteConvertBig5ToGbProc(SimplifiedOn);
    EXPECT_EQ(ConvertQuoteText(name), "\xC8\xAB\xCA\xD0\xB3\xA1"); // 全市场 in GBK
    EXPECT_EQ(ConvertQuoteText(records::CodePageText()), "");
    // The hook is process-wide, so it is taken out again for the tests that follow.
    SetQuoteConvertBig5ToGbProc(nullptr);
}

} // namespace

} // namespace symbol_test
