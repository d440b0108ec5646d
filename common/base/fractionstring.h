// TFractionString: prints prices of instruments quoted in fractions (112 16/32).
//
// A fraction price travels in coded form: the integer part, a decimal point, then the numerator
// written with (decimal point - numerator decimals) digits, followed by numerator-decimals digits
// of the numerator's own fraction. With denominator 32 and decimal point 2, 112 16/32 (= 112.5)
// is coded 112.16.
#pragma once

#include <cstdint>
#include <string>

class TFractionString {
public:
    TFractionString() = default;
    virtual ~TFractionString() = default;

    virtual void SetTrimZeros(std::uint8_t on);
    virtual void SetSeparator(char separator);
    virtual void SetDecimalPoint(std::uint8_t decimals);
    virtual void SetNumeratorDP(std::uint8_t decimals);
    virtual void SetDenominator(std::uint8_t denominator);
    // 1: integer, separator, numerator, "/" and denominator; 2: without the denominator;
    // any other value leaves texts untouched.
    virtual void SetStyle(std::uint8_t style);
    // Codes a plain value and prints it in the notation of the style.
    virtual std::string FormatValue(double value);
    // Rewrites a coded price text into the notation of the style.
    virtual std::string FormatText(const std::string& text);

    std::uint8_t TrimZeros() const { return FTrimZeros; }
    char Separator() const { return FSeparator; }
    std::uint8_t DecimalPoint() const { return FDecimalPoint; }
    std::uint8_t NumeratorDP() const { return FNumeratorDP; }
    std::uint8_t Denominator() const { return FDenominator; }
    std::uint8_t Style() const { return FStyle; }

private:
    std::uint8_t FTrimZeros = 0;
    char FSeparator = ' ';
    std::uint8_t FDecimalPoint = 0;
    std::uint8_t FNumeratorDP = 0;
    std::uint8_t FDenominator = 0;
    std::uint8_t FStyle = 1;
};

// Codes a plain price for a fraction denominator (value unchanged for denominator 0).
double EncodeFractionPrice(double value, int numeratorDigits, int denominator);

// "12.500" -> "12.5", "12.000" -> "12"; a text without '.' stays.
std::string TrimTrailingZeros(const std::string& text);
// "00.5" -> "0.5" (the digit before the point stays); "08" -> "8", "00" -> "".
std::string TrimLeadingZeros(const std::string& text);
// Trims the numerator part after the point at position p (counting from 1; p <= 0: the whole
// text is the numerator); an emptied numerator leaves the integer part alone.
std::string TrimNumeratorZeros(const std::string& text, int p);
