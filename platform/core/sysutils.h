// String and number routines of the run-time library, on UTF-8 std::string. Numbers use the
// fixed settings below ('.' decimal point, ',' thousands separator); case rules fold ASCII
// (and full-width Latin letters for the Ansi* forms).
#pragma once

#include "platform/core/export.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

// The fixed regional settings every conversion uses (those of a Taiwanese desktop).
struct TFormatSettings {
    char DecimalSeparator;
    char ThousandSeparator;
    char DateSeparator;
    char TimeSeparator;
    const char* ShortDateFormat;
    const char* LongDateFormat;
    const char* ShortTimeFormat;
    const char* LongTimeFormat;
    const char* TimeAMString;
    const char* TimePMString;
    const char* CurrencyString;
    int CurrencyFormat; // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat; // 1 "-$1" (the others are not used here)
    int CurrencyDecimals;
    int TwoDigitYearCenturyWindow;
    const char* ShortMonthNames[12];
    const char* LongMonthNames[12];
    const char* ShortDayNames[7]; // Sunday first
    const char* LongDayNames[7];
};
PLAT_API const TFormatSettings& FormatSettings();

// ---- Format ----

// One argument of Format: an integer (with its width and signedness), a floating-point value,
// a string, a character or a pointer. Strings are referenced, not copied: arguments live for
// the call only.
class PLAT_API FormatArg {
public:
    enum class Kind { Int, Float, String, Char, Pointer };

    template <std::integral T>
    FormatArg(T v) // NOLINT: implicit by design
    {
        if constexpr (std::is_same_v<T, char>) {
            kind_ = Kind::Char;
            i_ = static_cast<unsigned char>(v);
        } else if constexpr (std::is_same_v<T, bool>) {
            i_ = v ? 1 : 0;
        } else {
            is64_ = sizeof(T) > 4;
            unsigned_ = std::is_unsigned_v<T>;
            i_ = static_cast<std::int64_t>(v);
        }
    }
    template <typename T>
    requires std::is_enum_v<T> FormatArg(T v) : FormatArg(static_cast<std::underlying_type_t<T>>(v)) { }
    template <std::floating_point T>
    FormatArg(T v) : kind_(Kind::Float), f_(static_cast<double>(v))
    {
    }
    FormatArg(const char* s) : kind_(Kind::String), s_(s ? s : "") { }
    FormatArg(const std::string& s) : kind_(Kind::String), s_(s) { }
    FormatArg(std::string_view s) : kind_(Kind::String), s_(s) { }
    FormatArg(const void* p) : kind_(Kind::Pointer), p_(p) { }
    FormatArg(std::nullptr_t) : kind_(Kind::Pointer) { }

    Kind kind() const { return kind_; }
    std::int64_t AsInt() const { return i_; }
    bool Is64() const { return is64_; }
    bool IsUnsigned() const { return unsigned_; }
    double AsFloat() const { return f_; }
    std::string_view AsString() const { return s_; }
    const void* AsPointer() const { return p_; }

private:
    Kind kind_ = Kind::Int;
    std::int64_t i_ = 0;
    bool is64_ = false;
    bool unsigned_ = false;
    double f_ = 0;
    std::string_view s_;
    const void* p_ = nullptr;
};

// "%" [index ":"] ["-"] [width] ["." precision] type, width and precision may be "*".
// Types: d u x (upper-case hex) s c f (default 2 decimals) n (with thousands separators)
// m (money) g (15 significant digits) e p, in either case; "%%" is a percent sign. Beside
// those, a '0' or '+' before the width pads numbers with zeros or shows the sign, as printf
// does, and length letters (l, h, L) are skipped: many format texts are written that way.
// Rounding is half away from zero. EConvertError when a specifier is bad or its argument is
// missing or of the wrong kind.
PLAT_API std::string Format(std::string_view format, std::initializer_list<FormatArg> args);
template <typename... Args>
std::string Format(std::string_view format, const Args&... args)
{
    return Format(format, std::initializer_list<FormatArg>{FormatArg(args)...});
}

// ---- numbers to text ----

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

