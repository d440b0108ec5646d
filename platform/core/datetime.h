// Dates and times of the run-time library: a TDateTime is a count of days since 1899-12-30,
// its fraction the time of day. Before that day the whole part counts back and the fraction
// still counts forward (-1.25 is 1899-12-29 06:00). Text forms follow the fixed settings of
// sysutils.h (FormatSettings: yyyy/mm/dd and hh:nn:ss, 上午/下午).
#pragma once

#include "platform/core/export.h"

#include <string>
#include <string_view>

using TDateTime = double;

// EConvertError for a date outside 0001-01-01 .. 9999-12-31 or a time outside the day.
PLAT_API TDateTime EncodeDate(int year, int month, int day);
PLAT_API TDateTime EncodeTime(int hour, int min, int sec, int msec);
PLAT_API bool TryEncodeDate(int year, int month, int day, TDateTime& result);
PLAT_API bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
PLAT_API TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
PLAT_API void DecodeDate(TDateTime dt, int& year, int& month, int& day);
PLAT_API void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
PLAT_API void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec);

// Local time, to the millisecond.
PLAT_API TDateTime Now();
PLAT_API TDateTime Date();
PLAT_API TDateTime Time();

namespace plat {
// Tests pin "now": while a value is set, Now, Date and Time answer it (any thread).
PLAT_API void SetFixedNow(TDateTime value);
PLAT_API void ClearFixedNow();
} // namespace plat

// 1 = Sunday .. 7 = Saturday.
PLAT_API int DayOfWeek(TDateTime dt);
PLAT_API bool IsLeapYear(int year);
PLAT_API int DaysInAMonth(int year, int month);
PLAT_API int DaysInMonth(TDateTime dt);
PLAT_API TDateTime IncDay(TDateTime dt, int days = 1);
// Same time of day, the day cut to the target month's length.
PLAT_API TDateTime IncMonth(TDateTime dt, int months = 1);
// The date part, respectively the time part, of dt.
PLAT_API TDateTime DateOf(TDateTime dt);
PLAT_API TDateTime TimeOf(TDateTime dt);

// y yy yyyy, m mm mmm mmmm, d dd ddd dddd ddddd dddddd, h hh, n nn, s ss, z zzz, t tt, c,
// am/pm a/p ampm (12-hour clock), / and : separators, '..' and ".." literals; "m" right after
// an "h" token means minutes.
PLAT_API std::string FormatDateTime(std::string_view format, TDateTime dt);
PLAT_API std::string DateToStr(TDateTime dt); // short date format
PLAT_API std::string TimeToStr(TDateTime dt); // long time format
PLAT_API std::string DateTimeToStr(TDateTime dt); // date, then the time when it is not midnight

// Year/month/day with the date separator (a two-digit year in the century window; month/day
// alone in the current year); times h:n[:s[.z]] with an optional 上午/下午 or AM/PM.
// EConvertError on bad text.
PLAT_API TDateTime StrToDate(const std::string& s);
PLAT_API TDateTime StrToTime(const std::string& s);
PLAT_API TDateTime StrToDateTime(const std::string& s);
PLAT_API bool TryStrToDate(const std::string& s, TDateTime& result);
PLAT_API bool TryStrToTime(const std::string& s, TDateTime& result);
PLAT_API bool TryStrToDateTime(const std::string& s, TDateTime& result);
PLAT_API TDateTime StrToDateDef(const std::string& s, TDateTime defaultValue);
PLAT_API TDateTime StrToDateTimeDef(const std::string& s, TDateTime defaultValue);
