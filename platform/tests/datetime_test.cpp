/*
 * Checks date-time values stored as a double, where the whole part counts days from 1899-12-30 and
 * the fraction is the time of day. Encoding and decoding are tested first, then the calendar
 * helpers, formatting by pattern and parsing of text. Much of the care goes to the edges: dates
 * before day zero, rounding close to midnight, and input that has to be refused. The clock is
 * shared state that one test pins, and it has to release it again.
 */
#include "platform/core/datetime.h"

#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace datetime_test {

namespace {

TEST(DateTime, EncodeGivesDaysSince18991230)
{
    struct Case {
        int y, m, d;
        double serial;
    };
    // Day zero is 1899-12-30, so 1900-01-01 is 2 and the day before zero is -1. The rows for year
    // 1 and year 9999 are the two ends of the range.
    const Case cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 29, -1}, {1900, 1, 1, 2},         {2000, 1, 1, 36526},
        {2024, 2, 29, 45351}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        DecodeDate(c.serial, y, m, d);
        // Packing the parts into one number compares all three at once: 2024-02-29 becomes
        // 20240229.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.serial;
    }
    EXPECT_DOUBLE_EQ(EncodeTime(18, 0, 0, 0), 0.75);
}

TEST(DateTime, InvalidPartsAreRefused)
{
    TDateTime r = 123;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, r));
    EXPECT_FALSE(TryEncodeDate(2024, 13, 1, r));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, r));
    // 1900 divides by 100 but not by 400, so it has no 29 February; 2000 divides by 400 and has
    // one.
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, r));
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, r));
    EXPECT_THROW(EncodeDate(2023, 4, 31), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
    // Values without a calendar date (a NaN no-value mark among them) are refused, not decoded.
    int y, m, d;
    EXPECT_THROW(DecodeDate(std::nan(""), y, m, d), EConvertError);
    // 1e9 lies far beyond 2958465, the serial of 9999-12-31, so no year can be given for it.
    EXPECT_THROW(FormatDateTime("yyyy", 1e9), EConvertError);
}

TEST(DateTime, NegativeValuesKeepTheTimeCountingForward)
{
    // -1.25 is 1899-12-29 06:00.
    int y, m, d, h, n, s, z;
    // The sign belongs to the day part alone: -1 selects 1899-12-29, and the 0.25 still counts
    // forward from that day's midnight to 06:00.
    DecodeDateTime(-1.25, y, m, d, h, n, s, z);
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
    EXPECT_EQ(h, 6);
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
    // Two days after 1899-12-29 06:00 is 1899-12-31 06:00, which is 1.25. Plain addition would
    // give 0.75, which is 18:00 on 1899-12-30.
    EXPECT_DOUBLE_EQ(IncDay(-1.25, 2), 1.25);
    EXPECT_EQ(DayOfWeek(-1.25), 6); // Friday
}

TEST(DateTime, TheLastHalfMillisecondOfADayRoundsToTheNextMidnight)
{
    // Each value lies within half a millisecond of a midnight; the time of day rounds up to it
    // and the date follows, whichever side of 1899-12-30 the value lies.
    const double halfMsShort = 86399999.6 / 86400000.0;
    struct Case {
        double value;
        int date;
        int time;
    };
    // halfMsShort is a day less 0.4 ms. In the second row the day part is -2, 1899-12-28, and
    // rounding its time up moves on to day -1, so the date grows although the value is negative.
    // The -0.5 row has a zero day part and reads as noon of day zero.
    const Case cases[] = {
        {-1.9999999953703704, 18991230, 0}, // 1899-12-29 23:59:59.9996
        {-(2.0 + halfMsShort), 18991229, 0}, // 1899-12-28 23:59:59.9996
        {1.0 + halfMsShort, 19000101, 0}, // 1899-12-31 23:59:59.9996
        {45000.0 + halfMsShort, 20230316, 0}, // 2023-03-15 23:59:59.9996
        {-0.5, 18991230, 120000000},
        // The last day there is keeps its last millisecond instead of passing the range.
        {2958465.0 + halfMsShort, 99991231, 235959999},
    };
    for (const auto& c : cases) {
        int y, m, d, h, n, s, z;
        DecodeDateTime(c.value, y, m, d, h, n, s, z);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.date) << c.value;
        // The time is packed as hhnnsszzz: noon gives 120000000 and the last millisecond of a day
        // 235959999.
        EXPECT_EQ(((h * 100 + n) * 100 + s) * 1000 + z, c.time) << c.value;
    }
}

