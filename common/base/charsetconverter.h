// TCharsetConverter: conversions between Big5 (code page 950), GBK (code page 936) and UTF-16,
// and the traditional/simplified character mapping, for terminals set to simplified Chinese.
//
// Modes (LCMap = the character mapping of locale 2052, applied to GBK text):
//   0 Big5 -> UTF-16 -> GBK -> LCMap to simplified      6 UTF-16 -> Big5
//   1 LCMap to traditional -> GBK -> UTF-16 (box fix) -> Big5   7 UTF-16 -> GBK
//   2 LCMap to simplified                                8 UTF-16 -> GBK -> LCMap to simplified
//   3 LCMap to traditional                               9 Big5 -> UTF-16 (wide result)
//   4 Big5 -> UTF-16 -> GBK                             10 GBK -> UTF-16 (box fix, wide result)
//   5 GBK -> UTF-16 (box fix) -> Big5                   11 GBK -> UTF-16 (wide result)
// Box fix: U+2506 becomes U+2502. Code-page steps substitute what they cannot map ("?" in narrow
// text, U+FFFD in UTF-16) and never fail on a character; the mapping keeps the byte length of
// its input. An instance keeps its sources and results between calls and is not thread-safe.
#pragma once

#include "common/records/codepagetext.h"

#include <cstdint>
#include <optional>
#include <string>

class TCharsetConverter {
public:
    TCharsetConverter() = default;

    // Stores each non-null source as a copy (a null source keeps the previous one), runs the
    // mode and returns the narrow result, or an empty text when there is none. Modes 0-5 and
    // 9-11 need a non-empty narrow source, 6-8 a non-empty wide source; otherwise, and for a
    // mode above 11, the result code is 87 and there is no result.
    std::string Convert(int mode, const char* narrowSource, const char16_t* wideSource);

    // 0 after a successful run, else the error code of the failing step (87 invalid parameter).
    std::int32_t ResultCode() const { return FResultCode; }
    // The wide result of modes 9-11; empty when there is none.
    const std::u16string& WideResult() const;
    bool HasNarrowResult() const { return FNarrowResult.has_value(); }
    bool HasWideResult() const { return FWideResult.has_value(); }

private:
    std::int32_t FResultCode = 0;
    std::optional<std::string> FNarrowSource;
    std::optional<std::string> FNarrowResult;
    std::optional<std::u16string> FWideSource;
    std::optional<std::u16string> FWideResult;
};

// The order-side texts go through this hook; it hands the text back as it is.
records::CodePageText ConvertOrderText(const records::CodePageText& text);

namespace charset {

// Code-page steps (iconv "CP950" and "CP936"), substituting what cannot be converted.
// False only when the code page is not available (error code in *error).
bool Big5ToUtf16(const std::string& in, std::u16string& out, std::int32_t* error = nullptr);
bool GbkToUtf16(const std::string& in, std::u16string& out, std::int32_t* error = nullptr);
bool Utf16ToBig5(const std::u16string& in, std::string& out, std::int32_t* error = nullptr);
bool Utf16ToGbk(const std::u16string& in, std::string& out, std::int32_t* error = nullptr);

// The locale 2052 character mapping on GBK text, one character for one; a character whose
// counterpart would take another number of bytes stays as it is.
std::string MapGbkToSimplified(const std::string& gbk);
std::string MapGbkToTraditional(const std::string& gbk);

// U+2506 -> U+2502.
void FixBoxDrawing(std::u16string& text);

} // namespace charset