PLAT_API std::string IntToStr(std::int64_t value);
// Upper-case hex with at least digits digits; negative values as their two's complement of
// the argument's own width.
namespace plat {
PLAT_API std::string HexDigits(std::uint64_t bits, int minDigits);
}
template <std::integral T>
std::string IntToHex(T value, int digits)
{
    if constexpr (sizeof(T) <= 4)
        return plat::HexDigits(static_cast<std::uint32_t>(value), digits);
    else
        return plat::HexDigits(static_cast<std::uint64_t>(value), digits);
}
// 15 significant digits, fixed notation unless the value needs more integer digits or is
// below 0.00001 ("1E20", "1.5E-7"); no trailing zeros.
PLAT_API std::string FloatToStr(double value);
PLAT_API std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
// Picture formats: '0' digit or zero, '#' digit or nothing, '.' decimal point, ',' thousands
// separators, E+ E- e+ e- scientific, '..' and ".." literals, up to three ';' sections
// (positive; negative; zero). An empty format gives FloatToStr.
PLAT_API std::string FormatFloat(std::string_view format, double value);

// ---- text to numbers ----

// Decimal with optional sign and leading blanks; hexadecimal after "$", "x" or "0x".
PLAT_API int StrToInt(const std::string& s); // EConvertError
PLAT_API int StrToIntDef(const std::string& s, int defaultValue);
PLAT_API bool TryStrToInt(const std::string& s, int& value);
PLAT_API std::int64_t StrToInt64(const std::string& s); // EConvertError
PLAT_API std::int64_t StrToInt64Def(const std::string& s, std::int64_t defaultValue);
PLAT_API bool TryStrToInt64(const std::string& s, std::int64_t& value);
// Blanks around, optional sign, digits with '.', optional exponent; no thousands separators.
PLAT_API double StrToFloat(const std::string& s); // EConvertError
PLAT_API double StrToFloatDef(const std::string& s, double defaultValue);
PLAT_API bool TryStrToFloat(const std::string& s, double& value);

// ---- strings ----

// Without characters up to and including ' ' at the ends.
PLAT_API std::string Trim(const std::string& s);
PLAT_API std::string TrimLeft(const std::string& s);
PLAT_API std::string TrimRight(const std::string& s);
PLAT_API std::string UpperCase(const std::string& s); // ASCII letters only
PLAT_API std::string LowerCase(const std::string& s);
PLAT_API std::string AnsiUpperCase(const std::string& s); // also Latin-1 and full-width letters
PLAT_API std::string AnsiLowerCase(const std::string& s);
// Ordinal comparisons (byte values; CompareText folds ASCII letters to upper case).
PLAT_API int CompareStr(const std::string& a, const std::string& b);
PLAT_API int CompareText(const std::string& a, const std::string& b);
PLAT_API bool SameText(const std::string& a, const std::string& b);
// Linguistic comparisons as the desktop sorts: punctuation before digits before letters,
// letters alphabetically regardless of case; AnsiCompareStr then puts lower case first.
PLAT_API int AnsiCompareStr(const std::string& a, const std::string& b);
PLAT_API int AnsiCompareText(const std::string& a, const std::string& b);
PLAT_API bool AnsiSameText(const std::string& a, const std::string& b);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
PLAT_API std::string StringReplace(const std::string& s, const std::string& oldPattern, const std::string& newPattern,
                                   unsigned flags);
// 1-based position of sub in s, 0 when absent (or sub is empty).
PLAT_API int Pos(const std::string& sub, const std::string& s);
// count bytes from the 1-based index, clamped to the string.
PLAT_API std::string Copy(const std::string& s, int index, int count);
PLAT_API std::string Copy(const std::string& s, int index);
PLAT_API std::string QuotedStr(const std::string& s);
PLAT_API std::string AnsiQuotedStr(const std::string& s, char quote);
// Text between the quotes with doubled quotes made single; s as it is when it is not quoted.
PLAT_API std::string AnsiDequotedStr(const std::string& s, char quote);
// From pos (0-based, at an opening quote) to after the closing quote, which may be missing;
// advances pos past what it read.
PLAT_API std::string AnsiExtractQuotedStr(const std::string& s, size_t& pos, char quote);