TEST(DateTime, CalendarHelpers)
{
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7); // Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 7)), 1); // Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 5)), 3); // Tuesday
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    // February has no 31st, so the day is cut back to the last one of the target month, the 29th
    // in 2024.
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31), 1), EncodeDate(2024, 2, 29));
    // Thirteen months back from January 2024 crosses two year ends and lands in December 2022.
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 15), -13), EncodeDate(2022, 12, 15));
    const TDateTime noon = EncodeDateTime(2024, 3, 5, 12, 0, 0, 0);
    EXPECT_DOUBLE_EQ(IncMonth(noon, 1) - EncodeDate(2024, 4, 5), 0.5);
    EXPECT_EQ(DateOf(noon), EncodeDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(TimeOf(noon), 0.5);
    // Rounding to the millisecond carries into the next day.
    int y, m, d;
    // The fraction is about 9 microseconds short of midnight, under half a millisecond, so the
    // date becomes the 6th.
    DecodeDate(EncodeDate(2024, 3, 5) + 0.9999999999, y, m, d);
    EXPECT_EQ(d, 6);
}

TEST(DateTime, NowIsLocalTimeUnlessPinned)
{
    const TDateTime now = Now();
    EXPECT_GT(now, EncodeDate(2020, 1, 1));
    EXPECT_LE(Date(), now);
    EXPECT_GE(Time(), 0);
    EXPECT_LT(Time(), 1);

    // The pin affects Now(), Date() and Time() alike, and it stays until ClearFixedNow. Without
    // that call the last check here would still see 2024-02-29, and later tests would run on the
    // frozen clock.
    plat::SetFixedNow(EncodeDateTime(2024, 2, 29, 23, 59, 59, 999));
    EXPECT_EQ(Date(), EncodeDate(2024, 2, 29));
    EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", Time()), "23:59:59.999");
    EXPECT_EQ(DaysInMonth(Now()), 29);
    plat::ClearFixedNow();
    EXPECT_GT(Date(), EncodeDate(2024, 2, 29));
}

TEST(FormatDateTime, PatternTable)
{
    // One-digit month, day, minute and second values and 45 ms show which patterns pad with zeros:
    // "z" gives 45 where "zzz" gives 045.
    const TDateTime t = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
    const TDateTime midnight = EncodeDate(2024, 3, 5);
    const TDateTime earlyMorning = EncodeDateTime(2024, 3, 5, 0, 30, 0, 0);
    const TDateTime noon = EncodeDateTime(2024, 3, 5, 12, 0, 0, 0);
    struct Case {
        const char* format;
        TDateTime value;
        const char* expected;
    };
    // An am/pm marker changes the hour to the 12-hour clock even when it follows the hour, so the
    // formatter has to look for it before it writes "hh": 14 becomes "02" in "hh:nn am/pm". On
    // that clock both 00:30 and noon show 12. Pattern "c" leaves the time out at exact midnight,
    // and a letter without a meaning, such as "x", is copied through.
    const Case cases[] = {
        {"yyyy/mm/dd", t, "2024/03/05"},
        {"yy/m/d", t, "24/3/5"},
        {"y", t, "24"},
        {"yyyymmdd", t, "20240305"},
        {"yyyymmddhhnnss", t, "20240305140709"},
        {"hhnnss", t, "140709"},
        {"hh:nn:ss", t, "14:07:09"},
        {"hh:mm:ss", t, "14:07:09"}, // mm after hh is minutes
        {"h:m:s", t, "14:7:9"},
        {"hh:mm mm", t, "14:07 03"}, // only the first mm after an hour
        {"  mm/dd hh:nn", t, "  03/05 14:07"},
        {"hh:nn:ss.zzz", t, "14:07:09.045"},
        {"z", t, "45"},
        {"yyyy/mm/dd-hh", t, "2024/03/05-14"},
        {"ampm hh:nn:ss", t, "下午 02:07:09"},
        {"ampm hh:nn:ss", earlyMorning, "上午 12:30:00"},
        {"yyyy/mm/dd ampm hh:nn:ss", noon, "2024/03/05 下午 12:00:00"},
        {"hh:nn am/pm", t, "02:07 pm"},
        {"hh:nn AM/PM", earlyMorning, "12:30 AM"},
        {"h a/p", t, "2 p"},
        {"hh 'am/pm'", t, "14 am/pm"}, // quoted markers do not switch the clock
        {"hh'h' am/pm", t, "02h pm"}, // nor does a quoted h stop the look for a marker
        {"hh\"'h\" am/pm", t, "02'h pm"}, // a quote of the other kind is text inside quotes
        {"'at' hh \"mm\" mm", t, "at 14 mm 07"},
        {"mmm mmmm", t, "三月 三月"},
        {"ddd dddd", t, "週二 星期二"},
        {"ddddd", t, "2024/03/05"},
        {"dddddd", t, "2024年3月5日"},
        {"t", t, "14:07"},
        {"tt", t, "14:07:09"},
        {"c", t, "2024/03/05 14:07:09"},
        {"c", midnight, "2024/03/05"},
        {"d-m-yyyy", t, "5-3-2024"},
        {"hh時mm分", t, "14時07分"},
        {"x", t, "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected) << c.format;
}

TEST(DateTimeText, ToStringUsesTheFixedSettings)
{
    const TDateTime t = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
    EXPECT_EQ(DateToStr(t), "2024/03/05");
    EXPECT_EQ(TimeToStr(t), "14:07:09");
    EXPECT_EQ(DateTimeToStr(t), "2024/03/05 14:07:09");
    // A value at exact midnight is written without its time, as with pattern "c".
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), "2024/03/05");
}

