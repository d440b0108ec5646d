// The position window's param stream (INI text the host keeps for the window): what it holds and
// how it is read. The stream is outside input: another module's stream changes nothing, a ratio
// that would hide either grid is left out, and an account key is taken only with a branch of 3
// to 15 and an account of 7 to 15 characters.
#pragma once

#include <optional>
#include <string>

inline constexpr const char* kPosProfitModuleName = "DayTradeProfit.dll";

struct TPosProfitParam {
    double Ratio = 0; // the bottom panel's share of the client height
    bool Whole = false; // "WholeDtrField"
    std::optional<std::string> AccountKey; // the 33-byte account key
};

// Nothing when the stream is not this module's; the ratio stays the given one when the stream's
// is missing or out of range.
std::optional<TPosProfitParam> ReadPosProfitParam(const std::string& text, double currentRatio);
std::string WritePosProfitParam(double ratio, bool whole, char accountType, const std::string& branch,
                                const std::string& account);