TEST(DateTimeText, ParsingTable)
{
    struct Case {
        const char* text;
        bool ok;
        TDateTime value;
    };
    const TDateTime day = EncodeDate(2024, 3, 5);
    const Case dates[] = {
        {"2024/03/05", true, day}, {"2024/3/5", true, day},  {" 2024 / 3 / 5 ", true, day},
        {"24/3/5", true, day}, // two-digit year in the century window
        {"2024/13/01", false, 0},  {"2024/02/30", false, 0}, {"2024-03-05", false, 0},
        {"abc", false, 0},         {"", false, 0},
    };
    for (const auto& c : dates) {
        TDateTime v = -1;
        // The Try form reports bad text through its result, while the plain form throws
        // EConvertError for the same text.
        EXPECT_EQ(TryStrToDate(c.text, v), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(v, c.value) << c.text;
        else
            EXPECT_THROW(StrToDate(c.text), EConvertError) << c.text;
    }
    // The marker may stand before or after the time. With one, 12:30 in the morning is 00:30, and
    // an hour of 13 is refused because the 12-hour clock has none.
    const Case times[] = {
        {"14:07", true, EncodeTime(14, 7, 0, 0)},
        {"14:07:09", true, EncodeTime(14, 7, 9, 0)},
        {"下午 2:07", true, EncodeTime(14, 7, 0, 0)},
        {"上午 12:30", true, EncodeTime(0, 30, 0, 0)},
        {"2:07 PM", true, EncodeTime(14, 7, 0, 0)},
        {"13:00 PM", false, 0},
        {"25:00", false, 0},
        {"14:", false, 0},
    };
    for (const auto& c : times) {
        TDateTime v = -1;
        EXPECT_EQ(TryStrToTime(c.text, v), c.ok) << c.text;
        if (c.ok) {
            // The tolerance of 1e-9 days is about 86 microseconds, enough for floating-point error
            // but far below one second.
            EXPECT_NEAR(v, c.value, 1e-9) << c.text;
        }
    }
    EXPECT_NEAR(StrToDateTime("2024/03/05 14:07:09"), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0), 1e-9);
    // A date alone means its midnight, and a time alone gives just the fraction, which falls on
    // day zero.
    EXPECT_EQ(StrToDateTime("2024/03/05"), day);
    EXPECT_NEAR(StrToDateTime("14:07"), EncodeTime(14, 7, 0, 0), 1e-9);
    EXPECT_THROW(StrToDateTime("2024/03/05 x"), EConvertError);
    // What DateTimeToStr writes reads back.
    const TDateTime t = EncodeDateTime(1999, 12, 31, 23, 59, 58, 0);
    // The sample has whole seconds because the text form carries no milliseconds.
    EXPECT_NEAR(StrToDateTime(DateTimeToStr(t)), t, 1e-9);
}

} // namespace

} // namespace datetime_test
